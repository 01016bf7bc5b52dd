// The message queue: sending and posting, the message loop (posted messages, then input,
// the quit request, painting and timers, in that order), timers with a settable clock,
// and the input that the back ends and the tests inject.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include <poll.h>

#include "internal.h"
#include "win/modal.h"

namespace qvwin::detail {

namespace {

// Input as it arrived; turned into a message for a window only when the loop takes it,
// so that capture and focus at that moment decide who receives it.
struct RawInput {
  bool mouse;
  int x, y;
  UINT msg;
  UINT vk;
  char ch;
  bool down;
};

struct QueueState {
  std::deque<MSG> posted;
  // Messages that wait until no modal loop runs (PostWhenNoModalLoop), oldest first.
  std::deque<MSG> deferred;
  std::deque<RawInput> raw;
  std::vector<Timer> timers;
  UINT_PTR nextTimerId = 1;
  bool quitPosted = false;
  int quitCode = 0;
  TickSource tickSource;
  IdleHook idleHook;
  std::vector<qvwin::LoopHandler> loopHandlers;
  bool wake = false;
  // Descriptors whose readiness the loop watches (the single-instance socket).
  std::vector<std::pair<int, std::function<void()>>> watched;
  DWORD lastMessageTime = 0;
  POINT lastMessagePos{0, 0};
  POINT cursor{0, 0};
  SHORT keys[256] = {};
  // The keys as they are now, however far the loop has come: bit 15 down, bit 0 pressed
  // since the last GetAsyncKeyState of that key.
  SHORT asyncKeys[256] = {};
  int sendDepth = 0;
  // Double-click detection.
  HWND lastDownWindow = nullptr;
  UINT lastDownMessage = 0;
  DWORD lastDownTime = 0;
  POINT lastDownPos{0, 0};
};

QueueState& Q() {
  static QueueState q;
  return q;
}

bool InFilter(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

MSG Make(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  MSG m{hwnd, message, wp, lp, Now(), Q().cursor};
  return m;
}

// Whether any window may hold an area to paint: set whenever an area is added, cleared by a
// look that finds none in any window, shown or hidden. A loop that wakes with nothing to paint
// does not walk every window.
bool& PaintPending() {
  static bool pending = true;
  return pending;
}

// The first window of w's tree, in paint order (parents first, siblings bottom to top),
// that is shown and has an area to paint and passes the filter; *any is set when some window
// of the tree has an area, shown or not.
Window* FirstToPaint(Window* w, HWND filter, bool shown, bool* any) {
  shown = shown && (w->style & WS_VISIBLE);
  if (w->update && !cairo_region_is_empty(w->update)) {
    *any = true;
    if (shown && (!filter || w->handle == filter || IsChild(filter, w->handle))) return w;
  }
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window* c = Get(*it))
      if (Window* found = FirstToPaint(c, filter, shown, any)) return found;
  return nullptr;
}

// Finds a window that needs painting, in paint order of the top-level windows.
HWND FindPaintTarget(HWND filter) {
  if (!PaintPending()) return nullptr;
  bool any = false;
  for (Window* top : AllTopLevels())
    if (Window* w = FirstToPaint(top, filter, true, &any)) return w->handle;
  if (!any) PaintPending() = false;
  return nullptr;
}

Timer* FindDueTimer(HWND filter) {
  DWORD now = Now();
  Timer* best = nullptr;
  for (Timer& t : Q().timers) {
    if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
  }
  return best;
}

void ConvertMouse(int x, int y, UINT msg);
void ConvertKey(UINT vk, char ch, bool down);

// Runs the callbacks of watched descriptors that are ready (they may post messages).
void PollWatched() {
  auto& w = Q().watched;
  if (w.empty()) return;
  static std::vector<pollfd> fds;
  fds.clear();
  for (auto& [fd, cb] : w) fds.push_back(pollfd{fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), 0) <= 0) return;
  for (const pollfd& p : fds) {
    if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
    for (auto& [fd, cb] : Q().watched)
      if (fd == p.fd) {
        auto call = cb;  // the callback may unwatch itself
        call();
        break;
      }
  }
}

// Looks for a message without waiting; fills msg and returns true when one is there.
// A deferred message comes first once no modal loop runs, and only to a loop that is not
// inside the handling of another message (a handler that pumps messages is half done): the
// program's own loop takes it before any input that could start another loop.
bool LookDeferred(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove) {
  auto& d = Q().deferred;
  if (d.empty() || Q().sendDepth > 0 || qvwin::ModalLoopRuns()) return false;
  while (!d.empty() && d.front().hwnd && !Get(d.front().hwnd)) d.pop_front();
  if (d.empty() || !InFilter(d.front(), hwnd, lo, hi)) return false;
  *msg = d.front();
  msg->time = Now();
  if (remove) d.pop_front();
  return true;
}

bool Look(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove) {
  CurrentBackend().pump();
  PollWatched();
  if (LookDeferred(msg, hwnd, lo, hi, remove)) return true;
  auto& q = Q().posted;
  for (;;) {
    for (auto it = q.begin(); it != q.end(); ++it) {
      if (!InFilter(*it, hwnd, lo, hi)) continue;
      *msg = *it;
      if (remove) q.erase(it);
      return true;
    }
    if (Q().raw.empty()) break;
    RawInput r = Q().raw.front();
    Q().raw.pop_front();
    if (r.mouse)
      ConvertMouse(r.x, r.y, r.msg);
    else
      ConvertKey(r.vk, r.ch, r.down);
  }
  if (Q().quitPosted && (lo == 0 && hi == 0 ? true : (WM_QUIT >= lo && WM_QUIT <= hi))) {
    *msg = Make(nullptr, WM_QUIT, static_cast<WPARAM>(Q().quitCode), 0);
    if (remove) Q().quitPosted = false;
    return true;
  }
  bool wantPaint = (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi);
  if (wantPaint) {
    if (HWND target = FindPaintTarget(hwnd)) {
      *msg = Make(target, WM_PAINT, 0, 0);
      return true;
    }
  }
  bool wantTimer = (lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi);
  if (wantTimer) {
    if (Timer* t = FindDueTimer(hwnd)) {
      *msg = Make(t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
      if (remove) t->due = Now() + t->elapse;
      return true;
    }
  }
  return false;
}

// Milliseconds until the next timer is due (0 when one is due); -1 without timers.
int NextTimerDelay() {
  if (Q().timers.empty()) return -1;
  DWORD now = Now();
  int best = -1;
  for (const Timer& t : Q().timers) {
    int d = static_cast<int32_t>(t.due - now);
    if (d < 0) d = 0;
    if (best < 0 || d < best) best = d;
  }
  return best;
}

// The descriptors the loop watches, for the back end's wait.
const std::vector<int>& WatchedDescriptors() {
  static std::vector<int> fds;
  fds.clear();
  for (const auto& [fd, cb] : Q().watched) fds.push_back(fd);
  return fds;
}

// Shows on the display what was painted since the last time.
void PresentPainted() {
  for (Window* top : AllTopLevels())
    if (top->presentNeeded) CurrentBackend().present(top);
  CurrentBackend().flush();
}

}  // namespace

DWORD Now() {
  if (Q().tickSource) return Q().tickSource();
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1000;
}

void PostInput(const MSG& msg) { Q().posted.push_back(msg); }

void NotePaintPending() { PaintPending() = true; }

void WaitReadable(int displayFd, const std::vector<int>& watched, int timeoutMs) {
  pollfd fds[16];
  nfds_t n = 0;
  if (displayFd >= 0) fds[n++] = pollfd{displayFd, POLLIN, 0};
  for (int fd : watched)
    if (n < std::size(fds)) fds[n++] = pollfd{fd, POLLIN, 0};
  poll(fds, n, timeoutMs < 0 ? -1 : timeoutMs);
}

int LoopHandlerDepth() { return static_cast<int>(Q().loopHandlers.size()); }

void DropWindowFromQueue(HWND hwnd) {
  auto& q = Q().posted;
  q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }), q.end());
  if (Q().lastDownWindow == hwnd) Q().lastDownWindow = nullptr;
}

