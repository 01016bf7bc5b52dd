// QVGUI::LocModMenu: the location panel's menu of location modes.
//
// A pop-up menu of owner-drawn items built from a table: headings (a negative command id,
// never chosen, drawn bold) and link-like entries drawn blue and underlined, each text
// taken from the shared string table (Facetra QV4Strings) and indented by its record.
// Records of kind 0 are kept but not shown; kind 2 entries are shown grey and cannot be
// chosen. The fonts are made from the menu's font when it is first drawn.
#ifndef QVTOOLKIT_LOCMODMENU_H
#define QVTOOLKIT_LOCMODMENU_H

#include <cstdint>
#include <vector>

#include "NPMenuData.h"
#include "mfc/CGdiObject.h"
#include "mfc/CMenu.h"

namespace QVGUI {

// One record of the build table.
struct LocModRecord {
    std::uint32_t textId = 0;    // number of the text in the shared string table
    std::int16_t commandId = 0;  // menu command; negative: a heading
    std::uint32_t kind = 0;      // 0 kept but not shown, 1 normal, 2 shown grey
    std::uint32_t indent = 0;    // left indent of the text in pixels; 0: drawn bold
};

class LocModMenu : public CMenu {
public:
    LocModMenu();
    ~LocModMenu() override;

    // Build: a new pop-up menu with one owner-drawn item per record of a kind other than 0,
    // disabled when its id is negative or its kind 2.
    void Build(const LocModRecord* table, int count);
    // FindItem: a copy of the record of command id; all zero when there is none.
    LocModRecord FindItem(int commandId) const;

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    NPMenuData m_data;  // kept for the panel; the menu does not use it
    CFont* m_underlined = nullptr;
    CFont* m_bold = nullptr;
    std::vector<LocModRecord> m_items;

private:
    bool FindRecord(UINT itemId, LocModRecord& out) const;
    void MakeFonts(CDC& dc);
    bool m_fontsMade = false;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_LOCMODMENU_H
