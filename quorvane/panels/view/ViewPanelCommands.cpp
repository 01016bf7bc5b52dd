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

namespace QVGUI {

namespace {

bool IsLongitudeEdit(UINT id) { return id >= 521 && id <= 523; }
bool IsLatitudeEdit(UINT id) { return id >= 527 && id <= 529; }
bool IsRollEdit(UINT id) { return id >= 533 && id <= 535; }
bool IsLongitudeStepEdit(UINT id) { return id >= 621 && id <= 623; }
bool IsLatitudeStepEdit(UINT id) { return id >= 627 && id <= 629; }
bool IsRollStepEdit(UINT id) { return id >= 633 && id <= 635; }

}  // namespace

BOOL ViewPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_ready)
        return FALSE;
    const UINT id = LOWORD(wParam);
    PointSpins(id);
    if (id != 0 && lParam == -static_cast<LPARAM>(id)) {
        OnCommit(id);
        return TRUE;
    }
    switch (id) {
        case 590: ToggleViewMode(); return TRUE;
        case 550: case 553: case 556: OnFrameMenu(id, static_cast<UINT>(lParam)); return TRUE;
        case 552: OnObjectMenu(static_cast<UINT>(lParam)); return TRUE;
        case 554: case 555: case 557: case 558: case 559: case 650: case 651: case 657:
            OnNumberMenu(id, static_cast<UINT>(lParam));
            return TRUE;
        case 695: StartMovement(kLonUp); return TRUE;
        case 691: StartMovement(kLonDown); return TRUE;
        case 795: StartMovement(kLatUp); return TRUE;
        case 791: StartMovement(kLatDown); return TRUE;
        case 895: StartMovement(kRollUp); return TRUE;
        case 891: StartMovement(kRollDown); return TRUE;
        case 595: StartMovement(kZoomIn); return TRUE;
        case 591: StartMovement(kZoomOut); return TRUE;
        case 694: SingleStep(kLonUp); return TRUE;
        case 692: SingleStep(kLonDown); return TRUE;
        case 794: SingleStep(kLatUp); return TRUE;
        case 792: SingleStep(kLatDown); return TRUE;
        case 894: SingleStep(kRollUp); return TRUE;
        case 892: SingleStep(kRollDown); return TRUE;
        case 594: SingleStep(kZoomIn); return TRUE;
        case 592: SingleStep(kZoomOut); return TRUE;
        case 693:
            for (Movement m : {kLonUp, kLonDown, kLatUp, kLatDown})
                StopMovement(m);
            return TRUE;
        case 793:
            StopMovement(kLatUp);
            StopMovement(kLatDown);
            return TRUE;
        case 893:
            StopMovement(kRollUp);
            StopMovement(kRollDown);
            return TRUE;
        case 593:
            StopMovement(kZoomIn);
            StopMovement(kZoomOut);
            return TRUE;
        case 564: case 565: OnZoomSpin(id, static_cast<long>(lParam)); return TRUE;
        case 560: case 561: case 562: case 660: case 661: case 662:
            OnAngleSpin(id, HIWORD(wParam), static_cast<long>(lParam));
            return TRUE;
        case kRefresh: DeferredRefresh(); return TRUE;
        case kApplyPair:
            m_values.longitude.working = m_pair[0];
            m_values.latitude.working = std::clamp(m_pair[1], -kViewLatitudeLimit, kViewLatitudeLimit);
            RefreshLongitude();
            RefreshLatitude();
            SendDirection();
            return TRUE;
        default: break;
    }
    if ((id >= 521 && id <= 535) || (id >= 621 && id <= 635)) {
        if (HIWORD(wParam) == EN_CHANGE)
            OnTyping(id);
        return TRUE;
    }
    return BasePanel::OnCommand(wParam, lParam);
}

// ------------------------------------------------------------------ edits

void ViewPanel::PointSpins(UINT id) {
    CWnd* focus = GetFocus();
    if (!focus || focus->GetDlgCtrlID() != static_cast<int>(id))
        return;
    const std::optional<SpinTarget> target = SpinTargetOf(static_cast<int>(id));
    if (!target)
        return;
    if (auto* spin = dynamic_cast<Spin*>(FindControl(target->spin)))
        spin->SetCommandCode(target->edit);
}

void ViewPanel::OnCommit(UINT id) {
    if (IsLongitudeEdit(id) || IsLatitudeEdit(id)) {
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
    } else if (id == 541) {
        if (ReadZoom())
            SendZoom();
    } else if (id == 542) {
        if (ReadZoomStep())
            SendZoomStep();
    }
}

