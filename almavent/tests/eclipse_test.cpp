// Tests of the eclipse search against NASA's catalogues of lunar and solar eclipses
// (Espenak, read at run time from the shared data folder) and against local circumstances
// computed from the Besselian elements of the Five Millennium Canon
// (tools/almaventrefs/canon_local.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>

#include "refs.h"

namespace {

struct Cataloged {
  double greatest;  // Julian date: lunar UT, solar TD
  char type;        // N P T (lunar); P A T H (solar)
  double gamma;
  double penumbral;  // lunar: penumbral magnitude; solar: magnitude
  double umbral;     // lunar: umbral magnitude
};

std::string WithoutTags(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::regex_replace(text, std::regex("<[^>]*>"), "");
}

int Month(const std::string& m) {
  static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int k = 0; k < 12; ++k)
    if (m == names[k]) return k + 1;
  return 0;
}

// Lunar catalogue rows: "  1902 Apr 22  18:53   T+ 120  -0.268  2.426  1.337 ...".
std::vector<Cataloged> Lunar(const char* file, double from, double to) {
  std::vector<Cataloged> out;
  std::istringstream text(WithoutTags(std::string(QUORVANE_SHARED_DATA) + "/reference/eclipses/" + file));
  static const std::regex row(R"(^\s+(-?\d{4}) (\w{3}) (\d{2})\s+(\d{2}):(\d{2})\s+([NPT])\S*\s+\d+\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+))");
  std::string line;
  std::smatch m;
  while (std::getline(text, line)) {
    if (!std::regex_search(line, m, row)) continue;
    const double t = refs::Date(std::stoi(m[1]), Month(m[2]), std::stoi(m[3]), std::stoi(m[4]) + std::stoi(m[5]) / 60.0);
    if (t < from || t >= to) continue;
    out.push_back({t, m[6].str()[0], std::stod(m[7]), std::stod(m[8]), std::stod(m[9])});
  }
  return out;
}

// Solar catalogue rows: "09283  1901 May 18  05:33:48     -1  -1220  136   T   -0.3626  1.0680 ...".
std::vector<Cataloged> Solar(const char* file, double from, double to) {
  std::vector<Cataloged> out;
  std::istringstream text(WithoutTags(std::string(QUORVANE_SHARED_DATA) + "/reference/eclipses/" + file));
  static const std::regex row(
      R"(^\d{5}\s+(-?\d{4}) (\w{3}) (\d{2})\s+(\d{2}):(\d{2}):(\d{2})\s+-?\d+\s+-?\d+\s+\d+\s+([PATH])\S*\s+(-?[\d.]+)\s+(-?[\d.]+))");
  std::string line;
  std::smatch m;
  while (std::getline(text, line)) {
    if (!std::regex_search(line, m, row)) continue;
    const double t = refs::Date(std::stoi(m[1]), Month(m[2]), std::stoi(m[3]),
                                std::stoi(m[4]) + std::stoi(m[5]) / 60.0 + std::stoi(m[6]) / 3600.0);
    if (t < from || t >= to) continue;
    out.push_back({t, m[7].str()[0], std::stod(m[8]), std::stod(m[9]), 0.0});
  }
  return out;
}

std::vector<ECLIPSE> Search(short kind, double from, double to) {
  CQVEclipses search(refs::Engine());
  search.InitSearch(from, to);
  search.SearchEclipses(kind);
  return search.Results();
}

double Greatest(const ECLIPSE& e) { return double(e.day) + e.maximum; }

// Every catalogued eclipse is found once and nothing else is. A penumbral lunar eclipse of
// magnitude below 0.005 lies within the measured agreement of the penumbra's radius (worst
// 0.004 in magnitude over 1900-2100), so at the threshold it may be in either list.
constexpr double kThreshold = 0.005;
template <class Check>
void Match(const std::vector<ECLIPSE>& found, const std::vector<Cataloged>& want, Check&& check) {
  std::vector<bool> used(want.size(), false);
  for (const ECLIPSE& e : found) {
    std::size_t best = want.size();
    for (std::size_t k = 0; k < want.size(); ++k)
      if (std::fabs(want[k].greatest - Greatest(e)) < 1.0) best = k;
    if (best == want.size()) {
      if (e.type == 7 && e.magnitude < kThreshold) continue;
      ADD_FAILURE() << "eclipse not in the catalogue at JD " << Greatest(e) << " type " << e.type
                    << " magnitude " << e.magnitude << " gamma " << e.gamma;
      continue;
    }
    EXPECT_FALSE(used[best]) << "reported twice: JD " << want[best].greatest;
    used[best] = true;
    check(e, want[best]);
  }
  for (std::size_t k = 0; k < want.size(); ++k)
    if (!(want[k].type == 'N' && want[k].penumbral < kThreshold)) {
      EXPECT_TRUE(used[k]) << "catalogued eclipse missing: JD " << want[k].greatest << " type " << want[k].type;
    }
}

