// thread::SyncEvent: an event that a sender waits on until the engine has done its work.
#include "SyncEvent.h"

#include <chrono>

namespace thread {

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

}  // namespace thread
