// QVGUI::ImgPopButton: the image button that opens a choice.
#include "ImgPopButton.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "BasePanel.h"
#include "CMenuListBox.h"
#include "LocModMenu.h"
#include "TextFunctions.h"

namespace QVGUI {

namespace {

// Runs a button that opens a popup menu or drop-down list and remembers the choice made.
// CreateFromLayout reads the record, counts the item texts and builds the button's own menu, which
// SetMenu can replace. A press or key goes through Open, and the choice comes back to OnCommand,
// which stores the current item and posts it to the parent. OnPaint then turns that item into a
// caption through GetCaption. The item count, menu pointer and outside-menu flag must agree,
// because they decide which ids count as choices and who deletes the menu.
constexpr std::size_t kPopFields = 17;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE;
constexpr int kMenuTextSize = 255;  // menu texts are read up to 254 characters
constexpr WORD kDropListEscape = 0xFFFF;

// Red goes in the lowest byte, as COLORREF wants it: 255,128,0 gives 255 + 32768 + 0 = 33023.
// Components must be at most 255, which AsColour ensures, or they would carry into the next
// colour.
COLORREF ColourOf(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return static_cast<COLORREF>(r) + 256u * g + 65536u * b;
}

// The text of item index of a list of texts each ended by a carriage return; false when
// the list ends before it.
bool NthText(const char* texts, int index, char* out) {
    // Emptied before any test, so each false return leaves an empty string. The caller's buffer
    // must hold kItemTextsSize bytes.
    out[0] = 0;
    if (texts == nullptr || index < 0)
        return false;
    const char* start = texts;
    // Each pass steps over one carriage return. With "Load\rSave\r" and index 1 it stops at the S;
    // index 2 reaches the terminator and fails at the next search.
    for (int i = 0; i < index; ++i) {
        start = std::strchr(start, '\r');
        if (start == nullptr)
            return false;
        ++start;
    }
    // A text without its closing carriage return is no item, which keeps this in step with
    // CountReturns.
    const char* end = std::strchr(start, '\r');
    if (end == nullptr)
        return false;
    // A text written in double quotes (to keep its blanks) is the text inside them, as the
    // menu shows it.
    if (end - start >= 2 && *start == '"' && end[-1] == '"') {
        ++start;
        --end;
    }
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - start), ImgPopButton::kItemTextsSize - 1);
    std::memcpy(out, start, n);
    out[n] = 0;
    return true;
}

// Counts terminators, not pieces: "Load\rSave" gives 1, because Save is not closed. The pointer
// must not be null.
int CountReturns(const char* texts) {
    int n = 0;
    for (const char* p = texts; *p != 0; ++p)
        n += *p == '\r' ? 1 : 0;
    return n;
}

}  // namespace

ImgPopButton::ImgPopButton() { m_inactiveTextColour = ::GetSysColor(COLOR_GRAYTEXT); }

// Only a menu made by BuildOwnMenu is deleted here; once SetMenu has run, the menu belongs to the
// caller.
ImgPopButton::~ImgPopButton() {
    if (m_outsideMenu == 0)
        delete m_menu;
}

CWnd* ImgPopButton::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* button = new ImgPopButton;
    button->CreateFromLayout(stream, parent);
    return button;
}

bool ImgPopButton::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    m_owner = parent;
    BasePanel::TakeOrRead(*this, stream);
    // Set before the fields are looked at, so a short record or an unusable colour field keeps
    // this default.
    m_textColour = ::GetSysColor(COLOR_BTNTEXT);
    if (GetFieldCount() >= kPopFields) {
        m_imageX = m_fields[10].AsLong();
        m_imageY = m_fields[11].AsLong();
        m_captionMode = m_fields[12].AsLong();
        // The list is cut to 255 characters. An item that loses its carriage return to the cut is
        // not counted below.
        m_fields[13].GetText(m_itemTexts, sizeof m_itemTexts);
        // A number instead of "r,g,b" (-1 or any other) leaves the button text colour.
        std::uint16_t r = 0, g = 0, b = 0;
        // The comma test comes first because AsColour would show a message box for a plain number
        // such as 5, which it sees as one component instead of three.
        if (std::strchr(m_fields[14].text, ',') != nullptr && m_fields[14].AsColour(&r, &g, &b))
            m_textColour = ColourOf(r, g, b);
        m_showCaption = m_fields[15].AsLong();
        m_fontIndex = m_fields[16].AsLong();
    }
    m_itemCount = CountReturns(m_itemTexts);
    if (!BasePanel::CreateControlWindow(*this, *this, nullptr, kButtonStyle, 0, parent))
        return false;
    BuildOwnMenu();
    return true;
}

