// A floating panel from a compiled layout on a real X server: it appears as a top-level
// window, a screenshot taken from the X server shows its face, texts and buttons where
// the layout puts them, and a click injected through the X server (XTest) on a push
// button reaches the panel as WM_COMMAND with the button's id.
//
// A modal panel on the X server: it opens as a window of its own, its print view writes
// the content's page into a PDF file, and Escape pressed through the X server closes it.
//
// Buttons and menus on the X server: a floating panel with an image button of lent cells,
// raised faces, pop-up buttons, a drop list, a filter pop-up and filter radios, masters and
// a flat button, driven through XTest; the owner-drawn menus opened on the screen.
//
// The screenshots are left in the build folder as x11_floating_panel.png,
// x11_buttons_menus.png and x11_owner_menu.png, the printed page as x11_modal_print.pdf.
// Without DISPLAY (outside xvfb-run) the tests are skipped.
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "CModalPanel.h"
#include "CmdDispatcher.h"
#include "PdfPages.h"
#include "ToolkitTest.h"
#include "mfc/CWinApp.h"
#include "CMenuListBox.h"
#include "CPanPopupButton.h"
#include "CmdIds.h"
#include "Command.h"
#include "FilterPopButton.h"
#include "FilterRadio.h"
#include "GetMagStandIn.h"
#include "ImageButton.h"
#include "ImgPopButton.h"
#include "LocModMenu.h"
#include "MasterControl.h"
#include "NPMenu_b.h"
#include "PayloadTypes.h"
#include "QV4Strings.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "win/frame.h"

#include "X11Test.h"  // Xlib after the test framework

using namespace toolkit_test;
using namespace x11_test;

namespace {

const char* const kScreenshot = QUORVANE_TEST_BINARY_DIR "/x11_floating_panel.png";
const char* const kModalPdf = QUORVANE_TEST_BINARY_DIR "/x11_modal_print.pdf";

}  // namespace

