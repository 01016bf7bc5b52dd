// MHtmlView: the books' HTML view: litehtml's layout drawn through the GDI layer, scrolling,
// links, text sizes and printing.
#include "MHtmlView.h"

#include <litehtml.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "BrowserBook.h"
#include "MImage.h"
#include "win/dialog.h"
#include "win/win32.h"

namespace {

// Posted by the container's on_anchor_click and handled in WindowProc, which then calls
// FollowLink. The trip through the message queue lets litehtml finish its click handling before
// ShowPage frees the document.
constexpr UINT kFollowLinkMessage = WM_APP + 0x150;
// Pixels for one arrow step. Page steps subtract it from the window height, so that much of the
// old view stays visible.
constexpr int kLineStep = 40;
// The text sizes: factors of the page's own sizes.
constexpr double kTextScale[MHtmlView::kTextSizes] = {0.8, 1.0, 1.2, 1.4, 1.6};

// Our default style sheet: how the elements of a page look when the page says nothing.
const char kMasterCss[] = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, aside, main { display: block; }
head, script, style, title, link, meta, noscript { display: none; }
li { display: list-item; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
img { display: inline-block; }
br { display: block; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, ol, dl { margin: 1.12em 0; }
h4, h5, h6, b, strong { font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; }
h6 { font-size: .75em; margin: 1.67em 0; }
blockquote { margin-left: 40px; margin-right: 40px; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
hr { border: 1px inset; margin: .5em 0; }
ol, ul, dd { margin-left: 0; padding-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ul ul, ol ul { list-style-type: circle; }
center { text-align: center; }
a { color: #0000ee; text-decoration: underline; cursor: pointer; }
)";

// GDI colours carry no alpha, so it is dropped here; draw_background tests alpha itself before it
// paints.
COLORREF Colour(const litehtml::web_color& c) { return RGB(c.red, c.green, c.blue); }

// A path of the local file system for url seen from base (the folder of the page, or a
// file in it).
std::string ResolveUrl(const std::string& url, const std::string& base) {
    // With base "/b/a/page.htm" and url "../i/x.gif", the folder starts as "/b/a/", one "../"
    // takes it to "/b/", and the result is "/b/i/x.gif". The file need not exist; nothing here
    // touches the disk.
    std::string u = url;
    if (u.rfind("file://", 0) == 0) u.erase(0, 7);
    // Absolute paths need no base. An empty url stays empty rather than turning into the folder.
    if (u.empty() || u[0] == '/' || base.empty()) return u;
    std::string folder = base;
    // A base that doesn't end in a slash names a file, so its last part is cut off. With no slash
    // at all, rfind gives npos, npos + 1 wraps to 0 and the folder becomes empty.
    if (folder.back() != '/') folder = folder.substr(0, folder.rfind('/') + 1);
    // Leading "../" parts are resolved here; one further inside the url stays in the path as it
    // is.
    while (u.rfind("../", 0) == 0) {
        u.erase(0, 3);
        // At the root "/" there is nothing left to climb, so surplus "../" parts are dropped.
        if (folder.size() > 1) {
            folder.pop_back();
            folder = folder.substr(0, folder.rfind('/') + 1);
        }
    }
    while (u.rfind("./", 0) == 0) u.erase(0, 2);
    return folder + u;
}

bool HasScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon < 2) return false;  // "c:" would be a drive
    // A slash or other foreign character before the colon means the colon belongs to a path:
    // "a/b:c" has no scheme.
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(url[i])) && url[i] != '+' && url[i] != '-' && url[i] != '.')
            return false;
    return url.rfind("file:", 0) != 0;
}

}  // namespace

// ---------------------------------------------------------------- the container

struct FontEntry {
    // Owned by the entry: delete_font frees the GDI font and the entry together. litehtml holds
    // the entry's address as its opaque font handle.
    HFONT font;
    litehtml::font_metrics metrics;
};

// Serves litehtml's callbacks for one view: makes and measures fonts, loads images and style
// sheets, and paints into the DC that litehtml hands back as hdc. The view keeps one for the
// screen and Print makes a second, so their scale, base and client size don't mix. A document must
// be released before its container, because it gives its fonts back through delete_font.
class MHtmlContainer final : public litehtml::document_container {
public:
    // Fonts are measured while pages are laid out, when there is no paint DC, so a memory DC
    // matching the screen is kept for it.
    explicit MHtmlContainer(MHtmlView* view) : m_view(view) { m_measure = ::CreateCompatibleDC(nullptr); }
    ~MHtmlContainer() {
        // Failed loads are stored as null, which delete accepts.
        for (auto& [k, image] : m_images) delete image;
        if (m_measure) ::DeleteDC(m_measure);
    }

