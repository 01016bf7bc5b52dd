// QVGUI::FilterRadio: the flat radio item of the filter sheets.
#include "FilterRadio.h"

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Builds a selectable text band from a layout record, paints it, and turns mouse presses into
// selections and click messages. The selection and enabling methods set m_state together with two
// cached colours and then repaint; OnPaint uses the colours and never looks at the state. A press
// selects or toggles, an armed press follows the pointer in and out, and the release posts the
// click and disarms. The record must be read before the window is created, and the window must
// exist before the enabled state is applied to it.
constexpr std::size_t kRadioFields = 14;
constexpr DWORD kRadioStyle = WS_CHILD | WS_VISIBLE;

enum Mode : long { kSelect = 0, kToggle = 1, kSelectOnce = 2 };

}  // namespace

FilterRadio::FilterRadio() { SetColours(false); }
FilterRadio::~FilterRadio() = default;

CWnd* FilterRadio::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* radio = new FilterRadio;
    radio->CreateFromLayout(stream, parent);
    return radio;
}

BOOL FilterRadio::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

bool FilterRadio::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    m_owner = parent;
    BasePanel::TakeOrRead(*this, stream);
    // With 17 fields, fields 10 to 14 are taken and the last loop fills m_numbers[0] and
    // m_numbers[1]; the other two keep their values. Below 14 fields none of these members change.
    const std::size_t n = GetFieldCount();
    if (n >= kRadioFields) {
        long* numbers[] = {&m_edge, &m_mode, &m_indent, &m_fontIndex};
        for (std::size_t i = 0; i < 4; ++i)
            *numbers[i] = m_fields[10 + i].AsLong();
        if (n > 14)
            m_fields[14].GetText(m_text, sizeof m_text);
        for (std::size_t i = 0; i < 4 && 15 + i < n; ++i)
            m_numbers[i] = m_fields[15 + i].AsLong();
    }
    const char* cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    if (!BasePanel::CreateControlWindow(*this, *this, cls, kRadioStyle, m_edge, parent))
        return false;
    if (m_enabled == 0) {
        Disable();
    } else {
        m_enabled = 0;  // so that Enable takes the radio's enabled look
        Enable();
    }
    return true;
}

int FilterRadio::GetFontIndex() { return static_cast<int>(m_fontIndex); }

void FilterRadio::SetEnabled(int enabled) {
    if (enabled == 0)
        Disable();
    else
        Enable();
}

void FilterRadio::SetSheetText(const char* text) {
    std::snprintf(m_text, sizeof m_text, "%s", text != nullptr ? text : "");
}

void FilterRadio::SetColours(bool selected) {
    m_bandColour = ::GetSysColor(selected ? COLOR_ACTIVECAPTION : COLOR_3DLIGHT);
    m_textColour = ::GetSysColor(selected ? COLOR_3DLIGHT : COLOR_BTNTEXT);
}

void FilterRadio::Repaint() {
    if (m_hWnd == nullptr)
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void FilterRadio::Select() {
    m_state = 1;
    SetColours(true);
    Repaint();
}

void FilterRadio::Deselect() {
    m_state = 0;
    SetColours(false);
    Repaint();
}

// Every state but 1 leads to selected, 2 included, so OnLButtonDown turns state 2 away first.
void FilterRadio::ToggleSelect() {
    if (m_state == 1)
        Deselect();
    else
        Select();
}

// The early return keeps a selected radio selected when it is enabled again; without it the reset
// to state 0 would drop the selection.
void FilterRadio::Enable() {
    if (m_enabled != 0)
        return;
    m_enabled = 1;
    SetColours(false);
    m_armed = 0;
    m_state = 0;
    if (m_hWnd != nullptr)
        EnableWindow(TRUE);
    Repaint();
}

void FilterRadio::Disable() {
    m_enabled = 0;
    SetColours(false);
    m_state = 2;
    if (m_hWnd != nullptr)
        EnableWindow(FALSE);
    Repaint();
}

LRESULT FilterRadio::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The font comes as a CFont pointer in lParam, not as the usual HFONT in wParam. Only the
    // pointer is kept, so the CFont must outlive its use here; a zero lParam keeps the earlier
    // font.
    if (msg == WM_SETFONT) {
        if (lParam != 0)
            m_font = reinterpret_cast<CFont*>(lParam);
        return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

BOOL FilterRadio::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

void FilterRadio::OnPaint() {
    // Constructed before the font test because CPaintDC validates the update region; returning
    // without it would make Windows send WM_PAINT again and again.
    CPaintDC dc(this);
    if (m_font == nullptr)
        return;
    dc.SetMapMode(MM_TEXT);
    CFont* oldFont = dc.SelectObject(m_font);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bandColour);
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    CRect text = client;
    text.left += m_indent;
    CString caption;
    GetWindowText(caption);
    dc.DrawText(caption, &text, DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}

void FilterRadio::OnLButtonDown(UINT, CPoint) {
    if (m_state == 2) {
        Default();
        return;
    }
    SetFocus();
    switch (m_mode) {
    case kToggle:
        ToggleSelect();
        break;
    case kSelectOnce:
        if (m_state == 1)
            return;
        Select();
        m_armed = 1;
        break;
    case kSelect:
        Select();
        m_armed = 1;
        break;
    default:
        break;
    }
    // Capture brings moves and the release here even from outside the window, so OnMouseMove and
    // OnLButtonUp can see a press dragged off.
    SetCapture();
}

void FilterRadio::OnLButtonUp(UINT, CPoint point) {
    if (m_state != 2) {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point) && m_mode >= kSelect && m_mode <= kSelectOnce) {
            CWnd* owner = m_owner != nullptr ? m_owner : GetParent();
            if (owner != nullptr)
                owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
        }
        m_armed = 0;  // every release ends the press
    }
    // Stands outside the state test, so a radio disabled during a press still gives up the mouse.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Default();
}

void FilterRadio::OnMouseMove(UINT, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        if (m_armed != 0 && m_state == 0)
            Select();
    } else if (m_armed != 0 && m_state == 1) {
        Deselect();
    }
    Default();
}

}  // namespace QVGUI
