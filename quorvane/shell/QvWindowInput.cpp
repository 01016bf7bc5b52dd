// QVGUI::QvWindow: keys, mouse tools, painting, sizing, timer 1 and the status bar.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "CRubberRect.h"
#include "Command.h"
#include "DocManager.h"
#include "ObjectList.h"
#include "QuorvaneUnits.h"
#include "QvWindow.h"
#include "MainMenuIds.h"
#include "MovieRecorder.h"
#include "ToolPanel.h"
#include "ShellStrings.h"
#include "SyncEvent.h"
#include "TCmdData.h"
#include "mathvoro.h"
#include "orbitane.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace QVGUI {

namespace {

constexpr unsigned long kWaitMs = 250;  // see the engine waits in QvWindow.cpp
constexpr DWORD kDoubleClickStepMs = 5;  // sleep between looks for a double click

constexpr std::uint32_t kPlanet = 0x706C6E74;  // 'plnt'
constexpr std::uint32_t kMoon = 0x6D6F6F6E;    // 'moon'

// Compass directions of Shift+N, E, S, W (radians), formed from the turns cut after 13
// decimals as the keys have always set them (west is 1.5 times the cut half turn).
constexpr double kNorth = 0.0;
constexpr double kEast = kHalfPiTruncated;
constexpr double kSouth = kPiTruncated;
constexpr double kWest = 1.5 * kPiTruncated;

// The status bar's parts: the first ends at kStatusFirstEdge, the field's is at least
// kStatusFieldWidth wide; a part's text keeps 3 pixels from each of its sides and the part
// begins 2 pixels after the one before it.
constexpr int kStatusFirstEdge = 156;
constexpr int kStatusFieldWidth = 110;
constexpr int kStatusPartMargins = 2 + 2 * 3 + 2;

// An angle of the field: degrees, minutes or seconds of arc, whichever is the first of at
// least one, to a tenth (hundredths for seconds).
std::string FieldAngleOf(double radians) {
    // The thresholds are 0.95 and not 1 because one decimal rounds from there up to 1.0: 0.97
    // degrees is written as 1.0 degrees. 0.5 degrees gives 30.0', while 0.01 degrees is only 0.6'
    // and so falls through to 36.00". Zero ends in the last branch as 0.00".
    const double degrees = radians / kRadiansPerDegree;
    char text[32];
    if (degrees >= 0.95)
        std::snprintf(text, sizeof text, "%.1f\xB0", degrees);
    else if (degrees * 60.0 >= 0.95)
        std::snprintf(text, sizeof text, "%.1f'", degrees * 60.0);
    else
        std::snprintf(text, sizeof text, "%.2f\"", degrees * 3600.0);
    return text;
}

// The field text of shared string 7227 for a field width x height (radians).
std::string FieldOf(double width, double height) {
    char text[128];
    Facetra::FormatChecked(text, sizeof text, SharedText(7227), "Field %s x %s", "ss", FieldAngleOf(width).c_str(),
                           FieldAngleOf(height).c_str());
    return text;
}

// The distance text of an angle (radians).
std::string DistanceOf(double radians) {
    GMS angle{};
    Rad2GMS(radians, &angle, GMS_MODE_CIRCLE);
    char text[64];
    std::snprintf(text, sizeof text, " Dist = %02d\xB0%02d'%05.2f\"", static_cast<int>(angle.degrees),
                  static_cast<int>(angle.minutes), static_cast<double>(angle.seconds));
    return text;
}

bool InClient(HWND hwnd, POINT client) {
    // The client rectangle starts at (0, 0), and PtInRect leaves out its right and bottom edges,
    // so a point at x equal to the width is already outside.
    RECT r;
    ::GetClientRect(hwnd, &r);
    return ::PtInRect(&r, client) != FALSE;
}

}  // namespace

// ------------------------------------------------------------------ keys

