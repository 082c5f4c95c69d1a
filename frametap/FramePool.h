#pragma once

// The pool of one kind of frame record between the engine's thread and the muxing thread.
//
// Ten records are made on the first frame of a recording and then cycle between the free and
// the ready queue, so no frame allocates (a record's buffer grows only for a larger frame).
// Both queues, the records while a producer fills them, and the first-frame state are guarded
// by the pool's one lock. The producer never waits: without a free record the frame is dropped
// and counted.

#include "PluginLog.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

template <typename Frame>
class FramePool {
public:
    static constexpr int kPoolSize = 10;

    struct Record {
        Frame frame{};
        std::vector<uint8_t> data;
    };

    /// kind and unit name the pool in its log lines ("video", "frame").
    /// logDifferences(first, frame) logs the fields in which a frame differs from the first one.
    FramePool(const char* kind, const char* unit, void (*logDifferences)(const Frame&, const Frame&))
        : m_kind(kind)
        , m_unit(unit)
        , m_logDifferences(logDifferences)
    {
    }
    ~FramePool() { release(); }
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    /// Producer: takes a free record, lets fill(record) copy the frame into record.data and set
    /// record.frame, then rebases the time stamp and queues the record. 0 queued, -1 dropped.
    template <typename Fill>
    int offer(const Frame& frame, size_t bytes, Fill fill)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_started) {
            m_started = true;
            m_baseMs = frame.renderTimeMs;
            m_first = frame;
            for (int i = 0; i < kPoolSize; ++i) {
                auto* record = new Record;
                record->frame = frame;
                record->data.assign(bytes, 0);
                m_pool.push_back(record);
                m_free.push(record);
            }
        }
        if (m_free.empty()) {
            const uint64_t dropped = ++m_dropped;
            if (m_dropLogs++ % 20 == 0)
                YQ_LOG_INFO("No empty %s buf, %s dropped (%llu so far)\n", m_kind, m_unit,
                            static_cast<unsigned long long>(dropped));
            return -1;
        }
        Record* record = m_free.pop();
        m_logDifferences(m_first, frame);
        if (record->data.size() < bytes)
            record->data.resize(bytes);
        fill(*record);
        record->frame.renderTimeMs = frame.renderTimeMs - m_baseMs;
        m_ready.push(record);
        return 0;
    }

    /// Consumer: the oldest filled record, or nullptr. Hand it back with giveBack.
    Record* takeReady()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_ready.empty() ? nullptr : m_ready.pop();
    }
    void giveBack(Record* record)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_free.push(record);
    }
    size_t readyCount()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_ready.size();
    }
    uint64_t dropped() const { return m_dropped.load(); }

    /// Frees every record; the next frame makes a new pool.
    void release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_free.clear();
        m_ready.clear();
        for (Record* record : m_pool)
            delete record;
        m_pool.clear();
    }
    /// Forgets the first frame and the drop count, for the next recording.
    void reset()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_started = false;
        m_baseMs = 0;
        m_dropped = 0;
    }

private:
    // Fixed-capacity FIFO: a pool never holds more than kPoolSize records, so it never allocates.
    class Queue {
    public:
        bool empty() const { return m_count == 0; }
        size_t size() const { return m_count; }
        void push(Record* record)
        {
            m_items[(m_head + m_count) % kPoolSize] = record;
            ++m_count;
        }
        Record* pop()
        {
            Record* record = m_items[m_head];
            m_head = (m_head + 1) % kPoolSize;
            --m_count;
            return record;
        }
        void clear() { m_head = m_count = 0; }

    private:
        std::array<Record*, kPoolSize> m_items{};
        size_t m_head = 0;
        size_t m_count = 0;
    };

    const char* const m_kind;
    const char* const m_unit;
    void (*const m_logDifferences)(const Frame&, const Frame&);

    std::mutex m_lock;
    Queue m_free;
    Queue m_ready;
    std::vector<Record*> m_pool;
    bool m_started = false;
    int64_t m_baseMs = 0;
    Frame m_first{};
    std::atomic<uint64_t> m_dropped{0};
    int m_dropLogs = 0;  // thins the drop lines: the 1st, 21st, 41st ... drop
};
