// QVGUI::NavigPadWnd: the navigation pad, the floating tool window that holds a sky
// window's time, location and view panels as tabs (run-time class "NavigPadWnd").
//
// The pad is a tab control made a pop-up tool window with a caption of its own (a gradient
// in the active caption colours, caption text string 1000) and control id 55; its owner is
// the parent window given at creation (the sky window). Pages can be hidden and shown
// again without being destroyed (AttachPage); a pad with no visible page hides itself at
// zero size and comes back at its former rectangle. A tab can be dragged out: onto another
// pad of the same owner (the page moves there) or onto empty screen (a new pad for it, or,
// for a pad's only tab, the pad itself moves). Each pad owns an ephemeris object that its
// pages use for object periods (PadOf(page)->GetOrbitane()). All pads of the process are
// in one list.
//
// Keys pressed on the pad go on to its owner. Closing the pad (its close box, WM_CLOSE)
// hides all its pages when it has at most 10 tabs. After WM_NCDESTROY the pad deletes
// itself, with its pages (tabs and hidden ones) and its ephemeris object.
#ifndef QVPANELS_NAVIGPADWND_H
#define QVPANELS_NAVIGPADWND_H

#include <memory>
#include <vector>

#include "ScreenOutline.h"
#include "TabControl.h"
#include "TabControlItem.h"

class COrbitane;

namespace QVGUI {

class NavigPadWnd : public TabControl {
    DECLARE_DYNCREATE(NavigPadWnd)
public:
    static constexpr int kControlId = 55;
    static constexpr int kMostClosableTabs = 10;
    static constexpr unsigned long kCaptionText = 1000;
    // Posted to itself when a drag has taken its last tab and it holds no hidden page.
    static constexpr UINT kDestroySelf = WM_APP + 55;

    NavigPadWnd();
    NavigPadWnd(long ownerValue1, long ownerValue2);
    ~NavigPadWnd() override;

    // Create: the pad's window (left, top)-(right, bottom) owned by parent; shown when flag
    // is nonzero. On success the owner values are kept and the pad joins the list.
    bool Create(CWnd* parent, int left, int top, int right, int bottom, long ownerValue1, long ownerValue2, int flag);

    // AttachPage: show false takes page off the tabs (kept among the hidden pages, window
    // hidden, its hidden flag set; the pad hides itself at zero size when no tab is left);
    // show true puts a hidden page back as the last tab (the pad comes back at its former
    // rectangle when it had no tab). Returned: false when the page is not there in the
    // state asked about (not a tab, already hidden, or not hidden).
    bool AttachPage(CWnd* page, bool show);

    // ---- the list of pads
    static const std::vector<NavigPadWnd*>& Pads();
    // InvalidateAll: repaints every pad.
    static void InvalidateAll();
    // ShowAllOf: shows or hides every pad of owner (a pad without a tab stays hidden).
    static void ShowAllOf(CWnd* owner, bool show);
    // SelectPage: the page's tab becomes current in every pad of owner that holds it.
    static void SelectPage(CWnd* owner, CWnd* page);
    // PadOf: the pad that holds page, as a tab or as a hidden page; null when none does.
    static NavigPadWnd* PadOf(const CWnd* page);

    // ---- the pad
    // The ephemeris object of the pad's pages (never null).
    COrbitane& GetOrbitane() { return *m_orbitane; }
    CWnd* GetOwnerWindow() const { return m_owner; }
    long GetOwnerValue1() const { return m_ownerValue1; }
    long GetOwnerValue2() const { return m_ownerValue2; }
    int FindTab(const CWnd* page) const;
    bool HoldsHiddenPage(const CWnd* page) const;
    const std::vector<TabControlItem>& HiddenPages() const { return m_hiddenPages; }
    // The window rectangle the pad had before it hid itself (empty before).
    const RECT& GetRememberedRect() const { return m_rememberedRect; }
    // Whether gradient captions are on (read at construction).
    bool HasGradientCaption() const { return m_gradientCaption; }
    // The drag outlines as shown now (for tests): the tab and page, and the target's frame.
    const ScreenOutline& DragOutline() const { return m_dragOutline; }
    const ScreenOutline& TargetFrame() const { return m_targetFrame; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnNcPaint() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnClose() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void PostNcDestroy() override;

private:
    void HideAllPages();
    void HideAtZeroSize();
    void HideListedPages();
    // The drag: the target pad under a screen point, the outline at a screen point, the
    // drop there.
    NavigPadWnd* FindTarget(POINT screen) const;
    void ShowDragOutline(POINT screen);
    void Drop(POINT screen);
    // MoveTab: tab index and its page go to pad as its last tab.
    void MoveTab(int index, NavigPadWnd* pad);
    void EndDrag();

    // drag state
    bool m_pointerOutside = false;
    bool m_targetFound = false;
    int m_dragIndex = -1;
    POINT m_grab{0, 0};  // the pointer from the pad's top-left corner at the press
    NavigPadWnd* m_target = nullptr;
    ScreenOutline m_targetFrame{RGB(255, 255, 255), 2};
    ScreenOutline m_dragOutline{RGB(105, 105, 105), 1};
    bool m_dragStarted = false;
    bool m_dragArmed = false;
    POINT m_pressPoint{0, 0};

    std::unique_ptr<COrbitane> m_orbitane;
    std::vector<TabControlItem> m_hiddenPages;
    long m_ownerValue1 = 0;
    long m_ownerValue2 = 0;
    RECT m_rememberedRect{0, 0, 0, 0};
    bool m_gradientCaption = false;
    CFont m_captionFont;
};

}  // namespace QVGUI

#endif  // QVPANELS_NAVIGPADWND_H
