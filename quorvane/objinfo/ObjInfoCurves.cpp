// The curves of page 3000: one quantity of the object sampled once a day over a period (its
// path on the sky, magnitude, distance, apparent diameter or elongation), scaled into the
// chart box 3777 with the labels of both axes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// One astronomical unit in millions of kilometres, and on the next line in thousands.
// DrawTimeCurve multiplies a distance in AU by one of them, so each must stay paired with the unit
// string chosen beside it.
constexpr double kAuMillionKm = 149.59787066;
constexpr double kAuThousandKm = 149597.87066;

// A pixel coordinate of a scaled value: truncated toward zero, and held inside a range
// that no drawing call overflows (a value that is not a number sits on the origin).
std::int32_t Pixel(double v) {
    // std::clamp hands NaN back unchanged, and converting NaN to an integer is undefined, so this
    // test has to come first. Infinities also end at 0, not at the limits below.
    if (!std::isfinite(v))
        return 0;
    // The clamp comes before the cast because a double outside the 32-bit range has no defined
    // conversion. Truncation goes toward zero: 3.7 gives 3 and -3.7 gives -3.
    return static_cast<std::int32_t>(std::trunc(std::clamp(v, -1e6, 1e6)));
}

// The axis date of a day number at 0h UT, without the leading blank of the lists.
std::string AxisDate(long day) {
    // Julian days begin at noon, so day - 0.5 is the midnight that opens the calendar date.
    // FormatDate puts a blank in front, which substr(1) removes; the test for an empty text
    // matters because substr(1) throws on one.
    std::string text = FormatDate(CivilMinute(static_cast<double>(day) - 0.5));
    return text.empty() ? text : text.substr(1);
}

}  // namespace

// ---- the range rule

