// QVGUI::CObjInfoPanel (code "objp"): what the program knows about one sky object - a
// caption with its category and name, brief figures, and tabbed data pages (sheets).
// CObjModalPanel is the modal dialog (template 140) that shows it.
//
// The panel asks its sky window's engine for the observer, the date, the time zone
// (command 602, and 603 for an observer on the Earth's surface) and the catalogue records
// of the object (411) and of the observer's body (412); when the four answers have come,
// in any order, it posts itself one WM_COMMAND 1812 and fills the current page. Without a
// sky window it takes the home location and the computer's universal time and posts 1941.
//
// The object's fourth word (SSO_ID::flag, 32 bits, never a pointer): 1 or 2 mark a
// member of a star system; another non-zero value of a star is the handle of a list of
// 29-byte star-system records that the engine keeps (StarSystemList); a handle that names
// no list leaves the star a plain star.
#ifndef QUORVANE_OBJINFO_OBJINFOPANEL_H
#define QUORVANE_OBJINFO_OBJINFOPANEL_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BasePanel.h"
#include "CModalPanel.h"
#include "FacetraTypes.h"
#include "HandlerTable.h"
#include "almavent.h"
#include "orbitane.h"
#include "ObjInfoControls.h"

namespace CmdDisp {
class CmdData;
class CmdDispatcher;
class HandlersItem;
}
namespace Facetra {
class BaseDB;
}

namespace QVGUI {

// The star-system lists that a star's fourth word may name: handle -> records of 29 bytes
// (the first 32-bit word the star's number, bits 14-15 of it the membership). Handles are
// given out from 3 upwards; 0, 1 and 2 name no list.
std::uint32_t RegisterStarSystemList(std::vector<unsigned char> records);
void ForgetStarSystemList(std::uint32_t handle);
const std::vector<unsigned char>* StarSystemList(std::uint32_t handle);

// BodyNameText: the localised name of a body in the ephemeris' numbering (planets 1-9,
// the Sun 10, satellites planet x 100 + n); empty for a number without one.
std::string BodyNameText(long number);

// ObjectHasNoData: a minor planet or comet of the program's own lists ('astr', 'comt'). The
// find files and the object menus name them, but no catalogue of their orbits comes with the
// program, so nothing places or describes them; the user's own asteroids and comets have
// kinds of their own and their elements. SayObjectDataNotFound tells the user so ("The data
// of this object cannot be found.") in a box of the given caption.
bool ObjectHasNoData(std::uint32_t kind);
void SayObjectDataNotFound(HWND owner, const char* caption);

class CObjInfoPanel : public BasePanel {
public:
    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    CObjInfoPanel(CWnd* parent, std::FILE* stream);
    ~CObjInfoPanel() override;

    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int LoadBackground(int flag) override;
    virtual void CloseHost();
    // FitHost: sizes the dialog to the panel's layout (also after a switch of layouts).
    void FitHost();

    // ---- the four answers
    long OnObjectRecord(unsigned long id, CmdDisp::CmdData* data);
    long OnBodyRecord(unsigned long id, CmdDisp::CmdData* data);
    long OnDate(unsigned long id, CmdDisp::CmdData* data);
    long OnObserver(unsigned long id, CmdDisp::CmdData* data);
    long OnTimeZone(unsigned long id, CmdDisp::CmdData* data);

    void UseHomeLocation();
    void UseUniversalClock();
    void ChooseInitialLayout();
    void ChooseLayout();
    void MakeBriefFigures();
    void FillCurrentPage(int tabId);
    void SwitchLayout(bool detailed);
    void EnablePlanetPages();
    void EnableObserverPages();
    bool ObserverOnEarth() const;
    bool IsStarSystemMember() const { return m_object.kind == SSO_Kind("star") && (m_object.flag == 1 || m_object.flag == 2); }

    // ---- members, in their order
    std::string m_bodyName;
    Facetra::BaseDB* m_objectDB = nullptr;
    unsigned char* m_objectRecord = nullptr;
    double m_currentMagnitude = 0;
    std::string m_sizeText = "----------";
    std::string m_distanceText = "----------";
    std::string m_objectName;
    // The validity (Julian dates) of a user's two-line set, zeros for other objects; out of
    // it, at the panel's date, the caption says the position is not reliable (ValidityNote:
    // that text, empty within the validity).
    double m_setValidity[2] = {};
    std::string ValidityNote() const;
    SSO_ID m_object;
    COrbitane* m_orbitane = nullptr;
    CQVVisibility* m_visibility = nullptr;
    unsigned char m_haveTimeZone = 0, m_haveDate = 0, m_haveBodyRecord = 0, m_haveObjectRecord = 0;
    unsigned char m_objectMissing = 0;
    unsigned char m_firstFill200 = 1, m_firstFill210 = 1, m_firstFill100 = 1, m_firstFill110 = 1;
    std::string m_categoryTitle;
    OBSERVER m_observer;
    Facetra::Date m_date;
    Facetra::TimeZone m_timeZone;
    unsigned char m_usesHomeLocation = 0;
    int m_savedPageIndex = 0;
    long m_windowId = 0;
    int m_morePageId = ObjInfoControls::kDetailedTabs;
    int m_briefPageId = ObjInfoControls::kBriefTabs;
    char m_briefLayout[256] = {};
    char m_moreLayout[256] = {};

private:
    void CompleteAnswer();
    void SendToEngine(unsigned long id, unsigned long type, CmdDisp::CmdData* payload);
    void SendToWindow(unsigned long inner, CmdDisp::CmdData* payload);
    void AfterAnswers(bool refetch);
    CmdDisp::RegisteredHandlers m_handlers;  // the panel's commands on the window's dispatcher
};

class CObjModalPanel : public CModalPanel {
public:
    CObjModalPanel(CWnd* parent, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher, long windowId,
                   const SSO_ID& object);
    ~CObjModalPanel() override;
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;

    SSO_ID m_object;
};

// RegisterObjectInfo: gives the class registry the creators of "objp", "objs" and "ptbx" and
// fills the main frame's brief-information slot with ShowObjectInfo.
void RegisterObjectInfo();
// ShowObjectInfo: builds CObjModalPanel for object on "media:layouts:OBI_Brief.ldf" and
// runs it modally (the main frame's command 39 and its two menu commands).
int ShowObjectInfo(CWnd* parent, CmdDisp::CmdDispatcher* dispatcher, long windowId, const SSO_ID& object);

}  // namespace QVGUI

#endif  // QUORVANE_OBJINFO_OBJINFOPANEL_H
