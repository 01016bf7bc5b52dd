// QVGUI::ViewPanel: construction, the command handlers, the deferred refresh and the texts
// of the controls, the senders and the dial. The control groups, folders and saved state are
// in ViewPanelState.cpp, the controls' commands and movements in ViewPanelCommands.cpp, the
// pop-up menus in ViewPanelMenus.cpp.
#include "ViewPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "CmdDispatcher.h"
#include "Command.h"
#include "CtrlGroup.h"
#include "Edit.h"
#include "FacetraTypes.h"
#include "ImageButton.h"
#include "LonLatSlider.h"
#include "MFolder.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "PanelStrings.h"
#include "PanelTexts.h"
#include "PayloadTypes.h"
#include "SettingsData.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "ViewPanelIds.h"

namespace QVGUI {

using namespace ViewPanelIds;

namespace {

// The handlers in the order they are registered.
const CmdDisp::HandlerEntry<ViewPanel> kHandlers[] = {
    {CmdDisp::CmdViewByteB, &ViewPanel::CmdViewByteB},
    {CmdDisp::CmdSetTarget, &ViewPanel::CmdSetTarget},
    {CmdDisp::CmdSetViewMode, &ViewPanel::CmdSetViewMode},
    {CmdDisp::CmdSetViewDirection, &ViewPanel::CmdSetViewDirection},
    {CmdDisp::CmdViewStepB, &ViewPanel::CmdViewStepB},
    {CmdDisp::CmdViewStepA, &ViewPanel::CmdViewStepA},
    {CmdDisp::CmdViewByteC, &ViewPanel::CmdViewByteC},
    {CmdDisp::CmdViewValueC, &ViewPanel::CmdViewValueC},
    {CmdDisp::CmdViewStepC, &ViewPanel::CmdViewStepC},
    {CmdDisp::CmdViewValueA, &ViewPanel::CmdViewValueA},
    {CmdDisp::CmdViewValueB, &ViewPanel::CmdViewValueB},
    {CmdDisp::CmdViewNotify157, &ViewPanel::CmdViewNotify157},
    {CmdDisp::CmdViewByteA, &ViewPanel::CmdViewByteA},
    {CmdDisp::CmdObjectRecord, &ViewPanel::CmdObjectRecord},
    {CmdDisp::CmdViewPointD, &ViewPanel::CmdViewPointD},
};

// The edits of the angle groups.
constexpr std::array<long, 3> kLongitudeEdits{kLonHours, kLonMinutes, kLonSeconds},
    kLatitudeEdits{kLatDegrees, kLatMinutes, kLatSeconds}, kRollEdits{kRollDegrees, kRollMinutes, kRollSeconds},
    kLongitudeStepEdits{kLonStepHours, kLonStepMinutes, kLonStepSeconds},
    kLatitudeStepEdits{kLatStepDegrees, kLatStepMinutes, kLatStepSeconds},
    kRollStepEdits{kRollStepDegrees, kRollStepMinutes, kRollStepSeconds};
// Only the longitude groups have unit texts to rewrite, since LongitudeUnits switches them between
// two sets; latitude and roll are formatted without that choice.
constexpr std::array<long, 3> kLongitudeUnits{kLonHoursUnit, kLonMinutesUnit, kLonSecondsUnit},
    kLongitudeStepUnits{kLonStepHoursUnit, kLonStepMinutesUnit, kLonStepSecondsUnit};

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

const std::array<long, ViewPanel::kMovementCount> ViewPanel::kMovementButtons = {
    kLonUpButton, kLonDownButton, kLatUpButton, kLatDownButton,
    kRollUpButton, kRollDownButton, kZoomInButton, kZoomOutButton};

// ------------------------------------------------------------------ construction

ViewPanel::ViewPanel(unsigned long windowId, CmdDisp::CmdDispatcher* dispatcher, CWnd* parent, const char* layout)
    : BasePanel(parent, layout), m_windowId(windowId), m_dispatcher(dispatcher) {
    // The bitmaps are handed out before the first refresh at the end of this constructor draws on
    // the controls.
    LoadBackground(1);
    BuildMenus();
    BuildObjectMenu();
    // The three edits of each value are one ring for the Tab key.
    for (const auto& group : {kLongitudeEdits, kLongitudeStepEdits, kLatitudeEdits, kLatitudeStepEdits, kRollEdits,
                              kRollStepEdits})
        for (long id : group)
            if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
                edit->SetFocusKeepIds(group.data(), 3);
    BuildGroups();
    RaiseControls();
    RegisterHandlers();
    // Set only after the groups, menus and handlers are in place. SelectAll clears the same flag
    // for a moment while it moves the focus.
    m_ready = 1;
    // Until the engine reports, the controls show the values the panel starts with.
    m_values.mask = 0x1FFF;
    // 0x1FFF sets thirteen bits, one for each kind of change DeferredRefresh handles. The call is
    // made directly instead of posted, so the controls are filled when the constructor returns.
    // The counter is then reset so that this first filling is not counted.
    DeferredRefresh();
    m_refreshCount = 0;
}

ViewPanel::~ViewPanel() {
    m_ready = 0;
    // Only this panel's own items go: other pages of the window handle some of these ids too.
    CmdDisp::RemoveHandlerTable(m_handlers);
    // The movement subscriptions sit on the application dispatcher, not the window's, so removing
    // the handler table does not end them.
    for (CmdDisp::HandlersItem*& item : m_movements)
        StopTimerSubscription(&item, m_appDispatcher, -1, this);
}

void ViewPanel::RegisterHandlers() {
    // The returned table is kept so that the destructor can remove exactly these items.
    m_handlers = CmdDisp::RegisterHandlerTable(m_dispatcher, this, kHandlers);
}

// Returns 0 when a bitmap cannot be loaded, before a control has been given one. A bitmap that did
// load stays attached, so a later call loads only what is still absent. A flag of 0 does nothing
// and counts as success.
int ViewPanel::LoadBackground(int flag) {
    if (flag == 0)
        return 1;
    if (!m_dial.GetSafeHandle()) {
        HBITMAP dial = ::CreateMappedBitmap(::GetModuleHandle(nullptr), kDialStrip, 0, nullptr, 0);
        if (!dial)
            return 0;
        m_dial.Attach(dial);
    }
    if (!m_cells.GetSafeHandle()) {
        HBITMAP cells = ::CreateMappedBitmap(::GetModuleHandle(nullptr), kControlCells, 0, nullptr, 0);
        if (!cells)
            return 0;
        m_cells.Attach(cells);
    }
    // The class code decides the picture: the two-dimensional slider takes the dial strip, the
    // spin, button and folder kinds take the cells. They receive pointers to the panel's own
    // members, not copies, and controls that are not readers are passed over.
    for (CWnd* control : m_controls) {
        auto* reader = dynamic_cast<Reanimation::Reader*>(control);
        if (!reader)
            continue;
        const std::uint32_t code = reader->GetClassCode();
        if (code == Reanimation::FourCC("sl2d"))
            reader->SetAuxValue(&m_dial);
        else if (code == Reanimation::FourCC("spin") || code == Reanimation::FourCC("sipb") ||
                 code == Reanimation::FourCC("sppb") || code == Reanimation::FourCC("fldr"))
            reader->SetAuxValue(&m_cells);
    }
    return 1;
}

// ------------------------------------------------------------------ handlers

void ViewPanel::PostRefresh(unsigned bits) {
    // The bits are gathered even when no message goes out, so reports that arrive close together
    // share one refresh. If zoom, roll and centre change before the message is handled, the first
    // posts it and the other two only add their bits. Without a window the bits wait in the mask
    // for a later refresh.
    m_values.mask |= bits;
    if (m_refreshPosted || !::IsWindow(m_hWnd))
        return;
    m_refreshPosted = true;
    PostMessage(WM_COMMAND, kRefresh, 0);
}

namespace {
// Gives null for a null payload or one of another type; the match is exact, so an int payload is
// not taken as a double. The pointer leads into the caller's payload, so the handlers copy what
// they need before they return.
template <class T>
const T* Payload(CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<T>*>(data);
    return payload ? &payload->m_value : nullptr;
}
}  // namespace

long ViewPanel::CmdViewByteA(unsigned long, CmdDisp::CmdData* data) {
    const char* value = Payload<char>(data);
    if (!value)
        return 1;
    // The Report call stores the value and returns the bits of the controls it affects. This
    // handler and its siblings return 0 for a payload they took and 1 for one of the wrong type.
    PostRefresh(m_values.ReportDirectionFrame(*value));
    return 0;
}

long ViewPanel::CmdViewByteB(unsigned long, CmdDisp::CmdData* data) {
    const char* value = Payload<char>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportCoordinateFrame(*value));
    return 0;
}

long ViewPanel::CmdViewByteC(unsigned long, CmdDisp::CmdData* data) {
    const char* value = Payload<char>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportBasePlane(*value));
    return 0;
}

