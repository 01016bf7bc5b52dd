// The rise, transit and set tables and the current state of the object information sheet
// against python3-ephem (riseset_reference.txt, state_reference.txt): 366 local days of the Sun,
// the Moon, Mars and Vega at Moscow, New York
// (across both daylight-saving changes) and Tromso (polar day and night); the start of a
// table's day, the choice of a day's events, and objects without any events.
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "ObjInfoReference.h"
#include "ObjInfoTestHelpers.h"
#include "ObjInfoText.h"
#include "ephemix.h"
#include "mfc/CButton.h"

using namespace objinfo_test;
using QVGUI::CObjInfoSheet;

namespace {

// A sheet on its own at a reference place.
class TableTest : public EngineSheetTest {
protected:
    void At(const RefPlace& p) {
        sheet->m_observer = RefObserver(p);
        zone = RefZone(p);
    }
    // Minutes of a clock text "hh:mm".
    static int Minutes(const std::string& clock) {
        int h = -1, m = -1;
        if (std::sscanf(clock.c_str(), "%d:%d", &h, &m) != 2)
            return -10000;
        return h * 60 + m;
    }
    // One event of a row against ephem's: both absent, or within a minute as the table shows
    // them. An event within 90 s of the local day's bounds may fall on either side; so may
    // one within 3 minutes of 0h UT, where the events library's days meet (its own tests
    // leave that minute out), and at Tromso one within the hour before or after 0h UT,
    // where the Sun and the Moon graze the horizon near their lower culmination.
    void ExpectEvent(double t, const RefDay& ref, int k, double dayLength, const std::string& what) {
        const double elapsed = ref.elapsed[k];
        if (elapsed == -2)
            return;
        const bool nearBound = [&] {
            const double s = elapsed >= 0 ? elapsed : (t - ref.midnight) * 86400.0;
            const double ut = ref.midnight + s / 86400.0 + 0.5;
            const double fromMidnightUT = std::fabs(ut - std::round(ut)) * 86400.0;
            return s <= 90 || s >= dayLength * 86400.0 - 90 || fromMidnightUT <= 180 ||
                   (highLatitude && fromMidnightUT <= 3600);
        }();
        if (elapsed < 0) {
            // ephem judges a grazing body by its nearest culmination and may call it
            // circumpolar on a day whose last hours see it cross (the events library's
            // tests say more); at Tromso such crossings are not compared.
            if (highLatitude)
                return;
            EXPECT_TRUE(t == 0 || nearBound) << what << ": ephem finds none, the table " << std::fixed << t;
            return;
        }
        if (t == 0) {
            EXPECT_TRUE(nearBound) << what << ": ephem finds one " << elapsed << " s after midnight";
            return;
        }
        const double want = ref.midnight + elapsed / 86400.0;
        EXPECT_NEAR(t, want, 60.0 / 86400.0) << what;
        int d = std::abs(Minutes(sheet->LocalClock(t)) - Minutes(sheet->LocalClock(want)));
        d = std::min(d, 1440 - d);
        EXPECT_LE(d, 1) << what << " " << sheet->LocalClock(t) << " " << sheet->LocalClock(want);
        // The clock the table shows is ephem's local clock.
        const int clock = static_cast<int>(std::floor(ref.clock[k] / 60.0));
        int c = std::abs(Minutes(sheet->LocalClock(t)) - clock);
        c = std::min(c, 1440 - c);
        EXPECT_LE(c, 1) << what << " " << sheet->LocalClock(t);
    }

