// DBCore::ConstNamesDB: the names of the 88 constellations, numbered 0-87 in the
// alphabetical order of their Latin names (the ephemeris library's numbering).
//
// The file is a string file of the shared table's format whose entries 0-87 hold
// "abbreviation;Latin name" (made by tools/diarydata/make_diary_data.py). Field 0 of a
// record is the abbreviation, field 1 the Latin name.
#ifndef QVDIARY_CONSTNAMESDB_H
#define QVDIARY_CONSTNAMESDB_H

#include <string>
#include <vector>

namespace DBCore {

class ConstNamesDB {
public:
    static constexpr int kCount = 88;
    // path: the file; code: the database kind (102), kept.
    ConstNamesDB(const char* path, int code);
    virtual ~ConstNamesDB() = default;
    // IsOpen: the file was read and holds all 88 records.
    bool IsOpen() const { return m_names.size() == kCount; }
    // GoTo: makes record index current. Returned: false outside 0..87 or for a file not read.
    bool GoTo(long index);
    // Field: field 0 or 1 of the current record; "" for any other or without a record.
    std::string Field(int field) const;
    int Code() const { return m_code; }

private:
    int m_code;
    long m_current = -1;
    std::vector<std::pair<std::string, std::string>> m_names;
};

}  // namespace DBCore

#endif  // QVDIARY_CONSTNAMESDB_H
