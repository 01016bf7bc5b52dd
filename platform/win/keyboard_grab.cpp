// The keyboard held for one window (win/keyboard_grab.h). The grab is made on a connection
// of its own to the X server, watched by the message loop: the keys the server sends it
// enter the program's input queue as the keys of the main connection do, and the window's
// unmapping or destruction, reported to that connection too, ends the grab. A connection of
// its own leaves the main connection's event handling as it is.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "display_x11_resources.h"
#include "internal.h"
#include "win/display.h"
#include "win/keyboard_grab.h"

namespace qvwin {

namespace {

struct Grab {
  ::Display* display = nullptr;
  HWND window = nullptr;
  ::Window xid = 0;
};

Grab& Held() {
  static Grab grab;
  return grab;
}

// Every event the grab's connection has: keys go to the input queue; the window gone from
// the screen ends the grab.
void ReadGrabEvents() {
  Grab& g = Held();
  while (g.display != nullptr && XPending(g.display) > 0) {
    XEvent e{};
    XNextEvent(g.display, &e);
    if (e.type == UnmapNotify || e.type == DestroyNotify) {
      ReleaseKeyboard(g.window);
      return;
    }
    if (e.type != KeyPress && e.type != KeyRelease) continue;
    char text[8] = {};
    KeySym sym = 0;
    const int n = XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
    // The key itself, whatever Shift makes of it, as for the main connection's keys.
    UINT vk = detail::VirtualKey(XLookupKeysym(&e.xkey, 0));
    if (!vk) vk = detail::VirtualKey(sym);
    if (vk) detail::DeliverKey(vk, n == 1 ? text[0] : 0, e.type == KeyPress);
  }
}

}  // namespace

bool GrabKeyboard(HWND hwnd) {
  Grab& g = Held();
  if (g.display != nullptr && g.window == hwnd) return true;
  if (CurrentDisplay() != Display::x11 || !IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
  const ::Window xid = NativeWindow(hwnd);
  if (xid == 0) return false;
  ReleaseKeyboard(nullptr);  // the server gives one grab at a time
  ::Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  // Told of the window's unmapping and destruction; the window may already be gone (the
  // error is then ignored and the grab below fails on it).
  XSelectInput(d, xid, StructureNotifyMask);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, xid, &a) || a.map_state != IsViewable ||
      XGrabKeyboard(d, xid, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
    XCloseDisplay(d);
    return false;
  }
  XFlush(d);
  g = Grab{d, hwnd, xid};
  WatchDescriptor(ConnectionNumber(d), ReadGrabEvents);
  ReadGrabEvents();  // what came in while the grab was answered
  return g.display != nullptr;
}

void ReleaseKeyboard(HWND hwnd) {
  Grab& g = Held();
  if (g.display == nullptr || (hwnd != nullptr && hwnd != g.window)) return;
  ::Display* d = g.display;
  g = Grab{};
  UnwatchDescriptor(ConnectionNumber(d));
  XUngrabKeyboard(d, CurrentTime);
  XCloseDisplay(d);  // flushes the release
}

HWND KeyboardGrabWindow() { return Held().window; }

}  // namespace qvwin
