// CView: a document's window and the framework's printing loop.
#include "mfc/CView.h"

#include "mfc/CPreview.h"
#include "mfc/CWinApp.h"
#include "win/printers.h"

// Prints and previews a view's document and ties each view to its document and window. A print
// command builds a CPrintInfo, whose CPrintDialog supplies page range, paper and device context.
// OnPreparePrinting must succeed first; printing then runs OnBeginPrinting, OnPrepareDC and
// OnPrint for each page, and OnEndPrinting. Preview takes the same preparation but hands the
// context and the CPrintInfo to a CPreviewView. The device context has one owner at a time, and
// passing it on means setting the dialog's handle to null.
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CPrintDialog, CObject)

// ---------------------------------------------------------------- print dialog

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
  m_pd.lStructSize = sizeof(PRINTDLG);
  m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
  m_pd.hDC = nullptr;
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
  m_pd.nFromPage = m_pd.nToPage = 1;
  m_pd.nMinPage = 1;
  // 0xFFFF stands for "last page not known"; OnPrepareDC tests for this value, so a view that
  // knows its length must call SetMaxPage.
  m_pd.nMaxPage = 0xFFFF;
  m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
  if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
}

// Running the dialog again first releases the context left from the previous run, so at most one
// is held. IDCANCEL covers a failed PrintDlg as well as a cancelled one.
INT_PTR CPrintDialog::DoModal() {
  if (m_pd.hDC) {
    ::DeleteDC(m_pd.hDC);
    m_pd.hDC = nullptr;
  }
  return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

// Builds a new context from the chosen setup and returns it without storing it in m_pd.hDC, so the
// caller has to keep or delete it.
HDC CPrintDialog::CreatePrinterDC() {
  qvwin::PdfSetup s;
  s.path = m_pd.setup.outputPath;
  qvwin::PaperSizeMm(m_pd.setup.dmPaperSize, &s.paperWidthMm, &s.paperHeightMm);
  s.landscape = m_pd.setup.dmOrientation == DMORIENT_LANDSCAPE;
  s.paper = m_pd.setup.dmPaperSize;
  s.printer = m_pd.setup.printer;
  s.dpi = m_pd.setup.dpi;
  return qvwin::CreatePdfDC(s);
}

// ---------------------------------------------------------------- print information

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_NOSELECTION | PD_RETURNDC)) {
  AfxGetPrintDefaults(&m_pPD->m_pd.setup);  // the paper, orientation and printer of Print Setup
}
CPrintInfo::~CPrintInfo() { delete m_pPD; }
// Page numbers are held in 16 bits, so the usable range ends at 65535, which is also the "not
// known" mark.
void CPrintInfo::SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
void CPrintInfo::SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
UINT CPrintInfo::GetFromPage() const { return m_pPD->m_pd.nFromPage; }
UINT CPrintInfo::GetToPage() const { return m_pPD->m_pd.nToPage; }

BOOL AfxGetPrintDefaults(PRINTSETUP* setup) {
  if (!setup) return FALSE;
  CWinApp* app = AfxGetApp();
  *setup = app ? app->GetPrintSetup() : PRINTSETUP{};
  return TRUE;
}

// ---------------------------------------------------------------- view

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   CCreateContext* context) {
  if (!className)
    className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
  return CWnd::Create(className, windowName, style, rect, parent, id, context);
}

int CView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The creation parameter is cast without a check, so whoever creates a view must pass a
  // CCreateContext or null. With null the view starts without a document.
  auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() { CWnd::OnDestroy(); }

// A view deletes itself once its window is gone, so it must be allocated with new and not touched
// after DestroyWindow.
void CView::PostNcDestroy() { delete this; }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  // Without a known last page only the first page prints.
  if (info && dc && dc->IsPrinting() && info->GetMaxPage() == 0xFFFF)
    info->m_bContinuePrinting = info->m_nCurPage == 1;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