    // Takes effect in create_font, so it must be set before a document is created; fonts already
    // made keep their size.
    void SetScale(double scale) { m_scale = scale; }
    void SetBase(const std::string& base) { m_base = base; }
    void SetClient(int width, int height) {
        m_clientWidth = width;
        m_clientHeight = height;
    }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        // One family is passed to GDI, so the fallbacks in the page's list are not tried here.
        std::string face = FirstFamily(faceName);
        // The text size works on fonts alone; margins and images keep the page's sizes. At factor
        // 1.2 a 16 pixel font becomes 19.2, rounded to 19. The minimum of 1 matters because GDI
        // reads a height of 0 as "use the default".
        const int height = std::max(1, static_cast<int>(std::lround(size * m_scale)));
        // A negative height asks GDI for the character height, which is what a CSS font size
        // means; a positive one would include the internal leading and give smaller letters.
        HFONT font = ::CreateFont(-height, 0, 0, 0, weight, italic == litehtml::fontStyleItalic,
                                  (decoration & litehtml::font_decoration_underline) != 0,
                                  (decoration & litehtml::font_decoration_linethrough) != 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                  face.c_str());
        auto* entry = new FontEntry{font, {}};
        HGDIOBJ old = ::SelectObject(m_measure, font);
        TEXTMETRIC tm{};
        ::GetTextMetrics(m_measure, &tm);
        SIZE x{};
        ::GetTextExtentPoint32(m_measure, "x", 1, &x);
        ::SelectObject(m_measure, old);
        // The metrics come from the font at its scaled size, so litehtml's line heights grow with
        // the text.
        entry->metrics.ascent = tm.tmAscent;
        entry->metrics.descent = tm.tmDescent;
        entry->metrics.height = tm.tmHeight + tm.tmExternalLeading;
        // An estimate of 55 percent of the ascent: an ascent of 20 gives 11.
        entry->metrics.x_height = std::max(1, static_cast<int>(tm.tmAscent * 0.55));
        // Spaces are drawn for underlined and struck-out text, since otherwise the line would
        // break between words.
        entry->metrics.draw_spaces = (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) != 0;
        if (fm) *fm = entry->metrics;
        return reinterpret_cast<litehtml::uint_ptr>(entry);
    }
    // litehtml calls this for each font when a document goes away; the handle must not be used
    // afterwards.
    void delete_font(litehtml::uint_ptr handle) override {
        auto* entry = reinterpret_cast<FontEntry*>(handle);
        if (!entry) return;
        ::DeleteObject(entry->font);
        delete entry;
    }
    // Must measure by the same text layer that draw_text draws with, or words would overlap or
    // drift apart. The length -1 means the text ends at its zero byte.
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle) override {
        auto* entry = reinterpret_cast<FontEntry*>(handle);
        if (!entry) return 0;
        // Pages are UTF-8 and measured and drawn as such: the text layer finds a face for
        // what the page's font lacks (superscript digits, primes).
        HGDIOBJ old = ::SelectObject(m_measure, entry->font);
        SIZE s{};
        ::GetTextExtentUtf8(m_measure, text, -1, &s);
        ::SelectObject(m_measure, old);
        return s.cx;
    }
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr handle,
                   litehtml::web_color color, const litehtml::position& pos) override {
        auto* entry = reinterpret_cast<FontEntry*>(handle);
        HDC dc = reinterpret_cast<HDC>(hdc);
        if (!entry || !dc || !text) return;
        // Saves the DC as well as clipping it, so the RestoreDC at the end also takes back the
        // background mode, text colour and alignment set below.
        const int saved = BeginClip(dc);
        HGDIOBJ old = ::SelectObject(dc, entry->font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, Colour(color));
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
        // The observer sees each run just before it is drawn, with the run's font and colour
        // already selected. Printing comes through here too, with the printer's DC.
        if (m_view->m_textRunObserver) m_view->m_textRunObserver(dc, text);
        ::DrawTextUtf8(dc, pos.x, pos.y, text, -1);
        ::SelectObject(dc, old);
        ::RestoreDC(dc, saved);
    }
    // CSS counts 96 pixels and 72 points to the inch, so 12pt gives 16 pixels. The text scale is
    // left out, as create_font applies it later and it would otherwise count twice.
    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return 13; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Arial"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        if (!dc) return;
        const int saved = BeginClip(dc);
        if (!marker.image.empty()) {
            // An image that can't be loaded leaves the item without a marker.
            if (MImage* image = Image(marker.image, marker.baseurl ? marker.baseurl : "")) {
                // The source rectangle is the whole image, stretched or shrunk to the marker's
                // box.
                const CSize s = image->GetSize();
                CDC* cdc = CDC::FromHandle(dc);
                image->Draw(cdc, RECT{marker.pos.x, marker.pos.y, marker.pos.x + marker.pos.width, marker.pos.y + marker.pos.height},
                            RECT{0, 0, s.cx, s.cy});
            }
        } else {
            const litehtml::position& p = marker.pos;
            HBRUSH brush = ::CreateSolidBrush(Colour(marker.color));
            HPEN pen = ::CreatePen(PS_SOLID, 1, Colour(marker.color));
            HGDIOBJ oldPen = ::SelectObject(dc, pen);
            switch (marker.marker_type) {
                case litehtml::list_style_type_circle: {
                    // A hollow brush leaves the inside of the circle unpainted, so the background
                    // shows through.
                    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
                    ::Ellipse(dc, p.x, p.y, p.x + p.width, p.y + p.height);
                    ::SelectObject(dc, oldBrush);
                    break;
                }
                case litehtml::list_style_type_disc: {
                    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
                    ::Ellipse(dc, p.x, p.y, p.x + p.width, p.y + p.height);
                    ::SelectObject(dc, oldBrush);
                    break;
                }
                case litehtml::list_style_type_square: {
                    RECT r{p.x, p.y, p.x + p.width, p.y + p.height};
                    ::FillRect(dc, &r, brush);
                    break;
                }
                default: {
                    // Numbered and lettered lists: the number and a full stop, right-aligned
                    // before the item.
                    auto* entry = reinterpret_cast<FontEntry*>(marker.font);
                    // Without a font or a positive index there is nothing sensible to write, so
                    // the marker is left out.
                    if (entry && marker.index > 0) {
                        const std::string text = std::to_string(marker.index) + ".";
                        HGDIOBJ oldFont = ::SelectObject(dc, entry->font);
                        ::SetBkMode(dc, TRANSPARENT);
                        ::SetTextColor(dc, Colour(marker.color));
                        // The width is needed to right-align: in a box ending at x = 40, a number
                        // 14 pixels wide starts at 26. Its baseline lies on the bottom of the box,
                        // the top being one ascent higher.
                        SIZE s{};
                        ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
                        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
                        ::TextOut(dc, p.x + p.width - s.cx, p.y + p.height - entry->metrics.ascent, text.c_str(),
                                  static_cast<int>(text.size()));
                        ::SelectObject(dc, oldFont);
                    }
                    break;
                }
            }
            ::SelectObject(dc, oldPen);
            ::DeleteObject(pen);
            ::DeleteObject(brush);
        }
        ::RestoreDC(dc, saved);
    }

    // Loads into the cache ahead of need; the result is fetched again by path when the size or the
    // pixels are wanted.
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
        Image(src ? src : "", baseurl ? baseurl : "");
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
        MImage* image = Image(src ? src : "", baseurl ? baseurl : "");
        // A missing image reports 0 by 0, so it claims no natural size in the layout.
        const CSize s = image ? image->GetSize() : CSize(0, 0);
        sz.width = s.cx;
        sz.height = s.cy;
    }
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        if (!dc) return;
        const int saved = BeginClip(dc);
        ::IntersectClipRect(dc, bg.clip_box.left(), bg.clip_box.top(), bg.clip_box.right(), bg.clip_box.bottom());
        // A fully transparent background is skipped; anything above that is painted as a solid
        // colour.
        if (bg.color.alpha > 0) {
            RECT r{bg.clip_box.left(), bg.clip_box.top(), bg.clip_box.right(), bg.clip_box.bottom()};
            HBRUSH brush = ::CreateSolidBrush(Colour(bg.color));
            ::FillRect(dc, &r, brush);
            ::DeleteObject(brush);
        }
        MImage* image = bg.image.empty() ? nullptr : Image(bg.image, bg.baseurl);
        // The size check also protects the tiling below, which divides by the width and height and
        // steps by them.
        if (image && bg.image_size.width > 0 && bg.image_size.height > 0) {
            const CSize s = image->GetSize();
            const int w = bg.image_size.width, h = bg.image_size.height;
            const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
            const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
            int x0 = bg.position_x, y0 = bg.position_y;
            // Moves the first tile back in whole steps to at or before the left edge of the clip
            // box. With x0 = 50, an edge at 0 and w = 20 it goes back (50 / 20 + 1) * 20 = 60 and
            // starts at -10. Tiles hanging over the edge are cut by the clip set above.
            if (repeatX) x0 -= ((x0 - bg.clip_box.left()) / w + 1) * w;
            if (repeatY) y0 -= ((y0 - bg.clip_box.top()) / h + 1) * h;
            CDC* cdc = CDC::FromHandle(dc);
            for (int y = y0; y < bg.clip_box.bottom(); y += h) {
                for (int x = x0; x < bg.clip_box.right(); x += w) {
                    image->Draw(cdc, RECT{x, y, x + w, y + h}, RECT{0, 0, s.cx, s.cy});
                    // Without repetition in a direction, one tile is drawn and the loop left.
                    if (!repeatX) break;
                }
                if (!repeatY) break;
            }
        }
        ::RestoreDC(dc, saved);
    }
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        if (!dc) return;
        const int saved = BeginClip(dc);
        // Each visible side is a filled rectangle in its own colour, whatever its line style.
        auto side = [&](const litehtml::border& border, RECT r) {
            if (border.width <= 0 || border.style == litehtml::border_style_none || border.style == litehtml::border_style_hidden)
                return;
            HBRUSH brush = ::CreateSolidBrush(Colour(border.color));
            ::FillRect(dc, &r, brush);
            ::DeleteObject(brush);
        };
        side(b.top, RECT{p.left(), p.top(), p.right(), p.top() + b.top.width});
        side(b.bottom, RECT{p.left(), p.bottom() - b.bottom.width, p.right(), p.bottom()});
        // Left and right cover the full height and are painted after top and bottom, so they win
        // at the corners.
        side(b.left, RECT{p.left(), p.top(), p.left() + b.left.width, p.bottom()});
        side(b.right, RECT{p.right() - b.right.width, p.top(), p.right(), p.bottom()});
        ::RestoreDC(dc, saved);
    }

    // litehtml reports the title while it parses. It goes straight into the view, which is why
    // ShowPage clears m_title first and Print saves and restores it.
    void set_caption(const litehtml::tchar_t* caption) override { m_view->m_title = caption ? caption : ""; }
    void set_base_url(const litehtml::tchar_t* base) override {
        // Resolved against the page's own path, so a relative base works; later images and style
        // sheets then start from the result.
        if (base && *base) m_base = ResolveUrl(base, m_base);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
        if (!url || !*url) return;
        // The document must not be replaced while it handles the click: follow afterwards.
        m_view->m_pendingLink = url;
        m_view->PostMessage(kFollowLinkMessage, 0, 0);
    }
    // Called from within on_mouse_over; the view keeps the answer in m_overLink for the next
    // OnSetCursor.
    void set_cursor(const litehtml::tchar_t* cursor) override {
        m_view->m_overLink = cursor && std::strcmp(cursor, "pointer") == 0;
    }
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        for (char& c : text) {
            if (tt == litehtml::text_transform_uppercase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (tt == litehtml::text_transform_lowercase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (tt == litehtml::text_transform_capitalize && !text.empty())
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override {
        // An empty baseurl means the sheet is named by the page itself; otherwise it is imported
        // from another sheet and relative to that one.
        const std::string path = ResolveUrl(url, baseurl.empty() ? m_base : baseurl);
        std::string bytes, error;
        // Sheets are read up to 1 MiB. If reading fails, text and baseurl stay as they came and
        // the page goes on without the sheet.
        if (BrowserBook::ReadBoundedFile(path.c_str(), 1u << 20, bytes, error)) {
            text = bytes;
            // From here on urls inside the sheet are relative to the sheet's own file, not to the
            // page.
            baseurl = path;
        }
    }
    // Clips nest, so they are kept as a stack that del_clip pops, and BeginClip applies them all.
    // Rounded corners are ignored: the clip is the plain rectangle.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        m_clips.push_back(pos);
    }
    void del_clip() override {
        if (!m_clips.empty()) m_clips.pop_back();
    }
    // The visible area, which must be set through SetClient before a document is created or
    // rendered.
    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, m_clientWidth, m_clientHeight);
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to build its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        // The print container answers "screen" too, so paper gets the page's screen styles, at the
        // print layout's width.
        media.type = litehtml::media_type_screen;
        media.width = m_clientWidth;
        media.height = m_clientHeight;
        media.device_width = ::GetSystemMetrics(SM_CXSCREEN);
        media.device_height = ::GetSystemMetrics(SM_CYSCREEN);
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture = "";
    }

