// Text output and measurement: TextOut, ExtTextOut, GetTextExtentPoint32,
// GetTextMetrics and DrawText with its format flags.
//
// Texts are Windows-1252 bytes, shown through UTF-8; a font of the face "Symbol" (or of
// SYMBOL_CHARSET) shows its bytes with the Adobe Symbol encoding, so 'a' is alpha.
// DrawTextUtf8 and GetTextExtentUtf8 take UTF-8 text as it is. A character the selected
// face lacks is drawn in a face that has it (fontconfig's charset match, of the same weight
// and slant), so text in any script shows the characters it holds.
#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "QuorvaneUnits.h"
#include "internal.h"

namespace qvwin::detail {

namespace {

// Unicode of the Windows-1252 bytes 0x80 to 0x9F (0 where the code page has none).
const uint16_t kCp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Adobe Symbol encoding, bytes 0x20 to 0x7E (published by Adobe in its Symbol font
// encoding vector); bytes above 0x7E map to the symbol characters that have Unicode
// values in the same vector (0xA0 to 0xFE), the rest to themselves.
const uint16_t kSymbolLow[95] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0xF8E5, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5,
    0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C};
const uint16_t kSymbolHigh[95] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
    0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283,
    0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211,
    0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0020, 0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD};

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr uint32_t kInvalid = 0xFFFFFFFFu;

// The code point of the UTF-8 sequence at text[i], and i moved past it; a malformed or
// overlong sequence, a surrogate or a code point past U+10FFFF reads as kInvalid and moves
// i past the bytes that were read for it (at least one).
uint32_t NextCodePoint(const char* text, size_t length, size_t& i) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  const int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  uint32_t c = more == 0 ? b : more == 1 ? (b & 0x1Fu) : more == 2 ? (b & 0x0Fu) : (b & 0x07u);
  size_t k = 1;
  for (; more > 0 && k <= static_cast<size_t>(more) && i + k < length; ++k) {
    const unsigned char n = static_cast<unsigned char>(text[i + k]);
    if ((n & 0xC0) != 0x80) break;
    c = (c << 6) | (n & 0x3Fu);
  }
  static const uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  const bool whole = more >= 0 && k == static_cast<size_t>(more) + 1;
  const bool valid = whole && c >= kLeast[more] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  i += whole ? k : std::max<size_t>(k, 1);
  return valid ? c : kInvalid;
}

// UTF-8 as the text layer draws it: every malformed sequence becomes U+FFFD, so what is
// measured and what is drawn are the same characters and cairo is never handed bad text.
std::string ValidUtf8(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; text && i < length;) {
    const uint32_t c = NextCodePoint(text, length, i);
    AppendUtf8(out, c == kInvalid ? 0xFFFD : c);
  }
  return out;
}

uint32_t CharToUnicode(unsigned char b, bool symbol) {
  if (symbol) {
    if (b >= 0x20 && b <= 0x7E) return kSymbolLow[b - 0x20];
    if (b >= 0xA0 && b <= 0xFE) return kSymbolHigh[b - 0xA0];
    return b;
  }
  if (b >= 0x80 && b <= 0x9F) return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : 0xFFFD;
  return b;
}

struct FontSetup {
  cairo_scaled_font_t* scaled = nullptr;
  bool symbol = false;  // Symbol bytes mapped to the Unicode of their characters
  bool direct = false;  // Symbol bytes given to the face as they are
  double ascent = 0, descent = 0, height = 0;  // device units
  double externalLeading = 0;
  double em = 0;  // em in logical units, after the face's smallest size
  Font* font = nullptr;
  // Faces drawing the characters the font lacks, at the font's size (made as needed).
  std::vector<std::pair<cairo_font_face_t*, cairo_scaled_font_t*>> fallbacks;
  ~FontSetup() {
    if (scaled) cairo_scaled_font_destroy(scaled);
    for (auto& f : fallbacks) cairo_scaled_font_destroy(f.second);
  }
};

