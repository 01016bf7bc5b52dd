// The program under a real window manager (openbox) and without one, each on a 1024 x 768 X
// server of the test's own, run as a new user meets it (fresh folders, a first start, a new
// workspace), driven through XTest:
//   every floating panel and dialog (the tools palette, the navigation pad, the sky filters
//     panel, the movie recorder, Find and the home location) lies whole inside the work area
//     with the frame the window manager puts around it (the frame window's geometry on the
//     server; the window itself when nothing frames it);
//   the navigation pad and the tools palette stay above their sky window after another
//     window (the dictionary) was raised, closed with Alt+F4, and after a click on the sky;
//   the start logo's owner is never a window of the screen (no "QV4" mapped, nor listed by
//     the window manager);
//   Ctrl+F opens Find right after Alt+F4 closed a book window, the keys released while
//     another program's window had the keyboard (the Alt key is not left down).
// The screen is saved with each window (wm_<manager>_<name>.png in the build folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "FilterPanel.h"
#include "ProgramFixture.h"
#include "QvWindow.h"
#include "WndManager.h"
#include "mfc/CWinApp.h"
#include "win/menu.h"
#include "win/win32.h"

#include "ProgramOnX11.h"  // Xlib after the test framework

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024, kHeight = 768;

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The shown top-level window whose title starts with prefix (null when there is none).
HWND ShownTitled(const std::string& prefix) {
    for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h) && qvwin::NativeWindow(h) != 0 && Title(h).rfind(prefix, 0) == 0)
            return h;
    return nullptr;
}

// What the screen shows of a window: the rectangle of its frame window (or of itself).
RECT OnScreen(::Display* dpy, HWND h) {
    XSync(dpy, 0);
    XWindowAttributes a{};
    const Window top = RootChild(dpy, qvwin::NativeWindow(h));
    if (top == 0 || !XGetWindowAttributes(dpy, top, &a))
        return RECT{0, 0, 0, 0};
    return RECT{a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width};
}