void QvWindow::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // Shift is remembered in a flag and returns here, before the reset at the end of the method,
    // which would otherwise drop it before the next key could use it.
    if (ch == VK_SHIFT) {
        m_shiftHeld = true;
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }
    // Space only records its state; it returns before the Shift reset, so a pending Shift survives
    // it.
    if (ch == VK_SPACE) {
        m_spaceHeld = true;
        return;
    }
    const bool shift = m_shiftHeld;
    auto compass = [this](double angle) {
        SphViewCoor direction;
        // Only the longitude is set, in frame 1, the frame ViewCoordsText labels Az and Alt; the
        // angle is thus an azimuth.
        direction.lon = angle;
        direction.frame = 1;
        SendToEngine(CmdDisp::CmdSetViewCompass, new CmdDisp::TCmdData<SphViewCoor>(direction));
    };
    // Shift changes only the command number; the object identity sent is built the same way in
    // both cases.
    auto body = [this, shift](std::uint32_t kind, std::int32_t number) {
        SendToEngine(shift ? 90 : 64, new CmdDisp::TCmdData<SSO_ID>(SSO_ID(kind, number, "")));
    };
    switch (ch) {
        case VK_CAPITAL: SendChar(CmdDisp::CmdSetViewMode, 1); break;
        case VK_LEFT: SendChar(CmdDisp::CmdKeyStepLeftRight, 1); break;
        case VK_RIGHT: SendChar(CmdDisp::CmdKeyStepLeftRight, -1); break;
        case VK_UP: SendChar(CmdDisp::CmdKeyStepUpDown, 1); break;
        case VK_DOWN: SendChar(CmdDisp::CmdKeyStepUpDown, -1); break;
        case VK_F7: SendChar(CmdDisp::CmdKeyStepF7F8, -1); break;
        case VK_F8: SendChar(CmdDisp::CmdKeyStepF7F8, 1); break;
        case 'A': if (!shift) SendChar(CmdDisp::CmdKeyStepAD, -1); break;
        case 'D': if (!shift) SendChar(CmdDisp::CmdKeyStepAD, 1); break;
        case 'W': if (shift) compass(kWest); else SendChar(CmdDisp::CmdKeyStepWS, 1); break;
        case 'S': if (shift) compass(kSouth); else SendChar(CmdDisp::CmdKeyStepWS, -1); break;
        case 'E': if (shift) compass(kEast); break;
        case 'N': if (shift) compass(kNorth); break;
        case 'V':
            if (shift)
                SendToEngine(CmdDisp::CmdSetViewDirection, new CmdDisp::TCmdData<SphViewCoor>(SphViewCoor{}));
            break;
        case VK_OEM_MINUS: body(kMoon, 301); break;
        case VK_ADD: SendToEngine(CmdDisp::CmdKeyState, new CmdDisp::TCmdData<char>(1), 12, 12, 1); break;
        case VK_SUBTRACT: Deferred(CmdDisp::CmdKeyState, 12, new CmdDisp::TCmdData<char>(-1), 1); break;
        default:
            // The digit is its own number except for zero: '3' sends 3 and '0' sends 10.
            if (ch >= '0' && ch <= '9')
                body(kPlanet, ch == '0' ? 10 : static_cast<std::int32_t>(ch - '0'));
            break;
    }
    // One Shift key-down serves one key. After Shift+N, another N without a new Shift key-down
    // finds the flag cleared and sends nothing.
    m_shiftHeld = false;
    CWnd::OnKeyDown(ch, repeat, flags);
}

void QvWindow::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
    if (ch == VK_SHIFT)
        m_shiftHeld = false;
    if (ch == VK_SPACE)
        m_spaceHeld = false;
    CWnd::OnKeyUp(ch, repeat, flags);
}

// ------------------------------------------------------------------ mouse tools

long QvWindow::MouseTool() {
    // GetCurrentTool gives -1 when there is no tool panel; the mouse then works as with the select
    // tool. The context menu asks GetCurrentTool directly, because there it must tell the two
    // cases apart.
    const long tool = GetCurrentTool();
    return tool == -1 ? ToolPanel::kSelect : tool;
}

// Turns the tool into modifier bits, replacing the real state of Shift and Control: zoom becomes
// Shift, measure becomes Control, any other tool neither. The button bits pass unchanged. The
// mouse handlers test these bits afterwards, so they must call this before looking at MK_SHIFT or
// MK_CONTROL.
UINT QvWindow::ApplyToolFlags(long tool, UINT flags) {
    switch (tool) {
        case ToolPanel::kZoom: return (flags & ~MK_CONTROL) | MK_SHIFT;
        case ToolPanel::kMeasure: return (flags & ~MK_SHIFT) | MK_CONTROL;
        default: return flags & ~(MK_SHIFT | MK_CONTROL);
    }
}

bool QvWindow::AltDown() const {
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    return ::GetKeyState(VK_MENU) < 0;
}

