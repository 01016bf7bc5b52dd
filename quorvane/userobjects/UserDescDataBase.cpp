// DBCore::UserDescDataBase (see UserDescDataBase.h).
#include "UserDescDataBase.h"

#include <sstream>

#include "QuorvanePath.h"
#include "UserObjectFiles.h"

namespace DBCore {

// A null path is stored as an empty string, and nothing is read until Load runs.
UserDescDataBase::UserDescDataBase(const char* descriptorPath, int) : m_descriptor(descriptorPath ? descriptorPath : "") {}

// Parses the descriptor line by line, skipping blank lines and # comments. An unknown keyword or
// malformed field fails the whole load, while a catalogue that cannot be read still succeeds with
// no records.
bool UserDescDataBase::Load() {
    std::string text;
    if (!UOCatalog::ReadWholeFile(m_descriptor, text, nullptr)) return false;
    std::istringstream lines(text);
    std::string line, catalogue;
    m_fields.clear();
    m_record = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "catalogue") {
            words >> catalogue;
        } else if (word == "record") {
            words >> m_record;
        } else if (word == "field") {
            Field f{};
            std::string type;
            if (!(words >> f.number >> type >> f.offset >> f.bytes)) return false;
            f.text = type == "text";
            // A field is either text of some width or an int32 of exactly 4 bytes.
            if (!f.text && !(type == "int32" && f.bytes == 4)) return false;
            m_fields.push_back(f);
        } else {
            return false;
        }
    }
    if (m_record == 0 || catalogue.empty()) return false;
    // Keeps every field inside the record, so GetFieldOfCurRec needs no bounds check: in a 40-byte
    // record, offset 36 with 4 bytes passes and offset 37 fails.
    for (const Field& f : m_fields)
        if (f.bytes == 0 || f.offset + f.bytes > m_record) return false;
    const char* path = QuorvanePath::GetWorkPath(catalogue.c_str());
    if (!path) return false;
    std::string data;
    if (!UOCatalog::ReadWholeFile(path, data, nullptr)) data.clear();  // no catalogue: no records
    // Drops an incomplete record at the end: 100 bytes with 40-byte records keep 80.
    m_data = data.substr(0, data.size() - data.size() % m_record);
    m_current = 0;
    return true;
}

bool UserDescDataBase::GetFirstRecord() {
    m_current = 0;
    return RecordCount() > 0;
}

bool UserDescDataBase::GetNextRecord() {
    if (m_current + 1 >= RecordCount()) {
        // Parks the position past the last record, so GetFieldOfCurRec then returns null.
        m_current = RecordCount();
        return false;
    }
    ++m_current;
    return true;
}

// An int32 comes back as a pointer into m_data, with no alignment promised. Text is copied to
// m_textField, which the next text read overwrites.
const void* UserDescDataBase::GetFieldOfCurRec(int number) {
    if (m_current >= RecordCount()) return nullptr;
    for (const Field& f : m_fields) {
        if (f.number != number) continue;
        const char* p = m_data.data() + m_current * m_record + f.offset;
        if (!f.text) return p;
        m_textField.assign(p, f.bytes);
        // Cuts at the first NUL; without one the last byte is given up, so 8 full bytes yield 7
        // characters.
        m_textField.resize(m_textField.find('\0') == std::string::npos ? f.bytes - 1 : m_textField.find('\0'));
        return m_textField.c_str();
    }
    return nullptr;
}

// Writes the format Load parses, with the name at offset 0. Load reads the catalogue as one word,
// so it must contain no spaces.
std::string UserDescDataBase::DescriptorText(const char* catalogue, std::size_t record, std::size_t nameBytes,
                                             std::size_t idOffset) {
    std::ostringstream out;
    out << "# Descriptor of a user-object catalogue: its records and the fields of name and id.\n"
        << "catalogue " << catalogue << "\n"
        << "record " << record << "\n"
        << "field 0 text 0 " << nameBytes << "\n"
        << "field 1 int32 " << idOffset << " 4\n";
    return out.str();
}

}  // namespace DBCore
