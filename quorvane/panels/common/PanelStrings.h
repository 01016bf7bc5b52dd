// Texts of the panels, the sky windows and the window manager: the program's own string
// table (ids of the program's resources) and the shared string table.
#ifndef QVPANELS_PANELSTRINGS_H
#define QVPANELS_PANELSTRINGS_H

#include <string>

namespace QVGUI {

// The text of a string of the program's own table; empty when it has none.
std::string ProgramText(unsigned int id);
// The text of a string of the shared string table; never null (empty when it has none).
const char* SharedText(unsigned long id);

}  // namespace QVGUI

#endif  // QVPANELS_PANELSTRINGS_H
