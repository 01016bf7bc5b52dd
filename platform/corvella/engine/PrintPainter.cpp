// QvDoc::PrintPainter: the printer's painter (vector calls through our GDI).
#include "PrintPainter.h"

#include "MagnitudeScale.h"
#include "QuorvaneUnits.h"
#include "SkySurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace QvDoc {

int MagnitudeScale::Row(double m) const {
    const int n = std::max(2, count);
    if (m <= first)
        return 0;
    const int row = static_cast<int>(std::ceil((m - first) / std::max(step, 1e-9) - 1e-9));
    return std::clamp(row, 0, n - 1);
}

int MagnitudeScale::Size(double m) const {
    const int n = std::max(2, count);
    return static_cast<int>(76.0 - Row(m) * 68.0 / (n - 1));
}

MagnitudeScale MagnitudeScale::ForRange(double bright, double faint) {
    MagnitudeScale s;
    if (!std::isfinite(bright))
        bright = -1.5;
    if (!std::isfinite(faint))
        faint = bright;
    // The legend's rule (Facetra's, which the chart page's legend also follows).
    long count = 10;
    Facetra::PrintScale(bright, faint, s.first, s.step, count);
    s.count = static_cast<int>(count);
    return s;
}

MagnitudeScale MagnitudeScale::ForChart(unsigned char cameraLimit, unsigned char brightByte, unsigned char faintByte) {
    const double a = cameraLimit * 0.1 - 2.0, b = brightByte * 0.1 - 2.0, c = faintByte * 0.1 - 2.0;
    return ForRange(b, std::min(a, c));
}

namespace {

// Ansi: a UTF-8 text as the Windows-1252 bytes our GDI draws; characters the code page lacks
// become '?'.
std::string Ansi(const std::string& utf8) {
    static const struct {
        std::uint32_t code;
        char byte;
    } kHigh[] = {{0x20AC, '\x80'}, {0x201A, '\x82'}, {0x2026, '\x85'}, {0x2018, '\x91'}, {0x2019, '\x92'},
                 {0x201C, '\x93'}, {0x201D, '\x94'}, {0x2022, '\x95'}, {0x2013, '\x96'}, {0x2014, '\x97'}};
    std::string out;
    for (std::size_t k = 0; k < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[k]);
        std::uint32_t code = c;
        std::size_t n = 1;
        if (c >= 0xF0)
            n = 4, code = c & 0x07;
        else if (c >= 0xE0)
            n = 3, code = c & 0x0F;
        else if (c >= 0xC0)
            n = 2, code = c & 0x1F;
        else if (c >= 0x80)
            code = 0xFFFD;  // a stray continuation byte
        if (k + n > utf8.size())
            n = utf8.size() - k, code = 0xFFFD;
        for (std::size_t j = 1; j < n; ++j)
            code = (code << 6) | (static_cast<unsigned char>(utf8[k + j]) & 0x3F);
        k += n;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        char byte = '?';
        for (const auto& h : kHigh)
            if (h.code == code)
                byte = h.byte;
        out += byte;
    }
    return out;
}

struct Gdi {
    HDC dc;
    int left, top;

    POINT P(float x, float y) const { return {left + static_cast<LONG>(std::lround(x)), top + static_cast<LONG>(std::lround(y))}; }

    // With: a pen and brush selected for one drawing call, then deleted.
    template <typename F>
    void With(int penStyle, int width, COLORREF pen, bool fill, COLORREF brush, F draw) const {
        HPEN p = CreatePen(penStyle, width, pen);
        HGDIOBJ b = fill ? static_cast<HGDIOBJ>(CreateSolidBrush(brush)) : GetStockObject(NULL_BRUSH);
        HGDIOBJ oldPen = SelectObject(dc, p);
        HGDIOBJ oldBrush = SelectObject(dc, b);
        draw();
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(p);
        if (fill)
            DeleteObject(b);
    }
    void Circle(float x, float y, float r) const {
        const POINT c = P(x, y);
        const int ri = std::max(1, static_cast<int>(std::lround(r)));
        Ellipse(dc, c.x - ri, c.y - ri, c.x + ri, c.y + ri);
    }
};

COLORREF LineColour(LineStyle s, int& width, int& style) {
    width = 2;
    style = PS_SOLID;
    switch (s) {
    case LineStyle::Horizon: width = 4; return RGB(0, 0, 0);
    case LineStyle::Equator: width = 3; return RGB(110, 110, 110);
    case LineStyle::Ecliptic: style = PS_DASH; return RGB(80, 80, 80);
    case LineStyle::Galactic: style = PS_DASH; return RGB(130, 130, 130);
    case LineStyle::Boundary: style = PS_DASH; return RGB(150, 150, 150);
    case LineStyle::Figure: width = 3; return RGB(60, 60, 60);
    case LineStyle::FieldCircle: return RGB(0, 0, 0);
    default: return RGB(180, 180, 180);  // grids
    }
}

