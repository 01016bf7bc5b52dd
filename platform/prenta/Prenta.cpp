// Prenta: the symbols of a printed chart page.
#include "Prenta.h"

#include <cmath>
#include <vector>

#include "QuorvaneUnits.h"

namespace {

// π to 15 digits, which the corners of the variable-star marks are laid out with so that printed
// charts stay as they were: with the double nearest π the hexagon's last corner (at 5π/3,
// whose cosine is one half) lands on the other side of a half pixel at radii 10, 30, 50, ...
constexpr double kCornerPi = 3.14159265358979;

// The one record that Print_DrawLabel draws with, shared by all callers. The device context in it
// is borrowed: it must stay alive for as long as symbols are drawn with it.
PrintDataRecord g_data;
long g_labels = 0;

// The pen and brush of one symbol, restored when it is drawn.
class SymbolPens {
public:
    // A width below 1 is raised to 1. The old pen and brush are kept for the destructor, so
    // objects of this class on one context must end in the reverse order of their making, which
    // nested scopes ensure.
    SymbolPens(CDC* dc, COLORREF colour, long width, bool filled)
        : m_dc(dc), m_pen(PS_SOLID, static_cast<int>(width < 1 ? 1 : width), colour) {
        m_oldPen = dc->SelectObject(&m_pen);
        if (filled) {
            m_brush.CreateSolidBrush(colour);
            m_oldBrush = dc->SelectObject(&m_brush);
        } else {
            // The stock null brush leaves the inside of a shape unpainted, so whatever is already
            // on the page shows through.
            m_oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
        }
    }
    // The old objects go back before m_pen and m_brush are destroyed, which happens after this
    // body; a GDI object should not be deleted while it is selected.
    ~SymbolPens() {
        m_dc->SelectObject(m_oldPen);
        if (m_oldBrush != nullptr)
            m_dc->SelectObject(m_oldBrush);
    }
    // A copy would restore the context a second time.
    SymbolPens(const SymbolPens&) = delete;
    SymbolPens& operator=(const SymbolPens&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CBrush m_brush;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
};

// GDI leaves out the right and bottom edges of the box, hence the + 1: with x = 100 and r = 5 the
// box runs from 95 to 106 and the disc covers 95 to 105, centred on x. A radius of 0 still gives a
// box one unit wide.
void Disc(CDC* dc, long x, long y, long r) {
    dc->Ellipse(static_cast<int>(x - r), static_cast<int>(y - r), static_cast<int>(x + r + 1),
                static_cast<int>(y + r + 1));
}

}  // namespace

int Print_Start() {
    // Only the count starts again; the record and its device context stay as Print_InitData left
    // them.
    g_labels = 0;
    return 1;
}

int Print_InitData(const PrintDataRecord* record) {
    // A null record leaves the previous one in force.
    if (record == nullptr)
        return 0;
    g_data = *record;
    return 1;
}

// The reference is to the live record, so a later Print_InitData changes what the caller sees
// through it.
const PrintDataRecord& Print_CurrentData() { return g_data; }

long Print_LabelCount() { return g_labels; }

// The first parameter is not used. The ranges do not overlap, so the order of the tests does not
// affect the result.
COLORREF Print_GetColor(long, long what, long id) {
    if (what != 66)
        return RGB(0, 0, 0);
    if (id >= 10 && id <= 19)
        return RGB(0x90, 0x10, 0x10);  // planets and the Moon
    if (id == 20)
        return RGB(0xA0, 0x60, 0x00);  // the Sun
    if (id == 22 || id == 30 || id == 40)
        return RGB(0x00, 0x70, 0x80);  // spacecraft, asteroids, comets
    if (id >= 50 && id <= 52)
        return RGB(0x10, 0x70, 0x20);  // clusters
    if (id >= 53 && id <= 57)
        return RGB(0x80, 0x10, 0x80);  // galaxies
    if (id >= 58 && id <= 61)
        return RGB(0x10, 0x30, 0xA0);  // nebulae
    if (id >= 62 && id <= 66)
        return RGB(0x80, 0x50, 0x20);  // non-optical sources
    return RGB(0, 0, 0);               // stars and the rest
}

void Print_DrawLabel(long x, long y, COLORREF colour, long size, long id, long flag) {
    CDC* dc = g_data.dc;
    if (dc == nullptr || size <= 0)
        return;
    // Counted before the kind is looked at, so an id without a symbol of its own counts too, while
    // a call turned away above does not.
    ++g_labels;
    // Integer division sets the proportions: size 100 gives a radius of 50 and a line width of 100
    // / 12 + 1 = 9. The + 1 keeps lines visible at sizes below 12.
    const long r = size / 2;
    const long line = size / 12 + 1;
    const bool filled = flag != 0;
    if (id == 0) {
        // Stars are filled whatever the flag says.
        SymbolPens p(dc, colour, 1, true);
        Disc(dc, x, y, r);
        return;
    }
    if (id >= 10 && id <= 18) {
        {
            // The inner block ends p, so the context has its old pen and brush back before the
            // ring selects its own. The same pattern recurs below.
            SymbolPens p(dc, colour, 1, filled);
            Disc(dc, x, y, r * 2 / 3);
        }
        SymbolPens ring(dc, colour, line, false);
        dc->Ellipse(static_cast<int>(x - r), static_cast<int>(y - r / 3), static_cast<int>(x + r),
                    static_cast<int>(y + r / 3));
        return;
    }
    if (id == 19) {
        {
            SymbolPens p(dc, colour, 1, filled);
            Disc(dc, x, y, r);
        }
        // The crescent is what this white disc leaves uncovered, so it must come second. With r =
        // 60 it has radius 50 and is centred 30 to the right and 10 up, leaving the Moon's left
        // side. It paints white over anything beneath it.
        SymbolPens white(dc, RGB(255, 255, 255), 1, true);
        Disc(dc, x + r / 2, y - r / 6, r * 5 / 6);
        return;
    }
    if (id == 20) {
        {
            SymbolPens ring(dc, colour, line, false);
            Disc(dc, x, y, r);
        }
        SymbolPens dot(dc, colour, 1, true);
        // The + 1 keeps a dot in the ring when r is below 5.
        Disc(dc, x, y, r / 5 + 1);
        return;
    }
    if (id == 22) {
        SymbolPens p(dc, colour, line, filled);
        // With r = 24 the body reaches 6 either side of the centre and the panels run from 8 to
        // 24, which leaves a gap of 2.
        dc->Rectangle(static_cast<int>(x - r / 4), static_cast<int>(y - r / 4), static_cast<int>(x + r / 4),
                      static_cast<int>(y + r / 4));
        dc->Rectangle(static_cast<int>(x - r), static_cast<int>(y - r / 8), static_cast<int>(x - r / 3),
                      static_cast<int>(y + r / 8));
        dc->Rectangle(static_cast<int>(x + r / 3), static_cast<int>(y - r / 8), static_cast<int>(x + r),
                      static_cast<int>(y + r / 8));
        return;
    }
    if (id == 30) {
        SymbolPens p(dc, colour, 1, filled);
        Disc(dc, x, y, r / 2);
        return;
    }
    if (id == 40) {
        {
            SymbolPens p(dc, colour, 1, filled);
            // y grows downwards, so the head sits at the lower left and both tail lines run up to
            // the right edge.
            Disc(dc, x - r / 2, y + r / 2, r / 3);
        }
        SymbolPens tail(dc, colour, line, false);
        dc->MoveTo(static_cast<int>(x - r / 2), static_cast<int>(y + r / 2));
        dc->LineTo(static_cast<int>(x + r), static_cast<int>(y - r));
        dc->MoveTo(static_cast<int>(x - r / 3), static_cast<int>(y + r / 2));
        dc->LineTo(static_cast<int>(x + r), static_cast<int>(y - r / 2));
        return;
    }
    if (id == 50) {
        SymbolPens p(dc, colour, 1, true);
        for (int k = 0; k < 8; ++k) {
            const double a = k * kPi / 4;
            // Eight dots 45 degrees apart. At size 100 their centres lie 40 from the middle and
            // their radius is 10, so the ring just reaches r = 50.
            Disc(dc, x + std::lround(r * 0.8 * std::cos(a)), y + std::lround(r * 0.8 * std::sin(a)), line + 1);
        }
        return;
    }
    if (id == 51) {
        SymbolPens p(dc, colour, line, false);
        Disc(dc, x, y, r);
        dc->MoveTo(static_cast<int>(x - r), static_cast<int>(y));
        dc->LineTo(static_cast<int>(x + r), static_cast<int>(y));
        dc->MoveTo(static_cast<int>(x), static_cast<int>(y - r));
        dc->LineTo(static_cast<int>(x), static_cast<int>(y + r));
        return;
    }
    if (id >= 52 && id <= 57) {
        SymbolPens p(dc, colour, line, filled);
        dc->Ellipse(static_cast<int>(x - r), static_cast<int>(y - r / 2), static_cast<int>(x + r),
                    static_cast<int>(y + r / 2));
        return;
    }
    if (id >= 58 && id <= 61) {
        SymbolPens p(dc, colour, line, filled);
        // Multiplying before dividing loses less to rounding: r = 50 gives 37, where r / 4 * 3
        // would give 36.
        dc->Rectangle(static_cast<int>(x - r * 3 / 4), static_cast<int>(y - r * 3 / 4), static_cast<int>(x + r * 3 / 4),
                      static_cast<int>(y + r * 3 / 4));
        return;
    }
    if (id >= 62 && id <= 66) {
        SymbolPens p(dc, colour, line, filled);
        const POINT pts[4] = {{static_cast<LONG>(x), static_cast<LONG>(y - r)},
                              {static_cast<LONG>(x + r), static_cast<LONG>(y)},
                              {static_cast<LONG>(x), static_cast<LONG>(y + r)},
                              {static_cast<LONG>(x - r), static_cast<LONG>(y)}};
        dc->Polygon(pts, 4);
        return;
    }
    if (id >= 82 && id <= 87) {
        // The sky window's marks of the classes: a square (eclipsing), a diamond (Cepheids), a
        // triangle (RR Lyrae), a turned triangle (Mira), a hexagon (other pulsating) and a
        // cross (other variables), round a small disc.
        {
            SymbolPens p(dc, colour, 1, true);
            Disc(dc, x, y, r / 4 + 1);
        }
        std::vector<POINT> pts;
        if (id == 87) {
            // w is half the width of an arm: r = 50 gives 15, so the arms are 30 wide. The corners
            // go clockwise from the right end of the top arm.
            const long w = r * 3 / 10;
            const long px[12] = {w, w, r, r, w, w, -w, -w, -r, -r, -w, -w};
            const long py[12] = {-r, -w, -w, w, w, r, r, w, w, -w, -w, -r};
            for (int k = 0; k < 12; ++k)
                pts.push_back({static_cast<LONG>(x + px[k]), static_cast<LONG>(y + py[k])});
        } else {
            // One row for each id from 82 to 86, in that order. turn is the angle of the first
            // corner in units of π and size scales the radius.
            static const struct {
                int corners;
                double turn;
                double size;
            } kShapes[] = {{4, 0.25, 0.9}, {4, 0, 1.0}, {3, -0.5, 1.0}, {3, 0.5, 1.0}, {6, 0, 0.9}};
            const auto& shape = kShapes[id - 82];
            for (int k = 0; k < shape.corners; ++k) {
                // For id 82 and r = 50 the first corner is at π/4 and radius 45, which rounds to
                // (x + 32, y + 32). With y downwards, a turn of -0.5 puts a triangle's first
                // corner at the top and 0.5 at the bottom.
                const double t = kCornerPi * (shape.turn + 2.0 * k / shape.corners);
                pts.push_back({static_cast<LONG>(x + std::lround(r * shape.size * std::cos(t))),
                               static_cast<LONG>(y + std::lround(r * shape.size * std::sin(t)))});
            }
        }
        // Drawn hollow, so the small disc inside stays visible.
        SymbolPens outline(dc, colour, line, false);
        dc->Polygon(pts.data(), static_cast<int>(pts.size()));
        return;
    }
    if (id == 89) {
        SymbolPens p(dc, colour, line, true);
        Disc(dc, x, y, r / 2);
        dc->MoveTo(static_cast<int>(x - r), static_cast<int>(y));
        dc->LineTo(static_cast<int>(x + r), static_cast<int>(y));
        return;
    }
    // Reached by every id not handled above, such as 21 or 88; the arms are half as long as those
    // of the globular cluster's cross.
    SymbolPens p(dc, colour, line, false);
    dc->MoveTo(static_cast<int>(x - r / 2), static_cast<int>(y));
    dc->LineTo(static_cast<int>(x + r / 2), static_cast<int>(y));
    dc->MoveTo(static_cast<int>(x), static_cast<int>(y - r / 2));
    dc->LineTo(static_cast<int>(x), static_cast<int>(y + r / 2));
}
