// The navigation-pad customisation dialog and its three pages.
#include "NPCustomPanel.h"

#include <algorithm>

#include "ClassCreatorTable.h"
#include "NavigPadWnd.h"
#include "PanelFlags.h"
#include "Reader.h"
#include "TabControl.h"
#include "mfc/CDialog.h"
#include "win/win32.h"

namespace QVGUI {

namespace {

// The controls of the layouts "NPCust.ldt", "NPCustTime.ldt", "NPCustLoc.ldt" and
// "NPCustView.ldt" (their lines name these constants): the dialog's buttons and tabs, the
// pages and their check boxes, one a part of a panel.
constexpr long kOkButton = 2001, kApplyButton = 2002, kCancelButton = 2003, kPagesTab = 2100;
constexpr long kTimePage = 3001, kLocationPage = 3002, kViewPage = 3003;
// These ids only find the boxes. The place of a flag in its array comes from the order of the
// lists in the page constructors below.
constexpr long kDateTimeBox = 3101, kDateFieldsBox = 3102, kAdjustmentsBox = 3103, kTimeControlBox = 3110;
constexpr long kTimeLinkingBox = 3120, kFollowSystemTimeBox = 3121, kSynchronizeBox = 3122;
constexpr long kLocationModeBox = 3201, kModeMenuBox = 3202, kCentreObjectBox = 3203, kPositionBox = 3211;
constexpr long kSpecialPointsBox = 3212, kLocationCoordinatesBox = 3213, kCoordinateStepsBox = 3214;
constexpr long kPositionDialBox = 3218, kDistanceBox = 3221, kDistanceValueBox = 3222, kDistanceStepsBox = 3223;
constexpr long kViewModeBox = 3301, kDirectionBox = 3311, kDirectionObjectBox = 3312, kViewCoordinatesBox = 3313;
constexpr long kDirectionStepsBox = 3314, kDirectionDialBox = 3318, kSlopeRollBox = 3321, kSlopeBox = 3322;
constexpr long kRollBox = 3323, kRotationStepsBox = 3324, kZoomBox = 3331, kFieldOfViewBox = 3332, kZoomStepsBox = 3333;

// Indexed by slot, as are m_pages, m_panels and the local arrays further down, which are written
// out as time, location, view. The three slot constants must therefore stay 0, 1 and 2 in that
// order.
constexpr int kFlagCounts[3] = {NPCustomPanel::kTimeFlags, NPCustomPanel::kLocFlags, NPCustomPanel::kViewFlags};

// The kind of a panel by the number of flags it takes: the view panel takes 13, the
// location panel 11, the time panel 7 (each refuses more than its own).
int SlotOf(PanelFlags* panel) {
    std::int32_t probe[NPCustomPanel::kViewFlags] = {};
    // The largest count goes first, because a panel refuses only counts above its own: a view
    // panel asked for 7 flags first could pass for a time panel. A location panel refuses 13, then
    // answers to 11.
    for (int slot : {NPCustomPanel::kView, NPCustomPanel::kLocation, NPCustomPanel::kTime})
        if (panel->GetFlags(probe, kFlagCounts[slot]) != 0)
            return slot;
    return -1;
}

}  // namespace

// ------------------------------------------------------------------ pages

CustomPage::CustomPage(CWnd* parent, std::FILE* stream, std::vector<long> boxes, std::vector<Dependency> dependencies,
                       int slot)
    : BasePanel(parent, stream), m_boxes(std::move(boxes)), m_dependencies(std::move(dependencies)) {
    // The page's tab control and the dialog that holds it.
    if (CWnd* tab = GetParent())
        if (auto* dialog = dynamic_cast<NPCustomPanel*>(tab->GetParent()))
            dialog->RegisterPage(slot, this);
    m_ready = true;
}

// A box that is missing or has no window counts as unchecked. The const_cast is there only because
// FindControl is not const.
bool CustomPage::Checked(long id) const {
    CWnd* box = const_cast<CustomPage*>(this)->FindControl(id);
    return box && ::IsWindow(box->GetSafeHwnd()) && box->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool CustomPage::Enabled(long id) const {
    CWnd* box = const_cast<CustomPage*>(this)->FindControl(id);
    return box && ::IsWindow(box->GetSafeHwnd()) && box->IsWindowEnabled();
}

// Changes the mark alone; keeping parent and children in step is left to the caller.
void CustomPage::SetChecked(long id, bool checked) {
    if (CWnd* box = FindControl(id); box && ::IsWindow(box->GetSafeHwnd()))
        box->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CustomPage::SetEnabled(long id, bool enabled) {
    if (CWnd* box = FindControl(id); box && ::IsWindow(box->GetSafeHwnd()))
        box->EnableWindow(enabled ? TRUE : FALSE);
}

// Shows one flag per box, so flags must hold at least as many entries as m_boxes, in the same
// order.
void CustomPage::ShowFlags(const std::int32_t* flags) {
    const bool ready = m_ready;
    // Commands that arrive while the boxes are being set skip the parent and child rules in
    // OnCommand, which would otherwise alter the flags being shown.
    m_ready = false;
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        SetChecked(m_boxes[i], flags[i] != 0);
    // Runs after all the marks are set, since a child's state follows its parent's mark. A child
    // under an unchecked parent keeps its own mark but is disabled.
    for (const Dependency& d : m_dependencies)
        for (long child : d.children)
            SetEnabled(child, Checked(d.parent));
    m_ready = ready;
}

// A box counts only when checked and enabled. If the date and time box is unchecked while its two
// children keep their marks, the first three flags read 0, 0, 0, and checking the parent again
// brings the children's old choice back.
void CustomPage::ReadFlags(std::int32_t* flags) const {
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        flags[i] = Checked(m_boxes[i]) && Enabled(m_boxes[i]) ? 1 : 0;
}

BOOL CustomPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_ready)
        return BasePanel::OnCommand(wParam, lParam);
    const long id = LOWORD(wParam);
    // The first group that holds the id settles the command; a box in no group goes on to
    // BasePanel.
    for (const Dependency& d : m_dependencies) {
        if (id == d.parent) {
            if (Checked(id) && Enabled(id)) {
                bool any = false;
                for (long child : d.children) {
                    SetEnabled(child, true);
                    any = any || Checked(child);
                }
                // A parent checked with no child marked would stand for an empty group, so all its
                // children are checked.
                if (!any)
                    for (long child : d.children)
                        SetChecked(child, true);
            } else if (!Checked(id)) {
                // Only disabled, not unchecked, so that the choice survives until the parent is
                // checked again.
                for (long child : d.children)
                    SetEnabled(child, false);
            }
            return TRUE;
        }
        if (std::find(d.children.begin(), d.children.end(), id) != d.children.end()) {
            // Needed because the branch below can clear the parent and leave the children enabled:
            // checking one of them then has to bring the parent back.
            if (Checked(id) && Enabled(id))
                SetChecked(d.parent, true);
            const bool any = std::any_of(d.children.begin(), d.children.end(),
                                         [this](long child) { return Checked(child) && Enabled(child); });
            // Unchecking the last child clears the parent too. The children stay enabled, so the
            // group can be revived from either side.
            if (!any)
                SetChecked(d.parent, false);
            return TRUE;
        }
    }
    return BasePanel::OnCommand(wParam, lParam);
}

// The first list gives the flag order, 0 to 6, and its length must equal kTimeFlags or ReadPages
// skips the page. The second list names the groups, parent first; the time control box, flag 3,
// belongs to none.
TimeCustomPanel::TimeCustomPanel(CWnd* parent, std::FILE* stream)
    : CustomPage(parent, stream,
                 {kDateTimeBox, kDateFieldsBox, kAdjustmentsBox, kTimeControlBox, kTimeLinkingBox, kFollowSystemTimeBox,
                  kSynchronizeBox},
                 {{kDateTimeBox, {kDateFieldsBox, kAdjustmentsBox}},
                  {kTimeLinkingBox, {kFollowSystemTimeBox, kSynchronizeBox}}},
                 NPCustomPanel::kTime) {}

// Eleven boxes for flags 0 to 10, with groups headed by flags 0, 3 and 8. The position dial, flag
// 7, stands alone.
LocCustomPanel::LocCustomPanel(CWnd* parent, std::FILE* stream)
    : CustomPage(parent, stream,
                 {kLocationModeBox, kModeMenuBox, kCentreObjectBox, kPositionBox, kSpecialPointsBox,
                  kLocationCoordinatesBox, kCoordinateStepsBox, kPositionDialBox, kDistanceBox, kDistanceValueBox,
                  kDistanceStepsBox},
                 {{kLocationModeBox, {kModeMenuBox, kCentreObjectBox}},
                  {kPositionBox, {kSpecialPointsBox, kLocationCoordinatesBox, kCoordinateStepsBox}},
                  {kDistanceBox, {kDistanceValueBox, kDistanceStepsBox}}},
                 NPCustomPanel::kLocation) {}

// Thirteen boxes for flags 0 to 12, with groups headed by flags 1, 6 and 10. The view mode, flag
// 0, and the direction dial, flag 5, stand alone.
ViewCustomPanel::ViewCustomPanel(CWnd* parent, std::FILE* stream)
    : CustomPage(parent, stream,
                 {kViewModeBox, kDirectionBox, kDirectionObjectBox, kViewCoordinatesBox, kDirectionStepsBox,
                  kDirectionDialBox, kSlopeRollBox, kSlopeBox, kRollBox, kRotationStepsBox, kZoomBox, kFieldOfViewBox,
                  kZoomStepsBox},
                 {{kDirectionBox, {kDirectionObjectBox, kViewCoordinatesBox, kDirectionStepsBox}},
                  {kSlopeRollBox, {kSlopeBox, kRollBox, kRotationStepsBox}},
                  {kZoomBox, {kFieldOfViewBox, kZoomStepsBox}}},
                 NPCustomPanel::kView) {}

// ------------------------------------------------------------------ the dialog

void NPCustomPanel::RegisterClasses() {
    ClassCreatorTable::Provide(Reanimation::FourCC("npcz"), &NPCustomPanel::FromLayout);
    ClassCreatorTable::Provide(Reanimation::FourCC("tpcz"), &TimeCustomPanel::FromLayout);
    ClassCreatorTable::Provide(Reanimation::FourCC("lpcz"), &LocCustomPanel::FromLayout);
    ClassCreatorTable::Provide(Reanimation::FourCC("vpcz"), &ViewCustomPanel::FromLayout);
}

// The order matters: Open needs both the pages and m_sky, and m_ready comes last so that earlier
// commands go to BasePanel.
NPCustomPanel::NPCustomPanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    // The pages were made with the window, before this object was whole: find them now.
    if (auto* tab = dynamic_cast<TabControl*>(FindControl(kPagesTab))) {
        const struct {
            int slot;
            int id;
        } pages[] = {{kTime, kTimePage}, {kLocation, kLocationPage}, {kView, kViewPage}};
        for (const auto& p : pages)
            if (auto* page = dynamic_cast<CustomPage*>(tab->FindPageById(p.id)))
                m_pages[p.slot] = page;
    }
    // The sky window: the owner of the dialog the panel is built in.
    if (CWnd* dialog = GetParent()) {
        m_sky = dialog->GetParent();
        if (!m_sky)
            m_sky = CWnd::FromHandle(::GetWindow(dialog->GetSafeHwnd(), GW_OWNER));
    }
    Open();
    // While the base constructor runs, a virtual call cannot reach this class's OnSize, so the
    // dialog is fitted to the panel by hand here.
    if (::IsWindow(m_hWnd)) {
        RECT r;
        GetWindowRect(&r);
        OnSize(SIZE_RESTORED, r.right - r.left, r.bottom - r.top);
    }
    m_ready = true;
}