TEST_F(ToolkitTest, FloatingPanelOnTheXServer) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;  // made before the display was chosen
    host = nullptr;
    ::Display* dpy = x11_test::OpenServer();
    ASSERT_NE(dpy, nullptr);

    RecordingPanel panel(nullptr, "media:layouts:floating.ldf");
    ASSERT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    Settle(dpy, 300);
    // Other tests may show windows on the same server at the same time: ours goes on top.
    const Window x = FindNamed(dpy, DefaultRootWindow(dpy), "Test panel");
    EXPECT_NE(x, 0u) << "the panel is a top-level X window with its caption as name";
    if (x != 0)
        XRaiseWindow(dpy, x);
    Settle(dpy, 300);

    const CRect window = ScreenRect(&panel);
    EXPECT_EQ(window.left, 640) << "at the layout's place on the screen";
    EXPECT_EQ(window.top, 480);
    // Wait (up to 5 s on a busy machine) until the server shows the yellow label.
    const CRect yellow = ScreenRect(panel.FindControl(102));
    Screenshot shot;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(shot.Take(dpy, window));
        if (shot.At(yellow.left + 1, yellow.top + 1) == RGB(255, 255, 0))
            break;
        Settle(dpy, 100);
    }
    ASSERT_TRUE(shot.SavePng(kScreenshot));

    // The panel face: a client point that no control covers.
    CRect client;
    panel.GetClientRect(&client);
    CPoint face(client.right - 10, client.bottom - 10);
    panel.ClientToScreen(&face);
    EXPECT_EQ(shot.At(face.x, face.y), ::GetSysColor(COLOR_BTNFACE)) << "the panel face";

    // The first label: black text on the face; the second: blue text on yellow.
    const CRect hello = ScreenRect(panel.FindControl(101));
    EXPECT_GT(shot.Count(hello, RGB(0, 0, 0), 70), 20) << "text of the first label";
    EXPECT_GT(shot.Count(hello, ::GetSysColor(COLOR_BTNFACE), 0), hello.Width() * hello.Height() / 2);
    const CRect blue = ScreenRect(panel.FindControl(102));
    EXPECT_GT(shot.Count(blue, RGB(255, 255, 0), 0), blue.Width() * blue.Height() / 2) << "yellow background";
    EXPECT_GT(shot.Count(blue, RGB(0, 0, 255), 90), 10) << "blue text";
    EXPECT_EQ(shot.At(blue.left, blue.top), RGB(255, 255, 0)) << "the label starts where the layout puts it";
    EXPECT_EQ(shot.At(blue.left - 1, blue.top), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(shot.At(blue.right - 1, blue.bottom - 1), RGB(255, 255, 0));
    EXPECT_EQ(shot.At(blue.right, blue.bottom), ::GetSysColor(COLOR_BTNFACE));
    CPoint layoutCorner(10, 40);  // the label's left and top in the layout
    panel.ClientToScreen(&layoutCorner);
    EXPECT_EQ(CPoint(blue.left, blue.top), layoutCorner);

    // The buttons: a frame darker than the face around a face-coloured middle with text.
    for (long id : {201L, 202L}) {
        const CRect button = ScreenRect(panel.FindControl(id));
        const CRect inner(button.left + 4, button.top + 4, button.right - 4, button.bottom - 4);
        EXPECT_GT(shot.Count(inner, ::GetSysColor(COLOR_BTNFACE), 0), inner.Width() * inner.Height() / 2) << id;
        EXPECT_GT(shot.Count(inner, RGB(0, 0, 0), 100), 3) << "caption of button " << id;
        const CRect bottomEdge(button.left + 2, button.bottom - 2, button.right - 2, button.bottom);
        EXPECT_GT(shot.Count(bottomEdge, ::GetSysColor(COLOR_BTNSHADOW), 40) + shot.Count(bottomEdge, RGB(0, 0, 0), 40),
                  bottomEdge.Width()) << "shadowed edge of button " << id;
    }

    // A click through the X server on the OK button.
    const CRect ok = ScreenRect(panel.FindControl(201));
    XTestFakeMotionEvent(dpy, -1, ok.left + ok.Width() / 2, ok.top + ok.Height() / 2, 0);
    XTestFakeButtonEvent(dpy, 1, 1, 0);
    XTestFakeButtonEvent(dpy, 1, 0, 0);
    XFlush(dpy);
    for (int i = 0; i < 500 && panel.commands.empty(); ++i)
        Settle(dpy, 10);
    EXPECT_EQ(panel.commands, std::vector<int>{201}) << "WM_COMMAND with the button's id";
    XCloseDisplay(dpy);
}

TEST_F(ToolkitTest, ModalPanelOnTheXServerPrintsAndClosesOnEscape) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;  // made before the display was chosen
    host = nullptr;
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    host = new CWnd;
    host->CreateEx(0, nullptr, "modal host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr);
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    CWinApp app{"toolkit test"};
    app.m_pMainWnd = host;
    std::remove(kModalPdf);
    qvwin::SetPrintDialogHook([](PRINTDLG& pd) {
        pd.setup.outputPath = kModalPdf;
        return true;
    });

    CmdDisp::CmdDispatcher dispatcher;
    QVGUI::CModalPanel dialog(host, "media:layouts:modal.ldf", &dispatcher, 5, 145);
    bool shown = false;
    bool printed = false;
    ModalScript script(dpy, std::chrono::seconds(10));
    script.OnWindow("the modal panel on the X server", [&] { return dialog.GetSafeHwnd(); }, [&](HWND h) {
        shown = true;
        printed = dialog.PrintContent(dialog.GetContent());
        // Keys go to the X window under the pointer (no window manager gives the focus).
        XRaiseWindow(dpy, qvwin::NativeWindow(h));
        CRect r;
        dialog.GetWindowRect(&r);
        XTestFakeMotionEvent(dpy, -1, r.left + r.Width() / 2, r.top + r.Height() / 2, 0);
        XSync(dpy, 0);
        const KeyCode escape = XKeysymToKeycode(dpy, XK_Escape);
        XTestFakeKeyEvent(dpy, escape, 1, 0);
        XTestFakeKeyEvent(dpy, escape, 0, 0);
        XFlush(dpy);
    });
    script.Start();
    const INT_PTR result = dialog.DoModal();
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    qvwin::SetPrintDialogHook(nullptr);
    app.m_pMainWnd = nullptr;
    XCloseDisplay(dpy);

    EXPECT_TRUE(shown) << "the modal panel was an X window of its own";
    EXPECT_EQ(result, IDCANCEL) << "Escape through the X server closes it";
    ASSERT_NE(dialog.GetContent(), nullptr);
    EXPECT_EQ(dialog.GetContent()->m_dispatcher, &dispatcher);
    EXPECT_TRUE(printed);
    EXPECT_EQ(PdfPageCount(kModalPdf), 1) << "the content's one page";
    EXPECT_TRUE(host->IsWindowEnabled());
}

