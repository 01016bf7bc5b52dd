// JPL DE406 ephemeris files: the reader. See de406.h for the file layout and the contract.
#include "de406.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

const De406File kDe406Files[kDe406FileCount] = {
    {625360.5, 734928.5, "binm3000.406"},   {734864.5, 844496.5, "binm2700.406"},
    {844432.5, 954064.5, "binm2400.406"},   {954000.5, 1063632.5, "binm2100.406"},
    {1063568.5, 1173200.5, "binm1800.406"}, {1173136.5, 1282768.5, "binm1500.406"},
    {1282704.5, 1392336.5, "binm1200.406"}, {1392272.5, 1501968.5, "binm0900.406"},
    {1501904.5, 1611536.5, "binm0600.406"}, {1611472.5, 1721104.5, "binm0300.406"},
    {1721040.5, 1830672.5, "binp0000.406"}, {1830608.5, 1940240.5, "binp0300.406"},
    {1940176.5, 2049808.5, "binp0600.406"}, {2049744.5, 2159376.5, "binp0900.406"},
    {2159312.5, 2268944.5, "binp1200.406"}, {2268880.5, 2378512.5, "binp1500.406"},
    {2378448.5, 2488080.5, "binp1800.406"}, {2488016.5, 2597648.5, "binp2100.406"},
    {2597584.5, 2707216.5, "binp2400.406"}, {2707152.5, 2816848.5, "binp2700.406"},
};

namespace {

// Byte offsets of the header fields in record 0.
constexpr long kOffsetSpan = 2652;         // start JD, end JD, span (3 doubles)
constexpr long kOffsetAu = 2680;           // AU in km (double)
constexpr long kOffsetEarthMoonRatio = 2688;  // Earth-Moon mass ratio (double)
constexpr long kOffsetTriples = 2696;      // bodies 1..12: first, count, sub-intervals (int32)
constexpr long kOffsetNumber = 2840;       // ephemeris number (int32)
constexpr long kHeaderBytes = 2856;        // through the libration triple

// Largest number of records a header may announce: 1e7 records of 64 days is far beyond any
// ephemeris; the bound keeps the size arithmetic below in range.
constexpr double kMaxRecords = 1e7;
// Tolerance on the dates of a header and of a data record, days.
constexpr double kDateTolerance = 1e-6;
// Instants closer than this share the Sun's stored state, days.
constexpr double kSunReuseDays = 1e-8;

double DoubleLE(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::int32_t Int32LE(const unsigned char* p) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | p[i];
  std::int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool Near(double a, double b) { return std::fabs(a - b) <= kDateTolerance; }

}  // namespace

DE406Reader::DE406Reader() = default;

DE406Reader::~DE406Reader() { CloseFile(); }

bool DE406Reader::SetDataPath(const char* directory) {
  CloseFile();
  directory_ = directory ? directory : "";
  return true;
}

void DE406Reader::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  fileIndex_ = -1;
  bufferedRecord_ = -1;
  sunValid_ = false;
}

bool DE406Reader::OpenFile(int index) {
  CloseFile();
  std::string path = directory_;
  if (!path.empty() && path.back() != kDe406PathSeparator) path += kDe406PathSeparator;
  path += kDe406Files[index].name;
  // Opened without waiting and kept only when it is a regular file: a named pipe or a
  // device under the name would otherwise hold every position request.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) == -1 ||
      (file_ = ::fdopen(fd, "rb")) == nullptr) {
    ::close(fd);
    return false;
  }
  // Records are read whole at random places: a stream buffer would only add a copy.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (!ReadHeader()) {
    CloseFile();
    return false;
  }
  fileIndex_ = index;
  return true;
}

// Reads and checks the header of the open file: DE406, a whole number of records of a positive
// span, a file long enough for them, a positive AU and mass ratio, and for every body a triple
// whose coefficients lie inside the record.
bool DE406Reader::ReadHeader() {
  unsigned char header[kHeaderBytes];
  if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
  if (std::fread(header, 1, kHeaderBytes, file_) != static_cast<size_t>(kHeaderBytes)) return false;
  if (Int32LE(header + kOffsetNumber) != kDe406Number) return false;

  const double start = DoubleLE(header + kOffsetSpan);
  const double end = DoubleLE(header + kOffsetSpan + 8);
  const double span = DoubleLE(header + kOffsetSpan + 16);
  if (!std::isfinite(start) || !std::isfinite(end) || !(span > 0.0) || !std::isfinite(span)) return false;
  const double records = (end - start) / span;
  if (!(records >= 1.0 && records <= kMaxRecords)) return false;
  const long count = std::lround(records);
  if (!Near(start + count * span, end)) return false;

  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file_);
  if (size < (count + 2) * kDe406RecordBytes) return false;

  const double au = DoubleLE(header + kOffsetAu);
  const double ratio = DoubleLE(header + kOffsetEarthMoonRatio);
  if (!(au > 0.0) || !std::isfinite(au) || !(ratio > 0.0) || !std::isfinite(ratio)) return false;

  Triple triples[11];
  for (int b = 0; b < 11; ++b) {
    const unsigned char* p = header + kOffsetTriples + 12 * b;
    Triple t{Int32LE(p), Int32LE(p + 4), Int32LE(p + 8)};
    if (t.first < 3 || t.count < 1 || t.subintervals < 1) return false;
    if (t.count > kDe406RecordDoubles || t.subintervals > kDe406RecordDoubles) return false;
    if (t.first - 1L + 3L * t.count * t.subintervals > kDe406RecordDoubles) return false;
    triples[b] = t;
  }

  startJD_ = start;
  spanDays_ = span;
  recordCount_ = count;
  auKm_ = au;
  earthMoonRatio_ = ratio;
  std::memcpy(triples_, triples, sizeof triples_);
  return true;
}

