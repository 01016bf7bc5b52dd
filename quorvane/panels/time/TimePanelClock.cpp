// QVGUI::TimePanel: running time (the forward and backward clocks on the main timer),
// stepping, following the computer clock, and the linking of time panels.
#include "HandlersItem.h"
#include "ImageButton.h"
#include "MainTimer.h"
#include "PanelStrings.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "TimePanel.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "TimePanelIds.h"

namespace QVGUI {

using namespace TimePanelIds;

namespace {

// The linked clocks were started together by one panel: dates are not pushed between them.
bool g_linkedClocksRunning = false;

// Sets g_bTimeLinkBusy for its lifetime (the main timer then delivers no tick).
class LinkBusy {
public:
    // The earlier value is kept and put back at the end, so a guard made inside another does not
    // release the flag too early.
    LinkBusy() : m_before(g_bTimeLinkBusy) { g_bTimeLinkBusy = 1; }
    ~LinkBusy() { g_bTimeLinkBusy = m_before; }
    LinkBusy(const LinkBusy&) = delete;
    LinkBusy& operator=(const LinkBusy&) = delete;

private:
    unsigned char m_before;
};

}  // namespace

bool TimePanel::LinkedClocksRunning() { return g_linkedClocksRunning; }

// ------------------------------------------------------------------ menu entry points

void TimePanel::ToggleRun() {
    // The command is posted, so it takes the same way through OnCommand as a click on the button.
    // While only the backward clock runs, m_forward is null and the forward command goes out,
    // which makes RunButton change the direction.
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, m_forward ? kStopButton : kRunForwardButton, 0);
}

void TimePanel::PostCommand801() {
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, kFollowSystemTimeButton, 0);
}

long TimePanel::GetFollowSystemTimeCheck() const { return m_current.followSystemTime ? 2 : 1; }

// ------------------------------------------------------------------ the clocks

CmdDisp::HandlersItem* TimePanel::SubscribeTick(bool forward) {
    // Null is returned both without an application dispatcher and when the subscription is
    // refused, so the slot the caller fills keeps meaning "no clock runs".
    if (!m_appDispatcher)
        return nullptr;
    auto* item = new CmdDisp::THandlesrItem<TimePanel>(static_cast<std::uint32_t>(m_windowId), this,
                                                       forward ? &TimePanel::OnForwardTick : &TimePanel::OnBackwardTick);
    CmdDisp::TCmdData<CmdDisp::HandlersItem*> payload(item);
    if (m_appDispatcher->Run(CmdDisp::CmdTimerSubscribe, 12, &payload, 0) != 0) {
        delete item;  // nobody took it
        return nullptr;
    }
    if (auto* button = dynamic_cast<ImageButton*>(FindControl(forward ? kRunForwardButton : kRunBackButton)))
        button->Latch();
    return item;
}

void TimePanel::StopClocks() {
    // Noted before the two calls below, because they get the addresses of both pointers and may
    // change them. Command 103 with 0 then goes out only if a clock was running.
    const bool running = m_forward != nullptr || m_backward != nullptr;
    StopTimerSubscription(&m_forward, m_appDispatcher, kRunForwardButton, this);
    StopTimerSubscription(&m_backward, m_appDispatcher, kRunBackButton, this);
    if (running)
        SendCharCommand(0);
}

long TimePanel::OnForwardTick(unsigned long, CmdDisp::CmdData*) {
    // A step of 0 would tick without moving the time, and the last day bounds the run. In both
    // cases the clock is ended by a posted stop command, which is handled only after this tick
    // handler has returned.
    if (m_current.stepValue != 0 && m_current.Instant() < static_cast<double>(kLastDay)) {
        AddStep(300, 1);
        SendDate(true);
        RefreshTexts();
    } else if (::IsWindow(m_hWnd)) {
        PostMessage(WM_COMMAND, kStopButton, 0);
    }
    return 1;
}

