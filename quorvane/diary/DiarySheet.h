// QVGUI::CDiarySheet: the base of every page of the sky diary (layout code "drst").
//
// A page searches an interval in small steps, one per tick of its window timer 12 (1 ms),
// so that the modal dialog stays live: StartSearch (ReadInterval, timer on, list emptied),
// SearchStep (a page's one search call, then the base's advance of m_cursor by m_step and
// the progress on the diary panel), StopSearch (timer off, row 0 selected). The pages fill
// in the interval, the step, the rows, what showing a row sends to the sky window and the
// printing. The diary panel is the parent of the page's parent (the tab control).
// Below it: CDiaryYearsSheet (the pages that search whole years), CDiaryMonthSheet (the
// pages that search the panel's month) and CDiarySearchPage, which gives either its searcher.
#ifndef QVDIARY_DIARYSHEET_H
#define QVDIARY_DIARYSHEET_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BasePanel.h"
#include "CmdData.h"
#include "orbitane.h"

class CListCtrl;

namespace DBCore {
class ConstNamesDB;
}

namespace QVGUI {

class CDiaryPanel;

class CDiarySheet : public BasePanel {
public:
    static constexpr UINT_PTR kSearchTimer = 12;

    // listId: the control id of the page's result list (0: none).
    CDiarySheet(CWnd* parent, std::FILE* stream, long listId = 0);
    ~CDiarySheet() override;
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);

    // ---- print interface: the title is the page's own window text
    bool GetPrintTitle(char* buffer) override;
    // LoadBackground: bitmap 135 for the panel's background object, handed to spins,
    // image buttons and folders; false without a background object or bitmap.
    int LoadBackground(int flag) override;

    // ---- the sheet's own operations, in slot order
    virtual void EnableControls();
    virtual void ReadInterval();
    // BindResultList: m_list is the page's result list (the control listId), if any.
    virtual void BindResultList();
    virtual void StartSearch();
    virtual void SearchStep();
    virtual void StopSearch();
    virtual void ShowSelected();
    virtual void SelectionChanged();

    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    // DeselectRow: the selected row loses its selection (the chart's zoom and pan).
    void DeselectRow();
    // ObjectName: the name of a planet or moon, or string 6214 with kind and number.
    std::string ObjectName(std::uint32_t kind, long number) const;
    // ConstellationName: field 0 (abbreviation) or 1 (Latin name) of constellation index,
    // or string 6215 with the index.
    std::string ConstellationName(int index, int field) const;
    // ClampYear: the year field corrected into 1..9999 (1..4713 with the era of string 970).
    void ClampYear(long yearId, long eraId);
    // ShowItems: shows or hides the children firstId..lastId of window.
    static void ShowItems(CWnd* window, long firstId, long lastId, bool show);

    // ---- shared by the pages
    // CreatePage: the registry's creator of a page class.
    template <typename Page>
    static CWnd* CreatePage(std::FILE* stream, CWnd* parent) {
        auto* page = new Page(parent, stream);
        if (page->m_hWnd == nullptr) {
            delete page;
            return nullptr;
        }
        return page;
    }
    // ReadYearInterval: m_start = 0 h on 1 January of the first year; m_end = 0 h on
    // 1 January after the last year (so 31 December is searched whole), or, when the last
    // year comes before the first, 0 h on its 31 December (which ReadInterval reports).
    void ReadYearInterval(long firstYearId, long firstEraId, long lastYearId, long lastEraId);
    // YearFieldChanged: a year or era control of a pair changed: an era pop-up's choice
    // becomes the text of its era field, and both years are clamped.
    void YearFieldChanged(UINT id, long firstYearId, long lastYearId);
    // LimitYearFields: the year fields take at most 4 characters.
    void LimitYearFields(long firstYearId, long lastYearId);
    // YearsText: "<label> <year> <era>\n<label> <year> <era>" of the controls label, label + 2,
    // label + 3 and label + 10, + 12, + 13.
    std::string YearsText(long label);
    // PlaceText: the panel's place, longitude and latitude lines, as the printed headers
    // give them.
    std::string PlaceText();
    // ReportColumns: a report list's columns (headings by string id, widths).
    void AddColumns(const unsigned long* headings, const int* widths, int count);
    // ListWidth: the layout width of the result list (0 without one).
    long ListWidth();
    // InsertRow: a row of texts (label, then the sub-items) at row m_found, with its item
    // data and its image (-1: none).
    void InsertRow(const std::vector<std::string>& texts, LPARAM param = 0, int image = -1);
    // HasSelected: a row is selected and it is one of the count results.
    bool HasSelected(std::size_t count) const {
        return m_selected >= 0 && static_cast<std::size_t>(m_selected) < count;
    }
    // BlockPageCount: the pages that count printed blocks take from m_printRow 0 (which it
    // leaves at 0), half a line below each page's top, a block that does not fit starting a
    // page (a page holds at least one); blockHeight(i) prepares block i and gives its height.
    long BlockPageCount(std::size_t count, long height, const std::function<int(std::size_t)>& blockHeight);
    // PrintBlocks: the blocks from m_printRow on that fit the page the same way; draw(i, y)
    // draws block i (prepared by blockHeight) from y and gives the y below it.
    void PrintBlocks(std::size_t count, long height, const std::function<int(std::size_t)>& blockHeight,
                     const std::function<int(std::size_t, int)>& draw);