private:
    // Turns a CSS family list into one face name: '"Verdana", sans-serif' gives Verdana. The
    // generic names are mapped to real faces, since GDI doesn't know them, and an empty list falls
    // back to Arial.
    static std::string FirstFamily(const char* faces) {
        std::string list = faces ? faces : "";
        std::string first = list.substr(0, list.find(','));
        first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
        first.erase(std::remove(first.begin(), first.end(), '\''), first.end());
        const std::size_t a = first.find_first_not_of(" \t"), b = first.find_last_not_of(" \t");
        first = a == std::string::npos ? std::string() : first.substr(a, b - a + 1);
        if (first.empty() || strcasecmp(first.c_str(), "sans-serif") == 0) return "Arial";
        if (strcasecmp(first.c_str(), "serif") == 0) return "Times New Roman";
        if (strcasecmp(first.c_str(), "monospace") == 0) return "Courier New";
        return first;
    }
    // The clips litehtml asked for, applied to dc; returns what RestoreDC takes back.
    int BeginClip(HDC dc) {
        // Every caller must hand the returned value to RestoreDC. Without that the clips would
        // pile up and cut off whatever is drawn next.
        const int saved = ::SaveDC(dc);
        for (const litehtml::position& c : m_clips) ::IntersectClipRect(dc, c.left(), c.top(), c.right(), c.bottom());
        return saved;
    }
    // Returns the cached image or null; the container owns it, so callers must not delete it. The
    // key is the resolved path, so different spellings relative to different pages share one
    // entry.
    MImage* Image(const std::string& src, const std::string& base) {
        const std::string path = ResolveUrl(src, base.empty() ? m_base : base);
        auto it = m_images.find(path);
        if (it != m_images.end()) return it->second;
        MImage* image = new MImage();
        if (!image->Load(path.c_str())) {
            delete image;
            image = nullptr;
        }
        // Failures are cached as well, so a missing file isn't looked for again at each repaint.
        m_images[path] = image;
        return image;
    }

    MHtmlView* m_view;
    HDC m_measure = nullptr;
    double m_scale = 1.0;
    std::string m_base;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    // Open clips in document drawing order, innermost last.
    std::vector<litehtml::position> m_clips;
    // Kept for the container's lifetime, so images are still there when the next page uses them or
    // the text size changes.
    std::map<std::string, MImage*> m_images;
};

