// qvmedia: draws the pictures that the start logo, the introduction and the lectures show,
// as ".pic" files.
//
//   qvmedia <media folder>      writes Start/*.pic, intro/*.pic, Lectures/Fwm_cntr.pic and
//                               Lectures/LectN/*.pic below the folder
//
// Every picture is drawn here with cairo; the scripts that show them are authored as text
// beside the program's resources.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "PicFile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Draw = std::function<void(cairo_t*, double w, double h)>;

// Creates missing folders, lets draw paint a fresh w by h surface, then copies the pixels into a
// PicImage and saves it. The size reaches draw as doubles, so pictures can place things by
// fractions of it.
bool Write(const std::filesystem::path& file, int w, int h, const Draw& draw) {
    std::filesystem::create_directories(file.parent_path());
    // RGB24 still uses 32 bits for each pixel and leaves the top 8 undefined, which is why the
    // copy below masks with 0xFFFFFF.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    draw(cr, w, h);
    cairo_destroy(cr);
    // Drawing may be pending inside cairo until the flush; the pixel memory may be read directly
    // only after it.
    cairo_surface_flush(surface);
    Clipvane::PicImage image;
    image.width = std::uint32_t(w);
    image.height = std::uint32_t(h);
    image.pixels.resize(std::size_t(w) * std::size_t(h));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may be larger than 4 * w, so each row is found from data + y *
    // stride. The image itself is packed, top row first, with no padding.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    // The data pointer belongs to the surface, so the surface must live until the copy is
    // complete.
    cairo_surface_destroy(surface);
    if (!Clipvane::WritePicFile(file.string(), image)) {
        std::fprintf(stderr, "qvmedia: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0xFFC08A gives 1.0, 0.753 and 0.541. The colour
// stays the current source until another call replaces it, and Glow, Planet and Text all do.
void Rgb(cairo_t* cr, unsigned rgb, double a = 1) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a);
}

// Only adds a circle to the path; the caller fills, strokes or clips it. The new sub-path stops
// cairo from joining the circle to the current point with a straight line.
void Disc(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Both stops have the same colour and only the opacity falls to zero, so the rim fades out without
// a dark ring. The fill takes in whatever path is pending, so callers must finish their own path
// first. The gradient is still the current source on return.
void Glow(cairo_t* cr, double x, double y, double r, unsigned rgb, double a = 1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a);
    cairo_pattern_add_color_stop_rgba(p, 1, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, 0);
    cairo_set_source(cr, p);
    Disc(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The soft halo reaches 2.6 r and the white core 0.6 r, so only the halo shows the tint.
void Star(cairo_t* cr, double x, double y, double r, unsigned rgb = 0xFFFFF4) {
    Glow(cr, x, y, r * 2.6, rgb, 0.9);
    Rgb(cr, 0xFFFFFF);
    Disc(cr, x, y, r * 0.6);
    cairo_fill(cr);
}

// A night sky: a vertical gradient and seeded stars, most faint, a few bright.
void NightSky(cairo_t* cr, double w, double h, unsigned seed, int count = 260, unsigned top = 0x02040E,
              unsigned bottom = 0x0C1638) {
    // The gradient runs down the full height and is painted over the whole surface, so it wipes
    // out anything drawn before. Pictures call this first.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, ((top >> 16) & 255) / 255.0, ((top >> 8) & 255) / 255.0, (top & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((bottom >> 16) & 255) / 255.0, ((bottom >> 8) & 255) / 255.0,
                                     (bottom & 255) / 255.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A fixed seed repeats the same stars on each run, so a rebuilt picture does not change.
    // Adding or removing a random draw shifts all the stars after it.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < count; ++i) {
        const double x = u(random) * w, y = u(random) * h, m = u(random);
        // One draw m sets both size and opacity. About 3 in 100 stars get radius 1.6, 12 in 100
        // get 0.9 and the rest 0.5; m = 0.5 gives a small star with opacity 0.675.
        const double r = m > 0.97 ? 1.6 : m > 0.85 ? 0.9 : 0.5;
        const unsigned colours[] = {0xFFFFFF, 0xCFDDFF, 0xFFF1D6, 0xFFD2A8};
        Rgb(cr, colours[i % 4], 0.35 + 0.65 * m);
        Disc(cr, x, y, r);
        cairo_fill(cr);
    }
}

// y is the baseline, not the top of the letters. With centred false, x is the pen's starting
// point.
void Text(cairo_t* cr, const char* text, double x, double y, double size, unsigned rgb, bool bold = false,
          bool centred = true) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    Rgb(cr, rgb);
    // Centres the visible ink, not the advance width. With x = 100, a width of 40 and a bearing of
    // 2, the pen starts at 78 and the ink covers 80 to 120.
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, text);
}

// Leaves its colour and line width set, so a later stroke that wants others must set them itself.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned rgb, double width, double a = 1) {
    Rgb(cr, rgb, a);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Adds a unit circle to the path through a shifted, turned and scaled matrix. The matrix is
