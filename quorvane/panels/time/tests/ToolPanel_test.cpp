// The tool panel: no tool and no cursor before a choice, the buttons as one latching group,
// the question before 7002 while the view is held (refused: 7001; accepted: the view mode
// let go), the cursors, hiding by the user and by the owner, the saved state, keys passed on.
#include "ImageButton.h"
#include "SettingsData.h"
#include "TimeTest.h"
#include "ToolPanel.h"

using namespace time_test;
using QVGUI::ToolPanel;

namespace {

// Plays both roles the panel needs: the fixture passes the same object as the parent window and as
// the tool owner. It records what the panel does to it.
class Owner : public CWnd, public QVGUI::ToolOwner {
public:
    Owner() { CreateEx(0, nullptr, "Sky Window", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }
    bool IsViewModeOn() override { return viewMode; }
    void SetViewModeOff() override {
        viewMode = false;
        ++turnedOff;
    }
    void OnKeyDown(UINT ch, UINT, UINT) override { keys.push_back(ch); }
    bool viewMode = false;
    int turnedOff = 0;
    std::vector<UINT> keys;
};

bool Pressed(ToolPanel& panel, long id) {
    auto* button = dynamic_cast<QVGUI::ImageButton*>(panel.FindControl(id));
    // A missing control, or one that is not an ImageButton, reads as not pressed.
    return button && button->m_state == 1;
}

}  // namespace

class ToolPanelTest : public TimeTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it selects the headless display and registers the class
        // creators before the owner and panel windows are made.
        TimeTest::SetUp();
        owner = std::make_unique<Owner>();
        panel = std::make_unique<ToolPanel>("media:layouts:toolpanel.ldf", owner.get(), owner.get());
        ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
    }
    void TearDown() override {
        // The panel goes before its owner, because it was given raw pointers to it.
        panel.reset();
        owner.reset();
        TimeTest::TearDown();
    }
    std::unique_ptr<Owner> owner;
    std::unique_ptr<ToolPanel> panel;
};

TEST_F(ToolPanelTest, ButtonsLatchOneToolAndGiveItsCursor) {
    EXPECT_EQ(panel->GetCurrentTool(), -1);
    EXPECT_EQ(panel->GetToolCursor(), nullptr);
    const struct {
        long tool;
        UINT cursor;
    } cases[] = {{7003, 157}, {7001, 104}, {7004, 185}, {7002, 184}};
    // Tool 7002 comes last so that it is still the current tool for the reselection check below.
    // The view is not held during the loop, so choosing it needs no answer.
    for (const auto& c : cases) {
        panel->SendMessage(WM_COMMAND, static_cast<WPARAM>(c.tool), 0);
        EXPECT_EQ(panel->GetCurrentTool(), c.tool);
        for (long id = 7001; id <= 7004; ++id)
            EXPECT_EQ(Pressed(*panel, id), id == c.tool) << c.tool << " " << id;
        EXPECT_EQ(panel->GetToolCursor(), ::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(c.cursor)))
            << c.tool;
    }
    // Selecting the current tool again asks nothing and changes nothing.
    owner->viewMode = true;
    int asked = 0;
    qvwin::SetMessageBoxHook([&](const qvwin::MessageBoxRecord&) { return ++asked, IDNO; });
    panel->SelectTool(7002);
    EXPECT_EQ(asked, 0);
}

TEST_F(ToolPanelTest, TheDirectionToolAsksWhileTheViewIsHeld) {
    owner->viewMode = true;
    std::vector<qvwin::MessageBoxRecord> asked;
    int answer = IDNO;
    // The hook captures the answer by reference, so changing the variable later changes the reply
    // without a new hook.
    qvwin::SetMessageBoxHook([&](const qvwin::MessageBoxRecord& r) {
        asked.push_back(r);
        return answer;
    });
    panel->SendMessage(WM_COMMAND, 7002, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QVGUI::SharedText(5040));
    EXPECT_EQ(asked[0].caption, QVGUI::SharedText(5041));
    EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));
    EXPECT_EQ(asked[0].owner, nullptr);
    EXPECT_EQ(panel->GetCurrentTool(), 7001) << "refused: the select tool";
    EXPECT_TRUE(Pressed(*panel, 7001));
    EXPECT_FALSE(Pressed(*panel, 7002));
    EXPECT_TRUE(owner->viewMode);

    answer = IDYES;
    // The refusal left 7001 current, so this is a real change of tool and the question comes up
    // again.
    panel->SendMessage(WM_COMMAND, 7002, 0);
    EXPECT_EQ(panel->GetCurrentTool(), 7002);
    EXPECT_EQ(owner->turnedOff, 1);

    // The view held again: the cursor request falls back to the select tool.
    owner->viewMode = true;
    // The cursor request itself changes the tool, so it has to run before the tool is checked on
    // the next line.
    EXPECT_EQ(panel->GetToolCursor(), ::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(104)));
    EXPECT_EQ(panel->GetCurrentTool(), 7001);
}

TEST_F(ToolPanelTest, HiddenByTheUserStaysHiddenAndTheStateIsSaved) {
    // The second argument tells whose wish it is: false for the user's, true for following the
    // owner. Only the user's wish lifts a hiding by the user, and hiding with the owner does not
    // count as one.
    panel->ShowPanel(true, false);
    EXPECT_TRUE(panel->IsWindowVisible());
    panel->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(panel->GetSafeHwnd())) << "closing hides, it does not destroy";
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_TRUE(panel->IsHiddenByUser());
    panel->ShowPanel(true, true);
    EXPECT_FALSE(panel->IsWindowVisible()) << "the owner shown again does not show it";
    panel->ShowPanel(true, false);
    EXPECT_TRUE(panel->IsWindowVisible());
    panel->ShowPanel(false, true);
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_FALSE(panel->IsHiddenByUser());

    panel->SelectTool(7004);
    panel->MoveWindow(40, 50, 120, 40);
    Facetra::SettingsData settings(1, Facetra::FourCC("WNDS"), "Filters.data");
    settings.Read(nullptr);
    // The section is chosen before saving, and the field is read back with the same section
    // current.
    settings.SetCurSection(Facetra::FourCC("wrks"));
    panel->SaveState(settings);
    std::int32_t state[4] = {};
    ASSERT_TRUE(settings.GetField("ToolState", state));
    EXPECT_EQ(state[0], 40);
    EXPECT_EQ(state[1], 50);
    // The third value is 1 although the window was last hidden by ShowPanel(false, true): being
    // hidden along with the owner is not saved as hidden.
    EXPECT_EQ(state[2], 1);
    EXPECT_EQ(state[3], 7004);

    panel->SendMessage(WM_KEYDOWN, VK_UP, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(owner->keys, std::vector<UINT>{VK_UP});
}
