// QVGUI::CDiaryPlanets: the diary page of the Sun, the Moon and the five bright planets in
// one month (layout code "drpl", id 200, tab 1): a list at the middle of the month and, for
// the chart beside it (control 202, CDiaryPlanetsDraw), each body's daily track and the
// Moon's phases. Seven steps on the diary timer, one body a step.
#ifndef QVDIARY_DIARYPLANETS_H
#define QVDIARY_DIARYPLANETS_H

#include <string>
#include <utility>
#include <vector>

#include "DiarySheet.h"
#include "almavent.h"

namespace QVGUI {

struct DiaryRow {
    SSO_ID id;
    double ra = 0.0;   // at the middle of the month (rad)
    double dec = 0.0;
    std::vector<std::pair<double, double>> track;  // one (RA, Dec) a day from the month's start
};

class CDiaryPlanets : public CDiarySearchPage<CQVVisibility, CDiaryMonthSheet> {
public:
    static constexpr int kBodies = 7;

    CDiaryPlanets(CWnd* parent, std::FILE* stream);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    long GetPrintPageCount(long width, long height) override;
    bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height) override;
    std::string MonthText(CDiaryPanel& panel) override;
    short GetPrintOrientation() override { return 2; }
    void StartSearch() override;
    void SearchStep() override;
    void StopSearch() override;
    void SelectionChanged() override;
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;

    void SetListImages();
    // Body: the body of a step (the Sun, Mercury, Venus, Mars, Jupiter, Saturn, the Moon).
    static SSO_ID Body(int step);
    // ImageOf: the list image of a body (number - 1; the Moon 10 + its phase image).
    int ImageOf(const SSO_ID& id) const;
    // RowTexts: the nine column texts of a body's state.
    std::vector<std::string> RowTexts(const SSO_ID& id, const tagCURVISIBILITY& state) const;
    // MoonImage: the phase image 0-7 of an illuminated fraction and whether it wanes.
    static int MoonImage(double fraction, bool waning);

    std::vector<DiaryRow> m_rows;
    double m_zenithA[4] = {};
    double m_zenithB[4] = {};
    double m_eqToEcl[9] = {};
    std::vector<double> m_moonPhase;
    std::vector<std::pair<int, int>> m_moonMarks;
    int m_moonImage = 0;
    std::string m_tipText;                // the text of the tip last asked for (TTN_NEEDTEXT)

private:
    void State(const SSO_ID& id, double jd, tagCURVISIBILITY& state);
};

}  // namespace QVGUI

#endif  // QVDIARY_DIARYPLANETS_H
