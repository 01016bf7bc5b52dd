// objinfo_pictures: draws the pictures of the object information pages as ".pic" files.
//
//   objinfo_pictures all <folder>          every picture, under <folder> (media/ObjectInfo)
//   objinfo_pictures diary <folder>        the sky diary's event pictures (PNG, 44 x 44: the
//                                          Moon's four phases, a solar and a lunar eclipse)
//                                          under <folder>/Events (media/diary)
//   objinfo_pictures png2pic <in.png> <out.pic>
//                                          any PNG as a ".pic" (for pictures drawn elsewhere)
//
// Geometry that the pages rely on:
//   magnitude scales (Stars:Star_01, Star_02, DSO:AbsMagn, DSO:PNMagn, Sun:SunMag1/2):
//     80 x 210, magnitude m at row trunc(m + 30) x 3.5 (-30 at row 0, +30 at the bottom);
//   Hertzsprung-Russell diagrams (Stars:Star_04, Sun:Sun2DPlt) and the spectral strip
//     (DSO:Ds_04): 250 x 270, spectral class code 0-70 (O0 .. S0) at x 51 + 182 c / 70,
//     absolute magnitude -8 .. 16 at y 42 + 8.75 (M + 8);
//   the nebula brightness scale (Dso:BrNebBrt): 70 x 120, classes 1-6 at rows 20 b - 11,
//     opacity A, B, C at rows 106, 75, 28.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PicFile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// Save and SavePng set this when a picture can't be written, and nothing clears it. Drawing goes
// on after a failure, so one bad path doesn't stop the other pictures; the flag becomes exit code
// 1 at the end.
bool g_failed = false;

// Saves the surface as a ".pic" file at folder/relative (folders made as needed).
void Save(cairo_surface_t* s, const std::string& folder, const std::string& relative) {
    // Cairo may hold back drawing, so the surface is flushed before its pixels are read straight
    // from memory.
    cairo_surface_flush(s);
    Clipvane::PicImage image;
    image.width = static_cast<std::uint32_t>(cairo_image_surface_get_width(s));
    image.height = static_cast<std::uint32_t>(cairo_image_surface_get_height(s));
    const unsigned char* bits = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // The stride is in bytes and may exceed 4 x width, so the row address is worked out on the
        // byte pointer before the cast. The top byte of an RGB24 pixel is undefined, hence the
        // mask on the pushed value.
        const auto* row = reinterpret_cast<const std::uint32_t*>(bits + std::size_t(y) * stride);
        for (std::uint32_t x = 0; x < image.width; ++x)
            image.pixels.push_back(row[x] & 0x00FFFFFFu);
    }
    const std::filesystem::path path = std::filesystem::path(folder) / relative;
    std::error_code ec;
    // The error_code overload doesn't throw. A folder that could not be made shows up just below
    // as a failed write, which is reported there.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!Clipvane::WritePicFile(path.string(), image)) {
        std::fprintf(stderr, "objinfo_pictures: cannot write %s\n", path.string().c_str());
        g_failed = true;
    }
}

// Owns a surface and the context drawing on it, and releases both at the end of the scope. Pass it
// by reference, as HrAxes and HrStars do: a copy would share the two handles and its destructor
// would release them again.
struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    Canvas(int w, int h, Rgb background) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cr = cairo_create(surface);
        cairo_set_source_rgb(cr, background.r, background.g, background.b);
        cairo_paint(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The :: is needed because the member's own name hides the free function that does the work.
    void Save(const std::string& folder, const std::string& relative) { ::Save(surface, folder, relative); }
    void Color(Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }
    // Sets the font size on each call, so a size never carries over to the next text; the face and
    // the colour do carry over. y is the baseline, not the top of the letters.
    void Text(double x, double y, const char* text, double size = 10, bool centred = false) {
        cairo_set_font_size(cr, size);
        if (centred) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, text, &e);
            // Centres the ink rather than the advance width. With a width of 8 and a bearing of 1,
            // x = 100 becomes 95, and the visible letters run from 96 to 104.
            x -= e.width / 2 + e.x_bearing;
        }
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, text);
    }
    // A line of width 1 is centred on its coordinates, so callers add 0.5 to a whole row or
    // column: y = 10.5 fills row 10 exactly, while y = 10 would smear over rows 9 and 10.
    void Line(double x0, double y0, double x1, double y1, double width = 1) {
        cairo_set_line_width(cr, width);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    }
};

const Rgb kPanel{0.06, 0.07, 0.16};
const Rgb kInk{0.85, 0.88, 0.95};
const Rgb kDim{0.55, 0.6, 0.72};

// ---- magnitude scales

double MagRow(double m) { return std::trunc(std::trunc(m + 30) * 3.5); }

// The name is borrowed, not copied, so it must outlive the mark; string literals do. m is expected
// from -30 to just below +30, as a mark's row is not clamped when drawn.
struct Mark {
    double m;
    const char* name;
};

