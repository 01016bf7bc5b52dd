// Keyword folding and comparison for the keyword index and the place catalogues.
#include "Keyword.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "ProgramStrings.h"

namespace {

// Folds texts through a replacement table and compares them for searching and sorting. The table
// is loaded on demand under g_tableMutex, and g_tableLoaded then lets later folds read it without
// the lock. FoldInto does the replacing for both FoldedText and the keyword keys. KeywordKey and
// CompareKeywordKey prepare their two sides with the same cut and folding, which is what makes the
// results consistent, and then compare by bytes or through NaturalCompare.
struct FoldingTable {
    std::string single, replacement, doubled, pairs;
    bool loaded = false;
};

std::mutex g_tableMutex;
FoldingTable g_table;
// Set only after the lists are filled: the release store and the acquire load in Table make a
// thread that sees true also see the whole table.
std::atomic<bool> g_tableLoaded{false};

std::string ListOf(const std::string& text) { return !text.empty() && text[0] == '-' ? std::string() : text; }

// The table, loaded on the first call that finds the program's data loader.
const FoldingTable& Table() {
    if (g_tableLoaded.load(std::memory_order_acquire)) return g_table;
    std::lock_guard<std::mutex> lock(g_tableMutex);
    // Asked again under the lock, since another thread may have loaded the table while this one
    // waited.
    if (!g_table.loaded) {
        std::string bytes;
        // A failed load leaves both flags false, so the next fold tries again.
        if (LoadProgramData("ClearStringData", bytes)) {
            // Missing strings stay empty and the last may lack its NUL: "ab", NUL, "cd" gives
            // "ab", "cd" and two empty parts.
            std::string parts[4];
            std::size_t at = 0;
            for (std::string& part : parts) {
                if (at >= bytes.size()) break;
                const std::size_t nul = bytes.find('\0', at);
                part = bytes.substr(at, nul == std::string::npos ? std::string::npos : nul - at);
                at = nul == std::string::npos ? bytes.size() : nul + 1;
            }
            g_table.single = ListOf(parts[0]);
            g_table.replacement = ListOf(parts[1]);
            g_table.doubled = ListOf(parts[2]);
            g_table.pairs = ListOf(parts[3]);
            g_table.loaded = true;
            g_tableLoaded.store(true, std::memory_order_release);
        }
    }
    return g_table;
}

// Changes ASCII letters only, whatever the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int Sign(int v) { return (v > 0) - (v < 0); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the runs of digits at a and b by value; moves nothing.
int CompareNumbers(const char* a, const char* b) {
    while (*a == '0' && IsDigit(a[1])) ++a;
    while (*b == '0' && IsDigit(b[1])) ++b;
    // With leading zeros skipped, the longer run is the greater number and runs of equal length
    // compare digit by digit, so no value is computed that could overflow: "007" against "12" is 1
    // digit against 2.
    std::size_t la = 0, lb = 0;
    while (IsDigit(a[la])) ++la;
    while (IsDigit(b[lb])) ++lb;
    if (la != lb) return la < lb ? -1 : 1;
    return Sign(std::memcmp(a, b, la));
}

}  // namespace

// Table hands out a reference that folds read without the lock, so no fold may be running during
// this call.
void ResetFoldingTable() {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    g_tableLoaded.store(false, std::memory_order_release);
    g_table = FoldingTable{};
}

