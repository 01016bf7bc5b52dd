// QVGUI::MPaintBox as a chart: the curve box 3777 and the visibility chart 4777 drawn off
// screen once per data change, the cursor drawn over a copy of the finished chart, and the
// read-outs of the point under the cursor.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "MPaintBox.h"
#include "ObjInfoText.h"
#include "QuorvaneUnits.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "win/win32.h"

namespace QVGUI {

namespace {

// Draws the chart into one bitmap when its data changes, copies it with the cursor added into a
// second one, and shows one or the other according to m_cursorShown. PaintChart must run first, as
// it makes both bitmaps; OnMouse then starts, moves and ends the cursor through DrawCursor. The
// chart bitmap is also data: StateText tells the states apart by pixel colour and DrawCursor finds
// the curve by its yellow, so a colour and its test must change together.
constexpr COLORREF kCurveBack = RGB(1, 1, 128);
constexpr COLORREF kNight = RGB(25, 25, 25);
constexpr COLORREF kTwilight = RGB(192, 192, 192);
constexpr COLORREF kDay = RGB(255, 255, 255);
constexpr COLORREF kSpan = RGB(0, 192, 0);
constexpr COLORREF kReticle = RGB(255, 25, 25);

// Left and right may come in either order. FillRect leaves out the right and bottom edges, so
// bands that share a y value neither overlap nor leave a gap.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right < left)
        std::swap(left, right);
    RECT r{left, top, right, bottom};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

// A day's x position inside the box (the layers may hold a little beyond it).
int ClampX(double x, int width) { return static_cast<int>(std::clamp(x, -1.0, static_cast<double>(width) + 1)); }

}  // namespace

void MPaintBox::UpdateStyle() {
    m_crossHair = (m_boxId == 4777 && m_layers.size() >= 2) || m_boxId == 3777;
    m_dayLine = m_boxId == 4777 && m_layers.size() == 1;
}

// ---- drawing

void MPaintBox::PaintChart(HDC dc) {
    const int w = std::max(1, m_clientWidth), h = std::max(1, m_clientHeight);
    if (!m_buffersReady) {
        m_chartDC = ::CreateCompatibleDC(dc);
        m_workDC = ::CreateCompatibleDC(dc);
        // Made from dc and not from the new memory DC: that one holds a monochrome bitmap, and a
        // bitmap compatible with it would lose the colours StateText reads.
        m_chartBitmap = ::CreateCompatibleBitmap(dc, w, h);
        m_workBitmap = ::CreateCompatibleBitmap(dc, w, h);
        if (m_chartDC == nullptr || m_workDC == nullptr || m_chartBitmap == nullptr || m_workBitmap == nullptr)
            return;
        m_chartOld = ::SelectObject(m_chartDC, m_chartBitmap);
        m_workOld = ::SelectObject(m_workDC, m_workBitmap);
        m_buffersReady = 1;
        m_newData = 1;
    }
    if (m_newData) {
        if (m_boxId == 3777)
            DrawCurve(m_chartDC);
        else if (m_layers.size() >= 2)
            DrawLayers(m_chartDC);
        else
            DrawDayLine(m_chartDC);
        m_newData = 0;
        // The work bitmap still holds the cursor over the old chart, so it must not be shown after
        // a redraw.
        m_cursorShown = 0;
    }
    ::BitBlt(dc, 0, 0, w, h, m_cursorShown ? m_workDC : m_chartDC, 0, 0, SRCCOPY);
}

void MPaintBox::DrawCurve(HDC dc) {
    Fill(dc, m_picture.left, m_picture.top, m_picture.right, m_picture.bottom, kCurveBack);
    if (m_points.empty())
        return;
    // DrawCursor searches for this pen's yellow; with a colour outside its test the curve would
    // have no read-outs.
    HGDIOBJ old = ::SelectObject(dc, m_pens[4]);
    // The path wraps around in right ascension: no line across the box there.
    const double jump = 0.75 * m_clientWidth;
    ::MoveToEx(dc, m_points[0].first, m_points[0].second, nullptr);
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const auto [x, y] = m_points[i];
        // With a width of 400 the limit is 300: a step from x = 390 to x = 5 spans 385 and starts
        // a new stroke, a step of 20 is joined.
        if (std::abs(x - m_points[i - 1].first) > jump)
            ::MoveToEx(dc, x, y, nullptr);
        else
            ::LineTo(dc, x, y);
    }
    ::SelectObject(dc, old);
}

