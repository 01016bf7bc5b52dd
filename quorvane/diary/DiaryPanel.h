// QVGUI::CDiaryDialog and QVGUI::CDiaryPanel: the sky diary, a modal dialog (template 143)
// whose content panel (layout "media:layouts:Diary.ldf", code "diar") holds the tab control
// of the pages, the month selector of the month-based pages (events 100, planets 200), the
// observer's place, the progress group and the command buttons.
//
// The panel takes observer, date and time zone from the sky window that was active (it
// sends 602 and receives 600, 601 and 603), or without one (window id < 1) from the
// computer's clock in universal time and the home location. It owns the COrbitane on which
// every page builds its searcher.
#ifndef QVDIARY_DIARYPANEL_H
#define QVDIARY_DIARYPANEL_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "BasePanel.h"
#include "CModalPanel.h"
#include "FacetraTypes.h"
#include "HandlerTable.h"
#include "orbitane.h"

namespace CmdDisp {
class CmdData;
class HandlersItem;
}  // namespace CmdDisp

namespace QVGUI {

class CDiarySheet;
class TabControl;

class CDiaryDialog : public CModalPanel {
public:
    static constexpr UINT kTemplate = 143;
    CDiaryDialog(CWnd* parent, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher, long windowId,
                 UINT templateId, int startTab);
    ~CDiaryDialog() override;
    BOOL OnInitDialog() override;
    int m_startTab;
};

// OpenDiary: builds the dialog on "media:layouts:Diary.ldf" at a tab, runs it modally and
// destroys it (the main frame's Sky Diary commands). Returned: the dialog's end.
int OpenDiary(CWnd* parent, CmdDisp::CmdDispatcher* dispatcher, long windowId, int tab);

class CDiaryPanel : public BasePanel {
public:
    static constexpr UINT kRefresh = 1580;
    static constexpr UINT kRequestObserver = 1590;
    enum : std::uint32_t { kPlaceChanged = 1, kDateChanged = 2, kSearchAgain = 4 };

    CDiaryPanel(CWnd* parent, std::FILE* stream);
    ~CDiaryPanel() override;
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);

    int LoadBackground(int flag) override;
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // Command handlers (0 handled, 1 not).
    long OnObserver(unsigned long id, CmdDisp::CmdData* data);
    long OnDate(unsigned long id, CmdDisp::CmdData* data);
    long OnTimeZone(unsigned long id, CmdDisp::CmdData* data);

    void SelectTab(int index);
    void RequestObserverData();
    void Refresh();
    void ShowPlace();
    bool SyncMonth(bool fromControls);
    void OnPageSelected();
    void UseHomeLocation();

    TabControl* Tabs();
    // SetPanelText: the text of a control of the panel, redrawn at once.
    void SetPanelText(long id, const std::string& text);
    std::string PanelText(long id);
    CmdDisp::CmdDispatcher* Dispatcher() const { return m_dispatcher; }
    long WindowId() const { return m_context; }
    // LocalOffset: the local-time offset in days at the UT instant jd (zone hours plus the
    // daylight-saving shift of that instant) of the panel's time zone.
    double LocalOffset(double jd) const;
    // ObserverOnEarth: the observer stands on the Earth's surface.
    bool ObserverOnEarth() const;

    // ---- state
    Facetra::TimeZone m_timeZone;
    std::int16_t m_pageId = 0;
    CDiarySheet* m_page = nullptr;
    std::string m_placeName;
    Facetra::Date m_date;
    bool m_haveDate = false;
    OBSERVER m_observer;
    bool m_haveObserver = false;
    bool m_firstPaint = true;
    std::uint32_t m_changed = 0;
    COrbitane* m_solSys = nullptr;  // owned
    bool m_usesHome = false;

private:
    // PlaceKnown: the observer is known (its place changed); the pages are refreshed once
    // the date is known too.
    void PlaceKnown();
    // AskSkyWindow: asks the sky window (type 12) for the data of command id.
    void AskSkyWindow(unsigned long id);

    CmdDisp::RegisteredHandlers m_handlers;  // the panel's commands on the window's dispatcher
    bool m_etutCounted = false;
};

// SetChartShowsNames: the planet page's chart (control 202) draws the bodies' names or not.
void SetChartShowsNames(CDiarySheet* page, bool on);

}  // namespace QVGUI

#endif  // QVDIARY_DIARYPANEL_H
