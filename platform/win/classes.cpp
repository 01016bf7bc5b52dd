// The window classes every program finds registered: the dialog class and the standard
// controls; and the default answer the controls' procedures share for messages they do not
// handle.
#include <set>
#include <string>
#include <utility>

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

HBRUSH ControlColourBrush(HWND h, HDC dc, UINT ctlColorMsg) {
  HWND parent = GetParent(h);
  HBRUSH b = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, ctlColorMsg, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(h)))
                    : nullptr;
  // A parent that answers with no brush gets the default colours.
  if (!b)
    b = reinterpret_cast<HBRUSH>(DefWindowProc(parent ? parent : h, ctlColorMsg, reinterpret_cast<WPARAM>(dc),
                                               reinterpret_cast<LPARAM>(h)));
  return b;
}

LRESULT DefaultControlProc(const char* control, UINT first, UINT last, HWND h, UINT msg, WPARAM wParam,
                           LPARAM lParam) {
  static std::set<std::pair<std::string, UINT>> logged;
  if (msg >= first && msg <= last && logged.emplace(control, msg).second)
    LogError("%s: message 0x%04X is not handled; it gets the default answer", control, msg);
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace qvwin::detail
