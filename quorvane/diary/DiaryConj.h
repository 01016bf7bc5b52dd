// QVGUI::CDiaryConj: the diary page of the conjunctions of two ticked bodies over whole
// years (layout code "drcn", tab 3). Rows: date and time (UT), separation, the first
// body's elongation from the Sun.
#ifndef QVDIARY_DIARYCONJ_H
#define QVDIARY_DIARYCONJ_H

#include <vector>

#include "DiarySheet.h"
#include "almavent.h"

namespace QVGUI {

class CDiaryConj : public CDiarySearchPage<CQVConjunc, CDiaryYearsSheet> {
public:
    CDiaryConj(CWnd* parent, std::FILE* stream);

    long GetPrintPageCount(long width, long height) override;
    bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height) override;
    bool GetPrintHeader(char* caption, char* text) override;
    void EnableControls() override;
    void ReadInterval() override;
    void ShowSelected() override;
    virtual bool OnObjectCheck(UINT id, LPARAM lParam);

    bool IsParameter(UINT id, LPARAM lParam) override;
    void EnableInputs(bool enable) override;
    void InitSearch() override;
    bool NextResult(double* instant, std::vector<std::string>* row) override;
    std::size_t ResultCount() const override { return m_results.size(); }

    void UpdateSearchButton();
    // BodyOf: the body of check box id (fields 16 and 17); BoxOf: the box of a body.
    SSO_ID BodyOf(long id);
    long BoxOf(const SSO_ID& body);
    // RowTexts: the three column texts of result i.
    std::vector<std::string> RowTexts(std::size_t i);

    std::vector<SSO_ID> m_objects;
    double m_angleLimit = 0.0;
    std::vector<CONJUN> m_results;
};

}  // namespace QVGUI

#endif  // QVDIARY_DIARYCONJ_H
