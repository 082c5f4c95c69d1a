#pragma once

#include "Task.h"

#include <QList>

namespace YqYavCore {

/// A task made of sub-tasks that run one after another, higher priority first.
class YQYAVCORE_EXPORT TaskGroup : public Task
{
    Q_OBJECT
public:
    TaskGroup(int id, bool autoDelete, int timeoutMsecs, QObject* parent);
    ~TaskGroup() override;

    void append(Task* task);
    void removeTask(Task* task);

    QString statusMessage() const override;
    qint64 elapsedMSecs() const override;
    qint64 evaluateTotalMSecs() const override;

    const QList<Task*>& waitingSubTasks() const { return waitingTasks; }
    Task* currentSubTask() const { return currentTask; }

    bool continueOnFailure = false;
    QString groupStatusMessage;
    QString failureMessage;

signals:
    void subTaskAboutToStart(YqYavCore::Task* task);
    void goon();

public slots:
    void startNextTask();
    void onTaskFinished();
    void onTaskFailed(int code, const QString& message);
    void onTaskDestroyed(QObject* object);

protected:
    void startImpl() override;
    void terminateImpl() override;

private:
    // By address: also called for a sub task that is already destroyed.
    void forget(const QObject* task);

    QList<Task*> waitingTasks;
    Task* currentTask = nullptr;
    bool terminating = false;
    qint64 finishedMSecs = 0;
};

} // namespace YqYavCore

Q_DECLARE_METATYPE(YqYavCore::Task*)
