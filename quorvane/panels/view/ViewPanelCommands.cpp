// QVGUI::ViewPanel: the commands of the controls (edits, spins, pop-up menus, the view-mode
// button, single steps and the eight movements on the main timer).
#include <algorithm>
#include <cmath>

#include "CmdDispatcher.h"
#include "Edit.h"
#include "ImageButton.h"
#include "MainTimer.h"
#include "Spin.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ViewPanel.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "ViewPanelIds.h"

namespace QVGUI {

using namespace ViewPanelIds;

namespace {

// Turns the WM_COMMAND messages of the panel's edits, spins, menus and buttons into changes of the
// working values in m_values, and sends those values on. OnCommand is the single entry: it aims
// the spins at the focused edit, then passes the message to a handler for commits, typing, spins,
// menus, single steps or movements. Most handlers read typed text into the working value, change
// it, rewrite the edit and call a Send method. Movements run from timer ticks instead:
// StartMovement reads the edits once and subscribes, Tick advances the value, and a tick that must
// end the movement posts a stop command back to OnCommand.
bool IsLongitudeEdit(UINT id) { return id >= kLonHours && id <= kLonSeconds; }
bool IsLatitudeEdit(UINT id) { return id >= kLatDegrees && id <= kLatSeconds; }
bool IsRollEdit(UINT id) { return id >= kRollDegrees && id <= kRollSeconds; }
bool IsLongitudeStepEdit(UINT id) { return id >= kLonStepHours && id <= kLonStepSeconds; }
bool IsLatitudeStepEdit(UINT id) { return id >= kLatStepDegrees && id <= kLatStepSeconds; }
bool IsRollStepEdit(UINT id) { return id >= kRollStepDegrees && id <= kRollStepSeconds; }

}  // namespace

// The low word of wParam names the control. What lParam holds depends on the control: the chosen
// item for a menu button, the change for a spin, and minus the control's own id for a committed
// edit.
BOOL ViewPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Until the panel is ready every command is refused, the deferred refresh included, so text
    // changes made while it is being set up are not taken for typing.
    if (!m_ready)
        return FALSE;
    const UINT id = LOWORD(wParam);
    // Done before any dispatch, so whichever message comes from the focused edit also aims its
    // spin at that edit.
    PointSpins(id);
    // A commit is recognised by lParam being the negated id: edit 600 would commit with -600. This
    // test must precede the switch and the edit ranges below, which would read the same message
    // differently. Id 0 is excluded because 0 equals its own negation, so a plain message with
    // lParam 0 would match.
    if (id != 0 && lParam == -static_cast<LPARAM>(id)) {
        OnCommit(id);
        return TRUE;
    }
    switch (id) {
        case kHoldButton: ToggleViewMode(); return TRUE;
        case kViewModeMenuButton: case kCoordinateFrameMenuButton: case kBasePlaneMenuButton:
            OnFrameMenu(id, static_cast<UINT>(lParam));
            return TRUE;
        case kObjectMenuButton: OnObjectMenu(static_cast<UINT>(lParam)); return TRUE;
        case kLonMenuButton: case kLatMenuButton: case kRollMenuButton: case kZoomMenuButton:
        case kZoomStepMenuButton: case kLonStepMenuButton: case kLatStepMenuButton: case kRollStepMenuButton:
            OnNumberMenu(id, static_cast<UINT>(lParam));
            return TRUE;
        case kLonUpButton: StartMovement(kLonUp); return TRUE;
        case kLonDownButton: StartMovement(kLonDown); return TRUE;
        case kLatUpButton: StartMovement(kLatUp); return TRUE;
        case kLatDownButton: StartMovement(kLatDown); return TRUE;
        case kRollUpButton: StartMovement(kRollUp); return TRUE;
        case kRollDownButton: StartMovement(kRollDown); return TRUE;
        case kZoomInButton: StartMovement(kZoomIn); return TRUE;
        case kZoomOutButton: StartMovement(kZoomOut); return TRUE;
        case kLonStepUpButton: SingleStep(kLonUp); return TRUE;
        case kLonStepDownButton: SingleStep(kLonDown); return TRUE;
        case kLatStepUpButton: SingleStep(kLatUp); return TRUE;
        case kLatStepDownButton: SingleStep(kLatDown); return TRUE;
        case kRollStepUpButton: SingleStep(kRollUp); return TRUE;
        case kRollStepDownButton: SingleStep(kRollDown); return TRUE;
        case kZoomStepInButton: SingleStep(kZoomIn); return TRUE;
        case kZoomStepOutButton: SingleStep(kZoomOut); return TRUE;
        case kLonStopButton:
            // The longitude stop ends all four direction movements, so a latitude movement can be
            // ended through it as well; the latitude stop ends only its own two.
            for (Movement m : {kLonUp, kLonDown, kLatUp, kLatDown})
                StopMovement(m);
            return TRUE;
        case kLatStopButton:
            StopMovement(kLatUp);
            StopMovement(kLatDown);
            return TRUE;
        case kRollStopButton:
            StopMovement(kRollUp);
            StopMovement(kRollDown);
            return TRUE;
        case kZoomStopButton:
            StopMovement(kZoomIn);
            StopMovement(kZoomOut);
            return TRUE;
        case kZoomSpin: case kZoomStepSpin: OnZoomSpin(id, static_cast<long>(lParam)); return TRUE;
        // The high word carries the edit to change, because one spin serves all the fields of its
        // angle.
        case kLonSpin: case kLatSpin: case kRollSpin: case kLonStepSpin: case kLatStepSpin: case kRollStepSpin:
            OnAngleSpin(id, HIWORD(wParam), static_cast<long>(lParam));
            return TRUE;
        case kRefresh: DeferredRefresh(); return TRUE;
        case kApplyPair:
            m_values.longitude.working = m_pair[0];
            // Only the latitude is limited here; a value beyond either end becomes
            // kViewLatitudeLimit with its sign kept, while the longitude is taken as it came.
            m_values.latitude.working = std::clamp(m_pair[1], -kViewLatitudeLimit, kViewLatitudeLimit);
            RefreshLongitude();
            RefreshLatitude();
            SendDirection();
            return TRUE;
        default: break;
    }
    // Ids that the switch handled never get here, even if they lie inside these ranges.
    // Notifications other than EN_CHANGE are swallowed, so the base class does not see them.
    if ((id >= kLonHours && id <= kRollSeconds) || (id >= kLonStepHours && id <= kRollStepSeconds)) {
        if (HIWORD(wParam) == EN_CHANGE)
            OnTyping(id);
        return TRUE;
    }
    return BasePanel::OnCommand(wParam, lParam);
}