// ---------------------------------------------------------------- the view

MHtmlView::MHtmlView() : m_container(std::make_unique<MHtmlContainer>(this)), m_context(std::make_shared<litehtml::context>()) {
    // The context must have its style sheet before the first document is made; Print shares it, so
    // paper and screen start from the same defaults.
    m_context->load_master_stylesheet(kMasterCss);
}

MHtmlView::~MHtmlView() {
    m_document.reset();  // its fonts go back to the container first
}

BOOL MHtmlView::CreateView(CWnd* parent, const RECT& rect, UINT id) {
    // The class has no background brush: OnPaint covers the whole client area, and erasing first
    // would flicker.
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    return CreateEx(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, parent, id);
}

// The way in for links that the listener may refuse. It sees the link before anything is loaded,
// and its refusal leaves the current page as it was.
bool MHtmlView::Navigate(const char* link) {
    if (!link) return false;
    if (m_listener && !m_listener->OnBeforeNavigate(link)) return false;
    return ShowPage(link);
}

// Loads the file if it isn't the one on show, then jumps to the part after '#'. "a.htm#x" splits
// into "a.htm" and "x"; a link to the page already shown skips the reading and keeps the document.
// The listener gets progress from 0 to 100, then -1 for the end.
bool MHtmlView::ShowPage(const std::string& link) {
    const std::size_t hash = link.find('#');
    const std::string file = link.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : link.substr(hash + 1);
    if (m_listener) m_listener->OnProgress(0, 100);
    if (!file.empty() && file != m_file) {
        std::string text, error;
        // Read before anything is dropped, so a file that can't be read leaves the old page on
        // show.
        if (!BrowserBook::ReadBoundedFile(file.c_str(), kMaxPageBytes, text, error)) {
            if (m_listener) {
                m_listener->OnStatusText(error.c_str());
                m_listener->OnProgress(-1, 100);
            }
            return false;
        }
        if (m_listener) m_listener->OnProgress(30, 100);
        m_title.clear();
        // The old document goes before the container is given the new base and scale, while its
        // fonts can still be returned.
        m_document.reset();
        m_file = file;
        m_container->SetBase(file);
        m_container->SetScale(kTextScale[m_fontLevel]);
        // There is no document yet, so this just gives the container its client size, which
        // litehtml asks for while parsing media queries.
        Layout();
        m_document = litehtml::document::createFromUTF8(text.c_str(), m_container.get(), m_context.get());
        if (m_listener) m_listener->OnProgress(70, 100);
        // Now the document exists and is really laid out; its height and element positions are
        // valid from here, as the jump below needs.
        Layout();
        m_scrollY = 0;
    }
    if (!fragment.empty()) JumpToFragment(fragment);
    UpdateScrollBar();
    if (m_hWnd) Invalidate(FALSE);
    if (m_listener) {
        m_listener->OnProgress(100, 100);
        m_listener->OnTitleChange(m_title.c_str());
        m_listener->OnProgress(-1, 100);
        m_listener->OnDocumentComplete();
    }
    return true;
}

