// CMainFrame: the menu commands, their enable and check rules, the Window menu and the
// recent-workspaces submenu.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <system_error>

#include "CMainFrame.h"
#include "CQVBrowserFrame.h"
#include "HomeLocation.h"
#include "LayoutFile.h"
#include "MainMenuIds.h"
#include "QuorvanePath.h"
#include "ShellStrings.h"
#include "TCmdData.h"
#include "WelcomePanel.h"
#include "WndManager.h"
#include "PayloadTypes.h"
#include "QvWindow.h"
#include "UserFile.h"
#include "win/modal.h"
#include "CmdIds.h"

// Carries out the frame's menu commands and decides how their items look. A chosen command enters
// through OnCmdMsg, which either passes it to the window manager or the dispatcher or calls a
// handler here, while OnUpdateCmdUI works out the enabled and checked state for the same ids.
// OnInitMenuPopup rebuilds the window list and the recent files just before their menus show,
// giving items consecutive ids that OnCmdMsg turns back into indexes. The workspace handlers share
// the recent list, the current path and the command-line and handed-over paths, and several of
// them first check for the data and start the graph engine. Outside programs are started and
// polled by a timer, so the message loop is not held up.
extern char** environ;

namespace {

namespace M = MainMenuIds;

// Programs started apart from this one and watched to their end: each with what to call
// (from a timer of the message loop) once it has ended, with true when it exited with
// status 0.
struct Watched {
    // Stays reserved by the system until waitpid has reaped the process, so it cannot come to mean
    // another process while the entry is in the list.
    pid_t pid;
    std::function<void(bool)> ended;
};
std::vector<Watched>& WatchedPrograms() {
    static std::vector<Watched> programs;
    return programs;
}
// Zero means no timer is running. One timer serves the whole list, however many programs are in
// it.
UINT_PTR g_watchTimer = 0;

// Every 200 ms while programs are watched: those that have ended are reaped and their
// callbacks run (after the list is set right, as a callback may show a message box whose
// loop comes back here).
void CALLBACK LookAtWatched(HWND, UINT, UINT_PTR, DWORD) {
    std::vector<std::pair<std::function<void(bool)>, bool>> done;
    auto& programs = WatchedPrograms();
    for (auto it = programs.begin(); it != programs.end();) {
        int status = 0;
        // WNOHANG makes this return 0 at once for a program still running, so the message loop is
        // not blocked.
        const pid_t got = ::waitpid(it->pid, &status, WNOHANG);
        // An interrupted call says nothing about the program, so the entry is kept for the next
        // tick. Another error, such as there being no such child, drops the entry below, as
        // waiting longer would not help.
        if (got == 0 || (got < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        // The comparison with the pid matters: after a failed waitpid, status is still 0, which
        // would otherwise read as a clean exit. A program ended by a signal also counts as not
        // succeeded.
        done.emplace_back(std::move(it->ended), got == it->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        it = programs.erase(it);
    }
    // Stopped before the callbacks run, so a callback that starts another program finds
    // g_watchTimer at 0 and gets a fresh timer.
    if (programs.empty() && g_watchTimer != 0) {
        ::KillTimer(nullptr, g_watchTimer);
        g_watchTimer = 0;
    }
    for (auto& [ended, succeeded] : done)
        ended(succeeded);
}

// Starts args (a program looked up on PATH, with its arguments) apart from the program,
// with the usual SIGPIPE handling back and a session of its own, and watches it. Returned:
// false when it could not be started (ended is then never called).
bool StartWatched(const std::vector<std::string>& args, std::function<void(bool)> ended) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn call
    // returns. The cast is only there because posix_spawnp takes char* const[].
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so without this the child would inherit an
    // ignored SIGPIPE.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns the error number itself rather than setting errno. On failure there is
    // no child, so nothing is put on the list.
    if (rc != 0) return false;
    WatchedPrograms().push_back(Watched{pid, std::move(ended)});
    // If SetTimer fails the value stays 0, and the next program started tries again.
    if (g_watchTimer == 0) g_watchTimer = ::SetTimer(nullptr, 0, 200, LookAtWatched);
    return true;
}

// Packs four characters into one number, the first in the highest byte: "gala" gives 0x67616C61.
// The string must have at least four characters, hence the padded "sun_". Going through unsigned
// char keeps a character above 127 from being sign-extended over the other bytes.
std::uint32_t Tag(const char* s) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 8) | static_cast<unsigned char>(s[3]);
}

// The view options of the View menu and their tags.
struct ViewOption {
    UINT id;
    const char* tag;
};
// Both OnCmdMsg and OnUpdateCmdUI look here first, so a row added to the table gets its toggle and
// its check mark without a case in either switch.
const ViewOption kViewOptions[] = {
    {M::kShowNonOptical, "dsnv"}, {M::kShowGalaxies, "gala"}, {M::kShowMilkyWay, "mkwy"},
    {M::kShowGasClouds, "nebu"}, {M::kShowStarClusters, "clst"}, {M::kShowStars, "star"}, {M::kShowSun, "sun_"},
    {M::kShowPlanets, "plnt"}, {M::kShowMoons, "moon"}, {M::kShowAsteroids, "astr"}, {M::kShowComets, "comt"},
    {M::kShowSpacecraft, "scft"}, {M::kShowStatusInfo, "stif"}, {M::kShowFieldOfView, "fovi"},
    {M::kShowHorizonGuides, "gulc"}, {M::kShowEquatorialGuides, "gucl"}, {M::kShowEclipticGuides, "guec"},
    {M::kShowGalacticGuides, "gugl"}, {M::kShowConstellations, "cnst"}, {M::kShowNaturalSkyColor, "atef"},
};

// Returns null for an id that is no view option, which is how the callers know to go on to their
// other cases.
const ViewOption* FindViewOption(UINT id) {
    for (const ViewOption& v : kViewOptions)
        if (v.id == id) return &v;
    return nullptr;
}

// A tri-state check (0 disabled, 1 enabled, 2 enabled and checked).
void SetTri(CCmdUI* ui, long state) {
    ui->Enable(state != 0);
    ui->SetCheck(state == 2 ? 1 : 0);
}

}  // namespace

