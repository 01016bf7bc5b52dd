// Resources: string tables, bitmaps, dialog templates and menus, read from the resource
// scripts (*.qrc) of one resource folder. The format is described in the folder's
// README.md (quorvane/res/README.md for the program).
//
// The folder is, in this order: the one given to qvwin::SetResourceFolder, the one in the
// environment variable QUORVANE_RES, or the folder this layer was built with
// (QUORVANE_RES_DIR). All scripts of the folder are read, in name order, on first use.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

struct MSG;
using LPMSG = MSG*;

#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_CREATEDIBSECTION 0x2000
#define LR_SHARED 0x8000

// ---- keyboard accelerators: a key with modifiers that stands for a command
#define FVIRTKEY 0x01  // key is a virtual-key code; otherwise a character
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
using LPACCEL = ACCEL*;

QVWIN_API HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
QVWIN_API HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
QVWIN_API BOOL DestroyAcceleratorTable(HACCEL table);
// A key message that matches an entry is sent to hwnd as WM_COMMAND with the command in the
// low word and 1 in the high word; returns nonzero then (the message is used up).
QVWIN_API int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

QVWIN_API int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// ---- raw data (DATA statements): found by name or number, of type RT_RCDATA only. The
// bytes stay valid until the resource folder changes; LoadResource and LockResource give
// them without copying, FreeResource does nothing.
struct HRSRC__;
struct HGLOBAL__;
using HRSRC = HRSRC__*;
using HGLOBAL = HGLOBAL__*;
#define RT_RCDATA MAKEINTRESOURCE(10)
QVWIN_API HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
QVWIN_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
QVWIN_API DWORD SizeofResource(HMODULE module, HRSRC resource);
QVWIN_API LPVOID LockResource(HGLOBAL loaded);
QVWIN_API BOOL FreeResource(HGLOBAL loaded);
QVWIN_API HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// IMAGE_BITMAP only; name is a resource id, or a file path (BMP or PNG) with LR_LOADFROMFILE.
QVWIN_API HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

namespace qvwin {

// One control of a dialog template; positions and sizes are in pixels of the dialog's
// client area.
struct DialogItemTemplate {
  std::string className;  // "BUTTON", "STATIC", "EDIT", ... or a registered class
  int id = 0;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;  // WS_CHILD | WS_VISIBLE are always added
  DWORD exStyle = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int x = 0, y = 0, cx = 0, cy = 0;  // client-area size in pixels (dialog units when dialogUnits)
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string fontFace = "MS Sans Serif";
  int fontPoints = 8;
  // Positions and sizes are dialog units (base units of the dialog's font, as on Windows)
  // rather than pixels at 96 pixels per inch.
  bool dialogUnits = false;
  std::vector<DialogItemTemplate> items;
};

struct MenuTemplateItem {
  std::string text;       // "&Print...\tCtrl+P"; empty for a separator
  UINT id = 0;            // command id; 0 for pop-ups and separators
  UINT flags = 0;         // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP ...
  std::vector<MenuTemplateItem> children;  // items of a pop-up
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuTemplateItem> items;
};

// Sets the resource folder and forgets what was read from the previous one.
QVWIN_API void SetResourceFolder(const std::string& path);
QVWIN_API std::string GetResourceFolder();
// A folder whose scripts are read after the resource folder's: each resource it defines
// replaces the one of the same id (empty: none). Forgets what was read.
QVWIN_API void SetResourceOverride(const std::string& path);
QVWIN_API std::string GetResourceOverride();
// Reads the folder now (it is otherwise read on first use); false when a script has an
// error, which ReadResourceErrors() then lists ("file:line: message"). Resources of the
// lines that parsed are kept.
QVWIN_API bool LoadResources();
QVWIN_API std::vector<std::string> ReadResourceErrors();

QVWIN_API const char* FindString(UINT id);  // null when the table has no such string
QVWIN_API const DialogTemplate* FindDialogTemplate(int id);
QVWIN_API const MenuTemplate* FindMenuTemplate(int id);
QVWIN_API std::string FindBitmapPath(int id);  // absolute path, or empty
// The bytes of a DATA statement named by name (a number through MAKEINTRESOURCE); null when none.
QVWIN_API const std::string* FindData(LPCSTR name);
// The picture (PNG or BMP) of an ICON statement: absolute path, or empty.
QVWIN_API std::string FindIconPath(int id);
QVWIN_API const std::vector<ACCEL>* FindAccelerators(int id);

// Reads a BMP (1, 4, 8, 24 or 32 bits, uncompressed or RLE-less) or PNG file into a new
// bitmap; null when the file is missing or malformed.
QVWIN_API HBITMAP LoadBitmapFile(const std::string& path);

}  // namespace qvwin
