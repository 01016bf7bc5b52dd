// Inside view of the ET-UT table, for the library's tests.
#ifndef EPHEMIX_ETUT_TABLE_H
#define EPHEMIX_ETUT_TABLE_H

#include <vector>

namespace etut {

// One yearly record: ΔT over [start, end] (Julian dates, both inclusive). limit is where
// the next record takes over (min of end and the next start).
struct Record {
  double start;
  double deltaT;
  double end;
  double limit;
};

// One cubic segment over Julian days [start, end]: ΔT = c0 + c1 T + c2 T² + c3 T³ seconds,
// T in Julian centuries from J2000.
struct Segment {
  long start;
  long end;
  double c[4];
};

struct Table {
  std::vector<Record> records;
  std::vector<Segment> segments;
};

// The table, built on first use.
const Table& TheTable();

}  // namespace etut

#endif  // EPHEMIX_ETUT_TABLE_H
