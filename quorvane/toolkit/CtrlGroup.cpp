// QVGUI::CtrlGroup: a named set of a panel's controls that collapses and expands.
#include "CtrlGroup.h"

#include <algorithm>

#include "BasePanel.h"
#include "MFolder.h"

namespace QVGUI {

namespace {

Reanimation::Reader* ReaderOf(CWnd* wnd) { return dynamic_cast<Reanimation::Reader*>(wnd); }

// The panel's control of id: its dialog item, else (a control since put into a frame) the
// control of its list.
CWnd* ControlOf(BasePanel* panel, long id) {
    if (::IsWindow(panel->GetSafeHwnd()))
        if (HWND item = ::GetDlgItem(panel->GetSafeHwnd(), static_cast<int>(id)))
            return CWnd::FromHandle(item);
    return panel->FindControl(id);
}

void Resolve(std::vector<CWnd*>& to, const std::vector<std::int32_t>& ids, BasePanel* panel) {
    for (std::int32_t id : ids)
        if (CWnd* wnd = ControlOf(panel, id); wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd()))
            to.push_back(wnd);
}

}  // namespace

CtrlGroup::CtrlGroup() = default;
CtrlGroup::~CtrlGroup() = default;

long CtrlGroup::Init(BasePanel* panel, const long* ids, int count, long topEdge, const char* groupName) {
    name = groupName != nullptr ? groupName : "";
    top = bottom = static_cast<std::int32_t>(topEdge);
    if (panel == nullptr)
        return bottom;
    for (int i = 0; i < count; ++i) {
        memberIds.push_back(static_cast<std::int32_t>(ids[i]));
        if (Reanimation::Reader* r = ReaderOf(ControlOf(panel, ids[i])))
            bottom = std::max(bottom, static_cast<std::int32_t>(r->GetTop() + r->GetHeight()));
    }
    for (CWnd* c : panel->GetControls()) {
        Reanimation::Reader* r = ReaderOf(c);
        if (r == nullptr)
            continue;
        if (auto* folder = dynamic_cast<MFolder*>(c))
            if (r->GetTop() < top && r->GetTop() + r->GetHeight() > bottom)
                folders.push_back(folder);
        if (r->GetTop() >= bottom)
            belowIds.push_back(static_cast<std::int32_t>(r->GetControlId()));
    }
    ResolveControls(panel);
    return bottom;
}

long CtrlGroup::InitFromFolder(MFolder* folder, long topEdge, const char* groupName) {
    name = groupName != nullptr ? groupName : "";
    top = static_cast<std::int32_t>(topEdge);
    if (folder == nullptr) {
        bottom = top;
        return bottom;
    }
    bottom = static_cast<std::int32_t>(folder->GetBottom());
    for (long id : folder->GetInsideIds())
        memberIds.push_back(static_cast<std::int32_t>(id));
    memberIds.push_back(static_cast<std::int32_t>(folder->GetControlId()));
    folders = folder->GetEnclosingFolders();
    for (long id : folder->GetBelowIds())
        belowIds.push_back(static_cast<std::int32_t>(id));
    if (auto* panel = dynamic_cast<BasePanel*>(folder->GetParent()))
        ResolveControls(panel);
    return bottom;
}

void CtrlGroup::ResolveControls(BasePanel* panel) {
    if (panel == nullptr)
        return;
    Resolve(members, memberIds, panel);
    Resolve(below, belowIds, panel);
}

bool CtrlGroup::Expand(BasePanel* panel) { return Fold(panel, true); }
bool CtrlGroup::Collapse(BasePanel* panel) { return Fold(panel, false); }

// The innermost of the group's enclosing folders that is closed (the one whose top is
// lowest), or null when all are open.
MFolder* CtrlGroup::ClosedFolder() const {
    MFolder* closed = nullptr;
    for (MFolder* f : folders)
        if (f->IsClosed() != 0 && (closed == nullptr || f->GetTop() > closed->GetTop()))
            closed = f;
    return closed;
}

bool CtrlGroup::Fold(BasePanel* panel, bool expand) {
    if ((expanded != 0) == expand)
        return false;
    for (MFolder* f : folders)
        if (f->m_shown == 0)
            return false;  // the group keeps its state
    expanded = expand ? 1 : 0;
    const long d = expand ? Height() : -Height();
    for (CWnd* c : members)
        if (Reanimation::Reader* r = ReaderOf(c)) {
            if (expand)
                r->Show();
            else
                r->Hide();
        }
    // Inside a closed folder only what the folder holds moves, and the folder's open height
    // changes; its header, the controls below it and the panel stay, or they would move a
    // second time when the folder opens.
    MFolder* closed = ClosedFolder();
    const auto inClosed = [closed](CWnd* c) {
        const std::vector<CWnd*>& inside = closed->GetInsideControls();
        return std::find(inside.begin(), inside.end(), c) != inside.end();
    };
    for (CWnd* c : below)
        if (Reanimation::Reader* r = ReaderOf(c); r != nullptr && (closed == nullptr || inClosed(c)))
            r->ShiftBy(d, true, false, true);
    for (MFolder* f : folders) {
        if (f == closed)
            f->AddFullHeight(d);
        else if (closed == nullptr || inClosed(f))
            f->ShiftBy(d, false, true, true);
    }
    if (panel != nullptr) {
        panel->RaiseControls();
        if (closed == nullptr)
            panel->GrowHeight(d);
        if (::IsWindow(panel->GetSafeHwnd()))
            panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return true;
}

}  // namespace QVGUI
