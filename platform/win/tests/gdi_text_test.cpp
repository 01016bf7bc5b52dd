// Text on device contexts: fonts (Windows faces resolved to free faces, heights, symbol
// and Windows-1252 characters, UTF-8 with faces that lack a character), text output where
// asked and DrawText's flags.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GdiTestFixture.h"
#include "internal.h"
#include "win/win32.h"

namespace {

using namespace gditest;

TEST(Fonts, WindowsFacesResolveToFreeFaces) {
  struct Row {
    const char* face;
    int weight;
    const char* family;
  };
  const Row rows[] = {{"MS Sans Serif", FW_NORMAL, "Liberation Sans"},
                      {"Arial", FW_BOLD, "Liberation Sans"},
                      {"Symbol", FW_NORMAL, "Standard Symbols PS"},
                      {"Courier New", FW_NORMAL, "Liberation Mono"}};
  for (const Row& r : rows) EXPECT_EQ(qvwin::ResolveFontFamily(r.face, r.weight), r.family) << r.face;
  EXPECT_NE(qvwin::ResolveFontFile("Arial", FW_BOLD), qvwin::ResolveFontFile("Arial", FW_NORMAL))
      << "weight 700 picks the bold face";
}

TEST(Fonts, SymbolAndWindows1252Characters) {
  struct Row {
    const char* text;
    bool symbol;
    const char* utf8;
    const char* what;
  };
  // Adobe Symbol encoding and Windows-1252, as published for each.
  const Row rows[] = {{"a", true, "\xCE\xB1", "alpha"},         {"W", true, "\xCE\xA9", "Omega"},
                      {"p", true, "\xCF\x80", "pi"},            {"\xB0", true, "\xC2\xB0", "degree"},
                      {"\xA5", true, "\xE2\x88\x9E", "infinity"}, {"\x80", false, "\xE2\x82\xAC", "euro"},
                      {"\xE9", false, "\xC3\xA9", "e acute"},   {"a", false, "a", "plain a"}};
  for (const Row& r : rows) EXPECT_EQ(qvwin::detail::ToUtf8(r.text, 1, r.symbol), r.utf8) << r.what;
}

TEST_F(GdiTest, TextIsMeasuredAndDrawnWhereAsked) {
  HFONT font = Font("Arial", -16);
  SelectObject(dc_, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc_, &tm));
  EXPECT_GE(tm.tmHeight, 16);
  EXPECT_LE(tm.tmHeight, 20) << "a 16-pixel em has a cell of about 18 pixels";
  SIZE one, two;
  GetTextExtentPoint32(dc_, "Mars", 4, &one);
  GetTextExtentPoint32(dc_, "MarsMars", 8, &two);
  EXPECT_EQ(one.cy, tm.tmHeight);
  EXPECT_NEAR(two.cx, 2 * one.cx, 1);
  SetBkMode(dc_, TRANSPARENT);
  TextOut(dc_, 20, 30, "Mars", 4);
  RECT ink = Ink(dc_, RECT{0, 0, 200, 100}, kWhite);
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.left, 22);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.right, 20 + one.cx + 1);
  EXPECT_LE(ink.bottom, 30 + tm.tmHeight);
  SetTextAlign(dc_, TA_RIGHT | TA_BASELINE);
  Fill(0, 0, 200, 100, kWhite);
  TextOut(dc_, 150, 60, "Mars", 4);
  ink = Ink(dc_, RECT{0, 0, 200, 100}, kWhite);
  EXPECT_LE(ink.right, 151);
  EXPECT_GE(ink.right, 148);
  EXPECT_LE(ink.bottom, 61) << "with TA_BASELINE the letters stand on y";
  SetTextAlign(dc_, TA_LEFT | TA_TOP);
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, kRed);
  Fill(0, 0, 200, 100, kWhite);
  TextOut(dc_, 10, 10, "M", 1);
  EXPECT_EQ(GetPixel(dc_, 10, 10), kRed) << "an opaque background fills the text cell";
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// A font's height means what it means in GDI on every kind of device context: negative,
// the character height (the em, so the cell less its internal leading); positive, the cell
// height itself. Arial's free twin has the same metrics: its cell (usWinAscent plus
// usWinDescent) is 2288/2048 of its em, its capital H 1409/2048 of the em high.
TEST(Fonts, HeightsAreCharacterHeightsWhenNegativeAndCellHeightsWhenPositive) {
  qvwin::SelectDisplay(qvwin::Display::headless);
  const double kCell = 2288.0 / 2048, kCap = 1409.0 / 2048;
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "FontHeightWindow";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, "FontHeightWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 300, 120);
  qvwin::PdfSetup pdf;
  pdf.path = Out("font_heights.pdf");
  struct Kind {
    const char* name;
    HDC dc;
    double unitsPerPixel;  // logical units per device pixel
    bool raster;
  };
  Kind kinds[] = {{"window", GetDC(window), 1, true},
                  {"memory", CreateCompatibleDC(nullptr), 1, true},
                  {"image", qvwin::CreateImageDC(300, 120), 1, true},
                  {"image mapped as a print preview", qvwin::CreateImageDC(300, 120), 10, true},
                  {"pdf", qvwin::CreatePdfDC(pdf), 1, false}};
  HGDIOBJ oldBitmap = SelectObject(kinds[1].dc, bitmap);
  SetMapMode(kinds[3].dc, MM_ANISOTROPIC);
  SetWindowExtEx(kinds[3].dc, 3000, 1200, nullptr);
  SetViewportExtEx(kinds[3].dc, 300, 120, nullptr);
  for (Kind& k : kinds) {
    ASSERT_NE(k.dc, nullptr) << k.name;
    for (int pixels : {16, 40}) {
      const int height = static_cast<int>(pixels * k.unitsPerPixel);
      SCOPED_TRACE(std::string(k.name) + ", height " + std::to_string(height));
      // One device pixel of rounding for the raster kinds, half of one for the PDF's vectors.
      const double slack = k.unitsPerPixel * (k.raster ? 1.0 : 0.5) + 0.5;
      struct Measure {
        TEXTMETRIC tm{};
        SIZE extent{};
      };
      auto measure = [&](int h) {
        Measure m;
        HFONT font = CreateFont(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, 0, "Arial");
        HGDIOBJ old = SelectObject(k.dc, font);
        GetTextMetrics(k.dc, &m.tm);
        GetTextExtentPoint32(k.dc, "Magnitudes", 10, &m.extent);
        SelectObject(k.dc, old);
        DeleteObject(font);
        return m;
      };
      const Measure cell = measure(height), character = measure(-height);
      EXPECT_NEAR(cell.tm.tmHeight, height, slack) << "a positive height is the cell";
      EXPECT_NEAR(cell.tm.tmHeight - cell.tm.tmInternalLeading, height / kCell, slack + k.unitsPerPixel);
      EXPECT_NEAR(character.tm.tmHeight - character.tm.tmInternalLeading, height, slack + k.unitsPerPixel)
          << "a negative height is the em";
      EXPECT_NEAR(character.tm.tmHeight, height * kCell, slack + k.unitsPerPixel);
      for (const Measure* m : {&cell, &character}) EXPECT_EQ(m->extent.cy, m->tm.tmHeight);
      // The same text is narrower by the cell's ratio to the em.
      EXPECT_NEAR(static_cast<double>(cell.extent.cx) / character.extent.cx, 1 / kCell, 0.04);
      if (!k.raster) continue;
      // What is drawn: a capital H of the cell-height font stands as high as Arial's.
      HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
      HGDIOBJ old = SelectObject(k.dc, font);
      RECT all{0, 0, static_cast<LONG>(300 * k.unitsPerPixel), static_cast<LONG>(120 * k.unitsPerPixel)};
      FillRect(k.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      SetBkMode(k.dc, TRANSPARENT);
      TextOut(k.dc, static_cast<int>(10 * k.unitsPerPixel), static_cast<int>(10 * k.unitsPerPixel), "HH", 2);
      SelectObject(k.dc, old);
      DeleteObject(font);
      // Ink in device pixels: logical units read back one device pixel apart.
      int top = -1, bottom = -1;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x)
          if (GetPixel(k.dc, static_cast<int>(x * k.unitsPerPixel), static_cast<int>(y * k.unitsPerPixel)) != kWhite) {
            if (top < 0) top = y;
            bottom = y + 1;
            break;
          }
      EXPECT_NEAR(bottom - top, pixels / kCell * kCap, 1.5) << "cap height in pixels";
    }
  }
  SelectObject(kinds[1].dc, oldBitmap);
  DeleteObject(bitmap);
  ReleaseDC(window, kinds[0].dc);
  for (int i = 1; i < 5; ++i) DeleteDC(kinds[i].dc);
  DestroyWindow(window);
}

