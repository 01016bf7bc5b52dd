#include "DiaryEclipses.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DiaryConj.h"
#include "DiaryData.h"
#include "DiaryPanel.h"
#include "DiaryPrint.h"
#include "DiaryStrings.h"
#include "FacetraTypes.h"
#include "ImgPopButton.h"
#include "LayoutFile.h"
#include "PayloadTypes.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CMenu.h"
#include "mfc/CommonControls.h"

namespace QVGUI {

namespace {

struct CalendarParts {
    std::string month;
    int day = 0;
    int year = 0;
    std::string era;
    int hour = 0;
    int minute = 0;
};

CalendarParts Calendar(long day, double fraction) {
    short y, m, d, h, mi;
    double f, s;
    JD(day, fraction, &y, &m, &d, &f, &h, &mi, &s);
    CalendarParts c;
    c.month = DiaryText(985 + m);
    c.day = d;
    c.year = std::abs(int(y));
    c.era = DiaryText(y > 0 ? 969 : 970);
    c.hour = h;
    c.minute = mi;
    return c;
}

const unsigned long kParameterControls[] = {422, 423, 424, 425, 431, 433, 434, 462, 463, 464, 472, 473, 474};

}  // namespace

CDiaryEclipses::CDiaryEclipses(CWnd* parent, std::FILE* stream) : CDiarySheet(parent, stream) {
    // The views' menu: items 1 and 2 (the views from the Earth's surface and near it) are
    // greyed for lunar eclipses.
    if (auto* views = dynamic_cast<ImgPopButton*>(FindControl(434))) {
        auto* menu = new CMenu;
        menu->CreatePopupMenu();
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            char text[256] = {};
            if (!views->GetItemText(i, text)) break;
            menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(i), text);
            ++count;
        }
        views->SetMenu(menu, count, true);
    }
    UpdateOptionControls();
    m_showPanelDate = false;
    const int w = static_cast<int>(ListWidth());
    const unsigned long headings[2] = {6330, 6331};
    const int widths[2] = {(w - 18) / 2 + 10, (w - 18) / 2};
    AddColumns(headings, widths, 2);
    SetChildText(414, DiaryFormat(6213, "i", static_cast<int>(m_found)), false);
    LimitYearFields(462, 472);
}

CDiaryEclipses::~CDiaryEclipses() {
    if (m_searching && m_hWnd) KillTimer(kSearchTimer);
    delete m_eclipses;
    m_eclipses = nullptr;
}

CWnd* CDiaryEclipses::FromLayout(std::FILE* stream, CWnd* parent) { return CreatePage<CDiaryEclipses>(stream, parent); }

void CDiaryEclipses::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    CDiarySheet::AttachDispatcher(dispatcher, context);
    if (CDiaryPanel* panel = Panel()) m_solSys = panel->m_solSys;
    if (m_eclipses == nullptr && m_solSys != nullptr) m_eclipses = new CQVEclipses(m_solSys);
}

void CDiaryEclipses::BindResultList() { m_list = dynamic_cast<CListCtrl*>(FindControl(412)); }

void CDiaryEclipses::EnableControls() {
    m_showPanelDate = false;
    CDiarySheet::EnableControls();
}

void CDiaryEclipses::UpdateOptionControls() {
    m_forLocation = m_forLocation && m_solar;
    if (CWnd* box = FindControl(424)) box->SendMessage(BM_SETCHECK, m_forLocation ? 1 : 0, 0);
    ShowItems(this, 424, 425, m_solar);
    if (auto* views = dynamic_cast<ImgPopButton*>(FindControl(434))) {
        if (views->m_menu) {
            views->m_menu->EnableMenuItem(1, MF_BYCOMMAND | (m_solar ? MF_ENABLED : MF_GRAYED));
            views->m_menu->EnableMenuItem(2, MF_BYCOMMAND | (m_solar ? MF_ENABLED : MF_GRAYED));
        }
    }
    CWnd* option = FindControl(431);
    m_showOption = option && option->SendMessage(BM_GETCHECK, 0, 0) != 0;
    if (CWnd* views = FindControl(434)) views->EnableWindow(m_showOption);
    if (!m_showOption) {
        m_viewChoice = -1;
        ShowItems(this, 433, 433, false);
    } else if (m_viewChoice == -1) {
        m_viewChoice = 0;
        auto* views = dynamic_cast<ImgPopButton*>(FindControl(434));
        char caption[256] = {};
        if (views) {
            views->SetCurrentItem(0);
            views->GetItemText(0, caption);
        }
        SetChildText(433, caption);
        ShowItems(this, 433, 433, true);
    }
}

