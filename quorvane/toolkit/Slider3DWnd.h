// QVGUI::Slider3DWnd: the globe view of the location panel (code "glob").
//
// A window the engine draws into. On attaching a dispatcher it tells the engine it exists
// (12, then 3 with its own dispatcher, so the engine can run commands on it); its first
// paint gives the engine its window (61) and size (59); every later paint hands the
// engine the paint device context (68) and waits on a thread::SyncEvent for the drawing.
// It goes with 13. On the program's one thread the engine answers before DeferredRun
// returns, so the event is tested without blocking: when the engine has not answered
// (no engine, or none that draws), the view is filled with the window colour and the
// program goes on. Without a dispatcher nothing is sent.
#ifndef QVTOOLKIT_SLIDER3DWND_H
#define QVTOOLKIT_SLIDER3DWND_H

#include <cstdint>
#include <cstdio>

#include "CmdDispatcher.h"
#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class BasePanel;

class Slider3DWnd : public CWnd, public CmdDisp::CmdDispatcher, public Reanimation::Reader {
public:
    Slider3DWnd();
    ~Slider3DWnd() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);

    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    std::uint8_t m_firstPaint = 1;
    BasePanel* m_locationPanel = nullptr;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    long Address() const { return static_cast<long>(static_cast<unsigned long>(m_context) << 16); }
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_SLIDER3DWND_H
