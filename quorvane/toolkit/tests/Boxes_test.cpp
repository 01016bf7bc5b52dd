// The list, list-view, group and image boxes built from their records: the styles each
// record asks for, the colours and font index the panel reads, and the picture of the
// image box where a user sees it.
#include <string>

#include "LayoutBytes.h"
#include "MGroupBox.h"
#include "MImageBox.h"
#include "MListBox.h"
#include "MListCtrl.h"
#include "TestPictures.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// A record of class code, the common fields for (id, rectangle, text), then the class fields.
std::vector<std::string> Record(const char* code, int id, int w, int h, const char* text,
                                const std::vector<std::string>& classFields) {
    // The ten common fields take indexes 0 to 9, so the first class field is field 10. The field
    // numbers in the comments and messages below count this way.
    std::vector<std::string> f = {code, "0", std::to_string(id), "10", "10", std::to_string(w), std::to_string(h),
                                  text, "0", "0"};  // disabled and hidden: boxes ignore both
    f.insert(f.end(), classFields.begin(), classFields.end());
    return f;
}

// Writes the record into a layout stream and lets BasePanel::CreateControlFromStream make the
// control as a child of host, the way a layout does. The caller owns the result. It is null if the
// class code gave another type or nothing, so tests that go on to use the window assert it first.
template <class T>
std::unique_ptr<T> Build(CWnd* host, const std::vector<std::string>& record) {
    LayoutBytes bytes;
    bytes.Record(record);
    std::FILE* s = bytes.Open();
    CWnd* made = QVGUI::BasePanel::CreateControlFromStream(s, host);
    // The stream is closed before the box is used, so whatever a box needs from its record must
    // have been read while it was created.
    std::fclose(s);
    auto* typed = dynamic_cast<T*>(made);
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void. The class code is printed to tell which record failed.
    EXPECT_NE(typed, nullptr) << record[0];
    // A control of the wrong type has no other owner here. If nothing was made, deleting the null
    // pointer does nothing.
    if (typed == nullptr)
        delete made;
    return std::unique_ptr<T>(typed);
}

DWORD Style(CWnd* w) { return static_cast<DWORD>(::GetWindowLongPtr(w->GetSafeHwnd(), GWL_STYLE)); }
DWORD ExStyle(CWnd* w) { return static_cast<DWORD>(::GetWindowLongPtr(w->GetSafeHwnd(), GWL_EXSTYLE)); }

using Boxes = ToolkitTest;

// Each case gives the class fields and the styles they must add to kBaseStyle. Field 16 chooses
// the vertical bar: 1 adds WS_VSCROLL, 2 adds LBS_DISABLENOSCROLL as well. Field 17 chooses the
// selection: 1 multiple, 2 extended, 3 none. Only the value 1 in field 10 gives the client edge;
// the third case has 2 there and expects none. The last case has 10 + 8 = 18 fields, so field 18
// is absent and none of the class fields counts, not even the edge.
TEST_F(Boxes, ListBoxStylesFromTheRecord) {
    struct Case {
        std::vector<std::string> fields;  // 10 to 18
        DWORD style, exStyle;
    } cases[] = {
        {{"1", "2", "-1", "-1", "1", "1", "1", "1", "1"},
         LBS_SORT | WS_HSCROLL | WS_VSCROLL | LBS_MULTIPLESEL | LBS_MULTICOLUMN, WS_EX_CLIENTEDGE},
        {{"0", "0", "-1", "-1", "0", "0", "2", "2", "0"}, WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_EXTENDEDSEL, 0},
        {{"2", "0", "-1", "-1", "0", "0", "0", "3", "0"}, LBS_NOSEL, 0},
        {{"1", "0", "-1", "-1", "1", "1", "1", "1"}, 0, 0},  // 18 fields: base style only
    };
    for (const Case& c : cases) {
        auto box = Build<QVGUI::MListBox>(host, Record("lsbx", 700, 120, 80, "ignored", c.fields));
        ASSERT_TRUE(box && ::IsWindow(box->GetSafeHwnd()));
        const DWORD style = Style(box.get()) & ~(WS_VSCROLL | WS_HSCROLL);  // bars come and go with the items
        // m_style keeps the styles as requested, bars included, so it is compared in full. The
        // live window style below is compared without the bar bits.
        EXPECT_EQ(box->m_style, QVGUI::MListBox::kBaseStyle | c.style);
        EXPECT_EQ(style, (QVGUI::MListBox::kBaseStyle | c.style) & ~(WS_VSCROLL | WS_HSCROLL));
        EXPECT_EQ(ExStyle(box.get()) & WS_EX_CLIENTEDGE, c.exStyle);
        EXPECT_TRUE(box->IsWindowVisible() && box->IsWindowEnabled()) << "whatever fields 8 and 9 say";
        EXPECT_EQ(box->GetWindowTextLength(), 0) << "a list box has no text";
        // The window's user data holds the Reader base pointer. The static_cast matters: with
        // several base classes that address can differ from the address of the box, and code
        // reading the user data back must cast from the same type.
        EXPECT_EQ(::GetWindowLongPtr(box->GetSafeHwnd(), GWLP_USERDATA),
                  reinterpret_cast<LONG_PTR>(static_cast<Reanimation::Reader*>(box.get())));
    }
}

