// Windows and messages: creation and destruction order, sending and posting, the loop's
// order of messages, timers on a test clock, focus, capture, z-order and coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "win/win32.h"

namespace {

// Drives the window layer on the headless display and checks which messages reach a recording
// window procedure, and in what order. A test calls the API, the procedure appends the watched
// messages to the shared g_seen list, and the test compares that list with what it expects. Sent
// messages are recorded during the call itself; posted messages, input and timers need
// PumpMessages or PeekMessage first. The list is global, so tests clear it just before the action
// under test to drop what the setup caused. Time stands still unless a test advances now_.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
};
std::vector<Seen> g_seen;

// Messages a test looks at; the rest are not recorded.
bool Watched(UINT m) {
  // The tests compare exact lists and counts, so a message added here turns up in those
  // expectations as well. WM_PAINT, for one, is absent and leaves no record.
  switch (m) {
    case WM_GETMINMAXINFO: case WM_NCCREATE: case WM_NCCALCSIZE: case WM_CREATE: case WM_SIZE: case WM_MOVE:
    case WM_SHOWWINDOW: case WM_DESTROY: case WM_NCDESTROY: case WM_PARENTNOTIFY: case WM_SETFOCUS:
    case WM_KILLFOCUS: case WM_CAPTURECHANGED: case WM_TIMER: case WM_USER: case WM_USER + 1: case WM_COMMAND:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_KEYDOWN: case WM_CHAR: case WM_KEYUP: case WM_ENABLE:
      return true;
  }
  return false;
}

LRESULT CALLBACK RecordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Recording comes before handling, so a message sent from inside DefWindowProc is listed after
  // the one that caused it.
  if (Watched(m)) g_seen.push_back({h, m, w});
  // The doubled wParam gives a result that can be told from a default 0: 21 comes back as 42.
  if (m == WM_USER + 1) return static_cast<LRESULT>(w * 2);
  return DefWindowProc(h, m, w, l);
}

// Keeps the order of arrival for one window but drops wParam and any interleaving with other
// windows; tests that need those read g_seen directly.
std::vector<UINT> MessagesOf(HWND h) {
  std::vector<UINT> out;
  for (const Seen& s : g_seen)
    if (s.hwnd == h) out.push_back(s.msg);
  return out;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "RecordWindow";
    RegisterClass(&wc);
  }
  void SetUp() override {
    g_seen.clear();
    // The lambda holds this, so the tick source must be taken away again in TearDown, before the
    // fixture object goes.
    qvwin::SetTickSource([this] { return now_; });
  }
  void TearDown() override {
    // Children are not in made_, as they go with their parent. A handle here may already be dead,
    // destroyed by the test or along with its owner, so the result is ignored.
    for (HWND h : made_) DestroyWindow(h);
    qvwin::SetTickSource(nullptr);
    qvwin::PumpMessages();
  }
  // The default style has neither frame nor WS_VISIBLE: the client area starts at the window's
  // corner, and the window stays hidden and out of the focus unless a test asks for more.
  HWND Top(DWORD style = WS_POPUP, int x = 100, int y = 50) {
    HWND h = CreateWindowEx(0, "RecordWindow", "top", style, x, y, 300, 200, nullptr, nullptr, nullptr, nullptr);
    made_.push_back(h);
    return h;
  }
  // For a WS_CHILD window the menu parameter carries the control id, hence the cast through
  // intptr_t to pointer width.
  HWND Child(HWND parent, int id, int x, int y, DWORD exStyle = 0) {
    return CreateWindowEx(exStyle, "RecordWindow", "child", WS_CHILD | WS_VISIBLE, x, y, 50, 40, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  DWORD now_ = 5000;
  std::vector<HWND> made_;
};

TEST_F(WindowTest, CreationSendsMessagesInTheDocumentedOrder) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  const std::vector<UINT> topWant = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                     WM_SHOWWINDOW,    WM_SETFOCUS};
  EXPECT_EQ(MessagesOf(top), topWant) << "top-level window: creation, size, position, shown, then activated";
  g_seen.clear();
  HWND child = Child(top, 7, 10, 10);
  const std::vector<UINT> childWant = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
  EXPECT_EQ(MessagesOf(child), childWant) << "a child gets no WM_GETMINMAXINFO and is not activated";
  ASSERT_EQ(MessagesOf(top), std::vector<UINT>{WM_PARENTNOTIFY}) << "the parent hears of the new child";
  for (const Seen& s : g_seen) {
    if (s.msg == WM_PARENTNOTIFY) {
      // The low word is the event and the high word the id: WM_CREATE is 1, so id 7 gives
      // 0x00070001.
      EXPECT_EQ(s.wParam, MAKEWPARAM(WM_CREATE, 7)) << "event and child id";
    }
  }
  HWND quiet = Child(top, 8, 60, 10, WS_EX_NOPARENTNOTIFY);
  // g_seen has not been cleared since the first child, so the one message counted is that child's
  // notification.
  EXPECT_EQ(MessagesOf(top).size(), 1u) << "WS_EX_NOPARENTNOTIFY keeps the parent out of it";
  (void)quiet;
}

