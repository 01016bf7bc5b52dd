// The movie recorder's options dialog and its content panel.
#include "MovieRecOpts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Edit.h"
#include "MasterControl.h"
#include "MovieRecorder.h"
#include "ShellStrings.h"

namespace QVGUI {

namespace {
// The smallest width and height Apply accepts. MovieRecorder.cpp keeps the same limit as kMinArea,
// so the two numbers belong together.
constexpr long kMinSide = 8;
// The controls of the layout "MovieRecOpts.ldt" (its lines name these constants).
constexpr long kWidthEdit = 12, kHeightEdit = 14, kLeftEdit = 17, kTopEdit = 19, kRateEdit = 24;
constexpr long kCompressorButton = 21, kCompressorText = 22, kCancelButton = 35, kOkButton = 36;
}

// ------------------------------------------------------------------ dialog

CMovieRecOptsDlg::CMovieRecOptsDlg(CMovieRecorder* recorder, const char* layoutName,
                                   CmdDisp::CmdDispatcher* dispatcher, long windowId, UINT templateId,
                                   const long words[6])
    : CModalPanel(recorder, layoutName, dispatcher, windowId, templateId), m_recorder(recorder) {
    SetOptions(words);
}

// The six words are indexed by CMovieRecorder's kLeft, kTop, kRight, kBottom, kSpare and kRate.
// The dialog works on this copy, so the recorder's own array stays as it was until GetOptions is
// called.
void CMovieRecOptsDlg::SetOptions(const long words[6]) { std::copy(words, words + 6, m_words); }
void CMovieRecOptsDlg::GetOptions(long words[6]) const { std::copy(m_words, m_words + 6, words); }

// ------------------------------------------------------------------ content

CWnd* CMovieRecOpts::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    auto* panel = new CMovieRecOpts(parent, stream);
    // A panel whose window could not be made is deleted here, so the caller gets either a working
    // panel or nullptr.
    if (panel->m_hWnd == nullptr) {
        delete panel;
        return nullptr;
    }
    return panel;
}

CMovieRecOpts::CMovieRecOpts(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    if (m_hWnd == nullptr)
        return;
    if (parent != nullptr && parent->m_hWnd != nullptr) {
        // The dialog is sized around the panel, not the other way round. The panel's client size
        // is grown by the frame that the parent's style needs. After that left and top may be
        // negative, so the outer size is right - left and bottom - top.
        RECT r{0, 0, 0, 0};
        GetClientRect(&r);
        ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongPtr(parent->m_hWnd, GWL_STYLE)), FALSE, 0);
        parent->SetWindowPos(nullptr, 0, 0, static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top),
                             SWP_NOMOVE | SWP_NOZORDER);
    }
    for (CWnd* c : GetControls())
        if (auto* master = dynamic_cast<MasterControl*>(c))
            master->UpdateDependants(&GetControls(), nullptr);
    // The dialog is null when the parent is of another class. The edits then keep the layout's
    // text and the compressor options start zeroed.
    CMovieRecOptsDlg* dialog = Dialog();
    const long* w = dialog != nullptr ? dialog->m_words : nullptr;
    char text[32];
    auto put = [&](int id, long value) {
        // Short numbers are padded on the left, so 8 becomes "  8". Value still reads them, since
        // atol skips leading spaces.
        std::snprintf(text, sizeof text, "%3d", static_cast<int>(value));
        SetControlText(id, text);
    };
    if (w != nullptr) {
        // The words hold edges while the dialog shows sizes: left 100 and right 300 appear as
        // width 200. Apply turns them back.
        put(kWidthEdit, w[CMovieRecorder::kRight] - w[CMovieRecorder::kLeft]);
        put(kHeightEdit, w[CMovieRecorder::kBottom] - w[CMovieRecorder::kTop]);
        put(kLeftEdit, w[CMovieRecorder::kLeft]);
        put(kTopEdit, w[CMovieRecorder::kTop]);
    }
    // A working copy of the recorder's compression. The compressor button changes only this copy,
    // and Apply hands it back on OK, so Cancel leaves the recorder's settings alone.
    m_options = dialog != nullptr && dialog->Recorder() != nullptr ? dialog->Recorder()->m_compression
                                                                     : AVICOMPRESSOPTIONS{};
    ShowCompressor();
    if (w != nullptr)
        put(kRateEdit, w[CMovieRecorder::kRate]);
    if (parent != nullptr && parent->m_hWnd != nullptr) {
        CString caption;
        GetWindowText(caption);
        parent->SetWindowText(caption);
    }
}

// Looked up through the parent on each call rather than stored. The result may be nullptr, and
// callers test for it.
CMovieRecOptsDlg* CMovieRecOpts::Dialog() const { return dynamic_cast<CMovieRecOptsDlg*>(GetParent()); }

