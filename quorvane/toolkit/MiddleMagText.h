// QVGUI::MiddleMagText: a label that shows a magnitude of its sky window (code "mmtx").
//
// When a dispatcher is attached it listens for the magnitude report (172, or 173 when
// field 14 is nonzero) and asks the engine for the current value (170 or 171). A reported
// value v (a 16-bit integer, the engine's 10 (m + 2)) is shown as m = v/10 - 2 with two
// decimals: 65 gives "4.50". Layout fields as QVGUI::Static (10 to 13), then 14: which
// magnitude. The text removes only its own handler when it goes.
#ifndef QVTOOLKIT_MIDDLEMAGTEXT_H
#define QVTOOLKIT_MIDDLEMAGTEXT_H

#include <string>

#include "Static.h"

namespace CmdDisp {
class CmdData;
class HandlersItem;
}

namespace QVGUI {

class MiddleMagText : public Static {
public:
    MiddleMagText();
    ~MiddleMagText() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override;

    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    // OnMagnitude: the handler of the report. Returned: 0 for a TCmdData<unsigned short>,
    // 1 (not handled) for any other payload.
    long OnMagnitude(unsigned long id, CmdDisp::CmdData* data);

    void OnPaint() override;

    long m_which = 0;            // field 14
    std::string m_display;       // the text shown
    unsigned long m_listenId = 0;
    CmdDisp::HandlersItem* m_item = nullptr;  // owned by the dispatcher
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MIDDLEMAGTEXT_H
