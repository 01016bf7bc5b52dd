// Object menu files (".omn"): the groups of items that fill the submenus of the panels'
// pop-up menus. Reading and writing of the bytes; what the items mean is the menus'.
//
// Layout (integers 32-bit little-endian, no magic, no header beyond the count):
//   group count (signed; 0 or less: no group), then per group:
//     path (name string; when empty, a u32 shared-string id follows), item count (signed),
//     then per item: text 1 (name string; when empty a u32 id: 0xFFFFFFFF no text, other
//     values a shared-string id), text 2 (the same), payload (the menu's value record,
//     payloadSize bytes as they stand).
//   Name string: bytes up to and including a NUL, at most 255 bytes; 255 bytes without a
//   NUL end the name there (so names of 255 bytes are stored without their NUL).
//
// The reader trusts nothing: a short read ends the file (the items read whole so far are
// kept), and a count that the bytes left cannot hold ends the reading there.
#ifndef QVPANELFILES_OMNFILE_H
#define QVPANELFILES_OMNFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One text field: a name, or (name empty) the id that stands in for it.
struct OmnText {
    static constexpr std::uint32_t kNoText = 0xFFFFFFFF;
    static constexpr std::size_t kMaxName = 255;

    std::string name;             // without its NUL, at most kMaxName bytes, no NUL inside
    std::uint32_t id = kNoText;   // only when name is empty

    bool operator==(const OmnText&) const = default;
};

struct OmnItem {
    OmnText text1;        // the item's data text
    OmnText text2;        // the item's caption
    std::string payload;  // the raw value record

    bool operator==(const OmnItem&) const = default;
};

struct OmnGroup {
    OmnText path;         // menu item texts joined by ':'
    std::vector<OmnItem> items;

    bool operator==(const OmnGroup&) const = default;
};

// A cursor over the bytes of an object menu file.
class OmnReader {
public:
    OmnReader(const void* data, std::size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}

    std::size_t Remaining() const { return m_size - m_pos; }
    // ReadInt: a little-endian 32-bit word; false (nothing consumed) when fewer than 4 bytes are left.
    bool ReadWord(std::uint32_t& value);
    // ReadText: a name string and, when it is empty, its id. False at a short read.
    bool ReadText(OmnText& text);
    // ReadBytes: count bytes into out; false (nothing consumed) when fewer are left.
    bool ReadBytes(void* out, std::size_t count);
    // CountFits: true when count records of at least minSize bytes each fit in the bytes left.
    bool CountFits(std::int32_t count, std::size_t minSize) const;

    // The fewest bytes a group header and an item record can take.
    static constexpr std::size_t kMinGroupSize = 2 + 4;
    static constexpr std::size_t MinItemSize(std::size_t payloadSize) { return 2 + 2 + payloadSize; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// ParseOmn: the groups of a file whose payloads are payloadSize bytes. Returned: false when
// the file ended early or held a count it could not hold (the groups read whole, and the
// whole items of a group cut short, are in groups all the same).
bool ParseOmn(const void* data, std::size_t size, std::size_t payloadSize, std::vector<OmnGroup>& groups);

// FormatOmn: the bytes of a file. False, with the reason in error, when a group or item
// cannot be read back as written: a name over 255 bytes or holding a NUL, a payload of
// another size, or more groups or items than a count holds.
bool FormatOmn(const std::vector<OmnGroup>& groups, std::size_t payloadSize, std::string& bytes, std::string* error);

// OmnTextValue: a text as the menus read it: the name, else string id of the shared string
// table (LoadSharedString; empty for kNoText or an id the table lacks).
std::string OmnTextValue(const OmnText& text);

// A named position of the position menu file: the four words of its value (longitude,
// latitude, surface word, body) as stored, and its text.
struct PositionRecord {
    std::uint32_t words[4] = {};
    std::string text;
};
// ReadPositionRecords: appends every item of a file of 16-byte position values to list,
// whatever its group; the text is the item's caption when it has one (a name, or an id
// other than kNoText), else its first text. Returned: what ParseOmn returned.
bool ReadPositionRecords(const void* data, std::size_t size, std::vector<PositionRecord>& list);

// WriteOmn: FormatOmn, then the file replaced through a temporary file (the old one stays
// on any failure).
bool WriteOmn(const std::string& path, const std::vector<OmnGroup>& groups, std::size_t payloadSize,
              std::string* error);

#endif  // QVPANELFILES_OMNFILE_H
