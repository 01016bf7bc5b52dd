// QvDoc sky data files: the constellation figures, boundaries and label points, the star
// names, the deep-sky objects and the Milky Way's outline, compiled at build time by
// tools/skydata from the public lists (formats in tools/skydata/README.md) and read here.
//
// Every file starts with an 8-byte magic and a u32 record count; all numbers are
// little-endian and read field by field; strings are a u8 length and that many UTF-8
// bytes. Directions are J2000 unit vectors (equator and equinox of J2000). A reader trusts
// nothing: counts and lengths are checked against what is left of the file, and a damaged
// file gives false with an error text and leaves the object empty.
#ifndef QVENGINE_SKYDATA_H
#define QVENGINE_SKYDATA_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvaneUnits.h"

namespace QvDoc {

namespace SkyFile {
inline constexpr char kPatternsMagic[8] = {'Q', 'V', 'P', 'A', 'T', 'R', 'N', '1'};
inline constexpr char kBoundariesMagic[8] = {'Q', 'V', 'B', 'O', 'U', 'N', 'D', '1'};
inline constexpr char kLabelsMagic[8] = {'Q', 'V', 'C', 'L', 'A', 'B', 'L', '1'};
inline constexpr char kStarNamesMagic[8] = {'Q', 'V', 'S', 'N', 'A', 'M', 'E', '1'};
inline constexpr char kDeepSkyMagic[8] = {'Q', 'V', 'D', 'S', 'O', 'S', '0', '1'};
inline constexpr char kMilkyWayMagic[8] = {'Q', 'V', 'M', 'W', 'A', 'Y', '0', '1'};

inline constexpr int kConstellations = 88;
inline constexpr std::size_t kVertexBytes = 14;
inline constexpr double kVertexScale = 32767.0;
// Unit of the motion of a vertex direction: 2^-29 radians per Julian year.
inline constexpr double kMotionUnit = 1.862645149230957e-09;
inline constexpr std::uint8_t kNoConstellation = 255;
inline constexpr std::uint32_t kMaxRecords = 1u << 22;

// Names of the installed files, relative to the installation tree.
inline constexpr const char* kPatternsFile = "catalogs/constellations/patterns.dat";
inline constexpr const char* kBoundariesFile = "catalogs/constellations/boundaries.dat";
inline constexpr const char* kLabelsFile = "catalogs/constellations/labels.dat";
inline constexpr const char* kStarNamesFile = "catalogs/stars/starnames.dat";
inline constexpr const char* kDeepSkyFile = "catalogs/deepsky/deepsky.dat";
inline constexpr const char* kMilkyWayFile = "catalogs/deepsky/milkyway.dat";
}  // namespace SkyFile

// Vertex of a constellation figure: the star's J2000 direction × 32767 and the motion of
// that direction in units of SkyFile::kMotionUnit per Julian year (the last word is kept 0).
struct PatternVertex {
    std::int16_t dir[3] = {0, 0, 0};
    std::int16_t motion[3] = {0, 0, 0};
    std::int16_t spare = 0;

    // Direction: the unit direction at t Julian years from J2000 (proper motion applied).
    void Direction(double years, double* v) const;
};

// The 88 figures, in the order of the Latin names (Andromeda 0 … Vulpecula 87); each a run
// of segments of two consecutive vertices.
struct ConstellationPatterns {
    std::array<std::vector<PatternVertex>, SkyFile::kConstellations> figures;
    // RawRecords: the 14-byte records of one figure as the file holds them.
    std::array<std::string, SkyFile::kConstellations> raw;
};

// A boundary line between two constellations: J2000 unit vectors, points ≤ 1° apart.
struct BoundaryLine {
    std::uint8_t left = 0, right = 0;  // the constellations on its two sides
    std::vector<std::array<double, 3>> points;
};

// A label point of a constellation (Serpens has two).
struct ConstellationLabel {
    std::uint8_t index = 0;
    double dir[3] = {0, 0, 1};
    std::string abbreviation;
    std::string name;
};

// A named star: HIP number, constellation, proper name and Bayer letter (either may be "").
struct StarName {
    std::uint32_t hip = 0;
    std::uint8_t constellation = SkyFile::kNoConstellation;
    std::string name;
    std::string bayer;
    std::string abbreviation;

