// QVGUI::Static: the text label of the layouts (code "sttx").
//
// Paints its own text, word-broken, left- and top-aligned, in its own colours with the
// panel font it is given, and greys itself out in an embossed style when its layout
// record (or SetEnabled) marks it disabled, whatever the state of its window. It paints
// nothing until a panel has given it a font. A label with an edge (a boxed value) keeps
// kEdgeMargin pixels from the edge at both sides, and centres a one-line text that fits in
// the box's height.
//
// Layout fields from 10 on (read when the record has at least 14 fields):
//   10 edge flag: 1 gives the extended style WS_EX_CLIENTEDGE
//   11 font index (0 to 3) of the panel font to use
//   12 text colour "r,g,b"; anything else: COLOR_BTNTEXT
//   13 background colour "r,g,b", "-1" (COLOR_BTNFACE) or "-2" (transparent)
// A shorter record gives edge 0, font index 0 and the system colours.
#ifndef QVTOOLKIT_STATIC_H
#define QVTOOLKIT_STATIC_H

#include <cstdint>
#include <cstdio>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class Static : public CWnd, public Reanimation::Reader {
public:
    // The colour values that mean "none" (text, background) and "transparent" (background).
    static constexpr COLORREF kNoColour = 0xFFFFFFFF;
    static constexpr COLORREF kTransparent = 0xFFFFFFFE;
    // Pixels between the text of a label with an edge and the edge, left and right.
    static constexpr int kEdgeMargin = 2;

    Static();
    ~Static() override;

    // FromLayout: the registry's creator: a new label built from the stream's record.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // CreateFromLayout: takes the pending record (or reads it), reads the class fields and
    // creates the window. Returned: whether the window exists.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // Reader operations
    bool GetTextColor(std::uint32_t* out) override;
    bool GetBackColor(std::uint32_t* out) override;
    int GetFontIndex() override;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    CFont* m_font = nullptr;          // last font given by WM_SETFONT; not owned
    long m_edge = 0;                  // field 10
    long m_fontIndex = 0;             // field 11
    COLORREF m_textColor = kNoColour;  // field 12
    COLORREF m_backColor = kNoColour;  // field 13, or kTransparent
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_STATIC_H
