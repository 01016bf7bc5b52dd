// QVGUI::ImgPopButton and QVGUI::CMenuListBox, headless: the own menu from the item texts,
// choices (id 0 included) reaching the parent, captions by mode, outside menus, and the
// drop list chosen by hover and click, closed by Escape, fitted to whole rows.
#include <cstring>

#include "CMenuListBox.h"
#include "ImgPopButton.h"
#include "LayoutBytes.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// A panel that records its commands with their lParam, fills drop lists and counts the
// menus it prepares.
class PopPanel : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The low word of wParam is the button's id and lParam the choice: an item id, or 0xFFFF
        // when a drop list is closed by Escape. It is recorded before the base class handles the
        // command.
        choices.push_back({static_cast<int>(LOWORD(wParam)), lParam});
        return RecordingPanel::OnCommand(wParam, lParam);
    }
    // Answering false tells the button that there is no list to show; a test gets that by clearing
    // fill.
    bool FillDropList(CWnd* list, int ctrlId, RECT buttonRect) override {
        if (!fill)
            return false;
        auto* drop = dynamic_cast<QVGUI::CMenuListBox*>(list);
        // The list hangs from the button's lower left corner, 120 wide whatever the button's own
        // width. The height is only an upper bound, which the list cuts down to whole rows.
        const RECT anchor{buttonRect.left, buttonRect.bottom, buttonRect.left + 120, buttonRect.bottom + anchorHeight};
        if (drop == nullptr || !drop->Popup(GetDlgItem(ctrlId), &anchor, false))
            return false;
        // Fifteen texts are added after Popup, when the list already has its window; the tests
        // pick rows 3 and 5 of them.
        for (const char* zone : {"UT-2", "UT-1", "UT", "UT+1", "UT+2", "UT+3", "UT+4", "UT+5", "UT+6", "UT+7", "UT+8",
                                 "UT+9", "UT+10", "UT+11", "UT+12"})
            drop->AddString(zone);
        // Set only when a list was really opened and not cleared when it closes, so a test sets it
        // to nullptr before the next press to see whether a new one came.
        dropList = drop;
        return true;
    }
    void PreparePopupMenu(int ctrlId) override { prepared.push_back(ctrlId); }

    std::vector<std::pair<int, LPARAM>> choices;
    std::vector<int> prepared;
    bool fill = true;
    // 103 is a prime number, so no ordinary row height divides it, and a list of whole rows has to
    // come out lower than the anchor.
    int anchorHeight = 103;
    QVGUI::CMenuListBox* dropList = nullptr;
};

class ImgPopButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The panel takes the host as parent, so the base has to be set up first.
        panel = new PopPanel(host, "media:layouts:order.ldf");
    }
    void TearDown() override {
        // The hooks capture local variables of the test by reference. Those are gone once the test
        // body ends, so the hook is removed before anything else happens.
        qvwin::SetMenuHook(nullptr);
        delete panel;
        ToolkitTest::TearDown();
    }
    // A 100 x 20 button at (20, 100), id 88, of caption mode, item texts and show-caption flag.
    QVGUI::ImgPopButton* Make(const char* items, int captionMode = 0, int showCaption = 1) {
        LayoutBytes bytes;
        // Seventeen fields: after the ten common ones and the two image coordinates come caption
        // mode, item texts, text colour (-1 for the system's), the show-caption flag and the font
        // index.
        bytes.Record({"sppb", "0", "88", "20", "100", "100", "20", "Choose", "1", "1", "-1", "-1",
                      std::to_string(captionMode), items, "-1", std::to_string(showCaption), "1"});
        std::FILE* stream = bytes.Open();
        auto* button = dynamic_cast<QVGUI::ImgPopButton*>(QVGUI::ImgPopButton::FromLayout(stream, panel));
        std::fclose(stream);
        return button;
    }
    // A click on the button, each at another place (two at one place would be a double click).
    void Press(CWnd* button) {
        CRect rect;
        button->GetWindowRect(&rect);
        // The offset runs through 15, 25 and so on to 75, then 5, all within the width of 100, so
        // two presses in a row never hit the same point.
        presses = (presses + 1) % 8;
        qvwin::InjectClick(rect.left + 5 + 10 * presses, rect.top + 5);
        qvwin::PumpMessages();
    }
    int presses = 0;
    static std::string Caption(const QVGUI::ImgPopButton* button) {
        // GetCaption is given no buffer size, so the buffer has the full size of the item texts.
        // When it returns false the text is not used and the test sees "(none)".
        char text[QVGUI::ImgPopButton::kItemTextsSize];
        std::uint32_t index = 0;
        return button->GetCaption(&index, text) ? text : "(none)";
    }

    PopPanel* panel = nullptr;
};

