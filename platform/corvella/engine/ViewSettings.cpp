// QvDoc::ViewSettings: a document's view settings, the element store of its filter panel.
#include "ViewSettings.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

namespace QvDoc {

namespace {

constexpr unsigned long kQdoc = Facetra::FourCC("QDOC");

// The text of one element of the given type ("" for bytes keys: they hold names, not
// numbers; their first bytes are shown as a text).
void ElementText(const Facetra::SettingsKeySchema& key, const unsigned char* p, char* out) {
    using T = Facetra::SettingsType;
    switch (key.type) {
    case T::i8: std::snprintf(out, 32, "%d", static_cast<int>(static_cast<std::int8_t>(p[0]))); break;
    case T::u8: std::snprintf(out, 32, "%u", static_cast<unsigned>(p[0])); break;
    case T::i16: { std::int16_t v; std::memcpy(&v, p, 2); std::snprintf(out, 32, "%d", static_cast<int>(v)); break; }
    case T::u16: { std::uint16_t v; std::memcpy(&v, p, 2); std::snprintf(out, 32, "%u", static_cast<unsigned>(v)); break; }
    case T::i32: { std::int32_t v; std::memcpy(&v, p, 4); std::snprintf(out, 32, "%ld", static_cast<long>(v)); break; }
    case T::u32: { std::uint32_t v; std::memcpy(&v, p, 4); std::snprintf(out, 32, "%lu", static_cast<unsigned long>(v)); break; }
    case T::f32: { float v; std::memcpy(&v, p, 4); std::snprintf(out, 32, "%.9g", static_cast<double>(v)); break; }
    case T::f64: { double v; std::memcpy(&v, p, 8); std::snprintf(out, 32, "%.17g", v); break; }
    case T::bytes: out[0] = static_cast<char>(p[0]); out[1] = '\0'; break;
    }
}

}  // namespace

ViewSettings::ViewSettings(unsigned long number, std::shared_ptr<const Facetra::SettingsSchema> schema)
    : Facetra::SettingsData(number, kQdoc, std::move(schema)) {
    SetCurSection(Facetra::FourCC("star"));
}

ViewSettings::~ViewSettings() = default;

unsigned char ViewSettings::GetOption(unsigned long tag) { return IsSectionEnabled(tag) ? 1 : 0; }

bool ViewSettings::SetOption(unsigned long tag, unsigned char on) { return SetSectionStatus(tag, on != 0); }

std::uint32_t ViewSettings::GetElementType(const char* name) {
    const Facetra::SettingsKeySchema* key = name ? FindKeySchema(name) : nullptr;
    return key == nullptr ? 0xFFFFFFFFu : static_cast<std::uint32_t>(key->type);
}

bool ViewSettings::GetElementValue(const char* name, char* out, long index) {
    if (out == nullptr)
        return false;
    out[0] = '\0';
    const Facetra::SettingsKeySchema* key = name ? FindKeySchema(name) : nullptr;
    if (key == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= key->count)
        return false;
    std::vector<unsigned char> bytes(key->Size());
    GetField(name, bytes.data());
    ElementText(*key, bytes.data() + static_cast<std::size_t>(index) * key->elementSize, out);
    return true;
}

bool ViewSettings::GetSectionStatus(unsigned long code) { return IsSectionEnabled(code); }

bool ViewSettings::GetElementStatus(const char* name) { return name != nullptr && GetKeyStatus(name); }

bool ViewSettings::SetElementStatus(const char* name, bool on, bool* changed) {
    if (name == nullptr || FindKeySchema(name) == nullptr)
        return false;
    const bool before = GetKeyStatus(name);
    SetKeyStatus(name, on);
    if (changed != nullptr)
        *changed = before != on;
    return true;
}

bool ViewSettings::SetElementValue(const char* name, const void* value, std::size_t size, long index, bool* changed) {
    const Facetra::SettingsKeySchema* key = name ? FindKeySchema(name) : nullptr;
    if (key == nullptr || value == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= key->count)
        return false;
    // The value sits in the first bytes of the modifier's words; an element takes as many
    // as its size (the rest of a wider element is 0).
    std::vector<unsigned char> element(key->elementSize, 0);
    std::memcpy(element.data(), value, std::min<std::size_t>(size, key->elementSize));
    std::vector<unsigned char> before(key->elementSize);
    GetFieldItem(name, before.data(), static_cast<int>(index));
    SetFieldItem(name, element.data(), static_cast<int>(index));
    if (changed != nullptr)
        *changed = before != element;
    return true;
}

unsigned short ViewSettings::MagnitudeByte(int index) {
    const unsigned long previous = SetCurSection(Facetra::FourCC("star"));
    unsigned char b = index == 0 ? 0 : 80;
    GetFieldItem("Magnitude", &b, index);
    SetCurSection(previous);
    return b;
}

}  // namespace QvDoc
