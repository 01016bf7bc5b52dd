// The answers of a sky frame (every body of the table: apparent place, magnitude and
// heliocentric state) at random instants of 1900-2100 against a table of the same answers
// written before the series were made faster (orbitane_refs/frame_answers_reference.txt,
// written by FrameAnswers.DISABLED_WriteTheTable on the code of commit b6e9387). The faster
// sums add their terms in another order, take the Moon's velocity from the derivative of its
// series and carry some shortcuts of stated bounds, so the answers may move, but only far
// within the theories' precision (the finest, VSOP87's for Mercury to Mars, is 1e-8 AU):
//   apparent direction 1e-4" (5e-10 rad), apparent distance 1e-10 AU or 1e-10 of itself;
//   heliocentric position 1e-10 AU, velocity 1e-10 AU/day, except the Moon's (below);
//   magnitude 0.0005 (the bound of the satellites' shortcuts).
// The Moon's velocity was a forward difference over 0.00027 day, off the derivative by up to
// half its acceleration times the step, 2e-8 AU/day; it is compared within 3e-8 AU/day (its
// positions stepped a minute on from the last frame move by that times the minute, 1.4e-11 AU).
//
// A second table (orbitane_refs/frame_answers_fine.txt, written by
// FrameAnswers.DISABLED_WriteTheFineTable on the code of commit a3a948c, 15 digits) holds the
// answers of other instants from before the satellites' series shared their arguments and
// Kepler's equation of the equinoctial elements turned its sines: those changes only round
// otherwise, and every answer stays within 1e-12 of itself (positions and velocities within
// 1e-12 of their length, directions within 1e-12 rad, magnitudes within 1e-6).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orbitane.h"

namespace {

const std::string kTable = std::string(QUORVANE_TEST_SOURCE_DIR) + "/orbitane_refs/frame_answers_reference.txt";
const std::string kFineTable = std::string(QUORVANE_TEST_SOURCE_DIR) + "/orbitane_refs/frame_answers_fine.txt";
const std::uint32_t MOON = SSO_Kind("moon");

// One body's answers: apparent distance, RA, Dec, magnitude, heliocentric state.
struct Answers {
  int frame = 0;
  int number = 0;
  std::uint32_t kind = 0;
  int served = 0;  // 1 when the body has a place at the instant (the outer satellites of
                   // Jupiter only in 1900-2049)
  double place[3] = {};
  double magnitude = 0;
  double state[6] = {};
};

// The frames: `count` random instants of 1900-2100 (a 64-bit LCG from seed) and, for the
// first `minutes`, the instant a minute later (answered from the states of the one before).
std::vector<double> Instants(int count = 40, int minutes = 10, std::uint64_t seed = 12345) {
  std::vector<double> jd;
  for (int k = 0; k < count; ++k) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    jd.push_back(2451545.0 - 36524.5 + static_cast<double>(seed >> 11) / 9007199254740992.0 * 73049.0);
    if (k < minutes) jd.push_back(jd.back() + 1.0 / 1440.0);
  }
  return jd;
}

// The instants of the fine table.
std::vector<double> FineInstants() { return Instants(14, 4, 20261213); }

// Every body's answers in every frame, asked as a sky frame asks them, for an observer at
// Vienna.
std::vector<Answers> AnswerFrames(const std::vector<double>& instants = Instants()) {
  COrbitane sys;
  char path[] = "";
  sys.InitSys(path);
  OBSERVER o;
  o.mode = 2;
  o.longitude = 16.37 * 0.017453292519943295;
  o.latitude = 48.2 * 0.017453292519943295;
  o.r = 0.18 / 149597870.66;
  sys.SetObserver(&o);
  std::vector<SSO_ID> bodies;
  sys.GetFullList(&bodies);
  std::vector<Answers> out;
  for (size_t f = 0; f < instants.size(); ++f) {
    const long day = static_cast<long>(instants[f]);
    sys.UpdateSys(day, instants[f] - static_cast<double>(day));
    for (const SSO_ID& id : bodies) {
      Answers a;
      a.frame = static_cast<int>(f);
      a.kind = id.kind;
      a.number = id.number;
      float mag = 20.0f;
      a.served = sys.GetRADecVis(id, a.place, 0.0) ? 1 : 0;
      sys.GetMagnitude(id, &mag);
      a.magnitude = mag;
      if (sys.GetHelVec2K(id, 1, a.state) != (a.served == 1)) ADD_FAILURE() << "place and state disagree " << id.number;
      out.push_back(a);
    }
  }
  return out;
}

