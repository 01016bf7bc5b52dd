// Image lists: pictures of one size, added from bitmap strips with a transparent colour
// or a mask, and drawn onto device contexts: the list view's item pictures, and those the
// MFC-shaped common controls keep.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "internal.h"

struct IMAGELIST__ {
  int cx = 16, cy = 16;
  bool masked = false;
  std::vector<HBITMAP> images;  // each cx x cy
  std::vector<COLORREF> keys;   // transparent colour of each image (CLR_INVALID: none)
};

namespace {

std::unordered_set<HIMAGELIST>& Lists() {
  static std::unordered_set<HIMAGELIST> s;
  return s;
}

HIMAGELIST Live(HIMAGELIST l) { return l && Lists().count(l) ? l : nullptr; }

// Cuts a strip into images of the list's size; key is the transparent colour.
int AddStrip(HIMAGELIST list, HBITMAP strip, COLORREF key) {
  if (!Live(list)) return -1;
  BITMAP bm{};
  if (!GetObject(strip, sizeof bm, &bm) || bm.bmWidth < list->cx || bm.bmHeight < list->cy) return -1;
  int count = static_cast<int>(bm.bmWidth / list->cx);
  int first = static_cast<int>(list->images.size());
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = SelectObject(src, strip);
  for (int i = 0; i < count; ++i) {
    HBITMAP image = CreateCompatibleBitmap(nullptr, list->cx, list->cy);
    HDC dst = CreateCompatibleDC(nullptr);
    HGDIOBJ oldDst = SelectObject(dst, image);
    BitBlt(dst, 0, 0, list->cx, list->cy, src, i * list->cx, 0, SRCCOPY);
    SelectObject(dst, oldDst);
    DeleteDC(dst);
    list->images.push_back(image);
    list->keys.push_back(key);
  }
  SelectObject(src, oldSrc);
  DeleteDC(src);
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
  auto* l = new IMAGELIST__;
  l->cx = cx;
  l->cy = cy;
  l->masked = flags & ILC_MASK;
  Lists().insert(l);
  return l;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!Live(list)) return FALSE;
  for (HBITMAP b : list->images) DeleteObject(b);
  Lists().erase(list);
  delete list;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  // A mask bitmap marks transparent pixels white; its first pixel's image colour is the key.
  COLORREF key = CLR_INVALID;
  if (mask && Live(list)) {
    HDC m = CreateCompatibleDC(nullptr), i = CreateCompatibleDC(nullptr);
    HGDIOBJ om = SelectObject(m, mask), oi = SelectObject(i, image);
    if (GetPixel(m, 0, 0) == RGB(255, 255, 255)) key = GetPixel(i, 0, 0);
    SelectObject(m, om);
    SelectObject(i, oi);
    DeleteDC(m);
    DeleteDC(i);
  }
  return AddStrip(list, image, key);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) { return AddStrip(list, image, maskColour); }

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!Live(list)) return FALSE;
  if (index == -1) {
    for (HBITMAP b : list->images) DeleteObject(b);
    list->images.clear();
    list->keys.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  DeleteObject(list->images[static_cast<size_t>(index)]);
  list->images.erase(list->images.begin() + index);
  list->keys.erase(list->keys.begin() + index);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return Live(list) ? static_cast<int>(list->images.size()) : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!Live(list)) return FALSE;
  if (cx) *cx = list->cx;
  if (cy) *cy = list->cy;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
  if (!Live(list) || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  HDC src = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(src, list->images[static_cast<size_t>(index)]);
  COLORREF key = list->keys[static_cast<size_t>(index)];
  bool transparent = key != CLR_INVALID && (list->masked || (style & ILD_TRANSPARENT));
  if (transparent)
    TransparentBlt(hdc, x, y, list->cx, list->cy, src, 0, 0, list->cx, list->cy, key);
  else
    BitBlt(hdc, x, y, list->cx, list->cy, src, 0, 0, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
  return TRUE;
}
