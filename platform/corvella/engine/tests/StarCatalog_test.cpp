// The star file compiled by tools/starcat: every star of the list, sorted by zone then
// magnitude, inside its zone's cap, joined with the Hipparcos and Bright Star catalogues and
// the variable-star classes of the GCVS; damaged files are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StarCatalog.h"

using QvDoc::StarCatalog;
using QvDoc::StarRecord;
namespace StarFile = QvDoc::StarFile;

namespace {

const std::string kPath = std::string(QUORVANE_TREE_DIR) + "/catalogs/stars/tycho-2.sph";

const StarRecord* FindHip(const StarCatalog& c, std::uint32_t hip) {
    for (const StarRecord& s : c.Stars())
        if (s.hip == hip)
            return &s;
    return nullptr;
}

}  // namespace

TEST(StarCatalog, HoldsEveryStarOfTheListSortedByZoneThenMagnitudeInsideItsCap) {
    StarCatalog c;
    ASSERT_TRUE(c.Load(kPath.c_str())) << c.Error();
    EXPECT_EQ(c.Stars().size(), 41411u) << "the stars of hip_mag8_d3celestial.csv";
    EXPECT_GT(c.Zones().size(), 600u);
    for (const QvDoc::StarZone& z : c.Zones())
        for (std::uint32_t k = z.first; k < z.first + z.count; ++k) {
            const StarRecord& s = c.Stars()[k];
            const double cosAngle = z.centre[0] * s.x + z.centre[1] * s.y + z.centre[2] * s.z;
            ASSERT_LE(std::acos(std::fmin(1.0, cosAngle)), z.radius) << "HIP " << s.hip << " outside its zone";
            if (k > z.first) {
                ASSERT_LE(c.Stars()[k - 1].vmag, s.vmag) << "zone not sorted by magnitude at HIP " << s.hip;
            }
        }
}

// Reference values: the input files themselves (CSV V and B−V; hip_main fields 11-13; BSC5
// HR numbers, joined through the HD numbers of starnames.json).
TEST(StarCatalog, StarsCarryTheirCatalogueValues) {
    StarCatalog c;
    ASSERT_TRUE(c.Load(kPath.c_str())) << c.Error();
    const struct {
        std::uint32_t hip;
        double ra, dec, v, bv;
        float plx, pmRA, pmDec;
        std::uint16_t hr;
        std::uint8_t flags;
        std::uint8_t variableClass;
        const char* name;
    } rows[] = {
        {32349, 101.2872, -16.7161, -1.44, 0.009, 379.21f, -546.01f, -1223.08f, 2491,
         StarFile::kAstrometry | StarFile::kBright | StarFile::kDouble, StarFile::kNotVariable, "Sirius (ADS 5423)"},
        {11767, 37.9545, 89.2641, 1.97, 0.636, 7.56f, 44.22f, -11.74f, 424,
         StarFile::kAstrometry | StarFile::kBright | StarFile::kDouble | StarFile::kVariable, StarFile::kCepheid,
         "Polaris (DCEP)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const StarRecord* s = FindHip(c, r.hip);
        ASSERT_NE(s, nullptr);
        const double ra = std::atan2(s->y, s->x) * 180 / M_PI, dec = std::asin(s->z) * 180 / M_PI;
        EXPECT_NEAR(std::fmod(ra + 360, 360), r.ra, 1e-4);
        EXPECT_NEAR(dec, r.dec, 1e-4);
        EXPECT_NEAR(s->Magnitude(), r.v, 1e-9);
        EXPECT_EQ(s->bv, static_cast<std::int16_t>(std::lround(r.bv * 1000)));
        EXPECT_FLOAT_EQ(s->parallax, r.plx);
        EXPECT_FLOAT_EQ(s->pmRA, r.pmRA);
        EXPECT_FLOAT_EQ(s->pmDec, r.pmDec);
        EXPECT_EQ(s->hr, r.hr);
        EXPECT_EQ(s->flags, r.flags);
        EXPECT_EQ(s->variableClass, r.variableClass);
    }
}

// The class of each variable star follows the first GCVS type of stars/gcvs/gcvs_hip.tsv
// (the reference: that file's type column); every classed star is flagged variable.
TEST(StarCatalog, VariableStarsCarryTheClassOfTheirGcvsType) {
    StarCatalog c;
    ASSERT_TRUE(c.Load(kPath.c_str())) << c.Error();
    namespace F = StarFile;
    const struct {
        std::uint32_t hip;
        std::uint8_t variableClass;
        const char* name;
    } rows[] = {
        {14576, F::kEclipsing, "Algol, EA/SD"},   {10826, F::kMira, "Mira, M"},
        {110991, F::kCepheid, "delta Cep, DCEP"}, {95497, F::kRRLyrae, "RR Lyr, RRAB"},
        {27989, F::kOtherPulsating, "Betelgeuse, SRC"}, {4427, F::kEruptive, "gamma Cas, GCAS"},
        {28816, F::kCataclysmic, "SS Lep, ZAND"}, {62956, F::kOtherVariable, "Alioth, ACV"},
        {91262, F::kOtherPulsating, "Vega, DSCTC"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const StarRecord* s = FindHip(c, r.hip);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->variableClass, r.variableClass);
        EXPECT_TRUE(s->flags & F::kVariable);
    }
    std::size_t classed = 0;
    for (const StarRecord& s : c.Stars())
        if (s.variableClass != F::kNotVariable) {
            ++classed;
            ASSERT_TRUE(s.flags & F::kVariable) << "HIP " << s.hip;
        }
    EXPECT_EQ(classed, 3232u) << "the GCVS stars of the list, less the constant (CST) ones";
}

TEST(StarCatalog, DamagedFilesAreRefusedWithoutCrashing) {
    std::ifstream in(kPath, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4096u);
    StarCatalog c;
    // Cut short, one byte too many, wrong magic, a count that lies, a zone out of order.
    std::vector<std::vector<unsigned char>> damaged;
    damaged.emplace_back(bytes.begin(), bytes.begin() + 100);
    damaged.push_back(bytes);
    damaged.back().push_back(0);
    damaged.push_back(bytes);
    damaged.back()[0] = 'X';
    damaged.push_back(bytes);
    damaged.back()[16] ^= 0x01;  // star count
    damaged.push_back(bytes);
    damaged.back()[StarFile::kHeaderBytes + 32] = 7;  // first index of zone 0
    std::uint32_t zones = 0;
    std::memcpy(&zones, bytes.data() + 12, 4);
    damaged.push_back(bytes);
    damaged.back()[StarFile::kHeaderBytes + zones * StarFile::kZoneBytes + 47] = StarFile::kVariableClasses + 1;
    for (const auto& d : damaged) {
        EXPECT_FALSE(c.Parse(d.data(), d.size()));
        EXPECT_FALSE(c.Error().empty());
        EXPECT_TRUE(c.Stars().empty());
    }
    // Bytes flipped through the records: a bad record is refused, never read out of bounds.
    for (std::size_t k = StarFile::kHeaderBytes; k < bytes.size(); k += 4099) {
        std::vector<unsigned char> d = bytes;
        d[k] = static_cast<unsigned char>(d[k] ^ 0xFF);
        c.Parse(d.data(), d.size());
    }
    EXPECT_FALSE(c.Load("/nonexistent/tycho-2.sph"));
}
