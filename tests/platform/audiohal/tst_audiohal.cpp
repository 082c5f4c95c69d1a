// The audio layer's kit: the sample-time ring buffer, the owner-tracking mutex, the dispatch
// layer with its manual clock, listener blocks, and the fake's own guarantees.
#include "CAMutex.h"
#include "CARingBuffer.h"
#include "YqAudioHal.h"
#include "YqDispatch.h"
#include "YqFakeAudioHal.h"
#include "YqHostTime.h"

#include <QtTest>

#include <atomic>
#include <numeric>
#include <thread>

namespace {
// A buffer list over interleaved samples.
struct Frames
{
    // The buffer's byte size comes from the samples, so 2 channels of 16 frames give 32 floats and
    // 128 bytes. The list points into this object's own vector, so a copied Frames would still
    // point at the samples of the original.
    Frames(UInt32 channels, UInt32 frames) : samples(size_t(channels) * frames, 0.0f)
    {
        list.mNumberBuffers = 1;
        list.mBuffers[0] = {channels, UInt32(samples.size() * sizeof(float)), samples.data()};
    }
    std::vector<float> samples;
    AudioBufferList list;
};
} // namespace

// Qt Test runs each private slot as a test of its own, with ringCapacity_data supplying the rows
// for ringCapacity. The ring, mutex and block tests work on local objects, while the manual clock
// and the installed fake are shared by the whole process, which is why cleanup puts them back.
class TestAudioHal : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void ringCapacity_data();
    void ringCapacity();
    void ringStoresAndFetchesBySampleTime();
    void ringRefusesTooMuch();
    void ringMapsChannels();
    void ringGapAndJumpBack();
    void ringWriterAndReaderTogether();
    void mutexTracksItsOwner();
    void unlockerReleasesForAScope();
    void manualClockTimesDelayedWork();
    void serialQueueKeepsOrder();
    void cancelledBlockNeverRuns();
    void blockWaitTimesOut();
    void hostTimeIncreases();
    void listenerBlockRunsOnItsQueue();
    void removedListenerIsNotRunning();

private:
    std::shared_ptr<YqFakeAudioHal> m_hal;
};

// Qt Test calls this after each test function, also when a failed check returned early, so a
// manual clock or a fake backend cannot leak into the next test. The backend is unset before the
// test's own reference to the fake is dropped.
void TestAudioHal::cleanup()
{
    YqDispatch::setManualClock(false);
    YqAudioHal::setBackend(nullptr);
    m_hal.reset();
}

void TestAudioHal::ringCapacity_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("capacity");
    // Capacities are rounded up to a power of two: 10240 lies between 8192 and 16384, so it
    // becomes 16384.
    QTest::newRow("10240 gives 16384") << 10240 << 16384;
    QTest::newRow("a power of two stays") << 8192 << 8192;
    QTest::newRow("1 gives 1") << 1 << 1;
}

void TestAudioHal::ringCapacity()
{
    QFETCH(int, asked);
    QFETCH(int, capacity);
    CARingBuffer ring;
    // Two channels at 8 bytes per frame, which is one 4-byte float for each channel.
    ring.Allocate(2, 8, UInt32(asked));
    QCOMPARE(int(ring.GetCapacityFrames()), capacity);
    // A frame size of 0 or not whole samples gives no storage.
    ring.Allocate(2, 0, UInt32(asked));
    QCOMPARE(ring.GetCapacityFrames(), 0u);
    // Six bytes would be one and a half floats. The ring held storage from the first Allocate, so
    // a capacity of 0 also shows that a refused call leaves no old size behind.
    ring.Allocate(2, 6, UInt32(asked));
    QCOMPARE(ring.GetCapacityFrames(), 0u);
}

void TestAudioHal::ringStoresAndFetchesBySampleTime()
{
    CARingBuffer ring;
    ring.Allocate(2, 8, 64);
    Frames in(2, 16);
    for (size_t i = 0; i < in.samples.size(); ++i)
        in.samples[i] = float(i + 1);
    QCOMPARE(ring.Store(&in.list, 16, 1000), kCARingBufferError_OK);
    SampleTime start = 0, end = 0;
    QCOMPARE(ring.GetTimeBounds(start, end), kCARingBufferError_OK);
    QCOMPARE(start, SampleTime(1000));
    // The end bound is exclusive: 16 frames stored at 1000 cover the times 1000 to 1015.
    QCOMPARE(end, SampleTime(1016));
    // Half inside, half before the stored range: silence for what the ring does not hold.
    Frames out(2, 16);
    // Filled with a value the ring never held, so the zeros expected below must have been written
    // by Fetch and are not left over.
    std::fill(out.samples.begin(), out.samples.end(), 9.0f);
    QCOMPARE(ring.Fetch(&out.list, 16, 992), kCARingBufferError_OK);
    // Output frames 0 to 7 stand for times 992 to 999 and are silent. Frame 8 is time 1000 and
    // gives 1 and 2, and frame 15 ends with sample 16.
    for (int frame = 0; frame < 16; ++frame)
        for (int channel = 0; channel < 2; ++channel)
            QCOMPARE(out.samples[size_t(frame) * 2 + channel], frame < 8 ? 0.0f : float((frame - 8) * 2 + channel + 1));
}

