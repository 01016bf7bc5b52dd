// QVGUI::CDiarySheet and its month and years bases: a diary page's stepwise search on its
// timer, its result list, progress and printout.
#include "DiarySheet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CmdDispatcher.h"
#include "ConstNamesDB.h"
#include "DiaryPanel.h"
#include "DiaryPrint.h"
#include "DiaryStrings.h"
#include "ImgPopButton.h"
#include "LayoutFile.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "ShownTime.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CommonControls.h"
#include "orbitane.h"
#include "DiaryControls.h"

namespace QVGUI {

using namespace DiaryControls;

namespace {

// The names of the bodies the diary lists.
const char* PlanetMoonName(std::uint32_t kind, long number) {
    // Indexed by number - 1, so number 4 gives planets[3], "Mars", and the Sun is number 10. A
    // body outside the table or the switch yields an empty string, which ObjectName replaces with
    // a text made of the two numbers.
    static const char* const planets[] = {"Mercury", "Venus", "Earth", "Mars", "Jupiter",
                                          "Saturn",  "Uranus", "Neptune", "Pluto", "Sun"};
    if (kind == SSO_Kind("plnt") && number >= 1 && number <= 10) return planets[number - 1];
    if (kind == SSO_Kind("moon")) {
        switch (number) {
            case 301: return "Moon";
            case 401: return "Phobos";
            case 402: return "Deimos";
            case 501: return "Io";
            case 502: return "Europa";
            case 503: return "Ganymede";
            case 504: return "Callisto";
            case 606: return "Titan";
            default: return "";
        }
    }
    return "";
}

}  // namespace

// Years of the era named by text 970 come back negative: "44" with that era gives -44. An empty or
// non-numeric field reads as 0.
long ReadYear(CDiarySheet* page, long yearId, long eraId) {
    long year = std::atol(page->ChildText(yearId).c_str());
    if (page->ChildText(eraId) == DiaryText(970)) year = -year;
    return year;
}

void SplitJd(double jd, long* day, double* fraction) {
    // floor rather than a cast keeps the fraction in 0 to below 1 for negative values too: -0.25
    // becomes day -1 and fraction 0.75.
    const double whole = std::floor(jd);
    *day = static_cast<long>(whole);
    *fraction = jd - whole;
}

CivilTime CalendarOf(long day, double fraction) {
    // As every display of the program reads an instant: rounded to the second, carried into
    // the minute and the date (23:59:59.7 is the next day at 00:00).
    const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(day, fraction);
    CivilTime c;
    c.year = static_cast<short>(t.year);
    c.month = static_cast<short>(t.month);
    c.day = static_cast<short>(t.day);
    c.hour = static_cast<short>(t.hour);
    c.minute = static_cast<short>(t.minute);
    return c;
}

std::string ChildTextOf(BasePanel* panel, long id) {
    CWnd* c = panel->FindControl(id);
    // A missing control and one whose window does not exist both read as empty, so callers can't
    // tell them from an empty field.
    if (c == nullptr || c->GetSafeHwnd() == nullptr) return std::string();
    char buffer[256] = {};
    c->GetWindowText(buffer, 255);
    return buffer;
}

void SetChildTextOf(BasePanel* panel, long id, const std::string& text, bool redraw) {
    CWnd* c = panel->FindControl(id);
    if (c == nullptr || c->GetSafeHwnd() == nullptr) return;
    c->SetWindowText(text.c_str());
    // RDW_UPDATENOW paints before the call returns, so the new text is seen even if the caller
    // goes on working without returning to the message loop.
    if (redraw) c->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

std::string DateRowText(double jd) {
    long day;
    double fraction;
    SplitJd(jd, &day, &fraction);
    const CivilTime c = CalendarOf(day, fraction);
    // The month names are texts 986 (January) to 997 (December). The year is printed without its
    // sign because the era text, 969 from year 1 on and 970 below it, carries it.
    const std::string month = DiaryText(985 + c.month);
    const std::string era = DiaryText(c.year >= 1 ? 969 : 970);
    return DiaryFormat(6234, "siisii", month.c_str(), int(c.day), std::abs(int(c.year)), era.c_str(), int(c.hour),
                       int(c.minute));
}

std::string SmallAngleText(double angle) {
    GMS g{};
    Rad2GMS(angle, &g, 1);
    // Seconds are cut, not rounded, and leading zero units are dropped: 0 degrees, 12 minutes and
    // 30.8 seconds use text 6221 with 12 and 30. An angle under one second gives an empty string.
    const int sec = static_cast<int>(g.seconds);
    if (g.degrees > 0) return DiaryFormat(6220, "iii", int(g.degrees), int(g.minutes), sec);
    if (g.minutes > 0) return DiaryFormat(6221, "ii", int(g.minutes), sec);
    if (sec > 0) return DiaryFormat(6222, "i", sec);
    return std::string();
}

CDiarySheet::CDiarySheet(CWnd* parent, std::FILE* stream, long listId) : BasePanel(parent, stream), m_listId(listId) {
    LoadBackground(0);
    RaiseControls();
    if (m_constNames == nullptr) {
        const std::string dataPath = DiaryText(6203);
        const char* path = dataPath.empty() ? nullptr : QuorvanePath::GetPath(dataPath.c_str());
        // The page owns this database and deletes it in its destructor. If no path is found the
        // pointer stays null and ConstellationName falls back to the index.
        if (path != nullptr) m_constNames = new DBCore::ConstNamesDB(path, 102);
    }
}

CDiarySheet::~CDiarySheet() {
    if (m_searching && m_hWnd) KillTimer(kSearchTimer);
    delete m_constNames;
    m_constNames = nullptr;
}

CWnd* CDiarySheet::FromLayout(std::FILE* stream, CWnd* parent) { return CreatePage<CDiarySheet>(stream, parent); }

// The interval runs from 1 January 0h of the first year to 1 January 0h of the year after the last
// one, so 2024 to 2024 covers the whole of 2024.
void CDiarySheet::ReadYearInterval(long firstYearId, long firstEraId, long lastYearId, long lastEraId) {
    const long first = ReadYear(this, firstYearId, firstEraId), last = ReadYear(this, lastYearId, lastEraId);
    long day;
    double fraction;
    DJ(&day, &fraction, static_cast<short>(first), 1, 1, 0, 0, 0.0);
    m_start = static_cast<double>(day) + fraction;
    // For years in the wrong order the end is put on 31 December of the last year. With 2025 to
    // 2024, the usual last + 1 would give 1 January 2025, equal to the start, and ReadInterval's
    // test m_end < m_start would miss it.
    if (last < first)
        DJ(&day, &fraction, static_cast<short>(last), 12, 31, 0, 0, 0.0);
    else
        DJ(&day, &fraction, static_cast<short>(last + 1), 1, 1, 0, 0, 0.0);
    m_end = static_cast<double>(day) + fraction;
}

// Relies on the numbering of the controls: the year field, its era text at +1 and the era's pop-up
// button at +2. A choice in the pop-up is copied into the era text first, because ClampYear reads
// that text to find the year's limit.
void CDiarySheet::YearFieldChanged(UINT id, long firstYearId, long lastYearId) {
    if (id == static_cast<UINT>(firstYearId + 2) || id == static_cast<UINT>(lastYearId + 2)) {
        auto* pop = dynamic_cast<ImgPopButton*>(FindControl(id));
        char caption[256] = {};
        if (pop && pop->GetItemText(pop->GetCurrentItem(), caption)) SetChildText(id - 1, caption);
    }
    ClampYear(firstYearId, firstYearId + 1);
    ClampYear(lastYearId, lastYearId + 1);
}

void CDiarySheet::LimitYearFields(long firstYearId, long lastYearId) {
    // The limit of four characters binds typing only; SetChildText can still write longer texts.
    for (long id : {firstYearId, lastYearId})
        if (CWnd* e = FindControl(id)) e->SendMessage(EM_LIMITTEXT, 4, 0);
}

// Builds two lines from two groups of controls ten apart. With label 60 the first line joins 60,
// 62 and 63, the second 70, 72 and 73.
std::string CDiarySheet::YearsText(long label) {
    return ChildText(label) + " " + ChildText(label + 2) + " " + ChildText(label + 3) + "\n" + ChildText(label + 10) +
           " " + ChildText(label + 12) + " " + ChildText(label + 13);
}

std::string CDiarySheet::PlaceText() {
    CDiaryPanel* panel = Panel();
    if (panel == nullptr) return std::string();
    return panel->PanelText(11) + "\n" + panel->PanelText(12) + ": " + panel->PanelText(13) + "\n" +
           panel->PanelText(14) + ": " + panel->PanelText(15);
}

// The headings are text numbers for DiaryText, and both arrays must hold at least count entries.
void CDiarySheet::AddColumns(const unsigned long* headings, const int* widths, int count) {
    BindResultList();
    if (m_list == nullptr) return;
    for (int c = 0; c < count; ++c) m_list->InsertColumn(c, DiaryText(headings[c]).c_str(), LVCFMT_LEFT, widths[c]);
}

long CDiarySheet::ListWidth() {
    BindResultList();
    Reanimation::Reader* r = m_list ? WindowReader(m_list) : nullptr;
    return r ? r->GetWidth() : 0;
}

void CDiarySheet::InsertRow(const std::vector<std::string>& texts, LPARAM param, int image) {
    if (m_list == nullptr || texts.empty()) return;
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_STATE | LVIF_PARAM | LVIF_IMAGE;
    // The row number is m_found, so a caller inserts first and raises m_found afterwards, and a
    // new search must reset it to 0. The further columns use the index InsertItem returns, since a
    // sorted list may place the row elsewhere.
    item.iItem = static_cast<int>(m_found);
    item.state = 0;
    item.stateMask = LVIS_SELECTED;
    item.iImage = image;
    item.pszText = const_cast<char*>(texts[0].c_str());
    item.lParam = param;
    const int row = m_list->InsertItem(&item);
    for (std::size_t c = 1; c < texts.size(); ++c) m_list->SetItemText(row, static_cast<int>(c), texts[c].c_str());
}

// Runs through the page breaks of PrintBlocks without drawing, so both must keep the same
// half-line top margin and the same overflow test. With height 100, L = 10 and blocks of 40, y
// goes 5, 45, 85; the third block would reach 125, so it opens page 2. No blocks still make one
// page.
long CDiarySheet::BlockPageCount(std::size_t count, long height, const std::function<int(std::size_t)>& blockHeight) {
    m_printRow = 0;
    const int L = LineHeight(height);
    long pages = 1;
    int y = L / 2;
    bool pageEmpty = true;
    for (std::size_t i = 0; i < count; ++i) {
        const int b = blockHeight(i);
        if (y + b > height && !pageEmpty) {
            pages += 1;
            y = L / 2 + b;
        } else {
            y += b;
        }
        pageEmpty = false;
    }
    // Printing starts from the first block again.
    m_printRow = 0;
    return pages;
}

// Draws one page per call and leaves m_printRow at the first block that did not fit, where the
// next call goes on. The next y is what draw returns, so draw has to advance by blockHeight for
// the count of BlockPageCount to hold.
void CDiarySheet::PrintBlocks(std::size_t count, long height, const std::function<int(std::size_t)>& blockHeight,
                              const std::function<int(std::size_t, int)>& draw) {
    int y = LineHeight(height) / 2;
    bool first = true;
    while (static_cast<std::size_t>(m_printRow) < count) {
        const std::size_t i = static_cast<std::size_t>(m_printRow);
        // The first block of a page is drawn even when it is taller than the page; otherwise
        // m_printRow would never move past it.
        if (y + blockHeight(i) > height && !first) break;
        first = false;
        y = draw(i, y);
        ++m_printRow;
    }
}

bool CDiarySheet::GetPrintTitle(char* buffer) {
    if (buffer == nullptr) return false;
    // A page without a window has an empty title but still reports success; only a null buffer
    // gives false.
    buffer[0] = 0;
    if (m_hWnd) GetWindowText(buffer, 255);
    return true;
}

int CDiarySheet::LoadBackground(int) {
    if (m_background == nullptr) return 0;
    if (!m_background->LoadBitmap(135)) return 0;
    // The controls with these four codes get the page's bitmap pointer itself, so they share one
    // bitmap with the page.
    for (CWnd* c : m_controls) {
        Reanimation::Reader* r = WindowReader(c);
        if (r == nullptr) continue;
        const std::uint32_t code = r->GetClassCode();
        if (code == Reanimation::FourCC("spin") || code == Reanimation::FourCC("sipb") ||
            code == Reanimation::FourCC("sppb") || code == Reanimation::FourCC("fldr"))
            r->SetAuxValue(m_background);
    }
    return 1;
}

// Climbs from the page to the tab control and from there to the panel. Each level is looked up
// among the permanent window objects, because a temporary wrapper around the same handle would
// fail the dynamic_cast. The result is null while a level is missing, so callers test it.
CDiaryPanel* CDiarySheet::Panel() const {
    CWnd* tab = m_hWnd ? GetParent() : nullptr;
    if (tab == nullptr) return nullptr;
    CWnd* tabObject = CWnd::FromHandlePermanent(tab->GetSafeHwnd());
    CWnd* panel = tabObject ? tabObject->GetParent() : nullptr;
    if (panel == nullptr) return nullptr;
    return dynamic_cast<CDiaryPanel*>(CWnd::FromHandlePermanent(panel->GetSafeHwnd()));
}

void CDiarySheet::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    Reader::AttachDispatcher(dispatcher, context);
    for (CWnd* c : m_controls)
        if (Reanimation::Reader* r = WindowReader(c)) r->AttachDispatcher(dispatcher, context);
    // The solar system object is the panel's, fetched here, so the page has to sit in its panel by
    // the time the dispatcher is attached.
    if (CDiaryPanel* panel = Panel()) m_solSys = panel->m_solSys;
}

BOOL CDiarySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Posted, not sent, so the parent acts on it only after the control's current message has been
    // handled.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CDiarySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return FALSE;
    // This notice also comes when code changes a row's state, as StopSearch and DeselectRow do, so
    // EnableControls must cope with being called repeatedly.
    if (header->code == LVN_ITEMCHANGED) {
        EnableControls();
        if (result) *result = 0;
        return TRUE;
    }
    if (header->code == LVN_ITEMACTIVATE) {
        EnableControls();
        ShowSelected();
        if (result) *result = 0;
        return TRUE;
    }
    return BasePanel::OnNotify(wParam, lParam, result);
}

