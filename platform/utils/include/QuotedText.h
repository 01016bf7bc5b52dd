// Texts in double quotes as the program's own text files hold them (the registry file, the
// layout sources): \" \\ \n \r \t, and \xNN for any other byte. One reader and one writer
// for every such file, so that they escape and unescape alike.
#ifndef QUORVANE_UTILS_QUOTEDTEXT_H
#define QUORVANE_UTILS_QUOTEDTEXT_H

#include <cstddef>
#include <string>

namespace QuotedText {

// The value of a hexadecimal digit (either case), or -1.
int HexDigit(char c);

// Reads the quoted text whose opening quote is s[pos] into out; pos ends after the closing
// quote. False, with the reason in error, when there is no opening quote, an escape is not
// one of the above, \x is not followed by two hex digits or the closing quote is missing.
bool Read(const std::string& s, std::size_t& pos, std::string& out, std::string& error);

// How a writer escapes the bytes that are not control bytes, the quote or the backslash.
struct Style {
    bool escapeHighBytes = false;  // bytes 0x80-0xFF as \xNN too (else written as they are)
    bool upperHex = false;         // \xAB rather than \xab
};

// Appends text in quotes: the quote, the backslash, newline, carriage return and tab by
// their letters, the other control bytes and 0x7F (and with escapeHighBytes 0x80-0xFF) as
// \xNN, every other byte as it is.
void Append(std::string& out, const std::string& text, Style style);

}  // namespace QuotedText

#endif  // QUORVANE_UTILS_QUOTEDTEXT_H
