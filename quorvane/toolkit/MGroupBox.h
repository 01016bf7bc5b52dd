// QVGUI::MGroupBox: the group-box frame of the layouts (code "grbx").
//
// A standard group box with the record's text. Fields 10 and 11 (read when the record has
// at least 12 fields): 10 the edge (only 1 gives WS_EX_CLIENTEDGE), 11 a number given out
// as the font index. Commands it receives are posted on to its parent unchanged.
#ifndef QVTOOLKIT_MGROUPBOX_H
#define QVTOOLKIT_MGROUPBOX_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CButton.h"

namespace QVGUI {

class MGroupBox : public CButton, public Reanimation::Reader {
public:
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;  // 0x50000007

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // CreateFromLayout: takes the pending record (or reads it) and creates the group box.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    int GetFontIndex() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    long m_edge = 0;   // field 10
    long m_state = 0;  // field 11
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MGROUPBOX_H
