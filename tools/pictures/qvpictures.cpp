// qvpictures: draws the program's own pictures.
//
//   qvpictures icon  out.png [N] the program's icon (48 x 48, or N x N drawn at that
//                                size, 16 to 512): a night-blue disc with a crescent Moon
//                                and four stars
//   qvpictures sky   out.png     the welcome panel's picture (150 x 196): a twilight sky
//                                over a dark horizon, a crescent Moon and the stars of
//                                Orion's belt and shoulders
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

void Star(cairo_t* cr, double x, double y, double r) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r * 2.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, 0.95, 0.95, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.7, 0.8, 1, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, y, r * 2.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// A crescent: the lit disc less a dark disc shifted towards the Sun's far side.
void Crescent(cairo_t* cr, double x, double y, double r, double shift) {
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1.0, 0.93, 0.7);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, x + shift, y - shift * 0.4, r * 0.95, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void DrawIcon(cairo_t* cr) {
    const double c = 24;
    cairo_pattern_t* sky = cairo_pattern_create_radial(c - 6, c - 8, 2, c, c, 23);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.24, 0.52);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.02, 0.04, 0.16);
    cairo_set_source(cr, sky);
    cairo_arc(cr, c, c, 23, 0, 2 * kPi);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(cr, 0.55, 0.65, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Crescent(cr, 18, 20, 10, 5);
    Star(cr, 34, 14, 1.4);
    Star(cr, 36, 30, 1.0);
    Star(cr, 28, 36, 1.2);
    Star(cr, 14, 36, 0.8);
}

void DrawSky(cairo_t* cr, int w, int h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.01, 0.02, 0.10);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.08, 0.12, 0.34);
    cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.45, 0.32, 0.38);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.55, 0.35);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Faint field stars from a fixed sequence, brighter ones higher up.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 0x7FFF) / 32767.0;
    };
    for (int i = 0; i < 70; ++i) {
        double x = next() * w, y = next() * h * 0.75;
        Star(cr, x, y, 0.25 + next() * 0.35 * (1 - y / h));
    }
    // Orion: Betelgeuse, Bellatrix, the belt, Saiph and Rigel.
    const double stars[][3] = {{40, 40, 1.5}, {96, 46, 1.1}, {60, 84, 1.0}, {70, 80, 1.0},
                               {80, 76, 1.0}, {52, 126, 1.0}, {104, 122, 1.5}};
    for (const auto& s : stars) Star(cr, s[0], s[1], s[2]);
    Crescent(cr, 118, 118, 9, 4);
    // The horizon: a hill line.
    cairo_set_source_rgb(cr, 0.02, 0.03, 0.04);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h - 24);
    cairo_curve_to(cr, w * 0.3, h - 40, w * 0.5, h - 18, w * 0.7, h - 30);
    cairo_curve_to(cr, w * 0.85, h - 38, w * 0.95, h - 26, w, h - 28);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const bool icon = argc >= 3 && std::strcmp(argv[1], "icon") == 0;
    const bool sky = argc == 3 && std::strcmp(argv[1], "sky") == 0;
    int size = 48;
    if (icon && argc == 4) {
        char* end = nullptr;
        const long n = std::strtol(argv[3], &end, 10);
        size = end != argv[3] && *end == '\0' && n >= 16 && n <= 512 ? static_cast<int>(n) : 0;
    }
    if ((!icon && !sky) || (icon && argc > 4) || size == 0) {
        std::fprintf(stderr, "usage: qvpictures icon out.png [16-512] | qvpictures sky out.png\n");
        return 2;
    }
    const int w = icon ? size : 150, h = icon ? size : 196;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    if (icon) {
        // Drawn on a 48-unit square, scaled as vectors to the size asked.
        cairo_scale(cr, size / 48.0, size / 48.0);
        DrawIcon(cr);
    } else {
        DrawSky(cr, w, h);
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(s, argv[2]);
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "qvpictures: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
