// The tab control: pages from layout files, tab rectangles (plain, fixed height, a lone
// tab), selection and its notice, disabled and past-the-end tabs, removing tabs, pages
// made by a creator, the Reader calls reaching the pages, and the tabs as painted.
#include <cstring>

#include "LayoutBytes.h"
#include "TabControl.h"
#include "ToolkitTest.h"
#include "win/placement.h"

using namespace toolkit_test;

namespace {

// A page that records the Reader calls it gets.
class PageRecorder : public CWnd, public Reanimation::Reader {
public:
    // The page starts hidden, as it lacks WS_VISIBLE. Its user data holds the pointer to the
    // Reader base, cast explicitly because with two base classes that part need not share the
    // CWnd's address.
    explicit PageRecorder(CWnd* parent, const char* caption = "Recorder") {
        CreateEx(0, nullptr, caption, WS_CHILD, 0, 0, 100, 60, parent->GetSafeHwnd(), reinterpret_cast<HMENU>(77));
        ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    }
    void OnCommandData(const char* prefix, FilterStateSource*) override {
        // A null prefix is written out as "null", since a std::string cannot be built from a null
        // pointer.
        calls.push_back(std::string("OnCommandData ") + (prefix == nullptr ? "null" : prefix));
    }
    void PropagateContext(long value) override { calls.push_back("PropagateContext " + std::to_string(value)); }
    void AttachDispatcher(CmdDisp::CmdDispatcher* d, long context) override {
        // The base call comes first so the page still takes the dispatcher and context like any
        // other Reader; recording is only added on top.
        Reader::AttachDispatcher(d, context);
        calls.push_back("AttachDispatcher " + std::to_string(context));
    }
    std::vector<std::string> calls;
};

// A page creator in the form AddPage and TabControlItem take. It ignores the four numbers, and its
// caption "Made" lets a test see whether AddPage's own caption replaces it.
CWnd* MakeRecorder(QVGUI::TabControl* tab, long, long, long, long) { return new PageRecorder(tab, "Made"); }
int g_released = 0;
// A release function in place of plain deletion. It is a bare function pointer without state, so
// the count sits in a global that the test resets first.
void CountRelease(CWnd* page) {
    ++g_released;
    delete page;
}

// Loads a panel whose control 601 is the tab control under test. The panel owns that control and
// tab is only borrowed; a page taken out with RemovePage, however, belongs to the test, which must
// delete it.
class TabControlTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = std::make_unique<RecordingPanel>(host, "media:layouts:tabs.ldf");
        ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
        tab = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(601));
        ASSERT_NE(tab, nullptr);
        // Paints at once, so the tests can read TabRects() without first computing the rectangles
        // themselves.
        tab->UpdateWindow();
    }
    // The width of caption in the measuring font (the tab font made bold).
    int CaptionWidth(const char* caption) {
        // Measures independently of the control, so the expected widths are not taken from the
        // code under test. The old font is selected back before bold is destroyed, because a GDI
        // font must not be deleted while a device context uses it.
        CClientDC dc(tab);
        CFont* old = dc.SelectObject(tab->GetTabFont());
        LOGFONT lf{};
        tab->GetTabFont()->GetLogFont(&lf);
        lf.lfWeight = 700;
        CFont bold;
        bold.CreateFontIndirect(&lf);
        dc.SelectObject(&bold);
        const int cx = dc.GetTextExtent(caption, static_cast<int>(std::strlen(caption))).cx;
        dc.SelectObject(old);
        return cx;
    }
    // There is no range check; i must be below the number of rectangles.
    CRect Tab(int i) { return CRect(tab->TabRects()[static_cast<std::size_t>(i)]); }
    std::unique_ptr<RecordingPanel> panel;
    QVGUI::TabControl* tab = nullptr;
};

