// The encyclopaedia window over a small test book of its own, headless: chapter pages cut
// out once and reused, fragments, bad chapter links, the history, text sizes, next and
// previous, switching books, keyword links, and damaged book files.
#include "CQVBrowserFrame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CmdDispatcher.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "win/win32.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Chapter(const std::string& title, const std::string& body) {
    return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY><H1>" + title + "</H1>" + body + "</BODY></HTML>\n";
}

// A book of the chapters given (number, text), its index, its tree.
void WriteBook(const fs::path& root, const char* scheme, const char* folder,
               const std::vector<std::pair<unsigned, std::string>>& chapters, const std::string& tree) {
    std::string book, index;
    for (const auto& [number, text] : chapters) {
        for (std::uint32_t v : {number, static_cast<std::uint32_t>(book.size()), static_cast<std::uint32_t>(text.size())})
            for (int i = 0; i < 4; ++i) index += static_cast<char>((v >> (8 * i)) & 0xFF);
        book += text;
    }
    Write(root / "media" / folder / (std::string(scheme) + ".htm"), book);
    Write(root / "media/Browser" / (std::string(scheme) + ".dat"), index);
    Write(root / "media/Browser" / (std::string(scheme) + ".ctl"), tree);
    Write(root / "media" / folder / "start.htm", Chapter(std::string(scheme) + " contents", "<P>Contents</P>"));
}

// What the window sends to the main frame: find (42) and command texts (44).
struct Sent {
    std::vector<std::string> records;
    long On(unsigned long id, CmdDisp::CmdData* data) {
        if (auto* l = dynamic_cast<CmdDisp::TCmdData<long>*>(data)) records.push_back(std::to_string(id) + " " + std::to_string(l->m_value));
        if (auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data))
            records.push_back(std::to_string(id) + " " + reinterpret_cast<const char*>(p->m_value.x) + " | " +
                              reinterpret_cast<const char*>(p->m_value.y));
        return 0;
    }
};

class BrowserFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(QUORVANE_TEST_BINARY_DIR) / ("browserframe-" + std::to_string(getpid()));
        fs::remove_all(root);
        std::string longText;
        for (int i = 0; i < 80; ++i) longText += "<P>Line " + std::to_string(i) + " of the chapter.</P>";
        WriteBook(root, "dict", "Dictionary",
                  {{3, Chapter("Three", "<P>Page one of three.</P>")},
                   {4, Chapter("Three", "<P>Page two of three.</P>")},
                   {12, Chapter("Twelve", longText + "<H2 id=\"moons\">Moons</H2><P>The end.</P>")},
                   {13, Chapter("Thirteen", "<P>See <A HREF=\"popup:find_stars:Rigil%20Kentaurus\">the star</A>.</P>")}},
                  "FOLDER \"Test\"\n  ITEM \"Three\" \"dict:3;dict:4\"\n  ITEM \"Twelve\" \"dict:12\"\n"
                  "  ITEM \"Thirteen\" \"dict:13\"\nEND\n");
        WriteBook(root, "photo", "Photo", {{1, Chapter("Picture", "<P>A picture.</P>")}}, "ITEM \"Picture\" \"photo:1\"\n");
        WriteBook(root, "recbrk", "RecBreak", {{1, Chapter("Record", "<P>A record.</P>")}}, "ITEM \"Record\" \"recbrk:1\"\n");
        const fs::path panes = fs::path(QUORVANE_SOURCE_DIR) / "quorvane/res/books/browser";
        for (const char* name : {"iconbar.ldf", "helpiconbar.ldf", "statusbar.ldf", "navigator.ldf", "histtree.ctl"})
            fs::copy_file(panes / name, root / "media/Browser" / name);
        fs::copy_file(fs::path(QUORVANE_TREE_DIR) / "media/Browser/common.bmp", root / "media/Browser/common.bmp");
        // The test's books first; the find files of the installation tree behind them.
        QuorvanePath::SetInstallDir(root.c_str());
        QuorvanePath::SetCDPath(QUORVANE_TREE_DIR);
        // A temporary folder of this test's own: tests run side by side, and the program's
        // exit in another test deletes the chapter pages of the shared one.
        fs::create_directories(root / "tmp");
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        char folder[256];
        ::GetTempPath(255, folder);
        temp = folder;
        BrowserBook::ForgetPages();
        qvwin::ClearMessageBoxLog();
        qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDOK; });
        for (unsigned long id : {42ul, 44ul})
            dispatcher.Insert(id, new CmdDisp::THandlesrItem<Sent>(static_cast<std::uint32_t>(id), &sent, &Sent::On));
    }
    void TearDown() override {
        frame.reset();
        qvwin::SetMessageBoxHook(nullptr);
        qvwin::SetMenuHook(nullptr);
        unsetenv("TMPDIR");
        fs::remove_all(root);
    }

    CQVBrowserFrame* Open(int kind = 0) {
        frame = std::make_unique<CQVBrowserFrame>(root.c_str(), root.c_str(), &dispatcher, nullptr);
        EXPECT_TRUE(frame->CreateWnd(129, 130, 0, 0, 800, 600, 0x00CF0000, 0, 0, 128, 16, nullptr));
        frame->ShowWindow(SW_SHOW);
        setUp = frame->SetUp(kind);
        qvwin::PumpMessages();
        return frame.get();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : qvwin::MessageBoxLog()) texts.push_back(m.text);
        return texts;
    }
    std::string ViewTitle() const { return frame->GetView()->GetTitle(); }

    fs::path root, temp;
    CmdDisp::CmdDispatcher dispatcher;
    Sent sent;
    std::unique_ptr<CQVBrowserFrame> frame;
    bool setUp = false;
};

