// The layout compiler's model and its text and binary forms.
#include "LdfText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "QuotedText.h"

namespace ldf {

namespace {

// ---- text form: reading ----

// Splits the text into logical lines (continuations joined), each with the number of the
// physical line where it starts. Comments are cut outside quotes.
struct LogicalLine {
    int number;
    std::string text;
};

std::vector<LogicalLine> SplitLines(const std::string& text) {
    std::vector<LogicalLine> lines;
    std::string current;
    int lineNo = 1;
    int startNo = 1;
    bool inQuote = false;
    bool inComment = false;
    bool escaped = false;  // the previous character inside quotes was a backslash
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // A backslash at the end of the line (outside quotes) continues it.
            std::string trimmed = current;
            // Spaces, tabs and a CR after the backslash do not stop it from continuing the line.
            // The trimming is done on a copy; a line that is not continued keeps its trailing
            // blanks.
            while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t' || trimmed.back() == '\r'))
                trimmed.pop_back();
            ++lineNo;
            inComment = false;
            // Comment text never enters current, so a backslash inside a comment continues
            // nothing, while one standing before the comment still does.
            if (!inQuote && !trimmed.empty() && trimmed.back() == '\\') {
                trimmed.pop_back();
                // The space stands in for the line break, so that a 1 before the backslash and a 2
                // on the next line stay two fields and do not become 12.
                current = trimmed + " ";
                continue;
            }
            lines.push_back({startNo, current});
            current.clear();
            startNo = lineNo;
            // A quote left open ends with its line, so it cannot swallow the statements below it.
            inQuote = false;
            escaped = false;
            continue;
        }
        if (inComment)
            continue;
        // The escaped state is tested first: in \" the quote does not close the text, while in \\"
        // the second backslash is used up and the quote does close it.
        if (inQuote && escaped)
            escaped = false;
        else if (inQuote && c == '\\')
            escaped = true;
        else if (c == '"')
            inQuote = !inQuote;
        if (c == '#' && !inQuote) {
            inComment = true;
            continue;
        }
        current += c;
    }
    // The last line may lack a line end. A text that stops right after a continuation also ends up
    // here.
    if (!current.empty())
        lines.push_back({startNo, current});
    return lines;
}

// Tests the form only, a minus sign at most and then one digit or more. There is no limit on the
// size, so callers that need a 32-bit value go on to ParseU32.
bool IsDecimal(const std::string& t) {
    std::size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
    if (i >= t.size())
        return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i])))
            return false;
    return true;
}

bool ParseU32(const std::string& t, std::uint32_t& out) {
    // Ten digits are enough for 4294967295 and cannot overflow v. Larger values of ten digits,
    // such as 4294967296, fall to the range test below.
    if (t.empty() || t.size() > 10)
        return false;
    unsigned long long v = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 0xFFFFFFFFull)
        return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

// Reads the fields of one statement from s[pos..].
bool ReadFields(const std::string& s, std::size_t pos, Record& out, std::string& error) {
    out.clear();
    while (true) {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
        if (pos >= s.size())
            return true;
        Field f;
        if (s[pos] == '"') {
            // Plain quoted text has kind 13 and a bare number kind 10; the other kinds need the
            // K:"text" form. FormatRecord relies on the same two defaults.
            f.kind = 13;
            if (!QuotedText::Read(s, pos, f.text, error))
                return false;
        } else {
            std::size_t end = pos;
            // The token also stops at a quote, so 7:"a b" is split into 7: and the quoted text,
            // whose spaces are left for QuotedText::Read.
            while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end])) && s[end] != '"')
                ++end;
            std::string token = s.substr(pos, end - pos);
            pos = end;
            // The quote must follow the colon directly. With a space between them the token 7: is
            // neither a prefix nor a number and is refused.
            if (!token.empty() && token.back() == ':' && pos < s.size() && s[pos] == '"') {
                token.pop_back();
                if (!ParseU32(token, f.kind)) {
                    error = "bad field kind '" + token + "'";
                    return false;
                }
                if (!QuotedText::Read(s, pos, f.text, error))
                    return false;
            } else if (IsDecimal(token)) {
                f.kind = 10;
                f.text = token;
            } else {
                error = "bad field '" + token + "' (a number, \"text\" or K:\"text\")";
                return false;
            }
        }
        // RecordAt applies the same bound, so a longer text would give a binary that FromBinary
        // refuses.
        if (f.text.size() > kMaxFieldText) {
            error = "field " + std::to_string(out.size()) + " is longer than 2047 bytes";
            return false;
        }
        out.push_back(std::move(f));
    }
}