// The selected font at its size in device units.
void SetupFont(Dc* dc, FontSetup& fs) {
  Font* font = AsFont(dc->st.font);
  if (!font) font = AsFont(GetStockObject(SYSTEM_FONT));
  fs.font = font;
  cairo_font_face_t* face = FontFace(font);
  fs.symbol = font->symbol && !font->symbolDirect;
  fs.direct = font->symbolDirect;
  cairo_font_options_t* opt = cairo_font_options_create();
  bool vector = dc->kind == DcKind::pdf;
  cairo_font_options_set_hint_metrics(opt, vector ? CAIRO_HINT_METRICS_OFF : CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_antialias(opt, font->log.lfQuality == NONANTIALIASED_QUALITY ? CAIRO_ANTIALIAS_NONE
                                                                                       : CAIRO_ANTIALIAS_GRAY);
  cairo_matrix_t ctm, fm;
  cairo_matrix_init_identity(&ctm);
  // Em size: a negative height is the character height (the em); a positive one is the
  // cell height, ascent plus descent, as the face's own metrics give it. The face's
  // proportions are read without hinting: hinted at one unit, cairo rounds the ascent
  // and descent to a whole unit each and the em would come out about half its size.
  // A height of 0 asks for the default size, a 13-unit cell.
  double scaleY = std::fabs(ScaleY(dc));
  double h = font->log.lfHeight == 0 ? 13.0 : static_cast<double>(font->log.lfHeight);
  bool cellHeight = h > 0;
  double em;
  if (!cellHeight) {
    em = -h;
  } else {
    cairo_font_options_t* plain = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(plain, CAIRO_HINT_METRICS_OFF);
    cairo_matrix_init_scale(&fm, 1, 1);
    cairo_scaled_font_t* unit = cairo_scaled_font_create(face, &fm, &ctm, plain);
    cairo_font_options_destroy(plain);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(unit, &fe);
    cairo_scaled_font_destroy(unit);
    double cell = fe.ascent + fe.descent;
    em = h / (cell > 0 ? cell : 1.0);
  }
  if (em < font->minEm) {
    em = font->minEm;
    cellHeight = false;  // the face's smallest size decides the cell, not the height asked for
  }
  fs.em = em;
  em *= scaleY;
  double emX = em;
  if (font->log.lfWidth > 0) emX = font->log.lfWidth * std::fabs(ScaleX(dc)) * 2.0;  // average width is about half the em
  cairo_matrix_init_scale(&fm, emX, em);
  if (font->log.lfEscapement) cairo_matrix_rotate(&fm, -font->log.lfEscapement * kPi / 1800.0);
  fs.scaled = cairo_scaled_font_create(face, &fm, &ctm, opt);
  cairo_font_options_destroy(opt);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(fs.scaled, &fe);
  if (vector) {
    fs.ascent = fe.ascent;
    fs.descent = fe.descent;
  } else if (cellHeight) {
    // Whole pixels, and the cell exactly the height asked for.
    double cell = std::max(1.0, std::round(h * scaleY));
    fs.ascent = std::min(cell, std::ceil(fe.ascent));
    fs.descent = cell - fs.ascent;
  } else {
    fs.ascent = std::ceil(fe.ascent);
    fs.descent = std::ceil(fe.descent);
  }
  fs.height = fs.ascent + fs.descent;
  fs.externalLeading = std::max(0.0, std::round(fe.height - fe.ascent - fe.descent));
}

std::string Encode(const FontSetup& fs, const char* text, int length) {
  return fs.direct ? BytesToUtf8(text, length) : ToUtf8(text, length, fs.symbol);
}

// ---------------------------------------------------------------- fallback faces

// A face found for characters of one style that its own face lacks, with the characters
// it holds.
struct FallbackFace {
  FcCharSet* chars;
  cairo_font_face_t* face;
};
struct StyleFallbacks {
  std::vector<FallbackFace> faces;  // in the order they were found
  std::vector<uint32_t> none;       // characters no face has (sorted)
};
using StyleKey = std::tuple<std::string, bool, bool>;  // family, bold, italic

// The faces live as long as the program: a few per style and script in use.
std::map<StyleKey, StyleFallbacks>& Fallbacks() {
  static auto* all = new std::map<StyleKey, StyleFallbacks>;
  return *all;
}

// The face that draws c in the style of font, after `prefer` (the face of the character
// before, to keep a run of such characters in one face); null when no face has c.
cairo_font_face_t* FallbackFor(const Font* font, uint32_t c, cairo_font_face_t* prefer) {
  StyleFallbacks& style = Fallbacks()[StyleKey{font->family, font->log.lfWeight >= 600, font->log.lfItalic != 0}];
  for (const FallbackFace& f : style.faces)
    if (f.face == prefer && FcCharSetHasChar(f.chars, c)) return f.face;
  for (const FallbackFace& f : style.faces)
    if (FcCharSetHasChar(f.chars, c)) return f.face;
  if (std::binary_search(style.none.begin(), style.none.end(), c)) return nullptr;
  // Fontconfig ranks coverage of the characters asked for above the family, so the match
  // is the face nearest the font's own (its aliases, then the default faces) that has c.
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(font->family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, font->log.lfWeight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, font->log.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcCharSet* want = FcCharSetCreate();
  FcCharSetAddChar(want, c);
  FcPatternAddCharSet(pat, FC_CHARSET, want);
  FcCharSetDestroy(want);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  FcCharSet* has = nullptr;
  cairo_font_face_t* face = nullptr;
  if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, c)) {
    face = cairo_ft_font_face_create_for_pattern(match);
    style.faces.push_back(FallbackFace{FcCharSetCopy(has), face});
  } else {
    style.none.insert(std::upper_bound(style.none.begin(), style.none.end(), c), c);
  }
  if (match) FcPatternDestroy(match);
  return face;
}

