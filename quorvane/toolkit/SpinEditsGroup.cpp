// QVGUI::SpinEditsGroup: a spin bound to one or three edits.
#include "SpinEditsGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BasePanel.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "FilterStateSource.h"
#include "PayloadTypes.h"
#include "Spin.h"
#include "TCmdData.h"
#include "TextFunctions.h"
#include "mathvoro.h"

namespace QVGUI {

namespace {

// Creates a group window from its layout record and carries numbers between one or three child
// edits, a spin and the engine. AfterCreate turns the id text into m_editIds, and m_editCount then
// decides how the other methods act: one edit holds an integer, three hold an angle. Commands from
// the children arrive in OnCommand, which steps the edit named by m_currentEdit or sends the value
// through HandleValue; OnCommandData brings the stored value back into the edits. Until
// AfterCreate has filled the ids, m_editCount is 0 and these three do nothing.
constexpr std::size_t kGroupFields = 16;
constexpr DWORD kGroupStyle = WS_CHILD | WS_VISIBLE;
constexpr unsigned long kElementPayloadType = 64;
constexpr long kMaxDegrees = 99;
constexpr long kMaxMinutes = 59;

}  // namespace

SpinEditsGroup::SpinEditsGroup() = default;

SpinEditsGroup::~SpinEditsGroup() {
    delete m_bitmap;
}

CWnd* SpinEditsGroup::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* group = new SpinEditsGroup;
    BasePanel::TakeOrRead(*group, stream);
    const std::size_t n = group->GetFieldCount();
    if (n >= kGroupFields) {
        group->m_clientEdge = group->m_fields[10].AsLong();
        group->m_engineLink = group->m_fields[11].AsLong();
        group->m_spinId = group->m_fields[12].AsLong();
        group->m_minimum = group->m_fields[13].AsLong();
        group->m_maximum = group->m_fields[14].AsLong();
        group->m_fields[15].GetText(group->m_editIdText, sizeof group->m_editIdText);
        // The test above covers fields 0 to 15 only, so each later field needs its own: a record
        // of 17 fields has an element index (16) but no key suffix (18).
        if (n > 16)
            group->m_elementIndex = group->m_fields[16].AsLong();
        if (n > 17)
            group->m_field17 = group->m_fields[17].AsLong();
        if (n > 18)
            group->m_fields[18].GetText(group->m_keySuffix, sizeof group->m_keySuffix);
    }
    BasePanel::CreateControlWindow(*group, *group, nullptr, kGroupStyle, group->m_clientEdge != 0 ? 1 : 0, parent);
    return group;
}

// Gives null both without a window and for an id that no child has, so callers test the result
// instead of m_hWnd.
CWnd* SpinEditsGroup::Child(long id) const {
    if (!::IsWindow(m_hWnd))
        return nullptr;
    HWND child = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    return child != nullptr ? CWnd::FromHandle(child) : nullptr;
}

// A missing edit, or a text that does not start with a number, reads as 0. atol works in base 10,
// so the padded "08" written by Step comes back as 8.
long SpinEditsGroup::EditText(long id) const {
    char text[64] = {};
    if (CWnd* edit = Child(id))
        edit->GetWindowText(text, sizeof text);
    return std::atol(text);
}

void SpinEditsGroup::AfterCreate() {
    m_editIds.clear();
    // The parsing helpers take a writable cursor, so they work on a copy and m_editIdText stays as
    // it was read.
    std::string text = m_editIdText;
    char* cursor = text.data();
    long id = 0;
    while (GetLong1(cursor, id)) {
        RemoveTrail(cursor);
        m_editIds.push_back(static_cast<std::uint32_t>(id));
    }
    m_editCount = static_cast<long>(m_editIds.size());
    m_currentEdit = m_editIds.empty() ? 0 : static_cast<long>(m_editIds.front());
    CWnd* spinWindow = Child(m_spinId);
    auto* spin = dynamic_cast<Spin*>(spinWindow);
    // The ids are already set at this point, so a group without a spin can still send and show its
    // value.
    if (spin == nullptr)
        return;
    spin->SetOwner(this);
    delete m_bitmap;
    m_bitmap = new CBitmap;
    // A strip that fails to load becomes null, so the spin is not handed a bitmap object without
    // an image.
    if (!m_bitmap->LoadBitmap(kStripBitmap)) {
        delete m_bitmap;
        m_bitmap = nullptr;
    }
    spin->SetAuxValue(m_bitmap);
    spin->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SpinEditsGroup::SetEnabled(int enabled) {
    // Stored ahead of the window test, so the state is kept even when there is no window to
    // switch.
    m_enabled = enabled;
    if (!::IsWindow(m_hWnd))
        return;
    EnableWindow(enabled != 0);
    // Disabling a parent blocks input to its children but does not grey them, so each child is
    // switched as well.
    for (std::uint32_t id : m_editIds)
        if (CWnd* edit = Child(static_cast<long>(id)))
            edit->EnableWindow(enabled != 0);
    if (CWnd* spin = Child(m_spinId))
        spin->EnableWindow(enabled != 0);
}

bool SpinEditsGroup::IsGroupEdit(long id) const {
    return std::find(m_editIds.begin(), m_editIds.end(), static_cast<std::uint32_t>(id)) != m_editIds.end();
}

// Works from the text on show, not from a stored number, and sends nothing itself. A result out of
// bounds leaves the edit alone: with a maximum of 12, "09" plus 1 shows "10", while "12" plus 1
// gives 13 and changes nothing. The caller must have checked Usable, as m_editIds[0] is read
// without a test.
void SpinEditsGroup::Step(long delta) {
    CWnd* edit = Child(m_currentEdit);
    if (edit == nullptr)
        return;
    const long value = EditText(m_currentEdit) + delta;
    if (m_editCount == 1) {
        if (value < m_minimum || value > m_maximum)
            return;
    } else {
        const long top = m_currentEdit == static_cast<long>(m_editIds[0]) ? kMaxDegrees : kMaxMinutes;
        if (value < 0 || value > top)
            return;
    }
    char text[32];
    std::snprintf(text, sizeof text, value >= 0 && value <= 9 ? "0%ld" : "%ld", value);
    edit->SetWindowText(text);
    edit->Invalidate(TRUE);
}

BOOL SpinEditsGroup::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!Usable())
        return TRUE;
    const long id = static_cast<long>(LOWORD(wParam));
    if (id == m_spinId) {
        long delta = static_cast<long>(lParam);
        // Zero sends the value, while 1 and -1 only step. Any other number is turned into 0 after
        // this test, so it sends nothing. Step(0) then just rewrites the text in its padded form:
        // "7" becomes "07".
        if (delta == 0)
            HandleValue(nullptr, m_dispatcher, m_context, 1);
        else if (delta != 1 && delta != -1)
            delta = 0;
        Step(delta);
        return TRUE;
    }
    // The value-complete notices of the group's edits (the edits' change notices carry a
    // notification code and are left alone).
    if (HIWORD(wParam) == 0 && IsGroupEdit(id)) {
        HandleValue(nullptr, m_dispatcher, m_context, 1);
        HWND focus = ::GetFocus();
        // Control ids are unique only within one parent, so the parent is tested too. With the
        // focus elsewhere m_currentEdit stays, and the spin goes on stepping the same edit.
        if (focus != nullptr && ::GetParent(focus) == m_hWnd && IsGroupEdit(::GetDlgCtrlID(focus)))
            m_currentEdit = ::GetDlgCtrlID(focus);
    }
    return TRUE;
}