// Tries the view options, then the id ranges for windows, recent files and lectures, then the
// single commands. A command known here returns TRUE even when there is no window manager to act
// on it, so it does not go on to the base class; ids unknown here do.
BOOL CMainFrame::OnCmdMsg(UINT id, int code) {
    QVGUI::WndManager* wm = m_pWndManager;
    if (const ViewOption* v = FindViewOption(id)) {
        if (wm) wm->ToggleViewOption(Tag(v->tag));
        return TRUE;
    }
    if (id >= MainFrameIds::kWindowItemFirst && id <= MainFrameIds::kWindowItemLast) {
        // Noted here as well as sent, because UpdateWindowMenu places the radio mark by it and
        // OpenDiaryPage hands it on.
        m_activeId = static_cast<long>(id - MainFrameIds::kWindowItemFirst);
        Send<unsigned long>(CmdDisp::CmdActivateSkyWindow, id - MainFrameIds::kWindowItemFirst);
        return TRUE;
    }
    // The range holds kMaxRecent + 1 ids, which can be more than the list has entries.
    // OpenRecentWorkspace checks the index against the real size.
    if (id >= MainFrameIds::kRecentFirst && id < MainFrameIds::kRecentFirst + MainFrameIds::kMaxRecent + 1) {
        OpenRecentWorkspace(id - MainFrameIds::kRecentFirst);
        return TRUE;
    }
    if (id >= M::kLectureFirst && id <= M::kLectureLast) {
        OpenLecture(id);
        return TRUE;
    }
    switch (id) {
        case M::kNewWorkspace: NewWorkspace(); return TRUE;
        case M::kOpenWorkspace: OpenWorkspace(); return TRUE;
        case MainFrameIds::kOpenHandedWorkspace: OpenHandedWorkspace(); return TRUE;
        case M::kImportWorkspace: ImportWorkspace(); return TRUE;
        case M::kSaveWorkspace: SaveWorkspace(); return TRUE;
        case M::kSaveWorkspaceAs: SaveWorkspaceAs(); return TRUE;
        case M::kRevertWorkspace: RevertWorkspace(); return TRUE;
        case M::kNewSkyWindow: NewSkyWindow(); return TRUE;
        case M::kWriteActiveWindow: WriteActiveWindowTo(); return TRUE;
        case M::kExit: OnExit(); return TRUE;
        case M::kUndo: if (wm) wm->SendCommand183(); return TRUE;
        case M::kRedo: if (wm) wm->SendCommand184(); return TRUE;
        case M::kFilterPanel: if (wm) wm->ToggleFilterPanel(); return TRUE;
        case M::kNewUserObject: OnNewUserObject(0, nullptr); return TRUE;
        case M::kTimePanel: if (wm) wm->ToggleTimePanel(); return TRUE;
        case M::kLocationPanel: if (wm) wm->ToggleLocationPanel(); return TRUE;
        case M::kViewPanel: if (wm) wm->ToggleViewPanel(); return TRUE;
        case M::kToolPanel: if (wm) wm->ToggleToolPanel(); return TRUE;
        case M::kCustomizeNavPanels: Send<void*>(CmdDisp::CmdCustomizeNavPanels, this); return TRUE;
        case M::kRunStopTime: if (wm) wm->ToggleRun(); return TRUE;
        case M::kSetSystemTime: if (wm) wm->SetSystemTime(); return TRUE;
        case M::kFollowSystemTime: if (wm) wm->PostCommand801(); return TRUE;
        case M::kUnlinkTimePanels: if (wm) wm->UnlinkAllTimePanels(); return TRUE;
        case M::kReturnHome: if (wm) wm->SendLocationCommand(); return TRUE;
        case M::kSetHomeLocation: SetHomeLocation(); return TRUE;
        case M::kSelectTool: case M::kDirectionTool: case M::kZoomTool: case M::kMeasureTool:
            // The tool is found by offset, so the four menu ids must be consecutive and in the
            // same order as the tool values that start at kSelect.
            if (wm) wm->SelectTool(QVGUI::ToolPanel::kSelect + static_cast<long>(id - M::kSelectTool));
            return TRUE;
        case M::kMovieRecorder: if (wm) wm->OpenMovieRecorder(); return TRUE;
        case M::kFind: Send<long>(CmdDisp::CmdFind, -1); return TRUE;
        // The page is the distance from kDiaryEvents, so that item opens page 0 and the other ids
        // must keep their order.
        case M::kDiaryEvents: case M::kDiaryPlanets: case M::kDiaryEclipses: case M::kDiaryConjunctions: OpenDiaryPage(static_cast<int>(id - M::kDiaryEvents)); return TRUE;
        case M::kDictionary: case M::kPhotoGallery: case M::kRecordBreakers: {
            // The encyclopaedia's first three books, in the menu's order.
            const int book = id == M::kDictionary ? 1 : id == M::kPhotoGallery ? 2 : 3;
            // OpenBrowserFrame must come first: it fills m_pBrowser, which selectChapter is then
            // given. If no browser could be made, or the service is not offered, the command ends
            // quietly.
            if (OpenBrowserFrame(false) && Offers(GetServices().selectChapter, "selectChapter"))
                GetServices().selectChapter(m_pBrowser, CQVBrowserFrame::BookButton(book));
            return TRUE;
        }
        case M::kTileHorizontally: if (wm) wm->TileAll(1); return TRUE;
        case M::kTileVertically: if (wm) wm->TileAll(0); return TRUE;
        case M::kHelpManual: case M::kAbout:
            // The help's books: the manual and the about page.
            if (OpenBrowserFrame(true) && Offers(GetServices().selectChapter, "selectChapter"))
                GetServices().selectChapter(m_pHelpBrowser, CQVBrowserFrame::BookButton(id == M::kHelpManual ? 4 : 5));
            return TRUE;
        case M::kIntroduction: PlayIntroduction(); return TRUE;
        case M::kWelcomeScreen: ToggleWelcomePanel(); return TRUE;
        case M::kWebSite: OpenWebSite(); return TRUE;
        case M::kBrowserWindow: BringUp(m_pBrowser); return TRUE;
        case M::kLecturesWindow: BringUp(m_pLectures); return TRUE;
        case M::kHelpBrowserWindow: BringUp(m_pHelpBrowser); return TRUE;
        case M::kWelcomeWindow: BringUp(m_pWelcome); return TRUE;
        case M::kStartModeOne:
        case M::kStartModeTwo:
            // The two modes exclude each other, and a choice is taken only while the engine is
            // still pending. Later the command is swallowed without effect, matching the disabled
            // items in OnUpdateCmdUI.
            if (m_enginePending) {
                m_mode1Choice = id == M::kStartModeOne ? 1 : 0;
                m_mode2Choice = id == M::kStartModeTwo ? 1 : 0;
            }
            return TRUE;
        case M::kBriefInfoEarth: Send<SSO_ID>(CmdDisp::CmdShowBriefInfo, SSO_ID(Tag("plnt"), 4)); return TRUE;
        case M::kBriefInfoMoon: Send<SSO_ID>(CmdDisp::CmdShowBriefInfo, SSO_ID(Tag("moon"), 301)); return TRUE;
        case M::kBriefInfoObject: Send<SSO_ID>(CmdDisp::CmdShowBriefInfo, g_BriefInfoObject); return TRUE;
        case M::kIgnored: return TRUE;
        case M::kDisabled: return TRUE;
        default: return CFrameWnd::OnCmdMsg(id, code);
    }
}

