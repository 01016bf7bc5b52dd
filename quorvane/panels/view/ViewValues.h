// The view panel's values without its window: every number the engine reports kept twice
// (as last reported and as being edited), the frame flags, the changed mask, and the rules
// of the panel's edits: how each quantity is written into its edits, read back from them,
// corrected while typed, changed by the spins, and the tables of its pop-up menus.
#ifndef QVPANELS_VIEWVALUES_H
#define QVPANELS_VIEWVALUES_H

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "QuorvaneUnits.h"
#include "ViewPanelIds.h"

namespace QVGUI {

// Limits of the view. The angles are π/2 and 2π cut after 13 decimals, the bounds the panel
// has always clamped and stepped with.
constexpr double kViewLatitudeLimit = kHalfPiTruncated;  // the latitude stays within ±this
constexpr double kMinZoom = 0.26;
constexpr double kMaxZoom = 9999.0;
constexpr double kMinZoomStep = 1.0;
constexpr double kMaxZoomStep = 20.0;
// The longest step of the longitude and the roll, and of the latitude.
constexpr double kFullTurnStepLimit = kTwoPiTruncated;
constexpr double kLatitudeStepLimit = kHalfPiTruncated;

// Bits of the changed mask, one a quantity; RefreshOrder lists them in the order the
// deferred refresh updates their controls.
enum ViewChange : unsigned {
  kChangedViewMode = 0x01,
  kChangedCentre = 0x02,
  kChangedZoom = 0x04,
  kChangedLongitude = 0x08,
  kChangedLatitude = 0x10,
  kChangedRoll = 0x20,
  kChangedDirectionFrame = 0x40,
  kChangedCoordinateFrame = 0x80,
  kChangedBasePlane = 0x100,
  kChangedLongitudeStep = 0x200,
  kChangedLatitudeStep = 0x400,
  kChangedRollStep = 0x800,
  kChangedZoomStep = 0x1000,
};
extern const std::array<unsigned, 13> kViewRefreshOrder;

// A number as the engine last reported it and as the panel's editing has changed it.
struct ReportedValue {
  double reported = 0.0;
  double working = 0.0;
  // A report sets both.
  void Report(double value) { reported = working = value; }
  // The editing's value becomes the reported one (after it was sent).
  void Commit() { reported = working; }
  // Editing given up: back to the reported value.
  void Revert() { working = reported; }
};

// A frame code of the engine with its "main" flag.
struct FrameChoice {
  char code = 0;
  bool main = false;
};

// The stored values of the view panel. The Report* operations are the panel's handlers of
// the engine's reports: each stores and returns the bits it sets in the changed mask (they
// are also or-ed into mask).
struct ViewValues {
  bool viewMode = false;
  FrameChoice directionFrame;   // command 152
  FrameChoice coordinateFrame;  // command 153
  FrameChoice basePlane;        // command 156
  ReportedValue longitude, latitude;
  ReportedValue longitudeStep, latitudeStep;
  ReportedValue roll, rollStep;
  ReportedValue zoom{1.0, 1.0}, zoomStep{2.0, 2.0};
  unsigned mask = 0;

  unsigned ReportViewMode(char value);             // 82
  unsigned ReportDirectionFrame(char value);       // 152
  unsigned ReportCoordinateFrame(char value);      // 153
  unsigned ReportBasePlane(char value);            // 156
  unsigned ReportDirection(double lon, double lat);  // 154 (and the pair of 175)
  unsigned ReportLongitudeStep(double value);      // 70
  unsigned ReportLatitudeStep(double value);       // 69
  unsigned ReportRoll(double value);               // 85
  unsigned ReportRollStep(double value);           // 155
  unsigned ReportZoom(double value);               // 65
  unsigned ReportZoomStep(double value);           // 75

  // The mask's bits in refresh order, the mask cleared.
  std::vector<unsigned> TakeChanges();

  // The bytes the panel sends for the frames: the code when its flag is set, else 0 (the
  // base plane: else 1).
  char SentDirectionFrame() const { return directionFrame.main ? directionFrame.code : 0; }
  char SentCoordinateFrame() const { return coordinateFrame.main ? coordinateFrame.code : 0; }
  char SentBasePlane() const { return basePlane.main ? basePlane.code : 1; }

  // The direction frame menu: "Main" sets the three flags, the other item clears them; the
  // base plane's code follows the direction frame's (1→0, 2→1, 3→2, 4→3, other→4).
  void ChooseMainFrames(bool main);

