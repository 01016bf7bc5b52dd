// The ids of the object information's controls that code reaches by id, shared with its
// layouts (each such line of a layout names its constant here). The layouts reuse ids, so
// each group has its own enum; the code reaches them through "using namespace ObjInfoControls".
#ifndef QVOBJINFO_OBJINFOCONTROLS_H
#define QVOBJINFO_OBJINFOCONTROLS_H

namespace QVGUI {

namespace ObjInfoControls {

// "OBI_Brief.ldt" and "OBI_More_*.ldt": the panel's caption, its tab controls and buttons.
// kDetailedTabs are the tabs of "OBI_More_000.ldt"; each other detailed layout numbers its
// own tabs in 33301-33399, chosen with the layout.
enum PanelControl : int {
  kCaptionText = 13, kBriefTabs = 33300, kDetailedTabs = 33333, kBriefButton = 900, kMoreButton = 901,
  kShowButton = 902, kCloseButton = 904,
  kPrintCaption = 11,  // a page's caption for its printout (no page of the layouts has one)
};

// "OBI_More_*.ldt" but "OBI_More_000.ldt": each detailed layout's tab control, the page the
// panel opens for its kind of object (the bright and the dark nebulae share one).
enum DetailedTabs : int {
  kMoonTabs = 33301, kPlanetTabs = 33302, kAsteroidTabs = 33303, kCometTabs = 33304, kQuasarTabs = 33305,
  kRadioSourceTabs = 33306, kXRaySourceTabs = 33307, kGalaxyTabs = 33308, kPlanetaryNebulaTabs = 33309,
  kGlobularClusterTabs = 33310, kOpenClusterTabs = 33311, kStarTabs = 33313, kVariableStarTabs = 33314,
  kSpacecraftTabs = 33315, kNebulaTabs = 33316, kStarSystemTabs = 33317, kSunTabs = 33318,
  kSupernovaRemnantTabs = 33320,
};

// The pages of the tab controls, each the id of its sheet: the rise and set times and the
// object's state, brief (100, 200) and detailed (110, 210), and the detailed layouts' pages
// of data for their kinds of object.
enum InfoPage : int {
  kBriefRiseSetPage = 100, kRiseSetPage = 110, kBriefStatePage = 200, kStatePage = 210, kOrbitPage = 300,
  kPlanetPage = 400, kPicturePage = 500, kClusterPage = 710, kGalaxyPage = 711, kClusterStructurePage = 712,
  kTrumplerPage = 714, kBrightNebulaPage = 715, kPlanetaryNebulaPage = 716, kNebulaMorphologyPage = 717,
  kQuasarPage = 718, kRadioSourcePage = 719, kXRaySourcePage = 720, kStarPage = 721, kMagnitudePage = 722,
  kSunMagnitudePage = 723, kDarkNebulaPage = 725, kStarNamesPage = 726, kVariableStarPage = 727,
};

// The commands the panel posts itself: the sky window's answers are in, or there is no sky
// window (the home location and the computer's time stand in).
enum PanelCommand : int { kAnswersIn = 1812, kAnswersWithoutSky = 1941 };

// "OBI_p100.ldt", "OBI_p110.ldt", "OBI_p200.ldt", "OBI_p210.ldt": the observer's place.
enum PlaceControl : int {
  kPlaceText = 311, kPlaceBodyText = 312, kFirstCoordinateLabel = 313, kFirstCoordinateText = 314,
  kSecondCoordinateLabel = 315, kSecondCoordinateText = 316,
};

// "OBI_p110.ldt", "OBI_p210.ldt": the progress of a computation and the sub-pages' tabs.
enum ProgressControl : int { kProgressBar = 555, kProgressPercent = 558, kProgressCaption = 559, kSubPagesTab = 10000 };

// "OBI_p300.ldt": the elements' labels and values (base + 1 .. 9) and caption; "OBI_p400.ldt":
// the physical data's labels and values (base + 1 .. 11).
enum DataPageControl : int {
  kElementLabelBase = 3000, kElementValueBase = 3020, kElementsCaption = 3050,
  kPhysicalLabelBase = 4000, kPhysicalValueBase = 4030,
};

// "OBI_s1000.ldt": five days (dates and values of day 0 .. 4, the period, print, spin).
enum DaysControl : int {
  kFirstDayDate = 1011, kFirstDayValues = 1021, kDaysPrintButton = 1030, kDaysPeriodButton = 1031,
  kDaysPeriodText = 1032, kDaysSpin = 1111,
};

// "OBI_s2000.ldt": the rise/set table, laid out as the five days.
enum RiseSetControl : int {
  kFirstRiseSetDate = 2011, kFirstRiseSetValues = 2021, kRiseSetPrintButton = 2030, kRiseSetPeriodButton = 2031,
  kRiseSetPeriodText = 2032, kRiseSetSpin = 2111,
};

// "OBI_s3000.ldt": the curves: period start and spin, period, curve kind, the chart box with
// its titles, value labels (first + 0 .. 4), axis labels (first + 0 .. 5) and read-outs.
enum CurvesControl : int {
  kCurvesStartText = 3011, kCurvesSpin = 3111, kCurvesPeriodText = 3012, kCurvesPeriodButton = 3112,
  kCurveKindText = 3013, kCurveKindButton = 3113, kCurveBox = 3777, kCurveBottomTitle = 3008,
  kCurveTopTitle = 3009, kCurveUnitText = 3033, kFirstValueLabel = 3710, kFirstAxisLabel = 3700,
  kCurveCaptionA = 3005, kCurveCaptionB = 3006, kCurveCaptionC = 3007,
  kCurveReadoutA = 1118, kCurveReadoutB = 1120, kCurveReadoutC = 1122,
};

// "OBI_s4000.ldt": the visibility chart, its value labels those of the curves (first + 0 .. 5).
enum ChartControl : int {
  kChartStartText = 4011, kChartSpin = 4111, kChartPeriodText = 4012, kChartPeriodButton = 4112,
  kChartBox = 4777, kChartBottomTitle = 4021, kChartTopTitle = 4022, kLastChartValueLabel = 3715,
  kChartCaptionA = 4009, kChartCaptionB = 4007, kChartCaptionC = 4005,
};

}  // namespace ObjInfoControls

}  // namespace QVGUI

#endif
