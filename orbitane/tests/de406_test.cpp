// DE406 reader against synthetic files written here in the JPL DE406 layout.
//
// Each file has the real DE406 header: 64-day records of 728 doubles, AU 149597870.691 km,
// Earth-Moon mass ratio 81.30056 and the DE406 index triples. Its coefficients are small
// integers (km) chosen per file, record, body, sub-interval and component, so the expected
// state at any instant follows from the Chebyshev polynomials in their trigonometric form,
// T_k(cos θ) = cos kθ and T_k'(cos θ) = k sin kθ / sin θ, evaluated here in long double:
// independent of the reader's recurrences, and exact to far below the 1e-15 AU asked.
//
// Files are sparse: only the records a test uses are written (the rest read as zeros and
// so carry wrong dates), plus the last one so the file has its full length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "theories/de406.h"

namespace fs = std::filesystem;

namespace {

constexpr double kAuKm = 149597870.691;
constexpr double kEarthMoonRatio = 81.30056;
constexpr double kSpan = 64.0;
constexpr double kTolAu = 1e-15;       // AU, and AU/day for velocities
// First coefficient, coefficients per component and sub-intervals of the DE406 bodies 1..11.
constexpr int kTriples[11][3] = {{3, 14, 4},  {171, 12, 1}, {207, 9, 2},  {261, 10, 1},
                                 {291, 6, 1}, {309, 6, 1},  {327, 6, 1},  {345, 6, 1},
                                 {363, 6, 1}, {381, 13, 8}, {693, 12, 1}};

// The twenty files' spans as the DE406 set has them (start, end of the four used here).
struct FileSpan {
  const char* name;
  double start;
  double end;
};
constexpr FileSpan kFirst = {"binm3000.406", 625360.5, 734928.5};
constexpr FileSpan kP1800 = {"binp1800.406", 2378448.5, 2488080.5};
constexpr FileSpan kP2100 = {"binp2100.406", 2488016.5, 2597648.5};
constexpr FileSpan kLast = {"binp2700.406", 2707152.5, 2816848.5};

long RecordCount(const FileSpan& f) { return std::lround((f.end - f.start) / kSpan); }

// Coefficient k (km) of one component; `tag` tells the files apart.
double Coefficient(int tag, long record, int body, int sub, int comp, int k) {
  if (k == 0) return 1.0e8 + 1.0e6 * tag + 1.0e4 * (record % 89) + 1.0e3 * body + 100.0 * sub + 10.0 * comp;
  return (k % 2 ? 1.0 : -1.0) * (1000.0 * body + 100.0 * comp + 37.0 * k + 11.0 * sub + tag);
}

void PutDouble(unsigned char* p, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}
void PutInt(unsigned char* p, std::int32_t v) {
  const auto bits = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Header record (record 0) of a DE406 file for the given span.
std::vector<unsigned char> Header(double start, double end) {
  std::vector<unsigned char> h(kDe406RecordBytes, 0);
  const char* title = "Synthetic DE406 test file";
  std::memcpy(h.data(), title, std::strlen(title));
  PutDouble(&h[2652], start);
  PutDouble(&h[2660], end);
  PutDouble(&h[2668], kSpan);
  PutInt(&h[2676], 3);
  PutDouble(&h[2680], kAuKm);
  PutDouble(&h[2688], kEarthMoonRatio);
  for (int b = 0; b < 11; ++b) {
    for (int j = 0; j < 3; ++j) PutInt(&h[2696 + 12 * b + 4 * j], kTriples[b][j]);
  }
  PutInt(&h[2696 + 12 * 11], 0);  // nutations: none in DE406
  PutInt(&h[2840], 406);
  return h;
}

std::vector<unsigned char> Record(int tag, double fileStart, long record) {
  std::vector<unsigned char> r(kDe406RecordBytes, 0);
  PutDouble(&r[0], fileStart + record * kSpan);
  PutDouble(&r[8], fileStart + (record + 1) * kSpan);
  for (int b = 0; b < 11; ++b) {
    const int first = kTriples[b][0], n = kTriples[b][1], s = kTriples[b][2];
    for (int sub = 0; sub < s; ++sub)
      for (int comp = 0; comp < 3; ++comp)
        for (int k = 0; k < n; ++k)
          PutDouble(&r[8 * (first - 1 + (sub * 3 + comp) * n + k)], Coefficient(tag, record, b + 1, sub, comp, k));
  }
  return r;
}

using HeaderEdit = std::function<void(std::vector<unsigned char>&)>;

// Writes a sparse DE406 file: header, constants, the listed records and the last record.
void WriteFile(const fs::path& dir, const FileSpan& f, int tag, std::vector<long> records,
               const HeaderEdit& edit = nullptr) {
  std::vector<unsigned char> header = Header(f.start, f.end);
  if (edit) edit(header);
  std::FILE* out = std::fopen((dir / f.name).c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(header.data(), 1, header.size(), out);
  std::vector<unsigned char> constants(kDe406RecordBytes, 0);
  std::fwrite(constants.data(), 1, constants.size(), out);
  records.push_back(RecordCount(f) - 1);
  for (long k : records) {
    std::fseek(out, (k + 2) * kDe406RecordBytes, SEEK_SET);
    const std::vector<unsigned char> r = Record(tag, f.start, k);
    std::fwrite(r.data(), 1, r.size(), out);
  }
  std::fclose(out);
}

// An instant `u` of the way (0 <= u < 1) through record `record` of a file; u a multiple of
// 1/256 keeps day + fraction exact.
struct Instant {
  long day;
  double fraction;
};
Instant At(const FileSpan& f, long record, double u) {
  const double offset = 0.5 + kSpan * (record + u);  // f.start is a whole number + 0.5
  const double whole = std::floor(offset);
  return {static_cast<long>(f.start - 0.5) + static_cast<long>(whole), offset - whole};
}

long double ChebValue(int k, long double tc) { return std::cos(k * std::acos(tc)); }
long double ChebSlope(int k, long double tc) {
  if (tc >= 1.0L) return static_cast<long double>(k) * k;
  if (tc <= -1.0L) return (k % 2 ? 1.0L : -1.0L) * k * k;
  const long double theta = std::acos(tc);
  return k * std::sin(k * theta) / std::sin(theta);
}

// A body's stored state (km, km/day) at u of record `record` of the file tagged `tag`.
void Stored(int tag, long record, int body, double u, long double* state) {
  const int n = kTriples[body - 1][1], s = kTriples[body - 1][2];
  const long double st = static_cast<long double>(s) * u;
  const int sub = static_cast<int>(std::floor(st));
  const long double tc = 2.0L * (st - sub) - 1.0L;
  for (int comp = 0; comp < 3; ++comp) {
    long double p = 0, v = 0;
    for (int k = 0; k < n; ++k) {
      const long double a = Coefficient(tag, record, body, sub, comp, k);
      p += a * ChebValue(k, tc);
      v += a * ChebSlope(k, tc);
    }
    state[comp] = p;
    state[3 + comp] = v * 2.0L * s / kSpan;
  }
}

// The state GetBodyState must return: heliocentric for 1..9 (3 the Earth), as stored for 10, 11.
void Expected(int tag, long record, int body, double u, double* out) {
  long double state[6], sun[6], moon[6];
  Stored(tag, record, body, u, state);
  if (body <= 9) {
    Stored(tag, record, 11, u, sun);
    Stored(tag, record, 10, u, moon);
    for (int i = 0; i < 6; ++i) {
      if (body == 3) state[i] -= moon[i] / (1.0L + kEarthMoonRatio);
      state[i] -= sun[i];
    }
  }
  for (int i = 0; i < 6; ++i) out[i] = static_cast<double>(state[i] / kAuKm);
}

class De406Synthetic : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / (std::string("de406_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the four standard files: the set's first and last, and two overlapping ones with
  // different coefficients (tags 1 and 2) so the serving file shows in the result.
  void WriteStandardSet() {
    WriteFile(dir_, kFirst, 7, {0});
    WriteFile(dir_, kP1800, 1, {0, 5, 6, 1000});
    WriteFile(dir_, kP2100, 2, {0, 1, 40});
    WriteFile(dir_, kLast, 9, {});
  }

  // Asks the reader and checks against the expected state of (tag, record, u).
  void ExpectState(DE406Reader& reader, const FileSpan& f, int tag, long record, double u, int body,
                   const char* what) {
    const Instant t = At(f, record, u);
    double got[6] = {};
    ASSERT_EQ(reader.GetBodyState(t.day, t.fraction, body, true, got), 0)
        << what << ": body " << body << " at " << t.day << " + " << t.fraction;
    double want[6];
    Expected(tag, record, body, u, want);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(got[i], want[i], kTolAu) << what << ": body " << body << " component " << i;
  }

  fs::path dir_;
};

// Every body, position and velocity, at instants on and between the sub-interval boundaries
// of Mercury (4), the EMB (2) and the Moon (8); records visited out of order.
TEST_F(De406Synthetic, StatesOfEveryBodyAcrossSubIntervals) {
  WriteStandardSet();
  DE406Reader reader;
  ASSERT_TRUE(reader.SetDataPath(dir_.c_str()));
  const double fractions[] = {0.0, 0.0625, 0.125, 0.25, 0.3671875, 0.5, 0.75, 0.875, 0.99609375};
  for (long record : {5L, 6L, 5L}) {
    for (double u : fractions) {
      for (int body = 1; body <= 11; ++body) ExpectState(reader, kP1800, 1, record, u, body, "record 5/6");
    }
  }
}

// Body 3 is the Earth: EMB - Moon / (1 + EMRAT) - Sun; without velocity only the position is
// written and corrected.
TEST_F(De406Synthetic, EarthFromBarycentreAndMoon) {
  WriteStandardSet();
  DE406Reader reader;
  reader.SetDataPath(dir_.c_str());
  const Instant t = At(kP1800, 6, 0.3671875);
  double want[6];
  Expected(1, 6, kDe406Earth, 0.3671875, want);
  double got[6] = {7, 7, 7, 7, 7, 7};
  ASSERT_EQ(reader.GetBodyState(t.day, t.fraction, kDe406Earth, false, got), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTolAu) << "position " << i;
  for (int i = 3; i < 6; ++i) EXPECT_EQ(got[i], 7.0) << "velocity slot " << i << " must stay untouched";
  ASSERT_EQ(reader.GetBodyState(t.day, t.fraction, kDe406Earth, true, got), 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], kTolAu) << "component " << i;
}

// The first and last instants of the set are served; the bounds themselves and anything
// beyond are not, and neither are instants of a missing file, which fail only themselves.
TEST_F(De406Synthetic, InstantsServedAndNotServed) {
  WriteStandardSet();
  DE406Reader reader;
  reader.SetDataPath(dir_.c_str());
  ExpectState(reader, kFirst, 7, 0, 1.0 / 256, kDe406Mars, "just after the first instant");
  ExpectState(reader, kLast, 9, RecordCount(kLast) - 1, 255.0 / 256, kDe406Moon, "just before the last instant");

  struct Case {
    long day;
    double fraction;
    const char* what;
  };
  const Case refused[] = {
      {625360, 0.5, "the set's first bound"},
      {2816848, 0.5, "the set's last bound"},
      {625000, 0.0, "before the set"},
      {2900000, 0.0, "after the set"},
      {2451545, 0.0, "binp1800.406 record 1142, never written (zeros: wrong dates)"},
      {2300000, 0.0, "binp1500.406, missing"},
      {1000000, 0.0, "binm2100.406, missing"},
  };
  double out[6];
  for (const Case& c : refused) {
    EXPECT_EQ(reader.GetBodyState(c.day, c.fraction, kDe406Mars, true, out), kDe406NoFile) << c.what;
    ExpectState(reader, kP1800, 1, 5, 0.5, kDe406Venus, "a present file after a refusal");
  }
}

// In a 64-day overlap the open file serves; when none is open, the earlier file of the table,
// or the later one when the earlier is missing.
TEST_F(De406Synthetic, OverlapServedByTheOpenFile) {
  WriteStandardSet();
  DE406Reader reader;
  reader.SetDataPath(dir_.c_str());
  const long last1800 = RecordCount(kP1800) - 1;  // the same days as binp2100 record 0
  ExpectState(reader, kP1800, 1, 0, 0.5, kDe406Jupiter, "overlap with binp1500, which is missing: binp1800");
  ExpectState(reader, kP1800, 1, last1800, 0.25, kDe406Jupiter, "overlap, binp1800 open");
  ExpectState(reader, kP2100, 2, 40, 0.5, kDe406Jupiter, "open binp2100");
  ExpectState(reader, kP2100, 2, 0, 0.25, kDe406Jupiter, "overlap, binp2100 open");
  ExpectState(reader, kP2100, 2, 1, 0.0, kDe406Earth, "binp2100 record 1, first instant");

  double out[6];
  EXPECT_EQ(reader.GetBodyState(2300000, 0.0, kDe406Mars, false, out), kDe406NoFile);
  ExpectState(reader, kP1800, 1, last1800, 0.75, kDe406Sun, "overlap, no file open: the earlier file");
}

TEST_F(De406Synthetic, BodyNumbersOutsideTheEphemeris) {
  WriteStandardSet();
  DE406Reader reader;
  reader.SetDataPath(dir_.c_str());
  double out[6];
  for (int body : {0, -1, 12, 13, 301})
    EXPECT_EQ(reader.GetBodyState(2378460, 0.5, body, true, out), kDe406BodyNotServed) << body;
}

// A folder of any length, with or without a trailing separator.
TEST_F(De406Synthetic, DataFolderOfAnyLength) {
  fs::path deep = dir_;
  for (int i = 0; i < 12; ++i) deep /= "a-rather-long-folder-name-" + std::to_string(i);
  fs::create_directories(deep);
  ASSERT_GT(deep.string().size(), 300u);
  WriteFile(deep, kP1800, 1, {5});
  for (const std::string& folder : {deep.string(), deep.string() + "/"}) {
    DE406Reader reader;
    reader.SetDataPath(folder.c_str());
    ExpectState(reader, kP1800, 1, 5, 0.25, kDe406Saturn, folder.c_str());
  }
}

// Foreign, inconsistent and truncated files are refused with -1 (no crash, no garbage), and
// the reader goes on serving the good file beside them. binp1800.406 is the bad one, written
// first, so a reader whose first file is not DE406 is covered by every row.
TEST_F(De406Synthetic, BadFilesRefused) {
  auto setInt = [](long offset, std::int32_t v) {
    return [=](std::vector<unsigned char>& h) { PutInt(&h[offset], v); };
  };
  auto setDouble = [](long offset, double v) {
    return [=](std::vector<unsigned char>& h) { PutDouble(&h[offset], v); };
  };
  const long moonTriple = 2696 + 12 * 9;
  struct Case {
    const char* what;
    HeaderEdit edit;
  };
  const Case cases[] = {
      {"ephemeris number 405", setInt(2840, 405)},
      {"ephemeris number 0", setInt(2840, 0)},
      {"Moon triple beyond the record", setInt(moonTriple, 700)},
      {"Moon with 0 coefficients", setInt(moonTriple + 4, 0)},
      {"Moon with -8 sub-intervals", setInt(moonTriple + 8, -8)},
      {"Moon with a huge count", setInt(moonTriple + 4, 0x40000000)},
      {"first coefficient 0", setInt(2696, 0)},
      {"span 0", setDouble(2668, 0.0)},
      {"span negative", setDouble(2668, -64.0)},
      {"span NaN", setDouble(2668, std::nan(""))},
      {"end before start", setDouble(2660, 2378448.5 - 6400.0)},
      {"span not a whole number of records", setDouble(2660, 2488080.5 + 10.0)},
      {"more records than the file holds", setDouble(2660, 2488080.5 + 6400.0)},
      {"AU 0", setDouble(2680, 0.0)},
      {"AU infinite", setDouble(2680, INFINITY)},
      {"mass ratio negative", setDouble(2688, -81.3)},
  };
  const Instant bad = At(kP1800, 5, 0.5);
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(dir_, kP1800, 1, {5}, c.edit);
    WriteFile(dir_, kP2100, 2, {40});
    DE406Reader reader;
    reader.SetDataPath(dir_.c_str());
    double out[6] = {};
    EXPECT_EQ(reader.GetBodyState(bad.day, bad.fraction, kDe406Mars, true, out), kDe406NoFile) << c.what;
    EXPECT_EQ(reader.GetBodyState(bad.day, bad.fraction, kDe406Moon, false, out), kDe406NoFile) << c.what;
    ExpectState(reader, kP2100, 2, 40, 0.5, kDe406Mars, c.what);
  }
}

// Files cut short: empty, inside the header, and inside the data.
TEST_F(De406Synthetic, TruncatedFilesRefused) {
  const Instant t = At(kP1800, 5, 0.5);
  for (long keep : {0L, 100L, 2800L, 7 * kDe406RecordBytes + 100}) {
    WriteFile(dir_, kP1800, 1, {5});
    fs::resize_file(dir_ / kP1800.name, keep);
    DE406Reader reader;
    reader.SetDataPath(dir_.c_str());
    double out[6];
    EXPECT_EQ(reader.GetBodyState(t.day, t.fraction, kDe406Venus, true, out), kDe406NoFile)
        << "file cut to " << keep << " bytes";
  }
}

// A file whose header covers less than its table span serves only its own records.
TEST_F(De406Synthetic, HeaderSpanNarrowerThanTheTable) {
  const FileSpan part = {"binp1800.406", 2451536.5, 2451536.5 + 10 * kSpan};
  WriteFile(dir_, part, 3, {0, 4});
  DE406Reader reader;
  reader.SetDataPath(dir_.c_str());
  ExpectState(reader, part, 3, 0, 0.0, kDe406Mercury, "first record of the header's span");
  ExpectState(reader, part, 3, 9, 0.5, kDe406Mercury, "last record of the header's span");
  double out[6];
  EXPECT_EQ(reader.GetBodyState(2451536, 0.25, kDe406Mars, true, out), kDe406NoFile) << "before the header's start";
  EXPECT_EQ(reader.GetBodyState(2452176, 0.5, kDe406Mars, true, out), kDe406NoFile) << "at the header's end";
}

}  // namespace
