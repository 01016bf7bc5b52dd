// QVGUI::MGroupBox: the group-box frame of the layouts.
#include "MGroupBox.h"

#include "BasePanel.h"
#include "BoxWindow.h"

namespace QVGUI {

// Creates a standard group box from a layout record, passes its commands up to the parent and
// gives out one record number as its font index.
CWnd* MGroupBox::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* box = new MGroupBox;
    box->CreateFromLayout(stream, parent);
    return box;
}

bool MGroupBox::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    // A shorter record leaves both numbers at 0, so the box has no client edge.
    if (GetFieldCount() >= 12) {
        m_edge = m_fields[10].AsLong();
        m_state = m_fields[11].AsLong();
    }
    return CreateBoxWindow(*this, *this, "BUTTON", m_windowText, kStyle, m_edge == 1 ? WS_EX_CLIENTEDGE : 0, parent);
}

int MGroupBox::GetFontIndex() { return static_cast<int>(m_state); }

BOOL MGroupBox::OnCommand(WPARAM wParam, LPARAM lParam) { return PostCommandUp(*this, wParam, lParam); }

}  // namespace QVGUI
