// What the tests on a real X server share: pumping messages until a condition holds, a
// top-level window with a menu bar that records its commands and close requests, and Alt
// held around a letter.
#pragma once

#include <chrono>
#include <vector>

#include "win/win32.h"

namespace x11test {

// Pumps messages until done() or the time runs out.
template <class F>
inline bool PumpUntil(F done, int ms = 3000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    qvwin::PumpMessages();
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

inline std::vector<WPARAM> g_barCommands;
inline int g_closes = 0;

inline LRESULT CALLBACK BarOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) g_barCommands.push_back(LOWORD(w));
  if (m == WM_CLOSE) {
    ++g_closes;
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

inline HWND MakeBarOwner(const char* title, int x, int y) {
  WNDCLASS wc{};
  wc.lpfnWndProc = BarOwnerProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "BarOwner";
  RegisterClass(&wc);
  return CreateWindowEx(0, "BarOwner", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 420, 300, nullptr, nullptr,
                        nullptr, nullptr);
}

// Alt held around a letter key that types ch.
inline void AltLetter(char ch) {
  qvwin::InjectKeyEvent(VK_MENU, true);
  qvwin::InjectKeyEvent(static_cast<UINT>(ch - 'a' + 'A'), true, ch);
  qvwin::InjectKeyEvent(static_cast<UINT>(ch - 'a' + 'A'), false, ch);
  qvwin::InjectKeyEvent(VK_MENU, false);
}

}  // namespace x11test
