// Internal state of the windowing layer: windows, classes, device contexts, drawing
// objects and the display back-end interface. Not part of the public interface.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "win/win32.h"

namespace qvwin::detail {

// ---------------------------------------------------------------- windows

struct WindowClass {
  std::string name;  // compared case-insensitively
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  bool system = false;  // built-in classes are never unregistered
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // null for a top-level window
  HWND owner = nullptr;   // owner of a top-level window
  std::vector<HWND> children;  // z-order: front() is the top
  LONG_PTR id = 0;             // control id of a child window
  HMENU menu = nullptr;        // menu bar of a top-level window
  std::string text;
  RECT rect{0, 0, 0, 0};  // window rectangle: parent client coordinates, screen for top-level
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;  // cbWndExtra bytes
  HINSTANCE instance = nullptr;
  bool destroying = false;
  bool created = false;  // WM_CREATE answered
  bool minimized = false;
  bool maximized = false;
  // Update region in window coordinates (origin at the window's top-left corner).
  cairo_region_t* update = nullptr;
  bool eraseNeeded = false;
  // Top-level windows only: the surface the whole tree paints into.
  cairo_surface_t* surface = nullptr;
  void* backendData = nullptr;
  bool presentNeeded = false;
  // A frame of the window's own (qvwin::UseOwnFrame): its edge widths, the state its
  // caption is drawn in, and the placement the window had before it was maximised.
  bool ownFrame = false;
  RECT ncInsets{0, 0, 0, 0};
  bool ncActive = false;
  RECT normalRect{0, 0, 0, 0};
  bool hiddenByOwner = false;  // hidden because its owner was minimised
  HICON bigIcon = nullptr, smallIcon = nullptr;  // WM_SETICON
  // Dialogs: EndDialog state.
  bool dialogEnded = false;
  INT_PTR dialogResult = 0;
  // A message box: while its loop runs it lies above every window of the program and is
  // the active one.
  bool messageBox = false;
};

Window* Get(HWND hwnd);                  // null when the handle is not a live window
Window* TopLevelOf(Window* w);           // the window itself when top-level
std::vector<Window*> AllTopLevels();     // in z-order, top first
// The top-level window of the innermost modal loop running (a dialog, a message box), when
// it is shown (null otherwise): nothing is stacked above it or activated in its place but
// what it owns.
HWND RunningModalWindow();
// The running modal window when it is a message box (null otherwise).
HWND RunningMessageBox();
// Whether a running modal loop keeps the top-level window h from the activation, the focus,
// the mouse buttons and the keys: one runs and h is neither its window, nor owned by it,
// nor a window of a pop-up menu tracked inside it (which holds the mouse).
bool HeldBackByModalLoop(HWND h);
// Whether h is a window of the pop-up menu being tracked.
bool TrackedMenuWindow(HWND h);
// Whether the top-level window h is owner, or is owned by it directly or through others.
bool OwnedBy(HWND h, HWND owner);
std::vector<Window*> PaintOrder(Window* top);  // parents first, siblings bottom to top
RECT NonClientInsets(const Window* w);   // left, top, right, bottom edge widths
POINT WindowOriginInSurface(const Window* w);  // window's top-left in its top-level surface
POINT ClientOriginOnScreen(const Window* w);
RECT ClientRectInWindow(const Window* w);      // the client area in window coordinates
bool IsVisibleTree(const Window* w);           // visible itself and every ancestor
LRESULT IconMessage(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);  // WM_SETICON, WM_GETICON
void DestroyAllWindows();                      // used when the back end is changed
std::shared_ptr<WindowClass> FindClass(const char* name);
void RegisterBuiltinClasses();  // BUTTON, STATIC, #32770 and the rest; idempotent

// Called when a window's surface or visibility changes.
void EnsureSurface(Window* top);
void InvalidateWindowArea(Window* w, const RECT* windowCoords, bool erase);
void InvalidateParentArea(Window* w);  // the area the window covers in its parent
// The area (surface coordinates) a window covers, clipped by its ancestors' client areas.
cairo_region_t* VisibleInSurface(const Window* w);
void DropWindowFromQueue(HWND hwnd);
int LoopHandlerDepth();  // nested loops (modal loops, menus) that take messages now
// Menu bars of top-level windows (menu.cpp): the item under a point in window
// coordinates (-1 on the bar but on no item, -2 off the bar), drawing and tracking.
int MenuBarItemAt(Window* w, POINT windowPt);
void PaintMenuBar(HWND hwnd, HDC windowDc);
void TrackMenuBar(HWND hwnd, POINT screen);
void KeyboardMenuBar(HWND hwnd, char mnemonic);  // SC_KEYMENU: Alt+letter, or Alt or F10 alone (0)
// Scroll bars of windows (scroll.cpp).
void PaintScrollBars(HWND hwnd, HDC windowDc);
void ForgetScrollBars(HWND hwnd);
bool StartScrollTracking(HWND hwnd, int bar, POINT screen);  // bar SB_CTL, or any other for the window's own
bool ScrollTrackingMouse(UINT msg, POINT screen);
void KillWindowTimers(HWND hwnd);
// One poll until the display's connection (displayFd; -1: none) or one of the watched
// descriptors is readable, or timeoutMs passed (negative: no limit). The back ends' wait.
void WaitReadable(int displayFd, const std::vector<int>& watched, int timeoutMs);
// Something may have become paintable (an update area was added, a window was shown).
void NotePaintPending();
// Frames of their own, placement and system keys (frame.cpp): the default processing of
// the messages it owns (handled false for the others), and the placement that
// ShowWindow's command gives a top-level window.
// The frame of a window's own: the sizing or fixed border, the caption and (top-level) the
// menu bar; also the frame a child window with a caption is given when it is made.
RECT OwnFrameInsets(const Window* w);
// Tooltips (tooltip.cpp): the pointer reached target by msg; a key went down.
void ToolTipMouse(HWND target, UINT msg);
void ToolTipKey();
LRESULT FrameDefWindowProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
void ApplyPlacement(Window* w, int cmd, bool wasMinimized, bool wasMaximized);
// Cursors of the resource scripts (resources.cpp): the picture file and its hot spot.
bool FindCursorResource(int id, std::string& path, int& hotX, int& hotY);

// ---------------------------------------------------------------- drawing objects

enum class GdiKind { pen, brush, font, bitmap, region };

struct GdiObject {
  GdiKind kind;
  bool stock = false;  // stock and system-colour objects ignore DeleteObject
  int selectedCount = 0;
  bool deletePending = false;
  virtual ~GdiObject() = default;
  explicit GdiObject(GdiKind k) : kind(k) {}
};

struct Pen : HPEN__, GdiObject {
  Pen() : GdiObject(GdiKind::pen) {}
  LOGPEN log{};
};

struct Bitmap;

struct Brush : HBRUSH__, GdiObject {
  Brush() : GdiObject(GdiKind::brush) {}
  LOGBRUSH log{};
  cairo_surface_t* pattern = nullptr;  // BS_PATTERN: copy of the bitmap
  ~Brush() override;
};

struct Font : HFONT__, GdiObject {
  Font() : GdiObject(GdiKind::font) {}
  LOGFONT log{};
  cairo_font_face_t* face = nullptr;  // resolved through fontconfig on first use
  bool symbol = false;                // a symbol face: characters are Symbol-encoded
  bool symbolDirect = false;          // the face's own code points are the Symbol bytes
  int minEm = 0;                      // smallest em of the face (logical units); 0: any
  std::string family;                 // resolved family name
  std::string file;
  ~Font() override;
};

struct Bitmap : HBITMAP__, GdiObject {
  Bitmap() : GdiObject(GdiKind::bitmap) {}
  cairo_surface_t* surface = nullptr;  // CAIRO_FORMAT_RGB24
  int bitsPixel = 24;
  SIZE dimension{0, 0};
  ~Bitmap() override;
};

struct Region : HRGN__, GdiObject {
  Region() : GdiObject(GdiKind::region) { rgn = cairo_region_create(); }
  cairo_region_t* rgn;
  ~Region() override { cairo_region_destroy(rgn); }
};

GdiObject* AsObject(HGDIOBJ h);  // null when h is not a live object
Pen* AsPen(HGDIOBJ h);
Brush* AsBrush(HGDIOBJ h);
Font* AsFont(HGDIOBJ h);
Bitmap* AsBitmap(HGDIOBJ h);
Region* AsRegion(HGDIOBJ h);
HGDIOBJ Register(GdiObject* object, HGDIOBJ handle);
Bitmap* NewBitmap(int width, int height);  // white RGB24 surface
void ObjectDeselected(HGDIOBJ object);     // a DC let go of the object (deferred deletion)

// Resolves the font face (fontconfig) on first use.
cairo_font_face_t* FontFace(Font* font);

// ---------------------------------------------------------------- device contexts

enum class DcKind { window, memory, pdf, image };

struct DcState {
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT textAlign = TA_LEFT | TA_TOP;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};
  POINT pos{0, 0};
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  cairo_region_t* clip = nullptr;  // user clip in device coordinates; null: none
};

