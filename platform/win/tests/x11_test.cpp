// The x11 back end under a real X server: a floating tool window appears where it was
// placed and shows what was painted into it, and a click made through the X server
// reaches a button as WM_COMMAND; message boxes, keys, file and print dialogs, icons,
// owned windows, closing and the wheel. Menus are in x11_menu_test.cpp. Skipped when there
// is no DISPLAY.
#include <gtest/gtest.h>
#include <unistd.h>
// After gtest: the X headers define macros (None, Bool) that gtest's own names would hit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>
#include <cstdlib>
#include <string>

#include "PrivateCupsd.h"
#include "win/win32.h"
#include "X11TestWindows.h"

using namespace x11test;

namespace {

int g_commandId = -1;

LRESULT CALLBACK ToolProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) {
    g_commandId = LOWORD(w);
    return 0;
  }
  if (m == WM_CTLCOLORSTATIC) {
    static HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 128));
    return reinterpret_cast<LRESULT>(yellow);
  }
  return DefWindowProc(h, m, w, l);
}

// A left click made through the server at a screen point; true once a window of ToolProc's
// class got WM_COMMAND with the id.
bool ClickGivesCommand(Display* d, int x, int y, int id) {
  g_commandId = -1;
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
  return PumpUntil([id] { return g_commandId == id; });
}

TEST(X11, ToolWindowIsShownAndTakesRealClicks) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  ASSERT_EQ(qvwin::CurrentDisplay(), qvwin::Display::x11);
  WNDCLASS wc{};
  wc.lpfnWndProc = ToolProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "X11Tool";
  RegisterClass(&wc);
  // The bottom-right corner: the dialogs of the other tests are centred and may run at the
  // same time.
  SIZE screen = qvwin::ScreenSize();
  const int W = 220, H = 140, X = static_cast<int>(screen.cx) - W - 40, Y = static_cast<int>(screen.cy) - H - 40;
  HWND tool = CreateWindowEx(WS_EX_TOOLWINDOW, "X11Tool", "Tool", WS_POPUP | WS_CAPTION | WS_SYSMENU, X, Y, W, H,
                             nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(tool, nullptr);
  HWND button = CreateWindowEx(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE, 20, 80, 90, 30, tool,
                               reinterpret_cast<HMENU>(77), nullptr, nullptr);
  HWND label = CreateWindowEx(0, "STATIC", "Vega", WS_CHILD | WS_VISIBLE, 20, 20, 120, 30, tool,
                              reinterpret_cast<HMENU>(78), nullptr, nullptr);
  ASSERT_TRUE(button && label);
  ShowWindow(tool, SW_SHOW);
  UpdateWindow(tool);
  ASSERT_NE(qvwin::NativeWindow(tool), 0ul);

  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  if (DefaultDepth(d, DefaultScreen(d)) < 24) {
    XCloseDisplay(d);
    DestroyWindow(tool);
    GTEST_SKIP() << "the screen shots are read as 24-bit colour (run Xvfb with -screen 0 1280x1024x24)";
  }
  Window root = DefaultRootWindow(d);
  // The screen shows the window once the server has drawn it.
  XImage* img = nullptr;
  auto grab = [&] {
    if (img) XDestroyImage(img);
    qvwin::PumpMessages();
    XSync(d, False);
    img = XGetImage(d, root, X, Y, W, H, AllPlanes, ZPixmap);
    return img && (XGetPixel(img, 150, 10) & 0xFFFFFF) == 0xC0C0C0;
  };
  ASSERT_TRUE(PumpUntil(grab)) << "the panel face appears at the window's place";
  auto rgb = [&](int x, int y) { return static_cast<unsigned long>(XGetPixel(img, x, y) & 0xFFFFFF); };
  EXPECT_EQ(rgb(130, 45), 0xFFFF00ul) << "the label's background";
  EXPECT_EQ(rgb(20, 80), 0xDFDFDFul) << "the button's raised edge, outer light ring";
  EXPECT_EQ(rgb(108, 108), 0x808080ul) << "the button's inner shadow ring";
  // Save what the server shows.
  cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  unsigned char* data = cairo_image_surface_get_data(shot);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint32_t p = static_cast<uint32_t>(rgb(x, y));
      std::memcpy(data + y * cairo_image_surface_get_stride(shot) + x * 4, &p, 4);
    }
  cairo_surface_mark_dirty(shot);
  cairo_surface_write_to_png(shot, (std::string(QUORVANE_TEST_BINARY_DIR) + "/x11_tool_window.png").c_str());
  cairo_surface_destroy(shot);
  XDestroyImage(img);

  EXPECT_TRUE(ClickGivesCommand(d, X + 60, Y + 95, 77)) << "the click reached the button's parent";
  XCloseDisplay(d);
  DestroyWindow(tool);
  qvwin::PumpMessages();
}

}  // namespace

