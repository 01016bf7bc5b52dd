// The program on a real X server, as a user meets it: started with empty configuration
// folders it plays the start logo and the introduction (ended by a click), then shows the strip with its caption and menu bar and the welcome panel; "New
// workspace" clicked through XTest opens a sky window below the strip with the engine's
// drawing; a second start brings the first forward and ends without a window. Screenshots
// of the screen go to the build folder (program_x11_*.png).
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its headers.
#include "X11Test.h"  // Xlib
#include <cairo.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Found {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The viewable top-level window whose name begins with prefix.
Found FindWindow(Display* d, const std::string& prefix) {
    Found f;
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return f;
    for (unsigned i = 0; i < n && !f.window; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
        if (XFetchName(d, kids[i], &name) && name && std::string(name).rfind(prefix, 0) == 0)
            f = Found{kids[i], a.x, a.y, a.width, a.height};
        if (name) XFree(name);
    }
    if (kids) XFree(kids);
    return f;
}

// The viewable top-level window of about the size given (the players have no name).
Found FindSized(Display* d, int width, int height, int slack) {
    Found f;
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return f;
    for (unsigned i = 0; i < n && !f.window; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable && std::abs(a.width - width) <= slack &&
            std::abs(a.height - height) <= slack)
            f = Found{kids[i], a.x, a.y, a.width, a.height};
    }
    if (kids) XFree(kids);
    return f;
}

int CountWindows(Display* d, const std::string& prefix) {
    int count = 0;
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n);
    for (unsigned i = 0; i < n; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable && XFetchName(d, kids[i], &name) && name &&
            std::string(name).rfind(prefix, 0) == 0)
            ++count;
        if (name) XFree(name);
    }
    if (kids) XFree(kids);
    return count;
}

bool WaitFor(const std::function<bool()>& ready, int ms) {
    for (int t = 0; t < ms; t += 50) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

// The screen as RGB pixels, written as PNG too.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

Shot TakeShot(Display* d, const std::string& path) {
    Shot s;
    XWindowAttributes a;
    XGetWindowAttributes(d, DefaultRootWindow(d), &a);
    XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
    if (!img) return s;
    s.width = a.width;
    s.height = a.height;
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, a.width, a.height);
    unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            uint32_t p = static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
            s.pixels.push_back(p);
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = p;
        }
    cairo_surface_mark_dirty(png);
    cairo_surface_write_to_png(png, path.c_str());
    cairo_surface_destroy(png);
    XDestroyImage(img);
    return s;
}