TEST_F(TabControlTest, PagesFromLayoutFilesAndTheirRectangles) {
    ASSERT_EQ(tab->ItemCount(), 2) << "the name that does not resolve and the unregistered code add no tab";
    EXPECT_EQ(tab->m_extraNumber, 7);
    EXPECT_STREQ(tab->GetRuntimeClass()->m_lpszClassName, "TabControl");
    CWnd* stars = tab->FindPageById(611);
    CWnd* planets = tab->FindPageById(621);
    ASSERT_TRUE(stars && planets);
    EXPECT_EQ(tab->FindPageById(999), nullptr);
    EXPECT_EQ(stars->GetParent(), tab);
    EXPECT_EQ(tab->GetCurrentPage(), stars);
    EXPECT_TRUE(stars->IsWindowVisible());
    EXPECT_FALSE(planets->IsWindowVisible());

    // With captions 40 and 50 wide, the first tab runs from 0 to 53 and the second from 54 to 53 +
    // 50 + 13 = 116. The one column between them is where the first tab's right edge is drawn.
    const int starsCx = CaptionWidth("Stars"), planetsCx = CaptionWidth("Planets");
    EXPECT_EQ(Tab(0).left, 0);
    EXPECT_EQ(Tab(0).top, 0);
    EXPECT_EQ(Tab(0).right, starsCx + 13);
    EXPECT_EQ(Tab(1).left, Tab(0).right + 1);
    EXPECT_EQ(Tab(1).right, Tab(0).right + planetsCx + 13);
    EXPECT_EQ(Tab(1).bottom, Tab(0).bottom);
    const int tabHeight = Tab(0).Height();
    EXPECT_GT(tabHeight, 8);
    CRect page;
    stars->GetWindowRect(&page);
    // GetWindowRect gives screen coordinates, while the tab rectangles are in the control's client
    // area.
    tab->ScreenToClient(&page);
    CRect client;
    tab->GetClientRect(&client);
    EXPECT_EQ(page, CRect(2, tabHeight + 2, client.Width() - 2, tabHeight + 2 + 120)) << "under the tabs, own height";

    // Every tab 18 high with style 64.
    tab->m_tabStyle |= QVGUI::TabControl::kFixedHeight;
    CClientDC dc(tab);
    // The style was changed directly in the field, so the rectangles have to be computed again by
    // hand. The same holds after RemovePage below.
    tab->ComputeTabRects(&dc);
    EXPECT_EQ(Tab(0).bottom, 18);
    EXPECT_EQ(Tab(1).bottom, 18);

    // A lone tab is cx + 25 wide.
    tab->RemovePage(1);
    tab->ComputeTabRects(&dc);
    ASSERT_EQ(tab->TabRects().size(), 1u);
    EXPECT_EQ(Tab(0).Width(), starsCx + 25);
    // RemovePage dropped the tab but left the page alive, so nobody else would delete it.
    delete planets;
}

TEST_F(TabControlTest, LongPageListIsCutAndFitHeightFollowsThePage) {
    LayoutBytes bytes;
    // The page list is 300 characters long and is cut to 255; what remains names no page, so the
    // control is created with no tabs.
    bytes.Record({"tabc", "0", "640", "0", "0", "200", "100", "", "1", "1", "0", std::string(300, 'q')});
    std::FILE* s = bytes.Open();
    std::unique_ptr<CWnd> made(QVGUI::BasePanel::CreateControlFromStream(s, panel.get()));
    std::fclose(s);
    auto* cut = dynamic_cast<QVGUI::TabControl*>(made.get());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut->m_pageFiles), std::string(255, 'q'));
    EXPECT_EQ(cut->ItemCount(), 0);

    // Style 16: the control takes the current page's height under its tabs, and stays
    // where it is in its parent.
    QVGUI::TabControl fit;
    ASSERT_TRUE(fit.CreateControl(panel.get(), 30, 40, 230, 400, "", QVGUI::TabControl::kFitHeight, WS_CHILD | WS_VISIBLE,
                                  0, 1));
    auto* page = new PageRecorder(host, "Fit");
    // The page's height of 77 is what the control must adopt, in place of the 360 it was created
    // with.
    page->MoveWindow(0, 0, 100, 77);
    fit.AddPage(page, "", 0, 0, 0, 0, nullptr, 0, nullptr);
    // The new height is taken up during painting, so a paint is forced before measuring.
    fit.Invalidate();
    fit.UpdateWindow();
    CRect r;
    fit.GetWindowRect(&r);
    panel->ScreenToClient(&r);
    const int tabHeight = CRect(fit.TabRects()[0]).Height();
    // The page begins 2 pixels under the tabs and 3 more remain below it, which makes the 5. With
    // tabs 20 high the bottom would be 40 + 77 + 20 + 5 = 142; left, top and width stay as
    // created.
    EXPECT_EQ(r, CRect(30, 40, 230, 40 + 77 + tabHeight + 5));
}

