// Two-line element sets read into spacecraft records (see TwoLineElements.h).
#include "TwoLineElements.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "QuorvaneUnits.h"
#include "UserObjectIds.h"
#include "ephemix.h"

namespace UOCatalog {

namespace {

// Columns 1 to 68 carry the data and column 69 the checksum digit; longer lines are accepted and
// the rest is not looked at.
constexpr std::size_t kLineLength = 69;
constexpr std::size_t kLongestName = 24;
// Gravitational parameter of the Earth, AU³/day².
constexpr double kEarthGM = 8.887682743228618e-10;
constexpr double kValidityDays = 30.0;

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Columns first..last (1-based, inclusive) of a line.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
    // substr throws when its start lies past the end, hence this test; a last column past the end
    // is simply cut off.
    if (first > line.size()) return {};
    return line.substr(first - 1, last - first + 1);
}

// The trimmed text must be used up whole by strtod, so "51.6x" is refused, as are blank fields,
// infinities and NaN. On refusal value may already have been overwritten.
bool Number(const std::string& text, double& value) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(value);
}

// Digits alone are taken, so a sign or a blank between digits refuses the field; value is then
// left as it was.
bool Whole(const std::string& text, long& value) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    value = std::strtol(t.c_str(), nullptr, 10);
    return true;
}

// A value written as sign, five mantissa digits (decimal point before them) and a signed
// exponent digit: " 12808-3" is 0.12808e-3.
bool Exponential(const std::string& field, double& value) {
    // The field is rebuilt as text that strtod understands: " 12808-3" becomes "+.12808e-3", which
    // is 0.00012808. Blanks stand for zeros in the mantissa and for plus in the signs, but the
    // exponent digit must be there, so a wholly blank field is refused.
    if (field.size() != 8) return false;
    std::string text;
    text += field[0] == '-' ? '-' : '+';
    if (field[0] != ' ' && field[0] != '-' && field[0] != '+') return false;
    text += '.';
    for (int k = 1; k <= 5; ++k) {
        const char c = field[k] == ' ' ? '0' : field[k];
        if (c < '0' || c > '9') return false;
        text += c;
    }
    text += 'e';
    const char s = field[6] == ' ' ? '+' : field[6];
    if (s != '+' && s != '-') return false;
    if (field[7] < '0' || field[7] > '9') return false;
    text += s;
    text += field[7];
    return Number(text, value);
}

bool IsLine(const std::string& line, char which) {
    return line.size() >= 2 && line[0] == which && line[1] == ' ';
}

}  // namespace

// Adds the digits of the first 68 columns, counts a minus as 1 and other characters as 0, and
// compares the last digit of the sum with column 69: a sum of 47 needs a 7.
bool TwoLineChecksumOk(const std::string& line) {
    if (line.size() < kLineLength) return false;
    int sum = 0;
    for (std::size_t k = 0; k < kLineLength - 1; ++k) {
        const char c = line[k];
        if (c >= '0' && c <= '9') sum += c - '0';
        else if (c == '-') sum += 1;
    }
    const char check = line[kLineLength - 1];
    // A last column that is no digit counts as 0, so such a line passes when its sum is a multiple
    // of ten.
    const int digit = check >= '0' && check <= '9' ? check - '0' : 0;
    return sum % 10 == digit;
}

// Reads a five-column satellite number whose first column may be a letter worth 10 to 33: "25544"
// is 25544, "A0001" is 100001 and "Z9999" is 339999. number is written on success alone.
bool ReadAlpha5(const std::string& field, long& number) {
    if (field.size() != 5) return false;
    std::string rest = field.substr(1);
    char first = field[0];
    long high = 0;
    if (first >= '0' && first <= '9') {
        high = first - '0';
    } else if (first == ' ') {
        high = 0;
    } else if (first >= 'A' && first <= 'Z' && first != 'I' && first != 'O') {
        high = 10 + (first - 'A') - (first > 'I' ? 1 : 0) - (first > 'O' ? 1 : 0);
    } else {
        return false;
    }
    for (char& c : rest) {
        // Blanks become zeros in place, so "  123" reads as 123 and a blank field as 0.
        if (c == ' ') c = '0';
        if (c < '0' || c > '9') return false;
    }
    number = high * 10000 + std::strtol(rest.c_str(), nullptr, 10);
    return true;
}

