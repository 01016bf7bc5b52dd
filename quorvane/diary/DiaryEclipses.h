// QVGUI::CDiaryEclipses: the diary page of the solar or lunar eclipses of whole years
// (layout code "drec", tab 2), over the whole Earth or seen from the observer's place; the
// detail lines of the selected eclipse; showing it in the sky window with one of four views.
#ifndef QVDIARY_DIARYECLIPSES_H
#define QVDIARY_DIARYECLIPSES_H

#include <string>
#include <vector>

#include "DiarySheet.h"
#include "almavent.h"

namespace QVGUI {

class CDiaryEclipses : public CDiarySheet {
public:
    CDiaryEclipses(CWnd* parent, std::FILE* stream);
    ~CDiaryEclipses() override;
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    long GetPrintPageCount(long width, long height) override;
    bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height) override;
    bool GetPrintHeader(char* caption, char* text) override;
    bool GetPrintSubHeader(char* caption, char* text) override;
    void EnableControls() override;
    void ReadInterval() override;
    void BindResultList() override;
    void StartSearch() override;
    void SearchStep() override;
    void StopSearch() override;
    void ShowSelected() override;
    void SelectionChanged() override;
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;

    void UpdateOptionControls();
    void EnableParameterControls(bool enable);
    bool FormatDetails(const ECLIPSE& e);
    // The kind text of a row (column 1).
    std::string KindText(const ECLIPSE& e) const;
    // BlockHeight: the printed height of the eclipse last formatted.
    int BlockHeight(int lineHeight) const;

    CQVEclipses* m_eclipses = nullptr;  // owned
    COrbitane* m_solSys = nullptr;      // the panel's
    std::string m_detailTexts[9];
    bool m_solar = true;
    bool m_forLocation = false;
    bool m_showOption = false;
    int m_viewChoice = -1;
    OBSERVER m_searchObserver;
    std::vector<ECLIPSE> m_results;
};

}  // namespace QVGUI

#endif  // QVDIARY_DIARYECLIPSES_H