// With no items m_menu stays null, which lets Open go on to the drop list.
void ImgPopButton::BuildOwnMenu() {
    if (m_itemCount <= 0)
        return;
    m_menu = new CMenu;
    m_menu->CreatePopupMenu();
    char texts[kItemTextsSize];
    // Parsing works on a copy, so m_itemTexts stays as read for NthText, which looks captions up
    // in it later.
    std::memcpy(texts, m_itemTexts, sizeof texts);
    char* cursor = texts;
    char text[Facetra::kStringOutSize];
    for (int i = 0; i < m_itemCount; ++i) {
        text[0] = 0;
        GetString2(cursor, text);
        // Position and command id are both i, so the id that OnCommand stores can serve directly
        // as an index into the item texts.
        m_menu->InsertMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(i), text);
    }
}

int ImgPopButton::GetFontIndex() { return static_cast<int>(m_fontIndex); }

// deleteOld applies to whichever menu is held, own or outside, so pass true only when nobody else
// still uses it. The current item is kept and nothing is repainted.
void ImgPopButton::SetMenu(CMenu* menu, int count, bool deleteOld) {
    if (m_menu != nullptr && deleteOld)
        delete m_menu;
    m_menu = menu;
    m_itemCount = count;
    m_outsideMenu = 1;
}

void ImgPopButton::SetCurrentItem(int item) {
    m_currentItem = item;
    Repaint();
}

const char* ImgPopButton::ItemTexts() const {
    return m_itemTexts[0] == 0 && m_outsideItemTexts != nullptr ? m_outsideItemTexts : m_itemTexts;
}

bool ImgPopButton::GetItemText(int index, char* out) const {
    out[0] = 0;
    // Outside texts are also held to m_itemCount. An empty own list sets that to 0 at creation, so
    // outside texts give nothing until a count is set, as SetMenu does.
    if (index < 0 || index >= m_itemCount)
        return false;
    return NthText(ItemTexts(), index, out);
}

// The buffer must hold kItemTextsSize bytes, and index may be null. Modes 2 and 3 ask the menu
// itself, so they need one; modes 0 and 1 use only the texts.
bool ImgPopButton::GetCaption(std::uint32_t* index, char* out) const {
    out[0] = 0;
    if (index != nullptr)
        *index = static_cast<std::uint32_t>(m_currentItem);
    switch (m_captionMode) {
    case 0:
    case 1:
        return GetItemText(m_currentItem, out);
    case 2:
        if (m_menu == nullptr)
            return false;
        return m_menu->GetMenuString(static_cast<UINT>(m_currentItem), out, kMenuTextSize, MF_BYCOMMAND) > 0;
    case 3: {
        if (m_menu == nullptr)
            return false;
        char item[kMenuTextSize] = {};
        char group[kMenuTextSize] = {};
        m_menu->GetMenuString(static_cast<UINT>(m_currentItem), item, kMenuTextSize, MF_BYCOMMAND);
        // Command ids carry their group in the tens: item 23 gives group 2, found at position 1 of
        // the submenu, while item 7 gives group 0 and is shown alone.
        const int groupIndex = m_currentItem / 10;
        CMenu* sub = m_menu->GetSubMenu(0);
        if (groupIndex == 0 || sub == nullptr) {  // no group: the item alone
            std::snprintf(out, kItemTextsSize, "%s", item);
            return item[0] != 0;
        }
        sub->GetMenuString(static_cast<UINT>(groupIndex - 1), group, kMenuTextSize, MF_BYPOSITION);
        std::snprintf(out, kItemTextsSize, "%s: %s", group, item);
        return true;
    }
    default:
        return false;
    }
}

// ---- messages

void ImgPopButton::OnLButtonDown(UINT, CPoint) {
    Default();
    SetFocus();
    Open();
}

void ImgPopButton::Open() {
    // The handle is kept in a local because the window may be destroyed while the menu or list is
    // open; IsWindow then decides whether the button may still be touched.
    const HWND self = m_hWnd;
    SetPressed();
    // A menu wins over drop-list mode. With neither, the button is only pressed and released.
    if (m_menu != nullptr)
        OpenMenu();
    else if (m_dropList != 0)
        OpenDropList();
    if (::IsWindow(self))
        Reset();
}

