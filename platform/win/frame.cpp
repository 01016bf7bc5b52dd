// Frames of a window's own (qvwin::UseOwnFrame), the placement of top-level windows
// (maximise, minimise, restore and the owned windows that follow them), system keys, and
// the default processing of the non-client messages of such frames.
#include <algorithm>
#include <cstdlib>

#include "internal.h"
#include "win/placement.h"

namespace qvwin::detail {

namespace {

// Width of the sizing border (WS_THICKFRAME) or of the fixed frame, in pixels.
int BorderOf(const Window* w) {
  // A sizing border takes precedence over the fixed frame, since a window may carry both styles; a
  // window with neither has no border, and the callers then inset, paint and hit-test nothing for
  // it.
  if (w->style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  return (w->style & (WS_DLGFRAME | WS_BORDER)) ? GetSystemMetrics(SM_CXDLGFRAME) : 0;
}

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set. Testing for non-zero
// would give a caption to a window with a plain border.
bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

// In window coordinates, with the top-left corner at 0,0. The frame layout, the window DC and the
// hit test share this origin.
RECT WindowBox(const Window* w) { return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}; }

// Screen point of an lParam (signed 16-bit halves).
POINT ScreenPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The window's rectangle on the screen (a child's rect is in its parent's client area).
RECT ScreenBox(const Window* w) {
  // Starts empty so that a failed GetWindowRect yields a defined rectangle.
  RECT r{0, 0, 0, 0};
  GetWindowRect(w->handle, &r);
  return r;
}

// Classifies a screen point by elimination, and the order decides overlaps: client area, menu bar,
// caption boxes and icon, sizing edges, then the caption. The boxes come before the edges because
// a corner zone reaches into the caption; with the order swapped, part of the close box would size
// the window.
LRESULT HitTest(Window* w, POINT screen) {
  const RECT onScreen = ScreenBox(w);
  POINT p{screen.x - onScreen.left, screen.y - onScreen.top};
  RECT box = WindowBox(w);
  if (!PtInRect(&box, p)) return HTNOWHERE;
  RECT client = ClientRectInWindow(w);
  if (PtInRect(&client, p)) return HTCLIENT;
  if (!w->parent && w->menu && IsMenu(w->menu)) {
    // The menu bar is the strip of menu height directly above the client area, which matches
    // OwnFrameInsets, where the menu is the innermost part of the top inset.
    RECT bar{client.left, client.top - GetSystemMetrics(SM_CYMENU), client.right, client.top};
    if (PtInRect(&bar, p)) return HTMENU;
  }
  // Parts the window lacks come back as empty rectangles, and PtInRect is false for those, so no
  // style checks are needed here.
  const qvwin::FrameLayout f = qvwin::GetFrameLayout(w->handle);
  if (PtInRect(&f.closeBox, p)) return HTCLOSE;
  if (PtInRect(&f.maxBox, p)) return HTMAXBUTTON;
  if (PtInRect(&f.minBox, p)) return HTMINBUTTON;
  if (PtInRect(&f.icon, p)) return HTSYSMENU;
  // A maximised window offers no sizing; points on its border fall through to HTBORDER.
  if ((w->style & WS_THICKFRAME) && !w->maximized) {
    // Corners reach a caption height along each edge, as the system's do.
    const int b = f.border, corner = GetSystemMetrics(SM_CYCAPTION);
    const LONG W = box.right, H = box.bottom;
    // right and bottom are exclusive bounds: with W = 200 and b = 4 the right edge covers x from
    // 196 to 199.
    const bool left = p.x < b, right = p.x >= W - b, top = p.y < b, bottom = p.y >= H - b;
    const bool nearLeft = p.x < corner, nearRight = p.x >= W - corner;
    const bool nearTop = p.y < corner, nearBottom = p.y >= H - corner;
    // Corners are tried before plain edges. With a border of 4 and a caption height of 19, the
    // point (10, 2) is on the top edge and within 19 of the left side, so it gives HTTOPLEFT; (30,
    // 2) gives HTTOP on a wide window.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  if (PtInRect(&f.caption, p)) return HTCAPTION;
  return HTBORDER;
}

// Draws border, caption, boxes, icon, title and menu bar through the window DC. wParam follows
// WM_NCPAINT: 1 asks for the whole frame, a larger value is a region handle that limits the
// drawing.
void PaintFrame(Window* w, WPARAM wParam) {
  HWND hwnd = w->handle;
  HDC dc = GetWindowDC(hwnd);
  if (wParam > 1) {
    // The region is in screen coordinates; the window DC's origin is the window's corner.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // The region is copied because it must be shifted to window coordinates, and the caller's
    // region has to stay as it was.
    CombineRgn(clip, reinterpret_cast<HRGN>(wParam), nullptr, RGN_COPY);
    const RECT onScreen = ScreenBox(w);
    OffsetRgn(clip, static_cast<int>(-onScreen.left), static_cast<int>(-onScreen.top));
    SelectClipRgn(dc, clip);
    // SelectClipRgn keeps its own copy, so the region can be deleted at once.
    DeleteObject(clip);
  }
  RECT r = WindowBox(w);
  const int b = BorderOf(w);
  if (b > 0) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    HBRUSH face = GetSysColorBrush(w->ncActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    // The raised edge takes the outer two pixels and one-pixel rings fill the rest. With b = 4 the
    // rings are at 2 and 3; with b of 2 or less there are none.
    for (int i = 2; i < b; ++i) {
      RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
      FrameRect(dc, &ring, face);
    }
  }
  // The same layout serves HitTest, so what is drawn and what reacts to the pointer agree.
  const qvwin::FrameLayout f = qvwin::GetFrameLayout(hwnd);
  if (!IsRectEmpty(&f.caption)) {
    RECT bar = f.caption;
    FillRect(dc, &bar, GetSysColorBrush(w->ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    if (!IsRectEmpty(&f.closeBox)) qvwin::DrawCaptionButton(dc, f.closeBox, DFCS_CAPTIONCLOSE);
    if (!IsRectEmpty(&f.maxBox)) qvwin::DrawCaptionButton(dc, f.maxBox, w->maximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
    if (!IsRectEmpty(&f.minBox)) qvwin::DrawCaptionButton(dc, f.minBox, w->minimized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN);
    if (!IsRectEmpty(&f.icon))
      DrawIconEx(dc, f.icon.left, f.icon.top, qvwin::CaptionIcon(hwnd), f.icon.right - f.icon.left,
                 f.icon.bottom - f.icon.top, 0, nullptr, DI_NORMAL);
    RECT text = bar;
    text.left = (IsRectEmpty(&f.icon) ? bar.left : f.icon.right) + 3;
    LONG rightmost = bar.right;
    // The title ends before the leftmost box that exists. Absent boxes are empty rectangles at 0
    // and must be skipped, or they would pull the limit to the left edge.
    for (const RECT* box : {&f.closeBox, &f.maxBox, &f.minBox})
      if (!IsRectEmpty(box)) rightmost = std::min(rightmost, box->left);
    text.right = rightmost - 2;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(w->ncActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The previous font goes back before the DC is released.
    SelectObject(dc, oldFont);
  }
  PaintMenuBar(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// Presses on a caption button: the button is drawn pushed while the pointer stays on it;
// released on it, the system command is posted.
void TrackCaptionButton(Window* w, LRESULT hit) {
  HWND hwnd = w->handle;
  // Capture brings the pointer's messages here even when it leaves the window, so the release is
  // seen outside too. Losing the capture ends the loop below.
  SetCapture(hwnd);
  bool released = false, inside = true;
  // The count bounds the loop. When the queue is empty, a button that is no longer down ends it;
  // otherwise it waits for the next message.
  for (int guard = 0; guard < 100000 && !released; ++guard) {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // The release was taken by someone else (or never comes): the loop ends.
      if (GetKeyState(VK_LBUTTON) >= 0 || !WaitMessage()) break;
      continue;
    }
    // A message dispatched in an earlier pass may have destroyed the window or moved the capture,
    // so both are checked before the window is used again.
    if (!Get(hwnd) || GetCapture() != hwnd) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      POINT s;
      GetCursorPos(&s);
      // Uses the pointer's present position and looks the window up afresh, since w may be stale
      // after a dispatch. The release counts only if this last test still gives the pressed
      // button.
      inside = HitTest(Get(hwnd), s) == hit;
      released = m.message == WM_LBUTTONUP;
      continue;
    }
    // Keys are dropped while the button is held; messages such as paints and timers still go
    // through.
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  // w is looked up again because its state decides the command below. A release off the button
  // cancels it.
  if (!released || !inside || !(w = Get(hwnd))) return;
  WPARAM command = SC_CLOSE;
  if (hit == HTMAXBUTTON) command = w->maximized ? SC_RESTORE : SC_MAXIMIZE;
  if (hit == HTMINBUTTON) command = w->minimized ? SC_RESTORE : SC_MINIMIZE;
  // Posted rather than sent, so the command runs from the message loop after this tracking has
  // ended.
  PostMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

// The edges a sizing hit code moves: left, top, right, bottom.
struct Edges {
  // An edge that is false stays where it was at the start of the sizing.
  bool left, top, right, bottom;
  UINT sizing;  // WMSZ_*
};

Edges EdgesOf(LRESULT hit) {
  switch (hit) {
    case HTLEFT: return {true, false, false, false, WMSZ_LEFT};
    case HTRIGHT: return {false, false, true, false, WMSZ_RIGHT};
    case HTTOP: return {false, true, false, false, WMSZ_TOP};
    case HTBOTTOM: return {false, false, false, true, WMSZ_BOTTOM};
    case HTTOPLEFT: return {true, true, false, false, WMSZ_TOPLEFT};
    case HTTOPRIGHT: return {false, true, true, false, WMSZ_TOPRIGHT};
    case HTBOTTOMLEFT: return {true, false, false, true, WMSZ_BOTTOMLEFT};
    case HTBOTTOMRIGHT: return {false, false, true, true, WMSZ_BOTTOMRIGHT};
  }
  // Codes that are not borders, HTCAPTION among them, move no edge.
  return {false, false, false, false, 0};
}

// Fills in defaults, then lets the window change them through WM_GETMINMAXINFO. The message runs
// the window's procedure, so a caller must look its Window up again before using it.
MINMAXINFO MinMaxOf(HWND hwnd) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  MINMAXINFO mmi{};
  // Maximised windows fill the work area unless the window says otherwise.
  mmi.ptMaxPosition = POINT{work.left, work.top};
  mmi.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
  SIZE screen = qvwin::ScreenSize();
  mmi.ptMaxTrackSize = POINT{screen.cx + 8, screen.cy + 8};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

// Moves (hit HTCAPTION) or sizes (a border code) the window with the pointer until the
// left button is released; the display's window manager does it for a top-level window
// when it can. A child window moves inside its parent (its rectangle is in the parent's
// client coordinates; the pointer's travel is the same in both).
void MoveOrSize(Window* w, LRESULT hit, POINT start) {
  HWND hwnd = w->handle;
  // A maximised window is not dragged by its caption.
  if (w->maximized && hit == HTCAPTION) return;
  // When the backend accepts the operation it is left to it, and neither the capture nor the loop
  // below is used.
  if (!w->parent && CurrentBackend().beginMoveResize(w, static_cast<int>(hit), start)) return;
  // Each step is worked out from this rectangle and the total travel of the pointer, not from the
  // previous step. After a stop at the minimum size the edge therefore meets the pointer again
  // when it returns.
  const RECT startRect = w->rect;
  const Edges edges = EdgesOf(hit);
  const MINMAXINFO mmi = MinMaxOf(hwnd);
  SetCapture(hwnd);
  for (int guard = 0; guard < 100000; ++guard) {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // The release was taken by someone else (or never comes): the loop ends.
      if (GetKeyState(VK_LBUTTON) >= 0 || !WaitMessage()) break;
      continue;
    }
    if (!Get(hwnd) || GetCapture() != hwnd) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      POINT s;
      GetCursorPos(&s);
      const LONG dx = s.x - start.x, dy = s.y - start.y;
      RECT r = startRect;
      if (hit == HTCAPTION) {
        OffsetRect(&r, static_cast<int>(dx), static_cast<int>(dy));
      } else {
        // The moving edge stops at the minimum size and the opposite one stays put. With left 100,
        // right 300, a minimum width of 112 and dx = 150, the left edge goes to min(250, 188) =
        // 188, leaving a width of 112.
        if (edges.left) r.left = std::min(r.left + dx, r.right - mmi.ptMinTrackSize.x);
        if (edges.right) r.right = std::max(r.right + dx, r.left + mmi.ptMinTrackSize.x);
        if (edges.top) r.top = std::min(r.top + dy, r.bottom - mmi.ptMinTrackSize.y);
        if (edges.bottom) r.bottom = std::max(r.bottom + dy, r.top + mmi.ptMinTrackSize.y);
        // The window may alter r here. This comes after the minimum has been applied, so the
        // rectangle it leaves is the one used below.
        SendMessage(hwnd, WM_SIZING, edges.sizing, reinterpret_cast<LPARAM>(&r));
        // The WM_SIZING handler may have destroyed the window.
        if (!Get(hwnd)) break;
      }
      SetWindowPos(hwnd, nullptr, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                   static_cast<int>(r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
      // Checked after SetWindowPos, so the position at the release is applied too.
      if (m.message == WM_LBUTTONUP) break;
      continue;
    }
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (Get(hwnd) && GetCapture() == hwnd) ReleaseCapture();
}

// Hiding asks the visible owned windows to go; showing asks only those marked hiddenByOwner to
// return, so a window the program hid itself stays hidden. FrameDefWindowProc does the hiding and
// sets the mark when it gets WM_SHOWWINDOW.
void ShowOwnedWindows(HWND owner, bool show) {
  for (Window* o : AllTopLevels()) {
    if (o->owner != owner || o->handle == owner) continue;
    if (show && o->hiddenByOwner) {
      o->hiddenByOwner = false;
      SendMessage(o->handle, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
    }
    if (!show && (o->style & WS_VISIBLE)) SendMessage(o->handle, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
  }
}

}  // namespace

// Returns four widths, not a rectangle: how far the client area lies inside each side. With a
// border of 4, a caption of 19 and a menu bar of 19 the result is {4, 42, 4, 4}.
RECT OwnFrameInsets(const Window* w) {
  const int b = BorderOf(w);
  const int caption = HasCaption(w) ? GetSystemMetrics(SM_CYCAPTION) : 0;
  // A menu bar lies under the caption.
  const int menu = !w->parent && w->menu && IsMenu(w->menu) ? GetSystemMetrics(SM_CYMENU) : 0;
  return RECT{b, b + caption + menu, b, b};
}

// Works in two stages: owned windows, system keys and system commands for any window passed in,
// then non-client messages for windows with their own frame. *handled ends false when the message
// is not dealt with here, and the return value then carries no meaning.
LRESULT FrameDefWindowProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  HWND hwnd = w->handle;
  switch (msg) {
    case WM_SHOWWINDOW:
      // Owned windows follow their owner when it is minimised and restored.
      if (lParam == SW_PARENTCLOSING && !wParam) {
        ShowWindow(hwnd, SW_HIDE);
        // Looked up again because ShowWindow can run code that destroys the window. The mark lets
        // ShowOwnedWindows bring it back later.
        if (Window* x = Get(hwnd)) x->hiddenByOwner = true;
        return 0;
      }
      if (lParam == SW_PARENTOPENING && wParam) {
        ShowWindow(hwnd, SW_SHOWNA);
        return 0;
      }
      break;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && (lParam & (static_cast<LPARAM>(1) << 25))) {
        SendMessage(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window (as its close box does); F10 gives the menu bar the keys.
      if (wParam == VK_F4 && GetKeyState(VK_MENU) < 0) {
        HWND top = TopLevelOf(w)->handle;
        // A disabled top-level window does not get the close command, but the key still counts as
        // handled.
        if (IsWindowEnabled(top)) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      // GetKeyState is negative while a key is down, so this takes F10 alone and leaves Alt+F10
      // and Shift+F10 to others.
      if (wParam == VK_F10 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        SendMessage(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
      }
      break;
    case WM_SYSCHAR:
      // Alt and a letter: the menu item of that mnemonic.
      if (wParam != ' ' && wParam != '\r' && wParam != 27) {
        SendMessage(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // The low four bits of a system command can carry extra data, here the caption or the sizing
      // edge, and are masked off before comparing.
      switch (wParam & 0xFFF0) {
        // lParam holds the mnemonic typed with Alt, or 0 when the bar was called up by F10 or Alt
        // without a letter.
        case SC_KEYMENU: KeyboardMenuBar(hwnd, static_cast<char>(lParam)); return 0;
        case SC_MOVE:
        case SC_SIZE: {
          POINT s;
          GetCursorPos(&s);
          // Reverses the packing done for WM_NCLBUTTONDOWN below: 1 stands for HTLEFT (10) and 8
          // for HTBOTTOMRIGHT (17), so the edge fits in the low four bits.
          LRESULT hit = (wParam & 0xFFF0) == SC_MOVE ? HTCAPTION : static_cast<LRESULT>(wParam & 0x000F) + (HTLEFT - 1);
          MoveOrSize(w, hit, s);
          return 0;
        }
      }
      break;
  }
  // Without a frame of its own, the window's non-client messages are left to the caller.
  if (!w->ownFrame) {
    *handled = false;
    return 0;
  }
  switch (msg) {
    case WM_NCCALCSIZE: {
      // Valid for both forms of the message: with wParam TRUE, lParam points to NCCALCSIZE_PARAMS,
      // whose first member is this same rectangle.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      const RECT in = OwnFrameInsets(w);
      r->left += in.left;
      r->top += in.top;
      // Keeps the client area from turning negative in a tiny window. For left 0, right 5 and
      // borders of 4, left becomes 4 and right max(4, 1) = 4, which is empty.
      r->right = std::max(r->left, r->right - in.right);
      r->bottom = std::max(r->top, r->bottom - in.bottom);
      return 0;
    }
    case WM_NCHITTEST: return HitTest(w, ScreenPoint(lParam));
    case WM_NCPAINT: PaintFrame(w, wParam); return 0;
    case WM_NCACTIVATE:
      w->ncActive = wParam != 0;
      // The caption and border colours depend on ncActive, so the whole frame is repainted (wParam
      // 1).
      if (IsVisibleTree(w)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
      return TRUE;
    case WM_NCLBUTTONDOWN:
      switch (wParam) {
        case HTCLOSE:
        case HTMAXBUTTON:
        case HTMINBUTTON: TrackCaptionButton(w, static_cast<LRESULT>(wParam)); return 0;
        case HTCAPTION: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam); return 0;
        case HTMENU: TrackMenuBar(hwnd, ScreenPoint(lParam)); return 0;
      }
      // Relies on the eight sizing codes from HTLEFT to HTBOTTOMRIGHT being consecutive.
      if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + 1), lParam);
        return 0;
      }
      break;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
        SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
      }
      break;
  }
  *handled = false;
  return 0;
}

// Carries out the effects of a show command. The two flags give the state before the command;
// w->minimized is not set here and is read near the end as the new state. Messages sent on the way
// may destroy the window, hence the repeated lookups.
void ApplyPlacement(Window* w, int cmd, bool wasMinimized, bool wasMaximized) {
  HWND hwnd = w->handle;
  const bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
  const bool maximize = cmd == SW_MAXIMIZE;
  const bool restore = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL;
  if (minimize && !wasMinimized) {
    // The normal rectangle is saved only from the normal state. Saving it while maximised would
    // make a later restore return to the maximised size.
    if (!wasMaximized) w->normalRect = w->rect;
    ShowOwnedWindows(hwnd, false);
    if (!(w = Get(hwnd))) return;
    // The window goes away on the display while its WS_VISIBLE style stays, and the return path
    // below depends on that style.
    if (w->style & WS_VISIBLE) CurrentBackend().windowShown(w, false);
    RECT cr;
    GetClientRect(hwnd, &cr);
    SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(cr.right, cr.bottom));
    if (w->ownFrame && Get(hwnd)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    return;
  }
  if (!minimize && wasMinimized && (restore || maximize || cmd == SW_SHOW || cmd == SW_SHOWNA)) {
    // Coming back from the minimised state: shown again, with the owned windows.
    if ((w->style & WS_VISIBLE)) CurrentBackend().windowShown(w, true);
    if (w->maximized && !maximize) w->maximized = false;
  }
  if (maximize && !wasMaximized) {
    // A minimised window saved its normal rectangle on the way down, so it is not taken again.
    if (!wasMinimized) w->normalRect = w->rect;
    const MINMAXINFO mmi = MinMaxOf(hwnd);
    // MinMaxOf has sent a message, so w may no longer be valid.
    if (!(w = Get(hwnd))) return;
    SetWindowPos(hwnd, nullptr, static_cast<int>(mmi.ptMaxPosition.x), static_cast<int>(mmi.ptMaxPosition.y),
                 static_cast<int>(mmi.ptMaxSize.x), static_cast<int>(mmi.ptMaxSize.y), SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (restore && (wasMaximized || wasMinimized) && !IsRectEmpty(&w->normalRect)) {
    const RECT n = w->normalRect;
    SetWindowPos(hwnd, nullptr, static_cast<int>(n.left), static_cast<int>(n.top), static_cast<int>(n.right - n.left),
                 static_cast<int>(n.bottom - n.top), SWP_NOZORDER | SWP_NOACTIVATE);
    // Minimising leaves the rectangle unchanged, so the SetWindowPos above may change nothing.
    // WM_SIZE is sent explicitly to tell the window it is no longer minimised.
    if ((w = Get(hwnd)) && !wasMaximized) {
      RECT cr;
      GetClientRect(hwnd, &cr);
      SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
    }
  }
  if (!(w = Get(hwnd))) return;
  // Owned windows return only if the window has really left the minimised state.
  if (wasMinimized && !w->minimized) ShowOwnedWindows(hwnd, true);
  // The frame is repainted because the maximise box shows a different glyph once the state has
  // changed.
  if ((w = Get(hwnd)) && w->ownFrame && IsVisibleTree(w)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

namespace {

// Settings held for the whole process. workArea counts only while workAreaSet is true; otherwise
// the backend's area is reported.
struct SystemParameters {
  bool workAreaSet = false;
  RECT workArea{0, 0, 0, 0};
  bool gradientCaptions = true;
  UINT doubleClickMs = 500;
};

// Created on first use, so it is ready even for calls made during static initialisation.
SystemParameters& P() {
  static SystemParameters p;
  return p;
}

void CaptionFont(LOGFONT& f, bool bold) {
  f = LOGFONT{};
  // A negative height asks for a character height of 11 pixels, rather than a cell height.
  f.lfHeight = -11;
  f.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  std::snprintf(f.lfFaceName, sizeof f.lfFaceName, "%s", "MS Sans Serif");
}

// A one-pixel line of a glyph in a caption button.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

// Only the action and its parameter are used; the size and the update flags are ignored. A case
// that finds its parameter unusable breaks out to ERROR_INVALID_PARAMETER, while an unknown action
// reports ERROR_INVALID_SPI_VALUE.
BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT) {
  switch (action) {
    case SPI_GETWORKAREA: {
      auto* r = static_cast<RECT*>(param);
      if (!r) break;
      *r = P().workAreaSet ? P().workArea : CurrentBackend().workArea();
      return TRUE;
    }
    case SPI_SETWORKAREA: {
      auto* r = static_cast<const RECT*>(param);
      // An empty or inverted rectangle is refused. Null is accepted and drops the override, so the
      // backend's area applies again.
      if (r && (r->right <= r->left || r->bottom <= r->top)) break;
      P().workAreaSet = r != nullptr;
      if (r) P().workArea = *r;
      return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICS*>(param);
      if (!m || (m->cbSize != sizeof(NONCLIENTMETRICS) && m->cbSize != NONCLIENTMETRICS_CLASSIC_SIZE)) break;
      const UINT size = m->cbSize;
      *m = NONCLIENTMETRICS{};
      m->cbSize = size;
      m->iBorderWidth = 1;
      m->iScrollWidth = m->iScrollHeight = GetSystemMetrics(SM_CXVSCROLL);
      m->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
      m->iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
      CaptionFont(m->lfCaptionFont, true);
      m->iSmCaptionWidth = m->iSmCaptionHeight = 12;
      CaptionFont(m->lfSmCaptionFont, false);
      m->iMenuWidth = m->iMenuHeight = GetSystemMetrics(SM_CYMENU);
      CaptionFont(m->lfMenuFont, false);
      CaptionFont(m->lfStatusFont, false);
      CaptionFont(m->lfMessageFont, false);
      return TRUE;
    }
    case SPI_GETGRADIENTCAPTIONS: {
      auto* b = static_cast<BOOL*>(param);
      if (!b) break;
      *b = P().gradientCaptions ? TRUE : FALSE;
      return TRUE;
    }
    case SPI_SETGRADIENTCAPTIONS:
      // The new value is passed in the pointer itself, not in memory it points to.
      P().gradientCaptions = param != nullptr;
      return TRUE;
    default: SetLastError(ERROR_INVALID_SPI_VALUE); return FALSE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

UINT GetDoubleClickTime() { return P().doubleClickMs; }

BOOL SetDoubleClickTime(UINT ms) {
  // Zero brings back the default of 500 ms.
  P().doubleClickMs = ms ? ms : 500;
  return TRUE;
}

WORD TileWindows(HWND, UINT how, const RECT* rect, UINT count, const HWND* kids) {
  std::vector<HWND> windows;
  // With no array the list stays empty and the function returns 0. Dead handles and child windows
  // are skipped, so the layout counts only the windows it will place.
  for (UINT i = 0; kids && i < count; ++i) {
    Window* w = Get(kids[i]);
    if (w && !w->parent) windows.push_back(kids[i]);
  }
  if (windows.empty()) return 0;
  RECT area;
  if (rect) {
    area = *rect;
  } else {
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  }
  const int n = static_cast<int>(windows.size());
  // Strips along the main direction (columns for vertical tiling, rows for horizontal);
  // the windows of a strip share it along the other direction. The first strips take the
  // smaller share when n does not divide evenly.
  int strips = n <= 3 ? n : 1;
  while (strips * strips < n) ++strips;
  // Any other value of how tiles in rows.
  const bool columns = how == MDITILE_VERTICAL;
  const LONG mainLen = columns ? area.right - area.left : area.bottom - area.top;
  const LONG crossLen = columns ? area.bottom - area.top : area.right - area.left;
  int next = 0;
  for (int s = 0; s < strips; ++s) {
    // Five windows give 3 strips, and 5 % 3 = 2 puts an extra window in the last two: 1, 2 and 2.
    const int inStrip = n / strips + (s >= strips - n % strips ? 1 : 0);
    // Both ends come from the full length, so neighbouring strips share a boundary and rounding
    // leaves no gap: a length of 1000 in 3 strips is cut at 0, 333, 666 and 1000.
    const LONG a0 = mainLen * s / strips, a1 = mainLen * (s + 1) / strips;
    for (int k = 0; k < inStrip && next < n; ++k, ++next) {
      const LONG b0 = crossLen * k / inStrip, b1 = crossLen * (k + 1) / inStrip;
      RECT r = columns ? RECT{area.left + a0, area.top + b0, area.left + a1, area.top + b1}
                       : RECT{area.left + b0, area.top + a0, area.left + b1, area.top + a1};
      SetWindowPos(windows[next], nullptr, static_cast<int>(r.left), static_cast<int>(r.top),
                   static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return static_cast<WORD>(n);
}

namespace qvwin {

RECT WorkArea() {
  RECT work{0, 0, 0, 0};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// Moves the rectangle without changing its size. On a work area from 0 to 1024, a left of 900 with
// width 300 becomes min(900, 724) = 724; with width 1200 the limit is -176 and the maximum brings
// it back to 0.
RECT KeepOnWorkArea(const RECT& r) {
  const RECT work = WorkArea();
  const long width = r.right - r.left, height = r.bottom - r.top;
  // Past the right and bottom edges first, so that a window larger than the work area keeps
  // its top-left corner (its caption and menu) on it.
  const long x = std::max(work.left, std::min(r.left, work.right - width));
  const long y = std::max(work.top, std::min(r.top, work.bottom - height));
  return RECT{x, y, x + width, y + height};
}

RECT CentreOnWorkArea(const RECT& r, const RECT* around) {
  const RECT work = WorkArea();
  const long width = r.right - r.left, height = r.bottom - r.top;
  auto centred = [&](const RECT& on) {
    const long x = (on.left + on.right - width) / 2, y = (on.top + on.bottom - height) / 2;
    return RECT{x, y, x + width, y + height};
  };
  if (around) {
    // Centred on the owner when that keeps it wholly on the work area; an owner too small
    // or too near an edge for that (the main frame's strip) gives way to the work area.
    const RECT on = centred(*around);
    if (on.left >= work.left && on.top >= work.top && on.right <= work.right && on.bottom <= work.bottom) return on;
  }
  // Centring a window larger than the work area gives a start before its edge; this moves the
  // top-left corner back on.
  return KeepOnWorkArea(centred(work));
}

// A child window or a dead handle has no extents, so callers can add the result without checking.
RECT FrameExtents(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w || w->parent) return RECT{0, 0, 0, 0};
  return CurrentBackend().frameExtents(w);
}

// Grows r by the frame, places the whole, then takes the frame off again. With a top extent of 23
// and a work area starting at 0, an r.top of 0 becomes -23, is moved to 0, and comes back as 23.
RECT KeepOnWorkArea(HWND hwnd, const RECT& r) {
  const RECT e = FrameExtents(hwnd);
  const RECT framed = KeepOnWorkArea(RECT{r.left - e.left, r.top - e.top, r.right + e.right, r.bottom + e.bottom});
  return RECT{framed.left + e.left, framed.top + e.top, framed.right - e.right, framed.bottom - e.bottom};
}

bool UseOwnFrame(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return false;
  // Set before WM_NCCALCSIZE is sent, because FrameDefWindowProc answers that message only for
  // windows with this flag.
  w->ownFrame = true;
  RECT r = w->rect;
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  if (!(w = Get(hwnd))) return false;
  // The insets are measured from the answer rather than taken from OwnFrameInsets, so a window
  // procedure that changes the client area is respected.
  w->ncInsets = RECT{r.left - w->rect.left, r.top - w->rect.top, w->rect.right - r.right, w->rect.bottom - r.bottom};
  if (!w->parent) CurrentBackend().frameChanged(w);
  if (IsVisibleTree(w)) InvalidateWindowArea(w, nullptr, true);
  return true;
}

bool HasOwnFrame(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->ownFrame;
}

// Gives the frame's parts in window coordinates. A dead handle or a child without its own frame
// gets an empty layout, and a window without a caption gets only the border width.
FrameLayout GetFrameLayout(HWND hwnd) {
  FrameLayout f{};
  Window* w = Get(hwnd);
  if (!w || (w->parent && !w->ownFrame)) return f;
  f.border = BorderOf(w);
  if (!HasCaption(w)) return f;
  const LONG W = w->rect.right - w->rect.left;
  const int b = f.border, cy = GetSystemMetrics(SM_CYCAPTION);
  // In a window narrower than its borders, the caption shrinks to zero width instead of inverting.
  f.caption = RECT{b, b, std::max<LONG>(b, W - b), b + cy};
  // Buttons: SM_CXSIZE - 2 wide, SM_CYSIZE - 4 high, right-aligned; the close box stands
  // apart from the maximise and minimise boxes.
  const int bw = GetSystemMetrics(SM_CXSIZE) - 2, bh = GetSystemMetrics(SM_CYSIZE) - 4;
  const LONG top = b + (cy - bh) / 2;
  // right moves leftwards as boxes are placed. With a width of 200, a border of 4 and boxes 16
  // wide, it starts at 194: close takes 178 to 194, maximise 160 to 176, minimise 144 to 160.
  LONG right = f.caption.right - 2;
  if (w->style & WS_SYSMENU) {
    f.closeBox = RECT{right - bw, top, right, top + bh};
    right -= bw + 2;
    // The icon is 16 pixels square, centred in the caption's height, and comes with the system
    // menu style like the close box.
    f.icon = RECT{b + 2, b + (cy - 16) / 2, b + 18, b + (cy - 16) / 2 + 16};
  }
  if (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
    if (w->style & WS_MAXIMIZEBOX) {
      f.maxBox = RECT{right - bw, top, right, top + bh};
      right -= bw;
    }
    if (w->style & WS_MINIMIZEBOX) f.minBox = RECT{right - bw, top, right, top + bh};
  }
  return f;
}

void DrawCaptionButton(HDC dc, const RECT& rect, UINT state) {
  RECT r = rect;
  DrawEdge(dc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  // A pushed button's glyph moves one pixel right and down with the sunken edge.
  const int shift = (state & DFCS_PUSHED) ? 1 : 0;
  const int x0 = static_cast<int>(r.left) + 4 + shift, y0 = static_cast<int>(r.top) + 3 + shift;
  const int x1 = static_cast<int>(r.right) - 5 + shift, y1 = static_cast<int>(r.bottom) - 4 + shift;
  // The low byte selects the glyph; flags such as DFCS_PUSHED and DFCS_INACTIVE lie above it.
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE:  // a cross, two pixels thick
      for (int t = 0; t < 2; ++t) {
        // LineTo leaves out its end point, so the end lies one row further for the stroke to reach
        // y1.
        Line(dc, x0 + t, y0, x1 + t, y1 + 1);
        Line(dc, x1 - 1 + t, y0, x0 - 1 + t, y1 + 1);
      }
      break;
    case DFCS_CAPTIONMIN:  // a bar at the bottom
      Line(dc, x0, y1, x1 - 1, y1);
      Line(dc, x0, y1 - 1, x1 - 1, y1 - 1);
      break;
    case DFCS_CAPTIONMAX: {  // a window with a thick top edge
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      // Rectangle excludes its right and bottom bounds, hence the + 1. The null brush leaves the
      // button face showing inside.
      Rectangle(dc, x0, y0, x1 + 1, y1 + 1);
      SelectObject(dc, oldBrush);
      Line(dc, x0, y0 + 1, x1, y0 + 1);
      break;
    }
    case DFCS_CAPTIONRESTORE: {  // two overlapping windows
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, x0 + 3, y0, x1 + 1, y1 - 2);
      // The front window is filled with the button face so that it covers the part of the back
      // window behind it; the order of the two rectangles matters.
      SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
      Rectangle(dc, x0, y0 + 3, x1 - 2, y1 + 1);
      SelectObject(dc, oldBrush);
      Line(dc, x0, y0 + 4, x1 - 3, y0 + 4);
      break;
    }
  }
  // The pen must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace qvwin
