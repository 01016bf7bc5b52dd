// Names of object types by their four-character kind codes.
#include "ObjectTypeName.h"

#include <cstdint>

namespace Facetra {

namespace {

constexpr std::uint32_t Code(const char (&c)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c[3]));
}

// Number of the Sun among the 'plnt' bodies (planets are 1 to 9).
constexpr long kSunNumber = 10;

struct KindName {
    std::uint32_t kind;
    const char* name;
};

// Catalogue and user kinds share their type names.
constexpr KindName kNames[] = {
    {Code("plnt"), "Planet"},        {Code("sun_"), "Star"},
    {Code("moon"), "Satellite"},     {Code("astr"), "Asteroid"},
    {Code("uAST"), "Asteroid"},      {Code("comt"), "Comet"},
    {Code("uCMT"), "Comet"},         {Code("scft"), "Spacecraft"},
    {Code("uSCO"), "Spacecraft"},    {Code("TLE_"), "Spacecraft"},
    {Code("star"), "Star"},          {Code("gala"), "Galaxy"},
    {Code("nebu"), "Nebula"},        {Code("clst"), "Star cluster"},
    {Code("dsnv"), "Deep-sky object"}, {Code("cnst"), "Constellation"},
};

}  // namespace

const char* GetObjectTypeName(long kind, long number) {
    const auto code = static_cast<std::uint32_t>(kind);
    if (code == Code("plnt") && number == kSunNumber)
        return "Star";
    for (const KindName& k : kNames)
        if (k.kind == code)
            return k.name;
    return "";
}

}  // namespace Facetra
