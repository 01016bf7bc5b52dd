// Common controls: the progress bar (class "msctls_progress32"), the tab control
// (class "SysTabControl32") and tooltips (class "tooltips_class32", qvwin::EnableToolTips).
//
// The list view and image lists are declared in win/listview.h. Not supported: the tree view
// and up-down controls, PBS_MARQUEE, tab images, TCS_BUTTONS and multi-row tabs.
#pragma once

#include "win/messages.h"
#include "win/types.h"

// ---- progress bar
#define PROGRESS_CLASS "msctls_progress32"
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR 0x2001
#define CLR_DEFAULT 0xFF000000

struct PBRANGE {
  int iLow;
  int iHigh;
};

// ---- tab control
#define WC_TABCONTROL "SysTabControl32"
#define TCS_BOTTOM 0x0002
#define TCS_FOCUSNEVER 0x8000
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEM (TCM_FIRST + 5)
#define TCM_SETITEM (TCM_FIRST + 6)
#define TCM_INSERTITEM (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCN_FIRST (0U - 550U)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEM 0x0006

struct TCITEM {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
using TCITEMA = TCITEM;
using LPTCITEM = TCITEM*;

struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};

// ---- tooltips
#define TOOLTIPS_CLASS "tooltips_class32"
#define TTN_FIRST (0U - 520U)
#define TTN_NEEDTEXT (TTN_FIRST - 0)
#define TTF_IDISHWND 0x0001

// TTN_NEEDTEXT's notification: hdr.idFrom is the tool (its window handle when uFlags holds
// TTF_IDISHWND). The owner answers with lpszText (a text that stays valid until the next
// question) or by filling szText (at most 79 characters and the terminating zero).
struct TOOLTIPTEXT {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
using TOOLTIPTEXTA = TOOLTIPTEXT;
using NMTTDISPINFO = TOOLTIPTEXT;
using LPTOOLTIPTEXT = TOOLTIPTEXT*;

namespace qvwin {

// EnableToolTips: the child controls of hwnd get tips. When the pointer rests on one of them
// (or on a window inside it) for 500 ms, hwnd receives WM_NOTIFY TTN_NEEDTEXT for that
// control (by its handle, TTF_IDISHWND; wParam its control id); a text that is not empty
// shows in a tip window below the pointer, until the pointer leaves the control, a button or
// a key is pressed (then no tip until the control is left), or five seconds pass.
// Returned: whether tips were on before; false for a handle that is no window.
QVWIN_API bool EnableToolTips(HWND hwnd, bool enable);
// The tip window (shown or not), null before the first tip.
QVWIN_API HWND GetToolTipWindow();

}  // namespace qvwin
