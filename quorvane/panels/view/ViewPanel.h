// QVGUI::ViewPanel: the view page of a sky window.
//
// The panel shows and edits how its window looks at the sky: the view mode (free, or held
// on the centre object), the centre object, the direction (a longitude and a latitude in
// a frame), the frame the coordinates are shown in, the base plane, the roll, the zoom, and
// the step of each of these for single steps and continuous movement. It never computes
// the view: every edit is sent to the engine as a command through the window's dispatcher
// (an envelope run as command 4), and every value it shows is what the engine reports
// back with the same command ids. Reports are stored (as reported and as being edited,
// ViewValues), marked in the changed mask and shown at the next deferred refresh
// (WM_COMMAND 1812 posted to itself, once per burst of reports).
//
// Commands handled on the window's dispatcher, in the order they are registered: 153, 64,
// 82, 154, 70, 69, 156, 85, 155, 65, 75, 157, 152, 410, 175 (each returns 1 for a payload
// of another type and 0 once stored; 157 always answers 1). Sent: 82, 152, 153, 156, 154,
// 64, 65, 75, 85, 155 (a step with unit 0), 70, 69, and 102 once at the first paint or size.
//
// Movements: the eight movement buttons subscribe a tick of their own to the main timer
// (161 on the application dispatcher) and leave it with 162; a tick at a limit or with a
// zero step posts the movement's stop command, so the movement ends at the limit.
#ifndef QVPANELS_VIEWPANEL_H
#define QVPANELS_VIEWPANEL_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BasePanel.h"
#include "ControlGroups.h"
#include "HandlerTable.h"
#include "MenuValues.h"
#include "NPMenu.h"
#include "PanelFlags.h"
#include "ViewValues.h"
#include "mfc/CGdiObject.h"
#include "orbitane.h"

namespace CmdDisp {
class CmdData;
class CmdDispatcher;
class HandlersItem;
}  // namespace CmdDisp

namespace Facetra {
class SettingsData;
}

class CMenu;

namespace QVGUI {

class ViewPanel : public BasePanel, public PanelFlags {
public:
    static constexpr int kGroupCount = 13;
    static constexpr int kFolderCount = 9;
    static constexpr UINT kRefresh = 1812;    // the deferred refresh
    static constexpr UINT kApplyPair = 1953;  // the direction kept from command 175
    static constexpr UINT kDialStrip = 202, kControlCells = 135;
    static constexpr double kNoRoll = -9999.0;  // the third value of a sent direction

    // The movements: their start buttons are kMovementButtons[m], their opposites m ^ 1.
    enum Movement { kLonUp, kLonDown, kLatUp, kLatDown, kRollUp, kRollDown, kZoomIn, kZoomOut, kMovementCount };
    static const std::array<long, kMovementCount> kMovementButtons;

    // windowId: the sky window's id; dispatcher: the window's (handlers go there, commands
    // are sent through it); parent: the window the panel is made in (its pad); layout: the
    // layout's data path ("media:layouts:viewpanel.ldf").
    ViewPanel(unsigned long windowId, CmdDisp::CmdDispatcher* dispatcher, CWnd* parent, const char* layout);
    ~ViewPanel() override;

    // The application dispatcher: the main timer's (161, 162) and find's (42).
    void SetAppDispatcher(CmdDisp::CmdDispatcher* dispatcher) { m_appDispatcher = dispatcher; }
    CmdDisp::CmdDispatcher* GetAppDispatcher() const { return m_appDispatcher; }

    // ---- command handlers (0 stored, 1 a foreign payload)
    long CmdViewByteA(unsigned long id, CmdDisp::CmdData* data);         // 152
    long CmdViewByteB(unsigned long id, CmdDisp::CmdData* data);         // 153
    long CmdSetTarget(unsigned long id, CmdDisp::CmdData* data);         // 64
    long CmdSetViewMode(unsigned long id, CmdDisp::CmdData* data);       // 82
    long CmdSetViewDirection(unsigned long id, CmdDisp::CmdData* data);  // 154
    long CmdViewStepB(unsigned long id, CmdDisp::CmdData* data);         // 70
    long CmdViewStepA(unsigned long id, CmdDisp::CmdData* data);         // 69
    long CmdViewByteC(unsigned long id, CmdDisp::CmdData* data);         // 156
    long CmdViewValueC(unsigned long id, CmdDisp::CmdData* data);        // 85
    long CmdViewStepC(unsigned long id, CmdDisp::CmdData* data);         // 155
    long CmdViewValueA(unsigned long id, CmdDisp::CmdData* data);        // 65
    long CmdViewValueB(unsigned long id, CmdDisp::CmdData* data);        // 75
    long CmdViewNotify157(unsigned long id, CmdDisp::CmdData* data);     // 157
    long CmdObjectRecord(unsigned long id, CmdDisp::CmdData* data);      // 410
    long CmdViewPointD(unsigned long id, CmdDisp::CmdData* data);        // 175

