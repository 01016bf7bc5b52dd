// Print preview: the sheet of paper as printed, scaled to a window with the preview's tool
// bar (Print, Next Page, Prev Page, Zoom In, Zoom Out, Close).
#include "mfc/CPreview.h"

#include <algorithm>
#include <cmath>

#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "win/display.h"

// Shows a print job on screen by letting the view print into an image. CPreviewDC pairs the
// printer's context, which answers for the device, with an image context that receives the drawing
// at kImageDpi. CPreviewView runs the view's printing calls against it one page at a time, then
// paints the finished image scaled by fit and zoom. Zooming and scrolling therefore repaint the
// same image, while turning a page renders a new one. Buttons, keys and the wheel all end in the
// same few methods, and Close hands the job back to the view.
IMPLEMENT_DYNAMIC(CPreviewDC, CDC)
IMPLEMENT_DYNAMIC(CPreviewView, CWnd)

CPreviewDC::CPreviewDC(HDC printer) {
  // The view sees printer metrics through this context while its drawing goes to the image in
  // m_hDC.
  m_hAttribDC = printer;
  m_bPrinting = TRUE;
  const int dpi = ::GetDeviceCaps(printer, LOGPIXELSX);
  // Scale divides by this value, so a driver that reports nothing usable must not leave it at
  // zero.
  m_printerDpi = dpi > 0 ? dpi : 300;
  // The whole sheet: the printable page and the printer's margins around it.
  int paperW = ::GetDeviceCaps(printer, PHYSICALWIDTH), paperH = ::GetDeviceCaps(printer, PHYSICALHEIGHT);
  // Without a physical paper size the printable area stands in for the whole sheet.
  if (paperW <= 0) paperW = ::GetDeviceCaps(printer, HORZRES);
  if (paperH <= 0) paperH = ::GetDeviceCaps(printer, VERTRES);
  m_width = std::max(1, Scale(paperW));
  m_height = std::max(1, Scale(paperH));
  // Where the printable area starts on the sheet, in image pixels. Later viewport origins are
  // counted from here, as the printer counts them from its printable corner.
  m_page = POINT{Scale(::GetDeviceCaps(printer, PHYSICALOFFSETX)), Scale(::GetDeviceCaps(printer, PHYSICALOFFSETY))};
  m_hDC = qvwin::CreateImageDC(m_width, m_height);
  ClearPage();
}

CPreviewDC::~CPreviewDC() {
  // Just the image context is deleted here. The printer context belongs to CPreviewView, so both
  // fields are nulled before the base destructor runs.
  if (m_hDC) ::DeleteDC(m_hDC);
  m_hDC = m_hAttribDC = nullptr;
}

int CPreviewDC::Scale(int v) const {
  // Printer units to image pixels, rounded to nearest: on a 600 dpi printer 1200 units are two
  // inches, so the result is 2 * kImageDpi.
  return static_cast<int>(std::lround(static_cast<double>(v) * kImageDpi / m_printerDpi));
}

// The previous page may have left its own mapping mode, origins and clip region. They are reset
// first so that the white fill covers the full sheet, and the origin moves to the printable corner
// only afterwards.
void CPreviewDC::ClearPage() {
  if (!m_hDC) return;
  ::SetMapMode(m_hDC, MM_TEXT);
  ::SetWindowOrgEx(m_hDC, 0, 0, nullptr);
  ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
  ::SelectClipRgn(m_hDC, nullptr);
  ::PatBlt(m_hDC, 0, 0, m_width, m_height, WHITENESS);
  ::SetViewportOrgEx(m_hDC, m_page.x, m_page.y, nullptr);
  ::SetViewportOrgEx(m_hAttribDC, 0, 0, nullptr);
}

// The printer context takes the values as given and the image takes them scaled, so both stay in
// step. The image also needs the margin offset, because its pixel 0,0 is the corner of the paper.
CPoint CPreviewDC::SetViewportOrg(int x, int y) {
  POINT p{0, 0};
  ::SetViewportOrgEx(m_hAttribDC, x, y, nullptr);
  ::SetViewportOrgEx(m_hDC, m_page.x + Scale(x), m_page.y + Scale(y), &p);
  return CPoint(p);
}

// An offset is relative to the current origin, which already contains the margin, so m_page is not
// added again.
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
  point->x = m_page.x + Scale(static_cast<int>(point->x));
  point->y = m_page.y + Scale(static_cast<int>(point->y));
}

// ---------------------------------------------------------------- window

namespace {

constexpr int kGap = 12;         // grey around the sheet, client pixels
constexpr int kButtonStep = 90;  // a tool bar button and the space after it

}  // namespace

CPreviewView::CPreviewView(CView* view, CPrintInfo* info, HDC printer)
    : m_view(view), m_info(info), m_printer(printer) {}

