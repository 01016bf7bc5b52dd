// Standard controls and dialogs: buttons report clicks, check boxes and radio buttons
// keep their state, static texts paint in their parent's colours, dialogs run modal loops
// that Escape and Enter end, and message boxes are answered and recorded; the list box, the
// edit and the list view answer as the default procedure before their state exists, and log
// a message of their own range they do not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "win/win32.h"

namespace {

// Each test makes controls, dialogs or menus with Win32 calls, drives them by sent messages or
// injected input, and checks what the window procedures received. Those procedures write to
// globals, which the fixture or the test clears before the events it counts. Injected events and
// posted commands wait in the queue, so the messages are pumped before a result is read. Modal
// dialogs, message boxes and pop-up menus are answered by hooks; these are global, so a test that
// sets one puts it back to nullptr.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;
int g_parentClicks = 0;
HBRUSH g_labelBrush = nullptr;

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND: g_commands.push_back({w, l}); return 0;
    case WM_LBUTTONDOWN: ++g_parentClicks; return 0;
    // The control passes its device context in wParam and fills its background with the brush
    // returned here; the text colour and the transparent mode set on that context apply when it
    // draws its text.
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 255));
      SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
      return reinterpret_cast<LRESULT>(g_labelBrush);
  }
  return DefWindowProc(h, m, w, l);
}

class ControlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ControlParent";
    RegisterClass(&wc);
    // The brush is handed out at each WM_CTLCOLORSTATIC, so it has to outlive the single tests and
    // is made once for the suite.
    g_labelBrush = CreateSolidBrush(RGB(255, 255, 0));
  }
  void SetUp() override {
    g_commands.clear();
    g_parentClicks = 0;
    // A pop-up without a border has its client origin at its own corner, so a control placed at
    // (10, 10) starts at (110, 110) on the screen. The tests add 100 to client positions for this
    // reason.
    parent_ = CreateWindowEx(0, "ControlParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    // Messages left in the queue are dispatched now, so that they do not run in the next test and
    // add to its counts.
    qvwin::PumpMessages();
  }
  HWND Control(const char* cls, const char* text, DWORD style, int id, int x, int y, int w = 80, int h = 24) {
    // For a child window the menu argument carries the control's id; the cast through intptr_t
    // widens the int to the size of a pointer first.
    return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  HWND parent_ = nullptr;
};

TEST_F(ControlsTest, PushButtonClickReachesItsParentAsCommand) {
  HWND button = Control("BUTTON", "OK", BS_PUSHBUTTON, 42, 10, 10);
  // The button covers x from 110 to 190 and y from 110 to 134 on the screen, so (120, 120) hits
  // it.
  qvwin::InjectClick(100 + 20, 100 + 20);
  qvwin::PumpMessages();
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(LOWORD(g_commands[0].first), 42) << "the id in the low word";
  EXPECT_EQ(HIWORD(g_commands[0].first), BN_CLICKED);
  EXPECT_EQ(g_commands[0].second, reinterpret_cast<LPARAM>(button)) << "the button in lParam";
  EXPECT_EQ(GetFocus(), button) << "a click gives the button the focus";

  // Pressed on the button, released outside: no click.
  qvwin::InjectMouseButton(120, 120, 0, true);
  // The button captures the mouse when pressed, so this release reaches it although the point lies
  // outside. It must give up the capture even when no click results, which the GetCapture check
  // below confirms.
  qvwin::InjectMouseButton(250, 250, 0, false);
  qvwin::PumpMessages();
  EXPECT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);

  // The key goes to the window with the focus, which the button still has from the first click.
  qvwin::InjectKey(VK_SPACE);
  qvwin::PumpMessages();
  EXPECT_EQ(g_commands.size(), 2u) << "Space clicks the focused button";
  EnableWindow(button, FALSE);
  qvwin::InjectClick(120, 120);
  qvwin::PumpMessages();
  EXPECT_EQ(g_commands.size(), 2u) << "a disabled button does not click";
}