// Follows the order of OnCmdMsg, and a new command needs a case in both. An id unknown here
// returns FALSE and its item is left untouched. Without a window manager the states fall back to
// 0, or to -1 for the tool, which disables the items that depend on it.
BOOL CMainFrame::OnUpdateCmdUI(CCmdUI* ui) {
    QVGUI::WndManager* wm = m_pWndManager;
    const bool active = HasActiveWindow();
    const UINT id = ui->m_nID;
    if (const ViewOption* v = FindViewOption(id)) {
        SetTri(ui, wm ? wm->GetViewOptionState(Tag(v->tag)) : 0);
        return TRUE;
    }
    // Items in these ranges stand for windows, files or lectures rather than for a state, so they
    // are enabled without asking the window manager.
    if ((id >= MainFrameIds::kWindowItemFirst && id <= MainFrameIds::kWindowItemLast) ||
        (id >= MainFrameIds::kRecentFirst && id < MainFrameIds::kRecentFirst + MainFrameIds::kMaxRecent + 1) ||
        (id >= M::kLectureFirst && id <= M::kLectureLast) || (id >= M::kBrowserWindow && id <= M::kWelcomeWindow)) {
        ui->Enable(TRUE);
        return TRUE;
    }
    // Read once because it serves twice: as the tri-state of the time panel item, and, when not 0,
    // as the condition that enables four further time and panel commands.
    const long timeCheck = wm ? wm->GetTimePanelCheck() : 0;
    switch (id) {
        case M::kNewWorkspace: case M::kOpenWorkspace: case M::kExit: case M::kSetHomeLocation: case M::kFind: case M::kDiaryEvents: case M::kDiaryPlanets: case M::kDiaryEclipses:
        case M::kDiaryConjunctions: case M::kDictionary: case M::kPhotoGallery: case M::kRecordBreakers: case M::kHelpManual: case M::kAbout: case M::kIntroduction: case M::kWebSite:
        case M::kBriefInfoEarth: case M::kBriefInfoMoon: case M::kBriefInfoObject: case M::kIgnored:
            ui->Enable(TRUE);
            return TRUE;
        case M::kImportWorkspace: case M::kSaveWorkspace: case M::kSaveWorkspaceAs: case M::kNewSkyWindow: case M::kMovieRecorder: case M::kTileHorizontally: case M::kTileVertically: case M::kWriteActiveWindow:
            ui->Enable(active);
            return TRUE;
        case M::kRevertWorkspace: ui->Enable(active && m_workspaceHasFile); return TRUE;
        case M::kUndo: ui->Enable(wm && wm->GetActiveFlag117()); return TRUE;
        case M::kRedo: ui->Enable(wm && wm->GetActiveFlag118()); return TRUE;
        case M::kFilterPanel: SetTri(ui, wm ? wm->GetFilterPanelCheck() : 0); return TRUE;
        case M::kNewUserObject: ui->Enable(!QuorvanePath::ms_WorkDir.empty()); return TRUE;
        case M::kTimePanel: SetTri(ui, timeCheck); return TRUE;
        case M::kLocationPanel: SetTri(ui, wm ? wm->GetLocationPanelCheck() : 0); return TRUE;
        case M::kViewPanel: SetTri(ui, wm ? wm->GetViewPanelCheck() : 0); return TRUE;
        case M::kToolPanel: SetTri(ui, wm ? wm->GetToolPanelCheck() : 0); return TRUE;
        case M::kCustomizeNavPanels: case M::kRunStopTime: case M::kSetSystemTime: case M::kUnlinkTimePanels: ui->Enable(timeCheck != 0); return TRUE;
        case M::kFollowSystemTime: SetTri(ui, wm ? wm->GetFollowSystemTimeCheck() : 0); return TRUE;
        case M::kReturnHome: ui->Enable(wm && wm->GetLocationPanelCheck() != 0); return TRUE;
        case M::kSelectTool: case M::kDirectionTool: case M::kZoomTool: case M::kMeasureTool: {
            // A value of -1 means there is no current tool, and the four tool items are then
            // disabled. Otherwise the item whose offset matches the tool gets the check, by the
            // same arithmetic as in OnCmdMsg.
            long tool = wm ? wm->GetCurrentTool() : -1;
            ui->Enable(tool != -1);
            ui->SetCheck(tool == QVGUI::ToolPanel::kSelect + static_cast<long>(id - M::kSelectTool) ? 1 : 0);
            return TRUE;
        }
        // The check follows the pointer, which ToggleWelcomePanel sets only for a panel that has a
        // window and clears when it removes the panel.
        case M::kWelcomeScreen: ui->Enable(TRUE); ui->SetCheck(m_pWelcome != nullptr); return TRUE;
        case M::kStartModeOne: ui->Enable(m_enginePending); ui->SetCheck(m_mode1Choice); return TRUE;
        case M::kStartModeTwo: ui->Enable(m_enginePending); ui->SetCheck(m_mode2Choice); return TRUE;
        case M::kDisabled: ui->Enable(FALSE); return TRUE;
        default: return FALSE;
    }
}

