// ctlbitmaps: draws the program's control bitmaps and writes them as PNG files with a cell
// map beside each (one cell a line: name x y width height).
//
//   135  "controls-135.png": the controls' image strip: spin strips, image-button cells,
//        pop-up button cells and the folder icons;
//   202  "dials-202.png": the position dials: six 140 x 95 pictures stacked at tops 0, 95,
//        ... 475, each a longitude ring about (46, 46) and a latitude half-ring right of
//        (91, 46) on its own backdrop (sky, Earth, Moon, rocky planet, plain, banded giant).
//   181  "tools-181.png": the tool panel's four 24 x 24 buttons (select, change direction,
//        change zoom, measure) in three rows: raised, pressed, inactive.
//   168  "filters-168.png": the sky filters' twenty 16 x 16 category icons in a row, in the
//        order of the categories' selection ids (stars, star clusters, nebulae, galaxies,
//        supernova remnants, Milky Way, Sun, planets, moons, asteroids, comets, spacecraft,
//        field of view, status text, horizon grid, equatorial grid, ecliptic, galactic
//        grid, constellations, sky colour), each a small night-sky square.
//
// Faces use the classic system colours (black 0, shadow 128, face 192, light 223, white
// 255); everything is drawn without anti-aliasing, so the pictures are the same pixels on
// every machine.
//
// Usage: ctlbitmaps <folder>           writes the files into the folder
//        ctlbitmaps --check <folder>   draws them again and compares with the folder's
//                                      files (exit 1, naming the difference, when they differ)
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kBlack = 0, kShadow = 128 / 255.0, kFace = 192 / 255.0, kLight = 223 / 255.0, kWhite = 1;

struct Cell {
    std::string name;
    int x, y, w, h;
};

struct Picture {
    std::string file;  // PNG name
    std::string cells;  // cell map name
    cairo_surface_t* surface = nullptr;
    std::vector<Cell> map;
};

void Rgb(cairo_t* cr, int r, int g, int b) { cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0); }
void GreyOf(cairo_t* cr, double v) { cairo_set_source_rgb(cr, v, v, v); }

void Fill(cairo_t* cr, int x, int y, int w, int h, double grey) {
    GreyOf(cr, grey);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Frame: a one-pixel frame, topLeft on the top and left edges, bottomRight on the others.
void Frame(cairo_t* cr, int x, int y, int w, int h, double topLeft, double bottomRight) {
    Fill(cr, x, y, w, 1, topLeft);
    Fill(cr, x, y, 1, h, topLeft);
    Fill(cr, x, y + h - 1, w, 1, bottomRight);
    Fill(cr, x + w - 1, y, 1, h, bottomRight);
}

// Button: a face with the classic two-pixel raised or sunken edge.
void Button(cairo_t* cr, int x, int y, int w, int h, bool sunken) {
    Fill(cr, x, y, w, h, kFace);
    if (sunken) {
        Frame(cr, x, y, w, h, kBlack, kWhite);
        Frame(cr, x + 1, y + 1, w - 2, h - 2, kShadow, kLight);
    } else {
        Frame(cr, x, y, w, h, kWhite, kBlack);
        Frame(cr, x + 1, y + 1, w - 2, h - 2, kLight, kShadow);
    }
}

void Polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& points, double grey) {
    GreyOf(cr, grey);
    cairo_move_to(cr, points[0].first, points[0].second);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].first, points[i].second);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Arrow: a filled triangle of half width r centred on (cx, cy), pointing up, down, left or right.
void Arrow(cairo_t* cr, double cx, double cy, int r, char dir, double grey) {
    switch (dir) {
        case 'u': Polygon(cr, {{cx - r, cy + r / 2.0}, {cx + r, cy + r / 2.0}, {cx, cy - r / 2.0 - 0.5}}, grey); break;
        case 'd': Polygon(cr, {{cx - r, cy - r / 2.0}, {cx + r, cy - r / 2.0}, {cx, cy + r / 2.0 + 0.5}}, grey); break;
        case 'l': Polygon(cr, {{cx + r / 2.0, cy - r}, {cx + r / 2.0, cy + r}, {cx - r / 2.0 - 0.5, cy}}, grey); break;
        default: Polygon(cr, {{cx - r / 2.0, cy - r}, {cx - r / 2.0, cy + r}, {cx + r / 2.0 + 0.5, cy}}, grey); break;
    }
}

