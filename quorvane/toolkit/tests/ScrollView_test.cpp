// The scroll view over a content panel twice its size: bars only where the content is
// larger, line, page and thumb steps that stop at the ends and move the content's window,
// replacing the content, and the forwarding of commands and Reader calls.
#include "LayoutBytes.h"
#include "ScrollView.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// A control that records the Reader calls it gets ("trec").
class Recorder : public Frame {
public:
    // Follows the creator signature that the class table expects. The object is filled from the
    // record first, because its position and size are needed to create the window, and the user
    // data then holds the Reader pointer.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) {
        auto* r = new Recorder;
        QVGUI::BasePanel::TakeOrRead(*r, stream);
        r->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, static_cast<int>(r->m_left), static_cast<int>(r->m_top),
                    static_cast<int>(r->m_width), static_cast<int>(r->m_height), parent->GetSafeHwnd(), nullptr);
        ::SetWindowLongPtr(r->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(r)));
        return r;
    }
    // Returns false on purpose: the view's own HandleValue is expected to return true whatever the
    // content answers.
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher*, long windowId, long code) override {
        calls.push_back("HandleValue " + std::string(prefix) + " " + std::to_string(windowId) + " " + std::to_string(code));
        return false;
    }
    void OnCommandData(const char* prefix, FilterStateSource*) override { calls.push_back("OnCommandData " + std::string(prefix)); }
    void PropagateContext(long value) override { calls.push_back("PropagateContext " + std::to_string(value)); }
    // The base call comes first, so the recorder still takes on the dispatcher and context like an
    // ordinary Reader.
    void AttachDispatcher(CmdDisp::CmdDispatcher* d, long context) override {
        Reader::AttachDispatcher(d, context);
        calls.push_back("AttachDispatcher " + std::to_string(context));
    }
    std::vector<std::string> calls;
};

class ScrollViewTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Registered before the panel is built, because building it looks up the creator of each
        // control by class code.
        ClassCreatorTable::PushBack(Reanimation::FourCC("trec"), &Recorder::FromLayout);
        panel = std::make_unique<RecordingPanel>(host, "media:layouts:scrollview.ldf");
        ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
        view = dynamic_cast<QVGUI::ScrollView*>(panel->FindControl(301));
        exact = dynamic_cast<QVGUI::ScrollView*>(panel->FindControl(302));
        missing = dynamic_cast<QVGUI::ScrollView*>(panel->FindControl(303));
        // A wrong id or class makes the cast null. A fatal failure here keeps the test body from
        // running, so the tests use the three pointers without checking them.
        ASSERT_TRUE(view && exact && missing);
    }
    static DWORD Style(CWnd* w) { return static_cast<DWORD>(::GetWindowLongPtr(w->GetSafeHwnd(), GWL_STYLE)); }
    // The content's window position in the view's client area.
    static CPoint ContentAt(QVGUI::ScrollView* v) {
        CRect r;
        v->GetContent()->GetWindowRect(&r);
        // The window rectangle is in screen coordinates; in the view's client area it starts at
        // (0, 0) unscrolled and goes negative as the content moves up or left.
        v->ScreenToClient(&r);
        return r.TopLeft();
    }
    std::unique_ptr<RecordingPanel> panel;
    QVGUI::ScrollView *view = nullptr, *exact = nullptr, *missing = nullptr;
};

