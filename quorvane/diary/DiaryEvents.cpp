// QVGUI::CDiaryEvents: the diary page of one month's sky events, searched step by step on
// the diary timer, with each event's text and picture.
#include "DiaryEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DiaryData.h"
#include "LayoutFile.h"
#include "DiaryPanel.h"
#include "DiaryPrint.h"
#include "DiaryStrings.h"
#include "FacetraTypes.h"
#include "MImageBox.h"
#include "QuorvanePath.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "ephemix.h"
#include "mfc/CommonControls.h"
#include "CmdIds.h"
#include "DiaryControls.h"

namespace QVGUI {

using namespace DiaryControls;

namespace {
// Collects the sky events of one month in small steps, lists them, and shows or prints the chosen
// one. StartSearch empties the old results, SearchStep runs one kind of search and adds its rows
// at once, and StopSearch sorts m_events by time and builds the list again. Rows carry an index
// into m_events, so the two have to change together. Selecting, printing and adding a row all go
// through FormatEvent, which overwrites the shared m_fields.
constexpr unsigned long kIncompleteText = 6333;  // "The search stopped on an error ..."
}  // namespace

// Steps 0 to 26 search, one a tick; the step after them ends the search.
CDiaryEvents::CDiaryEvents(CWnd* parent, std::FILE* stream) : CDiarySearchPage(parent, stream, 110, kSteps) {
    m_found = 0;
    const unsigned long headings[2] = {6305, 6306};
    // The second column takes the list's width less the 50 of the first and 18 left free.
    // Headings, widths and the cells of AddRow have to agree in number and order.
    const int widths[2] = {50, static_cast<int>(ListWidth()) - 68};
    AddColumns(headings, widths, 2);
    ShowItems(this, 150, 150, false);
}

CDiaryEvents::~CDiaryEvents() {
    // Has to run while the events are still in the vector: clear alone drops the entries without
    // touching what their detail pointers refer to.
    ReleaseShowerEvents(m_events);
    m_events.clear();
}

// Command 111 ends here; all others are posted to the parent, which handles them later from its
// message queue and not during this call.
BOOL CDiaryEvents::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == 111) return TRUE;
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

double CDiaryEvents::LocalOffset(double jd) const {
    CDiaryPanel* panel = Panel();
    // The offset is in days, ready to be added to a Julian date. Without a panel it is 0, so times
    // then read as universal time.
    return panel ? panel->LocalOffset(jd) : 0.0;
}

void CDiaryEvents::StartSearch() {
    CDiaryMonthSheet::StartSearch();
    ReleaseShowerEvents(m_events);
    m_events.clear();
    // The names are stored under the addresses of details. A name left from the last search could
    // turn up on a new event whose detail happens to get the same address.
    m_starNames.clear();
    if (m_searcher) m_searcher->InitSearch(&m_observer, m_monthStart, m_monthEnd);
}

void CDiaryEvents::AddRow(std::size_t index) {
    // FormatEvent has to come first, as both cells are taken from the fields it fills. The index
    // stored with the row is what ties it to its event.
    FormatEvent(m_events[index]);
    InsertRow({RowLabel(), m_fields[3]}, static_cast<LPARAM>(index));
    m_found += 1;
}

