// Test helper for windows on a real X server: the screen's pixels read back from the
// server (and saved as PNG), letting our loop and the server run, finding a top-level
// window by its name, and the mouse and keys driven through XTest.
//
// Include after the test framework: Xlib's macros (None, Bool, Status, ...) clash with
// names there, and are taken away again here.
#ifndef QVTOOLKIT_TESTS_X11TEST_H
#define QVTOOLKIT_TESTS_X11TEST_H

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../../platform/win/tests/PrivateXServer.h"
#include "mfc/CWnd.h"
#include "win/display.h"
#include "win/win32.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status
#undef Always
#undef Success

namespace x11_test {

// The screen's pixels under a rectangle, read from the X server.
struct Screenshot {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB

    bool Take(::Display* dpy, const CRect& rect) {
        left = rect.left;
        top = rect.top;
        width = rect.Width();
        height = rect.Height();
        XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), left, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rgb[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
        return true;
    }
    // The pixel at a screen point as a COLORREF.
    COLORREF At(int sx, int sy) const {
        const std::uint32_t p = rgb[static_cast<std::size_t>((sy - top) * width + (sx - left))];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Pixels of a screen rectangle within tol of colour.
    int Count(const CRect& r, COLORREF colour, int tol) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF p = At(x, y);
                if (std::abs(GetRValue(p) - GetRValue(colour)) <= tol &&
                    std::abs(GetGValue(p) - GetGValue(colour)) <= tol && std::abs(GetBValue(p) - GetBValue(colour)) <= tol)
                    ++n;
            }
        return n;
    }
    bool SavePng(const char* path) const {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < height; ++y)
            std::memcpy(data + y * stride, &rgb[static_cast<std::size_t>(y * width)], static_cast<std::size_t>(width) * 4);
        cairo_surface_mark_dirty(s);
        const bool ok = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        return ok;
    }
};

// An X server of the test's own (Xvfb): the platform's tests start theirs the same way.
using PrivateServer = qvwin_test::PrivateServer;

// The path of an executable found on PATH ("" when there is none).
inline std::string OnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string file = dirs.substr(start, end - start) + "/" + name;
        if (end > start && access(file.c_str(), X_OK) == 0)
            return file;
        start = end + 1;
    }
    return "";
}

// A window property of 32-bit items (windows, atoms, cardinals) as a list.
inline std::vector<unsigned long> Property32(::Display* dpy, Window w, const char* name) {
    std::vector<unsigned long> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, 0), 0, 4096, 0, AnyPropertyType, &type, &format, &count,
                           &after, &data) == 0 &&
        data != nullptr) {
        if (format == 32)
            out.assign(reinterpret_cast<const unsigned long*>(data), reinterpret_cast<const unsigned long*>(data) + count);
        XFree(data);
    }
    return out;
}

// Whether a window manager manages the screen: the root names a check window in
// _NET_SUPPORTING_WM_CHECK, and that window names itself.
inline bool WindowManagerRuns(::Display* dpy) {
    const std::vector<unsigned long> check = Property32(dpy, DefaultRootWindow(dpy), "_NET_SUPPORTING_WM_CHECK");
    if (check.size() != 1 || check[0] == 0)
        return false;
    const std::vector<unsigned long> self = Property32(dpy, check[0], "_NET_SUPPORTING_WM_CHECK");
    return self.size() == 1 && self[0] == check[0];
}