void TestAudioHal::ringRefusesTooMuch()
{
    CARingBuffer ring;
    ring.Allocate(2, 8, 16);
    Frames in(2, 17);
    // One frame more than the 16 the ring holds is refused with an error.
    QCOMPARE(ring.Store(&in.list, 17, 0), kCARingBufferError_TooMuch);
}

void TestAudioHal::ringMapsChannels()
{
    // A 6-channel ring fed by a 2-channel buffer and read into a 2-channel one: no side goes
    // past its buffer (ASan), missing channels are silent.
    CARingBuffer ring;
    ring.Allocate(6, 24, 64);
    Frames in(2, 8);
    for (size_t i = 0; i < in.samples.size(); ++i)
        in.samples[i] = float(i + 1);
    // More frames than the buffer holds: only its own frames are read.
    QCOMPARE(ring.Store(&in.list, 24, 0), kCARingBufferError_OK);
    Frames wide(6, 8);
    QCOMPARE(ring.Fetch(&wide.list, 8, 0), kCARingBufferError_OK);
    // Channels 0 and 1 carry the stored samples, so frame 3 gives 7 and 8, and channels 2 to 5
    // read as zero.
    for (int frame = 0; frame < 8; ++frame)
        for (int channel = 0; channel < 6; ++channel)
            QCOMPARE(wide.samples[size_t(frame) * 6 + channel], channel < 2 ? float(frame * 2 + channel + 1) : 0.0f);
    Frames narrow(2, 8);
    // Asks for 24 frames with room for 8. The fetch must stop at the end of the buffer, and the
    // two channels that fit must equal what was stored.
    QCOMPARE(ring.Fetch(&narrow.list, 24, 0), kCARingBufferError_OK);
    QCOMPARE(narrow.samples, in.samples);
}

void TestAudioHal::ringGapAndJumpBack()
{
    CARingBuffer ring;
    ring.Allocate(1, 4, 64);
    Frames in(1, 4);
    std::fill(in.samples.begin(), in.samples.end(), 1.0f);
    ring.Store(&in.list, 4, 100);
    ring.Store(&in.list, 4, 108); // a gap of 4 frames
    Frames out(1, 12);
    // Reads times 100 to 111 in one go. Times 104 to 107 were never stored and must come out as
    // zeros, not as old ring content.
    ring.Fetch(&out.list, 12, 100);
    QCOMPARE(out.samples, std::vector<float>({1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}));
    // The ring ended at 112, so time 10 lies before everything it holds. The old range is dropped
    // and the bounds become 10 to 14 instead of stretching from 10 to 112.
    ring.Store(&in.list, 4, 10); // back in time: starts over
    SampleTime start = 0, end = 0;
    ring.GetTimeBounds(start, end);
    QCOMPARE(start, SampleTime(10));
    QCOMPARE(end, SampleTime(14));
}

void TestAudioHal::ringWriterAndReaderTogether()
{
    // One writer, one reader, no lock: every frame read is either silence or what was stored
    // at that sample time (ThreadSanitizer checks the rest).
    CARingBuffer ring;
    ring.Allocate(2, 8, 256);
    std::atomic<bool> done{false};
    // The reader only counts mismatches, and the main thread compares the total after the join.
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        Frames out(2, 32);
        while (!done.load()) {
            SampleTime start = 0, end = 0;
            // Until the writer has stored a first full block there are no 32 frames to ask for, so
            // the reader tries again.
            if (ring.GetTimeBounds(start, end) != kCARingBufferError_OK || end - start < 32)
                continue;
            // Takes the newest 32 frames, the ones next to where the writer goes on. The writer
            // may move ahead between reading the bounds and fetching, which is the race under
            // test.
            ring.Fetch(&out.list, 32, end - 32);
            for (int frame = 0; frame < 32; ++frame) {
                const float value = out.samples[size_t(frame) * 2];
                // Each sample holds its own sample time, so a frame from another time is noticed.
                // Zero is accepted as silence. The times stay below 200000, which a float holds
                // exactly.
                if (value != 0.0f && value != float(end - 32 + frame))
                    ++wrong;
            }
        }
    });
    Frames in(2, 32);
    // Stores 6250 blocks into a ring with room for 8 of them, so old frames are overwritten again
    // and again while the reader runs.
    for (SampleTime time = 0; time < 200000; time += 32) {
        for (int frame = 0; frame < 32; ++frame)
            in.samples[size_t(frame) * 2] = in.samples[size_t(frame) * 2 + 1] = float(time + frame);
        ring.Store(&in.list, 32, time);
    }
    // Set before the join, as the reader loops until it sees this flag.
    done = true;
    reader.join();
    QCOMPARE(wrong.load(), 0);
}

