// QVGUI::CDiaryEclipses: the diary page of a year range's solar or lunar eclipses, their
// detail lines, printout and showing one in the sky window.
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
#include "CmdIds.h"
#include "DiaryControls.h"

namespace QVGUI {

using namespace DiaryControls;

namespace {

// Searches the eclipses of a range of years one at a time, lists them, and turns the selected one
// into detail lines, printed blocks or commands for the sky window. InitSearch starts the
// searcher, and NextResult adds one ECLIPSE to m_results together with its list row, so m_selected
// can index m_results. FormatDetails writes the nine m_detailTexts, which the detail controls,
// BlockHeight and PrintPage then read, so it has to run before them for the eclipse in question.
// The kind of eclipse, m_solar, decides what each of the nine slots holds, which options are
// offered and what is shown in the sky.
struct CalendarParts {
    std::string month;
    int day = 0;
    int year = 0;
    std::string era;
    int hour = 0;
    int minute = 0;
};

// The year is returned without its sign, and the era text carries the sign instead: year -584
// gives 584 with text 970, year 1999 gives 1999 with text 969. Month names are looked up from 985
// upwards, so month 3 reads text 988.
CalendarParts Calendar(long day, double fraction) {
    const CivilTime t = CalendarOf(day, fraction);
    CalendarParts c;
    c.month = DiaryText(985 + t.month);
    c.day = t.day;
    c.year = std::abs(int(t.year));
    c.era = DiaryText(t.year > 0 ? 969 : 970);
    c.hour = t.hour;
    c.minute = t.minute;
    return c;
}

const unsigned long kParameterControls[] = {422, 423, 424, 425, 431, 433, 434, 462, 463, 464, 472, 473, 474};
// Two headings for the two cells that NextResult puts in a row, the date and the kind; the three
// places have to keep the same number and order.
constexpr unsigned long kHeadings[2] = {6330, 6331};

}  // namespace

CDiaryEclipses::CDiaryEclipses(CWnd* parent, std::FILE* stream) : CDiarySearchPage(parent, stream, 400) {
    // The views' menu: items 1 and 2 (the views from the Earth's surface and near it) are
    // greyed for lunar eclipses.
    if (auto* views = dynamic_cast<ImgPopButton*>(FindControl(kViewsButton))) {
        // The page owns the menu through m_viewsMenu and the button gets a plain pointer to it, so
        // the menu has to live as long as the button can use it.
        m_viewsMenu = std::make_unique<CMenu>();
        CMenu* menu = m_viewsMenu.get();
        menu->CreatePopupMenu();
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            char text[256] = {};
            // The menu ends at the first item without a text, so it can have fewer than four
            // entries; count tells the button how many there are. The command id of an entry is
            // its index, which is why UpdateOptionControls can grey entries 1 and 2 by command.
            if (!views->GetItemText(i, text)) break;
            menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(i), text);
            ++count;
        }
        views->SetMenu(menu, count, true);
    }
    // This has to follow SetMenu, because the greying works on the menu the button already holds.
    UpdateOptionControls();
    SetUpList(kHeadings, 2);
}

// Brings the controls in line with m_solar and the check boxes, and is called again after each
// change of them. m_viewChoice is -1 while the option box is off; turning it on selects view 0,
// and a choice that is already there is kept.
void CDiaryEclipses::UpdateOptionControls() {
    // A search for the observer's place exists for solar eclipses only, so switching to lunar ones
    // drops the setting as well as hiding its controls. Switching back to solar does not bring it
    // back.
    m_forLocation = m_forLocation && m_solar;
    if (CWnd* box = FindControl(kForLocationBox)) box->SendMessage(BM_SETCHECK, m_forLocation ? 1 : 0, 0);
    ShowItems(this, 424, 425, m_solar);
    if (auto* views = dynamic_cast<ImgPopButton*>(FindControl(kViewsButton))) {
        if (views->m_menu) {
            views->m_menu->EnableMenuItem(1, MF_BYCOMMAND | (m_solar ? MF_ENABLED : MF_GRAYED));
            views->m_menu->EnableMenuItem(2, MF_BYCOMMAND | (m_solar ? MF_ENABLED : MF_GRAYED));
        }
    }
    CWnd* option = FindControl(kShowWithBox);
    m_showOption = option && option->SendMessage(BM_GETCHECK, 0, 0) != 0;
    if (CWnd* views = FindControl(kViewsButton)) views->EnableWindow(m_showOption);
    if (!m_showOption) {
        m_viewChoice = -1;
        ShowItems(this, 433, 433, false);
    } else if (m_viewChoice == -1) {
        m_viewChoice = 0;
        auto* views = dynamic_cast<ImgPopButton*>(FindControl(kViewsButton));
        char caption[256] = {};
        if (views) {
            views->SetCurrentItem(0);
            views->GetItemText(0, caption);
        }
        SetChildText(433, caption);
        ShowItems(this, 433, 433, true);
    }
}