// Window sizes given in pixels (a comet's tail) become page units by the ratio of the page's
// label height (40 units) to the window's (12 pixels), the scale the printed symbols follow.
constexpr double kPageUnitsPerPixel = 40.0 / 12.0;

// The page's surface: white paper, black and grey vector drawing through our GDI, star
// symbols sized by the legend's magnitude scale.
class PrintSurface final : public SkySurface {
public:
    PrintSurface(HDC dc, int left, int top, int w, int h, const MagnitudeScale& scale)
        : m_dc(dc), m_g{dc, left, top}, m_w(w), m_h(h), m_scale(scale) {
        m_font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        m_oldFont = SelectObject(dc, m_font);
    }
    ~PrintSurface() override {
        SelectObject(m_dc, m_oldFont);
        DeleteObject(m_font);
    }

    // Opaque symbols with a white rim: the brighter star lies on top of its neighbour.
    bool FaintStarsFirst() const override { return true; }

    // White paper; the Milky Way's brightest level as a light grey area.
    void Background(const SceneBackground&, const std::vector<SceneMilkyWay>& milkyWay) override {
        const int left = m_g.left, top = m_g.top;
        m_g.With(PS_SOLID, 1, RGB(255, 255, 255), true, RGB(255, 255, 255),
                 [&] { Rectangle(m_dc, left, top, left + m_w, top + m_h); });
        for (const SceneMilkyWay& mw : milkyWay) {
            if (mw.level < 3 || mw.rings.empty() || mw.rings[0].size() < 3)
                continue;
            const std::vector<POINT> pts = Points(mw.rings[0]);
            const int grey = 250 - 6 * mw.level;
            m_g.With(PS_SOLID, 1, RGB(grey, grey, grey), true, RGB(grey, grey, grey),
                     [&] { Polygon(m_dc, pts.data(), static_cast<int>(pts.size())); });
        }
    }

    void Polyline(const SceneLine& l) override {
        int width, style;
        const COLORREF c = LineColour(l.style, width, style);
        const std::vector<POINT> pts = Points(l.points);
        m_g.With(style, width, c, false, 0, [&] { ::Polyline(m_dc, pts.data(), static_cast<int>(pts.size())); });
    }

    // Deep-sky symbols in grey outline.
    void DeepSkySymbol(const SceneDeepSky& d) override {
        const float r = std::max(12.0f, d.rx);
        if (d.dot) {
            m_g.With(PS_SOLID, 1, RGB(90, 90, 90), true, RGB(90, 90, 90), [&] { m_g.Circle(d.x, d.y, 6); });
            return;
        }
        m_g.With(PS_SOLID, 2, RGB(90, 90, 90), false, 0, [&] {
            if (IsGalaxy(d.object->type) || d.object->type == DeepSkyType::OpenCluster ||
                d.object->type == DeepSkyType::GlobularCluster) {
                m_g.Circle(d.x, d.y, r);
            } else {
                const POINT c = m_g.P(d.x, d.y);
                Rectangle(m_dc, c.x - static_cast<int>(r), c.y - static_cast<int>(r), c.x + static_cast<int>(r),
                          c.y + static_cast<int>(r));
            }
        });
    }

    // Stars: black discs sized by the legend's scale, with a white rim so that neighbours part.
    void PointSource(const SceneStar& s) override {
        const float r = m_scale.Size(s.magnitude) / 2.0f;
        m_g.With(PS_SOLID, 2, RGB(255, 255, 255), true, RGB(0, 0, 0), [&] { m_g.Circle(s.x, s.y, r); });
    }
    // A double star: short black strokes either side of its symbol, as the window marks it.
    void DoubleStarMark(const SceneStar& s) override {
        const float r = m_scale.Size(s.magnitude) / 2.0f + 6.0f, stroke = static_cast<float>(3.0 * kPageUnitsPerPixel);
        const POINT west[2] = {m_g.P(s.x - r - stroke, s.y), m_g.P(s.x - r, s.y)};
        const POINT east[2] = {m_g.P(s.x + r, s.y), m_g.P(s.x + r + stroke, s.y)};
        m_g.With(PS_SOLID, 2, RGB(0, 0, 0), false, 0, [&] {
            ::Polyline(m_dc, west, 2);
            ::Polyline(m_dc, east, 2);
        });
    }
    // Variable stars by class: the window's ring or symbol, outlined in black (the legend's
    // "Variable Stars" block shows the symbols).
    void VariableStarMark(const SceneStar& s, int slot, int style) override {
        const std::vector<ScenePoint> mark = VariableMark(slot, style, s.x, s.y, m_scale.Size(s.magnitude) / 2.0f + 6.0f);
        if (mark.empty())
            return;
        const std::vector<POINT> pts = Points(mark);
        m_g.With(PS_SOLID, 2, RGB(0, 0, 0), false, 0, [&] { Polygon(m_dc, pts.data(), static_cast<int>(pts.size())); });
    }

