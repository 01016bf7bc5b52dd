// QVGUI::MListBox: the list box of the layouts (code "lsbx").
//
// A standard list box whose styles come from its record; the owner panel fills and reads
// it with the list-box messages and colours it through the Reader's colours.
//
// Fields from 10 on (read when the record has at least 19 fields):
//   10 1: extended style WS_EX_CLIENTEDGE
//   11 a number given out as the font index
//   12, 13 text and background colour "r,g,b" ("-1" or "-2": none)
//   14 1: LBS_SORT
//   15 1: WS_HSCROLL
//   16 1: WS_VSCROLL; 2: WS_VSCROLL and LBS_DISABLENOSCROLL (the bar stays, disabled,
//      when every item fits)
//   17 1: LBS_MULTIPLESEL; 2: LBS_EXTENDEDSEL; 3: LBS_NOSEL
//   18 1: LBS_MULTICOLUMN
// A shorter record gives the base style only: WS_CHILD | WS_VISIBLE | WS_BORDER |
// LBS_WANTKEYBOARDINPUT | LBS_NOTIFY.
//
// Lists that stand side by side, a list of labels beside the list of their values, can be
// made to scroll together (ScrollWith): whichever of them scrolls, by its bar, the mouse
// wheel (three lines a notch, over either list) or the keys, the others show the same top
// row.
#ifndef QVTOOLKIT_MLISTBOX_H
#define QVTOOLKIT_MLISTBOX_H

#include <cstdio>
#include <memory>
#include <vector>

#include "BoxWindow.h"
#include "Reader.h"
#include "mfc/CButton.h"

namespace QVGUI {

class MListBox : public CListBox, public ListReader {
public:
    static constexpr DWORD kBaseStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY;

    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // CreateFromLayout: takes the pending record (or reads it) and creates the list box.
    // Returned: whether the window exists.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    ~MListBox() override;
    // ScrollWith: partner (and the lists already scrolling with it) and this list scroll
    // together from now on; partner takes this list's top row. Null or this: nothing.
    void ScrollWith(MListBox* partner);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    DWORD m_style = kBaseStyle;  // the style the window was made with
    DWORD m_exStyle = 0;

private:
    // The lists that scroll together, this one among them (null: it scrolls alone).
    std::shared_ptr<std::vector<MListBox*>> m_scrollGroup;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MLISTBOX_H
