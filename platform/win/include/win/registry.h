// The registry: keys of named values under HKEY_CURRENT_USER, kept in one text file of the
// user's configuration folder, "$XDG_CONFIG_HOME/quorvane/registry" (~/.config when the
// variable is unset).
//
// Every call reads the file afresh and every change writes it again under a lock: into a
// temporary file beside it, which then replaces it by rename, so another process of the
// program sees either the old or the new file, never half of one. A key that does not
// exist is told apart from an empty one, and a missing value from an empty text.
//
// The file (written by the program, readable and editable by a person):
//
//   # comment
//   [SOFTWARE\Kelto Multimedia\Quorvane 4\Settings]
//   "StartupCheck" = sz "ON"
//   "Count" = dword 5
//   "Blob" = hex 3 01 ff 20          (type number, then the bytes)
//
// Texts are quoted; the escapes \" \\ \n \r \t and \xHH stand for those bytes. Key paths
// and value names are compared without regard to case. A file with a line that cannot be
// read, or whose last line is cut short, is damaged: it is kept whole as "registry.damaged"
// beside it, the user is told once, and the settings start again from the defaults.
//
// Not supported: keys other than HKEY_CURRENT_USER (they neither open nor are created),
// enumeration of keys and values, security attributes.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#define ERROR_MORE_DATA 234L
#define ERROR_WRITE_FAULT 29L

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

// Creates the key (and the keys above it) when it does not exist; *disposition tells
// which happened. ERROR_SUCCESS, or an error code.
QVWIN_API LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                              void* security, PHKEY result, LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
QVWIN_API LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
QVWIN_API LONG RegCloseKey(HKEY key);
// Reads a value: ERROR_FILE_NOT_FOUND when it is missing; with data null, *size gets the
// size needed; ERROR_MORE_DATA (data untouched, *size = size needed) when the buffer is too
// small. A text (REG_SZ, REG_EXPAND_SZ) comes back with its terminating zero, counted in
// *size, however it was written.
QVWIN_API LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Writes a value (a text's terminating zeros, when given, are not kept).
QVWIN_API LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
QVWIN_API LONG RegDeleteValue(HKEY key, LPCSTR name);
// Deletes a key that has no keys below it, with its values.
QVWIN_API LONG RegDeleteKey(HKEY key, LPCSTR subKey);

namespace qvwin {

// The registry file as the calls above use it now.
QVWIN_API std::string RegistryFilePath();

// The file's content as read (the fuzzed reader of the calls above).
struct RegistryValue {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;  // bytes
};
struct RegistryKey {
  std::string path;  // without a leading or trailing '\\'
  std::vector<RegistryValue> values;
};
struct RegistryText {
  std::vector<RegistryKey> keys;
  std::vector<std::string> errors;  // "line N: message"
};
// Reads the text of a registry file; never fails as a whole: lines that cannot be read are
// listed in errors and skipped; a last line without its end (a file cut short) is listed too.
QVWIN_API RegistryText ParseRegistryText(const std::string& text);
// The text that ParseRegistryText reads back as the same keys and values.
QVWIN_API std::string FormatRegistryText(const std::vector<RegistryKey>& keys);

}  // namespace qvwin
