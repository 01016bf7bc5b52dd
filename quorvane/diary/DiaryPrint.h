// Printing helpers of the diary pages: the two "Arial" fonts of a page (bold 700 for
// headings, normal 400 for rows) at the line height, with the device context's font, text
// alignment and background mode given back at the end; page counts of row tables.
#ifndef QVDIARY_DIARYPRINT_H
#define QVDIARY_DIARYPRINT_H

#include <string>

#include "mfc/CDC.h"
#include "mfc/CGdiObject.h"

namespace QVGUI {

class PrintFonts {
public:
    PrintFonts(CDC* dc, int lineHeight);
    ~PrintFonts();
    PrintFonts(const PrintFonts&) = delete;
    PrintFonts& operator=(const PrintFonts&) = delete;
    void Bold();
    void Normal();

private:
    CDC* m_dc;
    CFont m_bold;
    CFont m_normal;
    CFont* m_oldFont = nullptr;
    UINT m_oldAlign = 0;
    int m_oldMode = 0;
};

// RowPageCount: pages of perPage rows (at least one a page) that rows need; at least 1.
long RowPageCount(long rows, int perPage);
// CopyOut: text into a 256-byte buffer (cut to 255 characters).
void CopyOut(char* buffer, const std::string& text);

}  // namespace QVGUI

#endif  // QVDIARY_DIARYPRINT_H