void TestAudioHal::mutexTracksItsOwner()
{
    CAMutex mutex("test");
    QVERIFY(mutex.Lock());
    QVERIFY(mutex.IsOwnedByCurrentThread());
    // The false result means the thread already held the mutex, so no second level is counted: the
    // single Unlock below is enough to let the other thread in.
    QVERIFY(!mutex.Lock()); // nested: does not block
    std::atomic<bool> taken{false};
    // Starts as true, so the last check passes only if the other thread really asked and was told
    // it is not the owner.
    std::atomic<bool> ownedThere{true};
    std::thread other([&] {
        ownedThere = mutex.IsOwnedByCurrentThread();
        CAMutex::Locker lock(mutex);
        taken = true;
    });
    // Gives the other thread time to reach its Locker, where it has to stay blocked while this
    // thread holds the mutex.
    QThread::msleep(50);
    QVERIFY(!taken.load());
    mutex.Unlock();
    other.join();
    QVERIFY(taken.load());
    QVERIFY(!ownedThere.load());
}

void TestAudioHal::unlockerReleasesForAScope()
{
    CAMutex mutex("test");
    CAMutex::Locker lock(mutex);
    {
        CAMutex::Unlocker unlocker(mutex);
        QVERIFY(!mutex.IsOwnedByCurrentThread());
        // Another thread takes and releases the mutex while this one waits for it. If the Unlocker
        // had not let go, the join would never return.
        std::thread([&] { CAMutex::Locker inner(mutex); }).join();
    }
    // The end of the inner scope must take the mutex again, since the outer Locker still counts on
    // owning it.
    QVERIFY(mutex.IsOwnedByCurrentThread());
}

void TestAudioHal::manualClockTimesDelayedWork()
{
    YqDispatch::setManualClock(true);
    std::atomic<int> ran{0};
    // The two blocks add 1 and 10, so the total tells which of them ran: 10 means only the 50 ms
    // block, 11 means both.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 500 * NSEC_PER_MSEC), dispatch_get_global_queue(QOS_CLASS_UTILITY, 0),
                   [&] { ran += 1; });
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 50 * NSEC_PER_MSEC),
                   dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [&] { ran += 10; });
    // Real time passes the 50 ms delay here, yet nothing may run, because only advance moves the
    // manual clock.
    QThread::msleep(100);
    QCOMPARE(ran.load(), 0);
    YqDispatch::advance(50 * NSEC_PER_MSEC);
    QVERIFY(YqDispatch::waitIdle());
    QCOMPARE(ran.load(), 10);
    QCOMPARE(YqDispatch::pendingDelayed(), 1);
    // 50 ms and 450 ms add up to the 500 ms of the first block, so it falls due exactly at this
    // step.
    YqDispatch::advance(450 * NSEC_PER_MSEC);
    QVERIFY(YqDispatch::waitIdle());
    QCOMPARE(ran.load(), 11);
}

void TestAudioHal::serialQueueKeepsOrder()
{
    dispatch_queue_t queue = dispatch_queue_create("test", QOS_CLASS_UTILITY);
    std::vector<int> order;
    std::mutex mutex;
    for (int i = 0; i < 100; ++i)
        dispatch_async(queue, [&, i] {
            // The lock keeps the vector intact even if the queue wrongly ran two blocks at once,
            // so such a fault shows as a wrong order. Each block captures its own i by value.
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
        });
    queue.reset(); // the queue drains all the same
    QVERIFY(YqDispatch::waitIdle());
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(order, expected);
}

void TestAudioHal::cancelledBlockNeverRuns()
{
    YqDispatch::setManualClock(true);
    std::atomic<int> ran{0};
    dispatch_block_t block = dispatch_block_create([&] { ++ran; });
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 50 * NSEC_PER_MSEC), dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0),
                   block);
    // Cancelled while still waiting for its time. The clock then moves to 100 ms, past the 50 ms
    // delay, so the block has had its chance to run.
    dispatch_block_cancel(block);
    QVERIFY(dispatch_block_testcancel(block) != 0);
    YqDispatch::advance(100 * NSEC_PER_MSEC);
    // A cancelled block must still count as finished once it is due, or this wait without a limit
    // would hang.
    QCOMPARE(dispatch_block_wait(block, DISPATCH_TIME_FOREVER), 0l);
    QCOMPARE(ran.load(), 0);
}

