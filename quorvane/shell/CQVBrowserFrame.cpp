// CQVBrowserFrame: the hypertext books' window: its panes and buttons, the chapter pages cut
// out of a book, the private link schemes, the history and the keyword menu.
#include "CQVBrowserFrame.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "CMainFrame.h"
#include "CheckedFormat.h"
#include "CmdDispatcher.h"
#include "CmdData.h"
#include "KeywordLookup.h"
#include "NPMenu_b.h"
#include "PanelStrings.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace {

constexpr int kButtonBarId = 201;
constexpr int kStatusBarId = 202;
constexpr int kNavigatorId = 203;
constexpr int kSplitId = 204;
constexpr int kViewId = 205;
constexpr int kProgress = 1;
constexpr int kStatusText = 2;
// The index is m_textSize, which starts at 1, so the trees begin at 10 points. The table must keep
// one entry for every text size, because the size button steps through them all.
constexpr int kTreeFontPoints[MHtmlView::kTextSizes] = {9, 10, 12, 14, 15};
using Button = CQVBrowserFrame::Button;
// SetUp makes the frame the listener of these buttons for both kinds. The book buttons are left
// out because their range depends on the kind.
const int kCommonButtons[] = {Button::kTreePaneCheck, Button::kHistoryPaneCheck, Button::kPrintButton,
                              Button::kTextSizeButton, Button::kPreviousButton,   Button::kNextButton,
                              Button::kBackButton,     Button::kFindButton};

