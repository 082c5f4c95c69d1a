/*
 * Pairs a std::mutex with the id of the thread holding it, so relocking and foreign unlocking are
 * refused.
 */
#include "CAMutex.h"

bool CAMutex::Lock()
{
    if (IsOwnedByCurrentThread())
        return false;
    mMutex.lock();
    mOwner.store(std::this_thread::get_id());
    return true;
}

void CAMutex::Unlock()
{
    if (!IsOwnedByCurrentThread())
        return;
    // Cleared while still locked; afterwards it could erase the next owner's id.
    mOwner.store(std::thread::id());
    mMutex.unlock();
}
