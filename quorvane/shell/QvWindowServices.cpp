// QVGUI::QvWindow: view options, panel services, the filter panel's life, the object
// choice after a click and the window's own commands.
//
// The panels (time, location, view, filter, tool) and the movie recorder are made by their
// own construction steps; while a panel does not exist its services give the answer for a
// missing panel and do nothing else.
#include <cmath>

#include "CModalPanel.h"
#include "Command.h"
#include "NavigPadWnd.h"
#include "PanelArea.h"
#include "LocationPanel.h"
#include "TimePanel.h"
#include "ViewPanel.h"
#include "ToolPanel.h"
#include "QvWindow.h"

#include "FilterPanel.h"
#include "MovieRecorder.h"
#include "QuorvanePath.h"
#include "SettingsData.h"
#include "ShellStrings.h"
#include "TCmdData.h"
#include "ObjectTypeName.h"
#include "orbitane.h"
#include "win/placement.h"
#include "win/win32.h"
#include "UserFile.h"
#include "CmdIds.h"

namespace QVGUI {

namespace {

constexpr unsigned long kHorizonGuides = Facetra::FourCC("gulc");
constexpr unsigned long kNaturalSky = Facetra::FourCC("atef");
constexpr int kMaxObjectItems = 30;
constexpr UINT kFirstObjectItem = 116;

}  // namespace

// ------------------------------------------------------------------ view options

long QvWindow::GetCommandState(unsigned long tag) {
    if (!m_pViewSettings)
        return 0;
    if (m_windowState16 != 0 && (tag == kHorizonGuides || tag == kNaturalSky))
        return 0;
    return m_pViewSettings->IsSectionEnabled(tag) ? 2 : 1;
}

long QvWindow::ToggleViewOption(unsigned long tag) {
    if (!m_pViewSettings)
        return 1;
    const bool on = m_pViewSettings->IsSectionEnabled(tag);
    m_pViewSettings->SetSectionStatus(tag, !on);
    RefreshView();
    if (m_pFilterPanel)
        m_pFilterPanel->ApplyToSheets();
    return 1;
}

void QvWindow::RefreshView() {
    SendToEngine(CmdDisp::CmdRefreshView, new CmdDisp::TCmdData<int>(0));
}

// ------------------------------------------------------------------ panels

long QvWindow::FilterPanelCheck() { return m_pFilterPanel ? 2 : 1; }
long QvWindow::TimePanelCheck() { return m_pTimePanel ? (m_pTimePanel->IsPageHidden() ? 1 : 2) : 1; }
long QvWindow::ViewPanelCheck() { return m_pViewPanel ? (m_pViewPanel->IsPageHidden() ? 1 : 2) : 1; }
long QvWindow::LocationPanelCheck() {
    return m_pLocationPanel ? (m_pLocationPanel->IsPageHidden() ? 1 : 2) : 1;
}
long QvWindow::ToolPanelCheck() {
    return m_pToolPanel && ::IsWindow(m_pToolPanel->GetSafeHwnd()) && m_pToolPanel->IsWindowVisible() ? 2 : 1;
}

// Shows or hides a panel's page on its pad; the pad that holds it is brought forward.
long QvWindow::TogglePanelPage(BasePanel* panel) {
    if (!panel)
        return 0;
    NavigPadWnd* pad = NavigPadWnd::PadOf(panel);
    if (!pad)
        return 0;
    const bool show = panel->IsPageHidden();
    pad->AttachPage(panel, show);
    if (show) {
        NavigPadWnd::SelectPage(this, panel);
        pad->ShowWindow(SW_SHOWNA);
    }
    return 1;
}
long QvWindow::ToggleTimePanel() { return TogglePanelPage(m_pTimePanel); }
long QvWindow::ToggleViewPanel() { return TogglePanelPage(m_pViewPanel); }
long QvWindow::ToggleLocationPanel() { return TogglePanelPage(m_pLocationPanel); }
long QvWindow::ToggleToolPanel() {
    if (m_pToolPanel && ::IsWindow(m_pToolPanel->GetSafeHwnd()))
        m_pToolPanel->ShowPanel(!m_pToolPanel->IsWindowVisible(), false);
    return 1;
}
long QvWindow::GetCurrentTool() { return m_pToolPanel ? m_pToolPanel->GetCurrentTool() : -1; }
void QvWindow::SelectTool(long tool) {
    if (m_pToolPanel)
        m_pToolPanel->SelectTool(tool);
}
long QvWindow::ReloadFilterSettings() {
    if (m_pFilterPanel)
        m_pFilterPanel->ReloadSheet();
    return 1;
}
void QvWindow::TimeToggleRun() {
    if (m_pTimePanel)
        m_pTimePanel->ToggleRun();
}
void QvWindow::TimeResetDate() {
    if (m_pTimePanel)
        m_pTimePanel->SetSystemTime();
}
long QvWindow::GetFollowSystemTimeCheck() { return m_pTimePanel ? m_pTimePanel->GetFollowSystemTimeCheck() : 0; }
void QvWindow::TimeCommand801() {
    if (m_pTimePanel)
        m_pTimePanel->PostCommand801();
}
void QvWindow::TimeUnlink() {
    if (m_pTimePanel && m_pTimePanel->IsLinked())
        m_pTimePanel->SetLinked(false);
}
void QvWindow::LocationRefresh() {
    if (m_pLocationPanel)
        m_pLocationPanel->GoHome();
}
void QvWindow::ApplyHomeLocation() {
    if (m_pTimePanel)
        m_pTimePanel->RefreshFromHomeLocation();
    if (m_pLocationPanel)
        m_pLocationPanel->FollowHome();
}
// The view panel holds the view mode; without one the view is never held.
bool QvWindow::IsViewModeOn() { return m_pViewPanel && m_pViewPanel->IsViewModeOn(); }
void QvWindow::SetViewModeOff() {
    if (m_pViewPanel)
        m_pViewPanel->SetViewModeOff();
}
void QvWindow::OpenMovieRecorder() {
    if (m_pMovieRecorder != nullptr && ::IsWindow(m_pMovieRecorder->GetSafeHwnd()))
        return;
    delete m_pMovieRecorder;
    m_pMovieRecorder = nullptr;
    const char* path = QuorvanePath::GetPath("media/layouts/movierec.ldf");
    std::FILE* layout = UserFile::OpenStreamOrTell(path);
    if (layout == nullptr)
        return;
    BasePanel::ms_pendingFields = nullptr;
    m_pMovieRecorder = new CMovieRecorder(this, layout, this, static_cast<long>(m_windowId));
}
// An open panel is replaced (the window manager's rebuild): the new one takes its place,
// expansion, tab and selections and shows its category again.
void QvWindow::CreateFilterPanel() {
    const bool replacing = m_pFilterPanel != nullptr;
    if (replacing)
        RememberFilterPanel();
    delete m_pFilterPanel;
    m_pFilterPanel = new FilterPanel(this, this, m_pViewSettings, static_cast<std::uint16_t>(m_windowState16),
                                     static_cast<long>(m_windowId));
    if (!::IsWindow(m_pFilterPanel->GetSafeHwnd())) {
        delete m_pFilterPanel;
        m_pFilterPanel = nullptr;
        return;
    }
    if (::IsRectEmpty(&m_filterRect)) {
        // A first opening: the bottom-left corner of the panels' area inside the window's
        // border, clear of the main frame's menus and the sky window's status bar, with the
        // frame a window manager adds.
        CRect r;
        m_pFilterPanel->GetWindowRect(&r);
        const RECT work = qvwin::WorkArea(), area = PanelArea();
        const int border = qvwin::GetFrameLayout(m_hWnd).border;
        const LONG left = area.left + border, bottom = std::min<LONG>(area.bottom, work.bottom - border);
        const RECT placed =
            QVGUI::KeepOnPanelArea(m_pFilterPanel->m_hWnd, RECT{left, bottom - r.Height(), left + r.Width(), bottom});
        m_pFilterPanel->SetWindowPos(nullptr, static_cast<int>(placed.left), static_cast<int>(placed.top), 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFilterPanel->GetWindowRect(&m_filterRect);
        // The tool panel still in that corner (where a window opened without the filter
        // panel puts it) goes above the filter panel and its frame, as when both open with
        // the window.
        if (m_pToolPanel && ::IsWindow(m_pToolPanel->GetSafeHwnd())) {
            CRect tools;
            m_pToolPanel->GetWindowRect(&tools);
            const LONG filterTop = m_filterRect.top - qvwin::FrameExtents(m_pFilterPanel->m_hWnd).top;
            const LONG toolsBottom = tools.bottom + qvwin::FrameExtents(m_pToolPanel->m_hWnd).bottom;
            if (tools.left == left && toolsBottom > filterTop && tools.bottom <= bottom)
                m_pToolPanel->MoveWindow(tools.left, static_cast<int>(filterTop) - (toolsBottom - tools.top),
                                         tools.Width(), tools.Height(), TRUE);
        }
    } else
        m_pFilterPanel->MoveWindow(&m_filterRect, TRUE);
    if (replacing)
        ShowRememberedFilters();
}

// RememberFilterPanel: the open panel's place, expansion and the three ActiveObjects words,
// kept for saving and for the next opening.
void QvWindow::RememberFilterPanel() {
    if (!m_pFilterPanel)
        return;
    if (::IsWindow(m_pFilterPanel->GetSafeHwnd()))
        m_pFilterPanel->GetWindowRect(&m_filterRect);
    else if (!::IsRectEmpty(&m_pFilterPanel->LastRect()))
        m_filterRect = m_pFilterPanel->LastRect();
    // The expansion value as it was given, unless the user has widened or narrowed it since.
    if (m_pFilterPanel->Expanded() != (m_filterExpansion != 0))
        m_filterExpansion = m_pFilterPanel->Expanded() ? 1 : 0;
    for (int k = 0; k < 3; ++k)
        m_activeObjects[k] = m_pFilterPanel->ActiveWord(k);
}

// ShowRememberedFilters: the panel takes the remembered words and expansion and shows its
// tab's category.
void QvWindow::ShowRememberedFilters() {
    for (int k = 0; k < 3; ++k)
        if (m_activeObjects[k] != -1)
            m_pFilterPanel->SetActiveWord(k, m_activeObjects[k]);
    m_pFilterPanel->SetExpanded(m_filterExpansion != 0);
    m_pFilterPanel->ShowTab();
}

// The customisation of the navigation pads: a modal panel on this window, its content given
// this window's dispatcher, context 0 and dialog template 173.
void QvWindow::CustomiseNavigationPad(CWnd*) {
    if (!m_pFirstPad || !::IsWindow(m_hWnd))
        return;
    CModalPanel dialog(this, "media:layouts:NPCust.ldf", this, 0, 173);
    dialog.DoModal();
}

long QvWindow::CloseFilterPanel(bool) {
    if (m_pFilterPanel) {
        RememberFilterPanel();
        delete m_pFilterPanel;
        m_pFilterPanel = nullptr;
    } else {
        CreateFilterPanel();
        if (m_pFilterPanel)
            ShowRememberedFilters();
    }
    return 1;
}

void QvWindow::HidePanels() {
    if (m_pFilterPanel && ::IsWindow(m_pFilterPanel->GetSafeHwnd())) {
        m_pFilterPanel->GetWindowRect(&m_filterRect);
        m_pFilterPanel->ShowWindow(SW_HIDE);
    }
    NavigPadWnd::ShowAllOf(this, false);
    if (m_pToolPanel)
        m_pToolPanel->ShowPanel(false, true);
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

void QvWindow::ShowPanels() {
    if (m_pFilterPanel && ::IsWindow(m_pFilterPanel->GetSafeHwnd()))
        m_pFilterPanel->ShowWindow(SW_SHOWNA);
    NavigPadWnd::ShowAllOf(this, true);
    if (m_pToolPanel)
        m_pToolPanel->ShowPanel(true, true);
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

// ------------------------------------------------------------------ commands of the window

BOOL QvWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= kFirstObjectItem && id < kFirstObjectItem + kMaxObjectItems) {
        ChooseObject(static_cast<int>(id - kFirstObjectItem));
        return TRUE;
    }
    switch (id) {
        case kFilterPanelNotice:
            // lParam 1: the filter panel's window went (its place and words are kept for
            // the next opening); a notice of a panel already replaced finds the current
            // one's window alive and changes nothing. 0: the window state changed.
            if (lParam != 0 && m_pFilterPanel) {
                if (!::IsWindow(m_pFilterPanel->GetSafeHwnd())) {
                    RememberFilterPanel();
                    delete m_pFilterPanel;
                    m_pFilterPanel = nullptr;
                }
            } else if (lParam != 0) {
                RefreshView();
            } else if (m_pFilterPanel) {
                m_pFilterPanel->ApplyWindowState(static_cast<std::uint16_t>(m_windowState16));
            }
            return TRUE;
        case kObjectMenuCommand: ShowObjectMenu(); return TRUE;
        case kPointerReadoutCommand:
            m_readoutPending = false;
            RefreshPointerReadout();
            return TRUE;
        case kViewCoordsCommand: ShowViewCoordsText(); return TRUE;
        case kDistanceCommand: ShowDistanceText(); return TRUE;
        case kFieldCommand: {
            const double w = m_clientSize.cx / 2.0, h = m_clientSize.cy / 2.0;
            ShowFieldText(std::sqrt(w * w + h * h), h, w);
            return TRUE;
        }
        case kShowByStateCommand:
            if (m_showWithStoredState) {
                m_showWithStoredState = false;
                static const int kByState[3] = {SW_SHOW, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
                ShowWindow(kByState[m_wndState <= 2 ? m_wndState : 0]);
            }
            return TRUE;
        default: break;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// ------------------------------------------------------------------ object choice

void QvWindow::ShowObjectMenu() {
    if (m_objects.empty() || !::IsWindow(m_hWnd))
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    const int count = static_cast<int>(m_objects.size()) < kMaxObjectItems ? static_cast<int>(m_objects.size())
                                                                           : kMaxObjectItems;
    for (int i = 0; i < count; ++i) {
        const SSO_ID& object = m_objects[static_cast<std::size_t>(i)];
        const char* type = Facetra::GetObjectTypeName(static_cast<long>(object.kind), object.number);
        std::string text = *type ? std::string(type) + ": " + object.name : object.name;
        menu.AppendMenu(MF_STRING, kFirstObjectItem + static_cast<UINT>(i), text.c_str());
    }
    POINT screen{m_lastClick.x + 5, m_lastClick.y};
    ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void QvWindow::ChooseObject(int index) {
    if (index < 0 || index >= static_cast<int>(m_objects.size()) || !m_pAppDispatcher)
        return;
    CmdDisp::TCmdData<SSO_ID> object(m_objects[static_cast<std::size_t>(index)]);
    m_pAppDispatcher->Run(CmdDisp::CmdShowBriefInfo, 36, &object, 0);
}

}  // namespace QVGUI
