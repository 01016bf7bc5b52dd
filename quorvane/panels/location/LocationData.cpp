// QVGUI::LocationData: the location panel's state and the texts of its fields, formatted and
// read back without a window.
#include "LocationData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "mathvoro.h"
#include "QuorvaneUnits.h"

namespace QVGUI {
namespace {

// Astronomical units per unit, in the order of LocationUnit, so both must change together. The
// entry for kUnitAU is 1.0, which lets ConvertUnit go from one unit to another by way of AU.
constexpr double kUnitFactors[kLocUnitCount] = {
    6.684587124055793e-12, 6.6845871240557935e-09, 6.684587124055795e-06, 0.006684587124055795,
    1.0, kKilometresPerLightYear / kKilometresPerAU, kAUPerParsec, kAUPerParsec * 1000.0};

std::string Printf(const char* format, long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Three decimals match the 1/1000 step at which ParseDistance notices a change.
std::string PrintDistance(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%-1.3f", value);
    return buffer;
}

// Whole seconds of a record, truncated.
long WholeSeconds(const GMS& r) { return static_cast<long>(r.seconds); }

// Text without a leading number reads as 0. The sign is always '+', and atol loses the minus of
// "-00", so a caller that accepts negative angles must look for it in the text itself.
GMS Record(const std::string& deg, const std::string& min, const std::string& sec) {
    GMS r{};
    r.degrees = static_cast<short>(std::atol(deg.c_str()));
    r.minutes = static_cast<short>(std::atol(min.c_str()));
    r.seconds = static_cast<float>(std::atof(sec.c_str()));
    r.sign = '+';
    return r;
}

// Compares steps of 1/500000 rad, about 0.41 arc seconds. One second of arc spans about 2.4 steps,
// so a field changed by a single second counts as a change, while rounding noise within a step
// does not.
bool AngleChanged(double before, double after) {
    return std::trunc(500000.0 * before) != std::trunc(500000.0 * after);
}

// A step has no side, so the fourth text is emptied. Seconds are cut, not rounded, as in the
// position fields.
void StepTexts(double value, std::string texts[4], const char* degreeFormat) {
    GMS r{};
    Rad2GMS(value, &r, GMS_MODE_CIRCLE);
    texts[0] = Printf(degreeFormat, r.degrees);
    texts[1] = Printf("%2.2d", r.minutes);
    texts[2] = Printf("%2.2d", WholeSeconds(r));
    texts[3].clear();
}

}  // namespace

// The string source must be in place before the body runs, because Text reads it for the unit
// names, ids 1160 to 1167 in the order of LocationUnit.
LocationData::LocationData(LocationStringSource strings) : m_Strings(std::move(strings)) {
    for (int i = 0; i < kLocUnitCount; ++i) {
        m_UnitFactor[i] = kUnitFactors[i];
        m_UnitName[i] = Text(1160 + i);
    }
    m_ModeText = Text(1122);
}

std::string LocationData::Text(unsigned long id) const { return m_Strings ? m_Strings(id) : std::string(); }

// An index outside the table returns the value unconverted. Otherwise the value passes through AU:
// 2 thousand-km times 6.68e-6, divided by 6.68e-9 for the kilometre, gives 2000.
double LocationData::ConvertUnit(double value, int fromUnit, int toUnit) const {
    if (fromUnit < 0 || fromUnit >= kLocUnitCount || toUnit < 0 || toUnit >= kLocUnitCount) return value;
    return value * m_UnitFactor[fromUnit] / m_UnitFactor[toUnit];
}

double LocationData::ModeDistanceFactor() const {
    switch (m_Mode) {
        case 1: return 3.0;
        case 2:
        case 3: return 4.0;
        case 5: return 10.0;
        default: return 1.0;
    }
}

// Tests the sub-mode shown, not m_SubMode, so the format and the reading of the fields follow what
// the user sees.
bool LocationData::SurfaceOfBody() const {
    return m_SubModeShown == 2 && (m_CentreKind == kKindPlanet || m_CentreKind == kKindMoon);
}

bool LocationData::WestwardLongitude() const {
    // Must come before the division: 801 / 100 is 8, which would count as westward with the other
    // moons of 8.
    if (m_CentreNumber == 801) return false;
    // A moon's number is its planet's times 100 plus an index, so 502 gives 5 (westward) and 301
    // gives 3 (not westward).
    const long planet = m_CentreKind == kKindMoon ? m_CentreNumber / 100 : m_CentreNumber;
    return planet == 1 || planet == 4 || planet == 5 || planet == 6 || planet == 8;
}

void LocationData::Format(const LocationLookups& lookups, unsigned flags) {
    if (flags & kTextMode) {
        const std::string text = lookups.ModeMenuText(m_SubMode, m_Mode);
        // When the menu has no entry for the pair, the previous mode text stays.
        if (!text.empty()) m_ModeText = text;
    }
    if (flags & kTextCaption) FormatCaption(lookups);
    if (flags & kTextLongitude) FormatLongitude();
    if (flags & kTextLatitude) FormatLatitude();
    if (flags & kTextLonStep) StepTexts(m_LonStep.value, m_LonStepText, "%3.3d");
    if (flags & kTextLatStep) StepTexts(m_LatStep.value, m_LatStepText, "%2.2d");
    if (flags & kTextDistance) {
        m_DistText = PrintDistance(m_Pos.r);
        m_DistUnitText = m_Pos.tag < kLocUnitCount ? m_UnitName[m_Pos.tag] : std::string();
        m_DistNote = Text(m_Mode == 0 || m_Mode == 1 ? 1111 : 1110);
    }
    if (flags & kTextDistStep) {
        m_DistStepText = PrintDistance(m_DistStep.value);
        m_DistStepUnitText = m_DistStep.unit < kLocUnitCount ? m_UnitName[m_DistStep.unit] : std::string();
    }
}

void LocationData::FormatCaption(const LocationLookups& lookups) {
    const float lonDeg = static_cast<float>(m_Pos.lon * kDegreesPerRadian);
    const float latDeg = static_cast<float>(m_Pos.lat * kDegreesPerRadian);
    // IsAtHome stands first so that it runs on every caption and refreshes the at-home flag of
    // g_HomeLoc, even when the name id alone would decide.
    if (IsAtHome() || m_PosNameId == kPosNameHome) {
        m_PosCaption = Text(200);
    } else if (m_PosNameId == 0) {
        // Id 0, which TakePosition sets, means the place has no chosen name and is looked up by
        // its coordinates. For kPosNameFound no branch applies, and the caption already held is
        // kept.
        m_PosCaption = lookups.PositionListName(lonDeg, latDeg, m_Pos.frame, m_CentreNumber);
    } else if (m_PosNameId != kPosNameFound) {
        // Nine position menus serve modes 0 to 8; mode 9 reads mode 8's.
        const long mode = m_Mode < 0 ? 0 : (m_Mode > 8 ? 8 : m_Mode);
        m_PosCaption = lookups.PositionMenuText(mode, m_PosNameId);
    }
    // Fallback for surface coordinates only: variant 0 is tried before variant 1. NearestFeature
    // takes latitude before longitude, the reverse of PositionListName.
    if (m_PosCaption.empty() && m_SubMode == 2) {
        m_PosCaption = lookups.NearestFeature(m_CentreNumber, 0, latDeg, lonDeg);
        if (m_PosCaption.empty()) m_PosCaption = lookups.NearestFeature(m_CentreNumber, 1, latDeg, lonDeg);
    }
}

void LocationData::FormatLongitude() {
    m_LonLabel = Text(m_SubModeShown == 3 ? 1495 : m_SubModeShown == 0 ? 1493 : 1491);
    GMS r{};
    m_LonText[3].clear();
    if (m_SubModeShown != 2) {
        Rad2GMS(m_Pos.lon, &r, GMS_MODE_CIRCLE);
    } else if (m_CentreNumber == 3 || m_CentreNumber == 301) {
        // Bodies 3 and 301 show a signed angle as a magnitude with a side text. ParseLongitude
        // compares the side with the same string 965, so the two must stay in step.
        Rad2GMS(m_Pos.lon, &r, GMS_MODE_SIGNED);
        m_LonText[3] = Text(r.sign == '-' ? 965 : 966);
    } else {
        const long planet = m_CentreKind == kKindMoon ? m_CentreNumber / 100 : m_CentreNumber;
        if (WestwardLongitude()) {
            // Negating turns the stored longitude into a westward count: 90° stored shows as 270°,
            // and ParseLongitude gets 90° back as 360° - 270°.
            Rad2GMS(-m_Pos.lon, &r, GMS_MODE_CIRCLE);
            m_LonText[3] = Text(965);
        } else {
            Rad2GMS(m_Pos.lon, &r, GMS_MODE_CIRCLE);
            // Bodies outside both lists show a plain angle with no side text.
            if (planet == 2 || planet == 7 || planet == 9 || m_CentreNumber == 801) m_LonText[3] = Text(966);
        }
    }
    m_LonText[0] = Printf("%3.3d", r.degrees);
    m_LonText[1] = Printf("%2.2d", r.minutes);
    m_LonText[2] = Printf("%2.2d", WholeSeconds(r));
}

void LocationData::FormatLatitude() {
    m_LatLabel = Text(m_SubModeShown == 3 ? 1496 : m_SubModeShown == 0 ? 1494 : 1492);
    GMS r{};
    Rad2GMS(m_Pos.lat, &r, GMS_MODE_LATITUDE);
    const bool negative = r.sign == '-';
    if (SurfaceOfBody()) {
        m_LatText[3] = Text(negative ? 968 : 967);
        m_LatText[0] = Printf("%2.2d", r.degrees);
    } else {
        m_LatText[3].clear();
        // The number 0 cannot carry a sign, so -0° 30' needs the literal "-00"; ParseLatitude
        // finds the minus in it.
        if (negative && r.degrees == 0)
            m_LatText[0] = "-00";
        else
            m_LatText[0] = Printf("%2.2d", negative ? -static_cast<long>(r.degrees) : r.degrees);
    }
    m_LatText[1] = Printf("%2.2d", r.minutes);
    m_LatText[2] = Printf("%2.2d", WholeSeconds(r));
}

// Const for the panel's state, but each call writes the at-home flag of home, clearing it as well
// as setting it. The longitude is also compared a full turn away, so a home at -10° matches a
// position at 350°.
bool LocationData::IsAtHome(Facetra::HomeLocation& home) const {
    const bool at = m_SubMode == 2 && m_SubModeShown == 2 && m_Mode == 0 && m_CentreNumber == 3 &&
                    std::fabs(m_Pos.lat - home.m_Latitude) <= kHomeTolerance &&
                    (std::fabs(m_Pos.lon - home.m_Longitude) <= kHomeTolerance ||
                     std::fabs(m_Pos.lon - (home.m_Longitude + kLocFullCircle)) <= kHomeTolerance ||
                     std::fabs(m_Pos.lon - (home.m_Longitude - kLocFullCircle)) <= kHomeTolerance);
    home.m_AtHome = at ? 1 : 0;
    return at;
}

// The result is always in kilometres, whatever unit was set before. A radius of 6378 km in mode 2
// gives 25512 km.
void LocationData::SetDefaultDistance(double radiusKm) {
    const double r = radiusKm > 0.0 ? radiusKm : 10.0;
    m_Pos.r = r * ModeDistanceFactor();
    m_Pos.tag = kUnitKilometers;
}

// Keep protects only the angles, and not in mode 4. Distance, units and coordinate kind are reset
// for each mode listed in the switch; in other modes the distance stays as it is.
void LocationData::SetModeDefaults(bool keep, double radiusKm, const Facetra::HomeLocation& home) {
    if (!keep) {
        m_Pos.lon = 0.0;
        m_Pos.lat = 0.0;
        if (m_Mode == 0 && m_CentreKind == kKindPlanet && m_CentreNumber == 3) {
            m_Pos.lon = home.m_Longitude;
            m_Pos.lat = home.m_Latitude;
            m_Pos.r = 0.0;
            m_DistStep.unit = kUnitMeters;
            m_Pos.tag = kUnitMeters;
            m_SubMode = m_SubModeShown = 2;
        }
    }
    // Gives the distance and its step the same unit, so that a step is counted in the unit shown.
    auto units = [this](double distance, int unit, int kind) {
        m_Pos.r = distance;
        m_Pos.tag = static_cast<std::uint8_t>(unit);
        m_DistStep.unit = static_cast<std::uint8_t>(unit);
        m_Pos.frame = static_cast<std::uint8_t>(kind);
    };
    switch (m_Mode) {
        case 0: units(0.0, kUnitMeters, 2); break;
        case 1:
        case 2:
        case 3:
        case 5:
            // Must run before units, which takes the distance it leaves in m_Pos.r.
            SetDefaultDistance(radiusKm);
            units(m_Pos.r, kUnitKilometers, m_Mode == 3 ? 0 : m_Mode == 5 ? 1 : 2);
            break;
        case 4:
            units(5.0, kUnitAU, 3);
            // This mode starts from straight above, at latitude 90°, even when the caller asked to
            // keep the angles.
            m_Pos.lon = 0.0;
            m_Pos.lat = kHalfPiTruncated;
            break;
        case 7: units(100.0, kUnitLightYears, 1); break;
        case 8: units(1.0, kUnitKiloparsecs, 1); break;
        case 9: units(1000.0, kUnitKiloparsecs, 1); break;
        default: break;
    }
}

bool LocationData::ClampDistance(double radiusKm) {
    // A tag outside the unit table is treated as kilometres.
    const int unit = m_Pos.tag < kLocUnitCount ? static_cast<int>(m_Pos.tag) : static_cast<int>(kUnitKilometers);
    const double before = m_Pos.r;
    const std::uint8_t unitBefore = m_Pos.tag;
    if (radiusKm > 0.0 && (m_Mode == 0 || m_Mode == 1)) {
        double km = ConvertUnit(m_Pos.r, unit, kUnitKilometers);
        const double original = km;
        // For a radius of 6378 km, mode 0 allows up to about 19.1 km, and mode 1 from about 127.6
        // km to 19134 km.
        if (m_Mode == 0 && km > 0.003 * radiusKm) km = 0.003 * radiusKm;
        if (m_Mode == 1) {
            if (km < 0.02 * radiusKm) km = 0.02 * radiusKm;
            if (km > 3.0 * radiusKm) km = 3.0 * radiusKm;
        }
        // Written back only when a bound applied. Otherwise the rounding of the two conversions
        // could alter the distance and be reported as a change.
        if (km != original) m_Pos.r = ConvertUnit(km, kUnitKilometers, unit);
    }
    if (m_Pos.r < 0.0) m_Pos.r = 0.0;
    // The 100 AU bound belongs to the modes inside the solar system (0-4): the modes from
    // 5 on measure in light years, parsecs and kiloparsecs, which it would undo at once.
    if (m_Mode <= 4 && ConvertUnit(m_Pos.r, unit, kUnitAU) > 100.0) {
        // The unit changes along with the number, so a caller that shows the distance must refresh
        // its unit text too. The step keeps its own unit.
        m_Pos.r = 100.0;
        m_Pos.tag = kUnitAU;
    }
    return m_Pos.r != before || m_Pos.tag != unitBefore;
}

void LocationData::SetDistanceFromAU(double au) {
    m_Pos.r = au * kKilometresPerAU * ModeDistanceFactor();
    m_Pos.tag = kUnitKilometers;
}

std::uint32_t LocationData::TakePosition(const SphCoor& pos) {
    SphCoor shown = pos;
    // The distance is shown in the unit the notice carries (normally the one the panel sent).
    const int unit = pos.tag < kLocUnitCount   ? static_cast<int>(pos.tag)
                     : m_Pos.tag < kLocUnitCount ? static_cast<int>(m_Pos.tag)
                                                 : static_cast<int>(kUnitKilometers);
    // The notice gives AU, and dividing by the unit's factor gives the number to show.
    shown.r = pos.r / m_UnitFactor[unit];
    // Bit 0x004 is set on every notice. The others mark longitude, latitude and distance, compared
    // exactly with the last notice and not with m_Pos, which typed fields may have changed since.
    std::uint32_t bits = 0x004;
    if (shown.lon != m_LastPos.lon) bits |= 0x020;
    if (shown.lat != m_LastPos.lat) bits |= 0x008;
    if (shown.r != m_LastPos.r || shown.tag != m_LastPos.tag) bits |= 0x080;
    m_PosNameId = 0;
    m_LastPos = m_Pos = shown;
    return bits;
}

bool LocationData::ParseLongitude(const std::string& deg, const std::string& min, const std::string& sec,
                                  const std::string& side) {
    const double before = m_Pos.lon;
    const GMS r = Record(deg, min, sec);
    double lon = GMS2Rad(&r, nullptr, GMS_MODE_CIRCLE);
    // At most one of the two reversals applies, since WestwardLongitude is false for 3 and 301. On
    // body 3, 90° on the side of string 965 is stored as 270°.
    if ((m_CentreNumber == 3 || m_CentreNumber == 301) && strcasecmp(side.c_str(), Text(965).c_str()) == 0)
        lon = kLocFullCircle - lon;
    if (m_SubModeShown == 2 && WestwardLongitude()) lon = kLocFullCircle - lon;
    m_Pos.lon = lon;
    return AngleChanged(before, lon);
}

bool LocationData::ParseLatitude(const std::string& deg, const std::string& min, const std::string& sec,
                                 const std::string& side) {
    const double before = m_Pos.lat;
    GMS r = Record(deg, min, sec);
    // Searches the text because "-00" reads as plain 0. The sign field then carries the minus into
    // GMS2Rad for angles such as -0° 30'.
    if (deg.find('-') != std::string::npos) {
        r.degrees = static_cast<short>(-std::abs(r.degrees));
        r.sign = '-';
    }
    double lat = GMS2Rad(&r, nullptr, GMS_MODE_LATITUDE);
    if (SurfaceOfBody() && (side == "S" || side == "s")) lat = -lat;
    m_Pos.lat = lat;
    return AngleChanged(before, lat);
}

bool LocationData::ParseDistance(const std::string& text, double radiusKm, bool* clamped) {
    const double before = m_Pos.r;
    m_Pos.r = std::atof(text.c_str());
    const bool changedByClamp = ClampDistance(radiusKm);
    if (clamped) *clamped = changedByClamp;
    return std::trunc(1000.0 * before) != std::trunc(1000.0 * m_Pos.r);
}

void LocationData::ParseDistStep(const std::string& text) { m_DistStep.value = std::atof(text.c_str()); }

void LocationData::ParseLonStep(const std::string& deg, const std::string& min, const std::string& sec) {
    const GMS r = Record(deg, min, sec);
    m_LonStep.value = GMS2Rad(&r, nullptr, GMS_MODE_CIRCLE);
}

// Read as a circle angle, not as a latitude, to match the way StepTexts writes it.
void LocationData::ParseLatStep(const std::string& deg, const std::string& min, const std::string& sec) {
    const GMS r = Record(deg, min, sec);
    m_LatStep.value = GMS2Rad(&r, nullptr, GMS_MODE_CIRCLE);
}

}  // namespace QVGUI
