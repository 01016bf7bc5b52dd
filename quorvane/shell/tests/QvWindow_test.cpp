// A sky window: placement, the relays of 4 and 176, window state, the keys, the mouse
// tools, timer 1, the status texts and the view options.
#include <cmath>
#include <cstring>
#include <functional>

#include <fstream>

#include "DocManager.h"
#include "QV4Strings.h"
#include "QvWindow.h"
#include "SettingsData.h"
#include "ShellTest.h"
#include "mfc/CStatusBarCtrl.h"
#include "CmdIds.h"

namespace {

using shell_test::Received;
using shell_test::ShellTest;

// A sky window whose tool panel is stood in for: the current tool is set by the test.
class ToolWindow : public QVGUI::QvWindow {
public:
    using QvWindow::QvWindow;
    // The panel's answers are replaced by a plain field, so a test chooses a tool by assignment
    // before it sends any mouse message.
    long GetCurrentTool() override { return tool; }
    void SelectTool(long t) override { tool = t; }
    // -1 stands for no tool panel, and the context menu test relies on it. The mouse tests set
    // 7002 (direction), 7003 (zoom) or 7004 (measure).
    long tool = -1;
};

// Each test gets one sky window with id 5 and a clock of its own. Tests act on the window by
// messages or Run, pump the queue, then compare what the engine recorded or what the status bar
// shows.
class QvWindowTest : public ShellTest {
protected:
    // The base fixture goes first because the window is built from its app and frame. The clock is
    // replaced before the window exists, so its first messages are already handled in test time.
    void SetUp() override {
        ShellTest::SetUp();
        now = 10000;
        qvwin::SetTickSource([this] { return now; });
        // The id 5 comes back in the caption, in the window field of relayed requests, and as 5 <<
        // 16 (327680) in the address of commands sent straight to the engine.
        window = new ToolWindow(5, app, frame, nullptr, 1);
        qvwin::PumpMessages();
        // Creating and first showing the window has already sent commands, so the log is emptied
        // after the pump and a test counts what it causes itself.
        engine->log.clear();
    }
    // The window goes before the base fixture takes down the app and frame it was built on.
    void TearDown() override {
        delete window;
        ShellTest::TearDown();
    }
    // Runs one action in isolation. The log is emptied first, and the queue is pumped before
    // reading because injected input and posted messages take effect there. Whatever was logged
    // before the call is lost.
    std::vector<Received> RequestsAfter(const std::function<void()>& action) {
        engine->log.clear();
        action();
        qvwin::PumpMessages();
        return engine->Requests();
    }
    // Makes a list of requests comparable in one string. An empty list gives "", which is how a
    // table row says that a key sends nothing; every entry ends in "; ", so expected strings must
    // keep the last one too.
    std::string Lines(const std::vector<Received>& requests) {
        std::string text;
        for (const Received& r : requests)
            text += std::to_string(r.inner) + " " + std::to_string(r.innerType) + " " + std::to_string(r.type) + " " +
                    std::to_string(r.address) + " " + r.payload + "; ";
        return text;
    }
    // Part 1 holds the distance or the field, part 2 the coordinates. The tests pump messages
    // between Run and this call.
    std::string StatusText(int part) {
        return static_cast<const char*>(window->GetStatusBar()->GetText(part));
    }

    // Milliseconds. Time stands still unless a test adds to it or installs a tick source that
    // does.
    DWORD now = 0;
    // Owned by the fixture: made in SetUp and deleted in TearDown, so a test must not destroy it.
    ToolWindow* window = nullptr;
};

TEST_F(QvWindowTest, ANewWindowFillsTheSpaceBelowTheFrameAndShowsItselfOnce) {
    RECT r;
    window->GetWindowRect(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.top, 60) << "it starts at the frame's bottom edge";
    EXPECT_EQ(r.bottom, 740) << "and reaches the bottom of the work area";
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(window->GetStatusBar()->IsWindowVisible());
    RECT bar, client;
    window->GetStatusBar()->GetWindowRect(&bar);
    window->GetClientRect(&client);
    // The bar's rectangle is in screen coordinates and the client's is not, so the client's lower
    // right corner is converted before the two are compared.
    POINT corner{client.right, client.bottom};
    window->ClientToScreen(&corner);
    EXPECT_EQ(bar.bottom, corner.y) << "the status bar lies along the bottom";
    EXPECT_EQ(bar.right - bar.left, client.right);
    char caption[64];
    window->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Sky Window 5");
    EXPECT_TRUE(qvwin::HasOwnFrame(window->GetSafeHwnd()));
    EXPECT_EQ(::GetParent(window->GetSafeHwnd()), frame->GetSafeHwnd()) << "owned by the frame";
    // Maximised, it fills the work area below the frame.
    window->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    qvwin::PumpMessages();
    window->GetWindowRect(&r);
    // Maximising must not move the top to 0, since the window would then cover the main frame,
    // which ends at 60.
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.bottom, 740);
}

