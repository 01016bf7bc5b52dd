// Index files of commands ("IDXR"): reading the command records and texts the find dialog
// offers on an object.
#include "IDXFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "FileBytes.h"
#include "ProgramStrings.h"

// Turns numbered records and names into bytes on 2048-byte pages and back. On the reading side,
// Locate walks the header's count bytes to find a record's page and the records' lengths to find
// its offset; Search and GetEntry decode what it returns, and the sorted variant ranks records by
// what Search gives. Check makes one pass over the whole sequence instead. On the writing side,
// AddRecord gathers records in memory, and Layout chooses prefixes, fills data pages, then writes
// the prefix page and header. Pointers from GetPage lead into a small shared cache, so values
// needed later are copied out first.
const unsigned kActionCaptionIds[kActionKinds] = {140, 360, 361, 141, 142, 143, 146, 147, 144, 362};

namespace {

constexpr int kPage = PagedFile::kPageSize;
constexpr int kHeaderCounts = 16;  // offset of the page-count bytes in page 0
// Length, name count and first name take 2 + 2 + 4 bytes; a name's header holds only its length
// and prefix number, 2 + 2.
constexpr int kCommandHeader = 8;
constexpr int kNameHeader = 4;

using filebytes::Readable;
using filebytes::TextLength;
using filebytes::U16;
using filebytes::U32;
using filebytes::Put16;
using filebytes::Put32;

// Copies at most size - 1 bytes of text and a NUL; nothing when size < 1.
void CopyCut(char* to, int size, const char* text, std::size_t length) {
    if (to == nullptr || size < 1) return;
    const std::size_t n = std::min(length, static_cast<std::size_t>(size - 1));
    std::memcpy(to, text, n);
    to[n] = 0;
}

}  // namespace

int GetActionCaption(char* text, int size, int kind) {
    if (kind < 0 || kind >= kActionKinds) return -1;
    std::string caption;
    LoadProgramString(kActionCaptionIds[kind], caption);
    CopyCut(text, size, caption.data(), caption.size());
    return kind;
}

bool BaseIDXFile::Open(const char*) { return false; }
int BaseIDXFile::SetRange(long, long) { return 0; }

bool IDXFile::Open(const char* path) {
    return m_file.OpenWithMagic(path, kMagic);
}

bool IDXFile::OpenChecked(const char* path, std::string& why) {
    // Check runs only once the file has opened, and whichever step refuses has already filled why.
    if (m_file.OpenWithMagic(path, kMagic, &why) && Check(why)) return true;
    m_file.Close();
    return false;
}

