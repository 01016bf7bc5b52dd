// CPrintView: the hidden view through which a modal panel prints its content panel.
//
// A modal panel creates it from its run-time class when it initialises (CreateChild) and,
// to print, gives it the panel and calls Print. The view asks the panel, through the
// panel's print interface: while printing is prepared, the orientation and the page count
// for the page body it keeps (3950 x 4788 page units); for each page, PrintPage with the
// window origin at the body's top-left corner; when it draws the page frame, the title,
// the header and the sub-header.
//
// Page units: the page is mapped so that 3980 x 5308 units fill the printable area; the
// frame (title and the two header lines) takes the band above the body (y 15 to 505).
#ifndef QVTOOLKIT_CPRINTVIEW_H
#define QVTOOLKIT_CPRINTVIEW_H

#include "mfc/CView.h"

namespace QVGUI {
class BasePanel;
}

class CPrintView : public CView {
    DECLARE_DYNCREATE(CPrintView)

public:
    CPrintView();
    ~CPrintView() override;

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
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;

    // The page body, in page units.
    long m_bodyLeft = 15;
    long m_bodyTop = 505;
    long m_bodyWidth = 3950;
    long m_bodyHeight = 4788;
    long m_pageCount = 1;
    short m_orientation = 1;  // 1 portrait, 2 landscape

private:
    void DrawFrame(CDC* dc);

    QVGUI::BasePanel* m_panel = nullptr;
};

#endif  // QVTOOLKIT_CPRINTVIEW_H
