// Keyword index files ("INKW"): the B-tree of names and their items, searched and walked
// in KeywordCompare order.
#include "KWDIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "FileBytes.h"
#include "Keyword.h"

namespace {

// Searches, walks, checks and builds the B-tree of a keyword index. GetText and GetItem reach a
// row through Entry, which descends by the keyword counts in the branch entries, while Find
// descends by comparing separators. Both need the file open, and Find also needs m_natural to name
// the order the file was sorted in. CheckNode walks the whole tree recursively and compares those
// counts and texts with what the pages hold. The writer collects entries in Add, then Layout sorts
// them and stacks levels of nodes until the top run fits behind the header in page 0.
constexpr int kPage = PagedFile::kPageSize;
constexpr int kHeaderSize = 20;
constexpr int kBranchHeader = 12;
// A leaf entry's keyword follows its items: "M 31" with 2 items has its text at 4 + 8 = 12 and a
// length of 12 + 5 = 17.
constexpr int kLeafHeader = 4;

using filebytes::U16;
using filebytes::U32;
using filebytes::Put16;
using filebytes::Put32;

// One node being walked: its page bytes and the offset of the current entry.
struct NodeCursor {
    // Borrowed from the paged file; the cursor frees nothing.
    const unsigned char* page = nullptr;
    int offset = 0;

    // The current entry's length when it is a whole entry of at least minLength bytes whose
    // text (from textAt) ends with a NUL on the page; 0 at the end of the run or on damage.
    int Length(int minLength) const {
        // Both 16-bit fields must lie on the page before they are read. The closing length of 0 is
        // below any minLength passed here, so it gives 0 just as damage does.
        if (offset + 4 > kPage) return 0;
        const int length = U16(page + offset);
        if (length < minLength || offset + length > kPage) return 0;
        return length;
    }
    // The item count of a leaf entry, 0 in a branch entry; it is read without a bounds test, so
    // call Length first and go on only when it is not 0.
    uint16_t Second() const { return U16(page + offset + 2); }
};

// The text of an entry of length bytes that starts at textAt; null without its NUL.
const char* EntryText(const unsigned char* entry, int textAt, int length) {
    // An item count too large for the entry ends here: 5 items claimed in a 20-byte entry put the
    // text at 4 + 20 = 24, past its end.
    if (textAt >= length) return nullptr;
    const void* nul = std::memchr(entry + textAt, 0, static_cast<std::size_t>(length - textAt));
    return nul == nullptr ? nullptr : reinterpret_cast<const char*>(entry + textAt);
}

}  // namespace

// The sort order is not recorded in the file, so the caller must pass the flag the index was built
// with; otherwise Find descends by the wrong comparisons.
bool KWDIndexQuery::Open(const char* path, long flag) {
    m_natural = flag != 0;
    return m_file.OpenWithMagic(path, kMagic);
}

bool KWDIndexQuery::OpenChecked(const char* path, long flag, std::string& why) {
    m_natural = flag != 0;
    // Check runs only on a file that opened; the Close below serves both kinds of failure.
    if (m_file.OpenWithMagic(path, kMagic, &why) && Check(why)) return true;
    m_file.Close();
    return false;
}

bool KWDIndexQuery::Check(std::string& why) {
    if (!m_file.WholePages(why)) return false;
    // A copy of page 0, so the walk of the root does not depend on what m_file does with its pages
    // while the children are fetched.
    std::vector<unsigned char> header(m_file.GetPage(0), m_file.GetPage(0) + kPage);
    const auto count = static_cast<int32_t>(U32(header.data() + 12));
    const uint32_t root = U32(header.data() + 16);
    if (count < 0) {
        why = "a keyword count below 0";
        return false;
    }
    if (root < kHeaderSize || root + 2 > static_cast<uint32_t>(kPage)) {
        why = "its root lies off the first page";
        return false;
    }
    // One mark per page, shared by the whole walk, so a page reached from two different branches
    // is noticed too.
    std::vector<bool> seen(m_file.PageCount(), false);
    int64_t keywords = 0;
    if (!CheckNode(header.data(), static_cast<int>(root), 0, seen, keywords, why)) return false;
    if (keywords != count) {
        why = "it counts " + std::to_string(count) + " keywords but holds " + std::to_string(keywords);
        return false;
    }
    return true;
}

