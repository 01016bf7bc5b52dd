// Fuzz target of the settings-file reader: any bytes are read as a settings file into a
// record of a small schema; reading may fail, never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "SettingsData.h"

namespace {

std::shared_ptr<const Facetra::SettingsSchema> Schema() {
    static std::shared_ptr<const Facetra::SettingsSchema> schema = [] {
        auto s = std::make_shared<Facetra::SettingsSchema>();
        s->Parse("kind TEST\nsection abcd\nkey Rect i32 4 = 1 2 3 4\nkey Name bytes 16 = \"Vega\"\n"
                 "key Pair f64 2\nsection offs off\nkey Flag u8 1\n",
                 nullptr);
        return s;
    }();
    return schema;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Facetra::SettingsData s(1, Facetra::FourCC("TEST"), Schema());
    s.ReadBytes(data, size);
    s.SetCurSection(Facetra::FourCC("abcd"));
    unsigned char buffer[64];
    s.GetField("Rect", buffer);
    s.GetFieldItem("Pair", buffer, 1);
    return 0;
}
