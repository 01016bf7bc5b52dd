// ET-UT table: the classical records against TAI − UTC of ERFA (eraDat), the observed
// records against the IERS EOP C04 series that Debian's python3-astropy ships, the cubic
// segments against their published coefficients, continuity at the joints, and answers
// that do not depend on the order of the queries.
#include <gtest/gtest.h>

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ephemix.h"
#include "etut_table.h"

namespace {

constexpr double kTtMinusTai = 32.184;  // seconds
const char* const kC04 = "/usr/lib/python3/dist-packages/astropy/utils/iers/data/eopc04_IAU2000.62-now";

double Centuries(double jd) { return (jd - 2451545.0) / 36525.0; }

double AtDate(short y, short m, short d, short h = 0, short mi = 0, double s = 0) {
  long day;
  double fraction;
  DJ(&day, &fraction, y, m, d, h, mi, s);
  return ET_UT::Get(day, fraction);
}

// Get before any Init must answer from the table (it is a constant), and Init/Finish only
// count: an unbalanced Finish or an unreadable path changes nothing.
TEST(EtUt, UsableWithoutInitAndAfterFinish) {
  const double before = ET_UT::Get(2451545, 0);
  EXPECT_EQ(before, 64.184);
  ET_UT::Finish();
  EXPECT_TRUE(ET_UT::Init(nullptr));
  char missing[] = "/nonexistent/deltat.dat";
  EXPECT_TRUE(ET_UT::Init(missing));
  ET_UT::Finish();
  EXPECT_EQ(ET_UT::Get(2451545, 0), before);
  ET_UT::Finish();
  ET_UT::Finish();
  EXPECT_EQ(ET_UT::Get(2451545, 0), before);
}

// From 1973 the records are 32.184 s + TAI − UTC; every day at noon UTC.
TEST(EtUt, RecordsFrom1973AreTaiMinusUtcOfErfa) {
  int failures = 0;
  for (long n = 2441684; n <= 2451910 && failures < 5; ++n) {  // 1973-01-01 .. 2000-12-31
    int iy, im, id;
    double fd, dat;
    ASSERT_EQ(eraJd2cal(n, 0.0, &iy, &im, &id, &fd), 0);
    ASSERT_EQ(eraDat(iy, im, id, 0.5, &dat), 0);
    const double got = ET_UT::Get(n, 0.0);
    if (std::fabs(got - (kTtMinusTai + dat)) > 1e-9) {
      ADD_FAILURE() << iy << "-" << im << "-" << id << ": want " << kTtMinusTai + dat << " got " << got;
      ++failures;
    }
  }
}

// From 2001 the records are yearly means of TT − UT1 from the C04 series; each day of
// 2001-2022 lies within 0.5 s of its record (the largest yearly drift of ΔT in that span
// is about 0.5 s, so half of it either side of the mean plus margin).
TEST(EtUt, ObservedRecordsFollowTheC04Series) {
  std::ifstream f(kC04);
  ASSERT_TRUE(f) << "IERS C04 series not found: " << kC04 << " (python3-astropy)";
  std::string line;
  int days = 0;
  double worst = 0;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    int y, m, d;
    double mjd, x, yp, ut1utc;
    if (!(in >> y >> m >> d >> mjd >> x >> yp >> ut1utc) || y < 2001) continue;
    double dat;
    ASSERT_EQ(eraDat(y, m, d, 0.0, &dat), 0);
    const double observed = kTtMinusTai + dat - ut1utc;
    const long n = static_cast<long>(mjd + 2400000.5);  // 0h UTC is (n, 0.5)
    const double got = ET_UT::Get(n, 0.5);
    worst = std::max(worst, std::fabs(got - observed));
    ASSERT_NEAR(got, observed, 0.5) << y << "-" << m << "-" << d;
    ++days;
  }
  EXPECT_GT(days, 7900);
  RecordProperty("worst_seconds", std::to_string(worst));
}

// The cubic segments of the long-term table (the published coefficients), at instants
// outside the yearly records.
TEST(EtUt, SegmentsFollowTheirCubics) {
  struct {
    double jd, c0, c1, c2, c3;
  } cases[] = {
      {1000000.0, 184.4, 111.6, 31.0, 0},
      {1700000.0, -31527.7, -4773.29, -212.0889, -3.93731},
      {2000000.0, 6833.0, 1996.25, 186.1189, 3.87068},
      {2100000.0, -116.0, -88.45, -22.3509, -3.07831},
      {2300000.0, -782.0, -454.81, -84.8571, -6.47619},
      {2600000.0, 65.4, 111.6, 31.0, 0},  // 2406, after the joint's century
      {5373484.0, 65.4, 111.6, 31.0, 0},
  };
  for (const auto& k : cases) {
    const double T = Centuries(k.jd);
    const double want = k.c0 + k.c1 * T + k.c2 * T * T + k.c3 * T * T * T;
    const long day = static_cast<long>(k.jd);
    EXPECT_NEAR(ET_UT::Get(day, k.jd - day), want, 1e-9 * std::fabs(want) + 1e-9) << k.jd;
  }
}