void CDiarySheet::OnTimer(UINT_PTR id) {
    // One step per tick: between steps the message loop runs, which keeps the window responsive
    // and lets the user stop the search.
    if (id == kSearchTimer) SearchStep();
    Default();
}

void CDiarySheet::OnLButtonDown(UINT, CPoint) { Default(); }

std::string CDiarySheet::ChildText(long id) { return ChildTextOf(this, id); }

void CDiarySheet::SetChildText(long id, const std::string& text, bool redraw) {
    SetChildTextOf(this, id, text, redraw);
}

// Takes over the payload: it belongs to the dispatcher if DeferredRun returns non-zero and is
// deleted here otherwise, also when no dispatcher is attached. The caller must not touch it
// afterwards.
void CDiarySheet::Send(unsigned long id, CmdDisp::CmdData* payload) {
    long taken = 0;
    if (m_dispatcher != nullptr) taken = m_dispatcher->DeferredRun(id, 4, payload, m_context << 16, 1);
    if (taken == 0) delete payload;
}

void CDiarySheet::ShowItems(CWnd* window, long firstId, long lastId, bool show) {
    auto* panel = dynamic_cast<BasePanel*>(window);
    if (panel == nullptr) return;
    for (long id = firstId; id <= lastId; ++id)
        if (CWnd* c = panel->FindControl(id))
            if (c->GetSafeHwnd()) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// ---- the search cycle

void CDiarySheet::ReadInterval() {
    // The message does not cancel the search. StartSearch goes on, and the first SearchStep finds
    // m_cursor at or beyond m_end and stops it.
    if (m_end < m_start)
        ::MessageBox(nullptr, DiaryText(6303).c_str(), DiaryText(6304).c_str(), MB_TASKMODAL);
}

void CDiarySheet::BindResultList() {
    if (m_listId != 0) m_list = dynamic_cast<CListCtrl*>(FindControl(m_listId));
}

// Order matters: ReadInterval must set m_start before the cursor is placed on it, and
// m_showProgress must be set before EnableControls, which shows the progress items from it.
// m_found restarts at 0 because InsertRow uses it as the row number.
void CDiarySheet::StartSearch() {
    m_canPrint = false;
    ReadInterval();
    m_cursor = m_start;
    m_searching = true;
    m_showProgress = true;
    m_found = 0;
    m_steps = 0;
    m_text.clear();
    if (m_hWnd) SetTimer(kSearchTimer, 1, nullptr);
    EnableControls();
    BindResultList();
    if (m_list && m_list->GetItemCount() > 0) m_list->DeleteAllItems();
    // Forgetting the old row makes the first selection after this search count as a change, even
    // if it is row 0 again.
    m_selected = -1;
    if (CDiaryPanel* panel = Panel()) {
        panel->SetPanelText(32, DiaryFormat(6213, "i", 0));
        if (auto* bar = dynamic_cast<CProgressCtrl*>(panel->FindControl(kProgressBar))) {
            bar->SetPos(0);
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        }
    }
}

void CDiarySheet::SearchStep() {
    // The end is tested before moving, so the search stops one tick after the cursor has reached
    // m_end and the full bar is seen first.
    if (m_cursor >= m_end) {
        StopSearch();
        return;
    }
    m_cursor += m_step;
    m_steps += 1;
    // The last step is shortened to land exactly on m_end. From 0 to 10 with a step of 4 the
    // cursor goes 4, 8, then by 2 to 10, showing 40, 80 and 100 percent.
    if (m_end - m_cursor < m_step) m_step = m_end - m_cursor;
    int percent = 100;
    if (m_end > m_start) percent = static_cast<int>((m_cursor - m_start) * 100.0 / (m_end - m_start));
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    if (CDiaryPanel* panel = Panel()) {
        panel->SetPanelText(32, DiaryFormat(6213, "i", percent));
        if (auto* bar = dynamic_cast<CProgressCtrl*>(panel->FindControl(kProgressBar))) {
            int low = 0, high = 100;
            bar->GetRange(low, high);
            // Scaled to the bar's own range: 40 percent of a range 0 to 200 is position 80.
            bar->SetPos(low + static_cast<int>((high - low) * percent * 0.01));
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        }
    }
}

void CDiarySheet::StopSearch() {
    // With all four at zero m_cursor >= m_end holds, so a timer tick still waiting in the queue
    // makes the base step do no more than stop again.
    m_cursor = m_step = m_end = m_start = 0.0;
    m_searching = false;
    m_showProgress = false;
    m_text.clear();
    if (m_hWnd) KillTimer(kSearchTimer);
    BindResultList();
    // Selecting the first row sends LVN_ITEMCHANGED, which leads through EnableControls to
    // SelectionChanged.
    if (m_list && m_list->GetItemCount() > 0) m_list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EnableControls();
}

void CDiarySheet::ShowSelected() { EnableControls(); }

void CDiarySheet::SelectionChanged() {}

// Brings m_selected and the panel's controls in line with the list and the page's flags. Code that
// changes m_showProgress, m_canPrint or the selection has to call it afterwards for the change to
// show. A result can be shown only when exactly one row is selected.
void CDiarySheet::EnableControls() {
    bool showA = false, showB = false;
    BindResultList();
    if (m_list) {
        const int old = m_selected;
        if (m_list->GetSelectedCount() == 1) {
            m_selected = m_list->GetNextItem(-1, LVNI_SELECTED);
            showA = showB = true;
        } else {
            m_selected = -1;
        }
        // Without a sky window there is nothing to show a result in.
        if (m_context < 1) showA = showB = false;
        // SelectionChanged runs only when another row has become the selected one, not at each of
        // the many calls of this method.
        if (m_selected >= 0 && m_selected != old) SelectionChanged();
    }
    const bool planets = PageId() == 200;
    // Page 200 doesn't depend on a selected row: its show-and-close button stays enabled and the
    // plain show button disabled.
    if (planets) {
        showA = false;
        showB = true;
    }
    if (CDiaryPanel* panel = Panel()) {
        ShowItems(panel, 16, 21, m_showPanelDate);
        ShowItems(panel, 30, 33, m_showProgress);
        ShowItems(panel, 50, 50, planets && !m_showProgress);
        if (CWnd* b = panel->FindControl(kPrintButton)) b->EnableWindow(m_canPrint);
        if (CWnd* b = panel->FindControl(kShowButton)) b->EnableWindow(showA);
        if (CWnd* b = panel->FindControl(kShowCloseButton)) b->EnableWindow(showB);
        panel->SetPanelText(16, DiaryText(planets ? 6302 : 6301));
    }
    if (m_list && m_list->GetSafeHwnd()) m_list->SetFocus();
}

void CDiarySheet::DeselectRow() {
    BindResultList();
    if (m_list == nullptr) return;
    if (m_selected >= 0) {
        m_list->SetFocus();
        m_list->SetItemState(m_selected, 0, LVIS_SELECTED);
    }
    // With no row selected any more, this call sets m_selected to -1 and disables the show
    // buttons.
    EnableControls();
}

std::string CDiarySheet::ObjectName(std::uint32_t kind, long number) const {
    std::string name = PlanetMoonName(kind, number);
    if (name.empty()) name = DiaryFormat(6214, "ii", static_cast<int>(kind), static_cast<int>(number));
    return name;
}

std::string CDiarySheet::ConstellationName(int index, int field) const {
    std::string name;
    // Valid indexes are 0 to 87. A bad index, an absent database, a failed GoTo and an empty field
    // all end in text 6215 with the index.
    if (m_constNames && index >= 0 && index < 88 && m_constNames->GoTo(index)) name = m_constNames->Field(field);
    if (name.empty()) name = DiaryFormat(6215, "i", index);
    return name;
}

void CDiarySheet::ClampYear(long yearId, long eraId) {
    CWnd* field = FindControl(yearId);
    if (field == nullptr) return;
    long year = std::atol(ChildText(yearId).c_str());
    // The limit depends on the era: 5000 becomes 4713 with era text 970 but stays with the other.
    // An empty field reads as 0 and becomes 1. A year in range returns early, leaving the field's
    // text untouched.
    const long limit = ChildText(eraId) == DiaryText(970) ? 4713 : 9999;
    if (year >= 1 && year <= limit) return;
    year = year > limit ? limit : 1;
    SetChildText(yearId, DiaryFormat(6212, "i", static_cast<int>(year)));
}

// ---- the pages of whole years

CDiaryYearsSheet::CDiaryYearsSheet(CWnd* parent, std::FILE* stream, long controlBase)
    : CDiarySheet(parent, stream, controlBase + 12), m_controlBase(controlBase) {
    // Makes EnableControls hide the panel's items 16 to 21, as these pages search whole years and
    // not the panel's date.
    m_showPanelDate = false;
}

void CDiaryYearsSheet::SetUpList(const unsigned long* headings, int count) {
    // The first column gets half the usable width plus 10, the others share the other half. A list
    // 418 wide with 3 columns gives half = 200 and widths 210, 100 and 100. count must be at least
    // 1, since widths[0] is written.
    const int half = (static_cast<int>(ListWidth()) - 18) / 2;
    std::vector<int> widths(static_cast<std::size_t>(count), count > 1 ? half / (count - 1) : 0);
    widths[0] = half + 10;
    AddColumns(headings, widths.data(), count);
    ShowCount(false);
    LimitYearFields(ControlId(62), ControlId(72));
}

void CDiaryYearsSheet::ShowCount(bool redraw) {
    SetChildText(ControlId(14), DiaryFormat(6213, "i", static_cast<int>(m_found)), redraw);
}

BOOL CDiaryYearsSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == static_cast<UINT>(ControlId(90))) {
        // The same button starts and stops the search; its caption is switched in StartSearch and
        // StopSearch.
        if (m_searching)
            StopSearch();
        else
            StartSearch();
        return TRUE;
    }
    // Typing in a year field (EN_CHANGE) waits for the field's value-complete notice.
    const bool yearField = id == static_cast<UINT>(ControlId(62)) || id == static_cast<UINT>(ControlId(72));
    if (yearField && HIWORD(wParam) != 0) return TRUE;
    // From here on ShowYear leaves the two year fields alone.
    if (yearField) m_yearsChosen = true;
    // A changed parameter makes the listed results outdated, so the rows, their details and the
    // right to print go at once. Only then are the years corrected by YearFieldChanged.
    if (IsParameter(id, lParam)) {
        BindResultList();
        m_canPrint = false;
        if (m_list && m_list->GetItemCount() > 0) {
            m_list->DeleteAllItems();
            m_selected = -1;
            m_showProgress = false;
            ClearDetails();
            EnableControls();
            m_found = 0;
            ShowCount();
        }
        YearFieldChanged(id, ControlId(62), ControlId(72));
        return TRUE;
    }
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

