// QVGUI::TimePanel: the date-and-time page of a sky window.
//
// The panel shows the window's instant in one of three forms (local time, universal time,
// Julian date), lets the user type, spin and pick any field, set the time zone and the time
// step, step or run time forwards and backwards, follow the computer clock and link its
// window's time with other sky windows. Every change is sent to the engine as a command
// through the window's dispatcher (an envelope run as command 4); every change the engine
// reports comes back as the same command, is stored, marked in the changed mask and shown
// at the next deferred refresh (WM_COMMAND 1799 posted to itself).
//
// Commands handled on the window's dispatcher: 80 date, 166 time zone, 74 time step, 103
// clock flag, 165 follow-system-time byte, 81 set the computer's time, 88 the validity
// period of the centred object (the time-limit message, 2084). Sent: 80, 166, 74, 103,
// 165 and, once at the first size, 102.
//
// Running time: the forward and backward clocks subscribe a tick handler to the main timer
// (161 on the application dispatcher) and step once per tick. Linked panels (all time
// panels of the process are in one list) share date, step, clock state and the following
// of the computer clock.
//
// The panel lives as a page of a navigation pad; its step menu takes object periods from
// the pad's ephemeris object (none off a pad: a period item then changes nothing).
#ifndef QVPANELS_TIMEPANEL_H
#define QVPANELS_TIMEPANEL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BasePanel.h"
#include "mfc/CGdiObject.h"
#include "ControlGroups.h"
#include "HandlerTable.h"
#include "MenuValues.h"
#include "NPMenu.h"
#include "PanelFlags.h"
#include "TimeData.h"

namespace CmdDisp {
class CmdData;
class CmdDispatcher;
class HandlersItem;
}  // namespace CmdDisp

class CMenu;

namespace QVGUI {

class TimePanel : public BasePanel, public PanelFlags {
public:
    using TimeData = QVGUI::TimeData;

    static constexpr int kFlagCount = 7;
    static constexpr int kFolderCount = 4;
    static constexpr UINT kRefresh = 1799;
    static constexpr UINT kTimeLimit = 2084;
    static constexpr UINT kMinuteTimer = 1917;
    static constexpr UINT kMinuteMs = 60000;
    // Changed-mask bits of the deferred refresh.
    static constexpr std::uint32_t kDateBit = 1, kModeBit = 2, kStepBit = 4, kZoneBit = 8, kFollowBit = 16, kRunBit = 32;

    // windowId: the sky window's id; dispatcher: the window's (handlers go there, commands
    // are sent through it); parent: the window the panel is made in (its pad); layout: the
    // layout's data path ("media:layouts:timepanel.ldf").
    TimePanel(unsigned long windowId, CmdDisp::CmdDispatcher* dispatcher, CWnd* parent, const char* layout);
    ~TimePanel() override;

    // The application dispatcher, through which the clocks subscribe to the main timer.
    void SetAppDispatcher(CmdDisp::CmdDispatcher* dispatcher) { m_appDispatcher = dispatcher; }
    CmdDisp::CmdDispatcher* GetAppDispatcher() const { return m_appDispatcher; }

    // ---- sending (Part of every change the user makes)
    // SendDate: the instant within its bounds (a clamped instant is shown and sent; the
    // result is then 0), pushed to the linked panels first when propagate is set (unless
    // linked clocks run), then 80. Returned: 1 sent within bounds, 0 clamped.
    int SendDate(bool propagate);
    void SendTimeZone();
    void SendStep(bool propagate);
    void SendCharCommand(char running);
    void SendFollowSystemTime();

    // ---- the record and its fields
    // ParseDateInput: reads the fields of the current mode into the record. Returned: 1 when
    // the instant changed.
    int ParseDateInput();
    // AddStep: count units to a field (TimeData::AddStep). Returned: 1, 0 for another field.
    int AddStep(long field, long count);
    // RefreshTexts: formats and writes the date fields of all three modes.
    void RefreshTexts();
    void RefreshStepTexts();
    void RefreshZone();
    // UpdateControls: arranges the control groups for the time mode.
    void UpdateControls();
    void ApplyDateOrder();
    void SetSystemTime();
    void RefreshFromHomeLocation();
    void SaveState(Facetra::SettingsData& writer) const;

    // ---- menu entry points of the sky window and the window manager
    void ToggleRun();
    void PostCommand801();
    long GetFollowSystemTimeCheck() const;

    // ---- linking and running (all time panels of the process)
    static const std::vector<TimePanel*>& Panels();
    bool SetLinked(bool link);
    bool IsLinked() const { return m_linked != 0; }
    void UpdateLinkControls();
    void PropagateDate();
    void PropagateStep();
    void PropagateRun(bool forward);
    void PropagateStop();
    void PropagateFollowSystemTime(bool follow);
    void ApplyFollowSystemTime();
    bool IsRunningForward() const { return m_forward != nullptr; }
    bool IsRunningBackward() const { return m_backward != nullptr; }
    // The linked clocks run together (set by the panel that started them).
    static bool LinkedClocksRunning();
    // Tick handlers of the main timer.
    long OnForwardTick(unsigned long id, CmdDisp::CmdData* data);
    long OnBackwardTick(unsigned long id, CmdDisp::CmdData* data);