bool IDXFile::Check(std::string& why) {
    if (!m_file.WholePages(why)) return false;
    // The header is copied because its count bytes are consulted through the whole walk, while
    // each page read may reuse the cache slot that holds page 0.
    const std::vector<unsigned char> header(m_file.GetPage(0), m_file.GetPage(0) + kPage);
    const uint32_t records = U32(header.data() + 4);
    // Summed in 64 bits, since two 32-bit counts from the file could wrap and match a wrong total.
    const uint64_t all = static_cast<uint64_t>(records) + U32(header.data() + 8);
    const uint32_t prefixPage = U32(header.data() + 12);
    const uint32_t pages = m_file.PageCount();
    uint64_t held = 0;
    uint32_t lastData = 0;
    // Count bytes 3, 0, 2 give lastData 3 and held 5: an empty page in the middle is allowed, and
    // the last nonzero byte marks the end of the data.
    for (int at = kHeaderCounts; at < kPage; ++at)
        if (header[static_cast<std::size_t>(at)] != 0) {
            lastData = static_cast<uint32_t>(at - kHeaderCounts + 1);
            held += header[static_cast<std::size_t>(at)];
        }
    auto fail = [&why](const std::string& what) {
        why = what;
        return false;
    };
    if (held != all)
        return fail("it counts " + std::to_string(all) + " records and names but its pages hold " + std::to_string(held));
    if (lastData >= pages) return fail("data page " + std::to_string(lastData) + " lies past the end of the file");
    if (prefixPage <= lastData || prefixPage >= pages) return fail("its prefix page lies off the file's pages");

    // The prefixes: offsets after the table, texts on the page.
    const unsigned char* prefixBytes = m_file.GetPage(prefixPage);
    if (prefixBytes == nullptr) return fail("its prefix page cannot be read");
    const std::vector<unsigned char> prefixes(prefixBytes, prefixBytes + kPage);
    const uint32_t tableSize = U16(prefixes.data());
    // The first offset doubles as the table's size, so 6 means three prefixes of two bytes each.
    // Bounding it by the page keeps the reads of the table below on the page.
    if (tableSize % 2 != 0 || tableSize > static_cast<uint32_t>(kPage)) return fail("a prefix table of odd size");
    for (uint32_t k = 0; k < tableSize / 2; ++k) {
        const uint32_t at = U16(prefixes.data() + 2 * k);
        // An offset inside the table or past the page becomes -1, the same answer as a missing
        // NUL, so a single test refuses both and Readable is not reached with a negative length.
        const int length = at >= tableSize && at < static_cast<uint32_t>(kPage)
                               ? TextLength(prefixes.data() + at, kPage - static_cast<int>(at)) : -1;
        if (length < 0 || !Readable(prefixes.data() + at, length))
            return fail("prefix " + std::to_string(k + 1) + " is not a text on its page");
    }

    // The running sequence, page by page.
    uint64_t k = 0;
    // k runs on across pages, since the boundary between records and names can fall in the middle
    // of one. With 3 records, k = 2 is record 3 and k = 3 is name 1.
    for (uint32_t page = 1; page <= lastData; ++page) {
        const int count = header[kHeaderCounts + page - 1];
        const unsigned char* data = count > 0 ? m_file.GetPage(page) : nullptr;
        if (count > 0 && data == nullptr) return fail("data page " + std::to_string(page) + " cannot be read");
        int offset = 0;
        for (int i = 0; i < count; ++i, ++k) {
            const bool name = k >= records;
            const std::string where = std::string(name ? "name " : "record ") +
                                      std::to_string(name ? k - records + 1 : k + 1);
            const int headerSize = name ? kNameHeader : kCommandHeader;
            // When not even the two length bytes fit on the page, the length is taken as 0, which
            // the next test refuses without reading past the page.
            const int length = offset + 2 <= kPage ? U16(data + offset) : 0;
            if (length <= headerSize || offset + length > kPage) return fail(where + " lies off its page");
            const unsigned char* record = data + offset;
            const int textLength = TextLength(record + headerSize, length - headerSize);
            if (textLength < 0 || !Readable(record + headerSize, textLength)) return fail(where + " holds no text");
            if (!name) {
                // One past the record's last name: first name 5 with 2 names gives 7, allowed when
                // the file has at least 7 names. The sum is 64-bit so that a first name near 2^32
                // cannot wrap to a small value.
                const uint64_t end = static_cast<uint64_t>(U32(record + 4)) + U16(record + 2);
                if (textLength != 1 || record[kCommandHeader] < '0' || record[kCommandHeader] > '9')
                    return fail(where + " has no action kind");
                if (end > all - records) return fail(where + " names names past the last");
            } else {
                const uint32_t prefix = U16(record + 2);
                if (prefix == 0 || prefix > tableSize / 2) return fail(where + " has no prefix");
            }
            offset += length;
        }
    }
    return true;
}

uint32_t IDXFile::RecordCount() {
    const unsigned char* header = m_file.GetPage(0);
    return header == nullptr ? 0 : U32(header + 4);
}

uint32_t IDXFile::NameCount() {
    const unsigned char* header = m_file.GetPage(0);
    return header == nullptr ? 0 : U32(header + 8);
}

// With count bytes 3, 0, 2 and k = 4, the first two pages account for 3 records, so page 3 is
// chosen and one record on it is skipped. The pointer returned leads into the page cache, so
// callers must take what they need before reading another page.
const unsigned char* IDXFile::Locate(uint32_t k, int minLength, int& length) {
    const unsigned char* header = m_file.GetPage(0);
    if (header == nullptr) return nullptr;
    uint64_t before = 0;
    uint32_t page = 0;
    for (int at = kHeaderCounts; at < kPage; ++at) {
        const uint32_t count = header[at];
        if (k < before + count) {
            page = static_cast<uint32_t>(at - kHeaderCounts + 1);
            break;
        }
        before += count;
    }
    // Page 0 is the header and holds no records, so it serves here as the mark that k lies beyond
    // all the counts.
    if (page == 0) return nullptr;
    // This read may reuse the header's slot; from here on only before and page, both copied out,
    // are used.
    const unsigned char* data = m_file.GetPage(page);
    if (data == nullptr) return nullptr;
    int offset = 0;
    for (uint64_t index = before; index < k; ++index) {
        if (offset + 2 > kPage) return nullptr;
        const int skip = U16(data + offset);
        if (skip < 2 || offset + skip > kPage) return nullptr;  // 0 ends the page; below 2 would never move
        offset += skip;
    }
    if (offset + 2 > kPage) return nullptr;
    length = U16(data + offset);
    if (length < minLength || offset + length > kPage) return nullptr;
    return data + offset;
}

