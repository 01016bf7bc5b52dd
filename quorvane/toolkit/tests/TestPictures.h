// Test helper: the pictures of the container tests, drawn by the tests themselves.
#ifndef QVTOOLKIT_TESTS_TESTPICTURES_H
#define QVTOOLKIT_TESTS_TESTPICTURES_H

#include <cairo.h>

#include <string>

#include "mfc/CDC.h"
#include "mfc/CGdiObject.h"

namespace toolkit_test {

// The picture of the image boxes: 101 x 41, red with a one-pixel blue frame, as PNG.
constexpr COLORREF kPictureFrame = RGB(0, 0, 255);
constexpr COLORREF kPictureInside = RGB(255, 0, 0);
inline void WritePicture(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 101, 41);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 1, 1, 99, 39);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// The folders' icon strip that the tests lend as a panel lends its bitmap: the open-state
// cell green at (0, 0), the closed-state cell red at (0, 9).
constexpr COLORREF kOpenIcon = RGB(0, 160, 0);
constexpr COLORREF kClosedIcon = RGB(200, 0, 0);
inline void MakeIconStrip(CBitmap& strip) {
    strip.CreateBitmap(9, 18, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 9, 9, kOpenIcon);
    dc.FillSolidRect(0, 9, 9, 9, kClosedIcon);
    dc.SelectObject(old);
}

}  // namespace toolkit_test

#endif  // QVTOOLKIT_TESTS_TESTPICTURES_H
