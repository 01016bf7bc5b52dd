// The curves of page 3000 and the visibility chart of page 4000 as the sheet computes them:
// the sampled periods, their moves and labels, the range rule, and the chart's day layers
// against python3-ephem's transits, settings and risings (riseset_reference.txt), across a
// daylight-saving change; bad input on both pages.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ObjInfoReference.h"
#include "ObjInfoTestHelpers.h"
#include "ObjInfoText.h"
#include "ephemix.h"

using namespace objinfo_test;
using QVGUI::CObjInfoSheet;
using QVGUI::MPaintBox;

namespace {

class CurveTest : public ObjInfoTest {
protected:
    // Mars's detailed layout at a reference place on 2025 January 1, 0h UT (at New York 6h
    // UT, 1:00 on its clock: an instant of the same local date); page id filled. A star's
    // place is handed to the panel's ephemeris.
    CObjInfoSheet* Page(const SSO_ID& object, const RefPlace& place, int page, long day = kRefDay,
                        const SSO_StarLike* star = nullptr) {
        MakePanel(object, "media:layouts:OBI_More_PLN.ldf");
        if (panel == nullptr)
            return nullptr;
        if (star != nullptr)
            panel->m_orbitane->SetAimObject(object, const_cast<SSO_StarLike*>(star));
        panel->m_observer = RefObserver(place);
        panel->m_timeZone = RefZone(place);
        panel->m_date = Facetra::Date{day, place.zone >= 0 ? 0.5 : 0.75, 1, 0};
        CObjInfoSheet* s = Fill(33302, page);
        if (s != nullptr)
            s->AttachSubPanels();
        return s;
    }
    static std::string AxisDate(long day) {
        short y, m, d, h, mi;
        double f, sec;
        JD(day, -0.5, &y, &m, &d, &f, &h, &mi, &sec);
        char text[32];
        std::snprintf(text, sizeof text, "%4.4d-%2.2d-%2.2d", y, m, d);
        return text;
    }
    static void ExpectSameSamples(const std::vector<tagCURVISIBILITY>& a, const std::vector<tagCURVISIBILITY>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].day, b[i].day) << i;
            EXPECT_NEAR(a[i].ra, b[i].ra, 1e-9) << i;
            EXPECT_NEAR(a[i].dec, b[i].dec, 1e-9) << i;
            EXPECT_NEAR(a[i].distance, b[i].distance, 1e-12) << i;
        }
    }
    // The samples of the sheet's period computed afresh.
    static std::vector<tagCURVISIBILITY> Fresh(CObjInfoSheet* s) {
        const std::vector<tagCURVISIBILITY> kept = s->m_curvePositions;
        s->m_curveReady = 0;
        s->m_actionV = 2;
        s->OutCurveVisibility();
        std::vector<tagCURVISIBILITY> fresh = s->m_curvePositions;
        return fresh;
    }
};

