// QVGUI::TimePanel: construction, sending, the command handlers and the deferred refresh,
// formatting and reading the fields, the window messages and the saved state. The control
// groups, flags, folders and the controls' commands are in TimePanelControls.cpp, the menus
// in TimePanelMenus.cpp, running time and linking in TimePanelClock.cpp.
#include "TimePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "CMenuListBox.h"
#include "CmdDispatcher.h"
#include "MainTimer.h"
#include "PayloadTypes.h"
#include "Command.h"
#include "CheckedFormat.h"
#include "Edit.h"
#include "HomeLocation.h"
#include "ImageButton.h"
#include "ImgPopButton.h"
#include "MFolder.h"
#include "NavigPadWnd.h"
#include "PanelStrings.h"
#include "PanelTexts.h"
#include "SettingsData.h"
#include "Spin.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ephemix.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "TimePanelIds.h"

namespace QVGUI {

using namespace TimePanelIds;

namespace {

constexpr int kJulianFieldMargin = 3;  // pixels of the edit's inner margin on either side

// A handler returns 1 when it refuses a payload and 0 when it has taken the command.
const CmdDisp::HandlerEntry<TimePanel> kHandlers[] = {
    {CmdDisp::CmdSetDate, &TimePanel::CmdSetDate},
    {CmdDisp::CmdSetTimeZone, &TimePanel::CmdSetTimeZone},
    {CmdDisp::CmdSetTimeStep, &TimePanel::CmdSetTimeStep},
    {CmdDisp::CmdTimeFlag, &TimePanel::CmdTimeFlag},
    {CmdDisp::CmdTimeByte, &TimePanel::CmdTimeByte},
    {CmdDisp::CmdUseSystemTime, &TimePanel::CmdUseSystemTime},
    {CmdDisp::CmdTimeValidity, &TimePanel::CmdTimeValidity},
};

// The fields of the three forms.
constexpr long kUniFields[] = {kUniDayEdit, kUniMonthEdit, kUniYearEdit, kUniEraEdit, kUniHourEdit, kUniMinuteEdit};
// Both tables run day, month, year, era, hour, minute, the order of the TimeText indices, so entry
// i belongs to texts[kLocDay + i] or texts[kUniDay + i]. A change of order here has to be made in
// that enum and in FormatDate too.
constexpr long kLocFields[] = {kLocDayEdit, kLocMonthEdit, kLocYearEdit, kLocEraEdit, kLocHourEdit, kLocMinuteEdit};
constexpr unsigned long kUnitNameText = 5120;  // 5120-5130: unit names 0-10

// A setting outside 0-2 reads as 1 (day, month, year), which keeps the result usable as an index
// into the tables of ApplyDateOrder.
long DateOrder() {
    const long order = g_HomeLoc.m_DateOrder;
    return order >= 0 && order <= 2 ? order : 1;
}

// Calendar years and months are written as whole numbers, cut toward zero (2.9 gives "2"); the
// other units get three decimals (3 gives "3.000").
std::string FormatStep(double value, int unit) {
    char text[64];
    if (unit == kCalendarYears || unit == kCalendarMonths)
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    else
        std::snprintf(text, sizeof text, "%4.3f", value);
    return text;
}

}  // namespace

bool TimePanel::Clock12() { return g_HomeLoc.m_Clock12 != 0; }

// At least two digits and no sign: 7 gives "07", and the year -44 gives "44", because the era
// field beside it carries the BC.
std::string TimePanel::Format2(long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%2.2ld", std::labs(value));
    return text;
}

// ------------------------------------------------------------------ the list of panels

namespace {
// Shared by the panels: the first constructor creates it, each panel adds and removes itself, and
// the destructor of the last one deletes it.
std::vector<TimePanel*>* g_panels = nullptr;
}  // namespace

// With no panel alive the caller gets a static empty list, so there is a list to walk in either
// case. The reference must not be kept past the destruction of a panel, since the last one deletes
// the list.
const std::vector<TimePanel*>& TimePanel::Panels() {
    static const std::vector<TimePanel*> none;
    return g_panels ? *g_panels : none;
}

// ------------------------------------------------------------------ construction

TimePanel::TimePanel(unsigned long windowId, CmdDisp::CmdDispatcher* dispatcher, CWnd* parent, const char* layout)
    : BasePanel(parent, layout), m_windowId(windowId), m_dispatcher(dispatcher) {
    for (int u = 0; u < kUnitCount; ++u)
        m_current.unitNames[u] = SharedText(kUnitNameText + static_cast<unsigned long>(u));
    m_current.SetFromSystemClock();
    // Copied after the unit names and the clock are in, so both records start out equal.
    m_previous = m_current;
    RegisterHandlers();
    if (auto* unit = dynamic_cast<Edit*>(FindControl(kStepUnitEdit)))
        unit->SetNotifyChars(SharedText(5135));
    if (auto* ampm = dynamic_cast<Edit*>(FindControl(kAmPmEdit)))
        ampm->SetNotifyChars(SharedText(5136));
    LoadBackground(1);
    static const long kStepFields[] = {kStepEdit, kStepUnitEdit};
    for (long id : kStepFields)
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->SetFocusKeepIds(kStepFields, 2);
    // Day, month, year for the start; ApplyDateOrder below replaces it by the order of the home
    // location.
    const long order[3] = {0, 1, 2};
    SetFocusLists(order);
    BuildMenus();
    if (auto* zones = dynamic_cast<ImgPopButton*>(FindControl(kZoneMenuButton)))
        zones->SetDropList(true);
    if (!g_panels)
        g_panels = new std::vector<TimePanel*>;
    g_panels->push_back(this);
    BuildGroups();
    // Set before the refreshes below, since WriteText hands this flag on with each text it writes.
    m_ready = 1;
    ApplyDateOrder();
    // This also formats and writes the date fields, which is why the constructor has no
    // RefreshTexts of its own.
    RefreshZone();
    RefreshStepTexts();
    UpdateControls();
    UpdateLinkControls();
}

// The handlers and the clock subscriptions go first, so that neither calls into a panel half taken
// down. Then the panel leaves the shared list, and the link flags of the remaining panels are put
// in order.
TimePanel::~TimePanel() {
    m_ready = 0;
    CmdDisp::RemoveHandlerTable(m_handlers);
    StopTimerSubscription(&m_forward, m_appDispatcher, -1, this);
    StopTimerSubscription(&m_backward, m_appDispatcher, -1, this);
    if (::IsWindow(m_hWnd))
        KillTimer(kMinuteTimer);
    if (g_panels) {
        auto& panels = *g_panels;
        panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
        // A link needs two panels, so a single one left over loses its flag.
        if (panels.size() == 1) {
            panels[0]->m_linked = 0;
            panels[0]->UpdateLinkControls();
        } else if (panels.size() > 1) {
            // With several panels left, one of them may be the last that is still linked. Example:
            // A and B are linked and C is not; when A goes, the count is 1, lone is B, and B is
            // unlinked.
            TimePanel* lone = nullptr;
            int linked = 0;
            for (TimePanel* p : panels)
                if (p->m_linked) {
                    ++linked;
                    lone = p;
                }
            if (linked == 1) {
                lone->m_linked = 0;
                lone->UpdateLinkControls();
            }
        } else {
            delete g_panels;
            g_panels = nullptr;
        }
    }
}

void TimePanel::RegisterHandlers() {
    m_handlers = CmdDisp::RegisterHandlerTable(m_dispatcher, this, kHandlers);
}

// Returns 0 when the bitmap cannot be loaded, otherwise 1. The bitmap is loaded once; a later call
// with a nonzero flag just hands the same m_cells to the readers again. They receive its address,
// so it has to stay a member that lives as long as the panel.
int TimePanel::LoadBackground(int flag) {
    if (flag == 0)
        return 1;
    if (!m_cells.GetSafeHandle() && !m_cells.LoadBitmap(kControlCells))
        return 0;
    for (CWnd* control : m_controls)
        if (auto* reader = dynamic_cast<Reanimation::Reader*>(control))
            reader->SetAuxValue(&m_cells);
    return 1;
}

// order holds indices into the first three entries of the field tables: {1, 0, 2} gives month,
// day, year. The values must be a permutation of 0-2.
void TimePanel::SetFocusLists(const long order[3]) {
    // Day, month and year in the order of the date, then the era, hour and minute.
    const long uni[6] = {kUniFields[order[0]], kUniFields[order[1]], kUniFields[order[2]],
                         kUniEraEdit,          kUniHourEdit,         kUniMinuteEdit};
    const long loc[7] = {kLocFields[order[0]], kLocFields[order[1]], kLocFields[order[2]], kLocEraEdit,
                         kLocHourEdit,         kLocMinuteEdit,       kAmPmEdit};
    for (long id : kUniFields)
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->SetFocusKeepIds(uni, 6);
    // Runs over loc and not kLocFields, so that the a.m./p.m. field gets the list as well.
    for (long id : loc)
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->SetFocusKeepIds(loc, 7);
}

// ------------------------------------------------------------------ sending

void TimePanel::Send(unsigned long innerId, CmdDisp::CmdData* payload) {
    CmdDisp::Command command(static_cast<std::uint32_t>(innerId), 4, static_cast<std::uint32_t>(m_windowId), payload);
    if (m_dispatcher)
        m_dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
}

// Brings the instant into range, passes it to the linked panels if asked, then sends the day and
// fraction to the engine. Returns 0 when the instant had to be moved, 1 otherwise.
int TimePanel::SendDate(bool propagate) {
    // The flag is put back to the value found, not to 1, so a caller that had already cleared it
    // finds it still cleared.
    const std::uint8_t notify = g_bEditNotify;
    g_bEditNotify = 0;
    const bool within = m_current.ClampToRange();
    g_bEditNotify = notify;
    // The clamp changed the record, so the fields still show the old date until they are written
    // again.
    if (!within)
        RefreshTexts();
    if (propagate && m_linked && !LinkedClocksRunning())
        PropagateDate();
    Facetra::Date date;
    date.day = m_current.julianDay;
    date.fraction = m_current.fraction;
    date.timeMode = m_current.timeMode;
    date.spare = m_current.dateSpare;
    Send(CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>(date));
    return within ? 1 : 0;
}

void TimePanel::SendTimeZone() {
    Send(CmdDisp::CmdSetTimeZone, new CmdDisp::TCmdData<Facetra::TimeZone>(m_current.Zone()));
}

// Sends the step in days: 3 minutes at 1440 per day go out as 3 / 1440 = 0.0020833. Before that,
// the step it replaces may be entered in the history of the step menu.
void TimePanel::SendStep(bool propagate) {
    const int unit = m_current.Unit();
    const double days = m_current.StepDays();
    bool recordPrevious = true;
    // A step passed on to linked panels is not recorded here, nor is an unchanged one. Values are
    // compared in whole thousandths, so 3.00001 (with the small surplus CmdSetTimeStep adds) and
    // 3.0 both give 3000 and count as the same.
    if (propagate && m_linked) {
        PropagateStep();
        recordPrevious = false;
    } else if (static_cast<long long>(m_current.stepValue * 1000) ==
                   static_cast<long long>(m_current.previousStepValue * 1000) &&
               unit == m_current.previousStepUnit) {
        recordPrevious = false;
    }
    // The history is left alone while a clock of this panel runs in either direction.
    if (recordPrevious && !m_forward && !m_backward && m_stepMenu) {
        // The saved unit indexes unitNames below, so a value out of range is read as 0, calendar
        // years.
        const int previousUnit =
            m_current.previousStepUnit >= 0 && m_current.previousStepUnit < kUnitCount ? m_current.previousStepUnit : 0;
        const std::string text = FormatStep(m_current.previousStepValue, previousUnit) + " " +
                                 m_current.unitNames[previousUnit];
        TSMenuData value;
        value.kind = 0;
        value.value = static_cast<float>(m_current.previousStepValue);
        value.unit = previousUnit;
        m_stepMenu->AddToHistory(text.c_str(), value);
    }
    // Done even when nothing was recorded, so that the next change finds this step as the one it
    // replaces.
    m_current.previousStepValue = m_current.stepValue;
    m_current.previousStepUnit = unit;
    Facetra::Step step;
    step.unit = static_cast<std::uint8_t>(unit);
    step.value = days;
    Send(CmdDisp::CmdSetTimeStep, new CmdDisp::TCmdData<Facetra::Step>(step));
}

// running: 0, 1 forward, 2 backward.
void TimePanel::SendCharCommand(char running) { Send(CmdDisp::CmdTimeFlag, new CmdDisp::TCmdData<char>(running)); }

void TimePanel::SendFollowSystemTime() {
    Send(CmdDisp::CmdTimeByte, new CmdDisp::TCmdData<char>(static_cast<char>(m_current.followSystemTime)));
}

// ------------------------------------------------------------------ handlers

long TimePanel::CmdSetDate(unsigned long, CmdDisp::CmdData* data) {
    // The cast gives null for a missing payload as well as for one of another type; both are
    // refused with 1 and the record stays as it was.
    auto* payload = dynamic_cast<CmdDisp::TCmdData<Facetra::Date>*>(data);
    if (!payload)
        return 1;
    const Facetra::Date& date = payload->m_value;
    // Must be compared before SetInstant overwrites the pair. The test is exact: a date that comes
    // back just as it was sent counts as the same and does not end the following of the system
    // time below.
    const bool same = date.day == m_current.julianDay && date.fraction == m_current.fraction;
    m_current.SetInstant(date.day, date.fraction, 0);
    m_current.dateSpare = date.spare;
    // The follow bit is set each time, which costs little: DeferredRefresh acts on it just when
    // the state differs from the one applied last.
    std::uint32_t bits = kDateBit | kFollowBit;
    // A mode outside 0-2 is ignored and the present one kept, while the date itself is still
    // taken.
    if (date.timeMode != m_current.timeMode && date.timeMode >= 0 && date.timeMode <= 2) {
        m_current.timeMode = date.timeMode;
        bits |= kModeBit;
    }
    // Another instant than the one held means that the window no longer shows the computer's time.
    if (m_current.followSystemTime && !same)
        m_current.followSystemTime = 0;
    PostRefresh(bits);
    return 0;
}

long TimePanel::CmdSetTimeZone(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<Facetra::TimeZone>*>(data);
    if (!payload)
        return 1;
    const Facetra::TimeZone& zone = payload->m_value;
    m_current.localTimeAvailable = zone.localTimeAvailable;
    m_current.zoneHours = zone.offsetHours;
    m_current.dstOn = zone.daylightSaving;
    // With the switch off the shift is held as 0, whatever the payload says.
    m_current.dstShift = zone.daylightSaving ? zone.daylightShiftHours : 0;
    m_current.dstRule = zone.rule;
    // The zone list shows the first entry with these hours unless the present one has them.
    if (ZoneHoursOfIndex(m_current.zoneIndex) != zone.offsetHours) {
        // Hours that no entry has give -1; the list then keeps its old index while zoneHours holds
        // the new offset.
        const long index = ZoneIndexOfHours(zone.offsetHours);
        if (index >= 0)
            m_current.zoneIndex = static_cast<std::int32_t>(index);
    }
    PostRefresh(kZoneBit);
    return 0;
}

long TimePanel::CmdSetTimeStep(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(data);
    if (!payload)
        return 1;
    // Read as a signed byte, so 255 becomes -1, which Unit() takes for calendar years.
    const int unit = static_cast<std::int8_t>(payload->m_value.unit);
    m_current.stepUnit = unit;
    // Turns days back into units, the reverse of StepDays. The small surplus makes up for rounding
    // on the way: 2 calendar years may return as 1.9999999999, which FormatStep would cut to "1".
    m_current.stepValue = payload->m_value.value * m_current.UnitsPerDay(m_current.Unit()) + 0.00001;
    // Previous and present step are made equal, so a SendStep that follows sees no change, and the
    // next step the user sets puts this one in the history.
    m_current.previousStepValue = m_current.stepValue;
    m_current.previousStepUnit = m_current.Unit();
    PostRefresh(kStepBit);
    return 0;
}

// The running state of the window's document: a document opened from a workspace that was
// saved while time ran starts running again (the clock follows on the next refresh, once a
// run button that sent this has subscribed itself).
long TimePanel::CmdTimeFlag(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<char>*>(data);
    if (!payload)
        return 1;
    // 2 is backward, 0 is stopped, and other values count as forward. The state is just noted
    // here; DeferredRefresh starts the clock.
    m_engineRunning = payload->m_value == 2 ? 2 : payload->m_value != 0 ? 1 : 0;
    PostRefresh(kRunBit);
    return 0;
}

long TimePanel::CmdTimeByte(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<char>*>(data);
    if (!payload)
        return 1;
    // Reduced to 0 or 1, because DeferredRefresh compares it with m_appliedFollow for equality.
    m_current.followSystemTime = payload->m_value != 0 ? 1 : 0;
    PostRefresh(kFollowBit);
    return 0;
}

long TimePanel::CmdUseSystemTime(unsigned long, CmdDisp::CmdData* data) {
    // The payload's content is not read, but one has to be present.
    if (!data)
        return 1;
    m_current.SetFromSystemClock();
    PostRefresh(kDateBit);
    // Unlike CmdSetDate, this handler chose the instant itself, so the engine has to be told of
    // it.
    SendDate(true);
    return 0;
}

long TimePanel::CmdTimeValidity(unsigned long, CmdDisp::CmdData* data) {
    auto* payload = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ValidityPeriod>*>(data);
    if (!payload)
        return 1;
    // While the message box is up, a further period is accepted but dropped, so the limits and the
    // name being shown do not change beneath it.
    if (m_messageShown)
        return 0;
    m_validFrom = payload->m_value.first;
    m_validTo = payload->m_value.last;
    m_objectName = payload->m_value.name;
    // Posted and not called directly, so the handler returns to the dispatcher before a modal box
    // can open.
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, kTimeLimit, 0);
    return 0;
}

