// CWnd and friends: objects attached from the first message, handlers reached through
// WindowProc, control notifications, self-deleting windows, run-time classes, CString,
// and the drawing-object wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "mfc/afxwin.h"

namespace {

// Checks the window, control, string, run-time class and drawing wrappers, with windows made on a
// headless display. Panel logs what its handlers receive and passes nearly all of it on to CWnd,
// so the tests can compare the log with what they sent. Its child controls are members created
// inside OnCreate, while the panel's own creation is still running. Tests provoke traffic with
// SendMessage, UpdateWindow or injected clicks, then read the logs or ask the control for its
// state.
struct Panel : CWnd {
  bool attachedAtCreate = false;
  std::vector<UINT> commands;
  std::vector<std::pair<UINT, HWND>> ctlColors;
  int setFontSeen = 0;
  bool* destroyedFlag = nullptr;
  CButton button;
  CStatic label;

  int OnCreate(LPCREATESTRUCT cs) override {
    attachedAtCreate = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Children made while the parent is being created.
    button.Create("Go", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), this, 301);
    label.Create("Sirius", WS_CHILD | WS_VISIBLE, CRect(10, 50, 120, 70), this, 302);
    return 0;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
    ctlColors.push_back({kind, wnd->m_hWnd});
    return CWnd::OnCtlColor(dc, wnd, kind);
  }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SETFONT) ++setFontSeen;
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  void PostNcDestroy() override {
    if (destroyedFlag) *destroyedFlag = true;
  }
};

class CWndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qvwin::SelectDisplay(qvwin::Display::headless); }
};

