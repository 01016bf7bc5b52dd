// QVGUI::LocationPanel: the location page of a sky window.
//
// The panel shows and sets where the observer is: the location mode (on a body's surface,
// above it, in its orbit, above the ecliptic and further out), the centre object, the
// position (longitude, latitude, distance with its unit) and the steps that move it. It
// keeps its own copy of the state (LocationData), learns the engine's state through the
// notices on the sky window's dispatcher (89, 90, 91, 76, 77, 78, 149, 150, 151), and sends
// every change the user makes back as a command (an envelope run as command 4 with the
// window's id). Notices only store values and mark bits; the fields are rewritten once per
// burst by the deferred refresh (WM_COMMAND 1380 posted to itself), bit by bit in a fixed
// order.
//
// Continuous movements (buttons 500, 505, 506, 510, 511, 515) subscribe a tick handler to
// the main timer (161 on the application dispatcher) and leave it through 162.
//
// The panel lives as a page of a navigation pad, whose ephemeris object gives the centre's
// equatorial radius; off a pad the radius is unknown (-1): the default distance is then
// 10 km, the radius items of the distance menu change nothing and the radius bounds of the
// distance are skipped.
#ifndef QVPANELS_LOCATIONPANEL_H
#define QVPANELS_LOCATIONPANEL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BasePanel.h"
#include "ControlGroups.h"
#include "HandlerTable.h"
#include "Edit.h"
#include "LocationData.h"
#include "MenuValues.h"
#include "NPMenu.h"
#include "PanelFlags.h"
#include "mfc/CGdiObject.h"

namespace CmdDisp {
class CmdData;
class CmdDispatcher;
class HandlersItem;
}  // namespace CmdDisp
namespace Facetra {
class SettingsData;
}

namespace QVGUI {

class LocModMenu;
class LonLatSlider;

class LocationPanel : public BasePanel, public PanelFlags, private LocationLookups {
public:
    using POS = MenuPosition;

    static constexpr UINT kRefresh = 1380;
    static constexpr int kFlagCount = 11;
    static constexpr int kFolderCount = 7;
    static constexpr int kModeMenus = 9;
    // Changed-mask bits of the deferred refresh.
    static constexpr std::uint32_t kModeBit = 0x001, kCentreBit = 0x002, kCaptionBit = 0x004,
                                   kLatitudeBit = 0x008, kLatStepBit = 0x010, kLongitudeBit = 0x020,
                                   kLonStepBit = 0x040, kDistanceBit = 0x080, kDistStepBit = 0x100,
                                   kEndBit = 0x200;
    // The continuous movements, indexes of m_RunItems.
    enum Run { kLonUp, kLonDown, kLatUp, kLatDown, kDistUp, kDistDown, kRunCount };

    // appDispatcher: the application's (main timer, find); windowId: the sky window's id,
    // stamped into every command; dispatcher: the window's (handlers and commands); parent:
    // the pad the panel is made in; layout: "media:layouts:locationpanel.ldf".
    LocationPanel(CmdDisp::CmdDispatcher* appDispatcher, unsigned long windowId, CmdDisp::CmdDispatcher* dispatcher,
                  CWnd* parent, const char* layout);
    ~LocationPanel() override;

    // ---- senders (each an envelope run as 4 on the window's dispatcher)
    long SendLocationMode();         // 89, after ApplyModeDefaults
    void SendCentreObject();         // 90
    void SendPosition();             // 91, with the history entries and 186 first
    void SendPositionName();         // 186
    void SendLonStep();              // 76
    void SendLatStep();              // 77
    void SendDistStep();             // 78
    void SendApplyView();            // 102
    void SendTarget();               // 64, not in mode 0

    // ---- fields read back (the parsers of the typed texts)
    bool ParseLongitude();
    bool ParseLatitude();
    bool ParseDistance();
    void ParseDistStep();
    void ParseLatStep();
    void ParseLonStep();
    bool ClampDistance();
    void SetDefaultDistance();

    // ---- refreshes (Format, then the controls, notices off while they are written)
    void RefreshMode();
    void RefreshCentre();
    void RefreshPositionName();
    void RefreshLongitude();
    void RefreshLatitude();
    void RefreshLonStep();
    void RefreshLatStep();
    void RefreshDistance();
    void RefreshDistStep();
    void UpdateSlider();
    void UpdateModeMenus();
    void UpdateHemisphereItems();

