// QVGUI::HomePanel: the home location's fields, the zone list, the daylight-saving rule
// and the check at OK.
#include "HomePanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "CFindLocation.h"
#include "CMenuListBox.h"
#include "CModalPanel.h"
#include "CheckBox.h"
#include "ClassCreatorTable.h"
#include "Edit.h"
#include "FrameServices.h"
#include "LocationPanelIds.h"
#include "ImgPopButton.h"
#include "PanelStrings.h"
#include "PlaceZone.h"
#include "QuorvaneUnits.h"
#include "ResourceMenu.h"
#include "TimeData.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "win/timezone.h"
#include "win/win32.h"

namespace QVGUI {

namespace {

constexpr double kMinutesPerRadian = 3437.7467707849392;  // minutes of arc
// The controls of the layout "HomeLocation.ldt" (its lines name these constants).
constexpr long kZoneBox = 20, kDstBox = 22;
// The minutes edit's id must stay one above its degrees edit's (430 and 431 here, 445 and 446 for
// the latitude), because OnCommand reaches the minutes as id + 1.
constexpr long kLongitudeDegreesEdit = 430, kLongitudeMinutesEdit = 431, kLongitudeLetterEdit = 433;
constexpr long kLatitudeDegreesEdit = 445, kLatitudeMinutesEdit = 446, kLatitudeLetterEdit = 448;
constexpr long kFindPlaceButton = 2050, kComputerZoneBox = 1000, kZoneOffsetText = 500, kZoneListButton = 510;
constexpr long kDaylightSavingBox = 1100, kRuleYearEdit = 600, kRuleEraEdit = 601, kRuleEraButton = 610;
constexpr long kStartWeekText = 700, kStartDayEdit = 701, kStartMonthText = 703, kStartRuleButton = 710;
constexpr long kEndWeekText = 800, kEndDayEdit = 801, kEndMonthText = 803, kEndRuleButton = 810;
// The OK and cancel ids are also the codes the dialog is ended with, so RunModal's caller compares
// its result with them.
constexpr long kStartTimeButton = 910, kEndTimeButton = 911, kHomeOkButton = 2001, kHomeCancelButton = 2002;
// The panel ends with its OK button's id, which the frame reads as kHomeLocationOk.
static_assert(kHomeOkButton == kHomeLocationOk);

// The format must take exactly one long. A result longer than 31 characters is cut, not overrun.
std::string Format(const char* format, long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Compares without regard to case; a null text counts as an empty one.
bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b ? b : "") == 0; }

}  // namespace

// ------------------------------------------------------------------ construction

HomePanel::HomePanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream), m_Home(g_HomeLoc) {
    LoadBackground(1);
}

HomePanel::~HomePanel() = default;

CWnd* HomePanel::FromLayout(std::FILE* stream, CWnd* parent) { return new HomePanel(parent, stream); }

// Opens two ways in: a layout naming the class code "home" gets its panel from FromLayout, and the
// frame starts the whole dialog through the homeLocation service, which runs RunModal.
void HomePanel::Register() {
    ClassCreatorTable::Provide(Reanimation::FourCC("home"), &HomePanel::FromLayout);
    GetFrameServices().homeLocation = [](CWnd* frame) { return RunModal(frame); };
}

// Blocks until the dialog ends and returns the code given to EndDialog: 2001 after an accepted OK,
// 2002 after cancel (see endWith in OnCommand).
int HomePanel::RunModal(CWnd* parent) {
    CModalPanel dialog(parent, "media:layouts:HomeLocation.ldf", nullptr, 0, kDialogTemplate);
    return static_cast<int>(dialog.DoModal());
}

// Loads the bitmap on the first call and on later calls just hands it out again. Controls whose
// class code is in kTakers get the address of the member m_Cells, so the bitmap belongs to the
// panel and not to them. Returns 0 when the bitmap can't be loaded, with no control touched.
int HomePanel::LoadBackground(int) {
    if (!m_Cells.GetSafeHandle() && !m_Cells.LoadBitmap(135))
        return 0;
    static const std::uint32_t kTakers[] = {Reanimation::FourCC("spin"), Reanimation::FourCC("sipb"),
                                            Reanimation::FourCC("sppb"), Reanimation::FourCC("fldr"),
                                            Reanimation::FourCC("sl2d")};
    for (CWnd* control : m_controls)
        if (auto* reader = dynamic_cast<Reanimation::Reader*>(control))
            if (std::find(std::begin(kTakers), std::end(kTakers), reader->GetClassCode()) != std::end(kTakers))
                reader->SetAuxValue(&m_Cells);
    return 1;
}

// The set-up waits for this call instead of running in the constructor, and takes place only when
// the panel sits in a CModalPanel. The base class is attached first, so Start works on an attached
// panel.
void HomePanel::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    BasePanel::AttachDispatcher(dispatcher, context);
    if (dynamic_cast<CModalPanel*>(GetParent()))
        Start();
}

