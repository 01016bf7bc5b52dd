// QVGUI::Radio: the bound radio button of the layouts.
#include "Radio.h"

#include <cstdlib>

#include "FilterStateSource.h"

namespace QVGUI {

namespace {

constexpr DWORD kRadioStyle = WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON;  // 0x50000004
constexpr unsigned long kPlainType = 4;

}  // namespace

Radio::Radio() = default;
Radio::~Radio() = default;

// As with Push, the object is returned whether or not its window exists.
CWnd* Radio::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* radio = new Radio;
    radio->CreateFromLayout(stream, parent);
    return radio;
}

bool Radio::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    if (!CreateButton(stream, parent, kRadioStyle))
        return false;
    Invalidate();
    UpdateWindow();
    return true;
}

// Returns true on every path, so the result does not tell whether anything was sent.
bool Radio::HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) {
    if (!m_bound || dispatcher == nullptr || !::IsWindow(m_hWnd) || SendMessage(BM_GETCHECK, 0, 0) != BST_CHECKED)
        return true;
    const std::string name = FullName(prefix);
    // Any mode other than 0 sends status off and no value.
    if (m_mode != 0) {
        SendStatus(dispatcher, kPlainType, windowId, name, 0, code);
        return true;
    }
    // Status on goes out before the value. With A 5 and B 2, the value 2 is then sent for number
    // 5.
    SendStatus(dispatcher, kPlainType, windowId, name, 1, code);
    SendElement(dispatcher, kPlainType, windowId, name, static_cast<std::uint32_t>(m_b),
                static_cast<std::uint32_t>(m_a), code);
    return true;
}

void Radio::OnCommandData(const char* prefix, FilterStateSource* store) {
    if (!m_bound || store == nullptr || !::IsWindow(m_hWnd))
        return;
    const std::string name = FullName(prefix);
    bool checked;
    if (m_mode == 1) {
        checked = !store->GetElementStatus(name.c_str());
    } else if (m_mode == 0) {
        std::string text;
        if (store->GetElementStatus(name.c_str())) {
            StoredValue(store, name, m_a, &text);
            // atol gives 0 for text that does not start with a number, so such a text matches a B
            // of 0.
            checked = std::atol(text.c_str()) == m_b;
        } else {
            checked = false;
        }
    } else {
        // Other modes leave the check mark as it is.
        return;
    }
    // BM_SETCHECK raises no BN_CLICKED, so showing the stored state is not taken for a click.
    SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace QVGUI