// Worked values of the classical table: the later record answers where two meet.
TEST(EtUt, WorkedRecordValues) {
  EXPECT_EQ(ET_UT::Get(2451545, 0), 64.184) << "2000 January 1, 12:00";
  EXPECT_EQ(AtDate(1998, 12, 31, 24), 64.184) << "shared boundary: the later record";
  EXPECT_EQ(AtDate(1998, 12, 31, 23, 59, 59), 63.184);
  EXPECT_EQ(AtDate(1743, 6, 1), 13) << "1743 lies in two records";
  EXPECT_EQ(AtDate(1774, 6, 1), 17) << "1774 lies in two records";
  EXPECT_EQ(AtDate(1742, 6, 1), 12);
  EXPECT_NEAR(AtDate(1650, 7, 1), 48, 0);
  EXPECT_NEAR(AtDate(1658, 7, 1), 40, 1e-12) << "a run built by adding the step";
  EXPECT_NEAR(AtDate(1864, 7, 1), 6.4, 1e-12);
  EXPECT_EQ(AtDate(1972, 3, 1), 41.17);
  EXPECT_EQ(AtDate(1972, 9, 1), 42.184);
}

// The answer at an instant is the same whatever was asked before: each instant asked
// after a query far away, after its neighbours, and in shuffled order.
TEST(EtUt, AnswersDoNotDependOnEarlierQueries) {
  const etut::Table& t = etut::TheTable();
  std::vector<double> probes = {-1e6, -1.0, 0.0, 1538800.0, 1830633.0, 2086308.0, 2177621.0, 2323711.0,
                                5373484.0, 5373485.0, 6e6};
  for (const auto& r : t.records) {
    probes.push_back(r.start);
    probes.push_back(r.end);
    probes.push_back(0.5 * (r.start + r.end));
  }
  for (const auto& s : t.segments) {
    probes.push_back(s.start);
    probes.push_back(s.end);
  }
  auto get = [](double jd) {
    const long day = static_cast<long>(std::floor(jd));
    return ET_UT::Get(day, jd - day);
  };
  // Reference: every probe asked right after a query that leaves the caches elsewhere.
  std::vector<double> fresh;
  for (double jd : probes) {
    get(2100000.0);  // a segment
    get(2440000.0);  // a record
    fresh.push_back(get(jd));
  }
  std::mt19937 rng(7);
  for (int round = 0; round < 3; ++round) {
    std::vector<std::size_t> order(probes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (round == 1) std::reverse(order.begin(), order.end());
    if (round == 2) std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t i : order) ASSERT_EQ(get(probes[i]), fresh[i]) << "JD " << std::to_string(probes[i]);
  }
  // Beyond the ends the first and the last segment extrapolate, whatever came before.
  get(2100000.0);
  EXPECT_NEAR(get(-36525.0), 184.4 + 111.6 * Centuries(-36525.0) + 31.0 * std::pow(Centuries(-36525.0), 2), 1e-6);
  get(2100000.0);
  EXPECT_NEAR(get(6e6), 65.4 + 111.6 * Centuries(6e6) + 31.0 * std::pow(Centuries(6e6), 2), 1e-6);
}

// No jump where the records meet each other or the extrapolation: the last classical
// record and the first observed one, the last observed record and the cubic after it,
// and the end of the joining century.
TEST(EtUt, ContinuousAtTheJoints) {
  const double eps = 1.0 / 86400;  // one second, in days
  EXPECT_NEAR(AtDate(2001, 1, 1), AtDate(2000, 12, 31, 23, 59, 59), 0.1) << "2000/2001";
  const double lastRecord = AtDate(2026, 12, 31, 12);
  EXPECT_NEAR(AtDate(2027, 1, 1, 0, 0, 1), lastRecord, 1e-6) << "records to extrapolation";
  EXPECT_NEAR(AtDate(2027, 1, 1, 0, 0, 1), 69.2, 0.3) << "2027 starts from the observed level";
  const double blendEnd = 2497930.0;
  const long d = static_cast<long>(blendEnd);
  EXPECT_NEAR(ET_UT::Get(d, -eps), ET_UT::Get(d, eps), 1e-6) << "end of the joining century";
  // ΔT grows monotonically over the joining century (no overshoot).
  double previous = lastRecord;
  for (long day = 2461407; day <= 2497930; day += 365) {
    const double v = ET_UT::Get(day, 0);
    EXPECT_GE(v, previous) << day;
    previous = v;
  }
}

}  // namespace