// The print info and the printer context passed to the constructor are owned here; the view is
// not. The preview context goes before the printer context it refers to.
CPreviewView::~CPreviewView() {
  delete m_dc;
  if (m_printer) ::DeleteDC(m_printer);
  delete m_info;
}

bool CPreviewView::HasPage(UINT page) const {
  // Page numbers are unsigned and start at 1, so page 0 is refused even if the print info's
  // minimum would allow it.
  return page >= m_info->GetMinPage() && page <= m_info->GetMaxPage() && page >= 1;
}

bool CPreviewView::RenderPage(UINT page) {
  if (!m_dc || !HasPage(page)) return false;
  m_dc->ClearPage();
  m_info->m_nCurPage = page;
  // Set before OnPrepareDC, because the view may clear it there to say that the document has no
  // such page.
  m_info->m_bContinuePrinting = TRUE;
  m_view->OnPrepareDC(m_dc, m_info);
  if (!m_info->m_bContinuePrinting) return false;
  // The drawing rectangle is in printer units, not image pixels; the preview context does the
  // scaling.
  m_info->m_rectDraw.SetRect(0, 0, m_dc->GetDeviceCaps(HORZRES), m_dc->GetDeviceCaps(VERTRES));
  m_view->OnPrint(m_dc, m_info);
  // Moves on only after the page has been printed, so the buttons and the next page turn count
  // from the last page that worked.
  m_page = page;
  return true;
}

BOOL CPreviewView::CreatePreview(CWnd* owner) {
  if (!m_view || !m_info || !m_printer) return FALSE;
  m_dc = new CPreviewDC(m_printer);
  if (!m_dc->m_hDC) return FALSE;
  m_info->m_bPreview = TRUE;
  m_info->m_nCurPage = m_info->GetMinPage() >= 1 ? m_info->GetMinPage() : 1;
  // Must come before the first RenderPage: the view prepares for printing here, and m_bPreview is
  // already set so that it can tell preview from paper.
  m_view->OnBeginPrinting(m_dc, m_info);
  RenderPage(m_info->m_nCurPage);

  // A window as tall as most of the screen, as wide as the sheet needs at that height.
  const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
  // Nine tenths of the screen: a height of 1080 gives 972, and small screens still get 240.
  const int h = std::max(240, screenH * 9 / 10);
  const double aspect = static_cast<double>(m_dc->ScreenWidth()) / m_dc->ScreenHeight();
  // Six steps of 90 plus 16 make 556, the least width that shows the whole row of buttons.
  const int bar = 6 * kButtonStep + 16;  // the tool bar's buttons
  const int w = std::clamp(static_cast<int>((h - kBarHeight - 2 * kGap) * aspect) + 2 * kGap + 24, bar, screenW);
  LPCSTR cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                   nullptr);
  if (!CreateEx(0, cls, "Print Preview", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE,
                (screenW - w) / 2, (screenH - h) / 2, w, h, owner ? owner->m_hWnd : nullptr, nullptr))
    return FALSE;
  struct Button {
    CButton* button;
    const char* text;
    UINT id;
  };
  const Button buttons[] = {{&m_print, "&Print...", ID_FILE_PRINT}, {&m_next, "&Next Page", kNextId},
                            {&m_prev, "Pre&v Page", kPrevId},       {&m_zoomIn, "Zoom &In", kZoomInId},
                            {&m_zoomOut, "Zoom &Out", kZoomOutId},  {&m_close, "&Close", kCloseId}};
  // Buttons start at 8, 98, 188 and so on up to 458, each 84 wide with a gap of 6.
  int x = 8;
  for (const Button& b : buttons) {
    b.button->Create(b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, 6, x + kButtonStep - 6, kBarHeight - 6),
                     this, b.id);
    x += kButtonStep;
  }
  UpdateButtons();
  UpdateBars();
  return TRUE;
}

// The sheet's size in client pixels at the current zoom, or zero while there is no image or
// window.
CSize CPreviewView::SheetSize() const {
  if (!m_dc || !m_hWnd) return CSize(0, 0);
  CRect client;
  GetClientRect(&client);
  // The size that fits is that of the client area without scroll bars, so that showing them
  // when zoomed does not change it.
  const DWORD style = GetStyle();
  if (style & WS_VSCROLL) client.right += ::GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) client.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
  const double aw = std::max(1, client.Width() - 2 * kGap), ah = std::max(1, client.Height() - kBarHeight - 2 * kGap);
  // The smaller ratio wins, so the whole sheet fits in both directions.
  const double fit = std::min(aw / m_dc->ScreenWidth(), ah / m_dc->ScreenHeight());
  // Each zoom step doubles the size: zoom 0 fits the window, zoom 2 is four times as large.
  const double scale = fit * (1 << m_zoom);
  return CSize(std::max(1, static_cast<int>(std::lround(m_dc->ScreenWidth() * scale))),
               std::max(1, static_cast<int>(std::lround(m_dc->ScreenHeight() * scale))));
}

