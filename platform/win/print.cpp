// Device contexts on documents and images: PDF printing (StartDoc, StartPage, EndPage,
// EndDoc) into a file or as a job to a printer, and images saved as PNG.
//
// A document is kept in memory while its pages are drawn. EndDoc then sends it to the
// printer, or writes it beside the file it replaces and renames it over that file, so that a
// print that fails halfway leaves the old file as it was.
#include <cairo-pdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "internal.h"
#include "win/printers.h"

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

// The exact size of a paper measured in inches; the given millimetres for any other.
void ExactPaperMm(short paper, int widthMm, int heightMm, double* w, double* h) {
  *w = widthMm;
  *h = heightMm;
  if (paper == DMPAPER_LETTER) *w = 8.5 * 25.4, *h = 11 * 25.4;
  if (paper == DMPAPER_LEGAL) *w = 8.5 * 25.4, *h = 14 * 25.4;
}

// The device extent of a PDF context: the paper less its margins.
void SetPrintableSize(Dc* dc) {
  const long w = std::lround(dc->paperWidthMm / 25.4 * dc->dpi) - 2L * dc->marginPx;
  const long h = std::lround(dc->paperHeightMm / 25.4 * dc->dpi) - 2L * dc->marginPx;
  dc->size = SIZE{std::max(1L, w), std::max(1L, h)};
}

// cairo's output of a document: appended to the device context's buffer.
cairo_status_t AppendPdf(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The folder a file of path goes into ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Writes data to a new file beside path and renames it over path. Empty when done, else the
// system's reason; the temporary file is removed on failure.
std::string ReplaceFile(const std::string& path, const std::string& data) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return std::strerror(errno);
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    const int err = errno;
    close(fd);
    std::remove(temp.c_str());
    return std::strerror(err);
  }
  // mkstemp makes the file readable by its owner alone: a new document is readable by all,
  // as files written by other programs are, and one that replaces a file keeps its modes.
  struct stat old {};
  fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = std::fflush(f) == 0 && ok;
  int err = ok ? 0 : errno;
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (ok) return std::string();
  if (!err) err = errno;
  std::remove(temp.c_str());
  return std::strerror(err ? err : EIO);
}

}  // namespace

namespace qvwin {

std::string PrintJobError(HDC hdc) {
  Dc* dc = AsDc(hdc);
  return dc ? dc->printError : std::string();
}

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
  if (setup.path.empty() && setup.printer.empty()) return nullptr;
  if (setup.dpi <= 0 || setup.paperWidthMm <= 0 || setup.paperHeightMm <= 0) return nullptr;
  HDC h = NewSurfaceDc(DcKind::pdf);
  Dc* dc = AsDc(h);
  dc->dpi = setup.dpi;
  dc->pdfPath = setup.path;
  double wMm = 0, hMm = 0;
  ExactPaperMm(setup.paper, setup.paperWidthMm, setup.paperHeightMm, &wMm, &hMm);
  if (setup.landscape) std::swap(wMm, hMm);
  dc->paperWidthMm = wMm;
  dc->paperHeightMm = hMm;
  // Whole device units that cover the margin asked for (at least that much stays blank).
  dc->marginPx = static_cast<int>(std::ceil(std::max(0, setup.marginMm) / 25.4 * setup.dpi - 1e-9));
  SetPrintableSize(dc);
  dc->pdfScale = 72.0 / setup.dpi;
  dc->printer = setup.printer;
  return h;
}

bool PaintImageScaled(HDC hdc, int x, int y, int width, int height, HDC image) {
  Dc* dst = AsDc(hdc);
  Dc* src = AsDc(image);
  if (!dst || !src || !src->surface || cairo_surface_get_type(src->surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const int sw = cairo_image_surface_get_width(src->surface), sh = cairo_image_surface_get_height(src->surface);
  if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return false;
  cairo_surface_flush(src->surface);
  POINT corner{x, y};
  LPtoDP(hdc, &corner, 1);
  cairo_t* cr = DeviceContext(dst);
  cairo_translate(cr, corner.x, corner.y);
  cairo_scale(cr, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
  cairo_set_source_surface(cr, src->surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, sw, sh);
  cairo_fill(cr);
  cairo_destroy(cr);
  return true;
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

// A document's pages are kept until EndDoc; AbortDoc forgets them. A file that cannot be
// made in its folder fails here, before anything is drawn.
int StartDoc(HDC hdc, const DOCINFO* info) {
  Dc* dc = AsDc(hdc);
  if (!dc || dc->kind != DcKind::pdf || dc->docStarted) return -1;
  if (info && info->lpszOutput && *info->lpszOutput) dc->pdfPath = info->lpszOutput;
  dc->printError.clear();
  if (dc->printer.empty() && access(FolderOf(dc->pdfPath).c_str(), W_OK) != 0) {
    dc->printError = std::strerror(errno);
    return -1;
  }
  double wPt = dc->paperWidthMm / 25.4 * 72.0, hPt = dc->paperHeightMm / 25.4 * 72.0;
  dc->pdfData.clear();
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(AppendPdf, &dc->pdfData, wPt, hPt);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    dc->printError = cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    return -1;
  }
  dc->docTitle = info && info->lpszDocName ? info->lpszDocName : "";
  if (!dc->docTitle.empty()) cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, dc->docTitle.c_str());
  dc->surface = s;
  dc->docStarted = true;
  dc->pagesDone = 0;
  return 1;
}

HDC ResetDC(HDC hdc, const DEVMODE* mode) {
  Dc* dc = AsDc(hdc);
  if (!dc || !mode) return nullptr;
  if (dc->kind != DcKind::pdf || dc->pageStarted) return hdc;
  int roundW = 0, roundH = 0;
  qvwin::PaperSizeMm(mode->dmPaperSize, &roundW, &roundH);
  double wMm = 0, hMm = 0;
  ExactPaperMm(mode->dmPaperSize, roundW, roundH, &wMm, &hMm);
  if (mode->dmOrientation == DMORIENT_LANDSCAPE) std::swap(wMm, hMm);
  dc->paperWidthMm = wMm;
  dc->paperHeightMm = hMm;
  SetPrintableSize(dc);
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
  const cairo_status_t status = cairo_surface_status(dc->surface);
  cairo_surface_destroy(dc->surface);
  dc->surface = nullptr;
  dc->docStarted = false;
  std::string document;
  document.swap(dc->pdfData);
  if (status != CAIRO_STATUS_SUCCESS) {
    dc->printError = cairo_status_to_string(status);
  } else if (!dc->printer.empty()) {
    const short paper = qvwin::PaperOfMediaSize(static_cast<int>(std::lround(dc->paperWidthMm * 100)),
                                                static_cast<int>(std::lround(dc->paperHeightMm * 100)));
    qvwin::SendPrintJob(dc->printer, dc->docTitle, document, paper, &dc->printError);
  } else {
    dc->printError = ReplaceFile(dc->pdfPath, document);
  }
  return dc->printError.empty() ? 1 : -1;
}

int AbortDoc(HDC hdc) {
  Dc* dc = AsDc(hdc);
  if (!dc || !dc->docStarted) return 0;
  cairo_surface_finish(dc->surface);
  cairo_surface_destroy(dc->surface);
  dc->surface = nullptr;
  dc->docStarted = false;
  dc->pageStarted = false;
  dc->pdfData.clear();
  return 1;
}
