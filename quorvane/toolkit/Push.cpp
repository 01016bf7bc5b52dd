// QVGUI::Push: the push button of the layouts.
#include "Push.h"

#include "BasePanel.h"

namespace QVGUI {

namespace {

constexpr std::size_t kPushFields = 12;
constexpr DWORD kPushStyle = WS_CHILD | WS_VISIBLE;  // 0x50000000: a plain push button

}  // namespace

Push::Push() = default;
Push::~Push() = default;

CWnd* Push::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* button = new Push;
    button->CreateFromLayout(stream, parent);
    return button;
}

bool Push::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    if (GetFieldCount() >= kPushFields) {
        m_edge = m_fields[10].AsLong();
        m_fontIndex = m_fields[11].AsLong();
    }
    CreateEx(m_edge == 1 ? WS_EX_CLIENTEDGE : 0, "BUTTON", m_windowText, kPushStyle, static_cast<int>(m_left),
             static_cast<int>(m_top), static_cast<int>(m_width), static_cast<int>(m_height),
             parent != nullptr ? parent->GetSafeHwnd() : nullptr,
             reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_controlId)));
    if (!::IsWindow(m_hWnd))
        return false;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reanimation::Reader*>(this)));
    EnableWindow(m_enabled != 0);
    return true;
}

int Push::GetFontIndex() { return static_cast<int>(m_fontIndex); }

}  // namespace QVGUI
