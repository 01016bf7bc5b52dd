// Invalidation and painting: update regions, WM_PAINT with BeginPaint and EndPaint,
// UpdateWindow and RedrawWindow, window device contexts, the default processing of
// windows (DefWindowProc) and the window surfaces as PNG.
#include <algorithm>
#include <cstring>

#include <cairo.h>

#include "internal.h"

namespace qvwin::detail {

namespace {

// The cursor shown last, kept as a plain handle; SetCursor compares against it and nothing here
// owns or frees it.
struct Cursors {
  HCURSOR current = nullptr;
};
Cursors& C() {
  static Cursors c;
  return c;
}

// The whole window, frame included, with its top left at (0, 0). Update regions are kept in these
// coordinates, not in client ones.
RECT WindowBox(const Window* w) {
  return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

// Merges a region into the window's pending update. A null w->update means nothing is pending, so
// the region is made on first use. The caller keeps rgnWindowCoords and destroys it itself. The
// erase request is sticky: passing false leaves an earlier true in place until BeginPaint takes
// it.
void AddToUpdate(Window* w, const cairo_region_t* rgnWindowCoords, bool erase) {
  if (!w->update) w->update = cairo_region_create();
  cairo_region_union(w->update, rgnWindowCoords);
  NotePaintPending();
  RECT box = WindowBox(w);
  cairo_rectangle_int_t r{0, 0, static_cast<int>(box.right), static_cast<int>(box.bottom)};
  // Clipped to the window's box, so the update never reaches past the window's own edges.
  cairo_region_intersect_rectangle(w->update, &r);
  if (erase) w->eraseNeeded = true;
}

}  // namespace

// The part of a window that its ancestors let through, in surface coordinates. It starts from the
// whole window rectangle and is cut by the client area of each ancestor: a child 50 wide at x 90
// of a client area 100 wide keeps 10 columns. Siblings lying on top are not subtracted. The caller
// must destroy the returned region.
cairo_region_t* VisibleInSurface(const Window* w) {
  POINT o = WindowOriginInSurface(w);
  cairo_rectangle_int_t r{static_cast<int>(o.x), static_cast<int>(o.y), static_cast<int>(w->rect.right - w->rect.left),
                          static_cast<int>(w->rect.bottom - w->rect.top)};
  cairo_region_t* rgn = cairo_region_create_rectangle(&r);
  for (const Window* a = w->parent ? Get(w->parent) : nullptr; a; a = a->parent ? Get(a->parent) : nullptr) {
    POINT ao = WindowOriginInSurface(a);
    // Children are cut at the parent's client area, so they do not cover its frame, scroll bars or
    // menu bar.
    RECT cr = ClientRectInWindow(a);
    cairo_rectangle_int_t c{static_cast<int>(ao.x + cr.left), static_cast<int>(ao.y + cr.top),
                            static_cast<int>(cr.right - cr.left), static_cast<int>(cr.bottom - cr.top)};
    cairo_region_intersect_rectangle(rgn, &c);
  }
  return rgn;
}

namespace {

// After a window painted `area` (surface coordinates), every window drawn later in the
// paint order that overlaps it is drawn again there.
void PropagatePainted(Window* painter, const cairo_region_t* area) {
  Window* top = TopLevelOf(painter);
  auto order = PaintOrder(top);
  auto it = std::find(order.begin(), order.end(), painter);
  // A painter that is not in the paint order has nothing known to lie over it, so nothing is
  // marked.
  if (it == order.end()) return;
  // Starts after the painter itself; marking the painter again here would keep it dirty after each
  // of its own paints.
  for (++it; it != order.end(); ++it) {
    Window* w = *it;
    if (!IsVisibleTree(w)) continue;
    cairo_region_t* vis = VisibleInSurface(w);
    cairo_region_intersect(vis, area);
    if (!cairo_region_is_empty(vis)) {
      POINT o = WindowOriginInSurface(w);
      // Back from surface coordinates to the window's own, which AddToUpdate expects.
      cairo_region_translate(vis, static_cast<int>(-o.x), static_cast<int>(-o.y));
      // Erase is requested because the painter has just drawn over these pixels, background
      // included.
      AddToUpdate(w, vis, true);
    }
    cairo_region_destroy(vis);
  }
}

}  // namespace

// Gives a top-level window a surface of its present size. When the size changed, a new one is
// filled with the button face colour and the old picture is copied to its top left, so what was
// painted survives and only the added area is blank.
void EnsureSurface(Window* top) {
  // A surface is at most kMaxSurface pixels wide and high, whatever size the window asks for.
  constexpr long kMaxSurface = 8192;
  // At least one pixel each way too: a window 0 wide and 10000 high gets a surface of 1 by 8192.
  int w = static_cast<int>(std::clamp<long>(top->rect.right - top->rect.left, 1, kMaxSurface));
  int h = static_cast<int>(std::clamp<long>(top->rect.bottom - top->rect.top, 1, kMaxSurface));
  // The clamped size is compared, so a window larger than the limit does not get a new surface on
  // each call.
  if (top->surface && cairo_image_surface_get_width(top->surface) == w &&
      cairo_image_surface_get_height(top->surface) == h)
    return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  SetSource(cr, GetSysColor(COLOR_BTNFACE));
  cairo_paint(cr);
  if (top->surface) {
    cairo_set_source_surface(cr, top->surface, 0, 0);
    cairo_paint(cr);
    // The context's source still holds a reference to the old surface, which cairo drops with
    // cairo_destroy below.
    cairo_surface_destroy(top->surface);
  }
  cairo_destroy(cr);
  top->surface = s;
  // Device contexts on the old surface point at the new one.
  for (Window* w2 : PaintOrder(top)) ReleaseAllDcsOf(w2->handle);
}

// Marks a rectangle in window coordinates for painting; null means the whole window with its
// frame. What lies outside the window is cut off, and if nothing remains no paint is noted as
// pending.
void InvalidateWindowArea(Window* w, const RECT* windowCoords, bool erase) {
  RECT box = WindowBox(w);
  RECT r = windowCoords ? *windowCoords : box;
  IntersectRect(&r, &r, &box);
  if (IsRectEmpty(&r)) return;
  cairo_rectangle_int_t cr{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                           static_cast<int>(r.bottom - r.top)};
  cairo_region_t* rgn = cairo_region_create_rectangle(&cr);
  AddToUpdate(w, rgn, erase);
  cairo_region_destroy(rgn);
}

// Marks the place a child occupies in its parent, so that the parent's background is drawn there
// again. A top-level window has no parent and nothing happens.
void InvalidateParentArea(Window* w) {
  Window* parent = w->parent ? Get(w->parent) : nullptr;
  if (!parent) return;
  RECT in = NonClientInsets(parent);
  RECT r = w->rect;
  // The child's rect counts from the parent's client area, update regions from the parent's window
  // corner. With insets of 2 and 2, a child at (10, 10) is marked at (12, 12).
  OffsetRect(&r, in.left, in.top);
  InvalidateWindowArea(parent, &r, true);
}

// A class background may be a system colour index plus one in place of a real brush. COLOR_BTNFACE
// is 15, so it arrives as 16 and is turned back to 15 here. The added one keeps index 0 apart from
// a null brush, which is returned unchanged.
HBRUSH ResolveBrush(HBRUSH brush) {
  auto v = reinterpret_cast<std::uintptr_t>(brush);
  if (v > 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));
  return brush;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

// Marks an area given in client coordinates. It is cut to the client area, so even a null rect
// leaves the frame alone; RedrawWindow with RDW_FRAME is the way to reach that. A null window
// marks every window of every top level, whatever rect holds.
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  if (!hwnd) {
    for (Window* t : AllTopLevels())
      for (Window* w : PaintOrder(t)) InvalidateWindowArea(w, nullptr, erase);
    return TRUE;
  }
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  RECT client = ClientRectInWindow(w);
  RECT r = client;
  if (rect) {
    r = *rect;
    OffsetRect(&r, client.left, client.top);
    IntersectRect(&r, &r, &client);
  }
  InvalidateWindowArea(w, &r, erase);
  return TRUE;
}

// Like InvalidateRect, for a region in client coordinates. A handle that is no region stands for
// the whole client area.
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  Region* rg = AsRegion(region);
  if (!rg) return InvalidateRect(hwnd, nullptr, erase);
  RECT client = ClientRectInWindow(w);
  // Works on a copy, because the translation and clipping below would otherwise alter the caller's
  // region.
  cairo_region_t* copy = cairo_region_copy(rg->rgn);
  cairo_region_translate(copy, static_cast<int>(client.left), static_cast<int>(client.top));
  cairo_rectangle_int_t c{static_cast<int>(client.left), static_cast<int>(client.top),
                          static_cast<int>(client.right - client.left), static_cast<int>(client.bottom - client.top)};
  cairo_region_intersect_rectangle(copy, &c);
  if (!w->update) w->update = cairo_region_create();
  cairo_region_union(w->update, copy);
  NotePaintPending();
  if (erase) w->eraseNeeded = true;
  cairo_region_destroy(copy);
  return TRUE;
}

