// QVGUI::Spin: the up/down arrow button of the layouts.
#include "Spin.h"

#include <algorithm>
#include <vector>

#include "BasePanel.h"
#include "ControlClass.h"

namespace QVGUI {

// Turns mouse presses and timer ticks into WM_COMMAND steps posted to an owner window, followed by
// one closing notice after the mouse has been released for a while. A press stops the waiting
// notices, steps once and starts a repeat timer. The release stops the repeat, enters the spin in
// a list shared by all spins and restarts the wait for the whole list. Each settle tick then takes
// its own spin off the list and posts the notice.
std::uint8_t Spin::s_bSettlePending = 0;

namespace {

constexpr std::size_t kSpinFields = 13;
constexpr DWORD kSpinStyle = WS_CHILD | WS_VISIBLE;  // 0x50000000
const char* const kSpinClass = "QVSpin";

// The spins whose settle notice is due, in the order they were released.
std::vector<Spin*>& Pending() {
    static std::vector<Spin*> spins;
    return spins;
}

}  // namespace

Spin::Spin() = default;
Spin::~Spin() {
    // The shared list holds plain pointers, so a spin must leave it before it dies, or the next
    // press or release elsewhere would use a dead object.
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

CWnd* Spin::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* spin = new Spin;
    spin->CreateFromLayout(stream, parent);
    return spin;
}

bool Spin::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    // A shorter record leaves the image position and the command code at 0.
    if (GetFieldCount() >= kSpinFields) {
        m_imageLeft = m_fields[10].AsLong();
        m_imageTop = m_fields[11].AsLong();
        m_commandCode = m_fields[12].AsLong();
    }
    m_owner = parent;
    RegisterControlClass(kSpinClass, CS_HREDRAW | CS_VREDRAW);
    if (!BasePanel::CreateControlWindow(*this, *this, kSpinClass, kSpinStyle, 0, parent))
        return false;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return true;
}

void Spin::SetAuxValue(CBitmap* bitmap) { m_bitmap = bitmap; }

void Spin::Post(long delta) {
    // With no owner, or once its window is gone, the step is dropped silently.
    if (m_owner == nullptr || !::IsWindow(m_owner->GetSafeHwnd()))
        return;
    // Both parts are cut to 16 bits so that neither spills into the other: code 5 and id 1002 give
    // 0x000503EA.
    const WPARAM wParam = (static_cast<WPARAM>(m_commandCode & 0xFFFF) << 16) | static_cast<WPARAM>(m_controlId & 0xFFFF);
    m_owner->PostMessage(WM_COMMAND, wParam, static_cast<LPARAM>(delta));
}

void Spin::StepUp() {
    m_stepped = true;
    Post(1);
}

void Spin::StepDown() {
    m_stepped = true;
    Post(-1);
}

void Spin::Redraw() {
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Spin::PostponeSettles() {
    // Only the timers stop. The spins stay on the list, so RestartSettles can give each of them a
    // full new wait.
    for (Spin* spin : Pending())
        if (spin->m_settleTimer != 0) {
            spin->KillTimer(kSettleTimer);
            spin->m_settleTimer = 0;
        }
}

void Spin::RestartSettles() {
    for (Spin* spin : Pending())
        if (::IsWindow(spin->m_hWnd))
            spin->m_settleTimer = spin->SetTimer(kSettleTimer, kSettleMs, nullptr);
    s_bSettlePending = Pending().empty() ? 0 : 1;
}

void Spin::Press(int y, bool twice) {
    RECT client;
    GetClientRect(&client);
    // The middle row belongs to the lower half: in a height of 21, y = 10 steps down.
    const bool lower = y >= client.bottom / 2;
    if (twice) {
        // Two steps, the released image between them.
        m_state = 0;
        lower ? StepDown() : StepUp();
        // Redraw paints immediately, so the released image really appears between the two steps.
        Redraw();
    }
    m_state = lower ? 2 : 1;
    lower ? StepDown() : StepUp();
    // A repeat timer that is already running is kept, so two never run side by side.
    if (m_repeatTimer == 0)
        m_repeatTimer = SetTimer(lower ? kDownTimer : kUpTimer, kRepeatMs, nullptr);
}

void Spin::OnLButtonDown(UINT, CPoint point) {
    // Capture brings the release to this window even when the mouse has left it. Without that the
    // repeat would go on.
    SetCapture();
    PostponeSettles();
    Press(point.y, false);
    Redraw();
}

void Spin::OnLButtonDblClk(UINT, CPoint point) {
    SetCapture();
    PostponeSettles();
    Press(point.y, true);
    Redraw();
}

void Spin::StopRepeat() {
    if (m_repeatTimer != 0)
        KillTimer(m_repeatTimer);
    m_repeatTimer = 0;
    // Clearing the hold time gives the next press its full delay before repeating.
    m_holdTime = 0;
}

void Spin::OnLButtonUp(UINT, CPoint) {
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    m_state = 0;
    StopRepeat();
    Redraw();
    if (m_stepped) {
        auto& pending = Pending();
        if (std::find(pending.begin(), pending.end(), this) == pending.end())
            pending.push_back(this);
    }
    // This runs even if this spin has not stepped, because its press stopped the timers of the
    // others.
    RestartSettles();
}

void Spin::OnMouseMove(UINT, CPoint point) {
    // Once the pointer has left, the state is 0 and coming back does not restore the pressed
    // image.
    if (m_state == 0)
        return;
    CRect window;
    GetWindowRect(&window);
    POINT screen = point;
    ClientToScreen(&screen);
    if (!window.PtInRect(screen)) {
        m_state = 0;  // the released image; stepping goes on
        Redraw();
    }
}

void Spin::OnTimer(UINT_PTR id) {
    if (id == kUpTimer || id == kDownTimer) {
        // The time is tested before it is raised: the eleventh tick sees 1000, which is not above
        // the limit, and the twelfth sees 1100 and steps.
        if (m_holdTime > kRepeatDelayMs)
            id == kUpTimer ? StepUp() : StepDown();
        m_holdTime += kRepeatMs;
        return;
    }
    if (id != kSettleTimer)
        return;
    // A window timer repeats until it is killed, so this makes the notice come once.
    KillTimer(kSettleTimer);
    m_settleTimer = 0;
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    if (m_stepped) {
        m_stepped = false;
        Post(0);
    }
    s_bSettlePending = pending.empty() ? 0 : 1;
}

// Cleaning up here as well as in the destructor matters because the object can outlive its window,
// and a spin without a window must not stay on the list.
void Spin::OnDestroy() {
    StopRepeat();
    if (m_settleTimer != 0)
        KillTimer(kSettleTimer);
    m_settleTimer = 0;
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    CWnd::OnDestroy();
}

BOOL Spin::OnEraseBkgnd(CDC*) { return TRUE; }

void Spin::OnPaint() {
    CPaintDC dc(this);
    if (m_bitmap == nullptr || m_bitmap->GetSafeHandle() == nullptr)
        return;
    RECT client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(m_bitmap);
    // The state selects the image by height: with an image top of 100, a client height of 20 and
    // state 2, copying starts at row 140.
    dc.BitBlt(0, 0, client.right, client.bottom, &memory, static_cast<int>(m_imageLeft),
              static_cast<int>(m_imageTop + m_state * client.bottom), SRCCOPY);
    memory.SelectObject(old);
}

}  // namespace QVGUI
