// QVGUI::NPMenu_b: the base of the pop-up menus that the sky-window panels fill from menu
// files, and QVGUI::NPMenuItem, the record of one item to insert.
//
// A submenu or item is named by a path: the item texts from the top down joined by ':'
// ("Time:Step"), compared case-insensitively (letters A-Z only, so the bytes of other
// scripts compare exactly) with the texts the menu holds, '&' included.
//
// Long menus: our pop-up menus do not scroll, so InsertItems lays long lists out in
// columns (MF_MENUBARBREAK) of as many rows as fit the screen's height.
//
// Owner drawing (only for items that a caller makes owner-drawn; InsertItems inserts
// string items): MeasureItem sizes the item's text in the system menu font; a greyed or
// disabled item gets the height 0 and so is neither shown nor chosen. DrawItem paints the
// background of the item only.
#ifndef QVTOOLKIT_NPMENU_B_H
#define QVTOOLKIT_NPMENU_B_H

#include <cstdint>
#include <set>

#include "NPMenuData.h"
#include "mfc/CMenu.h"

namespace QVGUI {

// One item handed to InsertItems, in file order.
struct NPMenuItem {
    std::uint16_t id = 0;              // command id
    const char* firstText = nullptr;   // the file's first text (the item's key)
    const char* secondText = nullptr;  // the text shown in the menu
    const void* payload = nullptr;     // the item's value
};

class NPMenu_b : public CMenu {
public:
    // Items added at run time take ids from kFirstItemId to kLastItemId.
    static constexpr int kFirstItemId = 2000;
    static constexpr int kLastItemId = 32767;

    NPMenu_b();
    ~NPMenu_b() override;

    // FindSubMenu: the menu that the path names below menu. A path with ':' is followed
    // part by part; a single name is searched depth-first over the whole tree below menu,
    // so the first match at any depth wins. A name that is a submenu's gives the submenu
    // (with wantParent: the menu holding it); a name that is a command's gives the menu
    // holding it. Returned: null when nothing matches.
    static CMenu* FindSubMenu(CMenu* menu, const char* path, bool wantParent);
    // InsertItems: inserts count string items (id, second text) into the submenu the path
    // names, from position start on. With clearFirst the submenu is emptied first and the
    // ids of its items leave the id-to-text map. A separator left at the top is removed.
    // Column breaks: every position that is a non-zero multiple of the rows that fit the
    // screen (VERTRES / (SM_CYMENU - 2), at least 1) starts a new column, unless pop-up
    // menus can scroll. Returned: false when the path names no submenu.
    bool InsertItems(const char* path, const NPMenuItem* items, int count, bool clearFirst, int start);
    // InsertItemsInColumns: InsertItems with the rows per column given, and column breaks
    // only when useBreaks is set.
    bool InsertItemsInColumns(const char* path, const NPMenuItem* items, int count, bool clearFirst, int start,
                              int rowsPerColumn, bool useBreaks);
    // EnableByPath: enables (or greys and disables) the first item named by the path's
    // last part in the menu that holds it; nothing when the path names nothing.
    void EnableByPath(const char* path, bool enable);
    // RowsPerColumn: the rows of a column that fit the screen, at least 1.
    static int RowsPerColumn();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

    // TakeId: the lowest id from kFirstItemId to kLastItemId that no item of the menu (of
    // its resource or added at run time), no entry of its data and no id taken and not yet
    // released holds; it stays taken until ReleaseId. 0 when every id is in use.
    std::uint16_t TakeId();
    // ClearSubMenu: deletes every item of sub, releasing their ids.
    void ClearSubMenu(CMenu* sub);
    // ReleaseId: the id leaves the data and may be taken again; OnItemRemoved is told.
    void ReleaseId(unsigned id);

    NPMenuData m_data;       // command id -> text (and value)
    int m_historyLimit = 9;  // items the "Previous" submenu keeps before it drops its oldest
    std::uint16_t m_counter = 0;  // ids handed out so far

protected:
    // OnItemRemoved: an item added at run time left the menu (its id is released); a
    // derived menu frees what it kept for the item.
    virtual void OnItemRemoved(unsigned id);

private:
    std::set<int> m_takenIds;
};

// UseProgramStrings: the panels' file formats take their texts from the program: action
// captions from its string table, menu texts and hemisphere letters from the shared string
// table, the folding table from its raw data. Every NPMenu_b does it when built.
void UseProgramStrings();

// SamePathName: the case-insensitive comparison of menu texts.
bool SamePathName(const char* a, const char* b);

}  // namespace QVGUI

#endif  // QVTOOLKIT_NPMENU_B_H