// Glyph: a simple sign drawn in grey inside a cell of size (w, h): a blank cell, arrows,
// a plus or a dot; greyed cells draw it embossed (white, then shadow one pixel up-left).
void Glyph(cairo_t* cr, int x, int y, int w, int h, const std::string& kind, int shift, bool greyed) {
    const double cx = x + w / 2 + shift, cy = y + h / 2 + shift;
    const int r = std::max(2, std::min(w, h) / 4);
    auto draw = [&](double dx, double grey) {
        if (kind == "left" || kind == "right")
            Arrow(cr, cx + dx, cy + dx, r, kind[0], grey);
        else if (kind == "plus") {
            GreyOf(cr, grey);
            cairo_rectangle(cr, cx + dx - r, cy + dx - 0.5 - 0.5, 2 * r + 1, 2);
            cairo_rectangle(cr, cx + dx - 0.5 - 0.5, cy + dx - r, 2, 2 * r + 1);
            cairo_fill(cr);
        } else if (kind == "dot") {
            GreyOf(cr, grey);
            cairo_rectangle(cr, cx + dx - r / 2, cy + dx - r / 2, r, r);
            cairo_fill(cr);
        }
    };
    if (kind == "blank")
        return;
    if (greyed) {
        draw(1, kWhite);
        draw(0, kShadow);
    } else {
        draw(0, kBlack);
    }
}

// ---- 135: the controls' image strip

void SpinStrip(cairo_t* cr, Picture& p, const char* name, int x, int y, int w, int h) {
    // Three images: released, upper half pressed, lower half pressed.
    for (int state = 0; state < 3; ++state) {
        const int top = y + state * h;
        const int half = h / 2;
        Button(cr, x, top, w, half, state == 1);
        Button(cr, x, top + half, w, h - half, state == 2);
        const int r = std::max(2, (w - 6) / 3);
        Arrow(cr, x + w / 2.0 - 0.5 + (state == 1), top + half / 2.0 + (state == 1), r, 'u', kBlack);
        Arrow(cr, x + w / 2.0 - 0.5 + (state == 2), top + half + (h - half) / 2.0 + (state == 2), r, 'd', kBlack);
    }
    p.map.push_back({name, x, y, w, 3 * h});
}

void ImageButtons(cairo_t* cr, Picture& p, int x, int y, int w, int h) {
    const char* kinds[] = {"blank", "left", "right", "plus", "dot"};
    const char* rows[] = {"raised", "sunken", "greyed"};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 5; ++k) {
            const int cx = x + k * w, cy = y + row * h;
            Button(cr, cx, cy, w, h, row == 1);
            Glyph(cr, cx, cy, w, h, kinds[k], row == 1 ? 1 : 0, row == 2);
            p.map.push_back({std::string("button") + std::to_string(w) + "x" + std::to_string(h) + "-" + rows[row] +
                                 "-" + kinds[k],
                             cx, cy, w, h});
        }
}

void PopupButtons(cairo_t* cr, Picture& p, int x, int y, int w, int h) {
    const char* rows[] = {"raised", "sunken", "greyed"};
    for (int row = 0; row < 3; ++row) {
        const int cy = y + row * h;
        Button(cr, x, cy, w, h, row == 1);
        // The drop arrow at the right, with a divider before it.
        const int s = row == 1 ? 1 : 0;
        Fill(cr, x + w - 14 + s, cy + 3, 1, h - 6, kShadow);
        Fill(cr, x + w - 13 + s, cy + 3, 1, h - 6, kWhite);
        if (row == 2) {
            Arrow(cr, x + w - 6.5 + 1, cy + h / 2.0 + 1, 3, 'd', kWhite);
            Arrow(cr, x + w - 6.5, cy + h / 2.0, 3, 'd', kShadow);
        } else {
            Arrow(cr, x + w - 6.5 + s, cy + h / 2.0 + s, 3, 'd', kBlack);
        }
        p.map.push_back({std::string("popup") + std::to_string(w) + "x" + std::to_string(h) + "-" + rows[row], x, cy,
                         w, h});
    }
}

void FolderIcons(cairo_t* cr, Picture& p, int x, int y) {
    for (int i = 0; i < 2; ++i) {
        const int top = y + 9 * i;
        Fill(cr, x, top, 9, 9, kWhite);
        Frame(cr, x, top, 9, 9, kShadow, kShadow);
        Fill(cr, x + 2, top + 4, 5, 1, kBlack);  // "-"
        if (i == 1)
            Fill(cr, x + 4, top + 2, 1, 5, kBlack);  // "+"
    }
    p.map.push_back({"folder-open", x, y, 9, 9});
    p.map.push_back({"folder-closed", x, y + 9, 9, 9});
}

