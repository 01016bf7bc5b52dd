// QVGUI::CDiaryPlanets: the diary page of the Sun, the Moon and the bright planets in one
// month: the list at mid-month and the tracks for the chart.
#include "DiaryPlanets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "DiaryPanel.h"
#include "EarthObserver.h"
#include "LayoutFile.h"
#include "DiaryPlanetsDraw.h"
#include "DiaryPrint.h"
#include "DiaryStrings.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CommonControls.h"
#include "DiaryControls.h"
#include "QuorvaneUnits.h"

namespace QVGUI {

using namespace DiaryControls;

namespace {
}

// A missing page, or a chart control of another type, leaves everything as it is. UpdateWindow
// paints at once instead of waiting for the next paint message.
void SetChartShowsNames(CDiarySheet* page, bool on) {
    if (page == nullptr) return;
    if (auto* chart = dynamic_cast<CDiaryPlanetsDraw*>(page->FindControl(kPlanetsChart))) {
        chart->m_showLabels = on;
        chart->Invalidate();
        chart->UpdateWindow();
    }
}

// One step a body.
CDiaryPlanets::CDiaryPlanets(CWnd* parent, std::FILE* stream) : CDiarySearchPage(parent, stream, 210, kBodies - 1) {
    const int w = static_cast<int>(ListWidth());
    unsigned long headings[9];
    int widths[9];
    for (int c = 0; c < 9; ++c) {
        headings[c] = 6316 + static_cast<unsigned long>(c);
        // The last column takes what the division leaves over, so the nine fill the list: a width
        // of 500 gives eight columns of 55 and a last one of 60.
        widths[c] = c < 8 ? w / 9 : w - 8 * (w / 9);
    }
    AddColumns(headings, widths, 9);
}

void CDiaryPlanets::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    CDiarySearchPage::AttachDispatcher(dispatcher, context);
    EnableToolTips(TRUE);
}

void CDiaryPlanets::StopSearch() {
    m_canPrint = true;
    CDiarySheet::StopSearch();
}

void CDiaryPlanets::SelectionChanged() {
    if (auto* chart = dynamic_cast<CDiaryPlanetsDraw*>(FindControl(kPlanetsChart))) chart->SetSelectedRow(m_selected);
}

BOOL CDiaryPlanets::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->code == TTN_NEEDTEXT) {
        auto* info = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        UINT_PTR id = header->idFrom;
        // With TTF_IDISHWND set, idFrom holds a window handle, which must become a control id
        // before it is compared with 202 and 210.
        if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
        m_tipText = id == 202 ? DiaryText(6326) : id == 210 ? DiaryText(6327) : std::string();
        // The buffer takes what fits; the whole text (the chart's is longer than the buffer)
        // is given by pointer.
        std::snprintf(info->szText, sizeof info->szText, "%s", m_tipText.c_str());
        // The pointer is read after this method has returned, so it leads into the member
        // m_tipText and not into a local string.
        info->lpszText = m_tipText.empty() ? info->szText : m_tipText.data();
        if (result) *result = 0;
        return TRUE;
    }
    return CDiarySheet::OnNotify(wParam, lParam, result);
}

void CDiaryPlanets::SetListImages() {
    auto* chart = dynamic_cast<CDiaryPlanetsDraw*>(FindControl(kPlanetsChart));
    BindResultList();
    if (chart && m_list) m_list->SetImageList(&chart->m_icons, LVSIL_SMALL);
}

SSO_ID CDiaryPlanets::Body(int step) {
    static const int planets[] = {10, 1, 2, 4, 5, 6};
    // Number 10 is the Sun; step 6, like any step out of range, falls through to the Moon.
    if (step >= 0 && step < 6) return SSO_ID(SSO_Kind("plnt"), planets[step], "");
    return SSO_ID(SSO_Kind("moon"), 301, "");
}

// Numbers 1 to 10 have images 0 to 9, so Venus (2) has image 1 and the Sun (10) image 9. The
// Moon's image depends on m_moonImage, which must be set before its row is inserted.
int CDiaryPlanets::ImageOf(const SSO_ID& id) const {
    if (id.kind == SSO_Kind("moon") && id.number == 301) return 10 + m_moonImage;
    return id.number - 1;
}

int CDiaryPlanets::MoonImage(double fraction, bool waning) {
    // Quarters of the lit fraction give 0 (new) to 4 (full), and a waning Moon is mirrored into 5
    // to 7: half lit gives 2 when waxing and 8 - 2 = 6 when waning. New and full have one image
    // each.
    int image = static_cast<int>(std::lround(fraction * 4.0));
    if (waning && image > 0 && image < 4) image = 8 - image;
    return image;
}

