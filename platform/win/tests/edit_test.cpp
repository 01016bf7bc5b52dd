// Edit control: typing, limits, selection, keys, clipboard, undo, styles that filter or
// convert characters, multi-line layout, mouse placement and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win/win32.h"

namespace {

// Drives the EDIT control through injected keys and mouse events as well as direct messages, then
// reads back its text, selection, notifications and pixels. The fixture makes a fresh host window
// and font for every test, and Edit() puts a focused control inside that host. Injected input
// takes effect once PumpMessages has run, so the checks come after a pump. Notifications travel
// from the control to the host's window procedure, which appends their codes to g_notes, a list
// shared by the whole suite and emptied in SetUp and at the end of Edit().
std::vector<WORD> g_notes;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The low word of wParam is the control's identifier and the high word the notification code. 7
  // is the identifier Edit() gives to its controls, so with two fields alive their codes land in
  // the same list.
  if (m == WM_COMMAND && LOWORD(w) == 7) g_notes.push_back(HIWORD(w));
  return DefWindowProc(h, m, w, l);
}

class EditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = HostProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "EditHost";
    RegisterClass(&wc);
  }
  void SetUp() override {
    g_notes.clear();
    // WS_POPUP without a border makes the client origin equal the window origin, (100, 100). The
    // mouse test adds its offsets to that point, so moving the host breaks its coordinates.
    host_ = CreateWindowEx(0, "EditHost", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr, nullptr,
                           nullptr);
    font_ = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  }
  void TearDown() override {
    // The host goes first because destroying it also destroys its child edits, which still use
    // font_. The final pump keeps leftover messages out of the next test.
    DestroyWindow(host_);
    DeleteObject(font_);
    qvwin::PumpMessages();
  }
  // The new control takes the focus, so Type() and Key(), which name no window, reach the field
  // made last unless a test moves the focus.
  HWND Edit(DWORD style, const char* text = "", int width = 150, int height = 22) {
    HWND e = CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, host_,
                            reinterpret_cast<HMENU>(7), nullptr, nullptr);
    SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    SetFocus(e);
    // Cleared last, because setup itself can notify (gaining the focus sends EN_SETFOCUS) and
    // tests count only what follows.
    g_notes.clear();
    return e;
  }
  static std::string Text(HWND e) {
    char buf[256];
    GetWindowText(e, buf, sizeof buf);
    return buf;
  }
  // Passes pointers because the return value of EM_GETSEL packs both ends into 16 bits each. Equal
  // ends mean a caret with nothing selected.
  static std::pair<DWORD, DWORD> Sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  static void Type(const char* text) {
    qvwin::InjectText(text);
    qvwin::PumpMessages();
  }
  // The modifier is pressed before the key and released after it, so it is held for that one key;
  // 0 means no modifier.
  static void Key(UINT vk, UINT modifier = 0) {
    if (modifier) qvwin::InjectKeyEvent(modifier, true);
    qvwin::InjectKey(vk);
    if (modifier) qvwin::InjectKeyEvent(modifier, false);
    qvwin::PumpMessages();
  }
  HWND host_;
  HFONT font_;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifies) {
  HWND e = Edit(ES_AUTOHSCROLL);
  Type("Vega");
  EXPECT_EQ(Text(e), "Vega");
  EXPECT_EQ(GetWindowTextLength(e), 4);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 4}));
  const std::vector<WORD> oneChar = {EN_UPDATE, EN_CHANGE};
  // Four characters with two notifications each make 8; only the first pair is compared in order.
  ASSERT_EQ(g_notes.size(), 8u) << "each character: EN_UPDATE then EN_CHANGE";
  EXPECT_EQ(std::vector<WORD>(g_notes.begin(), g_notes.begin() + 2), oneChar);
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  Key(VK_LEFT);
  Key(VK_LEFT);
  // Two steps left of the end puts the caret at 2, so "Ve|ga" becomes "Vexga".
  Type("x");
  EXPECT_EQ(Text(e), "Vexga");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(Text(e), "exga");
  Key(VK_END);
  qvwin::InjectKey(VK_BACK);
  qvwin::PumpMessages();
  EXPECT_EQ(Text(e), "exg");
}

TEST_F(EditTest, SelectionIsReplacedOrDeleted) {
  HWND e = Edit(ES_AUTOHSCROLL, "Andromeda");
  SendMessage(e, EM_SETSEL, 1, 4);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{1, 4}));
  // Positions 1 to 4 cover "ndr", so the typed character replaces three: "A" + "X" + "omeda", 7
  // characters.
  Type("X");
  EXPECT_EQ(Text(e), "AXomeda");
  SendMessage(e, EM_SETSEL, 0, -1);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 7})) << "-1 selects to the end";
  Key(VK_HOME);
  Key(VK_END, VK_SHIFT);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 7})) << "Shift+End extends the selection";
  qvwin::InjectKey(VK_BACK);
  qvwin::PumpMessages();
  EXPECT_EQ(Text(e), "");
  SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Perseus"));
  SendMessage(e, EM_SETSEL, 3, 3);
  // The TRUE in wParam makes the replacement undoable, which the EM_UNDO below depends on.
  SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("--"));
  EXPECT_EQ(Text(e), "Per--seus");
  EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), "Perseus") << "undo restores the text before the last change";
}