// Paints from back to front: night, twilight, day, spans, transits, later colours covering earlier
// ones. Below 91 layers a day is a band; from 91 on, one pixel row stands for two days.
// ChartReadouts repeats this limit and inverts both layouts, so the two methods must change
// together.
void MPaintBox::DrawLayers(HDC dc) {
    const int W = m_clientWidth, H = m_clientHeight;
    Fill(dc, 0, 0, W, H, kNight);
    const int n = static_cast<int>(m_layers.size());
    HGDIOBJ old = ::SelectObject(dc, m_pens[3]);
    if (n < 91) {
        for (int i = 0; i < n; ++i) {
            const DayLayer& d = m_layers[static_cast<std::size_t>(i)];
            // With H = 200 and n = 4, day 0 covers rows 150 to 199 and day 1 rows 100 to 149.
            // Adjoining bands compute their common edge from the same quotient, so rounding opens
            // no gap.
            const int top = static_cast<int>(std::trunc(H * (1 - (i + 1.0) / n)));
            const int bottom = static_cast<int>(std::trunc(H * (1 - static_cast<double>(i) / n)));
            Fill(dc, ClampX(d.sunX[2], W), top, ClampX(d.sunX[3], W), bottom, kTwilight);
            Fill(dc, ClampX(d.sunX[0], W), top, ClampX(d.sunX[1], W), bottom, kDay);
            for (int k = 0; k < std::min(d.spanCount, 32); ++k)
                Fill(dc, ClampX(d.spanStart[k], W), top, ClampX(d.spanEnd[k], W), bottom, kSpan);
            for (int k = 0; k < std::min(d.transitCount, 32); ++k)
                Line(dc, d.transitX[k], top, d.transitX[k], bottom);
        }
    } else {
        // One pixel row for every second day, from the bottom edge up. Daylight is white as
        // in the bands, so a read-out tells the same states in both.
        CPen white;
        // CPen deletes its pen at the end of this block, and GDI can't delete a selected pen;
        // hence m_pens[3] is selected again after the loop.
        white.CreatePen(PS_SOLID, 1, kDay);
        // Stops at the last day or the top row, whichever comes first. With H = 100 and n = 365,
        // day 10 is i = 5 and lands on y = 94; the top row holds day 198.
        for (int i = 0; 2 * i < n && H - 1 - i >= 0; ++i) {
            const DayLayer& d = m_layers[static_cast<std::size_t>(2 * i)];
            const int y = H - 1 - i;
            ::SelectObject(dc, m_pens[2]);
            Line(dc, 0, y, W, y);
            ::SelectObject(dc, m_pens[1]);
            Line(dc, ClampX(d.sunX[2], W), y, ClampX(d.sunX[3], W), y);
            ::SelectObject(dc, white);
            Line(dc, ClampX(d.sunX[0], W), y, ClampX(d.sunX[1], W), y);
            ::SelectObject(dc, m_pens[0]);
            for (int k = 0; k < std::min(d.spanCount, 32); ++k)
                Line(dc, ClampX(d.spanStart[k], W), y, ClampX(d.spanEnd[k], W), y);
            for (int k = 0; k < std::min(d.transitCount, 32); ++k)
                ::SetPixel(dc, d.transitX[k], y, RGB(255, 0, 0));
        }
        ::SelectObject(dc, m_pens[3]);
    }
    ::SelectObject(dc, old);
}

