// QVGUI::MListCtrl: the list-view control of the layouts.
#include "MListCtrl.h"

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Builds a list-view window from one layout record. FromLayout allocates the object and passes it
// to CreateFromLayout, which fills the Reader part, turns the fields into style bits and creates
// the window. The Reader pointer then goes into the window's user data, so that code holding just
// the handle can reach the fields.
constexpr std::size_t kListCtrlFields = 21;

}  // namespace

CWnd* MListCtrl::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* list = new MListCtrl;
    list->CreateFromLayout(stream, parent);
    // The result of CreateFromLayout is dropped: the caller gets an object even when no window was
    // made.
    return list;
}

bool MListCtrl::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    m_style = kBaseStyle;
    m_listExStyle = 0;
    if (GetFieldCount() >= kListCtrlFields) {
        m_list.Read(*this);
        if (m_list.edge == 1)
            m_listExStyle |= LVS_EX_FLATSB;
        // LVS_ICON is 0, so a value outside 1 to 3 leaves the icon view of the base style.
        switch (m_fields[14].AsLong()) {
            case 1: m_style |= LVS_SMALLICON; break;
            case 2: m_style |= LVS_LIST; break;
            case 3: m_style |= LVS_REPORT; break;
            default: break;
        }
        if (m_fields[15].AsLong() == 1)
            m_style |= WS_HSCROLL;
        if (m_fields[16].AsLong() == 1)
            m_style |= WS_VSCROLL;
        switch (m_fields[17].AsLong()) {
            case 1: m_style |= LVS_SORTASCENDING; break;
            case 2: m_style |= LVS_SORTDESCENDING; break;
            default: break;
        }
        switch (m_fields[18].AsLong()) {
            case 1: m_style |= LVS_NOSORTHEADER; break;
            case 2: m_style |= LVS_NOCOLUMNHEADER; break;
            default: break;
        }
        if (m_fields[19].AsLong() == 1)
            m_style |= LVS_ALIGNLEFT;
        if (m_fields[20].AsLong() == 1)
            m_listExStyle |= LVS_EX_GRIDLINES;
        m_listExStyle |= LVS_EX_FULLROWSELECT;
    }
    // The record holds a size, the rectangle a right and bottom edge: left 10 and width 200 give
    // right 210.
    const CRect rect(static_cast<int>(m_left), static_cast<int>(m_top), static_cast<int>(m_left + m_width),
                     static_cast<int>(m_top + m_height));
    if (!Create(m_style, rect, parent, static_cast<UINT>(m_controlId)))
        return false;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    const auto current = static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    // A zero mask replaces the whole extended set, so the bits already there are merged in first.
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(current | m_listExStyle));
    return true;
}

}  // namespace QVGUI