void CMovieRecOpts::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    BasePanel::AttachDispatcher(dispatcher, context);
    for (CWnd* c : GetControls())
        if (auto* reader = dynamic_cast<Reanimation::Reader*>(c))
            reader->AttachDispatcher(dispatcher, context);
    const long keep[4] = {kWidthEdit, kHeightEdit, kLeftEdit, kTopEdit};
    for (long id : keep)
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->SetFocusKeepIds(keep, 4);
}

int CMovieRecOpts::LoadBackground(int) { return 1; }

std::string CMovieRecOpts::CompressorName(DWORD handler) {
    std::string name = ProgramText(163);
    if (handler == 0)
        return name;
    HIC hic = ICOpen(mmioFOURCC('V', 'I', 'D', 'C'), handler, ICMODE_QUERY);
    if (hic == nullptr)
        return name;
    ICINFO info;
    // When no information is returned, the default name stays. The description is wide text of up
    // to 128 units; it is cut to 119 characters, and a unit of 0x100 or above becomes '?', so
    // U+4E2D shows as '?'.
    if (ICGetInfo(hic, &info, sizeof info) > 0) {
        name.clear();
        for (int k = 0; k < 128 && info.szDescription[k] != 0 && name.size() < 119; ++k)
            name += info.szDescription[k] < 0x100 ? static_cast<char>(info.szDescription[k]) : '?';
    }
    ICClose(hic);
    return name;
}

void CMovieRecOpts::ShowCompressor() {
    SetControlText(kCompressorText, CompressorName(m_options.fccHandler).c_str());
    if (CWnd* c = FindControl(kCompressorText))
        c->UpdateWindow();
}

// A missing control, an empty edit or text that doesn't start with a number gives 0. Apply then
// raises that to the field's lower limit.
long CMovieRecOpts::Value(int id) {
    CString text;
    if (CWnd* c = FindControl(id))
        c->GetWindowText(text);
    return std::atol(text);
}

void CMovieRecOpts::Apply() {
    CMovieRecOptsDlg* dialog = Dialog();
    if (dialog == nullptr)
        return;
    long* w = dialog->m_words;
    // All limits are applied before the edges are built, so the rectangle can't be inverted. Width
    // 5 with left -3 becomes width 8 and left 0, stored as left 0 and right 8.
    const long width = std::max(Value(kWidthEdit), kMinSide), height = std::max(Value(kHeightEdit), kMinSide);
    const long left = std::max(Value(kLeftEdit), 0L), top = std::max(Value(kTopEdit), 0L);
    w[CMovieRecorder::kLeft] = left;
    w[CMovieRecorder::kRight] = left + width;
    w[CMovieRecorder::kTop] = top;
    w[CMovieRecorder::kBottom] = top + height;
    w[CMovieRecorder::kRate] = std::max(Value(kRateEdit), 1L);
    if (dialog->Recorder() != nullptr)
        dialog->Recorder()->m_compression = m_options;
}

BOOL CMovieRecOpts::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCompressorButton: {
        CMovieRecOptsDlg* dialog = Dialog();
        // The recorder's frame format may still be null when no frame has been prepared. The
        // chooser then has no input format by which to narrow its list.
        BITMAPINFO* format = dialog != nullptr && dialog->Recorder() != nullptr ? dialog->Recorder()->m_frameFormat
                                                                                 : nullptr;
        COMPVARS vars;
        vars.cbSize = 64;
        vars.dwFlags = ICMF_COMPVARS_VALID;
        vars.fccType = mmioFOURCC('v', 'i', 'd', 'c');
        vars.fccHandler = m_options.fccHandler;
        vars.lpbiOut = format;
        vars.lKey = static_cast<LONG>(m_options.dwKeyFrameEvery);
        vars.lQ = static_cast<LONG>(m_options.dwQuality);
        // Cancelling the chooser leaves m_options as it was. An accepted choice stays in the panel
        // until OK.
        if (ICCompressorChoose(m_hWnd, ICMF_CHOOSE_KEYFRAME, format, nullptr, &vars, nullptr)) {
            m_options.fccType = vars.fccType;
            m_options.fccHandler = vars.fccHandler;
            m_options.dwKeyFrameEvery = static_cast<DWORD>(vars.lKey);
            m_options.dwQuality = static_cast<DWORD>(vars.lQ);
            m_options.dwBytesPerSecond = static_cast<DWORD>(vars.lDataRate);
            m_options.dwFlags = vars.dwFlags;
        }
        ICCompressorFree(&vars);
        ShowCompressor();
        return 1;
    }
    case kOkButton:
        // Must come before EndDialog: once DoModal returns IDOK, the recorder copies m_words
        // through GetOptions.
        Apply();
        if (CMovieRecOptsDlg* dialog = Dialog())
            dialog->EndDialog(IDOK);
        return 1;
    case kCancelButton:
        if (CMovieRecOptsDlg* dialog = Dialog())
            dialog->EndDialog(IDCANCEL);
        return 1;
    default:
        return BasePanel::OnCommand(wParam, lParam);
    }
}

}  // namespace QVGUI
