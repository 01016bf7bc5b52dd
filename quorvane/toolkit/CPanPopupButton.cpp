// CPanPopupButton: the small flat button that asks its parent for a pop-up.
#include "CPanPopupButton.h"

#include <cstring>

namespace {

// The down-arrow glyph, 7 x 4 pixels, rows of two bytes (most significant bit first,
// 0 = black): rows of 7, 5, 3 and 1 black pixels, centred.
constexpr unsigned char kArrowBits[8] = {0x01, 0xFF, 0x83, 0xFF, 0xC7, 0xFF, 0xEF, 0xFF};
constexpr int kArrowWidth = 7;
constexpr int kArrowHeight = 4;
constexpr COLORREF kCyan = RGB(0, 255, 255);  // the ground every part is drawn over

}  // namespace

CPanPopupButton::CPanPopupButton() = default;
CPanPopupButton::~CPanPopupButton() = default;

// The window is made without WS_VISIBLE, so it stays hidden until the caller shows it.
bool CPanPopupButton::Create(UINT id, CWnd* parent, int x, int y, int cx, int cy, bool arrow) {
    const CRect rect(x, y, x + cx, y + cy);
    if (!CreateEx(0, nullptr, "", WS_CHILD, rect, parent, id))
        return false;
    LoadColours();
    m_arrow = arrow ? 1 : 0;
    return true;
}

// Keeps the pointer only, so the font must outlive the button; the redraw flag is ignored and the
// next paint uses the font.
void CPanPopupButton::SetFont(CFont* font, BOOL) { m_font = font; }

void CPanPopupButton::LoadColours() {
    m_faceColour = ::GetSysColor(COLOR_3DFACE);
    m_frameColour = ::GetSysColor(COLOR_WINDOWFRAME);
    m_highlightColour = ::GetSysColor(COLOR_3DHILIGHT);
    m_shadowColour = ::GetSysColor(COLOR_BTNSHADOW);
    m_darkShadowColour = ::GetSysColor(COLOR_3DDKSHADOW);
    // A text colour set by other means survives a change of system colours while m_systemText is
    // 0.
    if (m_systemText != 0)
        m_textColour = ::GetSysColor(COLOR_BTNTEXT);
}

void CPanPopupButton::OnSysColorChange() {
    LoadColours();
    Invalidate(FALSE);
}

