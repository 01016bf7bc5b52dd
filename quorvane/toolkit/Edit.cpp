// QVGUI::Edit: the text field of the layouts.
#include "Edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "BasePanel.h"
#include "QV4Strings.h"
#include "mfc/afxres.h"

// Filters typing in a Win32 edit control by a key mode and tells the parent window when a value is
// complete. CreateFromLayout turns a layout record into members and window styles before the
// window is made. After that OnChar takes Tab and Enter first, then the modes that write or send
// on their own, and passes what is left through Passes to the standard edit. Tab handling and
// OnKillFocus share the focus ring, which decides where Tab goes and which focus changes stay
// silent. One byte shared by the edits can silence the notice on leaving.
std::uint8_t g_bEditNotify = 1;

namespace QVGUI {

// A reference, not a copy: clearing either name silences the notice for all edits at once.
std::uint8_t& Edit::s_bNotifyOnKillFocus = g_bEditNotify;

namespace {

constexpr std::size_t kEditFields = 18;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOVSCROLL;  // 0x50000040
constexpr UINT kBackspace = 8;
constexpr UINT kTab = 9;
constexpr UINT kEnter = 13;
constexpr unsigned long kFirstEraString = 969;   // "AD"
constexpr unsigned long kSecondEraString = 970;  // "BC"

// The class texts of mode 212, chosen by the digits 0 to 7.
const char* const kClassTexts[] = {"Undefined", "I a", "II", "III", "IV", "V", "VI", "VII"};

// Packs red into the low byte, as COLORREF expects: "255,128,0" gives 255 + 256 * 128 = 33023. A
// field that is no colour gives kNoColour, which makes the colour getters return false.
COLORREF ColourOf(const LayoutField& field) {
    std::uint16_t r = 0, g = 0, b = 0;
    if (!field.AsColour(&r, &g, &b))
        return Edit::kNoColour;
    return static_cast<COLORREF>(r) + 256u * g + 65536u * b;
}

std::string Upper(const char* text) {
    std::string s = text != nullptr ? text : "";
    // The cast to unsigned char matters: toupper is undefined for the negative values that
    // characters above 127 have where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsDigit(UINT ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

Edit::Edit() = default;
Edit::~Edit() = default;

CWnd* Edit::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* edit = new Edit;
    edit->CreateFromLayout(stream, parent);
    return edit;
}

bool Edit::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    DWORD style = kEditStyle;
    long edge = 0;
    // Field 17 is the highest index read, so 18 fields are needed. A shorter record keeps the
    // defaults: left-aligned, no colours, and mode 204, which accepts all characters.
    if (GetFieldCount() >= kEditFields) {
        if (m_field1 == 0)
            style |= ES_CENTER;
        else if (m_field1 == 2)
            style |= ES_RIGHT;
        edge = m_fields[10].AsLong();
        m_fontIndex = m_fields[11].AsLong();
        m_textColor = ColourOf(m_fields[12]);
        m_backColor = ColourOf(m_fields[13]);
        m_multiLine = m_fields[14].AsLong();
        m_autoHScroll = m_fields[15].AsLong();
        m_vScroll = m_fields[16].AsLong();
        m_keyMode = m_fields[17].AsLong();
        if (m_multiLine == 1)
            style |= ES_MULTILINE;
        if (m_autoHScroll == 1)
            style |= ES_AUTOHSCROLL;
        if (m_vScroll == 1)
            style |= WS_VSCROLL;
    }
    // The styles must be complete by now, because a standard edit does not take up ES_MULTILINE
    // after its creation.
    if (!BasePanel::CreateControlWindow(*this, *this, "EDIT", style, edge, parent))
        return false;
    // An edit without a key mode shows a value and passes the focus back: no Tab stop.
    if (m_keyMode == kModeNone)
        ModifyStyle(WS_TABSTOP | WS_GROUP, 0);
    return true;
}

bool Edit::GetTextColor(std::uint32_t* out) {
    if (m_textColor == kNoColour || out == nullptr)
        return false;
    *out = m_textColor;
    return true;
}

bool Edit::GetBackColor(std::uint32_t* out) {
    if (m_backColor == kNoColour || out == nullptr)
        return false;
    *out = m_backColor;
    return true;
}

int Edit::GetFontIndex() { return static_cast<int>(m_fontIndex); }

void Edit::SetFocusKeepIds(const std::uint32_t* ids, int count) {
    m_focusRing.clear();
    for (int i = 0; ids != nullptr && i < count; ++i)
        m_focusRing.push_back(ids[i]);
}

void Edit::SetFocusKeepIds(const long* ids, int count) {
    m_focusRing.clear();
    for (int i = 0; ids != nullptr && i < count; ++i)
        m_focusRing.push_back(static_cast<std::uint32_t>(ids[i]));
}

void Edit::SetNotifyChars(const char* chars) {
    std::snprintf(m_notifyChars, sizeof m_notifyChars, "%s", chars != nullptr ? chars : "");
}

BOOL Edit::OnCmdMsg(UINT id, int code) {
    UINT message = 0;
    switch (id) {
        case ID_EDIT_COPY: message = WM_COPY; break;
        case ID_EDIT_CUT: message = WM_CUT; break;
        case ID_EDIT_PASTE: message = WM_PASTE; break;
        default: return CEdit::OnCmdMsg(id, code);
    }
    // Without the focus the command is reported as unhandled, so that the framework can offer it
    // to another target.
    if (!::IsWindow(m_hWnd) || ::GetFocus() != m_hWnd)
        return FALSE;
    SendMessage(message, 0, 0);
    return TRUE;
}

void Edit::NotifyComplete() {
    // The negative lParam sets this notice apart from the positive character codes of mode 207:
    // field 12 sends wParam 12 and lParam -12.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(m_controlId), static_cast<LPARAM>(-m_controlId));
}

// Moves on from this field's own id and wraps at the end: in the ring 5, 8, 9 the field 9 goes to
// 5. Nothing happens if this id is not in the ring or the parent has no child with the next id.
// The target is a ring member, so OnKillFocus sends no notice for the move.
void Edit::TabToNext() {
    HWND parent = ::GetParent(m_hWnd);
    if (m_focusRing.empty() || parent == nullptr)
        return;
    auto it = std::find(m_focusRing.begin(), m_focusRing.end(), static_cast<std::uint32_t>(m_controlId));
    if (it == m_focusRing.end())
        return;
    ++it;
    const std::uint32_t next = it == m_focusRing.end() ? m_focusRing.front() : *it;
    HWND child = ::GetDlgItem(parent, static_cast<int>(next));
    if (child == nullptr)
        return;
    ::SetFocus(child);
    char cls[16] = {};
    ::GetClassName(child, cls, sizeof cls);
    if (std::strcmp(cls, "EDIT") == 0) {
        ::SendMessage(child, EM_SETSEL, 0, -1);
        ::SendMessage(child, EM_SCROLLCARET, 0, 0);
    }
}

// Modes 206, 207 and 212 are dealt with in OnChar and do not get here. The default refuses
// everything, which covers mode 200 and unknown numbers. Modes 201 and 211 refuse Backspace too,
// as their next character replaces the text anyway.
bool Edit::Passes(UINT ch) const {
    switch (m_keyMode) {
        case kModeBit: return ch == '0' || ch == '1';
        case kModeDigits: return IsDigit(ch) || ch == kBackspace;
        case kModeReal: return IsDigit(ch) || ch == '.' || ch == kBackspace || ch == 'e' || ch == 'E' || ch == '-';
        case kModeAny: return true;
        case kModeList: return IsDigit(ch) || ch == ',' || ch == kBackspace || ch == '-';
        case kModeInteger: return IsDigit(ch) || ch == kBackspace || ch == '-';
        case kModePositive: return IsDigit(ch) || ch == '.' || ch == kBackspace || ch == 'e' || ch == 'E';
        case kModeSign: return ch == '+' || ch == '-';
        default: return false;
    }
}

void Edit::SwitchEra(UINT ch) {
    Facetra::QV4Strings strings;
    const std::string first = Upper(strings.GetString(kFirstEraString));
    const std::string second = Upper(strings.GetString(kSecondEraString));
    if (first.empty() || second.empty())
        return;
    char text[64] = {};
    GetWindowText(text, sizeof text);
    const std::string shown = Upper(text);
    const char typed = static_cast<char>(std::toupper(static_cast<int>(ch & 0xFF)));
    const std::string* to = nullptr;
    // Only the first letter of the other string switches. With "AD" shown, 'b' writes "BC" and
    // sends the notice, while 'a' changes nothing and sends nothing. A field showing neither
    // string stays as it is.
    if (typed == second[0] && shown == first)
        to = &second;
    else if (typed == first[0] && shown == second)
        to = &first;
    if (to == nullptr)
        return;
    SetWindowText(to->c_str());
    NotifyComplete();
}

void Edit::ChooseClass(UINT ch) {
    // This guard keeps the index inside the eight texts: '3' picks entry 3, "III".
    if (ch < '0' || ch > '7')
        return;
    SetWindowText(kClassTexts[ch - '0']);
    NotifyComplete();
}

void Edit::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch == kTab)
        TabToNext();
    // Enter is taken before the modes, so it completes the value in each of them, and it does not
    // reach the edit as a character.
    if (ch == kEnter) {
        NotifyComplete();
        return;
    }
    switch (m_keyMode) {
        case kModeEra:
            SwitchEra(ch);
            return;
        case kModeCommand:
            // The loop goes on after a match, so a character listed twice is sent twice.
            for (const char* c = m_notifyChars; *c != 0; ++c)
                if (static_cast<unsigned char>(*c) == ch)
                    if (HWND parent = ::GetParent(m_hWnd))
                        ::SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(m_controlId), static_cast<LPARAM>(ch));
            return;
        case kModeClass:
            ChooseClass(ch);
            return;
        default:
            break;
    }
    if (!Passes(ch))
        return;
    // Emptying the field first makes the new character replace the old one: '1' typed over "0"
    // gives "1" rather than a second digit beside it.
    if (m_keyMode == kModeBit || m_keyMode == kModeSign)
        SetWindowText("");
    CEdit::OnChar(ch, repeat, flags);
}

void Edit::OnSetFocus(CWnd* oldWnd) {
    // The focus can only go back to a window that still exists. With no previous window, for
    // instance when the focus comes from another application, the field keeps it.
    if (m_keyMode == kModeNone && oldWnd != nullptr && ::IsWindow(oldWnd->GetSafeHwnd())) {
        oldWnd->SetFocus();
        return;
    }
    CEdit::OnSetFocus(oldWnd);
}

void Edit::OnKillFocus(CWnd* newWnd) {
    HWND parent = ::GetParent(m_hWnd);
    bool keep = false;
    // Moving to a ring member does not count as leaving. If newWnd is null, keep stays false and
    // the notice goes out.
    if (parent != nullptr && !m_focusRing.empty() && newWnd != nullptr && ::IsWindow(newWnd->GetSafeHwnd())) {
        const auto id = static_cast<std::uint32_t>(::GetDlgCtrlID(newWnd->GetSafeHwnd()));
        keep = std::find(m_focusRing.begin(), m_focusRing.end(), id) != m_focusRing.end();
    }
    if (!keep && s_bNotifyOnKillFocus && parent != nullptr)
        NotifyComplete();
    CEdit::OnKillFocus(newWnd);
}

}  // namespace QVGUI