// Walks one node to its closing 0 and calls itself for each branch entry. The total goes up
// through keywords, which the caller passes in and the header count is finally compared with.
bool KWDIndexQuery::CheckNode(const unsigned char* page, int offset, int depth, std::vector<bool>& seen,
                              int64_t& keywords, std::string& why) {
    // Captures offset by reference, so the byte reported is that of the entry reached, not of the
    // start of the node.
    auto fail = [&](const std::string& what) {
        why = what + " (node at depth " + std::to_string(depth) + ", byte " + std::to_string(offset) + ")";
        return false;
    };
    const bool root = depth == 0;
    bool leaf = false;
    for (int k = 0;; ++k) {
        // Only the 2-byte length is needed here, because a full node may have its closing 0 in the
        // last two bytes of the page.
        if (offset + 2 > kPage) return fail("a node runs off its page");
        const int length = U16(page + offset);
        if (length == 0) {
            // Only the root of an index without keywords is empty.
            if (k == 0 && !(root && keywords == 0)) return fail("an empty node");
            return true;
        }
        // The least length of 6 is the header plus one character and its NUL.
        if (offset + kLeafHeader > kPage || length < kLeafHeader + 2 || offset + length > kPage)
            return fail("an entry off its page");
        const unsigned char* entry = page + offset;
        const uint16_t second = U16(entry + 2);
        // The first entry settles the kind of the node; every later one must agree, since Entry
        // and FindBelow also judge a node by its first entry.
        if (k == 0) leaf = second != 0;
        if (leaf != (second != 0)) return fail("a node of both keywords and branches");
        const int textAt = leaf ? kLeafHeader + 4 * second : kBranchHeader;
        // This test comes before the branch fields are read: a branch entry that passes has text
        // after byte 12, so its count and child page lie inside it.
        const int textLength = textAt < length ? filebytes::TextLength(entry + textAt, length - textAt) : -1;
        if (textLength <= 0 || !filebytes::Readable(entry + textAt, textLength)) return fail("a keyword that is not a text");
        if (leaf) {
            ++keywords;
        } else {
            const auto below = static_cast<int32_t>(U32(entry + 4));
            const uint32_t child = U32(entry + 8);
            // The root has depth 0, so branches may stand at depths 0 to 31 and leaves down to 32,
            // the same limit the two descents keep.
            if (depth >= kMaxDepth) return fail("a tree deeper than 32 levels");
            if (child == 0 || child >= seen.size()) return fail("a child page outside the file");
            if (seen[child]) return fail("a child page reached twice");
            // Marked before the descent, so a child that points back to one of its ancestors is
            // refused instead of being walked forever.
            seen[child] = true;
            const unsigned char* childPage = m_file.GetPage(child);
            if (childPage == nullptr) return fail("a child page that cannot be read");
            // Each level keeps its own copy, because the recursion fetches further pages through
            // m_file while this one is still being read.
            const std::vector<unsigned char> copy(childPage, childPage + kPage);
            // Counted from 0 for each child, so that it can be compared with this branch entry
            // alone before it joins the total. A negative count in the file can't match it.
            int64_t under = 0;
            if (!CheckNode(copy.data(), 0, depth + 1, seen, under, why)) return false;
            if (under != below) return fail("a branch counting " + std::to_string(below) + " keywords over " +
                                             std::to_string(under));
            keywords += under;
        }
        offset += length;
    }
}

// Reads the header on each call; without a page 0, or with a negative count, the index has no
// rows.
long KWDIndexQuery::GetCount() {
    const unsigned char* header = m_file.GetPage(0);
    if (header == nullptr) return 0;
    const auto count = static_cast<int32_t>(U32(header + 12));
    return count < 0 ? 0 : count;
}