long TimePanel::OnBackwardTick(unsigned long, CmdDisp::CmdData*) {
    m_previous = m_current;
    // The lower end of the run is Julian day 0 with fraction 0; from there, or with a step of 0,
    // the tick asks for a stop instead of stepping.
    if (m_current.stepValue != 0 && !(m_current.julianDay == 0 && m_current.fraction == 0)) {
        AddStep(300, -1);
        SendDate(true);
        RefreshTexts();
    } else if (::IsWindow(m_hWnd)) {
        PostMessage(WM_COMMAND, kStopButton, 0);
    }
    return 1;
}

void TimePanel::StopFollowing() {
    if (!m_current.followSystemTime)
        return;
    // The flag is cleared first because ApplyFollowSystemTime acts on its value: with 0 it
    // releases the button, ends the minute timer and reports the change to the engine.
    m_current.followSystemTime = 0;
    ApplyFollowSystemTime();
    if (m_linked)
        PropagateFollowSystemTime(false);
}

void TimePanel::RunButton(bool forward) {
    if (m_linked)
        PropagateStop();
    StopFollowing();
    // The references let one body serve both directions: "mine" is the clock of the pressed
    // button, "other" the opposite one.
    CmdDisp::HandlersItem*& mine = forward ? m_forward : m_backward;
    CmdDisp::HandlersItem*& other = forward ? m_backward : m_forward;
    // Pressing the button of the direction that already runs stops the clock. The linked panels
    // were stopped above.
    if (mine) {
        StopTimerSubscription(&mine, m_appDispatcher, forward ? kRunForwardButton : kRunBackButton, this);
        SendCharCommand(0);
        return;
    }
    // Text that was typed but not yet committed is taken over first, so the run starts from what
    // the fields show.
    ReadStep();
    ParseDateInput();
    SendCharCommand(forward ? 1 : 2);
    // The opposite clock ends before the new one is subscribed; otherwise each tick would step
    // forward and back again.
    StopTimerSubscription(&other, m_appDispatcher, forward ? kRunBackButton : kRunForwardButton, this);
    {
        // No tick is delivered until this panel and the linked ones are all subscribed, so none of
        // them gets a step ahead of the others.
        LinkBusy busy;
        mine = SubscribeTick(forward);
        if (m_linked)
            PropagateRun(forward);
    }
}

void TimePanel::StepButton(int count) {
    // Following ends before the step is added, since the computer clock would otherwise set the
    // instant again.
    StopFollowing();
    ReadStep();
    ParseDateInput();
    StopClocks();
    if (m_linked)
        PropagateStop();
    AddStep(300, count);
    SendDate(true);
    RefreshTexts();
}

void TimePanel::StopButton() {
    StopClocks();
    if (m_linked)
        PropagateStop();
    // Sent even if no clock of this panel was running, unlike the command in StopClocks.
    SendCharCommand(0);
}

// ------------------------------------------------------------------ following the computer clock

void TimePanel::FollowButton() {
    m_current.followSystemTime = m_current.followSystemTime ? 0 : 1;
    ApplyFollowSystemTime();
    if (m_linked)
        PropagateFollowSystemTime(m_current.followSystemTime != 0);
}

void TimePanel::ApplyFollowSystemTime() {
    // The document keeps the state too (a saved workspace holds it): it hears of every change,
    // whether from the button, a typed instant, a step or a linked panel.
    if (m_current.followSystemTime != m_appliedFollow)
        SendFollowSystemTime();
    // Stored before the work below, so that a further call with the same state does not send
    // command 165 again.
    m_appliedFollow = m_current.followSystemTime;
    if (m_current.followSystemTime) {
        SetButtonPressed(kFollowSystemTimeButton, true);
        // Following and running exclude each other: the clocks here and in the linked panels stop
        // before the instant is taken from the computer.
        StopClocks();
        if (m_linked)
            PropagateStop();
        m_current.SetFromSystemClock();
        SendDate(true);
        RefreshTexts();
        if (::IsWindow(m_hWnd))
            SetTimer(kMinuteTimer, kMinuteMs, nullptr);
    } else {
        SetButtonPressed(kFollowSystemTimeButton, false);
        if (::IsWindow(m_hWnd))
            KillTimer(kMinuteTimer);
    }
    SetControlText(kLinkingFolder, SharedText(m_current.followSystemTime || m_linked ? 5111 : 5110));
}

// ------------------------------------------------------------------ linking

