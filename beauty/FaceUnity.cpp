// The facade's render path: callers copy a frame into the one slot, wake the render thread,
// wait at most 1000 ms for the pass and copy the result back.
#include "FaceUnity.h"

#include "CRenderThread.h"
#include "FaceUnityParamsFile.h"
#include "FaceUnityState.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <climits>
#include <cstring>
#include <new>

namespace FaceUnityState {

QMutex g_dataMutex;
QWaitCondition g_beginRenderCond;
QWaitCondition g_renderFinishCond;
FaceUnity::DataInfo g_renderDataInfo;
// True from the moment a caller has filled the slot until the render thread has finished with it.
// It is set and cleared under g_dataMutex, so a wait on either condition can't miss the change.
std::atomic<bool> g_bNewData{false};
std::atomic<bool> g_bStopRenderThread{false};
std::atomic<int> g_slotAllocations{0};

void freeSlot()
{
    // Needs g_dataMutex held by the caller. Deleting a null buffer is harmless, and the reset to a
    // null pointer and zero sizes makes the next prepareSlot() allocate again.
    delete[] g_renderDataInfo.data;
    g_renderDataInfo = FaceUnity::DataInfo();
}

FaceUnity::DataInfo slotSnapshot()
{
    QMutexLocker lock(&g_dataMutex);
    // The copy shares the data pointer but does not own it: the slot still frees the buffer.
    return g_renderDataInfo;
}

} // namespace FaceUnityState

using namespace FaceUnityState;

namespace {

constexpr int kFormatI420 = 0;
constexpr int kFormatRGBA = 1;
constexpr int kRenderWaitMs = 1000;

// Guards the render thread's existence: Create, Release and whoever uses the thread object.
QMutex g_threadMutex;
// Create() and Release() take g_threadMutex before g_dataMutex. The render calls let go of
// g_threadMutex before they lock the slot, so a caller waiting for its frame doesn't hold up
// Release().
FaceUnity::CRenderThread* g_renderThread = nullptr;

// Runs `queue` on the render thread object, if there is one (running or not).
template <typename Queue>
void queueOnRenderThread(Queue queue)
{
    // Held while the functor runs, so Release() can't delete the object in the middle of the call.
    // This also lets callers pass lambdas that capture their locals by reference.
    QMutexLocker lock(&g_threadMutex);
    if (g_renderThread)
        queue(*g_renderThread);
}

bool renderThreadRunning()
{
    QMutexLocker lock(&g_threadMutex);
    return g_renderThread && g_renderThread->isRunning();
}

// A slot of this geometry and format (g_dataMutex held); false when the buffer can't be had.
bool prepareSlot(int format, int width, int height, int size)
{
    FaceUnity::DataInfo& slot = g_renderDataInfo;
    // A stream of equal frames keeps one buffer. Any change of format or geometry frees it and
    // allocates a new one, counted in g_slotAllocations.
    if (slot.data && slot.format == format && slot.width == width && slot.height == height && slot.size == size)
        return true;
    freeSlot();
    slot.data = new (std::nothrow) unsigned char[static_cast<size_t>(size)];
    if (!slot.data)
        return false;
    ++g_slotAllocations;
    slot.size = size;
    slot.width = width;
    slot.height = height;
    slot.format = format;
    return true;
}

bool slotHolds(int format, int width, int height, int size)
{
    // Asked again after the wait, because waiting gives up g_dataMutex and the stopping render
    // thread may have freed the slot by then.
    const FaceUnity::DataInfo& slot = g_renderDataInfo;
    return slot.data && slot.format == format && slot.width == width && slot.height == height && slot.size == size;
}

// Wakes the render thread and waits (g_dataMutex held) until it has rendered the slot, is
// stopping, or the time is up. A render thread still starting leaves the frame as it was.
void handOverAndWait()
{
    g_beginRenderCond.wakeAll();
    // One deadline covers the whole loop, so a wake-up without a finished frame does not start a
    // new 1000 ms.
    QDeadlineTimer deadline(kRenderWaitMs);
    while (g_bNewData && !g_bStopRenderThread) {
        if (!g_renderFinishCond.wait(&g_dataMutex, deadline))
            break;
    }
}

void copyPlane(unsigned char* to, int toStride, const unsigned char* from, int fromStride, int rowBytes, int rows)
{
    // With no padding on either side the plane goes over in one block. Otherwise rows are copied
    // singly: with 640 bytes per row and a stride of 704, the 64 padding bytes are skipped when
    // reading and left alone when writing.
    if (toStride == rowBytes && fromStride == rowBytes) {
        std::memcpy(to, from, static_cast<size_t>(rowBytes) * static_cast<size_t>(rows));
        return;
    }
    for (int row = 0; row < rows; ++row)
        std::memcpy(to + static_cast<size_t>(row) * toStride, from + static_cast<size_t>(row) * fromStride,
                    static_cast<size_t>(rowBytes));
}

} // namespace

void FaceUnity::Create()
{
    QMutexLocker lock(&g_threadMutex);
    if (g_renderThread)
        return;
    {
        // A filter stopped by Release may be started again.
        QMutexLocker data(&g_dataMutex);
        // Must be cleared before the thread starts, or run() would see the old stop request and
        // leave its loop at once.
        g_bStopRenderThread = false;
    }
    g_renderThread = new CRenderThread;
    g_renderThread->start();
}

