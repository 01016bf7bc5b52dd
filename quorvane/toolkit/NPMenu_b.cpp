// QVGUI::NPMenu_b: the base of the program-filled pop-up menus.
#include "NPMenu_b.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ProgramStrings.h"
#include "QV4Strings.h"
#include "win/resource.h"
#include "mfc/CDC.h"
#include "mfc/CString.h"
#include "win/frame.h"

namespace QVGUI {

namespace {

// Pop-up menus are filled at run time by finding a submenu through a text path, giving new items
// unused command ids and inserting them in columns. FindIn does the searching for both insertion
// and EnableByPath. Ids come from TakeId and go back through ReleaseId, which also lets a derived
// menu free the value behind the item. InsertItems puts items into the menu only; the caller has
// to add their entries to m_data.
constexpr int kMenuTextSize = 256;  // item texts are read up to 255 characters
// Path parts count towards this limit as well as menu levels, since both make FindIn call itself
// one level deeper.
constexpr int kMaxDepth = 64;       // deeper menus are not searched

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ItemText(CMenu* menu, int position) {
    char text[kMenuTextSize] = {};
    menu->GetMenuString(static_cast<UINT>(position), text, kMenuTextSize, MF_BYPOSITION);
    return text;
}

CMenu* FindIn(CMenu* menu, const char* path, bool wantParent, int depth) {
    if (menu == nullptr || path == nullptr || depth > kMaxDepth)
        return nullptr;
    if (const char* colon = std::strchr(path, ':')) {
        const std::string head(path, colon);
        // Only the last part honours wantParent: for "Time:Step" the head "Time" must give the
        // submenu itself, because the search for "Step" goes on inside it.
        CMenu* sub = FindIn(menu, head.c_str(), false, depth + 1);
        return sub == nullptr ? nullptr : FindIn(sub, colon + 1, wantParent, depth + 1);
    }
    const int count = static_cast<int>(menu->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        const std::string text = ItemText(menu, i);
        // GetMenuItemID gives 0xFFFFFFFF for an item that opens a submenu, which tells submenus
        // from commands.
        if (menu->GetMenuItemID(i) == 0xFFFFFFFF) {
            CMenu* sub = menu->GetSubMenu(i);
            // The submenu's own name is tested before its contents, and its contents before the
            // items that follow it; this order decides which of several equal names wins.
            if (SamePathName(text.c_str(), path))
                return wantParent ? menu : sub;
            if (CMenu* found = FindIn(sub, path, wantParent, depth + 1))
                return found;
        } else if (SamePathName(text.c_str(), path)) {
            return menu;
        }
    }
    return nullptr;
}

}  // namespace

bool SamePathName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (Fold(*a) != Fold(*b))
            return false;
    // The loop stops at the first terminator, so this is true only when both strings end together:
    // "Step" and "Steps" differ.
    return *a == *b;
}

void UseProgramStrings() {
    SetProgramStringLoader([](unsigned id, std::string& text) {
        CString loaded;
        if (!loaded.LoadString(id))
            return false;
        text = loaded.GetString();
        return true;
    });
    SetSharedStringLoader([](unsigned id, std::string& text) {
        const Facetra::QV4Strings strings;
        const char* found = strings.GetString(id);
        if (found == nullptr)
            return false;
        text = found;
        return true;
    });
    SetProgramDataLoader([](const char* name, std::string& bytes) {
        // Resource memory stays with the module, so the bytes are copied out and nothing is freed
        // here.
        HRSRC resource = ::FindResource(nullptr, name, RT_RCDATA);
        const void* data = resource != nullptr ? ::LockResource(::LoadResource(nullptr, resource)) : nullptr;
        if (data == nullptr)
            return false;
        bytes.assign(static_cast<const char*>(data), ::SizeofResource(nullptr, resource));
        return true;
    });
}

NPMenu_b::NPMenu_b() { UseProgramStrings(); }
NPMenu_b::~NPMenu_b() = default;

std::uint16_t NPMenu_b::TakeId() {
    for (int id = kFirstItemId; id <= kLastItemId; ++id) {
        if (m_takenIds.count(id) != 0 || m_data.Has(static_cast<unsigned>(id)))
            continue;
        // Items from the menu's resource are in neither m_takenIds nor m_data, so the menu itself
        // is asked; 0xFFFFFFFF means that no item has the id.
        if (GetSafeHmenu() != nullptr && GetMenuState(static_cast<UINT>(id), MF_BYCOMMAND) != 0xFFFFFFFF)
            continue;
        // The id is recorded at once because its item reaches the menu and the data later; without
        // this a second call would return the same id.
        m_takenIds.insert(id);
        ++m_counter;
        return static_cast<std::uint16_t>(id);
    }
    // 0 lies below kFirstItemId, so a caller can tell it from an id handed out.
    return 0;
}

void NPMenu_b::ReleaseId(unsigned id) {
    // The entry goes before OnItemRemoved runs, because that call may free the value the entry
    // points to, as NPMenu does when a block loses its last item.
    m_data.Remove(id);
    m_takenIds.erase(static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(id))));
    OnItemRemoved(id);
}

void NPMenu_b::OnItemRemoved(unsigned) {}

