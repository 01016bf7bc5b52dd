// omnc's text form of object menu files: reading, writing and the items' value records.
#include "OmnText.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace omnc {

namespace {

// Turns the line-based text of a menu into a MenuText and back. Parse cuts each line into tokens,
// then handles it as a type line, a group line or an item, with ParseText reading the texts and
// EncodeValue packing the value words into the item's payload bytes. Format goes the other way
// through QuoteText and ValueText. The type line has to come before the items, because it fixes
// the type and size with which their values are packed. Both directions share EncodeValue:
// ValueText runs it on its own words to prove they give the payload back.
struct Token {
    std::string text;
    // Tells "-", "@5", "#" or "group" written in quotes, which are plain text, from the same words
    // written bare, which have a meaning of their own.
    bool quoted = false;
};

// Splits a line into words; false with a message on an unterminated quote or a bad escape.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Carriage return counts as a blank, so lines with CR LF endings, where getline leaves the
        // CR, read the same as others.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token token;
        // A bare word runs to the next blank and has no escapes: a quote or backslash inside it is
        // kept as it stands. So an unquoted token is never empty, which Parse relies on when it
        // looks at the first character.
        if (c != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token.text += line[i++];
            tokens.push_back(token);
            continue;
        }
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const char d = line[i++];
            if (d == '"') {
                closed = true;
                break;
            }
            if (d != '\\') {
                token.text += d;
                continue;
            }
            // A backslash as the last character leaves closed false, so the line is reported as
            // lacking its closing quote.
            if (i >= line.size()) break;
            const char e = line[i++];
            switch (e) {
                case '"': token.text += '"'; break;
                case '\\': token.text += '\\'; break;
                case 'n': token.text += '\n'; break;
                case 't': token.text += '\t'; break;
                case 'x': {
                    // The length is tested first so that neither digit is read past the end of the
                    // line. Exactly two digits are taken: \x41B gives the byte 0x41 and then the
                    // letter B.
                    if (i + 2 > line.size() || !std::isxdigit(static_cast<unsigned char>(line[i])) ||
                        !std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                        error = "\\x needs two hexadecimal digits";
                        return false;
                    }
                    token.text += static_cast<char>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16));
                    i += 2;
                    break;
                }
                default: error = std::string("unknown escape \\") + e; return false;
            }
        }
        if (!closed) {
            error = "text without its closing quote";
            return false;
        }
        tokens.push_back(token);
    }
    return true;
}

// Reads one of three forms: a quoted name, @N for an id, or a bare - for the freshly reset text.
// The quoted flag decides, so "@5" in quotes is a name of two characters.
bool ParseText(const Token& token, OmnText& text, std::string& error) {
    text = OmnText{};
    if (token.quoted) {
        // Format never writes a pair of empty quotes, since an empty name comes out as - or @N;
        // refusing it here keeps one spelling for each meaning.
        if (token.text.empty()) {
            error = "an empty text is written - (or @N for a shared string)";
            return false;
        }
        // Counts bytes after the escapes are resolved, so \x41 takes one byte of the limit, while
        // a UTF-8 letter may take several.
        if (token.text.size() > OmnText::kMaxName) {
            error = "text longer than 255 bytes";
            return false;
        }
        // A NUL can get this far through the escape \x00, which Tokenize accepts.
        if (token.text.find('\0') != std::string::npos) {
            error = "text holds a NUL byte";
            return false;
        }
        text.name = token.text;
        return true;
    }
    if (token.text == "-") return true;
    if (token.text.size() > 1 && token.text[0] == '@') {
        char* end = nullptr;
        errno = 0;
        const unsigned long long id = std::strtoull(token.text.c_str() + 1, &end, 10);
        // strtoull also takes a sign and wraps negative numbers, so @-18446744073709551615 would
        // come out as id 1; the digit test stops that. errno catches numbers too big for 64 bits,
        // and the limit those too big for 32.
        if (*end == 0 && errno == 0 && id <= 0xFFFFFFFFull && std::isdigit(static_cast<unsigned char>(token.text[1]))) {
            text.id = static_cast<std::uint32_t>(id);
            return true;
        }
    }
    error = "\"" + token.text + "\" is no text (\"...\", @N or -)";
    return false;
}

// Inverse of ParseText. A name wins over the id: when there is a name, the id is not written.
std::string QuoteText(const OmnText& text) {
    if (text.name.empty()) return text.id == OmnText::kNoText ? "-" : "@" + std::to_string(text.id);
    std::string out = "\"";
    for (const char c : text.name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else out += c;
    }
    return out + "\"";
}

