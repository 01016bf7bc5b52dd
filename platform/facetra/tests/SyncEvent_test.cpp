// thread::SyncEvent: auto-reset and manual-reset behaviour, and a wait released from
// another thread.
#include <gtest/gtest.h>

#include <thread>

#include "SyncEvent.h"

// Exercises the event through its zero-length, unbounded and reported waits. Each test builds its
// own event, so nothing carries over between tests, while inside a test the order of set, wait and
// reset is the thing being checked.
TEST(SyncEvent, AutoResetEventIsClearedByTheWaitItReleases) {
    thread::SyncEvent ev(false, false, nullptr);
    EXPECT_FALSE(ev.wait(0)) << "a new event made unsignalled must not release a wait";
    ev.set();
    EXPECT_TRUE(ev.wait(0));
    EXPECT_FALSE(ev.wait(0)) << "an auto-reset event is consumed by the wait it released";
}

TEST(SyncEvent, ManualResetEventStaysSetUntilReset) {
    thread::SyncEvent ev(true, true, "ready");
    EXPECT_STREQ(ev.name(), "ready");
    EXPECT_TRUE(ev.wait(0));
    EXPECT_TRUE(ev.wait(0)) << "a manual-reset event stays set";
    ev.reset();
    EXPECT_FALSE(ev.wait(0));
}

TEST(SyncEvent, WaitReturnsWhenAnotherThreadSetsTheEvent) {
    thread::SyncEvent ev(false, false, nullptr);
    std::thread setter([&ev] { ev.set(); });
    EXPECT_TRUE(ev.wait());
    // The lambda holds ev by reference, so the thread has to finish before ev leaves scope. The
    // set may come before or after the wait starts; both orders pass.
    setter.join();
}

TEST(SyncEvent, ABoundedWaitReportsATimeoutOncePerCommand) {
    thread::SyncEvent ev(false, false, nullptr);
    bool reported = false;
    EXPECT_FALSE(ev.waitOrReport(1, "command 68 (timeout test)", &reported));
    EXPECT_TRUE(reported);
    EXPECT_FALSE(ev.waitOrReport(1, "command 68 (timeout test)", &reported));
    EXPECT_FALSE(reported) << "the second timeout of the same command is not reported again";
    EXPECT_FALSE(ev.waitOrReport(1, "command 98 (timeout test)", &reported));
    EXPECT_TRUE(reported);
    ev.set();
    // A wait that succeeds also writes the flag, back to false.
    EXPECT_TRUE(ev.waitOrReport(1, "command 68 (timeout test)", &reported));
    EXPECT_FALSE(reported);
}
