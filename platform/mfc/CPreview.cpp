// Print preview: the page at screen scale in a window with Print and Close.
#include "mfc/CPreview.h"

#include <cmath>

#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "win/display.h"

IMPLEMENT_DYNAMIC(CPreviewDC, CDC)
IMPLEMENT_DYNAMIC(CPreviewView, CWnd)

CPreviewDC::CPreviewDC(HDC printer) {
  m_hAttribDC = printer;
  m_bPrinting = TRUE;
  const int dpi = ::GetDeviceCaps(printer, LOGPIXELSX);
  m_printerDpi = dpi > 0 ? dpi : 300;
  m_width = std::max(1, Scale(::GetDeviceCaps(printer, HORZRES)));
  m_height = std::max(1, Scale(::GetDeviceCaps(printer, VERTRES)));
  m_hDC = qvwin::CreateImageDC(m_width, m_height);
}

CPreviewDC::~CPreviewDC() {
  if (m_hDC) ::DeleteDC(m_hDC);
  m_hDC = m_hAttribDC = nullptr;
}

int CPreviewDC::Scale(int v) const {
  return static_cast<int>(std::lround(static_cast<double>(v) * kScreenDpi / m_printerDpi));
}

CPoint CPreviewDC::SetViewportOrg(int x, int y) {
  POINT p{0, 0};
  ::SetViewportOrgEx(m_hAttribDC, x, y, nullptr);
  ::SetViewportOrgEx(m_hDC, Scale(x), Scale(y), &p);
  return CPoint(p);
}

CPoint CPreviewDC::OffsetViewportOrg(int dx, int dy) {
  POINT p{0, 0};
  ::OffsetViewportOrgEx(m_hAttribDC, dx, dy, nullptr);
  ::OffsetViewportOrgEx(m_hDC, Scale(dx), Scale(dy), &p);
  return CPoint(p);
}

CSize CPreviewDC::SetViewportExt(int x, int y) {
  SIZE s{0, 0};
  ::SetViewportExtEx(m_hAttribDC, x, y, nullptr);
  ::SetViewportExtEx(m_hDC, Scale(x), Scale(y), &s);
  return CSize(s);
}

void CPreviewDC::PrinterDPtoScreenDP(LPPOINT point) const {
  if (!point) return;
  point->x = Scale(static_cast<int>(point->x));
  point->y = Scale(static_cast<int>(point->y));
}

// ---------------------------------------------------------------- window

CPreviewView::CPreviewView(CView* view, CPrintInfo* info, HDC printer)
    : m_view(view), m_info(info), m_printer(printer) {}

CPreviewView::~CPreviewView() {
  delete m_dc;
  if (m_printer) ::DeleteDC(m_printer);
  delete m_info;
}

BOOL CPreviewView::CreatePreview(CWnd* owner) {
  if (!m_view || !m_info || !m_printer) return FALSE;
  m_dc = new CPreviewDC(m_printer);
  if (!m_dc->m_hDC) return FALSE;
  m_info->m_bPreview = TRUE;
  m_info->m_nCurPage = 1;
  m_view->OnBeginPrinting(m_dc, m_info);
  m_view->OnPrepareDC(m_dc, m_info);
  m_info->m_rectDraw.SetRect(0, 0, m_dc->GetDeviceCaps(HORZRES), m_dc->GetDeviceCaps(VERTRES));
  m_view->OnPrint(m_dc, m_info);

  const int w = std::min(m_dc->ScreenWidth() + 24, ::GetSystemMetrics(SM_CXSCREEN));
  const int h = std::min(m_dc->ScreenHeight() + kBarHeight + 48, ::GetSystemMetrics(SM_CYSCREEN));
  LPCSTR cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                   nullptr);
  if (!CreateEx(0, cls, "Print Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, w, h,
                owner ? owner->m_hWnd : nullptr, nullptr))
    return FALSE;
  m_print.Create("Print", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(8, 6, 88, kBarHeight - 6), this,
                 ID_FILE_PRINT);
  m_close.Create("Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(96, 6, 176, kBarHeight - 6), this, kCloseId);
  return TRUE;
}

void CPreviewView::OnPaint() {
  CPaintDC dc(this);
  if (!m_dc) return;
  CRect client;
  GetClientRect(&client);
  CBrush grey(RGB(128, 128, 128));
  CRect below(0, kBarHeight, client.right, client.bottom);
  dc.FillRect(&below, &grey);
  const int x = std::max(0, (client.Width() - m_dc->ScreenWidth()) / 2);
  ::BitBlt(dc.m_hDC, x, kBarHeight + 4, m_dc->ScreenWidth(), m_dc->ScreenHeight(), m_dc->m_hDC, 0, 0, SRCCOPY);
}

BOOL CPreviewView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == ID_FILE_PRINT || id == kCloseId) {
    Close(id == ID_FILE_PRINT);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CPreviewView::OnClose() { Close(false); }

void CPreviewView::Close(bool printAfter) {
  if (m_ending) return;
  m_ending = true;
  CView* view = m_view;
  POINT point{0, 0};
  view->OnEndPrintPreview(m_dc, m_info, point, this);
  // This window is gone now.
  if (printAfter) view->OnCmdMsg(ID_FILE_PRINT, 0);
}

void CPreviewView::PostNcDestroy() { delete this; }
