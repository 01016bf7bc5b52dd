// The computer's clock (GetSystemTime) with a source tests can set, and bitmap resources
// mapped to the system colours (CreateMappedBitmap).
#include <chrono>
#include <cstring>
#include <mutex>

#include "QuorvaneUnits.h"
#include "internal.h"
#include "win/display.h"

using qvwin::detail::AsBitmap;
using qvwin::detail::Bitmap;

namespace {

// Guards Source(), which one thread may replace while another reads the time.
std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}
qvwin::WallClockSource& Source() {
  static qvwin::WallClockSource source;
  return source;
}

long long RealMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace qvwin {

void SetWallClockSource(WallClockSource source) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  // An empty source brings the real clock back, because GetSystemTime then falls back to
  // RealMilliseconds.
  Source() = std::move(source);
}

}  // namespace qvwin

void GetSystemTime(LPSYSTEMTIME time) {
  if (!time) return;
  long long ms;
  {
    // The source runs with this lock held and the mutex is not recursive, so a source must not
    // call GetSystemTime or SetWallClockSource itself.
    std::lock_guard<std::mutex> lock(ClockMutex());
    ms = Source() ? Source()() : RealMilliseconds();
  }
  // Days and milliseconds of the day since 1970-01-01 (a Thursday), floored.
  long long days = ms / kMillisecondsPerDay;
  long long rest = ms % kMillisecondsPerDay;
  // Division rounds toward zero, so times before 1970 need this step: -1 ms gives day 0 and rest
  // -1, which become day -1 and 23:59:59.999.
  if (rest < 0) {
    rest += kMillisecondsPerDay;
    --days;
  }
  // Civil date from the day count (proleptic Gregorian calendar).
  const long long z = days + 719468;
  // Years start on 1 March here, which puts the leap day last; an era is 400 years, or 146097
  // days. Day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, so 1 January;
  // January and February belong to the next civil year, hence 369 + 1600 + 1 = 1970.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  time->wYear = static_cast<WORD>(y);
  time->wMonth = static_cast<WORD>(m);
  time->wDay = static_cast<WORD>(d);
  // Adding 11 keeps the sum positive for negative days: day -1 gives 10 % 7 = 3, a Wednesday.
  time->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
  time->wHour = static_cast<WORD>(rest / 3600000);
  time->wMinute = static_cast<WORD>(rest / 60000 % 60);
  time->wSecond = static_cast<WORD>(rest / 1000 % 60);
  time->wMilliseconds = static_cast<WORD>(rest % 1000);
}

HBITMAP CreateMappedBitmap(HINSTANCE instance, INT_PTR id, UINT, LPCOLORMAP map, int count) {
  HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(id));
  Bitmap* b = AsBitmap(bitmap);
  // Without pixels to map, the handle goes back just as LoadBitmap gave it.
  if (!b || !b->surface) return bitmap;
  COLORMAP classic[4] = {{RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
                         {RGB(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
                         {RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
                         {RGB(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)}};
  if (!map || count <= 0) {
    map = classic;
    count = 4;
  }
  // Cairo needs the flush before its pixels are touched directly, and the mark_dirty call
  // afterwards to notice the changes.
  cairo_surface_flush(b->surface);
  unsigned char* data = cairo_image_surface_get_data(b->surface);
  const int width = cairo_image_surface_get_width(b->surface), height = cairo_image_surface_get_height(b->surface);
  const int stride = cairo_image_surface_get_stride(b->surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t p;
      std::memcpy(&p, data + y * stride + x * 4, 4);
      const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      // The first matching entry wins and ends the search, so a replaced colour is not mapped a
      // second time.
      for (int i = 0; i < count; ++i)
        if (map[i].from == c) {
          const COLORREF to = map[i].to;
          // A COLORREF has red in its low byte, the surface pixel in bits 16 to 23; the result is
          // made opaque.
          p = 0xFF000000u | (static_cast<uint32_t>(GetRValue(to)) << 16) | (GetGValue(to) << 8) | GetBValue(to);
          std::memcpy(data + y * stride + x * 4, &p, 4);
          break;
        }
    }
  cairo_surface_mark_dirty(b->surface);
  return bitmap;
}
