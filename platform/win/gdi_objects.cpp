// Drawing objects (pens, brushes, fonts, bitmaps, regions), stock objects, system colours
// and metrics, and the rectangle helpers.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "internal.h"

namespace qvwin::detail {

namespace {

// Shared registry behind the handle functions. The creators here use an object's own address,
// converted to its handle type, as both handle and map key, and AsObject looks the value up before
// anything is dereferenced. The map holds raw pointers; DeleteObject and ObjectDeselected remove
// an entry and free its object together. The two arrays cache stock objects and system brushes,
// each made on first request.
struct ObjectState {
  std::unordered_map<HGDIOBJ, GdiObject*> objects;
  HGDIOBJ stock[20] = {};
  HBRUSH sysBrushes[31] = {};
};

// A function-local static is built on the first call, so static initialisers in other files can
// already create objects.
ObjectState& O() {
  static ObjectState o;
  return o;
}

// Windows Standard colour scheme.
const COLORREF kSysColors[31] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(180, 180, 180),  // 25: unused
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // 29: menu highlight
    RGB(192, 192, 192),  // 30: menu bar
};

// The Windows face names the program uses, and the free faces with the same metrics.
// "MS Sans Serif" is a bitmap face whose smallest size is 8 points: a smaller request is
// drawn at that size (an 11-pixel em), as on the system the layouts were made for, so the
// panels' -8 and -9 fonts and the tab strip's -5 font stay legible.
struct FaceMap {
  const char* windowsName;
  const char* family;
  bool symbol;
  int minEm = 0;  // smallest em in logical units; 0: any size
};
// Searched in order without regard to case. Rows that omit the last value get minEm 0, and a name
// absent from the table is passed to fontconfig unchanged.
const FaceMap kFaces[] = {
    {"MS Sans Serif", "Liberation Sans", false, 11},
    {"Microsoft Sans Serif", "Liberation Sans", false},
    {"MS Shell Dlg", "Liberation Sans", false},
    {"MS Shell Dlg 2", "Liberation Sans", false},
    {"Arial", "Liberation Sans", false},
    {"Helvetica", "Liberation Sans", false},
    {"Tahoma", "Liberation Sans", false},
    {"System", "Liberation Sans", false},
    {"Times New Roman", "Liberation Serif", false},
    {"MS Serif", "Liberation Serif", false},
    {"Courier New", "Liberation Mono", false},
    {"Courier", "Liberation Mono", false},
    {"Symbol", "Standard Symbols PS", true},
};

// Makes a fresh object on each call; GetStockObject does the caching and sets the stock flag. An
// index with no case gives null.
HGDIOBJ MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return CreateSolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return CreateSolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return CreateSolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return CreateSolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return CreateSolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH: {
      LOGBRUSH lb{BS_NULL, 0, 0};
      return CreateBrushIndirect(&lb);
    }
    case WHITE_PEN: return CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN: return CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN: return CreatePen(PS_NULL, 0, 0);
    case ANSI_FIXED_FONT: return CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
      return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      return CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "System");
    case DC_BRUSH: return CreateSolidBrush(RGB(255, 255, 255));
    case DC_PEN: return CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  }
  return nullptr;
}

}  // namespace

// A handle that is not in the map gives null, so callers can pass unknown values and test the
// result.
GdiObject* AsObject(HGDIOBJ h) {
  if (!h) return nullptr;
  auto it = O().objects.find(h);
  return it == O().objects.end() ? nullptr : it->second;
}

