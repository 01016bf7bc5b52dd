// Value records carried in command payloads (CmdDisp::TCmdData<T>).
//
// Plain records: they are copied by value into a payload and out of it again. Integer
// fields of the modifier records have fixed widths because the engine's element store
// reads the value words as raw bytes (the value sits in their first bytes).
#ifndef CORVELLA_PAYLOADTYPES_H
#define CORVELLA_PAYLOADTYPES_H

#include <cstdint>

#include "CorvellaApi.h"

class CWnd;

// A point: x, y. The command-text payload (id 44) carries two text pointers in a
// tPoint<long>, so long is pointer-sized here.
template <typename T>
struct CORVELLA_API tPoint {
    T x{};
    T y{};
};

// A point in space: x, y, z.
template <typename T>
struct CORVELLA_API tPoint3D {
    T x{};
    T y{};
    T z{};
};

// A rectangle: left, top, right, bottom. Command 59 puts width, height, full-screen width
// and full-screen height into the four fields; command 174 puts x, y, s, s.
template <typename T>
struct CORVELLA_API tRect {
    T left{};
    T top{};
    T right{};
    T bottom{};
};

namespace CmdDisp {

// Workspace input/output request (commands 0, 5, 21).
struct CORVELLA_API IOData {
    const char* path = nullptr;  // workspace path; null when the window starts empty
    long windowNumber = 0;       // 1-based number of the window inside the workspace
    CWnd* mainFrame = nullptr;   // null in the save commands
};

// Sets the on/off status of a named element of the engine's element store (command 105).
struct CORVELLA_API StatusModifier {
    char name[32] = {};   // element name, zero-terminated
    std::uint8_t status = 0;  // 0 off, 1 on
    std::uint32_t flag = 0;
};

// Sets the value of a named element of the engine's element store (command 106).
struct CORVELLA_API ElementModifier {
    char name[32] = {};  // element name, zero-terminated
    std::uint32_t value0 = 0;  // } the value in its first bytes; check boxes and radios
    std::uint32_t value1 = 0;  // } set only value0
    std::uint16_t value2 = 0;  // }
    std::uint32_t index = 0;
    std::uint32_t flag = 0;
};

// Command 88: the period in which the centred object exists (first and last Julian date),
// a value the engine gives, and the object's name.
struct CORVELLA_API ValidityPeriod {
    double first = 0;
    double last = 0;
    std::int32_t value = 0;
    char name[64] = {};
};

}  // namespace CmdDisp

#endif  // CORVELLA_PAYLOADTYPES_H