bool CDiaryYearsSheet::GetPrintSubHeader(char* caption, char* text) {
    CopyOut(caption, ChildText(ControlId(50)));
    CopyOut(text, YearsText(ControlId(60)));
    return true;
}

void CDiaryYearsSheet::ReadInterval() {
    ReadYearInterval(ControlId(62), ControlId(63), ControlId(72), ControlId(73));
    // The base method only checks m_start and m_end, so they must be filled first.
    CDiarySheet::ReadInterval();
}

// Presets both year fields with one year until the user chooses years or starts a search; year 0
// is ignored. For -44 the fields show 44 with era text 970.
void CDiaryYearsSheet::ShowYear(long year) {
    if (m_yearsChosen || year == 0) return;
    const std::string text = DiaryFormat(6212, "i", static_cast<int>(std::labs(year)));
    const std::string era = DiaryText(year > 0 ? 969 : 970);
    for (long field : {ControlId(62), ControlId(72)}) {
        SetChildText(field, text);
        SetChildText(field + 1, era);
        // Comes after the era is written, because the limit is taken from it.
        ClampYear(field, field + 1);
    }
}

void CDiaryYearsSheet::StartSearch() {
    m_yearsChosen = true;
    CDiarySheet::StartSearch();
    SetChildText(ControlId(90), DiaryText(6329));
    ShowCount();
    EnableInputs(false);
    // Called last, when the base class has set the interval and the cursor and emptied the list.
    InitSearch();
}

