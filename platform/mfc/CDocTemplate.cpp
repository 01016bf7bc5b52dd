// Document templates and the command line.
#include "mfc/CDocTemplate.h"

#include <cstring>

#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"

// Binds one resource id to a document, frame and view class and builds those objects on demand.
// OpenDocumentFile makes the document first and passes it with the view class to the frame's
// LoadFrame, and creating the frame's window creates the view. Only then is the document loaded or
// reset and its views initialised. CCommandLineInfo separately turns start-up arguments into a
// command and its names.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {
  m_strDocStrings.LoadString(resourceId);
}

CDocTemplate::~CDocTemplate() = default;

// Walks past index newlines and takes the text up to the next one. With "App\nDoc\n\nFiles", index
// 1 gives "Doc", while index 2 (empty) and index 4 (past the end) both give FALSE and an empty
// text.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  text.Empty();
  const char* p = m_strDocStrings;
  for (int i = 0; i < index; ++i) {
    p = std::strchr(p, '\n');
    if (!p) return FALSE;
    ++p;
  }
  const char* end = std::strchr(p, '\n');
  text = CString(p, end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p)));
  return !text.IsEmpty();
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  // The frame (and its view) go with their windows; the document is the template's.
  delete m_pOnlyDoc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
  // Remembers whether this call made the document, so a failed frame does not delete one that
  // existed before.
  bool created = false;
  if (!m_pOnlyDoc) {
    CObject* doc = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!doc) return nullptr;
    m_pOnlyDoc = static_cast<CDocument*>(doc);
    created = true;
  }
  if (!m_pFrame || !m_pFrame->m_hWnd) {
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!object) return nullptr;
    auto* frame = static_cast<CFrameWnd*>(object);
    // Lives on the stack and is valid only during LoadFrame; the frame reads it while its window
    // is being created.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = m_pOnlyDoc;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
      // A frame that got no window is ours to delete; one that did deleted itself.
      if (!frame->m_hWnd) delete frame;
      if (created) {
        delete m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
      }
      return nullptr;
    }
    m_pFrame = frame;
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
  }
  CString title;
  GetDocString(title, docName);
  if (path) {
    if (!m_pOnlyDoc->OnOpenDocument(path)) return nullptr;
    // Set again after loading, so the path is recorded even if an override of OnOpenDocument does
    // not do it.
    m_pOnlyDoc->SetPathName(path);
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
  } else {
    if (!m_pOnlyDoc->OnNewDocument()) return nullptr;
    m_pOnlyDoc->SetTitle(title);
  }
  // Comes after loading, so that OnInitialUpdate sees the new contents.
  POSITION pos = m_pOnlyDoc->GetFirstViewPosition();
  while (CView* view = m_pOnlyDoc->GetNextView(pos)) view->OnInitialUpdate();
  if (makeVisible && m_pFrame && m_pFrame->m_hWnd) m_pFrame->ActivateFrame();
  return m_pOnlyDoc;
}

// Expects a switch without its leading sign. Matching is case-sensitive and unknown switches are
// ignored.
void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (!param) return;
  if (flag) {
    if (std::strcmp(param, "p") == 0) m_nShellCommand = FilePrint;
    else if (std::strcmp(param, "pt") == 0) m_nShellCommand = FilePrintTo;
    else if (std::strcmp(param, "dde") == 0) m_nShellCommand = FileDDE;
    else if (std::strcmp(param, "Unregister") == 0 || std::strcmp(param, "unregister") == 0) m_nShellCommand = AppUnregister;
    else if (std::strcmp(param, "Automation") == 0) m_bRunAutomated = TRUE;
    else if (std::strcmp(param, "Embedding") == 0) m_bRunEmbedded = TRUE;
    return;
  }
  // "pt", "a.txt", "Laser" gives FilePrintTo, file "a.txt" and printer "Laser". A name alone turns
  // FileNew into FileOpen, but a command already chosen by a switch stays.
  if (m_strFileName.IsEmpty()) {
    m_strFileName = param;
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) {
    m_strPrinterName = param;
  }
}
