// The x11 back end: every top-level window is an X window that shows the window's surface;
// X input events become queued messages.
//
// Captioned windows are managed by the window manager; WS_EX_TOOLWINDOW windows are marked
// as utility windows (floating tool windows, kept above their owner); popups without a
// caption (menus, drop-down lists) are override-redirect windows placed exactly. An owned
// window is transient for its owner's window, so that a window manager keeps it above that
// window as the platform does. A window's position is that of its own top-left corner
// (static gravity): the frame a window manager adds lies around it, and placement on the
// work area makes room for that frame (_NET_FRAME_EXTENTS).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "clipboard_x11.h"
#include "display_x11_resources.h"
#include "internal.h"
#include "win/display_lost.h"
#include "win/modal.h"

namespace qvwin::detail {

namespace {

int IgnoreXError(::Display*, XErrorEvent* e) {
  LogError("X error %d (request %d) ignored", e->error_code, e->request_code);
  return 0;
}

std::function<void()>& DisplayLostHook() {
  static std::function<void()> hook;
  return hook;
}

// The X server is gone. Xlib's own handler would call exit(), whose static destructors
// free windows and surfaces into the dead connection (and can spin there for good); here
// the program saves what it can without X and ends at once.
int OnDisplayLost(::Display*) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    LogError("the connection to the X server is lost; the program ends");
    if (DisplayLostHook()) DisplayLostHook()();
  }
  std::fflush(nullptr);
  _exit(qvwin::kDisplayLostStatus);
}

struct XWin {
  ::Window xid = 0;
  cairo_surface_t* target = nullptr;
  int width = 0, height = 0;
  bool mapped = false;
  bool overrideRedirect = false;  // placed and stacked by the program, not the window manager
  ::Window transientFor = 0;      // the owner's window named in WM_TRANSIENT_FOR
  bool modal = false;             // shown as the window of a running modal loop (MarkModal)
};

// The modifier keys, each by its virtual key and its bit in an X event's state.
struct Modifier {
  UINT vk;
  unsigned mask;
  KeySym left, right;
};
constexpr Modifier kModifiers[] = {{VK_SHIFT, ShiftMask, XK_Shift_L, XK_Shift_R},
                                   {VK_CONTROL, ControlMask, XK_Control_L, XK_Control_R},
                                   {VK_MENU, Mod1Mask, XK_Alt_L, XK_Alt_R}};

// Where the keyboard focus was when a message box took it.
struct SavedFocus {
  ::Window window = 0;
  int revertTo = RevertToPointerRoot;
};

