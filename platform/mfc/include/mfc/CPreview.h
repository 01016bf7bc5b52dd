// Print preview: the page a view prints, drawn at screen scale into an image and shown in
// a window of its own with Print and Close.
//
// CPreviewDC: the output context is the image of the page (one pixel per screen dot, 96
// per inch); the attribute context is the printer's, never started. The view maps its
// page as for the printer (GetDeviceCaps answers the printer's); the viewport is scaled
// from printer dots to screen dots on the output only, so the page looks as printed.
// PrinterDPtoScreenDP converts a point in printer dots to the image's dots.
//
// CPreviewView: made by CView::OnFilePrintPreview. It runs the view's OnBeginPrinting,
// OnPrepareDC and OnPrint for page 1 into the preview context, shows the image below a bar
// with "Print" (ID_FILE_PRINT to the view after the preview ends) and "Close"; closing
// calls the view's OnEndPrintPreview, whose base runs OnEndPrinting and destroys the window.
#pragma once

#include "mfc/CButton.h"
#include "mfc/CDC.h"
#include "mfc/CWnd.h"

class CView;
class CPrintInfo;

class QVMFC_API CPreviewDC : public CDC {
  DECLARE_DYNAMIC(CPreviewDC)
 public:
  static constexpr int kScreenDpi = 96;
  // printer: the printer's device context (kept as the attribute context, not owned).
  explicit CPreviewDC(HDC printer);
  ~CPreviewDC() override;
  CPreviewDC(const CPreviewDC&) = delete;
  CPreviewDC& operator=(const CPreviewDC&) = delete;

  CPoint SetViewportOrg(int x, int y) override;
  CPoint OffsetViewportOrg(int dx, int dy) override;
  CSize SetViewportExt(int x, int y) override;
  void PrinterDPtoScreenDP(LPPOINT point) const;
  int ScreenWidth() const { return m_width; }
  int ScreenHeight() const { return m_height; }

 private:
  int Scale(int v) const;
  int m_printerDpi = 300;
  int m_width = 0, m_height = 0;
};

class QVMFC_API CPreviewView : public CWnd {
  DECLARE_DYNAMIC(CPreviewView)
 public:
  static constexpr UINT kCloseId = 0xE30A;
  static constexpr int kBarHeight = 36;
  // Takes the print information and the printer context.
  CPreviewView(CView* view, CPrintInfo* info, HDC printer);
  ~CPreviewView() override;
  // Draws the page and shows the window, owned by owner. FALSE when the window cannot be made.
  BOOL CreatePreview(CWnd* owner);
  // Close: ends the preview through the view (OnEndPrintPreview). printAfter: then prints.
  void Close(bool printAfter = false);
  CPreviewDC* PreviewDC() { return m_dc; }
  // The page image (for the tests' eyes).
  HDC PageImage() const { return m_dc ? m_dc->m_hDC : nullptr; }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnClose() override;
  void PostNcDestroy() override;

 private:
  CView* m_view;
  CPrintInfo* m_info;
  HDC m_printer;
  CPreviewDC* m_dc = nullptr;
  CButton m_print, m_close;
  bool m_ending = false;
};
