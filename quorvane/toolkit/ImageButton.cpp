// QVGUI::ImageButton: the image push button of the layouts.
#include "ImageButton.h"

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Builds a push button from a layout record, draws it as a bitmap cell or a raised face, and
// reports clicks and timer ticks to its owner. The mouse handlers share three members: m_state is
// the look shown, m_armed lets OnMouseMove change that look as the pointer crosses the edge, and
// m_tracking marks a press begun on this button. OnLButtonDown sets them by mode; OnLButtonUp then
// reports the click through PostClick or, outside the button, puts the look back.
constexpr std::size_t kImageFields = 12;  // fields 10 and 11 are read from 12 fields on
constexpr std::size_t kModeField = 12;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE;

// The values are those of layout field 12. Any other value still tracks and captures a press, but
// the switches then change no look and send no click.
enum Mode : long { kPush = 0, kToggle = 1, kLatchedPush = 2, kStayDown = 3, kSynchronous = 4 };

}  // namespace

ImageButton::ImageButton() = default;
ImageButton::~ImageButton() = default;

CWnd* ImageButton::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* button = new ImageButton;
    button->CreateFromLayout(stream, parent);
    return button;
}

BOOL ImageButton::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

bool ImageButton::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    m_owner = parent;
    BasePanel::TakeOrRead(*this, stream);
    // Twelve fields give only the image position and leave m_mode as it was; the mode needs a
    // thirteenth.
    if (GetFieldCount() >= kImageFields) {
        m_imageX = m_fields[10].AsLong();
        m_imageY = m_fields[11].AsLong();
        if (GetFieldCount() > kModeField)
            m_mode = m_fields[kModeField].AsLong();
    }
    const char* cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    return BasePanel::CreateControlWindow(*this, *this, cls, kButtonStyle, 0, parent);
}

int ImageButton::GetFontIndex() { return m_imageX == -1 && m_imageY == -1 ? 1 : -1; }

void ImageButton::SetAuxValue(CBitmap* value) { m_imageSource = value; }

// ---- the panel's operations

