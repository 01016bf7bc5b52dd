// QVGUI::BasePanel, headless: the two-pass build, unknown codes, fonts by index, the
// colours answered to WM_CTLCOLOR, re-parenting into frames, folder links, control
// texts, floating panels, rebuilding, and refusals of bad layout files.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "LayoutBytes.h"
#include "LayoutFile.h"
#include "ToolkitTest.h"
#include "UserFile.h"

using namespace toolkit_test;
using QVGUI::BasePanel;

namespace {

// Layouts that the tests write go to a folder of their own, apart from the compiled ones
// (which the fuzz run reads as seeds at the same time).
std::string WrittenPath(const char* name) {
    // Gives the disk path for a layout that a panel then opens as media:written:name. mkdir makes
    // only the last folder, so testinstall/media must already be there; its result is ignored
    // because from the second call on the folder exists.
    const std::string dir = QUORVANE_TEST_BINARY_DIR "/testinstall/media/written/";
    mkdir(dir.c_str(), 0755);
    return dir + name;
}

std::string LayoutPath(const char* name) { return std::string(QUORVANE_TEST_BINARY_DIR "/testinstall/media/layouts/") + name; }

}  // namespace

TEST_F(ToolkitTest, FramesAreBuiltFirstAndLieLowestThenTheOthersInFileOrder) {
    RecordingPanel panel(host, "media:layouts:order.ldf");
    ASSERT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    // In the file, button 301 stands before frame 302. The first pass takes just the frames, so
    // 302 heads the list; the second appends 301, 303 and 305. Code that walks this list must not
    // take its order for the file's.
    EXPECT_EQ(Ids(panel.GetControls()), (std::vector<long>{302, 301, 303, 305}))
        << "frame first, then the others in file order; the unknown code 304 leaves no entry";
    HWND bottom = ::GetWindow(::GetTopWindow(panel.GetSafeHwnd()), GW_HWNDLAST);
    EXPECT_EQ(::GetDlgCtrlID(bottom), 302) << "the frame lies lowest in the z-order";
    EXPECT_EQ(::GetParent(panel.GetSafeHwnd()), host->GetSafeHwnd());
    EXPECT_EQ(panel.GetDlgCtrlID(), 50);
    EXPECT_TRUE(panel.GetExStyle() & WS_EX_STATICEDGE) << "border flag 1 gives a child panel a static edge";
    CRect rect;
    panel.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 300);
    EXPECT_EQ(rect.Height(), 200);
    EXPECT_TRUE(Messages().empty());

    panel.RaiseControls();
    bottom = ::GetWindow(::GetTopWindow(panel.GetSafeHwnd()), GW_HWNDLAST);
    EXPECT_EQ(::GetDlgCtrlID(bottom), 302) << "raising the controls leaves frames at the bottom";
    EXPECT_EQ(::GetDlgCtrlID(::GetTopWindow(panel.GetSafeHwnd())), 305) << "the last control ends on top";
}

TEST_F(ToolkitTest, BeforeTheRegistryIsFilledAPanelHasNoChildren) {
    // With the creator table empty, each child record's code is as unknown as 304 is in the test
    // above. The panel's own window does not come from the table, so it is made all the same.
    ClassCreatorTable::Clear();
    BasePanel panel(host, "media:layouts:order.ldf");
    EXPECT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    EXPECT_TRUE(panel.GetControls().empty());
}

TEST_F(ToolkitTest, FontsAreHandedOutByIndex) {
    BasePanel panel(host, "media:layouts:fonts.ldf");
    ASSERT_EQ(panel.GetFontList().size(), 4u);
    struct Row {
        long id;
        const char* face;  // null: no font given
        int height;
    };
    // Six labels share a list of four fonts: 500 to 503 carry an index that lies in the list, 504
    // and 505 one that does not. A negative height is the LOGFONT form for a character height
    // instead of a cell height.
    const Row rows[] = {
        {500, "MS Sans Serif", -9}, {501, "MS Sans Serif", -8}, {502, "Arial", -9},
        {503, "Symbol", -14},        {504, nullptr, 0},          {505, nullptr, 0},
    };
    for (const Row& row : rows) {
        auto* label = dynamic_cast<QVGUI::Static*>(panel.FindControl(row.id));
        ASSERT_NE(label, nullptr) << row.id;
        // An index outside the list must leave m_font null, not point at some fallback font; the
        // continue keeps such a row away from GetLogFont, which would be called through that null
        // pointer.
        if (row.face == nullptr) {
            EXPECT_EQ(label->m_font, nullptr) << "index " << label->GetFontIndex() << " names no font";
            continue;
        }
        ASSERT_NE(label->m_font, nullptr) << row.id;
        LOGFONT lf{};
        label->m_font->GetLogFont(&lf);
        EXPECT_STREQ(lf.lfFaceName, row.face) << row.id;
        EXPECT_EQ(lf.lfHeight, row.height) << row.id;
    }
    CWnd* push = panel.FindControl(506);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(push->SendMessage(WM_GETFONT)), *panel.GetFontList()[2])
        << "a standard control keeps the font handle it was sent";
}