void MHtmlView::Layout() {
    // Stands in when there is no window yet, so a page can be loaded and measured without one.
    RECT rc{0, 0, 600, 400};
    if (m_hWnd) GetClientRect(&rc);
    m_container->SetClient(rc.right, rc.bottom);
    // Very narrow windows are laid out at 100 pixels and cut off at the right. The scroll position
    // isn't corrected here; OnSize does that afterwards.
    if (m_document) m_document->render(std::max(100, static_cast<int>(rc.right)));
}

int MHtmlView::GetDocumentHeight() const { return m_document ? m_document->height() : 0; }

std::string MHtmlView::GetText() const {
    litehtml::tstring text;
    if (!m_document) return text;
    // The body keeps the title and other head text out; a page without one gives the text of the
    // whole tree.
    litehtml::element::ptr body = m_document->root()->select_one("body");
    (body ? body : m_document->root())->get_text(text);
    return text;
}

void MHtmlView::UpdateScrollBar() {
    if (!m_hWnd) return;
    RECT rc;
    GetClientRect(&rc);
    // The range is inclusive, hence the - 1. For a page 1000 high in a window of 400 it is 0 to
    // 999 with a page of 400, so the thumb stops at 600, the same limit ScrollTo uses.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, GetDocumentHeight() - 1), static_cast<UINT>(rc.bottom),
                  m_scrollY, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
}