// Collects what has changed and posts one message for it; commands that arrive before it is
// handled add their bits to the same refresh. Handlers thus change the record and leave the
// controls to DeferredRefresh.
void TimePanel::PostRefresh(std::uint32_t bits) {
    m_changed |= bits;
    // Without a window the bits stay in m_changed and are dealt with by the first refresh that can
    // be posted.
    if (m_refreshPosted || !::IsWindow(m_hWnd))
        return;
    m_refreshPosted = true;
    PostMessage(WM_COMMAND, kRefresh, 0);
}

void TimePanel::DeferredRefresh() {
    // Cleared before the work, so a change made during the refresh can post a new message.
    m_refreshPosted = false;
    if (m_changed & kDateBit) {
        // Each bit is cleared before its step runs, not after: if the step sends something and the
        // answer sets the bit again, that new change is kept for the next refresh.
        m_changed &= ~kDateBit;
        if (m_linked && !LinkedClocksRunning())
            PropagateDate();
        RefreshTexts();
    }
    if (m_changed & kModeBit) {
        m_changed &= ~kModeBit;
        UpdateControls();
    }
    if (m_changed & kZoneBit) {
        m_changed &= ~kZoneBit;
        RefreshZone();
    }
    if (m_changed & kStepBit) {
        m_changed &= ~kStepBit;
        if (m_linked)
            PropagateStep();
        RefreshStepTexts();
    }
    if (m_changed & kRunBit) {
        m_changed &= ~kRunBit;
        // A run button has already filled m_forward or m_backward by now, so its own command
        // coming back starts no second clock. A state of 0 stops nothing here.
        const bool running = m_forward != nullptr || m_backward != nullptr;
        if (m_engineRunning != 0 && !running && !m_current.followSystemTime) {
            // The step in the field may have been typed and not yet taken over; it is read before
            // the clock starts to use it.
            ReadStep();
            CmdDisp::HandlersItem*& slot = m_engineRunning == 2 ? m_backward : m_forward;
            slot = SubscribeTick(m_engineRunning != 2);
        }
    }
    if (m_changed & kFollowBit) {
        m_changed &= ~kFollowBit;
        // Applied only when the state changed: applying "following" sends the computer's
        // time, and an engine that answers every date with 80 would bring this bit back
        // for ever.
        if (m_current.followSystemTime != m_appliedFollow) {
            // The other linked panels are told before this one applies the state to itself.
            if (m_linked)
                PropagateFollowSystemTime(m_current.followSystemTime != 0);
            ApplyFollowSystemTime();
        }
    }
}

