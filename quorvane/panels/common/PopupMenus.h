// QVGUI::LoadPopupMenu: a pop-up menu of the program's menu resources for a panel's
// pop-up button.
#ifndef QVPANELS_POPUPMENUS_H
#define QVPANELS_POPUPMENUS_H

#include <memory>

#include "mfc/CMenu.h"

namespace QVGUI {

// LoadPopupMenu: the first pop-up of menu resource id, taken out of the resource's menu
// (which is destroyed); null when the resource or its pop-up is missing.
std::unique_ptr<CMenu> LoadPopupMenu(UINT id);

}  // namespace QVGUI

#endif  // QVPANELS_POPUPMENUS_H
