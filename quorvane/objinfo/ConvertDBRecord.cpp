// Facetra::ConvertDBRecord: catalogue records to the ephemeris' designated-object records.
#include "ConvertDBRecord.h"

#include <cmath>
#include <cstring>

#include "BaseDB.h"
#include "QuorvaneUnits.h"
#include "UserObjectEphemeris.h"

namespace Facetra {

namespace {

template <typename T>
T At(const unsigned char* p, std::size_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}


// A value of the catalogue that holds the "no value" mark, or no finite number.
bool Absent(double v) { return !std::isfinite(v) || std::trunc(v) == 999999.0; }

void Hand(COrbitane* orbitane, const SSO_ID& id, void* data, short flag) {
    if (flag == 1)
        orbitane->SetLocateObject(id, data);
    else
        orbitane->SetAimObject(id, data);
}

// The kind index (0-4) of a user object's kind code, -1 for other kinds.
int UserKindOf(std::uint32_t kind) {
    for (int k = 0; k < UOCatalog::kKindCount; ++k)
        if (UOCatalog::kEngineCode[k] == kind)
            return k;
    return -1;
}

// A user object's catalogue record as the ephemeris' record of its kind.
void HandUserObject(int kind, const SSO_ID& id, const unsigned char* record, COrbitane* orbitane, short flag) {
    auto hand = [&](auto r) {
        UOCatalog::Decode(record, r);
        UOCatalog::Designate(*orbitane, id, r, flag == 1);
    };
    switch (kind) {
    case UOCatalog::kAsteroid: hand(UOCatalog::AsteroidRecord{}); break;
    case UOCatalog::kComet: hand(UOCatalog::CometRecord{}); break;
    case UOCatalog::kCraft: hand(UOCatalog::CraftRecord{}); break;
    case UOCatalog::kStar: hand(UOCatalog::StarRecord{}); break;
    default: hand(UOCatalog::DeepSkyRecord{}); break;
    }
}

}  // namespace

int DeepSkyMagnitudeField(std::uint32_t kind, std::int32_t number) {
    const int sub = static_cast<int>((static_cast<std::uint32_t>(number) >> 24) & 0xFF);
    if (kind == SSO_Kind("gala"))
        return 6;
    if (kind == SSO_Kind("clst"))
        return 7;
    if (kind == SSO_Kind("nebu"))
        return sub == 20 ? 3 : sub == 10 || sub == 90 ? 5 : -1;  // dark nebulae have none
    if (kind == SSO_Kind("dsnv"))
        return sub == 100 ? 5 : sub == 70 ? 6 : sub == 110 ? 11 : -1;
    return -1;
}

long ConvertDBRecord(SSO_ID id, BaseDB* db, unsigned char* record, COrbitane* orbitane, short flag) {
    if (orbitane == nullptr || record == nullptr)
        return 0;
    const std::uint32_t k = id.kind;
    SSO_StarLike star;
    star.number = id.number;
    if (db == nullptr) {
        if (k != SSO_Kind("star"))
            return 0;
        // A star-system record of 29 bytes.
        star.ra = At<double>(record, 4);
        star.dec = At<double>(record, 12);
        const double parallax = At<float>(record, 20);
        star.parallax = Absent(parallax) || parallax <= 0 ? 0 : parallax;
        star.magnitude = At<float>(record, 24);
        Hand(orbitane, id, &star, flag);
        return 1;
    }
    if (const int user = UserKindOf(k); user >= 0) {
        if (db->RecordLength() < UOCatalog::kRecordSize[user])
            return 0;
        HandUserObject(user, id, record, orbitane, flag);
        return 1;
    }
    if (k == SSO_Kind("astr") || k == SSO_Kind("comt") || k == SSO_Kind("scft") || k == SSO_Kind("TLE_")) {
        // The catalogue keeps these records in the ephemeris' own layout.
        Hand(orbitane, id, record, flag);
        return 1;
    }
    if (k == SSO_Kind("star")) {
        if (db->RecordLength() < 145)
            return 0;
        star.ra = At<double>(record, 4);
        star.dec = At<double>(record, 12);
        // Proper motion in mas/yr (RA as μα cos δ) to the rates of α and δ per Julian
        // year, as the ephemeris applies them (100 x years x rate).
        const double pmRA = At<float>(record, 20), pmDec = At<float>(record, 24);
        const double cosDec = std::cos(star.dec);
        if (!Absent(pmRA) && std::fabs(cosDec) > 1e-9)
            star.pmRA = pmRA * kRadiansPerMilliarcsecond / cosDec / 100.0;
        if (!Absent(pmDec))
            star.pmDec = pmDec * kRadiansPerMilliarcsecond / 100.0;
        const double parallax = At<float>(record, 40);
        star.parallax = Absent(parallax) || parallax <= 0 ? 0 : parallax;
        const double rv = At<float>(record, 36);
        star.radialVelocity = Absent(rv) ? 0 : rv;
        if (star.parallax > 0)
            star.distance = 3261.5637769 / star.parallax;  // light years
        star.magnitude = static_cast<float>(At<std::int16_t>(record, 28) * 0.01);
        Hand(orbitane, id, &star, flag);
        return 1;
    }
    if (k == SSO_Kind("gala") || k == SSO_Kind("clst") || k == SSO_Kind("nebu") || k == SSO_Kind("dsnv")) {
        double ra, dec;
        if (!db->ReadNumber(1, ra) || !db->ReadNumber(2, dec))
            return 0;
        star.ra = ra;
        star.dec = dec;
        // The catalogue's visual magnitude; without one the ephemeris is given none to show.
        double magnitude;
        const int field = DeepSkyMagnitudeField(k, id.number);
        star.magnitude = field >= 0 && db->ReadNumber(field, magnitude) && !Absent(magnitude)
                             ? static_cast<float>(magnitude)
                             : kNoMagnitude;
        Hand(orbitane, id, &star, flag);
        return 1;
    }
    return 0;
}

}  // namespace Facetra
