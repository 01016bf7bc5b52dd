// DBCore::ConstNamesDB: the 88 constellations' names by the ephemeris library's numbers.
#include "ConstNamesDB.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "QV4Strings.h"
#include "UserFile.h"

namespace DBCore {

// Loads a string file into a list of 88 name pairs and serves them through a cursor: GoTo picks
// the record and Field reads from it. Loading is all or nothing, because one missing entry empties
// the list again, so IsOpen only has to compare the size with 88. Until a GoTo succeeds, m_current
// is -1 and Field returns empty strings.
ConstNamesDB::ConstNamesDB(const char* path, int code) : m_code(code) {
    if (path == nullptr) return;
    std::string text, error;
    const UserFile::Status status = UserFile::Read(path, UserFile::kDefaultMaxBytes, text, &error);
    if (status == UserFile::Status::Refused) UserFile::Report(error);
    if (status != UserFile::Status::Read) return;
    std::map<unsigned long, std::string> table;
    std::string errors;
    Facetra::QV4Strings::Parse(text, path, table, errors);
    if (!errors.empty()) std::fputs(errors.c_str(), stderr);
    for (unsigned long i = 0; i < kCount; ++i) {
        const auto it = table.find(i);
        if (it == table.end()) {
            m_names.clear();
            std::fprintf(stderr, "%s: constellation %lu is missing\n", path, i);
            return;
        }
        // Only the first ';' splits: "And;Andromeda" gives "And" and "Andromeda", and an entry
        // without one becomes the first part with an empty second.
        const auto cut = it->second.find(';');
        m_names.emplace_back(it->second.substr(0, cut), cut == std::string::npos ? "" : it->second.substr(cut + 1));
    }
}

bool ConstNamesDB::GoTo(long index) {
    // A refused index leaves m_current alone, so Field goes on reading the earlier record.
    if (!IsOpen() || index < 0 || index >= kCount) return false;
    m_current = index;
    return true;
}

std::string ConstNamesDB::Field(int field) const {
    if (m_current < 0 || m_current >= static_cast<long>(m_names.size())) return std::string();
    if (field == 0) return m_names[m_current].first;
    if (field == 1) return m_names[m_current].second;
    return std::string();
}

}  // namespace DBCore