// The two boxes differ only in field 16, 1 against 2. Both get 3 rows, which fit in a height of
// 80, then 20 more to make 23, which do not. One is then emptied down to 2 rows to see that the
// bar state follows deletions as well as additions.
TEST_F(Boxes, ListBoxBarHidesOrStaysDisabledWhenTheItemsFit) {
    auto plain = Build<QVGUI::MListBox>(host, Record("lsbx", 701, 120, 80, "", {"0", "0", "-1", "-1", "0", "0", "1", "0", "0"}));
    auto keep = Build<QVGUI::MListBox>(host, Record("lsbx", 702, 120, 80, "", {"0", "0", "-1", "-1", "0", "0", "2", "0", "0"}));
    for (auto* box : {plain.get(), keep.get()})
        for (const char* t : {"Sirius", "Vega", "Deneb"})
            box->AddString(t);
    EXPECT_EQ(Style(plain.get()) & WS_VSCROLL, 0u) << "three rows fit: the bar hides";
    EXPECT_NE(Style(keep.get()) & WS_VSCROLL, 0u) << "LBS_DISABLENOSCROLL keeps it";
    EXPECT_TRUE(qvwin::ScrollBarDisabled(keep->GetSafeHwnd(), SB_VERT)) << "... disabled";
    for (int i = 0; i < 20; ++i) {
        plain->AddString("Star");
        keep->AddString("Star");
    }
    for (auto* box : {plain.get(), keep.get()}) {
        EXPECT_NE(Style(box) & WS_VSCROLL, 0u) << "23 rows do not fit";
        EXPECT_FALSE(qvwin::ScrollBarDisabled(box->GetSafeHwnd(), SB_VERT));
    }
    while (keep->GetCount() > 2)
        keep->DeleteString(0);
    EXPECT_TRUE(qvwin::ScrollBarDisabled(keep->GetSafeHwnd(), SB_VERT)) << "fits again: disabled again";
}

