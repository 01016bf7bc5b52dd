// QVGUI::ImageButton, headless: the click modes as a table of press, pointer movement and
// release against state, armed flag and the commands posted or sent; the inactive state;
// timer ticks; the layout fields; the cells of the lent bitmap and the raised face.
#include <cstring>

#include "ImageButton.h"
#include "LayoutBytes.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// The owner of the button: records every WM_COMMAND with whether it came while a message
// sent to the button was being handled (sent) or later from the queue (posted).
class CommandSink : public CWnd {
public:
    // Both parameters are kept whole, so a test can tell a click (77 with lParam 0) from a timer
    // tick (77 with lParam 90).
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Commands end here with 0 and never reach CWnd; other messages get the normal handling.
        if (msg == WM_COMMAND) {
            commands.push_back(Command{wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    // Kept in order of arrival. A sent command is here as soon as the SendMessage that caused it
    // returns, a posted one only after PumpMessages, so the size read between the two separates
    // them.
    std::vector<Command> commands;
};

// Each test builds its button as a child of the sink and deletes it before TearDown deletes the
// sink, so a button never outlives its parent here.
class ImageButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The base goes first because the sink is created as a child of the host's window and
        // needs its handle.
        ToolkitTest::SetUp();
        sink = new CommandSink;
        sink->CreateEx(0, nullptr, "sink", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, host->GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        // The sink goes before the base cleans up, the reverse of SetUp.
        delete sink;
        ToolkitTest::TearDown();
    }
    // A button of 40 x 20 at (10, 10) with id 77 built from a record of the given class fields.
    QVGUI::ImageButton* Make(const std::vector<std::string>& classFields) {
        // Ten common fields come first, so the class fields start at the eleventh: image x, image
        // y, mode. With {"-1", "-1", "2"} the record has 13 fields and the button gets mode 2.
        std::vector<std::string> fields = {"sipb", "0", "77", "10", "10", "40", "20", "Go", "1", "1"};
        fields.insert(fields.end(), classFields.begin(), classFields.end());
        LayoutBytes bytes;
        bytes.Record(fields);
        std::FILE* stream = bytes.Open();
        // The stream is closed right after this call, so everything the button takes from the
        // record has to be read inside FromLayout.
        auto* button = dynamic_cast<QVGUI::ImageButton*>(QVGUI::ImageButton::FromLayout(stream, sink));
        std::fclose(stream);
        button->UpdateWindow();
        return button;
    }
    // SendMessage has the button handle the message before it returns, without the queue. The
    // coordinates are client ones. A move carries no MK_LBUTTON, so the button has to follow a
    // drag from its own record of the press, not from wParam.
    static void Send(CWnd* button, UINT msg, int x, int y) {
        button->SendMessage(msg, msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }

    CommandSink* sink = nullptr;
};

// Both values serve as x and y alike: (5, 5) lies inside, while (100, 100) is past both the width
// of 40 and the height of 20.
constexpr int kIn = 5;     // a point inside the 40 x 20 button
constexpr int kOut = 100;  // and one outside it

enum class Way { releaseInside, dragOffReleaseOutside, dragOffAndBackReleaseInside };

// Runs each mode from 0 to 4 through the three ways of ending a press, and checks the state after
// the press, after the moves and after the release, so a failure shows at which step the button
// went wrong.
TEST_F(ImageButtonTest, ClickModesActOnPressMoveAndRelease) {
    // State 0 is up and 1 is pressed. The counts in posted and sent exclude each other: in the
    // rows a click gives one or the other, and a release outside gives neither.
    struct Row {
        long mode;
        Way way;
        int afterPress;     // state after the press
        int afterMoves;     // state after the pointer movement (the press state when none)
        int afterRelease;   // state after the release
        int armed;          // armed after the release
        int posted, sent;   // commands
        const char* why;
    };
    // Reading one row: mode 1 dragged off goes to 1 on the press, stays 1 while the pointer is
    // away, and falls back to 0 on the release outside with no command. Mode 0 on the same path is
    // already 0 after the move.
    const Row rows[] = {
        {0, Way::releaseInside, 1, 1, 0, 0, 1, 0, "push: pressed while held, posts on release"},
        {0, Way::dragOffReleaseOutside, 1, 0, 0, 0, 0, 0, "push: dragged off it comes up and sends nothing"},
        {0, Way::dragOffAndBackReleaseInside, 1, 1, 0, 0, 1, 0, "push: back over it, it goes down again"},
        {1, Way::releaseInside, 1, 1, 1, 0, 1, 0, "toggle: the new state stays"},
        {1, Way::dragOffReleaseOutside, 1, 1, 0, 0, 0, 0, "toggle: released outside, the prior state returns"},
        {1, Way::dragOffAndBackReleaseInside, 1, 1, 1, 0, 1, 0, "toggle: movement does not change it"},
        {2, Way::releaseInside, 0, 0, 0, 0, 1, 0, "latched push: shows the opposite of latched"},
        {2, Way::dragOffReleaseOutside, 0, 0, 0, 0, 0, 0, "latched push: outside, the latched look"},
        {2, Way::dragOffAndBackReleaseInside, 0, 1, 0, 0, 1, 0, "latched push: armed, back over it presses"},
        {3, Way::releaseInside, 1, 1, 1, 0, 1, 0, "stay down: stays pressed"},
        {3, Way::dragOffReleaseOutside, 1, 0, 0, 0, 0, 0, "stay down: outside it comes up"},
        {3, Way::dragOffAndBackReleaseInside, 1, 1, 1, 0, 1, 0, "stay down: back over it"},
        {4, Way::releaseInside, 1, 1, 1, 0, 0, 1, "synchronous: sent, and left to the owner"},
        {4, Way::dragOffReleaseOutside, 1, 0, 0, 0, 0, 0, "synchronous: outside, disarmed"},
        {4, Way::dragOffAndBackReleaseInside, 1, 1, 1, 0, 0, 1, "synchronous: back over it"},
    };
    for (const Row& row : rows) {
        // The sink is shared by all rows, so its list is emptied here; the button is new in each
        // row, so no state carries over.
        sink->commands.clear();
        QVGUI::ImageButton* button = Make({"-1", "-1", std::to_string(row.mode)});
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->m_mode, row.mode);
        Send(button, WM_LBUTTONDOWN, kIn, kIn);
        EXPECT_EQ(button->m_state, row.afterPress) << row.why;
        EXPECT_EQ(CWnd::GetCapture(), button) << row.why << ": the press captures the mouse";
        EXPECT_EQ(button->m_tracking, 1) << row.why;
        // Only one of the three ways ends outside, and this picks the release point below.
        const bool inside = row.way != Way::dragOffReleaseOutside;
        // Both drags leave the button first; the next step brings just one of them back, so that
        // row sees an out and an in before the release.
        if (row.way != Way::releaseInside)
            Send(button, WM_MOUSEMOVE, kOut, kOut);
        if (row.way == Way::dragOffAndBackReleaseInside)
            Send(button, WM_MOUSEMOVE, kIn, kIn);
        EXPECT_EQ(button->m_state, row.afterMoves) << row.why;
        Send(button, WM_LBUTTONUP, inside ? kIn : kOut, inside ? kIn : kOut);
        // Nothing has been pumped yet, so what is counted here was sent during the release. Mode 4
        // gives 1 here and 1 after the pump, thus 0 posted; mode 0 gives 0 and then 1, thus 1
        // posted.
        const std::size_t sent = sink->commands.size();
        qvwin::PumpMessages();
        EXPECT_EQ(button->m_state, row.afterRelease) << row.why;
        EXPECT_EQ(button->m_armed, row.armed) << row.why;
        EXPECT_EQ(button->m_tracking, 0) << row.why << ": every release ends the press";
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << row.why;
        EXPECT_EQ(static_cast<int>(sent), row.sent) << row.why;
        EXPECT_EQ(static_cast<int>(sink->commands.size() - sent), row.posted) << row.why;
        for (const auto& c : sink->commands) {
            // The whole wParam is compared, so the notification code in its high word must be 0 as
            // well as the id 77.
            EXPECT_EQ(c.wParam, 77u) << row.why;
            EXPECT_EQ(c.lParam, 0) << row.why;
        }
        // Passing over the button afterwards changes nothing: no press is under way.
        Send(button, WM_MOUSEMOVE, kIn, kIn);
        EXPECT_EQ(button->m_state, row.afterRelease) << row.why << ": passing over it later";
        delete button;
    }
}

TEST_F(ImageButtonTest, LatchedPushComesBackLatchedWhenDraggedOff) {
    QVGUI::ImageButton* button = Make({"-1", "-1", "2"});
    // Latching before the press gives the button a look to return to, which the rows of the table,
    // made without it, do not cover.
    button->Latch();
    EXPECT_EQ(button->m_state, 1);
    Send(button, WM_LBUTTONDOWN, kIn, kIn);
    EXPECT_EQ(button->m_state, 0) << "the press shows the opposite of the latched look";
    // No move comes before this release, so the release alone has to see that the point is outside
    // and bring the latched look back.
    Send(button, WM_LBUTTONUP, kOut, kOut);
    EXPECT_EQ(button->m_state, 1) << "released outside: latched again";
    // The queue is emptied first; without this a wrongly posted command would still be waiting and
    // the check for no commands would pass.
    qvwin::PumpMessages();
    EXPECT_TRUE(sink->commands.empty());
    button->Unlatch();
    EXPECT_EQ(button->m_state, 0);
    EXPECT_EQ(button->m_latched, 0);
    button->Unlatch();
    EXPECT_EQ(button->m_state, 0) << "Unlatch on an unlatched button does nothing";
    delete button;
}

TEST_F(ImageButtonTest, InactiveStateAndStayDownIgnoreThePress) {
    QVGUI::ImageButton* button = Make({"-1", "-1", "0"});
    // Read before the press, since the test compares against whatever had the focus, not against a
    // fixed window.
    CWnd* focus = CWnd::GetFocus();
    button->SetState2();
    Send(button, WM_LBUTTONDOWN, kIn, kIn);
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "state 2: no capture";
    EXPECT_EQ(CWnd::GetFocus(), focus) << "state 2: no focus change";
    // The release is sent too, because the command of a push button comes on the release and not
    // on the press.
    Send(button, WM_LBUTTONUP, kIn, kIn);
    qvwin::PumpMessages();
    EXPECT_TRUE(sink->commands.empty()) << "state 2: no command";
    EXPECT_EQ(button->m_state, 2);
    delete button;

    button = Make({"-1", "-1", "3"});
    // Mode 3 keeps its pressed state after a click, so this puts the button where a finished click
    // would leave it.
    button->SetPressed();
    Send(button, WM_LBUTTONDOWN, kIn, kIn);
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "mode 3 already down: no capture";
    EXPECT_EQ(button->m_tracking, 0);
    Send(button, WM_LBUTTONUP, kIn, kIn);
    qvwin::PumpMessages();
    EXPECT_TRUE(sink->commands.empty()) << "mode 3 already down: nothing until the panel resets it";
    // Reset is what brings a mode 3 button up again; further presses on it do nothing until then.
    button->Reset();
    EXPECT_EQ(button->m_state, 0);
    delete button;
}

// A press dragged off and released outside leaves no press under way: a release over the
// button that follows a press elsewhere is no click.
TEST_F(ImageButtonTest, ReleaseAfterAPressElsewhereIsNoClick) {
    // The last release lies inside the button, just like that of a real click. Only the end of the
    // press at the first release, outside, tells the two apart.
    QVGUI::ImageButton* button = Make({"-1", "-1", "0"});
    Send(button, WM_LBUTTONDOWN, kIn, kIn);
    Send(button, WM_MOUSEMOVE, kOut, kOut);
    Send(button, WM_LBUTTONUP, kOut, kOut);
    Send(button, WM_LBUTTONUP, kIn, kIn);  // the release of a press made on another window
    qvwin::PumpMessages();
    EXPECT_TRUE(sink->commands.empty());
    delete button;
}

TEST_F(ImageButtonTest, EveryTimerTickReachesTheOwnerAsCommand90) {
    QVGUI::ImageButton* button = Make({"-1", "-1", "0"});
    // The messages are sent by hand with two unrelated ids, so no timer has to run and the test
    // needs no waiting.
    button->SendMessage(WM_TIMER, 5, 0);
    button->SendMessage(WM_TIMER, 1234, 0);
    // There is no pump before this check, so a posted command would not be counted. It is an
    // ASSERT because the loop below would pass on an empty list.
    ASSERT_EQ(sink->commands.size(), 2u) << "sent at each tick, whatever the timer id";
    for (const auto& c : sink->commands) {
        EXPECT_EQ(c.wParam, 77u);
        EXPECT_EQ(c.lParam, 90);
    }
    delete button;
}

TEST_F(ImageButtonTest, LayoutFieldsAndFontIndex) {
    struct Row {
        std::vector<std::string> classFields;
        long x, y, mode;
        int fontIndex;
    };
    // In these rows the font index is 1 when both coordinates are -1 and -1 as soon as one is set,
    // as {"3", "-1", "4"} shows. A missing field takes its default: -1 for a coordinate, 0 for the
    // mode.
    const Row rows[] = {
        {{}, -1, -1, 0, 1},                   // 10 fields: the raised face, push
        {{"-1"}, -1, -1, 0, 1},               // 11 fields: still none
        {{"3", "4"}, 3, 4, 0, -1},            // 12 fields: coordinates, mode 0
        {{"3", "-1", "4"}, 3, -1, 4, -1},     // 13 fields: the mode
        {{"-1", "-1", "1"}, -1, -1, 1, 1},    // a caption button of mode 1
    };
    for (const Row& row : rows) {
        QVGUI::ImageButton* button = Make(row.classFields);
        EXPECT_EQ(button->m_imageX, row.x);
        EXPECT_EQ(button->m_imageY, row.y);
        EXPECT_EQ(button->m_mode, row.mode);
        EXPECT_EQ(button->GetFontIndex(), row.fontIndex);
        EXPECT_EQ(button->GetStyle() & WS_CLIPCHILDREN, static_cast<DWORD>(WS_CLIPCHILDREN));
        // The window's user data holds the address of the Reader base, which can differ from that
        // of the whole object, so both sides are compared as Reader pointers and not as raw
        // numbers.
        EXPECT_EQ(reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(button->GetSafeHwnd(), GWLP_USERDATA)),
                  static_cast<Reanimation::Reader*>(button));
        EXPECT_EQ(button->GetDlgCtrlID(), 77);
        delete button;
    }
    // The four characters of a record's first field lead to the factory through this table.
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("sipb")), &QVGUI::ImageButton::FromLayout);
}

