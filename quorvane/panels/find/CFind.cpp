// CFind: the object find dialog: its categories and their menu, the keyword list and the
// actions on the chosen keyword that make up the dialog's result.
#include "CFind.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CEditSearch.h"
#include "CLList.h"
#include "CPanPopupButton.h"
#include "Favourites.h"
#include "FindFormat.h"
#include "IDXFile.h"
#include "KWDIndex.h"
#include "KeywordLookup.h"
#include "Keyword.h"
#include "QuorvanePath.h"
#include "UserFile.h"
#include "UserObjectsFind.h"
#include "mfc/CButton.h"
#include "mfc/CDC.h"
#include "mfc/CMenu.h"
#include "mfc/CString.h"
#include "mfc/CWinApp.h"

namespace {

// A category's number doubles as its place in the menu, which MenuPlace works out, so a new entry
// must be numbered to match the menu resource. The base names the installed index files under
// "media:Find:"; favourites have none, since they are read from the user's own file. Both lookups
// scan from the top and take the first match, so numbers and menu ids must stay unique.
constexpr CFind::Category kCategories[] = {
    {0, "find_all", CFind::kAllItem},
    {1, "find_planets", CFind::kPlanetsItem},
    {2, "find_moons", CFind::kMoonsItem},
    {30, "find_asteroids", CFind::kAsteroidNamesItem},
    {31, "find_astr_pr", CFind::kAsteroidPreliminaryNamesItem},
    {40, "find_comets", CFind::kCometNamesItem},
    {41, "find_com_des", CFind::kCometDesignationsItem},
    {50, "find_stars", CFind::kStarNamesItem},
    {51, "find_stars_BSC5", CFind::kStarBsc5Item},
    {52, "find_stars_FK5", CFind::kStarFk5Item},
    {53, "find_stars_BFN", CFind::kStarBayerFlamsteedItem},
    {60, "find_deepsky", CFind::kDeepSkyNamesItem},
    {61, "find_deepsky_m", CFind::kDeepSkyMessierItem},
    {62, "find_deepsky_ngc_ic", CFind::kDeepSkyNgcIcItem},
    {70, "find_constellations_lat", CFind::kConstellationsLatinItem},
    {71, "find_constellations_english", CFind::kConstellationsEnglishItem},
    {8, "find_dictionary", CFind::kDictionaryItem},
    {9, "find_photogalery", CFind::kPhotoGalleryItem},
    {CFind::kFavourites, nullptr, CFind::kFavouritesItem},
};

// Captions: "Show %s by Proper names", "Show %s", "Show %s by %s" (by a second name of the
// submenu), "Show %s by %s" (by proper names or a first submenu item).
constexpr UINT kCaptionProperNames = 3258;
constexpr UINT kCaptionPlain = 3259;
constexpr UINT kCaptionBy = 3260;
constexpr UINT kCaptionByCatalogue = 3389;

constexpr long kMaxItems = 40;           // GetItem's limit: at most 39 items used
constexpr long kMaxNames = 255;          // an action line keeps the name count in 8 bits
constexpr long kMaxFirstName = 1L << 24; // and the first name in 24

// A null menu or an absent item gives an empty string, so callers can look up a place without
// testing it first.
std::string MenuText(HMENU menu, int position) {
    char text[256] = {};
    if (menu) ::GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

// These outlive the dialog, so the next one opens on the same category and rows. The category
// changes as soon as another is chosen, even if the dialog is then cancelled; the action position
// is stored only by Accept.
int CFind::s_category = 0;
long CFind::s_listPosition = 0;
long CFind::s_actionPosition = 0;

// Null for an unknown number, which SetCategory and OpenCategory use as their validity test.
const CFind::Category* CFind::FindCategory(int number) {
    for (const Category& c : kCategories)
        if (c.number == number) return &c;
    return nullptr;
}

// Null means the id is not one of the category menu's; OnCommand then goes on to treat it as a
// control's.
const CFind::Category* CFind::CategoryOfCommand(UINT menuId) {
    for (const Category& c : kCategories)
        if (c.menuId == menuId) return &c;
    return nullptr;
}

// Numbers up to 10 are top-level positions without a submenu: 8 gives top 8, sub -1. Above that
// the tens are the top-level position and the units the submenu position: 53 gives top 5, sub 3.
// Positions count from 0.
void CFind::MenuPlace(int category, int& top, int& sub) {
    if (category <= 10) {
        top = category;
        sub = -1;
    } else {
        top = category / 10;
        sub = category % 10;
    }
}

// Reads the file anew at each call, so the answer follows changes made while the dialog is open.
// No path, a failed read or an empty file counts as no favourites; the content itself is not
// parsed here.
bool CFind::FavouritesAvailable() {
    Facetra::FavouriteObjectsFile favourites;
    const std::string& path = favourites.GetPath();
    if (path.empty()) return false;
    std::string bytes;
    return UserFile::Read(path, UserFile::kDefaultMaxBytes, bytes, nullptr) == UserFile::Status::Read &&
           !bytes.empty();
}

void CFind::SetCategory(int category) {
    // No category of the menu (-1 among them) keeps the current one: the dialog could not
    // open it, and would end at every start.
    if (category == s_category || !FindCategory(category)) return;
    // A row number means nothing in another category's list, so the remembered one goes back to
    // the top along with the change.
    s_category = category;
    s_listPosition = 0;
}

// The category kept from an earlier dialog may be the favourites, whose file can be gone by now;
// the dialog then starts on category 0 instead. OnInitDialog checks the remembered row against the
// new list.
CFind::CFind(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_edit(std::make_unique<CEditSearch>()) {
    if (s_category == kFavourites && !FavouritesAvailable()) s_category = 0;
}

// The list draws from m_query through a plain pointer. Deleting it in the destructor's body ends
// it before the members, the query among them, are destroyed.
CFind::~CFind() {
    if (m_list && ::IsWindow(m_list->m_hWnd)) m_list->DestroyWindow();
    delete m_list;
}

CWnd* CFind::Item(UINT id) const { return GetDlgItem(static_cast<int>(id)); }

// Hands back the keyword source and the matching command index as a pair. Each failure returns
// before either argument is assigned, so the caller's pointers are untouched when the result is
// false.
bool CFind::OpenCategory(int category, std::unique_ptr<IndexQuery>& query, std::unique_ptr<BaseIDXFile>& index) {
    CWaitCursor wait;
    if (category == kFavourites) {
        query = std::make_unique<IndexQueryForFavourites>();
        index = std::make_unique<IDXFileForFavourites>();
        return true;
    }
    const Category* entry = FindCategory(category);
    if (!entry || !entry->base) return false;
    const std::string base = std::string("media:Find:") + entry->base;
    const char* kwdPath = QuorvanePath::GetPath((base + ".kwd").c_str());
    if (!kwdPath) return false;
    const std::string kwd = kwdPath;
    std::string lower = entry->base;
    // The same setting is used for opening the installed indexes and, in category 0, for merging
    // in the user's objects, so both halves of the list follow one rule.
    const long natural = IsNumberedCatalogue(lower.data()) ? 1 : 0;
    auto keywords = std::make_unique<KWDIndexQuery>();
    auto commands = std::make_unique<IDXFile>();
    if (!OpenInstalledIndexes(base, natural, *keywords, *commands)) return false;
    index = std::move(commands);
    if (category != 0) {
        query = std::move(keywords);
        return true;
    }
    // Every object of the program's own is also every object of the user's: their names
    // among the keywords, each with the actions the favourites offer on its kind.
    std::vector<Facetra::ObjectDesc> objects, listed;
    Facetra::UserObjectsFile().GetObjects(objects, 0);
    // One favourites index is moved from object to object just to ask whether that kind has any
    // actions. An object without them is left out, as its row would have nothing to offer.
    IDXFileForFavourites actions;
    for (const Facetra::ObjectDesc& d : objects)
        if (actions.SetRange(d.type, d.number) && actions.RecordCount() > 0) listed.push_back(d);
    // The merged query takes over the installed keywords and later tells ShowActions, through
    // UserObject, which rows came from the user.
    query = std::make_unique<IndexQueryWithUserObjects>(std::move(keywords), listed, natural != 0);
    return true;
}

// Builds the dialog in a fixed order: fonts and category button, then the indexes, then the list
// that draws from them, and last the edit box that reports to the list. If the indexes or the list
// cannot be had, the dialog ends with 0, which a caller can tell from IDOK.
BOOL CFind::OnInitDialog() {
    CDialog::OnInitDialog();
    // A negative height asks for 12 units of character height without the leading; CreatePointFont
    // below counts in tenths of a point, so 80 is 8 points.
    m_font.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    m_boldFont.CreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    m_smallFont.CreatePointFont(80, "MS Sans Serif");
    // Must be the colour OnCtlColor sets as text background, or the typed text would stand on a
    // differently coloured strip.
    m_editBrush.CreateSolidBrush(PALETTERGB(200, 200, 255));
    for (UINT id : {kFindLabel, kObjectsGroup, kKeywordList, kSearchEdit, kLinksGroup, kActionList})
        if (CWnd* w = Item(id)) w->SetFont(&m_font);
    for (UINT id : {kListLinks, static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDOK)})
        if (CWnd* w = Item(id)) w->SetFont(&m_boldFont);
    if (CWnd* w = Item(kCaptionLine)) w->SetFont(&m_smallFont);

    // The category button on the place of its marker.
    CRect place(0, 0, 120, 20);
    // The marker only reserves the place in the template. Its rectangle comes in screen
    // coordinates and has to be turned into the dialog's; without a marker the default rectangle
    // stands.
    if (CWnd* marker = Item(kButtonPlace)) {
        marker->GetWindowRect(&place);
        ScreenToClient(&place);
        marker->ShowWindow(SW_HIDE);
    }
    m_button = new CPanPopupButton;
    if (m_button->Create(kCategoryButton, this, place.left, place.top, place.Width(), place.Height(), true)) {
        m_button->SetFont(&m_boldFont);
        // WindowProc recognises the button's popup request by this id.
        m_button->SetCommandId(static_cast<int>(kCategoryMenu));
    } else {
        // The dialog works on without the button, so the pointer must be null for the tests made
        // before its later uses.
        delete m_button;
        m_button = nullptr;
    }
    ShowCategoryCaption();
    if (m_button) m_button->ShowWindow(SW_SHOW);

    if (!OpenCategory(s_category, m_query, m_index)) {
        EndDialog(0);
        return FALSE;
    }

    // The keyword list in place of its template control: same place, text, font, tab stop
    // and place in the tab order.
    CWnd* old = Item(kKeywordList);
    CRect rect(10, 60, 210, 280);
    DWORD tabStop = WS_TABSTOP;
    CString text;
    HWND oldHandle = nullptr;
    // Everything wanted from the template control is read here, while its window still exists.
    if (old) {
        oldHandle = old->m_hWnd;
        old->GetWindowRect(&rect);
        ScreenToClient(&rect);
        old->GetWindowText(text);
        tabStop = static_cast<DWORD>(::GetWindowLongPtr(oldHandle, GWL_STYLE)) & WS_TABSTOP;
    }
    m_list = new CLList;
    if (!m_list->CreateList(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | tabStop, rect, this, kKeywordList)) {
        EndDialog(0);
        return FALSE;
    }
    m_list->SetFont(&m_font);
    m_list->SetWindowText(text);
    // Placing the new list directly behind the old one in the window order gives it the same turn
    // for the Tab key. This has to come before the old window is destroyed, since its handle is
    // the reference.
    if (oldHandle) {
        ::SetWindowPos(m_list->m_hWnd, oldHandle, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::DestroyWindow(oldHandle);
    }
    // The list may have become shorter since the row was stored, for instance when favourites were
    // removed: row 12 of a list that now has 10 becomes row 0.
    const long start = s_listPosition < m_query->GetCount() ? s_listPosition : 0;
    m_list->SetDataSource(m_query.get(), start);

    // The template's edit control is kept and m_edit takes over its messages, unlike the list,
    // which is replaced.
    if (CWnd* edit = Item(kSearchEdit)) m_edit->SubclassWindow(edit->m_hWnd);
    m_edit->SetNotifyTarget(m_list);
    m_edit->LimitText(60);
    PutKeyword(m_list->GetCurSel());
    // ShowActions moves the focus to the action list, so the edit box is given it afterwards.
    // Returning FALSE tells the dialog manager that the focus is already set.
    ShowActions(s_actionPosition);
    GotoDlgCtrl(m_edit.get());
    m_edit->SetSel(0, -1);
    return FALSE;
}

// Takes the words from the menu resource itself, so button, caption line and menu use the same
// names. Category 61, for instance, reads the text at top-level position 6 and the one at position
// 1 of its submenu.
void CFind::ShowCategoryCaption() {
    CMenu menu;
    if (!menu.LoadMenu(kCategoryMenu)) return;
    CMenu* list = menu.GetSubMenu(0);
    if (!list) return;
    int top = 0, sub = -1;
    MenuPlace(s_category, top, sub);
    const std::string topText = MenuText(list->GetSafeHmenu(), top);
    std::string subText;
    if (sub >= 0)
        if (CMenu* submenu = list->GetSubMenu(top)) subText = MenuText(submenu->GetSafeHmenu(), sub);
    if (m_button) {
        m_button->SetWindowText(topText.c_str());
        m_button->Invalidate();
    }
    // The default serves 30, 40, 50 and 60, the categories not listed in the switch.
    UINT id = kCaptionBy;
    switch (s_category) {
        case 0: case 1: case 2: case kFavourites: id = kCaptionProperNames; break;
        case 8: case 9: id = kCaptionPlain; break;
        case 31: case 51: case 52: case 53: case 61: case 62: case 70: case 71: id = kCaptionByCatalogue; break;
        default: break;
    }
    CString format;
    format.LoadString(id);
    // Both texts are passed whatever the format; for a category without a submenu the second is
    // empty.
    const char* texts[2] = {topText.c_str(), subText.c_str()};
    char caption[512];
    FormatWithTexts(caption, sizeof caption, format, texts, 2);
    if (CWnd* line = Item(kCaptionLine)) line->SetWindowText(caption);
}

// The menu is loaded afresh each time, so no check mark of an earlier category is left over. The
// choice comes back as a WM_COMMAND, which OnCommand passes to ChooseCategory; x is the menu's
// right edge.
void CFind::PopUpCategoryMenu(int x, int y) {
    CMenu menu;
    if (!menu.LoadMenu(kCategoryMenu)) return;
    CMenu* list = menu.GetSubMenu(0);
    if (!list) return;
    list->EnableMenuItem(kFavouritesItem, MF_BYCOMMAND | (FavouritesAvailable() ? MF_ENABLED : MF_GRAYED));
    int top = 0, sub = -1;
    MenuPlace(s_category, top, sub);
    if (sub < 0)
        list->CheckMenuItem(static_cast<UINT>(top), MF_BYPOSITION | MF_CHECKED);
    else if (CMenu* submenu = list->GetSubMenu(top))
        submenu->CheckMenuItem(static_cast<UINT>(sub), MF_BYPOSITION | MF_CHECKED);
    list->TrackPopupMenu(TPM_RIGHTALIGN | TPM_LEFTBUTTON, x, y, this);
}

void CFind::ChooseCategory(int category) {
    if (category == s_category) return;
    if (category == kFavourites && !FavouritesAvailable()) return;
    // The new pair is opened into locals first, so that a failure leaves the list and its indexes
    // working as they were.
    std::unique_ptr<IndexQuery> query;
    std::unique_ptr<BaseIDXFile> index;
    if (!OpenCategory(category, query, index)) {
        ::MessageBeep(MB_OK);  // the category on show stays
        ShowToldProblems(m_hWnd);  // a damaged index says so now, over the dialog
        return;
    }
    // Has to come before ShowActions, which picks its way of reading the index by the current
    // category.
    SetCategory(category);
    m_list->SetDataSource(nullptr, 0);  // no rows of the old query are drawn any more
    // Frees the old query, which is why the list was detached from it first.
    m_query = std::move(query);
    m_index = std::move(index);
    // It may still point to the index just freed. Until ShowActions sets it again, Accept falls
    // back on m_index.
    m_actionIndex = nullptr;
    m_list->SetDataSource(m_query.get(), 0);
    PutKeyword(0);
    ShowActions(0);
    GotoDlgCtrl(m_edit.get());
    m_edit->SetSel(0, -1);
    ShowCategoryCaption();
}

// Setting the text makes the edit box send EN_CHANGE before the call returns. Without m_muted,
// OnCommand would take that for typing, search the list again and clear the actions.
void CFind::PutKeyword(long row) {
    char text[CLList::kTextSize] = {};
    m_list->GetItemText(row, text);
    m_muted = true;
    m_edit->SetWindowText(text);
    m_muted = false;
}

// Decides what Enter does: list the actions while none are shown, accept once they are. The other
// button loses its default frame first, so that two are never marked at once.
void CFind::SetDefaultButton(UINT id) {
    const UINT other = id == IDOK ? kListLinks : static_cast<UINT>(IDOK);
    if (CWnd* w = Item(other)) w->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (CWnd* w = Item(id)) w->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SetDefID(id);
}

// The lines shown belonged to the previous keyword. With OK disabled they cannot be accepted for
// the new one, and Enter now asks for its actions.
void CFind::ClearActions() {
    if (CWnd* actions = Item(kActionList)) actions->SendMessage(LB_RESETCONTENT, 0, 0);
    SetDefaultButton(kListLinks);
    if (CWnd* ok = Item(IDOK)) ok->EnableWindow(FALSE);
}

// Adds one line and hides in its item data where its command texts are, for Accept to unpack.
// Values that do not fit the packing are refused, and so are the -1 defaults a failed Search
// leaves.
void CFind::AddAction(const char* caption, long nameCount, long firstName) {
    if (nameCount < 0 || nameCount > kMaxNames || firstName < 0 || firstName >= kMaxFirstName) return;
    CWnd* actions = Item(kActionList);
    if (!actions) return;
    char line[512];
    FormatWithName(line, sizeof line, caption, m_objectName.c_str());
    const LRESULT row = actions->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    if (row < 0) return;
    // The count goes in the top 8 bits and the first name in the lower 24: 2 names from 1000 on
    // give 2 * 16777216 + 1000 = 33555432.
    const auto packed = (static_cast<std::uint32_t>(nameCount) << 24) | static_cast<std::uint32_t>(firstName);
    actions->SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(packed));
}

// Fills the action list for the current row by one of three routes: a user's object found in
// category 0, an installed keyword, or a favourite. Each ends by selecting the wanted line, or the
// first if there are fewer.
void CFind::ShowActions(long select) {
    CWnd* actions = Item(kActionList);
    if (!actions || !m_list || !m_index) return;
    actions->SendMessage(LB_RESETCONTENT, 0, 0);

    // The object's name: the keyword up to a remark in parentheses, less one blank.
    const long row = m_list->GetCurSel();
    char keyword[CLList::kTextSize] = {};
    m_list->GetItemText(row, keyword);
    // "Ceres (1)" is cut to "Ceres " and then to "Ceres", the name AddAction puts into the
    // captions.
    if (char* paren = std::strchr(keyword, '(')) *paren = '\0';
    m_objectName = keyword;
    if (!m_objectName.empty() && m_objectName.back() == ' ') m_objectName.pop_back();

    long userWords[2] = {0, 0};
    // Only category 0 with its merged query passes this cast; elsewhere it gives null and no row
    // counts as a user's object.
    auto* withUsers = dynamic_cast<IndexQueryWithUserObjects*>(m_query.get());
    const bool userObject = withUsers != nullptr && withUsers->UserObject(row, userWords);
    // Name numbers make sense only in the index they came from, so the one used for the lines is
    // remembered for Accept.
    m_actionIndex = m_index.get();
    if (userObject) {
        // A user's object: the actions of its kind, as for a favourite.
        if (!m_userCommands) m_userCommands = std::make_unique<IDXFileForFavourites>();
        m_actionIndex = m_userCommands.get();
        // The index is kept between calls and pointed at this object's kind each time, so the
        // lines must be accepted before another row is shown.
        m_userCommands->SetRange(userWords[0], userWords[1]);
        for (std::uint32_t k = 0; k < m_userCommands->RecordCount(); ++k) {
            char caption[256] = "";
            long nameCount = -1, firstName = -1;
            if (m_userCommands->Search(k, caption, 255, &nameCount, &firstName) == -1) continue;
            AddAction(caption, nameCount, firstName);
        }
        const LRESULT lines = actions->SendMessage(LB_GETCOUNT, 0, 0);
        actions->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(lines > select ? select : 0), 0);
    } else if (s_category != kFavourites) {
        std::uint32_t items[kMaxItems] = {};
        const long count = m_query ? m_query->GetItem(items, kMaxItems, row) : 0;
        for (long k = 0; k < count && k < kMaxItems; ++k) {
            char caption[256] = "";
            long nameCount = -1, firstName = -1;
            // Search gives 0 for a record it cannot read, leaving the caption empty and the
            // names unset: such a record offers nothing.
            if (m_index->Search(items[k], caption, 255, &nameCount, &firstName) == -1 || !caption[0]) continue;
            AddAction(caption, nameCount, firstName);
        }
        const LRESULT lines = actions->SendMessage(LB_GETCOUNT, 0, 0);
        actions->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(select < lines ? select : 0), 0);
    } else {
        long words[2] = {0, 0};
        auto* favourites = dynamic_cast<IDXFileForFavourites*>(m_index.get());
        // Here GetItem gives the object's two identifying words instead of record numbers; without
        // both there is no kind to look up and the list stays empty.
        if (favourites && m_query && m_query->GetItem(words, 2, row) == 2) {
            favourites->SetRange(words[0], words[1]);
            // Every record of the kind is listed: Search's 0 is also action kind 0.
            for (std::uint32_t k = 0; k < favourites->RecordCount(); ++k) {
                char caption[256] = "";
                long nameCount = -1, firstName = -1;
                if (favourites->Search(k, caption, 255, &nameCount, &firstName) == -1) continue;
                AddAction(caption, nameCount, firstName);
            }
        }
        const LRESULT lines = actions->SendMessage(LB_GETCOUNT, 0, 0);
        actions->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(lines > select ? select : 0), 0);
    }
    GotoDlgCtrl(actions);
    // OK is enabled even when no action was found; Accept then finds no selected line and the
    // dialog stays open.
    if (CWnd* ok = Item(IDOK)) ok->EnableWindow(TRUE);
    SetDefaultButton(IDOK);
}