void QvWindow::OnLButtonDown(UINT flags, CPoint point) {
    // A double click is told apart from a single click by waiting the double-click time
    // for the second press, in short sleeps on the platform's clock.
    const DWORD start = ::GetTickCount();
    // The loop subtracts unsigned tick counts, so the comparison still holds when the counter
    // wraps. A press that is not a double click takes effect only after this whole time has
    // passed.
    const DWORD wait = ::GetDoubleClickTime();
    MSG pending;
    while (::GetTickCount() - start < wait) {
        // PM_NOREMOVE leaves the double click in the queue, so that OnLButtonDblClk still receives
        // it.
        if (::PeekMessage(&pending, m_hWnd, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE)) {
            // The flag makes the button-up of this first press skip the zoom; that button-up
            // clears it, and OnLButtonDblClk sets it again for the second one.
            m_doubleClickPending = true;
            return;
        }
        ::Sleep(kDoubleClickStepMs);
    }
    // One last look catches a double click that arrived during the final sleep.
    if (::PeekMessage(&pending, m_hWnd, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE)) {
        m_doubleClickPending = true;
        return;
    }
    // PeekMessage also delivers messages sent from other threads, so the window may have been
    // destroyed during the wait.
    if (!::IsWindow(m_hWnd))
        return;
    SetFocus();
    // The band begins for whichever tool is current; CRubberRect reads the tool through
    // m_bandTool. The capture taken below keeps moves and the button-up coming here when the
    // pointer leaves the window.
    BeginBand(point, MouseTool());
    m_pointerMoved = false;
    SetCapture();
    const long tool = MouseTool();
    flags = ApplyToolFlags(tool, flags);
    const bool alt = AltDown();
    if (tool == ToolPanel::kDirection) {
        // The value 1 opens the drag and the 0 sent by OnLButtonUp closes it. This branch returns
        // early, so the direction tool neither sends a click nor sets an anchor.
        SendToEngine(CmdDisp::CmdDragTool, new CmdDisp::TCmdData<long>(1));
        m_dragging = true;
        ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(186)));
        m_dragPoint = point;
        return;
    }
    // A plain click: the left button alone, with no modifier left by the tool and no Alt. The
    // point is kept because ShowObjectMenu later opens its menu beside it.
    if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == MK_LBUTTON && !alt) {
        m_lastClick = point;
        SendPoint(CmdDisp::CmdClickPoint, point);
    }
    // Zooming and measuring start from this anchor, which OnMouseMove and OnLButtonUp use as the
    // first point of their rectangles.
    if ((flags & (MK_SHIFT | MK_CONTROL)) || alt)
        m_anchor = point;
}

void QvWindow::OnMouseMove(UINT flags, CPoint point) {
    m_pointerMoved = true;
    const long tool = MouseTool();
    // Alt counts only with the zoom tool, where it reverses the direction of the zoom.
    const bool alt = AltDown() && tool == ToolPanel::kZoom;
    flags = ApplyToolFlags(tool, flags);
    if (tool == ToolPanel::kDirection && m_dragging) {
        // The drag is sent as a point displaced from the sky's centre against the movement: in an
        // 800 x 600 sky, 10 pixels right and 5 down send (390, 295). The drag point moves along
        // each time, so a message carries only the step since the last one.
        const long dx = point.x - m_dragPoint.x, dy = point.y - m_dragPoint.y;
        SendPoint(CmdDisp::CmdMouseDrag, POINT{m_clientSize.cx / 2 - dx, m_clientSize.cy / 2 - dy});
        m_dragPoint = point;
    }
    TrackBand(point, (flags & MK_LBUTTON) != 0, tool);
    // MK_CONTROL is set here only by the measure tool. The rectangle runs from the anchor to the
    // pointer and is not put in order, so right may be less than left.
    if ((flags & MK_LBUTTON) && (flags & MK_CONTROL)) {
        tRect<long> band;
        band.left = m_anchor.x;
        band.top = m_anchor.y;
        band.right = point.x;
        band.bottom = point.y;
        SendToEngine(CmdDisp::CmdRubberBand, new CmdDisp::TCmdData<tRect<long>>(band));
    } else if ((flags & MK_LBUTTON) && ((flags & MK_SHIFT) || alt)) {
        // The status bar previews the field the zoom would give. In an 800 x 600 sky with a 200 x
        // 150 band, the plain case relates the band's half sides 100 and 75 to the sky's half
        // diagonal 500. With Alt the sky's half sides 400 and 300 are related to the band's half
        // diagonal 125, giving a wider field.
        const SIZE band = BandSize();
        const double a = band.cx / 2.0, b = band.cy / 2.0;
        const double w = m_clientSize.cx / 2.0, h = m_clientSize.cy / 2.0;
        if (alt)
            ShowFieldText(std::sqrt(a * a + b * b), h, w);
        else
            ShowFieldText(std::sqrt(w * w + h * h), b, a);
    } else {
        SendPoint(CmdDisp::CmdPointerPosition, point);
    }
    // No mouse move reports that the pointer has left the window, so OnTimer looks for it every
    // 100 ms. The flag keeps further moves from restarting the timer and so putting off its tick.
    if (!m_mouseTimerRunning) {
        SetTimer(1, 100, nullptr);
        m_mouseTimerRunning = true;
    }
}