// The kind is checked before the downcast, so a handle of another kind gives null instead of a
// wrongly typed pointer. The other typed lookups follow the same rule.
Pen* AsPen(HGDIOBJ h) {
  GdiObject* o = AsObject(h);
  return o && o->kind == GdiKind::pen ? static_cast<Pen*>(o) : nullptr;
}
// Unlike its siblings, this one passes the handle through ResolveBrush first, so the lookup uses
// the handle that comes back rather than the one given.
Brush* AsBrush(HGDIOBJ h) {
  GdiObject* o = AsObject(ResolveBrush(static_cast<HBRUSH>(h)));
  return o && o->kind == GdiKind::brush ? static_cast<Brush*>(o) : nullptr;
}
Font* AsFont(HGDIOBJ h) {
  GdiObject* o = AsObject(h);
  return o && o->kind == GdiKind::font ? static_cast<Font*>(o) : nullptr;
}
Bitmap* AsBitmap(HGDIOBJ h) {
  GdiObject* o = AsObject(h);
  return o && o->kind == GdiKind::bitmap ? static_cast<Bitmap*>(o) : nullptr;
}
Region* AsRegion(HGDIOBJ h) {
  GdiObject* o = AsObject(h);
  return o && o->kind == GdiKind::region ? static_cast<Region*>(o) : nullptr;
}

// Returns the handle it was given so that creators can register and return in one expression. An
// existing entry under the same handle would be replaced without being freed.
HGDIOBJ Register(GdiObject* object, HGDIOBJ handle) {
  O().objects[handle] = object;
  return handle;
}

// The pattern surface is the brush's own copy, made in CreatePatternBrush, so releasing it does
// not touch the source bitmap.
Brush::~Brush() {
  if (pattern) cairo_surface_destroy(pattern);
}
Font::~Font() {
  if (face) cairo_font_face_destroy(face);
}
Bitmap::~Bitmap() {
  if (surface) cairo_surface_destroy(surface);
}

// Creates and registers a white bitmap. A width or height below 1 is raised to 1, so 0 by 5
// becomes 1 by 5. The pixels are 32-bit words whatever depth the caller records later.
Bitmap* NewBitmap(int width, int height) {
  auto* b = new Bitmap;
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height));
  cairo_t* cr = cairo_create(b->surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  Register(b, static_cast<HBITMAP>(b));
  return b;
}

// Gives null for a null name as well as for an unlisted one; callers treat both as having no
// special mapping.
static const FaceMap* MapFace(const char* face) {
  for (const FaceMap& m : kFaces)
    if (face && strcasecmp(face, m.windowsName) == 0) return &m;
  return nullptr;
}

// Fontconfig pattern for a face and weight, substituted and matched.
static FcPattern* MatchFace(const char* face, int weight, bool italic) {
  // The static initialiser makes FcInit run once, on the first match.
  static bool inited = FcInit();
  (void)inited;
  const FaceMap* m = MapFace(face);
  // A listed name takes its mapped family, an unlisted one is tried as it stands, and a null or
  // empty one falls back to Liberation Sans.
  const char* family = m ? m->family : (face && *face ? face : "Liberation Sans");
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  // Weights are reduced to two: 500 asks for regular, while 600 and 700 both ask for bold.
  int fcWeight = weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  FcPatternAddInteger(pat, FC_WEIGHT, fcWeight);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions have to be applied before FcFontMatch, which expects a pattern with the
  // configuration rules and defaults filled in.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // The match is a new pattern that the caller must destroy. It can be null, and callers test the
  // pointer rather than the result code.
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  return match;
}