short LunarType(char c) { return c == 'N' ? 7 : c == 'P' ? 4 : 1; }
short SolarType(char c) { return c == 'T' ? 1 : c == 'H' ? 2 : c == 'A' ? 3 : 4; }

const double k1900 = 2415020.5;  // 1900 January 1, 0h
const double k2101 = 2488434.5;  // 2101 January 1, 0h

// Lunar eclipses of 1900-2100 from the engine's Sun and Moon (the shadow enlarged by 2%).
// Measured worst cases over the 200 years: greatest eclipse 0.75 min (the catalogue gives
// whole minutes), gamma 0.0007, umbral magnitude 0.0040, penumbral magnitude 0.0038.
TEST(LunarEclipses, Catalogue1900To2100) {
  std::vector<Cataloged> want;
  for (const char* file : {"le1801.html", "le1901.html", "le2001.html"}) {
    auto part = Lunar(file, k1900, k2101);
    want.insert(want.end(), part.begin(), part.end());
  }
  ASSERT_GT(want.size(), 450u);
  const auto found = Search(1, k1900, k2101);
  double worstTime = 0, worstGamma = 0, worstUmbral = 0, worstPenumbral = 0;
  Match(found, want, [&](const ECLIPSE& e, const Cataloged& c) {
    EXPECT_EQ(e.type, LunarType(c.type)) << "JD " << c.greatest;
    worstTime = std::max(worstTime, std::fabs(Greatest(e) - c.greatest));
    worstGamma = std::max(worstGamma, std::fabs(e.gamma - c.gamma));
    if (e.type == 7)
      worstPenumbral = std::max(worstPenumbral, std::fabs(e.magnitude - c.penumbral));
    else
      worstUmbral = std::max(worstUmbral, std::fabs(e.magnitude - c.umbral));
    if (e.type == 1) {
      EXPECT_LT(e.begin, e.centralBegin);
      EXPECT_LT(e.centralBegin, e.maximum);
      EXPECT_LT(e.maximum, e.centralEnd);
      EXPECT_LT(e.centralEnd, e.end);
    }
  });
  EXPECT_LT(worstTime, 1.5 * refs::kMinute);
  EXPECT_LT(worstGamma, 0.002);
  EXPECT_LT(worstUmbral, 0.008);
  EXPECT_LT(worstPenumbral, 0.008);
  std::printf("lunar 1900-2100: %zu eclipses; worst: greatest %.2f min, gamma %.4f, umbral %.4f, penumbral %.4f\n",
              found.size(), worstTime / refs::kMinute, worstGamma, worstUmbral, worstPenumbral);
}

TEST(LunarEclipses, Every1701To1900EclipseFound) {
  std::vector<Cataloged> want;
  for (const char* file : {"le1701.html", "le1801.html"}) {
    auto part = Lunar(file, 2342337.5, k1900);  // 1701 January 1 to 1900
    want.insert(want.end(), part.begin(), part.end());
  }
  ASSERT_GT(want.size(), 450u);
  Match(Search(1, 2342337.5, k1900), want, [](const ECLIPSE& e, const Cataloged& c) {
    EXPECT_EQ(e.type, LunarType(c.type)) << "JD " << c.greatest;
  });
}

// Solar eclipses of 1900-2100 from the engine's Besselian elements; greatest eclipse where
// x^2 + y^2 is least. Measured worst cases: greatest eclipse 0.03 min, gamma 0.0001,
// magnitude 0.0006; held to what the catalogue's digits and the two ephemerides support.
TEST(SolarEclipses, Catalogue1900To2100) {
  std::vector<Cataloged> want;
  for (const char* file : {"se1801.html", "se1901.html", "se2001.html"}) {
    auto part = Solar(file, k1900, k2101);
    want.insert(want.end(), part.begin(), part.end());
  }
  ASSERT_GT(want.size(), 450u);
  const auto found = Search(0, k1900, k2101);
  double worstTime = 0, worstGamma = 0, worstMag = 0;
  Match(found, want, [&](const ECLIPSE& e, const Cataloged& c) {
    EXPECT_EQ(e.type, SolarType(c.type)) << "JD " << c.greatest << " gamma " << c.gamma;
    EXPECT_EQ(e.found, 1);
    EXPECT_EQ(e.central, std::fabs(c.gamma) > 0.9972 ? 6 : 5) << "JD " << c.greatest;
    EXPECT_LT(e.begin, e.maximum);
    EXPECT_LT(e.maximum, e.end);
    // In dynamical time: the catalogue gives greatest eclipse in TD.
    const double offset = Greatest(e) + refs::DeltaT(Greatest(e)) - c.greatest;
    worstTime = std::max(worstTime, std::fabs(offset));
    worstGamma = std::max(worstGamma, std::fabs(e.gamma - c.gamma));
    worstMag = std::max(worstMag, std::fabs(e.magnitude - c.penumbral));
  });
  EXPECT_LT(worstTime, 0.2 * refs::kMinute);
  EXPECT_LT(worstGamma, 0.001);
  EXPECT_LT(worstMag, 0.003);
  std::printf("solar 1900-2100: %zu eclipses; worst: greatest %.2f min, gamma %.4f, magnitude %.4f\n", found.size(),
              worstTime / refs::kMinute, worstGamma, worstMag);
}

