// Almavent: the astronomical events library of Quorvane.
//
// Four search objects move a COrbitane engine over an interval of time and keep what they
// find as fixed result records:
//   CQVConjunc       conjunctions of two bodies in right ascension, closings of a group;
//   CQVEclipses      solar and lunar eclipses, global and local circumstances;
//   CRozOvudaEvents  the sky diary: seasons, apsides, phases, elongations, oppositions,
//                    transits, occultations, conjunctions with stars, meteor showers;
//   CQVVisibility    rising, transit, setting and twilight, culminations, the horizon.
// Every search follows one cycle: construct (with a caller's engine, or none to have the
// object create and own one, bracketed by ET_UT::Init and ET_UT::Finish), InitSearch, then
// SearchNext one event per call (so a caller can interleave steps with its own work) or one
// SearchAll, then destroy or InitSearch again. No exception leaves the library; results are
// bools and counts.
//
// Units: angles in radians; distances in AU; instants are Julian dates, either one double
// or the pair (long day, double fraction). Times in result records are universal time (UT)
// unless a field says dynamical time (ET/TT, what the engine computes in).
//
// Observer places are the engine's OBSERVER records: in mode 2 the height r is in AU and the
// latitude is geocentric; the searches convert to kilometres and to the geodetic latitude
// (as COrbitane::SetObserver computes it) where they need the place on the ellipsoid.
#ifndef ALMAVENT_H
#define ALMAVENT_H

#include <cstddef>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "ephemix.h"
#include "orbitane.h"

#define ALMAVENT_API __attribute__((visibility("default")))
// Private helpers of the exported classes stay inside the library.
#define ALMAVENT_LOCAL __attribute__((visibility("hidden")))

// ---- Library marker ----

// CAlmavent_dll: marks the library's export set; it has no behaviour.
class ALMAVENT_API CAlmavent_dll {
 public:
  CAlmavent_dll& operator=(const CAlmavent_dll& other);  // copies the member
  std::int32_t m_value = 0;
};

// ---- Result records ----

// CONJUN: one conjunction (16 bytes).
//   instant  Julian date, UT
//   angle    pair: declination of the second object minus that of the first (the order
//            of CQVConjunc::SearchNext); group: the group's spread (largest distance of a
//            member from the group's mean direction)
struct CONJUN {
  double instant = 0.0;
  double angle = 0.0;
};

// ECLIPSE: global or local circumstances of an eclipse (136 bytes). Times are fractions of
// `day` in UT (they may lie outside [0, 1)). Fields by kind: solar (S) / lunar (L).
struct ECLIPSE {
  std::int32_t day = 0;          // Julian day of the syzygy
  std::int32_t reserved0 = 0;
  double maximum = 0.0;          // S greatest eclipse (local: local maximum); L maximum
  double begin = 0.0;            // S eclipse begins on the Earth (local: first contact); L umbral phase begins
  double end = 0.0;              // S eclipse ends on the Earth (local: last contact); L umbral phase ends
  double beginLatitude = 0.0;    // S the point where the eclipse begins (rad); L 0
  double beginLongitude = 0.0;   // S east longitude, (-pi, pi]; L 0
  double maxLatitude = 0.0;      // S the point of greatest eclipse; L 0
  double maxLongitude = 0.0;
  double endLatitude = 0.0;      // S the point where the eclipse ends; L 0
  double endLongitude = 0.0;
  std::int16_t found = 0;        // S 1 eclipse found, 0 none; L 0
  std::int16_t central = 0;      // S 5 central, 6 non-central; L 0
  std::int16_t type = 0;         // S 1 total, 2 hybrid, 3 annular, 4 partial; L 7 penumbral, 4 partial, 1 total
  std::int16_t reserved1 = 0;
  double gamma = 0.0;            // least distance of the shadow axis from the Earth's centre, Earth radii
  double umbra = 0.0;            // S l2 at greatest eclipse (local: L2 at the place); L 0.7404 - u
  double penumbra = 0.0;         // S l1 at greatest eclipse (local: L1 at the place); L 1.2847 + u
  double magnitude = 0.0;        // S magnitude; L umbral magnitude when umbral, else penumbral
  double centralBegin = 0.0;     // S local: central phase begins; L totality begins
  double centralEnd = 0.0;       // S local: central phase ends; L totality ends
};

