// The sky painter's first layers, written straight into a picture's bits: the sky's colour
// and, in smooth drawing, the Milky Way's band.
#ifndef QVENGINE_SKY_FILL_H
#define QVENGINE_SKY_FILL_H

#include <cstdint>

#include "Scene.h"

namespace QvDoc {

// The band's colour, and its opacity over a sky with colour (faint by day) or black.
constexpr std::uint32_t kBandColour = 0x8C9AC8;
inline double BandAlpha(const SceneBackground& bg) { return bg.skyColour ? 0.02 : 0.07; }

// FillSkyAndBand: every row of the picture in the sky's colour (bilinear between the scene's
// grid nodes when smooth, each cell in its node's colour when plain, black without a sky
// colour); when smooth, the Milky Way's levels are laid over each row as it is filled, each
// as cairo's even-odd fill of the level would lay it (SkyFill.cpp), while the row is in the
// cache. When plain, the band is left to the caller.
void FillSkyAndBand(const Scene& scene, std::uint32_t* bits, int w, int h, int stride, bool smooth);

}  // namespace QvDoc

#endif  // QVENGINE_SKY_FILL_H