TEST_F(WindowTest, DestructionGoesParentFirstThenChildrenFirst) {
  HWND top = Top();
  // Without WS_EX_NOPARENTNOTIFY the parents would also record WM_PARENTNOTIFY, and the exact list
  // below would not match. The top window is hidden, so no focus or show messages mix in either.
  HWND child = Child(top, 1, 0, 0, WS_EX_NOPARENTNOTIFY);
  HWND grandchild = Child(child, 2, 0, 0, WS_EX_NOPARENTNOTIFY);
  g_seen.clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> got;
  for (const Seen& s : g_seen) got.push_back({s.hwnd, s.msg});
  const std::vector<std::pair<HWND, UINT>> want = {
      {top, WM_DESTROY},          {child, WM_DESTROY},     {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(grandchild));
  // The procedure would have answered 8 for a wParam of 4, so 0 shows that it did not run.
  EXPECT_EQ(SendMessage(child, WM_USER + 1, 4, 0), 0) << "messages to a destroyed window go nowhere";
  EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
}

TEST_F(WindowTest, FailedCreateDestroysTheWindow) {
  // Static because the procedure below must be a lambda without captures to convert to a plain
  // function pointer. The handle is learnt in WM_CREATE, since the failed call returns null.
  static HWND seenHwnd;
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CREATE) {
      seenHwnd = h;
      return -1;
    }
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "RefusingWindow";
  RegisterClass(&wc);
  EXPECT_EQ(CreateWindowEx(0, "RefusingWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_FALSE(IsWindow(seenHwnd));
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowEx(0, "RecordWindow", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr)
      << "a child window needs a parent";
}

TEST_F(WindowTest, SendRunsAtOncePostWaitsForTheLoop) {
  HWND top = Top();
  g_seen.clear();
  EXPECT_EQ(SendMessage(top, WM_USER + 1, 21, 0), 42) << "SendMessage returns the procedure's result";
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_TRUE(PostMessage(top, WM_USER, 1, 0));
  EXPECT_TRUE(PostMessage(top, WM_USER, 2, 0));
  EXPECT_EQ(g_seen.size(), 1u) << "a posted message is not delivered before the loop runs";
  qvwin::PumpMessages();
  ASSERT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(g_seen[1].wParam, 1u);
  EXPECT_EQ(g_seen[2].wParam, 2u) << "posted messages keep their order";
}

TEST_F(WindowTest, LoopTakesPostedBeforePaintBeforeTimers) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  // Handles what creation left pending, so that the timer, the paint and the post set up next are
  // what the loop has to choose from.
  qvwin::PumpMessages();
  // The three are made ready in the reverse of the expected order: the timer falls due first, then
  // the window is invalidated, then the message is posted. Delivery in order of arrival would
  // therefore fail the test.
  SetTimer(top, 3, 100, nullptr);
  now_ += 100;
  InvalidateRect(top, nullptr, TRUE);
  PostMessage(top, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  // PM_REMOVE does not take WM_PAINT away; it stays pending until the window is validated.
  // Dispatching lets DefWindowProc do that, otherwise the next PeekMessage would return WM_PAINT
  // again.
  DispatchMessage(&m);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << "a timer fires once per period";
  PostQuitMessage(5);
  // Taking WM_QUIT out here also keeps it from being left for the pump in TearDown.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 5u);
}

TEST_F(WindowTest, TimersFollowTheTestClock) {
  HWND top = Top();
  ASSERT_NE(SetTimer(top, 9, 250, nullptr), 0u);
  // Counts the firings of timer 9 in a single pump. The list is emptied first, so each result
  // covers only the time added since the previous call.
  auto ticks = [&] {
    g_seen.clear();
    qvwin::PumpMessages();
    int n = 0;
    for (const Seen& s : g_seen) n += s.msg == WM_TIMER && s.wParam == 9;
    return n;
  };
  // The timer is set at 5000 and due at 5250: nothing at 5249, one tick at 5250. The jump to 6250
  // spans four periods yet gives one tick, and the next comes at 6500.
  now_ += 249;
  EXPECT_EQ(ticks(), 0) << "not due before its period";
  now_ += 1;
  EXPECT_EQ(ticks(), 1) << "due after exactly one period";
  now_ += 1000;
  EXPECT_EQ(ticks(), 1) << "a late timer fires once, not once per missed period";
  now_ += 250;
  EXPECT_EQ(ticks(), 1);
  EXPECT_TRUE(KillTimer(top, 9));
  now_ += 1000;
  EXPECT_EQ(ticks(), 0) << "a killed timer is silent";
  EXPECT_FALSE(KillTimer(top, 9));

  static int procCalls = 0;
  // With no window the id passed in is not used; the returned one names the timer and is needed to
  // kill it.
  UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ++procCalls; });
  now_ += 50;
  qvwin::PumpMessages();
  EXPECT_EQ(procCalls, 1) << "a timer with a procedure calls it";
  KillTimer(nullptr, id);
  DestroyWindow(top);
  SetTimer(top, 1, 10, nullptr);
  EXPECT_EQ(SetTimer(top, 1, 10, nullptr), 0u) << "no timer for a destroyed window";
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocus) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  HWND a = Child(top, 1, 0, 0), b = Child(top, 2, 60, 0);
  SetFocus(a);
  g_seen.clear();
  EXPECT_EQ(SetFocus(b), a) << "SetFocus returns the previous focus";
  // Each of the two messages names the other side in wParam: WM_KILLFOCUS the window gaining the
  // focus, WM_SETFOCUS the one losing it.
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].hwnd, a);
  EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(g_seen[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(g_seen[1].hwnd, b);
  EXPECT_EQ(g_seen[1].msg, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(g_seen[1].wParam, reinterpret_cast<WPARAM>(a));
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr) << "a disabled window loses the focus";
  EXPECT_EQ(SetFocus(b), nullptr) << "and cannot take it";
  SetFocus(a);
  ShowWindow(a, SW_HIDE);
  EXPECT_NE(GetFocus(), a) << "hiding the focus window moves the focus away";
}

TEST_F(WindowTest, CaptureGetsTheMouseAndReportsItsLoss) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, 100, 50);
  HWND a = Child(top, 1, 0, 0), b = Child(top, 2, 100, 0);
  qvwin::PumpMessages();
  g_seen.clear();
  qvwin::InjectMouseButton(100 + 110, 50 + 10, 0, true);  // over b
  qvwin::PumpMessages();
  ASSERT_FALSE(g_seen.empty());
  // Only the last record is checked, because a press can bring other watched messages before the
  // button message itself.
  EXPECT_EQ(g_seen.back().hwnd, b) << "without capture the window under the mouse gets it";
  SetCapture(a);
  g_seen.clear();
  qvwin::InjectMouseButton(100 + 110, 50 + 10, 0, false);
  qvwin::PumpMessages();
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().hwnd, a) << "the capture window gets the mouse wherever it is";
  EXPECT_EQ(g_seen.back().msg, static_cast<UINT>(WM_LBUTTONUP));
  g_seen.clear();
  SetCapture(b);
  ASSERT_EQ(MessagesOf(a), std::vector<UINT>{WM_CAPTURECHANGED}) << "the old capture window is told";
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, DisabledTopLevelTakesNoClicks) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, 100, 50);
  HWND a = Child(top, 1, 0, 0);
  EnableWindow(top, FALSE);
  qvwin::PumpMessages();
  g_seen.clear();
  // The point is 10,10 inside the child, which is itself enabled; it is the disabled parent that
  // keeps the click away.
  qvwin::InjectClick(110, 60);
  qvwin::PumpMessages();
  EXPECT_TRUE(MessagesOf(a).empty());
}