// Finds a row by counting, without comparing texts. With root branches of 100 and 80 keywords,
// index 130 passes the first, becomes 30, and is looked up as row 30 below the second. The pointer
// returned leads into the page and is not a copy.
const unsigned char* KWDIndexQuery::Entry(long index, int& length) {
    const unsigned char* header = m_file.GetPage(0);
    if (header == nullptr || index < 0 || index >= GetCount()) return nullptr;
    // A root offset past the page is cut to 2048, where Length returns 0 and the walk ends; it
    // also keeps the conversion to int from going negative.
    NodeCursor node{header, static_cast<int>(std::min<uint32_t>(U32(header + 16), kPage))};
    for (int depth = 0;; ++depth) {
        const int first = node.Length(kLeafHeader);
        if (first == 0) return nullptr;
        if (node.Second() != 0) break;  // a leaf node
        if (depth >= kMaxDepth) return nullptr;
        uint32_t child = 0;
        for (;;) {
            const int len = node.Length(kBranchHeader);
            if (len == 0) return nullptr;
            const auto below = static_cast<int32_t>(U32(node.page + node.offset + 4));
            if (index < below) {
                child = U32(node.page + node.offset + 8);
                break;
            }
            // A count of 0 or less is passed over without subtracting, so a damaged entry can't
            // make index grow.
            if (below > 0) index -= below;
            node.offset += len;
        }
        // Page 0 holds the header and the root, so it can't be a child.
        if (child == 0) return nullptr;
        const unsigned char* page = m_file.GetPage(child);
        if (page == nullptr) return nullptr;
        node = NodeCursor{page, 0};
    }
    // In the leaf: pass index keyword entries, stepping over entries that are not keywords.
    for (;;) {
        const int len = node.Length(kLeafHeader);
        if (len == 0) return nullptr;
        if (node.Second() != 0) {
            if (index == 0) break;
            --index;
        }
        node.offset += len;
    }
    length = node.Length(kLeafHeader);
    const unsigned char* entry = node.page + node.offset;
    const int textAt = kLeafHeader + 4 * U16(entry + 2);
    // A text that starts inside the entry also proves that the items before it do, which GetItem
    // relies on when it reads them.
    if (EntryText(entry, textAt, length) == nullptr) return nullptr;
    return entry;
}

