// The navigation-pad customisation: which parts of a sky window's time, location and view
// panels are shown.
//
// QVGUI::NPCustomPanel ("npcz") is the content of a modal panel built from
// "media:layouts:NPCust.ldf" on the sky window: a tab control (2100) with three pages of
// check boxes, QVGUI::TimeCustomPanel ("tpcz", 7 boxes), QVGUI::LocCustomPanel ("lpcz", 11)
// and QVGUI::ViewCustomPanel ("vpcz", 13), each registering itself with the dialog when the
// layout reader makes it. The dialog reads each panel's flags when it opens (the panels of
// the sky window's navigation pads, through their PanelFlags) and writes them back on OK
// (2001) or Apply (2002); Cancel (2003) gives back the flags read at opening. A box that is
// a parent in its page's dependencies enables its children; a disabled box counts as 0.
#ifndef QVPANELS_NPCUSTOMPANEL_H
#define QVPANELS_NPCUSTOMPANEL_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "BasePanel.h"

namespace QVGUI {

class PanelFlags;
class NPCustomPanel;

// One page of check boxes: the box ids in flag order and the parent-children dependencies.
class CustomPage : public BasePanel {
public:
    struct Dependency {
        long parent;
        std::vector<long> children;
    };
    CustomPage(CWnd* parent, std::FILE* stream, std::vector<long> boxes, std::vector<Dependency> dependencies,
               int slot);

    // Checks the boxes from flags and greys the children of unchecked parents.
    void ShowFlags(const std::int32_t* flags);
    // The boxes as flags (a disabled box counts as 0).
    void ReadFlags(std::int32_t* flags) const;
    int BoxCount() const { return static_cast<int>(m_boxes.size()); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    bool Checked(long id) const;
    bool Enabled(long id) const;
    void SetChecked(long id, bool checked);
    void SetEnabled(long id, bool enabled);

    std::vector<long> m_boxes;
    std::vector<Dependency> m_dependencies;
    bool m_ready = false;
};

class TimeCustomPanel : public CustomPage {
public:
    TimeCustomPanel(CWnd* parent, std::FILE* stream);
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) { return new TimeCustomPanel(parent, stream); }
};

class LocCustomPanel : public CustomPage {
public:
    LocCustomPanel(CWnd* parent, std::FILE* stream);
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) { return new LocCustomPanel(parent, stream); }
};

class ViewCustomPanel : public CustomPage {
public:
    ViewCustomPanel(CWnd* parent, std::FILE* stream);
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) { return new ViewCustomPanel(parent, stream); }
};

class NPCustomPanel : public BasePanel {
public:
    static constexpr int kTimeFlags = 7, kLocFlags = 11, kViewFlags = 13;
    enum Slot { kTime = 0, kLocation = 1, kView = 2 };

    NPCustomPanel(CWnd* parent, std::FILE* stream);
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) { return new NPCustomPanel(parent, stream); }
    // RegisterClasses: the creators of "npcz", "tpcz", "lpcz" and "vpcz" in the class registry.
    static void RegisterClasses();

    // A page registers itself when the layout reader makes it.
    void RegisterPage(int slot, CustomPage* page);
    CustomPage* GetPage(int slot) const { return m_pages[slot]; }
    // The panel of the sky window whose flags a page shows (null when it has none).
    PanelFlags* GetPanel(int slot) const { return m_panels[slot]; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void Open();
    void GiveFlags(const std::int32_t* time, const std::int32_t* loc, const std::int32_t* view);
    void ReadPages();

    CustomPage* m_pages[3] = {nullptr, nullptr, nullptr};
    CWnd* m_sky = nullptr;
    PanelFlags* m_panels[3] = {nullptr, nullptr, nullptr};
    std::int32_t m_time[kTimeFlags] = {}, m_view[kViewFlags] = {}, m_loc[kLocFlags] = {};
    std::int32_t m_timeOpen[kTimeFlags] = {}, m_viewOpen[kViewFlags] = {}, m_locOpen[kLocFlags] = {};
    bool m_opened = false;
    bool m_ready = false;
};

}  // namespace QVGUI

#endif  // QVPANELS_NPCUSTOMPANEL_H
