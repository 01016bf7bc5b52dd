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

// The result of CreateFromLayout is not passed on: the caller gets the button even when no window
// was made.
CWnd* Push::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* button = new Push;
    button->CreateFromLayout(stream, parent);
    return button;
}

bool Push::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    // The last index read is 11, so 11 fields are too few and both members keep their defaults.
    // The edge must be known before the window is created below.
    if (GetFieldCount() >= kPushFields) {
        m_edge = m_fields[10].AsLong();
        m_fontIndex = m_fields[11].AsLong();
    }
    return BasePanel::CreateControlWindow(*this, *this, "BUTTON", kPushStyle, m_edge, parent);
}

int Push::GetFontIndex() { return static_cast<int>(m_fontIndex); }

}  // namespace QVGUI