TEST_F(QvWindowTest, EngineRequestsLeaveWithThisWindowsId) {
    // The envelope is written with window id 99 on purpose: the relay has to put 5 in its place,
    // or the engine would answer for another window.
    auto* envelope = new CmdDisp::Command(CmdDisp::CmdSetDate, 4, 99, new CmdDisp::TCmdData<long>(7));
    const auto requests = RequestsAfter([&] { window->Run(CmdDisp::CmdEngineRequest, 4, envelope, 0); });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].inner, 80u);
    EXPECT_EQ(requests[0].window, 5u) << "the id written by the panel is replaced";
    EXPECT_EQ(requests[0].payload, "long 7");
    // The envelope stays with the caller after the relay, and it is deleted only when the messages
    // have been pumped.
    delete envelope;
    // A foreign payload is not this handler's.
    CmdDisp::TCmdData<long> foreign(1);
    // Run gives 1 when the payload is not of the type the handler expects, here a bare long in
    // place of an envelope, and 0 when the command was handled.
    EXPECT_EQ(window->Run(CmdDisp::CmdEngineRequest, 4, &foreign, 0), 1);
}

// Notes what a handler in the app is given, so that a direct run and a relayed one can be compared
// field by field.
struct AppRecord {
    unsigned long id = 0;
    long type = 0;
    CmdDisp::CmdData* data = nullptr;
    CmdDisp::CmdDispatcher* app = nullptr;
    long On(unsigned long i, CmdDisp::CmdData* d) {
        id = i;
        // The type is not passed to the handler. It is read from the dispatcher's current run,
        // which describes this command only while the handler is running.
        type = app->CurrentRun()->type;
        data = d;
        return 0;
    }
};

// The same command is run twice, first on the app itself and then through the window's relay. Id,
// type and payload pointer must agree, so a handler in the frame cannot tell the two apart.
TEST_F(QvWindowTest, ACommandForTheMainFrameReachesItAsADirectRunDoes) {
    AppRecord direct, relayed;
    direct.app = relayed.app = app;
    auto* item = new CmdDisp::THandlesrItem<AppRecord>(CmdDisp::CmdShowBriefInfo, &direct, &AppRecord::On);
    app->Insert(CmdDisp::CmdShowBriefInfo, item);
    CmdDisp::TCmdData<SSO_ID> object(SSO_ID(0x706C6E74, 4, "Mars"));
    app->Run(CmdDisp::CmdShowBriefInfo, 4, &object, 0);
    // The first handler is taken out before the second is put in, so the relayed run cannot
    // overwrite what `direct` recorded.
    app->Remove(item);
    app->Insert(CmdDisp::CmdShowBriefInfo,
                new CmdDisp::THandlesrItem<AppRecord>(CmdDisp::CmdShowBriefInfo, &relayed, &AppRecord::On));
    CmdDisp::Command envelope(CmdDisp::CmdShowBriefInfo, 4, 0, nullptr);
    // The payload is put in after construction, by address, because the test compares pointers: a
    // copy would make the last check fail.
    envelope.m_payload = &object;
    EXPECT_EQ(window->Run(CmdDisp::CmdToApplication, 4, &envelope, 0), 0);
    // The payload is a local object, so the envelope has to give it up before it goes out of
    // scope.
    envelope.ReleasePayload();
    EXPECT_EQ(relayed.id, direct.id);
    EXPECT_EQ(relayed.type, direct.type);
    EXPECT_EQ(relayed.data, direct.data) << "the same payload reaches the frame";
    // `relayed` is a local as well, so no handler may still point at it when the test ends.
    app->Remove(39);
}

TEST_F(QvWindowTest, TheNormalRectangleIsKeptWhileMinimisedOrMaximised) {
    window->MoveWindow(100, 120, 500, 400);
    qvwin::PumpMessages();
    // MoveWindow takes a position and a size, while this rectangle has edges: 100 + 500 = 600 and
    // 120 + 400 = 520.
    const RECT normal{100, 120, 600, 520};
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(window->GetWndRect(), normal));
    // The states are 0 normal, 1 minimised and 2 maximised. Each round restores the window at its
    // end, so the second command also starts from the normal state.
    for (UINT command : {SC_MAXIMIZE, SC_MINIMIZE}) {
        window->SendMessage(WM_SYSCOMMAND, command, 0);
        qvwin::PumpMessages();
        EXPECT_EQ(window->GetWndState(), command == SC_MAXIMIZE ? 2 : 1);
        // The rectangle reported here is the one to return to, not the present one, so it must
        // equal `normal` even while the window fills the work area.
        EXPECT_TRUE(same(window->GetWndRect(), normal)) << "state " << int(window->GetWndState());
        window->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        qvwin::PumpMessages();
        EXPECT_EQ(window->GetWndState(), 0);
        EXPECT_TRUE(same(window->GetWndRect(), normal));
    }
}