// The common way to scroll: clamps y to the page, so callers may pass values below 0 or past the
// end. An unchanged position returns early without touching the scroll bar or repainting.
void MHtmlView::ScrollTo(int y) {
    RECT rc{0, 0, 0, 0};
    if (m_hWnd) GetClientRect(&rc);
    const int most = std::max(0, GetDocumentHeight() - static_cast<int>(rc.bottom));
    const int clamped = std::clamp(y, 0, most);
    if (clamped == m_scrollY) return;
    m_scrollY = clamped;
    UpdateScrollBar();
    if (m_hWnd) Invalidate(FALSE);
}

void MHtmlView::JumpToFragment(const std::string& fragment) {
    if (!m_document || fragment.empty()) return;
    litehtml::element::ptr root = m_document->root();
    litehtml::element::ptr target;
    // The fragment is pasted into a selector below, so anything but letters, digits, '-' and '_'
    // ends the jump: a dot or quote would change the selector's meaning.
    for (char c : fragment)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return;  // no selector text
    // An id comes first, then the older form of a named anchor.
    target = root->select_one("#" + fragment);
    if (!target) target = root->select_one("a[name=\"" + fragment + "\"]");
    if (!target) return;
    const litehtml::position p = target->get_placement();
    m_scrollY = 0;
    ScrollTo(p.y);
}

namespace {

// The box an element covers: its own, or for an inline element (which has none of its
// own) the union of its children's.
void Cover(const litehtml::element::ptr& e, RECT& box, bool& any) {
    const litehtml::position p = e->get_placement();
    if (p.width > 0 && p.height > 0) {
        // The first box found replaces whatever the caller's rectangle held, so it needn't be
        // initialised.
        if (!any) box = RECT{p.left(), p.top(), p.right(), p.bottom()};
        box = RECT{std::min<LONG>(box.left, p.left()), std::min<LONG>(box.top, p.top()),
                   std::max<LONG>(box.right, p.right()), std::max<LONG>(box.bottom, p.bottom())};
        any = true;
        return;
    }
    for (std::size_t i = 0; i < e->get_children_count(); ++i) Cover(e->get_child(static_cast<int>(i)), box, any);
}

}  // namespace

bool MHtmlView::GetElementRect(const std::string& selector, RECT& rect) const {
    if (!m_document) return false;
    litehtml::element::ptr e = m_document->root()->select_one(selector);
    bool any = false;
    if (e) Cover(e, rect, any);
    // From page to window coordinates: an element at 500 with the view scrolled by 300 is at 200.
    // It may lie outside the window. If nothing was found, rect is left alone.
    if (any) OffsetRect(&rect, 0, -m_scrollY);
    return any;
}

bool MHtmlView::GetAnchorRect(const std::string& text, RECT& rect) const {
    if (!m_document) return false;
    for (const litehtml::element::ptr& e : m_document->root()->select_all("a")) {
        litehtml::tstring t;
        e->get_text(t);
        // The text must match exactly, spaces and case included, and the first such link decides
        // the result.
        if (t != text) continue;
        bool any = false;
        Cover(e, rect, any);
        if (any) OffsetRect(&rect, 0, -m_scrollY);
        return any;
    }
    return false;
}

void MHtmlView::SetFontSize(int level) {
    // Levels outside the table are pulled to its ends, so m_fontLevel is a valid index into
    // kTextScale.
    m_fontLevel = std::clamp(level, 0, kTextSizes - 1);
    if (m_file.empty()) return;
    // Fonts are made when the page is read: read it again at the new size.
    const std::string file = m_file;
    const int y = m_scrollY;
    // ShowPage skips a file that is already on show; clearing the name forces it to read the page.
    m_file.clear();
    MBrowserListener* listener = m_listener;
    // The listener is set aside so that a change of size doesn't look like a navigation to it.
    m_listener = nullptr;
    ShowPage(file);
    m_listener = listener;
    // Keeps the same pixel offset, not the same paragraph: larger text makes the page longer, and
    // smaller text may make it so short that the offset is clamped.
    ScrollTo(y);
}

