// The keyboard on a real X server, with and without a window manager (openbox), each on an
// X server of the test's own, keys pressed through XTest as a user presses them. The program
// starts as a user meets it (fresh folders, a first start):
//   the home-location dialog is completed by keys alone (typed, Tab, Enter) and the place
//     is stored;
//   the welcome panel is worked by Tab and Enter: "New workspace";
//   in the new sky window, Alt+F opens the frame's File menu at once and F10 gives its menu
//     bar the keys;
//   a click on a star opens the menu of the objects under it; Ctrl+F ends that menu and
//     asks for the find panel; so it does after "Cancel" to the save question at exit.
// Menus and message boxes are answered from the idle hook of their own loops, each with a
// deadline, so that no loop waits for a user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "CommandCounter.h"
#include "FindStandIn.h"
#include "HomeLocation.h"
#include "ProgramFixture.h"
#include "ProgramOnX11.h"
#include "win/menu.h"
#include "win/modal.h"
#include "win/win32.h"

#include "X11Test.h"  // Xlib after the test framework

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDegree = 0.01745329251994278;

// A shown window of the program by its caption, or null.
HWND Shown(const char* caption) {
    HWND h = ::FindWindow(nullptr, caption);
    return h != nullptr && ::IsWindowVisible(h) ? h : nullptr;
}