void ViewPanel::OnTyping(UINT id) {
    const int edit = static_cast<int>(id);
    std::string degrees;
    if (id == 528 || id == 529)
        degrees = ReadText(527);
    else if (id == 628 || id == 629)
        degrees = ReadText(627);
    const std::vector<EditCorrection> corrections =
        CheckTypedText(edit, ReadText(static_cast<long>(id)), degrees, m_values.Celestial());
    for (const EditCorrection& correction : corrections) {
        // Written as typed by the user: the group still counts as edited.
        const auto written = m_written.find(correction.id);
        const std::string kept = written != m_written.end() ? written->second : std::string();
        WriteText(correction.id, correction.text);
        if (written != m_written.end())
            m_written[correction.id] = kept;
        else
            m_written.erase(correction.id);
        SelectAll(correction.id);
    }
}

void ViewPanel::OnAngleSpin(UINT spin, UINT target, long delta) {
    if (delta == 0) {
        switch (spin) {
            case 560: case 561:
                ReadLongitude();
                ReadLatitude();
                SendDirection();
                break;
            case 660: ReadLongitudeStep(); SendLongitudeStep(); break;
            case 661: ReadLatitudeStep(); SendLatitudeStep(); break;
            case 562: ReadRoll(); SendRoll(); break;
            case 662: ReadRollStep(); SendRollStep(); break;
            default: break;
        }
        return;
    }
    if (target == 0)
        return;
    const std::optional<SpinTarget> served = SpinTargetOf(static_cast<int>(target));
    if (!served || served->spin != static_cast<int>(spin))
        return;
    const std::optional<std::string> text = SpinText(static_cast<int>(target), ReadText(static_cast<long>(target)),
                                                     static_cast<int>(delta), m_values.Celestial());
    if (!text)
        return;
    // A spun number is the user's: the group is read again as edited.
    WriteText(static_cast<long>(target), *text);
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

void ViewPanel::OnZoomSpin(UINT spin, long delta) {
    if (spin == 564) {
        if (delta == 0) {
            ReadZoom();
            SendZoom();
            return;
        }
        ReadZoom();
        const double zoom = m_values.zoom.working + static_cast<double>(delta);
        if (zoom >= kMinZoom && zoom <= kMaxZoom)
            m_values.zoom.working = zoom;
        RefreshZoom();
        SelectAll(541);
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
    SelectAll(542);
}

// ------------------------------------------------------------------ menus and buttons

void ViewPanel::OnNumberMenu(UINT button, UINT item) {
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
        case 554:
            if (!fixed(LongitudeMenuValue(item), m_values.longitude.working) && !history(m_values.longitude.working))
                return;
            ReadLatitude();
            RefreshLongitude();
            SendDirection();
            return;
        case 555:
            if (!fixed(LatitudeMenuValue(item), m_values.latitude.working) && !history(m_values.latitude.working))
                return;
            ReadLongitude();
            RefreshLatitude();
            SendDirection();
            return;
        case 557:
            if (!fixed(RollMenuValue(item), m_values.roll.working) && !history(m_values.roll.working))
                return;
            RefreshRoll();
            SendRoll();
            return;
        case 650:
            ReadLongitudeStep();
            if (!ApplyStepMenu(item, m_values.longitudeStep.working, kFullTurnStepLimit) &&
                !history(m_values.longitudeStep.working))
                return;
            RefreshLongitudeStep();
            SendLongitudeStep();
            return;
        case 651:
            ReadLatitudeStep();
            if (!ApplyStepMenu(item, m_values.latitudeStep.working, kLatitudeStepLimit) &&
                !history(m_values.latitudeStep.working))
                return;
            RefreshLatitudeStep();
            SendLatitudeStep();
            return;
        case 657:
            ReadRollStep();
            if (!ApplyStepMenu(item, m_values.rollStep.working, kFullTurnStepLimit) && !history(m_values.rollStep.working))
                return;
            RefreshRollStep();
            SendRollStep();
            return;
        case 558:
            ReadZoom();
            if (!ApplyZoomMenu(item, m_values.zoom.working) && !history(m_values.zoom.working))
                return;
            RefreshZoom();
            SendZoom();
            return;
        case 559:
            ReadZoomStep();
            if (!ApplyZoomStepMenu(item, m_values.zoomStep.working) && !history(m_values.zoomStep.working))
                return;
            RefreshZoomStep();
            SendZoomStep();
            return;
        default: return;
    }
}

void ViewPanel::OnFrameMenu(UINT button, UINT item) {
    switch (button) {
        case 550:
            m_values.ChooseMainFrames(item == 32960);
            RefreshBasePlane();
            RefreshDirectionFrame();
            RefreshCoordinateFrame();
            RefreshLongitudeStep();
            RefreshLatitudeStep();
            SendFrames(true, true, true);
            return;
        case 553:
            m_values.coordinateFrame.main = item == 32960;
            RefreshLongitudeStep();
            RefreshLatitudeStep();
            RefreshCoordinateFrame();
            SendFrames(false, true, false);
            return;
        case 556:
            m_values.basePlane.main = item == 33039;
            RefreshBasePlane();
            SendFrames(false, false, true);
            return;
        default: return;
    }
}

void ViewPanel::ToggleViewMode() {
    m_values.viewMode = !m_values.viewMode;
    SendViewMode();
    SetButtonPressed(590, m_values.viewMode);
}

// ------------------------------------------------------------------ steps and movements

namespace {
bool IsDirection(ViewPanel::Movement m) { return m <= ViewPanel::kLatDown; }
int DirectionOf(ViewPanel::Movement m) { return (m & 1) == 0 ? 1 : -1; }
}  // namespace

void ViewPanel::ReadMovingQuantity(Movement m) {
    switch (m) {
        case kLonUp: case kLonDown: ReadLongitude(); ReadLatitude(); ReadLongitudeStep(); break;
        case kLatUp: case kLatDown: ReadLongitude(); ReadLatitude(); ReadLatitudeStep(); break;
        case kRollUp: case kRollDown: ReadRoll(); ReadRollStep(); break;
        default: ReadZoom(); ReadZoomStep(); break;
    }
}

void ViewPanel::SingleStep(Movement m) {
    if (IsDirection(m) && !AskLeaveViewMode(0))
        return;
    ReadMovingQuantity(m);
    const Movement first = static_cast<Movement>(m & ~1);
    StopMovement(first);
    StopMovement(static_cast<Movement>(first + 1));
    const int direction = DirectionOf(m);
    switch (m) {
        case kLonUp: case kLonDown:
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
    if (IsMoving(m)) {
        StopMovement(m);
        return;
    }
    ReadMovingQuantity(m);
    StopMovement(static_cast<Movement>(m ^ 1));
    if (!m_appDispatcher)
        return;
    using Tick = long (ViewPanel::*)(unsigned long, CmdDisp::CmdData*);
    static constexpr Tick kTicks[kMovementCount] = {&ViewPanel::OnTick<0>, &ViewPanel::OnTick<1>, &ViewPanel::OnTick<2>,
                                                    &ViewPanel::OnTick<3>, &ViewPanel::OnTick<4>, &ViewPanel::OnTick<5>,
                                                    &ViewPanel::OnTick<6>, &ViewPanel::OnTick<7>};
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
    m_movements[static_cast<std::size_t>(m)] = item;
}

void ViewPanel::StopMovement(Movement m) {
    StopTimerSubscription(&m_movements[static_cast<std::size_t>(m)], m_appDispatcher,
                          kMovementButtons[static_cast<std::size_t>(m)], this);
}

void ViewPanel::PostStop(UINT id) {
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, id, 0);
}

void ViewPanel::Tick(Movement m) {
    if (!IsMoving(m))
        return;
    const int direction = DirectionOf(m);
    switch (m) {
        case kLonUp: case kLonDown: {
            const TickResult r = TickAngle(m_values.longitude.working, m_values.longitudeStep.working, direction);
            m_values.longitude.working = r.value;
            if (r.stop)
                PostStop(693);
            SendDirection();
            break;
        }
        case kLatUp: case kLatDown: {
            const TickResult r = TickLatitude(m_values.latitude.working, m_values.latitudeStep.working, direction);
            m_values.latitude.working = r.value;
            if (r.stop)
                PostStop(m_values.latitudeStep.working == 0 ? 693 : 793);
            SendDirection();
            break;
        }
        case kRollUp: case kRollDown: {
            const TickResult r = TickAngle(m_values.roll.working, m_values.rollStep.working, direction);
            m_values.roll.working = r.value;
            if (r.stop)
                PostStop(893);
            SendRoll();
            break;
        }
        default: {
            const TickResult r = TickZoom(m_values.zoom.working, m_values.zoomStep.working, direction);
            m_values.zoom.working = r.value;
            if (r.stop)
                PostStop(593);
            RefreshZoom();
            SendZoom();
            break;
        }
    }
}

}  // namespace QVGUI
