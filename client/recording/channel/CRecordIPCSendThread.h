#pragma once
// The writer of one end of the recorder channel. Its owner moves it to a plain QThread and
// talks to it only through queued calls of onReceiveSendMessage; the queues, the segment and
// m_lastSentMess belong to that worker thread. The stop flag is the one member written from
// the owner's thread.
#include "YqYavOBSMessage.h"

#include <QList>
#include <QThread>

#include <atomic>
#include <memory>

class IRecordChannelClock;
class QTimer;
class YqPrivateSharedMemory;

class CRecordIPCSendThread : public QThread {
    Q_OBJECT
public:
    static constexpr int kQueueLimit = 50;
    static constexpr int kHeartbeatMs = 1000;
    static constexpr int kPacingMs = 200;
    static constexpr qint64 kGiveUpSeconds = 9;

    explicit CRecordIPCSendThread(const QString& writeKey, QObject* parent = nullptr);
    ~CRecordIPCSendThread() override;

    void setClock(IRecordChannelClock* clock);
    // On true, the worker also stops its heartbeat and says it has stopped (on its own thread).
    void setStop(bool stop);
    // The recorder's end traces what it writes and its stop (type and size, never the bytes).
    void setTraced(bool traced) { m_traced = traced; }

    // Worker-thread state, for tests that drive the worker on their own thread.
    int queuedCount(int queue) const;
    bool hasSegment() const;

signals:
    // Notices raised at this end: an undelivered message (Type_Response) or a segment that
    // can't be made (Type_ShareMemoryError). Emitted on the worker thread.
    void sigLocalMessage(YqYavOBSMessage message);

public slots:
    void onStart();
    void onReceiveSendMessage(YqYavOBSMessage message);
    void onSendMessage();
    void onSendTimerTimeout();

private:
    void giveUpLastSent();
    void scheduleSend();
    void reportSegmentError(const QString& error);

    const QString m_key;
    IRecordChannelClock* m_clock;
    std::atomic<bool> m_stop{false};
    // This user's own segment: made exclusively (0600), or an existing one of this user; never
    // one another user made first.
    std::unique_ptr<YqPrivateSharedMemory> m_sharedMemory;
    QTimer* m_heartbeat = nullptr;
    QList<YqYavOBSMessage> m_queues[3];
    YqYavOBSMessage m_lastSentMess;
    bool m_sendScheduled = false;
    bool m_traced = false;
};
