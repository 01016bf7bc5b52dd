// QVGUI::MasterRadio: the master radio button of the layouts.
#include "MasterRadio.h"

namespace QVGUI {

CWnd* MasterRadio::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* master = new MasterRadio;
    master->CreateFromLayout(stream, parent);
    return master;
}

}  // namespace QVGUI
