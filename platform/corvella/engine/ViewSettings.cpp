// QvDoc::ViewSettings: a document's view settings, the element store of its filter panel.
#include "ViewSettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace QvDoc {

namespace {

constexpr unsigned long kQdoc = Facetra::FourCC("QDOC");

}  // namespace

ViewSettings::ViewSettings(unsigned long number, std::shared_ptr<const Facetra::SettingsSchema> schema)
    : Facetra::SettingsData(number, kQdoc, std::move(schema)) {
    // Selects a section at once because the element calls below pass only a name, never a section.
    SetCurSection(Facetra::FourCC("star"));
}

ViewSettings::~ViewSettings() = default;

unsigned char ViewSettings::GetOption(unsigned long tag) { return IsSectionEnabled(tag) ? 1 : 0; }

// Any nonzero byte switches the section on, while GetOption gives back exactly 1 or 0.
bool ViewSettings::SetOption(unsigned long tag, unsigned char on) { return SetSectionStatus(tag, on != 0); }

std::uint32_t ViewSettings::GetElementType(const char* name) {
    const Facetra::SettingsKeySchema* key = name ? FindKeySchema(name) : nullptr;
    return key == nullptr ? kNoElement : static_cast<std::uint32_t>(key->type);
}

// Copies one item of an element as raw bytes. With size 8 and a 2-byte element, the first 2 bytes
// are the value and the other 6 stay 0; a smaller out gets only the leading bytes.
bool ViewSettings::GetElementValue(const char* name, char* out, std::size_t size, long index) {
    if (out == nullptr)
        return false;
    // Cleared before the checks, so an unknown name or a bad index still leaves zeros in out.
    std::memset(out, 0, size);
    const Facetra::SettingsKeySchema* key = name ? FindKeySchema(name) : nullptr;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    if (key == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= key->count)
        return false;
    // GetFieldItem is given no buffer size, so it reads into a full-sized element rather than into
    // out, which may be shorter.
    std::vector<unsigned char> element(key->elementSize);
    GetFieldItem(name, element.data(), static_cast<int>(index));
    std::memcpy(out, element.data(), std::min<std::size_t>(size, element.size()));
    return true;
}

bool ViewSettings::GetSectionStatus(std::uint32_t code) { return IsSectionEnabled(code); }

bool ViewSettings::GetElementStatus(const char* name) { return name != nullptr && GetKeyStatus(name); }

// On false, *changed is left as it was, so callers must test the result first.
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
    // The old bytes must be read before SetFieldItem for the comparison to detect a change.
    GetFieldItem(name, before.data(), static_cast<int>(index));
    SetFieldItem(name, element.data(), static_cast<int>(index));
    if (changed != nullptr)
        *changed = before != element;
    return true;
}

unsigned short ViewSettings::MagnitudeByte(int index) {
    const unsigned long previous = SetCurSection(Facetra::FourCC("star"));
    // These presets are the result if the read leaves b untouched: 0 for index 0, 80 for any
    // other.
    unsigned char b = index == 0 ? 0 : 80;
    GetFieldItem("Magnitude", &b, index);
    // Puts the caller's section back, so this query does not redirect later element calls.
    SetCurSection(previous);
    return b;
}

}  // namespace QvDoc