// ------------------------------------------------------------------ texts

void TimePanel::WriteText(long id, const std::string& text) { WritePanelText(*this, id, text, m_ready); }

std::string TimePanel::ReadText(long id) const { return const_cast<TimePanel*>(this)->GetControlText(id); }

// Fills the texts of the record and touches no control. The universal texts come from the record's
// calendar fields, the local ones from the shifted instant broken down anew. ParseDateInput later
// compares the fields with these texts to see what was typed.
void TimePanel::FormatDate() {
    TimeData& r = m_current;
    // The 0 holds the place of the era: the loop writes "00" there and the era text replaces it
    // right after. The local fields below do the same.
    const long universal[6] = {r.day, r.month, r.year, 0, r.hour, r.minute};
    for (int i = 0; i < 6; ++i)
        r.texts[kUniDay + i] = Format2(universal[i]);
    r.texts[kUniEra] = SharedText(r.year < 1 ? 984 : 983);

    long localDay = 0;
    double localFraction = 0;
    r.LocalInstant(localDay, localFraction);
    int y, mo, d, h, mi;
    double s;
    ShownFields(localDay, localFraction, y, mo, d, h, mi, s);
    long hour = h;
    r.texts[kAmPmText].clear();
    // Hours 0-23 become 12, 1-11, 12, 1-11: 0 is 12 a.m., 12 stays 12 p.m., 13 is 1 p.m. The half
    // of the day is chosen first, from the hour still on the 24-hour clock.
    if (Clock12()) {
        r.texts[kAmPmText] = SharedText(hour >= 12 ? 961 : 960);
        if (hour == 0)
            hour = 12;
        else if (hour > 12)
            hour -= 12;
    }
    const long local[6] = {d, mo, y, 0, hour, mi};
    for (int i = 0; i < 6; ++i)
        r.texts[kLocDay + i] = Format2(local[i]);
    r.texts[kLocEra] = SharedText(y < 1 ? 984 : 983);

    r.texts[kJulianText] = JulianFieldText();
    r.texts[kModeText] = SharedText(kModeTexts[r.timeMode >= 0 && r.timeMode <= 2 ? r.timeMode : 0]);
}