TEST_F(BrowserFrameTest, ChapterPageIsWrittenOnceAndReused) {
    Open();
    ASSERT_TRUE(setUp) << ::testing::PrintToString(Messages());
    frame->OpenLink("dict:12");
    const fs::path page = temp / "dict12.htm";
    ASSERT_TRUE(fs::exists(page));
    EXPECT_EQ(frame->GetView()->GetLocation(), page.string());
    EXPECT_EQ(ViewTitle(), "Twelve");
    char title[256];
    frame->GetWindowText(title, sizeof title);
    EXPECT_STREQ(title, "Dictionary: #12 : Twelve");
    // The page of this run is used as it stands the second time.
    Write(page, Chapter("Marker", ""));
    frame->OpenLink("dict:13");
    frame->OpenLink("dict:12");
    EXPECT_EQ(ViewTitle(), "Marker");
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(BrowserFrameTest, FragmentIsKept) {
    Open();
    frame->OpenLink("dict:12#moons");
    EXPECT_EQ(frame->GetView()->GetLocation(), (temp / "dict12.htm").string());
    EXPECT_GT(frame->GetView()->GetScrollY(), 200) << "the view shows the heading of the fragment";
    EXPECT_EQ(frame->GetCurrentPage(), "dict:12");
}

TEST_F(BrowserFrameTest, BadChapterLinksAreReported) {
    Open();
    frame->OpenLink("dict:3");
    qvwin::ClearMessageBoxLog();
    frame->OpenLink("dict:x");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error in chapter name: dict:x", "Error chapter number is out of range: 0"}));
    qvwin::ClearMessageBoxLog();
    frame->OpenLink("dict:99");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error chapter number is out of range: 99"}));
    EXPECT_EQ(ViewTitle(), "Three") << "the page on show stays";
    // "about:" without a number does nothing.
    qvwin::ClearMessageBoxLog();
    frame->OpenLink("about:");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ViewTitle(), "Three");
    // "gtour:" shows its link.
    frame->OpenLink("gtour:7");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"GTour: gtour:7"}));
}

TEST_F(BrowserFrameTest, HistoryNumbersPagesAndKeepsRepeatsOnce) {
    Open();
    MTreeCtrl* history = frame->GetHistoryTree();
    ASSERT_NE(history, nullptr);
    frame->OpenLink("dict:3");
    frame->OpenLink("dict:4");
    frame->OpenLink("dict:12");
    ASSERT_EQ(history->GetCount(), 3);
    EXPECT_EQ(history->GetItem(0).title, "Three");
    EXPECT_EQ(history->GetItem(1).title, "p.2 - Three");
    EXPECT_EQ(history->GetItem(2).title, "Twelve");
    EXPECT_TRUE(frame->GetButtonBar()->IsButtonEnabled(116));
    // The same page again only renews the selection.
    frame->OpenLink("dict:12");
    EXPECT_EQ(history->GetCount(), 3);
    EXPECT_EQ(history->GetCurrent(), 2);
    // Back goes to the history's previous page without a new entry.
    frame->GetButtonBar()->Press(112);
    EXPECT_EQ(frame->GetCurrentPage(), "dict:4");
    EXPECT_EQ(history->GetCount(), 3);
}

TEST_F(BrowserFrameTest, ButtonsStepThroughTreeAndTextSizes) {
    Open();
    frame->OpenLink("dict:3");
    MControlPane* bar = frame->GetButtonBar();
    EXPECT_FALSE(bar->IsButtonEnabled(103));
    EXPECT_TRUE(bar->IsButtonEnabled(102));
    bar->Press(102);
    EXPECT_EQ(frame->GetCurrentPage(), "dict:12");
    bar->Press(102);
    EXPECT_EQ(frame->GetCurrentPage(), "dict:13");
    EXPECT_FALSE(bar->IsButtonEnabled(102)) << "the last chapter of the tree";
    bar->Press(103);
    EXPECT_EQ(frame->GetCurrentPage(), "dict:12");

    std::vector<int> sizes;
    for (int i = 0; i < 5; ++i) {
        bar->Press(113);
        sizes.push_back(frame->GetTextSize());
    }
    EXPECT_EQ(sizes, (std::vector<int>{2, 3, 4, 0, 1}));
    EXPECT_EQ(frame->GetView()->GetFontSize(), 1);

    // Find opens the find dialog on its current category.
    bar->Press(115);
    EXPECT_EQ(sent.records, (std::vector<std::string>{"42 -1"}));
}

