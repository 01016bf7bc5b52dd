// The program's texts as the file formats see them: its own string table, the shared string
// table and its raw-data resources. This library holds no window code, so the program hands
// it the loaders (the toolkit does, see QVGUI::UseProgramStrings); without them every text is
// missing.
#ifndef QVPANELFILES_PROGRAMSTRINGS_H
#define QVPANELFILES_PROGRAMSTRINGS_H

#include <string>

// Loaders: true, with the text or bytes, when the program holds the string or data.
using ProgramStringLoader = bool (*)(unsigned id, std::string& text);
using ProgramDataLoader = bool (*)(const char* name, std::string& bytes);

// The program's own string table (resource strings).
void SetProgramStringLoader(ProgramStringLoader loader);
bool LoadProgramString(unsigned id, std::string& text);
// The shared string table.
void SetSharedStringLoader(ProgramStringLoader loader);
bool LoadSharedString(unsigned id, std::string& text);
// Raw-data resources by name.
void SetProgramDataLoader(ProgramDataLoader loader);
bool LoadProgramData(const char* name, std::string& bytes);

#endif  // QVPANELFILES_PROGRAMSTRINGS_H
