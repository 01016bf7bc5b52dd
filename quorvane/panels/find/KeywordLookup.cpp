// KeywordLookup: the encyclopaedia's keyword menu: the actions on the keyword a link names,
// and the command text of the one chosen.
#include "KeywordLookup.h"

#include <cctype>
#include <cstring>

#include "FindFormat.h"
#include "Keyword.h"
#include "QuorvanePath.h"
#include "UserFile.h"
#include "win/menu.h"

namespace {

// Both sides of the page comparison pass through here: the page name once in the constructor, the
// command text in ShowsPageOnShow. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Narrows the half-open range [a, b) from both ends: " 12 " gives a = 1, b = 3 and "12". In a
// string of blanks a reaches b, the second loop does not run and the result is empty.
std::string Trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

bool OpenInstalledIndexes(const std::string& base, long natural, KWDIndexQuery& keywords, IDXFile& commands) {
    const char* kwdPath = QuorvanePath::GetPath((base + ".kwd").c_str());
    const char* idxPath = QuorvanePath::GetPath((base + ".idx").c_str());
    if (kwdPath == nullptr || idxPath == nullptr) return false;
    std::string why;
    if (!keywords.OpenChecked(kwdPath, natural, why)) {
        UserFile::Tell(UserFile::DamagedInstallationText(kwdPath, why));
        return false;
    }
    // The keyword index is already open at this point, so a false from here leaves one object open
    // and the other not; the result has to be tested before either is used.
    if (!commands.OpenChecked(idxPath, why)) {
        UserFile::Tell(UserFile::DamagedInstallationText(idxPath, why));
        return false;
    }
    return true;
}

// Any book but 0 and 1 becomes -1, which switches the page test of ShowsPageOnShow off. A null
// pageName counts as an empty one.
KeywordLookup::KeywordLookup(HWND owner, int book, const char* pageName)
    : m_owner(owner), m_book(book == 0 || book == 1 ? book : -1), m_page(Upper(Trimmed(pageName ? pageName : ""))) {}

// Judges an action by its first command text alone: it must contain the book's word and end in the
// page's name. With book 0 and page "Mars", a text "dict mars" matches. A text that cannot be read
// gives false, so the action stays in the menu.
bool KeywordLookup::ShowsPageOnShow(long firstName) {
    if (m_book < 0) return false;
    char name[256];
    // firstName counts from 0 and GetEntry from 1, hence the + 1.
    if (!m_index.GetEntry(static_cast<uint32_t>(firstName + 1), name, 255)) return false;
    const std::string upper = Upper(name);
    if (upper.find(m_book == 0 ? "DICT" : "PHOTO") == std::string::npos) return false;
    // Trimmed before the last blank is sought; otherwise a trailing blank would make the last word
    // empty.
    const std::string trimmed = Trimmed(upper);
    const std::size_t blank = trimmed.find_last_of(" \t");
    const std::string last = Trimmed(blank == std::string::npos ? trimmed : trimmed.substr(blank + 1));
    return last == m_page;
}

bool KeywordLookup::MakeLines(const char* link) {
    // Cleared before the link is looked at, so after a failure GetResult finds no line of an
    // earlier link.
    m_count = 0;
    m_texts.clear();
    if (!link) return false;
    // "<category>:<keyword>", split as strtok splits it: leading colons skipped, the keyword
    // up to the next colon.
    std::string text(link);
    // ":find_all:Mars:x" gives start 1, colon 9, keyStart 10 and keyEnd 14, so category "find_all"
    // and keyword "Mars". "Mars" alone has no colon and is refused.
    const std::size_t start = text.find_first_not_of(':');
    if (start == std::string::npos) return false;
    const std::size_t colon = text.find(':', start);
    if (colon == std::string::npos) return false;
    const std::size_t keyStart = text.find_first_not_of(':', colon);
    if (keyStart == std::string::npos) return false;
    const std::size_t keyEnd = text.find(':', keyStart);
    m_category = text.substr(start, colon - start);
    m_keyword = text.substr(keyStart, keyEnd == std::string::npos ? std::string::npos : keyEnd - keyStart);

    std::string name = m_category;
    const bool natural = IsNumberedCatalogue(name.data());
    if (!OpenInstalledIndexes("MEDIA/FIND/" + m_category, natural ? 1 : 0, m_query, m_index)) return false;

    uint32_t items[IDXFileWithSort::kMaxSorted];
    const long position = m_query.Find(m_keyword.c_str());
    const long count = m_query.GetItem(items, IDXFileWithSort::kMaxSorted, position);
    m_index.Sort(items, static_cast<int>(count));
    for (int i = 0; i < m_index.SortedCount() && m_count < kMaxLines; ++i) {
        char caption[256] = "";
        long nameCount = 0, firstName = 0;
        m_index.GetSorted(i, caption, sizeof caption, &nameCount, &firstName);
        // A skipped action takes no position, so the menu ids stay without gaps.
        if (!caption[0] || ShowsPageOnShow(firstName)) continue;
        char line[512];
        if (std::strchr(caption, '%'))
            FormatWithName(line, sizeof line, caption, m_keyword.c_str());
        else
            std::snprintf(line, sizeof line, "%s", caption);
        // m_lines and m_texts grow together: the text at position 2 has id kFirstId + 2 = 1001,
        // which GetResult turns back into m_lines[2].
        m_lines[m_count] = Line{firstName, nameCount};
        m_texts.emplace_back(line);
        ++m_count;
    }
    return m_count > 0;
}

int KeywordLookup::BuildMenu(const char* link, int x, int y) {
    if (!MakeLines(link)) return 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    for (int i = 0; i < m_count; ++i)
        AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(kFirstId + i), m_texts[static_cast<std::size_t>(i)].c_str());
    // TPM_RETURNCMD makes the call return the chosen id itself, with 0 for a dismissed menu; ids
    // from 999 up cannot be mistaken for that.
    const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD, x, y, 0, m_owner, nullptr));
    DestroyMenu(menu);
    return chosen;
}

// Reads from the index the last MakeLines opened. The pointer is into m_result, so the next
// successful call replaces the text; a caller that needs it longer must copy it.
const char* KeywordLookup::GetResult(int menuId) {
    const int position = menuId - kFirstId;
    if (position < 0 || position >= m_count) return nullptr;
    const Line& line = m_lines[position];
    m_result = JoinCommandTexts(m_index, line.firstName, line.nameCount, 256, kMaxResult);
    return m_result.c_str();
}
