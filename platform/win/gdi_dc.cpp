// Device contexts: creation, attributes, coordinate mapping, clipping, shapes, raster
// operations and bit-block transfers.
//
// Shapes are built in device pixels without anti-aliasing. Copy mode draws through cairo;
// the other mixing modes (R2_XORPEN, ...) and the raster operations of BitBlt combine
// pixels with the operation's truth table, on the 24-bit pixels of the target image.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <functional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "internal.h"

namespace qvwin::detail {

namespace {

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
  auto* dc = new Dc;
  dc->kind = kind;
  InitState(dc->st);
  LiveDcs().insert(dc);
  return dc;
}

// Pixels of an image surface, for raster operations.
struct Pixels {
  unsigned char* data = nullptr;
  int stride = 0, width = 0, height = 0;
  explicit Pixels(cairo_surface_t* s) {
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(s);
    data = cairo_image_surface_get_data(s);
    stride = cairo_image_surface_get_stride(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
  }
  bool ok() const { return data != nullptr; }
  uint32_t get(int x, int y) const {
    uint32_t p;
    std::memcpy(&p, data + y * stride + x * 4, 4);
    return p & 0xFFFFFF;
  }
  void set(int x, int y, uint32_t p) {
    p |= 0xFF000000u;
    std::memcpy(data + y * stride + x * 4, &p, 4);
  }
};

// Result of a truth table over pattern, source and destination bits: bit (P<<2 | S<<1 | D)
// of `table` gives the output for those inputs (a ROP3 code's middle byte; a ROP2 code
// minus one uses only P and D, as table bits (P<<1 | D) spread over S).
uint32_t Rop3(uint8_t table, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((table >> i) & 1)) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    out |= term;
  }
  return out & 0xFFFFFF;
}

uint8_t Rop2Table(int rop2) {
  // ROP2 code n uses the 4-bit table n-1 over (P, D); spread it so S does not matter.
  int t = (rop2 - 1) & 15;
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i) {
    int p = (i >> 2) & 1, d = i & 1;
    if ((t >> (p * 2 + d)) & 1) out = static_cast<uint8_t>(out | (1 << i));
  }
  return out;
}

cairo_region_t* WholeRegion(const Dc* dc) {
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
  cairo_clip(cr);
}

}  // namespace

Dc::~Dc() {
  if (vis) cairo_region_destroy(vis);
  if (st.clip) cairo_region_destroy(st.clip);
  for (auto& s : saved)
    if (s.clip) cairo_region_destroy(s.clip);
}

Dc* AsDc(HDC h) {
  auto* dc = static_cast<Dc*>(h);
  return h && LiveDcs().count(dc) ? dc : nullptr;
}

void RefreshWindowDc(Dc* dc) {
  Window* w = Get(dc->hwnd);
  if (!w) {
    dc->surface = nullptr;
    return;
  }
  Window* top = TopLevelOf(w);
  dc->surface = top->surface;
  POINT o = WindowOriginInSurface(w);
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
  RefreshWindowDc(dc);
  RECT c = windowDC ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top} : ClientRectInWindow(w);
  dc->size = SIZE{c.right - c.left, c.bottom - c.top};
  cairo_region_t* vis = VisibleInSurface(w);
  cairo_region_translate(vis, static_cast<int>(-dc->origin.x), static_cast<int>(-dc->origin.y));
  cairo_rectangle_int_t box{0, 0, static_cast<int>(dc->size.cx), static_cast<int>(dc->size.cy)};
  cairo_region_intersect_rectangle(vis, &box);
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
  for (Dc* dc : LiveDcs())
    if (dc->kind == DcKind::window && dc->hwnd == hwnd && !Get(hwnd)) dc->surface = nullptr;
}

cairo_region_t* EffectiveClip(Dc* dc) {
  cairo_region_t* r = dc->vis ? cairo_region_copy(dc->vis) : WholeRegion(dc);
  if (dc->st.clip) cairo_region_intersect(r, dc->st.clip);
  return r;
}

cairo_t* DeviceContext(Dc* dc) {
  if (dc->kind == DcKind::window) RefreshWindowDc(dc);
  static cairo_surface_t* nowhere = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(dc->surface ? dc->surface : nowhere);
  if (!dc->surface) {
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    return cr;
  }
  if (dc->kind == DcKind::pdf) {
    cairo_scale(cr, dc->pdfScale, dc->pdfScale);
    cairo_translate(cr, dc->marginPx, dc->marginPx);  // the page begins inside the paper's margin
  }
  cairo_translate(cr, static_cast<double>(dc->origin.x), static_cast<double>(dc->origin.y));
  cairo_region_t* clip = EffectiveClip(dc);
  ApplyClip(cr, clip);
  cairo_region_destroy(clip);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  return cr;
}

double ScaleX(const Dc* dc) {
  const DcState& s = dc->st;
  double dpi = dc->dpi;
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
    case MM_TWIPS: return -ScaleX(dc);
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      return s.windowExt.cy ? static_cast<double>(s.viewportExt.cy) / static_cast<double>(s.windowExt.cy) : 1.0;
  }
  return 1.0;
}

