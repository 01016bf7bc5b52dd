// QVGUI::CMenuListBox: the drop-down list of a pop-up image button.
#include "CMenuListBox.h"

namespace QVGUI {

namespace {

// The borderless pop-up frame that holds the list; it dies with its window.
class DropFrame : public CWnd {
public:
    // Runs after the window's last message, so a frame has to come from new and nobody may use it
    // once its window is destroyed.
    void PostNcDestroy() override { delete this; }
};

}  // namespace

CMenuListBox::CMenuListBox() = default;
CMenuListBox::~CMenuListBox() = default;

bool CMenuListBox::Popup(CWnd* owner, const RECT* anchor, bool above) {
    m_owner = owner;
    if (anchor == nullptr)
        return false;
    auto* frame = new DropFrame;
    if (!frame->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_BORDER, *anchor, owner, 0)) {
        delete frame;
        return false;
    }
    m_frame = frame;
    CRect client;
    frame->GetClientRect(&client);
    if (!Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, client, frame, kListId)) {
        frame->DestroyWindow();
        m_frame = nullptr;
        return false;
    }
    // The row height follows the font, so the font is set before the list is measured.
    SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    // The list shows whole rows: the frame takes the list's height.
    CRect listRect, frameRect;
    GetWindowRect(&listRect);
    frame->GetWindowRect(&frameRect);
    frame->GetClientRect(&client);
    // Usually negative: a client height of 100 with rows of 16 leaves a list of 96, so d is -4 and
    // the frame shrinks by 4.
    const int d = listRect.Height() - client.Height();
    if (above)
        frameRect.top -= d;
    else
        frameRect.bottom += d;
    frame->MoveWindow(&frameRect, TRUE);
    SetFocus();
    // Capture brings presses outside the list to OnLButtonDown, which closes it.
    SetCapture();
    return true;
}

void CMenuListBox::Choose(WPARAM row) {
    // Posted before Close, which deletes this object; the owner handles it later.
    if (m_owner != nullptr && ::IsWindow(m_owner->GetSafeHwnd()))
        m_owner->PostMessage(WM_COMMAND, row, 0);
    Close();
}

// The object is gone when this returns, so callers must touch no member afterwards.
void CMenuListBox::Close() {
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_frame != nullptr)
        m_frame->DestroyWindow();  // the list goes with it and deletes itself
    else
        DestroyWindow();
}

void CMenuListBox::OnMouseMove(UINT, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        // Marks the posted press as a hover, so that OnLButtonDown selects without choosing.
        m_hoverClickPending = 1;
        PostMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
    }
}

void CMenuListBox::OnLButtonDown(UINT, CPoint point) {
    CRect client, window;
    GetClientRect(&client);
    GetWindowRect(&window);
    CPoint screen = point;
    ClientToScreen(&screen);
    if (client.PtInRect(point)) {
        if (m_hoverClickPending != 0) {
            m_hoverClickPending = 0;
            Default();  // the list selects the row under the pointer
            SetCapture();
            return;
        }
        // Selects the clicked row first, so that GetCurSel returns it.
        Default();
        Choose(static_cast<WPARAM>(GetCurSel()));
        return;
    }
    // Under capture a press on the bar arrives as a client press. Capture is let go so the bar can
    // track the mouse, and taken back afterwards.
    if (window.PtInRect(screen)) {  // the scroll bar
        ::ReleaseCapture();
        SendMessage(WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
        SetCapture();
        return;
    }
    Close();
}

void CMenuListBox::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (ch == VK_RETURN) {
        // Without a selection GetCurSel gives -1, which the owner receives just as it does Escape.
        Choose(static_cast<WPARAM>(GetCurSel()));
        return;
    }
    if (ch == VK_ESCAPE) {
        Choose(static_cast<WPARAM>(-1));
        return;
    }
    CListBox::OnKeyDown(ch, repeat, flags);
}

UINT CMenuListBox::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CMenuListBox::PostNcDestroy() { delete this; }

}  // namespace QVGUI
