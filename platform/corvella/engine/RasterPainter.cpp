// QvDoc::RasterPainter: the window's painter (star kernels in the bits, cairo for the rest).
#include "RasterPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "LineWriter.h"
#include "PixelBlend.h"
#include "QuorvaneUnits.h"
#include "SkyFill.h"
#include "SkySurface.h"

namespace QvDoc {

namespace {

constexpr int kSizeBins = 32;
constexpr int kColourBins = 16;
constexpr float kMinRadius = 0.6f, kMaxRadius = 12.0f;
constexpr double kBvLow = -0.4, kBvHigh = 2.0;

struct Rgb {
    double r, g, b;
};

Rgb Unpack(std::uint32_t c) { return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}; }

void Source(cairo_t* cr, std::uint32_t c, double alpha = 1.0) {
    const Rgb k = Unpack(c);
    cairo_set_source_rgba(cr, k.r, k.g, k.b, alpha);
}

// Black-body colour of a temperature (sRGB, 0…1, brightest channel 1): the fit of the
// CIE 1964 black-body table by T. Helland, sampled at 64 temperatures 1500…40000 K.
Rgb BlackBody(double kelvin) {
    static const std::vector<Rgb> table = [] {
        std::vector<Rgb> t(64);
        for (int k = 0; k < 64; ++k) {
            const double temp = 1500.0 * std::pow(40000.0 / 1500.0, k / 63.0) / 100.0;
            double r, g, b;
            if (temp <= 66) {
                r = 255;
                g = 99.4708025861 * std::log(temp) - 161.1195681661;
                b = temp <= 19 ? 0 : 138.5177312231 * std::log(temp - 10) - 305.0447927307;
            } else {
                r = 329.698727446 * std::pow(temp - 60, -0.1332047592);
                g = 288.1221695283 * std::pow(temp - 60, -0.0755148492);
                b = 255;
            }
            t[k] = {std::clamp(r, 0.0, 255.0) / 255, std::clamp(g, 0.0, 255.0) / 255, std::clamp(b, 0.0, 255.0) / 255};
        }
        return t;
    }();
    const double x = std::clamp(std::log(kelvin / 1500.0) / std::log(40000.0 / 1500.0) * 63.0, 0.0, 63.0);
    const int i = std::min(62, static_cast<int>(x));
    const double f = x - i;
    return {table[i].r + (table[i + 1].r - table[i].r) * f, table[i].g + (table[i + 1].g - table[i].g) * f,
            table[i].b + (table[i + 1].b - table[i].b) * f};
}

std::uint32_t Pack(double r, double g, double b) {
    auto c = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

const std::uint32_t* ColourBins() {
    static const std::vector<std::uint32_t> bins = [] {
        std::vector<std::uint32_t> out(kColourBins);
        for (int k = 0; k < kColourBins; ++k) {
            const double bv = kBvLow + (kBvHigh - kBvLow) * (k + 0.5) / kColourBins;
            const double t = 4600.0 * (1.0 / (0.92 * bv + 1.7) + 1.0 / (0.92 * bv + 0.62));
            Rgb c = BlackBody(t);
            // 40 % towards white of the same brightness.
            const double m = std::max({c.r, c.g, c.b});
            c = {c.r + (m - c.r) * 0.4, c.g + (m - c.g) * 0.4, c.b + (m - c.b) * 0.4};
            out[k] = Pack(c.r / m, c.g / m, c.b / m);
        }
        return out;
    }();
    return bins.data();
}

struct LineLook {
    std::uint32_t rgb;
    double alpha, width;
    bool dashed;
};

LineLook Look(LineStyle s) {
    switch (s) {
    case LineStyle::AltAzGrid: return {0x3C7A46, 0.75, 0.8, false};
    case LineStyle::Horizon: return {0x78C878, 0.95, 1.3, false};
    case LineStyle::RaDecGrid: return {0x3A5E9A, 0.8, 0.8, false};
    case LineStyle::Equator: return {0x5A8ADC, 0.95, 1.2, false};
    case LineStyle::Ecliptic: return {0xC8AA3C, 0.9, 1.1, true};
    case LineStyle::Galactic: return {0xA05AA0, 0.9, 1.1, true};
    case LineStyle::Boundary: return {0x8C6E32, 0.8, 0.8, true};
    case LineStyle::Figure: return {0x4670B4, 0.85, 1.2, false};
    case LineStyle::FieldCircle: return {0xD25050, 0.9, 1.0, false};
    default: return {0x808080, 1.0, 1.0, false};
    }
}

void Path(cairo_t* cr, const std::vector<ScenePoint>& pts, bool close) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t k = 1; k < pts.size(); ++k)
        cairo_line_to(cr, pts[k].x, pts[k].y);
    if (close)
        cairo_close_path(cr);
}