TEST_F(CurveTest, PeriodsLabelsAndTheRangeRule) {
    CObjInfoSheet* s = Page(SSO_ID(SSO_Kind("plnt"), 4, "Mars"), kRefPlaces[0], 210);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->m_page3000, nullptr);
    MPaintBox* box = s->m_page3000->PaintBox(3777);
    ASSERT_NE(box, nullptr);
    // Drawn at the page's fill: Mars's path over ten days from the panel's date.
    EXPECT_EQ(s->m_chartKind, 771);
    EXPECT_EQ(box->m_chartStyle, 776);
    EXPECT_EQ(box->m_points.size(), 10u);
    EXPECT_EQ(ItemText(s->m_page3000, 3012), QVGUI::Str(7013));
    EXPECT_EQ(ItemText(s->m_page3000, 3011), " 2025-01-01");
    struct Period {
        long index, days, step;
    };
    for (const Period& p : {Period{0, 10, 2}, Period{1, 30, 6}, Period{2, 90, 18}, Period{3, 366, 74}}) {
        s->m_page3000->OnCommand(3112, p.index);
        EXPECT_EQ(s->m_stepD, p.days);
        ASSERT_EQ(s->m_curvePositions.size(), static_cast<std::size_t>(p.days));
        EXPECT_EQ(box->m_points.size(), static_cast<std::size_t>(p.days));
        // Sampled at 0h UT of each date from the panel's date on (2025 January 1).
        EXPECT_EQ(s->m_curvePositions.front().day, kRefDay + 1);
        EXPECT_EQ(s->m_curvePositions.back().day, kRefDay + p.days);
        EXPECT_EQ(s->m_curvePositions.front().fraction, -0.5);
        EXPECT_EQ(ItemText(s->m_page3000, 3012), QVGUI::Str(7013 + p.index));
        // The magnitude against the date: six date labels step days apart from the first.
        s->m_page3000->OnCommand(3113, 1);
        EXPECT_EQ(box->m_chartStyle, 777);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ItemText(s->m_page3000, 3700 + i), AxisDate(kRefDay + 1 + i * p.step)) << p.days << " " << i;
        // Points run left to right with the days, inside the box.
        EXPECT_LT(box->m_points.front().first, box->m_points.back().first);
        for (const auto& [x, y] : box->m_points) {
            EXPECT_GE(x, 0);
            EXPECT_LT(x, box->m_clientWidth);
            EXPECT_GE(y, 0);
            EXPECT_LT(y, box->m_clientHeight);
        }
        s->m_page3000->OnCommand(3113, 0);
    }
    // The range rule: a flat series is widened.
    struct Range {
        std::vector<double> values;
        double min, max;
    };
    const Range ranges[] = {{{1.0, 1.001, 1.004}, 0.5, 1.254},
                            {{2e-7, 2e-7}, -0.1, 0.1},
                            {{-2.0, -2.0}, -1.0, -2.5},  // a minimum above the maximum, used as it is
                            {{3.0, -1.0, 2.0}, -1.0, 3.0}};
    for (const Range& r : ranges) {
        double lo = 0, hi = 0;
        CObjInfoSheet::GetCurveRange(r.values, &lo, &hi);
        EXPECT_DOUBLE_EQ(lo, r.min);
        EXPECT_DOUBLE_EQ(hi, r.max);
    }
    double lo = 0, hi = 0;
    CObjInfoSheet::GetDayRange({2460676, 2460676}, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 1230338.0);
    EXPECT_DOUBLE_EQ(hi, 2460676 + 0.5 * 1230338.0);
    // The Moon's distances, a flat series (within 0.005 AU): widened to 0.0012 .. 0.0033 AU
    // and labelled in millions of kilometres.
    const std::vector<std::int32_t> days = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<double> distances(10);
    for (int i = 0; i < 10; ++i)
        distances[static_cast<std::size_t>(i)] = 0.0024 + 0.00003 * i;
    s->DrawDistanceCurve(days, std::vector<double>(10, -0.5), distances, box);
    EXPECT_EQ(ItemText(s->m_page3000, 3033), std::string("( ") + QVGUI::Str(7110) + " )");
    EXPECT_EQ(ItemText(s->m_page3000, 3710), "0.180");
    EXPECT_EQ(ItemText(s->m_page3000, 3714), "0.427");
    EXPECT_EQ(ItemText(s->m_page3000, 3009), QVGUI::Str(7033));
}

