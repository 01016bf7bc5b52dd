// The program headless: the application object started as the program starts it (with the
// engine, the installation tree of the build and empty configuration folders), its main
// frame with the welcome panel, command texts, recent workspaces, closing, menu states,
// the Window and recent menus, accelerators, the main timer and the exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <cairo.h>
#include "CMainFrame.h"
#include "CWndSoundView.h"
#include "CQV_ClientApp.h"
#include "CmdDispatcher.h"
#include "QvWindow.h"
#include "SkyDocument.h"
#include "DocManager.h"
#include "FindFormat.h"
#include "IDXFile.h"
#include "KWDIndex.h"
#include "Keyword.h"
#include "Command.h"
#include "MainTimer.h"
#include "PayloadTypes.h"
#include "ProgramFixture.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "WelcomePanel.h"
#include "WndManager.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace {

namespace fs = std::filesystem;

// Records the commands of some ids that reach the application dispatcher.
struct Recorder {
    std::vector<std::string> seen;
    long OnAny(unsigned long id, CmdDisp::CmdData* data) {
        std::string text = std::to_string(id);
        if (auto* s = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(data))
            text += " sso " + std::to_string(s->m_value.kind) + " " + std::to_string(s->m_value.number);
        else if (auto* c = dynamic_cast<CmdDisp::TCmdData<char>*>(data))
            text += " char " + std::to_string(static_cast<int>(c->m_value));
        else if (auto* p = dynamic_cast<CmdDisp::TCmdData<char*>*>(data))
            text += std::string(" text ") + (p->m_value ? p->m_value : "");
        seen.push_back(text);
        return 1;  // the engine and the frame still take it
    }
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qvprogram-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        UsePrivateFolders(dir_);
        qvwin::SelectDisplay(qvwin::Display::headless);
        // The start logo and the introduction play for real, on a clock that runs two seconds
        // a tick.
        CWndSoundView::SetClock([t = std::uint64_t(0)]() mutable { return t += 2000; });
        qvwin::ClearMessageBoxLog();
        qvwin::SetMessageBoxHook([this](const qvwin::MessageBoxRecord& r) {
            boxes.push_back(r.text);
            return answer;
        });
        qvwin::SetIdleHook(CancelHomeLocation);
    }
    void TearDown() override {
        Stop();
        qvwin::SetMessageBoxHook(nullptr);
        qvwin::SetIdleHook(nullptr);
        qvwin::SetFileDialogHook(nullptr);
        qvwin::SetTickSource(nullptr);
        CMainFrame::GetServices() = CMainFrame::Services{};
        CWndSoundView::SetClock(nullptr);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) unsetenv(v);
        fs::remove_all(dir_);
    }
    // Starts the program with the arguments, as main does.
    CMainFrame* Start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), "quorvane");
        argv_.clear();
        for (std::string& a : args) argv_.push_back(a.data());
        argv_.push_back(nullptr);
        AfxSetCommandLine(static_cast<int>(args.size()), argv_.data());
        app_ = std::make_unique<CQV_ClientApp>();
        started_ = app_->InitInstance();
        EXPECT_TRUE(started_);
        qvwin::PumpMessages();
        return dynamic_cast<CMainFrame*>(app_->m_pMainWnd);
    }
    void Stop() {
        if (!app_) return;
        if (app_->m_pMainWnd && app_->m_pMainWnd->m_hWnd) app_->m_pMainWnd->DestroyWindow();
        qvwin::PumpMessages();
        app_->ExitInstance();
        app_.reset();
        // The main frame's end asked the loop to quit; the next start begins afresh.
        MSG quit;
        while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    long Text(CMainFrame* f, const std::string& text, const std::string& name = "") {
        std::string t = text, n = name;
        CmdDisp::TCmdData<tPoint<long>> payload(tPoint<long>{reinterpret_cast<long>(t.c_str()), reinterpret_cast<long>(n.c_str())});
        return f->GetDispatcher()->Run(CmdDisp::CmdRunCommandText, 4, &payload, 0);
    }
    // Starts the program, makes a new workspace and saves it under path (Save As).
    CMainFrame* StartAndSaveAs(const std::string& path) {
        CMainFrame* f = Start();
        ::SendMessage(f->m_hWnd, WM_COMMAND, 32872, 0);
        qvwin::PumpMessages();
        qvwin::SetFileDialogHook([path](bool, OPENFILENAME& ofn) {
            std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", path.c_str());
            return true;
        });
        ::SendMessage(f->m_hWnd, WM_COMMAND, 32863, 0);
        return f;
    }
    void Record(CMainFrame* f, std::initializer_list<unsigned long> ids) {
        for (unsigned long id : ids)
            f->GetDispatcher()->Insert(id, new CmdDisp::THandlesrItem<Recorder>(static_cast<std::uint32_t>(id), &rec, &Recorder::OnAny));
    }
    std::string Registry() {
        std::ifstream in(qvwin::RegistryFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    UINT State(CMainFrame* f, UINT menuIndex, UINT id) {
        HMENU sub = ::GetSubMenu(::GetMenu(f->m_hWnd), static_cast<int>(menuIndex));
        ::SendMessage(f->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), menuIndex);
        return ::GetMenuState(sub, id, MF_BYCOMMAND);
    }

    fs::path dir_;
    std::unique_ptr<CQV_ClientApp> app_;
    std::vector<char*> argv_;
    bool started_ = false;
    std::vector<std::string> boxes;
    int answer = IDOK;
    Recorder rec;
};

TEST_F(Program, FirstStartShowsTheStripWithItsMenuAndTheWelcomePanelAndStoresTheDefaults) {
    CMainFrame* f = Start();
    ASSERT_NE(nullptr, f);
    // The strip across the top of the screen: caption, menu bar and frame, nothing more.
    RECT r;
    f->GetWindowRect(&r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(::GetSystemMetrics(SM_CXFULLSCREEN), r.right);
    EXPECT_EQ(::GetSystemMetrics(SM_CYMENU) + 2 * ::GetSystemMetrics(SM_CYDLGFRAME) + ::GetSystemMetrics(SM_CYCAPTION),
              r.bottom);
    EXPECT_EQ(9, ::GetMenuItemCount(::GetMenu(f->m_hWnd)));
    char cls[64];
    ::GetClassName(f->m_hWnd, cls, sizeof cls);
    EXPECT_STREQ("QV4WindowClass", cls);
    // The welcome panel, its check box on, the last-workspace button off.
    ASSERT_NE(nullptr, f->GetWelcomePanel());
    EXPECT_EQ(BST_CHECKED, ::SendMessage(::GetDlgItem(f->GetWelcomePanel()->m_hWnd, 54), BM_GETCHECK, 0, 0));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(f->GetWelcomePanel()->m_hWnd, 405)));
    EXPECT_EQ(1, g_bShowWelcomeAtStart);
    std::string reg = Registry();
    EXPECT_NE(std::string::npos, reg.find("\"StartupCheck\" = sz \"ON\""));
    EXPECT_NE(std::string::npos, reg.find("[SOFTWARE\\Kelto Multimedia\\Quorvane 4\\HomeLocation]"));
    qvwin::SaveWindowPng(f->m_hWnd, std::string(QUORVANE_TEST_BINARY_DIR) + "/program_strip.png");
    qvwin::SaveWindowPng(f->GetWelcomePanel()->m_hWnd, std::string(QUORVANE_TEST_BINARY_DIR) + "/program_welcome.png");
    // The desktop entry and the file type of workspaces come with the installation: the
    // program writes none of its own.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "applications"));
    EXPECT_FALSE(fs::exists(dir_ / "data" / "mime"));
}