int IDXFile::Search(uint32_t recordNumber, char* text, int textSize, long* nameCount, long* firstName) {
    if (recordNumber == 0 || recordNumber > RecordCount()) return 0;
    int length = 0;
    const unsigned char* record = Locate(recordNumber - 1, kCommandHeader + 1, length);
    if (record == nullptr) return 0;
    // The NUL has to lie inside the record, because strtol below reads on until it meets a
    // character that is not part of a number.
    const int kindLength = TextLength(record + kCommandHeader, length - kCommandHeader);
    if (kindLength < 0) return 0;
    // Both values are stored before the kind is parsed, so a caller passing no text buffer gets
    // them without the kind being examined.
    if (nameCount != nullptr) *nameCount = U16(record + 2);
    if (firstName != nullptr) *firstName = static_cast<long>(U32(record + 4));
    if (text == nullptr) return 1;
    const char* kindText = reinterpret_cast<const char*>(record + kCommandHeader);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // otherwise turn a good kind into -1.
    errno = 0;
    long kind = std::strtol(kindText, &end, 10);
    if (end == kindText) return 0;
    // A number too large for int becomes -1, which GetActionCaption refuses; a plain cast could
    // cut it down to a value within 0..9.
    if (errno == ERANGE || kind > INT_MAX || kind < INT_MIN) kind = -1;
    return GetActionCaption(text, textSize, static_cast<int>(kind));
}

bool IDXFile::GetEntry(uint32_t nameNumber, char* buffer, int bufferSize) {
    const uint32_t records = RecordCount();
    const uint32_t names = NameCount();
    if (nameNumber == 0 || nameNumber > names || buffer == nullptr || bufferSize < 1) return false;
    // Names follow the command records in the one sequence: with 3 records, name 2 is at 0-based
    // position 4. The sum is 64-bit and is checked before Locate takes it as 32 bits.
    const uint64_t k = static_cast<uint64_t>(records) + nameNumber - 1;
    if (k > UINT32_MAX) return false;
    int length = 0;
    const unsigned char* record = Locate(static_cast<uint32_t>(k), kNameHeader + 1, length);
    if (record == nullptr) return false;
    const int textLength = TextLength(record + kNameHeader, length - kNameHeader);
    if (textLength < 0) return false;
    // The record's page may leave the cache while the prefix page is read: keep the text.
    char text[kMaxNameText + 1];
    const int kept = std::min(textLength, kMaxNameText);
    std::memcpy(text, record + kNameHeader, static_cast<std::size_t>(kept));
    text[kept] = 0;
    // Read before the next GetPage for the same reason as the text: record may no longer point at
    // this name afterwards.
    const uint32_t prefixNumber = U16(record + 2);

    const unsigned char* header = m_file.GetPage(0);
    if (header == nullptr) return false;
    const unsigned char* prefixes = m_file.GetPage(U32(header + 12));
    if (prefixes == nullptr || prefixNumber == 0) return false;
    const uint32_t tableSize = U16(prefixes);
    // Entry n ends at byte 2n of the table, so the second test keeps the read of the offset on the
    // page even when the table claims to be larger than it.
    if (prefixNumber > tableSize / 2 || 2 * prefixNumber > static_cast<uint32_t>(kPage)) return false;  // off the page
    const uint32_t at = U16(prefixes + 2 * (prefixNumber - 1));
    if (at < tableSize || at >= static_cast<uint32_t>(kPage)) return false;
    const int prefixLength = TextLength(prefixes + at, kPage - static_cast<int>(at));
    if (prefixLength < 0) return false;

    CopyCut(buffer, bufferSize, reinterpret_cast<const char*>(prefixes + at), static_cast<std::size_t>(prefixLength));
    const int used = static_cast<int>(std::strlen(buffer));
    // A blank, one character and the NUL need 3 bytes. With less room the prefix alone is given
    // and still counts as success: a 10-byte buffer after an 8-character prefix has 2 left.
    if (bufferSize - used < 3) return true;
    // The blank replaces the NUL that ended the prefix; the copy below ends the joined text again.
    buffer[used] = ' ';
    CopyCut(buffer + used + 1, bufferSize - used - 1, text, static_cast<std::size_t>(kept));
    return true;
}