struct Dc : HDC__ {
  DcKind kind = DcKind::memory;
  HWND hwnd = nullptr;
  bool windowDC = false;  // origin at the window's corner instead of its client area
  bool paintDC = false;
  cairo_surface_t* surface = nullptr;  // owned for image and pdf DCs; the bitmap's for memory DCs
  HBITMAP bitmap = nullptr;            // memory DC: the selected bitmap
  HBITMAP defaultBitmap = nullptr;     // memory DC: 1x1 stock bitmap
  POINT origin{0, 0};                  // device (0,0) in surface pixels
  SIZE size{0, 0};                     // device extent
  cairo_region_t* vis = nullptr;       // device-coordinate visible area; null: whole size
  DcState st;
  std::vector<DcState> saved;
  // PDF
  double pdfScale = 1.0;  // points per device unit
  int dpi = 96;
  std::string pdfPath;
  bool docStarted = false;
  bool pageStarted = false;
  int pagesDone = 0;
  double paperWidthMm = 0, paperHeightMm = 0;  // the sheet as printed (landscape: turned)
  int marginPx = 0;  // unprinted edge of the paper on each side, device units; the page's origin
  std::string printer;     // the destination a finished document is sent to; empty: pdfPath
  std::string docTitle;    // StartDoc's document name: the PDF's title and the job's
  std::string pdfData;     // the document as cairo writes it, until EndDoc hands it on
  std::string printError;  // why the last StartDoc or EndDoc failed
  ~Dc();
};