// ---------------------------------------------------------------- buttons and menus

namespace {

const char* const kButtonsShot = QUORVANE_TEST_BINARY_DIR "/x11_buttons_menus.png";
const char* const kOwnerMenuShot = QUORVANE_TEST_BINARY_DIR "/x11_owner_menu.png";

// The engine's side of the filter pop-up: records the values it is sent (command 106).
struct ValueRecorder {
    long OnRequest(unsigned long, CmdDisp::CmdData* data) {
        auto* command = dynamic_cast<CmdDisp::Command*>(data);
        if (command == nullptr || command->m_innerId != CmdDisp::CmdModifyElement)
            return 1;
        if (auto* e = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ElementModifier>*>(command->m_payload))
            values.push_back({e->m_value.value0, e->m_value.index});
        return 0;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> values;  // value, kind
};

// The buttons panel: plays a filter sheet's part for its masters and radios,
// fills the drop list of 404, lends its bitmap (three 40 x 20 cells: red, green, blue) to
// 401 and holds a flat pop-up button (420).
class ButtonsPanel : public QVGUI::BasePanel {
public:
    ButtonsPanel(CWnd* parent, const char* path) : BasePanel(parent, path) {}

    void Prepare() {
        CClientDC screen(this);
        cells.CreateCompatibleBitmap(&screen, 40, 60);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&cells);
        dc.FillSolidRect(0, 0, 40, 20, RGB(255, 0, 0));
        dc.FillSolidRect(0, 20, 40, 20, RGB(0, 255, 0));
        dc.FillSolidRect(0, 40, 40, 20, RGB(0, 0, 255));
        dc.SelectObject(old);
        dynamic_cast<Reanimation::Reader*>(FindControl(401))->SetAuxValue(&cells);
        auto* zone = dynamic_cast<QVGUI::ImgPopButton*>(FindControl(404));
        zone->SetDropList(true);
        zone->SetCaptionFromWindowText(true);
        flat = new CPanPopupButton;
        flat->Create(420, this, 280, 120, 120, 22, true);
        flat->SetWindowText("Names");
        flat->ShowWindow(SW_SHOW);
        // As a filter sheet: the masters find their dependants, the first radio is selected.
        for (CWnd* control : m_controls)
            if (auto* master = dynamic_cast<QVGUI::MasterControl*>(control))
                if (dynamic_cast<Reanimation::Reader*>(control)->m_master != 0)
                    master->UpdateDependants(&m_controls, nullptr);
        SelectRadio(406);
        Invalidate(TRUE);
        UpdateWindow();
    }
    // AttachDispatcher: as a sheet, the panel passes its dispatcher on to its controls.
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override {
        BasePanel::AttachDispatcher(dispatcher, context);
        for (CWnd* control : m_controls)
            if (auto* reader = dynamic_cast<Reanimation::Reader*>(control))
                reader->AttachDispatcher(dispatcher, context);
    }
    void SelectRadio(int id) {
        for (CWnd* control : m_controls)
            if (auto* radio = dynamic_cast<QVGUI::FilterRadio*>(control)) {
                if (radio->GetDlgCtrlID() == id)
                    radio->Select();
                else if (radio->m_state == 1)
                    radio->Deselect();
            }
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == CPanPopupButton::kPopupRequest)
            requests.push_back(wParam);
        return BasePanel::WindowProc(msg, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        commands.push_back({id, lParam});
        CWnd* control = FindControl(id);
        if (auto* master = dynamic_cast<QVGUI::MasterControl*>(control))
            master->ApplyToDependants();
        if (dynamic_cast<QVGUI::FilterRadio*>(control) != nullptr)
            SelectRadio(id);
        if (id == 404 && lParam >= 0 && lParam < static_cast<LPARAM>(kZones.size()))
            control->SetWindowText(kZones[static_cast<std::size_t>(lParam)]);
        return BasePanel::OnCommand(wParam, lParam);
    }
    bool FillDropList(CWnd* list, int ctrlId, RECT buttonRect) override {
        auto* drop = dynamic_cast<QVGUI::CMenuListBox*>(list);
        const RECT anchor{buttonRect.left, buttonRect.bottom, buttonRect.right, buttonRect.bottom + 150};
        if (drop == nullptr || !drop->Popup(FindControl(ctrlId), &anchor, false))
            return false;
        for (const char* zone : kZones)
            drop->AddString(zone);
        dropList = drop;
        return true;
    }