// The read-out under the cursor is the curve's own value there, whatever the margins of the
// plot: at the lowest point of a distance curve (Mars near its closest, 0.678 AU) it reads
// that distance, and the Moon's distance reads in whole kilometres.
TEST_F(CurveTest, TheReadoutIsTheCurvesValueUnderTheCursor) {
    CObjInfoSheet* s = Page(SSO_ID(SSO_Kind("plnt"), 4, "Mars"), kRefPlaces[0], 210);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->m_page3000, nullptr);
    MPaintBox* box = s->m_page3000->PaintBox(3777);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_readouts[2], nullptr);
    const struct {
        double bottom, step;
        const char* lowest;
    } curves[] = {{0.678, 0.004, " 0.678 AU"}, {0.0024, 0.00003, " 359035 km"}};
    for (const auto& c : curves) {
        std::vector<std::int32_t> days;
        std::vector<double> values;
        for (int i = 0; i < 61; ++i) {
            days.push_back(kRefDay + i);
            values.push_back(c.bottom + c.step * std::abs(i - 30));
        }
        s->DrawDistanceCurve(days, std::vector<double>(61, -0.5), values, box);
        const auto [x, y] = box->m_points[30];
        box->CurveReadouts(x + box->m_picture.left, y + box->m_picture.top);
        char text[64] = {};
        box->m_readouts[2]->GetWindowText(text, sizeof text);
        EXPECT_STREQ(text, c.lowest);
        // Between two samples: between their values.
        const auto [x1, y1] = box->m_points[40];
        const auto [x2, y2] = box->m_points[41];
        box->CurveReadouts((x1 + x2) / 2 + box->m_picture.left, (y1 + y2) / 2 + box->m_picture.top);
        box->m_readouts[2]->GetWindowText(text, sizeof text);
        const double scale = c.bottom > 0.1 ? 1.0 : 149597870.66, last = c.bottom > 0.1 ? 0.0005 : 0.5;
        EXPECT_GE(std::atof(text), (c.bottom + 10 * c.step) * scale - last) << text;
        EXPECT_LE(std::atof(text), (c.bottom + 11 * c.step) * scale + last) << text;
    }
}

TEST_F(CurveTest, MovesOfThePeriodAndRedrawsThatKeepIt) {
    CObjInfoSheet* s = Page(SSO_ID(SSO_Kind("plnt"), 4, "Mars"), kRefPlaces[0], 210);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->m_page3000, nullptr);
    CObjInfoSheet* page = s->m_page3000;
    const std::vector<tagCURVISIBILITY> start = s->m_curvePositions;
    ASSERT_EQ(start.size(), 10u);
    // One day on: nine samples kept, one new; the same as computing the moved period.
    page->OnCommand(3111, 1);
    EXPECT_EQ(s->m_dateD.day, kRefDay + 1);
    ASSERT_EQ(s->m_curvePositions.size(), 10u);
    EXPECT_EQ(s->m_curvePositions.front().day, kRefDay + 2);
    EXPECT_EQ(std::memcmp(&s->m_curvePositions[0], &start[1], sizeof(tagCURVISIBILITY)), 0);
    const std::vector<tagCURVISIBILITY> moved = s->m_curvePositions;
    // A redraw that does not move the period (another curve) keeps its samples.
    page->OnCommand(3113, 2);
    EXPECT_EQ(s->m_chartKind, 773);
    EXPECT_EQ(s->m_curvePositions.front().day, kRefDay + 2);
    ExpectSameSamples(s->m_curvePositions, moved);
    ExpectSameSamples(Fresh(s), moved);
    // And back: the first period again.
    page->OnCommand(3111, -1);
    EXPECT_EQ(s->m_curvePositions.front().day, kRefDay + 1);
    ExpectSameSamples(s->m_curvePositions, start);
    // Five days at once: the moved period, computed anew.
    page->OnCommand(3111, 5);
    EXPECT_EQ(s->m_curvePositions.front().day, kRefDay + 6);
    EXPECT_EQ(s->m_curvePositions.back().day, kRefDay + 15);
    const std::vector<tagCURVISIBILITY> five = s->m_curvePositions;
    ExpectSameSamples(Fresh(s), five);
    // A zero step (the spin's settle notice) changes nothing.
    page->OnCommand(3111, 0);
    EXPECT_EQ(s->m_curvePositions.front().day, kRefDay + 6);
}

