// QVGUI::Push: the push button of the layouts (code "pbtn").
//
// A standard push button (class "BUTTON"): its clicks reach the panel as the ordinary
// button notification, WM_COMMAND with the button's id. SetEnabled only stores the flag;
// the button stays usable.
//
// Layout fields from 10 on (read when the record has at least 12 fields):
//   10 edge flag: 1 gives the extended style WS_EX_CLIENTEDGE
//   11 font index (0 to 3) of the panel font to use
// A shorter record gives edge 0 and font index 0.
#ifndef QVTOOLKIT_PUSH_H
#define QVTOOLKIT_PUSH_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CButton.h"

namespace QVGUI {

class Push : public CButton, public Reanimation::Reader {
public:
    Push();
    ~Push() override;

    // FromLayout: the registry's creator: a new button built from the stream's record.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // CreateFromLayout: takes the pending record (or reads it), reads the class fields and
    // creates the window. Returned: whether the window exists.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    int GetFontIndex() override;

    long m_edge = 0;       // field 10
    long m_fontIndex = 0;  // field 11
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_PUSH_H
