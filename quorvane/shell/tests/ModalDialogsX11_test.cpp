// The program's modal dialogs on a real X server, with and without a window manager
// (openbox), each on an X server of the test's own, driven as a user drives them through
// XTest. The program starts as a user meets it (fresh folders, a first start); a new
// workspace gives a sky window, the sky filters a floating panel. Then each dialog that runs
// a modal loop is opened in turn (one program start for the whole table): Find (by Ctrl+F),
// object information, the sky diary, user objects, print, print setup, the movie options,
// the home location and the two workspace file dialogs. While it runs, a click on the sky
// window, one on the panel and one on the main frame each leave it on top of every window of
// the program on the server (XQueryTree's order; _NET_ACTIVE_WINDOW under openbox, the input
// focus without), the program's active window, and seen: the screen shows its own pixels
// where it lies. Escape ends it, and Alt+F then opens the frame's File menu. The screen is
// saved after each click (modal_<manager>_<dialog>_<click>.png in the build folder).
//
// Last, the save question (the program's close while the sky window is active) is cancelled
// while the navigation pad, the tools palette and the filter panel lie above the sky window:
// they lie above it again afterwards (modal_<manager>_save_question_cancelled.png).
//
// The dialogs' loops are driven from their idle hook, each step with a deadline, so that no
// loop waits for a user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "MainMenuIds.h"
#include "MovieRecorder.h"
#include "ProgramFixture.h"
#include "QvWindow.h"
#include "WndManager.h"
#include "win/menu.h"
#include "win/modal.h"
#include "win/win32.h"

#include "ProgramOnX11.h"  // Xlib after the test framework

namespace {

using Clock = std::chrono::steady_clock;
namespace M = MainMenuIds;

// The window of the modal loop that runs, when it is shown (null otherwise).
HWND ShownModalWindow() {
    const HWND inner = qvwin::InnermostModalWindow();
    const HWND top = inner != nullptr ? ::GetAncestor(inner, GA_ROOT) : nullptr;
    return top != nullptr && ::IsWindowVisible(top) ? top : nullptr;
}

// A point of target's window that a click reaches it at: the program has target under it,
// and it lies outside every window above target (the dialog among them) with the frame the
// window manager put around it (as the server has it). False when there is none.
bool ClearPoint(::Display* dpy, HWND target, POINT* out) {
    std::vector<RECT> above;
    for (HWND h : ShownTopLevels()) {
        if (h == target)
            break;
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        const Window frame = RootChild(dpy, qvwin::NativeWindow(h));
        if (frame != 0 && XGetGeometry(dpy, frame, &root, &x, &y, &width, &height, &border, &depth))
            above.push_back(RECT{x - 4, y - 4, x + static_cast<int>(width) + 4, y + static_cast<int>(height) + 4});
    }
    // The client area first (the sky itself, the panel's controls), else the frame (the main
    // frame's client area is its menu bar's strip).
    RECT client{}, window{};
    ::GetClientRect(target, &client);
    ::MapWindowPoints(target, nullptr, reinterpret_cast<POINT*>(&client), 2);
    ::GetWindowRect(target, &window);
    for (const RECT& w : {client, window})
        for (LONG y = w.top + 4; y < w.bottom - 4; y += 5)
            for (LONG x = w.left + 4; x < w.right - 4; x += 5) {
                const POINT p{x, y};
                if (::GetAncestor(::WindowFromPoint(p), GA_ROOT) != target)
                    continue;
                if (std::none_of(above.begin(), above.end(), [&](const RECT& r) { return ::PtInRect(&r, p); })) {
                    *out = p;
                    return true;
                }
            }
    return false;
}

// How a dialog is opened: a command to the main frame, Ctrl+F, or the movie recorder's
// options button.
enum class Opener { frameCommand, ctrlF, recorderOptions };

struct ModalDialog {
    const char* name;
    Opener opener;
    UINT command;
};

const ModalDialog kDialogs[] = {
    {"find", Opener::ctrlF, 0},
    {"object_information", Opener::frameCommand, M::kBriefInfoEarth},
    {"sky_diary", Opener::frameCommand, M::kDiaryEvents},
    {"user_objects", Opener::frameCommand, M::kNewUserObject},
    {"print", Opener::frameCommand, M::kPrint},
    {"print_setup", Opener::frameCommand, M::kPrintSetup},
    {"movie_options", Opener::recorderOptions, 0},
    {"home_location", Opener::frameCommand, M::kSetHomeLocation},
    {"open_workspace", Opener::frameCommand, M::kOpenWorkspace},
    {"save_workspace_as", Opener::frameCommand, M::kSaveWorkspaceAs},
};

// A window the dialog's clicks land on, by what it is to the user.
struct ClickTarget {
    const char* name;
    HWND window;
};

// Drives a modal dialog from the idle hook of its loop: waits (15 s at most) for it on the
// server and painted, looks at it, then clicks each target beside it through XTest and looks
// again (each look waits 5 s at most for what is wanted); presses Escape and waits (5 s) for
// the loop to end. A loop still running 45 s after the start is ended here. What it waited
// for in vain is in failures.
class DialogDriver {
public:
    DialogDriver(::Display* dpy, bool manager, std::vector<ClickTarget> targets, std::string shotPrefix)
        : dpy_(dpy), manager_(manager), targets_(std::move(targets)), shotPrefix_(std::move(shotPrefix)) {}

