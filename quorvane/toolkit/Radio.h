// QVGUI::Radio: the bound radio button of the layouts (code "frbn").
//
// A radio button that does not check itself when clicked (BS_RADIOBUTTON: the panel
// checks it), with the binding of BoundButton. Binding modes (field 15):
//   0 value:           checked when the element is on and its value number A (field 16)
//                      equals B (field 17); a checked radio sends status on and value B;
//   1 inverted status: checked when the element is off; a checked radio sends status off.
// An unchecked radio sends nothing.
#ifndef QVTOOLKIT_RADIO_H
#define QVTOOLKIT_RADIO_H

#include "BoundButton.h"

namespace QVGUI {

class Radio : public BoundButton {
public:
    Radio();
    ~Radio() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override;

    // HandleValue: when bound and checked, sends the radio's choice. Returned: true.
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_RADIO_H
