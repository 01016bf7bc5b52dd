// The current-state, columns and rise/set lists of the object information sheet, and the
// day-by-day tables behind them: the events of the object, the Sun and the Moon searched
// over a period and given to the local days that hold them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DaylightSaving.h"
#include "HomeLocation.h"
#include "MPaintBox.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "ephemix.h"
#include "mfc/CButton.h"
#include "mfc/CommonControls.h"
#include "QuorvaneUnits.h"
#include "ShownTime.h"
#include "win/win32.h"
#include "ObjInfoControls.h"

namespace QVGUI {

using namespace ObjInfoControls;

namespace {


CListBox* List(CWnd* owner, int id) {
    if (owner == nullptr)
        return nullptr;
    if (auto* panel = dynamic_cast<BasePanel*>(owner))
        return dynamic_cast<CListBox*>(panel->FindControl(id));
    return nullptr;
}

void Reset(CListBox* list) {
    if (list != nullptr && ::IsWindow(list->GetSafeHwnd()))
        list->ResetContent();
}

void Add(CListBox* list, const std::string& text) {
    if (list != nullptr && ::IsWindow(list->GetSafeHwnd()))
        list->AddString(text.c_str());
}

bool Happens(double t) { return std::trunc(t) >= 1; }

// Whether the object is a spacecraft moving around the observer's own body (an Earth
// satellite seen from the Earth): its search gives a record a pass, not a day.
bool CirclesObserver(COrbitane* orbitane, const SSO_ID& object, const OBSERVER& observer) {
    if (orbitane == nullptr ||
        (object.kind != SSO_Kind("uSCO") && object.kind != SSO_Kind("scft") && object.kind != SSO_Kind("TLE_")))
        return false;
    SSO_ID central;
    orbitane->GetCentralBodyID(object, central);
    return central.kind == observer.bodyKind && central.number == observer.bodyNumber;
}

// A day of such a spacecraft shows one whole pass: the first that rises in the day, else the
// first whose highest point is in it; its rising, highest point and setting together.
void PickFirstPass(const std::vector<VISIBILITY>& passes, VISIBILITY* out, double dayStart, double dayEnd) {
    auto inDay = [&](double t) { return Happens(t) && t >= dayStart && t < dayEnd; };
    const VISIBILITY* pick = nullptr;
    for (const VISIBILITY& p : passes)
        if (inDay(p.rising) && (pick == nullptr || p.rising < pick->rising))
            pick = &p;
    for (const VISIBILITY& p : passes)
        if (pick == nullptr && inDay(p.transit))
            pick = &p;
    if (pick == nullptr)
        return;
    out->rising = pick->rising;
    out->risingAzimuth = pick->risingAzimuth;
    out->transit = pick->transit;
    out->transitAltitude = pick->transitAltitude;
    out->setting = pick->setting;
    out->settingAzimuth = pick->settingAzimuth;
}

}  // namespace

// ---- local time

bool CObjInfoSheet::ObserverOnEarth() const {
    return m_observer.bodyKind == SSO_Kind("plnt") && m_observer.bodyNumber == 3;
}

double CObjInfoSheet::GetLocalTimeOffset(long day, double fraction) {
    m_onEarth = 0;
    if (m_observer.placeKind != 0 || !ObserverOnEarth() || m_timeZone == nullptr)
        return 0;
    m_onEarth = 1;
    // The shift in force at this instant by the one rule of every panel; the shared zone
    // record is left as it is.
    return Facetra::LocalOffsetHours(*m_timeZone, static_cast<double>(day) + fraction) / 24.0;
}

double CObjInfoSheet::OffsetAt(double jd) {
    const double whole = std::floor(jd);
    return GetLocalTimeOffset(static_cast<long>(whole), jd - whole);
}

double CObjInfoSheet::StartOfDayJD(Facetra::Date date) {
    Adjust_JD(&date.day, &date.fraction);
    // Midnight itself (0h UT, within a rounding error) begins its own day.
    return date.fraction >= 0.5 - 1e-9 ? date.day + 0.5 : date.day - 0.5;
}

double CObjInfoSheet::LocalDayStart(Facetra::Date date) {
    const double local = date.day + date.fraction + GetLocalTimeOffset(date.day, date.fraction);
    // The date as the dialog writes it (the same minute rule), so that a table's day is the
    // date its header shows.
    const CivilTime c = CivilMinute(local);
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, c.year, c.month, c.day, 0, 0, 0.0);
    return static_cast<double>(day) + fraction;
}

