// Drawing-object owners and the handle-to-object maps.
#include <unordered_map>
#include <vector>

#include "mfc/CDC.h"
#include "win/resource.h"

namespace {

// Wraps drawing handles in objects and finds the object for a handle through two maps. The
// permanent map holds objects that took a handle through Attach, as the Create and Load methods
// do, and they delete it when destroyed. The temporary map holds wrappers that FromHandle makes
// for handles without an object; these never delete the handle. Both maps are built at first use.
std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent() {
  static std::unordered_map<HGDIOBJ, CGdiObject*> m;
  return m;
}

std::unordered_map<HGDIOBJ, CGdiObject*>& Temporary() {
  static std::unordered_map<HGDIOBJ, CGdiObject*> m;
  // Temporary objects still held at the end of the program are deleted with it.
  static struct Sweep {
    // The sweep is constructed after the map and so destroyed before it, which means the map still
    // exists when this runs.
    ~Sweep() { CGdiObject::DeleteTempMap(); }
  } sweep;
  return m;
}

// Picks the class by the handle's real type, so a caller may cast the wrapper to CPen, CFont and
// so on. Other types get the plain base class.
CGdiObject* NewWrapper(HGDIOBJ h) {
  switch (GetObjectType(h)) {
    case OBJ_PEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
  }
  return new CGdiObject;
}

}  // namespace

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() {
  auto it = Temporary().find(m_hObject);
  // An owner may hold a handle that also has a temporary wrapper, so finding the handle is not
  // enough: the entry must be this object.
  if (it != Temporary().end() && it->second == this) {
    // A temporary wrapper does not own its handle.
    Temporary().erase(it);
    m_hObject = nullptr;
    return;
  }
  DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // The object must be empty first, so call DeleteObject or Detach before reusing it. The null
  // test is also how a failed system call in the Create methods becomes FALSE.
  if (!object || m_hObject) return FALSE;
  m_hObject = object;
  Permanent()[object] = this;
  return TRUE;
}

// Hands the handle to the caller, who must then delete it.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    auto it = Permanent().find(h);
    // Another object attached to the same handle later may have replaced the entry, which must
    // then stay.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Leaves the map before the handle is freed, because the system may give the same value to a new
  // object.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

int CGdiObject::GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

// Looks for the owner first, then for an earlier wrapper, so repeated calls return the same
// object. A temporary one lasts only until DeleteTempMap, so callers should not keep or delete it.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  if (!object) return nullptr;
  auto p = Permanent().find(object);
  if (p != Permanent().end()) return p->second;
  auto t = Temporary().find(object);
  if (t != Temporary().end()) return t->second;
  CGdiObject* w = NewWrapper(object);
  // Set directly, since Attach would enter the wrapper as an owner.
  w->m_hObject = object;
  Temporary()[object] = w;
  return w;
}

void CGdiObject::DeleteTempMap() {
  // Collected first, because the destructor searches and may erase from the same map, which would
  // upset a loop over it.
  std::vector<CGdiObject*> temps;
  for (auto& [h, w] : Temporary()) temps.push_back(w);
  Temporary().clear();
  for (CGdiObject* w : temps) {
    // The map is already empty, so the destructor would take the wrapper for an owner and delete a
    // handle it does not own; null prevents that.
    w->m_hObject = nullptr;
    delete w;
  }
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }

BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour) { return Attach(::CreateHatchBrush(hatch, colour)); }
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
BOOL CBrush::CreateSysColorBrush(int index) {
  // The system's brush is shared: keep it, but never delete it.
  HBRUSH b = ::GetSysColorBrush(index);
  if (!b || m_hObject) return FALSE;
  m_hObject = b;
  return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR face) {
  return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                             outPrecision, clipPrecision, quality, pitchAndFamily, face));
}
// The size is in tenths of a point, and 720 is 72 points per inch times ten. A size of 120 at 96
// dpi gives 120 * 96 / 720 = 16, passed as -16 because a negative height means character height
// rather than cell height. Without a dc, 96 dpi is assumed.
BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR face, CDC* dc) {
  int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  return CreateFont(-MulDiv(pointSizeTenths, dpi, 720), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(id))); }
BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(::LoadBitmap(nullptr, name)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
CSize CBitmap::GetBitmapDimension() const {
  // Stays 0 by 0 if the call fills in nothing.
  SIZE s{0, 0};
  ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
  return CSize(s);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  return Attach(::CreateRectRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  return Attach(::CreatePolygonRgn(points, count, fillMode));
}
// Changes the region already held, so one must have been created first; the handle stays the same.
void CRgn::SetRectRgn(int left, int top, int right, int bottom) { ::SetRectRgn(*this, left, top, right, bottom); }
void CRgn::SetRectRgn(LPCRECT rect) {
  if (rect)
    ::SetRectRgn(*this, static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                 static_cast<int>(rect->bottom));
}
// The result goes into this object's own region, which must already exist and may also be one of
// the sources.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
}
// RGN_COPY reads only the first source, so the second is null.
int CRgn::CopyRgn(const CRgn* src) { return ::CombineRgn(*this, src ? static_cast<HRGN>(*src) : nullptr, nullptr, RGN_COPY); }
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
int CRgn::GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
// The null test comes first because the other region is dereferenced; a null one counts as
// unequal.
BOOL CRgn::EqualRgn(const CRgn* other) const { return other && ::EqualRgn(*this, *other); }
