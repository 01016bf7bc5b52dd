// Facetra::HomeLocation: the home location, kept in the registry.
#include "HomeLocation.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "QuorvaneUnits.h"
#include "win/registry.h"

// Holds the program-wide home location and moves it to and from the current user's registry key as
// texts. Two field tables drive both directions, so loading and saving share names and formats. A
// load fills a copy that replaces the object only when the required fields all read well. Display
// texts are rebuilt by SetDefault and by a successful load; after any other change of the
// coordinates ConvertToString must be called again. ProcessTimeZone is a separate step that
// replaces the zone settings when the system zone is chosen.
Facetra::HomeLocation g_HomeLoc;

namespace Facetra {

namespace {

const char* kKey = "SOFTWARE\\Kelto Multimedia\\Quorvane 4\\HomeLocation";

// The fields as (name, read, write) over their texts.
struct Field {
    const char* name;
    std::string (*get)(const HomeLocation&);
    // Returns false for a malformed or out-of-range text; the target may already be changed by
    // then, so pass a copy that can be dropped.
    bool (*set)(HomeLocation&, const char*);
};

// The whole text must be one finite number: an empty text, trailing characters as in "12x", an
// overflow and "inf" are refused, and out is left alone.
bool ParseDouble(const char* s, double& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s, &end);
    if (end == s || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseLong(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Seventeen significant digits let ParseDouble recover the same double, so repeated saving and
// loading do not drift.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Adding 2 skips the "m_", so m_ZoneIndex is stored as "ZoneIndex". The bounds must fit the
// member's type, as the cast does not check.
#define QV_LONG_FIELD(member, lo, hi)                                                           \
    Field {                                                                                     \
        #member + 2, [](const HomeLocation& h) { return std::to_string(h.member); },            \
            [](HomeLocation& h, const char* s) {                                                \
                long v;                                                                         \
                if (!ParseLong(s, lo, hi, v)) return false;                                     \
                h.member = static_cast<decltype(h.member)>(v);                                  \
                return true;                                                                    \
            }                                                                                   \
    }

// One missing or bad field here fails the whole load, so a field added to this table would make
// locations saved earlier unreadable. Latitude gets a slack of 1e-12 for rounding at the poles.
const Field kFields[] = {
    {"Longitude", [](const HomeLocation& h) { return Num(h.m_Longitude); },
     [](HomeLocation& h, const char* s) { return ParseDouble(s, h.m_Longitude) && h.m_Longitude >= -kTwoPi && h.m_Longitude <= 2 * kTwoPi; }},
    {"Latitude", [](const HomeLocation& h) { return Num(h.m_Latitude); },
     [](HomeLocation& h, const char* s) { return ParseDouble(s, h.m_Latitude) && std::fabs(h.m_Latitude) <= kHalfPi + 1e-12; }},
    {"ZoneOffset", [](const HomeLocation& h) { return Num(h.m_ZoneOffset); },
     [](HomeLocation& h, const char* s) {
         double v;
         if (!ParseDouble(s, v) || std::fabs(v) > 14) return false;
         h.m_ZoneOffset = static_cast<float>(v);
         return true;
     }},
    QV_LONG_FIELD(m_UseSystemZone, 0, 1),
    QV_LONG_FIELD(m_ZoneIndex, 0, 51),
    QV_LONG_FIELD(m_DaylightSaving, 0, 1),
    QV_LONG_FIELD(m_RuleYear, -4712, 9999),
    QV_LONG_FIELD(m_RuleFormat, 0, 1),
    QV_LONG_FIELD(m_StartMonth, 0, 11),
    QV_LONG_FIELD(m_StartWeek, 0, 4),
    QV_LONG_FIELD(m_StartWeekday, 0, 6),
    QV_LONG_FIELD(m_EndMonth, 0, 11),
    QV_LONG_FIELD(m_EndWeek, 0, 4),
    QV_LONG_FIELD(m_EndWeekday, 0, 6),
    QV_LONG_FIELD(m_StartDay, 1, 31),
    QV_LONG_FIELD(m_EndDay, 1, 31),
    QV_LONG_FIELD(m_StartChoice, 0, 2),
    QV_LONG_FIELD(m_EndChoice, 0, 1),
    QV_LONG_FIELD(m_AtHome, 0, 1),
    QV_LONG_FIELD(m_Marker, 0, 65535),
};

// Fields stored since the clocks' formats and the hours of the changes came in: a home
// location stored without one of them, or with it damaged, takes its default.
const Field kOptionalFields[] = {
    QV_LONG_FIELD(m_Clock12, 0, 1),
    QV_LONG_FIELD(m_DateOrder, 0, 2),
    QV_LONG_FIELD(m_StartMinute, 0, 1439),
    QV_LONG_FIELD(m_EndMinute, 0, 1439),
};

#undef QV_LONG_FIELD

}  // namespace

HomeLocation::HomeLocation() { SetDefault(); }

void HomeLocation::SetDefault() {
    m_Longitude = 0.0;
    m_Latitude = (51.0 + 28.0 / 60.0 + 38.0 / 3600.0) * kRadiansPerDegree;
    m_UseSystemZone = 0;
    m_ZoneIndex = 0;
    m_ZoneOffset = 0.0f;
    m_DaylightSaving = 1;
    m_RuleYear = 2000;
    m_RuleFormat = 0;
    m_StartMonth = 2, m_StartWeek = 4, m_StartWeekday = 0;  // last Sunday of March
    m_EndMonth = 9, m_EndWeek = 4, m_EndWeekday = 0;        // last Sunday of October
    m_StartDay = 1, m_EndDay = 1;
    m_StartMinute = 120, m_EndMinute = 120;  // 2:00 standard time, 2:00 summer time
    m_StartChoice = 0, m_EndChoice = 0;
    m_AtHome = 0;
    m_Marker = 0;
    m_InUse = 0;
    m_Clock12 = 0;
    m_DateOrder = 1;
    ConvertToString();
}

// On false the object is unchanged, whether the key could not be opened or a required field
// failed.
bool HomeLocation::GetRegData() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    HomeLocation read = *this;
    bool ok = true;
    for (const Field& f : kFields) {
        char buf[64] = {};
        // One byte of the zeroed buffer is held back, so the text stays terminated even when the
        // stored value has no final zero, as with those SetRegData writes.
        DWORD size = sizeof buf - 1, type = 0;
        if (RegQueryValueEx(key, f.name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
            type != REG_SZ || !f.set(read, buf)) {
            ok = false;
            break;
        }
    }
    // A fallback passes the default's text through the field's own setter, for example "120" for
    // StartMinute.
    const HomeLocation defaults;
    for (const Field& f : kOptionalFields) {
        char buf[64] = {};
        DWORD size = sizeof buf - 1, type = 0;
        if (!ok || RegQueryValueEx(key, f.name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
            type != REG_SZ || !f.set(read, buf))
            f.set(read, f.get(defaults).c_str());
    }
    RegCloseKey(key);
    if (!ok) return false;
    // m_InUse is in neither table, so it is not stored and keeps its value across a load.
    read.m_InUse = m_InUse;
    *this = read;
    ConvertToString();
    return true;
}

bool HomeLocation::SetRegData() const {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (const Field& f : kFields) {
        std::string text = f.get(*this);
        // The call stands before "&& ok" so that one failed write does not stop the rest, yet
        // still makes the result false.
        ok = RegSetValueEx(key, f.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size())) == ERROR_SUCCESS && ok;
    }
    for (const Field& f : kOptionalFields) {
        std::string text = f.get(*this);
        ok = RegSetValueEx(key, f.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size())) == ERROR_SUCCESS && ok;
    }
    RegCloseKey(key);
    return ok;
}

void HomeLocation::ProcessTimeZone() {
    if (!m_UseSystemZone) return;
    // The offsets of mid-January and mid-July of this year: the smaller is standard time,
    // and daylight saving applies when they differ.
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    long offsets[2];
    for (int i = 0; i < 2; ++i) {
        std::tm probe{};
        probe.tm_year = t.tm_year;
        probe.tm_mon = i == 0 ? 0 : 6;
        probe.tm_mday = 15;
        probe.tm_hour = 12;
        // With -1, mktime itself decides whether daylight saving is in force on the probed day.
        probe.tm_isdst = -1;
        std::time_t when = std::mktime(&probe);
        std::tm local{};
        localtime_r(&when, &local);
        offsets[i] = local.tm_gmtoff;
    }
    // Taking the smaller works in both hemispheres: 39600 in January and 36000 in July give a zone
    // of 10.0 hours with daylight saving on.
    long standard = offsets[0] < offsets[1] ? offsets[0] : offsets[1];
    m_ZoneOffset = static_cast<float>(standard / 3600.0);
    m_DaylightSaving = offsets[0] != offsets[1] ? 1 : 0;
}

// Fills m_Texts with degrees, minutes, seconds and side letter: longitude in entries 0 to 3,
// latitude in 4 to 7.
void HomeLocation::ConvertToString() {
    auto split = [](double radians, char (*texts)[100], char positive, char negative) {
        double deg = radians * kDegreesPerRadian;
        char side = deg < 0 ? negative : positive;
        double a = std::fabs(deg);
        // Rounding to whole seconds before splitting lets carries work, so neither minutes nor
        // seconds show 60. The default latitude gives 185318 seconds, split into 51, 28 and 38.
        long seconds = std::lround(a * 3600.0);
        std::snprintf(texts[0], 100, "%ld", seconds / 3600);
        std::snprintf(texts[1], 100, "%02ld", (seconds / 60) % 60);
        std::snprintf(texts[2], 100, "%02ld", seconds % 60);
        std::snprintf(texts[3], 100, "%c", side);
    };
    // East longitudes run 0 .. 180, west ones are shown as 0 .. 180 west.
    double lon = std::remainder(m_Longitude, kTwoPi);
    // The remainder lies within half a turn of zero, so a longitude of 270 degrees becomes -90 and
    // shows as 90 W.
    split(lon, m_Texts, 'E', 'W');
    split(m_Latitude, m_Texts + 4, 'N', 'S');
}

}  // namespace Facetra
