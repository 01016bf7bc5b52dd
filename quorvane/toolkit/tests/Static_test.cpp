// QVGUI::Static, headless: what a label paints (fill, transparency, text colour, the
// embossed disabled look, nothing without a font) and its colours for WM_CTLCOLOR.
#include <cstdlib>

#include "LayoutBytes.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// The total lets a test ask for a share of the label, such as more than half red, without knowing
// its size.
struct PixelCount {
    int near = 0;  // pixels within tolerance of the colour
    int total = 0;
};

// Counts the pixels of a window's client area within tol (per channel) of colour.
PixelCount CountColour(CWnd* wnd, COLORREF colour, int tol) {
    // Compares each channel on its own. Tests pass 0 for flat fills, which must match exactly, and
    // a wider tolerance for text, whose smoothed edges blend with the background.
    PixelCount count;
    CRect client;
    wnd->GetClientRect(&client);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const COLORREF p = qvwin::WindowPixel(wnd->GetSafeHwnd(), x, y);
            ++count.total;
            if (std::abs(GetRValue(p) - GetRValue(colour)) <= tol && std::abs(GetGValue(p) - GetGValue(colour)) <= tol &&
                std::abs(GetBValue(p) - GetBValue(colour)) <= tol)
                ++count.near;
        }
    return count;
}

}  // namespace

// Each test gets a fresh panel built from one layout file and looks its labels up by id. The pump
// in SetUp lets them paint before any pixel is read; a test that changes a label must invalidate
// and pump again.
class StaticTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = new QVGUI::BasePanel(host, "media:layouts:colours.ldf");
        qvwin::PumpMessages();
    }
    void TearDown() override {
        // The panel was created on host, so it goes before the base class tears down.
        delete panel;
        ToolkitTest::TearDown();
    }
    CWnd* Control(long id) { return panel->FindControl(id); }
    QVGUI::BasePanel* panel = nullptr;
};

TEST_F(StaticTest, TransparentLabelPaintsOverWhatLiesBelow) {
    CWnd* label = Control(602);
    const PixelCount red = CountColour(label, RGB(255, 0, 0), 0);
    EXPECT_GT(red.near, red.total / 2) << "field 13 \"-2\": the red label below shows through";
    EXPECT_GT(CountColour(label, RGB(0, 0, 0), 60).near, 0) << "and the text is drawn";
}

TEST_F(StaticTest, TextColourAndFill) {
    CWnd* blue = Control(603);
    EXPECT_GT(CountColour(blue, RGB(255, 255, 255), 0).near, 0) << "filled with the background colour";
    EXPECT_GT(CountColour(blue, RGB(0, 0, 255), 60).near, 0) << "text 0,0,255 is blue";
    // Text and fill are blue and white, so any red here would have come from somewhere else.
    EXPECT_EQ(CountColour(blue, RGB(255, 0, 0), 60).near, 0);

    auto* plain = dynamic_cast<QVGUI::Static*>(Control(604));
    EXPECT_EQ(plain->m_textColor, ::GetSysColor(COLOR_BTNTEXT)) << "text \"-1\" is COLOR_BTNTEXT";
    EXPECT_EQ(plain->m_backColor, ::GetSysColor(COLOR_BTNFACE)) << "background \"-1\" is COLOR_BTNFACE";
    auto* transparent = dynamic_cast<QVGUI::Static*>(Control(602));
    // Transparency is a marker value in m_backColor, not a colour. GetBackColor therefore returns
    // false and callers must check that result before using the colour.
    EXPECT_EQ(transparent->m_backColor, QVGUI::Static::kTransparent);
    std::uint32_t colour = 0;
    EXPECT_FALSE(transparent->GetBackColor(&colour));
    EXPECT_TRUE(transparent->GetTextColor(&colour));
    EXPECT_EQ(colour, RGB(0, 0, 0));
}

TEST_F(StaticTest, DisabledLabelIsEmbossedEvenInAnEnabledWindow) {
    CWnd* label = Control(604);
    EXPECT_FALSE(label->IsWindowEnabled()) << "enabled flag 0 disables the window at creation";
    // Enabling the window does not touch the label's own disabled flag from the record, and the
    // embossed look follows that flag. The repaint is needed because the earlier pixels date from
    // the disabled window.
    label->EnableWindow(TRUE);
    label->Invalidate();
    qvwin::PumpMessages();
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_GT(CountColour(label, shadow, 24).near, 0) << "the shadow copy";
    EXPECT_GT(CountColour(label, highlight, 24).near, 0) << "the highlight copy";
    EXPECT_EQ(CountColour(label, ::GetSysColor(COLOR_BTNTEXT), 40).near, 0) << "no plain text";
}

TEST_F(StaticTest, LabelWithoutAFontPaintsNothing) {
    auto* label = dynamic_cast<QVGUI::Static*>(Control(605));
    EXPECT_EQ(label->m_font, nullptr);
    EXPECT_EQ(CountColour(label, RGB(0, 255, 0), 0).near, 0) << "not even its green background";
}

TEST_F(StaticTest, ShortRecordMakesAPlainLabelAndSetFontKeepsTheObject) {
    LayoutBytes b;
    // Fields count from 0, so the last "1" is field 10. The longer record below has the same "1"
    // there and does get the client edge, which shows that the length of the record decides.
    b.Record({"sttx", "0", "42", "0", "150", "100", "20", "Short", "1", "1", "1"});
    std::FILE* s = b.Open();
    QVGUI::Static label;
    EXPECT_TRUE(label.CreateFromLayout(s, panel));
    std::fclose(s);
    EXPECT_EQ(label.m_edge, 0) << "field 10 is not read from a record of 11 fields";
    EXPECT_EQ(label.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    // WS_CHILD, WS_VISIBLE and SS_CENTERIMAGE: 0x40000000 + 0x10000000 + 0x200.
    EXPECT_EQ(label.GetStyle(), static_cast<DWORD>(0x50000200));
    CFont* font = panel->GetFontList()[0];
    // This label expects the CFont object in lParam, where Windows itself has a redraw flag. With
    // 0 there the message still returns 1 but m_font stays null.
    EXPECT_EQ(label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), 0), 1);
    EXPECT_EQ(label.m_font, nullptr) << "a null font object is ignored";
    label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), reinterpret_cast<LPARAM>(font));
    // The label keeps the pointer it was given, not a copy, so the panel's font has to outlive it.
    EXPECT_EQ(label.m_font, font);

    LayoutBytes edged;
    edged.Record({"sttx", "0", "43", "0", "170", "100", "20", "Edge", "1", "1", "1", "0", "-1", "-1"});
    s = edged.Open();
    QVGUI::Static edge;
    EXPECT_TRUE(edge.CreateFromLayout(s, panel));
    std::fclose(s);
    EXPECT_EQ(edge.GetExStyle() & WS_EX_CLIENTEDGE, static_cast<DWORD>(WS_EX_CLIENTEDGE));
}
