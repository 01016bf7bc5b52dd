// thread::SyncEvent: an event that a sender waits on until the engine has done its work.
//
// A sender resets the event, puts its address into the word of a deferred payload, sends
// the command and waits. The dispatcher runs a deferred command before DeferredRun
// returns, so on the one GUI thread the engine has set the event before the wait begins.
//
// An auto-reset event (manualReset false) is cleared again by the wait that it releases;
// a manual-reset event stays set until reset.
#ifndef FACETRA_SYNCEVENT_H
#define FACETRA_SYNCEVENT_H

#include <condition_variable>
#include <mutex>
#include <string>

#include "FacetraApi.h"

namespace thread {

class FACETRA_API SyncEvent {
public:
    // manualReset: see above; initialState: set at construction; name: kept for
    // diagnostics only (events are not shared between processes), may be null.
    SyncEvent(bool manualReset, bool initialState, const char* name);
    ~SyncEvent();
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    // set: signals the event and releases waiters.
    void set();
    // reset: clears the event.
    void reset();
    // wait: blocks until the event is set. Returned: true.
    bool wait();
    // wait: blocks at most timeoutMs milliseconds. Returned: true when the event was set.
    bool wait(unsigned long timeoutMs);

    // waitOrReport: wait() with a bound, for senders that wait on the engine. A timeout is
    // reported once per process for each text what (one line on stderr naming it and the
    // bound), so a window whose engine stopped answering neither hangs nor floods the log.
    // Returned: true when the event was set in time. reported (when not null) is set to
    // true when this call wrote the report.
    bool waitOrReport(unsigned long timeoutMs, const char* what, bool* reported = nullptr);

    const char* name() const { return m_name.c_str(); }

private:
    bool m_manualReset;
    bool m_set;
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_cond;
};

}  // namespace thread

#endif  // FACETRA_SYNCEVENT_H
