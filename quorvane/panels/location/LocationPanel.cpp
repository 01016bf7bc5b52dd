// QVGUI::LocationPanel: construction, the lookups of Format, the engine's notices and the
// deferred refresh, going home and the mode's defaults, the saved state, the folders and
// shown items, and the window messages. The fields rewritten from the location are in
// LocationPanelRefresh.cpp, the senders and the fields read back in LocationPanelSenders.cpp,
// the controls' commands in LocationPanelCommands.cpp.
#include "LocationPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "CmdDispatcher.h"
#include "Command.h"
#include "Edit.h"
#include "Features.h"
#include "HomeLocation.h"
#include "ImageButton.h"
#include "ImgPopButton.h"
#include "LocModMenu.h"
#include "LonLatSlider.h"
#include "MFolder.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "ObjectFiles.h"
#include "PanelStrings.h"
#include "PanelTexts.h"
#include "PlaceZone.h"
#include "QuorvaneUnits.h"
#include "ResourceMenu.h"
#include "PayloadTypes.h"
#include "SettingsData.h"
#include "Spin.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "orbitane.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "LocationPanelIds.h"

namespace QVGUI {

using namespace LocationPanelIds;

namespace {

// Turns commands heard on the sky window's dispatcher into a local copy of the observer's state
// and brings the controls in line with it. The constructor builds menus, edit links and groups
// before it registers this table, so handlers find them in place. A handler that accepts its
// payload stores the value in m_Loc and marks bits through PostRefresh; DeferredRefresh later
// clears the bits and calls the Refresh methods. GoHome and ApplyModeDefaults run the other way:
// they change m_Loc first, then refresh controls and send commands. Which groups are shown is
// separate state, kept in m_FolderShown.
const CmdDisp::HandlerEntry<LocationPanel> kHandlers[] = {
    {CmdDisp::CmdSetLocationMode, &LocationPanel::OnLocationMode},
    {CmdDisp::CmdSetCentreObject, &LocationPanel::OnCentreObject},
    {CmdDisp::CmdSetPosition, &LocationPanel::OnPosition},
    {CmdDisp::CmdLocStepA, &LocationPanel::OnLonStep},
    {CmdDisp::CmdLocStepB, &LocationPanel::OnLatStep},
    {CmdDisp::CmdLocStepC, &LocationPanel::OnDistStep},
    {CmdDisp::CmdSetDistance, &LocationPanel::OnDistance},
    {CmdDisp::CmdLocationFlag, &LocationPanel::OnLocationFlag},
    {CmdDisp::CmdSetLocationByte, &LocationPanel::OnModeByte},
};

// The mode menu: headings (negative ids) and modes, with the (sub-mode, mode) of each mode.
const LocModRecord kModeRecords[] = {
    {1120, -3, 0, 0},   {1121, -4, 1, 0},   {1122, 2823, 1, 12}, {1123, 2824, 1, 12},
    {1124, -5, 1, 0},   {1125, 2827, 0, 12}, {1126, 2828, 1, 12}, {1127, 2825, 1, 12},
    {1130, -6, 0, 0},   {1131, 2829, 0, 12}, {1132, 2830, 0, 12}, {1140, -7, 0, 0},
    {1141, 2831, 0, 12}, {1142, 2832, 0, 12}, {1150, -8, 0, 0},  {1152, 2834, 0, 12},
};
// Passed to the mode menu's data by address, and looked up in ModeMenuText by address and size.
// Both sides must therefore use this same layout: two 32-bit integers, eight bytes without
// padding, sub-mode first.
struct ModeValue {
    std::int32_t subMode;
    std::int32_t mode;
};
const struct {
    UINT id;
    unsigned long text;
    // The pair is (sub-mode, mode): {1, 2} on item 2827 means sub-mode 1 of mode 2. The point sent
    // with CmdSetLocationMode has the reverse order, x for the mode and y for the sub-mode.
    ModeValue value;
} kModes[] = {
    {2823, 1122, {2, 0}}, {2824, 1123, {2, 1}}, {2827, 1125, {1, 2}}, {2828, 1126, {0, 3}}, {2825, 1127, {3, 4}},
    {2829, 1131, {4, 5}}, {2830, 1132, {4, 5}}, {2831, 1141, {5, 7}}, {2832, 1142, {5, 8}}, {2834, 1152, {6, 9}},
};

// The fixed centres of the object menu (captions of the menu resource).
const struct {
    UINT id;
    const char* kind;
    // Kind and number together identify a body. GoHome and ApplyModeDefaults write the pairs of
    // items 1001 (planet, 3) and 1003 (planet, 10) by hand, so a change here has to be made there
    // too.
    std::int32_t number;
} kCentres[] = {{1003, "plnt", 10}, {1001, "plnt", 3}, {1002, "moon", 301},
                {1005, "moon", 401}, {1006, "moon", 402}, {1004, "moon", 901}};

// The control groups (index = the shown-item flag) and the seven folders.
const char* const kGroupNames[LocationPanel::kFlagCount] = {
    "LocMode", "LocModeTypePop", "LocSysCenObj", "Position", "SpecPoints", "Coordinates",
    "ControlCoord", "PositionSlider", "Distance", "DistVal", "ControlDist"};
// A folder's index here is also its place in the saved LocFold array. Reordering the table would
// apply previously saved states to the wrong folders.
constexpr long kFolders[LocationPanel::kFolderCount] = {kLocationFolder, kPositionFolder,   kCoordinatesFolder,
                                                        kMovementFolder, kDialsFolder,      kDistanceFolder,
                                                        kDistanceStepFolder};

// Packs four characters into one number, first character highest: "plnt" gives 0x706C6E74. The
// casts through unsigned char keep a character above 0x7F from spreading its sign over the higher
// bytes. The code must have at least four characters, since nothing checks its length.
std::uint32_t Kind(const char* code) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// Gives back a menu object in either case: filled from the resource, or an empty popup when the
// resource can't be loaded. Callers can therefore add items without testing the pointer.
template <class M>
std::unique_ptr<M> MakeMenu(UINT resource) {
    auto menu = std::make_unique<M>();
    if (HMENU popup = LoadResourcePopup(resource))
        menu->Attach(popup);
    else
        menu->CreatePopupMenu();
    return menu;
}

}  // namespace

// ------------------------------------------------------------------ construction

LocationPanel::LocationPanel(CmdDisp::CmdDispatcher* appDispatcher, unsigned long windowId,
                             CmdDisp::CmdDispatcher* dispatcher, CWnd* parent, const char* layout)
    : BasePanel(parent, layout),
      m_pAppDispatcher(appDispatcher),
      m_Loc([](unsigned long id) { return std::string(SharedText(id)); }),
      m_WindowId(windowId),
      m_pDispatcher(dispatcher) {
    // The position list is global and shared by all panels, so it is read by the first panel that
    // finds it empty. FindPositionName searches this same list.
    if (g_PositionList.empty())
        ReadPositionList("media:menus:posmenu.omn");
    LoadBackground(1);
    for (CWnd* control : m_controls)
        if (auto* reader = dynamic_cast<Reanimation::Reader*>(control)) {
            // Controls of class glob report to the application's dispatcher under the fixed number
            // 1584. The other readers get the window's dispatcher and this window's id, which
            // keeps their commands apart from those of another sky window.
            if (reader->GetClassCode() == Reanimation::FourCC("glob"))
                reader->AttachDispatcher(m_pAppDispatcher, 1584);
            else
                reader->AttachDispatcher(m_pDispatcher, static_cast<long>(m_WindowId));
        }
    BuildMenus();
    LinkEdits();
    // Starts with no refresh pending, whatever the building of the menus and edits may have
    // marked.
    m_ChangedMask = 0;
    SetupGroups();
    RaiseControls();
    // Stays null when the layout has no such control or it is of another class, so users of
    // m_pSlider have to test it.
    m_pSlider = dynamic_cast<LonLatSlider*>(FindControl(kPositionDial));
    // Comes last because a notice may arrive as soon as the table is registered, and the handlers
    // rely on the state set up above.
    RegisterHandlers();
}

LocationPanel::~LocationPanel() {
    // The handlers go first, so that no notice can reach a panel that is already being taken
    // apart.
    CmdDisp::RemoveHandlerTable(m_Handlers);
    // A movement still running has a tick handler on the main timer that points at this object.
    // Left subscribed, it would be called after the panel is gone.
    for (CmdDisp::HandlersItem*& item : m_RunItems)
        StopTimerSubscription(&item, m_pAppDispatcher, -1, this);
    // The slider bitmap is owned here through a raw pointer; the controls were merely given its
    // address in LoadBackground.
    delete m_pSliderBitmap;
    m_pSliderBitmap = nullptr;
}

void LocationPanel::RegisterHandlers() {
    // The returned record is the handle for undoing the registration; the destructor passes it to
    // RemoveHandlerTable.
    m_Handlers = CmdDisp::RegisterHandlerTable(m_pDispatcher, this, kHandlers);
}

void LocationPanel::BuildMenus() {
    // Hands a button a plain pointer while the panel's unique_ptr member keeps ownership. The item
    // count is taken at this moment, so a menu has to be filled before it is attached. A button
    // missing from the layout is skipped.
    auto attach = [this](long button, CMenu* menu) {
        if (auto* pop = dynamic_cast<ImgPopButton*>(FindControl(button)); pop && menu)
            pop->SetMenu(menu, static_cast<int>(menu->GetMenuItemCount()), false);
    };
    m_pModeMenu = std::make_unique<LocModMenu>();
    m_pModeMenu->Build(kModeRecords, static_cast<int>(std::size(kModeRecords)));
    // Gives each mode item its caption and value pair, which is what ModeMenuText searches to turn
    // a mode back into its caption.
    for (const auto& m : kModes)
        m_pModeMenu->m_data.Add(m.id, SharedText(m.text), &m.value);
    attach(kModeMenuButton, m_pModeMenu.get());

    m_pObjectMenu = MakeMenu<NPMenu<LO>>(132);
    for (const char* file : {"media:menus:objmenu.omn", "media:menus:comets.omn", "media:menus:asteroids.omn",
                             "media:menus:spacecrafts1.omn"})
        m_pObjectMenu->LoadFile(file);
    for (const auto& c : kCentres) {
        LO value;
        value.type = Kind(c.kind);
        value.number = c.number;
        char text[128] = {};
        // The caption is read from the menu and written back unchanged with the value. The
        // resource thus stays the source of the text, and the item gains the body it selects.
        m_pObjectMenu->GetMenuString(c.id, text, sizeof text, MF_BYCOMMAND);
        m_pObjectMenu->SetItemValue(c.id, text, value);
    }
    attach(kObjectMenuButton, m_pObjectMenu.get());

    for (int mode = 0; mode < kModeMenus; ++mode) {
        // One menu per mode, indexes 0 to 8: mode 3 is built from resource 154, mode 4 from 153
        // and the other seven from 152. Each gets its own copy of the positions in the file.
        m_pPosMenus[mode] = MakeMenu<NPMenu<POS>>(mode == 3 ? 154 : mode == 4 ? 153 : 152);
        m_pPosMenus[mode]->LoadFile("media:menus:posmenu.omn");
    }
    // The button starts with the menu of mode 0, the same mode that GoHome selects.
    attach(kPositionMenuButton, m_pPosMenus[0].get());

    m_pDistMenu = MakeMenu<NPMenu<Facetra::Step>>(134);
    attach(kDistMenuButton, m_pDistMenu.get());
    m_pDistStepMenu = MakeMenu<NPMenu<Facetra::Step>>(192);
    attach(kDistStepMenuButton, m_pDistStepMenu.get());
    for (long id : {kDistUnitEdit, kDistStepUnitEdit})
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->SetNotifyChars("");
    m_pLonMenu = MakeMenu<NPMenu<double>>(186);
    attach(kLonMenuButton, m_pLonMenu.get());
    m_pLatMenu = MakeMenu<NPMenu<double>>(187);
    attach(kLatMenuButton, m_pLatMenu.get());
    m_pLonStepMenu = MakeMenu<NPMenu<double>>(188);
    attach(kLonStepMenuButton, m_pLonStepMenu.get());
    m_pLatStepMenu = MakeMenu<NPMenu<double>>(189);
    attach(kLatStepMenuButton, m_pLatStepMenu.get());
}

void LocationPanel::LinkEdits() {
    // Being static, the id arrays outlive every panel, so the pointers handed to the edits below
    // stay valid however long an edit keeps them.
    static const std::vector<std::vector<long>> kEditGroups = {
        {kLonDegreesEdit, kLonMinutesEdit, kLonSecondsEdit, kLonLetterEdit},
        {kLonStepDegreesEdit, kLonStepMinutesEdit, kLonStepSecondsEdit},
        {kLatDegreesEdit, kLatMinutesEdit, kLatSecondsEdit, kLatLetterEdit},
        {kLatStepDegreesEdit, kLatStepMinutesEdit, kLatStepSecondsEdit},
        {kDistEdit, kDistUnitEdit},
        {kDistStepEdit, kDistStepUnitEdit}};
    // Every edit gets the ids of its whole quantity, its own included: the latitude minutes field
    // receives degrees, minutes, seconds and letter. Fields absent from the layout are passed
    // over.
    for (const auto& group : kEditGroups)
        for (long id : group)
            if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
                edit->SetFocusKeepIds(group.data(), static_cast<int>(group.size()));
}

void LocationPanel::SetupGroups() {
    // Groups 0, 3, 7 and 8 are the outer folders' content; the others the rows inside them.
    struct Band {
        // 0 marks a group made of loose rows, which are then listed in ids; any other value is the
        // folder whose content forms the group.
        long folder;
        std::vector<long> ids;
    };
    const Band bands[kFlagCount] = {
        {kLocationFolder, {}},
        {0, {kModeText, kModeMenuButton}},
        {0, {kCentreText, kObjectMenuButton}},
        {kPositionFolder, {}},
        {0, {kPositionText, kPositionMenuButton}},
        {kCoordinatesFolder, {}},
        {kMovementFolder, {}},
        {kDialsFolder, {}},
        {kDistanceFolder, {}},
        {0, {kDistanceNote, kDistEdit, kDistSpin, kDistUnitEdit, kDistMenuButton}},
        {kDistanceStepFolder, {}},
    };
    std::vector<CtrlGroup> groups;
    for (int i = 0; i < kFlagCount; ++i) {
        const Band& band = bands[i];
        CtrlGroup group;
        if (band.folder != 0) {
            auto* folder = dynamic_cast<MFolder*>(FindControl(band.folder));
            // A group whose folder is missing is left out, so m_Groups can hold fewer entries than
            // kFlagCount. That is why ToggleGroup goes by name: after one omission the indexes of
            // m_Groups no longer match the flags.
            if (!folder)
                continue;
            group.InitFromFolder(folder, folder->GetTop(), kGroupNames[i]);
        } else {
            // A start value above any real coordinate, so the minimum settles on the highest
            // control: tops of 42, 40 and 45 give 40. If it is still unchanged after the loop,
            // none of the controls exists and the group is dropped.
            long top = 1L << 30;
            for (long id : band.ids)
                if (auto* reader = dynamic_cast<Reanimation::Reader*>(FindControl(id)))
                    top = std::min(top, reader->GetTop());
            if (top == (1L << 30))
                continue;
            group.Init(this, band.ids.data(), static_cast<int>(band.ids.size()), top, kGroupNames[i]);
        }
        groups.push_back(group);
    }
    m_Groups.Add(this, groups.data(), static_cast<int>(groups.size()));
}

// Can be called repeatedly: bitmaps already loaded are kept, and the controls are simply given
// them again. It returns 0 before touching a control if either bitmap fails to load, and 1
// otherwise. The argument is not used.
int LocationPanel::LoadBackground(int) {
    if (!m_Cells.GetSafeHandle() && !m_Cells.LoadBitmap(135))
        return 0;
    if (!m_pSliderBitmap) {
        m_pSliderBitmap = new CBitmap;
        if (!m_pSliderBitmap->LoadBitmap(202)) {
            // The empty object is discarded so that the pointer is null again and a later call
            // tries the load once more. The cell strip loaded above is kept.
            delete m_pSliderBitmap;
            m_pSliderBitmap = nullptr;
            return 0;
        }
    }
    static const std::uint32_t kTakers[] = {Reanimation::FourCC("spin"), Reanimation::FourCC("sipb"),
                                            Reanimation::FourCC("sppb"), Reanimation::FourCC("fldr")};
    for (CWnd* control : m_controls) {
        auto* reader = dynamic_cast<Reanimation::Reader*>(control);
        if (!reader)
            continue;
        const std::uint32_t code = reader->GetClassCode();
        // The two-dimensional slider takes its own bitmap; the four classes in kTakers share the
        // cell strip. Controls of other classes get neither. They receive addresses of bitmaps the
        // panel owns.
        if (code == Reanimation::FourCC("sl2d"))
            reader->SetAuxValue(m_pSliderBitmap);
        else if (std::find(std::begin(kTakers), std::end(kTakers), code) != std::end(kTakers))
            reader->SetAuxValue(&m_Cells);
    }
    return 1;
}

NPMenu<LocationPanel::POS>* LocationPanel::GetPosMenu(int mode) const {
    // An index outside 0 to 8 gives null instead of reading past the array; callers holding a raw
    // mode clamp it first.
    return mode >= 0 && mode < kModeMenus ? m_pPosMenus[mode].get() : nullptr;
}

int LocationPanel::PosMenuIndex() const {
    // Mode 9 has no menu of its own: it uses mode 8's.
    return static_cast<int>(std::clamp<long>(m_Loc.m_Mode, 0, kModeMenus - 1));
}

// ------------------------------------------------------------------ lookups of Format

std::string LocationPanel::ModeMenuText(long subMode, long mode) const {
    if (!m_pModeMenu)
        return {};
    // The field order has to match kModes: sub-mode 1 with mode 2 finds the entry of item 2827 and
    // returns its caption. The arguments come in that order too.
    const ModeValue value{static_cast<std::int32_t>(subMode), static_cast<std::int32_t>(mode)};
    return m_pModeMenu->m_data.FindByValue(&value, sizeof value);
}

std::string LocationPanel::PositionListName(float lonDeg, float latDeg, long kind, long body) const {
    // Format works in degrees while the position list is searched in radians, so 90 degrees goes
    // in as about 1.5708.
    return FindPositionName(lonDeg * kRadiansPerDegree, latDeg * kRadiansPerDegree,
                            static_cast<std::uint32_t>(kind), body);
}

std::string LocationPanel::PositionMenuText(long mode, long id) const {
    // The mode is clamped the same way as in PosMenuIndex, so mode 9 looks in menu 8.
    NPMenu<POS>* menu = GetPosMenu(static_cast<int>(std::clamp<long>(mode, 0, kModeMenus - 1)));
    if (!menu)
        return {};
    // Items with stored data answer first. The caption of the menu itself is the fallback for
    // items that carry none, and an id known to neither gives an empty string.
    if (menu->m_data.Has(static_cast<unsigned>(id)))
        return menu->m_data.GetText(static_cast<unsigned>(id));
    char text[256] = {};
    if (menu->GetMenuString(static_cast<UINT>(id), text, sizeof text, MF_BYCOMMAND) > 0)
        return text;
    return {};
}

std::string LocationPanel::NearestFeature(long body, int variant, float lat, float lon) const {
    std::string name;
    if (FindNearestFeature(name, body, variant, lat, lon))
        return name;
    return {};
}

std::string LocationPanel::FindPositionName(double lon, double lat, std::uint32_t flag, long body) const {
    return LocationData::FindPositionName(lon, lat, flag, body, g_PositionList);
}

// ------------------------------------------------------------------ notices of the engine

void LocationPanel::PostRefresh(std::uint32_t bits) {
    // Bits accumulate, so several notices before the refresh merge into one pass. They are set
    // before the message is posted, which means the message finds them whenever it is handled.
    m_ChangedMask |= bits;
    PostIfWindow(WM_COMMAND, kRefresh, 0);
}

long LocationPanel::OnLocationMode(unsigned long, CmdDisp::CmdData* data) {
    // The cast gives null both for a missing payload and for one of another type. Either way the
    // handler returns 1 and leaves the state untouched; the other handlers use the same test.
    auto* payload = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data);
    if (!payload)
        return 1;
    m_Loc.m_Mode = payload->m_value.x;
    m_Loc.m_SubMode = m_Loc.m_SubModeShown = payload->m_value.y;
    // The named position belonged to the earlier mode, so its id is dropped and the caption is
    // worked out again.
    m_Loc.m_PosNameId = 0;
    PostRefresh(kModeBit | kCaptionBit | kLatitudeBit | kLongitudeBit);
    return 0;
}