Picture Controls() {
    Picture p;
    p.file = "controls-135.png";
    p.cells = "controls-135.cells";
    p.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 132);
    cairo_t* cr = cairo_create(p.surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Fill(cr, 0, 0, 256, 132, kFace);
    SpinStrip(cr, p, "spin16x22", 0, 0, 16, 22);
    SpinStrip(cr, p, "spin12x16", 16, 0, 12, 16);
    FolderIcons(cr, p, 30, 0);
    ImageButtons(cr, p, 40, 0, 16, 16);    // 80 x 48
    ImageButtons(cr, p, 120, 0, 24, 24);   // 120 x 72
    ImageButtons(cr, p, 40, 72, 32, 20);   // 160 x 60
    PopupButtons(cr, p, 0, 72, 40, 20);    // 40 x 60
    cairo_destroy(cr);
    return p;
}

// ---- 202: the position dials

constexpr int kDialW = 140, kDialH = 95;
constexpr double kLonX = 46, kLonY = 46, kLatX = 91, kLatY = 46, kRing = 36;

// Backdrop: the picture behind one dial; stars, patches and bands come from a fixed
// sequence, so every run draws the same.
void Backdrop(cairo_t* cr, int top, int kind) {
    unsigned seed = 12345u + static_cast<unsigned>(kind) * 7919u;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    switch (kind) {
        case 0:  // sky: evening blue with stars (light enough for the black hands)
            Rgb(cr, 64, 96, 176);
            cairo_rectangle(cr, 0, top, kDialW, kDialH);
            cairo_fill(cr);
            for (int i = 0; i < 40; ++i) {
                Rgb(cr, 255, 255, 255 - next(60));
                cairo_rectangle(cr, next(kDialW), top + next(kDialH), 1, 1);
                cairo_fill(cr);
            }
            break;
        case 1:  // Earth: ocean with land
            Rgb(cr, 0, 64, 160);
            cairo_rectangle(cr, 0, top, kDialW, kDialH);
            cairo_fill(cr);
            Rgb(cr, 32, 128, 48);
            for (int i = 0; i < 9; ++i) {
                cairo_rectangle(cr, next(kDialW - 20), top + next(kDialH - 16), 8 + next(20), 6 + next(12));
                cairo_fill(cr);
            }
            break;
        case 2:  // Moon: grey with craters
            Rgb(cr, 150, 150, 150);
            cairo_rectangle(cr, 0, top, kDialW, kDialH);
            cairo_fill(cr);
            Rgb(cr, 110, 110, 110);
            for (int i = 0; i < 14; ++i) {
                cairo_arc(cr, next(kDialW), top + next(kDialH), 2 + next(6), 0, 2 * M_PI);
                cairo_fill(cr);
            }
            break;
        case 3:  // rocky planet: rust with darker ground
            Rgb(cr, 176, 96, 56);
            cairo_rectangle(cr, 0, top, kDialW, kDialH);
            cairo_fill(cr);
            Rgb(cr, 128, 64, 40);
            for (int i = 0; i < 10; ++i) {
                cairo_rectangle(cr, next(kDialW - 10), top + next(kDialH - 10), 4 + next(14), 3 + next(8));
                cairo_fill(cr);
            }
            break;
        case 4:  // plain: the panel face
            GreyOf(cr, kFace);
            cairo_rectangle(cr, 0, top, kDialW, kDialH);
            cairo_fill(cr);
            break;
        default:  // banded giant
            for (int band = 0; band < 10; ++band) {
                if (band % 2)
                    Rgb(cr, 200, 160, 110);
                else
                    Rgb(cr, 230, 205, 160);
                const int y0 = top + band * kDialH / 10;
                cairo_rectangle(cr, 0, y0, kDialW, top + (band + 1) * kDialH / 10 - y0);
                cairo_fill(cr);
            }
            break;
    }
}

