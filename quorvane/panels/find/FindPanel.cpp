// QVGUI::FindPanel: the small panel built from a layout file that hands its commands to the
// window it sits in.
#include "FindPanel.h"

namespace QVGUI {

CWnd* FindPanel::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    auto* panel = new FindPanel(parent, stream);
    if (!panel->m_hWnd) {
        delete panel;
        return nullptr;
    }
    return panel;
}

FindPanel::FindPanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    if (GetFieldCount() >= 17)
        for (std::size_t k = 0; k < m_numbers.size(); ++k) m_numbers[k] = Field(11 + k)->AsLong();
}

FindPanel::~FindPanel() = default;

BOOL FindPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    CWnd* target = GetParent();
    if (!target) target = GetOwner();
    switch (LOWORD(wParam)) {
        case kCloseCommand:
        case kCloseOtherCommand:
            if (target && target->m_hWnd) target->PostMessage(WM_CLOSE, 0, 0);
            return TRUE;
        case kIgnoredCommand:
            return TRUE;
        default:
            if (target && target->m_hWnd) target->PostMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
    }
}

}  // namespace QVGUI