// The pixels of the sky window's second text line at its top left ("Centre: Az ... Alt ..."),
// which change with the view's direction only: the clock's line above it changes every
// second, and the sky itself may be one dark fill at night.
std::vector<unsigned long> CentreLine(Display* d, const Found& w) {
    std::vector<unsigned long> out;
    XImage* img = XGetImage(d, DefaultRootWindow(d), w.x, w.y, 260, 60, AllPlanes, ZPixmap);
    if (!img) return out;
    for (int y = 40; y < 52; ++y)
        for (int x = 8; x < 260; ++x) out.push_back(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return out;
}

void Click(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
}

// Windows of the program come and go while the test looks at them: an error about a window
// that has just gone is not the end of the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class ProgramX11 : public ::testing::Test {
protected:
    void SetUp() override {
        XSetErrorHandler(IgnoreXError);
        display_ = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
        if (!display_) GTEST_SKIP() << "no X server";
        int event, error, major, minor;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
        dir_ = fs::temp_directory_path() / ("qvprogramx11-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        for (const char* d : {"config", "data", "runtime", "tmp"}) fs::create_directories(dir_ / d);
        fs::permissions(dir_ / "runtime", fs::perms::owner_all);
    }
    void TearDown() override {
        for (pid_t p : pids_) {
            kill(p, SIGTERM);
            waitpid(p, nullptr, 0);
        }
        if (display_) XCloseDisplay(display_);
        fs::remove_all(dir_);
    }
    // display: the X display the program is to use (null: the test's own); errors: a file
    // for its standard error stream (null: the test's); workspace: a file named on its
    // command line.
    pid_t Launch(const char* display = nullptr, const char* errors = nullptr, const char* workspace = nullptr) {
        pid_t p = fork();
        if (p == 0) {
            // The program ends with the test, whatever becomes of the test.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (display) setenv("DISPLAY", display, 1);
            if (errors && !std::freopen(errors, "w", stderr)) _exit(126);
            setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
            setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (dir_ / "runtime").c_str(), 1);
            setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
            setenv("QUORVANE_DISPLAY", "x11", 1);
            unsetenv("QUORVANE_RES");
            unsetenv("QUORVANE_HOME");
            execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, workspace, static_cast<char*>(nullptr));
            _exit(127);
        }
        return p;
    }
    std::string Out(const char* name) const { return std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name; }

    // A first start on display d up to the main loop: the introduction ended by a click, the
    // home panel left with Escape; with newWorkspace, "New workspace" of the welcome panel
    // clicked and the sky window shown. The step that did not come, or "" when all came.
    std::string ReachMainLoop(Display* d, bool newWorkspace) {
        Found intro, home, welcome;
        if (!WaitFor([&] { return (intro = FindSized(d, 640, 480, 4)).window != 0; }, 30000)) return "introduction";
        // The introduction ends on a click once it takes clicks: on a loaded machine the
        // first click can come before that, so a window of its size still showing is clicked
        // again, found afresh.
        for (int attempt = 0; attempt < 4 && !home.window; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (attempt > 0) intro = FindSized(d, 640, 480, 4);
            if (intro.window) Click(d, intro.x + 320, intro.y + 200);
            WaitFor([&] { return (home = FindWindow(d, "Home location")).window != 0; }, 6000);
        }
        if (!home.window) return "home panel";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        XTestFakeMotionEvent(d, -1, home.x + home.width / 2, home.y + home.height / 2, 0);
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        PressKey(d, XK_Escape);
        if (!WaitFor([&] { return (welcome = FindWindow(d, "Welcome to Quorvane 4")).window != 0; }, 20000))
            return "welcome panel";
        if (!newWorkspace) return "";
        // The panel is placed after it first shows: found again where it is now, and clicked
        // again should a click come before it takes clicks.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            welcome = FindWindow(d, "Welcome to Quorvane 4");
            if (welcome.window) Click(d, welcome.x + 182 + 63, welcome.y + 92 + 13);
            if (WaitFor([&] { return FindWindow(d, "Sky Window").window != 0; }, 8000)) return "";
        }
        return "sky window";
    }
    static void PressKey(Display* d, KeySym key) {
        const KeyCode code = XKeysymToKeycode(d, key);
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // The view raised with the arrow keys: the sky window, activated by a click on its
    // caption, writes its new centre once the change is made (a changed workspace asks to be
    // saved).
    void RaiseTheView(const Found& sky) {
        Click(display_, sky.x + sky.width / 2, sky.y + 8);
        XTestFakeMotionEvent(display_, -1, sky.x + sky.width / 2, sky.y + sky.height / 2, 0);
        XFlush(display_);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::vector<unsigned long> before = CentreLine(display_, sky);
        for (int i = 0; i < 3; ++i) PressKey(display_, XK_Up);
        ASSERT_TRUE(WaitFor([&] { return CentreLine(display_, sky) != before; }, 20000)) << "the view did not move";
    }
    // The window manager's close request (the close box) for a top-level window.
    static void CloseBox(Display* d, Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
    }
    // Whether the sanitizers reported anything in a standard error log.
    static std::string SanitizerReport(const fs::path& log) {
        std::ifstream in(log);
        std::string line, found;
        while (std::getline(in, line))
            if (line.find("Sanitizer") != std::string::npos || line.find("runtime error") != std::string::npos)
                found += line + "\n";
        return found;
    }

    Display* display_ = nullptr;
    fs::path dir_;
    std::vector<pid_t> pids_;
};