// The scaled font of a fallback face at the size and options of the setup's font.
cairo_scaled_font_t* ScaledFallback(FontSetup& fs, cairo_font_face_t* face) {
  for (auto& f : fs.fallbacks)
    if (f.first == face) return f.second;
  cairo_matrix_t fm, ctm;
  cairo_scaled_font_get_font_matrix(fs.scaled, &fm);
  cairo_scaled_font_get_ctm(fs.scaled, &ctm);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_scaled_font_get_font_options(fs.scaled, opt);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fm, &ctm, opt);
  cairo_font_options_destroy(opt);
  fs.fallbacks.emplace_back(face, scaled);
  return scaled;
}

// A piece of text drawn in one font.
struct Run {
  cairo_scaled_font_t* font;
  std::string utf8;
};

// Splits valid UTF-8 into runs of the setup's font and of the faces that draw what it
// lacks. A character no face has stays in the font (which draws its missing-glyph box)
// and counts in *missing when given. Fonts indexed by Symbol bytes take every byte as it is.
std::vector<Run> Runs(FontSetup& fs, const std::string& utf8, int* missing = nullptr) {
  std::vector<Run> runs;
  // Plain ASCII, most text, is in every text face: it needs no look-up.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
  FT_Face own = nullptr;
  if (!fs.direct && !ascii && cairo_scaled_font_get_type(fs.scaled) == CAIRO_FONT_TYPE_FT)
    own = cairo_ft_scaled_font_lock_face(fs.scaled);
  if (!own) {
    if (!utf8.empty()) runs.push_back(Run{fs.scaled, utf8});
    return runs;
  }
  cairo_font_face_t* last = nullptr;
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const uint32_t c = NextCodePoint(utf8.data(), utf8.size(), i);
    cairo_scaled_font_t* font = fs.scaled;
    // Controls and blanks are drawn as the font's own (a blank is a blank in any face).
    if (c >= 0x20 && c != 0xA0 && FT_Get_Char_Index(own, c) == 0) {
      if (cairo_font_face_t* face = FallbackFor(fs.font, c, last)) {
        font = ScaledFallback(fs, face);
        last = face;
      } else if (missing) {
        ++*missing;
      }
    }
    if (runs.empty() || runs.back().font != font) runs.push_back(Run{font, std::string()});
    runs.back().utf8.append(utf8, start, i - start);
  }
  cairo_ft_scaled_font_unlock_face(fs.scaled);
  return runs;
}

double Advance(FontSetup& fs, const std::string& utf8) {
  double width = 0;
  for (const Run& run : Runs(fs, utf8)) {
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(run.font, run.utf8.c_str(), &te);
    width += te.x_advance;
  }
  return width;
}

// Draws UTF-8 text with its baseline at device (x, y).
void ShowText(Dc* dc, FontSetup& fs, double x, double y, const std::string& utf8, COLORREF colour) {
  if (utf8.empty()) return;
  cairo_t* cr = DeviceContext(dc);
  SetSource(cr, colour);
  cairo_move_to(cr, x, y);
  // Each run goes on from where the one before left the current point.
  for (const Run& run : Runs(fs, utf8)) {
    cairo_set_scaled_font(cr, run.font);
    cairo_show_text(cr, run.utf8.c_str());
  }
  cairo_destroy(cr);
}

