// Control groups of a panel: three stacked groups inside a folder, the first collapsed and
// expanded back through the set (controls, recorded extents, folder and panel heights),
// names without regard to case, the bottom-edge rule, an empty group, a hidden folder, the
// stable order of equal tops and a group made from a folder.
#include "ControlGroups.h"
#include "MFolder.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

class ControlGroupsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = std::make_unique<RecordingPanel>(host, "media:layouts:groups.ldf");
        ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
        folder = dynamic_cast<QVGUI::MFolder*>(panel->FindControl(510));
        ASSERT_NE(folder, nullptr);
        const long a[] = {501, 502}, b[] = {503}, c[] = {504}, none[] = {999};
        EXPECT_EQ(groups[0].Init(panel.get(), c, 1, 100, "Gamma"), 124);
        EXPECT_EQ(groups[1].Init(panel.get(), a, 2, 20, "Alpha"), 50);
        EXPECT_EQ(groups[2].Init(panel.get(), b, 1, 60, "Beta"), 84);
        EXPECT_EQ(groups[3].Init(panel.get(), none, 1, 150, "Empty"), 150);
        set.Add(panel.get(), groups, 4);
    }
    long Top(long id) { return dynamic_cast<Reanimation::Reader*>(panel->FindControl(id))->GetTop(); }
    CRect ClientRectOf(long id) {
        CRect r;
        panel->FindControl(id)->GetWindowRect(&r);
        panel->ScreenToClient(&r);
        return r;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& g : set.Groups())
            out.push_back(g.name);
        return out;
    }
    std::unique_ptr<RecordingPanel> panel;
    QVGUI::MFolder* folder = nullptr;
    QVGUI::CtrlGroup groups[4];
    QVGUI::ControlGroups set;
};

TEST_F(ControlGroupsTest, MembersFoldersAndTheBottomEdgeRule) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Empty"}));
    const QVGUI::CtrlGroup& gamma = set.Groups()[2];
    EXPECT_EQ(gamma.folders, std::vector<QVGUI::MFolder*>{folder});
    EXPECT_EQ(gamma.belowIds, (std::vector<std::int32_t>{505, 506})) << "505 starts exactly at the bottom: below";
    EXPECT_EQ(gamma.below.size(), 2u);
    const QVGUI::CtrlGroup& empty = set.Groups()[3];
    EXPECT_TRUE(empty.members.empty());
    EXPECT_EQ(empty.Height(), 0);
}

TEST_F(ControlGroupsTest, CollapseTheFirstThenExpandItBack) {
    const CRect b1 = ClientRectOf(503), c1 = ClientRectOf(504), below = ClientRectOf(506);
    set.Toggle("ALPHA", false);
    EXPECT_FALSE(panel->FindControl(501)->IsWindowVisible());
    EXPECT_FALSE(panel->FindControl(502)->IsWindowVisible());
    EXPECT_EQ(Top(503), 30);
    EXPECT_EQ(Top(504), 70);
    EXPECT_EQ(Top(505), 94);
    EXPECT_EQ(ClientRectOf(504), CRect(c1.left, c1.top - 30, c1.right, c1.bottom - 30));
    EXPECT_EQ(ClientRectOf(506), CRect(below.left, below.top - 30, below.right, below.bottom - 30));
    EXPECT_EQ(folder->GetHeight(), 200);
    EXPECT_EQ(folder->GetFullHeight(), 200) << "the folder would open to its new height";
    EXPECT_EQ(panel->GetHeight(), 230);
    EXPECT_EQ(set.Groups()[0].top, 20) << "the toggled group keeps its extent";
    EXPECT_EQ(set.Groups()[1].top, 30);
    EXPECT_EQ(set.Groups()[1].bottom, 54);
    EXPECT_EQ(set.Groups()[2].top, 70);
    EXPECT_EQ(set.Groups()[3].top, 120);

    set.Toggle("alpha", false);  // already collapsed: nothing moves
    EXPECT_EQ(Top(503), 30);
    EXPECT_EQ(set.Groups()[1].top, 30);

    // Collapsing the second now acts where it is.
    set.Toggle("beta", false);
    EXPECT_EQ(Top(504), 46);
    set.Toggle("Beta", true);
    set.Toggle("Alpha", true);
    EXPECT_TRUE(panel->FindControl(501)->IsWindowVisible());
    EXPECT_EQ(ClientRectOf(503), b1);
    EXPECT_EQ(ClientRectOf(504), c1);
    EXPECT_EQ(ClientRectOf(506), below);
    EXPECT_EQ(panel->GetHeight(), 260);
    EXPECT_EQ(folder->GetHeight(), 230);
    EXPECT_EQ(set.Groups()[1].top, 60);
    EXPECT_EQ(set.Groups()[2].top, 100);

    set.Toggle("Empty", false);  // a group of height 0 moves nothing
    EXPECT_EQ(ClientRectOf(506), below);
    set.Toggle("nobody", false);
    EXPECT_EQ(panel->GetHeight(), 260);
}