// The popup is recognised by its menu handle, as the CMenu objects wrapping one menu need not be
// the same object. Other popups and the system menu get no further work here.
void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    CMenu* menu = GetMenu();
    if (!popup || !menu || sysMenu) return;
    if (CMenu* window = menu->GetSubMenu(MainFrameIds::kWindowMenu); window && window->m_hMenu == popup->m_hMenu)
        UpdateWindowMenu(popup);
    else if (CMenu* file = menu->GetSubMenu(MainFrameIds::kFileMenu); file && file->m_hMenu == popup->m_hMenu)
        BuildRecentWorkspacesMenu(popup);
}

// Brings the list of sky windows in line with m_windows, moving or adding only items not already
// in place, then marks the active one and appends the other open windows. The positions rest on
// the menu starting with exactly kWindowFixedItems fixed items.
void CMainFrame::UpdateWindowMenu(CMenu* popup) {
    // These go first and are appended again at the end, so that only sky window items follow the
    // fixed ones while positions are compared. The loop needs the ids from kBrowserWindow to
    // kWelcomeWindow to be consecutive.
    for (UINT id = M::kBrowserWindow; id <= M::kWelcomeWindow; ++id) popup->DeleteMenu(id, MF_BYCOMMAND);
    UINT position = MainFrameIds::kWindowFixedItems;
    UINT first = 0, last = 0;
    bool any = false;
    for (const WindowRecord& r : m_windows) {
        // Windows above the menu's range are reached by clicking and tiling only.
        if (r.id < 0 || r.id > static_cast<long>(MainFrameIds::kWindowItemLast - MainFrameIds::kWindowItemFirst)) continue;
        UINT itemId = MainFrameIds::kWindowItemFirst + static_cast<UINT>(r.id);
        // Past the end of the menu GetMenuItemID gives -1, which matches no item, so a new window
        // is simply inserted. Deleting by id first prevents a second copy. With A, B, C in the
        // menu and only A and C left in m_windows, A stays, C is moved up to give A, C, B, and the
        // loop below cuts off B.
        if (popup->GetMenuItemID(static_cast<int>(position)) != itemId) {
            popup->DeleteMenu(itemId, MF_BYCOMMAND);
            popup->InsertMenu(position, MF_BYPOSITION | MF_STRING, itemId, r.text);
        }
        if (!any) first = position;
        last = position;
        any = true;
        ++position;
    }
    // Items of windows that are gone.
    while (popup->GetMenuItemCount() > position) popup->DeleteMenu(position, MF_BYPOSITION);
    if (any) {
        // Stands for "not found". An m_activeId of -1 leads to the id just below kWindowItemFirst,
        // which no listed window has, so no item is marked.
        UINT activePos = 0xFFFFFFFFu;
        for (UINT p = first; p <= last; ++p)
            if (popup->GetMenuItemID(static_cast<int>(p)) == MainFrameIds::kWindowItemFirst + static_cast<UINT>(m_activeId))
                activePos = p;
        // Clears the old marks even when the active window is not in the list; otherwise the mark
        // of a window active earlier would remain.
        for (UINT p = first; p <= last; ++p) popup->CheckMenuItem(p, MF_BYPOSITION | MF_UNCHECKED);
        if (activePos != 0xFFFFFFFFu) ::CheckMenuRadioItem(popup->m_hMenu, first, last, activePos, MF_BYPOSITION);
    }
    auto add = [&](CWnd* w, UINT id) {
        // The object can outlive its window, so the pointer alone does not show that there is
        // something to list.
        if (!w || !::IsWindow(w->m_hWnd)) return;
        CString title;
        w->GetWindowText(title);
        popup->AppendMenu(MF_STRING, id, title);
    };
    add(m_pBrowser, M::kBrowserWindow);
    add(m_pHelpBrowser, M::kHelpBrowserWindow);
    add(m_pLectures, M::kLecturesWindow);
    add(m_pWelcome, M::kWelcomeWindow);
}