namespace {

TEST(X11, MessageBoxIsARealModalWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetMessageBoxHook(nullptr);
  bool seen = false;
  qvwin::SetIdleHook([&] {
    if (seen) return false;
    HWND box = FindWindow(WC_DIALOG, "Layout");
    if (!box || !IsWindowVisible(box)) return false;
    seen = qvwin::NativeWindow(box) != 0;
    char text[64] = {};
    GetDlgItemText(box, IDNO, text, sizeof text);
    EXPECT_STREQ(text, "&No");
    qvwin::InjectKey(VK_RETURN);  // the default button
    return true;
  });
  EXPECT_EQ(MessageBox(nullptr, "Keep the old layout?", "Layout", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_TRUE(seen) << "the box was an X window of its own";
  qvwin::SetIdleHook(nullptr);
  ASSERT_FALSE(qvwin::MessageBoxLog().empty());
  EXPECT_EQ(qvwin::MessageBoxLog().back().answer, IDNO);
}

// The file dialog titled "Open a file" over every file, run until it ends: whether a file
// was chosen.
bool OpenAFile() {
  char file[256] = {};
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "All files\0*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = "Open a file";
  return GetOpenFileName(&ofn);
}

// While a modal loop waits (a message box, a dialog: here the file dialog), a click on
// another window of the program does not reach that window (a sky window would pick an
// object there and open a menu over the box, or be raised over the dialog); once the loop
// has ended, the same click does.
int g_clicksUnderTheBox = 0;
LRESULT CALLBACK CountClicks(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) ++g_clicksUnderTheBox;
  return DefWindowProc(h, m, w, l);
}

TEST(X11, AModalLoopKeepsClicksFromTheProgramsOtherWindows) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetMessageBoxHook(nullptr);
  qvwin::SetFileDialogHook(nullptr);
  ::Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  WNDCLASS wc{};
  wc.lpfnWndProc = CountClicks;
  wc.lpszClassName = "ClicksUnderABox";
  RegisterClass(&wc);
  // In the top-left corner, clear of the box and the dialog, which are centred on the screen.
  HWND other = CreateWindowEx(0, "ClicksUnderABox", "Other", WS_POPUP | WS_VISIBLE, 20, 20, 160, 120, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return qvwin::NativeWindow(other) != 0; }));
  PumpUntil([] { return false; }, 200);
  const auto click = [&] {
    XTestFakeMotionEvent(dpy, -1, 100, 80, 0);
    XTestFakeButtonEvent(dpy, 1, True, 0);
    XTestFakeButtonEvent(dpy, 1, False, 0);
    XFlush(dpy);
  };
  struct Loop {
    const char* name;
    const char* caption;  // the modal window's
    std::function<void()> run;
  };
  const Loop loops[] = {
      {"a message box", "Busy", [] { EXPECT_EQ(MessageBox(nullptr, "Still busy.", "Busy", MB_OK), IDOK); }},
      {"the file dialog", "Open a file", [] { EXPECT_FALSE(OpenAFile()) << "Escape cancels it"; }},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.name);
    g_clicksUnderTheBox = 0;
    int step = 0;
    auto since = std::chrono::steady_clock::now();
    qvwin::SetIdleHook([&] {
      HWND box = FindWindow(WC_DIALOG, loop.caption);
      if (!box || !IsWindowVisible(box) || qvwin::NativeWindow(box) == 0) return false;
      const auto now = std::chrono::steady_clock::now();
      if (step == 0) {
        click();
        step = 1;
        since = now;
      } else if (step == 1 && now - since > std::chrono::milliseconds(400)) {
        EXPECT_EQ(GetActiveWindow(), box) << "the click activated the window under it";
        qvwin::InjectKey(VK_ESCAPE);
        step = 2;
      }
      Sleep(5);
      return true;
    });
    loop.run();
    qvwin::SetIdleHook(nullptr);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(g_clicksUnderTheBox, 0) << "the click under the modal window reached the other window";
    click();
    EXPECT_TRUE(PumpUntil([] { return g_clicksUnderTheBox == 2; })) << "the same click without a modal loop";
  }
  DestroyWindow(other);
  UnregisterClass("ClicksUnderABox", nullptr);
  XCloseDisplay(dpy);
}

