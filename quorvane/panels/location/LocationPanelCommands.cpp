// QVGUI::LocationPanel: the controls' commands (committed and typed fields, spins, the
// movement buttons and their ticks, the pop-up menus) and the menu picks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CFindLocation.h"
#include "CmdDispatcher.h"
#include "Edit.h"
#include "ImageButton.h"
#include "LocModMenu.h"
#include "LocationPanel.h"
#include "MainTimer.h"
#include "PanelStrings.h"
#include "PlaceZone.h"
#include "QuorvaneUnits.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "orbitane.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "LocationPanelIds.h"

namespace QVGUI {

using namespace LocationPanelIds;

namespace {


// Compares without regard to case. A null or empty text matches nothing, and both sides are cut to
// an unsigned byte because std::toupper is undefined for negative values other than EOF.
bool SameLetter(long typed, const char* text) {
    return text && text[0] && std::toupper(static_cast<int>(typed & 0xFF)) == std::toupper(static_cast<unsigned char>(text[0]));
}

}  // namespace

// ------------------------------------------------------------------ entry

BOOL LocationPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    // With m_bNotify clear, a command is turned away before it can touch the spin target, the
    // fields or the position.
    if (!m_bNotify)
        return FALSE;
    const UINT id = LOWORD(wParam);
    SetSpinTarget(static_cast<long>(id));
    // A commit is marked by an lParam equal to minus wParam: 430 with -430 commits the longitude
    // degrees. This must be tested before the switch, which would take the same id as typing. Zero
    // is ruled out because 0 equals -0.
    if (lParam == -static_cast<LPARAM>(wParam) && wParam != 0)
        return OnCommit(id) ? TRUE : FALSE;
    switch (id) {
        // The distance and distance-step numbers are absent from this list, so they are read on
        // commit or before an action that uses them and not checked per keystroke. Their unit
        // fields are here because a unit acts as soon as it is typed.
        case kLonDegreesEdit: case kLonMinutesEdit: case kLonSecondsEdit: case kLonLetterEdit:
        case kLonStepDegreesEdit: case kLonStepMinutesEdit: case kLonStepSecondsEdit:
        case kLatDegreesEdit: case kLatMinutesEdit: case kLatSecondsEdit: case kLatLetterEdit:
        case kLatStepDegreesEdit: case kLatStepMinutesEdit: case kLatStepSecondsEdit:
        case kDistUnitEdit: case kDistStepUnitEdit:
            OnTyping(id, lParam);
            return TRUE;
        case kLonSpin: case kLonStepSpin: case kLatSpin: case kLatStepSpin: case kDistSpin: case kDistStepSpin:
            // The high word of wParam names the edit to step, or is 0 for the spin's default. The
            // signed step travels in lParam, with 0 marking the end of the spinning.
            OnSpin(id, HIWORD(wParam), static_cast<long>(lParam));
            return TRUE;
        case kLonRunDownButton: case kLonStepDownButton: case kLonStopButton: case kLonStepUpButton:
        case kLonRunUpButton:
        case kLatRunDownButton: case kLatStepDownButton: case kLatStopButton: case kLatStepUpButton:
        case kLatRunUpButton:
        case kDistRunDownButton: case kDistStepDownButton: case kDistStopButton: case kDistStepUpButton:
        case kDistRunUpButton:
            OnMovement(id);
            return TRUE;
        case kModeMenuButton: OnModeMenu(static_cast<UINT>(lParam)); return TRUE;
        case kObjectMenuButton: OnObjectMenu(static_cast<UINT>(lParam)); return TRUE;
        case kPositionMenuButton: OnPositionMenu(static_cast<UINT>(lParam)); return TRUE;
        case kLonMenuButton: OnAngleMenu(true, static_cast<UINT>(lParam)); return TRUE;
        case kLonStepMenuButton: OnAngleStepMenu(true, static_cast<UINT>(lParam)); return TRUE;
        case kLatMenuButton: OnAngleMenu(false, static_cast<UINT>(lParam)); return TRUE;
        case kLatStepMenuButton: OnAngleStepMenu(false, static_cast<UINT>(lParam)); return TRUE;
        case kDistMenuButton: OnDistMenu(static_cast<UINT>(lParam)); return TRUE;
        case kDistStepMenuButton: OnDistStepMenu(static_cast<UINT>(lParam)); return TRUE;
        case kRefresh: DeferredRefresh(); return TRUE;
        default: return FALSE;
    }
}

