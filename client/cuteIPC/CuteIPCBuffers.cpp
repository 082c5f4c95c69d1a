#include "CuteIPCBuffers.h"

#include <utility>

namespace {

// A call needs one array to write with and one to read into; a nested call beyond that allocates.
struct Spares {
    QByteArray arrays[2];
};

thread_local Spares spares;

} // namespace

QByteArray CuteIPCBuffers::take()
{
    for (QByteArray &spare : spares.arrays) {
        if (spare.capacity() > 0)
            return std::exchange(spare, QByteArray());
    }
    return QByteArray();
}

void CuteIPCBuffers::give(QByteArray &array)
{
    QByteArray given = std::exchange(array, QByteArray());
    if (!given.isDetached() || given.capacity() <= 0 || given.capacity() > maximumKeptBytes)
        return;
    // Reserved capacity survives resize(0), so the next frame starts empty in the same memory.
    given.reserve(given.capacity());
    given.resize(0);
    QByteArray *slot = nullptr;
    for (QByteArray &spare : spares.arrays) {
        if (!slot || spare.capacity() < slot->capacity())
            slot = &spare;
    }
    if (slot->capacity() < given.capacity())
        *slot = std::move(given);
}
