// QVGUI::MListBox: the list box of the layouts.
#include "MListBox.h"

#include "BasePanel.h"

namespace QVGUI {

namespace {

constexpr std::size_t kListBoxFields = 19;

}  // namespace

CWnd* MListBox::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* box = new MListBox;
    box->CreateFromLayout(stream, parent);
    return box;
}

bool MListBox::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    m_style = kBaseStyle;
    m_exStyle = 0;
    if (GetFieldCount() >= kListBoxFields) {
        m_list.Read(*this);
        if (m_list.edge == 1)
            m_exStyle |= WS_EX_CLIENTEDGE;
        if (m_fields[14].AsLong() == 1)
            m_style |= LBS_SORT;
        if (m_fields[15].AsLong() == 1)
            m_style |= WS_HSCROLL;
        switch (m_fields[16].AsLong()) {
            case 1: m_style |= WS_VSCROLL; break;
            case 2: m_style |= WS_VSCROLL | LBS_DISABLENOSCROLL; break;
            default: break;
        }
        switch (m_fields[17].AsLong()) {
            case 1: m_style |= LBS_MULTIPLESEL; break;
            case 2: m_style |= LBS_EXTENDEDSEL; break;
            case 3: m_style |= LBS_NOSEL; break;
            default: break;
        }
        if (m_fields[18].AsLong() == 1)
            m_style |= LBS_MULTICOLUMN;
    }
    return CreateBoxWindow(*this, *this, "LISTBOX", "", m_style, m_exStyle, parent);
}

}  // namespace QVGUI
