// The X selections of the edits on an X server of the test's own, with xclip as the other
// program: what it sets is pasted (UTF-8, or Latin-1 from an owner that offers only that),
// what an edit copies or cuts it reads in each text target (large texts in INCR pieces),
// a selection made with the mouse or Shift and the keys is PRIMARY, a middle click pastes
// PRIMARY, and an owner that never answers does not hold the paste up. Skipped without
// Xvfb or xclip.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PrivateXServer.h"
#include "win/display.h"
#include "win/win32.h"

// After gtest: the X headers define macros (None, Bool) that gtest's own names would hit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using qvwin_test::RunProgram;

// Windows-1252 (as the edits hold it) to the UTF-8 the other program gets, for the
// characters the tests use.
std::string Utf8(const std::string& cp1252) {
  std::string out;
  for (char c : cp1252) {
    switch (static_cast<unsigned char>(c)) {
      case 0xE9: out += "\xC3\xA9"; break;      // é
      case 0xB0: out += "\xC2\xB0"; break;      // °
      case 0x80: out += "\xE2\x82\xAC"; break;  // €
      default: out += c;
    }
  }
  return out;
}

class ClipboardX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qvwin_test::OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb to start an X server of the test's own";
    if (!qvwin_test::OnPath("xclip")) GTEST_SKIP() << "no xclip, the other X program of the test (scripts/setup installs it)";
    server_ = std::make_unique<qvwin_test::PrivateServer>(800, 600);
    if (!server_->Started()) GTEST_SKIP() << "Xvfb cannot be started";
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    dpy_ = XOpenDisplay(nullptr);
    ASSERT_NE(dpy_, nullptr);
    clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ClipboardHost";
    RegisterClass(&wc);
    host_ = CreateWindowEx(0, "ClipboardHost", "Clipboard", WS_POPUP | WS_VISIBLE, 100, 100, 400, 220, nullptr,
                           nullptr, nullptr, nullptr);
    line_ = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 24, host_, nullptr, nullptr, nullptr);
    lines_ = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, 10, 50, 300, 100,
                            host_, nullptr, nullptr, nullptr);
    ASSERT_TRUE(host_ && line_ && lines_);
    UpdateWindow(host_);
  }
  void TearDown() override {
    if (host_) DestroyWindow(host_);
    qvwin::PumpMessages();
    if (dpy_) XCloseDisplay(dpy_);
    // The back end lets go of the server before the server ends.
    qvwin::SelectDisplay(qvwin::Display::headless);
    server_.reset();
  }

  static void Pump() { qvwin::PumpMessages(); }

  // What xclip reads of a selection in a target; "(failed)" when it reads nothing.
  std::string Read(const char* selection, const char* target) {
    return RunProgram({"xclip", "-o", "-selection", selection, "-target", target}, "", Pump).value_or("(failed)");
  }

  // xclip takes the selection and serves text in the one target; true once the server
  // names it the owner (xclip serves from a child of its own, started in the background).
  bool Offer(const char* selection, const char* target, const std::string& text) {
    const Atom atom = std::string(selection) == "primary" ? XA_PRIMARY : clipboard_;
    const ::Window before = XGetSelectionOwner(dpy_, atom);
    if (!RunProgram({"xclip", "-i", "-selection", selection, "-target", target}, text, Pump)) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      const ::Window owner = XGetSelectionOwner(dpy_, atom);
      if (owner != 0 && owner != before) return true;
      Pump();
      Sleep(10);
    }
    return false;
  }

  static std::string TextOf(HWND edit) {
    std::string text(static_cast<size_t>(GetWindowTextLength(edit)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  // Waits until the server shows the host window, so that input through XTest reaches it.
  bool HostShown() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(dpy_, qvwin::NativeWindow(host_), &a) && a.map_state == IsViewable) return true;
      Pump();
      Sleep(10);
    }
    return false;
  }

  // Server input, then our loop and the server run a while.
  void Settle() {
    XFlush(dpy_);
    for (int i = 0; i < 20; ++i) {
      XSync(dpy_, False);
      Pump();
      Sleep(10);
    }
  }

  std::unique_ptr<qvwin_test::PrivateServer> server_;
  Display* dpy_ = nullptr;
  Atom clipboard_ = 0;
  HWND host_ = nullptr, line_ = nullptr, lines_ = nullptr;
};

