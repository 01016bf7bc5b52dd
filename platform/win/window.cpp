// Windows and window classes: creation and destruction, attributes, relations and
// z-order, geometry, visibility, enabling, focus, activation and capture.
//
// Kept as one file: each of these changes the one private window table of this file (the
// tree of windows, the sibling lists in z-order, the owned groups, the focus, capture and
// active handles) and keeps its invariants together; destroying, reparenting, showing and
// restacking all clear or move the same handles. Split, that table would be shared by
// several files and each could break what another keeps.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <strings.h>

#include "internal.h"
#include "win/placement.h"

namespace qvwin::detail {

namespace {

struct State {
  std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
  std::uintptr_t nextHandle = 0x10000;
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::vector<HWND> topLevels;  // z-order, top first
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  DWORD lastError = 0;
  CreateHook createHook;
};

State& S() {
  static State s;
  return s;
}

bool SameName(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

std::vector<HWND>& SiblingList(Window* w) {
  if (w->parent) return Get(w->parent)->children;
  return S().topLevels;
}

void Unlink(Window* w) {
  auto& list = SiblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
}

void SendNotify(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (Get(hwnd)) SendMessage(hwnd, msg, wp, lp);
}

// The owner of a top-level window when it is a live top-level window of its own.
HWND LiveOwner(const Window* w, const std::vector<HWND>& tops) {
  if (!w->owner || w->owner == w->handle || !Get(w->owner)) return nullptr;
  return std::find(tops.begin(), tops.end(), w->owner) != tops.end() ? w->owner : nullptr;
}

// Appends the window and the windows it owns, directly or through other owned windows, in
// stacking order top first: each window's owned windows right above it, in the order they
// have among themselves in tops. seen guards against an owner chain that loops.
void AppendOwnedGroup(HWND hwnd, const std::vector<HWND>& tops, std::vector<HWND>& out, std::vector<HWND>& seen) {
  seen.push_back(hwnd);
  for (HWND h : tops) {
    Window* o = Get(h);
    if (o && LiveOwner(o, tops) == hwnd && std::find(seen.begin(), seen.end(), h) == seen.end())
      AppendOwnedGroup(h, tops, out, seen);
  }
  out.push_back(hwnd);
}

// Puts the top-level z-order in the shape the desktop keeps: every window's owned windows
// lie right above it, and a window with no owner carries them as one group placed where
// its highest member is. Groups of topmost windows lie above the others.
void ArrangeOwnedGroups() {
  std::vector<HWND>& tops = S().topLevels;
  struct Group {
    std::vector<HWND> members;
    size_t highest;
    bool topmost;
  };
  std::vector<Group> groups;
  std::vector<HWND> seen;
  for (HWND h : tops) {
    Window* w = Get(h);
    if (!w || LiveOwner(w, tops)) continue;
    Group g{{}, tops.size(), (w->exStyle & WS_EX_TOPMOST) != 0};
    AppendOwnedGroup(h, tops, g.members, seen);
    groups.push_back(std::move(g));
  }
  // Windows whose owners only own each other (a loop) keep their places below the rest.
  for (HWND h : tops)
    if (std::find(seen.begin(), seen.end(), h) == seen.end()) groups.push_back(Group{{h}, tops.size(), false});
  for (Group& g : groups)
    for (HWND m : g.members)
      g.highest = std::min(g.highest, static_cast<size_t>(std::find(tops.begin(), tops.end(), m) - tops.begin()));
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return a.topmost != b.topmost ? a.topmost : a.highest < b.highest;
  });
  std::vector<HWND> order;
  for (const Group& g : groups) order.insert(order.end(), g.members.begin(), g.members.end());
  // A running modal loop's window (a dialog, a message box), with what it owns, lies above
  // all of them, topmost ones too: no window of the program may cover the window that waits
  // for the user.
  if (RunningModalWindow())
    std::stable_partition(order.begin(), order.end(), [](HWND h) { return !HeldBackByModalLoop(h); });
  tops = std::move(order);
}

// Restacks a top-level window with the windows it owns: above all (HWND_TOP), below all
// (HWND_BOTTOM) or right below the window after; then the display shows the new order.
void RestackTopLevel(HWND hwnd, HWND after) {
  std::vector<HWND>& tops = S().topLevels;
  if (std::find(tops.begin(), tops.end(), hwnd) == tops.end()) return;
  std::vector<HWND> group, seen;
  AppendOwnedGroup(hwnd, tops, group, seen);
  auto inGroup = [&](HWND h) { return std::find(group.begin(), group.end(), h) != group.end(); };
  tops.erase(std::remove_if(tops.begin(), tops.end(), inGroup), tops.end());
  auto at = tops.begin();
  if (after == HWND_BOTTOM) {
    at = tops.end();
  } else if (after != HWND_TOP && !inGroup(after)) {
    auto it = std::find(tops.begin(), tops.end(), after);
    if (it != tops.end()) at = it + 1;
  }
  tops.insert(at, group.begin(), group.end());
  ArrangeOwnedGroups();
  CurrentBackend().restacked(AllTopLevels(), after != HWND_BOTTOM && inGroup(tops.front()));
}

}  // namespace

