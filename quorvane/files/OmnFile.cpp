// Object menu files (".omn"): reading and writing the groups of items of the panels'
// submenus.
#include "OmnFile.h"

#include <cstring>
#include <limits>

#include "FileBytes.h"
#include "FileReplace.h"
#include "ProgramStrings.h"

// Turns object menu bytes into groups of items and back. ParseOmn drives an OmnReader, whose read
// calls advance one shared position and so must follow the order of the fields; FormatOmn writes
// the same fields in the same order. The payload size is not stored in the bytes, so reader and
// writer must be given the same one. ReadPositionRecords flattens the parsed groups into one list,
// and WriteOmn puts formatted bytes into a file.
bool OmnReader::ReadWord(std::uint32_t& value) {
    if (Remaining() < 4) return false;
    value = filebytes::U32(m_data + m_pos);
    m_pos += 4;
    return true;
}

// Reads a name up to its NUL, or an empty name followed by a 32-bit id: "Ab" takes 3 bytes, an id
// 5. With a name, id stays kNoText.
bool OmnReader::ReadText(OmnText& text) {
    text.name.clear();
    text.id = OmnText::kNoText;
    std::size_t taken = 0;
    for (;;) {
        if (m_pos >= m_size) return false;
        const unsigned char c = m_data[m_pos++];
        ++taken;
        if (c == 0) break;
        text.name.push_back(static_cast<char>(c));
        // A name of full length has no NUL after it; reading on for one would eat the first byte
        // of the next field.
        if (taken == OmnText::kMaxName) break;
    }
    if (text.name.empty()) return ReadWord(text.id);
    return true;
}

// Takes all count bytes or none: when too few remain, the position does not move.
bool OmnReader::ReadBytes(void* out, std::size_t count) {
    if (Remaining() < count) return false;
    if (count != 0) std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
    return true;
}

// Rejects a count the remaining bytes can't hold before anything is read for it: with 100 bytes
// left and a least size of 12, up to 8 pass. Dividing avoids the overflow a product could have.
// Negative counts pass, as the loops then run zero times.
bool OmnReader::CountFits(std::int32_t count, std::size_t minSize) const {
    if (count <= 0) return true;
    return static_cast<std::size_t>(count) <= Remaining() / (minSize == 0 ? 1 : minSize);
}

// On false, groups keeps what was read before the fault, down to the last whole item.
bool ParseOmn(const void* data, std::size_t size, std::size_t payloadSize, std::vector<OmnGroup>& groups) {
    groups.clear();
    OmnReader reader(data, size);
    std::uint32_t word = 0;
    if (!reader.ReadWord(word)) return false;
    const auto groupCount = static_cast<std::int32_t>(word);
    if (!reader.CountFits(groupCount, OmnReader::kMinGroupSize)) return false;
    for (std::int32_t g = 0; g < groupCount; ++g) {
        OmnGroup group;
        if (!reader.ReadText(group.path) || !reader.ReadWord(word)) return false;
        const auto itemCount = static_cast<std::int32_t>(word);
        if (!reader.CountFits(itemCount, OmnReader::MinItemSize(payloadSize))) return false;
        // Stored before its items are read, so that those already read survive a fault further on.
        groups.push_back(std::move(group));
        // Valid only until the next push_back to groups, which may move them; it is taken anew for
        // each group.
        OmnGroup& kept = groups.back();
        for (std::int32_t i = 0; i < itemCount; ++i) {
            OmnItem item;
            item.payload.resize(payloadSize);
            if (!reader.ReadText(item.text1) || !reader.ReadText(item.text2) ||
                !reader.ReadBytes(item.payload.data(), payloadSize))
                return false;
            kept.items.push_back(std::move(item));
        }
    }
    return true;
}

namespace {

// Low byte first, as ReadWord expects: 258 becomes 2, 1, 0, 0.
void PutWord(std::string& bytes, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(value >> (8 * k) & 0xFF));
}

