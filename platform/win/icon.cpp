// Window icons: WM_SETICON / WM_GETICON keep a window's two icons, DrawIconEx draws an
// icon's picture, and the caption's icon is the window's, its class's or its owner's.
//
// An icon is the number of a resource script's ICON statement (LoadIcon); its picture is
// the PNG or BMP file the statement names. A handle of no such statement draws nothing.
#include <cairo.h>

#include "internal.h"
#include "win/win32.h"

using namespace qvwin::detail;

namespace {

// The picture of an icon as a cairo surface (the caller destroys it); null when none.
cairo_surface_t* IconPicture(HICON icon) {
  if (!icon || !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(icon))) return nullptr;
  const std::string path = qvwin::FindIconPath(static_cast<int>(reinterpret_cast<ULONG_PTR>(icon)));
  if (path.empty()) return nullptr;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) > 0 &&
      cairo_image_surface_get_height(png) > 0)
    return png;
  cairo_surface_destroy(png);
  // Not a PNG: a BMP through the bitmap reader, drawn opaque.
  HBITMAP bmp = qvwin::LoadBitmapFile(path);
  if (!bmp) return nullptr;
  BITMAP info{};
  GetObject(bmp, sizeof info, &info);
  cairo_surface_t* out = nullptr;
  if (info.bmWidth > 0 && info.bmHeight > 0) {
    out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, info.bmWidth, info.bmHeight);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    if (Dc* src = AsDc(mem); src && src->surface) {
      cairo_t* cr = cairo_create(out);
      cairo_set_source_surface(cr, src->surface, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  DeleteObject(bmp);
  return out;
}

}  // namespace

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  cairo_surface_t* picture = IconPicture(icon);
  if (!picture) return FALSE;
  const int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
  if (width <= 0) width = GetSystemMetrics(SM_CXICON);
  if (height <= 0) height = GetSystemMetrics(SM_CYICON);
  if (dc->kind == DcKind::window) RefreshWindowDc(dc);
  double left = x, top = y, right = x + width, bottom = y + height;
  LogicalToDevice(dc, left, top);
  LogicalToDevice(dc, right, bottom);
  BOOL ok = FALSE;
  if (dc->surface && right > left && bottom > top) {
    cairo_t* cr = DeviceContext(dc);
    cairo_translate(cr, left, top);
    cairo_scale(cr, (right - left) / pw, (bottom - top) / ph);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // no fading at the edges
    cairo_rectangle(cr, 0, 0, pw, ph);
    cairo_fill(cr);
    cairo_destroy(cr);
    ok = TRUE;
  }
  cairo_surface_destroy(picture);
  return ok;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

namespace qvwin::detail {

LRESULT IconMessage(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETICON) {
    HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
    HICON old = slot;
    slot = reinterpret_cast<HICON>(lParam);
    // A caption of the window's own shows the new icon at once.
    if (w->ownFrame && IsVisibleTree(w)) SendMessage(w->handle, WM_NCPAINT, 1, 0);
    return reinterpret_cast<LRESULT>(old);
  }
  // WM_GETICON: ICON_SMALL2 gives the small icon, else the big one.
  if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(w->bigIcon);
  if (wParam == ICON_SMALL) return reinterpret_cast<LRESULT>(w->smallIcon);
  return reinterpret_cast<LRESULT>(w->smallIcon ? w->smallIcon : w->bigIcon);
}

}  // namespace qvwin::detail

namespace qvwin {

HICON CaptionIcon(HWND hwnd) {
  for (int depth = 0; depth < 64; ++depth) {
    Window* w = Get(hwnd);
    if (!w) return nullptr;
    if (HICON icon = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_SMALL2, 0))) return icon;
    if (w->cls && w->cls->icon) return w->cls->icon;
    hwnd = w->parent ? w->parent : w->owner;
  }
  return nullptr;
}

}  // namespace qvwin
