// Orbitane: the solar-system ephemeris library of Quorvane.
//
// COrbitane holds the body table (the Sun, the planets, their natural satellites and the
// bodies that plug-in libraries add), keeps a current instant and an observer, and gives the
// positions, apparent places, frames, physical data, magnitudes, phases and constellations
// of the bodies and of the objects a caller designates (asteroids, comets, spacecraft, a
// star). This header declares every name the library exports; everything else stays inside.
//
// Units: angles in radians, distances in astronomical units (AU), physical radii in km,
// gravitational parameters in AU^3/day^2. An instant is a pair (long Julian day, double
// fraction of the day) in dynamical time (ET/TT); sidereal time removes ET - UT itself.
// Vectors are equatorial J2000 (the mean equator and equinox of J2000) unless a declaration
// says otherwise; matrices are 3x3 row-major arrays of nine doubles.
#ifndef ORBITANE_H
#define ORBITANE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ephemix.h"
#include "mathvoro.h"
#include "mathvoro_sphcoor.h"  // SphCoor, shared with the command payloads

#define ORBITANE_API __attribute__((visibility("default")))
// Members of an exported class that stay inside the library.
#define ORBITANE_LOCAL __attribute__((visibility("hidden")))

// ---- Object identity ----

// Four-character kind code: the first letter in the most significant byte ('plnt').
constexpr std::uint32_t SSO_Kind(const char (&code)[5]) {
  return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
         (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// SSO_ID: the identity of one solar-system object, the key of the body table.
//   kind    kind code ('plnt' the Sun and planets, 'moon' natural satellites, 'scft'
//           spacecraft, 'astr'/'comt' catalogue asteroids and comets, 'uAST'/'uCMT'/'uSCO'
//           user objects, 'TLE_' Earth satellites, 'star' and other star-like objects)
//   number  body number: planets 1 Mercury .. 9 Pluto, the Sun 10, a satellite
//           planet x 100 + n (301 the Moon)
//   name    display name; takes no part in ordering or lookup
//   flag    carried with the identity
// Ordering: by kind, then number, both compared as signed 32-bit values.
struct SSO_ID {
  std::uint32_t kind = 0xFFFFFFFFu;
  std::int32_t number = -1;
  std::string name;
  std::uint32_t flag = 0;

  SSO_ID() = default;
  SSO_ID(std::uint32_t k, std::int32_t n, const char* text = "", std::uint32_t f = 0)
      : kind(k), number(n), name(text ? text : ""), flag(f) {}
};

inline bool operator<(const SSO_ID& a, const SSO_ID& b) {
  const std::int32_t ka = static_cast<std::int32_t>(a.kind);
  const std::int32_t kb = static_cast<std::int32_t>(b.kind);
  return ka < kb || (ka == kb && a.number < b.number);
}

// OBSERVER: the observer's place.
//   placeKind  set by the program (0 with body 'plnt' 3: on the Earth's surface); not read
//   mode       0 orbit frame of the carrying body, 1 its equatorial frame, 2 a point on its
//              surface, 3 a heliocentric point (ecliptic of date)
//   bodyKind, bodyNumber  the carrying body
//   r          mode 2: height above the body's ellipsoid, AU; other modes: distance, AU
//   longitude  mode 2: east longitude on the body; radians
//   latitude   mode 2: geocentric latitude of the foot point; radians
//   geodeticLatitude  written by mode 2: the geodetic latitude of that point
struct OBSERVER {
  std::uint8_t placeKind = 0;
  std::int8_t mode = 2;
  std::uint32_t bodyKind = SSO_Kind("plnt");
  std::int32_t bodyNumber = 3;
  double r = 0.0;
  double longitude = 0.0;
  double latitude = 0.0;
  double geodeticLatitude = 0.0;
};

// StarObject: a star's catalogue place (equator and equinox J2000).
//   reserved        not read
//   ra, dec         radians
//   pmRA, pmDec     proper motion, radians per Julian century (of α itself, not α cos δ)
//   parallax        radians
//   radialVelocity  km/s, positive receding (21.09495 AU per Julian century is 1 km/s)
struct StarObject {
  std::uint32_t reserved = 0;
  double ra = 0.0;
  double dec = 0.0;
  double pmRA = 0.0;
  double pmDec = 0.0;
  double parallax = 0.0;
  double radialVelocity = 0.0;
};

// MotionDataSSO: orbital motion of an object, filled by COrbitane::GetMotionInfoSSO.
//   id              input: the object
//   elements        osculating elements about the central body (Ephemix VectorToElements),
//                   epoch the current instant
//   orbitalPeriod   days; 0 for an orbit with eccentricity 0.99999 or more
//   synodicPeriod   days; -1.0 when not defined
//   rotationPeriod  days; -1.0 when not defined
//   magnitude       absolute magnitude of a designated asteroid or comet
struct MotionDataSSO {
  SSO_ID id;
  Elements elements{};
  double orbitalPeriod = 0.0;
  double synodicPeriod = -1.0;
  double rotationPeriod = -1.0;
  float magnitude = 0.0f;
};

// ---- Designated objects (records handed to SetAimObject and its kin) ----
//
// The engine copies a record field by field into the slot of its kind; the caller keeps
// ownership of what it passes (a spacecraft trajectory is held by pointer only).

// 'astr': a catalogue asteroid: the Ephemix record, whose bytes 0-3 hold the number (int32)
// and bytes 4-7 and 8-11 the absolute magnitude H and the slope G (floats), little-endian.
// 'comt': a catalogue comet: the Ephemix record, number in bytes 0-3 (int32) and H in bytes
// 4-7 (float).
constexpr int kAsterNumberOffset = 0;
constexpr int kAsterHOffset = 4;
constexpr int kAsterGOffset = 8;
constexpr int kCometNumberOffset = 0;
constexpr int kCometHOffset = 4;

// 'TLE_': an Earth satellite: the 80-byte two-line element set of Ephemix (TLE_Vector), which
// carries no number: an id of kind 'TLE_' is served by the first slot holding one (aim, locate,
// additional). Numbered satellites from two-line elements go through 'uSCO' records.

// 'uAST': a user asteroid; elements about the Sun, ecliptic and equinox J2000.
struct SSO_UserAsteroid {
  std::int32_t number = 0;
  Elements elements{};
  float H = 0.0f;  // absolute magnitude
  float G = 0.15f; // slope parameter
};

// 'uCMT': a user comet; elements about the Sun, ecliptic and equinox J2000.
struct SSO_UserComet {
  std::int32_t number = 0;
  Elements elements{};
  float H = 0.0f;  // absolute magnitude
};

// 'uSCO': a user spacecraft: elements about a central body, or two-line elements.
//   frame  0 the elements refer to the ecliptic of J2000, 1 to the Earth's equator of J2000,
//          'TLE_' the record holds two-line elements (about the Earth), any other value the
//          central body's equator
struct SSO_UserSpacecraft {
  std::int32_t number = 0;
  std::uint32_t centralKind = SSO_Kind("plnt");
  std::int32_t centralNumber = 10;
  std::uint32_t frame = 0;
  Elements elements{};
  TLE_Vector tle{};
  long tleEpochDay = 0;        // } epoch of the two-line elements
  double tleEpochFraction = 0; // }
};

// 'scft': one time-tagged sample of a spacecraft trajectory; a trajectory is an array of
// samples in time order, ended by a sample whose number is -1 (it must outlive its use).
//   elements  q (pericentre distance, AU), e, i, Omega, omega, M (an anomaly at the sample's
//             instant), and a seventh angle kept with them; radians
struct SSO_TrajectorySample {
  std::int32_t number = -1;
  std::uint32_t bodyKind = SSO_Kind("plnt");
  std::int32_t bodyNumber = 10;
  double elements[7] = {};
  std::uint32_t frame = 0;
  long day = 0;
  double fraction = 0.0;
};

// 'star', 'gala', 'nebu', 'clst', 'dsnv', 'cnst', and the user's 'uSTR' and 'uDSO': a
// star-like object (equator J2000).
//   distance  light years; 999998 or more: unknown
struct SSO_StarLike {
  std::int32_t number = 0;
  double ra = 0.0;
  double dec = 0.0;
  double pmRA = 0.0;      // } rates of α and δ as Ephemix CalcProperMotionD applies them:
  double pmDec = 0.0;     // } the place moves by 100 × (Julian years since J2000) × rate
  double parallax = 0.0;  // milliarcseconds; 0 or 999998 and above: none
  double radialVelocity = 0.0;
  double distance = 999999.0;
  float magnitude = 20.0f;
  std::uint16_t extra = 0;
};

// ---- Plug-in libraries ----
//
// A plug-in is a shared object in the folder "EXT_DLL" beside the program whose upper-cased
// file name contains ".DLL" or ends in ".SO", exporting "InitSS_Object" with C linkage.
// COrbitane::InitSys calls it again and again while it returns true; each call delivers one
// body through its outputs (amend a body of the table, or add a 'plnt', 'moon' or 'scft').

// State of a body relative to its parent at an instant: out6 position (AU) and, with
// withVelocity, velocity (AU/day), equatorial J2000. Returns 0 on success.
typedef unsigned char (*SSO_StateFunction)(long day, double fraction, int number, bool withVelocity,
                                           double* out6);
// Visual magnitude of a body from the observer's (O) and the body's (B) heliocentric positions.
typedef unsigned char (*SSO_MagnitudeFunction)(long day, double fraction, const double* O, int number,
                                               const double* B, float* magnitude, double* phase);
// Pole right ascension and declination and prime-meridian angle (radians, equator J2000).
typedef void (*SSO_RotationFunction)(long day, double fraction, int number, double* alpha0, double* delta0,
                                     double* W);
// The export "InitSS_Object".
typedef bool (*SSO_InitFunction)(char* flag, std::uint32_t* kind, std::int32_t* number,
                                 std::uint32_t* parentKind, std::int32_t* parentNumber, double* radius,
                                 double* orbitalPeriod, double* rotationPeriod, double* flattening,
                                 double* gm, SSO_StateFunction* position, SSO_MagnitudeFunction* magnitude,
                                 SSO_RotationFunction* rotation);

// Calls made of one plug-in's "InitSS_Object" at most; a plug-in still answering true then
// is stopped with a trace line.
constexpr int kPluginCallLimit = 10000;

class SS_Object;
class DE406Reader;
namespace orbitane {
class SatTheory;
}

// ---- The ephemeris object ----

class ORBITANE_API COrbitane {
 public:
  // Empty table, default observer (surface of the Earth at 0, 0), fixed matrices computed.
  COrbitane();
  // Deletes the bodies, the theories, the DE406 reader; frees the plug-ins in load order.
  ~COrbitane();
  COrbitane(const COrbitane&) = delete;
  COrbitane& operator=(const COrbitane&) = delete;

  // ---- Body table ----

  // GetSS_Object: the table entry of id's kind and number (name and flag ignored), or null.
  // The object stays owned by COrbitane.
  SS_Object* GetSS_Object(const SSO_ID& id);
  // CheckSSO: true when the table holds id's kind and number.
  bool CheckSSO(SSO_ID* id);

  // ---- Lifecycle, time and observer ----

  // InitSys: creates the satellite theories, the DE406 reader (when dataPath is not empty
  // and names the folder of the DE406 files), the built-in bodies, the plug-in bodies and the
  // default asteroid orbit. False only when a satellite theory cannot be created.
  bool InitSys(char* dataPath);
  // SetTime: moves the current instant (normalised: day = whole part of day + fraction,
  // truncated toward zero) and recomputes the time-dependent matrices for it (a move below
  // 1e-8 day keeps them). An instant outside the served range (UsableInstant, ephemix.h)
  // leaves the engine without an instant: every computing call answers false until the next
  // usable one.
  void SetTime(long day, double fraction);
  // UpdateSys: SetTime, then the observer body's frame matrices, then the observer.
  void UpdateSys(long day, double fraction);
  // SetObserver: copies the record and places the observer (modes 0-3; other modes are
  // ignored). Mode 2 writes the geodetic latitude into the stored record and into *observer.
  void SetObserver(OBSERVER* observer);
  // SetT3: UpdateSys, then SaveT3Data.
  void SetT3(long day, double fraction);
  // SaveT3Data / RestoreT3Data: snapshot of the instant, the observer and every matrix.
  void SaveT3Data();
  void RestoreT3Data();
  // GetObserverVec2K: observer's heliocentric position (AU) and velocity (AU/day), six doubles.
  void GetObserverVec2K(double* out);
  // GetLocal2CelestialMtrx: topocentric matrix x transpose(body-fixed -> equator of date)
  // of the last surface observer.
  void GetLocal2CelestialMtrx(double* out);

  // The ecliptic-of-date matrix (rotation about x by the true obliquity) of the last
  // recomputation of the time-dependent matrices; nine doubles.
  const double* GetMtrxEclipticOfDate() const { return m_eclDate; }

  // ---- Positions and vectors (vel: 0 position, 3 doubles; non-zero also velocity, 6) ----

  // GetVecCentre2K: state relative to the object's central body.
  bool GetVecCentre2K(const SSO_ID& id, char vel, double* out);
  // GetHelVec2K: heliocentric state. out is cleared first.
  bool GetHelVec2K(const SSO_ID& id, char vel, double* out);
  // GetHelVecCur: heliocentric state turned to the equator of date (date matrix).
  bool GetHelVecCur(SSO_ID id, char vel, double* out);
  // GetRefVec2K: geometric state relative to the observer.
  bool GetRefVec2K(const SSO_ID& id, char vel, double* out);
  // GetRefVecCur: geometric state relative to the observer, equator of date.
  bool GetRefVecCur(SSO_ID id, char vel, double* out);
  // GetVec_PlEq: the central state in the body-fixed frame of the last surface observer.
  bool GetVec_PlEq(SSO_ID id, char vel, double* out);
  // Designated objects: copy the record for id's kind into the aim, locate or additional
  // slot (see the records above); a null data pointer leaves the slot unchanged, except
  // for 'scft', whose three trajectory pointers move together.
  void SetAimObject(SSO_ID id, void* data);
  void SetLocateObject(SSO_ID id, void* data);
  void SetAdditionalObject(SSO_ID id, void* data);
  // GetCentralBodyID: writes the body id moves around into central; returns 0.0.
  double GetCentralBodyID(SSO_ID id, SSO_ID& central);

  // ---- Apparent places and frames ----

  // GetRADec: out = (distance AU, RA, Dec) of the geometric observer-relative vector, of date
  // (ofDate) or J2000; the star-like aim object gives its catalogue place.
  bool GetRADec(SSO_ID id, double* out, bool ofDate);
  // GetRADecVis: apparent place (light time, observer motion, true equator of date when the
  // observer is on the Earth): out = (light-time distance AU, RA, Dec). lightTime: a first
  // guess of the light time in days, 0 to start from the geometric distance.
  bool GetRADecVis(const SSO_ID& id, double* out, double lightTime);
  // GetRADecVisStar: apparent place of a star: out = (1, RA, Dec) of date, vec the unit vector.
  bool GetRADecVisStar(StarObject* star, double* out, double* vec);
  // Horizon: azimuth from the north through the east, altitude above the horizon of the last
  // surface observer (no refraction). j2000: RA/Dec of J2000, else of date.
  void FromRAToAzm(bool j2000, double* ra, double* dec, double* azimuth, double* altitude);
  void FromAzmToRA(bool j2000, double* azimuth, double* altitude, double* ra, double* dec);
  // Ecliptic of date (true obliquity) and the orbit frame of a mode-0 observer.
  void FromRAToEclAng(bool j2000, double* ra, double* dec, double* lon, double* lat);
  void FromEclAngToRA(bool j2000, double* lon, double* lat, double* ra, double* dec);
  void FromRAToOrbAng(bool j2000, double* ra, double* dec, double* lon, double* lat);
  void FromOrbAngToRA(bool j2000, double* lon, double* lat, double* ra, double* dec);
  // GetMtrxPl_Eq: body-fixed -> equator of date matrix of a table body at the current instant.
  bool GetMtrxPl_Eq(SSO_ID id, double* m);
  // GetMtrxEq2K_PlEq: equator J2000 -> body equator (equator) and the rotation about the
  // body's pole (rotation) at an instant.
  bool GetMtrxEq2K_PlEq(SSO_ID id, long day, double fraction, double* equator, double* rotation);
  // SetMtrxEq2K_PlEq: the same at the current instant into the observer-body matrices.
  bool SetMtrxEq2K_PlEq(SSO_ID id);
  // GetMtrxTopo: horizon matrix of a place (its longitude and latitude); false for null.
  bool GetMtrxTopo(OBSERVER* obs, double* m);
  // GetMtrx_Eq2K_GalCur: equator J2000 -> galactic (x towards the centre, z towards the north
  // galactic pole; galactic coordinates are defined on the J2000 frame, so no precession).
  void GetMtrx_Eq2K_GalCur(double* m);
  // TransferLocationCoor: converts c from its frame to toFrame (0, 1, 2, 3, 5) in place.
  void TransferLocationCoor(SphCoor* c, char toFrame);

  // ---- Physical data, magnitudes, phases, motion (-1.0 for an object not in the table) ----

  double GetRadiEq(SSO_ID id);           // equatorial radius, km
  double GetOrbitalPeriod(SSO_ID id);    // days
  double GetPeriodRotation(SSO_ID id);   // days, negative for retrograde rotation
  double GetAngVelocity(SSO_ID id);      // radians per day; -1.0 when the period is 0
  double GetGravity(SSO_ID id);          // GM, AU^3/day^2
  double GetParentGravity(SSO_ID id);    // GM of the body it moves around
  // GetPolarAxes: out = pole RA, pole Dec, prime meridian at the current instant.
  bool GetPolarAxes(SSO_ID id, double* out);
  // GetMagnitude: visual magnitude for the current observer; mag starts at 20.0. False when
  // the object cannot be rated (then mag is 20.0).
  bool GetMagnitude(const SSO_ID& id, float* mag);
  // PhaseElongation: for the observer obs (the stored observer is put back): illuminated
  // fraction, signed elongation from the Sun (positive east), angle to the Moon, the Moon's
  // illuminated fraction and its age in whole days since the mean new moon.
  void PhaseElongation(OBSERVER obs, SSO_ID id, double& phase, double& elongation, double& moonDistance,
                       double& moonPhase, double& moonAge);
  // GetMotionInfoSSO: osculating elements and periods of m->id.
  void GetMotionInfoSSO(MotionDataSSO* m);

  // ---- Lists and constellations ----

  // Append the keys of all entries, or of the 'plnt', 'moon', 'astr', 'comt' entries, in
  // table order; the result is v's size afterwards.
  long GetFullList(std::vector<SSO_ID>* v);
  long GetPlanetsList(std::vector<SSO_ID>* v);
  long GetMoonsList(std::vector<SSO_ID>* v);
  long GetAstersList(std::vector<SSO_ID>* v);
  long GetCometsList(std::vector<SSO_ID>* v);
  // RADecInConstell: constellation 0-87 (alphabetical Latin names) of a direction given in
  // the equator and equinox of date; 255 when no boundary row holds it.
  unsigned char RADecInConstell(double ra, double dec);

  // Designated-object slots (defined inside the library).
  struct Slots;

 private:
  struct Snapshot {
    long day;
    double fraction;
    double matrixTime;
    double observerState[6];
    double observerOffset[6];
    bool dateWithNutation;
    double meanObliquity;
    double nutObliquity;
    double nutLongitude;
    double m[12][9];
  };

  ORBITANE_LOCAL bool BuildSystem(char* dataPath);
  ORBITANE_LOCAL void ApplyObserver(const OBSERVER& obs);
  ORBITANE_LOCAL void RecomputeMatrices();
  ORBITANE_LOCAL void SetDateMatrix();
  ORBITANE_LOCAL void LoadPlugins();
  ORBITANE_LOCAL void AddPluginBody(std::uint32_t kind, std::int32_t number, std::uint32_t parentKind, std::int32_t parentNumber,
                     const double* values, SSO_StateFunction position, SSO_MagnitudeFunction magnitude,
                     SSO_RotationFunction rotation);
  ORBITANE_LOCAL bool SurfacePoint(const OBSERVER& obs, double* bodyFixed, double* geodetic);
  ORBITANE_LOCAL bool DesignatedOrbitState(SSO_ID id, char vel, double* out);
  ORBITANE_LOCAL bool SpacecraftState(SSO_ID id, char vel, double* out);
  ORBITANE_LOCAL bool UserSpacecraftState(SSO_ID id, char vel, double* out);
  ORBITANE_LOCAL bool ElementsState(const double* elements7, std::uint32_t frame, long epochDay, double epochFraction,
                     bool fromSample, char vel, double* out);
  ORBITANE_LOCAL bool StarLikePlace(SSO_ID id, bool ofDate, double* out);
  ORBITANE_LOCAL bool RateDesignated(SSO_ID id, float* mag);

  // Body table (owned objects) and its sources.
  std::map<SSO_ID, SS_Object*> m_table;
  // The table's planets ('plnt' 0-10) and satellites ('moon' 301-999) by number, so that the
  // questions of a frame find their body without a search (null where the table has none).
  static constexpr int kIndexedPlanets = 11, kIndexedSlots = kIndexedPlanets + 699;
  SS_Object* m_indexed[kIndexedSlots] = {};
  ORBITANE_LOCAL void AddToTable(const SSO_ID& id, SS_Object* body);
  // The entry of another kind GetSS_Object found last (the table's entries live as long as
  // the table).
  std::uint32_t m_foundKind = 0;
  std::int32_t m_foundNumber = 0;
  SS_Object* m_found = nullptr;
  std::vector<void*> m_plugins;
  bool m_bodiesBuilt = false;  // InitSys has built the table (a second call keeps it)
  Slots* m_slots = nullptr;
  SSO_ID m_centralBody;
  SSO_ID m_frameBody;
  DE406Reader* m_de406 = nullptr;
  orbitane::SatTheory* m_theories[6] = {};  // Mars .. Pluto
  TLEConvert* m_tle = nullptr;

  // Current instant and the instant of the time-dependent matrices.
  long m_day = 0;
  double m_fraction = 0.0;
  double m_matrixTime = -1.0;

  OBSERVER m_observer;
  int m_observerMode = 2;
  double m_observerOffset[6] = {};
  double m_observerState[6] = {};
  bool m_dateMatrixWithNutation = true;

  // Matrices (row-major 3x3).
  double m_eq2ecl2000[9];  // equator J2000 -> ecliptic J2000 (fixed)
  double m_nutation[9];    // mean -> true equator of date
  double m_precession[9];  // equator J2000 -> mean equator of date
  double m_date[9];        // equator J2000 -> equator of date (with nutation on the Earth)
  double m_eclDate[9];     // equator of date -> ecliptic of date (true obliquity)
  double m_eq2eclDate[9];  // equator J2000 -> ecliptic of date
  double m_galactic[9];    // equator of date -> galactic
  double m_orbitFrame[9];  // equator J2000 -> orbit frame of the carrying body
  double m_topo[9];        // horizon matrix of the surface observer
  double m_bodyFixed[9];   // body-fixed -> equator of date
  double m_bodyRotation[9];
  double m_bodyEquator[9]; // equator J2000 -> the observer body's equator
  double m_eq2B1875[9];    // equator J2000 -> equator B1875.0 (fixed)
  double m_meanObliquity = 0.0;
  double m_nutObliquity = 0.0;
  double m_nutLongitude = 0.0;

  Snapshot m_t3{};

  // Default asteroid orbit (an 'astr' central body without elements of its own).
  Elements m_defaultAsteroid{};
};

// ---- Free functions ----

// psf1: out = (r, atan2(v1, v0) in [0, 2π), atan2(v2 / sqrt(v0² + v1²), 1)); r = 0 gives
// out = (0, 0, 0). Only the direction of v is used.
extern "C" ORBITANE_API void psf1(double* v, double r, double* out);

// LonLatForObjects: degree-minute-second records of a planetographic location with the
// letters of the body's convention: latText sign 'N' or 'S'; lonText sign 'W' for bodies
// counted westward (1, 4, 5, 6, 8 and their satellites but Triton), 'E' for eastward ones
// (2, 7, 9, Triton, the satellites of Uranus and Pluto), 'E'/'W' from the signed longitude
// for the Earth and the Moon; the Sun leaves lonText unwritten. Other kinds: plain angles.
extern "C" ORBITANE_API void LonLatForObjects(SSO_ID id, double lon, double lat, GMS* lonText, GMS* latText);

#endif  // ORBITANE_H
