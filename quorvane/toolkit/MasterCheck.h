// QVGUI::MasterCheck: the master check box of the layouts (code "mchx"): a QVGUI::CheckBox
// that enables or disables its dependants with its check state (QVGUI::MasterButton).
#ifndef QVTOOLKIT_MASTERCHECK_H
#define QVTOOLKIT_MASTERCHECK_H

#include "CheckBox.h"
#include "MasterButton.h"

namespace QVGUI {

class MasterCheck : public MasterButton<CheckBox> {
public:
    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MASTERCHECK_H