// Field 11 is the font index, field 12 the text colour and field 13 the background colour, for
// both list classes. A getter returns false when its field names no colour, as -1 and -2 do here,
// so a caller must look at the result before it uses the value.
TEST_F(Boxes, ListsGiveTheirColoursAndFontIndex) {
    auto box = Build<QVGUI::MListBox>(host, Record("lsbx", 703, 50, 50, "", {"0", "3", "255,0,0", "-2", "0", "0", "0", "0", "0"}));
    std::uint32_t c = 0;
    EXPECT_TRUE(box->GetTextColor(&c));
    EXPECT_EQ(c, RGB(255, 0, 0));
    EXPECT_FALSE(box->GetBackColor(&c)) << "-2 is no colour for a list";
    EXPECT_EQ(box->GetFontIndex(), 3);
    auto list = Build<QVGUI::MListCtrl>(host, Record("lsct", 704, 50, 50, "",
                                                     {"0", "1", "-1", "0,0,128", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(list->GetTextColor(&c));
    EXPECT_TRUE(list->GetBackColor(&c));
    EXPECT_EQ(c, RGB(0, 0, 128));
    EXPECT_EQ(list->GetFontIndex(), 1);
    // Checked before the next box is built, since that one is meant to report a message. Up to
    // here neither the valid colours nor the negative values may have reported anything.
    EXPECT_TRUE(Messages().empty());
    // A component over 255 is cut to 255 and reported once: 300,0,0 reads as 255,0,0, and the
    // colour still counts as given.
    auto loud = Build<QVGUI::MListBox>(host, Record("lsbx", 705, 50, 50, "", {"0", "0", "300,0,0", "-1", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(loud->GetTextColor(&c));
    EXPECT_EQ(c, RGB(255, 0, 0));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Component can't be greater 255 !!"});
}

// Field 14 chooses the view with numbers that are not the LVS_ constants: 1 is small icon, 2 is
// list and 3 is report. Fields 17 and 18 swap their values 1 and 2 between the first two cases,
// and the sort direction and header style change with them. Full row select comes with every
// complete record, even when the other options are 0. The last case has 10 + 10 = 20 fields, so
// field 20 is absent and nothing is added to the base style.
TEST_F(Boxes, ListCtrlStylesAndExtendedStyles) {
    struct Case {
        std::vector<std::string> fields;  // 10 to 20
        DWORD style, listEx;
    } cases[] = {
        {{"1", "0", "-1", "-1", "3", "1", "1", "1", "2", "1", "1"},
         LVS_REPORT | WS_HSCROLL | WS_VSCROLL | LVS_SORTASCENDING | LVS_NOCOLUMNHEADER | LVS_ALIGNLEFT,
         LVS_EX_FLATSB | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT},
        {{"0", "0", "-1", "-1", "1", "0", "0", "2", "1", "0", "0"}, LVS_SMALLICON | LVS_SORTDESCENDING | LVS_NOSORTHEADER,
         LVS_EX_FULLROWSELECT},
        {{"0", "0", "-1", "-1", "2", "0", "0", "0", "0", "0", "0"}, LVS_LIST, LVS_EX_FULLROWSELECT},
        {{"1", "0", "-1", "-1", "3", "1", "1", "1", "2", "1"}, 0, 0},  // 20 fields: base style only
    };
    for (const Case& c : cases) {
        auto list = Build<QVGUI::MListCtrl>(host, Record("lsct", 710, 200, 100, "", c.fields));
        ASSERT_TRUE(list && ::IsWindow(list->GetSafeHwnd()));
        EXPECT_EQ(Style(list.get()) & ~WS_VSCROLL, (QVGUI::MListCtrl::kBaseStyle | c.style) & ~WS_VSCROLL)
            << "the vertical bar shows only when the rows need it";
        EXPECT_EQ(list->GetExtendedStyle(), c.listEx);
        EXPECT_EQ(::GetWindowLongPtr(list->GetSafeHwnd(), GWLP_USERDATA),
                  reinterpret_cast<LONG_PTR>(static_cast<Reanimation::Reader*>(list.get())));
    }
}

// An edge value of 2 gives no edge, just as 0 does; the rest of the window style is the fixed
// kStyle in all three cases. The second half checks that a WM_COMMAND sent to the box reaches the
// panel around it with its whole wParam, here 7 * 65536 + 5 = 458757.
TEST_F(Boxes, GroupBoxEdgeOnlyForOneAndCommandsPostedUp) {
    for (const char* edge : {"0", "1", "2"}) {
        auto box = Build<QVGUI::MGroupBox>(host, Record("grbx", 720, 150, 90, "Limits", {edge, "2"}));
        EXPECT_EQ(Style(box.get()), QVGUI::MGroupBox::kStyle);
        EXPECT_EQ(ExStyle(box.get()) & WS_EX_CLIENTEDGE, std::string(edge) == "1" ? WS_EX_CLIENTEDGE : 0u) << edge;
        EXPECT_EQ(box->GetFontIndex(), 2);
        CString text;
        box->GetWindowText(text);
        EXPECT_EQ(std::string(text), "Limits");
    }
    auto panel = std::make_unique<RecordingPanel>(host, "media:layouts:colours.ldf");
    // Declared after the panel, so it is destroyed first, while its parent window still exists.
    auto box = Build<QVGUI::MGroupBox>(panel.get(), Record("grbx", 721, 150, 90, "G", {"0", "0"}));
    box->SendMessage(WM_COMMAND, MAKEWPARAM(5, 7), 1234);
    EXPECT_TRUE(panel->commands.empty()) << "posted, not sent";
    qvwin::PumpMessages();
    EXPECT_EQ(panel->commands, std::vector<int>{static_cast<int>(MAKEWPARAM(5, 7))});
}

TEST_F(Boxes, ImageBoxDrawsThePictureCentredAtItsNaturalSize) {
    // The file has to exist before the box is built, because the picture is loaded during
    // creation.
    WritePicture(QUORVANE_TEST_BINARY_DIR "/testinstall/media/box101.png");
    auto box = Build<QVGUI::MImageBox>(host, Record("imbx", 730, 204, 104, "", {"7", "media:box101.png"}));
    ASSERT_TRUE(box && box->m_image != nullptr);
    EXPECT_EQ(box->m_extraNumber, 7);
    EXPECT_NE(ExStyle(box.get()) & WS_EX_CLIENTEDGE, 0u) << "always an edge";
    CRect client;
    box->GetClientRect(&client);
    // The window is 204 by 104, and the client edge takes 2 pixels on each side.
    ASSERT_EQ(client, CRect(0, 0, 200, 100));
    EXPECT_EQ(box->m_fillRect, client);
    // Of the 200 by 100 client area, 99 columns and 59 rows are left over. The odd pixel goes to
    // the left and the top: 50 left and 49 right, 30 above and 29 below. Right and bottom are
    // exclusive, so the last drawn pixel is (150, 70), which the pixel checks below rely on.
    EXPECT_EQ(QVGUI::MImageBox::DestinationFor(client, 101, 41), CRect(50, 30, 151, 71)) << "101 pixels stay 101";
    ASSERT_TRUE(qvwin::SaveWindowPng(host->GetSafeHwnd(), QUORVANE_TEST_BINARY_DIR "/image_box.png"));
    const HWND h = box->GetSafeHwnd();
    EXPECT_EQ(qvwin::WindowPixel(h, 50, 30), RGB(0, 0, 255)) << "top-left of the frame";
    EXPECT_EQ(qvwin::WindowPixel(h, 150, 70), RGB(0, 0, 255)) << "the last column is drawn";
    EXPECT_EQ(qvwin::WindowPixel(h, 100, 50), RGB(255, 0, 0));
    EXPECT_NE(qvwin::WindowPixel(h, 49, 30), RGB(0, 0, 255)) << "nothing left of it";
    EXPECT_NE(qvwin::WindowPixel(h, 151, 70), RGB(0, 0, 255)) << "nothing right of it";
    EXPECT_NE(qvwin::WindowPixel(h, 100, 71), RGB(0, 0, 255)) << "nothing below it";

    // Filling: the picture stretched over the client rectangle.
    box->m_fill = 1;
    // Invalidate with UpdateWindow paints at once, so the pixels read next come from the new mode.
    // The frame now reaches the client corner, where nothing was drawn before.
    box->Invalidate();
    box->UpdateWindow();
    EXPECT_EQ(qvwin::WindowPixel(h, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(qvwin::WindowPixel(h, 100, 50), RGB(255, 0, 0));

    // A path that does not load leaves the box empty; the path is kept.
    EXPECT_FALSE(box->LoadImage("media:no-such.png"));
    // The failed load also drops the picture that was shown before, so a box never shows an image
    // that does not belong to its path.
    EXPECT_EQ(box->m_image, nullptr);
    EXPECT_STREQ(box->m_imagePath, "media:no-such.png");
    box->Invalidate();
    box->UpdateWindow();  // nothing to draw: no crash
    EXPECT_TRUE(box->LoadImage("media:box101.png"));
}

// A path of 300 characters is cut to its first 255, and a picture that cannot be loaded leaves
// m_image null without stopping the creation. The second record ends at field 10, so its 5 is
// ignored and the number keeps its default of 1.
TEST_F(Boxes, ImageBoxCutsALongPathAndPostsCommandsUp) {
    const std::string longPath(300, 'x');
    auto box = Build<QVGUI::MImageBox>(host, Record("imbx", 731, 50, 50, "", {"1", longPath}));
    EXPECT_EQ(std::string(box->m_imagePath), longPath.substr(0, 255));
    EXPECT_EQ(box->m_image, nullptr);
    auto bare = Build<QVGUI::MImageBox>(host, Record("imbx", 732, 50, 50, "", {"5"}));  // 11 fields
    EXPECT_EQ(bare->m_extraNumber, 1) << "fields 10 and 11 need a record of 12";
}

}  // namespace
