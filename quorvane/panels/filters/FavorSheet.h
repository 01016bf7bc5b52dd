// QVGUI::FavorSheet ("fvst"): the filter sheet of one object kind (asteroids, comets or
// spacecraft) on which the user picks the one object the sky window's filter element
// "Favourite" is set to: from the kind's object menu (menu resource 183, 1133 or 200 with
// the groups of the object menu file of field 15), from the user's favourites or from the
// user's own objects (both rebuilt before every opening of the menu).
//
// Controls: 116 the pop-up button that shows the menu and the pick as its caption, 115 the
// filter radio that carries the picked object's number to the filter panel, 110 a check box
// (may be absent) that makes the radio active or inactive. Field 16 is the kind code.
//
// A pick sends three "Favourite" values to the engine (command 4 carrying 106: parameter 0
// the object number, 5 the kind code, 6 the menu command, the last with flag 1) and, unless
// the check box is there and clear, posts 115 to the filter panel. "Edit list of
// favorites" (33042) asks the main frame for the find dialog on its favourites (176/42 with
// 10), "Edit list of new ..." (33043, 33107) for the user-objects dialog (176/43 with the
// kind); 33108 only puts the caption back. The pick is kept by copy, so rebuilding the menu
// never leaves it dangling.
#ifndef QVFILTERS_FAVORSHEET_H
#define QVFILTERS_FAVORSHEET_H

#include <cstdint>
#include <memory>
#include <string>

#include "FilterSheet.h"
#include "MenuValues.h"
#include "NPMenu.h"

namespace QVGUI {

class CheckBox;
class FilterRadio;
class ImgPopButton;

class FavorSheet : public FilterSheet {
public:
    static constexpr long kCheck = 110;
    static constexpr long kRadio = 115;
    static constexpr long kPopButton = 116;
    static constexpr UINT kFirstRunTimeItem = 2000;
    static constexpr UINT kEditFavourites = 33042;
    static constexpr UINT kEditNewObjects = 33043;
    static constexpr UINT kEditNewCraft = 33107;
    static constexpr UINT kRestoreCaption = 33108;

    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    FavorSheet(CWnd* parent, std::FILE* stream);
    ~FavorSheet() override;

    // SelectItem: picks menu command id (2000 when the menu has no such item), shows it and
    // tells the engine.
    void SelectItem(UINT id);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    // PreparePopupMenu: the favourites and user-object submenus rebuilt from their files.
    void PreparePopupMenu(int ctrlId) override;

    std::uint32_t Kind() const { return m_kind; }
    NPMenu<LO>* Menu() const { return m_menu.get(); }
    const std::string& Caption() const { return m_caption; }
    UINT PickedId() const { return m_pickedId; }
    // The picked object; null before the first pick.
    const LO* Picked() const { return m_hasPick ? &m_picked : nullptr; }

private:
    struct KindMenus {
        std::uint32_t kind;
        UINT menu;
        unsigned long favourites;  // shared string of the submenu path; 0: none
        std::uint32_t userKind;
        unsigned long userObjects;
    };
    static const KindMenus* MenusOf(std::uint32_t kind);
    void BuildFavourites();
    void BuildUserObjects();
    // ShowPick: the caption on the button and the number on the radio; then 115 to the
    // panel unless the check box is clear.
    void ShowPick();
    void PostRadio();
    void SendFavourite(std::uint32_t value, std::uint32_t parameter, std::uint32_t flag);
    void AskApplication(std::uint32_t command, long value);

    std::uint32_t m_kind = 0;
    std::string m_menuFile;
    std::unique_ptr<NPMenu<LO>> m_menu;
    std::string m_caption;
    ImgPopButton* m_popButton = nullptr;
    CheckBox* m_check = nullptr;
    FilterRadio* m_radio = nullptr;
    UINT m_pickedId = 0;
    bool m_hasPick = false;
    LO m_picked{};
    LO m_restored{};
};

}  // namespace QVGUI

#endif  // QVFILTERS_FAVORSHEET_H
