// The pop-up menus of the panels are the first pop-up of a menu resource of the program.
#ifndef QVPANELS_RESOURCEMENU_H
#define QVPANELS_RESOURCEMENU_H

#include "win/win32.h"

namespace QVGUI {

// LoadResourcePopup: the first pop-up of menu resource id, taken out of its menu bar (which
// is destroyed); null when the resource or its pop-up is missing. The caller owns it.
HMENU LoadResourcePopup(UINT id);

}  // namespace QVGUI

#endif  // QVPANELS_RESOURCEMENU_H