// Ring: the dial's scale: a circle (or the right half) with a tick every 30 degrees,
// longer at the quarters. The sky and the dark backdrops get a light scale, the others a
// dark one.
void Ring(cairo_t* cr, double cx, double cy, bool half, bool light) {
    if (light)
        Rgb(cr, 255, 255, 192);
    else
        Rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    if (half)
        cairo_arc(cr, cx + 0.5, cy + 0.5, kRing, -M_PI / 2, M_PI / 2);
    else
        cairo_arc(cr, cx + 0.5, cy + 0.5, kRing, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int deg = 0; deg < 360; deg += 30) {
        if (half && deg > 180)
            continue;
        const double a = deg * M_PI / 180;
        const double inner = deg % 90 == 0 ? kRing - 6 : kRing - 3;
        cairo_move_to(cr, cx + 0.5 + inner * std::sin(a), cy + 0.5 - inner * std::cos(a));
        cairo_line_to(cr, cx + 0.5 + (kRing + 2) * std::sin(a), cy + 0.5 - (kRing + 2) * std::cos(a));
        cairo_stroke(cr);
    }
    // The centre.
    cairo_rectangle(cr, cx - 1, cy - 1, 3, 3);
    cairo_fill(cr);
}

Picture Dials() {
    Picture p;
    p.file = "dials-202.png";
    p.cells = "dials-202.cells";
    p.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDialW, 6 * kDialH);
    cairo_t* cr = cairo_create(p.surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const char* names[] = {"sky", "earth", "moon", "rocky", "plain", "banded"};
    for (int k = 0; k < 6; ++k) {
        const int top = k * kDialH;
        cairo_save(cr);
        cairo_rectangle(cr, 0, top, kDialW, kDialH);
        cairo_clip(cr);
        Backdrop(cr, top, k);
        const bool light = k == 0 || k == 1;
        Ring(cr, kLonX, top + kLonY, false, light);
        Ring(cr, kLatX, top + kLatY, true, light);
        cairo_restore(cr);
        p.map.push_back({std::string("dial-") + names[k], 0, top, kDialW, kDialH});
    }
    cairo_destroy(cr);
    return p;
}

// ---- 181: the tool panel's buttons

// ToolGlyph: the sign of tool k drawn in a 24 x 24 cell at (x, y), in grey.
void ToolGlyph(cairo_t* cr, int x, int y, int k, double grey) {
    GreyOf(cr, grey);
    switch (k) {
        case 0:  // select: an arrow pointer
            Polygon(cr, {{x + 8, y + 4}, {x + 8, y + 19}, {x + 11.5, y + 15.5}, {x + 14, y + 21}, {x + 16, y + 20},
                         {x + 13.5, y + 14.5}, {x + 18, y + 14.5}},
                    grey);
            break;
        case 1:  // change direction: an open hand
            for (int f = 0; f < 4; ++f)
                cairo_rectangle(cr, x + 6 + 3 * f, y + 5 + (f == 0 || f == 3 ? 2 : 0), 2, 9);
            cairo_rectangle(cr, x + 6, y + 12, 11, 7);
            cairo_rectangle(cr, x + 17, y + 11, 2, 3);
            cairo_rectangle(cr, x + 18, y + 9, 2, 3);
            cairo_fill(cr);
            break;
        case 2:  // change zoom: a magnifying glass
            cairo_set_line_width(cr, 2);
            cairo_rectangle(cr, x + 6, y + 5, 9, 9);
            cairo_stroke(cr);
            Polygon(cr, {{x + 14, y + 13}, {x + 16, y + 13}, {x + 20, y + 18}, {x + 18, y + 20}, {x + 14, y + 15}}, grey);
            break;
        default:  // measure: a ruler with its marks
            cairo_rectangle(cr, x + 4, y + 14, 16, 2);
            for (int m = 0; m < 5; ++m)
                cairo_rectangle(cr, x + 4 + 4 * m - (m == 4 ? 1 : 0), y + (m % 2 == 0 ? 8 : 11), 1, m % 2 == 0 ? 6 : 3);
            cairo_fill(cr);
            break;
    }
}

Picture Tools() {
    Picture p;
    p.file = "tools-181.png";
    p.cells = "tools-181.cells";
    p.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 96, 72);
    cairo_t* cr = cairo_create(p.surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const char* names[] = {"select", "direction", "zoom", "measure"};
    const char* rows[] = {"raised", "sunken", "greyed"};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4; ++k) {
            const int x = 24 * k, y = 24 * row;
            Button(cr, x, y, 24, 24, row == 1);
            const int s = row == 1 ? 1 : 0;
            if (row == 2) {
                ToolGlyph(cr, x + 1, y + 1, k, kWhite);
                ToolGlyph(cr, x, y, k, kShadow);
            } else {
                ToolGlyph(cr, x + s, y + s, k, kBlack);
            }
            p.map.push_back({std::string("tool-") + names[k] + "-" + rows[row], x, y, 24, 24});
        }
    cairo_destroy(cr);
    return p;
}

