// Printing the object tables: the rise, transit and set table (the sheet with page 2000)
// and the position table (the sheet with page 1000), as landscape pages of cells.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CModalPanel.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "ObjectTypeName.h"
#include "ephemix.h"
#include "mfc/CDC.h"
#include "mfc/CGdiObject.h"
#include "QuorvaneUnits.h"
#include "win/win32.h"
#include "ObjInfoControls.h"

namespace QVGUI {

using namespace ObjInfoControls;

namespace {

// Prints the two object tables as pages of bordered cells. A print command first fills the row
// list held by the sheet, then hands the sheet to the modal dialog, which prints through the page
// count, page, title and header methods. GetPrintPageCount sets m_printRow back to the first row,
// and each PrintPage goes on from where the page before it stopped, so the count must come first
// and the pages must follow in order. Geometry turns the layout text of a table into lengths, and
// Painter draws titles and rows with them. Where a sheet has both pages, the rise and set table is
// the one printed.
constexpr const char* kNone = "------";

// The layout numbers of a table: the lines of the page height, then the column widths in
// line units. A missing or non-positive line count gives 80 lines, a missing width counts
// as 0 (a quarter line), and numbers beyond the table's columns are ignored.
std::vector<int> LayoutNumbers(unsigned long id, std::size_t columns) {
    // The numbers must be separated by white space: strtol stops at anything else, and the widths
    // after that point count as missing. For three columns the text "80 10 6" gives {80, 10, 6,
    // 0}.
    std::vector<int> numbers;
    const char* p = Str(id);
    char* end = nullptr;
    for (long v = std::strtol(p, &end, 10); end != p && numbers.size() < columns + 1; v = std::strtol(p, &end, 10)) {
        // The clamp keeps a huge number, for which strtol returns the limit of long, within the
        // range of int.
        numbers.push_back(static_cast<int>(std::clamp(v, -100000L, 100000L)));
        p = end;
    }
    numbers.resize(columns + 1, 0);
    if (numbers[0] <= 0)
        numbers[0] = 80;
    for (std::size_t i = 1; i <= columns; ++i)
        numbers[i] = std::max(0, numbers[i]);
    return numbers;
}

// All lengths are in the units of the page height given to MakeGeometry. m, H and the widths are
// derived from u, so the table scales with the page.
struct Geometry {
    int u = 1;  // line unit
    int m = 0;  // margin
    int H = 1;  // row height
    std::vector<int> widths;
};

Geometry MakeGeometry(unsigned long id, std::size_t columns, long h) {
    const std::vector<int> n = LayoutNumbers(id, columns);
    Geometry g;
    // With a height of 4800 and 80 lines, u is 60, the margin 30 and a row 90 high; a width of 10
    // becomes 600 and a width of 0 becomes 15. The lower limit of 1 matters because
    // GetPrintPageCount divides by u * 1.5.
    g.u = std::max(1, static_cast<int>(static_cast<double>(h) / n[0] + 0.5));
    g.m = g.u / 2;
    g.H = std::max(1, static_cast<int>(g.u * 1.5));
    for (std::size_t i = 1; i <= columns; ++i)
        g.widths.push_back(n[i] == 0 ? static_cast<int>(g.u * 0.25) : n[i] * g.u);
    return g;
}

// A title cell: text over the given columns, on line 1, line 2 or both.
struct Title {
    // first and count are column indexes into Geometry::widths. Their sum may equal the number of
    // columns but not exceed it, since X does not check its index.
    std::size_t first, count;
    int line;  // 1, 2, or 0 for both
    std::string text;
};

// Holds the drawing state of the device context for one page: the constructor selects fonts, pen,
// colour and mode, and the destructor puts the former ones back. It keeps a reference to the
// Geometry, which must therefore outlive it.
class Painter {
public:
    Painter(CDC* dc, const Geometry& g) : m_dc(dc), m_g(g) {
        // A negative height asks GDI for a character height of u without the internal leading.
        // This leaves room for one line of text in a row of 1.5 u.
        m_titleFont.CreateFont(-g.u, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 0, "Arial");
        m_rowFont.CreateFont(-g.u, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "Arial");
        // Width 0 gives a line one pixel wide whatever the resolution of the device.
        m_pen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        m_oldFont = dc->SelectObject(&m_titleFont);
        m_oldPen = dc->SelectObject(&m_pen);
        m_oldColour = dc->SetTextColor(RGB(0, 0, 0));
        m_oldMode = dc->SetBkMode(TRANSPARENT);
    }
    ~Painter() {
        // The old objects go back before the members are destroyed, because a GDI font or pen must
        // not be deleted while it is selected.
        m_dc->SelectObject(m_oldFont);
        m_dc->SelectObject(m_oldPen);
        m_dc->SetTextColor(m_oldColour);
        m_dc->SetBkMode(m_oldMode);
    }
    // Gives the left edge of a column. The number of columns itself is a valid argument and gives
    // the right edge of the table: with margin 30 and widths 600 and 360, X(0) is 30, X(1) is 630
    // and X(2) is 990.
    int X(std::size_t column) const {
        int x = m_g.m;
        for (std::size_t i = 0; i < column; ++i)
            x += m_g.widths[i];
        return x;
    }
    // Rectangle draws the border and fills the inside, so it has to come before the text. The text
    // wraps at words and starts at the top of the cell; what does not fit the height is clipped.
    void Cell(int left, int top, int right, int bottom, const std::string& text) {
        m_dc->Rectangle(left, top, right, bottom);
        RECT r{left, top, right, bottom};
        m_dc->DrawText(text.c_str(), -1, &r, DT_CENTER | DT_WORDBREAK);
    }
    void Titles(const std::vector<Title>& titles) {
        m_dc->SelectObject(&m_titleFont);
        const int top = m_g.m;
        for (const Title& t : titles) {
            const int y0 = t.line == 2 ? top + m_g.H : top;
            const int y1 = t.line == 1 ? top + m_g.H : top + 2 * m_g.H;
            Cell(X(t.first), y0, X(t.first + t.count), y1, t.text);
        }
        // The rows rely on the font left selected here, so Titles must be called before Row.
        m_dc->SelectObject(&m_rowFont);
    }
    // A row at index i below the titles; false when it would cross the page bottom (the
    // first row of a page is drawn all the same, so every page moves the table on).
    bool Row(int i, long h, const std::vector<std::string>& cells) {
        const int top = m_g.m + 2 * m_g.H + i * m_g.H;
        if (i > 0 && top + m_g.H > h)
            return false;
        // Cells beyond the columns of the layout are dropped, which keeps X within the widths.
        for (std::size_t c = 0; c < cells.size() && c < m_g.widths.size(); ++c)
            Cell(X(c), top, X(c + 1), top + m_g.H, cells[c]);
        return true;
    }

private:
    CDC* m_dc;
    const Geometry& m_g;
    CFont m_titleFont, m_rowFont;
    CPen m_pen;
    CFont* m_oldFont = nullptr;
    CPen* m_oldPen = nullptr;
    COLORREF m_oldColour = 0;
    int m_oldMode = 0;
};

}  // namespace

// ---- the print commands of pages 1000 and 2000

static void PrintThroughDialog(CObjInfoPanel* panel, CObjInfoSheet* sheet) {
    // Only a panel whose parent is a CModalPanel can print. With another parent the call does
    // nothing, although the rows have been computed by then.
    if (panel == nullptr)
        return;
    if (auto* dialog = dynamic_cast<CModalPanel*>(panel->GetParent()))
        dialog->PrintContent(sheet);
}

void CObjInfoSheet::PrintPositionTable() {
    // The list owns its records, so those of the last print are deleted before new ones are made.
    // Without m_visibility it stays empty and the page shows titles only.
    for (tagCURVISIBILITY* r : m_positionRows)
        delete r;
    m_positionRows.clear();
    if (m_visibility != nullptr)
        for (long i = 0; i < m_stepC; ++i) {
            auto* r = new tagCURVISIBILITY;
            r->kind = m_object.kind;
            r->number = m_object.number;
            // m_stepC is the number of rows here, one for each consecutive day: 10 gives the days
            // from m_dateC.day to m_dateC.day + 9. The time of day comes from m_baseDate and is
            // the same for all.
            r->day = static_cast<std::int32_t>(m_dateC.day + i);
            r->fraction = m_baseDate.fraction;
            OBSERVER place = m_observer;
            m_visibility->GetCurVisibility(&place, r);
            m_positionRows.push_back(r);
        }
    PrintThroughDialog(m_panel, this);
}

void CObjInfoSheet::PrintRiseSetTable() {
    ComputeVisibilityTable(static_cast<int>(m_stepA));
    PrintThroughDialog(m_panel, this);
}

// ---- the print view's operations

long CObjInfoSheet::GetPrintPageCount(long, long height) {
    // Starts the table again at its first row; without this a second print would go on after the
    // last row of the first.
    m_printRow = 0;
    const bool riseSet = m_page2000 != nullptr;
    if (!riseSet && m_page1000 == nullptr)
        return 1;
    const Geometry g = MakeGeometry(riseSet ? 11002 : 11001, riseSet ? 16 : 13, height);
    // The margin and the two title rows (3 u together) are taken off the height before it is
    // divided by the row height. For height 4800 and u 60 this is (4800 - 210) / 90 = 51 rows, so
    // 90 days need two pages. At least one row is counted, as Row draws the first one in any case.
    const long perPage = std::max(1L, static_cast<long>((height - (g.u / 2 + 3 * g.u)) / (g.u * 1.5)));
    const long count = riseSet ? m_stepA : m_stepC;
    return std::max(1L, (count + perPage - 1) / perPage);
}

// The page number is not used: the rows drawn depend on m_printRow alone, so drawing a page twice
// would give the next rows the second time.
bool CObjInfoSheet::PrintPage(CDC* dc, CPrintInfo*, long, long height) {
    if (dc == nullptr)
        return true;
    if (m_page2000 != nullptr)
        DrawRiseSetTable(dc, height);
    else if (m_page1000 != nullptr)
        DrawDataList(dc, height);
    return true;
}

bool CObjInfoSheet::GetPrintTitle(char* buffer) {
    // The buffer must hold 256 characters. It is left untouched when the sheet has neither table.
    if (buffer != nullptr && (m_page1000 != nullptr || m_page2000 != nullptr))
        GetWindowText(buffer, 256);
    return true;
}

bool CObjInfoSheet::GetPrintHeader(char* caption, char* text) {
    auto item = [this](int id) {
        char buffer[256] = {};
        if (CWnd* w = FindControl(id))
            w->GetWindowText(buffer, sizeof buffer);
        return std::string(buffer);
    };
    if (caption != nullptr)
        std::snprintf(caption, 256, "%s", Str(1743));
    // Repeats the observer's lines as ShowObserverPlace put them into the controls; a missing
    // control gives an empty piece. Both buffers must hold 256 characters, and longer text is cut.
    if (text != nullptr)
        std::snprintf(text, 256, "%s\n%s\n%s %s\n%s %s", item(kPlaceText).c_str(), item(kPlaceBodyText).c_str(),
                      item(kFirstCoordinateLabel).c_str(), item(kFirstCoordinateText).c_str(),
                      item(kSecondCoordinateLabel).c_str(), item(kSecondCoordinateText).c_str());
    return true;
}

bool CObjInfoSheet::GetPrintSubHeader(char* caption, char* text) {
    if (caption != nullptr) {
        caption[0] = '\0';
        if (CWnd* w = FindControl(kPrintCaption))
            w->GetWindowText(caption, 256);
    }
    if (text != nullptr) {
        std::string out;
        // Number 10 among the planets is the Sun, which gets an empty line in place of its type,
        // so the name stands on the second line for every object.
        if (m_object.kind == SSO_Kind("plnt") && m_object.number == 10)
            out = "\n";
        else
            out = std::string(Facetra::GetObjectTypeName(static_cast<long>(m_object.kind), m_object.number)) + ":\n";
        if (m_panel != nullptr)
            out += m_panel->m_objectName;
        std::snprintf(text, 256, "%s", out.c_str());
    }
    return true;
}

// ---- the two tables

std::string CObjInfoSheet::LocalClock(double t) {
    // Written as a negation so that a time that is not a number also gives dashes, as do zero and
    // negative times. The offset is asked for the moment t itself, not once for the table.
    if (!(t > 0) || t > 1e8)
        return kNone;
    return FormatClock(CivilMinute(t + OffsetAt(t)));
}

std::string CObjInfoSheet::LocalDate(long day, double fraction) {
    return FormatDate(CivilMinute(day + fraction + GetLocalTimeOffset(day, fraction)));
}

void CObjInfoSheet::DrawRiseSetTable(CDC* dc, long height) {
    // The layout number and the column count must be those used in GetPrintPageCount, or the
    // number of pages would not fit the rows drawn.
    const Geometry g = MakeGeometry(11002, 16, height);
    Painter p(dc, g);
    p.Titles({{0, 1, 0, Str(7031)},
              {1, 3, 1, Str(7148)}, {1, 1, 2, Str(962)}, {2, 1, 2, Str(7021)}, {3, 1, 2, Str(7022)},
              {4, 1, 0, ""},
              {5, 2, 1, Str(7147)}, {5, 1, 2, Str(962)}, {6, 1, 2, Str(7021)},
              {7, 2, 1, Str(7053)}, {7, 1, 2, Str(962)}, {8, 1, 2, Str(7022)},
              {9, 2, 1, Str(7146)}, {9, 1, 2, Str(962)}, {10, 1, 2, Str(7021)},
              {11, 1, 0, ""},
              {12, 2, 1, Str(1200)}, {12, 1, 2, Str(7147)}, {13, 1, 2, Str(7146)},
              {14, 2, 1, Str(7145)}, {14, 1, 2, Str(7147)}, {15, 1, 2, Str(7146)}});
    // i counts the rows on this page and m_printRow those of the whole table. A row that does not
    // fit leaves m_printRow as it is and so becomes the first row of the next page.
    for (int i = 0; m_printRow < m_riseSetRows.size(); ++i) {
        const VISIBILITY& v = *m_riseSetRows[m_printRow];
        // An event without a time has no meaningful angle, so its angle is dashed together with
        // its clock time.
        auto angle = [this](double t, double a, short mode) { return t > 0 ? FormatShortAngle(a, mode) : std::string(kNone); };
        const std::vector<std::string> cells = {
            LocalDate(v.rowDay, v.rowFraction), LocalClock(v.rowDay + v.rowFraction), FormatShortAngle(v.rowAzimuth, 0),
            FormatShortAngle(v.rowAltitude, 2), "", LocalClock(v.rising), angle(v.rising, v.risingAzimuth, 0),
            LocalClock(v.transit), angle(v.transit, v.transitAltitude, 2), LocalClock(v.setting),
            angle(v.setting, v.settingAzimuth, 0), "", LocalClock(v.sunrise), LocalClock(v.sunset),
            LocalClock(v.moonRise), LocalClock(v.moonSet)};
        if (!p.Row(i, height, cells))
            break;
        ++m_printRow;
    }
}

void CObjInfoSheet::DrawDataList(CDC* dc, long height) {
    const Geometry g = MakeGeometry(11001, 13, height);
    Painter p(dc, g);
    std::string first = Str(7031);
    // PrintPositionTable gives the rows one common time of day, so it is shown once in the title.
    // It is read from the first row of the list, not of the page, and so is the same on every
    // page.
    if (!m_positionRows.empty()) {
        const tagCURVISIBILITY& r = *m_positionRows.front();
        first += "\n" + LocalClock(r.day + r.fraction) + " " + Str(962);
    }
    p.Titles({{0, 1, 0, first},
              {1, 2, 1, Str(7150)}, {1, 1, 2, Str(7036)}, {2, 1, 2, Str(7037)},
              {3, 2, 1, Str(5100)}, {3, 1, 2, Str(7021)}, {4, 1, 2, Str(7022)},
              {5, 1, 0, Str(6319)}, {6, 1, 0, Str(7032)}, {7, 1, 0, Str(7033)}, {8, 1, 0, Str(7041)},
              {9, 1, 0, Str(7008)}, {10, 1, 0, std::string(Str(1200)) + " " + Str(7035)},
              {11, 2, 1, Str(7145)}, {11, 1, 2, Str(7008)}, {12, 1, 2, Str(7149)}});
    const bool onEarth = ObserverOnEarth();
    const bool solar = IsSolarSystemType();
    for (int i = 0; m_printRow < m_positionRows.size(); ++i) {
        const tagCURVISIBILITY& r = *m_positionRows[m_printRow];
        std::vector<std::string> cells = {LocalDate(r.day, r.fraction), FormatSignedAngle(r.ra, 3),
                                          FormatShortAngle(r.dec, 2)};
        cells.push_back(r.horizontal ? FormatShortAngle(r.azimuth, 0) : kNone);
        cells.push_back(r.horizontal ? FormatShortAngle(r.altitude, 2) : kNone);
        // Read as unsigned, a negative value cannot pass the test below as an index: -1 becomes
        // 255 and gives dashes.
        const int constellation = static_cast<unsigned char>(r.constellation);
        cells.push_back(constellation < 88 ? ConstellationText(constellation) : std::string(kNone));
        // Above 25 (255 the library's "none") or not a number: no magnitude.
        cells.push_back(!(r.magnitude <= 25.0f) ? std::string(kNone)
                                                                      : Format("%7.2f", static_cast<double>(r.magnitude)));
        // Solar system objects have a distance and size in each row. For other kinds the panel's
        // ready texts are repeated in every row.
        cells.push_back(solar ? FormatDistance(r.distance) : (m_panel != nullptr ? m_panel->m_distanceText : ""));
        cells.push_back(solar ? (r.angularRadius <= 1e-7 ? std::string(kNone) : FormatAngle(2 * r.angularRadius, 1))
                              : (m_panel != nullptr ? m_panel->m_sizeText : ""));
        const bool phase = (m_object.kind == SSO_Kind("plnt") || m_object.kind == SSO_Kind("moon")) && m_object.number != 10;
        cells.push_back(phase ? Format("%d%c", static_cast<int>(r.phase * 100), '%') : kNone);
        if (onEarth) {
            // An elongation of -0.5 radians gives 28.6 and the letter W, and +0.5 gives 28.6 and
            // E. The string is split after the degree sign because E is a hexadecimal digit and
            // would otherwise be read as part of the escape.
            const double e = -r.elongation * kDegreesPerRadian;  // positive west, as the list reads it
            cells.push_back(Format(e > 0 ? "%3.1f" "\xB0" "W" : "%3.1f" "\xB0" "E", std::fabs(e)));
            cells.push_back(Format("%d%c", static_cast<int>(r.moonPhase * 100), '%'));
            cells.push_back(m_object.number == 301 ? std::string(kNone) : Format("%3.1f" "\xB0", r.moonDistance * kDegreesPerRadian));
        } else {
            // Three dashes keep the row at 13 cells, one for each column of the layout.
            cells.insert(cells.end(), {kNone, kNone, kNone});
        }
        if (!p.Row(i, height, cells))
            break;
        ++m_printRow;
    }
}

}  // namespace QVGUI
