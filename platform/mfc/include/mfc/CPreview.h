// Print preview: the pages a view prints, drawn into an image of the whole sheet of paper
// and shown scaled in a window of their own, with a tool bar as the framework's preview
// has it: Print, Next Page, Prev Page, Zoom In, Zoom Out and Close.
//
// CPreviewDC: the output context is the image of the sheet (kImageDpi dots per inch,
// margins included); the attribute context is the printer's, never started. The view maps
// its page as for the printer (GetDeviceCaps answers the printer's); the viewport is scaled
// from printer dots to image dots on the output only, and moved by the printer's unprinted
// margin, so the page looks as printed. PrinterDPtoScreenDP converts a point in printer
// dots to the image's dots.
//
// CPreviewView: made by CView::OnFilePrintPreview. It runs the view's OnBeginPrinting once
// and OnPrepareDC and OnPrint for each page shown. The sheet is scaled to the window below
// the bar (zoom 0), or 2 or 4 times that with scroll bars; Print ends the preview and sends
// ID_FILE_PRINT to the view; Close (or closing the window) ends it: the view's
// OnEndPrintPreview, whose base runs OnEndPrinting and destroys the window.
#pragma once

#include "mfc/CButton.h"
#include "mfc/CDC.h"
#include "mfc/CWnd.h"

class CView;
class CPrintInfo;

class QVMFC_API CPreviewDC : public CDC {
  DECLARE_DYNAMIC(CPreviewDC)
 public:
  static constexpr int kImageDpi = 150;
  // printer: the printer's device context (kept as the attribute context, not owned).
  explicit CPreviewDC(HDC printer);
  ~CPreviewDC() override;
  CPreviewDC(const CPreviewDC&) = delete;
  CPreviewDC& operator=(const CPreviewDC&) = delete;

  CPoint SetViewportOrg(int x, int y) override;
  CPoint OffsetViewportOrg(int dx, int dy) override;
  CSize SetViewportExt(int x, int y) override;
  void PrinterDPtoScreenDP(LPPOINT point) const;
  // The image: the whole sheet, in image dots.
  int ScreenWidth() const { return m_width; }
  int ScreenHeight() const { return m_height; }
  int ImageDpi() const { return kImageDpi; }
  // Paints the image white and puts the viewport back at the page's corner, for a page to
  // be drawn afresh.
  void ClearPage();

 private:
  int Scale(int v) const;
  int m_printerDpi = 300;
  int m_width = 0, m_height = 0;
  POINT m_page{0, 0};  // the printable page's corner in the image (the margin)
};

class QVMFC_API CPreviewView : public CWnd {
  DECLARE_DYNAMIC(CPreviewView)
 public:
  // The tool bar's commands (the framework's ids for them).
  static constexpr UINT kNextId = 0xE300, kPrevId = 0xE301, kZoomInId = 0xE304, kZoomOutId = 0xE305,
                        kCloseId = 0xE30A;
  static constexpr int kBarHeight = 36;
  static constexpr int kMaxZoom = 2;  // zoom n shows the sheet 2^n times the size that fits
  // Takes the print information and the printer context.
  CPreviewView(CView* view, CPrintInfo* info, HDC printer);
  ~CPreviewView() override;
  // Draws the first page and shows the window, owned by owner. FALSE when the window
  // cannot be made.
  BOOL CreatePreview(CWnd* owner);
  // Close: ends the preview through the view (OnEndPrintPreview). printAfter: then prints.
  void Close(bool printAfter = false);
  CPreviewDC* PreviewDC() { return m_dc; }
  // The image of the page shown (for the tests' eyes).
  HDC PageImage() const { return m_dc ? m_dc->m_hDC : nullptr; }
  UINT CurrentPage() const { return m_page; }
  int Zoom() const { return m_zoom; }
  // Where the sheet is drawn in the client area, at the present zoom and scroll position.
  CRect SheetRect() const;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
  void OnClose() override;
  void PostNcDestroy() override;

 private:
  // Draws page into the image; false when the view has no such page.
  bool RenderPage(UINT page);
  bool HasPage(UINT page) const;
  void SetZoom(int zoom);
  // The sheet's size in the client area at the present zoom.
  CSize SheetSize() const;
  void UpdateBars();
  void UpdateButtons();
  void ScrollTo(int x, int y);

  CView* m_view;
  CPrintInfo* m_info;
  HDC m_printer;
  CPreviewDC* m_dc = nullptr;
  CButton m_print, m_next, m_prev, m_zoomIn, m_zoomOut, m_close;
  UINT m_page = 1;
  int m_zoom = 0;
  POINT m_scroll{0, 0};  // the sheet's part scrolled out at the left and top, client pixels
  bool m_ending = false;
};
