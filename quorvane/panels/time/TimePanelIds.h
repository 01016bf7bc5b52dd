// The ids of the time panel's controls, shared with its layout "timepanel.ldt" (each line of
// the layout that code reaches names its constant here), and the items of its menus. Code of
// the panel reaches them through "using namespace TimePanelIds": the names are the panel's own.
#ifndef QVPANELS_TIMEPANELIDS_H
#define QVPANELS_TIMEPANELIDS_H

namespace QVGUI {

namespace TimePanelIds {

enum TimeControlId : int {
  // Folders.
  kLinkingFolder = 601, kAdjustmentsFolder = 602, kDateTimeFolder = 603, kTimeControlFolder = 610,
  // The time mode shown (local, universal, Julian date) and its menu.
  kModeLabel = 501, kModeMenuButton = 651,
  // Universal time: date, era, hour and minute, their separators, spins and menus.
  kUniDayEdit = 502, kUniMonthEdit = 503, kUniYearEdit = 504, kUniEraEdit = 505, kUniHourEdit = 506,
  kUniMinuteEdit = 507, kUniFirstSlash = 510, kUniSecondSlash = 511, kUniColon = 512,
  kUniDateSpin = 751, kUniTimeSpin = 752, kUniDateMenuButton = 652, kUniTimeMenuButton = 653,
  // Local time: the same, with the a.m./p.m. edit.
  kLocDayEdit = 1502, kLocMonthEdit = 1503, kLocYearEdit = 1504, kLocEraEdit = 1505, kLocHourEdit = 1506,
  kLocMinuteEdit = 1507, kLocFirstSlash = 1510, kLocSecondSlash = 1511, kLocColon = 1512, kAmPmEdit = 1513,
  kLocDateSpin = 753, kLocTimeSpin = 754, kLocDateMenuButton = 654, kLocTimeMenuButton = 655,
  // The Julian date.
  kJulianEdit = 2502, kJulianSpin = 755, kJulianMenuButton = 656,
  // Local adjustments: the zone and daylight saving.
  kZoneEdit = 521, kZoneSpin = 756, kZoneMenuButton = 657, kDaylightButton = 3000,
  // Time control: the step, its unit and the run buttons.
  kStepEdit = 202, kStepUnitEdit = 222, kStepSpin = 760, kStepMenuButton = 660,
  kRunBackButton = 351, kStepBackButton = 352, kStopButton = 353, kStepForwardButton = 354,
  kRunForwardButton = 355,
  // Time linking.
  kFollowSystemTimeButton = 801, kSynchronizeButton = 802,
};

// The items of the panel's pop-up menus in "timepanel.qrc" (each ITEM line names its constant;
// the step menu's multiplying and dividing entries are in StepMultiplier.h).
enum TimeMenuItemId : unsigned {
  // The step menu's units.
  kTropicalYearsItem = 32992, kSiderealYearsItem = 32993, kCalendarYearsItem = 32994,
  kSynodicMonthsItem = 32996, kSiderealMonthsItem = 32997, kCalendarMonthsItem = 32998,
  kSolarDaysItem = 32999, kSiderealDaysItem = 33000, kHoursItem = 33001, kMinutesItem = 33002,
  kSecondsItem = 33003,
  // The step menu's fixed orbital periods: the Moon, Phobos, Deimos, Charon.
  kMoonPeriodItem = 3025, kPhobosPeriodItem = 3026, kDeimosPeriodItem = 3027, kCharonPeriodItem = 3032,
  // The date menu: the era switched, the computer's clock, the first and the last date. The
  // clock's item is also in both time menus.
  kEraItem = 33012, kSystemTimeItem = 33013, kFirstDateItem = 33014, kLastDateItem = 33015,
  // The 12-hour clock's time menu: a.m./p.m. switched, and the hours 0, 3, ... 21 from
  // kThreeHoursFirstItem on (kThreeHoursItemCount items, kThreeHoursFirstItem + k is 3k o'clock).
  kAmPmItem = 33016, kThreeHoursFirstItem = 33017,
  // The time-switch menu: local time, universal time, Julian date.
  kLocalTimeItem = 33034, kUniversalTimeItem = 33035, kJulianDateItem = 33036,
};
constexpr unsigned kThreeHoursItemCount = 8;

}  // namespace TimePanelIds

}  // namespace QVGUI

#endif