// The counterpart of ReadText. A NUL inside a name is refused because the reader would end the
// name there and take the rest for other fields.
bool PutText(std::string& bytes, const OmnText& text, const char* what, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = std::string(what) + ": " + why;
        return false;
    };
    if (text.name.size() > OmnText::kMaxName) return fail("name longer than 255 bytes");
    if (text.name.find('\0') != std::string::npos) return fail("name holds a NUL byte");
    bytes += text.name;
    // A name of exactly 255 bytes gets no NUL, since ReadText stops at that length by itself.
    if (text.name.size() < OmnText::kMaxName) bytes.push_back('\0');
    // The id is written only for an empty name; beside a name it is not stored.
    if (text.name.empty()) PutWord(bytes, text.id);
    return true;
}

}  // namespace

// On failure bytes holds the part formatted so far, so use it only when the result is true.
bool FormatOmn(const std::vector<OmnGroup>& groups, std::size_t payloadSize, std::string& bytes, std::string* error) {
    bytes.clear();
    constexpr std::size_t kMaxCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (groups.size() > kMaxCount) {
        if (error != nullptr) *error = "too many groups";
        return false;
    }
    PutWord(bytes, static_cast<std::uint32_t>(groups.size()));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const OmnGroup& group = groups[g];
        const std::string where = "group " + std::to_string(g + 1);
        if (!PutText(bytes, group.path, (where + " path").c_str(), error)) return false;
        if (group.items.size() > kMaxCount) {
            if (error != nullptr) *error = where + ": too many items";
            return false;
        }
        PutWord(bytes, static_cast<std::uint32_t>(group.items.size()));
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            const OmnItem& item = group.items[i];
            const std::string at = where + " item " + std::to_string(i + 1);
            if (!PutText(bytes, item.text1, (at + " text 1").c_str(), error) ||
                !PutText(bytes, item.text2, (at + " text 2").c_str(), error))
                return false;
            // A payload of another size would shift every field after it, since nothing in the
            // bytes tells its length.
            if (item.payload.size() != payloadSize) {
                if (error != nullptr)
                    *error = at + ": value of " + std::to_string(item.payload.size()) + " bytes, the menu takes " +
                             std::to_string(payloadSize);
                return false;
            }
            bytes += item.payload;
        }
    }
    return true;
}

bool WriteOmn(const std::string& path, const std::vector<OmnGroup>& groups, std::size_t payloadSize,
              std::string* error) {
    std::string bytes;
    // Everything is formatted before the file is replaced, so a refused group or item leaves the
    // path untouched.
    if (!FormatOmn(groups, payloadSize, bytes, error)) return false;
    return ReplaceFile(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error);
}

// A name wins over an id; without either the value is empty. Only an id leads to the shared
// strings.
std::string OmnTextValue(const OmnText& text) {
    if (!text.name.empty() || text.id == OmnText::kNoText) return text.name;
    std::string shared;
    LoadSharedString(text.id, shared);
    return shared;
}

// Appends to list without clearing it. Records read before a fault are added too; the result tells
// whether the data was whole.
bool ReadPositionRecords(const void* data, std::size_t size, std::vector<PositionRecord>& list) {
    std::vector<OmnGroup> groups;
    const bool whole = ParseOmn(data, size, sizeof(PositionRecord::words), groups);
    for (const OmnGroup& group : groups) {
        for (const OmnItem& item : group.items) {
            PositionRecord record;
            // The second text is the caption when it has a name or an id; otherwise the first is
            // used.
            const bool caption = !item.text2.name.empty() || item.text2.id != OmnText::kNoText;
            record.text = OmnTextValue(caption ? item.text2 : item.text1);
            for (int k = 0; k < 4; ++k)
                record.words[k] = filebytes::U32(reinterpret_cast<const unsigned char*>(item.payload.data()) + 4 * k);
            list.push_back(std::move(record));
        }
    }
    return whole;
}