// VISIBILITY: one day of an object's visibility (232 bytes). Times are Julian dates in UT.
struct VISIBILITY {
  std::uint32_t kind = 0;          // kind code of the object
  std::int32_t number = 0;         // number of the object
  // A table row of the object information keeps its instant (UT) and the object's azimuth
  // and altitude then in these four fields; the search leaves them alone.
  std::int32_t rowDay = 0;
  std::int32_t rowPad = 0;
  double rowFraction = 0.0;
  double rowAzimuth = 0.0;
  double rowAltitude = 0.0;
  double rising = 0.0;             // rising (the Sun: sunrise), 0 when none
  double transit = 0.0;            // upper culmination
  double setting = 0.0;            // setting (the Sun: sunset), 0 when none
  double risingAzimuth = 0.0;      // azimuth at rising (from the north through the east)
  double transitAltitude = 0.0;    // altitude at transit (no refraction)
  double settingAzimuth = 0.0;     // azimuth at setting
  double firstMissTime = 0.0;      // rising phase without a crossing: the time reached
  double firstMissValue = 0.0;     //   and the altitude there
  double secondMissTime = 0.0;     // setting phase without a crossing: the time reached
  double secondMissValue = 0.0;    //   and the altitude there
  double magnitude = 0.0;          // visual magnitude at transit
  double phase = 0.0;              // illuminated fraction at transit
  double distance = 0.0;           // distance at transit, AU
  double diameter = 0.0;           // apparent diameter at transit (rad)
  double elongation = 0.0;         // signed elongation from the Sun at transit
  double moonDistance = 0.0;       // angle to the Moon at transit
  double moonPhase = 0.0;          // the Moon's illuminated fraction
  double moonAge = 0.0;            // the Moon's age, days
  double moonRise = 0.0;           // the table row's Moon rise and set (the search leaves them)
  double moonSet = 0.0;
  double twilightBegins = 0.0;     // the Sun: morning astronomical twilight begins (-18 deg)
  double twilightEnds = 0.0;       // the Sun: evening astronomical twilight ends
  double sunrise = 0.0;            // the Sun: copy of rising
  double sunset = 0.0;             // the Sun: copy of setting
};

// RISESET_EVENT: one culmination record of SearchRiseSet (144 bytes). Times in UT.
struct RISESET_EVENT {
  double startAzimuth = 0.0;        // horizontal place at the window start
  double startAltitude = 0.0;
  double reserved0[2] = {};
  double culmination = 0.0;         // upper culmination
  double culminationAltitude = 0.0;
  double setting = 0.0;             // setting after the culmination; 0 when none in the window
  double reserved1 = 0.0;
  double endAzimuth = 0.0;          // horizontal place at the window end
  double endAltitude = 0.0;
  double rising = 0.0;              // rising before the culmination; 0 when none in the window
  double phase = 0.0;               // PhaseElongation at the culmination: illuminated fraction,
  double reserved2[2] = {};
  double elongation = 0.0;          //   signed elongation,
  double moonDistance = 0.0;        //   angle to the Moon,
  double moonPhase = 0.0;           //   the Moon's illuminated fraction,
  double moonAge = 0.0;             //   the Moon's age
};

// RISESETVIS: request and result of CQVVisibility::SearchRiseSet.
struct RISESETVIS {
  std::uint32_t kind = 0;   // the object
  std::int32_t number = 0;
  unsigned char reserved0[32] = {};
  double start = 0.0;       // window, UT Julian dates
  double end = 0.0;
  std::vector<RISESET_EVENT> events;  // one record per culmination in the window
  // The Sun and the Moon: crossing times in the window (UT; 0 when none).
  double rising = 0.0;          // upper limb at the horizon (34' refraction, dip)
  double setting = 0.0;
  double twilightBegins = 0.0;  // the Sun: -18 deg, morning
  double twilightEnds = 0.0;    // the Sun: -18 deg, evening
  double lowerBefore = 0.0;     // lower culmination before the window
  double lowerAfter = 0.0;      // lower culmination after the window
};