// FALSE means that no context is ready and the caller must stop. On TRUE, m_pd.hDC holds a context
// that still belongs to the dialog object.
BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  if (!info) return FALSE;
  CPrintDialog* pd = info->m_pPD;
  pd->m_pd.hwndOwner = m_hWnd;
  pd->m_pd.Flags |= PD_RETURNDC;
  if (info->m_bPreview) {
    // The preview uses the printer's defaults and starts no document. Its paper is the one
    // the print will have: the default printer's when nothing was chosen yet, and one the
    // chosen printer takes.
    PRINTSETUP& s = pd->m_pd.setup;
    const qvwin::PrintDestinationList printers = qvwin::ListPrintDestinations();
    qvwin::ProposeDefaultPrinter(s, printers);
    for (const qvwin::PrintDestination& d : printers.destinations)
      if (d.name == s.printer) qvwin::FitSetupToPrinter(s, d);
    if (s.outputPath.empty()) s.outputPath = "quorvane-preview.pdf";
    qvwin::PaperSizeMm(s.dmPaperSize, &s.paperWidthMm, &s.paperHeightMm);
    pd->m_pd.devMode = DEVMODE{};
    pd->m_pd.devMode.dmOrientation = s.dmOrientation;
    pd->m_pd.devMode.dmPaperSize = s.dmPaperSize;
    // hDevMode points into the same m_pd structure, so it is valid only as long as the dialog
    // object.
    pd->m_pd.hDevMode = &pd->m_pd.devMode;
    if (pd->m_pd.hDC) ::DeleteDC(pd->m_pd.hDC);
    pd->m_pd.hDC = pd->CreatePrinterDC();
    return pd->m_pd.hDC != nullptr;
  }
  if (pd->DoModal() != IDOK) return FALSE;
  return pd->m_pd.hDC != nullptr;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrint() {
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return;
  HDC hdc = info.m_pPD->m_pd.hDC;
  info.m_pPD->m_pd.hDC = nullptr;  // the printing loop owns it now
  if (!hdc) return;
  CDC dc;
  dc.Attach(hdc);
  dc.m_bPrinting = TRUE;
  // The main window takes no input while the pages are printed.
  CWnd* main = AfxGetMainWnd();
  // EnableWindow answers FALSE when the window was enabled before, so the flag is set only if this
  // call disabled it. A main window that was already disabled stays so afterwards.
  bool disabled = main && main->m_hWnd && main->EnableWindow(FALSE) == FALSE;
  OnBeginPrinting(&dc, &info);
  CString title;
  if (m_pDocument) title = m_pDocument->GetTitle();
  if (title.IsEmpty()) GetWindowText(title);
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = title.IsEmpty() ? "Quorvane" : static_cast<const char*>(title);
  // The copy keeps the path alive while di.lpszOutput points into it.
  std::string output = info.m_pPD->m_pd.setup.outputPath;
  di.lpszOutput = output.c_str();
  bool started = dc.StartDoc(&di) > 0;
  bool ok = started;
  UINT last = info.GetToPage();
  // With pages 1 to 3 asked for and no known last page, page 1 prints, OnPrepareDC clears
  // m_bContinuePrinting at page 2, and the loop leaves with ok still true, so the document is
  // ended normally.
  for (info.m_nCurPage = info.GetFromPage(); ok && info.m_nCurPage <= last; ++info.m_nCurPage) {
    OnPrepareDC(&dc, &info);
    if (!info.m_bContinuePrinting) break;
    if (dc.StartPage() <= 0) {
      ok = false;
      break;
    }
    // The drawing area is set to the full printable page in device pixels before each OnPrint, so
    // a change a view makes to it does not carry over to the next page.
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnPrint(&dc, &info);
    if (dc.EndPage() <= 0) ok = false;
  }
  if (ok)
    ok = dc.EndDoc() > 0;
  else
    dc.AbortDoc();
  if (disabled && main->m_hWnd) main->EnableWindow(TRUE);
  OnEndPrinting(&dc, &info);
  // A document the printer or the file system refused is said so; one the view itself
  // stopped (a page it could not start) is not an error of theirs.
  const std::string reason = qvwin::PrintJobError(dc.m_hDC);
  // The context goes only after OnEndPrinting has used it and the failure reason has been read
  // from it.
  dc.DeleteDC();
  if ((!started || !ok) && !reason.empty()) ReportPrintFailure(info.m_pPD->m_pd.setup, reason);
}

void CView::ReportPrintFailure(const PRINTSETUP& setup, const std::string& reason) {
  // An empty printer name means the output went to a file, so the message names the path instead.
  const std::string where =
      setup.printer.empty() ? "to the file \"" + setup.outputPath + "\"" : "on \"" + setup.printer + "\"";
  const std::string text = "Printing " + where + " failed: " + reason + "\nNothing was printed.";
  ::MessageBox(m_hWnd, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
}

void CView::OnFilePrintPreview() {
  // Allocated with new because the preview window goes on using it after this function returns.
  auto* info = new CPrintInfo;
  info->m_bPreview = TRUE;
  if (!OnPreparePrinting(info)) {
    delete info;
    return;
  }
  HDC printer = info->m_pPD->m_pd.hDC;
  // Cleared so that the dialog's destructor does not delete the context now passed to the preview.
  info->m_pPD->m_pd.hDC = nullptr;
  auto* preview = new CPreviewView(this, info, printer);
  if (!preview->CreatePreview(AfxGetMainWnd())) {
    if (preview->m_hWnd)
      preview->DestroyWindow();  // deletes it
    else
      delete preview;
  }
}

// Runs the view's clean-up while the preview's context and print information still exist, and only
// then destroys the preview window.
void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* view) {
  OnEndPrinting(dc, info);
  if (view && view->m_hWnd) view->DestroyWindow();
}

BOOL CView::OnCmdMsg(UINT id, int code) {
  if (code == 0 && id == ID_FILE_PRINT_PREVIEW) {
    OnFilePrintPreview();
    return TRUE;
  }
  // Direct printing takes the same path as ordinary printing, so it shows the print dialog too.
  if (code == 0 && (id == ID_FILE_PRINT || id == ID_FILE_PRINT_DIRECT)) {
    OnFilePrint();
    return TRUE;
  }
  return CWnd::OnCmdMsg(id, code);
}
