// The ids of the location panel's controls, shared with its layout "locationpanel.ldt" (each
// line of the layout that code reaches names its constant here). Code of the panel reaches
// them through "using namespace LocationPanelIds": the names are the panel's own.
#ifndef QVPANELS_LOCATIONPANELIDS_H
#define QVPANELS_LOCATIONPANELIDS_H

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

}  // namespace LocationPanelIds

}  // namespace QVGUI

#endif
