// QVGUI::QvWindow: one sky window.
//
// A top-level pop-up window, owned by the main frame, in which the engine draws the sky,
// with a status bar and the floating panels that steer it (time, location and view panels
// on navigation pads, the sky-filters panel, the tool panel). The window is also a command
// dispatcher: its panels register their handlers on it and send through it; it forwards
// engine requests (4) and main-frame requests (176) to the application dispatcher, and the
// engine reports to the window and its panels by running commands on it.
//
// The window draws its own caption: active exactly when the window manager holds it as the
// active window, whichever window has the keyboard focus.
//
// Input: keys and mouse tools become engine commands; the mouse tool is the tool panel's
// (7001 select, 7002 change direction, 7003 change zoom, 7004 measure), 7001 without one.
//
// Panels: each construction step that builds a panel is its own function. When a navigation
// pad cannot be created, the steps stop there and the window goes on without the panels
// not yet built (the filter and tool panels are built only after the three on the pads);
// a panel service of a missing panel gives its missing-panel answer.
#ifndef QUORVANE_SHELL_QVWINDOW_H
#define QUORVANE_SHELL_QVWINDOW_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CmdDispatcher.h"
#include "PayloadTypes.h"
#include "SphCoor.h"
#include "mfc/CGdiObject.h"
#include "mfc/CStatusBarCtrl.h"
#include "mfc/CWnd.h"
#include "ToolPanel.h"

struct SSO_ID;

namespace Facetra {
class SettingsData;
}

namespace QVGUI {

class BasePanel;
class TimePanel;
class ViewPanel;
class LocationPanel;
class NavigPadWnd;
class FilterPanel;
class CMovieRecorder;
class CRubberRect;

class QvWindow : public CWnd, public CmdDisp::CmdDispatcher, public ToolOwner {
public:
    // windowId: given by the engine (20); appDispatcher: the application's; mainFrame: the
    // owner (any frame window serves); workspace: the file the window's record is read
    // from, null for a new window; number: the window's record number in it.
    QvWindow(unsigned long windowId, CmdDisp::CmdDispatcher* appDispatcher, CWnd* mainFrame, const char* workspace,
             unsigned long number);
    ~QvWindow() override;

    unsigned long GetWindowId() const { return m_windowId; }

    // Writes the window's record (number, 'WNDS') into the workspace at path: "WndRect",
    // "WndState", the panels' keys, "FilterState" and "ActiveObjects". false when the
    // record could not be written.
    bool SaveSettings(unsigned long number, const char* path);

    // ---- handlers on the window's own dispatcher (0 handled, 1 a foreign payload)
    long OnEngineRequest(unsigned long id, CmdDisp::CmdData* data);    // 4
    long OnToApplication(unsigned long id, CmdDisp::CmdData* data);    // 176
    long OnRedrawWindow(unsigned long id, CmdDisp::CmdData* data);     // 56
    long OnSetViewSettings(unsigned long id, CmdDisp::CmdData* data);  // 99
    long OnSetWindowState16(unsigned long id, CmdDisp::CmdData* data); // 101
    long OnSetObjectList(unsigned long id, CmdDisp::CmdData* data);    // 147
    long OnShowViewCoords(unsigned long id, CmdDisp::CmdData* data);   // 167
    long OnShowValueA(unsigned long id, CmdDisp::CmdData* data);       // 168
    long OnShowValueB(unsigned long id, CmdDisp::CmdData* data);       // 169
    long OnUndo(unsigned long id, CmdDisp::CmdData* data);             // 183
    long OnRedo(unsigned long id, CmdDisp::CmdData* data);             // 184
    long OnWindowNotify189(unsigned long id, CmdDisp::CmdData* data);  // 189

    // ---- services of the main frame and the window manager. Checks: 0 unavailable,
    // 1 without a check mark, 2 checked.
    long FilterPanelCheck();
    long GetCommandState(unsigned long tag);
    long ToggleViewOption(unsigned long tag);
    long TimePanelCheck();
    long ViewPanelCheck();
    long LocationPanelCheck();
    long ToolPanelCheck();
    long CloseFilterPanel(bool toggle);
    long ToggleTimePanel();
    long ToggleViewPanel();
    long ToggleLocationPanel();
    long ToggleToolPanel();
    void OpenMovieRecorder();
    CMovieRecorder* GetMovieRecorder() const { return m_pMovieRecorder; }
    // The tool panel's current tool (7001 .. 7004); -1 without a tool panel.
    virtual long GetCurrentTool();
    virtual void SelectTool(long tool);
    long ReloadFilterSettings();
    void TimeToggleRun();
    void TimeResetDate();
    long GetFollowSystemTimeCheck();
    void TimeCommand801();
    void TimeUnlink();
    void LocationRefresh();
    void ApplyHomeLocation();
    void HidePanels();
    void ShowPanels();
    void CreateFilterPanel();
    FilterPanel* GetFilterPanel() const { return m_pFilterPanel; }
    void CustomiseNavigationPad(CWnd* mainFrame);
    long GetUndoValue() const { return m_undo; }
    long GetRedoValue() const { return m_redo; }

