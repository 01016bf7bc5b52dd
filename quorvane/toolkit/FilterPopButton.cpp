// QVGUI::FilterPopButton: the pop-up button of the filter sheets.
#include "FilterPopButton.h"

#include <cstdio>
#include <cstdlib>

#include "CModalPanel.h"
#include "CmdIds.h"
#include "Command.h"
#include "FilterStateSource.h"
#include "PayloadTypes.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "TextFunctions.h"

namespace QVGUI {

namespace {

// Binds a pop-up button to one engine element, so that a menu choice becomes requests and stored
// state becomes the current item. OnCommand lets the base class handle the choice, then
// HandleValue turns m_currentItem into a status request, a value request or both. OnCommandData
// does the reverse from the element store. A typed number takes another path: a modal panel
// reports it through the private dispatcher to OnMagnitudeEntered, which sends it and sets
// m_entered, the flag that makes OnPaint draw the number as caption.
constexpr std::size_t kFilterFields = 23;
constexpr std::size_t kNameSize = 32;  // element names in requests, with their terminator
constexpr long kRunType = 4;
constexpr std::uint32_t kStatusPayloadType = 52;   // inner type of a status request
constexpr std::uint32_t kElementPayloadType = 64;  // inner type of a value request

// Runs command 4 carrying (innerId, innerType, windowId, payload); the record takes payload.
void SendRequest(CmdDisp::CmdDispatcher* dispatcher, std::uint32_t innerId, CmdDisp::CmdData* payload,
                 std::uint32_t innerType, long windowId) {
    // The record is a local, so its address is valid only until Run returns.
    CmdDisp::Command command(innerId, innerType, static_cast<std::uint32_t>(windowId), payload);
    dispatcher->Run(CmdDisp::CmdEngineRequest, kRunType, &command, 0);
}

}  // namespace

FilterPopButton::FilterPopButton() {
    // Registered at construction, so the handler is in place before OnCommand can hand m_private
    // to the entry panel.
    m_private.Insert(kMagnitudeEntered, new CmdDisp::THandlesrItem<FilterPopButton>(
                                            kMagnitudeEntered, this, &FilterPopButton::OnMagnitudeEntered));
}

FilterPopButton::~FilterPopButton() = default;

CWnd* FilterPopButton::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* button = new FilterPopButton;
    button->CreateFromLayout(stream, parent);
    return button;
}

bool FilterPopButton::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    const bool created = ImgPopButton::CreateFromLayout(stream, parent);
    // Field 22 is the highest index read. With a shorter record m_sends stays 0, which turns
    // HandleValue and OnCommandData into no-ops.
    if (GetFieldCount() >= kFilterFields) {
        m_fields[17].GetText(m_elementName, sizeof m_elementName);
        m_sends = m_fields[18].AsLong();
        m_offItem = m_fields[19].AsLong();
        m_valueKind = m_fields[20].AsLong();
        m_field21 = m_fields[21].AsLong();
        m_entryItem = m_fields[22].AsLong();
    }
    return created;
}

void FilterPopButton::SetEnabled(int enabled) {
    m_enabled = enabled;
    if (m_hWnd == nullptr)
        return;
    EnableWindow(enabled != 0);
    Invalidate(TRUE);
}

// Leaves room for the terminator in a 32-byte name. Only requests use the cut name; OnCommandData
// looks the element up by the full one.
std::string FilterPopButton::ElementName() const { return std::string(m_elementName).substr(0, kNameSize - 1); }

void FilterPopButton::SendStatus(CmdDisp::CmdDispatcher* dispatcher, long windowId, std::uint8_t status,
                                 long flag) const {
    CmdDisp::StatusModifier m;
    std::snprintf(m.name, sizeof m.name, "%s", ElementName().c_str());
    m.status = status;
    m.flag = static_cast<std::uint32_t>(flag);
    auto* payload = new CmdDisp::TCmdData<CmdDisp::StatusModifier>(nullptr, m);
    SendRequest(dispatcher, CmdDisp::CmdSetElementStatus, payload, kStatusPayloadType, windowId);
}