// The multi-day chart of Mars at Moscow: a transit mark at x = trunc(t W) for ephem's local
// transit (t its local time as a fraction of the day) and a span from each setting to the
// next rising, cut to the day; a move by one day equals the moved period computed anew.
TEST_F(CurveTest, ChartLayersAgainstEphem) {
    for (const RefPlace& place : {kRefPlaces[0], kRefPlaces[1]}) {
        UsRule rule;
        // New York from March 5 2025, across the change of March 9.
        const long first = std::string(place.name) == "newyork" ? kRefDay + 63 : kRefDay;
        CObjInfoSheet* s = Page(SSO_ID(SSO_Kind("plnt"), 4, "Mars"), place, 110, first);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->m_page4000, nullptr);
        MPaintBox* box = s->m_page4000->PaintBox(4777);
        ASSERT_NE(box, nullptr);
        s->m_page4000->OnCommand(4112, 1);  // ten days
        ASSERT_EQ(box->m_layers.size(), 10u);
        const int W = box->m_clientWidth - 2;
        const auto& mars = RefRows(place.name, "mars");
        for (int i = 0; i < 10; ++i) {
            const QVGUI::DayLayer& layer = box->m_layers[static_cast<std::size_t>(i)];
            const RefDay& ref = mars[static_cast<std::size_t>(first - kRefDay + i)];
            const std::string what = std::string(place.name) + " day " + std::to_string(i);
            if (ref.clock[1] >= 0) {
                ASSERT_EQ(layer.transitCount, 1) << what;
                EXPECT_NEAR(layer.transitX[0], std::trunc(ref.clock[1] / 86400.0 * W), 1) << what;
                EXPECT_EQ(layer.transitX[1], -1);
            }
            // Below the horizon: from the setting to the rising (Mars sets in the morning and
            // rises in the afternoon at this season).
            if (ref.clock[0] >= 0 && ref.clock[2] >= 0 && ref.clock[2] < ref.clock[0]) {
                ASSERT_GE(layer.spanCount, 1) << what;
                bool found = false;
                for (int k = 0; k < layer.spanCount; ++k)
                    found = found || (std::abs(layer.spanStart[k] - std::trunc(ref.clock[2] / 86400.0 * W)) <= 1 &&
                                      std::abs(layer.spanEnd[k] - std::trunc(ref.clock[0] / 86400.0 * W)) <= 1);
                EXPECT_TRUE(found) << what;
            }
            // The Sun's rise and set.
            const RefDay& sun = RefRows(place.name, "sun")[static_cast<std::size_t>(first - kRefDay + i)];
            EXPECT_NEAR(layer.sunX[0], std::trunc(sun.clock[0] / 86400.0 * W), 1) << what;
            EXPECT_NEAR(layer.sunX[1], std::trunc(sun.clock[2] / 86400.0 * W), 1) << what;
            const RefDay& night = RefRows(place.name, "twilight")[static_cast<std::size_t>(first - kRefDay + i)];
            EXPECT_NEAR(layer.sunX[2], std::trunc(night.clock[0] / 86400.0 * W), 1) << what;
            EXPECT_NEAR(layer.sunX[3], std::trunc(night.clock[2] / 86400.0 * W), 1) << what;
        }
        // The date labels: one every two days from the first.
        EXPECT_EQ(ItemText(s->m_page4000, 3711), AxisDate(first + 1 + 2));
        // One day on equals the moved period computed anew.
        s->m_page4000->OnCommand(4111, 1);
        const std::vector<QVGUI::DayLayer> moved = box->m_layers;
        s->m_action = 1;
        s->RecalcVisibility();
        ASSERT_EQ(box->m_layers.size(), moved.size());
        for (std::size_t i = 0; i < moved.size(); ++i)
            EXPECT_EQ(std::memcmp(&moved[i], &box->m_layers[i], sizeof(QVGUI::DayLayer)), 0) << place.name << " " << i;
        delete panel;
        panel = nullptr;
    }
}

