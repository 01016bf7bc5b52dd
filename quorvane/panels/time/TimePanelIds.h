// The ids of the time panel's controls, shared with its layout "timepanel.ldt" (each line of
// the layout that code reaches names its constant here). Code of the panel reaches them
// through "using namespace TimePanelIds": the names are the panel's own.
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

}  // namespace TimePanelIds

}  // namespace QVGUI

#endif
