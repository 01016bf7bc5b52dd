// Every dialog and floating window of the program on screens of two sizes (1024 x 768 and
// 1600 x 1000, each an X server of the test's own, without a window manager and under
// openbox), as a new user meets them: the program started with empty configuration folders, a new workspace made,
// then the navigation pad's pages and each menu command that opens a window (find, the user
// objects with the page of a spacecraft from two-line elements, the sky diary's pages,
// object information, the navigation pad's customisation, the home location and its place
// finder, the file and print dialogs, the sky filters panel, the movie recorder with its
// options and Save As dialog, the encyclopaedia, help and a lecture). Each window must lie
// wholly on the screen and each control inside its parent's client area. A screenshot of
// the screen with each window is left in the build folder
// (placement_<width>x<height>[_wm]_<number>_<title>.png). The floating panels (the navigation
// pad, also once its view page has made it grow, the tools, the sky filters and the movie
// recorder), with the frame a window manager adds, leave the sky window's status bar and the
// main frame (its caption buttons and menus) uncovered.
// A lecture's window, under a loop run as the program's, shows its first picture at once
// (lecture_first_paint.png).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CQVBrowserFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "FilterPanel.h"
#include "MediaPlayers.h"
#include "MovieRecorder.h"
#include "ProgramFixture.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "MFolder.h"
#include "TabControl.h"
#include "ViewPanel.h"
#include "WndManager.h"
#include "win/placement.h"
#include "win/win32.h"

#include "X11Test.h"  // Xlib after the test framework
#include <X11/Xatom.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ScreenSize {
    int width, height;
    bool manager;  // under openbox
};

std::string Title(HWND h) {
    char text[256] = {};
    ::GetWindowText(h, text, sizeof text);
    return text;
}

// Windows whose place the program chooses: with a caption, floating tool windows and
// dialogs; not menus, drop-down lists and tips.
bool Placed(HWND h) {
    const LONG_PTR style = ::GetWindowLongPtr(h, GWL_STYLE), ex = ::GetWindowLongPtr(h, GWL_EXSTYLE);
    char cls[32] = {};
    ::GetClassName(h, cls, sizeof cls);
    if (std::string(cls) == "#32768")
        return false;
    return (style & WS_CAPTION) == WS_CAPTION || (ex & WS_EX_TOOLWINDOW) || std::string(cls) == WC_DIALOG;
}

// The sky filters panel, whatever its caption (a narrow one shortens "Sky filters").
bool IsFilterPanel(HWND h) { return dynamic_cast<QVGUI::FilterPanel*>(CWnd::FromHandlePermanent(h)) != nullptr; }

std::vector<HWND> VisibleTopLevels() {
    std::vector<HWND> out;
    for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h) && Placed(h))
            out.push_back(h);
    return out;
}

std::string Describe(HWND h) {
    char cls[64] = {};
    ::GetClassName(h, cls, sizeof cls);
    return std::string(cls) + " " + std::to_string(::GetDlgCtrlID(h)) + " \"" + Title(h).substr(0, 30) + "\"";
}