// restored before the caller strokes, so the pen keeps an even width instead of being stretched
// with the shape. Both radii must be non-zero, because a zero scale puts the context into an error
// state. Since y points down, a negative angle raises the right end.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// A lit body: the day side towards the light (angle of the light, radians), shaded.
void LitBody(cairo_t* cr, double x, double y, double r, double light, unsigned day, unsigned night = 0x101018) {
    // The whole disc is painted in the night colour first; the day side is then laid over it
    // inside a clip of the same circle.
    Rgb(cr, night);
    Disc(cr, x, y, r);
    cairo_fill(cr);
    cairo_save(cr);
    Disc(cr, x, y, r);
    cairo_clip(cr);
    // Angles run counter-clockwise from the right while y points down, so the sine is subtracted:
    // light 0 comes from the right, pi / 2 from above and pi from the left.
    const double lx = x + std::cos(light) * r * 0.9, ly = y - std::sin(light) * r * 0.9;
    cairo_pattern_t* p = cairo_pattern_create_linear(lx, ly, x - std::cos(light) * r, y + std::sin(light) * r);
    cairo_pattern_add_color_stop_rgba(p, 0, ((day >> 16) & 255) / 255.0, ((day >> 8) & 255) / 255.0, (day & 255) / 255.0, 1);
    // The opacity drops from 0.9 to 0 between 50% and 52% of the gradient, which draws a narrow
    // terminator. The axis runs from 0.9 r on the lit side to r on the dark side, so the edge lies
    // just beyond the centre, 0.05 r to 0.09 r into the dark half.
    cairo_pattern_add_color_stop_rgba(p, 0.5, ((day >> 16) & 255) / 255.0, ((day >> 8) & 255) / 255.0, (day & 255) / 255.0, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.52, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Lifts the clip; without this all later drawing would be confined to this body's disc.
    cairo_restore(cr);
}

// The Moon's face at a phase angle (0 new, pi full) lit from the right, as seen from the Earth.
void MoonPhase(cairo_t* cr, double x, double y, double r, double phase) {
    // The dark disc lies under the lit shape, so the unlit part still covers the stars behind it.
    // phase must lie in 0 to pi: the cosine repeats beyond that and would light the wrong side.
    Rgb(cr, 0x1A1A22);
    Disc(cr, x, y, r);
    cairo_fill(cr);
    const double k = std::cos(phase);  // terminator's half-width as a fraction of r (signed)
    // The lit share of the disc is (1 - k) / 2. Phase 1.1 gives k = 0.45 and a crescent of about
    // 27%; phase 2.0 gives k = -0.42 and a gibbous Moon of about 71%.
    cairo_save(cr);
    cairo_new_path(cr);
    // The lit limb: the right half; the terminator: a half-ellipse of half-width |k| r.
    cairo_arc(cr, x, y, r, -kPi / 2, kPi / 2);
    // The limb arc ends at the bottom of the disc, and the terminator runs from there back to the
    // top. Keeping that direction makes the two arcs one closed outline.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // At a quarter k is nearly 0; the floor of 0.001 keeps the matrix invertible while the
    // terminator still looks straight.
    cairo_scale(cr, std::max(std::fabs(k), 1e-3), 1);
    if (k > 0) cairo_arc_negative(cr, 0, 0, r, kPi / 2, -kPi / 2);  // crescent: the terminator bulges right
    else cairo_arc(cr, 0, 0, r, kPi / 2, 3 * kPi / 2);             // gibbous: it bulges left
    // Undoes only the squeeze. Points already in the path keep their places, so the outline can be
    // closed and filled as usual.
    cairo_restore(cr);
    cairo_close_path(cr);
    Rgb(cr, 0xEDE6CF);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a dark, uneven skyline as a polygon from the bottom left corner, along the ridge and down
// to the bottom right. It hides what lies below it, so callers draw the sky first and any labels
// on the ground afterwards.
void Horizon(cairo_t* cr, double w, double h, double level, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    Rgb(cr, 0x06080A);
    cairo_move_to(cr, 0, h);
    double y = level;
    // Widths of 400 and 480 give whole steps of 10 and 12, so the loop lands on x == w and the
    // ridge reaches the right edge.
    for (double x = 0; x <= w; x += w / 40) {
        // Each step moves the ridge by at most 1.2% of the height. The clamp keeps the walk from
        // drifting: no more than 5% above level and 3% below it, y pointing down.
        y = std::clamp(y + u(random) * h * 0.012, level - h * 0.05, level + h * 0.03);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Orion as seen in the evening sky: the seven bright stars with lines between them.
void Orion(cairo_t* cr, double cx, double cy, double scale, bool figure) {
    struct { double ra, dec, mag; unsigned rgb; } stars[] = {
        {5.919, 7.41, 0.5, 0xFFC08A},   // Betelgeuse
        {5.418, 6.35, 1.6, 0xCFDDFF},   // Bellatrix
        {5.603, -1.20, 1.7, 0xCFDDFF},  // Alnilam
        {5.533, -0.30, 2.2, 0xCFDDFF},  // Mintaka
        {5.679, -1.94, 1.8, 0xCFDDFF},  // Alnitak
        {5.796, -9.67, 2.1, 0xCFDDFF},  // Saiph
        {5.242, -8.20, 0.1, 0xBFD3FF},  // Rigel
    };
    // Turns hours of right ascension into degrees (15 to the hour) and flips the sign, because
    // right ascension grows to the left when north is up. The figure is centred on 5.6 h and -1
    // degree. At scale 13 the first star lands 62 pixels left of cx and 109 above cy.
    auto at = [&](int i, double& x, double& y) {
        x = cx - (stars[i].ra - 5.6) * 15 * scale;
        y = cy - (stars[i].dec + 1.0) * scale;
    };
    if (figure) {
        // The pairs are indices into stars, so reordering that table means changing them too. The
        // lines come first so that the stars cover their ends.
        const int lines[][2] = {{0, 1}, {1, 3}, {0, 4}, {3, 2}, {2, 4}, {4, 5}, {3, 6}, {5, 6}};
        for (const auto& l : lines) {
            double x0, y0, x1, y1;
            at(l[0], x0, y0);
            at(l[1], x1, y1);
            Line(cr, x0, y0, x1, y1, 0x4A78C8, 1.4, 0.8);
        }
    }
    for (int i = 0; i < 7; ++i) {
        double x, y;
        at(i, x, y);
        // A smaller magnitude is a brighter star, so the radius falls as it grows: 0.1 gives 3.3
        // and 2.2 gives 1.2. A star added here needs a magnitude below 3.4 to keep its radius
        // positive.
        Star(cr, x, y, 3.4 - stars[i].mag, stars[i].rgb);
    }
}

// Shades a ball lit from the upper left, whatever else the picture shows; where the side facing
// the Sun matters, the pictures use LitBody.
void Planet(cairo_t* cr, double x, double y, double r, unsigned rgb) {
    Glow(cr, x, y, r * 2.2, rgb, 0.25);
    // The inner circle sits 0.4 r up and to the left of the centre, which places the highlight off
    // centre.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
    // Dividing by 200 brightens the highlight and by 400 darkens the rim. A channel of 200 runs
    // from 1.0 to 0.5; one of 255 is capped at 1.0 and falls to 0.64.
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, ((rgb >> 16) & 255) / 200.0), std::min(1.0, ((rgb >> 8) & 255) / 200.0),
                                     std::min(1.0, (rgb & 255) / 200.0));
    cairo_pattern_add_color_stop_rgb(p, 1, ((rgb >> 16) & 255) / 400.0, ((rgb >> 8) & 255) / 400.0, (rgb & 255) / 400.0);
    cairo_set_source(cr, p);
    Disc(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The wide glow of 3 r lies under the narrower one that Planet adds at 2.2 r, so the light falls
// off in two steps.
void Sun(cairo_t* cr, double x, double y, double r) {
    Glow(cr, x, y, r * 3, 0xFFD070, 0.5);
    Planet(cr, x, y, r, 0xFFE890);
}

// A band of unresolved starlight across the picture along a tilted line, with dark lanes.
void MilkyWayBand(cairo_t* cr, double w, double h, double tilt, unsigned seed) {
    std::mt19937 random(seed);
    // The spread across the band is normal with a deviation of 8% of the height, so the band is
    // dense in the middle and has no hard edge.
    std::normal_distribution<double> across(0, h * 0.08);
    std::uniform_real_distribution<double> along(-0.1, 1.1), u(0, 1);
    // From here x runs along the band and y across it, with the origin at the centre of the
    // picture; only the rotation knows about the tilt.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, tilt);
    for (int i = 0; i < 1600; ++i) {
        // x reaches 0.84 w to either side of the centre. Half the diagonal of a square picture is
        // 0.71 w, so a tilted band still runs out to the corners.
        const double x = (along(random) - 0.5) * w * 1.4, y = across(random);
        // A single glow at opacity 0.05 is hardly visible; the haze comes from many of them
        // overlapping.
        Glow(cr, x, y, 6 + u(random) * 10, 0xBFC8E8, 0.05);
    }
    for (int i = 0; i < 900; ++i) {
        const double x = (along(random) - 0.5) * w * 1.4, y = across(random) * 0.8;
        Rgb(cr, 0xFFFFFF, 0.3 + 0.7 * u(random));
        Disc(cr, x, y, 0.5 + 0.4 * u(random));
        cairo_fill(cr);
    }
    // The dark patches come last so that they cover both haze and stars, and they spread only 0.3
    // times as far, which keeps them along the middle of the band.
    for (int i = 0; i < 60; ++i) {
        const double x = (along(random) - 0.5) * w * 1.2, y = across(random) * 0.3;
        Glow(cr, x, y, 8 + u(random) * 8, 0x05060C, 0.35);
    }
    cairo_restore(cr);
}

// Paints no background of its own; the caller draws the sky first.
void Spiral(cairo_t* cr, double cx, double cy, double size, double tilt, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> n(0, 1);
    std::uniform_real_distribution<double> u(0, 1);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Squeezing y by tilt turns the round disc into one seen at a slant. tilt must not be 0, and
    // the glows are flattened along with the arms.
    cairo_scale(cr, 1, tilt);
    Glow(cr, 0, 0, size * 0.35, 0xFFE8B0, 0.9);
    for (int arm = 0; arm < 2; ++arm)
        for (int i = 0; i < 1400; ++i) {
            const double t = u(random) * 3.2;
            // The radius grows exponentially with t, which makes a logarithmic spiral: 0.12 size
            // at t = 0 and about 0.70 size at t = 3.2.
            const double r = size * 0.12 * std::exp(0.55 * t);
            if (r > size) continue;
            // An arm winds 1.9 radians for each unit of t, close to one full turn at 3.2. The
            // second arm is the first turned by half a circle, and the normal term gives the arms
            // their width.
            const double a = t * 1.9 + arm * kPi + n(random) * 0.18;
            const double x = r * std::cos(a) + n(random) * 3, y = r * std::sin(a) + n(random) * 3;
            // About 15 in 100 points become larger, bluer and stronger, scattered along the arms
            // among the paler ones.
            const bool young = u(random) < 0.15;
            Glow(cr, x, y, young ? 3 : 2.2, young ? 0xA8C0FF : 0xE8E0D0, young ? 0.5 : 0.3);
        }
    cairo_restore(cr);
}

void Nebula(cairo_t* cr, double w, double h, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> n(0, 1);
    std::uniform_real_distribution<double> u(0, 1);
    const unsigned colours[] = {0xE0406A, 0xF08060, 0x40A0C0, 0xC05090};
    for (int i = 0; i < 700; ++i) {
        // The cloud gathers around the centre and thins outward with no edge; the four colours
        // take turns at an opacity low enough to blend where glows overlap.
        const double x = w / 2 + n(random) * w * 0.16, y = h / 2 + n(random) * h * 0.13;
        Glow(cr, x, y, 10 + u(random) * 26, colours[i % 4], 0.07);
    }
    // Dark blots over the coloured gas, kept a little closer to the centre. The two stars follow
    // them so that they are not dimmed.
    for (int i = 0; i < 40; ++i) {
        const double x = w / 2 + n(random) * w * 0.12, y = h / 2 + n(random) * h * 0.1;
        Glow(cr, x, y, 6 + u(random) * 10, 0x080408, 0.45);
    }
    Star(cr, w / 2 - 6, h / 2 + 4, 2.2, 0xDDE6FF);
    Star(cr, w / 2 + 10, h / 2 - 2, 1.6, 0xDDE6FF);
}

// ---- the pictures

void Logo(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 7, 180);
    // Only the path is made here; the colour and width set next apply at the stroke. The path has
    // to be stroked before Planet, whose fill would otherwise take it in.
    Ellipse(cr, w / 2, h * 0.46, w * 0.34, h * 0.17, -0.12);
    Rgb(cr, 0x6C90E0, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Planet(cr, w / 2 - w * 0.30, h * 0.52, 7, 0x80B0FF);
    Sun(cr, w / 2 + w * 0.04, h * 0.44, 16);
    Text(cr, "Quorvane 4", w / 2, h * 0.84, 30, 0xF4E8C0, true);
}

// Uses Logo's seed at the same picture size, so its 40 stars stand exactly where the first 40 of
// Logo's 180 do, and the two pictures match when one replaces the other. Only the sky colours and
// the number of stars differ.
void LogoDark(cairo_t* cr, double w, double h) { NightSky(cr, w, h, 7, 40, 0x000000, 0x02040A); }

// Rendered at 480 x 300 and at 400 x 400, so places are fractions of the size, while the Moon, the
// letters and Orion's scale are in pixels and stay the same.
void SkyTonight(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 11, 300, 0x020612, 0x284070);
    Orion(cr, w * 0.52, h * 0.40, 9, false);
    MoonPhase(cr, w * 0.18, h * 0.22, 16, 2.0);
    // Drawn after the sky objects, so the ground hides anything low, and before the direction
    // letters, which stand on it.
    Horizon(cr, w, h, h * 0.84, 3);
    const char* directions[] = {"E", "SE", "S", "SW", "W"};
    for (int i = 0; i < 5; ++i) Text(cr, directions[i], w * (0.1 + 0.2 * i), h * 0.96, 14, 0xC8B070);
}

void StarTrails(cairo_t* cr, double w, double h) {
    // With a count of 0 only the gradient is painted; the trails take the place of the point
    // stars.
    NightSky(cr, w, h, 12, 0);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> u(0, 1);
    const double px = w * 0.5, py = h * 0.36;
    for (int i = 0; i < 160; ++i) {
        const double r = 6 + u(random) * w * 0.8, a0 = u(random) * 2 * kPi;
        Rgb(cr, i % 3 ? 0xDCE6FF : 0xFFE0B8, 0.25 + 0.6 * u(random));
        cairo_set_line_width(cr, u(random) < 0.9 ? 0.8 : 1.6);
        cairo_new_sub_path(cr);
        // All the arcs share one centre and one sweep of 0.9 radians, about 52 degrees, as one
        // exposure requires. At 15 degrees an hour that is close to three and a half hours.
        cairo_arc(cr, px, py, r, a0, a0 + 0.9);
        cairo_stroke(cr);
    }
    // The star in the centre of the arcs stays a point because it marks the pole they turn around.
    Star(cr, px, py, 1.8);
    Horizon(cr, w, h, h * 0.86, 9);
    Text(cr, "N", w / 2, h * 0.97, 14, 0xC8B070);
}

void MoonAndPlanet(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 13, 150, 0x040A1C, 0x7A5A6A);
    // Phase 1.1 is a crescent with about 27% lit, on the right side.
    MoonPhase(cr, w * 0.40, h * 0.45, 34, 1.1);
    Planet(cr, w * 0.62, h * 0.36, 4, 0xFFF6E0);
    Text(cr, "Venus", w * 0.62, h * 0.30, 13, 0xE8E0C0);
    Horizon(cr, w, h, h * 0.86, 4);
}

void Sphere(cairo_t* cr, double w, double h, bool grid) {
    NightSky(cr, w, h, 21, 120);
    const double cx = w / 2, cy = h / 2, r = w * 0.36;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.3, 0.4, 0.7, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.15, 0.35, 0.35);
    cairo_set_source(cr, p);
    Disc(cr, cx, cy, r);
    // Keeps the circle in the path so that the stroke below can outline the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Rgb(cr, 0x8090C0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (grid) {
        // Circles of equal declination. At 60 degrees the ellipse sits 0.87 r above the centre
        // with a half-width of 0.5 r; the factor 0.22 flattens each one as the equator below is
        // flattened.
        for (double d = -60; d <= 60; d += 30) {
            const double y = cy - r * std::sin(d * kPi / 180), rx = r * std::cos(d * kPi / 180);
            Ellipse(cr, cx, y, rx, rx * 0.22, 0);
            Rgb(cr, 0x5070A0, 0.7);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        for (double a = 0; a < 180; a += 30) {
            // Hour circles seen from the side: the half-width follows the cosine. At 90 degrees
            // that is practically zero, and the added 0.5 keeps the ellipse's matrix usable while
            // it still looks like a line.
            Ellipse(cr, cx, cy, r * std::fabs(std::cos(a * kPi / 180)) + 0.5, r, 0);
            Rgb(cr, 0x5070A0, 0.7);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    Ellipse(cr, cx, cy, r, r * 0.22, 0);
    Rgb(cr, 0x40C0FF);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The same ellipse as the equator, turned by the 23.44 degree tilt of the Earth's axis with
    // its right end raised. The stroke reuses the line width of 2 set for the equator.
    Ellipse(cr, cx, cy, r, r * 0.22, -23.44 * kPi / 180);
    Rgb(cr, 0xFFC040);
    cairo_stroke(cr);
    Line(cr, cx, cy - r - 16, cx, cy + r + 16, 0xE0E0E0, 1.2);
    Planet(cr, cx, cy, 9, 0x5090E0);
    Text(cr, "North celestial pole", cx, cy - r - 22, 12, 0xE0E0E0);
    Text(cr, "equator", cx + r * 0.78, cy + r * 0.30, 12, 0x40C0FF);
    Text(cr, "ecliptic", cx - r * 0.70, cy + r * 0.42, 12, 0xFFC040);
}

void PhasesOrbit(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 31, 100);
    const double cx = w / 2, cy = h / 2, r = w * 0.33;
    Rgb(cr, 0x405070, 0.8);
    cairo_set_line_width(cr, 1);
    Disc(cr, cx, cy, r);
    cairo_stroke(cr);
    LitBody(cr, cx, cy, 16, 0, 0x4A8AE0);
    for (int i = 0; i < 8; ++i) {
        // Starts at the right and goes counter-clockwise. Each Moon gets light 0, because sunlight
        // comes from the right at all places on the orbit; only the position seen from the Earth
        // changes.
        const double a = i * kPi / 4;
        LitBody(cr, cx + r * std::cos(a), cy - r * std::sin(a), 10, 0, 0xE8E2CC);
    }
    // Five parallel strokes drawn from the right edge inward show the direction of the light that
    // the bodies are shaded for.
    for (int i = 0; i < 5; ++i) Line(cr, w - 8, h * (0.2 + 0.15 * i), w - 40, h * (0.2 + 0.15 * i), 0xFFE080, 2);
    Text(cr, "sunlight", w - 60, h * 0.12, 12, 0xFFE080);
}

void PhasesRow(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 32, 80);
    const char* names[] = {"new", "crescent", "first quarter", "gibbous", "full", "gibbous", "last quarter", "crescent"};
    for (int i = 0; i < 8; ++i) {
        // Four to a row: the columns stand at 0.16, 0.39, 0.62 and 0.85 of the width, and i from 4
        // on moves to the lower row.
        const double x = w * (0.16 + 0.23 * (i % 4)), y = h * (i < 4 ? 0.30 : 0.70);
        const double phase = i * kPi / 4;
        if (i <= 4) MoonPhase(cr, x, y, 30, phase);
        else {
            cairo_save(cr);
            // Shifting by 2 x before the flip maps x onto itself, so the Moon is mirrored in
            // place. For i = 6 the phase 3 pi / 2 is drawn as pi / 2 and mirrored, which lights
            // the left half.
            cairo_translate(cr, 2 * x, 0);
            cairo_scale(cr, -1, 1);  // the waning Moon is lit on the left
            MoonPhase(cr, x, y, 30, 2 * kPi - phase);
            cairo_restore(cr);
        }
        // Placed after the restore, otherwise the names of the waning phases would be mirrored as
        // well.
        Text(cr, names[i], x, y + 48, 11, 0xD0D0D0);
    }
}

void EclipseGeometry(cairo_t* cr, double w, double h, bool lunar) {
    NightSky(cr, w, h, 41, 90);
    const double cy = h / 2;
    Sun(cr, w * 0.10, cy, 40);
    // The Sun is on the left in both cases. For a lunar eclipse the order is Sun, Earth, Moon; for
    // a solar one Sun, Moon, Earth.
    const double ex = lunar ? w * 0.62 : w * 0.80, mx = lunar ? w * 0.86 : w * 0.58;
    // The shadow cone behind the body nearer the Sun.
    const double bx = lunar ? ex : mx, br = lunar ? 18 : 7, tip = lunar ? w * 1.2 : ex + 12;
    // The full shadow narrows to tip. At w = 400 the lunar cone is still 10.5 pixels to each side
    // at the Moon, whose radius is 7, so the Moon lies wholly inside. The solar cone has shrunk to
    // about 2 pixels where it meets the Earth.
    Rgb(cr, 0x000000, 0.6);
    cairo_move_to(cr, bx, cy - br);
    cairo_line_to(cr, tip, cy);
    cairo_line_to(cr, bx, cy + br);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The partial shadow widens instead, by 0.12 pixels on each side for every pixel behind the
    // body, and runs to the right edge of the picture.
    Rgb(cr, 0x102040, 0.35);
    cairo_move_to(cr, bx, cy - br);
    cairo_line_to(cr, w, cy - br - (w - bx) * 0.12);
    cairo_line_to(cr, w, cy + br + (w - bx) * 0.12);
    cairo_line_to(cr, bx, cy + br);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The bodies come after the shadows so that these do not darken their lit faces. The light
    // angle pi faces the Sun on the left.
    LitBody(cr, ex, cy, 18, kPi, 0x4A8AE0);
    // The eclipsed Moon gets no direct sunlight, so it is an evenly shaded copper ball without a
    // day side.
    if (lunar) Planet(cr, mx, cy, 7, 0xB04A30);
    else LitBody(cr, mx, cy, 7, kPi, 0xE8E2CC);
    Text(cr, "Sun", w * 0.10, cy + 64, 13, 0xFFE080);
    Text(cr, "Earth", ex, cy + 40, 13, 0x90C0FF);
    Text(cr, "Moon", mx, cy + 40, 13, 0xE0E0E0);
}

void Corona(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 42, 60, 0x02030A, 0x0A1030);
    const double cx = w / 2, cy = h / 2;
    std::mt19937 random(17);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 90; ++i) {
        const double a = u(random) * 2 * kPi, len = 40 + u(random) * 110;
        Rgb(cr, 0xF0F4FF, 0.05 + 0.1 * u(random));
        cairo_set_line_width(cr, 2 + 6 * u(random));
        // The rays start at 50, just inside the black disc of radius 52 drawn later, so no gap
        // shows between the disc and the corona.
        cairo_move_to(cr, cx + 50 * std::cos(a), cy + 50 * std::sin(a));
        cairo_line_to(cr, cx + (50 + len) * std::cos(a), cy + (50 + len) * std::sin(a));
        cairo_stroke(cr);
    }
    Glow(cr, cx, cy, 110, 0xF0F4FF, 0.7);
    // The Moon's disc has to follow the rays and the glow, since it is what blacks out their
    // middle.
    Rgb(cr, 0x000000);
    Disc(cr, cx, cy, 52);
    cairo_fill(cr);
    // The offset (36, -38) is about 52 from the centre, so this red spot sits on the Moon's edge,
    // as a prominence does.
    Glow(cr, cx + 36, cy - 38, 8, 0xFF6080, 0.8);
}

