// CPanPopupButton and CPanPopupButtonMenu, headless: the face, caption and glyph drawn off
// screen; the request to the parent while the button shows pressed; the menu variant's
// own menu and caption; colours; self-deletion.
#include "CPanPopupButton.h"
#include "CPanPopupButtonMenu.h"
#include "ToolkitTest.h"
#include "win/resource.h"

using namespace toolkit_test;

namespace {

// The dialog that holds flat buttons: records the requests and commands it gets.
class Dialog : public CWnd {
public:
    // Taken while the parent handles the request. Once the click has been dealt with the button is
    // up again, so its pressed look could not be checked from the test body.
    struct Request {
        WPARAM wParam;
        LPARAM lParam;
        int pressed;         // the button's look while the request is handled
        COLORREF corner;     // its pixel (1, 1) then
    };
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Answered here and not passed on to CWnd. If no button has been set, the look is recorded
        // as -1 and the pixel as 0, so a request still counts without one.
        if (msg == CPanPopupButton::kPopupRequest) {
            requests.push_back(Request{wParam, lParam, button != nullptr ? button->m_pressed : -1,
                                       button != nullptr ? qvwin::WindowPixel(button->GetSafeHwnd(), 1, 1) : 0});
            return 0;
        }
        // Recorded only, then passed on to CWnd as usual, unlike the popup request above.
        if (msg == WM_COMMAND)
            commands.push_back(wParam);
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    // Not owned. A test sets it before the click and clears it before DestroyWindow, because the
    // button deletes itself with its window and the pointer would dangle.
    CPanPopupButton* button = nullptr;
    std::vector<Request> requests;
    std::vector<WPARAM> commands;
};

// A button that reports its own deletion.
class Watched : public CPanPopupButton {
public:
    // The flag belongs to the test, so it can still be read once this object is gone.
    explicit Watched(bool* deleted) : m_deleted(deleted) {}
    ~Watched() override { *m_deleted = true; }
    bool* m_deleted;
};

class FlatButtonTest : public ToolkitTest {
protected:
    // The base class goes first because its host window is the dialog's parent. The previous
    // resource folder is kept so that TearDown can put it back for tests that follow.
    void SetUp() override {
        ToolkitTest::SetUp();
        dialog = new Dialog;
        dialog->CreateEx(0, nullptr, "dialog", WS_CHILD | WS_VISIBLE, 20, 30, 300, 200, host->GetSafeHwnd(), nullptr);
        programResources = qvwin::GetResourceFolder();
        qvwin::SetResourceFolder(QUORVANE_TEST_SOURCE_DIR "/res");
    }
    // The menu hook goes first: the menu test's hook captures that test's locals by reference, and
    // those are gone by now. The dialog is a child of host, so it is deleted before the base class
    // tears down.
    void TearDown() override {
        qvwin::SetMenuHook(nullptr);
        qvwin::SetResourceFolder(programResources);
        delete dialog;
        ToolkitTest::TearDown();
    }
    // Counts the pixels of a row of the button that have colour.
    static int Count(HWND h, int y, int x0, int x1, COLORREF colour) {
        // The range is half open: x0 = 47 and x1 = 54 look at the seven pixels 47 to 53.
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += qvwin::WindowPixel(h, x, y) == colour ? 1 : 0;
        return n;
    }