std::string TimePanel::JulianFieldText() const {
    // From 9 decimals (86 microseconds) down to 5: the most that the field shows whole.
    constexpr int kMostDecimals = 9, kLeastDecimals = 5;
    CWnd* field = const_cast<TimePanel*>(this)->FindControl(kJulianEdit);
    CDC dc;
    // With no window or device context to measure in, the text is given with the full nine
    // decimals.
    if (field == nullptr || !field->GetSafeHwnd() || !dc.Attach(::CreateCompatibleDC(nullptr)))
        return JulianDateText(m_current.julianDay, m_current.fraction, kMostDecimals);
    // Measured in the field's own font; the old font is selected again before the device context
    // goes out of scope.
    CFont* old = dc.SelectObject(field->GetFont());
    CRect client;
    field->GetClientRect(&client);
    const int room = client.Width() - 2 * kJulianFieldMargin;
    std::string text;
    // Drops one decimal at a time, rounding anew: 2461387.836805556, then 2461387.83680556. At
    // five decimals the loop ends and that text is returned even if it is wider than the field.
    for (int decimals = kMostDecimals; decimals >= kLeastDecimals; --decimals) {
        text = JulianDateText(m_current.julianDay, m_current.fraction, decimals);
        if (dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx <= room)
            break;
    }
    dc.SelectObject(old);
    return text;
}