void Orbits(cairo_t* cr, double w, double h, bool outer) {
    NightSky(cr, w, h, outer ? 52 : 51, 120);
    const double cx = w / 2, cy = h / 2;
    struct { double a; unsigned rgb; const char* name; double r; } planets[] = {
        {0.39, 0xB0A8A0, "Mercury", 3}, {0.72, 0xFFF0C8, "Venus", 4}, {1.0, 0x5090E0, "Earth", 4},
        {1.52, 0xE07040, "Mars", 3.5}, {5.20, 0xE8C8A0, "Jupiter", 8}, {9.54, 0xE8D8A0, "Saturn", 7},
        {19.2, 0xA8E0F0, "Uranus", 5}, {30.1, 0x6080F0, "Neptune", 5}};
    // The inner picture is to linear scale, with 1.6 astronomical units at 0.44 w. The outer one
    // uses square roots, which puts Neptune at 0.46 w, Jupiter at 0.19 w and the Earth at 0.08 w.
    // On a linear scale the Earth's ring would be 6 pixels wide at w = 400, no larger than the Sun
    // drawn there.
    const double scale = outer ? (w * 0.46) / std::sqrt(30.1) : (w * 0.44) / 1.6;
    Sun(cr, cx, cy, outer ? 6 : 12);
    for (int i = 0; i < 8; ++i) {
        const double rr = outer ? std::sqrt(planets[i].a) * scale : planets[i].a * scale;
        // The inner picture keeps the indices 0 to 3. The outer one keeps 4 to 7 and also the
        // Earth, index 2, for comparison.
        if ((!outer && i > 3) || (outer && i < 4 && i != 2)) continue;
        Rgb(cr, 0x405070, 0.9);
        cairo_set_line_width(cr, 1);
        Disc(cr, cx, cy, rr);
        cairo_stroke(cr);
        // A fixed step of 1.3 radians spreads the planets and their names around the rings; the
        // places stand for no date.
        const double a = 0.7 + i * 1.3;
        Planet(cr, cx + rr * std::cos(a), cy - rr * std::sin(a), planets[i].r, planets[i].rgb);
        Text(cr, planets[i].name, cx + rr * std::cos(a), cy - rr * std::sin(a) - planets[i].r - 6, 11, 0xD0D0D0);
    }
}