// A floating control with style 16 (the navigation pad) that its page makes grow past the
// bottom of the work area moves up to keep its bottom there; one taller than the work area
// keeps its caption on it.
TEST_F(TabControlTest, AFloatingFittedControlKeepsItsBottomOnTheWorkArea) {
    const RECT work = qvwin::WorkArea();
    QVGUI::TabControl pad;
    const int top = static_cast<int>(work.bottom) - 150;
    ASSERT_TRUE(pad.CreateControl(nullptr, 300, top, 500, top + 40, "Pad", QVGUI::TabControl::kFitHeight,
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_TOOLWINDOW, 1));
    auto* page = new PageRecorder(host, "Page");
    page->MoveWindow(0, 0, 100, 60);
    pad.AddPage(page, "", 0, 0, 0, 0, nullptr, 0, nullptr);
    // Gives the page a new height, forces the paint that refits the control, and returns the
    // control's resulting screen rectangle. Calls build on each other, as the control stays where
    // the last one left it.
    auto fitTo = [&](int pageHeight) {
        CRect p;
        page->GetWindowRect(&p);
        page->MoveWindow(0, 0, p.Width(), pageHeight);
        pad.Invalidate();
        pad.UpdateWindow();
        CRect r;
        pad.GetWindowRect(&r);
        return r;
    };
    struct Case {
        int pageHeight;
        bool movesUp;
    } cases[] = {{60, false}, {400, true}, {200, false}};
    const int workHeight = static_cast<int>(work.bottom - work.top);
    for (const Case& c : cases) {
        const CRect before = [&] { CRect w; pad.GetWindowRect(&w); return w; }();
        const CRect r = fitTo(c.pageHeight);
        EXPECT_EQ(r.Height(), pad.FittedHeight(c.pageHeight)) << c.pageHeight;
        EXPECT_LE(r.bottom, work.bottom) << c.pageHeight;
        EXPECT_EQ(r.left, 300) << c.pageHeight;
        if (c.movesUp)
            EXPECT_EQ(r.bottom, work.bottom) << c.pageHeight;
        else
            EXPECT_EQ(r.top, before.top) << c.pageHeight << ": a shrinking or fitting control stays";
    }
    const CRect huge = fitTo(workHeight + 100);
    // When both edges cannot fit, the top wins: the control starts at the top of the work area and
    // runs off the bottom.
    EXPECT_EQ(huge.top, work.top);
    EXPECT_EQ(huge.Height(), pad.FittedHeight(workHeight + 100));
    pad.DestroyWindow();
}

TEST_F(TabControlTest, SelectionNoticesAndDisabledTabs) {
    CWnd* stars = tab->FindPageById(611);
    CWnd* planets = tab->FindPageById(621);
    EXPECT_FALSE(tab->Select(2)) << "past the end";
    EXPECT_FALSE(tab->Select(-1));
    EXPECT_EQ(tab->CurrentItem(), 0);
    // Select changes only which tab is current. Showing the new page and hiding the old is left to
    // ShowCurrentPage, called below.
    EXPECT_TRUE(tab->Select(1));
    EXPECT_EQ(tab->GetCurrentPage(), planets);
    EXPECT_TRUE(panel->commands.empty()) << "Select tells nobody";
    tab->ShowCurrentPage();
    EXPECT_TRUE(planets->IsWindowVisible());
    EXPECT_FALSE(stars->IsWindowVisible());

    ASSERT_TRUE(tab->EnableItem(stars, false));
    EXPECT_FALSE(tab->IsItemEnabled(0));
    // An index past the end counts as not enabled, so callers need no range check of their own.
    EXPECT_FALSE(tab->IsItemEnabled(5));
    EXPECT_FALSE(tab->EnableItem(panel.get(), false)) << "no tab has that page";
    EXPECT_FALSE(tab->SelectAndNotify(0)) << "a disabled tab";
    EXPECT_TRUE(panel->commands.empty());
    ASSERT_TRUE(tab->EnableItem(stars, true));
    ASSERT_TRUE(tab->SelectAndNotify(0));
    EXPECT_EQ(panel->commands, std::vector<int>{601}) << "the owner hears the control id";

    // A click on the disabled second tab keeps the selection and still notifies.
    tab->EnableItem(planets, false);
    const CRect second = Tab(1);
    // Unlike SelectAndNotify on a disabled tab, which returns false and stays silent, a click does
    // send the notice. The count of 2 is the earlier SelectAndNotify(0) plus this click.
    tab->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    EXPECT_EQ(tab->CurrentItem(), 0);
    EXPECT_EQ(panel->commands.size(), 2u);
    tab->EnableItem(planets, true);
    tab->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    EXPECT_EQ(tab->CurrentItem(), 1);
    EXPECT_TRUE(planets->IsWindowVisible());
    EXPECT_FALSE(stars->IsWindowVisible());
}