// Writes what FormatDate last put in the texts, so FormatDate has to run first, as it does in
// RefreshTexts.
void TimePanel::WriteDateFields() {
    const TimeData& r = m_current;
    WriteText(kJulianEdit, r.texts[kJulianText]);
    for (int i = 0; i < 6; ++i) {
        WriteText(kLocFields[i], r.texts[kLocDay + i]);
        WriteText(kUniFields[i], r.texts[kUniDay + i]);
    }
    WriteText(kAmPmEdit, r.texts[kAmPmText]);
    WriteText(kModeLabel, r.texts[kModeText]);
    // Summer time comes and goes with the instant.
    SetButtonPressed(kDaylightButton, r.DaylightInForce() != 0);
}

void TimePanel::RefreshTexts() {
    FormatDate();
    WriteDateFields();
    // The a.m./p.m. field belongs to the 12-hour clock.
    if (auto* ampm = dynamic_cast<Reanimation::Reader*>(FindControl(kAmPmEdit)); ampm && m_current.timeMode == 0) {
        // Done in local mode alone; in the other modes the field's visibility is not touched here.
        if (Clock12())
            ampm->Show();
        else
            ampm->Hide();
    }
    ReloadTimeMenu();
}

// The unit goes through Unit(), so a stepUnit out of range shows as calendar years and does not
// index past unitNames.
void TimePanel::RefreshStepTexts() {
    TimeData& r = m_current;
    const int unit = r.Unit();
    r.texts[kStepText] = FormatStep(r.stepValue, unit);
    r.texts[kUnitText] = r.unitNames[unit];
    WriteText(kStepEdit, r.texts[kStepText]);
    WriteText(kStepUnitEdit, r.texts[kUnitText]);
}