    // ---- going home and the mode's defaults
    void GoHome();
    // FollowHome: the home location changed; an observer who stands at home goes with it.
    void FollowHome();
    bool ApplyModeDefaults();
    // The centre's equatorial radius in km from the pad's ephemeris object; -1 off a pad.
    double CentreRadius() const;

    // ---- menu picks (true when the command was taken)
    bool PickLongitude(UINT command);
    bool PickLatitude(UINT command);
    static bool PickAngleStep(UINT command, double& value, double limit);
    bool PickDistance(UINT command);
    bool PickDistStepUnit(UINT command);
    std::string FindPositionName(double lon, double lat, std::uint32_t flag, long body) const;
    // TakeFoundPlace: a place chosen in the place finder (radians, east longitude), named;
    // on the Earth, the window's time zone becomes the place's (ZoneInformationOfPlace, by
    // its country) where the tz database knows it, sent as command 166.
    void TakeFoundPlace(double latitude, double longitude, const std::string& name, const std::string& country);

    // ---- saved state, folders and shown items
    void SaveState(Facetra::SettingsData& settings) const;
    int ApplyShownItems(const std::int32_t* flags, int count);
    int GetShownItems(std::int32_t* out, int count) const;
    long SetFlags(const std::int32_t* flags, int count) override;
    long GetFlags(std::int32_t* flags, int count) override;
    long GetFolderStates(std::int32_t* states, int count) override;
    bool ApplyFolderList(std::int32_t* states, int count) override;
    void PreparePopupMenu(int ctrlId) override;
    void SetPositionPair(double* longitude, double* latitude, int flag) override;
    int LoadBackground(int flag) override;
    void SetSpinTarget(long controlId);

    // ---- the ticks of the continuous movements
    long TickLonUp(unsigned long id, CmdDisp::CmdData* data);
    long TickLonDown(unsigned long id, CmdDisp::CmdData* data);
    long TickLatUp(unsigned long id, CmdDisp::CmdData* data);
    long TickLatDown(unsigned long id, CmdDisp::CmdData* data);
    long TickDistUp(unsigned long id, CmdDisp::CmdData* data);
    long TickDistDown(unsigned long id, CmdDisp::CmdData* data);

    // ---- notices of the engine (0 taken, 1 a foreign payload)
    long OnLocationMode(unsigned long id, CmdDisp::CmdData* data);  // 89
    long OnCentreObject(unsigned long id, CmdDisp::CmdData* data);  // 90
    long OnPosition(unsigned long id, CmdDisp::CmdData* data);      // 91
    long OnLonStep(unsigned long id, CmdDisp::CmdData* data);       // 76
    long OnLatStep(unsigned long id, CmdDisp::CmdData* data);       // 77
    long OnDistStep(unsigned long id, CmdDisp::CmdData* data);      // 78
    long OnDistance(unsigned long id, CmdDisp::CmdData* data);      // 149
    long OnLocationFlag(unsigned long id, CmdDisp::CmdData* data);  // 150
    long OnModeByte(unsigned long id, CmdDisp::CmdData* data);      // 151

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- for the sky window and the tests
    const LocationData& Loc() const { return m_Loc; }
    LocationData& Loc() { return m_Loc; }
    std::uint32_t GetChangedMask() const { return m_ChangedMask; }
    unsigned long GetWindowId() const { return m_WindowId; }
    bool IsRunning(Run run) const { return m_RunItems[run] != nullptr; }
    NPMenu<double>* GetLonMenu() const { return m_pLonMenu.get(); }
    NPMenu<double>* GetLatMenu() const { return m_pLatMenu.get(); }
    NPMenu<Facetra::Step>* GetDistMenu() const { return m_pDistMenu.get(); }
    NPMenu<Facetra::Step>* GetDistStepMenu() const { return m_pDistStepMenu.get(); }
    NPMenu<LO>* GetObjectMenu() const { return m_pObjectMenu.get(); }
    NPMenu<POS>* GetPosMenu(int mode) const;
    LocModMenu* GetModeMenu() const { return m_pModeMenu.get(); }
    const ControlGroups& Groups() const { return m_Groups; }
    // The spin-held words (longitude, latitude, distance) a repeating spin sets.
    bool SpinHeld(int quantity) const { return m_SpinHeld[quantity] != 0; }
    // The bits the last deferred refresh handled, in the order it handled them.
    const std::vector<std::uint32_t>& RefreshedBits() const { return m_RefreshedBits; }

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    // LocationLookups, for LocationData::Format.
    std::string ModeMenuText(long subMode, long mode) const override;
    std::string PositionListName(float lonDeg, float latDeg, long kind, long body) const override;
    std::string PositionMenuText(long mode, long id) const override;
    std::string NearestFeature(long body, int variant, float lat, float lon) const override;