void QvWindow::OnLButtonUp(UINT flags, CPoint point) {
    const long tool = MouseTool();
    // The band is finished before the tool branches, so that it disappears from the picture
    // whichever of them is taken.
    const RECT band = EndBand(tool);
    const bool alt = AltDown() && tool != ToolPanel::kSelect && tool != ToolPanel::kMeasure;
    // A press that ended early as a double click took no capture, hence the test.
    if (GetCapture() == this)
        ::ReleaseCapture();
    flags = ApplyToolFlags(tool, flags);
    const bool noZoom = tool == ToolPanel::kMeasure;
    if (tool == ToolPanel::kDirection && m_dragging) {
        SendToEngine(CmdDisp::CmdDragTool, new CmdDisp::TCmdData<long>(0));
        const long dx = point.x - m_dragPoint.x, dy = point.y - m_dragPoint.y;
        SendPoint(CmdDisp::CmdMouseDrag, POINT{m_clientSize.cx / 2 - dx, m_clientSize.cy / 2 - dy});
        m_dragging = false;
        ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(184)));
        return;
    }
    if ((alt || (flags & MK_SHIFT)) && !noZoom && !m_doubleClickPending) {
        // Half sizes are sent, and their sign tells the direction: a 200 x 150 band gives 100 and
        // 75, and with Alt -100 and -75.
        long hw = (band.right - band.left) / 2, hh = (band.bottom - band.top) / 2;
        if (alt) {
            hw = -hw;
            hh = -hh;
        }
        tRect<long> zoom;
        // A band counts only when both sides exceed 10 pixels; a 200 x 8 band is treated as a
        // click. The rectangle sent is not one of corners: left and top hold the anchor, right and
        // bottom the signed half sizes.
        if (m_pointerMoved && band.right - band.left > 10 && band.bottom - band.top > 10) {
            zoom.left = m_anchor.x;
            zoom.top = m_anchor.y;
            zoom.right = hw;
            zoom.bottom = hh;
            SendToEngine(CmdDisp::CmdZoomToRect, new CmdDisp::TCmdData<tRect<long>>(zoom));
        } else {
            // A click zooms one step at the pointer, +1 normally and -1 with Alt, carried in both
            // right and bottom.
            const long step = alt ? -1 : 1;
            zoom.left = point.x;
            zoom.top = point.y;
            zoom.right = step;
            zoom.bottom = step;
            SendToEngine(CmdDisp::CmdZoomAtPoint, new CmdDisp::TCmdData<tRect<long>>(zoom), 24, 24, 1);
        }
    }
    // While a zoom band was drawn the status bar showed the band's field. This command puts back
    // the field of the whole sky, after this handler has returned.
    PostMessage(WM_COMMAND, kFieldCommand, 0);
    m_doubleClickPending = false;
}

void QvWindow::OnLButtonDblClk(UINT, CPoint point) {
    m_doubleClickPending = true;
    // The clicked point itself goes out by the drag command, for which the sky's centre would mean
    // no movement.
    SendPoint(CmdDisp::CmdMouseDrag, point);
}

BOOL QvWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // The drag cursor goes before the tool's own cursor. TRUE ends the handling of the message, so
    // the default cursor does not replace the one set here.
    if (hitTest == HTCLIENT && m_dragging) {
        ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(186)));
        return TRUE;
    }
    if (hitTest == HTCLIENT && m_pToolPanel)
        if (HCURSOR cursor = m_pToolPanel->GetToolCursor()) {
            ::SetCursor(cursor);
            return TRUE;
        }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// ------------------------------------------------------------------ context menu