// Shape, length and checksum of both lines are settled before a column is read. On refusal v may
// be partly filled, so callers must use it only after true; why and faultyLine may be null.
bool ParseTwoLineSet(const std::string& l1, const std::string& l2, TwoLineValues& v, std::string* why,
                     int* faultyLine) {
    auto refuse = [&](const char* text, int line) {
        if (why) *why = text;
        if (faultyLine) *faultyLine = line;
        return false;
    };
    if (!IsLine(l1, '1') || l1.size() < kLineLength) return refuse("line 1 is not a line 1 of a set", 1);
    if (!IsLine(l2, '2') || l2.size() < kLineLength) return refuse("line 2 is not a line 2 of a set", 2);
    if (!TwoLineChecksumOk(l1)) return refuse("bad checksum of line 1", 1);
    if (!TwoLineChecksumOk(l2)) return refuse("bad checksum of line 2", 2);
    long number2 = 0;
    if (!ReadAlpha5(Columns(l1, 3, 7), v.number)) return refuse("bad satellite number", 1);
    if (!ReadAlpha5(Columns(l2, 3, 7), number2)) return refuse("bad satellite number", 2);
    if (v.number != number2) return refuse("the two lines name different satellites", 2);
    long year = 0;
    // Day 1.0 is 1 January at 0 h, so the last day of a leap year runs up to just under 367.
    if (!Whole(Columns(l1, 19, 20), year) || !Number(Columns(l1, 21, 32), v.epochDayOfYear) ||
        v.epochDayOfYear < 0 || v.epochDayOfYear >= 367)
        return refuse("bad epoch", 1);
    // Two-digit years turn over at 57: 57 gives 1957 and 56 gives 2056.
    v.epochYear = static_cast<int>(year < 57 ? 2000 + year : 1900 + year);
    if (!Number(Columns(l1, 34, 43), v.ndot) || !Exponential(Columns(l1, 45, 52), v.nddot) ||
        !Exponential(Columns(l1, 54, 61), v.bstar))
        return refuse("bad derivative or drag term", 1);
    long set = 0;
    // The element set number is not needed for the orbit, so an unreadable one becomes -1 instead
    // of refusing the set.
    v.elementSet = Whole(Columns(l1, 65, 68), set) ? set : -1;
    // The eccentricity is written without its decimal point: "0006703" is 0.0006703. The digits
    // are checked on their own because Number would also accept an exponent letter among them.
    std::string ecc = Columns(l2, 27, 33);
    for (char& c : ecc)
        if (c == ' ') c = '0';
    if (!Number(Columns(l2, 9, 16), v.inclination) || !Number(Columns(l2, 18, 25), v.node) ||
        ecc.find_first_not_of("0123456789") != std::string::npos || !Number("0." + ecc, v.e) ||
        !Number(Columns(l2, 35, 42), v.perigee) || !Number(Columns(l2, 44, 51), v.meanAnomaly) ||
        !Number(Columns(l2, 53, 63), v.meanMotion))
        return refuse("bad element", 2);
    // MakeCraftRecord divides by the square of the mean motion, so zero must not get through.
    if (!(v.meanMotion > 0)) return refuse("mean motion not positive", 2);
    // The epoch: 0 January of the year at 0 h, plus the day of the year.
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, static_cast<short>(v.epochYear), 1, 0, 0, 0, 0.0);
    fraction += v.epochDayOfYear;
    // Whole days move into the day number so that the fraction stays from 0 to below 1: a fraction
    // of 0.5 plus day 1.75 gives 2.25, hence 2 days more and 0.25 left.
    const double whole = std::floor(fraction);
    v.epochDay = day + static_cast<long>(whole);
    v.epochFraction = fraction - whole;
    return true;
}

