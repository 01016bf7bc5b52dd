// CmdDisp::CmdDispatcher: delivers numbered commands to the handler items registered for
// them.
//
// Dispatchers exist at several levels (the application's, one per sky window, the main
// timer's tick subscribers, a few controls' private ones); all run on the one GUI thread.
//
// Ownership:
//   - handler items are made with new and given to Insert; the dispatcher deletes them on
//     Remove, RemoveAll and in its destructor;
//   - Run never takes its payload: it may live on the caller's stack;
//   - DeferredRun always takes its payload (made with new) and deletes it once the
//     handlers have run.
//
// Order: items of one key run in insertion order, over a snapshot of the list taken when
// the run starts. A handler may run commands, insert items or remove items (its own
// included) while it runs: items inserted during a run do not run in it, items removed
// during it do not run any more, and removed items are deleted only when the outermost
// run has ended.
//
// Run in progress: while items run, CurrentRun tells a handler which call reached it (id,
// type, address, flag and the kind of call); a nested run hides the outer one until it
// returns. The engine learns the target window of a DeferredRun this way (address >> 16).
//
// Errors (a null item, an item given twice, a handler that throws, runs nested too deep)
// reach the error callback installed with SetErrorCallback (unless m_reportErrors is 0);
// nothing leaves the dispatcher as an exception.
#ifndef CORVELLA_CMDDISPATCHER_H
#define CORVELLA_CMDDISPATCHER_H

#include <cstdint>
#include <vector>

#include "CmdData.h"
#include "HandlersItem.h"

namespace CmdDisp {

class CORVELLA_API CmdDispatcher {
public:
    CmdDispatcher();
    virtual ~CmdDispatcher();
    CmdDispatcher(const CmdDispatcher&) = delete;
    CmdDispatcher& operator=(const CmdDispatcher&) = delete;

    // DeferredRun: runs a command whose payload is handed over.
    // Given:    id       command id
    //           type     4, or the payload's size in bytes (12, 16, 24, 52)
    //           data     payload made with new, or null; taken by the dispatcher
    //           address  target window id shifted left by 16, or 0
    //           flag     0 or 1; no effect here: every deferred command runs at once
    // Returned: 1, always nonzero: the payload has been taken.
    // Notes:    one thread: the command runs before DeferredRun returns (as Run does),
    //           so an event that a handler signals is set before the sender waits on it;
    //           the payload is deleted after the handlers ran.
    virtual long DeferredRun(unsigned long id, long type, CmdData* data, long address, long flag);

    // Run: runs a command at once.
    // Given:    id, type (4 as a rule), data (stays the caller's; may be on its stack),
    //           address (0 as a rule); the handlers get the id and the payload, and read
    //           type and address through CurrentRun
    // Returned: the first result other than 1 among the items registered under id, all of
    //           which are invoked; 1 when no item handled it (or none is registered).
    virtual long Run(unsigned long id, long type, CmdData* data, long address);

    // RunAll: invokes every item of the dispatcher, in insertion order, with its own key
    // and a null payload (the main timer's tick). type is passed as Run's type is.
    // Returned: as Run.
    virtual long RunAll(long type);

    // RemoveAll: removes and deletes every item.
    virtual void RemoveAll();

    // RunAllByID: invokes the extended handler of every item with (id, arg, 0, 0).
    // Returned: as Run.
    virtual long RunAllByID(long id, long arg);

    // Insert: registers item under key (a command id; the main timer composes its own
    // keys). Several items may share a key. Returned: false (and the error callback is
    // told) for a null item or one that is registered already.
    bool Insert(unsigned long key, HandlersItem* item);

    // Remove: removes and deletes every item under key. Returned: true when any was there.
    bool Remove(unsigned long key);
    // Remove: removes and deletes one item. Returned: true when it was registered.
    bool Remove(HandlersItem* item);

    // RunKind: which operation started a run.
    enum class RunKind { run, deferredRun, runAll, runAllByID };

    // RunInfo: one run in progress, as its sender gave it. flag is DeferredRun's last
    // argument (0 for the other kinds); RunAll gives id 0 and its argument as type;
    // RunAllByID gives its id and its argument as type.
    struct RunInfo {
        unsigned long id = 0;
        long type = 0;
        long address = 0;
        long flag = 0;
        RunKind kind = RunKind::run;
    };

    // CurrentRun: the innermost run in progress on this dispatcher, or null when none is.
    // The record may move when the handler runs another command here: copy it first.
    const RunInfo* CurrentRun() const;

    // GetHandlersNumber: the number of registered items.
    long GetHandlersNumber() const;

    // SetErrorCallback: the function that is told about errors inside any dispatcher
    // (the application shows a message box). Null: errors are dropped.
    static void SetErrorCallback(void (*callback)(const char* message));

    // Public settings. The main frame sets them on the application dispatcher right after
    // making it, the first to 1 and the second to 300; every dispatcher starts with these
    // values.
    //   m_reportErrors  nonzero: errors inside this dispatcher reach the error callback;
    //                   0: they are dropped.
    //   m_maxRunDepth   the deepest nesting of runs on this dispatcher (a handler that runs a
    //                   command whose handler runs another, ...). A run nested deeper
    //                   invokes no item, reports "Command N: runs nested deeper than M" and
    //                   returns 1, so handlers that keep sending each other commands end
    //                   instead of exhausting the stack. 0 or less: no limit.
    long m_reportErrors = 1;
    long m_maxRunDepth = 300;

private:
    struct Entry {
        unsigned long key;
        HandlersItem* item;
        std::uint64_t serial;  // unique per insertion: tells a snapshot's entry apart
    };

    // Runs the entries of the snapshot that are still registered; select picks them.
    template <typename Select, typename Call>
    long RunSnapshot(const RunInfo& info, Select select, Call call);
    long Invoke(const Entry& entry, unsigned long id, CmdData* data);
    long InvokeEx(const Entry& entry, long a, long b, long c, long d);
    const Entry* FindSerial(std::uint64_t serial) const;
    void Retire(HandlersItem* item);
    bool NestedTooDeep(unsigned long id) const;
    void ReportError(const char* message) const;
    void ReportHandlerFailure(unsigned long id, const char* what) const;
    void EndRun();

    std::vector<Entry> m_entries;
    std::vector<RunInfo> m_runs;           // runs in progress, innermost last
    std::vector<HandlersItem*> m_retired;  // removed during a run; deleted when it ends
    std::uint64_t m_nextSerial = 1;
    int m_runDepth = 0;
};

}  // namespace CmdDisp

#endif  // CORVELLA_CMDDISPATCHER_H
