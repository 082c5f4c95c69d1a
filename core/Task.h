#pragma once

#include "yqyavcore_global.h"

#include <QDateTime>
#include <QList>
#include <QObject>

class QTimer;

namespace YqYavCore {

/// Abstract asynchronous unit of work with an optional time-out.
/// A task reports its end once per run through finished() or failed(code, message).
/// Lives in, and is used from, the thread that owns it.
class YQYAVCORE_EXPORT Task : public QObject
{
    Q_OBJECT
public:
    enum State { Idle = 0, Running = 1, Failed = 2, Finished = 3 };
    Q_ENUM(State)

    /// Failure codes raised by the framework itself.
    enum FailureCode { CancelledCode = 1, TimeoutCode = 4 };

    Task(int id, bool autoDelete, int timeoutMsecs, QObject* parent);
    ~Task() override;

    int id;
    bool autoDelete;
    int priority = 0;
    int state = Idle;
    QTimer* timer = nullptr;
    QDateTime startTime;
    QDateTime endTime;

    int timeout() const;

    /// Takes the entry of @p tasks that is @p object out of the list; false when none is. For
    /// destroyed() slots: the object is already past its Task destructor, so it is compared by
    /// address as a QObject and never cast to Task (QObject is Task's first and only base).
    static bool removeObject(QList<Task*>& tasks, const QObject* object);
    static bool isObject(const Task* task, const QObject* object)
    {
        return task && static_cast<const void*>(task) == static_cast<const void*>(object);
    }

    virtual QString statusMessage() const;
    virtual qint64 elapsedMSecs() const;
    virtual qint64 evaluateTotalMSecs() const;

protected:
    virtual void startImpl() = 0;
    virtual void terminateImpl();
    virtual void onTimeout();

signals:
    void aboutToStart();
    void finished();
    void failed(int code, const QString& message);

public slots:
    void startTimeoutTimer(int msecs);
    void stopTimeoutTimer();
    void start();
    void terminate();

private:
    void onSelfFinished();
    void onSelfFailed(int code, const QString& message);
    void onTimerFired();
    void endRun(State endState);
};

} // namespace YqYavCore
