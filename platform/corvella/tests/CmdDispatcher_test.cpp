// CmdDisp::CmdDispatcher: order and results of Run, ownership of DeferredRun's payload,
// payload type tests, the command-4 envelope, and changes to the list during a run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "FacetraTypes.h"
#include "PayloadTypes.h"
#include "SyncEvent.h"
#include "TCmdData.h"
#include "THandlesrItem.h"

using namespace CmdDisp;

namespace {

// Keys of the cases: the dispatcher gives a key no meaning, so any numbers serve; the
// names say what part each plays.
constexpr unsigned long kKey = 80;               // the key a case registers under
// Several cases spell this key out as text or a literal: the ":80" log entries, the "Command 80"
// error texts and the id test in RunWatcher. Changing the number means changing those too.
constexpr unsigned long kOtherKey = 81;          // a second key beside it
constexpr unsigned long kTypedKey = 700;         // a handler of one payload class
constexpr unsigned long kDeferredKey = 59;       // a deferred run's key
constexpr unsigned long kUnregisteredKey = 12345;
constexpr unsigned long kRunKey = 30;            // the key that runs while items change
// Must stay kRunKey + 1, because SelfRemover computes the key it empties as id + 1 (30 + 1 = 31).
constexpr unsigned long kRemovedKey = 31;        // the key whose items go during that run
constexpr unsigned long kThrowingKey = 3;        // a handler that throws

// A target that records what its handlers saw.
struct Recorder {
    // Not owned. Recorders of one case share the same log, so its entries show the order of calls
    // across items and not just within one.
    std::vector<std::string>* log;
    std::string name;
    // What both handlers answer. 1 tells the dispatcher that the command was not taken; another
    // value can become the result of the run.
    long result;

    // Logs "name:id" without looking at the payload, so cases can run it with a null one.
    long Handle(unsigned long id, CmdData*) {
        log->push_back(name + ":" + std::to_string(id));
        return result;
    }
    long HandleEx(long a, long b, long c, long d) {
        log->push_back(name + ":ex" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                       std::to_string(d));
        return result;
    }
};

// A payload that counts its destructions and whether handlers saw it alive.
struct CountedPayload : TCmdData<long> {
    // The counter lives outside the payload, so it can still be read once the payload is gone. It
    // must outlive the payload, since the destructor writes through it.
    int* destroyed;
    // The fixed value 7 is what LongHandler stores in seen when it accepts this payload.
    explicit CountedPayload(int* d) : TCmdData<long>(7), destroyed(d) {}
    ~CountedPayload() override { ++*destroyed; }
};

// A handler that accepts only TCmdData<long>, as every handler of the program does.
struct LongHandler {
    // -1 stands for "no payload accepted yet"; the payload that reaches the handler in these cases
    // carries 7, so the two cannot be confused.
    long seen = -1;
    long Handle(unsigned long, CmdData* data) {
        // The cast gives null both for a null payload and for one of another class, so one test
        // covers both. A class derived from TCmdData<long>, such as CountedPayload, passes.
        auto* p = dynamic_cast<TCmdData<long>*>(data);
        if (p == nullptr)
            return 1;
        seen = p->m_value;
        return 0;
    }
};

// Global because CollectError receives only the text and has no other place to put it. The list
// survives from one test to the next, so a case clears it before counting errors.
std::vector<std::string> g_errors;
void CollectError(const char* text) { g_errors.emplace_back(text); }

}  // namespace

