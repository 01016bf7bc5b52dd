// Reanimation::Reader and LayoutField: padding of short records, damaged records, the
// conversions of field texts, writing, and the class code's byte order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LayoutBytes.h"
#include "LayoutField.h"
#include "Reader.h"
#include "win/win32.h"

using Reanimation::ReadResult;
using Reanimation::Reader;

namespace {

// Copies the texts out in the order the boxes were raised. The log is shared by the tests, so a
// test that compares it calls ClearMessageBoxLog first.
std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& m : qvwin::MessageBoxLog())
        out.push_back(m.text);
    return out;
}

LayoutField FieldOf(const char* text) {
    LayoutField f;
    f.SetString(text);
    return f;
}

}  // namespace

TEST(ReaderRead, ShortRecordsArePaddedToTenFields) {
    LayoutBytes none;
    // A record starts with a 32-bit field count; each field is then a 32-bit kind, a 32-bit length
    // and the text. This one is a count of 0 and nothing more, which is a valid record.
    none.U32(0);
    Reader empty;
    std::FILE* s = none.Open();
    EXPECT_TRUE(empty.Read(s));
    std::fclose(s);
    ASSERT_EQ(empty.GetFieldCount(), 10u);
    // With no last field to repeat, the padding is empty fields of kind 10, from which the common
    // values below come out as zero or empty.
    for (const LayoutField& f : empty.Fields()) {
        EXPECT_EQ(f.kind, 10u);
        EXPECT_STREQ(f.text, "");
    }
    EXPECT_EQ(std::memcmp(empty.m_classCode, "\0\0\0\0", 4), 0);
    EXPECT_EQ(empty.m_controlId, 0);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_STREQ(empty.GetText(), "");
    EXPECT_EQ(empty.m_enabled, 0) << "a record with no fields is disabled";
    EXPECT_EQ(empty.m_visible, 0) << "and hidden";

    LayoutBytes three;
    // Field 2 is the control id and the last one read, so 77 also fills fields 3 to 9: left, top,
    // width, height, text and both flags. The bottom edge is then top 77 + height 77 = 154.
    three.U32(3).Field(13, "sttx").Field(10, "5").Field(10, "77");
    Reader padded;
    s = three.Open();
    EXPECT_TRUE(padded.Read(s));
    std::fclose(s);
    ASSERT_EQ(padded.GetFieldCount(), 10u);
    for (std::size_t i = 3; i < 10; ++i)
        EXPECT_STREQ(padded.Field(i)->text, "77") << "field " << i << " repeats the last field read";
    EXPECT_EQ(padded.m_controlId, 77);
    EXPECT_EQ(padded.GetBottom(), 77 + 77);

    LayoutBytes twelve;
    // The ten common fields are class code, field 1, id, left, top, width, height, text, enabled
    // and visible. Fields 10 and 11 lie past them and must survive the read.
    twelve.Record({"pbtn", "1", "2", "3", "4", "5", "6", "Text", "1", "1", "10", "11"});
    Reader wide;
    s = twelve.Open();
    EXPECT_TRUE(wide.Read(s));
    std::fclose(s);
    ASSERT_EQ(wide.GetFieldCount(), 12u) << "class fields are kept for the class";
    EXPECT_STREQ(wide.Field(11)->text, "11");
    EXPECT_EQ(wide.GetRight(), 3 + 5);
    EXPECT_STREQ(wide.GetText(), "Text");
}