// The cast to unsigned char comes first because tolower is undefined for negative values, which a
// plain char can hold for accented letters.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// This tests the prefix alone, ignoring case. No colon is required, so "dict12" counts as a "dict"
// link just as "dict:12" does.
bool StartsWith(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

std::string FirstLink(const std::string& links) {
    const std::vector<std::string> parts = Brovik::SplitLinks(links);
    return parts.empty() ? std::string() : parts.front();
}

int Message(HWND owner, const std::string& text) {
    const std::string caption = QVGUI::ProgramText(129);
    return ::MessageBox(owner, text.c_str(), caption.empty() ? "Quorvane 4" : caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// scheme, index, whole book, start page, tree, title; page format; built-in title format.
const CQVBrowserFrame::Book CQVBrowserFrame::kBookTable[kBooks + 1] = {
    {"", 0, 0, 0, 0, 0, "", ""},
    {"dict", 138, 335, 152, 135, 174, "%sdict%d.htm", "Dictionary: #%d : %s"},
    {"photo", 352, 336, 153, 148, 175, "%sphoto%d.htm", "Photo Gallery: %s"},
    {"recbrk", 158, 337, 154, 161, 176, "%srecbrk%d.htm", "Record Breakers: %s"},
    {"help", 169, 338, 155, 171, 177, "%shelp%d.htm", "Help Manual: %s"},
    {"about", 157, 339, 156, 159, 172, "%sabout%d.htm", "About: %s"},
};

CQVBrowserFrame::CQVBrowserFrame(const char* mediaFolder, const char* bookFolder, CmdDisp::CmdDispatcher* dispatcher,
                                 CWnd* mainWindow)
    : MBrowserFrame(mediaFolder, bookFolder), m_dispatcher(dispatcher), m_mainWindow(mainWindow) {}

// The window is destroyed while the pane objects still exist, since its children receive messages
// as they go. It may already be gone through OnClose, hence the test. The split window is deleted
// before the navigator it was built on, and the picture last because the button bar was given it.
CQVBrowserFrame::~CQVBrowserFrame() {
    if (m_hWnd) DestroyWindow();
    m_view.reset();
    delete m_split;
    delete m_navigator;
    if (m_image) ::DeleteObject(m_image);
}

// The program's text wins and the fallback serves when that text is empty. A null fallback is
// allowed and gives an empty string.
std::string CQVBrowserFrame::BookText(unsigned id, const char* fallback) const {
    std::string text = QVGUI::ProgramText(id);
    return text.empty() && fallback ? fallback : text;
}

// Null until SetUp has made the navigator, so callers test the result before using it.
MTreeCtrl* CQVBrowserFrame::GetBookTree(int book) const { return m_navigator ? m_navigator->GetTree(book) : nullptr; }
MTreeCtrl* CQVBrowserFrame::GetHistoryTree() const { return m_navigator ? m_navigator->GetTree(kHistoryTree) : nullptr; }

// Returning false lets SetUp report a problem and leave in one statement. What was already made
// stays in the members for the destructor to release.
bool CQVBrowserFrame::Fail(const std::string& why) {
    Message(m_hWnd, why);
    return false;
}

// ---------------------------------------------------------------- set-up

bool CQVBrowserFrame::SetUp(int kind) {
    m_kind = kind;
    MShellReanimator::RegisterAll();
    // The keyword menu's action captions are the program's texts.
    QVGUI::UseProgramStrings();
    // The picture of the buttons, its grey turned into the system's button colour.
    const std::string imagePath = MakeLocalFilePath(BookText(131, "media/Browser/common.bmp").c_str());
    m_image = static_cast<HBITMAP>(::LoadImage(nullptr, imagePath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // Without the picture set-up ends here, before any pane exists. The frame owns this bitmap
    // until its destructor deletes it.
    if (!m_image) return Fail("Cannot read the picture " + imagePath);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The recolouring visits each pixel through GDI, which is slow, so it is skipped when the
    // button colour is already this grey. Only exact matches change; a neighbouring shade such as
    // 191 stays as it is.
    if (face != RGB(192, 192, 192)) {
        HDC mem = ::CreateCompatibleDC(nullptr);
        // GetPixel and SetPixel work on a device context, so the bitmap is selected into a
        // temporary one. The old object goes back before DeleteDC, because a bitmap can be
        // selected into just one context at a time and the panes could not draw it otherwise.
        HGDIOBJ old = ::SelectObject(mem, m_image);
        SIZE size{};
        BITMAP bm{};
        // If the bitmap's size cannot be read, size stays 0 by 0 and the loops below do nothing,
        // leaving the original grey.
        if (::GetObject(m_image, sizeof bm, &bm)) size = {bm.bmWidth, bm.bmHeight};
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (::GetPixel(mem, x, y) == RGB(192, 192, 192)) ::SetPixel(mem, x, y, face);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    // The chapter indexes of this kind's books; an index that cannot be read is skipped.
    const int first = kind == 0 ? 1 : 4, last = kind == 0 ? 3 : 5;
    // Kind 0 covers books 1 to 3 and any other kind books 4 and 5. The maps of the other books
    // stay empty.
    for (int book = first; book <= last; ++book) {
        std::string error;
        const std::string path = MakeLocalFilePath(QVGUI::ProgramText(kBookTable[book].indexString).c_str());
        // A failed read may have filled part of the map, so it is cleared. BuildChapterPage then
        // reports every chapter of that book as out of range instead of cutting pages from half an
        // index.
        if (!BrowserBook::ReadChapterIndex(path.c_str(), m_chapters[book], error)) m_chapters[book].clear();
    }
    // The panes.
    std::string error;
    m_buttonBar = CreateCtrlPane(MakeLocalFilePath(BookText(kind == 0 ? 132 : 170, kind == 0 ? "media/Browser/iconbar.ldf"
                                                                                                 : "media/Browser/helpiconbar.ldf")
                                                       .c_str())
                                     .c_str(),
                                 m_image, kButtonBarId, error);
    if (!m_buttonBar) return Fail(error);
    m_statusBar = CreateCtrlPane(MakeLocalFilePath(BookText(133, "media/Browser/statusbar.ldf").c_str()).c_str(), nullptr,
                                 kStatusBarId, error);
    if (!m_statusBar) return Fail(error);
    PaneLayout navigatorLayout;
    const std::string navigatorPath = MakeLocalFilePath(BookText(134, "media/Browser/navigator.ldf").c_str());
    if (!MShellReanimator::ReadLayout(navigatorPath.c_str(), navigatorLayout, error)) return Fail(error);
    // The navigator's layout file is read just for a width: 220 holds when it has no Navigator
    // control, and the last such control wins when it has several.
    int navigatorWidth = 220;
    for (const PaneControl& c : navigatorLayout.controls)
        if (c.kind == PaneControl::Navigator) navigatorWidth = c.width;
    m_navigator = new MNavigator();
    if (!m_navigator->CreateNavigator(this, kNavigatorId)) return Fail("Cannot make the navigator");
    if (!CreateHTMLView(this, kViewId)) return Fail("Cannot make the page view");
    // The split window is made last because it takes the finished navigator and page view as its
    // two sides.
    m_split = new MHSplitWnd();
    if (!m_split->Create(this, kSplitId, m_navigator, m_view.get(), navigatorWidth)) return Fail("Cannot make the split window");
    // The trees: one per book of the kind, and the history.
    for (int book = first; book <= last; ++book) {
        // A missing tree ends set-up, unlike a missing chapter index, which leaves the window
        // usable for the other books.
        const std::string path = MakeLocalFilePath(QVGUI::ProgramText(kBookTable[book].treeString).c_str());
        if (!m_navigator->LoadTreeFromFile(path.c_str(), book, this, error)) return Fail(error);
    }
    // The current book must be set before the tree pane is opened further down, since ShowTreePane
    // shows the tree of m_book. The help kind would otherwise start on book 1, which it has not
    // loaded.
    m_book = first;
    const std::string history = MakeLocalFilePath(BookText(137, "media/Browser/histtree.ctl").c_str());
    if (!m_navigator->LoadTreeFromFile(history.c_str(), kHistoryTree, this, error)) return Fail(error);
    // The buttons.
    for (int id : kCommonButtons) m_buttonBar->SetListener(id, this);
    // With BookButton this gives buttons 120 to 122 for the encyclopaedia kind and 123 to 124 for
    // the help kind.
    for (int id = BookButton(first); id <= BookButton(last); ++id) m_buttonBar->SetListener(id, this);
    m_buttonBar->EnableButton(kTreePaneCheck, true);
    // There is no page to print, resize or move from yet. OnDocumentComplete enables the page
    // buttons, and AddHistory enables the history check with the first entry.
    for (int id : {kHistoryPaneCheck, kPrintButton, kTextSizeButton, kPreviousButton, kNextButton, kBackButton})
        m_buttonBar->EnableButton(id, false);
    for (int id = kFirstBookButton; id <= kLastBookButton; ++id)
        m_buttonBar->EnableButton(id, id >= BookButton(first) && id <= BookButton(last));
    m_buttonBar->EnableButton(kFindButton, kind == 0);
    m_navigator->ShowTree(0);
    m_buttonBar->SetCheck(kTreePaneCheck, true);
    // The handler is called directly, so the tree pane opens whether or not SetCheck notifies its
    // listener.
    OnCheckChanged(kTreePaneCheck, true);
    // The window was sized and shown before its panes existed, so they are placed here explicitly.
    ArrangePanes();
    return true;
}

// The main frame reaches this class through three callbacks. Install has to run before the main
// frame asks for a browser window.
void CQVBrowserFrame::Install() {
    auto& services = CMainFrame::GetServices();
    services.makeBrowser = [](CMainFrame* frame, bool help, CmdDisp::CmdDispatcher* dispatcher) -> CWnd* {
        auto* browser = new CQVBrowserFrame(QuorvanePath::ms_CDPath.c_str(), QuorvanePath::ms_CDPath.c_str(), dispatcher, frame);
        RECT work{0, 0, 1024, 768};
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        int x, y, width, height;
        // On a narrow screen the window takes the full work width and leaves a caption and a menu
        // bar free at the top: with a work area 572 high and y at 38, the height is 534. On wider
        // screens it is 800 by 600 and centred, so a 1024 by 768 work area gives x 112 and y 84.
        if (::GetSystemMetrics(SM_CXSCREEN) <= 800) {
            x = 0;
            y = ::GetSystemMetrics(SM_CYMENU) + ::GetSystemMetrics(SM_CYCAPTION);
            width = work.right - work.left;
            height = work.bottom - work.top - y;
        } else {
            width = 800;
            height = 600;
            x = (work.right - work.left - 800) / 2;
            y = (work.bottom - work.top - 600) / 2;
        }
        if (!browser->CreateWnd(129, 130, x, y, width, height, 0x00CF0000, 0, 0, 128, 16, frame)) {
            delete browser;
            return nullptr;
        }
        // The window is shown before SetUp so that it is on screen while files load, and so that a
        // message from Fail has a visible owner.
        browser->ShowWindow(SW_SHOW);
        browser->Invalidate();
        browser->UpdateWindow();
        if (!browser->SetUp(help ? 1 : 0)) {
            // Deleting the frame also destroys its window and the panes SetUp managed to make; the
            // caller gets null.
            delete browser;
            return nullptr;
        }
        return browser;
    };
    services.selectChapter = [](CWnd* browser, long chapter) {
        // The number is a button id, not a book number: 121 selects book 2, while 2 itself is
        // ignored by SelectChapter. The cast also turns away a null pointer or a window of another
        // class.
        if (auto* b = dynamic_cast<CQVBrowserFrame*>(browser)) b->SelectChapter(static_cast<int>(chapter));
    };
    services.openLink = [](CWnd* browser, const char* link) {
        if (auto* b = dynamic_cast<CQVBrowserFrame*>(browser)) b->OpenLink(link);
    };
}

// ---------------------------------------------------------------- layout

void CQVBrowserFrame::ArrangePanes() {
    // Sizing can happen before SetUp has made the panes, so each one is tested on its own below.
    if (!m_hWnd) return;
    RECT rc;
    GetClientRect(&rc);
    // A hidden bar counts as zero height and the split window takes over its space. With a client
    // height of 600, a bar of 60 and a status bar of 20, the split window starts at 60 and is 520
    // high.
    const bool barShown = m_buttonBar && m_buttonBar->IsWindowVisible();
    const bool statusShown = m_statusBar && m_statusBar->IsWindowVisible();
    const int top = barShown ? m_buttonBar->GetHeight() : 0;
    const int bottom = statusShown ? m_statusBar->GetHeight() : 0;
    if (m_buttonBar) m_buttonBar->MoveWindow(0, 0, rc.right, top);
    if (m_statusBar) m_statusBar->MoveWindow(0, rc.bottom - bottom, rc.right, bottom);
    if (m_split) m_split->MoveWindow(0, top, rc.right, std::max(0, static_cast<int>(rc.bottom) - top - bottom));
}

void CQVBrowserFrame::OnSize(UINT type, int cx, int cy) {
    MBrowserFrame::OnSize(type, cx, cy);
    ArrangePanes();
}

void CQVBrowserFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    MBrowserFrame::OnGetMinMaxInfo(info);
    if (!info) return;
    RECT work{0, 0, 0, 0}, main{0, 0, 0, 0};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    if (m_mainWindow && m_mainWindow->m_hWnd) m_mainWindow->GetWindowRect(&main);
    // A maximised window starts at the lower edge of the main window, so that one stays visible.
    // With the main window ending at 120 and a work area from 0 to 740, the top is 120 and the
    // height 620. Without a main window the value is 0 and clamps to the top of the work area.
    const int top = std::clamp(static_cast<int>(main.bottom), static_cast<int>(work.top), static_cast<int>(work.bottom));
    info->ptMaxPosition = {work.left, top};
    info->ptMaxSize = {work.right - work.left, work.bottom - top};
}

void CQVBrowserFrame::OnClose() {
    // The main frame keeps the object; the window goes.
    DestroyWindow();
}

// ---------------------------------------------------------------- links

void CQVBrowserFrame::OpenLink(const char* link) {
    if (!link) return;
    // A tree item may carry several links separated by semicolons; the first is opened.
    // "DICT:12;photo:3" becomes "dict:12".
    std::string l = Lower(link);
    l = l.substr(0, l.find(';'));
    Navigate(l.c_str());
}

void CQVBrowserFrame::Navigate(const char* link) {
    if (!link) return;
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const std::string l = link;
    // The page is remembered without its anchor, so "dict:12#top" is kept as "dict:12". AddHistory
    // later looks for exactly this form among the item's links, and OnBeforeNavigate uses it to
    // recognise a page that was opened here.
    m_currentPage = l.substr(0, l.find('#'));
    static const char* const kSchemes[] = {"popup", "gtour", "dict", "photo", "recbrk", "help", "about"};
    bool own = false;
    for (const char* s : kSchemes) own = own || StartsWith(link, s);
    // Private links go on unchanged so that OnBeforeNavigate can recognise them by their scheme.
    // Other links are first turned into a file path.
    if (own) {
        MBrowserFrame::Navigate(link);
    } else {
        MBrowserFrame::Navigate(MakeWWWFilePath(link).c_str());
    }
    ::SetCursor(old);
}

// False stops the view from following the link, either because it was handled here or because it
// is to be ignored; true lets the view load it.
bool CQVBrowserFrame::OnBeforeNavigate(const char* link) {
    if (!link) return false;
    if (StartsWith(link, "popup")) {
        KeywordMenu(link);
        return false;
    }
    if (StartsWith(link, "gtour")) {
        char text[1100];
        Facetra::FormatChecked(text, sizeof text, "GTour: %s", "GTour: %s", "s", link);
        Message(m_hWnd, text);
        return false;
    }
    for (int book = 1; book <= 4; ++book)
        if (StartsWith(link, kBookTable[book].scheme)) {
            BuildChapterPage(link, book);
            return false;
        }
    if (StartsWith(link, "about")) {
        int number = 0;
        // "about" needs its own test because browsers use that scheme too. "about:3" builds
        // chapter 3, while "about:blank" has no number and is dropped without a message.
        if (std::sscanf(link + 5, ":%d", &number) == 1) BuildChapterPage(link, 5);
        return false;
    }
    if (StartsWith(link, "res://")) return false;
    const std::string l = link;
    // A link without an anchor loads a new document, so the movement buttons and trees are locked
    // until OnDocumentComplete unlocks them. A link with an anchor may stay within the page, where
    // no completion might follow to undo the lock.
    if (l.find('#') == std::string::npos) {
        if (m_buttonBar)
            for (int id : {kNextButton, kPreviousButton, kBackButton}) m_buttonBar->EnableButton(id, false);
        ::ReleaseCapture();
        EnableTrees(false);
    }
    const std::string lower = Lower(l);
    const std::size_t media = lower.find("media");
    MTreeCtrl* tree = GetBookTree(m_book);
    if (media != std::string::npos && tree) {
        const std::string text = lower.substr(media);
        const int item = tree->FindItemByLink(text);
        if (item >= 0) {
            if (!m_suppressHistory) {
                m_itemTree = m_book;
                m_item = item;
                m_itemTitle = tree->GetItem(item).title;
                m_itemLinks = tree->GetItem(item).links;
                // On a link clicked in a page, m_currentPage still names the old page, so this
                // usually adds nothing. The entry is made on the second pass, after OpenLink below
                // has updated it.
                AddHistory();
            }
            // This comparison ends the loop. A clicked link differs from m_currentPage and is
            // reopened through OpenLink, which records it; the same link then comes back here,
            // matches and is let through.
            if (strcasecmp(text.c_str(), m_currentPage.c_str()) == 0) return true;
            OpenLink(text.c_str());
            return false;
        }
    }
    return true;
}

void CQVBrowserFrame::BuildChapterPage(const char* link, int book) {
    if (!link || book < 1 || book > kBooks) return;
    // 1.
    if (book != m_book) SelectChapter(BookButton(book));
    // 2.
    const std::string l = link;
    m_currentPage = l.substr(0, l.find('#'));
    const std::string format = std::string(kBookTable[book].scheme) + ":%d";
    int number = 0;
    // The number ends at the first non-digit, so "dict:12#top" gives 12. An unreadable number is
    // reported and then looked up as chapter 0.
    if (std::sscanf(link, format.c_str(), &number) != 1) {
        char text[1100];
        Facetra::FormatChecked(text, sizeof text, "Error in chapter name: %s", "Error in chapter name: %s", "s", link);
        Message(m_hWnd, text);
        number = 0;
    }
    // 3.
    auto outOfRange = [&] {
        char text[200];
        Facetra::FormatChecked(text, sizeof text, "Error chapter number is out of range: %d",
                               "Error chapter number is out of range: %d", "i", number);
        Message(m_hWnd, text);
    };
    // Negative numbers are sorted out before the cast, since -1 would become 4294967295 as an
    // unsigned key.
    auto it = number >= 0 ? m_chapters[book].find(static_cast<std::uint32_t>(number)) : m_chapters[book].end();
    if (it == m_chapters[book].end()) {
        outOfRange();
        return;
    }
    // 4.
    char folder[256] = "";
    const DWORD n = ::GetTempPath(255, folder);
    // GetTempPath returns 0 on failure and the needed size when the buffer is too short, so a
    // large result also means that folder holds no usable path.
    if (n == 0 || n >= 255) {
        Message(m_hWnd, "No temporary folder");
        return;
    }
    char page[600];
    // The folder from GetTempPath ends in a backslash, so the format adds none: "C:\Temp\" and 12
    // give "C:\Temp\dict12.htm". OnTitleChange reads the scheme and number back out of this name,
    // so the two must change together.
    std::snprintf(page, sizeof page, kBookTable[book].pageFormat, folder, number);
    // 5.
    const std::string bookPath = MakeLocalFilePath(QVGUI::ProgramText(kBookTable[book].wholeString).c_str());
    std::string error;
    switch (BrowserBook::WritePage(bookPath.c_str(), it->second, page, error)) {
        case BrowserBook::PageResult::Written:
        case BrowserBook::PageResult::Reused: break;
        case BrowserBook::PageResult::OutOfRange: outOfRange(); return;
        case BrowserBook::PageResult::NoMemory: Message(m_hWnd, BookText(381, "Not enough memory")); return;
        default: Message(m_hWnd, error); return;
    }
    // 6.
    const std::string lower = Lower(l);
    // Selecting the item keeps the tree, and with it the next and previous buttons, in step with a
    // link followed from inside a page. A chapter that is not in the tree is still shown, but
    // leaves the current item and the history alone.
    if (MTreeCtrl* tree = GetBookTree(book)) {
        const int item = tree->FindItemByLink(lower);
        if (item >= 0) {
            tree->SelectItem(item);
            m_itemTree = book;
            m_item = item;
            m_itemTitle = tree->GetItem(item).title;
            m_itemLinks = tree->GetItem(item).links;
            if (!m_itemTitle.empty() && !m_suppressHistory) AddHistory();
            m_suppressHistory = false;
        }
    }
    // 7.
    std::string target = page;
    // The anchor was dropped for the file name and is put back here, so the view scrolls to it:
    // "dict:12#top" opens "dict12.htm#top".
    const std::size_t hash = l.find('#');
    if (hash != std::string::npos) target += l.substr(hash);
    // The base class method is called on purpose: this class's Navigate would replace "dict:12" in
    // m_currentPage with the temporary file's path.
    MBrowserFrame::Navigate(target.c_str());
}

void CQVBrowserFrame::RewriteHtmlPaths(std::FILE* file, const char* text, std::size_t length) {
    BrowserBook::RewriteHtmlPaths(file, text, length);
}

void CQVBrowserFrame::AddHistory() {
    const std::vector<std::string> links = Brovik::SplitLinks(m_itemLinks);
    // n is the 1-based position of the current page among the item's links. Zero means the page
    // does not belong to the item, and nothing is recorded.
    std::size_t n = 0;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (strcasecmp(links[i].c_str(), m_currentPage.c_str()) == 0) {
            n = i + 1;
            break;
        }
    if (n == 0 || !m_navigator) return;
    std::string title = m_itemTitle;
    // Later pages of an item are told apart by number: the second link of "Owls" is listed as "p.2
    // - Owls", the first simply as "Owls".
    if (n >= 2) {
        char prefix[40];
        Facetra::FormatChecked(prefix, sizeof prefix, "p.%ld - ", "p.%d - ", "i", static_cast<int>(n));
        title = prefix + title;
    }
    MTreeCtrl* history = GetHistoryTree();
    if (!history) return;
    // Only the newest entry is compared. Opening A twice gives one entry, while A, B, A gives
    // three.
    if (history->GetCount() == 0 || history->GetItem(history->GetCount() - 1).title != title) {
        m_navigator->InsertItemToHistoryTree(title, m_currentPage);
        if (m_buttonBar) m_buttonBar->EnableButton(kHistoryPaneCheck, true);
    } else {
        history->SelectItem(history->GetCount() - 1);
    }
}

void CQVBrowserFrame::KeywordMenu(const char* link) {
    std::string text = link;
    const std::size_t colon = text.find(':');
    text = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape becomes a single space whatever its digits, so "red%20fox" gives "red fox".
        // The skip is limited to the characters left, so a text ending in "%2" does not run past
        // its end.
        if (text[i] == '%') {
            plain += ' ';
            i += std::min<std::size_t>(2, text.size() - 1 - i);
        } else {
            plain += text[i];
        }
    }
    const std::string itemLink = FirstLink(m_itemLinks);
    // The lookup is told which book the current item belongs to: 0 for the Dictionary, 1 for the
    // Photo Gallery, -1 for anything else, including no item at all.
    const int book = StartsWith(itemLink.c_str(), "dict:") ? 0 : StartsWith(itemLink.c_str(), "photo:") ? 1 : -1;
    KeywordLookup lookup(m_view ? m_view->m_hWnd : m_hWnd, book, itemLink.c_str());
    const POINT at = m_view ? m_view->GetLastClickPoint() : POINT{0, 0};
    const int chosen = lookup.BuildMenu(plain.c_str(), at.x, at.y);
    if (!chosen) return;
    const char* result = lookup.GetResult(chosen);
    if (!result || !m_dispatcher) return;
    // The keyword is what follows the next colon of the decoded text; without one it is empty.
    const std::size_t second = plain.find(':');
    const std::string keyword = second == std::string::npos ? std::string() : plain.substr(second + 1);
    tPoint<long> texts;
    // The command carries two text pointers as numbers, which relies on long being as wide as a
    // pointer. The keyword is a local string, so its pointer is good only until this method
    // returns.
    texts.x = reinterpret_cast<long>(result);
    texts.y = reinterpret_cast<long>(keyword.c_str());
    CmdDisp::TCmdData<tPoint<long>> data(texts);
    m_dispatcher->Run(CmdDisp::CmdRunCommandText, 4, &data, 0);
}

// ---------------------------------------------------------------- books and buttons

void CQVBrowserFrame::SelectChapter(int buttonId) {
    if (buttonId < kFirstBookButton || buttonId > kLastBookButton) return;
    m_book = BookOfButton(buttonId);
    if (m_buttonBar) {
        for (int id = kFirstBookButton; id <= kLastBookButton; ++id) m_buttonBar->SetCheck(id, false);
        m_buttonBar->SetCheck(buttonId, true);
    }
    // If the history pane was open, the tree pane replaces it. If both were closed, the left side
    // stays closed.
    if (m_treePaneShown || m_historyPaneShown) {
        m_historyPaneShown = false;
        if (m_buttonBar) m_buttonBar->SetCheck(kHistoryPaneCheck, false);
        if (m_buttonBar) m_buttonBar->SetCheck(kTreePaneCheck, true);
        ShowTreePane(true);
    }
    MTreeCtrl* tree = GetBookTree(m_book);
    // A book is resumed at the item last selected in its tree. A book with no selection opens at
    // its start page.
    if (tree && tree->GetCurrent() >= 0) {
        OpenLink(FirstLink(tree->GetItem(tree->GetCurrent()).links).c_str());
    } else {
        const std::string start = QVGUI::ProgramText(kBookTable[m_book].startString);
        OpenLink(start.c_str());
    }
}

void CQVBrowserFrame::FollowTreeItem(MTreeCtrl* tree, int item, bool suppressHistory) {
    // A negative index means there is no item to go to, so a step without a target leaves
    // everything unchanged.
    if (!tree || item < 0) return;
    tree->SelectItem(item);
    // The flag holds while the link is opened, because the history is written further down in
    // OnBeforeNavigate or BuildChapterPage. Moves within the history set it, so that going back
    // does not add new entries.
    m_suppressHistory = suppressHistory;
    OpenLink(FirstLink(tree->GetItem(item).links).c_str());
    m_suppressHistory = false;
}

void CQVBrowserFrame::OnButtonPressed(int id) {
    switch (id) {
        case kNextButton:
        case kPreviousButton: {
            MTreeCtrl* tree = GetBookTree(m_book);
            if (tree) FollowTreeItem(tree, id == kNextButton ? tree->GetNext() : tree->GetPrevious(), false);
            break;
        }
        case kBackButton: {
            MTreeCtrl* history = GetHistoryTree();
            if (history) FollowTreeItem(history, history->GetPrevious(), true);
            break;
        }
        case kTextSizeButton:
            // The size goes up by one and returns to 0 after the last, so from the initial 1 the
            // next press gives 2 and 12-point trees.
            m_textSize = (m_textSize + 1) % MHtmlView::kTextSizes;
            SetFontSize(m_textSize);
            if (m_navigator) m_navigator->SetTreeFonts(kTreeFontPoints[m_textSize]);
            break;
        case kFindButton:
            if (m_dispatcher) {
                CmdDisp::TCmdData<long> category(-1);
                m_dispatcher->Run(CmdDisp::CmdFind, 4, &category, 0);
            }
            break;
        case kPrintButton: Print(); break;
        default:
            if (id >= kFirstBookButton && id <= kLastBookButton) SelectChapter(id);
            break;
    }
}

void CQVBrowserFrame::OnCheckChanged(int id, bool checked) {
    if (id >= kFirstBookButton && id <= kLastBookButton) {
        // A book button is chosen, never released by a click.
        if (m_buttonBar) m_buttonBar->SetCheck(id, true);
        SelectChapter(id);
        return;
    }
    if (id == kTreePaneCheck) {
        if (checked) {
            if (m_book < 1 && m_buttonBar)
                for (int b = kFirstBookButton; b <= kLastBookButton; ++b)
                    if (m_buttonBar->GetCheck(b)) {
                        m_book = BookOfButton(b);
                        break;
                    }
            if (m_buttonBar) m_buttonBar->SetCheck(kHistoryPaneCheck, false);
            m_historyPaneShown = false;
            ShowTreePane(true);
        } else {
            ShowTreePane(false);
        }
    } else if (id == kHistoryPaneCheck) {
        // Both panes share the left side of the split window, so their checks exclude each other.
        // Clearing the history check closes that side rather than bringing the tree back.
        if (m_buttonBar) m_buttonBar->SetCheck(kTreePaneCheck, false);
        m_treePaneShown = false;
        ShowHistoryPane(checked);
    }
}

void CQVBrowserFrame::ShowTreePane(bool on) {
    // The flag is recorded even when the windows do not exist yet, since SelectChapter decides by
    // it whether to show a pane.
    m_treePaneShown = on;
    if (!m_navigator || !m_split) return;
    if (on) {
        m_navigator->ShowTree(m_book);
        m_split->SetCaption(QVGUI::SharedText(11005));
    }
    m_split->ShowLeft(on);
}

void CQVBrowserFrame::ShowHistoryPane(bool on) {
    m_historyPaneShown = on;
    if (!m_navigator || !m_split) return;
    if (on) {
        m_navigator->ShowTree(kHistoryTree);
        m_split->SetCaption(QVGUI::SharedText(11006));
    }
    m_split->ShowLeft(on);
}

void CQVBrowserFrame::EnableTrees(bool enable) {
    if (m_navigator) m_navigator->EnableTrees(enable);
}

void CQVBrowserFrame::OnTreeItemChosen(MTreeCtrl* tree, int treeId, int item) {
    if (treeId == kHistoryTree) {
        // An entry may belong to a book other than the current one. m_book is left alone here;
        // BuildChapterPage switches it when the link is followed.
        FollowTreeItem(tree, item, true);
        return;
    }
    // The book is set directly, without SelectChapter, which would first open the book's current
    // or start page before the chosen item.
    m_book = treeId;
    if (m_buttonBar) {
        for (int id = kFirstBookButton; id <= kLastBookButton; ++id) m_buttonBar->SetCheck(id, id == BookButton(treeId));
    }
    FollowTreeItem(tree, item, false);
}

// ---------------------------------------------------------------- what the view reports

void CQVBrowserFrame::OnProgress(long done, long total) {
    if (!m_statusBar) return;
    if (done == -1) {
        m_statusBar->SetProgress(kProgress, 100);
        return;
    }
    // Testing for a total of zero or less also protects the division below. A finished load
    // empties the bar.
    if (total <= 0 || done >= total) {
        m_statusBar->SetProgress(kProgress, 0);
        return;
    }
    long percent = done * 100 / total;
    if (percent < 10) percent *= 10;
    m_statusBar->SetProgress(kProgress, static_cast<int>(percent));
    m_statusBar->SetText(kStatusText, std::string("Document ") + " is loading");
}

void CQVBrowserFrame::OnDocumentComplete() {
    // Text size and printing need a loaded document, so they are enabled, and the chosen size
    // applied, when the first one arrives. Later documents skip this.
    if (m_firstDocument) {
        m_firstDocument = false;
        if (m_buttonBar) {
            m_buttonBar->EnableButton(kTextSizeButton, true);
            m_buttonBar->EnableButton(kPrintButton, true);
        }
        if (m_view && m_view->GetFontSize() != m_textSize) SetFontSize(m_textSize);
        if (m_navigator) m_navigator->SetTreeFonts(kTreeFontPoints[m_textSize]);
    }
    if (m_statusBar) {
        m_statusBar->SetProgress(kProgress, 0);
        m_statusBar->SetText(kStatusText, "Done");
    }
    if (m_buttonBar) {
        MTreeCtrl* tree = GetBookTree(m_book);
        MTreeCtrl* history = GetHistoryTree();
        // The movement buttons are worked out afresh from the trees' positions, replacing the lock
        // that OnBeforeNavigate put on them. They stay disabled at the ends of a tree.
        m_buttonBar->EnableButton(kNextButton, tree && tree->IsNextEnable());
        m_buttonBar->EnableButton(kPreviousButton, tree && tree->IsPreviousEnable());
        m_buttonBar->EnableButton(kBackButton, history && history->IsPreviousEnable());
    }
    EnableTrees(true);
}

void CQVBrowserFrame::OnStatusText(const char* text) {
    if (m_statusBar) m_statusBar->SetText(kStatusText, text ? text : "");
}

void CQVBrowserFrame::OnTitleChange(const char* title) {
    if (!title || !m_view) return;
    std::string location = m_view->GetLocation();
    // If there is no slash, rfind gives npos, and adding 1 wraps to 0, so the whole location is
    // kept.
    location = location.substr(location.rfind('/') + 1);
    std::string name = location.substr(0, location.rfind('.'));
    std::string result = title;
    for (int book = 1; book <= kBooks; ++book) {
        // The pattern reads the chapter number back from the page's file name; "dict12.htm"
        // matches "dict%d%n" with 12. The %n is not counted in sscanf's result, so used is tested
        // separately.
        const std::string format = std::string(kBookTable[book].scheme) + "%d%n";
        int number = 0, used = 0;
        // A page without a title of its own is reported under its file name, and that is shown
        // unformatted. A real title such as "Owl" in dict12.htm becomes "Dictionary: #12 : Owl"
        // with the built-in format.
        if (std::sscanf(location.c_str(), format.c_str(), &number, &used) == 1 && used > 0 &&
            std::strcmp(title, name.c_str()) != 0 && std::strcmp(title, location.c_str()) != 0) {
            char text[600];
            const std::string table = QVGUI::ProgramText(kBookTable[book].titleString);
            // The Dictionary's format takes the number and the title, those of the other books the
            // title alone. A changed text must keep the same arguments in the same order.
            if (book == 1)
                Facetra::FormatChecked(text, sizeof text, table.c_str(), kBookTable[book].titleFallback, "is", number, title);
            else
                Facetra::FormatChecked(text, sizeof text, table.c_str(), kBookTable[book].titleFallback, "s", title);
            result = text;
            break;
        }
    }
    // An empty title leaves the previous caption standing.
    if (!result.empty()) SetWindowText(result.c_str());
}