double CObjInfoSheet::UniversalTime(double local) {
    const double whole = std::floor(local);
    const double offset = GetLocalTimeOffset(static_cast<long>(whole), local - whole);
    if (!m_onEarth || m_timeZone == nullptr)
        return local - offset;
    // The summer-time shift of the reading itself: the shift in force at the reading taken
    // as UT can be another one near a change (a zone far from Greenwich changes its clock
    // hours away from 0h UT).
    return local - (m_timeZone->offsetHours + Facetra::LocalDaylightHours(*m_timeZone, local)) / 24.0;
}

// ---- places

bool CObjInfoSheet::HorizontalPlace(long day, double fraction, double* ra, double* dec, double* azimuth,
                                    double* altitude, bool asSeen) {
    if (m_orbitane == nullptr)
        return false;
    OBSERVER place = m_observer;
    m_orbitane->SetObserver(&place);
    // The ephemeris runs in dynamical time.
    m_orbitane->UpdateSys(day, fraction + ET_UT::Get(day, fraction) / kSecondsPerDay);
    double out[3] = {};
    if (!m_orbitane->GetRADecVis(m_object, out, 0))
        return false;
    *ra = out[1];
    *dec = out[2];
    if (asSeen && !IsSolarSystemType()) {
        // A star-like object's place of date comes with its space motion and parallax but
        // without the Sun's light deflection and the observer's aberration (up to 20"): the
        // same direction, taken back to J2000 through the ecliptic of date, is placed as a
        // star, which adds them.
        double lon = 0, lat = 0;
        m_orbitane->FromRAToEclAng(false, ra, dec, &lon, &lat);
        StarObject star;
        m_orbitane->FromEclAngToRA(true, &lon, &lat, &star.ra, &star.dec);
        if (m_orbitane->GetRADecVisStar(&star, out, nullptr)) {
            *ra = out[1];
            *dec = out[2];
        }
    }
    double r = *ra, d = *dec;
    m_orbitane->FromRAToAzm(false, &r, &d, azimuth, altitude);
    return true;
}

void CObjInfoSheet::StarEventsAsSeen(VISIBILITY* r) {
    // The two places differ by 20" at most: the events move by seconds, and two Newton steps
    // on the seen place close them to a rounding error.
    constexpr double kSiderealTurnsPerDay = 1.00273790935;
    constexpr double kDelta = 30.0 / kSecondsPerDay;
    struct Seen {
        double ra = 0, dec = 0, azimuth = 0, altitude = 0;
    };
    auto at = [this](double jd, bool asSeen, Seen& p) {
        const double whole = std::floor(jd);
        return HorizontalPlace(static_cast<long>(whole), jd - whole, &p.ra, &p.dec, &p.azimuth, &p.altitude, asSeen);
    };
    // Rising and setting: the seen altitude at the level the search's place crossed.
    for (double* t : {&r->rising, &r->setting}) {
        if (!Happens(*t))
            continue;
        Seen searched, seen, before, after;
        if (!at(*t, false, searched))
            continue;
        double jd = *t;
        for (int k = 0; k < 2; ++k) {
            if (!at(jd, true, seen) || !at(jd - kDelta, true, before) || !at(jd + kDelta, true, after))
                break;
            const double rate = (after.altitude - before.altitude) / (2 * kDelta);
            if (!(std::fabs(rate) > 1e-6))
                break;
            jd -= (seen.altitude - searched.altitude) / rate;
        }
        if (std::isfinite(jd) && std::fabs(jd - *t) < 0.01)
            *t = jd;
    }
    // Transit: the seen right ascension on the meridian where the search's was.
    if (Happens(r->transit)) {
        Seen searched, seen;
        double jd = r->transit;
        if (at(jd, false, searched)) {
            for (int k = 0; k < 2; ++k) {
                if (!at(jd, true, seen))
                    break;
                // The meridian's right ascension moves with the sidereal day.
                const double meridian = searched.ra + (jd - r->transit) * kSiderealTurnsPerDay * kTwoPi;
                jd += std::remainder(seen.ra - meridian, kTwoPi) / (kSiderealTurnsPerDay * kTwoPi);
            }
            if (std::isfinite(jd) && std::fabs(jd - r->transit) < 0.01)
                r->transit = jd;
        }
    }
}