long LocationPanel::OnCentreObject(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(data);
    if (!payload)
        return 1;
    const SSO_ID& centre = payload->m_value;
    // A centre chosen anew (flag not 1) takes its mode's defaults at the refresh. The engine's
    // report of its whole state (flag 1) that follows a change at once names the same centre
    // before that refresh has run: it leaves the pending defaults to be applied (Go there
    // would otherwise leave the observer at the new body's centre).
    const bool pendingSameCentre = (m_ChangedMask & kCentreBit) != 0 && m_bFollowCentre &&
                                   centre.kind == m_Loc.m_CentreKind && centre.number == m_Loc.m_CentreNumber;
    m_Loc.m_CentreKind = centre.kind;
    m_Loc.m_CentreNumber = centre.number;
    m_Loc.m_CentreName = centre.name;
    m_Loc.m_PosNameId = 0;
    m_bFollowCentre = centre.flag != 1 || pendingSameCentre ? 1 : 0;
    PostRefresh(kCentreBit | kCaptionBit);
    return 0;
}

long LocationPanel::OnPosition(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<SphCoor>*>(data);
    if (!payload)
        return 1;
    // TakePosition decides which bits need a refresh, so the handler marks just those it returns.
    const std::uint32_t bits = m_Loc.TakePosition(payload->m_value);
    m_Loc.IsAtHome();
    PostRefresh(bits);
    return 0;
}