void KillWindowTimers(HWND hwnd) {
  auto& t = Q().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [hwnd](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

void SetKeyDown(int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  SHORT& k = Q().keys[vk];
  if (down) {
    if (!(k & static_cast<SHORT>(0x8000))) k ^= 1;  // toggle state flips on each press
    k = static_cast<SHORT>(k | 0x8000);
  } else {
    k = static_cast<SHORT>(k & 1);
  }
}

static WPARAM KeyFlags() {
  WPARAM f = 0;
  if (GetKeyState(VK_LBUTTON) < 0) f |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) f |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) f |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) f |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) f |= MK_CONTROL;
  return f;
}

// The asynchronous state follows input as it arrives, before the loop takes it.
static void SetAsyncKey(int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  SHORT& k = Q().asyncKeys[vk];
  if (down)
    k = static_cast<SHORT>(k | 0x8001);
  else
    k = static_cast<SHORT>(k & 1);
}

// The button key of a mouse button message, and whether it goes down; false for others.
static bool ButtonKey(UINT msg, int& vk, bool& down) {
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: vk = VK_LBUTTON; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: vk = VK_RBUTTON; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: vk = VK_MBUTTON; break;
    default: return false;
  }
  down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
  return true;
}

void DeliverMouse(int x, int y, UINT msg, WPARAM) {
  int vk = 0;
  bool down = false;
  if (ButtonKey(msg, vk, down)) SetAsyncKey(vk, down);
  Q().raw.push_back(RawInput{true, x, y, msg, 0, 0, false});
}

