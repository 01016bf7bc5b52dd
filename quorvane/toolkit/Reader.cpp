// Reanimation::Reader: the layout record of one panel or control (the stream side; the
// window side is in ReaderWindow.cpp).
#include "Reader.h"

#include <cstring>

#include "LayoutMessage.h"

namespace Reanimation {

namespace {

// Reads a little-endian u32. Returned: ok, endOfFile when no byte was there, truncated
// when the stream ended inside the word.
ReadResult ReadU32(std::FILE* stream, std::uint32_t& value) {
    unsigned char b[4];
    const std::size_t got = std::fread(b, 1, 4, stream);
    // Telling no bytes from one to three lets ReadFieldSet report a clean end of the stream apart
    // from a broken record.
    if (got != 4)
        return got == 0 ? ReadResult::endOfFile : ReadResult::truncated;
    // Built by shifts, so the result does not depend on the machine's byte order: 0A 01 00 00
    // gives 266.
    value = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return ReadResult::ok;
}

bool WriteU32(std::FILE* stream, std::uint32_t value) {
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return std::fwrite(b, 1, 4, stream) == 4;
}

}  // namespace

Reader::Reader() = default;
Reader::~Reader() = default;

// ---- virtual operations

bool Reader::Read(std::FILE* stream) {
    // Padding and taking the values also happen after a failed read; only the return value tells
    // the difference. Pad must come first, since InitFields refuses one to nine fields.
    const ReadResult result = ReadFieldSet(stream);
    Pad();
    InitFields();
    return result == ReadResult::ok;
}

bool Reader::Write(std::FILE* stream) {
    if (stream == nullptr)
        return false;
    // Pack needs ten fields to write into, hence the resize before it. For a set that is not
    // empty, changed members such as m_left reach the stream only if Pack was called beforehand.
    if (m_fields.empty()) {
        m_fields.resize(kCommonFields);
        Pack();
    }
    if (!WriteU32(stream, static_cast<std::uint32_t>(m_fields.size())))
        return false;
    // A failure part way leaves an incomplete record in the stream, as nothing is rolled back.
    for (const LayoutField& f : m_fields)
        if (!WriteField(f, stream))
            return false;
    return true;
}

void Reader::ReaderHookA(long) {}
bool Reader::GetTextColor(std::uint32_t*) { return false; }
bool Reader::GetBackColor(std::uint32_t*) { return false; }
int Reader::GetFontIndex() { return -1; }
int Reader::ReaderHookB(long, long) { return 0; }
// Hands out the member buffer itself, so writing through the pointer changes the window text held
// here; it has room for 255 characters and the terminator.
char* Reader::GetText() { return m_windowText; }
long Reader::GetLeft() { return m_left; }
long Reader::GetTop() { return m_top; }
long Reader::GetRight() { return m_left + m_width; }
long Reader::GetBottom() { return m_top + m_height; }
long Reader::GetWidth() { return m_width; }
long Reader::GetHeight() { return m_height; }
long Reader::GetControlId() { return m_controlId; }
void Reader::SetEnabled(int enabled) { m_enabled = enabled; }
bool Reader::HandleValue(const char*, CmdDisp::CmdDispatcher*, long, long) { return false; }
void Reader::OnCommandData(const char*, FilterStateSource*) {}
void Reader::AfterCreate() {}

void Reader::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    m_dispatcher = dispatcher;
    m_context = context;
}

void Reader::SetAuxValue(CBitmap*) {}
void Reader::PropagateContext(long) {}

// ---- the field set

ReadResult Reader::ReadFieldSet(std::FILE* stream) {
    // Cleared before any check, so a failed read never leaves fields of an earlier record.
    m_fields.clear();
    if (stream == nullptr)
        return ReadResult::endOfFile;
    std::uint32_t raw = 0;
    const ReadResult countResult = ReadU32(stream, raw);
    if (countResult != ReadResult::ok)
        return countResult;
    // A count of 0xFFFFFFFF becomes -1, passes the limit below and runs no loop: the result is ok
    // with an empty set.
    const std::int32_t count = static_cast<std::int32_t>(raw);
    // Refused before any field is read, so the stream stands just behind the count.
    if (count > kMaxFields)
        return ReadResult::tooMany;
    LayoutField work;  // {kind 10, empty text}
    for (std::int32_t i = 0; i < count; ++i) {
        const ReadResult r = ReadField(work, stream);
        // Fields already appended stay in the set for Pad to build on.
        if (r != ReadResult::ok)
            return r;
        m_fields.push_back(work);
    }
    return ReadResult::ok;
}

