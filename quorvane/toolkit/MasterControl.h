// QVGUI::MasterControl: what a master control adds to its button: the dependants, the
// controls of its panel that it governs, named by their control ids in its layout record.
//
// The panel asks each master to find its dependants once the controls exist
// (UpdateDependants) and asks it to push its state onto them when the user operates it
// (ApplyToDependants). A master check box or radio enables or disables its dependants
// with its check state, a master push button sets their check marks and hands them value
// texts, a master pop-up copies its item into the pop-up buttons among them. Every master
// sets its reader's master flag to 1, so panels know it as one.
//
// Dependants are plain window pointers: a panel that rebuilds its controls calls
// UpdateDependants again. A dependant is reached through the reader in its window's user
// data; one without a reader is skipped for the reader calls.
#ifndef QVTOOLKIT_MASTERCONTROL_H
#define QVTOOLKIT_MASTERCONTROL_H

#include <cstdint>
#include <vector>

#include "Reader.h"

class CWnd;

namespace QVGUI {

class MasterControl {
public:
    MasterControl();
    virtual ~MasterControl();

    // UpdateDependants: empties the dependants, then takes, from controls1 and then from
    // controls2 (either may be null), every window whose control id is one of the ids, in
    // the order of the windows and, for each, of the ids (an id listed twice takes its
    // window twice; ids naming no window are ignored).
    virtual void UpdateDependants(const std::vector<CWnd*>* controls1, const std::vector<CWnd*>* controls2);
    // ApplyToDependants: pushes the master's state onto its dependants; nothing here.
    virtual void ApplyToDependants();

    // ReadDependants: appends the decimal ids of text (separated by blanks or commas) to
    // the ids. Returned: the last result of Facetra GetLong1 (0).
    long ReadDependants(const char* text);

    std::vector<CWnd*> dependants;            // found by UpdateDependants; not owned
    std::vector<std::int32_t> dependantIds;   // read from the layout

protected:
    // ReaderOf: the reader in the window's user data, or null.
    static Reanimation::Reader* ReaderOf(CWnd* window);
    // IsLastFrom: the last flag of the dependant at position i: 1 from the first entry equal
    // to the last dependant on.
    bool IsLastFrom(std::size_t i) const;
    // ApplyCheckState: every dependant's reader is enabled by the master's check state
    // (BM_GETCHECK: 0 disables, 1 and 2 enable): what master check boxes and radios do.
    void ApplyCheckState(CWnd& master);
    // CopyText: a layout text into a member of size bytes, cut to size - 1 characters.
    static void CopyText(char* out, std::size_t size, const Reanimation::Reader& reader, std::size_t field);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MASTERCONTROL_H