// Resolves the font on first use and caches the face. The symbol, minEm, family and file fields
// are filled in here too, so they mean something only after this has run. The font keeps ownership
// of the returned face and releases it in its destructor.
cairo_font_face_t* FontFace(Font* font) {
  if (font->face) return font->face;
  FcPattern* match = MatchFace(font->log.lfFaceName, font->log.lfWeight, font->log.lfItalic != 0);
  const FaceMap* m = MapFace(font->log.lfFaceName);
  // Either the face name or the requested character set is enough to mark a symbol font.
  font->symbol = (m && m->symbol) || font->log.lfCharSet == SYMBOL_CHARSET;
  font->minEm = m ? m->minEm : 0;
  if (match) {
    // The strings returned through s belong to the pattern, so they are read before it is
    // destroyed.
    FcChar8* s = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch) font->family = reinterpret_cast<char*>(s);
    if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) font->file = reinterpret_cast<char*>(s);
    font->face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    if (font->symbol) {
      // Symbol faces come two ways: with Unicode code points for their Greek letters, or
      // with the Symbol bytes themselves as code points ('a' is the alpha glyph).
      cairo_matrix_t m, ctm;
      // The scaled font exists only to reach the FreeType face. Its size of 10 has no effect on
      // the result, because character lookup does not depend on size.
      cairo_matrix_init_scale(&m, 10, 10);
      cairo_matrix_init_identity(&ctm);
      cairo_font_options_t* opt = cairo_font_options_create();
      cairo_scaled_font_t* sf = cairo_scaled_font_create(font->face, &m, &ctm, opt);
      if (FT_Face ft = cairo_ft_scaled_font_lock_face(sf)) {
        // U+03B1 is the Greek small alpha. A face that has it is not direct, even if it also has a
        // glyph at 'a'; only a face lacking the first and having the second is.
        font->symbolDirect = FT_Get_Char_Index(ft, 0x03B1) == 0 && FT_Get_Char_Index(ft, 'a') != 0;
        // Every successful lock needs this unlock before the scaled font is released.
        cairo_ft_scaled_font_unlock_face(sf);
      }
      cairo_scaled_font_destroy(sf);
      cairo_font_options_destroy(opt);
    }
  } else {
    // With no fontconfig match, cairo's built-in face selection stands in, using the same 600
    // threshold for bold. The symbol probe is skipped on this path.
    font->face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                            font->log.lfWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    font->family = "sans-serif";
  }
  return font->face;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

namespace qvwin {

// Uses the same matching as FontFace, always upright, so it reports the family that text would
// really use. The name is copied into the string before the pattern goes; no match gives an empty
// string.
std::string ResolveFontFamily(const char* face, int weight) {
  FcPattern* match = MatchFace(face, weight, false);
  std::string out;
  FcChar8* s = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch) out = reinterpret_cast<char*>(s);
  if (match) FcPatternDestroy(match);
  return out;
}

// Works as ResolveFontFamily does, but reads the path of the matched font file.
std::string ResolveFontFile(const char* face, int weight) {
  FcPattern* match = MatchFace(face, weight, false);
  std::string out;
  FcChar8* s = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) out = reinterpret_cast<char*>(s);
  if (match) FcPatternDestroy(match);
  return out;
}

}  // namespace qvwin

// ---------------------------------------------------------------- creation

HPEN CreatePen(int style, int width, COLORREF colour) {
  auto* p = new Pen;
  p->log.lopnStyle = static_cast<UINT>(style);
  // Only x carries the width. A negative width is stored as 0, so -3 and 0 describe the same pen.
  p->log.lopnWidth = POINT{std::max(0, width), 0};
  p->log.lopnColor = colour;
  return static_cast<HPEN>(Register(p, static_cast<HPEN>(p)));
}

// Goes through CreatePen, so the same width clamping applies; the y part of the width is ignored.
HPEN CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), static_cast<int>(pen->lopnWidth.x), pen->lopnColor) : nullptr;
}