// ---- 168: the sky filters' category icons

void Dot(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Shape: a filled polygon in the current colour.
void Shape(cairo_t* cr, const std::vector<std::pair<double, double>>& points) {
    cairo_move_to(cr, points[0].first, points[0].second);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].first, points[i].second);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// FilterIcon: icon k in the 16 x 16 cell at x: a dark sky square with a light edge and the
// category's picture.
void FilterIcon(cairo_t* cr, int x, int k) {
    Fill(cr, x, 0, 16, 16, kFace);
    Rgb(cr, 16, 24, 64);
    cairo_rectangle(cr, x + 1, 1, 14, 14);
    cairo_fill(cr);
    Frame(cr, x, 0, 16, 16, kShadow, kWhite);
    cairo_save(cr);
    cairo_rectangle(cr, x + 1, 1, 14, 14);
    cairo_clip(cr);
    cairo_translate(cr, x, 0);
    cairo_set_line_width(cr, 1);
    switch (k) {
        case 0:  // stars: a bright four-pointed star and two faint ones
            Rgb(cr, 255, 240, 160);
            Shape(cr, {{8, 2}, {9.5, 6.5}, {14, 8}, {9.5, 9.5}, {8, 14}, {6.5, 9.5}, {2, 8}, {6.5, 6.5}});
            Rgb(cr, 200, 210, 255);
            cairo_rectangle(cr, 3, 3, 1, 1);
            cairo_rectangle(cr, 12, 12, 1, 1);
            cairo_fill(cr);
            break;
        case 1:  // star clusters: a knot of dots
            Rgb(cr, 230, 230, 255);
            for (auto [px, py] : std::vector<std::pair<int, int>>{{7, 7}, {9, 6}, {6, 9}, {10, 9}, {8, 11}, {4, 6}, {11, 4}, {12, 11}, {5, 12}, {8, 4}})
                cairo_rectangle(cr, px, py, (px + py) % 3 == 0 ? 2 : 1, (px + py) % 3 == 0 ? 2 : 1);
            cairo_fill(cr);
            break;
        case 2:  // nebulae: a red cloud with a pink core
            Rgb(cr, 150, 40, 70);
            cairo_arc(cr, 7, 9, 5, 0, 2 * M_PI);
            cairo_arc(cr, 10, 6, 4, 0, 2 * M_PI);
            cairo_fill(cr);
            Rgb(cr, 240, 130, 160);
            Dot(cr, 8.5, 8, 2.2);
            break;
        case 3:  // galaxies: a tilted oval with a bright centre
            cairo_save(cr);
            cairo_translate(cr, 8, 8);
            cairo_rotate(cr, -0.6);
            cairo_scale(cr, 1, 0.4);
            Rgb(cr, 150, 160, 210);
            Dot(cr, 0, 0, 6.5);
            cairo_restore(cr);
            Rgb(cr, 255, 250, 220);
            Dot(cr, 8, 8, 1.6);
            break;
        case 4:  // supernova remnants: a ragged green shell
            Rgb(cr, 80, 200, 140);
            cairo_arc(cr, 8, 8, 5, 0, 2 * M_PI);
            cairo_stroke(cr);
            Rgb(cr, 200, 120, 255);
            cairo_rectangle(cr, 3, 6, 1, 2);
            cairo_rectangle(cr, 12, 9, 1, 2);
            cairo_rectangle(cr, 7, 2, 2, 1);
            cairo_fill(cr);
            break;
        case 5:  // Milky Way: a pale band across the square
            Rgb(cr, 90, 100, 150);
            Shape(cr, {{0, 12}, {0, 7}, {16, 1}, {16, 6}});
            Rgb(cr, 170, 175, 210);
            Shape(cr, {{0, 10.5}, {0, 8.5}, {16, 2.5}, {16, 4.5}});
            break;
        case 6:  // the Sun: a disc with rays
            Rgb(cr, 255, 200, 40);
            for (int r = 0; r < 8; ++r)
                Line(cr, 8 + 3 * std::cos(r * M_PI / 4), 8 + 3 * std::sin(r * M_PI / 4), 8 + 6.5 * std::cos(r * M_PI / 4),
                     8 + 6.5 * std::sin(r * M_PI / 4));
            Rgb(cr, 255, 230, 90);
            Dot(cr, 8, 8, 3.5);
            break;
        case 7:  // planets: a ringed globe
            Rgb(cr, 220, 180, 110);
            Dot(cr, 8, 8, 4);
            cairo_save(cr);
            cairo_translate(cr, 8, 8);
            cairo_scale(cr, 1, 0.35);
            Rgb(cr, 250, 230, 190);
            cairo_set_line_width(cr, 2);
            cairo_arc(cr, 0, 0, 6.5, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_stroke(cr);
            break;
        case 8:  // moons: a crescent
            Rgb(cr, 235, 235, 220);
            Dot(cr, 8, 8, 5);
            Rgb(cr, 16, 24, 64);
            Dot(cr, 10.5, 6.5, 4.5);
            break;
        case 9:  // asteroids: a lumpy rock
            Rgb(cr, 170, 150, 130);
            Shape(cr, {{4, 7}, {7, 3}, {11, 4}, {13, 8}, {11, 12}, {6, 13}, {3, 10}});
            Rgb(cr, 110, 95, 80);
            cairo_rectangle(cr, 7, 6, 2, 2);
            cairo_rectangle(cr, 9, 10, 1, 1);
            cairo_fill(cr);
            break;
        case 10:  // comets: a head with a tail
            Rgb(cr, 120, 200, 230);
            Shape(cr, {{11, 5}, {13, 7}, {3, 15}, {1, 13}});
            Rgb(cr, 240, 255, 255);
            Dot(cr, 11.5, 5.5, 2.4);
            break;
        case 11:  // spacecraft: a body with two panels
            Rgb(cr, 90, 140, 230);
            cairo_rectangle(cr, 2, 6, 4, 4);
            cairo_rectangle(cr, 10, 6, 4, 4);
            cairo_fill(cr);
            Rgb(cr, 220, 220, 220);
            cairo_rectangle(cr, 6, 7, 4, 2);
            cairo_rectangle(cr, 7, 5, 2, 6);
            cairo_fill(cr);
            break;
        case 12:  // field of view: a circle with a cross
            Rgb(cr, 255, 120, 120);
            cairo_arc(cr, 8, 8, 5, 0, 2 * M_PI);
            cairo_stroke(cr);
            cairo_rectangle(cr, 8, 3, 1, 11);
            cairo_rectangle(cr, 3, 8, 11, 1);
            cairo_fill(cr);
            break;
        case 13:  // status text: lines of writing
            Rgb(cr, 230, 230, 230);
            cairo_rectangle(cr, 3, 3, 10, 2);
            cairo_rectangle(cr, 3, 7, 7, 2);
            cairo_rectangle(cr, 3, 11, 9, 2);
            cairo_fill(cr);
            break;
        case 14:  // horizon grid: a ground line and altitude arcs
            Rgb(cr, 60, 120, 60);
            cairo_rectangle(cr, 1, 12, 14, 3);
            cairo_fill(cr);
            Rgb(cr, 120, 220, 120);
            cairo_arc(cr, 8, 12, 4, M_PI, 2 * M_PI);
            cairo_stroke(cr);
            cairo_arc(cr, 8, 12, 8, M_PI, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case 15:  // equatorial grid: a square grid
            Rgb(cr, 110, 160, 255);
            for (int g = 3; g < 16; g += 5) {
                cairo_rectangle(cr, g, 1, 1, 14);
                cairo_rectangle(cr, 1, g, 14, 1);
            }
            cairo_fill(cr);
            break;
        case 16:  // ecliptic: a wave
            Rgb(cr, 255, 220, 80);
            cairo_move_to(cr, 1, 8);
            for (int i = 1; i <= 14; ++i)
                cairo_line_to(cr, 1 + i, 8 - 4 * std::sin(i * M_PI / 7));
            cairo_stroke(cr);
            break;
        case 17:  // galactic grid: slanted lines
            Rgb(cr, 200, 130, 255);
            for (int g = -8; g < 16; g += 6)
                Line(cr, g, 15, g + 10, 1);
            Line(cr, 1, 6, 15, 10);
            break;
        case 18:  // constellations: stars joined by lines
            Rgb(cr, 120, 170, 255);
            cairo_move_to(cr, 3, 12);
            cairo_line_to(cr, 6, 6);
            cairo_line_to(cr, 10, 8);
            cairo_line_to(cr, 13, 3);
            cairo_stroke(cr);
            Rgb(cr, 255, 255, 255);
            for (auto [px, py] : std::vector<std::pair<int, int>>{{3, 12}, {6, 6}, {10, 8}, {13, 3}})
                cairo_rectangle(cr, px - 1, py - 1, 2, 2);
            cairo_fill(cr);
            break;
        default: {  // sky colour: day blue over twilight orange
            for (int row = 1; row < 15; ++row) {
                const double t = (row - 1) / 13.0;
                Rgb(cr, static_cast<int>(60 + 190 * t * t), static_cast<int>(120 + 40 * t), static_cast<int>(230 - 150 * t * t));
                cairo_rectangle(cr, 1, row, 14, 1);
                cairo_fill(cr);
            }
            break;
        }
    }
    cairo_restore(cr);
}

Picture Filters() {
    Picture p;
    p.file = "filters-168.png";
    p.cells = "filters-168.cells";
    p.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 16);
    cairo_t* cr = cairo_create(p.surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const char* names[] = {"stars", "clusters", "nebulae", "galaxies", "remnants", "milkyway", "sun",
                           "planets", "moons", "asteroids", "comets", "spacecraft", "fieldofview", "status",
                           "horizon", "equatorial", "ecliptic", "galactic", "constellations", "skycolour"};
    for (int k = 0; k < 20; ++k) {
        FilterIcon(cr, 16 * k, k);
        p.map.push_back({std::string("filter-") + names[k], 16 * k, 0, 16, 16});
    }
    cairo_destroy(cr);
    return p;
}

std::string CellText(const Picture& p) {
    std::ostringstream out;
    out << "# " << p.file << ": name x y width height\n";
    for (const Cell& c : p.map)
        out << c.name << ' ' << c.x << ' ' << c.y << ' ' << c.w << ' ' << c.h << '\n';
    return out.str();
}

bool Write(const Picture& p, const std::string& folder) {
    const std::string png = folder + "/" + p.file;
    if (cairo_surface_write_to_png(p.surface, png.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "ctlbitmaps: cannot write %s\n", png.c_str());
        return false;
    }
    std::ofstream cells(folder + "/" + p.cells, std::ios::binary);
    cells << CellText(p);
    return static_cast<bool>(cells);
}

// Check: the folder's PNG has the same size and pixels, and its cell map the same text.
bool Check(const Picture& p, const std::string& folder) {
    const std::string png = folder + "/" + p.file;
    cairo_surface_t* stored = cairo_image_surface_create_from_png(png.c_str());
    bool ok = cairo_surface_status(stored) == CAIRO_STATUS_SUCCESS;
    if (!ok) {
        std::fprintf(stderr, "ctlbitmaps: cannot read %s\n", png.c_str());
    } else {
        cairo_surface_flush(stored);
        const int w = cairo_image_surface_get_width(p.surface), h = cairo_image_surface_get_height(p.surface);
        if (cairo_image_surface_get_width(stored) != w || cairo_image_surface_get_height(stored) != h) {
            std::fprintf(stderr, "ctlbitmaps: %s is not %d x %d\n", png.c_str(), w, h);
            ok = false;
        }
        for (int y = 0; ok && y < h; ++y) {
            auto row = [y](cairo_surface_t* s) {
                return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                              y * cairo_image_surface_get_stride(s));
            };
            const std::uint32_t* a = row(p.surface);
            const std::uint32_t* b = row(stored);
            for (int x = 0; x < w; ++x)
                if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) {
                    std::fprintf(stderr, "ctlbitmaps: %s differs at (%d, %d)\n", png.c_str(), x, y);
                    ok = false;
                    break;
                }
        }
    }
    cairo_surface_destroy(stored);
    std::ifstream in(folder + "/" + p.cells, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str() != CellText(p)) {
        std::fprintf(stderr, "ctlbitmaps: %s/%s differs from the drawing\n", folder.c_str(), p.cells.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: ctlbitmaps [--check] <folder>\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    bool ok = true;
    for (Picture p : {Controls(), Dials(), Tools(), Filters()}) {
        ok = (check ? Check(p, folder) : Write(p, folder)) && ok;
        cairo_surface_destroy(p.surface);
    }
    return ok ? 0 : 1;
}
