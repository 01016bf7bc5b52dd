// The sky diary's texts: the shared string table's, with the program's own text of the
// same id when the table lacks one, and formatting through the checked formatter, so that
// a localised format whose conversions do not fit its arguments falls back to ours.
#ifndef QVDIARY_DIARYSTRINGS_H
#define QVDIARY_DIARYSTRINGS_H

#include <string>

namespace QVGUI {

// DiaryBuiltinText: the program's own text of id, or null.
const char* DiaryBuiltinText(unsigned long id);
// DiaryText: the shared table's text of id, else the program's own, else "".
std::string DiaryText(unsigned long id);
// DiaryFormat: text id used as a printf format with arguments of the kinds in signature
// ('i' int, 'f' double, 's' text). A table text that does not fit falls back to the
// program's; "" when neither does.
std::string DiaryFormat(unsigned long id, const char* signature, ...);
// DiaryFormatWith: the same with a given format text (a piece of a table text) and a
// fallback piece.
std::string DiaryFormatWith(const std::string& format, const std::string& fallback, const char* signature, ...);

// SplitPieces: the first count pieces of text separated by ';' into out (missing pieces
// empty).
void SplitPieces(const std::string& text, std::string* out, int count);

}  // namespace QVGUI

#endif  // QVDIARY_DIARYSTRINGS_H
