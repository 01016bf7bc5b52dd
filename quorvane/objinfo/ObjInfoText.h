// Texts of the object information pages: printf-style formatting with the program's own
// formats, and the localised string table.
#ifndef QUORVANE_OBJINFO_OBJINFOTEXT_H
#define QUORVANE_OBJINFO_OBJINFOTEXT_H

#include <string>

#include "QV4Strings.h"

namespace QVGUI {

// Format: the text of a format of the program (never a table text) and its arguments.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Str: string id of the localised table; empty when the table has none.
const char* Str(unsigned long id);

}  // namespace QVGUI

#endif  // QUORVANE_OBJINFO_OBJINFOTEXT_H
