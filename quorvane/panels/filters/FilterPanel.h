// QVGUI::FilterPanel: the "Sky filters" panel of one sky window.
//
// A floating panel built from one of four layouts by the window's state (0 "FiltersPS.ldf",
// 1 "FiltersFS.ldf", 2 "FiltersFC.ldf", 3 "FiltersSS.ldf"; a state above 3 builds nothing),
// with a tab control (399) of two pages (397, 398) of category items. Choosing a category
// loads its sheet from the layout its item names, makes its section of the view settings
// current and enables the action buttons that act on the category's current object: 1402
// go there, 1404 look at it, 1405 look at it in view mode, 1403 brief information. 400
// widens the panel to show more filters.
//
// The panel's picture (bitmap 168, the categories' icons) is lent to the controls of the
// category pages and handed to each sheet.
//
// The object the user picked on a sheet outlives the sheet and the panel: the sky window
// builds its panel again whenever its state changes (going to another body does), and the
// sheet is built again when the filters are reloaded. The new panel or sheet selects the
// same item again when its category is the same and its list still holds that object,
// shown; otherwise nothing is picked and the action buttons are greyed. An action with
// nothing picked sends nothing.
//
// Record fields (taken when the record has at least 15 fields): 10 the first selection id,
// 11 kept, 12 the first category check box id, 13 their count, 14 the expanded width.
#ifndef QVFILTERS_FILTERPANEL_H
#define QVFILTERS_FILTERPANEL_H

#include <cstdint>
#include <functional>
#include <string>

#include "BasePanel.h"

class FilterStateSource;
namespace CmdDisp {
class CmdData;
}
namespace Facetra {
class SettingsData;
}

namespace QVGUI {

class FilterPanel : public BasePanel {
public:
    static constexpr UINT kTabs = 399;
    static constexpr long kFirstTab = 397;
    static constexpr long kSecondTab = 398;
    static constexpr UINT kExpand = 400;
    static constexpr UINT kGoThere = 1402;
    static constexpr UINT kInformation = 1403;
    static constexpr UINT kLookAt = 1404;
    static constexpr UINT kLookAtInViewMode = 1405;
    static constexpr UINT kMoonValue = 9000;
    static constexpr unsigned kCaption = 364;      // "Sky filters : %s"
    static constexpr unsigned kMoreFilters = 365;  // "More filters >>"
    static constexpr UINT kBackground = 168;
    // Categories the panel picks itself (ids of their items and boxes on the pages; each
    // icon's id is its category's plus kIconOffset): the first page's and second page's
    // default categories, and the two meaningless off the Earth's surface.
    static constexpr long kPlanetsCategory = 19, kHorizonGridCategory = 26, kEquatorGridCategory = 27;
    static constexpr long kSkyColourCategory = 31, kIconOffset = 28;

    // Pick: what the user picked on a sheet, enough to find the same item on a sheet built
    // again: the category's selection id and code, the filter radio's id and its object.
    struct Pick {
        std::uint16_t selection = 0xFFFF;
        std::uint32_t category = 0xFFFFFFFFu;
        long control = 0;
        long object = -1;  // -1: nothing picked
    };

    // CaptionText: the caption for the category name from the format ("Sky filters : %s")
    // that fits width pixels as widthOf measures text: the whole text when it fits, else the
    // format's prefix shortened ("Sky fil\x85: Supernova remnants", the ellipsis of the
    // program's character set), else the name alone. The name is never cut: a caption too
    // narrow even for it gets the name whole.
    static std::string CaptionText(const std::string& format, const std::string& name, int width,
                                   const std::function<int(const std::string&)>& widthOf);
    // CaptionWidth: the pixels a caption's text has on a window width pixels wide, the
    // icon and three buttons of a window manager's title bar left aside.
    static int CaptionWidth(int width);

    // LayoutFor: the layout of a window state; null above 3.
    static const char* LayoutFor(unsigned state);
    // ButtonFlags: the enabled flags of 1402, 1404, 1405, 1403 for a selection index (an
    // index outside 0-19 and "no current object" use the last row: all disabled).
    static void ButtonFlags(long index, bool hasObject, bool out[4]);

    FilterPanel(CmdDisp::CmdDispatcher* dispatcher, CWnd* owner, Facetra::SettingsData* settings,
                std::uint16_t state, long windowId);
    ~FilterPanel() override;

