// QVGUI::CDiarySheet: the base of every page of the sky diary (layout code "drst").
//
// A page searches an interval in small steps, one per tick of its window timer 12 (1 ms),
// so that the modal dialog stays live: StartSearch (ReadInterval, timer on, list emptied),
// SearchStep (a page's one search call, then the base's advance of m_cursor by m_step and
// the progress on the diary panel), StopSearch (timer off, row 0 selected). The pages fill
// in the interval, the step, the rows, what showing a row sends to the sky window and the
// printing. The diary panel is the parent of the page's parent (the tab control).
#ifndef QVDIARY_DIARYSHEET_H
#define QVDIARY_DIARYSHEET_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "BasePanel.h"
#include "CmdData.h"

class CListCtrl;

namespace DBCore {
class ConstNamesDB;
}

namespace QVGUI {

class CDiaryPanel;

class CDiarySheet : public BasePanel {
public:
    static constexpr UINT_PTR kSearchTimer = 12;

    CDiarySheet(CWnd* parent, std::FILE* stream);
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

protected:
    // The sky window's dispatcher and id as given to AttachDispatcher.
    CmdDisp::CmdDispatcher* Dispatcher() const { return m_dispatcher; }
    long WindowId() const { return m_context; }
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
// LineHeight: the print line unit of a page height.
inline int LineHeight(long height) { return static_cast<int>(height * 0.0125 + 0.5); }

}  // namespace QVGUI

#endif  // QVDIARY_DIARYSHEET_H
