// The sky data files compiled by tools/skydata: figure vertices sit on catalogue stars (a
// wrong longitude-to-right-ascension step or numbering shows at once), boundary lines part
// the two constellations the ephemeris library finds on their sides, names and deep-sky
// objects carry their list values, and damaged files are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "CameraMath.h"
#include "SkyData.h"
#include "StarCatalog.h"
#include "orbitane.h"

using QvDoc::SkyData;
namespace SkyFile = QvDoc::SkyFile;

namespace {

// The tree's root, fixed at compile time by QUORVANE_TREE_DIR. File names are appended after a
// "/", so the macro needs no trailing slash.
const std::string kTree = QUORVANE_TREE_DIR;
constexpr double kDeg = 0.017453292519943295;

// Takes atan2 of the cross product's length and the dot product, giving 0 to π. This keeps its
// precision at the tiny angles tested here, where an arccosine near 1 would lose it, and the
// vectors' lengths cancel, so they need not be unit vectors.
double Angle(const double* a, const double* b) {
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// Loads the tree's files once, on the first call, and shares them between the tests. The load
// result is static too, so after a failed load each call reports the error again in the test that
// made it.
const SkyData& Data() {
    static SkyData d;
    static const bool ok = d.LoadAll(kTree);
    EXPECT_TRUE(ok) << d.Error();
    return d;
}

// Same pattern as Data(): one load per process, with a failure reported at every call.
const QvDoc::StarCatalog& Stars() {
    static QvDoc::StarCatalog c;
    static const bool ok = c.Load((kTree + "/catalogs/stars/tycho-2.sph").c_str());
    EXPECT_TRUE(ok) << c.Error();
    return c;
}

// Nearest catalogue star to a direction: its angle and HIP number.
std::pair<double, std::uint32_t> Nearest(const double* v) {
    // 10 is larger than any angle in radians (at most π), so the first star always replaces it.
    // HIP 0 comes back with 10 only if the catalogue is empty.
    std::pair<double, std::uint32_t> best{10.0, 0};
    for (const auto& s : Stars().Stars()) {
        const double w[3] = {s.x, s.y, s.z};
        const double a = Angle(v, w);
        if (a < best.first)
            best = {a, s.hip};
    }
    return best;
}

}  // namespace

TEST(SkyDataFigures, EveryVertexLiesOnACatalogueStarInTheLatinOrder) {
    const auto& p = Data().patterns;
    int vertices = 0;
    for (int c = 0; c < SkyFile::kConstellations; ++c) {
        EXPECT_FALSE(p.figures[c].empty()) << "constellation " << c;
        EXPECT_EQ(p.raw[c].size(), p.figures[c].size() * SkyFile::kVertexBytes);
        for (const auto& v : p.figures[c]) {
            double d[3];
            v.Direction(0.0, d);
            const auto [angle, hip] = Nearest(d);
            // 0.01° is 36″. The vertex number in the message counts through all figures so far,
            // not within the constellation.
            ASSERT_LT(angle, 0.01 * kDeg) << "constellation " << c << " vertex " << vertices << " HIP " << hip;
            ++vertices;
        }
    }
    EXPECT_GT(vertices, 1000);
    // Numbering by Latin name, not by abbreviation: Aquarius 3 (Sadalmelik, HIP 109074),
    // Aquila 4 (Altair, 97649), Orion 59 (Betelgeuse, 27989), Vulpecula 87.
    const struct {
        int index;
        std::uint32_t hip;
    } members[] = {{3, 109074}, {4, 97649}, {59, 27989}, {87, 95771}};
    for (const auto& m : members) {
        bool found = false;
        for (const auto& v : p.figures[m.index]) {
            double d[3];
            v.Direction(0.0, d);
            // Once the star is found the short circuit skips Nearest, which scans the whole
            // catalogue on each call.
            found = found || Nearest(d).second == m.hip;
        }
        EXPECT_TRUE(found) << "HIP " << m.hip << " in figure " << m.index;
    }
}

// The motion words move a vertex as the catalogue's proper motion moves its star: Arcturus
// (HIP 69673, μα* −1093.4, μδ −1999.4 mas/yr) by 2.278″/yr.
TEST(SkyDataFigures, VertexMotionFollowsTheStarsProperMotion) {
    const QvDoc::PatternVertex* arcturus = nullptr;
    for (const auto& v : Data().patterns.figures[8]) {  // Bootes
        double d[3];
        v.Direction(0.0, d);
        if (Nearest(d).second == 69673)
            arcturus = &v;
    }
    ASSERT_NE(arcturus, nullptr);
    double a[3], b[3];
    arcturus->Direction(0.0, a);
    arcturus->Direction(100.0, b);
    // Radians to arcseconds, then per year over the 100 years between the two directions. The
    // catalogue's motion gives √(1093.4² + 1999.4²) ≈ 2278.8 mas, so about 228″ in total and
    // 2.279″ a year, inside the tolerance.
    EXPECT_NEAR(Angle(a, b) / kDeg * 3600.0 / 100.0, 2.278, 0.01);
}

// Each boundary line, at the middle of its longest step, 0.002° off on both sides: the
// ephemeris library's constellation look-up (same Roman table) names the line's two
// constellations, one on each side.
TEST(SkyDataBoundaries, MidpointsHaveTheLinesTwoConstellationsOnTheirSides) {
    COrbitane orb;
    ASSERT_TRUE(orb.InitSys(const_cast<char*>("")));
    // The same day and fraction go to DateMatrix below. The look-up and the rotation must share
    // one instant, or the points would be tested against boundaries of another date.
    orb.SetTime(2451545, 0.0);
    double D[9];
    QvDoc::CameraMath::DateMatrix(2451545, 0.0, D);
    const auto& lines = Data().boundaries;
    ASSERT_GT(lines.size(), 600u);
    int checked = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& pts = lines[l].points;
        // Index of the end point of the longest step so far, so the step runs from best - 1 to
        // best. Starting at 1 requires at least two points in each line.
        std::size_t best = 1;
        for (std::size_t k = 1; k < pts.size(); ++k)
            if (Angle(pts[k - 1].data(), pts[k].data()) > Angle(pts[best - 1].data(), pts[best].data()))
                best = k;
        const double* a = pts[best - 1].data();
        const double* b = pts[best].data();
        // Normal of the great circle through the step's ends. Dividing by its length below makes
        // the offset 0.002° whatever the step's length.
        double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        unsigned char side[2];
        for (int s = 0; s < 2; ++s) {
            double v[3], w[3];
            for (int k = 0; k < 3; ++k)
                v[k] = 0.5 * (a[k] + b[k]) + (s ? -1 : 1) * 0.002 * kDeg * n[k] / nn;
            for (int r = 0; r < 3; ++r)
                w[r] = D[3 * r] * v[0] + D[3 * r + 1] * v[1] + D[3 * r + 2] * v[2];
            // The look-up gets a right ascension in 0 to 2π, so negative atan2 results are raised
            // by a turn: −0.5 becomes about 5.78. The midpoint of a chord is slightly shorter than
            // 1; both atan2 calls are indifferent to that, where an arcsine of w[2] would not be.
            side[s] = orb.RADecInConstell(std::atan2(w[1], w[0]) + (w[1] < 0 ? 2 * M_PI : 0),
                                          std::atan2(w[2], std::hypot(w[0], w[1])));
        }
        ASSERT_NE(side[0], side[1]) << "line " << l;
        // Either order passes, so this checks the pair of constellations but not which of them is
        // left.
        const bool match = (side[0] == lines[l].left && side[1] == lines[l].right) ||
                           (side[0] == lines[l].right && side[1] == lines[l].left);
        ASSERT_TRUE(match) << "line " << l << " holds " << int(lines[l].left) << "/" << int(lines[l].right)
                           << ", look-up gives " << int(side[0]) << "/" << int(side[1]);
        for (std::size_t k = 1; k < pts.size(); ++k)
            ASSERT_LE(Angle(pts[k - 1].data(), pts[k].data()), 1.0001 * kDeg) << "line " << l;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(lines.size()));
}

