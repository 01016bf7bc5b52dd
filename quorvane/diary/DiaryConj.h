// QVGUI::CDiaryConj: the diary page of the conjunctions of two ticked bodies over whole
// years (layout code "drcn", tab 3). Rows: date and time (UT), separation, the first
// body's elongation from the Sun.
#ifndef QVDIARY_DIARYCONJ_H
#define QVDIARY_DIARYCONJ_H

#include <vector>

#include "DiarySheet.h"
#include "almavent.h"

namespace QVGUI {

class CDiaryConj : public CDiarySheet {
public:
    CDiaryConj(CWnd* parent, std::FILE* stream);
    ~CDiaryConj() override;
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
    virtual bool OnObjectCheck(UINT id, LPARAM lParam);
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;

    void UpdateSearchButton();
    // BodyOf: the body of check box id (fields 16 and 17); BoxOf: the box of a body.
    SSO_ID BodyOf(long id);
    long BoxOf(const SSO_ID& body);
    void EnableInputs(bool enable);
    // RowTexts: the three column texts of result i.
    void RowTexts(std::size_t i, std::string texts[3]);

    std::vector<SSO_ID> m_objects;
    double m_angleLimit = 0.0;
    CQVConjunc* m_searcher = nullptr;  // owned
    std::vector<CONJUN> m_results;
    COrbitane* m_solSys = nullptr;     // the panel's
};

}  // namespace QVGUI

#endif  // QVDIARY_DIARYCONJ_H