TEST_F(QvWindowTest, KeysBecomeEngineCommands) {
    // One row per key press. In the view payloads the first number is an angle in radians: W after
    // Shift gives 4.712 (270 degrees), S 3.142 (180), E 1.571 (90) and N 0. The digit keys give
    // their own number, except that 0 gives 10.
    struct Row {
        UINT key;
        bool shift;
        const char* want;  // "inner innerType runType address payload; " per request
    } rows[] = {
        {VK_CAPITAL, false, "82 4 4 0 char 1; "},
        {VK_CAPITAL, true, "82 4 4 0 char 1; "},
        {VK_LEFT, false, "158 4 4 0 char 1; "},
        {VK_RIGHT, true, "158 4 4 0 char -1; "},
        {VK_UP, false, "159 4 4 0 char 1; "},
        {VK_DOWN, false, "159 4 4 0 char -1; "},
        {VK_F7, false, "97 4 4 0 char -1; "},
        {VK_F8, true, "97 4 4 0 char 1; "},
        {'A', false, "95 4 4 0 char -1; "},
        {'A', true, ""},
        {'D', false, "95 4 4 0 char 1; "},
        {'W', false, "94 4 4 0 char 1; "},
        {'W', true, "50 4 4 0 view 4.7123889803845 0 0 1; "},
        {'S', false, "94 4 4 0 char -1; "},
        {'S', true, "50 4 4 0 view 3.1415926535897 0 0 1; "},
        {'E', false, ""},
        {'E', true, "50 4 4 0 view 1.5707963267948 0 0 1; "},
        {'N', true, "50 4 4 0 view 0 0 0 1; "},
        {'V', false, ""},
        {'V', true, "154 4 4 0 view 0 0 0 0; "},
        {'5', false, "64 4 4 0 sso 706c6e74 5; "},
        {'5', true, "90 4 4 0 sso 706c6e74 5; "},
        {'0', false, "64 4 4 0 sso 706c6e74 10; "},
        {0xBD, false, "64 4 4 0 sso 6d6f6f6e 301; "},
        {0xBD, true, "90 4 4 0 sso 6d6f6f6e 301; "},
        {VK_ADD, false, "67 12 12 1 char 1; "},
    };
    for (const Row& row : rows) {
        // Shift goes in as a key message before the key and is let go after it, so no Shift is
        // left over for the next row.
        const auto requests = RequestsAfter([&] {
            if (row.shift)
                window->SendMessage(WM_KEYDOWN, VK_SHIFT, 0);
            window->SendMessage(WM_KEYDOWN, row.key, 0);
            if (row.shift)
                window->SendMessage(WM_KEYUP, VK_SHIFT, 0);
        });
        EXPECT_EQ(Lines(requests), row.want) << "key " << row.key << (row.shift ? " after Shift" : "");
    }
    // Keypad minus goes straight to the engine, addressed to the window.
    engine->log.clear();
    window->SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    // An assertion that stops the test, because the lines below read the last log entry and an
    // empty log has none.
    ASSERT_EQ(engine->Count(67), 1);
    EXPECT_EQ(engine->log.back().type, 12);
    // Commands sent straight to the engine carry the window id in the high word of the address: 5
    // << 16 is 327680. Relayed requests name the window in a field of their own.
    EXPECT_EQ(engine->log.back().address, 5 << 16);
    EXPECT_EQ(engine->log.back().payload, "char -1");
    // Shift is used up by the next key; Space keeps it.
    const auto kept = RequestsAfter([&] {
        // Shift is pressed once for two E keys with Space between. The first E still counts as
        // shifted and sends the east view; the second is a plain E, which sends nothing, so one
        // request is expected in all.
        window->SendMessage(WM_KEYDOWN, VK_SHIFT, 0);
        window->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        window->SendMessage(WM_KEYDOWN, 'E', 0);
        window->SendMessage(WM_KEYDOWN, 'E', 0);
    });
    EXPECT_EQ(Lines(kept), "50 4 4 0 view 1.5707963267948 0 0 1; ");
}

