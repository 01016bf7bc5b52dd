// PagedFileWriter: a file of whole 2048-byte pages built in memory and written through a
// temporary file.
#include "PagedFileWriter.h"

#include "FileReplace.h"

unsigned char* PagedFileWriter::Page(uint32_t n) {
    const size_t end = (static_cast<size_t>(n) + 1) * kPageSize;
    if (m_bytes.size() < end) m_bytes.resize(end, 0);
    return m_bytes.data() + static_cast<size_t>(n) * kPageSize;
}

bool PagedFileWriter::Write(const std::string& path, std::string* error) const {
    if (m_bytes.empty()) {
        if (error != nullptr) *error = path + ": no page to write";
        return false;
    }
    return ReplaceFile(path, m_bytes.data(), m_bytes.size(), error);
}
