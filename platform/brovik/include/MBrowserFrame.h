// MBrowserFrame: the top-level window of the hypertext books, with its parts: the control
// panes (MControlPane), the navigator holding the chapter and history trees (MNavigator),
// the split window that puts the navigator beside the page (MHSplitWnd) and the HTML view
// (MHtmlView). A program derives its book window from it and lays the parts out.
#ifndef BROVIK_MBROWSERFRAME_H
#define BROVIK_MBROWSERFRAME_H

#include <map>
#include <memory>
#include <string>

#include "MBrowserListeners.h"
#include "MControlPane.h"
#include "MHtmlView.h"
#include "MTreeCtrl.h"
#include "mfc/CWnd.h"

// MNavigator: the trees of the navigator; one is on show at a time.
class MNavigator : public CWnd {
public:
    static constexpr int kHistoryTreeId = 104;

    MNavigator();
    ~MNavigator() override;
    BOOL CreateNavigator(CWnd* parent, UINT id);
    // LoadTreeFromFile: a tree with id from the tree file at path, hidden. False with error.
    bool LoadTreeFromFile(const char* path, int id, MTreeCtrlListener* listener, std::string& error);
    MTreeCtrl* GetTree(int id) const;
    // ShowTree: shows tree id alone (0 hides them all).
    void ShowTree(int id);
    int GetShownTree() const { return m_shown; }
    // InsertItemToHistoryTree: a visited page at the end of the history tree, selected.
    void InsertItemToHistoryTree(const std::string& title, const std::string& links);
    void EnableTrees(bool enable);
    void SetTreeFonts(int points);

    void OnSize(UINT type, int cx, int cy) override;

private:
    std::map<int, std::unique_ptr<MTreeCtrl>> m_trees;
    int m_shown = 0;
};

// MHSplitWnd: two panes side by side with a bar between them that the mouse drags; the
// left pane has a caption line. The left pane can be hidden.
class MHSplitWnd : public CWnd {
public:
    static constexpr int kBar = 5;
    static constexpr int kCaption = 20;

    ~MHSplitWnd() override;
    BOOL Create(CWnd* parent, UINT id, CWnd* left, CWnd* right, int leftWidth);
    void ShowLeft(bool show);
    bool IsLeftShown() const { return m_showLeft; }
    void SetCaption(const std::string& caption);
    const std::string& GetCaption() const { return m_caption; }
    int GetLeftWidth() const { return m_leftWidth; }
    // The left pane's width on show: the width asked for, within the window.
    int ShownLeftWidth() const;

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    void Arrange();
    CWnd* m_left = nullptr;
    CWnd* m_right = nullptr;
    int m_leftWidth = 200;
    bool m_showLeft = true;
    bool m_dragging = false;
    std::string m_caption;
    HFONT m_font = nullptr;
};

class MBrowserFrame : public CWnd {
public:
    // The two texts: the installation-media folder and the folder of the books' files.
    MBrowserFrame(const char* mediaFolder, const char* bookFolder);
    ~MBrowserFrame() override;

    // CreateWnd: the top-level window: title and class name from the program's strings
    // titleId and classId, placed at (x, y, width, height) with style, owned by owner, its
    // icon iconId, its background the system colour backgroundIndex.
    BOOL CreateWnd(UINT titleId, UINT classId, int x, int y, int width, int height, DWORD style, DWORD exStyle,
                   UINT menuId, UINT iconId, int backgroundIndex, CWnd* owner);
    // CreateCtrlPane: a control pane from the pane layout at path. Null (error set) when the
    // layout cannot be read or the window made.
    MControlPane* CreateCtrlPane(const char* path, HBITMAP image, UINT id, std::string& error);
    // CreateHTMLView: the view, reporting to listener. Null when it cannot be made.
    MHtmlView* CreateHTMLView(MBrowserListener* listener, UINT id);
    // Navigate: the view follows link (after asking its listener).
    bool Navigate(const char* link);
    void SetFontSize(int level);
    int Print();

    MHtmlView* GetView() const { return m_view.get(); }
    const std::string& GetMediaFolder() const { return m_mediaFolder; }
    const std::string& GetBookFolder() const { return m_bookFolder; }

protected:
    std::string m_mediaFolder;
    std::string m_bookFolder;
    std::unique_ptr<MHtmlView> m_view;
    std::map<UINT, std::unique_ptr<MControlPane>> m_panes;
};

#endif  // BROVIK_MBROWSERFRAME_H
