// QVGUI::NPMenu<T>: a program-filled pop-up menu whose items carry values of type T (a
// sky object, a position, a time step, a number, a step). Items come from object menu
// files (".omn", OmnFile.h), from the user's favourites and from the "Previous" history;
// each takes a command id of its own (NPMenu_b::TakeId) and an entry of the menu's data
// (id -> first text, value). The menu owns the values: blocks of T, one per file group,
// favourites list or history entry, freed when their last item leaves the menu.
//
// Instances: NPMenu<LO>, NPMenu<MenuPosition> (LocationPanel::POS), NPMenu<TSMenuData>,
// NPMenu<double>, NPMenu<Facetra::Step>.
#ifndef QVTOOLKIT_NPMENU_H
#define QVTOOLKIT_NPMENU_H

#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "FacetraTypes.h"
#include "MenuValues.h"
#include "NPMenu_b.h"
#include "ObjectFiles.h"
#include "OmnFile.h"

namespace QVGUI {

// MenuFileText: an .omn text as the menus read it (OmnTextValue, with the program's
// strings in use).
std::string MenuFileText(const OmnText& text);
// The text of "Previous" (program string 373).
std::string PreviousMenuText();
// LoadMenuFile: the groups of an object menu file named by a data path (QuorvanePath);
// false when it cannot be opened. A damaged file gives the groups read whole before the damage.
bool LoadMenuFile(const char* dataPath, std::size_t payloadSize, std::vector<OmnGroup>& groups);

// MenuValueEquals: two menu values alike. Steps compare unit and value (their padding
// bytes mean nothing); every other type compares its bytes.
template <class T>
bool MenuValueEquals(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <>
inline bool MenuValueEquals<Facetra::Step>(const Facetra::Step& a, const Facetra::Step& b) {
    return a.unit == b.unit && std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

template <class T>
class NPMenu : public NPMenu_b {
    static_assert(std::is_trivially_copyable_v<T>, "menu values are copied as bytes");

public:
    ~NPMenu() override {
        m_blockOf.clear();
        m_blocks.clear();
        m_data.Clear();
    }

    // LoadFile: adds the groups of an object menu file (data path) to the submenus their
    // paths name; a group whose path names no submenu is skipped. Each item takes the next
    // free id; clearFirst empties each submenu first; items go in from position on.
    // Returned: false when the file cannot be opened (nothing changes).
    bool LoadFile(const char* path, bool clearFirst = false, int position = 0);
    // ReadItem: the menu item of one file item whose value is slot: the next free id, its
    // texts (shared strings looked up), and the item's value copied into slot.
    NPMenuItem ReadItem(const OmnItem& item, T* slot, std::string& text1, std::string& text2);
    // BuildFavouritesMenu: the submenu at path holds the objects (name, kind, number) in
    // list order and nothing else; with no objects it holds one separator. The items it
    // held before leave the menu and its data. False when the path names no submenu.
    bool BuildFavouritesMenu(const std::vector<Facetra::ObjectDesc>& objects, const char* path);
    // AddToHistory: appends (text, value) to the "Previous" submenu, dropping its oldest
    // item when it holds more than m_historyLimit items or starts with a separator. An entry
    // equal in text and value to the last one added adds nothing (true). False when the
    // menu has no "Previous" submenu.
    bool AddToHistory(const char* text, const T& value);

    // SetItemValue: a copy of value for command id, with the item's text.
    void SetItemValue(unsigned id, const char* text, const T& value) {
        T* slot = NewBlock(1);
        *slot = value;
        m_blockOf[Key(id)] = &m_blocks.back();
        m_data.Add(id, text, slot);
    }
    // GetItemValue: the value of command id, or null when the menu data has none.
    const T* GetItemValue(unsigned id) const {
        if (!m_data.Has(id))
            return nullptr;
        return static_cast<const T*>(const_cast<NPMenuData&>(m_data)[id].value);
    }
    // FindText: the text of the first item whose value has the same bytes as value; empty
    // when none has.
    std::string FindText(const T& value) const { return m_data.FindByValue(&value, sizeof(T)); }

    const T& CurrentValue() const { return m_currentValue; }
    const std::string& CurrentText() const { return m_currentText; }
    // Blocks: the value blocks the menu holds (for the tests).
    std::size_t Blocks() const { return m_blocks.size(); }

protected:
    void OnItemRemoved(unsigned id) override {
        const auto it = m_blockOf.find(Key(id));
        if (it == m_blockOf.end())
            return;
        Block* block = it->second;
        m_blockOf.erase(it);
        if (--block->live <= 0)
            m_blocks.remove_if([block](const Block& b) { return &b == block; });
    }

private:
    struct Block {
        std::unique_ptr<T[]> values;
        int live = 0;  // items whose value is in the block
    };
    static int Key(unsigned id) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(id)); }
    T* NewBlock(std::size_t count) {
        m_blocks.push_back(Block{std::make_unique<T[]>(count), static_cast<int>(count)});
        return m_blocks.back().values.get();
    }
    // Bind: the items of a new block enter the data; ids the loader could not place are given back.
    void Bind(const std::vector<NPMenuItem>& items, Block* block) {
        for (const NPMenuItem& item : items)
            m_blockOf[Key(item.id)] = block;
        m_data.AddItems(items.data(), static_cast<int>(items.size()));
    }
    void GiveBack(const std::vector<NPMenuItem>& items) {
        for (const NPMenuItem& item : items)
            ReleaseId(item.id);
    }

    T m_currentValue{};
    std::string m_currentText;
    std::list<Block> m_blocks;
    std::map<int, Block*> m_blockOf;  // id -> the block holding its value
};

// The named positions of the position menu file (PositionRecord, OmnFile.h), one list for
// the whole program.
extern std::vector<PositionRecord> g_PositionList;
// ReadPositionList: appends every item of an object menu file of MenuPosition values
// (data path) to g_PositionList, whatever its group; the text is the caption when the item
// has one (a name or a string id), else its first text. False when the file cannot be opened.
bool ReadPositionList(const char* path);

}  // namespace QVGUI

#include "NPMenu_impl.h"

#endif  // QVTOOLKIT_NPMENU_H