// Reads data record `record` of the open file into the buffer; it must cover the dates the
// header gives it.
bool DE406Reader::ReadRecord(long record) {
  bufferedRecord_ = -1;
  unsigned char bytes[kDe406RecordBytes];
  if (std::fseek(file_, (record + 2) * kDe406RecordBytes, SEEK_SET) != 0) return false;
  if (std::fread(bytes, 1, sizeof bytes, file_) != sizeof bytes) return false;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(record_, bytes, sizeof bytes);
  } else {
    for (int i = 0; i < kDe406RecordDoubles; ++i) record_[i] = DoubleLE(bytes + 8 * i);
  }
  const double from = startJD_ + record * spanDays_;
  if (!Near(record_[0], from) || !Near(record_[1], from + spanDays_)) return false;
  bufferedRecord_ = record;
  return true;
}

// Finds the file and record of the instant, opening and reading as needed, and sets position_.
bool DE406Reader::Locate(long day, double fraction) {
  const double jd = day + fraction;
  const bool openServes = fileIndex_ >= 0 && kDe406Files[fileIndex_].startJD < jd &&
                          jd < kDe406Files[fileIndex_].endJD;
  if (!openServes) {
    // The first file of the table holding the instant; in an overlap whose earlier file is
    // missing or unreadable, the later one.
    bool opened = false;
    for (int index = 0; index < kDe406FileCount && !opened; ++index) {
      if (kDe406Files[index].startJD < jd && jd < kDe406Files[index].endJD) opened = OpenFile(index);
    }
    if (!opened) return false;
  }
  position_ = ((day - startJD_) + fraction) / spanDays_;
  const double whole = std::floor(position_);
  if (!(whole >= 0.0 && whole < static_cast<double>(recordCount_))) return false;
  const long record = static_cast<long>(whole);
  return record == bufferedRecord_ || ReadRecord(record);
}

void DE406Reader::FillChebyshev(double tc, int count, bool withVelocity) {
  if (tc != chebTc_) {
    chebTc_ = tc;
    chebFilled_ = 0;
    chebDerivativeFilled_ = 0;
  }
  for (int k = chebFilled_; k < count; ++k) {
    cheb_[k] = k == 0 ? 1.0 : k == 1 ? tc : 2.0 * tc * cheb_[k - 1] - cheb_[k - 2];
  }
  if (count > chebFilled_) chebFilled_ = count;
  if (!withVelocity) return;
  for (int k = chebDerivativeFilled_; k < count; ++k) {
    chebDerivative_[k] = k == 0   ? 0.0
                         : k == 1 ? 1.0
                                  : 2.0 * tc * chebDerivative_[k - 1] + 2.0 * cheb_[k - 1] -
                                        chebDerivative_[k - 2];
  }
  if (count > chebDerivativeFilled_) chebDerivativeFilled_ = count;
}

// Position (and velocity) of one body from the buffered record, in AU and AU/day, as stored.
void DE406Reader::Interpolate(const Triple& triple, bool withVelocity, double* out) {
  const int n = triple.count;
  const int s = triple.subintervals;
  const double t = position_ - std::floor(position_);
  const double st = s * t;
  int l = static_cast<int>(st);
  if (l >= s) l = s - 1;
  const double tc = 2.0 * (st - l) - 1.0;
  FillChebyshev(tc, n, withVelocity);

  const double* coefficients = record_ + (triple.first - 1) + l * 3 * n;
  const double velocityScale = 2.0 * s / spanDays_;
  for (int i = 0; i < 3; ++i) {
    const double* c = coefficients + i * n;
    double sum = 0.0;
    for (int k = n - 1; k >= 0; --k) sum += cheb_[k] * c[k];
    out[i] = sum / auKm_;
    if (!withVelocity) continue;
    double rate = 0.0;
    for (int k = n - 1; k >= 1; --k) rate += chebDerivative_[k] * c[k];
    out[3 + i] = rate * velocityScale / auKm_;
  }
}

int DE406Reader::GetBodyState(long day, double fraction, int body, bool withVelocity, double* out) {
  if (body < kDe406Mercury || body > kDe406Sun) return kDe406BodyNotServed;
  if (!out || !Locate(day, fraction)) return kDe406NoFile;

  double state[6] = {};
  Interpolate(triples_[body - 1], withVelocity, state);
  const int components = withVelocity ? 6 : 3;
  if (body <= kDe406Pluto) {
    if (body == kDe406Earth) {
      double moon[6] = {};
      Interpolate(triples_[kDe406Moon - 1], withVelocity, moon);
      const double share = 1.0 / (1.0 + earthMoonRatio_);
      for (int i = 0; i < components; ++i) state[i] -= moon[i] * share;
    }
    if (!sunValid_ || std::fabs((fraction - sunFraction_) + (static_cast<double>(day) - static_cast<double>(sunDay_))) > kSunReuseDays) {
      Interpolate(triples_[kDe406Sun - 1], true, sun_);
      sunDay_ = day;
      sunFraction_ = fraction;
      sunValid_ = true;
    }
    for (int i = 0; i < components; ++i) state[i] -= sun_[i];
  }
  std::memcpy(out, state, components * sizeof(double));
  return 0;
}