// ---- dates

void CObjInfoSheet::ShowDate(CWnd* control, long day, double fraction) {
    if (control == nullptr || !::IsWindow(control->GetSafeHwnd()))
        return;
    const std::string text = FormatDate(CivilMinute(day + fraction + GetLocalTimeOffset(day, fraction)));
    SetWindowTextRedraw(control, text);
    if (auto* list = dynamic_cast<CListBox*>(control)) {
        list->ResetContent();
        list->AddString(text.c_str());
    }
}

void CObjInfoSheet::ShowRecordDate(CWnd* control, Facetra::Date date) { ShowDate(control, date.day, date.fraction); }

// ---- the state at an instant

void CObjInfoSheet::FillDataColumn(CWnd* dateControl, CListBox* list, const tagCURVISIBILITY& r) {
    ShowDate(dateControl, r.day, r.fraction);
    if (list == nullptr || !::IsWindow(list->GetSafeHwnd()))
        return;
    list->ResetContent();
    const std::uint32_t k = m_object.kind;
    const bool catalogue = k == SSO_Kind("clst") || k == SSO_Kind("nebu") || k == SSO_Kind("gala") || k == SSO_Kind("dsnv");
    AddSignedAngleLine(list, r.ra, 3);
    if (catalogue)
        AddShortAngleLine(list, r.dec, 2);
    else
        AddSignedAngleLine(list, r.dec, 2);
    if (r.horizontal) {
        AddSignedAngleLine(list, r.azimuth, 0);
        AddSignedAngleLine(list, r.altitude, 2);
    } else {
        AddDashLine(list);
        AddDashLine(list);
    }
    AddConstellationLine(list, static_cast<short>(static_cast<unsigned char>(r.constellation)));
    AddEmptyLine(list);
    if (r.magnitude <= 25.0f) {
        AddMagnitudeLine(list, r.magnitude);
        m_allowChart772 = 1;
    } else {
        AddDashLine(list);
        m_allowChart772 = 0;
    }
    const bool solar = IsSolarSystemType();
    if (solar)
        AddDistanceLine(list, r.distance);
    else
        Add(list, m_panel != nullptr ? m_panel->m_distanceText : std::string());
    if (solar) {
        if (r.angularRadius > 1e-7) {
            AddAngleLine(list, 2 * r.angularRadius, 1);
            m_allowChart774 = 1;
        } else {
            AddDashLine(list);
            m_allowChart774 = 0;
        }
    } else {
        Add(list, m_panel != nullptr ? m_panel->m_sizeText : std::string());
    }
    if ((k == SSO_Kind("plnt") || k == SSO_Kind("moon")) && m_object.number != 10)
        AddPercentLine(list, static_cast<short>(std::trunc(r.phase * 100)));
    else
        AddEmptyLine(list);
    if (ObserverOnEarth()) {
        AddEmptyLine(list);
        // The ephemeris signs the elongation positive east of the Sun; the line reads values up
        // to 0 as east.
        AddElongationLine(list, -r.elongation * kDegreesPerRadian);
        AddPercentLine(list, static_cast<short>(std::trunc(r.moonPhase * 100)));
        if (m_object.number != 301)
            AddDegreesLine(list, r.moonDistance * kDegreesPerRadian);
        else
            AddDashLine(list);
    }
}

