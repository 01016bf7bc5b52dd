// Scroll bars: the state of a window's bars and of scroll bar controls, their drawing,
// and the mouse tracking that turns clicks and drags into WM_HSCROLL / WM_VSCROLL.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "internal.h"

namespace qvwin::detail {

namespace {

// Keeps scroll state per window handle in one map and serves both the bars in a window's frame and
// the SCROLLBAR control class. Painting and mouse handling share Measure, which turns a SCROLLINFO
// into rectangles, so what is drawn and what is hit agree. A press goes through
// StartScrollTracking, which records the held bar in one static Tracking, and later mouse messages
// go through ScrollTrackingMouse until the button is released. Scrolling is reported by message
// and leaves nPos alone; the receiver moves the bar through SetScrollInfo or SetScrollPos. The
// Win32 functions at the end read and change the same map.
struct Bars {
  SCROLLINFO info[3] = {{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0},
                        {sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0},
                        {sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0}};  // SB_HORZ, SB_VERT, SB_CTL
  bool tracking[3] = {false, false, false};
  bool disabled[3] = {false, false, false};  // by EnableScrollBar
};

// Lookups with [] create an entry with the default range 0 to 100, so a window needs no setup
// before its bars are used. References to an entry survive the insertion of others, but not
// ForgetScrollBars for that window.
std::unordered_map<HWND, Bars>& AllBars() {
  static std::unordered_map<HWND, Bars> m;
  return m;
}

// Parts of a bar, as hit by the mouse.
enum Part { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct Geometry {
  RECT bar, up, down, thumb;
  bool vertical;
  int trackStart, trackLength, thumbLength;
};

// A control takes its direction from its style, while a window's own bar takes it from the bar
// number.
bool IsVerticalBar(HWND hwnd, int bar) {
  if (bar == SB_CTL) return (GetWindowLongPtr(hwnd, GWL_STYLE) & SBS_VERT) != 0;
  return bar == SB_VERT;
}

// The bar's rectangle in window coordinates (SB_CTL: the control's client area).
RECT BarRect(Window* w, int bar) {
  RECT c = ClientRectInWindow(w);
  if (bar == SB_CTL) return c;
  // The frame bars lie just outside the client area, the vertical one from its right edge and the
  // horizontal one from its bottom edge.
  if (bar == SB_VERT) return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// The number of steps nPos can move above nMin. The last page must still fill the view: 0 to 99
// with a page of 25 gives 99 - 24 = 75, so positions run from 0 to 75. A page of 0 takes nothing
// off.
int Range(const SCROLLINFO& si) {
  return std::max(0, si.nMax - si.nMin - std::max(0, static_cast<int>(si.nPage) - 1));
}

// Lays out arrows, track and thumb in the coordinates of the given bar. For a vertical bar 200
// long and 16 wide, range 0 to 99, page 25 and position 30: arrows 16, track 168, thumb 168 * 25 /
// 100 = 42, offset 126 * 30 / 75 = 50, so the thumb covers 66 to 108.
Geometry Measure(RECT bar, bool vertical, const SCROLLINFO& si, bool tracking) {
  Geometry g{};
  g.bar = bar;
  g.vertical = vertical;
  int length = static_cast<int>(vertical ? bar.bottom - bar.top : bar.right - bar.left);
  int thickness = static_cast<int>(vertical ? bar.right - bar.left : bar.bottom - bar.top);
  // On a bar shorter than two square arrows, each arrow shrinks to half the length so that they
  // don't overlap.
  int arrow = std::min(thickness, length / 2);
  g.trackStart = arrow;
  g.trackLength = std::max(0, length - 2 * arrow);
  int span = si.nMax - si.nMin + 1;
  // The product is formed in 64 bits, because a long track times a large page can exceed an int.
  // Without a page the thumb is as long as the bar is thick.
  g.thumbLength = si.nPage > 0 && span > 0 ? static_cast<int>(static_cast<long long>(g.trackLength) * si.nPage / span)
                                           : thickness;
  // The thumb keeps at least 8 pixels to grab, unless the track itself is shorter. The lower bound
  // is cut to the track length because std::clamp needs its bounds in order.
  g.thumbLength = std::clamp(g.thumbLength, std::min(8, g.trackLength), g.trackLength);
  // During a drag the thumb follows nTrackPos, while nPos keeps the position the window last set.
  int pos = tracking ? si.nTrackPos : si.nPos;
  int range = Range(si);
  int offset = range > 0 ? static_cast<int>(static_cast<long long>(g.trackLength - g.thumbLength) *
                                            (std::clamp(pos, si.nMin, si.nMin + range) - si.nMin) / range)
                         : 0;
  auto along = [&](int a, int b) {
    return vertical ? RECT{bar.left, bar.top + a, bar.right, bar.top + b} : RECT{bar.left + a, bar.top, bar.left + b, bar.bottom};
  };
  g.up = along(0, arrow);
  g.down = along(length - arrow, length);
  g.thumb = along(g.trackStart + offset, g.trackStart + offset + g.thumbLength);
  return g;
}

// The arrows are tested before the thumb, and what remains of the bar is split at the thumb's
// leading edge into page up and page down.
Part HitPart(const Geometry& g, POINT p) {
  if (!PtInRect(&g.bar, p)) return kNone;
  if (PtInRect(&g.up, p)) return kLineUp;
  if (PtInRect(&g.down, p)) return kLineDown;
  if (PtInRect(&g.thumb, p)) return kThumb;
  LONG v = g.vertical ? p.y : p.x;
  LONG t = g.vertical ? g.thumb.top : g.thumb.left;
  return v < t ? kPageUp : kPageDown;
}

void DrawArrow(HDC dc, RECT r, bool vertical, bool first, bool enabled) {
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  int cx = static_cast<int>((r.left + r.right) / 2), cy = static_cast<int>((r.top + r.bottom) / 2);
  POINT tri[3];
  if (vertical) {
    // The sign flips the triangle: with -1 the tip is at cy - 1 and the base at cy + 2, so it
    // points up; the horizontal case does the same along x.
    int d = first ? -1 : 1;
    tri[0] = POINT{cx - 3, cy - d * 2};
    tri[1] = POINT{cx + 3, cy - d * 2};
    tri[2] = POINT{cx, cy + d * 1};
  } else {
    int d = first ? -1 : 1;
    tri[0] = POINT{cx - d * 2, cy - 3};
    tri[1] = POINT{cx - d * 2, cy + 3};
    tri[2] = POINT{cx + d * 1, cy};
  }
  HBRUSH b = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  HGDIOBJ ob = SelectObject(dc, b);
  // The null pen leaves the triangle without an outline, so its size comes from the fill alone.
  HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, tri, 3);
  SelectObject(dc, ob);
  SelectObject(dc, op);
}

void DrawBar(HDC dc, const Geometry& g, bool enabled) {
  RECT track = g.bar;
  if (g.vertical) {
    track.top = g.up.bottom;
    track.bottom = g.down.top;
  } else {
    track.left = g.up.right;
    track.right = g.down.left;
  }
  HBRUSH checker = CreateHatchBrush(HS_DIAGCROSS, GetSysColor(COLOR_BTNHIGHLIGHT));
  // A hatch brush paints its gaps in the background colour only in opaque mode, so mode and colour
  // are set for the fill and put back afterwards.
  int oldMode = SetBkMode(dc, OPAQUE);
  COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_SCROLLBAR));
  FillRect(dc, &track, checker);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBk);
  DeleteObject(checker);
  DrawArrow(dc, g.up, g.vertical, true, enabled);
  DrawArrow(dc, g.down, g.vertical, false, enabled);
  // No thumb is drawn on a disabled bar or where it would fill the whole track and could not move.
  if (enabled && g.trackLength > g.thumbLength) {
    RECT thumb = g.thumb;
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

UINT ScrollMessage(HWND hwnd, int bar) { return IsVerticalBar(hwnd, bar) ? WM_VSCROLL : WM_HSCROLL; }

// A control reports to its parent and passes its own handle in lParam; a window's own bar reports
// to the window itself with 0 there. A control without a parent sends nothing.
void Notify(HWND hwnd, int bar, WORD code, int pos) {
  HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
  if (!target) return;
  // The message has room for 16 bits of position, so 70000 arrives as 4464. A handler with a
  // larger range can read nTrackPos through GetScrollInfo during a drag.
  SendMessage(target, ScrollMessage(hwnd, bar), MAKEWPARAM(code, static_cast<WORD>(pos)),
              bar == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0);
}

// The bar the mouse is dragging or holding, if any.
struct Tracking {
  HWND hwnd = nullptr;
  int bar = 0;
  Part part = kNone;
  int grab = 0;  // pointer offset within the thumb
};

// One record serves the whole program, so one bar at a time can be held.
Tracking& Track() {
  static Tracking t;
  return t;
}

// Screen rectangle origin of a window's top-left corner.
POINT WindowCorner(Window* w) {
  RECT r;
  GetWindowRect(w->handle, &r);
  return POINT{r.left, r.top};
}

bool BarVisible(Window* w, int bar) {
  if (bar == SB_CTL) return true;
  return (w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// A control's bar is its client content, but a frame bar lies outside the client area and has to
// be invalidated in window coordinates.
void RedrawBar(Window* w, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(w->handle, nullptr, FALSE);
    return;
  }
  RECT r = BarRect(w, bar);
  InvalidateWindowArea(w, &r, false);
}

}  // namespace

// The DC must have its origin at the window's corner, since BarRect gives window coordinates.
void PaintScrollBars(HWND hwnd, HDC windowDc) {
  Window* w = Get(hwnd);
  if (!w) return;
  Bars& b = AllBars()[hwnd];
  bool enabled = !(w->style & WS_DISABLED);
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (!BarVisible(w, bar)) continue;
    DrawBar(windowDc, Measure(BarRect(w, bar), bar == SB_VERT, b.info[bar], b.tracking[bar]), enabled && !b.disabled[bar]);
  }
  // With both bars shown, the square where they would meet belongs to neither and is filled here.
  if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
    RECT v = BarRect(w, SB_VERT), h = BarRect(w, SB_HORZ);
    RECT corner{h.right, v.bottom, v.right, h.bottom};
    FillRect(windowDc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Must run when a window goes away, or a later window given the same handle value would inherit
// its range and disabled flags.
void ForgetScrollBars(HWND hwnd) { AllBars().erase(hwnd); }

// Starts tracking a press at a screen point on one of the window's bars; false when the
// point is on none.
bool StartScrollTracking(HWND hwnd, int bar, POINT screen) {
  Window* w = Get(hwnd);
  if (!w || (w->style & WS_DISABLED)) return false;
  POINT corner = WindowCorner(w);
  POINT p{screen.x - corner.x, screen.y - corner.y};
  int bars[2] = {SB_VERT, SB_HORZ};
  int count = 2;
  // A control has just its own bar to test; any other value of bar tries both frame bars, the
  // vertical one first.
  if (bar == SB_CTL) bars[0] = SB_CTL, count = 1;
  for (int i = 0; i < count; ++i) {
    int b = bars[i];
    // Hidden and disabled bars are passed over, so a press on them starts nothing.
    if (!BarVisible(w, b) || AllBars()[hwnd].disabled[b]) continue;
    SCROLLINFO& si = AllBars()[hwnd].info[b];
    Geometry g = Measure(BarRect(w, b), IsVerticalBar(hwnd, b), si, false);
    Part part = HitPart(g, p);
    if (part == kNone) continue;
    Tracking& t = Track();
    // Recorded before the notice goes out, so the bar already counts as held if the handler lets
    // further mouse messages in.
    t = Tracking{hwnd, b, part, 0};
    switch (part) {
      case kLineUp: Notify(hwnd, b, SB_LINEUP, 0); break;
      case kLineDown: Notify(hwnd, b, SB_LINEDOWN, 0); break;
      case kPageUp: Notify(hwnd, b, SB_PAGEUP, 0); break;
      case kPageDown: Notify(hwnd, b, SB_PAGEDOWN, 0); break;
      case kThumb:
        // Remembering where the thumb was gripped keeps it from jumping under the pointer at the
        // first move.
        t.grab = static_cast<int>(g.vertical ? p.y - g.thumb.top : p.x - g.thumb.left);
        // The drag starts from the current position; a value left from an earlier drag would make
        // the thumb jump.
        si.nTrackPos = si.nPos;
        AllBars()[hwnd].tracking[b] = true;
        break;
      case kNone: break;
    }
    return true;
  }
  return false;
}

// Mouse input while a bar is tracked; true when it was used.
bool ScrollTrackingMouse(UINT msg, POINT screen) {
  Tracking& t = Track();
  if (!t.hwnd) return false;
  Window* w = Get(t.hwnd);
  // The window may have been destroyed while its bar was held, so the stale record is dropped.
  if (!w) {
    t = Tracking{};
    return false;
  }
  Bars& b = AllBars()[t.hwnd];
  SCROLLINFO& si = b.info[t.bar];
  if (t.part == kThumb && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)) {
    POINT corner = WindowCorner(w);
    Geometry g = Measure(BarRect(w, t.bar), IsVerticalBar(t.hwnd, t.bar), si, false);
    LONG along = g.vertical ? screen.y - corner.y - g.bar.top : screen.x - corner.x - g.bar.left;
    int free = g.trackLength - g.thumbLength;
    int range = Range(si);
    // Stays at nMin when the thumb has no room to move, which also avoids a division by zero.
    // Otherwise this reverses Measure: in its example, gripped 10 pixels into the thumb with the
    // pointer at 76, 76 - 16 - 10 = 50 and 50 * 75 / 126 rounds to 30.
    int pos = si.nMin;
    if (free > 0)
      pos = si.nMin + static_cast<int>(std::lround(static_cast<double>(std::clamp<LONG>(along - g.trackStart - t.grab, 0, free)) *
                                                   range / free));
    // Moves too small to change the position send no message and cause no repaint.
    if (msg == WM_MOUSEMOVE && pos != si.nTrackPos) {
      si.nTrackPos = pos;
      RedrawBar(w, t.bar);
      Notify(t.hwnd, t.bar, SB_THUMBTRACK, pos);
    }
    if (msg == WM_LBUTTONUP) {
      si.nTrackPos = pos;
      b.tracking[t.bar] = false;
      // The handle and bar are copied and the record cleared before any message is sent, because t
      // refers to the shared record and a handler may start new tracking or destroy the window.
      HWND h = t.hwnd;
      int bar = t.bar;
      t = Tracking{};
      Notify(h, bar, SB_THUMBPOSITION, pos);
      Notify(h, bar, SB_ENDSCROLL, 0);
      // The window is looked up again, as the handlers may have destroyed it. The thumb is now
      // drawn from nPos, so it falls back to its old place unless the handler set the new
      // position.
      if (Window* again = Get(h)) RedrawBar(again, bar);
    }
    return true;
  }
  if (msg == WM_LBUTTONUP) {
    HWND h = t.hwnd;
    int bar = t.bar;
    t = Tracking{};
    Notify(h, bar, SB_ENDSCROLL, 0);
  }
  // While an arrow or page area is held, moves and presses are swallowed so that the window
  // beneath doesn't react to them.
  return msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP || msg == WM_LBUTTONDOWN;
}

namespace {

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: AllBars()[h] = Bars{}; return 0;
    case WM_NCDESTROY: ForgetScrollBars(h); return DefWindowProc(h, msg, wParam, lParam);
    // DrawBar covers the whole client area, so erasing first would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Window* w = Get(h);
      Bars& b = AllBars()[h];
      RECT c;
      GetClientRect(h, &c);
      DrawBar(dc, Measure(c, IsVerticalBar(h, SB_CTL), b.info[SB_CTL], b.tracking[SB_CTL]),
              w && !(w->style & WS_DISABLED) && !b.disabled[SB_CTL]);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; it must count as
    // a press or fast clicking would lose steps.
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(h, &p);
      StartScrollTracking(h, SB_CTL, p);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case SBM_SETPOS: return SetScrollPos(h, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      SetScrollRange(h, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), msg == SBM_SETRANGEREDRAW);
      return GetScrollPos(h, SB_CTL);
    case SBM_GETRANGE:
      GetScrollRange(h, SB_CTL, reinterpret_cast<LPINT>(wParam), reinterpret_cast<LPINT>(lParam));
      return 0;
    case SBM_SETSCROLLINFO: return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace

void RegisterScrollBarClass() {
  // The redraw styles repaint the whole control on a size change, since every part's place depends
  // on the length.
  RegisterControlClass("SCROLLBAR", ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC);
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

// Returns the live entry, so later changes show through the pointer. SB_BOTH is refused because it
// names no single bar.
static SCROLLINFO* InfoOf(HWND hwnd, int bar) {
  Window* w = Get(hwnd);
  if (!w || bar < SB_HORZ || bar > SB_CTL) return nullptr;
  return &AllBars()[hwnd].info[bar];
}

// Range, page and position are applied in that order, since each is limited by the one before.
// With range 0 to 9, a page of 50 becomes 10, which leaves no steps and forces the position to 0.
// Returns the position after limiting.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  SCROLLINFO* si = InfoOf(hwnd, bar);
  if (!si || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    si->nMin = info->nMin;
    // A reversed range collapses to the single value nMin, so the span stays at least 1.
    si->nMax = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) si->nPage = std::min<UINT>(info->nPage, static_cast<UINT>(si->nMax - si->nMin + 1));
  if (info->fMask & SIF_POS) si->nPos = info->nPos;
  // Done even when no position was passed, because a smaller range or larger page can leave the
  // old one out of bounds.
  si->nPos = std::clamp(si->nPos, si->nMin, si->nMin + Range(*si));
  if (redraw) RedrawBar(Get(hwnd), bar);
  return si->nPos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  SCROLLINFO* si = InfoOf(hwnd, bar);
  if (!si || !info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = si->nMin;
    info->nMax = si->nMax;
  }
  if (info->fMask & SIF_PAGE) info->nPage = si->nPage;
  if (info->fMask & SIF_POS) info->nPos = si->nPos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = si->nTrackPos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO* si = InfoOf(hwnd, bar);
  if (!si) return 0;
  // Read before the call, which changes the entry si points to.
  int old = si->nPos;
  SCROLLINFO in{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &in, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO* si = InfoOf(hwnd, bar);
  return si ? si->nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!InfoOf(hwnd, bar)) return FALSE;
  SCROLLINFO in{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  SetScrollInfo(hwnd, bar, &in, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  SCROLLINFO* si = InfoOf(hwnd, bar);
  if (!si) return FALSE;
  if (minPos) *minPos = si->nMin;
  if (maxPos) *maxPos = si->nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // Without a change of style there is no new frame and no WM_SIZE, so repeated calls cost
  // nothing.
  if (style == w->style) return TRUE;
  w->style = style;
  // The frame changed: the client area is resized.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Read after the frame change, so WM_SIZE carries the client size with the bars added or taken
  // away.
  RECT c;
  GetClientRect(hwnd, &c);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  Window* w = Get(hwnd);
  if (!w || bar > SB_BOTH) return FALSE;
  Bars& b = AllBars()[hwnd];
  const bool off = arrows != ESB_ENABLE_BOTH;
  for (int one : {SB_HORZ, SB_VERT, SB_CTL}) {
    // SB_BOTH means the two frame bars and leaves the control's flag alone.
    const bool chosen = bar == SB_BOTH ? one != SB_CTL : static_cast<int>(bar) == one;
    if (!chosen || b.disabled[one] == off) continue;
    b.disabled[one] = off;
    RedrawBar(w, one);
  }
  return TRUE;
}

bool qvwin::ScrollBarDisabled(HWND hwnd, int bar) {
  if (!Get(hwnd) || bar < SB_HORZ || bar > SB_CTL) return false;
  // Uses find so that a mere question adds no entry to the map.
  auto it = AllBars().find(hwnd);
  return it != AllBars().end() && it->second.disabled[bar];
}

// Child windows move along only when the whole client area scrolls, that is, when no rectangle is
// given.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
  return ScrollWindowEx(hwnd, dx, dy, rect, clip, nullptr, nullptr, rect ? SW_INVALIDATE | SW_ERASE
                                                                       : SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE) != ERROR;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return ERROR;
  if (flags & SW_SCROLLCHILDREN) {
    // A copy is walked, and each handle looked up again, because moving a child can run code that
    // changes the list or destroys a window.
    auto kids = w->children;
    for (HWND c : kids) {
      Window* cw = Get(c);
      if (!cw) continue;
      if (rect) {
        RECT i;
        if (!IntersectRect(&i, &cw->rect, rect)) continue;
      }
      SetWindowPos(c, nullptr, static_cast<int>(cw->rect.left) + dx, static_cast<int>(cw->rect.top) + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The content is drawn again rather than moved: every scrolled pixel is repainted.
  RECT area;
  GetClientRect(hwnd, &area);
  if (rect) IntersectRect(&area, &area, rect);
  if (clip) IntersectRect(&area, &area, clip);
  // The caller's region keeps its handle, but its contents are replaced by the one rectangle to
  // repaint.
  if (update)
    if (Region* r = AsRegion(update)) {
      cairo_region_destroy(r->rgn);
      cairo_rectangle_int_t c{static_cast<int>(area.left), static_cast<int>(area.top),
                              static_cast<int>(area.right - area.left), static_cast<int>(area.bottom - area.top)};
      r->rgn = cairo_region_create_rectangle(&c);
    }
  if (updateRect) *updateRect = area;
  if (flags & SW_INVALIDATE) InvalidateRect(hwnd, &area, (flags & SW_ERASE) != 0);
  return IsRectEmpty(&area) ? NULLREGION : SIMPLEREGION;
}