// ------------------------------------------------------------------ edits

void ViewPanel::PointSpins(UINT id) {
    // Does nothing unless the control that sent the message has the focus, so texts written by the
    // panel into other edits do not move a spin away from the field the user is in.
    CWnd* focus = GetFocus();
    if (!focus || focus->GetDlgCtrlID() != static_cast<int>(id))
        return;
    const std::optional<SpinTarget> target = SpinTargetOf(static_cast<int>(id));
    if (!target)
        return;
    // The edit's id becomes the spin's command code, which OnAngleSpin later receives as its
    // target.
    if (auto* spin = dynamic_cast<Spin*>(FindControl(target->spin)))
        spin->SetCommandCode(target->edit);
}

// Sends only when the matching Read method reports a new value, so leaving an untouched edit
// causes no command.
void ViewPanel::OnCommit(UINT id) {
    if (IsLongitudeEdit(id) || IsLatitudeEdit(id)) {
        // Both angles are read into variables first because they are sent together. Writing the
        // two calls directly around || would skip the latitude whenever the longitude had changed,
        // and its typed text would be missing from the command.
        const bool lon = ReadLongitude();
        const bool lat = ReadLatitude();
        if (lon || lat)
            SendDirection();
    } else if (IsLongitudeStepEdit(id)) {
        if (ReadLongitudeStep())
            SendLongitudeStep();
    } else if (IsLatitudeStepEdit(id)) {
        if (ReadLatitudeStep())
            SendLatitudeStep();
    } else if (IsRollEdit(id)) {
        if (ReadRoll())
            SendRoll();
    } else if (IsRollStepEdit(id)) {
        if (ReadRollStep())
            SendRollStep();
    } else if (id == kZoomEdit) {
        if (ReadZoom())
            SendZoom();
    } else if (id == kZoomStepEdit) {
        if (ReadZoomStep())
            SendZoomStep();
    }
}

