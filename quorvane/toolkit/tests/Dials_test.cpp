// QVGUI::LonLatSlider and QVGUI::Slider3DWnd, headless: the angle of a pointer for both
// dials, SetAngle, the drag reports to the panel, and the globe view's commands.
#include <cmath>
#include <cstdio>
#include <memory>

#include "BasePanel.h"
#include "CmdDispData.h"
#include "CmdIds.h"
#include "LayoutBytes.h"
#include "PayloadTypes.h"
#include "LonLatSlider.h"
#include "Slider3DWnd.h"
#include "SyncEvent.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ToolkitTest.h"
#include "mfc/CGdiObject.h"

using namespace toolkit_test;

namespace {

// A panel that records the angle pairs its dials report.
class PairPanel : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;
    // The values are copied at once, since the pointers are the caller's. The flag is stored as a
    // third number so that a whole report compares as one vector.
    void SetPositionPair(double* first, double* second, int flag) override {
        pairs.push_back({*first, *second, static_cast<double>(flag)});
    }
    std::vector<std::vector<double>> pairs;
};

// An engine that records the globe view's commands, answers 61 and 68 by signalling the
// event, and draws a colour of its own.
class FakeEngine {
public:
    static constexpr COLORREF kGlobe = RGB(10, 120, 200);
    // The id and address are recorded before the answer check, so a silent engine still shows what
    // was sent. The casts then sort out the payload by its type; a command without data matches
    // none of them.
    long On(unsigned long id, CmdDisp::CmdData* data) {
        ids.push_back(id);
        const CmdDisp::CmdDispatcher::RunInfo* run = dispatcher->CurrentRun();
        // -1 marks a call made while the dispatcher reports no current run.
        addresses.push_back(run != nullptr ? run->address : -1);
        if (!answer)
            return 0;
        if (auto* paint = dynamic_cast<CmdDisp::TCmdData<HDC__*>*>(data)) {
            HBRUSH b = ::CreateSolidBrush(kGlobe);
            // Larger than the 80 by 60 view of the test, so the fill covers all of it.
            RECT r{0, 0, 1000, 1000};
            ::FillRect(paint->m_value, &r, b);
            ::DeleteObject(b);
        }
        // Set after the painting above, so whoever waits on the event finds the picture finished.
        if (data != nullptr && data->m_word != nullptr)
            static_cast<thread::SyncEvent*>(data->m_word)->set();
        if (auto* own = dynamic_cast<CmdDisp::CmdDispData*>(data))
            attached = own->m_dispatcher;
        if (auto* rect = dynamic_cast<CmdDisp::TCmdData<tRect<long>>*>(data))
            size = rect->m_value;
        return 0;
    }
    // Must come before the first command, because On reads the dispatcher without checking it. One
    // handler serves all six ids, which lets ids keep the order across different commands.
    void Listen(CmdDisp::CmdDispatcher& d) {
        dispatcher = &d;
        for (unsigned long id : {3ul, 12ul, 13ul, 59ul, 61ul, 68ul})
            d.Insert(id, new CmdDisp::THandlesrItem<FakeEngine>(static_cast<std::uint32_t>(id), this, &FakeEngine::On));
    }
    // When false, commands are recorded but nothing is painted and no event is set.
    bool answer = true;
    CmdDisp::CmdDispatcher* dispatcher = nullptr;
    std::vector<unsigned long> ids;
    std::vector<long> addresses;
    CmdDisp::CmdDispatcher* attached = nullptr;
    tRect<long> size;
};

class DialTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = std::make_unique<PairPanel>(host, "media:layouts:floating.ldf");
    }
    // Children go before parents: the dial was created on the panel, and the panel on the host
    // that the base class looks after.
    void TearDown() override {
        dial.reset();
        panel.reset();
        ToolkitTest::TearDown();
    }
    // The fixture keeps ownership; the returned pointer is valid until the next MakeDial or
    // TearDown. The record's last field, 95, is what the test below finds in m_imageTop.
    QVGUI::LonLatSlider* MakeDial() {
        LayoutBytes bytes;
        bytes.Record({"d2ls", "0", "1001", "10", "10", "140", "95", "", "1", "1", "0", "95"});
        std::FILE* f = bytes.Open();
        dial.reset(dynamic_cast<QVGUI::LonLatSlider*>(QVGUI::LonLatSlider::FromLayout(f, panel.get())));
        std::fclose(f);
        return dial.get();
    }
    std::unique_ptr<PairPanel> panel;
    std::unique_ptr<QVGUI::LonLatSlider> dial;
};

}  // namespace

