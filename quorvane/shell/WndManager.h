// QVGUI::WndManager: the set of sky windows, the active one, and the workspace files.
//
// The window manager answers the window and workspace commands on the application
// dispatcher: it builds a sky window when the engine has made a document for it (20),
// keeps the active window (23), destroys windows (22) and closes the workspace (28), and
// writes (25, 34), reads (26) and imports (33) workspace files. The main frame reaches the
// active window's panels, tools, view options and time and location shortcuts through it.
//
// A workspace file is a settings file (Facetra::SettingsData): the record (0, 'WRKS') holds
// section 'wrks' with "NumberOfWindows"; records (k, 'WNDS'), k = 1 .. n, are the windows'
// own (QvWindow::SaveSettings); the engine adds its records on command 5.
//
// Saving never loses the old file: the whole workspace is written into a temporary file
// beside the target, checked, and renamed over it; on failure the old file stays as it was
// and a message says so.
#ifndef QUORVANE_SHELL_WNDMANAGER_H
#define QUORVANE_SHELL_WNDMANAGER_H

#include <map>
#include <string>

#include "CmdData.h"
#include "CmdDispatcher.h"
#include "HandlerTable.h"

class CWnd;

// The command text kept for the next sky window (filled by the main frame when a command
// text arrives while no sky window is open; replayed as command 44 once a window exists).
extern char g_szPendingCommandText[512];
extern char g_szPendingCommandName[128];

namespace QVGUI {

class QvWindow;

class WndManager {
public:
    // Registers the fourteen handlers on the application dispatcher.
    explicit WndManager(CmdDisp::CmdDispatcher* dispatcher);
    // Closes every window, deletes every window object and removes the handlers.
    virtual ~WndManager();
    WndManager(const WndManager&) = delete;
    WndManager& operator=(const WndManager&) = delete;

    // ---- handlers (application dispatcher); 0 handled, 1 a foreign payload unless noted
    long OnCreateSkyWindow(unsigned long id, CmdDisp::CmdData* data);     // 20
    long OnNewWorkspace(unsigned long id, CmdDisp::CmdData* data);        // 21; 1 when the close was cancelled
    long OnDestroySkyWindow(unsigned long id, CmdDisp::CmdData* data);    // 22
    long OnActivateSkyWindow(unsigned long id, CmdDisp::CmdData* data);   // 23; 1 unknown id or already active
    long OnRebuildFilterPanel(unsigned long id, CmdDisp::CmdData* data);  // 24
    long OnSaveWorkspace(unsigned long id, CmdDisp::CmdData* data);       // 25
    long OnOpenWorkspace(unsigned long id, CmdDisp::CmdData* data);       // 26; 1 when the file cannot be read
    long OnSetMainFrame(unsigned long id, CmdDisp::CmdData* data);        // 27
    long OnCloseWorkspace(unsigned long id, CmdDisp::CmdData* data);      // 28; 1 when the user cancelled
    long OnCustomizeNavPanels(unsigned long id, CmdDisp::CmdData* data);  // 29
    long OnCountSkyWindows(unsigned long id, CmdDisp::CmdData* data);     // 30; the number of windows
    long OnImportWorkspace(unsigned long id, CmdDisp::CmdData* data);     // 33
    long OnWriteWorkspaceTo(unsigned long id, CmdDisp::CmdData* data);    // 34
    long OnIgnore40(unsigned long id, CmdDisp::CmdData* data);            // 40; always 1

