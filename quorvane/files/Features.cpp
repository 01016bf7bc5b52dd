// Place catalogues: reading a catalogue's sorted names and its records, and finding places
// by name.
#include "Features.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "FileBytes.h"
#include "QuorvaneUnits.h"
#include "UserFile.h"
#include "FileReplace.h"
#include "Keyword.h"
#include "ProgramStrings.h"
#include "QuorvanePath.h"
#include "mathvoro.h"

// Turns pairs of catalogue files into lookups by name and by position, and writes such pairs. A
// place has the same index in both files, so an index found in one serves in the other: the
// position search takes it from the records and reads the place's name from the names list.
// Records are fetched through a directory of offsets, singly or as one block, and the one last
// accepted becomes the current record that the value and text getters read. The search by name
// relies on the writer sorting with the same folding and comparison.
const char* const kFeatureCatalogues[8] = {"venus", "venus_lp", "cities", "observat", "moon", "moon_lp", "mars", "mars_lp"};

namespace {

// Serves both as the half width of the latitude band and as the angle a place must stay under to
// be found.
constexpr float kNear = 0.1f;  // degrees

using filebytes::U16;
using filebytes::U32;
// Copies the bits rather than casting the pointer, because a record may start at an address not
// aligned for a float.
float F32(const unsigned char* p) {
    const uint32_t bits = U32(p);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}
// The low byte goes first whatever the host's byte order, so 300 is written as 2C 01.
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8 & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF));
}
void PutF32(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put32(out, bits);
}