TEST_F(CWndTest, ObjectIsAttachedBeforeCreateAndHearsItsChildren) {
  Panel panel;
  bool destroyed = false;
  panel.destroyedFlag = &destroyed;
  // A class brush may be a system colour index plus one; the one keeps index 0 apart from a null
  // brush.
  LPCSTR cls = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
  ASSERT_TRUE(panel.CreateEx(WS_EX_TOOLWINDOW, cls, "Panel", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 120,
                             nullptr, nullptr));
  EXPECT_TRUE(panel.attachedAtCreate) << "OnCreate sees its window";
  EXPECT_EQ(panel.button.GetDlgCtrlID(), 301);
  EXPECT_EQ(panel.GetDlgItem(302)->m_hWnd, panel.label.m_hWnd);
  panel.SendMessage(WM_SETFONT, 0, 0);
  EXPECT_EQ(panel.setFontSeen, 1) << "WindowProc sees every message";
  panel.UpdateWindow();
  // Searches the whole log, since a child may ask for colours more than once and the order of the
  // children does not matter.
  auto asked = [&](UINT kind, HWND h) {
    return std::find(panel.ctlColors.begin(), panel.ctlColors.end(), std::make_pair(kind, h)) != panel.ctlColors.end();
  };
  EXPECT_TRUE(asked(CTLCOLOR_STATIC, panel.label.m_hWnd)) << "the static asks its parent for colours";
  EXPECT_TRUE(asked(CTLCOLOR_BTN, panel.button.m_hWnd)) << "so does the push button";
  qvwin::InjectClick(100 + 30, 100 + 20);
  qvwin::PumpMessages();
  ASSERT_EQ(panel.commands.size(), 1u);
  EXPECT_EQ(panel.commands[0], 301u) << "the button's click reaches OnCommand with its id";
  EXPECT_EQ(CWnd::FromHandle(panel.button.m_hWnd), &panel.button);
  // Kept aside because DestroyWindow clears m_hWnd, and the old value is needed to show that the
  // handle no longer leads to an object.
  HWND h = panel.m_hWnd;
  panel.DestroyWindow();
  EXPECT_TRUE(destroyed) << "PostNcDestroy follows the window's end";
  EXPECT_EQ(panel.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(CWndTest, DestroyingTheObjectDestroysItsWindow) {
  // Declared outside the block so that the handle can still be tested after the object has gone.
  HWND h;
  {
    CWnd w;
    // With no class name given, the framework picks its own class, which the name check below
    // relies on.
    ASSERT_TRUE(w.CreateEx(0, nullptr, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    h = w.m_hWnd;
    char cls[32];
    GetClassName(h, cls, sizeof cls);
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(std::string(cls).rfind("Afx", 0), 0u) << "the framework's default class";
  }
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(CWndTest, RefusedCreationLeavesNoWindow) {
  // Answering -1 to the create message makes the whole creation fail, and the object must not keep
  // the handle of the abandoned window.
  struct Refusing : CWnd {
    int OnCreate(LPCREATESTRUCT) override { return -1; }
  } w;
  EXPECT_FALSE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(w.m_hWnd, nullptr);
}

// Shape and Circle form a two-step chain below CObject, so IsKindOf has to climb past the direct
// base to succeed.
struct Shape : CObject {
  DECLARE_DYNCREATE(Shape)
};
IMPLEMENT_DYNCREATE(Shape, CObject)
struct Circle : Shape {
  DECLARE_DYNCREATE(Circle)
};
IMPLEMENT_DYNCREATE(Circle, Shape)

TEST(RuntimeClass, CreatesObjectsAndKnowsTheirKinds) {
  // The object comes from the heap and belongs to the caller, who deletes it through the CObject
  // pointer.
  CObject* o = RUNTIME_CLASS(Circle)->CreateObject();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(Shape)));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, "Circle");
  delete o;
  EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->CreateObject(), nullptr) << "not dynamically creatable";
}

TEST(CStringOps, BehaveAsDocumented) {
  CString s;
  s.Format("%s %d", "Mars", 4);
  EXPECT_EQ(s, "Mars 4");
  struct Row {
    CString got;
    const char* want;
  };
  CString t("  Jupiter  ");
  CString trimmed = t;
  trimmed.Trim();
  CString replaced("a-b-c");
  EXPECT_EQ(replaced.Replace("-", "::"), 2);
  // Arguments out of range are cut to fit: Mid(10) starts past the six letters of "Saturn" and
  // Left(-1) asks for fewer than none, and both give an empty string. Mid counts from 0, so Mid(2,
  // 3) is "tur".
  const Row rows[] = {{CString("Saturn").Left(3), "Sat"},    {CString("Saturn").Right(2), "rn"},
                      {CString("Saturn").Mid(2, 3), "tur"}, {CString("Saturn").Mid(10), ""},
                      {CString("Saturn").Left(-1), ""},     {trimmed, "Jupiter"},
                      {replaced, "a::b::c"},                {CString("x") + "y" + CString('z', 2), "xyzz"}};
  for (const Row& r : rows) EXPECT_STREQ(r.got, r.want);
  EXPECT_EQ(CString("Orion").Find('i'), 2);
  EXPECT_EQ(CString("Orion").Find("on"), 3);
  EXPECT_EQ(CString("Orion").Find('z'), -1);
  EXPECT_EQ(CString("a.b.c").ReverseFind('.'), 3);
  EXPECT_EQ(CString("VEGA").CompareNoCase("vega"), 0);
  // Asks for room for 16 characters before the raw write. ReleaseBuffer then takes the length from
  // the terminating null, here 3, so the string must not be used in between.
  char* buf = s.GetBuffer(16);
  std::strcpy(buf, "abc");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 3);
  qvwin::SetResourceFolder(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/res");
  // Starts with text in it, to show that a failed load leaves the old value alone.
  CString missing("kept");
  EXPECT_FALSE(missing.LoadString(65000));
  EXPECT_EQ(missing, "kept");
}

TEST(GdiWrappers, SelectReturnsThePreviousObjectAndOwnersDelete) {
  HDC raw = qvwin::CreateImageDC(20, 20);
  CDC dc;
  dc.Attach(raw);
  HGDIOBJ penHandle;
  {
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    penHandle = red.m_hObject;
    // The returned wrapper stands for the pen that was selected before, and it is needed to
    // restore the DC below.
    CPen* old = dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN)) << "a new DC holds the black pen";
    dc.MoveTo(0, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(dc.GetPixel(3, 5), RGB(255, 0, 0));
    // The red pen has to leave the DC before its owner goes out of scope, as a pen should not be
    // deleted while it is selected.
    dc.SelectObject(old);
  }
  EXPECT_EQ(GetObjectType(penHandle), 0u) << "the pen went with its owner";
  CBrush sys;
  sys.CreateSysColorBrush(COLOR_BTNFACE);
  dc.FillRect(CRect(0, 0, 4, 4), &sys);
  EXPECT_EQ(dc.GetPixel(1, 1), GetSysColor(COLOR_BTNFACE));
  // The rectangle is half-open, so its last column and row are 14. Pixel (14, 5) lies on both the
  // top and the right edge, and thus shows which of the two is drawn over the other.
  dc.Draw3dRect(CRect(5, 5, 15, 15), RGB(255, 255, 255), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(14, 14), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(14, 5), RGB(0, 0, 0)) << "the right edge takes the bottom-right colour";
  CBitmap bg;
  EXPECT_TRUE(bg.LoadBitmap(1000)) << "the panel background";
  CBitmap none;
  EXPECT_FALSE(none.LoadBitmap(999));
}

}  // namespace