long LocationPanel::OnLonStep(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(data);
    if (!payload)
        return 1;
    // Both the current step and the last one take the engine's value. The latitude and distance
    // handlers do the same.
    m_Loc.m_LonStep = m_Loc.m_LastLonStep = payload->m_value;
    PostRefresh(kLonStepBit);
    return 0;
}

long LocationPanel::OnLatStep(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(data);
    if (!payload)
        return 1;
    m_Loc.m_LatStep = m_Loc.m_LastLatStep = payload->m_value;
    PostRefresh(kLatStepBit);
    return 0;
}

long LocationPanel::OnDistStep(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(data);
    if (!payload)
        return 1;
    m_Loc.m_DistStep = m_Loc.m_LastDistStep = payload->m_value;
    PostRefresh(kDistStepBit);
    return 0;
}

long LocationPanel::OnDistance(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<double>*>(data);
    if (!payload)
        return 1;
    // The payload is in astronomical units; LocationData converts it to the form the panel keeps.
    m_Loc.SetDistanceFromAU(payload->m_value);
    PostRefresh(kDistanceBit);
    return 0;
}

long LocationPanel::OnLocationFlag(unsigned long, CmdDisp::CmdData*) { return 1; }

long LocationPanel::OnModeByte(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<char>*>(data);
    if (!payload)
        return 1;
    // Changes the sub-mode on display and leaves m_SubMode alone. The cast makes the result the
    // same whether char is signed or not: byte 0xFF becomes -1.
    m_Loc.m_SubModeShown = static_cast<signed char>(payload->m_value);
    m_Loc.m_PosNameId = 0;
    PostRefresh(kModeBit | kEndBit);
    return 0;
}