void FilterPopButton::SendValue(CmdDisp::CmdDispatcher* dispatcher, long windowId, long value, long kind,
                                long flag) const {
    CmdDisp::ElementModifier m;
    std::snprintf(m.name, sizeof m.name, "%s", ElementName().c_str());
    m.value0 = static_cast<std::uint32_t>(value);
    // The value kind travels in the modifier's index member.
    m.index = static_cast<std::uint32_t>(kind);
    m.flag = static_cast<std::uint32_t>(flag);
    auto* payload = new CmdDisp::TCmdData<CmdDisp::ElementModifier>(nullptr, m);
    SendRequest(dispatcher, CmdDisp::CmdModifyElement, payload, kElementPayloadType, windowId);
}

bool FilterPopButton::HandleValue(const char*, CmdDisp::CmdDispatcher* dispatcher, long windowId, long flag) {
    if (m_sends == 0 || dispatcher == nullptr)
        return true;
    if (m_offItem != 0 && m_currentItem == 0) {
        SendStatus(dispatcher, windowId, 0, flag);
        return true;
    }
    // With the off-item flag, item 3 sends status 1 and then value 2, and item 0 above sends
    // status 0 alone. Without the flag, item 3 sends just value 3.
    long n = m_currentItem;
    if (m_offItem != 0) {
        n = m_currentItem - 1;
        SendStatus(dispatcher, windowId, 1, flag);
    }
    SendValue(dispatcher, windowId, n, m_valueKind, flag);
    return true;
}

void FilterPopButton::OnCommandData(const char* prefix, FilterStateSource* store) {
    if (m_sends == 0 || store == nullptr)
        return;
    const std::string key = std::string(prefix != nullptr ? prefix : "") + m_elementName;
    const std::uint32_t type = store->GetElementType(key.c_str());
    char value[Facetra::kElementValueSize] = {};
    store->GetElementValue(key.c_str(), value, sizeof value, m_valueKind);
    char text[Facetra::kDisplayTextSize] = {};
    MakeCorrectString(text, type, value);
    // atol stops at the first character that is not part of a whole number and gives 0 if there is
    // none at the start.
    const long number = std::atol(text);
    // Mirrors HandleValue: with the off-item flag, a stored value 2 of an element that is on
    // becomes item 3.
    if (m_offItem != 0)
        m_currentItem = store->GetElementStatus(key.c_str()) ? static_cast<int>(1 + number) : 0;
    else
        m_currentItem = static_cast<int>(number);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

BOOL FilterPopButton::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Checked before the base class sees the command, so opening the entry panel sends no request
    // for the current item.
    if (LOWORD(wParam) == m_entryItem && m_offItem != 0) {
        CModalPanel entry(this, kEntryLayout, &m_private, 0, kEntryTemplate);
        entry.DoModal();
        return TRUE;
    }
    // The handle is kept in a local because the base handling may destroy this window; after that
    // no member may be touched, so the check below uses the copy.
    const HWND self = m_hWnd;
    ImgPopButton::OnCommand(wParam, lParam);
    if (!::IsWindow(self))
        return TRUE;
    // A menu choice replaces a typed number, so OnPaint goes back to the base drawing.
    m_entered = 0;
    m_enteredValue = 1;
    HandleValue(nullptr, m_dispatcher, m_context, 1);
    Invalidate(TRUE);
    return TRUE;
}

long FilterPopButton::OnMagnitudeEntered(unsigned long, CmdDisp::CmdData* data) {
    // The cast also gives null for a null payload, so both cases leave the button unchanged.
    const auto* typed = dynamic_cast<CmdDisp::TCmdData<long>*>(data);
    if (typed == nullptr)
        return 1;
    m_enteredValue = typed->m_value;
    m_entered = 1;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
    if (m_dispatcher != nullptr)
        SendValue(m_dispatcher, m_context, m_enteredValue, kEnteredKind, 1);
    return 1;
}

void FilterPopButton::OnPaint() {
    // The base must paint before any CPaintDC is made here: constructing one validates the update
    // region, and a second one in the same paint would have nothing left to draw.
    if (m_entered == 0) {
        ImgPopButton::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (!PaintImageOrFace(dc, client))
        return;
    char text[32];
    // A typed 250 is shown as "x250"; 32 bytes hold the longest long with its sign.
    std::snprintf(text, sizeof text, "x%ld", m_enteredValue);
    PaintCaption(dc, client, text, m_enabled != 0 ? m_textColour : m_inactiveTextColour, DT_VCENTER);
}

}  // namespace QVGUI