// A window manager, openbox, on an X server (a display name such as ":5"), as users run the
// program: tests that run their cases with and without one start it beside a private
// server. It is given a configuration of its own, written beside it, so that what the user
// keeps in ~/.config does not change the test: a click focuses and raises a window, new
// windows are focused, one desktop. Started() once it manages the screen; false when
// openbox is not installed or did not take the screen within 15 s. It ends with the object.
class WindowManager {
public:
    explicit WindowManager(const std::string& display) {
        const std::string program = OnPath("openbox");
        if (program.empty())
            return;
        char dir[] = "/tmp/qvopenbox-XXXXXX";
        if (mkdtemp(dir) == nullptr)
            return;
        dir_ = dir;
        const std::string rc = dir_ + "/rc.xml";
        if (FILE* f = std::fopen(rc.c_str(), "w")) {
            std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                       "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
                       "  <desktops><number>1</number></desktops>\n"
                       "  <mouse>\n"
                       "    <context name=\"Client\"><mousebind button=\"Left\" action=\"Press\">\n"
                       "      <action name=\"Focus\"/><action name=\"Raise\"/></mousebind></context>\n"
                       "    <context name=\"Titlebar\"><mousebind button=\"Left\" action=\"Press\">\n"
                       "      <action name=\"Focus\"/><action name=\"Raise\"/></mousebind></context>\n"
                       "  </mouse>\n"
                       "</openbox_config>\n",
                       f);
            std::fclose(f);
        }
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            setenv("DISPLAY", display.c_str(), 1);
            // Its own settings folders: nothing of the user's is read or written.
            setenv("HOME", dir_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
            setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
            execl(program.c_str(), "openbox", "--sm-disable", "--config-file", rc.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::Display* dpy = pid_ > 0 ? XOpenDisplay(display.c_str()) : nullptr;
        if (dpy == nullptr)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end && waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (WindowManagerRuns(dpy)) {
                started_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XCloseDisplay(dpy);
    }
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ignored);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool Started() const { return started_; }

private:
    pid_t pid_ = -1;
    std::string dir_;
    bool started_ = false;
};

// The X server of DISPLAY for a test on the x11 back end: the back end chosen, the test's
// own connection opened and the XTest extension, which drives the pointer and keys, found
// there. Null when any of them fails. Tests skip first when DISPLAY is not set (outside
// xvfb-run).
inline ::Display* OpenServer() {
    if (!qvwin::SelectDisplay(qvwin::Display::x11))
        return nullptr;
    ::Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(dpy);
        return nullptr;
    }
    return dpy;
}

// Lets both sides run: our message loop and the X server.
inline void Settle(::Display* dpy, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        qvwin::PumpMessages();
        XSync(dpy, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The X window named name (searched below root), or 0.
inline Window FindNamed(::Display* dpy, Window root, const char* name) {
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, root, &rootOut, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(dpy, children[i], &title) && title != nullptr) {
            if (std::strcmp(title, name) == 0)
                found = children[i];
            XFree(title);
        }
        if (found == 0)
            found = FindNamed(dpy, children[i], name);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// The screen rectangle of a window.
inline CRect ScreenRect(CWnd* wnd) {
    CRect r;
    wnd->GetWindowRect(&r);
    return r;
}

// The mouse through XTest (left button), then our loop and the server run for ms.
inline void Press(::Display* dpy, int x, int y, bool down, int ms = 60) {
    XTestFakeMotionEvent(dpy, -1, x, y, 0);
    XTestFakeButtonEvent(dpy, 1, down ? 1 : 0, 0);
    XFlush(dpy);
    Settle(dpy, ms);
}
inline void Click(::Display* dpy, int x, int y) {
    Press(dpy, x, y, true);
    Press(dpy, x, y, false);
}
inline void DoubleClick(::Display* dpy, int x, int y) {
    XTestFakeMotionEvent(dpy, -1, x, y, 0);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(dpy, 1, 1, 0);
        XTestFakeButtonEvent(dpy, 1, 0, 0);
    }
    XFlush(dpy);
    Settle(dpy, 120);
}
// Presses at from, moves to to in steps, releases there.
inline void Drag(::Display* dpy, CPoint from, CPoint to) {
    Press(dpy, from.x, from.y, true);
    for (int i = 1; i <= 8; ++i) {
        XTestFakeMotionEvent(dpy, -1, from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8, 0);
        XFlush(dpy);
        Settle(dpy, 20);
    }
    Press(dpy, to.x, to.y, false);
}
// A key down and up by its key symbol.
inline void Key(::Display* dpy, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, code, 1, 0);
    XTestFakeKeyEvent(dpy, code, 0, 0);
    XFlush(dpy);
    Settle(dpy, 60);
}

