// QVGUI::GetMag ("gmag"): the panel in which the user types a magnitude limit for a filter
// pop-up button. The button builds it from "media:layouts:GetMag.ldf" in a modal frame and
// attaches its private dispatcher; the typed number goes back as command 700.
//
// Controls: 12 the value field, 13 OK (send, then close the frame), 14 Apply (send; the
// panel stays), 15 Cancel (close without sending). The value is the field's text read as
// atol does ("12abc" is 12, text without a number 0). A layout without field 12 sends
// nothing.
#ifndef QVFILTERS_GETMAG_H
#define QVFILTERS_GETMAG_H

#include <cstdio>

#include "BasePanel.h"
#include "CmdIds.h"

namespace QVGUI {

class GetMag : public BasePanel {
public:
    static constexpr unsigned long kMagnitudeEntered = CmdDisp::CmdMagnitudeEntered;
    static constexpr long kValueField = 12;
    static constexpr long kAccept = 13;
    static constexpr long kApply = 14;
    static constexpr long kCancel = 15;

    // The registry's creator of "gmag".
    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    GetMag(CWnd* parent, std::FILE* stream);
    ~GetMag() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // SendValue: command 700 with the field's value on the attached dispatcher.
    void SendValue();
    void CloseFrame();
};

}  // namespace QVGUI

#endif  // QVFILTERS_GETMAG_H