void LogicalToDevice(const Dc* dc, double& x, double& y) {
  const DcState& s = dc->st;
  x = (x - s.windowOrg.x) * ScaleX(dc) + s.viewportOrg.x;
  y = (y - s.windowOrg.y) * ScaleY(dc) + s.viewportOrg.y;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

namespace {

POINT ToDevice(const Dc* dc, int x, int y) {
  double dx = x, dy = y;
  LogicalToDevice(dc, dx, dy);
  return POINT{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
}

// The device area that drawing can reach (the clip's extents) with a margin; shapes are
// cut to it before they are rasterized, so that huge coordinates cost nothing.
RECT SafeBox(const Dc* dc) { return ReachableBox(dc); }

}  // namespace

RECT qvwin::detail::ReachableBox(const Dc* dc) {
  cairo_region_t* clip = EffectiveClip(const_cast<Dc*>(dc));
  cairo_rectangle_int_t e;
  cairo_region_get_extents(clip, &e);
  cairo_region_destroy(clip);
  const LONG margin = 64;
  return RECT{e.x - margin, e.y - margin, static_cast<LONG>(e.x) + e.width + margin,
              static_cast<LONG>(e.y) + e.height + margin};
}

namespace {

RECT ToDeviceRectUnclamped(const Dc* dc, int l, int t, int r, int b) {
  POINT a = ToDevice(dc, l, t), c = ToDevice(dc, r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

RECT ToDeviceRect(const Dc* dc, int l, int t, int r, int b) {
  RECT out = ToDeviceRectUnclamped(dc, l, t, r, b);
  RECT box = SafeBox(dc);
  RECT cut;
  if (!IntersectRect(&cut, &out, &box)) return RECT{box.left, box.top, box.left, box.top};
  return cut;
}

// Cuts the segment a-b to box (Liang-Barsky); false when nothing of it is inside. skipped
// receives how many pixel steps were cut from the start (for dash patterns) and endCut
// whether the end was moved.
bool ClipSegment(POINT& a, POINT& b, const RECT& box, int& skipped, bool& endCut) {
  double x0 = a.x, y0 = a.y, dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.left, box.right - 1 - x0, y0 - box.top, box.bottom - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  double steps = std::max(std::fabs(dx), std::fabs(dy));
  skipped = static_cast<int>(std::floor(t0 * steps));
  endCut = t1 < 1;
  POINT na{static_cast<LONG>(std::lround(x0 + t0 * dx)), static_cast<LONG>(std::lround(y0 + t0 * dy))};
  POINT nb{static_cast<LONG>(std::lround(x0 + t1 * dx)), static_cast<LONG>(std::lround(y0 + t1 * dy))};
  a = na;
  b = nb;
  return true;
}

COLORREF PenColour(const Dc* dc, const Pen* pen) {
  if (pen && static_cast<HGDIOBJ>(const_cast<Pen*>(pen)) == GetStockObject(DC_PEN)) return dc->st.dcPenColor;
  return pen ? pen->log.lopnColor : 0;
}

COLORREF BrushColour(const Dc* dc, const Brush* brush) {
  if (brush && static_cast<HGDIOBJ>(const_cast<Brush*>(brush)) == GetStockObject(DC_BRUSH)) return dc->st.dcBrushColor;
  return brush ? brush->log.lbColor : 0;
}

// Sets a brush as the cairo source; false for a null brush.
bool SetBrushSource(cairo_t* cr, const Dc* dc, Brush* brush) {
  if (!brush || brush->log.lbStyle == BS_NULL) return false;
  if (brush->log.lbStyle == BS_PATTERN && brush->pattern) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(brush->pattern);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Brush origin at the device origin.
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    return true;
  }
  if (brush->log.lbStyle == BS_HATCHED) {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* t = cairo_create(tile);
    cairo_set_antialias(t, CAIRO_ANTIALIAS_NONE);
    if (dc->st.bkMode == OPAQUE) {
      SetSource(t, dc->st.bkColor);
      cairo_paint(t);
    }
    SetSource(t, brush->log.lbColor);
    int h = static_cast<int>(brush->log.lbHatch);
    for (int i = 0; i < 8; ++i) {
      if (h == HS_HORIZONTAL || h == HS_CROSS) cairo_rectangle(t, i, 7, 1, 1);
      if (h == HS_VERTICAL || h == HS_CROSS) cairo_rectangle(t, 7, i, 1, 1);
      if (h == HS_FDIAGONAL || h == HS_DIAGCROSS) cairo_rectangle(t, i, i, 1, 1);
      if (h == HS_BDIAGONAL || h == HS_DIAGCROSS) cairo_rectangle(t, 7 - i, i, 1, 1);
    }
    cairo_fill(t);
    cairo_destroy(t);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(tile);
    return true;
  }
  SetSource(cr, BrushColour(dc, brush));
  return true;
}

// Draws `draw` (which builds a path and fills or strokes it with the current source) with
// the colour under the DC's mixing mode.
void Mix(Dc* dc, int rop2, COLORREF colour, const std::function<void(cairo_t*)>& draw,
         Brush* brush = nullptr) {
  if (rop2 == R2_NOP) return;
  bool raster = dc->surface && cairo_surface_get_type(dc->surface) == CAIRO_SURFACE_TYPE_IMAGE;
  if (dc->kind == DcKind::window) RefreshWindowDc(dc);
  raster = dc->surface && cairo_surface_get_type(dc->surface) == CAIRO_SURFACE_TYPE_IMAGE;
  if (rop2 == R2_COPYPEN || !raster) {
    cairo_t* cr = DeviceContext(dc);
    if (rop2 == R2_BLACK)
      cairo_set_source_rgb(cr, 0, 0, 0);
    else if (rop2 == R2_WHITE)
      cairo_set_source_rgb(cr, 1, 1, 1);
    else if (!(brush && SetBrushSource(cr, dc, brush)))
      SetSource(cr, colour);
    draw(cr);
    cairo_destroy(cr);
    return;
  }
  // The mask covers only what can change: the clip within the target surface.
  cairo_region_t* clip = EffectiveClip(dc);
  Pixels dst(dc->surface);
  cairo_rectangle_int_t onSurface{static_cast<int>(-dc->origin.x), static_cast<int>(-dc->origin.y), dst.width, dst.height};
  cairo_region_intersect_rectangle(clip, &onSurface);
  cairo_rectangle_int_t e;
  cairo_region_get_extents(clip, &e);
  if (cairo_region_is_empty(clip) || e.width <= 0 || e.height <= 0) {
    cairo_region_destroy(clip);
    return;
  }
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, e.width, e.height);
  cairo_t* mcr = cairo_create(mask);
  cairo_set_antialias(mcr, CAIRO_ANTIALIAS_NONE);
  cairo_translate(mcr, -e.x, -e.y);
  ApplyClip(mcr, clip);
  cairo_set_source_rgba(mcr, 0, 0, 0, 1);
  draw(mcr);
  cairo_destroy(mcr);
  cairo_surface_flush(mask);
  const unsigned char* m = cairo_image_surface_get_data(mask);
  int ms = cairo_image_surface_get_stride(mask);
  uint8_t table = Rop2Table(rop2);
  uint32_t p = ToPixel(colour);
  for (int y = 0; y < e.height; ++y) {
    int sy = static_cast<int>(e.y + y + dc->origin.y);
    if (sy < 0 || sy >= dst.height) continue;
    for (int x = 0; x < e.width; ++x) {
      if (m[y * ms + x] < 128) continue;
      int sx = static_cast<int>(e.x + x + dc->origin.x);
      if (sx < 0 || sx >= dst.width) continue;
      dst.set(sx, sy, Rop3(table, p, 0, dst.get(sx, sy)));
    }
  }
  cairo_surface_mark_dirty(dc->surface);
  cairo_region_destroy(clip);
  cairo_surface_destroy(mask);
}

// Dash pattern of a cosmetic pen, as on/off pixel runs.
std::vector<int> DashPattern(UINT style) {
  switch (style & 0xF) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
  }
  return {};
}

// Pixels of a one-pixel line from a to b, b excluded (Bresenham), appended to the path.
void LinePixels(cairo_t* cr, POINT a, POINT b, const std::vector<int>& dash, int& dashPos) {
  long dx = std::labs(b.x - a.x), dy = -std::labs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  long err = dx + dy;
  long x = a.x, y = a.y;
  int period = 0;
  for (int v : dash) period += v;
  while (!(x == b.x && y == b.y)) {
    bool on = true;
    if (period > 0) {
      int k = dashPos % period, i = 0;
      while (k >= dash[static_cast<size_t>(i)]) k -= dash[static_cast<size_t>(i++)];
      on = (i % 2) == 0;
    }
    ++dashPos;
    if (on) cairo_rectangle(cr, static_cast<double>(x), static_cast<double>(y), 1, 1);
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

int PenWidth(const Dc* dc, const Pen* pen) {
  if (!pen || pen->log.lopnWidth.x <= 1) return 1;
  return std::max(1, static_cast<int>(std::lround(pen->log.lopnWidth.x * std::fabs(ScaleX(dc)))));
}

// Draws a polyline (device points) with the current pen.
void StrokeDevice(Dc* dc, const std::vector<POINT>& pts, bool closed) {
  Pen* pen = AsPen(dc->st.pen);
  if (!pen || (pen->log.lopnStyle & 0xF) == PS_NULL || pts.size() < 2) return;
  int width = PenWidth(dc, pen);
  COLORREF colour = PenColour(dc, pen);
  bool vector = dc->kind == DcKind::pdf;
  Mix(dc, dc->st.rop2, colour, [&](cairo_t* cr) {
    RECT box = SafeBox(dc);
    if (width == 1 && !vector) {
      auto dash = DashPattern(pen->log.lopnStyle);
      int dashPos = 0;
      auto segment = [&](POINT a, POINT b) {
        int steps = static_cast<int>(std::max(std::labs(b.x - a.x), std::labs(b.y - a.y)));
        int skipped = 0;
        bool endCut = false;
        int start = dashPos;
        dashPos += steps;
        if (!ClipSegment(a, b, box, skipped, endCut)) return;
        int pos = start + skipped;
        LinePixels(cr, a, b, dash, pos);
        if (endCut) LinePixels(cr, b, POINT{b.x + (b.x < a.x ? -1 : b.x > a.x ? 1 : 0),
                                             b.y + (b.y < a.y ? -1 : b.y > a.y ? 1 : 0)}, dash, pos);
      };
      for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
      if (closed) segment(pts.back(), pts.front());
      cairo_fill(cr);
      return;
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double off = (width % 2) ? 0.5 : 0.0;
    bool inside = true;  // every point within reach: one path with its joins
    for (const POINT& p : pts) inside = inside && PtInRect(&box, p);
    if (inside) {
      cairo_move_to(cr, pts[0].x + off, pts[0].y + off);
      for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + off, pts[i].y + off);
      if (closed) cairo_close_path(cr);
      cairo_stroke(cr);
      return;
    }
    // Far-away points: each segment is cut to the reachable area (round caps join them).
    auto segment = [&](POINT a, POINT b) {
      int skipped = 0;
      bool endCut = false;
      if (!ClipSegment(a, b, box, skipped, endCut)) return;
      cairo_move_to(cr, a.x + off, a.y + off);
      cairo_line_to(cr, b.x + off, b.y + off);
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
    if (closed) segment(pts.back(), pts.front());
    cairo_stroke(cr);
  });
}

// Fills a device path with the current brush under the mixing mode.
void FillDevice(Dc* dc, const std::function<void(cairo_t*)>& path) {
  Brush* brush = AsBrush(dc->st.brush);
  if (!brush || brush->log.lbStyle == BS_NULL) return;
  Mix(
      dc, dc->st.rop2, BrushColour(dc, brush),
      [&](cairo_t* cr) {
        path(cr);
        cairo_fill(cr);
      },
      brush);
}

// Combines one row of n pixels under a truth table: dst[i] = table(pat[i], src[i], dst[i]),
// the result's unused top byte set as Pixels::set does. The table is applied one term at
// a time over short runs, so that each pass is a plain loop over the run.
void CombineRow(uint8_t table, const uint32_t* pat, const uint32_t* src, uint32_t* dst, int n) {
  constexpr int kRun = 256;
  uint32_t out[kRun];
  for (int start = 0; start < n; start += kRun) {
    const int m = std::min(kRun, n - start);
    const uint32_t* p = pat + start;
    const uint32_t* s = src + start;
    uint32_t* d = dst + start;
    std::fill(out, out + m, 0u);
    for (int t = 0; t < 8; ++t) {
      if (!((table >> t) & 1)) continue;
      const uint32_t fp = (t & 4) ? 0 : ~0u, fs = (t & 2) ? 0 : ~0u, fd = (t & 1) ? 0 : ~0u;
      for (int i = 0; i < m; ++i) out[i] |= (p[i] ^ fp) & (s[i] ^ fs) & (d[i] ^ fd);
    }
    for (int i = 0; i < m; ++i) d[i] = (out[i] & 0xFFFFFFu) | 0xFF000000u;
  }
}

// Raster operation over a device rectangle of the DC: source from src (device point
// srcX, srcY) when the operation reads it, pattern from the selected brush. The pixels
// visited are those of the rectangle inside the clip, the target surface and (when read)
// the source surface; they are worked through a row of each clip rectangle at a time. A
// source in the target's own surface is read as it was before the operation.
// One row of a plain source copy: each pixel made opaque. A whole picture is larger than the
// caches, so the row is written with streaming stores past them (the target is read again
// only when it is shown), sparing the read of every target line before its write.
void CopyOpaqueRow(const uint32_t* in, uint32_t* out, int width) {
  int i = 0;
#if defined(__SSE2__)
  for (; i < width && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i) out[i] = in[i] | 0xFF000000u;
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= width; i += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), alpha));
  _mm_sfence();
#endif
  for (; i < width; ++i) out[i] = in[i] | 0xFF000000u;
}

bool RasterOp(Dc* dst, RECT r, Dc* src, int srcX, int srcY, DWORD rop) {
  if (dst->kind == DcKind::window) RefreshWindowDc(dst);
  if (src && src->kind == DcKind::window) RefreshWindowDc(src);
  Pixels d(dst->surface);
  if (!d.ok()) return false;
  uint8_t table = static_cast<uint8_t>((rop >> 16) & 0xFF);
  bool needsSrc = ((table >> 2) & 0x33) != (table & 0x33);
  Pixels s(src ? src->surface : nullptr);
  if (needsSrc && !s.ok()) return false;
  Brush* brush = AsBrush(dst->st.brush);
  uint32_t pat = brush ? ToPixel(BrushColour(dst, brush)) : 0xFFFFFF;
  Pixels pattern(brush && brush->log.lbStyle == BS_PATTERN ? brush->pattern : nullptr);
  cairo_region_t* clip = EffectiveClip(dst);
  cairo_rectangle_int_t onSurface{static_cast<int>(-dst->origin.x), static_cast<int>(-dst->origin.y), d.width, d.height};
  cairo_region_intersect_rectangle(clip, &onSurface);
  cairo_rectangle_int_t box{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                            static_cast<int>(r.bottom - r.top)};
  if (box.width <= 0 || box.height <= 0) box.width = box.height = 0;
  cairo_region_intersect_rectangle(clip, &box);
  // Source pixel of device point (x, y): (x + offX, y + offY) in the source surface.
  const long offX = needsSrc ? srcX - r.left + src->origin.x : 0, offY = needsSrc ? srcY - r.top + src->origin.y : 0;
  if (needsSrc) {
    cairo_rectangle_int_t inSource{static_cast<int>(-offX), static_cast<int>(-offY), s.width, s.height};
    cairo_region_intersect_rectangle(clip, &inSource);
  }
  cairo_rectangle_int_t e;
  cairo_region_get_extents(clip, &e);
  if (cairo_region_is_empty(clip)) {
    cairo_region_destroy(clip);
    return true;
  }
  // The source rows: the source surface, or a copy of the part read when it is the target.
  std::vector<uint32_t> copy;
  const unsigned char* srcData = s.data;
  long srcStride = s.stride, srcLeft = offX, srcTop = offY;
  if (needsSrc && s.data == d.data) {
    copy.resize(static_cast<size_t>(e.width) * static_cast<size_t>(e.height));
    for (int y = 0; y < e.height; ++y)
      std::memcpy(&copy[static_cast<size_t>(y) * static_cast<size_t>(e.width)],
                  s.data + (e.y + y + offY) * s.stride + (e.x + offX) * 4, static_cast<size_t>(e.width) * 4);
    srcData = reinterpret_cast<const unsigned char*>(copy.data());
    srcStride = static_cast<long>(e.width) * 4;
    srcLeft = -e.x;
    srcTop = -e.y;
  }
  const bool plainCopy = table == 0xCC;
  std::vector<uint32_t> patRow(plainCopy ? 0 : static_cast<size_t>(e.width), pat);
  std::vector<uint32_t> zeroRow(needsSrc ? 0 : static_cast<size_t>(e.width), 0u);
  const int n = cairo_region_num_rectangles(clip);
  for (int k = 0; k < n; ++k) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(clip, k, &c);
    for (int y = c.y; y < c.y + c.height; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(d.data + (y + dst->origin.y) * d.stride) + (c.x + dst->origin.x);
      const uint32_t* in = needsSrc ? reinterpret_cast<const uint32_t*>(srcData + (y + srcTop) * srcStride) + (c.x + srcLeft)
                                    : zeroRow.data();
      if (plainCopy) {
        CopyOpaqueRow(in, out, c.width);
        continue;
      }
      if (pattern.ok()) {
        const int py = ((y % pattern.height) + pattern.height) % pattern.height;
        for (int i = 0; i < c.width; ++i)
          patRow[static_cast<size_t>(i)] = pattern.get((((c.x + i) % pattern.width) + pattern.width) % pattern.width, py);
      }
      CombineRow(table, patRow.data(), in, out, c.width);
    }
  }
  cairo_region_destroy(clip);
  cairo_surface_mark_dirty(dst->surface);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- creation

HDC CreateCompatibleDC(HDC) {
  Dc* dc = NewDc(DcKind::memory);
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
  LiveDcs().erase(dc);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(dc->st.pen), static_cast<HGDIOBJ>(dc->st.brush),
                    static_cast<HGDIOBJ>(dc->st.font)})
    ObjectDeselected(o);
  if (dc->kind == DcKind::memory) {
    if (dc->bitmap != dc->defaultBitmap) ObjectDeselected(dc->bitmap);
    if (GdiObject* o = AsObject(dc->defaultBitmap)) {
      o->stock = false;
      DeleteObject(dc->defaultBitmap);
    }
  }
  if (dc->kind == DcKind::image && dc->surface) cairo_surface_destroy(dc->surface);
  if (dc->kind == DcKind::pdf && dc->surface) {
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
  if (copy.clip) copy.clip = cairo_region_copy(copy.clip);
  dc->saved.push_back(copy);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return FALSE;
  DcState st = dc->saved[static_cast<size_t>(index)];
  for (int i = index + 1; i < n; ++i)
    if (dc->saved[static_cast<size_t>(i)].clip) cairo_region_destroy(dc->saved[static_cast<size_t>(i)].clip);
  dc->saved.resize(static_cast<size_t>(index));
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
      return printer ? static_cast<int>(dc->size.cx) + 2 * dc->marginPx : GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return printer ? static_cast<int>(dc->size.cy) : GetSystemMetrics(SM_CYSCREEN);
    case PHYSICALHEIGHT:
      return printer ? static_cast<int>(dc->size.cy) + 2 * dc->marginPx : GetSystemMetrics(SM_CYSCREEN);
    case HORZSIZE:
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
      if (dc->kind != DcKind::memory) return nullptr;
      auto* b = static_cast<Bitmap*>(o);
      if (o->selectedCount > 0 && dc->bitmap != object) return nullptr;  // one DC at a time
      old = dc->bitmap;
      dc->bitmap = static_cast<HBITMAP>(object);
      dc->surface = b->surface;
      dc->size = SIZE{cairo_image_surface_get_width(b->surface), cairo_image_surface_get_height(b->surface)};
      if (dc->st.clip) {
        cairo_region_destroy(dc->st.clip);
        dc->st.clip = nullptr;
      }
      break;
    }
    case GdiKind::region: return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(object))));
  }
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
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  dc->st.mapMode = mode;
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
  dc->st.viewportOrg.x += dx;
  dc->st.viewportOrg.y += dy;
  return TRUE;
}

// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC; isotropic keeps the two
// scales equal by shrinking the larger viewport extent.
static void FixIsotropic(Dc* dc) {
  DcState& s = dc->st;
  if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
  double sx = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  double sy = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  if (sx > sy) {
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
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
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
  for (int i = 0; i < count; ++i) points[i] = ToDevice(dc, static_cast<int>(points[i].x), static_cast<int>(points[i].y));
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  Dc* dc = AsDc(hdc);
  if (!dc || !points) return FALSE;
  const DcState& s = dc->st;
  double sx = ScaleX(dc), sy = ScaleY(dc);
  if (sx == 0 || sy == 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    points[i].x = std::lround((points[i].x - s.viewportOrg.x) / sx + s.windowOrg.x);
    points[i].y = std::lround((points[i].y - s.viewportOrg.y) / sy + s.windowOrg.y);
  }
  return TRUE;
}

// ---------------------------------------------------------------- shapes

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.pos;
  dc->st.pos = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
  Dc* dc = AsDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.pos;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  std::vector<POINT> pts{ToDevice(dc, static_cast<int>(dc->st.pos.x), static_cast<int>(dc->st.pos.y)),
                         ToDevice(dc, x, y)};
  StrokeDevice(dc, pts, false);
  dc->st.pos = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  Dc* dc = AsDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  std::vector<POINT> pts;
  for (int i = 0; i < count; ++i) pts.push_back(ToDevice(dc, static_cast<int>(points[i].x), static_cast<int>(points[i].y)));
  StrokeDevice(dc, pts, false);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  Dc* dc = AsDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  std::vector<POINT> pts;
  for (int i = 0; i < count; ++i) pts.push_back(ToDevice(dc, static_cast<int>(points[i].x), static_cast<int>(points[i].y)));
  FillDevice(dc, [&](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
  });
  StrokeDevice(dc, pts, true);
  return TRUE;
}