    bool operator()() {
        const auto now = Clock::now();
        if (step_ != Step::done && now - start_ > std::chrono::seconds(45)) {
            failures.push_back("the dialog's loop still ran after 45 s");
            step_ = Step::done;
        }
        switch (step_) {
            case Step::waitShown:
                dialog_ = ShownModalWindow();
                if (dialog_ != nullptr && x11_test::ReadyOnServer(dpy_, dialog_)) {
                    step_ = Step::look;
                    since_ = now;
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // its pixels reach the screen
                } else if (now - start_ > std::chrono::seconds(15)) {
                    failures.push_back("no modal dialog was shown on the X server within 15 s");
                    step_ = Step::done;
                }
                break;
            case Step::look: {
                if (ShownModalWindow() != dialog_) {
                    failures.push_back("the dialog's loop ended before Escape (" + Stage() + ")");
                    step_ = Step::done;
                    break;
                }
                const std::string fault = Fault();
                if (!fault.empty() && now - since_ < std::chrono::seconds(5))
                    break;
                if (!fault.empty())
                    failures.push_back(Stage() + ": " + fault);
                if (clicked_ > 0)
                    Shot(targets_[clicked_ - 1].name);
                if (clicked_ == targets_.size()) {
                    x11_test::RawKeys(dpy_, {XK_Escape});
                    step_ = Step::waitEnd;
                    since_ = now;
                    break;
                }
                const ClickTarget& t = targets_[clicked_++];
                POINT p{};
                if (!ClearPoint(dpy_, t.window, &p)) {
                    failures.push_back(std::string("no point of the ") + t.name + " lies clear of the dialog");
                } else {
                    x11_test::RawClick(dpy_, p.x, p.y);
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // what the click brings comes in
                }
                since_ = Clock::now();
                break;
            }
            case Step::waitEnd:
                if (now - since_ > std::chrono::seconds(5)) {
                    failures.push_back("Escape did not end the dialog within 5 s");
                    step_ = Step::done;
                }
                break;
            case Step::done:
                // Whatever went wrong, the loops end: a menu's first, then the dialog's.
                if (::GetCapture() != nullptr) {
                    failures.push_back("a loop inside the dialog's held the mouse (\"" + Title(::GetCapture()) + "\")");
                    ::ReleaseCapture();
                }
                if (HWND inner = qvwin::InnermostModalWindow())
                    x11_test::EndInnermostLoop(::GetAncestor(inner, GA_ROOT), true);
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }

    std::vector<std::string> failures;

private:
    enum class Step { waitShown, look, waitEnd, done };

    std::string Stage() const {
        return clicked_ == 0 ? std::string("as it opened") : std::string("after a click on the ") + targets_[clicked_ - 1].name;
    }

    // What is wrong with the dialog on the server and in the program ("" when nothing): it
    // lies above every other window of the program, is the active window there and here, and
    // the screen shows its pixels.
    std::string Fault() {
        XSync(dpy_, 0);
        std::string fault;
        const std::vector<Window> order = RootStacking(dpy_);
        const auto place = [&](HWND h) {
            return std::find(order.begin(), order.end(), RootChild(dpy_, qvwin::NativeWindow(h))) - order.begin();
        };
        for (HWND h : ShownTopLevels())
            if (h != dialog_ && ::GetWindow(h, GW_OWNER) != dialog_ && place(h) > place(dialog_))
                fault += "\"" + Title(h) + "\" lies above it on the server; ";
        const Window native = qvwin::NativeWindow(dialog_);
        if (manager_) {
            const std::vector<unsigned long> active =
                x11_test::Property32(dpy_, DefaultRootWindow(dpy_), "_NET_ACTIVE_WINDOW");
            if (active.size() != 1 || active[0] != native)
                fault += "_NET_ACTIVE_WINDOW is not the dialog; ";
        } else {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(dpy_, &focus, &revert);
            if (focus != native)
                fault += "the input focus is not on the dialog; ";
        }
        if (::GetActiveWindow() != dialog_)
            fault += "the program's active window is \"" + Title(::GetActiveWindow()) + "\"; ";
        const double seen = Seen();
        if (seen < 0.97)
            fault += "the screen shows " + std::to_string(static_cast<int>(seen * 100)) + "% of its pixels; ";
        return fault;
    }

    // The share of the dialog's pixels that the screen shows as the dialog has them.
    double Seen() {
        RECT r{};
        ::GetWindowRect(dialog_, &r);
        if (!screen_.Take(dpy_, CRect(0, 0, DisplayWidth(dpy_, DefaultScreen(dpy_)), DisplayHeight(dpy_, DefaultScreen(dpy_)))))
            return 0;
        int same = 0, total = 0;
        for (int y = 2; y < r.bottom - r.top - 2; y += 2)
            for (int x = 2; x < r.right - r.left - 2; x += 2) {
                const int sx = static_cast<int>(r.left) + x, sy = static_cast<int>(r.top) + y;
                if (sx < 0 || sy < 0 || sx >= screen_.width || sy >= screen_.height)
                    continue;
                const COLORREF want = qvwin::WindowPixel(dialog_, x, y), got = screen_.At(sx, sy);
                ++total;
                same += std::abs(GetRValue(want) - GetRValue(got)) <= 8 && std::abs(GetGValue(want) - GetGValue(got)) <= 8 &&
                        std::abs(GetBValue(want) - GetBValue(got)) <= 8;
            }
        return total > 0 ? static_cast<double>(same) / total : 0;
    }

    void Shot(const char* click) { screen_.SavePng((shotPrefix_ + click + ".png").c_str()); }

    ::Display* dpy_;
    bool manager_;
    std::vector<ClickTarget> targets_;
    std::string shotPrefix_;
    Step step_ = Step::waitShown;
    Clock::time_point start_ = Clock::now(), since_;
    HWND dialog_ = nullptr;
    size_t clicked_ = 0;
    x11_test::Screenshot screen_;
};

class ModalDialogsX11 : public ProgramOnX11 {
protected:
    void SetUp() override {
        StartProgramOn(1280, 1024, "qvmodaldialogs");
        if (IsSkipped() || HasFatalFailure())
            return;
        qvwin::SetIdleHook(EndStrayLoops);
        Settle(800);
    }

