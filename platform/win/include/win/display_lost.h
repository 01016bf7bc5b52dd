// The end of the program when its X server goes away (a session that ends, a dropped
// remote display).
//
// The window system then marks the connection dead, so that nothing touches X again (no
// window, surface or display is freed into the dead connection), runs the hook given here
// to save what can be saved without X, and ends the process at once with status
// kDisplayLostStatus: no static destructor runs.
#pragma once

#include <functional>

#include "win/types.h"

namespace qvwin {

inline constexpr int kDisplayLostStatus = 3;

// hook: what the program does before it ends (settings, temporary files); null for none.
QVWIN_API void SetDisplayLostHook(std::function<void()> hook);

}  // namespace qvwin
