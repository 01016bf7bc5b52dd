// The sky diary's read data: the explanation texts of the events, the stars the Moon may
// pass and the meteor showers.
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
#include "QuorvaneUnits.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "UserFile.h"

namespace QVGUI {

namespace {

// Turns numbered string entries into lists of stars and meteor showers, and the showers into dated
// events. The loaders take a lookup function, with overloads that bind the shared table, and read
// ids upward until the first gap. For stars the lookup yields only a path, and ReadStarList parses
// the file found there. ExpandShowers goes through the loaded showers year by year and gives each
// event a heap copy, which ReleaseShowerEvents later deletes.
constexpr unsigned long kShowerFirst = 6101;
constexpr unsigned long kShowerLast = 6149;  // 6150 on are the eclipse templates
constexpr unsigned long kStarPathString = 6201;
// Equal to kStarPathString but used in another table: there 6201 is the path, in the star file it
// is the first star.
constexpr unsigned long kStarFirst = 6201;

double JulianDate(long day, double fraction) { return static_cast<double>(day) + fraction; }

// The instant at 0 h of the date of jd.
double StartOfDay(double jd, short* year) {
    // floor keeps the fraction between 0 and 1 for negative dates too: -0.25 splits into day -1
    // and 0.75, where a cast would give day 0.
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
    // The distance between the first days of two neighbouring months; rounding removes
    // floating-point residue before the conversion to int.
    return static_cast<int>(std::lround(JulianDate(d2, f2) - JulianDate(d1, f1)));
}

}  // namespace

bool ReadStarList(const char* file, std::vector<DiaryStar>& stars) {
    stars.clear();
    if (file == nullptr) return false;
    std::string text, error;
    const UserFile::Status status = UserFile::Read(file, UserFile::kDefaultMaxBytes, text, &error);
    if (status == UserFile::Status::Refused) UserFile::Report(error);
    // An unreadable file still counts as success with an empty list; only a null path returns
    // false.
    if (status != UserFile::Status::Read) return true;
    std::map<unsigned long, std::string> table;
    std::string errors;
    Facetra::QV4Strings::Parse(text, file, table, errors);
    if (!errors.empty()) std::fputs(errors.c_str(), stderr);
    for (unsigned long id = kStarFirst;; ++id) {
        const auto it = table.find(id);
        // The only way out of the loop: with 6201, 6202 and 6204 present, two stars are read and
        // 6204 is ignored.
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
    // The lookup itself may be empty, and calling an empty std::function throws, so it is tested
    // first.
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
    // Both bounds drop to 0 h because maxima are dated at 0 h. A span starting at 18 h on 12
    // August thus still includes a maximum of that day.
    from = StartOfDay(from, &yFrom);
    to = StartOfDay(to, &yTo);
    std::int32_t count = 0;
    for (const DiaryShower& source : showers) {
        const short month = source.values[1];
        // A missing month field reads as 0, and such a shower yields no events.
        if (month < 1 || month > 12) continue;
        // An int counter, since a short could not step past a yTo of 32767.
        for (int y = yFrom; y <= yTo; ++y) {
            const short year = static_cast<short>(y);
            short day = source.values[0];
            if (day < 1) day = 1;
            const int length = MonthLength(year, month);
            // Day 30 in February becomes 28 or 29, depending on the year.
            if (day > length) day = static_cast<short>(length);
            long d;
            double f;
            DJ(&d, &f, year, month, day, 0, 0, 0.0);
            const double date = JulianDate(d, f);
            if (date < from || date > to) continue;
            auto* shower = new DiaryShower(source);
            shower->shower.date = date;
            // Midnight remains the event's time when there is no searcher or the culmination comes
            // back as 0.
            shower->instant = date;
            if (searcher != nullptr) {
                searcher->CalcShower(&shower->shower);
                // The culmination is in dynamical time; the diary lists universal time.
                const double c = shower->shower.culmination;
                if (c != 0.0) {
                    const long cd = static_cast<long>(std::floor(c));
                    shower->instant = c - ET_UT::Get(cd, c - static_cast<double>(cd)) / kSecondsPerDay;
                }
            }
            ROZENTRY event;
            event.instant = shower->instant;
            // This code tells ReleaseShowerEvents that detail is a DiaryShower; its cast relies on
            // that, so other details must not carry 28.
            event.code = 28;
            event.detail = shower;
            // Events are appended shower by shower, then by year, so the list is not in time
            // order.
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
            // Nulling makes a second call harmless; the events themselves stay in the vector.
            e.detail = nullptr;
        }
    }
}

}  // namespace QVGUI