void ImageButton::Repaint() {
    if (m_hWnd == nullptr)
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void ImageButton::SetPressed() {
    m_state = 1;
    Repaint();
}

void ImageButton::Toggle() {
    m_state = m_state == 1 ? 0 : 1;
    Repaint();
}

void ImageButton::SetNormal() {
    m_state = 0;
    Repaint();
}

void ImageButton::Reset() {
    m_state = 0;
    m_armed = 0;
    Repaint();
}

void ImageButton::CancelPress() {
    m_state = 0;
    m_armed = 0;
    if (m_hWnd != nullptr && CWnd::GetCapture() == this)
        ::ReleaseCapture();
    Repaint();
}

void ImageButton::SetState2() {
    m_state = 2;
    Repaint();
}

// The flag is kept apart from m_state because a press changes the state; OnLButtonUp reads
// m_latched to restore the held look after a release outside in modes 2 and 4.
void ImageButton::Latch() {
    if (m_latched != 0)
        return;
    SetPressed();
    m_latched = 1;
}

void ImageButton::Unlatch() {
    if (m_latched == 0)
        return;
    SetNormal();
    m_latched = 0;
}

// ---- messages

LRESULT ImageButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETFONT) {
        if (lParam != 0)
            m_font = reinterpret_cast<CFont*>(lParam);
        return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

bool ImageButton::HasImage() const { return m_imageSource != nullptr && !(m_imageX == -1 && m_imageY == -1); }

bool ImageButton::PaintImageOrFace(CDC& dc, const CRect& client) {
    if (!HasImage()) {
        DrawRaisedFace(dc, client, m_state, m_imageX != -1 && m_imageY != -1);
        return true;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return false;
    CBitmap* old = memory.SelectObject(m_imageSource);
    if (old == nullptr)
        return false;
    const int h = client.Height();
    // The state picks the cell: with m_imageY 40, a client height of 20 and state 2, copying
    // starts at row 40 + 2 * 20 = 80.
    dc.BitBlt(0, 0, client.Width(), h, &memory, static_cast<int>(m_imageX), static_cast<int>(m_imageY) + m_state * h,
              SRCCOPY);
    // GDI allows a bitmap in only one device context at a time, so the shared bitmap must be taken
    // out again before other buttons can select it.
    memory.SelectObject(old);
    return true;
}

void ImageButton::DrawRaisedFace(CDC& dc, CRect rect, int state, bool arrow) {
    const int push = state == 1 ? 1 : 0;
    // Worked out before rect shrinks below. A face of 100 by 25 at the origin puts the arrow's
    // corners at (88, 10), (92, 14) and (96, 10); pressed, each moves one pixel right and down.
    const int dx = static_cast<int>(rect.left) + rect.Width() - 12 + push;
    const int dy = static_cast<int>(rect.top) + (rect.Height() - 5) / 2 + push;
    const POINT corners[3] = {{dx, dy}, {dx + 4, dy + 4}, {dx + 8, dy}};
    CRgn arrowRegion;
    arrowRegion.CreatePolygonRgn(corners, 3, ALTERNATE);

    if (state == 1)
        dc.Draw3dRect(&rect, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
    else
        dc.Draw3dRect(&rect, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    rect.DeflateRect(1, 1);
    if (state == 1)
        dc.Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DLIGHT));
    else
        dc.Draw3dRect(&rect, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    rect.DeflateRect(1, 1);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_3DFACE));

    // Painted after the face is filled, since the fill would cover it.
    if (arrow) {
        CBrush brush(::GetSysColor(COLOR_3DDKSHADOW));
        CBrush* old = dc.SelectObject(&brush);
        dc.PaintRgn(&arrowRegion);
        dc.SelectObject(old);
    }
}

void ImageButton::PaintCaption(CDC& dc, CRect rect, const char* text, COLORREF colour, UINT format) {
    // With DT_CENTER the inset moves the text by half its size: in a width of 100 the caption is
    // centred between 5 and 100.
    rect.left += 5;
    if (m_state == 1)
        rect.OffsetRect(1, 1);
    dc.SetMapMode(MM_TEXT);
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = m_font != nullptr ? dc.SelectObject(m_font) : nullptr;
    dc.SetTextColor(colour);
    dc.DrawText(text, -1, &rect, format);
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
}

void ImageButton::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Ends here after a drawn cell as well as after a failed one; the caption belongs to the
    // raised face alone.
    if (!PaintImageOrFace(dc, client) || HasImage())
        return;
    PaintCaption(dc, client, m_windowText, ::GetSysColor(COLOR_BTNTEXT), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void ImageButton::PostClick(bool send) {
    CWnd* owner = m_owner != nullptr ? m_owner : GetParent();
    if (owner == nullptr || owner->m_hWnd == nullptr)
        return;
    const WPARAM id = static_cast<WPARAM>(GetDlgCtrlID());
    if (send)
        owner->SendMessage(WM_COMMAND, id, 0);
    else
        owner->PostMessage(WM_COMMAND, id, 0);
}

void ImageButton::OnLButtonDown(UINT, CPoint) {
    if (m_state == 2)
        return;
    SetFocus();
    switch (m_mode) {
    case kPush:
        SetPressed();
        m_armed = 1;
        break;
    case kToggle:
        // Saved before Toggle so that a release outside can undo it: a button at 1 saves 1, shows
        // 0 and goes back to 1.
        m_pressedFrom = m_state;
        Toggle();
        break;
    case kLatchedPush:
        SetPressed();
        Toggle();
        m_armed = 1;
        break;
    case kStayDown:
        // Leaves before m_tracking is set, so the release that follows posts no further click.
        if (m_state == 1)
            return;
        SetPressed();
        m_armed = 1;
        break;
    case kSynchronous:
        m_armed = 1;
        SetPressed();
        break;
    default:
        break;
    }
    m_tracking = 1;
    SetCapture();
}

void ImageButton::OnLButtonUp(UINT, CPoint point) {
    // Kept in a local because the button may be destroyed during the mode 4 send; after that no
    // member may be read.
    const HWND self = m_hWnd;
    if (m_state != 2 && m_tracking != 0) {
        CRect client;
        GetClientRect(&client);
        const bool inside = client.PtInRect(point);
        m_tracking = 0;
        if (inside) {
            switch (m_mode) {
            case kPush:
                Reset();
                PostClick(false);
                break;
            case kToggle:
            case kStayDown:
                PostClick(false);
                m_armed = 0;
                break;
            case kLatchedPush:
                PostClick(false);
                Reset();
                break;
            case kSynchronous:
                // Cleared before the send, so moves handled while the owner is still busy do not
                // change the look, and no member has to be written afterwards.
                m_armed = 0;
                PostClick(true);  // the owner may destroy the button meanwhile
                if (!::IsWindow(self))
                    return;
                break;
            default:
                break;
            }
        } else {
            switch (m_mode) {
            case kPush:
            case kStayDown:
                Reset();
                break;
            case kToggle:
                m_state = m_pressedFrom;
                m_armed = 0;
                Repaint();
                break;
            case kLatchedPush:
                // Reset disarms the button but also sets state 0, so the latched look has to be
                // set again after it.
                Reset();
                if (m_latched != 0)
                    SetPressed();
                else
                    SetNormal();
                break;
            case kSynchronous:
                m_armed = 0;
                if (m_latched != 0)
                    SetPressed();
                else
                    SetNormal();
                break;
            default:
                break;
            }
        }
    }
    // Stands outside the tracking test, so the capture is given back even when the button became
    // inactive during the press.
    if (::GetCapture() == self)
        ::ReleaseCapture();
    Default();
}

void ImageButton::OnMouseMove(UINT, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        if (m_armed != 0 && m_state == 0)
            SetPressed();
    } else if (m_armed != 0 && m_state == 1) {
        SetNormal();
    }
    Default();
}

// Sent, not posted, so the handler returns only after the owner has dealt with the tick. The
// lParam tells it from a click, which carries 0.
void ImageButton::OnTimer(UINT_PTR) {
    CWnd* owner = m_owner != nullptr ? m_owner : GetParent();
    if (owner != nullptr && owner->m_hWnd != nullptr)
        owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), kTimerCommand);
}

}  // namespace QVGUI