void TestAudioHal::blockWaitTimesOut()
{
    dispatch_block_t block = dispatch_block_create([] {});
    // The block has not been submitted yet, so the wait can only run out, which gives a nonzero
    // result. The same block can still be submitted and waited for afterwards.
    QVERIFY(dispatch_block_wait(block, dispatch_time(DISPATCH_TIME_NOW, 20 * NSEC_PER_MSEC)) != 0);
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), block);
    QCOMPARE(dispatch_block_wait(block, dispatch_time(DISPATCH_TIME_NOW, 5 * NSEC_PER_SEC)), 0l);
}

void TestAudioHal::hostTimeIncreases()
{
    UInt64 previous = mach_absolute_time();
    for (int i = 0; i < 1000; ++i) {
        const UInt64 now = mach_absolute_time();
        // Strictly greater: two equal readings in a row fail as well.
        QVERIFY(now > previous);
        previous = now;
    }
}

void TestAudioHal::listenerBlockRunsOnItsQueue()
{
    m_hal = YqFakeAudioHal::install();
    const AudioObjectPropertyAddress devices{kAudioHardwarePropertyDevices, kAudioObjectPropertyScopeGlobal, 0};
    dispatch_queue_t queue = dispatch_queue_create("listener", QOS_CLASS_UTILITY);
    std::atomic<int> calls{0};
    auto block = std::make_shared<std::function<void(UInt32, const AudioObjectPropertyAddress*)>>(
        [&](UInt32 count, const AudioObjectPropertyAddress* addresses) {
            if (count == 1 && addresses[0].mSelector == kAudioHardwarePropertyDevices)
                ++calls;
        });
    QCOMPARE(AudioObjectAddPropertyListenerBlock(kAudioObjectSystemObject, &devices, queue, block), 0);
    YqFakeAudioHal::DeviceSpec spec;
    spec.uid = "speakers";
    m_hal->addDevice(spec);
    // The notification is what puts the block on the queue, so it is waited for first and the
    // queue is drained second. The other way round, the count could be read too early.
    QVERIFY(m_hal->waitForNotifications());
    QVERIFY(YqDispatch::waitIdle());
    QCOMPARE(calls.load(), 1);
    // Removal passes the same address, queue and block pointer as the registration did. The second
    // device must then leave the count at 1.
    QCOMPARE(AudioObjectRemovePropertyListenerBlock(kAudioObjectSystemObject, &devices, queue, block), 0);
    spec.uid = "headphones";
    m_hal->addDevice(spec);
    QVERIFY(m_hal->waitForNotifications());
    QVERIFY(YqDispatch::waitIdle());
    QCOMPARE(calls.load(), 1);
}

namespace {
std::atomic<int> slowCalls{0};
std::atomic<bool> slowInside{false};
// Stays inside for 200 ms so that the removal can arrive during the call. The count goes up before
// the flag is cleared, so whoever sees the flag false also sees the finished call counted.
OSStatus slowListener(AudioObjectID, UInt32, const AudioObjectPropertyAddress*, void*)
{
    slowInside = true;
    QThread::msleep(200);
    ++slowCalls;
    slowInside = false;
    return 0;
}
} // namespace

void TestAudioHal::removedListenerIsNotRunning()
{
    m_hal = YqFakeAudioHal::install();
    YqFakeAudioHal::DeviceSpec spec;
    spec.uid = "speakers";
    const AudioObjectID device = m_hal->addDevice(spec);
    const AudioObjectPropertyAddress mute{kAudioDevicePropertyMute, kAudioObjectPropertyScopeOutput, 0};
    QCOMPARE(AudioObjectAddPropertyListener(device, &mute, &slowListener, nullptr), 0);
    AudioObjectSetPropertyValue(device, &mute, YqHalValue(UInt32(1)));
    // Waits until the listener is really running, since a removal before that would not test
    // anything.
    while (!slowInside.load())
        QThread::msleep(1);
    // Removal must not return while the call is still in progress: right after it the flag is
    // false and the call is counted.
    QCOMPARE(AudioObjectRemovePropertyListener(device, &mute, &slowListener, nullptr), 0);
    QVERIFY(!slowInside.load());
    QCOMPARE(slowCalls.load(), 1);
    // Changes the value once more, so a listener that was still registered would raise the count
    // to 2.
    AudioObjectSetPropertyValue(device, &mute, YqHalValue(UInt32(0)));
    QVERIFY(m_hal->waitForNotifications());
    QCOMPARE(slowCalls.load(), 1);
}

QTEST_GUILESS_MAIN(TestAudioHal)
#include "tst_audiohal.moc"
