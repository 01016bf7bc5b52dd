// QVGUI::NPMenuData: the texts and values of the items of a program-filled menu.
//
// One entry per menu command id (a 16-bit value: 0xFFFF and -1 name the same entry): the
// text the item shows and a pointer to the item's raw value (not owned; null for an item
// without one). The menu loader adds an entry for each
// item it inserts; a menu that empties a submenu removes the entries of its ids.
#ifndef QVTOOLKIT_NPMENUDATA_H
#define QVTOOLKIT_NPMENUDATA_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace QVGUI {

struct NPMenuItem;

// A fixed entry of a menu's data: command id, the shared-string id of its text, its value.
struct NPMenuTableEntry {
    std::int16_t id = 0;
    unsigned long textId = 0;
    const void* value = nullptr;
};

class NPMenuData {
public:
    struct Entry {
        std::string text;
        const void* value = nullptr;
    };

    // Add: the entry of command id (replacing an older one of the same id).
    void Add(unsigned id, const char* text, const void* value);
    // Remove: the entry of command id; nothing when there is none.
    void Remove(unsigned id);
    void Clear();
    // operator[]: the entry of command id, added empty when there is none.
    Entry& operator[](unsigned id) { return m_entries[Key(id)]; }
    // AddItems: an entry (first text, payload) for each of count items.
    void AddItems(const NPMenuItem* items, int count);
    // AddItemsFromTable: an entry for each of count table rows, its text string textId of
    // the shared string table (empty when the table has none).
    void AddItemsFromTable(const NPMenuTableEntry* table, int count);
    std::size_t Count() const { return m_entries.size(); }
    bool Has(unsigned id) const { return m_entries.count(Key(id)) != 0; }

    // GetText: the text stored for command id; empty when the id is absent.
    std::string GetText(unsigned id) const;
    // FindByValue: the text of the first entry (in id order) whose value's first count
    // bytes equal bytes; empty when none does. Entries without a value never match.
    std::string FindByValue(const void* bytes, std::size_t count) const;

private:
    static int Key(unsigned id) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(id)); }
    std::map<int, Entry> m_entries;  // by id as a signed 16-bit value
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_NPMENUDATA_H