// The comparison of the names files: folded texts, ASCII letters without regard to case.
int NameCompare(const std::string& a, const std::string& b) {
    // Where one text begins the other, the shorter sorts first. Find and WriteFeatureFiles both
    // use this comparison; changing it makes existing names files unsearchable until they are
    // sorted anew.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes above 7F would be where char is signed.
        const int x = std::tolower(static_cast<unsigned char>(a[k]));
        const int y = std::tolower(static_cast<unsigned char>(b[k]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

double Angle(double lat1, double lon1, double lat2, double lon2) {
    // Radius, longitude, latitude, in that order and in radians. Working on directions lets
    // longitudes a whole turn apart, such as -10 and 350, count as the same place.
    const double s1[3] = {1.0, lon1 * kRadiansPerDegree, lat1 * kRadiansPerDegree};
    const double s2[3] = {1.0, lon2 * kRadiansPerDegree, lat2 * kRadiansPerDegree};
    double v1[3], v2[3];
    sfp(s1, v1);
    sfp(s2, v2);
    return VectorsAngle(v1, v2) * kDegreesPerRadian;
}

}  // namespace

const char* FeatureFilePath(int position, const char* extension) {
    if (position < 0 || position >= 8 || extension == nullptr) return nullptr;
    const std::string data = std::string("catalogs:features:") + kFeatureCatalogues[position] + "." + extension;
    return QuorvanePath::GetPath(data.c_str());
}

// ---- IndexNames

IndexNames::IndexNames(const char* path) {
    // Without a file the list stays empty, and every later call meets a count of 0.
    std::FILE* file = UserFile::OpenStreamOrTell(path);
    if (file == nullptr) return;
    long fileSize = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::max(0L, std::ftell(file));
    std::rewind(file);
    unsigned char header[4];
    // A record size of zero is refused here because the size is a divisor below.
    if (std::fread(header, 1, 4, file) == 4 && U16(header + 2) != 0) {
        m_size = U16(header + 2);
        // A count past the file keeps the whole names the file holds.
        const std::size_t whole = static_cast<std::size_t>(std::max(0L, fileSize - 4)) / m_size;
        // With a header of 10 names of 30 bytes but only 100 bytes after it, whole is 3 and 90
        // bytes are read.
        m_names.resize(std::min<std::size_t>(U16(header), whole) * m_size);
        const std::size_t got = std::fread(m_names.data(), 1, m_names.size(), file);
        // The count follows what was actually read, so a short read drops a partly read last name.
        m_count = static_cast<uint16_t>(got / m_size);
        m_names.resize(static_cast<std::size_t>(m_count) * m_size);
        // Ends each name inside its own record, which the pointers from GetName and the text
        // comparison in Find depend on.
        for (int k = 0; k < m_count; ++k) m_names[static_cast<std::size_t>(k + 1) * m_size - 1] = 0;
    }
    std::fclose(file);
}

// The members are set only after the last name has passed, so each early return leaves an empty
// list.
IndexNames::IndexNames(const char* path, std::string& damage) {
    damage.clear();
    std::string bytes;
    const UserFile::Status status = UserFile::Read(path, UserFile::kDefaultMaxBytes, bytes, &damage);
    if (status == UserFile::Status::Missing) damage.clear();
    if (status != UserFile::Status::Read) return;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t count = bytes.size() >= 4 ? U16(b) : 0;
    const std::size_t size = bytes.size() >= 4 ? U16(b + 2) : 0;
    // The size must match exactly: 3 names of 20 bytes need 64 bytes, and one byte more or less
    // refuses the file.
    if (bytes.size() < 4 || size < 2 || bytes.size() != 4 + count * size) {
        damage = "cut short or not a names file: " + std::to_string(bytes.size()) + " bytes for " + std::to_string(count) +
                 " names of " + std::to_string(size);
        return;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned char* name = b + 4 + k * size;
        const int length = filebytes::TextLength(name, static_cast<int>(size));
        if (length <= 0 || !filebytes::Readable(name, length)) {
            damage = "name " + std::to_string(k + 1) + " is not a text";
            return;
        }
    }
    m_count = static_cast<uint16_t>(count);
    m_size = static_cast<uint16_t>(size);
    m_names.assign(bytes.begin() + 4, bytes.end());
}

// An index out of range doesn't fail: it leaves the cursor alone and gives the name there.
// GetName(0) followed by calls with -1 thus walks the whole list, while callers wanting one
// certain name must check the index first. The pointer refers to the list's own storage.
const char* IndexNames::GetName(int i) {
    if (i >= 0 && i < m_count) m_cursor = i;
    if (m_cursor < 0 || m_cursor >= m_count) return nullptr;
    return &m_names[static_cast<std::size_t>(m_cursor++) * m_size];
}

// A binary search for the first name that doesn't sort before the key, or the last name if all do.
// Among Abel, Baco and Cook, the key "Bz" gives 2 (Cook) and "Z" also gives 2. An index comes back
// even without a match, so the caller must compare the name if it needs an exact one.
uint16_t IndexNames::Find(const char* key) {
    if (key == nullptr || *key == 0 || m_count == 0) return 0;
    const std::string folded = FoldedText(std::string_view(key, strnlen(key, 255)));
    auto compare = [&](int at) {
        return NameCompare(folded, FoldedText(&m_names[static_cast<std::size_t>(at) * m_size]));
    };
    int low = 0, high = m_count, middle = m_count / 2;
    int result = compare(middle);
    while (middle != low) {
        // Equality also lowers the upper bound, so among equal names the search moves on to the
        // first.
        if (result <= 0) high = middle;
        else low = middle;
        middle = (low + high) / 2;
        result = compare(middle);
    }
    // low only moves to names that sort before the key, so equality at the end can occur only at
    // index 0. An equal name further on is reached through middle + 1 on the next line.
    if (result == 0) return static_cast<uint16_t>(middle);
    if (result > 0) return static_cast<uint16_t>(std::min(middle + 1, m_count - 1));
    return static_cast<uint16_t>(std::max(middle - 1, 0));
}

// ---- Features

Features::Features(const char* path) {
    // The file stays open for the object's life, since ReadRecord and LoadAll read from it later;
    // the destructor closes it.
    m_file = UserFile::OpenStreamOrTell(path);
    if (m_file == nullptr) return;
    if (std::fseek(m_file, 0, SEEK_END) == 0) {
        const long size = std::ftell(m_file);
        m_fileSize = size > 0 ? static_cast<uint64_t>(size) : 0;
    }
    std::rewind(m_file);
    unsigned char header[6];
    if (std::fread(header, 1, 6, m_file) != 6) return;
    m_type = U16(header);
    m_second = U16(header + 2);
    m_directory.resize(static_cast<std::size_t>(U16(header + 4)) * 6);
    const std::size_t got = std::fread(m_directory.data(), 1, m_directory.size(), m_file);
    // Only whole directory entries count: if the header promises 100 but 50 bytes follow, 8
    // entries remain.
    m_count = static_cast<uint16_t>(got / 6);
    m_directory.resize(static_cast<std::size_t>(m_count) * 6);
}

Features::~Features() {
    if (m_file != nullptr) std::fclose(m_file);
}

// Each access to a record passes through this test, which also guarantees that the length fits
// m_record. The sum is made in 64 bits, so an offset near the top of the 32-bit range can't wrap
// round and seem to lie within the file.
bool Features::RecordPlace(int i, uint32_t& offset, int& length) const {
    if (i < 0 || i >= m_count) return false;
    offset = U32(&m_directory[static_cast<std::size_t>(i) * 6]);
    length = U16(&m_directory[static_cast<std::size_t>(i) * 6 + 4]);
    return length >= kNumbers && length <= kMaxRecord && static_cast<uint64_t>(offset) + length <= m_fileSize;
}

namespace {
// The texts after the numbers end with a NUL, or the record is not taken.
bool TextsEnd(const unsigned char* bytes, int length) { return length == Features::kNumbers || bytes[length - 1] == 0; }
}  // namespace

// Makes the record current. A refused record leaves the previous one current, and the returned
// pointer is to the shared buffer that the next accepted record overwrites.
const unsigned char* Features::Keep(const unsigned char* bytes, int length) {
    if (!TextsEnd(bytes, length)) return nullptr;
    std::memcpy(m_record, bytes, static_cast<std::size_t>(length));
    m_recordLength = length;
    return m_record;
}

const unsigned char* Features::ReadRecord(int i) {
    uint32_t offset = 0;
    int length = 0;
    if (m_file == nullptr || !RecordPlace(i, offset, length)) return nullptr;
    // Read into a local buffer first, so that a failed read leaves the current record intact.
    unsigned char bytes[kMaxRecord];
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(bytes, 1, static_cast<std::size_t>(length), m_file) != static_cast<std::size_t>(length))
        return nullptr;
    return Keep(bytes, length);
}

// Two passes over the directory: the first finds the span that covers the usable records, the
// second indexes them once that span is in memory. Records at 606 (40 bytes) and 646 (30 bytes)
// give a block of 70 bytes starting at 606, with the second record at 40 in it.
bool Features::LoadAll() {
    m_block.clear();
    m_byLatitude.clear();
    m_loaded = false;
    if (m_file == nullptr) return false;
    // Offsets have 32 bits, so this start value can't be mistaken for a real one.
    uint64_t first = UINT64_MAX, end = 0;
    for (int i = 0; i < m_count; ++i) {
        uint32_t offset = 0;
        int length = 0;
        if (!RecordPlace(i, offset, length)) continue;
        first = std::min<uint64_t>(first, offset);
        end = std::max<uint64_t>(end, static_cast<uint64_t>(offset) + length);
    }
    if (first == UINT64_MAX) {  // no record to read
        m_blockStart = 0;
        // An empty catalogue counts as loaded, so FindAt doesn't try to load it again on each
        // call.
        m_loaded = true;
        return true;
    }
    try {
        m_block.resize(end - first);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (std::fseek(m_file, static_cast<long>(first), SEEK_SET) != 0 ||
        std::fread(m_block.data(), 1, m_block.size(), m_file) != m_block.size()) {
        m_block.clear();
        return false;
    }
    m_blockStart = static_cast<uint32_t>(first);
    m_loaded = true;
    for (int i = 0; i < m_count; ++i) {
        uint32_t offset = 0;
        int length = 0;
        if (!RecordPlace(i, offset, length)) continue;
        const unsigned char* record = &m_block[offset - m_blockStart];
        const float lat = F32(record), lon = F32(record + 4);
        // A NaN latitude would break the ordering that the sort and the binary search in FindAt
        // require. The record's index is stored because sorting loses its place in the directory.
        if (TextsEnd(record, length) && std::isfinite(lat) && std::isfinite(lon)) m_byLatitude.push_back(Place{lat, lon, i});
    }
    std::sort(m_byLatitude.begin(), m_byLatitude.end(),
              [](const Place& a, const Place& b) { return a.latitude < b.latitude; });
    return true;
}

// Doesn't load the block itself. The entries that pass RecordPlace are those the block was
// measured from, so the copy stays inside it.
const unsigned char* Features::GetLoadedRecord(int i) {
    uint32_t offset = 0;
    int length = 0;
    if (!m_loaded || !RecordPlace(i, offset, length)) return nullptr;
    return Keep(&m_block[offset - m_blockStart], length);
}

float Features::GetValue(int k) {
    if (k < 0 || k > 2) return -1;
    if (m_recordLength == 0) return 0;
    if (k == 2 && m_type != 3 && m_type != 4) return 0;
    return F32(m_record + 4 * k);
}

const char* Features::FormatCoordinate(int k) {
    if ((k != 0 && k != 1) || m_recordLength == 0) return nullptr;
    std::string letters;
    // The letters are needed in the order north, south, east, west; a string shorter than four
    // would be indexed past its end.
    if (!LoadSharedString(2, letters) || letters.size() < 4) letters = "NSEW";
    const float value = F32(m_record + 4 * k);
    const double magnitude = std::fabs(static_cast<double>(value));
    // Written as a negated comparison so that NaN is refused too, before the conversion to int.
    if (!(magnitude <= 360.0)) return nullptr;  // no coordinate (damaged record)
    int degrees = static_cast<int>(std::floor(magnitude));
    int minutes = static_cast<int>(std::lround((magnitude - degrees) * 60.0));
    // Rounding can reach a full degree: 12.995 gives 59.7 minutes, rounded to 60, and is shown as
    // 13 degrees 0 minutes.
    if (minutes >= 60) {
        ++degrees;
        minutes -= 60;
    }
    // The coordinate picks the pair and the sign the letter in it: a longitude of -45.5 gives 2 *
    // 1 + 1 = 3, the fourth letter.
    const char letter = letters[static_cast<std::size_t>(2 * k + (value < 0 ? 1 : 0))];
    // Each coordinate has its own buffer, so the latitude's text survives formatting the
    // longitude.
    std::snprintf(m_coordinates[k], sizeof m_coordinates[k], "%3d%c %2d' %c ", degrees, '\xB0', minutes, letter);
    return m_coordinates[k];
}

// Walks from text to text, each starting after the last one's NUL. In a record of 17 bytes holding
// "A" and "BC", they start at 12 and 14, and the next position, 17, ends the walk. Keep has made
// sure that the last byte is a NUL, so strlen stays inside the record.
const char* Features::GetText(int k) {
    if (k < 0 || m_recordLength <= kNumbers) return nullptr;
    int at = kNumbers;
    for (int n = 0; at < m_recordLength; ++n) {
        const char* text = reinterpret_cast<const char*>(m_record + at);
        if (n == k) return text;
        at += static_cast<int>(std::strlen(text)) + 1;
    }
    return nullptr;
}

const char* Features::FormatValue(int k) {
    if (k == 0 || k == 1) return FormatCoordinate(k);
    if (k == 2) {
        std::snprintf(m_value, sizeof m_value, "%g", static_cast<double>(GetValue(2)));
        return m_value;
    }
    return k > 2 ? GetText(k - 3) : nullptr;
}

// Two points can't be closer in angle than their latitudes differ, so the band holds every
// candidate. Longitude isn't narrowed beforehand, since near a pole places far apart in longitude
// can still be close.
int Features::FindAt(float latitude, float longitude) {
    if (!m_loaded && !LoadAll()) return -1;
    auto from = std::lower_bound(m_byLatitude.begin(), m_byLatitude.end(), latitude - kNear,
                                 [](const Place& p, float value) { return p.latitude < value; });
    int best = -1;
    // Starting at the limit with a strict comparison leaves out a place exactly that far away; of
    // equally near places the first met is kept.
    double bestAngle = kNear;
    for (auto it = from; it != m_byLatitude.end() && it->latitude <= latitude + kNear; ++it) {
        const double angle = Angle(latitude, longitude, it->latitude, it->longitude);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = it->index;
        }
    }
    return best;
}

// ---- IndexQueryForFeatures

long IndexQueryForFeatures::GetCount() { return m_names != nullptr ? m_names->Count() : 0; }

long IndexQueryForFeatures::GetText(char* buffer, long size, long index) {
    // The range is checked here because GetName would otherwise answer with the name at its
    // cursor.
    const char* name = m_names != nullptr && index >= 0 && index < m_names->Count() ? m_names->GetName(static_cast<int>(index)) : nullptr;
    if (buffer == nullptr || size < 1) return 0;
    // Long names are cut to leave room for the NUL: "Tycho" in a buffer of 4 becomes "Tyc" and 3
    // is returned.
    const long length = name != nullptr ? std::min(static_cast<long>(std::strlen(name)), size - 1) : 0;
    if (length > 0) std::memcpy(buffer, name, static_cast<std::size_t>(length));
    buffer[length] = 0;
    return length;
}

long IndexQueryForFeatures::GetItem(void*, long, long) { return 0; }

long IndexQueryForFeatures::Find(const char* key) { return m_names != nullptr ? m_names->Find(key) : 0; }

// ---- FindNearestFeature

bool FindNearestFeature(std::string& nameOut, long bodyId, int variant, float latitude, float longitude) {
    int catalogue = -1;
    switch (bodyId) {
        case 2: catalogue = 0; break;
        case 3: catalogue = 1; break;
        case 301: catalogue = 2; break;
        case 4: catalogue = 3; break;
        default: return false;
    }
    if (variant != 0 && variant != 1) return false;
    const char* namesPath = FeatureFilePath(catalogue * 2 + variant, "nms");
    if (namesPath == nullptr) return false;
    // Copied before the next path is asked for, so the names path doesn't depend on the first
    // pointer staying valid.
    const std::string names(namesPath);
    const char* recordsPath = FeatureFilePath(catalogue * 2 + variant, "top");
    if (recordsPath == nullptr) return false;
    double lat = latitude * kDegreesPerRadian;
    double lon = longitude * kDegreesPerRadian;
    if (catalogue == 3) lon -= 360.0;
    else if ((catalogue == 1 || catalogue == 2) && lon > 180.0) lon -= 360.0;
    Features features(recordsPath);
    const int index = features.FindAt(static_cast<float>(lat), static_cast<float>(lon));
    if (index < 0) return false;
    std::string damage;
    IndexNames list(names.c_str(), damage);
    if (!damage.empty()) UserFile::Tell(UserFile::DamagedInstallationText(names, damage));
    // A refused or missing names file leaves the list empty, so the count check turns it into "not
    // found". It also guards against a names list shorter than the directory.
    const char* name = index < list.Count() ? list.GetName(index) : nullptr;
    if (name == nullptr) return false;
    nameOut = name;
    return true;
}

// ---- Writer

bool WriteFeatureFiles(const std::string& namesPath, const std::string& recordsPath, uint16_t type,
                       std::vector<FeatureRecord> places, std::string* error) {
    // Every check that ends here runs before the first file is replaced.
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (places.size() > 0xFFFF) return fail(std::to_string(places.size()) + " places, at most 65535");
    std::size_t longest = 0;
    for (const FeatureRecord& place : places) {
        // Find cuts its key at 255 bytes, so a longer name could not be matched in full.
        if (place.name.empty() || place.name.size() > 255 || place.name.find('\0') != std::string::npos)
            return fail("place \"" + place.name + "\": a name of 1 to 255 bytes without NUL");
        if (place.texts.empty()) return fail("place \"" + place.name + "\": no text");
        std::size_t length = Features::kNumbers;
        for (const std::string& text : place.texts) {
            if (text.find('\0') != std::string::npos) return fail("place \"" + place.name + "\": a text holds a NUL");
            // Each text costs its bytes and a NUL: a single text "Crater" makes a record of 12 + 7
            // = 19 bytes.
            length += text.size() + 1;
        }
        if (length > static_cast<std::size_t>(Features::kMaxRecord))
            return fail("place \"" + place.name + "\": record of " + std::to_string(length) + " bytes, at most 268");
        longest = std::max(longest, place.name.size());
    }
    std::vector<std::string> folded(places.size());
    std::vector<std::size_t> order(places.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        folded[k] = FoldedText(places[k].name);
        order[k] = k;
    }
    // Indices are sorted instead of the places, so one order drives both files. Places whose names
    // compare equal keep the order in which they were given.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return NameCompare(folded[a], folded[b]) < 0; });

    // One byte more than the longest name, so that each name has its NUL.
    const std::size_t recordSize = places.empty() ? 1 : longest + 1;
    std::string names;
    Put16(names, static_cast<uint32_t>(places.size()));
    Put16(names, static_cast<uint32_t>(recordSize));
    std::string directory, records;
    Put16(directory, type);
    Put16(directory, 0);
    Put16(directory, static_cast<uint32_t>(places.size()));
    // Offsets count from the start of the file, past header and directory. With two places the
    // first record is at 18, and if it has 19 bytes the second is at 37.
    const std::size_t start = 6 + 6 * places.size();
    for (const std::size_t k : order) {
        const FeatureRecord& place = places[k];
        std::string name = place.name;
        name.resize(recordSize, '\0');
        names += name;
        std::string record;
        PutF32(record, place.latitude);
        PutF32(record, place.longitude);
        PutF32(record, place.size);
        for (const std::string& text : place.texts) {
            record += text;
            record.push_back('\0');
        }
        // The offset must be taken before the record is appended. Even 65535 records of 268 bytes
        // stay near 18 million bytes, well within 32 bits.
        Put32(directory, static_cast<uint32_t>(start + records.size()));
        Put16(directory, static_cast<uint32_t>(record.size()));
        records += record;
    }
    const std::string top = directory + records;
    return ReplaceFile(namesPath, reinterpret_cast<const unsigned char*>(names.data()), names.size(), error) &&
           ReplaceFile(recordsPath, reinterpret_cast<const unsigned char*>(top.data()), top.size(), error);
}
