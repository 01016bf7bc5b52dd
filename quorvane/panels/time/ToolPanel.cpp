// QVGUI::ToolPanel: the mouse tools of a sky window.
#include "ToolPanel.h"

#include "ImageButton.h"
#include "PanelStrings.h"
#include "SettingsData.h"
#include "win/win32.h"

namespace QVGUI {

namespace {

// The seven cursors, loaded once for every tool panel: 104, 164, 157, 159, 184, 186, 185.
struct Cursors {
    // Set after the loads whether or not each succeeded, so a cursor that failed stays null and is
    // not tried again by the next panel.
    bool loaded = false;
    HCURSOR select = nullptr, spare = nullptr, zoom = nullptr, zoomOut = nullptr, hand = nullptr,
            grab = nullptr, measure = nullptr;
};
Cursors g_cursors;

// LoadCursor returns shared cursors, which must not be destroyed, so no panel frees them.
HCURSOR Load(UINT id) { return ::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(id)); }

// The high bit of GetKeyState means the key is down; the low bit is its toggle state and is masked
// out.
bool AltDown() { return (::GetKeyState(VK_MENU) & 0x8000) != 0; }
bool LeftDown() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

}  // namespace

void ToolPanel::LoadCursors() {
    if (g_cursors.loaded)
        return;
    g_cursors.select = Load(104);
    g_cursors.spare = Load(164);
    g_cursors.zoom = Load(157);
    g_cursors.zoomOut = Load(159);
    g_cursors.hand = Load(184);
    g_cursors.grab = Load(186);
    g_cursors.measure = Load(185);
    g_cursors.loaded = true;
}

// No tool is chosen here: m_currentTool stays -1 and GetToolCursor returns null until SelectTool
// is called.
ToolPanel::ToolPanel(const char* layout, CWnd* ownerWindow, ToolOwner* owner)
    : BasePanel(ownerWindow, layout), m_owner(owner), m_ownerWindow(ownerWindow) {
    m_currentTool = -1;
    UseOwnCaption();
    LoadBackground(1);
    LoadCursors();
    m_hidden = 0;
}

ToolPanel::~ToolPanel() = default;