void MPaintBox::DrawDayLine(HDC dc) {
    const RECT& r = m_picture;
    // m_chartDC outlives this call, so the clip region set next has to be undone by RestoreDC.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    Fill(dc, r.left, r.top, r.right, r.bottom, kNight);
    Fill(dc, ClampX(m_dayLimits[2], r.right), r.top, ClampX(m_dayLimits[3], r.right), r.bottom, kTwilight);
    Fill(dc, ClampX(m_dayLimits[0], r.right), r.top, ClampX(m_dayLimits[1], r.right), r.bottom, kDay);
    // Segment by segment, cut at the left and right edges; a segment that rises above the
    // line two pixels over the bottom edge is red, one along the bottom green.
    const double left = r.left, right = r.right - 1;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        // Copies, because the cutting below moves the ends while the colour test needs the
        // original points.
        double x0 = m_points[i - 1].first, y0 = m_points[i - 1].second;
        double x1 = m_points[i].first, y1 = m_points[i].second;
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        if (x1 < left || x0 > right)
            continue;
        if (x0 < left && x1 > x0) {
            // The new end stays on the line: from (-10, 100) to (10, 60) with left = 0, y0 becomes
            // 100 - 40 * 10 / 20 = 80. Requiring x1 > x0 keeps a vertical segment from dividing by
            // zero.
            y0 += (y1 - y0) * (left - x0) / (x1 - x0);
            x0 = left;
        }
        if (x1 > right && x1 > x0) {
            y1 -= (y1 - y0) * (x1 - right) / (x1 - x0);
            x1 = right;
        }
        // y grows downwards: with bottom = 200, one end at y = 197 makes the whole segment high.
        const bool high = m_points[i - 1].second < r.bottom - 2 || m_points[i].second < r.bottom - 2;
        HGDIOBJ old = ::SelectObject(dc, m_pens[high ? 3 : 0]);
        Line(dc, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
        ::SelectObject(dc, old);
    }
    ::RestoreDC(dc, saved);
}

// ---- the cursor