// Checks a field on each change of its text and writes back whatever corrections result, which may
// concern more than one edit. Latitude minutes and seconds, and those of its step, are checked
// together with the degrees beside them.
void ViewPanel::OnTyping(UINT id) {
    const int edit = static_cast<int>(id);
    std::string degrees;
    if (id == kLatMinutes || id == kLatSeconds)
        degrees = ReadText(kLatDegrees);
    else if (id == kLatStepMinutes || id == kLatStepSeconds)
        degrees = ReadText(kLatStepDegrees);
    const std::vector<EditCorrection> corrections =
        CheckTypedText(edit, ReadText(static_cast<long>(id)), degrees, m_values.Celestial());
    for (const EditCorrection& correction : corrections) {
        // Written as typed by the user: the group still counts as edited.
        const auto written = m_written.find(correction.id);
        // The panel's own last text is saved because WriteText records the correction as the
        // panel's. If the panel wrote 12, the user typed 75 and the correction were 59, the record
        // stays 12, so the group still differs and is read on commit. An edit with no record
        // before is left with none.
        const std::string kept = written != m_written.end() ? written->second : std::string();
        WriteText(correction.id, correction.text);
        if (written != m_written.end())
            m_written[correction.id] = kept;
        else
            m_written.erase(correction.id);
        SelectAll(correction.id);
    }
}

// A nonzero delta changes one field and the working value but sends nothing; a delta of 0 closes
// the spin and sends the result once. The Read results are ignored at the end because the working
// value already holds the spun number from the earlier steps.
void ViewPanel::OnAngleSpin(UINT spin, UINT target, long delta) {
    if (delta == 0) {
        switch (spin) {
            case kLonSpin: case kLatSpin:
                ReadLongitude();
                ReadLatitude();
                SendDirection();
                break;
            case kLonStepSpin: ReadLongitudeStep(); SendLongitudeStep(); break;
            case kLatStepSpin: ReadLatitudeStep(); SendLatitudeStep(); break;
            case kRollSpin: ReadRoll(); SendRoll(); break;
            case kRollStepSpin: ReadRollStep(); SendRollStep(); break;
            default: break;
        }
        return;
    }
    if (target == 0)
        return;
    // The target must belong to this very spin; otherwise a wrong command code would change a
    // field of another angle.
    const std::optional<SpinTarget> served = SpinTargetOf(static_cast<int>(target));
    if (!served || served->spin != static_cast<int>(spin))
        return;
    const std::optional<std::string> text = SpinText(static_cast<int>(target), ReadText(static_cast<long>(target)),
                                                     static_cast<int>(delta), m_values.Celestial());
    if (!text)
        return;
    // A spun number is the user's: the group is read again as edited.
    WriteText(static_cast<long>(target), *text);
    // Removing the record that WriteText just made lets the Read call below see the group as
    // edited. With it left in place the spun text would count as the panel's own and the working
    // value would stay behind.
    m_written.erase(static_cast<long>(target));
    if (IsLongitudeEdit(target))
        ReadLongitude();
    else if (IsLatitudeEdit(target))
        ReadLatitude();
    else if (IsLongitudeStepEdit(target))
        ReadLongitudeStep();
    else if (IsLatitudeStepEdit(target))
        ReadLatitudeStep();
    else if (IsRollEdit(target))
        ReadRoll();
    else if (IsRollStepEdit(target))
        ReadRollStep();
}

// Zoom spins work on the number rather than on the text of a field. As with the angles, a delta of
// 0 sends and other deltas only change the working value and the edit.
void ViewPanel::OnZoomSpin(UINT spin, long delta) {
    if (spin == kZoomSpin) {
        if (delta == 0) {
            ReadZoom();
            SendZoom();
            return;
        }
        // Read first so that the change starts from what is typed, not from the last value sent.
        ReadZoom();
        const double zoom = m_values.zoom.working + static_cast<double>(delta);
        // A change that would leave the range is dropped whole: half a unit below kMaxZoom, a
        // delta of 1 changes nothing. The zoom step below is clamped instead, so the same delta
        // there lands on kMaxZoomStep.
        if (zoom >= kMinZoom && zoom <= kMaxZoom)
            m_values.zoom.working = zoom;
        RefreshZoom();
        SelectAll(kZoomEdit);
        return;
    }
    if (delta == 0) {
        ReadZoomStep();
        SendZoomStep();
        return;
    }
    ReadZoomStep();
    m_values.zoomStep.working = std::clamp(m_values.zoomStep.working + static_cast<double>(delta), kMinZoomStep, kMaxZoomStep);
    RefreshZoomStep();
    SelectAll(kZoomStepEdit);
}

