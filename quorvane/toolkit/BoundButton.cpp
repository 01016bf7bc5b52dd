// QVGUI::BoundButton: the shared part of the bound check box and radio.
#include "BoundButton.h"

#include <cstring>

#include "BasePanel.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "FilterStateSource.h"
#include "PayloadTypes.h"
#include "TCmdData.h"
#include "TextFunctions.h"

namespace QVGUI {

namespace {

// Turns a layout record into a BUTTON window and gives the derived buttons their way to the
// element store. CreateButton reads the binding fields first and then makes the window. After
// that, StoredValue reads an element's value, while SendStatus and SendElement fill a modifier
// record and pass it to SendRequest, which wraps it in a command and runs it. These helpers take
// the complete element name, which FullName puts together.
constexpr std::size_t kBoundFields = 18;

}  // namespace

BoundButton::BoundButton() = default;
BoundButton::~BoundButton() = default;

int BoundButton::GetFontIndex() { return static_cast<int>(m_fontIndex); }

void BoundButton::SetEnabled(int enabled) {
    m_enabled = enabled;
    if (::IsWindow(m_hWnd))
        EnableWindow(enabled != 0);
}

std::string BoundButton::FullName(const char* prefix) const {
    std::string name = prefix != nullptr ? prefix : "";
    name += m_name;
    // A prefix of 10 characters and a name of 25 make 35, cut here to 31, so the result and its
    // terminator fit the name of a modifier record.
    if (name.size() > kNameSize - 1)
        name.resize(kNameSize - 1);
    return name;
}

bool BoundButton::CreateButton(std::FILE* stream, CWnd* parent, DWORD style) {
    BasePanel::TakeOrRead(*this, stream);
    if (GetFieldCount() >= kBoundFields) {
        m_edge = m_fields[10].AsLong();
        m_fontIndex = m_fields[11].AsLong();
        m_initialCheck = m_fields[12].AsLong();
        m_fields[13].GetText(m_name, sizeof m_name);
        m_bound = static_cast<std::int32_t>(m_fields[14].AsLong());
        m_mode = static_cast<std::int32_t>(m_fields[15].AsLong());
        m_a = static_cast<std::int32_t>(m_fields[16].AsLong());
        m_b = static_cast<std::int32_t>(m_fields[17].AsLong());
    }
    // The window starts out disabled instead of being created enabled and changed afterwards.
    if (m_enabled == 0)
        style |= WS_DISABLED;
    if (!BasePanel::CreateControlWindow(*this, *this, "BUTTON", style, m_edge, parent))
        return false;
    // The button window itself holds the check state, so this can only follow a successful
    // creation.
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(m_initialCheck), 0);
    return true;
}

void BoundButton::SendRequest(CmdDisp::CmdDispatcher* dispatcher, unsigned long innerId, unsigned long innerType,
                              long windowId, CmdDisp::CmdData* payload) {
    // Built even when there is no dispatcher: the command owns payload and deletes it on leaving
    // this function, so the callers never free it.
    CmdDisp::Command command(static_cast<std::uint32_t>(innerId), static_cast<std::uint32_t>(innerType),
                             static_cast<std::uint32_t>(windowId), payload);
    if (dispatcher != nullptr)
        dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
}

void BoundButton::SendStatus(CmdDisp::CmdDispatcher* dispatcher, unsigned long innerType, long windowId,
                             const std::string& name, std::uint8_t status, long flag) {
    CmdDisp::StatusModifier m;
    std::snprintf(m.name, sizeof m.name, "%s", name.c_str());
    m.status = status;
    m.flag = static_cast<std::uint32_t>(flag);
    SendRequest(dispatcher, CmdDisp::CmdSetElementStatus, innerType, windowId,
                new CmdDisp::TCmdData<CmdDisp::StatusModifier>(nullptr, m));
}

void BoundButton::SendElement(CmdDisp::CmdDispatcher* dispatcher, unsigned long innerType, long windowId,
                              const std::string& name, std::uint32_t value, std::uint32_t index, long flag) {
    CmdDisp::ElementModifier m;
    std::snprintf(m.name, sizeof m.name, "%s", name.c_str());
    m.value0 = value;
    m.index = index;
    m.flag = static_cast<std::uint32_t>(flag);
    SendRequest(dispatcher, CmdDisp::CmdModifyElement, innerType, windowId,
                new CmdDisp::TCmdData<CmdDisp::ElementModifier>(nullptr, m));
}

float BoundButton::StoredValue(FilterStateSource* store, const std::string& name, long index, std::string* text) {
    const std::uint32_t type = store->GetElementType(name.c_str());
    // Starts zeroed, so a lookup that writes nothing still hands MakeCorrectString a terminated,
    // empty string.
    char value[Facetra::kElementValueSize] = {};
    store->GetElementValue(name.c_str(), value, sizeof value, index);
    char display[Facetra::kDisplayTextSize] = {};
    // One call gives both results: it writes the display text and returns the number. The
    // element's type, fetched above, tells it how to treat the value.
    const float number = MakeCorrectString(display, type, value);
    if (text != nullptr)
        *text = display;
    return number;
}

}  // namespace QVGUI
