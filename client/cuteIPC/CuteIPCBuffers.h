#pragma once

#include <QByteArray>

// Spare frame buffers of the calling thread. Frames are marshalled and read into arrays taken
// from here and handed back once written or handled, so that a call reuses memory of its own
// size instead of allocating (and faulting in) fresh payload-sized arrays every time. Each thread
// has its own spares: nothing here is shared between threads.
namespace CuteIPCBuffers {

// An empty array, with the capacity of a spare when one is kept.
QByteArray take();
// Keeps the array's memory for a later take() when nothing else shares it and it is not larger
// than maximumKeptBytes; array is left empty either way.
void give(QByteArray &array);

constexpr int maximumKeptBytes = 8 * 1024 * 1024;

} // namespace CuteIPCBuffers