TEST_F(QvWindowTest, StatusTextsOfViewCoordinatesDistanceAndField) {
    // Radians per degree: the payloads are in radians and the texts in degrees or hours.
    const double deg = 3.14159265358979323846 / 180.0;
    // Rows with id 167 use lon, lat and system, where 0 gives RA and Dec, 1 Az and Alt, and 4 Lon
    // and Lat. The 168 row puts its one angle in lon. An hour of RA is 15 degrees, so 5h 34m 32.1s
    // is 83.63375 degrees.
    struct Row {
        unsigned long id;
        double lon, lat;
        std::uint8_t system;
        int part;
        const char* want;
    } rows[] = {
        {167, (5.0 + 34.0 / 60 + 32.1 / 3600) * 15 * deg, -(12.0 + 30.0 / 60) * deg, 0, 2,
         " RA 05h 34m 32.1s | Dec -12\xB0 30' 00.0\""},
        {167, 181.5 * deg, 45.25 * deg, 1, 2, " Az 181\xB0 30' 00.0\" | Alt +45\xB0 15' 00.0\""},
        {167, 10.0 * deg, 1.0 / 3600 * deg, 4, 2, " Lon 010\xB0 00' 00.0\" | Lat +00\xB0 00' 01.0\""},
        {168, (2.0 + 3.0 / 60 + 4.5 / 3600) * deg, 0, 0, 1, " Dist = 02\xB0" "03'04.50\""},
    };
    for (const Row& row : rows) {
        // The id decides the payload's type: a pair of coordinates for 167, a single double for
        // the distance. A handler given the other type would refuse it.
        if (row.id == 167) {
            SphViewCoor v;
            v.lon = row.lon;
            v.lat = row.lat;
            v.frame = row.system;
            CmdDisp::TCmdData<SphViewCoor> payload(v);
            EXPECT_EQ(window->Run(CmdDisp::CmdShowViewCoords, 4, &payload, 0), 0);
        } else {
            CmdDisp::TCmdData<double> payload(row.lon);
            EXPECT_EQ(window->Run(CmdDisp::CmdShowValueA, 4, &payload, 0), 0);
        }
        qvwin::PumpMessages();
        EXPECT_EQ(StatusText(row.part), row.want);
    }
    // 169: the field of the whole sky area (the client above the status bar) from the
    // engine's angle v (centre to a corner): each extent e gives 4 atan(e / d tan(v / 2)),
    // d the half diagonal. The window is sized for a sky of 800 x 600.
    RECT client;
    window->GetClientRect(&client);
    // The bar's height is measured, not assumed, and then added to the outer size so that 600
    // pixels are left above it.
    const int bar = client.bottom - shell_test::StatusBarTop(window);
    window->MoveWindow(0, 60, 800 + 2 * GetSystemMetrics(SM_CXFRAME),
                       600 + bar + 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION));
    qvwin::PumpMessages();
    window->GetClientRect(&client);
    // The expected texts hold for exactly 800 x 600, whose half diagonal is 500 (from 400 and
    // 300), so the test stops here if the frame sizes do not add up.
    ASSERT_EQ(client.right, 800);
    ASSERT_EQ(shell_test::StatusBarTop(window), 600);
    struct Field {
        double vDeg;
        const char* want;
    } fields[] = {
        {50.0, "Field 81.8\xB0 x 62.5\xB0"},   // 81.83 by 62.52 degrees: degrees to a tenth
        {0.5, "Field 48.0' x 36.0'"},           // 0.8000 by 0.6000 degrees: minutes to a tenth
        {0.005, "Field 28.80\" x 21.60\""},     // 0.0080 by 0.0060 degrees: seconds
        {2.44, "Field 3.9\xB0 x 2.9\xB0"},     // 3.90 by 2.93 degrees: tenths, not whole degrees
    };
    // For small angles the field is nearly linear in v: 4 x 0.8 x v / 2 = 1.6 v across and 1.2 v
    // down. So 0.5 degrees gives 0.8 by 0.6, shown as 48.0' x 36.0', and 2.44 gives 3.90 by 2.93.
    for (const Field& f : fields) {
        CmdDisp::TCmdData<double> payload(f.vDeg * deg);
        window->Run(CmdDisp::CmdShowValueB, 4, &payload, 0);
        qvwin::PumpMessages();
        // The reference: 4 atan(300/500 tan(v/2)) and 4 atan(400/500 tan(v/2)).
        const double t = std::tan(f.vDeg * deg / 2);
        // With v = 50 degrees, t is 0.4663. Across, 4 atan(0.3730) is 81.83 degrees; down, 4
        // atan(0.2798) is 62.52.
        const double vertical = 4 * std::atan(0.6 * t) / deg, horizontal = 4 * std::atan(0.8 * t) / deg;
        SCOPED_TRACE(std::to_string(horizontal) + " x " + std::to_string(vertical));
        EXPECT_EQ(StatusText(1), f.want);
    }
    // The field's part holds the widest field and distance texts in the bar's font.
    for (const char* text : {"Field 359.9\xB0 x 359.9\xB0", " Dist = 359\xB0" "59'59.99\""}) {
        RECT part;
        ASSERT_TRUE(window->GetStatusBar()->GetRect(1, &part));
        CClientDC dc(window->GetStatusBar());
        CFont* font = window->GetStatusBar()->GetFont();
        // A new device context does not start with the control's font, so the bar's font is
        // selected before measuring. A bar without a font of its own is measured with the default
        // GUI font.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font ? font->GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
        const long width = dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx;
        ::SelectObject(dc.GetSafeHdc(), old);
        // The text has to fit with 6 pixels to spare, or its end would be cut off at the part's
        // edge.
        EXPECT_LE(width, part.right - part.left - 6) << text;
    }
    CmdDisp::TCmdData<long> foreign(1);
    EXPECT_EQ(window->Run(CmdDisp::CmdShowViewCoords, 4, &foreign, 0), 1);
    EXPECT_EQ(window->Run(CmdDisp::CmdShowValueB, 4, &foreign, 0), 1);
}