void ImgPopButton::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if ((ch == VK_SPACE || ch == VK_DOWN || ch == VK_F4) && m_enabled != 0) {
        Open();
        return;
    }
    ImageButton::OnKeyDown(ch, repeat, flags);
}

UINT ImgPopButton::OnGetDlgCode() { return DLGC_WANTARROWS; }

void ImgPopButton::OnSetFocus(CWnd* oldWnd) {
    ImageButton::OnSetFocus(oldWnd);
    // The focus frame is drawn in OnPaint, so gaining or losing the focus needs a repaint.
    Invalidate(FALSE);
}

void ImgPopButton::OnKillFocus(CWnd* newWnd) {
    ImageButton::OnKillFocus(newWnd);
    Invalidate(FALSE);
}

void ImgPopButton::OpenMenu() {
    const HWND self = m_hWnd;
    if (auto* panel = dynamic_cast<BasePanel*>(m_owner))
        panel->PreparePopupMenu(GetDlgCtrlID());
    // PreparePopupMenu runs panel code that may replace the menu or close the window, so both are
    // checked again before use.
    if (!::IsWindow(self) || m_menu == nullptr)
        return;
    CRect rect;
    GetWindowRect(&rect);
    if (CMenu* sub = m_menu->GetSubMenu(0)) {
        sub->CheckMenuItem(0, MF_BYPOSITION | MF_UNCHECKED);
        sub->TrackPopupMenu(TPM_RIGHTALIGN, rect.right, rect.bottom, this);
    } else if (dynamic_cast<LocModMenu*>(m_menu) != nullptr) {
        m_menu->TrackPopupMenu(TPM_RIGHTALIGN, rect.right, rect.bottom, this);
    } else {
        // TrackPopupMenu names this button as the owner window, so the chosen command arrives in
        // OnCommand.
        m_menu->TrackPopupMenu(TPM_LEFTALIGN, rect.left, rect.bottom, this);
    }
    if (::IsWindow(self))
        Reset();
}

void ImgPopButton::OpenDropList() {
    auto* list = new CMenuListBox;
    CRect rect;
    GetWindowRect(&rect);
    auto* panel = dynamic_cast<BasePanel*>(m_owner);
    // Without a panel the list has no window yet and is deleted directly. After a successful fill
    // this method lets go of the list.
    if (panel == nullptr || !panel->FillDropList(list, GetDlgCtrlID(), rect)) {
        if (list->m_hWnd != nullptr)
            list->DestroyWindow();  // the list deletes itself with its window
        else
            delete list;
    }
}

void ImgPopButton::OnLButtonUp(UINT, CPoint) { Default(); }

void ImgPopButton::OnMouseMove(UINT, CPoint) { Default(); }

BOOL ImgPopButton::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // With an own menu of 3 items, ids 0 to 2 are choices and 3 goes to the base class. Outside
    // menus and drop lists use ids of their own, so the count does not limit them.
    if (id >= m_itemCount && m_outsideMenu == 0 && m_dropList == 0)
        return CWnd::OnCommand(wParam, lParam);
    if (!(m_dropList != 0 && id == kDropListEscape))
        m_currentItem = id;
    // Posted, not sent, so the parent acts on the choice only after this handler has returned.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(id));
    Reset();
    return CWnd::OnCommand(wParam, lParam);
}

void ImgPopButton::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (!PaintImageOrFace(dc, client))
        return;
    // Without the flag or a font, the window text is drawn instead, provided m_field1 is 0.
    if (m_showCaption != 0 && m_font != nullptr) {
        char caption[kItemTextsSize] = {};
        if (m_captionFromWindowText != 0)
            GetWindowText(caption, sizeof caption);
        else
            GetCaption(nullptr, caption);
        PaintCaption(dc, client, caption, m_enabled != 0 ? m_textColour : m_inactiveTextColour,
                     DT_VCENTER | DT_SINGLELINE);
    } else if (m_field1 == 0) {
        PaintCaption(dc, client, m_windowText, m_textColour, DT_VCENTER | DT_SINGLELINE);
    }
    // A button reached by Tab shows where the keys go.
    if ((GetStyle() & WS_TABSTOP) != 0 && ::GetFocus() == m_hWnd) {
        CRect frame = client;
        frame.DeflateRect(2, 2);
        // DrawFocusRect inverts pixels, so a second call on the same spot would erase the frame;
        // it relies on the face having just been painted.
        dc.DrawFocusRect(&frame);
    }
}

}  // namespace QVGUI
