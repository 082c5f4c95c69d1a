#pragma once
// State shared by the facade's callers and the render thread.
//
// g_dataMutex guards the frame slot and the two flags; the render thread holds it for a whole
// render pass, a caller while it fills the slot and copies the result back. Lock order:
// g_threadMutex, then g_dataMutex, then a render thread's parameter lock.
#include "FaceUnity.h"

#include <QMutex>
#include <QWaitCondition>

#include <atomic>

namespace FaceUnityState {

extern QMutex g_dataMutex;
extern QWaitCondition g_beginRenderCond;  // a frame is in the slot, or the thread is to stop
extern QWaitCondition g_renderFinishCond; // a render pass ended, or the thread stopped
extern FaceUnity::DataInfo g_renderDataInfo;
extern std::atomic<bool> g_bNewData;
extern std::atomic<bool> g_bStopRenderThread;
extern std::atomic<int> g_slotAllocations; // how often the slot got a new buffer

// Frees the slot's buffer (g_dataMutex held).
void freeSlot();
// A copy of the slot's bookkeeping, for diagnostics and tests.
FaceUnity::DataInfo slotSnapshot();

} // namespace FaceUnityState
