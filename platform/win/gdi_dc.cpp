// Device contexts: their lifetime (memory, window and printing contexts), the selected
// objects and saved states, and the mapping of logical coordinates to device pixels.
//
// Drawing on a context is in gdi_raster.cpp (the pixels and raster operations),
// gdi_shapes.cpp, gdi_blit.cpp (block transfers) and gdi_clip.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi_raster.h"

namespace qvwin::detail {

namespace {

// Set of the contexts that exist: NewDc adds to it, DeleteDC takes out, and AsDc asks it before a
// handle is used.
std::unordered_set<Dc*>& LiveDcs() {
  static std::unordered_set<Dc*> s;
  return s;
}

void InitState(DcState& st) {
  st.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  st.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  st.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

Dc* NewDc(DcKind kind) {
  // The new context is reachable through AsDc as soon as it is in the set. It lives until DeleteDC
  // erases and deletes it.
  auto* dc = new Dc;
  dc->kind = kind;
  InitState(dc->st);
  LiveDcs().insert(dc);
  return dc;
}
}  // namespace

cairo_region_t* WholeRegion(const Dc* dc) {
  // The area is in the context's own device pixels, from 0,0 up to its size, without the origin on
  // the surface.
  cairo_rectangle_int_t r{0, 0, static_cast<int>(dc->size.cx), static_cast<int>(dc->size.cy)};
  return cairo_region_create_rectangle(&r);
}

void ApplyClip(cairo_t* cr, const cairo_region_t* rgn) {
  int n = cairo_region_num_rectangles(rgn);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(rgn, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  // A region without rectangles leaves the path empty, and clipping to an empty path shuts out all
  // drawing, as an empty clip must.
  cairo_clip(cr);
}

Dc::~Dc() {
  // Frees the regions this context owns, including the clip copies in the saved states. The
  // surface is not touched here, because who owns it depends on the kind of context; DeleteDC
  // deals with that.
  if (vis) cairo_region_destroy(vis);
  if (st.clip) cairo_region_destroy(st.clip);
  for (auto& s : saved)
    if (s.clip) cairo_region_destroy(s.clip);
}

Dc* AsDc(HDC h) {
  auto* dc = static_cast<Dc*>(h);
  // The pointer is looked up by value and not followed, so a null handle or one already deleted
  // gives null instead of reading freed memory.
  return h && LiveDcs().count(dc) ? dc : nullptr;
}

void RefreshWindowDc(Dc* dc) {
  // Surface and origin are borrowed from the top-level window and can change between two drawing
  // calls, so they are fetched again before use. If the window is gone the surface becomes null,
  // and DeviceContext then draws nowhere.
  Window* w = Get(dc->hwnd);
  if (!w) {
    dc->surface = nullptr;
    return;
  }
  Window* top = TopLevelOf(w);
  dc->surface = top->surface;
  POINT o = WindowOriginInSurface(w);
  // A client context has its 0,0 at the client area's corner, a window context at the window's own
  // corner. With the window at 50,40 on the surface and the client area at 4,24 inside it, the
  // origins are 54,64 and 50,40.
  if (!dc->windowDC) {
    RECT c = ClientRectInWindow(w);
    o.x += c.left;
    o.y += c.top;
  }
  dc->origin = o;
}

Dc* NewWindowDc(Window* w, bool windowDC) {
  Dc* dc = NewDc(DcKind::window);
  dc->hwnd = w->handle;
  dc->windowDC = windowDC;
  // This must come before the region is built below, which is shifted by the origin set here.
  RefreshWindowDc(dc);
  RECT c = windowDC ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top} : ClientRectInWindow(w);
  dc->size = SIZE{c.right - c.left, c.bottom - c.top};
  cairo_region_t* vis = VisibleInSurface(w);
  // The visible region comes in surface coordinates, while clips are kept relative to the context.
  // Taking the origin off brings 0,0 to the context's corner; the box then cuts away what lies
  // outside its size.
  cairo_region_translate(vis, static_cast<int>(-dc->origin.x), static_cast<int>(-dc->origin.y));
  cairo_rectangle_int_t box{0, 0, static_cast<int>(dc->size.cx), static_cast<int>(dc->size.cy)};
  cairo_region_intersect_rectangle(vis, &box);
  // With this style the parent does not paint over its visible children, so their areas are taken
  // out. Hidden children leave no hole.
  if (w->style & WS_CLIPCHILDREN) {
    for (HWND ch : w->children) {
      Window* cw = Get(ch);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      cairo_region_t* cv = VisibleInSurface(cw);
      cairo_region_translate(cv, static_cast<int>(-dc->origin.x), static_cast<int>(-dc->origin.y));
      cairo_region_subtract(vis, cv);
      cairo_region_destroy(cv);
    }
  }
  dc->vis = vis;
  return dc;
}

void ReleaseAllDcsOf(HWND hwnd) {
  // Takes effect only once the handle no longer finds a window, so the window must be gone from
  // the lookup before the call. The contexts stay alive and must still be deleted.
  for (Dc* dc : LiveDcs())
    if (dc->kind == DcKind::window && dc->hwnd == hwnd && !Get(hwnd)) dc->surface = nullptr;
}

cairo_region_t* EffectiveClip(Dc* dc) {
  // Returns a new region that the caller destroys. The selected clip can only narrow the visible
  // part, never widen it.
  cairo_region_t* r = dc->vis ? cairo_region_copy(dc->vis) : WholeRegion(dc);
  if (dc->st.clip) cairo_region_intersect(r, dc->st.clip);
  return r;
}

cairo_t* DeviceContext(Dc* dc) {
  if (dc->kind == DcKind::window) RefreshWindowDc(dc);
  // Cairo needs a surface even when there is nothing to draw on. A shared 1 x 1 image with an
  // empty clip lets callers go through their drawing without a special case. The caller destroys
  // the cairo_t in either case.
  static cairo_surface_t* nowhere = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(dc->surface ? dc->surface : nowhere);
  if (!dc->surface) {
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    return cr;
  }
  if (dc->kind == DcKind::pdf) {
    // Scale comes first, so the margin is counted in the page's own pixels: with a scale of 0.5
    // and a margin of 20, x = 100 lands at (100 + 20) * 0.5 = 60.
    cairo_scale(cr, dc->pdfScale, dc->pdfScale);
    cairo_translate(cr, dc->marginPx, dc->marginPx);  // the page begins inside the paper's margin
  }
  cairo_translate(cr, static_cast<double>(dc->origin.x), static_cast<double>(dc->origin.y));
  // The clip is relative to the context, so it is applied after the origin has been moved; before
  // that it would cut the wrong part of the surface.
  cairo_region_t* clip = EffectiveClip(dc);
  ApplyClip(cr, clip);
  cairo_region_destroy(clip);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  return cr;
}

double ScaleX(const Dc* dc) {
  const DcState& s = dc->st;
  double dpi = dc->dpi;
  // Each fixed mode divides the dots per inch by its logical units per inch. At 96 dpi, 254 units
  // of MM_LOMETRIC, one inch, give 96 pixels. MM_TEXT matches no case and maps one to one.
  switch (s.mapMode) {
    case MM_LOMETRIC: return dpi / 254.0;
    case MM_HIMETRIC: return dpi / 2540.0;
    case MM_LOENGLISH: return dpi / 100.0;
    case MM_HIENGLISH: return dpi / 1000.0;
    case MM_TWIPS: return dpi / 1440.0;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      return s.windowExt.cx ? static_cast<double>(s.viewportExt.cx) / static_cast<double>(s.windowExt.cx) : 1.0;
  }
  return 1.0;
}

double ScaleY(const Dc* dc) {
  const DcState& s = dc->st;
  switch (s.mapMode) {
    case MM_LOMETRIC:
    case MM_HIMETRIC:
    case MM_LOENGLISH:
    case MM_HIENGLISH:
    // In the fixed metric and English modes y grows upwards, while device rows grow downwards,
    // hence the sign. At 96 dpi in MM_LOENGLISH, y = 100 becomes -96.
    case MM_TWIPS: return -ScaleX(dc);
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      return s.windowExt.cy ? static_cast<double>(s.viewportExt.cy) / static_cast<double>(s.windowExt.cy) : 1.0;
  }
  return 1.0;
}

void LogicalToDevice(const Dc* dc, double& x, double& y) {
  const DcState& s = dc->st;
  // The window origin is in logical units and comes off before scaling; the viewport origin is in
  // pixels and is added after. With origins 10 and 5 and a scale of 2, x = 30 gives (30 - 10) * 2
  // + 5 = 45.
  x = (x - s.windowOrg.x) * ScaleX(dc) + s.viewportOrg.x;
  y = (y - s.windowOrg.y) * ScaleY(dc) + s.viewportOrg.y;
}

POINT ToDevice(const Dc* dc, int x, int y) {
  double dx = x, dy = y;
  LogicalToDevice(dc, dx, dy);
  // Rounds to the nearest pixel, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return POINT{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
}

// The device area that drawing can reach (the clip's extents) with a margin; shapes are
// cut to it before they are rasterized, so that huge coordinates cost nothing.
RECT ReachableBox(const Dc* dc) {
  // The cast is harmless because EffectiveClip only reads the context and returns a region of its
  // own.
  cairo_region_t* clip = EffectiveClip(const_cast<Dc*>(dc));
  cairo_rectangle_int_t e;
  cairo_region_get_extents(clip, &e);
  cairo_region_destroy(clip);
  const LONG margin = 64;
  return RECT{e.x - margin, e.y - margin, static_cast<LONG>(e.x) + e.width + margin,
              static_cast<LONG>(e.y) + e.height + margin};
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

// ---------------------------------------------------------------- creation

HDC CreateCompatibleDC(HDC) {
  Dc* dc = NewDc(DcKind::memory);
  // A memory context starts with a 1 x 1 bitmap of its own, so a surface is there before the
  // caller selects a bitmap. The context passed in is ignored. The stock mark stays on until
  // DeleteDC takes it off.
  Bitmap* b = NewBitmap(1, 1);
  b->stock = true;
  dc->defaultBitmap = b;
  dc->bitmap = b;
  dc->surface = b->surface;
  dc->size = SIZE{1, 1};
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  // From here on AsDc refuses the handle. The selected objects are then told that they are no
  // longer in use.
  LiveDcs().erase(dc);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(dc->st.pen), static_cast<HGDIOBJ>(dc->st.brush),
                    static_cast<HGDIOBJ>(dc->st.font)})
    ObjectDeselected(o);
  if (dc->kind == DcKind::memory) {
    // SelectObject does not count the default bitmap, so only another bitmap is given back here.
    // The default one is deleted with the context, after its stock mark is cleared.
    if (dc->bitmap != dc->defaultBitmap) ObjectDeselected(dc->bitmap);
    if (GdiObject* o = AsObject(dc->defaultBitmap)) {
      o->stock = false;
      DeleteObject(dc->defaultBitmap);
    }
  }
  // Image and pdf contexts own their surface. A window's surface belongs to its top-level window
  // and a memory context's to its bitmap, so neither is freed here.
  if (dc->kind == DcKind::image && dc->surface) cairo_surface_destroy(dc->surface);
  if (dc->kind == DcKind::pdf && dc->surface) {
    // Finishing the surface writes out what is left of the document before the reference is
    // dropped.
    cairo_surface_finish(dc->surface);
    cairo_surface_destroy(dc->surface);
  }
  delete dc;
  return TRUE;
}

int SaveDC(HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc) return 0;
  DcState copy = dc->st;
  // The plain copy of the state would share the clip pointer, and both holders would free it. Each
  // saved state therefore gets a region of its own.
  if (copy.clip) copy.clip = cairo_region_copy(copy.clip);
  dc->saved.push_back(copy);
  // The result is the new depth, starting at 1, which RestoreDC accepts as its argument. The
  // selected bitmap is not part of the state.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  // A negative number counts back from the latest state, a positive one names a depth. With three
  // states saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is refused.
  int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return FALSE;
  DcState st = dc->saved[static_cast<size_t>(index)];
  // States saved after the restored one are dropped too, so their clips are freed. The clip of the
  // restored state is kept, because it passes to the context below.
  for (int i = index + 1; i < n; ++i)
    if (dc->saved[static_cast<size_t>(i)].clip) cairo_region_destroy(dc->saved[static_cast<size_t>(i)].clip);
  dc->saved.resize(static_cast<size_t>(index));
  // Pen, brush and font go through SelectObject to keep the selection counts right. If it refuses
  // a saved handle, the current object stays selected, which is why the three handles are read
  // back and put over the copied state.
  SelectObject(hdc, st.pen);
  SelectObject(hdc, st.brush);
  SelectObject(hdc, st.font);
  if (dc->st.clip) cairo_region_destroy(dc->st.clip);
  HPEN pen = dc->st.pen;
  HBRUSH brush = dc->st.brush;
  HFONT font = dc->st.font;
  dc->st = st;
  dc->st.pen = pen;
  dc->st.brush = brush;
  dc->st.font = font;
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  Dc* dc = AsDc(hdc);
  if (!dc) return 0;
  bool printer = dc->kind == DcKind::pdf;
  switch (index) {
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
      return printer ? static_cast<int>(dc->size.cx) : GetSystemMetrics(SM_CXSCREEN);
    case PHYSICALWIDTH:
      // The size of a printing context covers the printable area, so the paper is larger by the
      // margin on both sides.
      return printer ? static_cast<int>(dc->size.cx) + 2 * dc->marginPx : GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return printer ? static_cast<int>(dc->size.cy) : GetSystemMetrics(SM_CYSCREEN);
    case PHYSICALHEIGHT:
      return printer ? static_cast<int>(dc->size.cy) + 2 * dc->marginPx : GetSystemMetrics(SM_CYSCREEN);
    case HORZSIZE:
      // Millimetres from pixels, rounded to nearest by adding half the divisor: 1000 pixels at 96
      // dpi give (254000 + 480) / 960 = 265. The screen's figure assumes 96 dpi and is cut off, so
      // 1920 pixels give 508.
      return printer ? (dc->size.cx * 254 + dc->dpi * 5) / (dc->dpi * 10)
                     : GetSystemMetrics(SM_CXSCREEN) * 254 / 960;
    case VERTSIZE:
      return printer ? (dc->size.cy * 254 + dc->dpi * 5) / (dc->dpi * 10)
                     : GetSystemMetrics(SM_CYSCREEN) * 254 / 960;
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->dpi;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return printer ? dc->marginPx : 0;
  }
  return 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  Dc* dc = AsDc(hdc);
  GdiObject* o = AsObject(object);
  if (!dc || !o) return nullptr;
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case GdiKind::pen: old = dc->st.pen; dc->st.pen = static_cast<HPEN>(object); break;
    case GdiKind::brush: old = dc->st.brush; dc->st.brush = static_cast<HBRUSH>(object); break;
    case GdiKind::font: old = dc->st.font; dc->st.font = static_cast<HFONT>(object); break;
    case GdiKind::bitmap: {
      // Only memory contexts can change their bitmap; the others draw on a surface they get
      // elsewhere.
      if (dc->kind != DcKind::memory) return nullptr;
      auto* b = static_cast<Bitmap*>(o);
      if (o->selectedCount > 0 && dc->bitmap != object) return nullptr;  // one DC at a time
      old = dc->bitmap;
      dc->bitmap = static_cast<HBITMAP>(object);
      dc->surface = b->surface;
      // Surface and size follow the bitmap, since the drawing code uses them and not the handle.
      // The selected clip was made for the former bitmap and is dropped, so the whole new one can
      // be drawn on.
      dc->size = SIZE{cairo_image_surface_get_width(b->surface), cairo_image_surface_get_height(b->surface)};
      if (dc->st.clip) {
        cairo_region_destroy(dc->st.clip);
        dc->st.clip = nullptr;
      }
      break;
    }
    // For a region the result is the kind of the resulting clip, cast to a handle, and not a
    // former object. It must not be selected back or deleted.
    case GdiKind::region: return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(object))));
  }
  // Selecting the object that is already selected must not raise its count, or one later
  // deselection would not bring it back down.
  if (old == object) return old;
  // The memory DC's own 1x1 bitmap is not counted: it goes with the DC.
  if (!(o->kind == GdiKind::bitmap && object == dc->defaultBitmap)) ++o->selectedCount;
  if (old && !(o->kind == GdiKind::bitmap && old == dc->defaultBitmap)) ObjectDeselected(old);
  return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  Dc* dc = AsDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->bitmap;
  }
  return nullptr;
}

