// Fuzz target of the bitmap loader: any bytes are written as a picture file and loaded.
//
// Checks, besides the sanitizers' own: a loaded bitmap has a size inside the allowed
// 8192 x 8192 pixels and can be drawn into a memory device context and deleted.
#include <cstdint>

#include "FuzzInput.h"
#include "win/gdi.h"
#include "win/resource.h"

using fuzzinput::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzinput::WriteFile("picture", data, size);
  fuzzinput::QuietStderr quiet;  // refusals are reported
  if (HBITMAP bitmap = qvwin::LoadBitmapFile(path)) {
    BITMAP info{};
    Check(GetObject(bitmap, sizeof info, &info) == static_cast<int>(sizeof info));
    Check(info.bmWidth > 0 && info.bmHeight > 0);
    Check(static_cast<std::int64_t>(info.bmWidth) * info.bmHeight <= 8192ll * 8192ll);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    (void)GetPixel(dc, info.bmWidth - 1, info.bmHeight - 1);
    (void)GetPixel(dc, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    Check(DeleteObject(bitmap));
  }
  return 0;
}
