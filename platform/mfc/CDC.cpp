// Device-context wrappers.
#include "mfc/CDC.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "mfc/CWnd.h"

namespace {

// Objects bound by Attach, keyed by handle. FromHandle searches here first, so a handle leads back
// to the object that holds it. Being local to the function, the map exists as soon as anything
// asks for it.
std::unordered_map<HDC, CDC*>& Permanent() {
  static std::unordered_map<HDC, CDC*> m;
  return m;
}
// Wrappers that FromHandle made for handles no CDC object was attached to. They do not own their
// device context.
std::unordered_map<HDC, CDC*>& Temporary() {
  static std::unordered_map<HDC, CDC*> m;
  // Temporary objects still held at the end of the program are deleted with it.
  static struct Sweep {
    // Statics are destroyed in reverse order, so sweep goes before m and can still walk the map.
    ~Sweep() { CDC::DeleteTempMap(); }
  } sweep;
  return m;
}

template <class T>
T* Wrap(HGDIOBJ h) {
  // The cast is unchecked: T must match the kind of object that the handle refers to.
  return static_cast<T*>(CGdiObject::FromHandle(h));
}

}  // namespace

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
  // A temporary wrapper only drops its map entry, since the device context belongs to someone
  // else.
  auto t = Temporary().find(m_hDC);
  if (t != Temporary().end() && t->second == this) {
    Temporary().erase(t);
    return;
  }
  // Reached with a handle only by an object that owns it. The window and paint classes detach in
  // their own destructors, so they arrive here with null.
  if (m_hDC) DeleteDC();
}

BOOL CDC::Attach(HDC hdc) {
  // Refusing a null handle lets callers pass a creation result straight in and get FALSE on
  // failure. Refusing a second handle keeps the first from being lost.
  if (!hdc || m_hDC) return FALSE;
  m_hDC = m_hAttribDC = hdc;
  Permanent()[hdc] = this;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) {
    auto it = Permanent().find(h);
    // Erases the entry only if it still points to this object, because a later Attach of the same
    // handle may have replaced it.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach runs before the system call, so the map has forgotten the handle by the time its value
  // can be reused.
  return ::DeleteDC(Detach());
}

// Without a source, the memory context is made compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

// Gives the attached object if there is one, else an existing temporary, else a new temporary.
// Callers do not own a temporary and must not keep it past DeleteTempMap.
CDC* CDC::FromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  auto p = Permanent().find(hdc);
  if (p != Permanent().end()) return p->second;
  auto t = Temporary().find(hdc);
  if (t != Temporary().end()) return t->second;
  CDC* dc = new CDC;
  // Set directly, not through Attach, which would enter the wrapper among the permanent objects.
  dc->m_hDC = dc->m_hAttribDC = hdc;
  dc->m_bPrinting = ::GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER;
  Temporary()[hdc] = dc;
  return dc;
}

void CDC::DeleteTempMap() {
  // The pointers are copied out and the map emptied first, because each destructor searches that
  // same map and would erase entries during the loop.
  std::vector<CDC*> temps;
  for (auto& [h, dc] : Temporary()) temps.push_back(dc);
  Temporary().clear();
  for (CDC* dc : temps) {
    // With the handle cleared, the destructor has nothing to delete and the real device context
    // survives.
    dc->m_hDC = dc->m_hAttribDC = nullptr;
    delete dc;
  }
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(WindowFromDC(m_hDC)); }