// tagCURVISIBILITY: in and out of CQVVisibility::GetCurVisibility.
struct tagCURVISIBILITY {
  std::uint32_t kind = 0;        // in: the object
  std::int32_t number = 0;
  std::uint32_t status = 0;      // out: 0
  unsigned char reserved0[28] = {};
  std::int32_t day = 0;          // in: Julian day (UT)
  std::int32_t reserved1 = 0;
  double fraction = 0.0;         // in: fraction of the day (UT)
  double ra = 0.0;               // out: apparent right ascension (true equator of date)
  double dec = 0.0;              // out: declination
  std::uint8_t horizontal = 0;   // out: 1 when azimuth and altitude were computed
  unsigned char reserved2[7] = {};
  double azimuth = 0.0;          // out
  double altitude = 0.0;         // out (no refraction)
  char constellation = 0;        // out: 0-87, 255 (as char) when none
  unsigned char reserved3[3] = {};
  float magnitude = 0.0f;        // out
  double distance = 0.0;         // out: AU
  double angularRadius = 0.0;    // out: rad
  double phase = 0.0;            // out: illuminated fraction
  double elongation = 0.0;       // out: signed elongation from the Sun
  double moonPhase = 0.0;        // out: the Moon's illuminated fraction
  double moonDistance = 0.0;     // out: angle to the Moon
  std::int64_t moonAge = 0;      // out: the Moon's age in whole days
};

// SHOWER: a meteor shower's maximum and what CRozOvudaEvents::CalcShower works out.
struct SHOWER {
  double date = 0.0;                // in: Julian date of the maximum (UT)
  unsigned char reserved0[32] = {};
  double radiantRA = 0.0;           // in: radiant right ascension (rad, of date)
  double radiantDec = 0.0;          // in: radiant declination
  double culmination = 0.0;         // out: the radiant's culmination, Julian date (dynamical)
  double culminationAltitude = 0.0; // out: its altitude there (rad)
  unsigned char reserved1[16] = {};
  double moonPhase = 0.0;           // out: the Moon's illuminated fraction at the culmination
  double moonEvent1 = 0.0;          // out: the Moon's rising that day (dynamical), when any
  double moonEvent2 = 0.0;          // out: the Moon's setting that day (dynamical), when any
};

// SpherePoint: a direction, right ascension then declination (rad).
struct SpherePoint {
  double ra = 0.0;
  double dec = 0.0;
};

// ROZEVENT: detail record of a diary event of a body (codes 11-19, 22-27).
struct ROZEVENT {
  SSO_ID object;              // the event's object
  SSO_ID second;              // the Sun, the Moon or the other planet
  double instant = 0.0;       // Julian date, UT
  double altitude = 0.0;      // of the object for the observer's place (no refraction)
  double azimuth = 0.0;
  double distance = 0.0;      // AU
  char constellation = 0;     // of the object
  std::int16_t visibility = 0;  // 0 below 5 deg; 1 in twilight or within 18 deg of the Sun; 2 else
  float magnitude = 20.0f;      // of the object
  float secondMagnitude = 20.0f;
  float moonPhase = 0.0f;       // the Moon's illuminated fraction (PhaseElongation)
  float elongation = 0.0f;      // signed elongation of the object from the Sun
  float declinationDifference = 0.0f;  // second minus object
  double angularRadius = 0.0;   // of the object
  double contactBegin = 0.0;    // transits and occultations: outer contacts, UT; else 0
  double contactEnd = 0.0;
};

// SUNEVENT: detail record of the Sun's events (codes 1-6).
struct SUNEVENT {
  double instant = 0.0;        // Julian date, UT
  double distance = 0.0;       // AU
  double angularRadius = 0.0;  // rad
};

// ROZENTRY: one sky-diary entry. `detail` is a ROZEVENT (codes 11-19, 22-27), a SUNEVENT
// (1-6), an ECLIPSE (20, 21) or null (7-10); the entry owns it (ResListReset frees it).
struct ROZENTRY {
  double instant = 0.0;     // Julian date, UT
  std::int32_t code = 0;    // event code
  void* detail = nullptr;
};

// Sky-diary event codes.
enum : std::int32_t {
  kEventMarchEquinox = 1,
  kEventJuneSolstice = 2,
  kEventSeptemberEquinox = 3,
  kEventDecemberSolstice = 4,
  kEventPerihelion = 5,
  kEventAphelion = 6,
  kEventNewMoon = 7,
  kEventFirstQuarter = 8,
  kEventFullMoon = 9,
  kEventLastQuarter = 10,
  kEventInferiorConjunction = 11,
  kEventSuperiorConjunction = 12,
  kEventMercuryElongation = 14,
  kEventVenusElongation = 15,
  kEventTransit = 16,
  kEventSolarConjunction = 17,
  kEventOpposition = 18,
  kEventQuadrature = 19,
  kEventSolarEclipse = 20,
  kEventLunarEclipse = 21,
  kEventMoonConjunction = 22,
  kEventMoonOccultation = 23,
  kEventStarConjunction = 24,
  kEventStarOccultation = 25,
  kEventPlanetConjunction = 26,
  kEventPlanetOccultation = 27,
};

