#pragma once
// Starts, wires and stops one end's channel threads (and, at the client's end, the recorder
// library). Lives on its owner's thread (the GUI thread); the threads it starts own
// themselves once started and are only stopped and waited for here.
#include "YqYavOBSMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class CRecordIPCReadThread;
class CRecordIPCSendThread;
class IRecordChannelClock;
class QThread;

enum class RecordChannelEnd { Client, Recorder };

class CYqYavOBSManager : public QObject {
    Q_OBJECT
public:
    // The recorder library's entry, StartRecordProgram(argc, argv).
    using RecorderEntry = std::function<int(int argc, char** argv)>;
    // Installed once per process by whoever links the recorder library (tests: a double).
    static void setRecorderEntry(RecorderEntry entry);
    // Whether the recorder's log level is "info" (else "error"); at the client's end.
    using LogOpenQuery = std::function<bool()>;
    static void setRecorderLogOpenQuery(LogOpenQuery query);

    // How long the destructor waits for each stopping thread.
    static constexpr unsigned long kStopWaitMs = 5000;

    CYqYavOBSManager(RecordChannelEnd end, qint64 channelOwnerPid, QObject* parent = nullptr);
    ~CYqYavOBSManager() override;

    void setClock(IRecordChannelClock* clock);

    void startOBS();
    void quitOBS();
    void sendMessage(const YqYavOBSMessage& message);
    void StartRecordProgramThread(int logLevel);
    static QByteArray logLevelWord(int logLevel);

    bool isStarted() const { return m_started; }
    QString writeKey() const { return m_writeKey; }
    QString readKey() const { return m_readKey; }

signals:
    void sigSendMessageToThread(YqYavOBSMessage message);
    // Every message for this end's listeners: read from the peer (owner's thread) and the
    // send worker's local notices (worker thread).
    void sigChannelMessage(YqYavOBSMessage message);

public slots:
    void onReceivedMessage(YqYavOBSMessage message);

private:
    const RecordChannelEnd m_end;
    const QString m_writeKey;
    const QString m_readKey;
    IRecordChannelClock* m_clock = nullptr;
    bool m_started = false;
    QPointer<CRecordIPCReadThread> m_readThread;
    QPointer<QThread> m_workerThread;
    QPointer<CRecordIPCSendThread> m_sendWorker;
    // Threads asked to stop and not yet gone: waited for when the manager goes.
    QList<QPointer<QThread>> m_stopping;
};
