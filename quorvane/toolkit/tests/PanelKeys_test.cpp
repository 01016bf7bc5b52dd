// The keyboard in a floating panel built from a layout, headless: the controls that take
// keys are Tab stops in the file's order (a run of radio buttons one group), the focus
// starts on the first of them and comes back to the last one used, Enter presses the
// focused push button, Space the focused check box, Escape sends IDCANCEL, and Enter in an
// edit stays the edit's.
#include <algorithm>
#include <vector>

#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

class PanelKeys : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = new RecordingPanel(host, "media:layouts:taborder.ldf");
        ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
        panel->ShowWindow(SW_SHOW);
        Loop();
    }
    void TearDown() override {
        delete panel;
        ToolkitTest::TearDown();
    }
    // The queued messages, through the panel's keyboard handling as the program's loop does.
    void Loop() {
        MSG msg;
        for (int guard = 0; guard < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (panel->PreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    void Press(UINT vk, bool shift = false) {
        if (shift)
            qvwin::InjectKeyEvent(VK_SHIFT, true);
        qvwin::InjectKey(vk);
        if (shift)
            qvwin::InjectKeyEvent(VK_SHIFT, false);
        Loop();
    }
    static int FocusId() { return ::GetDlgCtrlID(::GetFocus()); }
    LONG_PTR StyleOf(int id) const { return ::GetWindowLongPtr(::GetDlgItem(panel->m_hWnd, id), GWL_STYLE); }

    RecordingPanel* panel = nullptr;
};

TEST_F(PanelKeys, TabStopsAndGroupsFollowTheKindsOfControl) {
    struct Case {
        int id;
        bool tabStop, group;
    };
    const Case cases[] = {
        {601, false, false},  // a label
        {602, true, true},    // an edit that takes digits
        {603, false, false},  // an edit that only shows a value
        {604, true, true},    // a check box
        {605, true, true},    // the first radio button of a run starts its group
        {606, true, false},   // the next one continues it
        {607, false, false},  // a group box
        {608, true, true},    // a push button (disabled: passed over, see below)
        {609, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((StyleOf(c.id) & WS_TABSTOP) != 0, c.tabStop) << c.id;
        EXPECT_EQ((StyleOf(c.id) & WS_GROUP) != 0, c.group) << c.id;
    }
}

TEST_F(PanelKeys, TabGoesRoundInFileOrderAndShiftTabBack) {
    EXPECT_EQ(FocusId(), 602) << "the focus starts on the first control that takes keys";
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        Press(VK_TAB);
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, (std::vector<int>{604, 605, 606, 609, 610, 602, 604}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB, true);
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, (std::vector<int>{602, 610, 609}));
    // Another window active, then this one again: the focus is where it was.
    CWnd other;
    other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
    ::SetActiveWindow(other.m_hWnd);
    Loop();
    ASSERT_EQ(::GetActiveWindow(), other.m_hWnd);
    ::SetActiveWindow(panel->m_hWnd);
    Loop();
    EXPECT_EQ(FocusId(), 609);
    other.DestroyWindow();
}

TEST_F(PanelKeys, EnterSpaceAndEscape) {
    // Enter in the edit is the edit's own (the end of its entry): no command of a button.
    panel->commands.clear();
    Press(VK_RETURN);
    EXPECT_EQ(std::count(panel->commands.begin(), panel->commands.end(), 609), 0);
    // Space flips the focused check box; Enter presses the focused push button.
    Press(VK_TAB);
    ASSERT_EQ(FocusId(), 604);
    const LRESULT before = ::SendDlgItemMessage(panel->m_hWnd, 604, BM_GETCHECK, 0, 0);
    Press(VK_SPACE);
    EXPECT_NE(::SendDlgItemMessage(panel->m_hWnd, 604, BM_GETCHECK, 0, 0), before);
    Press(VK_TAB);
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_EQ(FocusId(), 609);
    panel->commands.clear();
    Press(VK_RETURN);
    EXPECT_EQ(panel->commands, (std::vector<int>{609}));
    panel->commands.clear();
    Press(VK_ESCAPE);
    EXPECT_EQ(panel->commands, (std::vector<int>{IDCANCEL}));
}

}  // namespace