// ------------------------------------------------------------------ the deferred refresh

void LocationPanel::DeferredRefresh() {
    m_RefreshedBits.clear();
    // Clears the bit before its step runs. If the step marks the same bit again, that mark
    // survives for the refresh posted with it. A bit tested further down that gets marked
    // meanwhile is handled in this same pass.
    auto take = [this](std::uint32_t bit) {
        if (!(m_ChangedMask & bit))
            return false;
        m_ChangedMask &= ~bit;
        m_RefreshedBits.push_back(bit);
        return true;
    };
    if (take(kModeBit))
        RefreshMode();
    // Switches the panel's notices back on after the mode is written and before the centre step,
    // which may send commands.
    if (take(kEndBit))
        m_bNotify = 1;
    if (take(kCentreBit)) {
        RefreshCentre();
        // Defaults apply to a newly chosen centre, not to the engine's report of its state. They
        // come before the caption, longitude, latitude and distance steps, so those write the new
        // values.
        if (m_bFollowCentre) {
            m_Loc.SetModeDefaults(false, CentreRadius());
            SendPosition();
            SendTarget();
        }
    }
    if (take(kCaptionBit))
        RefreshPositionName();
    if (take(kLongitudeBit))
        RefreshLongitude();
    if (take(kLonStepBit))
        RefreshLonStep();
    if (take(kLatitudeBit))
        RefreshLatitude();
    if (take(kLatStepBit))
        RefreshLatStep();
    if (take(kDistanceBit))
        RefreshDistance();
    if (take(kDistStepBit))
        RefreshDistStep();
}

