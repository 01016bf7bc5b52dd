// QVGUI::ViewPanel: the control groups, the shown-item flags and folders, and the saved
// state.
#include "ViewPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>

#include "CmdDispatcher.h"
#include "Command.h"
#include "CtrlGroup.h"
#include "Edit.h"
#include "FacetraTypes.h"
#include "ImageButton.h"
#include "LonLatSlider.h"
#include "MFolder.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "PanelStrings.h"
#include "PanelTexts.h"
#include "PayloadTypes.h"
#include "SettingsData.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "win/win32.h"
#include "ViewPanelIds.h"

namespace QVGUI {

using namespace ViewPanelIds;

namespace {

// The nine folders in the order of their states.
constexpr long kFolders[ViewPanel::kFolderCount] = {
    kViewModeFolder, kCoordinatesFolder, kDirectionControlFolder, kDirectionFolder, kDialFolder,
    kRollControlFolder, kSlopeRollFolder, kZoomControlFolder, kZoomFolder};
// The same, each folder before the folder that holds it.
constexpr long kFoldersInnerFirst[ViewPanel::kFolderCount] = {
    kDirectionControlFolder, kCoordinatesFolder, kDirectionFolder, kDialFolder, kRollControlFolder,
    kSlopeRollFolder, kZoomControlFolder, kZoomFolder, kViewModeFolder};


}  // namespace

// ------------------------------------------------------------------ groups and folders

void ViewPanel::BuildGroups() {
    // Gives -1 when the control is missing or isn't a Reanimation::Reader; bottom does the same.
    auto top = [this](long id) -> long {
        auto* reader = dynamic_cast<Reanimation::Reader*>(FindControl(id));
        return reader ? reader->GetTop() : -1;
    };
    auto bottom = [this](long id) -> long {
        auto* reader = dynamic_cast<Reanimation::Reader*>(FindControl(id));
        return reader ? reader->GetTop() + reader->GetHeight() : -1;
    };
    struct Band {
        const char* name;
        long folder;  // the group's folder, or 0
        std::vector<long> ids;
        // The height at which the group begins: the lower edge of a control above it, or 2 above
        // one of its own controls. A label with its top at 40 gives 38.
        long start;
    };
    // The names must match those in kGroupNames, because SetGroupStates reaches the groups only by
    // name.
    const Band bands[kGroupCount] = {
        {"ViewModeFldr", kViewModeFolder, {}, 2},
        {"DirectionFldr", kDirectionFolder, {}, bottom(kViewModeFolder)},
        {"CenterObj", 0, {kCentreLabel, kCentreText, kHoldButton, kCentreBox, kObjectMenuButton},
         top(kCentreLabel) - 2},
        {"Coordinates", kCoordinatesFolder, {}, bottom(kCentreBox)},
        {"ControlCoord", kDirectionControlFolder, {}, bottom(kCoordinatesFolder)},
        {"DirctionSlider", kDialFolder, {}, bottom(kDirectionFolder)},
        {"SlopeFldr", kSlopeRollFolder, {}, bottom(kDialFolder)},
        {"BasePlane", 0, {kBasePlaneLabel, kBasePlaneText, kBasePlaneMenuButton, kBasePlaneBox},
         top(kBasePlaneLabel) - 2},
        {"RollAngle", 0,
         {kRollLabel, kRollSpin, kRollMenuButton, kRollBox, kRollDegrees, kRollMinutes, kRollSeconds,
          kRollDegreesUnit, kRollMinutesUnit, kRollSecondsUnit},
         bottom(kBasePlaneBox)},
        {"ControlSlope", kRollControlFolder, {}, bottom(kRollBox)},
        {"ZoomFldr", kZoomFolder, {}, bottom(kSlopeRollFolder)},
        {"ZoomVal", 0, {kZoomLabel, kZoomEdit, kZoomSpin, kZoomMenuButton, kZoomBox}, top(kZoomBox) - 2},
        {"ControlZoom", kZoomControlFolder, {}, bottom(kZoomBox)},
    };
    std::vector<CtrlGroup> groups;
    for (const Band& band : bands) {
        CtrlGroup group;
        if (band.folder != 0) {
            // A missing folder drops just its own group; the rest are still added.
            auto* folder = dynamic_cast<MFolder*>(FindControl(band.folder));
            if (!folder)
                continue;
            group.InitFromFolder(folder, band.start, band.name);
        } else {
            group.Init(this, band.ids.data(), static_cast<int>(band.ids.size()), band.start, band.name);
        }
        groups.push_back(group);
    }
    m_groups.Add(this, groups.data(), static_cast<int>(groups.size()));
}

namespace {
// The position in this list is the index into m_groupStates, and the group numbers in
// SetGroupStates are one higher: group 11 is entry 10, "ZoomFldr".
constexpr const char* kGroupNames[ViewPanel::kGroupCount] = {
    "ViewModeFldr", "DirectionFldr", "CenterObj", "Coordinates", "ControlCoord", "DirctionSlider", "SlopeFldr",
    "BasePlane",    "RollAngle",     "ControlSlope", "ZoomFldr", "ZoomVal",      "ControlZoom"};
}

// Shows all groups and closes all folders, hides the unwanted groups from the last to the first,
// then puts the folders back. Returns 0 and changes nothing for a null list, a negative count or
// more than kGroupCount states. A shorter list sets only the first flags and the others keep their
// values.
long ViewPanel::SetGroupStates(const std::int32_t* states, int count) {
    if (!states || count < 0 || count > kGroupCount)
        return 0;
    std::int32_t folders[kFolderCount] = {};
    // Has to be read before the folders are closed below, since ApplyFolderList overwrites
    // m_folderStates with the zeros it is given.
    GetFolderStates(folders, kFolderCount);
    for (const char* name : kGroupNames)
        m_groups.Toggle(name, true);
    std::copy(states, states + count, m_groupStates);
    std::int32_t closed[kFolderCount] = {};
    ApplyFolderList(closed, kFolderCount);
    // Takes the group number counted from 1 and acts only on a zero flag, so it can be called for
    // groups that stay.
    auto hide = [this](int group) {
        if (m_groupStates[group - 1] == 0)
            m_groups.Toggle(kGroupNames[group - 1], false);
    };
    auto shown = [this](int group) { return m_groupStates[group - 1] != 0; };
    // A folder's inner groups are looked at only while the folder itself stays.
    if (!shown(11))
        hide(11);
    else
        hide(13), hide(12);
    // With flag 7 at zero only "SlopeFldr" is toggled off, and the flags of groups 8, 9 and 10
    // aren't consulted, though they stay stored in m_groupStates.
    if (!shown(7))
        hide(7);
    else
        hide(10), hide(9), hide(8);
    hide(6);
    if (!shown(2))
        hide(2);
    else
        hide(5), hide(4), hide(3);
    hide(1);
    // Folders of hidden groups are included: GetFolderStates gave their remembered states, so
    // these survive the closing above.
    ApplyFolderList(folders, kFolderCount);
    if (NavigPadWnd* pad = NavigPadWnd::PadOf(this); pad && ::IsWindow(pad->GetSafeHwnd()))
        pad->Invalidate(TRUE);
    return 1;
}

// Returns 0 only when more than kGroupCount states are asked for. A null buffer or a count below 1
// copies nothing and still returns 1.
long ViewPanel::GetGroupStates(std::int32_t* states, int count) {
    if (count > kGroupCount)
        return 0;
    if (count < 1 || !states)
        return 1;
    std::copy(m_groupStates, m_groupStates + count, states);
    return 1;
}

// Writes 1 for open and 0 for closed, in the order of kFolders. With a null or too short buffer it
// only returns the size needed, and m_folderStates isn't refreshed.
long ViewPanel::GetFolderStates(std::int32_t* states, int count) {
    if (!states || count < kFolderCount)
        return kFolderCount;
    for (int i = 0; i < kFolderCount; ++i) {
        // The test below looks at the folder's own WS_VISIBLE bit, which stays set while merely a
        // parent window is hidden, so the state is still read then.
        auto* folder = dynamic_cast<MFolder*>(FindControl(kFolders[i]));
        // A folder hidden with its group keeps the state it had while shown.
        if (folder && ::IsWindow(folder->GetSafeHwnd()) && (folder->GetStyle() & WS_VISIBLE) != 0)
            m_folderStates[i] = folder->IsClosed() ? 0 : 1;
        states[i] = folder ? m_folderStates[i] : 0;
    }
    return kFolderCount;
}

// Null states close every folder found and leave m_folderStates alone. The result tells only
// whether all nine folders exist; a missing one doesn't stop the others from being set.
bool ViewPanel::ApplyFolderList(std::int32_t* states, int count) {
    bool all = true;
    for (long id : kFolders)
        all = all && dynamic_cast<MFolder*>(FindControl(id)) != nullptr;
    // Stored before any folder moves, with every nonzero value reduced to 1.
    if (states)
        for (int i = 0; i < std::min(count, kFolderCount); ++i)
            m_folderStates[i] = states[i] ? 1 : 0;
    // Folders inside folders: a folder opens or closes only while those around it are open,
    // so all are closed inner ones first, opened outer ones first, and those to stay closed
    // closed again inner ones first.
    auto state = [&](long id) {
        // A folder beyond the given count is taken as closed, although its remembered state isn't
        // changed.
        for (int i = 0; i < std::min(count, kFolderCount); ++i)
            if (kFolders[i] == id)
                return states ? states[i] != 0 : false;
        return false;
    };
    for (long id : kFoldersInnerFirst)
        if (auto* folder = dynamic_cast<MFolder*>(FindControl(id)))
            folder->SetClosed(1);
    if (!states)
        return all;
    // Opens everything, including folders that are to end closed, so that inner ones can be set.
    // With kZoomControlFolder at 1 and kZoomFolder at 0, both are opened here and the last pass
    // closes just the zoom folder.
    for (auto it = std::rbegin(kFoldersInnerFirst); it != std::rend(kFoldersInnerFirst); ++it)
        if (auto* folder = dynamic_cast<MFolder*>(FindControl(*it)))
            folder->SetClosed(0);
    for (long id : kFoldersInnerFirst)
        if (auto* folder = dynamic_cast<MFolder*>(FindControl(id)); folder && !state(id))
            folder->SetClosed(1);
    return all;
}

// Closes one folder in each round and measures the panel again, stopping as soon as it fits.
// Returns false when no open, visible folder is left or one refuses to close; the folders closed
// by then stay closed.
bool ViewPanel::CloseFoldersToFit(long height) {
    for (;;) {
        CRect panel;
        GetWindowRect(&panel);
        if (panel.Height() <= height)
            return true;
        // The folders inside sections (the step controls, the coordinates) close first,
        // the lowest first, so that every section keeps its values in view; then the
        // sections themselves, the lowest first.
        MFolder* lowest = nullptr;
        // Pairs compare the flag first and the top edge second. A folder inside another with its
        // top at 200, {true, 200}, therefore goes before an outer one at 500, {false, 500}.
        std::pair<bool, long> lowestKey{false, 0};
        for (long id : kFolders) {
            auto* folder = dynamic_cast<MFolder*>(FindControl(id));
            if (!folder || !::IsWindow(folder->GetSafeHwnd()) || folder->IsClosed() ||
                (folder->GetStyle() & WS_VISIBLE) == 0)
                continue;
            CRect r;
            folder->GetWindowRect(&r);
            const std::pair<bool, long> key{!folder->GetEnclosingFolders().empty(), r.top};
            if (!lowest || key > lowestKey)
                lowest = folder, lowestKey = key;
        }
        // IsClosed is checked as well because a folder that stayed open would be picked again in
        // the next round, and the loop would not end.
        if (!lowest || !lowest->SetClosed(1) || !lowest->IsClosed())
            return false;
    }
}

// ------------------------------------------------------------------ saved state

void ViewPanel::SaveState(Facetra::SettingsData& writer) const {
    // These values are written as they stand when the panel has no pad with a live window.
    std::int32_t pos[4] = {100, 100, 1, 0};
    if (NavigPadWnd* pad = NavigPadWnd::PadOf(this); pad && ::IsWindow(pad->GetSafeHwnd())) {
        RECT r;
        pad->GetWindowRect(&r);
        // A window rectangle of all zeros is replaced by the remembered one for the first two
        // values, but the fourth still comes from the window. A pad at left 250, top 80 with its
        // page shown gives 250, 80, 1, 250; a zero rectangle with 300, 120 remembered gives 300,
        // 120, 1, 0.
        RECT place = r;
        if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
            place = pad->GetRememberedRect();
        pos[0] = static_cast<std::int32_t>(place.left);
        pos[1] = static_cast<std::int32_t>(place.top);
        pos[2] = IsPageHidden() ? 0 : 1;
        pos[3] = static_cast<std::int32_t>(r.left);
    }
    writer.SetField("ViewPos", pos);
    std::int32_t folders[kFolderCount] = {};
    // The cast is needed because GetFolderStates also updates m_folderStates for the visible
    // folders, so saving refreshes the remembered states.
    const_cast<ViewPanel*>(this)->GetFolderStates(folders, kFolderCount);
    writer.SetField("ViewFold", folders);
    // The flags are saved as last set, including those of inner groups whose folder is hidden.
    writer.SetField("ViewState", m_groupStates);
}

void ViewPanel::SetButtonPressed(long id, bool pressed) { SetPanelButtonPressed(*this, id, pressed); }

}  // namespace QVGUI