void CObjInfoSheet::GetCurrentVisibility(int mode) {
    if (m_visibility == nullptr)
        return;
    auto compute = [this](tagCURVISIBILITY& r, long day, double fraction) {
        r = tagCURVISIBILITY{};
        r.kind = m_object.kind;
        r.number = m_object.number;
        r.day = static_cast<std::int32_t>(day);
        r.fraction = fraction;
        OBSERVER place = m_observer;
        m_visibility->GetCurVisibility(&place, &r);
        // A star as the observer sees it (the search's place lacks the aberration).
        double ra = 0, dec = 0, azimuth = 0, altitude = 0;
        if (!IsSolarSystemType() && HorizontalPlace(day, fraction, &ra, &dec, &azimuth, &altitude)) {
            r.ra = ra;
            r.dec = dec;
            if (r.horizontal) {
                r.azimuth = azimuth;
                r.altitude = altitude;
            }
        }
    };
    if (mode == 111) {
        compute(m_briefPosition, m_baseDate.day, m_baseDate.fraction);
        if (m_panel != nullptr)
            m_panel->m_currentMagnitude = m_briefPosition.magnitude;
    } else if (mode == 555) {
        for (int i = 0; i < 5 && i < static_cast<int>(m_weekPositions.size()); ++i)
            compute(*m_weekPositions[static_cast<std::size_t>(i)], m_dateC.day + static_cast<short>(i), m_baseDate.fraction);
    }
}

void CObjInfoSheet::RefreshCurrentPage() {
    if (!m_dirtyStateList)
        return;
    m_dirtyStateList = 0;
    GetCurrentVisibility(111);
    const tagCURVISIBILITY& r = m_briefPosition;
    if (CListBox* header = List(this, 305)) {
        const double offset = GetLocalTimeOffset(r.day, r.fraction);
        const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(r.day, r.fraction, offset * 24.0);
        Reset(header);
        Add(header, Format("%s:%4.4d-%2.2d-%2.2d %s %s:%2.2d:%2.2d:%2.2d ", Str(7031), std::abs(t.year), t.month, t.day,
                           t.year > 0 ? Str(969) : Str(970), m_onEarth ? Str(962) : Str(963), t.hour, t.minute,
                           t.second));
    }
    if (CListBox* labels = List(this, 306)) {
        Reset(labels);
        for (unsigned long id : {7000ul, 7001ul, 7002ul, 7003ul, 7004ul})
            Add(labels, Str(id));
        Add(labels, "");
        Add(labels, Str(m_object.kind == SSO_Kind("comt") ? 7084 : 7005));
        Add(labels, Str(7006));
        Add(labels, Str(7007));
        const bool phase = (m_object.kind == SSO_Kind("plnt") || m_object.kind == SSO_Kind("moon")) && m_object.number != 10;
        Add(labels, phase ? Str(7008) : "");
        if (ObserverOnEarth()) {
            Add(labels, "");
            for (unsigned long id : {7009ul, 7010ul, 7011ul})
                Add(labels, Str(id));
        }
    }
    FillDataColumn(nullptr, List(this, 307), m_briefPosition);
}

void CObjInfoSheet::RefreshColumnsPage() {
    AttachSubPanels();
    if (!m_dirtySectionC)
        return;
    GetCurrentVisibility(555);
    for (int i = 0; i < 5 && i < static_cast<int>(m_weekPositions.size()); ++i)
        FillDataColumn(m_page1000 != nullptr ? m_page1000->FindControl(kFirstDayDate + i) : nullptr,
                       List(m_page1000, kFirstDayValues + i),
                       *m_weekPositions[static_cast<std::size_t>(i)]);
    m_curveReady = 0;
    OutCurveVisibility();
    m_dirtySectionC = 0;
}