TEST_F(ToolkitTest, CtlColorAnswersWithTheControlsOwnColours) {
    BasePanel panel(host, "media:layouts:colours.ldf");
    CWnd* blue = panel.FindControl(603);
    ASSERT_NE(blue, nullptr);
    CClientDC dc(blue);
    // Plays the part of a child about to paint: sends the panel WM_CTLCOLORSTATIC with the device
    // context and the child's handle, and returns the brush answered. Both colours are first set
    // to odd values, so a colour that the panel did not set shows up in the checks.
    auto ask = [&](CWnd* child) {
        dc.SetTextColor(RGB(1, 2, 3));
        dc.SetBkColor(RGB(4, 5, 6));
        return panel.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                 reinterpret_cast<LPARAM>(child->GetSafeHwnd()));
    };

    // A child without a Reader part: the framework's default colours, and no brush.
    CWnd plain;
    plain.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, panel.GetSafeHwnd(), nullptr);
    EXPECT_EQ(ask(&plain), 0) << "a child without a Reader part gets no brush";
    const COLORREF defaultText = dc.GetTextColor();
    const COLORREF defaultBack = dc.GetBkColor();

    EXPECT_NE(ask(blue), 0) << "a control with a Reader part gets the default brush";
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));

    EXPECT_NE(ask(panel.FindControl(602)), 0);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), defaultBack) << "a transparent label sets no background colour";

    EXPECT_NE(ask(panel.FindControl(606)), 0);
    EXPECT_EQ(dc.GetTextColor(), defaultText) << "a push button has no colours of its own";
}

TEST_F(ToolkitTest, ParentControlsToFramesChoosesTheInnermostFrame) {
    BasePanel panel(host, "media:layouts:frames.ldf");
    CRect before403, before407;
    panel.FindControl(403)->GetWindowRect(&before403);
    panel.FindControl(407)->GetWindowRect(&before407);
    panel.ParentControlsToFrames();

    struct Row {
        long id;
        long parentId;  // 0: the panel
    };
    // Each row names the parent expected afterwards. 403 lies in both 401 and 402 and must get the
    // inner one, which gives the chain 403, 402, 401, panel. Frames are re-parented too, not just
    // the controls in them.
    const Row rows[] = {
        {403, 402},  // inside 402, which lies inside 401
        {402, 401},
        {404, 0},    // touches 401's left edge only
        {401, 0},
        {407, 406},  // inside 405 and 406, which overlap without nesting: the later wins
    };
    for (const Row& row : rows) {
        HWND parent = ::GetParent(panel.FindControl(row.id)->GetSafeHwnd());
        if (row.parentId == 0)
            EXPECT_EQ(parent, panel.GetSafeHwnd()) << row.id;
        else
            EXPECT_EQ(::GetDlgCtrlID(parent), row.parentId) << row.id;
    }
    CRect after403, after407;
    panel.FindControl(403)->GetWindowRect(&after403);
    panel.FindControl(407)->GetWindowRect(&after407);
    EXPECT_EQ(after403, before403) << "a control keeps its place on the screen";
    EXPECT_EQ(after407, before407);
    // GetLeft is the value kept from the layout. It stays at 10 although the window's parent is
    // now frame 402, so after the move it need no longer be the window's offset from its parent.
    auto* moved = dynamic_cast<Reanimation::Reader*>(panel.FindControl(403));
    EXPECT_EQ(moved->GetLeft(), 10) << "its layout values are not changed";
}