// Turns the steps from fixed lengths into jumps from result to result: with the cursor at 100 and
// a result at 130 the step is 30, and the base method moves the cursor there. An empty row moves
// the cursor without being listed.
void CDiaryYearsSheet::SearchStep() {
    double instant = 0.0;
    std::vector<std::string> row;
    if (!NextResult(&instant, &row)) {
        // No more results: one step to the end. NextResult is asked once more on the following
        // tick, before the base method stops the search, so it has to return false again.
        m_step = m_end - m_cursor;
    } else {
        m_step = instant - m_cursor;
        if (!row.empty()) {
            BindResultList();
            InsertRow(row);
            m_found += 1;
            ShowCount();
        }
    }
    CDiarySheet::SearchStep();
}

void CDiaryYearsSheet::StopSearch() {
    SetChildText(ControlId(90), DiaryText(6328));
    // Set before the base method runs, whose EnableControls enables the print button from
    // m_canPrint. A search the user broke off can be printed too if it has results.
    if (ResultCount() > 0) m_canPrint = true;
    EnableInputs(true);
    CDiarySheet::StopSearch();
}

// ---- the pages of a month

CDiaryMonthSheet::CDiaryMonthSheet(CWnd* parent, std::FILE* stream, long listId, int lastStep)
    : CDiarySheet(parent, stream, listId), m_lastStep(lastStep) {}