    // ---- services of the main frame, on the active window. Without an active window they
    // do nothing; the checks answer 0 and GetCurrentTool -1. Checks: 0 unavailable,
    // 1 enabled without a check mark, 2 checked.
    QvWindow* GetActiveWindow() const { return m_pActive; }
    long GetActiveWindowId() const { return m_activeId; }
    long GetFilterPanelCheck();
    void ToggleFilterPanel();
    long GetViewOptionState(unsigned long tag);
    void ToggleViewOption(unsigned long tag);
    long GetTimePanelCheck();
    void ToggleTimePanel();
    long GetViewPanelCheck();
    void ToggleViewPanel();
    long GetLocationPanelCheck();
    void ToggleLocationPanel();
    long GetToolPanelCheck();
    void ToggleToolPanel();
    void OpenMovieRecorder();
    long GetCurrentTool();
    void SelectTool(long tool);  // 7001 .. 7004
    void ToggleRun();
    void SetSystemTime();
    long GetFollowSystemTimeCheck();
    void PostCommand801();
    void SendLocationCommand();
    // Undo and redo: an envelope {183 or 184, inner type 0, the active window's id, no
    // payload} run as command 4 on the application dispatcher, then deleted.
    void SendCommand183();
    void SendCommand184();
    // The active window's undo / redo availability (commands 183 / 184) is not 0.
    bool GetActiveFlag117();
    bool GetActiveFlag118();

    // ---- services on every window, in ascending id order
    void UpdateAllFilterPanels();
    void UnlinkAllTimePanels();
    void ApplyHomeLocationToAll();
    // The window of that id, or null.
    QvWindow* FindWindow(long id) const;
    // Restores every window and tiles them below the main frame (how: 1 in rows, 0 in
    // columns); nothing without windows.
    void TileAll(unsigned int how);
    // Asks the engine for windows 1 .. n of the workspace at path (command 0 for each; the
    // engine answers with 20, which builds the window from its record).
    void CreateWindows(long n, const char* path);

    // The number of windows.
    long GetCount() const { return static_cast<long>(m_windows.size()); }
    // Whether the open windows hold anything their workspace file does not: true when
    // windows are open and the workspace was never saved or loaded, or when the workspace
    // written now differs from the file last saved or loaded; false without windows.
    bool IsModified();
    // The dispatcher given at construction.
    CmdDisp::CmdDispatcher* GetDispatcher() const { return m_pDispatcher; }

private:
    // Runs id on the application dispatcher with a payload of one value (type 4, address
    // 0); 1 without a dispatcher.
    template <typename T>
    long Send(unsigned long id, const T& value);
    long Activate(unsigned long id);
    // 25 and 34: the workspace (all windows, or the active one alone) written to path.
    long SaveHandler(CmdDisp::CmdData* data, bool activeOnly);
    // Undo (183) or redo (184) of the active window's document.
    void SendUndoRedo(unsigned long innerId);
    // Writes the workspace (all windows, or the active one alone) into a temporary file and
    // renames it over path; false (the old file untouched) when any step failed.
    bool WriteWorkspace(const char* path, bool activeOnly);
    // Writes the workspace into the file temp and checks that it reads back whole; false
    // (and the file removed) when any step failed.
    bool WriteWorkspaceFile(const std::string& temp, bool activeOnly);
    // The number of windows to open from a file: its "NumberOfWindows" (16-bit), at most
    // the window records the file holds and at most 64; 0 for a negative count.
    long ReadWindowCount(const char* path, bool* readable);
    void CloseAllWindows();
    void ShowSaveFailure(const char* path);

    CWnd* m_pMainFrame = nullptr;
    std::map<long, QvWindow*> m_windows;  // ascending id; a null entry: deleted while closing all
    QvWindow* m_pActive = nullptr;
    long m_activeId = -1;
    CmdDisp::CmdDispatcher* m_pDispatcher = nullptr;
    CmdDisp::RegisteredHandlers m_handlers;  // this manager's commands on m_pDispatcher
    const char* m_pszPath = nullptr;  // workspace being read or written, null otherwise
    long m_windowNumber = 1;          // number inside the workspace of the window being made
    int m_eraseOnDestroy = 1;         // 0 while the whole workspace closes
    std::string m_savedFile;          // the workspace file last saved whole or opened; empty: none
    // A new workspace as it was made (comparable bytes, see IsModified); empty: none taken.
    std::string m_newBaseline;
    // The workspace as it would be saved now, with what a save does not keep (a running
    // clock's instant) taken out; false when it cannot be written.
    bool ComparableNow(std::string& bytes);
};

// The most windows a workspace file opens.
constexpr long kMaxWorkspaceWindows = 64;

}  // namespace QVGUI

#endif  // QUORVANE_SHELL_WNDMANAGER_H
