// Keyword index files ("INKW"): the names under which objects are searched, each with a
// list of 32-bit items (command records of the companion index of commands, IDXFile.h, or
// object references), in a B-tree of 2048-byte pages ordered by KeywordCompare.
//
// File (integers little-endian):
//   page 0: "INKW", 8 bytes not read, keyword count (i32), offset of the root node in page 0 (u32).
//   A node is a run of entries ended by a length of 0; the root lies in page 0, every other
//   node at the start of its own page. A node whose first entry's second field is 0 is a
//   branch node, else a leaf node.
//     branch entry: length (u16), 0 (u16), keywords below (i32), child page (u32), separator
//                   (the greatest keyword below, NUL-terminated);
//     leaf entry:   length (u16), item count n >= 1 (u16), n items (u32), keyword (NUL).
//
// The reader trusts nothing: an entry off its page or without its NUL ends its node, a
// child that is page 0 or lies deeper than 32 levels is not followed. OpenChecked goes
// further for a file that must be whole (an installed index): it walks the whole tree once
// and refuses the file at the first fault, saying which.
#ifndef QVPANELFILES_KWDINDEX_H
#define QVPANELFILES_KWDINDEX_H

#include <cstdint>
#include <string>
#include <vector>

#include "IndexQuery.h"
#include "PagedFile.h"
#include "PagedFileWriter.h"

class KWDIndexQuery : public IndexQuery {
public:
    static constexpr int kSlots = 10;
    static constexpr uint32_t kMagic = 0x574B4E49;  // "INKW"
    static constexpr int kMaxDepth = 32;

    KWDIndexQuery() : m_file(kSlots) {}
    ~KWDIndexQuery() override { m_file.Close(); }
    // Open: flag nonzero: keywords compare naturally. False (closed) without "INKW".
    bool Open(const char* path, long flag) override;
    // OpenChecked: Open, then Check; false, closed, with why saying what is wrong, when the
    // file does not open or is not a whole index.
    bool OpenChecked(const char* path, long flag, std::string& why);
    // Check: the open file is whole pages, its root lies in page 0, every node's entries
    // lie on their page with their NUL and readable texts, every child page is in the file
    // and met once at most 32 levels down, each branch entry counts the keywords below it,
    // and the header counts them all. False, with why, at the first fault.
    bool Check(std::string& why);
    long GetCount() override;
    // GetText: the keyword of entry index: its length without a buffer, else the bytes
    // copied (at most size - 1, then a NUL); 0 when there is no such entry.
    long GetText(char* buffer, long size, long index) override;
    // GetItem: the items of entry index: their count without a buffer, else the items
    // copied (all when fewer than maxCount, else maxCount - 1); 0 when there is no such entry.
    long GetItem(void* items, long maxCount, long index) override;
    // Find: the number of keywords that sort before key (where key stands or would stand),
    // at most the keyword count.
    long Find(const char* key) override;

    bool Natural() const { return m_natural != 0; }
    const PagedFile& Paged() const { return m_file; }

private:
    // FindBelow: Find before it is kept within the keyword count.
    long FindBelow(const char* key);
    // Entry: the leaf entry of keyword index, checked to lie on its page with its keyword's
    // NUL; null when there is none.
    const unsigned char* Entry(long index, int& length);
    // CheckNode: Check of the node at offset of page (a copy), depth levels down; keywords
    // grows by those found below it.
    bool CheckNode(const unsigned char* page, int offset, int depth, std::vector<bool>& seen, int64_t& keywords,
                   std::string& why);

    int32_t m_natural = 0;
    PagedFile m_file;
};

// KWDIndexWriter: builds a keyword index; the keywords are sorted with KeywordCompare
// (equal ones keep the order they were added in).
class KWDIndexWriter {
public:
    explicit KWDIndexWriter(bool natural) : m_natural(natural) {}
    // Add: a keyword with its items. False, nothing added, for a keyword that is empty, over
    // 255 bytes or holds a byte of 0, for no item, or for more items than one page holds.
    bool Add(const std::string& keyword, const std::vector<uint32_t>& items, std::string* error = nullptr);
    std::size_t Count() const { return m_entries.size(); }
    // Layout: the pages of the file: leaves in keyword order, then branch levels until the
    // root fits in page 0. Write: the same, written through a temporary file.
    bool Layout(PagedFileWriter& pages, std::string* error = nullptr) const;
    bool Write(const std::string& path, std::string* error = nullptr) const;

private:
    struct Entry {
        std::string keyword;
        std::vector<uint32_t> items;
    };
    bool m_natural;
    std::vector<Entry> m_entries;
};

#endif  // QVPANELFILES_KWDINDEX_H
