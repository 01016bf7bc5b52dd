// The five user-object records: byte-for-byte round trips and fields at their offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <vector>

#include "UserObjectRecords.h"

namespace {

using namespace UOCatalog;

// A record's bytes with a different non-zero value almost everywhere (the name's last byte
// is its NUL).
std::vector<unsigned char> Pattern(int kind) {
    std::vector<unsigned char> b(kRecordSize[kind]);
    // The remainder keeps each value between 1 and 251, so the pattern itself holds no zero, and
    // since 37 shares no factor with 251 a value comes back only after 251 bytes. For kind 0 the
    // bytes start 12, 49, 86; the next kind starts at 13.
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<unsigned char>((k * 37 + 11 + kind) % 251 + 1);
    b[kNameSize[kind] - 1] = 0;
    return b;
}

// Takes the pattern through Decode and Encode and compares the whole record, so a byte that either
// of them drops or alters shows up without naming its field.
template <typename R>
void ExpectRoundTrip() {
    const std::vector<unsigned char> in = Pattern(R::kKind);
    R r;
    Decode(in.data(), r);
    // Filled with 0xEE rather than zero, so a byte that Encode leaves unwritten differs from the
    // input unless the pattern happens to hold 0xEE there.
    std::vector<unsigned char> out(in.size(), 0xEE);
    Encode(r, out.data());
    EXPECT_EQ(in, out) << "kind " << R::kKind;
}

// A round trip cannot see a wrong offset that Decode and Encode share; FieldsLandAtTheirOffsets
// pins the places.
TEST(UserObjectRecords, EveryByteOfEveryKindSurvivesDecodeAndEncode) {
    ExpectRoundTrip<AsteroidRecord>();
    ExpectRoundTrip<CometRecord>();
    ExpectRoundTrip<CraftRecord>();  // unaligned doubles and the block 230-313 included
    ExpectRoundTrip<StarRecord>();
    ExpectRoundTrip<DeepSkyRecord>();
}

// Builds the value from the lowest byte up, whatever the host's byte order. Fields shorter than
// eight bytes are not sign-extended: a 4-byte -5 comes back as 0xFFFFFFFB. The caller keeps offset
// + size inside b and size at most 8.
std::int64_t ReadLE(const std::vector<unsigned char>& b, std::size_t offset, std::size_t size) {
    std::uint64_t v = 0;
    // Widened before the shift, because a byte promoted to int could not be shifted by 32 or more.
    for (std::size_t k = 0; k < size; ++k) v |= static_cast<std::uint64_t>(b[offset + k]) << (8 * k);
    return static_cast<std::int64_t>(v);
}
double ReadDouble(const std::vector<unsigned char>& b, std::size_t offset) {
    const std::uint64_t bits = static_cast<std::uint64_t>(ReadLE(b, offset, 8));
    double d;
    // Copying the bits lets a double be read from any offset, such as the spacecraft's 142, which
    // is no multiple of 8.
    std::memcpy(&d, &bits, 8);
    return d;
}

template <typename R>
std::vector<unsigned char> Bytes(const R& r) {
    std::vector<unsigned char> b(kRecordSize[R::kKind]);
    Encode(r, b.data());
    return b;
}

// Within each record the doubles differ from one another, so two swapped fields fail at both
// offsets. They are compared exactly because they are stored, not computed.
TEST(UserObjectRecords, FieldsLandAtTheirOffsets) {
    AsteroidRecord a;
    a.id = -5; a.anomalyMode = 3; a.epochDay = 2460000; a.a = 2.5; a.inclination = 0.1; a.node = 0.2;
    a.anomaly = 0.3; a.perihelionArg = 0.4; a.H = 3.2; a.diameter = -1.0; a.G = 0.32; a.epochFraction = 0.75;
    const auto ab = Bytes(a);
    EXPECT_EQ(ReadLE(ab, 16, 4), 0xFFFFFFFBll);
    EXPECT_EQ(ReadLE(ab, 32, 4), 3);
    EXPECT_EQ(ReadLE(ab, 44, 4), 2460000);
    struct D { std::size_t off; double v; };
    for (D d : {D{48, 2.5}, D{64, 0.1}, D{72, 0.2}, D{80, 0.3}, D{88, 0.4}, D{104, 3.2}, D{112, -1.0},
                D{120, 0.32}, D{128, 0.75}})
        EXPECT_EQ(ReadDouble(ab, d.off), d.v) << "asteroid offset " << d.off;

    CometRecord c;
    c.validFrom = 2451545; c.validTo = 2452295; c.a = 0.6; c.e = 0.97; c.inclination = 1.1;
    c.perihelionArg = 1.2; c.node = 1.3; c.anomaly = 1.4; c.A1 = 0.5; c.A2 = -0.25; c.H = 5.5;
    c.epochFraction = 0.125;
    const auto cb = Bytes(c);
    EXPECT_EQ(ReadLE(cb, 48, 4), 2451545);
    EXPECT_EQ(ReadLE(cb, 52, 4), 2452295);
    // The angles are not in the asteroid's order: here the perihelion argument (80) comes before
    // the node (88), there the node (72) comes first and the argument last (88).
    for (D d : {D{56, 0.6}, D{64, 0.97}, D{72, 1.1}, D{80, 1.2}, D{88, 1.3}, D{96, 1.4}, D{112, 0.5},
                D{120, -0.25}, D{128, 5.5}, D{136, 0.125}})
        EXPECT_EQ(ReadDouble(cb, d.off), d.v) << "comet offset " << d.off;

    CraftRecord s;
    s.id = 77; s.elementKind = 9; s.selectorCode = 2; s.importMark = 1; s.centralBody = 10; s.epochDay = 2460100;
    s.validFrom = 2460100.25; s.validTo = 2460130.5; s.a = 4.6e-5; s.inclination = 0.9; s.e = 0.001;
    s.node = 2.1; s.anomaly = 2.2; s.perigeeArg = 2.3; s.epochFraction = 0.5; s.idCopy = 77; s.ndot = 1.6e-4;
    s.nddot = 1e-9; s.const256 = 1.0; s.block264[1] = 3; s.meanMotion = 0.0676; s.word282 = 1; s.bstar = 3e-4;
    s.word310 = 1;
    const auto sb = Bytes(s);
    EXPECT_EQ(ReadLE(sb, 100, 4), 77);
    // Two bytes only, so the next field starts at 106 with no padding and the later 4-byte fields
    // sit off their natural alignment.
    EXPECT_EQ(ReadLE(sb, 104, 2), 9);
    EXPECT_EQ(ReadLE(sb, 106, 4), 2);
    EXPECT_EQ(ReadLE(sb, 126, 4), 1);
    EXPECT_EQ(ReadLE(sb, 134, 4), 10);
    EXPECT_EQ(ReadLE(sb, 138, 4), 2460100);
    EXPECT_EQ(ReadLE(sb, 230, 4), 77);
    // Element 1 of a block of 2-byte words: 264 + 2 = 266.
    EXPECT_EQ(ReadLE(sb, 266, 2), 3);
    EXPECT_EQ(ReadLE(sb, 282, 2), 1);
    EXPECT_EQ(ReadLE(sb, 310, 2), 1);
    for (D d : {D{142, 2460100.25}, D{150, 2460130.5}, D{158, 4.6e-5}, D{166, 0.9}, D{174, 0.001}, D{182, 2.1},
                D{190, 2.2}, D{198, 2.3}, D{222, 0.5}, D{240, 1.6e-4}, D{248, 1e-9}, D{256, 1.0},
                D{274, 0.0676}, D{284, 3e-4}})
        EXPECT_EQ(ReadDouble(sb, d.off), d.v) << "spacecraft offset " << d.off;

    StarRecord t;
    t.selector = 1; t.spectral = 4; t.radialVelocity = -12; t.magnitude = 4.5; t.pmRA = 1e-6; t.pmDec = -2e-6;
    t.UB = 0.1; t.BV = 0.6; t.ra = 1.5; t.dec = -0.5; t.diameter = 2.0;
    const auto tb = Bytes(t);
    EXPECT_EQ(ReadLE(tb, 24, 4), 4);
    // -12 read without its sign: 2^32 - 12 = 0xFFFFFFF4.
    EXPECT_EQ(ReadLE(tb, 32, 4), 0xFFFFFFF4ll);
    for (D d : {D{36, 4.5}, D{44, 1e-6}, D{52, -2e-6}, D{60, 0.1}, D{68, 0.6}, D{76, 1.5}, D{84, -0.5},
                D{92, 2.0}})
        EXPECT_EQ(ReadDouble(tb, d.off), d.v) << "star offset " << d.off;

    DeepSkyRecord g;
    g.id = 9; g.type = 21; g.magnitude = 8.5; g.size = 12.0; g.ra = 0.7; g.dec = 0.8;
    const auto gb = Bytes(g);
    // The id follows directly on the 36-byte name, bytes 0 to 35.
    EXPECT_EQ(ReadLE(gb, 36, 4), 9);
    EXPECT_EQ(ReadLE(gb, 44, 4), 21);
    for (D d : {D{52, 8.5}, D{76, 12.0}, D{84, 0.7}, D{92, 0.8}})
        EXPECT_EQ(ReadDouble(gb, d.off), d.v) << "deep-sky offset " << d.off;
}

TEST(UserObjectRecords, NamesStayInsideTheirFields) {
    // A name without its NUL in the file ends at the field's last byte.
    std::vector<unsigned char> b(kRecordSize[kAsteroid], 'A');
    AsteroidRecord a;
    Decode(b.data(), a);
    EXPECT_EQ(NameOf(a), std::string(15, 'A'));
    // SetName never writes past the field and keeps the NUL.
    DeepSkyRecord d;
    SetName(d, std::string(80, 'x'));
    EXPECT_EQ(NameOf(d), std::string(35, 'x'));
    // Looks at the byte itself, since NameOf alone would not show whether the NUL is stored.
    EXPECT_EQ(d.name[35], 0);
}

TEST(UserObjectRecords, OlderSpacecraftEpochsAreNormalised) {
    CraftRecord r;
    r.epochDay = 2459945;  // 0 January 2023 from DJ at 0 h less half a day
    r.epochFraction = 60.75;
    // The whole days move into the day: 60.75 gives 2459945 + 60 and leaves 0.75.
    NormaliseEpoch(r);
    EXPECT_EQ(r.epochDay, 2460005);
    EXPECT_DOUBLE_EQ(r.epochFraction, 0.75);
    // A negative fraction borrows a day: -0.25 rounds down to -1, so 2460005 becomes 2460004 and
    // 0.75 remains. The day carries over from the first call.
    r.epochFraction = -0.25;
    NormaliseEpoch(r);
    EXPECT_EQ(r.epochDay, 2460004);
    EXPECT_DOUBLE_EQ(r.epochFraction, 0.75);
}

// Damaged epochs (a fraction that is no number, huge, or one that would carry the day past its
// 32-bit field) leave the record as it was instead of wrapping the day round.
TEST(UserObjectRecords, DamagedSpacecraftEpochsAreLeftAsTheyWere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::int32_t top = std::numeric_limits<std::int32_t>::max(), bottom = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t day;
        double fraction;
        std::int32_t dayAfter;
        double fractionAfter;
    };
    // The row with 1e7 + 1 pins a limit on the fraction itself: the day would become 12460001,
    // which still fits 32 bits. The last four rows test the field's edges from both sides: top + 1
    // is refused while top - 1 + 1 is taken, and likewise at the bottom.
    const Case cases[] = {
        {2460000, nan, 2460000, nan},
        {2460000, inf, 2460000, inf},
        {2460000, -inf, 2460000, -inf},
        {2460000, 2.4e100, 2460000, 2.4e100},
        {2460000, -1.9e279, 2460000, -1.9e279},
        {2460000, 1e7 + 1, 2460000, 1e7 + 1},
        {top, 1.5, top, 1.5},             // past the top of the field
        {bottom, -0.5, bottom, -0.5},     // below its bottom
        {top - 1, 1.25, top, 0.25},       // up to the top: moved
        {bottom + 1, -0.75, bottom, 0.25},
    };
    for (const Case& c : cases) {
        CraftRecord r;
        r.epochDay = c.day;
        r.epochFraction = c.fraction;
        NormaliseEpoch(r);
        EXPECT_EQ(r.epochDay, c.dayAfter) << c.day << " + " << c.fraction;
        // NaN is unequal even to itself, so it needs its own check; the infinities compare equal
        // as usual.
        if (std::isnan(c.fractionAfter))
            EXPECT_TRUE(std::isnan(r.epochFraction));
        else
            EXPECT_EQ(r.epochFraction, c.fractionAfter) << c.day << " + " << c.fraction;
    }
}

}  // namespace