void CObjInfoSheet::GetCurveRange(std::vector<double> values, double* minimum, double* maximum) {
    // Values that are not finite are skipped. With no finite value at all both ends stay 0, and
    // the flat-range branch below turns them into -0.1 to 0.1.
    double lo = 0, hi = 0;
    bool any = false;
    for (double v : values)
        if (std::isfinite(v)) {
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    // The callers divide by maximum - minimum, so a constant column needs a width of its own. The
    // halved lo is already in place when hi is computed: values that are all 8 give lo = 4 and hi
    // = 8 + 2 = 10. Values that are all about 0 take the fixed span instead.
    if (std::fabs(lo - hi) < 0.005) {
        if (std::fabs(lo) >= 1e-6) {
            lo = 0.5 * lo;
            hi = hi + 0.5 * lo;
        } else {
            lo = -0.1;
            hi = 0.1;
        }
    }
    if (minimum != nullptr)
        *minimum = lo;
    if (maximum != nullptr)
        *maximum = hi;
}

// Day numbers go through the same rule as values; a double holds a 32-bit integer exactly. Two
// different days are at least 1 apart, so the widening for flat ranges leaves a period of two or
// more days alone.
void CObjInfoSheet::GetDayRange(std::vector<std::int32_t> days, double* minimum, double* maximum) {
    std::vector<double> values(days.begin(), days.end());
    GetCurveRange(std::move(values), minimum, maximum);
}

// ---- the samples

void CObjInfoSheet::ComputeSample(tagCURVISIBILITY& record, long day) {
    // The record carries the request (object, day, fraction) and then the answer. Clearing it
    // first means that without m_visibility the result fields read as zeros, not as leftovers from
    // an earlier sample.
    record = tagCURVISIBILITY{};
    record.kind = m_object.kind;
    record.number = m_object.number;
    record.day = static_cast<std::int32_t>(day);
    record.fraction = -0.5;  // 0h UT of the calendar day
    // The call gets a pointer to a local copy, so nothing it writes through that pointer reaches
    // m_observer, which the sample key is compared with.
    OBSERVER place = m_observer;
    if (m_visibility != nullptr)
        m_visibility->GetCurVisibility(&place, &record);
}

// The comparison is exact, without tolerance: the smallest change of position makes the stored
// samples count as those of another place, and they are computed again.
bool CObjInfoSheet::SamePlace(const OBSERVER& a, const OBSERVER& b) {
    return a.placeKind == b.placeKind && a.mode == b.mode && a.bodyKind == b.bodyKind && a.bodyNumber == b.bodyNumber &&
           a.r == b.r && a.longitude == b.longitude && a.latitude == b.latitude && a.geodeticLatitude == b.geodeticLatitude;
}

// The sum is a whole number but for rounding errors, so it is rounded, not cut: a start of
// 2451544.5 gives day 2451545, whose 0h UT is 2451544.5 again.
long CObjInfoSheet::FirstSampleDay() const {
    // The day number whose 0h UT (day - 0.5) begins the calendar date of the period's start
    // (a start between 0h and 12h UT would otherwise sample from the day before).
    return std::lround(StartOfDayJD(m_dateD) + 0.5);
}

// Tells whether the stored samples begin on the given day and belong to the present object, place
// and period length. The length is not in the key; it is read from the number of samples, so a
// changed m_stepD fails here too.
bool CObjInfoSheet::SamplesFor(long first) const {
    const SampleKey& k = m_sampleKey;
    return k.valid && k.first == first && k.kind == m_object.kind && k.number == m_object.number &&
           SamePlace(k.observer, m_observer) &&
           static_cast<long>(m_curvePositions.size()) == m_stepD;
}

// Returns at once while m_curveReady is set, so a caller that wants new samples must clear the
// flag first, as OutCurveVisibility does when the key no longer matches.
void CObjInfoSheet::FillCurveSamples(int count) {
    if (m_curveReady || count < 1)
        return;
    m_curvePositions.resize(static_cast<std::size_t>(count));
    const long first = FirstSampleDay();
    ShowProgress();
    // The progress share of one sample. A single sample would divide by zero and takes the whole
    // 100 instead.
    const double step = count > 1 ? 100.0 / (count - 1) : 100.0;
    for (int i = 0; i < count; ++i) {
        // Sample i belongs to day first + i, with no gaps. The one-day shift in OutCurveVisibility
        // relies on this order when it drops one end and adds to the other.
        ComputeSample(m_curvePositions[static_cast<std::size_t>(i)], first + i);
        UpdateProgress(step, i + 1);
    }
    HideProgress();
    m_curveReady = 1;
    // The key is written after the samples it describes. Without m_visibility it stays invalid, so
    // the blank records of that run are not taken for stored results later.
    m_sampleKey.kind = m_object.kind;
    m_sampleKey.number = m_object.number;
    m_sampleKey.observer = m_observer;
    m_sampleKey.first = first;
    m_sampleKey.valid = m_visibility != nullptr;
}

// ---- the redraw

void CObjInfoSheet::OutCurveVisibility() {
    if (m_page3000 == nullptr)
        return;
    ShowRecordDate(m_page3000->FindControl(kCurvesStartText), m_dateD);
    // The period and the curve on show, also before either list was used.
    for (int i = 1; i < 5; ++i)
        if (g_stepDays[i] == m_stepD)
            SetCurveItemText(kCurvesPeriodText, Str(7012 + static_cast<unsigned long>(i)));
    // The five kinds map to strings 7044 to 7048, so 773 shows 7046. An object outside the solar
    // system shows 7048 whatever m_chartKind says, matching the elongation curve drawn for it
    // below.
    if (m_chartKind >= 771 && m_chartKind <= 775)
        SetCurveItemText(kCurveKindText,
                         Str(7044 + static_cast<unsigned long>(IsSolarSystemType() ? m_chartKind - 771 : 4)));
    auto* box = dynamic_cast<MPaintBox*>(m_page3000->FindControl(kCurveBox));
    if (box == nullptr)
        return;
    // The period lengths come from the lists (10 to 366 days); a sample a day.
    m_stepD = std::clamp(m_stepD, 2L, 400L);
    // Taken after m_stepD was clamped in place, so the count, the size test in SamplesFor and the
    // shift below all use the same length.
    const int count = static_cast<int>(m_stepD);
    // 1 is a move of the period, 2 a computation, 3 a plain redraw. The local copy may fall back
    // to 2 when the stored samples do not fit.
    int mode = m_actionV;
    const long first = FirstSampleDay();
    if (mode == 1) {
        // A move of one day reuses the stored samples; a longer move, or samples of
        // another period, object or place, computes the period anew.
        const bool shiftable = (m_lastStep == 1 || m_lastStep == -1) && SamplesFor(first - m_lastStep);
        // m_dateD has already moved, so the stored samples must start one step behind it: after a
        // move from day 100 to 101, m_lastStep is 1 and the key has to say 100.
        if (shiftable) {
            tagCURVISIBILITY fresh;
            if (m_lastStep < 0) {
                ComputeSample(fresh, first);
                m_curvePositions.pop_back();
                m_curvePositions.insert(m_curvePositions.begin(), fresh);
            } else {
                // The new last day of the period: with first = 101 and ten samples the days are
                // 101 to 110, and 110 is the missing one.
                ComputeSample(fresh, first + m_stepD - 1);
                m_curvePositions.erase(m_curvePositions.begin());
                m_curvePositions.push_back(fresh);
            }
            // Only the start has changed. Object, place and validity were confirmed by SamplesFor
            // just before.
            m_sampleKey.first = first;
            m_curveReady = 1;
        } else {
            mode = 2;
        }
    } else if (mode == 3) {
        // A redraw that neither moves nor resizes the period: the stored samples.
        if (!(m_curveReady && SamplesFor(first)))
            mode = 2;
    } else if (mode != 2) {
        ::MessageBox(GetSafeHwnd(), "CObjInfoSheet::OutCurveVisibility : Undefined ActionV", "", MB_OK);
    }
    // Samples that still fit keep m_curveReady, and FillCurveSamples then returns without work.
    // Clearing the flag on a mismatch is what forces the computation.
    if (mode == 2) {
        if (!SamplesFor(first))
            m_curveReady = 0;
        FillCurveSamples(count);
    }
    // The action is used up: a later call without a new one redraws from the stored samples.
    m_actionV = 3;

    const std::size_t n = m_curvePositions.size();
    m_curveDays.resize(n);
    for (std::vector<double>& column : m_curveColumns)
        column.resize(n);
    // The records are spread into one column per quantity, the form the drawing methods take. The
    // angular radius is doubled to a diameter, and the elongation loses its sign, so the curve
    // shows the angle without its side.
    for (std::size_t i = 0; i < n; ++i) {
        const tagCURVISIBILITY& r = m_curvePositions[i];
        m_curveDays[i] = r.day;
        m_curveColumns[0][i] = r.fraction;
        m_curveColumns[1][i] = r.ra;
        m_curveColumns[2][i] = r.dec;
        m_curveColumns[3][i] = static_cast<double>(r.magnitude);
        m_curveColumns[4][i] = r.distance;
        m_curveColumns[5][i] = 2 * r.angularRadius;
        m_curveColumns[6][i] = std::fabs(r.elongation);
    }
    const std::vector<double>& fractions = m_curveColumns[0];
    if (IsSolarSystemType()) {
        switch (m_chartKind) {
        case 771: DrawCoordinatePath(m_curveDays, fractions, m_curveColumns[1], m_curveColumns[2], box); break;
        case 772: DrawMagnitudeCurve(m_curveDays, fractions, m_curveColumns[3], box); break;
        case 773: DrawDistanceCurve(m_curveDays, fractions, m_curveColumns[4], box); break;
        case 774: DrawDiameterCurve(m_curveDays, fractions, m_curveColumns[5], box); break;
        case 775: DrawElongationCurve(m_curveDays, fractions, m_curveColumns[6], box); break;
        default: break;
        }
    } else {
        DrawElongationCurve(m_curveDays, fractions, m_curveColumns[6], box);
    }
    // The box gets its read-out controls, place and object along with the new curve, before
    // m_newData is raised and the repaint requested.
    box->m_readouts[0] = m_page3000->FindControl(kCurveReadoutA);
    box->m_readouts[1] = m_page3000->FindControl(kCurveReadoutB);
    box->m_readouts[2] = m_page3000->FindControl(kCurveReadoutC);
    box->m_readouts[3] = nullptr;
    box->m_observer = m_observer;
    box->m_object = m_panel != nullptr ? m_panel->m_object : m_object;
    box->m_newData = 1;
    if (::IsWindow(box->GetSafeHwnd()))
        box->InvalidateRect(nullptr, TRUE);
}

// ---- the curves against the date

void CObjInfoSheet::PlotTimeCurve(double margin, std::vector<std::int32_t> days, std::vector<double> values,
                                  MPaintBox* box) {
    if (box == nullptr)
        return;
    const RECT& r = box->m_picture;
    const double L = r.left, T = r.top, R = r.right, B = r.bottom;
    // The margin is a share of the width kept free on both sides: from 0 to 500 with 0.01 the
    // curve runs from 5 to 495. The height always keeps 5 percent free at top and bottom.
    const double x0 = std::trunc(L * (1 - margin) + R * margin), x1 = std::trunc(R * (1 - margin) + L * margin);
    const double y0 = std::trunc(0.95 * T + 0.05 * B), y1 = std::trunc(0.95 * B + 0.05 * T);
    double dmin, dmax, vmin, vmax;
    GetDayRange(days, &dmin, &dmax);
    GetCurveRange(values, &vmin, &vmax);
    // The ranges stay in the box, and DrawTimeCurve reads m_rangeY back for its labels, so labels
    // and points share one scale.
    box->m_rangeX[0] = dmin;
    box->m_rangeX[1] = dmax;
    box->m_rangeY[0] = vmin;
    box->m_rangeY[1] = vmax;
    box->m_points.clear();
    for (std::size_t i = 0; i < days.size() && i < values.size(); ++i) {
        const double x = x0 + std::trunc((days[i] - dmin) * (x1 - x0) / (dmax - dmin));
        // Pixel rows count downward, so the height is subtracted from the bottom row y1. With a
        // range of 2 to 4 and rows 10 to 190, the value 3 lands on 190 - 90 = 100.
        const double y = y1 - std::trunc((values[i] - vmin) * (y1 - y0) / (vmax - vmin));
        box->m_points.emplace_back(Pixel(x), Pixel(y));
    }
    // Whole days between the six date labels. The added 1 keeps the step from being 0 on short
    // periods: ten samples span 9 days, 1.8 + 1 is cut to 2, and the labels stand 0, 2, 4, 6, 8
    // and 10 days after the first.
    const long step = static_cast<long>(std::trunc(0.2 * (dmax - dmin) + 1.0));
    for (int i = 0; i < 6; ++i)
        SetCurveItemText(kFirstAxisLabel + i, AxisDate(static_cast<long>(std::trunc(dmin)) + i * step));
    // The read-outs belong to the former curve and are emptied.
    for (int id : {kCurveReadoutA, kCurveReadoutB, kCurveReadoutC})
        SetCurveItemText(id, "");
}

namespace {

// What tells one date curve from another: its chart kind, the string ids of the top title and the
// read-out caption, and the side margin for PlotTimeCurve. The callers fill it by position, so the
// order of the fields matters.
struct TimeCurve {
    int kind;
    unsigned long axisTitle, readoutTitle;
    double margin;
};

}  // namespace

// The four curves against the date share their drawing; only the labels differ.
static void DrawTimeCurve(CObjInfoSheet& s, const TimeCurve& c, std::vector<std::int32_t> days,
                          std::vector<double> fractions, std::vector<double> values, MPaintBox* box) {
    s.SetCurveItemText(kCurveBottomTitle, Str(7031));
    s.SetCurveItemText(kCurveTopTitle, Str(c.axisTitle));
    s.SetCurveItemText(kCurveUnitText, "");
    s.SetCurveItemText(kCurveCaptionA, Str(7081));
    s.SetCurveItemText(kCurveCaptionB, Str(7080));
    s.SetCurveItemText(kCurveCaptionC, Str(c.readoutTitle));
    // Has to run before the value labels, which need the range it stores in the box. The titles
    // above are set even when there is no box.
    s.PlotTimeCurve(c.margin, days, values, box);
    if (box == nullptr)
        return;
    box->m_curveColumns[0].assign(days.begin(), days.end());
    box->m_curveColumns[1] = fractions;
    box->m_curveColumns[2] = values;
    box->m_curveKind = c.kind;
    box->m_chartStyle = 777;
    const double vmin = box->m_rangeY[0], vmax = box->m_rangeY[1];
    // The distance labels take one unit, chosen by the largest value.
    double scale = 1;
    unsigned long unit = 7109;
    if (c.kind == 773) {
        if (vmax > 0.1) {
            s.SetCurveItemText(kCurveUnitText, Format("(%s)", Str(7109)));
        } else {
            // The same thresholds pick the factor here and the unit string on the next line, so
            // change them together. A largest distance of 0.002 AU takes the first factor and
            // reads about 0.299 with string 7110.
            scale = vmax > 0.001 ? kAuMillionKm : vmax > 1e-6 ? kAuThousandKm : kKilometresPerAU;
            unit = vmax > 0.001 ? 7110 : vmax > 1e-6 ? 7111 : 7112;
            s.SetCurveItemText(kCurveUnitText, Format("( %s )", Str(unit)));
        }
    }
    // The labels stand at 0, 20, 40, 60 and 80 percent of the range; the maximum itself has none.
    // A range of 2 to 4 gives 2, 2.4, 2.8, 3.2 and 3.6.
    for (int i = 0; i < 5; ++i) {
        const double v = vmin + i * 0.2 * (vmax - vmin);
        std::string text;
        if (c.kind == 772)
            text = Format("%7.3f", v);
        else if (c.kind == 773)
            text = Format("%4.3f", v * scale);
        else
            text = FormatSmallAngle(v);
        // FormatSmallAngle returns an empty text below one second of arc, which leaves that label
        // blank.
        s.SetCurveItemText(kFirstValueLabel + i, text);
    }
}

void CObjInfoSheet::DrawMagnitudeCurve(std::vector<std::int32_t> days, std::vector<double> fractions,
                                       std::vector<double> values, MPaintBox* box) {
    DrawTimeCurve(*this, {772, 7032, 7005, 0.01}, std::move(days), std::move(fractions), std::move(values), box);
}

void CObjInfoSheet::DrawDistanceCurve(std::vector<std::int32_t> days, std::vector<double> fractions,
                                      std::vector<double> values, MPaintBox* box) {
    DrawTimeCurve(*this, {773, 7033, 7006, 0.01}, std::move(days), std::move(fractions), std::move(values), box);
}

void CObjInfoSheet::DrawDiameterCurve(std::vector<std::int32_t> days, std::vector<double> fractions,
                                      std::vector<double> values, MPaintBox* box) {
    DrawTimeCurve(*this, {774, 7034, 7041, 0.01}, std::move(days), std::move(fractions), std::move(values), box);
}

void CObjInfoSheet::DrawElongationCurve(std::vector<std::int32_t> days, std::vector<double> fractions,
                                        std::vector<double> values, MPaintBox* box) {
    // The only one of the four without a side margin: its points use the full width of the
    // picture.
    DrawTimeCurve(*this, {775, 7035, 7009, 0.0}, std::move(days), std::move(fractions), std::move(values), box);
}

// ---- the path on the sky

void CObjInfoSheet::DrawCoordinatePath(std::vector<std::int32_t> days, std::vector<double> fractions,
                                       std::vector<double> ra, std::vector<double> dec, MPaintBox* box) {
    if (box == nullptr)
        return;
    const RECT& r = box->m_picture;
    const double L = r.left, T = r.top, R = r.right, B = r.bottom;
    // A path across 0h stays one line: the right ascensions run on past 24h (the labels and
    // read-outs bring them back into a day).
    for (std::size_t i = 1; i < ra.size(); ++i) {
        // Each value is compared with its already shifted predecessor, so a shift carries on along
        // the path: 23h50m followed by 0h10m becomes 24h10m. ra is a copy, so the sheet's own
        // column keeps the unshifted values.
        while (ra[i] - ra[i - 1] > 0.5 * kTwoPi)
            ra[i] -= kTwoPi;
        while (ra[i] - ra[i - 1] < -0.5 * kTwoPi)
            ra[i] += kTwoPi;
    }
    double raMin, raMax, decMin, decMax;
    GetCurveRange(ra, &raMin, &raMax);
    GetCurveRange(dec, &decMin, &decMax);
    box->m_rangeX[0] = raMin;
    box->m_rangeX[1] = raMax;
    box->m_rangeY[0] = decMin;
    box->m_rangeY[1] = decMax;
    box->m_points.clear();
    for (std::size_t i = 0; i < ra.size() && i < dec.size(); ++i) {
        // Right ascension grows to the left, as on the sky, so raMin sits at the right edge R - 1
        // and raMax at L. Declination grows upward, hence the same subtraction for y.
        const double x = (R - 1) - std::trunc((ra[i] - raMin) * ((R - 1) - L) / (raMax - raMin));
        const double y = (B - 1) - std::trunc((dec[i] - decMin) * ((B - 1) - T) / (decMax - decMin));
        box->m_points.emplace_back(Pixel(x), Pixel(y));
    }
    box->m_curveColumns[0].assign(days.begin(), days.end());
    box->m_curveColumns[1] = std::move(fractions);
    // Column 2 would still hold the values of an earlier date curve. The path is passed on through
    // m_points and the ranges only.
    box->m_curveColumns[2].clear();
    box->m_curveKind = 771;
    box->m_chartStyle = 776;
    for (int i = 0; i < 6; ++i) {
        GMS g{};
        // The labels run from raMax down to raMin, left to right, in step with the mirrored x of
        // the points. All six positions are labelled, both ends included.
        Rad2GMS(raMax - i * 0.2 * (raMax - raMin), &g, 3);
        SetCurveItemText(kFirstAxisLabel + i, Format("%2.2d.%2.2d", g.degrees, g.minutes));
    }
    for (int i = 0; i < 5; ++i) {
        GMS g{};
        // Five labels from decMin upward in fifths of the range, as for the date curves, so decMax
        // has no label.
        Rad2GMS(decMin + i * 0.2 * (decMax - decMin), &g, 2);
        SetCurveItemText(kFirstValueLabel + i,
                         Format("%c%3.2d" "\xB0" "%2.2d'", g.sign != '\0' ? g.sign : '+', g.degrees, g.minutes));
    }
    SetCurveItemText(kCurveBottomTitle, Str(7036));
    SetCurveItemText(kCurveTopTitle, Str(7037));
    SetCurveItemText(kCurveUnitText, "");
    SetCurveItemText(kCurveCaptionA, Str(7081));
    SetCurveItemText(kCurveCaptionB, Str(7042));
    SetCurveItemText(kCurveCaptionC, Str(7001));
    for (int id : {kCurveReadoutA, kCurveReadoutB, kCurveReadoutC})
        SetCurveItemText(id, "");
}

}  // namespace QVGUI