void QvWindow::OnRButtonDown(UINT flags, CPoint point) {
    CWnd::OnRButtonDown(flags, point);
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    const long tool = GetCurrentTool();
    // Without a tool panel the tool items and their separator are left out, since there would be
    // nothing to select.
    if (tool != -1) {
        // The four tool commands and the strings 5501 to 5504 must stay consecutive and in the
        // same order, as one index serves both.
        for (UINT i = 0; i < 4; ++i)
            menu.AppendMenu(MF_STRING, MainMenuIds::kSelectTool + i, SharedText(5501 + i));
        const UINT checked = tool == ToolPanel::kDirection ? MainMenuIds::kDirectionTool
                             : tool == ToolPanel::kZoom    ? MainMenuIds::kZoomTool
                             : tool == ToolPanel::kMeasure ? MainMenuIds::kMeasureTool
                                                           : MainMenuIds::kSelectTool;
        menu.CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
        menu.AppendMenu(MF_SEPARATOR);
    }
    menu.AppendMenu(MF_STRING, MainMenuIds::kTimePanel, SharedText(240));
    menu.AppendMenu(MF_STRING, MainMenuIds::kLocationPanel, SharedText(241));
    menu.AppendMenu(MF_STRING, MainMenuIds::kViewPanel, SharedText(242));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, MainMenuIds::kFilterPanel, SharedText(243));
    menu.AppendMenu(MF_STRING, MainMenuIds::kFind, SharedText(244));
    menu.AppendMenu(MF_SEPARATOR);
    CMenu diary;
    diary.CreatePopupMenu();
    diary.AppendMenu(MF_STRING, MainMenuIds::kDiaryEvents, SharedText(251));
    diary.AppendMenu(MF_STRING, MainMenuIds::kDiaryPlanets, SharedText(1210));
    diary.AppendMenu(MF_STRING, MainMenuIds::kDiaryEclipses, SharedText(252));
    diary.AppendMenu(MF_STRING, MainMenuIds::kDiaryConjunctions, SharedText(253));
    // A submenu attached with MF_POPUP is destroyed together with its parent menu. Detach takes
    // the handle from diary, whose destructor would otherwise destroy it as well.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(diary.Detach()), SharedText(254));
    menu.AppendMenu(MF_STRING, MainMenuIds::kDictionary, SharedText(255));
    POINT screen = point;
    ClientToScreen(&screen);
    // The chosen command goes to the main frame while its window exists, otherwise to this window.
    CWnd* target = m_pMainFrame && ::IsWindow(m_pMainFrame->GetSafeHwnd()) ? m_pMainFrame : this;
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, target);
}

// ------------------------------------------------------------------ painting and size

void QvWindow::OnPaint() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even while the engine is printing; without them the area would
    // stay invalid and WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!EnginePrinting()) {
        // The device context is valid only until EndPaint, so this thread waits for the engine to
        // finish with it.
        thread::SyncEvent drawn(false, false, nullptr);
        Deferred(CmdDisp::CmdPaint, 12, new CmdDisp::TCmdData<HDC__*>(&drawn, dc));
        drawn.waitOrReport(kWaitMs, "the engine painting a sky window (68)");
        // A band being dragged is drawn on the part of the picture drawn again.
        if (m_pRubberRect) {
            CDC painted;
            painted.Attach(dc);
            m_pRubberRect->Paint(&painted);
            // Detached before the CDC goes out of scope, because its destructor would delete a
            // context that belongs to BeginPaint.
            painted.Detach();
        }
    }
    ::EndPaint(m_hWnd, &ps);
    // A frame is ready for an open movie recorder.
    if (m_pMovieRecorder != nullptr && ::IsWindow(m_pMovieRecorder->GetSafeHwnd()))
        m_pMovieRecorder->SendMessage(WM_COMMAND, CMovieRecorder::kFrameReadyCommand, 0);
}

void QvWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // States 1 and 2 are minimised and maximised, as OnCommand's table shows. Their rectangles are
    // not stored, so m_wndRect keeps the place of the normal window.
    if (m_wndState != 1 && m_wndState != 2)
        GetWindowRect(&m_wndRect);
    m_beingSized = false;
    // The engine draws the sky area, above the status bar (docked at the bottom at the height
    // its font gives it): its picture, its centre, the pointer's directions and the movie's
    // frames are those of the sky the user sees.
    int bar = 0;
    if (m_pStatusBar && ::IsWindow(m_pStatusBar->GetSafeHwnd())) {
        RECT r;
        m_pStatusBar->GetWindowRect(&r);
        bar = static_cast<int>(r.bottom - r.top);
    }
    // The result is held at zero, as a minimised window has a client height smaller than the bar.
    // A client height of 620 with a 20 pixel bar leaves 600.
    const int sky = std::max(0, cy - bar);
    // From here on m_clientSize is the sky area and not the whole client area; the centre, the
    // band's shape and the field texts are all computed from it.
    m_clientSize = SIZE{cx, sky};
    m_fullScreen = SIZE{::GetSystemMetrics(SM_CXFULLSCREEN), ::GetSystemMetrics(SM_CYFULLSCREEN)};
    thread::SyncEvent taken(false, false, nullptr);
    // The window handle goes first and is waited for, before the sizes are sent.
    Deferred(CmdDisp::CmdSetViewHandle, 12, new CmdDisp::TCmdData<void*>(&taken, m_hWnd));
    taken.waitOrReport(kWaitMs, "the engine taking a sky window's new size (61)");
    taken.reset();
    tRect<long> view;
    // The rectangle carries two sizes, not corners: left and top are the sky's width and height,
    // right and bottom those of the full screen.
    view.left = cx;
    view.top = sky;
    view.right = m_fullScreen.cx;
    view.bottom = m_fullScreen.cy;
    Deferred(CmdDisp::CmdSetViewRect, 24, new CmdDisp::TCmdData<tRect<long>>(view));
    if (m_pMovieRecorder != nullptr && ::IsWindow(m_pMovieRecorder->GetSafeHwnd())) {
        if (type == SIZE_MINIMIZED)
            m_pMovieRecorder->Suspend();
        else
            m_pMovieRecorder->Resume();
    }
    if (m_pStatusBar && ::IsWindow(m_pStatusBar->GetSafeHwnd())) {
        LayOutStatusBar();
        m_pStatusBar->MoveWindow(0, cy - 20, cx, 20);
    }
    // Posted so that the stored show state is applied after this size message has been handled;
    // OnCommand does it once and ignores later requests.
    PostMessage(WM_COMMAND, kShowByStateCommand, 0);
}

// ------------------------------------------------------------------ timer 1

void QvWindow::OnTimer(UINT_PTR id) {
    // This comes before the test of the timer number, so the first tick of any timer applies the
    // view, and only that one.
    if (m_applyViewOnFirstTick) {
        m_applyViewOnFirstTick = false;
        SendToEngine(CmdDisp::CmdApplyView, new CmdDisp::TCmdData<int>(0));
    }
    if (id != 1) {
        CWnd::OnTimer(id);
        return;
    }
    POINT client;
    if (PointerOverSky(&client))
        return;
    // The pointer has left the window: the engine gets the centre once, the timer stops.
    RefreshPointerReadout();
    KillTimer(1);
    m_mouseTimerRunning = false;
}

// The client point is filled in even when the answer is false. A panel or the status bar over the
// sky makes the answer false, since WindowFromPoint then finds another window; the movie
// recorder's area window is the exception and counts as sky.
bool QvWindow::PointerOverSky(POINT* client) {
    POINT screen;
    ::GetCursorPos(&screen);
    *client = screen;
    ScreenToClient(client);
    const HWND under = ::WindowFromPoint(screen);
    const bool overArea = m_pMovieRecorder != nullptr && m_pMovieRecorder->AreaWindow() != nullptr &&
                          under == m_pMovieRecorder->AreaWindow()->GetSafeHwnd();
    return InClient(m_hWnd, *client) && (under == m_hWnd || overArea);
}

void QvWindow::RefreshPointerReadout() {
    POINT client;
    if (!PointerOverSky(&client)) {
        // Outside: the sky's centre (the sky area above the status bar).
        client = POINT{m_clientSize.cx / 2, m_clientSize.cy / 2};
    }
    SendPoint(CmdDisp::CmdPointerPosition, client);
}

// ------------------------------------------------------------------ status bar

long QvWindow::OnShowViewCoords(unsigned long, CmdDisp::CmdData* data) {
    // The engine's handlers share one pattern: data of another type, or none, gives 1 and changes
    // nothing. Otherwise the value is stored first, then a posted command has OnCommand write the
    // text.
    auto* typed = dynamic_cast<CmdDisp::TCmdData<SphViewCoor>*>(data);
    if (!typed)
        return 1;
    m_viewCoords = typed->m_value;
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, kViewCoordsCommand, 0);
    return 0;
}

long QvWindow::OnShowValueA(unsigned long, CmdDisp::CmdData* data) {
    auto* typed = dynamic_cast<CmdDisp::TCmdData<double>*>(data);
    if (!typed)
        return 1;
    m_distance = typed->m_value;
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, kDistanceCommand, 0);
    return 0;
}

long QvWindow::OnShowValueB(unsigned long, CmdDisp::CmdData* data) {
    auto* typed = dynamic_cast<CmdDisp::TCmdData<double>*>(data);
    if (!typed)
        return 1;
    // The value is the angle from the sky's centre to its corner. Its half-angle tangent is kept
    // because FieldText scales distances on the picture by it.
    m_fieldFactor = std::tan(typed->m_value * 0.5);
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, kFieldCommand, 0);
    return 0;
}