// Runs the search that m_steps stands for. The two sizes are noted first, so that whatever this
// step adds can be told from what was there: listBefore for the searcher's own results, before for
// m_events.
void CDiaryEvents::SearchStep() {
    const std::size_t before = m_events.size();
    const std::size_t listBefore = m_searcher ? m_searcher->Results().size() : 0;
    const long step = m_steps;
    auto planet = [](int n) { return SSO_ID(SSO_Kind("plnt"), n, ""); };
    if (m_searcher != nullptr) {
        switch (step) {
            case 0: m_searcher->SearchEquinox(); break;
            case 1: {
                std::vector<DiaryStar> stars;
                if (LoadOccultationStars(stars)) {
                    for (DiaryStar& star : stars) {
                        // Noted anew for each star, so that the loop below gives this star's name
                        // just to the events this star produced.
                        const std::size_t n = m_searcher->Results().size();
                        m_searcher->ConjStarSSO(SSO_ID(SSO_Kind("moon"), 301, ""), &star.star);
                        const auto& results = m_searcher->Results();
                        // The searcher knows the star by its place only: its name and
                        // magnitude come from the list.
                        for (std::size_t i = n; i < results.size(); ++i) {
                            m_starNames[results[i].detail] = star.name;
                            // The detail is read as a ROZEVENT for codes 24 and 25 alone. The
                            // events copied into m_events below share the same detail, so the
                            // magnitude reaches the texts too.
                            if ((results[i].code == 24 || results[i].code == 25) && results[i].detail)
                                static_cast<ROZEVENT*>(results[i].detail)->secondMagnitude = star.magnitude;
                        }
                    }
                }
                break;
            }
            case 2: m_searcher->SearchInner(planet(1)); break;
            case 3: m_searcher->SearchInner(planet(2)); break;
            // For these steps the step number is the planet's number: step 4 searches planet 4.
            case 4: case 5: case 6: case 7: case 8: case 9:
                m_searcher->SearchOuter(planet(static_cast<int>(step)));
                break;
            case 10: m_searcher->SearchMoonPhases(); break;
            case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: {
                // Body 3, the Earth, is left out, so from the third entry on the list no longer
                // runs in line with the steps: step 12 gives body 2, step 13 gives body 4.
                static const int bodies[] = {1, 2, 4, 5, 6, 7, 8, 9};
                m_searcher->SearchConjPlanetsIDMoon(planet(bodies[step - 11]));
                break;
            }
            case 19: case 20: case 21: case 22: case 23: case 24: case 25: {
                static const int bodies[] = {1, 2, 4, 5, 6, 7, 8};
                m_searcher->SearchConjPlanets_PlanetsID(planet(bodies[step - 19]));
                break;
            }
            case 26: {
                std::vector<DiaryShower> showers;
                // The showers go straight into m_events and not through the searcher's results,
                // which is why the test for new rows compares the size of m_events.
                if (LoadMeteorShowers(showers))
                    ExpandShowers(m_monthStart, m_monthEnd, showers, m_events, m_searcher.get());
                break;
            }
            default: break;
        }
    }
    m_text = step >= 0 && step <= 26 ? DiaryText(6050 + static_cast<unsigned long>(step)) : std::string();
    if (m_searcher != nullptr) {
        const auto& results = m_searcher->Results();
        // Just the part of the results added in this step is copied; starting at 0 would list
        // earlier events again.
        for (std::size_t i = listBefore; i < results.size(); ++i) m_events.push_back(results[i]);
    }
    BindResultList();
    if (m_events.size() > before && m_list) {
        // AddRow counts upwards from here, so the counter ends at the size of m_events: 12 events
        // before and 3 new ones give 15.
        m_found = static_cast<long>(before);
        for (std::size_t i = before; i < m_events.size(); ++i) AddRow(i);
        SetChildText(113, DiaryFormat(6213, "i", static_cast<int>(m_found)));
        SetChildText(114, m_text);
    }
    CDiarySheet::SearchStep();
}

void CDiaryEvents::StopSearch() {
    BindResultList();
    if (m_list) {
        // The steps find events by kind, not by date, so the sort puts them in order of time;
        // events at the same instant keep the order in which they were found. All rows are built
        // again afterwards, because the indices stored in the old ones no longer fit.
        std::stable_sort(m_events.begin(), m_events.end(),
                         [](const DiaryEvent& a, const DiaryEvent& b) { return a.instant < b.instant; });
        m_list->DeleteAllItems();
        m_found = 0;
        for (std::size_t i = 0; i < m_events.size(); ++i) AddRow(i);
    }
    // A search that stopped on an error leaves the list incomplete: the line under it says so.
    const bool failed = m_searcher != nullptr && m_searcher->Failed();
    m_text = failed ? DiaryText(kIncompleteText) : std::string();
    SetChildText(114, m_text);
    m_canPrint = !m_events.empty();
    CDiarySheet::StopSearch();
}

