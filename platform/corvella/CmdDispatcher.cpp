// CmdDisp::CmdDispatcher: delivers numbered commands to registered handler items.
#include "CmdDispatcher.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace CmdDisp {

namespace {

// Keeps handler items under numeric keys and calls the matching ones when a command is run. The
// four run methods check the nesting limit and then go through RunSnapshot, which calls items in
// order of registration and keeps the first result other than 1. Registered items belong to the
// dispatcher: one removed during a run waits in m_retired until EndRun closes the outermost run.
// The error callback below is shared by all dispatcher objects.
void (*g_errorCallback)(const char*) = nullptr;

}  // namespace

void CmdDispatcher::ReportError(const char* message) const {
    if (m_reportErrors != 0 && g_errorCallback != nullptr)
        g_errorCallback(message);
}

// A handler that escapes with an exception counts as "not handled" (1), after the error
// callback has been told which command it was.
void CmdDispatcher::ReportHandlerFailure(unsigned long id, const char* what) const {
    char text[256];
    // A long exception text is cut so that the message fits the buffer, ending zero included.
    std::snprintf(text, sizeof text, "Command %lu: handler failed: %s", id, what);
    ReportError(text);
}

CmdDispatcher::CmdDispatcher() = default;

// No item is in both lists, because Insert takes a returning item out of m_retired, so each is
// deleted once.
CmdDispatcher::~CmdDispatcher() {
    for (const Entry& e : m_entries)
        delete e.item;
    for (HandlersItem* item : m_retired)
        delete item;
}

void CmdDispatcher::SetErrorCallback(void (*callback)(const char* message)) { g_errorCallback = callback; }

bool CmdDispatcher::Insert(unsigned long key, HandlersItem* item) {
    if (item == nullptr) {
        ReportError("CmdDispatcher::Insert: null handler item");
        return false;
    }
    // Keys may repeat, but an item may stand in the list only once: a second entry would make the
    // destructor delete it twice.
    const bool present = std::any_of(m_entries.begin(), m_entries.end(),
                                     [item](const Entry& e) { return e.item == item; });
    if (present) {
        ReportError("CmdDispatcher::Insert: handler item registered twice");
        return false;
    }
    // An item removed earlier in the current run and given back is registered again and
    // must not be deleted when the run ends.
    m_retired.erase(std::remove(m_retired.begin(), m_retired.end(), item), m_retired.end());
    // The fresh serial keeps an item that is removed and given back during a run from being called
    // by that run's snapshot.
    m_entries.push_back(Entry{key, item, m_nextSerial++});
    return true;
}

