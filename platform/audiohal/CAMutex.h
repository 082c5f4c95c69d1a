#pragma once
// A mutex that knows its owner: Lock() on the thread that holds it returns false at once, so
// nested calls on one thread do not block; only a caller whose Lock() returned true unlocks.
#include <atomic>
#include <mutex>
#include <thread>

class CAMutex
{
public:
    explicit CAMutex(const char* name) : mName(name) {}
    CAMutex(const CAMutex&) = delete;
    CAMutex& operator=(const CAMutex&) = delete;

    /// True after taking the mutex; false without locking when this thread already owns it.
    bool Lock();
    void Unlock();
    bool IsOwnedByCurrentThread() const { return mOwner.load() == std::this_thread::get_id(); }
    const char* GetName() const { return mName; }

    /// Holds the mutex for a scope (when this thread did not already).
    class Locker
    {
    public:
        explicit Locker(CAMutex& mutex) : mMutex(mutex), mNeedsRelease(mutex.Lock()) {}
        ~Locker()
        {
            if (mNeedsRelease)
                mMutex.Unlock();
        }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        CAMutex& mMutex;
        bool mNeedsRelease;
    };

    /// Releases the mutex for a scope when this thread owns it, and takes it again at the end.
    class Unlocker
    {
    public:
        explicit Unlocker(CAMutex& mutex) : mMutex(mutex), mNeedsRelock(mutex.IsOwnedByCurrentThread())
        {
            if (mNeedsRelock)
                mMutex.Unlock();
        }
        ~Unlocker()
        {
            if (mNeedsRelock)
                mMutex.Lock();
        }
        Unlocker(const Unlocker&) = delete;
        Unlocker& operator=(const Unlocker&) = delete;

    private:
        CAMutex& mMutex;
        bool mNeedsRelock;
    };

private:
    const char* mName;
    std::mutex mMutex;
    std::atomic<std::thread::id> mOwner{};
};