void CMainFrame::BuildRecentWorkspacesMenu(CMenu* file) {
    delete m_pRecentMenu;
    m_pRecentMenu = new CMenu;
    m_pRecentMenu->CreatePopupMenu();
    // Ids count up in list order, so the third path gets kRecentFirst + 2 and OnCmdMsg turns that
    // back into index 2 of m_recent.
    UINT id = MainFrameIds::kRecentFirst;
    for (const std::string& path : m_recent) m_pRecentMenu->AppendMenu(MF_STRING, id++, path.c_str());
    CString text;
    // The label must be read before the item is removed, since the replacement item is given the
    // same text.
    file->GetMenuString(MainFrameIds::kRecentPosition, text, MF_BYPOSITION);
    // RemoveMenu only detaches the item. DeleteMenu would also destroy the submenu, whose handle
    // belongs to m_pRecentMenu.
    file->RemoveMenu(MainFrameIds::kRecentPosition, MF_BYPOSITION);
    if (m_recent.empty()) {
        file->InsertMenu(MainFrameIds::kRecentPosition, MF_BYPOSITION | MF_STRING | MF_GRAYED, MainFrameIds::kRecentFirst, text);
    } else {
        // The pop-up is the frame's to delete: the menu item only shows it.
        file->InsertMenu(MainFrameIds::kRecentPosition, MF_BYPOSITION | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(m_pRecentMenu->m_hMenu), text);
    }
}

// ---------------------------------------------------------------- workspaces

