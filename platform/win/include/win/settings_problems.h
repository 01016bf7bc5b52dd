// Trouble with the settings file that the user is to be told about.
//
// The registry calls never write over a settings file that exists but cannot be read (no
// permission, not a regular file, too large): they see no keys and every change fails. A
// change that cannot be saved (a read-only or full folder) fails too. Each such trouble is
// written to the standard error stream once per run and queued here, once, for the program
// to show.
#pragma once

#include <string>

#include "win/types.h"

namespace qvwin {

// The next trouble not yet shown, as a sentence naming the file; false when there is none.
QVWIN_API bool TakeSettingsProblem(std::string& text);

}  // namespace qvwin