// Input events without running our loop (for use inside a modal loop's idle hook).
inline void RawClick(::Display* dpy, int x, int y) {
    XTestFakeMotionEvent(dpy, -1, x, y, 0);
    XTestFakeButtonEvent(dpy, 1, 1, 0);
    XTestFakeButtonEvent(dpy, 1, 0, 0);
    XFlush(dpy);
}
inline void RawKeys(::Display* dpy, std::initializer_list<KeySym> keys) {
    for (KeySym sym : keys) {
        const KeyCode code = XKeysymToKeycode(dpy, sym);
        XTestFakeKeyEvent(dpy, code, 1, 0);
        XTestFakeKeyEvent(dpy, code, 0, 0);
    }
    XFlush(dpy);
}

// Whether the X server shows a top-level window: mapped and viewable as seen on the test's
// own connection. A window our side has made visible may not be mapped on the server yet
// (the request is still on its way), and input sent to its place then reaches whatever is
// below it; tests wait for this before they click or type into a new window or menu.
inline bool ShownOnServer(::Display* dpy, HWND hwnd) {
    const unsigned long native = hwnd != nullptr ? qvwin::NativeWindow(hwnd) : 0;
    if (native == 0)
        return false;
    // The window may be destroyed between our look and the server's answer: that error is
    // an answer ("not shown"), not a reason to end the test program.
    static bool failed;
    failed = false;
    XSync(dpy, 0);
    auto* previous = XSetErrorHandler([](::Display*, XErrorEvent*) {
        failed = true;
        return 0;
    });
    XWindowAttributes attributes{};
    const int ok = XGetWindowAttributes(dpy, native, &attributes);
    XSync(dpy, 0);
    XSetErrorHandler(previous);
    return ok != 0 && !failed && attributes.map_state == IsViewable;
}

