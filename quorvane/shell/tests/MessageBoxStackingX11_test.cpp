// A message box on a real X server lies above every window of the program and is the active
// window with the keyboard focus, with and without a window manager (openbox), each on an X
// server of the test's own. The program runs as a user meets it (fresh folders, a first
// start); a box is raised while each of these lies above the rest:
//   the welcome panel, whose "Show this panel at start" is clicked while the settings cannot
//     be saved (the settings file's temporary file is a folder): the box that says so;
//   a sky window of a new workspace;
//   a floating panel (the sky filters), which under openbox is kept above other windows;
//   an override-redirect popup of the program, topmost, over the middle of the screen, with
//     a box that has no owner.
// Each time the box must be the top of the program's windows in the server's stacking
// (XQueryTree's order of top-level windows; _NET_CLIENT_LIST_STACKING under openbox), show
// its own pixels on the screen where it lies, be the active window (_NET_ACTIVE_WINDOW under
// openbox, XGetInputFocus without) and end with Enter pressed through XTest; then the window
// that was active before it is active again, with the focus where it was. The screen is
// saved with each box (message_box_<manager>_<case>.png in the build folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "FilterPanel.h"
#include "ProgramFixture.h"
#include "UserFile.h"
#include "WelcomePanel.h"
#include "mfc/CWinApp.h"
#include "win/win32.h"

#include "ProgramOnX11.h"  // Xlib after the test framework

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the server says of the stacking and the focus while a box is up, as text when
// something is wrong ("" when the box is the program's top window and the active one).
std::string StackingFault(::Display* dpy, HWND box, bool manager) {
    const Window boxWindow = qvwin::NativeWindow(box);
    std::vector<Window> program;  // the other shown windows of the program
    for (HWND h : ShownTopLevels())
        if (h != box)
            program.push_back(qvwin::NativeWindow(h));
    std::string fault;
    // The top-level windows of the screen, bottom first: the box's above every other of ours.
    const std::vector<Window> order = RootStacking(dpy);
    const auto place = [&](Window w) {
        return std::find(order.begin(), order.end(), RootChild(dpy, w)) - order.begin();
    };
    const auto boxPlace = place(boxWindow);
    for (HWND h : ShownTopLevels())
        if (h != box && place(qvwin::NativeWindow(h)) > boxPlace)
            fault += "\"" + Title(h) + "\" lies above the box on the server; ";
    if (manager) {
        const std::vector<unsigned long> stacking =
            x11_test::Property32(dpy, DefaultRootWindow(dpy), "_NET_CLIENT_LIST_STACKING");
        const auto boxAt = std::find(stacking.begin(), stacking.end(), boxWindow);
        if (boxAt == stacking.end())
            fault += "the box is not in _NET_CLIENT_LIST_STACKING; ";
        for (auto it = boxAt; it != stacking.end(); ++it)
            if (std::find(program.begin(), program.end(), *it) != program.end())
                fault += "a window of the program follows the box in _NET_CLIENT_LIST_STACKING; ";
        const std::vector<unsigned long> active = x11_test::Property32(dpy, DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW");
        if (active.size() != 1 || active[0] != boxWindow)
            fault += "_NET_ACTIVE_WINDOW is not the box; ";
    } else {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy, &focus, &revert);
        if (focus != boxWindow)
            fault += "the input focus is not on the box; ";
    }
    if (::GetActiveWindow() != box)
        fault += "the program's active window is \"" + Title(::GetActiveWindow()) + "\"; ";
    return fault;
}

// A point of a window's client area near a corner, clear of a rectangle.
CPoint PointClearOf(HWND h, const RECT& clear) {
    RECT c{};
    ::GetClientRect(h, &c);
    ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&c), 2);
    for (const CPoint p : {CPoint(c.left + 8, c.top + 8), CPoint(c.right - 8, c.bottom - 8), CPoint(c.right - 8, c.top + 8),
                           CPoint(c.left + 8, c.bottom - 8)})
        if (!::PtInRect(&clear, p))
            return p;
    return CPoint(c.left + 8, c.top + 8);
}