TEST(SkyDataNames, StarsConstellationsAndDeepSkyCarryTheirListValues) {
    const auto& d = Data();
    const auto* betelgeuse = d.FindStarName(27989);
    ASSERT_NE(betelgeuse, nullptr);
    EXPECT_EQ(betelgeuse->Label(), "Betelgeuse");
    EXPECT_EQ(betelgeuse->constellation, 59);
    const auto* tauPhe = d.FindStarName(88);
    ASSERT_NE(tauPhe, nullptr);
    EXPECT_EQ(tauPhe->Label(), "\xCF\x84 Phe");  // τ Phe: no proper name

    int serpens = 0;
    for (const auto& l : d.labels)
        serpens += l.abbreviation == "Ser";
    // Serpens is the one constellation in two separate parts, each with its own label: 88
    // constellations and one extra make the 89 below.
    EXPECT_EQ(serpens, 2);
    EXPECT_EQ(d.labels.size(), 89u);

    const QvDoc::DeepSkyObject* m31 = nullptr;
    for (const auto& o : d.deepSky)
        if (o.messier == 31)
            m31 = &o;
    ASSERT_NE(m31, nullptr);
    EXPECT_EQ(m31->type, QvDoc::DeepSkyType::SpiralGalaxy);
    EXPECT_NEAR(m31->magnitude, 3.44, 1e-6);
    EXPECT_NEAR(m31->major, 189.1, 1e-3);
    EXPECT_FALSE(m31->name.empty());
    double ra = std::atan2(m31->dir[1], m31->dir[0]) / kDeg, dec = std::asin(m31->dir[2]) / kDeg;
    EXPECT_NEAR(ra, 10.6847, 0.01);
    EXPECT_NEAR(dec, 41.2690, 0.01);
    // The list must run from bright to faint; equal magnitudes may stand in any order.
    for (std::size_t k = 1; k < d.deepSky.size(); ++k)
        ASSERT_LE(d.deepSky[k - 1].magnitude, d.deepSky[k].magnitude);

    // Indexed directly by level, so slot 0 exists but is not checked.
    int levels[6] = {};
    for (const auto& p : d.milkyWay)
        ++levels[p.level];
    for (int l = 1; l <= 5; ++l)
        EXPECT_GT(levels[l], 0) << "Milky Way level " << l;
}