// An idle hook for a pop-up menu's own loop: once the menu is shown on the X server, clicks
// the point at(menu's screen rectangle) once; a menu still open 10 s after the click is
// closed with Escape, and one not shown within 20 s is closed too (the test fails), so
// that a miss fails the test instead of hanging it. Calling it gives
// false when no menu is open, so that it can be chained with other hooks. Copies share
// their state.
class MenuClicker {
public:
    using Point = std::function<CPoint(const CRect&)>;
    MenuClicker(::Display* dpy, Point at) : state_(std::make_shared<State>()) {
        state_->dpy = dpy;
        state_->at = std::move(at);
    }
    // Row row (from 0) of a menu of rows rows of equal height inside its 3-pixel frame.
    static MenuClicker Row(::Display* dpy, int row, int rows) {
        return MenuClicker(dpy, [row, rows](const CRect& r) {
            const int height = (r.Height() - 6) / rows;
            return CPoint(r.left + 30, r.top + 3 + row * height + height / 2);
        });
    }
    bool operator()() const {
        const HWND menu = ::FindWindow("#32768", nullptr);
        if (menu == nullptr)
            return false;
        State& s = *state_;
        const auto now = std::chrono::steady_clock::now();
        if (s.seen != menu) {
            s.seen = menu;
            s.seenAt = now;
        }
        if (!s.clicked && now - s.seenAt > std::chrono::seconds(20)) {
            // Never shown on the server: the menu is closed from its own loop.
            ADD_FAILURE() << "gave up after 20 s waiting for the pop-up menu to show on the X server";
            s.clicked = true;
            s.clickedAt = now;
            ::ReleaseCapture();
            qvwin::WakeMessageLoop();
        } else if (!s.clicked) {
            if (ShownOnServer(s.dpy, menu)) {
                CRect r;
                ::GetWindowRect(menu, &r);
                const CPoint p = s.at(r);
                RawClick(s.dpy, p.x, p.y);
                s.clicked = true;
                s.clickedAt = now;
                return true;
            }
        } else if (now - s.clickedAt > std::chrono::seconds(10)) {
            RawKeys(s.dpy, {XK_Escape});
            s.clickedAt = now;
        }
        // The menu's loop calls again at once: leave the server and our input some time.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    }
    bool Clicked() const { return state_->clicked; }

private:
    struct State {
        ::Display* dpy = nullptr;
        Point at;
        bool clicked = false;
        std::chrono::steady_clock::time_point clickedAt;
        HWND seen = nullptr;  // the menu waited for, since seenAt
        std::chrono::steady_clock::time_point seenAt;
    };
    std::shared_ptr<State> state_;
};

// Whether a window is ready for input: shown on the X server (ShownOnServer) and nothing of
// it is waiting to be painted. Asked from a loop's idle moment, when the loop has painted
// what it had, this means the window shows its face and takes what is sent to it.
inline bool ReadyOnServer(::Display* dpy, HWND hwnd) {
    return hwnd != nullptr && ::IsWindow(hwnd) && ::IsWindowVisible(hwnd) && !::GetUpdateRect(hwnd, nullptr, FALSE) &&
           ShownOnServer(dpy, hwnd);
}

// The pop-up menu level shown on top (the one opened last), or null.
inline HWND OpenMenu() { return ::FindWindow("#32768", nullptr); }

// Ends the innermost modal loop from the inside: the open menu closes (its capture taken
// away), else the window (the active one when null) is asked to close, as its close box
// would; when force, its dialog or modal loop is ended with IDCANCEL, since a box without a
// Cancel button refuses the close request.
inline void EndInnermostLoop(HWND window = nullptr, bool force = false) {
    if (window == nullptr || window == OpenMenu()) {
        if (OpenMenu() != nullptr) {
            ::ReleaseCapture();
            qvwin::WakeMessageLoop();
            return;
        }
        window = ::GetActiveWindow();
    }
    if (window != nullptr && !force) {
        ::PostMessage(window, WM_CLOSE, 0, 0);
    } else if (window != nullptr) {
        if (CWnd* w = CWnd::FromHandlePermanent(window))
            w->EndModalLoop(IDCANCEL);
        ::EndDialog(window, IDCANCEL);
    }
    qvwin::WakeMessageLoop();
}

// A deadline for what a test waits for inside a modal loop that its idle hook drives. It
// runs on a timer of the loop's own thread, so that when it passes, the loop itself is
// ended (EndInnermostLoop, or what EndWith gives) and the test fails naming what it waited
// for; the end is tried again, with force, every 2 s while a loop still asks the hook. The
// hook calls Looped() each time it is asked: a loop that has not asked since the last look
// is not running, and nothing is ended. One deadline runs at a time.
class LoopDeadline {
public:
    using Clock = std::chrono::steady_clock;
    explicit LoopDeadline(std::chrono::milliseconds after = std::chrono::seconds(20)) : after_(after) {}
    ~LoopDeadline() { Cancel(); }
    LoopDeadline(const LoopDeadline&) = delete;
    LoopDeadline& operator=(const LoopDeadline&) = delete;