// ------------------------------------------------------------------ menus and buttons

void ViewPanel::OnNumberMenu(UINT button, UINT item) {
    // Each choice is tried as a built-in item first and then as a value kept in the button's menu.
    // An item that is neither returns before anything is sent. A missing menu only rules out the
    // second way.
    NPMenu<double>* menu = GetNumberMenu(static_cast<long>(button));
    auto history = [menu, item](double& value) {
        const double* kept = menu ? menu->GetItemValue(item) : nullptr;
        if (!kept)
            return false;
        value = *kept;
        return true;
    };
    auto fixed = [](std::optional<double> table, double& value) {
        if (!table)
            return false;
        value = *table;
        return true;
    };
    switch (button) {
        case kLonMenuButton:
            if (!fixed(LongitudeMenuValue(item), m_values.longitude.working) && !history(m_values.longitude.working))
                return;
            // Only the other angle is read, since both go out in one command. Reading the
            // longitude here could replace the chosen value with text still standing in its edit.
            ReadLatitude();
            RefreshLongitude();
            SendDirection();
            return;
        case kLatMenuButton:
            if (!fixed(LatitudeMenuValue(item), m_values.latitude.working) && !history(m_values.latitude.working))
                return;
            ReadLongitude();
            RefreshLatitude();
            SendDirection();
            return;
        case kRollMenuButton:
            if (!fixed(RollMenuValue(item), m_values.roll.working) && !history(m_values.roll.working))
                return;
            RefreshRoll();
            SendRoll();
            return;
        case kLonStepMenuButton:
            // The step is read before the menu is applied because ApplyStepMenu is given the
            // current value to work on, unlike the angle menus, which look up a value by item
            // alone.
            ReadLongitudeStep();
            if (!ApplyStepMenu(item, m_values.longitudeStep.working, kFullTurnStepLimit) &&
                !history(m_values.longitudeStep.working))
                return;
            RefreshLongitudeStep();
            SendLongitudeStep();
            return;
        case kLatStepMenuButton:
            ReadLatitudeStep();
            if (!ApplyStepMenu(item, m_values.latitudeStep.working, kLatitudeStepLimit) &&
                !history(m_values.latitudeStep.working))
                return;
            RefreshLatitudeStep();
            SendLatitudeStep();
            return;
        case kRollStepMenuButton:
            ReadRollStep();
            if (!ApplyStepMenu(item, m_values.rollStep.working, kFullTurnStepLimit) && !history(m_values.rollStep.working))
                return;
            RefreshRollStep();
            SendRollStep();
            return;
        case kZoomMenuButton:
            ReadZoom();
            if (!ApplyZoomMenu(item, m_values.zoom.working) && !history(m_values.zoom.working))
                return;
            RefreshZoom();
            SendZoom();
            return;
        case kZoomStepMenuButton:
            ReadZoomStep();
            if (!ApplyZoomStepMenu(item, m_values.zoomStep.working) && !history(m_values.zoomStep.working))
                return;
            RefreshZoomStep();
            SendZoomStep();
            return;
        default: return;
    }
}

