// Printable page objects of the chart legend and of panel printouts.
#include "PrnObjects.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "MagnitudeScale.h"
#include "Prenta.h"
#include "QuorvaneUnits.h"
#include "QV4Strings.h"

// Lays out and draws the legend's boxes in nested steps. SetRect on a panel stores its rectangle
// and hands each child a part of it, so it must run before drawing; GetRect then derives the area
// left inside margins and title band. Each Draw paints the common frame and band through
// CPrnWindow::Draw first and its own content over them, and panels draw their children last.
// PrnFont and PrnInk change the device context for the length of a scope and put it back in their
// destructors. A table row is 60 units high throughout, in placing as in drawing.
const PrnStyle g_PrnStyles[3] = {
    {100, 5, 46, PALETTERGB(0, 0, 0)},
    {60, 0, 48, PALETTERGB(0x50, 0x05, 0x05)},
    {0, 1, 48, PALETTERGB(0x80, 0x80, 0x80)},
};

namespace {

// An outline of a rectangle without fill, in a pen of the style, colour and width given.
void Outline(CDC* dc, int style, long width, COLORREF colour, long l, long t, long r, long b) {
    CPen pen(style, static_cast<int>(width), colour);
    CPen* oldPen = dc->SelectObject(&pen);
    // The stock null brush leaves the inside untouched, so frames can be drawn around or over
    // existing content.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
    dc->SelectObject(oldPen);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}

void DrawIn(CDC* dc, const CString& text, long l, long t, long r, long b, UINT format) {
    RECT rc{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    dc->DrawText(text, &rc, format);
}

}  // namespace

PrnFont::PrnFont(CDC* dc, long height, int weight, bool italic, const char* face) : m_dc(dc) {
    // A positive height asks GDI for a cell height, so a font of 60 fits exactly into a table row
    // of 60.
    m_font.CreateFont(static_cast<int>(height), 0, 0, 0, weight, italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      0, 0, PROOF_QUALITY, 0, face);
    m_old = dc->SelectObject(&m_font);
}

// The old font must be back in the context before m_font is destroyed, which happens after this
// body. The context has to outlive the object.
PrnFont::~PrnFont() { m_dc->SelectObject(m_old); }

// Both calls return the previous setting, so one step changes the context and saves what the
// destructor restores. Transparent mode keeps text from painting a background over bands and
// symbols.
PrnInk::PrnInk(CDC* dc, COLORREF colour)
    : m_dc(dc), m_mode(dc->SetBkMode(TRANSPARENT)), m_colour(dc->SetTextColor(colour)) {}

PrnInk::~PrnInk() {
    m_dc->SetTextColor(m_colour);
    m_dc->SetBkMode(m_mode);
}

std::string MagnitudeText(double value) {
    // Ten significant digits, with the decimal point kept on whole values ("2."), then a "0"
    // when there are no tenths.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", value);
    std::string s = buf;
    // For 2 the number is printed as "2", becomes "2." here and "2.0" below, as 20 % 10 is 0. For
    // 2.5 nothing is added, as 25 % 10 is 5.
    if (s.find_first_of(".eEn") == std::string::npos)
        s += '.';
    if (static_cast<long long>(std::trunc(value * 10.0)) % 10 == 0)
        s += '0';
    return s;
}

// ------------------------------------------------------------------ CPrnWindow

CPrnWindow::CPrnWindow(long id, const PrnStyle* style, long rows, const char* caption)
    : m_id(id), m_caption(caption != nullptr ? caption : ""), m_rows(rows) {
    // Without a style the four members keep their initial values. The style is copied, so later
    // drawing does not need it.
    if (style != nullptr) {
        m_titleBand = style->titleBand;
        m_margin = style->margin;
        m_fontHeight = style->fontHeight;
        m_colour = style->colour;
    }
}

void CPrnWindow::SetRect(long x, long y, long width, long height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

void CPrnWindow::GetRect(long out[4]) {
    out[0] = m_x;
    out[1] = m_y;
    out[2] = m_x + m_width;
    out[3] = m_y + m_height;
    // A box of 900 by 1190 at the origin with margin 5 and band 100 gives 5, 105, 895, 1185. The
    // band is taken off the top in addition to the margin.
    if (m_margin != 0) {
        out[0] += m_margin;
        out[1] += m_margin;
        out[2] -= m_margin;
        out[3] -= m_margin;
    }
    if (m_titleBand != 0)
        out[1] += m_titleBand;
}

int CPrnWindow::Draw(CDC* dc, double) {
    if (dc == nullptr)
        return 0;
    const long m = m_margin, t = m_titleBand;
    if (m > 0) {
        // Two frames lie inside each other, each one margin wide: white at the edge, then black.
        // Boxes with margin 0 get neither.
        Outline(dc, PS_INSIDEFRAME, m, RGB(255, 255, 255), m_x, m_y - 1, m_x + m_width, m_y + m_height);
        Outline(dc, PS_INSIDEFRAME, m, RGB(0, 0, 0), m_x + m, m_y - 1 + m, m_x + m_width - m, m_y + m_height - m);
    }
    if (t > 0) {
        // The band starts inside both frames, hence twice the margin, and ends where
        // CPrnPanel::SetRect puts the first child.
        const RECT band{static_cast<LONG>(m_x + 2 * m), static_cast<LONG>(m_y + 2 * m - 1),
                        static_cast<LONG>(m_x + m_width - 2 * m + 1), static_cast<LONG>(m_y + t)};
        dc->FillSolidRect(&band, m_colour);
        if (!m_caption.IsEmpty()) {
            // The margin tells the kinds of box apart: tables without a frame get a bold caption,
            // framed panels a normal one.
            PrnFont font(dc, m_fontHeight, m == 0 ? FW_BOLD : FW_NORMAL);
            PrnInk ink(dc, RGB(255, 255, 255));
            DrawIn(dc, m_caption, m_x + m + t / 3, m_y - m, m_x + m_width - m - t / 3, m_y + t - 2 * m,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
        }
    }
    return 1;
}

// ------------------------------------------------------------------ CPrnPanel

CPrnPanel::~CPrnPanel() {
    for (CPrnWindow* child : m_children)
        delete child;
}

CPrnWindow* CPrnPanel::FindChild(long id) const {
    // Looks at direct children only and returns the first with the id, so ids must be unique
    // within a panel.
    for (CPrnWindow* child : m_children)
        if (child->Id() == id)
            return child;
    return nullptr;
}

void CPrnPanel::SetRect(long x, long y, long width, long height) {
    CPrnWindow::SetRect(x, y, width, height);
    // Children are stacked from the lower edge of the band by their own row counts; the panel's
    // height is stored but does not limit them. A child with band 60 and 8 rows takes 60 + 480 =
    // 540, and the next starts right below it.
    long cursor = y + m_titleBand;
    for (CPrnWindow* child : m_children) {
        const long h = child->TitleBand() + 60 * child->Rows();
        child->SetRect(x + 2 * m_margin, cursor, width - 4 * m_margin, h);
        cursor += h;
    }
}

void CPrnPanel::GetRect(long out[4]) {
    CPrnWindow::GetRect(out);
    // The second margin clears the black frame as the base's first clears the white one: 900 by
    // 1190 at the origin gives 10, 110, 890, 1180.
    out[0] += m_margin;
    out[1] += m_margin;
    out[2] -= m_margin;
    out[3] -= m_margin;
}

int CPrnPanel::Draw(CDC* dc, double scale) {
    if (dc == nullptr)
        return 0;
    {
        // The white ground has to come before the frame and band, which it would otherwise cover.
        // It also hides the black legend block behind the panel.
        CBrush white(RGB(255, 255, 255));
        CBrush* old = dc->SelectObject(&white);
        dc->Rectangle(static_cast<int>(m_x), static_cast<int>(m_y), static_cast<int>(m_x + m_width),
                      static_cast<int>(m_y + m_height));
        dc->SelectObject(old);
    }
    CPrnWindow::Draw(dc, scale);
    if (m_margin > 0) {
        CPen pen(PS_INSIDEFRAME, static_cast<int>(m_margin), RGB(255, 255, 255));
        CPen* old = dc->SelectObject(&pen);
        // A white line across the lower part of the title band, drawn after the band because it
        // lies over it. With band 100 and margin 5 it runs at 90 below the top.
        dc->MoveTo(static_cast<int>(m_x + 3 * m_margin), static_cast<int>(m_y + m_titleBand - 2 * m_margin));
        dc->LineTo(static_cast<int>(m_x + m_width - 3 * m_margin - 1),
                   static_cast<int>(m_y + m_titleBand - 2 * m_margin));
        dc->SelectObject(old);
    }
    for (CPrnWindow* child : m_children)
        child->Draw(dc, scale);
    return 1;
}

// ------------------------------------------------------------------ CNavPanel

void CNavPanel::SetRect(long x, long y, long width, long height) {
    // The base version is called on purpose: CPrnPanel::SetRect would stack the children by rows,
    // while here they share the height equally. The empty test below also guards the division by
    // n.
    CPrnWindow::SetRect(x, y, width, height);
    if (m_children.empty())
        return;
    long r[4];
    GetRect(r);
    const long n = static_cast<long>(m_children.size());
    // For a height of 1190 this is (1180 - 110) / 3 = 356; the remainder of the division stays
    // free at the bottom. Taking two margins off the top below moves the first child up to the
    // edge of the band.
    const long h = (r[3] - r[1]) / n;
    for (long i = 0; i < n; ++i)
        m_children[static_cast<std::size_t>(i)]->SetRect(r[0], r[1] - 2 * m_margin + i * h, r[2] - r[0], h);
}

// ------------------------------------------------------------------ CQV4Icon

namespace {

// An eight-point star of outer radius r centred at (x, y).
void Star8(CDC* dc, long x, long y, long r) {
    POINT pts[16];
    for (int k = 0; k < 16; ++k) {
        // Sixteen points 22.5 degrees apart, starting straight up; even ones lie on the outer
        // radius, odd ones at 0.38 of it. For r = 100 the first two offsets are (0, -100) and (15,
        // -35).
        const double a = k * kPi / 8 - kPi / 2;
        const double rad = (k % 2 == 0) ? r : r * 0.38;
        pts[k].x = static_cast<LONG>(x + std::lround(rad * std::cos(a)));
        pts[k].y = static_cast<LONG>(y + std::lround(rad * std::sin(a)));
    }
    dc->Polygon(pts, 16);
}

// The emblem: a night-blue disc with an eight-point star, a small second star, the digit
// "4", and the name beside (wide box) or below (tall box); each text in a dark layer with a
// white layer over it, offset.
void Emblem(CDC* dc, long l, long t, long r, long b) {
    const long w = r - l, h = b - t;
    if (w <= 0 || h <= 0)
        return;
    const bool wide = w >= h;
    // The shorter side sets the disc, so the longer one has room left for the name. Later shapes
    // cover earlier ones: disc, band, stars, then the digit.
    const long d = wide ? h : w;  // the disc's diameter
    const long cx = l + d / 2, cy = t + d / 2;
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&none);
    {
        CBrush navy(RGB(0x10, 0x20, 0x50));
        CBrush* old = dc->SelectObject(&navy);
        dc->Ellipse(static_cast<int>(l), static_cast<int>(t), static_cast<int>(l + d), static_cast<int>(t + d));
        dc->SelectObject(old);
    }
    {
        CBrush band(RGB(0x50, 0x05, 0x05));
        CBrush* old = dc->SelectObject(&band);
        dc->Rectangle(static_cast<int>(l + d / 8), static_cast<int>(cy + d / 5), static_cast<int>(l + d - d / 8),
                      static_cast<int>(cy + d / 5 + d / 14 + 1));
        dc->SelectObject(old);
    }
    {
        CBrush gold(RGB(0xF0, 0xD0, 0x60));
        CBrush* old = dc->SelectObject(&gold);
        Star8(dc, cx - d / 6, cy - d / 8, d / 4);
        Star8(dc, cx + d / 4, cy - d / 4, d / 10);
        dc->SelectObject(old);
    }
    dc->SelectObject(oldPen);
    PrnInk ink(dc, RGB(255, 255, 255));
    // Both layers use the same font, the dark one moved right and down by height / 20 + 1, which
    // is 5 for a height of 95. Its colour changes need no undoing here, since ink restores the
    // text colour at the end of Emblem.
    auto layered = [&](const char* text, long height, long tl, long tt, long tr, long tb) {
        PrnFont font(dc, height, FW_NORMAL, false, "Times New Roman");
        const long off = height / 20 + 1;
        dc->SetTextColor(RGB(0x30, 0x30, 0x30));
        DrawIn(dc, text, tl + off, tt + off, tr + off, tb + off, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->SetTextColor(RGB(255, 255, 255));
        DrawIn(dc, text, tl, tt, tr, tb, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    layered("4", d / 2, cx, cy - d / 6, l + d - d / 10, cy + d / 3);
    if (wide) {
        const long gap = d / 6;
        // The name is limited by height and by width: a box of 990 by 190 gives min(114, (990 -
        // 190 - 31) / 6 = 128) = 114. A font of 4 or less is left out.
        const long fh = std::min<long>(h * 60 / 100, (w - d - gap) / 6);
        if (fh > 4)
            layered("QUORVANE", fh, l + d + gap, t, r, b);
    } else {
        // In a tall box of 250 by 1080 the disc takes 250 and the font is min(50, 415) = 50, set
        // in a strip of 150 below the disc.
        const long fh = std::min<long>(w / 5, (h - d) / 2);
        if (fh > 4)
            layered("QUORVANE", fh, l, t + d, r, std::min<long>(b, t + d + 3 * fh));
    }
}

}  // namespace

int CQV4Icon::Draw(CDC* dc, double scale) {
    if (dc == nullptr)
        return 0;
    // The frame and band come first, because in a wide box the emblem is painted over the band. A
    // box of 1000 by 200 leaves 990 by 90 inside; 990 exceeds 90 + 100, so the emblem grows to 190
    // high. One of 260 by 1190 leaves 250 by 1080 and keeps its band.
    CPrnWindow::Draw(dc, scale);
    long r[4];
    GetRect(r);
    // The title band holds no caption here. A wide box (the landscape legend's, 200 high)
    // gives it to the emblem, which then fills the box's whole height; a tall one keeps it.
    if (m_caption.IsEmpty() && r[2] - r[0] > r[3] - r[1] + m_titleBand)
        r[1] -= m_titleBand;
    Emblem(dc, r[0], r[1], r[2], r[3]);
    return 1;
}

// ------------------------------------------------------------------ CPrnTextBox

int CPrnTextBox::Draw(CDC* dc, double scale) {
    if (dc == nullptr)
        return 0;
    CPrnWindow::Draw(dc, scale);
    long r[4];
    GetRect(r);
    // Each side moves in by a thirtieth of what is left, so the order matters: a height of 296
    // loses 9 at the top, then 287 / 30 = 9 at the bottom.
    r[1] += (r[3] - r[1]) / 30;
    r[0] += (r[2] - r[0]) / 30;
    r[3] -= (r[3] - r[1]) / 30;
    r[2] -= (r[2] - r[0]) / 30;
    PrnFont font(dc, m_textFontHeight, FW_NORMAL);
    PrnInk ink(dc, RGB(0, 0, 0));
    // Without the single-line flag, line breaks in the text start new lines.
    DrawIn(dc, m_text, r[0], r[1], r[2], r[3], DT_NOPREFIX | DT_EXPANDTABS | static_cast<UINT>(m_extraFlags));
    return 1;
}

// ------------------------------------------------------------------ CPrnDataBox

const char* PrnStateLabel(long state) {
    // Read on the first call and kept for the rest of the program, so the returned pointers stay
    // valid. Missing strings become empty labels, which keeps each state at its index.
    static const std::vector<std::string> labels = [] {
        Facetra::QV4Strings strings;
        const unsigned long ids[6] = {1704, 1705, 1706, 1707, 1708, 1741};
        std::vector<std::string> out;
        for (unsigned long id : ids) {
            const char* s = strings.GetString(id);
            out.emplace_back(s != nullptr ? s : "");
        }
        return out;
    }();
    // States come unchecked from SetState, so anything outside the six labels gives an empty text
    // instead of an index past the end.
    if (state < 0 || state > 5)
        return "";
    return labels[static_cast<std::size_t>(state)].c_str();
}

CPrnDataBox::CPrnDataBox(long id, const PrnStyle* style, long rows, const char* caption)
    : CPrnWindow(id, style, rows, caption) {
    m_entries.reserve(20);
}

bool CPrnDataBox::SetState(long entryId, long state) {
    for (Entry& e : m_entries)
        if (e.id == entryId) {
            e.state = state;
            return true;
        }
    return false;
}

int CPrnDataBox::Draw(CDC* dc, double scale) {
    if (dc == nullptr)
        return 0;
    CPrnWindow::Draw(dc, scale);
    long r[4];
    GetRect(r);
    const long l = r[0], t = r[1], w = r[2] - r[0];
    PrnInk ink(dc, RGB(0, 0, 0));
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        // The position follows the entry's index, not the box's row count, so a box needs at least
        // as many rows as entries.
        const long y = t + 60 * static_cast<long>(i);
        {
            PrnFont font(dc, 60, FW_NORMAL);
            // The two columns meet around the middle: the name ends at w / 2 + 60 and the state
            // starts 60 further right. With w = 880 these are 500 and 560.
            DrawIn(dc, e.text, l, y, l + w / 2 + 60, y + 60, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        {
            PrnFont font(dc, 60, FW_NORMAL, true);
            DrawIn(dc, PrnStateLabel(e.state), l + w / 2 + 120, y, r[2], y + 60,
                 DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        // Only state 1 adds the symbol, centred on the row at half its height of 60; other states
        // show just their label.
        if (e.state == 1)
            Print_DrawLabel(l + 5 * w / 6 + 60, y + 30, Print_GetColor(m_colourContext, 66, e.id), 66, e.id, 1);
    }
    return 1;
}

// ------------------------------------------------------------------ CPrnMagnitudes

void CPrnMagnitudes::SetRange(double first, double last) {
    m_first = first;
    m_last = last;
    // Step and count are derived here once; Labels and Draw both use them and so stay in
    // agreement.
    Facetra::MagnitudeSteps(first, last, m_step, m_count);
}

std::vector<std::string> CPrnMagnitudes::Labels() const {
    std::vector<std::string> out;
    double m = Facetra::HalfMagnitudeStep(m_first);
    for (long row = 0; row < m_count; ++row) {
        // The first and last rows are open ends and do not advance m. Starting at 0 with step 1
        // and 4 rows gives ">0.0", "0.1-1.0", "1.1-2.0", "<2.0". The 0.1 keeps neighbouring ranges
        // from sharing a value. A single row takes the first form.
        if (row == 0) {
            out.push_back(">" + MagnitudeText(m) + " ");
        } else if (row == m_count - 1) {
            out.push_back("<" + MagnitudeText(m));
        } else {
            out.push_back(MagnitudeText(m + 0.1) + "-" + MagnitudeText(m + m_step) + " ");
            m += m_step;
        }
    }
    return out;
}

int CPrnMagnitudes::Draw(CDC* dc, double scale) {
    if (dc == nullptr)
        return 0;
    CPrnWindow::Draw(dc, scale);
    long r[4];
    GetRect(r);
    const long l = r[0], t = r[1], w = r[2] - r[0];
    {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&black);
        dc->MoveTo(static_cast<int>(l + w / 2), static_cast<int>(t));
        dc->LineTo(static_cast<int>(l + w / 2), static_cast<int>(r[3]));
        dc->SelectObject(old);
    }
    const long S = 6 * m_rows;
    const std::vector<std::string> labels = Labels();
    double size = 76.0;
    // The symbols shrink evenly from 76 by 68 in all: with 10 rows each is about 7.56 smaller than
    // the one before. A single row would divide by zero, so it gets no fall.
    const double fall = m_count > 1 ? 68.0 / static_cast<double>(m_count - 1) : 0.0;
    PrnFont font(dc, 60, FW_NORMAL);
    PrnInk ink(dc, RGB(0, 0, 0));
    const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    for (long row = 0; row < m_count; ++row) {
        // Rows 0 to 4 go down the left half and from row 5 on the right half, starting again at
        // the top. With 8 rows in the box S is 48, so row 6 lies at t + 48.
        const long column = l + w / 10 + (row >= 5 ? w / 2 : 0);
        const long y = t + S * (row % 5);
        Print_DrawLabel(column, y + S / 2, 0, static_cast<long>(std::trunc(size)), 0, 1);
        const std::string& label = labels[static_cast<std::size_t>(row)];
        // The text is centred on the symbol's height; when S is less than the font's 60 the offset
        // is negative, (48 - 60) / 2 = -6, and the text starts a little above its row.
        dc->TextOut(static_cast<int>(column + w / 8), static_cast<int>(y + (S - 60) / 2), label.c_str(),
                    static_cast<int>(label.size()));
        size -= fall;
    }
    dc->SetTextAlign(oldAlign);
    return 1;
}