TEST_F(ProgramX11, StartNewWorkspaceAndASecondStart) {
    pids_.push_back(Launch());
    // The start logo plays in the middle of the screen and ends by itself.
    Found logo;
    ASSERT_TRUE(WaitFor([&] { return (logo = FindSized(display_, 360, 200, 4)).window != 0; }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    Shot logoShot = TakeShot(display_, Out("program_x11_logo.png"));
    ASSERT_GT(logoShot.width, 0);
    EXPECT_NEAR(logo.x + logo.width / 2, logoShot.width / 2, 3);
    // A first start plays the introduction: its title over the pictures; a click ends it.
    Found intro;
    ASSERT_TRUE(WaitFor([&] { return (intro = FindSized(display_, 640, 480, 4)).window != 0; }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Shot introShot = TakeShot(display_, Out("program_x11_intro.png"));
    int titlePixels = 0, pictureColours = 0;
    for (int x = intro.x + 200; x < intro.x + 440; ++x) {
        const uint32_t p = introShot.At(x, intro.y + 24);
        if (((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) < 190) ++titlePixels;
    }
    for (int y = intro.y + 50; y < intro.y + 340; y += 5)
        if (introShot.At(intro.x + 300, y) != introShot.At(intro.x + 300, y - 5)) ++pictureColours;
    EXPECT_GT(titlePixels, 10);     // "Welcome to Quorvane 4" in pale yellow
    EXPECT_GT(pictureColours, 10);  // the first picture: the evening sky's gradient over the horizon
    Click(display_, intro.x + 320, intro.y + 200);
    EXPECT_TRUE(WaitFor([&] { return FindSized(display_, 640, 480, 4).window == 0; }, 5000));
    // Then the home location is asked for: the home panel, left with Escape (keys go to the
    // window under the pointer).
    Found home;
    ASSERT_TRUE(WaitFor([&] { return (home = FindWindow(display_, "Home location")).window != 0; }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shot homeShot = TakeShot(display_, Out("program_x11_home.png"));
    EXPECT_NEAR(home.x + home.width / 2, homeShot.width / 2, 2) << "centred on the screen";
    XTestFakeMotionEvent(display_, -1, home.x + home.width / 2, home.y + home.height / 2, 0);
    XFlush(display_);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const KeyCode escape = XKeysymToKeycode(display_, XK_Escape);
    XTestFakeKeyEvent(display_, escape, True, 0);
    XTestFakeKeyEvent(display_, escape, False, 0);
    XFlush(display_);
    EXPECT_TRUE(WaitFor([&] { return FindWindow(display_, "Home location").window == 0; }, 5000));
    Found welcome, strip;
    ASSERT_TRUE(WaitFor(
        [&] {
            welcome = FindWindow(display_, "Welcome to Quorvane 4");
            strip = FindWindow(display_, "Quorvane 4");
            return welcome.window && strip.window;
        },
        20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shot start = TakeShot(display_, Out("program_x11_start.png"));
    ASSERT_GT(start.width, 0);
    // The strip at the top: its caption bar is coloured, its menu bar grey.
    EXPECT_EQ(0, strip.y);
    EXPECT_LT(strip.height, 60);
    const uint32_t caption = start.At(strip.width / 2, 8);
    EXPECT_NE(caption, 0u);
    EXPECT_NE(caption, start.At(strip.width / 2, strip.height - 10));
    // The welcome panel in the middle of the screen, over the black desktop.
    EXPECT_NEAR(welcome.x + welcome.width / 2, start.width / 2, 2);
    EXPECT_NE(0u, start.At(welcome.x + 300, welcome.y + 300));

    // "New workspace" (button 406 at 182, 92, 126 x 26 in the panel).
    Click(display_, welcome.x + 182 + 63, welcome.y + 92 + 13);
    Found sky;
    ASSERT_TRUE(WaitFor(
        [&] {
            sky = FindWindow(display_, "Sky Window");
            return sky.window != 0;
        },
        20000));
    EXPECT_TRUE(WaitFor([&] { return !FindWindow(display_, "Welcome to Quorvane 4").window; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Shot withSky = TakeShot(display_, Out("program_x11_sky.png"));
    // Below the strip, and the engine has drawn into it: many colours, not one fill.
    EXPECT_GE(sky.y, strip.y + strip.height);
    int changes = 0;
    for (int y = sky.y + 40; y < sky.y + sky.height - 40; y += 7)
        for (int x = sky.x + 20; x < sky.x + sky.width - 20; x += 7)
            changes += withSky.At(x, y) != withSky.At(sky.x + sky.width / 2, sky.y + sky.height / 2);
    EXPECT_GT(changes, 50);

    // A second start: no second strip, the process ends on its own.
    pid_t second = Launch();
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(second, &status, WNOHANG) == second; }, 15000);
    if (!ended) pids_.push_back(second);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(1, CountWindows(display_, "Quorvane 4"));
    EXPECT_EQ(1, CountWindows(display_, "Sky Window"));
}

// The X server goes away under the running program, once in the introduction's modal loop
// and once in the main loop (the welcome panel shown): the program ends within seconds with
// its own non-zero status instead of spinning in Xlib, and leaves no claim behind.
TEST_F(ProgramX11, LosingTheXServerEndsTheProgram) {
    for (const bool mainLoop : {false, true}) {
        SCOPED_TRACE(mainLoop ? "main loop" : "introduction");
        fs::remove_all(dir_ / "config");
        fs::create_directories(dir_ / "config");
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb to start";
        // An X server of the test's own, on a display number the server picks itself.
        auto server = std::make_unique<x11_test::PrivateServer>(1024, 768);
        ASSERT_TRUE(server->Started()) << "an X server of the test's own did not start";
        Display* own = XOpenDisplay(server->Name().c_str());
        ASSERT_NE(own, nullptr);
        const pid_t program = Launch(server->Name().c_str());
        pids_.push_back(program);
        if (mainLoop)
            EXPECT_EQ("", ReachMainLoop(own, false));
        else
            EXPECT_TRUE(WaitFor([&] { return FindSized(own, 640, 480, 4).window != 0; }, 30000));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The test's own connection is closed first: its I/O error would end the test.
        XCloseDisplay(own);
        server.reset();
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, 10000);
        ASSERT_TRUE(ended) << "the program still runs after its X server went away";
        pids_.pop_back();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(3, WEXITSTATUS(status));
        EXPECT_FALSE(fs::exists(dir_ / "runtime" / "quorvane.sock"));
    }
}

// A keyboard user on a first start, on an X server of the test's own, with openbox (true)
// and without a window manager (false): the introduction plays at its own speed with the
// pointer away from it, and Escape ends it at once, though its window never had the focus;
// the home location's question follows. Screenshots: program_x11_intro_keys_<wm|nowm>_*.png.
class IntroductionKeys : public ProgramX11, public ::testing::WithParamInterface<bool> {
protected:
    // The viewable window named with prefix at any depth below the root (a window manager
    // puts its frames between), at its place on the screen.
    static Found FindNamedAnywhere(Display* d, Window parent, const std::string& prefix) {
        Found f;
        Window root, up, *kids = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, parent, &root, &up, &kids, &n)) return f;
        for (unsigned i = 0; i < n && !f.window; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
            char* name = nullptr;
            if (XFetchName(d, kids[i], &name) && name && std::string(name).rfind(prefix, 0) == 0) {
                int x = 0, y = 0;
                Window child;
                XTranslateCoordinates(d, kids[i], root, 0, 0, &x, &y, &child);
                f = Found{kids[i], x, y, a.width, a.height};
            }
            if (name) XFree(name);
            if (!f.window) f = FindNamedAnywhere(d, kids[i], prefix);
        }
        if (kids) XFree(kids);
        return f;
    }
};

TEST_P(IntroductionKeys, EscapeEndsTheIntroductionFromTheStart) {
    const bool manager = GetParam();
    const std::string tag = manager ? "wm" : "nowm";
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb to start";
    auto server = std::make_unique<x11_test::PrivateServer>(1024, 768);
    ASSERT_TRUE(server->Started()) << "an X server of the test's own did not start";
    std::unique_ptr<x11_test::WindowManager> wm;
    if (manager) {
        if (x11_test::OnPath("openbox").empty()) GTEST_SKIP() << "openbox is not installed";
        wm = std::make_unique<x11_test::WindowManager>(server->Name());
        ASSERT_TRUE(wm->Started()) << "openbox did not take the screen";
    }
    Display* own = XOpenDisplay(server->Name().c_str());
    ASSERT_NE(own, nullptr);
    // The pointer in the bottom-right corner, on the desktop: no window of the program under it.
    XTestFakeMotionEvent(own, -1, 1010, 755, 0);
    XFlush(own);
    const fs::path log = dir_ / "intro-keys-stderr.txt";
    const pid_t program = Launch(server->Name().c_str(), log.c_str());
    pids_.push_back(program);
    const auto errors = [&log] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    Found intro;
    ASSERT_TRUE(WaitFor([&] { return (intro = FindSized(own, 640, 480, 4)).window != 0; }, 30000))
        << "no introduction; the program " << (waitpid(program, nullptr, WNOHANG) == program ? "ended" : "runs")
        << "; its errors: " << errors();
    EXPECT_FALSE(1010 >= intro.x && 1010 < intro.x + intro.width && 755 >= intro.y && 755 < intro.y + intro.height);
    // Playing for a moment (it lasts 28 s): nothing clicked, nothing focused by the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    TakeShot(own, Out(("program_x11_intro_keys_" + tag + "_playing.png").c_str()));
    EXPECT_EQ(0, waitpid(program, nullptr, WNOHANG)) << "the program ended during the introduction";
    ASSERT_NE(FindSized(own, 640, 480, 4).window, 0u) << "the introduction ended by itself";
    const auto pressed = std::chrono::steady_clock::now();
    PressKey(own, XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return FindSized(own, 640, 480, 4).window == 0; }, 2000))
        << "the introduction still shows 2 s after Escape";
    Found home;
    ASSERT_TRUE(WaitFor([&] { return (home = FindNamedAnywhere(own, DefaultRootWindow(own), "Home location")).window != 0; },
                        8000))
        << "no home question after the introduction";
    const auto asked = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    EXPECT_LT(asked.count(), 8000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Shot shot = TakeShot(own, Out(("program_x11_intro_keys_" + tag + "_home.png").c_str()));
    ASSERT_GT(shot.width, 0);
    // The home panel is drawn (not a blank window): its pixels are not one fill.
    int changes = 0;
    for (int y = home.y + 10; y < home.y + home.height - 10; y += 5)
        changes += shot.At(home.x + home.width / 2, y) != shot.At(home.x + home.width / 2, y - 5);
    EXPECT_GT(changes, 5);
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    pids_.pop_back();
    XCloseDisplay(own);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, IntroductionKeys, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "NoWindowManager"; });

// A driven session of the program, as the sanitizer build runs it too: a first start with
// fresh folders to a sky window; the view raised with the arrow keys, and Ctrl+N, which asks
// whether to save the changed workspace (never saved), then "No" (Tab from "Yes", then Space): a new sky window; Ctrl+F, the find dialog,
// Escape; Ctrl+S, the workspace saved under a name typed into the file dialog; the view
// raised with the arrow keys, so that the workspace differs from the file saved (an unchanged
// one would close without the question); then the main window's close box, which asks
// again, the close boxes of the main and the sky window while it asks (they wait for the
// box), and "No": the program ends by itself with status 0 and without a sanitizer report.
// Every step waits for the window it brings.
TEST_F(ProgramX11, ADrivenSessionEndsCleanlyAndCloseBoxesWaitForModalLoops) {
    const fs::path log = dir_ / "program-stderr.txt";
    const pid_t program = Launch(nullptr, log.c_str());
    pids_.push_back(program);
    ASSERT_EQ("", ReachMainLoop(display_, true)) << SanitizerReport(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Found strip = FindWindow(display_, "Quorvane 4");
    const Found sky = FindWindow(display_, "Sky Window");
    ASSERT_NE(strip.window, 0u);
    ASSERT_NE(sky.window, 0u);
    // Answers the save box with "No" once it is there, after close boxes of the given windows.
    auto closeWhileAskedThenNo = [&](std::initializer_list<Window> closed) {
        Found box;
        ASSERT_TRUE(WaitFor([&] { return (box = FindWindow(display_, "Save WorkSpace")).window != 0; }, 10000));
        for (Window w : closed) CloseBox(display_, w);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_EQ(0, waitpid(program, nullptr, WNOHANG)) << "ended under its own message box\n" << SanitizerReport(log);
        EXPECT_NE(0u, FindWindow(display_, "Save WorkSpace").window);
        EXPECT_NE(0u, FindWindow(display_, "Quorvane 4").window);
        XTestFakeMotionEvent(display_, -1, box.x + box.width / 2, box.y + box.height / 2, 0);
        XFlush(display_);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        PressKey(display_, XK_Tab);
        PressKey(display_, XK_space);
    };

    XTestFakeMotionEvent(display_, -1, sky.x + sky.width / 2, sky.y + sky.height / 2, 0);
    XFlush(display_);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RaiseTheView(sky);
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    XTestFakeKeyEvent(display_, control, True, 0);
    PressKey(display_, XK_n);
    XTestFakeKeyEvent(display_, control, False, 0);
    XFlush(display_);
    closeWhileAskedThenNo({});
    Found again;
    ASSERT_TRUE(WaitFor([&] { return (again = FindWindow(display_, "Sky Window")).window != 0; }, 20000))
        << SanitizerReport(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // Ctrl+F: the find dialog, which Escape closes.
    auto pointAt = [&](const Found& w) {
        XTestFakeMotionEvent(display_, -1, w.x + w.width / 2, w.y + w.height / 2, 0);
        XFlush(display_);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    auto withControl = [&](KeySym key) {
        XTestFakeKeyEvent(display_, control, True, 0);
        PressKey(display_, key);
        XTestFakeKeyEvent(display_, control, False, 0);
        XFlush(display_);
    };
    pointAt(again);
    withControl(XK_f);
    Found find;
    ASSERT_TRUE(WaitFor([&] { return (find = FindWindow(display_, "Find")).window != 0; }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    pointAt(find);
    PressKey(display_, XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return FindWindow(display_, "Find").window == 0; }, 10000));

    // Ctrl+S: the workspace saved under a name typed into the file dialog.
    const fs::path saved = dir_ / "session.ws";
    pointAt(again);
    withControl(XK_s);
    Found dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindow(display_, "Save WorkSpace")).window != 0; }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pointAt(dialog);
    for (char c : saved.string()) {
        const KeySym key = c == '/' ? XK_slash : c == '.' ? XK_period : c == '-' ? XK_minus : XStringToKeysym(std::string(1, c).c_str());
        PressKey(display_, key);
    }
    PressKey(display_, XK_Return);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 20000));
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display_, "Save WorkSpace").window == 0; }, 10000));

    RaiseTheView(again);

    CloseBox(display_, strip.window);
    closeWhileAskedThenNo({strip.window, again.window});
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, 60000);
    ASSERT_TRUE(ended) << "the program did not end after \"No\"";
    pids_.pop_back();
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("", SanitizerReport(log));
}

