// The window classes every program finds registered: the dialog class and the standard
// controls.
#include "internal.h"

namespace qvwin::detail {

void RegisterDialogClass();
void RegisterButtonClass();
void RegisterStaticClass();
void AddClass(std::shared_ptr<WindowClass> cls);

void RegisterBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDialogClass();
  RegisterButtonClass();
  RegisterStaticClass();
  for (const char* name : {WC_DIALOG, "BUTTON", "STATIC"})
    if (auto c = FindClass(name)) c->system = true;
}

}  // namespace qvwin::detail