// The window manager's work area (_NET_WORKAREA of the first desktop), else the screen.
RECT WorkArea(::Display* dpy) {
    const std::vector<unsigned long> area = x11_test::Property32(dpy, DefaultRootWindow(dpy), "_NET_WORKAREA");
    if (area.size() >= 4 && area[2] > 0 && area[3] > 0)
        return RECT{static_cast<long>(area[0]), static_cast<long>(area[1]), static_cast<long>(area[0] + area[2]),
                    static_cast<long>(area[1] + area[3])};
    return RECT{0, 0, kWidth, kHeight};
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

class WindowManagerX11 : public ProgramOnX11 {
protected:
    void SetUp() override {
        // The start logo's owner is watched for while the logo and the first start's questions
        // run: it never shows on the screen.
        StartProgramOn(kWidth, kHeight, "qvwm", [this] {
            NoteLogoOwnerMapped("during the start");
            return CancelHomeLocation();
        });
        if (IsSkipped() || HasFatalFailure())
            return;
        sky_ = NewSkyWindow();
        ASSERT_NE(sky_, nullptr);
        navigator_ = ::FindWindow(nullptr, "Navigator");
        tools_ = ::FindWindow(nullptr, "Tools");
        ASSERT_NE(navigator_, nullptr);
        ASSERT_NE(tools_, nullptr);
    }

    // Runs the program's own loop for ms (the keys through its accelerators), the server too.
    void RunAsProgram(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                if (!app_->PreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessage(&msg);
                }
            XSync(dpy_, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The X windows named "QV4" that the server shows or the window manager lists are noted
    // in logoOwnerSeen_ (when), once.
    void NoteLogoOwnerMapped(const std::string& when) {
        if (!logoOwnerSeen_.empty())
            return;
        const std::vector<unsigned long> listed =
            x11_test::Property32(dpy_, DefaultRootWindow(dpy_), "_NET_CLIENT_LIST");
        std::function<void(Window)> search = [&](Window w) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(dpy_, w, &root, &parent, &children, &count))
                return;
            for (unsigned i = 0; i < count; ++i) {
                char* name = nullptr;
                if (XFetchName(dpy_, children[i], &name) && name != nullptr) {
                    XWindowAttributes a{};
                    if (std::string(name) == "QV4" && XGetWindowAttributes(dpy_, children[i], &a) &&
                        (a.map_state == IsViewable ||
                         std::find(listed.begin(), listed.end(), children[i]) != listed.end()))
                        logoOwnerSeen_ = when + ": mapped at " + std::to_string(a.x) + "," + std::to_string(a.y);
                    XFree(name);
                }
                search(children[i]);
            }
            if (children != nullptr)
                XFree(children);
        };
        search(DefaultRootWindow(dpy_));
    }
    std::string Manager() const { return manager_ ? "openbox" : "no_wm"; }

    void Shot(const std::string& name) {
        XSync(dpy_, 0);
        x11_test::Screenshot shot;
        if (shot.Take(dpy_, CRect(0, 0, kWidth, kHeight)))
            shot.SavePng((std::string(QUORVANE_TEST_BINARY_DIR) + "/wm_" + Manager() + "_" + name + ".png").c_str());
    }

    // The window's frame on the server lies whole inside the work area; the screen is saved.
    void ExpectInsideWorkArea(HWND h, const std::string& name) {
        ASSERT_NE(h, nullptr) << name;
        const RECT frame = OnScreen(dpy_, h), work = WorkArea(dpy_);
        EXPECT_FALSE(::IsRectEmpty(&frame)) << name << " is not on the server";
        EXPECT_TRUE(Inside(frame, work)) << "\"" << Title(h) << "\" framed at " << Text(frame)
                                         << " leaves the work area " << Text(work);
        if (manager_) {
            // What the window manager says of its frame agrees with the frame it made.
            const std::vector<unsigned long> extents =
                x11_test::Property32(dpy_, qvwin::NativeWindow(h), "_NET_FRAME_EXTENTS");
            EXPECT_EQ(extents.size(), 4u) << name << " has no _NET_FRAME_EXTENTS";
        }
        Shot(name);
    }

    // A modal dialog opened by a menu command, looked at from its loop's idle hook once the
    // server shows it and left with Cancel (EndDialog should Cancel not end it); a dialog
    // not seen within 10 s, or a loop still running 20 s on, fails the test and is ended.
    void ModalInsideWorkArea(UINT command, const std::string& title, const std::string& name) {
        const auto start = Clock::now();
        bool looked = false;
        Clock::time_point shownAt{};
        qvwin::SetIdleHook([&] {
            HWND h = ShownTitled(title);
            const auto now = Clock::now();
            if (h == nullptr) {
                if (!looked && now - start > std::chrono::seconds(10)) {
                    ADD_FAILURE() << "\"" << title << "\" was not shown within 10 s";
                    looked = true;
                }
                return false;
            }
            if (!looked) {
                if (!x11_test::ShownOnServer(dpy_, h)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    return true;
                }
                if (shownAt == Clock::time_point{})
                    shownAt = now;
                if (now - shownAt < std::chrono::milliseconds(600)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    return true;
                }
                ExpectInsideWorkArea(h, name);
                looked = true;
                ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
            } else if (now - start > std::chrono::seconds(20)) {
                ADD_FAILURE() << "\"" << title << "\" did not end with Cancel";
                ::EndDialog(h, IDCANCEL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return true;
        });
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, command, 0);
        qvwin::SetIdleHook(nullptr);
        EXPECT_TRUE(looked) << "\"" << title << "\" was not looked at";
        Settle(300);
    }

    unsigned long Transient(HWND h) {
        Window owner = 0;
        XGetTransientForHint(dpy_, qvwin::NativeWindow(h), &owner);
        return owner;
    }

    // The navigation pad and the tools palette above the sky window on the server and, under
    // the window manager, in its _NET_CLIENT_LIST_STACKING (bottom first).
    void ExpectPanelsAboveSky(const std::string& after) {
        SCOPED_TRACE(after);
        Settle(400);
        for (HWND panel : {navigator_, tools_}) {
            EXPECT_TRUE(AboveOnServer(panel, sky_->m_hWnd))
                << "\"" << Title(panel) << "\" (owned by \"" << Title(::GetWindow(panel, GW_OWNER))
                << "\", transient for " << Transient(panel) << ", the sky window is " << qvwin::NativeWindow(sky_->m_hWnd)
                << ") lies below the sky window";
            if (manager_) {
                const std::vector<unsigned long> stacking =
                    x11_test::Property32(dpy_, DefaultRootWindow(dpy_), "_NET_CLIENT_LIST_STACKING");
                const auto at = [&](HWND h) {
                    return std::find(stacking.begin(), stacking.end(), qvwin::NativeWindow(h)) - stacking.begin();
                };
                EXPECT_GT(at(panel), at(sky_->m_hWnd))
                    << "\"" << Title(panel) << "\" is below the sky window in _NET_CLIENT_LIST_STACKING";
            }
        }
    }

    // Opens the dictionary (a book window) and makes it the active window, as the user would:
    // through the window manager, or with the pointer on it when there is none.
    HWND OpenBook() {
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32892, 0);
        Settle(1500);
        HWND book = ShownTitled("Dictionary of Astronomy");
        if (book == nullptr)
            return nullptr;
        Activate(book);
        return book;
    }

    // Alt+F4 through XTest, as the user presses it. With elsewhere, the keys are released
    // while a window of another program has the keyboard (where the focus may go when the
    // window that had it closes): the program never sees them go up.
    void AltF4(bool elsewhere = false) {
        const KeyCode alt = XKeysymToKeycode(dpy_, XK_Alt_L), f4 = XKeysymToKeycode(dpy_, XK_F4);
        XTestFakeKeyEvent(dpy_, alt, 1, 0);
        XTestFakeKeyEvent(dpy_, f4, 1, 0);
        XFlush(dpy_);
        RunAsProgram(300);
        Window other = 0;
        if (elsewhere) {
            XSetWindowAttributes a{};
            a.override_redirect = 1;
            other = XCreateWindow(dpy_, DefaultRootWindow(dpy_), kWidth - 20, kHeight - 20, 10, 10, 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWOverrideRedirect, &a);
            XMapWindow(dpy_, other);
            XSync(dpy_, 0);
            XSetInputFocus(dpy_, other, RevertToPointerRoot, CurrentTime);
            XSync(dpy_, 0);
        }
        XTestFakeKeyEvent(dpy_, f4, 0, 0);
        XTestFakeKeyEvent(dpy_, alt, 0, 0);
        XFlush(dpy_);
        RunAsProgram(300);
        if (other != 0)
            XDestroyWindow(dpy_, other);
        RunAsProgram(300);
    }

    // A point of the sky window's client area clear of every other window of the program.
    CPoint ClearSkyPoint() {
        RECT c{};
        ::GetClientRect(sky_->m_hWnd, &c);
        ::MapWindowPoints(sky_->m_hWnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
        for (int y = static_cast<int>(c.top) + 10; y < c.bottom; y += 20)
            for (int x = static_cast<int>(c.left) + 10; x < c.right; x += 20) {
                bool clear = true;
                for (HWND h = ::GetTopWindow(nullptr); h != nullptr && clear; h = ::GetWindow(h, GW_HWNDNEXT)) {
                    if (h == sky_->m_hWnd || !::IsWindowVisible(h))
                        continue;
                    const RECT r = OnScreen(dpy_, h);
                    clear = !::PtInRect(&r, POINT{x, y});
                }
                if (clear)
                    return CPoint(x, y);
            }
        return CPoint(c.left + 10, c.bottom - 10);
    }

    QVGUI::QvWindow* sky_ = nullptr;
    HWND navigator_ = nullptr, tools_ = nullptr;
    std::string logoOwnerSeen_;
};

TEST_P(WindowManagerX11, EveryPanelAndDialogLiesWholeInsideTheWorkArea) {
    ExpectInsideWorkArea(tools_, "tools");
    ExpectInsideWorkArea(navigator_, "navigator");
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32774, 0);  // the sky filters panel
    Settle(1000);
    ASSERT_NE(sky_->GetFilterPanel(), nullptr);
    ExpectInsideWorkArea(sky_->GetFilterPanel()->m_hWnd, "sky_filters");
    // The tools palette moved up above the filters panel: still whole.
    ExpectInsideWorkArea(tools_, "tools_over_filters");
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32876, 0);  // the movie recorder
    Settle(1500);
    ExpectInsideWorkArea(ShownTitled("Movie Recorder"), "movie_recorder");
    ModalInsideWorkArea(32869, "Find", "find");
    ModalInsideWorkArea(33106, "Home location", "home_location");
}

