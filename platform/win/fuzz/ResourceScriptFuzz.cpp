// Fuzz target of the resource-script reader: any bytes are the one script "fuzz.qrc" of a
// resource folder of their own; the folder is read and what it holds is looked up and built
// (menus into menu handles, strings through LoadString).
//
// Checks, besides the sanitizers' own: reading always returns; a menu template never nests
// deeper than the reader allows; strings come back terminated inside the buffer; a menu
// built from a template holds as many items as the template.
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"
#include "win/menu.h"
#include "win/resource.h"

namespace {

using fuzzinput::Check;

// The reader allows 32 levels of POPUP below the menu itself.
constexpr int kDeepest = 33;

int Depth(const qvwin::MenuTemplateItem& item) {
  int deepest = 0;
  for (const qvwin::MenuTemplateItem& child : item.children) {
    const int d = Depth(child);
    if (d > deepest) deepest = d;
  }
  return 1 + deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzinput::WriteFile("fuzz.qrc", data, size);
  fuzzinput::QuietStderr quiet;  // the reader reports each bad line
  qvwin::SetResourceFolder(fuzzinput::Folder());
  const bool clean = qvwin::LoadResources();
  Check(clean == qvwin::ReadResourceErrors().empty());
  for (const int id : {0, 1, 2, 7, 100, 145, 200, 1000, 65535, -1}) {
    char text[16];
    std::memset(text, 'x', sizeof text);
    const int n = LoadString(nullptr, static_cast<UINT>(id), text, sizeof text);
    Check(n >= 0 && n < static_cast<int>(sizeof text) && text[n] == '\0');
    if (const qvwin::DialogTemplate* dialog = qvwin::FindDialogTemplate(id)) (void)dialog->items.size();
    (void)qvwin::FindBitmapPath(id);
    if (const std::vector<ACCEL>* table = qvwin::FindAccelerators(id)) (void)table->size();
    if (const qvwin::MenuTemplate* menu = qvwin::FindMenuTemplate(id)) {
      for (const qvwin::MenuTemplateItem& item : menu->items) Check(Depth(item) <= kDeepest);
      HMENU built = LoadMenu(nullptr, MAKEINTRESOURCE(id));
      Check(built != nullptr);
      Check(GetMenuItemCount(built) == static_cast<int>(menu->items.size()));
      DestroyMenu(built);
    }
  }
  return 0;
}
