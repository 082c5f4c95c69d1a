/*
 * Queues tasks and starts them in order of arrival while fewer than maxRunning are running.
 * addTask() listens for the task's end or destruction; the slots then take it off its list and, if
 * it was running, pull in the next through startNextTask(). The terminating flag holds these steps
 * back while terminateTasks() empties both lists itself.
 */
#include "TaskManager.h"

#include "Task.h"

namespace YqYavCore {

TaskManager::TaskManager(QObject* parent) : TaskManager(1, parent) {}

TaskManager::TaskManager(int maxRunning, QObject* parent)
    : QObject(parent), maxRunning(maxRunning > 0 ? maxRunning : 1)
{
}

TaskManager::~TaskManager()
{
    terminateTasks();
}

void TaskManager::addTask(Task* task, bool startNow)
{
    if (!task || waitingTasks.contains(task) || runningTasks.contains(task))
        return;
    connect(task, &Task::finished, this, &TaskManager::onTaskFinished);
    connect(task, &Task::failed, this, &TaskManager::onTaskFailed);
    connect(task, &QObject::destroyed, this, &TaskManager::onTaskDestroyed);
    if (startNow) {
        // Listed before start(), because the task may end inside that call and removeTask() must
        // find it. This path skips the maxRunning check, but the task still counts against the
        // limit for queued ones.
        runningTasks.append(task);
        task->start();
    } else {
        waitingTasks.append(task);
        startNextTask();
    }
}

bool TaskManager::startNextTask()
{
    if (terminating || waitingTasks.isEmpty() || runningTasks.size() >= maxRunning)
        return false;
    Task* next = waitingTasks.takeFirst();
    runningTasks.append(next);
    next->start();
    return true;
}

Task* TaskManager::task(int id) const
{
    for (Task* t : runningTasks)
        if (t->id == id)
            return t;
    for (Task* t : waitingTasks)
        if (t->id == id)
            return t;
    return nullptr;
}

bool TaskManager::terminateTask(int id)
{
    Task* found = task(id);
    if (!found)
        return false;
    terminateTaskImpl(found);
    return true;
}

void TaskManager::terminateTaskImpl(Task* task)
{
    if (!task)
        return;
    task->terminate();
    // A running task has normally left through onTaskFailed() by now; a waiting one ignores
    // terminate() and is taken out here. It never reaches endRun() either, which is why deletion
    // is requested below; a repeated deleteLater() has no further effect.
    removeTask(task);
    if (task->autoDelete)
        task->deleteLater();
}

void TaskManager::terminateTasks()
{
    terminating = true;
    for (QList<Task*>* list : {&waitingTasks, &runningTasks}) {
        while (!list->isEmpty()) {
            Task* t = list->takeLast();
            t->terminate();
            if (t->autoDelete)
                t->deleteLater();
        }
    }
    terminating = false;
    // Slots called during the loops above may have queued new tasks, which startNextTask() refused
    // while the flag was set.
    while (!waitingTasks.isEmpty() && startNextTask()) {
    }
}

void TaskManager::removeTask(Task* task)
{
    if (!task || terminating)
        return;
    disconnect(task, nullptr, this, nullptr);
    if (runningTasks.removeOne(task)) {
        startNextTask();
        return;
    }
    waitingTasks.removeOne(task);
}

void TaskManager::onTaskFinished()
{
    removeTask(qobject_cast<Task*>(sender()));
}

void TaskManager::onTaskFailed(int, const QString&)
{
    removeTask(qobject_cast<Task*>(sender()));
}

void TaskManager::onTaskDestroyed(QObject* object)
{
    if (!object || terminating)
        return;
    if (Task::removeObject(runningTasks, object)) {
        startNextTask();
        return;
    }
    Task::removeObject(waitingTasks, object);
}

} // namespace YqYavCore
