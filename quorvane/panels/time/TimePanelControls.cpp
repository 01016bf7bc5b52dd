// QVGUI::TimePanel: the control groups, the shown-item flags and folders, the controls'
// commands (committed and typed fields, spins, buttons) and the zone list.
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
#include "TimePanelIds.h"

namespace QVGUI {

using namespace TimePanelIds;

// ------------------------------------------------------------------ control groups

void TimePanel::BuildGroups() {
    // The groups are bands of the layout: a folder with what it holds, or the rows of
    // one form of the date.
    struct Band {
        // The key by which ToggleGroup finds the group again.
        const char* name;
        long folder;        // the folder of the group, or 0
        // Empty for a folder, whose group is built by InitFromFolder from the folder itself.
        std::vector<long> ids;
    };
    const Band bands[] = {
        {"TimeFldr", kDateTimeFolder, {}},
        {"TimeSwitch", 0, {kModeLabel, kModeMenuButton}},
        {"UnivTime", 0,
         {kUniDayEdit, kUniMonthEdit, kUniYearEdit, kUniEraEdit, kUniHourEdit, kUniMinuteEdit, kUniFirstSlash,
          kUniSecondSlash, kUniColon, kUniDateSpin, kUniTimeSpin, kUniDateMenuButton, kUniTimeMenuButton}},
        {"LocalTime", 0,
         {kLocDayEdit, kLocMonthEdit, kLocYearEdit, kLocEraEdit, kLocHourEdit, kLocMinuteEdit, kLocFirstSlash,
          kLocSecondSlash, kLocColon, kAmPmEdit, kLocDateSpin, kLocTimeSpin, kLocDateMenuButton, kLocTimeMenuButton}},
        {"JulData", 0, {kJulianEdit, kJulianSpin, kJulianMenuButton}},
        {"LocAdjFldr", kAdjustmentsFolder, {}},
        {"CtrlTimeFldr", kTimeControlFolder, {}},
        {"TimeLnkFldr", kLinkingFolder, {}},
        {"FolSysTime", 0, {kFollowSystemTimeButton}},
        {"SynchWnd", 0, {kSynchronizeButton}},
    };
    std::vector<CtrlGroup> groups;
    for (const Band& band : bands) {
        CtrlGroup group;
        if (band.folder != 0) {
            auto* folder = dynamic_cast<MFolder*>(FindControl(band.folder));
            // A band whose folder is not in the layout is left out, and the others are still
            // built.
            if (!folder)
                continue;
            group.InitFromFolder(folder, folder->GetTop(), band.name);
        } else {
            // The group starts at the smallest top among its controls: tops of 40, 38 and 44 give
            // 38. The start value 1 << 30 stands for "none found", and such a band is skipped.
            long top = 1L << 30;
            for (long id : band.ids)
                if (auto* reader = dynamic_cast<Reanimation::Reader*>(FindControl(id)))
                    top = std::min(top, reader->GetTop());
            if (top == (1L << 30))
                continue;
            group.Init(this, band.ids.data(), static_cast<int>(band.ids.size()), top, band.name);
        }
        groups.push_back(group);
    }
    m_groups.Add(this, groups.data(), static_cast<int>(groups.size()));
}

void TimePanel::ToggleGroup(const char* name, bool open) { m_groups.Toggle(name, open); }

void TimePanel::UpdateControls() {
    // A time mode outside 0 to 2 shows the caption of mode 0, just as the switch below treats it
    // as local time.
    WriteText(kModeLabel,
              SharedText(kModeTexts[m_current.timeMode >= 0 && m_current.timeMode <= 2 ? m_current.timeMode : 0]));
    // Read before the window is hidden below. Asked later, it could no longer tell a page that was
    // hidden all along from one hidden only for the rearranging, and SW_SHOW would bring up the
    // wrong page.
    const bool hidden = IsPageHidden();
    if (::IsWindow(m_hWnd))
        ShowWindow(SW_HIDE);
    // The groups are opened first and those foreign to the mode closed afterwards, so the result
    // does not depend on the mode shown before. With flag 0 off the date groups are left as
    // SetFlags put them.
    if (m_flags[0]) {
        for (const char* name : {"Time", "TimeSwitch", "UnivTime", "JulData", "LocalTime", "LocAdjFldr"})
            ToggleGroup(name, true);
        // Flag 1 covers the date rows with their mode switch: when it is off, the rows of the
        // current mode are closed too.
        const bool dateField = m_flags[1] != 0;
        switch (m_current.timeMode) {
            case 1:
                for (const char* name : {"JulData", "LocalTime", "LocAdjFldr"})
                    ToggleGroup(name, false);
                if (!dateField)
                    for (const char* name : {"TimeSwitch", "UnivTime"})
                        ToggleGroup(name, false);
                break;
            case 2:
                for (const char* name : {"UnivTime", "LocalTime", "LocAdjFldr"})
                    ToggleGroup(name, false);
                if (!dateField)
                    for (const char* name : {"TimeSwitch", "JulData"})
                        ToggleGroup(name, false);
                break;
            default:
                for (const char* name : {"UnivTime", "JulData"})
                    ToggleGroup(name, false);
                if (!dateField)
                    for (const char* name : {"TimeSwitch", "LocalTime"})
                        ToggleGroup(name, false);
                // The adjustments folder belongs to local time alone, so flag 2 matters only in
                // this mode; the other two close the folder in any case.
                if (!m_flags[2])
                    ToggleGroup("LocAdjFldr", false);
                break;
        }
    }
    // A Julian date is a plain day count without an era, so the item is greyed in mode 2.
    if (m_dateMenu)
        m_dateMenu->EnableMenuItem(kEraItem, MF_BYCOMMAND | (m_current.timeMode == 2 ? MF_GRAYED : MF_ENABLED));
    if (::IsWindow(m_hWnd) && !hidden)
        ShowWindow(SW_SHOW);
    // RefreshTexts writes the fields of all three modes, so the rows just opened show the current
    // instant.
    RefreshTexts();
    if (NavigPadWnd* pad = NavigPadWnd::PadOf(this); pad && ::IsWindow(pad->GetSafeHwnd()))
        pad->Invalidate(TRUE);
}

// ------------------------------------------------------------------ flags and folders

long TimePanel::SetFlags(const std::int32_t* flags, int count) {
    // A count below kFlagCount is allowed and changes only the first flags: with 3, flags 3 to 6
    // keep their values. A null pointer or a count out of range changes nothing and returns 0.
    if (!flags || count < 0 || count > kFlagCount)
        return 0;
    // The folder states are saved, all folders are closed while groups come and go, and the saved
    // states are put back at the end. The user's open folders thus survive a change of flags.
    std::int32_t folders[kFolderCount] = {};
    GetFolderStates(folders, kFolderCount);
    // Zeros mean closed here, since ApplyFolderList turns a state of 0 into SetClosed(1).
    std::int32_t closed[kFolderCount] = {};
    ApplyFolderList(closed, kFolderCount);
    std::copy(flags, flags + count, m_flags);
    // The loop walks a copy of the group list, so Toggle may alter the original meanwhile. Every
    // group is opened first, and the flags below then only have to close.
    for (const CtrlGroup& group : std::vector<CtrlGroup>(m_groups.Groups()))
        ToggleGroup(group.name.c_str(), true);
    // Flags 5 and 6 count only while flag 4 shows the linking folder; without it the whole folder
    // goes. Flags 1 and 2 depend on flag 0 in the same way.
    if (m_flags[4]) {
        if (!m_flags[6])
            ToggleGroup("SynchWnd", false);
        if (!m_flags[5])
            ToggleGroup("FolSysTime", false);
    } else {
        ToggleGroup("TimeLnkFldr", false);
    }
    if (!m_flags[3])
        ToggleGroup("CtrlTimeFldr", false);
    if (m_flags[0]) {
        if (!m_flags[2])
            ToggleGroup("LocAdjFldr", false);
        if (!m_flags[1])
            for (const char* name : {"JulData", "LocalTime", "UnivTime", "TimeSwitch"})
                ToggleGroup(name, false);
    } else {
        ToggleGroup("TimeFldr", false);
    }
    ApplyFolderList(folders, kFolderCount);
    // Comes last because the steps above opened the rows of all three modes; this closes those
    // that do not belong to the current one.
    UpdateControls();
    return 1;
}

long TimePanel::GetFlags(std::int32_t* flags, int count) {
    if (!flags || count < 0 || count > kFlagCount)
        return 0;
    std::copy(m_flags, m_flags + count, flags);
    return 1;
}

namespace {
// The order fixes the meaning of the state arrays: entry 0 is the date folder, 1 the adjustments,
// 2 the time control, 3 the linking. Saving and restoring in SetFlags rely on it.
constexpr long kFolders[TimePanel::kFolderCount] = {kDateTimeFolder, kAdjustmentsFolder, kTimeControlFolder,
                                                    kLinkingFolder};
}

long TimePanel::GetFolderStates(std::int32_t* states, int count) {
    return ReadFolderStates(*this, kFolders, kFolderCount, states, count);
}

// All folders are closed in reverse order, then the given states are set from first to last.
// Folders beyond count, or all of them with null states, stay closed. A missing folder makes the
// result false, but the others are still set.
bool TimePanel::ApplyFolderList(std::int32_t* states, int count) {
    bool all = true;
    std::vector<MFolder*> folders;
    for (long id : kFolders) {
        auto* folder = dynamic_cast<MFolder*>(FindControl(id));
        folders.push_back(folder);
        all = all && folder;
    }
    // Inner folders first when closing, outer first when opening.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        if (*it)
            (*it)->SetClosed(1);
    if (states)
        for (int i = 0; i < std::min(count, kFolderCount); ++i)
            if (folders[static_cast<std::size_t>(i)])
                folders[static_cast<std::size_t>(i)]->SetClosed(states[i] ? 0 : 1);
    return all;
}

// ------------------------------------------------------------------ commands of the controls

BOOL TimePanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Commands that arrive before the panel is ready are refused, so no handler works on a
    // half-built panel.
    if (!m_ready)
        return FALSE;
    const UINT id = LOWORD(wParam);
    // The field with the focus becomes the target of its group's spin.
    if (CWnd* focus = GetFocus(); focus && focus->GetDlgCtrlID() == static_cast<int>(id)) {
        // The range tests need the ids from day to era to lie together, with no other control's id
        // between them. For any other id spin stays 0.
        long spin = 0;
        if (id >= kUniDayEdit && id <= kUniEraEdit)
            spin = kUniDateSpin;
        else if (id == kUniHourEdit || id == kUniMinuteEdit)
            spin = kUniTimeSpin;
        else if (id >= kLocDayEdit && id <= kLocEraEdit)
            spin = kLocDateSpin;
        else if (id == kLocHourEdit || id == kLocMinuteEdit)
            spin = kLocTimeSpin;
        if (auto* s = dynamic_cast<Spin*>(FindControl(spin)))
            s->SetCommandCode(static_cast<long>(id));
    }
    // A committed field is told by its own negated id in lParam: id 1200 commits with -1200. This
    // has to be tested before the switch, where the same ids mean a typed character.
    if (lParam == -static_cast<LPARAM>(id) && id != 0) {
        OnFieldCommit(id);
        return TRUE;
    }
    switch (id) {
        case kStepUnitEdit:
        case kUniMonthEdit: case kLocMonthEdit:
        case kUniHourEdit: case kLocHourEdit:
        case kUniMinuteEdit: case kLocMinuteEdit:
        case kAmPmEdit:
        case kZoneEdit:
            OnTyping(id, lParam);
            return TRUE;
        case kModeMenuButton: OnSwitchMenu(static_cast<UINT>(lParam)); return TRUE;
        case kUniDateMenuButton: case kLocDateMenuButton: case kJulianMenuButton:
            OnDateMenu(static_cast<UINT>(lParam));
            return TRUE;
        case kUniTimeMenuButton: case kLocTimeMenuButton: OnTimeMenu(static_cast<UINT>(lParam)); return TRUE;
        case kZoneMenuButton:
            // Both values mean that the list was closed without a choice; the zone then stays as
            // it is.
            if (lParam != -1 && lParam != 0xFFFF) {
                // The list position is stored beside the hours because FillDropList selects it
                // when the list opens again.
                m_current.zoneIndex = static_cast<std::int32_t>(lParam);
                m_current.SetZoneHours(ZoneHoursOfIndex(static_cast<long>(lParam)));
                RefreshZone();
                SendTimeZone();
            }
            return TRUE;
        case kStepMenuButton: OnStepMenu(static_cast<UINT>(lParam)); return TRUE;
        case kUniDateSpin: case kUniTimeSpin: case kLocDateSpin: case kLocTimeSpin:
        case kJulianSpin: case kZoneSpin: case kStepSpin:
            // The high word of wParam names the field to change, or is 0 for none; lParam holds
            // the signed count, where 0 marks the end of spinning.
            OnSpin(id, HIWORD(wParam), static_cast<long>(lParam));
            return TRUE;
        case kDaylightButton:
            // The switch and the shift it carries go together; whether summer time is in
            // force at the instant is then the home location's rule's answer.
            m_current.dstOn = m_current.dstOn ? 0 : 1;
            m_current.dstShift = m_current.dstOn;
            RefreshZone();
            SendTimeZone();
            return TRUE;
        case kRunBackButton: RunButton(false); return TRUE;
        case kRunForwardButton: RunButton(true); return TRUE;
        case kStepBackButton: StepButton(-1); return TRUE;
        case kStepForwardButton: StepButton(1); return TRUE;
        case kStopButton: StopButton(); return TRUE;
        case kFollowSystemTimeButton: FollowButton(); return TRUE;
        case kSynchronizeButton: LinkButton(); return TRUE;
        case kRefresh: DeferredRefresh(); return TRUE;
        case kTimeLimit: ShowTimeLimit(); return TRUE;
        default: break;
    }
    return BasePanel::OnCommand(wParam, lParam);
}

