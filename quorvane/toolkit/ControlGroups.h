// QVGUI::ControlGroups: a panel's control groups, sorted by top edge, toggled by name.
//
// Toggling a group moves the recorded extents of the groups after it that lie below it by
// its height (collapsing: those whose top is at or below its bottom; expanding: those at
// or below its top, where a collapse put them), so that later toggles act on where the
// groups now are and a collapse followed by an expand restores every extent.
// Groups with equal tops keep the order in which they were added.
#ifndef QVTOOLKIT_CONTROLGROUPS_H
#define QVTOOLKIT_CONTROLGROUPS_H

#include <vector>

#include "CtrlGroup.h"

namespace QVGUI {

class ControlGroups {
public:
    ControlGroups();
    virtual ~ControlGroups();

    // Add: keeps the panel and copies of count groups, then sorts all groups by top.
    void Add(BasePanel* panel, const CtrlGroup* records, int count);
    // Toggle: expands (expand true) or collapses the group of that name (without regard to
    // case); nothing when no group has it.
    void Toggle(const char* name, bool expand);

    const std::vector<CtrlGroup>& Groups() const { return m_groups; }

private:
    std::vector<CtrlGroup> m_groups;
    BasePanel* m_panel = nullptr;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_CONTROLGROUPS_H