TEST_F(ControlsTest, CheckBoxesAndRadioButtonsKeepTheirState) {
  HWND check = Control("BUTTON", "Stars", BS_AUTOCHECKBOX, 1, 10, 10);
  HWND r1 = Control("BUTTON", "Ecliptic", BS_AUTORADIOBUTTON | WS_GROUP, 2, 10, 40);
  HWND r2 = Control("BUTTON", "Equator", BS_AUTORADIOBUTTON, 3, 10, 70);
  // WS_GROUP on this button starts a second group and so ends the one that began at r1; r1 and r2
  // exclude each other, and this one stays out of it.
  HWND other = Control("BUTTON", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
  // BM_SETCHECK changes the state without a WM_COMMAND, so the four commands counted below come
  // from the four BM_CLICK messages alone.
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessage(r1, BM_CLICK, 0, 0);
  SendMessage(r2, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "one radio of a group at a time";
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group is left alone";
  EXPECT_EQ(g_commands.size(), 4u) << "each click is reported";
  EXPECT_EQ(IsDlgButtonChecked(parent_, 3), static_cast<UINT>(BST_CHECKED));
}

TEST_F(ControlsTest, StaticTextPaintsInTheParentsColoursAndLetsClicksThrough) {
  HWND label = Control("STATIC", "Orion", SS_LEFT, 5, 10, 10, 120, 30);
  HFONT font = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0)), font);
  UpdateWindow(parent_);
  // The point (115, 25) is close to the lower right corner of the 120 x 30 label, clear of the
  // short text at its left, so it shows the background alone.
  EXPECT_EQ(qvwin::WindowPixel(label, 115, 25), RGB(255, 255, 0)) << "filled with the parent's brush";
  // Only pure blue pixels count. Smoothed glyph edges blend with the yellow, so the test asks for
  // a minimum rather than an exact number.
  int blue = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) blue += qvwin::WindowPixel(label, x, y) == RGB(0, 0, 255);
  EXPECT_GT(blue, 20) << "text in the parent's text colour";
  qvwin::SaveWindowPng(parent_, std::string(QUORVANE_TEST_BINARY_DIR) + "/static_label.png");
  // The point lies on the label, which starts at (110, 110); the press has to pass through it to
  // be counted by ParentProc.
  qvwin::InjectClick(100 + 20, 100 + 20);
  qvwin::PumpMessages();
  EXPECT_EQ(g_parentClicks, 1) << "a static without SS_NOTIFY is transparent to the mouse";
  DeleteObject(font);
}

// The command id becomes the dialog's result through EndDialog, so DialogBoxParam returns IDCANCEL
// after Escape and IDOK after Enter. Returning FALSE leaves a message to the dialog's default
// handling.
INT_PTR CALLBACK EndingProc(HWND h, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
    EndDialog(h, LOWORD(w));
    return TRUE;
  }
  return FALSE;
}

TEST_F(ControlsTest, ModalDialogEndsOnEscapeAndOnEnter) {
  qvwin::SetResourceFolder(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/res");
  struct Row {
    UINT key;
    INT_PTR want;
  };
  for (const Row& r : {Row{VK_ESCAPE, IDCANCEL}, Row{VK_RETURN, IDOK}}) {
    // DialogBoxParam does not return until the dialog ends, so the key has to come from inside its
    // loop through the idle hook. The flag makes the hook inject one key per dialog, and each row
    // starts with a fresh one.
    bool injected = false;
    qvwin::SetIdleHook([&] {
      if (injected) return false;
      injected = true;
      EXPECT_FALSE(IsWindowEnabled(parent_)) << "the owner is disabled while the dialog runs";
      qvwin::InjectKey(r.key);
      return true;
    });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(145), parent_, EndingProc, 0), r.want);
    EXPECT_TRUE(IsWindowEnabled(parent_)) << "and enabled again after";
  }
  // The last hook refers to variables of the loop body, which are gone by now, so it must be
  // removed before a message loop can call it again.
  qvwin::SetIdleHook(nullptr);
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(9999), parent_, EndingProc, 0), -1) << "missing template";
}