class X11 : public Backend {
 public:
  explicit X11(::Display* d) : d_(d) {
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(OnDisplayLost);
    screen_ = DefaultScreen(d_);
    wmProtocols_ = XInternAtom(d_, "WM_PROTOCOLS", False);
    wmDelete_ = XInternAtom(d_, "WM_DELETE_WINDOW", False);
    netType_ = XInternAtom(d_, "_NET_WM_WINDOW_TYPE", False);
    netUtility_ = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    netDialog_ = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    netName_ = XInternAtom(d_, "_NET_WM_NAME", False);
    netWorkArea_ = XInternAtom(d_, "_NET_WORKAREA", False);
    netFrameExtents_ = XInternAtom(d_, "_NET_FRAME_EXTENTS", False);
    netRequestFrameExtents_ = XInternAtom(d_, "_NET_REQUEST_FRAME_EXTENTS", False);
    netMoveResize_ = XInternAtom(d_, "_NET_WM_MOVERESIZE", False);
    netIcon_ = XInternAtom(d_, "_NET_WM_ICON", False);
    netSupported_ = XInternAtom(d_, "_NET_SUPPORTED", False);
    motifHints_ = XInternAtom(d_, "_MOTIF_WM_HINTS", False);
    utf8_ = XInternAtom(d_, "UTF8_STRING", False);
    netPid_ = XInternAtom(d_, "_NET_WM_PID", False);
    netState_ = XInternAtom(d_, "_NET_WM_STATE", False);
    netStateModal_ = XInternAtom(d_, "_NET_WM_STATE_MODAL", False);
    netStateAbove_ = XInternAtom(d_, "_NET_WM_STATE_ABOVE", False);
    netActive_ = XInternAtom(d_, "_NET_ACTIVE_WINDOW", False);
    netCheck_ = XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False);
    clientLeader_ = XInternAtom(d_, "WM_CLIENT_LEADER", False);
    timestamp_ = XInternAtom(d_, "_QUORVANE_TIMESTAMP", False);
    // The program's group leader: a window never shown that every top-level window names as
    // its group (how a window manager tells the program's windows from others' and lets one
    // of them take the focus from another), and the owner of a message box that has none.
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    leader_ = XCreateWindow(d_, RootWindow(d_, screen_), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                            CWEventMask, &a);
    SetIdentity(leader_);
    AttachSelections(d_, [this](XEvent& e) { Handle(e); });
  }
  ~X11() override {
    DetachSelections();
    for (auto& [h, x] : wins_) {
      if (x.target) cairo_surface_destroy(x.target);
      XDestroyWindow(d_, x.xid);
    }
    XDestroyWindow(d_, leader_);
    XCloseDisplay(d_);
  }

  Display kind() const override { return Display::x11; }
  SIZE screenSize() const override { return SIZE{DisplayWidth(d_, screen_), DisplayHeight(d_, screen_)}; }

  void windowCreated(Window* w) override {
    XSetWindowAttributes a{};
    a.background_pixel = WhitePixel(d_, screen_);
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                   KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
    bool popup = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION && !w->ownFrame;
    a.override_redirect = popup ? True : False;
    int width = static_cast<int>(std::clamp<long>(w->rect.right - w->rect.left, 1, 8192));
    int height = static_cast<int>(std::clamp<long>(w->rect.bottom - w->rect.top, 1, 8192));
    ::Window xid = XCreateWindow(d_, RootWindow(d_, screen_), static_cast<int>(w->rect.left), static_cast<int>(w->rect.top),
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWBackPixel | CWEventMask | CWOverrideRedirect, &a);
    XSetWMProtocols(d_, xid, &wmDelete_, 1);
    SetIdentity(xid);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PWinGravity;
    hints.x = static_cast<int>(w->rect.left);
    hints.y = static_cast<int>(w->rect.top);
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(d_, xid, &hints);
    Atom type = (w->exStyle & WS_EX_TOOLWINDOW) ? netUtility_ : (w->owner ? netDialog_ : 0);
    if (type) XChangeProperty(d_, xid, netType_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    XWin x;
    x.xid = xid;
    x.overrideRedirect = popup;
    x.width = width;
    x.height = height;
    wins_[w->handle] = x;
    byXid_[xid] = w->handle;
    MarkOwner(wins_[w->handle], w);
    SetName(xid, w->text);
    if (w->cls) SetIcon(xid, w->cls->icon);
    XFlush(d_);
  }

  void windowDestroyed(Window* w) override {
    auto it = wins_.find(w->handle);
    if (it == wins_.end()) return;
    if (it->second.target) cairo_surface_destroy(it->second.target);
    byXid_.erase(it->second.xid);
    savedFocus_.erase(w->handle);
    XDestroyWindow(d_, it->second.xid);
    wins_.erase(it);
    XFlush(d_);
  }

  void windowShown(Window* w, bool shown) override {
    XWin* x = Find(w->handle);
    if (!x) return;
    if (shown) {
      // (A dialog of no window is left to the window manager: one made transient for the
      // whole program is not given the focus while no window of it has it, at the start.)
      const bool modal = w->handle == RunningModalWindow() && (w->messageBox || w->owner);
      if (modal) MarkModal(*x, w);
      else if (std::exchange(x->modal, false)) XDeleteProperty(d_, x->xid, netState_);  // no longer modal
      if (!modal) MarkOwner(*x, w);
      XMapRaised(d_, x->xid);
      x->mapped = true;
      WaitMapped(x->xid);
      // A window manager looks for the window a transient is for when it is told of it, and
      // takes one not managed then for none: the windows owned by this one, shown before it,
      // are told again now that it is managed.
      for (auto& [h, other] : wins_)
        if (other.transientFor == x->xid && other.mapped) XSetTransientForHint(d_, other.xid, x->xid);
      w->presentNeeded = true;
      if (modal) {
        if (w->messageBox) {
          SavedFocus focus;
          XGetInputFocus(d_, &focus.window, &focus.revertTo);
          savedFocus_.emplace(w->handle, focus);  // the first showing's, should it be shown again
        }
        Activate(*x);
      }
    } else {
      XUnmapWindow(d_, x->xid);
      x->mapped = false;
    }
    XFlush(d_);
  }

  void windowMoved(Window* w) override {
    XWin* x = Find(w->handle);
    if (!x) return;
    int width = static_cast<int>(std::clamp<long>(w->rect.right - w->rect.left, 1, 8192));
    int height = static_cast<int>(std::clamp<long>(w->rect.bottom - w->rect.top, 1, 8192));
    XMoveResizeWindow(d_, x->xid, static_cast<int>(w->rect.left), static_cast<int>(w->rect.top),
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
    x->width = width;
    x->height = height;
    if (x->target) cairo_xlib_surface_set_size(x->target, width, height);
    XFlush(d_);
  }

  // The server stacks the program's windows in the platform's order, each right below the
  // one above it. A window manager that keeps them in frames of its own gets the request
  // instead when the server refuses it.
  //
  // A window manager keeps a transient window above the window it is transient for, and
  // moves the two together: a window is not asked to go below one it owns (the manager would
  // take its transients down with it, below the window they are to stay above).
  void restacked(const std::vector<Window*>& topFirst, bool raise) override {
    std::vector<std::pair<Window*, ::Window>> shown;
    for (Window* w : topFirst)
      if (XWin* x = Find(w->handle)) {
        if (!x->modal) MarkOwner(*x, w);  // owners change while windows live
        shown.emplace_back(w, x->xid);
      }
    if (shown.empty()) return;
    if (raise) XRaiseWindow(d_, shown.front().second);
    const bool manager = WindowManagerRunning();
    for (size_t i = 1; i < shown.size(); ++i) {
      if (manager && OwnedBy(shown[i - 1].first->handle, shown[i].first->handle)) continue;
      XWindowChanges c{};
      c.sibling = shown[i - 1].second;
      c.stack_mode = Below;
      XReconfigureWMWindow(d_, shown[i].second, screen_, CWSibling | CWStackMode, &c);
    }
    // The window manager stacks only the windows it manages: a running modal loop's window
    // is kept above the program's override-redirect windows here.
    if (XWin* x = Find(RunningModalWindow())) KeepOverrideRedirectBelow(*x);
    XFlush(d_);
  }

  void messageBoxEnded(Window* box, Window* returnTo) override {
    SavedFocus before{PointerRoot, RevertToPointerRoot};
    if (auto it = box ? savedFocus_.find(box->handle) : savedFocus_.end(); it != savedFocus_.end()) {
      before = it->second;
      savedFocus_.erase(it);
    }
    XWin* back = returnTo ? Find(returnTo->handle) : nullptr;
    if (back && !back->mapped) back = nullptr;
    if (WindowManagerRunning()) {
      // The window manager gives the focus to the window that was active before the box.
      if (back) RequestActivation(back->xid);
    } else if (before.window == PointerRoot || Mapped(before.window)) {
      // Where it was: on the window that had it, or following the pointer.
      XSetInputFocus(d_, before.window, before.revertTo, CurrentTime);
    } else {
      XSetInputFocus(d_, back ? back->xid : PointerRoot, RevertToPointerRoot, CurrentTime);
    }
    XFlush(d_);
  }

  // Without a window manager the keys would follow the pointer: they go where the program says.
  void activated(Window* w) override {
    XWin* x = Find(w->handle);
    if (!x || !x->mapped || WindowManagerRunning()) return;
    SetInputFocus(x->xid);
    XFlush(d_);
  }

  void windowTextChanged(Window* w) override {
    if (XWin* x = Find(w->handle)) SetName(x->xid, w->text);
  }

  void present(Window* w) override {
    XWin* x = Find(w->handle);
    w->presentNeeded = false;
    if (!x || !x->mapped || !w->surface) return;
    if (!x->target) {
      Visual* visual = DefaultVisual(d_, screen_);
      x->target = cairo_xlib_surface_create(d_, x->xid, visual, x->width, x->height);
    }
    cairo_surface_flush(w->surface);
    cairo_t* cr = cairo_create(x->target);
    cairo_set_source_surface(cr, w->surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(x->target);
    XFlush(d_);
  }

  void flush() override { XFlush(d_); }

  void setCursor(HCURSOR cursor) override {
    const auto id = reinterpret_cast<std::uintptr_t>(cursor);
    if (id > 0 && id < 32512) {
      if (Cursor c = ResourceCursor(static_cast<int>(id))) {
        for (auto& [h, x] : wins_) XDefineCursor(d_, x.xid, c);
        XFlush(d_);
        return;
      }
    }
    // The standard cursors by their numbers (IDC_ARROW is 32512, ...).
    unsigned shape = XC_left_ptr;
    switch (reinterpret_cast<std::uintptr_t>(cursor)) {
      case 32513: shape = XC_xterm; break;
      case 32514: shape = XC_watch; break;
      case 32515: shape = XC_crosshair; break;
      case 32646: shape = XC_fleur; break;
      case 32649: shape = XC_hand2; break;
    }
    auto it = cursors_.find(shape);
    if (it == cursors_.end()) it = cursors_.emplace(shape, XCreateFontCursor(d_, shape)).first;
    for (auto& [h, x] : wins_) XDefineCursor(d_, x.xid, it->second);
    XFlush(d_);
  }

  RECT workArea() const override {
    // The window manager's work area of the first desktop, else the screen.
    RECT screen{0, 0, DisplayWidth(d_, screen_), DisplayHeight(d_, screen_)};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d_, RootWindow(d_, screen_), netWorkArea_, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success || !data)
      return screen;
    RECT r = screen;
    if (format == 32 && count >= 4) {
      const long* v = reinterpret_cast<const long*>(data);
      if (v[2] > 0 && v[3] > 0) r = RECT{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    }
    XFree(data);
    return r;
  }

  int dpi() const override { return ServerDpi(d_); }

  // What the window manager says of the frame (_NET_FRAME_EXTENTS); for a window not shown
  // yet it is asked to say it (_NET_REQUEST_FRAME_EXTENTS), and waited for a moment. No window
  // manager, or a window it never frames (override-redirect): no frame.
  RECT frameExtents(Window* w) override {
    XWin* x = Find(w->handle);
    if (!x || x->overrideRedirect || !WindowManagerRunning()) return RECT{0, 0, 0, 0};
    RECT e{0, 0, 0, 0};
    if (ReadFrameExtents(x->xid, e) || x->mapped || !Supports(netRequestFrameExtents_)) return e;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x->xid;
    request.xclient.message_type = netRequestFrameExtents_;
    request.xclient.format = 32;
    XSendEvent(d_, RootWindow(d_, screen_), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(d_);
    for (int i = 0; i < 60; ++i) {
      XSync(d_, False);
      if (ReadFrameExtents(x->xid, e)) break;
      Sleep(5);
    }
    return e;
  }

  void frameChanged(Window* w) override {
    // No decorations of the window manager (Motif hints: flags 2 = decorations, 0 = none).
    XWin* x = Find(w->handle);
    if (!x) return;
    long hints[5] = {2, 0, 0, 0, 0};
    XChangeProperty(d_, x->xid, motifHints_, motifHints_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(d_);
  }

  bool beginMoveResize(Window* w, int hit, POINT start) override {
    XWin* x = Find(w->handle);
    if (!x || !Supports(netMoveResize_)) return false;
    // _NET_WM_MOVERESIZE directions: 0 top-left ... 7 left, 8 move.
    static const int byHit[] = {/*HTLEFT*/ 7, /*HTRIGHT*/ 3, /*HTTOP*/ 1, /*HTTOPLEFT*/ 0, /*HTTOPRIGHT*/ 2,
                                /*HTBOTTOM*/ 5, /*HTBOTTOMLEFT*/ 6, /*HTBOTTOMRIGHT*/ 4};
    long direction = 8;
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) direction = byHit[hit - HTLEFT];
    XUngrabPointer(d_, CurrentTime);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x->xid;
    e.xclient.message_type = netMoveResize_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = start.x;
    e.xclient.data.l[1] = start.y;
    e.xclient.data.l[2] = direction;
    e.xclient.data.l[3] = 1;  // left button
    e.xclient.data.l[4] = 1;  // a normal application
    XSendEvent(d_, RootWindow(d_, screen_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d_);
    // The button's release goes to the window manager: the program sees it up.
    SetKeyDown(VK_LBUTTON, false);
    return true;
  }

  unsigned long nativeWindow(Window* w) override {
    XWin* x = Find(w->handle);
    return x ? x->xid : 0;
  }

  void pump() override {
    while (XPending(d_)) {
      XEvent e;
      XNextEvent(d_, &e);
      Handle(e);
    }
  }

  // Sleeps until the server sends something, a watched descriptor is readable or the
  // timeout ends; with no timeout it wakes for nothing else (a lost connection reads as
  // readable and ends the program in the next pump).
  bool wait(int timeoutMs, const std::vector<int>& watched) override {
    XFlush(d_);
    if (XPending(d_)) return true;
    WaitReadable(ConnectionNumber(d_), watched, timeoutMs);
    return true;
  }

 private:
  XWin* Find(HWND h) {
    auto it = wins_.find(h);
    return it == wins_.end() ? nullptr : &it->second;
  }

  // _NET_FRAME_EXTENTS of a window (left, right, top, bottom), false when it has none.
  bool ReadFrameExtents(::Window xid, RECT& e) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d_, xid, netFrameExtents_, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
      return false;
    const bool found = format == 32 && count == 4;
    if (found) {
      const long* v = reinterpret_cast<const long*>(data);
      auto width = [](long n) { return std::clamp<long>(n, 0, 512); };
      e = RECT{width(v[0]), width(v[2]), width(v[1]), width(v[3])};
    }
    XFree(data);
    return found;
  }

  // The owner's window named in the window's WM_TRANSIENT_FOR, as the platform has it now: a
  // window manager keeps a transient window (a panel, a palette, a dialog) above the window
  // it is transient for, and raises it with it. Message boxes are marked apart.
  void MarkOwner(XWin& x, Window* w) {
    if (x.overrideRedirect) return;
    ::Window owner = 0;
    if (Window* o = w->owner ? TopLevelOf(Get(w->owner)) : nullptr)
      if (XWin* ox = Find(o->handle); ox && ox->xid != x.xid) owner = ox->xid;
    if (owner == x.transientFor) return;
    x.transientFor = owner;
    if (owner)
      XSetTransientForHint(d_, x.xid, owner);
    else
      XDeleteProperty(d_, x.xid, XA_WM_TRANSIENT_FOR);
  }

  // The modifier keys the program was last told are down but the X event's state says are
  // up are released: a key's release that went to another window (Alt of Alt+F4 after the
  // window it closed) leaves nothing held down. The event's own key is left to the event.
  void ReleaseModifiersUp(unsigned state, UINT self) {
    for (const Modifier& m : kModifiers)
      if (m.vk != self && modifierDown_[&m - kModifiers] && !(state & m.mask)) SetModifier(m, false);
  }

  // After a focus change: the modifiers the keyboard does not hold down now are released.
  void ReleaseModifiersNotHeld() {
    char keys[32] = {};
    XQueryKeymap(d_, keys);
    auto held = [&](KeySym sym) {
      const KeyCode code = XKeysymToKeycode(d_, sym);
      return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
    };
    for (const Modifier& m : kModifiers)
      if (modifierDown_[&m - kModifiers] && !held(m.left) && !held(m.right)) SetModifier(m, false);
  }

  void SetModifier(const Modifier& m, bool down) {
    modifierDown_[&m - kModifiers] = down;
    DeliverKey(m.vk, 0, down);
  }

  // Who the window belongs to: WM_CLASS ("quorvane", "Quorvane"), by which task bars group
  // the program's windows and desktop files match them, and the process (_NET_WM_PID with
  // the machine it runs on, WM_CLIENT_MACHINE), by which a window manager can end it.
  void SetIdentity(::Window xid) {
    char name[] = "quorvane", cls[] = "Quorvane";
    XClassHint hint{name, cls};
    XSetClassHint(d_, xid, &hint);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
      char* list[] = {host};
      XTextProperty text{};
      if (XStringListToTextProperty(list, 1, &text)) {
        XSetWMClientMachine(d_, xid, &text);
        XFree(text.value);
      }
    }
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(d_, xid, netPid_, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    if (leader_) {
      XWMHints* hints = XAllocWMHints();
      if (hints) {
        hints->flags = InputHint | WindowGroupHint;
        hints->input = True;
        hints->window_group = leader_;
        XSetWMHints(d_, xid, hints);
        XFree(hints);
      }
      XChangeProperty(d_, xid, clientLeader_, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&leader_), 1);
    }
  }

  // ---- Modal loops' windows (dialogs, message boxes) above the program's windows.

  // What the window manager is told of a modal loop's window before it is shown: a modal
  // dialog, transient for its owner's window (the group leader when it has none). When a
  // window of the program keeps itself above others, the dialog does too, and is made
  // transient for the group leader, that is for the whole program: a window manager restacks
  // a transient of one window among that window's own transients only, and a window of the
  // group clicked in the upper layer would then stay over the dialog.
  void MarkModal(XWin& x, Window* w) {
    bool above = false;
    for (auto& [h, other] : wins_)
      above = above || (other.mapped && other.xid != x.xid && ListsAtom(other.xid, netState_, netStateAbove_));
    ::Window owner = leader_;
    if (Window* o = w->owner && !above ? TopLevelOf(Get(w->owner)) : nullptr)
      if (XWin* ox = Find(o->handle)) owner = ox->xid;
    XSetTransientForHint(d_, x.xid, owner);
    x.transientFor = owner;
    x.modal = true;
    XChangeProperty(d_, x.xid, netType_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&netDialog_), 1);
    std::vector<Atom> state{netStateModal_};
    if (above) state.push_back(netStateAbove_);
    XChangeProperty(d_, x.xid, netState_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(state.data()),
                    static_cast<int>(state.size()));
  }

  // Raises a shown modal window over every window of the program and gives it the focus:
  // through the window manager when one runs (which may not be fought with the focus set
  // directly), else by the server's input focus.
  void Activate(const XWin& x) {
    XRaiseWindow(d_, x.xid);
    KeepOverrideRedirectBelow(x);
    if (WindowManagerRunning())
      RequestActivation(x.xid);
    else
      SetInputFocus(x.xid);
    XFlush(d_);
  }

  // Gives a window the keyboard; the focus events the server sent before it did are stale
  // (they would activate, one after the other, the windows the program activated before).
  void SetInputFocus(::Window xid) {
    focusSetSerial_ = NextRequest(d_);
    XSetInputFocus(d_, xid, RevertToPointerRoot, CurrentTime);
  }

  // Asks the window manager to activate a window of the program (_NET_ACTIVE_WINDOW from an
  // application, with the current server time so that it is not taken for a stale request).
  void RequestActivation(::Window xid) {
    awaitedFocus_ = xid;
    awaitedUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = netActive_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;
    e.xclient.data.l[1] = static_cast<long>(ServerTime());
    const Window* active = Get(GetActiveWindow());
    const XWin* current = active ? Find(active->handle) : nullptr;
    e.xclient.data.l[2] = current && current->xid != xid ? static_cast<long>(current->xid) : 0;
    XSendEvent(d_, RootWindow(d_, screen_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }

  // The program's override-redirect windows above a modal window (the window manager never
  // stacks them) are put right below it, but for those the loop does not hold back (its
  // menus). A window manager that then stacks its frames together leaves them lower still;
  // they come back up with the program's next restacking after the loop.
  void KeepOverrideRedirectBelow(const XWin& x) {
    ::Window rootOut = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    const ::Window frame = RootChildOf(x.xid);
    if (!frame || !XQueryTree(d_, RootWindow(d_, screen_), &rootOut, &parent, &children, &count)) return;
    bool above = false;  // children come bottom first
    for (unsigned i = 0; i < count; ++i) {
      if (children[i] == frame) {
        above = true;
        continue;
      }
      const HWND h = FromXid(children[i]);
      XWin* other = h ? Find(h) : nullptr;
      if (!above || !other || !other->overrideRedirect || !other->mapped || !HeldBackByModalLoop(h)) continue;
      XWindowChanges c{};
      c.sibling = frame;
      c.stack_mode = Below;
      XConfigureWindow(d_, other->xid, CWSibling | CWStackMode, &c);
    }
    if (children) XFree(children);
  }

  // The child of the root that holds a window: the window itself, or the window manager's
  // frame around it.
  ::Window RootChildOf(::Window xid) {
    const ::Window root = RootWindow(d_, screen_);
    for (int depth = 0; xid && depth < 16; ++depth) {
      ::Window rootOut = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d_, xid, &rootOut, &parent, &children, &count)) return 0;
      if (children) XFree(children);
      if (parent == root) return xid;
      xid = parent;
    }
    return 0;
  }

  // A window manager runs when the root names a check window that names itself too (a
  // manager that has gone leaves the root's property naming a window that is no more).
  bool WindowManagerRunning() {
    auto checkOf = [this](::Window w) -> ::Window {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      ::Window found = 0;
      if (XGetWindowProperty(d_, w, netCheck_, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
              Success &&
          data) {
        if (format == 32 && count == 1) found = *reinterpret_cast<const ::Window*>(data);
        XFree(data);
      }
      return found;
    };
    const ::Window check = checkOf(RootWindow(d_, screen_));
    return check != 0 && checkOf(check) == check;
  }

  // The server's time now: that of a change made to the leader's property.
  Time ServerTime() {
    XChangeProperty(d_, leader_, timestamp_, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(d_, leader_, PropertyChangeMask, &e);
    return e.xproperty.time;
  }

  bool Mapped(::Window xid) {
    const HWND h = FromXid(xid);
    XWin* x = h ? Find(h) : nullptr;
    return x && x->mapped;
  }

  // Whether the window manager lists the atom in _NET_SUPPORTED (no window manager: no).
  // The window manager shows a top-level window's icon from _NET_WM_ICON (IconItems).
  void SetIcon(::Window xid, HICON icon) {
    std::vector<unsigned long> items = IconItems(icon);
    if (items.empty()) return;
    XChangeProperty(d_, xid, netIcon_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(items.data()), static_cast<int>(items.size()));
  }

  bool Supports(Atom atom) const { return ListsAtom(RootWindow(d_, screen_), netSupported_, atom); }

  // Whether a window's list of atoms (_NET_SUPPORTED, _NET_WM_STATE) holds the atom.
  bool ListsAtom(::Window xid, Atom property, Atom atom) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d_, xid, property, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) != Success ||
        !data)
      return false;
    bool found = false;
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == atom;
    XFree(data);
    return found;
  }

  // An X cursor made from a CURSOR resource's picture (0 when there is none).
  Cursor ResourceCursor(int id) {
    auto it = resourceCursors_.find(id);
    if (it != resourceCursors_.end()) return it->second;
    Cursor c = CursorFromResource(d_, screen_, id);
    resourceCursors_[id] = c;
    return c;
  }

  HWND FromXid(::Window xid) {
    auto it = byXid_.find(xid);
    return it == byXid_.end() ? nullptr : it->second;
  }

  void SetName(::Window xid, const std::string& text) {
    std::string utf8 = ToUtf8(text.data(), static_cast<int>(text.size()), false);
    XStoreName(d_, xid, text.c_str());
    XChangeProperty(d_, xid, netName_, utf8_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  }

  // Waits (briefly) until the server has mapped the window, so that what is drawn next
  // is shown.
  void WaitMapped(::Window xid) {
    for (int i = 0; i < 200; ++i) {
      XWindowAttributes wa;
      if (XGetWindowAttributes(d_, xid, &wa) && wa.map_state == IsViewable) return;
      XSync(d_, False);
      Sleep(5);
    }
  }

  void Handle(XEvent& e) {
    NoteEventTime(e);
    switch (e.type) {
      case SelectionRequest:
      case SelectionClear:
      case PropertyNotify: SelectionEvent(e); break;
      case Expose: {
        HWND h = FromXid(e.xexpose.window);
        if (Window* w = Get(h)) present(w);
        break;
      }
      case ConfigureNotify: {
        HWND h = FromXid(e.xconfigure.window);
        Window* w = Get(h);
        XWin* x = Find(h);
        if (!w || !x) break;
        int width = e.xconfigure.width, height = e.xconfigure.height;
        int rx = 0, ry = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(d_, x->xid, RootWindow(d_, screen_), 0, 0, &rx, &ry, &child) &&
            (rx != w->rect.left || ry != w->rect.top)) {
          // Moved by the window manager: the screen coordinates follow.
          OffsetRect(&w->rect, static_cast<int>(rx - w->rect.left), static_cast<int>(ry - w->rect.top));
          SendMessage(h, WM_MOVE, 0, MAKELPARAM(rx, ry));
          if (!(w = Get(h))) break;
        }
        if (width != w->rect.right - w->rect.left || height != w->rect.bottom - w->rect.top) {
          // Resized by the window manager: follow it.
          w->rect.right = w->rect.left + width;
          w->rect.bottom = w->rect.top + height;
          x->width = width;
          x->height = height;
          if (x->target) cairo_xlib_surface_set_size(x->target, width, height);
          EnsureSurface(w);
          InvalidateWindowArea(w, nullptr, true);
          RECT cr;
          GetClientRect(h, &cr);
          SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
        }
        break;
      }
      case ButtonPress:
      case ButtonRelease: {
        bool down = e.type == ButtonPress;
        int b = static_cast<int>(e.xbutton.button);
        ReleaseModifiersUp(e.xbutton.state, 0);
        // A window manager raises a window clicked before the click comes here (even one
        // that does not take the focus from a running dialog or box): that is raised again.
        if (down && HeldBackByModalLoop(FromXid(e.xbutton.window)))
          if (XWin* x = Find(RunningModalWindow()); x && WindowManagerRunning()) Activate(*x);
        if (b == 4 || b == 5) {
          if (down) {
            // The wheel scrolls the control under the pointer (the focus when the pointer is
            // over no window of ours, over one a modal dialog has disabled or over one a
            // running modal loop holds back).
            const POINT at{e.xbutton.x_root, e.xbutton.y_root};
            HWND f = WindowFromPoint(at);
            if (!f || !IsWindowEnabled(GetAncestor(f, GA_ROOT)) || HeldBackByModalLoop(GetAncestor(f, GA_ROOT)))
              f = GetFocus();
            if (f)
              PostInput(MSG{f, WM_MOUSEWHEEL, MAKEWPARAM(0, b == 4 ? 120 : static_cast<WORD>(-120)),
                            MAKELPARAM(at.x, at.y), Now(), at});
          }
          break;
        }
        static const UINT downs[4] = {0, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
        if (b < 1 || b > 3) break;
        DeliverMouse(e.xbutton.x_root, e.xbutton.y_root, down ? downs[b] : downs[b] + 1, 0);
        break;
      }
      case MotionNotify: DeliverMouse(e.xmotion.x_root, e.xmotion.y_root, WM_MOUSEMOVE, 0); break;
      case KeyPress:
      case KeyRelease: {
        char buf[8] = {};
        KeySym ks = 0;
        int n = XLookupString(&e.xkey, buf, sizeof buf, &ks, nullptr);
        // The key itself, whatever Shift makes of it ('5' with Shift held is still '5').
        UINT vk = VirtualKey(XLookupKeysym(&e.xkey, 0));
        if (!vk) vk = VirtualKey(ks);
        ReleaseModifiersUp(e.xkey.state, vk);
        if (!vk) break;
        char ch = n == 1 ? buf[0] : 0;
        for (const Modifier& m : kModifiers)
          if (m.vk == vk) modifierDown_[&m - kModifiers] = e.type == KeyPress;
        DeliverKey(vk, ch, e.type == KeyPress);
        break;
      }
      case ClientMessage:
        if (e.xclient.message_type == wmProtocols_ && static_cast<Atom>(e.xclient.data.l[0]) == wmDelete_) {
          // The close box of any window but the innermost modal loop's waits while one runs
          // and is carried out when the last loop has ended; that of a window disabled for
          // another reason does nothing.
          HWND h = FromXid(e.xclient.window);
          if (h && AcceptsCloseRequest(h))
            PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
          else if (h && ModalLoopRuns())
            PostWhenNoModalLoop(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
      case FocusIn: {
        HWND h = FromXid(e.xfocus.window);
        // Keys pressed or released while another window had the keyboard never came here.
        ReleaseModifiersNotHeld();
        // While the window manager has yet to activate the window asked for, the focus it
        // gives other windows on the way (the owner of a box that has gone) moves nothing.
        // (The focus that follows the pointer while it is nowhere in particular is not it.)
        if (awaitedFocus_ && std::chrono::steady_clock::now() < awaitedUntil_ &&
            (e.xfocus.window != awaitedFocus_ || e.xfocus.detail >= NotifyPointer))
          break;
        awaitedFocus_ = 0;
        if (e.xfocus.serial < focusSetSerial_) break;  // from before the program set the focus
        // Another window of the program took the focus from a running modal loop's window
        // (the window manager focused a window clicked): that is raised and focused again.
        if (h && RunningModalWindow() && HeldBackByModalLoop(h)) {
          if (XWin* x = Find(RunningModalWindow())) Activate(*x);
          break;
        }
        if (h && GetActiveWindow() != h && IsWindowEnabled(h)) SetActiveWindow(h);
        break;
      }
    }
  }

  ::Display* d_;
  int screen_;
  Atom wmProtocols_, wmDelete_, netType_, netUtility_, netDialog_, netName_, utf8_;
  Atom netWorkArea_, netMoveResize_, netSupported_, motifHints_, netIcon_, netPid_ = 0;
  Atom netFrameExtents_, netRequestFrameExtents_;
  bool modifierDown_[std::size(kModifiers)] = {};  // as the program was last told
  Atom netState_, netStateModal_, netStateAbove_, netActive_, netCheck_, clientLeader_, timestamp_;
  ::Window leader_ = 0;
  std::unordered_map<HWND, SavedFocus> savedFocus_;  // by the message box that took it
  ::Window awaitedFocus_ = 0;            // the window the window manager was asked to activate
  unsigned long focusSetSerial_ = 0;     // the request by which the program last set the focus
  std::chrono::steady_clock::time_point awaitedUntil_;
  std::unordered_map<int, Cursor> resourceCursors_;
  std::unordered_map<HWND, XWin> wins_;
  std::unordered_map<::Window, HWND> byXid_;
  std::unordered_map<unsigned, Cursor> cursors_;
};

}  // namespace

std::unique_ptr<Backend> MakeX11Backend() {
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  return std::make_unique<X11>(d);
}

}  // namespace qvwin::detail

namespace qvwin {

void SetDisplayLostHook(std::function<void()> hook) { detail::DisplayLostHook() = std::move(hook); }

}  // namespace qvwin
