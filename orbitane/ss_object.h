// SS_Object: one body of COrbitane's table and the evaluation of its state.
//
// Three concrete kinds over the base: SS_Planet ('plnt', the Sun and the planets), SS_Moon
// ('moon', natural satellites) and SS_Spacecraft ('scft', added by plug-ins). A body's
// heliocentric state comes, in this order, from a plug-in's position function (relative to
// the parent, to which the parent's heliocentric state is added), the DE406 files, the
// VSOP87 series (planets 1-8) or the Pluto theory (9); a satellite's is its planet's plus its
// planet-centred state from the DE406 files (the Moon), the lunar series (the Moon's hook)
// or its planet's satellite theory. States are six doubles, position (AU) then velocity
// (AU/day), equatorial J2000, and are cached per body for the last instant.
//
// What a cache or a step answers equals a fresh evaluation: exactly for the instant it
// holds, within the stated step precision of a position near it. A velocity is never
// stepped: it comes from the state of that very instant or from a new evaluation, so that no
// answer depends on what was asked before. Instants outside the served range
// (UsableInstant) and sources answering with non-finite values give kStateNotServed.
//
// Internal to liborbitane.
#ifndef ORBITANE_SS_OBJECT_H
#define ORBITANE_SS_OBJECT_H

#include "orbitane.h"

// Result of a state operation when no source serves the body.
constexpr int kStateNotServed = 111;
// A cached state serves a request within this many days of its instant (under a
// microsecond: the rounding of an instant written as another (day, fraction) pair; the Earth
// moves 3 cm in it).
constexpr double kStateCacheDays = 1e-11;
// Magnitude of a body that no rule has rated.
constexpr float kMagnitudeNone = 20.0f;

class SS_Object {
 public:
  SS_Object(std::int32_t number, double radius, double orbitalPeriod, double rotationPeriod, double flattening,
            double gm, SS_Object* parent);
  virtual ~SS_Object() = default;
  SS_Object(const SS_Object&) = delete;
  SS_Object& operator=(const SS_Object&) = delete;

  // 1. The Moon keeps an ephemeris hook; the other kinds ignore it.
  virtual void SetHook(SSO_StateFunction hook);
  // 2, 3. Replace the rotation and the magnitude function.
  virtual void SetRotationFunction(SSO_RotationFunction function);
  virtual void SetMagnitudeFunction(SSO_MagnitudeFunction function);
  // 4. Heliocentric state at (day, fraction) into out (3 or 6 doubles); 0, or 111 when no
  //    source serves the body (or a source's own code).
  virtual int GetHelioState(long day, double fraction, bool withVelocity, double* out);
  // 5. Pole RA, pole Dec and prime meridian (radians); 0, π/2, 0 without a rotation function.
  virtual void GetRotation(long day, double fraction, double* alpha0, double* delta0, double* W);
  // 6. State relative to the central body.
  virtual int GetCentralState(long day, double fraction, bool withVelocity, double* out);
  // 7. GM of the body it moves around, AU^3/day^2; -1.0 when unknown.
  virtual double GetCentralGM();

  // The magnitude call: 20.0 first; the magnitude function, when there is one, rates the body
  // from the observer's (O) and its own (B) heliocentric positions. Returns the function's
  // result, or 111 without a function.
  int RateMagnitude(long day, double fraction, const double* O, const double* B, float* magnitude);

  void SetPositionFunction(SSO_StateFunction function) { position = function; }
  // Drops every stored state (a source has changed).
  virtual void ForgetStates() {
    cacheLevel = -1;
    centralCacheLevel = -1;
  }

  // Fields (units: km, days, AU^3/day^2, radians).
  std::int32_t number;
  double radius;
  double orbitalPeriod;
  double rotationPeriod;
  double flattening;
  double gm;
  // The heliocentric state of the last instant asked (level -1 empty, 0 position, 1 with
  // velocity) and the central state of the body's last evaluation.
  long cacheDay = 0;
  double cacheFraction = 0.0;
  signed char cacheLevel = -1;
  double cache[6] = {};
  long centralCacheDay = 0;
  double centralCacheFraction = 0.0;
  signed char centralCacheLevel = -1;
  double central[6] = {};
  double magnitudeLevel = 20.0;
  SSO_MagnitudeFunction magnitude = nullptr;
  SSO_StateFunction position = nullptr;
  double rotationElements[3] = {};
  SSO_RotationFunction rotation = nullptr;
  SS_Object* parent;
  DE406Reader* de406 = nullptr;              // planets and the Moon
  orbitane::SatTheory* satTheory = nullptr;  // satellites of Mars to Pluto

