// The window classes every program finds registered: the dialog class and the standard
// controls.
#include "internal.h"

namespace qvwin::detail {

void RegisterDialogClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterScrollBarClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterCommonControls();
void RegisterListViewClass();
void AddClass(std::shared_ptr<WindowClass> cls);

void RegisterBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDialogClass();
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterScrollBarClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterCommonControls();
  RegisterListViewClass();
  for (const char* name :
       {WC_DIALOG, "BUTTON", "STATIC", "SCROLLBAR", "EDIT", "LISTBOX", PROGRESS_CLASS, WC_TABCONTROL, WC_LISTVIEW})
    if (auto c = FindClass(name)) c->system = true;
}

}  // namespace qvwin::detail