    bool highLatitude = false;
};

TEST_F(TableTest, YearTablesAgainstEphem) {
    UsRule rule;
    struct Run {
        const char* place;
        SSO_ID object;
        const char* body;
    };
    // Vega at its J2000 catalogue place, without proper motion or parallax (as the reference
    // has it): it rises and sets at New York and never sets at Moscow or Tromso.
    SSO_StarLike vega = RefStar(7001, 18, 36, 56.336, 38, 47, 1.28, 0.03f);
    const SSO_ID vegaId(SSO_Kind("star"), vega.number, "");
    const SSO_ID mars(SSO_Kind("plnt"), 4, ""), sun(SSO_Kind("plnt"), 10, ""), moon(SSO_Kind("moon"), 301, "");
    std::vector<Run> runs;
    for (const char* place : {"moscow", "newyork", "tromso"})
        for (const Run& run : {Run{place, sun, "sun"}, Run{place, moon, "moon"}, Run{place, mars, "mars"},
                               Run{place, vegaId, "vega"}})
            runs.push_back(run);
    for (const Run& run : runs) {
        if (run.object.kind == vegaId.kind)
            orbitane->SetAimObject(vegaId, &vega);
        const RefPlace* place = nullptr;
        for (const RefPlace& p : kRefPlaces)
            if (std::string(p.name) == run.place)
                place = &p;
        ASSERT_NE(place, nullptr);
        At(*place);
        highLatitude = std::fabs(place->lat) > 66;
        sheet->m_object = run.object;
        // An instant of January 1 on the local clock (0h UT east of Greenwich, 6h UT at New
        // York, 1:00 there): the table starts on that local date.
        sheet->m_dateA = Facetra::Date{kRefDay, place->zone >= 0 ? 0.5 : 0.75, 1, 0};
        sheet->m_stepA = 366;
        sheet->ComputeVisibilityTable(366);
        ASSERT_EQ(sheet->m_riseSetRows.size(), 366u);
        const auto& object = RefRows(run.place, run.body);
        const auto& sun = RefRows(run.place, "sun");
        const auto& moon = RefRows(run.place, "moon");
        ASSERT_EQ(object.size(), 366u);
        int polar = 0;
        for (std::size_t i = 0; i + 1 < 366; ++i) {
            const VISIBILITY& row = *sheet->m_riseSetRows[i];
            const double length = object[i + 1].midnight - object[i].midnight;
            const std::string what = std::string(run.place) + " " + run.body + " day " + std::to_string(i);
            EXPECT_EQ(row.rowDay, kRefDay + static_cast<long>(i)) << what;
            ExpectEvent(row.rising, object[i], 0, length, what + " rise");
            ExpectEvent(row.transit, object[i], 1, length, what + " transit");
            ExpectEvent(row.setting, object[i], 2, length, what + " set");
            ExpectEvent(row.moonRise, moon[i], 0, length, what + " moonrise");
            ExpectEvent(row.moonSet, moon[i], 2, length, what + " moonset");
            if (sun[i].elapsed[0] == -1 && sun[i].elapsed[2] == -1) {
                // Polar day or night: the bounds of the row's day (0h UT to 0h UT).
                EXPECT_EQ(row.sunrise, kRefMidnightUT + i) << what;
                EXPECT_EQ(row.sunset, kRefMidnightUT + i + 1) << what;
                ++polar;
            } else {
                ExpectEvent(row.sunrise == kRefMidnightUT + i ? 0 : row.sunrise, sun[i], 0, length, what + " sunrise");
                ExpectEvent(row.sunset == kRefMidnightUT + i + 1 ? 0 : row.sunset, sun[i], 2, length, what + " sunset");
            }
        }
        if (std::string(run.place) == "tromso") {
            EXPECT_GT(polar, 100) << "Tromso's polar day and night";
        }
        // The first row is the local date of the table's start.
        EXPECT_EQ(sheet->LocalDate(sheet->m_riseSetRows[0]->rowDay, sheet->m_riseSetRows[0]->rowFraction),
                  " 2025-01-01");
    }
}

TEST_F(TableTest, StartOfDayAndThePickOfADaysEvents) {
    const std::pair<Facetra::Date, double> starts[] = {
        {{2460676, 0.5, 0, 0}, 2460676.5},           // 0h UT begins its own day
        {{2460676, 0.5 - 1e-10, 0, 0}, 2460676.5},   // within a rounding error of it
        {{2460676, 0.4999, 0, 0}, 2460675.5},        // a few seconds before: the day before
        {{2460676, 0.75, 0, 0}, 2460676.5},
        {{2460676, 0.0, 0, 0}, 2460675.5},           // noon
        {{2460676, 1.6, 0, 0}, 2460677.5},           // a fraction beyond the day, renormalised
        {{2460676, -0.2, 0, 0}, 2460675.5}};
    for (const auto& [date, start] : starts)
        EXPECT_EQ(CObjInfoSheet::StartOfDayJD(date), start) << date.day << " " << date.fraction;

    // The first event of each kind inside [start, end], ends included.
    auto event = [](double rise, double transit, double set) {
        VISIBILITY v{};
        v.rising = rise;
        v.transit = transit;
        v.setting = set;
        v.risingAzimuth = rise / 1e6;
        v.transitAltitude = transit / 1e6;
        v.settingAzimuth = set / 1e6;
        v.twilightBegins = rise - 0.05;
        v.twilightEnds = set + 0.05;
        return v;
    };
    const std::vector<VISIBILITY> events = {event(99.9, 100.2, 100.5), event(100.8, 101.0, 101.0000001),
                                            event(101.8, 102.2, 102.5)};
    VISIBILITY out{};
    out.settingAzimuth = 7;
    sheet->PickDayEvents(events, &out, 100.5, 101.0);
    EXPECT_EQ(out.rising, 100.8);
    EXPECT_EQ(out.transit, 101.0);  // the end of the day counts
    EXPECT_EQ(out.setting, 100.5);  // so does its start
    EXPECT_EQ(out.risingAzimuth, 100.8 / 1e6);
    EXPECT_EQ(out.twilightBegins, 0.0);  // only the Sun's record takes the extra times
    out = VISIBILITY{};
    out.kind = SSO_Kind("plnt");
    out.number = 10;
    out.transitAltitude = 5;
    sheet->PickDayEvents(events, &out, 102.6, 103.0);
    EXPECT_EQ(out.rising, 0.0);
    EXPECT_EQ(out.transit, 0.0);
    EXPECT_EQ(out.transitAltitude, 5.0);  // left as it was
    sheet->PickDayEvents(events, &out, 101.5, 102.6);
    EXPECT_EQ(out.twilightBegins, 101.75);
    EXPECT_EQ(out.twilightEnds, 102.55);
    // Records of two searches, the later one first: the earliest of each kind is taken.
    out = VISIBILITY{};
    sheet->PickDayEvents({event(101.8, 102.2, 102.5), event(100.8, 101.0, 101.0000001)}, &out, 100.5, 102.6);
    EXPECT_EQ(out.rising, 100.8);
    EXPECT_EQ(out.risingAzimuth, 100.8 / 1e6);
    EXPECT_EQ(out.transit, 101.0);
    EXPECT_EQ(out.setting, 101.0000001);
    sheet->PickDayEvents(events, nullptr, 0, 1);  // nowhere to put them: nothing

    // The records of a search with days from 0h UT and of one with days from noon: an event
    // both found (seconds apart) is kept once; the second rising of a day, which only the
    // noon search has, comes in a record of its own, in the order of the times.
    const double second = 1.0 / 86400;
    auto day = [&](double rise, double transit, double set) {
        VISIBILITY v = event(rise, transit, set);
        v.twilightBegins = v.twilightEnds = 0;
        return v;
    };
    const std::vector<VISIBILITY> merged = CObjInfoSheet::MergeSearches(
        {day(100.501, 100.8, 101.1), day(101.498, 101.797, 102.096)},
        {day(100.501 + 3 * second, 100.8 + second, 101.1 - second), day(101.4975, 101.797, 102.096 + second),
         day(101.0005, 0, 0)});  // a rising the first search lost
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].rising, 100.501);
    EXPECT_EQ(merged[0].transit, 100.8);
    EXPECT_EQ(merged[1].rising, 101.0005);
    EXPECT_EQ(merged[1].risingAzimuth, 101.0005 / 1e6);
    EXPECT_EQ(merged[1].transit, 0.0);
    EXPECT_EQ(merged[2].rising, 101.498);
    EXPECT_EQ(merged[2].setting, 102.096);
}