    // The idle hook between the dialogs: a modal loop that comes up unasked fails the test
    // and is ended, so that no loop waits for a user.
    static bool EndStrayLoops() {
        const HWND stray = ShownModalWindow();
        if (stray == nullptr)
            return false;
        ADD_FAILURE() << "a modal window came up unasked: \"" << Title(stray) << "\"";
        x11_test::EndInnermostLoop(stray, true);
        return true;
    }

    // A new workspace's sky window, through the program's own loop (null when none came).
    HWND OpenSkyWindow() {
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, M::kNewWorkspace, 0);
        Pump(2500);
        QVGUI::WndManager* windows = frame_->GetWndManager();
        QVGUI::QvWindow* sky = windows != nullptr ? windows->GetActiveWindow() : nullptr;
        return sky != nullptr ? sky->m_hWnd : nullptr;
    }

    // Opens the sky filters: the window of the program that the command shows (null when it
    // shows none).
    HWND OpenFilterPanel() {
        const std::vector<HWND> before = ShownTopLevels();
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, M::kFilterPanel, 0);
        Pump(800);
        for (HWND h : ShownTopLevels())
            if (std::find(before.begin(), before.end(), h) == before.end())
                return h;
        return nullptr;
    }

    // The File menu's first item is what Alt+F shows: the keys reach the program and the
    // main frame takes them again. The menu is left by Escape from inside its loop.
    void AltFOpensTheFileMenu() {
        char file[64] = {};
        ::GetMenuString(::GetSubMenu(::GetMenu(frame_->m_hWnd), 0), 0, file, sizeof file, MF_BYPOSITION);
        std::string seen;
        qvwin::SetIdleHook([&] {
            HMENU menu = qvwin::TrackedPopupMenu();
            if (menu == nullptr || !seen.empty())
                return false;
            char text[64] = {};
            ::GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
            seen = text[0] != 0 ? text : "(no text)";
            // The first leaves the pop-up for the bar, the second the bar.
            x11_test::RawKeys(dpy_, {XK_Escape, XK_Escape});
            return true;
        });
        Chord(dpy_, {XK_Alt_L}, XK_f);
        Pump(10000, [&] { return !seen.empty() && qvwin::TrackedPopupMenu() == nullptr; });
        qvwin::SetIdleHook(EndStrayLoops);
        if (qvwin::TrackedPopupMenu() != nullptr)
            x11_test::EndInnermostLoop();
        EXPECT_EQ(seen, file) << "Alt+F did not open the File menu (active: \"" << Title(::GetActiveWindow()) << "\")";
    }

