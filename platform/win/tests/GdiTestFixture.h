// The drawing tests' fixture: an image device context of 200 x 100 pixels, a filled
// rectangle and a font on it, the bounding box of what was drawn, and the tests' output
// folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "win/win32.h"

namespace gditest {

inline constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);

inline std::string Out(const char* name) { return std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name; }

// Bounding box of the pixels that differ from `background`; empty when none.
inline RECT Ink(HDC dc, RECT area, COLORREF background) {
  RECT box{0, 0, 0, 0};
  bool any = false;
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x)
      if (GetPixel(dc, static_cast<int>(x), static_cast<int>(y)) != background) {
        if (!any) box = RECT{x, y, x + 1, y + 1};
        box.left = std::min(box.left, x), box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
        any = true;
      }
  return box;
}

class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override { dc_ = qvwin::CreateImageDC(200, 100); }
  void TearDown() override { DeleteDC(dc_); }
  void Fill(int l, int t, int r, int b, COLORREF c) {
    HBRUSH br = CreateSolidBrush(c);
    RECT rc{l, t, r, b};
    FillRect(dc_, &rc, br);
    DeleteObject(br);
  }
  HFONT Font(const char* face, int height, int weight = FW_NORMAL) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, 0x20, face);
  }
  HDC dc_;
};

}  // namespace gditest