TEST_F(Program, WelcomeSettingDecidesAtStartButTheMenuAlwaysOpensIt) {
    // "on" in lower case is not "ON".
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                            nullptr, &key, nullptr));
    RegSetValueEx(key, "StartupCheck", 0, REG_SZ, reinterpret_cast<const BYTE*>("on"), 2);
    RegCloseKey(key);
    CMainFrame* f = Start();
    EXPECT_EQ(nullptr, f->GetWelcomePanel());
    EXPECT_EQ(0, g_bShowWelcomeAtStart);
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32917, 0);
    ASSERT_NE(nullptr, f->GetWelcomePanel());
    HWND box = ::GetDlgItem(f->GetWelcomePanel()->m_hWnd, 54);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessage(box, BM_GETCHECK, 0, 0));
    // Checking it writes "ON"; unchecking "OFF".
    ::SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessage(f->GetWelcomePanel()->m_hWnd, WM_COMMAND, 54, 0);
    EXPECT_NE(std::string::npos, Registry().find("\"StartupCheck\" = sz \"ON\""));
    ::SendMessage(box, BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessage(f->GetWelcomePanel()->m_hWnd, WM_COMMAND, 54, 0);
    EXPECT_NE(std::string::npos, Registry().find("\"StartupCheck\" = sz \"OFF\""));
    EXPECT_EQ(0, g_bShowWelcomeAtStart);
    // Button 411 closes the panel; the frame lets it go on command 31.
    ::SendMessage(f->GetWelcomePanel()->m_hWnd, WM_COMMAND, 411, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(nullptr, f->GetWelcomePanel());
    Stop();
    CMainFrame* again = Start();
    EXPECT_EQ(nullptr, again->GetWelcomePanel());
}

TEST_F(Program, CommandTexts) {
    CMainFrame* f = Start();
    Record(f, {64, 82, 500});
    CWnd* browser = nullptr;
    std::string link;
    CMainFrame::GetServices().makeBrowser = [&](CMainFrame*, bool, CmdDisp::CmdDispatcher*) -> CWnd* {
        browser = new CWnd;
        browser->CreateEx(0, nullptr, "Encyclopaedia", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
        return browser;
    };
    CMainFrame::GetServices().openLink = [&](CWnd*, const char* l) { link = l; };

    // "82" with no window: a new workspace is made, then view mode 48 goes to its window.
    EXPECT_EQ(0, Text(f, "82"));
    EXPECT_STREQ("82", g_szPendingCommandText);
    qvwin::PumpMessages();
    ASSERT_EQ(1, f->GetWndManager()->GetCount());
    EXPECT_EQ((std::vector<std::string>{"82 char 48"}), rec.seen);
    EXPECT_STREQ("", g_szPendingCommandText);

    // Mars, then a page of the encyclopaedia.
    rec.seen.clear();
    EXPECT_EQ(1, Text(f, "64 1886154356 4;500 dict:12"));
    EXPECT_EQ((std::vector<std::string>{"64 sso 1886154356 4", "500 text dict:12"}), rec.seen);
    EXPECT_EQ("dict:12", link);

    // An unknown second id: the first runs, the answer is 0.
    rec.seen.clear();
    EXPECT_EQ(0, Text(f, "64 1886154356 5;12345 1"));
    EXPECT_EQ((std::vector<std::string>{"64 sso 1886154356 5"}), rec.seen);
    // A command without a number takes the previous command's id.
    rec.seen.clear();
    EXPECT_EQ(1, Text(f, "500 a;b"));
    EXPECT_EQ((std::vector<std::string>{"500 text a", "500 text b"}), rec.seen);

    // Beyond the bounds nothing runs: 1024 characters, an eleventh command, a fifteenth number.
    rec.seen.clear();
    EXPECT_EQ(0, Text(f, "82" + std::string(1022, ' ')));
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "82;";
    EXPECT_EQ(0, Text(f, eleven));
    EXPECT_EQ(0, Text(f, "82 1 2 3 4 5 6 7 8 9 10 11 12 13 14"));
    EXPECT_EQ(1, Text(f, "82 1 2 3 4 5 6 7 8 9 10 11 12 13"));
    EXPECT_EQ((std::vector<std::string>{"82 char 48"}), rec.seen);
}

TEST_F(Program, RecentWorkspacesAreKeptInTheRegistryFiveAtMost) {
    CMainFrame* f = Start();
    f->AddRecentWorkspace("/sky/a.ws");
    f->AddRecentWorkspace("/sky/a.ws");
    EXPECT_EQ((std::deque<std::string>{"/sky/a.ws"}), f->GetRecentWorkspaces());  // once
    char title[128];
    f->GetWindowText(title, sizeof title);
    EXPECT_STREQ("Quorvane 4 : a.ws", title);
    for (const char* p : {"/sky/b.ws", "/sky/c.ws", "/sky/d.ws", "/sky/e.ws", "/sky/f.ws"}) f->AddRecentWorkspace(p);
    ASSERT_EQ(5u, f->GetRecentWorkspaces().size());
    EXPECT_EQ("/sky/f.ws", f->GetRecentWorkspaces().front());
    EXPECT_EQ("/sky/b.ws", f->GetRecentWorkspaces().back());  // the oldest went
    f->AddRecentWorkspace("/sky/b.ws");
    f->AddRecentWorkspace("/sky/e.ws");
    // The File menu: item 14 is a pop-up of full paths.
    HMENU file = ::GetSubMenu(::GetMenu(f->m_hWnd), 0);
    ::SendMessage(f->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    HMENU recent = ::GetSubMenu(file, 14);
    ASSERT_NE(nullptr, recent);
    char text[64];
    ::GetMenuString(recent, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("/sky/e.ws", text);
    ::GetMenuString(recent, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("/sky/b.ws", text);  // opened again: moved to the top, not added twice
    EXPECT_EQ(5, ::GetMenuItemCount(recent));
    Stop();
    // The next start reads the list back, and the welcome panel offers the last one.
    CMainFrame* again = Start();
    EXPECT_EQ(5u, again->GetRecentWorkspaces().size());
    EXPECT_EQ("/sky/e.ws", again->GetRecentWorkspaces().front());
    ASSERT_NE(nullptr, again->GetWelcomePanel());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(again->GetWelcomePanel()->m_hWnd, 405)));
    EXPECT_STREQ("/sky/e.ws", g_szLastWorkspace);
}

TEST_F(Program, MenuStatesWithAndWithoutWindows) {
    CMainFrame* f = Start();
    // The recent item is grey while the list is empty.
    EXPECT_TRUE(State(f, 0, 5100) & MF_GRAYED);
    struct Row {
        UINT menu, id;
        bool withNone, withOne;
    };
    const Row rows[] = {
        {0, 32872, true, true},  {0, 32775, true, true},  {0, 32873, false, true}, {0, 32776, false, true},
        {0, 32863, false, true}, {0, 32995, false, false}, {0, 32771, false, true}, {7, 57651, false, true},
        {7, 57652, false, true}, {8, 32917, true, true},  {3, 32869, true, true},  {3, 32876, false, true},
    };
    for (const Row& r : rows) EXPECT_EQ(!r.withNone, (State(f, r.menu, r.id) & MF_GRAYED) != 0) << r.id;
    // Save does nothing without windows: no dialog.
    int dialogs = 0;
    qvwin::SetFileDialogHook([&](bool, OPENFILENAME&) {
        ++dialogs;
        return false;
    });
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32776, 0);
    EXPECT_EQ(0, dialogs);
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32872, 0);
    qvwin::PumpMessages();
    ASSERT_EQ(1, f->GetWndManager()->GetCount());
    for (const Row& r : rows) EXPECT_EQ(!r.withOne, (State(f, r.menu, r.id) & MF_GRAYED) != 0) << r.id;
    // The welcome panel closed after New Workspace.
    EXPECT_EQ(nullptr, f->GetWelcomePanel());
    // Saving the untitled workspace asks for a name.
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32776, 0);
    EXPECT_EQ(1, dialogs);
}