    void RegisterHandlers();
    void BuildMenus();
    void SetupGroups();
    void LinkEdits();
    void PostRefresh(std::uint32_t bits);
    void DeferredRefresh();
    void FirstShow();
    void Send(unsigned long innerId, CmdDisp::CmdData* payload);
    void WriteText(long id, const std::string& text);
    std::string ReadText(long id) const;
    // Notices off (the panel's and the edits') while fn writes the controls.
    template <class F>
    void Quietly(F fn) {
        const std::uint8_t notify = m_bNotify;
        const std::uint8_t edits = g_bEditNotify;
        m_bNotify = 0;
        g_bEditNotify = 0;
        fn();
        g_bEditNotify = edits;
        m_bNotify = notify;
    }
    void Reject(long id, const char* text);
    // Controls' commands.
    bool OnCommit(UINT id);
    void OnTyping(UINT id, LPARAM lParam);
    void OnSpin(UINT spin, UINT field, long step);
    void StepField(long field, long step);
    void OnMovement(UINT id);
    void StartRun(Run run, Run opposite, long button);
    void StopRun(Run run);
    void OnModeMenu(UINT item);
    void OnObjectMenu(UINT item);
    void OnPositionMenu(UINT item);
    void OnAngleMenu(bool longitude, UINT item);
    void OnAngleStepMenu(bool longitude, UINT item);
    void OnDistMenu(UINT item);
    void OnDistStepMenu(UINT item);
    void AddAngleHistory(NPMenu<double>* menu, double value, bool longitude);
    void SendAngleStep(bool longitude);
    void ToggleGroup(int index, bool expand);
    int PosMenuIndex() const;

    std::int32_t m_FolderShown[kFlagCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::uint8_t m_bFirstPaint = 1;
    std::unique_ptr<LocModMenu> m_pModeMenu;
    std::unique_ptr<NPMenu<LO>> m_pObjectMenu;
    std::unique_ptr<NPMenu<POS>> m_pPosMenus[kModeMenus];
    std::unique_ptr<NPMenu<double>> m_pLonMenu, m_pLatMenu, m_pLonStepMenu, m_pLatStepMenu;
    LonLatSlider* m_pSlider = nullptr;
    CBitmap* m_pSliderBitmap = nullptr;
    CmdDisp::CmdDispatcher* m_pAppDispatcher = nullptr;
    std::uint32_t m_ChangedMask = 0;
    std::unique_ptr<NPMenu<Facetra::Step>> m_pDistMenu, m_pDistStepMenu;
    LocationData m_Loc;
    unsigned long m_WindowId = 0;
    CmdDisp::CmdDispatcher* m_pDispatcher = nullptr;
    CmdDisp::HandlersItem* m_RunItems[kRunCount] = {};
    ControlGroups m_Groups;
    char m_PosNameBuf[256] = {};
    char m_CentreNameBuf[256] = {};
    std::uint8_t m_bFollowCentre = 1;
    std::uint8_t m_SpinHeld[3] = {};  // longitude, latitude, distance: a spin repeats
    CmdDisp::RegisteredHandlers m_Handlers;  // the panel's commands on the window's dispatcher
    CBitmap m_Cells;  // the controls' strip (bitmap 135)
    std::vector<std::uint32_t> m_RefreshedBits;
};

}  // namespace QVGUI

#endif  // QVPANELS_LOCATIONPANEL_H
