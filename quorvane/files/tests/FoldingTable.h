// The folding table as the program's resources hold it ("ClearStringData"), handed to the
// file formats through their data loader for the tests of this library.
#ifndef QVPANELFILES_TESTS_FOLDINGTABLE_H
#define QVPANELFILES_TESTS_FOLDINGTABLE_H

#include <cstring>
#include <string>

#include "Keyword.h"
#include "ProgramStrings.h"

namespace folding_test {

inline bool Table(const char* name, std::string& bytes) {
    if (std::strcmp(name, "ClearStringData") != 0) return false;
    static const char kTable[] =
        "\xC8\xC9\xCA\xE8\xE9\xEA\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5\xCF\xEF\xCE\xEE\xD9\xDA\xDB\xDC\xF9\xFA"
        "\xFB\xFC\xD2\xD3\xD4\xD5\xD6\xF2\xF3\xF4\xF5\xF6\xCB\xEB\xCC\xCD\xEC\xED\xD1\xF1\xC7\xE7\xDD\xFD\xFF\x9F\xD8"
        "\xF8\x8A\x9A\x8E\x9E\xD0\xF0"
        "\0EEEeeeAAAAAAaaaaaaIiIiUUUUuuuuOOOOOoooooEeIIiiNnCcYyyYOoSsZzDd\0\xDF\xC6\xE6\x8C\x9C\xDE\xFE\0ssAEaeOEoeTHth";
    bytes.assign(kTable, sizeof kTable);
    return true;
}

// Installs the table for the life of the object.
struct UseTable {
    UseTable() {
        SetProgramDataLoader(Table);
        ResetFoldingTable();
    }
    ~UseTable() {
        SetProgramDataLoader(nullptr);
        ResetFoldingTable();
    }
};

}  // namespace folding_test

#endif  // QVPANELFILES_TESTS_FOLDINGTABLE_H