bool CMainFrame::DataPresent() {
    // The presence of this one catalogue is taken as the sign that the data is installed. If it is
    // not found, the user is told and the calling command gives up before it starts the engine or
    // touches the workspace.
    if (QuorvanePath::GetPath("catalogs:stars:tycho-2.sph")) return true;
    std::string text = QVGUI::ProgramText(377), caption = QVGUI::ProgramText(378);
    ::MessageBox(nullptr, text.c_str(), caption.c_str(), MB_TASKMODAL);
    return false;
}

// Returns the chosen path, or an empty string when the dialog is cancelled, which callers must
// test for. With save false it is an open dialog; ownerless shows it without the frame as its
// parent.
std::string CMainFrame::WorkspaceDialog(bool save, UINT titleId, bool ownerless) {
    std::string filter = QVGUI::ProgramText(374), title = QVGUI::ProgramText(titleId);
    CFileDialog dialog(save ? FALSE : TRUE, "ws", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                       ownerless ? nullptr : this);
    // Only the pointer is stored, so title must live until DoModal has returned.
    dialog.m_ofn.lpstrTitle = title.c_str();
    if (dialog.DoModal() != IDOK) return std::string();
    return std::string(static_cast<const char*>(dialog.GetPathName()));
}

void CMainFrame::NewWorkspace() {
    if (!DataPresent()) return;
    EnsureGraphEngine();
    m_workspaceHasFile = 0;
    // This text doubles as the mark of a workspace that has no file yet: SaveWorkspace compares
    // the path with it and asks for a name when they match.
    m_workspacePath = QVGUI::ProgramText(367);
    SetWindowText(("Quorvane 4 : " + QVGUI::ProgramText(367)).c_str());
    Send<CmdDisp::IOData>(CmdDisp::CmdNewWorkspace, CmdDisp::IOData{nullptr, 1, this});
    // Posted rather than sent, so the panel is closed from the message loop and not in the middle
    // of this command.
    if (m_pWelcome && m_pWelcome->m_hWnd) m_pWelcome->PostMessage(WM_CLOSE);
}

// Opens the workspace named at start if there is one, otherwise asks for a file. The two ways
// differ in when the current workspace is closed: before the dialog here, or inside
// OpenWorkspaceFile for a path already known.
void CMainFrame::OpenWorkspace() {
    if (!DataPresent()) return;
    EnsureGraphEngine();
    // A file named on the command line.
    std::string path = g_strCommandLineWorkspace.empty() ? std::string(g_szCommandLineWorkspace) : g_strCommandLineWorkspace;
    // Both are emptied before the attempt, whatever its result, so the next Open command shows the
    // dialog instead of taking the same file again.
    g_szCommandLineWorkspace[0] = '\0';
    g_strCommandLineWorkspace.clear();
    bool opened = false;
    if (path.empty()) {
        // A result other than 0 means the current workspace is not to be closed, and the command
        // stops before the dialog. As the question has been put here, OpenWorkspaceFile is called
        // with ask false and does not repeat it.
        if (Send<long>(CmdDisp::CmdCloseWorkspace, 0) != 0) return;
        path = WorkspaceDialog(false, 375);
        opened = !path.empty() && OpenWorkspaceFile(path, false);
    } else {
        opened = OpenWorkspaceFile(path, true);
    }
    if (opened && m_pWelcome && m_pWelcome->m_hWnd) m_pWelcome->PostMessage(WM_CLOSE);
}

// Handles one queued path per call and posts itself the command again while more remain, so three
// waiting files take three passes through the message loop.
void CMainFrame::OpenHandedWorkspace() {
    if (g_pendingWorkspaces.empty()) return;
    // Copied because pop_front destroys the element. It leaves the queue before the attempt, so a
    // file that cannot be opened is not tried again and cannot hold up those behind it.
    const std::string path = g_pendingWorkspaces.front();
    g_pendingWorkspaces.pop_front();
    if (DataPresent()) {
        EnsureGraphEngine();
        if (OpenWorkspaceFile(path, true) && m_pWelcome && m_pWelcome->m_hWnd) m_pWelcome->PostMessage(WM_CLOSE);
    }
    // More files handed over by later starts: the next one once this one has settled.
    if (!g_pendingWorkspaces.empty() && m_hWnd)
        qvwin::PostWhenNoModalLoop(m_hWnd, WM_COMMAND, MainFrameIds::kOpenHandedWorkspace, 0);
}

