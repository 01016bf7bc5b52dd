// QVGUI::CDiaryEvents: the diary page of the sky events of one month (layout code "drev",
// id 100, tab 0): 27 search steps of CRozOvudaEvents on the diary timer (seasons, stars
// near the Moon, the planets' events, the Moon's phases, conjunctions, meteor showers), a
// list sorted by time at the end, the detail lines, text block and picture of the selected
// event, showing it in the sky window and printing the list.
//
// Every text of an event comes from FormatEvent: the template of its kind (string 6000 +
// kind, 13 fields), the instant in the panel's local time, and the event's detail record.
#ifndef QVDIARY_DIARYEVENTS_H
#define QVDIARY_DIARYEVENTS_H

#include <map>
#include <string>
#include <vector>

#include "DiarySheet.h"
#include "almavent.h"

namespace QVGUI {

// A sky event: the searcher's entry (instant UT, kind 1-28, detail record).
using DiaryEvent = ROZENTRY;

class CDiaryEvents : public CDiarySearchPage<CRozOvudaEvents, CDiaryMonthSheet> {
public:
    static constexpr int kSteps = 27;

    CDiaryEvents(CWnd* parent, std::FILE* stream);
    ~CDiaryEvents() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    long GetPrintPageCount(long width, long height) override;
    bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height) override;
    std::string MonthText(CDiaryPanel& panel) override;
    void StartSearch() override;
    void SearchStep() override;
    void StopSearch() override;
    void ShowSelected() override;
    void SelectionChanged() override;

    // FormatEvent: fills m_fields; true for format types 1 to 5.
    bool FormatEvent(const DiaryEvent& event);
    // RowLabel: the ordinal day of the event last formatted ("8th").
    std::string RowLabel() const;
    // LocalOffset: the local-time offset (days) of the panel's time zone at jd.
    double LocalOffset(double jd) const;
    // BlockHeight: the printed height of the event last formatted.
    int BlockHeight(int lineHeight) const;

    std::string m_fields[13];
    std::vector<DiaryEvent> m_events;
    // The star that each star event's detail record was found for (the searcher names
    // every star alike).
    std::map<const void*, std::string> m_starNames;

private:
    void AddRow(std::size_t index);
    std::string DateTexts(const std::string& format, const std::string& fallback, double jd, bool local) const;
};

}  // namespace QVGUI

#endif  // QVDIARY_DIARYEVENTS_H