double AngleArcsec(double ra1, double dec1, double ra2, double dec2) {
  const double u[3] = {std::cos(dec1) * std::cos(ra1), std::cos(dec1) * std::sin(ra1), std::sin(dec1)};
  const double v[3] = {std::cos(dec2) * std::cos(ra2), std::cos(dec2) * std::sin(ra2), std::sin(dec2)};
  const double d[3] = {u[0] - v[0], u[1] - v[1], u[2] - v[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * 206264.80624709636;
}

double Distance3(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// (1e-300 for a zero vector, the Sun's state: its changes are then 0)
double Length3(const double* a) { return std::max(std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), 1e-300); }

// The rows of a table; empty (with a failure) when it cannot be read.
std::vector<Answers> ReadTable(const std::string& path) {
  std::ifstream in(path);
  std::vector<Answers> table;
  if (!in) {
    ADD_FAILURE() << path;
    return table;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Answers a;
    s >> a.frame >> a.kind >> a.number >> a.served >> a.place[0] >> a.place[1] >> a.place[2] >> a.magnitude;
    for (double& v : a.state) s >> v;
    if (!s) {
      ADD_FAILURE() << line;
      return {};
    }
    table.push_back(a);
  }
  return table;
}

// Writes the answers of `instants` into the file named by ORBITANE_FRAME_TABLE.
void WriteTable(const std::vector<double>& instants) {
  const char* path = std::getenv("ORBITANE_FRAME_TABLE");
  ASSERT_NE(path, nullptr);
  std::FILE* f = std::fopen(path, "w");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "# frame kind number served distance(AU) RA Dec(rad) magnitude x y z(AU) vx vy vz(AU/day)\n");
  for (const Answers& a : AnswerFrames(instants)) {
    std::fprintf(f, "%d %u %d %d %.15g %.15g %.15g %.9g", a.frame, a.kind, a.number, a.served, a.place[0], a.place[1],
                 a.place[2], a.magnitude);
    for (double v : a.state) std::fprintf(f, " %.15g", v);
    std::fprintf(f, "\n");
  }
  std::fclose(f);
}

// Calls compare(now, table row, label) for each body served in both, after checking that the
// rows are the same bodies and served alike.
template <typename Compare>
void CompareServed(const std::vector<Answers>& now, const std::vector<Answers>& table, Compare compare) {
  ASSERT_EQ(now.size(), table.size());
  for (size_t i = 0; i < now.size(); ++i) {
    const Answers &a = now[i], &b = table[i];
    ASSERT_EQ(a.number, b.number);
    const std::string what = "frame " + std::to_string(a.frame) + " body " + std::to_string(a.number);
    ASSERT_EQ(a.served, b.served) << what;
    if (a.served) compare(a, b, what);
  }
}

TEST(FrameAnswers, StayWithinTheTheoriesPrecision) {
  const std::vector<Answers> table = ReadTable(kTable);
  ASSERT_FALSE(table.empty());
  double worstAngle = 0, worstPosition = 0, worstVelocity = 0, worstMagnitude = 0;
  CompareServed(AnswerFrames(), table, [&](const Answers& a, const Answers& b, const std::string& what) {
    const double angle = AngleArcsec(a.place[1], a.place[2], b.place[1], b.place[2]);
    EXPECT_LT(angle, 1e-4) << what;
    EXPECT_NEAR(a.place[0], b.place[0], std::max(1e-10, 1e-10 * b.place[0])) << what;
    EXPECT_NEAR(a.magnitude, b.magnitude, 0.0005) << what;
    const double position = Distance3(a.state, b.state), velocity = Distance3(a.state + 3, b.state + 3);
    EXPECT_LT(position, 1e-10) << what;
    EXPECT_LT(velocity, a.kind == MOON && a.number == 301 ? 3e-8 : 1e-10) << what;
    worstAngle = std::max(worstAngle, angle);
    worstPosition = std::max(worstPosition, position);
    if (!(a.kind == MOON && a.number == 301)) worstVelocity = std::max(worstVelocity, velocity);
    worstMagnitude = std::max(worstMagnitude, std::fabs(a.magnitude - b.magnitude));
  });
  std::printf("largest changes: direction %.2g\", position %.2g AU, velocity %.2g AU/day (the Moon's aside), "
              "magnitude %.2g\n",
              worstAngle, worstPosition, worstVelocity, worstMagnitude);
}

// Every answer of the fine table's frames within 1e-12 of itself (15 digits are written:
// their rounding is 5e-16 of a value).
TEST(FrameAnswers, AgreeWithTheFineTableToARoundingOfTheSums) {
  const std::vector<Answers> table = ReadTable(kFineTable);
  ASSERT_FALSE(table.empty());
  double worst[4] = {};  // direction, distance, position, velocity: relative
  CompareServed(AnswerFrames(FineInstants()), table, [&](const Answers& a, const Answers& b, const std::string& what) {
    const double change[4] = {AngleArcsec(a.place[1], a.place[2], b.place[1], b.place[2]) / 206264.80624709636,
                              std::fabs(a.place[0] - b.place[0]) / b.place[0],
                              Distance3(a.state, b.state) / Length3(b.state),
                              Distance3(a.state + 3, b.state + 3) / Length3(b.state + 3)};
    for (int k = 0; k < 4; ++k) {
      EXPECT_LE(change[k], 1e-12) << what << " quantity " << k;
      worst[k] = std::max(worst[k], change[k]);
    }
    EXPECT_NEAR(a.magnitude, b.magnitude, 1e-6) << what;
  });
  std::printf("largest relative changes: direction %.2g rad, distance %.2g, position %.2g, velocity %.2g\n",
              worst[0], worst[1], worst[2], worst[3]);
}

// Write the tables (run with --gtest_also_run_disabled_tests and
// --gtest_filter=FrameAnswers.DISABLED_WriteTheTable or ...WriteTheFineTable) into the file
// named by ORBITANE_FRAME_TABLE.
TEST(FrameAnswers, DISABLED_WriteTheTable) { WriteTable(Instants()); }
TEST(FrameAnswers, DISABLED_WriteTheFineTable) { WriteTable(FineInstants()); }

}  // namespace