Dc* AsDc(HDC h);  // null when not a live DC
Dc* NewWindowDc(Window* w, bool windowDC);
void RefreshWindowDc(Dc* dc);  // recompute origin/vis from the window
void ReleaseAllDcsOf(HWND hwnd);

// A cairo context on the DC's surface with the DC origin applied and the visible and
// clip regions set. Logical coordinates are mapped by the caller (LogicalToDevice).
cairo_t* DeviceContext(Dc* dc);
// The effective clip (vis ∩ user clip) in device coordinates; the caller destroys it.
cairo_region_t* EffectiveClip(Dc* dc);
// The device area drawing can reach (the clip's extents, with a margin).
RECT ReachableBox(const Dc* dc);
void LogicalToDevice(const Dc* dc, double& x, double& y);
double ScaleX(const Dc* dc);
double ScaleY(const Dc* dc);

// Encodes Windows-1252 text to UTF-8 (symbol: the Symbol encoding's Unicode values).
std::string ToUtf8(const char* text, int length, bool symbol);
// Each byte as the code point of the same number (for faces indexed by Symbol bytes).
std::string BytesToUtf8(const char* text, int length);
// Decodes UTF-8 to Windows-1252; a character the code page lacks, or a malformed sequence,
// becomes '?'.
std::string FromUtf8(const char* text, size_t length);

// ---------------------------------------------------------------- messages

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  DWORD due;
  TIMERPROC proc;
};

void PostInput(const MSG& msg);
void DeliverMouse(int x, int y, UINT msg, WPARAM keys);  // screen point
void DeliverKey(UINT vk, char ch, bool down);
void SetKeyDown(int vk, bool down);
DWORD Now();

// ---------------------------------------------------------------- display back end

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Display kind() const = 0;
  virtual SIZE screenSize() const = 0;
  // Reads pending events from the display and turns them into queued messages.
  virtual void pump() {}
  // Waits at most timeoutMs (negative: forever) for an event or for one of the watched
  // descriptors to become readable, in one wait; false when nothing can come.
  virtual bool wait(int timeoutMs, const std::vector<int>& watched) = 0;
  virtual void windowCreated(Window*) {}
  virtual void windowDestroyed(Window*) {}
  virtual void windowShown(Window*, bool) {}
  virtual void windowMoved(Window*) {}
  virtual void windowTextChanged(Window*) {}
  // The top-level windows were restacked: topFirst is the whole new order. raise: the top
  // one goes above the other programs' windows too.
  virtual void restacked(const std::vector<Window*>& /*topFirst*/, bool /*raise*/) {}
  // Shows the top-level window's surface on the display.
  virtual void present(Window*) {}
  virtual void flush() {}
  // Shows the cursor (a standard cursor id of LoadCursor) over the program's windows.
  virtual void setCursor(HCURSOR) {}
  // The display's own window of a top-level window (0 when there is none).
  virtual unsigned long nativeWindow(Window*) { return 0; }
  // The work area of the desktop (screen coordinates): the display's, else the screen.
  virtual RECT workArea() const {
    SIZE s = screenSize();
    return RECT{0, 0, s.cx, s.cy};
  }
  // Pixels per inch the display asks text to be drawn at (the X server's Xft.dpi; 96 when
  // it gives none): dialog fonts and the dialogs built around them grow with it.
  virtual int dpi() const { return 96; }
  // The widths of the frame the display's window manager puts around a top-level window
  // (left, top, right, bottom), as it says or would put it before it is shown.
  virtual RECT frameExtents(Window*) { return RECT{0, 0, 0, 0}; }
  // A top-level window draws its frame itself: the display must not decorate it.
  virtual void frameChanged(Window*) {}
  // Asks the display's window manager to move (hit HTCAPTION) or size (a border hit code)
  // the window from the screen point with the left button down; false when it cannot.
  virtual bool beginMoveResize(Window*, int, POINT) { return false; }
  // A message box (Window::messageBox) has ended and is hidden: the keyboard focus goes back
  // to returnTo, the window that was active before it (null: where the display had it).
  virtual void messageBoxEnded(Window* /*box*/, Window* /*returnTo*/) {}
  // The program made a shown top-level window the active one (or asked again for the one
  // that is): without a window manager the display gives it the keyboard.
  virtual void activated(Window*) {}
};