TEST_F(WindowTest, KeysGoToTheFocusWindowWithTheirCharacter) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  HWND a = Child(top, 1, 0, 0);
  SetFocus(a);
  g_seen.clear();
  qvwin::InjectKey('Q', 'q');
  qvwin::PumpMessages();
  ASSERT_EQ(MessagesOf(a), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  // WM_KEYDOWN carries the virtual key, which is the capital letter, while WM_CHAR carries the
  // character typed. Indexing g_seen directly relies on no other window having recorded anything.
  EXPECT_EQ(g_seen[0].wParam, static_cast<WPARAM>('Q'));
  EXPECT_EQ(g_seen[1].wParam, static_cast<WPARAM>('q'));
}

TEST_F(WindowTest, ZOrderCoordinatesAndSlots) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, 100, 50);
  HWND first = Child(top, 1, 10, 20);
  HWND second = Child(top, 2, 30, 40);
  EXPECT_EQ(GetWindow(top, GW_CHILD), second) << "a new child goes on top";
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
  // The two flags make the zero position and size ignored, so only the z-order changes.
  SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), first);
  EXPECT_EQ(GetDlgItem(top, 2), second);
  EXPECT_EQ(GetDlgCtrlID(second), 2);

  POINT p{5, 6};
  ClientToScreen(first, &p);
  EXPECT_EQ(p.x, 100 + 10 + 5);
  EXPECT_EQ(p.y, 50 + 20 + 6);
  ScreenToClient(first, &p);
  EXPECT_EQ(p.x, 5);
  RECT r;
  GetWindowRect(first, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.bottom, 50 + 20 + 40);
  HWND edged = Child(top, 3, 0, 100, WS_EX_CLIENTEDGE);
  GetClientRect(edged, &r);
  // The window is 50 wide, which leaves 46 for the client area; its origin moves in by the same
  // two pixels, to 102 on the screen.
  EXPECT_EQ(r.right, 50 - 4) << "a client edge takes two pixels on each side";
  POINT o{0, 0};
  ClientToScreen(edged, &o);
  EXPECT_EQ(o.x, 100 + 2);

  SetParent(first, second);
  EXPECT_EQ(GetParent(first), second);
  // IsChild looks through the levels: first is now a grandchild of top, by way of second.
  EXPECT_TRUE(IsChild(top, first));

  EXPECT_EQ(SetWindowLongPtr(first, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(first, GWL_USERDATA), 1234);
  SetWindowText(first, "label");
  char text[16];
  EXPECT_EQ(GetWindowText(first, text, sizeof text), 5);
  EXPECT_STREQ(text, "label");
  // The size of 3 includes the terminating null, so two characters fit and the returned length is
  // 2.
  EXPECT_EQ(GetWindowText(first, text, 3), 2) << "the text is cut to the buffer";
  EXPECT_STREQ(text, "la");
  ShowWindow(top, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(second)) << "visibility needs visible ancestors";
}


