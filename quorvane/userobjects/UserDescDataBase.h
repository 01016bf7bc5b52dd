// DBCore::UserDescDataBase: a catalogue of fixed-size records read through a descriptor
// file that names the catalogue, the record size and its fields.
//
// Descriptor format (text, one statement a line; '#' starts a comment):
//     catalogue <data path of the catalogue under the user-data folder>
//     record <bytes of one record>
//     field <number> <type> <offset> <bytes>     type: text (NUL-ended in its bytes) or int32
// Fields are addressed by number; a field reaching past the record is refused.
#ifndef USEROBJECTS_USERDESCDATABASE_H
#define USEROBJECTS_USERDESCDATABASE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace DBCore {

class UserDescDataBase {
public:
    UserDescDataBase(const char* descriptorPath, int flags);
    // Load: reads the descriptor and the catalogue's whole records. false when either cannot
    // be read or the descriptor is not one.
    bool Load();
    // Record walk: GetFirstRecord / GetNextRecord (false past the last).
    bool GetFirstRecord();
    bool GetNextRecord();
    // GetFieldOfCurRec: the field's bytes in the current record (text fields end with a NUL
    // inside the field), or null when the field is not described or there is no record.
    const void* GetFieldOfCurRec(int field);
    std::size_t RecordCount() const { return m_record ? m_data.size() / m_record : 0; }
    // DescriptorText: a descriptor of a user catalogue (name field 0, id field 1).
    static std::string DescriptorText(const char* catalogue, std::size_t record, std::size_t nameBytes,
                                      std::size_t idOffset);

private:
    struct Field {
        int number;
        bool text;
        std::size_t offset, bytes;
    };
    std::string m_descriptor;
    std::vector<Field> m_fields;
    std::string m_data;
    std::size_t m_record = 0;
    std::size_t m_current = 0;
    std::string m_textField;  // a text field copied with its NUL
};

}  // namespace DBCore

#endif  // USEROBJECTS_USERDESCDATABASE_H
