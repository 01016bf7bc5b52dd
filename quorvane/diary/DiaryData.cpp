#include "DiaryData.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "ephemix.h"
#include "mathvoro.h"

namespace QVGUI {

namespace {

constexpr double kArcsecond = 4.848136811095216e-06;  // radians
constexpr unsigned long kShowerFirst = 6101;
constexpr unsigned long kShowerLast = 6149;  // 6150 on are the eclipse templates
constexpr unsigned long kStarPathString = 6201;
constexpr unsigned long kStarFirst = 6201;

void CopyCut(char* out, std::size_t size, const std::string& text) {
    std::snprintf(out, size, "%s", text.c_str());
}

double JulianDate(long day, double fraction) { return static_cast<double>(day) + fraction; }

// The instant at 0 h of the date of jd.
double StartOfDay(double jd, short* year) {
    const long day = static_cast<long>(std::floor(jd));
    short y, m, d, h, mi;
    double f, s;
    JD(day, jd - static_cast<double>(day), &y, &m, &d, &f, &h, &mi, &s);
    long outDay;
    double outFraction;
    DJ(&outDay, &outFraction, y, m, d, 0, 0, 0.0);
    if (year) *year = y;
    return JulianDate(outDay, outFraction);
}

// The number of days of a month (Julian calendar before the reform of 1582).
int MonthLength(short year, short month) {
    long d1, d2;
    double f1, f2;
    DJ(&d1, &f1, year, month, 1, 0, 0, 0.0);
    DJ(&d2, &f2, year, static_cast<short>(month + 1), 1, 0, 0, 0.0);
    return static_cast<int>(std::lround(JulianDate(d2, f2) - JulianDate(d1, f1)));
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool ClipField(char separator, const char*& cursor, std::string& out) {
    out.clear();
    if (cursor == nullptr || *cursor == 0) return false;
    const char* end = std::strchr(cursor, separator);
    if (end == nullptr) {
        out.assign(cursor);
        cursor += out.size();
    } else {
        out.assign(cursor, end);
        cursor = end + 1;
    }
    return true;
}

std::int32_t ParseBlockNumber(const char* line) {
    if (line == nullptr) return -10;
    for (const char* p = line; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '-') return -10;
    int value = 0;
    if (std::sscanf(line, "%d", &value) != 1) return -10;
    return value;
}

void ReadTextBlock(const char* path, std::string& out, std::int32_t block) {
    out.clear();
    if (path == nullptr) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        const std::string trimmed = TrimBlanks(line);
        const std::int32_t number = ParseBlockNumber(trimmed.c_str());
        if (!inside) {
            inside = number == block;
            continue;
        }
        if (number != -10) break;
        out += trimmed;
        out += ' ';
    }
}

bool ParseStarEntry(const char* entry, DiaryStar& star) {
    star = DiaryStar();
    if (entry == nullptr) return false;
    GMS ra{0, 0, 0.0f, '+'};
    GMS dec{0, 0, 0.0f, '+'};
    const char* cursor = entry;
    std::string field;
    for (int i = 0; i < 15 && ClipField(';', cursor, field); ++i) {
        const char* f = field.c_str();
        switch (i) {
            case 0: CopyCut(star.name, sizeof star.name, field); break;
            case 1: star.kind = std::atoi(f); break;
            case 2: star.number = std::atoi(f); break;
            case 3: star.magnitude = static_cast<float>(std::atof(f)); break;
            case 4: ra.degrees = static_cast<short>(std::atoi(f)); break;
            case 5: ra.minutes = static_cast<short>(std::atoi(f)); break;
            case 6: ra.seconds = static_cast<float>(std::atof(f)); break;
            case 7: {
                const std::string t = TrimBlanks(field);
                dec.sign = t.empty() ? '+' : t[0];
                break;
            }
            case 8: dec.degrees = static_cast<short>(std::atoi(f)); break;
            case 9: dec.minutes = static_cast<short>(std::atoi(f)); break;
            case 10: dec.seconds = static_cast<float>(std::atof(f)); break;
            // The list gives yearly motions; the engine moves stars per Julian century.
            case 11: star.star.pmRA = std::atof(f) * kArcsecond * 100.0; break;
            case 12: star.star.pmDec = std::atof(f) * kArcsecond * 100.0; break;
            case 13: star.star.parallax = std::atof(f) * kArcsecond; break;
            case 14: star.star.radialVelocity = std::atof(f); break;
            default: break;
        }
    }
    star.star.ra = GMS2Rad(&ra, nullptr, 3);
    // Mode 0 reads no sign: a '-' (also with 0 degrees) is applied here.
    const char sign = dec.sign;
    dec.sign = '+';
    const double d = GMS2Rad(&dec, nullptr, 0);
    star.star.dec = sign == '-' ? -std::fabs(d) : d;
    return true;
}

bool ParseShowerEntry(const char* entry, DiaryShower& shower) {
    shower = DiaryShower();
    if (entry == nullptr) return false;
    GMS ra{0, 0, 0.0f, '+'};
    GMS dec{0, 0, 0.0f, '+'};
    const char* cursor = entry;
    std::string field;
    for (int i = 0; i < 12 && ClipField(';', cursor, field); ++i) {
        const char* f = field.c_str();
        if (i == 0) {
            CopyCut(shower.text, sizeof shower.text, field);
        } else if (i == 1) {
            shower.name = field;
        } else if (i <= 8) {
            shower.values[i - 2] = static_cast<std::int16_t>(std::atoi(f));
        } else if (i == 9) {
            ra.degrees = static_cast<short>(std::atoi(f));
        } else if (i == 10) {
            ra.minutes = static_cast<short>(std::atoi(f));
        } else {
            const int degrees = std::atoi(f);
            dec.degrees = static_cast<short>(std::abs(degrees));
            dec.sign = degrees < 0 ? '-' : '+';
        }
    }
    shower.shower.radiantRA = GMS2Rad(&ra, nullptr, 3);
    const GMS whole{dec.degrees, 0, 0.0f, '+'};
    const double d = GMS2Rad(&whole, nullptr, 0);
    shower.shower.radiantDec = dec.sign == '-' ? -d : d;
    return true;
}

bool ReadStarList(const char* file, std::vector<DiaryStar>& stars) {
    stars.clear();
    if (file == nullptr) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<unsigned long, std::string> table;
    std::string errors;
    Facetra::QV4Strings::Parse(text, file, table, errors);
    if (!errors.empty()) std::fputs(errors.c_str(), stderr);
    for (unsigned long id = kStarFirst;; ++id) {
        const auto it = table.find(id);
        if (it == table.end()) break;
        DiaryStar star;
        ParseStarEntry(it->second.c_str(), star);
        stars.push_back(star);
    }
    return true;
}

bool LoadOccultationStars(std::vector<DiaryStar>& stars, const DiaryStringLookup& strings) {
    stars.clear();
    const char* dataPath = strings ? strings(kStarPathString) : nullptr;
    if (dataPath == nullptr) return false;
    const char* file = QuorvanePath::GetPath(dataPath);
    if (file == nullptr) return false;
    const std::string copy = file;  // GetPath's buffer may be reused
    return ReadStarList(copy.c_str(), stars);
}

namespace {
DiaryStringLookup SharedTable() {
    return [](unsigned long id) { return Facetra::QV4Strings().GetString(id); };
}
}  // namespace

bool LoadOccultationStars(std::vector<DiaryStar>& stars) { return LoadOccultationStars(stars, SharedTable()); }

bool LoadMeteorShowers(std::vector<DiaryShower>& showers, const DiaryStringLookup& strings) {
    showers.clear();
    if (!strings || strings(kShowerFirst) == nullptr) return false;
    for (unsigned long id = kShowerFirst; id <= kShowerLast; ++id) {
        const char* entry = strings(id);
        if (entry == nullptr) break;
        DiaryShower shower;
        ParseShowerEntry(entry, shower);
        showers.push_back(shower);
    }
    return true;
}

bool LoadMeteorShowers(std::vector<DiaryShower>& showers) { return LoadMeteorShowers(showers, SharedTable()); }

std::int32_t ExpandShowers(double from, double to, const std::vector<DiaryShower>& showers,
                           std::vector<ROZENTRY>& events, CRozOvudaEvents* searcher) {
    short yFrom = 0, yTo = 0;
    from = StartOfDay(from, &yFrom);
    to = StartOfDay(to, &yTo);
    std::int32_t count = 0;
    for (const DiaryShower& source : showers) {
        const short month = source.values[1];
        if (month < 1 || month > 12) continue;
        for (int y = yFrom; y <= yTo; ++y) {
            const short year = static_cast<short>(y);
            short day = source.values[0];
            if (day < 1) day = 1;
            const int length = MonthLength(year, month);
            if (day > length) day = static_cast<short>(length);
            long d;
            double f;
            DJ(&d, &f, year, month, day, 0, 0, 0.0);
            const double date = JulianDate(d, f);
            if (date < from || date > to) continue;
            auto* shower = new DiaryShower(source);
            shower->shower.date = date;
            shower->instant = date;
            if (searcher != nullptr) {
                searcher->CalcShower(&shower->shower);
                // The culmination is in dynamical time; the diary lists universal time.
                const double c = shower->shower.culmination;
                if (c != 0.0) {
                    const long cd = static_cast<long>(std::floor(c));
                    shower->instant = c - ET_UT::Get(cd, c - static_cast<double>(cd)) / 86400.0;
                }
            }
            ROZENTRY event;
            event.instant = shower->instant;
            event.code = 28;
            event.detail = shower;
            events.push_back(event);
            ++count;
        }
    }
    return count;
}

void ReleaseShowerEvents(std::vector<ROZENTRY>& events) {
    for (ROZENTRY& e : events) {
        if (e.code == 28 && e.detail != nullptr) {
            delete static_cast<DiaryShower*>(e.detail);
            e.detail = nullptr;
        }
    }
}

}  // namespace QVGUI