// Position fields are sent on only when their parse succeeds, so a bad entry does not move the
// observer. Step fields are sent whatever the parse reports. The result says whether the id was
// one of the committed fields, and OnCommand turns it into its own answer.
bool LocationPanel::OnCommit(UINT id) {
    switch (id) {
        case kLonDegreesEdit: case kLonMinutesEdit: case kLonSecondsEdit: case kLonLetterEdit:
            if (ParseLongitude())
                SendPosition();
            return true;
        case kLatDegreesEdit: case kLatMinutesEdit: case kLatSecondsEdit: case kLatLetterEdit:
            if (ParseLatitude())
                SendPosition();
            return true;
        case kDistEdit:
            if (ParseDistance())
                SendPosition();
            return true;
        case kLonStepDegreesEdit: case kLonStepMinutesEdit: case kLonStepSecondsEdit:
            ParseLonStep();
            SendLonStep();
            return true;
        case kLatStepDegreesEdit: case kLatStepMinutesEdit: case kLatStepSecondsEdit:
            ParseLatStep();
            SendLatStep();
            return true;
        case kDistStepEdit:
            ParseDistStep();
            SendDistStep();
            return true;
        default:
            return false;
    }
}

// ------------------------------------------------------------------ typed fields

void LocationPanel::OnTyping(UINT id, LPARAM lParam) {
    const LocationData& d = m_Loc;
    const bool earthOrMoon = d.m_CentreNumber == 3 || d.m_CentreNumber == 301;
    const bool surfaceOfBody = d.SurfaceOfBody();
    // std::atol stops at the first character that is not part of a whole number and gives 0 for an
    // empty field, so a half-typed or cleared field passes the upper limits below.
    const long value = std::atol(ReadText(static_cast<long>(id)).c_str());
    // A value from 1 to 255 is taken as the character just typed. The letter and unit fields react
    // to nothing else.
    const bool typedChar = lParam > 0 && lParam < 256;
    switch (id) {
        case kLonDegreesEdit: case kLonStepDegreesEdit: {
            // Longitude on the Earth or the Moon in shown sub-mode 2 is a half circle with a
            // letter, so its degrees end at 180. Elsewhere, and for the step in all cases, they
            // end at 359.
            const long most = id == kLonDegreesEdit && earthOrMoon && d.m_SubModeShown == 2 ? 180 : 359;
            // At exactly 180 degrees there is no room for a fraction, so the minutes and seconds
            // are zeroed: 180 with 30 minutes showing becomes 180 00 00.
            if (most == 180 && value == 180)
                Quietly([&] {
                    SetControlText(kLonMinutesEdit, "00");
                    SetControlText(kLonSecondsEdit, "00");
                });
            if (value > most)
                Reject(static_cast<long>(id), most == 180 ? "180" : "359");
            return;
        }
        case kLonMinutesEdit: case kLonSecondsEdit: case kLonStepMinutesEdit: case kLonStepSecondsEdit: {
            // This comparison relies on the numbering of the ids: 431 and 432 belong to the
            // degrees in 430, while 438 and 439 belong to the step's degrees in 437.
            const long degrees = id <= kLonSecondsEdit ? kLonDegreesEdit : kLonStepDegreesEdit;
            const bool half = earthOrMoon && (id == kLonMinutesEdit || id == kLonSecondsEdit) && d.m_Pos.frame == 2;
            // The counterpart of the rule for degrees: a non-zero fraction beside the top value
            // pulls the degrees down by one. With the half circle, typing 5 minutes next to 180
            // leaves 179 and 5.
            if (value != 0 && ReadText(degrees) == (half ? "180" : "360"))
                Quietly([&] { SetControlText(degrees, half ? "179" : "359"); });
            if (value >= 60)
                Reject(static_cast<long>(id), "59");
            return;
        }
        case kLonLetterEdit:
            // The typed letter is matched against the first letter of shared texts 965 and 966,
            // and the whole text then replaces the field. OnAngleMenu compares the field with
            // these same texts, so the two places must keep using the same numbers.
            if (typedChar && earthOrMoon && d.m_SubModeShown == 2)
                for (unsigned long text : {965UL, 966UL})
                    if (SameLetter(lParam, SharedText(text)))
                        Quietly([&] { SetControlText(kLonLetterEdit, SharedText(text)); });
            return;
        case kLatDegreesEdit: case kLatStepDegreesEdit: {
            // On a body's surface the hemisphere is told by the letter and a step has no sign, so
            // both start at 0. Otherwise a latitude carries its own sign and may go down to -90.
            const bool zeroFloor = surfaceOfBody || id == kLatStepDegreesEdit;
            const long least = zeroFloor ? 0 : -90;
            const long minutes = id == kLatDegreesEdit ? kLatMinutesEdit : kLatStepMinutesEdit;
            // The ends of the range, 90 and where allowed -90, take no minutes or seconds.
            if (value == 90 || (least < 0 && value == least))
                Quietly([&] {
                    SetControlText(minutes, "00");
                    // The seconds are reached as the minutes' id plus one, so the ids 446 and 447,
                    // and likewise 453 and 454, must stay adjacent.
                    SetControlText(minutes + 1, "00");
                });
            // 95 is rejected with "90". Below the floor the replacement depends on it: -91 gives
            // "-90" where signs are allowed, and -5 gives "00" where they are not.
            if (value > 90)
                Reject(static_cast<long>(id), "90");
            else if (value < least)
                Reject(static_cast<long>(id), zeroFloor ? "00" : "-90");
            return;
        }
        case kLatMinutesEdit: case kLatSecondsEdit: case kLatStepMinutesEdit: case kLatStepSecondsEdit: {
            const long degrees = id <= kLatSecondsEdit ? kLatDegreesEdit : kLatStepDegreesEdit;
            // The step's minutes and seconds, 453 and 454, lie above all the latitude's own
            // fields, so one comparison tells them apart.
            const bool zeroFloor = surfaceOfBody || id >= kLatStepMinutesEdit;
            // A non-zero fraction moves the degrees one towards zero, from 90 to 89 or from -90 to
            // -89, so that the whole angle stays within the pole.
            if (value != 0) {
                const std::string shown = ReadText(degrees);
                if (shown == "90")
                    Quietly([&] { SetControlText(degrees, "89"); });
                else if (!zeroFloor && shown == "-90")
                    Quietly([&] { SetControlText(degrees, "-89"); });
            }
            if (value >= 60)
                Reject(static_cast<long>(id), "59");
            return;
        }
        case kLatLetterEdit:
            if (typedChar && surfaceOfBody) {
                const char ch = static_cast<char>(lParam);
                if (ch == 'N' || ch == 'n')
                    Quietly([&] { SetControlText(kLatLetterEdit, SharedText(967)); });
                else if (ch == 'S' || ch == 's')
                    Quietly([&] { SetControlText(kLatLetterEdit, SharedText(968)); });
            }
            return;
        case kDistUnitEdit:
            // TypeUnit tells whether the character changed anything; if not, nothing is redrawn or
            // sent. Its last argument selects the distance (false) or the distance step (true).
            // The distance is clamped before it is shown, so the field and the sent position
            // agree.
            if (typedChar && m_Loc.TypeUnit(static_cast<char>(lParam), false)) {
                ClampDistance();
                RefreshDistance();
                SendPosition();
            }
            return;
        case kDistStepUnitEdit:
            if (typedChar && m_Loc.TypeUnit(static_cast<char>(lParam), true)) {
                RefreshDistStep();
                SendDistStep();
            }
            return;
        default:
            return;
    }
}

