// QVGUI::GetMag: the modal panel in which the user types a filter button's magnitude limit.
#include "GetMag.h"

#include <cstdlib>
#include <vector>

#include "CmdDispatcher.h"
#include "FilterSheet.h"
#include "TCmdData.h"

namespace QVGUI {

CWnd* GetMag::CreateFromLayout(std::FILE* stream, CWnd* parent) { return MakePanel<GetMag>(stream, parent); }

GetMag::GetMag(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {}

GetMag::~GetMag() = default;

void GetMag::SendValue() {
    CWnd* field = FindControl(kValueField);
    // Without the field or a dispatcher nothing is sent, yet OK still closes the frame.
    if (!field || !m_dispatcher) return;
    const int length = field->GetWindowTextLength();
    // One char beyond the text for the terminating null: "65" has length 2 and needs 3.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    field->GetWindowText(text.data(), length + 1);
    CmdDisp::TCmdData<long> value(std::atol(text.data()));
    // The value lives on this stack frame, so its address is valid only until SendValue returns.
    m_dispatcher->Run(kMagnitudeEntered, 12, &value, 0);
}

void GetMag::CloseFrame() {
    // Posted rather than sent, so OnCommand returns before the frame handles the close.
    if (CWnd* frame = GetParent()) frame->PostMessage(WM_CLOSE, 0, 0);
}

BOOL GetMag::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
        case kAccept:
            SendValue();
            CloseFrame();
            break;
        case kApply:
            SendValue();
            break;
        case kCancel:
            CloseFrame();
            break;
        default:
            break;
    }
    // Unlisted ids, such as the field's own notifications (12), also count as handled.
    return TRUE;
}

}  // namespace QVGUI
