// Clipping of device contexts: the selected region, rectangles added or cut out, the clip
// box and visibility of a point, and filled or painted regions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "gdi_raster.h"

using namespace qvwin::detail;

int SelectClipRgn(HDC hdc, HRGN region) {
  Dc* dc = AsDc(hdc);
  if (!dc) return ERROR;
  // The context keeps its own copy of the region, so the old copy is freed here and the caller's
  // handle stays the caller's. A handle that names no region leaves the clip null, which means no
  // selected clip at all. The coordinates are taken as device pixels, without mapping.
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
  // With no clip selected there is nothing to cut from, so the whole area of the context becomes
  // the starting region. Excluding a 10 x 10 corner from a 100 x 100 context then leaves an
  // L-shaped region.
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
  // The box is found in device pixels but handed out in logical units. In a mode whose y axis
  // points up, the converted top is larger than the bottom, so min and max put the corners in
  // order again.
  DPtoLP(hdc, pts, 2);
  *rect = RECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
               std::max(pts[0].y, pts[1].y)};
  return kind;
}

int GetClipRgn(HDC hdc, HRGN region) {
  Dc* dc = AsDc(hdc);
  Region* r = AsRegion(region);
  if (!dc || !r) return -1;
  // 0 means that no clip is selected, and the caller's region is left as it was. The visible part
  // of a window, held in vis, plays no part in this answer.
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
          // Here the region's rectangles are logical coordinates and each is mapped, unlike in
          // SelectClipRgn. They are gathered into one path and filled once.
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
