// QVGUI::NPMenuData: the texts and values of the items of a program-filled menu.
#include "NPMenuData.h"

#include <cstring>

#include "NPMenu_b.h"
#include "QV4Strings.h"

namespace QVGUI {

// A map from command id to text and value pointer answers lookups by id and by value bytes. Ids
// pass through Key, so 65535 is stored as -1 and comes before the positive ids when FindByValue
// walks the map. The text is copied, whereas the value is only pointed to and must live as long as
// its entry is searched.
void NPMenuData::Add(unsigned id, const char* text, const void* value) {
    m_entries[Key(id)] = Entry{text != nullptr ? text : "", value};
}

void NPMenuData::AddItems(const NPMenuItem* items, int count) {
    for (int k = 0; items != nullptr && k < count; ++k)
        Add(items[k].id, items[k].firstText, items[k].payload);
}

void NPMenuData::AddItemsFromTable(const NPMenuTableEntry* table, int count) {
    const Facetra::QV4Strings strings;
    for (int k = 0; table != nullptr && k < count; ++k)
        Add(static_cast<std::uint16_t>(table[k].id), strings.GetString(table[k].textId), table[k].value);
}

void NPMenuData::Remove(unsigned id) { m_entries.erase(Key(id)); }

void NPMenuData::Clear() { m_entries.clear(); }

std::string NPMenuData::GetText(unsigned id) const {
    const auto it = m_entries.find(Key(id));
    return it == m_entries.end() ? std::string() : it->second.text;
}

std::string NPMenuData::FindByValue(const void* bytes, std::size_t count) const {
    if (bytes == nullptr)
        return std::string();
    // The comparison reads count bytes from each stored value, so all values in one menu's data
    // must be at least that long.
    for (const auto& [id, entry] : m_entries)
        if (entry.value != nullptr && std::memcmp(entry.value, bytes, count) == 0)
            return entry.text;
    return std::string();
}

}  // namespace QVGUI
