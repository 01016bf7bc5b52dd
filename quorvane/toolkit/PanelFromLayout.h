// QVGUI::PanelFromLayout: what the registered creator of a panel's layout code returns: the
// panel of type P built from its record in the layout stream, or null (the half-built
// object freed) when its window could not be made.
#ifndef QVTOOLKIT_PANELFROMLAYOUT_H
#define QVTOOLKIT_PANELFROMLAYOUT_H

#include <cstdio>

#include "mfc/CWnd.h"

namespace QVGUI {

template <class P>
CWnd* PanelFromLayout(std::FILE* stream, CWnd* parent) {
    auto* panel = new P(parent, stream);
    if (!panel->m_hWnd) {
        delete panel;
        return nullptr;
    }
    return panel;
}

}  // namespace QVGUI

#endif  // QVTOOLKIT_PANELFROMLAYOUT_H