// ---- Conjunctions ----

// CQVConjunc: conjunctions of two objects in right ascension (every crossing, either way,
// so the retrograde passes of a triple conjunction are found), refined to 0.1 s; for any
// other number of objects, the instants on a 10-day grid at which the group is closing and
// fits inside a radius (once per closing run). The observer is the Earth's centre.
class ALMAVENT_API CQVConjunc {
 public:
  // A null engine: the object creates one (empty data path) and owns it.
  explicit CQVConjunc(COrbitane* system = nullptr);
  // Trace lines on stderr: "~CQVConjunc", "ET_UT::Finish", "delete m_SolSys" (owned engine),
  // "ResListReset", "~CQVConjunc return".
  ~CQVConjunc();
  CQVConjunc(const CQVConjunc&) = delete;
  CQVConjunc& operator=(const CQVConjunc&) = delete;

  // InitSearch: [start, end] Julian dates (dynamical time); objects is read on every
  // SearchNext (the caller keeps it alive and unchanged); limit (rad): the largest group
  // spread that counts.
  void InitSearch(double start, double end, std::vector<SSO_ID>* objects, double limit);
  // SearchNext: the next event; false when the interval is exhausted (nothing written).
  bool SearchNext(CONJUN* out);
  // SearchAll: every remaining event into the result list; its size (0 with no engine).
  long SearchAll();

  const std::vector<CONJUN>& Results() const { return m_results; }

 private:
  ALMAVENT_LOCAL double Separation(const SSO_ID& a, const SSO_ID& b, double t);
  ALMAVENT_LOCAL bool PairNext(CONJUN* out, const SSO_ID& a, const SSO_ID& b, double step, double tolerance);
  ALMAVENT_LOCAL bool GroupNext(CONJUN* out);

  SSO_ID m_first;
  COrbitane* m_SolSys = nullptr;
  double m_start = 0.0;
  double m_end = 0.0;
  long m_day = 0;
  double m_fraction = 0.0;
  std::vector<SSO_ID>* m_objects = nullptr;
  double m_limit = 0.0;
  std::vector<CONJUN> m_results;
  OBSERVER m_observer;
  bool m_owner = false;
  std::map<std::uint64_t, double> m_lightTimes;  // last light time by body: the next call's guess
  // Group search state carried between calls: one report per closing run.
  double m_prevSpread = 0.0;
  bool m_groupFirst = true;
  bool m_runReported = false;
};

// ---- Eclipses ----

// CQVEclipses: solar (kind 0) and lunar (kind 1) eclipses, one per SearchNext, with their
// global circumstances, and the local circumstances of a solar eclipse at one place. The
// syzygies come from the mean lunations (Ephemix PossibilityOfEclipse); type, gamma,
// magnitude, times and points from the engine's apparent Sun and Moon (the Earth's shadow
// enlarged by 2% for lunar eclipses; Besselian elements, greatest eclipse where x^2 + y^2
// is least, for solar ones).
class ALMAVENT_API CQVEclipses {
 public:
  explicit CQVEclipses(COrbitane* system = nullptr);
  ~CQVEclipses();
  CQVEclipses(const CQVEclipses&) = delete;
  CQVEclipses& operator=(const CQVEclipses&) = delete;

  // InitSearch: [start, end] Julian dates (dynamical time).
  void InitSearch(double start, double end);
  // InitSearchForLocation: as InitSearch, and keeps the place for CheckForLocation.
  void InitSearchForLocation(double start, double end, OBSERVER* place);
  // SearchNext: the next eclipse of the kind whose syzygy lies in the interval; the record
  // is cleared first. False when there is none (any kind but 0 and 1 finds none).
  bool SearchNext(ECLIPSE* out, short kind);
  // SearchEclipses: every remaining eclipse into the result list; its size.
  long SearchEclipses(short kind);
  // SearchEclipsesForLocation: every remaining eclipse visible at the place (local
  // records); the list size.
  long SearchEclipsesForLocation(short kind);
  // CheckForLocation: local circumstances of the solar eclipse `global` at the stored
  // place: contacts, central phase, maximum, magnitude. False when the eclipse is not seen
  // there (then local carries the global times and found = 0). kind is not used.
  bool CheckForLocation(ECLIPSE* global, short kind, ECLIPSE* local);

  const std::vector<ECLIPSE>& Results() const { return m_results; }