TEST(MessageBoxes, AreRecordedAndAnsweredByTheHook) {
  // The log is shared by the whole process; emptying it makes the entries 0 to 2 below those of
  // this test.
  qvwin::ClearMessageBoxLog();
  EXPECT_EQ(MessageBox(nullptr, "Too many color components !!", "Error", MB_OK), IDOK);
  // With no hook set the box answers with its default button, and MB_DEFBUTTON2 makes that the
  // second of Yes and No.
  EXPECT_EQ(MessageBox(nullptr, "Overwrite?", "Save", MB_YESNO | MB_DEFBUTTON2), IDNO) << "the default button";
  qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord& r) { return r.type & MB_YESNO ? IDYES : IDOK; });
  EXPECT_EQ(MessageBox(nullptr, "Overwrite?", "Save", MB_YESNO), IDYES);
  qvwin::SetMessageBoxHook(nullptr);
  const auto& log = qvwin::MessageBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "Too many color components !!");
  EXPECT_EQ(log[2].answer, IDYES);
}

}  // namespace

namespace {

TEST_F(ControlsTest, MenusKeepTheirItemsAndTrackThroughTheHook) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 10, "Stars");
  // For an owner-drawn item the last argument is a value kept with the item, not a string; 0x1234
  // is read back below and is not used as an address.
  AppendMenu(menu, MF_OWNERDRAW, 11, reinterpret_cast<LPCSTR>(0x1234));
  InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING, 9, "Sun");
  AppendMenu(menu, MF_STRING | MF_GRAYED, 12, "Comets");
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 0), 9u) << "inserted before the first item";
  EXPECT_TRUE(GetMenuState(menu, 11, MF_BYCOMMAND) & MF_OWNERDRAW) << "owner-drawn items stay owner-drawn";
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  // fMask names the fields to fill in, so the item data alone is asked for; the FALSE in the call
  // means that 11 is an id, not a position.
  info.fMask = MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfo(menu, 11, FALSE, &info));
  EXPECT_EQ(info.dwItemData, 0x1234u) << "with their item data";
  EXPECT_EQ(CheckMenuItem(menu, 10, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED)) << "returns the previous state";
  EXPECT_EQ(CheckMenuItem(menu, 10, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  // The first 10 finds the item and the second is its new id. Keeping them equal lets the tracking
  // below still choose 10.
  ModifyMenu(menu, 10, MF_BYCOMMAND | MF_STRING, 10, "Deep sky");
  char text[32];
  GetMenuString(menu, 10, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Deep sky");

  UINT answer = 0;
  // The hook takes the place of the user's choice. It captures answer by reference, so each
  // assignment below decides the next TrackPopupMenu call.
  qvwin::SetMenuHook([&](HMENU, int, int) { return answer; });
  answer = 10;
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, parent_, nullptr), 10);
  answer = 12;
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, parent_, nullptr), 0) << "a grayed item is never chosen";
  answer = 9;
  g_commands.clear();
  // Without TPM_RETURNCMD the return value tells success, not the choice; the command is posted
  // and arrives with the pump.
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, parent_, nullptr));
  qvwin::PumpMessages();
  ASSERT_EQ(g_commands.size(), 1u) << "without TPM_RETURNCMD the owner gets WM_COMMAND";
  EXPECT_EQ(LOWORD(g_commands[0].first), 9);
  qvwin::SetMenuHook(nullptr);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, parent_, nullptr), 0) << "headless without a hook";
  EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  DestroyMenu(menu);
  EXPECT_FALSE(IsMenu(menu));
}

// A command of id 0 can be chosen: whether an item was chosen is kept apart from its id.
TEST_F(ControlsTest, MenuCommandZeroIsChosenAndDismissalSendsNothing) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 0, "First");
  AppendMenu(menu, MF_STRING, 1, "Second");
  // An empty optional means that the menu was dismissed, while one that holds 0 means that the
  // item with id 0 was chosen.
  std::optional<UINT> answer = 0u;
  qvwin::SetMenuHook([&](HMENU, int, int) { return answer; });
  g_commands.clear();
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, parent_, nullptr));
  qvwin::PumpMessages();
  ASSERT_EQ(g_commands.size(), 1u) << "choosing id 0 posts WM_COMMAND";
  EXPECT_EQ(g_commands[0].first, 0u);
  answer.reset();
  // Dismissal still returns TRUE here, so only the number of commands shows that nothing was
  // chosen.
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, parent_, nullptr));
  qvwin::PumpMessages();
  EXPECT_EQ(g_commands.size(), 1u) << "dismissing posts nothing";
  answer = 7u;
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, parent_, nullptr));
  qvwin::PumpMessages();
  EXPECT_EQ(g_commands.size(), 1u) << "an id the menu does not hold is dismissal";
  EXPECT_FALSE(qvwin::PopupMenusScroll()) << "long pop-ups need column breaks";
  EXPECT_EQ(qvwin::TrackedPopupMenu(), nullptr) << "no menu is tracked on the screen";
  qvwin::SetMenuHook(nullptr);
  DestroyMenu(menu);
}

}  // namespace