// Takes an area off the pending update. A null rect drops all of it, the frame's part included.
// With nothing pending, a live window still answers TRUE.
BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !w->update) return w != nullptr;
  if (!rect) {
    cairo_region_destroy(w->update);
    w->update = nullptr;
    return TRUE;
  }
  RECT client = ClientRectInWindow(w);
  cairo_rectangle_int_t r{static_cast<int>(rect->left + client.left), static_cast<int>(rect->top + client.top),
                          static_cast<int>(rect->right - rect->left), static_cast<int>(rect->bottom - rect->top)};
  // This may leave a region that is empty but not null, which is why GetUpdateRect and
  // UpdateWindow test for both.
  cairo_region_subtract_rectangle(w->update, &r);
  return TRUE;
}

// Reports the bounding box of the pending update without clearing it; FALSE means nothing is
// pending.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (!w->update || cairo_region_is_empty(w->update)) {
    if (rect) SetRectEmpty(rect);
    return FALSE;
  }
  if (rect) {
    cairo_rectangle_int_t e;
    cairo_region_get_extents(w->update, &e);
    // The box is given in client coordinates, so a dirty frame shows as negative values: with a
    // left inset of 2, an update starting at the window's edge has left -2.
    RECT client = ClientRectInWindow(w);
    *rect = RECT{e.x - client.left, e.y - client.top, e.x + e.width - client.left, e.y + e.height - client.top};
  }
  return TRUE;
}