TEST_F(Program, WindowMenuListsTheWindowsWithTheActiveOneMarked) {
    CMainFrame* f = Start();
    for (int i = 0; i < 3; ++i) ::SendMessage(f->m_hWnd, WM_COMMAND, i == 0 ? 32872 : 32771, 0);
    qvwin::PumpMessages();
    ASSERT_EQ(3u, f->GetWindowList().size());
    HMENU window = ::GetSubMenu(::GetMenu(f->m_hWnd), 7);
    ::SendMessage(f->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window), 7);
    ASSERT_EQ(12, ::GetMenuItemCount(window));
    const long active = f->GetActiveId();
    for (int p = 9; p < 12; ++p) {
        const long id = f->GetWindowList()[static_cast<size_t>(p - 9)].id;
        EXPECT_EQ(static_cast<UINT>(5000 + id), ::GetMenuItemID(window, p));
        char text[64];
        ::GetMenuString(window, static_cast<UINT>(p), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ("Sky Window " + std::to_string(id), std::string(text));
        EXPECT_EQ(id == active, (::GetMenuState(window, static_cast<UINT>(p), MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    // Choosing the first window's item makes it active.
    const long first = f->GetWindowList()[0].id;
    ::SendMessage(f->m_hWnd, WM_COMMAND, static_cast<WPARAM>(5000 + first), 0);
    EXPECT_EQ(first, f->GetWndManager()->GetActiveWindowId());
}

const QvDoc::DocState& StateOf(CMainFrame* f) {
    QVGUI::QvWindow* w = f->GetWndManager()->GetActiveWindow();
    return f->GetDocManager()->Document(static_cast<long>(w->GetWindowId()))->State();
}

// The command text of an action (by its caption: "Center on", "Lock on", ...) that the find
// dialog offers on a keyword of a category, as the dialog hands it to the frame.
std::string FindAction(const std::string& category, const std::string& keyword, const std::string& caption) {
    const std::string base = std::string(QUORVANE_TREE_DIR) + "/media/Find/" + category;
    std::string lower = category;
    KWDIndexQuery keywords;
    IDXFile index;
    if (!keywords.Open((base + ".kwd").c_str(), IsNumberedCatalogue(lower.data()) ? 1 : 0) ||
        !index.Open((base + ".idx").c_str()))
        return {};
    const long row = keywords.Find(keyword.c_str());
    std::uint32_t items[40] = {};
    for (long k = 0, count = keywords.GetItem(items, 40, row); k < count; ++k) {
        char shown[256] = "";
        long nameCount = -1, firstName = -1;
        if (index.Search(items[k], shown, 255, &nameCount, &firstName) != -1 &&
            std::string(shown).rfind(caption + " ", 0) == 0)
            return JoinCommandTexts(index, firstName, nameCount, 1024, 1023);
    }
    return {};
}

// Find names minor planets and comets of the program's lists that have no orbit: centring or
// locking on Ceres says that its data cannot be found, and the view keeps its target, its
// mode and its direction; Mars, found the same way, is centred.
TEST_F(Program, FindCentringOnAnObjectWithoutDataSaysSoAndLeavesTheView) {
    CMainFrame* f = Start();
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32872, 0);
    qvwin::PumpMessages();
    ASSERT_EQ(1, f->GetWndManager()->GetCount());
    std::string command, name;
    CMainFrame::GetServices().find = [&](CWnd*, long, std::string& text, std::string& found) {
        text = command;
        found = name;
        return IDOK;
    };
    auto find = [&](const char* category, const char* keyword, const char* caption) {
        command = FindAction(category, keyword, caption);
        name = keyword;
        boxes.clear();
        CmdDisp::TCmdData<long> preset(0L);
        f->GetDispatcher()->Run(CmdDisp::CmdFind, 4, &preset, 0);
        qvwin::PumpMessages();
    };
    Record(f, {64, 82});
    const QvDoc::DocState before = StateOf(f);
    for (const char* caption : {"Center on", "Lock on"}) {
        find("find_asteroids", "Ceres", caption);
        ASSERT_EQ(0u, command.rfind("64 ", 0)) << caption << ": " << command;
        EXPECT_EQ((std::vector<std::string>{"The data of this object cannot be found."}), boxes) << caption;
        EXPECT_TRUE(rec.seen.empty()) << caption << ": " << rec.seen.front();
        const QvDoc::DocState& after = StateOf(f);
        EXPECT_TRUE(before.target.kind == after.target.kind && before.target.number == after.target.number) << caption;
        EXPECT_EQ(before.viewMode, after.viewMode) << caption;
        EXPECT_TRUE(before.dirLon == after.dirLon && before.dirLat == after.dirLat) << caption;
    }
    find("find_planets", "Mars", "Center on");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ((std::vector<std::string>{"64 sso 1886154356 4"}), rec.seen);
    EXPECT_EQ(4, StateOf(f).target.number);
}

TEST_F(Program, AWorkspaceKeepsItsTimeAndPlaceByMenuLastWorkspaceAndCommandLine) {
    // 2026 March 14, 21:30 UT; Tartu; a step of one hour; time stopped and not following
    // the computer's clock.
    const std::string path = (dir_ / "night.ws").string();
    Facetra::Date night;
    night.day = 2461114;
    night.fraction = 0.39583333333333331;
    night.timeMode = 1;
    Facetra::Step hour;
    hour.unit = 3;
    hour.value = 1.0 / 24;
    SphCoor tartu;
    tartu.lon = 26.72 * M_PI / 180;
    tartu.lat = 58.38 * M_PI / 180;
    tartu.frame = 2;
    CMainFrame* f = StartAndSaveAs((dir_ / "first.ws").string());
    QVGUI::QvWindow* w = f->GetWndManager()->GetActiveWindow();
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(1, StateOf(f).followSystem);  // a new window follows the clock
    ToEngine(w, 74, new CmdDisp::TCmdData<Facetra::Step>(hour));
    ToEngine(w, 91, new CmdDisp::TCmdData<SphCoor>(tartu));
    ToEngine(w, 80, new CmdDisp::TCmdData<Facetra::Date>(night));
    // The time panel took the typed instant: it no longer follows, and says so to the engine.
    EXPECT_EQ(1, f->GetWndManager()->GetFollowSystemTimeCheck());
    EXPECT_EQ(0, StateOf(f).followSystem);
    // Return Home moves the observer and leaves the time alone.
    f->GetWndManager()->SendLocationCommand();
    qvwin::PumpMessages();
    EXPECT_EQ(night.day, StateOf(f).date.day);
    EXPECT_EQ(night.fraction, StateOf(f).date.fraction);
    EXPECT_EQ(0, StateOf(f).followSystem);
    ToEngine(w, 91, new CmdDisp::TCmdData<SphCoor>(tartu));
    qvwin::SetFileDialogHook([path](bool, OPENFILENAME& ofn) {
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", path.c_str());
        return true;
    });
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32863, 0);
    ASSERT_TRUE(fs::exists(path));
    const QvDoc::DocState saved = StateOf(f);

    auto expectSaved = [&](const char* how) {
        SCOPED_TRACE(how);
        ASSERT_NE(nullptr, f->GetWndManager()->GetActiveWindow());
        const QvDoc::DocState& s = StateOf(f);
        EXPECT_EQ(night.day, s.date.day);
        EXPECT_NEAR(night.fraction, s.date.fraction, 1e-12);
        EXPECT_EQ(0, s.followSystem);
        EXPECT_EQ(0, s.clockRunning);
        EXPECT_EQ(hour.unit, s.timeStep.unit);
        EXPECT_NEAR(hour.value, s.timeStep.value, 1e-12);
        EXPECT_NEAR(saved.position.lon, s.position.lon, 1e-12);
        EXPECT_NEAR(saved.position.lat, s.position.lat, 1e-12);
        EXPECT_EQ(1, f->GetWndManager()->GetFollowSystemTimeCheck());
        EXPECT_FALSE(f->GetMainTimer()->IsRunning());
        char title[256];
        f->GetWindowText(title, sizeof title);
        EXPECT_STREQ("Quorvane 4 : night.ws", title);
    };
    // By the menu, the saved workspace still open: no save question, as nothing changed.
    boxes.clear();
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32775, 0);
    qvwin::PumpMessages();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    expectSaved("menu");
    // By the welcome panel's last workspace.
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32917, 0);
    ASSERT_NE(nullptr, f->GetWelcomePanel());
    ::SendMessage(f->GetWelcomePanel()->m_hWnd, WM_COMMAND, 405, 0);
    qvwin::PumpMessages();
    EXPECT_TRUE(boxes.empty());
    expectSaved("last workspace");
    Stop();
    // By the command line.
    f = Start({path});
    qvwin::PumpMessages();
    expectSaved("command line");

    // Time running forward is saved running and runs again when opened.
    w = f->GetWndManager()->GetActiveWindow();
    f->GetWndManager()->ToggleRun();
    qvwin::PumpMessages();
    ASSERT_EQ(1, StateOf(f).clockRunning);
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32776, 0);  // Save
    Stop();
    f = Start({path});
    qvwin::PumpMessages();
    EXPECT_EQ(1, StateOf(f).clockRunning);
    EXPECT_EQ(0, StateOf(f).followSystem);
    EXPECT_TRUE(f->GetMainTimer()->IsRunning());
}

