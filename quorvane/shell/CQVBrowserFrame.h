// CQVBrowserFrame: the window of the hypertext books. The encyclopaedia kind holds the
// Dictionary, the Photo Gallery and the Record Breakers; the help kind the Help Manual and
// the About book. Each book is one HTML file of chapters with a chapter index; a chapter is
// cut out into a page of the program's temporary folder, its resource paths rewritten, and
// shown in the HTML view. Links of the private schemes ("dict:12", "photo:3", "popup:...")
// are handled here, before the view would follow them.
#ifndef QVSHELL_CQVBROWSERFRAME_H
#define QVSHELL_CQVBROWSERFRAME_H

#include <cstdio>
#include <string>

#include "BrowserBook.h"
#include "MBrowserFrame.h"

namespace CmdDisp {
class CmdDispatcher;
}
class CMainFrame;

class CQVBrowserFrame : public MBrowserFrame, public MTreeCtrlListener, public MBrowserListener, public MBtnListener {
public:
    static constexpr int kBooks = 5;
    static constexpr int kHistoryTree = 104;
    // The buttons of the button bar's layouts ("iconbar.ldf", "helpiconbar.ldf"): the checks
    // show the tree and the history panes; book n (1-based) has button BookButton(n).
    enum Button : int {
        kNextButton = 102, kPreviousButton = 103, kTreePaneCheck = 111, kBackButton = 112, kTextSizeButton = 113,
        kFindButton = 115, kHistoryPaneCheck = 116, kPrintButton = 119, kFirstBookButton = 120, kLastBookButton = 124,
    };
    static constexpr int BookButton(int book) { return kFirstBookButton + book - 1; }
    static constexpr int BookOfButton(int button) { return button - kFirstBookButton + 1; }
    struct Book {
        const char* scheme;
        unsigned indexString, wholeString, startString, treeString, titleString;
        const char* pageFormat;
        const char* titleFallback;
    };
    static const Book kBookTable[kBooks + 1];  // 1-based

    CQVBrowserFrame(const char* mediaFolder, const char* bookFolder, CmdDisp::CmdDispatcher* dispatcher, CWnd* mainWindow);
    ~CQVBrowserFrame() override;

    // SetUp: 0 the encyclopaedia kind, 1 the help kind. False when a part cannot be made.
    bool SetUp(int kind);
    void OpenLink(const char* link);
    void Navigate(const char* link);
    void BuildChapterPage(const char* link, int book);
    static void RewriteHtmlPaths(std::FILE* file, const char* text, std::size_t length);
    void SelectChapter(int buttonId);

    // The program's main frame offers these windows (its browser services).
    static void Install();

    // ---- listeners
    void OnTreeItemChosen(MTreeCtrl* tree, int treeId, int item) override;
    bool OnBeforeNavigate(const char* link) override;
    void OnProgress(long done, long total) override;
    void OnDocumentComplete() override;
    void OnStatusText(const char* text) override;
    void OnTitleChange(const char* title) override;
    void OnButtonPressed(int id) override;
    void OnCheckChanged(int id, bool checked) override;

    // ---- state (tests)
    int GetKind() const { return m_kind; }
    int GetBook() const { return m_book; }
    int GetTextSize() const { return m_textSize; }
    const std::string& GetCurrentPage() const { return m_currentPage; }
    const BrowserBook::ChapterMap& GetChapters(int book) const { return m_chapters[book]; }
    MControlPane* GetButtonBar() const { return m_buttonBar; }
    MControlPane* GetStatusBar() const { return m_statusBar; }
    MNavigator* GetNavigator() const { return m_navigator; }
    MHSplitWnd* GetSplitWnd() const { return m_split; }
    MTreeCtrl* GetBookTree(int book) const;
    MTreeCtrl* GetHistoryTree() const;

    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnClose() override;

private:
    bool Fail(const std::string& why);
    void AddHistory();
    void KeywordMenu(const char* link);
    void FollowTreeItem(MTreeCtrl* tree, int item, bool suppressHistory);
    void ShowTreePane(bool on);
    void ShowHistoryPane(bool on);
    void EnableTrees(bool enable);
    void ArrangePanes();
    std::string BookText(unsigned id, const char* fallback) const;

    CmdDisp::CmdDispatcher* m_dispatcher;
    CWnd* m_mainWindow;
    int m_kind = 0;
    int m_book = 1;
    int m_textSize = 1;
    bool m_firstDocument = true;
    bool m_treePaneShown = false;
    bool m_historyPaneShown = false;
    bool m_suppressHistory = false;
    // The current item: its tree, index, title and links.
    int m_itemTree = 0;
    int m_item = -1;
    std::string m_itemTitle;
    std::string m_itemLinks;
    std::string m_currentPage;
    BrowserBook::ChapterMap m_chapters[kBooks + 1];
    HBITMAP m_image = nullptr;
    MControlPane* m_buttonBar = nullptr;
    MControlPane* m_statusBar = nullptr;
    MNavigator* m_navigator = nullptr;
    MHSplitWnd* m_split = nullptr;
};

#endif  // QVSHELL_CQVBROWSERFRAME_H