// Paints at once every visible window with a pending update in the whole top-level tree of hwnd,
// not hwnd alone, then presents the surface. An invisible window keeps its update for later.
BOOL UpdateWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  Window* top = TopLevelOf(w);
  if (!IsVisibleTree(w)) return TRUE;
  // One pass in paint order: painting only ever dirties windows later in the order.
  auto order = PaintOrder(top);
  // Handles are kept instead of pointers, because a WM_PAINT handler may destroy windows further
  // down the list; each is looked up again before use.
  std::vector<HWND> handles;
  for (Window* x : order) handles.push_back(x->handle);
  for (HWND h : handles) {
    Window* x = Get(h);
    if (!x || !IsVisibleTree(x) || !x->update || cairo_region_is_empty(x->update)) continue;
    MSG m{h, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
    DispatchMessage(&m);
  }
  // hwnd itself may be gone after the painting, so its top level is looked up afresh.
  if ((top = TopLevelOf(Get(hwnd)))) {
    top->presentNeeded = true;
    CurrentBackend().present(top);
  }
  return TRUE;
}

// The steps run in a fixed order: invalidate, validate, then paint, so one call can mark an area
// and have it drawn before it returns. A region takes precedence over rect when invalidating.
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (flags & RDW_INVALIDATE) {
    if (region)
      InvalidateRgn(hwnd, region, (flags & RDW_ERASE) != 0);
    else
      InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    // The calls above stop at the client area; this one marks the whole window and with it the
    // frame.
    if (flags & RDW_FRAME) InvalidateWindowArea(w, nullptr, (flags & RDW_ERASE) != 0);
    if (flags & RDW_ALLCHILDREN)
      for (Window* c : PaintOrder(w)) InvalidateWindowArea(c, nullptr, (flags & RDW_ERASE) != 0);
  }
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return TRUE;
}

