// QVGUI::MFolder: the header of a collapsible section of a panel.
#include "MFolder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Draws a section header and folds the section by resizing its own window, hiding or releasing the
// controls inside and shifting what lies below. Ids are collected first and then bound to window
// pointers, so the controls' windows must exist at binding time. An icon click or SetClosed leads
// to Close or Open, and both pass the height difference to ShiftFollowers, which applies it to
// followers, enclosing folders and the owning panel alike. The full height is the open size and
// the header height the closed one.
constexpr std::size_t kFolderFields = 14;

// CWnd and Reader are separate bases of a control, so a cross cast is needed; it gives null for a
// window without a Reader part.
Reanimation::Reader* ReaderOf(CWnd* wnd) { return dynamic_cast<Reanimation::Reader*>(wnd); }

// The folder's own id is left out so that it never hides or moves itself: ids 5, 7, 9 with own id
// 7 add 5 and 9. Repeated calls append.
void AppendIds(std::vector<long>& to, const long* ids, int count, long own) {
    for (int i = 0; i < count; ++i)
        if (ids[i] != own)
            to.push_back(ids[i]);
}

// Ids without a live window are skipped silently. Results are appended, so binding the same ids
// twice would list a control twice and shift it by twice the amount.
void Bind(std::vector<CWnd*>& to, const std::vector<long>& ids, CWnd* parent) {
    if (parent == nullptr || !::IsWindow(parent->GetSafeHwnd()))
        return;
    for (long id : ids)
        if (CWnd* wnd = parent->GetDlgItem(static_cast<int>(id)); wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd()))
            to.push_back(wnd);
}

}  // namespace

MFolder::MFolder() = default;
MFolder::~MFolder() = default;

CWnd* MFolder::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* folder = new MFolder;
    folder->CreateFromLayout(stream, parent);
    return folder;
}

bool MFolder::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    if (GetFieldCount() >= kFolderFields) {
        m_iconX = m_fields[10].AsLong();
        m_iconY = m_fields[11].AsLong();
        m_fontIndex = m_fields[12].AsLong();
    }
    m_owner = parent;
    const char* cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    CreateEx(0, cls, m_windowText, WS_CHILD | WS_VISIBLE, static_cast<int>(m_left), static_cast<int>(m_top),
             static_cast<int>(m_width), static_cast<int>(m_height), parent != nullptr ? parent->GetSafeHwnd() : nullptr,
             reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_controlId)));
    // The layout height counts as the open height; Open grows the folder back to it after a close.
    m_fullHeight = m_height;
    if (!::IsWindow(m_hWnd))
        return false;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return true;
}

// ---- opening and closing

bool MFolder::AnyEnclosingClosed() const {
    for (const MFolder* f : m_enclosing)
        if (f->m_closed != 0)
            return true;
    return false;
}

bool MFolder::SetClosed(int closed) {
    // Compares truth values, so 5 and 1 both mean closed.
    if ((closed != 0) == (m_closed != 0))
        return true;
    return closed != 0 ? Close() : Open();
}

