// QVGUI::Separator: a 3-D divider line or a piece of the panel's picture.
#include "Separator.h"

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Creates a small child window from a layout record and paints it in one of two ways: a block
// copied from a lent bitmap, or a filled area with an optional two-pixel line. The record's values
// are read once at creation and OnPaint picks the way from them each time. The bitmap arrives
// separately through SetAuxValue, which asks for a repaint because the window may already have
// been painted without it.
constexpr std::size_t kSeparatorFields = 17;
constexpr DWORD kSeparatorStyle = WS_CHILD | WS_VISIBLE | 0x200;  // 0x50000200

int FillColourIndex(long fill) {
    switch (fill) {
        case 0: return COLOR_3DDKSHADOW;
        case 1: return COLOR_3DSHADOW;
        case 3: return COLOR_3DLIGHT;
        case 4: return COLOR_3DHILIGHT;
        default: return COLOR_3DFACE;
    }
}

}  // namespace

Separator::Separator() = default;
Separator::~Separator() = default;

CWnd* Separator::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* separator = new Separator;
    separator->CreateFromLayout(stream, parent);
    return separator;
}

bool Separator::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    // A shorter record keeps the defaults: face colour, a raised horizontal line and no picture.
    if (GetFieldCount() >= kSeparatorFields) {
        m_field10 = m_fields[10].AsLong();
        m_fill = m_fields[11].AsLong();
        m_sunken = m_fields[12].AsLong();
        m_pictureLeft = m_fields[13].AsLong();
        m_pictureTop = m_fields[14].AsLong();
        m_verticalLine = m_fields[15].AsLong();
        m_noLine = m_fields[16].AsLong();
    }
    return BasePanel::CreateControlWindow(*this, *this, nullptr, kSeparatorStyle, 0, parent);
}

void Separator::SetAuxValue(CBitmap* picture) {
    m_picture = picture;
    if (::IsWindow(m_hWnd))
        InvalidateRect(nullptr, TRUE);
}

BOOL Separator::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessage(parent, WM_COMMAND, wParam, lParam);
    return TRUE;
}

// Erasing is suppressed because OnPaint covers the whole client area itself, which avoids flicker.
BOOL Separator::OnEraseBkgnd(CDC*) { return TRUE; }

void Separator::OnPaint() {
    // The paint context is made before any return, since making it validates the window. Otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // One coordinate other than -1 is enough to choose the picture, and then neither fill nor line
    // is drawn.
    if (m_pictureLeft != -1 || m_pictureTop != -1) {
        if (m_picture == nullptr || m_picture->GetSafeHandle() == nullptr)
            return;
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(m_picture);
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, static_cast<int>(m_pictureLeft),
                  static_cast<int>(m_pictureTop), SRCCOPY);
        // The lent bitmap must leave the memory context before that is destroyed, because a bitmap
        // can be selected into only one context at a time.
        memory.SelectObject(old);
        return;
    }
    dc.FillSolidRect(&client, ::GetSysColor(FillColourIndex(m_fill)));
    if (m_noLine)
        return;
    // Drawn in client coordinates: the middle of the client area.
    CRect line = m_verticalLine ? CRect(client.Width() / 2, 0, client.Width() / 2 + 2, client.Height())
                                : CRect(0, client.Height() / 2, client.Width(), client.Height() / 2 + 2);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW), light = ::GetSysColor(COLOR_3DHILIGHT);
    // The first colour goes to the top and left edges, the second to the bottom and right. In a
    // client area of 100 by 10 the horizontal line covers rows 5 and 6, one row of each colour.
    dc.Draw3dRect(&line, m_sunken ? shadow : light, m_sunken ? light : shadow);
}

}  // namespace QVGUI
