// System parameters, the double-click time, tiling of top-level windows, resource cursors,
// and the frame of our own that a top-level window may ask for.
//
// Own frame: top-level windows normally have no frame of ours (the display's window
// manager decorates them); a child window with a caption always has one (moved and sized
// inside its parent by the window itself). A window that calls qvwin::UseOwnFrame (in its WM_NCCREATE, or
// later) gets an undecorated display window and draws and handles its frame itself, with
// the Win32 contract:
//   WM_NCCALCSIZE   the client area inside the sizing border and the caption;
//   WM_NCHITTEST    HTCAPTION, HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE, the border
//                   codes HTLEFT ... HTBOTTOMRIGHT (WS_THICKFRAME), HTBORDER, HTCLIENT;
//   WM_NCPAINT      border and a plain caption (wParam 1: all; else a region in screen
//                   coordinates that limits the painting);
//   WM_NCACTIVATE   keeps the state the caption is drawn in and repaints the frame;
//   WM_NCLBUTTONDOWN  a press on the caption moves the window and on a border sizes it
//                   (SC_MOVE, SC_SIZE: through the display's window manager when it offers
//                   that, else by the window itself until the button is released, with
//                   WM_SIZING and the minimum track size of WM_GETMINMAXINFO); a press and
//                   release on a caption button posts SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE or
//                   SC_RESTORE.
// Placement of top-level windows (every one, own frame or not): SW_MAXIMIZE fills the
// rectangle WM_GETMINMAXINFO gives (the work area by default) and WM_SIZE says
// SIZE_MAXIMIZED; SW_MINIMIZE takes the window off the screen (WM_SIZE SIZE_MINIMIZED);
// SW_RESTORE puts back the normal rectangle. Windows owned by a window that is minimised
// get WM_SHOWWINDOW(FALSE, SW_PARENTCLOSING) and those hidden so get
// WM_SHOWWINDOW(TRUE, SW_PARENTOPENING) when it is restored; DefWindowProc hides and shows
// them.
// Keys with Alt held arrive as WM_SYSKEYDOWN / WM_SYSKEYUP; Alt pressed and released alone
// makes DefWindowProc send WM_SYSCOMMAND SC_KEYMENU.
#pragma once

#include <vector>

#include "win/gdi.h"
#include "win/types.h"

// ---- SystemParametersInfo actions
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_SETWORKAREA 0x002F
#define SPI_GETWORKAREA 0x0030
#define SPI_GETGRADIENTCAPTIONS 0x1008
#define SPI_SETGRADIENTCAPTIONS 0x1009

#define ERROR_INVALID_PARAMETER 87
#define ERROR_INVALID_SPI_VALUE 1439

// The structure size callers of the original platform pass for NONCLIENTMETRICS; it is
// accepted beside sizeof(NONCLIENTMETRICS).
#define NONCLIENTMETRICS_CLASSIC_SIZE 340

struct NONCLIENTMETRICS {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
};
using NONCLIENTMETRICSA = NONCLIENTMETRICS;

// SystemParametersInfo:
//   SPI_GETWORKAREA          param: RECT*; the desktop's work area (the display's, else the
//                            screen), or the one set with SPI_SETWORKAREA
//   SPI_SETWORKAREA          param: RECT* or null (null: back to the display's)
//   SPI_GETNONCLIENTMETRICS  param: NONCLIENTMETRICS* whose cbSize is sizeof or 340
//   SPI_GETGRADIENTCAPTIONS  param: BOOL*; TRUE unless switched off
//   SPI_SETGRADIENTCAPTIONS  param: the new value itself (as a pointer-sized number)
// Returned: FALSE with GetLastError() ERROR_INVALID_SPI_VALUE for an unknown action,
// ERROR_INVALID_PARAMETER for a bad argument.
QVWIN_API BOOL SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni);

// The longest time between the two presses of a double click, milliseconds (500 unless set).
QVWIN_API UINT GetDoubleClickTime();
QVWIN_API BOOL SetDoubleClickTime(UINT ms);

// TileWindows: arranges windows side by side inside rect (null: the work area).
//   how   MDITILE_VERTICAL: in columns; MDITILE_HORIZONTAL: in rows. Three windows or
//         fewer share one column or row; more are laid out in a grid whose first strips
//         hold fewer windows.
// Returned: the number of windows arranged. Windows that are not top-level are skipped.
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
QVWIN_API WORD TileWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);

// WM_NCHITTEST answers of frames (beside those of messages.h).
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTCLOSE 20

// WM_SIZING edges (wParam).
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8

// DrawFrameControl of caption buttons.
#define DFC_CAPTION 1
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003

namespace qvwin {

// Gives a window a frame of its own (see above); false for a handle that is no window.
// A child window with a caption (WS_CAPTION) has one from its creation: its caption and
// borders are drawn and answered by the window, and it is moved and sized inside its
// parent by the window itself (the display's window manager is not involved); its frame
// has the sizes AdjustWindowRectEx gives for its style.
QVWIN_API bool UseOwnFrame(HWND hwnd);
QVWIN_API bool HasOwnFrame(HWND hwnd);

// The parts of an own frame, in window coordinates (origin at the window's top-left
// corner); empty rectangles for parts the window's style does not have.
struct FrameLayout {
  RECT caption;    // the caption bar, from the left border to the right border
  RECT icon;       // the window icon (WS_SYSMENU)
  RECT closeBox;   // WS_SYSMENU
  RECT maxBox;     // WS_MAXIMIZEBOX
  RECT minBox;     // WS_MINIMIZEBOX
  int border = 0;  // width of the border around the caption and the client area
};
QVWIN_API FrameLayout GetFrameLayout(HWND hwnd);
// CaptionIcon: the icon a caption shows: the window's (WM_GETICON, the small one first),
// else its class's, else that of its parent or owner, and so on up; null when none has one.
QVWIN_API HICON CaptionIcon(HWND hwnd);

// Draws a caption button (DFCS_CAPTIONCLOSE ... DFCS_CAPTIONRESTORE, with DFCS_PUSHED or
// DFCS_INACTIVE) into rect; DrawFrameControl(DFC_CAPTION, ...) does the same.
QVWIN_API void DrawCaptionButton(HDC hdc, const RECT& rect, UINT state);

// The image of a resource cursor (CURSOR statement of a resource script): pixels row by
// row, 0 transparent, 1 black, 2 white, and the hot spot. Null for an id without one.
struct CursorImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  int hotX = 0;
  int hotY = 0;
};
QVWIN_API const CursorImage* FindCursorImage(int id);

}  // namespace qvwin