    // ---- PanelFlags: the 13 group states and the 9 folders
    long SetFlags(const std::int32_t* flags, int count) override { return SetGroupStates(flags, count); }
    long GetFlags(std::int32_t* flags, int count) override { return GetGroupStates(flags, count); }
    long GetFolderStates(std::int32_t* states, int count) override;
    // SetGroupStates: at most 13 states (else 0 and nothing changes): every group shown,
    // then those whose state is 0 hidden, a folder's inner groups only while it is shown;
    // the folders keep their open states. Returned: 1.
    long SetGroupStates(const std::int32_t* states, int count);
    // GetGroupStates: copies count states. Returned: 0 for more than 13, 1 otherwise
    // (nothing copied for fewer than 1).
    long GetGroupStates(std::int32_t* states, int count);
    // ApplyFolderList: closes the nine folders (last to first), then sets each to its entry.
    // Returned: false when a folder is missing.
    bool ApplyFolderList(std::int32_t* states, int count) override;
    // CloseFoldersToFit: closes open folders, those inside sections first and the lowest
    // first, until the panel is at most height pixels tall. Returned: false when it is still taller with every folder that
    // can close closed.
    bool CloseFoldersToFit(long height);

    // ---- panel operations
    // SetPositionPair: the direction dial's angles; flag 1 (the drag ended) sends them.
    void SetPositionPair(double* first, double* second, int flag) override;
    // LoadBackground: lends the dial strip (bitmap 202) to the dial and the controls' cells
    // (bitmap 135) to the spins, buttons and folders. Returned: 0 when a bitmap is missing.
    int LoadBackground(int flag) override;
    // PreparePopupMenu: the object menu's favourites and user objects from their files.
    void PreparePopupMenu(int ctrlId) override;
    // SaveState: "ViewPos", "ViewFold", "ViewState".
    void SaveState(Facetra::SettingsData& writer) const;

    // The view mode, for the sky window's direction tool.
    bool IsViewModeOn() const { return m_values.viewMode; }
    // SetViewModeOff: the view mode cleared, its button released and 82 sent with 0.
    void SetViewModeOff();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- the state, for the sky window and the tests
    const ViewValues& Values() const { return m_values; }
    const SSO_ID& Centre() const { return m_centre; }
    const SSO_ID& PreviousCentre() const { return m_previousCentre; }
    unsigned long GetWindowId() const { return m_windowId; }
    NPMenu<LO>* GetObjectMenu() const { return m_objectMenu.get(); }
    // The number menu on a pop-up button (554, 555, 557, 558, 559, 650, 651, 657), or null.
    NPMenu<double>* GetNumberMenu(long button) const;
    CMenu* GetFrameMenu(long button) const;  // 550, 553, 556
    bool IsMoving(Movement m) const { return m_movements[static_cast<std::size_t>(m)] != nullptr; }
    const ControlGroups& Groups() const { return m_groups; }
    // Refreshes that found something to show (one per burst of reports).
    int RefreshCount() const { return m_refreshCount; }

    // The ticks of the main timer, one for each movement.
    template <int M>
    long OnTick(unsigned long, CmdDisp::CmdData*) {
        Tick(static_cast<Movement>(M));
        return 0;
    }

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    using AngleGroup = std::array<long, 3>;

    void RegisterHandlers();
    void BuildMenus();
    void BuildObjectMenu();
    void BuildGroups();
    void PostRefresh(unsigned bits);
    void DeferredRefresh();
    void FirstShow();
    void Send(unsigned long innerId, CmdDisp::CmdData* payload);