    // The time for what starts now. With a subject, what is the end of that window's loop:
    // once the window is gone or hidden, the deadline passes without a failure.
    void Wait(std::string what, HWND subject = nullptr) {
        what_ = std::move(what);
        subject_ = subject;
        started_ = Clock::now();
        Arm(after_);
    }
    void Cancel() {
        if (timer_ != 0)
            ::KillTimer(nullptr, timer_);
        timer_ = 0;
        if (Active() == this)
            Active() = nullptr;
    }
    // Called by the hook whenever a loop asks it. A loop that asks after the deadline
    // passed (one that began late) is ended too.
    void Looped() {
        inLoop_ = true;
        if (!failure_.empty() && timer_ == 0)
            Arm(std::chrono::milliseconds(10));
    }
    void EndWith(std::function<void()> end) { end_ = std::move(end); }
    bool Passed() const { return !failure_.empty(); }
    // Empty, or what was waited for when the deadline passed.
    const std::string& Failure() const { return failure_; }

private:
    void Arm(std::chrono::milliseconds after) {
        if (timer_ != 0)
            ::KillTimer(nullptr, timer_);
        Active() = this;
        timer_ = ::SetTimer(nullptr, 0, static_cast<UINT>(after.count()), &LoopDeadline::Expired);
    }
    static void Expired(HWND, UINT, UINT_PTR, DWORD) {
        LoopDeadline* d = Active();
        if (d == nullptr)
            return;
        const bool inLoop = d->inLoop_;
        d->inLoop_ = false;
        const bool shown = d->subject_ != nullptr && ::IsWindow(d->subject_) && ::IsWindowVisible(d->subject_);
        if (d->subject_ != nullptr && !shown) {
            d->Cancel();  // the loop waited for has ended
            return;
        }
        if (d->failure_.empty()) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - d->started_);
            d->failure_ = "gave up after " + std::to_string(waited.count()) + " ms waiting for " + d->what_;
            ADD_FAILURE() << d->failure_;
        }
        if (!inLoop && !shown) {
            d->Cancel();  // a loop that begins late re-arms it (Looped)
            return;
        }
        d->Arm(std::chrono::seconds(2));
        if (d->end_)
            d->end_();
        else
            EndInnermostLoop(d->subject_, d->tries_ > 0);
        ++d->tries_;
    }
    static LoopDeadline*& Active() {
        static LoopDeadline* active = nullptr;
        return active;
    }

    std::chrono::milliseconds after_;
    std::string what_;
    HWND subject_ = nullptr;
    Clock::time_point started_;
    UINT_PTR timer_ = 0;
    bool inLoop_ = false;
    int tries_ = 0;
    std::string failure_;
    std::function<void()> end_;
};

// Drives a modal loop (a pop-up menu, a message box, a dialog) from the inside, as the
// loop's idle hook: steps run one after another, each once its condition holds. The hook is
// asked when the loop has nothing left to do (the server's events handled, the windows
// painted); a step that is not ready lets the loop sleep until the next event or timer, so a
// condition is looked at again whenever something happens, without polling. Each step has
// a LoopDeadline from the end of the step before, and after the last step the loop of the
// window acted on last has the same time to end. The destructor takes the hook away.
class ModalScript {
public:
    using Ready = std::function<bool()>;
    using Act = std::function<void()>;