long ViewPanel::CmdSetViewMode(unsigned long, CmdDisp::CmdData* data) {
    const char* value = Payload<char>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportViewMode(*value));
    return 0;
}

long ViewPanel::CmdSetTarget(unsigned long, CmdDisp::CmdData* data) {
    const SSO_ID* value = Payload<SSO_ID>(data);
    if (!value)
        return 1;
    m_centre = *value;
    const bool other = m_centre.kind != m_previousCentre.kind || m_centre.number != m_previousCentre.number;
    // The object being left enters the history, not the new one: after A and then B, the menu
    // gains A. A repeated report of the same kind and number adds nothing, and neither does a
    // previous object without a name.
    if (other && !m_previousCentre.name.empty() && m_objectMenu)
        m_objectMenu->AddToHistory(m_previousCentre.name.c_str(),
                                   LO{m_previousCentre.kind, m_previousCentre.number});
    // CmdObjectRecord and SendDirection change m_centre but leave m_previousCentre alone. An
    // object left by turning the view freely therefore still reaches the history when the next
    // different target is reported.
    m_previousCentre = m_centre;
    PostRefresh(kChangedCentre);
    return 0;
}

// Only the two angles are used; the frame and third component of the payload are ignored here, as
// frames arrive through the byte commands and roll through CmdViewValueC.
long ViewPanel::CmdSetViewDirection(unsigned long, CmdDisp::CmdData* data) {
    const SphViewCoor* value = Payload<SphViewCoor>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportDirection(value->lon, value->lat));
    return 0;
}