TEST_F(ToolkitTest, FoldersLearnTheirContentTheControlsBelowAndTheirEnclosingFolders) {
    BasePanel panel(host, "media:layouts:folders.ldf");
    auto* outer = dynamic_cast<Folder*>(panel.FindControl(901));
    auto* inner = dynamic_cast<Folder*>(panel.FindControl(902));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    // Nesting counts through both levels: 903 is listed as content of 902 and also of 901, which
    // holds 902. In the same way 904, which lies below, is listed for both folders.
    EXPECT_EQ(outer->openIds, (std::vector<long>{902, 903}));
    EXPECT_EQ(outer->closedIds, (std::vector<long>{904}));
    EXPECT_EQ(inner->openIds, (std::vector<long>{903}));
    EXPECT_EQ(inner->closedIds, (std::vector<long>{904}));
    EXPECT_EQ(inner->enclosing, (std::vector<QVGUI::FolderLinks*>{outer}));
    EXPECT_TRUE(outer->enclosing.empty());
    EXPECT_EQ(outer->boundOpen, &panel);
    EXPECT_EQ(outer->boundClosed, &panel);

    inner->ShiftBy(5, false, true, true);
    EXPECT_EQ(inner->fullHeight, 5) << "ShiftBy with alsoFolder grows a folder's full height";
    EXPECT_EQ(inner->GetHeight(), 55);
    CRect rect;
    inner->GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), 55) << "and moves the window";
}

TEST_F(ToolkitTest, SetControlTextAndFindControl) {
    BasePanel panel(host, "media:layouts:order.ldf");
    EXPECT_TRUE(panel.SetControlText(303, "Changed"));
    char text[32];
    panel.FindControl(303)->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "Changed");
    EXPECT_FALSE(panel.SetControlText(999, "x")) << "no window has that id";
    EXPECT_EQ(panel.FindControl(999), nullptr);
    EXPECT_EQ(panel.FindControl(304), nullptr) << "the unknown record made no control";
}

TEST_F(ToolkitTest, FloatingPanelIsAToolWindowWithTheCaptionOfField7) {
    LayoutBytes b;
    // The file's order: the floating flag, here 1, then the head record, then the number of
    // children, here 0. Counted from 0, field 7 of the head record is the caption, field 9 the
    // visible flag and field 10 the border flag.
    b.U32(1).Record({"tpnl", "0", "77", "30", "40", "200", "100", "Hidden tool", "1", "0", "0"}).U32(0);
    const std::string path = WrittenPath("hidden.ldf");
    ASSERT_TRUE(b.Save(path));
    BasePanel panel(host, "media:written:hidden.ldf");
    ASSERT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    EXPECT_FALSE(panel.IsWindowVisible()) << "visible flag 0";
    // 0x80CA0000 is WS_POPUP, WS_CAPTION, WS_SYSMENU and WS_MINIMIZEBOX. The mask drops the low 16
    // bits, which belong to the window class. WS_VISIBLE, 0x10000000, must be missing because the
    // visible flag is 0.
    EXPECT_EQ(panel.GetStyle() & 0xFFFF0000, static_cast<DWORD>(0x80CA0000));
    EXPECT_EQ(panel.GetExStyle() & WS_EX_TOOLWINDOW, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    char caption[64];
    panel.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Hidden tool");
    EXPECT_EQ(panel.GetFloating(), 1u);
    EXPECT_EQ(::GetWindow(panel.GetSafeHwnd(), GW_OWNER), host->GetSafeHwnd()) << "owned by its host";
    // The user data slot holds the address of the Reader part, which with several base classes can
    // differ from the address of the panel itself. Whoever reads the slot must cast it to Reader
    // first, not straight to BasePanel.
    EXPECT_EQ(reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(panel.GetSafeHwnd(), GWLP_USERDATA)),
              static_cast<Reanimation::Reader*>(&panel));
    std::remove(path.c_str());
}

TEST_F(ToolkitTest, MissingLayoutLeavesThePanelWithoutAWindow) {
    BasePanel missing(host, "media:layouts:nothere.ldf");
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(missing.GetControls().empty());
    EXPECT_TRUE(Messages().empty()) << "nothing is reported";
}