CRect CPreviewView::SheetRect() const {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  const CSize size = SheetSize();
  const int aw = client.Width(), ah = client.Height() - kBarHeight;
  // Centred while it fits; else from the scroll position.
  const int x = size.cx + 2 * kGap <= aw ? (aw - size.cx) / 2 : kGap - m_scroll.x;
  // With 800 pixels free and a sheet 500 high, the sheet starts 150 below the bar. A sheet too
  // large to fit starts one gap below it at scroll position 0 and moves up as the position grows.
  const int y = kBarHeight + (size.cy + 2 * kGap <= ah ? (ah - size.cy) / 2 : kGap - m_scroll.y);
  return CRect(x, y, x + size.cx, y + size.cy);
}

// Brings both scroll bars and m_scroll into line with the window and zoom. Callers may leave
// m_scroll out of range, since it is clamped here.
void CPreviewView::UpdateBars() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const CSize size = SheetSize();
  const int pages[2] = {client.Width(), client.Height() - kBarHeight};
  const int extents[2] = {static_cast<int>(size.cx) + 2 * kGap, static_cast<int>(size.cy) + 2 * kGap};
  // Pointers, so that the clamped value is written back to m_scroll. The arrays are indexed by
  // SB_HORZ and SB_VERT, which are 0 and 1.
  LONG* positions[2] = {&m_scroll.x, &m_scroll.y};
  for (int bar : {SB_HORZ, SB_VERT}) {
    const int page = std::max(1, pages[bar]), extent = extents[bar];
    *positions[bar] = std::clamp<LONG>(*positions[bar], 0, std::max(0, extent - page));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is inclusive and Windows stops the thumb at nMax - nPage + 1. An extent of 1000
    // with a page of 400 gives 999 and a last position of 600, the same limit as the clamp above.
    si.nMax = extent > page ? extent - 1 : 0;
    si.nPage = extent > page ? static_cast<UINT>(page) : 0;
    si.nPos = static_cast<int>(*positions[bar]);
    SetScrollInfo(bar, &si, TRUE);
    ShowScrollBar(static_cast<UINT>(bar), extent > page);  // only while the sheet does not fit
  }
}

// The window checks let this run before the buttons have been created.
void CPreviewView::UpdateButtons() {
  if (m_next.m_hWnd) m_next.EnableWindow(HasPage(m_page + 1));
  // The test for m_page > 1 keeps the unsigned subtraction from wrapping round.
  if (m_prev.m_hWnd) m_prev.EnableWindow(m_page > 1 && HasPage(m_page - 1));
  if (m_zoomIn.m_hWnd) m_zoomIn.EnableWindow(m_zoom < kMaxZoom);
  if (m_zoomOut.m_hWnd) m_zoomOut.EnableWindow(m_zoom > 0);
}

void CPreviewView::SetZoom(int zoom) {
  zoom = std::clamp(zoom, 0, kMaxZoom);
  if (zoom == m_zoom) return;
  // The point at the middle of the view stays there.
  CRect client;
  GetClientRect(&client);
  const CSize before = SheetSize();
  // The middle of the view as a fraction of the sheet. In a view 800 wide with an 800 wide sheet
  // at scroll 0 it is 0.5; at double size the new scroll is 0.5 * 1600 - 400 = 400.
  const double fx = (m_scroll.x + client.Width() / 2.0) / std::max<LONG>(1, before.cx);
  const double fy = (m_scroll.y + (client.Height() - kBarHeight) / 2.0) / std::max<LONG>(1, before.cy);
  m_zoom = zoom;
  const CSize after = SheetSize();
  m_scroll.x = static_cast<LONG>(fx * after.cx - client.Width() / 2.0);
  m_scroll.y = static_cast<LONG>(fy * after.cy - (client.Height() - kBarHeight) / 2.0);
  // Also clamps the new position, which can fall outside the range after zooming out.
  UpdateBars();
  UpdateButtons();
  Invalidate(TRUE);
}

void CPreviewView::ScrollTo(int x, int y) {
  m_scroll = POINT{x, y};
  UpdateBars();
  Invalidate(FALSE);
}