// The letters do not follow the order of the controls: step B belongs to the longitude, step A to
// the latitude and step C to the roll. Only the value of the payload is read, not its unit.
long ViewPanel::CmdViewStepB(unsigned long, CmdDisp::CmdData* data) {
    const Facetra::Step* value = Payload<Facetra::Step>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportLongitudeStep(value->value));
    return 0;
}

long ViewPanel::CmdViewStepA(unsigned long, CmdDisp::CmdData* data) {
    const Facetra::Step* value = Payload<Facetra::Step>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportLatitudeStep(value->value));
    return 0;
}

long ViewPanel::CmdViewStepC(unsigned long, CmdDisp::CmdData* data) {
    const Facetra::Step* value = Payload<Facetra::Step>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportRollStep(value->value));
    return 0;
}

// Here too the letters need care: value C is the roll, value A the zoom and value B the zoom step.
long ViewPanel::CmdViewValueC(unsigned long, CmdDisp::CmdData* data) {
    const double* value = Payload<double>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportRoll(*value));
    return 0;
}

long ViewPanel::CmdViewValueA(unsigned long, CmdDisp::CmdData* data) {
    const double* value = Payload<double>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportZoom(*value));
    return 0;
}

long ViewPanel::CmdViewValueB(unsigned long, CmdDisp::CmdData* data) {
    const double* value = Payload<double>(data);
    if (!value)
        return 1;
    PostRefresh(m_values.ReportZoomStep(*value));
    return 0;
}

// Changes nothing and returns 1, the same result the other handlers give for a payload they do not
// take.
long ViewPanel::CmdViewNotify157(unsigned long, CmdDisp::CmdData*) { return 1; }

long ViewPanel::CmdObjectRecord(unsigned long, CmdDisp::CmdData* data) {
    const tPoint3D<long>* record = Payload<tPoint3D<long>>(data);
    if (!record)
        return 1;
    const char* name = reinterpret_cast<const char*>(static_cast<std::intptr_t>(record->x));
    // A null name becomes an empty one first, since a std::string must not be assigned from a null
    // pointer. The assignment copies the text.
    m_centre.name = name ? name : "";
    if (m_centre.name.empty()) {
        char text[128];
        std::snprintf(text, sizeof text, "DBase - failure! ObjType == %i; ObjID == %i \n", static_cast<int>(record->y),
                      static_cast<int>(record->z));
        ::OutputDebugString(text);
        // An object without a name is reported to the debugger and shown as two blanks. Its kind
        // and number are still taken below.
        m_centre.name = "  ";
    }
    m_centre.kind = static_cast<std::uint32_t>(record->y);
    m_centre.number = static_cast<std::int32_t>(record->z);
    PostRefresh(kChangedCentre);
    return 0;
}

long ViewPanel::CmdViewPointD(unsigned long, CmdDisp::CmdData* data) {
    const tPoint<double>* pair = Payload<tPoint<double>>(data);
    if (!pair)
        return 1;
    // The posted message carries no values, only the pair stored here does. If a second pair
    // arrives before the first message is handled, the later one replaces the earlier.
    m_pair[0] = pair->x;
    m_pair[1] = pair->y;
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, kApplyPair, 0);
    return 0;
}

// ------------------------------------------------------------------ the deferred refresh