void AddPixel(std::uint32_t& p, std::uint32_t rgb, float a) {
#if defined(__SSE2__)
    const __m128 v = _mm_add_ps(Channels(p), _mm_mul_ps(_mm_set1_ps(a), Channels(rgb)));
    p = Packed(_mm_min_ps(_mm_set1_ps(255.0f), _mm_add_ps(v, _mm_set1_ps(0.5f))));
#else
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const float v = static_cast<float>((p >> s) & 0xFF) + a * static_cast<float>((rgb >> s) & 0xFF);
        out |= static_cast<std::uint32_t>(std::min(255.0f, v + 0.5f)) << s;
    }
    p = out;
#endif
}

void BlendPixel(std::uint32_t& p, std::uint32_t rgb, double a) {
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const double d = (p >> s) & 0xFF, c = (rgb >> s) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(d + (c - d) * a)) << s;
    }
    p = out;
}

// Outline: a closed polygon of a symbol, centre (x, y), turned by angle, from unit points
// scaled by (sx, sy).
std::vector<ScenePoint> Outline(float x, float y, float angle, float sx, float sy, const std::vector<ScenePoint>& unit) {
    const float c = std::cos(angle), s = std::sin(angle);
    std::vector<ScenePoint> out;
    out.reserve(unit.size());
    for (const ScenePoint& p : unit) {
        const float px = p.x * sx, py = p.y * sy;
        out.push_back({x + px * c - py * s, y + px * s + py * c});
    }
    return out;
}

// UnitCircle: a circle of radius 1 as a polygon fine enough for a radius in pixels.
const std::vector<ScenePoint>& UnitCircle(float radius) {
    static const auto make = [](int n) {
        std::vector<ScenePoint> v;
        for (int k = 0; k < n; ++k)
            v.push_back({static_cast<float>(std::cos(kTwoPi * k / n)), static_cast<float>(std::sin(kTwoPi * k / n))});
        return v;
    };
    static const std::vector<ScenePoint> small = make(16), medium = make(32), large = make(96);
    return radius < 8 ? small : radius < 40 ? medium : large;
}

// A disc with its phase: lit where x' ≥ −c·√(1 − y'²/r²) in the frame turned towards the Sun,
// c = r·cos i and cos i = 2k − 1 (k the illuminated fraction). 4 × 4 samples a pixel when
// smooth, its centre only when plain.
void Disc(std::uint32_t* bits, int w, int h, int stride, const SceneBody& b, bool smooth) {
    const int n = smooth ? 4 : 1;  // samples a side
    const double r = b.radius;
    const double cx = b.x, cy = b.y;
    const double c = r * (2.0 * b.phase - 1.0);
    const double ca = std::cos(b.sunAngle), sa = std::sin(b.sunAngle);
    // The night side: a ninth of the body's colour, or the lit air in front of it where that
    // is brighter, so that in a bright sky only the lit part stands out.
    std::uint32_t dark = b.rgb;
    if (!b.sun) {
        dark = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            dark |= std::max(((b.rgb >> shift) & 0xFF) / 9, (b.skyRgb >> shift) & 0xFF) << shift;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - r))), x1 = std::min(w - 1, static_cast<int>(std::ceil(cx + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - r))), y1 = std::min(h - 1, static_cast<int>(std::ceil(cy + r)));
    for (int py = y0; py <= y1; ++py) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(bits) + static_cast<std::size_t>(py) * stride);
        for (int px = x0; px <= x1; ++px) {
            int inside = 0, lit = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const double dx = px + (sx + 0.5) / n - cx, dy = py + (sy + 0.5) / n - cy;
                    if (dx * dx + dy * dy > r * r)
                        continue;
                    ++inside;
                    const double xs = dx * ca + dy * sa, ys = -dx * sa + dy * ca;
                    if (b.sun || xs >= -c * std::sqrt(std::max(0.0, 1.0 - ys * ys / (r * r))))
                        ++lit;
                }
            if (inside == 0)
                continue;
            // The covered part's colour (its unlit and lit samples mixed), then over the pixel as
            // far as the disc covers it: a limb pixel half covered is half the disc's colour.
            std::uint32_t covered = dark;
            if (lit)
                BlendPixel(covered, b.rgb, static_cast<double>(lit) / inside);
            BlendPixel(row[px], covered, static_cast<double>(inside) / (n * n));
        }
    }
}

}  // namespace