void CDiaryPlanets::StartSearch() {
    CDiaryMonthSheet::StartSearch();
    if (m_searcher) {
        long md;
        double mf;
        SplitJd(m_monthMid, &md, &mf);
        // The matrix is taken for ephemeris time, so the ET - UT difference in seconds is added as
        // a fraction of a day; GetZenith below gets the plain fraction. DrawEcliptic reads the
        // matrix.
        m_searcher->GetMtrxEq_Ec(md, mf + ET_UT::Get(md, mf) / kSecondsPerDay, m_eqToEcl);
        OBSERVER place = m_observer;
        m_searcher->GetZenith(md, mf, &place, m_zenithA, m_zenithB);
        // Both latitudes are replaced by the place's own, so DrawHorizonZone gets two zeniths that
        // differ only in right ascension.
        m_zenithA[1] = Facetra::PlaceLatitude(m_observer);
        m_zenithB[1] = Facetra::PlaceLatitude(m_observer);
    }
    m_rows.clear();
    m_moonPhase.clear();
    m_moonMarks.clear();
    m_moonImage = 0;
    SetListImages();
}

void CDiaryPlanets::State(const SSO_ID& id, double jd, tagCURVISIBILITY& state) {
    // The reset keeps values of an earlier date or body from staying behind; without a searcher
    // only the body and the date are filled in.
    state = tagCURVISIBILITY();
    state.kind = id.kind;
    state.number = id.number;
    long day;
    double fraction;
    SplitJd(jd, &day, &fraction);
    state.day = static_cast<std::int32_t>(day);
    state.fraction = fraction;
    OBSERVER place = m_observer;
    if (m_searcher) m_searcher->GetCurVisibility(&place, &state);
}

std::vector<std::string> CDiaryPlanets::RowTexts(const SSO_ID& id, const tagCURVISIBILITY& v) const {
    std::vector<std::string> t(9);
    t[0] = ObjectName(id.kind, id.number);
    GMS g{};
    Rad2GMS(v.ra, &g, 3);
    t[1] = DiaryFormat(6218, "iii", int(g.degrees), int(g.minutes), static_cast<int>(g.seconds));
    Rad2GMS(v.dec, &g, 2);
    t[2] = DiaryFormat(6219, "iiii", int(g.sign), int(g.degrees), int(g.minutes), static_cast<int>(g.seconds));
    t[3] = ConstellationName(static_cast<unsigned char>(v.constellation), 1);
    t[4] = DiaryFormat(6224, "f", v.elongation * kDegreesPerRadian);
    const double d = v.distance;
    // The unit shrinks with the distance so that the number stays readable: astronomical units,
    // then millions, thousands and single kilometres. The Moon at 0.00257 AU falls in the second
    // case and gives about 0.384 million km.
    if (d > 0.1)
        t[5] = DiaryFormat(6225, "f", d);
    else if (d > 0.001)
        t[5] = DiaryFormat(6226, "f", d * 149.59787066);
    else if (d > 0.000001)
        t[5] = DiaryFormat(6227, "f", d * 149597.87066);
    else
        t[5] = DiaryFormat(6228, "f", d * kKilometresPerAU);
    t[6] = DiaryFormat(6229, "f", static_cast<double>(v.magnitude));
    t[7] = SmallAngleText(2.0 * v.angularRadius);
    // The library gives no phase for the Sun (seen from no other side): it is all lit.
    const bool sun = id.kind == SSO_Kind("plnt") && id.number == 10;
    t[8] = DiaryFormat(6223, "ii", static_cast<int>((sun ? 1.0 : v.phase) * 100.0), int('%'));
    return t;
}

void CDiaryPlanets::SearchStep() {
    const int step = static_cast<int>(m_steps);
    if (step >= 0 && step < kBodies) {
        const SSO_ID body = Body(step);
        const bool moon = body.kind == SSO_Kind("moon");
        DiaryRow row;
        row.id = body;
        row.id.name = ObjectName(body.kind, body.number);
        tagCURVISIBILITY v;
        // The age can be 0 on more than one day of the month; only the first such day gets the new
        // Moon mark.
        bool newMoonMarked = false;
        for (double t = m_monthStart; t < m_monthEnd; t += 1.0) {
            State(body, t, v);
            row.track.emplace_back(v.ra, v.dec);
            if (moon) {
                m_moonPhase.push_back(v.phase);
                static const int ages[8] = {0, 3, 7, 11, 14, 18, 21, 25};
                for (int code = 0; code < 8; ++code) {
                    if (v.moonAge != ages[code]) continue;
                    if (code == 0) {
                        if (newMoonMarked) break;
                        newMoonMarked = true;
                    }
                    // The day's point is already in the track, so its index is size - 1. The code
                    // doubles as the Moon's image offset when the chart draws the mark.
                    m_moonMarks.emplace_back(static_cast<int>(row.track.size() - 1), code);
                    break;
                }
            }
        }
        State(body, m_monthMid, v);
        if (moon) {
            const double p0 = v.phase;
            // One state does not tell waxing from waning, so the lit fraction a day later is
            // compared with it. The state is then computed again for mid-month, because the
            // position and the list texts below come from v.
            State(body, m_monthMid + 1.0, v);
            const double p1 = v.phase;
            m_moonImage = MoonImage(p0, p1 < p0);
            State(body, m_monthMid, v);
        }
        row.ra = v.ra;
        row.dec = v.dec;
        BindResultList();
        if (m_list) InsertRow(RowTexts(body, v), 0, ImageOf(body));
        m_found += 1;
        // The row must be stored before the chart is redrawn, since the chart draws its bodies
        // from m_rows.
        m_rows.push_back(std::move(row));
        if (CWnd* chart = FindControl(kPlanetsChart))
            chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    }
    CDiarySheet::SearchStep();
}