TEST(CmdDispatcherRun, ResultIsTheFirstOtherThanOneAndEveryItemRunsInInsertionOrder) {
    struct Row {
        std::vector<long> results;  // one registered item per entry, in insertion order
        long want;
    };
    const Row rows[] = {
        {{}, 1},         // no item: not handled
        {{1, 1}, 1},     // nobody took it
        {{1, 0}, 0},     // the second handled it
        {{5, 0, 1}, 5},  // first result other than 1 wins; later items still run
        {{0, 7}, 0},
    };
    for (const Row& row : rows) {
        std::vector<std::string> log;
        std::vector<Recorder> targets;
        // The extra place is for the "other" recorder added after the loop. Without it that last
        // emplace_back could reallocate the vector and leave the items registered earlier with
        // dangling targets.
        targets.reserve(row.results.size() + 1);  // items keep pointers into it
        CmdDispatcher disp;
        for (size_t i = 0; i < row.results.size(); ++i) {
            targets.push_back(Recorder{&log, "h" + std::to_string(i), row.results[i]});
            disp.Insert(kKey, new THandlesrItem<Recorder>(kKey, &targets.back(), &Recorder::Handle));
        }
        // An item under a second key that would answer 0. If Run reached it, the row without items
        // would give 0 instead of 1 and the log would hold one entry too many.
        disp.Insert(kOtherKey, new THandlesrItem<Recorder>(kOtherKey, &targets.emplace_back(Recorder{&log, "other", 0}),
                                                    &Recorder::Handle));
        EXPECT_EQ(disp.Run(kKey, 4, nullptr, 0), row.want);
        ASSERT_EQ(log.size(), row.results.size()) << "every item under the id runs, and only those";
        for (size_t i = 0; i < log.size(); ++i)
            EXPECT_EQ(log[i], "h" + std::to_string(i) + ":80");
    }
}

