// Quoted texts of the program's text files: the one reader and writer (QuotedText.h).
#include "QuotedText.h"

#include <cstdio>

namespace QuotedText {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Read(const std::string& s, std::size_t& pos, std::string& out, std::string& error) {
    if (pos >= s.size() || s[pos] != '"') {
        error = "missing opening quote";
        return false;
    }
    ++pos;
    // This comes after the opening quote is found, so a missing one leaves out untouched; a later
    // failure leaves in it the part decoded so far.
    out.clear();
    while (pos < s.size()) {
        const char c = s[pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last byte has nothing to escape, so it ends the loop and is told as a
        // missing closing quote.
        if (pos >= s.size())
            break;
        const char e = s[pos++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Both digits are looked up before pos moves, with -1 standing for a digit past the
            // end, so a text cut short after \x4 fails instead of being read out of bounds.
            const int hi = pos < s.size() ? HexDigit(s[pos]) : -1;
            const int lo = pos + 1 < s.size() ? HexDigit(s[pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                error = "\\x needs two hex digits";
                return false;
            }
            // \x4f gives 4 * 16 + 15 = 79, the letter O.
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + e;
            return false;
        }
    }
    error = "missing closing quote";
    return false;
}

void Append(std::string& out, const std::string& text, Style style) {
    out += '"';
    // Taken as unsigned: where char is signed, byte 0xE9 would be negative, pass the test for
    // control bytes and print as more than two digits.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F || (style.escapeHighBytes && c >= 0x80)) {
                // Backslash, x, two digits and the closing zero.
                char hex[5];
                std::snprintf(hex, sizeof hex, style.upperHex ? "\\x%02X" : "\\x%02x", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

}  // namespace QuotedText
