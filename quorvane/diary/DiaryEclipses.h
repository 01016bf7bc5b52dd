// QVGUI::CDiaryEclipses: the diary page of the solar or lunar eclipses of whole years
// (layout code "drec", tab 2), over the whole Earth or seen from the observer's place; the
// detail lines of the selected eclipse; showing it in the sky window with one of four views.
#ifndef QVDIARY_DIARYECLIPSES_H
#define QVDIARY_DIARYECLIPSES_H

#include <memory>
#include <string>
#include <vector>

#include "DiarySheet.h"
#include "almavent.h"
#include "mfc/CMenu.h"

namespace QVGUI {

class CDiaryEclipses : public CDiarySearchPage<CQVEclipses, CDiaryYearsSheet> {
public:
    CDiaryEclipses(CWnd* parent, std::FILE* stream);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    long GetPrintPageCount(long width, long height) override;
    bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height) override;
    bool GetPrintHeader(char* caption, char* text) override;
    void ShowSelected() override;
    void SelectionChanged() override;

    bool IsParameter(UINT id, LPARAM lParam) override;
    void ClearDetails() override;
    void EnableInputs(bool enable) override;
    void InitSearch() override;
    bool NextResult(double* instant, std::vector<std::string>* row) override;
    std::size_t ResultCount() const override { return m_results.size(); }

    void UpdateOptionControls();
    bool FormatDetails(const ECLIPSE& e);
    // The kind text of a row (column 1).
    std::string KindText(const ECLIPSE& e) const;
    // BlockHeight: the printed height of the eclipse last formatted.
    int BlockHeight(int lineHeight) const;

    std::string m_detailTexts[9];
    bool m_solar = true;
    bool m_forLocation = false;
    bool m_showOption = false;
    int m_viewChoice = -1;
    OBSERVER m_searchObserver;
    std::vector<ECLIPSE> m_results;
    std::unique_ptr<CMenu> m_viewsMenu;  // the views button's menu: the button never deletes it
};

}  // namespace QVGUI

#endif  // QVDIARY_DIARYECLIPSES_H
