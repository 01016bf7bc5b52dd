// The value controls on a real X server, as a user meets them: a floating panel with a
// bound check box and radio, two edits in a Tab ring, a spin, a spin-edit group, a range
// slider, the position dials (on the dial picture 202), the globe view drawn by a stand-in
// engine, a magnitude text, a progress bar at half and a sunken separator. A screenshot
// taken from the X server is checked on its pixels and left in the build folder as
// x11_value_controls.png; typing, Tab and Enter, a click on the check box, drags of the
// slider thumb and a dial knob, a held spin and a rubber band dragged with Alt held go
// through XTest. Without DISPLAY (outside xvfb-run) the test is skipped.
#include <cstdio>
#include <string>

#include "CRubberRect.h"
#include "CheckBox.h"
#include "DoubleSlider.h"
#include "Edit.h"
#include "LonLatSlider.h"
#include "MiddleMagText.h"
#include "Spin.h"
#include "SyncEvent.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ToolkitTest.h"
#include "ValueControlsTest.h"
#include "X11Test.h"
#include "CmdIds.h"

using namespace toolkit_test;
using namespace x11_test;
namespace {

const char* const kValuesScreenshot = QUORVANE_TEST_BINARY_DIR "/x11_value_controls.png";

// The value-controls panel: it records its commands with their lParam and the angle pairs
// of its dials, and lends the strip 135 and the dials 202 to its controls.
class ValuePanel : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == 0 || LOWORD(wParam) == 305)
            got.emplace_back(static_cast<long>(wParam), static_cast<long>(lParam));
        return RecordingPanel::OnCommand(wParam, lParam);
    }
    void SetPositionPair(double* first, double* second, int flag) override {
        pairs.push_back({*first, *second, static_cast<double>(flag)});
    }
    int LoadBackground(int) override {
        strip.LoadBitmap(135);
        dials.LoadBitmap(202);
        for (CWnd* c : GetControls())
            if (auto* r = dynamic_cast<Reanimation::Reader*>(c)) {
                const long id = r->GetControlId();
                if (id == 305)
                    r->SetAuxValue(&strip);
                else if (id == 330)
                    r->SetAuxValue(&dials);
            }
        return 1;
    }
    CBitmap strip, dials;
    std::vector<std::pair<long, long>> got;
    std::vector<std::vector<double>> pairs;
};

// A sky stand-in: a drag with the left button draws the rubber band of tool 7003.
class BandArea : public CWnd {
public:
    void OnLButtonDown(UINT, CPoint p) override {
        SetCapture();
        CClientDC dc(this);
        CRect r;
        GetClientRect(&r);
        band.Begin(&p, &dc, &r);
    }
    void OnMouseMove(UINT, CPoint p) override {
        if (::GetCapture() != m_hWnd)
            return;
        CClientDC dc(this);
        band.Track(&p, &dc, true);
        figures.push_back(band.m_figure);
    }
    void OnLButtonUp(UINT, CPoint) override {
        ReleaseCapture();
        CClientDC dc(this);
        RECT r{};
        result = band.End(nullptr, &dc, &r);
        band.GetSize(&width, &height);
    }
    long tool = QVGUI::CRubberRect::kToolRectangle;
    QVGUI::CRubberRect band;
    std::vector<long> figures;
    long result = 0;
    std::uint16_t width = 0, height = 0;
};

// An engine for the globe view: it paints the view in its colour and signals.
class GlobeEngine {
public:
    static constexpr COLORREF kColour = RGB(20, 90, 170);
    long On(unsigned long, CmdDisp::CmdData* data) {
        if (auto* paint = dynamic_cast<CmdDisp::TCmdData<HDC__*>*>(data)) {
            HBRUSH b = ::CreateSolidBrush(kColour);
            RECT r{0, 0, 1000, 1000};
            ::FillRect(paint->m_value, &r, b);
            ::DeleteObject(b);
        }
        if (data != nullptr && data->m_word != nullptr)
            static_cast<thread::SyncEvent*>(data->m_word)->set();
        return 0;
    }
};

// A key held down or let go, by its key symbol.
void Hold(::Display* dpy, KeySym key, bool down) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), down ? 1 : 0, 0);
    XFlush(dpy);
    Settle(dpy, 30);
}

void Type(::Display* dpy, const char* text) {
    for (const char* c = text; *c; ++c)
        Key(dpy, XStringToKeysym(std::string(1, *c).c_str()));
}

bool Near(COLORREF a, COLORREF b, int tol) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

}  // namespace