// Sizes the dialog, prepares the buttons and menus, fills the fields from m_Home and at last sets
// m_started, which opens OnCommand. The menus have to exist before FillFields, because SetFormat,
// called from there, sets their check marks.
void HomePanel::Start() {
    // The modal panel's client area takes the panel's size, centred on the desktop.
    CWnd* dialog = GetParent();
    RECT outer, inner, mine;
    dialog->GetWindowRect(&outer);
    dialog->GetClientRect(&inner);
    GetWindowRect(&mine);
    // Outer minus client size is what the borders and caption take. With a panel 500 wide, a
    // window 406 wide and a client area of 400, the dialog becomes 506 wide and the panel fits its
    // client area exactly.
    const int width = (mine.right - mine.left) + (outer.right - outer.left) - (inner.right - inner.left);
    const int height = (mine.bottom - mine.top) + (outer.bottom - outer.top) - (inner.bottom - inner.top);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    dialog->MoveWindow(x, y, width, height, TRUE);
    MoveWindow(0, 0, mine.right - mine.left, mine.bottom - mine.top, TRUE);

    if (auto* edit = dynamic_cast<Edit*>(FindControl(kLongitudeLetterEdit)))
        edit->SetNotifyChars(SharedText(270));
    if (auto* edit = dynamic_cast<Edit*>(FindControl(kLatitudeLetterEdit)))
        edit->SetNotifyChars(SharedText(271));
    if (auto* zones = dynamic_cast<ImgPopButton*>(FindControl(kZoneListButton)))
        zones->SetDropList(true);
    // Each button gets a popup of its own from the same resource. The button is given the raw
    // pointer before the popup moves into its member; the move leaves the CMenu at the same
    // address, so that pointer holds as long as the member does. If the resource can't be loaded
    // the member stays null, which SetFormat allows for.
    for (auto [button, menu] : {std::pair{710L, &m_pDstStartMenu}, std::pair{810L, &m_pDstEndMenu}}) {
        auto popup = std::make_unique<CMenu>();
        if (HMENU handle = LoadResourcePopup(201)) {
            popup->Attach(handle);
            if (auto* pop = dynamic_cast<ImgPopButton*>(FindControl(button)))
                pop->SetMenu(popup.get(), static_cast<int>(popup->GetMenuItemCount()), false);
            *menu = std::move(popup);
        }
    }
    // The zone list, the rule's menus and the hours of the changes are reached by Tab too
    // (in layout order), and opened by Space, Down or F4.
    for (long id : {kZoneListButton, kRuleEraButton, kStartRuleButton, kEndRuleButton, kStartTimeButton, kEndTimeButton})
        if (CWnd* button = FindControl(id))
            button->ModifyStyle(0, WS_TABSTOP | WS_GROUP);
    RaiseControls();
    FillFields();
    // The arrays are static because the edits are handed a bare pointer to them, which must not
    // dangle once Start returns.
    static const long kLon[] = {kLongitudeDegreesEdit, kLongitudeMinutesEdit, kLongitudeLetterEdit},
                      kLat[] = {kLatitudeDegreesEdit, kLatitudeMinutesEdit, kLatitudeLetterEdit};
    for (const long* group : {kLon, kLat})
        for (int i = 0; i < 3; ++i)
            if (auto* edit = dynamic_cast<Edit*>(FindControl(group[i])))
                edit->SetFocusKeepIds(group, 3);
    // Until this is set OnCommand returns at once, so messages raised while the fields are being
    // filled can't change m_Home.
    m_started = true;
}

// ------------------------------------------------------------------ texts

void HomePanel::WriteText(long id, const char* text) {
    // Text written by the program must not come back as if the user had typed it, since OnCommand
    // itself corrects fields through this method. The flag returns to its earlier value and not
    // simply to 1, so a write made while notices are off leaves them off.
    Quietly([&] {
        const std::uint8_t edits = g_bEditNotify;
        g_bEditNotify = 0;
        SetControlText(id, text);
        g_bEditNotify = edits;
    });
}

std::string HomePanel::ReadText(long id) const { return const_cast<HomePanel*>(this)->GetControlText(id); }

