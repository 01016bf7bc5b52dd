// QVGUI::Spin: the up/down arrow button of the layouts (code "spin").
//
// Drawn from a strip of three client-sized images in a lent bitmap (released, upper half
// pressed, lower half pressed, stacked downwards from the image position). A press on the
// upper half posts the owner one step up, on the lower half one step down: WM_COMMAND with
// wParam = (command code << 16) | control id and lParam 1 or -1. Holding the button
// repeats the step every 100 ms after the first second (the first repeat comes on the
// twelfth tick of timer 10800 or 10900).
//
// Settle notice (lParam 0): one second after the last release of any spin, every spin
// that stepped since its last notice posts it once (timer 20900). A press on any spin
// postpones every pending notice, so a group never misses the stepped value of one of
// its spins and no timer is left running.
//
// The class has no CS_DBLCLKS: two quick clicks are two presses. WM_LBUTTONDBLCLK, where
// it arrives all the same, steps twice.
//
// Layout fields (read when the record has at least 13 fields): 10 image left, 11 image
// top, 12 command code.
#ifndef QVTOOLKIT_SPIN_H
#define QVTOOLKIT_SPIN_H

#include <cstdint>
#include <cstdio>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class Spin : public CWnd, public Reanimation::Reader {
public:
    static constexpr UINT_PTR kUpTimer = 10800;
    static constexpr UINT_PTR kDownTimer = 10900;
    static constexpr UINT_PTR kSettleTimer = 20900;
    static constexpr UINT kRepeatMs = 100;
    static constexpr UINT kSettleMs = 1000;
    static constexpr long kRepeatDelayMs = 1000;

    // s_bSettlePending: set while a settle notice waits for its second.
    static std::uint8_t s_bSettlePending;

    Spin();
    ~Spin() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);
    // StepUp, StepDown: post the owner a step of +1 or -1.
    virtual void StepUp();
    virtual void StepDown();

    // SetAuxValue: the bitmap that holds the image strip (lent; not owned).
    void SetAuxValue(CBitmap* bitmap) override;
    // SetOwner: the window that receives the steps (the parent at creation).
    void SetOwner(CWnd* owner) { m_owner = owner; }
    // SetCommandCode: the high word of the steps (a panel puts its target edit's id there).
    void SetCommandCode(long code) { m_commandCode = code; }

    long m_holdTime = 0;            // milliseconds the button has been held
    UINT_PTR m_repeatTimer = 0;     // 0 or the running repeat timer
    CBitmap* m_bitmap = nullptr;
    CWnd* m_owner = nullptr;
    long m_imageTop = 0;            // field 11
    long m_imageLeft = 0;           // field 10
    long m_commandCode = 0;         // field 12
    int m_state = 0;                // 0 released, 1 upper half, 2 lower half pressed
    UINT_PTR m_settleTimer = 0;     // 0 or the running settle timer
    bool m_stepped = false;         // stepped since the last settle notice

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    void Post(long delta);
    void Redraw();
    // Press: the step and repeat timer of the half under y.
    void Press(int y, bool twice);
    void StopRepeat();
    static void PostponeSettles();
    static void RestartSettles();
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_SPIN_H