// ---- text form: writing ----

// Control bytes and every byte from 0x7F as \xNN: the layout sources stay ASCII.
std::string Quote(const std::string& text) {
    std::string out;
    QuotedText::Append(out, text, {.escapeHighBytes = true, .upperHex = true});
    return out;
}

std::string FormatRecord(const char* keyword, const Record& r) {
    std::string out = keyword;
    for (const Field& f : r) {
        out += ' ';
        // A field of kind 10 whose text is not a number, say 1a, is written as 10:"1a", because
        // ReadFields would refuse the bare word.
        if (f.kind == 10 && IsDecimal(f.text))
            out += f.text;
        else if (f.kind == 13)
            out += Quote(f.text);
        else
            out += std::to_string(f.kind) + ":" + Quote(f.text);
    }
    return out + "\n";
}

// ---- binary form ----

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The layout RecordAt reads back: the field count, then for each field its kind, its length and
// its bytes, with no terminator.
void PutRecord(std::vector<std::uint8_t>& out, const Record& r) {
    PutU32(out, static_cast<std::uint32_t>(r.size()));
    for (const Field& f : r) {
        PutU32(out, f.kind);
        PutU32(out, static_cast<std::uint32_t>(f.text.size()));
        out.insert(out.end(), f.text.begin(), f.text.end());
    }
}

// Reads forward through bytes, which it only refers to and which must outlive it. Each read first
// checks what is left, so pos never passes the end and size minus pos cannot wrap.
struct ByteReader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t pos = 0;

    bool U32(std::uint32_t& v) {
        if (bytes.size() - pos < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(bytes[pos + i]) << (8 * i);
        pos += 4;
        return true;
    }

    bool RecordAt(Record& r, std::string& error) {
        std::uint32_t count = 0;
        if (!U32(count)) {
            error = "the file ends inside a field count";
            return false;
        }
        // The count is treated as signed, so 0x80000000 and above are refused before the loop.
        if (static_cast<std::int32_t>(count) < 0) {
            error = "negative field count";
            return false;
        }
        r.clear();
        // No memory is reserved from the count: one that is too large simply fails at the first
        // field the bytes do not hold.
        for (std::uint32_t i = 0; i < count; ++i) {
            Field f;
            std::uint32_t length = 0;
            if (!U32(f.kind) || !U32(length)) {
                error = "the file ends inside field " + std::to_string(i);
                return false;
            }
            if (length > kMaxFieldText) {
                error = "field " + std::to_string(i) + " is longer than 2047 bytes";
                return false;
            }
            if (bytes.size() - pos < length) {
                error = "the file ends inside the text of field " + std::to_string(i);
                return false;
            }
            f.text.assign(reinterpret_cast<const char*>(bytes.data() + pos), length);
            pos += length;
            r.push_back(std::move(f));
        }
        return true;
    }
};

}  // namespace