bool CDiaryMonthSheet::GetPrintHeader(char* caption, char* text) {
    CopyOut(caption, DiaryText(1743));
    CopyOut(text, PlaceText());
    return true;
}

bool CDiaryMonthSheet::GetPrintSubHeader(char* caption, char* text) {
    CopyOut(caption, DiaryText(1744));
    CDiaryPanel* panel = Panel();
    CopyOut(text, panel ? MonthText(*panel) : std::string());
    return true;
}

void CDiaryMonthSheet::ReadInterval() {
    // Here the interval counts steps, not days: with m_lastStep = 4 the cursor goes 1, 2, 3, 4 and
    // the progress 25, 50, 75 and 100 percent. The dates are kept apart in m_monthStart,
    // m_monthMid and m_monthEnd.
    m_start = 0.0;
    m_step = 1.0;
    m_end = m_lastStep;
    CDiarySheet::ReadInterval();
}

void CDiaryMonthSheet::StartSearch() {
    CDiarySheet::StartSearch();
    CDiaryPanel* panel = Panel();
    long day = panel ? panel->m_date.day : 0;
    double fraction = panel ? panel->m_date.fraction : 0.0;
    if (panel) m_observer = panel->m_observer;
    // Read before the lambda is used, since each call of it overwrites day and fraction.
    const CivilTime c = CalendarOf(day, fraction);
    auto instant = [&](short month, short dayOfMonth) {
        DJ(&day, &fraction, c.year, month, dayOfMonth, 0, 0, 0.0);
        return static_cast<double>(day) + fraction;
    };
    m_monthStart = instant(c.month, 1);
    // The month's end is 0h on the first of the next month; for December DJ is given month 13 of
    // the same year.
    m_monthEnd = instant(static_cast<short>(c.month + 1), 1);
    m_monthMid = instant(c.month, 15);
}

}  // namespace QVGUI
