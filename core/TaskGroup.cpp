/*
 * Runs sub tasks one at a time from a list kept sorted by priority. When the current one ends or
 * is destroyed, forget() clears it and emits goon(), which brings startNextTask() round again; an
 * empty list there finishes the group. A failure ends the group at once unless continueOnFailure
 * is set. The terminating flag keeps forget() from touching the list while it is being torn down.
 */
#include "TaskGroup.h"

namespace YqYavCore {

TaskGroup::TaskGroup(int id, bool autoDelete, int timeoutMsecs, QObject* parent)
    : Task(id, autoDelete, timeoutMsecs, parent)
{
    qRegisterMetaType<YqYavCore::Task*>("YqYavCore::Task*");
    // Queued, so the next sub task starts after the ended one has returned from its signal, and
    // many sub tasks that end at once do not nest ever deeper calls.
    connect(this, &TaskGroup::goon, this, &TaskGroup::startNextTask, Qt::QueuedConnection);
}

TaskGroup::~TaskGroup()
{
    terminating = true;
    while (!waitingTasks.isEmpty()) {
        Task* t = waitingTasks.takeLast();
        if (t->autoDelete) {
            disconnect(t, nullptr, this, nullptr);
            delete t;
        }
    }
}

void TaskGroup::append(Task* task)
{
    if (!task)
        return;
    int at = waitingTasks.size();
    // Stops at the first entry of strictly lower priority, so equal priorities keep their order of
    // arrival: adding a 3 to 5, 3, 1 puts it third, before the 1.
    for (int i = 0; i < waitingTasks.size(); ++i) {
        if (waitingTasks.at(i)->priority < task->priority) {
            at = i;
            break;
        }
    }
    waitingTasks.insert(at, task);
    connect(task, &Task::finished, this, &TaskGroup::onTaskFinished);
    connect(task, &Task::failed, this, &TaskGroup::onTaskFailed);
    connect(task, &QObject::destroyed, this, &TaskGroup::onTaskDestroyed);
}

void TaskGroup::startImpl()
{
    startNextTask();
}

void TaskGroup::startNextTask()
{
    // This slot is public and also reached by queued calls, so it can be entered while a sub task
    // runs and must not start a second one.
    if (currentTask)
        return;
    if (waitingTasks.isEmpty()) {
        emit finished();
        return;
    }
    currentTask = waitingTasks.takeFirst();
    emit subTaskAboutToStart(currentTask);
    currentTask->start();
}

void TaskGroup::onTaskFinished()
{
    Task* t = qobject_cast<Task*>(sender());
    if (!t)
        return;
    const qint64 total = t->evaluateTotalMSecs();
    removeTask(t);
    // Moves the estimate from the live sub tasks to the finished sum, which keeps
    // evaluateTotalMSecs() steady: 300 finished plus a current 200 is 500 before and after.
    finishedMSecs += total;
}

void TaskGroup::onTaskFailed(int code, const QString& message)
{
    Task* t = qobject_cast<Task*>(sender());
    if (!t)
        return;
    const qint64 total = t->evaluateTotalMSecs();
    if (continueOnFailure) {
        removeTask(t);
        finishedMSecs += total;
        return;
    }
    // The links are cut before failed() is emitted, so later signals from the failing or waiting
    // sub tasks cannot move the ended group on.
    disconnect(t, nullptr, this, nullptr);
    for (Task* waiting : qAsConst(waitingTasks))
        disconnect(waiting, nullptr, this, nullptr);
    waitingTasks.clear();
    if (currentTask == t)
        currentTask = nullptr;
    finishedMSecs += total;
    emit failed(code, failureMessage.isEmpty() ? message : failureMessage);
}

void TaskGroup::onTaskDestroyed(QObject* object)
{
    forget(object);
}

void TaskGroup::removeTask(Task* task)
{
    if (!task)
        return;
    disconnect(task, nullptr, this, nullptr);
    if (terminating)
        return;
    forget(task);
}

void TaskGroup::forget(const QObject* task)
{
    if (terminating || !task)
        return;
    Task::removeObject(waitingTasks, task);
    // Only the loss of the running sub task moves the group on: a waiting one taken out must
    // neither start an idle group nor end a running one twice.
    if (Task::isObject(currentTask, task)) {
        currentTask = nullptr;
        emit goon();
    }
}

QString TaskGroup::statusMessage() const
{
    if (!groupStatusMessage.isEmpty())
        return groupStatusMessage;
    return currentTask ? currentTask->statusMessage() : QString();
}

qint64 TaskGroup::elapsedMSecs() const
{
    qint64 sum = 0;
    for (Task* t : waitingTasks)
        if (t->state != Idle)
            sum += t->elapsedMSecs();
    if (currentTask)
        sum += currentTask->elapsedMSecs();
    return sum;
}

qint64 TaskGroup::evaluateTotalMSecs() const
{
    qint64 sum = finishedMSecs;
    for (Task* t : waitingTasks)
        sum += t->evaluateTotalMSecs();
    if (currentTask)
        sum += currentTask->evaluateTotalMSecs();
    return sum;
}

void TaskGroup::terminateImpl()
{
    terminating = true;
    const QList<Task*> waiting = waitingTasks;
    for (Task* t : waiting)
        t->terminate();
    waitingTasks.clear();
    terminating = false;
    currentTask = nullptr;
}

} // namespace YqYavCore