// Defines a setter that returns the former value and its getter. Both give the fail value when the
// handle names no live context.
#define DC_ATTR(Type, Set, Get, field, fail)   \
  Type Set(HDC hdc, Type value) {              \
    Dc* dc = AsDc(hdc);                        \
    if (!dc) return fail;                      \
    Type old = static_cast<Type>(dc->st.field); \
    dc->st.field = value;                      \
    return old;                                \
  }                                            \
  Type Get(HDC hdc) {                          \
    Dc* dc = AsDc(hdc);                        \
    return dc ? static_cast<Type>(dc->st.field) : fail; \
  }

DC_ATTR(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID)
DC_ATTR(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID)
DC_ATTR(int, SetBkMode, GetBkMode, bkMode, 0)
DC_ATTR(int, SetROP2, GetROP2, rop2, 0)
DC_ATTR(UINT, SetTextAlign, GetTextAlign, textAlign, 0xFFFFFFFF)

COLORREF SetDCBrushColor(HDC hdc, COLORREF colour) {
  Dc* dc = AsDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->st.dcBrushColor;
  dc->st.dcBrushColor = colour;
  return old;
}

COLORREF SetDCPenColor(HDC hdc, COLORREF colour) {
  Dc* dc = AsDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->st.dcPenColor;
  dc->st.dcPenColor = colour;
  return old;
}