    // ---- texts
    void WriteText(long id, const std::string& text);
    std::string ReadText(long id) const;
    void WriteGroup(const AngleGroup& ids, const AngleTexts& texts);
    AngleTexts ReadGroup(const AngleGroup& ids) const;
    void SelectAll(long id);
    const char* FrameName(char code) const;
    void RefreshFrameMenus();
    void RefreshDirectionFrame();
    void RefreshCoordinateFrame();
    void RefreshBasePlane();
    void RefreshCentre();
    void RefreshLongitude();
    void RefreshLatitude();
    void RefreshSlider();
    void RefreshLongitudeStep();
    void RefreshLatitudeStep();
    void RefreshRoll();
    void RefreshRollStep();
    void RefreshZoom();
    void RefreshZoomStep();
    AngleTexts LongitudeUnits() const;

    // ---- reading the edits: only a group whose texts differ from what the panel wrote
    // into it is read again (so that an untouched group keeps the exact value).
    bool ReadLongitude();
    bool ReadLatitude();
    bool ReadLongitudeStep();
    bool ReadLatitudeStep();
    bool ReadRoll();
    bool ReadRollStep();
    bool ReadZoom();
    bool ReadZoomStep();
    bool GroupEdited(const AngleGroup& ids, AngleTexts& texts);
    bool ReadAngle(const AngleGroup& ids, double& value, double (*parse)(const AngleTexts&, bool));

    // ---- sending
    // SendDirection: 154 with the history of both angles; asks first while the view mode
    // is on (No: the edits go back to the reported direction). Returned: whether sent.
    bool SendDirection();
    void SendRoll();
    void SendRollStep();
    void SendZoom();
    void SendZoomStep();
    void SendLongitudeStep();
    void SendLatitudeStep();
    void SendFrames(bool direction, bool coordinates, bool basePlane);
    void SendCentre();
    void SendViewMode();
    // KeepHistory: the reported value into its menu's "Previous" when the working value
    // differs enough and the quantity does not move; then the working value is reported.
    void KeepHistory(ReportedValue& value, double scale, bool moving, NPMenu<double>* menu, const std::string& label);
    // AskLeaveViewMode: while the view mode is on, the question; Yes clears it (button
    // released, 82 sent with 0), No releases button (when not 0). Returned: go on.
    bool AskLeaveViewMode(long button);

    // ---- controls
    void PointSpins(UINT id);
    void OnCommit(UINT id);
    void OnTyping(UINT id);
    void OnAngleSpin(UINT spin, UINT target, long delta);
    void OnZoomSpin(UINT spin, long delta);
    void OnNumberMenu(UINT button, UINT item);
    void OnFrameMenu(UINT button, UINT item);
    void OnObjectMenu(UINT item);
    void ToggleViewMode();
    void SingleStep(Movement m);
    void SetButtonPressed(long id, bool pressed);

    // ---- movements
    void StartMovement(Movement m);
    void StopMovement(Movement m);
    void ReadMovingQuantity(Movement m);
    void Tick(Movement m);
    void PostStop(UINT id);

    ViewValues m_values;
    SSO_ID m_centre;
    SSO_ID m_previousCentre;
    double m_pair[2] = {0, 0};  // the direction of command 175
    unsigned long m_windowId = 0;
    CmdDisp::CmdDispatcher* m_dispatcher = nullptr;
    CmdDisp::CmdDispatcher* m_appDispatcher = nullptr;
    CmdDisp::RegisteredHandlers m_handlers;  // the panel's commands on m_dispatcher
    std::array<CmdDisp::HandlersItem*, kMovementCount> m_movements{};
    std::unique_ptr<NPMenu<LO>> m_objectMenu;
    std::map<long, std::unique_ptr<NPMenu<double>>> m_numberMenus;  // by button
    std::map<long, std::unique_ptr<CMenu>> m_frameMenus;            // 550, 553, 556
    std::map<long, std::string> m_written;  // the texts the panel last wrote, by edit
    ControlGroups m_groups;
    std::int32_t m_groupStates[kGroupCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The open states of the folders as last set or seen shown: a hidden folder keeps its own.
    std::int32_t m_folderStates[kFolderCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    CBitmap m_cells;
    CBitmap m_dial;
    std::uint8_t m_firstPaint = 1;
    std::uint8_t m_ready = 0;
    bool m_refreshPosted = false;
    int m_refreshCount = 0;
};

}  // namespace QVGUI

#endif  // QVPANELS_VIEWPANEL_H