// The owned windows of a top-level window lie right above it, in their own order, however
// it comes to the top; the owner sent to the bottom takes them along; a topmost window
// stays above them all. The owner is at 0,0 (300 x 200), its owned windows at 20,20 and
// 150,20 (100 x 80); the unrelated window at 140,0 covers the second owned one.
TEST_F(WindowTest, OwnedWindowsStayAboveTheirOwner) {
  HWND owner = Top(WS_POPUP | WS_VISIBLE, 0, 0);
  auto ownedAt = [&](int x) {
    // With WS_POPUP the parent argument names an owner instead of a parent, so the position is in
    // screen coordinates and the window is listed among the top-level ones.
    HWND h = CreateWindowEx(0, "RecordWindow", "owned", WS_POPUP | WS_VISIBLE, x, 20, 100, 80, owner, nullptr,
                            nullptr, nullptr);
    made_.push_back(h);
    return h;
  };
  HWND first = ownedAt(20), second = ownedAt(150);
  HWND other = Top(WS_POPUP | WS_VISIBLE, 140, 0);
  // Walks all top-level windows from the top down, so a window left over from another test would
  // upset the exact comparisons.
  auto order = [] {
    std::vector<HWND> out;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
  };
  // overFirst lies in the first owned window (20 to 120 across) and clear of the unrelated one,
  // which starts at 140. overSecond lies in both the second owned window (150 to 250) and the
  // unrelated one, so it shows which is on top.
  const POINT overFirst{30, 30}, overSecond{170, 30};
  struct Case {
    const char* how;
    std::function<void()> raise;
  };
  const Case cases[] = {
      {"BringWindowToTop", [&] { BringWindowToTop(owner); }},
      {"SetWindowPos HWND_TOP", [&] { SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
      {"SetActiveWindow", [&] { SetActiveWindow(owner); }},
      {"ShowWindow", [&] { ShowWindow(owner, SW_SHOW); }},
      {"a click on the owner", [&] {
         // At 10,150 the owner is bare: left of and below the owned windows, and left of the
         // unrelated one.
         qvwin::InjectClick(10, 150);
         qvwin::PumpMessages();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The first owned window is raised (bringing its owner's group up), then the unrelated
    // one is active and over everything.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Takes activation away from the owner's group, so that the SetActiveWindow and click cases
    // start from an inactive owner.
    SetActiveWindow(other);
    BringWindowToTop(other);
    ASSERT_EQ(order(), (std::vector<HWND>{other, first, second, owner}));
    ASSERT_EQ(WindowFromPoint(overSecond), other);
    c.raise();
    EXPECT_EQ(order(), (std::vector<HWND>{first, second, owner, other}));
    EXPECT_EQ(WindowFromPoint(overFirst), first);
    EXPECT_EQ(WindowFromPoint(overSecond), second);
  }

  SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{other, first, second, owner}));
  EXPECT_EQ(WindowFromPoint(overFirst), first) << "the owned window went down with its owner, still above it";
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Raising the owner now reaches only the top of the windows that are not topmost, so the order
  // stays as it was. Once HWND_NOTOPMOST ends that state, the same call puts the group above the
  // other window.
  BringWindowToTop(owner);
  EXPECT_EQ(order(), (std::vector<HWND>{other, first, second, owner}));
  EXPECT_EQ(WindowFromPoint(overSecond), other);
  SetWindowPos(other, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  BringWindowToTop(owner);
  EXPECT_EQ(order(), (std::vector<HWND>{first, second, owner, other}));
}

}  // namespace