void FillDeviceRect(Dc* dc, double l, double t, double r, double b, COLORREF colour) {
  if (r <= l || b <= t) return;
  cairo_t* cr = DeviceContext(dc);
  SetSource(cr, colour);
  cairo_rectangle(cr, l, t, r - l, b - t);
  cairo_fill(cr);
  cairo_destroy(cr);
}

double DeviceToLogicalX(const Dc* dc, double d) {
  double s = std::fabs(ScaleX(dc));
  return s > 0 ? d / s : d;
}
double DeviceToLogicalY(const Dc* dc, double d) {
  double s = std::fabs(ScaleY(dc));
  return s > 0 ? d / s : d;
}

// Underline and strike-out lines of a run (device units).
void Decorate(Dc* dc, const FontSetup& fs, double x, double baseline, double width, COLORREF colour) {
  double thick = std::max(1.0, std::round(fs.height / 14.0));
  if (fs.font->log.lfUnderline) FillDeviceRect(dc, x, baseline + 1, x + width, baseline + 1 + thick, colour);
  if (fs.font->log.lfStrikeOut) {
    double y = std::round(baseline - fs.ascent / 3.0);
    FillDeviceRect(dc, x, y, x + width, y + thick, colour);
  }
}

}  // namespace

std::string BytesToUtf8(const char* text, int length) {
  std::string out;
  for (int i = 0; text && i < length; ++i) AppendUtf8(out, static_cast<unsigned char>(text[i]));
  return out;
}

std::string ToUtf8(const char* text, int length, bool symbol) {
  std::string out;
  if (!text) return out;
  for (int i = 0; i < length; ++i) AppendUtf8(out, CharToUnicode(static_cast<unsigned char>(text[i]), symbol));
  return out;
}

// Decodes UTF-8 one code point at a time to Windows-1252.
std::string FromUtf8(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; text && i < length;) {
    const uint32_t c = NextCodePoint(text, length, i);
    char byte = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      byte = static_cast<char>(c);
    } else if (c != kInvalid) {
      for (int h = 0; h < 32; ++h)
        if (kCp1252High[h] == c) byte = static_cast<char>(0x80 + h);
    }
    out += byte;
  }
  return out;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

static int TextLength(LPCSTR text, int length) { return text ? (length < 0 ? static_cast<int>(std::strlen(text)) : length) : 0; }

