// QVGUI::ScreenOutline: a drag outline made of thin top-level windows.
#include "ScreenOutline.h"

#include "win/win32.h"

namespace QVGUI {

namespace {

// The class of the edges; each edge paints itself with the brush kept in its user data.
const char* EdgeClass() {
    static const char* name = nullptr;
    // The class is registered on the first call only; later calls hand back the kept name.
    if (name == nullptr) {
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            switch (msg) {
                case WM_ERASEBKGND: {
                    RECT r;
                    ::GetClientRect(hwnd, &r);
                    ::FillRect(reinterpret_cast<HDC>(wParam), &r,
                               reinterpret_cast<HBRUSH>(::GetWindowLongPtr(hwnd, GWLP_USERDATA)));
                    // Returning 1 tells Windows that the background is already erased.
                    return 1;
                }
                case WM_PAINT: {
                    PAINTSTRUCT ps;
                    HDC dc = ::BeginPaint(hwnd, &ps);
                    RECT r;
                    ::GetClientRect(hwnd, &r);
                    ::FillRect(dc, &r, reinterpret_cast<HBRUSH>(::GetWindowLongPtr(hwnd, GWLP_USERDATA)));
                    ::EndPaint(hwnd, &ps);
                    return 0;
                }
                // HTTRANSPARENT passes the hit test on to the window of the same thread beneath,
                // so an edge under the pointer does not catch the mouse during a drag.
                case WM_NCHITTEST: return HTTRANSPARENT;
                case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
                default: return ::DefWindowProc(hwnd, msg, wParam, lParam);
            }
        };
        wc.hInstance = ::GetModuleHandle(nullptr);
        wc.lpszClassName = "QvScreenOutline";
        ::RegisterClass(&wc);
        name = wc.lpszClassName;
    }
    return name;
}

}  // namespace

// A thickness below 1 is raised to 1, so every strip has some area. The one brush serves all the
// edges.
ScreenOutline::ScreenOutline(COLORREF colour, int thickness)
    : m_colour(colour), m_thickness(thickness < 1 ? 1 : thickness), m_brush(::CreateSolidBrush(colour)) {}

ScreenOutline::~ScreenOutline() {
    // The edges go before the brush, because they paint with it.
    for (HWND edge : m_edges)
        if (::IsWindow(edge))
            ::DestroyWindow(edge);
    if (m_brush)
        ::DeleteObject(m_brush);
}

// Creates edges on demand until index exists. They start hidden at 1 x 1, and Show gives them
// their place. A failed creation is stored as null, which keeps the later indexes right, so
// callers must test the result.
HWND ScreenOutline::Edge(std::size_t index) {
    while (m_edges.size() <= index) {
        HWND edge = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, EdgeClass(), "", WS_POPUP, 0, 0, 1, 1,
                                     nullptr, nullptr, ::GetModuleHandle(nullptr), nullptr);
        if (edge)
            ::SetWindowLongPtr(edge, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_brush));
        m_edges.push_back(edge);
    }
    return m_edges[index];
}

void ScreenOutline::Show(const std::vector<RECT>& rects) {
    m_rects.clear();
    std::size_t used = 0;
    const int t = m_thickness;
    for (const RECT& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        m_rects.push_back(r);
        const int w = static_cast<int>(r.right - r.left), h = static_cast<int>(r.bottom - r.top);
        // The strips lie inside the rectangle and overlap at its corners. For (100, 100, 300, 200)
        // and thickness 3 the top strip covers y 100 to 103, the bottom 197 to 200, the left x 100
        // to 103, the right 297 to 300.
        const RECT parts[4] = {{r.left, r.top, r.left + w, r.top + t},
                               {r.left, r.bottom - t, r.left + w, r.bottom},
                               {r.left, r.top, r.left + t, r.top + h},
                               {r.right - t, r.top, r.right, r.top + h}};
        for (const RECT& p : parts) {
            HWND edge = Edge(used++);
            if (!edge)
                continue;
            ::SetWindowPos(edge, HWND_TOPMOST, p.left, p.top, p.right - p.left, p.bottom - p.top,
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
            ::InvalidateRect(edge, nullptr, TRUE);
        }
    }
    // Edges left over from a longer list are hidden, not destroyed: after two rectangles, showing
    // one uses edges 0-3 and hides 4-7.
    for (std::size_t i = used; i < m_edges.size(); ++i)
        if (m_edges[i])
            ::ShowWindow(m_edges[i], SW_HIDE);
    m_shown = !m_rects.empty();
}

void ScreenOutline::Hide() {
    for (HWND edge : m_edges)
        if (edge)
            ::ShowWindow(edge, SW_HIDE);
    m_rects.clear();
    m_shown = false;
}

}  // namespace QVGUI
