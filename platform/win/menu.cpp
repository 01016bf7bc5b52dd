// Menu objects: menu bars' and pop-ups' item lists, built in code or from menu resources,
// their items' states and texts, and the menu hook that answers pop-up tracking in tests.
// Tracking a pop-up on the screen is in menu_popup.cpp, the menu bar in menu_bar.cpp.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>

#include "menu_internal.h"

namespace qvwin::menus {

// The state is built on the first call and shared by the whole process: the live menus, the hook,
// and the menu bar's tracking fields.
MenuState& M() {
  static MenuState m;
  return m;
}

// The handle is only looked up in the live set, not dereferenced, so a null or already destroyed
// one gives null instead of a read of freed memory.
HMENU__* Live(HMENU h) { return h && M().live.count(h) ? h : nullptr; }

// The lower-case letter after the first single ampersand, or 0 if there is none. A doubled
// ampersand is a literal one and is skipped as a pair: "A&&B &Copy" gives 'c'. An ampersand at the
// very end is ignored.
char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// By position only this menu is looked at; by command the submenus are searched too, depth first,
// and the first match wins. owner and index are written only on success, and tell which menu
// really holds the item. The returned pointer goes into that menu's vector, so adding or removing
// items there makes it invalid.
HMENU__::Item* FindItem(HMENU h, UINT item, UINT flags, HMENU* owner, size_t* index) {
  HMENU__* m = Live(h);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = h;
    if (index) *index = item;
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    auto& it = m->items[i];
    // An item that opens a pop-up can't be found by command, as MakeItem stores a submenu for it
    // and no id; only its contents are searched.
    if (!(it.flags & MF_POPUP) && it.id == item) {
      if (owner) *owner = h;
      if (index) *index = i;
      return &it;
    }
    if (it.submenu)
      if (auto* found = FindItem(it.submenu, item, flags, owner, index)) return found;
  }
  return nullptr;
}

// A stock font, so callers select it without ever deleting it.
HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace qvwin::menus

using namespace qvwin::menus;

namespace {

// Being in the live set is what makes the handle valid; the object lasts until DestroyMenu takes
// it out and deletes it.
HMENU NewMenu(bool popup) {
  auto* m = new HMENU__;
  m->popup = popup;
  M().live.insert(m);
  return m;
}

// newItem is read by the flags: the submenu's handle with MF_POPUP, the command id otherwise.
HMENU__::Item MakeItem(UINT flags, UINT_PTR newItem, LPCSTR text) {
  HMENU__::Item it;
  // MF_APPEND, MF_CHANGE and MF_REMOVE share their bits with MF_OWNERDRAW, MF_HILITE and
  // MF_DEFAULT: only the position selector is dropped.
  it.flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP)
    it.submenu = reinterpret_cast<HMENU>(newItem);
  else
    it.id = static_cast<UINT>(newItem);
  // For an owner-drawn item the text argument is the application's own value, stored as it is and
  // never read as a string. Separators and bitmap items leave the text empty.
  if (flags & MF_OWNERDRAW)
    it.data = reinterpret_cast<ULONG_PTR>(text);
  else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && text)
    it.text = text;
  return it;
}

// Each submenu is filled by recursion before it is appended. The template's flags still hold
// MF_POPUP, so MakeItem takes the value passed as a handle and the parent comes to own the
// submenu.
void Build(HMENU menu, const std::vector<qvwin::MenuTemplateItem>& items) {
  for (const auto& t : items) {
    if (t.flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      Build(sub, t.children);
      AppendMenu(menu, t.flags, reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
    } else {
      AppendMenu(menu, t.flags, t.id, t.text.c_str());
    }
  }
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

// A menu owns its submenus, so they go first, while the item list still exists. A submenu
// destroyed earlier is no longer live, and its call just returns FALSE.
BOOL DestroyMenu(HMENU menu) {
  HMENU__* m = Live(menu);
  if (!m) return FALSE;
  for (auto& it : m->items)
    if (it.submenu) DestroyMenu(it.submenu);
  M().live.erase(menu);
  delete m;
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Live(menu) != nullptr; }

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  // The resource is named by an integer or by text such as "#120", which gives 120; any other name
  // gives -1 and so no menu.
  int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name))
                                : (name && name[0] == '#' ? std::atoi(name + 1) : -1);
  const qvwin::MenuTemplate* t = id < 0 ? nullptr : qvwin::FindMenuTemplate(id);
  if (!t) return nullptr;
  HMENU menu = CreateMenu();
  Build(menu, t->items);
  return menu;
}

