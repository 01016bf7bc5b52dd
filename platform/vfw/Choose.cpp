// ICCompressorChoose: the compressor dialog of the movie recorder's options.
#include <cstdio>
#include <cstdlib>

#include "vfw.h"
#include "win/dialog.h"
#include "win/resource.h"
#include "win/modal.h"

namespace vfw {
// Declared by hand to match the definition in Avi.cpp; the two signatures must change together.
ChooseHook& CurrentChooseHook();
}

namespace {

constexpr int kFullFrame = 101, kMotionJpeg = 102, kQuality = 103;

struct Choice {
    COMPVARS* vars;
};

INT_PTR CALLBACK ChooseProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the pointer, as messages may arrive earlier; hence the test
    // before OK uses it.
    auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtr(dlg, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, GWLP_USERDATA, lParam);
        choice = reinterpret_cast<Choice*>(lParam);
        const bool jpeg = choice->vars->fccHandler == kFourccMJPG;
        CheckDlgButton(dlg, kFullFrame, jpeg ? BST_UNCHECKED : BST_CHECKED);
        CheckDlgButton(dlg, kMotionJpeg, jpeg ? BST_CHECKED : BST_UNCHECKED);
        LONG q = choice->vars->lQ;
        // A quality out of range, or not set yet, is shown as 75. The box holds whole percents, so
        // 8550 appears as 85 and is stored as 8500 on OK.
        if (q <= 0 || q > 10000)
            q = 7500;
        char text[16];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(q / 100));
        SetDlgItemText(dlg, kQuality, text);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && choice != nullptr) {
            const bool jpeg = IsDlgButtonChecked(dlg, kMotionJpeg) == BST_CHECKED;
            char text[16] = {};
            GetDlgItemText(dlg, kQuality, text, sizeof text);
            // Empty text gives 0, which the next line raises to 1.
            long q = std::atol(text);
            q = q < 1 ? 1 : q > 100 ? 100 : q;
            choice->vars->fccHandler = jpeg ? kFourccMJPG : 0;
            choice->vars->lQ = static_cast<LONG>(q * 100);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    default: break;
    }
    return FALSE;
}

}  // namespace

// Both ways of choosing, hook and dialog, work on a copy. After a cancel the caller's settings are
// unchanged except for fccType, which is set beforehand.
BOOL ICCompressorChoose(HWND owner, UINT, void*, void*, COMPVARS* vars, LPSTR title) {
    if (vars == nullptr)
        return FALSE;
    vars->fccType = ICTYPE_VIDEO;
    COMPVARS chosen = *vars;
    bool ok = false;
    if (vfw::CurrentChooseHook()) {
        ok = vfw::CurrentChooseHook()(chosen);
    } else {
        qvwin::DialogTemplate t;
        t.caption = title != nullptr ? title : "Video Compression";
        t.cx = 300;
        t.cy = 150;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.items = {
            {"BUTTON", kFullFrame, "Full frame (uncompressed)", 12, 12, 270, 22, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
            {"BUTTON", kMotionJpeg, "Motion JPEG", 12, 40, 270, 22, BS_AUTORADIOBUTTON, 0},
            {"STATIC", -1, "Quality (1-100):", 32, 72, 120, 20, 0, 0},
            {"EDIT", kQuality, "", 160, 70, 60, 22, WS_BORDER | WS_TABSTOP | ES_NUMBER, 0},
            {"BUTTON", IDOK, "OK", 110, 112, 80, 26, BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
            {"BUTTON", IDCANCEL, "Cancel", 202, 112, 80, 26, BS_PUSHBUTTON | WS_TABSTOP, 0},
        };
        // The dialog keeps a pointer to this local, so the dialog must be gone before the block
        // ends.
        Choice choice{&chosen};
        HWND dlg = qvwin::CreateDialogFromTemplate(t, owner, ChooseProc, reinterpret_cast<LPARAM>(&choice));
        if (dlg == nullptr)
            return FALSE;
        // Remembered so that an owner that was already disabled is not enabled by mistake
        // afterwards.
        const BOOL ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
        if (ownerWasEnabled)
            EnableWindow(owner, FALSE);
        ShowWindow(dlg, SW_SHOW);
        // Cancel is the starting value, so a loop that ends because the window vanished or
        // GetMessage returned 0 or less does not count as OK.
        INT_PTR result = IDCANCEL;
        MSG msg;
        qvwin::PushModalWindow(dlg);
        while (!qvwin::DialogEnded(dlg, &result) && IsWindow(dlg) && GetMessage(&msg, nullptr, 0, 0) > 0) {
            if (!IsDialogMessage(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        qvwin::PopModalWindow(dlg);
        // The owner is enabled before the dialog is destroyed, so that it is able to take the
        // focus back.
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        if (IsWindow(dlg))
            DestroyWindow(dlg);
        ok = result == IDOK;
    }
    if (!ok)
        return FALSE;
    // Closes the caller's old compressor first. The copy still carries that closed handle, so
    // vars->hic must be replaced below before anyone uses it.
    ICCompressorFree(vars);
    *vars = chosen;
    vars->dwFlags |= ICMF_COMPVARS_VALID;
    // Full frame has handler 0 and gets no compressor, so a null hic is a normal result here.
    // Otherwise the caller owns the new handle and gives it back with ICCompressorFree.
    vars->hic = vars->fccHandler != 0 ? ICOpen(ICTYPE_VIDEO, vars->fccHandler, ICMODE_COMPRESS) : nullptr;
    return TRUE;
}
