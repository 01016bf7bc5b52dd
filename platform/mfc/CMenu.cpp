// CMenu: menu handle owner and the handle-to-object maps.
#include "mfc/CMenu.h"

#include <unordered_map>
#include <vector>

#include "mfc/CWnd.h"

namespace {
// Ties Windows menu handles to CMenu objects through two maps. The permanent map holds objects
// that took a handle through Attach and destroy that menu when they die; the temporary map holds
// wrappers that FromHandle made for handles not attached to an object, and DeleteTempMap frees
// them. Lookups try the permanent map first, so an attached object wins over a wrapper for the
// same handle. The item methods pass m_hMenu on to the Windows call of the same name.
std::unordered_map<HMENU, CMenu*>& Permanent() {
  static std::unordered_map<HMENU, CMenu*> m;
  return m;
}
std::unordered_map<HMENU, CMenu*>& Temporary() {
  static std::unordered_map<HMENU, CMenu*> m;
  // Temporary objects still held at the end of the program are deleted with it.
  static struct Sweep {
    // Declared after the map, so it is destroyed before it, and the sweep still finds a live map.
    ~Sweep() { CMenu::DeleteTempMap(); }
  } sweep;
  return m;
}
}  // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
  // A temporary wrapper does not own its menu, so it just leaves the map. Other objects go on to
  // DestroyMenu, which does nothing when m_hMenu is null.
  auto t = Temporary().find(m_hMenu);
  if (t != Temporary().end() && t->second == this) {
    Temporary().erase(t);
    return;
  }
  DestroyMenu();
}

BOOL CMenu::Attach(HMENU menu) {
  // One object holds one handle at a time; a null handle, as from a failed create or load, also
  // gives FALSE.
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  Permanent()[menu] = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    auto it = Permanent().find(h);
    // The pointer is compared so that an entry another object has since taken for the same handle
    // stays.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) {
  auto it = Permanent().find(menu);
  return it == Permanent().end() ? nullptr : it->second;
}

// A wrapper made here lasts until the next DeleteTempMap, so callers must not keep the pointer
// longer.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  if (CMenu* m = FromHandlePermanent(menu)) return m;
  auto t = Temporary().find(menu);
  if (t != Temporary().end()) return t->second;
  CMenu* m = new CMenu;
  m->m_hMenu = menu;
  Temporary()[menu] = m;
  return m;
}

void CMenu::DeleteTempMap() {
  std::vector<CMenu*> temps;
  for (auto& [h, m] : Temporary()) temps.push_back(m);
  // With the map empty and each handle nulled before its delete, the destructor neither erases
  // entries nor destroys menus that belong to others.
  Temporary().clear();
  for (CMenu* m : temps) {
    m->m_hMenu = nullptr;
    delete m;
  }
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(id))); }
BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenu(nullptr, name)); }
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detach runs first, so the map entry is gone before the handle becomes invalid.
  return ::DestroyMenu(Detach());
}
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR newItem, LPCSTR item) { return ::AppendMenu(m_hMenu, flags, newItem, item); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR newItem, LPCSTR item) {
  return ::InsertMenu(m_hMenu, position, flags, newItem, item);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR newItem, LPCSTR item) {
  return ::ModifyMenu(m_hMenu, position, flags, newItem, item);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  int n = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  int got = ::GetMenuString(m_hMenu, item, buf.data(), n + 1, flags);
  text = buf.data();
  return got;
}
int CMenu::GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const {
  return ::GetMenuString(m_hMenu, item, buffer, size, flags);
}
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable)); }
BOOL CMenu::GetMenuItemInfo(UINT item, MENUITEMINFO* info, BOOL byPosition) {
  return ::GetMenuItemInfo(m_hMenu, item, byPosition, info);
}
BOOL CMenu::SetMenuItemInfo(UINT item, const MENUITEMINFO* info, BOOL byPosition) {
  return ::SetMenuItemInfo(m_hMenu, item, byPosition, info);
}
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
