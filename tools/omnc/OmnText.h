// The text form of object menu files (".omn"), read and written by omnc (README.md).
#ifndef OMNC_OMNTEXT_H
#define OMNC_OMNTEXT_H

#include <cstddef>
#include <string>
#include <vector>

#include "OmnFile.h"

namespace omnc {

// The value records that a menu's items carry.
enum class ValueType { lo, pos, ts, number, step, bytes };

struct MenuText {
    ValueType type = ValueType::lo;
    std::size_t payloadSize = 8;  // the size of one value
    std::vector<OmnGroup> groups;
};

// PayloadSize: the bytes of a value of type (bytes: the size given with it).
std::size_t PayloadSize(ValueType type, std::size_t bytes);
// TypeName: "lo", "pos", "ts", "double", "step" or "bytes".
const char* TypeName(ValueType type);
// ParseTypeName: the type of a name above; false for any other name.
bool ParseTypeName(const std::string& name, ValueType& type);

// Parse: the menu of a text; each error is "<name>:<line>: <message>" (one a line) in
// errors. Returned: false on any error.
bool Parse(const std::string& text, const std::string& name, MenuText& menu, std::string& errors);
// Format: the text of a menu; writing it back with Parse gives the same bytes.
std::string Format(const MenuText& menu);

}  // namespace omnc

#endif  // OMNC_OMNTEXT_H
