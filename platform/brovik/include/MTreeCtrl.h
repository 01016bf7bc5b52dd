// MTreeCtrl: the tree view control of the browser's navigator: the chapters of a book, or
// the pages visited. Items are those of a tree file (TreeFile.h): folders open and close
// with a click on their box, an item with links is chosen with a click or Enter and then
// reported to the listener. One item is current: next and previous step through the items
// with links in the tree's order.
#ifndef BROVIK_MTREECTRL_H
#define BROVIK_MTREECTRL_H

#include <string>
#include <vector>

#include "MBrowserListeners.h"
#include "TreeFile.h"
#include "mfc/CWnd.h"

class MTreeCtrl : public CWnd {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 16;

    MTreeCtrl(int treeId, MTreeCtrlListener* listener);
    ~MTreeCtrl() override;

    BOOL CreateTree(CWnd* parent, const RECT& rect, UINT id);
    // Load: the items of the tree file at path (replacing any). Returned: false with error
    // ("<file>:<line>: <message>") for a file that cannot be read or is damaged.
    bool Load(const char* path, std::string& error);
    void SetItems(std::vector<Brovik::TreeItem> items);
    // AppendItem: a new item at the end of the top level; returns its index.
    int AppendItem(const std::string& title, const std::string& links);

    int GetTreeId() const { return m_treeId; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const Brovik::TreeItem& GetItem(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    int GetCurrent() const { return m_current; }
    // SelectItem: makes index current and selected, opening its folders and scrolling it
    // into view; -1 clears the selection.
    void SelectItem(int index);
    // FindItemByLink: the first item one of whose links equals link without regard to
    // case (or, failing that, equals it without its "#fragment"); -1 when none.
    int FindItemByLink(const std::string& link) const;

    // The items with links after / before the current one in the tree's order (-1 none).
    int GetNext() const;
    int GetPrevious() const;
    bool IsNextEnable() const { return GetNext() >= 0; }
    bool IsPreviousEnable() const { return GetPrevious() >= 0; }

    void SetTreeFont(int points);
    // The rows on show, top first (item indexes): for tests and drawing.
    std::vector<int> VisibleRows() const;
    bool IsExpanded(int index) const { return m_expanded[static_cast<std::size_t>(index)]; }
    void Expand(int index, bool open);

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnEnable(BOOL enable) override;
    UINT OnGetDlgCode() override;

private:
    int RowAt(int y) const;
    void Choose(int index);
    void ScrollIntoView(int index);
    void UpdateScrollBar();
    bool HasLinks(int index) const;

    int m_treeId;
    MTreeCtrlListener* m_listener;
    std::vector<Brovik::TreeItem> m_items;
    std::vector<bool> m_expanded;
    int m_current = -1;
    int m_top = 0;  // first row on show
    HFONT m_font = nullptr;
    int m_rowHeight = kRowHeight;
};

#endif  // BROVIK_MTREECTRL_H
