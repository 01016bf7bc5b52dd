// Tree files (".ctl"): reading the chapter and history trees' statements into items.
#include "TreeFile.h"

#include <cstring>

#include "BrowserBook.h"

namespace Brovik {

// Turns the text of a tree file into a flat list of items, parents before children. ReadTreeFile
// fetches the bytes within a size limit, ParseTree takes them line by line, SplitWords cuts each
// line into words, and SplitLinks breaks up a links text. A stack of open folders gives each item
// its level and parent. The first problem ends the parsing with an error text and an empty list.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // A quote is special only where a word begins. It allows blanks inside the word and also
        // an empty word, written "".
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash at the very end leaves the text unclosed, so the missing quote
                    // is what gets reported.
                    if (i >= line.size()) break;
                    const char e = line[i++];
                    switch (e) {
                        case 'n': d = '\n'; break;
                        case 't': d = '\t'; break;
                        case '"': case '\\': d = e; break;
                        default:
                            error = std::string("unknown escape \\") + e;
                            return false;
                    }
                }
                word += d;
            }
            if (!closed) {
                error = "text without its closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

bool ParseTree(const char* text, std::size_t size, const char* name, std::vector<TreeItem>& items,
               std::string& error) {
    items.clear();
    const std::string file = name ? name : "tree";
    std::vector<int> open;  // the folders not yet ended
    std::size_t lineNo = 0;
    auto fail = [&](std::size_t at, const std::string& message) {
        error = file + ":" + std::to_string(at) + ": " + message;
        items.clear();
        return false;
    };
    if (size > kMaxFileBytes) return fail(0, "file too large");
    std::size_t at = 0;
    while (at < size) {
        ++lineNo;
        // The search is bounded by size, so the text needs no terminating zero.
        const char* nl = static_cast<const char*>(std::memchr(text + at, '\n', size - at));
        const std::size_t end = nl ? static_cast<std::size_t>(nl - text) : size;
        if (end - at > kMaxLine) return fail(lineNo, "line too long");
        const std::string line(text + at, end - at);
        // For a last line without a newline this gives size + 1, which ends the loop.
        at = end + 1;
        if (line.find('\0') != std::string::npos) return fail(lineNo, "not a text line");
        std::vector<std::string> words;
        std::string problem;
        if (!SplitWords(line, words, problem)) return fail(lineNo, problem);
        // Blank lines and comments are skipped but still counted, so error line numbers match the
        // file.
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& keyword = words[0];
        if (keyword == "END") {
            if (words.size() != 1) return fail(lineNo, "END takes nothing");
            if (open.empty()) return fail(lineNo, "END without its FOLDER");
            open.pop_back();
            continue;
        }
        const bool folder = keyword == "FOLDER";
        if (!folder && keyword != "ITEM") return fail(lineNo, "unknown statement " + keyword);
        // The keyword counts as a word: FOLDER has two or three, ITEM exactly three.
        if (words.size() < (folder ? 2u : 3u) || words.size() > 3)
            return fail(lineNo, folder ? "FOLDER takes a title and may take links" : "ITEM takes a title and links");
        if (items.size() >= kMaxItems) return fail(lineNo, "too many items");
        // Checked before the folder opens, so folders stay below level kMaxDepth and the items
        // inside them reach it at most.
        if (folder && static_cast<int>(open.size()) >= kMaxDepth) return fail(lineNo, "folders nested too deep");
        TreeItem item;
        item.title = words[1];
        item.links = words.size() > 2 ? words[2] : std::string();
        item.level = static_cast<int>(open.size());
        item.parent = open.empty() ? -1 : open.back();
        item.folder = folder;
        // The links word can be present yet hold no link, such as "" or ";".
        if (!folder && SplitLinks(item.links).empty()) return fail(lineNo, "ITEM without a link");
        items.push_back(std::move(item));
        // Pushed after the item is stored, so a folder is never its own parent and a parent's
        // index is always lower than its child's.
        if (folder) open.push_back(static_cast<int>(items.size()) - 1);
    }
    // Names the innermost open folder. The message is built before fail clears the items it reads
    // from.
    if (!open.empty()) return fail(lineNo, "FOLDER \"" + items[open.back()].title + "\" without its END");
    return true;
}

// The path also serves as the name in parse errors, as in "path:3: unknown statement X".
bool ReadTreeFile(const char* path, std::vector<TreeItem>& items, std::string& error) {
    items.clear();
    std::string text;
    if (!BrowserBook::ReadBoundedFile(path, kMaxFileBytes, text, error)) return false;
    return ParseTree(text.data(), text.size(), path, items, error);
}

// Empty pieces are dropped: "a;;b;" gives "a" and "b", and an empty text gives no links.
std::vector<std::string> SplitLinks(const std::string& links) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= links.size()) {
        std::size_t semi = links.find(';', start);
        if (semi == std::string::npos) semi = links.size();
        if (semi > start) out.push_back(links.substr(start, semi - start));
        start = semi + 1;
    }
    return out;
}

}  // namespace Brovik