// astronomy-engine's global searches over the same 200 years find the same eclipses, of the
// same kinds, within two minutes (its peak instants come from its own geometry). It leaves
// out five faint penumbral eclipses that the NASA catalogue lists (and this search finds):
// those may only be penumbral ones of magnitude below 0.04. Solar kinds are not compared
// here: astronomy-engine calls several hybrid and grazing eclipses total or partial where the
// NASA catalogue (checked above) does not.
TEST(Eclipses, AgreeWithAstronomyEngine) {
  const std::map<std::string, short> lunarKinds = {{"penumbral", 7}, {"partial", 4}, {"total", 1}};
  for (short kind : {short(0), short(1)}) {
    const auto rows = refs::Table("astronomy_refs.txt", kind == 0 ? "solar" : "lunar");
    const auto& kinds = lunarKinds;
    const auto found = Search(kind, k1900, k2101);
    std::vector<bool> matched(found.size(), false);
    for (const auto& row : rows) {
      const double want = std::stod(row[1]);
      bool hit = false;
      for (std::size_t k = 0; k < found.size(); ++k) {
        const double tt = Greatest(found[k]) + refs::DeltaT(Greatest(found[k]));
        if (std::fabs(tt - want) > 1.0) continue;
        hit = matched[k] = true;
        EXPECT_NEAR(tt, want, 2 * refs::kMinute) << row[0] << " " << row[1];
        if (kind == 1) {
          EXPECT_EQ(found[k].type, kinds.at(row[2])) << row[0] << " " << row[1];
        }
      }
      EXPECT_TRUE(hit) << row[0] << " " << row[1] << " not found";
    }
    for (std::size_t k = 0; k < found.size(); ++k)
      if (!matched[k]) {
        EXPECT_EQ(found[k].type, 7) << "JD " << Greatest(found[k]);
        EXPECT_LT(found[k].magnitude, 0.04) << "JD " << Greatest(found[k]);
      }
  }
}

TEST(SolarEclipses, IntervalEdgesAndKinds) {
  CQVEclipses search(refs::Engine());
  ECLIPSE e;
  // 1999 August 11 (syzygy 11:08 TT): an interval starting an hour before it finds it, one
  // ending an hour before it does not.
  search.InitSearch(2451401.92, 2451402.5);
  EXPECT_TRUE(search.SearchNext(&e, 0));
  EXPECT_NEAR(Greatest(e), 2451401.9619, 3 * refs::kMinute);
  search.InitSearch(2451390.0, 2451401.92);
  EXPECT_FALSE(search.SearchNext(&e, 0)) << "an eclipse after the end is not returned";
  search.InitSearch(2451390.0, 2451410.0);
  EXPECT_FALSE(search.SearchNext(&e, 2)) << "kinds other than 0 and 1 find nothing";
}

// Local circumstances of two total eclipses: contact times within 20 s of those computed
// from the canon's Besselian elements (the two sets of elements differ by ~1 km in x, y).
TEST(SolarEclipses, LocalCircumstances) {
  for (const auto& row : refs::Table("canon_local.txt", "local")) {
    OBSERVER place;
    place.mode = 2;
    place.r = 0.0;
    place.longitude = std::stod(row[3]) * refs::kDegree;
    // The record takes the geocentric latitude of the (sea-level) place.
    const double b = 1.0 - 1.0 / 298.257;
    place.latitude = std::atan(b * b * std::tan(std::stod(row[2]) * refs::kDegree));
    const double c1 = std::stod(row[5]), c2 = std::stod(row[6]), mx = std::stod(row[7]), c3 = std::stod(row[8]),
                 c4 = std::stod(row[9]);
    CQVEclipses search(refs::Engine());
    search.InitSearchForLocation(mx - 2.0, mx + 2.0, &place);
    ASSERT_EQ(search.SearchEclipsesForLocation(0), 1) << row[1];
    const ECLIPSE& e = search.Results()[0];
    EXPECT_EQ(e.found, 1);
    EXPECT_EQ(e.type, 1) << row[1] << ": total there";
    const double tol = 20 * refs::kSecond;
    EXPECT_NEAR(e.day + e.begin, c1, tol) << row[1] << " first contact";
    EXPECT_NEAR(e.day + e.centralBegin, c2, tol) << row[1] << " second contact";
    EXPECT_NEAR(e.day + e.maximum, mx, tol) << row[1] << " maximum";
    EXPECT_NEAR(e.day + e.centralEnd, c3, tol) << row[1] << " third contact";
    EXPECT_NEAR(e.day + e.end, c4, tol) << row[1] << " last contact";
    EXPECT_GT(e.magnitude, 1.0);
  }
}

