// QVGUI::BoxWindow: what the list, list-view, group and image boxes share: the window they
// make for their record, the two colour fields of the lists, and passing commands up.
//
// A box window is created visible and enabled whatever the record's flags 8 and 9 say, at
// the record's rectangle in the parent's client coordinates with the record's control id,
// and keeps its Reader part in its user data.
#ifndef QVTOOLKIT_BOXWINDOW_H
#define QVTOOLKIT_BOXWINDOW_H

#include <cstdint>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

// "None" as a list colour.
constexpr COLORREF kNoListColour = 0xFFFFFFFF;

// CreateBoxWindow: creates window (of className, or the framework's default class when
// null) with style and exStyle for reader's record. Returned: whether the window exists.
bool CreateBoxWindow(CWnd& window, Reanimation::Reader& reader, const char* className, const char* text, DWORD style,
                     DWORD exStyle, CWnd* parent);

// PostCommandUp: posts WM_COMMAND (wParam, lParam) to window's parent; true (handled).
BOOL PostCommandUp(CWnd& window, WPARAM wParam, LPARAM lParam);

// ListFields: fields 10 to 13 of the list and list-view boxes.
struct ListFields {
    long edge = 0;                      // field 10
    long state = 0;                     // field 11, given out as the font index
    COLORREF colour1 = kNoListColour;   // field 12, the text colour
    COLORREF colour2 = kNoListColour;   // field 13, the background colour
    // Read: takes fields 10 to 13 of reader (which must hold them). A colour field is
    // "r,g,b"; anything else ("-1", "-2") is no colour.
    void Read(const Reanimation::Reader& reader);
    // TextColour, BackColour: the colour into out; false when there is none.
    bool TextColour(std::uint32_t* out) const;
    bool BackColour(std::uint32_t* out) const;
};

// ListReader: the Reader part of the list and list-view boxes: their colours and font
// index come from fields 11 to 13.
class ListReader : public Reanimation::Reader {
public:
    bool GetTextColor(std::uint32_t* out) override;
    bool GetBackColor(std::uint32_t* out) override;
    int GetFontIndex() override;

    ListFields m_list;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_BOXWINDOW_H