TEST_F(Program, ClosingAsksOnlyWithWindowsOpen) {
    CMainFrame* f = Start();
    ::SendMessage(f->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(nullptr, app_->m_pMainWnd);  // closed at once
    Stop();
    // A new workspace as it was made closes without the question; changed, it asks.
    ::SendMessage((f = Start())->m_hWnd, WM_COMMAND, 32872, 0);
    ::SendMessage(f->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(boxes.empty() && app_->m_pMainWnd == nullptr);
    Stop();
    f = Start();
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32872, 0);
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32771, 0);
    qvwin::PumpMessages();
    answer = IDCANCEL;
    ::SendMessage(f->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("One of the documents was changed.\nDo you want to save this WorkSpace", boxes[0]);
    ASSERT_NE(nullptr, app_->m_pMainWnd);  // Cancel keeps it
    // Yes saves through the file dialog, then the frame closes.
    std::string saved = (dir_ / "saved.ws").string();
    qvwin::SetFileDialogHook([&](bool save, OPENFILENAME& ofn) {
        EXPECT_TRUE(save);
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", saved.c_str());
        return true;
    });
    answer = IDYES;
    ::SendMessage(f->m_hWnd, WM_COMMAND, 57665, 0);
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(nullptr, app_->m_pMainWnd);
}

TEST_F(Program, WorkspaceOnTheCommandLineOpensWithoutADialog) {
    // A workspace to open: made and saved by a first run.
    std::string path = (dir_ / "a workspace with a long name that would not fit the old buffer of two hundred and "
                                   "sixty bytes because it goes on and on and on and on through several folders of the user"
                                   " and then some more of them.ws")
                           .string();
    {
        StartAndSaveAs(path);
        ASSERT_TRUE(fs::exists(path));
        Stop();
    }
    int dialogs = 0;
    qvwin::SetFileDialogHook([&](bool, OPENFILENAME&) {
        ++dialogs;
        return false;
    });
    ASSERT_GT(path.size(), 260u);
    CMainFrame* f = Start({path});
    qvwin::PumpMessages();
    EXPECT_EQ(0, dialogs);
    EXPECT_EQ(1, f->GetWndManager()->GetCount());
    EXPECT_STREQ("", g_szCommandLineWorkspace);
    EXPECT_EQ("", g_strCommandLineWorkspace);
    EXPECT_EQ(path, f->GetRecentWorkspaces().front());
}

TEST_F(Program, NoSaveQuestionRightAfterASaveButAfterAChange) {
    CMainFrame* f = StartAndSaveAs((dir_ / "kept.ws").string());
    ::SendMessage(f->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(nullptr, app_->m_pMainWnd);
    Stop();
    f = Start({(dir_ / "kept.ws").string()});
    ::SendMessage(f->m_hWnd, WM_COMMAND, 57665, 0);  // Exit, just after opening
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(nullptr, app_->m_pMainWnd);
    Stop();
    // A change after the load: the question comes.
    f = Start({(dir_ / "kept.ws").string()});
    Facetra::Step day;
    day.unit = 4;
    day.value = 1;
    ToEngine(f->GetWndManager()->GetActiveWindow(), 74, new CmdDisp::TCmdData<Facetra::Step>(day));
    answer = IDCANCEL;
    ::SendMessage(f->m_hWnd, WM_COMMAND, 57665, 0);
    EXPECT_EQ(1u, boxes.size());
    EXPECT_NE(nullptr, app_->m_pMainWnd);
}

TEST_F(Program, AMissingWorkspaceOnTheCommandLineIsReportedAndNotKept) {
    const std::string missing = (dir_ / "gone.ws").string();
    CMainFrame* f = Start({missing});
    qvwin::PumpMessages();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("The workspace file\n" + missing + "\ndoes not exist.", boxes[0]);
    char title[256];
    f->GetWindowText(title, sizeof title);
    EXPECT_EQ(std::string::npos, std::string(title).find("gone.ws"));
    EXPECT_TRUE(f->GetRecentWorkspaces().empty());
    EXPECT_EQ(std::string::npos, Registry().find("LastWorkspace1"));
    EXPECT_EQ(0, f->GetWndManager()->GetCount());
}

TEST_F(Program, OneFileOpenedByThreeSpellingsIsOnceInTheRecentList) {
    fs::create_directories(dir_ / "ws" / "sub");
    const std::string path = (dir_ / "ws" / "berlin_night.ws").string();
    CMainFrame* f = StartAndSaveAs(path);
    fs::create_directory_symlink(dir_ / "ws", dir_ / "link");
    const fs::path before = fs::current_path();
    fs::current_path(dir_ / "ws" / "sub");
    for (const std::string& spelling :
         {std::string("../berlin_night.ws"), (dir_ / "link" / "berlin_night.ws").string(),
          (dir_ / "ws" / "sub" / ".." / "berlin_night.ws").string()}) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(f->OpenWorkspaceFile(spelling, true));
        qvwin::PumpMessages();
    }
    fs::current_path(before);
    const std::string canonical = fs::canonical(path).string();
    EXPECT_EQ((std::deque<std::string>{canonical}), f->GetRecentWorkspaces());
    EXPECT_EQ(canonical, f->GetWorkspacePath());
    EXPECT_EQ(std::string::npos, Registry().find("LastWorkspace2"));
}

TEST_F(Program, ASecondCopyStartedWithAFileHandsItToTheFirst) {
    const std::string path = (dir_ / "handed.ws").string();
    CMainFrame* f = StartAndSaveAs(path);
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32872, 0);  // a new workspace, unsaved
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32771, 0);  // and changed: a second sky window
    qvwin::PumpMessages();
    answer = IDNO;  // the question for the new workspace: not saved
    boxes.clear();
    // The program itself, started again with the file by a relative name from its folder.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(dir_.c_str()) != 0) _exit(3);
        setenv("QUORVANE_DISPLAY", "headless", 1);
        unsetenv("DISPLAY");
        const std::string program = std::string(QUORVANE_TREE_DIR) + "/quorvane";
        execl(program.c_str(), program.c_str(), "handed.ws", static_cast<char*>(nullptr));
        _exit(4);
    }
    int status = 0;
    for (int i = 0; i < 1000 && waitpid(child, &status, WNOHANG) == 0; ++i) {
        qvwin::PumpMessages();
        usleep(10000);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));  // the second copy ended
    for (int i = 0; i < 100 && f->GetWorkspacePath() != path; ++i) {
        qvwin::PumpMessages();
        usleep(10000);
    }
    EXPECT_EQ(path, f->GetWorkspacePath());
    EXPECT_EQ(1u, boxes.size());  // the save question of the unsaved workspace, as from the menu
    EXPECT_EQ(path, f->GetRecentWorkspaces().front());
    char title[256];
    f->GetWindowText(title, sizeof title);
    EXPECT_STREQ("Quorvane 4 : handed.ws", title);
}

