// The value records that the items of the panels' pop-up menus carry (the payloads of the
// object menu files, ".omn"), shared by the panels that read them.
#ifndef QVTOOLKIT_MENUVALUES_H
#define QVTOOLKIT_MENUVALUES_H

#include <cstdint>

namespace QVGUI {

// Four-character kind codes stored so that the first letter is the most significant byte.
constexpr std::uint32_t KindCode(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// LO: the identity of a sky object (object menus, favourites): kind code ('plnt', 'moon',
// 'astr', 'comt', 'scft', ...) and the object's number within its kind. 8 bytes.
struct LO {
    std::uint32_t type = 0;
    std::int32_t number = 0;
};
static_assert(sizeof(LO) == 8);

// MenuPosition: an item of the location panel's position menus (LocationPanel::POS):
// longitude and latitude in degrees, a word whose low byte is the surface flag of the
// position, the body number (-1: any body). 16 bytes.
struct MenuPosition {
    float longitude = 0;
    float latitude = 0;
    std::uint32_t surface = 0;
    std::int32_t body = 0;
};
static_assert(sizeof(MenuPosition) == 16);

// TSMenuData: an item of the time panel's step menu. kind 0: a fixed step of value in
// unit (0-10); kind 1: the orbital period, kind 2: the rotation period of the object
// (objectType, objectNumber). 20 bytes.
struct TSMenuData {
    std::int32_t kind = 0;
    std::uint32_t objectType = 0;
    std::uint32_t objectNumber = 0;
    float value = 0;
    std::int32_t unit = 0;
};
static_assert(sizeof(TSMenuData) == 20);

}  // namespace QVGUI

#endif  // QVTOOLKIT_MENUVALUES_H