TEST(CmdDispatcherRun, HandlerTestsThePayloadTypeAndRunLeavesThePayloadToTheCaller) {
    CmdDispatcher disp;
    LongHandler target;
    disp.Insert(kTypedKey, new THandlesrItem<LongHandler>(kTypedKey, &target, &LongHandler::Handle));

    // TCmdData<int> and TCmdData<long> are unrelated classes, so the cast in LongHandler fails
    // even though an int value would fit into a long.
    TCmdData<int> wrong(42);
    EXPECT_EQ(disp.Run(kTypedKey, 4, &wrong, 0), 1) << "a payload of another class is not handled";
    EXPECT_EQ(target.seen, -1) << "and leaves the handler's state unchanged";
    EXPECT_EQ(disp.Run(kTypedKey, 4, nullptr, 0), 1);

    int destroyed = 0;
    {
        // The inner scope ends the payload's life before the last check: the count is still 0
        // after Run and becomes 1 only when the scope closes.
        CountedPayload onStack(&destroyed);
        EXPECT_EQ(disp.Run(kTypedKey, 4, &onStack, 0), 0);
        EXPECT_EQ(target.seen, 7);
        EXPECT_EQ(destroyed, 0) << "Run must not take a payload that lives on the caller's stack";
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(CmdDispatcherDeferredRun, RunsAtOnceThenDeletesThePayloadOnceAndReturnsNonzero) {
    CmdDispatcher disp;
    int destroyed = 0;
    // Starts at -1 so that a handler that never ran is told apart from one that ran and saw 0
    // destructions.
    int destroyedWhenHandled = -1;
    struct Target {
        int* destroyed;
        int* seenDestroyed;
        long Handle(unsigned long, CmdData*) {
            *seenDestroyed = *destroyed;
            return 0;
        }
    } target{&destroyed, &destroyedWhenHandled};
    disp.Insert(kDeferredKey, new THandlesrItem<Target>(kDeferredKey, &target, &Target::Handle));

    auto* payload = new CountedPayload(&destroyed);
    const long r = disp.DeferredRun(kDeferredKey, 24, payload, 3L << 16, 0);
    EXPECT_NE(r, 0) << "a sender that deletes its payload on 0 must never delete it twice";
    EXPECT_EQ(destroyedWhenHandled, 0) << "the handler runs before DeferredRun returns, on a live payload";
    EXPECT_EQ(destroyed, 1) << "DeferredRun deletes its payload after the handlers";

    // No item is registered under this key, so the count can go from 1 to 2 only through
    // DeferredRun itself.
    auto* unhandled = new CountedPayload(&destroyed);
    EXPECT_NE(disp.DeferredRun(kUnregisteredKey, 12, unhandled, 0, 1), 0);
    EXPECT_EQ(destroyed, 2) << "the payload is taken even when nobody handles the id";
}

TEST(CmdDispatcherDeferredRun, EngineSignalsTheSendersEventBeforeTheSenderWaits) {
    CmdDispatcher app;
    struct Engine {
        long Paint(unsigned long, CmdData* data) {
            auto* p = dynamic_cast<TCmdData<void*>*>(data);
            if (p == nullptr)
                return 1;
            // The word is an untyped pointer, so the cast relies on the sender having put a
            // SyncEvent there. The event belongs to the sender, not to the payload.
            static_cast<thread::SyncEvent*>(p->m_word)->set();
            return 0;
        }
    } engine;
    app.Insert(CmdPaint, new THandlesrItem<Engine>(CmdPaint, &engine, &Engine::Paint));
    thread::SyncEvent ev(false, false, nullptr);
    ev.reset();
    // The two-argument constructor sets the word to the event and the value to null; the handler
    // uses the value's type only to recognise the payload. The payload is deleted during this
    // call, while the event on the stack stays valid for the wait below.
    app.DeferredRun(CmdPaint, 12, new TCmdData<void*>(&ev, nullptr), 1L << 16, 0);
    EXPECT_TRUE(ev.wait(0)) << "one thread: the event is set by the time DeferredRun returns";
}

TEST(CmdDispatcherEnvelope, SkyWindowStampsItsIdAndForwardsCommandFourToTheApplication) {
    CmdDispatcher app;
    CmdDispatcher skyWindow;
    struct EngineSide {
        uint32_t innerId = 0, innerType = 0, windowId = 0;
        long day = 0;
        long Take(unsigned long, CmdData* data) {
            auto* cmd = dynamic_cast<Command*>(data);
            if (cmd == nullptr)
                return 1;
            innerId = cmd->m_innerId;
            innerType = cmd->m_innerType;
            windowId = cmd->m_windowId;
            // The inner payload has a dynamic type of its own, tested separately from the
            // envelope's. With another inner type the ids are still recorded and day stays 0.
            if (auto* date = dynamic_cast<TCmdData<Facetra::Date>*>(cmd->m_payload))
                day = date->m_value.day;
            return 0;
        }
    } engine;
    struct Window {
        CmdDispatcher* app;
        uint32_t id;
        long Forward(unsigned long, CmdData* data) {
            auto* cmd = dynamic_cast<Command*>(data);
            if (cmd == nullptr)
                return 1;
            // The id is written before forwarding, because the application's handler reads it
            // during the Run below.
            cmd->m_windowId = id;
            // The same envelope goes on under the same id but to another dispatcher, so this
            // handler is not entered again. Returning the result passes the application's answer
            // back to whoever ran the command on the window.
            return app->Run(CmdEngineRequest, 4, cmd, 0);
        }
    } window{&app, 17};
    app.Insert(CmdEngineRequest, new THandlesrItem<EngineSide>(CmdEngineRequest, &engine, &EngineSide::Take));
    skyWindow.Insert(CmdEngineRequest, new THandlesrItem<Window>(CmdEngineRequest, &window, &Window::Forward));

    Facetra::Date date;
    date.day = 2451545;
    // 999 differs from the window's id 17, so an envelope forwarded without the stamp would show.
    // The envelope is on the stack and Run does not take it; its destructor deletes the date
    // payload.
    Command envelope(CmdSetDate, 4, 999, new TCmdData<Facetra::Date>(date));
    EXPECT_EQ(skyWindow.Run(CmdEngineRequest, 4, &envelope, 0), 0);
    EXPECT_EQ(engine.innerId, CmdSetDate);
    EXPECT_EQ(engine.innerType, 4u);
    EXPECT_EQ(engine.windowId, 17u) << "the window's id replaces whatever id the panel wrote";
    EXPECT_EQ(engine.day, 2451545);
}

TEST(CmdDispatcherEnvelope, EnvelopeOwnsItsInnerPayload) {
    int destroyed = 0;
    delete new Command(CmdModifyElement, 64, 1, new CountedPayload(&destroyed));
    EXPECT_EQ(destroyed, 1);

    Command kept(CmdModifyElement, 64, 1, new CountedPayload(&destroyed));
    // After this the caller must delete the payload. The envelope's pointer has to become null, or
    // the destructor of kept would delete the same object again at the end of the test.
    CmdData* taken = kept.ReleasePayload();
    EXPECT_EQ(kept.m_payload, nullptr);
    delete taken;
    EXPECT_EQ(destroyed, 2);

    CmdDispatcher disp;
    // Nobody is registered for the command, yet the envelope is deleted, and its destructor
    // deletes the inner payload: the count goes from 2 to 3.
    disp.DeferredRun(CmdEngineRequest, 4, new Command(CmdRefreshView, 4, 1, new CountedPayload(&destroyed)), 0, 0);
    EXPECT_EQ(destroyed, 3) << "a deferred envelope is deleted with its inner payload";
}

TEST(CmdDispatcherList, HandlersMayRemoveAndInsertItemsWhileTheyRun) {
    CmdDispatcher disp;
    std::vector<std::string> log;
    struct SelfRemover {
        CmdDispatcher* disp;
        std::vector<std::string>* log;
        // Filled in after construction, because the item needs the address of its target first.
        THandlesrItem<SelfRemover>* mine = nullptr;
        Recorder* late;
        long Handle(unsigned long id, CmdData*) {
            log->push_back("remover");
            // The lines after this use only members of the target, which is a local of the test
            // and outlives its item. They must not touch mine again, since removal gives up the
            // item.
            disp->Remove(mine);          // removes itself while running
            disp->Remove(id + 1);        // and every item of another key
            disp->Insert(id, new THandlesrItem<Recorder>(id, late, &Recorder::Handle));
            // Answers "not handled", so the 0 that the run returns can only come from "after", the
            // item behind the removed one.
            return 1;
        }
    };
    Recorder after{&log, "after", 0};
    Recorder late{&log, "late", 0};
    Recorder other{&log, "other", 0};
    SelfRemover remover{&disp, &log, nullptr, &late};
    remover.mine = new THandlesrItem<SelfRemover>(kRunKey, &remover, &SelfRemover::Handle);
    disp.Insert(kRunKey, remover.mine);
    disp.Insert(kRunKey, new THandlesrItem<Recorder>(kRunKey, &after, &Recorder::Handle));
    disp.Insert(kRemovedKey, new THandlesrItem<Recorder>(kRemovedKey, &other, &Recorder::Handle));

    EXPECT_EQ(disp.Run(kRunKey, 4, nullptr, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "after:30"})) << "items inserted during a run wait for the next";
    // Three items were registered; the handler removed itself and the one under kRemovedKey and
    // inserted one: 3 - 2 + 1 = 2.
    EXPECT_EQ(disp.GetHandlersNumber(), 2);  // "after" and "late"
    log.clear();
    EXPECT_EQ(disp.Run(kRemovedKey, 4, nullptr, 0), 1) << "items removed during a run are gone";
    EXPECT_EQ(disp.Run(kRunKey, 4, nullptr, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"after:30", "late:30"}));
}