TEST_F(QvWindowTest, ViewOptionsFollowTheWindowState) {
    Facetra::SettingsData settings(1, Facetra::FourCC("QDOC"), "Filters.data");
    CmdDisp::TCmdData<Facetra::SettingsData*> give(&settings);
    EXPECT_EQ(window->Run(CmdDisp::CmdSetViewSettings, 4, &give, 0), 0);
    const unsigned long gulc = Facetra::FourCC("gulc"), atef = Facetra::FourCC("atef"),
                        mkwy = Facetra::FourCC("mkwy");
    // State 0 means the option is not available; 1 and 2 are the two positions a toggle moves
    // between. The option must not start at 0, or the flips below would show nothing.
    const long mkwyBefore = window->GetCommandState(mkwy);
    EXPECT_NE(mkwyBefore, 0);
    // State 2 takes two of the options away and leaves the third alone. State 0 comes last because
    // the toggles after the loop need the options back.
    for (short state : {short(2), short(0)}) {
        CmdDisp::TCmdData<short> s(state);
        EXPECT_EQ(window->Run(CmdDisp::CmdSetWindowState16, 4, &s, 0), 0);
        EXPECT_EQ(window->GetWindowState16(), state);
        if (state != 0) {
            EXPECT_EQ(window->GetCommandState(gulc), 0);
            EXPECT_EQ(window->GetCommandState(atef), 0);
            EXPECT_EQ(window->GetCommandState(mkwy), mkwyBefore);
        } else {
            EXPECT_NE(window->GetCommandState(gulc), 0);
            EXPECT_NE(window->GetCommandState(atef), 0);
        }
    }
    // A toggle sends 100 and flips the state; twice restores it.
    const auto first = RequestsAfter([&] { window->ToggleViewOption(mkwy); });
    EXPECT_EQ(Lines(first), "100 4 4 0 int 0; ");
    EXPECT_EQ(window->GetCommandState(mkwy), mkwyBefore == 2 ? 1 : 2);
    const auto second = RequestsAfter([&] { window->ToggleViewOption(mkwy); });
    EXPECT_EQ(Lines(second), "100 4 4 0 int 0; ");
    // Two flips have to end on the state read at the start, for example 2, 1, 2.
    EXPECT_EQ(window->GetCommandState(mkwy), mkwyBefore);
}

TEST_F(QvWindowTest, PaintAndSizeWaitForTheEngineAndTellItTheView) {
    engine->log.clear();
    // The move provokes the size messages and the invalidation a paint. Both are handled in the
    // one pump, and each command may be sent more than once, hence the "at least" checks.
    window->MoveWindow(10, 80, 640, 480);
    window->Invalidate();
    qvwin::PumpMessages();
    EXPECT_GE(engine->Count(61), 1);
    EXPECT_GE(engine->Count(59), 1);
    EXPECT_GE(engine->Count(68), 1);
    for (const Received& r : engine->log) {
        if (r.id == 59 || r.id == 61 || r.id == 68) {
            EXPECT_EQ(r.address, 5 << 16) << r.id;
        }
    }
    // The engine's view is the sky area: the client above the status bar.
    RECT client;
    window->GetClientRect(&client);
    const int sky = shell_test::StatusBarTop(window);
    EXPECT_LT(sky, client.bottom) << "the status bar takes the client's bottom";
    EXPECT_GT(sky, client.bottom - 40);
    // The payload names the sky area's width and height, then the full-screen width and height.
    // The second number is the status bar's top, not the client's bottom.
    std::string want = "rect " + std::to_string(client.right) + " " + std::to_string(sky) + " " +
                       std::to_string(GetSystemMetrics(SM_CXFULLSCREEN)) + " " +
                       std::to_string(GetSystemMetrics(SM_CYFULLSCREEN));
    std::string got;
    // Sizing may send 59 several times; the last one is kept, as it describes the final size.
    for (const Received& r : engine->log)
        if (r.id == 59)
            got = r.payload;
    EXPECT_EQ(got, want);
    // While the engine prints, a paint message is validated without asking the engine.
    g_bPrinting = true;
    engine->log.clear();
    window->Invalidate();
    qvwin::PumpMessages();
    // The flag is global, so it is cleared before the checks: left set, it would keep later paints
    // from reaching the engine.
    g_bPrinting = false;
    EXPECT_EQ(engine->Count(68), 0);
    RECT update;
    // No update region may remain. Windows repeats WM_PAINT for as long as one exists, so a paint
    // that is skipped without validating would come back endlessly.
    EXPECT_FALSE(GetUpdateRect(window->GetSafeHwnd(), &update, FALSE));
}