TEST_F(ImgPopButtonTest, ItemTextsBecomeTheOwnMenuWithIdsFromZero) {
    QVGUI::ImgPopButton* button = Make("a\rb\rc\r");
    ASSERT_NE(button->m_menu, nullptr);
    // These are ASSERTs because the loop below reads through the menu pointer and counts on three
    // items.
    ASSERT_EQ(button->m_itemCount, 3);
    ASSERT_EQ(button->m_menu->GetMenuItemCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(button->m_menu->GetMenuItemID(i), static_cast<UINT>(i));
        // Eight characters are enough for the one-letter texts; GetItemText is not told the size,
        // so longer items below need a larger buffer.
        char text[8] = {};
        button->m_menu->GetMenuString(static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(text, std::string(1, static_cast<char>('a' + i)));
        EXPECT_TRUE(button->GetItemText(i, text));
        EXPECT_EQ(text, std::string(1, static_cast<char>('a' + i)));
    }
    char text[8];
    EXPECT_FALSE(button->GetItemText(3, text)) << "no item 3";
    delete button;

    // Each carriage return ends an item, so two of them make two items and the trailing "c" is not
    // counted.
    button = Make("a\rb\rc");
    EXPECT_EQ(button->m_itemCount, 2) << "a text without its final carriage return is lost";
    delete button;
    button = Make("");
    EXPECT_EQ(button->m_menu, nullptr) << "no items: no menu";
    delete button;
    button = Make("\"Deep sky\"\rStars\r");
    // "Deep sky" has 8 characters and needs 9 with its terminator. GetMenuString is limited to 8
    // bytes, so 7 characters arrive.
    button->m_menu->GetMenuString(0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Deep sk") << "a quoted text keeps its blank (cut to the buffer here)";
    char item[QVGUI::ImgPopButton::kItemTextsSize];
    EXPECT_TRUE(button->GetItemText(0, item));
    EXPECT_STREQ(item, "Deep sky") << "the item text as the menu shows it, without its quotes";
    EXPECT_TRUE(button->GetItemText(1, item));
    EXPECT_STREQ(item, "Stars");
    delete button;
}

TEST_F(ImgPopButtonTest, ChoicesReachTheParentAndSetTheCaption) {
    QVGUI::ImgPopButton* button = Make("Sun\rMoon\rPlanets\r");
    // The hook reads this variable at each call, so assigning to it sets what the next press will
    // choose, and an empty value stands for a menu dismissed without a choice.
    std::optional<UINT> answer = 0u;
    std::vector<int> xs;
    qvwin::SetMenuHook([&](HMENU, int x, int) {
        xs.push_back(x);
        return answer;
    });
    // Starting from item 2 makes the change to 0 visible; from the initial value it might go
    // unnoticed that nothing was stored.
    button->m_currentItem = 2;
    Press(button);
    ASSERT_EQ(panel->choices.size(), 1u) << "choosing id 0 arrives";
    EXPECT_EQ(panel->choices[0], (std::pair<int, LPARAM>{88, 0}));
    EXPECT_EQ(button->m_currentItem, 0);
    EXPECT_EQ(Caption(button), "Sun");
    // The press opens the own menu only after the panel was asked once to prepare it, with the
    // button's id.
    EXPECT_EQ(panel->prepared, std::vector<int>{88}) << "the panel prepares the menu first";
    CRect rect;
    button->GetWindowRect(&rect);
    EXPECT_EQ(xs.back(), rect.left) << "left-aligned under the button";
    EXPECT_EQ(button->m_state, 0) << "up again";

    answer = 2u;
    Press(button);
    ASSERT_EQ(panel->choices.size(), 2u);
    EXPECT_EQ(panel->choices[1], (std::pair<int, LPARAM>{88, 2}));
    EXPECT_EQ(Caption(button), "Planets");

    answer.reset();
    Press(button);
    EXPECT_EQ(panel->choices.size(), 2u) << "a dismissed menu chooses nothing";

    // Sent directly, as the hooked menu is not needed for it: the own menu has ids 0 to 2, so 5 is
    // refused and the current item stays at 2.
    button->SendMessage(WM_COMMAND, 5, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(panel->choices.size(), 2u) << "an id at or above the own menu's count is no choice";
    EXPECT_EQ(button->m_currentItem, 2);
    delete button;
}

// Mode 3: "group: item", the group being the item at position current / 10 - 1 of the
// menu's first submenu; group 0 gives the item alone. Mode 2: the command's text.
TEST_F(ImgPopButtonTest, CaptionModesOfAnOutsideMenu) {
    QVGUI::ImgPopButton* button = Make("", 3);
    auto* menu = new CMenu;
    menu->CreatePopupMenu();
    HMENU groups = ::CreatePopupMenu();
    // All groups share the id 900, which does no harm to the captions, since a group is found by
    // its position and not by its id.
    for (const char* g : {"Earth", "Moon", "Mars", "Jupiter", "Saturn"})
        ::AppendMenu(groups, MF_STRING, 900, g);
    ::AppendMenu(*menu, MF_POPUP, reinterpret_cast<UINT_PTR>(groups), "Groups");
    ::AppendMenu(*menu, MF_STRING, 42, "Io");
    ::AppendMenu(*menu, MF_STRING, 5, "Surface");
    button->SetMenu(menu, 3, true);
    EXPECT_EQ(button->m_outsideMenu, 1);
    // 42 / 10 - 1 = 3, and position 3 counted from zero is Jupiter; the item part is the text of
    // command 42. For 5 the division gives 0, so there is no group.
    button->SetCurrentItem(42);
    EXPECT_EQ(Caption(button), "Jupiter: Io");
    button->SetCurrentItem(5);
    EXPECT_EQ(Caption(button), "Surface") << "group 0: the item alone";
    button->m_captionMode = 2;
    button->SetCurrentItem(42);
    EXPECT_EQ(Caption(button), "Io");
    // A mode that GetCaption does not handle gives no caption at all, instead of falling back to
    // another mode.
    button->m_captionMode = 7;
    EXPECT_EQ(Caption(button), "(none)");

    // The outside menu's choice: any id is taken, and its submenu opens right-aligned with
    // its first item's check mark taken away.
    ::CheckMenuItem(groups, 0, MF_BYPOSITION | MF_CHECKED);
    int shownX = 0;
    HMENU shown = nullptr;
    // 900 is far above any position in this menu. An own menu would refuse it, so its arrival
    // shows that the limit does not hold for outside menus.
    qvwin::SetMenuHook([&](HMENU m, int x, int) -> std::optional<UINT> {
        shown = m;
        shownX = x;
        return 900u;
    });
    Press(button);
    CRect rect;
    button->GetWindowRect(&rect);
    // The first submenu itself is shown, not the menu that contains it.
    EXPECT_EQ(shown, groups);
    EXPECT_EQ(shownX, rect.right);
    EXPECT_EQ(::GetMenuState(groups, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    ASSERT_EQ(panel->choices.size(), 1u);
    EXPECT_EQ(panel->choices[0].second, 900);
    EXPECT_EQ(button->m_currentItem, 900);
    delete button;
    // The button is deleted first and leaves the menu alone, so this is its one deletion. The
    // submenu goes with it, as destroying a menu destroys its submenus.
    delete menu;  // an outside menu stays its owner's
}

TEST_F(ImgPopButtonTest, DropListChosenByHoverAndClickClosedByEscape) {
    QVGUI::ImgPopButton* button = Make("", 0, 0);
    button->SetDropList(true);
    // Item 1 is current at the start, so the later choice of row 3 is a real change.
    button->SetCurrentItem(1);
    Press(button);
    QVGUI::CMenuListBox* list = panel->dropList;
    ASSERT_NE(list, nullptr);
    CWnd* frame = list->GetFrame();
    ASSERT_NE(frame, nullptr);
    CRect listRect, frameClient;
    list->GetWindowRect(&listRect);
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(frameClient.Height(), listRect.Height()) << "the frame takes the list's height";
    const int row = list->GetItemHeight(0);
    EXPECT_EQ(listRect.Height() % row, 0) << "whole rows";
    // Strictly lower, because the anchor's height is not a multiple of the row height.
    EXPECT_LT(listRect.Height(), panel->anchorHeight);
    // The list holds the mouse and the keyboard while open; without the capture it would not learn
    // of a click outside it, and without the focus Escape and Enter would go elsewhere.
    EXPECT_EQ(CWnd::GetCapture(), list);
    EXPECT_EQ(CWnd::GetFocus(), list);

    // Hover over row 3, then click there.
    const int x = listRect.left + 20, y = listRect.top + 3 * row + row / 2;
    // Screen coordinates, at half height of row 3, so rounding cannot move the point into a
    // neighbouring row.
    qvwin::InjectMouseMove(x, y);
    qvwin::PumpMessages();
    EXPECT_EQ(list->GetCurSel(), 3) << "the row under the pointer is selected";
    EXPECT_EQ(CWnd::GetCapture(), list) << "the list keeps the mouse";
    qvwin::InjectClick(x, y);
    qvwin::PumpMessages();
    // The move alone chose nothing: one choice has arrived, and it came with the click.
    ASSERT_EQ(panel->choices.size(), 1u);
    EXPECT_EQ(panel->choices[0], (std::pair<int, LPARAM>{88, 3}));
    EXPECT_EQ(button->GetCurrentItem(), 3);

    // Escape: 0xFFFF reaches the parent, the current item stays.
    panel->dropList = nullptr;
    Press(button);
    ASSERT_NE(panel->dropList, nullptr);
    qvwin::InjectKey(VK_ESCAPE);
    qvwin::PumpMessages();
    ASSERT_EQ(panel->choices.size(), 2u);
    EXPECT_EQ(panel->choices[1], (std::pair<int, LPARAM>{88, 0xFFFF}));
    EXPECT_EQ(button->GetCurrentItem(), 3) << "Escape keeps the current item";

    // Enter chooses the selected row; a click outside closes without a choice.
    panel->dropList = nullptr;
    Press(button);
    // The selection is set in code, so the pointer plays no part and Enter has to take the row
    // that is selected.
    panel->dropList->SetCurSel(5);
    qvwin::InjectKey(VK_RETURN);
    qvwin::PumpMessages();
    ASSERT_EQ(panel->choices.size(), 3u);
    EXPECT_EQ(panel->choices[2].second, 5);
    panel->dropList = nullptr;
    Press(button);
    // The handle is saved before the click, since closing destroys the frame; asking IsWindow
    // about an old handle is allowed, using the frame object would not be.
    HWND frameHandle = panel->dropList->GetFrame()->GetSafeHwnd();
    qvwin::InjectClick(5, 5);
    qvwin::PumpMessages();
    EXPECT_EQ(panel->choices.size(), 3u) << "a click outside chooses nothing";
    EXPECT_FALSE(::IsWindow(frameHandle)) << "and closes the list";

    panel->fill = false;
    panel->dropList = nullptr;
    Press(button);
    EXPECT_EQ(panel->dropList, nullptr) << "a panel that does not fill the list: nothing opens";
    delete button;
}

// The limits also accept softened edges of red letters. A grey can never pass, as its equal parts
// cannot be above 150 and below 100 at once.
bool Reddish(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100; }

TEST_F(ImgPopButtonTest, LayoutFieldsAndPainting) {
    QVGUI::ImgPopButton* button = Make("a\r", 1, 1);
    EXPECT_EQ(button->GetFontIndex(), 1);
    EXPECT_EQ(button->m_textColour, ::GetSysColor(COLOR_BTNTEXT)) << "-1: the button text colour";
    EXPECT_EQ(button->m_inactiveTextColour, ::GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("sppb")), &QVGUI::ImgPopButton::FromLayout);
    delete button;

    LayoutBytes bytes;
    // Written out by hand because Make fixes the colour at -1 and the font index at 1. Here the
    // colour is given as "255,0,0", the index is 2 and the common caption is empty, so red pixels
    // can only come from an item text.
    bytes.Record({"sppb", "0", "89", "0", "0", "100", "20", "", "1", "1", "-1", "-1", "0", "x\ry\r", "255,0,0", "1",
                  "2"});
    std::FILE* stream = bytes.Open();
    button = dynamic_cast<QVGUI::ImgPopButton*>(QVGUI::ImgPopButton::FromLayout(stream, panel));
    std::fclose(stream);
    EXPECT_EQ(button->m_textColour, RGB(255, 0, 0));
    EXPECT_EQ(button->GetFontIndex(), 2);
    CFont font;
    font.CreatePointFont(100, "Arial");
    // The font travels as a handle in wParam and as a CFont pointer in lParam; font is a local
    // that outlives the button, which is deleted at the end of the test.
    button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), reinterpret_cast<LPARAM>(&font));
    button->SetCurrentItem(1);
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            red += Reddish(qvwin::WindowPixel(button->GetSafeHwnd(), x, y)) ? 1 : 0;
    // A small lower bound is used, not an exact count, because the number of pixels depends on how
    // the font is drawn.
    EXPECT_GT(red, 5) << "the current item drawn as caption in the text colour";
    button->SetEnabled(0);
    button->m_enabled = 0;
    button->SetCurrentItem(1);
    // The same area is counted again from zero, so the two results differ only by the enabled
    // state.
    red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            red += Reddish(qvwin::WindowPixel(button->GetSafeHwnd(), x, y)) ? 1 : 0;
    EXPECT_EQ(red, 0) << "disabled: the inactive text colour";
    delete button;
}

}  // namespace
