// QVGUI::BoundButton: what the bound check box ("fchx") and radio ("frbn") share: a
// layout-built "BUTTON" that can be bound through its record to a named element of the
// engine's element store, refreshed from the store (OnCommandData) and sending its state
// to the engine (HandleValue) as engine requests (command 4 carrying 104, 105 or 106).
//
// Layout fields from 10 on (read when the record has at least 18 fields; a shorter
// record leaves every one 0 and the name empty, so the button is unbound):
//   10 edge flag: 1 gives WS_EX_CLIENTEDGE
//   11 font index (0 to 3) of the panel font
//   12 initial check state (0 unchecked, 1 checked, 2 indeterminate)
//   13 element name; the owner's prefix is put before it (at most 31 characters in all:
//      a longer name is cut)
//   14 bound flag: 0 makes HandleValue and OnCommandData do nothing
//   15 binding mode (the classes give the modes)
//   16 A and 17 B: parameters of the mode
//
// Requests are sent with Run on the attached (or given) dispatcher; the command record
// lives on the stack and is gone when Run returns, so a handler that keeps values copies
// them. Without a dispatcher nothing is sent.
#ifndef QVTOOLKIT_BOUNDBUTTON_H
#define QVTOOLKIT_BOUNDBUTTON_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "Reader.h"
#include "mfc/CButton.h"

namespace CmdDisp {
class CmdData;
}

namespace QVGUI {

class BoundButton : public CButton, public Reanimation::Reader {
public:
    static constexpr std::size_t kNameSize = 32;  // name of the modifier records, with its terminator

    BoundButton();
    ~BoundButton() override;

    // CreateFromLayout: takes the pending record (or reads it), reads the class fields and
    // creates the button window. Returned: whether the window exists.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent) = 0;

    int GetFontIndex() override;
    // SetEnabled: stores the flag and enables or disables the window.
    void SetEnabled(int enabled) override;

    // FullName: prefix (none when null) followed by the element name, cut to 31 characters.
    std::string FullName(const char* prefix) const;

    long m_edge = 0;               // field 10
    long m_fontIndex = 0;          // field 11
    long m_initialCheck = 0;       // field 12
    char m_name[256] = {};         // field 13
    std::int32_t m_bound = 0;      // field 14
    std::int32_t m_mode = 0;       // field 15
    std::int32_t m_a = 0;          // field 16
    std::int32_t m_b = 0;          // field 17

protected:
    // CreateButton: the creation steps both classes share, with the class's button style.
    bool CreateButton(std::FILE* stream, CWnd* parent, DWORD style);
    // SendRequest: runs command 4 carrying (innerId, innerType, windowId, payload) on
    // dispatcher; payload is made with new and deleted with the record.
    static void SendRequest(CmdDisp::CmdDispatcher* dispatcher, unsigned long innerId, unsigned long innerType,
                            long windowId, CmdDisp::CmdData* payload);
    static void SendStatus(CmdDisp::CmdDispatcher* dispatcher, unsigned long innerType, long windowId,
                           const std::string& name, std::uint8_t status, long flag);
    static void SendElement(CmdDisp::CmdDispatcher* dispatcher, unsigned long innerType, long windowId,
                            const std::string& name, std::uint32_t value, std::uint32_t index, long flag);
    // StoredValue: the display text of value number index of the named element (empty when
    // the store has none) and the value as a number.
    static float StoredValue(FilterStateSource* store, const std::string& name, long index, std::string* text);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_BOUNDBUTTON_H