TEST(CmdDispatcherList, RemoveDeletesItemsAndCountsFollow) {
    // Derives from the root class directly, as it needs no target; its destructor makes each
    // deletion by the dispatcher countable.
    struct CountedItem : HandlersItem {
        int* destroyed;
        explicit CountedItem(int* d) : destroyed(d) {}
        ~CountedItem() override { ++*destroyed; }
        long Invoke(unsigned long, CmdData*) override { return 0; }
        long InvokeEx(long, long, long, long) override { return 1; }
    };
    int destroyed = 0;
    {
        CmdDispatcher disp;
        auto* a = new CountedItem(&destroyed);
        disp.Insert(1, a);
        disp.Insert(1, new CountedItem(&destroyed));
        disp.Insert(2, new CountedItem(&destroyed));
        disp.Insert(3, new CountedItem(&destroyed));
        EXPECT_EQ(disp.GetHandlersNumber(), 4);
        EXPECT_TRUE(disp.Remove(a));
        EXPECT_EQ(destroyed, 1);
        // The item is already deleted here, so the pointer serves only as an address to look for.
        // Remove has to answer from its list without reading through it.
        EXPECT_FALSE(disp.Remove(a)) << "an item is removed once";
        // Removal by key: two items were inserted under 1 and a is already gone, so this deletes
        // the remaining one and the count reaches 2. Keys 2 and 3 are untouched.
        EXPECT_TRUE(disp.Remove(1UL));
        EXPECT_EQ(destroyed, 2);
        EXPECT_FALSE(disp.Remove(1UL));
        EXPECT_EQ(disp.GetHandlersNumber(), 2);
        disp.RemoveAll();
        EXPECT_EQ(destroyed, 4);
        EXPECT_EQ(disp.GetHandlersNumber(), 0);
        // Inserted after RemoveAll, which shows that an emptied dispatcher can still be used, and
        // left in place so that the destructor has an item to delete: 4 becomes 5.
        disp.Insert(5, new CountedItem(&destroyed));
    }
    EXPECT_EQ(destroyed, 5) << "the dispatcher deletes the items it still holds";
}

