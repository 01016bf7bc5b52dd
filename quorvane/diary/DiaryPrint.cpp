// Printing helpers of the diary pages: their two fonts and the page counts of row tables.
#include "DiaryPrint.h"

#include <cstdio>

namespace QVGUI {

// The negative height asks for characters of lineHeight units, without the font's internal
// leading. What the context held before is kept for the destructor.
PrintFonts::PrintFonts(CDC* dc, int lineHeight) : m_dc(dc) {
    m_bold.CreateFont(-lineHeight, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    m_normal.CreateFont(-lineHeight, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    m_oldFont = m_dc->SelectObject(&m_normal);
    m_oldAlign = m_dc->SetTextAlign(TA_LEFT | TA_BASELINE);
    m_oldMode = m_dc->SetBkMode(TRANSPARENT);
}

PrintFonts::~PrintFonts() {
    // The old font goes back in before the members are destroyed, so neither CFont is deleted
    // while still selected.
    if (m_oldFont) m_dc->SelectObject(m_oldFont);
    m_dc->SetTextAlign(m_oldAlign);
    m_dc->SetBkMode(m_oldMode);
}

void PrintFonts::Bold() { m_dc->SelectObject(&m_bold); }
void PrintFonts::Normal() { m_dc->SelectObject(&m_normal); }

long RowPageCount(long rows, int perPage) {
    if (perPage < 1) perPage = 1;
    if (rows <= 0) return 1;
    // Rounds up: 25 rows at 10 a page give (25 + 9) / 10 = 3.
    return (rows + perPage - 1) / perPage;
}

void CopyOut(char* buffer, const std::string& text) {
    if (buffer) std::snprintf(buffer, 256, "%s", text.c_str());
}

}  // namespace QVGUI