TEST_F(ToolkitTest, LoadLayoutRebuildsTheControlsAndResizesTheHost) {
    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 500, 400, nullptr, nullptr);
    BasePanel panel(&frame, "media:layouts:order.ldf");
    ASSERT_EQ(panel.GetControls().size(), 4u);
    EXPECT_TRUE(panel.LoadLayout("media:layouts:fonts.ldf"));
    EXPECT_EQ(Ids(panel.GetControls()), (std::vector<long>{500, 501, 502, 503, 504, 505, 506}));
    EXPECT_EQ(::GetDlgItem(panel.GetSafeHwnd(), 301), nullptr) << "the old controls are gone";
    CRect rect;
    frame.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 50) << "the host keeps its place";
    // The host shrinks from 500 by 400 to 306 by 224: the panel's 300 by 200, with 6 added across
    // and 24 down for the host's own borders and caption.
    EXPECT_EQ(rect.Width(), 300 + 6);
    EXPECT_EQ(rect.Height(), 200 + 24);
    EXPECT_NE(dynamic_cast<QVGUI::Static*>(panel.FindControl(503))->m_font, nullptr) << "fonts are given again";
    // A load must find out that the file is missing before it drops the controls, so the seven of
    // fonts.ldf stay. The background object does not survive: LoadBackground(1) then gives 0,
    // while flag 0 asks for no bitmap and gives 1 even without the object.
    EXPECT_FALSE(panel.LoadLayout("media:layouts:nothere.ldf"));
    EXPECT_EQ(panel.GetControls().size(), 7u) << "a file that does not open keeps the controls";
    EXPECT_EQ(panel.GetBackground(), nullptr) << "and no background bitmap object";
    EXPECT_EQ(panel.LoadBackground(1), 0);
    EXPECT_EQ(panel.LoadBackground(0), 1);
}