// Text output in the selected font: pieces are UTF-8, drawn one after the other; with dx,
// piece i advances by dx[i] logical units, else by its width in the font.
static BOOL DrawPieces(HDC hdc, int x, int y, UINT options, const RECT* rect, FontSetup& fs,
                       const std::vector<std::string>& pieces, const INT* dx) {
  Dc* dc = AsDc(hdc);
  const int n = static_cast<int>(pieces.size());
  RECT devRect{};
  if (rect) {
    double l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    LogicalToDevice(dc, l, t);
    LogicalToDevice(dc, r, b);
    devRect = RECT{std::lround(std::min(l, r)), std::lround(std::min(t, b)), std::lround(std::max(l, r)),
                   std::lround(std::max(t, b))};
    if (options & ETO_OPAQUE) FillDeviceRect(dc, devRect.left, devRect.top, devRect.right, devRect.bottom, dc->st.bkColor);
  }
  if (n == 0) return TRUE;
  UINT align = dc->st.textAlign;
  double px = x, py = y;
  if (align & TA_UPDATECP) px = dc->st.pos.x, py = dc->st.pos.y;
  LogicalToDevice(dc, px, py);
  // Advance of every character: the given spacing, or the font's.
  std::vector<double> adv(static_cast<size_t>(n));
  double width = 0;
  if (dx) {
    for (int i = 0; i < n; ++i) adv[static_cast<size_t>(i)] = dx[i] * std::fabs(ScaleX(dc));
    for (double a : adv) width += a;
  } else {
    for (const std::string& piece : pieces) width += Advance(fs, piece);
  }
  double left = px;
  switch (align & (TA_CENTER | TA_RIGHT)) {
    case TA_RIGHT: left = px - width; break;
    case TA_CENTER: left = px - width / 2; break;
  }
  double baseline = py + fs.ascent;
  if ((align & TA_BASELINE) == TA_BASELINE)
    baseline = py;
  else if (align & TA_BOTTOM)
    baseline = py - fs.descent;
  RECT reach = ReachableBox(dc);
  if (left > reach.right || left + width < reach.left || baseline - fs.ascent > reach.bottom ||
      baseline + fs.descent < reach.top) {
    // Nowhere near what can be seen: only the current position moves.
    if (align & TA_UPDATECP) {
      long w = std::lround(DeviceToLogicalX(dc, width));
      UINT h = align & (TA_CENTER | TA_RIGHT);
      dc->st.pos.x += h == TA_RIGHT ? -w : h == TA_CENTER ? 0 : w;
    }
    return TRUE;
  }
  bool clip = rect && (options & ETO_CLIPPED);
  HRGN savedClip = nullptr;
  if (clip) {
    savedClip = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(hdc, savedClip) != 1) {
      DeleteObject(savedClip);
      savedClip = nullptr;
    }
    IntersectClipRect(hdc, static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                      static_cast<int>(rect->bottom));
  }
  if (dc->st.bkMode == OPAQUE && !(options & ETO_OPAQUE))
    FillDeviceRect(dc, left, baseline - fs.ascent, left + width, baseline + fs.descent, dc->st.bkColor);
  double cx = left;
  for (int i = 0; i < n; ++i) {
    ShowText(dc, fs, cx, baseline, pieces[static_cast<size_t>(i)], dc->st.textColor);
    if (dx) cx += adv[static_cast<size_t>(i)];
  }
  Decorate(dc, fs, left, baseline, width, dc->st.textColor);
  if (clip) {
    SelectClipRgn(hdc, savedClip);
    if (savedClip) DeleteObject(savedClip);
  }
  if (align & TA_UPDATECP) {
    double w = DeviceToLogicalX(dc, width);
    if ((align & (TA_CENTER | TA_RIGHT)) == TA_RIGHT)
      dc->st.pos.x -= std::lround(w);
    else if ((align & (TA_CENTER | TA_RIGHT)) != TA_CENTER)
      dc->st.pos.x += std::lround(w);
  }
  return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  const int n = TextLength(text, static_cast<int>(length));
  FontSetup fs;
  SetupFont(dc, fs);
  std::vector<std::string> pieces;
  if (dx) {
    for (int i = 0; i < n; ++i) pieces.push_back(Encode(fs, text + i, 1));
  } else if (n > 0) {
    pieces.push_back(Encode(fs, text, n));
  }
  return DrawPieces(hdc, x, y, options, rect, fs, pieces, dx);
}

BOOL DrawTextUtf8(HDC hdc, int x, int y, LPCSTR text, int length) {
  Dc* dc = AsDc(hdc);
  if (!dc) return FALSE;
  const int n = TextLength(text, length);
  FontSetup fs;
  SetupFont(dc, fs);
  std::vector<std::string> pieces;
  if (n > 0) pieces.push_back(ValidUtf8(text, static_cast<size_t>(n)));
  return DrawPieces(hdc, x, y, 0, nullptr, fs, pieces, nullptr);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
  return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(TextLength(text, length)), nullptr);
}

// The extent of text in the selected font: encode gives the UTF-8 to measure.
template <typename EncodeText>
static BOOL TextExtent(HDC hdc, LPCSTR text, int length, LPSIZE size, EncodeText encode) {
  Dc* dc = AsDc(hdc);
  if (!dc || !size) return FALSE;
  FontSetup fs;
  SetupFont(dc, fs);
  const double w = Advance(fs, encode(fs, text, TextLength(text, length)));
  size->cx = std::lround(DeviceToLogicalX(dc, w));
  size->cy = std::lround(DeviceToLogicalY(dc, fs.height));
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE size) { return TextExtent(hdc, text, length, size, Encode); }

BOOL GetTextExtentUtf8(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  return TextExtent(hdc, text, length, size,
                    [](const FontSetup&, const char* t, int n) { return ValidUtf8(t, static_cast<size_t>(n)); });
}

