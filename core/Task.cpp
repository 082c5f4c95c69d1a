/*
 * Runs one unit of work as a small state machine. start() stamps the time, arms the time-out and
 * calls startImpl(). A cancel, the timer or the subclass then emits finished() or failed(), and
 * both signals lead back into endRun(), which records the end.
 */
#include "Task.h"

#include <QTimer>

namespace YqYavCore {

Task::Task(int id, bool autoDelete, int timeoutMsecs, QObject* parent)
    : QObject(parent), id(id), autoDelete(autoDelete)
{
    // Connected before an outside listener can be, so with direct connections endRun() has already
    // set the state and end time when others hear the signal.
    connect(this, &Task::finished, this, &Task::onSelfFinished);
    connect(this, &Task::failed, this, &Task::onSelfFailed);
    if (timeoutMsecs > 0)
        startTimeoutTimer(timeoutMsecs);
}

Task::~Task() = default;

bool Task::removeObject(QList<Task*>& tasks, const QObject* object)
{
    for (int i = 0; i < tasks.size(); ++i) {
        if (isObject(tasks.at(i), object)) {
            tasks.removeAt(i);
            return true;
        }
    }
    return false;
}

int Task::timeout() const
{
    return timer ? timer->interval() : -1;
}

QString Task::statusMessage() const
{
    return QString();
}

qint64 Task::elapsedMSecs() const
{
    switch (state) {
    case Idle:
        return 0;
    case Running:
        return startTime.msecsTo(QDateTime::currentDateTime());
    default:
        return startTime.msecsTo(endTime);
    }
}

qint64 Task::evaluateTotalMSecs() const
{
    return 0;
}

void Task::terminateImpl() {}

void Task::onTimeout() {}

void Task::startTimeoutTimer(int msecs)
{
    if (timer)
        timer->stop();
    if (msecs <= 0)
        return;
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &Task::onTimerFired);
    }
    timer->start(msecs);
}

void Task::stopTimeoutTimer()
{
    if (timer)
        timer->stop();
}

void Task::start()
{
    if (state == Running)
        return;
    emit aboutToStart();
    state = Running;
    startTime = QDateTime::currentDateTime();
    // The constructor may have armed the timer long before this; restarting it gives the run its
    // full interval.
    if (timer)
        timer->start(timer->interval());
    // Comes last because the work may end inside this call, and endRun() ignores an end unless the
    // state is Running.
    startImpl();
}

void Task::terminate()
{
    if (state != Running)
        return;
    terminateImpl();
    emit failed(CancelledCode, tr("Cancelled."));
}

void Task::onSelfFinished()
{
    endRun(Finished);
}

void Task::onSelfFailed(int, const QString&)
{
    endRun(Failed);
}

void Task::endRun(State endState)
{
    if (state != Running)
        return;
    stopTimeoutTimer();
    endTime = QDateTime::currentDateTime();
    state = endState;
    // Deferred, because the task is still inside its own signal emission here.
    if (autoDelete)
        deleteLater();
}

void Task::onTimerFired()
{
    stopTimeoutTimer();
    if (state != Running)
        return;
    onTimeout();
    // onTimeout() may have ended the run itself, so the state is checked again.
    if (state == Running)
        emit failed(TimeoutCode, tr("Timeout"));
}

} // namespace YqYavCore