bool SpinEditsGroup::HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) {
    if (!m_engineLink || !Usable() || dispatcher == nullptr)
        return true;
    std::string key = prefix != nullptr ? prefix : "";
    key += m_keySuffix;
    CmdDisp::ElementModifier m;
    std::snprintf(m.name, sizeof m.name, "%s", key.c_str());
    // value0 receives raw bytes: a 16-bit integer for one edit, a 32-bit float in radians for
    // three. memcpy keeps the bit pattern, where an assignment could convert the number.
    if (m_editCount == 1) {
        const auto value = static_cast<std::int16_t>(EditText(m_editIds[0]));
        std::memcpy(&m.value0, &value, sizeof value);
    } else {
        char seconds[64] = {};
        if (CWnd* edit = Child(static_cast<long>(m_editIds[2])))
            edit->GetWindowText(seconds, sizeof seconds);
        GMS gms{};
        gms.degrees = static_cast<short>(EditText(static_cast<long>(m_editIds[0])));
        gms.minutes = static_cast<short>(EditText(static_cast<long>(m_editIds[1])));
        gms.seconds = static_cast<float>(std::atof(seconds));
        gms.sign = '+';
        const auto radians = static_cast<float>(GMS2Rad(&gms, nullptr, GMS_MODE_LATITUDE));
        std::memcpy(&m.value0, &radians, sizeof radians);
    }
    m.index = static_cast<std::uint32_t>(m_elementIndex);
    m.flag = static_cast<std::uint32_t>(code);
    CmdDisp::Command command(CmdDisp::CmdModifyElement, kElementPayloadType, static_cast<std::uint32_t>(windowId),
                             new CmdDisp::TCmdData<CmdDisp::ElementModifier>(nullptr, m));
    dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
    return true;
}

void SpinEditsGroup::OnCommandData(const char* prefix, FilterStateSource* store) {
    if (!m_engineLink || !Usable() || store == nullptr)
        return;
    std::string key = prefix != nullptr ? prefix : "";
    key += m_keySuffix;
    const std::uint32_t type = store->GetElementType(key.c_str());
    char value[Facetra::kElementValueSize] = {};
    store->GetElementValue(key.c_str(), value, sizeof value, m_elementIndex);
    char display[Facetra::kDisplayTextSize] = {};
    const float number = MakeCorrectString(display, type, value);
    // SetWindowText can raise an edit's change notice. Its notification code is not 0, so
    // OnCommand ignores it and the value just shown is not sent back to the engine.
    auto show = [this](long id, long v) {
        if (CWnd* edit = Child(id)) {
            char text[32];
            std::snprintf(text, sizeof text, "%ld", v);
            edit->SetWindowText(text);
            edit->Invalidate(TRUE);
        }
    };
    if (m_editCount == 1) {
        // The cast cuts toward zero, so 7.9 shows 7.
        show(static_cast<long>(m_editIds[0]), static_cast<long>(number));
        return;
    }
    GMS gms{};
    Rad2GMS(number, &gms, GMS_MODE_LATITUDE);
    // The sign is held apart from the numbers and is shown on the degrees alone: '-' with 5, 30
    // and 0 gives -5, 30 and 0.
    show(static_cast<long>(m_editIds[0]), gms.sign == '-' ? -gms.degrees : gms.degrees);
    show(static_cast<long>(m_editIds[1]), gms.minutes);
    // A 32-bit float angle holds the seconds to about 0.01": allow for that before the
    // seconds are cut to a whole number, so a stored 7" shows 7, not 6.
    show(static_cast<long>(m_editIds[2]), static_cast<long>(std::floor(gms.seconds + 0.05f)));
}

}  // namespace QVGUI