TEST_F(ToolkitTest, ValueControlsOnTheXServer) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;
    host = nullptr;
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);

    // The sky window's dispatcher outlives the panel, as in the program.
    RecordingDispatcher window;
    GlobeEngine engine;
    ValuePanel panel(nullptr, "media:layouts:values.ldf");
    ASSERT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    panel.LoadBackground(1);
    for (unsigned long id : {61ul, 59ul, 68ul})
        window.Insert(id, new CmdDisp::THandlesrItem<GlobeEngine>(static_cast<std::uint32_t>(id), &engine, &GlobeEngine::On));
    panel.ParentControlsToFrames();  // the group's edit and spin become its children
    for (CWnd* c : panel.GetControls())
        if (auto* r = dynamic_cast<Reanimation::Reader*>(c)) {
            r->AttachDispatcher(&window, 7);
            r->AfterCreate();
        }
    auto* box = dynamic_cast<QVGUI::CheckBox*>(panel.FindControl(301));
    auto* first = dynamic_cast<QVGUI::Edit*>(panel.FindControl(303));
    auto* second = dynamic_cast<QVGUI::Edit*>(panel.FindControl(304));
    auto* spin = dynamic_cast<QVGUI::Spin*>(panel.FindControl(305));
    auto* slider = dynamic_cast<QVGUI::DoubleSlider*>(panel.FindControl(320));
    auto* dial = dynamic_cast<QVGUI::LonLatSlider*>(panel.FindControl(330));
    auto* mag = dynamic_cast<QVGUI::MiddleMagText*>(panel.FindControl(350));
    ASSERT_TRUE(box && first && second && spin && slider && dial && mag);
    const long ring[] = {303, 304};
    first->SetFocusKeepIds(ring, 2);
    second->SetFocusKeepIds(ring, 2);
    box->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    dial->SetAngle(1.5707963267948, 1.5707963267948);
    slider->m_first->Place(100);
    slider->InvalidateRect(nullptr, TRUE);
    CmdDisp::TCmdData<unsigned short> magnitude(nullptr, 85);
    window.Run(CmdDisp::CmdMagnitudeFirst, 4, &magnitude, 0);

    BandArea area;
    area.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 250, 205, 200, 100, panel.GetSafeHwnd(), nullptr);
    area.band.m_toolSource = &area.tool;

    Settle(dpy, 300);
    const Window x = FindNamed(dpy, DefaultRootWindow(dpy), "Value controls");
    ASSERT_NE(x, 0u);
    XRaiseWindow(dpy, x);
    Settle(dpy, 300);

    const CRect whole = ScreenRect(&panel);
    const CRect globe = ScreenRect(panel.FindControl(340));
    Screenshot shot;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(shot.Take(dpy, whole));
        if (Near(shot.At(globe.left + 50, globe.top + 40), GlobeEngine::kColour, 0))
            break;
        Settle(dpy, 100);
    }
    ASSERT_TRUE(shot.SavePng(kValuesScreenshot));

    // The check mark: dark pixels in the box at the left of the check box.
    const CRect check = ScreenRect(box);
    const CRect square(check.left, check.top + 2, check.left + 16, check.bottom - 2);
    EXPECT_GT(shot.Count(square, RGB(0, 0, 0), 60), 8) << "the check mark";
    // The spin cell: the white edge at its corner, black arrows inside.
    const CRect spinRect = ScreenRect(spin);
    EXPECT_EQ(shot.At(spinRect.left, spinRect.top), RGB(255, 255, 255));
    EXPECT_GT(shot.Count(spinRect, RGB(0, 0, 0), 0), 10) << "arrows and the dark edge";
    // The dials: the sky picture, the longitude hand pointing right, the latitude hand up.
    const CRect d = ScreenRect(dial);
    EXPECT_EQ(shot.At(d.left + 66, d.top + 46), RGB(0, 0, 0)) << "longitude hand at 90 degrees";
    EXPECT_EQ(shot.At(d.left + 91, d.top + 30), RGB(0, 0, 0)) << "latitude hand at +90 degrees";
    EXPECT_GT(shot.Count(CRect(d.left, d.top, d.right, d.top + 8), RGB(64, 96, 176), 0), 300) << "the sky backdrop";
    // The range bar up to the thumb, the progress bar at half, the sunken separator.
    const CRect s = ScreenRect(slider);
    const int barY = s.top + static_cast<int>(slider->m_trackRect.top) + 2;
    EXPECT_EQ(shot.At(s.left + 50, barY), ::GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_NE(shot.At(s.left + 150, barY), ::GetSysColor(COLOR_ACTIVECAPTION));
    const CRect bar = ScreenRect(panel.FindControl(360));
    EXPECT_EQ(shot.At(bar.left + 50, bar.top + 8), ::GetSysColor(COLOR_HIGHLIGHT)) << "progress under half";
    EXPECT_NE(shot.At(bar.left + 150, bar.top + 8), ::GetSysColor(COLOR_HIGHLIGHT)) << "nothing beyond half";
    const CRect line = ScreenRect(panel.FindControl(370));
    EXPECT_EQ(shot.At(line.left + 100, line.top + 5), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(shot.At(line.left + 100, line.top + 6), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_TRUE(Near(shot.At(globe.left + 50, globe.top + 40), GlobeEngine::kColour, 0)) << "the engine's globe";
    EXPECT_EQ(std::string(mag->m_display), "6.50");

    // Typing into the day field: only the digits; Tab to the next field; Enter completes it.
    const CRect e = ScreenRect(first);
    Click(dpy, e.left + 10, e.top + 10);
    Type(dpy, "12ab3");
    char text[32] = {};
    first->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "123");
    panel.got.clear();
    Key(dpy, XK_Tab);
    EXPECT_EQ(::GetFocus(), second->GetSafeHwnd()) << "Tab goes round the ring";
    Key(dpy, XK_Return);
    EXPECT_EQ(panel.got, (std::vector<std::pair<long, long>>{{304, -304}})) << "Enter: the value-complete notice";

    // Clicking the bound check box, then sending its state.
    Click(dpy, check.left + 6, check.top + check.Height() / 2);
    EXPECT_EQ(box->SendMessage(BM_GETCHECK, 0, 0), BST_UNCHECKED);
    window.requests.clear();
    box->HandleValue(nullptr, &window, 7, 1);
    EXPECT_EQ(window.requests, (std::vector<Request>{{105, 52, 7, 's', "Stars", 0, 0, 1}}));

    // Dragging the slider's thumb 40 pixels on: its value is sent at the release.
    window.requests.clear();
    const CRect thumb(slider->m_first->m_rect);
    const CPoint grip(s.left + thumb.CenterPoint().x, s.top + thumb.CenterPoint().y);
    Drag(dpy, grip, CPoint(grip.x + 40, grip.y + 20));
    EXPECT_EQ(slider->m_first->GetOffset(), 140);
    ASSERT_EQ(window.requests.size(), 1u);
    EXPECT_EQ(window.requests[0].name, "Limit");
    EXPECT_EQ(window.requests[0].value, 140u) << "offset 140 of 190 on 0..190";

    // Dragging the longitude knob straight below the centre.
    Drag(dpy, CPoint(d.left + 76, d.top + 46), CPoint(d.left + 46, d.top + 80));
    EXPECT_DOUBLE_EQ(dial->m_longitude, 3.1415926535897);
    ASSERT_FALSE(panel.pairs.empty());
    EXPECT_EQ(panel.pairs.back(), (std::vector<double>{3.1415926535897, 1.5707963267948, 1}));

    // Holding the spin's upper half for 1.5 s: a step, repeats after the first second, and
    // the settle a second after the release.
    panel.got.clear();
    Press(dpy, spinRect.left + 8, spinRect.top + 4, true, 1500);
    Press(dpy, spinRect.left + 8, spinRect.top + 4, false, 2000);
    int steps = 0, settles = 0;
    for (const auto& [w, l] : panel.got) {
        if (LOWORD(w) != 305)
            continue;
        if (l == 1)
            ++steps;
        else if (l == 0)
            ++settles;
    }
    EXPECT_GE(steps, 3) << "one at once and repeats after the first second";
    EXPECT_LE(steps, 8);
    EXPECT_EQ(settles, 1);

    // A rubber band dragged with Alt held: outward marks (figure 18), in the area's shape.
    const CRect a = ScreenRect(&area);
    Hold(dpy, XK_Alt_L, true);
    Drag(dpy, CPoint(a.left + 100, a.top + 50), CPoint(a.left + 140, a.top + 55));
    Hold(dpy, XK_Alt_L, false);
    ASSERT_FALSE(area.figures.empty());
    EXPECT_EQ(area.figures.back(), QVGUI::CRubberRect::kFigureZoomOut);
    EXPECT_EQ(area.result, QVGUI::CRubberRect::kFigureZoomOut);
    EXPECT_EQ(area.width, 80) << "half width 40";
    EXPECT_EQ(area.height, 40) << "half height 20: the area's 2:1 shape";
    XCloseDisplay(dpy);
}