// ------------------------------------------------------------------ going home and the mode's defaults

void LocationPanel::GoHome() {
    // Order matters here: position and home mark are stored first, then centre and mode are
    // corrected if needed, and the position goes out last among them, when the body and mode it
    // refers to are already set.
    LocationData& d = m_Loc;
    d.m_Pos.lon = g_HomeLoc.m_Longitude;
    d.m_Pos.lat = g_HomeLoc.m_Latitude;
    d.m_Pos.r = 0.0;
    d.m_Pos.frame = 2;
    g_HomeLoc.m_AtHome = 1;
    d.m_PosNameId = kPosNameHome;
    // Centre and mode are refreshed and sent just when they differ. An observer already on the
    // Earth in mode 0 causes neither command, and keeps the sub-mode in use.
    if (!(d.m_CentreKind == kKindPlanet && d.m_CentreNumber == 3)) {
        d.m_CentreKind = kKindPlanet;
        d.m_CentreNumber = 3;
        // The shared text is the fallback; the caption of item 1001 in the object menu replaces it
        // when that is not empty.
        d.m_CentreName = SharedText(1201);
        if (m_pObjectMenu)
            if (const std::string earth = m_pObjectMenu->m_data.GetText(1001); !earth.empty())
                d.m_CentreName = earth;
        RefreshCentre();
        SendCentreObject();
    }
    if (d.m_Mode != 0) {
        d.m_Mode = 0;
        d.m_SubMode = d.m_SubModeShown = 2;
        RefreshMode();
        tPoint<long> value;
        value.x = d.m_Mode;
        value.y = d.m_SubMode;
        Send(CmdDisp::CmdSetLocationMode, new CmdDisp::TCmdData<tPoint<long>>(value));
    }
    RefreshPositionName();
    SendPosition();
    // At home the window keeps the home's clock: its zone and its summer-time rule.
    Send(CmdDisp::CmdSetTimeZone, new CmdDisp::TCmdData<Facetra::TimeZone>(HomeTimeZone()));
    SendApplyView();
}

