// CWinApp: the application object. Run is the main message loop: it dispatches every
// message (after PreTranslateMessage) and calls OnIdle while the queue is empty, with a
// count that starts at 0 after each message and grows while OnIdle answers TRUE.
#pragma once

#include "mfc/CWnd.h"

class QVMFC_API CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
  // Idle work; TRUE asks for more idle calls. The base deletes temporary objects (count 0)
  // and returns FALSE from count 1 on.
  virtual BOOL OnIdle(LONG count);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual void DoWaitCursor(int code);

  HCURSOR LoadCursor(LPCSTR name) const;
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadStandardCursor(LPCSTR name) const;
  HICON LoadIcon(UINT id) const;
  CWnd* GetMainWnd() const { return m_pMainWnd; }

  CWnd* m_pMainWnd = nullptr;
  LPCSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

 protected:
  int m_nWaitCursorCount = 0;
};

using CWinThread = CWinApp;

QVMFC_API CWinApp* AfxGetApp();
QVMFC_API CWinApp* AfxGetThread();
// The application's main window (null without an application object or main window).
QVMFC_API CWnd* AfxGetMainWnd();
QVMFC_API HINSTANCE AfxGetInstanceHandle();
QVMFC_API HINSTANCE AfxGetResourceHandle();

// Shows the wait cursor for the life of the object.
class QVMFC_API CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  void Restore();
};