TEST_P(WindowManagerX11, PanelsStayAboveTheirSkyWindow) {
    ExpectPanelsAboveSky("after the new workspace");
    HWND book = OpenBook();
    ASSERT_NE(book, nullptr);
    Shot("dictionary_raised");
    ExpectPanelsAboveSky("after the dictionary was raised");
    AltF4();
    EXPECT_FALSE(::IsWindowVisible(book) && ShownTitled("Dictionary of Astronomy") != nullptr)
        << "Alt+F4 did not close the dictionary";
    ExpectPanelsAboveSky("after Alt+F4 closed the dictionary");
    const CPoint p = ClearSkyPoint();
    // The point is clear of windows, not always of the sky's objects: a click on one opens
    // their menu, which is dismissed here as a user would leave it (its loop would otherwise
    // wait for a choice).
    qvwin::SetMenuHook([](HMENU, int, int) -> std::optional<UINT> { return std::nullopt; });
    x11_test::Click(dpy_, p.x, p.y);
    Settle(500);
    qvwin::SetMenuHook(nullptr);
    Shot("sky_clicked");
    ExpectPanelsAboveSky("after a click on the sky");
}

TEST_P(WindowManagerX11, NoLogoOwnerIsMapped) {
    Shot("new_workspace");
    NoteLogoOwnerMapped("after a new workspace");
    EXPECT_EQ(logoOwnerSeen_, "") << "the start logo's owner \"QV4\" was a window of the screen";
}