void CDiaryEclipses::EnableParameterControls(bool enable) {
    for (unsigned long id : kParameterControls)
        if (CWnd* c = FindControl(static_cast<long>(id))) c->EnableWindow(enable);
}

BOOL CDiaryEclipses::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Typing in a year field (EN_CHANGE) waits for the field's value-complete notice.
    if ((id == 462 || id == 472) && HIWORD(wParam) != 0) return TRUE;
    switch (id) {
        case 490:
            if (m_searching)
                StopSearch();
            else
                StartSearch();
            return TRUE;
        case 423: case 424: case 462: case 463: case 464: case 472: case 473: case 474: {
            BindResultList();
            m_canPrint = false;
            if (m_list && m_list->GetItemCount() > 0) {
                m_list->DeleteAllItems();
                m_selected = -1;
                m_showProgress = false;
                for (int i = 0; i < 9; ++i) {
                    m_detailTexts[i].clear();
                    SetChildText(480 + i, "");
                }
                EnableControls();
                m_found = 0;
                SetChildText(414, DiaryFormat(6213, "i", 0));
            }
            YearFieldChanged(id, 462, 472);
            if (id == 424) {
                CWnd* box = FindControl(424);
                m_forLocation = box && box->SendMessage(BM_GETCHECK, 0, 0) != 0;
            } else if (id == 423) {
                auto* pop = dynamic_cast<ImgPopButton*>(FindControl(423));
                int item = pop ? pop->GetCurrentItem() : 0;
                if (item != 1) item = 0;
                m_solar = item == 0;
                char caption[256] = {};
                if (pop) {
                    pop->SetCurrentItem(item);
                    pop->GetItemText(item, caption);
                }
                SetChildText(422, caption);
                if (auto* views = dynamic_cast<ImgPopButton*>(FindControl(434))) {
                    views->SetCurrentItem(0);
                    char view[256] = {};
                    views->GetItemText(0, view);
                    SetChildText(433, view);
                }
                UpdateOptionControls();
            }
            return TRUE;
        }
        case 431:
            UpdateOptionControls();
            if (m_list) m_list->SetFocus();
            return TRUE;
        case 434: {
            auto* pop = dynamic_cast<ImgPopButton*>(FindControl(434));
            if (pop) {
                m_viewChoice = pop->GetCurrentItem();
                char caption[256] = {};
                pop->GetItemText(m_viewChoice, caption);
                SetChildText(433, caption);
            }
            return TRUE;
        }
        default:
            if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
    }
}

void CDiaryEclipses::ReadInterval() {
    ReadYearInterval(462, 463, 472, 473);
    CDiarySheet::ReadInterval();
}

void CDiaryEclipses::StartSearch() {
    m_canPrint = false;
    CDiarySheet::StartSearch();
    SetChildText(490, DiaryText(6329));
    EnableParameterControls(false);
    SetChildText(414, DiaryFormat(6213, "i", static_cast<int>(m_found)));
    if (m_eclipses) {
        if (!m_forLocation) {
            m_eclipses->InitSearch(m_start, m_end);
        } else {
            if (CDiaryPanel* panel = Panel()) m_searchObserver = panel->m_observer;
            m_eclipses->InitSearchForLocation(m_start, m_end, &m_searchObserver);
        }
    }
    m_results.clear();
}

