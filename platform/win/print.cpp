// Device contexts on documents and images: PDF printing (StartDoc, StartPage, EndPage,
// EndDoc) and images saved as PNG.
#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

#include "internal.h"

using namespace qvwin::detail;

namespace {

// A memory DC that owns a surface of its own (an image or a PDF document) instead of a
// selected bitmap: its default bitmap is given up.
HDC NewSurfaceDc(DcKind kind) {
  HDC h = CreateCompatibleDC(nullptr);
  Dc* dc = AsDc(h);
  if (GdiObject* o = AsObject(dc->defaultBitmap)) {
    o->stock = false;
    DeleteObject(dc->defaultBitmap);
  }
  dc->defaultBitmap = nullptr;
  dc->bitmap = nullptr;
  // The default bitmap's surface went with it: a PDF context has none until StartDoc
  // (deleting one that never started must not destroy the bitmap's surface again).
  dc->surface = nullptr;
  dc->kind = kind;
  return h;
}

}  // namespace

namespace qvwin {

HDC CreateImageDC(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  HDC h = NewSurfaceDc(DcKind::image);
  Dc* dc = AsDc(h);
  dc->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(dc->surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  dc->size = SIZE{width, height};
  return h;
}

HDC CreatePdfDC(const PdfSetup& setup) {
  if (setup.path.empty() || setup.dpi <= 0 || setup.paperWidthMm <= 0 || setup.paperHeightMm <= 0) return nullptr;
  HDC h = NewSurfaceDc(DcKind::pdf);
  Dc* dc = AsDc(h);
  dc->dpi = setup.dpi;
  dc->pdfPath = setup.path;
  int wMm = setup.landscape ? setup.paperHeightMm : setup.paperWidthMm;
  int hMm = setup.landscape ? setup.paperWidthMm : setup.paperHeightMm;
  dc->paperWidthMm = wMm;
  dc->paperHeightMm = hMm;
  dc->size = SIZE{std::lround(wMm / 25.4 * setup.dpi), std::lround(hMm / 25.4 * setup.dpi)};
  dc->pdfScale = 72.0 / setup.dpi;
  return h;
}

int PdfPageCount(HDC hdc) {
  Dc* dc = AsDc(hdc);
  return dc && dc->kind == DcKind::pdf ? dc->pagesDone : 0;
}

bool SaveDCPng(HDC hdc, const std::string& path) {
  Dc* dc = AsDc(hdc);
  if (!dc || !dc->surface || cairo_surface_get_type(dc->surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_surface_flush(dc->surface);
  return cairo_surface_write_to_png(dc->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool SaveBitmapPng(HBITMAP bitmap, const std::string& path) {
  Bitmap* b = AsBitmap(bitmap);
  if (!b) return false;
  cairo_surface_flush(b->surface);
  return cairo_surface_write_to_png(b->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace qvwin

// A document's pages are only written by EndDoc; AbortDoc removes the file.
int StartDoc(HDC hdc, const DOCINFO* info) {
  Dc* dc = AsDc(hdc);
  if (!dc || dc->kind != DcKind::pdf || dc->docStarted) return -1;
  if (info && info->lpszOutput && *info->lpszOutput) dc->pdfPath = info->lpszOutput;
  double wPt = dc->paperWidthMm / 25.4 * 72.0, hPt = dc->paperHeightMm / 25.4 * 72.0;
  cairo_surface_t* s = cairo_pdf_surface_create(dc->pdfPath.c_str(), wPt, hPt);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return -1;
  }
  if (info && info->lpszDocName) cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, info->lpszDocName);
  dc->surface = s;
  dc->docStarted = true;
  dc->pagesDone = 0;
  return 1;
}

HDC ResetDC(HDC hdc, const DEVMODE* mode) {
  Dc* dc = AsDc(hdc);
  if (!dc || !mode) return nullptr;
  if (dc->kind != DcKind::pdf || dc->pageStarted) return hdc;
  int wMm = 0, hMm = 0;
  qvwin::PaperSizeMm(mode->dmPaperSize, &wMm, &hMm);
  if (mode->dmOrientation == DMORIENT_LANDSCAPE) std::swap(wMm, hMm);
  dc->paperWidthMm = wMm;
  dc->paperHeightMm = hMm;
  dc->size = SIZE{std::lround(wMm / 25.4 * dc->dpi), std::lround(hMm / 25.4 * dc->dpi)};
  if (dc->surface) cairo_pdf_surface_set_size(dc->surface, wMm / 25.4 * 72.0, hMm / 25.4 * 72.0);
  return hdc;
}

int StartPage(HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc || !dc->docStarted || dc->pageStarted) return 0;
  dc->pageStarted = true;
  return 1;
}

int EndPage(HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc || !dc->pageStarted) return 0;
  cairo_surface_show_page(dc->surface);
  dc->pageStarted = false;
  ++dc->pagesDone;
  return cairo_surface_status(dc->surface) == CAIRO_STATUS_SUCCESS ? 1 : -1;
}

int EndDoc(HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc || !dc->docStarted) return 0;
  if (dc->pageStarted) EndPage(hdc);
  cairo_surface_finish(dc->surface);
  bool ok = cairo_surface_status(dc->surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(dc->surface);
  dc->surface = nullptr;
  dc->docStarted = false;
  return ok ? 1 : -1;
}

int AbortDoc(HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc || !dc->docStarted) return 0;
  cairo_surface_finish(dc->surface);
  cairo_surface_destroy(dc->surface);
  dc->surface = nullptr;
  dc->docStarted = false;
  dc->pageStarted = false;
  std::remove(dc->pdfPath.c_str());
  return 1;
}