std::string QvWindow::ViewCoordsText() const {
    static const unsigned long kTexts[3][2] = {{7221, 7222}, {7223, 7224}, {7225, 7226}};
    static const char* const kFallbacks[3][2] = {
        {"RA %02dh %02dm %04.1fs", "Dec %c%02d\xB0 %02d' %04.1f\""},
        {"Az %03d\xB0 %02d' %04.1f\"", "Alt %c%02d\xB0 %02d' %04.1f\""},
        {"Lon %03d\xB0 %02d' %04.1f\"", "Lat %c%02d\xB0 %02d' %04.1f\""},
    };
    // Frame 0 is shown as right ascension and declination, frame 1 as azimuth and altitude, any
    // other as longitude and latitude.
    const int system = m_viewCoords.frame == 0 ? 0 : m_viewCoords.frame == 1 ? 1 : 2;
    char format[256], fallback[256];
    // The two shared texts are joined into one format string. Together they must take seven values
    // in the order of "iifiiif": three for the first angle, then the sign as a character and three
    // more for the second.
    std::snprintf(format, sizeof format, " %s | %s", SharedText(kTexts[system][0]), SharedText(kTexts[system][1]));
    std::snprintf(fallback, sizeof fallback, " %s | %s", kFallbacks[system][0], kFallbacks[system][1]);
    GMS first{}, second{};
    // Only right ascension is split into hours; the other first coordinates are split into degrees
    // of a full circle.
    Rad2GMS(m_viewCoords.lon, &first, system == 0 ? GMS_MODE_HOURS : GMS_MODE_CIRCLE);
    Rad2GMS(m_viewCoords.lat, &second, GMS_MODE_LATITUDE);
    char text[256];
    Facetra::FormatChecked(text, sizeof text, format, fallback, "iifiiif", static_cast<int>(first.degrees),
                           static_cast<int>(first.minutes), static_cast<double>(first.seconds),
                           static_cast<int>(second.sign), static_cast<int>(second.degrees),
                           static_cast<int>(second.minutes), static_cast<double>(second.seconds));
    return text;
}

std::string QvWindow::DistanceText() const { return DistanceOf(m_distance); }

std::string QvWindow::FieldText(double d, double extentV, double extentH) const {
    // The angle from the centre is twice the arctangent of the scaled distance, and the full field
    // is twice that. For a corner angle of 0.5 radians in an 800 x 600 sky, the factor is 0.2553;
    // 400 / 500 gives about 46.2 degrees and 300 / 500 about 34.8. A zero distance, as with an
    // empty Alt band, gives 0 and avoids the division.
    auto angle = [this, d](double e) { return d > 0.0 ? 4.0 * std::atan(e / d * m_fieldFactor) : 0.0; };
    // Width first, as a field is said: "3.9° x 2.6°" for a view wider than high.
    return FieldOf(angle(extentH), angle(extentV));
}

void QvWindow::LayOutStatusBar() {
    if (!m_pStatusBar || !::IsWindow(m_pStatusBar->GetSafeHwnd()))
        return;
    // The field's part holds the widest field and distance texts with the part's margins.
    const double widest = 359.95 * kRadiansPerDegree;
    const int needed = std::max(StatusTextWidth(FieldOf(widest, widest)), StatusTextWidth(DistanceOf(widest))) +
                       kStatusPartMargins;
    // These are right edges counted from the bar's left side, not widths; -1 extends the last part
    // to the end. If 140 pixels are needed, the edges are 156, 296 and -1.
    const int edges[3] = {kStatusFirstEdge, kStatusFirstEdge + std::max(kStatusFieldWidth, needed), -1};
    m_pStatusBar->SetParts(3, edges);
}

