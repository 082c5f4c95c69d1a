/*
 * Declares a task queue that refills its free places as running tasks end or are destroyed.
 */
#pragma once

#include "yqyavcore_global.h"

#include <QList>
#include <QObject>

namespace YqYavCore {

class Task;

/// Runs tasks with a limit on how many run at once. Does not own its tasks.
class YQYAVCORE_EXPORT TaskManager : public QObject
{
    Q_OBJECT
public:
    explicit TaskManager(QObject* parent);
    TaskManager(int maxRunning, QObject* parent);
    ~TaskManager() override;

    void addTask(Task* task, bool startNow);
    bool startNextTask();
    // Searches the running tasks first, so a running one wins over a waiting one with the same id;
    // null when neither list has it.
    Task* task(int id) const;
    bool terminateTask(int id);
    void terminateTaskImpl(Task* task);
    void terminateTasks();
    void removeTask(Task* task);

    // A live reference: the list changes as tasks start and end, so copy it before a loop that may
    // cause either.
    const QList<Task*>& waitingTaskList() const { return waitingTasks; }
    const QList<Task*>& runningTaskList() const { return runningTasks; }
    int maxRunningTasks() const { return maxRunning; }

public slots:
    void onTaskFinished();
    void onTaskFailed(int code, const QString& message);
    void onTaskDestroyed(QObject* object);

private:
    QList<Task*> waitingTasks;
    QList<Task*> runningTasks;
    int maxRunning;
    bool terminating = false;
};

} // namespace YqYavCore