void DeliverKey(UINT vk, char ch, bool down) {
  SetAsyncKey(static_cast<int>(vk), down);
  Q().raw.push_back(RawInput{false, 0, 0, 0, vk, ch, down});
}

namespace {

// Turns a mouse event at a screen point into a queued message for the window under it
// (or the capture window). Button presses first activate the top-level window, and no
// press reaches a window whose top-level window is disabled.
void ConvertMouse(int x, int y, UINT msg) {
  Q().cursor = POINT{x, y};
  int vk = 0;
  bool down = false;
  if (ButtonKey(msg, vk, down)) SetKeyDown(vk, down);
  // A scroll bar being clicked or dragged takes the mouse until the button is released.
  if (ScrollTrackingMouse(msg, POINT{x, y})) return;
  HWND target = GetCapture();
  POINT pt{x, y};
  if (!target) target = WindowFromPoint(pt);
  if (!target) return;
  if (!GetCapture()) {
    // Windows that answer HTTRANSPARENT (static texts) let the mouse through to their parent.
    for (int depth = 0; depth < 64; ++depth) {
      Window* tw = Get(target);
      if (!tw || !tw->parent) break;
      if (SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTTRANSPARENT) break;
      target = tw->parent;
    }
  }
  Window* w = Get(target);
  if (!w) return;
  ToolTipMouse(target, msg);
  if (!(w = Get(target))) return;
  Window* top = TopLevelOf(w);
  bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
  if ((top->style & WS_DISABLED) && !GetCapture()) {
    if (press) MessageBeep(0);
    return;
  }
  // While a modal loop waits for the user (a dialog, a message box), the buttons reach no
  // window it holds back, as if that were disabled: a click on a sky window under a box would
  // otherwise pick an object there and open a menu the box's Enter then went to, and one on a
  // sky window beside a dialog would raise it over the dialog. The pointer's moves still
  // reach the window under it, and a drag that holds the mouse goes on.
  if (msg != WM_MOUSEMOVE && !GetCapture() && HeldBackByModalLoop(top->handle)) {
    if (press) MessageBeep(0);
    return;
  }
  if (!GetCapture()) {
    LRESULT hit = HTCLIENT;
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, msg));
    if (!Get(target)) return;
  }
  if (press && GetActiveWindow() != top->handle) {
    LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle), MAKELPARAM(HTCLIENT, msg));
    if (!Get(target)) return;
    if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) SetActiveWindow(top->handle);
    if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
  }
  if (!GetCapture()) {
    POINT c = pt;
    ScreenToClient(target, &c);
    RECT cr;
    GetClientRect(target, &cr);
    if (!PtInRect(&cr, c)) {
      // A press on the window's own scroll bars (in its frame) scrolls it; the rest of the
      // frame gets the WM_NC* form of the message, with the hit-test code and the screen point.
      if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && StartScrollTracking(target, SB_VERT, pt)) return;
      LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(x, y));
      if (!Get(target)) return;
      PostInput(Make(target, msg - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), static_cast<WPARAM>(hit), MAKELPARAM(x, y)));
      return;
    }
  }
  ScreenToClient(target, &pt);
  UINT m = msg;
  if (press) {
    auto& q = Q();
    const int slopX = GetSystemMetrics(SM_CXDOUBLECLK), slopY = GetSystemMetrics(SM_CYDOUBLECLK);
    bool dbl = (Get(target)->cls->style & CS_DBLCLKS) && q.lastDownWindow == target && q.lastDownMessage == msg &&
               Now() - q.lastDownTime <= GetDoubleClickTime() && std::abs(x - q.lastDownPos.x) <= slopX &&
               std::abs(y - q.lastDownPos.y) <= slopY;
    if (dbl) {
      m = msg + 2;  // WM_xBUTTONDBLCLK
      q.lastDownWindow = nullptr;
    } else {
      q.lastDownWindow = target;
      q.lastDownMessage = msg;
      q.lastDownTime = Now();
      q.lastDownPos = POINT{x, y};
    }
  }
  PostInput(Make(target, m, KeyFlags(), MAKELPARAM(pt.x, pt.y)));
}

