// The find dialog and panel in the program: the main frame's find service and the class
// registry's "find".
#ifndef QVFIND_FINDSERVICE_H
#define QVFIND_FINDSERVICE_H

namespace QVGUI {

// RegisterFind: gives the class registry the creator of "find" and fills the main frame's
// find slot (command 42) with the modal find dialog.
void RegisterFind();

}  // namespace QVGUI

#endif  // QVFIND_FINDSERVICE_H