// ------------------------------------------------------------------ spins

void LocationPanel::StepField(long field, long step) {
    // The hemisphere letters are not numbers and cannot be stepped, and a field whose control is
    // not found is left alone.
    if (field == kLonLetterEdit || field == kLatLetterEdit || !FindControl(field))
        return;
    const long value = m_Loc.StepFieldValue(static_cast<int>(field), ReadText(field), step);
    char text[32];
    // The new value is written as a plain whole number without leading zeros.
    std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
    Quietly([&] { SetControlText(field, text); });
}

void LocationPanel::OnSpin(UINT spin, UINT field, long step) {
    // The edit each spin serves by default, in the order of the spins' ids.
    static const long kDefaults[] = {kLonDegreesEdit, kLonStepDegreesEdit, kLatDegreesEdit,
                                     kLatStepDegreesEdit, kDistEdit, kDistStepEdit};
    // The table is indexed by the distance from kLonSpin, so the spins' ids must stay consecutive:
    // kLatSpin, 472, gives index 2 and the latitude degrees.
    long target = field != 0 ? static_cast<long>(field) : kDefaults[spin - kLonSpin];
    // The distance spins change the whole number and not a part of it, so any field named by the
    // caller is overridden by the default edit.
    if (spin >= kDistSpin)
        target = kDefaults[spin - kLonSpin];
    // A zero step ends the spinning. The value is sent here and not on the steps in between, which
    // merely update the fields and m_Loc. The held mark is cleared before the position goes out.
    if (step == 0) {
        switch (spin) {
            case kLonSpin: m_SpinHeld[0] = 0; SendPosition(); break;
            case kLatSpin: m_SpinHeld[1] = 0; SendPosition(); break;
            case kDistSpin: m_SpinHeld[2] = 0; SendPosition(); break;
            case kLonStepSpin: SendLonStep(); break;
            case kLatStepSpin: SendLatStep(); break;
            case kDistStepSpin: SendDistStep(); break;
            default: break;
        }
        return;
    }
    CWnd* control = FindControl(target);
    // The focus goes to the edit being stepped before its text changes, and is set once more at
    // the end in case the updates moved it.
    if (control && GetFocus() != control)
        control->SetFocus();
    switch (spin) {
        case kLonSpin:
            // Marks the longitude as held until the zero step arrives. Indexes 1 and 2 do the same
            // for latitude and distance; the step spins have no mark.
            m_SpinHeld[0] = 1;
            StepField(target, step);
            ParseLongitude();
            break;
        case kLonStepSpin:
            StepField(target, step);
            ParseLonStep();
            break;
        case kLatSpin:
            m_SpinHeld[1] = 1;
            StepField(target, step);
            ParseLatitude();
            break;
        case kLatStepSpin:
            StepField(target, step);
            ParseLatStep();
            break;
        case kDistSpin:
            m_SpinHeld[2] = 1;
            // The field is read first so that a number typed but not committed is the one that is
            // stepped. The step is added in the distance's current unit, then clamped and shown.
            ParseDistance();
            m_Loc.m_Pos.r += static_cast<double>(step);
            ClampDistance();
            RefreshDistance();
            break;
        case kDistStepSpin:
            ParseDistStep();
            m_Loc.StepDistStep(static_cast<double>(step));
            RefreshDistStep();
            break;
        default:
            return;
    }
    if (control)
        control->SetFocus();
}