TEST(CmdDispatcherRunAll, EveryItemRunsWithItsKeyAndExtendedHandlersGetTheIdAndArgument) {
    CmdDispatcher ticks;
    std::vector<std::string> log;
    Recorder forward{&log, "fwd", 1};
    Recorder back{&log, "back", 1};
    // Keys as the main timer composes them: command id in the high word, a counter below.
    ticks.Insert((355UL << 16) | 0,
                 new THandlesrItem<Recorder>(CmdClockTick, &forward, &Recorder::Handle, &Recorder::HandleEx));
    // The item is made for CmdClockTickBackward but inserted under (351 << 16) | 1 = 23003137. The
    // log below expects that number, so the handler gets the key of the insertion and not the
    // item's own CommandId. No extended handler is given, so InvokeEx answers 1 without a call.
    ticks.Insert((351UL << 16) | 1, new THandlesrItem<Recorder>(CmdClockTickBackward, &back, &Recorder::Handle));
    EXPECT_EQ(ticks.RunAll(0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"fwd:" + std::to_string((355UL << 16) | 0),
                                             "back:" + std::to_string((351UL << 16) | 1)}));
    log.clear();
    EXPECT_EQ(ticks.RunAllByID(9, 2), 1) << "an item without an extended handler answers 1";
    // The id 9 and the argument 2 fill the first two parameters and the other two are 0. "back"
    // leaves no entry because its item has no extended handler to call.
    EXPECT_EQ(log, (std::vector<std::string>{"fwd:ex9,2,0,0"}));
}

TEST(CmdDispatcherErrors, BadInsertionsAndThrowingHandlersReachTheErrorCallback) {
    g_errors.clear();
    CmdDispatcher::SetErrorCallback(&CollectError);
    CmdDispatcher disp;
    // First of the three expected errors. The refused second insertion of item is the next and the
    // exception the last, which is why the checks below look at g_errors[2].
    EXPECT_FALSE(disp.Insert(kKey, nullptr));
    std::vector<std::string> log;
    Recorder rec{&log, "r", 0};
    auto* item = new THandlesrItem<Recorder>(kKey, &rec, &Recorder::Handle);
    EXPECT_TRUE(disp.Insert(kKey, item));
    // The refusal leaves the item registered and owned under kKey, so it must not be deleted here,
    // unlike an item that was never accepted.
    EXPECT_FALSE(disp.Insert(kOtherKey, item)) << "one item under two keys would be deleted twice";
    struct Thrower {
        long Handle(unsigned long, CmdData*) { throw std::runtime_error("boom"); }
    } thrower;
    disp.Insert(kThrowingKey, new THandlesrItem<Thrower>(kThrowingKey, &thrower, &Thrower::Handle));
    EXPECT_EQ(disp.Run(kThrowingKey, 4, nullptr, 0), 1) << "a failed handler counts as not handled";
    // The callback is shared by all dispatchers, so it is taken off again for later tests. This
    // comes before the ASSERT below, which would leave the test early on failure and skip it.
    CmdDispatcher::SetErrorCallback(nullptr);
    // ASSERT rather than EXPECT, because the next lines index element 2.
    ASSERT_EQ(g_errors.size(), 3u);
    EXPECT_NE(g_errors[2].find("Command 3"), std::string::npos);
    EXPECT_NE(g_errors[2].find("boom"), std::string::npos);
}

