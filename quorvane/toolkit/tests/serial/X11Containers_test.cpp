// The containers on a real X server: a floating panel with folders (one nested, a framed
// label below them), a tab control, a scroll view, control groups, a virtual list of
// 100,000 rows, a list box, a list view in report view, a group box and an image box.
// Screenshots from the X server show each as a user sees it; clicks, drags and keys go
// through XTest, and the test checks what the panel received.
//
// Screenshots left in the build folder: x11_containers.png, x11_containers_folded.png (the
// outer folder closed), x11_containers_tab2.png (the second tab). Without DISPLAY (outside
// xvfb-run) the test is skipped.
#include <cstdio>

#include "CLList.h"
#include "ControlGroups.h"
#include "MFolder.h"
#include "MImageBox.h"
#include "MListBox.h"
#include "MListCtrl.h"
#include "ScrollView.h"
#include "TabControl.h"
#include "TestPictures.h"
#include "ToolkitTest.h"
#include "X11Test.h"

using namespace toolkit_test;
using namespace x11_test;

namespace {

const char* const kShot = QUORVANE_TEST_BINARY_DIR "/x11_containers.png";
const char* const kFolded = QUORVANE_TEST_BINARY_DIR "/x11_containers_folded.png";
const char* const kTab2 = QUORVANE_TEST_BINARY_DIR "/x11_containers_tab2.png";
constexpr long kRows = 100000;

class Rows : public IndexQuery {
public:
    long GetCount() override { return kRows; }
    long GetText(char* buffer, long size, long index) override {
        if (index < 0 || index >= kRows) {
            buffer[0] = '\0';
            return -1;
        }
        return std::snprintf(buffer, static_cast<std::size_t>(size), "Object %06ld", index);
    }
    long GetItem(void*, long, long) override { return 0; }
    long Find(const char*) override { return kRows; }
};

// The panel: records commands (as ToolkitTest's panel does) and the keys its list box
// passes up.
class ContainersPanel : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM)
            keys.push_back({msg, LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
        if (msg == WM_COMMAND)
            notices.push_back({wParam, reinterpret_cast<HWND>(lParam)});
        return RecordingPanel::WindowProc(msg, wParam, lParam);
    }
    struct KeyNotice {
        UINT msg;
        UINT key;
        HWND from;
    };
    struct Notice {
        WPARAM w;
        HWND from;
    };
    std::vector<KeyNotice> keys;
    std::vector<Notice> notices;
};

std::vector<CRect> Rects(RecordingPanel& panel) {
    std::vector<CRect> out;
    for (CWnd* c : panel.GetControls())
        out.push_back(ScreenRect(c));
    out.push_back(ScreenRect(&panel));
    return out;
}

CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

CRect Shifted(CRect r, POINT by) {
    r.OffsetRect(by);
    return r;
}

}  // namespace