void Retrograde(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 53, 220);
    // Mars's path among the stars over some months: eastward, a loop back west, eastward again.
    Rgb(cr, 0xE07040, 0.9);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        const double x = w * (0.9 - 0.8 * t) + 60 * std::sin(2 * kPi * t) * std::exp(-std::pow((t - 0.5) * 4, 2)) * 1.2;
        const double y = h * (0.55 - 0.1 * t) + 45 * std::cos(2 * kPi * t) * std::exp(-std::pow((t - 0.5) * 4, 2)) - 20;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    // The path must be stroked before the markers, because Planet fills whatever path is pending
    // and changes the source colour.
    cairo_stroke(cr);
    // Nine markers at every 25th point. The position formulas repeat those of the loop above and
    // must be changed together with them, or the markers leave the line.
    for (int i = 0; i <= 200; i += 25) {
        const double t = i / 200.0;
        const double x = w * (0.9 - 0.8 * t) + 60 * std::sin(2 * kPi * t) * std::exp(-std::pow((t - 0.5) * 4, 2)) * 1.2;
        const double y = h * (0.55 - 0.1 * t) + 45 * std::cos(2 * kPi * t) * std::exp(-std::pow((t - 0.5) * 4, 2)) - 20;
        Planet(cr, x, y, 4, 0xE07040);
    }
    Text(cr, "east", w * 0.92, h * 0.9, 12, 0xC8B070);
    Text(cr, "west", w * 0.08, h * 0.9, 12, 0xC8B070);
}

