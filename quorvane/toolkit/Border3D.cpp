// QVGUI::Border3D: a sunken frame.
#include "Border3D.h"

#include "BasePanel.h"

namespace QVGUI {

// Makes a child window with a sunken client edge from its layout record and relays the commands of
// the controls inside it.
Border3D::Border3D() = default;
Border3D::~Border3D() = default;

CWnd* Border3D::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* frame = new Border3D;
    BasePanel::TakeOrRead(*frame, stream);
    if (frame->GetFieldCount() >= 11)
        frame->m_flag = frame->m_fields[10].AsLong();
    BasePanel::CreateControlWindow(*frame, *frame, nullptr, WS_CHILD | WS_VISIBLE, 1, parent);
    return frame;
}

BOOL Border3D::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Posted rather than sent, so the parent handles the command after this handler has returned.
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessage(parent, WM_COMMAND, wParam, lParam);
    return TRUE;
}

}  // namespace QVGUI