void MPaintBox::SetReadout(int index, const std::string& text) {
    CWnd* w = m_readouts[index];
    if (w == nullptr || !::IsWindow(w->GetSafeHwnd()))
        return;
    w->SetWindowText(text.c_str());
    // Repaints at once; an ordinary WM_PAINT waits for an empty queue and would lag behind a
    // moving mouse.
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void MPaintBox::DrawCursor(int x, int y) {
    if (!m_buffersReady || !::IsWindow(m_hWnd))
        return;
    UpdateStyle();
    const int w = m_clientWidth, h = m_clientHeight;
    ::BitBlt(m_workDC, 0, 0, w, h, m_chartDC, 0, 0, SRCCOPY);
    HGDIOBJ old = ::SelectObject(m_workDC, m_pens[7]);
    if (m_crossHair) {
        if (m_boxId == 3777) {
            // The curve's own pixels (yellow) near the cursor.
            bool found = false;
            for (int dy = 0; dy < 4 && !found; ++dy)
                for (int dx = 0; dx < 4 && !found; ++dx) {
                    // Scans x - 2 to x + 1 and y - 2 to y + 1 row by row in the clean chart and
                    // passes on the first yellow pixel, not the cursor's centre. Outside the
                    // bitmap GetPixel gives CLR_INVALID, whose blue of 255 fails the test.
                    const COLORREF c = ::GetPixel(m_chartDC, x - 2 + dx, y - 2 + dy);
                    if (GetRValue(c) >= 193 && GetGValue(c) >= 193 && GetBValue(c) < 36) {
                        found = true;
                        CurveReadouts(x - 2 + dx, y - 2 + dy);
                    }
                }
            if (!found) {
                for (int i = 0; i < 3; ++i)
                    SetReadout(i, Str(7030));
                m_cursorValid = 0;
            }
        } else {
            ChartReadouts(x, y);
        }
        // m_cursorValid is 0 when no curve point was found; the curve box then shows the reticle
        // without its lines.
        if (m_cursorValid || m_layers.size() >= 2) {
            Line(m_workDC, m_picture.left, y, x - 2, y);
            Line(m_workDC, x, y + 2, x, m_picture.bottom);
        }
        for (int k = 1; k <= 3; ++k)
            for (const auto& [dx, dy] : {std::pair{-k, 0}, std::pair{k, 0}, std::pair{0, -k}, std::pair{0, k}})
                ::SetPixel(m_workDC, x + dx, y + dy, kReticle);
    } else if (m_dayLine) {
        ChartReadouts(x, y);
        ::SelectObject(m_workDC, m_pens[6]);
        Line(m_workDC, x, m_picture.top, x, m_picture.bottom);
    }
    ::SelectObject(m_workDC, old);
    HDC dc = ::GetDC(m_hWnd);
    ::BitBlt(dc, 0, 0, w, h, m_workDC, 0, 0, SRCCOPY);
    ::ReleaseDC(m_hWnd, dc);
    // From here on PaintChart copies the work bitmap, so the cursor survives a repaint.
    m_cursorShown = 1;
}

void MPaintBox::RemoveCursor() {
    if (m_buffersReady && ::IsWindow(m_hWnd)) {
        HDC dc = ::GetDC(m_hWnd);
        ::BitBlt(dc, 0, 0, m_clientWidth, m_clientHeight, m_chartDC, 0, 0, SRCCOPY);
        ::ReleaseDC(m_hWnd, dc);
    }
    m_cursorShown = 0;
}

// The capture keeps moves outside the box coming to OnMouse, which is how leaving it is noticed.
void MPaintBox::StartTracking(int x, int y) {
    ::SetCapture(m_hWnd);
    ::SetCursor(nullptr);
    m_tracking = 1;
    m_released = 0;
    DrawCursor(x, y);
}

// m_tracking is set while the cursor follows the held button, m_released once a drag has ended
// inside and its cursor stays. Leaving the box sets neither, so coming back with the button held
// starts a new drag.
void MPaintBox::OnMouse(UINT msg, WPARAM wParam, int x, int y) {
    const bool inside = IsInPicture(x, y);
    const bool down = (wParam & MK_LBUTTON) != 0;
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (inside && !m_tracking)
            StartTracking(x, y);
        break;
    case WM_MOUSEMOVE:
        if (!inside) {
            if (m_tracking) {
                // Leaving the box takes the cursor away.
                ::ReleaseCapture();
                RemoveCursor();
                m_tracking = 0;
                ::SetCursor(m_savedCursor);
            }
        } else if (down) {
            if (m_tracking)
                DrawCursor(x, y);
            else
                StartTracking(x, y);
        } else if (m_tracking) {
            // The button came up unseen: the cursor stays where it is.
            ::ReleaseCapture();
            m_tracking = 0;
            m_released = 1;
            ::SetCursor(m_savedCursor);
        }
        break;
    case WM_LBUTTONUP:
        ::SetCursor(m_savedCursor);
        if (m_tracking) {
            // Released inside: the cursor and its read-outs stay on the chart.
            ::ReleaseCapture();
            m_tracking = 0;
            m_released = 1;
        } else if (!m_released) {
            RemoveCursor();
        }
        break;
    default:
        break;
    }
}

// ---- the read-outs

unsigned long MPaintBox::StateText(COLORREF c) {
    // The first match wins, and 0 means an unknown colour, for which ChartReadouts keeps the old
    // text. Twilight is accepted over a range, 97 to 219, around its drawn value of 192; day must
    // be pure white.
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (r == 255 && g == 255 && b == 255)
        return 7050;
    if (r >= 97 && r <= 219 && g >= 97 && g <= 219 && b >= 97 && b <= 219)
        return 7049;
    // The night is RGB(25, 25, 25): counted as the background up to 25.
    if (r <= 25 && g <= 25 && b <= 25)
        return 7051;
    if (r < 25 && b < 25 && g > 25)
        return 7052;
    if (r >= 193 && g <= 27 && b <= 27)
        return 7053;
    return 0;
}