TEST_P(WindowManagerX11, CtrlFWorksRightAfterAltF4ClosedABookWindow) {
    HWND book = OpenBook();
    ASSERT_NE(book, nullptr);
    AltF4(true);
    ASSERT_EQ(ShownTitled("Dictionary of Astronomy"), nullptr) << "Alt+F4 did not close the dictionary";
    // Ctrl+F wherever the focus went (the window manager's choice; without one, the window
    // under the pointer): the sky window.
    Activate(sky_->m_hWnd);
    const auto start = Clock::now();
    bool found = false;
    qvwin::SetIdleHook([&] {
        HWND h = ShownTitled("Find");
        if (h == nullptr)
            return false;
        if (!found) {
            found = true;
            Shot("find_after_alt_f4");
            ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        } else if (Clock::now() - start > std::chrono::seconds(20)) {
            ::EndDialog(h, IDCANCEL);
        }
        return true;
    });
    const KeyCode control = XKeysymToKeycode(dpy_, XK_Control_L), f = XKeysymToKeycode(dpy_, XK_f);
    XTestFakeKeyEvent(dpy_, control, 1, 0);
    XTestFakeKeyEvent(dpy_, f, 1, 0);
    XTestFakeKeyEvent(dpy_, f, 0, 0);
    XTestFakeKeyEvent(dpy_, control, 0, 0);
    XFlush(dpy_);
    // The dialog's own loop runs inside this one; the hook ends it.
    while (!found && Clock::now() - start < std::chrono::seconds(10))
        RunAsProgram(50);
    qvwin::SetIdleHook(nullptr);
    EXPECT_TRUE(found) << "Ctrl+F did not open Find after Alt+F4 (Alt "
                       << ((::GetKeyState(VK_MENU) & 0x8000) ? "is still down" : "is up") << ")";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowManagerX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

}  // namespace