int CountMissingGlyphsUtf8(HDC hdc, LPCSTR text, int length) {
  Dc* dc = AsDc(hdc);
  if (!dc) return -1;
  FontSetup fs;
  SetupFont(dc, fs);
  int missing = 0;
  Runs(fs, ValidUtf8(text, static_cast<size_t>(TextLength(text, length))), &missing);
  return missing;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  Dc* dc = AsDc(hdc);
  if (!dc || !tm) return FALSE;
  FontSetup fs;
  SetupFont(dc, fs);
  std::memset(tm, 0, sizeof *tm);
  // The height as GetTextExtentPoint32 gives it; the descent is what the ascent leaves of it.
  tm->tmHeight = std::lround(DeviceToLogicalY(dc, fs.height));
  tm->tmAscent = std::lround(DeviceToLogicalY(dc, fs.ascent));
  tm->tmDescent = tm->tmHeight - tm->tmAscent;
  tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - std::lround(fs.em));
  tm->tmExternalLeading = std::lround(DeviceToLogicalY(dc, fs.externalLeading));
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  double all = Advance(fs, kAlphabet);
  tm->tmAveCharWidth = std::lround(DeviceToLogicalX(dc, all / 52.0));
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(fs.scaled, &fe);
  tm->tmMaxCharWidth = std::lround(DeviceToLogicalX(dc, fe.max_x_advance));
  tm->tmWeight = fs.font->log.lfWeight ? fs.font->log.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = dc->dpi;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = fs.font->log.lfItalic;
  tm->tmUnderlined = fs.font->log.lfUnderline;
  tm->tmStruckOut = fs.font->log.lfStrikeOut;
  tm->tmPitchAndFamily = fs.font->log.lfPitchAndFamily;
  tm->tmCharSet = fs.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
  return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
  Dc* dc = AsDc(hdc);
  if (!dc) return 0;
  Font* font = AsFont(dc->st.font);
  if (!font) return 0;
  int n = static_cast<int>(std::strlen(font->log.lfFaceName));
  if (!face) return n + 1;
  if (size <= 0) return 0;
  n = std::min(n, size - 1);
  std::memcpy(face, font->log.lfFaceName, static_cast<size_t>(n));
  face[n] = 0;
  return n;
}

// ---------------------------------------------------------------- DrawText

namespace {

struct Line {
  std::string text;       // as shown (prefix characters removed)
  int underline = -1;     // index in text of the character after '&', or -1
};

// Removes prefix characters: "&x" underlines x, "&&" shows one '&'.
Line StripPrefix(const std::string& s, bool noPrefix) {
  Line l;
  if (noPrefix) {
    l.text = s;
    return l;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&' && l.underline < 0) l.underline = static_cast<int>(l.text.size());
      l.text += s[i];
    } else if (s[i] != '&') {
      l.text += s[i];
    }
  }
  return l;
}

