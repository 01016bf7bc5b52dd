// QVGUI::QvWindow: construction, saving, command relays, activation, window state, the
// own caption and closing of a sky window.
#include "QvWindow.h"

#include "FilterPanel.h"
#include "MovieRecorder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CRubberRect.h"
#include "CaptionBar.h"
#include "NavigPadWnd.h"
#include "PanelArea.h"
#include "LocationPanel.h"
#include "TimePanel.h"
#include "ViewPanel.h"
#include "ToolPanel.h"
#include "CmdDispData.h"
#include "Command.h"
#include "HandlerTable.h"
#include "SettingsData.h"
#include "ShellStrings.h"
#include "SyncEvent.h"
#include "TCmdData.h"
#include "mfc/CWinApp.h"
#include "orbitane.h"
#include "win/placement.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace QVGUI {

namespace {

// SaveSettings and the constructor both open the settings with this kind, schema and section. They
// have to change together, or a workspace saved by one would not be found by the other.
constexpr std::uint32_t kWindowKind = Facetra::FourCC("WNDS");
constexpr std::uint32_t kWindowSection = Facetra::FourCC("wrks");
constexpr const char* kSchema = "Filters.data";

// The window's own commands; the window is their dispatcher and deletes their items.
const CmdDisp::HandlerEntry<QvWindow> kHandlers[] = {
    {CmdDisp::CmdEngineRequest, &QvWindow::OnEngineRequest},
    {CmdDisp::CmdToApplication, &QvWindow::OnToApplication},
    {CmdDisp::CmdRedrawWindow, &QvWindow::OnRedrawWindow},
    {CmdDisp::CmdSetViewSettings, &QvWindow::OnSetViewSettings},
    {CmdDisp::CmdSetWindowState16, &QvWindow::OnSetWindowState16},
    {CmdDisp::CmdSetObjectList, &QvWindow::OnSetObjectList},
    {CmdDisp::CmdShowViewCoords, &QvWindow::OnShowViewCoords},
    {CmdDisp::CmdShowValueA, &QvWindow::OnShowValueA},
    {CmdDisp::CmdShowValueB, &QvWindow::OnShowValueB},
    {CmdDisp::CmdUndo, &QvWindow::OnUndo},
    {CmdDisp::CmdRedo, &QvWindow::OnRedo},
    {CmdDisp::CmdWindowNotify189, &QvWindow::OnWindowNotify189},
};

// How long the window waits for the engine to signal a paint, size or release; the
// dispatcher runs deferred commands at once, so an engine that answers has signalled
// before the wait begins.
constexpr unsigned long kEngineWaitMs = 250;

// The window shows itself by its stored state once (posted after the first size change).

template <typename T>
const T* ValueOf(CmdDisp::CmdData* data) {
    // The cast asks for the exact payload type: a null item or a TCmdData of another type, an int
    // where a long is wanted for instance, gives nullptr, and the handlers answer that with 1. The
    // pointer returned points into the item and is good only while the item lives.
    auto* typed = dynamic_cast<CmdDisp::TCmdData<T>*>(data);
    return typed ? &typed->m_value : nullptr;
}

// True when r overlaps the screen.
bool OnScreen(const RECT& r) {
    // SM_CXSCREEN and SM_CYSCREEN measure the primary monitor from 0, 0. An empty rectangle
    // overlaps nothing, so a window rectangle of zeros fails here, as does one that just touches
    // the edge (left 1024 on a screen 1024 wide).
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT common;
    return ::IntersectRect(&common, &r, &screen) != FALSE;
}

}  // namespace

const char* QvWindow::ClassName() {
    // Registered at the first call; the copy in the static string keeps the returned name valid
    // for later windows, since MFC hands out a pointer into a buffer it reuses. The class has no
    // background brush, which goes with OnEraseBkgnd answering TRUE.
    static const std::string name =
        ::AfxRegisterWndClass(CS_DBLCLKS | CS_OWNDC, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return name.c_str();
}

// ------------------------------------------------------------------ construction

QvWindow::QvWindow(unsigned long windowId, CmdDisp::CmdDispatcher* appDispatcher, CWnd* mainFrame,
                   const char* workspace, unsigned long number)
    : m_windowId(windowId), m_pAppDispatcher(appDispatcher), m_pMainFrame(mainFrame), m_number(number) {
    // Caption font and gradient captions from the system.
    NONCLIENTMETRICS metrics{};
    // Windows checks the structure size, so the field and the argument below carry the same
    // constant. When the call fails the caption font stays without a handle and PaintCaption
    // passes null for it.
    metrics.cbSize = NONCLIENTMETRICS_CLASSIC_SIZE;
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, NONCLIENTMETRICS_CLASSIC_SIZE, &metrics, 0))
        m_captionFont.CreateFontIndirect(&metrics.lfCaptionFont);
    // The error code is cleared before the call so that an old ERROR_INVALID_SPI_VALUE cannot be
    // taken for this call's answer. A system that does not know the setting gives flat captions,
    // and so does any other failure that leaves the value at FALSE.
    BOOL gradient = FALSE;
    ::SetLastError(0);
    const BOOL got = ::SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    m_gradientCaptions = !(!got && ::GetLastError() == ERROR_INVALID_SPI_VALUE) && gradient;

    // A null path means a new window. The flag, not the content of the settings, decides below
    // between computed places and saved ones.
    const bool fromWorkspace = workspace != nullptr;
    Facetra::SettingsData settings(number, kWindowKind, kSchema);
    settings.Read(workspace);
    settings.SetCurSection(kWindowSection);
    ReadWindowSettings(settings);
    // Handlers come before AttachToEngine: once the application knows this dispatcher, commands
    // may arrive, and each needs its entry in the table.
    RegisterHandlers();
    AttachToEngine();
    // Each step needs the one before: the pads need the window as their owner, and the location
    // and view panels may go on the time panel's pad. The first failure skips the rest without
    // telling the caller; the settings of the panels not built stay in m_keptKeys, so SaveSettings
    // writes them back unchanged.
    if (CreateSkyWindow(fromWorkspace) && BuildTimePanel(settings, fromWorkspace) && BuildLocationPanel(settings) &&
        BuildViewPanel(settings, fromWorkspace)) {
        // Pages are selected once all three panels sit on their pads. The filter panel comes
        // before the tool panel because a new window's tool panel is placed above m_filterRect.
        SelectSavedPages(settings);
        GivePanelsDispatcher();
        BuildFilterPanel(settings, fromWorkspace);
        BuildToolPanel(settings, fromWorkspace);
    }
    m_shiftHeld = false;
    // Set after the build, so whatever the undo and redo handlers stored while the panels were
    // being made is replaced by 0.
    m_undo = 0;
    m_redo = 0;
}

