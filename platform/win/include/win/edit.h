// Edit control (class "EDIT"): single-line and multi-line text fields with caret,
// selection, keyboard and mouse editing, and the clipboard.
//
// A change made by the user sends EN_UPDATE then EN_CHANGE to the parent (WM_COMMAND with
// MAKEWPARAM(id, code) and the edit in lParam); WM_SETTEXT does so for single-line edits.
// Colours come from the parent's answer to WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when the edit
// is read-only or disabled). Text is Windows-1252; line breaks in multi-line edits are "\r\n".
//
// Clipboard: WM_CUT and WM_COPY (Ctrl+X, Ctrl+C) set the X server's CLIPBOARD selection,
// WM_PASTE (Ctrl+V) reads it, whichever program owns it (UTF-8 or Latin-1 text; characters
// Windows-1252 lacks come in as '?', line feeds as "\r\n"). Text the user selects with the
// mouse or Shift and the keys becomes the PRIMARY selection, and a middle click pastes
// PRIMARY where it is pressed. Without an X server (the headless display) both are kept in
// the program. A password edit gives neither.
//
// Not supported: caret blinking, IME, EM_SETMARGINS, EM_POSFROMCHAR/EM_CHARFROMPOS.
#pragma once

#include <string>

#include "win/types.h"

// ---- styles
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

// ---- messages
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5

// ---- notifications (high word of WM_COMMAND's wParam)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

namespace qvwin {
// The CLIPBOARD selection's text (what cut, copy and paste of edit controls use): setting
// it makes the program its owner on the X server; reading it asks the owner.
QVWIN_API void SetClipboardText(const std::string& text);
QVWIN_API std::string ClipboardText();
}  // namespace qvwin
