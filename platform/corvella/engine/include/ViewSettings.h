// QvDoc::ViewSettings: a document's view settings, the element store of its filter panel.
//
// One record of kind 'QDOC' of the schema "Filters.data": four-character sections (one per
// kind of object, one per view option switched from the menu, and 'camr', the camera the
// workspace keeps), each with a status and named elements. The document owns it; the sky
// window gets its address in command 99, and the filter controls read it and change it
// through commands 104-106.
//
//   option state of a menu tag   GetOption / SetOption: the status of the section named by
//                                the tag (0 off, 1 on)
//   element store                GetElementType, GetElementValue, GetSectionStatus,
//                                GetElementStatus (names resolve in the current section)
//   magnitude limits             "Magnitude" of 'star': two bytes 10 (m + 2), bright, faint
#ifndef QVENGINE_VIEWSETTINGS_H
#define QVENGINE_VIEWSETTINGS_H

#include <cstdint>
#include <memory>

#include "FilterStateSource.h"
#include "QvEngineApi.h"
#include "SettingsData.h"

namespace QvDoc {

class QVENGINE_API ViewSettings : public Facetra::SettingsData, public FilterStateSource {
public:
    // number: the document's record number in a workspace (its window id until saved).
    ViewSettings(unsigned long number, std::shared_ptr<const Facetra::SettingsSchema> schema);
    ~ViewSettings() override;
    ViewSettings(const ViewSettings&) = default;
    ViewSettings& operator=(const ViewSettings&) = default;

    // SetNumber: the record number the next Write and Read use.
    void SetNumber(unsigned long number) { m_number = number; }

    // Option state of a view-option tag ('stif', 'gulc', ...): 1 on, 0 off; 0 for a tag
    // without a section. SetOption: false for such a tag.
    unsigned char GetOption(unsigned long tag);
    bool SetOption(unsigned long tag, unsigned char on);

    // The element store (FilterStateSource). GetElementType: the element type code
    // (Facetra::SettingsType as a number; kNoElement for an unknown name). GetElementValue:
    // the raw little-endian bytes of element index, the rest of out zeroed (false, out
    // zeroed, for an unknown name or index). GetSectionStatus: the section's status.
    // GetElementStatus: the element's status (false when unknown).
    std::uint32_t GetElementType(const char* name) override;
    bool GetElementValue(const char* name, char* out, std::size_t size, long index) override;
    bool GetSectionStatus(std::uint32_t code) override;
    bool GetElementStatus(const char* name) override;

    // SetElementStatus / SetElementValue: commands 105 and 106 in the current section;
    // SetElementValue takes the value's first bytes (one element at index). False for an
    // unknown name or index. changed: set when the stored value or status differs after.
    bool SetElementStatus(const char* name, bool on, bool* changed);
    bool SetElementValue(const char* name, const void* value, std::size_t size, long index, bool* changed);

    // The star magnitude limits of 'star' "Magnitude" as stored (10 (m + 2)).
    unsigned short MagnitudeByte(int index);
};

}  // namespace QvDoc

#endif  // QVENGINE_VIEWSETTINGS_H