    // A comet's tail: the window's fan at the page's scale, in light grey under the comet.
    void Tail(const SceneBody& b) override {
        const TailShape t = CometTail(b, kTailLengthPixels * kPageUnitsPerPixel, kTailHalfWidthPixels * kPageUnitsPerPixel);
        auto p = [&](const TailShape::Point& q) { return m_g.P(static_cast<float>(q.x), static_cast<float>(q.y)); };
        const POINT pts[3] = {p(t.head), p(t.left), p(t.right)};
        m_g.With(PS_NULL, 0, 0, true, RGB(190, 190, 190), [&] { Polygon(m_dc, pts, 3); });
    }

    // Bodies: an outlined disc (at least the symbol of their magnitude), the unlit part grey.
    void Body(const SceneBody& b) override {
        const float r = std::max(b.radius, m_scale.Size(b.magnitude) / 2.0f);
        if (b.style == 0) {  // a dot
            m_g.With(PS_SOLID, 1, RGB(0, 0, 0), true, RGB(0, 0, 0),
                     [&] { m_g.Circle(b.x, b.y, m_scale.Size(b.magnitude) / 2.0f); });
            return;
        }
        m_g.With(PS_SOLID, 3, RGB(0, 0, 0), true, RGB(255, 255, 255), [&] { m_g.Circle(b.x, b.y, r); });
        if (b.style != 1) {  // a symbol: the ring and a dot
            m_g.With(PS_SOLID, 1, RGB(0, 0, 0), true, RGB(0, 0, 0), [&] { m_g.Circle(b.x, b.y, 6); });
            return;
        }
        if (b.sun || b.phase > 0.995)
            return;
        // The unlit part: the limb away from the Sun, back along the terminator.
        const double c = r * (2.0 * b.phase - 1.0), ca = std::cos(b.sunAngle), sa = std::sin(b.sunAngle);
        std::vector<POINT> pts;
        auto add = [&](double xs, double ys) {
            pts.push_back(m_g.P(static_cast<float>(b.x + xs * ca - ys * sa), static_cast<float>(b.y + xs * sa + ys * ca)));
        };
        for (int k = 0; k <= 32; ++k) {
            const double t = 1.0 - 2.0 * k / 32.0, s = std::sqrt(std::max(0.0, 1 - t * t));
            add(-r * s, r * t);
        }
        for (int k = 0; k <= 32; ++k) {
            const double t = -1.0 + 2.0 * k / 32.0, s = std::sqrt(std::max(0.0, 1 - t * t));
            add(-c * s, r * t);
        }
        m_g.With(PS_SOLID, 1, RGB(120, 120, 120), true, RGB(120, 120, 120),
                 [&] { Polygon(m_dc, pts.data(), static_cast<int>(pts.size())); });
    }

    // Ground: light grey below the horizon line.
    void Ground(const SceneBackground& bg) override {
        const COLORREF grey = RGB(225, 225, 225);
        if (bg.groundIsLine) {
            // The half plane on the normal's side of the line through (cx, cy).
            const double L = 4.0 * (m_w + m_h), tx = -bg.ny, ty = bg.nx;
            auto p = [&](double x, double y) { return m_g.P(static_cast<float>(x), static_cast<float>(y)); };
            const POINT pts[4] = {p(bg.cx + tx * L, bg.cy + ty * L), p(bg.cx - tx * L, bg.cy - ty * L),
                                  p(bg.cx - tx * L + bg.nx * L, bg.cy - ty * L + bg.ny * L),
                                  p(bg.cx + tx * L + bg.nx * L, bg.cy + ty * L + bg.ny * L)};
            m_g.With(PS_NULL, 0, 0, true, grey, [&] { Polygon(m_dc, pts, 4); });
            return;
        }
        if (bg.r >= 1e6)
            return;
        if (bg.groundInside) {
            m_g.With(PS_SOLID, 4, RGB(0, 0, 0), true, grey,
                     [&] { m_g.Circle(static_cast<float>(bg.cx), static_cast<float>(bg.cy), static_cast<float>(bg.r)); });
            return;
        }
        // Outside the circle: the chart area minus the disc, as a polygon with the circle cut in.
        std::vector<POINT> pts;
        pts.push_back(m_g.P(-10, -10));
        pts.push_back(m_g.P(static_cast<float>(m_w + 10), -10));
        pts.push_back(m_g.P(static_cast<float>(m_w + 10), static_cast<float>(m_h + 10)));
        pts.push_back(m_g.P(-10, static_cast<float>(m_h + 10)));
        pts.push_back(m_g.P(-10, -10));
        for (int k = 0; k <= 180; ++k) {
            const double a = -kHalfPi - kTwoPi * k / 180.0;
            pts.push_back(m_g.P(static_cast<float>(bg.cx + bg.r * std::cos(a)), static_cast<float>(bg.cy + bg.r * std::sin(a))));
        }
        m_g.With(PS_NULL, 0, 0, true, grey, [&] { Polygon(m_dc, pts.data(), static_cast<int>(pts.size())); });
    }

