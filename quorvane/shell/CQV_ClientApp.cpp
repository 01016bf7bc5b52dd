// CQV_ClientApp: start-up, idle time and exit of the program.
#include "CQV_ClientApp.h"

#include <fnmatch.h>
#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "ProgramWiring.h"
#include "SysError.h"
#include "win/display_lost.h"
#include "win/modal.h"
#include "win/single_instance.h"

void (*g_pfnClipvaneOnIdle)() = nullptr;

namespace {
bool MediaStarts() { return true; }
}  // namespace

bool (*g_pfnStartMedia)() = MediaStarts;
void (*g_pfnStopMedia)() = nullptr;

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(100, parent) {}

void QV4ErrorBox(const char* text) { ::MessageBox(nullptr, text, "Quorvane 4 Error:", 0x1010); }

int MapStateCode(int code) {
    switch (code) {
        case 1: return 3;
        case 2: return 2;
        case 3: return 1;
        default: return 0;
    }
}

const char* const CQV_ClientApp::kTempPatterns[5] = {"dict*.htm", "photo*.htm", "recbrk*.htm", "help*.htm",
                                                     "about*.htm"};

CQV_ClientApp::CQV_ClientApp() : CWinApp("Quorvane") {
    CmdDisp::CmdDispatcher::SetErrorCallback(QV4ErrorBox);
    sys::Error::install();
    sys::Error::setReporter(QV4ErrorBox);
}

namespace {

// The first copy of the program is asked to come forward by a later one. While a modal
// dialog runs, the dialog comes forward with it and keeps the keyboard: the main window
// under it is disabled and must not take the activation from it.
void RaiseMainWindow() {
    HWND main = ::FindWindow(g_strMainWindowClass, nullptr);
    if (!main) return;
    if (::IsIconic(main)) ::ShowWindow(main, SW_RESTORE);
    const HWND modal = qvwin::InnermostModalWindow();
    ::SetForegroundWindow(modal ? ::GetAncestor(modal, GA_ROOT) : main);
}

// A later copy started with workspace files hands them over: each is opened in turn as
// Open Workspace opens a file named on the command line, with its save question, once no
// modal loop runs (a dialog open now keeps its workspace until it ends).
void OpenHandedFiles(const std::vector<std::string>& files) {
    HWND main = ::FindWindow(g_strMainWindowClass, nullptr);
    for (const std::string& file : files) g_pendingWorkspaces.push_back(file);
    if (main && !files.empty())
        qvwin::PostWhenNoModalLoop(main, WM_COMMAND, MainFrameIds::kOpenHandedWorkspace, 0);
}

}  // namespace

BOOL CQV_ClientApp::InitInstance() {
    // 1. Localised resources.
    m_hTesmo = ::LoadLibrary("Tesmo.dll");
    if (m_hTesmo) AfxSetResourceHandle(m_hTesmo);
    // 2. 3-D controls.
    Enable3dControls();
    // 3. The media layer.
    if (g_pfnStartMedia && !g_pfnStartMedia()) {
        AfxMessageBox(382);
        return FALSE;
    }
    // 4. One copy per user: a later one brings the first forward, hands it the workspace
    // named on its command line (made absolute here, where it was meant) and ends.
    std::vector<std::string> handOver;
    {
        CCommandLineInfo early;
        ParseCommandLine(early);
        if (early.m_nShellCommand == CCommandLineInfo::FileOpen && !early.m_strFileName.IsEmpty())
            handOver.push_back(CanonicalWorkspacePath(static_cast<const char*>(early.m_strFileName)));
    }
    if (!qvwin::ClaimSingleInstance("quorvane", RaiseMainWindow, handOver, OpenHandedFiles)) {
        // A copy that answered has come forward; any other failure is told, not silent.
        if (!qvwin::SingleInstanceProblem().empty())
            ::MessageBox(nullptr, qvwin::SingleInstanceProblem().c_str(), "Quorvane 4", MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Should the X server go away, what needs no X is done as at a normal end: the settings
    // are already on disk (each change is written at once), the claim and the temporary
    // pages are given up.
    qvwin::SetDisplayLostHook([] {
        qvwin::ReleaseSingleInstance();
        char folder[256];
        const DWORD n = ::GetTempPath(255, folder);
        if (n > 0 && n < 255) DeleteTemporaryPages(folder);
    });
    // 5. The class registry and the main frame's services: every module's registration.
    WireProgram();
    // 6.
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    // 7.
    AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CQV_ClientDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CQV_ClientView)));
    // 8. Workspace files open through the command line; their type, the program's desktop
    // entry and its icon are the installation's (share/applications, share/mime,
    // share/icons), so nothing is written into the user's data folder here.
    EnableShellOpen();
    // 9. The command line: the frame is made here.
    CCommandLineInfo info;
    ParseCommandLine(info);
    const bool openFile = info.m_nShellCommand == CCommandLineInfo::FileOpen;
    CString file = info.m_strFileName;
    if (openFile) info.m_nShellCommand = CCommandLineInfo::FileNew;  // the frame opens it
    if (!ProcessShellCommand(info)) return FALSE;
    // 10.
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    // 11. The whole path is kept; the old buffer gets what fits of it.
    if (openFile) {
        g_strCommandLineWorkspace = static_cast<const char*>(file);
        std::snprintf(g_szCommandLineWorkspace, 260, "%s", static_cast<const char*>(file));
        m_pMainWnd->PostMessage(WM_COMMAND, MainMenuIds::kOpenWorkspace, 0);
    }
    return TRUE;
}

