// QVGUI::CheckBox: the bound check box of the layouts.
#include "CheckBox.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "FilterStateSource.h"
#include "PayloadTypes.h"
#include "TCmdData.h"

namespace QVGUI {

namespace {

constexpr DWORD kCheckBoxStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;  // 0x50000003
constexpr unsigned long kStatusPayloadType = 52;
constexpr unsigned long kElementPayloadType = 64;
constexpr unsigned long kPlainType = 4;

// The engine keeps a magnitude limit m as the integer 10 (m + 2).
double MagnitudeShown(float stored) {
    return static_cast<double>(stored) * static_cast<double>(0.1f) - static_cast<double>(2.0f);
}

}  // namespace

CheckBox::CheckBox() = default;
CheckBox::~CheckBox() = default;

// The object is returned whatever CreateFromLayout reports; without a window, HandleValue and
// OnCommandData do nothing.
CWnd* CheckBox::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* box = new CheckBox;
    box->CreateFromLayout(stream, parent);
    return box;
}

bool CheckBox::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    return CreateButton(stream, parent, kCheckBoxStyle);
}

// Packs the first four characters of the name, the first in the highest byte. Shorter names are
// filled with zeros, so "AB" gives 0x41420000, and longer ones are cut. The cast to unsigned char
// keeps characters above 127 from spreading their sign over the other bytes.
std::uint32_t CheckBox::SectionCode() const {
    std::uint32_t code = 0;
    const std::size_t n = std::strlen(m_name);
    for (std::size_t i = 0; i < 4; ++i)
        code = (code << 8) | (i < n ? static_cast<unsigned char>(m_name[i]) : 0u);
    return code;
}

// Reads the text of a sibling control, found by its id in the parent. A missing control or a text
// that is no number counts as 0, which makes 20 as a magnitude; "6.5" gives 10 * 6.5 + 20 = 85,
// rounded rather than cut because the product may fall just short of a whole number.
std::uint32_t CheckBox::CompanionValue(long id, bool magnitude) const {
    char text[64] = {};
    if (CWnd* parent = GetParent())
        if (HWND item = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id)))
            ::GetWindowText(item, text, sizeof text);
    if (magnitude)
        return static_cast<std::uint32_t>(std::lround(10.0 * std::atof(text) + 20.0));
    return static_cast<std::uint32_t>(std::atol(text));
}

// Sends the box's state in the form its mode asks for, and returns true even when there is nothing
// to send.
bool CheckBox::HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) {
    if (!m_bound || dispatcher == nullptr || !::IsWindow(m_hWnd))
        return true;
    const std::string name = FullName(prefix);
    // An automatic check box has already toggled itself when its click is reported, so this is the
    // new state.
    const int state = static_cast<int>(SendMessage(BM_GETCHECK, 0, 0));
    switch (m_mode) {
        // Addresses a whole section by its packed name, so neither the full name nor code takes
        // part.
        case 3: {
            tPoint<long> p;
            p.x = static_cast<long>(SectionCode());
            p.y = state;
            SendRequest(dispatcher, CmdDisp::CmdSectionStatus, kPlainType, windowId,
                        new CmdDisp::TCmdData<tPoint<long>>(nullptr, p));
            break;
        }
        case 1:
            SendStatus(dispatcher, kStatusPayloadType, windowId, name, static_cast<std::uint8_t>(state), code);
            break;
        // The state itself is the element's value, stored at index m_a.
        case 0:
            SendElement(dispatcher, kElementPayloadType, windowId, name, static_cast<std::uint32_t>(state),
                        static_cast<std::uint32_t>(m_a), code);
            break;
        // Here m_a and m_b are ids of sibling controls, not an index as in mode 0. Their values go
        // out as elements 0 and 1, followed by the box's status; a negative m_b means there is no
        // second control.
        case 2: {
            const bool magnitude = IsMagnitudeName(name);
            SendElement(dispatcher, kElementPayloadType, windowId, name, CompanionValue(m_a, magnitude), 0, code);
            if (m_b >= 0)
                SendElement(dispatcher, kPlainType, windowId, name, CompanionValue(m_b, magnitude), 1, code);
            SendStatus(dispatcher, kPlainType, windowId, name, static_cast<std::uint8_t>(state), code);
            break;
        }
        default:
            break;
    }
    return true;
}

void CheckBox::ShowCompanion(long id, FilterStateSource* store, const std::string& name, long index,
                             bool magnitude) {
    std::string text;
    // The stored text is shown as it is for ordinary names; for magnitudes the number replaces it,
    // so 85 appears as "6.50".
    const float number = StoredValue(store, name, index, &text);
    if (magnitude) {
        char shown[64];
        std::snprintf(shown, sizeof shown, "%3.2f", MagnitudeShown(number));
        text = shown;
    }
    CWnd* parent = GetParent();
    HWND item = parent != nullptr ? ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id)) : nullptr;
    if (item == nullptr)
        return;
    ::SetWindowText(item, text.c_str());
    ::UpdateWindow(item);
}

// The way back from HandleValue: each mode reads from the store the same item that it sends there.
void CheckBox::OnCommandData(const char* prefix, FilterStateSource* store) {
    if (!m_bound || store == nullptr || !::IsWindow(m_hWnd))
        return;
    const std::string name = FullName(prefix);
    int state;
    switch (m_mode) {
        case 3:
            state = store->GetSectionStatus(SectionCode()) ? 1 : 0;
            break;
        case 1:
            state = store->GetElementStatus(name.c_str()) ? 1 : 0;
            break;
        case 0: {
            std::string text;
            StoredValue(store, name, m_a, &text);
            // A text that is no number gives 0 and so clears the box.
            state = static_cast<int>(std::atol(text.c_str()));
            break;
        }
        case 2: {
            const bool magnitude = IsMagnitudeName(name);
            ShowCompanion(m_a, store, name, 0, magnitude);
            if (m_b >= 0)
                ShowCompanion(m_b, store, name, 1, magnitude);
            state = store->GetElementStatus(name.c_str()) ? 1 : 0;
            break;
        }
        default:
            // An unknown mode yields no state, so the check mark is left as it is.
            return;
    }
    // BM_SETCHECK raises no BN_CLICKED, so showing the stored state does not count as a click by
    // the user.
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

}  // namespace QVGUI
