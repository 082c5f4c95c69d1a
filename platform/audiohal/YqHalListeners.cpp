/*
 * Queues property changes and hands them to the matching listeners on one thread of its own.
 * post() appends under m_mutex and wakes loop(), which gives the mutex up around each call, so a
 * listener can itself add, remove or post. Through m_done, m_callingID and m_delivering tell
 * remove() and waitIdle() how far that thread has got.
 */
#include "YqHalListeners.h"

#include <algorithm>
#include <chrono>

YqHalListeners::YqHalListeners()
{
    m_thread = std::thread([this] { loop(); });
}

YqHalListeners::~YqHalListeners()
{
    stop();
}

void YqHalListeners::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_wake.notify_all();
    }
    // A listener that calls stop() is on this very thread and cannot join it, so it just sets the
    // flag; a later call from another thread joins.
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
        m_thread.join();
}

void YqHalListeners::add(AudioObjectID object, const AudioObjectPropertyAddress& address,
                         AudioObjectPropertyListenerProc proc, void* clientData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.push_back({m_nextID++, object, address, proc, clientData});
}

bool YqHalListeners::remove(AudioObjectID object, const AudioObjectPropertyAddress& address,
                            AudioObjectPropertyListenerProc proc, void* clientData)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Takes out the first match only, so a listener added twice needs two removals.
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [&](const Listener& listener) {
        return listener.object == object && listener.address == address && listener.proc == proc
               && listener.clientData == clientData;
    });
    if (it == m_listeners.end())
        return false;
    const uint64_t id = it->id;
    m_listeners.erase(it);
    // It may be in its call right now: wait for that, unless this is that call.
    if (std::this_thread::get_id() != m_threadID)
        m_done.wait(lock, [&] { return m_callingID != id; });
    return true;
}

void YqHalListeners::post(AudioObjectID object, const AudioObjectPropertyAddress& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changes.push_back({object, address});
    m_wake.notify_all();
}

int YqHalListeners::count(AudioObjectID object)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(std::count_if(m_listeners.begin(), m_listeners.end(),
                             [object](const Listener& listener) { return listener.object == object; }));
}

bool YqHalListeners::waitIdle(int timeoutMs)
{
    // Called from a listener, this runs into the timeout, since m_delivering stays true until that
    // listener returns.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_changes.empty() && !m_delivering; });
}

void YqHalListeners::loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_threadID = std::this_thread::get_id();
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_changes.empty(); });
        if (m_quit)
            return;
        m_delivering = true;
        const Change change = m_changes.front();
        m_changes.pop_front();
        // Ids rather than iterators, because listeners can come and go while the mutex is
        // released; one removed meanwhile is skipped below.
        std::vector<uint64_t> targets;
        // Selector and element must be equal, while a global scope on either side matches: an
        // input change reaches input and global listeners, not output ones.
        for (const Listener& listener : m_listeners)
            if (listener.object == change.object && listener.address.mSelector == change.address.mSelector
                && listener.address.mElement == change.address.mElement
                && (listener.address.mScope == change.address.mScope
                    || listener.address.mScope == kAudioObjectPropertyScopeGlobal
                    || change.address.mScope == kAudioObjectPropertyScopeGlobal))
                targets.push_back(listener.id);
        for (uint64_t id : targets) {
            auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const Listener& l) { return l.id == id; });
            if (it == m_listeners.end())
                continue;
            // A copy, since m_listeners may reallocate during the call.
            const Listener listener = *it;
            // The listener sees the scope it registered with, not that of the change.
            const AudioObjectPropertyAddress address{change.address.mSelector, listener.address.mScope,
                                                     change.address.mElement};
            m_callingID = id;
            lock.unlock();
            listener.proc(change.object, 1, &address, listener.clientData);
            lock.lock();
            m_callingID = 0;
            m_done.notify_all();
        }
        m_delivering = false;
        m_done.notify_all();
    }
}