    Dialog* dialog = nullptr;
    std::string programResources;
};

constexpr int kW = 60, kH = 20;

TEST_F(FlatButtonTest, FaceGlyphAndNoGroundLeft) {
    auto* button = new CPanPopupButton;
    ASSERT_TRUE(button->Create(501, dialog, 10, 10, kW, kH, true));
    EXPECT_EQ(button->GetStyle() & WS_VISIBLE, 0u) << "created hidden";
    button->ShowWindow(SW_SHOW);
    button->UpdateWindow();
    const HWND h = button->GetSafeHwnd();
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), text = ::GetSysColor(COLOR_BTNTEXT);
    // The glyph at (w - 13, (h - 4) / 2): rows of 7, 5, 3, 1 text-coloured pixels, centred,
    // the rest of its cells in the face colour.
    const int widths[4] = {7, 5, 3, 1};
    // With kH = 20 the glyph takes rows 8 to 11, from x = 47. Row r is 7 - 2r wide and starts r
    // pixels in: row 2 has 3 text pixels, the first at x = 49, and 4 face pixels around them.
    for (int row = 0; row < 4; ++row) {
        const int y = (kH - 4) / 2 + row;
        EXPECT_EQ(Count(h, y, kW - 13, kW - 6, text), widths[row]) << "glyph row " << row;
        EXPECT_EQ(qvwin::WindowPixel(h, kW - 13 + row, y), text) << "centred, row " << row;
        EXPECT_EQ(Count(h, y, kW - 13, kW - 6, face), 7 - widths[row]) << "white bits show the face, row " << row;
    }
    // Summed over all 60 by 20 pixels, so a single cyan one left anywhere fails the test.
    int cyan = 0;
    for (int y = 0; y < kH; ++y)
        cyan += Count(h, y, 0, kW, RGB(0, 255, 255));
    EXPECT_EQ(cyan, 0) << "every pixel of the ground is painted over";
    // The edge from outside in: the frame at x = 0, the light edge one pixel inside at the top
    // left, and the shadow one pixel inside at the bottom right.
    EXPECT_EQ(qvwin::WindowPixel(h, 0, 5), ::GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(qvwin::WindowPixel(h, 1, 1), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(qvwin::WindowPixel(h, kW - 2, kH - 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Count(h, 5, 3, 20, text), 0) << "an empty caption draws no text";

    button->SetWindowText("Name");
    button->Invalidate(FALSE);
    button->UpdateWindow();
    // Only x 3 to 45 and y 2 to 16 are searched, which leaves out the edges and the glyph starting
    // at x = 47, so text-coloured pixels here come from the caption. The threshold is loose
    // because the count depends on the font.
    int ink = 0;
    for (int y = 2; y < kH - 3; ++y)
        ink += Count(h, y, 3, kW - 14, text);
    EXPECT_GT(ink, 10) << "the caption";
    button->DestroyWindow();  // deletes the object
}

TEST_F(FlatButtonTest, PressAsksTheParentWhileShownPressed) {
    auto* button = new CPanPopupButton;
    ASSERT_TRUE(button->Create(502, dialog, 10, 10, kW, kH, true));
    button->SetCommandId(4711);
    button->ShowWindow(SW_SHOW);
    dialog->button = button;
    CRect rect;
    button->GetWindowRect(&rect);
    // The click is given in screen coordinates, hence GetWindowRect, and takes effect when the
    // messages are pumped.
    qvwin::InjectClick(rect.left + 5, rect.top + 5);
    qvwin::PumpMessages();
    ASSERT_EQ(dialog->requests.size(), 1u);
    EXPECT_EQ(dialog->requests[0].wParam, 4711u) << "the command id";
    // lParam packs the button's bottom right corner, in screen coordinates, into two 16-bit
    // halves. The cast cuts the expected value to the same width.
    EXPECT_EQ(LOWORD(dialog->requests[0].lParam), static_cast<WORD>(rect.right));
    EXPECT_EQ(HIWORD(dialog->requests[0].lParam), static_cast<WORD>(rect.bottom));
    EXPECT_EQ(dialog->requests[0].pressed, 1) << "pressed while the parent pops up its choice";
    EXPECT_EQ(dialog->requests[0].corner, ::GetSysColor(COLOR_3DDKSHADOW)) << "and drawn pressed";
    EXPECT_EQ(button->m_pressed, 0) << "up again afterwards";
    dialog->button = nullptr;
    button->DestroyWindow();
}

TEST_F(FlatButtonTest, MenuVariantShowsItsEntryAndPopsTheMenuUp) {
    auto* button = new CPanPopupButtonMenu;
    ASSERT_TRUE(button->Create(503, dialog, 10, 10, 140, kH, true));
    button->SetCommandId(300);
    // Entries count from 0: the hook below finds the check mark at position 1. The caption is that
    // entry's text, set without the menu being opened.
    button->SetMenuItem(1);
    char caption[64] = {};
    button->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Catalogue numbers");
    button->ShowWindow(SW_SHOW);

    HMENU shown = nullptr;
    UINT firstId = 0, checkedState = 0;
    POINT at{};
    // Stands in for the user's choice: the returned 303 is the entry picked. The menu has to be
    // examined in here, because it no longer exists once the click has been handled.
    qvwin::SetMenuHook([&](HMENU m, int x, int y) -> std::optional<UINT> {
        shown = m;
        firstId = ::GetMenuItemID(m, 0);
        checkedState = ::GetMenuState(m, 1, MF_BYPOSITION);
        at = POINT{x, y};
        return 303u;
    });
    CRect rect;
    button->GetWindowRect(&rect);
    qvwin::InjectClick(rect.left + 5, rect.top + 5);
    qvwin::PumpMessages();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(firstId, 301u) << "the first submenu of menu 300";
    EXPECT_FALSE(::IsMenu(shown)) << "the loaded menu is destroyed afterwards";
    EXPECT_NE(checkedState & MF_CHECKED, 0u) << "the shown entry is checked";
    EXPECT_EQ(at.x, rect.right);
    EXPECT_EQ(at.y, rect.bottom);
    EXPECT_EQ(dialog->commands, std::vector<WPARAM>{303}) << "the menu's command goes to the parent";
    EXPECT_EQ(button->m_pressed, 0);

    // A command id of 0 opens nothing.
    shown = nullptr;
    // The same click as before, with shown reset, so a handle found afterwards could only come
    // from this second click.
    button->SetCommandId(0);
    qvwin::InjectClick(rect.left + 5, rect.top + 5);
    qvwin::PumpMessages();
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(button->m_pressed, 0) << "pressed only briefly";
    button->DestroyWindow();
}

TEST_F(FlatButtonTest, ColoursReloadAndTheObjectDiesWithItsWindow) {
    bool deleted = false;
    auto* button = new Watched(&deleted);
    ASSERT_TRUE(button->Create(504, dialog, 10, 10, kW, kH, false));
    // A colour unlike the system's, so the checks after the message prove that both were loaded
    // again.
    button->m_faceColour = button->m_textColour = RGB(1, 2, 3);
    button->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(button->m_faceColour, ::GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(button->m_textColour, ::GetSysColor(COLOR_BTNTEXT)) << "system text colour";
    // With this flag at 0 the text colour is left alone on a system colour change. The first half
    // of the test relies on it being set from the start.
    button->m_systemText = 0;
    button->m_textColour = RGB(1, 2, 3);
    button->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(button->m_textColour, RGB(1, 2, 3)) << "a text colour of the program's own stays";
    // From here on button dangles; only the flag may be read.
    button->DestroyWindow();
    EXPECT_TRUE(deleted) << "the object deletes itself with its window";
}

}  // namespace
