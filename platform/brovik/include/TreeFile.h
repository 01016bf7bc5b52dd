// Tree files (".ctl"): the chapter trees of the browser's books and its history tree.
//
// A tree file is text, one statement a line; '#' begins a comment line, blank lines are
// skipped. A text in double quotes is one word and may hold the escapes \" \\ \n \t.
//
//     ITEM "<title>" "<links>"           a leaf
//     FOLDER "<title>" ["<links>"]       an item with children, up to its END
//       ITEM ...
//     END
//
// <links> is one link ("dict:12") or several separated by ';' (pages of one item). A
// folder without links only groups its children. Folders nest at most kMaxDepth deep; a
// file holds at most kMaxItems items, lines of at most kMaxLine bytes and is at most
// kMaxFileBytes long. Anything else is an error "<file>:<line>: <message>" and the whole
// file is refused: a damaged tree never shows half its chapters.
#ifndef BROVIK_TREEFILE_H
#define BROVIK_TREEFILE_H

#include <cstddef>
#include <string>
#include <vector>

namespace Brovik {

struct TreeItem {
    std::string title;
    std::string links;  // "" for a grouping folder
    int level = 0;      // 0 for items at the top
    int parent = -1;    // index of the folder holding it, -1 at the top
    bool folder = false;
};

constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxItems = 20000;
constexpr std::size_t kMaxLine = 4096;
constexpr std::size_t kMaxFileBytes = 4u << 20;

// ParseTree: the items of text in pre-order (a folder before its children).
// Returned: false with error "<name>:<line>: <message>" for a damaged text (items cleared).
bool ParseTree(const char* text, std::size_t size, const char* name, std::vector<TreeItem>& items,
               std::string& error);
// ReadTreeFile: ParseTree over the file at path.
bool ReadTreeFile(const char* path, std::vector<TreeItem>& items, std::string& error);

// SplitWords: the words of a line: bare words end at white space, texts in double quotes
// (with the escapes above) are one word each. False with error for an unclosed quote or an
// unknown escape.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// The link texts of an item, split at ';' (empty parts dropped).
std::vector<std::string> SplitLinks(const std::string& links);

}  // namespace Brovik

#endif  // BROVIK_TREEFILE_H