// Measures in the bar's own font, with the default GUI font when WM_GETFONT returns none. The
// status bar must exist; LayOutStatusBar checks that before calling.
int QvWindow::StatusTextWidth(const std::string& text) const {
    const HWND bar = m_pStatusBar->GetSafeHwnd();
    HDC dc = ::GetDC(bar);
    const auto font = reinterpret_cast<HGDIOBJ>(::SendMessage(bar, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{0, 0};
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(bar, dc);
    return static_cast<int>(extent.cx);
}

void QvWindow::ShowFieldText(double d, double extentV, double extentH) {
    if (m_pStatusBar)
        m_pStatusBar->SetText(FieldText(d, extentV, extentH).c_str(), 1, SBT_POPOUT);
}

void QvWindow::ShowViewCoordsText() {
    if (m_pStatusBar)
        m_pStatusBar->SetText(ViewCoordsText().c_str(), 2, SBT_POPOUT);
}

void QvWindow::ShowDistanceText() {
    // The distance shares part 1 with the field text, so whichever was written last is the one
    // seen.
    if (m_pStatusBar)
        m_pStatusBar->SetText(DistanceText().c_str(), 1, SBT_POPOUT);
}

}  // namespace QVGUI

namespace QVGUI {

// ------------------------------------------------------------------ rubber band

void QvWindow::BeginBand(POINT start, long tool) {
    // The band object is made at the first press and used again for later ones. It holds the
    // address of m_bandTool, so that field must be set before each call that draws or measures the
    // band.
    if (!m_pRubberRect) {
        m_pRubberRect = new CRubberRect;
        m_pRubberRect->m_toolSource = &m_bandTool;
    }
    m_bandTool = tool;
    // The band takes the shape of the sky area, which it is zoomed to.
    RECT sky{0, 0, m_clientSize.cx, m_clientSize.cy};
    CDC* dc = GetDC();
    m_pRubberRect->Begin(&start, dc, &sky);
    ReleaseDC(dc);
}

// The band is drawn only by painting, on the picture the engine has just drawn: a move draws
// again the sky it covered and will cover, so that nothing of it stays in the picture (an
// XOR erase over a picture drawn again, or clipped otherwise than the drawing, left dashes).
void QvWindow::TrackBand(POINT point, bool show, long tool) {
    if (!m_pRubberRect)
        return;
    m_bandTool = tool;
    // Read before Move, which changes the covered area; both the old and the new area are needed
    // for the redraw.
    const RECT before = m_pRubberRect->Covered();
    if (m_pRubberRect->Move(&point, show))
        RedrawBandArea(before, m_pRubberRect->Covered());
}

void QvWindow::RedrawBandArea(const RECT& before, const RECT& after) {
    // An empty rectangle stands for no band: the first move passes an empty old area, EndBand an
    // empty new one. UpdateWindow then paints at once through OnPaint, without waiting for the
    // queue to empty.
    RECT both;
    if (::IsRectEmpty(&before))
        both = after;
    else if (::IsRectEmpty(&after))
        both = before;
    else
        ::UnionRect(&both, &before, &after);
    if (::IsRectEmpty(&both) || !::IsWindow(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, &both, FALSE);
    ::UpdateWindow(m_hWnd);
}

SIZE QvWindow::BandSize() const {
    // With no band yet the size is zero, which FieldText turns into a zero angle.
    if (!m_pRubberRect)
        return SIZE{0, 0};
    std::uint16_t width = 0, height = 0;
    m_pRubberRect->GetSize(&width, &height);
    return SIZE{width, height};
}

RECT QvWindow::EndBand(long tool) {
    RECT band{0, 0, 0, 0};
    if (!m_pRubberRect)
        return band;
    m_bandTool = tool;
    POINT start;
    // Taken before Finish ends the band, since this is the area that must be drawn again without
    // it.
    const RECT covered = m_pRubberRect->Covered();
    // When there is no finished band the result is empty, and OnLButtonUp then treats the release
    // as a click.
    if (m_pRubberRect->Finish(&start, &band) == 0)
        band = RECT{0, 0, 0, 0};
    RedrawBandArea(covered, RECT{0, 0, 0, 0});
    return band;
}

bool QvWindow::EnginePrinting() {
    return g_bPrinting;
}

// The engine's list of the objects under a click: copied, and offered as a menu when it is
// a list of object identities.
long QvWindow::OnSetObjectList(unsigned long, CmdDisp::CmdData* data) {
    auto* typed = dynamic_cast<CmdDisp::TCmdData<QvDoc::BaseList*>*>(data);
    if (!typed)
        return 1;
    // A list of another kind is accepted with 0 but leaves the stored objects as they were.
    auto* list = dynamic_cast<QvDoc::SsoIdList*>(typed->m_value);
    if (!list)
        return 0;
    // The identities are copied by value, so the menu does not depend on the engine's list. Null
    // entries are skipped; the menu items count positions in this copy, not in the list received.
    m_objects.clear();
    for (long i = 0; i < list->GetCount(); ++i)
        if (const SSO_ID* object = list->Get(i))
            m_objects.push_back(*object);
    if (::IsWindow(m_hWnd))
        PostMessage(WM_COMMAND, kObjectMenuCommand, 0);
    return 0;
}

}  // namespace QVGUI
