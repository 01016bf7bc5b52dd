// QVGUI::FilterPopButton: the pop-up button of the filter sheets (code "fpop"), bound to
// one display element of the engine.
//
// Choosing an item of its menu switches the element on or off and sets its value, by
// element requests to the engine (command 4 carrying 105 and 106, through the dispatcher
// and context the panel attached): with the off-item flag, item 0 switches the element
// off and item n switches it on with value n - 1; without it, item n is value n. The
// entry item (with the off-item flag) instead opens the magnitude-entry panel
// ("media:layouts:GetMag.ldf", dialog template 145) on the button's private dispatcher;
// the number typed there comes back as command 700, is shown as the caption "x%d" and is
// sent as value of kind 5. The next menu choice clears it. Without a dispatcher nothing is
// sent; an element name is cut to 31 characters in the requests.
//
// OnCommandData takes the current item from the element store: item 0 for an element that
// is off (with the off-item flag), else its value (plus 1 with the off-item flag).
//
// Layout fields after the pop-up button's (read when the record holds at least 23 fields):
// 17 element name, 18 sends flag (0: the button sends and reads nothing), 19 off-item
// flag, 20 value kind, 21 (kept, unused), 22 entry item id.
#ifndef QVTOOLKIT_FILTERPOPBUTTON_H
#define QVTOOLKIT_FILTERPOPBUTTON_H

#include <string>

#include "CmdDispatcher.h"
#include "ImgPopButton.h"
#include "CmdIds.h"

namespace CmdDisp {
class CmdData;
}

namespace QVGUI {

class FilterPopButton : public ImgPopButton {
public:
    static constexpr unsigned long kMagnitudeEntered = CmdDisp::CmdMagnitudeEntered;
    static constexpr long kEnteredKind = 5;                   // the value kind of a typed value
    static constexpr const char* kEntryLayout = "media:layouts:GetMag.ldf";
    static constexpr UINT kEntryTemplate = 145;

    FilterPopButton();
    ~FilterPopButton() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override;

    // Reader operations
    void SetEnabled(int enabled) override;  // stores the flag, enables the window, repaints
    // HandleValue: sends the element requests for the current item. Returned: true.
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long flag) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // OnMagnitudeEntered: command 700 on the private dispatcher: a CmdDisp::TCmdData<long>
    // payload is taken as the typed value; any other payload is ignored. Returned: 1.
    long OnMagnitudeEntered(unsigned long id, CmdDisp::CmdData* data);
    void OnPaint() override;

    CmdDisp::CmdDispatcher& PrivateDispatcher() { return m_private; }

    char m_elementName[256] = {};  // field 17
    long m_sends = 0;              // field 18
    long m_offItem = 0;            // field 19
    long m_valueKind = 0;          // field 20
    long m_field21 = 0;            // field 21
    long m_entryItem = 0;          // field 22
    unsigned char m_entered = 0;   // the caption shows a typed value
    long m_enteredValue = 1;

private:
    // ElementName: the name as it goes into a request, at most 31 characters.
    std::string ElementName() const;
    void SendStatus(CmdDisp::CmdDispatcher* dispatcher, long windowId, std::uint8_t status, long flag) const;
    void SendValue(CmdDisp::CmdDispatcher* dispatcher, long windowId, long value, long kind, long flag) const;

    CmdDisp::CmdDispatcher m_private;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_FILTERPOPBUTTON_H