// The common path for opening by name. It returns true only when the file was opened, and callers
// close the welcome panel on that. With ask true the current workspace is closed first, and a
// result other than 0 leaves it in place and returns false.
bool CMainFrame::OpenWorkspaceFile(std::string path, bool ask) {
    path = CanonicalWorkspacePath(path);
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined is treated as
    // missing.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        char text[4400];
        Facetra::FormatChecked(text, sizeof text, QVGUI::SharedText(QVGUI::kMissingWorkspaceText),
                               QVGUI::kMissingWorkspaceFallback,
                               "s", path.c_str());
        ::MessageBox(nullptr, text, QVGUI::SharedText(3004), MB_ICONHAND);
        return false;
    }
    EnsureGraphEngine();
    // Comes after the check that the file exists, so a wrong path does not cost the user the
    // workspace now open.
    if (ask && Send<long>(CmdDisp::CmdCloseWorkspace, 0) != 0) return false;
    Send<void*>(CmdDisp::CmdSetMainFrame, this);
    // The command takes a writable char*, which is why path is a parameter by value: the buffer is
    // this function's own and lives through the call.
    if (Send<char*>(CmdDisp::CmdOpenWorkspace, path.data()) == 1)
        return false;  // unreadable: the window manager said so
    // Reached only after a successful open, so a file that could not be read does not enter the
    // recent list.
    m_workspaceHasFile = 1;
    AddRecentWorkspace(path.c_str());
    if (m_pWelcome) m_pWelcome->UpdateLastWorkspaceButton();
    return true;
}

// Needs at least one open window, as it brings a file into the present workspace and, unlike
// opening, does not send CmdCloseWorkspace first.
void CMainFrame::ImportWorkspace() {
    if (!DataPresent()) return;
    if (!m_pWndManager || m_pWndManager->GetCount() == 0) return;
    std::string path = WorkspaceDialog(false, 376);
    if (!path.empty()) {
        Send<void*>(CmdDisp::CmdSetMainFrame, this);
        Send<char*>(CmdDisp::CmdImportWorkspace, path.data());
    }
    if (m_pWelcome && m_pWelcome->m_hWnd) m_pWelcome->PostMessage(WM_CLOSE);
}

void CMainFrame::SaveWorkspace() {
    if (!m_pWndManager || m_pWndManager->GetCount() == 0) return;
    m_workspaceHasFile = 1;
    // The path still holds the text set by NewWorkspace, so there is no file to write to yet and
    // the user has to choose one.
    if (m_workspacePath == QVGUI::ProgramText(367)) {
        SaveWorkspaceAs();
        return;
    }
    // The window manager replaces the file whole; nothing is deleted first.
    std::string path = m_workspacePath;
    Send<char*>(CmdDisp::CmdSaveWorkspace, path.data());
}

void CMainFrame::SaveWorkspaceAs() {
    if (!m_pWndManager || m_pWndManager->GetCount() == 0) return;
    m_workspaceHasFile = 1;
    std::string path = WorkspaceDialog(true, 372, true);
    if (path.empty()) return;
    Send<char*>(CmdDisp::CmdSaveWorkspace, path.data());
    std::error_code ec;
    // Looks for the file afterwards, so a save under a new name that produced nothing adds no dead
    // entry to the recent list.
    if (std::filesystem::exists(path, ec)) AddRecentWorkspace(path.c_str());
}

// Writes to a chosen file but leaves m_workspaceHasFile and the recent list as they were, unlike
// SaveWorkspaceAs.
void CMainFrame::WriteActiveWindowTo() {
    if (!m_pWndManager || m_pWndManager->GetCount() == 0) return;
    std::string path = WorkspaceDialog(true, 372);
    if (path.empty()) return;
    Send<char*>(CmdDisp::CmdWriteWorkspaceTo, path.data());
}

void CMainFrame::RevertWorkspace() {
    EnsureGraphEngine();
    if (Send<long>(CmdDisp::CmdCloseWorkspace, 0) != 0) return;
    Send<void*>(CmdDisp::CmdSetMainFrame, this);
    // A copy, so that the command gets a writable buffer that is not the member itself.
    std::string path = m_workspacePath;
    Send<char*>(CmdDisp::CmdOpenWorkspace, path.data());
    g_szCommandLineWorkspace[0] = '\0';
    g_strCommandLineWorkspace.clear();
}

void CMainFrame::NewSkyWindow() {
    EnsureGraphEngine();
    Send<CmdDisp::IOData>(CmdDisp::CmdCreateDocument, CmdDisp::IOData{nullptr, 1, this});
}

void CMainFrame::OpenRecentWorkspace(size_t index) {
    // Also covers the greyed item shown for an empty list: it carries kRecentFirst, giving index
    // 0, which is not below a size of 0.
    if (index >= m_recent.size()) return;
    std::string path = m_recent[index];
    EnsureGraphEngine();
    OpenWorkspaceFile(path, true);
}

// ---------------------------------------------------------------- other windows

bool CMainFrame::OpenBrowserFrame(bool help) {
    // A reference to the member itself, so the deletion and the new pointer below take effect in
    // the frame.
    CWnd*& slot = help ? m_pHelpBrowser : m_pBrowser;
    if (slot && ::IsWindow(slot->m_hWnd)) {
        BringUp(slot);
        return true;
    }
    delete slot;
    slot = nullptr;
    if (!Offers(GetServices().makeBrowser, "makeBrowser")) return false;
    slot = GetServices().makeBrowser(this, help, m_pDispatcher);
    return slot != nullptr;
}