// Turns the selected line into the dialog's result and stores the rows for the next dialog.
// Without a selection it does nothing.
void CFind::Accept() {
    CWnd* actions = Item(kActionList);
    if (!actions || !m_index) return;
    const LRESULT selected = actions->SendMessage(LB_GETCURSEL, 0, 0);
    if (selected < 0) return;
    // Going through 32 unsigned bits keeps a count above 127 from turning negative: 33555432
    // splits again into 2 names from 1000 on.
    const auto packed = static_cast<std::uint32_t>(actions->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    const long nameCount = static_cast<long>(packed >> 24);
    const long firstName = static_cast<long>(packed & 0xFFFFFFu);
    BaseIDXFile& index = m_actionIndex != nullptr ? *m_actionIndex : *m_index;
    const std::string text = JoinCommandTexts(index, firstName, nameCount, kResultSize, kResultSize - 1);
    // Cuts the text if need be and always ends it with a null.
    std::snprintf(m_result, sizeof m_result, "%s", text.c_str());
    s_listPosition = m_list->GetCurSel();
    s_actionPosition = static_cast<long>(selected);
    EndDialog(IDOK);
}

void CFind::OnOK() {
    CWnd* ok = Item(IDOK);
    // Enter can lead here even though the button is disabled, so its state is asked for.
    if (ok && !ok->IsWindowEnabled()) return;  // no action listed yet
    Accept();
}

BOOL CFind::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // A menu choice has neither a control handle nor a notification code, which keeps it apart
    // from a control that happens to share the id.
    if (lParam == 0 && code == 0)
        if (const Category* c = CategoryOfCommand(id)) {
            ChooseCategory(c->number);
            return TRUE;
        }
    switch (id) {
        case kSearchEdit:
            // Only typing gets past m_muted. The list moves to the nearest key, but the actions
            // wait until asked for.
            if (code == EN_CHANGE && !m_muted && m_list) {
                CString text;
                m_edit->GetWindowText(text);
                m_list->SelectKey(text);
                ClearActions();
            }
            return TRUE;
        case kKeywordList:
            // Both codes copy the chosen keyword to the edit box and select it, so that typing
            // replaces it; code 2 goes on to list its actions at once.
            if (code == 1 || code == 2) {
                PutKeyword(m_list->GetCurSel());
                m_edit->SetSel(0, -1);
                ClearActions();
                if (code == 2) ShowActions(0);
            }
            return TRUE;
        case kListLinks:
            if (code == BN_CLICKED) ShowActions(0);
            return TRUE;
        case kActionList:
            // A double click accepts directly, without the way through OK.
            if (code == LBN_DBLCLK) Accept();
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CFind::PreTranslateMessage(MSG* msg) {
    // A letter or digit typed in a list starts a new search text.
    if (msg && msg->message == WM_CHAR && std::isalnum(static_cast<int>(msg->wParam & 0xFF)) && m_list) {
        CWnd* actions = Item(kActionList);
        if (msg->hwnd == m_list->m_hWnd || (actions && msg->hwnd == actions->m_hWnd)) {
            m_edit->SetWindowText("");
            // The key is handed over by hand because the message was meant for the list; returning
            // TRUE keeps the list from getting it as well. Emptying the box first makes this
            // character the start of the search.
            m_edit->SetFocus();
            m_edit->SendMessage(WM_CHAR, msg->wParam, msg->lParam);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CFind::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CPanPopupButton::kPopupRequest && wParam == kCategoryMenu) {
        // The position is in screen coordinates, which are negative left of or above the main
        // monitor. The cast to short keeps the sign: 65526 is read as -10.
        PopUpCategoryMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}

// Tints the search box only. The brush stays the dialog's own and must live as long as the box is
// painted; before OnInitDialog has made it, the default colours apply.
HBRUSH CFind::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (wnd && wnd->GetDlgCtrlID() == static_cast<int>(kSearchEdit) && m_editBrush.GetSafeHandle()) {
        dc->SetBkColor(PALETTERGB(200, 200, 255));
        return static_cast<HBRUSH>(m_editBrush.GetSafeHandle());
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