// A group folding while its folder is closed changes only the folder's open height and
// what the folder holds: the closed folder's header, the button below it and the panel
// stay where they are, and opening the folder lands everything where the same fold with
// the folder open puts it (no band left, nothing moved twice).
TEST_F(ControlGroupsTest, AFoldInsideAClosedFolderWaitsForTheFolderToOpen) {
    // Closed, the folder is its header and what lies below it sits 6 pixels under it,
    // however the groups inside have folded.
    const long h = folder->GetHeaderHeight();
    struct Step {
        const char* what;
        bool closed;           // the folder's state after the step
        long folderHeight, fullHeight, belowTop, panelHeight, betaTop;
    };
    const Step steps[] = {
        {"closed", true, h, 230, 6 + h, 30 + h, 60},
        {"Alpha collapsed inside", true, h, 200, 6 + h, 30 + h, 30},
        {"opened", false, 200, 200, 206, 230, 30},
        {"closed again", true, h, 200, 6 + h, 30 + h, 30},
        {"Alpha expanded inside", true, h, 230, 6 + h, 30 + h, 60},
        {"opened again", false, 230, 230, 236, 260, 60},
    };
    for (const Step& s : steps) {
        const std::string what = s.what;
        if (what.rfind("closed", 0) == 0)
            ASSERT_TRUE(folder->SetClosed(1));
        else if (what.rfind("opened", 0) == 0)
            ASSERT_TRUE(folder->SetClosed(0));
        else
            set.Toggle("Alpha", what.find("expanded") != std::string::npos);
        EXPECT_EQ(folder->IsClosed(), s.closed ? 1 : 0) << s.what;
        EXPECT_EQ(folder->GetHeight(), s.folderHeight) << s.what << ": the folder's shown height";
        EXPECT_EQ(ClientRectOf(510).Height(), s.folderHeight) << s.what << ": the folder's window";
        EXPECT_EQ(folder->GetFullHeight(), s.fullHeight) << s.what << ": the folder's open height";
        EXPECT_EQ(Top(506), s.belowTop) << s.what << ": the button below the folder";
        EXPECT_EQ(ClientRectOf(506).top, s.belowTop) << s.what << ": the button's window";
        EXPECT_EQ(panel->GetHeight(), s.panelHeight) << s.what << ": the panel";
        EXPECT_EQ(Top(503), s.betaTop) << s.what << ": B1 inside the folder";
        EXPECT_EQ(panel->FindControl(503)->IsWindowVisible() != 0, !s.closed) << s.what;
    }
    EXPECT_TRUE(panel->FindControl(501)->IsWindowVisible()) << "A1 shows again with its group and folder";
}

TEST_F(ControlGroupsTest, HiddenFolderBlocksAndEqualTopsKeepTheirOrder) {
    folder->Hide();
    QVGUI::CtrlGroup alpha = set.Groups()[0];
    EXPECT_FALSE(alpha.Collapse(panel.get()));
    EXPECT_EQ(alpha.expanded, 1) << "stays expanded";
    EXPECT_FALSE(alpha.Expand(panel.get())) << "already expanded";
    folder->Show();

    QVGUI::CtrlGroup twins[2];
    const long b[] = {503};
    twins[0].Init(panel.get(), b, 1, 60, "Second");
    twins[1].Init(panel.get(), b, 1, 60, "Third");
    set.Add(panel.get(), twins, 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta", "Second", "Third", "Gamma", "Empty"}));
}

TEST_F(ControlGroupsTest, GroupOfAFolder) {
    QVGUI::CtrlGroup time;
    EXPECT_EQ(time.InitFromFolder(folder, 2, "Time"), 232);
    EXPECT_EQ(time.memberIds, (std::vector<std::int32_t>{501, 502, 503, 504, 505, 510}));
    EXPECT_EQ(time.belowIds, (std::vector<std::int32_t>{506}));
    EXPECT_EQ(time.members.size(), 6u);
    ASSERT_TRUE(time.Collapse(panel.get()));
    EXPECT_FALSE(folder->IsWindowVisible());
    EXPECT_EQ(Top(506), 236 - 230);
    EXPECT_EQ(panel->GetHeight(), 30);
    ASSERT_TRUE(time.Expand(panel.get()));
    EXPECT_TRUE(folder->IsWindowVisible());
    EXPECT_EQ(Top(506), 236);
}

}  // namespace
