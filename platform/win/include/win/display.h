// The display back end and the facilities tests use: choosing the back end, injecting
// input, reading and saving what windows show, a settable clock, and device contexts on
// PDF documents and images.
//
// The back end is chosen once, before the first window is made: by SelectDisplay, else by
// the environment variable QUORVANE_DISPLAY ("headless" or "x11"), else headless.
//   headless  windows paint into memory surfaces; input comes only from the Inject calls.
//   x11       every visible top-level window is a real X window showing its surface
//             (WS_EX_TOOLWINDOW popups as floating utility windows); X input becomes
//             messages. Needs DISPLAY; when the display cannot be opened, headless is used.
#pragma once

#include <functional>
#include <string>

#include "win/types.h"
#include "win/window.h"

namespace qvwin {

enum class Display { headless, x11 };

// Chooses the back end; false when windows already exist or x11 cannot be opened (the
// back end is then unchanged).
QVWIN_API bool SelectDisplay(Display display);
QVWIN_API Display CurrentDisplay();
// Size of the screen in pixels (1024 x 768 headless).
QVWIN_API SIZE ScreenSize();
// The X window showing a top-level window (x11 back end); 0 headless or for a child. The X
// window sits at the window's screen rectangle (GetWindowRect); top-level windows have no
// frame of their own, so their client area starts at that corner too.
QVWIN_API unsigned long NativeWindow(HWND hwnd);

// ---- time: GetTickCount and timers read this source; null restores the real clock.
using TickSource = std::function<DWORD()>;
QVWIN_API void SetTickSource(TickSource source);
// ---- the computer's clock: GetSystemTime reads this source (milliseconds since 1970-01-01
// 00:00 universal time); null restores the real clock.
using WallClockSource = std::function<long long()>;
QVWIN_API void SetWallClockSource(WallClockSource source);

// ---- idle: called by GetMessage when nothing is waiting (before it would block); it may
// inject input or post messages. Returns false when it has nothing more to give.
using IdleHook = std::function<bool()>;
// ---- descriptors the message loop watches: ready() runs from the loop (it may post
// messages) whenever fd can be read; the loop looks at least every 100 ms while any is
// watched.
QVWIN_API void WatchDescriptor(int fd, std::function<void()> ready);
QVWIN_API void UnwatchDescriptor(int fd);
QVWIN_API void SetIdleHook(IdleHook hook);

// ---- input injection (both back ends; queued like real input). Points are in screen
// coordinates; the window under the point (or the capture window) receives the message.
QVWIN_API void InjectMouseMove(int x, int y);
QVWIN_API void InjectMouseButton(int x, int y, int button, bool down);  // button 0 left, 1 right, 2 middle
QVWIN_API void InjectClick(int x, int y);  // left button down and up
// Key to the focus window (or the active window): WM_KEYDOWN, WM_CHAR for printable keys
// and Enter, Escape, Backspace, Tab, then WM_KEYUP.
QVWIN_API void InjectKey(UINT virtualKey, char ch = 0);
// One key going down or up, for held modifiers (VK_SHIFT, VK_CONTROL) around other keys.
QVWIN_API void InjectKeyEvent(UINT virtualKey, bool down, char ch = 0);
QVWIN_API void InjectText(const char* text);
// Delivers every queued message (and paints) without blocking; returns how many were
// dispatched. Each message goes first to the handler of the innermost running loop (below).
QVWIN_API int PumpMessages();

// ---- loops that treat messages themselves (a modal dialog's keys, a menu's mouse): while
// such a loop runs it keeps a handler on this stack, so that a pump running inside it (an
// idle hook, a handler that pumps) hands its messages over as the loop itself would. The
// handler returns true when it took the message (it is then not dispatched).
using LoopHandler = std::function<bool(MSG&)>;
QVWIN_API void PushLoopHandler(LoopHandler handler);
QVWIN_API void PopLoopHandler();
// WakeMessageLoop: a loop was told to end (EndDialog, EndModalLoop, a menu choice); the
// next GetMessage that finds nothing returns WM_NULL instead of waiting, so the loop sees
// it even when a nested pump took the messages it would have woken on.
QVWIN_API void WakeMessageLoop();

// ---- looking at windows
// Paints what is pending, then writes the window's area (frame included) of its top-level
// surface as PNG. False when the window does not exist or the file cannot be written.
QVWIN_API bool SaveWindowPng(HWND hwnd, const std::string& path);
// Colour (RGB) of a pixel of the window's client area as last painted; CLR_INVALID outside.
QVWIN_API COLORREF WindowPixel(HWND hwnd, int x, int y);
// Writes the image behind a memory or image device context as PNG.
QVWIN_API bool SaveDCPng(HDC hdc, const std::string& path);
QVWIN_API bool SaveBitmapPng(HBITMAP bitmap, const std::string& path);

// ---- device contexts on documents and images
// An image of width x height pixels, white.
QVWIN_API HDC CreateImageDC(int width, int height);
// Paints the whole picture of an image DC into the rectangle (x, y, width, height) of dc,
// scaled smoothly (each target pixel the mean of the picture's pixels under it), clipped
// as dc is. For showing a page at any size; StretchBlt keeps whole pixels as GDI does.
QVWIN_API bool PaintImageScaled(HDC dc, int x, int y, int width, int height, HDC image);
// A printer-like device context writing a PDF file or sending a PDF print job to a printer:
// StartDoc/StartPage/EndPage/EndDoc.
// Logical units are printer dots of setup.dpi per inch; HORZRES/VERTRES give the page in dots.
struct PdfSetup {
  std::string path;
  int paperWidthMm = 210;
  int paperHeightMm = 297;
  bool landscape = false;
  int dpi = 300;
  // The edge of the paper that is not printed on, as a printer has it: the device context's
  // page (HORZRES, VERTRES, HORZSIZE, VERTSIZE) is the paper less this margin on each side,
  // its origin the margin's inner corner (PHYSICALOFFSETX, PHYSICALOFFSETY).
  int marginMm = 5;
  // The paper's code (DMPAPER_*) when known: paper measured in inches then has its exact
  // size (Letter 215.9 x 279.4 mm), not the whole millimetres above.
  short paper = 0;
  // A print destination of the system (win/printers.h): EndDoc sends the document there as
  // a print job instead of writing path.
  std::string printer;
};
QVWIN_API HDC CreatePdfDC(const PdfSetup& setup);
// Number of pages finished (EndPage) on a PDF device context.
QVWIN_API int PdfPageCount(HDC hdc);

// ---- font resolution: the file and family that a face name resolves to.
QVWIN_API std::string ResolveFontFamily(const char* face, int weight);
QVWIN_API std::string ResolveFontFile(const char* face, int weight);

// ---- creation hook: called once in CreateWindowEx after the window exists and before
// its first message (the MFC-shaped layer attaches its objects there).
using CreateHook = std::function<void(HWND, CREATESTRUCT*)>;
QVWIN_API void SetCreateHook(CreateHook hook);

}  // namespace qvwin