namespace {

std::vector<UINT> g_frameMessages;

// Unlike ParentProc, this procedure records a message and passes it on: the default handling of
// WM_NCLBUTTONDOWN is what opens the pop-up, and returning early would stop it.
LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) g_commands.push_back({w, l});
  if (m == WM_INITMENU || m == WM_NCLBUTTONDOWN || m == WM_LBUTTONDOWN) g_frameMessages.push_back(m);
  return DefWindowProc(h, m, w, l);
}

TEST(MenuBar, TakesRoomAndOpensItsPopups) {
  qvwin::SelectDisplay(qvwin::Display::headless);
  WNDCLASS wc{};
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "MenuFrame";
  RegisterClass(&wc);
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "&Print");
  // With MF_POPUP the id argument holds the handle of the pop-up, and the bar then owns that menu.
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_STRING, 102, "&Help");
  HWND frame = CreateWindowEx(0, "MenuFrame", "frame", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, bar,
                              nullptr, nullptr);
  ASSERT_EQ(GetMenu(frame), bar);
  RECT c;
  GetClientRect(frame, &c);
  EXPECT_EQ(c.bottom, 200 - GetSystemMetrics(SM_CYMENU)) << "the menu bar is part of the frame";
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  EXPECT_EQ(origin.y, 100 + GetSystemMetrics(SM_CYMENU));

  g_commands.clear();
  g_frameMessages.clear();
  HMENU shown = nullptr;
  // The hook is called while the click is being handled, so it can check the position and answer
  // with 101, the item of the File pop-up.
  qvwin::SetMenuHook([&](HMENU m, int, int y) {
    shown = m;
    EXPECT_EQ(y, 100 + GetSystemMetrics(SM_CYMENU)) << "the pop-up opens below the bar";
    return 101u;
  });
  // The point is 10 pixels from the left and 8 from the top of the frame, inside the first title
  // of the bar.
  qvwin::InjectClick(100 + 10, 100 + 8);  // "File"
  qvwin::PumpMessages();
  EXPECT_EQ(shown, file);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(LOWORD(g_commands[0].first), 101);
  EXPECT_EQ(g_frameMessages.front(), static_cast<UINT>(WM_NCLBUTTONDOWN)) << "the bar is in the frame";
  EXPECT_NE(std::find(g_frameMessages.begin(), g_frameMessages.end(), static_cast<UINT>(WM_INITMENU)),
            g_frameMessages.end());
  qvwin::SetMenuHook(nullptr);
  SetMenu(frame, nullptr);
  GetClientRect(frame, &c);
  EXPECT_EQ(c.bottom, 200) << "without a menu the client area takes the whole window";
  DestroyWindow(frame);
  // SetMenu with nullptr detached the bar without destroying it, so destroying the frame does not
  // free it. DestroyMenu frees the File pop-up along with it.
  DestroyMenu(bar);
}

}  // namespace

namespace {

TEST_F(ControlsTest, AcceleratorsTurnKeysIntoCommands) {
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'P', 57607}, {FVIRTKEY, VK_F5, 32775}};
  HACCEL table = CreateAcceleratorTable(entries, 2);
  ASSERT_NE(table, nullptr);
  SetFocus(parent_);
  // The accelerator table must see each message before it is dispatched, so the test runs its own
  // loop. A message that TranslateAccelerator has turned into a command is not dispatched as a key
  // as well.
  auto pump = [&] {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!TranslateAccelerator(parent_, table, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
  };
  g_commands.clear();
  qvwin::InjectKey('P', 'p');
  pump();
  EXPECT_TRUE(g_commands.empty()) << "P without Control is no accelerator";
  // Control's press, P and Control's release are all queued before the pump runs. The combination
  // is recognised by their order in the queue, so P has to be injected between the other two.
  qvwin::InjectKeyEvent(VK_CONTROL, true);
  qvwin::InjectKey('P', 0x10);
  qvwin::InjectKeyEvent(VK_CONTROL, false);
  qvwin::InjectKey(VK_F5);
  pump();
  ASSERT_EQ(g_commands.size(), 2u);
  // The 1 in the high word marks a command from an accelerator; one from a menu has 0 there.
  EXPECT_EQ(g_commands[0].first, MAKEWPARAM(57607, 1)) << "the command, with 1 in the high word";
  EXPECT_EQ(LOWORD(g_commands[1].first), 32775);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
}