void FaceUnity::Release()
{
    QMutexLocker lock(&g_threadMutex);
    {
        // The stop flag is set under g_dataMutex so the render thread can't test it and then fall
        // asleep past the wake-up. The lock has to be released before wait() below, since run()
        // needs it to wake and finish.
        QMutexLocker data(&g_dataMutex);
        g_bStopRenderThread = true;
        g_beginRenderCond.wakeAll();
        g_renderFinishCond.wakeAll();
    }
    if (!g_renderThread)
        return;
    // Deleting comes only after run() has returned, as the thread object must not be destroyed
    // while it runs.
    g_renderThread->wait();
    delete g_renderThread;
    g_renderThread = nullptr;
}

void FaceUnity::RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame& frame)
{
    if (!renderThreadRunning())
        return;
    const int width = frame.width;
    const int height = frame.height;
    // Chroma planes are halved with rounding up, so odd sizes keep their last column and row. A 5
    // x 3 frame has 3 x 2 chroma planes and takes 15 + 2 * 6 = 27 bytes.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    if (width < 1 || height < 1 || !frame.yBuffer || !frame.uBuffer || !frame.vBuffer
        || frame.yStride < width || frame.uStride < chromaWidth || frame.vStride < chromaWidth)
        return;
    // Rows are packed by width in the slot, the layout the SDK reads.
    const long long ySize = static_cast<long long>(width) * height;
    // The sums are done in 64 bits because the slot's size is an int; a frame that would not fit
    // is left unchanged.
    const long long chromaSize = static_cast<long long>(chromaWidth) * chromaHeight;
    const long long total = ySize + 2 * chromaSize;
    if (total > INT_MAX)
        return;
    auto* y = static_cast<unsigned char*>(frame.yBuffer);
    auto* u = static_cast<unsigned char*>(frame.uBuffer);
    auto* v = static_cast<unsigned char*>(frame.vBuffer);

    QMutexLocker lock(&g_dataMutex);
    // Tested again under the lock, since Release() may have run after renderThreadRunning()
    // answered.
    if (g_bStopRenderThread)
        return;
    if (prepareSlot(kFormatI420, width, height, static_cast<int>(total))) {
        unsigned char* slot = g_renderDataInfo.data;
        copyPlane(slot, width, y, frame.yStride, width, height);
        copyPlane(slot + ySize, chromaWidth, u, frame.uStride, chromaWidth, chromaHeight);
        copyPlane(slot + ySize + chromaSize, chromaWidth, v, frame.vStride, chromaWidth, chromaHeight);
        g_bNewData = true;
    }
    handOverAndWait();
    // After a timeout the slot holds either the rendered frame or still the pixels copied in
    // above, never half a pass, because rendering happens under g_dataMutex. Copying back is
    // therefore right in both cases.
    if (slotHolds(kFormatI420, width, height, static_cast<int>(total))) {
        const unsigned char* slot = g_renderDataInfo.data;
        copyPlane(y, frame.yStride, slot, width, width, height);
        copyPlane(u, frame.uStride, slot + ySize, chromaWidth, chromaWidth, chromaHeight);
        copyPlane(v, frame.vStride, slot + ySize + chromaSize, chromaWidth, chromaWidth, chromaHeight);
    }
}

void FaceUnity::RenderRGBAData(void* data, int width, int height)
{
    if (!renderThreadRunning())
        return;
    if (!data || width < 1 || height < 1)
        return;
    // Four bytes per pixel: 1920 x 1080 gives 8294400 bytes.
    const long long size = static_cast<long long>(width) * height * 4;
    if (size > INT_MAX)
        return;

    QMutexLocker lock(&g_dataMutex);
    if (g_bStopRenderThread)
        return;
    if (prepareSlot(kFormatRGBA, width, height, static_cast<int>(size))) {
        std::memcpy(g_renderDataInfo.data, data, static_cast<size_t>(size));
        g_bNewData = true;
    }
    handOverAndWait();
    if (slotHolds(kFormatRGBA, width, height, static_cast<int>(size)))
        std::memcpy(data, g_renderDataInfo.data, static_cast<size_t>(size));
}

bool FaceUnity::RenderVirtualBackgroundRGBAData(QImage& out, void* data, int width, int height)
{
    Q_UNUSED(out)
    Q_UNUSED(data)
    Q_UNUSED(width)
    Q_UNUSED(height)
    return false;
}

void FaceUnity::changeVirtualBackgroundMode(BackgroundMode mode)
{
    Q_UNUSED(mode)
}

void FaceUnity::SetBeautyParam(const QString& name, double value)
{
    BeautyParam queued;
    // The record is edited first, and the queued copy carries the whole parameter as it then
    // stands. With an empty name nothing is edited or queued.
    if (FaceUnityRecord::editNumericParam(name, value, queued))
        queueOnRenderThread([&queued](CRenderThread& thread) { thread.setBeautyParam(queued); });
}

void FaceUnity::SetBeautyParam(const QString& name, const QString& value)
{
    BeautyParam queued;
    if (FaceUnityRecord::editStringParam(name, value, queued))
        queueOnRenderThread([&queued](CRenderThread& thread) { thread.setBeautyParam(queued); });
}

void FaceUnity::SetSticker(const QString& name)
{
    const QString bundlePath = FaceUnityRecord::editSticker(name);
    // Queued for an unknown name too, with the empty path editSticker() returns for it.
    queueOnRenderThread([&bundlePath](CRenderThread& thread) { thread.setSticker(bundlePath); });
}

void FaceUnity::SetBackground(const QString& name)
{
    QString bundlePath;
    // The record takes the new name in every mode, but the render thread hears of it only when the
    // mode is not 0 or 1.
    if (FaceUnityRecord::editBackground(name, bundlePath))
        queueOnRenderThread([&bundlePath](CRenderThread& thread) { thread.setBackground(bundlePath); });
}