// ---------------------------------------------------------------- coordinates

int SetMapMode(HDC hdc, int mode) {
  Dc* dc = AsDc(hdc);
  // The range test relies on the mapping modes being consecutive numbers. 0 is no valid mode, so
  // it can report failure.
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  dc->st.mapMode = mode;
  // The fixed modes do not use the extents, so they are reset to 1:1; a later change to a mode
  // that does use them starts from there. The origins are kept.
  if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
    dc->st.windowExt = SIZE{1, 1};
    dc->st.viewportExt = SIZE{1, 1};
  }
  return old;
}

int GetMapMode(HDC hdc) {
  Dc* dc = AsDc(hdc);
  return dc ? dc->st.mapMode : 0;
}

// Defines a setter and getter for an origin. The former value is stored only if the caller passes
// a place for it.
#define DC_POINT(Set, Get, field)                           \
  BOOL Set(HDC hdc, int x, int y, LPPOINT old) {            \
    Dc* dc = AsDc(hdc);                                     \
    if (!dc) return FALSE;                                  \
    if (old) *old = dc->st.field;                           \
    dc->st.field = POINT{x, y};                             \
    return TRUE;                                            \
  }                                                         \
  BOOL Get(HDC hdc, LPPOINT out) {                          \
    Dc* dc = AsDc(hdc);                                     \
    if (!dc || !out) return FALSE;                          \
    *out = dc->st.field;                                    \
    return TRUE;                                            \
  }