// The Sun in Tromso's polar night (2025 December 20) neither rises nor sets: those times of
// its row are absent and show dashes, while its transit and the bounds of the day that stand
// for the Sun's rise and set are there.
TEST_F(TableTest, ADayWithoutRisingOrSetting) {
    At(kRefPlaces[2]);
    sheet->m_object = SSO_ID(SSO_Kind("plnt"), 10, "");
    sheet->m_dateA = Facetra::Date{kRefDay + 353, 0.5, 1, 0};
    sheet->m_stepA = 10;
    sheet->ComputeVisibilityTable(10);
    ASSERT_EQ(sheet->m_riseSetRows.size(), 10u);
    const VISIBILITY& row = *sheet->m_riseSetRows[0];
    EXPECT_EQ(row.rising, 0.0);
    EXPECT_NE(row.transit, 0.0);
    EXPECT_EQ(row.setting, 0.0);
    EXPECT_EQ(row.sunrise, kRefMidnightUT + 353);
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOSEL, CRect(0, 0, 100, 300), host, 9999));
    sheet->FillRiseSetValues(&list, row);
    ASSERT_EQ(list.GetCount(), 14);
    const char* dashes = "-----------";
    for (int line = 0; line < 14; ++line) {
        CString text;
        list.GetText(line, text);
        if (line < 10) {
            const bool dash = line == 3 || line == 4 || line == 7 || line == 8;
            EXPECT_EQ(std::string(text) == dashes, dash) << line << " " << std::string(text);
        }
    }
    // Mode 7 is no table: nothing changes.
    sheet->ComputeVisibilityTable(7);
    EXPECT_EQ(sheet->m_riseSetRows.size(), 10u);

    // An object the ephemeris does not know (a star never handed to it) has no events: its
    // rows show dashes for the rise, the transit and the set, while the Sun's and the Moon's
    // lines keep their times.
    At(kRefPlaces[0]);
    sheet->m_object = SSO_ID(SSO_Kind("star"), 7999, "");
    sheet->m_dateA = Facetra::Date{kRefDay, 0.5, 1, 0};
    sheet->ComputeVisibilityTable(10);
    ASSERT_EQ(sheet->m_riseSetRows.size(), 10u);
    for (const VISIBILITY* r : sheet->m_riseSetRows) {
        EXPECT_EQ(r->rising, 0.0);
        EXPECT_EQ(r->transit, 0.0);
        EXPECT_EQ(r->setting, 0.0);
        EXPECT_GT(r->sunset, r->sunrise + 0.2);
        EXPECT_GT(r->moonRise + r->moonSet, 0.0);
    }
    sheet->FillRiseSetValues(&list, *sheet->m_riseSetRows[0]);
    ASSERT_EQ(list.GetCount(), 14);
    for (int line = 0; line < 14; ++line) {
        CString text;
        list.GetText(line, text);
        const bool dash = line >= 3 && line <= 8;
        EXPECT_EQ(std::string(text) == dashes, dash) << line << " " << std::string(text);
    }
}

