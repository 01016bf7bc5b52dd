// Ids and distance units of the user's own objects (see UserObjectIds.h).
#include "UserObjectIds.h"

#include <cstdint>

namespace Facetra {

long GetUniqueID(const char* name) {
    std::uint32_t hash = 2166136261u;
    if (name)
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
            hash ^= *p;
            hash *= 16777619u;
        }
    const auto id = static_cast<std::int32_t>(hash);
    if (id == 0 || id == -1)
        return 1;
    return id;
}

namespace {

// Kilometres in one unit of the code; 0 for an unknown code.
double KilometresOf(char unit) {
    switch (unit) {
    case 1: return 1.0;
    case 2: return 1e3;
    case 3: return 1e6;
    case 4: return kKilometresPerAU;
    default: return 0.0;
    }
}

}  // namespace

double ConvertUnitToAU(double value, char unit) {
    const double km = KilometresOf(unit);
    return km == 0.0 ? value : value * km / kKilometresPerAU;
}

double ConvertUnitFromAU(double value, char unit) {
    const double km = KilometresOf(unit);
    return km == 0.0 ? value : value * kKilometresPerAU / km;
}

}  // namespace Facetra