TEST_F(GdiTest, SymbolFaceDrawsGreekForLatinLetters) {
  // The panels' fourth font: "Symbol" -14. Its letters must show (as Greek), and differ from
  // the same letters in a Latin face.
  auto inkOf = [&](const char* face, const char* text) {
    Fill(0, 0, 200, 100, kWhite);
    HFONT f = Font(face, -28);
    HGDIOBJ old = SelectObject(dc_, f);
    SetBkMode(dc_, TRANSPARENT);
    TextOut(dc_, 10, 10, text, -1);
    SelectObject(dc_, old);
    DeleteObject(f);
    std::vector<COLORREF> px;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) px.push_back(GetPixel(dc_, x, y));
    return px;
  };
  auto dark = [](const std::vector<COLORREF>& px) {
    int n = 0;
    for (COLORREF c : px) n += GetRValue(c) < 128;
    return n;
  };
  for (const char* letters : {"a", "W", "p"}) {
    auto symbol = inkOf("Symbol", letters);
    EXPECT_GT(dark(symbol), 20) << "Symbol draws " << letters;
    EXPECT_NE(symbol, inkOf("Arial", letters)) << "as a Greek letter, not the Latin one: " << letters;
  }
}

// UTF-8 text: Arial's free twin has no superscripts 4 to 9 and no superscript minus; they
// are drawn from a face that has them, raised as such characters are, and measured as
// drawn. Nothing of the text turns into '?'.
TEST_F(GdiTest, Utf8TextDrawsWhatTheFaceLacksFromAnotherFace) {
  HFONT font = Font("Arial", -32);
  SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc_, &tm));
  const int top = 10, baseline = top + static_cast<int>(tm.tmAscent);
  auto inkOf = [&](const char* utf8) {
    Fill(0, 0, 200, 100, kWhite);
    EXPECT_TRUE(DrawTextUtf8(dc_, 10, top, utf8, -1)) << utf8;
    return Ink(dc_, RECT{0, 0, 200, 100}, kWhite);
  };
  const RECT question = inkOf("?");
  EXPECT_GE(question.bottom, baseline - 1) << "a question mark stands on the baseline";
  struct Row {
    const char* utf8;
    bool raised;  // a superscript: its ink ends well above the baseline
  };
  const Row rows[] = {{"\u2074", true}, {"\u2076", true}, {"\u2079", true}, {"\u207B", true}, {"\u2032", true},
                      {"\u00B3", true}, {"\u00E9", false}, {"\u20AC", false}, {"\u2212", false}};
  for (const Row& r : rows) {
    EXPECT_EQ(CountMissingGlyphsUtf8(dc_, r.utf8, -1), 0) << r.utf8;
    const RECT ink = inkOf(r.utf8);
    ASSERT_FALSE(IsRectEmpty(&ink)) << r.utf8 << " is drawn";
    if (r.raised) {
      EXPECT_LT(ink.bottom, baseline - tm.tmAscent / 4) << r.utf8 << " is raised, not a '?' or a box";
    }
    SIZE size{};
    ASSERT_TRUE(GetTextExtentUtf8(dc_, r.utf8, -1, &size));
    EXPECT_GT(size.cx, 0) << r.utf8;
    EXPECT_LE(ink.right, 10 + size.cx + 2) << r.utf8 << " is measured as wide as it is drawn";
  }
  // A number with its exponent measures as its parts, in whichever faces they are drawn.
  SIZE whole{}, ten{}, minus{}, six{};
  GetTextExtentUtf8(dc_, "10\u207B\u2076", -1, &whole);
  GetTextExtentUtf8(dc_, "10", -1, &ten);
  GetTextExtentUtf8(dc_, "\u207B", -1, &minus);
  GetTextExtentUtf8(dc_, "\u2076", -1, &six);
  EXPECT_NEAR(whole.cx, ten.cx + minus.cx + six.cx, 2);
  EXPECT_EQ(whole.cy, static_cast<LONG>(tm.tmHeight)) << "the font's cell, whatever face drew a character";
  // The same text as Windows-1252 bytes: the two paths agree where the code page reaches.
  SIZE utf8{}, bytes{};
  GetTextExtentUtf8(dc_, "23\u00B0 caf\u00E9", -1, &utf8);
  GetTextExtentPoint32(dc_, "23\xB0 caf\xE9", -1, &bytes);
  EXPECT_EQ(utf8.cx, bytes.cx);
  // A character that no face has is counted, and drawn as the font's box.
  EXPECT_EQ(CountMissingGlyphsUtf8(dc_, "a\U0010FFFDb", -1), 1);
  EXPECT_EQ(CountMissingGlyphsUtf8(nullptr, "a", -1), -1);
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// Malformed UTF-8 is drawn and measured as one U+FFFD for each bad sequence; it never
// reaches cairo as it is, and the characters after it are kept.
TEST_F(GdiTest, MalformedUtf8IsDrawnAsReplacementCharacters) {
  HFONT font = Font("Arial", -20);
  SelectObject(dc_, font);
  SIZE replacement{}, a{};
  GetTextExtentUtf8(dc_, "\uFFFD", -1, &replacement);
  GetTextExtentUtf8(dc_, "a", -1, &a);
  ASSERT_GT(replacement.cx, 0);
  struct Row {
    std::string bytes;
    int replacements;
    const char* what;
  };
  const Row rows[] = {{"\xFF" "a", 1, "a byte that starts nothing"},
                      {"\xE2\x81" "a", 1, "a sequence cut short"},
                      {"\xC0\xAF" "a", 1, "an overlong slash"},
                      {"\xED\xA0\x80" "a", 1, "a surrogate"},
                      {"\xF4\x90\x80\x80" "a", 1, "past U+10FFFF"},
                      {"\x80\x80" "a", 2, "two lone continuation bytes"},
                      {"\xE2\x81", 1, "cut short at the end"}};
  for (const Row& r : rows) {
    const bool endsInA = r.bytes.back() == 'a';
    SIZE size{};
    ASSERT_TRUE(GetTextExtentUtf8(dc_, r.bytes.data(), static_cast<int>(r.bytes.size()), &size)) << r.what;
    EXPECT_NEAR(size.cx, r.replacements * replacement.cx + (endsInA ? a.cx : 0), r.replacements + 1) << r.what;
    Fill(0, 0, 200, 100, kWhite);
    EXPECT_TRUE(DrawTextUtf8(dc_, 10, 10, r.bytes.data(), static_cast<int>(r.bytes.size()))) << r.what;
    const RECT ink = Ink(dc_, RECT{0, 0, 200, 100}, kWhite);
    EXPECT_FALSE(IsRectEmpty(&ink)) << r.what;
  }
  EXPECT_TRUE(DrawTextUtf8(dc_, 10, 10, nullptr, -1)) << "no text draws nothing";
  EXPECT_FALSE(DrawTextUtf8(nullptr, 10, 10, "a", -1));
  EXPECT_FALSE(GetTextExtentUtf8(dc_, "a", -1, nullptr));
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(GdiTest, DrawTextFlagsPlaceTheText) {
  HFONT font = Font("MS Sans Serif", -11);
  SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(dc_, &tm);
  const int line = static_cast<int>(tm.tmHeight);
  RECT calc{0, 0, 60, 0};
  const char* words = "Jupiter Saturn Uranus";
  int h = DrawText(dc_, words, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(h, line);
  EXPECT_GT(calc.right, 60) << "one line is as wide as the text";
  calc = RECT{0, 0, 60, 0};
  h = DrawText(dc_, words, -1, &calc, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h, 3 * line) << "word breaking puts each planet on its own line";
  EXPECT_LE(calc.right, 60);
  calc = RECT{0, 0, 200, 0};
  EXPECT_EQ(DrawText(dc_, "Io\nEuropa", -1, &calc, DT_CALCRECT), 2 * line) << "a new line starts a line";
  calc = RECT{0, 0, 200, 0};
  EXPECT_EQ(DrawText(dc_, "Io\nEuropa", -1, &calc, DT_CALCRECT | DT_SINGLELINE), line);

  struct Row {
    UINT format;
    const char* what;
    int wantCenterX;  // -1: not checked
    int wantCenterY;
  };
  const RECT box{20, 10, 180, 90};
  const Row rows[] = {{DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centred both ways", 100, 50},
                      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "right and bottom", -1, -1},
                      {DT_LEFT | DT_TOP, "left and top", -1, -1}};
  for (const Row& r : rows) {
    Fill(0, 0, 200, 100, kWhite);
    RECT rc = box;
    DrawText(dc_, "Neptune", -1, &rc, r.format);
    RECT ink = Ink(dc_, RECT{0, 0, 200, 100}, kWhite);
    ASSERT_FALSE(IsRectEmpty(&ink)) << r.what;
    if (r.wantCenterX >= 0) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, r.wantCenterX, 2.0) << r.what;
      EXPECT_NEAR((ink.top + ink.bottom) / 2.0, r.wantCenterY, 3.0) << r.what;
    }
    if (r.format & DT_RIGHT) {
      EXPECT_GE(ink.right, box.right - 2) << r.what;
      EXPECT_LE(ink.right, box.right) << r.what;
      EXPECT_GE(ink.bottom, box.bottom - 4) << r.what;
    }
    if (r.format == (DT_LEFT | DT_TOP)) {
      EXPECT_LE(ink.left, box.left + 2) << r.what;
      EXPECT_LE(ink.top, box.top + line / 2) << r.what;
    }
  }

  // Prefix: "&Print" shows "Print" with P underlined; DT_NOPREFIX shows the ampersand.
  SIZE plain, amp;
  GetTextExtentPoint32(dc_, "Print", 5, &plain);
  GetTextExtentPoint32(dc_, "&Print", 6, &amp);
  calc = RECT{0, 0, 200, 0};
  DrawText(dc_, "&Print", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, plain.cx);
  calc = RECT{0, 0, 200, 0};
  DrawText(dc_, "&Print", -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(calc.right, amp.cx);
  Fill(0, 0, 200, 100, kWhite);
  RECT rc{10, 10, 190, 90};
  DrawText(dc_, "&Print", -1, &rc, DT_SINGLELINE);
  RECT under = Ink(dc_, RECT{10, 10 + tm.tmAscent + 1, 190, 10 + tm.tmAscent + 3}, kWhite);
  EXPECT_FALSE(IsRectEmpty(&under)) << "the prefixed letter is underlined";

  // Clipping to the rectangle unless DT_NOCLIP.
  Fill(0, 0, 200, 100, kWhite);
  rc = RECT{10, 10, 30, 30};
  DrawText(dc_, "Andromeda", -1, &rc, DT_SINGLELINE);
  EXPECT_LE(Ink(dc_, RECT{0, 0, 200, 100}, kWhite).right, 30);
  DrawText(dc_, "Andromeda", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink(dc_, RECT{0, 0, 200, 100}, kWhite).right, 30);

  // End ellipsis keeps the line inside the rectangle.
  calc = RECT{0, 0, 50, 0};
  Fill(0, 0, 200, 100, kWhite);
  rc = RECT{0, 0, 50, 20};
  DrawText(dc_, "Cassiopeia and Cepheus", -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(Ink(dc_, RECT{0, 0, 200, 100}, kWhite).right, 51);
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// ---------------------------------------------------------------- windows painted

}  // namespace

// "MS Sans Serif" is a bitmap face whose smallest size is 8 points (an 11-pixel em): the
// panels' -8 and -9 fonts and the tab strip's -5 font are drawn at that size, a free face
// such as Arial at the size asked for.
TEST_F(GdiTest, MsSansSerifIsNeverSmallerThanEightPoints) {
  auto measure = [&](const char* face, int height) {
    HFONT font = Font(face, height);
    HGDIOBJ old = SelectObject(dc_, font);
    SIZE size{};
    GetTextExtentPoint32(dc_, "Magnitude 6.50", 14, &size);
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    SelectObject(dc_, old);
    DeleteObject(font);
    return std::make_pair(size.cx, tm.tmHeight);
  };
  const auto eightPoints = measure("MS Sans Serif", -11);
  for (int height : {-5, -8, -9, -10})
    EXPECT_EQ(measure("MS Sans Serif", height), eightPoints) << "height " << height;
  EXPECT_GT(measure("MS Sans Serif", -13).first, eightPoints.first) << "larger sizes stay larger";
  EXPECT_LT(measure("Arial", -8).first, measure("Arial", -11).first) << "other faces take any size";
}