// Drives one message box from the idle hook of its modal loop: waits (10 s at most) for it
// on the server, then (5 s at most) for the stacking and focus wanted; clicks the window
// under it through XTest, as the user who meets a box that does not answer does, and waits
// for them again; looks at the screen and presses Enter through XTest. Should the box still
// be up 5 s later, or 25 s after the start, it is ended here. What it waited for in vain is
// in failures.
class BoxDriver {
public:
    BoxDriver(::Display* dpy, bool manager, HWND cover, bool clickCover, std::string shot)
        : dpy_(dpy), manager_(manager), cover_(cover), clickCover_(clickCover), shot_(std::move(shot)) {}

    bool operator()() {
        const auto now = Clock::now();
        if (step_ != Step::done && now - start_ > std::chrono::seconds(25)) {
            failures.push_back("the box was still up after 25 s");
            step_ = Step::done;
        }
        switch (step_) {
            case Step::waitShown:
                box_ = FindBox();
                if (box_ != nullptr && x11_test::ShownOnServer(dpy_, box_)) {
                    step_ = Step::waitOnTop;
                    since_ = now;
                } else if (now - start_ > std::chrono::seconds(10)) {
                    failures.push_back("no message box was shown on the X server within 10 s");
                    step_ = Step::done;
                }
                break;
            case Step::waitOnTop:
            case Step::waitOnTopAfterClick: {
                XSync(dpy_, 0);
                const std::string fault = StackingFault(dpy_, box_, manager_);
                if (!fault.empty() && now - since_ < std::chrono::seconds(5))
                    break;
                const bool clicked = step_ == Step::waitOnTopAfterClick;
                if (!fault.empty())
                    failures.push_back(std::string(clicked ? "after a click on the window under it, " : "") + "after 5 s: " + fault);
                since_ = now;
                step_ = clicked ? Step::painted : Step::waitOnTopAfterClick;
                if (!clicked && clickCover_) {
                    RECT r{};
                    ::GetWindowRect(box_, &r);
                    const CPoint p = PointClearOf(cover_, r);
                    x11_test::RawClick(dpy_, p.x, p.y);
                    // What the click brings comes in before the look.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
                break;
            }
            case Step::painted:
                // The box's own pixels reach the screen a moment after it is mapped.
                if (now - since_ > std::chrono::milliseconds(400)) {
                    LookAtTheScreen();
                    x11_test::RawKeys(dpy_, {XK_Return});
                    step_ = Step::waitEnd;
                    since_ = now;
                }
                break;
            case Step::waitEnd:
                if (now - since_ > std::chrono::seconds(5)) {
                    failures.push_back("Enter did not end the box within 5 s");
                    step_ = Step::done;
                }
                break;
            case Step::done:
                // Whatever went wrong, the loop ends: a loop inside the box's (a menu, which
                // holds the mouse) first.
                if (::GetCapture() != nullptr) {
                    failures.push_back("a loop inside the box's held the mouse (\"" + Title(::GetCapture()) + "\")");
                    ::ReleaseCapture();
                }
                if (HWND box = FindBox())
                    ::EndDialog(box, IDCANCEL);
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }

    std::vector<std::string> failures;
    double onScreen = 0;  // the share of the box's pixels the screen shows as the box has them

    // A shown modal box of the program (null when there is none).
    static HWND FindBox() {
        for (HWND h : ShownTopLevels()) {
            char cls[32] = {};
            ::GetClassName(h, cls, sizeof cls);
            if (std::string(cls) == WC_DIALOG && (::GetWindowLongPtr(h, GWL_STYLE) & DS_MODALFRAME))
                return h;
        }
        return nullptr;
    }

private:
    enum class Step { waitShown, waitOnTop, waitOnTopAfterClick, painted, waitEnd, done };

    // The screen where the box lies shows what the box drew (its text and button), whatever
    // the windows under it show.
    void LookAtTheScreen() {
        RECT r{};
        ::GetWindowRect(box_, &r);
        x11_test::Screenshot screen;
        XSync(dpy_, 0);
        const CRect all(0, 0, DisplayWidth(dpy_, DefaultScreen(dpy_)), DisplayHeight(dpy_, DefaultScreen(dpy_)));
        if (!screen.Take(dpy_, all)) {
            failures.push_back("the screen could not be read");
            return;
        }
        screen.SavePng(shot_.c_str());
        int same = 0, total = 0;
        for (int y = 2; y < r.bottom - r.top - 2; y += 2)
            for (int x = 2; x < r.right - r.left - 2; x += 2) {
                const int sx = static_cast<int>(r.left) + x, sy = static_cast<int>(r.top) + y;
                if (sx < 0 || sy < 0 || sx >= all.right || sy >= all.bottom)
                    continue;
                const COLORREF want = qvwin::WindowPixel(box_, x, y), got = screen.At(sx, sy);
                ++total;
                same += std::abs(GetRValue(want) - GetRValue(got)) <= 8 && std::abs(GetGValue(want) - GetGValue(got)) <= 8 &&
                        std::abs(GetBValue(want) - GetBValue(got)) <= 8;
            }
        onScreen = total > 0 ? static_cast<double>(same) / total : 0;
    }

    ::Display* dpy_;
    bool manager_;
    HWND cover_;
    bool clickCover_;
    std::string shot_;
    Step step_ = Step::waitShown;
    Clock::time_point start_ = Clock::now(), since_;
    HWND box_ = nullptr;
};

// The idle hook between the boxes the test shows: a modal box that comes up unasked fails
// the test and is ended, so that no loop waits for a user.
bool EndUnaskedBoxes() {
    HWND box = BoxDriver::FindBox();
    if (box == nullptr)
        return false;
    ADD_FAILURE() << "a box came up unasked: \"" << Title(box) << "\"";
    ::EndDialog(box, IDCANCEL);
    return true;
}

class MessageBoxStacking : public ProgramOnX11 {
protected:
    void SetUp() override {
        StartProgramOn(1280, 1024, "qvboxstacking");
        if (IsSkipped() || HasFatalFailure())
            return;
        qvwin::SetIdleHook(EndUnaskedBoxes);
        Settle(800);
    }

    // Shows a box by show() while cover lies above the program's main window, drives it with
    // a BoxDriver (clicking cover while the box is up when clickCover) and checks what it saw
    // and that the focus came back.
    void BoxOver(HWND cover, const char* name, bool clickCover, const std::function<void()>& show) {
        SCOPED_TRACE(std::string(name) + (manager_ ? ", under openbox" : ", without a window manager"));
        ASSERT_NE(cover, nullptr);
        ASSERT_TRUE(AboveOnServer(cover, frame_->m_hWnd)) << "\"" << Title(cover) << "\" is not above the main window";
        const HWND activeBefore = ::GetActiveWindow(), focusBefore = ::GetFocus();
        Window xfocusBefore = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &xfocusBefore, &revert);
        const std::string shot = std::string(QUORVANE_TEST_BINARY_DIR) + "/message_box_" +
                                 (manager_ ? "openbox_" : "no_wm_") + name + ".png";
        auto driver = std::make_shared<BoxDriver>(dpy_, manager_, cover, clickCover, shot);
        qvwin::SetIdleHook([driver] { return (*driver)(); });
        show();
        qvwin::SetIdleHook(EndUnaskedBoxes);
        for (const std::string& f : driver->failures)
            ADD_FAILURE() << f;
        EXPECT_GT(driver->onScreen, 0.97) << "the screen shows the box's own pixels where it lies (" << shot << ")";
        // The window active before the box is active again, the focus where it was.
        Settle(300);
        EXPECT_EQ(::GetActiveWindow(), activeBefore) << "active: \"" << Title(::GetActiveWindow()) << "\"";
        EXPECT_EQ(::GetFocus(), focusBefore) << "focus: \"" << Title(::GetFocus()) << "\" in \""
                                             << Title(::GetAncestor(::GetFocus(), GA_ROOT)) << "\", was \""
                                             << Title(focusBefore) << "\"";
        if (manager_) {
            EXPECT_TRUE(WaitActiveOnServer(activeBefore)) << "_NET_ACTIVE_WINDOW is not \"" << Title(activeBefore) << "\"";
        } else {
            Window xfocus = 0;
            XGetInputFocus(dpy_, &xfocus, &revert);
            EXPECT_EQ(xfocus, xfocusBefore) << "the input focus did not come back";
        }
    }

};

constexpr UINT kBoxType = MB_OK | MB_ICONEXCLAMATION;

TEST_P(MessageBoxStacking, TheBoxIsAboveEveryWindowOfTheProgramAndTakesTheKeys) {
    // The welcome panel: its "Show this panel at start" clicked while the settings cannot be
    // saved; the program tells so at idle time, in a box owned by its main window.
    QVGUI::WelcomePanel* welcome = frame_->GetWelcomePanel();
    ASSERT_NE(welcome, nullptr);
    HWND check = nullptr;
    ::EnumChildWindows(
        welcome->m_hWnd,
        [](HWND c, LPARAM found) {
            if (Title(c) != "Show this panel at start")
                return TRUE;
            *reinterpret_cast<HWND*>(found) = c;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&check));
    ASSERT_NE(check, nullptr);
    std::string told;
    while (UserFile::TakeTold(told)) {
    }
    fs::create_directories(qvwin::RegistryFilePath() + ".tmp");
    Activate(welcome->m_hWnd);
    const CRect box = x11_test::ScreenRect(CWnd::FromHandle(check));
    x11_test::Click(dpy_, box.left + 6, box.CenterPoint().y);
    Settle(300);
    BoxOver(welcome->m_hWnd, "welcome_panel", true, [&] {
        app_->OnIdle(0);
    });
    EXPECT_FALSE(UserFile::TakeTold(told)) << "a told trouble was left unshown: " << told;
    fs::remove_all(qvwin::RegistryFilePath() + ".tmp");

    // A sky window of a new workspace.
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32872, 0);
    Settle(2500);
    ASSERT_NE(frame_->GetWndManager(), nullptr);
    QVGUI::QvWindow* sky = frame_->GetWndManager()->GetActiveWindow();
    ASSERT_NE(sky, nullptr);
    Activate(sky->m_hWnd);
    BoxOver(sky->m_hWnd, "sky_window", true, [&] {
        ::MessageBox(frame_->m_hWnd, "The sky window's workspace cannot be saved.", "Quorvane 4", kBoxType);
    });