TEST_F(ScrollViewTest, BarsOnlyWhereTheContentIsLarger) {
    ASSERT_NE(view->GetContent(), nullptr);
    EXPECT_EQ(view->GetContent()->GetParent(), view);
    EXPECT_EQ(IdOf(view->GetContent()), 310);
    EXPECT_NE(Style(view) & WS_HSCROLL, 0u);
    EXPECT_NE(Style(view) & WS_VSCROLL, 0u);
    EXPECT_NE(Style(view) & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS), 0u);
    EXPECT_NE(::GetWindowLongPtr(view->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // Starting at -1 shows up a call that fills in nothing, as 0 is a valid answer for the low
    // end.
    int lo = -1, hi = -1;
    view->GetScrollRange(SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 150) << "content width - view width";
    view->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 100);
    ASSERT_NE(exact->GetContent(), nullptr);
    EXPECT_EQ(Style(exact) & (WS_HSCROLL | WS_VSCROLL), 0u) << "a content of the view's size gets no bar";
    EXPECT_EQ(missing->GetContent(), nullptr) << "a missing content file: no content";
    auto* unknown = dynamic_cast<QVGUI::ScrollView*>(panel->FindControl(304));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetContent(), nullptr) << "a content of an unregistered code: no content";
    EXPECT_EQ(Style(unknown) & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(Style(missing) & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_TRUE(missing->HandleValue("x", nullptr, 1, 0)) << "true without content, and no crash";
    missing->PropagateContext(3);
    // With no content there is nobody to pass the call to, so even a null prefix must do no harm.
    missing->OnCommandData(nullptr, nullptr);
}

TEST_F(ScrollViewTest, LongContentPathIsCut) {
    LayoutBytes bytes;
    // Fields 10 to 13 belong to the scroll view: the path is field 11 and the last two are the
    // page steps. The path is cut to 255 characters, yet the fields after it are still read, as
    // the page of 10 shows.
    bytes.Record({"sclv", "0", "305", "0", "0", "50", "50", "", "1", "1", "0", std::string(300, 'p'), "10", "10"});
    std::FILE* s = bytes.Open();
    // The test owns this control, which is not one of the panel's own; it is declared later than
    // the panel and destroyed before it.
    std::unique_ptr<CWnd> made(QVGUI::BasePanel::CreateControlFromStream(s, panel.get()));
    std::fclose(s);
    auto* cut = dynamic_cast<QVGUI::ScrollView*>(made.get());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut->m_contentFile), std::string(255, 'p'));
    EXPECT_EQ(cut->GetContent(), nullptr);
    EXPECT_EQ(cut->m_vPage, 10);
}

TEST_F(ScrollViewTest, LinePageAndThumbStepsStopAtTheEnds) {
    struct Step {
        int bar;
        UINT code, pos;
        long offset;
    } steps[] = {
        {SB_VERT, SB_LINEUP, 0, 0},      // at the top: no move
        {SB_VERT, SB_LINEDOWN, 0, 1},
        {SB_VERT, SB_PAGEDOWN, 0, 31},   // pages of 30
        {SB_VERT, SB_PAGEDOWN, 0, 61},
        {SB_VERT, SB_PAGEDOWN, 0, 91},
        {SB_VERT, SB_PAGEDOWN, 0, 100},  // stops at the maximum
        {SB_VERT, SB_LINEDOWN, 0, 100},
        {SB_VERT, SB_PAGEUP, 0, 70},
        {SB_VERT, SB_TOP, 0, 0},
        {SB_VERT, SB_PAGEUP, 0, 0},
        {SB_VERT, SB_BOTTOM, 0, 100},
        {SB_HORZ, SB_PAGEDOWN, 0, 40},   // pages of 40
        {SB_HORZ, SB_THUMBTRACK, 120, 120},
        {SB_HORZ, SB_PAGEDOWN, 0, 150},
        {SB_HORZ, SB_LINEUP, 0, 149},
        {SB_HORZ, SB_THUMBPOSITION, 7, 7},
        {SB_HORZ, SB_ENDSCROLL, 0, 7},   // other codes change nothing
    };
    // The steps build on each other, each starting from the offset the last one left. Vertically
    // 91 + 30 = 121 is held at 100, and 100 - 30 gives 70; horizontally 120 + 40 = 160 is held at
    // 150.
    for (const Step& s : steps) {
        // The scroll code goes in the low word and the thumb position in the high word. The
        // position matters only for the two thumb codes.
        view->SendMessage(s.bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(s.code, s.pos), 0);
        const long offset = s.bar == SB_HORZ ? view->m_hOffset : view->m_vOffset;
        EXPECT_EQ(offset, s.offset) << "bar " << s.bar << " code " << s.code;
        EXPECT_EQ(view->GetScrollPos(s.bar), s.offset);
    }
    // The bars are independent: the horizontal steps end at 7 while the vertical offset stays at
    // 100 from SB_BOTTOM.
    EXPECT_EQ(ContentAt(view), CPoint(-7, -100)) << "the content's window moved by the offsets";
}