void IDXFileWithSort::Sort(const uint32_t* recordNumbers, int count) {
    m_count = recordNumbers == nullptr ? 0 : std::clamp(count, 0, kMaxSorted);
    // Search needs a real buffer here: with a null text it returns 1 before looking at the kind,
    // and every readable record would sort alike. The caption itself is dropped.
    char scratch[255];
    for (int k = 0; k < m_count; ++k) {
        const int kind = Search(recordNumbers[k], scratch, sizeof scratch, nullptr, nullptr);
        m_elements[k] = Element{static_cast<int16_t>(std::clamp(kind, -1, static_cast<int>(INT16_MAX))), recordNumbers[k]};
    }
    // Stable, so records of equal kind keep the order in which the caller gave them.
    std::stable_sort(m_elements, m_elements + m_count,
                     [](const Element& a, const Element& b) { return a.kind < b.kind; });
}

int IDXFileWithSort::GetSorted(int position, char* text, int textSize, long* nameCount, long* firstName) {
    if (position < 0 || position >= m_count) return 0;
    // The record is read from the file again rather than kept by Sort, so the index that was
    // sorted must still be open.
    Search(m_elements[position].record, text, textSize, nameCount, firstName);
    return 1;
}

// ---- Writer

bool IDXFileWriter::AddRecord(int kind, const std::vector<std::string>& names, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    const std::string where = "record " + std::to_string(m_records.size() + 1);
    if (kind < 0 || kind >= kActionKinds) return fail(where + ": action kind " + std::to_string(kind) + " is not 0..9");
    if (names.size() > static_cast<std::size_t>(kMaxNamesPerRecord))
        return fail(where + ": " + std::to_string(names.size()) + " names, at most 255");
    if (m_names.size() + names.size() >= kMaxNameNumber)
        return fail(where + ": name numbers reach 2^24");
    // Every name is checked before anything is stored, so a refused record leaves both lists as
    // they were.
    for (const std::string& name : names) {
        const std::size_t blank = name.rfind(' ');
        if (blank == std::string::npos) return fail(where + ": command text \"" + name + "\" has no blank");
        // The reader ends a text at its first NUL, so one inside would cut the command short.
        if (name.find('\0') != std::string::npos) return fail(where + ": command text holds a NUL byte");
        if (name.size() - blank - 1 > static_cast<std::size_t>(IDXFile::kMaxNameText))
            return fail(where + ": command text longer than 1023 bytes after its prefix");
    }
    // The first name's number is the size of m_names before the insertion below, so the order of
    // the two steps matters: after records with 2 and 3 names, the next one starts at 5.
    m_records.push_back(Record{kind, static_cast<uint32_t>(m_names.size()), static_cast<uint32_t>(names.size())});
    m_names.insert(m_names.end(), names.begin(), names.end());
    return true;
}