// The page window of each notice, as the owner receives it.
class PageNotices : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;
    // The notice carries the page's window handle in lParam. The base class still gets the
    // message, so commands fills up as well.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        pages.push_back(reinterpret_cast<HWND>(lParam));
        return RecordingPanel::OnCommand(wParam, lParam);
    }
    std::vector<HWND> pages;
};

TEST_F(TabControlTest, TheNoticeCarriesThePageAndPagesCommandsArePostedUp) {
    PageNotices owner(host, "media:layouts:colours.ldf");
    // Declared after owner and so destroyed before it, the child ahead of its parent.
    QVGUI::TabControl made;
    ASSERT_TRUE(made.CreateControl(&owner, 0, 0, 200, 150, "", 0, WS_CHILD | WS_VISIBLE, 0, 1));
    // With no page given, AddPage calls the creator and then puts its own caption on the result:
    // "Made here" replaces "Made". With neither page nor creator it returns null and adds no tab.
    CWnd* page = made.AddPage(nullptr, "Made here", 0, 0, 0, 0, &MakeRecorder, 5, &CountRelease);
    ASSERT_NE(page, nullptr);
    CString caption;
    page->GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Made here");
    EXPECT_EQ(made.AddPage(nullptr, "", 0, 0, 0, 0, nullptr, 0, nullptr), nullptr) << "no page, no tab";
    EXPECT_EQ(made.ItemCount(), 1);
    ASSERT_TRUE(made.SelectAndNotify(0));
    ASSERT_EQ(owner.pages.size(), 1u);
    EXPECT_EQ(owner.pages[0], page->GetSafeHwnd());

    // A page's command goes to the control's parent, posted unchanged.
    made.SendMessage(WM_COMMAND, MAKEWPARAM(42, 3), 99);
    // Still only the notice from SelectAndNotify: the forwarded command was posted, not sent, and
    // waits in the queue until the pump. It then arrives as 3 * 65536 + 42 = 196650.
    EXPECT_EQ(owner.commands.size(), 1u);
    qvwin::PumpMessages();
    EXPECT_EQ(owner.commands.back(), static_cast<int>(MAKEWPARAM(42, 3)));
}

TEST_F(TabControlTest, RemovingTheCurrentLastTabAndReleasingPages) {
    CWnd* planets = tab->FindPageById(621);
    ASSERT_TRUE(tab->Select(1));
    // Index 1 no longer exists after this, so the control has to move the selection to a tab that
    // does.
    tab->RemovePage(1);
    EXPECT_EQ(tab->CurrentItem(), 0) << "the current last tab removed: tab 0 current";
    EXPECT_EQ(tab->ItemCount(), 1);
    EXPECT_TRUE(::IsWindow(planets->GetSafeHwnd())) << "the page window is left alone";
    tab->RemovePage(3);  // outside: nothing
    tab->RemovePage(-1);
    EXPECT_EQ(tab->ItemCount(), 1);
    delete planets;

    g_released = 0;
    {
        // The inner block ends the control's life before the count is checked; its destructor lets
        // go of all three pages. Two have CountRelease and are counted, the third has no release
        // function and is deleted directly, hence 2.
        QVGUI::TabControl own;
        ASSERT_TRUE(own.CreateControl(host, 0, 0, 100, 100, "", 0, WS_CHILD, 0, 0));
        own.AddPage(nullptr, "", 0, 0, 0, 0, &MakeRecorder, 0, &CountRelease);
        QVGUI::TabControlItem item(nullptr, &MakeRecorder, &CountRelease, 9);
        EXPECT_NE(own.InsertPage(item, 0, 0, 0, 0), nullptr);
        own.AddPage(new PageRecorder(host), "", 0, 0, 0, 0, nullptr, 0, nullptr);  // deleted by DeletePage
        EXPECT_EQ(own.ItemCount(), 3);
    }
    EXPECT_EQ(g_released, 2) << "each page let go through its release function";
}

