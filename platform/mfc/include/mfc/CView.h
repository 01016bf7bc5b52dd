// CView: a window that shows a document and prints it.
//
// Printing (OnFilePrint, run by the command ID_FILE_PRINT):
//   1. OnPreparePrinting(info): the view sets the page range and proposes paper and
//      orientation in info->m_pPD->m_pd.setup, then calls DoPreparePrinting, which shows
//      the print dialog (file, paper, orientation; a hook answers it headless). FALSE stops.
//   2. A PDF device context is made for the chosen file and paper; the main window is
//      disabled while printing runs and enabled again at the end.
//   3. OnBeginPrinting(dc, info); StartDoc; then for each page from the first to the last
//      of the range while info->m_bContinuePrinting: info->m_nCurPage = page,
//      OnPrepareDC(dc, info), StartPage, info->m_rectDraw = the page in dots, OnPrint(dc,
//      info) (the base calls OnDraw), EndPage. Without a maximum page only page 1 prints
//      unless OnPrepareDC keeps m_bContinuePrinting set.
//   4. EndDoc (AbortDoc when a step failed), OnEndPrinting(dc, info).
//   5. A document the printer refused (or a file that could not be written) is said so in a
//      message box naming the printer (or the file) and the reason.
#pragma once

#include "mfc/CDocument.h"
#include "mfc/CWnd.h"
#include "mfc/afxres.h"

class CFrameWnd;
class CPreviewView;

// Creation context: what a frame or view is made from.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// The print dialog: chooses the printer or output file, paper, orientation and page range.
class QVMFC_API CPrintDialog : public CObject {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = PD_ALLPAGES | PD_NOSELECTION, CWnd* parent = nullptr);
  ~CPrintDialog() override;
  // IDOK or IDCANCEL.
  virtual INT_PTR DoModal();
  // The PDF device context of the choice (owned by the caller); null before DoModal. It
  // sends its document to the chosen printer, or writes the chosen file.
  HDC GetPrinterDC() const { return m_pd.hDC; }
  HDC CreatePrinterDC();
  BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }
  BOOL GetPortrait() const { return m_pd.setup.dmOrientation != DMORIENT_LANDSCAPE; }
  PRINTDLG m_pd;
};

class QVMFC_API CPrintInfo {
 public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT page);
  void SetMaxPage(UINT page);
  UINT GetMinPage() const;
  UINT GetMaxPage() const;
  UINT GetFromPage() const;
  UINT GetToPage() const;

  CPrintDialog* m_pPD;
  BOOL m_bDirect = FALSE;
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  CString m_strPageDesc;
  LPVOID m_lpUserData = nullptr;
  CRect m_rectDraw;
};

class QVMFC_API CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnInitialUpdate();
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  // The print command: dialog and printing loop (see the file head).
  void OnFilePrint();
  // The message of a print that failed: where it went and why; nothing was printed.
  void ReportPrintFailure(const PRINTSETUP& setup, const std::string& reason);
  // The print preview command: the printer's defaults without a dialog (OnPreparePrinting
  // with info->m_bPreview set), then a CPreviewView shows page 1 (mfc/CPreview.h).
  void OnFilePrintPreview();
  // The preview ends: the base runs OnEndPrinting and destroys the preview window (which
  // takes the print information and the printer context with it).
  virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view);

  BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = nullptr) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  void OnPaint() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  // A view deletes itself when its window is gone.
  void PostNcDestroy() override;

 protected:
  CDocument* m_pDocument = nullptr;
  friend class CDocument;
};

QVMFC_API BOOL AfxGetPrintDefaults(PRINTSETUP* setup);
