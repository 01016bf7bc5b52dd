// PagedFile: read-only random access to an index file in pages of 2048 bytes, with a small
// least-recently-used cache of pages. Page 0 (the file's header) is read once by Open and
// kept in a buffer of its own until Close; every other page goes through the cache.
//
// All buffers are allocated by Open; GetPage never allocates. A pointer from GetPage stays
// valid until its slot is given to another page (any later GetPage of a page not cached);
// page 0's pointer stays valid until Close. Callers holding two pages at once need at
// least two slots. Nothing is shown on failure: every failure is a false or null result
// (a file that exists but cannot be read is reported on standard error unless the caller
// asks for the reason, to tell it itself).
#ifndef QVPANELFILES_PAGEDFILE_H
#define QVPANELFILES_PAGEDFILE_H

#include <cstdint>
#include <string>

class PagedFile {
public:
    // Bytes in a page.
    static constexpr int kPageSize = 2048;

    // One cache slot. The slots form a circular doubly-linked list, most recently used first.
    struct Slot {
        uint32_t buffer;    // buffer number, 1 .. slot count, fixed for the life of the table
        uint32_t page;      // page held; 0 = empty (page 0 is never held by a slot)
        uint32_t next;      // next slot, towards the less recently used
        uint32_t previous;  // previous slot; the head's previous is the tail
    };

    // slotCount: the number of pages besides page 0 held at once. Opens nothing.
    explicit PagedFile(int32_t slotCount);
    virtual ~PagedFile();
    PagedFile(const PagedFile&) = delete;
    PagedFile& operator=(const PagedFile&) = delete;

    // Open: closes what was open, opens path for reading and reads page 0. False, with the
    // object left closed, when the buffers cannot be had, the file cannot be opened or it is
    // shorter than one page (or the slot count is below 1); why (when given) then says
    // what was wrong.
    bool Open(const char* path, std::string* why = nullptr);
    // OpenWithMagic: Open, then the first four bytes of page 0 must be magic (little-endian);
    // otherwise the file is closed again and false.
    bool OpenWithMagic(const char* path, uint32_t magic, std::string* why = nullptr);
    // Close: frees the buffers and closes the file. Harmless on a closed file.
    void Close();
    bool IsOpen() const { return m_file != -1; }
    // FileBytes: the size of the open file when it was opened; PageCount: its whole pages.
    uint64_t FileBytes() const { return m_fileBytes; }
    uint32_t PageCount() const { return static_cast<uint32_t>(m_fileBytes / kPageSize); }
    // WholePages: true when the open file is whole pages; else false, why saying so (a
    // file cut short ends inside a page).
    bool WholePages(std::string& why) const;
    // GetPage: the 2048 bytes of page n; null when no file is open or the page cannot be
    // read whole (a page past the end, a last page that is not whole). A failed read leaves
    // the file open and the other cached pages intact.
    unsigned char* GetPage(uint32_t n);

    // For the tests: the number of pages read from the file since it was opened (page 0
    // included), the slot table (slot count entries, null while closed) and the head slot.
    long PageReads() const { return m_pageReads; }
    const Slot* Slots() const { return m_slots; }
    uint32_t Head() const { return m_head; }
    int32_t SlotCount() const { return m_slotCount; }

private:
    uint32_t FindSlot(uint32_t n) const;
    void MoveToFront(uint32_t s);
    void MoveToBack(uint32_t s);
    void Unlink(uint32_t s);
    void InsertBeforeHead(uint32_t s);
    bool ReadWhole(unsigned char* to);

    int32_t m_file = -1;                  // file descriptor; -1 while no file is open
    unsigned char* m_pages = nullptr;     // (slot count + 1) pages; buffer 0 holds page 0
    uint32_t m_head = 0;                  // most recently used slot
    int32_t m_slotCount;                  // pages besides page 0 held at once
    Slot* m_slots = nullptr;              // slot count entries
    int32_t m_pageSize = kPageSize;
    long m_pageReads = 0;
    uint64_t m_fileBytes = 0;
};

#endif  // QVPANELFILES_PAGEDFILE_H