void MPaintBox::CurveReadouts(int x, int y) {
    x -= m_picture.left;
    y -= m_picture.top;
    const int width = std::max(1, m_clientWidth), height = std::max(1, m_clientHeight);
    // The sample or segment under the point.
    double t = -1;
    // While t is negative nothing is found; afterwards it is the fraction of the way from sample
    // "segment" to the next.
    std::size_t segment = 0;
    // The distance is the sum of both offsets: 2 and 1 is a hit, 2 and 2 is not. A hit also skips
    // the segment search.
    for (std::size_t i = 0; i < m_points.size() && t < 0; ++i)
        if (std::abs(m_points[i].first - x) + std::abs(m_points[i].second - y) <= 3) {
            segment = i;
            t = 0;
        }
    for (std::size_t i = 1; i < m_points.size() && t < 0; ++i) {
        const double dx = m_points[i].first - m_points[i - 1].first, dy = m_points[i].second - m_points[i - 1].second;
        double tx = dx != 0 ? (x - m_points[i - 1].first) / dx : -1;
        double ty = dy != 0 ? (y - m_points[i - 1].second) / dy : -1;
        if (dx == 0 && dy == 0)
            continue;
        if (dx == 0 && std::abs(x - m_points[i].first) <= 2)
            tx = ty;
        if (dy == 0 && std::abs(y - m_points[i].second) <= 2)
            ty = tx;
        // On the line both fractions agree. From (100, 50) to (120, 90), the point (110, 72) has
        // tx = 0.5 and ty = 0.55; their difference of 0.05 is within 0.25 * 1.05, so t becomes
        // 0.525.
        if (tx >= 0 && tx <= 1 && ty >= 0 && ty <= 1 && std::fabs(tx - ty) <= 0.25 * (tx + ty)) {
            segment = i - 1;
            t = 0.5 * (tx + ty);
        }
    }
    if (t < 0) {
        for (int i = 0; i < 3; ++i)
            SetReadout(i, Str(7030));
        m_cursorValid = 0;
        return;
    }
    const std::vector<double>& days = m_curveColumns[0];
    const std::vector<double>& fractions = m_curveColumns[1];
    const double xmin = m_rangeX[0], xmax = m_rangeX[1], ymin = m_rangeY[0], ymax = m_rangeY[1];
    // The read-outs follow the curve between its samples: the plot's margins and the
    // rounding of its pixels do not enter.
    const std::size_t next = std::min(segment + 1, m_points.size() - 1);
    // Interpolates the sum of two columns; past the end of the first, the value worked out from
    // the pixel stands in. With 10 and 14 at the ends and t = 0.525 the result is 12.1.
    auto along = [&](const std::vector<double>& a, const std::vector<double>& b, double fallback) {
        auto value = [&](std::size_t i) { return i < a.size() ? a[i] + (i < b.size() ? b[i] : 0.0) : fallback; };
        return value(segment) + t * (value(next) - value(segment));
    };
    static const std::vector<double> kNone;
    // The fallback axis reaches half a day beyond the range: x = 0 gives xmin - 0.5, x = width
    // gives xmax + 0.5.
    const double instant = along(days, fractions, (xmax - xmin + 1) * x / width + xmin - 0.5);
    const CivilTime when = CivilMinute(instant);
    SetReadout(0, FormatDate(when));
    if (m_chartStyle == 776) {
        GMS g{};
        // This axis runs backwards, with xmax at the left edge and xmin at the right.
        Rad2GMS(xmax - (xmax - xmin) * x / width, &g, 3);
        SetReadout(1, Format(" %2d.%2.2d", g.degrees, g.minutes));
    } else {
        SetReadout(1, " " + FormatClock(when));
    }
    const double v = along(m_curveColumns[2], kNone, static_cast<double>(height - y) * (ymax - ymin) / height + ymin);
    std::string text;
    switch (m_curveKind) {
    case 771: {
        GMS g{};
        Rad2GMS(v, &g, 2);
        text = Format(" %c%2d.%2.2d", g.sign != '\0' ? g.sign : '+', g.degrees, g.minutes);
        break;
    }
    case 772:
        text = Format(" %7.3f", v);
        break;
    case 773:
        text = " " + FormatDistanceText(v);
        break;
    default:
        text = " " + FormatSmallAngle(v);
        break;
    }
    SetReadout(2, text);
    m_cursorValid = 1;
}