// Takes over the pending update and turns it into a clipped device context. In order: the frame is
// drawn, windows lying over the painted area are marked, the context is clipped, and the
// background is erased through it. Pair each successful call with EndPaint, which releases the
// context.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = Get(hwnd);
  if (!w || !ps) return nullptr;
  std::memset(ps, 0, sizeof *ps);
  // With nothing pending an empty region is used, so the context is clipped to nothing and rcPaint
  // is empty.
  cairo_region_t* upd = w->update ? w->update : cairo_region_create();
  // Detached before any message is sent: what handlers invalidate from now on gathers in a new
  // region and is painted next time.
  w->update = nullptr;
  bool erase = w->eraseNeeded;
  w->eraseNeeded = false;
  RECT client = ClientRectInWindow(w);
  // The frame is part of the update: draw it first.
  if (!cairo_region_is_empty(upd)) {
    cairo_rectangle_int_t c{static_cast<int>(client.left), static_cast<int>(client.top),
                            static_cast<int>(client.right - client.left), static_cast<int>(client.bottom - client.top)};
    cairo_region_t* frame = cairo_region_copy(upd);
    // What is left of the update outside the client area is the frame; WM_NCPAINT is sent only
    // when there is some.
    cairo_region_subtract_rectangle(frame, &c);
    if (!cairo_region_is_empty(frame)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    cairo_region_destroy(frame);
  }
  // The WM_NCPAINT handler may have destroyed the window. The update region belongs to this
  // function by now, so it is released here.
  if (!(w = Get(hwnd))) {
    cairo_region_destroy(upd);
    return nullptr;
  }
  // What this window paints now may cover windows drawn after it.
  {
    cairo_region_t* area = cairo_region_copy(upd);
    POINT o = WindowOriginInSurface(w);
    cairo_region_translate(area, static_cast<int>(o.x), static_cast<int>(o.y));
    cairo_region_t* vis = VisibleInSurface(w);
    cairo_region_intersect(area, vis);
    cairo_region_destroy(vis);
    // A parent that clips its children does not draw over them, so their area is taken out and
    // they are not painted again for nothing.
    if (w->style & WS_CLIPCHILDREN) {
      for (HWND ch : w->children) {
        Window* c = Get(ch);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        cairo_region_t* cv = VisibleInSurface(c);
        cairo_region_subtract(area, cv);
        cairo_region_destroy(cv);
      }
    }
    PropagatePainted(w, area);
    cairo_region_destroy(area);
  }
  Dc* dc = NewWindowDc(w, false);
  // Tells ReleaseDC to leave the presenting to the end of the paint pass.
  dc->paintDC = true;
  // Clip to the update region (client coordinates).
  cairo_region_translate(upd, static_cast<int>(-client.left), static_cast<int>(-client.top));
  cairo_rectangle_int_t cb{0, 0, static_cast<int>(client.right - client.left), static_cast<int>(client.bottom - client.top)};
  cairo_region_intersect_rectangle(upd, &cb);
  if (dc->vis)
    cairo_region_intersect(dc->vis, upd);
  else
    dc->vis = cairo_region_copy(upd);
  cairo_rectangle_int_t e;
  cairo_region_get_extents(upd, &e);
  ps->rcPaint = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  cairo_region_destroy(upd);
  ps->hdc = dc;
  ps->fErase = TRUE;
  // Sent after the clip is set, so the erase touches only the update region. A nonzero answer
  // means the background is done, and fErase becomes FALSE.
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
  return ps->hdc;
}

// Releases the context and marks the top level for presenting; UpdateWindow presents once after
// all its windows are painted.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(hwnd, ps->hdc);
  if (Window* w = Get(hwnd)) TopLevelOf(w)->presentNeeded = true;
  return TRUE;
}

// ---------------------------------------------------------------- default processing

