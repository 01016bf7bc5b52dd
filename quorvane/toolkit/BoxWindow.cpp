// QVGUI::BoxWindow: what the list, list-view, group and image boxes share.
#include "BoxWindow.h"

namespace QVGUI {

namespace {

// Creates box windows from layout records and turns the lists' colour fields into COLORREF values.
// ListFields::Read stores each colour, or kNoListColour when the field does not parse, and the
// getters of ListReader later report that marker as false.
COLORREF ColourField(const LayoutField& field) {
    std::uint16_t r = 0, g = 0, b = 0;
    if (!field.AsColour(&r, &g, &b))
        return kNoListColour;
    // Red goes in the low byte: 255,128,0 gives 255 + 32768 + 0 = 0x0080FF. With parts up to 255
    // the top byte stays 0, so no real colour equals kNoListColour.
    return static_cast<COLORREF>(r) + 256u * g + 65536u * b;
}

// Leaves out untouched when there is no colour, so the caller's default survives.
bool Give(COLORREF colour, std::uint32_t* out) {
    if (colour == kNoListColour)
        return false;
    *out = colour;
    return true;
}

}  // namespace

bool CreateBoxWindow(CWnd& window, Reanimation::Reader& reader, const char* className, const char* text, DWORD style,
                     DWORD exStyle, CWnd* parent) {
    window.CreateEx(exStyle, className, text, style, static_cast<int>(reader.m_left), static_cast<int>(reader.m_top),
                    static_cast<int>(reader.m_width), static_cast<int>(reader.m_height),
                    parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(reader.m_controlId)));
    if (!::IsWindow(window.GetSafeHwnd()))
        return false;
    ::SetWindowLongPtr(window.GetSafeHwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reader));
    // The window keeps a bare pointer to the Reader part, so reader must outlive it.
    return true;
}

BOOL PostCommandUp(CWnd& window, WPARAM wParam, LPARAM lParam) {
    if (HWND parent = ::GetParent(window.GetSafeHwnd()))
        ::PostMessage(parent, WM_COMMAND, wParam, lParam);
    return TRUE;
}

void ListFields::Read(const Reanimation::Reader& reader) {
    // Field 13 is read without a count check, so the record needs at least 14 fields.
    edge = reader.Field(10)->AsLong();
    state = reader.Field(11)->AsLong();
    colour1 = ColourField(*reader.Field(12));
    colour2 = ColourField(*reader.Field(13));
}

bool ListFields::TextColour(std::uint32_t* out) const { return Give(colour1, out); }
bool ListFields::BackColour(std::uint32_t* out) const { return Give(colour2, out); }

bool ListReader::GetTextColor(std::uint32_t* out) { return m_list.TextColour(out); }
bool ListReader::GetBackColor(std::uint32_t* out) { return m_list.BackColour(out); }
int ListReader::GetFontIndex() { return static_cast<int>(m_list.state); }

}  // namespace QVGUI
