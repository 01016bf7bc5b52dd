// CPrintView: the hidden view through which a modal panel prints its content panel.
//
// A modal panel creates it from its run-time class when it initialises (CreateChild) and,
// to print, gives it the panel and calls Print. The view asks the panel, through the
// panel's print interface, for its orientation and page count (for the page body it
// keeps), its title, header and sub-header, and each page's drawing (PrintPage, with the
// window origin at the body's top-left corner).
//
// Each page carries a header of page objects: the logo box (100) and two boxes (200 with
// text box 201, 300 with 301) holding the panel's header and sub-header ("XXXX" and
// "OOOOO" until the panel gives texts). Portrait: a logical page of 3980 x 5798 units, the
// header objects side by side at the top, the body (400, 430) - (3565, 5353). Landscape:
// 5798 x 3980, the header objects in a column at the left, the body (1030, 415) - (4753,
// 3550). With a title, a black header background, the title in a grey box under the logo,
// the page text ("Page  n/m") and the footer (string 1709) are drawn as well. The printer
// is set to the panel's orientation before each page (ResetDC).
#ifndef QVTOOLKIT_CPRINTVIEW_H
#define QVTOOLKIT_CPRINTVIEW_H

#include <vector>

#include "mfc/CView.h"

class tag_PrnObj;
class CPrnWindow;

namespace QVGUI {
class BasePanel;
}

class CPrintView : public CView {
    DECLARE_DYNCREATE(CPrintView)

public:
    CPrintView();
    ~CPrintView() override;
    CPrintView(const CPrintView&) = delete;
    CPrintView& operator=(const CPrintView&) = delete;

    // CreateChild: creates the view's window as an invisible child of parent (WS_CHILD,
    // rectangle 0, 0, 1, 1, id -1, empty caption), with a creation context naming the
    // view's own run-time class. Returned: 1.
    BOOL CreateChild(CWnd* parent);
    // Print: runs the print command (print dialog, then the printing loop), then disables
    // the application's main window and enables the view's parent again, so that the
    // modal panel stays the active modal window. Returned: the result of the last enable.
    BOOL Print();
    // SetPanel: the panel to print (not owned).
    void SetPanel(QVGUI::BasePanel* panel) { m_panel = panel; }
    QVGUI::BasePanel* GetPanel() const { return m_panel; }

    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) override;

    // The header objects: 0 logo (100), 1 header (200), 2 sub-header (300).
    const std::vector<tag_PrnObj*>& HeaderObjects() const { return m_header; }
    CPrnWindow* HeaderBox(int index) const;

    // The page body, in page units.
    long m_bodyLeft = 15;
    long m_bodyTop = 505;
    long m_bodyRight = 3965;
    long m_bodyBottom = 5293;
    long m_bodyWidth = 3950;
    long m_bodyHeight = 4788;
    CString m_pageText;
    CString m_secondText;
    long m_pageCount = 1;
    short m_orientation = 1;  // 1 portrait, 2 landscape
    long m_headerHeight = 0;

private:
    std::vector<tag_PrnObj*> m_header;  // owned
    QVGUI::BasePanel* m_panel = nullptr;
    CPrintInfo* m_printing = nullptr;  // the print information of the print running
};

#endif  // QVTOOLKIT_CPRINTVIEW_H