std::string Rect(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The visible controls of parent (and theirs) lying outside their parent's client area. The
// pages of a scrolling window (one with scroll bars of its own) lie partly outside by design,
// and so does the sky filters panel's category sheet, wholly beyond the right edge of the
// panel until it is widened.
void ControlsOutside(HWND parent, std::vector<std::string>& out) {
    RECT client{};
    ::GetClientRect(parent, &client);
    ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const bool scrolls = (::GetWindowLongPtr(parent, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0;
    const bool filters = IsFilterPanel(parent);
    for (HWND c = ::GetWindow(parent, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c))
            continue;
        RECT r{};
        ::GetWindowRect(c, &r);
        if (filters && r.left >= client.right)
            continue;
        if (!scrolls && !::IsRectEmpty(&r) && !Inside(r, client))
            out.push_back(Describe(c) + " " + Rect(r) + " outside " + Describe(parent) + "'s client area " + Rect(client));
        ControlsOutside(c, out);
    }
}

class ScreenPlacement : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        size_ = GetParam();
        server_ = std::make_unique<x11_test::PrivateServer>(size_.width, size_.height);
        if (!server_->Started())
            GTEST_SKIP() << "Xvfb cannot be started";
        if (size_.manager) {
            if (x11_test::OnPath("openbox").empty())
                GTEST_SKIP() << "openbox is not installed";
            wm_ = std::make_unique<x11_test::WindowManager>(server_->Name());
            ASSERT_TRUE(wm_->Started()) << "openbox did not take the screen of " << server_->Name();
        }
        dpy_ = XOpenDisplay(nullptr);
        ASSERT_NE(dpy_, nullptr);
        ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
        ASSERT_EQ(qvwin::ScreenSize().cx, size_.width);
        dir_ = fs::temp_directory_path() / ("qvplacement-" + std::to_string(getpid()) + "-" +
                                            std::to_string(size_.width) + (size_.manager ? "-wm" : ""));
        fs::remove_all(dir_);
        for (const char* d : {"config", "data", "runtime", "tmp", "work"})
            fs::create_directories(dir_ / d);
        fs::permissions(dir_ / "runtime", fs::perms::owner_all);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir_ / "runtime").c_str(), 1);
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        // The start logo and the introduction play through on a clock of two seconds a tick.
        CWndSoundView::SetClock([t = std::uint64_t(0)]() mutable { return t += 2000; });
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        QuorvanePath::SetWorkDir((dir_ / "work").c_str());
        qvwin::SetResourceFolder(std::string(QUORVANE_TREE_DIR) + "/res");
        qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
        qvwin::SetIdleHook([this] { return Inspect(); });
    }
    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        qvwin::SetMessageBoxHook(nullptr);
        EndProgram(app_);
        CWndSoundView::SetClock(nullptr);
        qvwin::SelectDisplay(qvwin::Display::headless);
        if (dpy_)
            XCloseDisplay(dpy_);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
            unsetenv(v);
        fs::remove_all(dir_);
        wm_.reset();
        server_.reset();
    }

    // Looks at a window once: wholly on the screen, its controls inside their parents; a
    // screenshot of the screen is saved.
    void Check(HWND h) {
        const std::string title = Title(h);
        seen_.insert(IsFilterPanel(h) ? "Sky filters" : title.substr(0, title.find(" : ")));  // without its category
        RECT r{};
        ::GetWindowRect(h, &r);
        const RECT screen{0, 0, size_.width, size_.height};
        EXPECT_TRUE(Inside(r, screen)) << "\"" << title << "\" at " << Rect(r) << " leaves the " << size_.width << "x"
                                       << size_.height << " screen";
        std::vector<std::string> outside;
        ControlsOutside(h, outside);
        for (const std::string& o : outside)
            ADD_FAILURE() << "in \"" << title << "\": " << o;
        std::string name;
        for (char c : title)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        char file[512];
        std::snprintf(file, sizeof file, "%s/placement_%dx%d%s_%02d_%s.png", QUORVANE_TEST_BINARY_DIR, size_.width,
                      size_.height, size_.manager ? "_wm" : "", ++shots_, name.substr(0, 40).c_str());
        XSync(dpy_, False);
        x11_test::Screenshot shot;
        if (shot.Take(dpy_, CRect(0, 0, size_.width, size_.height)))
            shot.SavePng(file);
    }

    // The idle hook of every modal loop: a new window is looked at once it shows on the
    // server and has painted, given its extra step (the home location's place finder; object
    // information's detailed layout and the user objects' new spacecraft, from two-line
    // elements, each looked at again), then left with
    // Cancel (later with WM_CLOSE, then EndDialog, should Cancel not end it).
    bool Inspect() {
        shown_.Looped();
        const auto now = Clock::now();
        for (HWND h : VisibleTopLevels()) {
            if (known_.count(h))
                continue;
            auto [it, added] = pending_.emplace(h, Pending{now});
            Pending& p = it->second;
            // Looked at once it shows on the server and has painted; its mapping and
            // exposure wake the loop. One that does not show in time fails the test and
            // its loop is ended (LoopDeadline).
            if (!p.checked && !x11_test::ReadyOnServer(dpy_, h)) {
                if (added)
                    shown_.Wait("\"" + Title(h) + "\" to show on the X server");
                return false;
            }
            shown_.Cancel();
            if (!p.checked) {
                Check(h);
                p.checked = true;
                p.since = now;
                const std::string title = Title(h);
                if (title == "Home location" && !placeFinderOpened_) {
                    placeFinderOpened_ = true;
                    ClickButton(h, 2050);
                } else if (title == "User's objects" && userObjects_ == nullptr) {
                    // A new spacecraft: its chooser opens next, whose "Two-line elements"
                    // gives the dialog its tallest page.
                    userObjects_ = h;
                    ::PostMessage(::GetParent(FindControl(h, 93)), WM_COMMAND, 91, 2);
                    ClickButton(h, 93);
                } else if (title == "Object information" && !detailsShown_) {
                    // The detailed layout, looked at again in place of the brief one.
                    detailsShown_ = true;
                    ClickButton(h, 901);
                    p.checked = false;
                } else if (title == "New spacecraft" && userObjects_ != nullptr) {
                    ClickButton(h, 101);
                    // The user objects are looked at again, on the page the choice gives.
                    Pending& objects = pending_[userObjects_];
                    objects.checked = false;
                    objects.since = now;
                }
                return true;
            }
            if (now - p.since > std::chrono::milliseconds(p.closeTries * 1500)) {
                switch (p.closeTries++) {
                    case 0: ::PostMessage(h, WM_COMMAND, IDCANCEL, 0); break;
                    case 1: ::PostMessage(h, WM_CLOSE, 0, 0); break;
                    default: ::EndDialog(h, IDCANCEL); break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        }
        return false;
    }

    // The control of id among top's descendants (null when there is none).
    static HWND FindControl(HWND top, int id) {
        struct Search {
            int id;
            HWND found;
        } search{id, nullptr};
        ::EnumChildWindows(
            top,
            [](HWND c, LPARAM l) {
                auto* s = reinterpret_cast<Search*>(l);
                if (::GetDlgCtrlID(c) != s->id)
                    return TRUE;
                s->found = c;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // What a click on the button of id does: BN_CLICKED to its parent.
    static void ClickButton(HWND top, int id) {
        HWND button = FindControl(top, id);
        ASSERT_NE(button, nullptr) << "no control " << id;
        ::PostMessage(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }

    // Lets the program and the server run, then looks at the windows it shows that were not
    // looked at before (the modeless ones; the modal ones were looked at by Inspect).
    void Settle(int ms) {
        x11_test::Settle(dpy_, ms);
        for (HWND h : VisibleTopLevels())
            if (!known_.count(h) && !pending_.count(h)) {
                Check(h);
                known_.insert(h);
            }
        for (auto& [h, p] : pending_)
            known_.insert(h);
        pending_.clear();
    }

    // On the view page, the lowest open folder closed with a click on its icon, the pad put
    // with its bottom on the bottom of the screen, and the folder opened again: the pad grows
    // to its former height and moves up, its bottom and its frame's on the sky window's
    // status bar.
    void OpenFolderNearTheBottom(QVGUI::TabControl* pad, QVGUI::QvWindow* sky) {
        ASSERT_TRUE(pad->Select(2));
        pad->ShowCurrentPage();
        Settle(300);
        auto* view = dynamic_cast<QVGUI::ViewPanel*>(pad->GetCurrentPage());
        ASSERT_NE(view, nullptr);
        std::int32_t folders[QVGUI::ViewPanel::kFolderCount] = {};
        view->GetFolderStates(folders, QVGUI::ViewPanel::kFolderCount);
        if (size_.width == 1600) {
            EXPECT_EQ(std::count(std::begin(folders), std::end(folders), 0), 0) << "every folder open";
        }
        QVGUI::MFolder* lowest = nullptr;
        for (long id : {501L, 502L, 503L, 504L, 505L, 506L, 507L, 508L, 509L}) {
            auto* folder = dynamic_cast<QVGUI::MFolder*>(view->FindControl(id));
            if (folder && !folder->IsClosed() && (folder->GetStyle() & WS_VISIBLE) != 0 &&
                (!lowest || x11_test::ScreenRect(folder).top > x11_test::ScreenRect(lowest).top))
                lowest = folder;
        }
        ASSERT_NE(lowest, nullptr);
        const int tall = x11_test::ScreenRect(pad).Height();
        auto clickIcon = [&] {
            const CRect r = x11_test::ScreenRect(lowest);
            x11_test::Click(dpy_, r.left + 4, r.top + 6);
            Settle(300);
        };
        clickIcon();
        ASSERT_TRUE(lowest->IsClosed());
        CRect closed = x11_test::ScreenRect(pad);
        ASSERT_LT(closed.Height(), tall);
        pad->SetWindowPos(nullptr, closed.left, size_.height - closed.Height(), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle(300);
        clickIcon();
        EXPECT_FALSE(lowest->IsClosed());
        const CRect open = x11_test::ScreenRect(pad);
        EXPECT_EQ(open.Height(), tall);
        const CRect status = x11_test::ScreenRect(sky->GetStatusBar());
        EXPECT_EQ(open.bottom + qvwin::FrameExtents(pad->m_hWnd).bottom, status.top)
            << "the pad " << Rect(open) << " keeps its bottom on the status bar " << Rect(status);
        Check(pad->m_hWnd);
        CheckPanelsClear(sky, "the view page grown");
        ASSERT_TRUE(pad->Select(0));
        pad->ShowCurrentPage();
        Settle(300);
    }

    // The floating panels shown now, each with the frame a window manager puts around it,
    // leave the sky window's status bar and the main frame (caption buttons and menus, with
    // its frame) uncovered.
    void CheckPanelsClear(QVGUI::QvWindow* sky, const std::string& when) {
        SCOPED_TRACE(when);
        ASSERT_NE(sky->GetStatusBar(), nullptr);
        const auto framed = [](HWND h) {
            RECT r{};
            ::GetWindowRect(h, &r);
            const RECT e = qvwin::FrameExtents(h);
            return RECT{r.left - e.left, r.top - e.top, r.right + e.right, r.bottom + e.bottom};
        };
        RECT status{};
        ::GetWindowRect(sky->GetStatusBar()->GetSafeHwnd(), &status);
        ASSERT_GT(status.bottom, status.top);
        const RECT strip = framed(frame_->m_hWnd);
        int panels = 0;
        for (HWND h : VisibleTopLevels()) {
            const std::string title = Title(h);
            if (title != "Navigator" && title != "Tools" && !IsFilterPanel(h) && title != "Movie Recorder")
                continue;
            ++panels;
            const RECT r = framed(h);
            RECT common{};
            EXPECT_FALSE(::IntersectRect(&common, &r, &status))
                << "\"" << title << "\" " << Rect(r) << " covers the sky window's status bar " << Rect(status);
            EXPECT_FALSE(::IntersectRect(&common, &r, &strip))
                << "\"" << title << "\" " << Rect(r) << " covers the main frame " << Rect(strip);
        }
        EXPECT_GT(panels, 0) << "no floating panel shown";
    }

    void Command(UINT id, int ms = 600) {
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, id, 0);
        Settle(ms);
    }

    struct Pending {
        Clock::time_point since;
        bool checked = false;
        int closeTries = 0;
    };
    ScreenSize size_{};
    std::unique_ptr<x11_test::PrivateServer> server_;
    std::unique_ptr<x11_test::WindowManager> wm_;
    ::Display* dpy_ = nullptr;
    fs::path dir_;
    std::unique_ptr<CQV_ClientApp> app_;
    CMainFrame* frame_ = nullptr;
    std::set<HWND> known_;
    std::map<HWND, Pending> pending_;
    x11_test::LoopDeadline shown_{std::chrono::seconds(20)};  // for the window not yet shown
    std::set<std::string> seen_;
    bool placeFinderOpened_ = false;
    bool detailsShown_ = false;
    HWND userObjects_ = nullptr;  // the user-objects dialog, once a new spacecraft was asked for
    int shots_ = 0;
};

TEST_P(ScreenPlacement, EveryDialogAndPanelLiesOnTheScreen) {
    char* argv[] = {const_cast<char*>("quorvane"), nullptr};
    AfxSetCommandLine(1, argv);
    app_ = std::make_unique<CQV_ClientApp>();
    ASSERT_TRUE(app_->InitInstance());  // the home location and its place finder on the way
    frame_ = dynamic_cast<CMainFrame*>(app_->m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    Settle(800);
    Command(32872, 2500);  // New Workspace: a sky window
    ASSERT_NE(frame_->GetWndManager(), nullptr);
    QVGUI::QvWindow* sky = frame_->GetWndManager()->GetActiveWindow();
    ASSERT_NE(sky, nullptr);

    // The navigation pad's location and view pages. The view page, 811 pixels tall with
    // every folder open, starts in a new window with as many folders open, from the top,
    // as let the pad fit the screen: all of them on the larger screen.
    HWND navigator = ::FindWindow(nullptr, "Navigator");
    ASSERT_NE(navigator, nullptr);
    auto* pad = dynamic_cast<QVGUI::TabControl*>(CWnd::FromHandlePermanent(navigator));
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->ItemCount(), 3);
    CheckPanelsClear(sky, "a new sky window");
    for (int page : {1, 2, 0}) {
        ASSERT_TRUE(pad->Select(page));
        pad->ShowCurrentPage();
        Settle(300);
        if (page != 0)
            Check(navigator);
        CheckPanelsClear(sky, "the pad's page " + std::to_string(page));
    }
    OpenFolderNearTheBottom(pad, sky);

    // Modal dialogs of the menus.
    for (UINT id : {32869u,                          // Find...
                    32959u,                          // Make New Object...
                    32962u, 32963u, 32964u, 32965u,  // the sky diary's pages
                    32980u, 32981u,                  // object information (the Earth, the Moon, in detail)
                    32861u,                          // Navigation panels customization...
                    33106u,                          // Set Home Location...
                    32863u, 32870u,                  // Save Workspace As..., the window's file
                    57607u, 57606u})                 // Print..., Print Setup...
        Command(id);

    // Floating windows: the sky filters panel, the movie recorder with its options and its
    // file, the encyclopaedia, the help and a lecture.
    Command(32774);
    // The filters panel opens in the bottom-left corner of the screen, clear of the menus
    // and of the tool panel, which moves up above it.
    HWND filters = nullptr, tools = ::FindWindow(nullptr, "Tools");
    for (HWND h : VisibleTopLevels())
        if (IsFilterPanel(h))
            filters = h;
    ASSERT_NE(filters, nullptr);
    ASSERT_NE(tools, nullptr);
    RECT f{}, t{}, common{}, strip{};
    ::GetWindowRect(filters, &f);
    ::GetWindowRect(tools, &t);
    ::GetWindowRect(frame_->m_hWnd, &strip);
    EXPECT_FALSE(::IntersectRect(&common, &f, &t)) << "the filters panel " << Rect(f) << " covers the tools " << Rect(t);
    EXPECT_FALSE(::IntersectRect(&common, &f, &strip)) << "the filters panel " << Rect(f) << " covers the menus";
    EXPECT_LT(f.left, size_.width / 4);
    EXPECT_GT(f.bottom, size_.height * 3 / 4);
    CheckPanelsClear(sky, "the sky filters opened");
    Command(32876, 1500);
    sky = frame_->GetWndManager()->GetActiveWindow();
    ASSERT_NE(sky, nullptr);
    QVGUI::CMovieRecorder* recorder = sky->GetMovieRecorder();
    ASSERT_NE(recorder, nullptr);
    CheckPanelsClear(sky, "the movie recorder opened");
    recorder->SendMessage(WM_COMMAND, 18, 0);  // Options
    Settle(300);
    recorder->SendMessage(WM_COMMAND, 11, 0);  // Record: the file to write
    Settle(300);
    Command(32892, 1500);
    Command(32878, 1500);
    // The About book's licences: notices kept as written, wrapped at the page's width.
    HWND help = ::FindWindow(nullptr, "Help Manual");
    ASSERT_NE(help, nullptr);
    Command(33142, 1000);
    auto* browser = dynamic_cast<CQVBrowserFrame*>(CWnd::FromHandlePermanent(help));
    ASSERT_NE(browser, nullptr);
    browser->OpenLink("about:3");
    Settle(1000);
    Check(help);
    Command(32942, 1500);
    // Last, as they leave the workspace when their file dialog is cancelled: Open Workspace...
    // and Import Workspace...
    Command(32775);
    Command(32873);

    for (const char* title : {"Home location", "Find location", "Find", "User's objects", "New spacecraft", "Sky Diary",
                              "Object information", "Navigation panels customization", "Save WorkSpace",
                              "Print", "Sky filters", "Movie Recorder", "Movie Recorder Options", "Save As",
                              "Dictionary of Astronomy", "Help Manual", "Story of the Universe: The Sky Tonight",
                              "Open workspace"})
        EXPECT_TRUE(seen_.count(title)) << "\"" << title << "\" was not seen";
    std::string all;
    for (const std::string& t : seen_)
        all += " \"" + t + "\"";
    std::printf("windows looked at:%s\n", all.c_str());
}

// A lecture's window shows its first picture as soon as it is shown, under a loop run as the
// program's (idle work between messages: the player's frames), with no click to wake it.
TEST(LectureOnTheXServer, TheFirstPictureIsShownWithoutAClick) {
    x11_test::PrivateServer server(1024, 768);
    if (!server.Started())
        GTEST_SKIP() << "Xvfb cannot be started";
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    qvwin::SetResourceFolder(std::string(QUORVANE_TREE_DIR) + "/res");
    InstallMediaPlayers();
    CWnd* lecture = CMainFrame::GetServices().openLecture(nullptr, "Media\\Lectures\\Lect1\\Script.txt",
                                                          "Media\\Lectures\\Lect_1.txt",
                                                          "Media\\Lectures\\Fwm_cntr.pic", "Lecture");
    ASSERT_NE(lecture, nullptr);
    // The application's loop: idle work whenever nothing waits, then the next message.
    const auto end = Clock::now() + std::chrono::milliseconds(1500);
    while (Clock::now() < end) {
        MSG msg;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            Clipvane_On_Idle();
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        XSync(dpy, False);
    }
    const CRect r = x11_test::ScreenRect(lecture);
    x11_test::Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy, r));
    shot.SavePng(QUORVANE_TEST_BINARY_DIR "/lecture_first_paint.png");
    // The play view (400 x 400 at 158, 0 of the client area) shows the picture: many
    // colours, not the window's plain background.
    std::set<COLORREF> colours;
    for (int y = r.top + 40; y < r.top + 380; y += 9)
        for (int x = r.left + 180; x < r.left + 540; x += 9)
            colours.insert(shot.At(x, y));
    EXPECT_GT(colours.size(), 20u) << "the play view is painted";
    lecture->DestroyWindow();
    delete lecture;
    qvwin::PumpMessages();
    qvwin::SelectDisplay(qvwin::Display::headless);
    XCloseDisplay(dpy);
}

// On a high-density screen (the server's Xft.dpi 144) a dialog's font and the dialog grow
// together by half: the base units, a template's pixels and its controls.
TEST(HighDensityScreen, DialogsGrowWithTheirText) {
    x11_test::PrivateServer server(1600, 1000);
    if (!server.Started())
        GTEST_SKIP() << "Xvfb cannot be started";
    qvwin::SelectDisplay(qvwin::Display::headless);
    const LONG normal = GetDialogBaseUnits();
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    const char resources[] = "Xft.dpi:\t144\n";
    XChangeProperty(dpy, DefaultRootWindow(dpy), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), static_cast<int>(sizeof resources - 1));
    XSync(dpy, False);
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    const LONG dense = GetDialogBaseUnits();
    EXPECT_NEAR(HIWORD(dense), HIWORD(normal) * 1.5, 2.0) << "the font's height";
    EXPECT_NEAR(LOWORD(dense), LOWORD(normal) * 1.5, 1.5) << "its average letter width";
    qvwin::DialogTemplate tpl;
    tpl.caption = "Dense";
    tpl.style = WS_POPUP | WS_CAPTION | DS_CENTER;
    tpl.cx = 300;
    tpl.cy = 200;
    qvwin::DialogItemTemplate ok;
    ok.className = "BUTTON";
    ok.id = IDOK;
    ok.text = "OK";
    ok.x = 100, ok.y = 160, ok.cx = 80, ok.cy = 24;
    tpl.items.push_back(ok);
    HWND d = qvwin::CreateDialogFromTemplate(tpl, nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    RECT client{}, button{};
    ::GetClientRect(d, &client);
    EXPECT_EQ(client.right, 450);
    EXPECT_EQ(client.bottom, 300);
    ::GetWindowRect(::GetDlgItem(d, IDOK), &button);
    ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.left, 150);
    EXPECT_EQ(button.top, 240);
    EXPECT_EQ(button.right - button.left, 120);
    ::DestroyWindow(d);
    qvwin::PumpMessages();
    qvwin::SelectDisplay(qvwin::Display::headless);
    XCloseDisplay(dpy);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPlacement,
                         ::testing::Values(ScreenSize{1024, 768, false}, ScreenSize{1600, 1000, false},
                                           ScreenSize{1024, 768, true}, ScreenSize{1600, 1000, true}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.manager ? "_Openbox" : "");
                         });

}  // namespace