void OrionPicture(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 61, 260);
    Orion(cr, w / 2, h / 2, 13, true);
    // The names stand at fixed fractions of the picture and do not follow the star positions that
    // Orion computes, so a change of its scale or centre means moving them.
    Text(cr, "Betelgeuse", w * 0.23, h * 0.20, 12, 0xFFC08A);
    Text(cr, "Rigel", w * 0.78, h * 0.88, 12, 0xBFD3FF);
}

void StarColours(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 62, 80);
    const unsigned colours[] = {0x9BB0FF, 0xAABFFF, 0xCAD7FF, 0xF8F7FF, 0xFFF4EA, 0xFFD2A1, 0xFFB56C};
    const char* types[] = {"O", "B", "A", "F", "G", "K", "M"};
    const char* temps[] = {"40000 K", "20000 K", "9000 K", "7000 K", "5800 K", "4500 K", "3200 K"};
    // The three arrays run in parallel, hottest type first. The radius shrinks from 8 to 4.4 along
    // the row.
    for (int i = 0; i < 7; ++i) {
        const double x = w * (0.1 + 0.133 * i), y = h * 0.5;
        Star(cr, x, y, 8 - i * 0.6, colours[i]);
        Text(cr, types[i], x, y + 40, 16, colours[i], true);
        Text(cr, temps[i], x, y + 58, 9, 0xC0C0C0);
    }
    Text(cr, "The Sun is a G star", w / 2, h * 0.85, 13, 0xFFF4EA);
}