// Each menu is a two-way choice: the main item selects the main frame and any other item the
// alternative. The first menu sets all three frames at once and so sends all three; the others
// send only their own.
void ViewPanel::OnFrameMenu(UINT button, UINT item) {
    switch (button) {
        case kViewModeMenuButton:
            m_values.ChooseMainFrames(item == kCoordinateFrameMainItem);
            RefreshBasePlane();
            RefreshDirectionFrame();
            RefreshCoordinateFrame();
            RefreshLongitudeStep();
            RefreshLatitudeStep();
            SendFrames(true, true, true);
            return;
        case kCoordinateFrameMenuButton:
            m_values.coordinateFrame.main = item == kCoordinateFrameMainItem;
            // The step texts are written again with the coordinate frame; a change of the base
            // plane leaves them alone.
            RefreshLongitudeStep();
            RefreshLatitudeStep();
            RefreshCoordinateFrame();
            SendFrames(false, true, false);
            return;
        case kBasePlaneMenuButton:
            m_values.basePlane.main = item == kBasePlaneMainItem;
            RefreshBasePlane();
            SendFrames(false, false, true);
            return;
        default: return;
    }
}

void ViewPanel::ToggleViewMode() {
    // Flipped before sending because SendViewMode takes no argument and works from the stored
    // state; the button is then set to match.
    m_values.viewMode = !m_values.viewMode;
    SendViewMode();
    SetButtonPressed(kHoldButton, m_values.viewMode);
}

// ------------------------------------------------------------------ steps and movements

namespace {
// Relies on the enum order: the two longitude and two latitude movements must stay the first four.
bool IsDirection(ViewPanel::Movement m) { return m <= ViewPanel::kLatDown; }
// Even movements go up and odd ones down, so kLatDown, which is 3, gives -1.
int DirectionOf(ViewPanel::Movement m) { return (m & 1) == 0 ? 1 : -1; }
}  // namespace

// Brings typed but uncommitted text into the working values before a step or movement uses them.
// Either direction movement reads both angles, as they are sent as a pair, but only the step of
// the angle that moves.
void ViewPanel::ReadMovingQuantity(Movement m) {
    switch (m) {
        case kLonUp: case kLonDown: ReadLongitude(); ReadLatitude(); ReadLongitudeStep(); break;
        case kLatUp: case kLatDown: ReadLongitude(); ReadLatitude(); ReadLatitudeStep(); break;
        case kRollUp: case kRollDown: ReadRoll(); ReadRollStep(); break;
        default: ReadZoom(); ReadZoomStep(); break;
    }
}

void ViewPanel::SingleStep(Movement m) {
    // Asked before anything is read or stopped, so a refusal leaves running movements as they are.
    // The 0 means there is no button to release.
    if (IsDirection(m) && !AskLeaveViewMode(0))
        return;
    ReadMovingQuantity(m);
    // Clearing the lowest bit gives the first of the pair: kRollDown is 5 and becomes 4, kRollUp,
    // so 4 and 5 are both stopped and no tick moves the value on after the step.
    const Movement first = static_cast<Movement>(m & ~1);
    StopMovement(first);
    StopMovement(static_cast<Movement>(first + 1));
    const int direction = DirectionOf(m);
    switch (m) {
        case kLonUp: case kLonDown:
            // With a longitude of 10 and a step of 2, the down button gives 8. No limit is applied
            // here, unlike the latitude and the zoom, which go through their own step functions.
            m_values.longitude.working += direction * m_values.longitudeStep.working;
            RefreshLongitude();
            SendDirection();
            break;
        case kLatUp: case kLatDown:
            m_values.latitude.working = StepLatitude(m_values.latitude.working, m_values.latitudeStep.working, direction);
            RefreshLatitude();
            SendDirection();
            break;
        case kRollUp: case kRollDown:
            m_values.roll.working += direction * m_values.rollStep.working;
            RefreshRoll();
            SendRoll();
            break;
        default:
            m_values.zoom.working = StepZoom(m_values.zoom.working, m_values.zoomStep.working, direction);
            SendZoom();
            RefreshZoom();
            break;
    }
}