// ------------------------------------------------------------------ movement

void LocationPanel::StopRun(Run run) {
    // Indexed by Run, like kTicks in StartRun, so both tables must follow the order of that
    // enumeration.
    static const long kButtons[kRunCount] = {kLonRunUpButton,  kLonRunDownButton,  kLatRunUpButton,
                                             kLatRunDownButton, kDistRunUpButton, kDistRunDownButton};
    // The item is passed by address. StartRun calls this for the opposite direction without
    // checking that it runs, so an empty slot is a normal input.
    StopTimerSubscription(&m_RunItems[run], m_pAppDispatcher, kButtons[run], this);
}

// The run buttons work as toggles: pressing one whose slot is filled stops that run and does
// nothing more. Otherwise the opposite run is stopped first, so that two ticks do not pull the
// same coordinate both ways.
void LocationPanel::StartRun(Run run, Run opposite, long button) {
    if (m_RunItems[run]) {
        StopRun(run);
        return;
    }
    StopRun(opposite);
    // Value and step are read from the fields before the first tick, so the run sets out from what
    // the user sees, including text not yet committed.
    switch (run) {
        case kLonUp: case kLonDown: ParseLongitude(); ParseLonStep(); break;
        case kLatUp: case kLatDown: ParseLatitude(); ParseLatStep(); break;
        default: ParseDistance(); ParseDistStep(); break;
    }
    if (!m_pAppDispatcher)
        return;
    using Tick = long (LocationPanel::*)(unsigned long, CmdDisp::CmdData*);
    static const Tick kTicks[kRunCount] = {&LocationPanel::TickLonUp,  &LocationPanel::TickLonDown,
                                           &LocationPanel::TickLatUp,  &LocationPanel::TickLatDown,
                                           &LocationPanel::TickDistUp, &LocationPanel::TickDistDown};
    // The item binds this panel to the tick method of the wanted run. It belongs to this function
    // until the dispatcher accepts it.
    auto* item = new CmdDisp::THandlesrItem<LocationPanel>(static_cast<std::uint32_t>(m_WindowId), this, kTicks[run]);
    CmdDisp::TCmdData<CmdDisp::HandlersItem*> payload(item);
    // Zero means the subscription was accepted. Any other result leaves the item here to be
    // deleted, with the button unlatched and the slot empty, so the next press tries again.
    if (m_pAppDispatcher->Run(CmdDisp::CmdTimerSubscribe, 12, &payload, 0) != 0) {
        delete item;  // nobody took it
        return;
    }
    if (auto* b = dynamic_cast<ImageButton*>(FindControl(button)))
        b->Latch();
    // A filled slot is what marks the run as going, and it is the handle StopRun needs to end it.
    m_RunItems[run] = item;
}

