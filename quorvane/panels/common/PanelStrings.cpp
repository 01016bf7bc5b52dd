// Texts of the program's own string table and of the shared string table.
#include "PanelStrings.h"

#include "QV4Strings.h"
#include "win/win32.h"

namespace QVGUI {

std::string ProgramText(unsigned int id) {
    char buffer[1024] = {};
    const int n = ::LoadString(nullptr, id, buffer, static_cast<int>(sizeof buffer));
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

const char* SharedText(unsigned long id) {
    const Facetra::QV4Strings strings(nullptr);
    const char* text = strings.GetString(id);
    return text ? text : "";
}

}  // namespace QVGUI