std::string ExpandTabs(const std::string& s, int tabChars) {
  std::string out;
  for (char c : s) {
    if (c == '\t') {
      int n = tabChars - static_cast<int>(out.size()) % tabChars;
      out.append(static_cast<size_t>(n), ' ');
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  Dc* dc = AsDc(hdc);
  if (!dc || !rect) return 0;
  int n = TextLength(text, length);
  std::string src(text ? text : "", static_cast<size_t>(n));
  FontSetup fs;
  SetupFont(dc, fs);
  auto widthOf = [&](const std::string& s) { return DeviceToLogicalX(dc, Advance(fs, Encode(fs, s.data(), static_cast<int>(s.size())))); };
  double lineHeight = DeviceToLogicalY(dc, fs.height + ((format & DT_EXTERNALLEADING) ? fs.externalLeading : 0));
  bool single = format & DT_SINGLELINE;
  bool noPrefix = format & DT_NOPREFIX;
  double boxWidth = static_cast<double>(rect->right - rect->left);
  int tabChars = (format & DT_TABSTOP) ? std::max(1, static_cast<int>((format >> 8) & 0xFF)) : 8;

  // Split into paragraphs, then break paragraphs into lines at spaces.
  std::vector<std::string> paras;
  if (single) {
    std::string s = src;
    for (char& c : s)
      if (c == '\r' || c == '\n') c = ' ';
    paras.push_back(s);
  } else {
    std::string cur;
    for (size_t i = 0; i < src.size(); ++i) {
      if (src[i] == '\r' || src[i] == '\n') {
        paras.push_back(cur);
        cur.clear();
        if (src[i] == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
      } else {
        cur += src[i];
      }
    }
    paras.push_back(cur);
  }
  std::vector<Line> lines;
  for (std::string p : paras) {
    if (format & DT_EXPANDTABS) p = ExpandTabs(p, tabChars);
    if (!(format & DT_WORDBREAK) || single) {
      lines.push_back(StripPrefix(p, noPrefix));
      continue;
    }
    // Word breaking: a word that does not fit alone stays on its own line.
    size_t pos = 0;
    do {
      size_t lineEnd = pos, best = std::string::npos;
      while (lineEnd <= p.size()) {
        size_t next = p.find(' ', lineEnd);
        size_t wordEnd = next == std::string::npos ? p.size() : next;
        std::string candidate = p.substr(pos, wordEnd - pos);
        if (widthOf(StripPrefix(candidate, noPrefix).text) > boxWidth && best != std::string::npos) break;
        best = wordEnd;
        if (next == std::string::npos) break;
        lineEnd = next + 1;
      }
      if (best == std::string::npos) best = p.size();
      lines.push_back(StripPrefix(p.substr(pos, best - pos), noPrefix));
      pos = best;
      while (pos < p.size() && p[pos] == ' ') ++pos;
    } while (pos < p.size());
  }
  if (lines.empty()) lines.push_back(Line{});

  // End ellipsis: cut lines that do not fit and end them with "...".
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    for (Line& l : lines) {
      if (widthOf(l.text) <= boxWidth) continue;
      std::string t = l.text;
      while (!t.empty() && widthOf(t + "...") > boxWidth) t.pop_back();
      l.text = t + "...";
      if (l.underline >= static_cast<int>(t.size())) l.underline = -1;
      if (format & DT_MODIFYSTRING && text && length != 0) {
        // The shortened text is written back only as far as the caller's buffer reaches.
        std::strncpy(const_cast<char*>(text), l.text.c_str(), static_cast<size_t>(n));
      }
    }
  }

  double maxWidth = 0;
  for (const Line& l : lines) maxWidth = std::max(maxWidth, widthOf(l.text));
  double total = lineHeight * static_cast<double>(lines.size());
  if (format & DT_CALCRECT) {
    if (!single || !(format & DT_WORDBREAK)) rect->right = rect->left + std::lround(std::ceil(maxWidth));
    if (lines.size() == 1 && lines[0].text.empty() && src.empty()) rect->right = rect->left;
    rect->bottom = rect->top + std::lround(total);
    return static_cast<int>(std::lround(total));
  }

  double top = static_cast<double>(rect->top);
  if (single && (format & DT_VCENTER))
    top = (rect->top + rect->bottom) / 2.0 - lineHeight / 2.0;
  else if (single && (format & DT_BOTTOM))
    top = static_cast<double>(rect->bottom) - lineHeight;
  top = std::floor(top);

  int saved = 0;
  if (!(format & DT_NOCLIP)) {
    saved = SaveDC(hdc);
    IntersectClipRect(hdc, static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right),
                      static_cast<int>(rect->bottom));
  }
  UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  double y = top;
  for (const Line& l : lines) {
    double w = widthOf(l.text);
    double x = static_cast<double>(rect->left);
    if (format & DT_CENTER)
      x = std::floor(rect->left + (boxWidth - w) / 2.0);
    else if (format & DT_RIGHT)
      x = static_cast<double>(rect->right) - w;
    TextOut(hdc, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), l.text.c_str(),
            static_cast<int>(l.text.size()));
    if (l.underline >= 0 && !(format & DT_HIDEPREFIX)) {
      double ux = x + widthOf(l.text.substr(0, static_cast<size_t>(l.underline)));
      double uw = widthOf(l.text.substr(static_cast<size_t>(l.underline), 1));
      double by = y + DeviceToLogicalY(dc, fs.ascent) + 1;
      HBRUSH b = CreateSolidBrush(dc->st.textColor);
      RECT ur{std::lround(ux), std::lround(by), std::lround(ux + uw), std::lround(by) + 1};
      FillRect(hdc, &ur, b);
      DeleteObject(b);
    }
    y += lineHeight;
  }
  SetTextAlign(hdc, oldAlign);
  if (saved) RestoreDC(hdc, saved);
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return static_cast<int>(std::lround(top + lineHeight - rect->top));
  return static_cast<int>(std::lround(total));
}