    // The window manager marks its active window; the caption is drawn active exactly then.
    void SetStayActive(bool active);
    bool GetStayActive() const { return m_stayActive; }

    // ---- state, for the window manager and tests
    const RECT& GetWndRect() const { return m_wndRect; }
    std::uint8_t GetWndState() const { return m_wndState; }
    short GetWindowState16() const { return m_windowState16; }
    Facetra::SettingsData* GetViewSettings() const { return m_pViewSettings; }
    CStatusBarCtrl* GetStatusBar() const { return m_pStatusBar; }
    // PanelArea: where the window's floating panels are placed: the work area below the main
    // frame (its caption buttons and menus) and above the window's status bar.
    RECT PanelArea() const;
    long GetLastRedrawValue() const { return m_lastRedraw; }

    // ---- ToolOwner: the view held on its centre object (the view panel's view mode)
    bool IsViewModeOn() override;
    void SetViewModeOff() override;
    TimePanel* GetTimePanel() const { return m_pTimePanel; }
    LocationPanel* GetLocationPanel() const { return m_pLocationPanel; }
    ViewPanel* GetViewPanel() const { return m_pViewPanel; }
    // SkyAreaSize: the part of the client area the engine draws the sky in (above the status
    // bar), as the last size message gave it.
    SIZE SkyAreaSize() const { return m_clientSize; }
    ToolPanel* GetToolPanel() const { return m_pToolPanel; }
    NavigPadWnd* GetFirstPad() const { return m_pFirstPad; }

    // The window class of every sky window.
    static const char* ClassName();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnNcDestroy() override;
    void OnPaint() override;
    void OnNcPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnTimer(UINT_PTR id) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnSizing(UINT side, LPRECT rect) override;

    // ---- construction steps
    void ReadWindowSettings(Facetra::SettingsData& settings);
    void RegisterHandlers();
    void AttachToEngine();
    bool CreateSkyWindow(bool fromWorkspace);
    bool BuildTimePanel(Facetra::SettingsData& settings, bool fromWorkspace);
    bool BuildLocationPanel(Facetra::SettingsData& settings);
    bool BuildViewPanel(Facetra::SettingsData& settings, bool fromWorkspace);
    // The pads' current pages: shown again as saved ("PadPage"), and written.
    void SelectSavedPages(Facetra::SettingsData& settings);
    void SavePadPages(Facetra::SettingsData& settings) const;
    // TogglePanelPage: shows or hides a panel's page on its pad. Returned: 0 without a pad.
    long TogglePanelPage(BasePanel* panel);
    void GivePanelsDispatcher();
    void BuildFilterPanel(Facetra::SettingsData& settings, bool fromWorkspace);
    void BuildToolPanel(Facetra::SettingsData& settings, bool fromWorkspace);
    void RememberFilterPanel();
    void ShowRememberedFilters();
    // A navigation pad 162 x 25 at (x, y); null when it cannot be made.
    NavigPadWnd* CreateNavigationPad(int x, int y);

    // ---- sending
    // Runs an engine request: an envelope {inner id, inner type, this window, payload}
    // through CmdEngineRequest (4) on the application dispatcher, with runType and address.
    void SendToEngine(unsigned long innerId, CmdDisp::CmdData* payload, long innerType = 4, long runType = 4,
                      long address = 0);
    void SendPoint(unsigned long innerId, POINT p);
    void SendChar(unsigned long innerId, char value);
    // DeferredRun(id, type, payload, window id << 16, flag) on the application dispatcher.
    void Deferred(unsigned long id, long type, CmdDisp::CmdData* payload, long flag = 0);