TEST_F(BrowserFrameTest, SwitchingBooks) {
    Open();
    frame->SelectChapter(120);
    MControlPane* bar = frame->GetButtonBar();
    EXPECT_EQ(frame->GetBook(), 1);
    EXPECT_EQ(ViewTitle(), "dict contents");
    frame->SelectChapter(122);
    EXPECT_EQ(frame->GetBook(), 3);
    EXPECT_TRUE(bar->GetCheck(122));
    EXPECT_FALSE(bar->GetCheck(120));
    EXPECT_EQ(ViewTitle(), "recbrk contents");
    EXPECT_EQ(frame->GetNavigator()->GetShownTree(), 3);
    EXPECT_EQ(frame->GetSplitWnd()->GetCaption(), "Contents");
    // A chapter of another book switches to it.
    frame->OpenLink("photo:1");
    EXPECT_EQ(frame->GetBook(), 2);
    EXPECT_EQ(ViewTitle(), "Picture");
    EXPECT_TRUE(bar->GetCheck(121));
    // The history pane takes the navigator's place; the tree pane comes back in its stead.
    bar->Press(116);
    EXPECT_EQ(frame->GetNavigator()->GetShownTree(), CQVBrowserFrame::kHistoryTree);
    EXPECT_EQ(frame->GetSplitWnd()->GetCaption(), "History");
    EXPECT_FALSE(bar->GetCheck(111));
    bar->Press(111);
    EXPECT_EQ(frame->GetNavigator()->GetShownTree(), 2);
    EXPECT_FALSE(bar->GetCheck(116));
    bar->Press(111);
    EXPECT_FALSE(frame->GetSplitWnd()->IsLeftShown());
    // The help kind holds the help books (here those of the installation tree) and no find.
    Open(1);
    ASSERT_TRUE(setUp) << ::testing::PrintToString(Messages());
    EXPECT_EQ(frame->GetBook(), 4);
    EXPECT_FALSE(frame->GetButtonBar()->IsButtonEnabled(115));
    EXPECT_TRUE(frame->GetButtonBar()->IsButtonEnabled(124));
    EXPECT_FALSE(frame->GetButtonBar()->HasControl(120));
    frame->SelectChapter(124);
    EXPECT_EQ(frame->GetBook(), 5);
    EXPECT_EQ(ViewTitle(), "Quorvane 4") << "the About book starts at its first chapter";
}

TEST_F(BrowserFrameTest, KeywordLinkIsLookedUpWithBlanks) {
    std::vector<std::string> lines;
    qvwin::SetMenuHook([&](HMENU menu, int, int) -> std::optional<UINT> {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[256] = "";
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            lines.push_back(text);
        }
        return ::GetMenuItemID(menu, 0);  // the first action
    });
    Open();
    frame->OpenLink("dict:13");
    // As a click on the link in the page asks it.
    frame->GetView()->Navigate("popup:find_stars:Rigil%20Kentaurus");
    ASSERT_FALSE(lines.empty()) << "a menu of the actions on the star";
    bool named = false;
    for (const std::string& l : lines) named = named || l.find("Rigil Kentaurus") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(lines);
    EXPECT_EQ(ViewTitle(), "Thirteen") << "the keyword link is not followed";
    // The chosen action's command text goes to the main frame with the keyword.
    ASSERT_EQ(sent.records.size(), 1u);
    EXPECT_EQ(sent.records[0].rfind("44 ", 0), 0u) << sent.records[0];
    EXPECT_NE(sent.records[0].find("; | Rigil Kentaurus"), std::string::npos) << sent.records[0];
}

TEST_F(BrowserFrameTest, DamagedBookFilesGiveMessages) {
    const fs::path dat = root / "media/Browser/dict.dat";
    std::string index;
    {
        std::ifstream in(dat, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        index = s.str();
    }
    auto record = [](std::uint32_t n, std::uint32_t offset, std::uint32_t length) {
        std::string r;
        for (std::uint32_t v : {n, offset, length})
            for (int i = 0; i < 4; ++i) r += static_cast<char>((v >> (8 * i)) & 0xFF);
        return r;
    };
    // Chapter 20 beyond the book's end, chapter 21 of a huge length, and the record of
    // chapter 13 cut short at the end of the file.
    Write(dat, index.substr(12, 24) + record(20, 1u << 30, 10) + record(21, 0, 0xFFFFFFF0u) + index.substr(36, 7));
    Open();
    ASSERT_TRUE(setUp);
    for (const char* link : {"dict:13", "dict:20", "dict:21"}) {
        qvwin::ClearMessageBoxLog();
        frame->OpenLink(link);
        const std::string number = std::string(link).substr(5);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Error chapter number is out of range: " + number})) << link;
    }
    // A tree nested too deep: the window is not set up, and says why.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "FOLDER \"f\"\n";
    Write(root / "media/Browser/dict.ctl", deep);
    qvwin::ClearMessageBoxLog();
    Open();
    EXPECT_FALSE(setUp);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("dict.ctl:17: folders nested too deep"), std::string::npos) << Messages()[0];
}

}  // namespace
