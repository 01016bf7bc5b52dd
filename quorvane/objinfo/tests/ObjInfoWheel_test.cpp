// The lists of object information scroll with their labels: the mouse wheel over the
// values or over the labels (three rows a notch, sent as the platform delivers it to the
// control under the pointer), and the values' scroll bar, move both lists to the same top
// row, on the rise and set page (labels 406, values 407) and the position page (306,
// 307) of Mars seen from the Earth, on the headless display. The five days' columns of a
// sub-page scroll together.
#include <algorithm>
#include <functional>

#include "HomeLocation.h"
#include "MListBox.h"
#include "ObjInfoTestHelpers.h"
#include "win/display.h"

using namespace objinfo_test;

namespace {

class WheelTest : public ObjInfoTest {
protected:
    static long Top(CWnd* list) { return static_cast<long>(list->SendMessage(LB_GETTOPINDEX, 0, 0)); }
    static void Wheel(CWnd* over, short delta) {
        CRect r;
        over->GetWindowRect(&r);
        over->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                          MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    }
};

TEST_F(WheelTest, LabelsScrollWithTheirValues) {
    qvwin::SelectDisplay(qvwin::Display::headless);
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf");
    OBSERVER earth;
    earth.placeKind = 0;
    earth.bodyKind = SSO_Kind("plnt");
    earth.bodyNumber = 3;
    earth.longitude = 0.3;
    earth.latitude = 0.9;
    panel->m_observer = earth;
    panel->m_date = Facetra::Date{2452879, 0.5, 1, 0};
    const struct {
        int page, labels, values;
    } pages[] = {{110, 406, 407}, {210, 306, 307}};
    for (const auto& p : pages) {
        QVGUI::CObjInfoSheet* sheet = Fill(33302, p.page);
        ASSERT_NE(sheet, nullptr) << p.page;
        CWnd* labels = sheet->FindControl(p.labels);
        CWnd* values = sheet->FindControl(p.values);
        ASSERT_TRUE(labels != nullptr && values != nullptr) << p.page;
        const long rows = static_cast<long>(values->SendMessage(LB_GETCOUNT, 0, 0));
        ASSERT_EQ(labels->SendMessage(LB_GETCOUNT, 0, 0), rows) << p.page << ": a label for each value";
        CRect r;
        values->GetClientRect(&r);
        const long itemHeight = static_cast<long>(values->SendMessage(LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        const long last = rows - r.Height() / itemHeight;  // the top row that shows the last
        ASSERT_GT(last, 0) << p.page << ": more rows than the list shows";
        const struct {
            const char* how;
            std::function<void()> act;
            long top;
        } steps[] = {
            {"a notch down over the values", [&] { Wheel(values, -120); }, std::min(3L, last)},
            {"a notch up over the labels", [&] { Wheel(labels, 120); }, 0},
            {"two notches down over the labels", [&] { Wheel(labels, -240); }, std::min(6L, last)},
            {"the values' bar a line up", [&] { values->SendMessage(WM_VSCROLL, SB_LINEUP, 0); }, std::min(6L, last) - 1},
            {"the values' bar to the top", [&] { values->SendMessage(WM_VSCROLL, SB_TOP, 0); }, 0},
        };
        for (const auto& s : steps) {
            s.act();
            EXPECT_EQ(Top(values), s.top) << p.page << ": " << s.how << ": the values";
            EXPECT_EQ(Top(labels), s.top) << p.page << ": " << s.how << ": the labels beside them";
        }
    }
}

// The five days' columns of the positions sub-page show the same rows whichever is turned.
TEST_F(WheelTest, TheColumnsOfTheFiveDaysScrollTogether) {
    qvwin::SelectDisplay(qvwin::Display::headless);
    CWnd* built = QVGUI::BuildLayoutFile("media:layouts:OBI_s1000.ldf", host);
    auto* sheet = dynamic_cast<QVGUI::CObjInfoSheet*>(built);
    ASSERT_NE(sheet, nullptr);
    for (int id = 1021; id <= 1025; ++id)
        for (int row = 0; row < 40; ++row)
            sheet->FindControl(id)->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("12:00"));
    Wheel(sheet->FindControl(1023), -120);
    for (int id = 1021; id <= 1025; ++id)
        EXPECT_EQ(Top(sheet->FindControl(id)), 3) << id;
    delete sheet;
}

}  // namespace
