// RegisterControlClass: the window class of a layout-built control that paints itself:
// the given class styles, the arrow cursor, no background brush and no icon. Registered
// once; later calls find it.
#ifndef QVTOOLKIT_CONTROLCLASS_H
#define QVTOOLKIT_CONTROLCLASS_H

#include "win/win32.h"

namespace QVGUI {

void RegisterControlClass(const char* name, UINT style);

}  // namespace QVGUI

#endif  // QVTOOLKIT_CONTROLCLASS_H
