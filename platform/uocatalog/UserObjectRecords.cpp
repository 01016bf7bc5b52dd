// The byte form of the user-object records (see UserObjectRecords.h).
#include "UserObjectRecords.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "UserObjectIds.h"

namespace UOCatalog {

// Converts the five kinds of user-object record to fixed-offset, little-endian bytes and back,
// derives their ids and builds the starting records. Decode and Encode pass a Reading or Writing
// functor through the same Fields list, so one table of offsets per kind governs both directions.
// Neither direction checks lengths or values; the caller supplies a buffer that holds the whole
// record. SetIdFromName must run again after a name changes, and NormaliseEpoch works on a
// spacecraft record already in memory. Both path tables are indexed by Kind, so their order must
// follow its constants.
const char* const kCatalogueFile[kKindCount] = {
    "Catalogs\\UserObjects\\aster.ctl", "Catalogs\\UserObjects\\comet.ctl", "Catalogs\\UserObjects\\craft.ctl",
    "Catalogs\\UserObjects\\star.ctl", "Catalogs\\UserObjects\\deepsky.ctl"};
// Parallel to kCatalogueFile: one index selects the catalogue and the descriptor of the same kind,
// so a new kind needs an entry at the same place in both.
const char* const kDescriptorFile[kKindCount] = {
    "Catalogs\\UserObjects\\asteroids.ini", "Catalogs\\UserObjects\\comets.ini",
    "Catalogs\\UserObjects\\spacecraft.ini", "Catalogs\\UserObjects\\star.ini",
    "Catalogs\\UserObjects\\deepsky.ini"};

namespace {

// One field at its offset, read from the bytes.
struct Reading {
    const unsigned char* bytes;
    template <typename T>
    void operator()(std::size_t offset, T& value) const {
        // No bounds check: the buffer must reach past the last field, which for a spacecraft means
        // 314 bytes (word312 at 312 plus its two).
        const unsigned char* p = bytes + offset;
        if constexpr (std::is_array_v<T>) {
            using E = std::remove_extent_t<T>;
            // Each element goes back through this operator, so arrays of any element type handled
            // below get the same byte order.
            for (std::size_t k = 0; k < std::extent_v<T>; ++k) (*this)(offset + k * sizeof(E), value[k]);
        } else if constexpr (std::is_floating_point_v<T>) {
            // Exactly eight bytes are gathered whatever T is, so a floating-point field has to be
            // a double; a float would take the wrong half of the bits and overrun its place.
            std::uint64_t bits = 0;
            for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(p[k]) << (8 * k);
            std::memcpy(&value, &bits, sizeof value);
        } else {
            // Assembled unsigned so that no sign bit spreads while shifting: 59 68 25 00 (hex)
            // gives 2451545, and FF FF FF FF becomes -1 once copied into a signed 32-bit field.
            std::make_unsigned_t<T> u = 0;
            for (std::size_t k = 0; k < sizeof(T); ++k)
                u = static_cast<decltype(u)>(u | (static_cast<decltype(u)>(p[k]) << (8 * k)));
            std::memcpy(&value, &u, sizeof value);
        }
    }
};

// One field at its offset, written into the bytes.
struct Writing {
    unsigned char* bytes;
    template <typename T>
    void operator()(std::size_t offset, const T& value) const {
        unsigned char* p = bytes + offset;
        if constexpr (std::is_array_v<T>) {
            using E = std::remove_extent_t<T>;
            for (std::size_t k = 0; k < std::extent_v<T>; ++k) (*this)(offset + k * sizeof(E), value[k]);
        } else if constexpr (std::is_floating_point_v<T>) {
            // The bit pattern is copied, not the number converted, so infinities and the sign of
            // zero survive a round trip.
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            for (int k = 0; k < 8; ++k) p[k] = static_cast<unsigned char>(bits >> (8 * k));
        } else {
            // T may be signed; shifting its unsigned image gives the same low-byte-first order on
            // every host.
            std::make_unsigned_t<std::remove_cv_t<T>> u = 0;
            std::memcpy(&u, &value, sizeof u);
            for (std::size_t k = 0; k < sizeof(T); ++k) p[k] = static_cast<unsigned char>(u >> (8 * k));
        }
    }
};

// The field lists: one per record, used both ways.
template <typename IO, typename R>
void Fields(IO& io, R& r, std::integral_constant<Kind, kAsteroid>) {
    io(0, r.name); io(16, r.id); io(20, r.selector); io(24, r.aux); io(28, r.distanceKind);
    io(32, r.anomalyMode); io(36, r.unit); io(40, r.flag); io(44, r.epochDay); io(48, r.a); io(56, r.e);
    io(64, r.inclination); io(72, r.node); io(80, r.anomaly); io(88, r.perihelionArg); io(96, r.spare96);
    io(104, r.H); io(112, r.diameter); io(120, r.G); io(128, r.epochFraction);
}
template <typename IO, typename R>
void Fields(IO& io, R& r, std::integral_constant<Kind, kComet>) {
    // The order differs from the asteroid list: here the perihelion argument comes before the node
    // and the anomaly, so offsets cannot be carried over from one kind to the other.
    io(0, r.name); io(16, r.id); io(20, r.selector); io(24, r.aux); io(28, r.distanceKind);
    io(32, r.anomalyMode); io(36, r.unit); io(40, r.flag); io(44, r.epochDay); io(48, r.validFrom);
    io(52, r.validTo); io(56, r.a); io(64, r.e); io(72, r.inclination); io(80, r.perihelionArg);
    io(88, r.node); io(96, r.anomaly); io(104, r.spare104); io(112, r.A1); io(120, r.A2); io(128, r.H);
    io(136, r.epochFraction);
}
template <typename IO, typename R>
void Fields(IO& io, R& r, std::integral_constant<Kind, kCraft>) {
    // Many offsets are unaligned (selectorCode at 106, a at 158), which is why fields move byte by
    // byte instead of through a struct overlay. The validity limits take eight bytes each here,
    // but four in a comet.
    io(0, r.name); io(100, r.id); io(104, r.elementKind); io(106, r.selectorCode); io(110, r.aux);
    io(114, r.distanceKind); io(118, r.anomalyMode); io(122, r.unit); io(126, r.importMark); io(130, r.flag);
    io(134, r.centralBody); io(138, r.epochDay); io(142, r.validFrom); io(150, r.validTo); io(158, r.a);
    io(166, r.inclination); io(174, r.e); io(182, r.node); io(190, r.anomaly); io(198, r.perigeeArg);
    io(206, r.const206); io(214, r.const214); io(222, r.epochFraction); io(230, r.idCopy);
    io(234, r.block234); io(240, r.ndot); io(248, r.nddot); io(256, r.const256); io(264, r.block264);
    io(274, r.meanMotion); io(282, r.word282); io(284, r.bstar); io(292, r.spare292); io(308, r.word308);
    io(310, r.word310); io(312, r.word312);
}
template <typename IO, typename R>
void Fields(IO& io, R& r, std::integral_constant<Kind, kStar>) {
    io(0, r.name); io(16, r.id); io(20, r.selector); io(24, r.spectral); io(28, r.spare28);
    io(32, r.radialVelocity); io(36, r.magnitude); io(44, r.pmRA); io(52, r.pmDec); io(60, r.UB);
    io(68, r.BV); io(76, r.ra); io(84, r.dec); io(92, r.diameter);
}
template <typename IO, typename R>
void Fields(IO& io, R& r, std::integral_constant<Kind, kDeepSky>) {
    io(0, r.name); io(36, r.id); io(40, r.selector); io(44, r.type); io(48, r.spare48); io(52, r.magnitude);
    io(60, r.spare60); io(76, r.size); io(84, r.ra); io(92, r.dec);
}

// R::kKind selects the Fields overload at compile time, so a record type without a list does not
// build.
template <typename R>
void DecodeAny(const unsigned char* bytes, R& r) {
    Reading io{bytes};
    Fields(io, r, std::integral_constant<Kind, R::kKind>{});
    r.name[sizeof r.name - 1] = 0;  // a name without its NUL ends at the field's last byte
}

// Only bytes covered by a listed field are written; any others in the buffer keep what the caller
// had there.
template <typename R>
void EncodeAny(const R& r, unsigned char* bytes) {
    Writing io{bytes};
    Fields(io, r, std::integral_constant<Kind, R::kKind>{});
}

}  // namespace

void Decode(const unsigned char* b, AsteroidRecord& r) { DecodeAny(b, r); }
void Decode(const unsigned char* b, CometRecord& r) { DecodeAny(b, r); }
void Decode(const unsigned char* b, CraftRecord& r) { DecodeAny(b, r); }
void Decode(const unsigned char* b, StarRecord& r) { DecodeAny(b, r); }
void Decode(const unsigned char* b, DeepSkyRecord& r) { DecodeAny(b, r); }
void Encode(const AsteroidRecord& r, unsigned char* b) { EncodeAny(r, b); }
void Encode(const CometRecord& r, unsigned char* b) { EncodeAny(r, b); }
void Encode(const CraftRecord& r, unsigned char* b) { EncodeAny(r, b); }
void Encode(const StarRecord& r, unsigned char* b) { EncodeAny(r, b); }
void Encode(const DeepSkyRecord& r, unsigned char* b) { EncodeAny(r, b); }

namespace {

// The id depends on the name alone and replaces whatever id was decoded. Different names can yield
// the same id, so callers that key by it must handle a taken id.
template <typename R>
void IdFromName(R& r) {
    r.id = static_cast<std::int32_t>(Facetra::GetUniqueID(r.name));
    // The two-line block of a spacecraft carries its own copy of the id.
    if constexpr (std::is_same_v<R, CraftRecord>)
        if (r.elementKind == kElementsTwoLine) r.idCopy = r.id;
}

}  // namespace

void SetIdFromName(AsteroidRecord& r) { IdFromName(r); }
void SetIdFromName(CometRecord& r) { IdFromName(r); }
void SetIdFromName(CraftRecord& r) { IdFromName(r); }
void SetIdFromName(StarRecord& r) { IdFromName(r); }
void SetIdFromName(DeepSkyRecord& r) { IdFromName(r); }

// Sets neither name nor id; the caller names the object and then calls SetIdFromName. The
// inclination is tiny rather than 0 because its permitted range in UserObjectChecks.h starts at
// 1e-06.
AsteroidRecord DefaultAsteroid() {
    AsteroidRecord r;
    r.aux = 2;
    r.epochDay = 2451545;
    r.a = 1.0;
    r.unit = 2;
    r.e = 0.3;
    r.anomalyMode = 1;
    r.inclination = 1e-06;
    r.H = 15.0;
    r.diameter = 0.1;
    r.G = 0.15;
    return r;
}

CometRecord DefaultComet() {
    CometRecord r;
    r.aux = 1;
    r.epochDay = 2451545;
    r.a = 0.6;
    r.unit = 2;
    r.e = 0.8;
    r.inclination = 1e-06;
    r.H = 16.0;
    // The validity starts at the epoch and spans 750 days (2452295 - 2451545).
    r.validFrom = 2451545;
    r.validTo = 2452295;
    return r;
}

CraftRecord DefaultCraft() {
    CraftRecord r;
    r.centralBody = 2;
    r.aux = 2;
    r.epochDay = 2451545;
    // The semi-major axis is kept in AU, so 7.0 in unit code 2 is converted first; the unit code
    // stored next does not rescale it.
    r.a = Facetra::ConvertUnitToAU(7.0, 2);
    r.unit = 0;
    r.e = 0.001;
    r.anomalyMode = 1;
    r.inclination = 1e-06;
    r.validFrom = 2451545.0;
    r.validTo = 2452295.0;
    return r;
}

StarRecord DefaultStar() {
    StarRecord r;
    // Magnitude 20 and the colour indices of 1 lie inside the checked ranges, -2 to 25 and -5 to
    // 5.
    r.magnitude = 20.0;
    r.spectral = 5;
    r.radialVelocity = 10;
    r.UB = 1.0;
    r.BV = 1.0;
    r.diameter = 10.0;
    return r;
}

DeepSkyRecord DefaultDeepSky() {
    DeepSkyRecord r;
    r.magnitude = 20.0;
    r.type = 11;
    r.size = 10.0;
    return r;
}

// Moves whole days from the fraction into the day number, leaving the instant unchanged: day
// 2451545 with 1.25 becomes 2451546 with 0.25.
void NormaliseEpoch(CraftRecord& r) {
    // Converting a NaN or a huge double to an integer is undefined, so such fractions are left
    // alone before the cast below.
    if (!std::isfinite(r.epochFraction) || std::fabs(r.epochFraction) > 1e7) return;
    // floor, not truncation, so a negative fraction borrows a day: -0.25 gives whole = -1, hence
    // the previous day and 0.75.
    const double whole = std::floor(r.epochFraction);
    // A day that would leave the field's range is a damaged record: left as it was.
    const std::int64_t day = static_cast<std::int64_t>(r.epochDay) + static_cast<std::int64_t>(whole);
    if (day < std::numeric_limits<std::int32_t>::min() || day > std::numeric_limits<std::int32_t>::max()) return;
    // Both fields change only after every test has passed, so a rejected record never ends up half
    // adjusted.
    r.epochDay = static_cast<std::int32_t>(day);
    r.epochFraction -= whole;
}

}  // namespace UOCatalog
