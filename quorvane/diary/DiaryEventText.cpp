// The texts of a sky event (the events page's FormatEvent and row label).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DiaryData.h"
#include "DiaryEvents.h"
#include "DiaryStrings.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "QuorvaneUnits.h"

namespace QVGUI {

namespace {

// Turns one sky event into the texts of m_fields, which the list row, the detail controls and the
// printout share. FormatEvent takes the template numbered 6000 plus the event's code and splits it
// into pieces. Piece 0 is a type from 1 to 5 that decides how the event's detail pointer is read
// and which fields are filled. RowLabel then builds the row's day label from the finished date
// field, so it has to follow FormatEvent for the same event.
struct Clock {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0;
};

// Splits the Julian date into whole day and fraction for CalendarOf. Any shift to local time has
// to be added to jd beforehand.
Clock Calendar(double jd) {
    long d;
    double f;
    SplitJd(jd, &d, &f);
    const CivilTime t = CalendarOf(d, f);
    Clock c;
    c.year = t.year;
    c.month = t.month;
    c.day = t.day;
    c.hour = t.hour;
    c.minute = t.minute;
    return c;
}

// Each month has its own static slot, so the returned reference stays valid after the call and the
// names of two months can be used side by side. A number outside 1 to 12 is read as month 1; month
// 3 gives text 973.
const std::string& MonthName(int month) {
    static std::string names[13];
    if (month < 1 || month > 12) month = 1;
    names[month] = DiaryText(970 + static_cast<unsigned long>(month));
    return names[month];
}

}  // namespace

std::string CDiaryEvents::DateTexts(const std::string& format, const std::string& fallback, double jd,
                                    bool local) const {
    // The time is shown to the minute of the instant rounded to the second, as everywhere in
    // the program: 20:50:31 reads 20:50, 20:50:59.6 reads 20:51.
    const Clock c = Calendar(local ? jd + LocalOffset(jd) : jd);
    // Day and time are first formatted by texts of their own and then set into the event's date
    // line as finished strings. They are kept in named variables so that their c_str pointers live
    // through the last call.
    const std::string day = DiaryFormat(6216, "i", c.day);
    const std::string time = DiaryFormat(6217, "ii", c.hour, c.minute);
    return DiaryFormatWith(format, fallback, "sss", day.c_str(), MonthName(c.month).c_str(), time.c_str());
}

std::string CDiaryEvents::RowLabel() const {
    // Field 4 is normally the date; where FormatEvent has emptied it, as for code 24, the date is
    // in field 5.
    const std::string& source = m_fields[4].empty() ? m_fields[5] : m_fields[4];
    // The day has to be the first word of the date text. If there is no blank, the whole text is
    // taken.
    const std::string word = source.substr(0, source.find(' '));
    const int n = std::atoi(word.c_str());
    unsigned long suffix = 6307;
    // The days 10 to 20 share the general ending, so 11, 12 and 13 do not follow their last digit:
    // 12 gets text 6307, while 2 and 22 get 6309.
    if (n < 10 || n > 20) {
        switch (n % 10) {
            case 1: suffix = 6308; break;
            case 2: suffix = 6309; break;
            case 3: suffix = 6310; break;
            default: break;
        }
    }
    return word + DiaryText(suffix);
}

// Returns false when the template has no type from 1 to 5; fields 0 to 4 are filled by then. The
// other fields start empty, and a field left empty takes no room in the printout.
bool CDiaryEvents::FormatEvent(const DiaryEvent& event) {
    for (std::string& f : m_fields) f.clear();
    // A negative code is treated as 0, which keeps the unsigned text number from wrapping round.
    const unsigned long id = 6000 + static_cast<unsigned long>(event.code < 0 ? 0 : event.code);
    std::string T[13], B[13];
    SplitPieces(DiaryText(id), T, 13);
    const char* builtin = DiaryBuiltinText(id);
    SplitPieces(builtin ? builtin : "", B, 13);
    for (int i = 0; i <= 3; ++i) m_fields[i] = T[i];
    // The date line in universal time first.
    m_fields[4] = DateTexts(T[4], B[4], event.instant, false);
    const int type = std::atoi(m_fields[0].c_str());
    if (type < 1 || type > 5) return false;
    // Formats piece i into field i, with the built-in piece as fallback. The letters of the
    // signature have to match the arguments in number and type: i for int, f for double, s for a C
    // string.
    auto fmt = [&](int i, const char* signature, auto... args) {
        m_fields[i] = DiaryFormatWith(T[i], B[i], signature, args...);
    };
    auto localClock = [&](double jd) { return Calendar(jd + LocalOffset(jd)); };
    // Without a detail there is nothing to fill the later fields with, so the event ends with its
    // title and date. Type 4 keeps the date in universal time here.
    if (event.detail == nullptr) {
        if (type != 4) m_fields[4] = DateTexts(T[4], B[4], event.instant, true);
        return true;
    }
    if (type != 4 && type != 5) m_fields[4] = DateTexts(T[4], B[4], event.instant, true);
    switch (type) {
        case 1: {
            const auto* s = static_cast<const SUNEVENT*>(event.detail);
            // The distance is in astronomical units and is cut to whole kilometres; 1 AU gives
            // about 149.6 million, which fits an int.
            fmt(6, "i", static_cast<int>(s->distance * kKilometresPerAU));
            GMS g{};
            Rad2GMS(2.0 * s->angularRadius, &g, 1);
            fmt(7, "iii", int(g.degrees), int(g.minutes), static_cast<int>(g.seconds));
            break;
        }
        case 2: {
            const auto* r = static_cast<const ROZEVENT*>(event.detail);
            // A contact time of 0 means there is none, and the instant itself is used in its
            // place; otherwise the clock would be worked out from Julian date 0.
            const Clock a = localClock(r->contactBegin != 0.0 ? r->contactBegin : r->instant);
            const Clock b = localClock(r->instant);
            const Clock c = localClock(r->contactEnd != 0.0 ? r->contactEnd : r->instant);
            fmt(6, "iii", a.hour, a.minute, static_cast<int>(r->altitude * kDegreesPerRadian));
            fmt(7, "iiii", b.hour, b.minute, c.hour, c.minute);
            fmt(9, "i", static_cast<int>(r->distance * kKilometresPerAU));
            GMS g{};
            Rad2GMS(r->angularRadius, &g, 1);
            fmt(10, "iii", int(g.degrees), int(g.minutes), static_cast<int>(g.seconds));
            break;
        }
        case 3: {
            const auto* r = static_cast<const ROZEVENT*>(event.detail);
            const std::string first = ObjectName(r->object.kind, r->object.number);
            std::string second = ObjectName(r->second.kind, r->second.number);
            if (event.code == 24 || event.code == 25) {
                // Stars are looked up by the address of their detail, under which SearchStep
                // stored the name. Without an entry the name from ObjectName stays.
                const auto it = m_starNames.find(event.detail);
                if (it != m_starNames.end() && !it->second.empty()) second = it->second;
            }
            const std::string ns = DiaryText(r->declinationDifference < 0.0f ? 968 : 967);
            // Visibility 2 gives text 6311; any other value gives 6312, and value 1 adds text 6313
            // to it.
            const std::string visible = DiaryText(r->visibility == 2 ? 6311 : 6312);
            const std::string twilight = r->visibility == 1 ? DiaryText(6313) : std::string();
            // The elongation is signed by the object's ecliptic longitude less the Sun's: east
            // of the Sun (positive) the object follows it down and is seen in the evening.
            const std::string ew = DiaryText(r->elongation < 0.0f ? 965 : 966);
            const std::string sky = DiaryText(r->elongation < 0.0f ? 6314 : 6315);
            const std::string constellation = ConstellationName(static_cast<unsigned char>(r->constellation), 1);
            // The direction is told by the texts above, so the number is printed without a sign
            // and cut to whole degrees: -0.5 radians gives 28 with text 965.
            const int elongation = static_cast<int>(std::fabs(r->elongation) * kDegreesPerRadian);
            const int moon = static_cast<int>(r->moonPhase * 100.0f);
            switch (event.code) {
                case 14: case 15:
                    fmt(3, "s", first.c_str());
                    fmt(5, "iss", elongation, ew.c_str(), sky.c_str());
                    fmt(6, "f", static_cast<double>(r->magnitude));
                    fmt(7, "s", constellation.c_str());
                    fmt(8, "i", moon);
                    fmt(9, "ss", visible.c_str(), twilight.c_str());
                    break;
                case 22: case 23: case 24: case 25: case 26: case 27: {
                    // The even codes 22, 24 and 26 also state the difference in declination,
                    // without its sign since ns tells the direction; the odd ones name just the
                    // two objects.
                    if (event.code % 2 == 0) {
                        fmt(3, "sfss", second.c_str(), std::fabs(r->declinationDifference) * kDegreesPerRadian, ns.c_str(),
                            first.c_str());
                    } else {
                        fmt(3, "ss", second.c_str(), first.c_str());
                    }
                    if (event.code == 22 || event.code == 26) m_fields[5] = DateTexts(T[5], B[5], r->instant, true);
                    if (event.code == 24) {
                        // Emptying field 4 moves the date to field 5, and RowLabel relies on this
                        // to find the day.
                        m_fields[4].clear();
                        m_fields[5] = DateTexts(T[5], B[5], r->instant, true);
                    }
                    fmt(6, "s", constellation.c_str());
                    fmt(7, "ff", static_cast<double>(r->magnitude), static_cast<double>(r->secondMagnitude));
                    fmt(8, "iss", elongation, ew.c_str(), sky.c_str());
                    fmt(9, "i", moon);
                    fmt(10, "ss", visible.c_str(), twilight.c_str());
                    break;
                }
                default:
                    fmt(3, "s", first.c_str());
                    fmt(5, "ss", first.c_str(), constellation.c_str());
                    fmt(6, "f", static_cast<double>(r->magnitude));
                    fmt(7, "iss", elongation, ew.c_str(), sky.c_str());
                    fmt(8, "f", r->distance);
                    fmt(9, "ss", visible.c_str(), twilight.c_str());
                    break;
            }
            break;
        }
        case 4: {
            const auto* e = static_cast<const ECLIPSE*>(event.detail);
            // The date line set earlier from the event's instant is replaced by the eclipse's
            // maximum, in local time.
            const double greatest = static_cast<double>(e->day) + e->maximum;
            m_fields[4] = DateTexts(T[4], B[4], greatest, true);
            fmt(6, "s", DiaryText(e->type == 7 ? 6097 : 6098).c_str());
            std::string typeText;
            if (e->type >= 1 && e->type <= 4) typeText = DiaryText(6090 + static_cast<unsigned long>(e->type));
            GMS lon{}, lat{};
            Rad2GMS(e->maxLongitude, &lon, 1);
            Rad2GMS(e->maxLatitude, &lat, 2);
            // Longitude comes before latitude here, and the eleven letters follow that order. The
            // seconds are cut to whole numbers.
            fmt(5, "sssiiisiiis", DiaryText(e->found == 0 ? 6312 : 6311).c_str(),
                DiaryText(e->central == 5 ? 6095 : 6096).c_str(), typeText.c_str(), int(lon.degrees), int(lon.minutes),
                static_cast<int>(lon.seconds), DiaryText(lon.sign == '-' ? 965 : 966).c_str(), int(lat.degrees),
                int(lat.minutes), static_cast<int>(lat.seconds), DiaryText(lat.sign == '-' ? 968 : 967).c_str());
            break;
        }
        case 5: {
            const auto* s = static_cast<const DiaryShower*>(event.detail);
            fmt(3, "s", s->text);
            // Replaces the date line with the day and month stored in the shower's values; values
            // 2 to 5 hold the first and last day and month in the same order, used for field 9.
            fmt(4, "is", int(s->values[0]), MonthName(s->values[1]).c_str());
            fmt(5, "s", s->name.c_str());
            GMS ra{};
            Rad2GMS(s->shower.radiantRA, &ra, 3);
            // The declination is rounded, not cut: 0.5 radians is 28.6 degrees and prints as 29.
            fmt(6, "iii", int(ra.degrees), int(ra.minutes), static_cast<int>(std::lround(s->shower.radiantDec * kDegreesPerRadian)));
            fmt(7, "s", "");
            const Clock ut = Calendar(event.instant);
            fmt(8, "iii", ut.hour, ut.minute, static_cast<int>(s->shower.culminationAltitude * kDegreesPerRadian));
            // The month is held to 1 to 12, so the text number stays between 986 and 997 whatever
            // the list contains.
            const std::string from = DiaryText(985 + static_cast<unsigned long>(std::clamp<int>(s->values[3], 1, 12)));
            const std::string to = DiaryText(985 + static_cast<unsigned long>(std::clamp<int>(s->values[5], 1, 12)));
            fmt(9, "isis", int(s->values[2]), from.c_str(), int(s->values[4]), to.c_str());
            fmt(10, "i", int(s->values[6]));
            fmt(11, "i", static_cast<int>(s->shower.moonPhase * 100.0));
            // The Moon's rising and setting are in dynamical time; 0 when there is none.
            if (s->shower.moonEvent1 != 0.0 && s->shower.moonEvent2 != 0.0) {
                auto ut2 = [](double et) {
                    long d;
                    double f;
                    SplitJd(et, &d, &f);
                    // The difference between the two time scales is in seconds and is turned into
                    // days before it is subtracted: 69 seconds is about 0.0008 day. The local
                    // offset is added afterwards by localClock.
                    return et - ET_UT::Get(d, f) / kSecondsPerDay;
                };
                const Clock rise = localClock(ut2(s->shower.moonEvent1));
                const Clock set = localClock(ut2(s->shower.moonEvent2));
                fmt(12, "iiii", rise.hour, rise.minute, set.hour, set.minute);
            }
            break;
        }
        default: break;
    }
    return true;
}

}  // namespace QVGUI