void CQV_ClientApp::DeleteTemporaryPages(const char* folder) {
    if (!folder || !*folder) return;
    for (const char* pattern : kTempPatterns) {
        DIR* d = opendir(folder);
        if (!d) return;
        while (dirent* e = readdir(d)) {
            if (fnmatch(pattern, e->d_name, 0) != 0) continue;
            std::string path = std::string(folder) + e->d_name;
            unlink(path.c_str());  // a page that cannot be removed stays
        }
        closedir(d);
    }
}

int CQV_ClientApp::ExitInstance() {
    // 1.
    if (m_hTesmo) {
        ::FreeLibrary(m_hTesmo);
        m_hTesmo = nullptr;
    }
    // 2.
    ClassCreatorTable::Clear();
    // 3. The media layer.
    if (g_pfnStopMedia) g_pfnStopMedia();
    // 4. Temporary pages of the private temporary folder only.
    char folder[256];
    DWORD n = ::GetTempPath(255, folder);
    if (n > 0 && n < 255) DeleteTemporaryPages(folder);
    qvwin::ReleaseSingleInstance();
    // 5.
    return CWinApp::ExitInstance();
}

BOOL CQV_ClientApp::OnIdle(LONG count) {
    if (g_pfnClipvaneOnIdle) g_pfnClipvaneOnIdle();
    return CWinApp::OnIdle(count);
}

BOOL CQV_ClientApp::IsIdleMessage(MSG* msg) {
    // Mouse moves that do not move and the caret's timer do not count as activity.
    if (!msg) return FALSE;
    static POINT last{-1, -1};
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        if (msg->pt.x == last.x && msg->pt.y == last.y) return FALSE;
        last = msg->pt;
    }
    if (msg->message == WM_PAINT || msg->message == 0x0118) return FALSE;
    OnIdle(1);
    return TRUE;
}

BOOL CQV_ClientApp::PreTranslateMessage(MSG* msg) {
    // The framework's loop asks after each message whether the program is idle now.
    BOOL handled = CWinApp::PreTranslateMessage(msg);
    // Keys in the program's other top-level windows (sky windows, panels) reach the main
    // frame's accelerators last.
    if (!handled && msg && m_pMainWnd && m_pMainWnd->m_hWnd && msg->hwnd &&
        ::GetAncestor(msg->hwnd, GA_ROOT) != m_pMainWnd->m_hWnd) {
        handled = m_pMainWnd->PreTranslateMessage(msg);
        if (!handled)
            handled = ToFrameMenuBar(*msg);
    }
    IsIdleMessage(msg);
    return handled;
}

BOOL CQV_ClientApp::ToFrameMenuBar(const MSG& msg) {
    // A window with a menu bar of its own keeps its keys; so does a disabled frame (a modal
    // panel runs).
    const HWND frame = m_pMainWnd->m_hWnd;
    const HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    if (root == nullptr || ::GetMenu(root) != nullptr || !::IsWindowEnabled(frame) || !::IsWindowVisible(frame))
        return FALSE;
    // Alt and a letter opens the frame's menu of that letter; F10 alone gives its menu bar
    // the keys. The window's own handling of the Alt key (the mouse tools') is left alone.
    LPARAM menuKey = -1;
    if (msg.message == WM_SYSCHAR && msg.wParam != ' ' && msg.wParam != '\r' && msg.wParam != 27 &&
        ::GetKeyState(VK_CONTROL) >= 0)
        menuKey = static_cast<LPARAM>(msg.wParam);
    else if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 && ::GetKeyState(VK_MENU) >= 0 &&
             ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0)
        menuKey = 0;
    if (menuKey < 0)
        return FALSE;
    ::SendMessage(frame, WM_SYSCOMMAND, SC_KEYMENU, menuKey);
    return TRUE;
}

void CQV_ClientApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}

BOOL CQV_ClientApp::OnCmdMsg(UINT id, int code) {
    if (id == ID_APP_ABOUT) {
        OnAppAbout();
        return TRUE;
    }
    return CWinApp::OnCmdMsg(id, code);
}
