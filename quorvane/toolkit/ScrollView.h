// QVGUI::ScrollView: a viewport onto one content control (code "sclv").
//
// The content is as a rule a panel read from a layout file of its own (field 11). When it
// is wider or taller than the view, the view shows a scroll bar in that direction with the
// range 0 .. content size - view size, and scrolling moves the content's window. The view
// passes the Reader calls that panels make on their children on to its content, and posts
// the content's commands to its own parent unchanged. A panel may replace the content at
// run time (SetContent). The mouse wheel over the view or its content scrolls it up and down.
//
// Fields from 10 on (read when the record has at least 14 fields):
//   10 nonzero: extended style WS_EX_CLIENTEDGE
//   11 data path of the content's layout file (at most 255 characters; longer is cut)
//   12 step of a horizontal page scroll, in pixels
//   13 step of a vertical page scroll
// A content file that does not open or whose code is not registered leaves the view
// without content: no bars, and the forwarding does nothing.
#ifndef QVTOOLKIT_SCROLLVIEW_H
#define QVTOOLKIT_SCROLLVIEW_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class ScrollView : public CWnd, public Reanimation::Reader {
public:
    static constexpr std::size_t kPathSize = 256;
    static constexpr long kWheelLinePixels = 16;  // a line of the wheel: a row of text

    // Reads the record (or takes the pending one), creates the window and builds the content.
    ScrollView(std::FILE* stream, CWnd* parent);
    ~ScrollView() override;

    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);

    // SetContent: newContent becomes the content (the old one is deleted, unless it is the
    // same object); it becomes a child of the view at its layout place, both offsets return
    // to 0 and the bars follow its size.
    void SetContent(CWnd* newContent);
    CWnd* GetContent() const { return m_content; }

    // ---- Reader operations, passed on to the content's Reader
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    // HandleValue: the content's HandleValue with the last flag 1; true in every case.
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;
    void PropagateContext(long value) override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    // OnMouseWheel: moves the content kWheelLinePixels a line (three lines a notch) while
    // it is taller than the view; otherwise the wheel goes on to the parent.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

    CWnd* m_content = nullptr;  // owned
    long m_hOffset = 0;
    long m_vOffset = 0;
    long m_clientEdge = 0;          // field 10
    char m_contentFile[kPathSize] = {};  // field 11
    long m_hPage = 0;               // field 12
    long m_vPage = 0;               // field 13

private:
    Reanimation::Reader* ContentReader() const;
    void SetUpBars();
    void Scroll(int bar, UINT code, UINT pos);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_SCROLLVIEW_H