// ---- rise and set

void CObjInfoSheet::FillRiseSetValues(CListBox* list, const VISIBILITY& v) {
    if (list == nullptr || !::IsWindow(list->GetSafeHwnd()))
        return;
    list->ResetContent();
    auto time = [&](double t) {
        if (!Happens(t)) {
            AddDashLine(list);
            return;
        }
        AddTimeLine(list, t + GetLocalTimeOffset(v.rowDay, t - v.rowDay));
    };
    time(v.rowDay + v.rowFraction);
    AddShortAngleLine(list, v.rowAzimuth, 0);
    AddShortAngleLine(list, v.rowAltitude, 2);
    const bool onEarth = ObserverOnEarth();
    if (onEarth && Happens(v.rising)) {
        time(v.rising);
        AddShortAngleLine(list, v.risingAzimuth, 0);
    } else {
        AddDashLine(list);
        AddDashLine(list);
    }
    if (Happens(v.transit)) {
        time(v.transit);
        AddShortAngleLine(list, v.transitAltitude, 2);
    } else {
        AddDashLine(list);
        AddDashLine(list);
    }
    if (onEarth && Happens(v.setting)) {
        time(v.setting);
        AddShortAngleLine(list, v.settingAzimuth, 0);
    } else {
        AddDashLine(list);
        AddDashLine(list);
    }
    AddEmptyLine(list);
    time(v.sunrise);
    time(v.sunset);
    time(v.moonRise);
    time(v.moonSet);
}

void CObjInfoSheet::RefreshRiseSetPage() {
    if (!m_dirtyRiseSetList)
        return;
    m_dirtyRiseSetList = 0;
    ComputeVisibilityTable(111);
    const VISIBILITY& row = m_briefRiseSet;
    if (CListBox* header = List(this, 405)) {
        const CivilTime c = CivilMinute(row.rowDay + row.rowFraction + GetLocalTimeOffset(row.rowDay, row.rowFraction));
        Reset(header);
        Add(header, Format("        %s: %4.4d-%2.2d-%2.2d %s", Str(7031), std::abs(static_cast<int>(c.year)), c.month,
                           c.day, EraText(c.year)));
    }
    if (CListBox* labels = List(this, 406)) {
        Reset(labels);
        for (unsigned long id : {7020ul, 7021ul, 7022ul, 7023ul, 7021ul, 7024ul, 7022ul, 7025ul, 7021ul})
            Add(labels, Str(id));
        Add(labels, "");
        for (unsigned long id : {7026ul, 7027ul, 7028ul, 7029ul})
            Add(labels, Str(id));
    }
    FillRiseSetValues(List(this, 407), m_briefRiseSet);
}

void CObjInfoSheet::RefillRiseSetTable() {
    if (!m_dirtyTableA)
        return;
    m_dirtyTableA = 0;
    ComputeVisibilityTable(555);
    for (int i = 0; i < static_cast<int>(m_weekRows.size()) && i < 5; ++i) {
        if (m_page2000 == nullptr)
            break;
        // The date of the row's own instant: the local day its events belong to.
        const VISIBILITY& row = *m_weekRows[static_cast<std::size_t>(i)];
        ShowDate(m_page2000->FindControl(kFirstRiseSetDate + i), row.rowDay, row.rowFraction);
        FillRiseSetValues(List(m_page2000, kFirstRiseSetValues + i), row);
    }
}

// ---- the tables

