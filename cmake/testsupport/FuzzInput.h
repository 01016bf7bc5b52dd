// Helpers of the fuzz targets whose readers take a file: the input is written as a file of a
// folder the process makes for itself, and the targets' own checks abort (libFuzzer reports
// an abort as a finding with the input that caused it).
#ifndef QUORVANE_FUZZ_INPUT_H
#define QUORVANE_FUZZ_INPUT_H

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzzinput {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// The folder of this process, made once under /tmp.
inline const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/quorvane-fuzz.XXXXXX";
    Check(mkdtemp(pattern) != nullptr);
    return std::string(pattern);
  }();
  return folder;
}

// Writes the input as the file `name` of the folder; returns its path.
inline std::string WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);
  return path;
}

// Sends what the reader reports through stdio's stderr to /dev/null while it lives. The
// sanitizers write their reports to the descriptor itself, which stays open.
class QuietStderr {
public:
  QuietStderr() : saved_(stderr) {
    if (std::FILE* sink = std::fopen("/dev/null", "w")) stderr = sink;
  }
  ~QuietStderr() {
    if (stderr != saved_) std::fclose(stderr);
    stderr = saved_;
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

private:
  std::FILE* saved_;
};

}  // namespace fuzzinput

#endif  // QUORVANE_FUZZ_INPUT_H
