// QVGUI::LoadPopupMenu: a panel's pop-up menu taken from the program's menu resources.
#include "PopupMenus.h"

#include "ResourceMenu.h"

namespace QVGUI {

std::unique_ptr<CMenu> LoadPopupMenu(UINT id) {
    HMENU popup = LoadResourcePopup(id);
    if (!popup)
        return nullptr;
    auto menu = std::make_unique<CMenu>();
    menu->Attach(popup);
    return menu;
}

}  // namespace QVGUI