TEST_F(DialTest, PointerAnglesOfBothDials) {
    QVGUI::LonLatSlider* d = MakeDial();
    EXPECT_EQ(d->m_owner, panel.get());
    EXPECT_EQ(d->m_imageTop, 95);
    const double a = std::atan(10.0 / 20.0);
    // Longitude runs clockwise from straight up around (46, 46), with y growing downwards. (56,
    // 26) is 10 right and 20 up, so the angle is atan(10 / 20), about 0.464; the other quadrants
    // mirror it about half a turn or a full turn.
    const struct {
        long x, y;
        double want;
        const char* what;
    } longitude[] = {
        {46, 10, 0.0, "straight up"},
        {46, 80, 3.1415926535897, "straight down"},
        {46, 46, 3.1415926535897, "the centre itself"},
        {10, 46, 4.7123889803844, "straight left"},
        {80, 46, 1.5707963267948, "straight right"},
        {56, 26, a, "right and above"},
        {56, 66, 3.1415926535897 - a, "right and below"},
        {36, 66, a + 3.1415926535897, "left and below"},
        {36, 26, 6.2831853071794 - a, "left and above"},
    };
    for (const auto& row : longitude)
        EXPECT_DOUBLE_EQ(d->LongitudeAt(row.x, row.y), row.want) << row.what;
    const double b = std::atan(10.0 / 20.0);
    // Latitude is measured from the horizontal around (91, 46): (111, 36) is 20 right and 10 up,
    // again atan(10 / 20). At or left of x = 91 it is held at a quarter turn, negative below the
    // centre; the centre itself counts as above.
    const struct {
        long x, y;
        double want;
        const char* what;
    } latitude[] = {
        {91, 46, 1.5707963267948, "on the centre"},
        {80, 20, 1.5707963267948, "left, above"},
        {91, 60, -1.5707963267948, "on the vertical line, below"},
        {111, 36, b, "right, above"},
        {111, 56, -b, "right, below"},
        {120, 46, 0.0, "straight right"},
    };
    for (const auto& row : latitude)
        EXPECT_DOUBLE_EQ(d->LatitudeAt(row.x, row.y), row.want) << row.what;

    // More than a full turn is wrapped: 7.0 becomes about 0.717. Exactly one full turn, set
    // further down, stays as it is and does not become 0.
    d->SetAngle(7.0, 0.5);
    EXPECT_DOUBLE_EQ(d->m_longitude, 7.0 - 6.2831853071795);
    EXPECT_DOUBLE_EQ(d->m_latitude, 0.5);
    d->SetAngle(6.2831853071795, 0);
    EXPECT_DOUBLE_EQ(d->m_longitude, 6.2831853071795);
}

TEST_F(DialTest, NoPictureNoKnobsThenDragReportsToThePanel) {
    QVGUI::LonLatSlider* d = MakeDial();
    qvwin::PumpMessages();
    CRect w;
    d->GetWindowRect(&w);
    // The place where the longitude knob sits once there is a picture, so the missing report is
    // not due to a miss.
    qvwin::InjectMouseButton(w.left + 46, w.top + 16, 0, true);
    qvwin::InjectMouseButton(w.left + 46, w.top + 16, 0, false);
    qvwin::PumpMessages();
    EXPECT_TRUE(panel->pairs.empty()) << "no picture: nothing painted, no knob to grab";

    CBitmap dials;
    ASSERT_TRUE(dials.LoadBitmap(202));
    d->SetAuxValue(&dials);
    // Angles of 0 put each knob 30 pixels from its dial's centre, one straight up and the other
    // straight right.
    d->SetAngle(0, 0);
    qvwin::PumpMessages();
    // The longitude knob is at (46, 16), the latitude knob at (121, 46).
    EXPECT_EQ(qvwin::WindowPixel(d->GetSafeHwnd(), 46, 16), RGB(0, 0, 0));
    EXPECT_EQ(qvwin::WindowPixel(d->GetSafeHwnd(), 46, 30), RGB(0, 0, 0)) << "the hand";
    // The press is pumped alone so that the red knob can be seen before the move and release
    // follow.
    qvwin::InjectMouseButton(w.left + 46, w.top + 16, 0, true);
    qvwin::PumpMessages();
    EXPECT_EQ(qvwin::WindowPixel(d->GetSafeHwnd(), 46, 16), RGB(255, 0, 0)) << "a dragged knob is red";
    // The pointer ends 34 pixels below the centre, off the knob's circle of 30; only its direction
    // counts, which gives half a turn.
    qvwin::InjectMouseMove(w.left + 46, w.top + 80);
    qvwin::InjectMouseButton(w.left + 46, w.top + 80, 0, false);
    qvwin::PumpMessages();
    // One report for the move with flag 0 and one for the release with flag 1.
    ASSERT_EQ(panel->pairs.size(), 2u);
    EXPECT_EQ(panel->pairs[0], (std::vector<double>{3.1415926535897, 0, 0}));
    EXPECT_EQ(panel->pairs[1], (std::vector<double>{3.1415926535897, 0, 1}));

    // The knob that was grabbed decides which angle changes. (60, 90) is left of and below the
    // latitude centre, so latitude goes to minus a quarter turn while longitude keeps its value
    // from the first drag.
    qvwin::InjectMouseButton(w.left + 121, w.top + 46, 0, true);
    qvwin::InjectMouseMove(w.left + 60, w.top + 90);
    qvwin::InjectMouseButton(w.left + 60, w.top + 90, 0, false);
    qvwin::PumpMessages();
    ASSERT_EQ(panel->pairs.size(), 4u);
    EXPECT_EQ(panel->pairs[3], (std::vector<double>{3.1415926535897, -1.5707963267948, 1}));
    // The bitmap is a local and dies before the dial, which lasts until TearDown, so it is taken
    // away first.
    d->SetAuxValue(nullptr);
}