// ---------------------------------------------------------------- mouse tools

class MouseToolTest : public QvWindowTest {
protected:
    void SetUp() override {
        QvWindowTest::SetUp();
        window->MoveWindow(0, 60, 800, 600);
        qvwin::PumpMessages();
        RECT c;
        window->GetClientRect(&c);
        // The height stops at the status bar, and the centre points that the tests expect are half
        // of these two numbers.
        client = SIZE{c.right, shell_test::StatusBarTop(window)};  // the sky area
    }
    // Tests think in client coordinates, while the injected input takes screen ones.
    POINT Screen(int x, int y) {
        POINT p{x, y};
        window->ClientToScreen(&p);
        return p;
    }
    // Does not pump, so a press and its release can both be waiting in the queue when the window
    // handles the press. The click tests depend on that; callers that need the press handled first
    // pump themselves.
    void Button(int x, int y, bool down) {
        const POINT p = Screen(x, y);
        qvwin::InjectMouseButton(p.x, p.y, 0, down);
    }
    void Move(int x, int y) {
        const POINT p = Screen(x, y);
        qvwin::InjectMouseMove(p.x, p.y);
        qvwin::PumpMessages();
    }
    // The engine requests of an action, without the pointer reports (63) and the first
    // tick's 102.
    std::string ToolRequests(const std::function<void()>& action) {
        std::vector<Received> kept;
        for (const Received& r : RequestsAfter(action))
            if (r.inner != 63 && r.inner != 102)
                kept.push_back(r);
        return Lines(kept);
    }
    // The press is pumped before the pointer moves, so the tool has started by then. The pointer
    // goes by way of the midpoint, which makes two moves: (100, 100) to (180, 140) passes (140,
    // 120). The release is left for the caller's pump.
    void Drag(POINT from, POINT to) {
        Button(from.x, from.y, true);
        qvwin::PumpMessages();
        Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        Move(to.x, to.y);
        Button(to.x, to.y, false);
    }
    SIZE client{0, 0};
};

TEST_F(MouseToolTest, ASingleClickIsAnsweredAfterTheDoubleClickTime) {
    // Each reading of the clock moves it on by 20 ms. The wait for a second press happens inside
    // the message pump, where the test cannot advance the time itself, so a clock standing still
    // would not let it end.
    qvwin::SetTickSource([this] { return now += 20; });
    const DWORD start = now;
    const std::string got = ToolRequests([&] {
        Button(120, 90, true);
        Button(120, 90, false);
    });
    EXPECT_EQ(got, "72 4 4 0 point 120 90; ");
    EXPECT_GE(now - start, GetDoubleClickTime()) << "the click waited for a second press";
}

TEST_F(MouseToolTest, ADoubleClickSendsOnlyTheCentring) {
    bool second = false;
    const DWORD start = now;
    // The second click has to arrive while the window is waiting inside its handling of the first,
    // and the clock is the one thing of the test's that runs then. It therefore injects the click
    // at the first reading 100 ms or more after the start.
    qvwin::SetTickSource([&, this] {
        now += 20;
        if (!second && now >= start + 100) {
            // Set before the buttons are injected, so the click is added once however often the
            // clock is read.
            second = true;
            Button(200, 150, true);
            Button(200, 150, false);
        }
        return now;
    });
    const std::string got = ToolRequests([&] {
        Button(200, 150, true);
        Button(200, 150, false);
    });
    // The single click's 72 must be absent: had it been sent at the first press, the sky would
    // react to the click and then centre as well.
    EXPECT_EQ(got, "62 4 4 0 point 200 150; ");
}

TEST_F(MouseToolTest, TheZoomToolZoomsToABandOrOneStepAtThePoint) {
    window->tool = 7003;
    qvwin::SetTickSource([this] { return now += 100; });
    // A band: the rectangle of the window's shape centred on the press, out with Alt.
    const double ratio = double(client.cx) / client.cy;
    // The band keeps the window's shape and still reaches the release point, so the larger need
    // decides. With a ratio of 1.5, 20 down needs 30 across; 60 is more, so the half width is 60
    // and the half height 60 / 1.5 = 40.
    const long dx = 60, dy = 20;
    long hw, hh;
    if (dx <= dy * ratio) {
        hw = static_cast<long>(dy * ratio);
        hh = dy;
    } else {
        hw = dx;
        hh = static_cast<long>(dx / ratio);
    }
    EXPECT_EQ(ToolRequests([&] { Drag({300, 200}, {300 + dx, 200 + dy}); }),
              "66 4 4 0 rect 300 200 " + std::to_string(hw) + " " + std::to_string(hh) + "; ");
    // A band of 10 pixels or less, or no move at all: one step at the release point.
    EXPECT_EQ(ToolRequests([&] { Drag({300, 200}, {304, 203}); }), "174 24 24 1 rect 304 203 1 1; ");
    // Press and release at one point with no move between must give the same single step as a tiny
    // drag.
    EXPECT_EQ(ToolRequests([&] {
                  Button(310, 210, true);
                  Button(310, 210, false);
              }),
              "174 24 24 1 rect 310 210 1 1; ");
    // Alt held: out.
    qvwin::InjectKeyEvent(VK_MENU, true);
    // The Alt key has to be handled before the drag starts, as the tool looks at it to choose the
    // direction. Out is told by negative sizes, with the point unchanged.
    qvwin::PumpMessages();
    EXPECT_EQ(ToolRequests([&] { Drag({300, 200}, {304, 203}); }), "174 24 24 1 rect 304 203 -1 -1; ");
    EXPECT_EQ(ToolRequests([&] { Drag({300, 200}, {300 + dx, 200 + dy}); }),
              "66 4 4 0 rect 300 200 " + std::to_string(-hw) + " " + std::to_string(-hh) + "; ");
    // Alt is let go again so that it does not stay down for whatever runs next.
    qvwin::InjectKeyEvent(VK_MENU, false);
    qvwin::PumpMessages();
}