TEST_F(TabControlTest, ReaderCallsReachEveryPage) {
    auto* recorder = new PageRecorder(host);
    tab->AddPage(recorder, "", 0, 0, 0, 0, nullptr, 0, nullptr);
    // The prefix does not travel on: pages receive null whatever the control was given, while the
    // context numbers 12 and 3 pass through unchanged.
    tab->OnCommandData("Filters", nullptr);
    tab->PropagateContext(12);
    tab->AttachDispatcher(nullptr, 3);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnCommandData null", "PropagateContext 12", "AttachDispatcher 3"}));
    // A page loaded from a layout file is reached too, not just the recorder added by hand.
    EXPECT_EQ(dynamic_cast<Reanimation::Reader*>(tab->FindPageById(611))->m_context, 3);
}

TEST_F(TabControlTest, TheCurrentTabStandsHigherAndDisabledCaptionsAreGrey) {
    tab->EnableItem(tab->FindPageById(621), false);
    tab->Invalidate();
    tab->UpdateWindow();
    ASSERT_TRUE(qvwin::SaveWindowPng(panel->GetSafeHwnd(), QUORVANE_TEST_BINARY_DIR "/tabs.png"));
    const HWND h = tab->GetSafeHwnd();
    const CRect a = Tab(0), b = Tab(1);
    EXPECT_EQ(qvwin::WindowPixel(h, a.left + 10, a.top), RGB(255, 255, 255)) << "current tab: top line at t";
    EXPECT_EQ(qvwin::WindowPixel(h, b.left + 10, b.top + 2), RGB(255, 255, 255)) << "other tab: top line at t + 2";
    EXPECT_NE(qvwin::WindowPixel(h, b.left + 10, b.top), RGB(255, 255, 255));
    // The right coordinate lies just outside the tab's rectangle, and this is the column where its
    // edge is drawn.
    EXPECT_EQ(qvwin::WindowPixel(h, b.right, b.top + 10), RGB(0, 0, 0)) << "black right edge";
    // The caption of the disabled tab is grey (and not dark), the current one's dark.
    auto near = [](COLORREF p, COLORREF c, int tol) {
        return std::abs(GetRValue(p) - GetRValue(c)) <= tol && std::abs(GetGValue(p) - GetGValue(c)) <= tol &&
               std::abs(GetBValue(p) - GetBValue(c)) <= tol;
    };
    int grey = 0, dark = 0, darkInGrey = 0;
    // The margins keep the border lines out of the counts; the black right edge could otherwise
    // pass for dark text and spoil the check that the disabled caption has none.
    for (int y = b.top + 4; y < b.bottom; ++y)
        for (int x = b.left + 4; x < b.right - 3; ++x) {
            grey += near(qvwin::WindowPixel(h, x, y), ::GetSysColor(COLOR_GRAYTEXT), 24);
            darkInGrey += near(qvwin::WindowPixel(h, x, y), ::GetSysColor(COLOR_BTNTEXT), 60);
        }
    for (int y = a.top + 2; y < a.bottom; ++y)
        for (int x = a.left + 4; x < a.right - 3; ++x)
            dark += near(qvwin::WindowPixel(h, x, y), ::GetSysColor(COLOR_BTNTEXT), 60);
    EXPECT_EQ(darkInGrey, 0);
    EXPECT_GT(grey, 5);
    EXPECT_GT(dark, 5);
}

}  // namespace
