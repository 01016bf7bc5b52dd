// Folders of a panel: closing and opening move the controls below (also one framed in a
// 3-D frame), the enclosing folders and the panel, and restore every rectangle exactly;
// the guards of closed and hidden folders; the header height from the font; the icon cell
// and the etched lines as painted.
#include "MFolder.h"
#include "TestPictures.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// The layout nests folder 403 in folder 401, with folder 408 further down. The tests check
// positions against the numbers in that layout, so a change to it has to be carried into the
// figures here.
class MFolderTest : public ToolkitTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use the three folder
    // pointers without checking them.
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = std::make_unique<RecordingPanel>(host, "media:layouts:mfolders.ldf");
        ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
        panel->ParentControlsToFrames();
        outer = Folder(401);
        inner = Folder(403);
        last = Folder(408);
        ASSERT_TRUE(outer && inner && last);
        MakeIconStrip(icons);
        // The three folders share one icon strip, handed over by its address.
        for (auto* f : {outer, inner, last})
            f->SetAuxValue(&icons);
    }
    // Gives null when the id is missing or names a control that is not a folder.
    QVGUI::MFolder* Folder(long id) { return dynamic_cast<QVGUI::MFolder*>(panel->FindControl(id)); }
    // Every control's window rectangle on the screen, and the panel's.
    std::vector<CRect> Rects() {
        // The rectangles follow the panel's control order, with the panel last, so two results are
        // equal only if order and places both agree.
        std::vector<CRect> out;
        for (CWnd* c : panel->GetControls()) {
            CRect r;
            c->GetWindowRect(&r);
            out.push_back(r);
        }
        CRect p;
        panel->GetWindowRect(&p);
        out.push_back(p);
        return out;
    }
    static CRect ScreenRect(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    }
    std::unique_ptr<RecordingPanel> panel;
    QVGUI::MFolder *outer = nullptr, *inner = nullptr, *last = nullptr;
    CBitmap icons;
};

TEST_F(MFolderTest, LinksAndHeaderHeights) {
    // A nested control is listed at each level: 404 is inside both 401 and 403.
    EXPECT_EQ(outer->GetInsideIds(), (std::vector<long>{402, 403, 404}));
    EXPECT_EQ(inner->GetInsideIds(), (std::vector<long>{404}));
    EXPECT_EQ(inner->GetEnclosingFolders(), std::vector<QVGUI::MFolder*>{outer});
    // Both the frame 405 and the label 406 within it are listed, which matters when they are
    // moved.
    EXPECT_EQ(outer->GetBelowIds(), (std::vector<long>{405, 406, 407, 408}));
    EXPECT_EQ(outer->GetBelowControls().size(), 4u);
    EXPECT_EQ(outer->GetHeaderHeight(), 18) << "twice the 9-pixel panel font 0";
    EXPECT_EQ(last->GetHeaderHeight(), 16) << "no font: 16";
    EXPECT_EQ(outer->GetFullHeight(), 150);
    EXPECT_EQ(panel->FindControl(406)->GetParent(), panel->FindControl(405)) << "the label sits in its frame";
}