// A pop-up menu tracked inside a modal loop (a menu of the dialog's own) is not held back by
// it: it opens above the dialog, in the program's order and on the server, and a real click
// on its first item chooses that item.
TEST(X11, AMenuTrackedInsideAModalLoopTakesItsClicks) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetFileDialogHook(nullptr);
  ::Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 41, "First");
  AppendMenu(menu, MF_STRING, 42, "Second");
  // The server's place of a top-level window among the root's children (bottom first).
  const auto place = [&](HWND h) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    XSync(dpy, False);
    long at = -1;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &count)) {
      for (unsigned i = 0; i < count; ++i)
        if (kids[i] == qvwin::NativeWindow(h)) at = static_cast<long>(i);
      if (kids) XFree(kids);
    }
    return at;
  };
  UINT chosen = 0;
  int step = 0;
  bool aboveHere = false, aboveOnServer = false;
  const auto start = std::chrono::steady_clock::now();
  qvwin::SetIdleHook([&] {
    HWND dlg = FindWindow(WC_DIALOG, "Open a file");
    if (!dlg || !IsWindowVisible(dlg) || qvwin::NativeWindow(dlg) == 0) return false;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {  // whatever went wrong
      if (GetCapture()) ReleaseCapture();
      EndDialog(dlg, IDCANCEL);
      return true;
    }
    if (step == 0) {
      step = 1;
      RECT r{};
      GetWindowRect(dlg, &r);
      chosen = TrackPopupMenu(menu, TPM_RETURNCMD, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, dlg, nullptr);
      step = 3;
      qvwin::InjectKey(VK_ESCAPE);
    } else if (step == 1) {
      HWND popup = FindWindow("#32768", nullptr);
      if (!popup || qvwin::NativeWindow(popup) == 0) return false;
      Sleep(200);
      for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == popup) aboveHere = true;
        if (h == dlg) break;
      }
      aboveOnServer = place(popup) > place(dlg);
      RECT pr{};
      GetWindowRect(popup, &pr);
      XTestFakeMotionEvent(dpy, -1, static_cast<int>(pr.left) + 24, static_cast<int>(pr.top) + 10, 0);
      XTestFakeButtonEvent(dpy, 1, True, 0);
      XTestFakeButtonEvent(dpy, 1, False, 20);
      XFlush(dpy);
      step = 2;
    }
    Sleep(5);
    return true;
  });
  EXPECT_FALSE(OpenAFile());
  qvwin::SetIdleHook(nullptr);
  EXPECT_EQ(step, 3);
  EXPECT_TRUE(aboveHere) << "the menu lies under the dialog in the program's order";
  EXPECT_TRUE(aboveOnServer) << "the menu lies under the dialog on the server";
  EXPECT_EQ(chosen, 41u) << "the click on the menu's first item did not choose it";
  DestroyMenu(menu);
  XCloseDisplay(dpy);
}

// Keys typed on the X server's keyboard reach an edit as the characters they give: the
// punctuation keys too (a decimal point, a comma, a minus sign), each by its own key.
TEST(X11, PunctuationKeysTypeIntoAnEdit) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  ::Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  HWND top = CreateWindowEx(0, "STATIC", "Typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 300, 80, nullptr,
                            nullptr, nullptr, nullptr);
  HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 280, 24, top, nullptr,
                             nullptr, nullptr);
  PumpUntil([] { return false; }, 300);
  // A click into the edit: the window takes the keyboard.
  RECT r;
  GetWindowRect(edit, &r);
  XTestFakeMotionEvent(dpy, -1, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
  XTestFakeButtonEvent(dpy, 1, True, 0);
  XTestFakeButtonEvent(dpy, 1, False, 0);
  XFlush(dpy);
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == edit; }));
  struct Row {
    const char* text;
    std::vector<KeySym> keys;
  };
  const Row rows[] = {{"0.25", {XK_0, XK_period, XK_2, XK_5}},
                      {"-1,5", {XK_minus, XK_1, XK_comma, XK_5}},
                      {"a/b;c=d'[]\\", {XK_a, XK_slash, XK_b, XK_semicolon, XK_c, XK_equal, XK_d, XK_apostrophe,
                                         XK_bracketleft, XK_bracketright, XK_backslash}}};
  for (const Row& r : rows) {
    SetWindowText(edit, "");
    for (KeySym k : r.keys) {
      const KeyCode code = XKeysymToKeycode(dpy, k);
      ASSERT_NE(code, 0) << "no key for " << k;
      XTestFakeKeyEvent(dpy, code, True, 0);
      XTestFakeKeyEvent(dpy, code, False, 0);
    }
    XFlush(dpy);
    char text[64] = {};
    EXPECT_TRUE(PumpUntil([&] {
      GetWindowText(edit, text, sizeof text);
      return std::strcmp(text, r.text) == 0;
    }))
        << "typed " << r.text << ", the edit shows " << text;
  }
  DestroyWindow(top);
  XCloseDisplay(dpy);
}

}  // namespace