std::string CDiaryEclipses::KindText(const ECLIPSE& e) const {
    if (m_solar) return DiaryText(e.central == 5 ? 6095 : 6096);
    switch (e.type) {
        case 1: return DiaryText(6098);
        case 4: return DiaryText(6094);
        case 7: return DiaryText(6097);
        default: return std::string();
    }
}

void CDiaryEclipses::SearchStep() {
    const short kind = m_solar ? 0 : 1;
    ECLIPSE e;
    if (m_eclipses == nullptr || !m_eclipses->SearchNext(&e, kind)) {
        m_step = m_end - m_cursor;
    } else {
        m_step = (e.day + e.maximum) - m_cursor;
        bool listed = true;
        if (m_forLocation) {
            ECLIPSE local = e;
            if (m_eclipses->CheckForLocation(&e, kind, &local))
                e = local;
            else
                listed = false;
        }
        if (listed) {
            m_results.push_back(e);
            BindResultList();
            if (m_list) {
                const std::string date = DateRowText(e.day + e.maximum);
                LVITEM item{};
                item.mask = LVIF_TEXT | LVIF_STATE;
                item.iItem = static_cast<int>(m_found);
                item.state = 0;
                item.stateMask = LVIS_SELECTED;
                item.pszText = const_cast<char*>(date.c_str());
                const int row = m_list->InsertItem(&item);
                m_list->SetItemText(row, 1, KindText(e).c_str());
            }
            m_found += 1;
            SetChildText(414, DiaryFormat(6213, "i", static_cast<int>(m_found)));
        }
    }
    CDiarySheet::SearchStep();
}

void CDiaryEclipses::StopSearch() {
    SetChildText(490, DiaryText(6328));
    if (!m_results.empty()) m_canPrint = true;
    EnableParameterControls(true);
    CDiarySheet::StopSearch();
}

void CDiaryEclipses::SelectionChanged() {
    if (m_results.empty() || m_selected < 0 || static_cast<std::size_t>(m_selected) >= m_results.size()) return;
    FormatDetails(m_results[m_selected]);
    for (int i = 0; i < 9; ++i) SetChildText(480 + i, m_detailTexts[i]);
}

bool CDiaryEclipses::FormatDetails(const ECLIPSE& e) {
    for (std::string& t : m_detailTexts) t.clear();
    const unsigned long id = m_solar ? 6150 : 6151;
    std::string P[10], F[10];
    SplitPieces(DiaryText(id), P, 10);
    SplitPieces(DiaryBuiltinText(id) ? DiaryBuiltinText(id) : "", F, 10);
    if (m_solar) {
        const double fractions[3] = {e.begin, e.maximum, e.end};
        const double places[3][2] = {{e.beginLatitude, e.beginLongitude},
                                     {e.maxLatitude, e.maxLongitude},
                                     {e.endLatitude, e.endLongitude}};
        for (int i = 0; i < 3; ++i) {
            m_detailTexts[2 * i] = DiaryFormatWith(P[i + 1], F[i + 1], "");
            const CalendarParts c = Calendar(e.day, fractions[i]);
            GMS lat{}, lon{};
            Rad2GMS(places[i][0], &lat, 2);
            Rad2GMS(places[i][1], &lon, 0);
            m_detailTexts[2 * i + 1] = DiaryFormatWith(
                P[0], F[0], "siisiiiisiis", c.month.c_str(), c.day, c.year, c.era.c_str(), c.hour, c.minute,
                int(lat.degrees), int(lat.minutes), DiaryText(lat.sign == '-' ? 968 : 967).c_str(), int(lon.degrees),
                int(lon.minutes), DiaryText(lon.sign == '-' ? 965 : 966).c_str());
        }
        std::string type;
        if (e.type >= 1 && e.type <= 4) type = DiaryText(6090 + e.type);
        m_detailTexts[6] = DiaryFormatWith(P[4], F[4], "s", type.c_str());
        m_detailTexts[7] = DiaryFormatWith(P[5], F[5], "s", DiaryText(e.central == 5 ? 6095 : 6096).c_str());
        m_detailTexts[8] = DiaryFormatWith(P[6], F[6], "f", e.magnitude);
    } else {
        const double fractions[5] = {e.begin, e.centralBegin, e.maximum, e.centralEnd, e.end};
        for (int i = 0; i < 5; ++i) {
            const bool made = e.type == 1 || (e.type == 4 && i % 2 == 0) || (e.type == 7 && i == 2);
            if (!made) continue;
            const CalendarParts c = Calendar(e.day, fractions[i]);
            m_detailTexts[i] = DiaryFormatWith(P[i + 1] + P[0], F[i + 1] + F[0], "siisii", c.month.c_str(), c.day,
                                               c.year, c.era.c_str(), c.hour, c.minute);
        }
        std::string type;
        if (e.type == 1) type = DiaryText(6098);
        if (e.type == 4) type = DiaryText(6094);
        if (e.type == 7) type = DiaryText(6097);
        m_detailTexts[5] = DiaryFormatWith(P[6], F[6], "s", type.c_str());
        m_detailTexts[6] = DiaryFormatWith(P[7], F[7], "f", e.umbra);
        m_detailTexts[7] = DiaryFormatWith(P[8], F[8], "f", e.penumbra);
        if (e.type == 4) m_detailTexts[8] = DiaryFormatWith(P[9], F[9], "f", e.magnitude);
    }
    return true;
}

