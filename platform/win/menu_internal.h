// Menus inside the windowing layer: the menu object and the state that the menu objects
// (menu.cpp), pop-up tracking (menu_popup.cpp) and menu bars (menu_bar.cpp) share.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "internal.h"

struct HMENU__ {
  struct Item {
    UINT flags = 0;      // MF_* type and state bits
    UINT id = 0;
    HMENU submenu = nullptr;
    std::string text;
    ULONG_PTR data = 0;  // owner-drawn item data
  };
  bool popup = false;
  std::vector<Item> items;
};

namespace qvwin::menus {

struct MenuState {
  std::unordered_set<HMENU> live;
  qvwin::MenuHook hook;
  HWND barWindow = nullptr;  // the window whose menu bar is open, and its open item
  int barHot = -1;
  // A pop-up of the menu bar left with Left or Right (-1, +1: open the neighbouring one),
  // or with Escape at its first level; whether the next pop-up opens with its first item
  // selected (opened from the keyboard).
  int barMove = 0;
  bool barEscaped = false;
  bool selectFirst = false;
};

// The one menu state of the program.
MenuState& M();
// The menu of a handle, or null when it names no live menu.
HMENU__* Live(HMENU h);
// The mnemonic of an item's text: the letter after a single "&", lower case; 0 for none.
char Mnemonic(const std::string& text);
// An item by id (MF_BYCOMMAND, searched through the pop-ups too) or by position; owner and
// index receive the menu that holds it and its place there.
HMENU__::Item* FindItem(HMENU h, UINT item, UINT flags, HMENU* owner = nullptr, size_t* index = nullptr);
// The font of menu items.
HFONT MenuFont();

}  // namespace qvwin::menus
