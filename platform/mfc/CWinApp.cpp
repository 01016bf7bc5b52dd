// The application object, its message loop and the wait cursor.
#include "mfc/CWinApp.h"

#include "mfc/CDocTemplate.h"
#include "UserFile.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp*& TheApp() {
  static CWinApp* app = nullptr;
  return app;
}
int& WaitCount() {
  static int n = 0;
  return n;
}
}  // namespace

void AfxDoWaitCursor(int code) {
  if (CWinApp* app = TheApp())
    app->DoWaitCursor(code);
  else {
    WaitCount() = std::max(0, WaitCount() + (code > 0 ? 1 : code < 0 ? -1 : 0));
    SetCursor(LoadCursor(nullptr, WaitCount() > 0 ? IDC_WAIT : IDC_ARROW));
  }
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) {
  if (!TheApp()) TheApp() = this;
  m_hInstance = GetModuleHandle(nullptr);
}

CWinApp::~CWinApp() {
  // The application owns the document templates it was given, and each template its
  // document.
  for (CDocTemplate* t : m_templates) delete t;
  if (TheApp() == this) TheApp() = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // The windows from the target up to its top-level window may take the message first.
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(msg)) return TRUE;
    if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return FALSE;
}

void ShowToldProblems(HWND owner) {
  std::string text;
  while (UserFile::TakeTold(text)) ::MessageBox(owner, text.c_str(), "Quorvane 4", MB_OK | MB_ICONEXCLAMATION);
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count <= 0) {
    // Temporary objects handed out since the last idle time are released now.
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    // Trouble the readers told (a damaged settings, user or installed file; changes that
    // cannot be saved) is shown once, here, where a message box breaks into nothing half done.
    if (m_pMainWnd && m_pMainWnd->m_hWnd) ShowToldProblems(m_pMainWnd->m_hWnd);
    return TRUE;
  }
  return FALSE;
}

int CWinApp::Run() {
  MSG msg;
  LONG idle = 0;
  for (;;) {
    while (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idle++)) break;
    }
    if (!::GetMessage(&msg, nullptr, 0, 0)) break;
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    idle = 0;
  }
  return ExitInstance();
}

void CWinApp::DoWaitCursor(int code) {
  m_nWaitCursorCount = std::max(0, m_nWaitCursorCount + (code > 0 ? 1 : code < 0 ? -1 : 0));
  ::SetCursor(::LoadCursor(nullptr, m_nWaitCursorCount > 0 ? IDC_WAIT : IDC_ARROW));
}

HCURSOR CWinApp::LoadCursor(LPCSTR name) const { return ::LoadCursor(m_hInstance, name); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(m_hInstance, MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const { return ::LoadCursor(nullptr, name); }
HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(m_hInstance, MAKEINTRESOURCE(id)); }

CWinApp* AfxGetApp() { return TheApp(); }
CWinApp* AfxGetThread() { return TheApp(); }
CWnd* AfxGetMainWnd() { return TheApp() ? TheApp()->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }
HINSTANCE AfxGetResourceHandle() { return GetModuleHandle(nullptr); }

CWaitCursor::CWaitCursor() { AfxDoWaitCursor(1); }
CWaitCursor::~CWaitCursor() { AfxDoWaitCursor(-1); }
void CWaitCursor::Restore() { AfxDoWaitCursor(0); }
