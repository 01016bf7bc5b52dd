// QVGUI::TabControl: a self-drawn tab strip holding one page window per tab (code "tabc",
// run-time class "TabControl"); the base of the navigation pad's window.
//
// A row of tabs along the top edge, the pages below it, only the current page shown. The
// control loads its pages itself from the layout files named in field 11 (separated as
// Facetra GetString2 separates them); program code adds pages (AddPage, InsertPage) and
// removes tabs (RemovePage). A click on a tab makes it current and tells the owner with
// WM_COMMAND (wParam the control id, lParam the current page's window). Commands of the
// pages go on to the control's parent, posted unchanged; the Reader calls that panels
// make on their children reach every page.
//
// Fields 10 and 11 (read when the record has at least 12 fields): 10 a number kept for
// derived classes, 11 the data paths of the pages' layout files, in tab order (at most
// 255 characters; longer is cut). A page file that does not open or whose code is not
// registered adds no tab.
//
// Tab style bits: 16 the control fits its height to the current page, 32 the current
// tab's caption in a bold font (always set), 64 every tab fixedTabHeight (18) high.
#ifndef QVTOOLKIT_TABCONTROL_H
#define QVTOOLKIT_TABCONTROL_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Reader.h"
#include "TabControlItem.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class TabControl : public CWnd, public Reanimation::Reader {
    DECLARE_DYNCREATE(TabControl)
public:
    static constexpr std::size_t kPathSize = 256;
    static constexpr DWORD kFitHeight = 16;
    static constexpr DWORD kBoldCurrent = 32;
    static constexpr DWORD kFixedHeight = 64;

    TabControl();
    ~TabControl() override;

    // ComputeTabRects: the rectangles of the tabs, measured with dc (own virtual operation).
    virtual void ComputeTabRects(CDC* dc);

    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // ReadLayout: takes the pending record (or reads it) and creates the control, which
    // loads its pages.
    bool ReadLayout(std::FILE* stream, CWnd* parent);
    // CreateControl: creates the window (x1, y1)-(x2, y2) in parent with the control id of
    // the record, and the tab font. Returned: false when the window cannot be made.
    bool CreateControl(CWnd* parent, int x1, int y1, int x2, int y2, const char* text, DWORD tabStyle, DWORD style,
                       DWORD exStyle, int show);

    // ---- pages
    // AddPage: adds a tab for page (made a child of the control), or for the page that
    // creator makes with (a, b, c, d) when none is given; a caption other than "" becomes
    // the page's text. Returned: the page; null (and no tab) when there is none.
    CWnd* AddPage(CWnd* page, const char* caption, long a, long b, long c, long d, TabPageCreator creator,
                  std::uint32_t userValue, TabPageRelease release);
    // InsertPage: the same for a ready item (no caption set).
    CWnd* InsertPage(TabControlItem item, long a, long b, long c, long d);
    // RemovePage: removes tab index (its page window is left alone); a current tab past the
    // end becomes tab 0. Nothing for an index outside the tabs.
    void RemovePage(int index);

    // ---- selection and queries
    // Select: makes tab index current. Returned: false (nothing changes) for an index
    // outside the tabs or a disabled tab.
    bool Select(int index);
    // SelectAndNotify: Select, then the owner's notice and a redraw.
    bool SelectAndNotify(int index);
    // ShowCurrentPage: shows the current page, hides the others and redraws.
    void ShowCurrentPage();
    // EnableItem: the enabled flag of every tab of page. Returned: false when none has it.
    bool EnableItem(CWnd* page, bool enabled);
    bool IsItemEnabled(int index) const;
    int CurrentItem() const { return m_current; }
    CWnd* GetCurrentPage() const;
    // FindPageById: the first page whose control id is id, or null.
    CWnd* FindPageById(int id) const;
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    void RedrawCurrentPage();
    const std::vector<RECT>& TabRects() const { return m_tabRects; }
    // FittedHeight: the window height that fitting (style 16) gives the control with a
    // current page pageHeight tall (the tabs measured first when they have not been).
    int FittedHeight(int pageHeight);
    CFont* GetTabFont() const { return m_font; }

    // ---- Reader operations, passed on to every page
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;
    void PropagateContext(long value) override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    CWnd* m_owner = nullptr;
    int m_fixedTabHeight = 18;
    std::vector<RECT> m_tabRects;
    std::vector<TabControlItem> m_items;
    CFont* m_font = nullptr;  // owned
    int m_count = 0;
    int m_current = 0;
    DWORD m_tabStyle = 0;
    DWORD m_windowStyle = WS_CHILD;
    DWORD m_exStyle = 0;
    std::string m_text;
    char m_pageFiles[kPathSize] = {};
    long m_extraNumber = 0;

protected:
    // LayoutPages: places the pages under the tabs (and with style 16 fits the control).
    void LayoutPages();
    // DrawTabs: the tabs, their captions and the page frame.
    void DrawTabs(CDC& dc);
    // Notify: the owner's WM_COMMAND with the current page.
    void Notify();

private:
    void MakeFont();
    void LoadPages();
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_TABCONTROL_H
