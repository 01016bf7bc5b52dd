// diaryicons: draws the sky diary's icon strip, bitmap 208 (quorvane/res/bitmaps/
// diary-208.png): eighteen 16 x 16 icons on black (the mask colour): 0-9 the bodies
// 'plnt' 1-10 (Mercury to Pluto, the Sun), 10-17 the Moon's phases (new, waxing crescent,
// first quarter, waxing gibbous, full, waning gibbous, last quarter, waning crescent).
//   diaryicons OUT.png        draws the strip
//   diaryicons --check FILE   exits 1 when FILE differs from the strip drawn now
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kSize = 16;
constexpr int kCount = 18;

void Disc(cairo_t* cr, double cx, double cy, double r, double red, double green, double blue) {
    cairo_set_source_rgb(cr, red / 255.0, green / 255.0, blue / 255.0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Body(cairo_t* cr, int index) {
    const double x = index * kSize + 8.0, y = 8.0;
    static const double colours[10][3] = {{255, 159, 85}, {255, 223, 85}, {127, 191, 255}, {255, 63, 0},
                                          {255, 191, 0},  {255, 191, 170}, {48, 152, 207}, {85, 191, 170},
                                          {170, 159, 170}, {255, 255, 0}};
    const double* c = colours[index];
    if (index == 9) {  // the Sun: a disc with rays
        cairo_set_source_rgb(cr, 1.0, 1.0, 0.0);
        cairo_set_line_width(cr, 1.2);
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            cairo_move_to(cr, x + 5 * std::cos(a), y + 5 * std::sin(a));
            cairo_line_to(cr, x + 7.5 * std::cos(a), y + 7.5 * std::sin(a));
        }
        cairo_stroke(cr);
        Disc(cr, x, y, 4.2, c[0], c[1], c[2]);
        return;
    }
    const double radius[9] = {3.0, 4.5, 4.5, 3.5, 6.0, 4.5, 4.5, 4.5, 2.5};
    Disc(cr, x, y, radius[index], c[0], c[1], c[2]);
    if (index == 5) {  // Saturn's ring
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.0, 0.35);
        cairo_set_source_rgb(cr, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, 0, 0, 7.2, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    if (index == 4) {  // Jupiter's belts
        cairo_set_source_rgb(cr, 0.7, 0.45, 0.1);
        cairo_rectangle(cr, x - 5, y - 2, 10, 1);
        cairo_rectangle(cr, x - 5, y + 1.5, 10, 1);
        cairo_fill(cr);
    }
}

// The Moon of phase code p (0 new ... 4 full ... 7): the lit part bright, the dark part
// dark grey (not black, which is the mask).
void Moon(cairo_t* cr, int slot, int p) {
    const double x = slot * kSize + 8.0, y = 8.0, r = 6.5;
    Disc(cr, x, y, r, 60, 60, 70);
    if (p == 0) return;
    const double fraction = (1.0 - std::cos(p * M_PI / 4)) / 2.0;  // illuminated fraction
    const bool waxing = p < 4;
    // The lit half (right when waxing) and the terminator as an ellipse of half width w.
    const double w = r * std::fabs(1.0 - 2.0 * fraction);
    cairo_set_source_rgb(cr, 230 / 255.0, 230 / 255.0, 220 / 255.0);
    cairo_new_path(cr);
    if (waxing)
        cairo_arc(cr, x, y, r, -M_PI / 2, M_PI / 2);
    else
        cairo_arc(cr, x, y, r, M_PI / 2, 3 * M_PI / 2);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w > 0.01 ? w / r : 0.01, 1.0);
    // Back along the terminator: bulging into the dark half when more than half is lit.
    const bool gibbous = fraction > 0.5;
    if (waxing == gibbous)
        cairo_arc(cr, 0, 0, r, M_PI / 2, 3 * M_PI / 2);
    else
        cairo_arc_negative(cr, 0, 0, r, M_PI / 2, -M_PI / 2);
    cairo_restore(cr);
    cairo_close_path(cr);
    cairo_fill(cr);
}

cairo_surface_t* DrawStrip() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize * kCount, kSize);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (int i = 0; i < 10; ++i) Body(cr, i);
    for (int p = 0; p < 8; ++p) Moon(cr, 10 + p, p);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        cairo_surface_t* want = DrawStrip();
        cairo_surface_t* have = cairo_image_surface_create_from_png(argv[2]);
        bool same = cairo_surface_status(have) == CAIRO_STATUS_SUCCESS &&
                    cairo_image_surface_get_width(have) == kSize * kCount &&
                    cairo_image_surface_get_height(have) == kSize;
        if (same) {
            cairo_surface_flush(have);
            for (int y = 0; y < kSize && same; ++y)
                for (int x = 0; x < kSize * kCount && same; ++x) {
                    const auto* a = reinterpret_cast<const std::uint32_t*>(
                        cairo_image_surface_get_data(want) + y * cairo_image_surface_get_stride(want));
                    const auto* b = reinterpret_cast<const std::uint32_t*>(
                        cairo_image_surface_get_data(have) + y * cairo_image_surface_get_stride(have));
                    same = (a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF);
                }
        }
        cairo_surface_destroy(want);
        cairo_surface_destroy(have);
        if (!same) std::fprintf(stderr, "%s differs from the strip diaryicons draws\n", argv[2]);
        return same ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: diaryicons OUT.png | diaryicons --check FILE\n");
        return 2;
    }
    cairo_surface_t* s = DrawStrip();
    const bool ok = cairo_surface_write_to_png(s, argv[1]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok ? 0 : 1;
}