// A bitmap of three 40 x 20 cells at (8, 4): red (normal), green (pressed), blue (inactive).
class CellBitmap {
public:
    CellBitmap() {
        CDC screen;
        screen.Attach(::CreateCompatibleDC(nullptr));
        bitmap.CreateCompatibleBitmap(&screen, 60, 70);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&bitmap);
        // The white ground leaves a margin round the cells, so a cell copied from a wrong offset
        // at the outer edges shows up as white.
        dc.FillSolidRect(0, 0, 60, 70, RGB(255, 255, 255));
        dc.FillSolidRect(8, 4, 40, 20, RGB(255, 0, 0));
        dc.FillSolidRect(8, 24, 40, 20, RGB(0, 255, 0));
        dc.FillSolidRect(8, 44, 40, 20, RGB(0, 0, 255));
        // GDI allows a bitmap in only one device context at a time, so it is taken out here before
        // others use it and before dc goes.
        dc.SelectObject(old);
    }
    CBitmap bitmap;
};

TEST_F(ImageButtonTest, PaintsTheCellOfItsStateOrTheRaisedFace) {
    // The button gets only the address of this bitmap, so cells is declared outside the loop and
    // lives until after the button is deleted.
    CellBitmap cells;
    QVGUI::ImageButton* button = Make({"8", "4", "0"});
    button->SetAuxValue(&cells.bitmap);
    struct Row {
        void (QVGUI::ImageButton::*operation)();
        COLORREF colour;
    };
    const Row rows[] = {{&QVGUI::ImageButton::SetNormal, RGB(255, 0, 0)},
                        {&QVGUI::ImageButton::SetPressed, RGB(0, 255, 0)},
                        {&QVGUI::ImageButton::SetState2, RGB(0, 0, 255)}};
    // State n shows the cell at y = 4 + 20 * n, so 4, 24 and 44. The two pixels are opposite
    // corners of the 40 x 20 face: a copy shifted by one row or column would put white or a
    // neighbouring cell in one of them.
    for (const Row& row : rows) {
        (button->*row.operation)();
        EXPECT_EQ(qvwin::WindowPixel(button->GetSafeHwnd(), 0, 0), row.colour);
        EXPECT_EQ(qvwin::WindowPixel(button->GetSafeHwnd(), 39, 19), row.colour);
    }
    delete button;

    // Coordinates but no bitmap yet: the raised face with its arrow.
    button = Make({"8", "4", "0"});
    button->m_windowText[0] = 0;  // no caption over the arrow
    button->SetNormal();
    const HWND h = button->GetSafeHwnd();
    const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW), face = ::GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(qvwin::WindowPixel(h, 0, 0), ::GetSysColor(COLOR_3DHILIGHT)) << "outer frame, top-left";
    EXPECT_EQ(qvwin::WindowPixel(h, 39, 19), dark) << "outer frame, bottom-right";
    EXPECT_EQ(qvwin::WindowPixel(h, 1, 1), ::GetSysColor(COLOR_3DLIGHT)) << "inner frame, top-left";
    EXPECT_EQ(qvwin::WindowPixel(h, 38, 18), ::GetSysColor(COLOR_BTNSHADOW)) << "inner frame, bottom-right";
    // The arrow: rows of 7, 5, 3, 1 from (40 - 12, (20 - 5) / 2) = (28, 7).
    const int widths[4] = {7, 5, 3, 1};
    for (int row = 0; row < 4; ++row) {
        // The widest arrow row covers x 28 to 34, so the scan from 26 to 37 also checks the face
        // on both sides. Row 1 covers 29 to 33, and row 3 is the single pixel 31.
        for (int x = 26; x < 38; ++x) {
            const bool in = x >= 28 + row && x < 28 + row + widths[row];
            EXPECT_EQ(qvwin::WindowPixel(h, x, 7 + row), in ? dark : face) << "arrow row " << row << " x " << x;
        }
    }
    button->SetPressed();
    EXPECT_EQ(qvwin::WindowPixel(h, 0, 0), dark) << "pressed: the frame turns";
    EXPECT_EQ(qvwin::WindowPixel(h, 29, 8), dark) << "pressed: the arrow moves one pixel right and down";
    // This is the check that proves the move: (29, 8) was dark before the press too, as the start
    // of arrow row 1, but (28, 7) was the arrow's first pixel and is now bare.
    EXPECT_EQ(qvwin::WindowPixel(h, 28, 7), face);
    delete button;

    // Both coordinates -1: the face without the arrow.
    button = Make({"-1", "-1", "0"});
    button->m_windowText[0] = 0;  // no caption over the place of the arrow
    button->SetNormal();
    // Row 7 is where the arrow would be widest, so one line of pixels is enough to show that it is
    // absent.
    for (int x = 26; x < 38; ++x)
        EXPECT_EQ(qvwin::WindowPixel(button->GetSafeHwnd(), x, 7), face) << "no arrow without coordinates";
    delete button;
}

}  // namespace