void CObjInfoSheet::PickDayEvents(std::vector<VISIBILITY> events, VISIBILITY* out, double dayStart, double dayEnd) {
    if (out == nullptr)
        return;
    const bool sun = out->kind == SSO_Kind("plnt") && out->number == 10;
    bool found[5] = {};
    double times[5] = {};
    auto inDay = [&](double t) { return t >= dayStart && t <= dayEnd; };
    for (const VISIBILITY& e : events) {
        const double t[3] = {e.rising, e.transit, e.setting};
        const double values[3] = {e.risingAzimuth, e.transitAltitude, e.settingAzimuth};
        double* slots[3] = {&out->risingAzimuth, &out->transitAltitude, &out->settingAzimuth};
        // The earliest of each kind, whatever the order of the records.
        for (int k = 0; k < 3; ++k)
            if (inDay(t[k]) && (!found[k] || t[k] < times[k])) {
                found[k] = true;
                times[k] = t[k];
                *slots[k] = values[k];
            }
        // The Sun's twilight: each end the first of its own kind in the day (an evening
        // twilight west of Greenwich ends after 0h UT, in the next record of the search).
        const double extra[2] = {e.twilightBegins, e.twilightEnds};
        for (int k = 0; k < 2; ++k)
            if (sun && inDay(extra[k]) && (!found[3 + k] || extra[k] < times[3 + k])) {
                found[3 + k] = true;
                times[3 + k] = extra[k];
            }
    }
    out->rising = times[0];
    out->transit = times[1];
    out->setting = times[2];
    if (sun) {
        out->twilightBegins = times[3];
        out->twilightEnds = times[4];
    }
}