void TimePanel::OnFieldCommit(UINT id) {
    // The two step fields concern only the step, so date and zone are neither read nor sent for
    // them.
    if (id == kStepEdit || id == kStepUnitEdit) {
        ReadStep();
        RefreshStepTexts();
        SendStep(true);
        return;
    }
    // The date goes out only if the instant changed; the zone below is read and sent at each
    // commit.
    if (ParseDateInput())
        SendDate(true);
    // A value outside -12 to 12 is not stored, and RefreshZone then writes the record's zone back
    // over it: a typed 13 gives way to the former value.
    const double zone = std::atof(ReadText(kZoneEdit).c_str());
    if (std::isfinite(zone) && zone >= -12.0 && zone <= 12.0)
        m_current.SetZoneHours(static_cast<float>(zone));
    RefreshZone();
    SendTimeZone();
}

void TimePanel::OnTyping(UINT id, LPARAM lParam) {
    // Brings a typed number into its range at once: month 13 becomes 12, minute 75 becomes 59. An
    // empty field is left alone so that the user can clear it and type anew. After a correction
    // the whole text is selected, so the next key replaces it.
    auto replaceIfOver = [this, id](long most, long least) {
        const std::string text = ReadText(static_cast<long>(id));
        if (text.empty())
            return;
        const long value = std::atol(text.c_str());
        long fixed = value;
        if (value > most)
            fixed = most;
        else if (value < least)
            fixed = least;
        if (fixed == value)
            return;
        WriteText(static_cast<long>(id), Format2(fixed));
        if (CWnd* edit = FindControl(static_cast<long>(id)))
            edit->SendMessage(EM_SETSEL, 0, -1);
    };
    const char ch = static_cast<char>(lParam);
    switch (id) {
        case kStepUnitEdit: {
            // One letter picks the unit; M stands for minutes, not months. Any other key leaves
            // -1, which changes nothing.
            int unit = -1;
            switch (ch) {
                case 'D': case 'd': unit = kSolarDays; break;
                case 'Y': case 'y': unit = kCalendarYears; break;
                case 'H': case 'h': unit = kHours; break;
                case 'M': case 'm': unit = kMinutes; break;
                default: break;
            }
            // Only a real change is stored and sent, so repeating the letter of the current unit
            // causes no command.
            if (unit >= 0 && unit != m_current.Unit()) {
                m_current.stepUnit = unit;
                RefreshStepTexts();
                SendStep(true);
            }
            break;
        }
        case kUniMonthEdit: case kLocMonthEdit: replaceIfOver(12, 1); break;
        case kUniHourEdit: replaceIfOver(23, 0); break;
        // A 12-hour clock has no hour 0: typing 0 gives 1 there, and 13 gives 12.
        case kLocHourEdit: Clock12() ? replaceIfOver(12, 1) : replaceIfOver(23, 0); break;
        case kUniMinuteEdit: case kLocMinuteEdit: replaceIfOver(59, 0); break;
        case kAmPmEdit:
            if (Clock12()) {
                if (ch == 'A' || ch == 'a')
                    WriteText(kAmPmEdit, SharedText(960));
                else if (ch == 'P' || ch == 'p')
                    WriteText(kAmPmEdit, SharedText(961));
            }
            break;
        case kZoneEdit: {
            const double zone = std::atof(ReadText(kZoneEdit).c_str());
            // Out of range, the field is overwritten from the record. A value within range stays
            // as typed and is stored only when the field is committed.
            if (zone > 12.0 || zone < -12.0)
                RefreshZone();
            break;
        }
        default: break;
    }
}

