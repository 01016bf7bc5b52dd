// The keyboard in the running program, headless: the welcome panel worked by Tab, Enter and
// Space; the frame's menu bar (Alt+letter, F10) and accelerators reached from the sky window
// that "New workspace" made active; the keys still reaching the sky window after a click on
// a star and after the save question at exit was cancelled.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CommandCounter.h"
#include "FindStandIn.h"
#include "ProgramFixture.h"
#include "win/display.h"
#include "win/menu.h"
#include "win/win32.h"

namespace {

class KeyboardReach : public ProgramFixture {
protected:
    void TearDown() override {
        qvwin::SetMenuHook(nullptr);
        ProgramFixture::TearDown();
    }
    // Runs the program's own loop over what is queued: the app's PreTranslateMessage first.
    void Loop() {
        MSG msg;
        for (int guard = 0; guard < 100000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!app_->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        qvwin::PumpMessages();
    }
    static void Key(UINT vk, char ch = 0) { qvwin::InjectKey(vk, ch); }
    static void Chord(UINT modifier, UINT vk, char ch = 0) {
        qvwin::InjectKeyEvent(modifier, true);
        qvwin::InjectKey(vk, ch);
        qvwin::InjectKeyEvent(modifier, false);
    }
    static HWND Welcome() { return ::FindWindow(nullptr, "Welcome to Quorvane 4"); }
    static std::string TextOf(HWND h) {
        char text[128] = {};
        if (h != nullptr)
            ::GetWindowText(h, text, sizeof text);
        return text;
    }
    // Opens the welcome panel again, as the Help menu does, when the start left none.
    HWND OpenWelcome() {
        if (HWND w = Welcome())
            return w;
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32917, 0);
        Loop();
        return Welcome();
    }
    // The pop-ups the menu bar opened (their first item's text), each dismissed at once.
    std::vector<std::string> opened;
    void RecordMenus() {
        qvwin::SetMenuHook([this](HMENU menu, int, int) -> std::optional<UINT> {
            char text[64] = {};
            ::GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
            opened.push_back(text);
            return std::nullopt;
        });
    }
    // Requests for the find panel while keys are pressed and handled. The find dialog they
    // open is answered Cancel at once (its own tests drive it); each request must reach it.
    int FindRequests(const std::function<void()>& keys) {
        CommandCounter finds(frame_->GetDispatcher(), CmdDisp::CmdFind);
        FindStandIn dialog;
        keys();
        Loop();
        EXPECT_EQ(dialog.Opened(), finds.Count()) << "each request opens the find dialog";
        return finds.Count();
    }
    // "New workspace" pressed on the welcome panel by keys alone: the sky window it made.
    QVGUI::QvWindow* NewWorkspaceByKeys() {
        HWND welcome = OpenWelcome();
        EXPECT_NE(welcome, nullptr);
        if (welcome == nullptr)
            return nullptr;
        Loop();
        HWND button = ::GetDlgItem(welcome, 406);
        for (int i = 0; i < 20 && ::GetFocus() != button; ++i) {
            Key(VK_TAB);
            Loop();
        }
        EXPECT_EQ(::GetFocus(), button) << TextOf(::GetFocus());
        Key(VK_RETURN);
        Loop();
        return frame_->GetWndManager() != nullptr ? frame_->GetWndManager()->GetActiveWindow() : nullptr;
    }
};

TEST_F(KeyboardReach, TheWelcomePanelIsWorkedByTabEnterAndSpace) {
    HWND welcome = OpenWelcome();
    ASSERT_NE(welcome, nullptr);
    Loop();
    // The panel shown at the start is the active window, its focus on the first control
    // that takes keys: "New workspace".
    EXPECT_EQ(::GetActiveWindow(), welcome);
    ASSERT_NE(::GetFocus(), nullptr);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 406);
    // Tab goes through the buttons and the check box in layout order, and round again;
    // Shift+Tab comes back.
    // ("Last workspace" is disabled: no workspace was saved yet.)
    const int order[] = {407, 400, 401, 408, 409, 402, 500, 403, 54, 411, 406};
    for (int id : order) {
        Key(VK_TAB);
        Loop();
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), id);
    }
    Chord(VK_SHIFT, VK_TAB);
    Loop();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 411);
    // Space flips the check box "Show this panel at start".
    Chord(VK_SHIFT, VK_TAB);
    Loop();
    HWND check = ::GetDlgItem(welcome, 54);
    ASSERT_EQ(::GetFocus(), check);
    const LRESULT before = ::SendMessage(check, BM_GETCHECK, 0, 0);
    Key(VK_SPACE);
    Loop();
    EXPECT_NE(before, ::SendMessage(check, BM_GETCHECK, 0, 0));
    // Enter on "Close" closes the panel.
    Key(VK_TAB);
    Loop();
    Key(VK_RETURN);
    Loop();
    EXPECT_EQ(Welcome(), nullptr);
}

TEST_F(KeyboardReach, TheFrameMenuBarAnswersFromTheNewSkyWindow) {
    QVGUI::QvWindow* sky = NewWorkspaceByKeys();
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(::GetActiveWindow(), sky->m_hWnd);
    RecordMenus();
    // Alt+F: the File menu; Alt+T: the Tools menu... each opened from the sky window.
    Chord(VK_MENU, 'F', 'f');
    Loop();
    ASSERT_EQ(opened.size(), 1u);
    HMENU bar = ::GetMenu(frame_->m_hWnd);
    char first[64] = {};
    ::GetMenuString(::GetSubMenu(bar, 0), 0, first, sizeof first, MF_BYPOSITION);
    EXPECT_EQ(opened[0], first);
    // F10 gives the bar the keys; Down opens the first menu, Escape twice leaves.
    Key(VK_F10);
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Loop();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], first);
    // The keys come back to the sky window afterwards: Ctrl+F asks for the find panel.
    EXPECT_EQ(::GetActiveWindow(), sky->m_hWnd);
    EXPECT_EQ(::GetFocus(), sky->m_hWnd);
    EXPECT_EQ(FindRequests([&] { Chord(VK_CONTROL, 'F', 6); }), 1);
}

TEST_F(KeyboardReach, KeysReachTheSkyWindowAfterTheSaveQuestionIsCancelled) {
    QVGUI::QvWindow* sky = NewWorkspaceByKeys();
    ASSERT_NE(sky, nullptr);
    // The view raised by the arrow keys: the workspace has changed.
    Key(VK_UP);
    Key(VK_UP);
    Loop();
    ASSERT_EQ(::GetFocus(), sky->m_hWnd);
    // Exit, and "Cancel" to the save question (a task-modal box: every window is disabled
    // while it runs).
    std::vector<std::string> asked;
    qvwin::SetMessageBoxHook([&](const qvwin::MessageBoxRecord& r) {
        asked.push_back(r.text);
        return IDCANCEL;
    });
    ::PostMessage(frame_->m_hWnd, WM_COMMAND, 57665, 0);
    Loop();
    ASSERT_EQ(asked.size(), 1u) << "no save question";
    ASSERT_TRUE(::IsWindow(frame_->m_hWnd));
    // The focus is back in the sky window: Ctrl+F asks for the find panel, Ctrl+S for a
    // file name.
    EXPECT_EQ(::GetFocus(), sky->m_hWnd);
    EXPECT_EQ(FindRequests([&] { Chord(VK_CONTROL, 'F', 6); }), 1);
    int names = 0;
    qvwin::SetFileDialogHook([&](bool, OPENFILENAME&) { return ++names, false; });
    Chord(VK_CONTROL, 'S', 19);
    Loop();
    EXPECT_EQ(names, 1);
}

}  // namespace