// Every rising, transit and setting of one body at one place (chart_events.txt, made by
// tools/objinfo_refs/chart_events.py from python3-ephem's places): UT Julian date, kind (0
// rise, 1 transit, 2 set) and the rate of the altitude at a rising or setting (deg/h).
struct ChartEvent {
    double t;
    int kind;
    double rate;
};
std::vector<ChartEvent> ChartEvents(const std::string& place, const std::string& body) {
    std::vector<ChartEvent> out;
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/chart_events.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string p, b, kind;
        ChartEvent e{};
        if (line.empty() || line[0] == '#' || !(row >> p >> b >> kind >> e.t >> e.rate) || p != place || b != body)
            continue;
        e.kind = kind == "rise" ? 0 : kind == "transit" ? 1 : 2;
        out.push_back(e);
    }
    return out;
}

// The chart of 366 days of a star (Betelgeuse, at its J2000 place as the reference has it) and
// of the Moon at Moscow and Tromso against every event ephem finds. Once a year the star
// rises, culminates and sets twice in one UT day (its day is four minutes shorter than the
// Sun's), and at Tromso the Moon rises or sets twice in a day at times: no event may be lost.
// Each day: the transit marks are ephem's transits of the local day, one pixel apart at
// most; the pixels the spans cover are those from each of ephem's settings to its next
// rising, cut to the day, but for a few pixels at each event (1 px for the truncation, 1 for
// the minute the two may differ, more for an event whose altitude changes slowly: a
// difference of 0.01 deg in the Moon's altitude between ephem and the events library moves
// such an event by 0.01 / rate hours). Then the one-day chart of a day in which the object
// rises twice holds both risings.
TEST_F(CurveTest, ChartOfAStarAndTheMoonLosesNoEventAgainstEphem) {
    SSO_StarLike star = RefStar(7002, 5, 55, 10.305, 7, 24, 25.43, 0.42f);
    const SSO_ID betelgeuse(SSO_Kind("star"), star.number, "Betelgeuse");
    struct Run {
        const RefPlace& place;
        const char* body;
        SSO_ID id;
    };
    const Run runs[] = {{kRefPlaces[0], "betelgeuse", betelgeuse},
                        {kRefPlaces[0], "moon", SSO_ID(SSO_Kind("moon"), 301, "Moon")},
                        {kRefPlaces[2], "betelgeuse", betelgeuse},
                        {kRefPlaces[2], "moon", SSO_ID(SSO_Kind("moon"), 301, "Moon")}};
    for (const Run& run : runs) {
        const std::string name = std::string(run.place.name) + " " + run.body;
        const std::vector<ChartEvent> ref = ChartEvents(run.place.name, run.body);
        ASSERT_GT(ref.size(), 300u) << name;
        CObjInfoSheet* s = Page(run.id, run.place, 110, kRefDay, run.id.kind == betelgeuse.kind ? &star : nullptr);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->m_page4000, nullptr);
        MPaintBox* box = s->m_page4000->PaintBox(4777);
        ASSERT_NE(box, nullptr);
        s->m_page4000->OnCommand(4112, 4);  // 366 days from 2025 January 1
        ASSERT_EQ(box->m_layers.size(), 366u) << name;
        const int W = box->m_clientWidth - 2;
        const double zone = run.place.zone / 24.0;
        // ephem's events in local time, and the slack of each in pixels.
        std::vector<ChartEvent> local = ref;
        for (ChartEvent& e : local)
            e.t += zone;
        auto slack = [&](const ChartEvent& e) {
            const double hours = 1.0 / 60 + (e.kind == 1 ? 0.0 : 0.01 / std::max(std::fabs(e.rate), 1e-3));
            return 1.0 + std::ceil(std::min(hours / 24.0, 1.0) * W);
        };
        int twice = -1;  // a day in which the object rises twice
        for (int i = 0; i < 366; ++i) {
            const QVGUI::DayLayer& layer = box->m_layers[static_cast<std::size_t>(i)];
            const double S = kRefMidnightUT + i, E = S + 1;
            const std::string what = name + " day " + std::to_string(i);
            // Transits.
            std::vector<int> marks;
            bool nearBound = false;  // a transit within two minutes of a bound may fall either way
            double allowed = 2;
            int risings = 0;
            for (const ChartEvent& e : local) {
                const double pad = slack(e) / W;
                if (e.t > S - pad && e.t < E + pad)
                    allowed += slack(e);
                if (e.kind == 0 && e.t > S && e.t < E)
                    ++risings;
                if (e.kind == 1 && std::min(std::fabs(e.t - S), std::fabs(e.t - E)) < 2.0 / 1440)
                    nearBound = true;
                else if (e.kind == 1 && e.t > S && e.t < E)
                    marks.push_back(static_cast<int>(std::trunc((e.t - S) * W)));
            }
            if (risings >= 2 && twice < 0)
                twice = i;
            if (!nearBound) {
                ASSERT_EQ(layer.transitCount, static_cast<int>(marks.size())) << what;
                for (std::size_t k = 0; k < marks.size(); ++k)
                    EXPECT_NEAR(layer.transitX[k], marks[k], 1) << what << " transit " << k;
            }
            // Pixels below the horizon: from each setting to the next rising.
            std::vector<char> want(static_cast<std::size_t>(W) + 1, 0), got(want.size(), 0);
            auto cover = [&](std::vector<char>& v, double a, double b) {
                for (long x = std::max(0L, static_cast<long>(a)); x <= std::min(static_cast<long>(W), static_cast<long>(b)); ++x)
                    v[static_cast<std::size_t>(x)] = 1;
            };
            for (std::size_t k = 0; k < local.size(); ++k) {
                if (local[k].kind != 2)
                    continue;
                double R = E + 1;
                for (std::size_t j = k + 1; j < local.size(); ++j)
                    if (local[j].kind != 1) {
                        R = local[j].kind == 0 ? local[j].t : local[k].t;
                        break;
                    }
                const double a = std::max(local[k].t, S), b = std::min(R, E);
                if (a <= b)
                    cover(want, std::trunc((a - S) * W), std::trunc((b - S) * W));
            }
            for (int k = 0; k < layer.spanCount; ++k)
                cover(got, layer.spanStart[k], layer.spanEnd[k]);
            int differ = 0;
            for (std::size_t x = 0; x < want.size(); ++x)
                differ += want[x] != got[x];
            EXPECT_LE(differ, allowed) << what << ": " << layer.spanCount << " spans";
        }
        // The one-day chart of the first day with two risings: both in its polyline.
        if (twice >= 0) {
            panel->m_date = Facetra::Date{kRefDay + twice, 0.5, 1, 0};
            s->m_dateB = panel->m_date;
            s->m_page4000->OnCommand(4112, 0);
            const double S = kRefMidnightUT + twice;
            const int W2 = box->m_clientWidth + 2;
            for (const ChartEvent& e : local) {
                if (e.kind != 0 || !(e.t > S && e.t < S + 1))
                    continue;
                const int x = static_cast<int>(std::trunc((e.t - S) * W2));
                bool found = false;
                for (const auto& point : box->m_points)
                    found = found || std::abs(point.first - x) <= slack(e);
                EXPECT_TRUE(found) << name << " one-day chart of day " << twice << ": the rising at x " << x;
            }
        }
        delete panel;
        panel = nullptr;
    }
}