// A vertical scale from -30 (top) to +30: a bar from white to deep blue, ticks every 5
// magnitudes, and the named marks beside it.
void MagnitudeScale(const std::string& folder, const std::string& name, const std::vector<Mark>& marks) {
    Canvas c(80, 210, kPanel);
    cairo_pattern_t* bar = cairo_pattern_create_linear(0, 0, 0, 210);
    cairo_pattern_add_color_stop_rgb(bar, 0, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgb(bar, 0.5, 0.55, 0.65, 0.95);
    cairo_pattern_add_color_stop_rgb(bar, 1, 0.05, 0.08, 0.3);
    cairo_set_source(c.cr, bar);
    cairo_rectangle(c.cr, 4, 0, 10, 210);
    cairo_fill(c.cr);
    // The context holds its own reference to the source pattern, so this gives up just the one
    // made here.
    cairo_pattern_destroy(bar);
    c.Color(kDim);
    for (int m = -30; m <= 30; m += 5) {
        // MagRow(30) is 210, one row below the picture, so the last tick is pulled up to 209.5,
        // the centre of row 209. The first tick, for -30, is at 0.5.
        const double y = std::min(209.5, MagRow(m) + 0.5);
        c.Line(14, y, 19, y);
        char text[8];
        std::snprintf(text, sizeof text, "%+d", m);
        // The labels of the two end ticks are left out because their digits would be cut by the
        // picture's edge: the one for +30 would have its baseline at 212.5.
        if (m > -30 && m < 30)
            c.Text(20, y + 3, text, 7);
    }
    c.Color(kInk);
    for (const Mark& k : marks) {
        // MagRow drops the fraction twice, first of the magnitude and then of the row. For 4.83, m
        // + 30 = 34.83 becomes 34, and 34 x 3.5 = 119. Marks within the same whole magnitude
        // therefore share a row.
        const double y = MagRow(k.m) + 0.5;
        c.Line(40, y, 44, y);
        c.Text(46, y + 3, k.name, 7);
    }
    c.Save(folder, name);
}

// A legend of star images by brightness beside the scale's rows.
void BrightnessLegend(const std::string& folder, const std::string& name, bool absolute) {
    Canvas c(70, 210, kPanel);
    for (int m = -25; m <= 25; m += 5) {
        const double y = MagRow(m) + 0.5;
        // The radius shrinks by 0.55 for each step of 5 magnitudes: 6.0 at -25, 3.25 at 0. At +25
        // the formula gives 0.5, and the lower bound of 0.6 takes over.
        const double r = std::max(0.6, 6.0 - (m + 25) * 0.11);
        cairo_pattern_t* glow = cairo_pattern_create_radial(18, y, 0, 18, y, r * 1.8);
        cairo_pattern_add_color_stop_rgb(glow, 0, 1, 1, 0.95);
        // Full transparency at the rim lets the glow melt into the panel, so the edge of the
        // filled circle below doesn't show.
        cairo_pattern_add_color_stop_rgba(glow, 1, 0.7, 0.8, 1, 0);
        cairo_set_source(c.cr, glow);
        cairo_arc(c.cr, 18, y, r * 1.8, 0, 2 * kPi);
        cairo_fill(c.cr);
        cairo_pattern_destroy(glow);
    }
    c.Color(kDim);
    c.Text(32, 14, absolute ? "M" : "m", 9);
    c.Text(32, 200, absolute ? "abs." : "app.", 8);
    c.Save(folder, name);
}

// ---- Hertzsprung-Russell diagram

double ClassX(double code) { return 51 + std::trunc(182 * code / 70); }
// Fainter stars have larger M and lie lower. M = -8 gives row 42, M = 16 gives 252, and the Sun's
// 4.83 gives 12.83 x 8.75 + 42 = 154.26, cut to 154. Nothing is clamped, so callers keep m within
// -8 to 16.
double AbsY(double m) { return std::trunc((m + 8) * 8.75 + 42); }

Rgb ClassColour(double code) {
    // O blue-white .. M red, as the classes' colour indices go.
    static const Rgb stops[] = {{0.6, 0.7, 1.0}, {0.72, 0.8, 1.0}, {0.95, 0.95, 1.0}, {1.0, 1.0, 0.88},
                                {1.0, 0.93, 0.6}, {1.0, 0.75, 0.45}, {1.0, 0.5, 0.35}, {0.9, 0.35, 0.3}};
    // The eight stops lie at codes 0, 10, ... 70, and codes outside that range take the nearest
    // end colour.
    const double t = std::clamp(code / 10.0, 0.0, 7.0);
    // Capping i at 6 keeps stops[i + 1] inside the table. Code 70 gives t = 7, i = 6 and f = 1,
    // which is exactly the last stop. Code 42 gives i = 4 and f = 0.2, a fifth of the way from the
    // fifth stop to the sixth.
    const int i = std::min(6, static_cast<int>(t));
    const double f = t - i;
    return {stops[i].r + (stops[i + 1].r - stops[i].r) * f, stops[i].g + (stops[i + 1].g - stops[i].g) * f,
            stops[i].b + (stops[i + 1].b - stops[i].b) * f};
}

void HrAxes(Canvas& c) {
    c.Color(kDim);
    cairo_set_line_width(c.cr, 1);
    // The frame covers columns 50 and 234 and rows 41 and 253, just outside the plot area: ClassX
    // runs from 51 to 233 and AbsY from 42 to 252. Change it together with those two functions.
    cairo_rectangle(c.cr, 50.5, 41.5, 184, 212);
    cairo_stroke(c.cr);
    const char* letters = "OBAFGKM";
    for (int i = 0; i < 7; ++i) {
        const char t[2] = {letters[i], 0};
        c.Color(ClassColour(i * 10 + 5));
        // A letter stands at the middle of its class and the tick below at the start. For A (i =
        // 2) the letter is centred on x = 116, from code 25, and the tick is at 103, from code 20.
        c.Text(ClassX(i * 10 + 5), 266, t, 10, true);
        c.Color(kDim);
        c.Line(ClassX(i * 10) + 0.5, 253, ClassX(i * 10) + 0.5, 257);
    }
    for (int m = -8; m <= 16; m += 4) {
        char t[8];
        std::snprintf(t, sizeof t, "%+d", m);
        c.Line(46, AbsY(m) + 0.5, 50, AbsY(m) + 0.5);
        c.Text(22, AbsY(m) + 3.5, t, 8);
    }
    c.Text(8, 30, "M", 10);
    c.Text(100, 20, "spectral class", 9);
}

// Stars of the diagram's regions: the main sequence, the giants, the supergiants and the
// white dwarfs, as dots of their colours.
void HrStars(Canvas& c) {
    // A fixed seed restarts the same sequence on each call, so the diagrams with and without the
    // Sun show the same star field.
    unsigned seed = 12345;
    auto rnd = [&seed]() {
        // Unsigned arithmetic wraps around on overflow, which this generator relies on; a signed
        // type would make the overflow undefined.
        seed = seed * 1103515245u + 12345u;
        // Takes bits 8 to 23, since the lowest bits of such a generator repeat after short
        // periods. The result lies from 0 to 1, both ends included.
        return ((seed >> 8) & 0xFFFF) / 65535.0;
    };
    auto dot = [&](double code, double m) {
        // Keeps dots inside the frame. The four regions below stay within these limits as they are
        // now, so the test matters when their ranges are widened.
        if (code < 0 || code > 70 || m < -8 || m > 16)
            return;
        c.Color(ClassColour(code));
        cairo_arc(c.cr, ClassX(code) + 0.5, AbsY(m) + 0.5, 1.2, 0, 2 * kPi);
        cairo_fill(c.cr);
    };
    for (int i = 0; i < 420; ++i) {  // main sequence: M from about -6 (O5) to 15 (M8)
        // Codes run from 2 to 70. The band's middle goes from M = -5.4 at code 2 to 15 at code 70,
        // with a scatter of 0.8 either way.
        const double code = rnd() * 68 + 2;
        dot(code, -6 + code * 0.3 + (rnd() - 0.5) * 1.6);
    }
    for (int i = 0; i < 120; ++i) {  // giants
        // Giants brighten towards the cool end: the middle falls from M = 1.5 at code 42 to -1 at
        // code 67, scattered by up to 1.
        const double code = 42 + rnd() * 25;
        dot(code, 1.5 - (code - 42) * 0.1 + (rnd() - 0.5) * 2);
    }
    for (int i = 0; i < 60; ++i)  // supergiants
        dot(rnd() * 68, -7 + rnd() * 2);
    for (int i = 0; i < 50; ++i) {  // white dwarfs
        const double code = 5 + rnd() * 35;
        dot(code, 10 + code * 0.08 + (rnd() - 0.5) * 1.5);
    }
}

void HrDiagram(const std::string& folder, const std::string& name, bool withSun) {
    Canvas c(250, 270, kPanel);
    HrAxes(c);
    HrStars(c);
    if (withSun) {  // the Sun: G2 V, M = 4.83
        // Code 42 gives x = 51 + 109 = 160 and M = 4.83 gives row 154, so the ring is centred on
        // pixel (160, 154). It is drawn after the stars so that none of them covers it.
        const double x = ClassX(42) + 0.5, y = AbsY(4.83) + 0.5;
        c.Color({1.0, 0.85, 0.2});
        cairo_set_line_width(c.cr, 1.5);
        cairo_arc(c.cr, x, y, 5, 0, 2 * kPi);
        cairo_stroke(c.cr);
        cairo_arc(c.cr, x, y, 1.5, 0, 2 * kPi);
        cairo_fill(c.cr);
        c.Text(x + 8, y + 4, "Sun", 9);
    }
    c.Save(folder, name);
}

void SpectralStrip(const std::string& folder, const std::string& name) {
    Canvas c(250, 270, kPanel);
    HrAxes(c);
    for (int x = 51; x < 234; ++x) {
        // The inverse of ClassX, without its rounding: column 51 gives code 0, 142 gives 35 and
        // 233 gives 70. One line of width 1 per column fills the strip without gaps.
        const double code = (x - 51) * 70.0 / 182.0;
        c.Color(ClassColour(code));
        c.Line(x + 0.5, 120, x + 0.5, 180);
    }
    c.Save(folder, name);
}

// ---- galaxies

void Galaxy(const std::string& folder, const std::string& name, int kind) {
    Canvas c(80, 80, {0.02, 0.02, 0.06});
    cairo_t* cr = c.cr;
    // Puts the origin at the picture's centre, so the shapes below use offsets from it. The shift
    // is never undone, as the canvas ends with this function.
    cairo_translate(cr, 40, 40);
    if (kind == 0) {  // irregular: a few knots
        // Each knot is a centre x, y and a radius. The knots are translucent and fade out, so
        // where they overlap they blend into an uneven cloud.
        const double knots[][3] = {{-8, -5, 8}, {6, 3, 10}, {-2, 10, 6}, {12, -10, 5}, {-14, 8, 4}};
        for (const auto& k : knots) {
            cairo_pattern_t* p = cairo_pattern_create_radial(k[0], k[1], 0, k[0], k[1], k[2]);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.8, 0.85, 1, 0.9);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.35, 0.7, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, k[0], k[1], k[2], 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    } else if (kind == 1) {  // elliptical: a smooth oval
        cairo_save(cr);
        // The scale must come before the source is set: the gradient is then squeezed along with
        // the circle, and both become an oval 30 wide and 19.5 high from the centre.
        cairo_scale(cr, 1.0, 0.65);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 30);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.5, 0.3, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, 0, 30, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    } else {  // spiral (2) or barred spiral (3): two arms from a bulge or a bar
        cairo_set_source_rgba(cr, 0.6, 0.7, 1, 0.85);
        cairo_set_line_width(cr, 3);
        // In a barred spiral the arms begin at radius 12, where the bar ends. In a plain one they
        // begin at 4, hidden under the bulge of radius 8.
        const double start = kind == 3 ? 12 : 4;
        for (int arm = 0; arm < 2; ++arm) {
            // An arm winds through about 3.6 radians, a little over half a turn, while its radius
            // grows by 7 per radian. That takes a barred spiral to about 37, still inside the 40
            // from centre to edge.
            for (double t = 0; t < 3.6; t += 0.05) {
                const double r = start + t * 7;
                // The second arm is the first turned by half a circle. The factor 0.8 on y tilts
                // the disc slightly away from the viewer.
                const double a = t + arm * kPi;
                const double x = r * std::cos(a), y = r * std::sin(a) * 0.8;
                // t starts as an exact 0, so this comparison holds on the first pass and begins a
                // new path for the arm.
                if (t == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_stroke(cr);
        }
        if (kind == 3) {
            cairo_set_source_rgb(cr, 0.95, 0.9, 0.75);
            cairo_set_line_width(cr, 5);
            cairo_move_to(cr, -start, 0);
            cairo_line_to(cr, start, 0);
            cairo_stroke(cr);
        }
        // The bulge comes last, to cover the middle of the bar and the inner ends of a plain
        // spiral's arms.
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 8);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.8, 0.5, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, 0, 8, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    c.Save(folder, name);
}

// ---- nebula brightness scale and the formula

void NebulaScale(const std::string& folder, const std::string& name) {
    Canvas c(70, 120, kPanel);
    for (int y = 0; y < 120; ++y) {
        // v falls from 1 in the top row to 1/120 in the bottom one, so the bar goes from nearly
        // white to dark blue. Its colour changes evenly and is not tied to the class marks.
        const double v = 1.0 - y / 120.0;
        c.Color({0.15 + 0.75 * v, 0.2 + 0.6 * v, 0.3 + 0.5 * v});
        c.Line(4, y + 0.5, 16, y + 0.5);
    }
    c.Color(kInk);
    for (int b = 1; b <= 6; ++b) {
        char t[4];
        std::snprintf(t, sizeof t, "%d", b);
        c.Line(17, 20 * b - 11 + 0.5, 21, 20 * b - 11 + 0.5);
        c.Text(23, 20 * b - 11 + 3.5, t, 8);
    }
    c.Color(kDim);
    const struct {
        int row;
        const char* text;
    } opacity[] = {{106, "A"}, {75, "B"}, {28, "C"}};
    for (const auto& o : opacity) {
        c.Line(40, o.row + 0.5, 44, o.row + 0.5);
        c.Text(47, o.row + 3.5, o.text, 8);
    }
    c.Save(folder, name);
}

void Formula(const std::string& folder, const std::string& name) {
    Canvas c(200, 50, kPanel);
    c.Color(kInk);
    // Fractions and subscripts have no support in this text interface, so the pieces are placed by
    // hand. The new face stays in force until the next selection; Text changes just the size.
    cairo_select_font_face(c.cr, "serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
    c.Text(12, 30, "c = log", 16);
    c.Text(70, 22, "r", 14);
    c.Text(77, 26, "t", 9);
    c.Line(68, 27.5, 86, 27.5);
    c.Text(70, 42, "r", 14);
    c.Text(77, 46, "c", 9);
    cairo_select_font_face(c.cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    c.Color(kDim);
    c.Text(100, 22, "r  tidal radius", 9);
    c.Text(100, 38, "r  core radius", 9);
    c.Save(folder, name);
}

// ---- bodies of the solar system

struct Body {
    int number;
    const char* prefix;  // "Planet", "Moon", "Star"
    const char* folder;  // "Planets", "Moons"
    Rgb colour;
    int belts;      // bands across the disc
    double flatten; // polar flattening as drawn
    bool rings;
};

// A disc lit from the upper left, with belts, and the ring system of Saturn or Uranus.
void DrawBody(cairo_t* cr, const Body& b, double cx, double cy, double r) {
    // Draws one half of the ring. With y pointing down, angles 0 to pi are the lower half, which
    // passes in front of the disc, and pi to 2 pi the upper half behind it. Hence the order: back
    // half, disc, front half.
    auto ring = [&](bool front) {
        if (!b.rings)
            return;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, 0.32);
        // The stroke is made while the vertical squeeze is active, so the band narrows to 0.32 of
        // its width in front and behind but keeps it at the sides. Its outer edge lies at 1.75 r +
        // 0.14 r = 1.89 r.
        cairo_set_line_width(cr, r * 0.28);
        cairo_set_source_rgba(cr, 0.85, 0.78, 0.6, 0.85);
        cairo_arc(cr, 0, 0, r * 1.75, front ? 0 : kPi, front ? kPi : 2 * kPi);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    ring(false);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 1.0 - b.flatten);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    // The flattened disc becomes the clip, so the paints and belt rectangles below need no shape
    // of their own. The restore after the shading lifts it; otherwise the front half of the ring
    // would be cut off at the disc.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, b.colour.r, b.colour.g, b.colour.b);
    cairo_paint(cr);
    for (int i = 0; i < b.belts; ++i) {
        // The disc's height is split into equal zones with a belt near the middle of each: with 8
        // belts the first lies at -0.875 r. Odd belts are darker than even ones. Zero belts skip
        // the loop, so the divisions by b.belts are never reached.
        const double y = -r + (2 * r) * (i + 0.5) / b.belts;
        cairo_set_source_rgba(cr, 0.35, 0.22, 0.12, (i % 2) ? 0.28 : 0.12);
        cairo_rectangle(cr, -r, y - r / (b.belts * 2.5), 2 * r, r / (b.belts * 1.3));
        cairo_fill(cr);
    }
    // The inner circle sits up and to the left and the outer one is centred on the body, which
    // places the highlight off centre. The white fades out at 0.6 and black then builds up towards
    // the rim. The outer radius of 1.15 r keeps the full 0.75 black just beyond the disc.
    cairo_pattern_t* shade = cairo_pattern_create_radial(-r * 0.35, -r * 0.35, r * 0.1, 0, 0, r * 1.15);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(shade, 0.6, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.75);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    ring(true);
}

void SunDisc(cairo_t* cr, double cx, double cy, double r) {
    // The glow starts at the disc's edge. Inside r the gradient is padded with its first colour,
    // which the opaque disc drawn afterwards covers. Pictures need room for 1.5 r: 57 of 60 in the
    // small one, all 120 of 120 in the large one.
    cairo_pattern_t* corona = cairo_pattern_create_radial(cx, cy, r, cx, cy, r * 1.5);
    cairo_pattern_add_color_stop_rgba(corona, 0, 1, 0.85, 0.4, 0.7);
    cairo_pattern_add_color_stop_rgba(corona, 1, 1, 0.6, 0.2, 0);
    cairo_set_source(cr, corona);
    cairo_arc(cr, cx, cy, r * 1.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(corona);
    cairo_pattern_t* limb = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(limb, 0, 1, 0.97, 0.8);
    cairo_pattern_add_color_stop_rgb(limb, 0.8, 1, 0.82, 0.35);
    cairo_pattern_add_color_stop_rgb(limb, 1, 0.95, 0.55, 0.15);
    cairo_set_source(cr, limb);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(limb);
}

void BodyPictures(const std::string& folder) {
    // Each row yields two files named from its folder, prefix and number, such as
    // Planets/Planet_PD_5.pic and Planets/Planet_RM_5.pic. The number also seeds the star
    // background, so changing it changes that picture too.
    const Body bodies[] = {
        {1, "Planet", "Planets", {0.62, 0.6, 0.58}, 0, 0, false},
        {2, "Planet", "Planets", {0.93, 0.86, 0.62}, 3, 0, false},
        {3, "Planet", "Planets", {0.2, 0.42, 0.78}, 0, 0.0034, false},
        {4, "Planet", "Planets", {0.8, 0.36, 0.18}, 0, 0.006, false},
        {5, "Planet", "Planets", {0.86, 0.74, 0.58}, 8, 0.065, false},
        {6, "Planet", "Planets", {0.9, 0.8, 0.55}, 6, 0.098, true},
        {7, "Planet", "Planets", {0.6, 0.85, 0.88}, 0, 0.023, true},
        {8, "Planet", "Planets", {0.28, 0.45, 0.9}, 2, 0.017, false},
        {9, "Planet", "Planets", {0.75, 0.65, 0.55}, 0, 0, false},
        {301, "Moon", "Moons", {0.7, 0.7, 0.68}, 0, 0, false},
        {501, "Moon", "Moons", {0.92, 0.78, 0.35}, 0, 0, false},
        {502, "Moon", "Moons", {0.85, 0.82, 0.75}, 0, 0, false},
        {503, "Moon", "Moons", {0.6, 0.56, 0.5}, 0, 0, false},
        {504, "Moon", "Moons", {0.42, 0.38, 0.34}, 0, 0, false},
        {606, "Moon", "Moons", {0.85, 0.62, 0.3}, 0, 0, false},
    };
    for (const Body& b : bodies) {
        char name[96];
        {  // page 400: the disc
            Canvas c(120, 120, {0, 0, 0});
            // Ringed bodies are drawn smaller because the ring reaches 1.89 r: 30 gives 56.7,
            // within the 60 available, while 48 would give about 91. The larger view follows the
            // same rule with 55 and 95.
            DrawBody(c.cr, b, 60, 60, b.rings ? 30 : 48);
            std::snprintf(name, sizeof name, "%s/%s_PD_%d.pic", b.folder, b.prefix, b.number);
            c.Save(folder, name);
        }
        {  // page 500: a larger view against the stars
            Canvas c(320, 240, {0, 0, 0.02});
            // The seed depends on the body alone, so a body keeps its star field from run to run
            // while different bodies get different ones.
            unsigned seed = 77u + static_cast<unsigned>(b.number);
            for (int i = 0; i < 90; ++i) {
                seed = seed * 1103515245u + 12345u;
                const double x = (seed >> 8) % 320;
                seed = seed * 1103515245u + 12345u;
                const double y = (seed >> 8) % 240;
                // Opacity runs from 0.3 to 0.89 in steps of 0.01, taken from the same state as y,
                // so it costs no further step of the generator.
                cairo_set_source_rgba(c.cr, 1, 1, 1, 0.3 + ((seed >> 4) % 60) / 100.0);
                cairo_rectangle(c.cr, x, y, 1, 1);
                cairo_fill(c.cr);
            }
            DrawBody(c.cr, b, 160, 120, b.rings ? 55 : 95);
            std::snprintf(name, sizeof name, "%s/%s_RM_%d.pic", b.folder, b.prefix, b.number);
            c.Save(folder, name);
        }
    }
    {
        Canvas c(120, 120, {0, 0, 0});
        SunDisc(c.cr, 60, 60, 38);
        c.Save(folder, "Planets/Star_PD_10.pic");
    }
    {
        Canvas c(320, 240, {0, 0, 0.02});
        SunDisc(c.cr, 160, 120, 80);
        c.Save(folder, "Planets/Star_RM_10.pic");
    }
    {  // the default picture: a ringed planet with two moons
        Canvas c(120, 120, {0, 0, 0.03});
        // DrawBody uses just the colour, belts, flattening and rings, so the number and the two
        // names can stay blank here; the file name is given directly.
        const Body generic{0, "", "", {0.7, 0.66, 0.6}, 3, 0.05, true};
        DrawBody(c.cr, generic, 60, 62, 26);
        DrawBody(c.cr, Body{0, "", "", {0.7, 0.7, 0.7}, 0, 0, false}, 18, 22, 6);
        DrawBody(c.cr, Body{0, "", "", {0.8, 0.75, 0.6}, 0, 0, false}, 100, 98, 4);
        c.Save(folder, "Default/RngsMns.pic");
    }
}

// ---- pictures of the sky diary's events (PNG: the events page shows them in an image box)

constexpr int kEventSize = 44;  // inside the page's 46 x 46 box with its border

// Writes the surface as a PNG at folder/relative (folders made as needed).
void SavePng(cairo_surface_t* s, const std::string& folder, const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(folder) / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // A failure is printed and noted in g_failed, then the remaining pictures are still attempted,
    // as with the ".pic" files.
    if (cairo_surface_write_to_png(s, path.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "objinfo_pictures: cannot write %s\n", path.string().c_str());
        g_failed = true;
    }
}

// A few faint stars behind an event picture, the same on every picture.
void EventStars(cairo_t* cr) {
    unsigned seed = 2024u;
    for (int i = 0; i < 14; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % kEventSize;
        seed = seed * 1103515245u + 12345u;
        const double y = (seed >> 8) % kEventSize;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + ((seed >> 4) % 40) / 100.0);
        cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
    }
}

// The Moon's disc at (cx, cy), radius r, lit by the given fraction of the phase cycle
// (0 new, 0.25 first quarter, 0.5 full, 0.75 last quarter), as seen from the northern
// hemisphere (waxing on the right). The dark side keeps a faint earthshine.
void MoonPhase(cairo_t* cr, double cx, double cy, double r, double cycle) {
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    // The sign tells crescent from gibbous and the size gives the terminator's half-width. At
    // cycle 0.125, k is about 0.71: a crescent whose inner edge lies 0.71 r from the middle.
    const double k = std::cos(2 * kPi * cycle);  // terminator's half-width: 1 new, -1 full
    const bool waxing = cycle < 0.5;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // An arc is joined by a line to any current point, so the outline has to start from an empty
    // path.
    cairo_new_path(cr);
    // The lit limb (the right half while waxing, the left half while waning), then back
    // along the terminator, half an ellipse of half-width |k| r: on the limb's side of the
    // middle before the quarter (a crescent), on the other side after it (gibbous).
    const double sx = std::max(std::abs(k), 1e-3);
    const bool crescent = k > 0;
    if (waxing) {
        cairo_arc(cr, 0, 0, r, -kPi / 2, kPi / 2);
        // Points already in the path are fixed, so scaling after the limb squeezes just the
        // terminator. Both arcs meet at the top and bottom of the disc, where x is 0 and the scale
        // has no effect, so the outline has no gap.
        cairo_scale(cr, sx, 1.0);
        if (crescent)
            cairo_arc_negative(cr, 0, 0, r, kPi / 2, -kPi / 2);
        else
            cairo_arc(cr, 0, 0, r, kPi / 2, 3 * kPi / 2);
    } else {
        cairo_arc(cr, 0, 0, r, kPi / 2, 3 * kPi / 2);
        cairo_scale(cr, sx, 1.0);
        // Cycle 0.5 comes through this waning branch with k = -1: left half plus right half make
        // the full disc. Cycle 0 takes the waxing branch with k = 1, where the way back retraces
        // the limb and encloses nothing, so no part is lit.
        if (crescent)
            cairo_arc_negative(cr, 0, 0, r, 3 * kPi / 2, kPi / 2);
        else
            cairo_arc(cr, 0, 0, r, -kPi / 2, kPi / 2);
    }
    cairo_close_path(cr);
    // The path is not part of the saved state, so the outline survives this and is filled with the
    // scale and shift gone.
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.92, 0.91, 0.84);
    cairo_fill_preserve(cr);
    // The maria, on the lit part only.
    cairo_save(cr);
    // Uses the outline kept by cairo_fill_preserve and clears it, so the first spot below starts a
    // fresh path. At new moon the outline has no area and no spot appears.
    cairo_clip(cr);
    // Offsets from the disc's centre and radii, all as fractions of r, so the spots grow with the
    // disc.
    const struct {
        double x, y, s;
    } maria[] = {{-0.25, -0.3, 0.22}, {0.2, -0.15, 0.18}, {-0.05, 0.25, 0.16}, {0.35, 0.3, 0.1}};
    for (const auto& m : maria) {
        cairo_set_source_rgba(cr, 0.35, 0.35, 0.38, 0.35);
        cairo_arc(cr, cx + m.x * r, cy + m.y * r, m.s * r, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void EventPictures(const std::string& folder) {
    const struct {
        double cycle;
        const char* name;
    } phases[] = {{0.0, "Events/MoonNew.png"},
                  {0.25, "Events/MoonFirstQuarter.png"},
                  {0.5, "Events/MoonFull.png"},
                  {0.75, "Events/MoonLastQuarter.png"}};
    for (const auto& p : phases) {
        Canvas c(kEventSize, kEventSize, {0, 0, 0.04});
        EventStars(c.cr);
        MoonPhase(c.cr, kEventSize / 2.0, kEventSize / 2.0, 17, p.cycle);
        SavePng(c.surface, folder, p.name);
    }
    {  // a total solar eclipse: the corona around the Moon's black disc
        Canvas c(kEventSize, kEventSize, {0.01, 0.02, 0.08});
        EventStars(c.cr);
        const double m = kEventSize / 2.0;
        // The glow runs from the dark disc's edge at 12 out to 22, the border of the picture,
        // where it has faded to nothing.
        cairo_pattern_t* corona = cairo_pattern_create_radial(m, m, 12, m, m, 22);
        cairo_pattern_add_color_stop_rgba(corona, 0, 1, 0.97, 0.88, 0.95);
        cairo_pattern_add_color_stop_rgba(corona, 0.35, 0.9, 0.88, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(corona, 1, 0.6, 0.7, 1, 0);
        cairo_set_source(c.cr, corona);
        cairo_arc(c.cr, m, m, 22, 0, 2 * kPi);
        cairo_fill(c.cr);
        cairo_pattern_destroy(corona);
        // Prominences at the limb.
        cairo_set_source_rgb(c.cr, 0.95, 0.25, 0.3);
        // Both spots are centred about 12.3 and 12.2 from the middle, almost on the limb. The
        // black disc is drawn after them and hides their inner halves, leaving small bumps on its
        // edge.
        cairo_arc(c.cr, m + 9.2, m - 8.2, 1.6, 0, 2 * kPi);
        cairo_fill(c.cr);
        cairo_arc(c.cr, m - 11.8, m + 3, 1.2, 0, 2 * kPi);
        cairo_fill(c.cr);
        cairo_set_source_rgb(c.cr, 0, 0, 0);
        cairo_arc(c.cr, m, m, 12, 0, 2 * kPi);
        cairo_fill(c.cr);
        SavePng(c.surface, folder, "Events/SolarEclipse.png");
    }
    {  // a total lunar eclipse: the Moon copper-red in the Earth's umbra, lit at one edge
        Canvas c(kEventSize, kEventSize, {0, 0, 0.04});
        EventStars(c.cr);
        const double m = kEventSize / 2.0;
        // The dark centre is shifted down and to the left, so the brighter outer quarter of the
        // gradient is about 5.7 pixels wide at the upper right but just 1.8 at the lower left.
        cairo_pattern_t* umbra = cairo_pattern_create_radial(m - 6, m + 5, 2, m, m, 17);
        cairo_pattern_add_color_stop_rgb(umbra, 0, 0.42, 0.13, 0.06);
        cairo_pattern_add_color_stop_rgb(umbra, 0.75, 0.62, 0.24, 0.1);
        cairo_pattern_add_color_stop_rgb(umbra, 1, 0.86, 0.52, 0.3);
        cairo_set_source(c.cr, umbra);
        cairo_arc(c.cr, m, m, 17, 0, 2 * kPi);
        cairo_fill(c.cr);
        cairo_pattern_destroy(umbra);
        SavePng(c.surface, folder, "Events/LunarEclipse.png");
    }
}

// Draws the complete ".pic" set; the diary's PNG pictures have their own command. The paths are
// fixed names under the folder, and the result is 1 if any of the writes failed.
int DrawAll(const std::string& folder) {
    // Labels are not kept apart automatically, so marks need enough distance. The closest pair
    // here, -4.6 and -1.46, lands on rows 87 and 98, which leaves room for text of size 7.
    const std::vector<Mark> apparent = {{-26.74, "Sun"}, {-12.7, "Moon"}, {-4.6, "Venus"}, {-1.46, "Sirius"},
                                        {6, "eye"},       {14, "Pluto"},   {24, "large"},  {29, "Hubble"}};
    const std::vector<Mark> absolute = {{-9, "Rigel"}, {0.6, "Vega"}, {4.83, "Sun"}, {11.3, "Sirius B"},
                                        {15.5, "Proxima"}};
    const std::vector<Mark> clusters = {{-10, "rich"}, {-5, "open"}, {0, "poor"}};
    const std::vector<Mark> nebulae = {{-2, "bright"}, {8, "PN"}, {15, "centre"}};
    MagnitudeScale(folder, "Stars/Star_01.pic", apparent);
    MagnitudeScale(folder, "Stars/Star_02.pic", absolute);
    MagnitudeScale(folder, "DSO/AbsMagn.pic", clusters);
    MagnitudeScale(folder, "DSO/PNMagn.pic", nebulae);
    MagnitudeScale(folder, "Sun/SunMag1.pic", {{-26.74, "Sun"}, {-12.7, "Moon"}, {-1.46, "Sirius"}});
    MagnitudeScale(folder, "Sun/SunMag2.pic", {{4.83, "Sun"}, {-9, "Rigel"}, {15.5, "Proxima"}});
    BrightnessLegend(folder, "Stars/Skala_1.pic", false);
    BrightnessLegend(folder, "Stars/Skala_2.pic", true);
    HrDiagram(folder, "Stars/Star_04.pic", false);
    HrDiagram(folder, "Sun/Sun2DPlt.pic", true);
    SpectralStrip(folder, "DSO/Ds_04.pic");
    Galaxy(folder, "DSO/Gal_IR.pic", 0);
    Galaxy(folder, "DSO/Gal_EL.pic", 1);
    Galaxy(folder, "DSO/Gal_SP.pic", 2);
    Galaxy(folder, "DSO/Gal_SB.pic", 3);
    NebulaScale(folder, "DSO/BrNebBrt.pic");
    Formula(folder, "Formulas/Form_02.pic");
    BodyPictures(folder);
    return g_failed ? 1 : 0;
}

// Hands the PNG decoder exactly the bytes it asks for. A short read, whether from the end of the
// file or an error, counts as a failure, so a truncated file is rejected.
cairo_status_t ReadFile(void* closure, unsigned char* data, unsigned int length) {
    return std::fread(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                     : CAIRO_STATUS_READ_ERROR;
}

int PngToPic(const char* in, const char* out) {
    std::FILE* f = std::fopen(in, "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "objinfo_pictures: cannot open %s\n", in);
        return 1;
    }
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadFile, f);
    // The picture is decoded completely by the call above, so the file can be closed before the
    // result is checked.
    std::fclose(f);
    // On failure cairo returns a surface in an error state, not a null pointer, so the status has
    // to be asked. That surface is destroyed like any other.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "objinfo_pictures: %s is not a PNG picture\n", in);
        cairo_surface_destroy(s);
        return 1;
    }
    // Flatten onto black (a premultiplied pixel's colour is its colour over black).
    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(s),
                                                       cairo_image_surface_get_height(s));
    // The RGB24 copy also gives Save the 32-bit pixels it reads, whatever format the PNG was
    // loaded in. White at half opacity, stored as 0x80808080, ends up as 0x808080.
    cairo_t* cr = cairo_create(flat);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // Joining "." with a relative name leaves it relative to the current folder, while an absolute
    // name replaces the "." altogether, so both kinds of output path work.
    Save(flat, ".", out);
    cairo_surface_destroy(flat);
    return g_failed ? 1 : 0;
}

}  // namespace

// Returns 0 on success, 1 when a picture could not be read or written, and 2 for a wrong call. The
// argument count must match exactly, so a surplus argument brings up the usage text instead of
// being ignored.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "all") == 0)
        return DrawAll(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "diary") == 0) {
        EventPictures(argv[2]);
        return g_failed ? 1 : 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "png2pic") == 0)
        return PngToPic(argv[2], argv[3]);
    std::fprintf(stderr, "usage: objinfo_pictures all <folder>\n       objinfo_pictures diary <folder>\n"
                         "       objinfo_pictures png2pic <in.png> <out.pic>\n");
    return 2;
}