void TimePanel::OnSpin(UINT spin, UINT field, long count) {
    switch (spin) {
        case kUniDateSpin: case kLocDateSpin: case kUniTimeSpin: case kLocTimeSpin: {
            // Without a named field the spin works on the day or the hour of its own form of the
            // date.
            if (field == 0)
                field = spin == kUniDateSpin   ? kUniDayEdit
                        : spin == kUniTimeSpin ? kUniHourEdit
                        : spin == kLocDateSpin ? kLocDayEdit
                                               : kLocHourEdit;
            if (CWnd* target = FindControl(static_cast<long>(field)))
                target->SetFocus();
            // While the button spins, only the record and the texts change; the instant is sent
            // once, when the closing count of 0 arrives. This spares the engine a command per
            // step.
            if (count == 0) {
                SendDate(true);
                return;
            }
            if (spin == kUniTimeSpin || spin == kLocTimeSpin)
                ParseDateInput();
            // AddStep returns 0 for a field it does not know, and the texts then need no
            // rewriting.
            if (AddStep(static_cast<long>(field), count))
                RefreshTexts();
            return;
        }
        case kJulianSpin:
            if (count == 0) {
                SendDate(true);
                return;
            }
            ParseDateInput();
            {
                // The spin moves by whole days and keeps the time of day: 2451545 with a count of
                // -1 gives 2451544 and the same fraction. Below day 0 both parts become 0, so day
                // 3 with -5 ends at the very start of the count.
                long dayNumber = m_current.julianDay + count;
                double dayFraction = m_current.fraction;
                if (dayNumber < 0) {
                    dayNumber = 0;
                    dayFraction = 0;
                }
                m_current.SetInstant(dayNumber, dayFraction, 1);
            }
            RefreshTexts();
            return;
        case kZoneSpin: {
            const double zone = std::atof(ReadText(kZoneEdit).c_str());
            // The spin starts from the text in the field, so an uncommitted entry counts; if that
            // is not finite, the stored zone is used. The sum is held within -12 to 12: 11.5 plus
            // 1 gives 12. Unlike the date spins, this one sends after each count.
            const float typed = std::isfinite(zone) ? static_cast<float>(zone) : m_current.zoneHours;
            m_current.SetZoneHours(std::clamp(typed + static_cast<float>(count), -12.0f, 12.0f));
            if (CWnd* target = FindControl(kZoneEdit))
                target->SetFocus();
            RefreshZone();
            SendTimeZone();
            return;
        }
        case kStepSpin:
            if (field != 0 && field != kStepEdit)
                return;
            if (count == 0) {
                SendStep(true);
                return;
            }
            ReadStep();
            // The step moves by one at a time and stays within 1 to 9999 when spun. At either end,
            // or with a larger count, the value remains.
            if (count == 1 && m_current.stepValue < 9999)
                m_current.stepValue += 1;
            else if (count == -1 && m_current.stepValue > 1)
                m_current.stepValue -= 1;
            RefreshStepTexts();
            return;
        default: return;
    }
}

