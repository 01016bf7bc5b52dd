// The magnitude-entry panel built from a layout record: the typed value sent as command 700
// on the dispatcher it was given (OK also closes its frame, Apply may be used again and
// again, Cancel closes without sending), and a layout without the value field sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../toolkit/tests/LayoutBytes.h"
#include "ClassCreatorTable.h"
#include "FilterClasses.h"
#include "CmdDispatcher.h"
#include "GetMag.h"
#include "Reader.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace {

class Frame : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_CLOSE) {
            ++closes;
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    int closes = 0;
};

struct Values {
    long On(unsigned long, CmdDisp::CmdData* data) {
        auto* d = dynamic_cast<CmdDisp::TCmdData<long>*>(data);
        if (!d) return 1;
        sent.push_back(d->m_value);
        return 0;
    }
    std::vector<long> sent;
};

class GetMagTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::RegisterFilterClasses();
        frame.CreateEx(0, nullptr, "Magnitude", WS_OVERLAPPEDWINDOW, 0, 0, 300, 120, nullptr, nullptr);
        dispatcher.Insert(CmdDisp::CmdMagnitudeEntered,
                          new CmdDisp::THandlesrItem<Values>(CmdDisp::CmdMagnitudeEntered, &values, &Values::On));
    }
    void TearDown() override {
        dispatcher.RemoveAll();
        frame.DestroyWindow();
        ClassCreatorTable::Clear();
    }
    // The panel from a record with the given controls.
    QVGUI::GetMag* Build(bool withField) {
        bytes = LayoutBytes{};
        bytes.U32(0).Record({"gmag", "0", "0", "0", "0", "260", "84", "Magnitude limit", "1", "1", "0"});
        bytes.U32(withField ? 4 : 3);
        if (withField)
            bytes.Record({"edtx", "1", "12", "150", "12", "60", "22", "", "1", "1", "1", "1", "-1", "-1", "0", "0", "0", "204"});
        for (const char* id : {"13", "14", "15"})
            bytes.Record({"pbtn", "0", id, "12", "48", "74", "26", "B", "1", "1", "0", "1"});
        CWnd* made = ClassCreatorTable::Find(Reanimation::FourCC("gmag"))(bytes.Open(), &frame);
        auto* panel = dynamic_cast<QVGUI::GetMag*>(made);
        if (panel) panel->AttachDispatcher(&dispatcher, 0);
        return panel;
    }
    void Press(QVGUI::GetMag* panel, WPARAM id) {
        panel->SendMessage(WM_COMMAND, id, 0);
        qvwin::PumpMessages();
    }

    Frame frame;
    CmdDisp::CmdDispatcher dispatcher;
    Values values;
    LayoutBytes bytes;
};

TEST_F(GetMagTest, TypedValueGoesBackAsCommand700) {
    QVGUI::GetMag* panel = Build(true);
    ASSERT_NE(panel, nullptr);
    CWnd* field = panel->FindControl(12);
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* text;
        WPARAM button;
        std::vector<long> sent;
        int closes;
    } cases[] = {
        {"12abc", 14, {12}, 0},     // Apply: atol's number, the panel stays
        {"12abc", 14, {12, 12}, 0}, // Apply again sends again
        {"-3", 14, {12, 12, -3}, 0},
        {"abc", 14, {12, 12, -3, 0}, 0},
        {"9", 15, {12, 12, -3, 0}, 1},     // Cancel: closes, sends nothing
        {"6", 13, {12, 12, -3, 0, 6}, 2},  // OK: sends, then closes
        {"7", 300, {12, 12, -3, 0, 6}, 2}, // another id does nothing
    };
    for (const Case& c : cases) {
        field->SetWindowText(c.text);
        Press(panel, c.button);
        EXPECT_EQ(values.sent, c.sent) << c.text << " " << c.button;
        EXPECT_EQ(frame.closes, c.closes) << c.text << " " << c.button;
    }
    panel->DestroyWindow();
    delete panel;
}

TEST_F(GetMagTest, WithoutTheValueFieldNothingIsSent) {
    QVGUI::GetMag* panel = Build(false);
    ASSERT_NE(panel, nullptr);
    Press(panel, 14);
    Press(panel, 13);
    EXPECT_TRUE(values.sent.empty());
    EXPECT_EQ(frame.closes, 1);
    // Without a dispatcher nothing is sent either, and nothing breaks.
    panel->AttachDispatcher(nullptr, 0);
    Press(panel, 13);
    EXPECT_EQ(frame.closes, 2);
    panel->DestroyWindow();
    delete panel;
}

}  // namespace
