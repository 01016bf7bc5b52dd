// QVGUI::CDiaryPlanetsDraw: the planet page's sky chart: its grid, the zone below the horizon,
// the bodies' daily tracks and names, and its zoom.
#include "DiaryPlanetsDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DiaryPlanets.h"
#include "DiaryStrings.h"
#include "LayoutFile.h"
#include "QuorvanePath.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CWinApp.h"
#include "QuorvaneUnits.h"

namespace QVGUI {

namespace {

// Two neighbouring longitudes further apart than three quarters of a turn (1.5 times the half
// turn cut after 13 decimals, as the chart has always tested) lie across the chart's edge.
constexpr double kWrapGap = 1.5 * kPiTruncated;

// The result is negative for a rectangle dragged to the left, and likewise Height for one dragged
// upwards; the mouse handlers rely on that sign.
int Width(const RECT& r) { return static_cast<int>(r.right - r.left); }
int Height(const RECT& r) { return static_cast<int>(r.bottom - r.top); }

void Unit(double ra, double dec, double* v) {
    v[0] = std::cos(dec) * std::cos(ra);
    v[1] = std::cos(dec) * std::sin(ra);
    v[2] = std::sin(dec);
}

void Spherical(const double* v, double* ra, double* dec) {
    double s[3];
    psf(v, 1.0, s);
    *ra = s[1];
    *dec = s[2];
}

// A zero vector is left as it is, which avoids a division by zero.
void Normalise(double* v) {
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r > 0)
        for (int k = 0; k < 3; ++k) v[k] /= r;
}

// The product goes through a local array, so out may be the same array as a or b.
void Cross(const double* a, const double* b, double* out) {
    double t[3];
    Vprod(a, b, t);
    out[0] = t[0];
    out[1] = t[1];
    out[2] = t[2];
}

// Body colours (red, green, blue); false for a body without a colour of its own.
bool BodyColour(const SSO_ID& id, COLORREF* colour) {
    if (id.kind == SSO_Kind("moon")) {
        *colour = RGB(200, 200, 200);
        return true;
    }
    // The table is indexed by number - 1, which puts the Sun (10) last. When no colour is found
    // *colour is not touched, and DrawBodies keeps the white it set beforehand.
    static const COLORREF planets[10] = {RGB(255, 159, 85), RGB(255, 223, 85),  RGB(127, 191, 255), RGB(255, 63, 0),
                                         RGB(255, 191, 0),  RGB(255, 191, 170), RGB(48, 152, 207),  RGB(85, 191, 170),
                                         RGB(170, 159, 170), RGB(255, 255, 0)};
    if (id.kind == SSO_Kind("plnt") && id.number >= 1 && id.number <= 10) {
        *colour = planets[id.number - 1];
        return true;
    }
    return false;
}

}  // namespace

CDiaryPlanetsDraw::CDiaryPlanetsDraw() = default;

CDiaryPlanetsDraw::~CDiaryPlanetsDraw() {
    // The bitmap that came with the memory DC goes back in first, because a GDI bitmap cannot be
    // deleted while it is selected. The pointer is unset if Create stopped early.
    if (m_oldBitmap) m_memDC.SelectObject(m_oldBitmap);
}

// The caller receives a chart made with new, or null when its layout or window could not be made;
// in that case the object is already deleted.
CWnd* CDiaryPlanetsDraw::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* chart = new CDiaryPlanetsDraw();
    if (!chart->Create(stream, parent)) {
        delete chart;
        return nullptr;
    }
    return chart;
}

bool CDiaryPlanetsDraw::Create(std::FILE* stream, CWnd* parent) {
    if (!ReadLayout(stream, parent) || m_hWnd == nullptr) return false;
    CRect client;
    GetClientRect(&client);
    m_viewRect = client;
    // The chart starts exactly as large as the view. Zooming and dragging change only m_chartRect,
    // while m_viewRect stays the window's fixed frame.
    m_chartRect = m_viewRect;
    CDC* screen = GetDC();
    m_memDC.CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC, since a new memory DC holds a monochrome bitmap and
    // would yield another one. An empty view still gets a bitmap of one pixel.
    m_memBitmap.CreateCompatibleBitmap(screen, Width(m_viewRect) > 0 ? Width(m_viewRect) : 1,
                                       Height(m_viewRect) > 0 ? Height(m_viewRect) : 1);
    ReleaseDC(screen);
    m_oldBitmap = m_memDC.SelectObject(&m_memBitmap);
    // The picture of string 6202 is loaded as the box's picture; the chart does not paint it.
    const std::string picture = DiaryText(6202);
    if (!picture.empty()) LoadImage(picture.c_str());
    m_icons.Create(16, 16, ILC_MASK | ILC_COLOR24, 0, 4);
    CBitmap strip;
    // Black is the mask colour, so the black parts of the strip are transparent when an icon is
    // drawn over the chart.
    if (strip.LoadBitmap(208)) m_icons.Add(&strip, RGB(0, 0, 0));
    QvDoc::SkyData data;
    // The figures are optional: without a path or a readable file m_havePatterns is not set here,
    // DrawFigures draws nothing, and the chart is still created.
    if (const char* path = QuorvanePath::GetPath("catalogs:constellations:patterns.dat")) {
        if (data.LoadPatterns(path)) {
            m_patterns = data.patterns;
            m_havePatterns = true;
        }
    }
    m_font.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    SetChartCursor(164);
    m_showLabels = true;
    return true;
}

