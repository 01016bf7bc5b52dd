// Block transfers between device contexts: PatBlt, BitBlt and StretchBlt through the raster
// operations (a monochrome source takes the target's text and background colours), and
// TransparentBlt with a colour key.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "gdi_raster.h"

using namespace qvwin::detail;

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
