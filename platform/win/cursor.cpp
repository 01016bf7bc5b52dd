// Cursors of the resource scripts: a CURSOR statement names a text picture and its hot
// spot. The picture is one line per pixel row: '#' black, 'o' white, '.' or a space
// transparent; every row is padded with transparent pixels to the longest one. At most
// 64 x 64 pixels are read.
#include <sstream>
#include <map>
#include <memory>

#include "internal.h"
#include "UserFile.h"

namespace qvwin {

namespace {

constexpr int kMaxCursorSide = 64;

std::unique_ptr<CursorImage> ReadCursorPicture(const std::string& path, int hotX, int hotY) {
  std::string text, error;
  const UserFile::Status status = UserFile::Read(path, 1u << 20, text, &error);
  if (status == UserFile::Status::Refused) UserFile::Report(error);
  if (status != UserFile::Status::Read) return nullptr;
  std::istringstream in(text);
  std::vector<std::string> rows;
  std::string line;
  while (rows.size() < kMaxCursorSide && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxCursorSide) line.resize(kMaxCursorSide);
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().find_first_of("#o") == std::string::npos) rows.pop_back();
  if (rows.empty()) return nullptr;
  auto image = std::make_unique<CursorImage>();
  for (const std::string& r : rows) image->width = std::max(image->width, static_cast<int>(r.size()));
  image->height = static_cast<int>(rows.size());
  image->pixels.assign(static_cast<size_t>(image->width) * image->height, 0);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      const char c = rows[y][x];
      image->pixels[static_cast<size_t>(y) * image->width + x] = c == '#' ? 1 : c == 'o' ? 2 : 0;
    }
  image->hotX = std::min(hotX, image->width - 1);
  image->hotY = std::min(hotY, image->height - 1);
  return image;
}

}  // namespace

const CursorImage* FindCursorImage(int id) {
  static std::map<int, std::unique_ptr<CursorImage>> cache;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second.get();
  std::string path;
  int hx = 0, hy = 0;
  std::unique_ptr<CursorImage> image;
  if (detail::FindCursorResource(id, path, hx, hy)) image = ReadCursorPicture(path, hx, hy);
  if (!image) detail::LogError("cursor %d: no CURSOR resource or an unreadable picture", id);
  return cache.emplace(id, std::move(image)).first->second.get();
}

}  // namespace qvwin