TEST(CmdDispatcherErrors, HandlersThatKeepRunningCommandsEndAtTheNestingLimit) {
    // A handler that answers its command by running it again, as two panels that echo each
    // other's reports would.
    struct Echo {
        CmdDispatcher* disp;
        int calls = 0;
        long Handle(unsigned long id, CmdData* data) {
            ++calls;
            // The nested result is dropped. Even when the innermost run is refused, each handler
            // still answers 0, so the outermost run returns 0 in every case.
            disp->Run(id, 4, data, 0);
            return 0;
        }
    };
    struct Case {
        long reportErrors;
        long maxDepth;
        // Equals maxDepth. With a limit of 3, the outer run makes call 1, its nested runs make
        // calls 2 and 3, and the run that call 3 starts is refused before a handler is reached,
        // which gives a single error.
        int calls;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {1, 300, 300, {"Command 80: runs nested deeper than 300"}},  // the settings every dispatcher starts with
        {0, 300, 300, {}},                                           // errors not reported
        {1, 3, 3, {"Command 80: runs nested deeper than 3"}},
    };
    CmdDispatcher::SetErrorCallback(&CollectError);
    for (const Case& c : cases) {
        g_errors.clear();
        CmdDispatcher disp;
        // The starting values are checked before the case overwrites them.
        EXPECT_EQ(disp.m_reportErrors, 1);
        EXPECT_EQ(disp.m_maxRunDepth, 300);
        disp.m_reportErrors = c.reportErrors;
        disp.m_maxRunDepth = c.maxDepth;
        Echo echo{&disp};
        disp.Insert(kKey, new THandlesrItem<Echo>(kKey, &echo, &Echo::Handle));
        EXPECT_EQ(disp.Run(kKey, 4, nullptr, 0), 0);
        EXPECT_EQ(echo.calls, c.calls);
        EXPECT_EQ(g_errors, c.errors);
        // Only the calls are reset. The second run reports again when errors are on, but g_errors
        // has already been compared and is cleared at the next case.
        echo.calls = 0;
        // The depth must be back at its start once the first run has unwound. If it were not, this
        // run would be refused early and make fewer calls.
        EXPECT_EQ(disp.Run(kKey, 4, nullptr, 0), 0) << "the limit counts nesting, not runs";
        EXPECT_EQ(echo.calls, c.calls);
    }
    CmdDispatcher::SetErrorCallback(nullptr);
}

TEST(CmdDispatcherPayloads, PayloadTypesCarryTheirValues) {
    CmdDispatcher disp;
    struct Globe {
        CmdDispatcher* got = nullptr;
        uint32_t windowId = 0;
        long Attach(unsigned long, CmdData* data) {
            auto* p = dynamic_cast<CmdDispData*>(data);
            if (p == nullptr)
                return 1;
            got = p->m_dispatcher;
            windowId = p->m_windowId;
            return 0;
        }
    } engine;
    disp.Insert(CmdAttachDispatcher, new THandlesrItem<Globe>(CmdAttachDispatcher, &engine, &Globe::Attach));
    CmdDispData data(12, &disp, 0);
    EXPECT_EQ(disp.Run(CmdAttachDispatcher, 4, &data, 0), 0);
    EXPECT_EQ(engine.got, &disp);
    EXPECT_EQ(engine.windowId, 12u);

    TCmdData<tRect<long>> rect(tRect<long>{0, 0, 640, 480});
    TCmdData<tPoint<long>> point(tPoint<long>{0x66696c74, 1});
    // Handlers receive a CmdData pointer, so the casts start from the base class as they do there:
    // only the exact instantiation matches, and tPoint<long> fails on a tRect<long>.
    CmdData* asBase = &rect;
    EXPECT_EQ(dynamic_cast<TCmdData<tPoint<long>>*>(asBase), nullptr);
    EXPECT_EQ(dynamic_cast<TCmdData<tRect<long>>*>(asBase)->m_value.right, 640);
    EXPECT_EQ(point.m_value.x, 0x66696c74);
    // The one-argument constructor leaves the word null; only the form that takes a word sets it.
    EXPECT_EQ(point.m_word, nullptr) << "the word is 0 unless the sender waits";
}

