// QVGUI::ToolPanel: the small floating panel of a sky window on which the user picks the
// mouse tool: four latching buttons 7001-7004 (select, change direction, change zoom,
// measure), exactly one of them pressed once a tool is chosen.
//
// The sky window builds it from "media:layouts:toolpanel.ldf", asks it for the current
// tool and for the cursor to show, and saves and restores it ("ToolState"). The buttons'
// faces are cells of bitmap 181 (mapped to the system colours) lent to them.
#ifndef QVPANELS_TOOLPANEL_H
#define QVPANELS_TOOLPANEL_H

#include <cstdint>

#include "BasePanel.h"
#include "mfc/CGdiObject.h"

namespace Facetra {
class SettingsData;
}

namespace QVGUI {

// What the tool panel asks of its sky window: whether the view is held on the centre
// object (the view panel's view mode), and to let it go.
class ToolOwner {
public:
    virtual ~ToolOwner() = default;
    virtual bool IsViewModeOn() = 0;
    virtual void SetViewModeOff() = 0;
};

class ToolPanel : public BasePanel {
public:
    static constexpr long kSelect = 7001, kDirection = 7002, kZoom = 7003, kMeasure = 7004;
    static constexpr UINT kStrip = 181;

    // layout: the data path; owner: the sky window (its window the panel's host).
    ToolPanel(const char* layout, CWnd* ownerWindow, ToolOwner* owner);
    ~ToolPanel() override;

    // SelectTool: makes tool current (asking first when 7002 would leave the view mode).
    void SelectTool(long tool);
    long GetCurrentTool() const { return m_currentTool; }
    // GetToolCursor: the cursor of the current tool (null before one is chosen).
    HCURSOR GetToolCursor();
    // ShowPanel: from the user (fromOwner false) shows or hides it and keeps the choice; from
    // the owner (its window shown or hidden) acts only when the user has not hidden it.
    void ShowPanel(bool show, bool fromOwner);
    bool IsHiddenByUser() const { return m_hidden != 0; }
    void SaveState(Facetra::SettingsData& writer) const;

    int LoadBackground(int flag) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void UseOwnCaption();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;

private:
    void ReleaseAll();
    static void LoadCursors();

    std::uint8_t m_hidden = 0;
    std::int32_t m_currentTool = -1;
    ToolOwner* m_owner = nullptr;
    CWnd* m_ownerWindow = nullptr;
    CBitmap m_strip;
};

}  // namespace QVGUI

#endif  // QVPANELS_TOOLPANEL_H