void MilkyWay(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 71, 380, 0x01030A, 0x0A1024);
    // The negative tilt makes the band rise to the right; the horizon is drawn afterwards and cuts
    // off its lower end.
    MilkyWayBand(cr, w, h, -0.6, 3);
    Horizon(cr, w, h, h * 0.9, 6);
}

void GalaxyEdge(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 72, 100);
    const double cx = w / 2, cy = h / 2;
    // Leaves the disc's outline pending while the gradient is prepared. The fill below uses it, so
    // nothing that fills or strokes may come between.
    Ellipse(cr, cx, cy, w * 0.44, h * 0.05, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w * 0.44, cy, cx + w * 0.44, cy);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.7, 0.75, 0.9, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.8, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.75, 0.9, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Glow(cr, cx, cy, w * 0.12, 0xFFE8B0, 0.8);
    // The dust lane must follow the central glow so that it crosses the bulge as a dark line.
    Line(cr, cx - w * 0.42, cy, cx + w * 0.42, cy, 0x302010, 2, 0.6);
    // The disc's half-length is 0.44 w, so 0.22 w places the Sun halfway from the centre to the
    // edge.
    const double sx = cx + w * 0.22;
    Rgb(cr, 0xFFFF60);
    Disc(cr, sx, cy - 4, 3);
    cairo_fill(cr);
    Line(cr, sx, cy - 8, sx + 10, cy - 40, 0xFFFF60, 1);
    Text(cr, "the Sun", sx + 14, cy - 46, 12, 0xFFFF60);
    Text(cr, "100 000 light years", cx, cy + h * 0.22, 12, 0xD0D0D0);
}

