// QVGUI::LocationPanel: the fields, the slider and the mode menus rewritten from the
// location (the texts of the deferred refresh).
#include "LocationPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "CmdDispatcher.h"
#include "Command.h"
#include "Edit.h"
#include "Features.h"
#include "HomeLocation.h"
#include "ImageButton.h"
#include "ImgPopButton.h"
#include "LocModMenu.h"
#include "LonLatSlider.h"
#include "MFolder.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "ObjectFiles.h"
#include "PanelStrings.h"
#include "ResourceMenu.h"
#include "PayloadTypes.h"
#include "SettingsData.h"
#include "Spin.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "orbitane.h"
#include "win/win32.h"
#include "LocationPanelIds.h"

namespace QVGUI {

using namespace LocationPanelIds;

namespace {

// Object-menu paths enabled per mode (modes 0-2, 3, 4, 5-6, 7-8, 9); -1 leaves the item.
struct PathRule {
    // Number passed to SharedText, which yields the menu path given to EnableByPath.
    unsigned long text;
    // Indexed by the column that UpdateModeMenus derives from the mode. Mode 5 gives column 3, so
    // of these rows only 1202 is enabled there.
    int state[6];
};
const PathRule kPathRules[] = {
    {1200, {0, 0, 1, 0, 1, 0}}, {1201, {1, 1, 0, 0, 0, 0}}, {1202, {0, 0, 0, 1, 0, 0}}, {1210, {1, 1, 0, 0, 0, 0}},
    {1211, {1, 1, 0, 0, 0, 0}}, {1270, {0, 1, 0, 0, 0, 0}}, {1280, {0, 1, 0, 0, 0, 0}}, {1290, {0, 1, 0, 0, 0, 0}},
    {201, {0, 1, 0, 0, 0, 0}},  {202, {0, 1, 0, 0, 0, 0}},
};

// The order is the unit numbering shared with LocationData::UnitOffered and kUnitCaptions: unit 1
// is the kilometres item and takes caption 230 + 1 = 231. Reordering one of the three without the
// others would put a wrong caption on an item.
constexpr UINT kUnitIds[kLocUnitCount] = {kMetresItem,            kKilometresItem, kThousandKilometresItem,
                                          kMillionKilometresItem, kAstronomicalUnitsItem, kLightYearsItem,
                                          kParsecsItem,           kKiloparsecsItem};
constexpr unsigned long kUnitCaptions = 230;  // 230-237
// One distance preset of the distance menu. It is inserted when mode equals the location's mode
// exactly.
struct SurfaceItem {
    UINT id;
    unsigned long caption;
    long mode;
};
// Row order is menu order. The same ids and modes stand in the table of
// LocationData::PickDistance, which holds the radius multiples, so a new preset needs a row in
// both.
const SurfaceItem kSurfaceItems[] = {
    {kSurfaceItem, 1510, 0}, {kAboveSurface0_4RItem, 1517, 1}, {kAboveSurface1RItem, 1511, 1},
    {kAboveSurface1_4RItem, 1512, 1}, {kAboveSurface2RItem, 1513, 1}, {kFromCentre2RItem, 1514, 3},
    {kFromCentre4RItem, 1515, 3}, {kFromCentre8RItem, 1516, 3}};

constexpr unsigned kKindAsteroid = 0x61737472;  // 'astr'
constexpr unsigned kKindComet = 0x636F6D74;     // 'comt'


}  // namespace

// Skips the write when the control already shows the text, so repeated refreshes leave unchanged
// fields alone. A real change is written inside Quietly. If no control is found, the comparison is
// skipped and SetControlText is still called.
void LocationPanel::WriteText(long id, const std::string& text) {
    if (!::IsWindow(m_hWnd))
        return;
    if (CWnd* control = FindControl(id); control && ::IsWindow(control->GetSafeHwnd())) {
        // The comparison sees at most 255 characters, so a longer text compares as different and
        // is written on each call.
        char now[256] = {};
        control->GetWindowText(now, sizeof now);
        if (text == now)
            return;
    }
    Quietly([&] { SetControlText(id, text.c_str()); });
}

// The cast lets const methods reach GetControlText.
std::string LocationPanel::ReadText(long id) const { return const_cast<LocationPanel*>(this)->GetControlText(id); }

// Replaces the entry of a field and hands the field back to the user. Unlike WriteText, it writes
// even when the text is unchanged, because focus and selection have to be set anyway.
void LocationPanel::Reject(long id, const char* text) {
    Quietly([&] {
        SetControlText(id, text);
        if (CWnd* edit = FindControl(id)) {
            edit->SetFocus();
            // 0 to -1 selects the whole text, so the next typed character replaces it.
            edit->SendMessage(EM_SETSEL, 0, -1);
            edit->SendMessage(EM_SCROLLCARET, 0, 0);
        }
    });
}

// Menus come first, then the mode's text, then the hemisphere items, which depend on the centre
// and the shown sub-mode.
void LocationPanel::RefreshMode() {
    UpdateModeMenus();
    m_Loc.Format(*this, kTextMode);
    // Zero means the mode has no fixed caption here. Mode 2, for example, then shows m_ModeText,
    // so the Format call has to come before this choice.
    unsigned long text = 0;
    switch (m_Loc.m_Mode) {
        case 0: text = 1153; break;
        case 1: text = 1154; break;
        case 3: text = 1155; break;
        case 4: text = 1156; break;
        default: break;
    }
    WriteText(kModeText, text ? std::string(SharedText(text)) : m_Loc.m_ModeText);
    UpdateHemisphereItems();
}

void LocationPanel::RefreshCentre() {
    UpdateModeMenus();
    WriteText(kCentreText, m_Loc.m_CentreName);
    UpdateHemisphereItems();
}

// The order matters: SendPositionName reads the name back from the kPositionText control, so the
// caption has to be written there before it is sent.
void LocationPanel::RefreshPositionName() {
    m_Loc.Format(*this, kTextCaption);
    WriteText(kPositionText, m_Loc.m_PosCaption);
    SendPositionName();
}

// The ids of the degrees, minutes, seconds and letter edits must be consecutive and in the order
// of m_LonText, since the loop adds the index to the first id.
void LocationPanel::RefreshLongitude() {
    m_Loc.Format(*this, kTextLongitude);
    for (int i = 0; i < 4; ++i)
        WriteText(kLonDegreesEdit + i, m_Loc.m_LonText[i]);
    WriteText(kLongitudeLabel, m_Loc.m_LonLabel);
    UpdateSlider();
}

void LocationPanel::RefreshLatitude() {
    m_Loc.Format(*this, kTextLatitude);
    for (int i = 0; i < 4; ++i)
        WriteText(kLatDegreesEdit + i, m_Loc.m_LatText[i]);
    WriteText(kLatitudeLabel, m_Loc.m_LatLabel);
    UpdateSlider();
}

// A step has no hemisphere letter, so three consecutive fields are written instead of four.
void LocationPanel::RefreshLonStep() {
    m_Loc.Format(*this, kTextLonStep);
    for (int i = 0; i < 3; ++i)
        WriteText(kLonStepDegreesEdit + i, m_Loc.m_LonStepText[i]);
}

void LocationPanel::RefreshLatStep() {
    m_Loc.Format(*this, kTextLatStep);
    for (int i = 0; i < 3; ++i)
        WriteText(kLatStepDegreesEdit + i, m_Loc.m_LatStepText[i]);
}

void LocationPanel::RefreshDistance() {
    m_Loc.Format(*this, kTextDistance);
    WriteText(kDistEdit, m_Loc.m_DistText);
    WriteText(kDistUnitEdit, m_Loc.m_DistUnitText);
    WriteText(kDistanceNote, m_Loc.m_DistNote);
}

void LocationPanel::RefreshDistStep() {
    m_Loc.Format(*this, kTextDistStep);
    WriteText(kDistStepEdit, m_Loc.m_DistStepText);
    WriteText(kDistStepUnitEdit, m_Loc.m_DistStepUnitText);
    WriteText(kDistanceStepNote, "");
}

// Both angles are passed on each call, so RefreshLongitude and RefreshLatitude can each call this
// without knowing about the other. The image offset follows from the shown sub-mode first and the
// centre second.
void LocationPanel::UpdateSlider() {
    if (!m_pSlider)
        return;
    m_pSlider->SetAngle(m_Loc.m_Pos.lon, m_Loc.m_Pos.lat);
    if (m_Loc.m_SubModeShown != 2) {
        m_pSlider->SetImageTop(190);
        return;
    }
    const long number = m_Loc.m_CentreNumber;
    // Centres 3 and 301 are tested before the kind, as they have an image of their own. A centre
    // that is neither of these nor a planet or moon keeps the image top set earlier.
    if (number == 3 || number == 301)
        m_pSlider->SetImageTop(0);
    else if (m_Loc.m_CentreKind == kKindPlanet || m_Loc.m_CentreKind == kKindMoon)
        m_pSlider->SetImageTop(m_Loc.WestwardLongitude() ? 475 : 95);
}

// The west/east item needs sub-mode 2 and centre 3 or 301, the same condition under which
// StepFieldValue limits longitude degrees to 180. The north/south item depends on SurfaceOfBody
// alone.
void LocationPanel::UpdateHemisphereItems() {
    const bool earthOrMoon = m_Loc.m_CentreNumber == 3 || m_Loc.m_CentreNumber == 301;
    if (m_pLonMenu)
        m_pLonMenu->EnableMenuItem(kWestEastItem,
                                   MF_BYCOMMAND | (m_Loc.m_SubModeShown == 2 && earthOrMoon ? MF_ENABLED : MF_GRAYED));
    if (m_pLatMenu)
        m_pLatMenu->EnableMenuItem(kNorthSouthItem, MF_BYCOMMAND | (m_Loc.SurfaceOfBody() ? MF_ENABLED : MF_GRAYED));
}

// Brings menus and notify characters in line with the mode and centre. Items are deleted before
// they are inserted, so calling it repeatedly makes no duplicates.
void LocationPanel::UpdateModeMenus() {
    const long mode = m_Loc.m_Mode;
    const bool earthOrMoon = m_Loc.m_CentreNumber == 3 || m_Loc.m_CentreNumber == 301;
    for (auto [id, text] : {std::pair{433L, 270UL}, std::pair{448L, 271UL}})
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->SetNotifyChars(earthOrMoon ? SharedText(text) : "");
    // The units and surface distances of the mode, by position from the top.
    auto setUnits = [mode](CMenu* menu) {
        // All eight units are deleted without knowing the previous mode; DeleteMenu merely fails
        // for an item that is absent.
        for (UINT id : kUnitIds)
            menu->DeleteMenu(id, MF_BYCOMMAND);
        // Counts the inserted items and not the units, so the offered ones stay contiguous. Mode 5
        // skips metres and puts kilometres at position 0.
        UINT position = 0;
        for (int unit = 0; unit < kLocUnitCount; ++unit)
            if (LocationData::UnitOffered(mode, unit))
                menu->InsertMenu(position++, MF_BYPOSITION | MF_STRING, kUnitIds[unit], SharedText(kUnitCaptions + static_cast<unsigned long>(unit)));
        return position;
    };
    if (m_pDistMenu) {
        // In mode 1 the units fill positions 0 to 2 and the separator is at 3, so the first
        // surface item goes to 4.
        UINT position = setUnits(m_pDistMenu.get()) + 1;  // past the separator
        for (const SurfaceItem& item : kSurfaceItems)
            m_pDistMenu->DeleteMenu(item.id, MF_BYCOMMAND);
        for (const SurfaceItem& item : kSurfaceItems)
            if (item.mode == mode)
                m_pDistMenu->InsertMenu(position++, MF_BYPOSITION | MF_STRING, item.id, SharedText(item.caption));
        // Greys the three from-centre presets for asteroids and comets. This has to follow the
        // insertion, since new items start enabled. Outside mode 3 these items are not in the menu
        // and the calls change nothing.
        const bool smallBody = m_Loc.m_CentreKind == kKindAsteroid || m_Loc.m_CentreKind == kKindComet;
        for (UINT id : {kFromCentre2RItem, kFromCentre4RItem, kFromCentre8RItem})
            m_pDistMenu->EnableMenuItem(id, MF_BYCOMMAND | (smallBody ? MF_GRAYED : MF_ENABLED));
        m_pDistMenu->EnableByPath(SharedText(1501), mode == 3);
        m_pDistMenu->EnableByPath(SharedText(1502), mode == 4);
    }
    if (m_pDistStepMenu)
        setUnits(m_pDistStepMenu.get());
    // The unit edits report the letters of the units just put in the menus, which TypeUnit can
    // then turn into a unit.
    for (long id : {kDistUnitEdit, kDistStepUnitEdit})
        if (auto* edit = dynamic_cast<Edit*>(FindControl(id)))
            edit->SetNotifyChars(LocationData::UnitLetters(mode));
    if (auto* pop = dynamic_cast<ImgPopButton*>(FindControl(kPositionMenuButton)))
        if (NPMenu<POS>* menu = GetPosMenu(PosMenuIndex()))
            pop->SetMenu(menu, static_cast<int>(menu->GetMenuItemCount()), false);
    // A mode outside 0 to 9 has no column in kPathRules. The object menu then keeps its state,
    // while the menus above have already been updated.
    if (!m_pObjectMenu || mode < 0 || mode > 9)
        return;
    const int column = mode <= 2 ? 0 : mode == 3 ? 1 : mode == 4 ? 2 : mode <= 6 ? 3 : mode <= 8 ? 4 : 5;
    for (const PathRule& rule : kPathRules)
        m_pObjectMenu->EnableByPath(SharedText(rule.text), rule.state[column] != 0);
    // Paths 2460 and 203 depend on the centre number as well as the mode, so they cannot be rows
    // of kPathRules.
    const long number = m_Loc.m_CentreNumber;
    if (column == 0) {
        m_pObjectMenu->EnableByPath(SharedText(2460), number == 3);
        m_pObjectMenu->EnableByPath(SharedText(203), number == 3 || number == 2 || number == 301 || number == 4);
    } else if (column == 1 || column == 2) {
        m_pObjectMenu->EnableByPath(SharedText(203), false);
    }
}

}  // namespace QVGUI