// Ids without a control on the page are passed over, so the table may name controls that a layout
// leaves out.
void CDiaryEclipses::EnableInputs(bool enable) {
    for (unsigned long id : kParameterControls)
        if (CWnd* c = FindControl(static_cast<long>(id))) c->EnableWindow(enable);
}

bool CDiaryEclipses::IsParameter(UINT id, LPARAM) {
    switch (id) {
        case 423: case 424: case 462: case 463: case 464: case 472: case 473: case 474: return true;
        default: return false;
    }
}

void CDiaryEclipses::ClearDetails() {
    // Slot i belongs to control 480 + i, the same pairing as in SelectionChanged. Text and control
    // are emptied together, so that neither keeps the eclipse of an earlier search.
    for (int i = 0; i < 9; ++i) {
        m_detailTexts[i].clear();
        SetChildText(480 + i, "");
    }
}

BOOL CDiaryEclipses::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
        // The place box and the kind pop-up drop the listed eclipses first, as every
        // parameter does.
        case kForLocationBox: {
            CDiaryYearsSheet::OnCommand(wParam, lParam);
            CWnd* box = FindControl(kForLocationBox);
            // The box is read after the base class has handled the click. A missing box counts as
            // not checked.
            m_forLocation = box && box->SendMessage(BM_GETCHECK, 0, 0) != 0;
            return TRUE;
        }
        case kEclipseKindButton: {
            CDiaryYearsSheet::OnCommand(wParam, lParam);
            auto* pop = dynamic_cast<ImgPopButton*>(FindControl(kEclipseKindButton));
            int item = pop ? pop->GetCurrentItem() : 0;
            // Anything other than item 1 is taken as item 0, so a missing button or an unexpected
            // index gives solar eclipses.
            if (item != 1) item = 0;
            m_solar = item == 0;
            char caption[256] = {};
            if (pop) {
                pop->SetCurrentItem(item);
                pop->GetItemText(item, caption);
            }
            SetChildText(422, caption);
            if (auto* views = dynamic_cast<ImgPopButton*>(FindControl(kViewsButton))) {
                views->SetCurrentItem(0);
                char view[256] = {};
                views->GetItemText(0, view);
                SetChildText(433, view);
            }
            // Comes after m_solar is set, since the place option and the menu entries are derived
            // from it.
            UpdateOptionControls();
            return TRUE;
        }
        // This box and the views button are not passed on to the base class: they change how an
        // eclipse is shown, not which ones are found, so the list can stay.
        case kShowWithBox:
            UpdateOptionControls();
            if (m_list) m_list->SetFocus();
            return TRUE;
        case kViewsButton: {
            auto* pop = dynamic_cast<ImgPopButton*>(FindControl(kViewsButton));
            if (pop) {
                m_viewChoice = pop->GetCurrentItem();
                char caption[256] = {};
                pop->GetItemText(m_viewChoice, caption);
                SetChildText(433, caption);
            }
            return TRUE;
        }
        default:
            return CDiaryYearsSheet::OnCommand(wParam, lParam);
    }
}