// Folds n bytes of text (up to a NUL) into out, which holds 2 * n + 1 bytes; for a key
// (comparison of keywords) upper-cases ASCII letters and drops blanks, so that "m31" meets
// "M 31". Returns the folded length (out is NUL-terminated).
static std::size_t FoldInto(const char* text, std::size_t n, char* out, bool key) {
    const FoldingTable& table = Table();
    std::size_t length = 0;
    for (std::size_t k = 0; k < n && text[k] != 0; ++k) {
        const char c = text[k];
        if (c == '"' || (key && c == ' ')) continue;
        // The one-letter list is searched first and wins if a letter is in both.
        std::size_t at = table.single.find(c);
        if (at != std::string::npos) {
            // A letter whose position has no replacement is dropped.
            if (at < table.replacement.size()) out[length++] = table.replacement[at];
        } else if ((at = table.doubled.find(c)) != std::string::npos) {
            // The letter at position 3 of the list takes bytes 6 and 7 of pairs. Two bytes per
            // letter is the most written, hence the 2 * n + 1 bytes of out.
            for (std::size_t p = 2 * at; p < 2 * at + 2 && p < table.pairs.size(); ++p) out[length++] = table.pairs[p];
        } else {
            out[length++] = c;
        }
    }
    if (key)
        for (std::size_t k = 0; k < length; ++k) out[k] = Upper(out[k]);
    // Upper-casing came after the replacement so that replaced letters are covered too.
    out[length] = 0;
    return length;
}

std::string FoldedText(std::string_view text) {
    std::string out(2 * text.size() + 1, '\0');
    out.resize(FoldInto(text.data(), text.size(), out.data(), false));
    return out;
}

void FoldText(char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    // The text may fill all size bytes without a NUL, so its length is bounded; folding goes to a
    // separate string because the result can be longer than the source.
    const std::string folded = FoldedText(std::string_view(text, strnlen(text, size)));
    const std::size_t n = std::min(folded.size(), size - 1);
    std::memcpy(text, folded.data(), n);
    text[n] = 0;
}

int KeywordCompare(const char* key, const char* keyword, bool natural) {
    return CompareKeywordKey(KeywordKey(key), keyword, natural);
}

// The cut at 255 counts bytes before folding, dropped quotes and blanks included; null gives an
// empty key.
std::string KeywordKey(const char* key) {
    char a[2 * 255 + 1];
    const std::size_t n = FoldInto(key != nullptr ? key : "", 255, a, true);
    return std::string(a, n);
}

// key must come from KeywordKey; only keyword is folded here.
int CompareKeywordKey(const std::string& key, const char* keyword, bool natural) {
    char b[2 * 255 + 1];
    FoldInto(keyword != nullptr ? keyword : "", 255, b, true);
    if (natural) return NaturalCompare(key.c_str(), b);
    return Sign(std::strcmp(key.c_str(), b));  // strcmp compares as unsigned characters
}

// "M9" sorts before "M31", because 9 is less than 31, though by bytes it would come after.
int NaturalCompare(const char* a, const char* b) {
    auto diff = [](const char* x, const char* y) {
        return Sign(static_cast<int>(static_cast<unsigned char>(*x)) - static_cast<int>(static_cast<unsigned char>(*y)));
    };
    while (*a != 0 && *b != 0 && !IsDigit(*a) && !IsDigit(*b)) {
        if (*a != *b) return diff(a, b);
        ++a, ++b;
    }
    // Without digits on both sides, the first differing byte or the shorter text decides.
    if (!IsDigit(*a) || !IsDigit(*b)) return diff(a, b);
    if (const int numbers = CompareNumbers(a, b)) return numbers;
    while (IsDigit(*a) && IsDigit(*b)) ++a, ++b;
    // Equal numbers with unequal leading zeros still differ: "007" against "07" leaves "7" against
    // the end, giving 1.
    while (*a != 0 && *b != 0) {
        if (*a != *b) return diff(a, b);
        ++a, ++b;
    }
    return diff(a, b);
}

// Matches anywhere in name, so a path or extension around the catalogue does not matter. The name
// stays lower-cased even when the result is false.
bool IsNumberedCatalogue(char* name) {
    if (name == nullptr) return false;
    for (char* p = name; *p != 0; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    static const char* const kNumbered[] = {"find_stars_bsc5",  "find_stars_fk5",      "find_stars_bfn",
                                            "find_deepsky_m",   "find_deepsky_ngc_ic", "find_deepsky_rest"};
    for (const char* catalogue : kNumbered)
        if (std::strstr(name, catalogue) != nullptr) return true;
    return false;
}