    static inline const std::vector<const char*> kZones = {"UT-3", "UT-2", "UT-1", "UT+1", "UT+2", "UT+3", "UT+4",
                                                            "UT+5", "UT+6", "UT+7", "UT+8", "UT+9", "UT+10"};
    CBitmap cells;
    CPanPopupButton* flat = nullptr;
    QVGUI::CMenuListBox* dropList = nullptr;
    std::vector<std::pair<int, LPARAM>> commands;
    std::vector<WPARAM> requests;
};

class XInput {
public:
    explicit XInput(::Display* d) : dpy(d) {}
    void Move(int x, int y) {
        XTestFakeMotionEvent(dpy, -1, x, y, 0);
        XFlush(dpy);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(dpy, 1, down ? 1 : 0, 0);
        XFlush(dpy);
    }
    void Click(int x, int y) {
        Move(x, y);
        Button(true);
        Button(false);
    }
    void Key(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(dpy, sym);
        XTestFakeKeyEvent(dpy, code, 1, 0);
        XTestFakeKeyEvent(dpy, code, 0, 0);
        XFlush(dpy);
    }
    ::Display* dpy;
};

CPoint Centre(const CRect& r) { return CPoint(r.left + r.Width() / 2, r.top + r.Height() / 2); }

// Waits (up to 5 s) until done() holds, letting both sides run.
template <class F>
bool WaitFor(::Display* dpy, F done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        Settle(dpy, 10);
    }
    return done();
}

bool Near(COLORREF a, COLORREF b, int tol) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

class X11ButtonsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ClassCreatorTable::Clear();
        ClassCreatorTable::PushBack(Reanimation::FourCC("gmag"), &GetMagStandIn::FromLayout);
        RegisterTestClasses();
    }
    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        ToolkitTest::TearDown();
    }
};

}  // namespace