void CDiaryEvents::SelectionChanged() {
    if (!HasSelected(m_events.size())) return;
    FormatEvent(m_events[m_selected]);
    const int block = std::atoi(m_fields[1].c_str());
    // Field 1 of the event's template is the number of its block in the text file. If the file's
    // path is not found, the text control is emptied.
    if (FindControl(kEventText) && block > 0) {
        const std::string dataPath = DiaryText(6200);
        const char* path = QuorvanePath::GetPath(dataPath.c_str());
        std::string text;
        if (path) {
            const std::string copy = path;
            ReadTextBlock(copy.c_str(), text, block);
        }
        SetChildText(111, text);
    }
    // Fields 3 to 12 belong to controls 130 to 139. Empty fields are written too, so that no line
    // of the event selected before remains.
    for (int i = 3; i <= 12; ++i) SetChildText(127 + i, m_fields[i]);
    // The event's picture; an event without one shows no box (neither an empty frame nor
    // the picture of the event shown before).
    if (auto* box = dynamic_cast<MImageBox*>(FindControl(kEventPicture))) {
        box->LoadImage(m_fields[2].c_str());
        box->ShowWindow(m_fields[2].empty() ? SW_HIDE : SW_SHOW);
        if (!m_fields[2].empty()) box->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    }
}

void CDiaryEvents::ShowSelected() {
    CDiarySheet::ShowSelected();
    if (!HasSelected(m_events.size())) return;
    const DiaryEvent& e = m_events[m_selected];
    CDiaryPanel* panel = Panel();
    // The time mode is 0 for an observer on the Earth and 1 otherwise, which includes having no
    // panel.
    const int flag = panel && panel->ObserverOnEarth() ? 0 : 1;
    auto date = [&](double jd) {
        Facetra::Date d;
        SplitJd(jd, &d.day, &d.fraction);
        d.timeMode = flag;
        return new CmdDisp::TCmdData<Facetra::Date>(d);
    };
    auto target = [&](const SSO_ID& id) { Send(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(id)); };
    auto viewMode = [&]() { Send(CmdDisp::CmdSetViewMode, new CmdDisp::TCmdData<char>(0)); };
    // The event's own instant is sent first for all codes; some branches below send a second date
    // that replaces it.
    Send(CmdDisp::CmdSetDate, date(e.instant));
    const int kind = e.code;
    // The branches for these codes read the detail. Without one, just the date is set and the
    // closing command is sent.
    const bool needsDetail = (kind >= 11 && kind <= 12) || (kind >= 14 && kind <= 27);
    if (needsDetail && e.detail == nullptr) {
        Send(CmdDisp::CmdSetIntValue188, new CmdDisp::TCmdData<int>(0));
        return;
    }
    // The cast is made before the code is looked at, so r may be used in the ROZEVENT branches
    // alone; code 21 has an ECLIPSE behind the same pointer and code 28 a DiaryShower, and each
    // casts again.
    const auto* r = static_cast<const ROZEVENT*>(e.detail);
    if (kind == 1) {
        viewMode();
        Send(CmdDisp::CmdSetViewDirection, new CmdDisp::TCmdData<SphViewCoor>(SphViewCoor{}));
    } else if (kind >= 2 && kind <= 6) {
        target(SSO_ID(SSO_Kind("plnt"), 10, ""));
    } else if (kind >= 7 && kind <= 10) {
        target(SSO_ID(SSO_Kind("moon"), 301, ""));
    } else if (kind == 11 || kind == 12 || (kind >= 14 && kind <= 19)) {
        target(r->object);
    } else if (kind == 20) {
        target(SSO_ID(SSO_Kind("plnt"), 10, ""));
        viewMode();
    } else if (kind >= 21 && kind <= 25) {
        if (kind == 21) {
            const auto* ec = static_cast<const ECLIPSE*>(e.detail);
            Send(CmdDisp::CmdSetDate, date(static_cast<double>(ec->day) + ec->maximum));
            target(SSO_ID(SSO_Kind("moon"), 301, ""));
        } else {
            // Codes 22 and 23 move the date to the detail's instant; 24 and 25 stay at the
            // event's.
            if (kind <= 23) Send(CmdDisp::CmdSetDate, date(r->instant));
            target(SSO_ID(r->object.kind, r->object.number, ""));
        }
        viewMode();
    } else if (kind == 26 || kind == 27) {
        Send(CmdDisp::CmdSetDate, date(r->instant));
        target(r->object);
        viewMode();
    } else if (kind == 28) {
        const auto* s = static_cast<const DiaryShower*>(e.detail);
        viewMode();
        // A shower has no object to aim at, so the view is turned to the right ascension and
        // declination of its radiant.
        SphViewCoor v;
        v.lon = s->shower.radiantRA;
        v.lat = s->shower.radiantDec;
        v.third = 0.0;
        v.frame = 0;
        Send(CmdDisp::CmdSetViewDirection, new CmdDisp::TCmdData<SphViewCoor>(v));
    }
    Send(CmdDisp::CmdSetIntValue188, new CmdDisp::TCmdData<int>(0));
}

