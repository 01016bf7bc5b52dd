// Keys and resources for the x11 back end: the key symbols' virtual keys, window icons
// and cursors from the program's resources, the server's Xft.dpi.
#include "display_x11_resources.h"

#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qvwin::detail {

// Ranges are tried first, since letters, digits and function keys run in sequence in both
// numberings; the switch takes the rest. Both cases of a letter give the same key: XK_a and XK_A
// both become 'A' (65), so case must come from the Shift state, not from here.
UINT VirtualKey(KeySym ks) {
  if (ks >= XK_a && ks <= XK_z) return static_cast<UINT>(ks - XK_a + 'A');
  if (ks >= XK_A && ks <= XK_Z) return static_cast<UINT>(ks - XK_A + 'A');
  if (ks >= XK_0 && ks <= XK_9) return static_cast<UINT>(ks - XK_0 + '0');
  if (ks >= XK_F1 && ks <= XK_F12) return static_cast<UINT>(VK_F1 + (ks - XK_F1));
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (ks - XK_KP_0));
  switch (ks) {
    case XK_Escape: return VK_ESCAPE;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_BackSpace: return VK_BACK;
    case XK_space: return VK_SPACE;
    case XK_Left: return VK_LEFT;
    case XK_Right: return VK_RIGHT;
    case XK_Up: return VK_UP;
    case XK_Down: return VK_DOWN;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return VK_MENU;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_KP_Decimal:
    case XK_KP_Separator: return VK_DECIMAL;
    // The punctuation keys (by the character they give without Shift): without a key of
    // their own they never reached a window, so no decimal point could be typed.
    case XK_minus: return VK_OEM_MINUS;
    case XK_period: return VK_OEM_PERIOD;
    case XK_comma: return VK_OEM_COMMA;
    // Both symbols name one virtual key, so it is found whether or not Shift already turned one
    // into the other.
    case XK_equal:
    case XK_plus: return VK_OEM_PLUS;
    case XK_semicolon: return VK_OEM_1;
    case XK_slash: return VK_OEM_2;
    case XK_grave: return VK_OEM_3;
    case XK_bracketleft: return VK_OEM_4;
    case XK_backslash: return VK_OEM_5;
    case XK_bracketright: return VK_OEM_6;
    case XK_apostrophe: return VK_OEM_7;
    case XK_Caps_Lock: return VK_CAPITAL;
  }
  return 0;
}

std::vector<unsigned long> IconItems(HICON icon) {
  std::vector<unsigned long> items;
  // The handle is a resource number carried in a pointer's value, so a handle that is a real
  // pointer is turned away before the cast to int.
  if (!icon || !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(icon))) return items;
  const std::string path = FindIconPath(static_cast<int>(reinterpret_cast<ULONG_PTR>(icon)));
  if (path.empty()) return items;
  // On failure cairo still returns a surface, one in an error state whose size reads as 0. So the
  // sizes can be read before the status is checked, and the destroy below suits both outcomes.
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  // The bound of 256 a side keeps the result to at most 2 + 65536 items.
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0 && w <= 256 && h <= 256) {
    cairo_surface_flush(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Without an alpha channel the top byte of a pixel means nothing, so such pictures count as
    // opaque.
    const bool alpha = cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32;
    items.reserve(2 + static_cast<size_t>(w) * static_cast<size_t>(h));
    items.push_back(static_cast<unsigned long>(w));
    items.push_back(static_cast<unsigned long>(h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t p;
        std::memcpy(&p, data + y * stride + x * 4, 4);
        uint32_t a = alpha ? p >> 24 : 255, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // Kept apart because the branch below divides by alpha.
        if (a == 0) {
          r = g = b = 0;
        } else if (a < 255) {  // cairo keeps colours premultiplied by alpha
          // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
          // 128. The cap keeps a channel from spilling into its neighbour when packed.
          r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
          g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
          b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        items.push_back((a << 24) | (r << 16) | (g << 8) | b);
      }
    }
  }
  cairo_surface_destroy(png);
  return items;
}

// The caller owns the cursor and frees it with XFreeCursor.
Cursor CursorFromResource(::Display* display, int screen, int id) {
  Cursor c = 0;
  if (const qvwin::CursorImage* img = qvwin::FindCursorImage(id)) {
    // Bitmap rows are padded to whole bytes: a width of 17 takes 3.
    const int w = img->width, h = img->height, stride = (w + 7) / 8;
    std::vector<char> source(static_cast<size_t>(stride) * h, 0), mask(source.size(), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char p = img->pixels[static_cast<size_t>(y) * w + x];
        // X bitmap data puts the leftmost pixel in the lowest bit: x = 10 is bit 2 of byte 1.
        const char bit = static_cast<char>(1 << (x % 8));
        // Pixel 0 stays out of the mask and is transparent, 1 is black, and other values are
        // white.
        if (p) mask[static_cast<size_t>(y) * stride + x / 8] |= bit;
        if (p == 1) source[static_cast<size_t>(y) * stride + x / 8] |= bit;
      }
    ::Window root = RootWindow(display, screen);
    Pixmap sp = XCreateBitmapFromData(display, root, source.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    Pixmap mp = XCreateBitmapFromData(display, root, mask.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    // Source bits set are drawn in the foreground colour (black), clear ones in white.
    c = XCreatePixmapCursor(display, sp, mp, &black, &white, static_cast<unsigned>(img->hotX), static_cast<unsigned>(img->hotY));
    // The server lets the pixmaps go once the cursor exists; it doesn't need them any more.
    XFreePixmap(display, sp);
    XFreePixmap(display, mp);
  }
  return c;
}

int ServerDpi(::Display* display) {
  // Xlib owns this string, read when the display was opened: it must not be freed, and later
  // changes don't show in it.
  const char* resources = XResourceManagerString(display);
  if (!resources) return 96;
  for (const char* p = resources; p && *p;) {
    const char* end = std::strchr(p, '\n');
    const std::string line(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
    if (line.rfind("Xft.dpi:", 0) == 0) {
      // Skips the 8 characters of the key. Text that is no number reads as 0, which the range
      // check rejects, and the search goes on with the next line.
      const double value = std::atof(line.c_str() + 8);
      if (value >= 48 && value <= 480) return static_cast<int>(value + 0.5);
    }
    p = end ? end + 1 : nullptr;
  }
  return 96;
}

}  // namespace qvwin::detail
