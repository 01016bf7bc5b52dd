// QVGUI::Static: the text label of the layouts.
#include "Static.h"

#include <string>

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Builds a text label from its layout record and paints it. CreateFromLayout turns the record's
// fields into the edge, the font index and two colours before it creates the window; WindowProc
// then keeps the font that a panel sends, and OnPaint draws from all of these. Two special values
// share the colour members with real colours, so GetTextColor, GetBackColor and OnPaint test for
// them before using a colour.
constexpr std::size_t kStaticFields = 14;
constexpr DWORD kStaticStyle = WS_CHILD | WS_VISIBLE | 0x200;  // 0x50000200

// Packs the parts with red in the low byte: 255, 128, 0 gives 255 + 32768 = 33023 (0x0080FF). The
// parts are not masked, so each must lie in 0 to 255 or it spills into the next one.
COLORREF ColourOf(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return static_cast<COLORREF>(r) + 256u * g + 65536u * b;
}

}  // namespace

Static::Static() = default;
Static::~Static() = default;

CWnd* Static::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* label = new Static;
    label->CreateFromLayout(stream, parent);
    return label;
}

bool Static::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    if (GetFieldCount() >= kStaticFields) {
        m_edge = m_fields[10].AsLong();
        m_fontIndex = m_fields[11].AsLong();
        std::uint16_t r = 0, g = 0, b = 0;
        m_textColor = m_fields[12].AsColour(&r, &g, &b) ? ColourOf(r, g, b) : ::GetSysColor(COLOR_BTNTEXT);
        if (m_fields[13].AsColour(&r, &g, &b)) {
            m_backColor = ColourOf(r, g, b);
        } else {
            // -1 stores a real colour, which GetBackColor reports. Any number other than -1 and -2
            // leaves kNoColour, which also paints on the button face but is reported as no colour.
            const long v = m_fields[13].AsLong();
            if (v == -1)
                m_backColor = ::GetSysColor(COLOR_BTNFACE);
            else if (v == -2)
                m_backColor = kTransparent;
        }
    }
    return BasePanel::CreateControlWindow(*this, *this, nullptr, kStaticStyle, m_edge, parent);
}

// On false *out is left untouched, so a default that the caller put there stands.
bool Static::GetTextColor(std::uint32_t* out) {
    if (m_textColor == kNoColour || m_textColor == kTransparent)
        return false;
    *out = m_textColor;
    return true;
}

bool Static::GetBackColor(std::uint32_t* out) {
    if (m_backColor == kNoColour || m_backColor == kTransparent)
        return false;
    *out = m_backColor;
    return true;
}

int Static::GetFontIndex() { return static_cast<int>(m_fontIndex); }

LRESULT Static::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Here lParam carries a CFont pointer, not the redraw flag of the standard message, and wParam
    // is ignored. Only the pointer is kept, so the font must live as long as the label may paint.
    if (msg == WM_SETFONT) {
        if (lParam != 0)
            m_font = reinterpret_cast<CFont*>(lParam);
        return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void Static::OnPaint() {
    // Needed even when nothing is drawn: it validates the update region, and without that WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    dc.SetMapMode(MM_TEXT);
    if (m_font == nullptr)
        return;
    CFont* oldFont = dc.SelectObject(m_font);
    CRect client;
    GetClientRect(&client);
    if (m_backColor != kTransparent) {
        // A record without a background colour paints on the button face.
        const COLORREF back = m_backColor == kNoColour ? ::GetSysColor(COLOR_BTNFACE) : m_backColor;
        dc.FillSolidRect(&client, back);
        dc.SetBkColor(back);  // the text cells match the fill
    } else {
        dc.SetBkMode(TRANSPARENT);
    }
    CString text;
    GetWindowText(text);
    UINT format = DT_WORDBREAK | DT_LEFT | DT_TOP;
    if (m_edge != 0) {
        // A boxed value keeps its text off the sunken edge, and a one-line value that fits
        // sits in the middle of the box's height.
        client.DeflateRect(kEdgeMargin, 0);
        const std::string value = static_cast<const char*>(text);
        // DT_VCENTER works only together with DT_SINGLELINE, so text that must wrap stays at the
        // top. In a client area 60 wide, 56 remain inside the margins: a text 50 wide is centred,
        // one of 58 wraps.
        if (value.find('\n') == std::string::npos && dc.GetTextExtent(text).cx <= client.Width())
            format = DT_SINGLELINE | DT_LEFT | DT_VCENTER;
    }
    if (m_enabled != 0) {
        dc.SetTextColor(m_textColor == kNoColour || m_textColor == kTransparent ? ::GetSysColor(COLOR_BTNTEXT)
                                                                               : m_textColor);
        dc.DrawText(text, &client, format);
    } else {
        // Embossed: a highlight copy one pixel down and right, the shadow over it.
        CRect shifted = client;
        shifted.OffsetRect(1, 1);
        dc.SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.DrawText(text, &shifted, format);
        // An opaque background would fill the text cells and wipe out the highlight copy just
        // drawn.
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        dc.DrawText(text, &client, format);
    }
    dc.SelectObject(oldFont);
}

}  // namespace QVGUI
