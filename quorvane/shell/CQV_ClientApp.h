// CQV_ClientApp: the program's application object, with its document and view.
//
// Start-up (InitInstance): the localised resources of "Tesmo.dll" when it is there, one
// running copy per user (a later copy brings the first forward and ends), the program
// wired (WireProgram: the class registry and the main frame's services), the registry key
// and recent files, the single-document template (document, main frame, view; resource
// 128), the command line, the main frame shown, and a workspace named on the command line
// opened without a dialog.
// Idle time goes to the media player first. Exit frees what was loaded and deletes the
// temporary encyclopaedia pages from the program's private temporary folder.
#ifndef QUORVANE_SHELL_CQV_CLIENTAPP_H
#define QUORVANE_SHELL_CQV_CLIENTAPP_H

#include "ClientDocView.h"
#include "mfc/afxwin.h"

// The error callback of the dispatchers: a system-modal message box "Quorvane 4 Error:".
void QV4ErrorBox(const char* text);
// 3 for 1, 2 for 2, 1 for 3, 0 for anything else.
int MapStateCode(int code);
// The media player's idle work; the program's players set it (null: nothing to do).
extern void (*g_pfnClipvaneOnIdle)();
// The media layer's start and stop (start-up step 3 and exit step 3). The media layer of
// this system has nothing that can fail to start, so the default start answers true; a
// start that fails ends the program with string 382 before any window is made.
extern bool (*g_pfnStartMedia)();
extern void (*g_pfnStopMedia)();

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
};

class CQV_ClientApp : public CWinApp {
public:
    CQV_ClientApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;
    // Whether the message makes the application idle; idle work is done at once for such.
    virtual BOOL IsIdleMessage(MSG* msg);
    BOOL PreTranslateMessage(MSG* msg) override;
    // Alt+letter and F10 typed in another top-level window without a menu bar of its own
    // work the main frame's menu bar. Returned: whether the key was taken.
    BOOL ToFrameMenuBar(const MSG& msg);
    BOOL OnCmdMsg(UINT id, int code) override;
    void OnAppAbout();

    // The patterns of temporary pages deleted at exit, in order.
    static const char* const kTempPatterns[5];
    // Deletes the files of the five patterns from folder (with its trailing '/').
    static void DeleteTemporaryPages(const char* folder);

    HMODULE m_hTesmo = nullptr;
};

#endif  // QUORVANE_SHELL_CQV_CLIENTAPP_H
