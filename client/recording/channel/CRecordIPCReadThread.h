#pragma once
// The reader of one end of the recorder channel: polls its segment every 200 ms on its own
// thread. Everything but the stop flag and the silence counter belongs to that thread.
#include "YqYavOBSMessage.h"

#include <QThread>

#include <atomic>
#include <memory>

class IRecordChannelClock;
class YqPrivateSharedMemory;

class CRecordIPCReadThread : public QThread {
    Q_OBJECT
public:
    static constexpr int kPollMs = 200;
    static constexpr qint64 kSilenceLimit = 100;

    explicit CRecordIPCReadThread(const QString& readKey, QObject* parent = nullptr);
    ~CRecordIPCReadThread() override;

    void setClock(IRecordChannelClock* clock);
    void setStop(bool stop);
    // The recorder's end traces what it passes on and its stop (type and size, never the bytes).
    void setTraced(bool traced) { m_traced = traced; }

    // One pass of the poll loop, without its sleep.
    void pollOnce();
    qint64 silenceCount() const { return m_silence; }

signals:
    // Every message read (heartbeats excepted), every Type_ReadTimeout, and one
    // Type_ShareMemoryError when the read segment is another user's; read thread.
    void sigMessage(YqYavOBSMessage message);

protected:
    void run() override;

private:
    // The silence notice at the end of every poll.
    void endPoll();

    IRecordChannelClock* m_clock;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_silence{0};
    // Attached only to a segment of this user; one another user made is never read.
    std::unique_ptr<YqPrivateSharedMemory> m_sharedMemory;
    qint32 m_lastBadLength = 0;
    bool m_traced = false;
    bool m_refusalReported = false;
    bool m_lockFailureReported = false;
};