void LocationPanel::OnMovement(UINT id) {
    LocationData& d = m_Loc;
    switch (id) {
        case kLonRunDownButton: StartRun(kLonDown, kLonUp, kLonRunDownButton); return;
        case kLonRunUpButton: StartRun(kLonUp, kLonDown, kLonRunUpButton); return;
        case kLatRunDownButton: StartRun(kLatDown, kLatUp, kLatRunDownButton); return;
        case kLatRunUpButton: StartRun(kLatUp, kLatDown, kLatRunUpButton); return;
        case kDistRunDownButton: StartRun(kDistDown, kDistUp, kDistRunDownButton); return;
        case kDistRunUpButton: StartRun(kDistUp, kDistDown, kDistRunUpButton); return;
        // A single step ends both runs of its coordinate first, as a tick would otherwise go on
        // moving the value. The fields are then read, changed once in m_Loc, written back and
        // sent.
        case kLonStepDownButton: case kLonStepUpButton:
            StopRun(kLonDown);
            StopRun(kLonUp);
            ParseLongitude();
            ParseLonStep();
            d.m_Pos.lon += id == kLonStepUpButton ? d.m_LonStep.value : -d.m_LonStep.value;
            RefreshLongitude();
            SendPosition();
            return;
        case kLonStopButton:
            StopRun(kLonDown);
            StopRun(kLonUp);
            StopRun(kLatDown);
            StopRun(kLatUp);
            return;
        case kLatStepDownButton: case kLatStepUpButton:
            StopRun(kLatDown);
            StopRun(kLatUp);
            ParseLatitude();
            ParseLatStep();
            // Latitude does not wrap: from 85 degrees a step of 10 would reach 95, so it is held
            // at the limit on either side.
            d.m_Pos.lat = std::clamp(d.m_Pos.lat + (id == kLatStepUpButton ? d.m_LatStep.value : -d.m_LatStep.value),
                                     -kHalfPiTruncated, kHalfPiTruncated);
            RefreshLatitude();
            SendPosition();
            return;
        case kLatStopButton:
            StopRun(kLatDown);
            StopRun(kLatUp);
            return;
        case kDistStepDownButton: case kDistStepUpButton: {
            StopRun(kDistDown);
            StopRun(kDistUp);
            ParseDistance();
            ParseDistStep();
            // The step may be in another unit than the distance and must be converted before they
            // are added: 500 kilometres on a distance held in thousands of kilometres counts as
            // 0.5.
            const double step = d.ConvertUnit(d.m_DistStep.value, d.m_DistStep.unit, d.m_Pos.tag);
            d.m_Pos.r += id == kDistStepUpButton ? step : -step;
            ClampDistance();
            RefreshDistance();
            SendPosition();
            return;
        }
        case kDistStopButton:
            StopRun(kDistDown);
            StopRun(kDistUp);
            return;
        default:
            return;
    }
}