    std::string ShotPrefix() const {
        return std::string(QUORVANE_TEST_BINARY_DIR) + "/modal_" + (manager_ ? "openbox_" : "no_wm_");
    }
};

TEST_P(ModalDialogsX11, EveryModalDialogStaysOnTopOfClicksBesideItAndEndsOnEscape) {
    const HWND sky = OpenSkyWindow();
    ASSERT_NE(sky, nullptr) << "no sky window";
    const HWND filters = OpenFilterPanel();
    ASSERT_NE(filters, nullptr) << "no filter panel";
    // The panel in the sky window's bottom-right corner, clear of the dialogs (centred).
    RECT skyRect{}, panel{};
    ::GetWindowRect(sky, &skyRect);
    ::GetWindowRect(filters, &panel);
    ::SetWindowPos(filters, nullptr, skyRect.right - (panel.right - panel.left) - 20,
                   skyRect.bottom - (panel.bottom - panel.top) - 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(500);
    const std::vector<ClickTarget> targets{{"sky_window", sky}, {"panel", filters}, {"main_frame", frame_->m_hWnd}};

    for (const ModalDialog& d : kDialogs) {
        SCOPED_TRACE(std::string(d.name) + (manager_ ? ", under openbox" : ", without a window manager"));
        HWND recorder = nullptr;
        if (d.opener == Opener::recorderOptions) {
            ::SendMessage(frame_->m_hWnd, WM_COMMAND, M::kMovieRecorder, 0);
            Pump(1500);
            for (HWND h : ShownTopLevels())
                if (dynamic_cast<QVGUI::CMovieRecorder*>(CWnd::FromHandlePermanent(h)) != nullptr)
                    recorder = h;
            ASSERT_NE(recorder, nullptr) << "no movie recorder";
        }
        ::SetActiveWindow(sky);
        Pump(300);
        auto driver = std::make_shared<DialogDriver>(dpy_, manager_, targets, ShotPrefix() + d.name + "_");
        qvwin::SetIdleHook([driver] { return (*driver)(); });
        switch (d.opener) {
            case Opener::frameCommand: ::PostMessage(frame_->m_hWnd, WM_COMMAND, d.command, 0); break;
            case Opener::ctrlF: Chord(dpy_, {XK_Control_L}, XK_f); break;
            case Opener::recorderOptions: ::PostMessage(recorder, WM_COMMAND, 18, 0); break;  // its Options button
        }
        // The dialog's loop runs inside the handling of the command; it has ended when the
        // program's own loop takes messages again with none running.
        Pump(60000, [] { return !qvwin::ModalLoopRuns(); });
        Pump(400);
        qvwin::SetIdleHook(EndStrayLoops);
        for (const std::string& f : driver->failures)
            ADD_FAILURE() << f;
        EXPECT_FALSE(qvwin::ModalLoopRuns());
        EXPECT_TRUE(::IsWindowEnabled(frame_->m_hWnd)) << "the main frame stays disabled";
        AltFOpensTheFileMenu();
        if (recorder != nullptr && ::IsWindow(recorder)) {
            ::PostMessage(recorder, WM_COMMAND, 19, 0);  // its Close button
            Pump(500);
        }
        if (HasFatalFailure())
            return;
    }
}

// The program's close asks whether to save the changed workspace while the sky window is
// active; "Cancel" (Escape) keeps it, and the navigation pad, the tools palette and the
// filter panel, which lay above the sky window, lie above it again, in the program and on the
// server.
TEST_P(ModalDialogsX11, PanelsStayAboveTheSkyWindowAfterTheCancelledSaveQuestion) {
    const HWND sky = OpenSkyWindow();
    ASSERT_NE(sky, nullptr) << "no sky window";
    // The navigation pad and the tools palette come with the sky window; the filter panel is
    // opened.
    ASSERT_NE(OpenFilterPanel(), nullptr) << "no filter panel";
    ::SetActiveWindow(sky);
    Pump(500);
    // The panels: every shown window of the program above the sky window.
    std::vector<HWND> panels;
    for (HWND h : ShownTopLevels())
        if (h != sky && h != frame_->m_hWnd && AboveOnServer(h, sky))
            panels.push_back(h);
    ASSERT_GE(panels.size(), 3u) << "the navigation pad, the tools palette and the filter panel";
    // A change to save: the view turned by a key.
    Chord(dpy_, {}, XK_Up);
    Pump(1500);
    ASSERT_EQ(::GetActiveWindow(), sky);
    bool asked = false;
    const auto start = Clock::now();
    qvwin::SetIdleHook([&] {
        const HWND box = ShownModalWindow();
        if (!asked && box != nullptr && x11_test::ReadyOnServer(dpy_, box)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            x11_test::RawKeys(dpy_, {XK_Escape});
            asked = true;
        } else if (box != nullptr && Clock::now() - start > std::chrono::seconds(20)) {
            x11_test::EndInnermostLoop(box, true);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return box != nullptr;
    });
    // The program's close, as Alt+F4 on the main frame or its close box asks it.
    ::PostMessage(frame_->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(20000, [&] { return asked && !qvwin::ModalLoopRuns(); });
    qvwin::SetIdleHook(EndStrayLoops);
    ASSERT_TRUE(asked) << "no save question";
    ASSERT_TRUE(::IsWindow(sky) && ::IsWindow(frame_->m_hWnd)) << "the cancelled question closed the program";
    Pump(1000);
    x11_test::Screenshot screen;
    if (screen.Take(dpy_, CRect(0, 0, 1280, 1024)))
        screen.SavePng((std::string(QUORVANE_TEST_BINARY_DIR) + "/modal_" + (manager_ ? "openbox_" : "no_wm_") +
                        "save_question_cancelled.png").c_str());
    const std::vector<HWND> order = ShownTopLevels();
    const auto place = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    for (HWND p : panels) {
        EXPECT_LT(place(p), place(sky)) << "\"" << Title(p) << "\" lies under the sky window in the program";
        EXPECT_TRUE(AboveOnServer(p, sky)) << "\"" << Title(p) << "\" lies under the sky window on the server";
    }
    EXPECT_EQ(::GetActiveWindow(), sky);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ModalDialogsX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

}  // namespace