// Returns the pen selected before. Select it back before the new pen is destroyed, as a GDI object
// must not be deleted while a device context uses it.
CPen* CDC::SelectObject(CPen* pen) { return Wrap<CPen>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)); }
CBrush* CDC::SelectObject(CBrush* brush) { return Wrap<CBrush>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)); }
CFont* CDC::SelectObject(CFont* font) { return Wrap<CFont>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return Wrap<CBitmap>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}
// Selecting a region sets the clipping and returns the kind of region, not a previous object; null
// removes the clipping.
int CDC::SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
CGdiObject* CDC::SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
CPen* CDC::GetCurrentPen() const { return Wrap<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return Wrap<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return Wrap<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return Wrap<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

COLORREF CDC::SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
UINT CDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
// Capabilities are read from the attribute context, with the output context as the fallback.
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// A positive number names a state returned by SaveDC; a negative one counts back, so -1 restores
// the latest.
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

int CDC::SetMapMode(int mode) {
  // Mapping changes are repeated on a separate attribute context so both keep the same
  // coordinates. The returned old value comes from the output context.
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetMapMode(m_hAttribDC, mode);
  return ::SetMapMode(m_hDC, mode);
}
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
CPoint CDC::SetViewportOrg(int x, int y) {
  // Stays at 0, 0 if the call fails; otherwise receives the previous origin.
  POINT p{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetViewportOrgEx(m_hAttribDC, x, y, nullptr);
  ::SetViewportOrgEx(m_hDC, x, y, &p);
  return CPoint(p);
}
CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT p{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::OffsetViewportOrgEx(m_hAttribDC, dx, dy, nullptr);
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
  return CPoint(p);
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT p{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetWindowOrgEx(m_hAttribDC, x, y, nullptr);
  ::SetWindowOrgEx(m_hDC, x, y, &p);
  return CPoint(p);
}
CPoint CDC::GetWindowOrg() const {
  POINT p{0, 0};
  ::GetWindowOrgEx(m_hDC, &p);
  return CPoint(p);
}
// Extents take effect only in the isotropic and anisotropic mapping modes, so SetMapMode has to
// come first.
CSize CDC::SetViewportExt(int x, int y) {
  SIZE s{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetViewportExtEx(m_hAttribDC, x, y, nullptr);
  ::SetViewportExtEx(m_hDC, x, y, &s);
  return CSize(s);
}
CSize CDC::GetViewportExt() const {
  SIZE s{0, 0};
  ::GetViewportExtEx(m_hDC, &s);
  return CSize(s);
}
CSize CDC::SetWindowExt(int x, int y) {
  SIZE s{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetWindowExtEx(m_hAttribDC, x, y, nullptr);
  ::SetWindowExtEx(m_hDC, x, y, &s);
  return CSize(s);
}
CSize CDC::GetWindowExt() const {
  SIZE s{0, 0};
  ::GetWindowExtEx(m_hDC, &s);
  return CSize(s);
}
void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hDC, points, count); }
// A RECT has the layout of two POINTs, left-top and right-bottom, so it converts as an array of
// two.
void CDC::LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hDC, points, count); }
void CDC::DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

CPoint CDC::MoveTo(int x, int y) {
  POINT p{0, 0};
  ::MoveToEx(m_hDC, x, y, &p);
  return CPoint(p);
}
// The end point itself is not drawn, but it becomes the current position.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return CPoint(p);
}
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
BOOL CDC::Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
// The background colour remains changed afterwards; Draw3dRect saves and restores it for this
// reason.
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
  // Drawn with the background colour, as ExtTextOut with ETO_OPAQUE does.
  ::SetBkColor(m_hDC, colour);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  // Right and bottom are exclusive: x = 10 with cx = 5 gives 10 to 15 and fills columns 10 to 14.
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, colour);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right - rect->left),
             static_cast<int>(rect->bottom - rect->top), topLeft, bottomRight);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  COLORREF old = ::GetBkColor(m_hDC);
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // A negative width makes the strip lie inside the outer edge: for x = 0 and cx = 10 it spans 10
  // back to 9. The top and left strips stop one pixel short, which leaves the shared corners to
  // this colour.
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
  ::SetBkColor(m_hDC, old);
}
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  return region && brush ? ::FillRgn(m_hDC, *region, *brush) : FALSE;
}
BOOL CDC::PaintRgn(CRgn* region) {
  return region ? ::PaintRgn(m_hDC, *region) : FALSE;
}
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
// The source may be null for raster operations that use none, such as PATCOPY.
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
BOOL CDC::TextOut(int x, int y, const CString& text) { return ::TextOut(m_hDC, x, y, text, text.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, LPINT dx) {
  return ::ExtTextOut(m_hDC, x, y, options, rect, text, length, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
  return ::ExtTextOut(m_hDC, x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
}
// With DT_CALCRECT in the format, the rectangle is resized to fit the text and nothing is drawn.
int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, length, rect, format); }
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return ::DrawText(m_hDC, text, text.GetLength(), rect, format);
}
// Measured in logical units with the font currently selected; a failed call gives 0, 0.
CSize CDC::GetTextExtent(LPCSTR text, int length) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32(m_hDC, text, length, &s);
  return CSize(s);
}
CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
int CDC::GetTextFace(int size, LPSTR face) const { return ::GetTextFace(m_hDC, size, face); }

int CDC::SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
int CDC::IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
int CDC::ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }

int CDC::StartDoc(LPCSTR docName) {
  // Zeroed so that the unused fields, such as the output file, are null and the job goes to the
  // device itself.
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = docName;
  return ::StartDoc(m_hDC, &di);
}
int CDC::StartDoc(const DOCINFO* info) { return ::StartDoc(m_hDC, info); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
// Pages are bracketed by StartPage and EndPage, and all of them lie between StartDoc and EndDoc.
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  std::memset(&m_ps, 0, sizeof m_ps);
  // BeginPaint fills m_ps, which must be kept unchanged for EndPaint. If it returns null, Attach
  // refuses it and the destructor skips EndPaint.
  Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
  if (m_hDC) {
    // Detached first, so that the base destructor does not call DeleteDC on a context that
    // EndPaint gives back.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
  }
}

// A null window yields the context of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() {
  // A context from GetDC must be released, not deleted. Detach supplies the handle and leaves null
  // for the base destructor.
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}

// Covers the whole window, including borders and title bar, with the origin at the window's
// top-left corner.
CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
