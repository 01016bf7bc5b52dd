// QVGUI::MasterButton<Base>: the body that the master check box and the master radio share
// (one body for both): a bound button (Base: QVGUI::CheckBox or QVGUI::Radio) that enables
// or disables its dependants with its check state (QVGUI::MasterControl): when the panel
// asks (ApplyToDependants), when it is itself enabled or disabled (it keeps governing them:
// disabling the master re-applies its check state, it does not disable them all), and
// after it took its state from the store.
//
// Layout fields after the base's (read when the record holds at least 20 fields): 18 the
// master flag (in place of the 1 every master starts with), 19 the dependants' ids.
#ifndef QVTOOLKIT_MASTERBUTTON_H
#define QVTOOLKIT_MASTERBUTTON_H

#include "MasterControl.h"

namespace QVGUI {

template <class Base>
class MasterButton : public Base, public MasterControl {
public:
    static constexpr std::size_t kDependantsSize = 256;
    static constexpr std::size_t kMasterFields = 20;

    MasterButton() { this->m_master = 1; }

    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override {
        const bool created = Base::CreateFromLayout(stream, parent);
        if (this->GetFieldCount() >= kMasterFields) {
            this->m_master = static_cast<std::int32_t>(this->m_fields[18].AsLong());
            CopyText(m_dependantsText, sizeof m_dependantsText, *this, 19);
        }
        ReadDependants(m_dependantsText);
        return created;
    }
    void ApplyToDependants() override { ApplyCheckState(*this); }
    // SetEnabled: stores the flag, enables or disables the window, then applies the check
    // state to the dependants.
    void SetEnabled(int enabled) override {
        this->m_enabled = enabled;
        if (this->m_hWnd != nullptr)
            this->EnableWindow(enabled != 0);
        ApplyToDependants();
    }
    void OnCommandData(const char* prefix, FilterStateSource* store) override {
        Base::OnCommandData(prefix, store);
        ApplyToDependants();
    }

    char m_dependantsText[kDependantsSize] = {};
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MASTERBUTTON_H