// Calls ReadFieldSet and not Read, so no padding hides how many fields were kept. A field that
// breaks off is dropped whole, while those before it stay.
TEST(ReaderRead, DamagedRecordsStopReadingAndKeepWhatWasWhole) {
    struct Row {
        const char* what;
        LayoutBytes bytes;
        ReadResult want;
        std::size_t fieldsKept;
    };
    std::vector<Row> rows;
    rows.push_back({"empty stream", LayoutBytes{}, ReadResult::endOfFile, 0});
    // Two bytes where the count needs four. Unlike the empty stream, this is truncated and not
    // endOfFile.
    rows.push_back({"count cut", LayoutBytes{{2, 0}}, ReadResult::truncated, 0});
    {
        LayoutBytes b;
        b.U32(3).Field(13, "sttx").U32(10);
        rows.push_back({"second field cut after its kind", b, ReadResult::truncated, 1});
    }
    {
        LayoutBytes b;
        // The length promises 5 bytes and one follows, so the second field is not kept.
        b.U32(2).Field(13, "sttx").U32(10).U32(5).bytes.push_back('1');
        rows.push_back({"text cut", b, ReadResult::truncated, 1});
    }
    {
        LayoutBytes b;
        // 2048 is the first length refused and 2047, in the last row, the longest accepted;
        // SetString cuts to the same 2047 characters.
        b.U32(1).U32(13).U32(2048);
        b.bytes.resize(b.bytes.size() + 2048, 'x');
        rows.push_back({"field of 2048 bytes", b, ReadResult::tooLong, 0});
    }
    {
        LayoutBytes b;
        // The length must count as a huge one and not as -1, which would slip under a signed upper
        // limit.
        b.U32(1).U32(13).U32(0xFFFFFFFFu);
        rows.push_back({"huge length", b, ReadResult::tooLong, 0});
    }
    {
        LayoutBytes b;
        // No field follows the count, so tooMany instead of truncated shows that the count is
        // judged before a field is read.
        b.U32(0x7FFFFFFF);
        rows.push_back({"huge count", b, ReadResult::tooMany, 0});
    }
    {
        LayoutBytes b;
        // As a signed number this count is -2147483648, so there is nothing to read: the result is
        // ok and the pbtn field stays in the stream.
        b.U32(0x80000000u).Field(13, "pbtn");
        rows.push_back({"negative count reads no field", b, ReadResult::ok, 0});
    }
    {
        LayoutBytes b;
        b.U32(1).U32(13).U32(2047);
        b.bytes.resize(b.bytes.size() + 2047, 'y');
        rows.push_back({"field of 2047 bytes", b, ReadResult::ok, 1});
    }
    for (Row& row : rows) {
        Reader r;
        std::FILE* s = row.bytes.Open();
        if (row.bytes.bytes.empty())
            s = std::tmpfile();  // a stream with nothing to read
        ASSERT_NE(s, nullptr) << row.what;
        EXPECT_EQ(r.ReadFieldSet(s), row.want) << row.what;
        EXPECT_EQ(r.GetFieldCount(), row.fieldsKept) << row.what;
        std::fclose(s);
    }
}

TEST(ReaderRead, LongWindowTextIsCutTo255Characters) {
    LayoutBytes b;
    // 600 characters are within the 2047 a field may hold, so the read succeeds; only the copy
    // kept as window text is cut.
    b.Record({"sttx", "0", "1", "0", "0", "10", "10", std::string(600, 'a'), "1", "1"});
    Reader r;
    std::FILE* s = b.Open();
    EXPECT_TRUE(r.Read(s));
    std::fclose(s);
    EXPECT_EQ(std::strlen(r.GetText()), 255u);
    EXPECT_EQ(std::strlen(r.Field(7)->text), 600u) << "the field itself keeps its text";
}

TEST(ReaderFields, CommonValuesNeedTenFields) {
    qvwin::ClearMessageBoxLog();
    Reader r;
    r.InitFields();
    r.Pack();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Can not initialize control as window !!!"}))
        << "no fields: InitFields says nothing, Pack refuses";
    qvwin::ClearMessageBoxLog();
    r.m_controlId = 9;
    // Five fields are too few for the common values. Had they been used, field 2 would have turned
    // the id from 9 into 3.
    r.SetFields(std::vector<LayoutField>(5, FieldOf("3")));
    EXPECT_EQ(r.m_controlId, 9) << "one to nine fields change nothing";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Can not initialize fields from control!!!"}));
}

TEST(ReaderWrite, AnObjectNeverReadWritesItsCommonValues) {
    Reader r;
    std::memcpy(r.m_classCode, "pbtn", 4);
    r.m_field1 = -3;
    r.m_controlId = 201;
    r.m_left = 1;
    r.m_top = 2;
    r.m_width = 30;
    r.m_height = 40;
    std::strcpy(r.m_windowText, "OK");
    r.m_enabled = 1;
    r.m_visible = 0;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    ASSERT_TRUE(r.Write(out));
    // A stream from open_memstream sets buffer and size when it is flushed or closed, so they are
    // read only after fclose. The buffer belongs to the caller, hence the free.
    std::fclose(out);

    LayoutBytes want;
    // Numbers are written as decimal text. Here the class code and the numbers get kind 10 and the
    // window text kind 13.
    want.U32(10).Field(10, "pbtn");
    for (const char* t : {"-3", "201", "1", "2", "30", "40"})
        want.Field(10, t);
    want.Field(13, "OK").Field(10, "1").Field(10, "0");
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + size), want.bytes);
    std::free(buffer);
}

TEST(ReaderWrite, ARecordReadIsWrittenUnchanged) {
    LayoutBytes in;
    in.U32(11).Field(13, "sttx").Field(10, "0").Field(10, "5").Field(10, "1").Field(10, "2").Field(10, "3");
    // The eleventh field and its odd kind 77 must come back as they were, as must kind 13 on the
    // class code, which an object never read writes as 10.
    in.Field(10, "4").Field(13, "T").Field(10, "1").Field(10, "1").Field(77, "odd");
    Reader r;
    std::FILE* s = in.Open();
    ASSERT_TRUE(r.Read(s));
    std::fclose(s);
    r.m_left = 999;  // changed in the member only: not packed before writing
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    ASSERT_TRUE(r.Write(out));
    std::fclose(out);
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + size), in.bytes);
    std::free(buffer);
}

