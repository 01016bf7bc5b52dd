// QVGUI::TimePanel: the step, date, time and time-switch menus, the step units and the
// object periods of the step menu.
#include <cmath>
#include <cstdlib>

#include "HomeLocation.h"
#include "ImgPopButton.h"
#include "NavigPadWnd.h"
#include "PanelStrings.h"
#include "PopupMenus.h"
#include "StepMultiplier.h"
#include "TimePanel.h"
#include "orbitane.h"
#include "win/win32.h"
#include "TimePanelIds.h"

namespace QVGUI {

using namespace TimePanelIds;

namespace {

// The step menu's unit entries.
const struct {
    // The item's command id, which OnStepUnitCommand searches for one by one, so the order of the
    // rows is free; unit is the value it then stores in m_current.stepUnit.
    UINT id;
    int unit;
} kUnitEntries[] = {
    {kTropicalYearsItem, kTropicalYears},   {kSiderealYearsItem, kSiderealYears}, {kCalendarYearsItem, kCalendarYears},
    {kSynodicMonthsItem, kSynodicMonths},   {kSiderealMonthsItem, kSiderealMonths},
    {kCalendarMonthsItem, kCalendarMonths}, {kSolarDaysItem, kSolarDays},         {kSiderealDaysItem, kSiderealDays},
    {kHoursItem, kHours},                   {kMinutesItem, kMinutes},             {kSecondsItem, kSeconds},
};

// The fixed object entries of the step menu: the Moon, Phobos, Deimos, Charon.
const struct {
    // The command id, the SharedText number of the label, and the object number from which
    // OnStepMenu builds an SSO_ID when the item is chosen.
    UINT id;
    unsigned long text;
    std::uint32_t number;
} kObjectEntries[] = {{kMoonPeriodItem, 1212, 301},
                      {kPhobosPeriodItem, 1214, 401},
                      {kDeimosPeriodItem, 1215, 402},
                      {kCharonPeriodItem, 1260, 901}};

constexpr UINT kStepMenu = 175, kDateMenu = 176, kTimeMenu24 = 177, kSwitchMenu = 178, kTimeMenu12 = 179;

}  // namespace

// The members own the menus and the buttons are handed plain pointers to them, so a menu that is
// replaced later has to be given to its button again.
void TimePanel::BuildMenus() {
    m_stepMenu = std::make_unique<NPMenu<TSMenuData>>();
    // Detach takes the handle out of the temporary CMenu, whose destructor would otherwise destroy
    // the menu just attached. Without the resource the step menu starts as an empty pop-up.
    if (std::unique_ptr<CMenu> resource = LoadPopupMenu(kStepMenu))
        m_stepMenu->Attach(resource->Detach());
    else
        m_stepMenu->CreatePopupMenu();
    m_stepMenu->LoadFile("media:menus:tsmenu.omn");
    for (const auto& entry : kObjectEntries) {
        TSMenuData value;
        // Kind 1 makes OnStepMenu ask for the orbital period when the item is chosen, so the value
        // and unit set here are not read for these entries.
        value.kind = 1;
        value.objectType = KindCode("moon");
        value.objectNumber = entry.number;
        value.value = 0.0f;
        value.unit = 1;
        m_stepMenu->SetItemValue(entry.id, SharedText(entry.text), value);
    }
    m_switchMenu = LoadPopupMenu(kSwitchMenu);
    m_dateMenu = LoadPopupMenu(kDateMenu);
    m_timeMenu24 = LoadPopupMenu(kTimeMenu24);
    m_timeMenu12 = LoadPopupMenu(kTimeMenu12);
    // A control that is absent or is no ImgPopButton, or a menu that failed to load, leaves that
    // button as it was.
    auto attach = [this](long button, CMenu* menu) {
        if (auto* pop = dynamic_cast<ImgPopButton*>(FindControl(button)); pop && menu)
            pop->SetMenu(menu, static_cast<int>(menu->GetMenuItemCount()), false);
    };
    attach(kStepMenuButton, m_stepMenu.get());
    attach(kModeMenuButton, m_switchMenu.get());
    for (long id : {kUniDateMenuButton, kLocDateMenuButton, kJulianMenuButton})
        attach(id, m_dateMenu.get());
    attach(kUniTimeMenuButton, m_timeMenu24.get());
    // The local time button alone depends on the clock setting; the universal one keeps the
    // 24-hour menu.
    attach(kLocTimeMenuButton, g_HomeLoc.m_Clock12 ? m_timeMenu12.get() : m_timeMenu24.get());
}

// Repeats the choice made at the end of BuildMenus for the present clock setting. Before
// BuildMenus has run the menu is null and nothing happens.
void TimePanel::ReloadTimeMenu() {
    CMenu* menu = g_HomeLoc.m_Clock12 ? m_timeMenu12.get() : m_timeMenu24.get();
    if (auto* pop = dynamic_cast<ImgPopButton*>(FindControl(kLocTimeMenuButton)); pop && menu)
        pop->SetMenu(menu, static_cast<int>(menu->GetMenuItemCount()), false);
}

// Changes the unit and keeps the number: a step of 5 hours becomes 5 minutes. False tells
// OnStepMenu to try the id as something else.
bool TimePanel::OnStepUnitCommand(UINT id) {
    for (const auto& entry : kUnitEntries)
        if (entry.id == id) {
            m_current.stepUnit = entry.unit;
            return true;
        }
    return false;
}

// Tries the id as a unit, then as a multiplier, then as an item with a value, and stops at the
// first that fits. ReadStep comes first because the multiplier works on m_current.stepValue in
// place.
void TimePanel::OnStepMenu(UINT id) {
    ReadStep();
    bool changed = OnStepUnitCommand(id);
    if (!changed)
        changed = ApplyStepMultiplier(id, m_current.stepValue, kNoStepLimit);
    if (!changed && m_stepMenu) {
        if (const TSMenuData* item = m_stepMenu->GetItemValue(id)) {
            // Kind 0 carries a ready number and unit. Otherwise the period is looked up through
            // the pad: the orbital one for kind 1, the rotation for other kinds.
            if (item->kind == 0) {
                m_current.stepValue = item->value;
                m_current.stepUnit = item->unit;
                changed = true;
            } else if (NavigPadWnd* pad = NavigPadWnd::PadOf(this)) {
                const SSO_ID object(item->objectType, static_cast<std::int32_t>(item->objectNumber));
                COrbitane& orbitane = pad->GetOrbitane();
                const double days = item->kind == 1 ? orbitane.GetOrbitalPeriod(object)
                                                    : orbitane.GetPeriodRotation(object);
                // NaN, infinity, zero and negative periods are refused and the step stays as it
                // was. A period of 27.3 becomes a step of 27.3 solar days.
                if (std::isfinite(days) && days > 0) {
                    m_current.stepValue = days;
                    m_current.stepUnit = kSolarDays;
                    changed = true;
                }
            }
        }
    }
    if (!changed)
        return;
    RefreshStepTexts();
    SendStep(true);
}

// before is the instant the caller took ahead of its change. Following the system time ends only
// if the instant really moved, so choosing the first date while already there keeps it on.
void TimePanel::FinishMenuChange(double before) {
    SendDate(true);
    RefreshTexts();
    if (m_current.followSystemTime && m_current.Instant() != before) {
        m_current.followSystemTime = 0;
        ApplyFollowSystemTime();
    }
}

void TimePanel::OnDateMenu(UINT id) {
    ParseDateInput();
    // Taken after ParseDateInput, so an edit that was typed but not yet read does not count as a
    // move made by the menu.
    const double before = m_current.Instant();
    switch (id) {
        case kEraItem: AddStep(kEraItem, 0); break;
        case kSystemTimeItem: m_current.SetFromSystemClock(); break;
        case kFirstDateItem: m_current.SetInstant(0, 0.0, 0); break;
        case kLastDateItem:
            // The calendar fields are written directly, so Rebuild has to follow them before
            // Instant is read again in FinishMenuChange.
            m_current.year = kLastYear;
            m_current.month = 12;
            m_current.day = 31;
            m_current.Rebuild();
            break;
        default: return;
    }
    FinishMenuChange(before);
}

void TimePanel::OnTimeMenu(UINT id) {
    ParseDateInput();
    const double before = m_current.Instant();
    if (id == kSystemTimeItem) {
        m_current.SetFromSystemClock();
    } else if (g_HomeLoc.m_Clock12) {
        if (id == kAmPmItem) {
            // Text 960 stands for a.m.; any other text counts as p.m. and turns into 960. The edit
            // is rewritten and parsed again, so the new half of the day is read as if it had been
            // typed.
            const bool am = std::string(ReadText(kAmPmEdit)) == SharedText(960);
            WriteText(kAmPmEdit, SharedText(am ? 961 : 960));
            // Accepts 33017 to 33024; 33025 gives 8 and is refused.
            ParseDateInput();
        } else if (id >= kThreeHoursFirstItem && id - kThreeHoursFirstItem < kThreeHoursItemCount) {
            long localDay = 0;
            double localFraction = 0;
            m_current.LocalInstant(localDay, localFraction);
            int y, mo, d, h, mi;
            double s;
            ShownFields(localDay, localFraction, y, mo, d, h, mi, s);
            // Replaces the hour and passes on the local date, minute and second: item 33020 is k =
            // 3, so 14:25:10 becomes 09:25:10.
            m_current.SetFromLocal(y, mo, d, static_cast<int>(id - kThreeHoursFirstItem) * 3, mi, s);
            m_current.timeMode = 0;
            UpdateControls();
        } else {
            return;
        }
    }
    FinishMenuChange(before);
}

// Modes are 0 local, 1 universal and 2 Julian date. Local falls back to universal where no local
// time is available; if universal is already shown, the choice then changes nothing and sends
// nothing.
void TimePanel::OnSwitchMenu(UINT id) {
    int mode = -1;
    switch (id) {
        case kLocalTimeItem: mode = m_current.localTimeAvailable ? 0 : 1; break;
        case kUniversalTimeItem: mode = 1; break;
        case kJulianDateItem: mode = 2; break;
        default: return;
    }
    if (mode == m_current.timeMode)
        return;
    m_current.timeMode = mode;
    UpdateControls();
    SendDate(true);
}

}  // namespace QVGUI
