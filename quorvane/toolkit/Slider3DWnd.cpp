// QVGUI::Slider3DWnd: the globe view of the location panel.
#include "Slider3DWnd.h"

#include "BasePanel.h"
#include "ControlClass.h"
#include "CmdDispData.h"
#include "CmdIds.h"
#include "PayloadTypes.h"
#include "SyncEvent.h"
#include "TCmdData.h"

namespace QVGUI {

namespace {

// Hosts a window whose picture is drawn by whatever answers its dispatcher, and reports the
// window's life to that dispatcher. FromLayout creates and shows the window, AttachDispatcher
// announces it, the first paint with a dispatcher hands over window handle and sizes, and
// PostNcDestroy sends the last command. Painting before a dispatcher is attached, or without an
// answer, falls back to a plain fill. The first-paint flag and the dispatcher pointer decide which
// of these steps a paint takes.
constexpr DWORD kGlobeStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x56000000
const char* const kGlobeClass = "QVSlider3DWnd";

}  // namespace

Slider3DWnd::Slider3DWnd() = default;

Slider3DWnd::~Slider3DWnd() {
    // Destroy the window while the object is whole, so PostNcDestroy still tells the engine.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

CWnd* Slider3DWnd::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* globe = new Slider3DWnd;
    BasePanel::TakeOrRead(*globe, stream);
    // CS_OWNDC gives the window one device context for its whole life, so drawing state set on it
    // lasts from one paint to the next.
    RegisterControlClass(kGlobeClass, CS_OWNDC);
    globe->CreateEx(0, kGlobeClass, globe->m_windowText, kGlobeStyle, static_cast<int>(globe->m_left),
                    static_cast<int>(globe->m_top), static_cast<int>(globe->m_width),
                    static_cast<int>(globe->m_height), parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(globe->m_controlId)));
    // This is null when the parent is not a BasePanel.
    globe->m_locationPanel = dynamic_cast<BasePanel*>(parent);
    if (::IsWindow(globe->m_hWnd)) {
        ::SetWindowLongPtr(globe->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(globe)));
        globe->ShowWindow(SW_SHOW);
        // This paints at once, before a dispatcher is attached, so it gives the plain fill and
        // leaves m_firstPaint set.
        globe->UpdateWindow();
    }
    return globe;
}

void Slider3DWnd::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    m_dispatcher = dispatcher;
    m_context = context;
    if (dispatcher == nullptr)
        return;
    // The objects given to Run live on this stack frame, while those given to DeferredRun in
    // OnPaint are allocated with new and not deleted here.
    CmdDisp::TCmdData<unsigned long> value(nullptr, 1);
    dispatcher->Run(CmdDisp::CmdSlider3DValue, 12, &value, 0);
    CmdDisp::CmdDispData own(static_cast<std::uint32_t>(context), this);
    dispatcher->Run(CmdDisp::CmdAttachDispatcher, 4, &own, 0);
    // A view painted before it had a dispatcher shows only the window colour: paint again
    // for the engine.
    if (::IsWindow(m_hWnd))
        InvalidateRect(nullptr, FALSE);
}

// The object does not delete itself here, so whoever holds the pointer still owns it after the
// window has gone.
void Slider3DWnd::PostNcDestroy() {
    if (m_dispatcher == nullptr)
        return;
    CmdDisp::TCmdData<unsigned long> query(nullptr, static_cast<unsigned long>(m_context));
    m_dispatcher->Run(CmdDisp::CmdSlider3DQuery, 4, &query, 0);
}

BOOL Slider3DWnd::OnCommand(WPARAM, LPARAM) { return TRUE; }

BOOL Slider3DWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Returning TRUE ends cursor handling, so the class cursor is not put back when the mouse moves
// over the view.
BOOL Slider3DWnd::OnSetCursor(CWnd*, UINT, UINT) { return TRUE; }

// WM_DISPLAYCHANGE stops here and does not reach the base class.
LRESULT Slider3DWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DISPLAYCHANGE)
        return 0;
    return CWnd::WindowProc(msg, wParam, lParam);
}

void Slider3DWnd::OnPaint() {
    if (m_dispatcher == nullptr) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
        return;
    }
    if (m_firstPaint) {
        // The engine learns the window and its size first; the drawing pass follows at
        // once, in the same paint.
        m_firstPaint = 0;
        CRect window;
        GetWindowRect(&window);
        thread::SyncEvent event(false, false, nullptr);
        // Address puts the context in the upper 16 bits, so context 3 gives 0x30000.
        m_dispatcher->DeferredRun(CmdDisp::CmdSetViewHandle, 12,
                                  new CmdDisp::TCmdData<void*>(&event, static_cast<void*>(m_hWnd)), Address(), 0);
        event.wait(0);
        event.reset();
        // This is not a rectangle in the usual sense: left and top carry the window's width and
        // height, right and bottom the full-screen client size.
        tRect<long> size;
        size.left = window.Width();
        size.top = window.Height();
        size.right = ::GetSystemMetrics(SM_CXFULLSCREEN);
        size.bottom = ::GetSystemMetrics(SM_CYFULLSCREEN);
        m_dispatcher->DeferredRun(CmdDisp::CmdSetViewRect, 24, new CmdDisp::TCmdData<tRect<long>>(nullptr, size),
                                  Address(), 0);
    }
    // The handle sent with the paint command is valid only while this object lives, so the drawing
    // has to be done before the function returns.
    CPaintDC dc(this);
    thread::SyncEvent event(false, false, nullptr);
    m_dispatcher->DeferredRun(CmdDisp::CmdPaint, 12, new CmdDisp::TCmdData<HDC__*>(&event, dc.GetSafeHdc()),
                              Address(), 0);
    if (!event.wait(0)) {
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    }
}

}  // namespace QVGUI