CDiaryPlanets* CDiaryPlanetsDraw::Page() const {
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (parent == nullptr) return nullptr;
    // FromHandlePermanent finds only windows that have a lasting C++ object, which the cast needs
    // to recognise the page. The result is null under any other parent, so callers must test it.
    return dynamic_cast<CDiaryPlanets*>(CWnd::FromHandlePermanent(parent->GetSafeHwnd()));
}

POINT CDiaryPlanetsDraw::Project(double ra, double dec) const {
    const double W = Width(m_chartRect), H = Height(m_chartRect);
    POINT p;
    // Right ascension grows to the left, as on the sky: 0 lies on the right edge and a full turn
    // on the left, so with a width of 800 a quarter turn lands at 600. Values outside one turn are
    // not folded back but land beyond the edge, which the horizon zone uses.
    p.x = static_cast<long>(m_chartRect.left + W * (1.0 - ra * 0.15915494309190006));
    // The factor is 1.5 / pi, so 60 degrees of declination give 0.5 and reach the chart's top
    // edge. The poles lie a quarter of the height outside it, beyond the view until the chart is
    // zoomed and moved.
    p.y = static_cast<long>(m_chartRect.top + H * 0.5 - H * dec * 0.47746482927570016);
    return p;
}

double CDiaryPlanetsDraw::GridStep() const {
    const int viewHeight = Height(m_viewRect) > 0 ? Height(m_viewRect) : 1;
    // Both divisions are whole-number ones, so the grid gets finer in jumps: 15 degrees below five
    // times the view's height, 7.5 degrees from five times and 5 degrees from ten times.
    const int k = (Height(m_chartRect) / viewHeight) / 5 + 1;
    return 15.0 * kRadiansPerDegree / k;
}

void CDiaryPlanetsDraw::WrapLine(CDC* dc, int x1, int y1, int x2, int y2) const {
    const int W = Width(m_chartRect);
    dc->MoveTo(x1, y1);
    // Ends more than half a chart apart are joined the short way, across the edge, by two strokes
    // that each run out of the chart. With a width of 800, a line from 10 to 790 is drawn from 10
    // to -10 and from 810 to 790.
    if (std::abs(x2 - x1) > W / 2) {
        const int s = x1 <= x2 ? -1 : 1;
        dc->LineTo(x2 + s * W, y2);
        dc->MoveTo(x1 - s * W, y1);
    }
    dc->LineTo(x2, y2);
}

void CDiaryPlanetsDraw::PlaceLabel(CDC* dc, int x, int y, const std::string& text) {
    const CSize size = dc->GetTextExtent(text.c_str(), static_cast<int>(text.size()));
    RECT L{x, y, x + size.cx, y + size.cy};
    RECT U{0, 0, 0, 0};
    bool any = false;
    for (const RECT& r : m_labelRects) {
        RECT i{std::max(L.left, r.left), std::max(L.top, r.top), std::min(L.right, r.right),
               std::min(L.bottom, r.bottom)};
        // Rectangles that only touch do not count as overlapping.
        if (i.left >= i.right || i.top >= i.bottom) continue;
        if (!any) {
            U = i;
            any = true;
        } else {
            U = RECT{std::min(U.left, i.left), std::min(U.top, i.top), std::max(U.right, i.right),
                     std::max(U.bottom, i.bottom)};
        }
    }
    if (any) {
        // The label moves along the shorter side of the joined overlap, away from it. A label
        // spanning 10 to 22 in height that is covered from 10 to 14 moves down by 4; were its
        // lower part covered, it would move up. Labels placed earlier stay where they are, so the
        // order of the bodies matters.
        if (Width(U) > Height(U)) {
            const long dy = Height(U) * (U.top == L.top ? 1 : -1);
            L.top += dy;
            L.bottom += dy;
        } else {
            const long dx = Width(U) * (U.left == L.left ? 1 : -1);
            L.left += dx;
            L.right += dx;
        }
    }
    // The place is recorded after the shift, so that later labels are tested against where this
    // one really stands.
    m_labelRects.push_back(L);
    dc->TextOut(static_cast<int>(L.left), static_cast<int>(L.top), text.c_str(), static_cast<int>(text.size()));
}