// Outline of a rectangle (device coordinates) with the pen inside the frame.
static void FrameDevice(Dc* dc, RECT r) {
  Pen* pen = AsPen(dc->st.pen);
  if (!pen || (pen->log.lopnStyle & 0xF) == PS_NULL) return;
  int w = PenWidth(dc, pen);
  if (w == 1) {
    std::vector<POINT> pts{{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    StrokeDevice(dc, pts, true);
    return;
  }
  Mix(dc, dc->st.rop2, PenColour(dc, pen), [&](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_rectangle(cr, r.left + w, r.top + w, std::max<long>(0, r.right - r.left - 2 * w),
                    std::max<long>(0, r.bottom - r.top - 2 * w));
    cairo_fill(cr);
  });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT r = ToDeviceRect(dc, left, top, right, bottom);
  FillDevice(dc, [&](cairo_t* cr) { cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top); });
  FrameDevice(dc, r);
  return TRUE;
}

static void EllipsePath(cairo_t* cr, double l, double t, double r, double b) {
  double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT r = ToDeviceRectUnclamped(dc, left, top, right, bottom);
  FillDevice(dc, [&](cairo_t* cr) { EllipsePath(cr, r.left, r.top, r.right, r.bottom); });
  Pen* pen = AsPen(dc->st.pen);
  if (pen && (pen->log.lopnStyle & 0xF) != PS_NULL) {
    int w = PenWidth(dc, pen);
    Mix(dc, dc->st.rop2, PenColour(dc, pen), [&](cairo_t* cr) {
      cairo_set_line_width(cr, w);
      EllipsePath(cr, r.left + w / 2.0, r.top + w / 2.0, r.right - w / 2.0, r.bottom - w / 2.0);
      cairo_stroke(cr);
    });
  }
  return TRUE;
}

static void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double ew, double eh) {
  double rx = std::min(ew / 2, (r - l) / 2), ry = std::min(eh / 2, (b - t) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, l, t, r - l, b - t);
    return;
  }
  auto corner = [&](double cx, double cy, double a0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(r - rx, t + ry, -M_PI / 2);
  corner(r - rx, b - ry, 0);
  corner(l + rx, b - ry, M_PI / 2);
  corner(l + rx, t + ry, M_PI);
  cairo_close_path(cr);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT r = ToDeviceRectUnclamped(dc, left, top, right, bottom);
  double ew = width * std::fabs(ScaleX(dc)), eh = height * std::fabs(ScaleY(dc));
  FillDevice(dc, [&](cairo_t* cr) { RoundRectPath(cr, r.left, r.top, r.right, r.bottom, ew, eh); });
  Pen* pen = AsPen(dc->st.pen);
  if (pen && (pen->log.lopnStyle & 0xF) != PS_NULL) {
    int w = PenWidth(dc, pen);
    Mix(dc, dc->st.rop2, PenColour(dc, pen), [&](cairo_t* cr) {
      cairo_set_line_width(cr, w);
      RoundRectPath(cr, r.left + w / 2.0, r.top + w / 2.0, r.right - w / 2.0, r.bottom - w / 2.0, ew, eh);
      cairo_stroke(cr);
    });
  }
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brushHandle) {
  Dc* dc = AsDc(hdc);
  Brush* brush = AsBrush(brushHandle);
  if (!dc || !rect || !brush) return 0;
  RECT r = ToDeviceRect(dc, static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                        static_cast<int>(rect->bottom));
  if (IsRectEmpty(&r)) return 1;
  // FillRect paints with the brush regardless of the mixing mode.
  Mix(
      dc, R2_COPYPEN, BrushColour(dc, brush),
      [&](cairo_t* cr) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
      },
      brush);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brushHandle) {
  Dc* dc = AsDc(hdc);
  Brush* brush = AsBrush(brushHandle);
  if (!dc || !rect || !brush) return 0;
  RECT r = ToDeviceRect(dc, static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                        static_cast<int>(rect->bottom));
  if (IsRectEmpty(&r)) return 0;
  Mix(
      dc, R2_COPYPEN, BrushColour(dc, brush),
      [&](cairo_t* cr) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_rectangle(cr, r.left + 1, r.top + 1, std::max<long>(0, r.right - r.left - 2),
                        std::max<long>(0, r.bottom - r.top - 2));
        cairo_fill(cr);
      },
      brush);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  Dc* dc = AsDc(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = ToDeviceRect(dc, static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                        static_cast<int>(rect->bottom));
  return RasterOp(dc, r, nullptr, 0, 0, DSTINVERT) ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  Dc* dc = AsDc(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = ToDeviceRect(dc, static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                        static_cast<int>(rect->bottom));
  if (IsRectEmpty(&r)) return FALSE;
  // A dotted frame drawn with XOR, so that drawing it twice removes it.
  Mix(dc, R2_XORPEN, RGB(255, 255, 255), [&](cairo_t* cr) {
    for (long x = r.left; x < r.right; x += 2) {
      cairo_rectangle(cr, x, r.top, 1, 1);
      if (r.bottom - 1 > r.top) cairo_rectangle(cr, x, r.bottom - 1, 1, 1);
    }
    for (long y = r.top + 2; y < r.bottom - 1; y += 2) {
      cairo_rectangle(cr, r.left, y, 1, 1);
      if (r.right - 1 > r.left) cairo_rectangle(cr, r.right - 1, y, 1, 1);
    }
    cairo_fill(cr);
  });
  return TRUE;
}

static void Line2(HDC hdc, RECT r, COLORREF topLeft, COLORREF bottomRight, UINT flags) {
  HBRUSH a = CreateSolidBrush(topLeft), b = CreateSolidBrush(bottomRight);
  RECT e;
  if (flags & BF_TOP) FillRect(hdc, &(e = RECT{r.left, r.top, r.right, r.top + 1}), a);
  if (flags & BF_LEFT) FillRect(hdc, &(e = RECT{r.left, r.top, r.left + 1, r.bottom}), a);
  if (flags & BF_BOTTOM) FillRect(hdc, &(e = RECT{r.left, r.bottom - 1, r.right, r.bottom}), b);
  if (flags & BF_RIGHT) FillRect(hdc, &(e = RECT{r.right - 1, r.top, r.right, r.bottom}), b);
  DeleteObject(a);
  DeleteObject(b);
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  if (!AsDc(hdc) || !rect) return FALSE;
  RECT r = *rect;
  if (flags & BF_FLAT) {
    Line2(hdc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW), flags);
    InflateRect(&r, -1, -1);
  } else {
    // Outer ring, then inner ring.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
      bool raised = edge & BDR_RAISEDOUTER;
      Line2(hdc, r, GetSysColor(raised ? COLOR_3DLIGHT : COLOR_3DSHADOW),
            GetSysColor(raised ? COLOR_3DDKSHADOW : COLOR_3DHIGHLIGHT), flags);
      InflateRect(&r, -1, -1);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
      bool raised = edge & BDR_RAISEDINNER;
      Line2(hdc, r, GetSysColor(raised ? COLOR_3DHIGHLIGHT : COLOR_3DDKSHADOW),
            GetSysColor(raised ? COLOR_3DSHADOW : COLOR_3DLIGHT), flags);
      InflateRect(&r, -1, -1);
    }
  }
  if (flags & BF_MIDDLE) FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  if (AsDc(hdc) && rect && type == DFC_CAPTION) {
    qvwin::DrawCaptionButton(hdc, *rect, state);
    return TRUE;
  }
  if (!AsDc(hdc) || !rect || type != DFC_BUTTON) return FALSE;
  RECT r = *rect;
  UINT kind = state & 0xFF;
  if (kind == DFCS_BUTTONPUSH) {
    DrawEdge(hdc, &r, (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
    return TRUE;
  }
  // Check box and radio button: a 13-pixel box, white inside, with a mark when checked.
  int size = std::min<int>(13, static_cast<int>(std::min(r.right - r.left, r.bottom - r.top)));
  RECT box{r.left, r.top, r.left + size, r.top + size};
  HBRUSH face = GetSysColorBrush((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (kind == DFCS_BUTTONRADIO) {
    HGDIOBJ oldBrush = SelectObject(hdc, face);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    Ellipse(hdc, static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right), static_cast<int>(box.bottom));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    SelectObject(hdc, shadow);
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Ellipse(hdc, static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right), static_cast<int>(box.bottom));
    if (state & DFCS_CHECKED) {
      SelectObject(hdc, GetStockObject(BLACK_BRUSH));
      SelectObject(hdc, GetStockObject(NULL_PEN));
      Ellipse(hdc, static_cast<int>(box.left + 4), static_cast<int>(box.top + 4), static_cast<int>(box.right - 4),
              static_cast<int>(box.bottom - 4));
    }
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(shadow);
    return TRUE;
  }
  FillRect(hdc, &box, face);
  DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT);
  if (state & DFCS_CHECKED) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    int x = static_cast<int>(box.left) + 3, y = static_cast<int>(box.top) + 5;
    for (int i = 0; i < 3; ++i) {
      MoveToEx(hdc, x, y + i, nullptr);
      LineTo(hdc, x + 2, y + 2 + i);
      LineTo(hdc, x + 7, y - 3 + i);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
  }
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Dc* dc = AsDc(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->kind == DcKind::window) RefreshWindowDc(dc);
  POINT p = ToDevice(dc, x, y);
  cairo_region_t* clip = EffectiveClip(dc);
  bool inside = cairo_region_contains_point(clip, static_cast<int>(p.x), static_cast<int>(p.y));
  cairo_region_destroy(clip);
  Pixels px(dc->surface);
  int sx = static_cast<int>(p.x + dc->origin.x), sy = static_cast<int>(p.y + dc->origin.y);
  if (!inside || !px.ok() || sx < 0 || sy < 0 || sx >= px.width || sy >= px.height) return CLR_INVALID;
  return FromPixel(px.get(sx, sy));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  Dc* dc = AsDc(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = ToDevice(dc, x, y);
  Mix(dc, R2_COPYPEN, colour, [&](cairo_t* cr) {
    cairo_rectangle(cr, p.x, p.y, 1, 1);
    cairo_fill(cr);
  });
  return colour;
}

// ---------------------------------------------------------------- block transfers

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT r = ToDeviceRect(dc, x, y, x + width, y + height);
  if (dc->kind == DcKind::pdf || rop == PATCOPY) {
    Brush* brush = AsBrush(dc->st.brush);
    COLORREF c = rop == BLACKNESS ? RGB(0, 0, 0) : rop == WHITENESS ? RGB(255, 255, 255) : BrushColour(dc, brush);
    Mix(
        dc, R2_COPYPEN, c,
        [&](cairo_t* cr) {
          cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
          cairo_fill(cr);
        },
        rop == PATCOPY ? brush : nullptr);
    return TRUE;
  }
  return RasterOp(dc, r, nullptr, 0, 0, rop) ? TRUE : FALSE;
}