static void DrawFrameEdges(HWND hwnd) {
  // Draws the frame from the outside in. Each edge shrinks r by its own thickness so that the next
  // lies within it: in a window of 100 by 50, WS_BORDER leaves 1 to 99 and 1 to 49.
  Window* w = Get(hwnd);
  if (!w) return;
  RECT in = NonClientInsets(w);
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
  HDC dc = GetWindowDC(hwnd);
  RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the full comparison keeps captioned
  // windows out of both branches, which a plain bit test would not.
  if (w->parent && (w->style & WS_BORDER) && (w->style & WS_CAPTION) != WS_CAPTION) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (w->parent && (w->style & WS_DLGFRAME) && (w->style & WS_CAPTION) != WS_CAPTION) {
    // Three pixels in all: a raised edge of two and a line of the face colour within it.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    InflateRect(&r, -2, -2);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
  }
  if (w->exStyle & WS_EX_STATICEDGE) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&r, -1, -1);
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  }
  PaintScrollBars(hwnd, dc);
  PaintMenuBar(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// Default colours for controls: edits and list boxes get the window colour, the others the button
// face. The returned brush is a system one, which the caller must not delete.
static LRESULT CtlColorDefault(HDC dc, UINT msg) {
  bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

// FrameDefWindowProc sees each message first, and its result counts only when it sets the flag,
// since 0 is also a valid answer.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  bool frameHandled = false;
  LRESULT frameResult = FrameDefWindowProc(w, msg, wParam, lParam, &frameHandled);
  if (frameHandled) return frameResult;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // A name may be a resource number in a pointer's place; reading that as text would touch an
      // invalid address.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      if (!w->parent) CurrentBackend().windowTextChanged(w);
      // A caption of the window's own shows the new text at once, as the system's does.
      if (w->ownFrame && IsVisibleTree(w)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      // The buffer size includes the final zero: with size 5, "Window" is copied as "Wind" and 4
      // is returned.
      int n = std::min<int>(size - 1, static_cast<int>(w->text.size()));
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETICON:
    case WM_GETICON: return IconMessage(w, msg, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing to draw, BeginPaint must run: it takes the pending update, draws the
      // frame and erases the background. Otherwise the window would stay dirty and be asked to
      // paint again and again.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCPAINT: DrawFrameEdges(hwnd); return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush = ResolveBrush(w->cls->background);
      // Answering 0 leaves fErase set, telling the painter that the background is still to be
      // filled.
      if (!brush) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return CtlColorDefault(reinterpret_cast<HDC>(wParam), msg);
    case WM_SETCURSOR: {
      // The parent decides first; then the class cursor is shown in the client area.
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The low word of lParam is the hit-test code; over the frame the cursor is left as it is.
      if (LOWORD(lParam) == HTCLIENT && w->cls->cursor) SetCursor(w->cls->cursor);
      return FALSE;
    }
    case WM_MOUSEACTIVATE: {
      if (w->parent) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Passed up from parent to parent until a window handles it or the top level is reached.
      if (w->parent) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself, so they are masked off: 0xF063 still counts as
      // SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        // Goes through WM_CLOSE, so a window that handles that message can ask first or refuse.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
      }
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_NCHITTEST: {
      RECT wr;
      GetWindowRect(hwnd, &wr);
      // From screen to window coordinates, in which the client rectangle and the menu bar are
      // tested below.
      POINT p{GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top};
      RECT box{0, 0, wr.right - wr.left, wr.bottom - wr.top};
      if (!PtInRect(&box, p)) return HTNOWHERE;
      RECT c = ClientRectInWindow(w);
      if (PtInRect(&c, p)) return HTCLIENT;
      // A result of -1 still counts as the menu bar; only lower values rule it out.
      if (MenuBarItemAt(w, p) >= -1 && p.y < c.top && p.x >= c.left && p.x < c.right) return HTMENU;
      // Each bar is limited to the client area's extent along it, so the corner where two bars
      // meet falls through to HTBORDER.
      if ((w->style & WS_VSCROLL) && p.x >= c.right && p.y >= c.top && p.y < c.bottom) return HTVSCROLL;
      if ((w->style & WS_HSCROLL) && p.y >= c.bottom && p.x >= c.left && p.x < c.right) return HTHSCROLL;
      return HTBORDER;
    }
    case WM_NCLBUTTONDOWN: {
      const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (wParam == HTMENU) TrackMenuBar(hwnd, screen);
      // A press on the window's own scroll bar starts its tracking: the bar takes the mouse
      // until the button is released, whoever holds the capture.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) StartScrollTracking(hwnd, SB_VERT, screen);
      return 0;
    }
    case WM_NCACTIVATE: return TRUE;
    case WM_GETMINMAXINFO:
    case WM_NCCALCSIZE:
    case WM_CREATE:
    default: return 0;
  }
}

// ---------------------------------------------------------------- device contexts on windows

HDC GetDC(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  return NewWindowDc(w, false);
}

// A context over the whole window with its origin at the window's corner, as DrawFrameEdges needs.
// Like one from GetDC, it is to be given back with ReleaseDC.
HDC GetWindowDC(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  return NewWindowDc(w, true);
}

// Deletes a window's context and shows what was drawn through it. Other kinds, such as memory
// contexts, are refused with 0 and left alone.
int ReleaseDC(HWND hwnd, HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc || dc->kind != DcKind::window) return 0;
  // The window stored in the context counts before the argument. If it no longer exists,
  // presenting is skipped but the context is still deleted.
  if (Window* w = Get(dc->hwnd ? dc->hwnd : hwnd)) {
    Window* top = TopLevelOf(w);
    top->presentNeeded = true;
    // Drawing outside WM_PAINT has no later step to present it, so it is shown at once; a paint
    // context waits for UpdateWindow.
    if (!dc->paintDC) CurrentBackend().present(top);
  }
  DeleteDC(hdc);
  return 1;
}

HWND WindowFromDC(HDC hdc) {
  Dc* dc = AsDc(hdc);
  return dc && dc->kind == DcKind::window ? dc->hwnd : nullptr;
}

// ---------------------------------------------------------------- cursors

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
  // Cursors are identified by their number; the x11 back end maps the standard ones.
  return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

// The name's pointer value itself serves as the handle; nothing is loaded or read.
HICON LoadIcon(HINSTANCE, LPCSTR name) { return reinterpret_cast<HICON>(const_cast<char*>(name)); }

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = C().current;
  C().current = cursor;
  // The back end is told only of a change, as windows may set the same cursor on each mouse move.
  if (old != cursor) CurrentBackend().setCursor(cursor);
  return old;
}