void NPMenu_b::ClearSubMenu(CMenu* sub) {
    while (sub != nullptr && sub->GetMenuItemCount() > 0) {
        // The id has to be read before the delete, after which position 0 is the next item. A
        // separator reports 0, which TakeId does not hand out.
        const UINT id = sub->GetMenuItemID(0);
        sub->DeleteMenu(0, MF_BYPOSITION);
        ReleaseId(id);
    }
}

CMenu* NPMenu_b::FindSubMenu(CMenu* menu, const char* path, bool wantParent) {
    return FindIn(menu, path, wantParent, 0);
}

int NPMenu_b::RowsPerColumn() {
    CDC screen;
    screen.Attach(::CreateCompatibleDC(nullptr));
    const int height = screen.GetDeviceCaps(VERTRES);
    // With 1080 pixels and an SM_CYMENU of 20 this gives 1080 / 18 = 60 rows. The inner max
    // prevents a division by zero, and the outer one keeps a row when the height is smaller than
    // one item.
    return std::max(1, height / std::max(1, ::GetSystemMetrics(SM_CYMENU) - 2));
}

bool NPMenu_b::InsertItems(const char* path, const NPMenuItem* items, int count, bool clearFirst, int start) {
    return InsertItemsInColumns(path, items, count, clearFirst, start, RowsPerColumn(), !qvwin::PopupMenusScroll());
}

bool NPMenu_b::InsertItemsInColumns(const char* path, const NPMenuItem* items, int count, bool clearFirst, int start,
                                    int rowsPerColumn, bool useBreaks) {
    CMenu* sub = FindSubMenu(this, path, false);
    if (sub == nullptr)
        return false;
    if (clearFirst)
        ClearSubMenu(sub);
    // A lone separator stands in for an empty list. It goes before the loop, so start counts
    // positions without it.
    if (sub->GetMenuItemCount() > 0 && (sub->GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR) != 0)
        sub->DeleteMenu(0, MF_BYPOSITION);
    const int rows = std::max(1, rowsPerColumn);
    for (int k = 0; k < count && items != nullptr; ++k) {
        const int position = start + k;
        UINT flags = MF_BYPOSITION | MF_STRING;
        // Breaks follow the position in the submenu, not the index in items: with 20 rows and
        // start 0, 45 items break at 20 and 40; with start 5, the first break falls on item 15.
        if (useBreaks && position != 0 && position % rows == 0)
            flags |= MF_MENUBARBREAK;
        sub->InsertMenu(static_cast<UINT>(position), flags, items[k].id,
                        items[k].secondText != nullptr ? items[k].secondText : "");
    }
    return true;
}

void NPMenu_b::EnableByPath(const char* path, bool enable) {
    CMenu* menu = FindSubMenu(this, path, true);
    // A null path ends here too, before strrchr would read it.
    if (menu == nullptr)
        return;
    const char* colon = std::strrchr(path, ':');
    // The search returns a menu and not a position, so the last part is compared again to find the
    // item.
    const char* name = colon != nullptr ? colon + 1 : path;
    const int count = static_cast<int>(menu->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        if (SamePathName(ItemText(menu, i).c_str(), name)) {
            menu->EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
            return;
        }
    }
}

void NPMenu_b::MeasureItem(LPMEASUREITEMSTRUCT item) {
    if (item == nullptr)
        return;
    // These sizes remain when the device context or the system metrics cannot be had.
    item->itemWidth = 120;
    item->itemHeight = 16;
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    CDC screen;
    if (screen.Attach(::CreateCompatibleDC(nullptr)) && ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0)) {
        CFont font;
        font.CreateFontIndirect(&metrics.lfMenuFont);
        CFont* old = screen.SelectObject(&font);
        // An id without an entry in m_data measures as empty text and gets only the 20 pixels of
        // margin.
        const std::string text = m_data.GetText(item->itemID);
        const CSize size = screen.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
        // The old font goes back before font is destroyed, as GDI objects must not be deleted
        // while selected.
        screen.SelectObject(old);
        item->itemWidth = static_cast<UINT>(size.cx + 20);
        item->itemHeight = static_cast<UINT>(metrics.iMenuHeight);
    }
    const UINT state = GetMenuState(item->itemID, MF_BYCOMMAND);
    // This comes last so that the zero height overrides the measured one. 0xFFFFFFFF, an unknown
    // id, is ruled out first because it has the grey and disabled bits set as well.
    if (state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED)) != 0)
        item->itemHeight = 0;
}

void NPMenu_b::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item == nullptr)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    if ((item->itemAction & ODA_DRAWENTIRE) != 0)
        dc->FillSolidRect(&item->rcItem, ::GetSysColor(COLOR_MENU));
    // A selected item is filled on a full draw or a selection change; one that has just lost the
    // selection gets the plain menu colour back in the other branch. A change of focus alone
    // paints nothing.
    if (selected && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        dc->FillSolidRect(&item->rcItem, ::GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!selected && (item->itemAction & ODA_SELECT) != 0) {
        dc->FillSolidRect(&item->rcItem, ::GetSysColor(COLOR_MENU));
    }
}

}  // namespace QVGUI