    // A floating panel: the sky filters.
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32774, 0);
    Settle(800);
    // The panel the sky window keeps (its caption shortens its prefix to keep the category's name).
    ASSERT_NE(sky->GetFilterPanel(), nullptr);
    const HWND filters = sky->GetFilterPanel()->m_hWnd;
    ASSERT_TRUE(::IsWindowVisible(filters));
    // In the middle of the screen, where the box comes.
    const CRect panel = x11_test::ScreenRect(CWnd::FromHandle(filters));
    ::SetWindowPos(filters, nullptr, 640 - panel.Width() / 2, 512 - panel.Height() / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle(300);
    Activate(filters);
    if (manager_) {
        // Kept above other windows by the window manager, as a panel may ask to be: the box
        // must be kept above it all the same.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = qvwin::NativeWindow(filters);
        e.xclient.message_type = XInternAtom(dpy_, "_NET_WM_STATE", 0);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;  // add
        e.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_ABOVE", 0));
        e.xclient.data.l[3] = 2;  // from the user
        XSendEvent(dpy_, DefaultRootWindow(dpy_), 0, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(dpy_);
        Settle(300);
        const std::vector<unsigned long> state =
            x11_test::Property32(dpy_, qvwin::NativeWindow(filters), "_NET_WM_STATE");
        ASSERT_NE(std::find(state.begin(), state.end(), XInternAtom(dpy_, "_NET_WM_STATE_ABOVE", 0)), state.end());
    }
    BoxOver(filters, "floating_panel", true, [&] {
        ::MessageBox(frame_->m_hWnd, "The filters cannot be saved.", "Quorvane 4", kBoxType);
    });

    // An override-redirect popup of the program (no caption), topmost, over the middle of
    // the screen, and a box without an owner, centred on the screen. The popup is not
    // clicked: without a window manager the focus follows the pointer into it once the box
    // has gone.
    WNDCLASS magenta{};
    magenta.lpfnWndProc = ::DefWindowProc;
    magenta.hbrBackground = ::CreateSolidBrush(RGB(255, 0, 255));
    magenta.lpszClassName = "StackingPopup";
    ::RegisterClass(&magenta);
    HWND popup = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "StackingPopup", "", WS_POPUP, 340, 312, 600, 400,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    ::ShowWindow(popup, SW_SHOWNOACTIVATE);
    Settle(300);
    ASSERT_TRUE(x11_test::ShownOnServer(dpy_, popup));
    BoxOver(popup, "override_redirect_popup", false, [&] {
        ::MessageBox(nullptr, "A box of no window.", "Quorvane 4", kBoxType);
    });
    ::DestroyWindow(popup);
    ::UnregisterClass("StackingPopup", nullptr);
    ::DeleteObject(magenta.hbrBackground);  // a class's brush stays the caller's
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MessageBoxStacking, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

}  // namespace
