// The display back end seam: chooses headless or x11 once, and the headless back end.
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace qvwin::detail {

namespace {

// Windows live in memory only; input comes from the Inject calls.
class Headless : public Backend {
 public:
  Display kind() const override { return Display::headless; }
  SIZE screenSize() const override { return SIZE{1024, 768}; }
  bool wait(int timeoutMs, const std::vector<int>& watched) override {
    if (timeoutMs < 0 && watched.empty()) return false;  // nothing but a timer can come
    WaitReadable(-1, watched, timeoutMs);
    return true;
  }
};

std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> b;
  return b;
}

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<Headless>(); }

Backend& CurrentBackend() {
  auto& b = Slot();
  if (!b) {
    const char* env = std::getenv("QUORVANE_DISPLAY");
    if (env && std::strcmp(env, "x11") == 0) b = MakeX11Backend();
    if (!b) b = MakeHeadlessBackend();
    RegisterBuiltinClasses();
  }
  return *b;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

namespace qvwin {

bool SelectDisplay(Display display) {
  auto& b = Slot();
  if (b && b->kind() == display) return true;
  if (!AllTopLevels().empty()) return false;
  std::unique_ptr<Backend> next = display == Display::x11 ? MakeX11Backend() : MakeHeadlessBackend();
  if (!next) return false;
  b = std::move(next);
  RegisterBuiltinClasses();
  return true;
}

Display CurrentDisplay() { return CurrentBackend().kind(); }

SIZE ScreenSize() { return CurrentBackend().screenSize(); }

unsigned long NativeWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w || w->parent) return 0;
  return CurrentBackend().nativeWindow(w);
}

}  // namespace qvwin
