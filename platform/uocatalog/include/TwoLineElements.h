// Two-line element sets read into spacecraft records.
//
// The sets are read by the columns of the published format (line 1: number 3-7, epoch year
// 19-20, epoch day 21-32, first derivative 34-43, second derivative 45-52, drag term 54-61,
// element-set number 65-68; line 2: number 3-7, inclination 9-16, node 18-25, eccentricity
// 27-33 with its decimal point implied, perigee 35-42, mean anomaly 44-51, mean motion
// 53-63; column 69 the checksum): satellite numbers in the Alpha-5 form (a letter for the
// ten-thousands, I and O left out), blank international designators, CR LF line ends,
// lines longer than 69 characters, a name line before the set (of at most 24 characters,
// "0 " before it as some files have), or no name line at all (the name is then "NORAD "
// and the number). Lines that are blank or begin with '#' are skipped.
//
// Checksum of a line: over its first 68 characters each digit adds its value and each '-'
// adds 1; the sum modulo 10 must equal column 69 (a non-digit there counts as 0).
// Epoch years 57-99 are 1957-1999, 00-56 are 2000-2056.
#ifndef USEROBJECTS_TWOLINEELEMENTS_H
#define USEROBJECTS_TWOLINEELEMENTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "UserObjectRecords.h"

namespace UOCatalog {

// The values of one set, in its own units.
struct TwoLineValues {
    long number = 0;
    int epochYear = 0;       // four digits
    double epochDayOfYear = 0;
    long epochDay = 0;       // } the epoch as an instant (UTC), fraction in [0, 1)
    double epochFraction = 0;// }
    double ndot = 0;         // revolutions per day², as written (the half rate)
    double nddot = 0;        // revolutions per day³, as written (a sixth)
    double bstar = 0;        // per Earth radius
    long elementSet = -1;    // -1: blank
    double inclination = 0;  // degrees
    double node = 0;         // degrees
    double e = 0;
    double perigee = 0;      // degrees
    double meanAnomaly = 0;  // degrees
    double meanMotion = 0;   // revolutions per day
};

bool TwoLineChecksumOk(const std::string& line);
// ReadAlpha5: a five-column satellite number; false when it is not one.
bool ReadAlpha5(const std::string& field, long& number);
// ParseTwoLineSet: the values of lines 1 and 2; false with *why when they are not a set,
// and *faultyLine (when given) the line of the set at fault, 1 or 2.
bool ParseTwoLineSet(const std::string& line1, const std::string& line2, TwoLineValues& out, std::string* why,
                     int* faultyLine = nullptr);
// MakeCraftRecord: the spacecraft record of a set (element kind 9, about the Earth), named
// name (the set's name line as it stands).
CraftRecord MakeCraftRecord(const std::string& name, const TwoLineValues& v);
// OutsideValidity: whether the instant jd (UT) lies outside the validity [from, to] of a
// two-line set (day numbers as the records keep them); a set without an end (to <= 0) is
// never outside. The record's form: false for a spacecraft on orbital elements.
bool OutsideValidity(double from, double to, double jd);
bool OutsideValidity(const CraftRecord& r, double jd);

// Walks a two-line file's text set by set.
class TwoLineReader {
public:
    explicit TwoLineReader(std::string text);
    // Next: the next set. Returns true with name, line1, line2 for a set whose lines passed
    // their checks; false for a refused set (*why says why, *firstLine is its first line)
    // with more still true, or at the end with more false. A name line alone at the end is
    // no refused set.
    bool Next(std::string& name, std::string& line1, std::string& line2, bool& more, std::string* why,
              std::string* firstLine);
    // The lines of the file (1-based, as an editor numbers them) of the set Next read last:
    // its line 1 and line 2 (0 when not reached) and, for a refused set, the line at fault.
    std::size_t Line1() const { return m_line1; }
    std::size_t Line2() const { return m_line2; }
    std::size_t FaultLine() const { return m_faultLine; }

private:
    bool NextLine(std::string& line);
    void PushBack(const std::string& line);

    std::vector<std::string> m_lines;
    std::size_t m_pos = 0;
    std::size_t m_lastLine = 0, m_setLine = 0, m_line1 = 0, m_line2 = 0, m_faultLine = 0;
};

// A set of a file that was not taken: its place among the file's sets (1-based), the line
// of the file at fault (1-based), why, and the set's first line as the file has it.
struct TwoLineRefusal {
    std::size_t set = 0;
    std::size_t line = 0;
    std::string why;
    std::string text;
};

// The result of reading a whole two-line file.
struct TwoLineImport {
    std::vector<CraftRecord> records;  // in file order
    std::size_t refused = 0;
    std::string firstRefusedLine;
    std::string firstRefusedWhy;
    std::vector<TwoLineRefusal> refusals;  // every set not taken, in file order
};
TwoLineImport ReadTwoLineText(const std::string& text);

}  // namespace UOCatalog

#endif  // USEROBJECTS_TWOLINEELEMENTS_H
