// The visibility chart of page 4000: for one day the object's altitude through its rise,
// transit and set over the Sun's day and night; for longer periods one layer a day with the
// object's transits, the spans from a setting to the next rising, and the Sun's times, all
// as x positions in the chart box 4777.
#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <cstring>

#include "MPaintBox.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "QuorvaneUnits.h"
#include "win/win32.h"
#include "ObjInfoControls.h"

namespace QVGUI {

using namespace ObjInfoControls;

namespace {

// x of a time t inside the day that begins at S, for a width of W pixels.
double DayX(double t, double S, int W) { return std::trunc((t - S) * W); }

bool IsSun(const SSO_ID& id) { return id.kind == SSO_Kind("plnt") && id.number == 10; }

// Whole signed degrees of an angle, as Rad2GMS splits it.
double WholeDegrees(double radians) {
    GMS g{};
    Rad2GMS(radians, &g, 2);
    return g.sign == '-' ? -static_cast<double>(g.degrees) : static_cast<double>(g.degrees);
}

// The Sun's day of [S, E]: the bounds of its twilight (first pair) and of its daylight
// (second pair). A day without the rise or the set has daylight from the day's start or up
// to its end; a day with neither is wholly day when the Sun culminates above the horizon
// (polar day) and wholly night when it culminates below (polar night) — only a day whose
// culmination is not known either falls back to the whole day. Twilight likewise, against
// the Sun's altitude of -18 degrees.
void SunSpans(const VISIBILITY& sun, double S, double E, double out[4]) {
    constexpr double kTwilight = -18.0 * kRadiansPerDegree;
    auto span = [&](double begin, double end, double limit, double* o) {
        const bool hasBegin = begin >= 1e-9, hasEnd = end >= 1e-9;
        if (hasBegin || hasEnd) {
            o[0] = hasBegin ? begin : S;
            o[1] = hasEnd ? end : E;
            if (o[1] < o[0]) {  // the end of the previous span and the start of the next
                o[0] = S;
                o[1] = E;
            }
            return;
        }
        const bool below = sun.transit >= 1e-9 && sun.transitAltitude < limit;
        o[0] = S;
        o[1] = below ? S : E;
    };
    span(sun.twilightBegins, sun.twilightEnds, kTwilight, out);
    span(sun.rising, sun.setting, 0.0, out + 2);
}

}  // namespace

// ---- local times

void CObjInfoSheet::ToLocalTimes(VISIBILITY* r) {
    if (r == nullptr)
        return;
    for (double* t : {&r->rising, &r->transit, &r->setting, &r->firstMissTime, &r->secondMissTime, &r->twilightBegins,
                      &r->twilightEnds, &r->sunrise, &r->sunset})
        if (*t > 0)
            *t += OffsetAt(*t);
}

// ---- the searches

void CObjInfoSheet::SearchEvents(const SSO_ID& id, double start, double end, bool local, double step, int& counter,
                                 std::vector<VISIBILITY>& out) {
    if (m_visibility == nullptr)
        return;
    // A record of the search is a day [t, t + 1) with at most one event of each kind: where
    // two fall in one day the second is lost. A star's day is four minutes shorter than the
    // Sun's, so once a year it rises (sets, culminates) just after 0h UT and again just before
    // the next 0h UT; at high latitudes the Moon can rise or set twice in a day. A second
    // search, its days beginning at noon, has such an event in the middle of a day.
    std::vector<VISIBILITY> searches[2];
    for (int k = 0; k < 2; ++k) {
        OBSERVER place = m_observer;
        // The second search meets the instants the first one's scans took.
        if (k == 0)
            m_visibility->InitSearch(start, end, id, &place);
        else
            m_visibility->SearchAgain(start + 0.5, end);
        // A search never runs past its window: the guard only bounds a damaged one.
        for (int guard = 0; guard < 4000; ++guard) {
            VISIBILITY r{};
            if (!m_visibility->SearchNext(&r))
                break;
            if (r.rising == 0 && r.transit == 0 && r.setting == 0)
                continue;
            searches[k].push_back(r);
            UpdateProgress(step, ++counter);
        }
        // The search's own place of a star lacks what the rest of the dialog shows of it.
        for (VISIBILITY& r : searches[k]) {
            if (id.kind == m_object.kind && id.number == m_object.number && !IsSolarSystemType())
                StarEventsAsSeen(&r);
            if (local)
                ToLocalTimes(&r);
        }
    }
    std::vector<VISIBILITY> merged = MergeSearches(std::move(searches[0]), std::move(searches[1]));
    out.insert(out.end(), merged.begin(), merged.end());
}

std::vector<VISIBILITY> CObjInfoSheet::MergeSearches(std::vector<VISIBILITY> first, std::vector<VISIBILITY> second) {
    // Two finds of one event differ by the searches' last steps (seconds); two events of
    // one kind lie hours apart.
    constexpr double kSameEvent = 5.0 / kMinutesPerDay;
    // The event kinds of a record: its time and the value that goes with it.
    auto fields = [](VISIBILITY& r) {
        return std::array<std::pair<double*, double*>, 7>{{{&r.rising, &r.risingAzimuth},
                                                           {&r.transit, &r.transitAltitude},
                                                           {&r.setting, &r.settingAzimuth},
                                                           {&r.twilightBegins, nullptr},
                                                           {&r.twilightEnds, nullptr},
                                                           {&r.firstMissTime, &r.firstMissValue},
                                                           {&r.secondMissTime, &r.secondMissValue}}};
    };
    std::vector<VISIBILITY> out = std::move(first);
    const std::size_t kept = out.size();
    for (VISIBILITY& r : second) {
        auto mine = fields(r);
        for (std::size_t k = 0; k < mine.size(); ++k) {
            const double t = *mine[k].first;
            if (t <= 0)
                continue;
            const bool known = std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept),
                                           [&](VISIBILITY& o) {
                                               const double u = *fields(o)[k].first;
                                               return u > 0 && std::fabs(u - t) < kSameEvent;
                                           });
            if (known) {
                *mine[k].first = 0;
                if (mine[k].second != nullptr)
                    *mine[k].second = 0;
            }
        }
        // The Sun's record copies its rising and setting.
        if (r.sunrise > 0)
            r.sunrise = r.rising;
        if (r.sunset > 0)
            r.sunset = r.setting;
        if (r.rising > 0 || r.transit > 0 || r.setting > 0 || r.twilightBegins > 0 || r.twilightEnds > 0)
            out.push_back(r);
    }
    auto earliest = [](const VISIBILITY& r) {
        double t = std::numeric_limits<double>::infinity();
        for (double u : {r.rising, r.transit, r.setting, r.twilightBegins, r.twilightEnds})
            if (u > 0)
                t = std::min(t, u);
        return t;
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const VISIBILITY& a, const VISIBILITY& b) { return earliest(a) < earliest(b); });
    return out;
}

