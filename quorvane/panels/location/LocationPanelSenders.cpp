// QVGUI::LocationPanel: the senders of the location to the engine and the fields read back
// from the controls.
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
#include "CmdIds.h"
#include "LocationPanelIds.h"

namespace QVGUI {

using namespace LocationPanelIds;

// Every sender below goes through here: the inner id names the request, and the dispatcher
// receives it wrapped in a CmdEngineRequest. The payload passes to the command and the panel keeps
// no pointer to it. The command is a local object, alive only until this method returns. Without a
// dispatcher nothing is run.
void LocationPanel::Send(unsigned long innerId, CmdDisp::CmdData* payload) {
    CmdDisp::Command command(static_cast<std::uint32_t>(innerId), 4, static_cast<std::uint32_t>(m_WindowId), payload);
    if (m_pDispatcher)
        m_pDispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
}

long LocationPanel::SendLocationMode() {
    // Runs before the pair is read, so the mode and sub-mode sent are those left by the defaults.
    ApplyModeDefaults();
    tPoint<long> value;
    value.x = m_Loc.m_Mode;
    value.y = m_Loc.m_SubMode;
    Send(CmdDisp::CmdSetLocationMode, new CmdDisp::TCmdData<tPoint<long>>(value));
    return 0;
}

// The centre goes out with an empty name; the last argument is 1 when the position name is the
// home one and 0 otherwise.
void LocationPanel::SendCentreObject() {
    SSO_ID centre(m_Loc.m_CentreKind, static_cast<std::int32_t>(m_Loc.m_CentreNumber), "",
                  m_Loc.m_PosNameId == kPosNameHome ? 1u : 0u);
    Send(CmdDisp::CmdSetCentreObject, new CmdDisp::TCmdData<SSO_ID>(centre));
}

// The payload carries a bare pointer, so the text is copied into a member buffer that outlives the
// temporary string from ReadText. Longer text is cut to the buffer size, and the next call
// overwrites the same buffer.
void LocationPanel::SendPositionName() {
    std::snprintf(m_PosNameBuf, sizeof m_PosNameBuf, "%s", ReadText(kPositionText).c_str());
    Send(CmdDisp::CmdLocationRequest, new CmdDisp::TCmdData<char*>(m_PosNameBuf));
}

void LocationPanel::AddAngleHistory(NPMenu<double>* menu, double value, bool longitude) {
    if (!menu)
        return;
    // Formatting is done on a copy so that the texts and position of m_Loc stay as they are. Both
    // angles may take the value because only one of them is formatted.
    LocationData texts = m_Loc;
    texts.m_Pos.lon = texts.m_Pos.lat = value;
    texts.Format(*this, longitude ? kTextLongitude : kTextLatitude);
    const std::string* t = longitude ? texts.m_LonText : texts.m_LatText;
    // The texts 10, 20, 30 and E give 10° 20' 30'' E; \xB0 is the degree sign in the Windows Latin
    // code page. The entry keeps the unrounded value beside its text.
    const std::string entry = t[0] + "\xB0 " + t[1] + "' " + t[2] + "'' " + t[3];
    menu->AddToHistory(entry.c_str(), value);
}

// Puts the values being left into the history menus, then sends the name and the position. It
// reads m_LastPos but does not assign it itself.
void LocationPanel::SendPosition() {
    LocationData& d = m_Loc;
    // An unknown unit tag counts as kilometres, which keeps the index within m_UnitFactor.
    const int unit = d.m_Pos.tag < kLocUnitCount ? d.m_Pos.tag : static_cast<int>(kUnitKilometers);
    // Only the copy is scaled; m_Pos.r stays in the user's unit.
    SphCoor sent = d.m_Pos;
    sent.r = d.m_Pos.r * d.m_UnitFactor[unit];
    // Angles count as equal when they agree after scaling and cutting: 1.0 and 1.000001 both give
    // 500000, while 1.000003 gives 500001.
    auto scaled = [](double angle) { return std::trunc(500000.0 * angle); };
    // A last angle of -999 or less means there is no earlier one to remember. While the spin is
    // held no entry is added, so a long press does not fill the history with intermediate values.
    if (d.m_LastPos.lon > -999 && scaled(d.m_Pos.lon) != scaled(d.m_LastPos.lon) && !m_SpinHeld[0])
        AddAngleHistory(m_pLonMenu.get(), d.m_LastPos.lon, true);
    if (d.m_LastPos.lat > -999 && scaled(d.m_Pos.lat) != scaled(d.m_LastPos.lat) && !m_SpinHeld[1])
        AddAngleHistory(m_pLatMenu.get(), d.m_LastPos.lat, false);
    const int lastUnit = d.m_LastPos.tag < kLocUnitCount ? d.m_LastPos.tag : static_cast<int>(kUnitKilometers);
    // The distances are compared in astronomical units to 1/1000 (the scaled values stay
    // within range for every unit).
    if (d.m_LastPos.r >= 0 && (d.m_Pos.r != d.m_LastPos.r || d.m_Pos.tag != d.m_LastPos.tag) &&
        std::trunc(1000.0 * sent.r) != std::trunc(1000.0 * d.m_LastPos.r * d.m_UnitFactor[lastUnit]) && !m_SpinHeld[2] &&
        m_pDistMenu) {
        // The entry shows the previous distance in its own unit with three decimals, so 1.5
        // becomes 1.500 followed by the unit name. The stored step keeps the full value and unit.
        char text[64];
        std::snprintf(text, sizeof text, "%-1.3f", d.m_LastPos.r);
        const std::string entry = std::string(text) + " " + d.m_UnitName[lastUnit];
        Facetra::Step old;
        old.unit = static_cast<std::uint8_t>(lastUnit);
        old.value = d.m_LastPos.r;
        m_pDistMenu->AddToHistory(entry.c_str(), old);
    }
    d.IsAtHome();
    SendPositionName();
    Send(CmdDisp::CmdSetPosition, new CmdDisp::TCmdData<SphCoor>(sent));
}

// The angle steps: the last copy goes to the history when the step changed beyond
// 1/500000 rad. The latitude's copy follows the sent step at once; the longitude's waits
// for the engine's next 76.
void LocationPanel::SendAngleStep(bool longitude) {
    // Shared by both angles. step and last are references into the location, so assigning to last
    // changes the remembered step itself.
    LocationData& d = m_Loc;
    Facetra::Step& step = longitude ? d.m_LonStep : d.m_LatStep;
    Facetra::Step& last = longitude ? d.m_LastLonStep : d.m_LastLatStep;
    NPMenu<double>* menu = longitude ? m_pLonStepMenu.get() : m_pLatStepMenu.get();
    if (std::trunc(500000.0 * step.value) != std::trunc(500000.0 * last.value) && menu) {
        // The old step is formatted in a copy, so the panel's current step texts are not
        // overwritten by it.
        LocationData texts = d;
        (longitude ? texts.m_LonStep : texts.m_LatStep) = last;
        texts.Format(*this, longitude ? kTextLonStep : kTextLatStep);
        const std::string* t = longitude ? texts.m_LonStepText : texts.m_LatStepText;
        const std::string entry = t[0] + "\xB0 " + t[1] + "' " + t[2] + "''";
        menu->AddToHistory(entry.c_str(), last.value);
    }
    // Has to come after the history block, which still needs the old value.
    if (!longitude)
        last = step;
    Send(longitude ? 76 : 77, new CmdDisp::TCmdData<Facetra::Step>(step));
}

void LocationPanel::SendLonStep() { SendAngleStep(true); }

void LocationPanel::SendLatStep() { SendAngleStep(false); }

void LocationPanel::SendDistStep() {
    LocationData& d = m_Loc;
    const Facetra::Step& now = d.m_DistStep;
    const Facetra::Step& last = d.m_LastDistStep;
    // As in SendPosition, unknown units are read as kilometres to keep the factor index in range.
    const int unit = now.unit < kLocUnitCount ? now.unit : static_cast<int>(kUnitKilometers);
    const int lastUnit = last.unit < kLocUnitCount ? last.unit : static_cast<int>(kUnitKilometers);
    // Both steps are brought to one scale before they are compared. With a factor of 1, a change
    // from 0.5 to 0.5004 cuts to 500 on both sides and adds nothing, while 0.5025 gives 502 and
    // adds the old step.
    if ((now.value != last.value || now.unit != last.unit) &&
        std::trunc(1000.0 * now.value * d.m_UnitFactor[unit]) != std::trunc(1000.0 * last.value * d.m_UnitFactor[lastUnit]) &&
        m_pDistStepMenu) {
        char text[64];
        std::snprintf(text, sizeof text, "%-1.3f", last.value);
        const std::string entry = std::string(text) + " " + d.m_UnitName[lastUnit];
        m_pDistStepMenu->AddToHistory(entry.c_str(), last);
    }
    // last refers to m_LastDistStep, so this copy must wait until the history entry has been made.
    d.m_LastDistStep = d.m_DistStep;
    Send(CmdDisp::CmdLocStepC, new CmdDisp::TCmdData<Facetra::Step>(d.m_DistStep));
}

void LocationPanel::SendApplyView() { Send(CmdDisp::CmdApplyView, new CmdDisp::TCmdData<int>(0)); }

void LocationPanel::SendTarget() {
    // In mode 0 no target is sent. In other modes the centre goes out with its name, unlike in
    // SendCentreObject.
    if (m_Loc.m_Mode == 0)
        return;
    SSO_ID target(m_Loc.m_CentreKind, static_cast<std::int32_t>(m_Loc.m_CentreNumber), m_Loc.m_CentreName.c_str());
    Send(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(target));
}

// ------------------------------------------------------------------ fields read back

bool LocationPanel::ParseLongitude() {
    // The result is kept before the refresh, which rewrites the four fields from the stored
    // longitude whether or not it changed. Input thus comes back in the panel's own format.
    const bool changed = m_Loc.ParseLongitude(ReadText(kLonDegreesEdit), ReadText(kLonMinutesEdit),
                                              ReadText(kLonSecondsEdit), ReadText(kLonLetterEdit));
    RefreshLongitude();
    return changed;
}

bool LocationPanel::ParseLatitude() {
    const bool changed = m_Loc.ParseLatitude(ReadText(kLatDegreesEdit), ReadText(kLatMinutesEdit),
                                             ReadText(kLatSecondsEdit), ReadText(kLatLetterEdit));
    RefreshLatitude();
    return changed;
}

// The fields are rewritten only when the distance was clamped; otherwise the user's typed text
// stays as it is.
bool LocationPanel::ParseDistance() {
    bool clamped = false;
    const bool changed = m_Loc.ParseDistance(ReadText(kDistEdit), CentreRadius(), &clamped);
    if (clamped)
        RefreshDistance();
    return changed;
}

// Takes no radius and reports no change; the fields are rewritten after each parse.
void LocationPanel::ParseDistStep() {
    m_Loc.ParseDistStep(ReadText(kDistStepEdit));
    RefreshDistStep();
}

void LocationPanel::ParseLatStep() {
    m_Loc.ParseLatStep(ReadText(kLatStepDegreesEdit), ReadText(kLatStepMinutesEdit), ReadText(kLatStepSecondsEdit));
    RefreshLatStep();
}

void LocationPanel::ParseLonStep() {
    m_Loc.ParseLonStep(ReadText(kLonStepDegreesEdit), ReadText(kLonStepMinutesEdit), ReadText(kLonStepSecondsEdit));
    RefreshLonStep();
}

// Equatorial radius of the current centre, or -1.0 when there is no pad or the engine's value is
// not finite. Callers must treat a radius that is not positive as unknown, as PickDistance does.
double LocationPanel::CentreRadius() const {
    NavigPadWnd* pad = NavigPadWnd::PadOf(this);
    if (!pad)
        return -1.0;
    const double radius =
        pad->GetOrbitane().GetRadiEq(SSO_ID(m_Loc.m_CentreKind, static_cast<std::int32_t>(m_Loc.m_CentreNumber)));
    // Turns NaN and infinity into the one value for unknown, so they do not reach the distance
    // arithmetic.
    return std::isfinite(radius) ? radius : -1.0;
}

// Like SetDefaultDistance, looks the radius up afresh on each call, so a changed centre takes
// effect at once.
bool LocationPanel::ClampDistance() { return m_Loc.ClampDistance(CentreRadius()); }

void LocationPanel::SetDefaultDistance() { m_Loc.SetDefaultDistance(CentreRadius()); }

}  // namespace QVGUI