TEST_F(ToolkitTest, BadLayoutsAreRefusedWithAMessageAndNoCrash) {
    // A damaged file opened by its data path builds nothing and is told once, naming it; the
    // same bytes handed over as a stream keep the controls read before the damage and show
    // the old message once. Rows: the whole order.ldf cut inside its third child record, and
    // child counts beyond the records present, beyond what any panel holds, and negative.
    std::vector<unsigned char> whole;
    {
        std::FILE* f = std::fopen(LayoutPath("order.ldf").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // An int, not a char: fgetc returns EOF outside the range of a byte, so a data byte of
        // 0xFF does not end the loop.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            whole.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    // Rebuilds the beginning of order.ldf, up to and including its second child, just to learn its
    // length: the third child record starts there, and 30 bytes further is inside it. These
    // records have to match order.ldf, or the cut lands elsewhere.
    LayoutBytes parts;
    parts.U32(0).Record({"tpnl", "0", "50", "0", "0", "300", "200", "Order", "1", "1", "1"}).U32(5);
    parts.Record({"pbtn", "0", "301", "20", "20", "80", "24", "Button", "1", "1", "0", "1"});
    parts.Record({"br3d", "0", "302", "5", "5", "290", "190", "", "1", "1"});
    const std::size_t cut = parts.bytes.size() + 30;
    ASSERT_LT(cut, whole.size());
    auto withCount = [](std::uint32_t count) {
        LayoutBytes b;
        b.U32(0).Record({"tpnl", "0", "50", "0", "0", "300", "200", "Count", "1", "1", "0"}).U32(count);
        b.Record({"sttx", "0", "1", "0", "0", "10", "10", "a", "1", "1", "0", "0", "-1", "-1"});
        return b;
    };
    struct Row {
        const char* what;
        LayoutBytes bytes;
        std::vector<long> streamIds;  // built from the stream
        const char* why;              // in the told text
    };
    // 4096 is the highest count taken: reading starts and fails at record 2, which is not there.
    // From 4097 on the count itself is refused. The last row, 0xFFFFFFF0, is -16 as a signed
    // number and is told unsigned, as 4294967280.
    Row rows[] = {
        {"cut in the third child", {}, {302, 301}, "control 3 of 5 is cut short"},
        {"count 3, one record", withCount(3), {1}, "control 2 of 3 is cut short"},
        {"count 4096, one record", withCount(4096), {1}, "control 2 of 4096 is cut short"},
        {"count 4097", withCount(4097), {}, "a count of 4097 controls"},
        {"count 0x7FFFFFFF", withCount(0x7FFFFFFF), {}, "a count of 2147483647 controls"},
        {"count negative", withCount(0xFFFFFFF0u), {}, "a count of 4294967280 controls"},
    };
    rows[0].bytes.bytes.assign(whole.begin(), whole.begin() + static_cast<long>(cut));
    int k = 0;
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string name = "damaged" + std::to_string(k++) + ".ldf";
        ASSERT_TRUE(row.bytes.Save(WrittenPath(name.c_str())));
        std::string told;
        while (UserFile::TakeTold(told)) {
        }
        qvwin::ClearMessageBoxLog();
        BasePanel refused(host, ("media:written:" + name).c_str());
        EXPECT_EQ(refused.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(refused.GetControls().empty());
        EXPECT_TRUE(Messages().empty()) << "no box from inside the build";
        ASSERT_TRUE(UserFile::TakeTold(told));
        EXPECT_NE(told.find("The installed file " + WrittenPath(name.c_str()) + " is damaged ("), std::string::npos)
            << told;
        EXPECT_NE(told.find(row.why), std::string::npos) << told;
        EXPECT_NE(told.find("Reinstalling the program mends it."), std::string::npos) << told;
        EXPECT_FALSE(UserFile::TakeTold(told)) << "told once: " << told;

        // The same bytes as a stream take the other way: the window is made and the sound controls
        // stay. The box log was cleared before the first panel, which added nothing, so it must
        // hold just this one message.
        BasePanel built(host, row.bytes.Open());
        EXPECT_TRUE(::IsWindow(built.GetSafeHwnd()));
        EXPECT_EQ(Ids(built.GetControls()), row.streamIds);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Damaged layout file !!!"}) << "shown once";
        std::remove(WrittenPath(name.c_str()).c_str());
    }

    // A panel record of ten fields, given as a stream: no border flag, no child count.
    std::FILE* shortStream = std::fopen(LayoutPath("short.ldf").c_str(), "rb");
    ASSERT_NE(shortStream, nullptr);
    qvwin::ClearMessageBoxLog();
    BasePanel shortPanel(host, shortStream);
    EXPECT_EQ(shortPanel.GetSafeHwnd(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can not initialize control as window !!!"});

    // A huge window extent is held to what a display can show.
    LayoutBytes wide;
    // 2000000000 still fits a signed 32-bit number, whose top is 2147483647, so it is the limit on
    // the window's size that is tested here, not an overflow in reading the field.
    wide.U32(1).Record({"tpnl", "0", "0", "0", "0", "2000000000", "2000000000", "Wide", "1", "1", "0"}).U32(0);
    ASSERT_TRUE(wide.Save(WrittenPath("wide.ldf")));
    BasePanel big(nullptr, "media:written:wide.ldf");
    CRect rect;
    big.GetWindowRect(&rect);
    EXPECT_LE(rect.Width(), 8192);

    std::remove(WrittenPath("wide.ldf").c_str());
}

// The whole-file check of a layout: every layout of the tests is whole; random bytes and
// copies cut in the floating flag, in the head record, after it, and inside a child record
// are not.
TEST_F(ToolkitTest, CheckLayoutBytesTakesWholeFilesOnly) {
    std::string why;
    for (const char* name : {"order.ldf", "fonts.ldf", "nested.ldf", "tabs.ldf", "folders.ldf"}) {
        std::ifstream in(LayoutPath(name), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(QVGUI::CheckLayoutBytes(bytes, why)) << name << ": " << why;
    }
    std::ifstream in(LayoutPath("order.ldf"), std::ios::binary);
    const std::string order((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::mt19937 random(7);
    std::string noise(3000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    struct Row {
        const char* what;
        std::string bytes;
        const char* why;
    };
    // The hand-made rows are the floating flag 0, a record of 1 field, then that field's kind and
    // length, such as 10 and 2048. In the NUL row the four closing zero bytes are the child count;
    // its text is given an explicit length of 2, since otherwise the string would end at the NUL.
    const Row rows[] = {
        {"random bytes", noise, ""},
        {"cut in the floating flag", order.substr(0, 2), "cut short in its header"},
        {"cut in the head record", order.substr(0, 30), "its head record is cut short"},
        {"cut in the last child", order.substr(0, order.size() - 3), "is cut short"},
        {"a byte past the last child", order + "x", "1 bytes past its last control"},
        {"a field of kind 11", LayoutBytes().U32(0).U32(1).U32(11).U32(0).U32(0).Str(), "a field of kind 11"},
        {"a field of 2048 bytes", LayoutBytes().U32(0).U32(1).U32(10).U32(2048).Str() + std::string(2048, 'x'),
         "a field of 2048 bytes"},
        {"a NUL in a text", LayoutBytes().U32(0).U32(1).U32(13).U32(2).Str() + std::string("a\0", 2) + std::string(4, '\0'),
         "a field that is not a text"},
    };
    for (const Row& row : rows) {
        why.clear();
        EXPECT_FALSE(QVGUI::CheckLayoutBytes(row.bytes, why)) << row.what;
        EXPECT_NE(why.find(row.why), std::string::npos) << row.what << ": " << why;
    }
}

TEST_F(ToolkitTest, APanelRecordAmongChildRecordsLeavesTheOuterStreamAlone) {
    RecordingPanel outer(host, "media:layouts:nested.ldf");
    ASSERT_TRUE(::IsWindow(outer.GetSafeHwnd()));
    std::vector<long> ids;
    // Entries without a window are passed over, so ids holds just the controls that came to life.
    // 703 can be among them only if the nested panel did not read on into the records that follow
    // it.
    for (CWnd* c : outer.GetControls())
        if (::IsWindow(c->GetSafeHwnd()))
            ids.push_back(IdOf(c));
    EXPECT_EQ(ids, (std::vector<long>{701, 703})) << "the label after the panel record is still read";
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can not initialize control as window !!!"});
}

TEST_F(ToolkitTest, HidingHoldsCountAndNeverGoBelowZero) {
    BasePanel panel(host, "media:layouts:order.ldf");
    auto* label = dynamic_cast<QVGUI::Static*>(panel.FindControl(303));
    ASSERT_NE(label, nullptr);
    // The counter must stop at 0. At -1, the two holds below would bring it only to 1, and the
    // first release would show the label while one holder still wanted it hidden.
    label->ReleaseHide();
    EXPECT_EQ(label->m_hideHold, 0) << "ReleaseHide on a counter of 0 keeps it at 0";
    label->HoldHidden();
    label->HoldHidden();
    EXPECT_FALSE(label->IsWindowVisible());
    // Show during a hold is remembered, not carried out: the counter goes 2, 1, 0 and the label
    // appears only at 0.
    label->Show();
    EXPECT_FALSE(label->IsWindowVisible()) << "held hidden";
    label->ReleaseHide();
    EXPECT_FALSE(label->IsWindowVisible());
    label->ReleaseHide();
    EXPECT_TRUE(label->IsWindowVisible()) << "the last holder lets go";
    // The other half of the rule: after Hide, a hold that comes and goes, 0 to 1 to 0, must not
    // bring the label back.
    label->Hide();
    label->HoldHidden();
    label->ReleaseHide();
    EXPECT_FALSE(label->IsWindowVisible()) << "not shown: releasing does not show it";

    label->SetLeft(33);
    CRect rect;
    label->GetWindowRect(&rect);
    panel.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 33);
    panel.GrowHeight(10);
    panel.GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), 210);
}

TEST_F(ToolkitTest, LoadBackgroundLoadsBitmap1000OrKeepsNone) {
    BasePanel panel(host, "media:layouts:order.ldf");
    ASSERT_NE(panel.GetBackground(), nullptr) << "an empty bitmap object exists before loading";
    // Flag 0 counts as a success without a bitmap: the object stays but holds no handle. So a
    // return of 1 alone does not tell that there is a picture to draw.
    EXPECT_EQ(panel.LoadBackground(0), 1);
    EXPECT_EQ(panel.GetBackground()->GetSafeHandle(), nullptr) << "flag 0 loads nothing";
    EXPECT_EQ(panel.LoadBackground(1), 1);
    BITMAP bm{};
    ASSERT_NE(panel.GetBackground(), nullptr);
    EXPECT_NE(panel.GetBackground()->GetBitmap(&bm), 0);
    EXPECT_GT(bm.bmWidth, 0);

    // The resource folder outlasts the panel, so it is kept here and put back at the end. After
    // the switch there are only EXPECTs, which go on after a failure; a failing ASSERT would leave
    // the test with the empty folder still set.
    const std::string program = qvwin::GetResourceFolder();
    const std::string empty = std::string(QUORVANE_TEST_BINARY_DIR) + "/no-resources";
    std::system(("mkdir -p '" + empty + "'").c_str());
    qvwin::SetResourceFolder(empty);
    BasePanel bare(host, "media:layouts:order.ldf");
    EXPECT_EQ(bare.LoadBackground(1), 0);
    EXPECT_EQ(bare.GetBackground(), nullptr) << "a failed load keeps no bitmap";
    EXPECT_EQ(bare.LoadBackground(1), 0) << "and without a bitmap object nothing loads";
    qvwin::SetResourceFolder(program);
}