// Every file cut short at several lengths, and with its magic changed, is refused without
// a crash.
TEST(SkyDataFiles, DamagedFilesAreRefused) {
    const struct {
        const char* file;
        bool (SkyData::*parse)(const std::string&);
    } files[] = {
        {SkyFile::kPatternsFile, &SkyData::ParsePatterns},     {SkyFile::kBoundariesFile, &SkyData::ParseBoundaries},
        {SkyFile::kLabelsFile, &SkyData::ParseLabels},         {SkyFile::kStarNamesFile, &SkyData::ParseStarNames},
        {SkyFile::kDeepSkyFile, &SkyData::ParseDeepSky},       {SkyFile::kMilkyWayFile, &SkyData::ParseMilkyWay},
    };
    for (const auto& f : files) {
        // Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty
        // string, which the size check below stops.
        std::ifstream in(kTree + "/" + f.file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        ASSERT_GT(bytes.size(), 100u) << f.file;
        // One object takes the good bytes first and then every damaged variant, so refusal must
        // also work on an object already filled.
        SkyData d;
        ASSERT_TRUE((d.*f.parse)(bytes)) << f.file << ": " << d.Error();
        // With more than 100 bytes in the file, half its size is at least 50, so the six cuts are
        // all different and all shorter than the file.
        for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{12}, std::size_t{13}, bytes.size() / 2,
                                bytes.size() - 1}) {
            EXPECT_FALSE((d.*f.parse)(bytes.substr(0, cut))) << f.file << " cut at " << cut;
            EXPECT_FALSE(d.Error().empty());
        }
        std::string bad = bytes;
        bad[0] = 'X';
        EXPECT_FALSE((d.*f.parse)(bad)) << f.file;
        // One byte too many must be refused as well: a parser has to account for the file's exact
        // length, not merely find enough data.
        std::string longer = bytes + "x";
        EXPECT_FALSE((d.*f.parse)(longer)) << f.file;
    }
    SkyData d;
    EXPECT_FALSE(d.LoadAll("/nonexistent"));
}