std::uint32_t RasterPainter::StarColour(std::int16_t bv) {
    if (bv == StarFile::kNoColour)
        return 0xFFFFFF;
    const double v = bv * 0.001;
    const int bin = std::clamp(static_cast<int>((v - kBvLow) / (kBvHigh - kBvLow) * kColourBins), 0, kColourBins - 1);
    return ColourBins()[bin];
}

RasterPainter::RasterPainter() {
    // Kernels: a core of the star's radius, a Gaussian skirt; a star under 1 px keeps its
    // brightness in the weights (scaled by its radius).
    for (int k = 0; k < kSizeBins; ++k) {
        const float r = kMinRadius * std::pow(kMaxRadius / kMinRadius, static_cast<float>(k) / (kSizeBins - 1));
        m_binRadius.push_back(r);
        Kernel ker;
        ker.half = static_cast<int>(std::ceil(r * 1.5f)) + 1;
        const int n = 2 * ker.half + 1, m = n + 2;
        ker.weight.assign(static_cast<std::size_t>(m) * m, 0.0f);
        const float sigma = std::max(0.45f, r * 0.6f);
        const float peak = r < 1.0f ? r : 1.0f;
        for (int y = -ker.half; y <= ker.half; ++y)
            for (int x = -ker.half; x <= ker.half; ++x) {
                const float d = std::sqrt(static_cast<float>(x * x + y * y));
                float wgt = 1.6f * std::exp(-0.5f * d * d / (sigma * sigma));
                if (r >= 1.0f && d <= r * 0.55f)
                    wgt = std::max(wgt, 1.0f);
                ker.weight[static_cast<std::size_t>(y + ker.half + 1) * m + (x + ker.half + 1)] = std::min(1.0f, wgt) * peak;
            }
        m_kernels.push_back(std::move(ker));
    }
}

const RasterPainter::Kernel& RasterPainter::KernelFor(float radius) const {
    const float t = std::log(std::clamp(radius, kMinRadius, kMaxRadius) / kMinRadius) / std::log(kMaxRadius / kMinRadius);
    return m_kernels[std::clamp(static_cast<int>(std::lround(t * (kSizeBins - 1))), 0, kSizeBins - 1)];
}

void RasterPainter::Splat(std::uint32_t* bits, int w, int h, int stride, float x, float y, float radius,
                         std::uint32_t rgb, bool smooth) const {
    if (!smooth) {
        // A disc of the full colour around the point: the pixels whose centres (at + 0.5)
        // lie within it, so that it is centred on the point (a point on a pixel's corner
        // takes the four pixels around it).
        const int half = static_cast<int>(radius) + 1;
        const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
        for (int py = cy - half; py <= cy + half; ++py)
            for (int px = cx - half; px <= cx + half; ++px) {
                const float dx = static_cast<float>(px) + 0.5f - x, dy = static_cast<float>(py) + 0.5f - y;
                if (px < 0 || py < 0 || px >= w || py >= h || dx * dx + dy * dy > radius * radius + 0.5f)
                    continue;
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(bits) + static_cast<std::size_t>(py) * stride)[px] = rgb;
            }
        return;
    }
    const Kernel& k = KernelFor(radius);
    // The kernel is centred on the point itself, not on the pixel holding it: its weights
    // are shared among the four pixels whose centres (at + 0.5) surround the point, by the
    // point's place between them, so that a star drawn at the view's centre has its
    // centroid there.
    const float gx = x - 0.5f, gy = y - 0.5f;
    const int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
    const float fx = gx - static_cast<float>(cx), fy = gy - static_cast<float>(cy);
    // Each pixel takes the kernel's weights at four places; the zeros around the kernel
    // stand for its outside. Rows and columns off the picture are passed over.
    const int m = 2 * k.half + 3;
    const int dx0 = std::max(-k.half, -cx), dx1 = std::min(k.half + 1, w - 1 - cx);
    const int dy0 = std::max(-k.half, -cy), dy1 = std::min(k.half + 1, h - 1 - cy);
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int py = cy + dy;
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(bits) + static_cast<std::size_t>(py) * stride);
        const float* const here = k.weight.data() + static_cast<std::size_t>(dy + k.half + 1) * m + k.half + 1;
        const float* const above = here - m;
        for (int dx = dx0; dx <= dx1; ++dx) {
            const float a = (1 - fy) * ((1 - fx) * here[dx] + fx * here[dx - 1]) +
                            fy * ((1 - fx) * above[dx] + fx * above[dx - 1]);
            if (a > 0.004f)
                AddPixel(row[cx + dx], rgb, a);
        }
    }
}

