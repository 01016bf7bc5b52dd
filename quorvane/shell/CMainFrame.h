// CMainFrame: the program's top window, a strip across the top of the screen holding the
// title and the menu bar. The sky windows, browser frames and panels are top-level windows
// of their own that it owns.
//
// It makes the application dispatcher and everything registered on it (the main timer,
// the window manager, the engine's document manager, its own fourteen command handlers),
// builds the welcome panel, keeps the list of sky windows for the Window menu and the list
// of recent workspaces, initialises the engine's graph engine before the first window
// command, and carries out the menu commands (CMainFrameMenu.cpp).
//
// The dialogs of the modules above the toolkit (brief object information, find, user
// objects, sky diary, the browser frames and the players of the introduction and lectures)
// are reached through CMainFrame::Services (FrameServices.h), which WireProgram fills at
// start-up; a slot found empty is told on the standard error by its name.
#ifndef QUORVANE_SHELL_CMAINFRAME_H
#define QUORVANE_SHELL_CMAINFRAME_H

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CmdDispatcher.h"
#include "FrameServices.h"
#include "MainMenuIds.h"
#include "TCmdData.h"
#include "mfc/afxwin.h"
#include "orbitane.h"

namespace QvDoc {
class DocManager;
}
namespace QVGUI {
class WndManager;
class WelcomePanel;
}  // namespace QVGUI
class MainTimer;

extern const char* const g_strMainWindowClass;  // "QV4WindowClass"
extern char g_szCommandLineWorkspace[];          // the workspace named on the command line
extern std::string g_strCommandLineWorkspace;    // its whole path (any length)
// Workspaces handed over by later copies of the program, opened in turn (OpenHandedWorkspace)
// once no modal loop runs.
extern std::deque<std::string> g_pendingWorkspaces;
// A workspace path made absolute, with its links and "." and ".." resolved as far as the
// file exists: the one spelling the recent list keeps.
std::string CanonicalWorkspacePath(const std::string& path);
extern SSO_ID g_BriefInfoObject;

