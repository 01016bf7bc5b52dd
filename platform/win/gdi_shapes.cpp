// Shapes on device contexts: lines and polylines from the current position, polygons,
// rectangles, ellipses and rounded rectangles, filled and framed rectangles, focus
// rectangles, edges and frame controls, and single pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "QuorvaneUnits.h"
#include "gdi_raster.h"

using namespace qvwin::detail;

// Turns logical coordinates into device pixels and hands the resulting shapes to the rasteriser.
// Closed shapes are filled with the selected brush first and then outlined with the selected pen,
// so the outline lies over the fill's edge. The current position dc->st.pos stays in logical
// units; MoveToEx and LineTo set it, and the polyline, polygon and box calls leave it alone. Edges
// and frame controls are built from the simpler calls on the same handle, so they follow its
// mapping and clip. A handle that AsDc does not resolve ends each call with its failure value
// before anything is drawn.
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

// Both ends are converted here, at drawing time, so a mapping changed since MoveToEx applies to
// the start point too. With a one-pixel pen the end pixel is left out: (0,0) to (5,0) in device
// pixels paints x 0 to 4, and a following LineTo begins with pixel 5. Chained lines therefore do
// not paint their joint twice, which matters under R2_XORPEN.
BOOL LineTo(HDC hdc, int x, int y) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  std::vector<POINT> pts{ToDevice(dc, static_cast<int>(dc->st.pos.x), static_cast<int>(dc->st.pos.y)),
                         ToDevice(dc, x, y)};
  StrokeDevice(dc, pts, false);
  dc->st.pos = POINT{x, y};
  return TRUE;
}

// Unlike LineTo, this neither starts from the current position nor moves it. Fewer than two points
// is a failure, since there is no segment to draw.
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
    // Areas enclosed an even number of times stay unfilled, so the centre of a five-pointed star
    // drawn in one stroke remains open.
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
    // Right and bottom are exclusive, hence the -1: a rectangle 0,0,10,5 has its corners at (0,0),
    // (9,0), (9,4) and (0,4). Each side leaves out its end pixel, which the next side paints as
    // its start, so the closed outline has no gaps.
    std::vector<POINT> pts{{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    StrokeDevice(dc, pts, true);
    return;
  }
  // A wide pen is drawn as the area between two rectangles, because a stroke centred on the edge
  // would spill half its width outside. For a 10-pixel width and w = 3 the inner rectangle starts
  // at 3 and is 4 wide; with w = 6 its width is held at 0 and the whole box is filled.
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

// Adds a unit circle scaled to the box. The scale is undone before returning, as the path keeps
// its shape while a later stroke would otherwise have its line width stretched by rx and ry. A box
// without width or height adds nothing to the path.
static void EllipsePath(cairo_t* cr, double l, double t, double r, double b) {
  double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, kTwoPi);
  cairo_restore(cr);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  // The rectangle is not cut to the reachable area here, since cutting it would move the centre
  // and shrink the radii, giving a different curve.
  RECT r = ToDeviceRectUnclamped(dc, left, top, right, bottom);
  FillDevice(dc, [&](cairo_t* cr) { EllipsePath(cr, r.left, r.top, r.right, r.bottom); });
  Pen* pen = AsPen(dc->st.pen);
  if (pen && (pen->log.lopnStyle & 0xF) != PS_NULL) {
    int w = PenWidth(dc, pen);
    Mix(dc, dc->st.rop2, PenColour(dc, pen), [&](cairo_t* cr) {
      cairo_set_line_width(cr, w);
      // A stroke is centred on its path, so insetting by half the pen keeps it within the box: for
      // 0 to 20 and w = 4 the path runs from 2 to 18 and the ink from 0 to 20. When the pen is as
      // wide as the box, the path is empty and no outline appears.
      EllipsePath(cr, r.left + w / 2.0, r.top + w / 2.0, r.right - w / 2.0, r.bottom - w / 2.0);
      cairo_stroke(cr);
    });
  }
  return TRUE;
}

