// QVGUI::MListBox: the list box of the layouts.
#include "MListBox.h"

#include <algorithm>

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Creates a list box with styles taken from layout fields and keeps the top rows of linked lists
// equal. ScrollWith merges lists into one vector that its members share, and WindowProc compares
// the top row before and after a message and sends a changed one to the others. The destructor
// takes the list out of the vector, so the group keeps no pointer to a deleted list.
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
        // With 2 the bar stays visible but disabled when all rows fit; with 1 it is hidden then.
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

MListBox::~MListBox() {
    if (m_scrollGroup)
        m_scrollGroup->erase(std::remove(m_scrollGroup->begin(), m_scrollGroup->end(), this), m_scrollGroup->end());
}

void MListBox::ScrollWith(MListBox* partner) {
    if (partner == nullptr || partner == this)
        return;
    if (!m_scrollGroup)
        m_scrollGroup = std::make_shared<std::vector<MListBox*>>(1, this);
    // Already linked lists stop here; joining again would enter them twice.
    if (partner->m_scrollGroup == m_scrollGroup)
        return;
    // The partner's whole group joins: linking A of {A, B} with C of {C, D} gives {A, B, C, D}. It
    // is a copy because the old vector may be freed as its members switch groups.
    std::vector<MListBox*> joining = partner->m_scrollGroup ? *partner->m_scrollGroup : std::vector<MListBox*>{partner};
    for (MListBox* list : joining) {
        list->m_scrollGroup = m_scrollGroup;
        m_scrollGroup->push_back(list);
    }
    if (::IsWindow(m_hWnd))
        for (MListBox* list : joining)
            if (::IsWindow(list->m_hWnd))
                ::SendMessage(list->m_hWnd, LB_SETTOPINDEX, ::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0), 0);
}

// Any message may move the top row (the bar, the wheel, the keys, a new selection): when
// it did, the lists of the group follow. The lists moved that way do not pass it on again.
LRESULT MListBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // One flag for all lists: while a change is being passed on, the lists being moved handle
    // their messages plainly and do not send it back.
    static bool following = false;
    if (!m_scrollGroup || following || !::IsWindow(m_hWnd))
        return CListBox::WindowProc(msg, wParam, lParam);
    // The handle is kept aside because the message may destroy the window.
    const HWND self = m_hWnd;
    // Asks the base class directly, so the query does not re-enter this method.
    const LRESULT top = CListBox::WindowProc(LB_GETTOPINDEX, 0, 0);
    const LRESULT result = CListBox::WindowProc(msg, wParam, lParam);
    if (!::IsWindow(self) || msg == WM_NCDESTROY || msg == WM_DESTROY)
        return result;
    const LRESULT now = CListBox::WindowProc(LB_GETTOPINDEX, 0, 0);
    if (now != top) {
        following = true;
        // Iterates over a copy, as handlers run by the sent messages could change the group.
        const std::vector<MListBox*> group = *m_scrollGroup;
        for (MListBox* list : group)
            if (list != this && ::IsWindow(list->m_hWnd))
                ::SendMessage(list->m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(now), 0);
        following = false;
    }
    return result;
}

}  // namespace QVGUI