TEST_F(MouseToolTest, TheMeasureToolMeasuresAndNeverZooms) {
    window->tool = 7004;
    qvwin::SetTickSource([this] { return now += 100; });
    // Each of the two moves measures from the press point, first to the midpoint (140, 120) and
    // then to the end. The release adds nothing, and no 66 or 174 appears.
    const std::string got = ToolRequests([&] { Drag({100, 100}, {180, 140}); });
    EXPECT_EQ(got, "71 4 4 0 rect 100 100 140 120; 71 4 4 0 rect 100 100 180 140; ");
}

TEST_F(MouseToolTest, TheDirectionToolDragsTheSky) {
    window->tool = 7002;
    qvwin::SetTickSource([this] { return now += 100; });
    const long cx = client.cx / 2, cy = client.cy / 2;
    // The sky follows the hand, so the new centre is the old one minus the movement. From (100,
    // 100) to (110, 95) is +10, -5, giving cx - 10, cy + 5. The release at (130, 90) brings
    // another +20, -5 without a move before it. 185 goes out with 1 before the first step and with
    // 0 before the last.
    const std::string got = ToolRequests([&] {
        Button(100, 100, true);
        qvwin::PumpMessages();
        Move(110, 95);
        Button(130, 90, false);
    });
    EXPECT_EQ(got, "185 4 4 0 long 1; 62 4 4 0 point " + std::to_string(cx - 10) + " " + std::to_string(cy + 5) +
                       "; 185 4 4 0 long 0; 62 4 4 0 point " + std::to_string(cx - 20) + " " +
                       std::to_string(cy + 5) + "; ");
}

TEST_F(MouseToolTest, LeavingTheWindowSendsTheCentreOnceAndStopsTheTimer) {
    Move(50, 50);
    engine->log.clear();
    // A second passes so that the timer falls due with the pointer inside; the still pointer must
    // not be reported again.
    now += 1000;
    qvwin::PumpMessages();
    for (const Received& r : engine->Requests()) {
        EXPECT_NE(r.inner, 63u) << "the pointer is inside";
    }
    SetCursorPos(2000, 2000);
    now += 1000;
    qvwin::PumpMessages();
    // A second round gives the timer another chance to fire. If it had not been stopped, the
    // centre would be sent twice.
    now += 1000;
    qvwin::PumpMessages();
    std::vector<Received> centre;
    for (const Received& r : engine->Requests())
        if (r.inner == 63)
            centre.push_back(r);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0].payload, "point " + std::to_string(client.cx / 2) + " " + std::to_string(client.cy / 2));
}

// The items of a pop-up menu as "id text" lines ("-" a separator, "[x]" checked, a
// submenu's items indented after its title).
std::string MenuItems(HMENU menu, const std::string& indent = "") {
    std::string out;
    // Items are read by position, because separators and submenus have no command id to look them
    // up by.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            out += indent + "-\n";
            continue;
        }
        // A submenu's title has no id to print, so it is written alone and its items follow two
        // spaces further in.
        if (HMENU sub = GetSubMenu(menu, i)) {
            out += indent + text + "\n" + MenuItems(sub, indent + "  ");
            continue;
        }
        out += indent + std::to_string(GetMenuItemID(menu, i)) + " " + text + ((state & MF_CHECKED) ? " [x]" : "") + "\n";
    }
    return out;
}