// Adding an item can move the whole vector, so pointers got from FindItem must not be kept across
// this call.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR item) {
  HMENU__* m = Live(menu);
  if (!m) return FALSE;
  m->items.push_back(MakeItem(flags, newItem, item));
  return TRUE;
}

// 0xFFFFFFFF appends. A position past the end is cut to the end: 10 in a menu of 3 items inserts
// at 3. By command the new item goes before the one found, which may lie in a submenu, and an
// unknown id appends to the menu given.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item) {
  HMENU__* m = Live(menu);
  if (!m) return FALSE;
  size_t index = m->items.size();
  HMENU owner = menu;
  if (position != 0xFFFFFFFF) {
    if (flags & MF_BYPOSITION) {
      index = std::min<size_t>(position, m->items.size());
    } else if (!FindItem(menu, position, MF_BYCOMMAND, &owner, &index)) {
      owner = menu;
      index = m->items.size();
    }
  }
  // The insertion is into the menu that holds the found item, since index counts within that one.
  HMENU__* target = Live(owner);
  target->items.insert(target->items.begin() + static_cast<long>(index), MakeItem(flags, newItem, item));
  return TRUE;
}

// The whole item is rebuilt, so its check mark, greying and data don't carry over: what the new
// item needs must be in this call's arguments.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item) {
  HMENU__::Item* it = FindItem(menu, position, flags);
  if (!it) return FALSE;
  *it = MakeItem(flags, newItem, item);
  return TRUE;
}

