// The "Date and time" folder of the time panel closed while the panel changes the form of
// the date (and so which rows of the folder it shows), then opened again: it is as high
// as the folder of a panel that changed the form with the folder open, so no empty band
// is left under the time fields and nothing below it is moved twice.
#include "MFolder.h"
#include "TimeTest.h"
#include "CmdIds.h"

using namespace time_test;

namespace {

constexpr long kDateFolder = 603;

struct Extent {
    long folderHeight = 0;
    long folderFull = 0;
    long belowTop = 0;  // the next folder's top
    long panelHeight = 0;
};

Extent ExtentOf(QVGUI::TimePanel* panel) {
    auto* folder = dynamic_cast<QVGUI::MFolder*>(panel->FindControl(kDateFolder));
    auto* next = dynamic_cast<Reanimation::Reader*>(panel->FindControl(602));
    Extent e;
    if (folder == nullptr || next == nullptr)
        return e;
    CRect r;
    folder->GetWindowRect(&r);
    e.folderHeight = r.Height();
    e.folderFull = folder->GetFullHeight();
    e.belowTop = next->GetTop();
    e.panelHeight = panel->GetHeight();
    return e;
}

TEST_F(TimeTest, TheDateFolderClosedWhileTheFormChangesOpensWithoutABand) {
    struct Case {
        int from, to;  // the forms of the date before and while the folder is closed
        const char* file;
    } cases[] = {{1, 0, "date_folder_universal_to_local.png"},
                 {0, 2, "date_folder_local_to_julian.png"},
                 {2, 1, "date_folder_julian_to_universal.png"}};
    for (const Case& c : cases) {
        windows.clear();
        qvwin::PumpMessages();
        // The reference: the form changed with the folder open.
        QVGUI::TimePanel* reference = MakePanel(1);
        Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.25, c.from));
        Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.5, c.to));
        qvwin::PumpMessages();
        const Extent want = ExtentOf(reference);
        ASSERT_GT(want.folderHeight, 40) << c.file;

        QVGUI::TimePanel* panel = MakePanel(2);
        Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.25, c.from), 1);
        qvwin::PumpMessages();
        auto* folder = dynamic_cast<QVGUI::MFolder*>(panel->FindControl(kDateFolder));
        ASSERT_NE(folder, nullptr);
        ASSERT_TRUE(folder->SetClosed(1));
        const Extent closed = ExtentOf(panel);
        Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.5, c.to), 1);
        qvwin::PumpMessages();
        const Extent stillClosed = ExtentOf(panel);
        EXPECT_EQ(stillClosed.folderHeight, closed.folderHeight) << c.file << ": the closed folder keeps its header";
        EXPECT_EQ(stillClosed.belowTop, closed.belowTop) << c.file << ": what is below stays under the header";
        ASSERT_TRUE(folder->SetClosed(0));
        qvwin::PumpMessages();
        const Extent got = ExtentOf(panel);
        EXPECT_EQ(got.folderHeight, want.folderHeight) << c.file << ": the opened folder's height";
        EXPECT_EQ(got.folderFull, want.folderFull) << c.file;
        EXPECT_EQ(got.belowTop, want.belowTop) << c.file << ": the next folder";
        EXPECT_EQ(got.panelHeight, want.panelHeight) << c.file << ": the panel";

        QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(panel);
        ASSERT_NE(pad, nullptr);
        pad->UpdateWindow();
        qvwin::PumpMessages();
        EXPECT_TRUE(qvwin::SaveWindowPng(pad->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/" + c.file));
    }
}

}  // namespace
