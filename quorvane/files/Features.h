// Place catalogues ("catalogs:features:"): towns and observatories on Earth, surface
// features and landing sites on Venus, the Moon and Mars. A catalogue is a sorted names file
// (".nms") and a records file (".top") in the same order, one record per name.
//
//   .nms: name count n (u16), record size s (u16), n records of s bytes, each a
//         NUL-terminated name; sorted by the folded, case-insensitive comparison.
//   .top: catalogue type (u16; types 3 and 4 carry a size), a word not read (u16), record
//         count m (u16), m directory entries {offset from the file's start (u32), length
//         (u16)}, then the records one after the other: latitude, longitude (degrees,
//         north and east positive), size (km) as f32, then NUL-terminated texts; at most
//         268 bytes each.
//
// The readers trust nothing: a name without its NUL ends at its record's last byte; a
// record off the file, over 268 bytes, shorter than its three numbers or whose texts do not
// end with a NUL fails alone. A names file that must be whole (an installed catalogue) is
// read checked instead: any fault refuses it all, and the reader says which.
#ifndef QVPANELFILES_FEATURES_H
#define QVPANELFILES_FEATURES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "IndexQuery.h"

// The eight catalogues: position catalogue * 2 + variant (catalogue 0 Venus, 1 Earth,
// 2 Moon, 3 Mars; variant 1 the landing sites, for Earth the observatories).
extern const char* const kFeatureCatalogues[8];  // "venus", "venus_lp", "cities", "observat", ...
// FeatureFilePath: the file path of "catalogs:features:<base>.<extension>" (QuorvanePath);
// null when position is 8 or more or the file is absent.
const char* FeatureFilePath(int position, const char* extension);

class IndexNames {
public:
    explicit IndexNames(const char* path);
    // Checked: the file is taken only when it is exactly its header and n records of s >= 2
    // bytes, each a readable name of at least one byte ended by a NUL; otherwise no name is kept and damage says why (empty for a missing file,
    // which is damage of its own kind: nothing is there).
    IndexNames(const char* path, std::string& damage);
    virtual ~IndexNames() = default;
    // GetName: name i (i below the count moves the cursor there), then the name at the
    // cursor, which advances; null past the last name.
    virtual const char* GetName(int i);
    // Find: the index of the name nearest key in the sorted order (0 for an empty key or table).
    virtual uint16_t Find(const char* key);

    int Count() const { return m_count; }
    int RecordSize() const { return m_size; }

protected:
    uint16_t m_count = 0;
    uint16_t m_size = 0;
    std::vector<char> m_names;
    int m_cursor = 0;
};

class Features {
public:
    static constexpr int kMaxRecord = 268;
    static constexpr int kNumbers = 12;  // latitude, longitude, size

    explicit Features(const char* path);
    virtual ~Features();
    Features(const Features&) = delete;
    Features& operator=(const Features&) = delete;

    // FormatCoordinate: k 0 latitude, 1 longitude of the current record as "%3d° %2d' N "
    // (minutes rounded); null for other k or without a record.
    virtual const char* FormatCoordinate(int k);
    // GetText: the k-th text after the numbers of the current record; null past the last.
    virtual const char* GetText(int k);
    // ReadRecord: record i read from the file into the record buffer; null when it cannot be.
    virtual const unsigned char* ReadRecord(int i);
    // FormatValue: 0, 1 FormatCoordinate; 2 the size ("%g"); 3 on GetText (k - 3).
    virtual const char* FormatValue(int k);
    // GetValue: 0 latitude, 1 longitude, 2 size (0 unless the type is 3 or 4); else -1.
    virtual float GetValue(int k);
    // GetLoadedRecord: record i copied from the block LoadAll read; null without it.
    virtual const unsigned char* GetLoadedRecord(int i);
    // LoadAll: reads every record into memory at once (replacing an earlier block), with an
    // index of the whole records by latitude for FindAt.
    virtual bool LoadAll();
    // FindAt: the index of the record nearest the point (degrees) within 0.1 degree, else -1.
    // The records are loaded on the first call and searched in the latitude band of the point.
    virtual int FindAt(float latitude, float longitude);

    int Count() const { return m_count; }
    int Type() const { return m_type; }

private:
    bool RecordPlace(int i, uint32_t& offset, int& length) const;
    const unsigned char* Keep(const unsigned char* bytes, int length);

    std::FILE* m_file = nullptr;
    uint64_t m_fileSize = 0;
    uint16_t m_type = 0;
    uint16_t m_second = 0;
    uint16_t m_count = 0;
    std::vector<unsigned char> m_directory;  // 6 bytes a record
    std::vector<unsigned char> m_block;      // every record, after LoadAll
    struct Place {
        float latitude, longitude;
        int index;
    };
    std::vector<Place> m_byLatitude;         // the whole records of the block, by latitude
    uint32_t m_blockStart = 0;
    bool m_loaded = false;
    unsigned char m_record[kMaxRecord] = {};
    int m_recordLength = 0;  // 0: no current record
    char m_coordinates[2][32] = {};
    char m_value[16] = {};
};

// IndexQueryForFeatures: the names of a catalogue as the search list shows them.
class IndexQueryForFeatures : public IndexQuery {
public:
    explicit IndexQueryForFeatures(IndexNames* names) : m_names(names) {}
    long GetCount() override;
    long GetText(char* buffer, long size, long index) override;
    long GetItem(void* items, long size, long index) override;
    long Find(const char* key) override;

private:
    IndexNames* m_names;
};

// FindNearestFeature: the name of the place of catalogue variant of body (2 Venus, 3 Earth,
// 301 Moon, 4 Mars) within 0.1 degree of the point (radians; Mars searched as west
// longitude made negative, Earth and the Moon from -180 to 180). False for another body,
// a missing file or no place there; a damaged names file is told as one of the
// installation to mend.
bool FindNearestFeature(std::string& nameOut, long bodyId, int variant, float latitude, float longitude);

// FeatureRecord: a place as the writers take it.
struct FeatureRecord {
    std::string name;
    float latitude = 0, longitude = 0, size = 0;
    std::vector<std::string> texts;  // at least one
};

// WriteFeatureFiles: the names file (sorted as IndexNames::Find searches) and the records
// file of a catalogue of the given type. False, nothing replaced, for more than 65535
// places, a name that is empty or holds a NUL, a record over 268 bytes, or no text.
bool WriteFeatureFiles(const std::string& namesPath, const std::string& recordsPath, uint16_t type,
                       std::vector<FeatureRecord> places, std::string* error = nullptr);

#endif  // QVPANELFILES_FEATURES_H