void LocationPanel::FollowHome() {
    // The flag is the one GoHome sets. An observer who stands elsewhere is left where they are
    // when the home location changes.
    if (g_HomeLoc.m_AtHome)
        GoHome();
}

// Replaces a centre that doesn't suit the mode. True means a new position has been set and sent,
// as in modes 0 and 1 without a proper body. Mode 4 changes and sends the centre but still returns
// false, because the position is untouched.
bool LocationPanel::ApplyModeDefaults() {
    LocationData& d = m_Loc;
    // Number 10 is excluded although it has the planet kind: the object set for mode 4 does not
    // count as a body to stand on or above.
    const bool body = (d.m_CentreKind == kKindPlanet || d.m_CentreKind == kKindMoon) && d.m_CentreNumber != 10;
    switch (d.m_Mode) {
        case 4:
            d.m_CentreKind = kKindPlanet;
            d.m_CentreNumber = 10;
            if (m_pObjectMenu)
                d.m_CentreName = m_pObjectMenu->m_data.GetText(1003);
            RefreshCentre();
            SendCentreObject();
            return false;
        case 1:
            // A planet or moon already chosen is kept, so a switch to this mode above Mars, for
            // example, does not bring the observer back to the Earth.
            if (body)
                return false;
            d.m_Pos.lon = d.m_Pos.lat = 0.0;
            SetDefaultDistance();
            d.m_SubMode = d.m_SubModeShown = 2;
            if (!(d.m_CentreKind == kKindPlanet && d.m_CentreNumber == 3)) {
                d.m_CentreKind = kKindPlanet;
                d.m_CentreNumber = 3;
                if (m_pObjectMenu)
                    d.m_CentreName = m_pObjectMenu->m_data.GetText(1001);
                RefreshCentre();
                SendCentreObject();
            }
            RefreshPositionName();
            SendPosition();
            return true;
        case 0:
            if (body)
                return false;
            GoHome();
            return true;
        default:
            return false;
    }
}

// ------------------------------------------------------------------ saved state, folders and shown items

