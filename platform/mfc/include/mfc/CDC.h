// CDC: a device context with the MFC drawing interface, and the device contexts that
// bracket a window's painting (CPaintDC), its client area (CClientDC) or the whole
// window (CWindowDC).
#pragma once

#include "mfc/CGdiObject.h"
#include "win/window.h"

// Wraps a device context handle so that drawing, mapping, text, clipping and printing go through
// one object. Pens, fonts, colours and mapping stay set in the context and shape later calls, so
// callers put the earlier ones back when done, one by one or with SaveDC and RestoreDC. The
// derived contexts tie the use of a window's context to a C++ scope, from constructor to
// destructor.
class CWnd;

class QVMFC_API CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  HDC m_hDC = nullptr;
  // Usually the same handle as m_hDC. When the two differ, a mapping set on the output alone would
  // leave measurements that no longer match what is drawn.
  HDC m_hAttribDC = nullptr;
  BOOL m_bPrinting = FALSE;

  CDC() = default;
  ~CDC() override;
  // Copying is barred so that one handle never ends up with two owners.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL Attach(HDC hdc);
  HDC Detach();
  BOOL DeleteDC();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL IsPrinting() const { return m_bPrinting; }
  static CDC* FromHandle(HDC hdc);
  static void DeleteTempMap();
  CWnd* GetWindow() const;

  // ---- objects: each returns the wrapper of the object that was selected before
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  // Returns a region kind, not an earlier object: GDI copies the region into the clip, so the
  // caller keeps its CRgn and has nothing to select back.
  int SelectObject(CRgn* region);
  HGDIOBJ SelectObject(HGDIOBJ object);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // ---- attributes
  COLORREF SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const;
  // GetDeviceCaps: of the attribute context (the printer of a print preview).
  int GetDeviceCaps(int index) const;
  int SaveDC();
  // Takes the value SaveDC returned, or a negative count back from the current state: -1 is the
  // latest save. Restoring an older level drops the saves made after it.
  BOOL RestoreDC(int saved);

  // ---- coordinates
  // The mapping calls set the output context and, when it is another one, the attribute
  // context too (a preview context scales the viewport of its output; see CPreviewDC).
  virtual int SetMapMode(int mode);
  int GetMapMode() const;
  virtual CPoint SetViewportOrg(int x, int y);
  // Forwards to the virtual two-int form, so an override of that form serves both. The override
  // also hides this overload in the derived class unless a using declaration brings it back.
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const;
  virtual CPoint OffsetViewportOrg(int dx, int dy);
  virtual CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const;
  virtual CSize SetViewportExt(int x, int y);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const;
  virtual CSize SetWindowExt(int x, int y);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const;
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;

  // ---- shapes
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  // Stops short of the end point but moves the current position there, so chained calls join up.
  // In pixel units with a one-pixel pen, MoveTo(0, 0) and LineTo(5, 0) set x 0 to 4.
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  // Right and bottom are exclusive: in pixel units (10, 10, 20, 20) covers pixels 10 to 19 both
  // ways. The current pen draws the outline and the current brush fills it.
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
  void FillRect(LPCRECT rect, CBrush* brush);
  void FillSolidRect(LPCRECT rect, COLORREF colour);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void InvertRect(LPCRECT rect);
  void DrawFocusRect(LPCRECT rect);
  // Top and left lines in topLeft, bottom and right in bottomRight, one pixel wide.
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
  BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
  BOOL FillRgn(CRgn* region, CBrush* brush);
  BOOL PaintRgn(CRgn* region);
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  COLORREF SetPixel(int x, int y, COLORREF colour);
  COLORREF SetPixel(POINT p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                  DWORD rop);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

  // ---- text
  BOOL TextOut(int x, int y, LPCSTR text, int length);
  BOOL TextOut(int x, int y, const CString& text);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, LPINT dx = nullptr);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx = nullptr);
  // A length of -1 means null-terminated text. With DT_CALCRECT nothing is drawn and rect is
  // changed to the size needed, hence the non-const pointer.
  int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format);
  CSize GetTextExtent(LPCSTR text, int length) const;
  CSize GetTextExtent(const CString& text) const;
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
  int GetTextFace(int size, LPSTR face) const;

  // ---- clipping
  int SelectClipRgn(CRgn* region);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
  int GetClipBox(LPRECT rect) const;
  BOOL PtVisible(int x, int y) const;

  // ---- printing
  int StartDoc(LPCSTR docName);
  int StartDoc(const DOCINFO* info);
  int EndDoc();
  int AbortDoc();
  // Each page's output goes between StartPage and EndPage, and all pages between StartDoc and
  // EndDoc.
  int StartPage();
  int EndPage();
};


// Belongs in a WM_PAINT handler: beginning the paint validates the update region, without which
// WM_PAINT would keep coming.
class QVMFC_API CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 protected:
  // Kept because the destructor takes no argument yet needs the window to end the painting.
  HWND m_hWnd;
};

// For drawing outside WM_PAINT; the origin is the client area's top left corner, and the update
// region stays as it is.
class QVMFC_API CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

// The origin is the corner of the whole window, so client coordinates must be shifted by the frame
// and caption.
class QVMFC_API CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