// Puts the nearest allowed value in place of a bad one and selects it all, so that the next key
// typed replaces it.
void HomePanel::Reject(long id, const char* text) {
    WriteText(id, text);
    if (CWnd* edit = FindControl(id)) {
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
        edit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
}

std::string HomePanel::OffsetText(float hours) {
    // The sign is the offset's own: -0.5 h is "-00:30".
    const long whole = static_cast<long>(hours);
    // Works in hundredths of an hour, then turns them into minutes: 5.75 h leaves 0.75, which
    // gives 75, and 75 * 6 / 10 is 45, so the text is "+05:45". The small addend keeps a float
    // that falls just short of a whole hundredth from being cut to the one below.
    const long minutes = static_cast<long>(std::fabs(hours - static_cast<float>(whole)) * 100.0f + 0.0001f) * 6 / 10;
    char text[64];
    std::snprintf(text, sizeof text, "%c%2.2ld:%2.2ld", hours < 0 ? '-' : '+', std::labs(whole), minutes);
    return text;
}

// The order matters: TakeSystemZone may replace the offset, the rule and its minutes, so the
// offset, the change times and the rule texts are shown after it.
void HomePanel::FillFields() {
    ShowPlaceTexts();
    RefreshZone();
    if (m_Home.m_UseSystemZone)
        TakeSystemZone();
    RefreshOffset();
    ShowChangeTimes();
    SetFormat(m_Home.m_RuleFormat);
    if (m_Home.m_DaylightSaving) {
        // The year is stored signed but shown as digits and an era: -44 reads "0044" with text
        // 970. ReadFields puts the sign back. With daylight saving off both fields are left as
        // they are.
        WriteText(kRuleYearEdit, Format("%4.4ld", std::labs(m_Home.m_RuleYear)).c_str());
        WriteText(kRuleEraEdit, SharedText(m_Home.m_RuleYear >= 0 ? 969 : 970));
    }
}

// The "Changes at" choices are the clock readings of the two changes: the start at 1:00,
// 2:00 or 3:00 of the standard clock, the end at 2:00 or 3:00 of the summer clock. They show
// the minutes the rule changes at (`m_StartMinute`, `m_EndMinute`) when those are one of
// them; a zone that changes at another time keeps its minutes and the choice as it was.
namespace {
// The place in each table is the item number of the matching time button. OnCommand indexes the
// tables with the item picked, so its range checks must follow their lengths.
constexpr long kStartChoiceMinutes[] = {60, 120, 180};
constexpr long kEndChoiceMinutes[] = {120, 180};

// Gives the item showing this minute, or -1 when there is none: 180 is item 2 of the start's table
// but item 1 of the end's, and 150 is in neither.
template <std::size_t N>
long ChoiceOfMinute(const long (&minutes)[N], long minute) {
    for (std::size_t i = 0; i < N; ++i)
        if (minutes[i] == minute)
            return static_cast<long>(i);
    return -1;
}
}  // namespace

void HomePanel::ShowChangeTimes() {
    if (const long c = ChoiceOfMinute(kStartChoiceMinutes, m_Home.m_StartMinute); c >= 0)
        m_Home.m_StartChoice = c;
    if (const long c = ChoiceOfMinute(kEndChoiceMinutes, m_Home.m_EndMinute); c >= 0)
        m_Home.m_EndChoice = c;
    if (auto* pop = dynamic_cast<ImgPopButton*>(FindControl(kStartTimeButton)))
        pop->SetCurrentItem(static_cast<int>(m_Home.m_StartChoice));
    if (auto* pop = dynamic_cast<ImgPopButton*>(FindControl(kEndTimeButton)))
        pop->SetCurrentItem(static_cast<int>(m_Home.m_EndChoice));
}

void HomePanel::RefreshOffset() { WriteText(kZoneOffsetText, OffsetText(m_Home.m_ZoneOffset).c_str()); }

void HomePanel::ShowPlaceTexts() {
    // Whole degrees and minutes, rounded to the nearest minute as every angle the program
    // shows (the place finder too): 2 deg 20' 55" reads 2 deg 21'.
    auto degreesMinutes = [](double radians, long& degrees, long& minutes) {
        // Rounding comes before the split into degrees and minutes, so a carry reaches the
        // degrees: 2 deg 59' 40" is 179.67 minutes, rounds to 180 and reads 3 deg 00', not 2 deg
        // 60'.
        const long total = std::lround(std::fabs(radians) * kMinutesPerRadian);
        degrees = total / 60;
        minutes = total % 60;
    };
    // Longitudes are stored from 0 up to a full turn, while the fields show at most 180 degrees
    // with a letter. The remainder brings 350 degrees to -10, shown as "010", "00" and text 965.
    const double longitude = std::remainder(m_Home.m_Longitude, kTwoPiTruncated);
    long degrees = 0, minutes = 0;
    degreesMinutes(longitude, degrees, minutes);
    // The six texts are kept as well as shown: ReadFields compares the fields with them to learn
    // whether the user changed the place.
    m_filledTexts[0] = Format("%3.3ld", degrees);
    m_filledTexts[1] = Format("%2.2ld", minutes);
    m_filledTexts[2] = SharedText(longitude < 0 ? 965 : 966);
    degreesMinutes(m_Home.m_Latitude, degrees, minutes);
    m_filledTexts[3] = Format("%2.2ld", degrees);
    m_filledTexts[4] = Format("%2.2ld", minutes);
    m_filledTexts[5] = SharedText(m_Home.m_Latitude < 0 ? 968 : 967);
    static const long kIds[6] = {kLongitudeDegreesEdit, kLongitudeMinutesEdit, kLongitudeLetterEdit,
                                 kLatitudeDegreesEdit,  kLatitudeMinutesEdit,  kLatitudeLetterEdit};
    for (int i = 0; i < 6; ++i)
        WriteText(kIds[i], m_filledTexts[i].c_str());
}

// ------------------------------------------------------------------ zone and daylight saving

void HomePanel::CollectInside(long box, std::vector<long>& ids) {
    // The list is built once and kept, so a control moved or added later is not picked up. While
    // it is empty, as when the box was not found, the next call tries again.
    if (!ids.empty())
        return;
    auto* frame = dynamic_cast<Reanimation::Reader*>(FindControl(box));
    if (!frame)
        return;
    for (CWnd* control : m_controls) {
        auto* r = dynamic_cast<Reanimation::Reader*>(control);
        if (!r || control == FindControl(box))
            continue;
        // Membership goes by position alone: a control belongs to the box when it lies strictly
        // inside its frame on all four sides. Moving a control in the layout therefore changes
        // which check box greys it.
        if (r->GetLeft() > frame->GetLeft() && r->GetTop() > frame->GetTop() && r->GetRight() < frame->GetRight() &&
            r->GetBottom() < frame->GetBottom())
            ids.push_back(r->GetControlId());
    }
}

void HomePanel::EnableAll(const std::vector<long>& ids, bool enable) {
    for (long id : ids)
        if (CWnd* c = FindControl(id))
            c->EnableWindow(enable ? TRUE : FALSE);
}

// Brings the check box and the zone's controls in line with m_UseSystemZone: they are disabled
// while the computer's zone is followed. RefreshDst comes last, so its state wins for a control
// that lies in both boxes.
void HomePanel::RefreshZone() {
    CollectInside(kZoneBox, m_ZoneCtrls);
    if (CWnd* check = FindControl(kComputerZoneBox))
        check->SendMessage(BM_SETCHECK, m_Home.m_UseSystemZone ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableAll(m_ZoneCtrls, !m_Home.m_UseSystemZone);
    RaiseControls();
    Invalidate(TRUE);
    RefreshDst();
}

void HomePanel::RefreshDst() {
    CollectInside(kDstBox, m_DstCtrls);
    if (CWnd* check = FindControl(kDaylightSavingBox))
        check->SendMessage(BM_SETCHECK, m_Home.m_DaylightSaving ? BST_CHECKED : BST_UNCHECKED, 0);
    // The rule can be edited only when daylight saving is on and the zone is not the computer's,
    // which brings its own rule.
    EnableAll(m_DstCtrls, m_Home.m_DaylightSaving && !m_Home.m_UseSystemZone);
    RaiseControls();
    Invalidate(TRUE);
}

void HomePanel::TakeSystemZone() {
    TIME_ZONE_INFORMATION zone{};
    ::GetTimeZoneInformation(&zone);
    TakeZone(zone);
}

// Copies a Windows zone into m_Home and shows nothing; the callers refresh the controls. A zone
// without a rule of its own just switches daylight saving off, leaving the earlier months, weeks
// and minutes in place should the user switch it on again.
void HomePanel::TakeZone(const TIME_ZONE_INFORMATION& zone) {
    if (const Facetra::DaylightRule rule = DaylightRuleOf(zone); rule.own != 0) {
        m_Home.m_StartMonth = rule.startMonth;
        m_Home.m_StartWeek = rule.startWeek;
        m_Home.m_StartWeekday = rule.startWeekday;
        m_Home.m_EndMonth = rule.endMonth;
        m_Home.m_EndWeek = rule.endWeek;
        m_Home.m_EndWeekday = rule.endWeekday;
        m_Home.m_StartMinute = rule.startMinute;
        m_Home.m_EndMinute = rule.endMinute;
        // The rule arrives as a week and weekday of a month, so the format has to be 0, or those
        // numbers would not be the ones shown.
        m_Home.m_RuleFormat = 0;
        m_Home.m_DaylightSaving = 1;
    } else {
        m_Home.m_DaylightSaving = 0;
    }
    // Windows counts the bias in minutes from local time to UTC, so the sign turns round: a bias
    // of 300 becomes -5 hours, and -330 becomes +5.5.
    m_Home.m_ZoneOffset = static_cast<float>(-zone.Bias) / 60.0f;
    // The list opens on the zone's entry (the first with its hours).
    if (const long index = ZoneIndexOfHours(m_Home.m_ZoneOffset); index >= 0)
        m_Home.m_ZoneIndex = index;
}

void HomePanel::TakeListEntry(long index) {
    // An entry of the list brings its own rule, as a found place does: the rule of the tz
    // database's zone the entry stands for (the list's hours stay the entry's own).
    TIME_ZONE_INFORMATION zone{};
    if (ZoneInformationOfListEntry(index, zone)) {
        TakeZone(zone);
        SetFormat(m_Home.m_RuleFormat);
        RefreshDst();
        ShowChangeTimes();
    }
    // These two lines must follow TakeZone, which sets the index to the first entry with the same
    // hours and takes the offset from the zone's bias. The entry really picked replaces both, also
    // when no zone information was found for it.
    m_Home.m_ZoneIndex = index;
    m_Home.m_ZoneOffset = ZoneHoursOfIndex(index);
    m_Home.ProcessTimeZone();
    RefreshOffset();
}

void HomePanel::TakeFoundPlace(double latitude, double longitude, const std::string& country) {
    // Keeps the stored longitude between 0 and a full turn, as ReadFields does: -10 degrees is
    // kept as 350.
    m_Home.m_Longitude = longitude < 0 ? longitude + kTwoPiTruncated : longitude;
    m_Home.m_Latitude = latitude;
    TIME_ZONE_INFORMATION zone{};
    if (ZoneInformationOfPlace(latitude, longitude, country, zone)) {
        // The computer's zone must be switched off here, or ReadFields would put it back over the
        // found place's zone at OK.
        m_Home.m_UseSystemZone = 0;
        TakeZone(zone);
        RefreshOffset();
        SetFormat(m_Home.m_RuleFormat);
        RefreshZone();
        ShowChangeTimes();
    }
    // Runs even when no zone was found, as the coordinates are taken either way. It also renews
    // m_filledTexts, so OK keeps the place's exact coordinates instead of reading the rounded
    // fields.
    ShowPlaceTexts();
}

// ------------------------------------------------------------------ the rule menus

void HomePanel::SetFormat(long format) {
    // Format 1 gives the changes as calendar dates, 0 as a week and weekday of the month; any
    // other value is taken as 0. The choice holds for both changes, so both menus are marked alike
    // and the entries without a use for a calendar date are greyed.
    m_Home.m_RuleFormat = format == 1 ? 1 : 0;
    const bool calendar = m_Home.m_RuleFormat == 1;
    for (CMenu* menu : {m_pDstStartMenu.get(), m_pDstEndMenu.get()}) {
        if (!menu)
            continue;
        for (UINT position : {2u, 3u})
            menu->EnableMenuItem(position, MF_BYPOSITION | (calendar ? MF_GRAYED : MF_ENABLED));
        menu->CheckMenuItem(LocationPanelIds::kCalendarDateItem,
                            MF_BYCOMMAND | (calendar ? MF_CHECKED : MF_UNCHECKED));
        menu->CheckMenuItem(LocationPanelIds::kDayOfMonthItem,
                            MF_BYCOMMAND | (calendar ? MF_UNCHECKED : MF_CHECKED));
    }
    // The day field holds a number in the calendar format and a weekday's text in the other, so
    // digits are accepted only in the first.
    for (long id : {kStartDayEdit, kEndDayEdit})
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->m_keyMode = calendar ? Edit::kModeDigits : Edit::kModeNone;
    ApplyRuleTexts();
}

void HomePanel::ApplyRuleTexts() {
    const Facetra::HomeLocation& h = m_Home;
    // The stored values are added to the number of the first text of a run, so one out of range
    // would fetch some unrelated text. A weekday of 9 is held at 6 and shows text 266.
    auto clampIndex = [](long v, long most) { return std::clamp(v, 0L, most); };
    if (h.m_RuleFormat == 1) {
        WriteText(kStartWeekText, "");
        WriteText(kEndWeekText, "");
        WriteText(kStartDayEdit, Format("%2.2ld", h.m_StartDay).c_str());
        WriteText(kEndDayEdit, Format("%2.2ld", h.m_EndDay).c_str());
    } else {
        WriteText(kStartWeekText, SharedText(5200 + static_cast<unsigned long>(clampIndex(h.m_StartWeek, 4))));
        WriteText(kEndWeekText, SharedText(5200 + static_cast<unsigned long>(clampIndex(h.m_EndWeek, 4))));
        WriteText(kStartDayEdit, SharedText(260 + static_cast<unsigned long>(clampIndex(h.m_StartWeekday, 6))));
        WriteText(kEndDayEdit, SharedText(260 + static_cast<unsigned long>(clampIndex(h.m_EndWeekday, 6))));
    }
    // Months count from 0, so texts 986 to 997 serve the values 0 to 11.
    WriteText(kStartMonthText, SharedText(986 + static_cast<unsigned long>(clampIndex(h.m_StartMonth, 11))));
    WriteText(kEndMonthText, SharedText(986 + static_cast<unsigned long>(clampIndex(h.m_EndMonth, 11))));
}

// The two format items act on both changes; a month, week or weekday goes to the change whose
// button was used, as told by start. An item outside the known ranges changes nothing.
void HomePanel::OnRuleMenu(bool start, UINT item) {
    Facetra::HomeLocation& h = m_Home;
    if (item == LocationPanelIds::kCalendarDateItem) {
        SetFormat(1);
        return;
    }
    if (item == LocationPanelIds::kDayOfMonthItem) {
        // The typed days have to be saved before SetFormat(0) writes weekday texts over them. The
        // test for a digit skips a field that already shows a weekday, which would otherwise read
        // as day 0. The clamp just makes the number fit its byte; the length of the month is
        // checked in ReadFields.
        for (auto [id, day] : {std::pair{kStartDayEdit, &h.m_StartDay}, std::pair{kEndDayEdit, &h.m_EndDay}}) {
            const std::string text = ReadText(id);
            if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
                *day = static_cast<std::uint8_t>(std::clamp(std::atol(text.c_str()), 0L, 255L));
        }
        SetFormat(0);
        return;
    }
    // The item ids of each group must run without gaps in calendar order, since the distance from
    // the first one is stored as the zero-based value that ApplyRuleTexts shows.
    if (item >= LocationPanelIds::kJanuaryItem && item <= LocationPanelIds::kDecemberItem)
        (start ? h.m_StartMonth : h.m_EndMonth) = static_cast<long>(item - LocationPanelIds::kJanuaryItem);
    else if (item >= LocationPanelIds::kFirstWeekItem && item <= LocationPanelIds::kLastWeekItem)
        (start ? h.m_StartWeek : h.m_EndWeek) = static_cast<long>(item - LocationPanelIds::kFirstWeekItem);
    else if (item >= LocationPanelIds::kSundayItem && item <= LocationPanelIds::kSaturdayItem)
        (start ? h.m_StartWeekday : h.m_EndWeekday) = static_cast<long>(item - LocationPanelIds::kSundayItem);
    else
        return;
    ApplyRuleTexts();
}

// ------------------------------------------------------------------ reading back

int HomePanel::DaysInMonth(long year, int month) {
    // The month counts from 0, so month + 2 is the following month counted from 1. For February
    // 2024 (month 1) DJ gets 1 March, and the day before it is the 29th; December goes on to 1
    // January of the next year. Leap years are thus left to the calendar routines.
    long day = 0;
    double fraction = 0;
    // The day before the first of the next month.
    DJ(&day, &fraction, static_cast<short>(month == 11 ? year + 1 : year), static_cast<short>(month == 11 ? 1 : month + 2),
       1, 0, 0, 0.0);
    short y, m, d, hour, minute;
    double dayFraction, second;
    JD(day - 1, fraction, &y, &m, &d, &dayFraction, &hour, &minute, &second);
    return d;
}

// Moves the typed values into m_Home and returns false when a calendar day is not valid, after
// telling the user and selecting the field. By then the coordinates and the year may already be in
// m_Home, but g_HomeLoc is untouched.
bool HomePanel::ReadFields() {
    Facetra::HomeLocation& h = m_Home;
    static const long kIds[6] = {kLongitudeDegreesEdit, kLongitudeMinutesEdit, kLongitudeLetterEdit,
                                 kLatitudeDegreesEdit,  kLatitudeMinutesEdit,  kLatitudeLetterEdit};
    bool unchanged = true;
    // Untouched fields are not read back, because they hold whole minutes only. A place at 2 deg
    // 20' 55" shows 2 deg 21', and reading that would move it a little at each OK.
    for (int i = 0; i < 6; ++i)
        unchanged = unchanged && ReadText(kIds[i]) == m_filledTexts[i];
    if (!unchanged) {
        GMS r{};
        r.degrees = static_cast<short>(std::atol(ReadText(kLongitudeDegreesEdit).c_str()));
        r.minutes = static_cast<short>(std::atol(ReadText(kLongitudeMinutesEdit).c_str()));
        // The sign stays positive for both angles, as the letter fields decide the direction
        // below: 10 degrees with text 965 is stored as 350, and a latitude with text 968 is
        // negated.
        r.sign = '+';
        double lon = GMS2Rad(&r, nullptr, GMS_MODE_CIRCLE);
        if (SameText(ReadText(kLongitudeLetterEdit), SharedText(965)))
            lon = kTwoPiTruncated - lon;
        r.degrees = static_cast<short>(std::atol(ReadText(kLatitudeDegreesEdit).c_str()));
        r.minutes = static_cast<short>(std::atol(ReadText(kLatitudeMinutesEdit).c_str()));
        double lat = GMS2Rad(&r, nullptr, GMS_MODE_LATITUDE);
        if (SameText(ReadText(kLatitudeLetterEdit), SharedText(968)))
            lat = -lat;
        h.m_Longitude = lon;
        h.m_Latitude = lat;
    }
    // The computer's zone is read again so that OK stores it as it is now. This has to precede the
    // next test, since it can switch daylight saving on or off.
    if (h.m_UseSystemZone)
        TakeSystemZone();
    if (!h.m_DaylightSaving)
        return true;
    long year = std::atol(ReadText(kRuleYearEdit).c_str());
    if (SameText(ReadText(kRuleEraEdit), SharedText(970)))
        year = -year;
    h.m_RuleYear = year;
    // In the week and weekday format nothing is left to read: OnRuleMenu has put each choice into
    // m_Home already.
    if (h.m_RuleFormat != 1)
        return true;
    const struct {
        long field;
        long month;
        std::uint8_t* day;
    } days[] = {{kStartDayEdit, h.m_StartMonth, &h.m_StartDay}, {kEndDayEdit, h.m_EndMonth, &h.m_EndDay}};
    for (const auto& d : days) {
        const long value = std::atol(ReadText(d.field).c_str());
        // An empty or wordy field reads as 0 and is refused like any day out of range. The year
        // counts too: 29 February passes for 2024 but not for 2023.
        if (value < 1 || value > DaysInMonth(year, static_cast<int>(std::clamp(d.month, 0L, 11L)))) {
            ::MessageBox(GetSafeHwnd(), SharedText(3003), SharedText(3002), MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = FindControl(d.field)) {
                edit->SetFocus();
                edit->SendMessage(EM_SETSEL, 0, -1);
            }
            return false;
        }
        *d.day = static_cast<std::uint8_t>(value);
    }
    return true;
}

// ------------------------------------------------------------------ commands

void HomePanel::FindPlace() {
    // Any ending other than OK writes the fields again from m_Home, so coordinates typed but not
    // yet accepted give way to the stored ones.
    CFindLocation dialog(259, nullptr, -1);
    if (dialog.DoModal() == IDOK)
        TakeFoundPlace(dialog.m_Latitude, dialog.m_Longitude, dialog.m_Country);
    else
        ShowPlaceTexts();
}

BOOL HomePanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Drops messages while notices are off or before Start is done. Every path returns FALSE,
    // whether the command was handled or not.
    if (!m_bNotify || !m_started)
        return FALSE;
    const UINT id = LOWORD(wParam);
    const long value = std::atol(ReadText(static_cast<long>(id)).c_str());
    // For the letter and era fields, an lParam from 1 to 255 is the character typed; for the popup
    // buttons it is the item chosen.
    const bool typedChar = lParam > 0 && lParam < 256;
    auto endWith = [this](int code) {
        if (auto* dialog = dynamic_cast<CDialog*>(GetParent()))
            dialog->EndDialog(code);
    };
    switch (id) {
        case kLongitudeDegreesEdit: case kLatitudeDegreesEdit: {
            if (lParam == -static_cast<LPARAM>(id))
                break;
            const long most = id == kLongitudeDegreesEdit ? 180 : 90;
            // At the limit itself no minutes are possible, so they are set to 00; a larger number
            // is replaced by the limit.
            if (value == most)
                WriteText(id + 1, "00");
            if (value > most)
                Reject(static_cast<long>(id), id == kLongitudeDegreesEdit ? "180" : "90");
            break;
        }
        case kLongitudeMinutesEdit: case kLatitudeMinutesEdit: {
            if (lParam == -static_cast<LPARAM>(id))
                break;
            const long degrees = id == kLongitudeMinutesEdit ? kLongitudeDegreesEdit : kLatitudeDegreesEdit;
            const char* top = id == kLongitudeMinutesEdit ? "180" : "90";
            // The reverse case: minutes typed beside a limit pull the degrees down by one, so 180
            // with 30 typed becomes 179 deg 30'.
            if (value != 0 && ReadText(degrees) == top)
                WriteText(degrees, id == kLongitudeMinutesEdit ? "179" : "89");
            if (value >= 60)
                Reject(static_cast<long>(id), "59");
            break;
        }
        case kLongitudeLetterEdit: case kLatitudeLetterEdit:
            if (typedChar) {
                const char typed = static_cast<char>(std::toupper(static_cast<int>(lParam)));
                const unsigned long first = id == kLongitudeLetterEdit ? 965 : 967;
                // The key must match one of the field's two letters, in either case; any other key
                // leaves the text as it was.
                for (unsigned long text : {first, first + 1})
                    if (Upper(SharedText(text)) == std::string(1, typed))
                        WriteText(id, Upper(SharedText(text)).c_str());
            }
            break;
        case kZoneListButton:
            // A negative number, or -1 cut to 16 bits (0xFFFF), means that no entry was picked and
            // must not be used as an index.
            if (lParam != -1 && lParam != 0xFFFF && lParam >= 0) {
                TakeListEntry(static_cast<long>(lParam));
            }
            break;
        case kRuleYearEdit: {
            if (lParam == -static_cast<LPARAM>(id))
                break;
            // The highest year depends on the era now shown: 4713 with text 970, otherwise 9999.
            const bool bc = SameText(ReadText(kRuleEraEdit), SharedText(970));
            const long most = bc ? 4713 : 9999;
            if (value > most)
                Reject(kRuleYearEdit, bc ? "4713" : "9999");
            break;
        }
        case kRuleEraEdit:
            if (typedChar)
                for (unsigned long text : {969UL, 970UL})
                    if (std::toupper(static_cast<int>(lParam)) == std::toupper(static_cast<unsigned char>(SharedText(text)[0])))
                        WriteText(kRuleEraEdit, Upper(SharedText(text)).c_str());
            break;
        case kRuleEraButton:
            if (lParam == 0 || lParam == 1)
                WriteText(kRuleEraEdit, SharedText(lParam == 0 ? 969 : 970));
            break;
        case kStartRuleButton: OnRuleMenu(true, static_cast<UINT>(lParam)); break;
        case kEndRuleButton: OnRuleMenu(false, static_cast<UINT>(lParam)); break;
        case kStartTimeButton:
            if (lParam >= 0 && lParam <= 2) {
                // Choice and minutes are set together, because ShowChangeTimes works the choice
                // out again from the minutes.
                m_Home.m_StartChoice = static_cast<long>(lParam);
                m_Home.m_StartMinute = kStartChoiceMinutes[lParam];
            }
            break;
        case kEndTimeButton:
            if (lParam == 0 || lParam == 1) {
                m_Home.m_EndChoice = static_cast<long>(lParam);
                m_Home.m_EndMinute = kEndChoiceMinutes[lParam];
            }
            break;
        case kComputerZoneBox:
            // The state lives in m_Home, not in the check box, whose mark RefreshZone sets
            // afterwards. Switching off keeps the zone last taken as a starting point for changes
            // by hand.
            m_Home.m_UseSystemZone = m_Home.m_UseSystemZone ? 0 : 1;
            if (m_Home.m_UseSystemZone) {
                TakeSystemZone();
                RefreshOffset();
                ApplyRuleTexts();
                ShowChangeTimes();
            }
            RefreshZone();
            break;
        case kDaylightSavingBox:
            m_Home.m_DaylightSaving = m_Home.m_DaylightSaving ? 0 : 1;
            RefreshDst();
            break;
        case kFindPlaceButton: FindPlace(); break;
        case kHomeOkButton:
            if (ReadFields()) {
                // m_AtHome is carried over from the global record, so accepting the panel does not
                // bring back the value it had when the panel opened. It is restored before
                // SetRegData, which thus works on the finished record.
                const std::uint8_t atHome = g_HomeLoc.m_AtHome;
                g_HomeLoc = m_Home;
                g_HomeLoc.m_AtHome = atHome;
                g_HomeLoc.SetRegData();
                g_HomeLoc.m_Marker = 55536;
                endWith(kHomeOkButton);
            }
            break;
        case kHomeCancelButton: endWith(kHomeCancelButton); break;
        default: return FALSE;
    }
    return FALSE;
}

// Serves the zone button's list alone; false tells the caller that nothing was filled in.
bool HomePanel::FillDropList(CWnd* list, int ctrlId, RECT buttonRect) {
    auto* drop = dynamic_cast<CMenuListBox*>(list);
    if (!drop || ctrlId != kZoneListButton)
        return false;
    // The list is 400 wide and 200 high, hangs from the button's lower edge and ends 2 to the
    // right of it: a button ending at 600 gives 202 to 602.
    RECT anchor{buttonRect.right - 398, buttonRect.bottom, buttonRect.right + 2, buttonRect.bottom + 200};
    if (!drop->Popup(FindControl(kZoneListButton), &anchor, false))
        return false;
    // An entry's position is the zone index used by TakeListEntry and ZoneHoursOfIndex, so the 52
    // texts, 61585 to 61636, must keep their order.
    for (unsigned long i = 0; i < 52; ++i)
        drop->AddString(SharedText(61585 + i));
    // The list opens on the zone in use: its entry, or the first with its hours.
    long current = m_Home.m_ZoneIndex;
    // Several entries can share the same hours, so the stored index is preferred while its hours
    // still match the offset; otherwise the first match is used. With no match, nothing is
    // selected.
    if (ZoneHoursOfIndex(current) != m_Home.m_ZoneOffset || current < 0 || current >= 52)
        current = ZoneIndexOfHours(m_Home.m_ZoneOffset);
    if (current >= 0)
        drop->SetCurSel(static_cast<int>(current));
    return true;
}

void HomePanel::OnPaint() {
    RaiseControls();
    BasePanel::OnPaint();
}

}  // namespace QVGUI