namespace {

// Plays one step of a script at each idle time while a dialog of the caption is shown.
void Script(const char* caption, std::vector<std::function<void(HWND)>> steps) {
  auto shared = std::make_shared<std::vector<std::function<void(HWND)>>>(std::move(steps));
  auto next = std::make_shared<size_t>(0);
  qvwin::SetIdleHook([=] {
    HWND dlg = FindWindow(WC_DIALOG, caption);
    if (!dlg || !IsWindowVisible(dlg)) return false;
    if (*next < shared->size())
      (*shared)[(*next)++](dlg);
    else
      qvwin::InjectKey(VK_ESCAPE);  // a script that did not end the dialog: cancel it
    return true;
  });
}

TEST(X11, FileDialogListsTheFolderAndTakesATypedName) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetFileDialogHook(nullptr);
  std::filesystem::path dir = std::filesystem::path(QUORVANE_TEST_BINARY_DIR) / "file_dialog_fixture";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sub");
  for (const char* f : {"a.txt", "b.dat", "sub/c.txt"}) std::ofstream(dir / f) << "x";
  std::vector<std::string> listed;
  Script("Open", {[&](HWND dlg) {
                    HWND list = GetDlgItem(dlg, 1120);
                    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
                    for (int i = 0; i < n; ++i) {
                      char t[64] = {};
                      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t));
                      listed.push_back(t);
                    }
                    SetDlgItemText(dlg, 1152, "sub");
                    qvwin::InjectKey(VK_RETURN);
                  },
                  [](HWND dlg) {
                    SetDlgItemText(dlg, 1152, "c.txt");
                    qvwin::InjectKey(VK_RETURN);
                  }});
  char file[512] = {};
  std::string initial = dir.string();
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files\0*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = initial.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST;
  ASSERT_TRUE(GetOpenFileName(&ofn));
  qvwin::SetIdleHook(nullptr);
  EXPECT_EQ(std::string(file), (dir / "sub" / "c.txt").string());
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "a.txt"})) << "folders, then the files of the filter";
}

