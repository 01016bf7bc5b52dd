// The five records of the user's own objects and their byte form in the catalogue files.
//
// Kinds are numbered 0-4 everywhere: 0 asteroid, 1 comet, 2 spacecraft, 3 star, 4 deep-sky
// object. Each kind lives in one catalogue file of fixed-size records, little-endian and
// packed (the spacecraft record has doubles at odd offsets); every record begins with the
// object's name, NUL-terminated inside its field, and holds at a fixed offset the 32-bit id,
// Facetra::GetUniqueID of the name.
//
//   kind  file (under the user-data folder)          record  id at  name field
//   0     "Catalogs\UserObjects\aster.ctl"           136     16     16
//   1     "Catalogs\UserObjects\comet.ctl"           144     16     16
//   2     "Catalogs\UserObjects\craft.ctl"           314     100    100
//   3     "Catalogs\UserObjects\star.ctl"            100     16     16
//   4     "Catalogs\UserObjects\deepsky.ctl"         100     36     36
//
// The structs below hold every byte of a record as named fields (bytes that no field
// names are kept as "spare" arrays), so Decode followed by Encode gives the record back
// byte for byte; Decode/Encode place each field at its offset (listed beside it).
// Angles are radians, distances AU, instants (day number, fraction of day).
#ifndef USEROBJECTS_USEROBJECTRECORDS_H
#define USEROBJECTS_USEROBJECTRECORDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace UOCatalog {

enum Kind : int { kAsteroid = 0, kComet = 1, kCraft = 2, kStar = 3, kDeepSky = 4, kKindCount = 5 };

constexpr std::size_t kRecordSize[kKindCount] = {136, 144, 314, 100, 100};
constexpr std::size_t kNameSize[kKindCount] = {16, 16, 100, 16, 36};
constexpr std::size_t kIdOffset[kKindCount] = {16, 16, 100, 16, 36};
// Engine kind codes of the user objects (first letter most significant).
constexpr std::uint32_t kEngineCode[kKindCount] = {0x75415354u /*uAST*/, 0x75434D54u /*uCMT*/,
                                                   0x7553434Fu /*uSCO*/, 0x75535452u /*uSTR*/,
                                                   0x7544534Fu /*uDSO*/};
// Catalogue files (data paths under the user-data folder) and descriptor files.
extern const char* const kCatalogueFile[kKindCount];
extern const char* const kDescriptorFile[kKindCount];
// Element kinds of a spacecraft record.
constexpr std::uint16_t kElementsOrbit = 0;
constexpr std::uint16_t kElementsTwoLine = 9;

struct AsteroidRecord {
    char name[16] = {};            //   0
    std::int32_t id = 0;           //  16
    std::uint32_t selector = 0;    //  20 state of selector 106
    std::uint32_t aux = 0;         //  24
    std::uint32_t distanceKind = 0;//  28 0 semi-major axis shown, 1 perihelion distance
    std::uint32_t anomalyMode = 0; //  32 0/1 mean anomaly, 2/3 time of perihelion
    std::uint32_t unit = 0;        //  36 0 thousands of km, 1 millions of km, 2 AU
    std::uint32_t flag = 0;        //  40
    std::int32_t epochDay = 0;     //  44
    double a = 0;                  //  48 semi-major axis; q when e >= 0.999999
    double e = 0;                  //  56
    double inclination = 0;        //  64
    double node = 0;               //  72
    double anomaly = 0;            //  80 mean anomaly, or perihelion time as one Julian date
    double perihelionArg = 0;      //  88
    unsigned char spare96[8] = {}; //  96
    double H = 0;                  // 104
    double diameter = 0;           // 112 -1.0: not given
    double G = 0;                  // 120
    double epochFraction = 0;      // 128
    static constexpr Kind kKind = kAsteroid;
};

struct CometRecord {
    char name[16] = {};             //   0
    std::int32_t id = 0;            //  16
    std::uint32_t selector = 0;     //  20
    std::uint32_t aux = 0;          //  24
    std::uint32_t distanceKind = 0; //  28
    std::uint32_t anomalyMode = 0;  //  32
    std::uint32_t unit = 0;         //  36
    std::uint32_t flag = 0;         //  40
    std::int32_t epochDay = 0;      //  44
    std::int32_t validFrom = 0;     //  48 day number
    std::int32_t validTo = 0;       //  52 day number
    double a = 0;                   //  56 semi-major axis; q when e >= 0.999999
    double e = 0;                   //  64
    double inclination = 0;         //  72
    double perihelionArg = 0;       //  80
    double node = 0;                //  88
    double anomaly = 0;             //  96
    unsigned char spare104[8] = {}; // 104
    double A1 = 0;                  // 112
    double A2 = 0;                  // 120
    double H = 0;                   // 128
    double epochFraction = 0;       // 136
    static constexpr Kind kKind = kComet;
};