// Paints the part of the page at m_scrollY into any DC of the given size; OnPaint uses it for its
// off-screen bitmap.
void MHtmlView::DrawPage(HDC dc, int width, int height) {
    RECT r{0, 0, width, height};
    // White comes first, for pages that set no background and for the space below a short page.
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc, &r, white);
    ::DeleteObject(white);
    if (!m_document) return;
    litehtml::position clip(0, 0, width, height);
    // Drawing the page at -m_scrollY brings the visible part to the top; the clip lets litehtml
    // leave out what lies outside the window.
    m_document->draw(reinterpret_cast<litehtml::uint_ptr>(dc), 0, -m_scrollY, &clip);
}

void MHtmlView::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    HDC mem = ::CreateCompatibleDC(dc);
    // The page is drawn off screen and copied in one go to avoid flicker. A minimized window can
    // have an empty client area, so the bitmap is at least 1 by 1.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, std::max(1L, static_cast<long>(rc.right)), std::max(1L, static_cast<long>(rc.bottom)));
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    DrawPage(mem, rc.right, rc.bottom);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::EndPaint(m_hWnd, &ps);
}

// Reports the background as done, since OnPaint fills all of it.
BOOL MHtmlView::OnEraseBkgnd(CDC*) { return TRUE; }

void MHtmlView::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Layout();
    // A wider window makes the page shorter, so the old position may now lie past the end and has
    // to be clamped again.
    ScrollTo(m_scrollY);
    // Needed even so, because ScrollTo returns early if the position hasn't changed, while the
    // height and the window have.
    UpdateScrollBar();
    Invalidate(FALSE);
}

void MHtmlView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    RECT rc;
    GetClientRect(&rc);
    switch (code) {
        case SB_LINEUP: ScrollTo(m_scrollY - kLineStep); break;
        case SB_LINEDOWN: ScrollTo(m_scrollY + kLineStep); break;
        // A window 400 high moves by 360, leaving 40 pixels of the previous view for orientation.
        case SB_PAGEUP: ScrollTo(m_scrollY - rc.bottom + kLineStep); break;
        case SB_PAGEDOWN: ScrollTo(m_scrollY + rc.bottom - kLineStep); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(static_cast<int>(pos)); break;
        case SB_TOP: ScrollTo(0); break;
        // Past the last valid position on purpose; ScrollTo brings it back to the end.
        case SB_BOTTOM: ScrollTo(GetDocumentHeight()); break;
        default: break;
    }
}

BOOL MHtmlView::OnMouseWheel(UINT, short delta, CPoint) {
    // One notch is a delta of 120 and moves 3 * 40 = 120 pixels; a positive delta, away from the
    // user, scrolls up.
    ScrollTo(m_scrollY - delta / 120 * 3 * kLineStep);
    return TRUE;
}

void MHtmlView::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    RECT rc;
    GetClientRect(&rc);
    switch (ch) {
        case VK_UP: ScrollTo(m_scrollY - kLineStep); break;
        case VK_DOWN: ScrollTo(m_scrollY + kLineStep); break;
        case VK_PRIOR: ScrollTo(m_scrollY - rc.bottom + kLineStep); break;
        case VK_NEXT: case VK_SPACE: ScrollTo(m_scrollY + rc.bottom - kLineStep); break;
        case VK_HOME: ScrollTo(0); break;
        case VK_END: ScrollTo(GetDocumentHeight()); break;
        // Other keys go on to the base class.
        default: CWnd::OnKeyDown(ch, repeat, flags); break;
    }
}

void MHtmlView::OnMouseMove(UINT, CPoint point) {
    if (!m_document) return;
    litehtml::position::vector boxes;
    // litehtml takes the point twice, in page and in window coordinates: at y = 50 with the view
    // scrolled by 300 it gets 350 and 50. It returns true if something changed its look, such as a
    // hover style. The same holds for the button handlers below.
    if (m_document->on_mouse_over(point.x, point.y + m_scrollY, point.x, point.y, boxes)) Invalidate(FALSE);
}

void MHtmlView::OnLButtonDown(UINT, CPoint point) {
    // A child window doesn't get the keyboard by itself; without the focus the scrolling keys
    // wouldn't arrive here.
    SetFocus();
    m_lastClick = {point.x, point.y};
    // Kept in screen coordinates, and recorded even when no page is loaded.
    ClientToScreen(&m_lastClick);
    if (!m_document) return;
    litehtml::position::vector boxes;
    if (m_document->on_lbutton_down(point.x, point.y + m_scrollY, point.x, point.y, boxes)) Invalidate(FALSE);
}

void MHtmlView::OnLButtonUp(UINT, CPoint point) {
    if (!m_document) return;
    litehtml::position::vector boxes;
    // A click on a link is completed here: litehtml calls on_anchor_click, which stores the link
    // and posts kFollowLinkMessage.
    if (m_document->on_lbutton_up(point.x, point.y + m_scrollY, point.x, point.y, boxes)) Invalidate(FALSE);
}