void ViewPanel::StartMovement(Movement m) {
    const long button = kMovementButtons[static_cast<std::size_t>(m)];
    if (IsDirection(m) && !AskLeaveViewMode(button))
        return;
    // Pressing the button of a running movement ends it, so each button works as a toggle.
    if (IsMoving(m)) {
        StopMovement(m);
        return;
    }
    ReadMovingQuantity(m);
    // Flipping the lowest bit gives the opposite, as 6 and 7 for the zoom. Movements of other
    // quantities keep running, so a roll and a zoom can go on together.
    StopMovement(static_cast<Movement>(m ^ 1));
    if (!m_appDispatcher)
        return;
    using Tick = long (ViewPanel::*)(unsigned long, CmdDisp::CmdData*);
    // The movement is a template argument of OnTick and must be fixed at compile time, so this
    // table turns the runtime value into a function. Its order must follow the enum, and a new
    // movement needs an entry, or its slot would be a null pointer.
    static constexpr Tick kTicks[kMovementCount] = {&ViewPanel::OnTick<0>, &ViewPanel::OnTick<1>, &ViewPanel::OnTick<2>,
                                                    &ViewPanel::OnTick<3>, &ViewPanel::OnTick<4>, &ViewPanel::OnTick<5>,
                                                    &ViewPanel::OnTick<6>, &ViewPanel::OnTick<7>};
    // The item keeps a pointer to this panel, so the subscription has to end before the panel
    // does. A result of 0 from Run means the timer accepted it; on any other result the item is
    // deleted here and the button let go.
    auto* item = new CmdDisp::THandlesrItem<ViewPanel>(static_cast<std::uint32_t>(m_windowId), this,
                                                       kTicks[static_cast<std::size_t>(m)]);
    CmdDisp::TCmdData<CmdDisp::HandlersItem*> payload(item);
    if (m_appDispatcher->Run(CmdDisp::CmdTimerSubscribe, 12, &payload, 0) != 0) {
        delete item;  // nobody took it
        if (auto* pressed = dynamic_cast<ImageButton*>(FindControl(button)))
            pressed->CancelPress();
        return;
    }
    if (auto* pressed = dynamic_cast<ImageButton*>(FindControl(button)))
        pressed->Latch();
    // Stored only after success, because a filled slot is what IsMoving reports. A tick arriving
    // earlier would be ignored by Tick.
    m_movements[static_cast<std::size_t>(m)] = item;
}

// Also called for movements that are not running, by the stop buttons and SingleStep, so an empty
// slot is a normal case. The slot goes by address because it is the state IsMoving reads.
void ViewPanel::StopMovement(Movement m) {
    StopTimerSubscription(&m_movements[static_cast<std::size_t>(m)], m_appDispatcher,
                          kMovementButtons[static_cast<std::size_t>(m)], this);
}

// Posted rather than called directly because the request comes from inside a tick: the stop is
// handled by OnCommand after the tick has returned, not while the subscribed handler is still
// running.
void ViewPanel::PostStop(UINT id) {
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, id, 0);
}

void ViewPanel::Tick(Movement m) {
    // Ignores a tick for a movement whose slot is empty.
    if (!IsMoving(m))
        return;
    const int direction = DirectionOf(m);
    switch (m) {
        case kLonUp: case kLonDown: {
            const TickResult r = TickAngle(m_values.longitude.working, m_values.longitudeStep.working, direction);
            // The value is stored and sent even when the tick asks for a stop, so the last
            // position reaches the engine before the movement ends.
            m_values.longitude.working = r.value;
            if (r.stop)
                PostStop(kLonStopButton);
            SendDirection();
            break;
        }
        case kLatUp: case kLatDown: {
            const TickResult r = TickLatitude(m_values.latitude.working, m_values.latitudeStep.working, direction);
            m_values.latitude.working = r.value;
            // With a zero step the longitude stop is posted, which ends all four direction
            // movements; at a limit only the latitude pair is stopped and a longitude movement
            // goes on.
            if (r.stop)
                PostStop(m_values.latitudeStep.working == 0 ? kLonStopButton : kLatStopButton);
            SendDirection();
            break;
        }
        case kRollUp: case kRollDown: {
            const TickResult r = TickAngle(m_values.roll.working, m_values.rollStep.working, direction);
            m_values.roll.working = r.value;
            if (r.stop)
                PostStop(kRollStopButton);
            SendRoll();
            break;
        }
        default: {
            const TickResult r = TickZoom(m_values.zoom.working, m_values.zoomStep.working, direction);
            m_values.zoom.working = r.value;
            if (r.stop)
                PostStop(kZoomStopButton);
            // Zoom is the one quantity whose edit this method rewrites itself; for the angles it
            // only stores and sends.
            RefreshZoom();
            SendZoom();
            break;
        }
    }
}

}  // namespace QVGUI
