// The sky engine's shared drawing state of a document (inside the engine only): the window's
// scene, the cached ephemerides, the window's painter and the globe's ephemeris object; and
// the star file and sky data, loaded once per process.
#ifndef QVENGINE_SKYDOCUMENTSCENE_H
#define QVENGINE_SKYDOCUMENTSCENE_H

#include <memory>

#include "RasterPainter.h"
#include "Scene.h"
#include "orbitane.h"

namespace QvDoc {

struct SceneCache {
    Scene scene;
    SceneEphemeris ephemeris;
    RasterPainter painter;
    std::unique_ptr<COrbitane> globe;  // the globe's own ephemeris object
    OBSERVER drawnObserver;            // the observer of the last picture
    bool drawn = false;
};

// SceneResources: the star file and sky data of the installation tree, read on the first
// call; null when they cannot be read.
const SkyResources* SceneResources();

// CatalogueObject: a star ('star', its Hipparcos number) or a deep-sky object ('clst',
// 'nebu', 'gala', 'dsnv', its Messier number) of the sky data, as the ephemeris library's
// star record (J2000 place, motion of the right ascension itself and of the declination
// per Julian century, no parallax: stars are drawn at infinity). False when the kind is
// none of these or the sky data has no such object.
bool CatalogueObject(const SSO_ID& id, StarObject& out);

}  // namespace QvDoc

#endif  // QVENGINE_SKYDOCUMENTSCENE_H