namespace {

// A monochrome source copied to a colour destination takes the destination's colours: its
// 0 bits the text colour, its 1 bits the background colour. Returned: the source's pixels
// so coloured, or null when no mapping is needed.
cairo_surface_t* ColouredMonochrome(Dc* src, Dc* dst) {
  Bitmap* from = AsBitmap(src->bitmap);
  Bitmap* to = AsBitmap(dst->bitmap);
  if (!from || from->bitsPixel != 1 || !src->surface) return nullptr;
  if (to && to->bitsPixel == 1) return nullptr;
  Pixels s(src->surface);
  if (!s.ok()) return nullptr;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.width, s.height);
  Pixels d(out);
  if (!d.ok()) {
    cairo_surface_destroy(out);
    return nullptr;
  }
  const uint32_t fore = ToPixel(dst->st.textColor), back = ToPixel(dst->st.bkColor);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) d.set(x, y, (s.get(x, y) & 0xFFFFFF) == 0xFFFFFF ? back : fore);
  cairo_surface_mark_dirty(out);
  return out;
}

}  // namespace

BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  Dc* dst = AsDc(hdst);
  Dc* src = AsDc(hsrc);
  if (!dst) return FALSE;
  uint8_t table = static_cast<uint8_t>((rop >> 16) & 0xFF);
  bool needsSrc = ((table >> 2) & 0x33) != (table & 0x33);
  if (!needsSrc) return PatBlt(hdst, x, y, width, height, rop);
  if (!src) return FALSE;
  if (cairo_surface_t* coloured = ColouredMonochrome(src, dst)) {
    // The copy is made from the coloured pixels in the source's place.
    HBITMAP mono = src->bitmap;
    cairo_surface_t* own = src->surface;
    src->surface = coloured;
    src->bitmap = nullptr;
    BOOL ok = StretchBlt(hdst, x, y, width, height, hsrc, srcX, srcY, srcWidth, srcHeight, rop);
    src->surface = own;
    src->bitmap = mono;
    cairo_surface_destroy(coloured);
    return ok;
  }
  if (src->kind == DcKind::window) RefreshWindowDc(src);
  if (!src->surface) return FALSE;
  RECT dr = ToDeviceRect(dst, x, y, x + width, y + height);
  POINT sp = ToDevice(src, srcX, srcY);
  POINT sp2 = ToDevice(src, srcX + srcWidth, srcY + srcHeight);
  double sw = static_cast<double>(sp2.x - sp.x), sh = static_cast<double>(sp2.y - sp.y);
  // A copy without scaling is judged on the whole destination: one cut to the reachable
  // part of a clipped DC (a paint of part of a window) copies the matching part of the
  // source, never the whole source squeezed into it.
  const RECT whole = ToDeviceRectUnclamped(dst, x, y, x + width, y + height);
  bool same = std::lround(std::fabs(sw)) == whole.right - whole.left &&
              std::lround(std::fabs(sh)) == whole.bottom - whole.top && sw > 0 && sh > 0;
  bool raster = dst->kind != DcKind::pdf;
  if (dst->kind == DcKind::window) RefreshWindowDc(dst);
  if (same && raster)
    return RasterOp(dst, dr, src, static_cast<int>(sp.x + (dr.left - whole.left)),
                    static_cast<int>(sp.y + (dr.top - whole.top)), rop)
               ? TRUE
               : FALSE;
  if (sw == 0 || sh == 0) return FALSE;
  // Scale the source into an image the size of the destination first.
  int dw = static_cast<int>(dr.right - dr.left), dh = static_cast<int>(dr.bottom - dr.top);
  if (dw <= 0 || dh <= 0) return TRUE;
  // The scaled copy is made whole: refuse sizes no surface can hold.
  if (static_cast<long long>(dw) * dh > 8192LL * 8192LL) return FALSE;
  cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dw, dh);
  cairo_t* cr = cairo_create(tmp);
  cairo_scale(cr, dw / sw, dh / sh);
  cairo_set_source_surface(cr, src->surface, -(sp.x + src->origin.x), -(sp.y + src->origin.y));
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  BOOL ok = TRUE;
  if (!raster || rop == SRCCOPY) {
    cairo_t* d = DeviceContext(dst);
    cairo_set_source_surface(d, tmp, dr.left, dr.top);
    cairo_rectangle(d, dr.left, dr.top, dw, dh);
    cairo_fill(d);
    cairo_destroy(d);
  } else {
    Dc tmpDc;
    tmpDc.kind = DcKind::image;
    tmpDc.surface = tmp;
    tmpDc.size = SIZE{dw, dh};
    ok = RasterOp(dst, dr, &tmpDc, 0, 0, rop) ? TRUE : FALSE;
    tmpDc.surface = nullptr;
  }
  cairo_surface_destroy(tmp);
  return ok;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return StretchBlt(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL TransparentBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparentColour) {
  Dc* dst = AsDc(hdst);
  Dc* src = AsDc(hsrc);
  if (!dst || !src || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  if (dst->kind == DcKind::window) RefreshWindowDc(dst);
  if (src->kind == DcKind::window) RefreshWindowDc(src);
  Pixels s(src->surface), d(dst->surface);
  if (!s.ok() || !d.ok()) return FALSE;
  RECT dr = ToDeviceRect(dst, x, y, x + width, y + height);
  POINT sp = ToDevice(src, srcX, srcY);
  uint32_t key = ToPixel(transparentColour);
  cairo_region_t* clip = EffectiveClip(dst);
  long dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  cairo_rectangle_int_t onSurface{static_cast<int>(-dst->origin.x), static_cast<int>(-dst->origin.y), d.width, d.height};
  cairo_region_intersect_rectangle(clip, &onSurface);
  cairo_rectangle_int_t box{static_cast<int>(dr.left), static_cast<int>(dr.top), static_cast<int>(dw), static_cast<int>(dh)};
  cairo_region_intersect_rectangle(clip, &box);
  // The rectangles of the clip within the destination, a row at a time.
  const int n = cairo_region_num_rectangles(clip);
  for (int k = 0; k < n; ++k) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(clip, k, &c);
    for (long dy = c.y; dy < c.y + c.height; ++dy) {
      const long j = dy - dr.top;
      int sy = static_cast<int>(sp.y + src->origin.y + j * srcHeight / std::max<long>(1, dh));
      int ty = static_cast<int>(dy + dst->origin.y);
      if (sy < 0 || sy >= s.height || ty < 0 || ty >= d.height) continue;
      for (long dx = c.x; dx < c.x + c.width; ++dx) {
        const long i = dx - dr.left;
        int sx = static_cast<int>(sp.x + src->origin.x + i * srcWidth / std::max<long>(1, dw));
        int tx = static_cast<int>(dx + dst->origin.x);
        if (sx < 0 || sx >= s.width || tx < 0 || tx >= d.width) continue;
        uint32_t p = s.get(sx, sy);
        if (p != key) d.set(tx, ty, p);
      }
    }
  }
  cairo_region_destroy(clip);
  cairo_surface_mark_dirty(dst->surface);
  return TRUE;
}

