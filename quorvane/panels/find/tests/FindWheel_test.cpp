// The mouse wheel over Find's keyword list: three rows a notch, held at the first and last
// rows, the selected keyword kept. The wheel is sent to the list as the platform delivers
// it (WM_MOUSEWHEEL to the control under the pointer), on the headless display; the
// category's keyword index is made long enough to scroll.
#include "FindFixture.h"

#include <cstdio>

namespace {

using namespace find_test;

TEST_F(FindTest, TheWheelScrollsTheKeywordListThreeRowsANotch) {
    KWDIndexWriter keywords(false);
    std::string error;
    for (int i = 0; i < 80; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Star %02d", i);
        ASSERT_TRUE(keywords.Add(name, {4}, &error)) << error;
    }
    ASSERT_TRUE(keywords.Write((dir / "media" / "Find" / "find_all.kwd").string(), &error)) << error;
    CFind::SetCategory(0);
    CFind dialog;
    Run(dialog, {[](CFind& d) {
        CLList* list = d.KeywordList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 80);
        list->SetCurSel(0);
        const long last = list->GetCount() - list->GetRowsFull();
        ASSERT_GT(last, 12) << "the list shows a part of the keywords";
        CRect r;
        list->GetWindowRect(&r);
        const struct {
            short delta;  // the turn, WHEEL_DELTA a notch
            long top;     // the top row after it
        } turns[] = {{-120, 3}, {-360, 12}, {240, 6}, {1200, 0}, {-120 * 40, last}, {120, last - 3}};
        for (const auto& t : turns) {
            list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.delta)),
                              MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
            EXPECT_EQ(list->GetTopRow(), t.top) << "after a turn of " << t.delta;
        }
        EXPECT_EQ(list->GetCurSel(), 0) << "the wheel does not change the selection";
        EXPECT_EQ(Text(d, CFind::kSearchEdit), "Star 00");
    }});
}

}  // namespace
