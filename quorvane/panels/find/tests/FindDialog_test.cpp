// The object find dialog run through its messages: the caption and button of each category,
// the category menu (Favorites greyed without favourites, the current category checked), a
// remembered favourites category falling back to All, keywords and their actions, the
// accepted command texts and object name, the remembered positions, the favourites with
// their commands, a category that cannot be opened, typing in a list, the main frame's find
// service, and the "find" panel's commands.
#include "FindFixture.h"

#include <array>
#include <optional>

#include "../../../toolkit/tests/LayoutBytes.h"

#include "CEditSearch.h"
#include "ClassCreatorTable.h"
#include "FindPanel.h"
#include "FrameServices.h"
#include "Reader.h"
#include "win/menu.h"

using namespace find_test;

namespace {

constexpr long kPlnt = 1886154356;  // 'plnt'
// In decimal this is 1668246900, the number that stands in the comet's accepted command text
// further down.
constexpr long kComt = 0x636F6D74;  // 'comt'

// Runs one dialog through a list of category commands and compares number, button and caption
// after each. The list starts away from the opening category 10 and no two neighbours share a
// category, so each command has to cause a real change to pass.
TEST_F(FindTest, CaptionAndButtonFollowTheCategory) {
    struct Case {
        UINT command;
        int category;
        const char* button;
        const char* caption;
    } cases[] = {
        {33027, 1, "Planets", "Show Planets by Proper names"},
        {33030, 31, "Asteroids", "Show Asteroids by Preliminary names"},
        {33029, 30, "Asteroids", "Show Asteroids by Proper names"},
        {33032, 41, "Comets", "Show Comets by Designations"},
        {33034, 50, "Stars", "Show Stars by Proper names"},
        {33223, 53, "Stars", "Show Stars by Bayer-Flamsteed"},
        {33038, 62, "Deep Sky", "Show Deep Sky by NGC/IC numbers"},
        {33226, 71, "Constellations", "Show Constellations by English"},
        {33040, 8, "Dictionary of Astronomy", "Show Dictionary of Astronomy"},
        {33227, 9, "Photo Gallery", "Show Photo Gallery"},
        {33026, 0, "All", "Show All by Proper names"},
    };
    // Has to come before the dialog is constructed: with no favourites on disk the constructor
    // would turn category 10 into 0, and the first checks for "Favorites" would fail.
    WriteFavourites({{"Mars", kPlnt, 4}});
    CFind::SetCategory(10);
    CFind dialog;
    Run(dialog, {[&](CFind& d) {
        char button[128] = {};
        d.CategoryButton()->GetWindowText(button, sizeof button);
        EXPECT_STREQ(button, "Favorites");
        EXPECT_EQ(Text(d, CFind::kCaptionLine), "Show Favorites by Proper names");
        for (const Case& c : cases) {
            Command(d, c.command);
            EXPECT_EQ(CFind::GetCategory(), c.category) << c.command;
            d.CategoryButton()->GetWindowText(button, sizeof button);
            EXPECT_STREQ(button, c.button) << c.command;
            EXPECT_EQ(Text(d, CFind::kCaptionLine), c.caption) << c.command;
            // A new category shows its first keyword and its actions.
            EXPECT_EQ(Text(d, CFind::kSearchEdit), "Earth") << c.command;
            // The expected keyword and action are the same for each category, so these two checks
            // show that the first row is chosen and its actions are listed. Which category was
            // opened is told by the number, the button and the caption.
            EXPECT_EQ(Actions(d), std::vector<std::string>{"Center on Earth"}) << c.command;
        }
    }});
}

// Every item of the category menu's resource opens a category, and that category's place
// in the menu is the item's own (the caption and the check marks are read from there).
TEST_F(FindTest, EachCategoryMenuItemOpensTheCategoryAtItsPlace) {
    // Walks the menu resource itself instead of a list of ids, so an item added to the resource
    // without a matching category entry fails here.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CFind::kCategoryMenu));
    CMenu* list = menu.GetSubMenu(0);
    ASSERT_NE(list, nullptr);
    int items = 0;
    // Checks one item both ways: command id to category, then category number back to the same
    // table entry (the pointers are compared) and to the item's position. A sub of -1 stands for
    // an item directly in the top list.
    auto expectPlace = [&](UINT id, int top, int sub) {
        ++items;
        const CFind::Category* category = CFind::CategoryOfCommand(id);
        ASSERT_NE(category, nullptr) << id;
        EXPECT_EQ(CFind::FindCategory(category->number), category) << id;
        // Starts at -2, which is no valid answer, because -1 is one: if MenuPlace left the values
        // untouched, a start of -1 could pass for an item without a submenu.
        int placeTop = -2, placeSub = -2;
        CFind::MenuPlace(category->number, placeTop, placeSub);
        EXPECT_EQ(placeTop, top) << id;
        EXPECT_EQ(placeSub, sub) << id;
    };
    for (int top = 0; top < static_cast<int>(list->GetMenuItemCount()); ++top) {
        // An entry that opens a submenu has no category of its own, so its children are checked in
        // its place.
        if (CMenu* sub = list->GetSubMenu(top))
            for (int k = 0; k < static_cast<int>(sub->GetMenuItemCount()); ++k)
                expectPlace(sub->GetMenuItemID(k), top, k);
        else
            expectPlace(list->GetMenuItemID(top), top, -1);
    }
    // Guards against a menu that loads with too few items, since the loops above would pass
    // without checking anything. It has to be changed along with the menu resource.
    EXPECT_EQ(items, 19);
}

TEST_F(FindTest, CategoryMenuGreysFavoritesWithoutFavouritesAndChecksTheCategory) {
    // The menu's state is copied out while the hook runs, and the checks are made later, in a
    // dialog step.
    struct Seen {
        UINT favourites = 0;
        UINT checkedTop = 0;
        UINT checkedSub = 0;
    };
    std::optional<Seen> seen;
    // The hook sees the menu as the dialog prepared it and returns no command, so popping the menu
    // up leaves the category as it was.
    qvwin::SetMenuHook([&](HMENU menu, int, int) -> std::optional<UINT> {
        Seen s;
        s.favourites = ::GetMenuState(menu, CFind::kFavouritesItem, MF_BYCOMMAND);
        // Read by position, because the check mark has to sit at the category's own place: top
        // entry 1 is Planets (category 1), and entry 3 of submenu 5 is category 53.
        s.checkedTop = ::GetMenuState(menu, 1, MF_BYPOSITION);
        s.checkedSub = ::GetMenuState(::GetSubMenu(menu, 5), 3, MF_BYPOSITION);  // Stars / Bayer-Flamsteed
        seen = s;
        return std::nullopt;
    });
    // Serves as a step of its own; the step after it reads what the hook stored.
    auto popUp = [](CFind& d) { d.SendMessage(CPanPopupButton::kPopupRequest, CFind::kCategoryMenu, MAKELPARAM(300, 200)); };
    CFind::SetCategory(1);
    // The round without favourites has to be first, as nothing removes the file once the second
    // round has written it.
    for (bool withFavourites : {false, true}) {
        if (withFavourites) WriteFavourites({{"Mars", kPlnt, 4}});
        seen.reset();
        CFind dialog;
        Run(dialog, {popUp, [&](CFind& d) {
                         ASSERT_TRUE(seen.has_value());
                         EXPECT_EQ((seen->favourites & MF_GRAYED) != 0, !withFavourites);
                         EXPECT_NE(seen->checkedTop & MF_CHECKED, 0u);
                         EXPECT_EQ(seen->checkedSub & MF_CHECKED, 0u);
                         // A greyed Favorites chosen all the same changes nothing.
                         Command(d, CFind::kFavouritesItem);
                         // The command is sent directly, past the greyed menu item, so the
                         // dialog's own handler has to refuse it: the category stays 1 without
                         // favourites and becomes 10 with them.
                         EXPECT_EQ(CFind::GetCategory(), withFavourites ? 10 : 1);
                         Command(d, 33223);
                         // Emptied so that the last step cannot pass on the states of the first
                         // popup; it needs the second popup to fill them in again.
                         seen.reset();
                     },
                     popUp,
                     [&](CFind&) {
                         ASSERT_TRUE(seen.has_value());
                         EXPECT_EQ(seen->checkedTop & MF_CHECKED, 0u);
                         EXPECT_NE(seen->checkedSub & MF_CHECKED, 0u);
                     }});
        // The category is shared by all dialogs and is 53 by now; the second round expects to open
        // on Planets again.
        CFind::SetCategory(1);
    }
}

TEST_F(FindTest, RememberedFavouritesWithoutFavouritesBecomeAll) {
    WriteFavourites({{"Mars", kPlnt, 4}});
    CFind::SetCategory(10);
    { CFind stays; EXPECT_EQ(CFind::GetCategory(), 10); }
    // The temporary stream closes at the end of the statement, so the file exists with no content
    // when the next dialog is constructed. An empty list counts as no favourites, just like the
    // missing file below.
    std::ofstream(FavouritesPath(), std::ios::trunc);  // emptied
    CFind dialog;
    // Read without running the dialog: the fall back to All happens in the constructor.
    EXPECT_EQ(CFind::GetCategory(), 0);
    fs::remove(FavouritesPath());
    CFind::SetCategory(10);
    CFind again;
    EXPECT_EQ(CFind::GetCategory(), 0);
    // A number that is no category keeps the current one.
    CFind::SetCategory(5);
    // Neither 5 nor -1 is a category, although 50 and 53 are; the current one is still 0 from the
    // fallback above.
    CFind::SetCategory(-1);
    EXPECT_EQ(CFind::GetCategory(), 0);
}

TEST_F(FindTest, KeywordActionsAndTheAcceptedCommands) {
    // The remembered positions outlive a dialog, so an earlier test may have left some. Going
    // through 2 makes the last call a real change of category, whichever one was current before.
    CFind::SetCategory(1);
    CFind::SetCategory(2);  // the remembered keyword starts at 0 again
    CFind::SetCategory(1);
    CFind dialog;
    const INT_PTR end = Run(dialog, {[](CFind& d) {
                                        EXPECT_EQ(Text(d, CFind::kSearchEdit), "Earth");
                                        EXPECT_EQ(Actions(d), std::vector<std::string>{"Center on Earth"});
                                        // Typing selects the keyword and clears the actions.
                                        Type(d, "ma");
                                        // The match ignores case and needs only the start of the
                                        // keyword: "ma" lands on "Mars (planet)", the third of the
                                        // rows Earth, Jupiter, Mars.
                                        EXPECT_EQ(d.KeywordList()->GetCurSel(), kMarsRow);
                                        EXPECT_TRUE(Actions(d).empty());
                                        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
                                        // With no actions listed there is nothing to accept, so
                                        // Enter is given to "List Links"; once the actions are
                                        // there it goes to OK. The mask drops the flag that the
                                        // dialog manager returns in the high word.
                                        EXPECT_EQ(d.GetDefID() & 0xFFFF, CFind::kListLinks);
                                        // Past the last keyword: the last one.
                                        Type(d, "zz");
                                        EXPECT_EQ(d.KeywordList()->GetCurSel(), kMarsRow);
                                        Command(d, CFind::kListLinks, BN_CLICKED);
                                        // The name without its remark.
                                        EXPECT_EQ(Actions(d), (std::vector<std::string>{"Center on Mars", "Information on Mars",
                                                                                        "Stay on surface Mars"}));
                                        EXPECT_EQ(ActionSelected(d), 0);
                                        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
                                        EXPECT_EQ(d.GetDefID() & 0xFFFF, static_cast<DWORD>(IDOK));
                                        EXPECT_EQ(d.GetObjectName(), "Mars");
                                        ChooseAction(d, 2);
                                        Command(d, IDOK, BN_CLICKED);
                                    }});
    EXPECT_EQ(end, IDOK);
    // An action can hold several commands: they come back joined by line feeds, each with its
    // semicolon and without a line feed after the last.
    EXPECT_STREQ(dialog.GetResultText(), "89 0 2;\n90 1886154356 4;\n82 1;");
    EXPECT_EQ(dialog.GetObjectName(), "Mars");
    EXPECT_EQ(CFind::RememberedKeyword(), kMarsRow);
    EXPECT_EQ(CFind::RememberedAction(), 2);

    // The next opening starts on the remembered keyword and action; a double click in the
    // keyword list lists its actions, one in the action list accepts.
    CFind next;
    EXPECT_EQ(Run(next, {[](CFind& d) {
                             // The field shows the whole keyword with its remark, while the object
                             // name and the action captions use the short "Mars".
                             EXPECT_EQ(Text(d, CFind::kSearchEdit), "Mars (planet)");
                             EXPECT_EQ(ActionSelected(d), 2);
                             d.KeywordList()->SetCurSel(1);
                             Command(d, CFind::kKeywordList, 2);
                             EXPECT_EQ(Text(d, CFind::kSearchEdit), "Jupiter");
                             EXPECT_EQ(Actions(d), std::vector<std::string>{"Information on Jupiter"});
                             Command(d, CFind::kActionList, LBN_DBLCLK);
                         }}),
              IDOK);
    EXPECT_STREQ(next.GetResultText(), "39 1886154356 4;");
    EXPECT_EQ(CFind::RememberedKeyword(), 1);
    // The remembered action 2 from the Mars run is replaced: Jupiter has a single action, so row 0
    // is what was accepted.
    EXPECT_EQ(CFind::RememberedAction(), 0);
}

TEST_F(FindTest, FavouritesListTheirKindsCommands) {
    WriteFavourites({{"Mars", kPlnt, 4}, {"halley", kComt, 1}});
    CFind::SetCategory(10);
    CFind dialog;
    EXPECT_EQ(Run(dialog, {[](CFind& d) {
                               // Sorted without regard to case.
                               char first[64] = {};
                               // Mars was written first. A plain byte comparison would also put it
                               // first, as 'M' (77) is below 'h' (104), so halley in row 0 shows
                               // both the sorting and the ignored case.
                               d.KeywordList()->GetItemText(0, first);
                               EXPECT_STREQ(first, "halley");
                               // A comet's first action is of kind 0: listed all the same.
                               EXPECT_EQ(Actions(d), (std::vector<std::string>{"Stay on surface halley",
                                                                               "Center on halley"}));
                               ChooseAction(d, 1);
                               Command(d, IDOK, BN_CLICKED);
                           }}),
              IDOK);
    // The placeholder is handed back unfilled; the dialog does not put the name into the command
    // text.
    EXPECT_STREQ(dialog.GetResultText(), "64 1668246900 1 %s;");
    CFind::SetCategory(10);
    CFind mars;
    EXPECT_EQ(Run(mars, {[](CFind& d) {
                             Type(d, "MA");
                             Command(d, CFind::kListLinks, BN_CLICKED);
                             // The favourites' actions come from the object's kind, so Mars has
                             // two here against three in the Planets category, though "Center on"
                             // gives the same command text.
                             EXPECT_EQ(Actions(d), (std::vector<std::string>{"Center on Mars", "Information on Mars"}));
                             Command(d, IDOK, BN_CLICKED);
                         }}),
              IDOK);
    EXPECT_STREQ(mars.GetResultText(), "64 1886154356 4;");
}

TEST_F(FindTest, CategoryThatCannotOpen) {
    fs::remove(dir / "media" / "Find" / "find_moons.kwd");
    fs::remove(dir / "media" / "Find" / "find_comets.idx");
    // Chosen in the dialog: the category on show stays.
    CFind::SetCategory(1);
    CFind dialog;
    Run(dialog, {[](CFind& d) {
        Command(d, 33028);
        // The failed change leaves number, caption and keyword list as they were, all three still
        // belonging to Planets.
        EXPECT_EQ(CFind::GetCategory(), 1);
        EXPECT_EQ(Text(d, CFind::kCaptionLine), "Show Planets by Proper names");
        EXPECT_EQ(d.KeywordList()->GetCount(), 3);
    }});
    // Current at the start: the dialog ends at once with 0.
    for (int category : {2, 40}) {
        // Setting a category does not try its files; the failure shows when the dialog starts,
        // which then returns 0 before a step can run.
        CFind::SetCategory(category);
        CFind failing;
        bool stepRan = false;
        EXPECT_EQ(Run(failing, {[&](CFind&) { stepRan = true; }}), 0) << category;
        EXPECT_FALSE(stepRan);
    }
    // An index that does not open: keywords without actions.
    fs::remove(dir / "media" / "Find" / "find_planets.idx");
    // A directory takes the index's place: the path exists but cannot be read as an index. Unlike
    // a missing index, this still lets the dialog open with its keywords. The file has to be
    // removed first, as a directory cannot be created over it.
    fs::create_directories(dir / "media" / "Find" / "find_planets.idx");
    CFind::SetCategory(1);
    CFind noIndex;
    Run(noIndex, {[](CFind& d) {
        EXPECT_EQ(d.KeywordList()->GetCount(), 3);
        Command(d, CFind::kListLinks, BN_CLICKED);
        EXPECT_TRUE(Actions(d).empty());
        Command(d, IDOK, BN_CLICKED);  // nothing to accept: the dialog stays
    }});
    // OK without a chosen action must not produce a command, so the result is still empty after
    // the dialog has gone.
    EXPECT_STREQ(noIndex.GetResultText(), "");
}

TEST_F(FindTest, TypingInAListStartsANewSearch) {
    CFind::SetCategory(1);
    CFind dialog;
    Run(dialog, {[](CFind& d) {
                     // Puts the focus in the list first, so that finding it in the search field in
                     // the next step proves that the typed character moved it.
                     d.KeywordList()->SetFocus();
                     // Posted, not sent: the character goes through the dialog's message loop, and
                     // its effect is checked in the following step.
                     d.KeywordList()->PostMessage(WM_CHAR, 'J', 1);
                 },
                 [](CFind& d) {
                     EXPECT_EQ(Text(d, CFind::kSearchEdit), "J");
                     EXPECT_EQ(::GetFocus(), d.SearchEdit()->m_hWnd);
                     EXPECT_EQ(d.KeywordList()->GetCurSel(), 1);
                     Command(d, CFind::kListLinks, BN_CLICKED);
                     d.GetDlgItem(CFind::kActionList)->PostMessage(WM_CHAR, 'm', 1);
                 },
                 [](CFind& d) {
                     // The character replaces the earlier search text instead of being added to
                     // it, and the actions just listed for Jupiter are cleared.
                     EXPECT_EQ(Text(d, CFind::kSearchEdit), "m");
                     EXPECT_EQ(d.KeywordList()->GetCurSel(), kMarsRow);
                     EXPECT_TRUE(Actions(d).empty());
                 }});
}

TEST_F(FindTest, MainFrameServiceRunsTheDialog) {
    auto& find = GetFrameServices().find;
    ASSERT_TRUE(find);
    // Starts from All so that category 1 at the end can only come from the service's second
    // argument.
    CFind::SetCategory(0);
    // The service blocks in the dialog's modal loop, so the hook has to do the user's part from
    // inside it. Until the window exists it just returns and is called again.
    qvwin::SetIdleHook([]() {
        CWnd* dialog = CWnd::FromHandle(::FindWindow(nullptr, "Find"));
        if (!dialog) return true;
        dialog->GetDlgItem(CFind::kSearchEdit)->SetWindowText("Mars");
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CFind::kListLinks, BN_CLICKED), 0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        dialog->PostMessage(WM_NULL, 0, 0);  // wakes the modal loop to see its end
        return true;
    });
    std::string text, name;
    EXPECT_EQ(find(nullptr, 1, text, name), IDOK);
    EXPECT_EQ(text, "64 1886154356 4;");
    EXPECT_EQ(name, "Mars");
    EXPECT_EQ(CFind::GetCategory(), 1);
}