namespace {
// Shared end of all the ticks. A non-zero stop is the id of a control, posted as an ordinary press
// with lParam 0, so OnCommand handles it after the tick has returned and the subscription is not
// dropped from inside its own call. The new position is sent either way.
long TickOf(LocationPanel* panel, unsigned stop) {
    if (stop)
        panel->PostIfWindow(WM_COMMAND, stop, 0);
    panel->SendPosition();
    return 0;
}
}  // namespace

long LocationPanel::TickLonUp(unsigned long, CmdDisp::CmdData*) { return TickOf(this, m_Loc.TickLongitude(1)); }
long LocationPanel::TickLonDown(unsigned long, CmdDisp::CmdData*) { return TickOf(this, m_Loc.TickLongitude(-1)); }
long LocationPanel::TickLatUp(unsigned long, CmdDisp::CmdData*) { return TickOf(this, m_Loc.TickLatitude(1)); }
long LocationPanel::TickLatDown(unsigned long, CmdDisp::CmdData*) { return TickOf(this, m_Loc.TickLatitude(-1)); }
// The centre's radius is asked for on each tick and not stored at the start, so a run follows a
// change of the central body.
long LocationPanel::TickDistUp(unsigned long, CmdDisp::CmdData*) {
    return TickOf(this, m_Loc.TickDistance(1, CentreRadius()));
}
long LocationPanel::TickDistDown(unsigned long, CmdDisp::CmdData*) {
    return TickOf(this, m_Loc.TickDistance(-1, CentreRadius()));
}

// ------------------------------------------------------------------ pop-up menus

void LocationPanel::OnModeMenu(UINT item) {
    if (!m_pModeMenu || !m_pModeMenu->m_data.Has(item))
        return;
    // A mode item's value is a pair of 32-bit integers, the sub-mode first and the mode second.
    const auto* value = static_cast<const std::int32_t*>(m_pModeMenu->m_data[item].value);
    if (!value)
        return;
    LocationData& d = m_Loc;
    d.m_ModeText = m_pModeMenu->m_data.GetText(item);
    const long subMode = value[0], mode = value[1];
    // Picking the current mode again refreshes the stored text but does not reset the position.
    if (subMode == d.m_SubMode && mode == d.m_Mode)
        return;
    // The shown sub-mode must change along with the real one, because OnTyping takes the
    // longitude's range from it.
    d.m_SubMode = d.m_SubModeShown = subMode;
    d.m_Mode = mode;
    RefreshMode();
    // The mode goes out before the position, which SetModeDefaults then fills in for that mode.
    // Target and view follow once both are known.
    SendLocationMode();
    d.SetModeDefaults(false, CentreRadius());
    SendPosition();
    SendTarget();
    SendApplyView();
}

void LocationPanel::OnObjectMenu(UINT item) {
    // Finding an object is handed to the dispatcher and leaves the centre unchanged here. It is
    // tested first because it does not need the object menu to exist.
    if (item == kFindItem) {
        if (m_pAppDispatcher) {
            CmdDisp::TCmdData<long> payload(0);
            m_pAppDispatcher->Run(CmdDisp::CmdFind, 4, &payload, 0);
        }
        return;
    }
    if (!m_pObjectMenu)
        return;
    const LO* value = m_pObjectMenu->GetItemValue(item);
    if (!value)
        return;
    LocationData& d = m_Loc;
    // Picking the present centre again must not throw the user's position back to the defaults.
    if (value->type == d.m_CentreKind && value->number == d.m_CentreNumber)
        return;
    d.m_CentreKind = value->type;
    d.m_CentreNumber = value->number;
    d.m_CentreName = m_pObjectMenu->m_data.GetText(item);
    // The kind and number are already those of the new centre when CentreRadius is called; moved
    // further up, this line would work with the old ones.
    d.SetModeDefaults(false, CentreRadius());
    RefreshCentre();
    SendCentreObject();
    SendPosition();
    SendTarget();
}

