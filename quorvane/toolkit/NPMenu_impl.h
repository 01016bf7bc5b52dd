// The members of QVGUI::NPMenu<T> that load files, favourites and the history (included by
// NPMenu.h only).
#ifndef QVTOOLKIT_NPMENU_IMPL_H
#define QVTOOLKIT_NPMENU_IMPL_H

namespace QVGUI {

// Fills the caller's slot with the payload and returns an item that only points at the slot and at
// text1 and text2, so all three must stay where they are until the item has been inserted. The id
// is 0 when TakeId has none left.
template <class T>
NPMenuItem NPMenu<T>::ReadItem(const OmnItem& item, T* slot, std::string& text1, std::string& text2) {
    text1 = MenuFileText(item.text1);
    text2 = MenuFileText(item.text2);
    // The smaller of the two sizes is copied: a longer payload is cut at sizeof(T), and a shorter
    // one leaves the rest of the slot as NewBlock made it.
    std::memcpy(static_cast<void*>(slot), item.payload.data(), std::min(sizeof(T), item.payload.size()));
    NPMenuItem out;
    out.id = TakeId();
    out.firstText = text1.c_str();
    out.secondText = text2.c_str();
    out.payload = slot;
    return out;
}

// Handles each group on its own: one without a submenu, or one that cannot be inserted, is passed
// over and the rest go on. False therefore means only that LoadMenuFile failed, not that some
// items are missing.
template <class T>
bool NPMenu<T>::LoadFile(const char* path, bool clearFirst, int position) {
    std::vector<OmnGroup> groups;
    if (!LoadMenuFile(path, sizeof(T), groups))
        return false;
    for (const OmnGroup& group : groups) {
        const std::string groupPath = MenuFileText(group.path);
        CMenu* sub = FindSubMenu(this, groupPath.c_str(), false);
        // An empty group is passed over before the clearing below, so its submenu keeps its old
        // items even with clearFirst.
        if (group.items.empty() || sub == nullptr)
            continue;
        if (clearFirst)
            ClearSubMenu(sub);  // before the new items take their ids, so the freed ones serve again
        T* slots = NewBlock(group.items.size());
        Block* block = &m_blocks.back();
        // Sized once and never grown, because the items hold c_str() pointers into these strings
        // and a reallocation could move them. Item 3 uses texts 6 and 7.
        std::vector<std::string> texts(group.items.size() * 2);
        std::vector<NPMenuItem> items;
        items.reserve(group.items.size());
        for (std::size_t k = 0; k < group.items.size(); ++k) {
            NPMenuItem item = ReadItem(group.items[k], slots + k, texts[2 * k], texts[2 * k + 1]);
            if (item.id == 0)
                break;  // every id is in use
            items.push_back(item);
        }
        // Counts the items made, which is less than the number of slots when the ids ran out.
        block->live = static_cast<int>(items.size());
        if (items.empty() || !InsertItems(groupPath.c_str(), items.data(), static_cast<int>(items.size()), clearFirst,
                                          position)) {
            // The items are handed back while the block their payloads point into still exists;
            // the block is then found by its address.
            GiveBack(items);
            m_blocks.remove_if([block](const Block& b) { return &b == block; });
            continue;
        }
        Bind(items, block);
    }
    return true;
}

// The submenu is emptied before anything else is tried, so an empty list leaves just a separator,
// and a failed insertion does not bring the old entries back.
template <class T>
bool NPMenu<T>::BuildFavouritesMenu(const std::vector<Facetra::ObjectDesc>& objects, const char* path) {
    static_assert(sizeof(T) >= sizeof(LO), "favourites carry an LO");
    CMenu* sub = FindSubMenu(this, path, false);
    if (sub == nullptr)
        return false;
    ClearSubMenu(sub);
    if (objects.empty()) {
        sub->AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
        return true;
    }
    T* slots = NewBlock(objects.size());
    Block* block = &m_blocks.back();
    std::vector<NPMenuItem> items;
    items.reserve(objects.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const LO value{static_cast<std::uint32_t>(objects[k].type), static_cast<std::int32_t>(objects[k].number)};
        std::memcpy(static_cast<void*>(slots + k), &value, sizeof value);
        NPMenuItem item;
        item.id = TakeId();
        // Out of ids: the favourites made so far are still inserted.
        if (item.id == 0)
            break;
        item.firstText = objects[k].name.c_str();
        item.secondText = objects[k].name.c_str();
        item.payload = slots + k;
        items.push_back(item);
    }
    block->live = static_cast<int>(items.size());
    if (!InsertItems(path, items.data(), static_cast<int>(items.size()), true, 0)) {
        GiveBack(items);
        m_blocks.remove_if([block](const Block& b) { return &b == block; });
        return false;
    }
    Bind(items, block);
    return true;
}

// Only the latest entry is compared, so A, A adds one line but A, B, A adds three. New entries go
// to the end, which keeps the oldest at position 0.
template <class T>
bool NPMenu<T>::AddToHistory(const char* text, const T& value) {
    const std::string entry = text != nullptr ? text : "";
    const std::string previous = PreviousMenuText();
    CMenu* sub = previous.empty() ? nullptr : FindSubMenu(this, previous.c_str(), false);
    if (entry == m_currentText && MenuValueEquals(value, m_currentValue))
        return true;
    std::memcpy(static_cast<void*>(&m_currentValue), &value, sizeof(T));
    m_currentText = entry;
    if (sub == nullptr)
        return false;
    const int count = static_cast<int>(sub->GetMenuItemCount());
    // One line at most is removed per call. With a limit of 10, the tenth entry does not trigger
    // it and the menu grows to 11; from then on each new entry replaces the oldest. A separator in
    // first place is removed whatever the count.
    if (count > 0 && (count > m_historyLimit || (sub->GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR) != 0)) {
        const UINT id = sub->GetMenuItemID(0);
        sub->DeleteMenu(0, MF_BYPOSITION);
        // GetMenuItemID gives 0xFFFFFFFF for an item that opens a submenu; its low word alone
        // would pass the first test, hence the second.
        if ((id & 0xFFFF) >= static_cast<UINT>(kFirstItemId) && id != 0xFFFFFFFF)
            ReleaseId(id);
    }
    const std::uint16_t id = TakeId();
    if (id == 0)
        return false;
    T* slot = NewBlock(1);
    std::memcpy(static_cast<void*>(slot), &value, sizeof(T));
    m_blockOf[Key(id)] = &m_blocks.back();
    m_data.Add(id, entry.c_str(), slot);
    sub->AppendMenu(MF_STRING, id, entry.c_str());
    return true;
}

}  // namespace QVGUI

#endif  // QVTOOLKIT_NPMENU_IMPL_H