void ViewPanel::DeferredRefresh() {
    // Cleared before the controls are rewritten, so that a change reported during the rewriting
    // can post a new refresh instead of being held back by this flag.
    m_refreshPosted = false;
    const std::vector<unsigned> changes = m_values.TakeChanges();
    if (changes.empty())
        return;
    // Counts only the refreshes that found something to do.
    ++m_refreshCount;
    for (unsigned bit : changes) {
        switch (bit) {
            case kChangedViewMode: SetButtonPressed(kHoldButton, m_values.viewMode); break;
            case kChangedDirectionFrame:
                // The names in the menus come from the direction frame, so they are renewed
                // together with its text.
                RefreshFrameMenus();
                RefreshDirectionFrame();
                break;
            case kChangedCoordinateFrame:
                RefreshFrameMenus();
                RefreshCoordinateFrame();
                break;
            case kChangedCentre: RefreshCentre(); break;
            case kChangedZoom: RefreshZoom(); break;
            case kChangedZoomStep: RefreshZoomStep(); break;
            case kChangedLongitude: RefreshLongitude(); break;
            case kChangedLongitudeStep: RefreshLongitudeStep(); break;
            case kChangedLatitude: RefreshLatitude(); break;
            case kChangedLatitudeStep: RefreshLatitudeStep(); break;
            case kChangedBasePlane: RefreshBasePlane(); break;
            case kChangedRoll: RefreshRoll(); break;
            case kChangedRollStep: RefreshRollStep(); break;
            default: break;
        }
    }
}

// ------------------------------------------------------------------ texts

void ViewPanel::WriteText(long id, const std::string& text) {
    // Remembers what the panel itself wrote. GroupEdited and ReadBoundedEdit compare the control
    // with this record to detect typing, so a text written to an edit by another route would be
    // taken for the user's input.
    m_written[id] = text;
    WritePanelText(*this, id, text, m_ready);
}

// The cast is needed because ReadPanelText takes a non-const panel.
std::string ViewPanel::ReadText(long id) const { return ReadPanelText(*const_cast<ViewPanel*>(this), id); }

void ViewPanel::WriteGroup(const AngleGroup& ids, const AngleTexts& texts) {
    for (std::size_t i = 0; i < 3; ++i)
        WriteText(ids[i], texts[i]);
}

AngleTexts ViewPanel::ReadGroup(const AngleGroup& ids) const {
    return {ReadText(ids[0]), ReadText(ids[1]), ReadText(ids[2])};
}

void ViewPanel::SelectAll(long id) {
    CWnd* edit = FindControl(id);
    if (!edit || !::IsWindow(edit->GetSafeHwnd()))
        return;
    // Both flags are cleared while the focus and selection move, so that this is not handled as
    // the user's own editing. The saved values are put back, not a fixed 1, so a caller that had
    // already switched them off finds them still off.
    const std::uint8_t ready = m_ready;
    const std::uint8_t notify = g_bEditNotify;
    m_ready = 0;
    g_bEditNotify = 0;
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
    g_bEditNotify = notify;
    m_ready = ready;
}

const char* ViewPanel::FrameName(char code) const {
    // Codes 1 to 7 map to texts 5001 to 5007, so code 3 gives 5003. Any other code gives 5010.
    return code >= 1 && code <= 7 ? SharedText(5000 + static_cast<unsigned long>(code)) : SharedText(5010);
}

void ViewPanel::RefreshFrameMenus() {
    const char code = m_values.directionFrame.code;
    // With code 0 there is no frame to name, and the menu items keep their present text.
    if (code == 0)
        return;
    const char* name = FrameName(code);
    // Menus 550 and 553 both carry the coordinate-frame item. It keeps its command id and only its
    // text changes; a button without a menu is skipped.
    for (long button : {550L, 553L})
        if (CMenu* menu = GetFrameMenu(button))
            menu->ModifyMenu(kCoordinateFrameMainItem, MF_BYCOMMAND | MF_STRING, kCoordinateFrameMainItem, name);
    if (CMenu* menu = GetFrameMenu(kBasePlaneMenuButton))
        menu->ModifyMenu(kBasePlaneMainItem, MF_BYCOMMAND | MF_STRING, kBasePlaneMainItem, name);
}

void ViewPanel::RefreshDirectionFrame() {
    const FrameChoice& frame = m_values.directionFrame;
    // Despite its id, this control shows the direction frame. When the main frame is not chosen it
    // shows text 5010, the same one FrameName gives for an unknown code.
    WriteText(kViewModeText, frame.main ? FrameName(frame.code) : SharedText(5010));
}

