// CStatusBarCtrl: a status bar (window class "msctls_statusbar32") of parts, each with a
// text, at the bottom of its parent.
#pragma once

#include "mfc/CWnd.h"

#define STATUSCLASSNAME "msctls_statusbar32"
#define SB_SETTEXT (WM_USER + 1)
#define SB_GETTEXT (WM_USER + 2)
#define SB_GETTEXTLENGTH (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBARS_SIZEGRIP 0x0100
#define CCS_BOTTOM 0x0003

class QVMFC_API CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Right edges of the parts, in client pixels; -1 extends a part to the right end.
  BOOL SetParts(int count, const int* rightEdges);
  int GetParts(int count, int* rightEdges) const;
  BOOL SetText(LPCSTR text, int part, int type);
  CString GetText(int part, int* type = nullptr) const;
  void SetMinHeight(int height);
  BOOL SetSimple(BOOL simple = TRUE);
  BOOL GetRect(int part, LPRECT rect) const;
};