// The keys that the panels and the filter panel read and write; the window keeps their
// values for every panel that does not exist.
const char* const kPanelKeys[] = {"FilterState", "ActiveObjects", "TimePos", "LocPos",   "ViewPos",
                                  "TimeFold",    "LocFold",       "ViewFold", "TimeState", "LocState",
                                  "ViewState",   "ToolState"};

// Keeps the raw bytes of each panel key before any panel exists. A build step that succeeds
// removes its own keys from m_keptKeys, and what is left is what SaveSettings must carry over by
// itself. Reading the settings again during the build steps does not touch this copy.
void QvWindow::ReadWindowSettings(Facetra::SettingsData& settings) {
    for (const char* key : kPanelKeys) {
        const long size = settings.GetFieldSize(key);
        // A key without data is not kept, so saving leaves it at whatever the fresh settings hold.
        if (size <= 0)
            continue;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        if (settings.GetField(key, bytes.data()))
            m_keptKeys.emplace_back(key, std::move(bytes));
    }
    std::int32_t rect[4] = {0, 0, 0, 0};
    if (settings.GetField("WndRect", rect))
        m_wndRect = RECT{rect[0], rect[1], rect[2], rect[3]};
    std::uint8_t state = 0;
    // 0 is normal, 1 minimized and 2 maximized. The byte comes from a file, so a value such as 7
    // becomes 0; OnShowWindow uses the state as an index into a table of three.
    if (settings.GetField("WndState", &state))
        m_wndState = state <= 2 ? state : 0;
}

void QvWindow::RegisterHandlers() {
    // The window is passed twice, as the dispatcher that receives the commands and as the object
    // whose methods handle them.
    CmdDisp::RegisterHandlerTable(this, this, kHandlers);
}

void QvWindow::AttachToEngine() {
    if (!m_pAppDispatcher)
        return;
    // The item lies on the stack, so the receiver may use it only until Run returns; what has to
    // last is the window pointer inside it.
    CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(m_windowId), this, 0);
    m_pAppDispatcher->Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
}

namespace {

// The area for a floating panel: that of the sky window that owns it (directly or through
// other panels), else the work area.
RECT PanelAreaOf(HWND panel) {
    // The walk starts with the panel itself and follows owners, so a panel owned by a pad that a
    // sky window owns still finds that sky window. FromHandlePermanent gives null for a handle
    // without a lasting object, and the cast then simply moves the loop on to the next owner.
    for (HWND h = panel; h != nullptr; h = ::GetWindow(h, GW_OWNER))
        if (const auto* sky = dynamic_cast<const QvWindow*>(CWnd::FromHandlePermanent(h)))
            return sky->PanelArea();
    return qvwin::WorkArea();
}

}  // namespace

RECT QvWindow::PanelArea() const {
    // The work area is cut at the top by the main frame and at the bottom by the status bar. With
    // a work area from 0 to 1040, a main frame ending at 100 with 4 pixels of drawn frame below
    // it, and a status bar starting at 1000, panels get 104 to 1000.
    RECT area = qvwin::WorkArea();
    if (m_pMainFrame && ::IsWindow(m_pMainFrame->GetSafeHwnd())) {
        RECT frame;
        m_pMainFrame->GetWindowRect(&frame);
        // The larger value wins, so a main frame that lies above the work area cannot pull the top
        // out of it.
        area.top = std::max(area.top, frame.bottom + qvwin::FrameExtents(m_pMainFrame->GetSafeHwnd()).bottom);
    }
    // The status bar once the window has it (it may not be on the screen yet).
    if (m_pStatusBar && ::IsWindow(m_pStatusBar->GetSafeHwnd()) && (m_pStatusBar->GetStyle() & WS_VISIBLE) != 0) {
        RECT status;
        m_pStatusBar->GetWindowRect(&status);
        // A bar without height, or one that starts at or above the area's top, is passed over;
        // cutting at it would leave an area with no height.
        if (status.bottom > status.top && status.top > area.top)
            area.bottom = std::min(area.bottom, status.top);
    }
    return area;
}

bool QvWindow::CreateSkyWindow(bool fromWorkspace) {
    // The static initializer runs once, at the first sky window, and installs PanelAreaOf before
    // any panel of that window is built. Later windows share it, because PanelAreaOf finds the
    // right window from the panel's handle.
    static const bool areaGiven = (QVGUI::SetPanelAreaSource(PanelAreaOf), true);
    (void)areaGiven;
    char caption[128];
    Facetra::FormatChecked(caption, sizeof caption, ProgramText(366).c_str(), "Sky Window %d", "i",
                           static_cast<int>(m_windowId));

    // Without a main frame, the bottom of the stand-by rectangle is moved up to the top of the
    // work area, so the new window covers the whole work area.
    const RECT work = qvwin::WorkArea();
    RECT frame = work;
    if (m_pMainFrame && ::IsWindow(m_pMainFrame->GetSafeHwnd()))
        m_pMainFrame->GetWindowRect(&frame);
    else
        frame.bottom = work.top;
    // A new window spans the frame's width below it, down to the bottom of the work area.
    RECT placed{frame.left, frame.bottom, frame.right, work.bottom};
    // A saved rectangle that lies wholly off the primary screen, for example after a change of
    // resolution, is dropped in favour of the default place, so the window can be reached.
    if (fromWorkspace && OnScreen(m_wndRect))
        placed = m_wndRect;
    const int minWidth = ::GetSystemMetrics(SM_CXMIN), minHeight = ::GetSystemMetrics(SM_CYMIN);
    // The left and top edges stay and the far edges move out. This also repairs a reversed
    // rectangle: with a minimum width of 136, left 100 and right 50 become 100 and 236.
    if (placed.right - placed.left < minWidth)
        placed.right = placed.left + minWidth;
    if (placed.bottom - placed.top < minHeight)
        placed.bottom = placed.top + minHeight;

    // As owner the main frame keeps the sky window above it and takes it along when it is
    // minimized or destroyed. A null owner is allowed.
    HWND owner = m_pMainFrame ? m_pMainFrame->GetSafeHwnd() : nullptr;
    // OnCreate runs inside this call and makes the status bar; its -1 makes the creation fail.
    // WS_VISIBLE is not given, so the window is still hidden when the panels are built.
    if (!CreateEx(0, ClassName(), caption, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW,
                  placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, owner, nullptr))
        return false;
    // The program's icon in the caption (its space is kept at the caption's left).
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128))));
    // The bar was created hidden. Showing it sets its WS_VISIBLE bit even though the parent is
    // hidden, and that bit is what PanelArea tests, so panels placed from here on stay clear of
    // the bar.
    if (m_pStatusBar)
        m_pStatusBar->ShowWindow(SW_SHOW);
    return true;
}