void ViewPanel::RefreshCoordinateFrame() {
    const FrameChoice& frame = m_values.coordinateFrame;
    WriteText(kCoordinateFrameText, frame.main ? FrameName(frame.code) : SharedText(5010));
}

void ViewPanel::RefreshBasePlane() {
    const FrameChoice& plane = m_values.basePlane;
    // Codes 0 to 4 map to texts 5011 to 5015, so code 3 gives 5014. Everything else, including a
    // plane that is not the main one, falls back to 5012, which is also the text of code 1.
    const unsigned long id = plane.main && plane.code >= 0 && plane.code <= 4 ? 5011 + static_cast<unsigned long>(plane.code)
                                                                             : 5012;
    WriteText(kBasePlaneText, SharedText(id));
}

void ViewPanel::RefreshCentre() { WriteText(kCentreText, m_centre.name); }

AngleTexts ViewPanel::LongitudeUnits() const {
    // The unit texts and the number format must switch on the same test, or the digits would stand
    // beside the wrong units; RefreshLongitude and RefreshLongitudeStep pass Celestial() to
    // FormatLongitude for this reason.
    if (m_values.Celestial())
        return {SharedText(275), SharedText(276), SharedText(277)};
    return kDegreeUnits;
}

void ViewPanel::RefreshLongitude() {
    const bool celestial = m_values.Celestial();
    const bool horizon = m_values.directionFrame.code == 1;
    // The celestial case is tested first, then frame code 1, and the third label serves the
    // remaining frames. The latitude, the steps and the dial choose in the same order.
    WriteText(kLongitudeLabel, SharedText(celestial ? 5020 : horizon ? 5022 : 1104));
    const AngleTexts units = LongitudeUnits();
    for (std::size_t i = 0; i < 3; ++i)
        WriteText(kLongitudeUnits[i], units[i]);
    WriteGroup(kLongitudeEdits, FormatLongitude(m_values.longitude.working, celestial));
    // The dial shows both angles at once, so a change of either one redraws it with the current
    // value of the other.
    RefreshSlider();
}

void ViewPanel::RefreshLatitude() {
    const bool celestial = m_values.Celestial();
    const bool horizon = m_values.directionFrame.code == 1;
    WriteText(kLatitudeLabel, SharedText(celestial ? 5021 : horizon ? 5023 : 1105));
    WriteGroup(kLatitudeEdits, FormatLatitude(m_values.latitude.working));
    RefreshSlider();
}

void ViewPanel::RefreshSlider() {
    auto* dial = dynamic_cast<LonLatSlider*>(FindControl(kDirectionDial));
    if (!dial)
        return;
    // The image offset follows the same three cases as the labels; the offsets lie 95 apart.
    const long scale = m_values.Celestial() ? 380 : m_values.directionFrame.code == 1 ? 285 : 190;
    dial->SetImageTop(scale);
    dial->SetAngle(m_values.longitude.working, m_values.latitude.working);
}

void ViewPanel::RefreshLongitudeStep() {
    const bool celestial = m_values.Celestial();
    const bool horizon = m_values.directionFrame.code == 1;
    WriteText(kLongitudeStepLabel, SharedText(celestial ? 5030 : horizon ? 5032 : 5034));
    const AngleTexts units = LongitudeUnits();
    for (std::size_t i = 0; i < 3; ++i)
        WriteText(kLongitudeStepUnits[i], units[i]);
    // A step is written with the formatter of its angle, so it appears in the same units as the
    // longitude.
    WriteGroup(kLongitudeStepEdits, FormatLongitude(m_values.longitudeStep.working, celestial));
}

void ViewPanel::RefreshLatitudeStep() {
    const bool celestial = m_values.Celestial();
    const bool horizon = m_values.directionFrame.code == 1;
    WriteText(kLatitudeStepLabel, SharedText(celestial ? 5031 : horizon ? 5033 : 5035));
    WriteGroup(kLatitudeStepEdits, FormatLatitude(m_values.latitudeStep.working));
}

void ViewPanel::RefreshRoll() { WriteGroup(kRollEdits, FormatRoll(m_values.roll.working)); }
void ViewPanel::RefreshRollStep() { WriteGroup(kRollStepEdits, FormatRoll(m_values.rollStep.working)); }
void ViewPanel::RefreshZoom() { WriteText(kZoomEdit, FormatZoom(m_values.zoom.working)); }
void ViewPanel::RefreshZoomStep() { WriteText(kZoomStepEdit, FormatZoom(m_values.zoomStep.working)); }

// ------------------------------------------------------------------ reading the edits