void LocationPanel::SaveState(Facetra::SettingsData& settings) const {
    // These values are saved when the panel is not on a pad: corner at 100, 100 and the shown flag
    // 0.
    std::int32_t pos[4] = {100, 100, 0, 0};
    if (NavigPadWnd* pad = NavigPadWnd::PadOf(this)) {
        RECT r{};
        if (::IsWindow(pad->GetSafeHwnd()))
            pad->GetWindowRect(&r);
        // The rectangle is still empty if the window no longer exists or has no size; the pad's
        // remembered one then supplies the corner. A visible page at 250, 80 is saved as {250, 80,
        // 1, 0}.
        if (::IsRectEmpty(&r))
            r = pad->GetRememberedRect();
        pos[0] = static_cast<std::int32_t>(r.left);
        pos[1] = static_cast<std::int32_t>(r.top);
        pos[2] = IsPageHidden() ? 0 : 1;
    }
    settings.SetField("LocPos", pos);
    std::int32_t folders[kFolderCount] = {};
    // GetFolderStates is not a const method, hence the cast.
    const_cast<LocationPanel*>(this)->GetFolderStates(folders, kFolderCount);
    settings.SetField("LocFold", folders);
    settings.SetField("LocState", m_FolderShown);
}

long LocationPanel::GetFolderStates(std::int32_t* states, int count) {
    return ReadFolderStates(*this, kFolders, kFolderCount, states, count);
}

// Entry i of states belongs to kFolders[i], nonzero for open. A null states leaves all folders
// open, and a count below seven leaves the remaining ones open. The result tells whether all seven
// folders were found; missing ones don't stop the rest.
bool LocationPanel::ApplyFolderList(std::int32_t* states, int count) {
    bool all = true;
    MFolder* folders[kFolderCount] = {};
    for (int i = 0; i < kFolderCount; ++i) {
        folders[i] = dynamic_cast<MFolder*>(FindControl(kFolders[i]));
        all = all && folders[i];
    }
    // A folder inside a closed one can be neither opened nor closed: all are opened (outer
    // first, the table's order), then each takes its state inner first (the reverse order),
    // so that an open folder inside a closed one keeps its state.
    for (int i = 0; i < kFolderCount; ++i)
        if (folders[i])
            folders[i]->SetClosed(0);
    if (states)
        for (int i = std::min(count, kFolderCount) - 1; i >= 0; --i)
            if (folders[i])
                folders[i]->SetClosed(states[i] ? 0 : 1);
    return all;
}

// The index must lie in 0 to 10, as it goes into kGroupNames unchecked.
void LocationPanel::ToggleGroup(int index, bool expand) { m_Groups.Toggle(kGroupNames[index], expand); }

// Works from a known start: everything is opened and expanded, then the unwanted groups are
// collapsed, and finally the folders get back the states they had. The outcome thus doesn't depend
// on what was hidden before. Bad arguments return 0 with nothing changed.
int LocationPanel::ApplyShownItems(const std::int32_t* flags, int count) {
    if (!flags || count < 0 || count > kFlagCount)
        return 0;
    std::int32_t folders[kFolderCount] = {};
    // Has to be read before the next call opens all folders, or the user's closed folders would be
    // forgotten.
    GetFolderStates(folders, kFolderCount);
    std::int32_t open[kFolderCount] = {1, 1, 1, 1, 1, 1, 1};
    ApplyFolderList(open, kFolderCount);
    for (int i = 0; i < kFlagCount; ++i)
        ToggleGroup(i, true);
    // A count below eleven overwrites just the leading flags; the rest keep their earlier values
    // and are applied again below.
    std::copy(flags, flags + count, m_FolderShown);
    const std::int32_t* f = m_FolderShown;
    // Inner groups are collapsed only while their outer group is shown. With f[8] at 0, groups 9
    // and 10 are not touched separately, but their flags stay stored for when group 8 returns.
    if (!f[8]) {
        ToggleGroup(8, false);
    } else {
        if (!f[10]) ToggleGroup(10, false);
        if (!f[9]) ToggleGroup(9, false);
    }
    if (!f[7])
        ToggleGroup(7, false);
    if (!f[3]) {
        ToggleGroup(3, false);
    } else {
        if (!f[6]) ToggleGroup(6, false);
        if (!f[5]) ToggleGroup(5, false);
        if (!f[4]) ToggleGroup(4, false);
    }
    if (!f[0]) {
        ToggleGroup(0, false);
    } else {
        if (!f[2]) ToggleGroup(2, false);
        if (!f[1]) ToggleGroup(1, false);
    }
    ApplyFolderList(folders, kFolderCount);
    if (NavigPadWnd* pad = NavigPadWnd::PadOf(this); pad && ::IsWindow(pad->GetSafeHwnd()))
        pad->Invalidate(TRUE);
    return 1;
}

int LocationPanel::GetShownItems(std::int32_t* out, int count) const {
    // Asking for more flags than exist is refused with nothing written. A count of zero or a null
    // target is accepted and simply copies nothing.
    if (count > kFlagCount)
        return 0;
    if (count < 1 || !out)
        return 1;
    std::copy(m_FolderShown, m_FolderShown + count, out);
    return 1;
}

long LocationPanel::SetFlags(const std::int32_t* flags, int count) { return ApplyShownItems(flags, count); }

long LocationPanel::GetFlags(std::int32_t* flags, int count) {
    // Stricter than GetShownItems, which treats a null target or a negative count as success.
    if (!flags || count < 0)
        return 0;
    return GetShownItems(flags, count);
}

