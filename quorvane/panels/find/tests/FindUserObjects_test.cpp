// The user's own objects in the find dialog: the category of every object lists them by
// name among the installed keywords (the user-objects list file, as the user-objects dialog
// writes it), in the list's order, and a typed name selects them; their actions are those
// the favourites' commands give their kind, and the accepted command texts name the user's
// object (its kind code and number), not an installed object of a near name.
#include "FindUserObjectsFixture.h"

namespace {

using namespace find_test;

TEST_F(FindUserObjectsTest, UserObjectsAreFoundByNameAndTheirActionsNameThem) {
    CFind::SetCategory(1);
    CFind::SetCategory(0);
    const struct {
        const char* typed;
        long row;                 // the keyword selected
        std::vector<std::string> actions;
        long action;              // the one accepted
        const char* result;       // its command texts
        const char* name;
    } cases[] = {
        {"ISS", 3, {"Center on ISS", "Information on ISS"}, 1, "39 1968390991 123456789;", "ISS"},
        {"apo", 0, {"Center on Apophis", "Information on Apophis"}, 0, "64 1967215444 -42;", "Apophis"},
        {"ka", 6, {"Center on Ka Rock", "Information on Ka Rock"}, 1, "39 1967215444 7;", "Ka Rock"},
        // Installed keywords beside them still give their own actions; one typed whole is
        // found, not the user's object that the index's order puts just before it.
        {"jup", 5, {"Information on Jupiter"}, 0, "39 1886154356 4;", "Jupiter"},
        {"i Tau", 4, {"Center on i Tau"}, 0, "64 1886154356 3;", "i Tau"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CFind dialog;
        const INT_PTR end = Run(dialog, {[&](CFind& d) {
                                             // The user's objects in the installed keywords' order.
                                             EXPECT_EQ(Keywords(d), (std::vector<std::string>{
                                                                        "Apophis", "Earth", "Isis", "ISS (ZARYA)", "i Tau",
                                                                        "Jupiter", "Ka Rock", "Mars (planet)"}));
                                             Type(d, c.typed);
                                             EXPECT_EQ(d.KeywordList()->GetCurSel(), c.row);
                                             Command(d, CFind::kListLinks, BN_CLICKED);
                                             EXPECT_EQ(Actions(d), c.actions);
                                             ChooseAction(d, c.action);
                                             Command(d, IDOK, BN_CLICKED);
                                         }});
        EXPECT_EQ(end, IDOK);
        EXPECT_STREQ(dialog.GetResultText(), c.result);
        EXPECT_EQ(dialog.GetObjectName(), c.name);
    }
}

}  // namespace