HCURSOR GetCursor() { return C().current; }

// ---------------------------------------------------------------- looking at windows

namespace qvwin {

// Writes the window with its frame as it stands in the top level's surface, so children and
// windows drawn over it appear too. Pending updates are painted first.
bool SaveWindowPng(HWND hwnd, const std::string& path) {
  Window* w = Get(hwnd);
  if (!w) return false;
  UpdateWindow(hwnd);
  // Painting runs window handlers, which may have destroyed the window.
  if (!(w = Get(hwnd))) return false;
  Window* top = TopLevelOf(w);
  POINT o = WindowOriginInSurface(w);
  int width = static_cast<int>(w->rect.right - w->rect.left), height = static_cast<int>(w->rect.bottom - w->rect.top);
  if (width <= 0 || height <= 0) return false;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(out);
  // The negative offset brings the window's corner to (0, 0): with an origin of (30, 40), surface
  // pixel (30, 40) becomes the first of the picture.
  cairo_set_source_surface(cr, top->surface, -o.x, -o.y);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

// Reads one pixel at client coordinates from the surface as last painted; unlike SaveWindowPng it
// paints nothing first. CLR_INVALID answers for points outside.
COLORREF WindowPixel(HWND hwnd, int x, int y) {
  Window* w = Get(hwnd);
  if (!w) return CLR_INVALID;
  RECT client = ClientRectInWindow(w);
  if (x < 0 || y < 0 || x >= client.right - client.left || y >= client.bottom - client.top) return CLR_INVALID;
  Window* top = TopLevelOf(w);
  POINT o = WindowOriginInSurface(w);
  int sx = static_cast<int>(o.x + client.left + x), sy = static_cast<int>(o.y + client.top + y);
  // cairo requires a flush before the pixels are read directly, or finished drawing might not be
  // in them yet.
  cairo_surface_flush(top->surface);
  int sw = cairo_image_surface_get_width(top->surface), sh = cairo_image_surface_get_height(top->surface);
  // A point inside the client area can still lie off the surface, as when a child reaches past its
  // top level or the window exceeds the surface's size limit.
  if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) return CLR_INVALID;
  const unsigned char* data = cairo_image_surface_get_data(top->surface);
  uint32_t p;
  // RGB24 takes four bytes a pixel, and rows are a stride apart, which need not equal the width
  // times four.
  std::memcpy(&p, data + sy * cairo_image_surface_get_stride(top->surface) + sx * 4, 4);
  return FromPixel(p);
}

}  // namespace qvwin
