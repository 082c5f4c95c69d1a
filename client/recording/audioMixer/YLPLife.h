#pragma once
// Whether an object that queued work or registered callbacks still exists, and how many of
// those calls run inside it right now. The work holds the record (shared), never the object: once
// the object has closed the record, later calls do nothing, and Close() waits for those already
// inside.
#include <condition_variable>
#include <memory>
#include <mutex>

template <typename Owner>
class YLPLife
{
public:
    explicit YLPLife(Owner* owner) : mOwner(owner) {}
    YLPLife(const YLPLife&) = delete;
    YLPLife& operator=(const YLPLife&) = delete;

    /// Runs work(owner) unless the owner has gone; false when it has.
    template <typename Work>
    bool Enter(Work&& work)
    {
        Owner* owner;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            owner = mOwner;
            if (!owner)
                return false;
            ++mRunning;
        }
        struct Leave
        {
            YLPLife& life;
            ~Leave()
            {
                std::lock_guard<std::mutex> lock(life.mMutex);
                --life.mRunning;
                life.mIdle.notify_all();
            }
        } leave{*this};
        work(owner);
        return true;
    }

    /// The owner goes: waits for calls inside it (the caller must not hold what they wait for).
    void Close()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mOwner = nullptr;
        mIdle.wait(lock, [this] { return mRunning == 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mIdle;
    Owner* mOwner;
    int mRunning = 0;
};