void Comet(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 91, 200);
    const double hx = w * 0.35, hy = h * 0.60;
    // The tails point away from the Sun (off the picture, lower left).
    for (int i = 0; i < 40; ++i) {
        // Forty faint strokes share their start at the head and fan out towards the far end. Where
        // all of them overlap the opacity adds up to about 80%; further out they separate and the
        // tail fades.
        const double spread = i / 40.0;
        Rgb(cr, 0xB0D0FF, 0.04);
        cairo_set_line_width(cr, 3 + 20 * spread);
        cairo_move_to(cr, hx, hy);
        cairo_curve_to(cr, hx + 80, hy - 60, hx + 180, hy - 140 - 30 * spread, w * 0.98, h * 0.05 + 40 * spread);
        cairo_stroke(cr);
    }
    // The dust tail: broader, yellowish and curved behind the comet's motion.
    for (int i = 0; i < 30; ++i) {
        // The same method with other control points: this fan ends lower, at 0.30 h and below, so
        // the two tails part as they leave the head.
        const double spread = i / 30.0;
        Rgb(cr, 0xFFE8B0, 0.045);
        cairo_set_line_width(cr, 2 + 26 * spread);
        cairo_move_to(cr, hx, hy);
        cairo_curve_to(cr, hx + 90, hy - 40, hx + 200, hy - 70 + 20 * spread, w * 0.98, h * 0.30 + 30 * spread);
        cairo_stroke(cr);
    }
    // The head is drawn over both tails to hide the blunt starts of their strokes.
    Glow(cr, hx, hy, 18, 0xE0F0FF, 0.9);
    Star(cr, hx, hy, 2);
    Text(cr, "to the Sun", w * 0.12, h * 0.92, 12, 0xFFE080);
    Line(cr, hx - 12, hy + 12, w * 0.10, h * 0.86, 0xFFE080, 1, 0.7);
}

void Meteors(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 92, 260, 0x020510, 0x101C40);
    const double rx = w * 0.62, ry = h * 0.25;
    std::mt19937 random(8);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 9; ++i) {
        // Each meteor lies on a ray from one point, starting 30 to 90 pixels out and running 40 to
        // 120 further, so all the trails point back to the radiant.
        const double a = u(random) * 2 * kPi, d0 = 30 + u(random) * 60, d1 = d0 + 40 + u(random) * 80;
        // The gradient follows the streak itself, from transparent at the end near the radiant to
        // bright at the outer end, where the meteor has got to.
        cairo_pattern_t* p = cairo_pattern_create_linear(rx + d0 * std::cos(a), ry + d0 * std::sin(a),
                                                         rx + d1 * std::cos(a), ry + d1 * std::sin(a));
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0.95);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, rx + d0 * std::cos(a), ry + d0 * std::sin(a));
        cairo_line_to(cr, rx + d1 * std::cos(a), ry + d1 * std::sin(a));
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
    Rgb(cr, 0xFFC040, 0.8);
    cairo_set_line_width(cr, 1);
    Disc(cr, rx, ry, 8);
    cairo_stroke(cr);
    Text(cr, "radiant", rx, ry - 14, 12, 0xFFC040);
    Horizon(cr, w, h, h * 0.88, 2);
}

void DayAndNight(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 101, 90);
    Sun(cr, w * 0.08, h / 2, 30);
    // The light angle pi turns the day side to the Sun on the left. The labels are placed by hand
    // for that side and would have to swap if it changed.
    LitBody(cr, w * 0.58, h / 2, w * 0.26, kPi, 0x3C7CD8, 0x0A1428);
    Rgb(cr, 0xFFFFFF, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_new_sub_path(cr);
    // An arc over the top of the globe, from about 126 to 52 degrees measured from the right, at
    // 0.31 w and so clear of the globe's 0.26 w.
    cairo_arc(cr, w * 0.58, h / 2, w * 0.31, -2.2, -0.9);
    cairo_stroke(cr);
    Text(cr, "one turn: a day", w * 0.58, h * 0.12, 13, 0xFFFFFF);
    Text(cr, "day", w * 0.44, h * 0.52, 13, 0xFFFFFF);
    Text(cr, "night", w * 0.74, h * 0.52, 13, 0x8090B0);
}

