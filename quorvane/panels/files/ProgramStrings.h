// The program's own string table as the file formats see it. This library holds no window
// code, so the program hands it the loader of its resource strings (the toolkit does, see
// QVGUI::UseProgramStrings); without one every string is missing.
#ifndef QVPANELFILES_PROGRAMSTRINGS_H
#define QVPANELFILES_PROGRAMSTRINGS_H

#include <string>

// A loader: true, with the text, when the table holds string id.
using ProgramStringLoader = bool (*)(unsigned id, std::string& text);

void SetProgramStringLoader(ProgramStringLoader loader);
// LoadProgramString: string id through the loader; false (text empty) when there is no
// loader or no such string.
bool LoadProgramString(unsigned id, std::string& text);

#endif  // QVPANELFILES_PROGRAMSTRINGS_H
