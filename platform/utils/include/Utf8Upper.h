// Upper-casing of names the program shows and prints in capitals (the constellations'),
// which are UTF-8 text: a byte-by-byte toupper would leave "Boötes" as "BOöTES".
#ifndef QUORVANE_UTILS_UTF8UPPER_H
#define QUORVANE_UTILS_UTF8UPPER_H

#include <string>

namespace QuorvaneText {

// Utf8Upper: the text with its letters in upper case, read as UTF-8: ASCII, the accented
// Latin letters (Latin-1 Supplement and Latin Extended-A), Greek and Cyrillic. Every other
// character, and bytes that do not form UTF-8, are kept as they are ("Boötes" -> "BOÖTES").
std::string Utf8Upper(const std::string& text);

}  // namespace QuorvaneText

#endif  // QUORVANE_UTILS_UTF8UPPER_H