TEST_F(CurveTest, PolarNightHasNoDaylightAndTheOneDayChartOfTheMoon) {
    // Tromso on 2025 December 20: the Sun does not rise, so the day is dark but for its
    // twilight; the Moon's one-day chart holds its events of three days.
    const RefPlace& tromso = kRefPlaces[2];
    const long day = kRefDay + 353;
    CObjInfoSheet* s = Page(SSO_ID(SSO_Kind("moon"), 301, "Moon"), tromso, 110, day);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->m_page4000, nullptr);
    MPaintBox* box = s->m_page4000->PaintBox(4777);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(RefRows("tromso", "sun")[353].elapsed[0], -1.0);
    s->m_page4000->OnCommand(4112, 1);
    const QVGUI::DayLayer& layer = box->m_layers[0];
    EXPECT_EQ(layer.sunX[0], layer.sunX[1]) << "no daylight in the polar night";
    EXPECT_LT(layer.sunX[2], layer.sunX[3]) << "but twilight";
    s->m_page4000->OnCommand(4112, 0);  // one day
    ASSERT_EQ(box->m_layers.size(), 1u);
    EXPECT_FALSE(s->m_dayEvents.empty());
    EXPECT_GE(box->m_points.size(), 3u);
    EXPECT_EQ(box->m_dayLimits[0], box->m_dayLimits[1]);
    EXPECT_EQ(ItemText(s->m_page4000, 4022), QVGUI::Str(7040));
    EXPECT_EQ(ItemText(s->m_page4000, 3715), "");
}

