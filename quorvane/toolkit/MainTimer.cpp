// MainTimer: the shared clock and its subscribers.
#include "MainTimer.h"

#include "TCmdData.h"
#include "mfc/CWnd.h"
#include "CmdIds.h"

// Runs subscribed handler items from one shared window timer. Init registers Subscribe and
// Unsubscribe on the application dispatcher and makes a second, private one, m_pTicks, that holds
// the items. The number of items there decides when the window timer stops, and Tick runs them.
// Before Init has made m_pTicks, those three return 1 and do nothing.
std::uint16_t g_uTickKeyCounter = 0;
unsigned char g_bTimeLinkBusy = 0;
void (*g_pfnUnlatchImageButton)(CWnd* control) = nullptr;

namespace {

using ItemData = CmdDisp::TCmdData<CmdDisp::HandlersItem*>;

}  // namespace

MainTimer::MainTimer() = default;

MainTimer::~MainTimer() {
    if (m_running && m_pFrame && m_pFrame->m_hWnd) m_pFrame->KillTimer(m_timerId);
    // The registered entries refer to this object, so they have to leave the dispatcher before it
    // is gone.
    CmdDisp::RemoveHandlerTable(m_handlers);
    delete m_pTicks;
}

void MainTimer::Init(CWnd* frame, CmdDisp::CmdDispatcher* dispatcher) {
    m_pFrame = frame;
    m_pDispatcher = dispatcher;
    static const CmdDisp::HandlerEntry<MainTimer> kHandlers[] = {
        {CmdDisp::CmdTimerSubscribe, &MainTimer::Subscribe},
        {CmdDisp::CmdTimerUnsubscribe, &MainTimer::Unsubscribe},
    };
    CmdDisp::RemoveHandlerTable(m_handlers);
    m_handlers = CmdDisp::RegisterHandlerTable(dispatcher, this, kHandlers);
    m_pTicks = new CmdDisp::CmdDispatcher;
}

long MainTimer::Subscribe(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<ItemData*>(data);
    if (!d || !m_pTicks) return 1;
    CmdDisp::HandlersItem* item = d->m_value;
    if (!item) return 1;
    // The counter keeps items with the same command id apart: id 5 with counter 3 gives 0x50003.
    // The low half repeats after 65536 subscriptions.
    unsigned long key = (static_cast<unsigned long>(item->CommandId()) << 16) | g_uTickKeyCounter;
    ++g_uTickKeyCounter;
    m_pTicks->Insert(key, item);
    if (!m_running) {
        m_running = 1;
        if (m_pFrame && m_pFrame->m_hWnd) m_pFrame->SetTimer(m_timerId, kPeriodMs, nullptr);
    }
    return 0;
}

long MainTimer::Unsubscribe(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<ItemData*>(data);
    if (!d || !m_pTicks) return 1;
    m_pTicks->Remove(d->m_value);
    // Counted after the removal, so the timer stops with the last item and keeps running for the
    // others.
    if (m_pTicks->GetHandlersNumber() == 0 && m_running) {
        m_running = 0;
        if (m_pFrame && m_pFrame->m_hWnd) m_pFrame->KillTimer(m_timerId);
    }
    return 0;
}

long MainTimer::Tick() {
    // A tick that comes while the panels are busy is dropped, not kept for later.
    if (g_bTimeLinkBusy || !m_pTicks) return 1;
    m_pTicks->RunAll(0);
    return 1;
}

bool StopTimerSubscription(CmdDisp::HandlersItem** item, CmdDisp::CmdDispatcher* dispatcher, long controlId,
                           CWnd* parent) {
    // The item is cleared further down, so a second call ends here and sends no second command.
    if (!item || !*item) return false;
    ItemData data(*item);
    if (dispatcher) dispatcher->Run(CmdDisp::CmdTimerUnsubscribe, 12, &data, 0);
    *item = nullptr;
    if (controlId != -1 && parent && parent->m_hWnd && g_pfnUnlatchImageButton) {
        // The run button pops up again.
        if (HWND child = ::GetDlgItem(parent->m_hWnd, static_cast<int>(controlId)))
            if (CWnd* w = CWnd::FromHandlePermanent(child)) g_pfnUnlatchImageButton(w);
    }
    return true;
}