  // The coordinates are "celestial" while the coordinate flag is clear.
  bool Celestial() const { return !coordinateFrame.main; }
};

// The texts of a group of three edits (whole units, minutes, seconds).
using AngleTexts = std::array<std::string, 3>;

// Writing into the edits.
AngleTexts FormatLongitude(double angle, bool celestial);  // also the longitude step
AngleTexts FormatLatitude(double angle);                   // also the latitude step
AngleTexts FormatRoll(double angle);                       // also the roll step
std::string FormatZoom(double value);                      // also the zoom step

// Reading them back.
double ParseLongitude(const AngleTexts& texts, bool celestial);
double ParseLatitude(const AngleTexts& texts);
double ParseRoll(const AngleTexts& texts);

// A zoom or zoom step read from its edit: the value kept within its limits; when it had to
// be corrected, corrected holds the edit's new text.
struct ParsedValue {
  double value = 0.0;
  std::optional<std::string> corrected;
};
ParsedValue ParseZoom(const std::string& text);
ParsedValue ParseZoomStep(const std::string& text);

// A text the panel writes into one of its edits.
struct EditCorrection {
  int id;
  std::string text;
};

// The check of an edit's text while it is typed. text is the edit's text, degrees the text
// of the degrees edit of the same group (for the minutes and seconds of the latitude and
// its step). The corrections in the order they are written; empty when the text stands.
std::vector<EditCorrection> CheckTypedText(int id, const std::string& text, const std::string& degrees,
                                           bool celestial);

// A spin of delta on its target edit holding text: the edit's new text, or nothing when the
// rule leaves it (or the id is no spin target).
std::optional<std::string> SpinText(int id, const std::string& text, int delta, bool celestial);

// The spin's target: the value edit of the same column for an edit or unit label of the
// coordinate groups (labels 524-526 → 521-523, 624-626 → 621-623, 530-532 → 527-529,
// 630-632 → 627-629, 536-538 → 533-535, 636-638 → 633-635), with the spin that serves it;
// nothing for other ids.
struct SpinTarget {
  int spin;
  int edit;
};
std::optional<SpinTarget> SpinTargetOf(int id);

// Pop-up menus. The angle step table (menus 188, 194, 196): a table value is taken when
// above 0 and below limit; the multiply and divide entries go through the pad's step
// multiplier. True when value changed by the table or the multiplier.
std::optional<double> StepTableValue(unsigned itemId);
bool ApplyStepMenu(unsigned itemId, double& value, double limit);
// The zoom table (menu 197) and the zoom-step table (198): the table's value, or the
// product of a multiply or divide entry when it lies within the limits.
std::optional<double> ZoomTableValue(unsigned itemId);
std::optional<double> ZoomStepTableValue(unsigned itemId);
bool ApplyZoomMenu(unsigned itemId, double& zoom);
bool ApplyZoomStepMenu(unsigned itemId, double& zoomStep);

// The fixed items of the direction, latitude and roll menus (190, 191, 193).
std::optional<double> LongitudeMenuValue(unsigned itemId);
std::optional<double> LatitudeMenuValue(unsigned itemId);
std::optional<double> RollMenuValue(unsigned itemId);

// Whether a value changed enough to be kept in its menu's "Previous" history: the two
// values multiplied by scale (500000 for angles, 1000 for the zoom and its step) and
// truncated differ.
constexpr double kAngleHistoryScale = 500000.0;
constexpr double kZoomHistoryScale = 1000.0;
bool ChangedForHistory(double reported, double working, double scale);

// The history label of an angle: its formatted parts, each followed by its unit, joined
// by blanks ("-05\xB0 30' 0.0''"). kDegreeUnits are the degree units in the program's code
// page; the celestial units are the shared strings 275-277.
extern const AngleTexts kDegreeUnits;
std::string HistoryText(const AngleTexts& parts, const AngleTexts& units);
std::string LatitudeHistoryText(double angle);

// One tick of a movement (direction +1 or -1): the new value, and whether the movement
// stops after it (a zero step, a limit reached).
struct TickResult {
  double value;
  bool stop;
};
TickResult TickAngle(double value, double step, int direction);      // longitude, roll
TickResult TickLatitude(double value, double step, int direction);
TickResult TickZoom(double zoom, double step, int direction);
// A single latitude step: strictly inside the limits taken, else the limit on that side.
double StepLatitude(double value, double step, int direction);
// A single zoom step: multiplied or divided, then kept within the zoom's limits.
double StepZoom(double zoom, double step, int direction);

}  // namespace QVGUI

#endif  // QVPANELS_VIEWVALUES_H