TEST_F(Program, AcceleratorsReachTheirCommands) {
    CMainFrame* f = Start();
    ::SetFocus(f->m_hWnd);
    qvwin::InjectKeyEvent(VK_CONTROL, true);
    qvwin::InjectKey('N');
    qvwin::InjectKeyEvent(VK_CONTROL, false);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!app_->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(1, f->GetWndManager()->GetCount());
    // Alt+N makes a second window; Ctrl+S asks for a name.
    int dialogs = 0;
    qvwin::SetFileDialogHook([&](bool, OPENFILENAME&) {
        ++dialogs;
        return false;
    });
    ::SetFocus(f->m_hWnd);
    qvwin::InjectKeyEvent(VK_MENU, true);
    qvwin::InjectKey('N');
    qvwin::InjectKeyEvent(VK_MENU, false);
    qvwin::InjectKeyEvent(VK_CONTROL, true);
    qvwin::InjectKey('S');
    qvwin::InjectKeyEvent(VK_CONTROL, false);
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!app_->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(2, f->GetWndManager()->GetCount());
    EXPECT_EQ(1, dialogs);
}

// A subscriber of the main timer that counts its ticks.
struct Ticker {
    int ticks = 0;
    long OnTick(unsigned long, CmdDisp::CmdData*) {
        ++ticks;
        return 0;
    }
};