    // The diary panel (the parent of the page's parent), or null.
    CDiaryPanel* Panel() const;
    // Control id of the page (layout field 2).
    long PageId() { return GetControlId(); }
    // Send: DeferredRun of a command to the sky window (type 4, window id << 16, flag 1);
    // a payload that the dispatcher did not take is deleted here.
    void Send(unsigned long id, CmdDisp::CmdData* payload);
    // Text of a child (at most 254 characters); "" when there is none.
    std::string ChildText(long id);
    void SetChildText(long id, const std::string& text, bool redraw = true);
    CListCtrl* List() const { return m_list; }

    // ---- state (read by the panel and the tests)
    bool m_searching = false;
    long m_found = 0;
    long m_steps = 0;
    double m_cursor = 0.0;
    double m_step = 0.0;
    double m_end = 0.0;
    double m_start = 0.0;
    CListCtrl* m_list = nullptr;
    int m_selected = -1;
    bool m_showPanelDate = true;
    bool m_showProgress = false;
    std::string m_text;
    DBCore::ConstNamesDB* m_constNames = nullptr;  // owned, may be null
    bool m_canPrint = false;
    int m_printRow = 0;
    COrbitane* m_solSys = nullptr;  // the panel's, from AttachDispatcher

protected:
    // The sky window's dispatcher and id as given to AttachDispatcher.
    CmdDisp::CmdDispatcher* Dispatcher() const { return m_dispatcher; }
    long WindowId() const { return m_context; }

private:
    long m_listId;
};

// CDiarySearchPage: a page whose searcher (made on the panel's solar system once the page
// is attached to a dispatcher) it owns.
template <typename Searcher, typename Base>
class CDiarySearchPage : public Base {
public:
    using Base::Base;

    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override {
        Base::AttachDispatcher(dispatcher, context);
        if (m_searcher == nullptr && this->m_solSys != nullptr) m_searcher = std::make_unique<Searcher>(this->m_solSys);
    }

    std::unique_ptr<Searcher> m_searcher;
};

// CDiaryYearsSheet: a page that searches whole years and lists its results one a row as
// they are found (the conjunctions and the eclipses). Its controls are numbered from a base:
// the list + 12, the count of results + 14, the printed header's caption + 20, the printed
// sub-header's caption + 50, the years' label + 60, the first year + 62 (its era + 63, the
// era pop-up + 64), the last year + 72 (+ 73, + 74) and the search button + 90.
class CDiaryYearsSheet : public CDiarySheet {
public:
    CDiaryYearsSheet(CWnd* parent, std::FILE* stream, long controlBase);

    // The search button starts or stops the search; a change of what is searched for
    // (IsParameter) drops the results listed, sets the era and clamps the years; typing in a
    // year field waits for the field's value-complete notice; other commands go to the parent.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool GetPrintSubHeader(char* caption, char* text) override;
    void ReadInterval() override;
    void StartSearch() override;
    // SearchStep: steps to the next result, or to the end when there is none.
    void SearchStep() override;
    void StopSearch() override;