// The description is copied, so the caller's structure may be a temporary, as it is in
// CreateSolidBrush and CreateHatchBrush.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  auto* b = new Brush;
  b->log = *brush;
  return static_cast<HBRUSH>(Register(b, static_cast<HBRUSH>(b)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  LOGBRUSH lb{BS_SOLID, colour, 0};
  return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
  LOGBRUSH lb{BS_HATCHED, colour, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&lb);
}

// The brush takes a snapshot of the bitmap's pixels, so drawing on the bitmap or deleting it
// afterwards does not change the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  Bitmap* bm = AsBitmap(bitmap);
  if (!bm) return nullptr;
  // The original bitmap handle is kept in the description, which is what GetObject copies out.
  LOGBRUSH lb{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  HBRUSH h = CreateBrushIndirect(&lb);
  Brush* b = AsBrush(h);
  int w = cairo_image_surface_get_width(bm->surface), hgt = cairo_image_surface_get_height(bm->surface);
  b->pattern = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, hgt);
  cairo_t* cr = cairo_create(b->pattern);
  cairo_set_source_surface(cr, bm->surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return h;
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return nullptr;
  auto* f = new Font;
  f->log = *font;
  // The caller's name may fill the whole array without a terminator, and MapFace compares it as a
  // C string, so the last byte is forced to zero.
  f->log.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Register(f, static_cast<HFONT>(f)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a longer
  // name is cut but stays terminated. A null face leaves the name empty.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// Returns the same handle on every call for an index. An index that MakeStock does not know stays
// null in the cache.
HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 20) return nullptr;
  HGDIOBJ& h = O().stock[index];
  if (!h) {
    h = MakeStock(index);
    // The flag makes DeleteObject leave the object alone; without it, one caller's delete would
    // leave a dead handle in the cache for the rest.
    if (GdiObject* o = AsObject(h)) o->stock = true;
  }
  return h;
}

// Deleting a stock object succeeds without doing anything. Otherwise the object is freed at once,
// or marked for later if it is still selected.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = AsObject(object);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  // The object stays registered meanwhile, so its handle keeps resolving until ObjectDeselected
  // brings the count to zero.
  if (o->selectedCount > 0) {
    // Still selected into a device context: it goes when it is deselected.
    o->deletePending = true;
    return TRUE;
  }
  // The entry goes before the object does, so the map never holds a pointer to freed memory.
  O().objects.erase(object);
  delete o;
  return TRUE;
}

// Called by device contexts when they deselect an object.
namespace qvwin::detail {
// Completes a postponed delete. With a count of 2 and a delete pending, the first call lowers it
// to 1 and keeps the object; the second reaches 0 and frees it, so the caller must not use the
// handle after that.
void ObjectDeselected(HGDIOBJ object) {
  GdiObject* o = AsObject(object);
  if (!o) return;
  if (o->selectedCount > 0) --o->selectedCount;
  if (o->selectedCount == 0 && o->deletePending) {
    O().objects.erase(object);
    delete o;
  }
}
}  // namespace qvwin::detail

int GetObject(HGDIOBJ object, int size, LPVOID out) {
  GdiObject* o = AsObject(object);
  if (!o) return 0;
  // Shared tail for the kinds below: copies as much of the description as fits and returns the
  // number of bytes.
  auto copy = [&](const void* src, int n) {
    // A null buffer asks for the size needed, so nothing is copied and the full size is returned.
    if (!out) return n;
    n = std::min(n, size);
    std::memcpy(out, src, static_cast<size_t>(std::max(0, n)));
    return n;
  };
  switch (o->kind) {
    case GdiKind::pen: return copy(&static_cast<Pen*>(o)->log, sizeof(LOGPEN));
    case GdiKind::brush: return copy(&static_cast<Brush*>(o)->log, sizeof(LOGBRUSH));
    case GdiKind::font: return copy(&static_cast<Font*>(o)->log, sizeof(LOGFONT));
    case GdiKind::bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      // Assembled on demand from the cairo surface. The structure starts zeroed, so the pixel
      // pointer stays null and callers get no direct access to the pixels.
      BITMAP bm{};
      bm.bmWidth = cairo_image_surface_get_width(b->surface);
      bm.bmHeight = cairo_image_surface_get_height(b->surface);
      bm.bmWidthBytes = cairo_image_surface_get_stride(b->surface);
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
      return copy(&bm, sizeof(BITMAP));
    }
    // Regions have no fixed-size description to copy; GetRgnBox gives their bounds.
    case GdiKind::region: return 0;
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ object) {
  // Device contexts have their own lookup, so they are tried before the object map.
  if (Dc* dc = AsDc(reinterpret_cast<HDC>(object))) return dc->kind == DcKind::memory ? OBJ_MEMDC : OBJ_DC;
  GdiObject* o = AsObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case GdiKind::pen: return OBJ_PEN;
    case GdiKind::brush: return OBJ_BRUSH;
    case GdiKind::font: return OBJ_FONT;
    case GdiKind::bitmap: return OBJ_BITMAP;
    case GdiKind::region: return OBJ_REGION;
  }
  return 0;
}

