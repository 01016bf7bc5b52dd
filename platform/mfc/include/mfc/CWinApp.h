// CWinApp: the application object. Run is the main message loop: it dispatches every
// message (after PreTranslateMessage) and calls OnIdle while the queue is empty, with a
// count that starts at 0 after each message and grows while OnIdle answers TRUE.
#pragma once

#include <vector>

#include "mfc/CWnd.h"

class CDocTemplate;
class CDocument;
class CCommandLineInfo;

// Shows, each in its own message box owned by owner, every trouble the readers have told
// (UserFile::Tell) and the program has not shown yet.
QVMFC_API void ShowToldProblems(HWND owner);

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

  // ---- documents: the templates (owned), and the framework's file commands: 57600 new,
  // 57601 open (file dialog with the template's filter), 57606 print setup.
  void AddDocTemplate(CDocTemplate* docTemplate);
  CDocTemplate* GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }
  virtual CDocument* OpenDocumentFile(LPCSTR path);
  void OnFileNew();
  void OnFileOpen();
  // Print Setup: the print dialog as a setup dialog; the paper, orientation and printer
  // chosen are the application's print setup from then on.
  void OnFilePrintSetup();
  BOOL OnCmdMsg(UINT id, int code) override;
  // The print setup that prints and previews start from: the one last chosen with Print
  // Setup, kept in the settings ("Print Setup": "Paper", "Orientation", "Printer" the file,
  // "Destination" the system's printer, empty for printing to the file), else A4 portrait
  // on the system's default printer or, without one, to the print dialog's own file.
  PRINTSETUP GetPrintSetup();
  void SetPrintSetup(const PRINTSETUP& setup);

  // ---- the command line given to AfxWinMain
  void ParseCommandLine(CCommandLineInfo& info);
  // FileNew: a new document; FileOpen: the named one; FileNothing: nothing. FALSE when
  // the document (and with it the main window) could not be made.
  BOOL ProcessShellCommand(CCommandLineInfo& info);

  // ---- settings in the registry: "Software\<key>\<profile name>\<section>" under
  // HKEY_CURRENT_USER once SetRegistryKey has named the key (the profile name is the
  // application's name).
  void SetRegistryKey(LPCSTR key);
  CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
  // The list of recently opened files ("Recent File List", "File1" ... "File<n>").
  void LoadStdProfileSettings(UINT maxRecent = 4);
  virtual void AddToRecentFileList(LPCSTR path);
  const std::vector<CString>& GetRecentFileList() const { return m_recentFiles; }

  // ---- the desktop: EnableShellOpen lets the program be started with a document;
  // RegisterShellFileTypes writes the desktop entry of the program and the file type of
  // the first template's documents (pattern "*<ext>" from its document string) into the
  // user's data folder ($XDG_DATA_HOME, else ~/.local/share: "applications/<name>.desktop"
  // and "mime/packages/<name>.xml"), each only when missing or different.
  // It stays as the framework's half of the usual start-up pair (EnableShellOpen, then
  // RegisterShellFileTypes) for an application without an installation of its own;
  // Quorvane does not call it (CQV_ClientApp::InitInstance, step 8): its installation puts
  // the entry, the icons and the type under share/, and nothing is written into the
  // user's data folder. Its test keeps it working.
  void EnableShellOpen();
  void RegisterShellFileTypes(BOOL compatibility = FALSE);
  // Kept for the shape of the start-up; controls are always drawn in 3-D.
  BOOL Enable3dControls() { return TRUE; }

  LPCSTR m_pszRegistryKey = nullptr;
  LPCSTR m_pszProfileName = nullptr;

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
  std::vector<CDocTemplate*> m_templates;
  std::vector<CString> m_recentFiles;
  UINT m_nMaxRecent = 0;
  CString m_strRegistryKey;
  BOOL m_bShellOpen = FALSE;
  PRINTSETUP m_printSetup;
  bool m_printSetupRead = false;
};

// The program's entry: keeps the arguments for ParseCommandLine, runs InitInstance and the
// message loop (Run) of the application object, or ExitInstance when InitInstance failed
// (after destroying a main window it made). Returns the exit code.
QVMFC_API int AfxWinMain(int argc, char** argv);
QVMFC_API void AfxSetCommandLine(int argc, char** argv);
QVMFC_API int AfxGetArgc();
QVMFC_API char** AfxGetArgv();
// Makes a resource library from LoadLibrary the source of the program's resources (null:
// the program's own).
QVMFC_API void AfxSetResourceHandle(HINSTANCE module);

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
