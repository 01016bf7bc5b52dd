// PagedFile: an index file read in 2048-byte pages through a small least-recently-used
// cache.
#include "PagedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "UserFile.h"

// The program's index files are a few megabytes; far more is not an index.
constexpr uint64_t kMaxFileBytes = UserFile::kDefaultMaxBytes;

PagedFile::PagedFile(int32_t slotCount) : m_slotCount(slotCount) {}

PagedFile::~PagedFile() { Close(); }

void PagedFile::Close() {
    delete[] m_pages;
    m_pages = nullptr;
    delete[] m_slots;
    m_slots = nullptr;
    if (m_file != -1) {
        ::close(m_file);
        m_file = -1;
    }
    m_head = 0;
    m_fileBytes = 0;
}

bool PagedFile::Open(const char* path, std::string* why) {
    Close();
    m_pageReads = 0;
    m_fileBytes = 0;
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) *why = reason;
        Close();
        return false;
    };
    // The cache needs at least one slot to hold any page besides page 0.
    if (m_slotCount < 1 || path == nullptr) return fail("nothing to open");
    const uint32_t count = static_cast<uint32_t>(m_slotCount);
    m_slots = new (std::nothrow) Slot[count];
    m_pages = new (std::nothrow) unsigned char[(static_cast<size_t>(count) + 1) * kPageSize];
    if (m_slots == nullptr || m_pages == nullptr) return fail("out of memory");
    for (uint32_t i = 0; i < count; ++i)
        m_slots[i] = Slot{i + 1, 0, i + 1, i - 1};
    m_slots[0].previous = count - 1;
    m_slots[count - 1].next = 0;
    m_head = 0;

    std::string error;
    UserFile::Status status = UserFile::Status::Missing;
    m_file = UserFile::Open(path, kMaxFileBytes, &error, &status);
    if (m_file == -1) {
        if (status == UserFile::Status::Refused && why == nullptr) UserFile::Report(error);
        return fail(error);
    }
    struct stat info {};
    if (::fstat(m_file, &info) == 0 && info.st_size > 0) m_fileBytes = static_cast<uint64_t>(info.st_size);
    errno = 0;
    if (!ReadWhole(m_pages)) {
        if (errno != 0) return fail(std::strerror(errno));  // a read that fails, not a short file
        return fail("cut short: " + std::to_string(m_fileBytes) + " bytes, less than one page of " +
                    std::to_string(kPageSize));
    }
    return true;
}

// Reads one page from the file's position; false when fewer than a page's bytes come.
bool PagedFile::ReadWhole(unsigned char* to) {
    ++m_pageReads;
    size_t got = 0;
    while (got < static_cast<size_t>(m_pageSize)) {
        const ssize_t r = ::read(m_file, to + got, static_cast<size_t>(m_pageSize) - got);
        if (r < 0 && errno == EINTR) {
            errno = 0;
            continue;
        }
        if (r <= 0) return false;  // errno says why, or 0 at the end of the file
        got += static_cast<size_t>(r);
    }
    return true;
}

bool PagedFile::OpenWithMagic(const char* path, uint32_t magic, std::string* why) {
    if (!Open(path, why)) return false;
    const unsigned char* header = m_pages;
    const uint32_t found = static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
                           static_cast<uint32_t>(header[2]) << 16 | static_cast<uint32_t>(header[3]) << 24;
    if (found == magic) return true;
    if (why != nullptr) {
        const char text[5] = {static_cast<char>(magic), static_cast<char>(magic >> 8), static_cast<char>(magic >> 16),
                              static_cast<char>(magic >> 24), 0};
        *why = std::string("its first bytes are not \"") + text + "\"";
    }
    Close();
    return false;
}

bool PagedFile::WholePages(std::string& why) const {
    if (m_file == -1) {
        why = "not open";
        return false;
    }
    if (m_fileBytes % kPageSize == 0) return true;
    why = "cut short: " + std::to_string(m_fileBytes) + " bytes are not whole pages of " + std::to_string(kPageSize);
    return false;
}

unsigned char* PagedFile::GetPage(uint32_t n) {
    if (m_file == -1) return nullptr;
    if (n == 0) return m_pages;
    const uint32_t s = FindSlot(n);
    unsigned char* buffer = m_pages + static_cast<size_t>(m_slots[s].buffer) * kPageSize;
    if (m_slots[s].page != n) {
        if (::lseek(m_file, static_cast<off_t>(n) * kPageSize, SEEK_SET) == static_cast<off_t>(-1))
            return nullptr;
        if (!ReadWhole(buffer)) {
            m_slots[s].page = 0;
            MoveToBack(s);
            return nullptr;
        }
        m_slots[s].page = n;
    }
    MoveToFront(s);
    return buffer;
}

// The slot holding page n; else the first empty slot; else the least recently used one.
uint32_t PagedFile::FindSlot(uint32_t n) const {
    uint32_t s = m_head;
    for (;;) {
        if (m_slots[s].page == n || m_slots[s].page == 0) return s;
        if (m_slots[s].next == m_head) return s;
        s = m_slots[s].next;
    }
}

void PagedFile::Unlink(uint32_t s) {
    m_slots[m_slots[s].previous].next = m_slots[s].next;
    m_slots[m_slots[s].next].previous = m_slots[s].previous;
}

// Puts an unlinked slot between the tail and the head.
void PagedFile::InsertBeforeHead(uint32_t s) {
    const uint32_t tail = m_slots[m_head].previous;
    m_slots[s].previous = tail;
    m_slots[s].next = m_head;
    m_slots[tail].next = s;
    m_slots[m_head].previous = s;
}

void PagedFile::MoveToFront(uint32_t s) {
    if (s == m_head) return;
    if (s == m_slots[m_head].previous) {  // the tail: the ring rotates by one
        m_head = s;
        return;
    }
    Unlink(s);
    InsertBeforeHead(s);
    m_head = s;
}

void PagedFile::MoveToBack(uint32_t s) {
    if (s == m_head) {  // the old head becomes the tail
        m_head = m_slots[m_head].next;
        return;
    }
    if (s == m_slots[m_head].previous) return;
    Unlink(s);
    InsertBeforeHead(s);
}