// ---------------------------------------------------------------- clipping

int SelectClipRgn(HDC hdc, HRGN region) {
  Dc* dc = AsDc(hdc);
  if (!dc) return ERROR;
  if (dc->st.clip) cairo_region_destroy(dc->st.clip);
  dc->st.clip = nullptr;
  if (Region* r = AsRegion(region)) dc->st.clip = cairo_region_copy(r->rgn);
  cairo_region_t* e = EffectiveClip(dc);
  const int kind = RegionKind(e);
  cairo_region_destroy(e);
  return kind;
}

namespace {

// Intersects the clip with a logical rectangle, or takes the rectangle out of it.
int CombineClipRect(HDC hdc, int left, int top, int right, int bottom, bool exclude) {
  Dc* dc = AsDc(hdc);
  if (!dc) return ERROR;
  RECT r = ToDeviceRect(dc, left, top, right, bottom);
  if (!dc->st.clip) dc->st.clip = WholeRegion(dc);
  cairo_rectangle_int_t c{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                          static_cast<int>(r.bottom - r.top)};
  if (exclude)
    cairo_region_subtract_rectangle(dc->st.clip, &c);
  else
    cairo_region_intersect_rectangle(dc->st.clip, &c);
  return RegionKind(dc->st.clip);
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return CombineClipRect(hdc, left, top, right, bottom, false);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return CombineClipRect(hdc, left, top, right, bottom, true);
}

int GetClipBox(HDC hdc, LPRECT rect) {
  Dc* dc = AsDc(hdc);
  if (!dc || !rect) return ERROR;
  cairo_region_t* e = EffectiveClip(dc);
  cairo_rectangle_int_t b;
  cairo_region_get_extents(e, &b);
  const int kind = RegionKind(e);
  cairo_region_destroy(e);
  POINT pts[2] = {{b.x, b.y}, {b.x + b.width, b.y + b.height}};
  DPtoLP(hdc, pts, 2);
  *rect = RECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
               std::max(pts[0].y, pts[1].y)};
  return kind;
}

