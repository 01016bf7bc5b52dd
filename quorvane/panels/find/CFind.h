// CFind: the object find dialog (template 257, "Find").
//
// The user picks a search category with the pop-up button (menu 258), types or picks a
// keyword of the category's keyword index in the list, asks for its actions ("List Links")
// and accepts one: the dialog's result text is then the action's command texts, each
// followed by ";" and separated by "\n", and the object's name is the keyword without a
// remark in parentheses. The main frame runs both (its find service).
//
// A category is a pair of find files under "media:Find:" (a keyword index and an index of
// commands), except the favourites (category 10), listed from the user's favourites file
// with the actions of "FindCommands.txt". The category of every object lists the user's own
// objects among its keywords too, with the same actions as a favourite of their kind. The category, the list position of the keyword
// last accepted and the position of the action last accepted are kept for the whole run.
//
// A category whose keyword file cannot be opened ends the dialog at its start with 0; a
// change to such a category keeps the category on show. No message boxes.
#ifndef QVFIND_CFIND_H
#define QVFIND_CFIND_H

#include <memory>
#include <string>

#include "mfc/CDialog.h"
#include "mfc/CGdiObject.h"

class BaseIDXFile;
class CEditSearch;
class CLList;
class CPanPopupButton;
class IDXFileForFavourites;
class IndexQuery;

class CFind : public CDialog {
public:
    static constexpr UINT kTemplate = 257;
    static constexpr UINT kCategoryMenu = 258;
    static constexpr int kFavourites = 10;
    static constexpr int kResultSize = 1024;
    // Dialog controls.
    static constexpr UINT kKeywordList = 1877;
    static constexpr UINT kSearchEdit = 1001;
    static constexpr UINT kListLinks = 3;
    static constexpr UINT kActionList = 1839;
    static constexpr UINT kButtonPlace = 1876;
    static constexpr UINT kCaptionLine = 1881;
    static constexpr UINT kFindLabel = 1878, kObjectsGroup = 1879, kLinksGroup = 1880;
    static constexpr UINT kCategoryButton = 10000;
    // The items of the category menu (each ITEM line of menu 258 names its constant).
    static constexpr UINT kAllItem = 33026, kPlanetsItem = 33027, kMoonsItem = 33028;
    static constexpr UINT kAsteroidNamesItem = 33029, kAsteroidPreliminaryNamesItem = 33030;
    static constexpr UINT kCometNamesItem = 33031, kCometDesignationsItem = 33032;
    static constexpr UINT kStarNamesItem = 33034, kStarBsc5Item = 33221, kStarFk5Item = 33222,
                          kStarBayerFlamsteedItem = 33223;
    static constexpr UINT kDeepSkyNamesItem = 33036, kDeepSkyMessierItem = 33037, kDeepSkyNgcIcItem = 33038;
    static constexpr UINT kConstellationsLatinItem = 33225, kConstellationsEnglishItem = 33226;
    static constexpr UINT kDictionaryItem = 33040, kPhotoGalleryItem = 33227, kFavouritesItem = 33136;

    // A search category: its number, the base name of its find files (null for the
    // favourites) and the category menu's command.
    struct Category {
        int number;
        const char* base;
        UINT menuId;
    };
    // FindCategory, CategoryOfCommand: the entry of a category number or menu command;
    // null when there is none.
    static const Category* FindCategory(int number);
    static const Category* CategoryOfCommand(UINT menuId);
    // MenuPlace: the category's place in the first submenu of menu 258: top-level position
    // (the category up to 10, else category / 10) and submenu position (-1 up to 10, else
    // category % 10).
    static void MenuPlace(int category, int& top, int& sub);
    // FavouritesAvailable: the user's favourites file exists and is not empty.
    static bool FavouritesAvailable();

    // SetCategory: makes category current; when it changes, the remembered keyword
    // position goes back to 0. A number that is no category (-1: keep) changes nothing.
    static void SetCategory(int category);
    static int GetCategory() { return s_category; }
    static long RememberedKeyword() { return s_listPosition; }
    static long RememberedAction() { return s_actionPosition; }

    // A remembered favourites category becomes 0 when there are no favourites.
    explicit CFind(UINT templateId = kTemplate, CWnd* parent = nullptr);
    ~CFind() override;

    // The command texts of the accepted action (empty until then).
    const char* GetResultText() const { return m_result; }
    // The accepted object's name: the keyword up to a remark in parentheses.
    const std::string& GetObjectName() const { return m_objectName; }

    // The dialog's parts, for its owner's use and its tests.
    CLList* KeywordList() const { return m_list; }
    CEditSearch* SearchEdit() const { return m_edit.get(); }
    CPanPopupButton* CategoryButton() const { return m_button; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnOK() override;

private:
    // OpenCategory: the keyword query and command index of the current category into
    // query and index (favourites: built in memory, never fails). False: either file is
    // missing or not a whole index (OpenInstalledIndexes, which tells the damage): the
    // dialog then does not open, or keeps the category on show.
    static bool OpenCategory(int category, std::unique_ptr<IndexQuery>& query, std::unique_ptr<BaseIDXFile>& index);
    void ChooseCategory(int category);
    void ShowCategoryCaption();
    void PopUpCategoryMenu(int x, int y);
    // PutKeyword: the keyword of list row into the edit, its change notice muted.
    void PutKeyword(long row);
    void ClearActions();
    void ShowActions(long select);
    // AddAction: a line for a command record whose caption Search gave; false when the
    // record cannot be carried (too many names or a first name past 24 bits).
    void AddAction(const char* caption, long nameCount, long firstName);
    void Accept();
    void SetDefaultButton(UINT id);
    CWnd* Item(UINT id) const;

    static int s_category;
    static long s_listPosition;
    static long s_actionPosition;

    std::unique_ptr<CEditSearch> m_edit;
    CLList* m_list = nullptr;             // deleted with the dialog's window
    CPanPopupButton* m_button = nullptr;  // deletes itself
    CFont m_font;
    CFont m_boldFont;
    CFont m_smallFont;
    CBrush m_editBrush;
    std::unique_ptr<IndexQuery> m_query;
    std::unique_ptr<BaseIDXFile> m_index;
    // The commands of the user's objects listed among the keywords (made when one is picked)
    // and the index whose actions are on show (m_index or it).
    std::unique_ptr<IDXFileForFavourites> m_userCommands;
    BaseIDXFile* m_actionIndex = nullptr;
    char m_result[kResultSize] = {};
    bool m_muted = false;
    std::string m_objectName;
};

#endif  // QVFIND_CFIND_H