// ---------------------------------------------------------------- bitmaps

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // Each side must lie between 1 and 32767; anything else gives null before memory is allocated.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  Bitmap* b = NewBitmap(width, height);
  // A new compatible bitmap is black, as on the screen.
  cairo_t* cr = cairo_create(b->surface);
  // Paints over the white that NewBitmap leaves.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return b;
}

// Converts the caller's rows, top row first, into the surface's 32-bit pixels. The requested depth
// is only recorded in bitsPixel. Null bits give a black bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || planes != 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
  Bitmap* b = NewBitmap(width, height);
  b->bitsPixel = static_cast<int>(bitsPerPixel);
  // Cairo requires a flush before its pixels are touched directly, and the matching mark_dirty
  // after the loop so that it notices the change.
  cairo_surface_flush(b->surface);
  unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  const auto* src = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = 0;
      if (!src) {
        p = bitsPerPixel == 1 ? 0x000000 : 0;
      } else if (bitsPerPixel == 1) {
        // A width of 17 gives (32 / 16) * 2 = 4 bytes a row.
        int rowBytes = ((width + 15) / 16) * 2;  // rows of monochrome bitmaps are word-aligned
        // The leftmost pixel is the highest bit. For x = 10 this reads byte 1 and shifts by 7 - 2
        // = 5.
        bool on = (src[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
        p = on ? 0xFFFFFF : 0;
      } else if (bitsPerPixel == 24) {
        // Rows of 24-bit pixels are padded to an even length: a width of 3 needs 9 bytes and takes
        // 10.
        int rowBytes = ((width * 3 + 1) / 2) * 2;
        const unsigned char* q = src + y * rowBytes + x * 3;
        // Source bytes run blue, green, red, while the surface word is 0x00RRGGBB, so bytes 10,
        // 20, 30 in hex become 0x302010.
        p = (q[2] << 16) | (q[1] << 8) | q[0];
      } else {
        // These rows need no padding. The fourth byte of each pixel is ignored, and the size_t
        // cast keeps the offset from overflowing an int at the largest sizes.
        const unsigned char* q = src + (static_cast<size_t>(y) * width + x) * 4;
        p = (q[2] << 16) | (q[1] << 8) | q[0];
      }
      std::memcpy(data + y * stride + x * 4, &p, 4);
    }
  }
  cairo_surface_mark_dirty(b->surface);
  return b;
}

// Reports the separately stored dimension, not the size in pixels, which comes from GetObject.
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
  Bitmap* b = AsBitmap(bitmap);
  if (!b || !size) return FALSE;
  *size = b->dimension;
  return TRUE;
}

// ---------------------------------------------------------------- regions

static HRGN NewRegion() {
  // CreatePolygonRgn adds to the region straight away, so it relies on a new Region already
  // holding an empty cairo region.
  auto* r = new Region;
  return static_cast<HRGN>(Register(r, static_cast<HRGN>(r)));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  HRGN h = NewRegion();
  SetRectRgn(h, left, top, right, bottom);
  return h;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                              static_cast<int>(rect->bottom))
              : nullptr;
}