// Measures the event last formatted: a blank line plus one for each filled field from 3 to 12.
// Seven filled fields with L = 20 give 160.
int CDiaryEvents::BlockHeight(int L) const {
    int b = L;
    for (int i = 3; i <= 12; ++i)
        if (!m_fields[i].empty()) b += L;
    return b;
}

long CDiaryEvents::GetPrintPageCount(long, long height) {
    // Each event is formatted just to be measured, so m_fields holds a different event afterwards;
    // code that needs the selected one has to format it again.
    return BlockPageCount(m_events.size(), height, [this, L = LineHeight(height)](std::size_t i) {
        FormatEvent(m_events[i]);
        return BlockHeight(L);
    });
}

bool CDiaryEvents::PrintPage(CDC* dc, CPrintInfo*, long width, long height) {
    if (dc == nullptr || m_events.empty()) return true;
    const int L = LineHeight(height);
    const int x = static_cast<int>(width * 0.0625 + L / 2);
    PrintFonts fonts(dc, L);
    dc->SetTextAlign(TA_LEFT | TA_BASELINE);
    auto block = [this, L](std::size_t i) {
        FormatEvent(m_events[i]);
        return BlockHeight(L);
    };
    // The drawing lambda prints m_fields as the block lambda left them, so measuring and drawing
    // of an event must not be separated by another FormatEvent.
    PrintBlocks(m_events.size(), height, block, [&](std::size_t, int y) {
        y += L;
        fonts.Bold();
        dc->TextOut(x, y, m_fields[3].c_str(), static_cast<int>(m_fields[3].size()));
        y += L;
        fonts.Normal();
        for (int i = 4; i <= 12; ++i) {
            if (m_fields[i].empty()) continue;
            // A block taller than the page is cut at its foot.
            if (y > height) break;
            dc->TextOut(x, y, m_fields[i].c_str(), static_cast<int>(m_fields[i].size()));
            y += L;
        }
        return y;
    });
    return true;
}

std::string CDiaryEvents::MonthText(CDiaryPanel& panel) {
    return DiaryFormat(11004, "sss", panel.PanelText(18).c_str(), panel.PanelText(20).c_str(),
                       panel.PanelText(21).c_str());
}

}  // namespace QVGUI
