// QVGUI::FindPanel ("find"): a small panel built from a layout file that hands its
// commands to the window it sits in: 206 and 207 close that window, 300 does nothing, any
// other command goes on to it unchanged.
#ifndef QVFIND_FINDPANEL_H
#define QVFIND_FINDPANEL_H

#include <array>
#include <cstdio>

#include "BasePanel.h"

namespace QVGUI {

class FindPanel : public BasePanel {
public:
    // The commands the panel handles itself: two that close the window it sits in, one it
    // ignores (no layout of the program carries these controls; a layout file may).
    static constexpr UINT kCloseCommand = 206, kCloseOtherCommand = 207, kIgnoredCommand = 300;

    // The registry's creator of "find".
    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    FindPanel(CWnd* parent, std::FILE* stream);
    ~FindPanel() override;

    // The six numbers of the panel record's fields 11 to 16 (kept when the record has at
    // least 17 fields; zero otherwise). The panel itself does not use them.
    const std::array<long, 6>& Numbers() const { return m_numbers; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::array<long, 6> m_numbers{};
};

}  // namespace QVGUI

#endif  // QVFIND_FINDPANEL_H
