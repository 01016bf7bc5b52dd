// sys::Error: how the program learns of a fatal error.
//
// install() (once, by the application object) makes an uncaught exception, a call of
// std::terminate, and a failed allocation that nothing can handle end the program through
// the reporter: the reporter shows the text (the application sets its error box), then the
// program ends with abort. Without a reporter the text goes to standard error.
// Crashes by signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) write one line to standard
// error before the program ends as the signal would end it.
#ifndef FACETRA_SYSERROR_H
#define FACETRA_SYSERROR_H

#include <string>

#include "FacetraApi.h"

namespace sys {

class FACETRA_API Error {
public:
    using Reporter = void (*)(const char* text);
    static void install();
    static void setReporter(Reporter reporter);
    // The text a fatal error is reported with: "Fatal error: " + what.
    static std::string describe(const char* what);
    // Reports a fatal error through the reporter and ends the program.
    [[noreturn]] static void fatal(const char* what);
};

}  // namespace sys

#endif  // FACETRA_SYSERROR_H
