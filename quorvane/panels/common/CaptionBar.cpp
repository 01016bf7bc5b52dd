// The caption bar of windows with a frame of their own.
#include "CaptionBar.h"

#include "win/win32.h"

namespace QVGUI {

// Draws a window's caption off screen and copies it onto the frame. PaintCaptionBar looks up the
// frame layout, makes or reuses a bitmap, lets its compose callback fill a new one, blits it and
// leaves the rest of the frame to the default painting. ComposeCaptionBar suits that callback: it
// works relative to the bar's corner and paints background, gradient, buttons, icon and text in
// that order, each over the last. A kept bitmap is never composed again, so the caller must free
// it and set it to null when size, text, colours or state change.
void ComposeCaptionBar(CDC& dc, HWND hwnd, const RECT& bar, bool active, bool gradient, HFONT font) {
    const qvwin::FrameLayout layout = qvwin::GetFrameLayout(hwnd);
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    const COLORREF plain = ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    dc.FillSolidRect(0, 0, width, height, plain);
    // The width from the bar's left edge to the icon's right edge, any gap before the icon
    // included; 0 without an icon.
    const int iconArea = ::IsRectEmpty(&layout.icon) ? 0 : layout.icon.right - bar.left;
    if (gradient) {
        const COLORREF to = ::GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        const int fiveSixths = width * 5 / 6;
        dc.FillSolidRect(fiveSixths, 0, width - fiveSixths, height, to);
        // The bands share the space between icon and right sixth, rounded down. With width 600 and
        // iconArea 20, fiveSixths is 500 and band 480 / 64 = 7, so the bands cover 448 pixels and
        // end at x = 52; the plain fill shows to the left of that.
        int band = (fiveSixths - iconArea) / 64;
        if (band < 2)
            band = 1;
        auto mix = [](int from, int towards, int step) { return from + (towards - from) * step / 64; };
        // Runs from right to left: i = 0 is one step away from the gradient colour, and i = 63
        // mixes 64/64, exactly the plain colour, so no seam shows where the bands end.
        for (int i = 0; i < 64; ++i) {
            const int right = fiveSixths - i * band;
            const int left = right - band;
            // With the minimum band of 1, a narrow bar runs out of pixels before 64 bands are
            // drawn.
            if (right <= 0)
                break;
            const COLORREF c = RGB(mix(GetRValue(to), GetRValue(plain), i + 1), mix(GetGValue(to), GetGValue(plain), i + 1),
                                   mix(GetBValue(to), GetBValue(plain), i + 1));
            dc.FillSolidRect(left < 0 ? 0 : left, 0, right - (left < 0 ? 0 : left), height, c);
        }
    }
    auto relative = [&bar](const RECT& r) {
        return RECT{r.left - bar.left, r.top - bar.top, r.right - bar.left, r.bottom - bar.top};
    };
    LONG textRight = width;
    const struct {
        const RECT* box;
        UINT state;
    } buttons[] = {
        {&layout.closeBox, DFCS_CAPTIONCLOSE},
        {&layout.maxBox, ::IsZoomed(hwnd) ? static_cast<UINT>(DFCS_CAPTIONRESTORE) : static_cast<UINT>(DFCS_CAPTIONMAX)},
        {&layout.minBox, ::IsIconic(hwnd) ? static_cast<UINT>(DFCS_CAPTIONRESTORE) : static_cast<UINT>(DFCS_CAPTIONMIN)},
    };
    for (const auto& b : buttons) {
        if (::IsRectEmpty(b.box))
            continue;
        const RECT r = relative(*b.box);
        qvwin::DrawCaptionButton(dc.GetSafeHdc(), r, b.state);
        // Ends up at the left edge of the leftmost button present, so the text stops short of it.
        if (r.left < textRight)
            textRight = r.left;
    }
    if (!::IsRectEmpty(&layout.icon)) {
        const RECT r = relative(layout.icon);
        ::DrawIconEx(dc.GetSafeHdc(), r.left, r.top, qvwin::CaptionIcon(hwnd), r.right - r.left, r.bottom - r.top, 0,
                     nullptr, DI_NORMAL);
    }
    char text[256] = {};
    ::GetWindowText(hwnd, text, sizeof text);
    RECT textRect{iconArea + 3, 0, textRight - 2, height};
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    ::SetTextColor(dc.GetSafeHdc(), ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    ::DrawText(dc.GetSafeHdc(), text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void PaintCaptionBar(CWnd& wnd, HBITMAP* bitmap, const std::function<void(CDC&, const RECT& bar)>& compose) {
    const HWND hwnd = wnd.GetSafeHwnd();
    const qvwin::FrameLayout layout = qvwin::GetFrameLayout(hwnd);
    if (::IsRectEmpty(&layout.caption)) {
        wnd.Default();
        return;
    }
    const RECT& bar = layout.caption;
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    HDC windowDC = ::GetWindowDC(hwnd);
    HDC memory = ::CreateCompatibleDC(windowDC);
    HBITMAP own = nullptr;
    // A reference, so a bitmap created below lands directly in the caller's slot.
    HBITMAP& image = bitmap != nullptr ? *bitmap : own;
    const bool fresh = image == nullptr;
    if (fresh)
        image = ::CreateCompatibleBitmap(windowDC, width, height);
    HGDIOBJ old = ::SelectObject(memory, image);
    if (fresh) {
        CDC dc;
        dc.Attach(memory);
        compose(dc, bar);
        // Without Detach the CDC's destructor would delete the memory DC that the blit still
        // needs.
        dc.Detach();
    }
    ::BitBlt(windowDC, bar.left, bar.top, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(hwnd, windowDC);
    // Set only when the caller passed no slot; by now it is deselected, which DeleteObject
    // requires.
    if (own != nullptr)
        ::DeleteObject(own);

    // The rest of the frame: the default painting, with the caption left out.
    RECT window;
    wnd.GetWindowRect(&window);
    // WM_NCPAINT takes its region in screen coordinates, so the bar is shifted by the window's
    // origin.
    HRGN rest = ::CreateRectRgn(window.left, window.top, window.right, window.bottom);
    HRGN caption = ::CreateRectRgn(window.left + bar.left, window.top + bar.top, window.left + bar.right,
                                   window.top + bar.bottom);
    ::CombineRgn(rest, rest, caption, RGN_DIFF);
    wnd.DefWindowProc(WM_NCPAINT, reinterpret_cast<WPARAM>(rest), 0);
    ::DeleteObject(caption);
    ::DeleteObject(rest);
}

}  // namespace QVGUI