// Integer words: decimal or 0x hexadecimal, from -2^31 to 2^32 - 1, kept as their 32 bits.
bool ParseWord(const std::string& word, std::uint32_t& value) {
    // Without this test an empty word would pass as 0, because strtoll stops at once on the
    // terminating zero that the next check accepts.
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 0);
    if (*end != 0 || errno != 0 || v < -2147483648LL || v > 4294967295LL) return false;
    // Negative numbers wrap to their two's complement bits: -1 and 4294967295 both give
    // 0xFFFFFFFF. That lets one parser serve signed and unsigned fields.
    value = static_cast<std::uint32_t>(v);
    return true;
}

// A word of four characters that starts with a letter is a code, packed with its first character
// in the highest byte: AB12 gives 0x41423132. Anything else goes to ParseWord, so 1234 and 0x41
// remain numbers although they too have four characters.
bool ParseCode(const std::string& word, std::uint32_t& value) {
    if (word.size() == 4 && std::isalpha(static_cast<unsigned char>(word[0]))) {
        value = 0;
        for (const char c : word) {
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
            value = value << 8 | static_cast<unsigned char>(c);
        }
        return true;
    }
    return ParseWord(word, value);
}

// Inverse of ParseCode: 0x41423132 gives AB12. If the first byte is no letter or another is
// neither letter nor digit, the decimal number is written instead, as ParseCode would not read
// those characters as a code.
std::string CodeText(std::uint32_t value) {
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) code += static_cast<char>(value >> shift & 0xFF);
    bool plain = std::isalpha(static_cast<unsigned char>(code[0])) != 0;
    for (const char c : code) plain = plain && std::isalnum(static_cast<unsigned char>(c)) != 0;
    return plain ? code : std::to_string(value);
}

bool ParseFloat(const std::string& word, float& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return *end == 0;
}

bool ParseDouble(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return *end == 0;
}

// Callers pass 9 digits for a float and 17 for a double, which is enough for a finite value to
// read back exactly; the float 0.1 is written 0.100000001.
std::string FloatText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// Copies with memcpy because an offset in a string need not be aligned for V. Bytes keep the order
// of the host, and the caller must make sure that at + sizeof value lies within the string.
template <class V>
void Put(std::string& out, std::size_t at, V value) {
    std::memcpy(out.data() + at, &value, sizeof value);
}
template <class V>
V Get(const std::string& in, std::size_t at) {
    V value{};
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

// EncodeValue: the bytes of the value words of a type; false with a message.
bool EncodeValue(ValueType type, std::size_t size, const std::vector<std::string>& words, std::string& out,
                 std::string& error) {
    // Starting from zeros gives bytes that no word sets a fixed value, such as bytes 1 to 7 of a
    // step. On failure out may be partly filled, and both callers then drop it.
    out.assign(size, '\0');
    // The hex form works for every type and is the only one for bytes. With size 2, hex 0AFF gives
    // the bytes 0A and FF.
    if (words.size() >= 1 && words[0] == "hex") {
        const std::string digits = words.size() == 2 ? words[1] : "";
        if (words.size() != 2 || digits.size() != 2 * size) {
            error = "hex needs " + std::to_string(2 * size) + " hexadecimal digits";
            return false;
        }
        for (std::size_t k = 0; k < size; ++k) {
            const std::string pair = digits.substr(2 * k, 2);
            if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
                error = "bad hexadecimal digit in \"" + digits + "\"";
                return false;
            }
            out[k] = static_cast<char>(std::strtoul(pair.c_str(), nullptr, 16));
        }
        return true;
    }
    // Checks the word count before a case indexes into words, and names the expected form in the
    // error.
    auto want = [&](std::size_t n, const char* form) {
        if (words.size() == n) return true;
        error = std::string("a value of type ") + TypeName(type) + " is written: " + form;
        return false;
    };
    auto bad = [&](const std::string& word) {
        error = "\"" + word + "\" is not a value here";
        return false;
    };
    std::uint32_t a = 0, b = 0, c = 0;
    float f = 0, g = 0;
    double d = 0;
    switch (type) {
        case ValueType::lo:
            if (!want(2, "<kind code> <number>")) return false;
            if (!ParseCode(words[0], a)) return bad(words[0]);
            if (!ParseWord(words[1], b)) return bad(words[1]);
            Put(out, 0, a);
            Put(out, 4, b);
            return true;
        case ValueType::pos:
            if (!want(4, "<longitude> <latitude> <surface> <body>")) return false;
            if (!ParseFloat(words[0], f)) return bad(words[0]);
            if (!ParseFloat(words[1], g)) return bad(words[1]);
            if (!ParseWord(words[2], a)) return bad(words[2]);
            if (!ParseWord(words[3], b)) return bad(words[3]);
            Put(out, 0, f);
            Put(out, 4, g);
            Put(out, 8, a);
            Put(out, 12, b);
            return true;
        case ValueType::ts:
            if (!want(5, "<kind> <kind code> <number> <value> <unit>")) return false;
            if (!ParseWord(words[0], a)) return bad(words[0]);
            if (!ParseCode(words[1], b)) return bad(words[1]);
            if (!ParseWord(words[2], c)) return bad(words[2]);
            if (!ParseFloat(words[3], f)) return bad(words[3]);
            Put(out, 0, a);
            Put(out, 4, b);
            Put(out, 8, c);
            Put(out, 12, f);
            // The last word reuses a, so it may only be parsed once the first word has been stored
            // at offset 0.
            if (!ParseWord(words[4], a)) return bad(words[4]);
            Put(out, 16, a);
            return true;
        case ValueType::number:
            if (!want(1, "<number>")) return false;
            if (!ParseDouble(words[0], d)) return bad(words[0]);
            Put(out, 0, d);
            return true;
        case ValueType::step:
            if (!want(2, "<unit> <value>")) return false;
            // The unit is kept in one byte. Negative numbers fail as well, since ParseWord has
            // turned them into values far above 255.
            if (!ParseWord(words[0], a) || a > 255) return bad(words[0]);
            if (!ParseDouble(words[1], d)) return bad(words[1]);
            out[0] = static_cast<char>(a);
            // The double sits at offset 8, leaving bytes 1 to 7 zero.
            Put(out, 8, d);
            return true;
        case ValueType::bytes: error = "values of type bytes are written: hex <digits>"; return false;
    }
    return false;
}