void LocationPanel::OnPositionMenu(UINT item) {
    LocationData& d = m_Loc;
    switch (item) {
        case kInverseItem:
            d.InverseCurrent();
            RefreshPositionName();
            SendPosition();
            return;
        case kPosNameHome:
            GoHome();
            return;
        case kPosNameFound: {
            // Four centres have a dialog: 2, 3, 301 and 4 become kinds 0, 1, 2 and 3. With any
            // other centre the item does nothing.
            int kind = -1;
            switch (d.m_CentreNumber) {
                case 2: kind = 0; break;
                case 3: kind = 1; break;
                case 301: kind = 2; break;
                case 4: kind = 3; break;
                default: return;
            }
            CFindLocation dialog(259, nullptr, kind);
            // Cancelling the dialog leaves position and name as they were.
            if (dialog.DoModal() == IDOK)
                TakeFoundPlace(dialog.m_Latitude, dialog.m_Longitude, dialog.m_Name, dialog.m_Country);
            return;
        }
        default:
            break;
    }
    NPMenu<POS>* menu = GetPosMenu(PosMenuIndex());
    const POS* entry = menu ? menu->GetItemValue(item) : nullptr;
    if (!entry)
        return;
    // Menu entries hold degrees while m_Pos holds radians. The exact comparison works for a
    // repeated pick because the same entry converts to the same doubles.
    const double lon = entry->longitude * kRadiansPerDegree, lat = entry->latitude * kRadiansPerDegree;
    if (lon == d.m_Pos.lon && lat == d.m_Pos.lat)
        return;
    // The position being left is saved to the menu's history, converted back to degrees, before it
    // is overwritten below. One without a caption is not saved, as there would be no text to list
    // it under. The menu cannot be null here, since an entry was found in it.
    if (!d.m_PosCaption.empty()) {
        POS previous;
        previous.longitude = static_cast<float>(d.m_Pos.lon * kDegreesPerRadian);
        previous.latitude = static_cast<float>(d.m_Pos.lat * kDegreesPerRadian);
        previous.surface = d.m_Pos.frame;
        previous.body = static_cast<std::int32_t>(d.m_CentreNumber);
        menu->AddToHistory(d.m_PosCaption.c_str(), previous);
    }
    d.m_Pos.lon = lon;
    d.m_Pos.lat = lat;
    d.m_PosNameId = static_cast<long>(item);
    d.m_Pos.frame = static_cast<std::uint8_t>(entry->surface & 0xFF);
    RefreshPositionName();
    SendPosition();
}

void LocationPanel::TakeFoundPlace(double latitude, double longitude, const std::string& name,
                                   const std::string& country) {
    LocationData& d = m_Loc;
    // Places west of zero arrive as negative radians, while the panel counts from 0 to a full
    // circle: -0.5 becomes about 5.783.
    d.m_Pos.lon = longitude < 0 ? longitude + kLocFullCircle : longitude;
    d.m_Pos.lat = latitude;
    d.m_PosCaption = name;
    d.m_PosNameId = kPosNameFound;
    RefreshPositionName();
    SendPosition();
    // A place on the Earth keeps its own clock: the window takes the zone of the place.
    TIME_ZONE_INFORMATION zone{};
    // The lookup runs only for planet number 3 and uses the longitude as it came, with its sign.
    // If it finds no zone, the window keeps its present one.
    if (d.m_CentreKind == kKindPlanet && d.m_CentreNumber == 3 &&
        ZoneInformationOfPlace(latitude, longitude, country, zone))
        Send(CmdDisp::CmdSetTimeZone, new CmdDisp::TCmdData<Facetra::TimeZone>(WindowZoneOf(zone)));
}