void Seasons(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 102, 90);
    const double cx = w / 2, cy = h / 2, rx = w * 0.40, ry = h * 0.24;
    Ellipse(cr, cx, cy, rx, ry, 0);
    Rgb(cr, 0x506080);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Sun(cr, cx, cy, 18);
    const char* names[] = {"June", "September", "December", "March"};
    for (int i = 0; i < 4; ++i) {
        // Starts at the left and goes counter-clockwise by quarters: June left, September below,
        // December right and March above.
        const double a = kPi + i * kPi / 2;
        const double x = cx + rx * std::cos(a), y = cy - ry * std::sin(a);
        // The direction from the Earth to the Sun in LitBody's sense, with y up, hence y - cy and
        // cx - x. In June the Earth is on the left and the angle is 0, so its right side is lit.
        LitBody(cr, x, y, 12, std::atan2(y - cy, cx - x), 0x3C7CD8, 0x0A1428);
        const double tilt = 23.44 * kPi / 180;
        // The axis leans the same way at all four places, its upper end 23.44 degrees to the
        // right. In June that end points towards the Sun and in December away from it, which is
        // what makes the seasons.
        Line(cr, x - 20 * std::sin(tilt), y + 20 * std::cos(tilt), x + 20 * std::sin(tilt), y - 20 * std::cos(tilt),
             0xFFFFFF, 1.2);
        Text(cr, names[i], x, y + 30, 12, 0xD0D0D0);
    }
}

void IntroBackground(cairo_t* cr, double w, double h) {
    NightSky(cr, w, h, 3, 160, 0x0D122E, 0x020308);
    Text(cr, "Quorvane 4", w / 2, h - 14, 14, 0x8090C0, true);
}

void ProgressTile(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.75, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.20, 0.40, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.10, 0.22, 0.55);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A line one pixel wide centred on w - 0.5 covers exactly the last column; centred on w, half
    // of it would fall outside the tile.
    Line(cr, w - 0.5, 0, w - 0.5, h, 0x183060, 1, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmedia <media folder>\n");
        return 2;
    }
    const std::filesystem::path media = argv[1];
    struct Item { const char* file; int w, h; Draw draw; };
    const int L = 400;  // the lectures' play view is 400 x 400
    // Functions that take just the context and the size go in directly; those with further
    // parameters need a lambda to fix them. Spiral and Nebula paint no sky, so their lambdas call
    // NightSky first.
    const Item items[] = {
        {"Start/logo_dark.pic", 360, 200, LogoDark},
        {"Start/logo.pic", 360, 200, Logo},
        {"intro/intro_bg.pic", 640, 480, IntroBackground},
        {"intro/sky.pic", 480, 300, SkyTonight},
        {"intro/sphere.pic", 480, 300, [](cairo_t* c, double w, double h) { Sphere(c, w, h, true); }},
        {"intro/planets.pic", 480, 300, [](cairo_t* c, double w, double h) { Orbits(c, w, h, false); }},
        {"intro/galaxy.pic", 480, 300, [](cairo_t* c, double w, double h) { NightSky(c, w, h, 83, 160); Spiral(c, w / 2, h / 2, h * 0.45, 0.55, 4); }},
        {"Lectures/Fwm_cntr.pic", 8, 16, ProgressTile},
        {"Lectures/Lect1/sky.pic", L, L, SkyTonight},
        {"Lectures/Lect1/trails.pic", L, L, StarTrails},
        {"Lectures/Lect1/moon.pic", L, L, MoonAndPlanet},
        {"Lectures/Lect2/sphere.pic", L, L, [](cairo_t* c, double w, double h) { Sphere(c, w, h, false); }},
        {"Lectures/Lect2/grid.pic", L, L, [](cairo_t* c, double w, double h) { Sphere(c, w, h, true); }},
        {"Lectures/Lect3/orbit.pic", L, L, PhasesOrbit},
        {"Lectures/Lect3/phases.pic", L, L, PhasesRow},
        {"Lectures/Lect4/solar.pic", L, L, [](cairo_t* c, double w, double h) { EclipseGeometry(c, w, h, false); }},
        {"Lectures/Lect4/corona.pic", L, L, Corona},
        {"Lectures/Lect4/lunar.pic", L, L, [](cairo_t* c, double w, double h) { EclipseGeometry(c, w, h, true); }},
        {"Lectures/Lect5/inner.pic", L, L, [](cairo_t* c, double w, double h) { Orbits(c, w, h, false); }},
        {"Lectures/Lect5/outer.pic", L, L, [](cairo_t* c, double w, double h) { Orbits(c, w, h, true); }},
        {"Lectures/Lect5/retro.pic", L, L, Retrograde},
        {"Lectures/Lect6/orion.pic", L, L, OrionPicture},
        {"Lectures/Lect6/colours.pic", L, L, StarColours},
        {"Lectures/Lect7/band.pic", L, L, MilkyWay},
        {"Lectures/Lect7/edge.pic", L, L, GalaxyEdge},
        {"Lectures/Lect8/spiral.pic", L, L, [](cairo_t* c, double w, double h) { NightSky(c, w, h, 81, 120); Spiral(c, w / 2, h / 2, w * 0.42, 0.6, 5); }},
        {"Lectures/Lect8/nebula.pic", L, L, [](cairo_t* c, double w, double h) { NightSky(c, w, h, 82, 200); Nebula(c, w, h, 6); }},
        {"Lectures/Lect9/comet.pic", L, L, Comet},
        {"Lectures/Lect9/meteors.pic", L, L, Meteors},
        {"Lectures/Lect10/day.pic", L, L, DayAndNight},
        {"Lectures/Lect10/seasons.pic", L, L, Seasons},
    };
    // Stops at the first picture that cannot be written and returns 1; those already written stay
    // on disk. No picture depends on another, so the table's order is free.
    for (const Item& item : items)
        if (!Write(media / item.file, item.w, item.h, item.draw)) return 1;
    return 0;
}