// The file dialog offers the types of its filter (the pairs the program gives, here as
// the user objects' import gives them) and "All files (*.*)" where the filter lacks it;
// the files listed are those of the type chosen in the list of types, and the type the
// name was taken under goes back as the filter index. Pictures: file_dialog_1.png (the
// two-line sets listed), file_dialog_0.png.
TEST(X11, FileDialogListsTheFilesOfTheChosenType) {
  using namespace std::string_literals;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetFileDialogHook(nullptr);
  const std::filesystem::path dir = std::filesystem::path(QUORVANE_TEST_BINARY_DIR) / "file_types_fixture";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sub");
  for (const char* f : {"iss.tle", "NORAD.TLE", "mine.ctl", "notes", "readme.txt", "old.text"})
    std::ofstream(dir / f) << "x";
  auto lines = [](HWND list) {
    std::vector<std::string> out;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char t[128] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t));
      out.push_back(t);
    }
    return out;
  };
  using Names = std::vector<std::string>;
  const Names everything{"[..]", "[sub]", "NORAD.TLE", "iss.tle", "mine.ctl", "notes", "old.text", "readme.txt"};
  struct Case {
    const char* what;
    std::string filter;  // pairs of zero-terminated texts
    Names types;
    std::vector<Names> listed;  // the files under each type, in order
    int take;                   // the type the name is taken under
    const char* name;
  } cases[] = {
      {"the user objects' catalogues",
       "User objects catalog (*.ctl)\0*.ctl\0TLE objects catalog (*.tle)\0*.tle\0All files (*.*)\0*.*\0"s,
       {"User objects catalog (*.ctl)", "TLE objects catalog (*.tle)", "All files (*.*)"},
       {{"[..]", "[sub]", "mine.ctl"}, {"[..]", "[sub]", "NORAD.TLE", "iss.tle"}, everything},
       1,
       "iss.tle"},
      {"text of two patterns, without all files", "Text (*.txt)\0*.txt; *.text\0"s,
       {"Text (*.txt)", "All files (*.*)"},
       {{"[..]", "[sub]", "old.text", "readme.txt"}, everything},
       0,
       "readme.txt"},
  };
  for (const Case& c : cases) {
    Names types;
    std::vector<Names> listed;
    std::vector<std::function<void(HWND)>> steps;
    steps.push_back([&](HWND dlg) { types = lines(GetDlgItem(dlg, 1136)); });
    for (size_t t = 0; t < c.types.size(); ++t)
      steps.push_back([&, t](HWND dlg) {
        // Chosen as a click in the list of types chooses it: the selection, then its notice.
        HWND list = GetDlgItem(dlg, 1136);
        SendMessage(list, LB_SETCURSEL, t, 0);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1136, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        listed.push_back(lines(GetDlgItem(dlg, 1120)));
      });
    steps.push_back([&](HWND dlg) {
      HWND list = GetDlgItem(dlg, 1136);
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.take), 0);
      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1136, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      SetDlgItemText(dlg, 1152, c.name);
      UpdateWindow(dlg);
      qvwin::SaveWindowPng(dlg, std::string(QUORVANE_TEST_BINARY_DIR) + "/file_dialog_" + std::to_string(c.take) + ".png");
      qvwin::InjectKey(VK_RETURN);
    });
    Script("Import", steps);
    char file[512] = {};
    const std::string initial = dir.string();
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = c.filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = initial.c_str();
    ofn.lpstrTitle = "Import";
    ofn.Flags = OFN_FILEMUSTEXIST;
    EXPECT_TRUE(GetOpenFileName(&ofn)) << c.what;
    qvwin::SetIdleHook(nullptr);
    EXPECT_EQ(types, c.types) << c.what;
    EXPECT_EQ(listed, c.listed) << c.what;
    EXPECT_EQ(std::string(file), (dir / c.name).string()) << c.what;
    EXPECT_EQ(ofn.nFilterIndex, static_cast<DWORD>(c.take + 1)) << c.what << ": the type it was taken under";
  }
}

