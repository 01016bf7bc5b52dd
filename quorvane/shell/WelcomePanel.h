// QVGUI::WelcomePanel: the start-up panel (layout "media:layouts:welcome.ldf", code "welc").
//
// Buttons for the common first actions post their menu commands to the main frame; the
// check box 54 decides whether the panel shows at start. The choice ("StartupCheck", "ON"
// or "OFF") and the last workspace ("LastWorkspace1", written by the main frame) are values
// of the registry key "SOFTWARE\Kelto Multimedia\Quorvane 4\Settings" under
// HKEY_CURRENT_USER.
#ifndef QUORVANE_SHELL_WELCOMEPANEL_H
#define QUORVANE_SHELL_WELCOMEPANEL_H

#include <cstdio>

#include "BasePanel.h"

// The last workspace as the panel read it.
extern char g_szLastWorkspace[128];
// 1 when the panel was built at start or its check box is on.
extern unsigned char g_bShowWelcomeAtStart;
// The settings key of the program.
extern const char* const kQuorvaneSettingsKey;

namespace QVGUI {

class WelcomePanel : public BasePanel {
public:
    // The registry's creator of "welc": builds the panel only when "StartupCheck" is
    // exactly "ON"; otherwise closes the stream and returns null.
    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    // Builds the panel from the stream whatever the setting (the "Welcome Screen" menu
    // command); the panel closes the stream.
    WelcomePanel(CWnd* parent, std::FILE* stream);
    ~WelcomePanel() override;

    // Reads "StartupCheck" into buffer (8 bytes). A missing key is created and a missing
    // value written, both as "ON". Returned: false when the key cannot be made or written.
    static bool ReadStartupCheck(char* buffer);
    // Enables button 405 when "LastWorkspace1" is stored (read into g_szLastWorkspace),
    // disables it when the value is missing, leaves it when the key does not open.
    void UpdateLastWorkspaceButton();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The command the panel posts itself to become the active window after the start.
    static constexpr UINT kComeForward = 0x7F01;
    // The panel's control id (layout welcome.ldt), which it reports to the main frame on
    // closing.
    static constexpr UINT kPanelId = 31;
    // Tells the main frame (WM_COMMAND with the panel's control id and 1), which deletes
    // the panel when that id is kPanelId.
    void OnDestroy() override;
};

}  // namespace QVGUI

#endif  // QUORVANE_SHELL_WELCOMEPANEL_H