// Key messages go to the focus window, or to the active window when nothing has the focus.
// The character of the key travels in the scan-code byte of lParam; TranslateMessage
// makes the WM_CHAR from it.
// Keys pressed while Alt is held (Control not) and Alt itself are system keys
// (WM_SYSKEYDOWN, WM_SYSKEYUP, context bit 29 set, F10 without it); the release of an Alt that was pressed
// alone carries bit 25, from which DefWindowProc makes SC_KEYMENU.
void ConvertKey(UINT vk, char ch, bool down) {
  static bool altAlone = false;
  // F10 is a system key too: it opens the menu bar.
  const bool system = vk == VK_MENU || vk == VK_F10 || (GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0);
  if (down) altAlone = vk == VK_MENU;
  SetKeyDown(static_cast<int>(vk), down);
  if (down) ToolTipKey();
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  // Keys meant for a window a running modal loop holds back go to the loop's window, which
  // is made active again: it keeps the keyboard while it runs.
  if (target && HeldBackByModalLoop(GetAncestor(target, GA_ROOT))) {
    SetActiveWindow(RunningModalWindow());
    target = GetFocus() && !HeldBackByModalLoop(GetAncestor(GetFocus(), GA_ROOT)) ? GetFocus() : RunningModalWindow();
  }
  if (!target) return;
  LPARAM lp = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(ch)) << 16);
  if (!down) lp |= static_cast<LPARAM>(0xC0000000u);
  if (system && (vk == VK_MENU || GetKeyState(VK_MENU) < 0)) lp |= static_cast<LPARAM>(1) << 29;
  if (!down && vk == VK_MENU && altAlone) lp |= static_cast<LPARAM>(1) << 25;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostInput(Make(target, message, vk, lp));
}

}  // namespace

}  // namespace qvwin::detail

using namespace qvwin::detail;

namespace qvwin {

void WatchDescriptor(int fd, std::function<void()> ready) {
  UnwatchDescriptor(fd);
  if (fd >= 0 && ready) detail::Q().watched.emplace_back(fd, std::move(ready));
}

void UnwatchDescriptor(int fd) {
  auto& w = detail::Q().watched;
  w.erase(std::remove_if(w.begin(), w.end(), [fd](const auto& e) { return e.first == fd; }), w.end());
}

void SetTickSource(TickSource source) { Q().tickSource = std::move(source); }
void SetIdleHook(IdleHook hook) { Q().idleHook = std::move(hook); }

void InjectMouseMove(int x, int y) { DeliverMouse(x, y, WM_MOUSEMOVE, 0); }

void InjectMouseButton(int x, int y, int button, bool down) {
  static const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  if (button < 0 || button > 2) return;
  DeliverMouse(x, y, down ? downs[button] : downs[button] + 1, 0);
}

void InjectClick(int x, int y) {
  InjectMouseButton(x, y, 0, true);
  InjectMouseButton(x, y, 0, false);
}

void InjectKey(UINT virtualKey, char ch) {
  if (!ch) {
    switch (virtualKey) {
      case VK_RETURN: ch = '\r'; break;
      case VK_ESCAPE: ch = 27; break;
      case VK_BACK: ch = 8; break;
      case VK_TAB: ch = '\t'; break;
      case VK_SPACE: ch = ' '; break;
    }
  }
  DeliverKey(virtualKey, ch, true);
  DeliverKey(virtualKey, ch, false);
}

void InjectKeyEvent(UINT virtualKey, bool down, char ch) { DeliverKey(virtualKey, ch, down); }

void InjectText(const char* text) {
  for (const char* p = text; p && *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    UINT vk = (c >= 'a' && c <= 'z') ? c - 32 : c;
    InjectKey(vk, static_cast<char>(c));
  }
}

void PushLoopHandler(LoopHandler handler) { Q().loopHandlers.push_back(std::move(handler)); }

void PopLoopHandler() {
  if (!Q().loopHandlers.empty()) Q().loopHandlers.pop_back();
}

void WakeMessageLoop() { Q().wake = true; }

void PostWhenNoModalLoop(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (h && !Get(h)) return;
  // Kept aside even when no loop runs now: the caller may be a handler inside a pump.
  for (const MSG& m : Q().deferred)
    if (m.hwnd == h && m.message == msg && m.wParam == wParam && m.lParam == lParam) return;
  Q().deferred.push_back(Make(h, msg, wParam, lParam));
}

int PumpMessages() {
  int n = 0;
  MSG msg;
  // Bounded, so a window that never validates its area cannot hold the caller forever.
  for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!Q().loopHandlers.empty()) {
      auto handler = Q().loopHandlers.back();  // the handler may push or pop
      if (handler(msg)) {
        ++n;
        continue;
      }
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++n;
  }
  PresentPainted();
  return n;
}

}  // namespace qvwin

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w || !w->proc) return 0;
  ++Q().sendDepth;
  LRESULT r = w->proc(hwnd, msg, wParam, lParam);
  --Q().sendDepth;
  return r;
}