// Called by a page's constructor. Pages made while the dialog's base is still being built fail the
// cast there, and the dialog's constructor finds them instead.
void NPCustomPanel::RegisterPage(int slot, CustomPage* page) {
    if (slot >= 0 && slot < 3)
        m_pages[slot] = page;
}

void NPCustomPanel::OnSize(UINT type, int cx, int cy) {
    BasePanel::OnSize(type, cx, cy);
    // The modal panel around the dialog takes the dialog's size as its client area.
    CWnd* dialog = GetParent();
    if (!dialog || !::IsWindow(dialog->GetSafeHwnd()) || cx <= 0 || cy <= 0)
        return;
    RECT window, client;
    dialog->GetWindowRect(&window);
    dialog->GetClientRect(&client);
    // Adds the frame's thickness to the wanted client size: a dialog 306 wide with a client area
    // of 300 has 6 of frame, so cx = 400 asks for 406.
    const int width = cx + (window.right - window.left) - (client.right - client.left);
    const int height = cy + (window.bottom - window.top) - (client.bottom - client.top);
    // Acting only on a real difference ends the round if resizing the dialog leads back here.
    if (width != window.right - window.left || height != window.bottom - window.top)
        dialog->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Finds the panels of this sky window's pads, reads their flags into the current and opening
// arrays and shows them on the pages.
void NPCustomPanel::Open() {
    for (NavigPadWnd* pad : NavigPadWnd::Pads()) {
        if (pad->GetOwnerWindow() != m_sky)
            continue;
        std::vector<CWnd*> pages;
        for (const TabControlItem& item : pad->m_items)
            pages.push_back(item.page);
        // Hidden pages are searched as well, since a panel missing from the tabs still has flags
        // to edit.
        for (const TabControlItem& item : pad->HiddenPages())
            pages.push_back(item.page);
        for (CWnd* page : pages)
            if (auto* panel = dynamic_cast<PanelFlags*>(page)) {
                const int slot = SlotOf(panel);
                // The first panel found of each kind is kept; later ones are ignored.
                if (slot >= 0 && !m_panels[slot])
                    m_panels[slot] = panel;
            }
    }
    std::int32_t* current[3] = {m_time, m_loc, m_view};
    std::int32_t* opening[3] = {m_timeOpen, m_locOpen, m_viewOpen};
    for (int slot = 0; slot < 3; ++slot) {
        // With no panel of a kind, its page shows every box checked.
        std::fill(current[slot], current[slot] + kFlagCounts[slot], 1);
        if (m_panels[slot])
            m_panels[slot]->GetFlags(current[slot], kFlagCounts[slot]);
        // The opening copy is what Cancel gives back; nothing after this changes it.
        std::copy(current[slot], current[slot] + kFlagCounts[slot], opening[slot]);
        if (m_pages[slot])
            m_pages[slot]->ShowFlags(current[slot]);
    }
    m_opened = true;
}

// ReadFlags writes one entry per box, so the count check keeps it inside the array. A slot without
// a matching page keeps the flags it had.
void NPCustomPanel::ReadPages() {
    std::int32_t* current[3] = {m_time, m_loc, m_view};
    for (int slot = 0; slot < 3; ++slot)
        if (m_pages[slot] && m_pages[slot]->BoxCount() == kFlagCounts[slot])
            m_pages[slot]->ReadFlags(current[slot]);
}

// Sets the flags between the two ShowAllOf calls, which must stay paired. Kinds without a panel
// are skipped.
void NPCustomPanel::GiveFlags(const std::int32_t* time, const std::int32_t* loc, const std::int32_t* view) {
    NavigPadWnd::ShowAllOf(m_sky, false);
    const std::int32_t* flags[3] = {time, loc, view};
    for (int slot = 0; slot < 3; ++slot)
        if (m_panels[slot])
            m_panels[slot]->SetFlags(flags[slot], kFlagCounts[slot]);
    NavigPadWnd::ShowAllOf(m_sky, true);
}

BOOL NPCustomPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Ids outside the range from OK to the tab control go to BasePanel, as does everything before
    // the constructor is done; unused ids inside it reach the default case.
    if (!m_ready || id < kOkButton || id > kPagesTab)
        return BasePanel::OnCommand(wParam, lParam);
    auto end = [this](int code) {
        if (auto* dialog = dynamic_cast<CDialog*>(GetParent()))
            dialog->EndDialog(code);
    };
    switch (id) {
        case kOkButton:
        case kApplyButton:
            // Must come before GiveFlags, which passes on the arrays filled here.
            ReadPages();
            GiveFlags(m_time, m_loc, m_view);
            if (id == kOkButton)
                end(kOkButton);
            return TRUE;
        case kCancelButton:
            // Hands back the opening flags, so changes already given out with Apply are undone
            // too.
            GiveFlags(m_timeOpen, m_locOpen, m_viewOpen);
            end(kCancelButton);
            return TRUE;
        case kPagesTab: {
            // For the tab control, lParam is compared with the pages' window handles to find the
            // slot; the pads then select the panel of the same kind.
            const HWND pageWindow = reinterpret_cast<HWND>(lParam);
            for (int slot = 0; slot < 3; ++slot)
                if (m_pages[slot] && m_pages[slot]->GetSafeHwnd() == pageWindow && m_panels[slot])
                    if (auto* panel = dynamic_cast<CWnd*>(m_panels[slot])) {
                        NavigPadWnd::SelectPage(m_sky, panel);
                        if (NavigPadWnd* pad = NavigPadWnd::PadOf(panel))
                            pad->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                    }
            return TRUE;
        }
        default: return BasePanel::OnCommand(wParam, lParam);
    }
}

}  // namespace QVGUI
