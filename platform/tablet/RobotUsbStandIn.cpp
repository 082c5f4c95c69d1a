// The stand-in tablet library: one object over shared state, a call log and a delivery thread
// for scripted data blocks.
#include "RobotUsbStandIn.h"

#include <QMutex>
#include <QMutexLocker>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

// Everything the test scripts and the library object reports. The mutex guards all the fields, so
// each access from the test, the client or the delivery thread has to hold it.
struct State {
    std::mutex mutex;
    int deviceCount = 0;
    bool usbInfoOk = true;
    bool deviceTypeOk = true;
    int deviceType = 0;
    int openResult = 0;
    bool open = false;
    QStringList calls;
    RobotUsb::DataCallback callback = nullptr;
    void* context = nullptr;
    int callbackDeviceType = -1;

    // The delivery thread: started with the first block, ended by DestroyInstance.
    std::thread thread;
    // Kept apart from the thread object, because stopThread moves that out before joining.
    std::thread::id threadId;
    // Signals both new work to the delivery thread and progress to flush, hence notify_all and a
    // predicate at each wait.
    std::condition_variable changed;
    std::deque<QByteArray> blocks;
    // True from taking a block off the queue until its callback has returned.
    bool delivering = false;
    bool stopping = false;
};

// Never destroyed: the client's handler may still call the library from its own static
// destructor at exit.
State& state()
{
    static State* s = new State;
    return *s;
}

// The caller must already hold the mutex, which is not recursive; log() is the variant that locks
// for itself.
void record(State& s, const QString& call)
{
    s.calls.append(call);
}

// Body of the delivery thread. It takes one block at a time and holds the lock except during the
// callback, so the blocks keep their queue order.
void deliverBlocks()
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&s] { return s.stopping || !s.blocks.empty(); });
        // Stopping wins over queued blocks: what is left in the queue is not delivered, and the
        // callers of stopThread clear it.
        if (s.stopping)
            return;
        const QByteArray block = s.blocks.front();
        s.blocks.pop_front();
        // Callback and context are copied together under the lock, so a registration made
        // meanwhile cannot mix an old function with a new context.
        const RobotUsb::DataCallback callback = s.callback;
        void* context = s.context;
        s.delivering = true;
        // The callback runs unlocked because it may call the library, whose methods take the same
        // mutex. The local QByteArray keeps the bytes alive meanwhile.
        lock.unlock();
        if (callback)
            callback(reinterpret_cast<const unsigned char*>(block.constData()), block.size(), context);
        lock.lock();
        s.delivering = false;
        s.changed.notify_all();
    }
}

// Ends the delivery thread and waits for a running callback to return. The caller must not hold
// the mutex, which the thread needs in order to finish, and must not be the delivery thread, which
// cannot join itself.
void stopThread(State& s)
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // With no thread to stop, the flag must stay false, or the next thread would end before
        // its first block.
        if (!s.thread.joinable())
            return;
        s.stopping = true;
        thread = std::move(s.thread);
    }
    s.changed.notify_all();
    thread.join();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Cleared again so that a later sendBlock can start a fresh thread.
    s.stopping = false;
    s.threadId = std::thread::id();
}

// Holds no data of its own: all of it is in state(), so the script and the call log outlive the
// object when DestroyInstance deletes it.
class StandInTablet final : public IRobotUsbWrapper
{
public:
    void SetDataCallback(int deviceType, RobotUsb::DataCallback callback, void* context) override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, QStringLiteral("SetDataCallback(%1)").arg(deviceType));
        s.callback = callback;
        s.context = context;
        // A null callback unregisters, which callbackDeviceType() then shows as -1 whatever type
        // was passed.
        s.callbackDeviceType = callback ? deviceType : -1;
    }
    int ConnectOpen() override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, QStringLiteral("ConnectOpen()"));
        if (s.openResult == 0 && s.deviceCount > 0)
            s.open = true;
        // Without a tablet the result is -1 even if the test set 0. A failing open leaves the open
        // flag as it was.
        return s.deviceCount > 0 ? s.openResult : -1;
    }
    void Close() override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, QStringLiteral("Close()"));
        s.open = false;
    }
    bool IsOpen() override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, QStringLiteral("IsOpen()"));
        return s.open;
    }
    int GetDeviceCount() override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, QStringLiteral("GetDeviceCount()"));
        return s.deviceCount;
    }
    bool GetDeviceInfo(int index, RobotUsb::UsbInfo* info) override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, QStringLiteral("GetDeviceInfo(%1)").arg(index));
        // Valid indexes run from 0 to deviceCount - 1; on failure the call is still logged and
        // info is left untouched.
        if (!info || !s.usbInfoOk || index < 0 || index >= s.deviceCount)
            return false;
        info->vendorId = 0x0ed1;
        info->productId = 0x7806;
        // Writes at most 63 of the 64 bytes and pads with zeros, so the last byte keeps the zero
        // that UsbInfo starts with.
        std::strncpy(info->serial, "STANDIN-0001", sizeof info->serial - 1);
        return true;
    }
    bool GetDeviceTypeInfo(int index, RobotUsb::DeviceRecord* record_) override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, QStringLiteral("GetDeviceTypeInfo(%1)").arg(index));
        if (!record_ || !s.deviceTypeOk || index < 0 || index >= s.deviceCount)
            return false;
        std::memset(record_->bytes, 0, sizeof record_->bytes);
        const int32_t type = s.deviceType;
        // Copied bytewise since the record is a plain byte array; the four bytes at offset 260 end
        // exactly at its size of 264.
        std::memcpy(record_->bytes + RobotUsb::kDeviceTypeOffset, &type, sizeof type);
        return true;
    }
    void SelectDeviceType(int deviceType) override { log(QStringLiteral("SelectDeviceType(%1)").arg(deviceType)); }
    void SetScale(float scale) override { log(QStringLiteral("SetScale(%1)").arg(double(scale))); }
    void SetOutputMode(int mode) override { log(QStringLiteral("SetOutputMode(%1)").arg(mode)); }
    void SetHandWriteOptimize(bool on) override
    {
        log(QStringLiteral("SetHandWriteOptimize(%1)").arg(on ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void SetPointRate(int rate) override { log(QStringLiteral("SetPointRate(%1)").arg(rate)); }
    void SetPointGapTime(int ms) override { log(QStringLiteral("SetPointGapTime(%1)").arg(ms)); }
    void SetDeviceMode(eDeviceMode mode) override { log(QStringLiteral("SetDeviceMode(%1)").arg(int(mode))); }
    void SetReportEnabled(int on) override { log(QStringLiteral("SetReportEnabled(%1)").arg(on)); }

private:
    static void log(const QString& call)
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, call);
    }
};