void Reader::Pad() {
    // A copy, not a reference, because push_back may reallocate the set. A record of three fields
    // gets seven copies of its third, so the control id also becomes the left, top, width and
    // height.
    const LayoutField filler = m_fields.empty() ? LayoutField{} : m_fields.back();
    while (m_fields.size() < kCommonFields)
        m_fields.push_back(filler);
}

// Fields from 10 on are left alone, so a class must store its own values there itself.
void Reader::Pack() {
    if (m_fields.size() < kCommonFields) {
        ShowLayoutMessage("Can not initialize control as window !!!");
        return;
    }
    m_fields[0].SetChars4(m_classCode);
    m_fields[1].SetLong(m_field1);
    m_fields[2].SetLong(m_controlId);
    m_fields[3].SetLong(m_left);
    m_fields[4].SetLong(m_top);
    m_fields[5].SetLong(m_width);
    m_fields[6].SetLong(m_height);
    m_fields[7].SetString(m_windowText);
    m_fields[8].SetLong(m_enabled);
    m_fields[9].SetLong(m_visible);
}

void Reader::InitFields() {
    if (m_fields.empty())
        return;
    if (m_fields.size() < kCommonFields) {
        ShowLayoutMessage("Can not initialize fields from control!!!");
        return;
    }
    m_fields[0].CopyText4(m_classCode);
    m_field1 = m_fields[1].AsLong();
    m_controlId = m_fields[2].AsLong();
    m_left = m_fields[3].AsLong();
    m_top = m_fields[4].AsLong();
    m_width = m_fields[5].AsLong();
    m_height = m_fields[6].AsLong();
    // The size passed is that of the window text buffer, which is far smaller than a field's text
    // may be.
    m_fields[7].GetText(m_windowText, sizeof m_windowText);
    m_enabled = m_fields[8].AsLong();
    m_visible = m_fields[9].AsLong();
}

// There is no padding here: a set of one to nine fields is stored, but the common values stay as
// they were and the message appears.
void Reader::SetFields(const std::vector<LayoutField>& fields) {
    m_fields = fields;
    InitFields();
}

std::uint32_t Reader::GetClassCode() const {
    // The bytes as a little-endian word, byte-reversed: the first letter is most significant.
    const std::uint32_t le = static_cast<std::uint32_t>(static_cast<unsigned char>(m_classCode[0])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(m_classCode[1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(m_classCode[2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(m_classCode[3])) << 24);
    // For "pbtn" the bytes 70 62 74 6E give 0x6E746270, and swapped 0x7062746E.
    return __builtin_bswap32(le);
}

ReadResult Reader::ReadField(LayoutField& field, std::FILE* stream) {
    std::uint32_t kind = 0;
    std::uint32_t length = 0;
    ReadResult r = ReadU32(stream, kind);
    // Even a stream that ends exactly here counts as truncated, because the record's count
    // promised another field.
    if (r != ReadResult::ok)
        return ReadResult::truncated;
    r = ReadU32(stream, length);
    if (r != ReadResult::ok)
        return ReadResult::truncated;
    // Leaves room for the terminator and must precede the fread, which would otherwise run past
    // the local buffer.
    if (length > LayoutField::kTextSize - 1)
        return ReadResult::tooLong;
    // Read into a local buffer first, so the caller's field changes only once the whole text has
    // arrived.
    char text[LayoutField::kTextSize];
    if (std::fread(text, 1, length, stream) != length)
        return ReadResult::truncated;
    text[length] = '\0';
    field.kind = kind;
    // The extra byte is the terminator. ReadFieldSet reuses one field for the whole record, so
    // without it a short text would run on into the previous one.
    std::memcpy(field.text, text, length + 1);
    return ReadResult::ok;
}

bool Reader::WriteField(const LayoutField& field, std::FILE* stream) {
    // "abc" takes 11 bytes: kind, length 3 and the three letters. Text with a zero byte inside is
    // written only up to it, so it comes out shorter than it was read.
    const std::size_t length = strnlen(field.text, LayoutField::kTextSize - 1);
    return WriteU32(stream, field.kind) && WriteU32(stream, static_cast<std::uint32_t>(length)) &&
           std::fwrite(field.text, 1, length, stream) == length;
}

}  // namespace Reanimation