// The results are cleared even without a searcher, so that m_results starts empty along with the
// search.
void CDiaryEclipses::InitSearch() {
    if (m_searcher) {
        if (!m_forLocation) {
            m_searcher->InitSearch(m_start, m_end);
        } else {
            // The observer is copied into a member when the search starts, so the address handed
            // to the searcher stays valid after this method returns. Without a panel the member
            // keeps the observer it had.
            if (CDiaryPanel* panel = Panel()) m_searchObserver = panel->m_observer;
            m_searcher->InitSearchForLocation(m_start, m_end, &m_searchObserver);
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

// Returns false when there is no searcher or it finds no further eclipse. A true result with the
// row left untouched means that an eclipse was found but is not to be listed; the instant is set
// in that case too, so the caller can still follow how far the search has come.
bool CDiaryEclipses::NextResult(double* instant, std::vector<std::string>* row) {
    const short kind = m_solar ? 0 : 1;
    ECLIPSE e;
    if (m_searcher == nullptr || !m_searcher->SearchNext(&e, kind)) return false;
    *instant = e.day + e.maximum;
    if (m_forLocation) {
        // The copy starts as the eclipse for the whole Earth, and CheckForLocation gets it to fill
        // in for the place. When the check succeeds the local values replace the general ones, so
        // the row, the details and the sky view all use them.
        ECLIPSE local = e;
        if (!m_searcher->CheckForLocation(&e, kind, &local)) return true;
        e = local;
    }
    m_results.push_back(e);
    *row = {DateRowText(e.day + e.maximum), KindText(e)};
    return true;
}

void CDiaryEclipses::SelectionChanged() {
    // The selection can be empty or out of step with the results, so the index is checked before
    // it is used.
    if (!HasSelected(m_results.size())) return;
    FormatDetails(m_results[m_selected]);
    for (int i = 0; i < 9; ++i) SetChildText(480 + i, m_detailTexts[i]);
}

// P holds the pieces of the diary's text and F those of the built-in one, which goes along with
// each piece as its fallback. Solar slots: 0, 2 and 4 are labels, 1, 3 and 5 their times and
// places, 6 the type, 7 the central kind, 8 the magnitude. Lunar slots: 0 to 4 are instants, 5 the
// type, 6 and 7 the umbra and penumbra values, 8 the magnitude.
bool CDiaryEclipses::FormatDetails(const ECLIPSE& e) {
    for (std::string& t : m_detailTexts) t.clear();
    const unsigned long id = m_solar ? 6150 : 6151;
    std::string P[10], F[10];
    SplitPieces(DiaryText(id), P, 10);
    SplitPieces(DiaryBuiltinText(id) ? DiaryBuiltinText(id) : "", F, 10);
    if (m_solar) {
        // All three fractions count from the same e.day, so each is paired with that day and with
        // the place in the same row of the table.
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
            // The signature has one letter for each argument, s for a C string and i for an int;
            // hence the int casts and c_str calls. Changing an argument means changing the letter
            // at the same position.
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
            // Type 1 fills all five instants, type 4 the slots 0, 2 and 4, and type 7 just slot 2,
            // the maximum. The others stay empty from the clearing above, and the printout leaves
            // no gap for them.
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
    if (!HasSelected(m_results.size())) return;
    const ECLIPSE& e = m_results[m_selected];
    const SSO_ID sun(SSO_Kind("plnt"), 10, "", 1), earth(SSO_Kind("plnt"), 3, "", 1), moon(SSO_Kind("moon"), 301, "", 1);
    SSO_ID target = m_solar ? sun : moon;
    // Instants are in days, so this is 15 minutes before the maximum: a maximum of 0.25 gives
    // about 0.2396. Views 1 and 2 replace it with the maximum itself.
    double t = e.maximum - 0.010416666666666666;
    // The view: its mode (89), the body it is centred on (90) and the viewpoint (91).
    auto view = [this](long modeX, long modeY, const SSO_ID& centre, double r, double lon, double lat,
                       std::uint8_t tag, std::uint8_t frame) {
        tPoint<long> mode;
        mode.x = modeX;
        mode.y = modeY;
        Send(CmdDisp::CmdSetLocationMode, new CmdDisp::TCmdData<tPoint<long>>(mode));
        Send(CmdDisp::CmdSetCentreObject, new CmdDisp::TCmdData<SSO_ID>(centre));
        SphCoor p;
        p.r = r;
        p.lon = lon;
        p.lat = lat;
        p.tag = tag;
        p.frame = frame;
        Send(CmdDisp::CmdSetPosition, new CmdDisp::TCmdData<SphCoor>(p));
    };
    // The cases send the commands of the view and settle target and t; date and target go out
    // after the switch, once both are final. Without a view (-1) the target keeps the sun or moon
    // but with its flag cleared.
    switch (m_viewChoice) {
        case 0:
            Send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(10.0));
            view(0, 2, earth, 0.0, e.maxLongitude, e.maxLatitude, 0, 2);
            Send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(10.0));
            break;
        case 1:
            view(1, 2, earth, 4.679210986839056e-05, e.maxLongitude, e.maxLatitude, 0, 2);
            if (m_solar) target = earth;
            t = e.maximum;
            break;
        case 2:
            view(3, 0, earth, 0.0001336917424811159, 0.0, 0.0, 2, 0);
            if (m_solar) target = earth;
            t = e.maximum;
            break;
        case 3:
            view(0, 2, moon, 0.0, 0.0, 0.0, 0, 2);
            target = earth;
            break;
        default:
            Send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(10.0));
            target.flag = 0;
            break;
    }
    Facetra::Step step;
    step.unit = 3;
    step.value = 0.003472222222222222;
    Send(CmdDisp::CmdSetTimeStep, new CmdDisp::TCmdData<Facetra::Step>(step));
    Facetra::Date date;
    date.day = e.day;
    date.fraction = t;
    date.timeMode = 1;
    Send(CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>(date));
    Send(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(target));
    Send(CmdDisp::CmdSetViewMode, new CmdDisp::TCmdData<char>(0));
    // A chosen view ends with its own closing command, and the plain display with a different one.
    // The closing command goes last, when date, target and mode have been sent.
    if (m_viewChoice >= 0 && m_viewChoice <= 3)
        Send(CmdDisp::CmdApplyView, new CmdDisp::TCmdData<int>(0));
    else
        Send(CmdDisp::CmdSetIntValue188, new CmdDisp::TCmdData<int>(0));
}

int CDiaryEclipses::BlockHeight(int L) const {
    int lines = 0;
    for (int i = 0; i < 9; ++i) {
        if (m_detailTexts[i].empty()) continue;
        // Solar slots 1, 3 and 5 are printed beside their labels and take no line of their own.
        // With all nine solar texts filled there are six lines, so L = 20 gives 20 + 120 = 140.
        if (m_solar && (i == 1 || i == 3 || i == 5)) continue;
        ++lines;
    }
    return L + L * lines;
}

long CDiaryEclipses::GetPrintPageCount(long, long height) {
    // Measuring formats each eclipse in turn and so overwrites m_detailTexts; the controls on the
    // page keep the texts they were given earlier.
    return BlockPageCount(m_results.size(), height, [this, L = LineHeight(height)](std::size_t i) {
        FormatDetails(m_results[i]);
        return BlockHeight(L);
    });
}

bool CDiaryEclipses::PrintPage(CDC* dc, CPrintInfo*, long width, long height) {
    if (dc == nullptr) return true;
    const int L = LineHeight(height);
    // The left margin is a sixteenth of the width plus half a line: width 4800 and L = 40 give 300
    // + 20 = 320.
    const int x0 = static_cast<int>(width * 0.0625 + L / 2);
    PrintFonts fonts(dc, L);
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    auto out = [&](int x, int y, const std::string& t) { dc->TextOut(x, y, t.c_str(), static_cast<int>(t.size())); };
    auto block = [this, L](std::size_t i) {
        FormatDetails(m_results[i]);
        return BlockHeight(L);
    };
    // A block taller than the page starts a page of its own and is cut at its foot.
    PrintBlocks(m_results.size(), height, block, [&](std::size_t, int y) {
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
                // The label before this text has already moved y down a line, so y - L puts the
                // value back on the label's line, 15 line heights to the right.
                out(x0 + 15 * L, y - L, t);
                continue;
            }
            if (!m_solar || i == 8) {
                // The cut is at the first colon: "Begin: 3 May 20:50" puts "Begin:" at the margin
                // and "3 May 20:50" in the value column, with the colon of the time left alone.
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
        return y;
    });
    return true;
}

bool CDiaryEclipses::GetPrintHeader(char* caption, char* text) {
    CopyOut(caption, ChildText(420));
    std::string out = ChildText(422) + "\n";
    if (m_forLocation) {
        out += ChildText(424) + "\n";
        // The place's line is left out when it has no name.
        std::string place = PlaceText();
        // The line above already ends with a newline, so a leading one in the place text would
        // print an empty line.
        if (!place.empty() && place[0] == '\n') place.erase(0, 1);
        out += place;
    }
    CopyOut(text, out);
    return true;
}


}  // namespace QVGUI
