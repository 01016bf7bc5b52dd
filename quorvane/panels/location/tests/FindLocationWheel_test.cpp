// The mouse wheel over the place finder's list of names: three rows a notch, down for a
// turn toward the user, held at the first and last rows, the selection kept. The wheel is
// sent to the list as the platform delivers it (WM_MOUSEWHEEL to the control under the
// pointer), on the headless display.
#include <gtest/gtest.h>

#include "CFindLocation.h"
#include "CLList.h"
#include "QuorvanePath.h"
#include "win/display.h"
#include "win/win32.h"

namespace {

TEST(FindLocationWheel, TheWheelScrollsTheNamesThreeRowsANotch) {
    qvwin::SelectDisplay(qvwin::Display::headless);
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
    CFindLocation finder(259, nullptr, 1);  // the Earth's towns
    bool checked = false;
    qvwin::SetIdleHook([&] {
        if (!::IsWindow(finder.GetSafeHwnd()) || checked)
            return false;
        checked = true;
        CLList* list = finder.GetList();
        EXPECT_NE(list, nullptr);
        if (list == nullptr) {
            finder.EndDialog(IDCANCEL);
            return true;
        }
        EXPECT_GT(list->GetCount(), 1000) << "the catalogue's names";
        list->SetCurSel(0);
        const long selected = list->GetCurSel();
        const long last = list->GetCount() - list->GetRowsFull();
        CRect r;
        list->GetWindowRect(&r);
        const struct {
            short delta;  // the turn, WHEEL_DELTA a notch
            int times;    // turns of it in a row
            long top;     // the top row after them
        } turns[] = {
            {-120, 1, 3}, {-240, 1, 9}, {120, 1, 6}, {-60, 1, 7}, {1200, 1, 0}, {-32760, 200, last}, {-120, 1, last},
        };
        for (const auto& t : turns) {
            for (int i = 0; i < t.times; ++i)
                list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.delta)),
                                  MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
            EXPECT_EQ(list->GetTopRow(), t.top) << "after " << t.times << " turns of " << t.delta;
        }
        EXPECT_EQ(list->GetCurSel(), selected) << "the wheel does not change the selection";
        finder.EndDialog(IDCANCEL);
        finder.PostMessage(WM_NULL, 0, 0);
        return true;
    });
    EXPECT_EQ(finder.DoModal(), IDCANCEL);
    qvwin::SetIdleHook(nullptr);
    EXPECT_TRUE(checked);
    QuorvanePath::SetInstallDir("");
}

}  // namespace
