// Texts of the sky windows and the window manager: the program's own string table
// (ids of the program's resources) and the shared string table.
#ifndef QUORVANE_SHELL_SHELLSTRINGS_H
#define QUORVANE_SHELL_SHELLSTRINGS_H

#include <string>

#include "CheckedFormat.h"
#include "PanelStrings.h"

namespace QVGUI {

// The message shown when a workspace cannot be written (a format with one %s: the path),
// and its built-in English text.
constexpr unsigned long kSaveFailedText = 3006;
constexpr const char* kSaveFailedFallback = "The workspace could not be written to\n%s\nThe file was left as it was.";
// The message shown when a workspace to open does not exist (one %s: the path).
constexpr unsigned long kMissingWorkspaceText = 3010;
constexpr const char* kMissingWorkspaceFallback = "The workspace file\n%s\ndoes not exist.";

}  // namespace QVGUI

#endif  // QUORVANE_SHELL_SHELLSTRINGS_H
