// The view panel's texts in the fonts they are drawn in: every label holds its text, the
// base plane holds the longest of its names; and a direction typed by the user takes the
// place of the centre object, whose name goes from the panel.
#include <gmock/gmock.h>

#include "../../common/tests/TextFit.h"
#include "PanelStrings.h"
#include "Static.h"
#include "ViewTest.h"
#include "CmdIds.h"

namespace {

using QVGUI::ViewPanel;
using view_test::ViewTest;

TEST_F(ViewTest, EveryLabelAndEveryBasePlaneFitsItsBox) {
    ViewPanel* panel = MakePanel();
    Report<char>(CmdDisp::CmdViewByteB, 1);  // the coordinates' own frame, with its longer captions
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 4, "Mars"));
    qvwin::PumpMessages();
    EXPECT_THAT(panel_test::Misfits(*panel), ::testing::IsEmpty());
    EXPECT_THAT(panel_test::Crowded(*panel, 2), ::testing::IsEmpty());
    // The base plane's names (the plane codes 0 to 4 and the one without its flag).
    auto* plane = dynamic_cast<QVGUI::Static*>(panel->FindControl(517));
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(plane->m_font, nullptr);
    for (unsigned long id = 5011; id <= 5015; ++id) {
        const std::string name = QVGUI::SharedText(id);
        ASSERT_FALSE(name.empty()) << id;
        EXPECT_EQ(panel_test::Misfit(*plane, name), "") << id;
    }
    // The label and its value apart on the panel.
    SetText(panel, 517, QVGUI::SharedText(5012));
    EXPECT_THAT(panel_test::Crowded(*panel, 2), ::testing::IsEmpty());
    qvwin::SaveWindowPng(panel->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/view_panel_texts.png");
}

TEST_F(ViewTest, ATypedDirectionClearsTheCentreObject) {
    ViewPanel* panel = MakePanel();
    Report<char>(CmdDisp::CmdViewByteB, 1);
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 4, "Mars"));
    qvwin::PumpMessages();
    ASSERT_EQ(Text(panel, 512), "Mars");
    // A new direction typed (its longitude and latitude): sent, and Mars no longer named
    // as the centre.
    SetText(panel, 521, "12");
    SetText(panel, 527, "30");
    Commit(panel, 527);
    ASSERT_EQ(sky->Sent(154).size(), 1u);
    qvwin::PumpMessages();
    EXPECT_EQ(Text(panel, 512), "");
    EXPECT_EQ(panel->Centre().number, -1);
    // Picking Mars again from the engine's report names it again.
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 4, "Mars"));
    qvwin::PumpMessages();
    EXPECT_EQ(Text(panel, 512), "Mars");
    // A direction the engine reports (the view following time) leaves the centre object.
    SphViewCoor reported;
    reported.lon = 1.0;
    reported.lat = 0.2;
    Report(CmdDisp::CmdSetViewDirection, reported);
    qvwin::PumpMessages();
    EXPECT_EQ(Text(panel, 512), "Mars");
}

}  // namespace
