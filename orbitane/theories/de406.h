// JPL DE406 ephemeris files: heliocentric planets and the geocentric Moon by Chebyshev
// interpolation of the JPL binary records.
//
// DE406 comes as twenty files of about 300 years ("binm3000.406" ... "binp2700.406"), together
// covering JD 625360.5 to 2816848.5 (years -3000 to +3000); consecutive files overlap by 64
// days. A file is the JPL binary layout, little-endian: record 0 holds the header (titles,
// constant names, the file's start and end JD and record span, the number of constants, the
// AU in km, the Earth-Moon mass ratio, the index triples of the bodies, the ephemeris
// number), record 1 the constant values, and data record k is file record k + 2. A record is
// 728 doubles (5824 bytes): the two Julian dates it covers, then the coefficients.
//
// Nothing read from a file is trusted: the header's dates, span, constants and triples are
// checked against the record length before use; a file that is not DE406, whose header is
// inconsistent, or that is shorter than its header says, is refused; every data record read
// must carry the dates the header gives it.
//
// Internal to liborbitane.
#ifndef ORBITANE_THEORIES_DE406_H
#define ORBITANE_THEORIES_DE406_H

#include <cstdio>
#include <string>

// Result of GetBodyState when no file serves the instant (or the file or record cannot be
// read or is not valid DE406).
constexpr int kDe406NoFile = -1;
// Result of GetBodyState for a body number outside 1..11.
constexpr int kDe406BodyNotServed = 111;

// Doubles in one DE406 record, and bytes.
constexpr int kDe406RecordDoubles = 728;
constexpr long kDe406RecordBytes = kDe406RecordDoubles * 8L;
// Ephemeris number the reader serves.
constexpr int kDe406Number = 406;

// One file of the DE406 set: the span it is chosen for (exclusive bounds) and its name.
struct De406File {
  double startJD;
  double endJD;
  const char* name;  // file name without directory
};
constexpr int kDe406FileCount = 20;
extern const De406File kDe406Files[kDe406FileCount];

// Separator put between the data directory and a file name.
constexpr char kDe406PathSeparator = '/';

// JPL body numbers as GetBodyState takes them.
enum De406Body {
  kDe406Mercury = 1,
  kDe406Venus = 2,
  kDe406Earth = 3,  // stored as the Earth-Moon barycentre; returned as the Earth itself
  kDe406Mars = 4,
  kDe406Jupiter = 5,
  kDe406Saturn = 6,
  kDe406Uranus = 7,
  kDe406Neptune = 8,
  kDe406Pluto = 9,
  kDe406Moon = 10,  // geocentric
  kDe406Sun = 11,   // barycentric
};

class DE406Reader {
public:
  DE406Reader();
  ~DE406Reader();
  DE406Reader(const DE406Reader&) = delete;
  DE406Reader& operator=(const DE406Reader&) = delete;

  // SetDataPath: keeps the folder of the DE406 files (of any length, stored unchanged; a
  // file's path is folder + '/' + name, or folder + name when the folder already ends in
  // '/'). Closes any open file. Returns true.
  bool SetDataPath(const char* directory);

  // GetBodyState: state of a JPL body at an instant.
  // Given:     day, fraction  instant in dynamical time (Julian day number and fraction)
  //            body           JPL number 1..11 (De406Body)
  //            withVelocity   also compute the velocity
  // Returned:  out            out[0..2] position in AU, and with withVelocity out[3..5]
  //                           velocity in AU/day, equator of J2000 (the ephemeris' frame);
  //                           bodies 1..9 heliocentric (3 the Earth), 10 the Moon geocentric,
  //                           11 the Sun barycentric; untouched on failure
  //            result         0; kDe406NoFile (-1) when the instant lies in no file
  //                           (625360.5 < JD < 2816848.5 strictly, within one file's span and
  //                           its header's), or its file is missing, unreadable or not valid
  //                           DE406; kDe406BodyNotServed (111) for another body number
  // Notes:     In an overlap of two files the open file serves; otherwise the first file of
  //            the table holding the instant is opened, or the second when the first cannot
  //            be (missing or not valid). A missing file fails only the instants no other file
  //            holds, and the next request tries to open it again.
  int GetBodyState(long day, double fraction, int body, bool withVelocity, double* out);

private:
  // Index triple of one body: first coefficient (counted from 1 in the record),
  // coefficients per component, sub-intervals.
  struct Triple {
    int first;
    int count;
    int subintervals;
  };

  bool Locate(long day, double fraction);
  bool OpenFile(int index);
  bool ReadHeader();
  bool ReadRecord(long record);
  void CloseFile();
  void Interpolate(const Triple& triple, bool withVelocity, double* out);
  void FillChebyshev(double tc, int count, bool withVelocity);

  std::string directory_;
  std::FILE* file_ = nullptr;
  int fileIndex_ = -1;  // table index of the open file, -1 when none

  // Header of the open file.
  double startJD_ = 0.0;
  double spanDays_ = 0.0;
  long recordCount_ = 0;
  double auKm_ = 0.0;
  double earthMoonRatio_ = 0.0;
  Triple triples_[11] = {};

  // The record in the buffer (-1: none) and the position of the current instant in records
  // from the file's start.
  double record_[kDe406RecordDoubles] = {};
  long bufferedRecord_ = -1;
  double position_ = 0.0;

  // The Sun's barycentric state (with velocity) and the instant it is for.
  double sun_[6] = {};
  long sunDay_ = 0;
  double sunFraction_ = 0.0;
  bool sunValid_ = false;

  // Chebyshev polynomials P_k(tc) and their derivatives, filled as far as asked, for the
  // last normalised time tc.
  static constexpr int kMaxTerms = kDe406RecordDoubles / 3;
  double cheb_[kMaxTerms] = {};
  double chebDerivative_[kMaxTerms] = {};
  double chebTc_ = 2.0;  // outside [-1, 1]: nothing cached
  int chebFilled_ = 0;
  int chebDerivativeFilled_ = 0;
};

#endif  // ORBITANE_THEORIES_DE406_H