TEST_F(MFolderTest, CloseThenOpenRestoresEverythingExactly) {
    const std::vector<CRect> before = Rects();
    const CRect framed = ScreenRect(panel->FindControl(406));
    const CRect frame = ScreenRect(panel->FindControl(405));

    ASSERT_TRUE(inner->Close());
    EXPECT_EQ(inner->IsClosed(), 1);
    // The inner folder goes from its full height of 80 to its header of 18, so d is 62. That
    // leaves 88 for the outer folder and 268 for the panel.
    const long d = 80 - 18;
    EXPECT_EQ(ScreenRect(inner).Height(), 18);
    EXPECT_FALSE(panel->FindControl(404)->IsWindowVisible()) << "the inner label is folded away";
    EXPECT_TRUE(panel->FindControl(402)->IsWindowVisible());
    EXPECT_EQ(ScreenRect(outer).Height(), 150 - d) << "the enclosing folder shrinks";
    // The full height shrinks as well, so the outer folder would reopen at 88 while the inner one
    // stays closed.
    EXPECT_EQ(outer->GetFullHeight(), 150 - d);
    EXPECT_EQ(panel->GetHeight(), 330 - d);
    EXPECT_EQ(ScreenRect(panel->FindControl(405)), CRect(frame.left, frame.top - d, frame.right, frame.bottom - d));
    CRect moved = ScreenRect(panel->FindControl(406));
    // The label is a child window of the frame and travels with it. Moving it once more for its
    // own entry in the list would put it 124 higher instead of 62.
    EXPECT_EQ(moved, CRect(framed.left, framed.top - d, framed.right, framed.bottom - d)) << "the framed label keeps its place in its frame";
    EXPECT_EQ(dynamic_cast<Reanimation::Reader*>(panel->FindControl(407))->GetTop(), 260 - d);

    ASSERT_TRUE(outer->Close());
    EXPECT_FALSE(panel->FindControl(402)->IsWindowVisible());
    EXPECT_FALSE(inner->IsWindowVisible());
    // The outer folder now folds from 88 to 18, so d2 is 70 and the panel ends at 198, the same as
    // 330 less the 132 of an outer folder closed from 150.
    const long d2 = (150 - d) - 18;
    EXPECT_EQ(panel->GetHeight(), 330 - d - d2);
    const std::vector<CRect> closedBoth = Rects();
    EXPECT_TRUE(inner->SetClosed(0)) << "opening inside a closed folder reports success...";
    EXPECT_EQ(inner->IsClosed(), 1) << "... and changes nothing";
    EXPECT_EQ(Rects(), closedBoth);

    // The outer folder has to open first, since the inner one ignores the request while it is
    // enclosed by a closed folder.
    ASSERT_TRUE(outer->SetClosed(0));
    EXPECT_TRUE(inner->IsWindowVisible());
    EXPECT_FALSE(panel->FindControl(404)->IsWindowVisible()) << "still held by the closed inner folder";
    ASSERT_TRUE(inner->SetClosed(0));
    EXPECT_TRUE(panel->FindControl(404)->IsWindowVisible());
    // Compared with the state before the first Close, so a rounding or an offset left by any of
    // the four moves would show.
    EXPECT_EQ(Rects(), before);
    EXPECT_EQ(panel->GetHeight(), 330);
    EXPECT_EQ(outer->GetFullHeight(), 150);
}

TEST_F(MFolderTest, HiddenFolderAndSameStateChangeNothing) {
    const std::vector<CRect> before = Rects();
    EXPECT_TRUE(outer->SetClosed(0)) << "already open";
    last->Hide();
    // The call reports success though the hidden folder stays open, so the return value does not
    // tell whether the state changed.
    EXPECT_TRUE(last->SetClosed(1));
    EXPECT_EQ(last->IsClosed(), 0);
    EXPECT_EQ(Rects(), before);
    EXPECT_EQ(panel->GetHeight(), 330);
}

TEST_F(MFolderTest, IconClicksToggleAndPaint) {
    const HWND h = outer->GetSafeHwnd();
    outer->Invalidate();
    // Paints at once; the pixels read next would otherwise be those of an earlier paint or none.
    outer->UpdateWindow();
    EXPECT_EQ(qvwin::WindowPixel(h, 4, 6), kOpenIcon) << "open-state icon cell";
    CRect client;
    outer->GetClientRect(&client);
    // The right edge is two columns wide, shadow and then white outermost. The line at the top is
    // built the same way, with shadow in row 5 and white in row 6.
    EXPECT_EQ(qvwin::WindowPixel(h, client.right - 1, 40), RGB(255, 255, 255)) << "white edge of the frame";
    EXPECT_EQ(qvwin::WindowPixel(h, client.right - 2, 40), ::GetSysColor(COLOR_BTNSHADOW)) << "its shadow";
    EXPECT_EQ(qvwin::WindowPixel(h, 0, 40), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(qvwin::WindowPixel(h, client.right - 10, 5), ::GetSysColor(COLOR_BTNSHADOW)) << "etched line";
    EXPECT_EQ(qvwin::WindowPixel(h, client.right - 10, 6), RGB(255, 255, 255));

    // A release outside the icon only repaints.
    outer->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, 5));
    EXPECT_EQ(outer->IsClosed(), 0);
    // The point is the one whose icon colour was read above, so the click surely lands in the icon
    // cell.
    outer->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 6));
    EXPECT_EQ(outer->IsClosed(), 1);
    // There is no Invalidate here, so the toggle itself has to have marked the window for
    // painting.
    outer->UpdateWindow();
    EXPECT_EQ(qvwin::WindowPixel(h, 4, 6), kClosedIcon) << "closed-state icon cell";
    ASSERT_TRUE(qvwin::SaveWindowPng(panel->GetSafeHwnd(), QUORVANE_TEST_BINARY_DIR "/folders_closed.png"));
    outer->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 6));
    EXPECT_EQ(outer->IsClosed(), 0);
    ASSERT_TRUE(qvwin::SaveWindowPng(panel->GetSafeHwnd(), QUORVANE_TEST_BINARY_DIR "/folders_open.png"));

    // Commands of controls inside the folder go to the owner panel.
    outer->SendMessage(WM_COMMAND, 402, 0);
    // The list holds 402 alone, so the icon clicks before it sent no command to the panel.
    EXPECT_EQ(panel->commands, std::vector<int>{402});
}

}  // namespace