    // IsParameter: command id changes what is searched for (the page takes its notice).
    virtual bool IsParameter(UINT id, LPARAM lParam) = 0;
    // ClearDetails: what the page shows of its selected result goes with the listed results.
    virtual void ClearDetails() {}
    // EnableInputs: the page's search parameters are enabled or disabled (while searching).
    virtual void EnableInputs(bool enable) = 0;
    // InitSearch: the searcher is set on m_start..m_end and the results are dropped.
    virtual void InitSearch() = 0;
    // NextResult: false when the searcher finds no more; else the result's instant and, for
    // a result the page keeps, its row texts (none for one it passes over).
    virtual bool NextResult(double* instant, std::vector<std::string>* row) = 0;
    virtual std::size_t ResultCount() const = 0;
    // ShowYear: both year fields and their eras show the year (negative before the common
    // era) of the sky window's date, until the user has typed a year or searched.
    void ShowYear(long year);

protected:
    // SetUpList: the list's columns (the first half the width, the others sharing the other
    // half), the count of results and the year fields' limit.
    void SetUpList(const unsigned long* headings, int count);
    void ShowCount(bool redraw = true);
    long ControlId(long offset) const { return m_controlBase + offset; }

private:
    const long m_controlBase;
    bool m_yearsChosen = false;  // the user typed a year or searched: ShowYear leaves the fields
};

// CDiaryMonthSheet: a page that searches the month of the panel's date at the panel's
// observer in a fixed number of steps, one a tick (the events and the planets).
class CDiaryMonthSheet : public CDiarySheet {
public:
    // lastStep: the number of the last step (the steps are 0 to lastStep).
    CDiaryMonthSheet(CWnd* parent, std::FILE* stream, long listId, int lastStep);

    bool GetPrintHeader(char* caption, char* text) override;
    // GetPrintSubHeader: the month (MonthText) under string 1744.
    bool GetPrintSubHeader(char* caption, char* text) override;
    void ReadInterval() override;
    // StartSearch: the month (0 h on its 1st, 15th and the 1st after it) and the observer.
    void StartSearch() override;
    virtual std::string MonthText(CDiaryPanel& panel) = 0;

    double m_monthStart = 0.0;
    double m_monthMid = 0.0;
    double m_monthEnd = 0.0;
    OBSERVER m_observer;

private:
    const int m_lastStep;
};

// ReadYear: the year of a year field and its era field (negative before the common era).
long ReadYear(CDiarySheet* page, long yearId, long eraId);

// Shared formatting of the pages.
// DateRowText: string 6234 with (month name 985 + month, day, |year|, era 969/970, hour,
// minute) of the universal-time instant jd.
std::string DateRowText(double jd);
// SmallAngleText: strings 6220 (d m s), 6221 (m s) or 6222 (s) of Rad2GMS mode 1; "" for 0.
std::string SmallAngleText(double angle);
// SplitJd: day and fraction of a Julian date.
void SplitJd(double jd, long* day, double* fraction);
// CivilTime: the calendar date and the clock time (hours and minutes) of a day and fraction
// as the diary shows them: the instant rounded to the second (ShownTimeOf), the minute that of
// the rounded second; historical years (-1 is 1 BC).
struct CivilTime {
    short year = 0, month = 1, day = 1, hour = 0, minute = 0;
};
CivilTime CalendarOf(long day, double fraction);
// ChildTextOf, SetChildTextOf: the text of a child of a panel (at most 254 characters; ""
// when there is none), and setting it, redrawn at once or not.
std::string ChildTextOf(BasePanel* panel, long id);
void SetChildTextOf(BasePanel* panel, long id, const std::string& text, bool redraw);
// LineHeight: the print line unit of a page height.
inline int LineHeight(long height) { return static_cast<int>(height * 0.0125 + 0.5); }

}  // namespace QVGUI

#endif  // QVDIARY_DIARYSHEET_H
