// Windows, window classes, the message queue, timers, focus, capture and painting
// control, with the Win32 contract.
//
// One thread owns every window. SendMessage calls the window procedure at once;
// PostMessage appends to the one queue that GetMessage and PeekMessage read. When the
// queue holds nothing posted, the loop looks for input from the display back end, then
// for windows that need painting (WM_PAINT), then for timers that are due (WM_TIMER).
//
// Painting: every top-level window has a surface of its size; its children draw into it.
// Windows are painted parents first and, among siblings, bottom to top; the area a
// window paints is added to the update region of every window drawn later that overlaps
// it, so a window above (or a control with a transparent background) is drawn again
// over it. Windows are never clipped by their siblings or children.
//
// Not supported: window properties (SetProp), window regions, hooks other than the
// creation hook, DDE, multiple threads.
#pragma once

#include "win/messages.h"
#include "win/styles.h"
#include "win/types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or (HBRUSH)(COLOR_xxx + 1)
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
using WNDCLASSA = WNDCLASS;

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

// ---- window classes
QVWIN_API ATOM RegisterClass(const WNDCLASS* wc);
QVWIN_API BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
QVWIN_API BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
QVWIN_API int GetClassName(HWND hwnd, LPSTR buffer, int size);
QVWIN_API ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
QVWIN_API ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// ---- creation and destruction
// Message order of a successful creation: WM_GETMINMAXINFO (top-level windows only),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, then WM_PARENTNOTIFY to the
// parent of a child (unless WS_EX_NOPARENTNOTIFY) and, for WS_VISIBLE, WM_SHOWWINDOW.
// WM_NCCREATE answering FALSE or WM_CREATE answering -1 destroys the window and returns null.
QVWIN_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                              int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                              LPVOID param);
QVWIN_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                            HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
// WM_DESTROY goes to the window and then to its children (parents first); WM_NCDESTROY
// goes to the children first and to the window last.
QVWIN_API BOOL DestroyWindow(HWND hwnd);
QVWIN_API BOOL IsWindow(HWND hwnd);

// ---- procedures and messages
QVWIN_API LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QVWIN_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QVWIN_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QVWIN_API BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QVWIN_API void PostQuitMessage(int exitCode);
// Blocks until a message is there; returns 0 for WM_QUIT. In the headless back end a wait
// for something that can never come (no posted message, nothing to paint, no timer, no
// idle hook) yields WM_QUIT rather than hanging.
QVWIN_API BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
QVWIN_API BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
QVWIN_API BOOL TranslateMessage(const MSG* msg);
QVWIN_API LRESULT DispatchMessage(const MSG* msg);
QVWIN_API BOOL WaitMessage();
QVWIN_API DWORD GetMessageTime();
QVWIN_API DWORD GetMessagePos();
QVWIN_API BOOL InSendMessage();

// ---- timers; due times come from GetTickCount (see qvwin::SetTickSource)
QVWIN_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
QVWIN_API BOOL KillTimer(HWND hwnd, UINT_PTR id);
QVWIN_API DWORD GetTickCount();

// ---- the computer's clock (universal time); qvwin::SetWallClockSource sets it for tests
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
QVWIN_API void GetSystemTime(LPSYSTEMTIME time);

// ---- attributes
QVWIN_API LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
QVWIN_API LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
QVWIN_API LONG GetWindowLong(HWND hwnd, int index);
QVWIN_API LONG SetWindowLong(HWND hwnd, int index, LONG value);
QVWIN_API BOOL SetWindowText(HWND hwnd, LPCSTR text);
QVWIN_API int GetWindowText(HWND hwnd, LPSTR buffer, int size);
QVWIN_API int GetWindowTextLength(HWND hwnd);
QVWIN_API int GetDlgCtrlID(HWND hwnd);
QVWIN_API HWND GetDlgItem(HWND dialog, int id);
QVWIN_API BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
QVWIN_API UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
QVWIN_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
QVWIN_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
QVWIN_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
QVWIN_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
QVWIN_API UINT IsDlgButtonChecked(HWND dialog, int id);

