// Fuzz target of the layout reader: any bytes, read as a layout file record by record.
//
// Checks, besides the sanitizers' own: reading never fails to leave ten fields and the
// common values, every text stays terminated inside its buffer, reading stops at the
// first damaged record, and a record read whole (with fields) is written back so that
// reading the written bytes gives the same fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "LayoutField.h"
#include "Reader.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void Exercise(const LayoutField& f) {
    Check(strnlen(f.text, LayoutField::kTextSize) < LayoutField::kTextSize);
    (void)f.AsLong();
    (void)f.AsDouble();
    char four[4];
    f.CopyText4(four);
    std::uint16_t r = 1, g = 2, b = 3;
    (void)f.AsColour(&r, &g, &b);
    char small[8];
    f.GetText(small, sizeof small);
    Check(small[7] == '\0' || strnlen(small, sizeof small) < sizeof small);
}

void CheckRoundTrip(const Reanimation::Reader& read) {
    if (read.GetFieldCount() == 0)
        return;  // an empty set is written as the ten common values
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    Check(out != nullptr);
    Reanimation::Reader copy = read;
    Check(copy.Write(out));
    std::fclose(out);
    std::FILE* in = fmemopen(buffer, size, "rb");
    Check(in != nullptr);
    Reanimation::Reader again;
    Check(again.ReadFieldSet(in) == Reanimation::ReadResult::ok);
    std::fclose(in);
    std::free(buffer);
    Check(again.GetFieldCount() == read.GetFieldCount());
    for (std::size_t i = 0; i < read.GetFieldCount(); ++i) {
        Check(again.Field(i)->kind == read.Field(i)->kind);
        Check(std::strcmp(again.Field(i)->text, read.Field(i)->text) == 0);
    }
}

}  // namespace

namespace Reanimation {
// Message boxes are not shown here.
void ShowLayoutMessage(const char*) {}
}  // namespace Reanimation

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (stream == nullptr)
        return 0;
    unsigned char flag[4];
    if (std::fread(flag, 1, 4, stream) == 4) {
        for (int record = 0; record < 1 << 16; ++record) {
            Reanimation::Reader reader;
            const long before = std::ftell(stream);
            const Reanimation::ReadResult result = reader.ReadFieldSet(stream);
            if (result == Reanimation::ReadResult::ok)
                CheckRoundTrip(reader);
            reader.Pad();
            reader.InitFields();
            Check(reader.GetFieldCount() >= Reanimation::Reader::kCommonFields);
            Check(strnlen(reader.m_windowText, sizeof reader.m_windowText) < sizeof reader.m_windowText);
            for (const LayoutField& f : reader.Fields())
                Exercise(f);
            (void)reader.GetClassCode();
            if (result != Reanimation::ReadResult::ok)
                break;
            Check(std::ftell(stream) > before);  // every record consumes its count at least
        }
    }
    std::fclose(stream);
    return 0;
}