// Read and changed under the state mutex by GetInstance and DestroyInstance.
StandInTablet*& instancePointer()
{
    static StandInTablet* tablet = nullptr;
    return tablet;
}

} // namespace

// Creates the object on first use and again after DestroyInstance. The call itself is not logged.
extern "C" IRobotUsbWrapper* GetInstance()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    StandInTablet*& tablet = instancePointer();
    if (!tablet)
        tablet = new StandInTablet;
    return tablet;
}

extern "C" void DestroyInstance()
{
    State& s = state();
    // Comes before the lock is taken, as joining under it would deadlock. Afterwards no callback
    // is running, so the context can be forgotten. The scripted results and the log are kept,
    // unlike in reset().
    stopThread(s);
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, QStringLiteral("DestroyInstance()"));
    delete instancePointer();
    instancePointer() = nullptr;
    s.callback = nullptr;
    s.context = nullptr;
    s.callbackDeviceType = -1;
    s.open = false;
    s.blocks.clear();
}

// Restores the script and the log but does not delete the library object, so a pointer from
// GetInstance stays usable.
void RobotUsbStandIn::reset()
{
    State& s = state();
    stopThread(s);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.deviceCount = 0;
    s.usbInfoOk = true;
    s.deviceTypeOk = true;
    s.deviceType = 0;
    s.openResult = 0;
    s.open = false;
    s.calls.clear();
    s.callback = nullptr;
    s.context = nullptr;
    s.callbackDeviceType = -1;
    s.blocks.clear();
}

void RobotUsbStandIn::setDeviceCount(int count)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.deviceCount = count;
}

void RobotUsbStandIn::setUsbInfoResult(bool ok)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.usbInfoOk = ok;
}

void RobotUsbStandIn::setDeviceType(bool ok, int deviceType)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.deviceTypeOk = ok;
    s.deviceType = deviceType;
}

void RobotUsbStandIn::setOpenResult(int code)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.openResult = code;
}

QStringList RobotUsbStandIn::calls()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

// Matches by prefix: "GetDevice" counts three different operations, while "GetDeviceInfo(" counts
// just one. calls() returns a copy and does its own locking.
int RobotUsbStandIn::countCalls(const QString& prefix)
{
    int count = 0;
    for (const QString& call : calls())
        if (call.startsWith(prefix))
            ++count;
    return count;
}

void RobotUsbStandIn::clearCalls()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
}

int RobotUsbStandIn::callbackDeviceType()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.callbackDeviceType;
}

void RobotUsbStandIn::sendBlock(const QByteArray& block)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.blocks.push_back(block);
        if (!s.thread.joinable()) {
            // Started under the lock, which the new thread needs first, so threadId is set before
            // any callback can run.
            s.thread = std::thread(deliverBlocks);
            s.threadId = s.thread.get_id();
        }
    }
    s.changed.notify_all();
}

// An empty queue is not enough, since the last block may still be in its callback. Called from
// within the callback, this would wait for itself until the timeout.
bool RobotUsbStandIn::flush(int timeoutMs)
{
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&s] { return s.blocks.empty() && !s.delivering; });
}

// A default-constructed id while no delivery thread exists.
std::thread::id RobotUsbStandIn::callbackThreadId()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.threadId;
}
