// Pluto theory: Meeus's worked example, the series and the mean elements against DE405, and
// the choice between them at the ends of the series' span.
#include "theories/pluto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "planets_de405_reference.h"

namespace {

// Meeus, Astronomical Algorithms (2nd ed.), Example 37.a: 1992 October 13.0 TD,
// JDE 2448908.5: l = 232.74071 deg, b = 14.58782 deg, R = 29.711111 AU. Tolerance: half a unit
// of the last printed digit.
TEST(PlutoMeeusSeries, WorkedExample37a) {
  double l, b, r;
  PlutoMeeusSeries(2448908.5, &l, &b, &r);
  EXPECT_NEAR(l, 232.74071, 0.5e-5);
  EXPECT_NEAR(b, 14.58782, 0.5e-5);
  EXPECT_NEAR(r, 29.711111, 0.5e-6);
}

// Other bodies, and instants that are not numbers (a NaN state used to be reported as
// success), are refused with 111 and six zeros.
TEST(PlanetPluto, RefusesOtherBodiesAndNonFiniteInstants) {
  struct Case {
    int body;
    double fraction;
  };
  const Case cases[] = {{0, 0.0}, {1, 0.0}, {8, 0.0}, {10, 0.0}, {301, 0.0}, {9, NAN}, {9, INFINITY}};
  for (const Case& c : cases) {
    double out[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(PlanetPluto(2451545, c.fraction, c.body, true, out), 111) << "body " << c.body << " at " << c.fraction;
    for (double v : out) EXPECT_EQ(v, 0.0) << "body " << c.body << " at " << c.fraction;
  }
}

// Against DE405, 200 instants 1960-2060. The series: heliocentric direction within 1" and
// distance within one part in 206265 (measured 0.042" and 0.036"-equivalent); velocity (a
// forward difference over 0.9052 day) within 2e-4 of its size (measured 7.1e-5). The mean
// elements, at the same instants, as a check of the fallback's constants: within 300" (measured
// 228"; mean elements carry none of the periodic perturbations) and velocity within 1e-2
// (measured 4.0e-3); a wrong constant would be off by degrees.
TEST(PlanetPluto, AgreesWithDE405From1960To2060) {
  const std::vector<De405State> rows = ReadPlanetsDe405Reference();
  ASSERT_EQ(rows.size(), 1800u);
  double worstAngle = 0, worstDistance = 0, worstVelocity = 0;
  double worstElements = 0, worstElementsVelocity = 0;
  for (const De405State& r : rows) {
    if (r.body != 9) continue;
    const long day = static_cast<long>(std::floor(r.jd));
    double out[6], kepler[6];
    ASSERT_EQ(PlanetPluto(day, r.jd - day, 9, true, out), 0);
    PlutoMeanElementsState(day, r.jd - day, true, kepler);
    const double dv[3] = {out[3] - r.state[3], out[4] - r.state[4], out[5] - r.state[5]};
    const double dk[3] = {kepler[3] - r.state[3], kepler[4] - r.state[4], kepler[5] - r.state[5]};
    worstAngle = std::max(worstAngle, AngleArcsec(out, r.state));
    worstDistance = std::max(worstDistance, std::fabs(Norm3(out) - Norm3(r.state)) / Norm3(r.state) * 206264.8);
    worstVelocity = std::max(worstVelocity, Norm3(dv) / Norm3(r.state + 3));
    worstElements = std::max(worstElements, AngleArcsec(kepler, r.state));
    worstElementsVelocity = std::max(worstElementsVelocity, Norm3(dk) / Norm3(r.state + 3));
  }
  SCOPED_TRACE(testing::Message() << "series: " << worstAngle << "\", distance " << worstDistance
                                  << "\", velocity " << worstVelocity << "; elements: " << worstElements
                                  << "\", velocity " << worstElementsVelocity);
  EXPECT_LT(worstAngle, 1.0);
  EXPECT_LT(worstDistance, 1.0);
  EXPECT_LT(worstVelocity, 2e-4);
  EXPECT_LT(worstElements, 300.0);
  EXPECT_LT(worstElementsVelocity, 1e-2);
}

// The series serves 2415021.0 to 2488000.0, both included; outside, the mean elements.
TEST(PlanetPluto, SeriesSpanEndsAreIncluded) {
  struct Case {
    long day;
    double fraction;
    bool series;
  };
  const Case cases[] = {{2488000, 0.0, true}, {2488000, 0.5, false}, {2415021, 0.0, true},
                        {2415020, 0.5, false}, {2451545, 0.0, true},  {2305447, 0.0, false}};
  for (const Case& c : cases) {
    double out[6], kepler[6];
    ASSERT_EQ(PlanetPluto(c.day, c.fraction, 9, false, out), 0);
    PlutoMeanElementsState(c.day, c.fraction, false, kepler);
    double l, b, r;
    PlutoMeeusSeries(static_cast<double>(c.day) + c.fraction, &l, &b, &r);
    const bool fromElements = out[0] == kepler[0] && out[1] == kepler[1] && out[2] == kepler[2];
    EXPECT_EQ(fromElements, !c.series) << "JD " << c.day + c.fraction;
    if (c.series) {
      EXPECT_NEAR(Norm3(out), r, 1e-12) << "JD " << c.day + c.fraction;
    }
    // The two agree to a few minutes of arc where they meet, so the handover does not jump.
    EXPECT_LT(AngleArcsec(out, kepler), 300.0) << "JD " << c.day + c.fraction;
    EXPECT_EQ(out[3], 0.0);
  }
}

}  // namespace