// What the idle hook of a menu's or a box's loop does: step() is called until it returns
// true (it pressed the keys that end the loop); a loop still running 10 s after the start
// is ended here, and the failure kept.
class LoopDriver {
public:
    void Start(std::string what, std::function<bool()> step) {
        what_ = std::move(what);
        step_ = std::move(step);
        start_ = Clock::now();
        done_ = false;
    }
    bool operator()() {
        if (!step_ || done_)
            return EndStray();
        if (step_()) {
            done_ = true;
        } else if (Clock::now() - start_ > std::chrono::seconds(10)) {
            failures.push_back(what_ + ": not within 10 s");
            done_ = true;
            EndStray();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
    bool Done() const { return done_; }
    std::vector<std::string> failures;

private:
    // A menu or box that nobody waits for is ended by Escape.
    bool EndStray() {
        if (qvwin::TrackedPopupMenu() != nullptr || ::GetActiveWindow() == nullptr ||
            !::IsWindowEnabled(::GetActiveWindow()) || qvwin::ModalLoopRuns()) {
            if (Clock::now() - lastEscape_ > std::chrono::seconds(1)) {
                lastEscape_ = Clock::now();
                escape();
            }
        }
        return false;
    }
    Clock::time_point lastEscape_;

public:
    std::function<void()> escape = [] {};
    std::string what_;
    std::function<bool()> step_;
    Clock::time_point start_;
    bool done_ = true;
};

class KeyboardReachX11 : public ProgramOnX11 {
protected:
    void SetUp() override {
        StartScreenOn(1280, 1024, "qvkeysx11");
        if (IsSkipped() || HasFatalFailure())
            return;
        setenv("TZ", "UTC", 1);
        tzset();
        // The computer's clock stands at 2026 December 13, 05:00 UT: night at the home place
        // typed (75° 30' W, 45° 15' S), with stars to click.
        qvwin::SetWallClockSource([] { return 1797138000000LL; });
    }
    void TearDown() override {
        qvwin::SetMessageBoxHook(nullptr);
        qvwin::SetFileDialogHook(nullptr);
        ProgramOnX11::TearDown();
        qvwin::SetWallClockSource(nullptr);
        unsetenv("TZ");
        tzset();
    }

    // The pointer over a window (without a window manager the keys go to the window under it).
    void PointAt(HWND h) {
        RECT r{};
        ::GetWindowRect(h, &r);
        XTestFakeMotionEvent(dpy_, -1, static_cast<int>(r.left + r.right) / 2, static_cast<int>(r.top + r.bottom) / 2, 0);
        XFlush(dpy_);
    }
    // Waits for a window of the program to show on the server, and for it to be active.
    bool Ready(HWND h) {
        return h != nullptr && Pump(5000, [&] { return x11_test::ShownOnServer(dpy_, h) && ::GetActiveWindow() == h; });
    }
    // The first item's text of the pop-up menu on the screen, or "".
    static std::string TrackedMenuFirstItem() {
        HMENU menu = qvwin::TrackedPopupMenu();
        char text[64] = {};
        if (menu != nullptr)
            ::GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
        return text;
    }
    // A bright point of the sky window's client area (a star), in screen coordinates.
    bool FindStar(HWND sky, POINT* star) {
        RECT c{};
        ::GetClientRect(sky, &c);
        ::MapWindowPoints(sky, nullptr, reinterpret_cast<POINT*>(&c), 2);
        x11_test::Screenshot shot;
        XSync(dpy_, 0);
        if (!shot.Take(dpy_, CRect(c.left + 30, c.top + 30, c.right - 30, c.bottom - 60)))
            return false;

        int best = 0;
        for (int y = shot.top; y < shot.top + shot.height; ++y)
            for (int x = shot.left; x < shot.left + shot.width; ++x) {
                const COLORREF p = shot.At(x, y);
                const int light = GetRValue(p) + GetGValue(p) + GetBValue(p);
                // (Not a pixel of a panel that lies over the sky window.)
                if (light > best && ::GetAncestor(::WindowFromPoint(POINT{x, y}), GA_ROOT) == sky) {
                    best = light;
                    *star = POINT{x, y};
                }
            }
        return best > 450;
    }
    // The first start up to the welcome panel: the home dialog completed by keys alone.
    void StartWithTheHomeDialogByKeys() {
        bool typed = false;
        frame_ = StartProgram(app_, [&] {
            HWND home = Shown("Home location");
            if (home == nullptr || typed || !x11_test::ShownOnServer(dpy_, home))
                return false;
            // 75° 30' W, 45° 15' S: the degrees' field has the focus and its text selected;
            // Tab to each next field, Enter at the end.
            PointAt(home);
            const char* const fields[] = {"75", "30", "w", "45", "15", "s"};
            for (const char* field : fields) {
                x11_test::TypeText(dpy_, field);
                Chord(dpy_, {}, field == fields[5] ? XK_Return : XK_Tab);
            }
            typed = true;
            return true;
        });
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(typed) << "the home dialog did not show";
        EXPECT_NEAR(g_HomeLoc.m_Longitude, 2 * M_PI - 75.5 * kDegree, 1e-9);
        EXPECT_NEAR(g_HomeLoc.m_Latitude, -45.25 * kDegree, 1e-9);
        driver_.escape = [this] { x11_test::RawKeys(dpy_, {XK_Escape}); };
        qvwin::SetIdleHook(std::ref(driver_));
    }
    // "New workspace" of the welcome panel by Tab and Enter: the sky window, active.
    HWND NewWorkspaceByKeys() {
        HWND welcome = nullptr;
        Pump(10000, [&] { return (welcome = Shown("Welcome to Quorvane 4")) != nullptr; });
        EXPECT_NE(welcome, nullptr);
        if (welcome == nullptr)
            return nullptr;
        // The panel is the active window once it shows, with the focus on its first button.
        EXPECT_TRUE(Ready(welcome)) << "the welcome panel is not active";
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 406);
        PointAt(welcome);
        HWND button = ::GetDlgItem(welcome, 406);
        for (int i = 0; i < 15 && ::GetFocus() != button; ++i) {
            Chord(dpy_, {}, XK_Tab);
            Pump(150);
        }
        EXPECT_EQ(::GetFocus(), button);
        Chord(dpy_, {}, XK_Return);
        HWND sky = nullptr;
        Pump(15000, [&] {
            QVGUI::WndManager* windows = frame_->GetWndManager();
            QVGUI::QvWindow* active = windows != nullptr ? windows->GetActiveWindow() : nullptr;
            sky = active != nullptr ? active->m_hWnd : nullptr;
            return sky != nullptr && ::IsWindowVisible(sky) && x11_test::ShownOnServer(dpy_, sky);
        });
        EXPECT_NE(sky, nullptr) << "no sky window";
        if (sky != nullptr) {
            EXPECT_TRUE(Ready(sky)) << "the new sky window is not active";
            PointAt(sky);
            Pump(1500);  // the engine draws
        }
        return sky;
    }
    // Presses keys while a pop-up menu is expected: the menu's first item is kept, then
    // endKeys are pressed from inside its loop.
    std::string MenuOpenedBy(const std::function<void()>& keys, const std::function<void()>& endKeys) {
        std::string seen;
        driver_.Start("a menu", [&] {
            HMENU menu = qvwin::TrackedPopupMenu();
            if (menu == nullptr)
                return false;
            seen = TrackedMenuFirstItem();
            endKeys();
            return true;
        });
        keys();
        Pump(10000, [&] { return driver_.Done() && qvwin::TrackedPopupMenu() == nullptr; });
        if (!driver_.Done())
            driver_.failures.push_back("no menu");
        driver_.Start("", nullptr);
        return seen;
    }

    LoopDriver driver_;
};

TEST_P(KeyboardReachX11, HomeDialogWelcomePanelAndTheMenuBarByKeys) {
    StartWithTheHomeDialogByKeys();
    HWND sky = NewWorkspaceByKeys();
    ASSERT_NE(sky, nullptr);
    char file[64] = {};
    ::GetMenuString(::GetSubMenu(::GetMenu(frame_->m_hWnd), 0), 0, file, sizeof file, MF_BYPOSITION);
    // Alt+F from the sky window: the File menu, left with Escape.
    EXPECT_EQ(MenuOpenedBy([&] { Chord(dpy_, {XK_Alt_L}, XK_f); }, [&] { x11_test::RawKeys(dpy_, {XK_Escape}); }),
              file);
    EXPECT_EQ(::GetActiveWindow(), sky);
    // F10, then Down: the first menu of the bar; Escape twice leaves the menu and the bar.
    EXPECT_EQ(MenuOpenedBy(
                  [&] {
                      Chord(dpy_, {}, XK_F10);
                      Chord(dpy_, {}, XK_Down);
                  },
                  [&] { x11_test::RawKeys(dpy_, {XK_Escape, XK_Escape}); }),
              file);
    Pump(300);
    EXPECT_EQ(::GetActiveWindow(), sky);
    EXPECT_EQ(::GetFocus(), sky);
    EXPECT_TRUE(driver_.failures.empty()) << driver_.failures.front();
}

TEST_P(KeyboardReachX11, CtrlFAfterAStarClickAndAfterTheCancelledSaveQuestion) {
    StartWithTheHomeDialogByKeys();
    HWND sky = NewWorkspaceByKeys();
    ASSERT_NE(sky, nullptr);
    POINT star{};
    ASSERT_TRUE(FindStar(sky, &star)) << "no star to click in the sky window";
    FindStandIn dialog;
    // The click opens the menu of the objects there; Ctrl+F, pressed while it shows, ends
    // it and asks for the find panel.
    {
        CommandCounter finds(frame_->GetDispatcher(), CmdDisp::CmdFind);
        const std::string object = MenuOpenedBy([&] { x11_test::RawClick(dpy_, star.x, star.y); },
                                                [&] { Chord(dpy_, {XK_Control_L}, XK_f); });
        EXPECT_FALSE(object.empty()) << "no object menu after the click on a star";
        Pump(2000, [&] { return finds.Count() > 0; });
        EXPECT_EQ(finds.Count(), 1);
        EXPECT_EQ(dialog.Opened(), 1) << "the request opens the find dialog";
    }
    // The view moved by an arrow: the workspace changed and exit asks to save it; "Cancel"
    // (Escape in the box) keeps the program, and the keys reach the sky window again.
    ::SetActiveWindow(sky);
    Ready(sky);
    PointAt(sky);
    Chord(dpy_, {}, XK_Up);
    Pump(1500);
    bool asked = false;
    driver_.Start("the save question", [&] {
        for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char cls[32] = {};
            ::GetClassName(h, cls, sizeof cls);
            if (std::string(cls) == WC_DIALOG && ::IsWindowVisible(h) && x11_test::ShownOnServer(dpy_, h)) {
                PointAt(h);
                x11_test::RawKeys(dpy_, {XK_Escape});
                asked = true;
                return true;
            }
        }
        return false;
    });
    ::PostMessage(frame_->m_hWnd, WM_COMMAND, 57665, 0);
    Pump(12000, [&] { return driver_.Done(); });
    driver_.Start("", nullptr);
    ASSERT_TRUE(asked) << "no save question";
    ASSERT_TRUE(::IsWindow(frame_->m_hWnd));
    Pump(800);
    EXPECT_EQ(::GetFocus(), sky);
    PointAt(sky);
    CommandCounter finds(frame_->GetDispatcher(), CmdDisp::CmdFind);
    Chord(dpy_, {XK_Control_L}, XK_f);
    Pump(3000, [&] { return finds.Count() > 0; });
    EXPECT_EQ(finds.Count(), 1);
    EXPECT_EQ(dialog.Opened(), 2) << "each request opens the find dialog";
    EXPECT_TRUE(driver_.failures.empty()) << driver_.failures.front();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, KeyboardReachX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "openbox" : "bare"; });

}  // namespace
