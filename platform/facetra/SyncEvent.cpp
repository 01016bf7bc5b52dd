// thread::SyncEvent: an event that a sender waits on until the engine has done its work.
#include "SyncEvent.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

namespace thread {

// Lets threads block on a flag, kept under a mutex, until another thread calls set. With manual
// reset the flag stays up and releases every waiter until reset; otherwise one successful wait
// consumes it. waitOrReport adds a message to a timed wait that runs out.
SyncEvent::SyncEvent(bool manualReset, bool initialState, const char* name)
    : m_manualReset(manualReset), m_set(initialState), m_name(name != nullptr ? name : "") {}

SyncEvent::~SyncEvent() = default;

void SyncEvent::set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    if (m_manualReset)
        m_cond.notify_all();
    else
        m_cond.notify_one();
}

void SyncEvent::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool SyncEvent::wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait(lock, [this] { return m_set; });
    // Cleared while the lock is still held, so one set releases one waiter. Two sets before a wait
    // count as one.
    if (!m_manualReset)
        m_set = false;
    return true;
}

bool SyncEvent::wait(unsigned long timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; }))
        return false;
    if (!m_manualReset)
        m_set = false;
    return true;
}

bool SyncEvent::waitOrReport(unsigned long timeoutMs, const char* what, bool* reported) {
    if (reported != nullptr)
        *reported = false;
    if (wait(timeoutMs))
        return true;
    // Shared by all events: each distinct text is printed once per process, though later timeouts
    // still return false.
    static std::mutex reportedMutex;
    static std::set<std::string> reportedTexts;
    const std::string text = what != nullptr ? what : "";
    std::lock_guard<std::mutex> lock(reportedMutex);
    if (reportedTexts.insert(text).second) {
        std::fprintf(stderr, "No answer to %s within %lu ms; going on without it\n", text.c_str(), timeoutMs);
        if (reported != nullptr)
            *reported = true;
    }
    return false;
}

}  // namespace thread
