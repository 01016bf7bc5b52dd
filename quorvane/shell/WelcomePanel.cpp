// QVGUI::WelcomePanel: the start-up panel and its settings.
#include "WelcomePanel.h"

#include <cstring>

#include "CmdDispatcher.h"
#include "MainMenuIds.h"
#include "TCmdData.h"
#include "win/modal.h"
#include "win/win32.h"
#include "CmdIds.h"

// Shows the start-up panel when a per-user registry value asks for it, and turns its button clicks
// into menu commands for the parent or owner window. CreateFromLayout checks the setting before
// anything is built; the constructor then sets the check box and the last-workspace button and
// centres the window. OnCommand posts most choices as WM_COMMAND, but runs the last workspace
// directly through the dispatcher, with the path that UpdateLastWorkspaceButton left in
// g_szLastWorkspace. Ticking the box writes the registry at once, so there is no separate save
// step.
char g_szLastWorkspace[128] = {};
unsigned char g_bShowWelcomeAtStart = 0;
const char* const kQuorvaneSettingsKey = "SOFTWARE\\Kelto Multimedia\\Quorvane 4\\Settings";

namespace QVGUI {

namespace {

// The controls of the layout "welcome.ldt" (its lines name these constants).
constexpr UINT kShowAtStartBox = 54;
constexpr UINT kIntroductionButton = 400, kHelpButton = 401, kSkyDiaryButton = 402, kWebSiteButton = 403;
constexpr UINT kLastWorkspaceButton = 405, kNewWorkspaceButton = 406, kOpenWorkspaceButton = 407;
constexpr UINT kDictionaryButton = 408, kPhotoGalleryButton = 409, kCloseButton = 411, kLecturesButton = 500;

bool WriteStartupCheck(HKEY key, const char* value) {
    return RegSetValueEx(key, "StartupCheck", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>(std::strlen(value))) == ERROR_SUCCESS;
}

}  // namespace

bool WelcomePanel::ReadStartupCheck(char* buffer) {
    HKEY key = nullptr;
    // Any failure to open is treated as a missing key: the key is created and the first-run answer
    // "ON" is stored and returned.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        if (RegCreateKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr) != ERROR_SUCCESS)
            return false;
        bool ok = WriteStartupCheck(key, "ON");
        RegCloseKey(key);
        if (!ok) return false;
        std::strcpy(buffer, "ON");
        return true;
    }
    // Zero-filled because WriteStartupCheck stores the text without its terminating null: "ON"
    // comes back as two bytes, and the zeros behind it end the string.
    char value[8] = {};
    DWORD size = sizeof value, type = 0;
    LONG rc = RegQueryValueEx(key, "StartupCheck", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    bool ok = true;
    // Only a missing value is replaced by "ON". When that write fails, the buffer still says "ON"
    // but the result is false, so callers must test the result first.
    if (rc == ERROR_FILE_NOT_FOUND) {
        ok = WriteStartupCheck(key, "ON");
        std::strcpy(buffer, "ON");
    } else {
        // A value too long for the buffer is not "ON" either: the panel stays off.
        value[sizeof value - 1] = '\0';
        std::memcpy(buffer, value, sizeof value);
        if (rc != ERROR_SUCCESS) buffer[0] = '\0';
    }
    RegCloseKey(key);
    return ok;
}

CWnd* WelcomePanel::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    char check[8] = {};
    // The constructor is not reached on the early returns, so they close the stream themselves.
    // Once the panel is constructed, the stream is its own business.
    if (!ReadStartupCheck(check)) {
        if (stream) std::fclose(stream);
        return nullptr;
    }
    if (std::strcmp(check, "ON") != 0) {
        g_bShowWelcomeAtStart = 0;
        if (stream) std::fclose(stream);
        return nullptr;
    }
    auto* panel = new WelcomePanel(parent, stream);
    if (!panel->m_hWnd) {
        delete panel;
        return nullptr;
    }
    panel->Invalidate();
    panel->UpdateWindow();
    // The panel is made before the main frame shows (and before the home location may be
    // asked for): it becomes the active window, with the keys, once no modal loop runs.
    qvwin::PostWhenNoModalLoop(panel->m_hWnd, WM_COMMAND, kComeForward, 0);
    g_bShowWelcomeAtStart = 1;
    return panel;
}

WelcomePanel::WelcomePanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    if (!m_hWnd) return;
    // The controls are set up only when the layout gave at least 14 fields; with fewer, the panel
    // is still centred and shown.
    if (m_fields.size() >= 14) {
        char check[8] = {};
        if (HWND box = ::GetDlgItem(m_hWnd, kShowAtStartBox)) {
            if (ReadStartupCheck(check) && std::strcmp(check, "ON") == 0) {
                ::SendMessage(box, BM_SETCHECK, 1, 0);
                HKEY key = nullptr;
                if (RegOpenKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
                    WriteStartupCheck(key, "ON");
                    RegCloseKey(key);
                }
            } else {
                ::SendMessage(box, BM_SETCHECK, 0, 0);
            }
        }
        UpdateLastWorkspaceButton();
    }
    // Centred on the screen.
    CRect r;
    GetWindowRect(&r);
    // Half of the space left over on each axis: a panel 800 wide on a 1920 screen starts at x =
    // 560. The zero width and height in the call below are ignored because of SWP_NOSIZE.
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - r.Height()) / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WelcomePanel::~WelcomePanel() = default;

