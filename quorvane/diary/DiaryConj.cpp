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
#include "TCmdData.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CommonControls.h"

namespace QVGUI {

namespace {
constexpr UINT kEraControls[] = {362, 363, 364, 372, 373, 374};
bool IsEraControl(UINT id) {
    for (UINT e : kEraControls)
        if (e == id) return true;
    return false;
}
}  // namespace

CDiaryConj::CDiaryConj(CWnd* parent, std::FILE* stream) : CDiarySheet(parent, stream) {
    m_showPanelDate = false;
    ShowItems(this, 380, 384, false);
    UpdateSearchButton();
    const int w = static_cast<int>(ListWidth());
    const unsigned long headings[3] = {6330, 6332, 7048};
    const int widths[3] = {(w - 18) / 2 + 10, (w - 18) / 4, (w - 18) / 4};
    AddColumns(headings, widths, 3);
    SetChildText(314, DiaryFormat(6213, "i", static_cast<int>(m_found)), false);
    LimitYearFields(362, 372);
}

CDiaryConj::~CDiaryConj() {
    if (m_searching && m_hWnd) KillTimer(kSearchTimer);
    delete m_searcher;
    m_searcher = nullptr;
}

CWnd* CDiaryConj::FromLayout(std::FILE* stream, CWnd* parent) { return CreatePage<CDiaryConj>(stream, parent); }

void CDiaryConj::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    CDiarySheet::AttachDispatcher(dispatcher, context);
    if (CDiaryPanel* panel = Panel()) m_solSys = panel->m_solSys;
    if (m_searcher == nullptr && m_solSys != nullptr) m_searcher = new CQVConjunc(m_solSys);
}

void CDiaryConj::BindResultList() { m_list = dynamic_cast<CListCtrl*>(FindControl(312)); }

void CDiaryConj::EnableControls() {
    m_showPanelDate = false;
    if (m_results.empty()) m_canPrint = false;
    CDiarySheet::EnableControls();
}

void CDiaryConj::UpdateSearchButton() {
    if (CWnd* b = FindControl(390)) b->EnableWindow(m_objects.size() > 1);
}

void CDiaryConj::EnableInputs(bool enable) {
    for (long id = 330; id <= 340; ++id) {
        CWnd* box = FindControl(id);
        if (box && box->SendMessage(BM_GETCHECK, 0, 0) != 0) box->EnableWindow(enable);
    }
    for (UINT id : kEraControls)
        if (CWnd* c = FindControl(id)) c->EnableWindow(enable);
}

SSO_ID CDiaryConj::BodyOf(long id) {
    auto* box = dynamic_cast<CheckBox*>(FindControl(id));
    if (box == nullptr) return SSO_ID();
    std::uint32_t kind = static_cast<std::uint32_t>(box->m_b);
    if (box->m_b == 2) kind = SSO_Kind("plnt");
    if (box->m_b == 1) kind = SSO_Kind("moon");
    return SSO_ID(kind, box->m_a, "", 0);
}

long CDiaryConj::BoxOf(const SSO_ID& body) {
    // The box that holds the body (the rule 329 + n for a planet and 339 for any other body
    // would give the Sun and the Moon the same box).
    for (long id = 330; id <= 340; ++id) {
        const SSO_ID held = BodyOf(id);
        if (held.kind == body.kind && held.number == body.number) return id;
    }
    return body.kind == SSO_Kind("plnt") && body.number >= 1 && body.number <= 9 ? 329 + body.number : 339;
}

bool CDiaryConj::OnObjectCheck(UINT id, LPARAM) {
    if (id < 330 || id > 340) return false;
    auto* box = dynamic_cast<CheckBox*>(FindControl(id));
    if (box == nullptr) {
        UpdateSearchButton();
        return true;
    }
    const SSO_ID body = BodyOf(static_cast<long>(id));
    if (box->SendMessage(BM_GETCHECK, 0, 0) != 0) {
        m_objects.push_back(body);
        if (m_objects.size() >= 2)
            for (long i = 330; i <= 340; ++i)
                if (CWnd* c = FindControl(i)) c->EnableWindow(c->SendMessage(BM_GETCHECK, 0, 0) != 0);
    } else {
        for (auto it = m_objects.begin(); it != m_objects.end(); ++it)
            if (it->kind == body.kind && it->number == body.number) {
                m_objects.erase(it);
                break;
            }
        if (m_objects.size() < 2)
            for (long i = 330; i <= 340; ++i)
                if (i != 332)
                    if (CWnd* c = FindControl(i)) c->EnableWindow(TRUE);
    }
    UpdateSearchButton();
    return true;
}

BOOL CDiaryConj::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == 390) {
        if (m_searching)
            StopSearch();
        else
            StartSearch();
        return TRUE;
    }
    // Typing in a year field (EN_CHANGE) waits for the field's value-complete notice.
    if ((id == 362 || id == 372) && HIWORD(wParam) != 0) return TRUE;
    if (OnObjectCheck(id, lParam) || IsEraControl(id)) {
        BindResultList();
        m_canPrint = false;
        if (m_list && m_list->GetItemCount() > 0) {
            m_list->DeleteAllItems();
            m_selected = -1;
            m_showProgress = false;
            EnableControls();
            m_found = 0;
            SetChildText(314, DiaryFormat(6213, "i", 0));
        }
        YearFieldChanged(id, 362, 372);
        return TRUE;
    }
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

