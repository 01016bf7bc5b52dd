// List view and image lists: items with sub-items, selection by click, Ctrl and keys with
// the notifications the parent may refuse, activation, column clicks, sorting, finding,
// deleting, images drawn with their transparent colour, and the icon and small-icon views'
// grids of cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win/win32.h"

namespace {

// The host window's procedure writes each WM_NOTIFY from a list view into g_lv as a Note and can
// veto item changes through g_refuseChange. The tests fill a view, act on it by messages or
// injected input, then check both the view's state and the order of the notes. Inserting items and
// earlier clicks may leave notes too, so a test that looks at positions in g_lv clears it just
// before the action. Image lists are tested alone first, then as the icons of a view whose client
// area is printed into an image.
struct Note {
  UINT code;
  int item;
  int sub;
  UINT newState;
};
std::vector<Note> g_lv;
// While set, the host answers LVN_ITEMCHANGING with TRUE, which tells the view to leave the item
// as it is.
bool g_refuseChange = false;

LRESULT CALLBACK LvHostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    // Both structures begin with an NMHDR, so the code can be read before the real type is known.
    // This case must come first, as the item fields read below are not in a key notification. The
    // note gets item -1 for none.
    if (hdr->code == LVN_KEYDOWN) {  // carries an NMLVKEYDOWN, not an NMLISTVIEW
      g_lv.push_back({hdr->code, -1, 0, 0});
      return 0;
    }
    auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
    g_lv.push_back({nm->hdr.code, nm->iItem, nm->iSubItem, nm->uNewState});
    // The note is stored before the answer is given, so refused changes are logged as well.
    return nm->hdr.code == LVN_ITEMCHANGING && g_refuseChange;
  }
  return DefWindowProc(h, m, w, l);
}

class ListViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = LvHostProc;
    wc.lpszClassName = "LvHost";
    RegisterClass(&wc);
  }
  void SetUp() override {
    g_lv.clear();
    g_refuseChange = false;
    host_ = CreateWindowEx(0, "LvHost", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(host_); }
  // Makes a report view with two columns of 120 pixels. Together they take 240 of the 300, so both
  // are in reach of a click without scrolling.
  HWND View(DWORD style) {
    HWND v = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 10, 10, 300,
                            200, host_, reinterpret_cast<HMENU>(4), nullptr, nullptr);
    const char* names[] = {"Name", "Magnitude"};
    for (int k = 0; k < 2; ++k) {
      LVCOLUMN col{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, k == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT, 120,
                   const_cast<char*>(names[k]), 0, k};
      SendMessage(v, LVM_INSERTCOLUMN, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&col));
    }
    return v;
  }
  // Returns the index at which the item really landed. In a sorted view it can differ from the one
  // asked for, so the second column's text is set at the returned index.
  static int Add(HWND v, int at, const char* name, const char* mag, LPARAM param) {
    LVITEM it{LVIF_TEXT | LVIF_PARAM, at, 0, 0, 0, const_cast<char*>(name), 0, -1, param, 0};
    int i = static_cast<int>(SendMessage(v, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
    LVITEM sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<char*>(mag);
    SendMessage(v, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
    return i;
  }
  static std::string Text(HWND v, int i, int sub) {
    char buf[64] = {};
    LVITEM it{};
    it.iSubItem = sub;
    it.pszText = buf;
    // Bounds the copy to the buffer, the closing zero included.
    it.cchTextMax = sizeof buf;
    SendMessage(v, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    return buf;
  }
  static void ClickRow(HWND v, int i, WPARAM mods = 0) {
    // LVM_GETITEMRECT reads from the left field which part is wanted and then overwrites it with
    // the answer.
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(v, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    // Twenty pixels in is inside the first column, over the item's text. In a view without
    // full-row selection a click beside the text would not hit the item.
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    ClientToScreen(v, &p);
    // Any non-zero mods means Ctrl. The key goes down before the click and up after it, and the
    // events are handled in that order when pumped.
    if (mods) qvwin::InjectKeyEvent(VK_CONTROL, true);
    qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
    if (mods) qvwin::InjectKeyEvent(VK_CONTROL, false);
    qvwin::PumpMessages();
  }
  std::vector<UINT> Codes() {
    std::vector<UINT> out;
    for (const Note& n : g_lv) out.push_back(n.code);
    return out;
  }
  HWND host_;
};

TEST_F(ListViewTest, ItemsKeepTheirSubItemsAndParameters) {
  HWND v = View(0);
  Add(v, 0, "Sirius", "-1.46", 1);
  Add(v, 1, "Canopus", "-0.74", 2);
  EXPECT_EQ(SendMessage(v, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(Text(v, 1, 0), "Canopus");
  EXPECT_EQ(Text(v, 1, 1), "-0.74");
  EXPECT_EQ(SendMessage(v, LVM_GETCOLUMNWIDTH, 1, 0), 120);
  LVFINDINFO byParam{LVFI_PARAM, nullptr, 2, {0, 0}, 0};
  // The answer is the item's index, 1, and not the parameter 2 that was looked for.
  EXPECT_EQ(SendMessage(v, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byParam)), 1);
  // With LVFI_PARTIAL a beginning is enough, and case does not count: "SIR" finds Sirius.
  LVFINDINFO byText{LVFI_STRING | LVFI_PARTIAL, "SIR", 0, {0, 0}, 0};
  EXPECT_EQ(SendMessage(v, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byText)), 0);
  // A mask of 0 means that all the styles given are to be set. The answer is the earlier set,
  // which was empty.
  EXPECT_EQ(SendMessage(v, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), 0);
  EXPECT_EQ(SendMessage(v, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  g_lv.clear();
  EXPECT_TRUE(SendMessage(v, LVM_DELETEITEM, 0, 0));
  ASSERT_FALSE(g_lv.empty());
  EXPECT_EQ(g_lv[0].code, LVN_DELETEITEM);
  // Canopus has moved up from row 1 to row 0.
  EXPECT_EQ(Text(v, 0, 0), "Canopus");
}

TEST_F(ListViewTest, ClicksSelectWithNotificationsTheParentMayRefuse) {
  HWND v = View(0);
  // The temporary string lives until the end of the whole call to Add, so the pointer stays good
  // while the item is inserted.
  for (int i = 0; i < 3; ++i) Add(v, i, ("star " + std::to_string(i)).c_str(), "1.0", i);
  g_lv.clear();
  ClickRow(v, 1);
  EXPECT_EQ(SendMessage(v, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  auto codes = Codes();
  ASSERT_GE(codes.size(), 3u);
  // The parent is asked before the change and told after it. The click itself is reported last,
  // when the selection is already made.
  EXPECT_EQ(codes[0], LVN_ITEMCHANGING);
  EXPECT_EQ(codes[1], LVN_ITEMCHANGED);
  EXPECT_EQ(g_lv[1].newState & LVIS_SELECTED, static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(codes.back(), NM_CLICK);
  ClickRow(v, 2, MK_CONTROL);
  EXPECT_EQ(SendMessage(v, LVM_GETSELECTEDCOUNT, 0, 0), 2) << "Ctrl adds to the selection";
  ClickRow(v, 0);
  EXPECT_EQ(SendMessage(v, LVM_GETSELECTEDCOUNT, 0, 0), 1) << "a plain click selects one item";
  g_refuseChange = true;
  // Item 0, selected by the click before, has to stay selected although item 2 was pressed.
  ClickRow(v, 2);
  EXPECT_EQ(SendMessage(v, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0) << "the parent refused";
  g_refuseChange = false;
  // The refusal also kept the focus on item 0, so Down leads to 1. The refusal must be lifted
  // first, or this move would be vetoed too.
  qvwin::InjectKey(VK_DOWN);
  qvwin::PumpMessages();
  EXPECT_EQ(SendMessage(v, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1) << "Down moves the focus";
  g_lv.clear();
  qvwin::InjectKey(VK_RETURN);
  qvwin::PumpMessages();
  auto after = Codes();
  // Enter may bring other notes, such as the key press itself, so the code is searched for and not
  // expected at a fixed place.
  EXPECT_NE(std::find(after.begin(), after.end(), LVN_ITEMACTIVATE), after.end()) << "Enter activates";
}

TEST_F(ListViewTest, HeaderClicksAndSorting) {
  HWND v = View(LVS_SORTASCENDING);
  // All three ask for row 0, but the style decides: Altair, Deneb, Vega. Vega's magnitude is
  // therefore found in row 2.
  Add(v, 0, "Vega", "0.03", 30);
  Add(v, 0, "Altair", "0.77", 10);
  Add(v, 0, "Deneb", "1.25", 20);
  EXPECT_EQ(Text(v, 0, 0), "Altair") << "a sorted list inserts in order";
  EXPECT_EQ(Text(v, 2, 1), "0.03") << "sub-items stay with their item";
  // The plus turns the captureless lambda into a function pointer, which can be cast to LPARAM. As
  // b - a is negative when a is larger, the parameters come out as 30, 20, 10.
  SendMessage(v, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+[](LPARAM a, LPARAM b, LPARAM) {
                return static_cast<int>(b - a);
              }));
  EXPECT_EQ(Text(v, 0, 0), "Vega") << "sorted by the callback on the parameters, descending";
  g_lv.clear();
  // In the host's coordinates: the view's position of 10, its edge of 2, then 180, which falls in
  // the second column's span of 120 to 240. Five pixels down is still in the header.
  POINT p{10 + 2 + 180, 10 + 2 + 5};  // the second column's header
  ClientToScreen(host_, &p);
  qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
  qvwin::PumpMessages();
  ASSERT_FALSE(g_lv.empty());
  EXPECT_EQ(g_lv[0].code, LVN_COLUMNCLICK);
  // For a column click the sub-item field holds the column's index.
  EXPECT_EQ(g_lv[0].sub, 1);
}

TEST_F(ListViewTest, ImagesAreDrawnWithTheirTransparentColour) {
  // A strip of two 4x4 images: red with a magenta corner, then blue.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(nullptr, 8, 4);
  HGDIOBJ old = SelectObject(mem, strip);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT a{0, 0, 4, 4}, b{4, 0, 8, 4};
  FillRect(mem, &a, red);
  FillRect(mem, &b, blue);
  SetPixel(mem, 0, 0, RGB(255, 0, 255));
  // The strip is taken out of the device context before the image list reads it, because a bitmap
  // still selected there may not be usable elsewhere.
  SelectObject(mem, old);
  DeleteDC(mem);
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2);
  // The strip is cut by the list's image width: 8 / 4 = 2 images. The answer is the index of the
  // first one added.
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  HDC dc = qvwin::CreateImageDC(10, 10);
  // Image 0 covers pixels 2 to 5 both ways, so (2, 2) is its magenta corner and (3, 3) its red
  // inside.
  ImageList_Draw(list, 0, dc, 2, 2, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255)) << "the transparent corner leaves the background";
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
  // Drawn at 6, the image ends at pixel 9, so this checks the last pixel of the blue image.
  ImageList_Draw(list, 1, dc, 6, 6, ILD_NORMAL);
  EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 255));
  DeleteDC(dc);
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  ImageList_Destroy(list);
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(strip);
}

// A strip of solid images of one size, one per colour.
HIMAGELIST SolidImages(int size, const std::vector<COLORREF>& colours) {
  const int n = static_cast<int>(colours.size());
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(nullptr, size * n, size);
  HGDIOBJ old = SelectObject(mem, strip);
  for (int k = 0; k < n; ++k) {
    HBRUSH b = CreateSolidBrush(colours[static_cast<size_t>(k)]);
    // Image k takes the columns from size * k up to, but not including, size * (k + 1). For
    // 16-pixel images the second covers 16 to 31.
    RECT r{size * k, 0, size * (k + 1), size};
    FillRect(mem, &r, b);
    DeleteObject(b);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24, n, 1);
  ImageList_Add(list, strip, nullptr);
  // The image list holds its own copy of the pixels, so the strip is no longer needed.
  DeleteObject(strip);
  return list;
}

// The icon view puts 32-pixel icons with their labels below in a grid of cells, left to
// right and then down; the small-icon view (the same control restyled) 16-pixel icons with
// the label at the right. Clicks, hit tests, arrow keys and scrolling follow the cells.
TEST_F(ListViewTest, IconViewsLayTheItemsOutInAGridOfCells) {
  HWND v = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL, 10, 10,
                          300, 200, host_, reinterpret_cast<HMENU>(4), nullptr, nullptr);
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  // Both sizes are set before the views are compared, as each view draws from its own list. A list
  // view without LVS_SHAREIMAGELISTS destroys its image lists itself, so the test does not.
  SendMessage(v, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(SolidImages(32, {red, blue})));
  SendMessage(v, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(SolidImages(16, {red, blue})));
  for (int k = 0; k < 40; ++k) {
    const std::string name = "Star " + std::to_string(k);
    // Even items get the red image and odd ones the blue, which the colour checks below rely on.
    LVITEM it{LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, k, 0, 0, 0, const_cast<char*>(name.c_str()), 0, k % 2, k, 0};
    SendMessage(v, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
  }
  RECT client;
  GetClientRect(v, &client);
  auto rect = [v](int i, LONG part) {
    RECT r{part, 0, 0, 0};
    EXPECT_TRUE(SendMessage(v, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
    return r;
  };
  // Prints the client area into a fresh image and reads one pixel, so the point must be in client
  // coordinates and inside the client area.
  auto pixel = [v, &client](POINT p) {
    HDC dc = qvwin::CreateImageDC(static_cast<int>(client.right), static_cast<int>(client.bottom));
    SendMessage(v, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
    const COLORREF c = GetPixel(dc, static_cast<int>(p.x), static_cast<int>(p.y));
    DeleteDC(dc);
    return c;
  };
  auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };

  for (const DWORD view : {static_cast<DWORD>(LVS_ICON), static_cast<DWORD>(LVS_SMALLICON)}) {
    SCOPED_TRACE(view == LVS_ICON ? "icon view" : "small-icon view");
    // Only the view type bits are replaced; the other styles, single selection among them, stay.
    SetWindowLongPtr(v, GWL_STYLE, (GetWindowLongPtr(v, GWL_STYLE) & ~LVS_TYPEMASK) | view);
    const int size = view == LVS_ICON ? 32 : 16;
    const RECT first = rect(0, LVIR_BOUNDS), second = rect(1, LVIR_BOUNDS);
    EXPECT_EQ(second.top, first.top);
    EXPECT_EQ(second.left, first.right);
    // The cells across the client area, then the next line.
    const int across = static_cast<int>(client.right / (first.right - first.left));
    ASSERT_GE(across, 2);
    const RECT below = rect(across, LVIR_BOUNDS);
    EXPECT_EQ(below.left, 0);
    EXPECT_EQ(below.top, first.bottom);
    // A line cut off at the bottom does not count towards a page.
    const int lines = static_cast<int>(client.bottom / (first.bottom - first.top));
    EXPECT_EQ(SendMessage(v, LVM_GETCOUNTPERPAGE, 0, 0), lines * across);
    // The icons of the view's size, in their item's colour; the label beside or below.
    const RECT icon0 = rect(0, LVIR_ICON), icon1 = rect(1, LVIR_ICON), label0 = rect(0, LVIR_LABEL);
    EXPECT_EQ(icon0.right - icon0.left, size);
    EXPECT_EQ(icon0.bottom - icon0.top, size);
    // The pass before ended scrolled down to item 39. This pixel can be red in the second pass
    // only if the new view shows its first items again.
    EXPECT_EQ(pixel(centre(icon0)), red);
    EXPECT_EQ(pixel(centre(icon1)), blue);
    if (view == LVS_ICON)
      EXPECT_GE(label0.top, icon0.bottom);
    else
      EXPECT_GE(label0.left, icon0.right);
    // Hit tests tell the icon from the label.
    LVHITTESTINFO hit{};
    // The centres of the two parts are used, so that the test does not depend on where exactly
    // icon and label meet.
    hit.pt = centre(rect(2, LVIR_ICON));
    EXPECT_EQ(SendMessage(v, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEMICON));
    hit.pt = centre(rect(2, LVIR_LABEL));
    EXPECT_EQ(SendMessage(v, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    // A click on item 3's icon selects it; the right arrow goes to 4, the down arrow a line on.
    POINT p = centre(rect(3, LVIR_ICON));
    ClientToScreen(v, &p);
    qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
    qvwin::PumpMessages();
    EXPECT_EQ(SendMessage(v, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
    // In a single-selection view the arrows take the selection along with the focus. Down adds one
    // line's worth of items: with 3 across, 4 becomes 7.
    SendMessage(v, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(SendMessage(v, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4);
    SendMessage(v, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessage(v, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4 + across);
    // The last item brought into view scrolls by whole lines: its cell is inside the client area.
    SendMessage(v, LVM_ENSUREVISIBLE, 39, FALSE);
    // Asked again after scrolling, because item rectangles move with the view. FALSE above means
    // that a partly visible item is not enough.
    const RECT last = rect(39, LVIR_BOUNDS);
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, client.bottom);
    // 39 is odd, hence blue. This also shows that the drawing has scrolled along with the
    // rectangles.
    EXPECT_EQ(pixel(centre(rect(39, LVIR_ICON))), blue);
  }
  DestroyWindow(v);
}

}  // namespace