// ---- relations and z-order
QVWIN_API HWND GetParent(HWND hwnd);
QVWIN_API HWND SetParent(HWND child, HWND newParent);
QVWIN_API HWND GetWindow(HWND hwnd, UINT relation);
QVWIN_API HWND GetTopWindow(HWND hwnd);
QVWIN_API HWND GetAncestor(HWND hwnd, UINT flags);
QVWIN_API HWND GetDesktopWindow();
QVWIN_API BOOL IsChild(HWND parent, HWND hwnd);
QVWIN_API BOOL BringWindowToTop(HWND hwnd);
QVWIN_API HWND FindWindow(LPCSTR className, LPCSTR windowName);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
QVWIN_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

// ---- geometry
QVWIN_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);
QVWIN_API BOOL GetClientRect(HWND hwnd, LPRECT rect);
QVWIN_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
QVWIN_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
QVWIN_API BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
QVWIN_API BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
QVWIN_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
QVWIN_API HWND WindowFromPoint(POINT screenPt);
QVWIN_API HWND ChildWindowFromPoint(HWND parent, POINT clientPt);
QVWIN_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// ---- state
QVWIN_API BOOL ShowWindow(HWND hwnd, int cmd);
QVWIN_API BOOL IsWindowVisible(HWND hwnd);
QVWIN_API BOOL EnableWindow(HWND hwnd, BOOL enable);
QVWIN_API BOOL IsWindowEnabled(HWND hwnd);
QVWIN_API BOOL IsIconic(HWND hwnd);
QVWIN_API BOOL IsZoomed(HWND hwnd);

// ---- focus, activation, capture
QVWIN_API HWND SetFocus(HWND hwnd);
QVWIN_API HWND GetFocus();
QVWIN_API HWND SetActiveWindow(HWND hwnd);
QVWIN_API HWND GetActiveWindow();
QVWIN_API BOOL SetForegroundWindow(HWND hwnd);
QVWIN_API HWND GetForegroundWindow();
QVWIN_API HWND SetCapture(HWND hwnd);
QVWIN_API BOOL ReleaseCapture();
QVWIN_API HWND GetCapture();
QVWIN_API BOOL GetCursorPos(LPPOINT pt);
QVWIN_API BOOL SetCursorPos(int x, int y);
QVWIN_API HCURSOR SetCursor(HCURSOR cursor);
QVWIN_API HCURSOR GetCursor();
QVWIN_API HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
QVWIN_API HICON LoadIcon(HINSTANCE instance, LPCSTR name);
QVWIN_API SHORT GetKeyState(int virtualKey);
// The key as input has arrived (before the loop takes it): bit 15 when down now, bit 0
// when it was pressed since the last GetAsyncKeyState of that key (the call clears it).
QVWIN_API SHORT GetAsyncKeyState(int virtualKey);
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)

// ---- painting
QVWIN_API BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
QVWIN_API BOOL ValidateRect(HWND hwnd, LPCRECT rect);
QVWIN_API BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
QVWIN_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
QVWIN_API BOOL UpdateWindow(HWND hwnd);
QVWIN_API BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags);
QVWIN_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
QVWIN_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
QVWIN_API HDC GetDC(HWND hwnd);
QVWIN_API HDC GetWindowDC(HWND hwnd);
QVWIN_API int ReleaseDC(HWND hwnd, HDC hdc);
QVWIN_API HWND WindowFromDC(HDC hdc);

// ---- misc
QVWIN_API HINSTANCE GetModuleHandle(LPCSTR name);
QVWIN_API DWORD GetLastError();
QVWIN_API void SetLastError(DWORD error);
QVWIN_API BOOL MessageBeep(UINT type);
QVWIN_API void Sleep(DWORD ms);
QVWIN_API void OutputDebugString(LPCSTR text);