    explicit ModalScript(::Display* dpy, std::chrono::milliseconds deadline = std::chrono::seconds(20))
        : dpy_(dpy), deadline_(deadline) {}
    ~ModalScript() { Stop(); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // A step: once ready() holds at an idle moment, act() runs. what names what is waited
    // for, as a failure reports it.
    ModalScript& Then(std::string what, Ready ready, Act act = nullptr) {
        steps_.push_back(Step{std::move(what), std::move(ready), std::move(act), nullptr});
        return *this;
    }
    // A step on a window: once find() gives a window that is ready for input
    // (ReadyOnServer), act(window) runs. The window is then the one whose loop is to end
    // after the last step.
    ModalScript& OnWindow(std::string what, std::function<HWND()> find, std::function<void(HWND)> act) {
        auto found = std::make_shared<HWND>(nullptr);
        return Then(
            std::move(what),
            [this, find, found] {
                *found = find();
                if (!ReadyOnServer(dpy_, *found))
                    return false;
                subject_ = *found;
                return true;
            },
            [act, found] { act(*found); });
    }
    // The open menu level that differs from the one shown before: a menu opened, or a
    // submenu opened from the open one.
    ModalScript& OnNewMenu(std::string what, std::function<void(HWND)> act) {
        // The level shown when the step begins is the one to leave behind.
        auto previous = std::make_shared<HWND>(nullptr);
        OnWindow(
            std::move(what),
            [previous] {
                const HWND menu = OpenMenu();
                return menu != *previous ? menu : nullptr;
            },
            std::move(act));
        steps_.back().begin = [previous] { *previous = OpenMenu(); };
        return *this;
    }
    // What ends the loop when a step runs out of time (EndInnermostLoop by default).
    void EndWith(Act end) { deadline_.EndWith(std::move(end)); }

    // Installs the hook and starts the first step's deadline.
    void Start() {
        Begin();
        qvwin::SetIdleHook([this] { return Idle(); });
        running_ = true;
    }
    // Takes the hook and the deadline away (the destructor does so too).
    void Stop() {
        if (!running_)
            return;
        running_ = false;
        qvwin::SetIdleHook(nullptr);
        deadline_.Cancel();
    }
    bool Finished() const { return next_ == steps_.size() && !deadline_.Passed(); }
    // Empty, or what the script waited for when its deadline passed.
    const std::string& Failure() const { return deadline_.Failure(); }

private:
    struct Step {
        std::string what;
        Ready ready;
        Act act;
        Act begin;  // when the step becomes the one waited for
    };

    // The next step begins: its deadline runs from now.
    void Begin() {
        if (next_ == steps_.size()) {
            // Only a window acted on tells whether the loop has ended.
            if (subject_ != nullptr)
                deadline_.Wait("the loop to end after " + steps_.back().what, subject_);
            else
                deadline_.Cancel();
            return;
        }
        deadline_.Wait(steps_[next_].what);
        if (steps_[next_].begin)
            steps_[next_].begin();
    }

    bool Idle() {
        deadline_.Looped();
        if (deadline_.Passed())
            return false;
        bool acted = false;
        // Steps that are ready now run at once; an action leaves the loop its events to
        // handle before the next step is asked. The next step begins before the action
        // runs: a loop the action opens (a menu, a message box) asks for that one.
        while (next_ < steps_.size() && !acted) {
            const Step& step = steps_[next_];
            if (!step.ready())
                return false;
            ++next_;
            Begin();
            if (step.act) {
                step.act();
                acted = true;
            }
        }
        if (acted)
            XSync(dpy_, 0);
        return acted;
    }

    ::Display* dpy_;
    LoopDeadline deadline_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    HWND subject_ = nullptr;
    bool running_ = false;
};

// Types text through XTest: letters, digits, blanks and periods; capitals with Shift.
inline void TypeText(::Display* dpy, const char* text) {
    for (const char* p = text; *p; ++p) {
        KeySym sym = 0;
        bool shift = false;
        if (*p == ' ') sym = XK_space;
        else if (*p == '.') sym = XK_period;
        else if (*p >= 'A' && *p <= 'Z') {
            sym = XStringToKeysym(std::string(1, static_cast<char>(*p - 'A' + 'a')).c_str());
            shift = true;
        } else sym = XStringToKeysym(std::string(1, *p).c_str());
        const KeyCode code = XKeysymToKeycode(dpy, sym);
        const KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);
        if (shift) XTestFakeKeyEvent(dpy, shiftCode, 1, 0);
        XTestFakeKeyEvent(dpy, code, 1, 0);
        XTestFakeKeyEvent(dpy, code, 0, 0);
        if (shift) XTestFakeKeyEvent(dpy, shiftCode, 0, 0);
        XFlush(dpy);
        Settle(dpy, 20);
    }
}

}  // namespace x11_test

#endif  // QVTOOLKIT_TESTS_X11TEST_H
