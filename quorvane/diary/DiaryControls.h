// The ids of the sky diary's controls that code reaches by id, shared with its layouts (each
// such line of a layout names its constant here). Code of the diary reaches them through
// "using namespace DiaryControls".
#ifndef QVDIARY_DIARYCONTROLS_H
#define QVDIARY_DIARYCONTROLS_H

namespace QVGUI {

namespace DiaryControls {

// "Diary.ldt": the dialog's month, year and era, its pages, the search's progress, the
// names check box and the buttons.
enum PanelControl : int {
  kMonthButton = 19, kYearEdit = 20, kEraText = 21, kPagesTab = 25, kProgressBar = 31, kPrintButton = 40,
  kCloseButton = 41, kShowButton = 42, kShowCloseButton = 43, kBodyNamesBox = 50,
};

// "DiaryEvents.ldt": the event's text and picture.
enum EventsControl : int { kEventText = 111, kEventPicture = 121 };

// "DiaryPlanets.ldt": the chart of the planets.
enum PlanetsControl : int { kPlanetsChart = 202 };

// The diary's pages, each the id of its sheet in the dialog's tab control.
enum DiaryPage : int { kEventsPage = 100, kPlanetsPage = 200, kConjunctionsPage = 300, kEclipsesPage = 400 };

// "DiaryConj.ldt": the bodies' check boxes (a planet with number n has box kPlanetBoxBase + n,
// the Earth's among them; any other body has kOtherBodyBox), the first and the last year's
// edit field, era text and era pop-up button, and the search.
enum ConjunctionsControl : int {
  kFirstBodyBox = 330, kPlanetBoxBase = 329, kEarthBox = 332, kOtherBodyBox = 339, kLastBodyBox = 340,
  kFirstYearEdit = 362, kFirstYearEraText = 363, kFirstYearEraButton = 364,
  kLastYearEdit = 372, kLastYearEraText = 373, kLastYearEraButton = 374, kSearchButton = 390,
};

// "DiaryEclipses.ldt": the kind of eclipse, the observer's place box, the "show with" box
// and its choice of view.
enum EclipsesControl : int { kEclipseKindButton = 423, kForLocationBox = 424, kShowWithBox = 431, kViewsButton = 434 };

}  // namespace DiaryControls

}  // namespace QVGUI

#endif
