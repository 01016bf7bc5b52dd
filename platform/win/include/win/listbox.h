// List box control (class "LISTBOX"): a scrolling list of strings (or owner-drawn items)
// with single or multiple selection.
//
// Selection changes made by the user send LBN_SELCHANGE (with LBS_NOTIFY) and a double
// click LBN_DBLCLK, as WM_COMMAND to the parent with the list box in lParam. Owner-drawn
// lists ask their parent with WM_MEASUREITEM and WM_DRAWITEM (CtlType ODT_LISTBOX).
// Without LBS_NOINTEGRALHEIGHT the list shows whole rows only: when it is created and when
// its font changes, a height that is not a whole number of rows is cut to one that is.
//
// The vertical bar of a list made with WS_VSCROLL hides while every item fits; with
// LBS_DISABLENOSCROLL it stays, disabled.
//
// LBS_MULTICOLUMN: items run down columns of the list's height (LB_SETCOLUMNWIDTH wide, 120
// pixels until set), left to right; the list scrolls sideways by whole columns (WS_HSCROLL
// gives the bar) and Left and Right move by a column. A one-column list made with
// WS_HSCROLL scrolls sideways over the width given by LB_SETHORIZONTALEXTENT.
//
// Not supported: LBS_USETABSTOPS,
// incremental search by typed characters.
#pragma once

#include "win/types.h"

#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NOSEL 0x4000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETTOPINDEX 0x0197
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