void TimePanel::RefreshZone() {
    TimeData& r = m_current;
    char zone[32];
    // Sign and one decimal: 1 gives "+1.0", -3.5 gives "-3.5".
    std::snprintf(zone, sizeof zone, "%+1.1f", static_cast<double>(r.zoneHours));
    r.texts[kZoneText] = zone;
    WriteText(kZoneEdit, zone);
    SetButtonPressed(kDaylightButton, r.DaylightInForce() != 0);
    if (!r.localTimeAvailable) {
        if (m_switchMenu)
            m_switchMenu->EnableMenuItem(kLocalTimeItem, MF_BYCOMMAND | MF_GRAYED);
        // Local mode cannot stay without a local time, so the panel changes to universal. The mode
        // travels with the date, hence the SendDate.
        if (r.timeMode == 0) {
            r.timeMode = 1;
            SendDate(true);
            UpdateControls();
        }
    } else if (m_switchMenu) {
        m_switchMenu->EnableMenuItem(kLocalTimeItem, MF_BYCOMMAND | MF_ENABLED);
    }
    ApplyDateOrder();
    RefreshTexts();
}

void TimePanel::ApplyDateOrder() {
    // Left positions, one row per date order, with the columns in the order of kUni and kLoc. In
    // row 2 the year stands at 18, the first slash at 46, the month at 51, the second slash at 67
    // and the day at 72: the slashes keep their sequence while the fields change places.
    static const long kLefts[3][5] = {{39, 34, 18, 55, 60}, {18, 34, 39, 55, 60}, {72, 46, 51, 67, 18}};
    static const long kOrders[3][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}};  // month-day-year, day-month-year, year-month-day
    if (g_HomeLoc.m_DateOrder > 3)
        g_HomeLoc.m_DateOrder = 1;
    const long order = DateOrder();
    static const long kUni[5] = {kUniDayEdit, kUniFirstSlash, kUniMonthEdit, kUniSecondSlash, kUniYearEdit};
    static const long kLoc[5] = {kLocDayEdit, kLocFirstSlash, kLocMonthEdit, kLocSecondSlash, kLocYearEdit};
    for (int i = 0; i < 5; ++i) {
        for (long id : {kUni[i], kLoc[i]})
            if (auto* reader = dynamic_cast<Reanimation::Reader*>(FindControl(id)))
                reader->SetLeft(kLefts[order][i]);
    }
    // The focus order has to follow the new positions.
    SetFocusLists(kOrders[order]);
}