// The window's surface: stars, lines, deep-sky symbols and bodies written straight into the
// bits, fills, tails and texts through cairo on the same bits. Cairo is flushed before the
// bits are written and told they changed before it draws again.
class RasterPainter::Surface final : public SkySurface {
public:
    Surface(const RasterPainter& painter, const Scene& scene, std::uint32_t* bits, int w, int h, int stride)
        : m_painter(painter), m_scene(scene), m_bits(bits), m_w(w), m_h(h), m_stride(stride),
          m_smooth(scene.Input().options.smooth), m_lines(bits, w, h, stride, m_smooth) {
        m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bits), CAIRO_FORMAT_RGB24, w, h,
                                                        stride);
        m_cr = cairo_create(m_surface);
        cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, 12.0);
        if (!m_smooth) {
            cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
            cairo_font_options_t* fo = cairo_font_options_create();
            cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
            cairo_set_font_options(m_cr, fo);
            cairo_font_options_destroy(fo);
        }
        cairo_font_extents(m_cr, &m_font);
        m_statusY = 4 + m_font.ascent;
    }
    ~Surface() override {
        cairo_destroy(m_cr);
        cairo_surface_flush(m_surface);
        cairo_surface_destroy(m_surface);
    }

    // 1. Sky colour, bilinear between the scene's grid colours; black without it. 2. Milky
    // Way: faint fills, brighter levels on top (less visible by day), written row by row as
    // the sky is when smooth, filled by cairo when plain.
    void Background(const SceneBackground& bg, const std::vector<SceneMilkyWay>& milkyWay) override {
        FillSkyAndBand(m_scene, Bits(), m_w, m_h, m_stride, m_smooth);
        cairo_t* cr = Cr();
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (m_smooth)
            return;
        // The polygons of one level do not overlap (only their holes lie inside them): one
        // even-odd fill per level, the scene's levels in ascending order.
        for (std::size_t k = 0; k < milkyWay.size();) {
            cairo_new_path(cr);
            const std::uint8_t level = milkyWay[k].level;
            for (; k < milkyWay.size() && milkyWay[k].level == level; ++k)
                for (const auto& ring : milkyWay[k].rings)
                    if (ring.size() >= 3)
                        Path(cr, ring, true);
            Source(cr, kBandColour, BandAlpha(bg));
            cairo_fill(cr);
        }
    }

    // 3. Lines: grids, boundaries, figures, written into the bits.
    void Polyline(const SceneLine& l) override {
        Bits();
        const LineLook look = Look(l.style);
        m_lines.Polyline(l.points, false, look.rgb, look.alpha, look.width, look.dashed);
    }

    // 4. Deep-sky symbols: ellipses for galaxies, circles for clusters (dotted for open
    // ones), squares for nebulae, a cross in a circle for remnants, a ring in a circle for
    // planetary nebulae; written into the bits like the lines.
    void DeepSkySymbol(const SceneDeepSky& d) override {
        using T = DeepSkyType;
        std::uint32_t* bits = Bits();
        const float rx = std::max(4.0f, d.rx), ry = std::max(d.rx > 4 ? std::max(1.5f, d.ry) : 4.0f, 1.5f);
        const float c = std::cos(d.angle), sn = std::sin(d.angle);
        auto at = [&](float px, float py) { return ScenePoint{d.x + px * c - py * sn, d.y + px * sn + py * c}; };
        const auto& circle = UnitCircle(rx);
        if (d.dot) {
            m_painter.Splat(bits, m_w, m_h, m_stride, d.x, d.y, 1.3f, d.object->type == T::DarkNebula ? 0x6E6E7C : 0xB4C8B4,
                            m_smooth);
            return;
        }
        LineWriter& lines = m_lines;
        switch (d.object->type) {
        case T::Galaxy:
        case T::GalaxyGroup:
        case T::SpiralGalaxy:
        case T::LenticularGalaxy:
        case T::EllipticalGalaxy:
        case T::IrregularGalaxy: lines.Polyline(Outline(d.x, d.y, d.angle, ry, rx, circle), true, 0xD28C8C, 0.9, 1.0, false); break;
        case T::OpenCluster: lines.Polyline(Outline(d.x, d.y, 0, rx, rx, circle), true, 0xDCDC78, 0.9, 1.0, true); break;
        case T::GlobularCluster:
            lines.Polyline(Outline(d.x, d.y, 0, rx, rx, circle), true, 0xDCDC78, 0.9, 1.0, false);
            lines.Polyline({{d.x - rx, d.y}, {d.x + rx, d.y}}, false, 0xDCDC78, 0.9, 1.0, false);
            lines.Polyline({{d.x, d.y - rx}, {d.x, d.y + rx}}, false, 0xDCDC78, 0.9, 1.0, false);
            break;
        case T::SupernovaRemnant:
            lines.Polyline(Outline(d.x, d.y, 0, rx, rx, circle), true, 0xB478DC, 0.9, 1.0, false);
            lines.Polyline({at(-rx * 0.7f, -rx * 0.7f), at(rx * 0.7f, rx * 0.7f)}, false, 0xB478DC, 0.9, 1.0, false);
            break;
        case T::PlanetaryNebula:
            lines.Polyline(Outline(d.x, d.y, 0, rx, rx, circle), true, 0x78DCB4, 0.9, 1.0, false);
            lines.Polyline(Outline(d.x, d.y, 0, rx * 0.4f, rx * 0.4f, UnitCircle(rx * 0.4f)), true, 0x78DCB4, 0.9, 1.0,
                           false);
            break;
        default:
            lines.Polyline({at(-ry, -rx), at(ry, -rx), at(ry, rx), at(-ry, rx)}, true,
                           d.object->type == T::DarkNebula ? 0x6E6E7C : 0x78C8A0, 0.9, 1.0, false);
            break;
        }
    }

    // 5. Stars, added into the bits; doubles and variables marked.
    void PointSource(const SceneStar& s) override {
        m_painter.Splat(Bits(), m_w, m_h, m_stride, s.x, s.y, s.radius, StarColour(s.bv), m_smooth);
    }
    void DoubleStarMark(const SceneStar& s) override {
        cairo_t* cr = Cr();
        const double r = std::max(2.0f, s.radius) + 2.5;
        cairo_new_path(cr);
        cairo_move_to(cr, s.x - r - 3, s.y);
        cairo_line_to(cr, s.x - r, s.y);
        cairo_move_to(cr, s.x + r, s.y);
        cairo_line_to(cr, s.x + r + 3, s.y);
        Source(cr, 0xB4BEC8, 0.45);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Variable stars by class: a ring or the class's symbol, in the class's colour.
    void VariableStarMark(const SceneStar& s, int slot, int style) override {
        const std::vector<ScenePoint> mark = VariableMark(slot, style, s.x, s.y, std::max(2.0f, s.radius));
        if (mark.empty())
            return;
        cairo_t* cr = Cr();
        cairo_new_path(cr);
        for (const ScenePoint& p : mark)
            cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        Source(cr, VariableColour(slot), 0.75);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }

    // 6. Sun, Moon, planets and moons, far to near: the Sun's glow, discs with their phase,
    // or magnitude-sized dots; a comet's tail fades away from the Sun.
    void Tail(const SceneBody& b) override {
        cairo_t* cr = Cr();
        const TailShape t = CometTail(b, kTailLengthPixels, kTailHalfWidthPixels);
        const Rgb k = Unpack(b.rgb);
        cairo_pattern_t* p = cairo_pattern_create_linear(t.head.x, t.head.y, t.end.x, t.end.y);
        cairo_pattern_add_color_stop_rgba(p, 0, k.r, k.g, k.b, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, k.r, k.g, k.b, 0.0);
        cairo_new_path(cr);
        cairo_move_to(cr, t.head.x, t.head.y);
        cairo_line_to(cr, t.left.x, t.left.y);
        cairo_line_to(cr, t.right.x, t.right.y);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    void Body(const SceneBody& b) override {
        if (b.sun) {
            cairo_t* cr = Cr();
            const double glow = std::max(30.0, 6.0 * b.radius);
            cairo_pattern_t* p = cairo_pattern_create_radial(b.x, b.y, std::max(1.0f, b.radius), b.x, b.y, glow);
            cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.97, 0.85, 0.8);
            cairo_pattern_add_color_stop_rgba(p, 0.3, 1.0, 0.93, 0.75, 0.25);
            cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.9, 0.7, 0.0);
            cairo_new_path(cr);
            cairo_arc(cr, b.x, b.y, glow, 0, kTwoPi);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        std::uint32_t* bits = Bits();
        const float dotR = std::clamp(
            0.55f * std::pow(10.0f, 0.2f * static_cast<float>(m_scene.LimitingMagnitude() - b.magnitude)), 1.0f, 8.0f);
        if (b.style != 0 && b.style != 1) {
            // The symbol: a ring round a dot.
            const float ring = std::max({5.0f, dotR, b.radius});
            m_lines.Polyline(Outline(b.x, b.y, 0, ring, ring, UnitCircle(ring)), true, b.rgb, 0.95, 1.2, false);
            m_painter.Splat(bits, m_w, m_h, m_stride, b.x, b.y, 1.2f, b.rgb, m_smooth);
        } else if (b.radius >= 1.5f) {
            Disc(bits, m_w, m_h, m_stride, b, m_smooth);
        } else {
            m_painter.Splat(bits, m_w, m_h, m_stride, b.x, b.y, b.sun ? std::max(dotR, 6.0f) : dotR, b.rgb, m_smooth);
        }
    }

    // 7. Ground: the horizon's image, filled on the nadir's side.
    void Ground(const SceneBackground& bg) override {
        cairo_t* cr = Cr();
        cairo_new_path(cr);
        if (bg.groundIsLine) {
            const double L = 4.0 * (m_w + m_h);
            const double tx = -bg.ny, ty = bg.nx;
            cairo_move_to(cr, bg.cx + tx * L, bg.cy + ty * L);
            cairo_line_to(cr, bg.cx - tx * L, bg.cy - ty * L);
            cairo_line_to(cr, bg.cx - tx * L + bg.nx * L, bg.cy - ty * L + bg.ny * L);
            cairo_line_to(cr, bg.cx + tx * L + bg.nx * L, bg.cy + ty * L + bg.ny * L);
            cairo_close_path(cr);
        } else if (bg.r < 1e6) {
            if (!bg.groundInside)
                cairo_rectangle(cr, -10, -10, m_w + 20, m_h + 20);
            cairo_new_sub_path(cr);
            cairo_arc(cr, bg.cx, bg.cy, bg.r, 0, kTwoPi);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        }
        Source(cr, bg.groundRgb);
        cairo_fill(cr);
    }

    // 8. Labels, placed greedily.
    void MeasureText(const std::string& text, float& tw, float& th) override {
        cairo_text_extents_t te;
        cairo_text_extents(m_cr, text.c_str(), &te);
        tw = static_cast<float>(te.x_advance);
        th = static_cast<float>(m_font.ascent + m_font.descent);
    }
    void Label(const SceneLabel& l) override {
        std::uint32_t c = 0xB4BED2;
        switch (l.kind) {
        case LabelKind::Body: c = 0xF0DC96; break;
        case LabelKind::Constellation: c = 0x6E8CC8; break;
        case LabelKind::DeepSky: c = 0x96B48C; break;
        case LabelKind::Cardinal: c = 0xF06E46; break;
        case LabelKind::Grid: c = 0x7896C8; break;
        default: break;
        }
        cairo_t* cr = Cr();
        Source(cr, c, 0.95);
        cairo_move_to(cr, l.bx, l.by + m_font.ascent);
        cairo_show_text(cr, l.text.c_str());
    }

    // 9. Marks: target ring and cross, selection ring, field circles, status text.
    void TargetMark(const Scene::Mark& m, bool tracking) override {
        cairo_t* cr = Cr();
        cairo_set_line_width(cr, 1.2);
        cairo_new_path(cr);
        cairo_arc(cr, m.x, m.y, m.radius, 0, kTwoPi);
        cairo_move_to(cr, m.x - m.radius - 6, m.y);
        cairo_line_to(cr, m.x - m.radius + 3, m.y);
        cairo_move_to(cr, m.x + m.radius - 3, m.y);
        cairo_line_to(cr, m.x + m.radius + 6, m.y);
        cairo_move_to(cr, m.x, m.y - m.radius - 6);
        cairo_line_to(cr, m.x, m.y - m.radius + 3);
        cairo_move_to(cr, m.x, m.y + m.radius - 3);
        cairo_line_to(cr, m.x, m.y + m.radius + 6);
        Source(cr, tracking ? 0xFF5050 : 0xE6A03C);
        cairo_stroke(cr);
    }
    void SelectionMark(const Scene::Mark& m) override {
        cairo_t* cr = Cr();
        cairo_set_line_width(cr, 1.2);
        cairo_new_path(cr);
        cairo_arc(cr, m.x, m.y, m.radius + 3, 0, kTwoPi);
        Source(cr, 0x64E664);
        cairo_stroke(cr);
    }
    void FieldCircle(float r, const std::string& text) override {
        cairo_t* cr = Cr();
        const LineLook look = Look(LineStyle::FieldCircle);
        cairo_new_path(cr);
        cairo_arc(cr, m_w / 2.0, m_h / 2.0, r, 0, kTwoPi);
        Source(cr, look.rgb, look.alpha);
        cairo_set_line_width(cr, look.width);
        cairo_stroke(cr);
        cairo_move_to(cr, m_w / 2.0 + r * 0.71 + 2, m_h / 2.0 - r * 0.71 - 2);
        cairo_show_text(cr, text.c_str());
    }
    void StatusLine(const std::string& line) override {
        cairo_t* cr = Cr();
        Source(cr, 0x000000, 0.6);
        cairo_move_to(cr, 7, m_statusY + 1);
        cairo_show_text(cr, line.c_str());
        Source(cr, 0xE6DCB4);
        cairo_move_to(cr, 6, m_statusY);
        cairo_show_text(cr, line.c_str());
        m_statusY += m_font.height;
    }

private:
    // Bits: the pixels, with cairo's drawing so far in them. Cr: cairo, told of what was
    // written into the bits since it last drew.
    std::uint32_t* Bits() {
        if (m_cairoDrew)
            cairo_surface_flush(m_surface);
        m_cairoDrew = false;
        m_bitsWritten = true;
        return m_bits;
    }
    cairo_t* Cr() {
        if (m_bitsWritten)
            cairo_surface_mark_dirty(m_surface);
        m_bitsWritten = false;
        m_cairoDrew = true;
        return m_cr;
    }

    const RasterPainter& m_painter;
    const Scene& m_scene;
    std::uint32_t* m_bits;
    int m_w, m_h, m_stride;
    bool m_smooth;
    LineWriter m_lines;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    cairo_font_extents_t m_font{};
    double m_statusY = 0;
    bool m_bitsWritten = false, m_cairoDrew = false;
};

void RasterPainter::Paint(Scene& scene, std::uint32_t* bits, int w, int h, int stride) {
    if (!bits || w <= 0 || h <= 0 || stride < 4 * w)
        return;
    Surface surface(*this, scene, bits, w, h, stride);
    DrawScene(scene, surface);
}

bool RasterPainter::SavePng(const std::uint32_t* bits, int w, int h, int stride, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bits)), CAIRO_FORMAT_RGB24, w, h, stride);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace QvDoc
