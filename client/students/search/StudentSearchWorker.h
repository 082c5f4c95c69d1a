#pragma once
// The roster's name search on a thread of its own. A run works on a snapshot the GUI thread took
// (the fields it matches and a guarded pointer per record, made on the GUI thread), never on the
// roster's records, and hands its result back by a queued signal that carries the run number; the
// receiver drops all but the newest run. Interruption is tested before each group. The
// destructor interrupts and waits; nothing blocks on the GUI thread, so the two never wait for
// each other.
#include "YqUserInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <mutex>

class QThread;

class StudentSearchWorker : public QObject
{
    Q_OBJECT
public:
    struct Entry {
        QString name;
        QString tutorId;
        bool online = false;
        bool robot = false;
        QPointer<YqUserInfo> record;
    };
    struct Request {
        QString text;
        bool finished = false;
        // Who searches: a teacher finds everybody, a tutor only students whose tutor he is.
        bool teacher = false;
        bool tutor = false;
        QString selfId;
        QVector<QVector<Entry>> groups;
        int run = 0;
    };

    explicit StudentSearchWorker(QObject* parent = nullptr);
    ~StudentSearchWorker() override;

    // The matches of a request; stops early (with what it has) once interrupted() says so.
    static QList<QPointer<YqUserInfo>> match(const Request& request, const std::function<bool()>& interrupted);

    bool isRunning() const;
    // Starts a run on the idle thread; false while a run is still going on.
    bool start(Request request);
    // Asks the running search to stop at the next group.
    void interrupt();
    QThread* searchThread() const;
    // The run's body returned: the thread is only finishing.
    bool isFinishing() const;
    int runsStarted() const { return m_runsStarted; }
    // The result a run left (and its run number in @p run); empty with run 0 when none is there.
    QList<QPointer<YqUserInfo>> takeResult(int& run);

signals:
    // From the search thread, for a queued receiver, once a run left its result; not sent for an
    // interrupted run. It carries nothing: the result is handed over under a lock of our own.
    void completed();

private:
    class Thread;
    Thread* m_thread;
    int m_runsStarted = 0;
    std::mutex m_resultLock;
    QList<QPointer<YqUserInfo>> m_result;
    int m_resultRun = 0;
};
