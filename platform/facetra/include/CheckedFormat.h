// Facetra::FormatChecked: printf-style formatting of texts that come from string tables.
//
// A table text used as a format may be damaged or localised with other conversions than
// the program passes. The text is checked against the kinds of the arguments first; when
// its conversions do not match them (count, order or kind), the program's built-in text is
// used instead, so that a bad table can never make the formatting read arguments that are
// not there.
#ifndef FACETRA_CHECKEDFORMAT_H
#define FACETRA_CHECKEDFORMAT_H

#include <cstddef>
#include <string>

#include "FacetraApi.h"

namespace Facetra {

// FormatSignature: the kinds of the conversions of a printf format, one letter each:
// 'i' an int (d i u o x X c), 'f' a double (f F e E g G), 's' a text (s). "%%" is no
// conversion. Flags, a width and a precision are allowed; '*', 'n', 'p', length modifiers
// and an unfinished conversion make the format invalid.
// Returned: false for an invalid format (signature then undefined).
FACETRA_API bool FormatSignature(const char* format, std::string& signature);

// FormatChecked: formats the arguments with text when its signature equals signature,
// else with fallback (the built-in text, which must match it). A null text counts as not
// matching.
// Given:    out, size   the buffer (always terminated when size > 0)
//           signature   the kinds of the arguments that follow, as FormatSignature gives
// Returned: true when text was used, false when the fallback was.
FACETRA_API bool FormatChecked(char* out, std::size_t size, const char* text, const char* fallback,
                               const char* signature, ...);

}  // namespace Facetra

#endif  // FACETRA_CHECKEDFORMAT_H
