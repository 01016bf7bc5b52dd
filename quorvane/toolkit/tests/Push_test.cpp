// QVGUI::Push, headless: a click reaches the panel as WM_COMMAND with the button's id;
// SetEnabled only stores its flag; the record's enabled flag disables the window.
#include "LayoutBytes.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// Aims in screen coordinates: the top-left corner plus half the width and height. Messages are
// pumped before returning, so a command the click posts has arrived when the caller checks.
void ClickCentre(CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(&rect);
    qvwin::InjectClick(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
    qvwin::PumpMessages();
}

}  // namespace

TEST_F(ToolkitTest, PushClickReachesThePanelAsCommandWithItsId) {
    RecordingPanel panel(host, "media:layouts:floating.ldf");
    qvwin::PumpMessages();
    auto* ok = dynamic_cast<QVGUI::Push*>(panel.FindControl(201));
    ASSERT_NE(ok, nullptr);
    // 0x50000000 is WS_CHILD | WS_VISIBLE. The whole style is compared, so one extra bit fails the
    // test too.
    EXPECT_EQ(ok->GetStyle(), static_cast<DWORD>(0x50000000 | WS_TABSTOP | WS_GROUP)) << "a Tab stop starting its group";
    char cls[16];
    ::GetClassName(ok->GetSafeHwnd(), cls, sizeof cls);
    EXPECT_STREQ(cls, "BUTTON");
    ClickCentre(ok);
    EXPECT_EQ(panel.commands, std::vector<int>{201});

    ok->SetEnabled(0);
    EXPECT_EQ(ok->m_enabled, 0);
    EXPECT_TRUE(ok->IsWindowEnabled()) << "SetEnabled only stores the flag";
    ClickCentre(ok);
    // The log is not cleared between the clicks; the second 201 comes from the click after
    // SetEnabled(0).
    EXPECT_EQ(panel.commands, (std::vector<int>{201, 201})) << "the button stays usable";
}

TEST_F(ToolkitTest, PushWithEnabledFlagZeroIsADisabledWindow) {
    RecordingPanel panel(host, "media:layouts:colours.ldf");
    qvwin::PumpMessages();
    CWnd* push = panel.FindControl(606);
    ASSERT_NE(push, nullptr);
    EXPECT_FALSE(push->IsWindowEnabled());
    ClickCentre(push);
    EXPECT_TRUE(panel.commands.empty());
}

TEST_F(ToolkitTest, PushClassFieldsAndTheirDefaults) {
    struct Row {
        std::vector<std::string> fields;
        long edge;
        int fontIndex;
    };
    // Both rows carry 1 in field 10, yet only the first gets the edge: with field 11 absent, edge
    // and font index both stay 0.
    const Row rows[] = {
        {{"pbtn", "0", "1", "0", "0", "50", "20", "a", "1", "1", "1", "2"}, 1, 2},
        {{"pbtn", "0", "2", "0", "0", "50", "20", "b", "1", "1", "1"}, 0, 0},  // 11 fields: defaults
    };
    RecordingPanel panel(host, "media:layouts:order.ldf");
    for (const Row& row : rows) {
        LayoutBytes b;
        b.Record(row.fields);
        std::FILE* s = b.Open();
        // Made anew for each row and destroyed at the end of the pass, before the panel that is
        // its parent.
        QVGUI::Push push;
        EXPECT_TRUE(push.CreateFromLayout(s, &panel));
        std::fclose(s);
        EXPECT_EQ(push.m_edge, row.edge) << row.fields[2];
        EXPECT_EQ(push.GetFontIndex(), row.fontIndex) << row.fields[2];
        EXPECT_EQ((push.GetExStyle() & WS_EX_CLIENTEDGE) != 0, row.edge == 1) << row.fields[2];
        // The user data must hold the address of the Reader base, which can differ from that of
        // the whole Push, so both sides are compared as Reader pointers.
        EXPECT_EQ(reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(push.GetSafeHwnd(), GWLP_USERDATA)),
                  static_cast<Reanimation::Reader*>(&push));
    }
}