// Dates and clocks: the minute of the instant rounded to the second (a hair before a minute
// or midnight reads the next one), never "24:00" or ":60", and years before the common era
// with their era.
TEST_F(TableTest, DatesAndClocks) {
    const std::pair<double, std::string> clocks[] = {
        {2460676.5 - 1e-9, "00:00"},          {2460676.5, "00:00"},
        {2460676.5 + 59.9999 / 86400, "00:01"}, {2460676.5 + 59.4 / 86400, "00:00"},
        {2460676.5 + 60.0 / 86400, "00:01"},  {2460677.0 - 0.4 / 86400, "12:00"},
        {2460677.0 - 0.6 / 86400, "11:59"}};
    for (const auto& [jd, text] : clocks)
        EXPECT_EQ(sheet->FormatTime(jd), text) << std::fixed << jd;
    EXPECT_EQ(QVGUI::FormatDate(-44, 3, 15), " 0044-03-15 " + std::string(QVGUI::Str(970)));
    EXPECT_EQ(QVGUI::FormatDate(-1, 12, 31), " 0001-12-31 " + std::string(QVGUI::Str(970)));
    EXPECT_EQ(QVGUI::FormatDate(2025, 1, 1), " 2025-01-01");
    // 43 BC March 15 at noon (ephem's -43/3/15) in the lists' dates.
    sheet->m_observer.placeKind = 4;  // in space: UT
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOSEL, CRect(0, 0, 100, 100), host, 9998));
    sheet->ShowDate(&list, 1705791, 0.0);
    ASSERT_EQ(list.GetCount(), 1);
    CString text;
    list.GetText(0, text);
    EXPECT_EQ(std::string(text), " 0043-03-15 " + std::string(QVGUI::Str(970)));
}

