// Menus: menu bars and pop-ups built in code or loaded from resources, and pop-up
// tracking. TrackPopupMenu asks the menu hook when one is set; otherwise the x11 back end
// shows the pop-up (owner-drawn items measured and drawn by the owner through
// WM_MEASUREITEM and WM_DRAWITEM, sub-menus, mouse and arrow keys) and the headless back
// end chooses nothing. Menu bars are laid out and painted in their window's non-client
// area and reached from the keyboard (menu_bar.cpp), pop-ups take their items' mnemonics
// (menu_popup.cpp), and accelerator tables turn keys into commands (accel.cpp).
#pragma once

#include <functional>
#include <optional>

#include "win/types.h"

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_HILITE 0x0080
#define MF_DEFAULT 0x1000
#define MFT_RADIOCHECK 0x0200  // a checked item shows a bullet instead of a check mark

#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFS_GRAYED 0x0003
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_ENABLED MF_ENABLED

#define MIIM_STATE 0x0001
#define MIIM_ID 0x0002
#define MIIM_SUBMENU 0x0004
#define MIIM_DATA 0x0020
#define MIIM_TYPE 0x0010
#define MIIM_STRING 0x0040
#define MIIM_FTYPE 0x0100

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

struct MENUITEMINFO {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
};
using MENUITEMINFOA = MENUITEMINFO;

QVWIN_API HMENU CreateMenu();
QVWIN_API HMENU CreatePopupMenu();
QVWIN_API BOOL DestroyMenu(HMENU menu);
QVWIN_API BOOL IsMenu(HMENU menu);
QVWIN_API HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// newItem is a command id, or the HMENU of a pop-up with MF_POPUP; item is the text, or the
// item data with MF_OWNERDRAW.
QVWIN_API BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR item);
QVWIN_API BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item);
QVWIN_API BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item);
QVWIN_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
QVWIN_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
QVWIN_API int GetMenuItemCount(HMENU menu);
QVWIN_API UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a pop-up
QVWIN_API HMENU GetSubMenu(HMENU menu, int position);
QVWIN_API int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
QVWIN_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
QVWIN_API DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
QVWIN_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Checks item check with a radio bullet and unchecks the other items from first to last
// (positions with MF_BYPOSITION, else command ids, all in the menu holding first).
QVWIN_API BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
QVWIN_API BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
QVWIN_API BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
QVWIN_API BOOL SetMenu(HWND hwnd, HMENU menu);
QVWIN_API HMENU GetMenu(HWND hwnd);
QVWIN_API BOOL DrawMenuBar(HWND hwnd);
// Sends WM_INITMENUPOPUP, lets the user (or the menu hook) choose a command, then returns
// it with TPM_RETURNCMD (0 also when the menu was dismissed) or posts WM_COMMAND to owner
// otherwise. A command may have the id 0: whether an item was chosen is kept apart from
// its id, so choosing it posts WM_COMMAND with id 0, and dismissing posts nothing.
//
// On the screen (x11) the pop-up lays its items out top to bottom; an item with
// MF_MENUBREAK or MF_MENUBARBREAK starts a new column (MF_MENUBARBREAK with a dividing
// line). Pop-ups never scroll: a column longer than the screen is cut at its edge. An
// owner-drawn item measured 0 pixels high is neither shown nor selectable.
QVWIN_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

namespace qvwin {
// Chooses the command of a tracked pop-up: (menu, screen x, y) -> the chosen command id,
// or no value when the menu is dismissed. An id that is no enabled command item of the
// menu (or of its pop-ups) is taken as dismissal.
using MenuHook = std::function<std::optional<UINT>(HMENU, int, int)>;
QVWIN_API void SetMenuHook(MenuHook hook);
// The pop-up menu being tracked on the screen (its top level), or null: owners use it to
// find the menu of an owner-drawn item that WM_MEASUREITEM names by id alone.
QVWIN_API HMENU TrackedPopupMenu();
// Whether pop-up menus scroll when they are taller than the screen. Ours do not: long
// menus need column breaks.
QVWIN_API BOOL PopupMenusScroll();
}  // namespace qvwin