TEST_F(DialTest, GlobeViewCommandOrderAndNoHangWithoutAnEngine) {
    // Dispatcher and engine are declared before the view and so outlive it, which matters because
    // the view still sends a command while it is being destroyed.
    CmdDisp::CmdDispatcher window;
    FakeEngine engine;
    engine.Listen(window);
    LayoutBytes bytes;
    bytes.Record({"bolg", "0", "1002", "10", "120", "80", "60", "", "1", "1"});
    std::FILE* f = bytes.Open();
    auto globe = std::unique_ptr<QVGUI::Slider3DWnd>(
        dynamic_cast<QVGUI::Slider3DWnd*>(QVGUI::Slider3DWnd::FromLayout(f, panel.get())));
    std::fclose(f);
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(globe->GetStyle(), static_cast<DWORD>(0x56000000));
    // A window with its own device context keeps that context and its settings from one paint to
    // the next.
    EXPECT_TRUE(::GetClassLongPtr(globe->GetSafeHwnd(), GCL_STYLE) & CS_OWNDC);
    qvwin::PumpMessages();
    EXPECT_TRUE(engine.ids.empty()) << "without a dispatcher nothing is sent";
    EXPECT_EQ(qvwin::WindowPixel(globe->GetSafeHwnd(), 40, 30), ::GetSysColor(COLOR_WINDOW));

    // The 5 comes back in the high word of the address that the engine sees: 5 << 16 is 327680.
    // Commands 12 and 3 are sent during this call, with no messages pumped.
    globe->AttachDispatcher(&window, 5);
    EXPECT_EQ(engine.ids, (std::vector<unsigned long>{12, 3}));
    EXPECT_EQ(engine.attached, static_cast<CmdDisp::CmdDispatcher*>(globe.get()));
    globe->InvalidateRect(nullptr, FALSE);
    qvwin::PumpMessages();
    // The first paint adds three commands, so index 2 in the address check is command 61. The
    // view's width and height arrive in left and top of the rectangle.
    EXPECT_EQ(engine.ids, (std::vector<unsigned long>{12, 3, 61, 59, 68}));
    EXPECT_EQ(engine.addresses[2], 5L << 16);
    EXPECT_EQ(engine.size.left, 80);
    EXPECT_EQ(engine.size.top, 60);
    EXPECT_EQ(qvwin::WindowPixel(globe->GetSafeHwnd(), 40, 30), FakeEngine::kGlobe);
    globe->InvalidateRect(nullptr, FALSE);
    qvwin::PumpMessages();
    EXPECT_EQ(engine.ids.back(), 68u) << "each later paint sends 68";

    // The engine still receives the commands but leaves the event unset, so the paint has to give
    // up waiting and fill the view itself.
    engine.answer = false;  // an engine that never signals
    globe->InvalidateRect(nullptr, FALSE);
    qvwin::PumpMessages();
    EXPECT_EQ(qvwin::WindowPixel(globe->GetSafeHwnd(), 40, 30), ::GetSysColor(COLOR_WINDOW))
        << "no answer: the window colour, and no hang";
    // Recording does not depend on answer, so the last command is seen although the engine is
    // still silent.
    globe.reset();
    EXPECT_EQ(engine.ids.back(), 13u) << "the view says it is gone";
}