struct CraftRecord {
    char name[100] = {};              //   0
    std::int32_t id = 0;              // 100
    std::uint16_t elementKind = 0;    // 104 0 orbital elements, 9 two-line elements
    std::uint32_t selectorCode = 0;   // 106 page state 0 -> 1, 1 -> 2, 2 -> 0
    std::uint32_t aux = 0;            // 110
    std::uint32_t distanceKind = 0;   // 114
    std::uint32_t anomalyMode = 0;    // 118
    std::uint32_t unit = 0;           // 122
    std::uint32_t importMark = 0;     // 126 1 from the two-line import
    std::uint32_t flag = 0;           // 130
    std::uint32_t centralBody = 0;    // 134 planet index 0-8, 10 the Sun
    std::int32_t epochDay = 0;        // 138
    double validFrom = 0;             // 142 day number as a double
    double validTo = 0;               // 150
    double a = 0;                     // 158 semi-major axis or q, AU
    double inclination = 0;           // 166
    double e = 0;                     // 174
    double node = 0;                  // 182
    double anomaly = 0;               // 190
    double perigeeArg = 0;            // 198
    double const206 = 0;              // 206 5.0 from the import
    double const214 = 0;              // 214 10.0 from the import
    double epochFraction = 0;         // 222
    std::int32_t idCopy = 0;          // 230
    std::uint16_t block234[3] = {};   // 234
    double ndot = 0;                  // 240 first derivative of the mean motion, as in the set
    double nddot = 0;                 // 248 second derivative, as in the set
    double const256 = 0;              // 256 1.0
    std::uint16_t block264[5] = {};   // 264 1, 3, 4, 4, 0
    double meanMotion = 0;            // 274 radians per minute
    std::uint16_t word282 = 0;        // 282 1
    double bstar = 0;                 // 284 drag term B*
    unsigned char spare292[16] = {};  // 292
    std::uint16_t word308 = 0;        // 308
    std::uint16_t word310 = 0;        // 310 1
    std::uint16_t word312 = 0;        // 312
    static constexpr Kind kKind = kCraft;
};

struct StarRecord {
    char name[16] = {};              //  0
    std::int32_t id = 0;             // 16
    std::uint32_t selector = 0;      // 20 state of selector 108
    std::uint32_t spectral = 0;      // 24 spectral-class list index
    unsigned char spare28[4] = {};   // 28
    std::int32_t radialVelocity = 0; // 32 km/s
    double magnitude = 0;            // 36
    double pmRA = 0;                 // 44 radians per year
    double pmDec = 0;                // 52 radians per year
    double UB = 0;                   // 60
    double BV = 0;                   // 68
    double ra = 0;                   // 76
    double dec = 0;                  // 84
    double diameter = 0;             // 92 -1.0: not given
    static constexpr Kind kKind = kStar;
};

struct DeepSkyRecord {
    char name[36] = {};             //  0
    std::int32_t id = 0;            // 36
    std::uint32_t selector = 0;     // 40
    std::uint32_t type = 0;         // 44 item id of the deep-sky type menu
    unsigned char spare48[4] = {};  // 48
    double magnitude = 0;           // 52
    unsigned char spare60[16] = {}; // 60
    double size = 0;                // 76 -1.0: not given
    double ra = 0;                  // 84
    double dec = 0;                 // 92
    static constexpr Kind kKind = kDeepSky;
};

// Decode: the record from its bytes (kRecordSize of its kind). The name is cut at the
// field's last byte when it has no NUL inside the field.
void Decode(const unsigned char* bytes, AsteroidRecord& r);
void Decode(const unsigned char* bytes, CometRecord& r);
void Decode(const unsigned char* bytes, CraftRecord& r);
void Decode(const unsigned char* bytes, StarRecord& r);
void Decode(const unsigned char* bytes, DeepSkyRecord& r);
// Encode: the record's bytes (kRecordSize of its kind).
void Encode(const AsteroidRecord& r, unsigned char* bytes);
void Encode(const CometRecord& r, unsigned char* bytes);
void Encode(const CraftRecord& r, unsigned char* bytes);
void Encode(const StarRecord& r, unsigned char* bytes);
void Encode(const DeepSkyRecord& r, unsigned char* bytes);

// The name as text (up to its NUL, never beyond the field).
template <typename R>
std::string NameOf(const R& r) {
    return std::string(r.name, strnlen(r.name, sizeof r.name));
}
// SetName: copies text into the name field, cut to the field width less one.
template <typename R>
void SetName(R& r, const std::string& text) {
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, text.data(), text.size() < sizeof r.name ? text.size() : sizeof r.name - 1);
}
// SetIdFromName: the id field (and the spacecraft's copy of it when it has one) from the name.
void SetIdFromName(AsteroidRecord& r);
void SetIdFromName(CometRecord& r);
void SetIdFromName(CraftRecord& r);
void SetIdFromName(StarRecord& r);
void SetIdFromName(DeepSkyRecord& r);

// Default records of a new object (the editor's defaults).
AsteroidRecord DefaultAsteroid();
CometRecord DefaultComet();
CraftRecord DefaultCraft();
StarRecord DefaultStar();
DeepSkyRecord DefaultDeepSky();

// DefaultRecord: the default record of a record type (the one of the functions above).
template <typename R>
R DefaultRecord() {
    if constexpr (std::is_same_v<R, AsteroidRecord>) return DefaultAsteroid();
    else if constexpr (std::is_same_v<R, CometRecord>) return DefaultComet();
    else if constexpr (std::is_same_v<R, CraftRecord>) return DefaultCraft();
    else if constexpr (std::is_same_v<R, StarRecord>) return DefaultStar();
    else return DefaultDeepSky();
}

// WithKind: f called with a record of the kind index's type, made by its default
// constructor (nothing for an index outside 0-4): what is done alike for every kind is
// written once, on the record type.
template <typename F>
void WithKind(int kind, F&& f) {
    switch (kind) {
    case kAsteroid: f(AsteroidRecord{}); break;
    case kComet: f(CometRecord{}); break;
    case kCraft: f(CraftRecord{}); break;
    case kStar: f(StarRecord{}); break;
    case kDeepSky: f(DeepSkyRecord{}); break;
    default: break;
    }
}

// NormaliseEpoch: a spacecraft's epoch (day 138, fraction 222) moved so that the fraction
// lies in [0, 1) (records of older versions kept the day of year in the fraction). A
// fraction that is not a number, beyond 1e7 days, or that would move the day out of its
// 32-bit field leaves the record as it was.
void NormaliseEpoch(CraftRecord& r);

}  // namespace UOCatalog

#endif  // USEROBJECTS_USEROBJECTRECORDS_H