TEST_F(EditTest, LimitAndStylesFilterWhatIsTyped) {
  // A limit of 0 means that no EM_LIMITTEXT is sent and the control keeps its default.
  struct Row {
    DWORD style;
    int limit;
    const char* typed;
    const char* want;
    const char* why;
  };
  const Row rows[] = {{ES_AUTOHSCROLL, 5, "abcdefg", "abcde", "the limit cuts"},
                      {ES_NUMBER, 0, "1a2b3", "123", "ES_NUMBER takes digits only"},
                      {ES_UPPERCASE, 0, "mars", "MARS", "ES_UPPERCASE converts"},
                      {ES_READONLY, 0, "abc", "", "read-only takes nothing"}};
  for (const Row& r : rows) {
    HWND e = Edit(r.style);
    if (r.limit) SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(r.limit), 0);
    Type(r.typed);
    EXPECT_EQ(Text(e), r.want) << r.why;
    DestroyWindow(e);
  }
  HWND e = Edit(ES_AUTOHSCROLL);
  SendMessage(e, EM_LIMITTEXT, 2, 0);
  Type("abc");
  // The third character exceeds the limit of 2, and the refusal must be reported to the parent as
  // well as dropped.
  EXPECT_NE(std::find(g_notes.begin(), g_notes.end(), static_cast<WORD>(EN_MAXTEXT)), g_notes.end());
  HWND pw = Edit(ES_PASSWORD, "secret");
  EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST_F(EditTest, ClipboardCutCopyPaste) {
  HWND e = Edit(ES_AUTOHSCROLL, "Orion Belt");
  SendMessage(e, EM_SETSEL, 0, 5);
  SendMessage(e, WM_COPY, 0, 0);
  EXPECT_EQ(qvwin::ClipboardText(), "Orion");
  // From 5 to the end is " Belt" with its leading space, which is why the paste at 0 gives "
  // BeltOrion".
  SendMessage(e, EM_SETSEL, 5, -1);
  SendMessage(e, WM_CUT, 0, 0);
  EXPECT_EQ(Text(e), "Orion");
  EXPECT_EQ(qvwin::ClipboardText(), " Belt");
  SendMessage(e, EM_SETSEL, 0, 0);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), " BeltOrion");
  qvwin::SetClipboardText("one\r\ntwo");
  SendMessage(e, EM_SETSEL, 0, -1);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "one") << "a single-line edit keeps the first line";
  qvwin::SetClipboardText("");
  SendMessage(e, EM_SETSEL, 0, -1);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "one") << "nothing to paste keeps the selection";
  // The keys of the other convention: Ctrl+Insert copies, Shift+Insert pastes.
  SendMessage(e, EM_SETSEL, 0, 2);
  Key(VK_INSERT, VK_CONTROL);
  EXPECT_EQ(qvwin::ClipboardText(), "on");
  SendMessage(e, EM_SETSEL, 3, 3);
  Key(VK_INSERT, VK_SHIFT);
  EXPECT_EQ(Text(e), "oneon");
}