TEST(X11, PrintDialogChoosesFilePaperAndOrientation) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetPrintDialogHook(nullptr);
  std::string out = std::string(QUORVANE_TEST_BINARY_DIR) + "/chosen.pdf";
  Script("Print", {[&](HWND dlg) {
    SetDlgItemText(dlg, 1160, out.c_str());
    SendDlgItemMessage(dlg, 1162, BM_CLICK, 0, 0);  // landscape
    SendDlgItemMessage(dlg, 1164, BM_CLICK, 0, 0);  // letter
    qvwin::InjectKey(VK_RETURN);
  }});
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.nMinPage = 1;
  pd.nMaxPage = 3;
  ASSERT_TRUE(PrintDlg(&pd));
  qvwin::SetIdleHook(nullptr);
  EXPECT_EQ(pd.setup.outputPath, out);
  EXPECT_EQ(pd.setup.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(pd.setup.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(pd.setup.paperWidthMm, 216);
  EXPECT_EQ(pd.nToPage, 3);
  // The next file or print dialog starts in the folder last used.
  EXPECT_EQ(qvwin::FileDialogStartFolder(), std::string(QUORVANE_TEST_BINARY_DIR));

  // The setup dialog: the same choices without a page range, and nothing printed.
  bool range = true;
  Script("Print Setup", {[&](HWND dlg) {
    range = GetDlgItem(dlg, 1166) != nullptr || GetDlgItem(dlg, 1168) != nullptr;
    SendDlgItemMessage(dlg, 1161, BM_CLICK, 0, 0);  // portrait
    SendDlgItemMessage(dlg, 1165, BM_CLICK, 0, 0);  // A3
    qvwin::InjectKey(VK_RETURN);
  }});
  PRINTDLG setup{};
  setup.lStructSize = sizeof setup;
  setup.Flags = PD_PRINTSETUP;
  setup.setup = pd.setup;
  ASSERT_TRUE(PrintDlg(&setup));
  qvwin::SetIdleHook(nullptr);
  EXPECT_FALSE(range);
  EXPECT_EQ(setup.hDC, nullptr);
  EXPECT_EQ(setup.setup.outputPath, out);
  EXPECT_EQ(setup.setup.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(setup.setup.dmPaperSize, DMPAPER_A3);
}

// The items of a list box, and the one selected.
std::vector<std::string> ListItems(HWND list, std::string* selected) {
  std::vector<std::string> items;
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0), cur = SendMessage(list, LB_GETCURSEL, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
    if (i == cur) *selected = text;
  }
  return items;
}

// Chooses item i of the dialog's printer list as a click does (LBN_SELCHANGE).
void ChoosePrinter(HWND dlg, int i) {
  HWND list = GetDlgItem(dlg, 1170);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1170, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

TEST(X11, PrintDialogListsThePrintersWithTheDefaultChosenAndPrintingToAFile) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  if (!testsupport::PrivateCupsd::Installed()) GTEST_SKIP() << testsupport::PrivateCupsd::NotInstalled();
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetPrintDialogHook(nullptr);
  const std::string ppd = std::string(QUORVANE_TEST_SOURCE_DIR) + "/letter_legal.ppd";
  {
    testsupport::PrivateCupsd server({{"Office", "Office printer", true, false, "", ""},
                                      {"Letter_Only", "Letter and Legal", false, false, "", ppd}});
    ASSERT_TRUE(server.Running()) << server.Log();
    std::vector<std::string> items;
    std::string selected, note, letterNote;
    bool fileAskedForPrinter = true, fileAskedForFile = false, a4Offered = true, letterChecked = false;
    Script("Print", {[&](HWND dlg) {
      HWND list = GetDlgItem(dlg, 1170);
      items = ListItems(list, &selected);
      char text[512] = {};
      GetDlgItemText(dlg, 1171, text, sizeof text);
      note = text;
      fileAskedForPrinter = IsWindowEnabled(GetDlgItem(dlg, 1160));
      ChoosePrinter(dlg, 2);  // printing to a file
      fileAskedForFile = IsWindowEnabled(GetDlgItem(dlg, 1160));
      ChoosePrinter(dlg, 0);  // the printer of Letter and Legal: the A4 the dialog had moves to Letter
      a4Offered = IsWindowEnabled(GetDlgItem(dlg, 1163));
      letterChecked = IsDlgButtonChecked(dlg, 1164) == BST_CHECKED;
      GetDlgItemText(dlg, 1171, text, sizeof text);
      letterNote = text;
      qvwin::InjectKey(VK_RETURN);
    }});
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    ASSERT_TRUE(PrintDlg(&pd));
    qvwin::SetIdleHook(nullptr);
    EXPECT_EQ(items, (std::vector<std::string>{"Letter_Only", "Office (default)", "Print to file (PDF)"}));
    EXPECT_EQ(selected, "Office (default)");
    EXPECT_EQ(note, "Office printer");
    EXPECT_FALSE(fileAskedForPrinter) << "a printer needs no file";
    EXPECT_TRUE(fileAskedForFile);
    EXPECT_FALSE(a4Offered) << "the printer does not take A4";
    EXPECT_TRUE(letterChecked);
    EXPECT_EQ(letterNote, "Letter and Legal");
    EXPECT_EQ(pd.setup.printer, "Letter_Only");
    EXPECT_EQ(pd.setup.dmPaperSize, DMPAPER_LETTER);
  }
  // No server: the dialog says so and offers printing to a file alone.
  std::vector<std::string> items;
  std::string selected, note;
  bool fileAsked = false;
  Script("Print Setup", {[&](HWND dlg) {
    items = ListItems(GetDlgItem(dlg, 1170), &selected);
    char text[512] = {};
    GetDlgItemText(dlg, 1171, text, sizeof text);
    note = text;
    fileAsked = IsWindowEnabled(GetDlgItem(dlg, 1160));
    qvwin::InjectKey(VK_ESCAPE);
  }});
  PRINTDLG setup{};
  setup.lStructSize = sizeof setup;
  setup.Flags = PD_PRINTSETUP;
  EXPECT_FALSE(PrintDlg(&setup));
  qvwin::SetIdleHook(nullptr);
  EXPECT_EQ(items, std::vector<std::string>{"Print to file (PDF)"});
  EXPECT_EQ(selected, "Print to file (PDF)");
  EXPECT_EQ(note.rfind("No printer is available: the print server \"", 0), 0u) << note;
  EXPECT_NE(note.find("You can print to a file."), std::string::npos) << note;
  EXPECT_TRUE(fileAsked);
}

}  // namespace