namespace {

// The parent in the test is a plain CWnd that knows nothing of this list, so the measure and draw
// requests sent to it must be handed back to the control's own overrides.
struct StarList : CListBox {
  int drawn = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 25; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    if (dis->itemData == 42) ++drawn;
  }
};

TEST_F(CWndTest, OwnerDrawnControlsDrawThemselvesThroughTheirParent) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
  StarList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(10, 10, 150, 150), &parent, 12));
  // Without LBS_HASSTRINGS, an owner-drawn list keeps the pointer value itself as the item's data.
  // The number 42 is therefore not read as text, and it comes back in itemData.
  list.AddString(reinterpret_cast<LPCSTR>(42));
  EXPECT_EQ(list.GetItemHeight(0), 25) << "MeasureItem of the list itself";
  parent.UpdateWindow();
  EXPECT_GT(list.drawn, 0) << "DrawItem of the list itself";
  CListBox plain;
  // LBS_SORT orders the entries as they are added, so "Betelgeuse" lands at index 0 although
  // "Rigel" went in first.
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(160, 10, 200, 150), &parent, 13));
  plain.AddString("Rigel");
  plain.AddString("Betelgeuse");
  CString first;
  plain.GetText(0, first);
  EXPECT_EQ(first, "Betelgeuse");
  // A start of -1 searches from the top. The comparison ignores case, so "rigel" finds "Rigel" at
  // index 1.
  EXPECT_EQ(plain.FindStringExact(-1, "rigel"), 1);
}

}  // namespace

namespace {

TEST_F(CWndTest, ListCtrlSelectionIsWalkedByPosition) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 280, 180), &parent, 20));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "Type", LVCFMT_LEFT, 100);
  for (int i = 0; i < 4; ++i) {
    // The row must exist before its second column and its data can be set.
    list.InsertItem(i, ("obj " + std::to_string(i)).c_str());
    list.SetItemText(i, 1, "comet");
    list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
  }
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  // There is no step in the loop head because GetNextSelectedItem changes pos itself; a null
  // position ends the walk.
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) selected.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ(selected, (std::vector<int>{1, 3}));
  EXPECT_EQ(list.GetItemText(2, 1), "comet");
  EXPECT_EQ(list.GetItemData(3), 103u);
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
  list.SetImageList(&images, LVSIL_SMALL);
  EXPECT_EQ(list.GetImageList(LVSIL_SMALL), images.m_hImageList);
  parent.DestroyWindow();  // the control must not delete the shared list
  EXPECT_EQ(images.GetImageCount(), 0);
}

}  // namespace

namespace {

TEST_F(CWndTest, StatusBarDocksAtTheBottomWithItsParts) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "f", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  CStatusBarCtrl bar;
  // The empty rectangle is enough, since the bar takes its place and width from the parent.
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &frame, AFX_IDW_STATUS_BAR));
  CRect r;
  bar.GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, so the rectangle is converted before it is
  // compared with the parent's client size.
  frame.ScreenToClient(&r);
  EXPECT_EQ(r.bottom, 300) << "at the bottom of the parent";
  EXPECT_EQ(r.Width(), 400) << "across the whole parent";
  // Each number is the right edge of a part, not its width: the parts run from 0 to 150, from 150
  // to 300, and from 300 to the end.
  const int edges[] = {150, 300, -1};
  EXPECT_TRUE(bar.SetParts(3, edges));
  int got[3] = {};
  EXPECT_EQ(bar.GetParts(3, got), 3);
  EXPECT_EQ(got[1], 300);
  EXPECT_TRUE(bar.SetText("Orion", 1, 0));
  EXPECT_EQ(bar.GetText(1), "Orion");
  // Three parts were set, so the valid indexes are 0 to 2.
  EXPECT_FALSE(bar.SetText("x", 7, 0)) << "no such part";
  CRect part;
  ASSERT_TRUE(bar.GetRect(2, &part));
  EXPECT_EQ(part.right, 400) << "-1 runs to the right end";
  frame.MoveWindow(0, 0, 500, 200);
  // The message carries a size of zero, so the 500 by 200 checked below can only come from the bar
  // measuring its parent.
  bar.SendMessage(WM_SIZE, 0, 0);  // frames forward their size to the bar
  bar.GetWindowRect(&r);
  frame.ScreenToClient(&r);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(r.Width(), 500);
}

}  // namespace
