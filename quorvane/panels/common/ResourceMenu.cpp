// LoadResourcePopup: the first pop-up of a menu resource, taken out of its menu bar.
#include "ResourceMenu.h"

namespace QVGUI {

HMENU LoadResourcePopup(UINT id) {
    HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(id));
    if (!bar)
        return nullptr;
    HMENU popup = ::GetSubMenu(bar, 0);
    if (popup)
        ::RemoveMenu(bar, 0, MF_BYPOSITION);
    ::DestroyMenu(bar);
    return popup;
}

}  // namespace QVGUI