namespace {

// A group of the menu with nothing to choose in it (no built-in spacecraft, no object of the
// user's of a kind) is greyed: it would open as an empty sliver. Returned: whether menu
// holds an item that can be chosen.
bool GreyEmptyGroups(CMenu* menu) {
    bool any = false;
    const int count = static_cast<int>(menu->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        const UINT position = static_cast<UINT>(i);
        if (CMenu* sub = menu->GetSubMenu(i)) {
            const bool choosable = GreyEmptyGroups(sub);
            // Goes by position because a submenu has no command id to go by. The state is set both
            // ways, so a group greyed earlier is enabled again once it has something to choose.
            menu->EnableMenuItem(position, MF_BYPOSITION | (choosable ? MF_ENABLED : MF_GRAYED));
            any = any || choosable;
            continue;
        }
        const UINT state = menu->GetMenuState(position, MF_BYPOSITION);
        // 0xFFFFFFFF is the failure value of GetMenuState and has to be excluded before its bits
        // are tested. A group holding a separator and one greyed item counts as empty.
        if (state != 0xFFFFFFFF && (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0)
            any = true;
    }
    return any;
}

}  // namespace

void LocationPanel::PreparePopupMenu(int ctrlId) {
    // Other buttons' menus are fixed at this point; the object menu is the one rebuilt from the
    // user's files.
    if (ctrlId != kObjectMenuButton || !m_pObjectMenu)
        return;
    std::vector<Facetra::ObjectDesc> objects;
    const Facetra::FavouriteObjectsFile favourites;
    const Facetra::UserObjectsFile users;
    const struct {
        const Facetra::ObjectListFile* file;
        const char* kind;
        unsigned long path;
    } lists[] = {{&favourites, "astr", 221}, {&favourites, "comt", 222}, {&users, "uAST", 211},
                 {&users, "uCMT", 212},      {&users, "uSCO", 213}};
    for (const auto& list : lists) {
        // One vector serves all five lists, so it is emptied each time to keep one list's objects
        // out of the next submenu.
        objects.clear();
        list.file->GetObjects(objects, static_cast<long>(Kind(list.kind)));
        m_pObjectMenu->BuildFavouritesMenu(objects, SharedText(list.path));
    }
    // Has to follow the rebuilding, since the lists just inserted decide which groups are empty.
    GreyEmptyGroups(m_pObjectMenu.get());
}

void LocationPanel::SetPositionPair(double* longitude, double* latitude, int flag) {
    // Both values are needed; if either pointer is null, nothing changes. The fields are rewritten
    // in any case, while the position is sent to the engine only when flag is nonzero.
    if (!longitude || !latitude)
        return;
    m_Loc.m_Pos.lon = *longitude;
    m_Loc.m_Pos.lat = *latitude;
    RefreshLongitude();
    RefreshLatitude();
    if (flag)
        SendPosition();
}

void LocationPanel::SetSpinTarget(long controlId) {
    // Acts only if the control really has the focus, so a late or stray call cannot redirect a
    // spin.
    CWnd* focus = GetFocus();
    if (!focus || focus->GetDlgCtrlID() != static_cast<int>(controlId))
        return;
    const struct {
        long spin;
        long first;  // the first field; its partner ids are 4 above
    } spins[] = {{kLonSpin, kLonDegreesEdit},
                 {kLonStepSpin, kLonStepDegreesEdit},
                 {kLatSpin, kLatDegreesEdit},
                 {kLatStepSpin, kLatStepDegreesEdit}};
    for (const auto& s : spins) {
        const bool stepGroup = s.first == kLonStepDegreesEdit || s.first == kLatStepDegreesEdit;
        // Partner ids lie 4 above the field in the angle groups and 3 above it in the step groups.
        // For k = 1 that is first + 5 or first + 4, and both lead to the field first + 1.
        for (long k = 0; k < 3; ++k)
            if (controlId == s.first + k || controlId == s.first + 4 + k - (stepGroup ? 1 : 0)) {
                // The spin is told which field it now changes, so the arrows follow the field last
                // entered.
                if (auto* spin = dynamic_cast<Spin*>(FindControl(s.spin)))
                    spin->SetCommandCode(s.first + k);
                return;
            }
    }
}

// ------------------------------------------------------------------ window messages

void LocationPanel::FirstShow() {
    if (!m_bFirstPaint)
        return;
    // Cleared before the two calls below, so a paint or size message they cause returns at once
    // instead of starting them again.
    m_bFirstPaint = 0;
    RaiseControls();
    SendApplyView();
}

void LocationPanel::OnPaint() {
    // The first paint and the first sizing both lead to FirstShow; whichever comes first does the
    // work. Here it runs before the base class paints, so the controls are already raised.
    FirstShow();
    BasePanel::OnPaint();
}

void LocationPanel::OnSize(UINT type, int cx, int cy) {
    BasePanel::OnSize(type, cx, cy);
    // Runs after the base class has handled the new size.
    FirstShow();
}

}  // namespace QVGUI
