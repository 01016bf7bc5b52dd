// QVGUI::ControlGroups: a panel's control groups, sorted by top edge, toggled by name.
#include "ControlGroups.h"

#include <strings.h>

#include <algorithm>

namespace QVGUI {

ControlGroups::ControlGroups() = default;
ControlGroups::~ControlGroups() = default;

void ControlGroups::Add(BasePanel* panel, const CtrlGroup* records, int count) {
    m_panel = panel;
    for (int i = 0; i < count; ++i)
        m_groups.push_back(records[i]);
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const CtrlGroup& a, const CtrlGroup& b) { return a.top < b.top; });
}

void ControlGroups::Toggle(const char* name, bool expand) {
    if (name == nullptr)
        return;
    bool moved = false;
    std::int32_t threshold = 0;
    long shift = 0;
    for (CtrlGroup& g : m_groups) {
        if (strcasecmp(g.name.c_str(), name) == 0) {
            moved = expand ? g.Expand(m_panel) : g.Collapse(m_panel);
            // Collapsing moves the groups that start at or below the group's bottom up by
            // its height, so that they then start at or below its top: expanding moves
            // those back.
            threshold = expand ? g.top : g.bottom;
            shift = expand ? g.Height() : -g.Height();
        } else if (moved && g.top >= threshold) {
            g.top = static_cast<std::int32_t>(g.top + shift);
            g.bottom = static_cast<std::int32_t>(g.bottom + shift);
        }
    }
}

}  // namespace QVGUI
