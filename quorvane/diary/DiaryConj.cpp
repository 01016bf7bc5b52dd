// QVGUI::CDiaryConj: the diary page of the conjunctions of the ticked bodies over whole
// years: the bodies' boxes, the years, the search and its rows and printout.
#include "DiaryConj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CheckBox.h"
#include "LayoutFile.h"
#include "DiaryPanel.h"
#include "DiaryPrint.h"
#include "DiaryStrings.h"
#include "FacetraTypes.h"
#include "ImgPopButton.h"
#include "QuorvaneUnits.h"
#include "TCmdData.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CommonControls.h"
#include "CmdIds.h"
#include "DiaryControls.h"

namespace QVGUI {

using namespace DiaryControls;

namespace {
// Takes the ticked bodies and a span of years, runs the searcher over them and keeps each hit as a
// record in m_results. OnObjectCheck maintains m_objects, which InitSearch hands to the searcher
// and which the rows, the shown view and the print header read afterwards. InitSearch needs the
// bounds from ReadInterval, and each NextResult call then adds one record. Column texts are not
// stored: RowTexts works them out from a record whenever the list or the printout needs them.
constexpr UINT kEraControls[] = {kFirstYearEdit, kFirstYearEraText, kFirstYearEraButton,
                                  kLastYearEdit,  kLastYearEraText,  kLastYearEraButton};
bool IsEraControl(UINT id) {
    for (UINT e : kEraControls)
        if (e == id) return true;
    return false;
}
// The headings of the list's and the printed columns.
constexpr unsigned long kHeadings[3] = {6330, 6332, 7048};
}  // namespace

CDiaryConj::CDiaryConj(CWnd* parent, std::FILE* stream) : CDiarySearchPage(parent, stream, 300) {
    ShowItems(this, 380, 384, false);
    // m_objects is still empty here, so the button starts disabled.
    UpdateSearchButton();
    SetUpList(kHeadings, 3);
}

void CDiaryConj::EnableControls() {
    // Set before the base call, so that the base class works with the lowered flag.
    if (m_results.empty()) m_canPrint = false;
    CDiarySheet::EnableControls();
}

void CDiaryConj::UpdateSearchButton() {
    if (CWnd* b = FindControl(kSearchButton)) b->EnableWindow(m_objects.size() > 1);
}

void CDiaryConj::EnableInputs(bool enable) {
    for (long id = kFirstBodyBox; id <= kLastBodyBox; ++id) {
        CWnd* box = FindControl(id);
        // Only ticked boxes are switched. An unticked box keeps the state OnObjectCheck gave it,
        // so enabling the inputs again does not open the way to a third body.
        if (box && box->SendMessage(BM_GETCHECK, 0, 0) != 0) box->EnableWindow(enable);
    }
    for (UINT id : kEraControls)
        if (CWnd* c = FindControl(id)) c->EnableWindow(enable);
}

SSO_ID CDiaryConj::BodyOf(long id) {
    auto* box = dynamic_cast<CheckBox*>(FindControl(id));
    if (box == nullptr) return SSO_ID();
    // m_b codes the kind: 2 becomes "plnt", 1 becomes "moon", and any other value is used as the
    // kind itself.
    std::uint32_t kind = static_cast<std::uint32_t>(box->m_b);
    if (box->m_b == 2) kind = SSO_Kind("plnt");
    if (box->m_b == 1) kind = SSO_Kind("moon");
    return SSO_ID(kind, box->m_a, "", 0);
}

long CDiaryConj::BoxOf(const SSO_ID& body) {
    // The box that holds the body (the rule kPlanetBoxBase + n for a planet and kOtherBodyBox
    // for any other body would give the Sun and the Moon the same box).
    for (long id = kFirstBodyBox; id <= kLastBodyBox; ++id) {
        const SSO_ID held = BodyOf(id);
        if (held.kind == body.kind && held.number == body.number) return id;
    }
    // Reached only when no box holds the body: planet 5 gives 329 + 5 = 334, anything else 339.
    return body.kind == SSO_Kind("plnt") && body.number >= 1 && body.number <= 9 ? kPlanetBoxBase + body.number
                                                                                    : kOtherBodyBox;
}

// Returns true for an id in the body box range, even when no check box is found there, which is
// how IsParameter recognises these controls.
bool CDiaryConj::OnObjectCheck(UINT id, LPARAM) {
    if (id < kFirstBodyBox || id > kLastBodyBox) return false;
    auto* box = dynamic_cast<CheckBox*>(FindControl(id));
    if (box == nullptr) {
        UpdateSearchButton();
        return true;
    }
    const SSO_ID body = BodyOf(static_cast<long>(id));
    if (box->SendMessage(BM_GETCHECK, 0, 0) != 0) {
        // Bodies are kept in the order of ticking. The first one is the body whose elongation is
        // listed and the one ShowSelected targets.
        m_objects.push_back(body);
        // With two bodies chosen, the unticked boxes are disabled and the ticked ones stay usable,
        // so the choice can still be undone.
        if (m_objects.size() >= 2)
            for (long i = kFirstBodyBox; i <= kLastBodyBox; ++i)
                if (CWnd* c = FindControl(i)) c->EnableWindow(c->SendMessage(BM_GETCHECK, 0, 0) != 0);
    } else {
        for (auto it = m_objects.begin(); it != m_objects.end(); ++it)
            if (it->kind == body.kind && it->number == body.number) {
                m_objects.erase(it);
                break;
            }
        // Back below two bodies, the boxes open again, except the Earth's, which this loop never
        // enables.
        if (m_objects.size() < 2)
            for (long i = kFirstBodyBox; i <= kLastBodyBox; ++i)
                if (i != kEarthBox)
                    if (CWnd* c = FindControl(i)) c->EnableWindow(TRUE);
    }
    UpdateSearchButton();
    return true;
}

// More than a query: for a body box it also updates m_objects, so asking twice about one tick
// would add the body twice.
bool CDiaryConj::IsParameter(UINT id, LPARAM lParam) { return OnObjectCheck(id, lParam) || IsEraControl(id); }

void CDiaryConj::ReadInterval() {
    CDiaryYearsSheet::ReadInterval();
    // A twentieth of the interval, held between 10 and 1000: 365 days give 18.25, 100 days give 5
    // and so 10, 36525 days give 1826.25 and so 1000.
    m_step = (m_end - m_start) * 0.05;
    if (m_step < 10.0) m_step = 10.0;
    if (m_step > 1000.0) m_step = 1000.0;
}

void CDiaryConj::InitSearch() {
    // The library uses the limit for groups only; a pair passes 0.
    m_angleLimit = 0.0;
    if (m_searcher) m_searcher->InitSearch(m_start, m_end, &m_objects, m_angleLimit);
    // Cleared even without a searcher, so rows of an earlier search do not mix with new ones.
    m_results.clear();
}

// Moves m_solSys to the instant of the result, so the engine's state changes with each call.
// Columns that cannot be worked out stay empty; i must be a valid index.
std::vector<std::string> CDiaryConj::RowTexts(std::size_t i) {
    const CONJUN& r = m_results[i];
    std::vector<std::string> texts(3);
    texts[0] = DateRowText(r.instant);
    // A group's angle is its spread; a pair's is the difference of the declinations at the
    // conjunction in right ascension, shown as the northern body's distance north.
    texts[1] = DiaryFormat(6235, "f", std::fabs(r.angle) * kDegreesPerRadian);
    if (m_solSys == nullptr || m_objects.empty()) return texts;
    long day;
    double fraction;
    SplitJd(r.instant, &day, &fraction);
    // The engine computes in dynamical time.
    m_solSys->UpdateSys(day, fraction + ET_UT::Get(day, fraction) / kSecondsPerDay);
    if (m_objects.size() == 2) {
        double p0[3] = {}, p1[3] = {};
        // If either position fails, the column keeps the plain angle set above. With equal
        // declinations the first body is named.
        if (m_solSys->GetRADecVis(m_objects[0], p0, 0.0) && m_solSys->GetRADecVis(m_objects[1], p1, 0.0)) {
            const SSO_ID& north = p0[2] >= p1[2] ? m_objects[0] : m_objects[1];
            texts[1] = ObjectName(north.kind, north.number) + " " + texts[1] + " " + DiaryText(967);
        }
    }
    double a[6] = {}, b[6] = {};
    m_solSys->GetRefVecCur(SSO_ID(SSO_Kind("plnt"), 10, ""), 1, a);
    m_solSys->GetRefVecCur(m_objects[0], 1, b);
    const double na = Vmod(a, 3), nb = Vmod(b, 3);
    // A zero-length vector has no direction and would divide by zero, so the elongation is left
    // blank.
    if (na <= 0.0 || nb <= 0.0) return texts;
    double c = SVprod(a, b, 3) / (na * nb);
    // Rounding can push the cosine of nearly aligned vectors just past 1, where acos would return
    // NaN.
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    texts[2] = SmallAngleText(std::acos(c));
    return texts;
}

bool CDiaryConj::NextResult(double* instant, std::vector<std::string>* row) {
    CONJUN record;
    if (m_searcher == nullptr || !m_searcher->SearchNext(&record)) return false;
    // Stored first, because RowTexts reads the record by its index.
    m_results.push_back(record);
    *instant = record.instant;
    *row = RowTexts(m_results.size() - 1);
    return true;
}

void CDiaryConj::ShowSelected() {
    CDiarySheet::ShowSelected();
    // Guards the index below and the use of m_objects[0], which is empty once all boxes are
    // unticked.
    if (!HasSelected(m_results.size()) || m_objects.empty()) return;
    const CONJUN& r = m_results[m_selected];
    Facetra::Date date;
    SplitJd(r.instant, &date.day, &date.fraction);
    date.timeMode = 1;
    Send(CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>(date));
    Send(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(m_objects[0]));
    Send(CmdDisp::CmdSetViewMode, new CmdDisp::TCmdData<char>(0));
    Send(CmdDisp::CmdSetIntValue188, new CmdDisp::TCmdData<int>(0));
}

long CDiaryConj::GetPrintPageCount(long, long height) {
    // Rewinds the printout. PrintPage continues from m_printRow, so this must run before the first
    // page, and the pages must then be printed in order.
    m_printRow = 0;
    const int L = LineHeight(height);
    const int perPage = L > 0 ? static_cast<int>(height / (L * 1.5) - 1.0) : 1;
    return RowPageCount(static_cast<long>(m_results.size()), perPage);
}

bool CDiaryConj::PrintPage(CDC* dc, CPrintInfo*, long width, long height) {
    if (dc == nullptr) return true;
    const int L = LineHeight(height);
    const int P = static_cast<int>(L * 1.5);
    const int x0 = static_cast<int>(width * 0.0625 + L / 2);
    const int U = static_cast<int>(width - 2 * L);
    PrintFonts fonts(dc, L);
    dc->SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc->SetBkMode(TRANSPARENT);
    // Text is right-aligned, so these are the columns' right edges: U = 900 puts them 300, 450 and
    // 600 beyond x0.
    const int x1 = x0 + U / 3, x2 = x1 + U / 6, x3 = x1 + U / 3;
    const int xs[3] = {x1, x2, x3};
    int y = L / 2 + P;
    fonts.Bold();
    for (int c = 0; c < 3; ++c) {
        const std::string t = DiaryText(kHeadings[c]);
        dc->TextOut(xs[c], y, t.c_str(), static_cast<int>(t.size()));
    }
    y += P;
    fonts.Normal();
    // At least one row on a page, however small the page.
    bool first = true;
    while (static_cast<std::size_t>(m_printRow) < m_results.size() && (first || y + P <= height)) {
        const std::vector<std::string> texts = RowTexts(m_printRow);
        for (int c = 0; c < 3; ++c) dc->TextOut(xs[c], y, texts[c].c_str(), static_cast<int>(texts[c].size()));
        y += P;
        ++m_printRow;
        first = false;
    }
    return true;
}

bool CDiaryConj::GetPrintHeader(char* caption, char* text) {
    CopyOut(caption, ChildText(320));
    std::string out;
    int n = 0;
    for (const SSO_ID& body : m_objects) {
        const long box = BoxOf(body);
        if (n > 0) {
            out += ", ";
            // n counts the names already written, so the fourth and the seventh would each start a
            // new line.
            if (n % 3 == 0) out += "\n";
        }
        out += ChildText(box);
        ++n;
    }
    CopyOut(text, out);
    return true;
}

}  // namespace QVGUI