// Menu and command ids of the frame.
namespace MainFrameIds {
constexpr UINT kFileMenu = 0;
constexpr UINT kWindowMenu = 7;
constexpr UINT kRecentPosition = 14;
constexpr UINT kWindowFixedItems = 9;
constexpr UINT kWindowItemFirst = 5000;
constexpr UINT kWindowItemLast = 5020;
constexpr UINT kRecentFirst = 5100;
constexpr UINT kMaxRecent = 5;
// Opens the next workspace handed over by a later start (no menu item carries it).
constexpr UINT kOpenHandedWorkspace = 5200;
}  // namespace MainFrameIds

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    // What the modules above the toolkit offer the frame (FrameServices.h).
    using Services = FrameServices;
    static Services& GetServices();

    struct WindowRecord {
        char text[256];
        long id;
    };

    CMainFrame();
    ~CMainFrame() override;

    // ---- framework operations
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The frame draws its caption and border itself (qvwin::UseOwnFrame), so that the
    // strip has the same look and height with or without a window manager.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The accelerators; those without Ctrl or Alt (C, F, L, T, V) are not taken while an
    // edit control has the keyboard focus, so that typing into a panel stays typing.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnUpdateCmdUI(CCmdUI* ui) override;
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnSetPreviewMode(BOOL preview, void* state);
    void PostNcDestroy() override;

    // ---- the graph engine, the title and the recent list
    void EnsureGraphEngine();
    void AddRecentWorkspace(const char* path);
    void LoadRecentWorkspaces();
    void BuildRecentWorkspacesMenu(CMenu* fileMenu);
    // The sky windows' window manager has an active window.
    bool HasActiveWindow() const;

    // ---- application-level handlers (application dispatcher)
    long OnOpenWorkspaceFile(unsigned long id, CmdDisp::CmdData* data);   // 32
    long OnWindowAdded(unsigned long id, CmdDisp::CmdData* data);         // 35
    long OnWindowRemoved(unsigned long id, CmdDisp::CmdData* data);       // 36
    long OnWindowActivated(unsigned long id, CmdDisp::CmdData* data);     // 37
    long OnOpenTitledWorkspace(unsigned long id, CmdDisp::CmdData* data); // 38
    long OnShowBriefInfo(unsigned long id, CmdDisp::CmdData* data);       // 39
    long OnFind(unsigned long id, CmdDisp::CmdData* data);                // 42
    long OnNewUserObject(unsigned long id, CmdDisp::CmdData* data);       // 43
    long OnRunCommandText(unsigned long id, CmdDisp::CmdData* data);      // 44
    long OnTickRequest(unsigned long id, CmdDisp::CmdData* data);         // 160
    long OnFavouriteAdd(unsigned long id, CmdDisp::CmdData* data);        // 180
    long OnFavouriteDelete(unsigned long id, CmdDisp::CmdData* data);     // 181
    long OnShowBrowserPage(unsigned long id, CmdDisp::CmdData* data);     // 500
    long OnEnableSkyWindows(unsigned long id, CmdDisp::CmdData* data);    // 803

    // Runs a command text (command 44 and the find dialog): up to 1023 characters, 10
    // commands of 14 numbers each, all checked before anything runs. Returned: 1 when it
    // ran to its end, 0 when it stopped, was refused (a text that centres on an object
    // without data says so) or was kept for the next window.
    long RunCommandText(const char* text, const char* name);

    // ---- menu commands (CMainFrameMenu.cpp)
    void NewWorkspace();
    void OpenWorkspace();
    void OpenHandedWorkspace();
    void ImportWorkspace();
    void SaveWorkspace();
    void SaveWorkspaceAs();
    void WriteActiveWindowTo();
    void RevertWorkspace();
    void NewSkyWindow();
    void OpenRecentWorkspace(size_t index);
    void OnExit();
    bool OpenBrowserFrame(bool help);
    void OpenLecture(UINT id);
    void PlayIntroduction();
    void OpenDiaryPage(int page);
    void ToggleWelcomePanel();
    void SetHomeLocation();
    void OpenWebSite();
    // The data-presence test: false (after the message) when the star catalogue is missing.
    bool DataPresent();
    // The file dialogs of the workspaces: title string 375, 376 or 372; owner the frame
    // unless ownerless. Empty when cancelled.
    std::string WorkspaceDialog(bool save, UINT titleId, bool ownerless = false);
    // Opens a workspace file as Open Workspace does once it has its path: a file that does
    // not exist is reported and changes nothing; with ask, the save question of the open
    // workspace comes first. On success the file is the title and heads the recent list.
    bool OpenWorkspaceFile(std::string path, bool ask);
    // Whether closing the open workspace loses changes (the save question is due).
    bool WorkspaceModified();

    // ---- state
    QVGUI::WndManager* GetWndManager() const { return m_pWndManager; }
    QVGUI::WelcomePanel* GetWelcomePanel() const { return m_pWelcome; }
    QvDoc::DocManager* GetDocManager() const { return m_pDocManager; }
    CmdDisp::CmdDispatcher* GetDispatcher() const { return m_pDispatcher; }
    MainTimer* GetMainTimer() const { return m_pMainTimer; }
    const std::string& GetWorkspacePath() const { return m_workspacePath; }
    const std::deque<std::string>& GetRecentWorkspaces() const { return m_recent; }
    const std::vector<WindowRecord>& GetWindowList() const { return m_windows; }
    long GetActiveId() const { return m_activeId; }
    bool GetTickRequested() const { return m_tickRequested != 0; }
    bool GetEnginePending() const { return m_enginePending != 0; }
    bool GetWorkspaceHasFile() const { return m_workspaceHasFile != 0; }

private:
    // Runs id with a payload on the application dispatcher (type 4, address 0); 1 without
    // a dispatcher.
    template <typename T>
    long Send(unsigned long id, const T& value) {
        if (!m_pDispatcher) return 1;
        CmdDisp::TCmdData<T> data(value);
        return m_pDispatcher->Run(id, 4, &data, 0);
    }
    void SetTitleFromPath(const std::string& path);
    // Closes the program after the save question; false when the user cancelled.
    bool AskToSave();
    void UpdateWindowMenu(CMenu* popup);
    void BringUp(CWnd* window);
    CWnd* WindowOf(long id) const;

    QVGUI::WndManager* m_pWndManager = nullptr;
    QVGUI::WelcomePanel* m_pWelcome = nullptr;
    QvDoc::DocManager* m_pDocManager = nullptr;
    CmdDisp::CmdDispatcher* m_pDispatcher = nullptr;
    CWnd* m_pBrowser = nullptr;
    CWnd* m_pHelpBrowser = nullptr;
    CWnd* m_pLectures = nullptr;
    std::string m_workspacePath;
    std::uint32_t m_graphMode = 0;
    std::uint32_t m_graphArg1 = 0;
    std::uint32_t m_graphArg2 = 0;
    std::uint8_t m_enginePending = 1;
    std::uint8_t m_mode1Choice = 1;
    std::uint8_t m_mode2Choice = 0;
    std::uint8_t m_tickRequested = 1;
    MainTimer* m_pMainTimer = nullptr;
    long m_activeId = -1;
    std::vector<WindowRecord> m_windows;
    std::deque<std::string> m_recent;
    CMenu* m_pRecentMenu = nullptr;
    long m_engineValue = 0;
    std::uint8_t m_workspaceHasFile = 0;
    BOOL m_bPreview = FALSE;
};

#endif  // QUORVANE_SHELL_CMAINFRAME_H
