// ReplaceFile: writes bytes to a temporary file beside path ("<path>.tmp"), flushes it to
// disk and renames it over path, so a reader sees the old file or the new one, never half
// of one. On any failure the temporary file is removed, the old file is left as it was and
// the reason goes to error (when given).
#ifndef QVPANELFILES_FILEREPLACE_H
#define QVPANELFILES_FILEREPLACE_H

#include <cstddef>
#include <string>

bool ReplaceFile(const std::string& path, const unsigned char* bytes, std::size_t size, std::string* error);

// ReadWholeFile: the bytes of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

#endif  // QVPANELFILES_FILEREPLACE_H
