// KeywordLookup: the keyword menu of the encyclopaedia. A link "<category>:<keyword>" names
// a find category and a keyword in it; the menu offers the actions on that keyword (sorted
// by action kind) and gives the command text of the chosen one. The action that would show
// the page already on show is not offered.
#ifndef QVFIND_KEYWORDLOOKUP_H
#define QVFIND_KEYWORDLOOKUP_H

#include <string>
#include <vector>

#include "IDXFile.h"
#include "KWDIndex.h"
#include "win/types.h"

// OpenInstalledIndexes: opens the keyword index and the index of commands of a find category
// of the installation, base being its data path without extension ("media:Find:find_all"),
// each checked whole. False when either is missing (quietly) or damaged: a damaged one is
// told (UserFile::Tell) as a file of the installation to mend, and the caller uses neither.
bool OpenInstalledIndexes(const std::string& base, long natural, KWDIndexQuery& keywords, IDXFile& commands);

class KeywordLookup {
public:
    static constexpr int kFirstId = 999;
    static constexpr int kMaxLines = 40;
    static constexpr int kMaxResult = 1023;

    // book: 0 the dictionary, 1 the photo gallery, -1 none; pageName: the page on show.
    KeywordLookup(HWND owner, int book, const char* pageName);
    // BuildMenu: the actions of link as a pop-up menu tracked at (x, y) for the owner. The
    // chosen menu id, or 0 when there is no action or the menu is dismissed.
    int BuildMenu(const char* link, int x, int y);
    // GetResult: the command text of menu id: the record's names, each followed by ";",
    // separated by "\n" (names are added while the text stays within 1023 characters);
    // null for an id that is no line of the menu.
    const char* GetResult(int menuId);

    // The lines BuildMenu shows (menu id kFirstId + position): false, no lines, when the
    // link is not "<category>:<keyword>" or the category's files cannot be opened.
    bool MakeLines(const char* link);
    const std::vector<std::string>& Lines() const { return m_texts; }

private:
    struct Line {
        long firstName;
        long nameCount;
    };
    bool ShowsPageOnShow(long firstName);

    HWND m_owner;
    int m_book;
    std::string m_page;
    KWDIndexQuery m_query;
    IDXFileWithSort m_index;
    std::string m_category;
    std::string m_keyword;
    Line m_lines[kMaxLines] = {};
    int m_count = 0;
    std::vector<std::string> m_texts;
    std::string m_result;
};

#endif  // QVFIND_KEYWORDLOOKUP_H
