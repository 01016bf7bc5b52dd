// QVGUI::Edit: the text field of the layouts (code "edtx").
//
// A standard "EDIT" window that filters what may be typed by its key mode, tells its
// parent when a value is complete (the value-complete notice: WM_COMMAND with wParam = its
// id and lParam = minus its id, sent on Enter, on leaving the field, and by modes 206
// and 212), moves the focus round a ring of sibling fields on Tab, and gives the panel
// its font index and colours.
//
// Key modes (field 17; characters a mode does not name are dropped):
//   200 nothing is typed, and the field gives the focus straight back when it gets it
//   201 '0' or '1', replacing the text       202 digits, Backspace
//   203 digits . e E - Backspace              204 everything (the default)
//   205 digits , - Backspace                  206 switch between strings 969 and 970
//   207 nothing is typed; each of the notify characters sends WM_COMMAND (id, character)
//   209 digits - Backspace                    210 digits . e E Backspace
//   211 '+' or '-', replacing the text        212 '0'-'7' choose a class text (below)
//
// Layout fields (the class fields are read when the record has at least 18 fields):
//   1 alignment (0 centred, 2 right, else left); 10 client edge (1); 11 font index;
//   12 text colour and 13 background colour "r,g,b" (anything else: none); 14 multi-line;
//   15 horizontal scrolling; 16 vertical scroll bar; 17 key mode.
//
// The value-complete notice on leaving the field is sent only while the class-wide flag
// s_bNotifyOnKillFocus (also known as g_bEditNotify: one byte, set at start) is set;
// panels clear it while they rewrite a field and give it the focus back.
#ifndef QVTOOLKIT_EDIT_H
#define QVTOOLKIT_EDIT_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Reader.h"
#include "mfc/CButton.h"

// The edits' shared notify switch (QVGUI::Edit::s_bNotifyOnKillFocus).
extern std::uint8_t g_bEditNotify;

namespace QVGUI {

class Edit : public CEdit, public Reanimation::Reader {
public:
    static constexpr COLORREF kNoColour = 0xFFFFFFFF;
    static constexpr std::size_t kNotifyCharsMax = 255;
    // Key modes.
    static constexpr long kModeNone = 200, kModeBit = 201, kModeDigits = 202, kModeReal = 203, kModeAny = 204,
                          kModeList = 205, kModeEra = 206, kModeCommand = 207, kModeInteger = 209,
                          kModePositive = 210, kModeSign = 211, kModeClass = 212;

    static std::uint8_t& s_bNotifyOnKillFocus;

    Edit();
    ~Edit() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // CreateFromLayout: takes the pending record (or reads it), reads the class fields and
    // creates the window. Returned: whether the window exists.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // Reader operations
    bool GetTextColor(std::uint32_t* out) override;
    bool GetBackColor(std::uint32_t* out) override;
    int GetFontIndex() override;

    // SetFocusKeepIds: replaces the focus ring by ids, in their order.
    void SetFocusKeepIds(const std::uint32_t* ids, int count);
    void SetFocusKeepIds(const long* ids, int count);
    // SetNotifyChars: the characters of mode 207 (at most 255; a longer text is cut).
    void SetNotifyChars(const char* chars);

    // OnCmdMsg: the framework's copy, cut and paste commands (ID_EDIT_COPY, ID_EDIT_CUT,
    // ID_EDIT_PASTE) routed to the focused field become WM_COPY, WM_CUT and WM_PASTE.
    BOOL OnCmdMsg(UINT id, int code) override;

    char m_notifyChars[kNotifyCharsMax + 1] = {};
    long m_fontIndex = 0;                 // field 11
    COLORREF m_textColor = kNoColour;     // field 12
    COLORREF m_backColor = kNoColour;     // field 13
    long m_multiLine = 0;                 // field 14
    long m_autoHScroll = 0;               // field 15
    long m_vScroll = 0;                   // field 16
    long m_keyMode = kModeAny;            // field 17
    std::vector<std::uint32_t> m_focusRing;

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    // NotifyComplete: sends the parent the value-complete notice.
    void NotifyComplete();
    // TabToNext: gives the focus to the field after this one in the ring.
    void TabToNext();
    // Passes: whether the key mode lets ch through to the edit.
    bool Passes(UINT ch) const;
    void SwitchEra(UINT ch);
    void ChooseClass(UINT ch);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_EDIT_H