TEST_F(X11ButtonsTest, ButtonsPopUpsAndMastersOnTheXServer) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;
    host = nullptr;
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    XInput input(dpy);

    auto* panel = new ButtonsPanel(nullptr, "media:layouts:buttons.ldf");
    ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
    ValueRecorder engine;
    CmdDisp::CmdDispatcher dispatcher;
    dispatcher.Insert(CmdDisp::CmdEngineRequest, new CmdDisp::THandlesrItem<ValueRecorder>(
                                                     CmdDisp::CmdEngineRequest, &engine, &ValueRecorder::OnRequest));
    panel->AttachDispatcher(&dispatcher, 3);
    panel->Prepare();
    Settle(dpy, 300);
    if (const Window x = FindNamed(dpy, DefaultRootWindow(dpy), "Buttons and menus"))
        XRaiseWindow(dpy, x);
    Settle(dpy, 300);

    auto rectOf = [&](int id) { return ScreenRect(panel->FindControl(id)); };
    const CRect window = ScreenRect(panel);
    Screenshot shot;
    const CRect cellButton = rectOf(401);
    ASSERT_TRUE(WaitFor(dpy, [&] {
        return shot.Take(dpy, window) && shot.At(cellButton.left + 2, cellButton.top + 2) == RGB(255, 0, 0);
    })) << "the normal cell of the lent bitmap";
    ASSERT_TRUE(shot.SavePng(kButtonsShot));
    EXPECT_EQ(shot.Count(cellButton, RGB(255, 0, 0), 0), cellButton.Width() * cellButton.Height());
    // The raised face: light top-left, dark bottom-right, the arrow only with coordinates.
    const CRect face = rectOf(402), popup = rectOf(403);
    EXPECT_EQ(shot.At(face.left, face.top), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(shot.At(face.right - 1, face.bottom - 1), ::GetSysColor(COLOR_3DDKSHADOW));
    const CRect arrow(popup.right - 12, popup.top + (popup.Height() - 5) / 2, popup.right - 4,
                      popup.top + (popup.Height() - 5) / 2 + 4);
    EXPECT_EQ(shot.Count(arrow, ::GetSysColor(COLOR_3DDKSHADOW), 0), 7 + 5 + 3 + 1) << "the face arrow";
    const CRect faceArrow(face.right - 12, face.top + (face.Height() - 5) / 2, face.right - 4,
                          face.top + (face.Height() - 5) / 2 + 4);
    EXPECT_EQ(shot.Count(faceArrow, ::GetSysColor(COLOR_3DDKSHADOW), 0), 0) << "no arrow without coordinates";
    const CRect stars = rectOf(406), planets = rectOf(407);
    EXPECT_EQ(shot.At(stars.left + 2, stars.top + 2), RGB(0, 0, 128)) << "the selected radio's band";
    EXPECT_EQ(shot.At(planets.left + 2, planets.top + 2), RGB(223, 223, 223)) << "an unselected radio's band";
    EXPECT_GT(shot.Count(stars, RGB(223, 223, 223), 40), 5) << "light text on the selected band";

    // A mode-0 image button clicked.
    const CPoint c401 = Centre(cellButton);
    input.Click(c401.x, c401.y);
    EXPECT_TRUE(WaitFor(dpy, [&] { return !panel->commands.empty(); }));
    ASSERT_FALSE(panel->commands.empty());
    EXPECT_EQ(panel->commands.back(), (std::pair<int, LPARAM>{401, 0}));

    // Pressed and dragged off: no click.
    panel->commands.clear();
    const CPoint c402 = Centre(face);
    input.Move(c402.x, c402.y);
    input.Button(true);
    EXPECT_TRUE(WaitFor(dpy, [&] { return dynamic_cast<QVGUI::ImageButton*>(panel->FindControl(402))->m_state == 1; }));
    input.Move(c402.x, c402.y + 200);
    Settle(dpy, 100);
    input.Button(false);
    Settle(dpy, 200);
    EXPECT_TRUE(panel->commands.empty()) << "released off the button: no command";
    EXPECT_EQ(dynamic_cast<QVGUI::ImageButton*>(panel->FindControl(402))->m_state, 0);

    // The pop-up: its second item clicked in the menu on the screen.
    {
        ModalScript pick(dpy);
        pick.OnNewMenu("the pop-up's menu", [&](HWND menu) {
            CRect r;
            ::GetWindowRect(menu, &r);
            const int row = (r.Height() - 6) / 3;
            input.Click(r.left + 20, r.top + 3 + 1 * row + row / 2);
        });
        pick.Start();
        const CPoint p = Centre(popup);
        input.Click(p.x, p.y);
        EXPECT_TRUE(WaitFor(dpy, [&] { return !panel->commands.empty(); }));
        pick.Stop();
        EXPECT_TRUE(pick.Finished()) << pick.Failure();
    }
    ASSERT_FALSE(panel->commands.empty());
    EXPECT_EQ(panel->commands.back(), (std::pair<int, LPARAM>{403, 1})) << "the parent gets the second item";
    char caption[64] = {};
    std::uint32_t index = 0;
    EXPECT_TRUE(dynamic_cast<QVGUI::ImgPopButton*>(panel->FindControl(403))->GetCaption(&index, caption));
    EXPECT_STREQ(caption, "Moon") << "the caption follows";

    // The drop list: row 3 under the pointer, then clicked.
    panel->commands.clear();
    const CPoint c404 = Centre(rectOf(404));
    input.Click(c404.x, c404.y);
    ASSERT_TRUE(WaitFor(dpy, [&] { return panel->dropList != nullptr; }));
    Settle(dpy, 100);
    CRect list;
    panel->dropList->GetWindowRect(&list);
    const int rowHeight = panel->dropList->GetItemHeight(0);
    input.Move(list.left + 20, list.top + 3 * rowHeight + rowHeight / 2);
    EXPECT_TRUE(WaitFor(dpy, [&] { return panel->dropList->GetCurSel() == 3; })) << "hover selects row 3";
    input.Click(list.left + 20, list.top + 3 * rowHeight + rowHeight / 2);
    EXPECT_TRUE(WaitFor(dpy, [&] { return !panel->commands.empty(); }));
    ASSERT_FALSE(panel->commands.empty());
    EXPECT_EQ(panel->commands.back(), (std::pair<int, LPARAM>{404, 3}));
    char zone[32] = {};
    panel->FindControl(404)->GetWindowText(zone, sizeof zone);
    EXPECT_STREQ(zone, "UT+1");

    // Escape: 0xFFFF, the caption kept.
    panel->dropList = nullptr;
    panel->commands.clear();
    input.Click(c404.x + 10, c404.y);
    ASSERT_TRUE(WaitFor(dpy, [&] { return panel->dropList != nullptr; }));
    panel->dropList->GetWindowRect(&list);
    input.Move(list.left + 20, list.top + 5);
    Settle(dpy, 100);
    input.Key(XK_Escape);
    EXPECT_TRUE(WaitFor(dpy, [&] { return !panel->commands.empty(); }));
    ASSERT_FALSE(panel->commands.empty());
    EXPECT_EQ(panel->commands.back(), (std::pair<int, LPARAM>{404, 0xFFFF}));
    panel->FindControl(404)->GetWindowText(zone, sizeof zone);
    EXPECT_STREQ(zone, "UT+1") << "Escape keeps the caption";

    // The filter pop-up's entry item: the entry panel opens, 7 is typed and accepted.
    auto* filter = dynamic_cast<QVGUI::FilterPopButton*>(panel->FindControl(405));
    {
        ModalScript enter(dpy);
        enter.OnNewMenu("the filter pop-up's menu", [&](HWND menu) {
            CRect r;
            ::GetWindowRect(menu, &r);
            const int row = (r.Height() - 6) / 5;
            input.Click(r.left + 20, r.top + 3 + 4 * row + row / 2);  // "Other"
        });
        enter.OnWindow(
            "the entry panel",
            [] {
                GetMagStandIn* entry = GetMagStandIn::current;
                return entry != nullptr && ::IsWindowVisible(entry->GetSafeHwnd())
                           ? entry->GetTopLevelParent()->GetSafeHwnd()
                           : nullptr;
            },
            [&](HWND top) {
                XRaiseWindow(dpy, qvwin::NativeWindow(top));
                const CRect edit = ScreenRect(&GetMagStandIn::current->edit);
                input.Click(edit.left + 5, edit.top + 5);
                input.Key(XK_7);
            });
        enter.Then(
            "7 in the entry panel's field",
            [] {
                char typed[8] = {};
                if (GetMagStandIn* entry = GetMagStandIn::current)
                    entry->edit.GetWindowText(typed, sizeof typed);
                return std::strcmp(typed, "7") == 0;
            },
            [&] {
                const CPoint ok = Centre(ScreenRect(GetMagStandIn::current->FindControl(GetMagStandIn::kOk)));
                input.Click(ok.x, ok.y);
            });
        enter.Start();
        const CPoint c405 = Centre(rectOf(405));
        input.Click(c405.x, c405.y);
        EXPECT_TRUE(WaitFor(dpy, [&] { return filter->m_entered != 0; }));
        enter.Stop();
        EXPECT_TRUE(enter.Finished()) << enter.Failure();
    }
    EXPECT_EQ(filter->m_dispatcher, &dispatcher) << "the panel passed its dispatcher on";
    EXPECT_EQ(filter->m_enteredValue, 7);
    ASSERT_FALSE(engine.values.empty());
    EXPECT_EQ(engine.values.back(), (std::pair<std::uint32_t, std::uint32_t>{7, 5})) << "106 with value 7, kind 5";
    Settle(dpy, 200);
    ASSERT_TRUE(shot.Take(dpy, window));
    EXPECT_GT(shot.Count(rectOf(405), RGB(0, 0, 0), 60), 10) << "x7 drawn";

    // The flat button asks the panel; the master check governs its dependants.
    const CPoint flat = Centre(ScreenRect(panel->flat));
    input.Click(flat.x, flat.y);
    EXPECT_TRUE(WaitFor(dpy, [&] { return !panel->requests.empty(); }));
    EXPECT_EQ(panel->requests, std::vector<WPARAM>{0}) << "WM_USER + 200 with its command id";
    EXPECT_TRUE(panel->FindControl(409)->IsWindowEnabled());
    const CPoint master = Centre(rectOf(408));
    input.Click(rectOf(408).left + 6, master.y);
    EXPECT_TRUE(WaitFor(dpy, [&] { return !panel->FindControl(409)->IsWindowEnabled(); }))
        << "unchecking the master disables its dependants";
    EXPECT_FALSE(panel->FindControl(410)->IsWindowEnabled());
    EXPECT_EQ(panel->FindControl(408)->SendMessage(BM_GETCHECK, 0, 0), 0);

    delete panel;
    XCloseDisplay(dpy);
}

