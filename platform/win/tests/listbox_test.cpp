// List box control: adding, sorting, finding and deleting strings, single and multiple
// selection by messages, mouse and keys, notifications, scrolling and owner drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/win32.h"

namespace {

// A host window stands in for the application's parent window: its procedure logs the list's
// notification codes in g_notes, gives the height of owner-drawn items and counts their drawing in
// g_drawn. The tests make a list on that host, act on it by messages or by injected mouse and key
// events, and compare the list's answers with the log. Injected events take effect when the
// messages are pumped, so the pump has to run before anything is checked.
std::vector<WORD> g_notes;
// Counts the draw requests that carry the item data 0xBEEF, which the owner-drawing test adds.
int g_drawn = 0;

LRESULT CALLBACK ListHostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // 9 is the control id that List gives each list box; the high word is the notification code.
  if (m == WM_COMMAND && LOWORD(w) == 9) g_notes.push_back(HIWORD(w));
  if (m == WM_MEASUREITEM) {
    // A list with fixed owner-drawn rows asks for this while it is being created, so the host must
    // be able to answer before CreateWindowEx returns.
    reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 30;
    return TRUE;
  }
  if (m == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    if (dis->CtlType == ODT_LISTBOX && dis->itemData == 0xBEEF) ++g_drawn;
    return TRUE;
  }
  return DefWindowProc(h, m, w, l);
}

class ListBoxTest : public ::testing::Test {
 protected:
  // The class is registered once for the whole suite, and SetUp makes a new window of it for each
  // test.
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = ListHostProc;
    wc.lpszClassName = "ListHost";
    RegisterClass(&wc);
  }
  void SetUp() override {
    // Emptied before the host exists, so a test sees only its own notifications.
    g_notes.clear();
    host_ = CreateWindowEx(0, "ListHost", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300, nullptr, nullptr, nullptr,
                           nullptr);
  }
  void TearDown() override {
    DestroyWindow(host_);
    qvwin::PumpMessages();
  }
  // The height includes the client edge, 2 pixels at the top and 2 at the bottom: a height of 103
  // leaves 99 for rows.
  HWND List(DWORD style, int height = 100) {
    return CreateWindowEx(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, height, host_,
                          reinterpret_cast<HMENU>(9), nullptr, nullptr);
  }
  static void Add(HWND list, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  static std::string TextOf(HWND list, int i) {
    // LB_GETTEXT is not told the buffer's size, so test strings must stay under 64 characters. The
    // zeroed buffer gives an empty string when the message writes nothing.
    char buf[64] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  HWND host_;
};

TEST_F(ListBoxTest, StringsAreSortedFoundAndDeleted) {
  HWND list = List(LBS_SORT | LBS_NOTIFY);
  Add(list, {"Vega", "altair", "Deneb"});
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(TextOf(list, 0), "altair") << "sorted without regard to case";
  EXPECT_EQ(TextOf(list, 2), "Vega");
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), 5);
  // The search starts after the given index, so -1 starts at the first item. The order is altair,
  // Deneb, Vega, which puts Deneb at 1.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("de")), 1)
      << "a prefix finds";
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("de")), LB_ERR)
      << "but is not an exact match";
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("VEGA")), 2);
  SendMessage(list, LB_SETITEMDATA, 1, 77);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 77);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Sun")), 0) << "insert does not sort";
  // The answer is the number of items left: three and the inserted "Sun" make 4, less one is 3.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, 0), LB_ERR);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, SingleSelectionByMouseAndKeysNotifies) {
  HWND list = List(LBS_NOTIFY);
  Add(list, {"Mercury", "Venus", "Earth", "Mars"});
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "nothing selected at first";
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_TRUE(g_notes.empty()) << "a selection made by a message is not notified";
  RECT r;
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // Item rectangles are in client coordinates but injected clicks are in screen coordinates. The
  // point is used again for the double click below.
  ClientToScreen(list, &p);
  qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
  qvwin::PumpMessages();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // The first press also gives the list the focus, and that notification comes before the
  // selection change. Later presses find the focus already there.
  EXPECT_EQ(g_notes, (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
  g_notes.clear();
  // From item 1, Down goes to 2 and End to 3: two real changes, hence two notifications.
  qvwin::InjectKey(VK_DOWN);
  qvwin::InjectKey(VK_END);
  qvwin::PumpMessages();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(g_notes, (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE}));
  DWORD now = 100000;
  // The lambda refers to the local variable now, so moving now on moves the clock, and the source
  // must be taken away again before the test returns.
  qvwin::SetTickSource([&] { return now; });
  g_notes.clear();
  qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
  qvwin::PumpMessages();
  now += 200;  // within the double-click time
  qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
  qvwin::PumpMessages();
  qvwin::SetTickSource(nullptr);
  // The first press moves the selection from 3 to 1. The second finds item 1 already selected, so
  // it reports only the double click.
  EXPECT_EQ(g_notes, (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK})) << "the second press of a double click";
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxTest, MultipleSelectionTogglesItems) {
  HWND list = List(LBS_MULTIPLESEL);
  Add(list, {"a", "b", "c", "d"});
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), LB_ERR) << "not for multiple selection";
  // For LB_SETSEL the first parameter is the state and the second the index.
  SendMessage(list, LB_SETSEL, TRUE, 1);
  SendMessage(list, LB_SETSEL, TRUE, 3);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
  int sel[4] = {};
  // The first parameter is the room in the array, counted in ints; the answer is how many were
  // filled in.
  EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(sel)), 2);
  EXPECT_EQ(sel[0], 1);
  EXPECT_EQ(sel[1], 3);
  SendMessage(list, LB_SETSEL, FALSE, -1);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0) << "-1 applies to every item";
}