void TimePanel::SetButtonPressed(long id, bool pressed) { SetPanelButtonPressed(*this, id, pressed); }

// ------------------------------------------------------------------ the zone list

bool TimePanel::FillDropList(CWnd* list, int ctrlId, RECT buttonRect) {
    // The zone button is the only one with a list filled here; false for any other control or list
    // type.
    auto* drop = dynamic_cast<CMenuListBox*>(list);
    if (!drop || ctrlId != kZoneMenuButton)
        return false;
    CClientDC screen(nullptr);
    const int screenHeight = screen.GetDeviceCaps(VERTRES);
    // The list is 200 pixels high and opens below the button only if it fits on the screen. With a
    // height of 1080, a button bottom of 900 gives 1100, so the list opens above, ending at the
    // button's top.
    const bool below = buttonRect.bottom + 200 < screenHeight;
    RECT anchor;
    // The list is 400 pixels wide. It is aligned to the button's right edge if there is room to
    // the left: a right edge of 650 gives 252 to 652. Otherwise it starts at the left edge: a left
    // of 10 gives 8 to 408.
    if (buttonRect.right > 400) {
        anchor.right = buttonRect.right + 2;
        anchor.left = anchor.right - 400;
    } else {
        anchor.left = buttonRect.left - 2;
        anchor.right = anchor.left + 400;
    }
    anchor.top = below ? buttonRect.bottom : buttonRect.top - 200;
    anchor.bottom = anchor.top + 200;
    if (!drop->Popup(FindControl(kZoneMenuButton), &anchor, !below))
        return false;
    // The entries are 52 consecutive shared texts, 61585 to 61636. A row's position is the zone
    // index that OnCommand passes to ZoneHoursOfIndex, so the order of the texts must match that
    // function.
    for (unsigned long i = 0; i < 52; ++i)
        drop->AddString(SharedText(61585 + i));
    drop->SetCurSel(m_current.zoneIndex);
    return true;
}

}  // namespace QVGUI