bool ViewPanel::GroupEdited(const AngleGroup& ids, AngleTexts& texts) {
    // The texts are always handed back, but the result is true only if at least one differs from
    // what was last written or read. An edit with no record counts as changed. Since the record is
    // renewed here, a second call without new typing returns false.
    texts = ReadGroup(ids);
    bool edited = false;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto it = m_written.find(ids[i]);
        edited = edited || it == m_written.end() || it->second != texts[i];
    }
    // The texts now stand for the value they are read into.
    for (std::size_t i = 0; i < 3; ++i)
        m_written[ids[i]] = texts[i];
    return edited;
}

bool ViewPanel::ReadAngle(const AngleGroup& ids, double& value, double (*parse)(const AngleTexts&, bool)) {
    AngleTexts texts;
    // An untouched group leaves the stored double as it is, instead of replacing it with a number
    // rebuilt from the displayed text. The false result tells the caller that nothing was read.
    if (!GroupEdited(ids, texts))
        return false;
    value = parse(texts, m_values.Celestial());
    return true;
}

namespace {
// These two adapters only give the parsers the signature ReadAngle expects. The celestial flag is
// dropped because neither parser depends on it.
double ParseLatitudeTexts(const AngleTexts& texts, bool) { return ParseLatitude(texts); }
double ParseRollTexts(const AngleTexts& texts, bool) { return ParseRoll(texts); }
}  // namespace

// The readers change only the working value. The reported one stays as it was, so that the senders
// can still compare the two and put the old value in the history.
bool ViewPanel::ReadLongitude() { return ReadAngle(kLongitudeEdits, m_values.longitude.working, &ParseLongitude); }
bool ViewPanel::ReadLatitude() { return ReadAngle(kLatitudeEdits, m_values.latitude.working, &ParseLatitudeTexts); }
bool ViewPanel::ReadLongitudeStep() {
    return ReadAngle(kLongitudeStepEdits, m_values.longitudeStep.working, &ParseLongitude);
}
bool ViewPanel::ReadLatitudeStep() {
    return ReadAngle(kLatitudeStepEdits, m_values.latitudeStep.working, &ParseLatitudeTexts);
}
bool ViewPanel::ReadRoll() { return ReadAngle(kRollEdits, m_values.roll.working, &ParseRollTexts); }
bool ViewPanel::ReadRollStep() { return ReadAngle(kRollStepEdits, m_values.rollStep.working, &ParseRollTexts); }

namespace {
// A zoom or zoom-step edit read back: its value, its text corrected when out of bounds.
bool ReadBoundedEdit(long id, const std::string& text, std::map<long, std::string>& written,
                     ParsedValue (*parse)(const std::string&), double& value, std::optional<std::string>& corrected) {
    // An unchanged text ends the read before parsing, so the value keeps its full stored form. The
    // new text is recorded before it is parsed; if it is then corrected, the caller writes the
    // correction through WriteText, which renews the record and keeps the correction from being
    // read as another edit.
    const auto it = written.find(id);
    if (it != written.end() && it->second == text)
        return false;
    written[id] = text;
    const ParsedValue parsed = parse(text);
    value = parsed.value;
    corrected = parsed.corrected;
    return true;
}
}  // namespace

bool ViewPanel::ReadZoom() {
    std::optional<std::string> corrected;
    if (!ReadBoundedEdit(kZoomEdit, ReadText(kZoomEdit), m_written, &ParseZoom, m_values.zoom.working, corrected))
        return false;
    // An entry out of bounds still counts as read: the value from the parser stands, the corrected
    // text is shown, and it is selected so that the next typing replaces it.
    if (corrected) {
        WriteText(kZoomEdit, *corrected);
        SelectAll(kZoomEdit);
    }
    return true;
}

bool ViewPanel::ReadZoomStep() {
    std::optional<std::string> corrected;
    if (!ReadBoundedEdit(kZoomStepEdit, ReadText(kZoomStepEdit), m_written, &ParseZoomStep, m_values.zoomStep.working,
                         corrected))
        return false;
    // The same treatment as in ReadZoom, but the bounds come from the step's own parser.
    if (corrected) {
        WriteText(kZoomStepEdit, *corrected);
        SelectAll(kZoomStepEdit);
    }
    return true;
}

// ------------------------------------------------------------------ sending

void ViewPanel::Send(unsigned long innerId, CmdDisp::CmdData* payload) {
    // Wraps the request in an envelope that names the inner command and this panel's window. The
    // envelope is a local object and is gone when Run returns. Without a dispatcher nothing is
    // run.
    CmdDisp::Command command(static_cast<std::uint32_t>(innerId), 4, static_cast<std::uint32_t>(m_windowId), payload);
    if (m_dispatcher)
        m_dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
}