// ---- the entry point

void CObjInfoSheet::RecalcVisibility() {
    if (m_page4000 == nullptr)
        return;
    auto* box = dynamic_cast<MPaintBox*>(m_page4000->FindControl(kChartBox));
    if (box == nullptr)
        return;
    ShowRecordDate(m_page4000->FindControl(kChartStartText), m_dateB);
    m_stepB = std::clamp(m_stepB, 1L, 400L);
    for (int i = 0; i < 5; ++i)
        if (g_stepDays[i] == m_stepB)
            SetPageItemText(kChartPeriodText, Str(7012 + static_cast<unsigned long>(i)));
    if (m_stepB == 1) {
        box->m_layers.resize(1);
        ComputeDayEvents();
        std::vector<std::pair<double, double>> points;
        for (const VISIBILITY& r : m_dayEvents) {
            const double rise = r.rising > 0.001 ? r.rising : r.firstMissTime;
            const double set = r.setting > 0.001 ? r.setting : r.secondMissTime;
            const std::pair<double, double> day[3] = {
                {rise, WholeDegrees(r.firstMissValue)},
                {r.transit, WholeDegrees(r.transitAltitude)},
                {set, WholeDegrees(r.secondMissValue)}};
            // A time the record does not hold (0) is no point of the curve.
            for (const auto& point : day)
                if (point.first > 0.001)
                    points.push_back(point);
        }
        // In the order of their times: a record of the search is a day, whose setting may
        // come before its rising.
        std::stable_sort(points.begin(), points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<double> times, degrees;
        for (const auto& [t, d] : points) {
            times.push_back(t);
            degrees.push_back(d);
        }
        BuildDayChart(times, degrees, box);
    } else {
        DirectGetLayers(static_cast<int>(m_stepB), box);
    }
    const int readouts[4] = {4019, 4017, 4015, 4006};
    for (int i = 0; i < 4; ++i)
        box->m_readouts[i] = m_page4000->FindControl(readouts[i]);
    box->m_observer = m_observer;
    box->m_object = m_panel != nullptr ? m_panel->m_object : m_object;
    box->m_orbitane = m_orbitane;
    // The day origin: the local midnight that begins the date the page names, as a Julian
    // date (UT).
    box->m_dayOrigin = UniversalTime(LocalDayStart(m_dateB));
    box->m_newData = 1;
    box->m_cursorShown = 0;
    if (::IsWindow(box->GetSafeHwnd()))
        box->InvalidateRect(nullptr, TRUE);
}

// ---- the layers of a period

void CObjInfoSheet::DayLayerFor(double S, const std::vector<VISIBILITY>& sun, const std::vector<VISIBILITY>& object,
                                int W, DayLayer& layer) {
    const double E = S + 1;
    layer = DayLayer{};
    VISIBILITY sunDay{};
    sunDay.kind = SSO_Kind("plnt");
    sunDay.number = 10;
    PickDayEvents(sun, &sunDay, S, E);
    double spans[4];
    SunSpans(sunDay, S, E, spans);
    layer.sunX[0] = DayX(spans[2], S, W);  // rise
    layer.sunX[1] = DayX(spans[3], S, W);  // set
    layer.sunX[2] = DayX(spans[0], S, W);  // twilight begins
    layer.sunX[3] = DayX(spans[1], S, W);  // and ends
    // Transits inside the day, at most 32; the slot after the last holds -1.
    int marks = 0;
    for (const VISIBILITY& r : object) {
        if (marks >= 32)
            break;
        layer.transitX[marks] = -1;
        if (S < r.transit && r.transit < E)
            layer.transitX[marks++] = static_cast<std::int32_t>(DayX(r.transit, S, W));
    }
    if (marks < 32)
        layer.transitX[marks] = -1;
    layer.transitCount = marks;
    // Spans from a setting to the next rising, cut to the day, at most 32. The search's
    // records are days, whose setting may come before their rising: the events are taken in
    // the order of their times, not of their records.
    std::vector<std::pair<double, bool>> events;  // time, is a rising
    for (const VISIBILITY& r : object) {
        if (r.rising > 0)
            events.emplace_back(r.rising, true);
        if (r.setting > 0)
            events.emplace_back(r.setting, false);
    }
    std::sort(events.begin(), events.end());
    int spansFound = 0;
    for (std::size_t k = 0; k < events.size() && spansFound < 32; ++k) {
        if (events[k].second)
            continue;
        // Below the horizon up to the next rising, or to the end of what was searched. A
        // setting followed by another setting has lost the rising between them: it begins no
        // span (were it taken to the day's end, every later day would be wholly below).
        if (k + 1 < events.size() && !events[k + 1].second)
            continue;
        const double P = events[k].first;
        const double R = k + 1 < events.size() ? events[k + 1].first : E;
        const double a = std::max(P, S), b = std::min(R, E);
        if (P <= E && R >= S && a <= b) {
            layer.spanStart[spansFound] = static_cast<std::int32_t>(DayX(a, S, W));
            layer.spanEnd[spansFound] = static_cast<std::int32_t>(DayX(b, S, W));
            ++spansFound;
        }
    }
    layer.spanCount = spansFound;
}

void CObjInfoSheet::DirectGetLayers(int n, MPaintBox* box) {
    if (box == nullptr || n < 1)
        return;
    const int W = std::max(1, box->m_clientWidth - 2);
    SetPageItemText(kChartBottomTitle, Str(7038));
    SetPageItemText(kChartCaptionC, Str(7038));
    SetPageItemText(kChartTopTitle, Str(7039));
    SetPageItemText(kChartCaptionB, Str(7039));
    SetPageItemText(kChartCaptionA, Str(7043));
    for (int id : {4015, 4017, 4019, 4006})
        SetPageItemText(id, "");
    // The layers' days are local dates from the one the page names, their times local clock
    // readings counted as UT is.
    const double M = LocalDayStart(m_dateB);
    const float zone = m_timeZone != nullptr ? m_timeZone->offsetHours : 0.0f;
    const int daylight = m_timeZone != nullptr ? m_timeZone->daylightSaving * 100 + m_timeZone->daylightShiftHours : 0;
    int action = m_action;
    if (action != 1 && action != 2 && action != 3) {
        ::MessageBox(GetSafeHwnd(), "CObjInfoSheet::DirectGetLayers : Undefined Action", "", MB_OK);
        return;
    }
    // Layers of another object, place, length or start are computed anew; so is a move
    // of more than one day (only one day would enter the period).
    const bool layersOfThis = m_layerKey.valid && m_layerKey.kind == m_object.kind &&
                              m_layerKey.number == m_object.number &&
                              SamePlace(m_layerKey.observer, m_observer) &&
                              static_cast<int>(m_chartLayers.size()) == n && m_layerKey.width == W &&
                              m_layerKey.zone == zone && m_layerKey.daylight == daylight;
    if (action == 2 && !(layersOfThis && (m_lastStep == 1 || m_lastStep == -1) && m_layerKey.first == M - m_lastStep))
        action = 1;
    if (action == 3 && !(layersOfThis && m_layerKey.first == M))
        action = 1;
    m_action = 3;
    if (action == 3) {
        box->m_layers = m_chartLayers;
    } else {
        double start, end;
        int p;
        if (action == 1) {
            m_chartLayers.clear();
            start = M - 1;
            end = M + n + 1;
            p = n;
        } else {
            start = m_lastStep >= 1 ? M + n - 2 : M - 1;
            end = m_lastStep >= 1 ? M + n + 2 : M + 2;
            p = 1;
        }
        const double step = 100.0 / (4 * p + 8);  // two searches of each body
        ShowProgress();
        std::vector<VISIBILITY> lists[2];
        int counter = 0;
        SearchEvents(m_object, start, end, true, step, counter, lists[0]);
        SearchEvents(SSO_ID(SSO_Kind("plnt"), 10, ""), start, end, true, step, counter, lists[1]);
        HideProgress();
        DayLayer layer;
        if (action == 1) {
            for (int i = 0; i < n; ++i) {
                DayLayerFor(M + i, lists[1], lists[0], W, layer);
                m_chartLayers.push_back(layer);
            }
        } else if (m_lastStep >= 1) {
            DayLayerFor(M + n - 1, lists[1], lists[0], W, layer);
            m_chartLayers.push_back(layer);
            m_chartLayers.erase(m_chartLayers.begin());
        } else {
            DayLayerFor(M, lists[1], lists[0], W, layer);
            m_chartLayers.insert(m_chartLayers.begin(), layer);
            m_chartLayers.pop_back();
        }
        m_layerKey.kind = m_object.kind;
        m_layerKey.number = m_object.number;
        m_layerKey.observer = m_observer;
        m_layerKey.first = M;
        m_layerKey.width = W;
        m_layerKey.zone = zone;
        m_layerKey.daylight = daylight;
        m_layerKey.valid = m_visibility != nullptr;
        box->m_layers = m_chartLayers;
    }
    box->m_rangeX[0] = M;
    box->m_rangeX[1] = M + n + 1;
    const long s = static_cast<long>(std::trunc(0.2 * n));
    for (int k = 0; k < 6; ++k) {
        const double day = std::floor(M + k * s);
        SetPageItemText(kFirstValueLabel + k, Format("%s", FormatDate(CivilMinute(day + 0.5)).substr(1).c_str()));
    }
}

// ---- the one-day chart

void CObjInfoSheet::ComputeDayEvents() {
    ShowProgress();
    const double step = 100.0 / 6;
    int counter = 0;
    // The local date the page names, from its midnight as a clock reading; the events are
    // made local clock readings too.
    const double M = LocalDayStart(m_dateB);
    m_dayEvents.clear();
    m_daySun = VISIBILITY{};
    m_daySun.kind = SSO_Kind("plnt");
    m_daySun.number = 10;
    if (m_visibility == nullptr) {
        HideProgress();
        return;
    }
    // The day before, the day and the day after, in UT.
    const double start = UniversalTime(M - 1), end = UniversalTime(M + 2);
    SearchEvents(m_object, start, end, true, step, counter, m_dayEvents);
    if (IsSun(m_object) && m_dayEvents.empty()) {
        HideProgress();
        return;
    }
    // The Sun over the same three days: its events of the local day are picked from them
    // (a zone west of Greenwich has its evening after 0h UT of the next day).
    std::vector<VISIBILITY> sun;
    SearchEvents(SSO_ID(SSO_Kind("plnt"), 10, ""), start, end, true, step, counter, sun);
    counter += 5;
    UpdateProgress(step, counter);
    if (!sun.empty())
        PickDayEvents(sun, &m_daySun, M, M + 1);
    if (!m_dayEvents.empty()) {
        VISIBILITY& first = m_dayEvents.front();
        first.sunrise = m_daySun.rising;
        first.sunset = m_daySun.setting;
        first.twilightBegins = m_daySun.twilightBegins;
        first.twilightEnds = m_daySun.twilightEnds;
    }
    counter += 5;
    UpdateProgress(step, counter);
    HideProgress();
}

void CObjInfoSheet::BuildDayChart(std::vector<double> times, std::vector<double> degrees, MPaintBox* box) {
    if (box == nullptr)
        return;
    SetPageItemText(kChartBottomTitle, Str(7038));
    SetPageItemText(kChartCaptionC, Str(7038));
    SetPageItemText(kChartTopTitle, Str(7040));
    SetPageItemText(kChartCaptionB, Str(7003));
    SetPageItemText(kChartCaptionA, Str(7002));
    for (int id : {4015, 4017, 4019})
        SetPageItemText(id, "");
    box->m_orbitane = m_panel != nullptr ? m_panel->m_orbitane : m_orbitane;
    const double S = LocalDayStart(m_dateB);
    const int W2 = box->m_clientWidth + 2;
    double spans[4];
    SunSpans(m_daySun, S, S + 1, spans);
    box->m_dayLimits[0] = static_cast<int>(DayX(spans[2], S, W2));
    box->m_dayLimits[1] = static_cast<int>(DayX(spans[3], S, W2));
    box->m_dayLimits[2] = static_cast<int>(DayX(spans[0], S, W2));
    box->m_dayLimits[3] = static_cast<int>(DayX(spans[1], S, W2));
    // Without events of the object: the Sun's day alone over the whole range of altitudes.
    double minimum = -90;
    if (!degrees.empty())
        GetCurveRange(degrees, &minimum, nullptr);
    if (!(minimum < 90))
        minimum = -90;
    const RECT& r = box->m_picture;
    const int bottom = r.bottom - 1;
    box->m_points.clear();
    for (std::size_t i = 0; i < times.size() && i < degrees.size(); ++i) {
        const double x = std::trunc((times[i] - S) * W2);
        const double y = bottom - std::trunc((degrees[i] - minimum) * (bottom - r.top) / (90 - minimum));
        box->m_points.emplace_back(static_cast<std::int32_t>(std::clamp(x, -1e6, 1e6)),
                                   static_cast<std::int32_t>(std::clamp(y, -1e6, 1e6)));
    }
    for (int k = 0; k < 5; ++k)
        SetPageItemText(kFirstValueLabel + k, Format("    %2.2f" "\xB0", minimum + k * (90 - minimum) * 0.2));
    SetPageItemText(kLastChartValueLabel, "");
    box->m_rangeY[0] = minimum;
    box->m_rangeY[1] = 90;
}

}  // namespace QVGUI