// ------------------------------------------------------------------ reading the fields

int TimePanel::ParseDateInput() {
    // Takes the fields of the present mode into the record and writes them back as the record now
    // reads. Returns 1 when the instant moved, else 0.
    TimeData& r = m_current;
    // Day and fraction are kept apart so that the comparison below subtracts each on its own; as
    // one double, a Julian date of this size resolves no finer than about 5e-10 day.
    const long dayBefore = r.julianDay;
    const double fractionBefore = r.fraction;
    // A text that is no number reads as 0. A month of 0 is then carried by Rebuild into December
    // of the year before.
    auto number = [this](long id) { return std::atol(ReadText(id).c_str()); };
    switch (r.timeMode) {
        case 1: {
            // A time typed without seconds is on the minute; the date alone keeps the time.
            if (ReadText(kUniHourEdit) != r.texts[kUniHour] || ReadText(kUniMinuteEdit) != r.texts[kUniMinute])
                r.seconds = 0;
            r.day = static_cast<std::int32_t>(number(kUniDayEdit));
            r.month = static_cast<std::int32_t>(number(kUniMonthEdit));
            r.year = static_cast<std::int32_t>(number(kUniYearEdit));
            r.hour = static_cast<std::int32_t>(number(kUniHourEdit));
            r.minute = static_cast<std::int32_t>(number(kUniMinuteEdit));
            // The sign comes from the era field, whatever was typed in the year: 44 with BC gives
            // -44, and -44 with AD gives 44.
            const bool bc = ReadText(kUniEraEdit) == SharedText(984);
            r.year = bc ? -std::abs(r.year) : std::abs(r.year);
            r.era = bc ? 0 : 1;
            r.Rebuild();
            break;
        }
        case 2: {
            // The text shown, read back, is the instant held (the field may show it rounded).
            const std::string typed = ReadText(kJulianEdit);
            long day = 0;
            double dayFraction = 0;
            // A text that cannot be parsed leaves the instant alone, and RefreshTexts at the end
            // puts the old number back in the field.
            if (typed != r.texts[kJulianText] && ParseJulianText(typed, day, dayFraction))
                r.SetInstant(day, dayFraction, 1);
            break;
        }
        default: {
            long year = number(kLocYearEdit);
            int hour = static_cast<int>(number(kLocHourEdit));
            if (Clock12()) {
                const std::string ampm = ReadText(kAmPmEdit);
                // Letter case does not matter, and a text other than the a.m. one counts as p.m.:
                // 12 a.m. gives 0, 3 p.m. gives 15, 12 p.m. stays 12.
                if (::strcasecmp(ampm.c_str(), SharedText(960)) == 0) {
                    if (hour == 12)
                        hour = 0;
                } else if (hour != 12) {
                    hour += 12;
                }
            }
            year = ReadText(kLocEraEdit) == SharedText(984) ? -std::labs(year) : std::labs(year);
            // Seconds are not shown: a time typed is on the minute, the date alone keeps them.
            const bool timeTyped = ReadText(kLocHourEdit) != r.texts[kLocHour] ||
                                   ReadText(kLocMinuteEdit) != r.texts[kLocMinute] ||
                                   (Clock12() && ReadText(kAmPmEdit) != r.texts[kAmPmText]);
            // (Zones are whole minutes from UT: the local seconds are the record's.)
            r.SetFromLocal(static_cast<int>(year), static_cast<int>(number(kLocMonthEdit)),
                           static_cast<int>(number(kLocDayEdit)), hour,
                           static_cast<int>(number(kLocMinuteEdit)), timeTyped ? 0.0 : r.seconds);
            break;
        }
    }
    // Fields rebuilt into the same instant may differ from it in the last bits of the fraction
    // (the calendar arithmetic is done in long double): within a millisecond is no change.
    const int changed =
        std::fabs((static_cast<double>(r.julianDay - dayBefore)) + (r.fraction - fractionBefore)) > 1e-8 ? 1 : 0;
    // Leaving the fields unaltered gives no change, so following the system time goes on.
    if (changed && r.followSystemTime)
        r.followSystemTime = 0;
    ApplyFollowSystemTime();
    RefreshTexts();
    return changed;
}

