// Facetra text functions: the small parsers and formatters the layout-built controls use
// on their layout texts and on the engine's element values.
//
// Separators: blanks (space, tab, line breaks) and commas. A string in double quotes is
// one string and may hold separators; the quotes are not part of it.
//
// Element values (MakeCorrectString): a value is the raw bytes of one element as the
// element store writes them, little-endian, at most kElementValueSize bytes; its type is
// the element type of the settings schema, Facetra::SettingsType, as a number:
//   0 i8, 1 u8, 2 i16, 3 u16, 4 i32, 5 u32, 6 f32 (32-bit float), 7 f64, 8 bytes (text).
#ifndef FACETRA_TEXTFUNCTIONS_H
#define FACETRA_TEXTFUNCTIONS_H

#include <cstddef>

#include "FacetraApi.h"

namespace Facetra {

// Sizes of the buffers the functions below fill or read.
constexpr std::size_t kElementValueSize = 8;  // raw value of one element (bytes)
constexpr std::size_t kDisplayTextSize = 64;  // MakeCorrectString's text, with its terminator
constexpr std::size_t kStringOutSize = 256;   // GetString1/GetString2's string, with its terminator

// GetLong1: reads the decimal number (optional sign, then digits) that follows any
// separators at the cursor.
// Returned: 1 and the cursor just past the number; 0 when no number follows (value and
//           cursor unchanged). A number beyond the range of long saturates.
FACETRA_API long GetLong1(char*& cursor, long& value);

// RemoveTrail: moves the cursor past the separators at it.
FACETRA_API void RemoveTrail(char*& cursor);

// GetString2: copies the next string of the text into out (at most kStringOutSize - 1
// bytes; a longer string is cut) and moves the cursor past it and the separators after it.
// Returned: the length of the string as copied, 0 when no string is left (out empty).
// Example: "Earth.ldf, Moon.ldf \"Deep sky.ldf\"" gives "Earth.ldf", "Moon.ldf",
//          "Deep sky.ldf", then 0.
FACETRA_API long GetString2(char*& cursor, char* out);

// GetString1: the same as GetString2 (the master push button takes its three value
// texts with it).
FACETRA_API long GetString1(char*& cursor, char* out);

// MakeCorrectString: the display text of a raw element value of a type.
// Given:    out    kDisplayTextSize bytes (may be null: only the number is wanted)
//           type   element type (see the head of this file)
//           value  kElementValueSize bytes of raw value (null: no value)
// Returned: the value as a number; out holds its text: integers in decimal, floats with
//           "%g", type 8 the bytes up to the first zero. An unknown type or a null value
//           gives 0 and an empty text.
// Example:  type 6 with the bytes of 6.5f gives "6.5" and 6.5; type 4 with 85 gives "85".
FACETRA_API float MakeCorrectString(char* out, unsigned long type, char* value);

}  // namespace Facetra

using Facetra::GetLong1;
using Facetra::GetString1;
using Facetra::GetString2;
using Facetra::MakeCorrectString;
using Facetra::RemoveTrail;

#endif  // FACETRA_TEXTFUNCTIONS_H
