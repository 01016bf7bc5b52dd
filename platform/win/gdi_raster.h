// Drawing on a device context's pixels, shared by its shapes, block transfers and clipping:
// points and rectangles in device pixels, pen and brush colours, the mixing modes and the
// raster operations over the target's 24-bit pixels. Internal to the windowing layer.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "internal.h"

namespace qvwin::detail {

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

// The whole area of a context, and a cairo clip to a region.
cairo_region_t* WholeRegion(const Dc* dc);
void ApplyClip(cairo_t* cr, const cairo_region_t* rgn);

// A logical point in device pixels; a logical rectangle in device pixels, ordered, as a
// whole or cut to the area that drawing can reach (ReachableBox).
POINT ToDevice(const Dc* dc, int x, int y);
RECT ToDeviceRectUnclamped(const Dc* dc, int l, int t, int r, int b);
RECT ToDeviceRect(const Dc* dc, int l, int t, int r, int b);

// The colour of a pen or brush (DC_PEN and DC_BRUSH take the context's own colours), the
// width of a pen in device pixels.
COLORREF PenColour(const Dc* dc, const Pen* pen);
COLORREF BrushColour(const Dc* dc, const Brush* brush);
int PenWidth(const Dc* dc, const Pen* pen);

// Draws `draw` (which builds a path and fills or strokes it with the current source) with
// the colour, or the brush when given, under the mixing mode rop2.
void Mix(Dc* dc, int rop2, COLORREF colour, const std::function<void(cairo_t*)>& draw, Brush* brush = nullptr);

// Strokes a polyline of device points with the selected pen; fills a device path with the
// selected brush; both under the context's mixing mode.
void StrokeDevice(Dc* dc, const std::vector<POINT>& pts, bool closed);
void FillDevice(Dc* dc, const std::function<void(cairo_t*)>& path);

// Raster operation rop over the device rectangle r of dst, reading src from (srcX, srcY)
// when the operation uses a source; false when a surface cannot be read.
bool RasterOp(Dc* dst, RECT r, Dc* src, int srcX, int srcY, DWORD rop);

}  // namespace qvwin::detail