void CDiaryConj::ReadInterval() {
    ReadYearInterval(362, 363, 372, 373);
    m_step = (m_end - m_start) * 0.05;
    if (m_step < 10.0) m_step = 10.0;
    if (m_step > 1000.0) m_step = 1000.0;
    CDiarySheet::ReadInterval();
}

void CDiaryConj::StartSearch() {
    m_canPrint = false;
    CDiarySheet::StartSearch();
    // The library uses the limit for groups only; a pair passes 0.
    m_angleLimit = 0.0;
    SetChildText(390, DiaryText(6329));
    SetChildText(314, DiaryFormat(6213, "i", static_cast<int>(m_found)));
    EnableInputs(false);
    if (m_searcher) m_searcher->InitSearch(m_start, m_end, &m_objects, m_angleLimit);
    m_results.clear();
}

void CDiaryConj::RowTexts(std::size_t i, std::string texts[3]) {
    const CONJUN& r = m_results[i];
    texts[0] = DateRowText(r.instant);
    texts[1] = DiaryFormat(6235, "f", r.angle * 57.29577951308402);
    texts[2].clear();
    if (m_solSys == nullptr || m_objects.empty()) return;
    long day;
    double fraction;
    SplitJd(r.instant, &day, &fraction);
    // The engine computes in dynamical time.
    m_solSys->UpdateSys(day, fraction + ET_UT::Get(day, fraction) / 86400.0);
    double a[6] = {}, b[6] = {};
    m_solSys->GetRefVecCur(SSO_ID(SSO_Kind("plnt"), 10, ""), 1, a);
    m_solSys->GetRefVecCur(m_objects[0], 1, b);
    const double na = Vmod(a, 3), nb = Vmod(b, 3);
    if (na <= 0.0 || nb <= 0.0) return;
    double c = SVprod(a, b, 3) / (na * nb);
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    texts[2] = SmallAngleText(std::acos(c));
}

void CDiaryConj::SearchStep() {
    CONJUN record;
    if (m_searcher == nullptr || !m_searcher->SearchNext(&record)) {
        m_step = m_end - m_cursor;
    } else {
        m_results.push_back(record);
        BindResultList();
        if (m_list) {
            std::string texts[3];
            RowTexts(m_results.size() - 1, texts);
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = static_cast<int>(m_found);
            item.pszText = const_cast<char*>(texts[0].c_str());
            item.lParam = 0;
            const int row = m_list->InsertItem(&item);
            m_list->SetItemText(row, 1, texts[1].c_str());
            m_list->SetItemText(row, 2, texts[2].c_str());
        }
        m_step = record.instant - m_cursor;
        m_found += 1;
        SetChildText(314, DiaryFormat(6213, "i", static_cast<int>(m_found)));
    }
    CDiarySheet::SearchStep();
}

void CDiaryConj::StopSearch() {
    SetChildText(390, DiaryText(6328));
    if (!m_results.empty()) m_canPrint = true;
    EnableInputs(true);
    CDiarySheet::StopSearch();
}

void CDiaryConj::ShowSelected() {
    CDiarySheet::ShowSelected();
    if (m_selected < 0 || static_cast<std::size_t>(m_selected) >= m_results.size() || m_objects.empty()) return;
    const CONJUN& r = m_results[m_selected];
    Facetra::Date date;
    SplitJd(r.instant, &date.day, &date.fraction);
    date.timeMode = 1;
    Send(80, new CmdDisp::TCmdData<Facetra::Date>(date));
    Send(64, new CmdDisp::TCmdData<SSO_ID>(m_objects[0]));
    Send(82, new CmdDisp::TCmdData<char>(0));
    Send(188, new CmdDisp::TCmdData<int>(0));
}

long CDiaryConj::GetPrintPageCount(long, long height) {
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
    const int x1 = x0 + U / 3, x2 = x1 + U / 6, x3 = x1 + U / 3;
    const int xs[3] = {x1, x2, x3};
    int y = L / 2 + P;
    fonts.Bold();
    const unsigned long headings[3] = {6330, 6332, 7048};
    for (int c = 0; c < 3; ++c) {
        const std::string t = DiaryText(headings[c]);
        dc->TextOut(xs[c], y, t.c_str(), static_cast<int>(t.size()));
    }
    y += P;
    fonts.Normal();
    // At least one row on a page, however small the page.
    bool first = true;
    while (static_cast<std::size_t>(m_printRow) < m_results.size() && (first || y + P <= height)) {
        std::string texts[3];
        RowTexts(m_printRow, texts);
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
            if (n % 3 == 0) out += "\n";
        }
        out += ChildText(box);
        ++n;
    }
    CopyOut(text, out);
    return true;
}

bool CDiaryConj::GetPrintSubHeader(char* caption, char* text) {
    CopyOut(caption, ChildText(350));
    CopyOut(text, YearsText(360));
    return true;
}

}  // namespace QVGUI
