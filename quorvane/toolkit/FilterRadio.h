// QVGUI::FilterRadio: the flat radio item of the filter sheets (code "frad").
//
// A text on a coloured band: the band is light grey (COLOR_3DLIGHT) with the button text
// colour while unselected or inactive, and the active caption colour with light text while
// selected. The sheet that holds it selects one radio of a group and deselects the others
// (Select, Deselect). A click reaches the owner as WM_COMMAND with wParam the control id
// and lParam the radio's window, posted. Modes (field 11):
//   0 a press selects it, a release inside reports the click
//   1 a press toggles it, a release inside reports the click
//   2 as 0, but a press on a selected radio does nothing
// In state 2 (inactive) the radio ignores the mouse. Every release ends the press, so a
// deselected radio does not light up when the pointer passes over it later.
//
// It starts with the unselected colours. Enable and Disable also enable and disable the
// window, so a radio made disabled by its record can be enabled by its sheet.
//
// Layout fields from 10 on (read when the record holds at least 14 fields; a field beyond
// the record's end leaves its member unchanged): 10 edge flag (1: WS_EX_CLIENTEDGE),
// 11 mode, 12 text indent in pixels, 13 font index, 14 a text the sheet keeps (its category
// sheet's layout), 15-18 four numbers the sheet keeps (selected flag, object number,
// shown flag, ...).
#ifndef QVTOOLKIT_FILTERRADIO_H
#define QVTOOLKIT_FILTERRADIO_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class FilterRadio : public CWnd, public Reanimation::Reader {
public:
    static constexpr std::size_t kTextSize = 256;

    FilterRadio();
    ~FilterRadio() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // Reader operations
    int GetFontIndex() override;
    void SetEnabled(int enabled) override;  // 0: Disable, else Enable

    void Select();        // state 1, selected colours
    void Deselect();      // state 0, unselected colours
    void ToggleSelect();  // selected <-> unselected
    void Enable();        // when disabled: state 0, unselected colours, disarmed
    void Disable();       // state 2, unselected colours

    // The fields the sheets read and set.
    const char* GetSheetText() const { return m_text; }
    void SetSheetText(const char* text);
    long GetNumber(int i) const { return i >= 0 && i < 4 ? m_numbers[i] : 0; }
    void SetNumber(int i, long value) {
        if (i >= 0 && i < 4)
            m_numbers[i] = value;
    }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    int m_state = 0;       // 0 unselected, 1 selected, 2 inactive
    int m_armed = 0;
    long m_mode = 0;       // field 11
    long m_edge = 0;       // field 10
    long m_indent = 0;     // field 12
    long m_fontIndex = 0;  // field 13
    char m_text[kTextSize] = {};  // field 14
    long m_numbers[4] = {};       // fields 15-18
    CFont* m_font = nullptr;
    CWnd* m_owner = nullptr;
    COLORREF m_bandColour = 0;
    COLORREF m_textColour = 0;

private:
    void Repaint();
    void SetColours(bool selected);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_FILTERRADIO_H