// The "find" panel: its numbers read from a long enough record, its commands handed to the
// window it sits in.
class RecordingHost : public CWnd {
public:
    // WM_CLOSE is noted and swallowed, since the default handling would destroy the host, which
    // the second record still needs. Commands are noted and then passed on.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_CLOSE) {
            seen.push_back("close");
            return 0;
        }
        if (msg == WM_COMMAND) seen.push_back("command " + std::to_string(wParam) + " " + std::to_string(lParam));
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<std::string> seen;
};

// Creates the panel from a full record of 17 fields and from one with 16. The six numbers are
// fields 12 to 17 and are read all or none: with one missing, even the five that are present stay
// 0.
TEST(FindPanel, NumbersAndCommands) {
    ClassCreatorTable::Clear();
    ClassCreatorTable::RegisterAll();
    QVGUI::RegisterFind();  // the panel's "find"
    RecordingHost host;
    host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
    struct Case {
        std::vector<std::string> record;
        std::array<long, 6> numbers;
    } cases[] = {
        {{"find", "0", "60", "0", "0", "300", "200", "Find", "1", "1", "0", "4", "-5", "6", "7", "8", "9"}, {4, -5, 6, 7, 8, 9}},
        {{"find", "0", "60", "0", "0", "300", "200", "Find", "1", "1", "0", "4", "-5", "6", "7", "8"}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        LayoutBytes bytes;
        bytes.U32(0).Record(c.record).U32(0);
        // The creator returns a plain CWnd, so the cast below also proves that "find" is
        // registered to the panel's class. The test owns the object and deletes it after
        // destroying its window.
        CWnd* made = ClassCreatorTable::Find(Reanimation::FourCC("find"))(bytes.Open(), &host);
        auto* panel = dynamic_cast<QVGUI::FindPanel*>(made);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Numbers(), c.numbers) << c.record.size();
        // Drops whatever the host received while the panel was being created, so that the list
        // below holds the four commands' effects alone.
        host.seen.clear();
        for (WPARAM command : {206, 300, 207, 1234})
            panel->SendMessage(WM_COMMAND, command, 77);
        qvwin::PumpMessages();
        // Of 206, 300 and 207, two ask the host to close and one leaves no trace; 1234, which the
        // panel does not handle itself, arrives with its lParam of 77 intact. The queue is pumped
        // first so that posted messages are counted too.
        EXPECT_EQ(host.seen, (std::vector<std::string>{"close", "close", "command 1234 77"}));
        panel->DestroyWindow();
        delete panel;
    }
    // The host goes last, after the panels that were its children, and the shared creator table is
    // left empty for other tests.
    host.DestroyWindow();
    ClassCreatorTable::Clear();
}

}  // namespace