TEST_F(ListBoxTest, LongListsScroll) {
  HWND list = List(WS_VSCROLL | LBS_NOTIFY, 60);
  for (int i = 0; i < 30; ++i) {
    std::string s = "star " + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_VERT, &si);
  EXPECT_EQ(si.nMax, 29);
  EXPECT_GT(si.nPage, 0u);
  SendMessage(list, LB_SETCURSEL, 20, 0);
  EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 10) << "the selection is scrolled into view";
  SendMessage(list, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  // Item 100 does not exist, so the top stops where the last rows fill the list: 30 less the rows
  // shown. That is above 20 while fewer than ten rows fit.
  SendMessage(list, LB_SETTOPINDEX, 100, 0);
  int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_LT(top, 29) << "never scrolled past the last screenful";
  EXPECT_GT(top, 20);
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole rows: its client height is cut to a
// multiple of the row height when it is made and when its font changes.
TEST_F(ListBoxTest, IntegralHeightUnlessAskedOtherwise) {
  struct Row {
    DWORD style;
    bool integral;
  };
  for (const Row& row : {Row{0, true}, Row{LBS_NOINTEGRALHEIGHT, false}}) {
    HWND list = List(WS_VSCROLL | row.style, 103);
    const int itemHeight = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(itemHeight, 0);
    RECT c;
    GetClientRect(list, &c);
    if (row.integral) {
      EXPECT_EQ(c.bottom % itemHeight, 0) << "whole rows";
      // With 16-pixel rows, 99 is cut to 96, which is above 99 - 16 = 83.
      EXPECT_GT(c.bottom, 103 - 4 - itemHeight) << "less than one row is cut";
    } else {
      EXPECT_EQ(c.bottom, 103 - 4) << "the asked height (less the client edge)";
    }
    // A new font can change the row height, so both the row height and the client area are read
    // again.
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    const int newHeight = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    GetClientRect(list, &c);
    if (row.integral) {
      EXPECT_EQ(c.bottom % newHeight, 0) << "whole rows of the new font";
    }
    DestroyWindow(list);
  }
}

// DefWindowProc of WM_NCLBUTTONDOWN on a scroll bar starts the bar's tracking, even while
// another window holds the capture: the bar takes the mouse until the release.
TEST_F(ListBoxTest, NonClientPressOnTheBarScrollsWhileCaptured) {
  HWND list = List(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 60);
  for (int i = 0; i < 30; ++i) {
    std::string s = "star " + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  SetCapture(list);
  RECT w;
  GetWindowRect(list, &w);
  // Six pixels in from the window's lower right corner is past the 2-pixel edge and inside the
  // bar's down arrow. Non-client messages carry screen coordinates, so the point needs no
  // conversion.
  const POINT downArrow{w.right - 6, w.bottom - 6};
  SendMessage(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(downArrow.x, downArrow.y));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1) << "a press on the down arrow scrolls one row";
  // Ends the tracking that the press began. Only after it can the test see whether the capture
  // went back to the list.
  qvwin::InjectMouseButton(static_cast<int>(downArrow.x), static_cast<int>(downArrow.y), 0, false);
  qvwin::PumpMessages();
  EXPECT_EQ(GetCapture(), list) << "the list keeps its capture";
  ReleaseCapture();
  DestroyWindow(list);
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
  HWND list = List(LBS_OWNERDRAWFIXED, 100);
  // Without LBS_HASSTRINGS the parameter is kept as a plain value and not read as a pointer to
  // text.
  SendMessage(list, LB_ADDSTRING, 0, 0xBEEF);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 30) << "the parent's measure";
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 0xBEEF) << "without LBS_HASSTRINGS the item is its data";
  UpdateWindow(host_);
  EXPECT_GT(g_drawn, 0);
}

}  // namespace