std::string HexText(const std::string& payload) {
    std::string out = "hex ";
    char pair[4];
    for (const char c : payload) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

// ValueText: the value words of a payload, or its hex form when the words would not give
// the same bytes back.
std::string ValueText(ValueType type, const std::string& payload) {
    std::vector<std::string> words;
    const std::size_t size = payload.size();
    // Get does no bounds check, so a payload of any other size than its type's skips the words and
    // is written as hex.
    if (size == PayloadSize(type, size)) {
        switch (type) {
            case ValueType::lo:
                words = {CodeText(Get<std::uint32_t>(payload, 0)), std::to_string(Get<std::int32_t>(payload, 4))};
                break;
            case ValueType::pos:
                // Signed and unsigned reads differ only in how the number looks; ParseWord turns
                // either spelling back into the same 32 bits.
                words = {FloatText(Get<float>(payload, 0), 9), FloatText(Get<float>(payload, 4), 9),
                         std::to_string(Get<std::uint32_t>(payload, 8)), std::to_string(Get<std::int32_t>(payload, 12))};
                break;
            case ValueType::ts:
                words = {std::to_string(Get<std::int32_t>(payload, 0)), CodeText(Get<std::uint32_t>(payload, 4)),
                         std::to_string(Get<std::uint32_t>(payload, 8)), FloatText(Get<float>(payload, 12), 9),
                         std::to_string(Get<std::int32_t>(payload, 16))};
                break;
            case ValueType::number: words = {FloatText(Get<double>(payload, 0), 17)}; break;
            case ValueType::step:
                words = {std::to_string(static_cast<unsigned char>(payload[0])), FloatText(Get<double>(payload, 8), 17)};
                break;
            case ValueType::bytes: break;
        }
    }
    if (!words.empty()) {
        std::string again, error;
        // Words can lose information: a step with nonzero bytes 1 to 7, or a NaN whose bits differ
        // from what strtod makes of its text. Encoding them again and comparing bytes sends such
        // payloads to the hex form.
        if (EncodeValue(type, size, words, again, error) && again == payload) {
            std::string out;
            for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
            return out;
        }
    }
    return HexText(payload);
}

}  // namespace

// The bytes argument counts only for ValueType::bytes; the other types have fixed layouts, such as
// five 4-byte fields for ts. These sizes must cover the offsets used in EncodeValue and ValueText.
std::size_t PayloadSize(ValueType type, std::size_t bytes) {
    switch (type) {
        case ValueType::lo: return 8;
        case ValueType::pos: return 16;
        case ValueType::ts: return 20;
        case ValueType::number: return 8;
        case ValueType::step: return 16;
        case ValueType::bytes: return bytes;
    }
    return bytes;
}

