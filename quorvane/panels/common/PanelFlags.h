// QVGUI::PanelFlags: what the navigation-pad customisation and the sky window ask of the
// time, location and view panels: their customisation flags and their folder states.
//
// Each of the three panels keeps a fixed number of int32 customisation flags (time 7,
// location 11, view 13; each flag shows or hides a group of the panel's controls) and a
// fixed number of folders (time 4, location 7, view 9). The sky window gives a panel its
// stored flags ("TimeState", "LocState", "ViewState") through SetFlags and its folder
// states through BasePanel::ApplyFolderList; the customisation dialog reads the flags with
// GetFlags and gives them back with SetFlags.
#ifndef QVPANELS_PANELFLAGS_H
#define QVPANELS_PANELFLAGS_H

#include <cstdint>

namespace QVGUI {

class PanelFlags {
public:
    virtual ~PanelFlags() = default;

    // SetFlags: takes count flags (the panel's own number or fewer) and shows and hides
    // its control groups by them. Returned: 1, or 0 (nothing changes) when count is above
    // the panel's number of flags or flags is null.
    virtual long SetFlags(const std::int32_t* flags, int count) = 0;
    // GetFlags: copies the first count flags out. Returned: 1, or 0 (nothing copied) when
    // count is above the panel's number of flags or flags is null.
    virtual long GetFlags(std::int32_t* flags, int count) = 0;
    // GetFolderStates: the open states (1 open, 0 closed or missing) of the panel's folders
    // in the order ApplyFolderList takes them. Returned: the panel's number of folders;
    // with a smaller count nothing is copied.
    virtual long GetFolderStates(std::int32_t* states, int count) = 0;
};

}  // namespace QVGUI

#endif  // QVPANELS_PANELFLAGS_H