// Drops every entry with this key, not just the first, and returns false if there was none.
bool CmdDispatcher::Remove(unsigned long key) {
    bool removed = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->key == key) {
            HandlersItem* item = it->item;
            it = m_entries.erase(it);
            Retire(item);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

// The item is deleted here, or at the end of the outermost run, so the caller must not use the
// pointer after true. An unregistered item is left alone.
bool CmdDispatcher::Remove(HandlersItem* item) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [item](const Entry& e) { return e.item == item; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    Retire(item);
    return true;
}

void CmdDispatcher::RemoveAll() {
    std::vector<Entry> entries;
    // The list is already empty when item destructors run, so they cannot change the vector being
    // walked.
    entries.swap(m_entries);
    for (const Entry& e : entries)
        Retire(e.item);
}

long CmdDispatcher::GetHandlersNumber() const { return static_cast<long>(m_entries.size()); }

long CmdDispatcher::Run(unsigned long id, long type, CmdData* data, long address) {
    if (NestedTooDeep(id))
        return 1;
    return RunSnapshot(RunInfo{id, type, address, 0, RunKind::run}, [id](const Entry& e) { return e.key == id; },
                       [this, id, data](const Entry& e) { return Invoke(e, id, data); });
}

// Runs the handlers before returning, despite the name. It takes over data and deletes it even
// when the nesting limit refuses the run; Run leaves data to its caller. Handler results are
// dropped.
long CmdDispatcher::DeferredRun(unsigned long id, long type, CmdData* data, long address, long flag) {
    if (!NestedTooDeep(id))
        RunSnapshot(RunInfo{id, type, address, flag, RunKind::deferredRun},
                    [id](const Entry& e) { return e.key == id; },
                    [this, id, data](const Entry& e) { return Invoke(e, id, data); });
    delete data;
    return 1;
}

const CmdDispatcher::RunInfo* CmdDispatcher::CurrentRun() const { return m_runs.empty() ? nullptr : &m_runs.back(); }

// Calls each item with its own key and no data. With no single command number to report, a nesting
// error shows the type instead.
long CmdDispatcher::RunAll(long type) {
    if (NestedTooDeep(static_cast<unsigned long>(type)))
        return 1;
    return RunSnapshot(RunInfo{0, type, 0, 0, RunKind::runAll}, [](const Entry&) { return true; },
                       [this](const Entry& e) { return Invoke(e, e.key, nullptr); });
}

long CmdDispatcher::RunAllByID(long id, long arg) {
    if (NestedTooDeep(static_cast<unsigned long>(id)))
        return 1;
    return RunSnapshot(RunInfo{static_cast<unsigned long>(id), arg, 0, 0, RunKind::runAllByID},
                       [](const Entry&) { return true; },
                       [this, id, arg](const Entry& e) { return InvokeEx(e, id, arg, 0, 0); });
}

bool CmdDispatcher::NestedTooDeep(unsigned long id) const {
    // A limit of 0 or less means no limit. With a limit of 3, runs start at depths 0, 1 and 2, and
    // a fourth nested one is refused.
    if (m_maxRunDepth <= 0 || m_runDepth < m_maxRunDepth)
        return false;
    char text[128];
    std::snprintf(text, sizeof text, "Command %lu: runs nested deeper than %ld", id, m_maxRunDepth);
    ReportError(text);
    return true;
}

// The snapshot holds serials rather than pointers, since handlers may add or remove entries and so
// move the list. Entries added during the run are not called by it.
template <typename Select, typename Call>
long CmdDispatcher::RunSnapshot(const RunInfo& info, Select select, Call call) {
    std::vector<std::uint64_t> snapshot;
    for (const Entry& e : m_entries)
        if (select(e))
            snapshot.push_back(e.serial);

    ++m_runDepth;
    m_runs.push_back(info);
    long result = 1;
    for (std::uint64_t serial : snapshot) {
        const Entry* entry = FindSerial(serial);
        if (entry == nullptr)
            continue;  // removed by an earlier handler of this run
        const Entry copy = *entry;  // the list may change while the handler runs
        const long r = call(copy);
        // Later handlers still run after a result is found: results 1, 0, 5 give 0, and all 1
        // gives 1.
        if (result == 1 && r != 1)
            result = r;
    }
    m_runs.pop_back();
    EndRun();
    return result;
}

long CmdDispatcher::Invoke(const Entry& entry, unsigned long id, CmdData* data) {
    try {
        return entry.item->Invoke(id, data);
    } catch (const std::exception& ex) {
        ReportHandlerFailure(id, ex.what());
    } catch (...) {
        ReportHandlerFailure(id, "unknown exception");
    }
    return 1;
}

long CmdDispatcher::InvokeEx(const Entry& entry, long a, long b, long c, long d) {
    try {
        return entry.item->InvokeEx(a, b, c, d);
    } catch (const std::exception& ex) {
        ReportHandlerFailure(static_cast<unsigned long>(a), ex.what());
    } catch (...) {
        ReportHandlerFailure(static_cast<unsigned long>(a), "unknown exception");
    }
    return 1;
}

const CmdDispatcher::Entry* CmdDispatcher::FindSerial(std::uint64_t serial) const {
    for (const Entry& e : m_entries)
        if (e.serial == serial)
            return &e;
    return nullptr;
}

// An item removed while a run is in progress may be the one whose handler is running:
// keep it alive until the outermost run has ended.
void CmdDispatcher::Retire(HandlersItem* item) {
    if (m_runDepth > 0)
        m_retired.push_back(item);
    else
        delete item;
}

void CmdDispatcher::EndRun() {
    if (--m_runDepth > 0)
        return;
    // Emptied before deleting, so an item destructor that calls the dispatcher does not touch the
    // list being walked.
    std::vector<HandlersItem*> retired;
    retired.swap(m_retired);
    for (HandlersItem* item : retired)
        delete item;
}

}  // namespace CmdDisp
