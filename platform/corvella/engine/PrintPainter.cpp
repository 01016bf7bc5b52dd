// QvDoc::PrintPainter: the printer's painter (vector calls through our GDI).
#include "PrintPainter.h"

#include "MagnitudeScale.h"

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

}  // namespace

void PrintPainter::Paint(Scene& scene, HDC dc, int left, int top, const MagnitudeScale& scale) {
    if (!dc)
        return;
    const int w = scene.Input().width, h = scene.Input().height;
    const Gdi g{dc, left, top};
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, left, top, left + w, top + h);
    SetBkMode(dc, TRANSPARENT);

    // White paper.
    g.With(PS_SOLID, 1, RGB(255, 255, 255), true, RGB(255, 255, 255), [&] { Rectangle(dc, left, top, left + w, top + h); });

    // Milky Way: its brightest level as a light grey area.
    for (const SceneMilkyWay& mw : scene.MilkyWay()) {
        if (mw.level < 3 || mw.rings.empty() || mw.rings[0].size() < 3)
            continue;
        std::vector<POINT> pts;
        for (const auto& p : mw.rings[0])
            pts.push_back(g.P(p.x, p.y));
        const int grey = 250 - 6 * mw.level;
        g.With(PS_SOLID, 1, RGB(grey, grey, grey), true, RGB(grey, grey, grey),
               [&] { Polygon(dc, pts.data(), static_cast<int>(pts.size())); });
    }

    // Lines.
    for (const SceneLine& l : scene.Lines()) {
        int width, style;
        const COLORREF c = LineColour(l.style, width, style);
        std::vector<POINT> pts;
        for (const auto& p : l.points)
            pts.push_back(g.P(p.x, p.y));
        g.With(style, width, c, false, 0, [&] { Polyline(dc, pts.data(), static_cast<int>(pts.size())); });
    }

    // Deep-sky symbols in grey outline.
    for (const SceneDeepSky& d : scene.DeepSky()) {
        const float r = std::max(12.0f, d.rx);
        if (d.dot) {
            g.With(PS_SOLID, 1, RGB(90, 90, 90), true, RGB(90, 90, 90), [&] { g.Circle(d.x, d.y, 6); });
            continue;
        }
        g.With(PS_SOLID, 2, RGB(90, 90, 90), false, 0, [&] {
            if (IsGalaxy(d.object->type) ||
                d.object->type == DeepSkyType::OpenCluster || d.object->type == DeepSkyType::GlobularCluster) {
                g.Circle(d.x, d.y, r);
            } else {
                const POINT c = g.P(d.x, d.y);
                Rectangle(dc, c.x - static_cast<int>(r), c.y - static_cast<int>(r), c.x + static_cast<int>(r),
                          c.y + static_cast<int>(r));
            }
        });
    }

    // Stars: black discs sized by the legend's scale, with a white rim so that neighbours part.
    std::vector<const SceneStar*> stars;
    for (const SceneStar& s : scene.Stars())
        stars.push_back(&s);
    std::sort(stars.begin(), stars.end(), [](const SceneStar* a, const SceneStar* b) { return a->magnitude > b->magnitude; });
    for (const SceneStar* s : stars) {
        const float r = scale.Size(s->magnitude) / 2.0f;
        g.With(PS_SOLID, 2, RGB(255, 255, 255), true, RGB(0, 0, 0), [&] { g.Circle(s->x, s->y, r); });
    }
    // Variable stars by class: the window's ring or symbol, outlined in black (the legend's
    // "Variable Stars" block shows the symbols).
    const SceneOptions& o = scene.Input().options;
    if (o.showVariable)
        for (const SceneStar* s : stars) {
            const int slot = VariableSlot(s->variableClass);
            if (slot < 0 || s->magnitude > scene.MarkLimit())
                continue;
            const std::vector<ScenePoint> mark = VariableMark(slot, o.variableStyles[static_cast<std::size_t>(slot)], s->x,
                                                              s->y, scale.Size(s->magnitude) / 2.0f + 6.0f);
            if (mark.empty())
                continue;
            std::vector<POINT> pts;
            for (const ScenePoint& p : mark)
                pts.push_back(g.P(p.x, p.y));
            g.With(PS_SOLID, 2, RGB(0, 0, 0), false, 0, [&] { Polygon(dc, pts.data(), static_cast<int>(pts.size())); });
        }

    // Bodies: an outlined disc (at least the symbol of their magnitude), the unlit part grey.
    for (const SceneBody& b : scene.Bodies()) {
        const float r = std::max(b.radius, scale.Size(b.magnitude) / 2.0f);
        if (b.style == 0) {  // a dot
            g.With(PS_SOLID, 1, RGB(0, 0, 0), true, RGB(0, 0, 0), [&] { g.Circle(b.x, b.y, scale.Size(b.magnitude) / 2.0f); });
            continue;
        }
        g.With(PS_SOLID, 3, RGB(0, 0, 0), true, RGB(255, 255, 255), [&] { g.Circle(b.x, b.y, r); });
        if (b.style != 1) {  // a symbol: the ring and a dot
            g.With(PS_SOLID, 1, RGB(0, 0, 0), true, RGB(0, 0, 0), [&] { g.Circle(b.x, b.y, 6); });
            continue;
        }
        if (b.sun || b.phase > 0.995)
            continue;
        // The unlit part: the limb away from the Sun, back along the terminator.
        const double c = r * (2.0 * b.phase - 1.0), ca = std::cos(b.sunAngle), sa = std::sin(b.sunAngle);
        std::vector<POINT> pts;
        for (int k = 0; k <= 32; ++k) {
            const double t = 1.0 - 2.0 * k / 32.0, s = std::sqrt(std::max(0.0, 1 - t * t));
            const double xs = -r * s, ys = r * t;
            pts.push_back(g.P(static_cast<float>(b.x + xs * ca - ys * sa), static_cast<float>(b.y + xs * sa + ys * ca)));
        }
        for (int k = 0; k <= 32; ++k) {
            const double t = -1.0 + 2.0 * k / 32.0, s = std::sqrt(std::max(0.0, 1 - t * t));
            const double xs = -c * s, ys = r * t;
            pts.push_back(g.P(static_cast<float>(b.x + xs * ca - ys * sa), static_cast<float>(b.y + xs * sa + ys * ca)));
        }
        g.With(PS_SOLID, 1, RGB(120, 120, 120), true, RGB(120, 120, 120),
               [&] { Polygon(dc, pts.data(), static_cast<int>(pts.size())); });
    }

    // Ground: light grey below the horizon line.
    const SceneBackground& bg = scene.Background();
    if (bg.ground && !bg.groundIsLine && bg.r < 1e6) {
        if (bg.groundInside) {
            g.With(PS_SOLID, 4, RGB(0, 0, 0), true, RGB(225, 225, 225),
                   [&] { g.Circle(static_cast<float>(bg.cx), static_cast<float>(bg.cy), static_cast<float>(bg.r)); });
        } else {
            // Outside the circle: the chart area minus the disc, as a polygon with the circle cut in.
            std::vector<POINT> pts;
            pts.push_back(g.P(-10, -10));
            pts.push_back(g.P(static_cast<float>(w + 10), -10));
            pts.push_back(g.P(static_cast<float>(w + 10), static_cast<float>(h + 10)));
            pts.push_back(g.P(-10, static_cast<float>(h + 10)));
            pts.push_back(g.P(-10, -10));
            for (int k = 0; k <= 180; ++k) {
                const double a = -M_PI / 2 - 2 * M_PI * k / 180.0;
                pts.push_back(g.P(static_cast<float>(bg.cx + bg.r * std::cos(a)), static_cast<float>(bg.cy + bg.r * std::sin(a))));
            }
            g.With(PS_NULL, 0, 0, true, RGB(225, 225, 225), [&] { Polygon(dc, pts.data(), static_cast<int>(pts.size())); });
        }
    }

    // Labels in black (constellation names grey), placed with the DC's metrics.
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Labels clear of the printed symbols, which are larger than the window's.
    scene.PlaceLabels(
        [&](const std::string& text, float& tw, float& th) {
            const std::string ansi = Ansi(text);
            SIZE sz{0, 0};
            GetTextExtentPoint32(dc, ansi.c_str(), static_cast<int>(ansi.size()), &sz);
            tw = static_cast<float>(sz.cx);
            th = static_cast<float>(sz.cy);
        },
        [&](const SceneLabel& l) {
            switch (l.kind) {
            case LabelKind::Star:
            case LabelKind::Body: return std::max(l.gap, scale.Size(l.magnitude) / 2.0f + 10.0f);
            case LabelKind::DeepSky: return std::max(l.gap, 20.0f);
            default: return l.gap;
            }
        });
    for (const SceneLabel& l : scene.Labels()) {
        if (!l.placed)
            continue;
        SetTextColor(dc, l.kind == LabelKind::Constellation || l.kind == LabelKind::Grid ? RGB(110, 110, 110)
                                                                                        : RGB(0, 0, 0));
        const POINT p = g.P(l.bx, l.by);
        const std::string ansi = Ansi(l.text);
        TextOut(dc, p.x, p.y, ansi.c_str(), static_cast<int>(ansi.size()));
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);

    // Marks and the frame.
    if (const auto& m = scene.TargetMark(); m.shown)
        g.With(PS_SOLID, 3, RGB(0, 0, 0), false, 0, [&] { g.Circle(m.x, m.y, m.radius * 4); });
    for (const auto& [r, text] : scene.FieldCircles())
        g.With(PS_SOLID, 2, RGB(0, 0, 0), false, 0, [&] { g.Circle(w / 2.0f, h / 2.0f, r); });
    g.With(PS_SOLID, 4, RGB(0, 0, 0), false, 0, [&] { Rectangle(dc, left, top, left + w, top + h); });
    RestoreDC(dc, saved);
}

}  // namespace QvDoc