void CDiaryEclipses::ShowSelected() {
    CDiarySheet::ShowSelected();
    if (m_selected < 0 || static_cast<std::size_t>(m_selected) >= m_results.size()) return;
    const ECLIPSE& e = m_results[m_selected];
    const SSO_ID sun(SSO_Kind("plnt"), 10, "", 1), earth(SSO_Kind("plnt"), 3, "", 1), moon(SSO_Kind("moon"), 301, "", 1);
    SSO_ID target = m_solar ? sun : moon;
    double t = e.maximum - 0.010416666666666666;
    auto position = [](double r, double lon, double lat, std::uint8_t a, std::uint8_t b) {
        SphCoor p;
        p.r = r;
        p.lon = lon;
        p.lat = lat;
        p.tag = a;
        p.frame = b;
        return new CmdDisp::TCmdData<SphCoor>(p);
    };
    auto mode = [](long a, long b) {
        tPoint<long> p;
        p.x = a;
        p.y = b;
        return new CmdDisp::TCmdData<tPoint<long>>(p);
    };
    switch (m_viewChoice) {
        case 0:
            Send(65, new CmdDisp::TCmdData<double>(10.0));
            Send(89, mode(0, 2));
            Send(90, new CmdDisp::TCmdData<SSO_ID>(earth));
            Send(91, position(0.0, e.maxLongitude, e.maxLatitude, 0, 2));
            Send(65, new CmdDisp::TCmdData<double>(10.0));
            break;
        case 1:
            Send(89, mode(1, 2));
            Send(90, new CmdDisp::TCmdData<SSO_ID>(earth));
            Send(91, position(4.679210986839056e-05, e.maxLongitude, e.maxLatitude, 0, 2));
            if (m_solar) target = earth;
            t = e.maximum;
            break;
        case 2:
            Send(89, mode(3, 0));
            Send(90, new CmdDisp::TCmdData<SSO_ID>(earth));
            Send(91, position(0.0001336917424811159, 0.0, 0.0, 2, 0));
            if (m_solar) target = earth;
            t = e.maximum;
            break;
        case 3:
            Send(89, mode(0, 2));
            Send(90, new CmdDisp::TCmdData<SSO_ID>(moon));
            Send(91, position(0.0, 0.0, 0.0, 0, 2));
            target = earth;
            break;
        default:
            Send(65, new CmdDisp::TCmdData<double>(10.0));
            target.flag = 0;
            break;
    }
    Facetra::Step step;
    step.unit = 3;
    step.value = 0.003472222222222222;
    Send(74, new CmdDisp::TCmdData<Facetra::Step>(step));
    Facetra::Date date;
    date.day = e.day;
    date.fraction = t;
    date.timeMode = 1;
    Send(80, new CmdDisp::TCmdData<Facetra::Date>(date));
    Send(64, new CmdDisp::TCmdData<SSO_ID>(target));
    Send(82, new CmdDisp::TCmdData<char>(0));
    if (m_viewChoice >= 0 && m_viewChoice <= 3)
        Send(102, new CmdDisp::TCmdData<int>(0));
    else
        Send(188, new CmdDisp::TCmdData<int>(0));
}