// Gives the spelling used on the type line and in messages; note that number is written double.
const char* TypeName(ValueType type) {
    switch (type) {
        case ValueType::lo: return "lo";
        case ValueType::pos: return "pos";
        case ValueType::ts: return "ts";
        case ValueType::number: return "double";
        case ValueType::step: return "step";
        case ValueType::bytes: return "bytes";
    }
    return "?";
}

// Compares against TypeName, so the spellings live in one place. A new type must also be added to
// this list to be readable. On failure type is left unchanged.
bool ParseTypeName(const std::string& name, ValueType& type) {
    for (const ValueType t : {ValueType::lo, ValueType::pos, ValueType::ts, ValueType::number, ValueType::step,
                              ValueType::bytes})
        if (name == TypeName(t)) {
            type = t;
            return true;
        }
    return false;
}

// A bad line is reported and skipped, so one run collects the errors of the whole text. When the
// result is false, menu holds just what could be read up to the end and is incomplete.
bool Parse(const std::string& text, const std::string& name, MenuText& menu, std::string& errors) {
    menu = MenuText{};
    errors.clear();
    // True once a type line was met, even a faulty one, or once its absence was reported; this
    // keeps one mistake from being reported again on each later line.
    bool typed = false;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto report = [&](const std::string& message) { errors += name + ":" + std::to_string(number) + ": " + message + "\n"; };
    std::vector<Token> tokens;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        if (!Tokenize(line, tokens, error)) {
            report(error);
            continue;
        }
        // Only a bare # at the start of the first word makes a comment; a # further along is part
        // of the line.
        if (tokens.empty() || (!tokens[0].quoted && tokens[0].text[0] == '#')) continue;
        const Token& head = tokens[0];
        if (!head.quoted && head.text == "type") {
            if (typed) {
                report("a second type line");
                continue;
            }
            typed = true;
            ValueType type{};
            if (tokens.size() < 2 || !ParseTypeName(tokens[1].text, type)) {
                report("type is one of lo, pos, ts, double, step, bytes N");
                continue;
            }
            std::size_t size = 0;
            if (type == ValueType::bytes) {
                std::uint32_t n = 0;
                // A negative size fails the upper limit, because ParseWord wraps it to a large
                // unsigned number.
                if (tokens.size() != 3 || !ParseWord(tokens[2].text, n) || n == 0 || n > 4096) {
                    report("bytes needs a size from 1 to 4096");
                    continue;
                }
                size = n;
            } else if (tokens.size() != 2) {
                report("type takes one word");
                continue;
            }
            menu.type = type;
            menu.payloadSize = PayloadSize(type, size);
            continue;
        }
        if (!typed) {
            report("the type line comes first");
            typed = true;  // report it once; the default type stands
        }
        if (!head.quoted && head.text == "group") {
            OmnGroup group;
            if (tokens.size() != 2) {
                report("group takes one path");
                continue;
            }
            if (!ParseText(tokens[1], group.path, error)) {
                report(error);
                continue;
            }
            menu.groups.push_back(std::move(group));
            continue;
        }
        if (menu.groups.empty()) {
            report("an item before the first group");
            continue;
        }
        if (tokens.size() < 3) {
            report("an item is: <text 1> <text 2> <value>");
            continue;
        }
        OmnItem item;
        if (!ParseText(tokens[0], item.text1, error) || !ParseText(tokens[1], item.text2, error)) {
            report(error);
            continue;
        }
        std::vector<std::string> words;
        // Value words drop the quoted flag, so quotes make no difference in a value.
        for (std::size_t k = 2; k < tokens.size(); ++k) words.push_back(tokens[k].text);
        if (!EncodeValue(menu.type, menu.payloadSize, words, item.payload, error)) {
            report(error);
            continue;
        }
        menu.groups.back().items.push_back(std::move(item));
    }
    if (!typed) {
        number = 0;
        report("no type line");
    }
    return errors.empty();
}

// Writes the type line first, as Parse demands, then each group followed by its items, since an
// item belongs to the last group line above it.
std::string Format(const MenuText& menu) {
    std::string out = "type ";
    out += TypeName(menu.type);
    // Only bytes carries its size; for other types a further word on the line would be refused by
    // Parse.
    if (menu.type == ValueType::bytes) out += " " + std::to_string(menu.payloadSize);
    out += "\n";
    for (const OmnGroup& group : menu.groups) {
        out += "\ngroup " + QuoteText(group.path) + "\n";
        for (const OmnItem& item : group.items)
            out += QuoteText(item.text1) + " " + QuoteText(item.text2) + " " + ValueText(menu.type, item.payload) + "\n";
    }
    return out;
}

}  // namespace omnc
