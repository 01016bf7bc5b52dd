// QVGUI::HomePanel: the panel in which the user sets his home location (layout code "home").
//
// The content of a modal panel built from "media:layouts:HomeLocation.ldf": longitude and
// latitude, the time zone (the computer's, or one of the zone list) and the daylight-saving
// rule (a weekday rule or calendar dates, from and to). The panel works on a copy of the
// program's home location; only OK checks the fields, writes the copy back and stores it.
// Cancel leaves the home location as it was.
#ifndef QVPANELS_HOMEPANEL_H
#define QVPANELS_HOMEPANEL_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BasePanel.h"
#include "HomeLocation.h"
#include "mfc/CGdiObject.h"
#include "mfc/CMenu.h"
#include "win/timezone.h"

namespace QVGUI {

class HomePanel : public BasePanel {
public:
    HomePanel(CWnd* parent, std::FILE* stream);
    ~HomePanel() override;

    // The layout creator of the code "home".
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // Register: gives the class registry the creator of "home" and fills the main frame's
    // home-location slot with RunModal.
    static void Register();
    // Runs the modal panel over parent; returns its end code (2001 OK, 2002 Cancel).
    static int RunModal(CWnd* parent);
    static constexpr UINT kDialogTemplate = 174;

    // AttachDispatcher: the modal panel hands the dispatcher; the panel starts then.
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool FillDropList(CWnd* list, int ctrlId, RECT buttonRect) override;
    int LoadBackground(int flag) override;

    // ---- what the panel shows and reads back
    void FillFields();
    // ReadFields: reads and checks the fields into the working copy; false (a message
    // shown, the field selected) when a day lies past the end of its month.
    bool ReadFields();
    void RefreshZone();
    void RefreshDst();
    void RefreshOffset();
    void ShowChangeTimes();  // the "Changes at" choices from the rule's minutes
    void ApplyRuleTexts();
    // TakeSystemZone: the zone and daylight-saving rule of the computer.
    void TakeSystemZone();
    // TakeFoundPlace: a place chosen in the place finder (radians, east longitude) and, where
    // the tz database knows its zone (ZoneOfPlace, by its country), the zone's offset and
    // daylight-saving rule in place of the computer's or the list's.
    void TakeFoundPlace(double latitude, double longitude, const std::string& country);

    const Facetra::HomeLocation& Home() const { return m_Home; }
    Facetra::HomeLocation& Home() { return m_Home; }
    // The days of month (0-11) in year (negative: BC).
    static int DaysInMonth(long year, int month);
    // The offset text of hours: "+05:30", "-03:30".
    static std::string OffsetText(float hours);

protected:
    void OnPaint() override;

private:
    void Start();
    void WriteText(long id, const char* text);
    std::string ReadText(long id) const;
    void Reject(long id, const char* text);
    void CollectInside(long box, std::vector<long>& ids);
    void EnableAll(const std::vector<long>& ids, bool enable);
    void OnRuleMenu(bool start, UINT item);
    void SetFormat(long format);
    // TakeZone: the offset and the daylight-saving rule (as this year's changes, with the clock
    // readings they happen at) of a zone.
    void TakeZone(const TIME_ZONE_INFORMATION& zone);
    // TakeListEntry: the entry of the zone list chosen: its hours, and the daylight-saving
    // rule of its zone in the tz database (ZoneInformationOfListEntry).
    void TakeListEntry(long index);
    void FindPlace();
    void ShowPlaceTexts();
    template <class F>
    void Quietly(F fn) {
        const std::uint8_t notify = m_bNotify;
        m_bNotify = 0;
        fn();
        m_bNotify = notify;
    }

    Facetra::HomeLocation m_Home;
    std::vector<long> m_ZoneCtrls;
    std::vector<long> m_DstCtrls;
    std::unique_ptr<CMenu> m_pDstStartMenu;
    std::unique_ptr<CMenu> m_pDstEndMenu;
    bool m_started = false;
    // The place the fields show as the panel filled them: kept at OK while they still
    // show it (degrees and minutes alone would lose its seconds).
    std::string m_filledTexts[6];
    CBitmap m_Cells;
};

}  // namespace QVGUI

#endif  // QVPANELS_HOMEPANEL_H
