// The navigation pad: creation and the list of pads, hiding and showing pages (the pad
// hiding itself at zero size and coming back at its rectangle), closing, the owner's keys,
// selection and showing by owner, the ephemeris object of the pages, the caption, and
// dragging a tab out (to empty screen, onto a pad of the same owner, onto a pad of another
// owner, the only tab).
#include <cmath>
#include <cstring>

#include "PadTest.h"
#include "PanelStrings.h"
#include "orbitane.h"

using namespace pad_test;
using QVGUI::NavigPadWnd;

// Drives navigation pads as real windows on the headless display and checks what a user or owner
// window would see of them. The tests make pads with MakePad, fill them through AddPage, then call
// the pad, send it messages or inject mouse input, and read back tabs, hidden pages and
// rectangles. The Pads() list is shared by all tests of the process, so TearDown deletes the owner
// windows, which takes their pads along, and expects the list to be empty. Messages are pumped
// before checks that depend on queued work.
TEST_F(PadTest, CreationJoinsTheListWithItsCaptionIdAndStyles) {
    NavigPadWnd* pad = MakePad(owner, 700, 40);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(NavigPadWnd::Pads().size(), 1u);
    EXPECT_EQ(NavigPadWnd::Pads()[0], pad);
    EXPECT_STREQ(pad->GetRuntimeClass()->m_lpszClassName, "NavigPadWnd");
    EXPECT_EQ(pad->GetControlId(), 55);
    char caption[64] = {};
    pad->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, QVGUI::SharedText(1000));
    EXPECT_STRNE(caption, "");
    const LONG style = ::GetWindowLong(pad->GetSafeHwnd(), GWL_STYLE);
    EXPECT_TRUE((style & WS_POPUP) && (style & WS_CAPTION) && (style & WS_SYSMENU));
    EXPECT_TRUE(::GetWindowLong(pad->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(pad->GetOwnerWindow(), owner);
    // The values 1 and 2 are the ones MakePad hands to the pad.
    EXPECT_EQ(pad->GetOwnerValue1(), 1);
    EXPECT_EQ(pad->GetOwnerValue2(), 2);
    EXPECT_EQ(::GetWindow(pad->GetSafeHwnd(), GW_OWNER), owner->GetSafeHwnd());

    // Destroying the window removes the pad from the list (it deletes itself).
    pad->DestroyWindow();
    EXPECT_TRUE(NavigPadWnd::Pads().empty());
}

TEST_F(PadTest, HidingTheLastPageHidesThePadAndShowingItRestoresItsRectangle) {
    NavigPadWnd* pad = MakePad(owner, 700, 40);
    FlagPage* time = AddPage(pad, "Time", 3001);
    FlagPage* view = AddPage(pad, "View", 3003, 13, 9);
    pad->UpdateWindow();
    qvwin::PumpMessages();
    // Taken once the pad has been laid out for its pages, since both the remembered and the
    // restored rectangle are compared with it.
    const RECT before = WindowRect(pad);
    // MakePad asks for a height of 25 and the page alone is 80 high, so more than 80 proves that
    // the pad has grown.
    ASSERT_GT(before.bottom - before.top, 80) << "the pad fits its height to the page";

    // AttachPage with false hides a page and with true shows it again. It returns false when the
    // page is already in the state asked for, as the two refused calls below show.
    ASSERT_TRUE(pad->AttachPage(time, false));
    EXPECT_EQ(pad->ItemCount(), 1);
    EXPECT_TRUE(time->IsPageHidden());
    EXPECT_FALSE(time->IsWindowVisible());
    EXPECT_TRUE(pad->HoldsHiddenPage(time));
    EXPECT_EQ(NavigPadWnd::PadOf(time), pad) << "a hidden page still belongs to its pad";
    EXPECT_TRUE(pad->IsWindowVisible());
    EXPECT_FALSE(pad->AttachPage(time, false)) << "already hidden";
    EXPECT_FALSE(pad->AttachPage(view, true)) << "not hidden";

    // With time hidden already, this takes away the last tab, so the pad itself must go and
    // remember where it stood.
    ASSERT_TRUE(pad->AttachPage(view, false));
    EXPECT_EQ(pad->ItemCount(), 0);
    EXPECT_FALSE(pad->IsWindowVisible());
    const RECT hidden = WindowRect(pad);
    EXPECT_TRUE(::IsRectEmpty(&hidden)) << "hidden at zero size";
    EXPECT_TRUE(::EqualRect(&pad->GetRememberedRect(), &before));

    ASSERT_TRUE(pad->AttachPage(view, true));
    EXPECT_TRUE(pad->IsWindowVisible());
    EXPECT_FALSE(view->IsPageHidden());
    const RECT back = WindowRect(pad);
    EXPECT_TRUE(::EqualRect(&back, &before)) << back.left << "," << back.top << "," << back.right << "," << back.bottom << " vs " << before.left << "," << before.top << "," << before.right << "," << before.bottom;
    // The view page was added second but is the first to return, so it takes index 0.
    EXPECT_EQ(pad->FindTab(view), 0);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_FALSE(time->IsWindowVisible()) << "pages still hidden stay hidden";
    ASSERT_TRUE(pad->AttachPage(time, true));
    EXPECT_EQ(pad->FindTab(time), 1) << "a page shown again comes back as the last tab";
    EXPECT_TRUE(pad->HiddenPages().empty());
}

TEST_F(PadTest, ClosingHidesAllPagesUnlessThePadHoldsMoreThanTenTabs) {
    NavigPadWnd* pad = MakePad(owner, 700, 40);
    std::vector<FlagPage*> pages;
    // Eleven pages, one more than a pad may hold and still close.
    for (int i = 0; i < 11; ++i)
        pages.push_back(AddPage(pad, "Page", 3100 + i));
    // Both ways of closing are tried, the system menu command and the plain close message; neither
    // may hide a page.
    pad->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    pad->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(pad->ItemCount(), 11) << "a pad with 11 tabs does not close";

    // Hiding one page leaves ten tabs, the largest number that still closes.
    pad->AttachPage(pages[10], false);
    pad->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(pad->ItemCount(), 0);
    // The ten pages hidden by closing and the one hidden before it.
    EXPECT_EQ(pad->HiddenPages().size(), 11u);
    EXPECT_FALSE(pad->IsWindowVisible());
    ASSERT_EQ(NavigPadWnd::Pads().size(), 1u) << "the pad is kept with its hidden pages";
    for (FlagPage* p : pages)
        EXPECT_TRUE(p->IsPageHidden());
}

TEST_F(PadTest, KeysGoToTheOwnerAndPadsAreShownSelectedAndFoundByOwner) {
    // An owner that records the keys it receives, so the test can see what the pad passes on.
    struct KeyOwner : CWnd {
        std::vector<WPARAM> keys;
        void OnKeyDown(UINT ch, UINT, UINT) override { keys.push_back(ch); }
    };
    auto* keyOwner = new KeyOwner;
    keyOwner->CreateEx(0, nullptr, "Sky Window 2", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
    // Listed with the fixture's owners so that TearDown deletes it together with its pad.
    owners.push_back(keyOwner);
    NavigPadWnd* mine = MakePad(owner, 700, 40);
    NavigPadWnd* other = MakePad(keyOwner, 100, 40);
    FlagPage* time = AddPage(mine, "Time", 3001);
    FlagPage* loc = AddPage(mine, "Location", 3002, 11, 7);
    FlagPage* elsewhere = AddPage(other, "Time", 3001);

    // The key is sent to the pad, not to its owner; the pump lets a forwarded key arrive if it was
    // posted.
    other->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(keyOwner->keys, std::vector<WPARAM>{VK_LEFT});

    NavigPadWnd::SelectPage(owner, loc);
    EXPECT_EQ(mine->CurrentItem(), 1);
    EXPECT_TRUE(loc->IsWindowVisible());
    EXPECT_FALSE(time->IsWindowVisible());
    // The page sits on a pad of the other owner, so this call finds nothing to select.
    NavigPadWnd::SelectPage(keyOwner, loc);
    EXPECT_EQ(mine->CurrentItem(), 1) << "only the pads of that owner";

    NavigPadWnd::ShowAllOf(owner, false);
    EXPECT_FALSE(mine->IsWindowVisible());
    EXPECT_TRUE(other->IsWindowVisible());
    NavigPadWnd::ShowAllOf(owner, true);
    EXPECT_TRUE(mine->IsWindowVisible());

    EXPECT_EQ(NavigPadWnd::PadOf(elsewhere), other);
    EXPECT_EQ(NavigPadWnd::PadOf(nullptr), nullptr);
    // A local page whose parent is the owner window itself. It is destroyed at the end of the test
    // body, before TearDown deletes that parent.
    FlagPage loose(owner, "Loose", 1, 7, 4);
    EXPECT_EQ(NavigPadWnd::PadOf(&loose), nullptr) << "a page off a pad has no pad (and no ephemeris object)";
}

TEST_F(PadTest, ThePadsEphemerisObjectGivesPeriodsInDays) {
    NavigPadWnd* pad = MakePad(owner, 700, 40);
    FlagPage* page = AddPage(pad, "Time", 3001);
    // The object is reached through the page's pad, the way a page has to find it.
    COrbitane& orbitane = NavigPadWnd::PadOf(page)->GetOrbitane();
    const SSO_ID mars(Reanimation::FourCC("plnt"), 4);
    // Mars: sidereal period 686.98 days, rotation 1.026 days.
    EXPECT_NEAR(orbitane.GetOrbitalPeriod(mars), 686.98, 0.5);
    // Only the length of the rotation is compared, so its sign does not matter.
    EXPECT_NEAR(std::fabs(orbitane.GetPeriodRotation(mars)), 1.026, 0.001);
}

TEST_F(PadTest, TheCaptionIsAGradientOfTheActiveCaptionColours) {
    NavigPadWnd* pad = MakePad(owner, 300, 300);
    AddPage(pad, "Time", 3001);
    // A region value of 1 asks for the whole frame to be painted, caption included.
    pad->SendMessage(WM_NCPAINT, 1, 0);
    qvwin::PumpMessages();
    const std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/navigation_pad.png";
    ASSERT_TRUE(qvwin::SaveWindowPng(pad->GetSafeHwnd(), path));
    // The caption's left end in the caption colour, its right sixth in the gradient colour.
    const qvwin::FrameLayout layout = qvwin::GetFrameLayout(pad->GetSafeHwnd());
    ASSERT_FALSE(::IsRectEmpty(&layout.caption));
    // A window DC has its origin at the corner of the whole window, so caption pixels can be read;
    // a client DC would leave them out.
    HDC dc = ::GetWindowDC(pad->GetSafeHwnd());
    const int y = (layout.caption.top + layout.caption.bottom) / 2;
    const COLORREF left = ::GetPixel(dc, layout.caption.left + 1, layout.caption.top + 1);
    // Three pixels left of the close box, so the sample is caption background and not part of the
    // box.
    const COLORREF right = ::GetPixel(dc, layout.closeBox.left - 3, y);
    ::ReleaseDC(pad->GetSafeHwnd(), dc);
    ASSERT_TRUE(pad->HasGradientCaption());
    EXPECT_EQ(left, ::GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(right, ::GetSysColor(COLOR_GRADIENTACTIVECAPTION));
}

// ---- dragging a tab out

TEST_F(PadTest, DraggingOneOfTwoTabsToEmptyScreenMakesASecondPadAtTheDropPoint) {
    NavigPadWnd* pad = MakePad(owner, 700, 40);
    AddPage(pad, "Time", 3001);
    FlagPage* loc = AddPage(pad, "Location", 3002, 11, 7);
    // Measured before the drag, because the grab offset and the expected size come from the pad as
    // it was when pressed.
    const RECT before = WindowRect(pad);
    const POINT from = TabCentre(pad, 1);
    const POINT to{300, 400};
    Drag(from, to);

    ASSERT_EQ(NavigPadWnd::Pads().size(), 2u);
    NavigPadWnd* made = NavigPadWnd::Pads()[1];
    EXPECT_EQ(NavigPadWnd::PadOf(loc), made);
    EXPECT_EQ(loc->GetParent(), made);
    EXPECT_EQ(pad->ItemCount(), 1);
    EXPECT_EQ(made->GetOwnerWindow(), owner);
    EXPECT_EQ(made->GetOwnerValue1(), 1);
    EXPECT_TRUE(made->IsWindowVisible());
    const RECT r = WindowRect(made);
    // Placed by the grab offset: the pointer holds the same place on the new pad.
    EXPECT_EQ(r.left, to.x - (from.x - before.left));
    // If the tab is pressed 10 pixels below the pad's top, the new pad's top lands at 400 - 10 =
    // 390.
    EXPECT_EQ(r.top, to.y - (from.y - before.top));
    EXPECT_EQ(r.right - r.left, before.right - before.left);
    EXPECT_EQ(pad->CurrentItem(), 0);
    // The drag must leave nothing behind: the outline is off the screen and the mouse capture is
    // released.
    EXPECT_FALSE(pad->DragOutline().IsShown());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(PadTest, DraggingTheOnlyTabMovesThePad) {
    NavigPadWnd* pad = MakePad(owner, 700, 40);
    AddPage(pad, "Time", 3001);
    const RECT before = WindowRect(pad);
    const POINT from = TabCentre(pad, 0);
    Drag(from, POINT{200, 500});
    // A pad with a single tab is moved as a whole, so no second pad appears.
    ASSERT_EQ(NavigPadWnd::Pads().size(), 1u);
    const RECT after = WindowRect(pad);
    EXPECT_EQ(after.left, 200 - (from.x - before.left));
    EXPECT_EQ(after.top, 500 - (from.y - before.top));
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(pad->ItemCount(), 1);
}

TEST_F(PadTest, DroppingOnAPadOfTheSameOwnerMovesThePageAndAnEmptiedPadGoes) {
    NavigPadWnd* first = MakePad(owner, 700, 40);
    NavigPadWnd* second = MakePad(owner, 100, 300);
    FlagPage* time = AddPage(first, "Time", 3001);
    FlagPage* view = AddPage(second, "View", 3003, 13, 9);
    second->UpdateWindow();
    const RECT target = WindowRect(second);
    // The drop point is the middle of the whole target window, so the page does not have to land
    // on the tab strip.
    Drag(TabCentre(first, 0), POINT{(target.left + target.right) / 2, (target.top + target.bottom) / 2});
    EXPECT_EQ(NavigPadWnd::PadOf(time), second);
    EXPECT_EQ(second->ItemCount(), 2);
    // The dropped page joins behind the tabs already there.
    EXPECT_EQ(second->FindTab(time), 1);
    EXPECT_EQ(second->FindTab(view), 0);
    EXPECT_FALSE(second->TargetFrame().IsShown());
    // The emptied pad (no hidden page) is destroyed once the button-up is over.
    qvwin::PumpMessages();
    ASSERT_EQ(NavigPadWnd::Pads().size(), 1u);
    EXPECT_EQ(NavigPadWnd::Pads()[0], second);
}

TEST_F(PadTest, AnEmptiedPadWithHiddenPagesHidesAtZeroSizeInstead) {
    NavigPadWnd* first = MakePad(owner, 700, 40);
    NavigPadWnd* second = MakePad(owner, 100, 300);
    FlagPage* time = AddPage(first, "Time", 3001);
    FlagPage* loc = AddPage(first, "Location", 3002, 11, 7);
    AddPage(second, "View", 3003, 13, 9);
    // The first pad now has one tab and one hidden page, so dragging the tab away leaves it
    // without tabs but not without pages.
    first->AttachPage(loc, false);
    // Taken after the hiding and before the drag, as this is the rectangle the pad must remember
    // when it vanishes.
    const RECT before = WindowRect(first);
    const RECT target = WindowRect(second);
    Drag(TabCentre(first, 0), POINT{(target.left + target.right) / 2, (target.top + target.bottom) / 2});
    qvwin::PumpMessages();
    EXPECT_EQ(NavigPadWnd::PadOf(time), second);
    // Checked after the pump, when an emptied pad without hidden pages would be gone.
    ASSERT_EQ(NavigPadWnd::Pads().size(), 2u);
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_TRUE(::EqualRect(&first->GetRememberedRect(), &before));
    // The hidden page can still be shown, and it brings its pad back.
    first->AttachPage(loc, true);
    EXPECT_TRUE(first->IsWindowVisible());
}

TEST_F(PadTest, DroppingOnAPadOfAnotherOwnerCountsAsEmptyScreen) {
    CWnd* otherOwner = MakeOwner("Sky Window 2");
    NavigPadWnd* first = MakePad(owner, 700, 40);
    NavigPadWnd* foreign = MakePad(otherOwner, 100, 300);
    AddPage(first, "Time", 3001);
    FlagPage* loc = AddPage(first, "Location", 3002, 11, 7);
    AddPage(foreign, "View", 3003, 13, 9);
    const RECT target = WindowRect(foreign);
    // The second sky window came up last with its pad and covers the first pad: the user
    // brings the first sky window (and so its pads) back up before the drag.
    ::BringWindowToTop(owner->GetSafeHwnd());
    Drag(TabCentre(first, 1), POINT{(target.left + target.right) / 2, (target.top + target.bottom) / 2});
    // The first pad, the foreign one and a new one made for the dropped page.
    ASSERT_EQ(NavigPadWnd::Pads().size(), 3u);
    EXPECT_EQ(foreign->ItemCount(), 1);
    NavigPadWnd* made = NavigPadWnd::PadOf(loc);
    EXPECT_NE(made, first);
    EXPECT_NE(made, foreign);
    // The new pad belongs to the owner of the pad the tab came from, not to that of the window
    // under the drop point.
    EXPECT_EQ(made->GetOwnerWindow(), owner);
}

TEST_F(PadTest, APressOnATabWithoutMovingSelectsIt) {
    NavigPadWnd* pad = MakePad(owner, 700, 40);
    AddPage(pad, "Time", 3001);
    FlagPage* loc = AddPage(pad, "Location", 3002, 11, 7);
    const POINT p = TabCentre(pad, 1);
    // Press and release fall on the same point, so this counts as a click and not as a drag.
    qvwin::InjectClick(p.x, p.y);
    qvwin::PumpMessages();
    EXPECT_EQ(pad->CurrentItem(), 1);
    // Both tabs are still on the pad, so nothing was torn off.
    EXPECT_EQ(pad->ItemCount(), 2);
    EXPECT_TRUE(loc->IsWindowVisible());
}
