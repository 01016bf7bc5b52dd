// Tree files: nesting, links and escapes are read as written; damaged files are refused
// whole with the line and the reason.
#include "TreeFile.h"

#include <gtest/gtest.h>

#include <string>

using Brovik::ParseTree;
using Brovik::TreeItem;

namespace {

// Checks the tree file parser with texts held in memory. A good text is compared item by item with
// a table of expected values, and a table of damaged texts is run through to see that each is
// refused, gives the expected message and leaves no items. This helper passes the text with its
// length, so zero bytes reach the parser, and gives the name t.ctl that the expected messages
// repeat. One last check goes through the reader of files on disk.
bool Parse(const std::string& text, std::vector<TreeItem>& items, std::string& error) {
    return ParseTree(text.data(), text.size(), "t.ctl", items, error);
}

TEST(TreeFile, ReadsNestedItemsInPreOrder) {
    const std::string text =
        "# The dictionary\n"
        "ITEM \"Aberration\" \"dict:1\"\n"
        "FOLDER \"Planets\"\n"
        "  ITEM \"Mars, the \\\"red\\\" planet\" \"dict:4;dict:5\"\r\n"
        "  FOLDER \"Moons\" \"dict:6\"\n"
        "\tITEM \"Phobos\" \"dict:7\"\n"
        "  END\n"
        "END\n"
        "\n"
        "ITEM \"Zodiac\" \"dict:9#signs\"";  // the last line has no line end
    std::vector<TreeItem> items;
    std::string error;
    ASSERT_TRUE(Parse(text, items, error)) << error;
    // Ends the test on a wrong count, because the loop below indexes want by item number and would
    // run past its six rows.
    ASSERT_EQ(items.size(), 6u);
    // parent is an index into the same list, -1 at the top: Phobos has parent 3 because Moons is
    // item 3, whose own parent is Planets, item 1.
    struct Want {
        const char* title;
        const char* links;
        int level, parent;
        bool folder;
    } want[] = {
        {"Aberration", "dict:1", 0, -1, false}, {"Planets", "", 0, -1, true},
        {"Mars, the \"red\" planet", "dict:4;dict:5", 1, 1, false}, {"Moons", "dict:6", 1, 1, true},
        {"Phobos", "dict:7", 2, 3, false}, {"Zodiac", "dict:9#signs", 0, -1, false},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].title, want[i].title) << i;
        EXPECT_EQ(items[i].links, want[i].links) << i;
        EXPECT_EQ(items[i].level, want[i].level) << i;
        EXPECT_EQ(items[i].parent, want[i].parent) << i;
        EXPECT_EQ(items[i].folder, want[i].folder) << i;
    }
    // Empty pieces between or after semicolons give no link, so this text yields two and not four.
    EXPECT_EQ(Brovik::SplitLinks("dict:4;;dict:5;"), (std::vector<std::string>{"dict:4", "dict:5"}));
}

TEST(TreeFile, DamagedFilesAreRefusedWithLineAndReason) {
    std::string deep;
    // Opens kMaxDepth + 1 folders and closes none, so the depth has to be reported rather than the
    // missing END.
    for (int i = 0; i <= Brovik::kMaxDepth; ++i) deep += "FOLDER \"f\"\n";
    std::string many;
    for (std::size_t i = 0; i <= Brovik::kMaxItems; ++i) many += "ITEM \"i\" \"dict:1\"\n";
    // error is a piece looked for in the message, not the whole of it. text is a std::string so
    // that a case can hold a zero byte.
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"folder without end", "FOLDER \"A\"\nITEM \"b\" \"dict:1\"\n", "t.ctl:2: FOLDER \"A\" without its END"},
        {"end without folder", "ITEM \"b\" \"dict:1\"\nEND\n", "t.ctl:2: END without its FOLDER"},
        {"unclosed quote", "ITEM \"b\" \"dict:1\n", "t.ctl:1: text without its closing quote"},
        {"item without link", "ITEM \"b\" \"\"\n", "t.ctl:1: ITEM without a link"},
        {"item without title", "ITEM\n", "t.ctl:1: ITEM takes a title and links"},
        {"unknown statement", "ITEM \"a\" \"dict:1\"\nLEAF \"b\"\n", "t.ctl:2: unknown statement LEAF"},
        {"bad escape", "ITEM \"a\\q\" \"dict:1\"\n", "t.ctl:1: unknown escape \\q"},
        {"binary data", std::string("ITEM \"a\" \"d\0\"\n", 15), "t.ctl:1: not a text line"},
        {"too deep", deep, "folders nested too deep"},
        {"too many items", many, "too many items"},
        {"line too long", "ITEM \"" + std::string(Brovik::kMaxLine, 'a') + "\" \"dict:1\"\n", "t.ctl:1: line too long"},
    };
    for (const Case& c : cases) {
        std::vector<TreeItem> items;
        std::string error;
        EXPECT_FALSE(Parse(c.text, items, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // Holds even where good lines come before the bad one, as in the unknown statement case,
        // whose first ITEM is valid.
        EXPECT_TRUE(items.empty()) << c.what;
    }
    std::vector<TreeItem> items;
    std::string error;
    EXPECT_FALSE(Brovik::ReadTreeFile("/nonexistent/tree.ctl", items, error));
    EXPECT_NE(error.find("/nonexistent/tree.ctl"), std::string::npos) << error;
}

}  // namespace
