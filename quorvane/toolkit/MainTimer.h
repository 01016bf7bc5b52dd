// MainTimer: the one shared clock of the program.
//
// Panels that need periodic work subscribe a handler item with command 161 and leave with
// 162 (payload CmdDisp::TCmdData<CmdDisp::HandlersItem*>). The timer owns window timer
// 1945 (200 ms) on the main frame while anyone is subscribed; on each tick the frame lets
// through (the engine asked for one with command 160 since the last, and Shift was not
// freshly pressed) every subscribed item runs once, unless the linked time panels are busy
// passing a change between them (g_bTimeLinkBusy).
#ifndef QUORVANE_TOOLKIT_MAINTIMER_H
#define QUORVANE_TOOLKIT_MAINTIMER_H

#include <cstdint>

#include "CmdDispatcher.h"
#include "HandlerTable.h"
#include "HandlersItem.h"

class CWnd;

// Counter of the subscription keys (16-bit, wrapping).
extern std::uint16_t g_uTickKeyCounter;
// Set by the linked time panels while they propagate a change.
extern unsigned char g_bTimeLinkBusy;

class MainTimer {
public:
    static constexpr unsigned kTimerId = 1945;
    static constexpr unsigned kPeriodMs = 200;

    MainTimer();
    // Kills the window timer when it runs and deletes the tick dispatcher with the items
    // still subscribed (they are not told).
    virtual ~MainTimer();
    MainTimer(const MainTimer&) = delete;
    MainTimer& operator=(const MainTimer&) = delete;

    // Init: keeps the frame and the application dispatcher, registers 161 and 162 on it
    // (when there is one) and makes the tick dispatcher.
    void Init(CWnd* frame, CmdDisp::CmdDispatcher* dispatcher);
    // 161: key = (the item's command id << 16) | counter; the item goes under it; the
    // window timer starts when it is not running. 0; 1 for another payload.
    long Subscribe(unsigned long id, CmdDisp::CmdData* data);
    // 162: removes the item; the timer stops when no item is left. 0; 1 for another payload.
    long Unsubscribe(unsigned long id, CmdDisp::CmdData* data);
    // One tick: every subscribed item runs (RunAll), unless g_bTimeLinkBusy. Returned: 1.
    long Tick();

    bool IsRunning() const { return m_running != 0; }
    CmdDisp::CmdDispatcher* GetTickDispatcher() const { return m_pTicks; }

private:
    std::int32_t m_running = 0;
    std::uint32_t m_timerId = kTimerId;
    CWnd* m_pFrame = nullptr;
    CmdDisp::CmdDispatcher* m_pDispatcher = nullptr;
    CmdDisp::RegisteredHandlers m_handlers;  // subscribe and unsubscribe on m_pDispatcher
    CmdDisp::CmdDispatcher* m_pTicks = nullptr;
};

// Unlatches a control when it is an image button (QVGUI::ImageButton::Unlatch), and does
// nothing to any other control; set by the toolkit's image buttons.
extern void (*g_pfnUnlatchImageButton)(CWnd* control);

// The panels' way to leave the clock: when *item is set, runs 162 with it on dispatcher
// (type 12), clears *item and, when controlId is not -1 and that child of parent is an
// image button, unlatches it. Returned: false when *item was null.
bool StopTimerSubscription(CmdDisp::HandlersItem** item, CmdDisp::CmdDispatcher* dispatcher, long controlId,
                           CWnd* parent);

#endif  // QUORVANE_TOOLKIT_MAINTIMER_H
