// WireProgram: the one place where the program is put together. It fills the class registry
// of layout codes and the main frame's table of services by calling each module's
// registration in turn; the application's start-up calls it, and so do the tests that build
// the program's windows without starting it.
#ifndef QUORVANE_SHELL_PROGRAMWIRING_H
#define QUORVANE_SHELL_PROGRAMWIRING_H

#include <string>
#include <vector>

// WireProgram: the toolkit's layout codes (ClassCreatorTable::RegisterAll), then the
// registrations of the panels, object information, the sky diary, user objects and the
// shell's own panels, media players and browser frames. What is still unwired afterwards
// is told on the standard error (UnwiredParts).
void WireProgram();

// UnwiredParts: what the program lacks now, one line each: "service NAME" for an empty slot
// of the main frame's services, "layout code CODE" for a listed code without a class.
// Empty once WireProgram has run.
std::vector<std::string> UnwiredParts();

#endif  // QUORVANE_SHELL_PROGRAMWIRING_H
