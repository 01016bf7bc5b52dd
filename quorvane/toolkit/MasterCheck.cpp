// QVGUI::MasterCheck: the master check box of the layouts.
#include "MasterCheck.h"

namespace QVGUI {

CWnd* MasterCheck::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* master = new MasterCheck;
    master->CreateFromLayout(stream, parent);
    return master;
}

}  // namespace QVGUI