    // ---- PanelFlags
    long SetFlags(const std::int32_t* flags, int count) override;
    long GetFlags(std::int32_t* flags, int count) override;
    long GetFolderStates(std::int32_t* states, int count) override;
    bool ApplyFolderList(std::int32_t* states, int count) override;
    bool FillDropList(CWnd* list, int ctrlId, RECT buttonRect) override;
    // LoadBackground: lends the controls' image strip (bitmap 135) to every control.
    int LoadBackground(int flag) override;
    static constexpr UINT kControlCells = 135;

    // ---- command handlers (0 handled, 1 a foreign payload)
    long CmdSetDate(unsigned long id, CmdDisp::CmdData* data);        // 80
    long CmdSetTimeZone(unsigned long id, CmdDisp::CmdData* data);    // 166
    long CmdSetTimeStep(unsigned long id, CmdDisp::CmdData* data);    // 74
    long CmdTimeFlag(unsigned long id, CmdDisp::CmdData* data);       // 103
    long CmdTimeByte(unsigned long id, CmdDisp::CmdData* data);       // 165
    long CmdUseSystemTime(unsigned long id, CmdDisp::CmdData* data);  // 81
    long CmdTimeValidity(unsigned long id, CmdDisp::CmdData* data);   // 88

    // ---- for the sky window and tests
    const TimeData& Current() const { return m_current; }
    TimeData& Current() { return m_current; }
    const TimeData& Previous() const { return m_previous; }
    unsigned long GetWindowId() const { return m_windowId; }
    std::uint32_t GetChangedMask() const { return m_changed; }
    NPMenu<TSMenuData>* GetStepMenu() const { return m_stepMenu.get(); }
    CMenu* GetSwitchMenu() const { return m_switchMenu.get(); }
    CMenu* GetDateMenu() const { return m_dateMenu.get(); }
    const ControlGroups& Groups() const { return m_groups; }
    // OnStepUnitCommand: a unit of the step menu (kTropicalYearsItem-kSecondsItem); false for another id.
    bool OnStepUnitCommand(UINT id);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    // The captions of the three time modes (shared texts).
    static constexpr unsigned long kModeTexts[3] = {5098, 5099, 5102};
    // A field's two digits ("07") of the value's magnitude.
    static std::string Format2(long value);
    // Whether the home location reads the time on a 12-hour clock.
    static bool Clock12();

    void RegisterHandlers();
    void BuildMenus();
    void BuildGroups();
    void PostRefresh(std::uint32_t bits);
    void DeferredRefresh();
    void Send(unsigned long innerId, CmdDisp::CmdData* payload);
    // Texts
    void FormatDate();
    // JulianFieldText: the record's Julian date with as many decimals (9 to 5) as the Julian
    // date field shows whole in its font.
    std::string JulianFieldText() const;
    void WriteText(long id, const std::string& text);
    std::string ReadText(long id) const;
    void WriteDateFields();
    void SetFocusLists(const long order[3]);
    // Commands of the controls
    void OnFieldCommit(UINT id);
    void OnTyping(UINT id, LPARAM lParam);
    void OnSpin(UINT spin, UINT field, long count);
    void OnStepMenu(UINT id);
    void OnDateMenu(UINT id);
    void OnTimeMenu(UINT id);
    void OnSwitchMenu(UINT id);
    void FinishMenuChange(double before);
    void ReadStep();
    void ShowTimeLimit();
    // Running
    void RunButton(bool forward);
    void StepButton(int count);
    void StopButton();
    void LinkButton();
    void FollowButton();
    void StopFollowing();
    void StopClocks();
    CmdDisp::HandlersItem* SubscribeTick(bool forward);
    void SetButtonPressed(long id, bool pressed);
    void ToggleGroup(const char* name, bool open);
    void ReloadTimeMenu();

    double m_validFrom = 0, m_validTo = 0;
    std::int32_t m_validKind = -1;
    std::string m_objectName;
    TimeData m_current;
    TimeData m_previous;
    ControlGroups m_groups;
    std::int32_t m_flags[kFlagCount] = {1, 1, 1, 1, 1, 1, 1};
    unsigned long m_windowId = 0;
    CmdDisp::CmdDispatcher* m_dispatcher = nullptr;
    CmdDisp::CmdDispatcher* m_appDispatcher = nullptr;
    std::int32_t m_linked = 0;
    CmdDisp::HandlersItem* m_forward = nullptr;
    CmdDisp::HandlersItem* m_backward = nullptr;
    std::unique_ptr<NPMenu<TSMenuData>> m_stepMenu;
    std::unique_ptr<CMenu> m_switchMenu, m_dateMenu, m_timeMenu24, m_timeMenu12;
    std::uint32_t m_changed = 0;
    std::int32_t m_minuteTimer = kMinuteTimer;
    std::uint8_t m_messageShown = 0;
    std::uint8_t m_firstSize = 1;
    std::uint8_t m_ready = 0;
    bool m_refreshPosted = false;
    std::uint8_t m_appliedFollow = 0;  // the follow state last applied
    char m_engineRunning = 0;          // 103 as the engine last told it: 0 stopped, 1 forward, 2 backward
    CmdDisp::RegisteredHandlers m_handlers;  // the panel's commands on m_dispatcher
    CBitmap m_cells;
};

}  // namespace QVGUI

#endif  // QVPANELS_TIMEPANEL_H