// The current state of Mars, Jupiter and the Moon at Moscow on the five days of the columns
// and two more instants, against two references in the same columns: python3-ephem
// (state_reference.txt, made by tools/objinfo_refs/state_tables.py) and python3-skyfield on
// JPL DE405 with astronomy-engine's constellations (state_skyfield.txt, made by
// tools/objinfo_refs/state_skyfield.py). Each line of the lists within one unit of its last
// digit as the lists print it (right ascension 1 s, declination, azimuth and altitude 1", the
// Moon 10" for the truncation of its series; an azimuth that much over the cosine of the
// altitude); the constellation equal; the distance to the unit of its last digit;
// illuminated fractions within 1 %; the elongation and the distance from the Moon within 0.1
// degree. Then the whole list against the reference's values put through the same lines:
// every number within one unit of its last printed digit, units and sides (E/W) equal.
class StateTest : public TableTest, public ::testing::WithParamInterface<const char*> {};

// The Moon's distance is shown in whole kilometres: the references agree to this.
constexpr double kMoonKm = 60.0;

TEST_P(StateTest, CurrentStateAgainstTheReference) {
    std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR "/") + GetParam());
    ASSERT_TRUE(in) << GetParam();
    At(kRefPlaces[0]);
    // Seconds of an angle line ("hh"h"mm"m"ss"s" or "+dd°mm'ss\"").
    auto seconds = [](const std::string& text) {
        int a = 0, b = 0, c = 0;
        char sign = '+';
        std::string digits;
        for (char ch : text)
            digits += std::isdigit(static_cast<unsigned char>(ch)) ? ch : ' ';
        std::istringstream(digits) >> a >> b >> c;
        if (text.find('-') != std::string::npos)
            sign = '-';
        return (sign == '-' ? -1 : 1) * (a * 3600 + b * 60 + c);
    };
    int compared = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string body, constellation;
        double jd, ra, dec, az, alt, distance, phase, elongation, moonPhase, moonDistance;
        ASSERT_TRUE(row >> body >> jd >> ra >> dec >> az >> alt >> constellation >> distance >> phase >> elongation >>
                    moonPhase >> moonDistance)
            << line;
        const SSO_ID id = body == "moon" ? SSO_ID(SSO_Kind("moon"), 301, "")
                                         : SSO_ID(SSO_Kind("plnt"), body == "mars" ? 4 : 5, "");
        sheet->m_object = id;
        tagCURVISIBILITY r;
        r.kind = id.kind;
        r.number = id.number;
        r.day = static_cast<std::int32_t>(std::floor(jd));
        r.fraction = jd - std::floor(jd);
        OBSERVER place = sheet->m_observer;
        visibility->GetCurVisibility(&place, &r);
        const std::string what = body + " " + std::to_string(jd);
        const int arc = body == "moon" ? 10 : 1;
        int dra = std::abs(seconds(sheet->FormatSignedAngle(r.ra, 3)) - seconds(sheet->FormatSignedAngle(ra, 3)));
        dra = std::min(dra, 86400 - dra);
        EXPECT_LE(dra, body == "moon" ? 1 : 1) << what << " " << sheet->FormatSignedAngle(r.ra, 3);
        EXPECT_LE(std::abs(seconds(sheet->FormatSignedAngle(r.dec, 2)) - seconds(sheet->FormatSignedAngle(dec, 2))), arc)
            << what << " " << sheet->FormatSignedAngle(r.dec, 2) << " " << sheet->FormatSignedAngle(dec, 2);
        ASSERT_EQ(r.horizontal, 1);
        int daz = std::abs(seconds(sheet->FormatSignedAngle(r.azimuth, 0)) - seconds(sheet->FormatSignedAngle(az, 0)));
        daz = std::min(daz, 1296000 - daz);
        // An error of a place on the sky grows in azimuth by 1 / cos(altitude).
        EXPECT_LE(daz, std::ceil(arc / std::cos(alt) + 0.5)) << what << " azimuth";
        EXPECT_LE(std::abs(seconds(sheet->FormatSignedAngle(r.altitude, 2)) - seconds(sheet->FormatSignedAngle(alt, 2))), arc)
            << what << " altitude";
        EXPECT_EQ(CObjInfoSheet::ConstellationText(static_cast<unsigned char>(r.constellation)), constellation) << what;
        // The text's last digit: 0.001 AU; the Moon's in whole kilometres, where python3-ephem's
        // lunar theory is some 40 km from DE405 (ours is within a kilometre of it).
        EXPECT_NEAR(std::atof(sheet->FormatDistance(r.distance).c_str()),
                    std::atof(sheet->FormatDistance(distance).c_str()), distance > 0.1 ? 0.0011 : kMoonKm) << what;
        EXPECT_NEAR(std::trunc(r.phase * 100), std::trunc(phase * 100), 1) << what;
        EXPECT_NEAR(r.elongation * 57.29577951308402, elongation * 57.29577951308402, 0.1) << what;
        // The list's elongation line names the side of the Sun (E: the evening sky).
        CListBox list;
        ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOSEL, CRect(0, 0, 100, 300), host, 9997));
        sheet->FillDataColumn(nullptr, &list, r);
        ASSERT_EQ(list.GetCount(), 14);
        CString text;
        list.GetText(11, text);
        char want[32];
        std::snprintf(want, sizeof want, "%.1f\xB0%c", std::fabs(elongation) * 57.29577951308402, elongation > 0 ? 'E' : 'W');
        EXPECT_EQ(std::string(text).back(), want[std::strlen(want) - 1]) << what << " " << std::string(text);
        EXPECT_NEAR(std::atof(std::string(text).c_str()), std::atof(want), 0.1) << what;
        EXPECT_NEAR(std::trunc(r.moonPhase * 100), std::trunc(moonPhase * 100), 1) << what;
        if (body != "moon") {
            EXPECT_NEAR(r.moonDistance * 57.29577951308402, moonDistance * 57.29577951308402, 0.1) << what;
        }
        // The reference's record through the same lines (magnitude and size are ours in both).
        tagCURVISIBILITY ref = r;
        ref.ra = ra;
        ref.dec = dec;
        ref.azimuth = az;
        ref.altitude = alt;
        ref.constellation = 88;
        for (int n = 0; n < 88; ++n)
            if (CObjInfoSheet::ConstellationText(n) == constellation)
                ref.constellation = static_cast<decltype(ref.constellation)>(n);
        ref.distance = distance;
        ref.phase = phase;
        ref.elongation = elongation;
        ref.moonPhase = moonPhase;
        ref.moonDistance = moonDistance;
        CListBox refList;
        ASSERT_TRUE(refList.Create(WS_CHILD | LBS_NOSEL, CRect(0, 0, 100, 300), host, 9996));
        sheet->FillDataColumn(nullptr, &refList, ref);
        ASSERT_EQ(refList.GetCount(), 14);
        for (int n : {7, 9, 11, 12, 13}) {
            CString oursText, refText;
            list.GetText(n, oursText);
            refList.GetText(n, refText);
            const std::string a(oursText), b(refText);
            // The unit of the last digit, and the text after the number.
            const std::size_t end = b.find_last_of("0123456789") + 1;
            const std::size_t point = b.find('.');
            double unit = point != std::string::npos && point < end ? std::pow(10.0, -double(end - point - 1)) : 1.0;
            if (b.size() > 3 && b.compare(b.size() - 3, 3, " km") == 0)
                unit = kMoonKm;
            EXPECT_NEAR(std::atof(a.c_str()), std::atof(b.c_str()), unit * 1.0001) << what << " line " << n << ": " << a
                                                                                 << " / " << b;
            EXPECT_EQ(a.substr(a.find_last_of("0123456789") + 1), b.substr(end)) << what << " line " << n;
        }
        CString refConstellation, oursConstellation;
        list.GetText(4, oursConstellation);
        refList.GetText(4, refConstellation);
        EXPECT_EQ(std::string(oursConstellation), std::string(refConstellation)) << what;
        ++compared;
    }
    EXPECT_EQ(compared, 21);
}

INSTANTIATE_TEST_SUITE_P(EphemAndSkyfield, StateTest, ::testing::Values("state_reference.txt", "state_skyfield.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("skyfield") != std::string::npos ? "SkyfieldDE405"
                                                                                                 : "Ephem";
                         });

}  // namespace