TEST_F(ClipboardX11, TextAnotherProgramSetIsPasted) {
  struct Case {
    const char* target;  // the one target xclip serves
    std::string offered;
    bool multiLine;
    std::string pasted;  // Windows-1252
  };
  const Case cases[] = {
      // UTF-8: line feeds become the edit's "\r\n", a character Windows-1252 lacks '?'.
      {"UTF8_STRING", "Vega \xC3\xA9 20\xC2\xB0\nline 2 \xE2\x82\xAC\xE2\x86\x92", true,
       "Vega \xE9 20\xB0\r\nline 2 \x80?"},
      // Latin-1 from an owner that refuses UTF8_STRING; a single line takes the first line.
      {"STRING", "Deneb \xE9\xB0\nsecond", false, "Deneb \xE9\xB0"},
      // Broken UTF-8 (a lead byte without its continuation, a sequence cut short): '?'.
      {"UTF8_STRING", "a\xC3(b\xE2\x82", false, "a?(b?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    HWND edit = c.multiLine ? lines_ : line_;
    SetWindowText(edit, "<>");
    SendMessage(edit, EM_SETSEL, 1, 1);
    ASSERT_TRUE(Offer("clipboard", c.target, c.offered));
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), "<" + c.pasted + ">");
  }
}

TEST_F(ClipboardX11, CopiedAndCutTextIsReadByAnotherProgram) {
  SetWindowText(lines_, "Star: Vega \xE9 20\xB0\r\n\x80 5");
  SendMessage(lines_, EM_SETSEL, 6, -1);
  SendMessage(lines_, WM_COPY, 0, 0);
  const std::string copied = "Vega \xE9 20\xB0\n\x80 5";
  struct Case {
    const char* target;
    std::string read;
  };
  const Case cases[] = {
      {"UTF8_STRING", Utf8(copied)},
      {"text/plain;charset=utf-8", Utf8(copied)},
      {"TEXT", Utf8(copied)},
      {"STRING", "Vega \xE9 20\xB0\n? 5"},  // Latin-1 has no euro sign
  };
  for (const Case& c : cases) EXPECT_EQ(Read("clipboard", c.target), c.read) << c.target;
  const std::string targets = Read("clipboard", "TARGETS");
  for (const char* t : {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT"})
    EXPECT_NE(targets.find(std::string(t) + "\n"), std::string::npos) << t << " offered in\n" << targets;

  // Cut: the text leaves the edit and is what the other program reads.
  SetWindowText(line_, "Altair Deneb");
  SendMessage(line_, EM_SETSEL, 0, 7);
  SendMessage(line_, WM_CUT, 0, 0);
  EXPECT_EQ(TextOf(line_), "Deneb");
  EXPECT_EQ(Read("clipboard", "UTF8_STRING"), "Altair ");

  // Once another program has taken the clipboard, paste asks it.
  ASSERT_TRUE(Offer("clipboard", "UTF8_STRING", "Rigel"));
  SetWindowText(line_, "");
  SendMessage(line_, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(line_), "Rigel");
}

TEST_F(ClipboardX11, LargeTextsGoInPieces) {
  // Larger than one request of the server (256 kB without BIG-REQUESTS): sent as INCR.
  std::string text;
  while (text.size() < 400000) text += "0123456789 \xE9\xB0 abcdefghijklmnopqrstuvwxyz\r\n";
  HWND big = CreateWindowEx(0, "EDIT", "", WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, 100, 20, host_, nullptr,
                            nullptr, nullptr);
  SetWindowText(big, text.c_str());
  SendMessage(big, EM_SETSEL, 0, -1);
  SendMessage(big, WM_COPY, 0, 0);
  std::string unix;
  for (char c : text)
    if (c != '\r') unix += c;
  EXPECT_TRUE(Read("clipboard", "UTF8_STRING") == Utf8(unix)) << "the UTF-8 text whole";
  EXPECT_TRUE(Read("clipboard", "STRING") == unix) << "the Latin-1 text whole";

  // A larger one from the other program (xclip sends INCR past a big request).
  std::string offered, expected;
  while (offered.size() < 5000000) {
    offered += "line of the other program \xC3\xA9\n";
    expected += "line of the other program \xE9\r\n";
  }
  ASSERT_TRUE(Offer("clipboard", "UTF8_STRING", offered));
  SetWindowText(big, "");
  SendMessage(big, WM_PASTE, 0, 0);
  EXPECT_EQ(GetWindowTextLength(big), static_cast<int>(expected.size()));
  EXPECT_TRUE(TextOf(big) == expected) << "the pasted text whole";
}

TEST_F(ClipboardX11, SelectedTextIsPrimaryAndTheMiddleButtonPastesIt) {
  ASSERT_TRUE(HostShown());
  SetWindowText(line_, "Betelgeuse Rigel");
  SetWindowText(lines_, "Alpha Beta");
  Settle();
  RECT r;
  GetWindowRect(line_, &r);
  const int y = static_cast<int>(r.top + 12);
  // A drag from the left end over the first half of the field.
  XTestFakeMotionEvent(dpy_, -1, static_cast<int>(r.left) + 2, y, 0);
  XTestFakeButtonEvent(dpy_, 1, True, 0);
  Settle();
  for (int x = static_cast<int>(r.left) + 2; x <= static_cast<int>(r.left) + 150; x += 20) {
    XTestFakeMotionEvent(dpy_, -1, x, y, 0);
    Settle();
  }
  XTestFakeButtonEvent(dpy_, 1, False, 0);
  Settle();
  DWORD a = 0, b = 0;
  SendMessage(line_, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  ASSERT_LT(a, b) << "the drag selected text";
  EXPECT_EQ(Read("primary", "UTF8_STRING"), TextOf(line_).substr(a, b - a));

  // Shift and the arrow keys: the selection so far is PRIMARY at once.
  const KeyCode shift = XKeysymToKeycode(dpy_, XK_Shift_L), left = XKeysymToKeycode(dpy_, XK_Left);
  SendMessage(line_, EM_SETSEL, 16, 16);
  XTestFakeKeyEvent(dpy_, shift, True, 0);
  for (int i = 0; i < 5; ++i) {
    XTestFakeKeyEvent(dpy_, left, True, 0);
    XTestFakeKeyEvent(dpy_, left, False, 0);
  }
  XTestFakeKeyEvent(dpy_, shift, False, 0);
  Settle();
  EXPECT_EQ(Read("primary", "UTF8_STRING"), "Rigel");

  // Another program's PRIMARY goes in where the middle button is pressed (the start of the
  // text, at its left margin), whatever was selected there.
  ASSERT_TRUE(Offer("primary", "UTF8_STRING", "Sirius \xC2\xB0"));
  GetWindowRect(lines_, &r);
  XTestFakeMotionEvent(dpy_, -1, static_cast<int>(r.left) + 1, static_cast<int>(r.top) + 8, 0);
  XTestFakeButtonEvent(dpy_, 2, True, 0);
  XTestFakeButtonEvent(dpy_, 2, False, 0);
  Settle();
  EXPECT_EQ(TextOf(lines_), "Sirius \xB0" "Alpha Beta");
  EXPECT_EQ(GetFocus(), lines_);
}

TEST_F(ClipboardX11, AnOwnerThatNeverAnswersDoesNotHoldThePaste) {
  // The test's own connection takes the clipboard and never reads its requests.
  const ::Window silent = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(dpy_, clipboard_, silent, CurrentTime);
  XSync(dpy_, False);
  SetWindowText(line_, "kept");
  SendMessage(line_, EM_SETSEL, 0, -1);
  const auto start = std::chrono::steady_clock::now();
  SendMessage(line_, WM_PASTE, 0, 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(TextOf(line_), "kept") << "nothing came, nothing was replaced";
  EXPECT_LT(waited, std::chrono::seconds(5)) << "the paste gave up at its deadline";
  // Without any owner the paste finds nothing at once.
  XSetSelectionOwner(dpy_, clipboard_, 0, CurrentTime);
  XSync(dpy_, False);
  SendMessage(line_, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(line_), "kept");
}

}  // namespace
