// The user's asteroids, comets and spacecraft placed in the sky (see UserObjectPlacement.h).
#include "UserObjectPlacement.h"

#include <cmath>

#include "QuorvaneUnits.h"
#include "Scene.h"
#include "UserObjectCatalogue.h"
#include "UserObjectEphemeris.h"

namespace QvDoc {

namespace {

constexpr std::uint32_t kUAst = SSO_Kind("uAST");
constexpr std::uint32_t kUCmt = SSO_Kind("uCMT");
constexpr std::uint32_t kUSco = SSO_Kind("uSCO");
constexpr std::uint32_t kPlnt = SSO_Kind("plnt");
// A spacecraft has no magnitude of its own: it is drawn as a point of this brightness.
constexpr float kSpacecraftMagnitude = 4.0f;

// Every scene's ephemerides place the user objects after the built-in bodies, and place them
// again when the catalogues are read anew.
const bool kLayerRegistered = [] {
    SceneEphemeris::AddLayer({[] {
                                  // Read on first use before the generation is taken, so the first
                                  // reading does not look like a change at the next picture.
                                  UserObjectSource::Instance().Get();
                                  return UserObjectSource::Instance().Generation();
                              },
                              [](COrbitane& orb, std::vector<SceneEphemeris::Body>& bodies) {
                                  for (const UserObjectPlace& p : PlaceUserObjects(orb, UserObjectSource::Instance().Get())) {
                                      SceneEphemeris::Body b;
                                      b.id = p.id;
                                      const double c = std::cos(p.dec);
                                      b.date[0] = c * std::cos(p.ra);
                                      b.date[1] = c * std::sin(p.ra);
                                      b.date[2] = std::sin(p.dec);
                                      b.distance = p.distance;
                                      b.radiusKm = 0;
                                      b.magnitude = p.magnitude;
                                      b.phase = 1.0;
                                      bodies.push_back(b);
                                  }
                              }});
    return true;
}();

}  // namespace

// The scene asks this of every body it draws, so this file, and with it the registration
// above, is part of every program that draws the sky.
bool IsUserObjectKind(std::uint32_t kind) { return kind == kUAst || kind == kUCmt || kind == kUSco; }

std::vector<UserObjectPlace> PlaceUserObjects(COrbitane& orb, const UOCatalog::Catalogues& c) {
    std::vector<UserObjectPlace> out;
    const double sunGM = orb.GetGravity(SSO_ID(kPlnt, 10));
    auto place = [&](SSO_ID id, bool craft) {
        double v[3];
        if (!orb.GetRADecVis(id, v, 0.0) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return;
        UserObjectPlace p;
        p.id = id;
        p.ra = std::fmod(v[1] + kTwoPi, kTwoPi);
        p.dec = v[2];
        p.distance = v[0];
        float mag = 20.0f;
        if (craft || !orb.GetMagnitude(id, &mag) || !std::isfinite(mag)) mag = craft ? kSpacecraftMagnitude : 20.0f;
        p.magnitude = mag;
        out.push_back(p);
    };
    for (const auto& [id, r] : c.asteroids) {
        SSO_UserAsteroid e = UOCatalog::ToEphemeris(r, sunGM);
        const SSO_ID sid(kUAst, id, UOCatalog::NameOf(r).c_str());
        orb.SetAdditionalObject(sid, &e);
        place(sid, false);
    }
    for (const auto& [id, r] : c.comets) {
        SSO_UserComet e = UOCatalog::ToEphemeris(r, sunGM);
        const SSO_ID sid(kUCmt, id, UOCatalog::NameOf(r).c_str());
        orb.SetAdditionalObject(sid, &e);
        place(sid, false);
    }
    for (const auto& [id, r] : c.crafts) {
        SSO_UserSpacecraft e = UOCatalog::ToEphemeris(r, orb.GetGravity(SSO_ID(kPlnt, UOCatalog::CentralBodyOf(r))));
        const SSO_ID sid(kUSco, id, UOCatalog::NameOf(r).c_str());
        orb.SetLocateObject(sid, &e);
        place(sid, true);
    }
    return out;
}

}  // namespace QvDoc