bool IDXFileWriter::Layout(PagedFileWriter& pages, std::string* error) const {
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    // Prefixes: split each name at its last blank; if the distinct prefixes do not fit one
    // page, at its first blank.
    std::vector<std::pair<std::string, std::string>> split(m_names.size());
    std::map<std::string, uint32_t> numbers;
    std::vector<std::string> prefixes;
    bool fits = false;
    // "A B C" gives the prefix "A B" at its last blank and "A" at its first; the shorter prefixes
    // tend to be shared by more names. Each pass rebuilds numbers, prefixes and split from the
    // start.
    for (const bool last : {true, false}) {
        numbers.clear();
        prefixes.clear();
        std::size_t bytes = 0;
        for (std::size_t k = 0; k < m_names.size(); ++k) {
            const std::size_t blank = last ? m_names[k].rfind(' ') : m_names[k].find(' ');
            split[k] = {m_names[k].substr(0, blank), m_names[k].substr(blank + 1)};
            if (split[k].second.size() > static_cast<std::size_t>(IDXFile::kMaxNameText)) {
                // Forces this pass to fail the size test. AddRecord measured the text after the
                // last blank only, so splitting at the first blank can leave one that is too long.
                bytes = SIZE_MAX;
                break;
            }
            // emplace succeeds only for a prefix not met before, whose number is its 1-based place
            // in prefixes; 0 stays free to mean no prefix.
            if (numbers.emplace(split[k].first, static_cast<uint32_t>(prefixes.size() + 1)).second) {
                prefixes.push_back(split[k].first);
                // Two bytes of table, the text and its NUL: "OPEN" costs 7 bytes, however many
                // names share it.
                bytes += 2 + split[k].first.size() + 1;
            }
        }
        if (bytes <= static_cast<std::size_t>(kPage) && prefixes.size() <= 0xFFFF) {
            fits = true;
            break;
        }
    }
    if (!fits) return fail("the command texts' prefixes do not fit one page");

    // The running sequence: command records, then names.
    std::vector<std::string> records;
    records.reserve(m_records.size() + m_names.size());
    for (const Record& r : m_records) {
        std::string bytes(kCommandHeader, '\0');
        bytes += std::to_string(r.kind);
        bytes.push_back('\0');
        auto* p = reinterpret_cast<unsigned char*>(bytes.data());
        Put16(p, static_cast<uint32_t>(bytes.size()));
        Put16(p + 2, r.nameCount);
        Put32(p + 4, r.firstName);
        records.push_back(std::move(bytes));
    }
    for (const auto& [prefix, text] : split) {
        std::string bytes(kNameHeader, '\0');
        bytes += text;
        bytes.push_back('\0');
        auto* p = reinterpret_cast<unsigned char*>(bytes.data());
        Put16(p, static_cast<uint32_t>(bytes.size()));
        Put16(p + 2, numbers[prefix]);
        records.push_back(std::move(bytes));
    }

    uint32_t page = 0;  // the data page being filled; 0 before the first
    // Both start at their limits so that the first record opens page 1 through the same branch as
    // any later page.
    int used = kPage;
    int inPage = kMaxRecordsPerPage;
    std::vector<uint32_t> counts;
    for (const std::string& record : records) {
        // Records are not split across pages. The largest name takes 4 + 1023 + 1 = 1028 bytes, so
        // it fits an empty page, but two of them need two pages. The cap of 255 keeps each count
        // within its one header byte.
        if (used + static_cast<int>(record.size()) > kPage || inPage == kMaxRecordsPerPage) {
            if (++page > kMaxDataPages) return fail("more than 2032 data pages");
            counts.push_back(0);
            used = 0;
            inPage = 0;
        }
        std::memcpy(pages.Page(page) + used, record.data(), record.size());
        used += static_cast<int>(record.size());
        ++inPage;
        ++counts.back();
    }
    // With no records at all page is still 0, so the prefix page becomes page 1 with an empty
    // table.
    const uint32_t prefixPage = page + 1;
    unsigned char* table = pages.Page(prefixPage);
    // Texts start right after the table, which makes the first offset equal to the table's size:
    // with three prefixes it is 6, and after "OPEN" the next text starts at 11.
    std::size_t at = 2 * prefixes.size();
    for (std::size_t k = 0; k < prefixes.size(); ++k) {
        Put16(table + 2 * k, static_cast<uint32_t>(at));
        std::memcpy(table + at, prefixes[k].data(), prefixes[k].size());
        // The extra byte is the prefix's NUL. It is not written here, so the page must come
        // zero-filled from Page.
        at += prefixes[k].size() + 1;
    }
    // The header comes last because the prefix page's number and the count bytes are known only
    // after the data pages are filled.
    unsigned char* header = pages.Page(0);
    Put32(header, IDXFile::kMagic);
    Put32(header + 4, RecordCount());
    Put32(header + 8, NameCount());
    Put32(header + 12, prefixPage);
    for (std::size_t k = 0; k < counts.size(); ++k) header[kHeaderCounts + k] = static_cast<unsigned char>(counts[k]);
    return true;
}

bool IDXFileWriter::Write(const std::string& path, std::string* error) const {
    PagedFileWriter pages;
    // Layout works in memory, so a refusal here comes before the file on disk is touched.
    if (!Layout(pages, error)) return false;
    return pages.Write(path, error);
}