// Bad input: period commands while the sheet has no sub-pages, pages without their chart
// boxes, and a body the ephemeris does not know.
TEST_F(CurveTest, BadInput) {
    CObjInfoSheet lonely(host, nullptr, SSO_ID());
    CObjInfoSheet page(host, nullptr, SSO_ID());
    page.m_ownerSheet = &lonely;
    for (const auto& [id, v] : {std::pair{3111, 1}, {3112, 0}, {3113, 1}, {4111, -1}, {4112, 0}, {1111, 1}, {2111, 1},
                                {1031, 2}, {2031, 1}})
        EXPECT_TRUE(page.OnCommand(static_cast<WPARAM>(id), v));
    // Sub-pages without their boxes.
    lonely.m_page3000 = &page;
    lonely.m_page4000 = &page;
    lonely.OutCurveVisibility();
    lonely.RecalcVisibility();
    lonely.m_page3000 = lonely.m_page4000 = nullptr;
    page.m_ownerSheet = nullptr;
    // A sheet whose panel lends it no visibility search: charts without any event, the
    // one-day chart over the whole range of altitudes.
    CObjInfoSheet* s = Page(SSO_ID(SSO_Kind("plnt"), 4, "Mars"), kRefPlaces[0], 110);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->m_page4000, nullptr);
    s->m_visibility = nullptr;
    s->m_page4000->OnCommand(4112, 0);
    EXPECT_TRUE(s->m_dayEvents.empty());
    MPaintBox* box = s->m_page4000->PaintBox(4777);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_points.empty());
    EXPECT_EQ(box->m_rangeY[0], -90.0);
    s->m_page4000->OnCommand(4112, 2);
    ASSERT_EQ(box->m_layers.size(), 30u);
    EXPECT_EQ(box->m_layers[5].transitCount, 0);
    EXPECT_EQ(box->m_layers[5].spanCount, 0);
    s->m_page3000 = nullptr;
    s->m_page2000 = nullptr;
    s->PrintRiseSetTable();  // no table to print from: nothing
    delete panel;
    panel = nullptr;
    // An object without events (a star the ephemeris does not know): a one-day chart of the
    // Sun's day alone over the whole range of altitudes, and layers without marks or spans.
    s = Page(SSO_ID(SSO_Kind("star"), 7999, "Nowhere"), kRefPlaces[0], 110);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->m_page4000, nullptr);
    box = s->m_page4000->PaintBox(4777);
    ASSERT_NE(box, nullptr);
    s->m_page4000->OnCommand(4112, 0);
    EXPECT_TRUE(s->m_dayEvents.empty());
    EXPECT_TRUE(box->m_points.empty());
    EXPECT_EQ(box->m_rangeY[0], -90.0);
    EXPECT_LT(box->m_dayLimits[0], box->m_dayLimits[1]) << "the Sun's day";
    s->m_page4000->OnCommand(4112, 1);
    ASSERT_EQ(box->m_layers.size(), 10u);
    for (const QVGUI::DayLayer& layer : box->m_layers) {
        EXPECT_EQ(layer.transitCount, 0);
        EXPECT_EQ(layer.spanCount, 0);
        EXPECT_LT(layer.sunX[0], layer.sunX[1]);
    }
}

}  // namespace