int CDiaryEclipses::BlockHeight(int L) const {
    int lines = 0;
    for (int i = 0; i < 9; ++i) {
        if (m_detailTexts[i].empty()) continue;
        if (m_solar && (i == 1 || i == 3 || i == 5)) continue;
        ++lines;
    }
    return L + L * lines;
}

long CDiaryEclipses::GetPrintPageCount(long, long height) {
    m_printRow = 0;
    const int L = LineHeight(height);
    long pages = 1;
    int used = L / 2;
    for (const ECLIPSE& e : m_results) {
        FormatDetails(e);
        const int block = BlockHeight(L);
        used += block;
        if (used > height) {
            pages += 1;
            used = L / 2 + block;
        }
    }
    m_printRow = 0;
    return pages;
}

bool CDiaryEclipses::PrintPage(CDC* dc, CPrintInfo*, long width, long height) {
    if (dc == nullptr) return true;
    const int L = LineHeight(height);
    const int x0 = static_cast<int>(width * 0.0625 + L / 2);
    PrintFonts fonts(dc, L);
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    auto out = [&](int x, int y, const std::string& t) { dc->TextOut(x, y, t.c_str(), static_cast<int>(t.size())); };
    int y = L / 2;
    bool first = true;
    while (static_cast<std::size_t>(m_printRow) < m_results.size()) {
        FormatDetails(m_results[m_printRow]);
        // A block taller than the page starts a page of its own and is cut at its foot.
        if (!first && y + BlockHeight(L) > height) break;
        first = false;
        fonts.Bold();
        y += L;
        if (m_solar) {
            out(x0, y, m_detailTexts[6]);
            y += L;
            if (!m_detailTexts[7].empty()) {
                out(x0, y, m_detailTexts[7]);
                y += L;
            }
        } else {
            out(x0, y, m_detailTexts[5]);
            y += L;
        }
        y += L / 2;
        fonts.Normal();
        for (int i = 0; i < 9; ++i) {
            const std::string& t = m_detailTexts[i];
            if (t.empty()) continue;
            if (m_solar && (i == 6 || i == 7)) continue;
            if (!m_solar && i == 5) continue;
            if (m_solar && (i == 1 || i == 3 || i == 5)) {
                out(x0 + 15 * L, y - L, t);
                continue;
            }
            if (!m_solar || i == 8) {
                const std::size_t colon = t.find(':');
                if (colon != std::string::npos) {
                    out(x0, y, t.substr(0, colon + 1));
                    out(x0 + 15 * L, y, TrimBlanks(t.substr(colon + 1)));
                } else {
                    out(x0, y, t);
                }
            } else {
                out(x0, y, t);
            }
            y += L;
        }
        ++m_printRow;
    }
    return true;
}

bool CDiaryEclipses::GetPrintHeader(char* caption, char* text) {
    CopyOut(caption, ChildText(420));
    std::string out = ChildText(422) + "\n";
    if (m_forLocation) {
        out += ChildText(424) + "\n";
        // The place's line is left out when it has no name.
        std::string place = PlaceText();
        if (!place.empty() && place[0] == '\n') place.erase(0, 1);
        out += place;
    }
    CopyOut(text, out);
    return true;
}

bool CDiaryEclipses::GetPrintSubHeader(char* caption, char* text) {
    CopyOut(caption, ChildText(450));
    CopyOut(text, YearsText(460));
    return true;
}

}  // namespace QVGUI