void LocationPanel::OnAngleMenu(bool longitude, UINT item) {
    LocationData& d = m_Loc;
    // "W/E" and "N/S" swap the hemisphere letter, then the fields are read again.
    const long letterField = longitude ? kLonLetterEdit : kLatLetterEdit;
    const unsigned long first = longitude ? 965 : 967, second = longitude ? 966 : 968;
    // An item is tried as the hemisphere switch, then as a command of PickLongitude or
    // PickLatitude, then as a menu entry with a value. One that fits none returns before anything
    // is redrawn or sent.
    if (item == (longitude ? kWestEastItem : kNorthSouthItem)) {
        const std::string shown = ReadText(letterField);
        if (shown == SharedText(first))
            Quietly([&] { SetControlText(letterField, SharedText(second)); });
        else if (shown == SharedText(second))
            Quietly([&] { SetControlText(letterField, SharedText(first)); });
        // Swapping the letter changes just the text; this parse carries it into m_Loc, and without
        // it the refresh below would write the old hemisphere back.
        longitude ? ParseLongitude() : ParseLatitude();
    } else if (!(longitude ? PickLongitude(item) : PickLatitude(item))) {
        NPMenu<double>* menu = longitude ? m_pLonMenu.get() : m_pLatMenu.get();
        const double* value = menu ? menu->GetItemValue(item) : nullptr;
        if (!value)
            return;
        (longitude ? d.m_Pos.lon : d.m_Pos.lat) = *value;
    }
    if (longitude)
        RefreshLongitude();
    else
        RefreshLatitude();
    RefreshPositionName();
    SendPosition();
}

void LocationPanel::OnAngleStepMenu(bool longitude, UINT item) {
    LocationData& d = m_Loc;
    Facetra::Step& step = longitude ? d.m_LonStep : d.m_LatStep;
    NPMenu<double>* menu = longitude ? m_pLonStepMenu.get() : m_pLatStepMenu.get();
    // A longitude step may span the full circle, a latitude step no more than a quarter of it.
    const double limit = longitude ? kLocFullCircle : kHalfPiTruncated;
    // PickAngleStep gets the step's value by reference and changes it in place. When it declines
    // the item, the value comes from the menu entry instead, and an item without one leaves the
    // step unsent.
    if (!PickAngleStep(item, step.value, limit)) {
        const double* value = menu ? menu->GetItemValue(item) : nullptr;
        if (!value)
            return;
        step.value = *value;
    }
    if (longitude) {
        RefreshLonStep();
        SendLonStep();
    } else {
        RefreshLatStep();
        SendLatStep();
    }
}

void LocationPanel::OnDistMenu(UINT item) {
    // The typed number is read first so that a pick which builds on the current distance, such as
    // a change of unit, starts from what is shown.
    ParseDistance();
    if (!PickDistance(item)) {
        const Facetra::Step* value = m_pDistMenu ? m_pDistMenu->GetItemValue(item) : nullptr;
        if (!value)
            return;
        // An entry sets number and unit together, since either alone would mean a different
        // distance. The clamp below then applies to entries as it does to typed values.
        m_Loc.m_Pos.r = value->value;
        m_Loc.m_Pos.tag = value->unit;
    }
    ClampDistance();
    RefreshDistance();
    SendPosition();
}

void LocationPanel::OnDistStepMenu(UINT item) {
    ParseDistStep();
    if (!PickDistStepUnit(item)) {
        const Facetra::Step* value = m_pDistStepMenu ? m_pDistStepMenu->GetItemValue(item) : nullptr;
        if (!value)
            return;
        // The whole step is copied, value and unit. Unlike the distance, it is shown and sent
        // without a clamp.
        m_Loc.m_DistStep = *value;
    }
    RefreshDistStep();
    SendDistStep();
}

// ------------------------------------------------------------------ picks

bool LocationPanel::PickLongitude(UINT command) { return m_Loc.PickLongitude(command); }

bool LocationPanel::PickLatitude(UINT command) { return m_Loc.PickLatitude(command); }

// Works on the value handed in and on no panel state, which lets OnAngleStepMenu use it for both
// steps with different limits.
bool LocationPanel::PickAngleStep(UINT command, double& value, double limit) {
    return LocationData::PickAngleStep(command, value, limit);
}

// The radius is passed along because the distance items include some counted in radii of the
// central body.
bool LocationPanel::PickDistance(UINT command) { return m_Loc.PickDistance(command, CentreRadius()); }

bool LocationPanel::PickDistStepUnit(UINT command) { return m_Loc.PickDistStepUnit(command); }

}  // namespace QVGUI