TEST_F(EditTest, SelectingSetsPrimaryAndTheMiddleButtonPastesIt) {
  // Without an X server PRIMARY is the program's own, as the clipboard is.
  HWND e = Edit(ES_AUTOHSCROLL, "Vega Deneb");
  SendMessage(e, EM_SETSEL, 10, 10);
  // Selects by keyboard from the end at 10 back to 5, which is "Deneb".
  for (int i = 0; i < 5; ++i) Key(VK_LEFT, VK_SHIFT);
  HWND other = Edit(ES_AUTOHSCROLL, "Altair", 150, 22);
  // Edit() places every field at (10, 10), so this one is moved down to keep the two from
  // overlapping. SWP_NOSIZE makes the zero width and height ignored.
  SetWindowPos(other, nullptr, 10, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT r;
  GetWindowRect(other, &r);
  // Button 2 is the middle one. Three pixels in from the window's left edge lies before the first
  // letter, so the paste lands at position 0.
  qvwin::InjectMouseButton(static_cast<int>(r.left) + 3, static_cast<int>(r.top) + 10, 2, true);
  qvwin::InjectMouseButton(static_cast<int>(r.left) + 3, static_cast<int>(r.top) + 10, 2, false);
  qvwin::PumpMessages();
  EXPECT_EQ(Text(other), "DenebAltair") << "pasted at the point clicked";
  EXPECT_EQ(GetFocus(), other);
  // A password's selection is never offered.
  HWND pw = Edit(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
  SendMessage(pw, EM_SETSEL, 0, 0);
  Key(VK_END, VK_SHIFT);
  // Selecting by message must leave PRIMARY alone: had it offered "DenebAltair", that would be
  // pasted instead of "Deneb". The paste also goes in at the clicked point rather than over the
  // selection, so the old text survives behind it.
  SendMessage(other, EM_SETSEL, 0, -1);
  SendMessage(other, WM_MBUTTONDOWN, 0, MAKELPARAM(1, 8));
  EXPECT_EQ(Text(other), "DenebDenebAltair");
}

TEST_F(EditTest, MultiLineBreaksAndWraps) {
  HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "line one\r\nline two", 200, 80);
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 10);
  // EM_LINELENGTH takes a character index, not a line number; 10 falls in the second line, which
  // has 8 characters.
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 10, 0), 8);
  char line[16];
  WORD size = sizeof line;
  // EM_GETLINE reads the buffer's capacity from its first WORD, so it must be stored before the
  // call. The copied line gets no terminating null, hence the string built from the returned
  // length.
  std::memcpy(line, &size, sizeof size);
  LRESULT n = SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "line two");
  SendMessage(e, EM_SETSEL, 8, 8);
  qvwin::InjectKey(VK_RETURN);
  qvwin::PumpMessages();
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3) << "Enter breaks the line";
  // Leaving out ES_AUTOHSCROLL is what turns on word wrap in a multi-line field.
  HWND wrapped = Edit(ES_MULTILINE, "Cassiopeia Cepheus Draco Lyra", 70, 80);
  EXPECT_GE(SendMessage(wrapped, EM_GETLINECOUNT, 0, 0), 3) << "words wrap without horizontal scrolling";
}

TEST_F(EditTest, MouseClickPlacesTheCaretAndDragSelects) {
  HWND e = Edit(ES_AUTOHSCROLL, "Sirius");
  // Edit() has already focused the field, so the focus is moved away first to prove that the click
  // brings it back.
  SetFocus(host_);
  // Screen x 250 and y 120; the field spans 110 to 260 across, so this is past the text and the
  // caret goes to its end, 6.
  qvwin::InjectClick(100 + 10 + 140, 100 + 10 + 10);  // far right of the field
  qvwin::PumpMessages();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{6, 6}));
  qvwin::InjectMouseButton(100 + 10 + 3, 100 + 20, 0, true);  // before the first letter
  qvwin::InjectMouseMove(100 + 10 + 140, 100 + 20);
  qvwin::InjectMouseButton(100 + 10 + 140, 100 + 20, 0, false);
  qvwin::PumpMessages();
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 6}));
  UpdateWindow(host_);
  int highlighted = 0;
  // Counts highlight pixels along one row. The threshold stays loose because glyph strokes
  // crossing the row are not in the highlight colour.
  for (int x = 0; x < 140; ++x) highlighted += qvwin::WindowPixel(e, x, 8) == GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GT(highlighted, 10) << "the selection is drawn highlighted while the field has the focus";
  qvwin::SaveWindowPng(host_, std::string(QUORVANE_TEST_BINARY_DIR) + "/edit_selection.png");
}

}  // namespace

namespace {

// A field a little narrower than what is typed into it is scrolled just enough to show the
// caret after the last character, never past the end of the text: of "146" in a field two
// pixels too narrow, the "1" still shows (a click at the field's left edge lands before it).
TEST_F(EditTest, ANarrowFieldIsScrolledNoFurtherThanTheEndOfItsText) {
  HDC dc = qvwin::CreateImageDC(8, 8);
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE extent{};
  GetTextExtentPoint32(dc, "146", 3, &extent);
  // The previous font goes back in first, so that font_ is not selected in a DC when that DC is
  // deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  HWND probe = Edit(0, "", 100);
  RECT area{};
  SendMessage(probe, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  // The part of the window's width that borders and margins take, measured on a throwaway field
  // 100 wide. Added to the text width less 2, it gives a field whose text area is exactly two
  // pixels too narrow.
  const int margins = 100 - static_cast<int>(area.right - area.left);
  DestroyWindow(probe);
  HWND e = Edit(0, "", static_cast<int>(extent.cx) - 2 + margins);
  Type("146");
  EXPECT_EQ(Text(e), "146");
  // Read again, as area still holds the probe's rectangle. It is in client coordinates, while the
  // injected click needs screen ones.
  SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  POINT edge{area.left, (area.top + area.bottom) / 2};
  ClientToScreen(e, &edge);
  qvwin::InjectClick(static_cast<int>(edge.x), static_cast<int>(edge.y));
  qvwin::PumpMessages();
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{0})) << "the first digit is in view";
}

}  // namespace