// A control's procedure that gets its own messages on a window whose control state was
// never made (as before WM_CREATE or WM_NCCREATE) answers as DefWindowProc and keeps
// nothing: what the first message would have set is not there for the second.
TEST_F(ControlsTest, ControlsAnswerAsTheDefaultBeforeTheirStateExists) {
  // Each row pairs a message that changes a control's state with one that reads the same state
  // back, so a kept value shows up as a nonzero answer.
  struct Case {
    const char* cls;
    UINT set;
    WPARAM wParam;
    LPARAM lParam;
    UINT get;
  };
  const Case cases[] = {
      {"LISTBOX", LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Vega"), LB_GETCOUNT},
      {"EDIT", EM_LIMITTEXT, 5, 0, EM_GETLIMITTEXT},
      {WC_LISTVIEW, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT, LVM_GETEXTENDEDLISTVIEWSTYLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, c.cls, &wc));
    // A static control stands in for a window without the state of the tested class; that class's
    // procedure is then called on it directly.
    HWND plain = Control("STATIC", "Sirius", 0, 7, 10, 10);
    EXPECT_EQ(CallWindowProc(wc.lpfnWndProc, plain, c.set, c.wParam, c.lParam), 0);
    EXPECT_EQ(CallWindowProc(wc.lpfnWndProc, plain, c.get, 0, 0), 0);
    EXPECT_EQ(CallWindowProc(wc.lpfnWndProc, plain, WM_GETTEXTLENGTH, 0, 0), 6) << "the window's own text";
    DestroyWindow(plain);
    // The same messages to a control of the class: its state keeps what the first set.
    HWND control = Control(c.cls, "", 0, 8, 10, 10);
    SendMessage(control, c.set, c.wParam, c.lParam);
    // The list box should count 1 string, the edit has its limit of 5 and the list view its style
    // bit, so nonzero is enough for all three.
    EXPECT_NE(SendMessage(control, c.get, 0, 0), 0);
    DestroyWindow(control);
  }
}

// A message of a control's own range that it does not handle gets the default answer and
// one line on the log, however often it comes.
TEST_F(ControlsTest, UnknownMessagesOfAControlsRangeAreLoggedOnce) {
  struct Case {
    const char* cls;
    UINT msg;
    const char* line;
  };
  const Case cases[] = {
      {"LISTBOX", 0x01B2, "LISTBOX: message 0x01B2 is not handled"},
      {"EDIT", 0x00DE, "EDIT: message 0x00DE is not handled"},
      {WC_LISTVIEW, LVM_FIRST + 0xF0, "SysListView32: message 0x10F0 is not handled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    HWND control = Control(c.cls, "", 0, 8, 10, 10);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SendMessage(control, c.msg, 1, 2), 0);
    EXPECT_EQ(SendMessage(control, c.msg, 1, 2), 0);
    const std::string log = ::testing::internal::GetCapturedStderr();
    const size_t first = log.find(c.line);
    ASSERT_NE(first, std::string::npos) << log;
    // The search goes on one character past the first match, so a second copy of the line from the
    // repeated message would be found.
    EXPECT_EQ(log.find(c.line, first + 1), std::string::npos) << "logged once: " << log;
    ::testing::internal::CaptureStderr();
    // WM_USER + 0x700 is 0x0B00, which lies above the list box and edit messages and below
    // LVM_FIRST, so one number serves all three classes.
    SendMessage(control, WM_USER + 0x700, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a message outside the control's range is not logged";
    DestroyWindow(control);
  }
}

}  // namespace