// Both ends count as inside, and an end of 0 or less means that no limit is set.
bool OutsideValidity(double from, double to, double jd) { return to > 0 && (jd < from || jd > to); }

bool OutsideValidity(const CraftRecord& r, double jd) {
    return r.elementKind == kElementsTwoLine && OutsideValidity(r.validFrom, r.validTo, jd);
}

// Expects values that ParseTwoLineSet accepted. Angles go from degrees to radians and the mean
// motion from turns per day to radians per minute, the units in which the record holds them.
CraftRecord MakeCraftRecord(const std::string& name, const TwoLineValues& v) {
    CraftRecord r;
    // The set's own name line, as the user knows the satellite by it.
    SetName(r, name);
    r.elementKind = kElementsTwoLine;
    r.importMark = 1;
    r.centralBody = 2;  // the Earth
    r.epochDay = static_cast<std::int32_t>(v.epochDay);
    r.epochFraction = v.epochFraction;
    r.validFrom = static_cast<double>(v.epochDay) + v.epochFraction;
    // The end of validity: the calendar date 30 days on, at 0 h.
    short y = 0, m = 0, d = 0, h = 0, mi = 0;
    double dayFraction = 0, s = 0;
    // The second conversion drops the time of day, so the span is between 29 and 30 days: an epoch
    // at 18 h ends 29.25 days later.
    long endDay = v.epochDay + static_cast<long>(kValidityDays);
    JD(endDay, v.epochFraction, &y, &m, &d, &dayFraction, &h, &mi, &s);
    double endFraction = 0;
    DJ(&endDay, &endFraction, y, m, d, 0, 0, 0.0);
    r.validTo = static_cast<double>(endDay) + endFraction;
    const double n = v.meanMotion * kTwoPi;  // radians per day
    r.meanMotion = n / kMinutesPerDay;
    // Kepler's third law gives the semi-major axis in AU: 15.5 turns a day is n = 97.39 radians a
    // day and a = 0.00004542 AU, about 6795 km.
    r.a = std::cbrt(kEarthGM / (n * n));
    r.inclination = v.inclination * kExactRadiansPerDegree;
    r.node = v.node * kExactRadiansPerDegree;
    r.e = v.e;
    r.perigeeArg = v.perigee * kExactRadiansPerDegree;
    r.anomaly = v.meanAnomaly * kExactRadiansPerDegree;
    r.ndot = v.ndot;
    r.nddot = v.nddot;
    r.bstar = v.bstar;
    r.const206 = 5.0;
    r.const214 = 10.0;
    r.const256 = 1.0;
    const std::uint16_t block[5] = {1, 3, 4, 4, 0};
    for (int k = 0; k < 5; ++k) r.block264[k] = block[k];
    r.word282 = 1;
    r.word310 = 1;
    // The identifier is made from the name, so this must come after SetName.
    SetIdFromName(r);
    return r;
}

// Blank and comment lines are stored too, so that positions in m_lines match the line numbers
// reported for faults.
TwoLineReader::TwoLineReader(std::string text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        m_lines.push_back(line);
    }
}

// m_pos has already moved past the line, so m_lastLine is its number counted from 1. The line is
// handed out untrimmed because its fields are found by column.
bool TwoLineReader::NextLine(std::string& line) {
    while (m_pos < m_lines.size()) {
        const std::string& l = m_lines[m_pos++];
        const std::string t = Trim(l);
        if (t.empty() || t[0] == '#') continue;
        line = l;
        m_lastLine = m_pos;
        return true;
    }
    return false;
}

void TwoLineReader::PushBack(const std::string&) {
    // The line just read is read again by the next call: step back over it (and over the
    // blank and comment lines skipped before it, which are skipped again).
    while (m_pos > 0) {
        --m_pos;
        const std::string t = Trim(m_lines[m_pos]);
        if (!t.empty() && t[0] != '#') return;
    }
}