// A navigation pad 162 x 25 at (x, y), created hidden: the panels' steps show it.
NavigPadWnd* QvWindow::CreateNavigationPad(int x, int y) {
    auto* pad = new NavigPadWnd(static_cast<long>(m_windowId), 0);
    // After a failed Create no window stands behind the object, so it is deleted here. After a
    // success the pad lives as a window owned by the sky window and goes with it.
    if (!pad->Create(this, x, y, x + 162, y + 25, static_cast<long>(m_windowId), 0, 0)) {
        delete pad;
        return nullptr;
    }
    return pad;
}

bool QvWindow::BuildTimePanel(Facetra::SettingsData& settings, bool fromWorkspace) {
    // Left, top and shown flag; the fourth value is not used here. The defaults hold when the key
    // is absent: shown, at -1, -1.
    std::int32_t pos[4] = {-1, -1, 1, 0};
    settings.GetField("TimePos", pos);
    int x = pos[0], y = pos[1];
    // A new window ignores the saved place and puts the pad inside the main frame's right edge,
    // one caption height below the frame. With the frame's right at 1024 and bottom at 100, a
    // border of 4 and a caption of 19, the pad goes to 858, 123.
    if (!fromWorkspace) {
        RECT frame = qvwin::WorkArea();
        if (m_pMainFrame && ::IsWindow(m_pMainFrame->GetSafeHwnd()))
            m_pMainFrame->GetWindowRect(&frame);
        const qvwin::FrameLayout layout = qvwin::GetFrameLayout(m_hWnd);
        x = frame.right - 162 - layout.border;
        y = frame.bottom + ::GetSystemMetrics(SM_CYCAPTION) + layout.border;
    }
    m_pFirstPad = CreateNavigationPad(x, y);
    if (!m_pFirstPad)
        return false;
    m_pTimePanel = new TimePanel(m_windowId, this, m_pFirstPad, "media:layouts:timepanel.ldf");
    m_pFirstPad->AddPage(m_pTimePanel, "", 0, 0, 0, 0, nullptr, 0, nullptr);
    // SW_SHOWNA shows the pad without activating it, so building the panels does not take the
    // activation away. A hidden panel is still attached to the pad as a page, but the pad is not
    // shown for it.
    if (pos[2] != 0) {
        m_pFirstPad->ShowCurrentPage();
        m_pFirstPad->ShowWindow(SW_SHOWNA);
    } else {
        m_pFirstPad->AttachPage(m_pTimePanel, false);
    }
    // The panel is told its flags only when they were saved; otherwise it keeps the state its own
    // construction gave it. The array's ones cover values that a read might leave alone.
    std::int32_t state[TimePanel::kFlagCount] = {1, 1, 1, 1, 1, 1, 1};
    if (settings.GetField("TimeState", state))
        m_pTimePanel->SetFlags(state, TimePanel::kFlagCount);
    std::int32_t folders[TimePanel::kFolderCount] = {1, 1, 1, 1};
    if (settings.GetField("TimeFold", folders))
        m_pTimePanel->ApplyFolderList(folders, TimePanel::kFolderCount);
    // From here on the panel reports these values through SaveState. Without the removal an
    // outdated copy would stay in the list that SaveSettings writes.
    m_keptKeys.erase(std::remove_if(m_keptKeys.begin(), m_keptKeys.end(),
                                    [](const auto& kept) {
                                        return kept.first == "TimePos" || kept.first == "TimeFold" ||
                                               kept.first == "TimeState";
                                    }),
                     m_keptKeys.end());
    return true;
}

