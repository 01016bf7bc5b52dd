// The rasteriser of device contexts: truth tables of the mixing modes and raster
// operations, one-pixel lines (Bresenham, with the cosmetic pens' dashes), segments cut to
// the reachable area, brushes as cairo sources, and the raster operations over rows of the
// target's 24-bit pixels.
//
// Shapes are built in device pixels without anti-aliasing. Copy mode draws through cairo;
// the other mixing modes (R2_XORPEN, ...) and the raster operations of BitBlt combine
// pixels with the operation's truth table, on the 24-bit pixels of the target image.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi_raster.h"

namespace qvwin::detail {

namespace {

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

}  // namespace

RECT ToDeviceRectUnclamped(const Dc* dc, int l, int t, int r, int b) {
  POINT a = ToDevice(dc, l, t), c = ToDevice(dc, r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

RECT ToDeviceRect(const Dc* dc, int l, int t, int r, int b) {
  RECT out = ToDeviceRectUnclamped(dc, l, t, r, b);
  RECT box = ReachableBox(dc);
  RECT cut;
  if (!IntersectRect(&cut, &out, &box)) return RECT{box.left, box.top, box.left, box.top};
  return cut;
}

// Cuts the segment a-b to box (Liang-Barsky); false when nothing of it is inside. skipped
// receives how many pixel steps were cut from the start (for dash patterns) and endCut
// whether the end was moved.
static bool ClipSegment(POINT& a, POINT& b, const RECT& box, int& skipped, bool& endCut) {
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
static bool SetBrushSource(cairo_t* cr, const Dc* dc, Brush* brush) {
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

void Mix(Dc* dc, int rop2, COLORREF colour, const std::function<void(cairo_t*)>& draw, Brush* brush) {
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
static std::vector<int> DashPattern(UINT style) {
  switch (style & 0xF) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
  }
  return {};
}

// Pixels of a one-pixel line from a to b, b excluded (Bresenham), appended to the path.
static void LinePixels(cairo_t* cr, POINT a, POINT b, const std::vector<int>& dash, int& dashPos) {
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
    RECT box = ReachableBox(dc);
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
static void CombineRow(uint8_t table, const uint32_t* pat, const uint32_t* src, uint32_t* dst, int n) {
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

// One row of a plain source copy: each pixel made opaque. A whole picture is larger than the
// caches, so the row is written with streaming stores past them (the target is read again
// only when it is shown), sparing the read of every target line before its write.
static void CopyOpaqueRow(const uint32_t* in, uint32_t* out, int width) {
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

// Raster operation over a device rectangle of the DC: source from src (device point
// srcX, srcY) when the operation reads it, pattern from the selected brush. The pixels
// visited are those of the rectangle inside the clip, the target surface and (when read)
// the source surface; they are worked through a row of each clip rectangle at a time. A
// source in the target's own surface is read as it was before the operation.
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

}  // namespace qvwin::detail