void CPreviewView::OnPaint() {
  // Constructed before the early return, because it is what validates the window; otherwise
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (!m_dc) return;
  CRect client;
  GetClientRect(&client);
  CBrush grey(RGB(128, 128, 128));
  // Starts below the tool bar, so the buttons' strip is not painted over.
  CRect below(0, kBarHeight, client.right, client.bottom);
  const CRect sheet = SheetRect();
  // The grey around the sheet, then the sheet with a shadow.
  dc.FillRect(&below, &grey);
  CBrush shadow(RGB(64, 64, 64));
  CRect shade(sheet.left + 3, sheet.top + 3, sheet.right + 3, sheet.bottom + 3);
  dc.FillRect(&shade, &shadow);
  // The bar stays clear of the sheet when it is scrolled under it.
  CRgn area;
  area.CreateRectRgn(0, kBarHeight, client.right, client.bottom);
  dc.SelectClipRgn(&area);
  qvwin::PaintImageScaled(dc.m_hDC, sheet.left, sheet.top, sheet.Width(), sheet.Height(), m_dc->m_hDC);
  dc.SelectClipRgn(nullptr);
}

void CPreviewView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  UpdateBars();
  Invalidate(FALSE);
}

namespace {

// The new position of a scroll bar after a scroll command.
int Scrolled(UINT code, UINT track, int pos, int page) {
  switch (code) {
    case SB_LINEUP: return pos - 40;
    case SB_LINEDOWN: return pos + 40;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
    // While dragging, the message carries the position itself, not a step.
    case SB_THUMBPOSITION: return static_cast<int>(track);
    case SB_TOP: return 0;
    // Far beyond any sheet; UpdateBars clamps it to the real end.
    case SB_BOTTOM: return 1 << 28;
    default: return pos;
  }
}

}  // namespace

void CPreviewView::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  CRect client;
  GetClientRect(&client);
  ScrollTo(Scrolled(code, pos, static_cast<int>(m_scroll.x), client.Width()), static_cast<int>(m_scroll.y));
}

void CPreviewView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  CRect client;
  GetClientRect(&client);
  ScrollTo(static_cast<int>(m_scroll.x),
           Scrolled(code, pos, static_cast<int>(m_scroll.y), client.Height() - kBarHeight));
}

BOOL CPreviewView::OnMouseWheel(UINT, short delta, CPoint) {
  if (m_zoom == 0) {
    // The whole sheet is in view: the wheel turns the pages.
    OnCommand(delta < 0 ? kNextId : kPrevId, 0);
    return TRUE;
  }
  // One wheel notch is 120, so turning up one notch scrolls 60 pixels up and two notches down
  // scroll 120 down.
  ScrollTo(static_cast<int>(m_scroll.x), static_cast<int>(m_scroll.y) - delta / 120 * 60);
  return TRUE;
}

// Keys are turned into the matching button or scroll commands, so page limits, zoom limits and
// clamping are the same for both.
void CPreviewView::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  switch (ch) {
    case VK_NEXT: OnCommand(kNextId, 0); return;
    case VK_PRIOR: OnCommand(kPrevId, 0); return;
    case VK_ADD: OnCommand(kZoomInId, 0); return;
    case VK_SUBTRACT: OnCommand(kZoomOutId, 0); return;
    case VK_ESCAPE: Close(false); return;
    case VK_UP: OnVScroll(SB_LINEUP, 0, nullptr); return;
    case VK_DOWN: OnVScroll(SB_LINEDOWN, 0, nullptr); return;
    case VK_LEFT: OnHScroll(SB_LINEUP, 0, nullptr); return;
    case VK_RIGHT: OnHScroll(SB_LINEDOWN, 0, nullptr); return;
    default: CWnd::OnKeyDown(ch, repeat, flags);
  }
}

BOOL CPreviewView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word carries the notification code and is dropped.
  const UINT id = LOWORD(wParam);
  switch (id) {
    case ID_FILE_PRINT:
    case kCloseId: Close(id == ID_FILE_PRINT); return TRUE;
    case kNextId:
    case kPrevId: {
      // On page 0 or 1 the step back gives a number that the tests below refuse, and the current
      // page stays.
      const UINT page = id == kNextId ? m_page + 1 : m_page - 1;
      if (page >= 1 && HasPage(page) && RenderPage(page)) {
        UpdateButtons();
        Invalidate(FALSE);
      }
      return TRUE;
    }
    case kZoomInId: SetZoom(m_zoom + 1); return TRUE;
    case kZoomOutId: SetZoom(m_zoom - 1); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

void CPreviewView::OnClose() { Close(false); }

// Reached from the Close and Print buttons, Escape and the window's own close. m_ending stops a
// second pass while the view is tearing the preview down.
void CPreviewView::Close(bool printAfter) {
  if (m_ending) return;
  m_ending = true;
  // Copied to a local because OnEndPrintPreview can delete this object through PostNcDestroy; no
  // member may be touched after that call.
  CView* view = m_view;
  POINT point{0, 0};
  view->OnEndPrintPreview(m_dc, m_info, point, this);
  // This window is gone now.
  if (printAfter) view->OnCmdMsg(ID_FILE_PRINT, 0);
}

// The object frees itself with its window, so it must be created with new and not deleted by
// others as well.
void CPreviewView::PostNcDestroy() { delete this; }
