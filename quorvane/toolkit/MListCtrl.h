// QVGUI::MListCtrl: the list-view control of the layouts (code "lsct").
//
// A standard list view whose styles come from its record; the owner panel adds columns
// and rows with the list-view messages and colours it through the Reader's colours.
//
// Fields from 10 on (read when the record has at least 21 fields):
//   10 1: list-view extended style LVS_EX_FLATSB
//   11 a number given out as the font index
//   12, 13 text and background colour "r,g,b" ("-1" or "-2": none)
//   14 1: LVS_SMALLICON; 2: LVS_LIST; 3: LVS_REPORT (otherwise LVS_ICON)
//   15 1: WS_HSCROLL
//   16 1: WS_VSCROLL
//   17 1: LVS_SORTASCENDING; 2: LVS_SORTDESCENDING
//   18 1: LVS_NOSORTHEADER; 2: LVS_NOCOLUMNHEADER
//   19 1: LVS_ALIGNLEFT
//   20 1: list-view extended style LVS_EX_GRIDLINES
// When the fields are read, whole rows are always selected (LVS_EX_FULLROWSELECT). The
// collected extended bits are added to those the control already has. A shorter record
// gives the base style only: WS_CHILD | WS_VISIBLE | WS_BORDER, icon view.
#ifndef QVTOOLKIT_MLISTCTRL_H
#define QVTOOLKIT_MLISTCTRL_H

#include <cstdio>

#include "BoxWindow.h"
#include "Reader.h"
#include "mfc/CommonControls.h"

namespace QVGUI {

class MListCtrl : public CListCtrl, public ListReader {
public:
    static constexpr DWORD kBaseStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_ICON;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // CreateFromLayout: takes the pending record (or reads it) and creates the list view.
    // Returned: whether the window exists.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    DWORD m_style = kBaseStyle;  // the style the window was made with
    DWORD m_listExStyle = 0;     // the list-view extended bits the record asked for
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MLISTCTRL_H