bool TimePanel::SetLinked(bool link) {
    // A link needs a second panel, so a lone one gets false. If a link exists, this panel joins
    // it; if none does, all panels of the process are linked at once.
    const std::vector<TimePanel*> panels = Panels();
    if (link) {
        if (panels.size() == 1)
            return false;
        bool anyLinked = false;
        for (TimePanel* p : panels)
            anyLinked = anyLinked || p->m_linked;
        if (anyLinked) {
            m_linked = 1;
        } else {
            for (TimePanel* p : panels) {
                p->m_linked = 1;
                p->UpdateLinkControls();
            }
        }
        return true;
    }
    // A link of one panel has no use. With three linked, only this one leaves and two stay linked;
    // with two linked, both are released.
    int linked = 0;
    for (TimePanel* p : panels)
        linked += p->m_linked ? 1 : 0;
    if (linked > 2)
        m_linked = 0;
    else
        for (TimePanel* p : panels)
            p->m_linked = 0;
    for (TimePanel* p : panels)
        p->UpdateLinkControls();
    return true;
}

void TimePanel::UpdateLinkControls() {
    SetControlText(kLinkingFolder, SharedText(m_current.followSystemTime || m_linked ? 5111 : 5110));
    SetButtonPressed(kSynchronizeButton, m_linked != 0);
}

void TimePanel::LinkButton() {
    if (m_linked) {
        SetLinked(false);
        UpdateLinkControls();
        return;
    }
    // The panel whose button was pressed sets the state for the others: its instant, step,
    // following and running clock are pushed to them. Their own clocks stop first, so they do not
    // step away from the pushed instant.
    if (SetLinked(true)) {
        ParseDateInput();
        ReadStep();
        PropagateStop();
        PropagateDate();
        PropagateStep();
        PropagateFollowSystemTime(m_current.followSystemTime != 0);
        if (m_forward || m_backward) {
            LinkBusy busy;
            PropagateRun(m_forward != nullptr);
        }
    }
    UpdateLinkControls();
}

void TimePanel::PropagateDate() {
    for (TimePanel* p : Panels()) {
        if (p == this || !p->m_linked)
            continue;
        // A panel that already holds the instant is left alone: otherwise its answer would
        // come back here and go round without end.
        if (p->m_current.julianDay == m_current.julianDay && p->m_current.fraction == m_current.fraction)
            continue;
        p->m_current.SetInstant(m_current.julianDay, m_current.fraction, 1);
        // Sent without propagation, as the loop here already reaches each linked panel.
        p->SendDate(false);
        p->RefreshTexts();
    }
}

void TimePanel::PropagateStep() {
    // Ticks are held back so that no clock steps while some panels still have the old step.
    LinkBusy busy;
    for (TimePanel* p : Panels()) {
        if (p == this || !p->m_linked)
            continue;
        p->m_current.stepValue = m_current.stepValue;
        p->m_current.stepUnit = m_current.stepUnit;
        p->RefreshStepTexts();
        p->SendStep(false);
    }
}

void TimePanel::PropagateRun(bool forward) {
    for (TimePanel* p : Panels()) {
        if (p == this || !p->m_linked)
            continue;
        // A panel already running in this direction keeps its subscription; a second one would
        // step it twice per tick and lose the first pointer.
        CmdDisp::HandlersItem*& slot = forward ? p->m_forward : p->m_backward;
        if (!slot)
            slot = p->SubscribeTick(forward);
        p->SendCharCommand(forward ? 1 : 2);
    }
    g_linkedClocksRunning = true;
}

void TimePanel::PropagateStop() {
    for (TimePanel* p : Panels()) {
        if (p == this || !p->m_linked)
            continue;
        p->StopClocks();
        p->SendCharCommand(0);
    }
    g_linkedClocksRunning = false;
}

void TimePanel::PropagateFollowSystemTime(bool follow) {
    LinkBusy busy;
    for (TimePanel* p : Panels()) {
        if (p == this || !p->m_linked)
            continue;
        // As in StopFollowing, the flag is set before the call that acts on it.
        p->m_current.followSystemTime = follow ? 1 : 0;
        p->ApplyFollowSystemTime();
    }
}

}  // namespace QVGUI