BOOL InSendMessage() { return FALSE; }

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Get(hwnd)) return FALSE;
  Q().posted.push_back(Make(hwnd, msg, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Q().quitPosted = true;
  Q().quitCode = exitCode;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  MSG m;
  if (!Look(&m, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) {
    // Nothing waits: an idle moment, when what was painted is shown. A loop whose idle work
    // always makes more to paint (a player's frames) never reaches GetMessage's wait.
    PresentPainted();
    return FALSE;
  }
  if (msg) *msg = m;
  Q().lastMessageTime = m.time;
  Q().lastMessagePos = m.pt;
  return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG m;
  for (;;) {
    if (Look(&m, hwnd, filterMin, filterMax, true)) break;
    PresentPainted();
    // A loop told to end while something else took its messages: let it look.
    if (Q().wake) {
      Q().wake = false;
      m = Make(nullptr, WM_NULL, 0, 0);
      break;
    }
    if (Q().idleHook && Q().idleHook()) continue;
    if (Q().wake) continue;
    int delay = NextTimerDelay();
    bool realClock = !Q().tickSource;
    if (delay >= 0 && !realClock && CurrentBackend().kind() == qvwin::Display::headless) {
      // A test clock that nobody advances: nothing can ever become due.
      delay = -1;
    }
    // One wait for the display, the watched descriptors and the next timer: nothing else
    // wakes an idle program.
    if (!CurrentBackend().wait(delay, WatchedDescriptors())) {
      LogError("GetMessage: nothing can arrive any more; ending the loop with WM_QUIT");
      m = MSG{nullptr, WM_QUIT, 0, 0, Now(), Q().cursor};
      break;
    }
  }
  if (msg) *msg = m;
  Q().lastMessageTime = m.time;
  Q().lastMessagePos = m.pt;
  return m.message != WM_QUIT;
}

BOOL WaitMessage() {
  MSG m;
  if (Look(&m, nullptr, 0, 0, false)) return TRUE;
  return CurrentBackend().wait(NextTimerDelay(), WatchedDescriptors()) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  char ch = static_cast<char>((msg->lParam >> 16) & 0xff);
  if (!ch) return FALSE;
  MSG c = *msg;
  // A character typed with Alt held is a system character: a menu's mnemonic.
  c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.wParam = static_cast<unsigned char>(ch);
  Q().posted.push_front(c);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
    return 0;
  }
  if (!msg->hwnd) return 0;
  Window* w = Get(msg->hwnd);
  if (!w) return 0;
  LRESULT r = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that does not validate its window would be asked again at once; the
    // default processing validates it instead, as the system does.
    if ((w = Get(msg->hwnd)) && w->update && !cairo_region_is_empty(w->update)) {
      cairo_region_destroy(w->update);
      w->update = nullptr;
    }
    if ((w = Get(msg->hwnd))) TopLevelOf(w)->presentNeeded = true;
  }
  return r;
}

DWORD GetMessageTime() { return Q().lastMessageTime; }
DWORD GetMessagePos() {
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(Q().lastMessagePos.x), static_cast<WORD>(Q().lastMessagePos.y)));
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd && !Get(hwnd)) return 0;
  if (elapseMs < 10) elapseMs = 10;  // the system's minimum
  if (!hwnd) id = Q().nextTimerId++;
  for (Timer& t : Q().timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = elapseMs;
      t.due = Now() + elapseMs;
      t.proc = proc;
      return hwnd ? 1 : id;
    }
  }
  Q().timers.push_back(Timer{hwnd, id, elapseMs, Now() + elapseMs, proc});
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& t = Q().timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
  if (it == t.end()) return FALSE;
  t.erase(it);
  // A WM_TIMER already taken from the queue is not recalled; none is queued here.
  return TRUE;
}

DWORD GetTickCount() { return Now(); }

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = Q().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  Q().cursor = POINT{x, y};
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return Q().keys[virtualKey];
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  SHORT& k = qvwin::detail::Q().asyncKeys[virtualKey];
  SHORT state = k;
  k = static_cast<SHORT>(k & static_cast<SHORT>(0x8000));  // the press has been seen
  return state;
}

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
BOOL MessageBeep(UINT) { return TRUE; }
void OutputDebugString(LPCSTR text) {
  if (text) std::fputs(text, stderr);
}