// ew and eh are the full axes of the corner ellipse; the radii are their halves, limited to half
// the box. A 20 by 10 box with ew = 30 and eh = 6 gets rx = 10 and ry = 3. If either radius is
// zero the path is a plain rectangle.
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
    cairo_arc(cr, 0, 0, 1, a0, a0 + kHalfPi);
    cairo_restore(cr);
  };
  // The corners must follow in this order: cairo_arc joins its start to the current point by a
  // straight line, which produces the right, bottom and left sides, and closing the path adds the
  // top one. The new sub-path keeps the first arc from being joined to an earlier point.
  cairo_new_sub_path(cr);
  corner(r - rx, t + ry, -kHalfPi);
  corner(r - rx, b - ry, 0);
  corner(l + rx, b - ry, kHalfPi);
  corner(l + rx, t + ry, kPi);
  cairo_close_path(cr);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT r = ToDeviceRectUnclamped(dc, left, top, right, bottom);
  // The corner size is a length, not a position, so it is only scaled; the absolute value keeps it
  // positive when an axis is mirrored.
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
  // ToDeviceRect also gives an empty rectangle when nothing lies within reach, so that case counts
  // as success here, whereas FrameRect returns 0 for it.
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
        // Even-odd filling leaves a ring one device pixel thick, whatever the mapping's scale. A
        // rectangle one or two pixels wide has an inner width of 0 and is filled completely.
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
  // DSTINVERT has the truth table 0x55, which is set exactly where the destination bit is 0, for
  // either value of pattern and source. RasterOp finds that the source does not matter, so the
  // null source is accepted, and a second call restores the pixels.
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
    // The sides start two below the top and stop before the bottom row, so they add no dot that
    // the rows already hold. For 0,0,10,6 the rows have dots at x = 0, 2, 4, 6, 8 and the sides at
    // y = 2 and 4.
    for (long y = r.top + 2; y < r.bottom - 1; y += 2) {
      cairo_rectangle(cr, r.left, y, 1, 1);
      if (r.right - 1 > r.left) cairo_rectangle(cr, r.right - 1, y, 1, 1);
    }
    cairo_fill(cr);
  });
  return TRUE;
}

// Draws the chosen sides, each one logical unit thick. Bottom and right come last, so the
// bottomRight colour takes the top-right and bottom-left corners where the sides overlap. Both
// brushes are created here and must be deleted here.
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
  // Works on a copy, so the caller's rectangle keeps its size. Each ring shrinks the copy by one
  // on all four sides, even for sides that flags leave out, and BF_MIDDLE fills the rest:
  // EDGE_RAISED on 0,0,20,20 draws two rings and fills 2,2,18,18.
  RECT r = *rect;
  if (flags & BF_FLAT) {
    Line2(hdc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW), flags);
    InflateRect(&r, -1, -1);
  } else {
    // Outer ring, then inner ring.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
      // When both the raised and the sunken bit of a ring are set, raised wins.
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
  // The low byte selects the kind of button; the state bits tested below, such as DFCS_CHECKED and
  // DFCS_PUSHED, lie above it.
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
    // The disc is filled without a pen and the ring is then drawn without a brush, so the second
    // Ellipse does not repaint the face.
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
    // The caller's objects go back first, because the shadow pen must no longer be selected when
    // it is deleted.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(shadow);
    return TRUE;
  }
  FillRect(hdc, &box, face);
  // BF_MIDDLE is left out so that the face painted just before stays visible inside the edge.
  DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT);
  if (state & DFCS_CHECKED) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    int x = static_cast<int>(box.left) + 3, y = static_cast<int>(box.top) + 5;
    // Three copies of the tick, each one row lower, make it three pixels thick. Relative to the
    // box, the first goes from (3,5) down to (5,7) and up towards (10,2); the second LineTo
    // continues from the position the first one left.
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
  // The clip is tested in device points, while the surface is indexed with the origin added: with
  // origin (10,20), device point (5,5) reads surface pixel (15,25). Points outside either one, or
  // a surface that is not an image, give CLR_INVALID.
  int sx = static_cast<int>(p.x + dc->origin.x), sy = static_cast<int>(p.y + dc->origin.y);
  if (!inside || !px.ok() || sx < 0 || sy < 0 || sx >= px.width || sy >= px.height) return CLR_INVALID;
  return FromPixel(px.get(sx, sy));
}

// Paints one device pixel whatever the scale, ignoring the context's mixing mode. The result is
// the colour passed in, not one read back, even when the clip hides the pixel.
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
