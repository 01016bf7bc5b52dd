// The filter sheets: the layout-built pages the filter panel shows for one object category.
//
// QVGUI::FilterSheet ("ftst") is the base and the plain sheet: controls bound to elements
// of the view settings (check boxes, sliders, radio items, pop-up buttons) and a row of
// selection items. It hands values, the view settings and the dispatcher down to its
// members and posts every command it does not take up to its parent (the filter panel).
// QVGUI::ConstellSheet ("ctst") drives the 88 constellation check boxes (ids 200-287, in
// the constellations' order), each bound to the three elements "Patterns", "Boundaries" and
// "Labels". QVGUI::MoonSheet ("msht") swaps its moon page (scroll view 300) by the planet
// chosen with its master pop-up button 9000, one page layout per planet (field 17).
//
// Members: every child control with a layout reader; masters: the members whose reader's
// master flag is set and that are master controls. Record fields read when the record has
// at least 17 fields: 11 selection range start, 12 its length, 13 and 14 kept, 15 a list of
// ids, 16 a four-character tag (kept byte-reversed); the moon sheet's field 17 (at least 18
// fields): the page layouts, one name per planet.
#ifndef QVFILTERS_FILTERSHEET_H
#define QVFILTERS_FILTERSHEET_H

#include <cstdio>
#include <string>
#include <vector>

#include "BasePanel.h"

class FilterStateSource;

namespace QVGUI {

// MakePanel: the registry's creator of a panel class of this folder: the panel built from
// the stream with parent, its window invalidated and updated at once; null (and nothing
// kept) when the window could not be made.
template <class Panel>
CWnd* MakePanel(std::FILE* stream, CWnd* parent) {
    auto* panel = new Panel(parent, stream);
    if (!panel->m_hWnd) {
        delete panel;
        return nullptr;
    }
    panel->Invalidate();
    panel->UpdateWindow();
    return panel;
}

class FilterSheet : public BasePanel {
public:
    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    FilterSheet(CWnd* parent, std::FILE* stream, unsigned char flag = 0);
    ~FilterSheet() override;

    // SelectRadio: for an id within the selection range: the filter radio items of that id
    // are selected and every other selected one deselected; the radio buttons of that id
    // checked and every other checked one unchecked. Nothing for an id outside the range.
    void SelectRadio(long id);
    // NotifyMembers: every child control sends its state (HandleValue (0, dispatcher,
    // context, 1)).
    virtual void NotifyMembers();
    // RefreshMembers: all = false: when window is a master member, it pushes its state onto
    // its dependants (a master radio makes every master do so) and the answer is true;
    // all = true: every master member does so (true).
    bool RefreshMembers(CWnd* window, bool all);

    // ---- Reader operations
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long context, long flag) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    void PropagateContext(long value) override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    long RangeStart() const { return m_rangeStart; }
    long RangeLength() const { return m_rangeLength; }
    const std::vector<long>& Ids() const { return m_ids; }
    const std::vector<CWnd*>& Members();
    FilterStateSource* Data() const { return m_data; }
    long ContextValue() const { return m_contextValue; }

protected:
    static Reanimation::Reader* ReaderOf(CWnd* window);
    // ControlOf: the control a command names: the window in lParam when it is a child of
    // the sheet, else the control of the id.
    CWnd* ControlOf(UINT id, LPARAM lParam);
    bool IsMasterMember(CWnd* window);
    // WireMembers: the masters find their dependants among the members and the page of the
    // first scroll view; every other member runs its after-create step.
    void WireMembers();
    // PostToParent: the command goes on to the filter panel.
    void PostToParent(WPARAM wParam, LPARAM lParam);
    // SelectAndRefresh: the first steps of a command: the radio logic of the selection
    // range, then the control the command names (into control); true when it is a master
    // member that pushed its state onto its dependants (the command is done).
    bool SelectAndRefresh(UINT id, LPARAM lParam, CWnd*& control);

    unsigned char m_flag = 0;
    std::vector<CWnd*> m_members;
    bool m_membersBuilt = false;
    long m_rangeStart = 0;
    long m_rangeLength = 0;
    long m_field13 = 0;
    long m_field14 = 0;
    std::vector<long> m_ids;  // field 15
    char m_tag[4] = {};       // field 16, byte-reversed
    FilterStateSource* m_data = nullptr;
    long m_contextValue = 0;
};

class ConstellSheet : public FilterSheet {
public:
    static constexpr long kFirstConstellation = 200;
    static constexpr long kLastConstellation = 287;

    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    ConstellSheet(CWnd* parent, std::FILE* stream);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;

private:
    static bool IsConstellation(long id) { return id >= kFirstConstellation && id <= kLastConstellation; }
};

class MoonSheet : public FilterSheet {
public:
    static constexpr UINT kMasterButton = 9000;
    static constexpr long kPageView = 300;

    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    MoonSheet(CWnd* parent, std::FILE* stream);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;

    const std::vector<std::string>& PageLayouts() const { return m_pages; }

private:
    // ShowPlanet: the moon page of planet n into view 300 and "MoonMaster" = n to the
    // engine. False when the list has no name n (the caller forwards the command).
    bool ShowPlanet(long n);

    std::vector<std::string> m_pages;  // field 17
};

}  // namespace QVGUI

#endif  // QVFILTERS_FILTERSHEET_H