void CObjInfoSheet::ComputeVisibilityTable(int mode) {
    if (mode != 10 && mode != 30 && mode != 90 && mode != 366 && mode != 555 && mode != 111)
        return;
    if (m_visibility == nullptr || m_orbitane == nullptr)
        return;
    const int n = mode == 111 ? 1 : mode == 555 ? 5 : mode;
    const double step = 100.0 / (6 * n + 12);
    ShowProgress();
    const SSO_ID bodies[3] = {m_object, SSO_ID(SSO_Kind("plnt"), 10, ""), SSO_ID(SSO_Kind("moon"), 301, "")};
    const Facetra::Date base = mode == 111 ? m_baseDate : m_dateA;
    // The rows are the local dates from the one the dialog names for the base instant; L is
    // its local midnight as a clock reading. The search spans a day more on each side, which
    // holds the local days of every zone (UT-12 to UT+14).
    const double L = LocalDayStart(base);
    const double baseOffset = GetLocalTimeOffset(base.day, base.fraction);
    const double start = L - 1, end = mode == 111 ? L + 2 : mode == 555 ? L + 6 : L + mode + 1;
    std::vector<VISIBILITY> events[3];
    int counter = 0;
    for (int b = 0; b < 3; ++b) {
        // The Sun's or the Moon's own table searches it once.
        const SSO_ID* same = std::find_if(bodies, bodies + b, [&](const SSO_ID& o) {
            return o.kind == bodies[b].kind && o.number == bodies[b].number;
        });
        if (same != bodies + b) {
            events[b] = events[same - bodies];
            counter += 2 * static_cast<int>(events[b].size());
            UpdateProgress(step, counter);
        } else {
            SearchEvents(bodies[b], start, end, false, step, counter, events[b]);
        }
    }
    std::vector<VISIBILITY*> fresh;
    const bool passes = CirclesObserver(m_orbitane, m_object, m_observer);
    for (int i = 0; i < n; ++i) {
        VISIBILITY* row = nullptr;
        if (mode == 111) {
            row = &m_briefRiseSet;
        } else if (mode == 555) {
            if (i >= static_cast<int>(m_weekRows.size()))
                break;
            row = m_weekRows[static_cast<std::size_t>(i)];
        } else {
            fresh.push_back(new VISIBILITY);
            row = fresh.back();
        }
        *row = VISIBILITY{};
        row->kind = m_object.kind;
        row->number = m_object.number;
        // The row's local day, bounded by its midnights in UT; dayStart and dayEnd, the same
        // midnights as clock readings, stand for the Sun's times on a day without them.
        const double dayStart = L + i, dayEnd = dayStart + 1;
        const double localStart = UniversalTime(dayStart), localEnd = UniversalTime(dayEnd);
        if (passes)
            PickFirstPass(events[0], row, localStart, localEnd);
        else
            PickDayEvents(events[0], row, localStart, localEnd);
        VISIBILITY sun{}, moon{};
        sun.kind = SSO_Kind("plnt");
        sun.number = 10;
        moon.kind = SSO_Kind("moon");
        moon.number = 301;
        PickDayEvents(events[1], &sun, localStart, localEnd);
        PickDayEvents(events[2], &moon, localStart, localEnd);
        // The row's instant: the base's clock reading on the row's day, i whole days on but
        // for a change of summer time between them (whole days on, an instant within the hour
        // before a midnight would pass into the day after the row's).
        row->rowDay = static_cast<std::int32_t>(base.day + i);
        row->rowFraction = base.fraction;
        for (int k = 0; k < 2; ++k)
            row->rowFraction = base.fraction - (GetLocalTimeOffset(row->rowDay, row->rowFraction) - baseOffset);
        double ra = 0, dec = 0;
        HorizontalPlace(row->rowDay, row->rowFraction, &ra, &dec, &row->rowAzimuth, &row->rowAltitude);
        // A star's horizontal places at its events as the observer sees it (the search's
        // places lack the aberration); the events' times move by a second at most.
        if (!IsSolarSystemType()) {
            double azimuth = 0, altitude = 0;
            auto at = [&](double jd) {
                const double whole = std::floor(jd);
                return HorizontalPlace(static_cast<long>(whole), jd - whole, &ra, &dec, &azimuth, &altitude);
            };
            if (Happens(row->rising) && at(row->rising))
                row->risingAzimuth = azimuth;
            if (Happens(row->transit) && at(row->transit))
                row->transitAltitude = altitude;
            if (Happens(row->setting) && at(row->setting))
                row->settingAzimuth = azimuth;
        }
        row->sunrise = sun.rising;
        row->sunset = sun.setting;
        row->twilightBegins = sun.twilightBegins;
        row->twilightEnds = sun.twilightEnds;
        row->moonRise = moon.rising;
        row->moonSet = moon.setting;
        if (row->twilightBegins < 1e-9 && row->twilightEnds < 1e-9) {
            row->twilightBegins = dayStart;
            row->twilightEnds = dayEnd;
        }
        if (row->sunrise < 1e-9 && row->sunset < 1e-9) {
            row->sunrise = dayStart;
            row->sunset = dayEnd;
        }
    }
    if (mode != 111 && mode != 555) {
        for (VISIBILITY* v : m_riseSetRows)
            delete v;
        m_riseSetRows = std::move(fresh);
    }
    HideProgress();
}

// ---- the progress bar of the current page

void CObjInfoSheet::ShowProgress() {
    CWnd* bar = FindControl(kProgressBar);
    if (bar == nullptr)
        return;
    SetItemText(kProgressCaption, Str(7018));
    bar->ShowWindow(SW_SHOW);
    bar->SendMessage(PBM_SETPOS, 0, 0);
}

void CObjInfoSheet::UpdateProgress(double step, int count) {
    CWnd* bar = FindControl(kProgressBar);
    if (bar == nullptr)
        return;
    const int percent = std::min(100, static_cast<int>(count * step));
    bar->SendMessage(PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    SetItemText(kProgressPercent, Format("  %d%c", percent, '%'));
}

void CObjInfoSheet::HideProgress() {
    SetItemText(kProgressCaption, "");
    SetItemText(kProgressPercent, "");
    if (CWnd* bar = FindControl(kProgressBar))
        bar->ShowWindow(SW_HIDE);
}

}  // namespace QVGUI