TEST_F(Program, MainTimerTicksWhenTheEngineAskedAndNotOnAFreshShift) {
    // The clock outlives the test's body: TearDown ends the program on it.
    auto clock = std::make_shared<DWORD>(1000);
    DWORD& now = *clock;
    qvwin::SetTickSource([clock] { return *clock; });
    // The frozen clock stops every timer, the players' too: the start logo and the
    // introduction would wait for ever, so this start goes without them.
    CMainFrame::GetServices().playLogo = [](CWnd*, const char*) {};
    CMainFrame::GetServices().playIntroduction = [](CMainFrame*, const char*) {};
    CMainFrame* f = Start();
    MainTimer* timer = f->GetMainTimer();
    Ticker t;
    auto* a = new CmdDisp::THandlesrItem<Ticker>(CmdDisp::CmdClockTick, &t, &Ticker::OnTick);
    auto* b = new CmdDisp::THandlesrItem<Ticker>(CmdDisp::CmdClockTick, &t, &Ticker::OnTick);
    CmdDisp::TCmdData<CmdDisp::HandlersItem*> subA(a), subB(b);
    EXPECT_EQ(0, f->GetDispatcher()->Run(CmdDisp::CmdTimerSubscribe, 12, &subA, 0));
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(0, f->GetDispatcher()->Run(CmdDisp::CmdTimerSubscribe, 12, &subB, 0));
    EXPECT_EQ(2, timer->GetTickDispatcher()->GetHandlersNumber());  // same id, different keys
    auto tick = [&] {
        now += 200;
        qvwin::PumpMessages();
    };
    // The frame asked for a tick at creation: both run.
    tick();
    EXPECT_EQ(2, t.ticks);
    EXPECT_FALSE(f->GetTickRequested());
    // No request since: nothing, and the flag stays 0.
    tick();
    EXPECT_EQ(2, t.ticks);
    EXPECT_FALSE(f->GetTickRequested());
    // A fresh press of Shift skips the due tick and keeps the flag; Shift held does not.
    CmdDisp::TCmdData<long> any(0);
    f->GetDispatcher()->Run(CmdDisp::CmdTickRequest, 4, &any, 0);
    qvwin::InjectKeyEvent(VK_SHIFT, true);
    tick();
    EXPECT_EQ(2, t.ticks);
    EXPECT_TRUE(f->GetTickRequested());
    tick();
    EXPECT_EQ(4, t.ticks);
    qvwin::InjectKeyEvent(VK_SHIFT, false);
    // While the linked time panels are busy, a tick consumes the request and runs nobody.
    f->GetDispatcher()->Run(CmdDisp::CmdTickRequest, 4, &any, 0);
    g_bTimeLinkBusy = 1;
    tick();
    g_bTimeLinkBusy = 0;
    EXPECT_EQ(4, t.ticks);
    EXPECT_FALSE(f->GetTickRequested());
    // The last 162 stops the timer; a later 161 starts it again.
    f->GetDispatcher()->Run(CmdDisp::CmdTimerUnsubscribe, 12, &subA, 0);
    EXPECT_TRUE(timer->IsRunning());
    CmdDisp::HandlersItem* item = b;
    EXPECT_TRUE(StopTimerSubscription(&item, f->GetDispatcher(), -1, nullptr));
    EXPECT_EQ(nullptr, item);
    EXPECT_FALSE(StopTimerSubscription(&item, f->GetDispatcher(), -1, nullptr));
    EXPECT_FALSE(timer->IsRunning());
    auto* c = new CmdDisp::THandlesrItem<Ticker>(CmdDisp::CmdClockTickBackward, &t, &Ticker::OnTick);
    CmdDisp::TCmdData<CmdDisp::HandlersItem*> subC(c);
    f->GetDispatcher()->Run(CmdDisp::CmdTimerSubscribe, 12, &subC, 0);
    EXPECT_TRUE(timer->IsRunning());
    // A foreign payload is not taken.
    EXPECT_EQ(1, f->GetDispatcher()->Run(CmdDisp::CmdTimerSubscribe, 4, &any, 0));
}