    // SelectCategory: the sheet of selection id (0xFFFF: nothing) from its item's layout.
    void SelectCategory(std::uint16_t id, CWnd* item = nullptr);
    void SetExpanded(bool expanded);
    void ShowTab();
    // ReloadSheet: the current sheet built again from its layout, the picked item selected
    // again on it when it is still there.
    void ReloadSheet();
    // ApplyToSheets: every control given the dispatcher and the view settings again.
    void ApplyToSheets();
    // ApplyWindowState: the categories meaningless off the Earth's surface (31, 59, 26, 54
    // on the second page) enabled only for state 0.
    void ApplyWindowState(std::uint16_t state);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // SetViewSettings: the view settings the panel and its sheets read from now on.
    void SetViewSettings(Facetra::SettingsData* settings);
    // The three words the sky window keeps for the panel: 0 the current tab id (397 or
    // 398), 1 the selection on tab 397, 2 the selection on tab 398. SetActiveWord takes
    // effect at the next ShowTab.
    long ActiveWord(int k) const;
    void SetActiveWord(int k, long value);

    std::uint16_t Selection() const { return m_selection; }
    long SelectionIndex() const { return m_index; }
    long CurrentObject() const { return m_object; }
    std::uint32_t Category() const { return m_category; }
    CWnd* Sheet() const { return m_sheet; }
    long CurrentTab() const { return m_tab; }
    long TabSelection(long tab) const { return tab == kSecondTab ? m_selection398 : m_selection397; }
    bool Expanded() const { return m_expanded; }
    long MoonValue() const { return m_moonValue; }
    const std::string& SheetPath() const { return m_sheetPath; }
    const CRect& LastRect() const { return m_lastRect; }

private:
    FilterStateSource* Store() const;
    void EnableButtons();
    // FitCaption: the caption of the current category chosen again for the window's width.
    void FitCaption();
    void DeleteSheet();
    // GiveSheet: the dispatcher, the view settings and the background to a new sheet.
    void GiveSheet();
    // ObjectId: the action buttons' object (the favourite's kind for asteroids, comets
    // and spacecraft when set; 'sun_' given as 'plnt' when asked).
    std::uint32_t ObjectKind(bool sunAsPlanet) const;
    // Action: the commands of an action button; nothing when the button is greyed.
    void Action(UINT id);
    Pick CurrentPick() const;
    // RestorePick: the item of pick selected on the current sheet (a moon page included)
    // and made the current object, when the category is the same and the item is there,
    // shown and active; false otherwise, nothing changed.
    bool RestorePick(const Pick& pick);
    // TakeBackPick: the pending pick restored on the sheet just built; kept only while a
    // moon sheet of the same category has still to build its page of moons.
    void TakeBackPick();
    CWnd* CurrentPage() const;

    Facetra::SettingsData* m_settings = nullptr;
    CmdDisp::CmdDispatcher* m_windowDispatcher = nullptr;
    std::uint16_t m_state = 0;
    long m_windowId = 0;
    std::uint16_t m_selection = 0;
    CWnd* m_sheet = nullptr;  // owned
    CWnd* m_page = nullptr;
    long m_selection397 = kPlanetsCategory;
    long m_selection398 = kEquatorGridCategory;
    long m_tab = kFirstTab;
    CWnd* m_buttons[4] = {};  // 1402, 1404, 1405, 1403
    long m_index = 5;
    long m_moonValue = 0;
    long m_object = -1;
    long m_pickedControl = 0;  // the filter radio that gave m_object
    Pick m_pending;            // a pick to select again once its sheet is there
    HWND m_ownerWindow = nullptr;  // the sky window's, to hand the pick to the next panel
    std::uint32_t m_category = 0xFFFFFFFFu;
    long m_firstSelection = 0;
    long m_field11 = 0;
    long m_firstCategory = 0;
    long m_categoryCount = 0;
    long m_expandedWidth = 0;
    bool m_refreshPending = true;
    bool m_expanded = false;
    CBitmap* m_backgroundBitmap = nullptr;  // owned
    std::string m_sheetPath;
    std::string m_captionName;  // the current category's name, shown in the caption
    CRect m_lastRect;
};

}  // namespace QVGUI

#endif  // QVFILTERS_FILTERPANEL_H