// The palette draws its own small caption, as the navigation pad does: a window manager's
// title bar, with buttons of its own, would make it taller than its place above the filter
// panel. Its buttons keep their room: the window grows by the caption.
void ToolPanel::UseOwnCaption() {
    if (!::IsWindow(m_hWnd))
        return;
    CRect before;
    GetClientRect(&before);
    qvwin::UseOwnFrame(m_hWnd);
    CRect after, window;
    GetClientRect(&after);
    GetWindowRect(&window);
    // Adds what the client area lost to the window's size. If its height fell from 60 to 44, a
    // window 86 high becomes 102. SWP_NOMOVE makes the zero position ignored.
    SetWindowPos(nullptr, 0, 0, window.Width() + before.Width() - after.Width(),
                 window.Height() + before.Height() - after.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ToolPanel::LoadBackground(int flag) {
    if (flag == 0)
        return 1;
    // The new bitmap is made before the old one is deleted, so a failure returns 0 with the former
    // strip still in use.
    HBITMAP mapped = ::CreateMappedBitmap(::GetModuleHandle(nullptr), kStrip, 0, nullptr, 0);
    if (!mapped)
        return 0;
    m_strip.DeleteObject();
    m_strip.Attach(mapped);
    for (CWnd* control : m_controls)
        if (auto* reader = dynamic_cast<Reanimation::Reader*>(control)) {
            const std::uint32_t code = reader->GetClassCode();
            // The buttons get the address of the member, not a handle of their own, so m_strip has
            // to live as long as they use it.
            if (code == Reanimation::FourCC("sipb") || code == Reanimation::FourCC("sppb"))
                reader->SetAuxValue(&m_strip);
        }
    return 1;
}

// Relies on the four tool ids being consecutive. It changes the buttons' look and leaves
// m_currentTool alone.
void ToolPanel::ReleaseAll() {
    for (long id = kSelect; id <= kMeasure; ++id)
        if (auto* button = dynamic_cast<ImageButton*>(FindControl(id)))
            button->SetNormal();
}

BOOL ToolPanel::OnCommand(WPARAM wParam, LPARAM) {
    const long id = LOWORD(wParam);
    if (id >= kSelect && id <= kMeasure) {
        ReleaseAll();
        SelectTool(id);
        return TRUE;
    }
    return FALSE;
}

void ToolPanel::SelectTool(long tool) {
    if (tool == m_currentTool)
        return;
    // Changing direction and the view mode exclude each other, so the user is asked first. Yes
    // ends the view mode and goes on with the tool; any other answer falls back to select. As the
    // test for the current tool is already past, the select button is pressed again even if it was
    // current.
    if (tool == kDirection && m_owner && m_owner->IsViewModeOn()) {
        const int answer = ::MessageBox(nullptr, SharedText(5040), SharedText(5041),
                                        MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
        if (answer == IDYES) {
            m_owner->SetViewModeOff();
        } else {
            if (auto* button = dynamic_cast<ImageButton*>(FindControl(kDirection)))
                button->CancelPress();
            tool = kSelect;
        }
    }
    // A tool with no button in the layout, such as one from an unknown id, becomes select.
    if (!dynamic_cast<ImageButton*>(FindControl(tool)))
        tool = kSelect;
    ReleaseAll();
    if (auto* button = dynamic_cast<ImageButton*>(FindControl(tool)))
        button->SetPressed();
    m_currentTool = static_cast<std::int32_t>(tool);
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

// Not a mere query: if the view mode came on while the direction tool was current, this switches
// to select. SelectTool asks nothing then, since its question belongs to kDirection.
HCURSOR ToolPanel::GetToolCursor() {
    switch (m_currentTool) {
        case kSelect: return g_cursors.select;
        case kDirection:
            if (m_owner && m_owner->IsViewModeOn()) {
                SelectTool(kSelect);
                return g_cursors.select;
            }
            return LeftDown() ? g_cursors.grab : g_cursors.hand;
        case kZoom: return AltDown() ? g_cursors.zoomOut : g_cursors.zoom;
        case kMeasure: return g_cursors.measure;
        default: return nullptr;
    }
}

// The owner's calls never change m_hidden. A panel hidden along with its window comes back with
// it, while one the user hid stays hidden until shown with fromOwner false.
void ToolPanel::ShowPanel(bool show, bool fromOwner) {
    if (fromOwner) {
        if (m_hidden)
            return;
    } else {
        m_hidden = show ? 0 : 1;
    }
    if (::IsWindow(m_hWnd))
        ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ToolPanel::SaveState(Facetra::SettingsData& writer) const {
    RECT r{0, 0, 0, 0};
    if (::IsWindow(m_hWnd))
        GetWindowRect(&r);
    // The order is left, top, shown (the inverse of m_hidden) and tool. The position is in screen
    // coordinates, and is 0, 0 if there is no window.
    const std::int32_t state[4] = {static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top),
                                   m_hidden ? 0 : 1, m_currentTool};
    writer.SetField("ToolState", state);
}

LRESULT ToolPanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Key presses go to the sky window, so its keys still work while the palette has the focus.
    // They are posted, so this call does not wait for them to be handled.
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && m_ownerWindow && ::IsWindow(m_ownerWindow->GetSafeHwnd())) {
        m_ownerWindow->PostMessage(msg, wParam, lParam);
        return 0;
    }
    return BasePanel::WindowProc(msg, wParam, lParam);
}

void ToolPanel::OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, hence the mask. Closing hides the
    // window instead of destroying it and counts as the user's choice, as ShowPanel(false, false)
    // does.
    if ((id & 0xFFF0) == SC_CLOSE) {
        ShowWindow(SW_HIDE);
        m_hidden = 1;
        return;
    }
    BasePanel::OnSysCommand(id, lParam);
}

}  // namespace QVGUI