TEST_F(Program, LastWorkspaceButtonOpensWithTheCloseQuestion) {
    std::string path = (dir_ / "last.ws").string();
    {
        CMainFrame* f = StartAndSaveAs(path);
        // Just saved: the welcome panel's last workspace opens it again without a question.
        ::SendMessage(f->m_hWnd, WM_COMMAND, 32917, 0);
        ASSERT_NE(nullptr, f->GetWelcomePanel());
        ::SendMessage(f->GetWelcomePanel()->m_hWnd, WM_COMMAND, 405, 0);
        qvwin::PumpMessages();
        EXPECT_TRUE(boxes.empty());
        // Changed since: it asks first.
        Facetra::Step day;
        day.unit = 4;
        day.value = 1;
        ToEngine(f->GetWndManager()->GetActiveWindow(), 74, new CmdDisp::TCmdData<Facetra::Step>(day));
        ::SendMessage(f->m_hWnd, WM_COMMAND, 32917, 0);
        if (f->GetWelcomePanel() == nullptr)
            ::SendMessage(f->m_hWnd, WM_COMMAND, 32917, 0);
        ASSERT_NE(nullptr, f->GetWelcomePanel());
        answer = IDNO;
        ::SendMessage(f->GetWelcomePanel()->m_hWnd, WM_COMMAND, 405, 0);
        qvwin::PumpMessages();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(1, f->GetWndManager()->GetCount());
        char title[256];
        f->GetWindowText(title, sizeof title);
        EXPECT_STREQ("Quorvane 4 : last.ws", title);
    }
}