// Changes the record alone; showing and sending the new instant is left to the caller.
int TimePanel::AddStep(long field, long count) { return m_current.AddStep(field, count) ? 1 : 0; }

void TimePanel::ReadStep() {
    const double value = std::atof(ReadText(kStepEdit).c_str());
    // A negative, infinite or too large number leaves the old step in force. A text without a
    // number reads as 0, which is accepted.
    if (std::isfinite(value) && value >= 0 && value < 1e7)
        m_current.stepValue = value;
}

// ------------------------------------------------------------------ window messages

void TimePanel::OnTimer(UINT_PTR id) {
    if (id != kMinuteTimer) {
        BasePanel::OnTimer(id);
        return;
    }
    m_current.SetFromSystemClock();
    // Sent before the texts are written, since SendDate may still move the instant into range.
    SendDate(true);
    RefreshTexts();
}

void TimePanel::OnSize(UINT type, int cx, int cy) {
    BasePanel::OnSize(type, cx, cy);
    if (!m_firstSize)
        return;
    // Cleared before the work, so a size message that arrives during it does not run it a second
    // time.
    m_firstSize = 0;
    RaiseControls();
    Send(CmdDisp::CmdApplyView, new CmdDisp::TCmdData<int>(0));
    UpdateLinkControls();
}

void TimePanel::ShowTimeLimit() {
    // Holds off CmdTimeValidity until the box is closed.
    m_messageShown = 1;
    auto calendar = [](double julian) {
        // floor, not a cast, keeps the fraction within 0..1 for negative dates too: -0.25 becomes
        // day -1 and fraction 0.75.
        const double whole = std::floor(julian);
        int y, mo, d, h, mi;
        double s;
        ShownFields(static_cast<long>(whole), julian - whole, y, mo, d, h, mi, s);
        long parts[3] = {d, mo, y};
        switch (DateOrder()) {
            case 0: parts[0] = mo, parts[1] = d, parts[2] = y; break;
            case 2: parts[0] = y, parts[1] = mo, parts[2] = d; break;
            default: break;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%2.2ld/%2.2ld/%2.2ld", parts[0], parts[1], parts[2]);
        return std::string(text);
    };
    StopClocks();  // the document hears that time stopped
    const std::string from = calendar(m_validFrom), to = calendar(m_validTo);
    // The text has to take four strings in this order: the name, the name again, the first date,
    // the last date.
    const std::string format = ProgramText(363);
    char text[1024];
    Facetra::FormatChecked(text, sizeof text, format.c_str(),
                           "You have exceeded the time limit, \nwithin which %s exists \n\nValid time period for %s "
                           "is \nfrom %s \nto %s\n\t\t\t\t",
                           "ssss", m_objectName.c_str(), m_objectName.c_str(), from.c_str(), to.c_str());
    ::MessageBox(nullptr, text, SharedText(5041), MB_TASKMODAL | MB_ICONEXCLAMATION);
    m_messageShown = 0;
}

// ------------------------------------------------------------------ saved state

void TimePanel::SaveState(Facetra::SettingsData& writer) const {
    // Left, top, whether the page is shown, and the link flag. The position stays at 100, 100 when
    // the panel sits in no living pad window.
    std::int32_t pos[4] = {100, 100, IsPageHidden() ? 0 : 1, m_linked};
    if (NavigPadWnd* pad = NavigPadWnd::PadOf(this); pad && ::IsWindow(pad->GetSafeHwnd())) {
        RECT r;
        pad->GetWindowRect(&r);
        // An empty rectangle says nothing about the place, so the one the pad remembers is saved.
        if (::IsRectEmpty(&r))
            r = pad->GetRememberedRect();
        pos[0] = static_cast<std::int32_t>(r.left);
        pos[1] = static_cast<std::int32_t>(r.top);
    }
    writer.SetField("TimePos", pos);
    std::int32_t folders[kFolderCount] = {};
    const_cast<TimePanel*>(this)->GetFolderStates(folders, kFolderCount);
    writer.SetField("TimeFold", folders);
    writer.SetField("TimeState", m_flags);
}

// Shows the new time at once, where CmdUseSystemTime leaves that to the posted refresh.
void TimePanel::SetSystemTime() {
    m_current.SetFromSystemClock();
    SendDate(true);
    RefreshTexts();
}

// The order of the date, the 12-hour clock and the daylight-saving rule can all come from the home
// location, so the layout, the zone sent and the texts are renewed together.
void TimePanel::RefreshFromHomeLocation() {
    ApplyDateOrder();
    SendTimeZone();
    RefreshTexts();
}

}  // namespace QVGUI
