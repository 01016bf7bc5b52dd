// The parts of the program-filled menus that do not depend on the item type: texts of the
// object menu files, the "Previous" text, reading a menu file, and the position list.
#include "NPMenu.h"

#include "FileReplace.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "mfc/CString.h"

namespace QVGUI {

std::vector<PositionRecord> g_PositionList;

namespace {
constexpr UINT kPreviousTextId = 373;
}

std::string MenuFileText(const OmnText& text) {
    if (!text.name.empty() || text.id == OmnText::kNoText)
        return text.name;
    const Facetra::QV4Strings strings;
    const char* found = strings.GetString(text.id);
    return found != nullptr ? found : "";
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
    std::vector<OmnGroup> groups;
    if (!LoadMenuFile(path, sizeof(MenuPosition), groups))
        return false;
    for (const OmnGroup& group : groups) {
        for (const OmnItem& item : group.items) {
            PositionRecord record;
            const bool caption = !item.text2.name.empty() || item.text2.id != OmnText::kNoText;
            record.text = MenuFileText(caption ? item.text2 : item.text1);
            std::memcpy(record.words, item.payload.data(), std::min(sizeof record.words, item.payload.size()));
            g_PositionList.push_back(std::move(record));
        }
    }
    return true;
}

}  // namespace QVGUI