bool ViewPanel::AskLeaveViewMode(long button) {
    if (!m_values.viewMode)
        return true;
    // The message box takes the focus from an edit, so edit notifications are switched off until
    // it has closed and their earlier setting is then restored.
    const std::uint8_t notify = g_bEditNotify;
    g_bEditNotify = 0;
    const int answer =
        ::MessageBox(nullptr, SharedText(5040), SharedText(5041), MB_YESNO | MB_ICONEXCLAMATION | MB_TASKMODAL);
    g_bEditNotify = notify;
    if (answer == IDYES) {
        // Agreeing switches the mode off and sends that at once, so it goes out before the request
        // the caller was about to make.
        SetViewModeOff();
        return true;
    }
    // After a refusal the button that started the action has its press cancelled. Zero means that
    // no button is involved, as when the direction is sent.
    if (button != 0)
        if (auto* pressed = dynamic_cast<ImageButton*>(FindControl(button)))
            pressed->CancelPress();
    return false;
}

void ViewPanel::SetViewModeOff() {
    // The value is changed before the send because SendViewMode reads it to build the payload.
    m_values.viewMode = false;
    SetButtonPressed(kHoldButton, false);
    SendViewMode();
}

void ViewPanel::SendViewMode() {
    Send(CmdDisp::CmdSetViewMode, new CmdDisp::TCmdData<char>(static_cast<char>(m_values.viewMode ? 1 : 0)));
}

bool ViewPanel::SendDirection() {
    const bool celestial = m_values.Celestial();
    // The history takes the old, reported angle, so this must come before the commit below. While
    // a longitude movement runs nothing is added, or its successive steps would fill the menu.
    if (ChangedForHistory(m_values.longitude.reported, m_values.longitude.working, kAngleHistoryScale) &&
        !IsMoving(kLonUp) && !IsMoving(kLonDown))
        if (NPMenu<double>* menu = GetNumberMenu(kLonMenuButton))
            menu->AddToHistory(HistoryText(FormatLongitude(m_values.longitude.reported, celestial), LongitudeUnits()).c_str(),
                               m_values.longitude.reported);
    if (ChangedForHistory(m_values.latitude.reported, m_values.latitude.working, kAngleHistoryScale) &&
        !IsMoving(kLatUp) && !IsMoving(kLatDown))
        if (NPMenu<double>* menu = GetNumberMenu(kLatMenuButton))
            menu->AddToHistory(LatitudeHistoryText(m_values.latitude.reported).c_str(), m_values.latitude.reported);
    if (!AskLeaveViewMode(0)) {
        // On refusal both angles go back to the reported values and the edits are rewritten. With
        // 30 reported and 45 typed, the edit shows 30 again and no direction is sent.
        m_values.longitude.Revert();
        m_values.latitude.Revert();
        RefreshLongitude();
        RefreshLatitude();
        return false;
    }
    SphViewCoor direction;
    direction.lon = m_values.longitude.working;
    direction.lat = m_values.latitude.working;
    // The roll is not set through this command; SendRoll carries it separately.
    direction.third = kNoRoll;
    direction.frame = static_cast<std::uint8_t>(m_values.SentCoordinateFrame());
    // From here on the sent angles count as the reported ones, so the next change is compared with
    // them.
    m_values.longitude.Commit();
    m_values.latitude.Commit();
    Send(CmdDisp::CmdSetViewDirection, new CmdDisp::TCmdData<SphViewCoor>(direction));
    // The view now looks where the angles say, no longer at the centre object.
    m_centre = SSO_ID();
    RefreshCentre();
    return true;
}

// The label must describe the reported value, so callers format it before the commit replaces that
// value. The commit happens in any case, also when a running movement, a small difference or an
// absent menu keeps the entry out of the history.
void ViewPanel::KeepHistory(ReportedValue& value, double scale, bool moving, NPMenu<double>* menu,
                            const std::string& label) {
    if (ChangedForHistory(value.reported, value.working, scale) && !moving && menu)
        menu->AddToHistory(label.c_str(), value.reported);
    value.Commit();
}

void ViewPanel::SendRoll() {
    ReportedValue& roll = m_values.roll;
    KeepHistory(roll, kAngleHistoryScale, IsMoving(kRollUp) || IsMoving(kRollDown), GetNumberMenu(kRollMenuButton),
                HistoryText(FormatRoll(roll.reported), kDegreeUnits));
    Send(CmdDisp::CmdViewValueC, new CmdDisp::TCmdData<double>(roll.working));
}