// Fills a polygon by scanlines and collects the runs as one-pixel-high rectangles. Fewer than
// three points or an unknown fill mode gives null; a polygon of no height gives an empty region.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  long top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, static_cast<long>(points[i].y));
    bottom = std::max(bottom, static_cast<long>(points[i].y));
  }
  HRGN h = NewRegion();
  Region* r = AsRegion(h);
  // Each pixel row is sampled at its centre line: the outline's crossings with it, sorted,
  // give the runs of pixels whose centres lie inside.
  struct Crossing {
    double x;
    int dir;  // +1 for an edge going down, -1 going up
  };
  std::vector<Crossing> crossings;
  for (long y = top; y < bottom; ++y) {
    // Vertices have whole-number coordinates, so a centre line at y + 0.5 never passes exactly
    // through one and no crossing is counted twice.
    const double cy = static_cast<double>(y) + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      // The modulo joins the last point back to the first, so the outline is closed without
      // repeating a point.
      const POINT& b = points[(i + 1) % count];
      // A horizontal edge never crosses a centre line, and skipping it also avoids dividing by
      // zero below.
      if (a.y == b.y) continue;
      const double y0 = static_cast<double>(a.y), y1 = static_cast<double>(b.y);
      if (cy < std::min(y0, y1) || cy >= std::max(y0, y1)) continue;
      // Linear interpolation along the edge: from (0,0) to (10,4), row 1 has cy = 1.5 and crosses
      // at 1.5 * 10 / 4 = 3.75.
      const double x = static_cast<double>(a.x) + (cy - y0) * static_cast<double>(b.x - a.x) / (y1 - y0);
      crossings.push_back(Crossing{x, b.y > a.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int winding = 0;
    for (size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].dir;
      // Decides the gap between crossings k and k + 1. For two nested squares drawn the same way
      // the directions are +1, +1, -1, -1: the winding sums 1, 2, 1 fill all three gaps, while
      // alternate mode fills the first and third and leaves the middle as a hole.
      const bool inside = fillMode == ALTERNATE ? (k % 2 == 0) : winding != 0;
      if (!inside) continue;
      // Pixels x with x + 0.5 in [left crossing, right crossing).
      const long x0 = static_cast<long>(std::ceil(crossings[k].x - 0.5));
      // Crossings at 3.75 and 8.5 give 4 and 8, so pixels 4 to 7 are filled. Pixel 8 has its
      // centre on the right crossing and is left to the neighbouring shape.
      const long x1 = static_cast<long>(std::ceil(crossings[k + 1].x - 0.5));
      // The crossings can be so close that no pixel centre lies between them.
      if (x1 <= x0) continue;
      cairo_rectangle_int_t run{static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1 - x0), 1};
      cairo_region_union_rectangle(r->rgn, &run);
    }
  }
  return h;
}

// Replaces the region's contents and keeps its handle. Corners may come in either order: left 10
// and right 4 become a run from 4 with width 6.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  Region* r = AsRegion(region);
  if (!r) return FALSE;
  cairo_region_destroy(r->rgn);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  cairo_rectangle_int_t c{left, top, right - left, bottom - top};
  r->rgn = cairo_region_create_rectangle(&c);
  return TRUE;
}

// Combines into a fresh copy of a and only then replaces the contents of dst, so dst may be the
// same region as a or b. RGN_COPY does not look at b, which may then be null.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  Region* d = AsRegion(dst);
  Region* ra = AsRegion(a);
  Region* rb = AsRegion(b);
  if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
  cairo_region_t* out = cairo_region_copy(ra->rgn);
  switch (mode) {
    case RGN_AND: cairo_region_intersect(out, rb->rgn); break;
    case RGN_OR: cairo_region_union(out, rb->rgn); break;
    case RGN_XOR: cairo_region_xor(out, rb->rgn); break;
    case RGN_DIFF: cairo_region_subtract(out, rb->rgn); break;
    case RGN_COPY: break;
    // An unknown mode drops the working copy and leaves dst as it was.
    default: cairo_region_destroy(out); return ERROR;
  }
  cairo_region_destroy(d->rgn);
  d->rgn = out;
  return RegionKind(out);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  Region* r = AsRegion(region);
  if (!r) return ERROR;
  cairo_region_translate(r->rgn, dx, dy);
  return RegionKind(r->rgn);
}

