// QvDoc::StarCatalog: the sky engine's star file "catalogs:stars:tycho-2.sph", read whole.
//
// The file is made at build time by tools/starcat (format in tools/starcat/README.md):
// a header, a table of zones (caps on the sphere) and one record per star, sorted by zone,
// then by magnitude (brightest first), so a reader that culls zones against the view cone
// can stop inside a zone at the first star fainter than its limit.
//
// All numbers are little-endian and read field by field; nothing read from the file is
// trusted: counts, indices and sizes are checked against the file's length before use.
#ifndef QVENGINE_STARCATALOG_H
#define QVENGINE_STARCATALOG_H

#include <cstdint>
#include <string>
#include <vector>

namespace QvDoc {

// Layout constants shared by the compiler (tools/starcat) and the reader.
namespace StarFile {
inline constexpr char kMagic[8] = {'Q', 'V', 'S', 'T', 'A', 'R', 'S', '1'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint32_t kHeaderBytes = 64;
inline constexpr std::uint32_t kZoneBytes = 40;    // centre (3 × f64), cap radius (f64), first (u32), count (u32)
inline constexpr std::uint32_t kRecordBytes = 48;  // see StarRecord
inline constexpr std::int16_t kNoColour = 0x7FFF;  // B−V unknown
inline constexpr std::uint32_t kMaxStars = 1u << 22;
inline constexpr std::uint32_t kMaxZones = 1u << 16;

// Flag bits of a record.
inline constexpr std::uint8_t kDouble = 0x01;      // double or multiple star (BSC5 code)
inline constexpr std::uint8_t kVariable = 0x02;    // variable star (BSC5 identification or a GCVS class)
inline constexpr std::uint8_t kAstrometry = 0x04;  // proper motion and parallax from Hipparcos
inline constexpr std::uint8_t kBright = 0x08;      // in the Bright Star Catalogue (HR number set)

// Variable-star classes of a record (from the GCVS type): 0 none, then these.
enum VariableClass : std::uint8_t {
    kNotVariable = 0,
    kEclipsing = 1,
    kCepheid = 2,
    kRRLyrae = 3,
    kMira = 4,
    kOtherPulsating = 5,
    kEruptive = 6,
    kCataclysmic = 7,
    kOtherVariable = 8,  // rotating, X-ray and unstated types
};
inline constexpr std::uint8_t kVariableClasses = 8;
}  // namespace StarFile

// One star, J2000 (equator and equinox), epoch J2000.
struct StarRecord {
    double x = 0, y = 0, z = 1;  // unit direction
    float pmRA = 0;              // proper motion in right ascension times cos(dec), mas/yr
    float pmDec = 0;             // proper motion in declination, mas/yr
    float parallax = 0;          // mas; 0 when unknown
    std::int16_t vmag = 0;       // visual magnitude, units of 0.01 mag
    std::int16_t bv = StarFile::kNoColour;  // B−V, units of 0.001 mag
    std::uint32_t hip = 0;       // Hipparcos number
    std::uint16_t hr = 0;        // Bright Star (HR) number, 0 when none
    std::uint8_t flags = 0;      // StarFile flag bits
    std::uint8_t variableClass = 0;  // StarFile::VariableClass

    double Magnitude() const { return vmag * 0.01; }
};

// One zone: the stars [first, first + count) lie within radius of centre.
struct StarZone {
    double centre[3] = {0, 0, 1};
    double radius = 0;  // radians
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

class StarCatalog {
public:
    // Load: reads the whole file. Returned: false, with the catalogue left empty and
    // Error() telling why, for a missing, short, damaged or inconsistent file.
    bool Load(const char* path);
    // Parse: the same from bytes in memory (tests, fuzzing).
    bool Parse(const unsigned char* data, std::size_t size);

    const std::vector<StarZone>& Zones() const { return m_zones; }
    const std::vector<StarRecord>& Stars() const { return m_stars; }
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const char* why);

    std::vector<StarZone> m_zones;
    std::vector<StarRecord> m_stars;
    std::string m_error;
};

}  // namespace QvDoc

#endif  // QVENGINE_STARCATALOG_H
