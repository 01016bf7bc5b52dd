// The ids of the location panel's controls, shared with its layout "locationpanel.ldt" (each
// line of the layout that code reaches names its constant here). Code of the panel reaches
// them through "using namespace LocationPanelIds": the names are the panel's own.
#ifndef QVPANELS_LOCATIONPANELIDS_H
#define QVPANELS_LOCATIONPANELIDS_H

#include "AngleMenuItems.h"

namespace QVGUI {

namespace LocationPanelIds {

enum LocationControlId : int {
  // Folders.
  kLocationFolder = 521, kMovementFolder = 522, kPositionFolder = 523, kDistanceStepFolder = 524,
  kDialsFolder = 525, kCoordinatesFolder = 527, kDistanceFolder = 528,
  // Texts and labels.
  kModeText = 400, kCentreText = 401, kPositionText = 402, kLongitudeLabel = 404, kLatitudeLabel = 406,
  kDistanceNote = 408, kDistanceStepNote = 463,
  // Pop-up buttons.
  kModeMenuButton = 530, kObjectMenuButton = 531, kPositionMenuButton = 532, kLonMenuButton = 534,
  kLonStepMenuButton = 535, kLatMenuButton = 536, kLatStepMenuButton = 537, kDistMenuButton = 538,
  kDistStepMenuButton = 539,
  // Edits: the longitude and latitude with their letters (east/west, north/south), their
  // steps, the distance and its step with their units.
  kLonDegreesEdit = 430, kLonMinutesEdit = 431, kLonSecondsEdit = 432, kLonLetterEdit = 433,
  kLonStepDegreesEdit = 437, kLonStepMinutesEdit = 438, kLonStepSecondsEdit = 439,
  kLatDegreesEdit = 445, kLatMinutesEdit = 446, kLatSecondsEdit = 447, kLatLetterEdit = 448,
  kLatStepDegreesEdit = 452, kLatStepMinutesEdit = 453, kLatStepSecondsEdit = 454,
  kDistEdit = 460, kDistUnitEdit = 461, kDistStepEdit = 462, kDistStepUnitEdit = 464,
  // Spins.
  kLonSpin = 470, kLonStepSpin = 471, kLatSpin = 472, kLatStepSpin = 473, kDistSpin = 474, kDistStepSpin = 475,
  // Movements (run down, step down, stop, step up, run up) of the longitude, latitude, distance.
  kLonRunDownButton = 500, kLonStepDownButton = 501, kLonStopButton = 502, kLonStepUpButton = 504,
  kLonRunUpButton = 505,
  kLatRunDownButton = 506, kLatStepDownButton = 507, kLatStopButton = 508, kLatStepUpButton = 509,
  kLatRunUpButton = 510,
  kDistRunDownButton = 511, kDistStepDownButton = 512, kDistStopButton = 513, kDistStepUpButton = 514,
  kDistRunUpButton = 515,
  // The longitude/latitude dial.
  kPositionDial = 1600,
};

// The items of the location panel's, the find-location dialog's and the home panel's pop-up
// menus in "location.qrc" (each ITEM line names its constant; the angles and the steps it shares
// with the view panel are in AngleMenuItems.h).
enum LocationMenuItemId : unsigned {
  // The find-location dialog's catalogue variants, two to a catalogue.
  kVenusFeaturesItem = 33041, kVenusLandingSitesItem = 33042, kEarthTownsItem = 33043,
  kEarthObservatoriesItem = 33044, kMoonFeaturesItem = 33045, kMoonLandingSitesItem = 33046,
  kMarsFeaturesItem = 33047, kMarsLandingSitesItem = 33048,
  // The distance menus' units, in the order of the location's units (kiloparsecs apart).
  kMetresItem = 32853, kKilometresItem = 32854, kThousandKilometresItem = 32855, kMillionKilometresItem = 32856,
  kAstronomicalUnitsItem = 32857, kLightYearsItem = 32858, kParsecsItem = 32859, kKiloparsecsItem = 32862,
  // Finding an object or a place, the user's home, the inverse of the current value.
  kFindItem = 33033, kHomeItem = 33135, kInverseItem = 33050,
  // The east/west and north/south switches.
  kWestEastItem = 33051, kNorthSouthItem = 33056,
  // The distances from a body: on its surface, radii above the surface, radii from the centre.
  kSurfaceItem = 33065, kAboveSurface0_4RItem = 33146, kAboveSurface1RItem = 33066,
  kAboveSurface1_4RItem = 33067, kAboveSurface2RItem = 33068, kFromCentre2RItem = 33069,
  kFromCentre4RItem = 33070, kFromCentre8RItem = 33071,
  // The home panel's summer-time rule: the day as a day of the month or a calendar date, and
  // the months, weeks of the month and weekdays (each run in order).
  kDayOfMonthItem = 33109, kCalendarDateItem = 33110,
  kJanuaryItem = 33111, kFebruaryItem = 33112, kMarchItem = 33113, kAprilItem = 33114, kMayItem = 33115,
  kJuneItem = 33116, kJulyItem = 33117, kAugustItem = 33118, kSeptemberItem = 33119, kOctoberItem = 33120,
  kNovemberItem = 33121, kDecemberItem = 33122,
  kFirstWeekItem = 33123, kSecondWeekItem = 33124, kThirdWeekItem = 33125, kFourthWeekItem = 33126,
  kLastWeekItem = 33127,
  kSundayItem = 33128, kMondayItem = 33129, kTuesdayItem = 33130, kWednesdayItem = 33131,
  kThursdayItem = 33132, kFridayItem = 33133, kSaturdayItem = 33134,
};

}  // namespace LocationPanelIds

}  // namespace QVGUI

#endif
