// Helpers shared by the location panel's tests.
#ifndef QVPANELS_LOCATIONFIXTURE_H
#define QVPANELS_LOCATIONFIXTURE_H

#include "LocationData.h"

// Puts the observer on the surface of body (mode 0, surface coordinates shown).
inline void PutOnSurface(QVGUI::LocationData& loc, std::uint32_t kind, long body) {
    loc.m_CentreKind = kind;
    loc.m_CentreNumber = body;
    loc.m_Mode = 0;
    loc.m_SubMode = loc.m_SubModeShown = 2;
}

#endif  // QVPANELS_LOCATIONFIXTURE_H