// Stops at the first error, and out then holds whatever was read before it. The order matters for
// floating, which must precede panel, and for controls, which must follow it; children may stand
// anywhere.
bool ParseText(const std::string& text, Layout& out, std::string& error) {
    out = Layout{};
    bool havePanel = false;
    bool haveFloating = false;
    for (const LogicalLine& line : SplitLines(text)) {
        const std::string& s = line.text;
        std::size_t pos = 0;
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
        std::size_t end = pos;
        while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end])))
            ++end;
        const std::string keyword = s.substr(pos, end - pos);
        if (keyword.empty())
            continue;
        // Returns false so that each check can set the message and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(line.number) + ": " + what;
            return false;
        };
        if (keyword == "floating" || keyword == "children") {
            Record value;
            std::string why;
            // The size is tested before value[0] is touched. The reason in why is dropped in
            // favour of one message for every bad form.
            if (!ReadFields(s, end, value, why) || value.size() != 1 || value[0].kind != 10 || value[0].text[0] == '-')
                return fail(keyword + " takes one unsigned number");
            std::uint32_t v = 0;
            // A number above 4294967295 passes the checks above and is refused here.
            if (!ParseU32(value[0].text, v))
                return fail(keyword + " takes one unsigned number");
            if (keyword == "floating") {
                if (haveFloating || havePanel)
                    return fail("floating must come once, before panel");
                haveFloating = true;
                out.floating = v;
            } else {
                // This tests whether a count was given, not its value, so a second children line
                // is refused even after "children 0".
                if (out.childCount)
                    return fail("children given twice");
                out.childCount = v;
            }
            continue;
        }
        Record record;
        std::string why;
        if (keyword != "panel" && keyword != "control")
            return fail("unknown statement '" + keyword + "'");
        if (!ReadFields(s, end, record, why))
            return fail(why);
        if (keyword == "panel") {
            if (havePanel)
                return fail("a layout has one panel record");
            havePanel = true;
            out.panel = std::move(record);
        } else {
            if (!havePanel)
                return fail("control before panel");
            out.controls.push_back(std::move(record));
        }
    }
    if (!havePanel) {
        error = "no panel record";
        return false;
    }
    // This has to wait for the last line, since controls follow the panel and children may too.
    // ToBinary writes a child count only for more than 10 panel fields, so anything given here
    // would be lost.
    if (out.panel.size() <= 10 && (!out.controls.empty() || out.childCount)) {
        error = "a panel record of 10 fields or fewer has no child count, so it cannot have children";
        return false;
    }
    return true;
}

// The floating line comes first because ParseText refuses it after panel. The children line
// appears only when the stored count differs from the number of controls.
std::string FormatText(const Layout& layout) {
    std::string out = "floating " + std::to_string(layout.floating) + "\n";
    out += FormatRecord("panel", layout.panel);
    if (layout.childCount && *layout.childCount != layout.controls.size())
        out += "children " + std::to_string(*layout.childCount) + "\n";
    for (const Record& r : layout.controls)
        out += FormatRecord("control", r);
    return out;
}

std::vector<std::uint8_t> ToBinary(const Layout& layout) {
    std::vector<std::uint8_t> out;
    PutU32(out, layout.floating);
    PutRecord(out, layout.panel);
    if (layout.panel.size() > 10) {
        // A count that was given is written as it is, even when it disagrees with the records that
        // follow; otherwise the number of controls is used.
        PutU32(out, layout.childCount.value_or(static_cast<std::uint32_t>(layout.controls.size())));
        for (const Record& r : layout.controls)
            PutRecord(out, r);
    }
    return out;
}

bool FromBinary(const std::vector<std::uint8_t>& bytes, Layout& out, std::string& error) {
    out = Layout{};
    ByteReader in{bytes};
    if (!in.U32(out.floating)) {
        error = "the file ends inside the floating flag";
        return false;
    }
    if (!in.RecordAt(out.panel, error)) {
        error = "panel record: " + error;
        return false;
    }
    // Without a child count the panel record must be the end of the file.
    if (out.panel.size() <= 10) {
        if (in.pos != bytes.size()) {
            error = "bytes after a panel record that has no child count";
            return false;
        }
        return true;
    }
    std::uint32_t count = 0;
    if (!in.U32(count)) {
        error = "the file ends inside the child count";
        return false;
    }
    // The records are read up to the end of the bytes, not up to count: a count of 5 followed by
    // three records gives three controls.
    while (in.pos < bytes.size()) {
        Record r;
        if (!in.RecordAt(r, error)) {
            error = "child record " + std::to_string(out.controls.size()) + ": " + error;
            return false;
        }
        out.controls.push_back(std::move(r));
    }
    // Only a count that disagrees is kept, so that ToBinary can write the same bytes again. In the
    // example above childCount becomes 5; had it been 3, it would stay unset.
    if (count != out.controls.size())
        out.childCount = count;
    return true;
}

}  // namespace ldf