namespace {

// A handler that notes the run in progress it sees and, once, runs a nested command.
struct RunWatcher {
    CmdDispatcher* dispatcher;
    // Holds copies, not the pointers that CurrentRun returns, since the entries are compared after
    // the runs have ended.
    std::vector<CmdDispatcher::RunInfo> seen;
    bool nest = true;

    long Handle(unsigned long id, CmdData*) {
        const CmdDispatcher::RunInfo* run = dispatcher->CurrentRun();
        if (run == nullptr)
            return 1;
        seen.push_back(*run);
        // Only the first call under key 80 nests. By the time RunAll calls this handler with 80,
        // nest is false, so RunAll adds just one entry for each item.
        if (id == 80 && nest) {
            nest = false;
            dispatcher->Run(CmdRedrawWindow, 4, nullptr, 0);
            // CurrentRun is not null here: the outer run is still in progress, as the check above
            // found.
            seen.push_back(*dispatcher->CurrentRun());  // the outer run again
        }
        return 0;
    }
};

}  // namespace

TEST(CmdDispatcherRunInProgress, HandlersReadTheIdTypeAddressAndFlagOfTheRunThatReachedThem) {
    CmdDispatcher d;
    RunWatcher w{&d, {}};
    d.Insert(kKey, new THandlesrItem<RunWatcher>(kKey, &w, &RunWatcher::Handle));
    d.Insert(CmdRedrawWindow, new THandlesrItem<RunWatcher>(CmdRedrawWindow, &w, &RunWatcher::Handle));
    EXPECT_EQ(d.CurrentRun(), nullptr) << "no run is in progress outside a run";

    // Makes three entries: the handler's first look, the nested redraw run, and the outer run seen
    // again. The plain Run adds one and RunAll two, which makes the six rows below.
    d.DeferredRun(kKey, 24, new TCmdData<long>(0), 7 << 16, 1);
    d.Run(CmdRedrawWindow, 12, nullptr, 3);
    // RunAll belongs to no single command, so its run information shows id 0, although each
    // handler still gets its own key as the id argument.
    d.RunAll(0);

    struct Want {
        unsigned long id;
        long type, address, flag;
        CmdDispatcher::RunKind kind;
    };
    const Want want[] = {
        {kKey, 24, 7 << 16, 1, CmdDispatcher::RunKind::deferredRun},             // the deferred run
        {CmdRedrawWindow, 4, 0, 0, CmdDispatcher::RunKind::run},                 // the nested run hides it
        {kKey, 24, 7 << 16, 1, CmdDispatcher::RunKind::deferredRun},             // restored after it
        {CmdRedrawWindow, 12, 3, 0, CmdDispatcher::RunKind::run},
        {0, 0, 0, 0, CmdDispatcher::RunKind::runAll},
        {0, 0, 0, 0, CmdDispatcher::RunKind::runAll},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists by the same k.
    ASSERT_EQ(w.seen.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k) {
        // Adds the row number to the failure message, since the checks are the same for each row.
        SCOPED_TRACE(k);
        EXPECT_EQ(w.seen[k].id, want[k].id);
        EXPECT_EQ(w.seen[k].type, want[k].type);
        EXPECT_EQ(w.seen[k].address, want[k].address);
        EXPECT_EQ(w.seen[k].flag, want[k].flag);
        EXPECT_EQ(w.seen[k].kind, want[k].kind);
    }
    EXPECT_EQ(d.CurrentRun(), nullptr);
}

TEST(CmdDispatcherPayloads, TheWordOfCmdDispDataHoldsAPointer) {
    int frame = 0;
    // The pointer travels as an integer. uintptr_t is wide enough to hold it, so casting back
    // gives the same address; a 32-bit word would cut it on a 64-bit platform.
    CmdDispData p(3, nullptr, reinterpret_cast<std::uintptr_t>(&frame));
    EXPECT_EQ(reinterpret_cast<int*>(p.m_extra), &frame) << "command 20 carries the main frame in the word";
}