 protected:
  // Days from the instant (fromDay, fromFraction) to (day, fraction), both of the served range.
  static double DaysFrom(long fromDay, double fromFraction, long day, double fraction) {
    return static_cast<double>(day - fromDay) + (fraction - fromFraction);
  }
  // A state stored at (storedDay, storedFraction) with `level` answers for (day, fraction).
  static bool Fresh(long storedDay, double storedFraction, signed char level, long day, double fraction,
                    bool withVelocity);
  void StoreCache(long day, double fraction, bool withVelocity);
  // The plug-in path shared by every kind (the base GetHelioState).
  int PluginHelioState(long day, double fraction, bool withVelocity, double* out);
};

// Within reach of one of its last two evaluations a planet's position (never its velocity) is
// carried by a second-order Taylor step under the Sun's attraction instead of a new series
// evaluation: for the Earth within this many days (its series carry the Moon's pull, which
// the step leaves out: the position stays within 2 m of the series'), for the others within
// 1.3e-4 of their period (the step's error stays below 2e-10 of the orbit's size, 0.00004"
// seen from the Earth). Light-time iterations and the satellites of a planet, each a little
// before the instant, then share one evaluation. A velocity asked for is evaluated afresh
// (the step's would differ from the series' by millimetres per second: the Earth's by up to
// 8 mm/s, which moves an apsis by minutes).
constexpr double kExtrapolationDays = 0.003;

class SS_Planet : public SS_Object {
 public:
  using SS_Object::SS_Object;
  int GetHelioState(long day, double fraction, bool withVelocity, double* out) override;
  int GetCentralState(long day, double fraction, bool withVelocity, double* out) override;
  double GetCentralGM() override;
  void ForgetStates() override {
    SS_Object::ForgetStates();
    previousLevel = -1;
  }

 private:
  // A stepped position near one of the last two evaluations into out (3 doubles).
  bool Extrapolate(long day, double fraction, double* out);

  // The evaluation before the cached one (an apparent place alternates between the instant
  // and the instant less the light time).
  long previousDay = 0;
  double previousFraction = 0.0;
  signed char previousLevel = -1;
  double previous[6] = {};
};

// A satellite's planet-centred state keeps its last two evaluations (each with velocity); near
// one its position (never its velocity) is carried by a second-order Taylor step under the
// planet's attraction, as far as the step stays within about 1e-9 AU (150 m; a few minutes
// for Phobos and Io, under an hour for the Moon) and never beyond this many days.
// It serves the passes of a light-time iteration and neighbouring instants.
constexpr double kSatelliteExtrapolationDays = 0.05;
// Reach of the step for a magnitude (longer than the light time of Neptune's satellites).
constexpr double kSatelliteRoughDays = 0.25;

class SS_Moon : public SS_Object {
 public:
  using SS_Object::SS_Object;
  void SetHook(SSO_StateFunction hook) override;
  int GetHelioState(long day, double fraction, bool withVelocity, double* out) override;
  int GetCentralState(long day, double fraction, bool withVelocity, double* out) override;
  double GetCentralGM() override;
  void ForgetStates() override {
    SS_Object::ForgetStates();
    previousCentralLevel = -1;
  }

  SSO_StateFunction hook = nullptr;

  // RoughHelioPosition: the heliocentric position for a magnitude: the planet-centred part is
  // stepped from an earlier evaluation (within kSatelliteRoughDays) when the step's error
  // stays below 1e-4 of the distance from the observer (at most 0.0005 mag), or taken as it
  // is when the satellite cannot have moved that far since (a fast satellite over a light
  // time), else evaluated as GetHelioState. observer: the observer's heliocentric position.
  int RoughHelioPosition(long day, double fraction, const double* observer, double* out3);

 private:
  // One of the two kept planet-centred states (0 the last evaluation, 1 the one before): days
  // from it to (day, fraction), its level and its values.
  struct CentralSlot {
    double since;
    signed char level;
    const double* state;
  };
  CentralSlot Slot(int slot, long day, double fraction) const;
  void SwapCentral();
  // rough: any step within reach (the caller has bounded its error).
  bool ExtrapolateCentral(long day, double fraction, bool withVelocity, double* out,
                          double reach = kSatelliteExtrapolationDays, bool rough = false);

  long previousCentralDay = 0;
  double previousCentralFraction = 0.0;
  signed char previousCentralLevel = -1;
  double previousCentral[6] = {};
};

class SS_Spacecraft : public SS_Object {
 public:
  using SS_Object::SS_Object;
  int GetHelioState(long day, double fraction, bool withVelocity, double* out) override;
};

#endif  // ORBITANE_SS_OBJECT_H