// A top-level window whose class has an icon carries the icon's picture in _NET_WM_ICON,
// where window managers and task bars find it: size first, then unpremultiplied ARGB.
TEST(X11, ClassIconIsGivenToTheWindowManager) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  namespace fs = std::filesystem;
  const fs::path res = fs::path(::testing::TempDir()) / "qvwin_x11_icon";
  fs::create_directories(res);
  {
    // 4 x 2: opaque red on the left half, half-transparent blue on the right.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_rectangle(cr, 2, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(s, (res / "icon.png").c_str()));
    cairo_surface_destroy(s);
  }
  std::ofstream(res / "icon.qrc") << "ICON 140 \"icon.png\"\nICON 141 \"missing.png\"\n";
  qvwin::SetResourceFolder(res.string());

  auto makeWindow = [](const char* cls, int icon) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hIcon = LoadIcon(nullptr, MAKEINTRESOURCE(icon));
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindowEx(0, cls, "Icon", WS_OVERLAPPEDWINDOW, 10, 10, 120, 80, nullptr, nullptr, nullptr, nullptr);
  };
  HWND withIcon = makeWindow("X11WithIcon", 140), missing = makeWindow("X11MissingIcon", 141);
  ASSERT_TRUE(withIcon && missing);

  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Atom netIcon = XInternAtom(d, "_NET_WM_ICON", False);
  auto readIcon = [&](HWND h) {
    std::vector<unsigned long> items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, qvwin::NativeWindow(h), netIcon, 0, 1 << 16, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
      // Xlib hands 32-bit items over as longs, sign-extended: keep the low 32 bits.
      if (format == 32)
        for (unsigned long i = 0; i < count; ++i) items.push_back(reinterpret_cast<unsigned long*>(data)[i] & 0xFFFFFFFFul);
      XFree(data);
    }
    return items;
  };
  const std::vector<unsigned long> icon = readIcon(withIcon);
  ASSERT_EQ(2u + 8u, icon.size());
  EXPECT_EQ(4u, icon[0]);
  EXPECT_EQ(2u, icon[1]);
  EXPECT_EQ(0xFFFF0000ul, icon[2]);        // top-left: opaque red
  EXPECT_EQ(0xFFFF0000ul, icon[2 + 5]);    // second row, second pixel
  const unsigned long blue = icon[2 + 3];  // top-right: blue at half alpha, not darkened
  EXPECT_NEAR(128.0, double(blue >> 24), 1.0);
  EXPECT_EQ(0u, (blue >> 8) & 0xFFFF);
  EXPECT_EQ(255u, blue & 0xFF);
  EXPECT_TRUE(readIcon(missing).empty());  // a picture that cannot be read gives no icon, no failure

  XCloseDisplay(d);
  DestroyWindow(withIcon);
  DestroyWindow(missing);
}

// The windows a top-level window owns stay above it on the server too: after an unrelated
// window covered them all and the owner was raised, the server stacks the owned windows
// above the owner, and a click made through the server over one of them reaches it.
TEST(X11, OwnedWindowsStayAboveTheirOwnerOnTheServer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  WNDCLASS wc{};
  wc.lpfnWndProc = ToolProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "X11Stacked";
  RegisterClass(&wc);
  auto make = [](DWORD exStyle, int x, int y, int w, int h, HWND owner) {
    return CreateWindowEx(exStyle, "X11Stacked", "Stacked", WS_POPUP | WS_CAPTION, x, y, w, h, owner, nullptr,
                          nullptr, nullptr);
  };
  HWND owner = make(0, 20, 20, 600, 400, nullptr);
  HWND first = make(WS_EX_TOOLWINDOW, 60, 80, 200, 120, owner);
  HWND second = make(WS_EX_TOOLWINDOW, 300, 80, 200, 120, owner);
  HWND other = make(0, 10, 10, 640, 440, nullptr);
  ASSERT_TRUE(owner && first && second && other);
  HWND button = CreateWindowEx(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE, 20, 40, 90, 30, second,
                               reinterpret_cast<HMENU>(92), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  for (HWND h : {owner, first, second, other}) ShowWindow(h, SW_SHOW);

  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window ownerX = qvwin::NativeWindow(owner), firstX = qvwin::NativeWindow(first),
               secondX = qvwin::NativeWindow(second), otherX = qvwin::NativeWindow(other);
  // The server's stacking of the four windows, bottom first.
  auto stacking = [&] {
    std::vector<Window> out;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    XSync(d, False);
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &count)) {
      for (unsigned i = 0; i < count; ++i)
        if (kids[i] == ownerX || kids[i] == firstX || kids[i] == secondX || kids[i] == otherX) out.push_back(kids[i]);
      if (kids) XFree(kids);
    }
    return out;
  };
  ASSERT_TRUE(PumpUntil([&] { return stacking() == std::vector<Window>{ownerX, firstX, secondX, otherX}; }))
      << "the unrelated window shown last lies on top";

  BringWindowToTop(owner);
  EXPECT_TRUE(PumpUntil([&] { return stacking() == std::vector<Window>{otherX, ownerX, firstX, secondX}; }))
      << "the owned windows lie above their raised owner, in their own order";

  RECT r;
  GetWindowRect(button, &r);
  EXPECT_TRUE(ClickGivesCommand(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 92)) << "the click reached the owned window's button";
  XCloseDisplay(d);
  DestroyWindow(other);
  DestroyWindow(owner);
  qvwin::PumpMessages();
}