    // Label: the proper name, else the Bayer letter and the constellation's abbreviation.
    std::string Label() const { return !name.empty() ? name : bayer + " " + abbreviation; }
};

// Deep-sky object kinds (the filter sections 'clst', 'nebu', 'gala', 'dsnv' group them).
// Galaxy is a galaxy of no stated form; the forms follow it.
enum class DeepSkyType : std::uint8_t {
    OpenCluster = 0, GlobularCluster, BrightNebula, DarkNebula, ReflectionNebula, EmissionNebula,
    PlanetaryNebula, SupernovaRemnant, StarFormingRegion, Galaxy, GalaxyGroup,
    SpiralGalaxy, LenticularGalaxy, EllipticalGalaxy, IrregularGalaxy, Count
};

// IsGalaxy: a galaxy of any form, or a group of galaxies.
inline bool IsGalaxy(DeepSkyType t) {
    return t == DeepSkyType::Galaxy || t == DeepSkyType::GalaxyGroup || t == DeepSkyType::SpiralGalaxy ||
           t == DeepSkyType::LenticularGalaxy || t == DeepSkyType::EllipticalGalaxy ||
           t == DeepSkyType::IrregularGalaxy;
}

struct DeepSkyObject {
    double dir[3] = {0, 0, 1};
    float magnitude = 99.0f;  // 99: unknown
    float major = 0, minor = 0;  // arcminutes; 0 unknown
    DeepSkyType type = DeepSkyType::Galaxy;
    std::uint8_t messier = 0;  // Messier number, 0 none
    std::string designation;   // "NGC 224", "M 31", "IC 434" …
    std::string name;          // common name, "" none
};

// One polygon of the Milky Way's outline at a brightness level 1 (faint) … 5 (bright).
// A polygon is an outer ring followed by its holes (hole true), filled even-odd as one.
struct MilkyWayPolygon {
    std::uint8_t level = 1;
    bool hole = false;
    std::vector<std::array<double, 3>> points;
    // Outer rings, made on reading: a cap round capCentre of capRadius (radians) that holds
    // the ring and its holes, and the longest edge among them (radians).
    std::array<double, 3> capCentre{0, 0, 1};
    double capRadius = kPi, longestEdge = kPi;
};

class SkyData {
public:
    // Load*: read one file. False, with Error() telling why, for a missing or damaged file.
    bool LoadPatterns(const std::string& path);
    bool LoadBoundaries(const std::string& path);
    bool LoadLabels(const std::string& path);
    bool LoadStarNames(const std::string& path);
    bool LoadDeepSky(const std::string& path);
    bool LoadMilkyWay(const std::string& path);
    // LoadAll: every file from an installation tree; true when all were read.
    bool LoadAll(const std::string& tree);

    // Parse*: the same from bytes in memory.
    bool ParsePatterns(const std::string& bytes);
    bool ParseBoundaries(const std::string& bytes);
    bool ParseLabels(const std::string& bytes);
    bool ParseStarNames(const std::string& bytes);
    bool ParseDeepSky(const std::string& bytes);
    bool ParseMilkyWay(const std::string& bytes);

    ConstellationPatterns patterns;
    std::vector<BoundaryLine> boundaries;
    std::vector<ConstellationLabel> labels;
    std::vector<StarName> starNames;  // sorted by HIP
    std::vector<DeepSkyObject> deepSky;  // brightest first
    std::vector<MilkyWayPolygon> milkyWay;  // faint levels first

    // FindStarName: the name record of a HIP number, or null.
    const StarName* FindStarName(std::uint32_t hip) const;

    const std::string& Error() const { return m_error; }

private:
    bool Fail(const std::string& why);
    std::string m_error;
};

}  // namespace QvDoc

#endif  // QVENGINE_SKYDATA_H