// The window takes height with its left, top and width kept; so does the Reader.
void MFolder::ResizeTo(long height) {
    // The Reader's height is updated together with the window's. SWP_NOMOVE makes the two zero
    // coordinates below ignored.
    m_height = height;
    if (::IsWindow(m_hWnd))
        SetWindowPos(nullptr, 0, 0, static_cast<int>(m_width), static_cast<int>(height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MFolder::Close() {
    // True here means only that nothing failed; the open or closed state stays as it was. Refusing
    // while an enclosing folder is closed also keeps that folder's full height in step with its
    // contents.
    if (AnyEnclosingClosed() || m_shown == 0)
        return true;
    CRect rect;
    GetWindowRect(&rect);
    // Taken from the window before it shrinks: a window 120 high with a header of 16 gives 104,
    // and the followers move up by 104.
    const long d = rect.Height() - m_headerHeight;
    ResizeTo(m_headerHeight);
    for (CWnd* c : m_insideControls)
        if (Reader* r = ReaderOf(c))
            r->HoldHidden();
    if (!ShiftFollowers(-d))
        return false;
    m_closed = 1;
    return true;
}

bool MFolder::Open() {
    if (AnyEnclosingClosed() || m_shown == 0)
        return true;
    // Uses the stored full height, since the window is now only header high.
    const long d = m_fullHeight - m_headerHeight;
    ResizeTo(m_fullHeight);
    if (!ShiftFollowers(d))
        return false;
    m_closed = 0;
    // The inside controls come back last, after the folder has regained its height and the
    // followers have made room.
    for (CWnd* c : m_insideControls)
        if (Reader* r = ReaderOf(c))
            r->ReleaseHide();
    return true;
}

// A control without a Reader part only turns the result false; the remaining controls, the
// enclosing folders and the panel are still adjusted.
bool MFolder::ShiftFollowers(long delta) {
    bool ok = true;
    for (CWnd* c : m_belowControls) {
        if (Reader* r = ReaderOf(c))
            r->ShiftBy(delta, true, false, true);
        else
            ok = false;
    }
    for (MFolder* f : m_enclosing) {
        f->ShiftBy(delta, false, false, true);
        // Without this an enclosing folder would later reopen at its old size. If it was 200 high
        // and this folder closes by 104, it must reopen at 96.
        f->m_fullHeight += delta;
    }
    auto* panel = dynamic_cast<BasePanel*>(m_owner);
    if (panel == nullptr)
        return false;
    panel->GrowHeight(delta);
    return ok;
}

// ---- linking

void MFolder::SetOpenIds(const long* ids, int count) { AppendIds(m_insideIds, ids, count, m_controlId); }
// The "closed" ids are the controls below the folder, which move; the "open" ids are those inside
// it, which are hidden.
void MFolder::SetClosedIds(const long* ids, int count) { AppendIds(m_belowIds, ids, count, m_controlId); }
void MFolder::BindOpenCtrls(CWnd* parent) { Bind(m_insideControls, m_insideIds, parent); }
void MFolder::BindClosedCtrls(CWnd* parent) { Bind(m_belowControls, m_belowIds, parent); }

// Links that are not MFolder objects are ignored. The pointers are borrowed and must stay valid
// while this folder is used.
void MFolder::AddEnclosingFolder(FolderLinks* folder) {
    if (auto* f = dynamic_cast<MFolder*>(folder))
        m_enclosing.push_back(f);
}

// Changes the remembered height only; the window takes it at the next Open.
void MFolder::AddFullHeight(long delta) { m_fullHeight += delta; }

// ---- Reader

int MFolder::GetFontIndex() { return static_cast<int>(m_fontIndex); }
void MFolder::SetAuxValue(CBitmap* value) { m_imageSource = value; }

// ---- messages

BOOL MFolder::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Sent synchronously to the owner. The command counts as handled whether or not there was an
    // owner to receive it.
    if (m_owner != nullptr && ::IsWindow(m_owner->GetSafeHwnd()))
        m_owner->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

LRESULT MFolder::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The font is expected as a CFont pointer in lParam, and the object must outlive its use here.
    // The header height follows it: a font height of -11 gives a header of 22.
    if (msg == WM_SETFONT) {
        if (lParam != 0) {
            m_font = reinterpret_cast<CFont*>(lParam);
            LOGFONT lf{};
            if (m_font->GetLogFont(&lf) != 0)
                m_headerHeight = 2 * std::abs(static_cast<int>(lf.lfHeight));
        }
        return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void MFolder::OnPaint() {
    CPaintDC dc(this);
    CString caption;
    GetWindowText(caption);
    CFont* oldFont = m_font != nullptr ? dc.SelectObject(m_font) : nullptr;
    const int tw = dc.GetTextExtent(caption).cx;

    if (m_imageSource != nullptr && m_imageSource->GetSafeHandle() != nullptr) {
        CDC memory;
        if (!memory.CreateCompatibleDC(&dc)) {
            if (oldFont != nullptr)
                dc.SelectObject(oldFont);
            return;
        }
        CBitmap* old = memory.SelectObject(m_imageSource);
        if (old == nullptr) {
            if (oldFont != nullptr)
                dc.SelectObject(oldFont);
            return;
        }
        // The state selects the icon cell: with icon y 20, open copies from row 20 and closed from
        // row 29.
        dc.BitBlt(m_iconRect.left, m_iconRect.top, kIconSize, kIconSize, &memory, static_cast<int>(m_iconX),
                  static_cast<int>(m_iconY + m_closed * kIconSize), SRCCOPY);
        memory.SelectObject(old);
    }

    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // The caption's band is cleared first: a shorter caption (a folder whose text changed)
    // leaves nothing of the longer one.
    const CRect band(16, 0, w - 2, std::max<int>(dc.GetTextExtent(caption).cy, kIconSize / 2 + 3));
    // The band is at least 9 / 2 + 3 = 7 rows high, so it also clears the two etched rows, 5 and
    // 6, before they are drawn again.
    dc.FillSolidRect(&band, ::GetSysColor(COLOR_3DFACE));
    const int oldMode = dc.SetBkMode(OPAQUE);
    const COLORREF oldBk = dc.SetBkColor(::GetSysColor(COLOR_3DFACE));
    const std::string drawn = std::string(caption) + "  ";
    dc.TextOut(16, 0, drawn.c_str(), static_cast<int>(drawn.size()));
    dc.SetBkColor(oldBk);

    const int y = kIconSize / 2 + 1;
    CPen* oldPen = dc.SelectObject(&shadow);
    // The caption starts at x 16 and the line at tw + 24, which leaves 8 pixels between them.
    dc.MoveTo(kIconSize + tw + 15, y);
    dc.LineTo(w - 1, y);
    dc.SelectObject(&white);
    dc.MoveTo(kIconSize + tw + 15, y + 1);
    dc.LineTo(w - 1, y + 1);
    // A closed folder is only header high, so it gets no frame. The white pen is still selected
    // for the first polyline; the shadow one, a pixel further in at the right and bottom, makes
    // the edge look etched.
    if (m_closed == 0) {
        const POINT light[] = {{w - 1, 5}, {w - 1, h - 1}, {1, h - 1}, {1, 10}};
        const POINT dark[] = {{w - 2, 5}, {w - 2, h - 2}, {0, h - 2}, {0, 10}};
        dc.Polyline(light, 4);
        dc.SelectObject(&shadow);
        dc.Polyline(dark, 4);
    }
    dc.SetBkMode(oldMode);
    // The local pens must be out of the DC before their destructors delete them.
    dc.SelectObject(oldPen);
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
}

void MFolder::OnLButtonUp(UINT flags, CPoint point) {
    if (m_iconRect.PtInRect(point)) {
        if (m_closed != 0)
            Open();
        else
            Close();
        const UINT redraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
        if (m_owner != nullptr && ::IsWindow(m_owner->GetSafeHwnd())) {
            // Folding changes the panel's height, so the panel's parent is redrawn first for any
            // area uncovered, then the panel with all its children.
            if (CWnd* host = m_owner->GetParent())
                host->RedrawWindow(nullptr, nullptr, redraw);
            m_owner->RedrawWindow(nullptr, nullptr, redraw | RDW_ALLCHILDREN);
        }
    }
    Invalidate(TRUE);
    CWnd::OnLButtonUp(flags, point);
}

}  // namespace QVGUI
