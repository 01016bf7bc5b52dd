// CMTabData: a table file of the media folder. One row a line, columns separated by tabs;
// lines beginning with '#' and blank lines are not rows. Cells are kept as written (a
// trailing carriage return is dropped).
#ifndef CLIPVANE_CMTABDATA_H
#define CLIPVANE_CMTABDATA_H

#include <string>
#include <vector>

#include "PicFile.h"

class CLIPVANE_API CMTabData {
public:
    // Load: reads the file (at most 1 MiB). Returned: false when it does not open or is
    // larger (the table is then empty).
    bool Load(const char* path);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount(int row) const;
    // GetText: the cell, or "" outside the table.
    const char* GetText(int row, int column) const;
    // GetInt: the cell read as a decimal integer; fallback when outside the table or not a number.
    long GetInt(int row, int column, long fallback = 0) const;

private:
    std::vector<std::vector<std::string>> m_rows;
};

#endif  // CLIPVANE_CMTABDATA_H
