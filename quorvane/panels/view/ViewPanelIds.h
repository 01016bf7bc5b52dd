// The ids of the view panel's controls, shared with its layout "viewpanel.ldt" (each line of
// the layout that code reaches names its constant here). The edits' ids are the values'
// rules' too; the other controls are the panel's own, reached through
// "using namespace ViewPanelIds" in its sources.
#ifndef QVPANELS_VIEWPANELIDS_H
#define QVPANELS_VIEWPANELIDS_H

#include "AngleMenuItems.h"

namespace QVGUI {

// The edits of the coordinate groups and of the zoom.
enum ViewEditId : int {
  kLonHours = 521, kLonMinutes = 522, kLonSeconds = 523,
  kLatDegrees = 527, kLatMinutes = 528, kLatSeconds = 529,
  kRollDegrees = 533, kRollMinutes = 534, kRollSeconds = 535,
  kZoomEdit = 541, kZoomStepEdit = 542,
  kLonStepHours = 621, kLonStepMinutes = 622, kLonStepSeconds = 623,
  kLatStepDegrees = 627, kLatStepMinutes = 628, kLatStepSeconds = 629,
  kRollStepDegrees = 633, kRollStepMinutes = 634, kRollStepSeconds = 635,
};

// The other controls the panel reaches.
namespace ViewPanelIds {

enum ViewControlId : int {
  // Folders.
  kViewModeFolder = 501, kDirectionFolder = 502, kCoordinatesFolder = 503, kSlopeRollFolder = 504,
  kZoomFolder = 505, kDirectionControlFolder = 506, kRollControlFolder = 507, kZoomControlFolder = 508,
  kDialFolder = 509,
  // Texts and labels.
  kViewModeText = 510, kCentreLabel = 511, kCentreText = 512, kCoordinateFrameText = 513,
  kLongitudeLabel = 514, kLatitudeLabel = 515, kBasePlaneLabel = 516, kBasePlaneText = 517,
  kRollLabel = 518, kZoomLabel = 544, kLongitudeStepLabel = 610, kLatitudeStepLabel = 611,
  // The unit labels after each edit of a coordinate group.
  kLonHoursUnit = 524, kLonMinutesUnit = 525, kLonSecondsUnit = 526,
  kLatDegreesUnit = 530, kLatMinutesUnit = 531, kLatSecondsUnit = 532,
  kRollDegreesUnit = 536, kRollMinutesUnit = 537, kRollSecondsUnit = 538,
  kLonStepHoursUnit = 624, kLonStepMinutesUnit = 625, kLonStepSecondsUnit = 626,
  kLatStepDegreesUnit = 630, kLatStepMinutesUnit = 631, kLatStepSecondsUnit = 632,
  kRollStepDegreesUnit = 636, kRollStepMinutesUnit = 637, kRollStepSecondsUnit = 638,
  // Spins.
  kLonSpin = 560, kLatSpin = 561, kRollSpin = 562, kZoomSpin = 564, kZoomStepSpin = 565,
  kLonStepSpin = 660, kLatStepSpin = 661, kRollStepSpin = 662,
  // Pop-up buttons.
  kViewModeMenuButton = 550, kObjectMenuButton = 552, kCoordinateFrameMenuButton = 553,
  kLonMenuButton = 554, kLatMenuButton = 555, kBasePlaneMenuButton = 556, kRollMenuButton = 557,
  kZoomMenuButton = 558, kZoomStepMenuButton = 559, kLonStepMenuButton = 650, kLatStepMenuButton = 651,
  kRollStepMenuButton = 657,
  // The view-mode button and the group boxes.
  kHoldButton = 590, kCentreBox = 581, kBasePlaneBox = 585, kRollBox = 586, kZoomBox = 587,
  // Movements (run, single step, stop) of the longitude, latitude, roll and zoom.
  kLonDownButton = 691, kLonStepDownButton = 692, kLonStopButton = 693, kLonStepUpButton = 694,
  kLonUpButton = 695,
  kLatDownButton = 791, kLatStepDownButton = 792, kLatStopButton = 793, kLatStepUpButton = 794,
  kLatUpButton = 795,
  kRollDownButton = 891, kRollStepDownButton = 892, kRollStopButton = 893, kRollStepUpButton = 894,
  kRollUpButton = 895,
  kZoomOutButton = 591, kZoomStepOutButton = 592, kZoomStopButton = 593, kZoomStepInButton = 594,
  kZoomInButton = 595,
  // The direction dial.
  kDirectionDial = 1001,
};

// The items of the panel's pop-up menus in "viewpanel.qrc" (each ITEM line names its constant;
// the angles and the steps it shares with the location panel are in AngleMenuItems.h).
enum ViewMenuItemId : unsigned {
  kFindObjectItem = 33033,
  // The centre without an object: the zero point, the north pole, the south pole.
  kNoCentreZeroPointItem = 32909, kNoCentreNorthPoleItem = 32911, kNoCentreSouthPoleItem = 32912,
  // The coordinate frame.
  kCoordinateFrameMainItem = 32960, kCoordinateFrameCelestialItem = 32961,
  // The base plane.
  kBasePlaneMainItem = 33039, kBasePlaneGeoequatorialItem = 33040,
  // The steps of the angles in time, and of the roll.
  kStep1TimeSecondItem = 33078, kStep10TimeSecondsItem = 33079, kStep1TimeMinuteItem = 33080,
  kStep10TimeMinutesItem = 33081, kStep1HourItem = 33082,
  kStep30DegreesItem = 33083,
  // The zooms.
  kZoomMinimumItem = 33084, kZoom0_3Item = 33085, kZoom0_5Item = 33086, kZoom1Item = 33087, kZoom2Item = 33088,
  kZoom3Item = 33089, kZoom5Item = 33090, kZoom10Item = 33091, kZoom20Item = 33144, kZoom30Item = 33145,
  kZoom50Item = 33092, kZoom100Item = 33093, kZoom500Item = 33094, kZoom1000Item = 33095,
  kZoom5000Item = 33096, kZoomMaximumItem = 33097,
  // The zoom's steps (factors).
  kZoomStep1_01Item = 33098, kZoomStep1_1Item = 33099, kZoomStep1_5Item = 33104, kZoomStep2Item = 33100,
  kZoomStep3Item = 33101, kZoomStep5Item = 33102, kZoomStep10Item = 33103,
};

}  // namespace ViewPanelIds

}  // namespace QVGUI

#endif