 private:
  ALMAVENT_LOCAL bool Elements(double ut, BesselElems* el);
  ALMAVENT_LOCAL bool Lunar(ECLIPSE* out, long day, double fraction, double u, double gamma, double n);
  ALMAVENT_LOCAL bool Solar(ECLIPSE* out, long day, double fraction, double u, double gamma);

  COrbitane* m_SolSys = nullptr;
  double m_start = 0.0;
  double m_end = 0.0;
  long m_day = 0;
  double m_fraction = 0.0;
  std::vector<ECLIPSE> m_results;
  OBSERVER m_observer;
  bool m_owner = false;
  std::map<std::uint64_t, double> m_lightTimes;  // last light time by body: the next call's guess
  // The place of InitSearchForLocation on the ellipsoid.
  double m_heightKm = 0.0;
  double m_geodeticLatitude = 0.0;
};

// ---- Sky diary ----

// CRozOvudaEvents: the sky events of an interval for one observer; the Search...
// operations append to one list of ROZENTRY (they may be run one by one or through
// SearchAll). Seasons, Moon phases and the conjunctions and oppositions of planets with
// the Sun are found on geocentric apparent ecliptic longitudes of date.
class ALMAVENT_API CRozOvudaEvents {
 public:
  explicit CRozOvudaEvents(COrbitane* system = nullptr);
  ~CRozOvudaEvents();  // runs ResListReset
  CRozOvudaEvents(const CRozOvudaEvents&) = delete;
  CRozOvudaEvents& operator=(const CRozOvudaEvents&) = delete;

  // InitSearch: the place (copied) and [start, end] Julian dates (dynamical time).
  void InitSearch(OBSERVER* place, double start, double end);
  // ResListReset: frees every entry's detail record, empties the list and clears a
  // failure; true.
  bool ResListReset();
  // SearchAll: seasons and apsides, Mercury and Venus, Mars to Pluto, Moon phases, the
  // planets with the Moon and with each other; the number of entries (0 with no engine).
  long SearchAll();
  // SearchNext: the diary is filled by the Search... operations; always false.
  bool SearchNext(CONJUN* out);

  // Each appends its entries and returns the list size.
  long SearchEquinox();                        // codes 1-6
  long SearchInner(SSO_ID planet);             // 11, 12, 14, 15, 16 (plnt 1, 2)
  long SearchOuter(SSO_ID planet);             // 17, 18, 19 (plnt 4-9)
  long SearchMoonPhases();                     // 7-10, 20, 21
  long SearchConjPlanetsMoon();                // 22, 23 for plnt 1-9 but 3
  long SearchConjPlanetsIDMoon(SSO_ID planet); // 22, 23
  long SearchConjPlanets_PlanetsID(SSO_ID planet);  // 26, 27 with every higher planet
  long SearchConjPlanetsPlanets();             // 26, 27 for every pair
  long ConjStarSSO(SSO_ID body, StarObject* star);  // 24, 25
  // CalcShower: the radiant's culmination and the Moon that day for the stored place.
  void CalcShower(SHOWER* shower);

  const std::vector<ROZENTRY>& Results() const { return m_results; }
  // Failed: true when a search since InitSearch (or ResListReset) stopped on an error, so
  // that the list lacks what it would have found after that point; FailedSearch names the
  // first such search ("SearchEquinox", "ConjStarSSO", ...), "" when none failed.
  bool Failed() const { return m_failure[0] != '\0'; }
  const char* FailedSearch() const { return m_failure; }

 private:
  struct Impl;
  friend struct Impl;

  COrbitane* m_SolSys = nullptr;
  double m_start = 0.0;
  double m_end = 0.0;
  long m_day = 0;
  double m_fraction = 0.0;
  std::vector<ROZENTRY> m_results;
  OBSERVER m_observer;
  OBSERVER m_place;
  double m_target = 0.0;
  long m_code = 0;
  SSO_ID m_id;
  bool m_owner = false;
  std::map<std::uint64_t, double> m_lightTimes;  // last light time by body: the next call's guess
  const char* m_failure = "";  // the first search that stopped on an error since the list was reset
};

// ---- Visibility ----

// CQVVisibility: daily rising, transit, setting (upper limb for the Sun and the Moon,
// 34' refraction and the dip of the horizon) and the Sun's astronomical twilight for one
// object and place; culminations, the current apparent state, the horizon and the zenith.
// It gives the caller's place to the engine and computes in dynamical time.
class ALMAVENT_API CQVVisibility {
 public:
  // Default place: 0.1 km above 37 deg E, 55 deg N (geodetic).
  explicit CQVVisibility(COrbitane* system = nullptr);
  ~CQVVisibility();
  CQVVisibility(const CQVVisibility&) = delete;
  CQVVisibility& operator=(const CQVVisibility&) = delete;