    // Labels in black (constellation names grey), placed with the DC's metrics, clear of the
    // printed symbols, which are larger than the window's.
    void MeasureText(const std::string& text, float& tw, float& th) override {
        const std::string ansi = Ansi(text);
        SIZE sz{0, 0};
        GetTextExtentPoint32(m_dc, ansi.c_str(), static_cast<int>(ansi.size()), &sz);
        tw = static_cast<float>(sz.cx);
        th = static_cast<float>(sz.cy);
    }
    float LabelGap(const SceneLabel& l) override {
        switch (l.kind) {
        case LabelKind::Star:
        case LabelKind::Body: return std::max(l.gap, m_scale.Size(l.magnitude) / 2.0f + 10.0f);
        case LabelKind::DeepSky: return std::max(l.gap, 20.0f);
        default: return l.gap;
        }
    }
    void Label(const SceneLabel& l) override {
        SetTextColor(m_dc, l.kind == LabelKind::Constellation || l.kind == LabelKind::Grid ? RGB(110, 110, 110)
                                                                                          : RGB(0, 0, 0));
        Text(m_g.P(l.bx, l.by), l.text);
    }

    // Marks, at the page's scale (the window's ring radius × 4).
    void TargetMark(const Scene::Mark& m, bool) override {
        m_g.With(PS_SOLID, 3, RGB(0, 0, 0), false, 0, [&] { m_g.Circle(m.x, m.y, m.radius * 4); });
    }
    void SelectionMark(const Scene::Mark& m) override {
        m_g.With(PS_SOLID, 2, RGB(110, 110, 110), false, 0, [&] { m_g.Circle(m.x, m.y, (m.radius + 3) * 4); });
    }
    // A field circle and its size, the text outside the circle's upper right.
    void FieldCircle(float r, const std::string& text) override {
        m_g.With(PS_SOLID, 2, RGB(0, 0, 0), false, 0, [&] { m_g.Circle(m_w / 2.0f, m_h / 2.0f, r); });
        float tw = 0, th = 0;
        MeasureText(text, tw, th);
        SetTextColor(m_dc, RGB(0, 0, 0));
        Text(m_g.P(m_w / 2.0f + r * 0.71f + 6, m_h / 2.0f - r * 0.71f - 6 - th), text);
    }
    // The page's caption lines carry what the window's status text says.
    void StatusLine(const std::string&) override {}

private:
    std::vector<POINT> Points(const std::vector<ScenePoint>& in) const {
        std::vector<POINT> pts;
        pts.reserve(in.size());
        for (const ScenePoint& p : in)
            pts.push_back(m_g.P(p.x, p.y));
        return pts;
    }
    void Text(POINT at, const std::string& utf8) const {
        const std::string ansi = Ansi(utf8);
        TextOut(m_dc, at.x, at.y, ansi.c_str(), static_cast<int>(ansi.size()));
    }

    HDC m_dc;
    Gdi m_g;
    int m_w, m_h;
    const MagnitudeScale& m_scale;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

}  // namespace

void PrintPainter::Paint(Scene& scene, HDC dc, int left, int top, const MagnitudeScale& scale) {
    if (!dc)
        return;
    const int w = scene.Input().width, h = scene.Input().height;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, left, top, left + w, top + h);
    SetBkMode(dc, TRANSPARENT);
    {
        PrintSurface surface(dc, left, top, w, h, scale);
        DrawScene(scene, surface);
    }
    // The chart box's frame.
    const Gdi g{dc, left, top};
    g.With(PS_SOLID, 4, RGB(0, 0, 0), false, 0, [&] { Rectangle(dc, left, top, left + w, top + h); });
    RestoreDC(dc, saved);
}

}  // namespace QvDoc