BOOL MHtmlView::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, m_overLink ? IDC_HAND : IDC_ARROW));
    return TRUE;
}

LRESULT MHtmlView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kFollowLinkMessage) {
        // Copied and cleared before following it, since that may load another page. If two clicks
        // come before the first message, the later link wins and the second message finds nothing
        // to do.
        const std::string link = m_pendingLink;
        m_pendingLink.clear();
        if (!link.empty()) FollowLink(link);
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// url must not be empty, which WindowProc checks.
void MHtmlView::FollowLink(const std::string& url) {
    if (url[0] == '#') {
        // A place on the page on show.
        if (!m_listener || m_listener->OnBeforeNavigate((m_file + url).c_str())) JumpToFragment(url.substr(1));
        return;
    }
    // The fragment stays on the end through ResolveUrl, and ShowPage splits it off again.
    const std::string target = HasScheme(url) ? url : ResolveUrl(url, m_file);
    Navigate(target.c_str());
}

// Prints the page on show from a second document with its own container, so the layout on screen
// isn't disturbed. Returns the number of pages finished, and 0 if the user cancels or the file
// can't be read.
int MHtmlView::Print(const char* title) {
    if (!m_document || m_file.empty()) return 0;
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    // PD_RETURNDC hands over a printer DC that this method then owns and must delete on each way
    // out.
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    pd.hwndOwner = m_hWnd;
    if (!::PrintDlg(&pd) || !pd.hDC) return 0;
    HDC dc = pd.hDC;
    const int pageW = ::GetDeviceCaps(dc, HORZRES), pageH = ::GetDeviceCaps(dc, VERTRES);
    // The page is laid out 700 pixels wide and scaled to the paper, less a margin of a
    // twentieth of its width on every side.
    constexpr int kLayoutWidth = 700;
    const int margin = pageW / 20;
    // For paper 2480 by 3508 dots the margin is 124, the scale 2232 / 700 = 3.19, and a slice
    // (3508 - 248) / 3.19 = 1022 layout pixels high.
    const double scale = static_cast<double>(pageW - 2 * margin) / kLayoutWidth;
    const int sliceHeight = static_cast<int>((pageH - 2 * margin) / scale);
    // Declared before doc and so destroyed after it, as doc needs it to give back its fonts.
    MHtmlContainer printContainer(this);
    printContainer.SetBase(m_file);
    printContainer.SetScale(kTextScale[m_fontLevel]);
    printContainer.SetClient(kLayoutWidth, sliceHeight);
    std::string text, error;
    if (!BrowserBook::ReadBoundedFile(m_file.c_str(), kMaxPageBytes, text, error)) {
        ::DeleteDC(dc);
        return 0;
    }
    // Parsing the second document calls set_caption, which writes to the view's title.
    const std::string savedTitle = m_title;
    std::shared_ptr<litehtml::document> doc = litehtml::document::createFromUTF8(text.c_str(), &printContainer, m_context.get());
    doc->render(kLayoutWidth);
    m_title = savedTitle;
    // Rounded up, so a last part page is printed too: 2500 pixels in slices of 1022 make 3 pages.
    // An empty page still gives one.
    const int pages = std::max(1, (doc->height() + sliceHeight - 1) / sliceHeight);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title ? title : "";
    int printed = 0;
    if (::StartDoc(dc, &info) > 0) {
        for (int page = 0; page < pages; ++page) {
            if (::StartPage(dc) <= 0) break;
            // The mapping and the clip are set anew for each page and taken back before EndPage.
            // The map mode must come first, because the extents are ignored in GDI's fixed modes.
            const int saved = ::SaveDC(dc);
            ::SetMapMode(dc, MM_ANISOTROPIC);
            ::SetWindowExtEx(dc, kLayoutWidth, kLayoutWidth, nullptr);
            ::SetViewportExtEx(dc, pageW - 2 * margin, pageW - 2 * margin, nullptr);
            ::SetViewportOrgEx(dc, margin, margin, nullptr);
            ::IntersectClipRect(dc, 0, 0, kLayoutWidth, sliceHeight);
            // In layout units, as the mapping turns them into printer dots. Using the width for
            // both extents gives the same scale in x and y, so nothing is distorted.
            litehtml::position clip(0, 0, kLayoutWidth, sliceHeight);
            // Page n shows the layout from n * sliceHeight on: page 2 is drawn at -2044 with
            // slices of 1022.
            doc->draw(reinterpret_cast<litehtml::uint_ptr>(dc), 0, -page * sliceHeight, &clip);
            ::RestoreDC(dc, saved);
            if (::EndPage(dc) <= 0) break;
            // Counted after EndPage has succeeded, so a job that breaks off reports just the pages
            // that went through.
            ++printed;
        }
        ::EndDoc(dc);
    }
    doc.reset();
    ::DeleteDC(dc);
    return printed;
}