// The location panel goes on the time panel's pad when both were saved at the same place,
// else on a pad of its own at its saved place.
bool QvWindow::BuildLocationPanel(Facetra::SettingsData& settings) {
    // The saved places are compared, not the pad's real one, because a new window moves the time
    // panel's pad to a computed place. If both keys are absent, both read -1, -1 and the two
    // panels share the first pad.
    std::int32_t timePos[4] = {-1, -1, 1, 0};
    settings.GetField("TimePos", timePos);
    std::int32_t pos[4] = {-1, -1, 1, 0};
    settings.GetField("LocPos", pos);
    NavigPadWnd* pad = m_pFirstPad;
    if (pos[0] != timePos[0] || pos[1] != timePos[1])
        pad = CreateNavigationPad(pos[0], pos[1]);
    // The first pad exists whenever this step runs, so the test catches the failed creation of a
    // pad of its own.
    if (!pad)
        return false;
    m_pLocationPanel = new LocationPanel(m_pAppDispatcher, m_windowId, this, pad, "media:layouts:locationpanel.ldf");
    pad->AddPage(m_pLocationPanel, "", 0, 0, 0, 0, nullptr, 0, nullptr);
    if (pos[2] != 0) {
        pad->ShowCurrentPage();
        pad->ShowWindow(SW_SHOWNA);
    } else {
        pad->AttachPage(m_pLocationPanel, false);
    }
    std::int32_t state[LocationPanel::kFlagCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    if (settings.GetField("LocState", state))
        m_pLocationPanel->ApplyShownItems(state, LocationPanel::kFlagCount);
    std::int32_t folders[LocationPanel::kFolderCount] = {1, 1, 1, 1, 1, 1, 1};
    if (settings.GetField("LocFold", folders))
        m_pLocationPanel->ApplyFolderList(folders, LocationPanel::kFolderCount);
    m_keptKeys.erase(std::remove_if(m_keptKeys.begin(), m_keptKeys.end(),
                                    [](const auto& kept) {
                                        return kept.first == "LocPos" || kept.first == "LocFold" ||
                                               kept.first == "LocState";
                                    }),
                     m_keptKeys.end());
    return true;
}

// The view panel goes on the time panel's pad when their places are the same, else on the
// location panel's pad when it shares that one's place, else on a pad of its own. Folders
// saved in a workspace are opened and closed as saved.
bool QvWindow::BuildViewPanel(Facetra::SettingsData& settings, bool fromWorkspace) {
    // All three places get the same defaults, so with no saved places the first comparison holds
    // and the view panel joins the other two on the first pad.
    std::int32_t pos[4] = {-1, -1, 1, 0}, timePos[4] = {-1, -1, 1, 0}, locPos[4] = {-1, -1, 1, 0};
    settings.GetField("ViewPos", pos);
    settings.GetField("TimePos", timePos);
    settings.GetField("LocPos", locPos);
    NavigPadWnd* pad = nullptr;
    if (pos[0] == timePos[0] && pos[1] == timePos[1])
        pad = m_pFirstPad;
    else if (pos[0] == locPos[0] && pos[1] == locPos[1] && m_pLocationPanel)
        pad = NavigPadWnd::PadOf(m_pLocationPanel);
    // Reached with null when neither place matches, and also when the location panel turns out to
    // be on no pad; both cases get a new pad.
    if (!pad)
        pad = CreateNavigationPad(pos[0], pos[1]);
    if (!pad)
        return false;
    m_pViewPanel = new ViewPanel(m_windowId, this, pad, "media:layouts:viewpanel.ldf");
    pad->AddPage(m_pViewPanel, "", 0, 0, 0, 0, nullptr, 0, nullptr);
    if (pos[2] != 0) {
        pad->ShowCurrentPage();
        pad->ShowWindow(SW_SHOWNA);
    } else {
        pad->AttachPage(m_pViewPanel, false);
    }
    std::int32_t state[ViewPanel::kGroupCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    if (settings.GetField("ViewState", state))
        m_pViewPanel->SetGroupStates(state, ViewPanel::kGroupCount);
    std::int32_t folders[ViewPanel::kFolderCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    if (settings.GetField("ViewFold", folders))
        m_pViewPanel->ApplyFolderList(folders, ViewPanel::kFolderCount);
    if (!fromWorkspace) {
        // A new window opens the view panel's folders from the top only as far as lets its
        // pad, once moved up, fit the panels' area with its frame; the lower ones start closed.
        const RECT area = PanelArea();
        const RECT frame = qvwin::FrameExtents(pad->GetSafeHwnd());
        // What is left for the panel is the area's height less the pad's outer frame and less
        // FittedHeight(0). An area from 40 to 1000, a frame of 24 above and 4 below and a
        // FittedHeight(0) of 30 leave 902 pixels. The folder settings must be applied before this,
        // or they would open again what it closed.
        m_pViewPanel->CloseFoldersToFit(area.bottom - area.top - frame.top - frame.bottom - pad->FittedHeight(0));
    }
    m_keptKeys.erase(std::remove_if(m_keptKeys.begin(), m_keptKeys.end(),
                                    [](const auto& kept) {
                                        return kept.first == "ViewPos" || kept.first == "ViewFold" ||
                                               kept.first == "ViewState";
                                    }),
                     m_keptKeys.end());
    return true;
}

// Each pad opens on the page that was current when the workspace was saved; the pad fits its
// height to that page when it next lays out. A hidden page or one on no pad stays as it is.
void QvWindow::SelectSavedPages(Facetra::SettingsData& settings) {
    // One flag per panel, in the order time, location, view, the same order as SavePadPages
    // writes. If the key is absent, the pads stay on the pages the build steps left current.
    std::int32_t current[3] = {0, 0, 0};
    if (!settings.GetField("PadPage", current))
        return;
    const CWnd* const pages[3] = {m_pTimePanel, m_pLocationPanel, m_pViewPanel};
    for (int i = 0; i < 3; ++i) {
        NavigPadWnd* pad = current[i] != 0 ? NavigPadWnd::PadOf(pages[i]) : nullptr;
        // The page is shown only after its tab was found and selected, and only on a pad that
        // still has its window. If two flagged pages shared a pad, the later one would win.
        if (pad && pad->Select(pad->FindTab(pages[i])) && ::IsWindow(pad->GetSafeHwnd()))
            pad->ShowCurrentPage();
    }
}

void QvWindow::SavePadPages(Facetra::SettingsData& settings) const {
    const CWnd* const pages[3] = {m_pTimePanel, m_pLocationPanel, m_pViewPanel};
    std::int32_t current[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const NavigPadWnd* pad = NavigPadWnd::PadOf(pages[i]);
        // An empty pad counts as not current, and its current page is not asked for. A pad has one
        // current page, so panels sharing a pad get at most one flag among them, while panels on
        // separate pads can each have one.
        current[i] = pad && pad->ItemCount() > 0 && pad->GetCurrentPage() == pages[i] ? 1 : 0;
    }
    settings.SetField("PadPage", current);
}

// The location panel is not listed because its constructor already takes the application's
// dispatcher.
void QvWindow::GivePanelsDispatcher() {
    if (m_pTimePanel)
        m_pTimePanel->SetAppDispatcher(m_pAppDispatcher);
    if (m_pViewPanel)
        m_pViewPanel->SetAppDispatcher(m_pAppDispatcher);
}

// The filter panel from "FilterState" (open, left, top, expansion) and "ActiveObjects" (tab
// id, selections of tabs 397 and 398; -1 keeps the panel's own): a new window puts it at the
// bottom-left corner of the work area, a window read from a workspace at its saved place.
void QvWindow::BuildFilterPanel(Facetra::SettingsData& settings, bool fromWorkspace) {
    // Set before the early returns: the kept copies of the filter keys are dropped below even when
    // the panel stays closed, and SaveSettings must then write these keys from the window's
    // members.
    m_filterStepRan = true;
    std::int32_t state[4] = {0, 0, 0, 0};
    settings.GetField("FilterState", state);
    std::int32_t active[3] = {-1, -1, -1};
    settings.GetField("ActiveObjects", active);
    for (int k = 0; k < 3; ++k)
        m_activeObjects[k] = active[k];
    m_filterExpansion = state[3];
    m_keptKeys.erase(std::remove_if(m_keptKeys.begin(), m_keptKeys.end(),
                                    [](const auto& kept) {
                                        return kept.first == "FilterState" || kept.first == "ActiveObjects";
                                    }),
                     m_keptKeys.end());
    // A closed panel is not created, but its tab and selections are already in m_activeObjects and
    // its expansion in m_filterExpansion, ready for a later opening or for saving.
    if (state[0] == 0)
        return;
    CreateFilterPanel();
    if (!m_pFilterPanel)
        return;
    // Expansion comes before the measuring below, so that the width and height kept by
    // SetWindowPos belong to the state the panel will be shown in.
    m_pFilterPanel->SetExpanded(state[3] != 0);
    for (int k = 0; k < 3; ++k) {
        // -1 means nothing was saved: the panel's own value is taken over, so that a later save
        // writes a real one. Any other value goes the opposite way, into the panel.
        if (m_activeObjects[k] == -1)
            m_activeObjects[k] = m_pFilterPanel->ActiveWord(k);
        else
            m_pFilterPanel->SetActiveWord(k, m_activeObjects[k]);
    }
    // A new window keeps the first opening's place (the bottom-left corner of the work area).
    m_pFilterPanel->GetWindowRect(&m_filterRect);
    const int width = m_filterRect.right - m_filterRect.left, height = m_filterRect.bottom - m_filterRect.top;
    const int x = fromWorkspace ? state[1] : static_cast<int>(m_filterRect.left);
    const int y = fromWorkspace ? state[2] : static_cast<int>(m_filterRect.top);
    m_pFilterPanel->SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Read again after the move, because BuildToolPanel stacks the tool panel on this rectangle
    // and saving uses it too.
    m_pFilterPanel->GetWindowRect(&m_filterRect);
    m_pFilterPanel->ShowTab();
}

void QvWindow::BuildToolPanel(Facetra::SettingsData& settings, bool fromWorkspace) {
    // Left, top, shown flag and tool. Without saved data the panel is shown with the select tool.
    std::int32_t state[4] = {0, 0, 1, ToolPanel::kSelect};
    settings.GetField("ToolState", state);
    m_pToolPanel = new ToolPanel("media:layouts:toolpanel.ldf", this, this);
    // The panel makes its window in its constructor, so a missing window is the sign of failure.
    // Returning here leaves ToolState in m_keptKeys and the saved value survives.
    if (!::IsWindow(m_pToolPanel->GetSafeHwnd())) {
        delete m_pToolPanel;
        m_pToolPanel = nullptr;
        return;
    }
    RECT r;
    m_pToolPanel->GetWindowRect(&r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    int x = state[0], y = state[1];
    if (!fromWorkspace) {
        // Above the filter panel's place (its remembered rectangle and the frame above it),
        // else the bottom-left corner of the panels' area inset by the window's border: clear
        // of the status bar, its own frame included.
        RECT below = m_filterRect;
        LONG above = 0;
        // An empty rectangle means no filter panel has been placed. The replacement has no height
        // and its top is the wanted bottom line, so the formula below serves both cases.
        if (::IsRectEmpty(&below)) {
            const RECT work = qvwin::WorkArea(), area = PanelArea();
            const int border = qvwin::GetFrameLayout(m_hWnd).border;
            // The higher of two limits: the area's bottom, which is the status bar's top when
            // there is one, and the work area's bottom less the border.
            const LONG bottom = std::min<LONG>(area.bottom, work.bottom - border);
            below = RECT{area.left + border, bottom, area.left + border, bottom};
        } else if (m_pFilterPanel && ::IsWindow(m_pFilterPanel->GetSafeHwnd())) {
            above = qvwin::FrameExtents(m_pFilterPanel->GetSafeHwnd()).top;
        }
        const RECT frame = qvwin::FrameExtents(m_pToolPanel->GetSafeHwnd());
        // The bottom edge goes above the filter panel's frame and leaves room for the tool panel's
        // own lower frame. With the filter panel's top at 700, 20 of frame above it, a lower frame
        // of 4 and a height of 60, the panel spans 616 to 676. KeepOnPanelArea may still move it.
        const RECT placed = QVGUI::KeepOnPanelArea(
            m_pToolPanel->GetSafeHwnd(),
            RECT{below.left, below.top - above - frame.bottom - height, below.left + width, below.top - above - frame.bottom});
        x = static_cast<int>(placed.left);
        y = static_cast<int>(placed.top);
    }
    // Moved before it is shown, so the panel does not appear first at the place its constructor
    // gave it.
    m_pToolPanel->MoveWindow(x, y, width, height, TRUE);
    m_pToolPanel->ShowPanel(state[2] != 0, false);
    m_pToolPanel->SelectTool(state[3]);
    m_keptKeys.erase(std::remove_if(m_keptKeys.begin(), m_keptKeys.end(),
                                    [](const auto& kept) { return kept.first == "ToolState"; }),
                     m_keptKeys.end());
}

QvWindow::~QvWindow() {
    if (m_hWnd) {
        // Deleted while its window still exists: the window goes now, without asking the
        // window manager to delete the object again.
        m_deleting = true;
        // Destroyed in this body, while the object is still a QvWindow, so that OnDestroy and
        // OnNcDestroy below run; left to the base class they would no longer be reached.
        // m_deleting makes PostNcDestroy return without asking for a second deletion.
        DestroyWindow();
    }
    // These objects outlive their windows and belong to this one. They go before the base parts
    // do, since the tool panel was given this window as its dispatcher and the recorder registers
    // handlers on it.
    delete m_pFilterPanel;
    m_pFilterPanel = nullptr;
    delete m_pMovieRecorder;
    m_pMovieRecorder = nullptr;
    delete m_pToolPanel;
    m_pToolPanel = nullptr;
    delete m_pStatusBar;
    m_pStatusBar = nullptr;
    delete m_pRubberRect;
    m_pRubberRect = nullptr;
    if (m_captionActive)
        ::DeleteObject(m_captionActive);
    if (m_captionInactive)
        ::DeleteObject(m_captionInactive);
}

// ------------------------------------------------------------------ saving

bool QvWindow::SaveSettings(unsigned long number, const char* path) {
    // The number of the window in the file comes from the caller and may differ from the one it
    // was read with. The settings start from Read(nullptr), not from the content of path.
    Facetra::SettingsData settings(number, kWindowKind, kSchema);
    settings.Read(nullptr);
    settings.SetCurSection(kWindowSection);
    const std::int32_t rect[4] = {static_cast<std::int32_t>(m_wndRect.left), static_cast<std::int32_t>(m_wndRect.top),
                                  static_cast<std::int32_t>(m_wndRect.right),
                                  static_cast<std::int32_t>(m_wndRect.bottom)};
    settings.SetField("WndRect", rect);
    settings.SetField("WndState", &m_wndState);
    // Kept bytes are written first, so a panel that exists can still put its current values over
    // them.
    for (const auto& [key, bytes] : m_keptKeys)
        settings.SetField(key.c_str(), bytes.data());
    if (m_pTimePanel)
        m_pTimePanel->SaveState(settings);
    if (m_pLocationPanel)
        m_pLocationPanel->SaveState(settings);
    if (m_pViewPanel)
        m_pViewPanel->SaveState(settings);
    if (m_pToolPanel)
        m_pToolPanel->SaveState(settings);
    SavePadPages(settings);
    // The filter step did not run, so its two keys are still among the kept ones and have been
    // written above; zeros from the members would overwrite them.
    if (!m_pFilterPanel && !m_filterStepRan)
        return settings.Write(path);
    // Comes before the arrays are filled, because they copy m_filterRect, m_filterExpansion and
    // m_activeObjects.
    RememberFilterPanel();
    const std::int32_t filter[4] = {m_pFilterPanel ? 1 : 0, static_cast<std::int32_t>(m_filterRect.left),
                                    static_cast<std::int32_t>(m_filterRect.top),
                                    static_cast<std::int32_t>(m_filterExpansion)};
    settings.SetField("FilterState", filter);
    const std::int32_t active[3] = {static_cast<std::int32_t>(m_activeObjects[0]),
                                    static_cast<std::int32_t>(m_activeObjects[1]),
                                    static_cast<std::int32_t>(m_activeObjects[2])};
    settings.SetField("ActiveObjects", active);
    return settings.Write(path);
}

// ------------------------------------------------------------------ relays and handlers

long QvWindow::OnEngineRequest(unsigned long, CmdDisp::CmdData* data) {
    auto* command = dynamic_cast<CmdDisp::Command*>(data);
    if (!command)
        return 1;
    // The sender need not know which sky window it is in: the id is stamped here, over whatever
    // the envelope held. The same envelope is passed on, not a copy. The answer is 0 even when
    // there is no application dispatcher; 1 is kept for an item of the wrong type.
    command->m_windowId = static_cast<std::uint32_t>(m_windowId);
    if (m_pAppDispatcher)
        m_pAppDispatcher->Run(CmdDisp::CmdEngineRequest, 4, command, 0);
    return 0;
}

long QvWindow::OnToApplication(unsigned long, CmdDisp::CmdData* data) {
    auto* command = dynamic_cast<CmdDisp::Command*>(data);
    if (!command)
        return 1;
    // Unlike OnEngineRequest this opens the envelope: the application receives the inner id, type
    // and payload as a command of its own, without the window's id.
    if (m_pAppDispatcher)
        m_pAppDispatcher->Run(command->m_innerId, static_cast<long>(command->m_innerType), command->m_payload, 0);
    return 0;
}

long QvWindow::OnRedrawWindow(unsigned long, CmdDisp::CmdData* data) {
    const long* value = ValueOf<long>(data);
    if (!value)
        return 1;
    m_lastRedraw = *value;
    if (::IsWindow(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        // The view may have moved under a still pointer: its read-out follows, once for a
        // burst of redraws.
        if (!m_readoutPending) {
            // Set before posting, so that further redraws arriving before the message is handled
            // add no second one. Posting lets the current command finish first.
            m_readoutPending = true;
            PostMessage(WM_COMMAND, kPointerReadoutCommand, 0);
        }
    }
    return 0;
}

long QvWindow::OnSetViewSettings(unsigned long, CmdDisp::CmdData* data) {
    Facetra::SettingsData* const* settings = ValueOf<Facetra::SettingsData*>(data);
    if (!settings)
        return 1;
    // The window stores the pointer and does not delete the settings, so the sender must keep them
    // alive while the window or its filter panel uses them.
    m_pViewSettings = *settings;
    if (m_pFilterPanel)
        m_pFilterPanel->SetViewSettings(m_pViewSettings);
    return 0;
}

long QvWindow::OnSetWindowState16(unsigned long, CmdDisp::CmdData* data) {
    const short* value = ValueOf<short>(data);
    if (!value)
        return 1;
    // Repeating the same value posts nothing. The new value is stored even when there is no filter
    // panel to tell, so one opened later can find it.
    if (*value != m_windowState16) {
        m_windowState16 = *value;
        if (m_pFilterPanel && ::IsWindow(m_hWnd))
            PostMessage(WM_COMMAND, kFilterPanelNotice, 0);
    }
    return 0;
}

long QvWindow::OnUndo(unsigned long, CmdDisp::CmdData* data) {
    const long* value = ValueOf<long>(data);
    if (!value)
        return 1;
    m_undo = *value;
    return 0;
}

long QvWindow::OnRedo(unsigned long, CmdDisp::CmdData* data) {
    const long* value = ValueOf<long>(data);
    if (!value)
        return 1;
    m_redo = *value;
    return 0;
}

long QvWindow::OnWindowNotify189(unsigned long, CmdDisp::CmdData*) {
    LocationRefresh();
    return 0;
}

// ------------------------------------------------------------------ window messages

LRESULT QvWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            // Done at the first message that the caption and borders depend on, before Windows
            // computes the client area. The message then goes on to the base class, which must
            // accept it for the creation to continue.
            qvwin::UseOwnFrame(m_hWnd);
            break;
        case WM_NCACTIVATE: {
            // The caption follows the window manager's choice of active window, not the
            // keyboard focus; a disabled window is drawn inactive.
            const long requested = (m_stayActive && IsWindowEnabled()) ? 1 : 0;
            if (requested != m_captionState) {
                // While WS_VISIBLE is off, DefWindowProc records the new state without drawing the
                // standard caption over the own one. The style is put back at once, unchanged.
                const LONG style = ::GetWindowLong(m_hWnd, GWL_STYLE);
                ::SetWindowLong(m_hWnd, GWL_STYLE, style & ~WS_VISIBLE);
                DefWindowProc(WM_NCACTIVATE, static_cast<WPARAM>(requested), lParam);
                ::SetWindowLong(m_hWnd, GWL_STYLE, style);
                // Stored before WM_NCPAINT is sent, since PaintCaption chooses the bitmap by it. A
                // window that was hidden is not painted.
                m_captionState = requested;
                if (style & WS_VISIBLE)
                    SendMessage(WM_NCPAINT, 1, 0);
            }
            return TRUE;
        }
        case WM_DISPLAYCHANGE:
            return 0;
        default:
            break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void QvWindow::SetStayActive(bool active) {
    // The member is set before the message, because the WM_NCACTIVATE case reads it and not the
    // value sent along.
    m_stayActive = active;
    if (::IsWindow(m_hWnd))
        SendMessage(WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

int QvWindow::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_pStatusBar = new CStatusBarCtrl;
    RECT client;
    GetClientRect(&client);
    const RECT bar{0, client.bottom - 20, client.right, client.bottom};
    // On failure the object is deleted and -1 returned, which makes Windows destroy the half-made
    // window and CreateSkyWindow return false.
    if (!m_pStatusBar->Create(WS_CHILD | CCS_BOTTOM, bar, this, static_cast<UINT>(-1))) {
        delete m_pStatusBar;
        m_pStatusBar = nullptr;
        return -1;
    }
    // The texts below address parts 0, 1 and 2, so the bar has to be divided before they are set.
    LayOutStatusBar();
    m_pStatusBar->SetText("", 0, SBT_NOBORDERS);
    m_pStatusBar->SetText("", 1, SBT_POPOUT);
    m_pStatusBar->SetText("", 2, SBT_POPOUT);
    // Timer 1 fires every half second until OnDestroy stops it by the same id.
    SetTimer(1, 500, nullptr);
    m_mouseTimerRunning = true;
    return 0;
}

// After this the panel pointers are null and their keys are no longer kept, so SaveSettings has to
// run before the window is destroyed to record the panels. The filter, tool and recorder objects
// keep their pointers; the destructor deletes them.
void QvWindow::OnDestroy() {
    // The pads (owned windows) are gone with their pages.
    m_pTimePanel = nullptr;
    m_pLocationPanel = nullptr;
    m_pViewPanel = nullptr;
    m_pFirstPad = nullptr;
    KillTimer(1);
    m_mouseTimerRunning = false;
    CWnd::OnDestroy();
}

void QvWindow::OnNcDestroy() {
    thread::SyncEvent released(false, false, nullptr);
    // The payload carries the event and the window handle. It is sent while the handle is still
    // valid, and the wait gives the engine time to let go of the window's drawing resources before
    // Windows removes it.
    Deferred(CmdDisp::CmdViewNotify98, 12, new CmdDisp::TCmdData<void*>(&released, m_hWnd));
    released.waitOrReport(kEngineWaitMs, "the engine releasing a closed sky window (98)");
    // Last, because it leads to PostNcDestroy, where this object may be deleted.
    CWnd::OnNcDestroy();
}

void QvWindow::PostNcDestroy() {
    // A window closed by the user passes this test and asks the application to delete the object.
    // One closed by its own destructor stops here, or it would be deleted twice.
    if (m_deleting || !m_pAppDispatcher)
        return;
    // The window manager deletes this object inside the call: nothing of it is touched
    // afterwards.
    CmdDisp::CmdDispatcher* app = m_pAppDispatcher;
    CmdDisp::TCmdData<unsigned long> gone(m_windowId);
    app->Run(CmdDisp::CmdDestroySkyWindow, 4, &gone, 0);
}

BOOL QvWindow::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, so the redraws that ask for erasing do not blank the
    // picture before the next paint.
    return TRUE;
}

void QvWindow::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    // m_wndRect holds the normal place, in screen coordinates, unlike x and y, which give the
    // client area. OnSysCommand sets the state before the window moves, so minimizing or
    // maximizing does not overwrite the place to be saved.
    if (m_wndState != 1 && m_wndState != 2)
        GetWindowRect(&m_wndRect);
}

void QvWindow::OnSizing(UINT side, LPRECT rect) {
    CWnd::OnSizing(side, rect);
    m_beingSized = true;
}

void QvWindow::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CWnd::OnActivate(state, other, minimized);
    // An activation by click comes as WA_CLICKACTIVE and is left to OnMouseActivate, so a click is
    // not announced twice.
    if (state != WA_ACTIVE || !m_pAppDispatcher)
        return;
    CmdDisp::TCmdData<unsigned long> activate(m_windowId);
    m_pAppDispatcher->Run(CmdDisp::CmdActivateSkyWindow, 4, &activate, 0);
}

int QvWindow::OnMouseActivate(CWnd*, UINT, UINT) {
    if (m_pAppDispatcher) {
        CmdDisp::TCmdData<unsigned long> activate(m_windowId);
        m_pAppDispatcher->Run(CmdDisp::CmdActivateSkyWindow, 4, &activate, 0);
    }
    // Activates the window and lets the click through, so the first click on an inactive window
    // already works on the sky.
    return MA_ACTIVATE;
}

void QvWindow::OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of the id itself, so they are masked off: a double click on
    // the caption comes as 0xF032 and matches SC_MAXIMIZE, 0xF030. The state is changed before the
    // base class carries out the command, as OnMove relies on it.
    switch (id & 0xFFF0) {
        case SC_MINIMIZE: m_wndState = 1; break;
        case SC_MAXIMIZE: m_wndState = 2; break;
        case SC_RESTORE: m_wndState = 0; break;
        case SC_KEYMENU:
            // Alt belongs to the mouse tools while a tool panel exists.
            if (GetCurrentTool() != -1) {
                // The cursor is refreshed for the key now held, and returning keeps Alt from
                // starting the menu mode, which would take the keyboard.
                OnSetCursor(this, HTCLIENT, 0);
                return;
            }
            break;
        default: break;
    }
    CWnd::OnSysCommand(id, lParam);
}

void QvWindow::OnGetMinMaxInfo(MINMAXINFO* info) {
    CWnd::OnGetMinMaxInfo(info);
    const RECT work = qvwin::WorkArea();
    LONG frameBottom = work.top;
    RECT frame;
    if (m_pMainFrame && ::IsWindow(m_pMainFrame->GetSafeHwnd())) {
        m_pMainFrame->GetWindowRect(&frame);
        frameBottom = frame.bottom;
    }
    // A maximized sky window fills the work area below the main frame. With a work area of 1280 x
    // 1000 at 0, 0 and a main frame ending at 100, it goes to 0, 100 with 1280 x 900; without a
    // main frame it takes the whole work area.
    info->ptMaxPosition = POINT{work.left, frameBottom};
    info->ptMaxSize = POINT{work.right - work.left, work.bottom - frameBottom};
}

void QvWindow::OnShowWindow(BOOL show, UINT status) {
    // Windows sends this status when the owner is restored, and would otherwise just show the
    // window again. ShowWindow with the stored state brings back a minimized or maximized one; the
    // message it causes has status 0 and goes to the base class.
    if (show && status == SW_PARENTOPENING) {
        static const int kByState[3] = {SW_RESTORE, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        ShowWindow(kByState[m_wndState <= 2 ? m_wndState : 0]);
        return;
    }
    CWnd::OnShowWindow(show, status);
}

// ------------------------------------------------------------------ own caption

void QvWindow::OnNcPaint() {
    PaintCaption();
}

void QvWindow::PaintCaption() {
    const qvwin::FrameLayout layout = qvwin::GetFrameLayout(m_hWnd);
    const RECT& bar = layout.caption;
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    // The drawn captions are cached by size, one active and one inactive. A change of width or
    // height drops both, since either may be needed next; an empty bar leaves them for the time it
    // has a size again.
    if (!::IsRectEmpty(&bar) &&
        (m_captionRect.right - m_captionRect.left != width || m_captionRect.bottom - m_captionRect.top != height)) {
        for (HBITMAP* b : {&m_captionActive, &m_captionInactive})
            if (*b) {
                ::DeleteObject(*b);
                *b = nullptr;
            }
        m_captionRect = RECT{0, 0, width, height};
    }
    const bool active = m_captionState == 1;
    // The address of the handle is passed, so a bitmap made there can be stored in the window's
    // cache. The callback draws the bar from the window's current state, with the same active flag
    // that chose the bitmap.
    PaintCaptionBar(*this, &CaptionBitmap(active), [this, active](CDC& dc, const RECT& captionBar) {
        ComposeCaptionBar(dc, m_hWnd, captionBar, active, m_gradientCaptions,
                          static_cast<HFONT>(m_captionFont.GetSafeHandle()));
    });
}

// ------------------------------------------------------------------ sending

void QvWindow::SendToEngine(unsigned long innerId, CmdDisp::CmdData* payload, long innerType, long runType,
                            long address) {
    // The envelope lives on the stack, so this way suits commands that are finished when Run
    // returns; work that outlasts the call goes through Deferred with an item from the heap.
    // Without an application dispatcher nothing is sent.
    CmdDisp::Command envelope(static_cast<std::uint32_t>(innerId), static_cast<std::uint32_t>(innerType),
                              static_cast<std::uint32_t>(m_windowId), payload);
    if (m_pAppDispatcher)
        m_pAppDispatcher->Run(CmdDisp::CmdEngineRequest, runType, &envelope, address);
}

void QvWindow::SendPoint(unsigned long innerId, POINT p) {
    // Copied into the program's own point type, because receivers look for the payload by its
    // exact type and a POINT would not be recognized.
    tPoint<long> point;
    point.x = p.x;
    point.y = p.y;
    SendToEngine(innerId, new CmdDisp::TCmdData<tPoint<long>>(point));
}

void QvWindow::SendChar(unsigned long innerId, char value) {
    SendToEngine(innerId, new CmdDisp::TCmdData<char>(value));
}

void QvWindow::Deferred(unsigned long id, long type, CmdDisp::CmdData* payload, long flag) {
    if (!m_pAppDispatcher) {
        // The caller hands over the item in either case, so it is deleted here when there is
        // nobody to pass it to.
        delete payload;
        return;
    }
    // The address carries the window's id in its upper bits: window 3 gives 0x30000. The low 16
    // bits stay 0.
    m_pAppDispatcher->DeferredRun(id, type, payload, static_cast<long>(m_windowId) << 16, flag);
}

}  // namespace QVGUI
