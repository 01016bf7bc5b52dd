// What the x11 back end makes of keys and of resources: X key symbols as virtual keys, a
// window icon as its _NET_WM_ICON items, a CURSOR resource as an X cursor, the server's
// Xft.dpi.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "internal.h"

namespace qvwin::detail {

// The virtual key of an X key symbol; 0 for a key the program has no use for.
UINT VirtualKey(KeySym ks);

// A top-level window's icon as the window manager reads it from _NET_WM_ICON: width,
// height, then the pixels as non-premultiplied ARGB, one to a 32-bit item (a long in Xlib's
// hands). The icon is the class's resource number; its picture is the PNG the resource
// script names. Empty for a missing or unreadable picture (the window has no icon then).
std::vector<unsigned long> IconItems(HICON icon);

// An X cursor made from a CURSOR resource's picture (0 when there is none).
Cursor CursorFromResource(::Display* display, int screen, int id);

// Xft.dpi of the server's resources (what desktops set for a high-density screen); 96 when
// it gives none or one out of 48..480.
int ServerDpi(::Display* display);

}  // namespace qvwin::detail