// Paints from the outside in: frame, bevel, caption, arrow. The background and text colours set on
// the way are used by both the caption and the arrow.
void CPanPopupButton::Draw(CDC& dc, int w, int h) {
    dc.FillSolidRect(0, 0, w, h, kCyan);
    dc.FillSolidRect(0, 0, 1, h, m_frameColour);
    dc.FillSolidRect(w - 1, 0, 1, h, m_frameColour);
    dc.FillSolidRect(1, 0, w - 2, 1, m_frameColour);
    dc.FillSolidRect(1, h - 1, w - 2, 1, m_frameColour);
    if (m_pressed != 0) {
        dc.FillSolidRect(1, 1, w - 2, 1, m_darkShadowColour);
        dc.FillSolidRect(1, 2, 1, h - 3, m_darkShadowColour);
        // Reaches right up to the frame, as the pressed look has no bevel on the right or bottom.
        dc.FillSolidRect(2, 2, w - 3, h - 3, m_shadowColour);
        dc.SetBkColor(m_shadowColour);
    } else {
        dc.FillSolidRect(1, 1, w - 3, 1, m_highlightColour);
        dc.FillSolidRect(1, 2, 1, h - 4, m_highlightColour);
        dc.FillSolidRect(1, h - 2, w - 2, 1, m_shadowColour);
        dc.FillSolidRect(2, h - 3, w - 3, 1, m_shadowColour);
        dc.FillSolidRect(w - 2, 1, 1, h - 4, m_shadowColour);
        dc.FillSolidRect(w - 3, 2, 1, h - 5, m_shadowColour);
        // The face fits between a one-pixel highlight and a two-pixel shadow: at width 20 it
        // covers columns 2 to 16, the shadow 17 and 18, the frame 19.
        dc.FillSolidRect(2, 2, w - 5, h - 5, m_faceColour);
        dc.SetBkColor(m_faceColour);
    }
    dc.SetTextColor(m_textColour);

    CString caption;
    GetWindowText(caption);
    if (!caption.IsEmpty()) {
        CFont* oldFont = m_font != nullptr ? dc.SelectObject(m_font) : nullptr;
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        // The height left over by the text, halved to centre it: height 20 with ascent 11 and
        // descent 2 leaves 7, so the text starts at 3, or at 4 when pressed.
        const int room = h - static_cast<int>(tm.tmAscent) - static_cast<int>(tm.tmDescent);
        if (m_pressed != 0) {
            const CRect clip(4, 2, w - 3, h - 3);
            dc.ExtTextOut(4, room / 2 + 1, ETO_CLIPPED, &clip, caption);
        } else {
            const CRect clip(3, 2, w - 3, h - 3);
            dc.ExtTextOut(3, room / 2, ETO_CLIPPED, &clip, caption);
        }
        if (oldFont != nullptr)
            dc.SelectObject(oldFont);
    }

    if (m_arrow != 0) {
        CBitmap glyph;
        CDC glyphDc;
        // The glyph has one bit per pixel, so BitBlt paints its 0 bits in the text colour and its
        // 1 bits in the background colour. The arrow thus follows the colours set above.
        if (glyph.CreateBitmap(kArrowWidth, kArrowHeight, 1, 1, kArrowBits) && glyphDc.CreateCompatibleDC(&dc)) {
            CBitmap* old = glyphDc.SelectObject(&glyph);
            if (m_pressed != 0)
                dc.BitBlt(w - kArrowWidth - 5, (h - kArrowHeight) / 2 + 1, kArrowWidth, kArrowHeight, &glyphDc, 0, 0,
                          SRCCOPY);
            else
                dc.BitBlt(w - kArrowWidth - 6, (h - kArrowHeight) / 2, kArrowWidth, kArrowHeight, &glyphDc, 0, 0,
                          SRCCOPY);
            glyphDc.SelectObject(old);
        }
    }
}

void CPanPopupButton::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    CDC memory;
    CBitmap surface;
    // The bitmap is made to match the window's DC, because a new memory DC holds a monochrome
    // bitmap and would give a surface without colours.
    if (!memory.CreateCompatibleDC(&dc) || !surface.CreateCompatibleBitmap(&dc, w, h))
        return;
    CBitmap* old = memory.SelectObject(&surface);
    Draw(memory, w, h);
    dc.BitBlt(0, 0, w, h, &memory, 0, 0, SRCCOPY);
    // The surface is destroyed before the memory DC, and GDI does not delete a bitmap that is
    // still selected.
    memory.SelectObject(old);
}

CPoint CPanPopupButton::RightBottom() const {
    CRect rect;
    GetWindowRect(&rect);
    return CPoint(rect.right, rect.bottom);
}

void CPanPopupButton::OnLButtonDown(UINT, CPoint) {
    // Kept in a local because the parent may destroy the button during the request, and the object
    // deletes itself with its window.
    const HWND self = m_hWnd;
    m_pressed = 1;
    Invalidate(FALSE);
    // Paints the pressed look at once, since SendMessage returns only when the parent has
    // finished.
    UpdateWindow();
    const CPoint corner = RightBottom();
    // The screen corner travels as two 16-bit words. Left of the primary monitor x is negative,
    // -100 arriving as 0xFF9C, so the parent has to read the words as signed.
    if (CWnd* parent = GetParent())
        parent->SendMessage(kPopupRequest, static_cast<WPARAM>(m_commandId),
                            MAKELPARAM(static_cast<WORD>(corner.x), static_cast<WORD>(corner.y)));
    if (!::IsWindow(self))
        return;  // the parent closed the dialog meanwhile
    m_pressed = 0;
    Invalidate(FALSE);
}

// The button must therefore be made with new and not deleted by its parent once it has a window.
void CPanPopupButton::PostNcDestroy() { delete this; }