Window* Get(HWND hwnd) {
  auto it = S().windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == S().windows.end() ? nullptr : it->second.get();
}

bool OwnedBy(HWND h, HWND owner) {
  // An owner chain that loops ends at the number of windows.
  size_t steps = S().windows.size() + 1;
  for (Window* w = Get(h); w && steps > 0; w = Get(w->owner), --steps)
    if (w->handle == owner) return true;
  return false;
}

Window* TopLevelOf(Window* w) {
  while (w && w->parent) w = Get(w->parent);
  return w;
}

std::vector<Window*> AllTopLevels() {
  std::vector<Window*> out;
  for (HWND h : S().topLevels)
    if (Window* w = Get(h)) out.push_back(w);
  return out;
}

static void AppendPaintOrder(Window* w, std::vector<Window*>& out) {
  out.push_back(w);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window* c = Get(*it)) AppendPaintOrder(c, out);
}

std::vector<Window*> PaintOrder(Window* top) {
  std::vector<Window*> out;
  if (top) AppendPaintOrder(top, out);
  return out;
}

RECT NonClientInsets(const Window* w) {
  if (w->ownFrame) return w->ncInsets;
  // A child window with a caption has the frame of its own it is made with (the sizes
  // AdjustWindowRectEx gives for its style).
  if (w->parent && (w->style & WS_CAPTION) == WS_CAPTION) return OwnFrameInsets(w);
  int e = 0;
  if (w->exStyle & WS_EX_CLIENTEDGE) e += 2;
  if (w->exStyle & WS_EX_STATICEDGE) e += 1;
  if (w->parent && (w->style & WS_CAPTION) != WS_CAPTION) {
    if (w->style & WS_BORDER) e += 1;
    if (w->style & WS_DLGFRAME) e += 3;
  }
  // The window's own scroll bars lie in its frame, right and bottom; the menu bar of a
  // top-level window at its top.
  LONG right = e + ((w->style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  LONG bottom = e + ((w->style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  LONG top = e + (!w->parent && w->menu && IsMenu(w->menu) ? GetSystemMetrics(SM_CYMENU) : 0);
  return RECT{e, top, right, bottom};
}

POINT WindowOriginInSurface(const Window* w) {
  POINT p{0, 0};
  while (w && w->parent) {
    const Window* parent = Get(w->parent);
    RECT in = NonClientInsets(parent);
    p.x += w->rect.left + in.left;
    p.y += w->rect.top + in.top;
    w = parent;
  }
  return p;
}

POINT ClientOriginOnScreen(const Window* w) {
  const Window* top = w;
  while (top->parent) top = Get(top->parent);
  POINT o = WindowOriginInSurface(w);
  RECT in = NonClientInsets(w);
  return POINT{top->rect.left + o.x + in.left, top->rect.top + o.y + in.top};
}

RECT ClientRectInWindow(const Window* w) {
  RECT in = NonClientInsets(w);
  LONG width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  RECT r{in.left, in.top, std::max<LONG>(in.left, width - in.right), std::max<LONG>(in.top, height - in.bottom)};
  return r;
}

bool IsVisibleTree(const Window* w) {
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    w = w->parent ? Get(w->parent) : nullptr;
  }
  return true;
}

std::shared_ptr<WindowClass> FindClass(const char* name) {
  RegisterBuiltinClasses();
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) return nullptr;
  for (auto& c : S().classes)
    if (SameName(c->name, name)) return c;
  return nullptr;
}

void DestroyAllWindows() {
  auto tops = S().topLevels;
  for (HWND h : tops) DestroyWindow(h);
}

void AddClass(std::shared_ptr<WindowClass> cls) { S().classes.push_back(std::move(cls)); }

void LogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("qvwin: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

namespace qvwin {
void SetCreateHook(CreateHook hook) { S().createHook = std::move(hook); }
}  // namespace qvwin

// ---------------------------------------------------------------- classes

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  RegisterBuiltinClasses();
  if (FindClass(wc->lpszClassName)) {
    S().lastError = 1410;  // class already exists
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cbClsExtra = wc->cbClsExtra;
  c->cbWndExtra = std::max(0, wc->cbWndExtra);
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
  AddClass(c);
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  auto c = FindClass(className);
  if (!c || c->system) return FALSE;
  for (auto& [h, w] : S().windows)
    if (w->cls == c) return FALSE;
  auto& v = S().classes;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  auto c = FindClass(className);
  if (!c || !out) return FALSE;
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->cbClsExtra;
  out->cbWndExtra = c->cbWndExtra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  out->lpszMenuName = nullptr;
  out->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Get(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
  std::memcpy(buffer, w->cls->name.data(), n);
  buffer[n] = 0;
  return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(w->cls->background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    case GCL_STYLE: return w->cls->style;
  }
  return 0;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  ULONG_PTR old = GetClassLongPtr(hwnd, index);
  switch (index) {
    case GCLP_HBRBACKGROUND: w->cls->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: w->cls->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_STYLE: w->cls->style = static_cast<UINT>(value); break;
  }
  return old;
}

// ---------------------------------------------------------------- creation

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  CurrentBackend();
  auto cls = FindClass(className);
  if (!cls) {
    LogError("CreateWindowEx: unknown window class \"%s\"", className && !IS_INTRESOURCE(className) ? className : "?");
    S().lastError = 1407;
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = parent ? Get(parent) : nullptr;
  if (child && !parentWindow) {
    LogError("CreateWindowEx: a child window needs a parent");
    S().lastError = 1406;
    return nullptr;
  }
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->handle = reinterpret_cast<HWND>(S().nextHandle);
  S().nextHandle += 4;
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
  if (windowName && !IS_INTRESOURCE(windowName)) w->text = windowName;
  if (child) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(menuOrId);
    // A child window with a caption draws and answers its caption and borders itself: it
    // is moved by its caption and sized by its borders inside its parent.
    if ((style & WS_CAPTION) == WS_CAPTION) {
      w->ownFrame = true;
      w->ncInsets = OwnFrameInsets(w);
    }
  } else {
    // A popup or overlapped window: parent is its owner (the owner's top-level window).
    w->owner = parentWindow ? TopLevelOf(parentWindow)->handle : nullptr;
    w->menu = menuOrId;
  }
  SIZE screen = qvwin::ScreenSize();
  if (x == CW_USEDEFAULT) x = child ? 0 : screen.cx / 8, y = child ? 0 : screen.cy / 8;
  if (width == CW_USEDEFAULT) width = child ? 0 : screen.cx * 3 / 4, height = child ? 0 : screen.cy * 3 / 4;
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  HWND hwnd = w->handle;
  S().windows.emplace(reinterpret_cast<std::uintptr_t>(hwnd), std::move(owned));
  if (child) {
    // A new window goes to the top of its siblings' z-order, so later windows paint over
    // earlier ones and the creation order reads bottom to top.
    parentWindow->children.insert(parentWindow->children.begin(), hwnd);
  } else {
    S().topLevels.insert(S().topLevels.begin(), hwnd);
    EnsureSurface(w);
    CurrentBackend().windowCreated(w);
  }

  CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  if (S().createHook) S().createHook(hwnd, &cs);
  if (!Get(hwnd)) return nullptr;

  if (!child) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{screen.cx, screen.cy};
    mmi.ptMaxTrackSize = POINT{screen.cx + 8, screen.cy + 8};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  }
  if (!Get(hwnd) || !SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Get(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  NCCALCSIZE_PARAMS ncp{};
  ncp.rgrc[0] = w->rect;
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&ncp.rgrc[0]));
  if (!Get(hwnd) || SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Get(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  if (!(w = Get(hwnd))) return nullptr;
  w->created = true;
  RECT cr;
  GetClientRect(hwnd, &cr);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
  if (!(w = Get(hwnd))) return nullptr;
  POINT co{0, 0};
  if (w->parent) {
    RECT in = NonClientInsets(w);
    co = POINT{w->rect.left + in.left, w->rect.top + in.top};
  } else {
    co = ClientOriginOnScreen(w);
  }
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(co.x, co.y));
  if (!(w = Get(hwnd))) return nullptr;
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY))
    SendNotify(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)), reinterpret_cast<LPARAM>(hwnd));
  if (!Get(hwnd)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
  return Get(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

static void SendDestroy(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (!(w = Get(hwnd))) return;
  auto kids = w->children;
  for (HWND c : kids) SendDestroy(c);
}

static void SendNcDestroyAndFree(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return;
  auto kids = w->children;
  for (HWND c : kids) SendNcDestroyAndFree(c);
  if (!(w = Get(hwnd))) return;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  if (!(w = Get(hwnd))) return;
  if (S().focus == hwnd) S().focus = nullptr;
  if (S().capture == hwnd) S().capture = nullptr;
  if (S().active == hwnd) S().active = nullptr;
  KillWindowTimers(hwnd);
  ForgetScrollBars(hwnd);
  DropWindowFromQueue(hwnd);
  ReleaseAllDcsOf(hwnd);
  Unlink(w);
  if (!w->parent) CurrentBackend().windowDestroyed(w);
  if (w->update) cairo_region_destroy(w->update);
  if (w->surface) cairo_surface_destroy(w->surface);
  S().windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned top-level windows go first.
  if (!w->parent) {
    std::vector<HWND> owned;
    for (HWND h : S().topLevels)
      if (Window* o = Get(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
  }
  if (!(w = Get(hwnd))) return TRUE;
  if (w->style & WS_VISIBLE) {
    if (w->parent) InvalidateParentArea(w);
    w->style &= ~WS_VISIBLE;
    if (!w->parent) CurrentBackend().windowShown(w, false);
  }
  // Focus, capture and activation leave the window (and its children) before it goes.
  for (HWND f = S().focus; f; f = Get(f) ? Get(f)->parent : nullptr) {
    if (f == hwnd) {
      S().focus = nullptr;
      break;
    }
  }
  if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    SendNotify(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)),
               reinterpret_cast<LPARAM>(hwnd));
  if (S().active == hwnd) {
    S().active = nullptr;
    HWND next = w->owner && IsWindowVisible(w->owner) ? w->owner : nullptr;
    if (next) SetActiveWindow(next);
  }
  SendDestroy(hwnd);
  SendNcDestroyAndFree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Get(hwnd) != nullptr; }

// ---------------------------------------------------------------- attributes

static bool ExtraSlot(Window* w, int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= w->extra.size();
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
  }
  if (ExtraSlot(w, index, sizeof(LONG_PTR))) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  S().lastError = 1413;  // invalid index
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
      if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWL_STYLE: {
      DWORD oldStyle = w->style;
      w->style = static_cast<DWORD>(value);
      if ((oldStyle ^ w->style) & WS_VISIBLE) {
        // Changing visibility through the style does not repaint; the caller redraws. A
        // window shown again so (a sky window clears and sets it around its caption's
        // activation) keeps its place among the program's windows: the display alone would
        // put it on top, over the panels it owns.
        if (!w->parent) {
          CurrentBackend().windowShown(w, (w->style & WS_VISIBLE) != 0);
          if (w->style & WS_VISIBLE) CurrentBackend().restacked(AllTopLevels(), false);
        }
      }
      SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
      return old;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), 0);
      return old;
    case GWLP_USERDATA: w->userData = value; return old;
    case GWLP_ID: w->id = value; return old;
  }
  if (ExtraSlot(w, index, sizeof(LONG_PTR))) {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  return 0;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value)); }

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!Get(hwnd)) return FALSE;
  return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!Get(hwnd) || !buffer || size <= 0) return 0;
  buffer[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = Get(dialog);
  if (!w) return nullptr;
  for (HWND c : w->children)
    if (Window* cw = Get(c); cw && static_cast<int>(cw->id) == id) return c;
  return nullptr;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[32];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[64];
  if (translated) *translated = FALSE;
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemText(dialog, id, text, sizeof text);
  char* end = nullptr;
  const char* p = text;
  while (*p == ' ') ++p;
  if (!*p) return 0;
  long long v = std::strtoll(p, &end, 10);
  while (end && *end == ' ') ++end;
  if (!end || *end || (!isSigned && v < 0)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// ---------------------------------------------------------------- relations

HWND GetParent(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Get(child);
  if (!w) return nullptr;
  Window* np = newParent ? Get(newParent) : nullptr;
  if (newParent && !np) return nullptr;
  for (Window* a = np; a; a = a->parent ? Get(a->parent) : nullptr)
    if (a == w) return nullptr;  // would make a cycle
  HWND old = w->parent ? w->parent : nullptr;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible && w->parent) InvalidateParentArea(w);
  Unlink(w);
  if (!w->parent && np) {
    CurrentBackend().windowDestroyed(w);
    if (w->surface) cairo_surface_destroy(w->surface);
    w->surface = nullptr;
  }
  bool wasTop = !w->parent;
  w->parent = np ? newParent : nullptr;
  if (np) {
    np->children.insert(np->children.begin(), child);
  } else {
    S().topLevels.insert(S().topLevels.begin(), child);
    if (!wasTop) {
      EnsureSurface(w);
      CurrentBackend().windowCreated(w);
      if (visible) CurrentBackend().windowShown(w, true);
    }
  }
  if (visible) InvalidateWindowArea(w, nullptr, true);
  ReleaseAllDcsOf(child);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
  auto& list = SiblingList(w);
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it != list.end() && it + 1 != list.end()) ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return (it != list.begin() && it != list.end()) ? *(it - 1) : nullptr;
  }
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) return S().topLevels.empty() ? nullptr : S().topLevels.front();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
      Window* t = TopLevelOf(w);
      while (t->owner && Get(t->owner)) t = TopLevelOf(Get(t->owner));
      return t->handle;
    }
  }
  return nullptr;
}

HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Get(hwnd);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = Get(w->parent);
  }
  return FALSE;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (Window* w : AllTopLevels()) {
    if (className && !SameName(w->cls->name, className)) continue;
    if (windowName && w->text != windowName) continue;
    return w->handle;
  }
  return nullptr;
}

static bool EnumChildren(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* w = Get(parent);
  if (!w) return true;
  auto kids = w->children;
  for (HWND c : kids) {
    if (!Get(c)) continue;
    if (!proc(c, lParam)) return false;
    if (!EnumChildren(c, proc, lParam)) return false;
  }
  return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  EnumChildren(parent, proc, lParam);
  return TRUE;
}

// ---------------------------------------------------------------- geometry

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  if (!w->parent) {
    *rect = w->rect;
    return TRUE;
  }
  Window* parent = Get(w->parent);
  POINT o = ClientOriginOnScreen(parent);
  *rect = w->rect;
  OffsetRect(rect, o.x, o.y);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  RECT c = ClientRectInWindow(w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) pos.x = w->rect.left, pos.y = w->rect.top;
  if (flags & SWP_NOSIZE) pos.cx = w->rect.right - w->rect.left, pos.cy = w->rect.bottom - w->rect.top;
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!(w = Get(hwnd))) return FALSE;
  bool visible = IsVisibleTree(w);
  RECT newRect{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
  bool moved = newRect.left != w->rect.left || newRect.top != w->rect.top;
  bool sized = (newRect.right - newRect.left) != (w->rect.right - w->rect.left) ||
               (newRect.bottom - newRect.top) != (w->rect.bottom - w->rect.top);
  bool restack = !(flags & SWP_NOZORDER);
  if ((moved || sized || restack) && visible && w->parent && !(flags & SWP_NOREDRAW)) InvalidateParentArea(w);
  if (restack && !w->parent) {
    // A top-level window moves with the windows it owns.
    HWND after = pos.hwndInsertAfter;
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    RestackTopLevel(hwnd, after == HWND_TOPMOST || after == HWND_NOTOPMOST ? HWND_TOP : after);
  } else if (restack) {
    auto& list = SiblingList(w);
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    HWND after = pos.hwndInsertAfter;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
      list.insert(list.begin(), hwnd);
    } else if (after == HWND_BOTTOM) {
      list.push_back(hwnd);
    } else {
      auto it = std::find(list.begin(), list.end(), after);
      list.insert(it == list.end() ? list.begin() : it + 1, hwnd);
    }
  }
  w->rect = newRect;
  if (!w->parent && (moved || sized)) CurrentBackend().windowMoved(w);
  if (sized && !w->parent) EnsureSurface(w);
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if (!(w = Get(hwnd))) return FALSE;
  if ((moved || sized || restack || (flags & SWP_FRAMECHANGED)) && IsVisibleTree(w) && !(flags & SWP_NOREDRAW))
    InvalidateWindowArea(w, nullptr, true);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (!(w = Get(hwnd))) return FALSE;
  if (moved) {
    POINT co = w->parent ? POINT{w->rect.left + NonClientInsets(w).left, w->rect.top + NonClientInsets(w).top}
                         : ClientOriginOnScreen(w);
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(co.x, co.y));
  }
  if (sized && Get(hwnd)) {
    RECT cr;
    GetClientRect(hwnd, &cr);
    SendMessage(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Window* w = Get(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(w);
  }
  if (to) {
    Window* w = Get(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(w);
  }
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) points[i].x += dx, points[i].y += dy;
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

static HWND DeepestAt(Window* w, POINT screenPt, bool skipDisabled) {
  // w contains the point; look for a visible child that does.
  for (HWND c : w->children) {
    Window* cw = Get(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(c, &r);
    if (!PtInRect(&r, screenPt)) continue;
    if (skipDisabled && (cw->style & WS_DISABLED)) continue;
    if (cw->exStyle & WS_EX_TRANSPARENT) continue;
    RECT cl = ClientRectInWindow(cw);
    OffsetRect(&cl, r.left, r.top);
    if (!PtInRect(&cl, screenPt)) return c;  // on the frame
    return DeepestAt(cw, screenPt, skipDisabled);
  }
  return w->handle;
}

HWND WindowFromPoint(POINT screenPt) {
  for (Window* t : AllTopLevels()) {
    if (!(t->style & WS_VISIBLE)) continue;
    if (!PtInRect(&t->rect, screenPt)) continue;
    return DeepestAt(t, screenPt, true);
  }
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
  Window* w = Get(parent);
  if (!w) return nullptr;
  RECT cr;
  GetClientRect(parent, &cr);
  if (!PtInRect(&cr, clientPt)) return nullptr;
  for (HWND c : w->children) {
    Window* cw = Get(c);
    if (cw && PtInRect(&cw->rect, clientPt)) return c;
  }
  return parent;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  Window probe;
  probe.style = style;
  probe.exStyle = exStyle;
  probe.parent = (style & WS_CHILD) ? reinterpret_cast<HWND>(1) : nullptr;
  // NonClientInsets only looks at the parent pointer being set.
  RECT in = NonClientInsets(&probe);
  rect->left -= in.left;
  rect->top -= in.top + (menu && !(style & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

// ---------------------------------------------------------------- state

// Windows kept on the work area when shown: those with a caption or a frame of their own,
// tool windows and dialogs; not menus, drop-down lists and tips, which place themselves,
// nor a window put wholly above or left of the screen, where programs park a window that
// must not be seen (a smaller screen than last time leaves windows right of or below it).
static bool PlacedOnWorkArea(const Window* w) {
  if (w->rect.right <= 0 || w->rect.bottom <= 0) return false;
  if ((w->style & WS_CAPTION) == WS_CAPTION || w->ownFrame || (w->exStyle & WS_EX_TOOLWINDOW)) return true;
  return w->cls && SameName(w->cls->name, WC_DIALOG);
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  bool show = cmd != SW_HIDE;
  const bool wasMinimized = w->minimized, wasMaximized = w->maximized;
  if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) {
    w->minimized = true;
    w->maximized = false;
  } else if (cmd == SW_MAXIMIZE) {
    w->maximized = true;
    w->minimized = false;
  } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
    w->minimized = w->maximized = false;
  }
  if (!w->parent) {
    ApplyPlacement(w, cmd, wasMinimized, wasMaximized);
    if (!(w = Get(hwnd))) return wasVisible;
  }
  if (show == static_cast<bool>(wasVisible)) {
    if (show && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE) && !w->parent) SetActiveWindow(hwnd);
    return wasVisible;
  }
  SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
  if (!(w = Get(hwnd))) return wasVisible;
  if (show && !w->parent && !w->minimized && !w->maximized && PlacedOnWorkArea(w)) {
    // A window the user moves and reads is shown wholly on the work area, with the frame a
    // window manager puts around it, wherever it was put (a saved place from a larger
    // screen, a position relative to a small owner).
    const RECT inside = qvwin::KeepOnWorkArea(hwnd, w->rect);
    if (inside.left != w->rect.left || inside.top != w->rect.top) {
      SetWindowPos(hwnd, nullptr, static_cast<int>(inside.left), static_cast<int>(inside.top), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (!(w = Get(hwnd))) return wasVisible;
    }
  }
  if (show) {
    w->style |= WS_VISIBLE;
    if (!w->parent) {
      // The display shows it on top: so does the z-order, with the windows it owns above it.
      CurrentBackend().windowShown(w, true);
      RestackTopLevel(hwnd, HWND_TOP);
    }
    if (IsVisibleTree(w)) InvalidateWindowArea(w, nullptr, true);
    bool activate = !w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
    if (activate) {
      // A window made active while hidden (a dialog focuses its first control before it is
      // shown) is given the display's keyboard now that it shows.
      const bool wasActive = S().active == hwnd;
      SetActiveWindow(hwnd);
      if (wasActive && S().active == hwnd && (w = Get(hwnd))) CurrentBackend().activated(w);
    }
  } else {
    if (w->parent) InvalidateParentArea(w);
    w->style &= ~WS_VISIBLE;
    if (!w->parent) CurrentBackend().windowShown(w, false);
    // The focus leaves a hidden window.
    if (S().focus && (S().focus == hwnd || IsChild(hwnd, S().focus))) {
      HWND top = TopLevelOf(w)->handle;
      SetFocus(w->parent && IsVisibleTree(Get(top)) ? top : nullptr);
    }
    if (S().active == hwnd) {
      S().active = nullptr;
      if (w->owner && IsWindowVisible(w->owner)) SetActiveWindow(w->owner);
    }
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && IsVisibleTree(w);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (S().focus && (S().focus == hwnd || IsChild(hwnd, S().focus))) SetFocus(nullptr);
    if (S().capture == hwnd) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->maximized;
}

// ---------------------------------------------------------------- focus and activation

HWND SetActiveWindow(HWND hwnd) {
  Window* w = hwnd ? Get(hwnd) : nullptr;
  if (hwnd && !w) return nullptr;
  if (w) w = TopLevelOf(w);
  // While a modal loop runs its window stays the active one: a window it holds back (one
  // clicked, or focused by the window manager) activates the loop's window again instead.
  if (w && HeldBackByModalLoop(w->handle)) w = Get(RunningModalWindow());
  HWND old = S().active;
  HWND target = w ? w->handle : nullptr;
  if (old == target) return old;
  if (old && Get(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    if (Get(old)) SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(target));
  }
  S().active = target;
  if (target) {
    RestackTopLevel(target, HWND_TOP);
    SendMessage(target, WM_NCACTIVATE, TRUE, 0);
    if (Get(target)) SendMessage(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    // DefWindowProc gives the focus to the activated window when none of it has it.
    if (Get(target) && S().active == target) {
      HWND f = S().focus;
      if (!f || (f != target && !IsChild(target, f))) SetFocus(target);
    }
    if (Window* t = Get(target); t && S().active == target && IsVisibleTree(t)) CurrentBackend().activated(t);
  }
  return old;
}

HWND GetActiveWindow() { return S().active; }
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != hwnd || S().active == hwnd; }
HWND GetForegroundWindow() { return S().active; }

HWND SetFocus(HWND hwnd) {
  Window* w = hwnd ? Get(hwnd) : nullptr;
  if (hwnd && !w) return nullptr;
  // A hidden window may take the focus (a dialog sets it in WM_INITDIALOG before it is
  // shown); a disabled one may not.
  if (w && (w->style & WS_DISABLED)) return nullptr;
  HWND old = S().focus;
  if (old == hwnd) return old;
  if (w) {
    Window* top = TopLevelOf(w);
    if (top->style & WS_DISABLED) return nullptr;
    if (HeldBackByModalLoop(top->handle)) return nullptr;
    if (S().active != top->handle) {
      SetActiveWindow(top->handle);
      if (S().focus == hwnd) return old;
      old = S().focus;
    }
  }
  S().focus = hwnd;
  if (old && Get(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && Get(hwnd) && S().focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  // Child windows with a caption show it active while the focus is inside them (as MDI
  // children are told): those the focus left are told WM_NCACTIVATE FALSE, those it
  // entered TRUE.
  auto captioned = [](HWND h) {
    std::vector<HWND> out;
    for (Window* c = h ? Get(h) : nullptr; c && c->parent; c = Get(c->parent))
      if ((c->style & WS_CAPTION) == WS_CAPTION) out.push_back(c->handle);
    return out;
  };
  const std::vector<HWND> left = captioned(old), entered = captioned(S().focus);
  auto among = [](const std::vector<HWND>& list, HWND h) { return std::find(list.begin(), list.end(), h) != list.end(); };
  for (HWND c : left)
    if (!among(entered, c) && Get(c)) SendMessage(c, WM_NCACTIVATE, FALSE, 0);
  for (HWND c : entered)
    if (!among(left, c) && Get(c)) SendMessage(c, WM_NCACTIVATE, TRUE, 0);
  return old;
}

HWND GetFocus() { return S().focus; }

HWND SetCapture(HWND hwnd) {
  if (!Get(hwnd)) return nullptr;
  HWND old = S().capture;
  S().capture = hwnd;
  if (old && old != hwnd && Get(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = S().capture;
  S().capture = nullptr;
  if (old && Get(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return S().capture; }

DWORD GetLastError() { return S().lastError; }
void SetLastError(DWORD error) { S().lastError = error; }
HINSTANCE GetModuleHandle(LPCSTR) { return reinterpret_cast<HINSTANCE>(0x400000); }
