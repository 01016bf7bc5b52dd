// QVGUI::DoubleSlider, headless: geometry on both axes and in both directions, thumbs that
// stop edge to edge, values sent and placed (linear, logarithmic, degenerate), painting.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "DoubleSlider.h"
#include "LayoutBytes.h"
#include "ToolkitTest.h"
#include "ValueControlsTest.h"

using namespace toolkit_test;

namespace {

// With the defaults a 200-pixel track less a 10-pixel thumb leaves 190 pixels of travel, and the
// range 0..190 gives one unit to each pixel. An offset and its linear value are therefore the same
// number, which the tests below rely on. Changing the width, thumbW or maximum alone breaks that
// equality.
struct Shape {
    long width = 200, height = 20;
    long thumbW = 10, thumbH = 16;
    long two = 0, vertical = 0, direction = 1, tickSide = 1, tickLength = 4;
    std::string minimum = "0", maximum = "190";
    long link = 1, ticks = 0, logarithmic = 0;
};

class SliderTest : public ToolkitTest {
protected:
    // Writes a one-record layout and lets the class's own factory read it, so the order of the
    // strings is the record format and must not be shuffled. The fixture owns the slider: a
    // pointer from an earlier Make dangles after the next call.
    QVGUI::DoubleSlider* Make(const Shape& s) {
        LayoutBytes bytes;
        bytes.Record({"dlsd", "0", "700", "20", "20", std::to_string(s.width), std::to_string(s.height), "", "1", "1",
                      "0", std::to_string(s.thumbW), std::to_string(s.thumbH), std::to_string(s.two),
                      std::to_string(s.vertical), std::to_string(s.direction), std::to_string(s.tickSide),
                      std::to_string(s.tickLength), s.minimum, s.maximum, std::to_string(s.link), "Limit", "0", "0",
                      "1", "0", std::to_string(s.ticks), std::to_string(s.logarithmic)});
        std::FILE* f = bytes.Open();
        slider.reset(dynamic_cast<QVGUI::DoubleSlider*>(QVGUI::DoubleSlider::FromLayout(f, host)));
        std::fclose(f);
        return slider.get();
    }
    // Calls HandleValue directly instead of going through the mouse. The recorder is emptied
    // first, so the result holds the requests of this call alone; the code ends up as the flag of
    // each request.
    std::vector<Request> Send(long code = 1) {
        dispatcher.requests.clear();
        slider->HandleValue(nullptr, &dispatcher, 7, code);
        return dispatcher.requests;
    }
    // A request carries its value as 32 raw bits. Copying them with memcpy reads them as a float
    // without breaking the aliasing rules and without a numeric conversion.
    static float AsFloat(std::uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::unique_ptr<QVGUI::DoubleSlider> slider;
    RecordingDispatcher dispatcher;
    FakeStore store;
};

}  // namespace

// For the horizontal rows the thumb is centred on the axis: the start is at y 9 and half of the
// 16-pixel thumb is 8, so it spans 1 to 17. Direction -1 puts the start at the far end, 200, and
// the thumb then lies on the near side of it, 190 to 200.
TEST_F(SliderTest, GeometryOnBothAxesAndInBothDirections) {
    const struct {
        long vertical, direction;
        RECT track;
        POINT start;
        RECT thumb;
        long travel;
    } rows[] = {
        {0, 1, {0, 6, 199, 12}, {0, 9}, {0, 1, 10, 17}, 190},
        {0, -1, {0, 6, 199, 12}, {200, 9}, {190, 1, 200, 17}, 190},
        {1, 1, {6, 0, 12, 200}, {9, 0}, {1, 0, 17, 10}, 190},
        {1, -1, {6, 0, 12, 200}, {9, 200}, {1, 190, 17, 200}, 190},
    };
    for (const auto& row : rows) {
        Shape s;
        s.vertical = row.vertical;
        s.direction = row.direction;
        // A vertical slider is the same shape turned, so width and height swap for both the
        // control and the thumb. The travel stays 200 - 10 = 190 in all four rows.
        if (row.vertical) {
            std::swap(s.width, s.height);
            std::swap(s.thumbW, s.thumbH);
        }
        QVGUI::DoubleSlider* d = Make(s);
        const std::string what = "vertical " + std::to_string(row.vertical) + " direction " + std::to_string(row.direction);
        EXPECT_EQ(d->m_travel, row.travel) << what;
        EXPECT_EQ(std::vector<long>({d->m_trackRect.left, d->m_trackRect.top, d->m_trackRect.right, d->m_trackRect.bottom}),
                  std::vector<long>({row.track.left, row.track.top, row.track.right, row.track.bottom}))
            << what;
        EXPECT_EQ(d->m_trackStart.x, row.start.x) << what;
        EXPECT_EQ(d->m_trackStart.y, row.start.y) << what;
        const RECT& t = d->m_first->m_rect;
        EXPECT_EQ(std::vector<long>({t.left, t.top, t.right, t.bottom}),
                  std::vector<long>({row.thumb.left, row.thumb.top, row.thumb.right, row.thumb.bottom}))
            << what;
        d->m_first->Place(37);
        EXPECT_EQ(d->m_first->GetOffset(), 37) << "placing is the inverse of the offset: " << what;
    }
}

// Each thumb is limited by the other one and by the track. With 10-pixel thumbs the two offsets
// never come closer than 10, so the steps below depend on where the previous step left both
// thumbs.
TEST_F(SliderTest, ThumbsStopEdgeToEdgeAndAtTheTrackEnds) {
    Shape s;
    s.two = 1;
    QVGUI::DoubleSlider* d = Make(s);
    EXPECT_EQ(d->m_second->GetOffset(), 10) << "the second thumb starts touching the first";
    // The second thumb stands at 10, so the highest offset the first may take is 10 - 10 = 0 and
    // the move of 50 is swallowed whole.
    d->m_first->MoveBy(50, d->m_travel);
    EXPECT_EQ(d->m_first->GetOffset(), 0) << "the first cannot pass the second";
    d->m_second->MoveBy(100, d->m_travel);
    // The second thumb went from 10 to 110, which frees the first up to 110 - 10 = 100; the
    // remaining 400 pixels are cut off.
    d->m_first->MoveBy(500, d->m_travel);
    EXPECT_EQ(d->m_first->GetOffset(), 100) << "edge to edge";
    // The limit works the other way too: with the first thumb at 100, the second stops at 100 + 10
    // = 110.
    d->m_second->MoveBy(-500, d->m_travel);
    EXPECT_EQ(d->m_second->GetOffset(), 110);
    d->m_second->MoveBy(500, d->m_travel);
    EXPECT_EQ(d->m_second->GetOffset(), 190) << "the track end";
    d->m_first->MoveBy(-500, d->m_travel);
    EXPECT_EQ(d->m_first->GetOffset(), 0) << "the track start";

    // Dragging with the mouse: the thumb follows along the axis only, and the release sends.
    d->AttachDispatcher(&dispatcher, 7);
    d->m_first->Place(0);
    d->m_second->Place(10);
    CRect w;
    d->GetWindowRect(&w);
    // The injected positions are screen positions, hence the window's corner. Pixel 15 falls in
    // the second thumb, which covers 10 to 20; pressing at 5 would take the first one instead.
    qvwin::InjectMouseButton(w.left + 15, w.top + 9, 0, true);
    // The pointer travels 60 pixels along the axis, so the thumb goes from 10 to 70. It also drops
    // to y 30, below the 20-pixel window, which must neither move the thumb nor end the drag.
    qvwin::InjectMouseMove(w.left + 75, w.top + 30);
    qvwin::InjectMouseButton(w.left + 75, w.top + 30, 0, false);
    qvwin::PumpMessages();
    EXPECT_EQ(d->m_second->GetOffset(), 70);
    EXPECT_EQ(d->m_first->GetOffset(), 0);
    // One release reports both thumbs, the unmoved first one included. The second value is the
    // plain whole number 70, since no store has made the slider send floats here.
    ASSERT_EQ(dispatcher.requests.size(), 2u);
    EXPECT_EQ(dispatcher.requests[0], (Request{106, 64, 7, 'e', "Limit", 0, 0, 0}));
    EXPECT_EQ(dispatcher.requests[1], (Request{106, 4, 7, 'e', "Limit", 70, 1, 1}));
}

// Offset 95 is half of the 190-pixel travel, so each row expects the middle of its scale. Linear
// 0..19 gives 9.5, sent whole as 9; logarithmic 1..1000 gives the square root of 1000, 31.62, sent
// whole as 31; 2..2000 gives 2 * 31.62 = 63.25. A range that cannot be scaled gives its minimum.
TEST_F(SliderTest, ValuesSentForPlacesAndPlacesForStoredValues) {
    const struct {
        const char* what;
        std::string minimum, maximum;
        long logarithmic;
        std::uint32_t type;
        long offset;
        float want;
    } rows[] = {
        {"linear, float", "0", "190", 0, 6, 95, 95.0f},
        {"linear, whole", "0", "19", 0, 4, 95, 9.0f},
        {"logarithmic 1..1000, float", "1", "1000", 1, 6, 95, 31.622776f},
        {"logarithmic 1..1000, whole", "1", "1000", 1, 4, 95, 31.0f},
        {"logarithmic 2..2000 keeps its bounds", "2", "2000", 1, 6, 95, 63.245552f},
        {"minimum above maximum: the minimum", "10", "5", 0, 6, 95, 10.0f},
        {"logarithmic bound 0: the minimum", "0", "100", 1, 6, 95, 0.0f},
    };
    for (const auto& row : rows) {
        Shape s;
        s.minimum = row.minimum;
        s.maximum = row.maximum;
        s.logarithmic = row.logarithmic;
        QVGUI::DoubleSlider* d = Make(s);
        // Set by hand because no store has been read in this loop. Type 6 sends the bits of a
        // float and type 4 a signed whole number, which is why the result is decoded in two ways
        // below.
        d->m_valueType = row.type;
        d->m_first->Place(row.offset);
        const auto sent = Send(3);
        ASSERT_EQ(sent.size(), 1u) << row.what;
        EXPECT_EQ(sent[0].flag, 3u) << row.what;
        const float got = row.type == 6 ? AsFloat(sent[0].value) : static_cast<float>(static_cast<std::int32_t>(sent[0].value));
        EXPECT_NEAR(got, row.want, 1e-4) << row.what;
    }

    // Placed from the store, then sent: the same value comes back.
    Shape s;
    s.two = 1;
    Make(s);
    // The name has to match the one Make writes into the record. The two floats go to the first
    // and the second thumb in that order.
    store.SetFloats("Limit", {50.0f, 120.0f}, true);
    slider->OnCommandData(nullptr, &store);
    EXPECT_EQ(slider->m_first->GetOffset(), 50);
    EXPECT_EQ(slider->m_second->GetOffset(), 120);
    // After reading a float store the slider sends floats by itself, without m_valueType being set
    // here. At one unit to a pixel nothing is rounded, so the comparison can be exact.
    auto sent = Send();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(AsFloat(sent[0].value), 50.0f);
    EXPECT_EQ(AsFloat(sent[1].value), 120.0f);
    store.SetFloats("Limit", {-40.0f, 500.0f}, true);
    slider->OnCommandData(nullptr, &store);
    EXPECT_EQ(slider->m_first->GetOffset(), 0) << "below the minimum: the track start";
    EXPECT_EQ(slider->m_second->GetOffset(), 190) << "above the maximum: the track end";

    Shape logSetup;
    logSetup.minimum = "1";
    logSetup.maximum = "1000";
    logSetup.logarithmic = 1;
    Make(logSetup);
    store.SetFloats("Limit", {100.0f}, true);
    slider->OnCommandData("", &store);
    // Two thirds of 190 is 126.67, and the fraction is dropped rather than rounded up to 127.
    EXPECT_EQ(slider->m_first->GetOffset(), 126) << "log10(100) = 2 of 3";
    // Sending starts from the pixel and not from the stored number: offset 126 stands for about
    // 97.6, so 100 does not survive the round trip on this scale.
    EXPECT_NEAR(AsFloat(Send()[0].value), std::pow(10.0, 126 * 3.0 / 190), 1e-3) << "the value of the pixel";

    Shape degenerate;
    // A thumb as wide as the control leaves 200 - 200 = 0 pixels, so no ratio of offset to travel
    // exists. Both directions must then fall back: the place to 0 and the value to the minimum, 3,
    // whatever the store holds.
    degenerate.thumbW = 200;  // no travel
    degenerate.minimum = "3";
    Make(degenerate);
    store.SetFloats("Limit", {77.0f}, true);
    slider->OnCommandData(nullptr, &store);
    EXPECT_EQ(slider->m_first->GetOffset(), 0);
    slider->m_valueType = 6;
    EXPECT_EQ(AsFloat(Send()[0].value), 3.0f);
}

TEST_F(SliderTest, PaintsTheRangeBarTicksAndDisabledLook) {
    Shape s;
    s.height = 30;
    s.ticks = 5;
    s.tickLength = 4;
    QVGUI::DoubleSlider* d = Make(s);
    d->m_first->Place(100);
    // The pixels below are read from what has been painted, so the window is marked dirty and the
    // messages are pumped before the first look.
    d->InvalidateRect(nullptr, TRUE);
    qvwin::PumpMessages();
    HWND h = d->GetSafeHwnd();
    // Two pixels below the top edge of the track lies inside it, so the bar's fill is sampled and
    // not its border.
    const long barY = d->m_trackRect.top + 2;
    EXPECT_EQ(qvwin::WindowPixel(h, 50, barY), ::GetSysColor(COLOR_ACTIVECAPTION)) << "the bar up to the thumb";
    // The thumb at offset 100 covers 100 to 110, so 99 is the last pixel of the bar before it.
    EXPECT_EQ(qvwin::WindowPixel(h, 99, barY), ::GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_NE(qvwin::WindowPixel(h, 150, barY), ::GetSysColor(COLOR_ACTIVECAPTION)) << "nothing beyond it";
    EXPECT_EQ(qvwin::WindowPixel(h, 101, d->m_first->m_rect.top), ::GetSysColor(COLOR_3DHILIGHT)) << "the thumb";
    // Ticks below the track (tick side 1), from half the thumb + 2 to the tick length more.
    const long tickY = d->m_trackStart.y + 8 + 3;
    // The ticks span the thumb's centres and not the whole track: half of the 10-pixel thumb puts
    // the first at 5 and the last close to 195.
    EXPECT_EQ(qvwin::WindowPixel(h, 5, tickY), ::GetSysColor(COLOR_3DDKSHADOW)) << "first tick";
    EXPECT_EQ(qvwin::WindowPixel(h, 194, tickY), ::GetSysColor(COLOR_3DDKSHADOW)) << "last tick";
    d->SetEnabled(0);
    qvwin::PumpMessages();
    EXPECT_EQ(qvwin::WindowPixel(h, 50, barY), ::GetSysColor(COLOR_3DSHADOW)) << "disabled bar";
    CRect w;
    d->GetWindowRect(&w);
    // Pixel 105 lies in the thumb, so an enabled slider would be dragged 45 pixels, to 145.
    qvwin::InjectMouseButton(w.left + 105, w.top + 15, 0, true);
    qvwin::InjectMouseMove(w.left + 150, w.top + 15);
    qvwin::InjectMouseButton(w.left + 150, w.top + 15, 0, false);
    qvwin::PumpMessages();
    EXPECT_EQ(d->m_first->GetOffset(), 100) << "a disabled slider ignores the mouse";

    Shape v;
    v.vertical = 1;
    std::swap(v.width, v.height);
    std::swap(v.thumbW, v.thumbH);
    // Must follow the swap, which would otherwise turn 30 into the length. The extra width makes
    // room for the ticks: at the swapped width of 20 the sampled column, 11 pixels past the axis,
    // would fall outside the window.
    v.width = 30;
    v.ticks = 1;
    QVGUI::DoubleSlider* vd = Make(v);
    qvwin::PumpMessages();
    EXPECT_EQ(qvwin::WindowPixel(vd->GetSafeHwnd(), vd->m_trackStart.x + 11, 100), ::GetSysColor(COLOR_3DDKSHADOW))
        << "one tick of a vertical slider: at the middle";

    // A record too short for the class fields: a slider without thumbs' size or engine link.
    LayoutBytes bytes;
    // The last string, 10, stands where Make puts the thumb width, yet the slider reports 0: an
    // incomplete set of class fields is dropped as a whole. Such a slider must still send nothing
    // and get through a paint.
    bytes.Record({"dlsd", "0", "701", "0", "0", "100", "20", "", "1", "1", "0", "10"});
    std::FILE* f = bytes.Open();
    slider.reset(dynamic_cast<QVGUI::DoubleSlider*>(QVGUI::DoubleSlider::FromLayout(f, host)));
    std::fclose(f);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->m_thumbWidth, 0);
    EXPECT_TRUE(Send().empty());
    qvwin::PumpMessages();
}
