// The view panel's values and the rules of its edits (see ViewValues.h).
#include "ViewValues.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QuorvaneUnits.h"
#include "StepMultiplier.h"
#include "mathvoro.h"
#include "ViewPanelIds.h"

namespace QVGUI {

using namespace ViewPanelIds;

namespace {

// printf into a std::string.
template <typename... Args>
std::string Print(const char* format, Args... args) {
  // Output past 63 characters is cut and the terminator kept, so a long number can't overrun the
  // buffer. The arguments go through C varargs, so each must match its conversion exactly.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// The whole number an edit shows: leading blanks and a sign allowed, digits up to the
// first other character, 0 for none; kept within the range of a record's short fields.
long WholeOf(const std::string& text) {
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // strtol returns the ends of long on overflow, so the clamp also settles endless digit strings:
  // "99999" reads as 32767. The range is symmetric, and Record relies on it when it narrows to
  // short.
  return std::clamp(value, -32767L, 32767L);
}

// The decimal number an edit shows, 0 for none; NaN when the text spells one.
double DecimalOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The angle rounded to the given number of parts of a second of its unit, so that the split
// into units, minutes and seconds shows the rounded seconds with their carry.
double RoundToSeconds(double angle, double unitsPerRadian, double partsPerSecond) {
  if (!std::isfinite(angle)) return angle;
  // The scale counts parts of a second in one radian. With 10 parts, 59.96 seconds is 599.6 parts,
  // rounds to 600 and becomes 60.0 seconds, which the split then carries into the minutes instead
  // of showing "60.0".
  const double scale = unitsPerRadian * 3600.0 * partsPerSecond;
  return std::round(angle * scale) / scale;
}

// Half a turn is 12 hours, as it is 180 degrees.
constexpr double kHoursPerRadian = 12.0 / kPi;

GMS Split(double angle, short mode, double partsPerSecond) {
  // Only the hours mode counts in hours; the circle and latitude modes both round in parts of an
  // arc second.
  const double units = mode == GMS_MODE_HOURS ? kHoursPerRadian : kDegreesPerRadian;
  GMS record{};
  Rad2GMS(RoundToSeconds(angle, units, partsPerSecond), &record, mode);
  return record;
}

bool Finite(double value) { return std::isfinite(value); }

}  // namespace

// TakeChanges walks this table and then clears the mask, so a change bit left out here would be
// lost without a refresh. The coordinate frame stands before the longitude and its step, whose
// texts depend on Celestial().
const std::array<unsigned, 13> kViewRefreshOrder = {
    kChangedViewMode,      kChangedDirectionFrame, kChangedCoordinateFrame, kChangedCentre, kChangedZoom,
    kChangedZoomStep,      kChangedLongitude,      kChangedLongitudeStep,   kChangedLatitude,
    kChangedLatitudeStep,  kChangedBasePlane,      kChangedRoll,            kChangedRollStep};

const AngleTexts kDegreeUnits = {"\xB0", "'", "''"};

// --- Reports ---------------------------------------------------------------------------

unsigned ViewValues::ReportViewMode(char value) {
  viewMode = value != 0;
  mask |= kChangedViewMode;
  return kChangedViewMode;
}

namespace {
// A frame report: the value that stands for "not main" clears the flag, another value is
// the code with the flag set.
unsigned StoreFrame(FrameChoice& frame, char value, char notMain, unsigned bit, unsigned& mask) {
  frame.main = value != notMain;
  // The code outlives a cleared flag: after reports of 3 and then 0 a direction frame has main
  // false and code still 3, and ChooseMainFrames(true) brings that 3 back into use.
  if (frame.main) frame.code = value;
  mask |= bit;
  return bit;
}
}  // namespace

unsigned ViewValues::ReportDirectionFrame(char value) {
  return StoreFrame(directionFrame, value, 0, kChangedDirectionFrame, mask);
}

unsigned ViewValues::ReportCoordinateFrame(char value) {
  // A change of the coordinates' frame changes how both steps read.
  const bool changes = value != 0 ? value != coordinateFrame.code : coordinateFrame.main;
  // The test above reads the old flag and code, so it must run before StoreFrame overwrites them.
  // With code 2 stored and its flag set, a report of 3 or of 0 adds both step bits, and another 2
  // adds neither. The bits are or-ed in here because StoreFrame adds only its own.
  const unsigned steps = changes ? kChangedLongitudeStep | kChangedLatitudeStep : 0u;
  mask |= steps;
  return StoreFrame(coordinateFrame, value, 0, kChangedCoordinateFrame, mask) | steps;
}

unsigned ViewValues::ReportBasePlane(char value) {
  // For the base plane 0 is a code like the others, so 1 is the value that clears the flag, the
  // same byte SentBasePlane gives without it.
  return StoreFrame(basePlane, value, 1, kChangedBasePlane, mask);
}

unsigned ViewValues::ReportDirection(double lon, double lat) {
  // A report that is not a number changes nothing.
  if (!Finite(lon) || !Finite(lat)) return 0;
  // Both numbers were checked before either is stored, so the pair is taken or refused as a whole.
  // The longitude is kept as reported, not brought into one turn.
  longitude.Report(lon);
  // The clamp keeps the stored latitude on or inside the limits at which TickLatitude and
  // StepLatitude stop.
  latitude.Report(std::clamp(lat, -kViewLatitudeLimit, kViewLatitudeLimit));
  const unsigned bits = kChangedLongitude | kChangedLatitude;
  mask |= bits;
  return bits;
}

namespace {
unsigned Store(ReportedValue& value, double reported, unsigned bit, unsigned& mask) {
  // A refused report returns 0 and leaves the value and the mask alone. An accepted one replaces
  // the working value too, so an edit not yet committed is overwritten.
  if (!Finite(reported)) return 0;
  value.Report(reported);
  mask |= bit;
  return bit;
}
}  // namespace

// The angle steps and the roll are taken without limits: a finite zero or negative value is stored
// as it comes, and the tick functions handle the zero step.
unsigned ViewValues::ReportLongitudeStep(double value) { return Store(longitudeStep, value, kChangedLongitudeStep, mask); }
unsigned ViewValues::ReportLatitudeStep(double value) { return Store(latitudeStep, value, kChangedLatitudeStep, mask); }
unsigned ViewValues::ReportRoll(double value) { return Store(roll, value, kChangedRoll, mask); }
unsigned ViewValues::ReportRollStep(double value) { return Store(rollStep, value, kChangedRollStep, mask); }

unsigned ViewValues::ReportZoom(double value) {
  // This check must come before the clamp, which would turn an infinity into kMaxZoom, a finite
  // number that Store would then accept.
  if (!Finite(value)) return 0;
  return Store(zoom, std::clamp(value, kMinZoom, kMaxZoom), kChangedZoom, mask);
}

unsigned ViewValues::ReportZoomStep(double value) {
  if (!Finite(value)) return 0;
  // A reported step of 0.5, or of 0, is stored as 1.0, so the stored step can't shrink the zoom
  // when multiplying.
  return Store(zoomStep, std::clamp(value, kMinZoomStep, kMaxZoomStep), kChangedZoomStep, mask);
}

std::vector<unsigned> ViewValues::TakeChanges() {
  std::vector<unsigned> changes;
  for (unsigned bit : kViewRefreshOrder) {
    // A quantity reported several times since the last call appears once, because its bit is only
    // set again.
    if (mask & bit) changes.push_back(bit);
  }
  mask = 0;
  return changes;
}

void ViewValues::ChooseMainFrames(bool main) {
  // The mask is not touched, so this choice does not show up in TakeChanges by itself.
  directionFrame.main = coordinateFrame.main = basePlane.main = main;
  // The base plane's code is rewritten also when the flags are being cleared; SentBasePlane then
  // gives 1 and the new code waits for the flag. The initial direction code 0 falls under the
  // default and gives 4.
  switch (directionFrame.code) {
    case 1: basePlane.code = 0; break;
    case 2: basePlane.code = 1; break;
    case 3: basePlane.code = 2; break;
    case 4: basePlane.code = 3; break;
    default: basePlane.code = 4; break;
  }
}

// --- Formatting ------------------------------------------------------------------------

AngleTexts FormatLongitude(double angle, bool celestial) {
  // Ten parts a second match the one decimal printed below; with a coarser or finer rounding the
  // printed seconds could lose their carry or their tenths.
  const GMS r = Split(angle, celestial ? GMS_MODE_HOURS : GMS_MODE_CIRCLE, 10.0);
  // "%2.2d" pads with zeros, "%2.1f" does not: 5 hours, 7 minutes and 3 seconds become "05", "07"
  // and "3.0".
  return {Print("%2.2d", r.degrees), Print("%2.2d", r.minutes), Print("%2.1f", static_cast<double>(r.seconds))};
}

AngleTexts FormatLatitude(double angle) {
  // The record holds the degrees without sign and the sign apart, so the minus is put back by
  // hand: 5 degrees with '-' print as "-05". An integer zero can't carry a minus, hence the
  // separate case.
  const GMS r = Split(angle, GMS_MODE_LATITUDE, 10.0);
  // A negative latitude of less than a degree keeps its sign in the degrees: "-00".
  std::string degrees = r.sign == '-' ? (r.degrees == 0 ? Print("-%2.2d", 0) : Print("%2.2d", -r.degrees))
                                      : Print("%2.2d", r.degrees);
  return {degrees, Print("%2.2d", r.minutes), Print("%2.1f", static_cast<double>(r.seconds))};
}

AngleTexts FormatRoll(double angle) {
  const GMS r = Split(angle, GMS_MODE_CIRCLE, 1.0);
  // Split has already rounded to whole seconds, so lround only turns the float into an int and
  // never reaches 60 by itself. The degrees take three digits: 7 becomes "007".
  return {Print("%3.3d", r.degrees), Print("%2.2d", r.minutes), Print("%2.2d", static_cast<int>(std::lround(r.seconds)))};
}

// Three decimals, the same resolution as kZoomHistoryScale: 2 is written "2.000".
std::string FormatZoom(double value) { return Print("%-1.3f", value); }

// --- Parsing ---------------------------------------------------------------------------

namespace {
GMS Record(long units, long minutes, double seconds, char sign) {
  GMS r{};
  // Lossless only because the callers pass results of WholeOf, which stay within ±32767. Minutes
  // above 59 are not cut here and go on to GMS2Rad.
  r.degrees = static_cast<short>(units);
  r.minutes = static_cast<short>(minutes);
  // strtod accepts "nan" and "inf" as numbers; these become 0 seconds, and huge values are bounded
  // before the conversion to float.
  r.seconds = Finite(seconds) ? static_cast<float>(std::clamp(seconds, -1e6, 1e6)) : 0.0f;
  r.sign = sign;
  return r;
}
}  // namespace

double ParseLongitude(const AngleTexts& t, bool celestial) {
  // Empty edits read as 0, so a group that has just been cleared gives a record of zeros rather
  // than an error.
  const GMS r = Record(WholeOf(t[0]), WholeOf(t[1]), DecimalOf(t[2]), '+');
  return GMS2Rad(&r, nullptr, celestial ? GMS_MODE_HOURS : GMS_MODE_CIRCLE);
}

double ParseLatitude(const AngleTexts& t) {
  std::string degrees = t[0];
  char sign = '+';
  // The sign is taken from the text because "-00" as a number is plain 0. "-00" with 30 minutes
  // becomes sign '-', 0 degrees, 30 minutes: half a degree south, the way FormatLatitude writes
  // it.
  if (const auto minus = degrees.find('-'); minus != std::string::npos) {
    sign = '-';
    degrees.erase(minus, 1);
  }
  const GMS r = Record(WholeOf(degrees), WholeOf(t[1]), DecimalOf(t[2]), sign);
  return GMS2Rad(&r, nullptr, GMS_MODE_LATITUDE);
}

double ParseRoll(const AngleTexts& t) {
  const GMS r = Record(WholeOf(t[0]), WholeOf(t[1]), DecimalOf(t[2]), '+');
  return GMS2Rad(&r, nullptr, GMS_MODE_CIRCLE);
}

namespace {
ParsedValue ParseWithin(const std::string& text, double low, double high) {
  ParsedValue parsed{DecimalOf(text), std::nullopt};
  // Text that is no number (NaN) reads as the lowest value.
  if (!(parsed.value >= low)) {
    parsed.value = low;
  } else if (parsed.value > high) {
    parsed.value = high;
  } else {
    // Within the limits, ends included, corrected stays empty, so the user's own spelling of the
    // number is left in the edit.
    return parsed;
  }
  // A zoom of "12000" gives 9999 and the text "9999.000". Empty text or letters read as 0 and so
  // end at the low limit: 0.26 and "0.260".
  parsed.corrected = FormatZoom(parsed.value);
  return parsed;
}
}  // namespace

ParsedValue ParseZoom(const std::string& text) { return ParseWithin(text, kMinZoom, kMaxZoom); }
ParsedValue ParseZoomStep(const std::string& text) { return ParseWithin(text, kMinZoomStep, kMaxZoomStep); }

// --- Checks while typing ---------------------------------------------------------------

std::vector<EditCorrection> CheckTypedText(int id, const std::string& text, const std::string& degrees,
                                           bool celestial) {
  std::vector<EditCorrection> out;
  // The text is read both ways up front; each case uses the reading that suits its column, whole
  // for units and minutes, decimal for seconds.
  const long whole = WholeOf(text);
  const double decimal = DecimalOf(text);
  const long degreesValue = WholeOf(degrees);
  switch (id) {
    case kLonHours:
    case kLonStepHours:
      if (whole > (celestial ? 23 : 359)) out.push_back({id, celestial ? "23" : "359"});
      break;
    case kRollDegrees:
    case kRollStepDegrees:
      if (whole > 359) out.push_back({id, "359"});
      break;
    case kLonMinutes:
    case kRollMinutes:
    case kLonStepMinutes:
    case kRollStepMinutes:
      if (whole > 59) out.push_back({id, "59"});
      break;
    case kLonSeconds:
    case kRollSeconds:
    case kLonStepSeconds:
    case kRollStepSeconds:
      // The decimal reading is compared, so "59.9" stands and "60" is replaced.
      if (decimal >= 60.0) out.push_back({id, "59"});
      break;
    case kLatDegrees:
      if (whole > 90) out.push_back({id, "90"});
      if (whole < -90) out.push_back({id, "-90"});
      // At a pole (also after the correction) the minutes and seconds are 0.
      if (whole >= 90 || whole <= -90) {
        out.push_back({kLatMinutes, "00"});
        out.push_back({kLatSeconds, "00"});
      }
      break;
    case kLatStepDegrees:
      if (whole > 90) out.push_back({id, "90"});
      // A step has no direction of its own, so a negative entry goes to zero, where the latitude
      // above allows down to -90.
      if (whole < 0) out.push_back({id, "00"});
      if (whole >= 90) {
        out.push_back({kLatStepMinutes, "00"});
        out.push_back({kLatStepSeconds, "0.0"});
      }
      break;
    case kLatMinutes:
    case kLatStepMinutes:
    case kLatSeconds:
    case kLatStepSeconds: {
      const bool latitude = id == kLatMinutes || id == kLatSeconds;
      const bool seconds = id == kLatSeconds || id == kLatStepSeconds;
      const int degreesId = latitude ? kLatDegrees : kLatStepDegrees;
      // Seconds are tested as a decimal, so "0.5" counts as non-zero although its whole part is 0.
      const bool nonZero = seconds ? decimal != 0.0 : whole != 0;
      // Minutes or seconds beyond a pole would leave the latitude's range, so the degrees give
      // way: "5" typed in the minutes beside "90" makes the degrees "89". This comes before the
      // edit's own correction: "75" beside "90" yields "89" and then "59".
      if (nonZero && degreesValue == 90) out.push_back({degreesId, "89"});
      if (nonZero && latitude && degreesValue == -90) out.push_back({degreesId, "-89"});
      if (seconds ? decimal >= 60.0 : whole >= 60) out.push_back({id, seconds ? "59.0" : "59"});
      break;
    }
    default:
      break;
  }
  return out;
}

// --- Spins -----------------------------------------------------------------------------

std::optional<std::string> SpinText(int id, const std::string& text, int delta, bool celestial) {
  const long whole = WholeOf(text);
  switch (id) {
    case kLonHours:
    case kLonStepHours:
      // The spin stops at the ends without wrapping or carrying into another column: 23 hours and
      // a delta of 1 stay at 23.
      return Print("%i", static_cast<int>(std::clamp(whole + delta, 0L, celestial ? 23L : 359L)));
    case kLonMinutes:
    case kLatMinutes:
    case kRollMinutes:
    case kRollSeconds:
    case kLonStepMinutes:
    case kLatStepMinutes:
    case kRollStepMinutes:
    case kRollStepSeconds:
      return Print("%i", static_cast<int>(std::clamp(whole + delta, 0L, 59L)));
    case kLatDegrees:
      // The minus is looked for in the text since "-00" reads as 0. "-05" with a delta of 1 gives
      // "-6", with -1 it gives "-4".
      if (text.find('-') != std::string::npos) {
        // South of the equator a step up goes further south.
        return Print("%i", static_cast<int>(std::max(whole - delta, -90L)));
      }
      // Without a minus the latitude moves like its step, from 0 to 90.
      [[fallthrough]];
    case kLatStepDegrees:
      return Print("%i", static_cast<int>(std::clamp(whole + delta, 0L, 90L)));
    case kRollDegrees:
    case kRollStepDegrees:
      return Print("%i", static_cast<int>(std::clamp(whole + delta, 0L, 359L)));
    case kLonSeconds:
    case kLatSeconds:
    case kLonStepSeconds:
    case kLatStepSeconds: {
      // The seconds show tenths: they step as tenths, within one minute.
      const double value = DecimalOf(text) + delta;
      // A spin that would leave the minute is refused, not clamped: "12.3" plus 1 gives "13.3",
      // but "59.5" plus 1 leaves the edit alone. A NaN fails both comparisons and is refused too.
      if (value >= 0.0 && value < 60.0) return Print("%2.1f", value);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<SpinTarget> SpinTargetOf(int id) {
  struct Group {
    int spin, edit, label;
  };
  // Each group relies on three consecutive ids for its edits and three for its unit labels, in the
  // same column order; renumbering them in ViewPanelIds.h would break the arithmetic below.
  static constexpr Group groups[] = {
      {kLonSpin, kLonHours, kLonHoursUnit},          {kLatSpin, kLatDegrees, kLatDegreesUnit},
      {kRollSpin, kRollDegrees, kRollDegreesUnit},   {kLonStepSpin, kLonStepHours, kLonStepHoursUnit},
      {kLatStepSpin, kLatStepDegrees, kLatStepDegreesUnit}, {kRollStepSpin, kRollStepDegrees, kRollStepDegreesUnit}};
  for (const Group& g : groups) {
    // An edit is its own target; a label is moved to the edit of its column by its offset, so
    // label + 1 leads to edit + 1.
    if (id >= g.edit && id < g.edit + 3) return SpinTarget{g.spin, id};
    if (id >= g.label && id < g.label + 3) return SpinTarget{g.spin, g.edit + (id - g.label)};
  }
  return std::nullopt;
}

// --- Menus -----------------------------------------------------------------------------

namespace {
struct TableEntry {
  unsigned id;
  double value;
};

std::optional<double> Find(const TableEntry* begin, const TableEntry* end, unsigned id) {
  for (const TableEntry* e = begin; e != end; ++e) {
    if (e->id == id) return e->value;
  }
  return std::nullopt;
}

// Steps in radians. The time entries are 15 times the arc entries of the same name, since an hour
// is 15 degrees. The 90 degree entry shares its id with the direction, latitude and roll menus.
constexpr TableEntry kStepTable[] = {
    {kStep1ArcsecItem, 4.848136811095604e-6}, {kStep10ArcsecItem, 4.8481368110952546e-5},
    {kStep1ArcminItem, 0.00029088820866571356}, {kStep10ArcminItem, 0.0029088820866571305},
    {kStep1TimeSecondItem, 7.272205216643404e-5}, {kStep10TimeSecondsItem, 0.0007272205216643406},
    {kStep1TimeMinuteItem, 0.004363323129985703}, {kStep10TimeMinutesItem, 0.043633231299857037},
    {kStep1HourItem, 0.2617993877991417}, {kStep1DegreeItem, 0.01745329251994278},
    {kStep2DegreesItem, 0.03490658503988556}, {kStep3DegreesItem, 0.05235987755982833},
    {kStep5DegreesItem, 0.08726646259971389}, {kStep10DegreesItem, 0.17453292519942779},
    {kStep30DegreesItem, 0.5235987755982834}, {kAngle90Item, kHalfPiTruncated}};

// The first and last values equal kMinZoom and kMaxZoom, and ApplyWithin accepts the ends;
// narrowing a limit without this table would make its entry do nothing.
constexpr TableEntry kZoomTable[] = {
    {kZoomMinimumItem, 0.26}, {kZoom0_3Item, 0.3}, {kZoom0_5Item, 0.5}, {kZoom1Item, 1.0}, {kZoom2Item, 2.0},
    {kZoom3Item, 3.0}, {kZoom5Item, 5.0}, {kZoom10Item, 10.0}, {kZoom20Item, 20.0}, {kZoom30Item, 30.0},
    {kZoom50Item, 50.0}, {kZoom100Item, 100.0}, {kZoom500Item, 500.0}, {kZoom1000Item, 1000.0},
    {kZoom5000Item, 5000.0}, {kZoomMaximumItem, 9999.0}};

constexpr TableEntry kZoomStepTable[] = {
    {kZoomStep1_01Item, 1.01}, {kZoomStep1_1Item, 1.1}, {kZoomStep1_5Item, 1.5}, {kZoomStep2Item, 2.0},
    {kZoomStep3Item, 3.0}, {kZoomStep5Item, 5.0}, {kZoomStep10Item, 10.0}};

constexpr TableEntry kLongitudeMenu[] = {
    {kAngle0Item, 0.0}, {kAngle90Item, kHalfPiTruncated}, {kAngle180Item, kPiTruncated},
    {kAngle270Item, kPiTruncated + kHalfPiTruncated}};
// The 270 degree item here means a quarter turn south, and there is no 180 degree entry, so that
// item yields nothing for a latitude.
constexpr TableEntry kLatitudeMenu[] = {
    {kAngle0Item, 0.0}, {kAngle90Item, kHalfPiTruncated}, {kAngle270Item, -kHalfPiTruncated}};
constexpr TableEntry kRollMenu[] = {
    {kAngle0Item, 0.0}, {kAngle90Item, kHalfPiTruncated}, {kAngle180Item, kPiTruncated},
    {kAngle270Item, 3 * kHalfPiTruncated}};

template <std::size_t N>
std::optional<double> Find(const TableEntry (&table)[N], unsigned id) {
  return Find(table, table + N, id);
}

// A table value, or the current value multiplied or divided, taken only within [low, high].
bool ApplyWithin(std::optional<double> tableValue, unsigned itemId, double& value, double low, double high) {
  // The work is done on a copy, so a refused item leaves the caller's value untouched.
  double candidate = value;
  if (tableValue) {
    candidate = *tableValue;
  } else if (!ApplyStepMultiplier(itemId, candidate, kNoStepLimit)) {
    return false;
  }
  // A result outside the limits is refused rather than clamped: a product of 12000 leaves the zoom
  // where it was, unlike StepZoom. Written as a negation, the test also refuses NaN.
  if (!(candidate >= low && candidate <= high)) return false;
  value = candidate;
  return true;
}
}  // namespace

std::optional<double> StepTableValue(unsigned itemId) { return Find(kStepTable, itemId); }

bool ApplyStepMenu(unsigned itemId, double& value, double limit) {
  if (const auto table = StepTableValue(itemId)) {
    // The limit itself is excluded: the 90 degree item equals kLatitudeStepLimit, so it is refused
    // for the latitude step but taken under kFullTurnStepLimit. A refused table item returns here
    // and does not go on to the multiplier.
    if (!(*table > 0.0 && *table < limit)) return false;
    value = *table;
    return true;
  }
  return ApplyStepMultiplier(itemId, value, limit);
}

std::optional<double> ZoomTableValue(unsigned itemId) { return Find(kZoomTable, itemId); }
std::optional<double> ZoomStepTableValue(unsigned itemId) { return Find(kZoomStepTable, itemId); }

bool ApplyZoomMenu(unsigned itemId, double& zoom) {
  return ApplyWithin(ZoomTableValue(itemId), itemId, zoom, kMinZoom, kMaxZoom);
}

bool ApplyZoomStepMenu(unsigned itemId, double& zoomStep) {
  return ApplyWithin(ZoomStepTableValue(itemId), itemId, zoomStep, kMinZoomStep, kMaxZoomStep);
}

std::optional<double> LongitudeMenuValue(unsigned itemId) { return Find(kLongitudeMenu, itemId); }
std::optional<double> LatitudeMenuValue(unsigned itemId) { return Find(kLatitudeMenu, itemId); }
std::optional<double> RollMenuValue(unsigned itemId) { return Find(kRollMenu, itemId); }

// --- History ---------------------------------------------------------------------------

bool ChangedForHistory(double reported, double working, double scale) {
  // Values are compared by the slot they fall in, not by their distance. At scale 1000, 2.0004 and
  // 2.0009 both give 2000 and count as equal, while 2.0009 and 2.0011 give 2000 and 2001. For
  // angles one slot is 0.000002 radians, about 0.4 arc seconds.
  const double a = std::trunc(reported * scale);
  const double b = std::trunc(working * scale);
  return a != b;
}

std::string HistoryText(const AngleTexts& parts, const AngleTexts& units) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) text += ' ';
    text += parts[i] + units[i];
  }
  return text;
}

std::string LatitudeHistoryText(double angle) { return HistoryText(FormatLatitude(angle), kDegreeUnits); }

// --- Movements -------------------------------------------------------------------------

TickResult TickAngle(double value, double step, int direction) {
  // The sum is not brought back into one turn, so a long movement keeps growing past 2π or below
  // 0.
  return {value + direction * step, step == 0.0};
}

TickResult TickLatitude(double value, double step, int direction) {
  const double next = value + direction * step;
  if (next > -kViewLatitudeLimit && next < kViewLatitudeLimit) return {next, step == 0.0};
  // Reaching the limit exactly also ends the movement. From 1.55 a step of 0.05 up gives 1.60, so
  // the result is the limit, about 1.5708, with stop set.
  return {next >= kViewLatitudeLimit ? kViewLatitudeLimit : -kViewLatitudeLimit, true};
}

TickResult TickZoom(double zoom, double step, int direction) {
  // A zero step would multiply the zoom to nothing or divide by zero: the zoom stays.
  if (step == 0.0) return {zoom, true};
  const double next = direction > 0 ? zoom * step : zoom / step;
  // From 6000 a step of 2 gives 12000, so the zoom ends at 9999 and stops. Unlike the latitude,
  // landing exactly on a limit does not stop yet; the next tick past it does.
  if (next > kMaxZoom) return {kMaxZoom, true};
  if (next < kMinZoom) return {kMinZoom, true};
  // A factor of 1 would tick forever without moving the zoom.
  return {next, step == 1.0};
}

double StepLatitude(double value, double step, int direction) {
  const double next = value + direction * step;
  // The same bounds as in TickLatitude, without the stop flag; the two should be changed together
  // so that single steps and movements end at the same place.
  if (next > -kViewLatitudeLimit && next < kViewLatitudeLimit) return next;
  return next >= kViewLatitudeLimit ? kViewLatitudeLimit : -kViewLatitudeLimit;
}

double StepZoom(double zoom, double step, int direction) {
  if (step == 0.0) return zoom;
  // The zero step was returned above, so the division is defined; the result is clamped, so a step
  // too far lands on the limit instead of being dropped.
  return std::clamp(direction > 0 ? zoom * step : zoom / step, kMinZoom, kMaxZoom);
}

}  // namespace QVGUI
