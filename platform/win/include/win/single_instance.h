// Why a later copy of the program may not start, beside the one running copy that answers.
//
// ClaimSingleInstance (win/shell.h) also returns false when the lock's path holds something
// other than a regular file (refused: two copies could otherwise run side by side, both
// writing the settings) or when the process holding the lock does not answer (stopped or
// hung). The program then tells the user this text instead of ending without a word.
#pragma once

#include <string>

#include "win/types.h"

namespace qvwin {

// Why the last ClaimSingleInstance returned false other than by a running copy that
// answered, as sentences for the user; empty otherwise.
QVWIN_API const std::string& SingleInstanceProblem();

}  // namespace qvwin