TEST_F(QvWindowTest, TheContextMenuOffersToolsPanelsFindTheDiaryAndTheDictionary) {
    std::string shown;
    // The hook takes the place of the user: it is handed the menu, notes its items and returns 0,
    // which chooses nothing, so no command follows.
    qvwin::SetMenuHook([&](HMENU menu, int, int) {
        shown = MenuItems(menu);
        return 0u;
    });
    window->tool = 7003;
    window->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(shown,
              "33046 Select Object tool\n33047 Change Direction tool\n33048 Change Zoom tool [x]\n33049 Measure tool\n-\n"
              "32954 Time Panel\n32955 Location Panel\n32956 View Panel\n-\n32774 Sky Filters\n32869 Find...\n-\n"
              "Sky Diary\n  32962 Events\n  32963 Planets\n  32964 Eclipses\n  32965 Conjunctions\n32892 Dictionary\n");
    // Without a tool panel the tools are not offered.
    window->tool = -1;
    window->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(40, 40));
    // The first 16 characters are enough: the list now begins with the panels, so neither the four
    // tools nor their separator came before them.
    EXPECT_EQ(shown.substr(0, 16), "32954 Time Panel");
}

TEST_F(QvWindowTest, TheWindowFollowsItsOwnerBackInItsOwnState) {
    window->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    qvwin::PumpMessages();
    // An owned window is hidden with its owner but is not itself minimised, so it has to keep its
    // own state for the way back.
    frame->ShowWindow(SW_MINIMIZE);
    qvwin::PumpMessages();
    EXPECT_FALSE(window->IsWindowVisible()) << "hidden with its owner";
    frame->ShowWindow(SW_RESTORE);
    qvwin::PumpMessages();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(window->IsZoomed()) << "back maximised, as its state says";
}

TEST_F(QvWindowTest, ADamagedFormatInTheStringTableFallsBackToTheBuiltInText) {
    const std::string table = std::string(QUORVANE_TEST_BINARY_DIR) + "/damaged_strings.txt";
    {
        // The stream has a block of its own so that the file is written and closed before the
        // string table reads it.
        std::ofstream out(table);
        // Each line is wrong for printf in a different way: %s would take a number for a pointer,
        // %n would write through one, and a lone %d has no place for the second extent.
        out << "7221 RA %s %s %s\n7222 Dec %n\n7227 Field %d\n";
    }
    Facetra::QV4Strings damaged(table.c_str());
    SphViewCoor v;
    v.lon = 0.5;
    v.lat = 0.25;
    CmdDisp::TCmdData<SphViewCoor> coords(v);
    window->Run(CmdDisp::CmdShowViewCoords, 4, &coords, 0);
    CmdDisp::TCmdData<double> field(0.5);
    window->Run(CmdDisp::CmdShowValueB, 4, &field, 0);
    qvwin::PumpMessages();
    // 0.5 radians is 28.648 degrees, or 1.910 hours: 01h 54m. The latitude of 0.25 radians is
    // 14.324 degrees: 14 degrees 19 minutes.
    EXPECT_EQ(StatusText(2).substr(0, 12), " RA 01h 54m ") << "the built-in format, not the damaged one";
    EXPECT_NE(StatusText(2).find("Dec +14\xB0 19'"), std::string::npos) << StatusText(2);
    EXPECT_EQ(StatusText(1).substr(0, 6), "Field ");
    EXPECT_NE(StatusText(1).find(" x "), std::string::npos) << StatusText(1);
    EXPECT_EQ(StatusText(1).find('%'), std::string::npos) << StatusText(1);
    // The string table is shared by static state, so it is ended here and the tests that follow do
    // not meet the damaged one.
    Facetra::QV4Strings::Done();
}

TEST(SkyWindowResources, TheHandCursorsOfTheDirectionToolHaveTheirHotSpotInThePalm) {
    for (int id : {184, 186}) {
        const qvwin::CursorImage* hand = qvwin::FindCursorImage(id);
        ASSERT_NE(hand, nullptr) << id;
        EXPECT_EQ(hand->width, 16) << id;
        // Both bounds are asserted first, because the hot spot is then used as an index into the
        // pixels.
        ASSERT_LT(hand->hotX, hand->width);
        ASSERT_LT(hand->hotY, hand->height);
        // Pixels lie row by row, so the index is y * width + x. The value 2 is the white of the
        // hand and 0 an empty pixel.
        EXPECT_EQ(hand->pixels[static_cast<std::size_t>(hand->hotY * hand->width + hand->hotX)], 2)
            << "cursor " << id << ": the hot spot lies on the white of the hand";
    }
    // The open hand is taller: its fingers reach the top rows the closed one leaves empty.
    const qvwin::CursorImage* open = qvwin::FindCursorImage(184);
    const qvwin::CursorImage* closed = qvwin::FindCursorImage(186);
    auto topRow = [](const qvwin::CursorImage* c) {
        for (int y = 0; y < c->height; ++y)
            for (int x = 0; x < c->width; ++x)
                if (c->pixels[static_cast<std::size_t>(y * c->width + x)] != 0)
                    return y;
        // An image with no drawn pixel gives its height, one past the last row.
        return c->height;
    };
    // Rows count from the top, so the smaller number belongs to the taller hand.
    EXPECT_LT(topRow(open), topRow(closed));
}

}  // namespace