long KWDIndexQuery::GetText(char* buffer, long size, long index) {
    int length = 0;
    const unsigned char* entry = Entry(index, length);
    if (entry == nullptr) return 0;
    const char* keyword = reinterpret_cast<const char*>(entry + kLeafHeader + 4 * U16(entry + 2));
    // strlen stops inside the entry because Entry has already found the NUL there.
    const long keywordLength = static_cast<long>(std::strlen(keyword));
    if (buffer == nullptr) return keywordLength;
    if (size < 1) return 0;
    // One byte is kept for the NUL: "M 31" into a buffer of 3 gives "M " and returns 2.
    const long n = std::min(keywordLength, size - 1);
    std::memcpy(buffer, keyword, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

long KWDIndexQuery::GetItem(void* items, long maxCount, long index) {
    int length = 0;
    const unsigned char* entry = Entry(index, length);
    if (entry == nullptr) return 0;
    const long count = U16(entry + 2);
    if (items == nullptr) return count;
    // The buffer must have one place more than there are items to receive them all: 4 items with
    // maxCount 4 copy 3, with maxCount 5 all 4. A maxCount of 0 copies none.
    const long n = count < maxCount ? count : std::max(0L, maxCount - 1);
    auto* out = static_cast<uint32_t*>(items);
    for (long k = 0; k < n; ++k) out[k] = U32(entry + kLeafHeader + 4 * k);
    return n;
}

// The row returned may hold a different keyword, the first one not before key; a caller that wants
// an exact match has to compare its text.
long KWDIndexQuery::Find(const char* key) {
    // A damaged tree may count more keywords below its entries than the file holds.
    return std::min(FindBelow(key), GetCount());
}

// Adds up the keywords passed on the way down. If the root's branches end at "M 31" (100 keywords)
// and "M 50" (80), "M 45" passes the first, goes into the second and, after 14 smaller keywords
// there, gives 114. On damage it returns the position reached so far.
long KWDIndexQuery::FindBelow(const char* text) {
    const unsigned char* header = m_file.GetPage(0);
    if (header == nullptr || text == nullptr) return 0;
    // Folded once here, since each separator and keyword on the way is compared with the same key.
    const std::string key = KeywordKey(text);
    long position = 0;
    NodeCursor node{header, static_cast<int>(std::min<uint32_t>(U32(header + 16), kPage))};
    for (int depth = 0;; ++depth) {
        const int first = node.Length(kLeafHeader);
        if (first == 0) return position;
        if (node.Second() != 0) break;
        if (depth >= kMaxDepth) return position;
        uint32_t child = 0;
        for (;;) {
            const int len = node.Length(kBranchHeader);
            // A key greater than every separator ends here, with all the counts added: it would
            // stand after the last row.
            if (len == 0) return position;
            const unsigned char* entry = node.page + node.offset;
            const char* separator = EntryText(entry, kBranchHeader, len);
            if (separator == nullptr) return position;
            // The separator is the greatest keyword below, so an equal key still belongs in this
            // child. Taking the first such child leads to the first of several equal keywords.
            if (CompareKeywordKey(key, separator, m_natural != 0) <= 0) {
                child = U32(entry + 8);
                break;
            }
            const auto below = static_cast<int32_t>(U32(entry + 4));
            if (below > 0) position += below;
            node.offset += len;
        }
        if (child == 0) return position;
        const unsigned char* page = m_file.GetPage(child);
        if (page == nullptr) return position;
        node = NodeCursor{page, 0};
    }
    for (;;) {
        const int len = node.Length(kLeafHeader);
        if (len == 0) return position;
        const unsigned char* entry = node.page + node.offset;
        if (node.Second() != 0) {
            const char* keyword = EntryText(entry, kLeafHeader + 4 * node.Second(), len);
            if (keyword == nullptr) return position;
            // Stops at the first keyword not before the key; position counts only those passed, so
            // it is already the answer.
            if (CompareKeywordKey(key, keyword, m_natural != 0) <= 0) return position;
            ++position;
        }
        node.offset += len;
    }
}

// ---- Writer

bool KWDIndexWriter::Add(const std::string& keyword, const std::vector<uint32_t>& items, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = "keyword \"" + keyword + "\": " + why;
        return false;
    };
    if (keyword.empty()) return fail("empty");
    // The comparison reads just 255 bytes, so longer keywords could differ only where it does not
    // look.
    if (keyword.size() > 255) return fail("longer than 255 bytes");
    if (keyword.find('\0') != std::string::npos) return fail("holds a NUL byte");
    // A count of 0 would mark the entry as a branch.
    if (items.empty()) return fail("no item");
    // A leaf page holds the entry and the 2-byte end of its run.
    if (kLeafHeader + 4 * items.size() + keyword.size() + 1 + 2 > static_cast<std::size_t>(kPage))
        return fail(std::to_string(items.size()) + " items do not fit one page");
    m_entries.push_back(Entry{keyword, items});
    return true;
}

bool KWDIndexWriter::Layout(PagedFileWriter& pages, std::string* error) const {
    // Pointers into m_entries, so sorting moves no texts or item lists; they hold because Layout
    // changes no entry.
    std::vector<const Entry*> sorted;
    sorted.reserve(m_entries.size());
    for (const Entry& e : m_entries) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [this](const Entry* a, const Entry* b) {
        return KeywordCompare(a->keyword.c_str(), b->keyword.c_str(), m_natural) < 0;
    });
    // The header and the branch entries store counts as signed 32-bit integers.
    if (m_entries.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        if (error != nullptr) *error = "too many keywords";
        return false;
    }

    // One level of nodes: the entries' bytes cut into runs of at most a page.
    struct Node {
        std::string bytes;
        int64_t keywords = 0;
        std::string last;  // the greatest keyword below
    };
    // Fills nodes in order, opening a new one when the next entry would not fit. As entries arrive
    // sorted, the last one added supplies the node's greatest keyword.
    auto pack = [](const std::vector<std::string>& entries, const std::vector<int64_t>& counts,
                   const std::vector<std::string>& lasts, int room) {
        std::vector<Node> nodes;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // The 2 bytes are for the closing length of 0. With 2000 bytes in a node, an entry of
            // 46 still fits a 2048-byte page, one of 47 starts the next.
            if (nodes.empty() || nodes.back().bytes.size() + entries[k].size() + 2 > static_cast<std::size_t>(room))
                nodes.emplace_back();
            nodes.back().bytes += entries[k];
            nodes.back().keywords += counts[k];
            nodes.back().last = lasts[k];
        }
        return nodes;
    };

    std::vector<std::string> entries;
    std::vector<int64_t> counts;
    std::vector<std::string> lasts;
    for (const Entry* e : sorted) {
        std::string bytes(kLeafHeader + 4 * e->items.size(), '\0');
        auto* p = reinterpret_cast<unsigned char*>(bytes.data());
        Put16(p + 2, static_cast<uint32_t>(e->items.size()));
        for (std::size_t k = 0; k < e->items.size(); ++k) Put32(p + kLeafHeader + 4 * k, e->items[k]);
        bytes += e->keyword;
        bytes.push_back('\0');
        // The length is known only after the text is appended, and appending may move the string's
        // bytes, so the pointer is taken again instead of using p.
        Put16(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
        entries.push_back(std::move(bytes));
        counts.push_back(1);
        lasts.push_back(e->keyword);
    }

    // Page 0 is kept for the header and root.
    uint32_t nextPage = 1;
    constexpr int kRootRoom = kPage - kHeaderSize;
    // Each round writes one level to pages and replaces the entries by one branch entry per page.
    // A small index skips this and has a leaf as its root; one without keywords has an empty root.
    for (int level = 0;; ++level) {
        // The run fits the root's place in page 0: done.
        std::size_t total = 2;
        for (const std::string& e : entries) total += e.size();
        if (total <= static_cast<std::size_t>(kRootRoom)) break;
        // At most 32 levels are written below the root, the depth the reader follows.
        if (level >= KWDIndexQuery::kMaxDepth) {
            if (error != nullptr) *error = "the tree would be deeper than 32 levels";
            return false;
        }
        const std::vector<Node> nodes = pack(entries, counts, lasts, kPage);
        std::vector<std::string> upper;
        std::vector<int64_t> upperCounts;
        std::vector<std::string> upperLasts;
        for (const Node& node : nodes) {
            const uint32_t page = nextPage++;
            // Only the entries are copied; the closing 0 is not written, so the bytes after them
            // must already be 0 in the page.
            std::memcpy(pages.Page(page), node.bytes.data(), node.bytes.size());
            std::string bytes(kBranchHeader, '\0');
            auto* p = reinterpret_cast<unsigned char*>(bytes.data());
            Put32(p + 4, static_cast<uint32_t>(node.keywords));
            Put32(p + 8, page);
            bytes += node.last;
            bytes.push_back('\0');
            Put16(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
            upper.push_back(std::move(bytes));
            upperCounts.push_back(node.keywords);
            upperLasts.push_back(node.last);
        }
        entries = std::move(upper);
        counts = std::move(upperCounts);
        lasts = std::move(upperLasts);
    }
    // Filled last, because the root's entries are known only when the levels below are done.
    unsigned char* header = pages.Page(0);
    Put32(header, KWDIndexQuery::kMagic);
    Put32(header + 12, static_cast<uint32_t>(m_entries.size()));
    Put32(header + 16, kHeaderSize);
    std::size_t at = kHeaderSize;
    for (const std::string& e : entries) {
        std::memcpy(header + at, e.data(), e.size());
        at += e.size();
    }
    return true;
}

// A failed layout returns before the path is touched.
bool KWDIndexWriter::Write(const std::string& path, std::string* error) const {
    PagedFileWriter pages;
    if (!Layout(pages, error)) return false;
    return pages.Write(path, error);
}
