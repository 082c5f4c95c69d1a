#pragma once
// Property listeners of a backend and the notification thread that calls them: one call per
// changed address, in the order the changes were posted. A listener removed from another thread
// is not running once remove() returns, and none runs once stop() returns.
#include "YqAudioHalTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class YqHalListeners
{
public:
    YqHalListeners();
    ~YqHalListeners();
    YqHalListeners(const YqHalListeners&) = delete;
    YqHalListeners& operator=(const YqHalListeners&) = delete;

    void add(AudioObjectID object, const AudioObjectPropertyAddress& address, AudioObjectPropertyListenerProc proc,
             void* clientData);
    /// False when no such listener was registered.
    bool remove(AudioObjectID object, const AudioObjectPropertyAddress& address, AudioObjectPropertyListenerProc proc,
                void* clientData);
    void post(AudioObjectID object, const AudioObjectPropertyAddress& address);
    int count(AudioObjectID object);
    /// Waits until every posted change was delivered.
    bool waitIdle(int timeoutMs);
    /// Ends the notification thread for good (after the call in progress, if any): changes
    /// posted afterwards are never delivered.
    void stop();

private:
    struct Listener
    {
        uint64_t id;
        AudioObjectID object;
        AudioObjectPropertyAddress address;
        AudioObjectPropertyListenerProc proc;
        void* clientData;
    };
    struct Change
    {
        AudioObjectID object;
        AudioObjectPropertyAddress address;
    };
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<Listener> m_listeners;
    std::deque<Change> m_changes;
    uint64_t m_nextID = 1;
    uint64_t m_callingID = 0;
    bool m_delivering = false;
    bool m_quit = false;
    std::thread::id m_threadID;
    std::thread m_thread;
};
