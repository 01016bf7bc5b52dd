// PagedFileWriter: builds a file of whole 2048-byte pages for PagedFile, in memory, and
// writes it to a temporary file beside the target that is then renamed over it, so a failed
// write leaves the old file as it was.
#ifndef QVPANELFILES_PAGEDFILEWRITER_H
#define QVPANELFILES_PAGEDFILEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "PagedFile.h"

class PagedFileWriter {
public:
    static constexpr int kPageSize = PagedFile::kPageSize;

    // Page: the bytes of page n, adding zero-filled pages up to it. The pointer stays valid
    // until a page past the last one is asked for.
    unsigned char* Page(uint32_t n);
    // PageCount: the pages so far (page 0 counts once any page was asked for).
    uint32_t PageCount() const { return static_cast<uint32_t>(m_bytes.size() / kPageSize); }
    // Write: writes every page to path. False, with a reason in error when given, if the
    // file has no page or cannot be written; the old file at path is then left untouched.
    bool Write(const std::string& path, std::string* error = nullptr) const;

private:
    std::vector<unsigned char> m_bytes;
};

#endif  // QVPANELFILES_PAGEDFILEWRITER_H