Backend& CurrentBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeX11Backend();  // null when the display cannot be opened

// Pixels of image surfaces are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
inline uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline COLORREF FromPixel(uint32_t p) { return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff); }
inline void SetSource(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}
// A brush index (COLOR_xxx + 1) stands for the system colour brush.
HBRUSH ResolveBrush(HBRUSH brush);
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The kind of a clip or region (NULLREGION, SIMPLEREGION, COMPLEXREGION) from its rectangles.
inline int RegionKind(const cairo_region_t* region) {
  const int n = cairo_region_num_rectangles(region);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// WM_PAINT and WM_PRINTCLIENT of a standard control: paint(dc) draws into the window's
// paint DC (between BeginPaint and EndPaint) or into the DC that WM_PRINTCLIENT gives.
template <typename Paint>
LRESULT PaintOrPrintClient(HWND h, UINT msg, WPARAM wParam, Paint paint) {
  PAINTSTRUCT ps;
  HDC dc = msg == WM_PAINT ? BeginPaint(h, &ps) : reinterpret_cast<HDC>(wParam);
  paint(dc);
  if (msg == WM_PAINT) EndPaint(h, &ps);
  return 0;
}

// The brush a control paints its background with: its parent's answer to ctlColorMsg
// (WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, ...), which may also set the DC's colours, or the
// default colours when the parent answers with no brush.
HBRUSH ControlColourBrush(HWND h, HDC dc, UINT ctlColorMsg);

// Height (tmHeight) of a control's font measured in a DC of its window; a null font stands
// for the stock font fallback (DEFAULT_GUI_FONT, SYSTEM_FONT) the control draws with then.
inline int ControlFontHeight(HWND h, HFONT font, int fallback) {
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(fallback));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return static_cast<int>(tm.tmHeight);
}

// WM_SETFONT of a control that keeps its font in slot: any nonzero lParam asks for a redraw
// (panels pass their font object there).
inline LRESULT SetControlFont(HWND h, HFONT& slot, WPARAM wParam, LPARAM lParam) {
  slot = reinterpret_cast<HFONT>(wParam);
  if (lParam != 0) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// WM_SETTEXT of a control that draws its window text: stores it, then repaints the control.
inline LRESULT SetTextAndRepaint(HWND h, WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefWindowProc(h, WM_SETTEXT, wParam, lParam);
  InvalidateRect(h, nullptr, TRUE);
  return r;
}

// Replaces a control's image (BM_SETIMAGE, STM_SETIMAGE with IMAGE_BITMAP) and repaints it.
// Returned: the previous image, or null for another image type (nothing changes then).
inline LRESULT ReplaceImage(HWND h, HBITMAP& slot, WPARAM type, LPARAM image) {
  if (type != IMAGE_BITMAP) return 0;
  HBITMAP old = slot;
  slot = reinterpret_cast<HBITMAP>(image);
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

// The last step of a standard control's window procedure, for the messages it does not
// handle: those of the control's own range [first, last] (LB_*, EM_*, LVM_*) are logged,
// once per control and message, so that a message the program relies on and the control
// lacks shows; every one gets DefWindowProc's answer.
LRESULT DefaultControlProc(const char* control, UINT first, UINT last, HWND h, UINT msg, WPARAM wParam,
                           LPARAM lParam);

// Registers a standard control's window class: no background brush (the control paints
// all of its client area), the arrow or another standard cursor.
inline void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor = IDC_ARROW) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace qvwin::detail