void MPaintBox::ChartReadouts(int x, int y) {
    const int width = std::max(1, m_clientWidth), height = std::max(1, m_clientHeight);
    // Taken from the chart bitmap, because on the window the cursor's own lines could hide the
    // colour.
    const unsigned long state = StateText(::GetPixel(m_chartDC, x, y));
    const std::string stateText = state != 0 ? Str(state) : std::string();
    if (m_dayLine) {
        const double instant = m_dayOrigin + static_cast<double>(x - m_picture.left) / width;
        if (m_orbitane != nullptr && std::isfinite(instant)) {
            OBSERVER place = m_observer;
            m_orbitane->SetObserver(&place);
            // floor keeps the fraction from 0 up to 1 for negative instants too: -0.25 becomes -1
            // and 0.75.
            const double whole = std::floor(instant);
            const double fraction = instant - whole;
            const double tt = fraction + ET_UT::Get(static_cast<long>(whole), fraction) / kSecondsPerDay;
            m_orbitane->UpdateSys(static_cast<long>(whole), tt);
            double p[3] = {};
            if (m_orbitane->GetRADecVis(m_object, p, 0)) {
                double ra = p[1], dec = p[2], azimuth = 0, altitude = 0;
                m_orbitane->FromRAToAzm(false, &ra, &dec, &azimuth, &altitude);
                GMS a{}, b{};
                Rad2GMS(azimuth, &a, 0);
                Rad2GMS(altitude, &b, 2);
                SetReadout(0, Format(" %d" "\xB0" "%2.2d'", a.degrees, a.minutes));
                SetReadout(1, Format(" %c%d" "\xB0" "%2.2d'", b.sign != '\0' ? b.sign : '+', b.degrees, b.minutes));
            }
        }
        if (state != 0)
            SetReadout(3, stateText);
    } else {
        if (state != 0)
            SetReadout(0, stateText);
        // The day of the row under the cursor, counted from the bottom edge.
        const int n = static_cast<int>(m_layers.size());
        int day = 0;
        // Inverts DrawLayers from the pixel's middle: with 200 rows and 4 days, y = 120 gives 79.5
        // * 4 / 200 = 1.59, day 1. With 100 rows in the other layout, y = 94 gives day 10.
        if (n < 91)
            day = static_cast<int>(std::floor((height - y - 0.5) * n / height));
        else
            day = 2 * (height - 1 - y);
        day = std::clamp(day, 0, std::max(0, n - 1));
        SetReadout(1, FormatDate(CivilMinute(m_rangeX[0] + day + 0.5)));
    }
    // Hour and minute of the clock from one value.
    const int minutes = std::clamp(static_cast<int>(std::trunc(kMinutesPerDay * (x - m_picture.left) / width)), 0,
                                   kMinutesPerDayWhole - 1);
    // With a width of 480, 100 pixels from the left give minute 300, shown as 5:00. The clamp ends
    // at 23:59, so the right edge does not read 24:00.
    SetReadout(2, Format(" %2d:%2.2d", minutes / 60, minutes % 60));
}

}  // namespace QVGUI
