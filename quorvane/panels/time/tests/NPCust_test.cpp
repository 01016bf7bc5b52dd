// The navigation-pad customisation on a sky window whose pad holds a time panel and two
// doubles of the location and view panels: the boxes as the panels' flags at opening
// (children greyed under unchecked parents), the dependencies between boxes, OK and Apply
// giving the flags (a greyed box as 0), Cancel giving back those read at opening, and the
// time panel hiding its linking group when "Time linking" is unchecked.
#include <algorithm>

#include "LayoutFile.h"
#include "NPCustomPanel.h"
#include "PanelFlags.h"
#include "TimeTest.h"

using namespace time_test;
using QVGUI::NPCustomPanel;

namespace {

// A panel of n flags, as the location (11) and view (13) panels are to the dialog.
class FlagDouble : public QVGUI::BasePanel, public QVGUI::PanelFlags {
public:
    FlagDouble(CWnd* parent, const char* caption, int n) : flags(static_cast<std::size_t>(n), 1) {
        CreateEx(0, nullptr, caption, WS_CHILD, 0, 0, 150, 60, parent->GetSafeHwnd(), nullptr);
    }
    long SetFlags(const std::int32_t* f, int count) override {
        if (!f || count > static_cast<int>(flags.size()))
            return 0;
        std::copy(f, f + count, flags.begin());
        ++given;
        return 1;
    }
    long GetFlags(std::int32_t* f, int count) override {
        if (!f || count > static_cast<int>(flags.size()))
            return 0;
        std::copy(flags.begin(), flags.begin() + count, f);
        return 1;
    }
    long GetFolderStates(std::int32_t*, int) override { return 0; }
    std::vector<std::int32_t> flags;
    int given = 0;
};

class NPCustTest : public TimeTest {
protected:
    void SetUp() override {
        TimeTest::SetUp();
        NPCustomPanel::RegisterClasses();
        time = MakePanel();
        pad = QVGUI::NavigPadWnd::PadOf(time);
        loc = new FlagDouble(pad, "Location", 11);
        view = new FlagDouble(pad, "View", 13);
        pad->AddPage(loc, "", 0, 0, 0, 0, nullptr, 0, nullptr);
        pad->AddPage(view, "", 0, 0, 0, 0, nullptr, 0, nullptr);
        view->flags[1] = 0;  // "Direction" off: its three children greyed
        dialog = new CWnd;
        dialog->CreateEx(0, nullptr, "Customise", WS_POPUP, 100, 100, 320, 280, Sky().GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        delete custom;
        delete dialog;
        TimeTest::TearDown();
    }
    void Open() {
        custom = dynamic_cast<NPCustomPanel*>(QVGUI::BuildLayoutFile("media:layouts:NPCust.ldf", dialog));
        ASSERT_NE(custom, nullptr);
    }
    bool Checked(int slot, long id) {
        CWnd* box = custom->GetPage(slot)->FindControl(id);
        return box && box->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool Enabled(int slot, long id) { return custom->GetPage(slot)->FindControl(id)->IsWindowEnabled() != 0; }
    void Click(int slot, long id) {
        CWnd* box = custom->GetPage(slot)->FindControl(id);
        box->SendMessage(BM_SETCHECK, box->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        custom->GetPage(slot)->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    void Press(UINT id) { custom->SendMessage(WM_COMMAND, id, 0); }

    QVGUI::TimePanel* time = nullptr;
    QVGUI::NavigPadWnd* pad = nullptr;
    FlagDouble* loc = nullptr;
    FlagDouble* view = nullptr;
    CWnd* dialog = nullptr;
    NPCustomPanel* custom = nullptr;
};

}  // namespace

TEST_F(NPCustTest, OpeningShowsEachPanelsFlags) {
    Open();
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_NE(custom->GetPage(slot), nullptr) << slot;
    EXPECT_EQ(custom->GetPanel(NPCustomPanel::kTime), static_cast<QVGUI::PanelFlags*>(time));
    EXPECT_EQ(custom->GetPanel(NPCustomPanel::kLocation), static_cast<QVGUI::PanelFlags*>(loc));
    EXPECT_EQ(custom->GetPanel(NPCustomPanel::kView), static_cast<QVGUI::PanelFlags*>(view));
    EXPECT_TRUE(Checked(NPCustomPanel::kTime, 3120));
    EXPECT_FALSE(Checked(NPCustomPanel::kView, 3311));
    EXPECT_TRUE(Checked(NPCustomPanel::kView, 3312));
    EXPECT_FALSE(Enabled(NPCustomPanel::kView, 3312)) << "children of an unchecked parent are greyed";
    EXPECT_TRUE(Enabled(NPCustomPanel::kView, 3322));
}

TEST_F(NPCustTest, BoxesFollowTheirDependencies) {
    Open();
    const int t = NPCustomPanel::kTime;
    Click(t, 3120);  // off
    EXPECT_FALSE(Enabled(t, 3121));
    EXPECT_FALSE(Enabled(t, 3122));
    Click(t, 3121);  // a greyed child is not reached by the user; checked it stays so
    Click(t, 3120);  // on again: children enabled; one is still checked, so none is added
    EXPECT_TRUE(Enabled(t, 3121));
    // Children all off: the parent goes off; a child on again: the parent comes on.
    if (Checked(t, 3121))
        Click(t, 3121);
    if (Checked(t, 3122))
        Click(t, 3122);
    EXPECT_FALSE(Checked(t, 3120));
    Click(t, 3120);
    EXPECT_TRUE(Checked(t, 3121) && Checked(t, 3122)) << "a parent checked with no child checked checks all";
    Click(t, 3122);
    Click(t, 3122);
    EXPECT_TRUE(Checked(t, 3120));
}

TEST_F(NPCustTest, OkGivesTheFlagsAndUncheckedLinkingHidesTheLinkingGroup) {
    Open();
    Click(NPCustomPanel::kTime, 3120);  // "Time linking" off; 3121 and 3122 stay checked but greyed
    Press(2001);
    std::int32_t flags[7] = {};
    ASSERT_EQ(time->GetFlags(flags, 7), 1);
    EXPECT_EQ(std::vector<std::int32_t>(flags, flags + 7), (std::vector<std::int32_t>{1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(loc->given, 1);
    EXPECT_EQ(view->flags[2], 0) << "a greyed child counts as 0";
    CWnd* follow = time->FindControl(801);
    CWnd* link = time->FindControl(802);
    EXPECT_FALSE(follow->IsWindowVisible() || link->IsWindowVisible()) << "the whole linking group is hidden";
    EXPECT_TRUE(pad->IsWindowVisible()) << "the pads are shown again";
}

TEST_F(NPCustTest, CancelAfterApplyGivesBackTheFlagsOfTheOpening) {
    Open();
    Click(NPCustomPanel::kTime, 3110);  // time control off
    Click(NPCustomPanel::kLocation, 3221);
    Press(2002);
    std::int32_t flags[7] = {};
    time->GetFlags(flags, 7);
    EXPECT_EQ(flags[3], 0);
    EXPECT_EQ(loc->flags[8], 0);
    Press(2003);
    time->GetFlags(flags, 7);
    EXPECT_EQ(std::vector<std::int32_t>(flags, flags + 7), std::vector<std::int32_t>(7, 1));
    EXPECT_EQ(loc->flags[8], 1);
    EXPECT_EQ(view->flags[1], 0) << "the view's own flags at opening";
}