// A lunar eclipse counts for a place when the Moon's centre stands above the geometric
// horizon at the umbral phase's begin, greatest eclipse or end (a penumbral eclipse: at its
// greatest). Every catalogued eclipse of 2001-2030 at five places, against python3-ephem's
// topocentric Moon at the catalogue's times (tools/almaventrefs/ephem_moon_local.py). Cases
// where ephem's highest altitude lies within 1 deg of the horizon are not judged: the
// catalogue gives whole minutes and the search's times agree with it to ~1 min, in which the
// Moon's altitude changes by up to 0.25 deg.
TEST(LunarEclipses, SeenFromAPlace) {
  const std::map<std::string, std::array<double, 3>> places = {{"moscow", {55.0, 37.0, 100.0}},
                                                               {"equator", {0.0, 0.0, 0.0}},
                                                               {"south40", {-40.0, 0.0, 0.0}},
                                                               {"north69", {69.0, 0.0, 0.0}},
                                                               {"nashville", {36.16, -86.78, 0.0}}};
  const auto rows = refs::Table("ephem_moon_local.txt", "lunar");
  ASSERT_GT(rows.size(), 300u);
  const double from = refs::Date(2001, 1, 1), to = refs::Date(2031, 1, 1);
  int seen = 0, unseen = 0;
  for (const auto& entry : places) {
    // Plain references: clang 14 lets no lambda capture a structured binding.
    const std::string& name = entry.first;
    const std::array<double, 3>& p = entry.second;
    OBSERVER place = refs::Place(p[0], p[1], p[2]);
    CQVEclipses search(refs::Engine());
    search.InitSearchForLocation(from, to, &place);
    const long n = search.SearchEclipsesForLocation(1);
    EXPECT_EQ(n, long(search.Results().size()));
    for (const auto& row : rows) {
      if (row[1] != name) continue;
      const double greatest = std::stod(row[2]), altitude = std::stod(row[4]);
      const ECLIPSE* hit = nullptr;
      for (const ECLIPSE& e : search.Results())
        if (std::fabs(Greatest(e) - greatest) < 0.5) hit = &e;
      if (hit != nullptr) {
        // The kept record is the eclipse's global one.
        EXPECT_EQ(hit->type, LunarType(row[3][0])) << name << " JD " << greatest;
        EXPECT_NEAR(Greatest(*hit), greatest, 1.5 * refs::kMinute) << name;
      }
      if (std::fabs(altitude) < 1.0) continue;
      EXPECT_EQ(hit != nullptr, altitude > 0.0) << name << " JD " << greatest << " Moon at " << altitude << " deg";
      ++(altitude > 0.0 ? seen : unseen);
    }
    // Nothing outside the catalogue (the faint penumbral ones at the threshold aside).
    for (const ECLIPSE& e : search.Results()) {
      const bool listed = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return row[1] == name && std::fabs(std::stod(row[2]) - Greatest(e)) < 0.5;
      });
      EXPECT_TRUE(listed || (e.type == 7 && e.magnitude < kThreshold)) << name << " JD " << Greatest(e);
    }
  }
  EXPECT_GT(seen, 100);
  EXPECT_GT(unseen, 100);
}

TEST(SolarEclipses, NotSeenWhereTheSunIsDown) {
  // 2017 August 21 from Moscow (night there): no local eclipse; the record keeps the
  // global times.
  OBSERVER place;
  place.mode = 2;
  place.longitude = 37.6 * refs::kDegree;
  place.latitude = 55.6 * refs::kDegree;
  CQVEclipses search(refs::Engine());
  search.InitSearchForLocation(2457985.0, 2457990.0, &place);
  ECLIPSE global, local;
  ASSERT_TRUE(search.SearchNext(&global, 0));
  EXPECT_FALSE(search.CheckForLocation(&global, 0, &local));
  EXPECT_EQ(local.found, 0);
  EXPECT_EQ(local.maximum, global.maximum);
  EXPECT_EQ(local.begin, global.begin);
}

}  // namespace
