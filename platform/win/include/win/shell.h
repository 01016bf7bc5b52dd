// The shell and the process: opening documents and addresses with the desktop's
// programs, the program's private temporary folder, resource libraries and the program's
// own file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

// Verb "open" (or null) hands the file or address to the desktop ("xdg-open", started
// apart from the program, not waited for). Returns a value above 32 on success, else
// SE_ERR_FNF (no file given), SE_ERR_NOASSOC (another verb, or no program to start it).
QVWIN_API HINSTANCE ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

// The program's private temporary folder with a trailing '/': "$TMPDIR/quorvane-<uid>/"
// (TMPDIR unset: /tmp), made with mode 0700 when missing; a folder of that name that is
// not a directory of ours with mode 0700 is not used, and a fresh folder
// "quorvane-<uid>-XXXXXX" is made instead. Returns the length of the path without its
// terminating zero; when the buffer is too small, the size needed with the zero (buffer
// untouched); 0 when no folder can be made.
QVWIN_API DWORD GetTempPath(DWORD size, LPSTR buffer);

// A resource library: "Name.dll" is the folder "Name" (matched without regard to case)
// beside the program, or in $QUORVANE_HOME when that is set, holding resource scripts
// (*.qrc). Null when there is none. AfxSetResourceHandle with the handle lays the folder
// over the program's resources (qvwin::SetResourceOverride); FreeLibrary lifts it again.
QVWIN_API HMODULE LoadLibrary(LPCSTR name);
QVWIN_API BOOL FreeLibrary(HMODULE module);
// The full path of a resource library's folder, or of the program for any other module.
QVWIN_API DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);

namespace qvwin {

// The folder of a module from LoadLibrary; empty for any other handle.
QVWIN_API std::string ModuleFolder(HMODULE module);

// Tests: chooses what ShellExecute runs ((verb, file) -> started); null restores xdg-open.
using ShellHook = std::function<bool(const std::string& verb, const std::string& file)>;
QVWIN_API void SetShellHook(ShellHook hook);

// Lays the resources of a library from LoadLibrary over the program's (null lifts it).
QVWIN_API void UseResourceModule(HMODULE module);

}  // namespace qvwin

namespace qvwin {

// One running copy of the program per user.
//
// ClaimSingleInstance: the first process to claim name holds a lock
// ("$XDG_RUNTIME_DIR/<name>.lock", else in the private temporary folder) for its life and
// listens on a local socket beside it; it returns true. Whenever a later process claims the
// same name, the first one's message loop calls raise(), and the later process's call
// returns false once the first has answered (or after two seconds), so that it can end
// without a window.
QVWIN_API bool ClaimSingleInstance(const char* name, std::function<void()> raise);
// The same, and a later process hands over its files: the first process's loop calls
// raise() and then open(files) with the later process's list (paths as it gave them, any
// number, none containing a zero byte). A later process without files only asks for
// raise(); a first process without open() takes files as a plain raise().
QVWIN_API bool ClaimSingleInstance(const char* name, std::function<void()> raise, const std::vector<std::string>& files,
                                   std::function<void(const std::vector<std::string>&)> open);
// Lets the claim go (the lock and the socket); done at exit as well.
QVWIN_API void ReleaseSingleInstance();

}  // namespace qvwin
