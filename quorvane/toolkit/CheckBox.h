// QVGUI::CheckBox: the bound check box of the layouts (code "fchx").
//
// An automatic check box (BS_AUTOCHECKBOX) with the binding of BoundButton. Binding
// modes (field 15):
//   0 value:  the check state is value number A (field 16) of the element;
//   1 status: the check state is the element's on/off status;
//   2 two values shown in two companion texts of the parent (ids A and B; a negative B:
//     one value only) and the check state as the status; for the elements "Magnitude" and
//     "NameLimit" the stored integer s is shown as the magnitude s/10 - 2 with two decimals
//     ("6.50" for 85) and a typed magnitude m is sent as round(10 m + 20), so what is shown
//     is sent back unchanged;
//   3 four-character status: the first four characters of field 13 name a section
//     (first character most significant) whose status is the check state.
// The welcome panel reads BM_GETCHECK and BM_SETCHECK; pages read A and B as two
// integers (m_a, m_b).
#ifndef QVTOOLKIT_CHECKBOX_H
#define QVTOOLKIT_CHECKBOX_H

#include "BoundButton.h"

namespace QVGUI {

class CheckBox : public BoundButton {
public:
    static constexpr const char* kMagnitudeName = "Magnitude";
    static constexpr const char* kNameLimitName = "NameLimit";
    // IsMagnitudeName: the elements whose values are magnitudes stored as 10 (m + 2).
    static bool IsMagnitudeName(const std::string& name) { return name == kMagnitudeName || name == kNameLimitName; }

    CheckBox();
    ~CheckBox() override;

    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override;

    // HandleValue: sends the check state (and in mode 2 the companion values) when bound.
    // Returned: true.
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) override;
    // OnCommandData: takes the check state (and in mode 2 the companion texts) from store.
    void OnCommandData(const char* prefix, FilterStateSource* store) override;

    // SectionCode: the four-character code of mode 3 (fewer characters give zero bytes).
    std::uint32_t SectionCode() const;

private:
    // CompanionValue: the value of the parent's companion text id as it is sent.
    std::uint32_t CompanionValue(long id, bool magnitude) const;
    void ShowCompanion(long id, FilterStateSource* store, const std::string& name, long index, bool magnitude);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_CHECKBOX_H