// True means a whole set. False with more still true means a refused set, after which the caller
// may go on; false with more false means the end of the text.
bool TwoLineReader::Next(std::string& name, std::string& line1, std::string& line2, bool& more, std::string* why,
                         std::string* firstLine) {
    more = true;
    m_faultLine = 0;
    auto refuse = [&](const char* text, const std::string& first, std::size_t at) {
        if (why) *why = text;
        if (firstLine) *firstLine = first;
        m_faultLine = at;
        return false;
    };
    std::string line;
    if (!NextLine(line)) {
        more = false;
        return false;
    }
    m_setLine = m_lastLine;
    m_line1 = m_line2 = 0;
    name.clear();
    if (IsLine(line, '1') && line.size() >= kLineLength) {
        line1 = line;
        m_line1 = m_lastLine;
    } else {
        std::string n = Trim(line);
        // Name lines may carry a leading line number 0: "0 ALPHA" gives "ALPHA".
        if (n.size() >= 2 && n[0] == '0' && n[1] == ' ') n = Trim(n.substr(2));
        name = n;
        if (!NextLine(line1)) {
            more = false;  // a name line alone at the end
            return false;
        }
        m_line1 = m_lastLine;
        if (!IsLine(line1, '1')) {
            // The line may be the name line of the next set, so it is given back; otherwise one
            // stray line would put the sets after it out of step.
            PushBack(line1);
            return refuse("a name line not followed by line 1", line, m_line1);
        }
    }
    if (!NextLine(line2)) return refuse("line 2 is missing", line, m_line1);
    m_line2 = m_lastLine;
    if (!IsLine(line2, '2')) {
        PushBack(line2);
        return refuse("line 1 not followed by line 2", line, m_line2);
    }
    // Both lines are already read here, so a refusal from this point on leaves the reader at the
    // start of the next set.
    if (name.size() > kLongestName) return refuse("name longer than 24 characters", line, m_setLine);
    if (line1.size() < kLineLength) return refuse("line shorter than 69 characters", line, m_line1);
    if (line2.size() < kLineLength) return refuse("line shorter than 69 characters", line, m_line2);
    if (!TwoLineChecksumOk(line1)) return refuse("bad checksum", line, m_line1);
    if (!TwoLineChecksumOk(line2)) return refuse("bad checksum", line, m_line2);
    return true;
}

TwoLineImport ReadTwoLineText(const std::string& text) {
    TwoLineImport out;
    TwoLineReader reader(text);
    std::string name, l1, l2, why, first;
    bool more = true;
    std::size_t sets = 0;
    auto refused = [&](const std::string& w, const std::string& f, std::size_t line) {
        // The first refusal is kept by itself as well as in the list, for a short message.
        if (out.refused++ == 0) {
            out.firstRefusedWhy = w;
            out.firstRefusedLine = f;
        }
        out.refusals.push_back(TwoLineRefusal{sets, line, w, f});
    };
    while (more) {
        const bool taken = reader.Next(name, l1, l2, more, &why, &first);
        if (!more) break;
        // Refused sets are counted too, so the number in a refusal is the set's place in the text,
        // from 1.
        ++sets;
        if (!taken) {
            refused(why, first, reader.FaultLine());
            continue;
        }
        TwoLineValues v;
        int faulty = 1;
        if (!ParseTwoLineSet(l1, l2, v, &why, &faulty)) {
            refused(why, name.empty() ? l1 : name, faulty == 1 ? reader.Line1() : reader.Line2());
            continue;
        }
        // A set without a name line is named by its number, as in "NORAD 25544", since the
        // identifier is made from the name.
        out.records.push_back(MakeCraftRecord(name.empty() ? "NORAD " + std::to_string(v.number) : name, v));
    }
    return out;
}

}  // namespace UOCatalog