long CDiaryPlanets::GetPrintPageCount(long, long) {
    m_printRow = 0;
    return 1;
}

bool CDiaryPlanets::PrintPage(CDC* dc, CPrintInfo*, long width, long height) {
    (void)height;
    if (dc == nullptr) return true;
    BindResultList();
    // String 11000: a divisor and nine column weights; an unusable divisor falls back.
    std::istringstream in(DiaryText(11000));
    // values[0] is the divisor and values[1] to values[9] are the column weights; n counts the
    // numbers read, and a column without a weight gets U / 4.
    double values[10] = {};
    int n = 0;
    while (n < 10 && in >> values[n]) ++n;
    double divisor = n > 0 ? values[0] : 0.0;
    // The negated test also catches a NaN, and it keeps zero from dividing the page width.
    if (!(divisor >= 1.0)) {
        std::istringstream fallback(DiaryBuiltinText(11000) ? DiaryBuiltinText(11000) : "100");
        n = 0;
        while (n < 10 && fallback >> values[n]) ++n;
        divisor = values[0] >= 1.0 ? values[0] : 100.0;
    }
    // U is the unit of all measures on the page, rounded to a whole number: a width of 2000 and a
    // divisor of 100 give 20.
    const int U = static_cast<int>(width / divisor + 0.5);
    if (m_list == nullptr) return true;
    PrintFonts fonts(dc, U);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    int widths[9];
    for (int c = 0; c < 9; ++c) {
        const int weight = c + 1 < n ? static_cast<int>(values[c + 1]) : 0;
        widths[c] = weight > 0 ? weight * U : U / 4;
    }
    auto rowCells = [&](int top, int bottom, const std::vector<std::string>& texts, bool bold) {
        if (bold)
            fonts.Bold();
        else
            fonts.Normal();
        int x = U / 2;
        for (int c = 0; c < 9; ++c) {
            RECT cell{x, top, x + widths[c], bottom};
            dc->Rectangle(&cell);
            RECT text = cell;
            UINT format = DT_SINGLELINE | DT_VCENTER;
            if (c == 0 || c == 3) {
                text.left += U / 4;
                format |= DT_LEFT;
            } else {
                format |= DT_CENTER;
            }
            dc->DrawText(texts[c].c_str(), static_cast<int>(texts[c].size()), &text, format);
            x = cell.right;
        }
    };
    std::vector<std::string> headings(9);
    for (int c = 0; c < 9; ++c) headings[c] = DiaryText(6316 + static_cast<unsigned long>(c));
    int top = U / 2;
    rowCells(top, top + 2 * U, headings, true);
    int bottom = top + 2 * U;
    for (int r = 0; r < kBodies; ++r) {
        // Rectangle leaves out its bottom coordinate, so starting one unit higher makes
        // neighbouring rows share a line. With U = 20 the headings span 10 to 50 and the first row
        // 49 to 89. Rows the list does not have yet are printed as empty cells.
        top = bottom - 1;
        bottom = top + 2 * U;
        std::vector<std::string> texts(9);
        if (r < m_list->GetItemCount())
            for (int c = 0; c < 9; ++c) texts[c] = m_list->GetItemText(r, c).GetString();
        rowCells(top, bottom, texts, false);
    }
    dc->SelectObject(oldPen);
    return true;
}

std::string CDiaryPlanets::MonthText(CDiaryPanel& panel) {
    // The list is for 0 h of the month's middle in universal time.
    const std::string utc = DiaryText(6330);
    // Only the part from the bracket on is kept and put after the fixed time, so a text ending in
    // "(UT)" gives "00:00 (UT)"; without a bracket the time stands alone.
    const std::size_t open = utc.find('(');
    const std::string t = "00:00 " + (open == std::string::npos ? std::string() : utc.substr(open));
    return DiaryFormat(11003, "ssss", panel.PanelText(18).c_str(), panel.PanelText(20).c_str(),
                       panel.PanelText(21).c_str(), t.c_str());
}

}  // namespace QVGUI