TEST(LayoutFieldConversions, AsColour) {
    struct Row {
        const char* text;
        bool result;
        std::uint16_t r, g, b;  // 7, 7, 7: left unchanged
        const char* message;    // null: none
    };
    // Three kinds of failure or repair: a component over 255 is cut to 255 with a message and
    // still succeeds; a wrong number of components fails and sets all three to 65535; -1 and -2
    // fail silently and leave the outputs alone.
    const Row rows[] = {
        {"255,0,128", true, 255, 0, 128, nullptr},
        {"0,0,255", true, 0, 0, 255, nullptr},
        {"300,0,0", true, 255, 0, 0, "Component can't be greater 255 !!"},
        {"1,2", false, 65535, 65535, 65535, "Too many color components !!"},
        {"1,2,3,4", false, 65535, 65535, 65535, "Too many color components !!"},
        {"", false, 65535, 65535, 65535, "Too many color components !!"},
        {"-1", false, 7, 7, 7, nullptr},
        {"-2", false, 7, 7, 7, nullptr},
    };
    for (const Row& row : rows) {
        qvwin::ClearMessageBoxLog();
        std::uint16_t r = 7, g = 7, b = 7;
        EXPECT_EQ(FieldOf(row.text).AsColour(&r, &g, &b), row.result) << row.text;
        EXPECT_EQ(r, row.r) << row.text;
        EXPECT_EQ(g, row.g) << row.text;
        EXPECT_EQ(b, row.b) << row.text;
        const auto messages = Messages();
        if (row.message == nullptr)
            EXPECT_TRUE(messages.empty()) << row.text;
        else
            EXPECT_EQ(messages, std::vector<std::string>{row.message}) << row.text;
    }
}

TEST(LayoutFieldConversions, NumbersTextsAndSetters) {
    struct Row {
        const char* text;
        long asLong;
        double asDouble;
    };
    // Leading blanks and a sign are accepted and parsing stops at the first character that does
    // not fit, so 2.5e1 is 2 as a long but 25 as a double. A long is held to the 32-bit limits,
    // even where the type is wider.
    const Row rows[] = {
        {"42", 42, 42.0},      {"  -12abc", -12, -12.0}, {"+7", 7, 7.0},         {"abc", 0, 0.0},
        {"", 0, 0.0},          {"2.5e1", 2, 25.0},       {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483648L, -99999999999.0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FieldOf(row.text).AsLong(), row.asLong) << row.text;
        EXPECT_DOUBLE_EQ(FieldOf(row.text).AsDouble(), row.asDouble) << row.text;
    }

    char four[4];
    // Four characters are copied with no terminating zero, so the result is compared with memcmp
    // and must not be used as a string.
    FieldOf("sttx-more").CopyText4(four);
    EXPECT_EQ(std::memcmp(four, "sttx", 4), 0);
    FieldOf("ab").CopyText4(four);
    EXPECT_EQ(std::memcmp(four, "ab\0\0", 4), 0) << "a shorter text is padded with zeros";

    char small[4];
    // The size counts the terminating zero, so a buffer of 4 takes three characters.
    FieldOf("abcdef").GetText(small, sizeof small);
    EXPECT_STREQ(small, "abc");

    LayoutField f;
    // Kind 13 is set before SetLong so that its change to 10 shows; the other two setters must
    // leave the kind as it is.
    f.kind = 13;
    f.SetLong(-5);
    EXPECT_EQ(f.kind, 10u);
    EXPECT_STREQ(f.text, "-5");
    f.kind = 13;
    f.SetChars4("fchx");
    EXPECT_EQ(f.kind, 13u) << "SetChars4 keeps the kind";
    EXPECT_STREQ(f.text, "fchx");
    f.SetString(std::string(3000, 'z').c_str());
    EXPECT_EQ(f.kind, 13u);
    EXPECT_EQ(std::strlen(f.text), 2047u);
}

TEST(ReaderClassCode, FieldTextIsByteReversedIntoTheRegistryCode) {
    Reader r;
    r.SetFields(std::vector<LayoutField>(10, FieldOf("pbtn")));
    // The first character becomes the highest byte: p 0x70, b 0x62, t 0x74, n 0x6E. The reversed
    // text ntbp gives 0x6E746270, so a mix-up of the byte order would be caught.
    EXPECT_EQ(r.GetClassCode(), 0x7062746Eu);
    EXPECT_EQ(r.GetClassCode(), Reanimation::FourCC("pbtn"));
    r.SetFields(std::vector<LayoutField>(10, FieldOf("ntbp")));
    EXPECT_NE(r.GetClassCode(), Reanimation::FourCC("pbtn"));
}
