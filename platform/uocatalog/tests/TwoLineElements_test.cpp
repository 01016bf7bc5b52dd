// Two-line element sets against python3-sgp4's reading of the same lines
// (tle_sgp4.csv, made by tools/make_tle_reference.py from sgp4's SGP4-VER.TLE and the
// three-line fixture celestrak_three_line.tle).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "TwoLineElements.h"
#include "UserObjectIds.h"

namespace {

using namespace UOCatalog;

struct Reference {
    std::string source, line1, line2;
    bool checksumsOk = false;
    long satnum = 0;
    double jd = 0, jdF = 0, inclo = 0, nodeo = 0, ecco = 0, argpo = 0, mo = 0, no = 0, ndot = 0, nddot = 0, bstar = 0;
};

std::vector<Reference> LoadReferences() {
    std::ifstream in(std::string(UOCATALOG_TEST_DATA) + "/tle_sgp4.csv");
    std::vector<Reference> out;
    std::string row;
    std::getline(in, row);  // header
    while (std::getline(in, row)) {
        std::vector<std::string> f;
        std::stringstream s(row);
        std::string cell;
        while (std::getline(s, cell, ',')) f.push_back(cell);
        if (f.size() != 16) continue;
        Reference r;
        r.source = f[0];
        r.line1 = f[1];
        r.line2 = f[2];
        r.checksumsOk = f[3] == "1";
        r.satnum = std::stol(f[4]);
        double* fields[] = {&r.jd, &r.jdF, &r.inclo, &r.nodeo, &r.ecco, &r.argpo, &r.mo, &r.no, &r.ndot, &r.nddot, &r.bstar};
        for (int k = 0; k < 11; ++k) *fields[k] = std::stod(f[5 + k]);
        out.push_back(r);
    }
    return out;
}

std::string ReadFixture() {
    std::ifstream in(std::string(UOCATALOG_TEST_DATA) + "/celestrak_three_line.tle", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// sgp4 keeps its rates per minute: the set's values are per day.
constexpr double kPerMinute = 2.0 * std::numbers::pi / 1440.0;

void ExpectAsSgp4(const CraftRecord& rec, const TwoLineValues& v, const Reference& ref) {
    const std::string what = ref.line1;
    EXPECT_EQ(v.number, ref.satnum) << what;
    // Epoch to 1e-8 day (sgp4 builds it from calendar fields, we from 0 January + the day).
    EXPECT_NEAR((rec.epochDay - ref.jd) + (rec.epochFraction - ref.jdF), 0.0, 1e-8) << what;
    EXPECT_GE(rec.epochFraction, 0.0);
    EXPECT_LT(rec.epochFraction, 1.0);
    EXPECT_DOUBLE_EQ(rec.inclination, ref.inclo) << what;
    EXPECT_DOUBLE_EQ(rec.node, ref.nodeo) << what;
    EXPECT_DOUBLE_EQ(rec.e, ref.ecco) << what;
    EXPECT_DOUBLE_EQ(rec.perigeeArg, ref.argpo) << what;
    EXPECT_DOUBLE_EQ(rec.anomaly, ref.mo) << what;
    EXPECT_DOUBLE_EQ(rec.meanMotion, ref.no) << what;
    EXPECT_NEAR(rec.ndot * kPerMinute / 1440.0, ref.ndot, 1e-14 * std::fabs(ref.ndot) + 1e-300) << what;
    EXPECT_NEAR(rec.nddot * kPerMinute / (1440.0 * 1440.0), ref.nddot, 1e-14 * std::fabs(ref.nddot) + 1e-300)
        << what;
    EXPECT_DOUBLE_EQ(rec.bstar, ref.bstar) << what;
}

TEST(TwoLineElements, EverySetReadsAsSgp4ReadsIt) {
    const std::vector<Reference> refs = LoadReferences();
    ASSERT_GE(refs.size(), 37u);
    int accepted = 0;
    for (const Reference& ref : refs) {
        const TwoLineImport got = ReadTwoLineText(ref.line1 + "\n" + ref.line2 + "\n");
        if (!ref.checksumsOk) {
            // A bad checksum refuses the set, and only it.
            EXPECT_EQ(got.records.size(), 0u) << ref.line1;
            EXPECT_EQ(got.refused, 1u) << ref.line1;
            continue;
        }
        ASSERT_EQ(got.records.size(), 1u) << ref.line1 << " " << got.firstRefusedWhy;
        TwoLineValues v;
        ASSERT_TRUE(ParseTwoLineSet(ref.line1, ref.line2, v, nullptr));
        ExpectAsSgp4(got.records[0], v, ref);
        ++accepted;
    }
    EXPECT_GE(accepted, 32);
}

TEST(TwoLineElements, CelesTrakThreeLineFile) {
    const TwoLineImport got = ReadTwoLineText(ReadFixture());
    EXPECT_EQ(got.refused, 0u) << got.firstRefusedWhy;
    ASSERT_EQ(got.records.size(), 4u);
    const char* names[] = {"ISS (ZARYA)", "HUBBLE SPACE TELESCOPE", "OBJECT WITH ALPHA-5", "STARLINK-1007"};
    std::vector<Reference> refs;
    for (const Reference& r : LoadReferences())
        if (r.source == "fixture") refs.push_back(r);
    ASSERT_EQ(refs.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const CraftRecord& r = got.records[k];
        EXPECT_EQ(NameOf(r), names[k]);
        EXPECT_EQ(r.id, Facetra::GetUniqueID(names[k]));
        EXPECT_EQ(r.idCopy, r.id);
        TwoLineValues v;
        ASSERT_TRUE(ParseTwoLineSet(refs[k].line1, refs[k].line2, v, nullptr));
        ExpectAsSgp4(r, v, refs[k]);
        // The element block's constants and the record's marks.
        EXPECT_EQ(r.elementKind, kElementsTwoLine);
        EXPECT_EQ(r.importMark, 1u);
        EXPECT_EQ(r.centralBody, 2u);
        EXPECT_EQ(r.const206, 5.0);
        EXPECT_EQ(r.const214, 10.0);
        EXPECT_EQ(r.const256, 1.0);
        EXPECT_EQ(r.block264[0], 1);
        EXPECT_EQ(r.block264[1], 3);
        EXPECT_EQ(r.block264[2], 4);
        EXPECT_EQ(r.block264[3], 4);
        EXPECT_EQ(r.word282, 1);
        EXPECT_EQ(r.word310, 1);
        EXPECT_DOUBLE_EQ(r.validFrom, r.epochDay + r.epochFraction);
    }
    EXPECT_EQ(refs[2].satnum, 100001);  // Alpha-5 "A0001"
    // Validity: 30 days on, at 0 h (a civil midnight is a fraction of .5).
    const CraftRecord& iss = got.records[0];
    EXPECT_NEAR(iss.validTo - iss.validFrom, 30.0 - 0.51041667, 1e-6);
    // Semi-major axis from the mean motion: the ISS about 6790 km from the Earth's centre.
    EXPECT_NEAR(iss.a * 149597870.7, 6790.0, 15.0);
}

TEST(TwoLineElements, RefusedSetsAreCountedAndReadingGoesOn) {
    std::string text = ReadFixture();
    // Spoil one digit of the second set's line 1 (its checksum no longer holds).
    const std::size_t at = text.find("1 20580U 90037B   24060.1757");
    ASSERT_NE(at, std::string::npos);
    text[at + 30] = text[at + 30] == '9' ? '8' : '9';
    TwoLineImport got = ReadTwoLineText(text);
    EXPECT_EQ(got.records.size(), 3u);
    EXPECT_EQ(got.refused, 1u);
    EXPECT_EQ(got.firstRefusedLine, "0 HUBBLE SPACE TELESCOPE");

    // A name line alone at the end: no refusal. A set missing line 2: one.
    const std::string fixture = ReadFixture();
    got = ReadTwoLineText(fixture + "LAST NAME\r\n");
    EXPECT_EQ(got.records.size(), 4u);
    EXPECT_EQ(got.refused, 0u);
    const std::string line1 = fixture.substr(fixture.find("1 25544"), 69);
    got = ReadTwoLineText(fixture + "CUT SHORT\r\n" + line1 + "\r\n");
    EXPECT_EQ(got.records.size(), 4u);
    EXPECT_EQ(got.refused, 1u);
    // A name over 24 characters refuses its set only.
    got = ReadTwoLineText("A NAME FAR LONGER THAN TWENTY-FOUR" + fixture.substr(fixture.find("\r\n1 25544")));
    EXPECT_EQ(got.refused, 1u);
    EXPECT_EQ(got.records.size(), 3u);
}

// The name line is the object's name as it stands: no element-set number is added to it,
// and the id is made from that name.
TEST(TwoLineElements, TheNameLineIsTheName) {
    const TwoLineImport got = ReadTwoLineText(
        "ISS 2004\n"
        "1 25544U 98067A   04006.54841435  .00012813  00000-0  10953-3 0  9990\n"
        "2 25544  51.6305  89.7317 0011429 103.6752 256.5589 15.68844312292531\n");
    ASSERT_EQ(got.records.size(), 1u) << got.firstRefusedWhy;
    EXPECT_EQ(NameOf(got.records[0]), "ISS 2004");
    EXPECT_EQ(got.records[0].id, Facetra::GetUniqueID("ISS 2004"));
}

TEST(TwoLineElements, NamelessFilesAndEpochYears) {
    // Sets without name lines, as the verification file has them.
    const TwoLineImport got = ReadTwoLineText(
        "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\n"
        "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667     0.00      4320.0        360.00\n");
    ASSERT_EQ(got.records.size(), 1u);
    EXPECT_EQ(NameOf(got.records[0]), "NORAD 5");

    struct Case {
        const char* year;
        int expected;
    };
    for (Case c : {Case{"56", 2056}, Case{"57", 1957}, Case{"99", 1999}, Case{"00", 2000}, Case{"55", 2055}}) {
        std::string l1 = "1 25544U 98067A   24060.51041667  .00016717  00000-0  30327-3 0  999";
        l1.replace(18, 2, c.year);
        // Fix the checksum for the new year digits.
        int sum = 0;
        for (char ch : l1) sum += ch >= '0' && ch <= '9' ? ch - '0' : ch == '-';
        l1 += static_cast<char>('0' + sum % 10);
        const std::string l2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.49815069441028";
        TwoLineValues v;
        ASSERT_TRUE(ParseTwoLineSet(l1, l2, v, nullptr)) << c.year;
        EXPECT_EQ(v.epochYear, c.expected);
    }
}

TEST(TwoLineElements, ChecksumAndAlpha5Rules) {
    // A non-digit in column 69 counts as 0.
    std::string line(68, ' ');
    line[0] = '1';
    line[5] = '9';
    EXPECT_TRUE(TwoLineChecksumOk(line + "X"));
    line[6] = '-';  // sum 11: 1 modulo 10
    EXPECT_FALSE(TwoLineChecksumOk(line + "X"));
    EXPECT_TRUE(TwoLineChecksumOk(line + "1"));
    EXPECT_FALSE(TwoLineChecksumOk(line));  // too short

    struct Case {
        const char* field;
        long number;
        bool ok;
    };
    for (Case c : {Case{"25544", 25544, true}, Case{"A0000", 100000, true}, Case{"H9999", 179999, true},
                   Case{"J0000", 180000, true}, Case{"P0001", 230001, true}, Case{"Z9999", 339999, true},
                   Case{"I0000", 0, false}, Case{"O0000", 0, false}, Case{"a0000", 0, false},
                   Case{"1234", 0, false}}) {
        long n = 0;
        EXPECT_EQ(ReadAlpha5(c.field, n), c.ok) << c.field;
        if (c.ok) {
            EXPECT_EQ(n, c.number) << c.field;
        }
    }
}

}  // namespace

// Every set not taken is told with its place: its number among the file's sets and the line
// of the file at fault (blank and comment lines counted, as an editor numbers them), two-line
// and three-line sets mixed; the sets around it are taken.
TEST(TwoLineElements, EachRefusedSetSaysWhichLineAndWhy) {
    const std::string iss1 = "1 25544U 98067A   04006.15396207  .00011497  00000-0  99998-4 0  9993";
    const std::string iss2 = "2 25544  51.6451 263.9434 0004898 136.2003 300.5838 15.71066837291811";
    std::string badIss2 = iss2;
    badIss2.back() = '2';  // the checksum no longer holds
    std::string shortIss1 = iss1.substr(0, 60);
    struct Case {
        const char* what;
        std::string text;
        std::size_t taken;
        std::vector<TwoLineRefusal> refusals;  // set, line, why, text
    };
    const Case cases[] = {
        {"bad checksum of line 2 of a two-line set between three-line sets",
         "ISS (ZARYA)\n" + iss1 + "\n" + iss2 + "\n" + iss1 + "\n" + badIss2 + "\nISS B\n" + iss1 + "\n" + iss2 + "\n", 2,
         {{2, 5, "bad checksum", iss1}}},
        {"blank and comment lines counted",
         "# sets\n\nISS (ZARYA)\n" + iss1 + "\n" + badIss2 + "\n", 0, {{1, 5, "bad checksum", "ISS (ZARYA)"}}},
        {"a short line 1", "ISS\n" + shortIss1 + "\n" + iss2 + "\n", 0, {{1, 2, "line shorter than 69 characters", "ISS"}}},
        {"line 2 of another satellite", iss1 + "\n" + "2 20580" + iss2.substr(7) + "\n", 0,
         {{1, 2, "bad checksum", iss1}}},
        {"a name over 24 characters", "A NAME FAR LONGER THAN TWENTY-FOUR\n" + iss1 + "\n" + iss2 + "\n", 0,
         {{1, 1, "name longer than 24 characters", "A NAME FAR LONGER THAN TWENTY-FOUR"}}},
        {"line 2 missing at the end", "ISS\n" + iss1 + "\n", 0, {{1, 2, "line 2 is missing", "ISS"}}},
    };
    for (const Case& c : cases) {
        const TwoLineImport got = ReadTwoLineText(c.text);
        EXPECT_EQ(got.records.size(), c.taken) << c.what;
        ASSERT_EQ(got.refusals.size(), c.refusals.size()) << c.what;
        EXPECT_EQ(got.refused, c.refusals.size()) << c.what;
        for (std::size_t k = 0; k < c.refusals.size(); ++k) {
            EXPECT_EQ(got.refusals[k].set, c.refusals[k].set) << c.what;
            EXPECT_EQ(got.refusals[k].line, c.refusals[k].line) << c.what;
            EXPECT_EQ(got.refusals[k].why, c.refusals[k].why) << c.what;
            EXPECT_EQ(got.refusals[k].text, c.refusals[k].text) << c.what;
        }
    }
    // A set whose lines pass their checks but whose values do not read names line 1 or 2.
    std::string badEpoch = iss1;
    badEpoch.replace(18, 2, "x4");
    int sum = 0;
    for (std::size_t k = 0; k < 68; ++k)
        sum += badEpoch[k] >= '0' && badEpoch[k] <= '9' ? badEpoch[k] - '0' : badEpoch[k] == '-' ? 1 : 0;
    badEpoch[68] = static_cast<char>('0' + sum % 10);
    const TwoLineImport got = ReadTwoLineText("OK\n" + iss1 + "\n" + iss2 + "\nEPOCH\n" + badEpoch + "\n" + iss2 + "\n");
    ASSERT_EQ(got.refusals.size(), 1u);
    EXPECT_EQ(got.refusals[0].set, 2u);
    EXPECT_EQ(got.refusals[0].line, 5u);
    EXPECT_EQ(got.refusals[0].why, "bad epoch");
}
