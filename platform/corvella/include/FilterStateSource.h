// FilterStateSource: the element store a sheet hands to its controls (Reader's
// OnCommandData) so that they show the engine's settings: the sky window's filter and view
// settings, a store of four-character sections, each with an on/off status and named
// elements (a type, values and an on/off status of its own).
//
// The engine's view settings implement it; the controls only read through it. Names are
// looked up in the store's current section; a name is at most 31 characters.
#ifndef CORVELLA_FILTERSTATESOURCE_H
#define CORVELLA_FILTERSTATESOURCE_H

#include <cstddef>
#include <cstdint>

class FilterStateSource {
public:
    virtual ~FilterStateSource() = default;

    // GetElementType: the type of the element's values, a Facetra::SettingsType code
    // (6: 32-bit float; Facetra::MakeCorrectString renders every code).
    // Returned: the code; kNoElement when the store has no such element.
    virtual std::uint32_t GetElementType(const char* name) = 0;

    // GetElementValue: writes the raw bytes of the element's value number index into out
    // (little-endian, at most size bytes; the controls pass 8) and zeroes the rest of out.
    // Returned: false, and out zeroed, when there is no such element or value.
    virtual bool GetElementValue(const char* name, char* out, std::size_t size, long index) = 0;

    // GetSectionStatus: the on/off status of the section with that four-character code
    // (first character most significant); false for an unknown section.
    virtual bool GetSectionStatus(std::uint32_t code) = 0;

    // GetElementStatus: whether the element is on; false for an unknown element.
    virtual bool GetElementStatus(const char* name) = 0;

    static constexpr std::uint32_t kNoElement = 0xFFFFFFFFu;
};

#endif  // CORVELLA_FILTERSTATESOURCE_H