TEST_F(X11ButtonsTest, OwnerDrawnMenusOnTheXServer) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;
    host = nullptr;
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    XInput input(dpy);
    const std::string strings = QUORVANE_TEST_BINARY_DIR "/x11-menu-strings.txt";
    std::ofstream(strings) << "61001 On a planet\n61002 Surface\n61003 Orbit\n61004 In space\n61005 Heliocentric\n"
                              "61006 Near a body\n";
    Facetra::QV4Strings stringTable(strings.c_str());
    host = new CWnd;
    host->CreateEx(0, nullptr, "menu owner", WS_POPUP | WS_VISIBLE, 20, 20, 200, 60, nullptr, nullptr);
    Settle(dpy, 200);

    // Takes the open menu's picture from inside its loop, then closes it.
    Screenshot shot;
    CRect shown;
    // The script takes the picture once the menu has painted and shows on the server.
    auto captureThenClose = [&](ModalScript& script) {
        script.OnNewMenu("the menu", [&](HWND menu) {
            ::GetWindowRect(menu, &shown);
            EXPECT_TRUE(shot.Take(dpy, shown));
            input.Move(shown.left + 5, shown.top + 5);
            input.Key(XK_Escape);
        });
        script.Start();
    };

    QVGUI::LocModMenu modes;
    const QVGUI::LocModRecord table[] = {{61001, -1, 1, 0}, {61002, 101, 1, 14}, {61003, 102, 2, 14},
                                         {61004, -2, 1, 0}, {61005, 103, 1, 14}, {61006, 104, 1, 14}};
    modes.Build(table, 6);
    {
        ModalScript script(dpy);
        captureThenClose(script);
        modes.TrackPopupMenu(TPM_LEFTALIGN, 40, 120, host);
        script.Stop();
        ASSERT_TRUE(script.Finished()) << script.Failure();
    }
    Screenshot locShot = shot;
    const CRect locRect = shown;
    // Rows of the items as measured (the heights the menu gave them).
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0);
    const int row = metrics.iMenuHeight;
    auto rowRect = [&](int i) { return CRect(locRect.left + 3, locRect.top + 3 + i * row, locRect.right - 3, locRect.top + 3 + (i + 1) * row); };
    EXPECT_EQ(locRect.Height(), 6 + 6 * row) << "six rows";
    EXPECT_GT(locShot.Count(rowRect(0), ::GetSysColor(COLOR_MENUTEXT), 60), 20) << "heading in the menu text colour";
    EXPECT_EQ(locShot.Count(rowRect(0), RGB(0, 0, 255), 60), 0);
    EXPECT_GT(locShot.Count(rowRect(1), RGB(0, 0, 255), 60), 10) << "links are blue";
    EXPECT_GT(locShot.Count(rowRect(2), ::GetSysColor(COLOR_GRAYTEXT), 30), 10) << "kind 2 is grey";
    // Bold: a heading's strokes are wider than a link's of the same size.
    const CRect underline(locRect.left + 3 + 14, rowRect(1).bottom - 5, locRect.left + 40, rowRect(1).bottom);
    EXPECT_GT(locShot.Count(underline, RGB(0, 0, 255), 60), 5) << "links are underlined";
    // Bold: the heading's ink is wider than the same text in the plain menu font.
    int first = -1, last = -1;
    for (int x = locRect.left + 3; x < locRect.right - 3; ++x)
        for (int y = rowRect(0).top; y < rowRect(0).bottom; ++y)
            if (Near(locShot.At(x, y), ::GetSysColor(COLOR_MENUTEXT), 60)) {
                if (first < 0)
                    first = x;
                last = x;
            }
    CDC measure;
    measure.Attach(::CreateCompatibleDC(nullptr));
    measure.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    const int plain = measure.GetTextExtent("On a planet", 11).cx;
    EXPECT_GT(last - first + 1, plain) << "the heading is bold";

    // A long program menu: three columns on a 1024-pixel screen (60 rows each).
    QVGUI::NPMenu_b longMenu;
    longMenu.CreatePopupMenu();
    HMENU stars = ::CreatePopupMenu();
    longMenu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(stars), "Stars");
    std::vector<std::string> names;
    for (int i = 0; i < 130; ++i)
        names.push_back("HIP " + std::to_string(1000 + i));
    std::vector<QVGUI::NPMenuItem> items;
    for (int i = 0; i < 130; ++i)
        items.push_back({static_cast<std::uint16_t>(2000 + i), "", names[static_cast<std::size_t>(i)].c_str(), nullptr});
    ASSERT_TRUE(longMenu.InsertItems("Stars", items.data(), 130, true, 0));
    ASSERT_EQ(QVGUI::NPMenu_b::RowsPerColumn(), 1024 / (::GetSystemMetrics(SM_CYMENU) - 2));
    {
        ModalScript script(dpy);
        captureThenClose(script);
        CMenu::FromHandle(stars)->TrackPopupMenu(TPM_LEFTALIGN, 300, 0, host);
        script.Stop();
        ASSERT_TRUE(script.Finished()) << script.Failure();
    }
    // The columns start where a new column's first item ("HIP 1060", "HIP 1120") stands.
    const int rows = QVGUI::NPMenu_b::RowsPerColumn();
    std::vector<int> columnStarts;
    int lastDark = -1000;
    for (int x = shown.left + 3; x < shown.right - 3; ++x) {
        int dark = 0;
        for (int y = shown.top + 3; y < shown.top + 20; ++y)
            dark += Near(shot.At(x, y), RGB(0, 0, 0), 80) ? 1 : 0;
        if (dark == 0)
            continue;
        if (x - lastDark > 25)
            columnStarts.push_back(x);
        lastDark = x;
    }
    EXPECT_EQ(columnStarts.size(), 3u) << "three columns of " << rows << " rows";
    EXPECT_LE(shown.bottom, 1024) << "nothing beyond the screen";

    // Both pictures side by side in one file.
    Screenshot both;
    both.width = locShot.width + shot.width;
    both.height = std::max(locShot.height, shot.height);
    both.rgb.assign(static_cast<std::size_t>(both.width * both.height), 0xFFFFFF);
    for (int y = 0; y < locShot.height; ++y)
        for (int x = 0; x < locShot.width; ++x)
            both.rgb[static_cast<std::size_t>(y * both.width + x)] = locShot.rgb[static_cast<std::size_t>(y * locShot.width + x)];
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            both.rgb[static_cast<std::size_t>(y * both.width + locShot.width + x)] =
                shot.rgb[static_cast<std::size_t>(y * shot.width + x)];
    EXPECT_TRUE(both.SavePng(kOwnerMenuShot));
    Facetra::QV4Strings::Done();
    XCloseDisplay(dpy);
}
