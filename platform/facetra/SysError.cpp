// sys::Error: fatal errors reported through the program's error box.
#include "SysError.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace sys {

namespace {

// Turns uncaught exceptions, failed allocations and fatal signals into a message before the
// process dies. Error::install hooks all three: the first two end in Error::fatal, which uses this
// reporter or stderr and then aborts, while OnSignal writes a fixed text by itself.
Error::Reporter g_reporter = nullptr;

void OnTerminate() {
    std::string what = "the program ended unexpectedly";
    // Rethrowing is the way to learn the type of the exception in flight; there is none when
    // terminate was called directly.
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            what = std::string("unhandled exception: ") + x.what();
        } catch (...) {
            what = "unhandled exception";
        }
    }
    Error::fatal(what.c_str());
}

void OnNoMemory() { Error::fatal("out of memory"); }

extern "C" void OnSignal(int sig) {
    // Only async-signal-safe calls here.
    const char* text = sig == SIGSEGV ? "Fatal error: invalid memory access (SIGSEGV)\n"
                       : sig == SIGBUS ? "Fatal error: bus error (SIGBUS)\n"
                       : sig == SIGFPE ? "Fatal error: arithmetic error (SIGFPE)\n"
                       : sig == SIGILL ? "Fatal error: illegal instruction (SIGILL)\n"
                                       : "Fatal error: aborted (SIGABRT)\n";
    ssize_t ignored = write(2, text, std::strlen(text));
    (void)ignored;
    // Restores the default action and raises the same signal again, so the process still ends by
    // it and its parent sees the true cause.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

void Error::install() {
    std::set_terminate(OnTerminate);
    std::set_new_handler(OnNoMemory);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        sigaction(sig, &sa, nullptr);
    }
}

void Error::setReporter(Reporter reporter) { g_reporter = reporter; }

std::string Error::describe(const char* what) { return std::string("Fatal error: ") + (what ? what : ""); }

void Error::fatal(const char* what) {
    std::string text = describe(what);
    std::set_terminate(nullptr);  // a failure inside the report must not come back here
    // Without this, the abort below would enter OnSignal and print a second message.
    std::signal(SIGABRT, SIG_DFL);
    if (g_reporter)
        g_reporter(text.c_str());
    else
        std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

}  // namespace sys