// The main window's close box while a modal loop runs (Ctrl+N's save question; the find
// dialog) waits for the loop: the program, its box or dialog stay; once the loop ends ("No";
// Escape) the close is carried out and the program ends with status 0.
TEST_F(ProgramX11, ACloseBoxDuringAModalLoopIsCarriedOutWhenTheLoopEnds) {
    struct Loop {
        const char* name;
        KeySym key;           // with Ctrl: opens it
        const char* window;   // its window
        bool answerNo;        // ended by "No" (Tab, Space), else by Escape
    };
    for (const Loop& loop : {Loop{"save question", XK_n, "Save WorkSpace", true}, Loop{"find dialog", XK_f, "Find", false}}) {
        SCOPED_TRACE(loop.name);
        fs::remove_all(dir_ / "config");
        fs::create_directories(dir_ / "config");
        const pid_t program = Launch();
        pids_.push_back(program);
        ASSERT_EQ("", ReachMainLoop(display_, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const Found strip = FindWindow(display_, "Quorvane 4");
        const Found sky = FindWindow(display_, "Sky Window");
        ASSERT_NE(0u, sky.window);
        if (loop.answerNo) RaiseTheView(sky);  // a changed workspace: Ctrl+N asks
        XTestFakeMotionEvent(display_, -1, sky.x + sky.width / 2, sky.y + sky.height / 2, 0);
        XFlush(display_);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
        XTestFakeKeyEvent(display_, control, True, 0);
        PressKey(display_, loop.key);
        XTestFakeKeyEvent(display_, control, False, 0);
        XFlush(display_);
        Found modal;
        ASSERT_TRUE(WaitFor([&] { return (modal = FindWindow(display_, loop.window)).window != 0; }, 20000));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        CloseBox(display_, strip.window);
        CloseBox(display_, strip.window);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_EQ(0, waitpid(program, nullptr, WNOHANG)) << "ended under its " << loop.name;
        EXPECT_NE(0u, FindWindow(display_, loop.window).window) << "the close box ended the " << loop.name;
        XTestFakeMotionEvent(display_, -1, modal.x + modal.width / 2, modal.y + modal.height / 2, 0);
        XFlush(display_);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (loop.answerNo) {
            PressKey(display_, XK_Tab);
            PressKey(display_, XK_space);
        } else {
            PressKey(display_, XK_Escape);
        }
        // The close now runs; should it ask about saving, "No" again.
        int status = -1;
        bool ended = false;
        for (int round = 0; round < 3 && !ended; ++round) {
            Found asked;
            ended = WaitFor(
                [&] {
                    if (waitpid(program, &status, WNOHANG) == program) return true;
                    asked = FindWindow(display_, "Save WorkSpace");
                    return asked.window != 0;
                },
                20000) && asked.window == 0;
            if (!ended && asked.window) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                XTestFakeMotionEvent(display_, -1, asked.x + asked.width / 2, asked.y + asked.height / 2, 0);
                XFlush(display_);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                PressKey(display_, XK_Tab);
                PressKey(display_, XK_space);
                WaitFor([&] { return FindWindow(display_, "Save WorkSpace").window == 0; }, 5000);
            }
        }
        ASSERT_TRUE(ended) << "the close box was dropped: the program still runs after the " << loop.name;
        pids_.pop_back();
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
}

// Knocks on the running copy's socket that do not wait for its answer: a hundred connections
// that send "raise" and close at once, then a later start, with a workspace, that gives up on
// a first copy stopped for a while. The first copy, resumed, answers into closed connections:
// it lives on, with its sky window, and does not open the file of a start that was told it
// did not answer.
TEST_F(ProgramX11, KnocksThatDoNotWaitForTheAnswerLeaveTheRunningCopyAlone) {
    const pid_t program = Launch();
    pids_.push_back(program);
    ASSERT_EQ("", ReachMainLoop(display_, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const fs::path socket = dir_ / "runtime" / "quorvane.sock";
    ASSERT_TRUE(fs::exists(socket));
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socket.c_str());
    for (int i = 0; i < 100; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a)) << "knock " << i;
        ASSERT_EQ(6, ::send(fd, "raise\n", 6, MSG_NOSIGNAL));
        ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    ASSERT_EQ(0, waitpid(program, &status, WNOHANG))
        << "the running copy ended, by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);

    // A later start while the first copy is stopped: it gives up after its wait and says so
    // (its box is ended with it), then the first copy goes on.
    const fs::path handed = dir_ / "later.ws";
    std::ofstream(handed) << "not opened\n";
    ASSERT_EQ(0, kill(program, SIGSTOP));
    const pid_t later = Launch(nullptr, nullptr, handed.c_str());
    pids_.push_back(later);
    const bool gaveUp = WaitFor([&] { return CountWindows(display_, "Quorvane 4") >= 2 || waitpid(later, nullptr, WNOHANG) == later; }, 20000);
    kill(later, SIGKILL);
    waitpid(later, nullptr, 0);
    pids_.pop_back();
    ASSERT_EQ(0, kill(program, SIGCONT));
    ASSERT_TRUE(gaveUp) << "the later start did not give up on the stopped copy";
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    ASSERT_EQ(0, waitpid(program, &status, WNOHANG))
        << "the running copy ended, by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(1, CountWindows(display_, "Sky Window"));
    EXPECT_EQ(0, CountWindows(display_, "Quorvane 4 : later"));
    EXPECT_EQ(1, CountWindows(display_, "Quorvane 4"));
}

struct Ended {
    int status = -1;
    std::string out, err;
};

// Runs the program with the environment changes and arguments given (a shell's words),
// waiting at most 20 s; its status (124 when it had to be stopped) and what it wrote.
Ended RunProgram(const std::string& environment, const std::string& arguments) {
    const fs::path dir = fs::temp_directory_path() / ("qvprogramcl-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string command = "env -u QUORVANE_DISPLAY -u QUORVANE_HOME -u QUORVANE_RES " + environment +
                                " timeout 20 '" + QUORVANE_PROGRAM + "' " + arguments + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Ended e;
    e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    e.out = read(dir / "out");
    e.err = read(dir / "err");
    fs::remove_all(dir);
    return e;
}

// Started with --help the program prints the command line it takes and ends with 0; with no
// display to show itself on it says what is wrong on stderr and ends with a non-zero status
// at once, instead of running unseen until killed; an unknown option is refused.
TEST(ProgramCommandLine, HelpAndNoReachableDisplay) {
    struct Case {
        const char* what;
        std::string environment, arguments;
        int status;
        std::string out, err;
    };
    const Case cases[] = {
        {"--help", "-u DISPLAY", "--help", 0, "Usage: quorvane [WORKSPACE.ws]", ""},
        {"-h, with a display named", "DISPLAY=:32766", "-h", 0, "--help", ""},
        {"no DISPLAY", "-u DISPLAY", "", 1, "", "quorvane: no display: DISPLAY is not set"},
        {"a display with no server", "DISPLAY=:32767", "", 1, "", "quorvane: cannot open the display \":32767\""},
        {"an unknown option", "-u DISPLAY", "--frobnicate", 2, "", "quorvane: unknown option \"--frobnicate\""},
    };
    for (const Case& c : cases) {
        const Ended e = RunProgram(c.environment, c.arguments);
        EXPECT_EQ(e.status, c.status) << c.what << "\nstdout: " << e.out << "\nstderr: " << e.err;
        EXPECT_NE(e.out.find(c.out), std::string::npos) << c.what << ": " << e.out;
        if (c.err.empty())
            EXPECT_EQ(e.err, "") << c.what;
        else
            EXPECT_NE(e.err.find(c.err), std::string::npos) << c.what << ": " << e.err;
    }
}

}  // namespace
