// QVGUI::MasterRadio: the master radio button of the layouts (code "mrbn"): a QVGUI::Radio
// that enables or disables its dependants with its check state (QVGUI::MasterButton).
#ifndef QVTOOLKIT_MASTERRADIO_H
#define QVTOOLKIT_MASTERRADIO_H

#include "Radio.h"
#include "MasterButton.h"

namespace QVGUI {

class MasterRadio : public MasterButton<Radio> {
public:
    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MASTERRADIO_H
