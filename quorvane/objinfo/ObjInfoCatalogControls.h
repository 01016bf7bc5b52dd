// The ids of the catalogue pages' controls that code reaches by id (ObjInfoCatalogPages.cpp),
// shared with the pages' layouts "OBI_p710.ldt" .. "OBI_p727.ldt" (each such line of a layout
// names its constant here, as "Page::kName"). Every page gives the same ids a meaning of its
// own (7131 is a magnitude on one page, a class box on another), so each page layout has its
// own namespace; a page's code reaches its names through "using namespace <Page>".
#ifndef QVOBJINFO_OBJINFOCATALOGCONTROLS_H
#define QVOBJINFO_OBJINFOCATALOGCONTROLS_H

namespace QVGUI {

namespace ObjInfoCatalogControls {

// The boxes and texts of the magnitude scales that several pages share: the legend, the
// scale of the apparent magnitude and its value.
enum MagnitudeScale : int { kScaleLegend = 7105, kApparentScale = 7101, kApparentText = 7131 };

// "OBI_p721.ldt": a star's photometry.
namespace StarPage {
enum Control : int {
  kAbsoluteScale = 7102, kAbsoluteText = 7132, kDiagramBox = 7103, kVText = 7135, kBText = 7136,
  kBMinusVText = 7137, kSpectralClassText = 7133, kProperMotionRaText = 5111, kProperMotionDecText = 5112,
  kRadialVelocityText = 5113,
};
}  // namespace StarPage

// "OBI_p723.ldt": the Sun's apparent and absolute magnitudes and its place in the diagram.
namespace SunMagnitudePage {
enum Control : int { kAbsoluteScale = 7102, kDiagramBox = 7103 };
}  // namespace SunMagnitudePage

// "OBI_p726.ldt": a star's names and catalogue numbers.
namespace StarNamesPage {
enum Control : int {
  kNameText = 7111, kBayerText = 7112, kFlamsteedText = 7113, kFourthNameText = 7117, kHdText = 7118,
  kHdNumberText = 7116, kHrNumberText = 7115, kFlamsteedNumberText = 7114,
};
}  // namespace StarNamesPage

// "OBI_p727.ldt": a variable star's designation, type, maximum, minimum and period.
namespace VariableStarPage {
enum Control : int {
  kDesignationText = 7111, kTypeText = 7112, kMaximumText = 7113, kMinimumText = 7114, kPeriodText = 7115,
};
}  // namespace VariableStarPage

// "OBI_p711.ldt": a galaxy's size, radial velocity and type pictures (irregular, elliptical,
// spiral, barred spiral).
namespace GalaxyPage {
enum Control : int {
  kSizeText = 7132, kRadialVelocityText = 7133, kIrregularBox = 7151, kEllipticalBox = 7152, kSpiralBox = 7153,
  kBarredSpiralBox = 7154,
};
}  // namespace GalaxyPage

// "OBI_p710.ldt": a cluster's stars, magnitudes, spectral class, size and distance.
namespace ClusterPage {
enum Control : int {
  kStarCountText = 8102, kBrightestStarText = 8105, kAbsoluteScale = 7102, kAbsoluteText = 7132,
  kDiagramBox = 7104, kSpectralClassText = 7133, kSizeText = 7134, kDistanceText = 7135,
};
}  // namespace ClusterPage

// "OBI_p712.ldt": a globular cluster's radii, concentration, distance and magnitudes.
namespace ClusterStructurePage {
enum Control : int {
  kCoreRadiusText = 7112, kHalfLightRadiusText = 7113, kConcentrationText = 7114, kTidalRadiusText = 7133,
  kDistanceText = 7135, kAbsoluteScale = 7102, kAbsoluteText = 7132, kFormulaBox = 7172,
};
}  // namespace ClusterStructurePage

// "OBI_p714.ldt": the Trumpler class of an open cluster: concentration (I-IV), range (1-3),
// richness (P, M, R) with their boxes (first + 1 ..), and nebulosity.
namespace TrumplerPage {
enum Control : int {
  kConcentrationText = 7131, kRangeText = 7132, kRichnessText = 7133, kNebulosityText = 7120,
  kConcentrationBoxBase = 7170, kRangeBoxBase = 7180, kPoorBox = 7191, kModerateBox = 7192, kRichBox = 7193,
};
}  // namespace TrumplerPage

// "OBI_p715.ldt" and "OBI_p725.ldt": a bright or dark nebula's brightness scale, class (the
// dark nebulae's Lynds opacity their own) and size.
namespace NebulaPage {
enum Control : int { kBrightnessBox = 7174, kClassText = 7177, kLyndsOpacityText = 7178, kSizeText = 7179 };
}  // namespace NebulaPage

// "OBI_p716.ldt": a planetary nebula's and its star's magnitudes, diameter, distance and
// velocities.
namespace PlanetaryNebulaPage {
enum Control : int {
  kStarScale = 7102, kStarText = 7132, kDiameterText = 7134, kDistanceText = 7135, kFirstVelocityText = 7136,
  kSecondVelocityText = 7137,
};
}  // namespace PlanetaryNebulaPage

// "OBI_p717.ldt": a planetary nebula's class and its class boxes (first + 0 .. 10: 1, 2, 2a,
// 2b, 2c, 3, 3a, 3b, 4, 5, 6).
namespace NebulaMorphologyPage {
enum Control : int { kFirstClassBox = 7131, kClassText = 7151 };
}  // namespace NebulaMorphologyPage

// "OBI_p718.ldt": a quasar's V, B, colours, flux and red shift.
namespace QuasarPage {
enum Control : int {
  kVText = 7132, kBText = 7133, kBMinusVText = 7134, kUMinusBText = 7135, kFluxText = 7136, kRedShiftText = 7137,
};
}  // namespace QuasarPage

// "OBI_p719.ldt": a radio source's flux densities (first + 0 .. 4), identification and its
// boxes (first + 0 .. 17). An unknown identification marks kUnknownBox, which no line of the
// layout has: no box is marked.
namespace RadioSourcePage {
enum Control : int {
  kFirstFluxText = 7132, kIdentificationText = 7137, kFirstIdentificationBox = 8000, kUnknownBox = 8099,
};
}  // namespace RadioSourcePage

// "OBI_p720.ldt": an X-ray source's class, flux, texts and class boxes (first + 0 .. 12).
namespace XRaySourcePage {
enum Control : int {
  kClassText = 7132, kFluxText = 7133, kFirstText = 7134, kSecondText = 7135, kFirstClassBox = 8100,
};
}  // namespace XRaySourcePage

}  // namespace ObjInfoCatalogControls

}  // namespace QVGUI

#endif