// The mouse wheel over the view or over a control of its content (which passes it up)
// moves the content three lines of 16 pixels a notch (half a notch: one line), held at
// the ends; a view whose content fits is not moved by it.
TEST_F(ScrollViewTest, TheWheelScrollsThreeLinesANotchOverTheContent) {
    CWnd* first = view->GetContent()->GetDlgItem(311);
    ASSERT_NE(first, nullptr);
    const struct {
        CWnd* over;
        short delta;
        long offset;
    } turns[] = {{first, -120, 48}, {view, -120, 96}, {first, -120, 100}, {first, 120, 52},
                 {view, 60, 36},    {view, 1200, 0},  {first, 120, 0}};
    for (const auto& t : turns) {
        // The delta travels in the high word as a signed 16-bit value; a negative one, turned
        // towards the user, raises the offset. The cast to WORD keeps its bits.
        t.over->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.delta)), 0);
        EXPECT_EQ(view->m_vOffset, t.offset) << "a turn of " << t.delta;
        EXPECT_EQ(view->GetScrollPos(SB_VERT), t.offset);
        EXPECT_EQ(ContentAt(view).y, -t.offset);
    }
    EXPECT_EQ(view->m_hOffset, 0) << "the wheel scrolls up and down only";
    exact->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(exact->m_vOffset, 0) << "a content that fits does not move";
    EXPECT_EQ(ContentAt(exact), CPoint(0, 0));
}

TEST_F(ScrollViewTest, SetContentReplacesResetsAndKeepsTheSameContent) {
    // Both offsets are first driven to their ends, so that the zeros checked after SetContent can
    // come only from the reset.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    CWnd* same = view->GetContent();
    view->SetContent(same);
    EXPECT_EQ(view->GetContent(), same) << "the same content is not deleted";
    EXPECT_TRUE(::IsWindow(same->GetSafeHwnd()));
    EXPECT_EQ(view->m_hOffset, 0);
    EXPECT_EQ(view->m_vOffset, 0);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(ContentAt(view), CPoint(0, 0));

    // The exact-size content moves to the other view, which then needs no bars.
    auto* small = new RecordingPanel(host, "media:layouts:scrollexact.ldf");
    // The handle is saved beforehand because SetContent deletes the old content, after which the
    // pointer same must not be used.
    const HWND oldContent = same->GetSafeHwnd();
    // The view takes over the new content: the panel is created under the host, moved to become
    // the view's child, and is not deleted by the test.
    view->SetContent(small);
    EXPECT_FALSE(::IsWindow(oldContent)) << "the old content is deleted";
    EXPECT_EQ(view->GetContent(), small);
    EXPECT_EQ(small->GetParent(), view);
    EXPECT_EQ(Style(view) & (WS_HSCROLL | WS_VSCROLL), 0u);

    // A view without content takes one.
    auto* big = new RecordingPanel(host, "media:layouts:scrollcontent.ldf");
    missing->SetContent(big);
    EXPECT_EQ(missing->GetContent(), big);
    // Bars are worked out again for each new content, so a view that began without any gains one
    // here.
    EXPECT_NE(Style(missing) & WS_VSCROLL, 0u);
}

TEST_F(ScrollViewTest, CommandsPostedUpAndReaderCallsReachTheContent) {
    // A click on the content's button: WM_COMMAND to the content panel, which passes it on
    // to the view (its parent); the view posts it to its own parent unchanged.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(311, BN_CLICKED), 0x1234);
    EXPECT_TRUE(panel->commands.empty()) << "posted, not sent";
    qvwin::PumpMessages();
    EXPECT_EQ(panel->commands, std::vector<int>{static_cast<int>(MAKEWPARAM(311, BN_CLICKED))});

    auto* recorder = new Recorder;
    // Built by hand and not through FromLayout, so the user data has to be set here in the same
    // way.
    recorder->CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, host->GetSafeHwnd(), nullptr);
    ::SetWindowLongPtr(recorder->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reanimation::Reader*>(recorder)));
    // From here on the view owns the recorder and deletes it, so calls may be read only while the
    // view keeps this content.
    view->SetContent(recorder);
    // True although the recorder returns false. The content also sees a code of 1 where the caller
    // passed 0, while the window id 9 comes through unchanged.
    EXPECT_TRUE(view->HandleValue("Stars", nullptr, 9, 0));
    view->OnCommandData("Moon", nullptr);
    view->PropagateContext(17);
    view->AttachDispatcher(nullptr, 5);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"HandleValue Stars 9 1", "OnCommandData Moon", "PropagateContext 17",
                                                         "AttachDispatcher 5"}));
    // The context is kept by the view itself as well as passed on to the content.
    EXPECT_EQ(view->m_context, 5);
}

}  // namespace
