// moviebitmap: draws the movie recorder's bitmap 167 and writes it as PNG.
//
// 330 x 164 pixels: the panel's background at the top (330 x 92: a face-grey field with a
// darker band behind the counters), then the cells of the image buttons, each 32 x 24, in
// columns at x 0 (record: a red disc), 32 (pause: two bars), 64 (single frame: a bar and a
// triangle) and 96 (stop: a square); row y 92 normal, 116 pressed, 140 inactive.
// Drawn without anti-aliasing, so the pixels are the same on every machine.
//
// Usage: moviebitmap <folder>           writes movierec-167.png into the folder
//        moviebitmap --check <folder>   draws it again and compares (exit 1 when different)
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 330, kHeight = 164, kPanelHeight = 92, kCellW = 32, kCellH = 24;

void Rgb(cairo_t* cr, int r, int g, int b) { cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0); }

void Fill(cairo_t* cr, int x, int y, int w, int h, int r, int g, int b) {
    Rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A 3-D cell face: raised (normal, inactive) or sunken (pressed).
void Face(cairo_t* cr, int x, int y, bool sunken) {
    Fill(cr, x, y, kCellW, kCellH, 192, 192, 192);
    const int light = sunken ? 64 : 255, dark = sunken ? 255 : 64;
    Fill(cr, x, y, kCellW, 1, light, light, light);
    Fill(cr, x, y, 1, kCellH, light, light, light);
    Fill(cr, x, y + kCellH - 1, kCellW, 1, dark, dark, dark);
    Fill(cr, x + kCellW - 1, y, 1, kCellH, dark, dark, dark);
}

void Symbol(cairo_t* cr, int kind, int x, int y, bool inactive, int shift) {
    const int cx = x + kCellW / 2 + shift, cy = y + kCellH / 2 + shift;
    const int g = inactive ? 128 : 0;
    switch (kind) {
    case 0:  // record
        if (inactive)
            Rgb(cr, 128, 128, 128);
        else
            Rgb(cr, 200, 0, 0);
        cairo_arc(cr, cx, cy, 7, 0, 6.283185307179586);
        cairo_fill(cr);
        break;
    case 1:  // pause
        Fill(cr, cx - 6, cy - 7, 4, 14, g, g, g);
        Fill(cr, cx + 2, cy - 7, 4, 14, g, g, g);
        break;
    case 2:  // single frame
        Fill(cr, cx - 7, cy - 7, 3, 14, g, g, g);
        Rgb(cr, g, g, g);
        cairo_move_to(cr, cx - 2, cy - 7);
        cairo_line_to(cr, cx + 7, cy);
        cairo_line_to(cr, cx - 2, cy + 7);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    default:  // stop
        Fill(cr, cx - 6, cy - 6, 12, 12, g, g, g);
        break;
    }
}

cairo_surface_t* Draw() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Fill(cr, 0, 0, kWidth, kHeight, 192, 192, 192);
    // The band behind the counters.
    Fill(cr, 4, 38, kWidth - 8, 50, 208, 216, 224);
    Fill(cr, 4, 38, kWidth - 8, 1, 128, 128, 128);
    Fill(cr, 4, 87, kWidth - 8, 1, 255, 255, 255);
    for (int kind = 0; kind < 4; ++kind)
        for (int row = 0; row < 3; ++row) {
            const int x = kind * kCellW, y = kPanelHeight + row * kCellH;
            Face(cr, x, y, row == 1);
            Symbol(cr, kind, x, y, row == 2, row == 1 ? 1 : 0);
        }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: moviebitmap [--check] <folder>\n");
        return 2;
    }
    const std::string path = std::string(argv[argc - 1]) + "/movierec-167.png";
    cairo_surface_t* drawn = Draw();
    int rc = 0;
    if (!check) {
        rc = cairo_surface_write_to_png(drawn, path.c_str()) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    } else {
        cairo_surface_t* file = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(file) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(file) != kWidth ||
            cairo_image_surface_get_height(file) != kHeight) {
            std::fprintf(stderr, "%s: missing or of another size\n", path.c_str());
            rc = 1;
        } else {
            const int sd = cairo_image_surface_get_stride(drawn), sf = cairo_image_surface_get_stride(file);
            const unsigned char* a = cairo_image_surface_get_data(drawn);
            const unsigned char* b = cairo_image_surface_get_data(file);
            for (int y = 0; y < kHeight && rc == 0; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if ((reinterpret_cast<const unsigned*>(a + y * sd)[x] & 0xFFFFFF) !=
                        (reinterpret_cast<const unsigned*>(b + y * sf)[x] & 0xFFFFFF)) {
                        std::fprintf(stderr, "%s differs at %d, %d\n", path.c_str(), x, y);
                        rc = 1;
                        break;
                    }
        }
        cairo_surface_destroy(file);
    }
    cairo_surface_destroy(drawn);
    return rc;
}
