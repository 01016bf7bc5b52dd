// MHtmlView: the HTML view of the browser frame. Pages are laid out by litehtml and drawn
// through the windowing layer's GDI: fonts through fontconfig, text, backgrounds, borders,
// list markers, pictures (PNG, BMP and JPEG through MImage), clipping. The view scrolls
// vertically (bar, wheel, keys), jumps to a page's "#fragment", reports the links clicked
// to its listener before following them, shows five text sizes and prints page by page.
//
// Pages are local files; a link is resolved against the folder of the page on show.
#ifndef BROVIK_MHTMLVIEW_H
#define BROVIK_MHTMLVIEW_H

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "MBrowserListeners.h"
#include "mfc/CWnd.h"

namespace litehtml {
class document;
class context;
}  // namespace litehtml

class MHtmlContainer;

class MHtmlView : public CWnd {
public:
    static constexpr std::size_t kMaxPageBytes = 32u << 20;
    static constexpr int kTextSizes = 5;

    MHtmlView();
    ~MHtmlView() override;

    BOOL CreateView(CWnd* parent, const RECT& rect, UINT id);
    void SetListener(MBrowserListener* listener) { m_listener = listener; }

    // Navigate: asks the listener, then shows the page of link (a file path, with an
    // optional "#fragment"). Returned: false when the listener refused or the file could
    // not be shown (the page on show stays).
    bool Navigate(const char* link);
    // ShowPage: shows the file at once, without asking the listener.
    bool ShowPage(const std::string& link);
    // SetFontSize: text size level 0 (smallest) to 4; the page is laid out again.
    void SetFontSize(int level);
    int GetFontSize() const { return m_fontLevel; }
    // Print: every page of the document on show through the print dialog, page by page.
    // Returned: the number of pages printed (0 when cancelled or nothing is shown).
    int Print(const char* title);

    // The page on show: its file (without fragment), its title, the height of its layout.
    const std::string& GetLocation() const { return m_file; }
    const std::string& GetTitle() const { return m_title; }
    int GetDocumentHeight() const;
    int GetScrollY() const { return m_scrollY; }
    void ScrollTo(int y);
    // The point of the last click, in screen co-ordinates.
    POINT GetLastClickPoint() const { return m_lastClick; }
    // The rectangle in the view's client area of the first element matching a CSS selector,
    // or of the first link whose text is text; false when there is none.
    bool GetElementRect(const std::string& selector, RECT& rect) const;
    bool GetAnchorRect(const std::string& text, RECT& rect) const;
    // Draws the page at the scroll position into dc of size width x height (the paint
    // procedure; also used by tests).
    void DrawPage(HDC dc, int width, int height);
    // The text of the page's body as read (entities decoded, UTF-8), hidden parts included.
    std::string GetText() const;
    // Called with every piece of the page's text as it goes to the text layer (UTF-8, on
    // dc with its font selected), in drawing and printing alike; empty: none.
    using TextRunObserver = std::function<void(HDC dc, const char* utf8)>;
    void SetTextRunObserver(TextRunObserver observer) { m_textRunObserver = std::move(observer); }

    // ---- handlers
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class MHtmlContainer;
    void Layout();
    void UpdateScrollBar();
    void JumpToFragment(const std::string& fragment);
    void FollowLink(const std::string& url);

    MBrowserListener* m_listener = nullptr;
    TextRunObserver m_textRunObserver;
    std::unique_ptr<MHtmlContainer> m_container;
    std::shared_ptr<litehtml::context> m_context;
    std::shared_ptr<litehtml::document> m_document;
    std::string m_file;
    std::string m_title;
    std::string m_pendingLink;
    int m_scrollY = 0;
    int m_fontLevel = 1;
    bool m_overLink = false;
    POINT m_lastClick{0, 0};
};

#endif  // BROVIK_MHTMLVIEW_H