int GetClipRgn(HDC hdc, HRGN region) {
  Dc* dc = AsDc(hdc);
  Region* r = AsRegion(region);
  if (!dc || !r) return -1;
  if (!dc->st.clip) return 0;
  cairo_region_destroy(r->rgn);
  r->rgn = cairo_region_copy(dc->st.clip);
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  POINT p = ToDevice(dc, x, y);
  cairo_region_t* e = EffectiveClip(dc);
  bool in = cairo_region_contains_point(e, static_cast<int>(p.x), static_cast<int>(p.y));
  cairo_region_destroy(e);
  return in;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brushHandle) {
  Dc* dc = AsDc(hdc);
  Region* r = AsRegion(region);
  Brush* brush = AsBrush(brushHandle);
  if (!dc || !r || !brush) return FALSE;
  Mix(
      dc, R2_COPYPEN, BrushColour(dc, brush),
      [&](cairo_t* cr) {
        int n = cairo_region_num_rectangles(r->rgn);
        for (int i = 0; i < n; ++i) {
          cairo_rectangle_int_t c;
          cairo_region_get_rectangle(r->rgn, i, &c);
          RECT d = ToDeviceRect(dc, c.x, c.y, c.x + c.width, c.y + c.height);
          cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
        }
        cairo_fill(cr);
      },
      brush);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN region) {
  Dc* dc = AsDc(hdc);
  return dc ? FillRgn(hdc, region, dc->st.brush) : FALSE;
}
