// Index files of commands ("IDXR"): for an object found by a keyword, the actions the program
// offers on it (command records: an action kind and a run of names) and the command texts
// that carry them out (names). BaseIDXFile is the interface the find dialog reads; IDXFile
// reads the paged file; IDXFileWithSort orders a chosen set of records by action kind.
//
// File (integers little-endian, whole pages of 2048 bytes):
//   page 0: "IDXR", command records C (u32), names N (u32), prefix page (u32), then one
//           record-count byte per data page (pages 1, 2, ...).
//   data pages: one running sequence of C command records then N names; each record starts
//           with its length (u16, the field included); a length of 0 ends a page early.
//     command record: length, name count (u16), first name (u32, 0-based), kind text ("0".."9", NUL).
//     name: length, prefix number (u16, 1-based), text (NUL; at most 1023 characters used).
//   prefix page: u16 offsets of the prefix texts (the first offset is also the table's
//           size), then the NUL-terminated prefixes. A name is "<prefix> <text>".
//
// The reader trusts nothing: a record, prefix or text that lies off its page or has no NUL
// fails for itself alone, quietly. OpenChecked goes further for a file that must be whole
// (an installed index): it reads every page once and refuses the file at the first fault,
// saying which.
#ifndef QVPANELFILES_IDXFILE_H
#define QVPANELFILES_IDXFILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "PagedFile.h"
#include "PagedFileWriter.h"

// Action kinds 0..9 and the program strings of their captions ("%s": the keyword).
constexpr int kActionKinds = 10;
extern const unsigned kActionCaptionIds[kActionKinds];  // 140, 360, 361, 141, 142, 143, 146, 147, 144, 362

// GetActionCaption: -1 (text untouched) for a kind outside 0..9; otherwise the kind, with at
// most size - 1 bytes of its caption in text, NUL-terminated (nothing written when size < 1).
int GetActionCaption(char* text, int size, int kind);

class BaseIDXFile {
public:
    virtual ~BaseIDXFile() = default;
    virtual bool Open(const char* path);
    virtual int SetRange(long a, long b);
    // Search: command record recordNumber (1-based): its name count and first name (0-based),
    // each stored when given; 0 when it cannot be read; 1 without a text buffer; else
    // GetActionCaption (text, textSize, kind).
    virtual int Search(uint32_t recordNumber, char* text, int textSize, long* nameCount, long* firstName) = 0;
    // GetEntry: name nameNumber (1-based) into buffer; false when it cannot be read.
    virtual bool GetEntry(uint32_t nameNumber, char* buffer, int bufferSize) = 0;
};

class IDXFile : public BaseIDXFile {
public:
    static constexpr int kSlots = 4;
    static constexpr uint32_t kMagic = 0x52584449;  // "IDXR"
    static constexpr int kMaxNameText = 1023;

    IDXFile() : m_file(kSlots) {}
    ~IDXFile() override { m_file.Close(); }
    bool Open(const char* path) override;
    // OpenChecked: Open, then Check; false, closed, with why saying what is wrong, when the
    // file does not open or is not a whole index.
    bool OpenChecked(const char* path, std::string& why);
    // Check: the open file is whole pages; its data pages lie in the file and hold, one
    // after the other, exactly the records and names the header counts, each on its page
    // with its NUL; each record's kind is one digit and its names are names of the file;
    // each name's prefix is one of the prefix page, which lies after the data pages and
    // whose texts lie on it. Every text is readable. False, with why, at the first fault.
    bool Check(std::string& why);
    int Search(uint32_t recordNumber, char* text, int textSize, long* nameCount, long* firstName) override;
    bool GetEntry(uint32_t nameNumber, char* buffer, int bufferSize) override;

    uint32_t RecordCount();  // C, 0 when closed
    uint32_t NameCount();    // N, 0 when closed
    // For the tests and the benchmark: the paged file.
    const PagedFile& Paged() const { return m_file; }

protected:
    // Locate: the page and offset of record k of the running sequence, with its length
    // checked to hold minLength bytes and to end on its page. Null when it cannot be read.
    const unsigned char* Locate(uint32_t k, int minLength, int& length);

    PagedFile m_file;
};

class IDXFileWithSort : public IDXFile {
public:
    static constexpr int kMaxSorted = 10;
    struct Element {
        int16_t kind = 0;
        uint32_t record = 0;
    };

    // Sort: the given records (at most kMaxSorted are taken) ordered by action kind (0 for a
    // record that cannot be read, -1 for a kind out of range), ascending.
    void Sort(const uint32_t* recordNumbers, int count);
    // GetSorted: Search on the record at position of the sorted order; 1 whatever it gave,
    // 0 when position is outside the set.
    int GetSorted(int position, char* text, int textSize, long* nameCount, long* firstName);
    int SortedCount() const { return m_count; }

private:
    int32_t m_count = 0;
    Element m_elements[kMaxSorted];
};

// IDXFileWriter: builds an index of commands. Records are numbered from 1 in the order
// added; their names follow each other in the same order.
class IDXFileWriter {
public:
    static constexpr int kMaxRecordsPerPage = 255;
    static constexpr uint32_t kMaxDataPages = PagedFile::kPageSize - 16;  // one count byte each
    static constexpr int kMaxNamesPerRecord = 255;
    static constexpr uint32_t kMaxNameNumber = 1u << 24;

    // AddRecord: a command record of kind 0..9 with its command texts, each "<prefix>
    // <text>" (split at the last blank). False, nothing added, when the reader could not
    // give it back: a kind out of range, more than 255 names, a name number reaching 2^24, a
    // name without a blank, holding a NUL byte or with more than 1023 bytes after its prefix.
    bool AddRecord(int kind, const std::vector<std::string>& names, std::string* error = nullptr);
    uint32_t RecordCount() const { return static_cast<uint32_t>(m_records.size()); }
    uint32_t NameCount() const { return static_cast<uint32_t>(m_names.size()); }
    // Write: lays the records out in pages and replaces the file. False, the old file kept,
    // when the prefixes do not fit their page, more than 2032 data pages are needed or the
    // file cannot be written.
    bool Write(const std::string& path, std::string* error = nullptr) const;
    // Layout: the pages Write would write; false, with the reason, when it would refuse.
    bool Layout(PagedFileWriter& pages, std::string* error = nullptr) const;

private:
    struct Record {
        int kind;
        uint32_t firstName;
        uint32_t nameCount;
    };
    std::vector<Record> m_records;
    std::vector<std::string> m_names;
};

#endif  // QVPANELFILES_IDXFILE_H