  // InitSearch: days from start to end (UT Julian dates), the object, the place (copied).
  void InitSearch(double start, double end, SSO_ID object, OBSERVER* place);
  // SearchAgain: InitSearch from another start for the same object and place, with the engine
  // as it was: the altitudes the last search's scans took are taken again where this one
  // passes the same instants (two searches of one year whose days begin 12 hours apart).
  void SearchAgain(double start, double end);
  // SearchNext: one day [t, t + 1) from the current instant: kind and number, rising,
  // transit, setting, twilight. A day without a rising or setting keeps 0 there; a day
  // whose transit stays below the limit gets its transit alone. A spacecraft moving around
  // the observer's own body (an Earth satellite) gives a record a pass instead: its rising,
  // its highest point (as the transit) and its setting, each 0 when outside the search.
  // False at the end of the interval, or for an object the engine has no place for.
  bool SearchNext(VISIBILITY* out);
  // SearchVisibility: every remaining day with an event into the result list; its size.
  long SearchVisibility();
  // SearchRiseSet: the object's culminations, risings and settings in [start, end] of the
  // request (UT), appended to request->events; always false (the records are the result).
  // A window with an end outside the served instants (UsableJulianDate) or longer than a
  // century gives no records. The same holds for the windows of GetCulmination and
  // GetEventsTimeForElevation, which then answer false.
  bool SearchRiseSet(RISESETVIS* request);
  // GetCulmination: the culmination nearest the middle of [t1, t2] (dynamical time);
  // offset 0 upper, +-pi lower. true when it lies in [t1, t2].
  bool GetCulmination(SSO_ID* object, double t1, double t2, double* time, double* altitude, double offset);
  // GetEventsTimeForElevation: the first instant in [t1, t2] (UT) at which the object
  // crosses `elevation` (rad, geometric) rising (direction > 0) or setting (< 0) at the
  // current place; true and *time (UT) when found, else false and *time untouched.
  bool GetEventsTimeForElevation(SSO_ID* object, double t1, double t2, double elevation, double* time,
                                 short direction);
  // GetCurVisibility: the object's apparent state at the record's instant for the place.
  void GetCurVisibility(OBSERVER* place, tagCURVISIBILITY* state);
  // GetHorizon: count points of the horizon in right ascension and declination of date,
  // sorted by descending right ascension; the object's own list, valid until the next call.
  std::vector<SpherePoint>* GetHorizon(long day, double fraction, OBSERVER* place, short count);
  // GetZenith: the zenith (RA, Dec of date) at the Sun's events of the day starting at the
  // UT instant: first[0..1] morning twilight (or transit), first[2..3] sunrise,
  // second[0..1] evening twilight (or transit), second[2..3] sunset; 1000.0 when the event
  // does not occur.
  void GetZenith(long day, double fraction, OBSERVER* place, double* first, double* second);
  // GetMtrxEq_Ec: the ecliptic-of-date matrix (equator of date -> ecliptic of date) at the
  // instant (dynamical time), nine doubles row-major.
  void GetMtrxEq_Ec(long day, double fraction, double* matrix);

  const std::vector<VISIBILITY>& Results() const { return m_results; }

 private:
  struct Impl;
  friend struct Impl;
  bool SearchPass(const SSO_ID& central, VISIBILITY* out);

  COrbitane* m_SolSys = nullptr;
  double m_current = 0.0;
  double m_end = 0.0;
  long m_day = 0;
  double m_fraction = 0.0;
  std::vector<VISIBILITY> m_results;
  OBSERVER m_observer;
  SSO_ID m_object;
  std::vector<SpherePoint> m_horizon;
  bool m_owner = false;
  std::map<std::uint64_t, double> m_lightTimes;  // last light time by body: the next call's guess
  // The events of the last two days (ET; 0 for none): transit, twilight begins and ends,
  // rising, setting; they predict the next day's.
  double m_history[5][2] = {};
  // The altitudes the scans of this search took, by ET instant: (altitude, distance,
  // azimuth, the sky's part of the rate of sin(altitude) and of its rate, declination).
  std::map<double, std::array<double, 6>> m_scanned;
};

#endif  // ALMAVENT_H
