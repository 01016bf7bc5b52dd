// LocationData: unit letters, the spin fields' ranges, the menu picks, the continuous
// movements' ticks and the names of known positions.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "LocationData.h"
#include "QuorvaneUnits.h"
#include "StepMultiplier.h"
#include "LocationPanelIds.h"

namespace QVGUI {

using namespace LocationPanelIds;
namespace {

// 270 degrees in radians, used by PickLongitude.
constexpr double kThreeQuarters = 3 * kHalfPi;

// Unit of a unit item of the distance menus, -1 for other ids.
int UnitOfItem(unsigned command) {
    // Relies on the ids from metres to parsecs being consecutive and in unit order: the item after
    // metres gives 1, kilometres. Kiloparsecs is tested apart because its id is not taken from
    // that run.
    if (command >= kMetresItem && command <= kParsecsItem) return static_cast<int>(command - kMetresItem);
    return command == kKiloparsecsItem ? kUnitKiloparsecs : -1;
}

// Modes past the eight unit rows (9) use mode 8's.
long UnitRow(long mode) { return mode == 9 ? 8 : mode; }

}  // namespace

// Lists each accepted letter in both cases. The letters must match the units of UnitOffered and
// the meanings in UnitFromKey: M is metres in modes 0 and 1 but million kilometres in modes 2 to
// 5.
const char* LocationData::UnitLetters(long mode) {
    switch (UnitRow(mode)) {
        case 0: return "MKmk";
        case 1: return "MKTmkt";
        case 2:
        case 3:
        case 4: return "KTMAktma";
        case 5: return "KTMALPktmalp";
        case 6: return "LPlp";
        case 7: return "LPKlpk";
        case 8: return "Kk";
        default: return "";
    }
}

// Rows are modes 0 to 8 and columns are units from metres to kiloparsecs. Mode 7 offers light
// years, parsecs and kiloparsecs. A mode or unit out of range is refused before the table is read.
bool LocationData::UnitOffered(long mode, int unit) {
    static constexpr unsigned char kOffered[9][kLocUnitCount] = {
        {1, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 0, 0, 0},
        {0, 1, 1, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 0},
        {0, 0, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}};
    const long row = UnitRow(mode);
    if (row < 0 || row > 8 || unit < 0 || unit >= kLocUnitCount) return false;
    return kOffered[row][unit] != 0;
}

// Resolves letters whose meaning depends on the mode, then checks the result against UnitOffered.
// K in mode 6 becomes kiloparsecs, which that mode does not offer, so the result is -1.
int LocationData::UnitFromKey(char key) const {
    int unit = -1;
    switch (key) {
        case 'M': case 'm': unit = m_Mode <= 1 ? kUnitMeters : kUnitMillionKm; break;
        case 'K': case 'k': unit = m_Mode >= 6 ? kUnitKiloparsecs : kUnitKilometers; break;
        case 'T': case 't': unit = kUnitThousandKm; break;
        case 'A': case 'a': unit = kUnitAU; break;
        case 'L': case 'l': unit = kUnitLightYears; break;
        case 'P': case 'p': unit = kUnitParsecs; break;
        default: return -1;
    }
    return UnitOffered(m_Mode, unit) ? unit : -1;
}

// Changes the unit while keeping the distance itself: 1500 metres becomes 1.5 on K in mode 0. An
// unusable key returns false with nothing changed.
bool LocationData::TypeUnit(char key, bool step) {
    const int unit = UnitFromKey(key);
    if (unit < 0) return false;
    if (step) {
        m_DistStep.value = ConvertUnit(m_DistStep.value, m_DistStep.unit, unit);
        m_DistStep.unit = static_cast<std::uint8_t>(unit);
    } else {
        m_Pos.r = ConvertUnit(m_Pos.r, m_Pos.tag, unit);
        m_Pos.tag = static_cast<std::uint8_t>(unit);
    }
    return true;
}

// Computes the number a spin step leads to without storing it. Values stop at the limits and do
// not wrap, so 59 minutes plus 1 stays 59. Text without a leading number counts as 0.
long LocationData::StepFieldValue(int field, const std::string& text, long step) const {
    const long number = std::atol(text.c_str());
    long value = number + step;
    long low = 0, high = 59;
    switch (field) {
        case kLonDegreesEdit:
            high = (m_CentreNumber == 3 || m_CentreNumber == 301) && m_SubModeShown == 2 ? 180 : 359;
            break;
        case kLonStepDegreesEdit: high = 359; break;
        case kLatDegreesEdit:
            high = 90;
            // The sign is looked for in the text because -0 reads as plain 0. Stepping -45 by 1
            // gives -46, and -90 stays at -90.
            if (!SurfaceOfBody() && text.find('-') != std::string::npos) {
                // Negative degrees count away from the equator.
                value = number - step;
                low = -90;
                high = 0;
            }
            break;
        case kLatStepDegreesEdit: high = 89; break;
        case kLonLetterEdit:
        // Letter fields hold no number to step, so the step and the limits are left out.
        case kLatLetterEdit: return number;
        default: break;
    }
    if (value < low) value = low == -90 ? -90 : 0;
    if (value > high) value = high;
    return value;
}

// The limits 0 and 9999 apply to the number in its current unit, whichever that is.
double LocationData::StepDistStep(double step) {
    m_DistStep.value += step;
    if (m_DistStep.value < 0.0) m_DistStep.value = 0.0;
    if (m_DistStep.value > 9999.0) m_DistStep.value = 9999.0;
    return m_DistStep.value;
}

// An id that is not one of the four angles returns false and leaves the longitude alone.
bool LocationData::PickLongitude(unsigned command) {
    double lon;
    switch (command) {
        case kAngle0Item: lon = 0.0; break;
        case kAngle90Item: lon = kHalfPiTruncated; break;
        case kAngle180Item: lon = kPiTruncated; break;
        case kAngle270Item: lon = kThreeQuarters; break;
        default: return false;
    }
    // Where longitude counts westward on a surface, the picked angle is stored with its sign
    // turned: 90 degrees becomes -90.
    if (m_SubModeShown == 2 && WestwardLongitude()) lon = -lon;
    m_Pos.lon = lon;
    return true;
}

// The 270 item stands for -90 degrees here. There is no latitude for the 180 item, so it returns
// false.
bool LocationData::PickLatitude(unsigned command) {
    switch (command) {
        case kAngle0Item: m_Pos.lat = 0.0; return true;
        case kAngle90Item: m_Pos.lat = kHalfPiTruncated; return true;
        case kAngle270Item: m_Pos.lat = -kHalfPiTruncated; return true;
        default: return false;
    }
}

// Angles and limit are in radians. Ids outside the table go on to ApplyStepMultiplier, which works
// on the current value.
bool LocationData::PickAngleStep(unsigned command, double& value, double limit) {
    static constexpr struct { unsigned id; double angle; } kSteps[] = {
        {kStep1ArcsecItem, 4.848136811095604e-6}, {kStep10ArcsecItem, 4.8481368110952546e-5},
        {kStep1ArcminItem, 0.00029088820866571356}, {kStep10ArcminItem, 0.0029088820866571305},
        {kStep1DegreeItem, 0.01745329251994278}, {kStep2DegreesItem, 0.03490658503988556},
        {kStep3DegreesItem, 0.05235987755982833}, {kStep5DegreesItem, 0.08726646259971389},
        {kStep10DegreesItem, 0.17453292519942779}};
    for (const auto& s : kSteps) {
        if (s.id != command) continue;
        // A step equal to or above the limit is refused and the old value stays. The negated form
        // refuses a NaN limit too.
        if (!(s.angle > 0.0 && s.angle < limit)) return false;
        value = s.angle;
        return true;
    }
    return ApplyStepMultiplier(command, value, limit);
}

// Tries the unit items, then the radius presets, then the multipliers. A unit item converts the
// number and keeps the distance, while the later two change the distance itself.
bool LocationData::PickDistance(unsigned command, double radiusKm) {
    const int unit = UnitOfItem(command);
    if (unit >= 0) {
        m_Pos.r = ConvertUnit(m_Pos.r, m_Pos.tag, unit);
        m_Pos.tag = static_cast<std::uint8_t>(unit);
        return true;
    }
    static constexpr struct { unsigned id; long mode; double times; } kSurface[] = {
        {kSurfaceItem, 0, 0.0}, {kAboveSurface0_4RItem, 1, 0.4}, {kAboveSurface1RItem, 1, 1.0},
        {kAboveSurface1_4RItem, 1, 1.4}, {kAboveSurface2RItem, 1, 2.0}, {kFromCentre2RItem, 3, 2.0},
        {kFromCentre4RItem, 3, 4.0}, {kFromCentre8RItem, 3, 8.0}};
    for (const auto& s : kSurface) {
        if (s.id != command) continue;
        // A preset of another mode counts as handled but changes nothing, so it does not fall
        // through to the multipliers.
        if (s.mode != m_Mode) return true;
        if (s.mode == 0) {
            m_Pos.r = 0.0;
        } else if (radiusKm > 0.0) {
            // With a radius of 6000 km the 0.4 item gives 2400 km, and the unit is set to match. A
            // radius of zero or less, such as the -1 from CentreRadius, leaves the distance
            // unchanged.
            m_Pos.r = s.times * radiusKm;
            m_Pos.tag = kUnitKilometers;
        }
        return true;
    }
    return ApplyStepMultiplier(command, m_Pos.r, kNoStepLimit);
}

bool LocationData::PickDistStepUnit(unsigned command) {
    const int unit = UnitOfItem(command);
    if (unit >= 0) {
        m_DistStep.value = ConvertUnit(m_DistStep.value, m_DistStep.unit, unit);
        m_DistStep.unit = static_cast<std::uint8_t>(unit);
        return true;
    }
    return ApplyStepMultiplier(command, m_DistStep.value, kNoStepLimit);
}

// Moves to the opposite point of the sphere: longitude 270 and latitude 40 become 90 and -40.
// Adding or subtracting by the half keeps a longitude from 0 to a full turn in that range. The
// name id is cleared because the old name no longer fits.
void LocationData::InverseCurrent() {
    m_Pos.lon = m_Pos.lon >= kPiTruncated ? m_Pos.lon - kPiTruncated : m_Pos.lon + kPiTruncated;
    m_Pos.lat = -m_Pos.lat;
    m_PosNameId = 0;
}

// One step of a continuous movement; a nonzero result means the step is zero and nothing can move.
// One turn is taken off or added at the ends, so 359 plus 2 degrees becomes 1. That is enough as
// long as a step stays below a full turn.
unsigned LocationData::TickLongitude(int direction) {
    double lon = m_Pos.lon + (direction < 0 ? -m_LonStep.value : m_LonStep.value);
    if (lon >= kLocFullCircle) lon -= kLocFullCircle;
    else if (lon < -kLocFullCircle) lon += kLocFullCircle;
    m_Pos.lon = lon;
    return m_LonStep.value == 0.0 ? 502u : 0u;
}

// Latitude stops at the poles instead of wrapping: 89 plus 2 degrees is held at 90 and returns
// 508, as does a zero step.
unsigned LocationData::TickLatitude(int direction) {
    unsigned stop = m_LatStep.value == 0.0 ? 508u : 0u;
    const double lat = m_Pos.lat + (direction < 0 ? -m_LatStep.value : m_LatStep.value);
    if (lat > -kHalfPiTruncated && lat < kHalfPiTruncated) {
        m_Pos.lat = lat;
    } else {
        m_Pos.lat = lat > 0.0 ? kHalfPiTruncated : -kHalfPiTruncated;
        stop = 508u;
    }
    return stop;
}

unsigned LocationData::TickDistance(int direction, double radiusKm) {
    // Converted to the position's unit before it is added: a step of 1000 metres on a position in
    // kilometres counts as 1.
    const double step = ConvertUnit(m_DistStep.value, m_DistStep.unit, m_Pos.tag);
    m_Pos.r += direction < 0 ? -step : step;
    unsigned stop = step == 0.0 ? 513u : 0u;
    // Moving inward ends at zero: 0.5 minus 1 becomes 0 and reports the stop. ClampDistance then
    // applies the limits that depend on the radius and can report it as well.
    if (direction < 0 && m_Pos.r < 0.0) {
        m_Pos.r = 0.0;
        stop = 513u;
    }
    if (ClampDistance(radiusKm)) stop = 513u;
    return stop;
}

// Returns the text of the first record that fits, so list order decides between close neighbours,
// or an empty string if none fits.
std::string LocationData::FindPositionName(double lon, double lat, std::uint32_t flag, long body,
                                           const std::vector<PositionRecord>& list) {
    for (const PositionRecord& record : list) {
        float lonDeg, latDeg;
        // Words 0 and 1 hold the bits of floats in degrees; memcpy reads them without breaking the
        // aliasing rules.
        std::memcpy(&lonDeg, &record.words[0], sizeof lonDeg);
        std::memcpy(&latDeg, &record.words[1], sizeof latDeg);
        if (record.words[2] != flag) continue;
        // A body word of 0xFFFFFFFF fits any body.
        if (record.words[3] != static_cast<std::uint32_t>(body) && record.words[3] != 0xFFFFFFFFu) continue;
        // Written as a negated comparison so that a NaN latitude is skipped too.
        if (!(std::fabs(latDeg * kRadiansPerDegree - lat) <= kHomeTolerance)) continue;
        // The difference is also tested one turn either way, so a record at -10 degrees matches a
        // position at 350: the difference is -360, and adding a turn gives 0.
        const double d = lonDeg * kRadiansPerDegree - lon;
        if (std::fabs(d) <= kHomeTolerance || std::fabs(d - kLocFullCircle) <= kHomeTolerance ||
            std::fabs(d + kLocFullCircle) <= kHomeTolerance)
            return record.text;
    }
    return std::string();
}

}  // namespace QVGUI
