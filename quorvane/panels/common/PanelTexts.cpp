// Writing and reading the texts, button looks and folder states of a panel's controls.
#include "PanelTexts.h"

#include "BasePanel.h"
#include "Edit.h"
#include "ImageButton.h"
#include "MFolder.h"
#include "win/win32.h"

namespace QVGUI {

// Passes texts, button looks and folder states between a panel and its controls, which are found
// by id. Writing skips a text already shown, and otherwise clears ready and g_bEditNotify around
// the change, then restores their earlier values rather than setting them. Missing controls are
// tolerated: a button is left alone and a folder reads as 0.
void WritePanelText(BasePanel& panel, long id, const std::string& text, std::uint8_t& ready) {
    if (!::IsWindow(panel.GetSafeHwnd()))
        return;
    CWnd* control = panel.FindControl(id);
    if (control && ::IsWindow(control->GetSafeHwnd())) {
        char now[256] = {};
        control->GetWindowText(now, sizeof now);
        if (text == now)
            return;
    }
    const std::uint8_t wasReady = ready;
    const std::uint8_t notify = g_bEditNotify;
    ready = 0;
    g_bEditNotify = 0;
    panel.SetControlText(id, text.c_str());
    g_bEditNotify = notify;
    ready = wasReady;
}

std::string ReadPanelText(BasePanel& panel, long id) { return panel.GetControlText(id); }

void SetPanelButtonPressed(BasePanel& panel, long id, bool pressed) {
    if (auto* button = dynamic_cast<ImageButton*>(panel.FindControl(id))) {
        if (pressed)
            button->SetPressed();
        else
            button->SetNormal();
    }
}

long ReadFolderStates(BasePanel& panel, const long* folders, int folderCount, std::int32_t* states, int count) {
    // With too little room states is left untouched, and the return value tells the caller how
    // many entries are needed.
    if (!states || count < folderCount)
        return folderCount;
    for (int i = 0; i < folderCount; ++i) {
        auto* folder = dynamic_cast<MFolder*>(panel.FindControl(folders[i]));
        states[i] = folder && !folder->IsClosed() ? 1 : 0;
    }
    return folderCount;
}

}  // namespace QVGUI