TEST_F(ToolkitTest, ContainersOnTheXServer) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;  // made before the display was chosen
    host = nullptr;
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    WritePicture(QUORVANE_TEST_BINARY_DIR "/testinstall/media/containers101.png");

    ContainersPanel panel(nullptr, "media:layouts:containers.ldf");
    ASSERT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    panel.ParentControlsToFrames();
    // The folders' icon strip: open cells green, closed cells red (as a panel lends its
    // background bitmap).
    CBitmap strip;
    MakeIconStrip(strip);
    auto* outer = dynamic_cast<QVGUI::MFolder*>(panel.FindControl(1001));
    auto* inner = dynamic_cast<QVGUI::MFolder*>(panel.FindControl(1003));
    auto* tab = dynamic_cast<QVGUI::TabControl*>(panel.FindControl(1101));
    auto* view = dynamic_cast<QVGUI::ScrollView*>(panel.FindControl(1102));
    auto* listBox = dynamic_cast<QVGUI::MListBox*>(panel.FindControl(1103));
    auto* listView = dynamic_cast<QVGUI::MListCtrl*>(panel.FindControl(1104));
    auto* image = dynamic_cast<QVGUI::MImageBox*>(panel.FindControl(1106));
    ASSERT_TRUE(outer && inner && tab && view && listBox && listView && image);
    for (auto* f : {outer, inner}) {
        f->SetAuxValue(&strip);
        f->Invalidate();
    }
    for (const char* name : {"Aldebaran", "Betelgeuse", "Capella"})
        listBox->AddString(name);
    listView->InsertColumn(0, "Planet", LVCFMT_LEFT, 90);
    listView->InsertColumn(1, "Magnitude", LVCFMT_LEFT, 80);
    const char* planets[][2] = {{"Venus", "-4.2"}, {"Jupiter", "-2.3"}, {"Saturn", "0.6"}};
    for (int i = 0; i < 3; ++i) {
        listView->InsertItem(i, planets[i][0]);
        listView->SetItemText(i, 1, planets[i][1]);
    }
    Rows rows;
    CLList list;
    ASSERT_TRUE(list.CreateList(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, CRect(760, 5, 1000, 310),
                                &panel, 1301));
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(panel.GetFontList()[1]->GetSafeHandle()), 0);
    list.SetDataSource(&rows, 2);
    // Groups of the three buttons.
    QVGUI::CtrlGroup records[3];
    const char* names[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) {
        const long id = 1201 + i;
        records[i].Init(&panel, &id, 1, 110 + 24 * i, names[i]);
    }
    QVGUI::ControlGroups groups;
    groups.Add(&panel, records, 3);

    Settle(dpy, 300);
    const Window x = FindNamed(dpy, DefaultRootWindow(dpy), "Containers");
    ASSERT_NE(x, 0u);
    // Other tests show windows on the same server at the same time (above this panel's
    // strip of the screen): ours goes on top before each look and each click all the same.
    auto front = [&] {
        XRaiseWindow(dpy, x);
        Settle(dpy, 120);
    };
    front();
    list.SetFocus();
    Settle(dpy, 300);

    // ---- the face of every control
    const CRect window = ScreenRect(&panel);
    Screenshot shot;
    const CRect icon = ScreenRect(outer);
    for (int i = 0; i < 50; ++i) {
        front();
        ASSERT_TRUE(shot.Take(dpy, window));
        if (shot.At(icon.left + 4, icon.top + 6) == kOpenIcon)
            break;
        Settle(dpy, 100);
    }
    ASSERT_TRUE(shot.SavePng(kShot));
    EXPECT_EQ(shot.At(icon.left + 4, icon.top + 6), kOpenIcon) << "open-state icon cell of the folder";
    EXPECT_EQ(shot.At(icon.right - 1, icon.top + 40), RGB(255, 255, 255)) << "the folder's etched frame";
    EXPECT_EQ(shot.At(icon.right - 2, icon.top + 40), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(shot.At(icon.right - 10, icon.top + 5), ::GetSysColor(COLOR_BTNSHADOW)) << "etched line";
    EXPECT_EQ(shot.At(icon.right - 10, icon.top + 6), RGB(255, 255, 255));
    // The current tab stands 2 pixels higher than the other.
    const CRect tabs = ScreenRect(tab);
    const CRect t0 = Shifted(tab->TabRects()[0], tabs.TopLeft()), t1 = Shifted(tab->TabRects()[1], tabs.TopLeft());
    EXPECT_EQ(shot.At(t0.left + 10, t0.top), RGB(255, 255, 255));
    EXPECT_EQ(shot.At(t1.left + 10, t1.top + 2), RGB(255, 255, 255));
    EXPECT_NE(shot.At(t1.left + 10, t1.top), RGB(255, 255, 255));
    // The scroll view's bars, the list box's disabled bar (its three rows fit).
    EXPECT_NE(view->GetStyle() & WS_VSCROLL, 0u);
    EXPECT_NE(view->GetStyle() & WS_HSCROLL, 0u);
    EXPECT_TRUE(qvwin::ScrollBarDisabled(listBox->GetSafeHwnd(), SB_VERT));
    // The virtual list's selected row (0, 0, 128) with its focus rectangle.
    const CRect lr = ScreenRect(&list);
    CRect listClient;
    list.GetClientRect(&listClient);
    list.ClientToScreen(&listClient);
    const int rh = static_cast<int>(list.GetRowHeight());
    const CRect selected(listClient.left, listClient.top + 2 * rh, listClient.right, listClient.top + 3 * rh);
    EXPECT_GT(shot.Count(selected, RGB(0, 0, 128), 0), selected.Width() * rh / 3) << "the selected row";
    const CRect topEdge(selected.left, selected.top, selected.right, selected.top + 1);
    EXPECT_GT(topEdge.Width() - shot.Count(topEdge, RGB(0, 0, 128), 0), topEdge.Width() / 4) << "its focus rectangle";
    // The image centred at its natural size: blue frame from x = 50 to x = 150 of the box.
    CRect ic;
    image->GetClientRect(&ic);
    image->ClientToScreen(&ic);
    const CRect dest = Shifted(QVGUI::MImageBox::DestinationFor(CRect(0, 0, ic.Width(), ic.Height()), 101, 41), ic.TopLeft());
    EXPECT_EQ(shot.At(dest.left, dest.top), RGB(0, 0, 255)) << "the image's left edge";
    EXPECT_EQ(shot.At(dest.right - 1, dest.bottom - 1), RGB(0, 0, 255)) << "its last column";
    EXPECT_NE(shot.At(dest.left - 1, dest.top), RGB(0, 0, 255));
    EXPECT_NE(shot.At(dest.right, dest.bottom - 1), RGB(0, 0, 255));
    EXPECT_EQ(shot.At(Centre(dest).x, Centre(dest).y), RGB(255, 0, 0));

    // ---- the folder's icon clicked twice
    const std::vector<CRect> before = Rects(panel);
    const CRect framedBefore = ScreenRect(panel.FindControl(1007));
    const long height = panel.GetHeight();
    front();
    Click(dpy, icon.left + 4, icon.top + 6);
    EXPECT_EQ(outer->IsClosed(), 1);
    EXPECT_EQ(panel.GetHeight(), height - (100 - outer->GetHeaderHeight()));
    EXPECT_FALSE(inner->IsWindowVisible());
    const CRect framed = ScreenRect(panel.FindControl(1007));
    EXPECT_EQ(framed.top, framedBefore.top - (100 - outer->GetHeaderHeight())) << "the framed label moved with its frame";
    front();
    ASSERT_TRUE(shot.Take(dpy, ScreenRect(&panel)));
    ASSERT_TRUE(shot.SavePng(kFolded));
    EXPECT_EQ(shot.At(icon.left + 4, icon.top + 6), kClosedIcon) << "closed-state icon cell";
    front();
    Click(dpy, icon.left + 4, icon.top + 6);
    EXPECT_EQ(outer->IsClosed(), 0);
    EXPECT_EQ(Rects(panel), before) << "every rectangle back";
    EXPECT_EQ(panel.GetHeight(), height);

    // ---- the tabs: the second, then the disabled first
    panel.notices.clear();
    front();
    Click(dpy, Centre(t1).x, Centre(t1).y);
    EXPECT_EQ(tab->CurrentItem(), 1);
    ASSERT_EQ(panel.notices.size(), 1u);
    EXPECT_EQ(panel.notices[0].w, 1101u);
    EXPECT_EQ(panel.notices[0].from, tab->FindPageById(621)->GetSafeHwnd()) << "the notice carries the page";
    front();
    ASSERT_TRUE(shot.Take(dpy, ScreenRect(&panel)));
    ASSERT_TRUE(shot.SavePng(kTab2));
    EXPECT_EQ(shot.At(t1.left + 10, t1.top), RGB(255, 255, 255)) << "the second tab now stands higher";
    EXPECT_TRUE(tab->FindPageById(621)->IsWindowVisible());
    tab->EnableItem(tab->FindPageById(611), false);
    panel.notices.clear();
    front();
    Click(dpy, Centre(t0).x, Centre(t0).y);
    EXPECT_EQ(tab->CurrentItem(), 1) << "a disabled tab keeps the selection";
    ASSERT_EQ(panel.notices.size(), 1u) << "and still tells the owner";
    EXPECT_EQ(panel.notices[0].from, tab->FindPageById(621)->GetSafeHwnd());

    // ---- the scroll view's vertical thumb dragged to the end
    const CRect vr = ScreenRect(view);
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    const int bx = vr.right - 2 - bar / 2;
    front();
    Drag(dpy, CPoint(bx, vr.top + 2 + bar + 3), CPoint(bx, vr.bottom + 60));
    EXPECT_EQ(view->m_vOffset, 200 - 100) << "content height - view height";
    CRect content = ScreenRect(view->GetContent());
    CRect viewClient;
    view->GetClientRect(&viewClient);
    view->ClientToScreen(&viewClient);
    EXPECT_EQ(content.top, viewClient.top - 100);

    // ---- the virtual list: a click, a double click, End, Home, the thumb to the bottom
    panel.notices.clear();
    const int rowX = listClient.left + 30;
    front();
    Click(dpy, rowX, listClient.top + 5 * rh + rh / 2);
    EXPECT_EQ(list.GetCurSel(), 5);
    DoubleClick(dpy, rowX, listClient.top + 5 * rh + rh / 2);
    std::vector<int> codes;
    for (const auto& n : panel.notices)
        if (LOWORD(n.w) == 1301)
            codes.push_back(HIWORD(n.w));
    EXPECT_EQ(codes, (std::vector<int>{1, 2})) << "a click selects (1), the double click on it opens (2)";
    front();
    Key(dpy, XK_End);
    EXPECT_EQ(list.GetCurSel(), kRows - 1);
    EXPECT_EQ(list.GetTopRow(), kRows - list.GetRowsFull());
    Key(dpy, XK_Home);
    EXPECT_EQ(list.GetTopRow(), 0);
    const int lx = lr.right - 2 - bar / 2;
    front();
    Drag(dpy, CPoint(lx, lr.top + 2 + bar + 3), CPoint(lx, lr.bottom + 80));
    EXPECT_EQ(list.GetTopRow(), kRows - list.GetRowsFull()) << "the thumb reaches the last rows";
    EXPECT_EQ(list.GetCurSel(), 0) << "scrolling leaves the selection";

    // ---- typing into the list box
    const CRect box = ScreenRect(listBox);
    front();
    Click(dpy, box.left + 20, box.top + 8);
    panel.keys.clear();
    Key(dpy, XK_b);
    Key(dpy, XK_Down);
    bool sawDown = false;
    for (const auto& k : panel.keys)
        sawDown |= k.msg == WM_VKEYTOITEM && k.key == VK_DOWN && k.from == listBox->GetSafeHwnd();
    EXPECT_TRUE(sawDown) << "the list box passes its keys to the panel (LBS_WANTKEYBOARDINPUT)";
    EXPECT_FALSE(panel.keys.empty());

    // ---- a group collapsed and expanded through the set
    const CRect two = ScreenRect(panel.FindControl(1202));
    groups.Toggle("one", false);
    EXPECT_EQ(ScreenRect(panel.FindControl(1202)).top, two.top - 22);
    groups.Toggle("ONE", true);
    EXPECT_EQ(ScreenRect(panel.FindControl(1202)), two);
    XCloseDisplay(dpy);
}
