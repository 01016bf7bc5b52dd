// A small JSON reader for the build-time data tools: parses a whole text into a tree of
// values (null, boolean, number, string, array, object). Strings keep their UTF-8 bytes;
// \uXXXX escapes (with surrogate pairs) are turned into UTF-8. A malformed text throws
// std::runtime_error with the offset where reading stopped.
#ifndef TOOLS_SKYDATA_JSON_H
#define TOOLS_SKYDATA_JSON_H

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Json {

// One node of the parsed tree. The kind says which of the other fields means anything; the rest
// stay at their defaults. An object's members sit in a plain list, so Get searches it from the
// front and a repeated key yields its first value.
struct Value {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;  // in the order of the text

    // Get: the member of an object by key, or a shared null value.
    const Value& Get(const std::string& key) const {
        // Being static, this null outlives the call, so returning a reference to it is valid. A
        // value that is no object has no members and ends here too, which lets callers chain
        // Get("geometry").Get("coordinates").items and get an empty list when a step is absent.
        static const Value none;
        for (const auto& m : members)
            if (m.first == key)
                return m.second;
        return none;
    }
    // Str: the text of a string, the number of a number written as text, else "".
    std::string Str() const {
        if (kind == String)
            return text;
        // Ten significant digits without trailing zeros: 224 gives "224", 12345678901 gives
        // "1.23456789e+10". The longest such text fits well within 32 characters.
        if (kind == Number) {
            char b[32];
            std::snprintf(b, sizeof b, "%.10g", number);
            return b;
        }
        return "";
    }
    // Num: a number, or a string holding one; fallback otherwise.
    double Num(double fallback) const {
        if (kind == Number)
            return number;
        if (kind == String && !text.empty()) {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The number must reach the end of the text: "4.5" gives 4.5, while "4.5x" stops at
            // the x and gives the fallback.
            if (end && *end == '\0')
                return v;
        }
        return fallback;
    }
};

// Recursive descent over one text with a single read position, m_p, shared by the methods. The
// text is held by reference, so it must outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& text) : m_s(text) {}

    Value Parse() {
        Value v = ParseValue(0);
        Skip();
        if (m_p != m_s.size())
            Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const char* why) {
        throw std::runtime_error(std::string("JSON: ") + why + " at offset " + std::to_string(m_p));
    }
    void Skip() {
        while (m_p < m_s.size() && (m_s[m_p] == ' ' || m_s[m_p] == '\n' || m_s[m_p] == '\r' || m_s[m_p] == '\t'))
            ++m_p;
    }
    // Skips blanks first and moves on only when the character matches. A false result consumes
    // nothing but blanks, so the caller can try something else at the same place.
    bool Take(char c) {
        Skip();
        if (m_p < m_s.size() && m_s[m_p] == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c))
            Fail("unexpected character");
    }
    // The leading byte tells the length and later bytes carry six bits each: U+00E9 becomes C3 A9,
    // U+20AC becomes E2 82 AC.
    static void PutUtf8(std::string& out, unsigned long cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    unsigned long Hex4() {
        if (m_p + 4 > m_s.size())
            Fail("short escape");
        const std::string h = m_s.substr(m_p, 4);
        char* end = nullptr;
        const unsigned long v = std::strtoul(h.c_str(), &end, 16);
        // The conversion must use up all four characters, otherwise a shorter number such as "12"
        // from "12zz" would pass.
        if (end != h.c_str() + 4)
            Fail("bad escape");
        m_p += 4;
        return v;
    }
    std::string ParseString() {
        Expect('"');
        std::string out;
        while (true) {
            if (m_p >= m_s.size())
                Fail("unterminated string");
            const char c = m_s[m_p++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_p >= m_s.size())
                Fail("unterminated escape");
            const char e = m_s[m_p++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                unsigned long cp = Hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && m_p + 6 <= m_s.size() && m_s[m_p] == '\\' && m_s[m_p + 1] == 'u') {
                    m_p += 2;
                    const unsigned long lo = Hex4();
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                PutUtf8(out, cp);
                break;
            }
            // The quote, backslash and slash stand for themselves after a backslash.
            default: out += e; break;
            }
        }
    }
    Value ParseValue(int depth) {
        // The outermost value has depth 0, so depth 64 still parses and 65 throws. The limit
        // bounds the recursion, and with it the stack a deeply nested text can use.
        if (depth > 64)
            Fail("nesting too deep");
        Skip();
        if (m_p >= m_s.size())
            Fail("value expected");
        Value v;
        const char c = m_s[m_p];
        if (c == '{') {
            ++m_p;
            v.kind = Value::Object;
            if (Take('}'))
                return v;
            // A comma must be followed by another member: after "," a closing brace fails in
            // ParseString. Arrays likewise fail on "[1,]", where ParseValue finds no value at the
            // bracket.
            do {
                Skip();
                std::string key = ParseString();
                Expect(':');
                v.members.emplace_back(std::move(key), ParseValue(depth + 1));
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++m_p;
            v.kind = Value::Array;
            if (Take(']'))
                return v;
            do
                v.items.push_back(ParseValue(depth + 1));
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            v.kind = Value::String;
            v.text = ParseString();
        } else if (m_s.compare(m_p, 4, "true") == 0) {
            v.kind = Value::Bool;
            v.boolean = true;
            m_p += 4;
        } else if (m_s.compare(m_p, 5, "false") == 0) {
            v.kind = Value::Bool;
            m_p += 5;
        } else if (m_s.compare(m_p, 4, "null") == 0) {
            m_p += 4;
        } else {
            char* end = nullptr;
            v.kind = Value::Number;
            // strtod finds the number's end itself; in "12.5,3" it stops at the comma, and m_p is
            // moved there. An unmoved end pointer means nothing numeric was found.
            v.number = std::strtod(m_s.c_str() + m_p, &end);
            if (end == m_s.c_str() + m_p)
                Fail("bad value");
            m_p = static_cast<std::size_t>(end - m_s.c_str());
        }
        return v;
    }

    const std::string& m_s;
    std::size_t m_p = 0;
};

inline Value Parse(const std::string& text) { return Parser(text).Parse(); }

}  // namespace Json

#endif  // TOOLS_SKYDATA_JSON_H