// Cairo gives an origin and a size, turned here into exclusive right and bottom edges. On an error
// the rectangle is not written.
int GetRgnBox(HRGN region, LPRECT rect) {
  Region* r = AsRegion(region);
  if (!r || !rect) return ERROR;
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r->rgn, &e);
  *rect = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  return RegionKind(r->rgn);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  Region* r = AsRegion(region);
  return r && cairo_region_contains_point(r->rgn, x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  Region* r = AsRegion(region);
  if (!r || !rect) return FALSE;
  cairo_rectangle_int_t c{static_cast<int>(rect->left), static_cast<int>(rect->top),
                          static_cast<int>(rect->right - rect->left), static_cast<int>(rect->bottom - rect->top)};
  // Partial overlap counts as well as full containment.
  return cairo_region_contains_rectangle(r->rgn, &c) != CAIRO_REGION_OVERLAP_OUT;
}

// Two invalid handles do not compare equal; both must be live regions.
BOOL EqualRgn(HRGN a, HRGN b) {
  Region* ra = AsRegion(a);
  Region* rb = AsRegion(b);
  return ra && rb && cairo_region_equal(ra->rgn, rb->rgn);
}

// ---------------------------------------------------------------- rectangles

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}
BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }
BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
// A null rectangle counts as empty, and so does one whose edges are reversed.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }
// Left and top edges are inside, right and bottom are not, so adjoining rectangles never both
// claim a point.
BOOL PtInRect(const RECT* rect, POINT pt) {
  return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}
BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}
// Negative amounts shrink the rectangle and can turn it inside out: a width of 4 with dx = -3
// becomes -2, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Computed in a local first, so dst may be one of the inputs. Rectangles that merely touch have
  // no common area and give an empty result.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (r.right <= r.left || r.bottom <= r.top) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty input is left out of the union, so an empty rectangle at the origin does not stretch
  // the result to (0,0).
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(dst);
      return FALSE;
    }
    *dst = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *dst = *a;
    return TRUE;
  }
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
// Cuts b out of a only when what is left is still one rectangle. Taking (6,0,20,10) from
// (0,0,10,10) overlaps the full height at the right side, so right becomes 6. A hole, a corner or
// a middle strip leaves a unchanged, and full cover gives an empty result and FALSE.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Working on a copy and writing dst last lets dst be the same rectangle as a or b.
  RECT r = *a;
  RECT i;
  if (IntersectRect(&i, a, b)) {
    if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  *dst = r;
  return !IsRectEmpty(dst);
}

// ---------------------------------------------------------------- system colours and metrics

COLORREF GetSysColor(int index) {
  // An index out of range gives 0, which is also black, so the caller cannot tell the two apart.
  if (index < 0 || index > 30) return 0;
  return kSysColors[index];
}

// One shared brush per colour index, kept for the life of the program; callers need not delete it.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > 30) return nullptr;
  HBRUSH& b = O().sysBrushes[index];
  if (!b) {
    b = CreateSolidBrush(kSysColors[index]);
    // Marked as stock so that a DeleteObject on the shared brush does nothing.
    AsObject(b)->stock = true;
  }
  return b;
}

int GetSystemMetrics(int index) {
  // Asked for on each call, so the screen-based values follow the current size; the others are
  // fixed.
  SIZE screen = qvwin::ScreenSize();
  switch (index) {
    case SM_CXSCREEN: return static_cast<int>(screen.cx);
    case SM_CYSCREEN: return static_cast<int>(screen.cy);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return static_cast<int>(screen.cx);
    // Screen height less the 19-pixel caption: 600 gives 581.
    case SM_CYFULLSCREEN: return static_cast<int>(screen.cy) - 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    // A maximised window hangs its 4-pixel frame over each screen edge, which adds 8: 1024 gives
    // 1032.
    case SM_CXMAXIMIZED: return static_cast<int>(screen.cx) + 8;
    case SM_CYMAXIMIZED: return static_cast<int>(screen.cy) + 8;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
  }
  // Metrics not listed above report 0.
  return 0;
}
