// Keyboard accelerator tables: keys with modifiers that stand for commands.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "internal.h"

// Keeps accelerator tables and turns matching key messages into WM_COMMAND. A table is copied from
// an array or from a resource, and its handle is entered in the set behind Tables; later calls
// look there before they touch the memory, so a destroyed or unknown handle is turned down.
// TranslateAccelerator acts on the first entry that fits the message and the modifiers held.
struct HACCEL__ {
  std::vector<ACCEL> entries;
};

namespace {

std::unordered_set<HACCEL>& Tables() {
  static std::unordered_set<HACCEL> s;
  return s;
}

// GetKeyState sets the top bit of its short result while the key is down, which makes it negative.
bool Down(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
  if (!entries || count <= 0 || count > 65535) return nullptr;
  auto* t = new HACCEL__;
  t->entries.assign(entries, entries + count);
  Tables().insert(t);
  return t;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
  int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name))
                                : (name && name[0] == '#' ? std::atoi(name + 1) : -1);
  const std::vector<ACCEL>* entries = id < 0 ? nullptr : qvwin::FindAccelerators(id);
  if (!entries || entries->empty()) return nullptr;
  std::vector<ACCEL> copy = *entries;
  return CreateAcceleratorTable(copy.data(), static_cast<int>(copy.size()));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  if (!table || !Tables().count(table)) return FALSE;
  Tables().erase(table);
  delete table;
  return TRUE;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!msg || !table || !Tables().count(table) || !IsWindow(hwnd)) return 0;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!key && !chr) return 0;
  for (const ACCEL& a : table->entries) {
    bool virt = a.fVirt & FVIRTKEY;
    // Key presses match only FVIRTKEY entries and character messages only the others, so one
    // keystroke cannot match the same entry twice.
    if (virt != key || msg->wParam != a.key) continue;
    if (Down(VK_MENU) != ((a.fVirt & FALT) != 0)) continue;
    // Shift and Control count only for virtual keys (a character already carries Shift).
    if (virt && (Down(VK_SHIFT) != ((a.fVirt & FSHIFT) != 0) || Down(VK_CONTROL) != ((a.fVirt & FCONTROL) != 0))) continue;
    // The 1 in the high word tells the window that the command came from an accelerator, not a
    // menu.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