// The item is only detached: its submenu stays live, and the caller may attach it elsewhere or
// destroy it. DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  size_t index = 0;
  if (!FindItem(menu, position, flags, &owner, &index)) return FALSE;
  auto& items = Live(owner)->items;
  items.erase(items.begin() + static_cast<long>(index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  size_t index = 0;
  HMENU__::Item* it = FindItem(menu, position, flags, &owner, &index);
  if (!it) return FALSE;
  // The handle is copied out first, because erasing the item leaves the pointer to it invalid.
  HMENU sub = it->submenu;
  auto& items = Live(owner)->items;
  items.erase(items.begin() + static_cast<long>(index));
  if (sub) DestroyMenu(sub);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  HMENU__* m = Live(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  HMENU__* m = Live(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFF;
  const auto& it = m->items[static_cast<size_t>(position)];
  // A pop-up item has no id and answers the same value as a bad position.
  return (it.flags & MF_POPUP) ? 0xFFFFFFFF : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  HMENU__* m = Live(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].submenu;
}

// Without a buffer the result is the full length; with one, the number of characters copied,
// leaving room for the closing zero. "Open" into a buffer of 3 gives "Op" and returns 2.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  HMENU__::Item* it = FindItem(menu, item, flags);
  if (!it) return 0;
  int n = static_cast<int>(it->text.size());
  if (!buffer || size <= 0) return n;
  n = std::min(n, size - 1);
  std::memcpy(buffer, it->text.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  HMENU__::Item* it = FindItem(menu, item, flags);
  if (!it) return 0xFFFFFFFF;
  // For a pop-up the submenu's item count sits above the low byte of flags: 5 items and no other
  // flags give 0x510.
  if (it->submenu) return (static_cast<UINT>(GetMenuItemCount(it->submenu)) << 8) | (it->flags & 0xFF) | MF_POPUP;
  return it->flags;
}

// The check argument carries both the way to find the item and the new state. MF_UNCHECKED is
// zero, so a call without MF_CHECKED clears the mark. The old mark is returned, or 0xFFFFFFFF if
// there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  HMENU__::Item* it = FindItem(menu, item, check);
  if (!it) return 0xFFFFFFFF;
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

// The group must lie in one menu. The first id picks that menu, and since FindItem also descends
// into submenus, the last one is refused if it turns up in a deeper menu.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  HMENU owner = menu;
  size_t from = first, to = last, on = check;
  if (!(flags & MF_BYPOSITION)) {
    if (!FindItem(menu, first, MF_BYCOMMAND, &owner, &from)) return FALSE;
    HMENU o2 = nullptr;
    if (!FindItem(owner, last, MF_BYCOMMAND, &o2, &to) || o2 != owner) return FALSE;
    HMENU o3 = nullptr;
    // SIZE_MAX matches no index, so an unknown id to check still clears the group's marks and then
    // returns FALSE.
    if (!FindItem(owner, check, MF_BYCOMMAND, &o3, &on) || o3 != owner) on = SIZE_MAX;
  }
  HMENU__* m = Live(owner);
  if (!m || from > to || to >= m->items.size()) return FALSE;
  // Every item of the range loses its mark and only the chosen one gets it back: with 2 to 4 and 3
  // chosen, 2 and 4 end up clear.
  for (size_t i = from; i <= to; ++i) {
    auto& it = m->items[i];
    it.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
    if (i == on) it.flags |= MF_CHECKED | MFT_RADIOCHECK;
  }
  return on >= from && on <= to;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  HMENU__::Item* it = FindItem(menu, item, enable);
  // -1 tells a missing item from one that was enabled, for which the old bits are 0.
  if (!it) return -1;
  BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info) {
  HMENU__::Item* it = FindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !info) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
    info->fType = it->flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK | MFT_RADIOCHECK);
  if (info->fMask & MIIM_STATE) info->fState = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  if (info->fMask & MIIM_ID) info->wID = it->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->submenu;
  if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
  // cch is the buffer's size on the way in and the text's full length on the way out, even if the
  // copy was cut short. A call with a null dwTypeData therefore just asks for the length.
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    if (info->dwTypeData && info->cch > 0) {
      size_t n = std::min<size_t>(info->cch - 1, it->text.size());
      std::memcpy(info->dwTypeData, it->text.data(), n);
      info->dwTypeData[n] = 0;
    }
    info->cch = static_cast<UINT>(it->text.size());
  }
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  HMENU__::Item* it = FindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !info) return FALSE;
  const UINT typeBits = MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK | MFT_RADIOCHECK;
  const UINT stateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
  // Type and state share one flags word, so each change replaces only its own group of bits; a new
  // type keeps the check mark, for instance.
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) it->flags = (it->flags & ~typeBits) | (info->fType & typeBits);
  if (info->fMask & MIIM_STATE) it->flags = (it->flags & ~stateBits) | (info->fState & stateBits);
  if (info->fMask & MIIM_ID) it->id = info->wID;
  // MF_POPUP has to follow the submenu, because FindItem and GetMenuItemID go by the flag to
  // decide whether the item has a command id.
  if (info->fMask & MIIM_SUBMENU) {
    it->submenu = info->hSubMenu;
    it->flags = info->hSubMenu ? (it->flags | MF_POPUP) : (it->flags & ~MF_POPUP);
  }
  if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
  // This comes after the type change, so the new flags decide whether the item is owner-drawn, in
  // which case dwTypeData isn't taken as text.
  if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && info->dwTypeData && !(it->flags & MF_OWNERDRAW))
    it->text = info->dwTypeData;
  return TRUE;
}

// Only a window without a parent can have a menu bar; a null menu removes it. The menu replaced is
// not destroyed and remains the caller's to free.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  qvwin::detail::Window* w = qvwin::detail::Get(hwnd);
  if (!w || w->parent || (menu && !Live(menu))) return FALSE;
  w->menu = menu;
  // A frame of the window's own makes room for the bar again.
  if (w->ownFrame) qvwin::UseOwnFrame(hwnd);
  // The menu bar is part of the frame: the client area changes.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The size is read after the frame has changed, so that WM_SIZE reports the client area left
  // beside the new bar.
  RECT c;
  GetClientRect(hwnd, &c);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  return TRUE;
}

// A window may still hold the handle of a menu destroyed since; the live check makes that read as
// no menu.
HMENU GetMenu(HWND hwnd) {
  qvwin::detail::Window* w = qvwin::detail::Get(hwnd);
  return w && !w->parent && Live(w->menu) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
  qvwin::detail::Window* w = qvwin::detail::Get(hwnd);
  if (!w) return FALSE;
  qvwin::detail::InvalidateWindowArea(w, nullptr, false);
  return TRUE;
}

namespace qvwin {
// There is one hook for the whole process, and a new one replaces the last.
void SetMenuHook(MenuHook hook) { M().hook = std::move(hook); }
}  // namespace qvwin