DC_POINT(SetWindowOrgEx, GetWindowOrgEx, windowOrg)
DC_POINT(SetViewportOrgEx, GetViewportOrgEx, viewportOrg)

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportOrg;
  // The shift is in device pixels whatever the mapping mode, because the viewport origin is added
  // after scaling.
  dc->st.viewportOrg.x += dx;
  dc->st.viewportOrg.y += dy;
  return TRUE;
}

// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC; isotropic keeps the two
// scales equal by shrinking the larger viewport extent.
static void FixIsotropic(Dc* dc) {
  DcState& s = dc->st;
  // A zero window extent would be divided by just below.
  if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
  double sx = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  double sy = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  if (sx > sy) {
    // With a window of 100 x 100 and a viewport of 300 x 200 the scales are 3 and 2. The smaller
    // one wins, so the viewport width becomes 2 * 100 = 200.
    long v = std::lround(sy * std::labs(s.windowExt.cx));
    s.viewportExt.cx = (s.viewportExt.cx < 0) != (s.windowExt.cx < 0) ? -v : v;
  } else if (sy > sx) {
    long v = std::lround(sx * std::labs(s.windowExt.cy));
    s.viewportExt.cy = (s.viewportExt.cy < 0) != (s.windowExt.cy < 0) ? -v : v;
  }
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.windowExt;
  // In the other modes the call succeeds without changing anything, and the former extent has
  // already been handed out.
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  // Zero is refused because ScaleX and ScaleY divide by this extent.
  if (x == 0 || y == 0) return FALSE;
  dc->st.windowExt = SIZE{x, y};
  FixIsotropic(dc);
  return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  // A zero viewport extent would make the scale zero, which DPtoLP cannot invert.
  if (x == 0 || y == 0) return FALSE;
  dc->st.viewportExt = SIZE{x, y};
  FixIsotropic(dc);
  return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE out) {
  Dc* dc = AsDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.windowExt;
  return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE out) {
  Dc* dc = AsDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.viewportExt;
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  Dc* dc = AsDc(hdc);
  if (!dc || !points) return FALSE;
  // Points are converted in place and rounded to whole pixels, so the way back through DPtoLP need
  // not give the same values: at 96 dpi in MM_LOMETRIC, 1 becomes 0.38 and so 0.
  for (int i = 0; i < count; ++i) points[i] = ToDevice(dc, static_cast<int>(points[i].x), static_cast<int>(points[i].y));
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  Dc* dc = AsDc(hdc);
  if (!dc || !points) return FALSE;
  const DcState& s = dc->st;
  double sx = ScaleX(dc), sy = ScaleY(dc);
  // Tested before the loop, so a failed call leaves the points untouched.
  if (sx == 0 || sy == 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    // Undoes LogicalToDevice in reverse order: viewport origin off, scale divided out, window
    // origin added. At 96 dpi in MM_LOMETRIC with zero origins, the pixel 96,96 becomes 254,-254.
    points[i].x = std::lround((points[i].x - s.viewportOrg.x) / sx + s.windowOrg.x);
    points[i].y = std::lround((points[i].y - s.viewportOrg.y) / sy + s.windowOrg.y);
  }
  return TRUE;
}