void WelcomePanel::UpdateLastWorkspaceButton() {
    if (!m_hWnd) return;
    HWND button = ::GetDlgItem(m_hWnd, kLastWorkspaceButton);
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    // Read into a local array of the same size as the global one, so a failed query cannot leave
    // half a path in g_szLastWorkspace.
    char value[sizeof g_szLastWorkspace] = {};
    DWORD size = sizeof value, type = 0;
    LONG rc = RegQueryValueEx(key, "LastWorkspace1", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (rc == ERROR_SUCCESS) {
        std::memcpy(g_szLastWorkspace, value, sizeof value);
        g_szLastWorkspace[sizeof g_szLastWorkspace - 1] = '\0';
        if (button) ::EnableWindow(button, TRUE);
    } else if (button) {
        // Missing, or a path too long for the panel's buffer: nothing to open.
        g_szLastWorkspace[0] = '\0';
        ::EnableWindow(button, FALSE);
    }
}

// Answers TRUE for every id, unknown ones included, so nothing is passed on to the base class. A
// command is dropped silently when there is neither a parent nor an owner window.
BOOL WelcomePanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    CWnd* parent = GetParent();
    if (!parent) parent = GetOwner();
    auto post = [&](UINT command) {
        if (parent && parent->m_hWnd) parent->PostMessage(WM_COMMAND, command, 0);
    };
    switch (id) {
        case kIntroductionButton: post(MainMenuIds::kIntroduction); break;
        case kHelpButton: post(MainMenuIds::kHelpManual); break;
        case kSkyDiaryButton: post(MainMenuIds::kDiaryEvents); break;
        case kWebSiteButton: post(MainMenuIds::kWebSite); break;
        case kLastWorkspaceButton:
            if (m_dispatcher) {
                // The payload carries the address of the global buffer as a char*, the type under
                // which the path commands look for their value.
                CmdDisp::TCmdData<char*> path(g_szLastWorkspace);
                m_dispatcher->Run(CmdDisp::CmdOpenTitledWorkspace, 4, &path, 0);
            }
            break;
        case kNewWorkspaceButton: post(MainMenuIds::kNewWorkspace); break;
        case kOpenWorkspaceButton: post(MainMenuIds::kOpenWorkspace); break;
        case kDictionaryButton: post(MainMenuIds::kDictionary); break;
        case kPhotoGalleryButton: post(MainMenuIds::kPhotoGallery); break;
        case kComeForward:
            // A hidden or disabled panel, such as one behind a modal dialog, must not take the
            // activation.
            if (IsWindowVisible() && IsWindowEnabled()) SetActiveWindow();
            break;
        case IDCANCEL:  // Escape closes the panel as "Close" does
        case kCloseButton: PostMessage(WM_CLOSE); break;
        case kLecturesButton:
            // A plain button's notification has its window handle in lParam, far above 9, so the
            // values 0 to 9 can stand for a lecture already chosen.
            if (lParam >= 0 && lParam <= 9) {
                // A pop-up button hands over the chosen lecture's index.
                post(MainMenuIds::kLectureFirst + static_cast<UINT>(lParam));
            } else {
                // A plain button: the list of the ten lectures opens under it.
                CMenu menu;
                menu.CreatePopupMenu();
                for (UINT i = 0; i < 10; ++i) {
                    CString title;
                    title.LoadString(MainMenuIds::kLectureFirst + i);
                    // Menu ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when
                    // the menu is dismissed. The third title has id 3 and is posted as 32942 + 3 -
                    // 1 = 32944.
                    menu.AppendMenu(MF_STRING, 1 + i, title);
                }
                RECT r{};
                if (HWND button = ::GetDlgItem(m_hWnd, kLecturesButton)) ::GetWindowRect(button, &r);
                UINT chosen = static_cast<UINT>(
                    ::TrackPopupMenu(menu.m_hMenu, TPM_RETURNCMD | TPM_LEFTALIGN, r.left, r.bottom, 0, m_hWnd, nullptr));
                if (chosen >= 1 && chosen <= 10) post(32942 + chosen - 1);
            }
            break;
        case kShowAtStartBox: {
            HWND box = ::GetDlgItem(m_hWnd, kShowAtStartBox);
            bool on = box && ::SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
            g_bShowWelcomeAtStart = on ? 1 : 0;
            HKEY key = nullptr;
            if (RegOpenKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
                WriteStartupCheck(key, on ? "ON" : "OFF");
                RegCloseKey(key);
            }
            break;
        }
        default: break;
    }
    return TRUE;
}

void WelcomePanel::OnDestroy() {
    // The parent is looked up while the panel's window still exists. The message is posted, not
    // sent, so the receiver handles it only after this handler has returned and can then delete
    // the panel.
    CWnd* parent = GetParent();
    if (!parent) parent = GetOwner();
    if (parent && parent->m_hWnd && ::IsWindow(parent->m_hWnd))
        parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(m_controlId), 1);
    BasePanel::OnDestroy();
}

}  // namespace QVGUI