void ViewPanel::SendRollStep() {
    ReportedValue& step = m_values.rollStep;
    // The false stands for "not moving": the movement buttons change the values, not their steps,
    // so a step has no movement to wait for.
    KeepHistory(step, kAngleHistoryScale, false, GetNumberMenu(kRollStepMenuButton),
                HistoryText(FormatRoll(step.reported), kDegreeUnits));
    Facetra::Step payload;
    payload.unit = 0;
    payload.value = step.working;
    Send(CmdDisp::CmdViewStepC, new CmdDisp::TCmdData<Facetra::Step>(payload));
}

void ViewPanel::SendZoom() {
    ReportedValue& zoom = m_values.zoom;
    // Zoom uses its own history scale, not the one of the angles, and its label needs no units.
    KeepHistory(zoom, kZoomHistoryScale, IsMoving(kZoomIn) || IsMoving(kZoomOut), GetNumberMenu(kZoomMenuButton),
                FormatZoom(zoom.reported));
    Send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(zoom.working));
}

void ViewPanel::SendZoomStep() {
    ReportedValue& step = m_values.zoomStep;
    KeepHistory(step, kZoomHistoryScale, false, GetNumberMenu(kZoomStepMenuButton), FormatZoom(step.reported));
    Send(CmdDisp::CmdViewValueB, new CmdDisp::TCmdData<double>(step.working));
}

void ViewPanel::SendLongitudeStep() {
    ReportedValue& step = m_values.longitudeStep;
    KeepHistory(step, kAngleHistoryScale, false, GetNumberMenu(kLonStepMenuButton),
                HistoryText(FormatLongitude(step.reported, m_values.Celestial()), LongitudeUnits()));
    Facetra::Step payload;
    payload.unit = 0;
    payload.value = step.working;
    Send(CmdDisp::CmdViewStepB, new CmdDisp::TCmdData<Facetra::Step>(payload));
}

void ViewPanel::SendLatitudeStep() {
    ReportedValue& step = m_values.latitudeStep;
    KeepHistory(step, kAngleHistoryScale, false, GetNumberMenu(kLatStepMenuButton), LatitudeHistoryText(step.reported));
    Facetra::Step payload;
    payload.unit = 0;
    payload.value = step.working;
    Send(CmdDisp::CmdViewStepA, new CmdDisp::TCmdData<Facetra::Step>(payload));
}

void ViewPanel::SendFrames(bool direction, bool coordinates, bool basePlane) {
    // The coordinate frame goes first, then the direction frame, then the base plane. This is not
    // the order of the parameters, so callers should match the flags by name.
    if (coordinates)
        Send(CmdDisp::CmdViewByteB, new CmdDisp::TCmdData<char>(m_values.SentCoordinateFrame()));
    if (direction)
        Send(CmdDisp::CmdViewByteA, new CmdDisp::TCmdData<char>(m_values.SentDirectionFrame()));
    if (basePlane)
        Send(CmdDisp::CmdViewByteC, new CmdDisp::TCmdData<char>(m_values.SentBasePlane()));
}

// Sends m_centre as it stands, so a caller has to store the chosen object there first.
void ViewPanel::SendCentre() { Send(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(m_centre)); }

// ------------------------------------------------------------------ first paint

void ViewPanel::FirstShow() {
    if (!m_firstPaint)
        return;
    // Cleared before anything else, so that a paint or size message caused by raising the controls
    // or by the request cannot start this a second time.
    m_firstPaint = 0;
    RaiseControls();
    Send(CmdDisp::CmdApplyView, new CmdDisp::TCmdData<int>(0));
}

void ViewPanel::OnPaint() {
    // Both OnPaint and OnSize try this; whichever message arrives first does the work.
    FirstShow();
    BasePanel::OnPaint();
}

void ViewPanel::OnSize(UINT type, int cx, int cy) {
    BasePanel::OnSize(type, cx, cy);
    FirstShow();
}

// ------------------------------------------------------------------ the dial

void ViewPanel::SetPositionPair(double* first, double* second, int flag) {
    // Values that are not finite are turned away before the clamp, since std::clamp would let a
    // NaN through. Nothing is changed in that case.
    if (!first || !second || !Finite(*first) || !Finite(*second))
        return;
    m_values.longitude.working = *first;
    // Only the latitude is limited; the longitude is stored as given.
    m_values.latitude.working = std::clamp(*second, -kViewLatitudeLimit, kViewLatitudeLimit);
    RefreshLongitude();
    RefreshLatitude();
    // With flag 0 the angles are only shown and stay working values. Otherwise they are sent, and
    // if the user then refuses to leave the view mode, SendDirection puts the old ones back.
    if (flag != 0)
        SendDirection();
}

}  // namespace QVGUI