    // ---- input helpers
    long MouseTool();
    // The modifier flags the tool forces (Shift, Control) on top of the message's flags.
    UINT ApplyToolFlags(long tool, UINT flags);
    bool AltDown() const;
    // The rubber band of the zoom and measure tools: begun at the press, tracked while the
    // button is down, ended at the release (the band's rectangle, empty when none).
    void BeginBand(POINT start, long tool);
    void TrackBand(POINT point, bool show, long tool);
    RECT EndBand(long tool);
    SIZE BandSize() const;
    // RedrawBandArea: the sky under the band's old and new places drawn again at once.
    void RedrawBandArea(const RECT& before, const RECT& after);
    // True while the engine prints: the window then paints nothing.
    static bool EnginePrinting();
    // Status texts: view coordinates (167), distance (168), field of view (169 and zoom).
    std::string ViewCoordsText() const;
    std::string DistanceText() const;
    std::string FieldText(double d, double extentV, double extentH) const;
    void ShowFieldText(double d, double extentV, double extentH);
    void ShowViewCoordsText();
    void ShowDistanceText();
    // LayOutStatusBar: the status bar's parts, the field's as wide as its widest text in the
    // bar's font; StatusTextWidth: the width of text in that font.
    void LayOutStatusBar();
    int StatusTextWidth(const std::string& text) const;
    // PointerOverSky: whether the pointer is over the sky (the client area, or the movie
    // recorder's area on it); client gets its place in client coordinates.
    bool PointerOverSky(POINT* client);
    // RefreshPointerReadout: the engine asked again for the read-out of the pointer's place
    // (of the centre when the pointer is not over the sky), as after the view changed; the
    // window posts itself kPointerReadoutCommand for it on the engine's redraw notice.
    void RefreshPointerReadout();
    static constexpr UINT kPointerReadoutCommand = 1025;
    // The other commands the window posts itself: the filter panel's notice (the panel's
    // control id; lParam 1 its window went, 0 the window state changed), the object menu,
    // the status texts of the view's coordinates, of the distance and of the field, and
    // showing the window in its stored state.
    static constexpr UINT kFilterPanelNotice = 10, kObjectMenuCommand = 148, kViewCoordsCommand = 167;
    static constexpr UINT kDistanceCommand = 168, kFieldCommand = 169, kShowByStateCommand = 1024;
    bool m_readoutPending = false;
    void ShowObjectMenu();
    void ChooseObject(int index);
    void RefreshView();

    // ---- caption
    void PaintCaption();
    HBITMAP& CaptionBitmap(bool active) { return active ? m_captionActive : m_captionInactive; }

    CStatusBarCtrl* m_pStatusBar = nullptr;  // owned
    TimePanel* m_pTimePanel = nullptr;       // pages of navigation pads (the pads own them)
    ViewPanel* m_pViewPanel = nullptr;
    LocationPanel* m_pLocationPanel = nullptr;
    CRubberRect* m_pRubberRect = nullptr;    // owned
    POINT m_anchor{0, 0};     // button-down anchor of a zoom or measure band
    POINT m_lastClick{0, 0};  // where the last click (72) was
    POINT m_dragPoint{0, 0};  // last point of a direction-tool drag
    ToolPanel* m_pToolPanel = nullptr;          // owned
    CMovieRecorder* m_pMovieRecorder = nullptr; // owned; null until opened
    unsigned long m_windowId = 0;
    long m_lastRedraw = 0;                      // value of the last 56
    CmdDisp::CmdDispatcher* m_pAppDispatcher = nullptr;
    NavigPadWnd* m_pFirstPad = nullptr;
    FilterPanel* m_pFilterPanel = nullptr;      // owned; null while closed
    Facetra::SettingsData* m_pViewSettings = nullptr;  // the engine's (99)
    short m_windowState16 = 0;                  // 101
    RECT m_filterRect{0, 0, 0, 0};              // remembered filter-panel rectangle
    long m_filterExpansion = 0;
    long m_activeObjects[3] = {-1, -1, -1};
    RECT m_wndRect{0, 0, 0, 0};                 // normal window rectangle (screen)
    SIZE m_clientSize{0, 0};                    // the sky area: the client less the status bar
    SIZE m_fullScreen{0, 0};
    bool m_shiftHeld = false;
    bool m_spaceHeld = false;
    bool m_pointerMoved = false;
    bool m_dragging = false;
    bool m_doubleClickPending = false;
    bool m_noZoomOnRelease = false;
    SphViewCoor m_viewCoords{};   // 167
    double m_distance = 0.0;      // 168
    double m_fieldFactor = 0.0;   // tan(v / 2) of 169
    bool m_mouseTimerRunning = false;
    std::uint8_t m_wndState = 0;  // 0 normal, 1 minimised, 2 maximised
    bool m_applyViewOnFirstTick = true;
    long m_captionState = -1;     // the state the caption was last drawn in
    bool m_beingSized = false;
    CFont m_captionFont;
    RECT m_captionRect{0, 0, 0, 0};  // size of the cached caption bitmaps
    HBITMAP m_captionActive = nullptr;
    HBITMAP m_captionInactive = nullptr;
    bool m_gradientCaptions = false;
    CWnd* m_pMainFrame = nullptr;
    long m_undo = 0;
    long m_redo = 0;
    bool m_showWithStoredState = true;
    bool m_stayActive = false;
    bool m_deleting = false;       // deleted while its window still existed
    bool m_filterStepRan = false;  // the filter panel's construction step ran
    std::vector<SSO_ID> m_objects;  // copied from the last 147
    long m_bandTool = -1;           // the mouse tool the rubber band reads
    unsigned long m_number = 0;
    // The keys of panels that were not built, as read: written back unchanged on saving,
    // so that a workspace keeps them.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> m_keptKeys;
};

}  // namespace QVGUI

#endif  // QUORVANE_SHELL_QVWINDOW_H
