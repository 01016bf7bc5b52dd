// The parts of the program-filled menus that do not depend on the item type: texts of the
// object menu files, the "Previous" text, reading a menu file, and the position list.
#include "NPMenu.h"

#include "FileReplace.h"
#include "QuorvanePath.h"
#include "mfc/CString.h"

namespace QVGUI {

std::vector<PositionRecord> g_PositionList;

namespace {
constexpr UINT kPreviousTextId = 373;
}

std::string MenuFileText(const OmnText& text) {
    UseProgramStrings();
    return OmnTextValue(text);
}

std::string PreviousMenuText() {
    CString text;
    if (!text.LoadString(kPreviousTextId))
        return "Previous";
    return text.GetString();
}

bool LoadMenuFile(const char* dataPath, std::size_t payloadSize, std::vector<OmnGroup>& groups) {
    groups.clear();
    const char* file = dataPath != nullptr ? QuorvanePath::GetPath(dataPath) : nullptr;
    std::string bytes;
    if (file == nullptr || !ReadWholeFile(file, bytes))
        return false;
    ParseOmn(bytes.data(), bytes.size(), payloadSize, groups);
    return true;
}

bool ReadPositionList(const char* path) {
    const char* file = path != nullptr ? QuorvanePath::GetPath(path) : nullptr;
    std::string bytes;
    if (file == nullptr || !ReadWholeFile(file, bytes))
        return false;
    UseProgramStrings();
    ReadPositionRecords(bytes.data(), bytes.size(), g_PositionList);
    return true;
}

}  // namespace QVGUI
