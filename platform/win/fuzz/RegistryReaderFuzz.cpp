// Fuzz target of the registry file reader: any bytes are read as a registry file; reading
// never crashes, hangs or reads out of bounds, and what it keeps is written back as a
// text that reads again without an error and gives the same keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvwin::RegistryText first = qvwin::ParseRegistryText(std::string(reinterpret_cast<const char*>(data), size));
  std::string text = qvwin::FormatRegistryText(first.keys);
  qvwin::RegistryText second = qvwin::ParseRegistryText(text);
  if (!second.errors.empty() || qvwin::FormatRegistryText(second.keys) != text) std::abort();
  return 0;
}