void CMainFrame::OpenLecture(UINT id) {
    // Lectures are numbered from 1: the third item, kLectureFirst + 2, gives 3 and, with the
    // fallback pattern, Media\Lectures\Lect3\Script.txt.
    const int n = static_cast<int>(id - M::kLectureFirst) + 1;
    char script[300], lecture[300];
    Facetra::FormatChecked(script, sizeof script, QVGUI::ProgramText(150).c_str(), "Media\\Lectures\\Lect%d\\Script.txt",
                           "i", n);
    Facetra::FormatChecked(lecture, sizeof lecture, QVGUI::ProgramText(149).c_str(), "Media\\Lectures\\Lect_%d.txt", "i", n);
    std::string picture = QVGUI::ProgramText(151);
    // Looks again after each Retry, so the user can make the files available meanwhile. Cancel
    // returns before the open lecture is touched, which is why the old window is destroyed only
    // after this loop.
    while (!QuorvanePath::GetPath(script)) {
        std::string text = QVGUI::ProgramText(379), caption = QVGUI::ProgramText(380);
        if (::MessageBox(m_hWnd, text.c_str(), caption.c_str(), MB_RETRYCANCEL) == IDCANCEL) return;
    }
    if (m_pLectures && ::IsWindow(m_pLectures->m_hWnd)) m_pLectures->DestroyWindow();
    delete m_pLectures;  // closed or not, the window object is the frame's
    m_pLectures = nullptr;
    // The command id also serves as the text number, so each lecture's menu id needs a program
    // text with the same number for its title.
    std::string caption = QVGUI::ProgramText(32952) + ": " + QVGUI::ProgramText(id);
    if (Offers(GetServices().openLecture, "openLecture"))
        m_pLectures = GetServices().openLecture(this, script, lecture, picture.c_str(), caption.c_str());
}

void CMainFrame::PlayIntroduction() {
    std::string table = QVGUI::ProgramText(184);
    if (QuorvanePath::GetPath(table.c_str()) && Offers(GetServices().playIntroduction, "playIntroduction"))
        GetServices().playIntroduction(this, table.c_str());
}

void CMainFrame::OpenDiaryPage(int page) {
    if (Offers(GetServices().diary, "diary")) GetServices().diary(this, m_pDispatcher, m_activeId, page);
}

void CMainFrame::ToggleWelcomePanel() {
    if (m_pWelcome) {
        QVGUI::WelcomePanel* panel = m_pWelcome;
        // Cleared before the deletion, so code that runs while the panel is being destroyed does
        // not find a pointer to it.
        m_pWelcome = nullptr;
        delete panel;
        return;
    }
    std::FILE* stream = QVGUI::OpenLayoutStream("media:layouts:welcome.ldf");
    if (!stream) return;
    // The panel reads its file from the start, floating flag included.
    QVGUI::BasePanel::ms_pendingFields = nullptr;
    auto* panel = new QVGUI::WelcomePanel(this, stream);
    // A panel without a window failed to build and is discarded. m_pWelcome is set only after this
    // test, so the menu check stays off.
    if (!panel->m_hWnd) {
        delete panel;
        return;
    }
    m_pWelcome = panel;
    m_pWelcome->ParentControlsToFrames();
    m_pWelcome->AttachDispatcher(m_pDispatcher, -1);
}

void CMainFrame::SetHomeLocation() {
    if (!Offers(GetServices().homeLocation, "homeLocation")) return;
    // Only a confirmed dialog stores the new home and then applies it to the open windows; other
    // results leave both alone.
    if (GetServices().homeLocation(this) == kHomeLocationOk) {
        g_HomeLoc.SetRegData();
        if (m_pWndManager) m_pWndManager->ApplyHomeLocationToAll();
    }
}

void CMainFrame::OpenWebSite() {
    std::string address = QVGUI::ProgramText(162);
    // Until the project has a page of its own, the installed README is shown.
    if (address.find("://") == std::string::npos) {
        const char* path = QuorvanePath::GetPath(address.c_str());
        if (!path) return;
        address = std::string("file://") + path;
    }
    // xdg-open is watched to its end: when it cannot be started, or ends saying it found
    // nothing to show the page with, the user is told so and given the address to copy.
    const HWND frame = m_hWnd;
    const auto failed = [frame, address] {
        const std::string text = "The web site could not be opened: no web browser could be started for it (xdg-open failed).\n\n"
                                 "Its address is\n" + address;
        ::MessageBox(::IsWindow(frame) ? frame : nullptr, text.c_str(), "Web site", MB_OK | MB_ICONEXCLAMATION);
    };
    // The failure is reported once on either route: a program that did start reports through its
    // callback, and when StartWatched returns false the callback is never called, so failed runs
    // directly.
    if (!StartWatched({"xdg-open", address}, [failed](bool succeeded) {
            if (!succeeded) failed();
        }))
        failed();
}