TEST_F(Program, AMediaLayerThatDoesNotStartEndsTheProgramWithItsMessage) {
    g_pfnStartMedia = [] { return false; };
    argv_ = {nullptr};
    AfxSetCommandLine(0, argv_.data());
    app_ = std::make_unique<CQV_ClientApp>();
    EXPECT_FALSE(app_->InitInstance());
    g_pfnStartMedia = [] { return true; };
    EXPECT_EQ((std::vector<std::string>{"QuickTime is not installed!"}), boxes);
    EXPECT_EQ(nullptr, app_->m_pMainWnd);
    // Nothing of the program was made: no claim on the single copy, no settings.
    EXPECT_FALSE(fs::exists(dir_ / "runtime" / "quorvane.lock"));
    EXPECT_FALSE(fs::exists(qvwin::RegistryFilePath()));
}

TEST_F(Program, ExitDeletesTheTemporaryPagesOfItsOwnFolderOnly) {
    CMainFrame* f = Start();
    ASSERT_NE(nullptr, f);
    char buf[512];
    DWORD n = ::GetTempPath(sizeof buf, buf);
    ASSERT_GT(n, 0u);
    const fs::path tmp(std::string(buf, n));
    const char* pages[] = {"dict1.htm", "photo22.htm", "recbrk.htm", "help3.htm", "about9.htm"};
    const char* others[] = {"dict1.html", "notes.htm", "xhelp3.htm", "about9.txt"};
    for (const char* p : pages) std::ofstream(tmp / p) << "page";
    for (const char* p : others) std::ofstream(tmp / p) << "keep";
    std::ofstream(dir_ / "tmp" / "help1.htm") << "someone else's";
    Stop();
    for (const char* p : pages) EXPECT_FALSE(fs::exists(tmp / p)) << p;
    for (const char* p : others) EXPECT_TRUE(fs::exists(tmp / p)) << p;
    EXPECT_TRUE(fs::exists(dir_ / "tmp" / "help1.htm"));
}

// The window's client area as last painted, saved as PNG in the build folder.
void SaveWindowPng(HWND hwnd, const std::string& name) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right, r.bottom);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) {
            const COLORREF c = qvwin::WindowPixel(hwnd, x, y);
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, (std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name).c_str());
    cairo_surface_destroy(s);
}

TEST_F(Program, LecturesPlayInOneWindowWithTheirChapters) {
    CMainFrame* f = Start();
    ASSERT_NE(nullptr, f);
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32944, 0);  // "Phases of the Moon"
    HWND lecture = ::FindWindow(nullptr, "Story of the Universe: Phases of the Moon");
    ASSERT_NE(nullptr, lecture);
    RECT client;
    ::GetClientRect(lecture, &client);
    EXPECT_EQ(558, client.right);
    EXPECT_EQ(416, client.bottom);
    for (int i = 0; i < 3; ++i) qvwin::PumpMessages();
    ::UpdateWindow(lecture);
    SaveWindowPng(lecture, "program_lecture.png");
    // The first chapter's button is the current one; the play view shows the picture (a night
    // sky, not the window's grey); the progress bar lies under it.
    EXPECT_EQ(RGB(52, 84, 150), qvwin::WindowPixel(lecture, 12, 12));
    EXPECT_EQ(RGB(224, 224, 224), qvwin::WindowPixel(lecture, 12, 12 + CLectures::kButtonHeight + 4));
    const COLORREF sky = qvwin::WindowPixel(lecture, 170, 20);
    EXPECT_LT(GetRValue(sky) + GetGValue(sky) + GetBValue(sky), 120);
    EXPECT_EQ(RGB(0xBD, 0xBD, 0xBD), qvwin::WindowPixel(lecture, 100, 300));
    EXPECT_EQ(RGB(40, 40, 48), qvwin::WindowPixel(lecture, 540, 408));
    // Another lecture replaces it: one lectures window at a time.
    ::SendMessage(f->m_hWnd, WM_COMMAND, 32951, 0);
    EXPECT_FALSE(::IsWindow(lecture));
    EXPECT_NE(nullptr, ::FindWindow(nullptr, "Story of the Universe: Time and the Calendar"));
}

}  // namespace