void CDiaryPlanetsDraw::DrawGrid(CDC* dc) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(128, 128, 128));
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CBrush black(RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&black);
    // The black rectangle wipes the previous picture from the memory bitmap, so the grid has to
    // come before everything else.
    dc->Rectangle(&m_viewRect);
    const double step = GridStep();
    // The added one, with the loops running up to and including the count, keeps the last line
    // from being lost when the quotient comes out slightly under a whole number.
    const int nA = static_cast<int>(kTwoPi / step + 1), nD = static_cast<int>(kPi / step + 1);
    const UINT oldAlign = dc->SetTextAlign(TA_RIGHT);
    for (int i = 0; i <= nA; ++i) {
        const double a = i * step;
        const POINT top = Project(a, 90 * kRadiansPerDegree), bottom = Project(a, -90 * kRadiansPerDegree);
        dc->MoveTo(top.x, top.y);
        dc->LineTo(bottom.x, bottom.y);
        GMS g{};
        Rad2GMS(a, &g, 3);
        const std::string label = g.minutes != 0 ? DiaryFormat(6230, "ii", int(g.degrees), int(g.minutes))
                                                 : DiaryFormat(6231, "i", int(g.degrees));
        // The label is tied to the top of the view and not of the chart, so it stays visible when
        // the chart is zoomed or dragged; the declination labels keep to the view's left edge in
        // the same way.
        dc->TextOut(static_cast<int>(top.x), static_cast<int>(m_viewRect.top), label.c_str(),
                    static_cast<int>(label.size()));
    }
    dc->SetTextAlign(TA_BASELINE);
    for (int j = 0; j <= nD; ++j) {
        // The declination lines start at the cut π/2 the chart has always been ruled from.
        const double d = kHalfPiTruncated - j * step;
        const POINT p = Project(0.0, d);
        dc->MoveTo(static_cast<int>(m_chartRect.right), static_cast<int>(p.y));
        dc->LineTo(static_cast<int>(m_chartRect.left), static_cast<int>(p.y));
        GMS g{};
        Rad2GMS(d, &g, 2);
        // Rad2GMS gives the sign apart from the degrees, so it is put back before the number is
        // formatted.
        const int degrees = g.sign == '-' ? -g.degrees : g.degrees;
        const std::string label = g.minutes != 0 ? DiaryFormat(6232, "ii", degrees, int(g.minutes))
                                                 : DiaryFormat(6233, "i", degrees);
        dc->TextOut(static_cast<int>(m_viewRect.left), static_cast<int>(p.y), label.c_str(),
                    static_cast<int>(label.size()));
    }
    dc->SetTextAlign(oldAlign);
    // The old pen and brush must be selected again before the local ones are destroyed at the end
    // of the method.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CDiaryPlanetsDraw::DrawHorizonZone(CDC* dc, const CDiaryPlanets& page) {
    CBrush brush(RGB(0, 128, 0));
    CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // R2_MERGEPEN combines the green with what is there by a bitwise OR. The grey grid (128, 128,
    // 128) thus shows through unchanged, and pieces that overlap do not alter the colour.
    const int oldRop = dc->SetROP2(R2_MERGEPEN);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const double l1 = page.m_zenithA[0], b1 = page.m_zenithA[1], l2 = page.m_zenithB[0], b2 = page.m_zenithB[1];
    double s = b1 > 0 ? 1.0 : -1.0;
    if (b1 == 0.0 && b2 != 0.0) s = b2 > 0 ? 1.0 : -1.0;
    // The cap covers the declinations that never rise at this latitude, from the hidden pole up to
    // b1 - s * 90 degrees: at 50 degrees north, from -90 to -40. The cases below replace it where
    // another rectangle is needed.
    RECT cap{m_chartRect.left, Project(0, -s * 90 * kRadiansPerDegree).y, m_chartRect.right, Project(0, b1 - s * 90 * kRadiansPerDegree).y};
    // The value 1000 stands for a zenith that is not defined; then only the cap is drawn.
    const bool undefined = l1 == 1000.0 || b1 == 1000.0 || l2 == 1000.0 || b2 == 1000.0;
    if (!undefined) {
        if (l1 == l2 && b1 == b2) {
            cap = m_chartRect;
        } else if (b1 == 0.0 && b2 == 0.0) {
            // On the equator the horizons run along circles of right ascension, a quarter turn
            // from each zenith, so the zone is an upright band instead of a curve.
            double a1 = l1 + kHalfPi, a2 = l2 - kHalfPi;
            const long top = Project(0, 90 * kRadiansPerDegree).y, bottom = Project(0, -90 * kRadiansPerDegree).y;
            if (std::fabs(a1 - a2) > kWrapGap) {
                a2 += a2 < a1 ? kTwoPi : -kTwoPi;
                RECT band{Project(a1, 0).x, top, Project(a2, 0).x, bottom};
                dc->Rectangle(&band);
                a1 += a1 < a2 ? kTwoPi : -kTwoPi;
                a2 += a2 < a1 ? kTwoPi : -kTwoPi;
            }
            cap = RECT{Project(a1, 0).x, top, Project(a2, 0).x, bottom};
        } else {
            double Z1[3], Z2[3], n[3], a[3], b[3];
            Unit(l1, b1, Z1);
            Unit(l2, b2, Z2);
            // n is at right angles to both zeniths and so lies where the two horizons cross; a and
            // b complete the base of each horizon plane. Equal zeniths would give a zero vector
            // here, which is why they are handled above.
            Cross(Z2, Z1, n);
            Normalise(n);
            Cross(n, Z1, a);
            Normalise(a);
            Cross(n, Z2, b);
            Normalise(b);
            std::vector<std::pair<double, double>> points;
            for (int i = 0; i <= 180; ++i) {
                const double t = 2.0 * i * kRadiansPerDegree;
                // The first half turn follows the horizon of the first zenith from s * n to its
                // opposite point, and the second half returns along the horizon of the second.
                // Together the 181 points form a closed curve in steps of 2 degrees.
                const double* e = i <= 90 ? a : b;
                double p[3];
                for (int k = 0; k < 3; ++k) p[k] = e[k] * std::sin(t) + s * n[k] * std::cos(t);
                double ra, dec;
                Spherical(p, &ra, &dec);
                points.emplace_back(ra, dec);
            }
            const long foot = Project(0, -s * 90 * kRadiansPerDegree).y;
            auto quad = [&](double ra1, double d1, double ra2, double d2) {
                const POINT p1 = Project(ra1, d1), p2 = Project(ra2, d2);
                // Each piece of the curve is filled down to the level of the hidden pole, so the
                // zone is built from narrow upright strips.
                POINT q[4] = {p1, p2, POINT{p2.x, foot}, POINT{p1.x, foot}};
                dc->Polygon(q, 4);
            };
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                double ra1 = points[i].first, ra2 = points[i + 1].first;
                if (std::fabs(ra1 - ra2) > kWrapGap) {
                    // A piece across the chart's edge is drawn twice, once at each side. From 350
                    // to 10 degrees, the first quad runs from 350 to 370; then the start becomes
                    // -10 and the second runs from -10 to 10.
                    quad(ra1, points[i].second, ra2 + (ra2 < ra1 ? kTwoPi : -kTwoPi), points[i + 1].second);
                    ra1 += ra1 < ra2 ? kTwoPi : -kTwoPi;
                }
                quad(ra1, points[i].second, ra2, points[i + 1].second);
            }
        }
    }
    dc->Rectangle(&cap);
    dc->SetROP2(oldRop);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CDiaryPlanetsDraw::DrawEcliptic(CDC* dc, const CDiaryPlanets& page) {
    const double* M = page.m_eqToEcl;
    // The ecliptic pole in equatorial coordinates: the third row of the matrix.
    double pole[3] = {M[6], M[7], M[8]};
    // The x axis is the equinox, which lies on the equator and on the ecliptic alike. With q, at
    // right angles to it and to the pole, it spans the ecliptic plane, so turning t through 360
    // degrees traces the whole circle.
    const double e0[3] = {1.0, 0.0, 0.0};
    double q[3];
    Cross(pole, e0, q);
    Normalise(q);
    CPen pen(PS_SOLID, 1, RGB(212, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    POINT prev{};
    for (int i = 0; i <= 180; ++i) {
        const double t = 2.0 * i * kRadiansPerDegree;
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = std::sin(t) * q[k] + std::cos(t) * e0[k];
        double ra, dec;
        Spherical(p, &ra, &dec);
        const POINT pt = Project(ra, dec);
        // The first point has no predecessor to be joined to.
        if (i > 0) WrapLine(dc, static_cast<int>(prev.x), static_cast<int>(prev.y), static_cast<int>(pt.x),
                            static_cast<int>(pt.y));
        prev = pt;
    }
    dc->SelectObject(old);
}

void CDiaryPlanetsDraw::DrawFigures(CDC* dc, const CDiaryPlanets& page) {
    if (!m_havePatterns) return;
    // Before a month has been set the figures are drawn for 2451545.0, the epoch J2000, where
    // years is 0.
    const double date = page.m_monthMid != 0.0 ? page.m_monthMid : 2451545.0;
    // The factor is 1 / 365.25, so 3652.5 days after the epoch give 10 years.
    const double years = (date - 2451545.0) * 0.0027378507871321013;
    double P[9], zeta, z, theta;
    const long day = static_cast<long>(std::floor(date));
    Precession(2451545, 0.0, day, date - static_cast<double>(day), P, &zeta, &z, &theta);
    CPen figure(PS_SOLID, 1, RGB(85, 0, 255));
    CPen dotPen(PS_SOLID, 1, RGB(160, 160, 160));
    CBrush dotBrush(RGB(160, 160, 160));
    CPen* oldPen = dc->SelectObject(&figure);
    CBrush* oldBrush = dc->SelectObject(&dotBrush);
    dc->SetTextColor(RGB(85, 0, 255));
    dc->SetBkMode(TRANSPARENT);
    for (std::size_t index = 0; index < m_patterns.figures.size(); ++index) {
        const auto& vertices = m_patterns.figures[index];
        // The vertices come in pairs, the two ends of one segment; a last one without a partner is
        // not drawn.
        const std::size_t segments = vertices.size() / 2;
        for (std::size_t sIndex = 0; sIndex < segments; ++sIndex) {
            POINT ends[2];
            for (int e = 0; e < 2; ++e) {
                double v[3];
                vertices[2 * sIndex + e].Direction(years, v);
                // Each direction is taken for the date's year count and then turned from the
                // equator of J2000 to that of the date, the frame the chart's other positions are
                // drawn in.
                MV3prod(P, v, v);
                double ra, dec;
                Spherical(v, &ra, &dec);
                ends[e] = Project(ra, dec);
                dc->SelectObject(&dotPen);
                dc->Ellipse(static_cast<int>(ends[e].x - 1), static_cast<int>(ends[e].y - 1),
                            static_cast<int>(ends[e].x + 1), static_cast<int>(ends[e].y + 1));
            }
            // The name is written once for each figure, at the first end of a segment near the
            // middle of the list: with 7 segments that is index 2, with one segment index 0.
            if (sIndex == (segments >= 2 ? segments / 2 - 1 : 0)) {
                const std::string name = page.ConstellationName(static_cast<int>(index), 0);
                dc->TextOut(static_cast<int>(ends[0].x), static_cast<int>(ends[0].y), name.c_str(),
                            static_cast<int>(name.size()));
            }
            // The end dots were drawn with the dot pen, so the figure's own pen has to be selected
            // again before the line.
            dc->SelectObject(&figure);
            WrapLine(dc, static_cast<int>(ends[0].x), static_cast<int>(ends[0].y), static_cast<int>(ends[1].x),
                     static_cast<int>(ends[1].y));
        }
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CDiaryPlanetsDraw::DrawBodies(CDC* dc, const CDiaryPlanets& page) {
    const int w = 16, h = 16;
    dc->SetBkMode(TRANSPARENT);
    for (const DiaryRow& row : page.m_rows) {
        const bool moon = row.id.kind == SSO_Kind("moon") && row.id.number == 301;
        // The same rule as CDiaryPlanets::ImageOf, so that the chart and the list show a body with
        // the same icon.
        const int icon = moon ? 10 + page.m_moonImage : row.id.number - 1;
        const POINT p = Project(row.ra, row.dec);
        if (m_icons.GetSafeHandle())
            m_icons.Draw(dc, icon, POINT{p.x - w / 2, p.y - h / 2}, ILD_TRANSPARENT);
        COLORREF colour = RGB(255, 255, 255);
        BodyColour(row.id, &colour);
        if (m_showLabels) {
            dc->SetTextColor(colour);
            PlaceLabel(dc, static_cast<int>(p.x - w / 2 + w), static_cast<int>(p.y - h / 2), row.id.name);
        }
        CPen pen(PS_SOLID, 1, colour);
        CPen* oldPen = dc->SelectObject(&pen);
        std::vector<POINT> track;
        // The projected track is kept because the lines, the arrow head and the Moon's marks all
        // use it.
        for (const auto& t : row.track) track.push_back(Project(t.first, t.second));
        for (std::size_t i = 1; i < track.size(); ++i)
            WrapLine(dc, static_cast<int>(track[i - 1].x), static_cast<int>(track[i - 1].y),
                     static_cast<int>(track[i].x), static_cast<int>(track[i].y));
        if (track.size() >= 2) {
            const double x1 = track[track.size() - 2].x, y1 = track[track.size() - 2].y;
            const double x2 = track.back().x, y2 = track.back().y;
            const double d = std::hypot(x2 - x1, y2 - y1);
            // Under two pixels the last step has no reliable direction, and a step of half the
            // chart or more crosses the edge and would point the wrong way; neither gets an arrow
            // head.
            if (d > 2.0 && d < Width(m_chartRect) / 2.0) {
                // Dividing by a tenth of the length makes (ux, uy) ten pixels long whatever the
                // step. For a step straight to the right the tip is at the last point and the
                // other corners lie 10 back and 2 above and below.
                const double ux = (x2 - x1) / (d * 0.1), uy = (y2 - y1) / (d * 0.1);
                POINT tri[3] = {POINT{static_cast<long>(x2), static_cast<long>(y2)},
                                POINT{static_cast<long>(x2 - std::lround(ux + 0.2 * uy)),
                                      static_cast<long>(y2 - std::lround(uy - 0.2 * ux))},
                                POINT{static_cast<long>(x2 - std::lround(ux - 0.2 * uy)),
                                      static_cast<long>(y2 - std::lround(uy + 0.2 * ux))}};
                CBrush fill(colour);
                CBrush* oldBrush = dc->SelectObject(&fill);
                dc->Polygon(tri, 3);
                dc->SelectObject(oldBrush);
            }
        }
        dc->SelectObject(oldPen);
        // The Moon's phases along its track, with the day of the month.
        if (moon && !row.track.empty() && !page.m_moonMarks.empty()) {
            dc->SetTextColor(RGB(200, 200, 200));
            const UINT oldAlign = dc->SetTextAlign(TA_RIGHT);
            for (const auto& mark : page.m_moonMarks) {
                // A mark is an index into the track, and one without a point is passed over. Index
                // 0 is the month's first day, so the number written is the index plus one.
                if (mark.first < 0 || static_cast<std::size_t>(mark.first) >= track.size()) continue;
                const POINT q = track[mark.first];
                if (m_icons.GetSafeHandle())
                    m_icons.Draw(dc, 10 + mark.second, POINT{q.x - w / 2, q.y - h / 2}, ILD_TRANSPARENT);
                const std::string day = DiaryFormat(6213, "i", mark.first + 1);
                dc->TextOut(static_cast<int>(q.x - w / 2), static_cast<int>(q.y - h / 2), day.c_str(),
                            static_cast<int>(day.size()));
            }
            dc->SetTextAlign(oldAlign);
        }
    }
}

void CDiaryPlanetsDraw::Draw(CDC* dc) {
    CFont* oldFont = dc->SelectObject(&m_font);
    // Labels are kept apart only within one picture; places left from the last paint would push
    // the same names aside.
    m_labelRects.clear();
    DrawGrid(dc);
    // The layers are painted from back to front, with the bodies last so that nothing covers them.
    // Without a page only the grid appears.
    if (const CDiaryPlanets* page = Page()) {
        DrawHorizonZone(dc, *page);
        DrawEcliptic(dc, *page);
        DrawFigures(dc, *page);
        DrawBodies(dc, *page);
    }
    dc->SelectObject(oldFont);
}

void CDiaryPlanetsDraw::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    // The whole picture is built in the memory DC and copied to the window in one go, so the
    // half-drawn stages are not seen.
    Draw(&m_memDC);
    CDC* paint = CDC::FromHandle(hdc);
    paint->BitBlt(static_cast<int>(m_viewRect.left), static_cast<int>(m_viewRect.top), Width(m_viewRect),
                  Height(m_viewRect), &m_memDC, 0, 0, SRCCOPY);
    ::EndPaint(m_hWnd, &ps);
}

bool CDiaryPlanetsDraw::ChartLargerThanView() const {
    return Width(m_chartRect) > Width(m_viewRect) || Height(m_chartRect) > Height(m_viewRect);
}

void CDiaryPlanetsDraw::CoverView() {
    // The chart is shifted without changing its size until no gap is left inside the view: a left
    // edge at 30 in a view starting at 0 moves it by -30. This needs a chart at least as large as
    // the view, which Zoom ensures first.
    long dx = 0, dy = 0;
    if (m_chartRect.left > m_viewRect.left) dx = m_viewRect.left - m_chartRect.left;
    if (m_chartRect.right < m_viewRect.right) dx = m_viewRect.right - m_chartRect.right;
    if (m_chartRect.top > m_viewRect.top) dy = m_viewRect.top - m_chartRect.top;
    if (m_chartRect.bottom < m_viewRect.bottom) dy = m_viewRect.bottom - m_chartRect.bottom;
    m_chartRect.left += dx;
    m_chartRect.right += dx;
    m_chartRect.top += dy;
    m_chartRect.bottom += dy;
}

void CDiaryPlanetsDraw::Zoom(RECT band) {
    // The direction of the drag chooses the action: right and down zooms in, while a band drawn to
    // the left or upwards zooms out. It is read here because the swaps below erase it.
    const int s = band.right < band.left || band.bottom < band.top ? -1 : 1;
    if (band.right < band.left) std::swap(band.left, band.right);
    if (band.bottom < band.top) std::swap(band.top, band.bottom);
    if (Width(band) <= 0 || Height(band) <= 0) return;
    const long vcx = (m_viewRect.left + m_viewRect.right) / 2, vcy = (m_viewRect.top + m_viewRect.bottom) / 2;
    long cx = (band.left + band.right) / 2 - vcx, cy = (band.top + band.bottom) / 2 - vcy;
    // The smaller ratio is taken so that the whole band fits: in a view of 800 by 400, a band of
    // 200 by 200 gives 2 and not 4.
    double f = std::min(static_cast<double>(Width(m_viewRect)) / Width(band),
                        static_cast<double>(Height(m_viewRect)) / Height(band));
    if (s < 0) {
        f = 1.0 / f;
        cx = -cx;
        cy = -cy;
    }
    RECT r = m_chartRect;
    // The chart is first moved to bring the band's centre to the middle of the view and then
    // scaled about that middle. With the middle at 400 and a factor of 2, an edge at 300 goes to
    // 200.
    r.left -= cx;
    r.right -= cx;
    r.top -= cy;
    r.bottom -= cy;
    auto scale = [](long centre, long edge, double factor) {
        return static_cast<long>(centre - (centre - edge) * factor);
    };
    r.left = scale(vcx, r.left, f);
    r.right = scale(vcx, r.right, f);
    r.top = scale(vcy, r.top, f);
    r.bottom = scale(vcy, r.bottom, f);
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    m_chartRect = r;
    // A chart smaller than the view in either direction returns to the starting size, which is the
    // limit of zooming out.
    if (Width(m_chartRect) < Width(m_viewRect) || Height(m_chartRect) < Height(m_viewRect)) m_chartRect = m_viewRect;
    // The other limit is 50 times the view; beyond it the chart shrinks in steps of a tenth about
    // the view's middle until it fits.
    while (Width(m_chartRect) > 50 * Width(m_viewRect) || Height(m_chartRect) > 50 * Height(m_viewRect)) {
        m_chartRect.left = scale(vcx, m_chartRect.left, 0.9);
        m_chartRect.right = scale(vcx, m_chartRect.right, 0.9);
        m_chartRect.top = scale(vcy, m_chartRect.top, 0.9);
        m_chartRect.bottom = scale(vcy, m_chartRect.bottom, 0.9);
    }
    CoverView();
    Invalidate();
}

void CDiaryPlanetsDraw::ZoomToBody(int row) {
    const CDiaryPlanets* page = Page();
    if (page == nullptr || row < 0 || static_cast<std::size_t>(row) >= page->m_rows.size()) return;
    const double a = page->m_rows[row].ra, d = page->m_rows[row].dec;
    double a1 = a - 30 * kRadiansPerDegree, a2 = a + 30 * kRadiansPerDegree;
    const POINT p1 = Project(a1, d + 15 * kRadiansPerDegree), p2 = Project(a2, d - 15 * kRadiansPerDegree);
    // The corners are sorted because right ascension runs to the left and Zoom would take an
    // unsorted band for zooming out. The band is measured on the present chart, so a body is shown
    // in a field about 60 by 30 degrees from any zoom within the limits.
    RECT band{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
    Zoom(band);
}

void CDiaryPlanetsDraw::SetChartCursor(int id) {
    // The mouse handlers call this on every move, and the same cursor is not loaded again.
    if (id == m_cursorId) return;
    HCURSOR cursor = AfxGetApp() ? AfxGetApp()->LoadCursor(static_cast<UINT>(id)) : nullptr;
    if (cursor == nullptr) cursor = ::LoadCursor(nullptr, IDC_ARROW);
    m_cursorId = id;
    m_cursorHandle = cursor;
    ::SetCursor(cursor);
}

BOOL CDiaryPlanetsDraw::OnSetCursor(CWnd*, UINT, UINT) {
    if (m_cursorHandle) ::SetCursor(m_cursorHandle);
    // TRUE ends the handling of the message, so the window class's own cursor does not come back.
    return TRUE;
}

void CDiaryPlanetsDraw::DrawRubber() {
    CDC* dc = GetDC();
    if (dc == nullptr) return;
    CPen pen(PS_DOT, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    // Drawing with XOR makes a second identical call remove the frame. It goes straight to the
    // window, so m_rubberRect must not change between drawing and erasing.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const RECT& r = m_rubberRect;
    POINT pts[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc->Polyline(pts, 5);
    dc->SetROP2(oldRop);
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
    ReleaseDC(dc);
}

void CDiaryPlanetsDraw::OnLButtonDown(UINT, CPoint point) {
    m_dragStart = point;
    // With the mouse captured, the moves and the button's release arrive even when the pointer has
    // left the chart.
    SetCapture();
}

void CDiaryPlanetsDraw::OnMouseMove(UINT flags, CPoint point) {
    if (flags & MK_LBUTTON) {
        // The old frame is erased while m_rubberRect still holds its corners.
        if (m_rubberShown) DrawRubber();
        m_rubberRect = RECT{m_dragStart.x, m_dragStart.y, point.x, point.y};
        if (Width(m_rubberRect) >= 0 && Height(m_rubberRect) >= 0)
            SetChartCursor(157);
        else
            SetChartCursor(ChartLargerThanView() ? 159 : 161);
        m_rubberShown = true;
        DrawRubber();
    } else if ((flags & MK_RBUTTON) && ChartLargerThanView()) {
        // Every move starts again from the rectangle saved when the button went down, so the
        // offset is the whole drag and does not add up from move to move.
        m_chartRect = m_dragChartRect;
        const long dx = point.x - m_dragStart.x, dy = point.y - m_dragStart.y;
        m_chartRect.left += dx;
        m_chartRect.right += dx;
        m_chartRect.top += dy;
        m_chartRect.bottom += dy;
        const RECT before = m_chartRect;
        CoverView();
        // If CoverView had to push the chart back, the drag has reached its edge, and the cursor
        // shows that.
        if (before.left != m_chartRect.left || before.top != m_chartRect.top) SetChartCursor(161);
        Invalidate();
    }
}

void CDiaryPlanetsDraw::OnLButtonUp(UINT, CPoint) {
    if (m_rubberShown) {
        DrawRubber();
        m_rubberShown = false;
        // Eight pixels or less in either direction count as a click and do not zoom. The sizes can
        // be negative here, hence the absolute values.
        if (std::abs(Width(m_rubberRect)) > 8 && std::abs(Height(m_rubberRect)) > 8) {
            Zoom(m_rubberRect);
            if (CDiaryPlanets* page = Page()) page->DeselectRow();
        }
    }
    SetChartCursor(164);
    m_rubberRect = RECT{0, 0, 0, 0};
    ReleaseCapture();
}

void CDiaryPlanetsDraw::OnRButtonDown(UINT, CPoint point) {
    m_dragStart = point;
    // Saved as the fixed starting point for the dragging in OnMouseMove. A chart no larger than
    // the view has nowhere to go, so in that case the mouse is not captured.
    m_dragChartRect = m_chartRect;
    if (!ChartLargerThanView()) {
        SetChartCursor(161);
        return;
    }
    SetChartCursor(160);
    if (CDiaryPlanets* page = Page()) page->DeselectRow();
    SetCapture();
}

void CDiaryPlanetsDraw::OnRButtonUp(UINT, CPoint) {
    SetChartCursor(164);
    ReleaseCapture();
}

}  // namespace QVGUI