TEST(X11, CloseButtonAltF4AndTheWindowsIdentity) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  HWND h = MakeBarOwner("Closing", 80, 80);
  ASSERT_NE(h, nullptr);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window native = qvwin::NativeWindow(h);
  ASSERT_NE(native, 0u);

  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(d, native, &hint));
  EXPECT_STREQ(hint.res_name, "quorvane");
  EXPECT_STREQ(hint.res_class, "Quorvane");
  XFree(hint.res_name);
  XFree(hint.res_class);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(Success, XGetWindowProperty(d, native, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                                        &type, &format, &count, &after, &data));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(1u, count);
  EXPECT_EQ(static_cast<unsigned long>(getpid()), *reinterpret_cast<unsigned long*>(data));
  XFree(data);

  g_closes = 0;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = native;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, native, False, NoEventMask, &e);
  XFlush(d);
  EXPECT_TRUE(PumpUntil([] { return g_closes == 1; })) << "the close button";

  SetFocus(h);
  qvwin::InjectKeyEvent(VK_MENU, true);
  qvwin::InjectKeyEvent(VK_F4, true);
  qvwin::InjectKeyEvent(VK_F4, false);
  qvwin::InjectKeyEvent(VK_MENU, false);
  EXPECT_TRUE(PumpUntil([] { return g_closes == 2; })) << "Alt+F4";
  qvwin::InjectKey(VK_F4);
  qvwin::PumpMessages();
  EXPECT_EQ(g_closes, 2) << "F4 alone closes nothing";
  XCloseDisplay(d);
  DestroyWindow(h);
  qvwin::PumpMessages();
}

// The mouse wheel scrolls the list or the multi-line edit under the pointer, three lines a
// notch, while the focus stays on a button elsewhere; over the button it scrolls nothing.
TEST(X11, TheWheelScrollsTheControlUnderThePointer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  HWND h = MakeBarOwner("Wheel", 100, 100);
  HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 10, 10, 150, 120, h,
                             nullptr, nullptr, nullptr);
  std::string text;
  for (int i = 0; i < 50; ++i) {
    const std::string line = "Line " + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    text += line + "\r\n";
  }
  HWND edit = CreateWindowEx(0, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 180, 10, 150,
                             120, h, nullptr, nullptr, nullptr);
  HWND button = CreateWindowEx(0, "BUTTON", "Focus", WS_CHILD | WS_VISIBLE, 10, 200, 80, 24, h, nullptr, nullptr, nullptr);
  SetFocus(button);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, qvwin::NativeWindow(h), &a) && a.map_state == IsViewable;
  }));
  auto wheel = [&](HWND over, int notches) {
    RECT r;
    GetWindowRect(over, &r);
    XTestFakeMotionEvent(d, -1, static_cast<int>(r.left + r.right) / 2, static_cast<int>(r.top + r.bottom) / 2, CurrentTime);
    for (int i = 0; i < std::abs(notches); ++i) {
      XTestFakeButtonEvent(d, notches > 0 ? 5 : 4, True, CurrentTime);
      XTestFakeButtonEvent(d, notches > 0 ? 5 : 4, False, CurrentTime);
    }
    XFlush(d);
  };
  wheel(list, 2);
  EXPECT_TRUE(PumpUntil([&] { return SendMessage(list, LB_GETTOPINDEX, 0, 0) == 6; }))
      << "two notches down: " << SendMessage(list, LB_GETTOPINDEX, 0, 0);
  wheel(list, -1);
  EXPECT_TRUE(PumpUntil([&] { return SendMessage(list, LB_GETTOPINDEX, 0, 0) == 3; })) << "one notch up";
  wheel(edit, 3);
  EXPECT_TRUE(PumpUntil([&] { return SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 9; }))
      << "the edit: " << SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  wheel(button, 2);
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 9);
  EXPECT_EQ(GetFocus(), button) << "the wheel does not move the focus";
  XCloseDisplay(d);
  DestroyWindow(h);
  qvwin::PumpMessages();
}
