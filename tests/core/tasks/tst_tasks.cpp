/*
 * Drives the task classes with a hand-controlled task: each test starts it, ends it by emitting
 * its signals, then reads back state, lists and signal counts. The first cases cover a single Task
 * and its time-out, the next TaskManager and its limit on running tasks, the last TaskGroup and
 * FunctionTask. The manager reacts to an end inside the emitting call, so its effects are checked
 * straight away. A group starts its next subtask from the event loop, so those checks need
 * QTRY_COMPARE or qWait. Stack tasks are mostly declared after their manager or group and so are
 * destroyed first, while the holder still lists them.
 */
#include "FunctionTask.h"
#include "TaskGroup.h"
#include "TaskManager.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace YqYavCore;

namespace {

// A task that ends only when the test says so.
class ManualTask : public Task
{
    Q_OBJECT
public:
    // A time-out of 0 leaves the task without a timer. Tasks on the stack must keep autoDelete
    // false, because an auto-deleting task is deleted after its end.
    explicit ManualTask(int id, bool autoDelete = false, int timeoutMsecs = 0, QObject* parent = nullptr)
        : Task(id, autoDelete, timeoutMsecs, parent)
    {
    }
    // Counts calls that got through to startImpl(), so a start() that the base class ignores does
    // not show up here.
    int starts = 0;
    int terminations = 0;
    int timeouts = 0;
    // When set, onTimeout() ends the task itself before returning, which shows whether the base
    // class still fails a task that has already ended.
    bool finishOnTimeout = false;
    qint64 total = 0;

    // Only emits the signal. State, end time and timer are left to Task's reaction to its own
    // signals, so this can also be called on an idle task to check that nothing happens.
    void finish() { emit finished(); }
    void fail(int code, const QString& text) { emit failed(code, text); }
    qint64 evaluateTotalMSecs() const override { return total; }

protected:
    // Returns without ending anything, so the task stays Running until finish(), fail(),
    // terminate() or a time-out.
    void startImpl() override { ++starts; }
    void terminateImpl() override { ++terminations; }
    void onTimeout() override
    {
        ++timeouts;
        if (finishOnTimeout)
            emit finished();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is no test
// itself: it fills the rows for the slot of the same name, which then runs once per row.
class TestTasks : public QObject
{
    Q_OBJECT
private slots:
    void taskStartsOnceWhileRunning();
    void taskEndStates_data();
    void taskEndStates();
    void taskSignalWhileIdleChangesNothing();
    void terminateOnlyWhileRunning();
    void timeoutFailsWithCode4();
    void timeoutHandledByTaskDoesNotFail();
    void timeoutCountsFromStart();
    void timeoutWithoutTimer();
    void elapsedOfIdleTaskIsZero();
    void autoDeleteDeletesAfterEnd();
    void restartAfterEnd();

    void managerLimit_data();
    void managerLimit();
    void managerStartsNextWhenOneEnds_data();
    void managerStartsNextWhenOneEnds();
    void managerAddTwiceKeepsOneEntry();
    void managerStartNowPassesLimit();
    void managerTerminateTask();
    void managerTerminateTasks();
    void managerFindsRunningBeforeWaiting();

    void groupRunsInOrderAndFinishes();
    void groupOrdersByPriority();
    void groupStopsAtFailingSubTask();
    void groupContinuesOnFailureWhenAsked();
    void groupWithoutSubTasksFinishesAtOnce();
    void groupSumsTotalTime();
    void groupTerminateDropsWaiting();
    void groupDestructorDeletesAutoDeleteWaiting();
    void groupForgetsDestroyedSubTask();
    void destroyedWaitingTasksAreForgotten();

    void functionTaskCallsAndFinishes();
};

void TestTasks::taskStartsOnceWhileRunning()
{
    ManualTask task(1);
    QSignalSpy about(&task, &Task::aboutToStart);
    task.start();
    // The second start() must be ignored as a whole: neither aboutToStart nor startImpl() may come
    // again.
    task.start();
    QCOMPARE(task.starts, 1);
    QCOMPARE(about.count(), 1);
    QCOMPARE(task.state, int(Task::Running));
    QVERIFY(task.startTime.isValid());
}

void TestTasks::taskEndStates_data()
{
    QTest::addColumn<bool>("succeed");
    QTest::addColumn<int>("state");
    QTest::newRow("finished") << true << int(Task::Finished);
    QTest::newRow("failed") << false << int(Task::Failed);
}

void TestTasks::taskEndStates()
{
    QFETCH(bool, succeed);
    QFETCH(int, state);
    // One second is long enough not to run out during the test, yet gives the task a timer whose
    // stopping can be checked. A timer left active could time out a task that has already ended.
    ManualTask task(1, false, 1000);
    task.start();
    QVERIFY(task.timer->isActive());
    succeed ? task.finish() : task.fail(7, QStringLiteral("bad"));
    QCOMPARE(task.state, state);
    QVERIFY(!task.timer->isActive());
    QVERIFY(task.endTime.isValid());
    // Both times may fall in the same millisecond, so equality has to pass.
    QVERIFY(task.endTime >= task.startTime);
}

void TestTasks::taskSignalWhileIdleChangesNothing()
{
    ManualTask task(1);
    // The signal is emitted while the task is Idle, so Task must not take it for an end: no new
    // state and no end time.
    task.finish();
    QCOMPARE(task.state, int(Task::Idle));
    QVERIFY(!task.endTime.isValid());
}

void TestTasks::terminateOnlyWhileRunning()
{
    ManualTask task(1);
    QSignalSpy failed(&task, &Task::failed);
    task.terminate();
    QCOMPARE(task.terminations, 0);
    QCOMPARE(failed.count(), 0);
    task.start();
    task.terminate();
    QCOMPARE(task.terminations, 1);
    QCOMPARE(failed.count(), 1);
    // terminateImpl() of ManualTask only counts, so code 1 and the text come from the base class.
    QCOMPARE(failed.at(0).at(0).toInt(), 1);
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("Cancelled."));
    QCOMPARE(task.state, int(Task::Failed));
}

void TestTasks::timeoutFailsWithCode4()
{
    ManualTask task(1, false, 50);
    QSignalSpy failed(&task, &Task::failed);
    task.start();
    // 2000 ms is only the upper bound; wait() returns as soon as the signal comes, here after
    // about 50 ms.
    QVERIFY(failed.wait(2000));
    QCOMPARE(task.timeouts, 1);
    QCOMPARE(failed.at(0).at(0).toInt(), 4);
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("Timeout"));
    QCOMPARE(task.state, int(Task::Failed));
}

void TestTasks::timeoutHandledByTaskDoesNotFail()
{
    ManualTask task(1, false, 30);
    task.finishOnTimeout = true;
    QSignalSpy failed(&task, &Task::failed);
    QSignalSpy finished(&task, &Task::finished);
    task.start();
    QVERIFY(finished.wait(2000));
    // onTimeout() has already finished the task, so the base class must not add its own failure
    // with code 4.
    QCOMPARE(failed.count(), 0);
    QCOMPARE(task.state, int(Task::Finished));
}

void TestTasks::timeoutCountsFromStart()
{
    // Made with a 200 ms time-out and started 400 ms later: the time-out still counts from the start.
    ManualTask task(1, false, 200);
    QTest::qWait(400);
    QCOMPARE(task.timeouts, 0);
    QCOMPARE(task.state, int(Task::Idle));
    QSignalSpy failed(&task, &Task::failed);
    QElapsedTimer clock;
    clock.start();
    task.start();
    QVERIFY(failed.wait(2000));
    // The bound of 150 leaves 50 ms of slack for an early timer. A timer running since
    // construction would already have fired during the 400 ms wait.
    QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(task.timeouts, 1);
}

void TestTasks::timeoutWithoutTimer()
{
    ManualTask task(1);
    QCOMPARE(task.timeout(), -1);
    QVERIFY(!task.timer);
    // A time-out of 0 must not create a timer, while 300 creates one on a task that was made
    // without it.
    task.startTimeoutTimer(0);
    QVERIFY(!task.timer);
    task.startTimeoutTimer(300);
    QCOMPARE(task.timeout(), 300);
}

void TestTasks::elapsedOfIdleTaskIsZero()
{
    ManualTask task(1);
    QCOMPARE(task.elapsedMSecs(), qint64(0));
    task.start();
    QTest::qWait(30);
    task.finish();
    const qint64 elapsed = task.elapsedMSecs();
    // Asks for 20 ms after a 30 ms wait, to allow for timer inaccuracy.
    QVERIFY(elapsed >= 20);
    QTest::qWait(30);
    // After the end the value is frozen: another 30 ms of waiting must not add to it.
    QCOMPARE(task.elapsedMSecs(), elapsed);
}

void TestTasks::autoDeleteDeletesAfterEnd()
{
    QPointer<ManualTask> task = new ManualTask(1, true);
    task->start();
    task->finish();
    QVERIFY(task);   // deferred
    // QTRY_VERIFY runs the event loop, where the deferred deletion happens; QPointer turns null
    // once the object is gone.
    QTRY_VERIFY(!task);
}

void TestTasks::restartAfterEnd()
{
    ManualTask task(1);
    task.start();
    task.fail(3, QString());
    // An ended task, here a failed one, may be started again and returns to Running.
    task.start();
    QCOMPARE(task.starts, 2);
    QCOMPARE(task.state, int(Task::Running));
}

void TestTasks::managerLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("running");
    // Limits below 1 are raised to 1, since a manager with no places could never start a waiting
    // task.
    QTest::newRow("zero means one") << 0 << 1;
    QTest::newRow("negative means one") << -3 << 1;
    QTest::newRow("two") << 2 << 2;
}

void TestTasks::managerLimit()
{
    QFETCH(int, limit);
    QFETCH(int, running);
    TaskManager manager(limit, nullptr);
    ManualTask a(1), b(2), c(3);
    // With false the task waits when the limit is reached. With limit 2, a and b run and c waits,
    // so the lists hold 2 and 3 - 2 = 1.
    manager.addTask(&a, false);
    manager.addTask(&b, false);
    manager.addTask(&c, false);
    QCOMPARE(manager.runningTaskList().size(), running);
    QCOMPARE(manager.waitingTaskList().size(), 3 - running);
    QCOMPARE(a.starts + b.starts + c.starts, running);
}

void TestTasks::managerStartsNextWhenOneEnds_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("finishes") << 0;
    QTest::newRow("fails") << 1;
    QTest::newRow("is destroyed") << 2;
}

void TestTasks::managerStartsNextWhenOneEnds()
{
    QFETCH(int, how);
    TaskManager manager(2, nullptr);
    // On the heap because one row deletes it while it runs; the other rows delete it at the end of
    // the test.
    auto* a = new ManualTask(1);
    ManualTask b(2), c(3);
    manager.addTask(a, false);
    manager.addTask(&b, false);
    manager.addTask(&c, false);
    QCOMPARE(c.starts, 0);
    if (how == 0)
        a->finish();
    else if (how == 1)
        a->fail(9, QStringLiteral("x"));
    else
        delete a;
    // The end of a leaves one of the two places free, and c must have taken it before the call
    // that ended a returns, without any event loop.
    QCOMPARE(c.starts, 1);
    QCOMPARE(manager.runningTaskList().size(), 2);
    QVERIFY(manager.waitingTaskList().isEmpty());
    if (how != 2)
        delete a;
}

void TestTasks::managerAddTwiceKeepsOneEntry()
{
    TaskManager manager(1, nullptr);
    ManualTask a(1), b(2);
    manager.addTask(&a, false);
    manager.addTask(&b, false);
    // Adding a waiting task again must not queue it twice, and adding the running one again must
    // not queue it at all.
    manager.addTask(&b, false);
    manager.addTask(&a, false);
    QCOMPARE(manager.waitingTaskList().size(), 1);
    QCOMPARE(manager.runningTaskList().size(), 1);
    // One set of connections: a single end starts the next task once and leaves nothing behind.
    a.finish();
    QCOMPARE(b.starts, 1);
    QCOMPARE(manager.runningTaskList(), QList<Task*>{&b});
    QVERIFY(manager.waitingTaskList().isEmpty());
}

void TestTasks::managerStartNowPassesLimit()
{
    TaskManager manager(1, nullptr);
    ManualTask a(1), b(2), c(3);
    manager.addTask(&a, false);
    manager.addTask(&b, true);
    QCOMPARE(b.starts, 1);
    QCOMPARE(manager.runningTaskList().size(), 2);
    manager.addTask(&c, false);
    // The end of a leaves one running task, which still fills the limit of 1. Only when b ends as
    // well does the count drop to 0 and c start.
    a.finish();
    QCOMPARE(c.starts, 0);   // b still counts against the limit
    b.finish();
    QCOMPARE(c.starts, 1);
}

void TestTasks::managerTerminateTask()
{
    TaskManager manager(1, nullptr);
    ManualTask a(1), b(2);
    manager.addTask(&a, false);
    manager.addTask(&b, false);
    QVERIFY(!manager.terminateTask(42));
    // The waiting task goes first: ending task 1 earlier would free the place and start b. A
    // waiting task is dropped without terminateImpl(), and the call still returns true.
    QVERIFY(manager.terminateTask(2));
    QCOMPARE(b.starts, 0);
    QCOMPARE(b.terminations, 0);
    QVERIFY(manager.waitingTaskList().isEmpty());
    QVERIFY(manager.terminateTask(1));
    QCOMPARE(a.terminations, 1);
    QCOMPARE(a.state, int(Task::Failed));
    QVERIFY(manager.runningTaskList().isEmpty());
}

void TestTasks::managerTerminateTasks()
{
    TaskManager manager(1, nullptr);
    QPointer<ManualTask> a = new ManualTask(1, true);
    QPointer<ManualTask> b = new ManualTask(2, true);
    manager.addTask(a, false);
    manager.addTask(b, false);
    QSignalSpy failedA(a.data(), &Task::failed);
    // The place freed by the end of a must not go to b, although b was waiting for it.
    manager.terminateTasks();
    QCOMPARE(failedA.count(), 1);
    QCOMPARE(b->starts, 0);   // a waiting task is dropped, never started
    QVERIFY(manager.runningTaskList().isEmpty());
    QVERIFY(manager.waitingTaskList().isEmpty());
    // Both go, including b, which never ran: dropping an auto-delete task from the queue also
    // deletes it.
    QTRY_VERIFY(!a && !b);
}

void TestTasks::managerFindsRunningBeforeWaiting()
{
    TaskManager manager(1, nullptr);
    // Ids need not be unique. Both tasks have id 5, and the lookup must return the running one.
    ManualTask waiting(5), running(5);
    manager.addTask(&running, false);
    manager.addTask(&waiting, false);
    QCOMPARE(manager.task(5), &running);
    QCOMPARE(manager.task(6), nullptr);
}

void TestTasks::groupRunsInOrderAndFinishes()
{
    TaskGroup group(1, false, 0, nullptr);
    ManualTask a(1), b(2);
    group.append(&a);
    group.append(&b);
    QSignalSpy about(&group, &TaskGroup::subTaskAboutToStart);
    QSignalSpy finished(&group, &Task::finished);
    group.start();
    QCOMPARE(a.starts, 1);
    QCOMPARE(b.starts, 0);
    a.finish();
    QCOMPARE(b.starts, 0);   // the next one starts from the event loop
    QTRY_COMPARE(b.starts, 1);
    b.finish();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(about.count(), 2);
    // The second emission of subTaskAboutToStart must carry b.
    QCOMPARE(about.at(1).at(0).value<Task*>(), static_cast<Task*>(&b));
    QCOMPARE(group.state, int(Task::Finished));
}

void TestTasks::groupOrdersByPriority()
{
    TaskGroup group(1, false, 0, nullptr);
    ManualTask low(1), high(2), mid1(3), mid2(4);
    high.priority = 5;
    mid1.priority = 2;
    mid2.priority = 2;
    group.append(&low);
    group.append(&mid1);
    group.append(&high);
    // Equal priorities keep the order of appending: mid2 goes behind mid1 but ahead of low, whose
    // priority was left at its default.
    group.append(&mid2);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(group.waitingSubTasks(), (QList<Task*>{&high, &mid1, &mid2, &low}));
}

void TestTasks::groupStopsAtFailingSubTask()
{
    TaskGroup group(1, false, 0, nullptr);
    ManualTask a(1), b(2), c(3);
    group.append(&a);
    group.append(&b);
    group.append(&c);
    QSignalSpy failed(&group, &Task::failed);
    group.start();
    a.finish();
    QTRY_COMPARE(b.starts, 1);
    b.fail(17, QStringLiteral("sub failed"));
    // The group fails within the emitting call and passes on the subtask's code and text
    // unchanged.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), 17);
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("sub failed"));
    // Gives a wrongly queued start of c time to run before the check.
    QTest::qWait(20);
    QCOMPARE(c.starts, 0);
    QCOMPARE(group.state, int(Task::Failed));
}

void TestTasks::groupContinuesOnFailureWhenAsked()
{
    TaskGroup group(1, false, 0, nullptr);
    // With this set, a failed subtask counts as done: b still runs and the group ends as finished.
    group.continueOnFailure = true;
    ManualTask a(1), b(2);
    group.append(&a);
    group.append(&b);
    QSignalSpy finished(&group, &Task::finished);
    group.start();
    a.fail(3, QString());
    QTRY_COMPARE(b.starts, 1);
    b.finish();
    QTRY_COMPARE(finished.count(), 1);
}

void TestTasks::groupWithoutSubTasksFinishesAtOnce()
{
    TaskGroup group(1, false, 0, nullptr);
    QSignalSpy finished(&group, &Task::finished);
    group.start();
    // With nothing to run, finished comes during start() itself, without the event loop.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(group.state, int(Task::Finished));
}

void TestTasks::groupSumsTotalTime()
{
    TaskGroup group(1, false, 0, nullptr);
    ManualTask a(1), b(2);
    a.total = 100;
    b.total = 40;
    group.append(&a);
    group.append(&b);
    QCOMPARE(group.evaluateTotalMSecs(), qint64(140));
    group.start();
    // No event loop runs after this, so b is still waiting when the sum is read again.
    a.finish();
    QCOMPARE(group.evaluateTotalMSecs(), qint64(140));   // 100 finished + 40 waiting
}

void TestTasks::groupTerminateDropsWaiting()
{
    TaskGroup group(1, false, 0, nullptr);
    ManualTask a(1), b(2);
    group.append(&a);
    group.append(&b);
    group.start();
    // Must clear both the current subtask and the queue; the wait below would reveal a start of b
    // that was already queued.
    group.terminate();
    QCOMPARE(group.state, int(Task::Failed));
    QVERIFY(group.waitingSubTasks().isEmpty());
    QCOMPARE(group.currentSubTask(), nullptr);
    QTest::qWait(20);
    QCOMPARE(b.starts, 0);
}

void TestTasks::groupDestructorDeletesAutoDeleteWaiting()
{
    QPointer<ManualTask> owned = new ManualTask(1, true);
    // Declared outside the inner block so that it outlives the group, which may delete only
    // waiting tasks marked autoDelete.
    ManualTask kept(2, false);
    {
        TaskGroup group(1, false, 0, nullptr);
        group.append(owned);
        group.append(&kept);
    }
    QVERIFY(!owned);   // deleted at once, not later
    QCOMPARE(kept.state, int(Task::Idle));
}

void TestTasks::groupForgetsDestroyedSubTask()
{
    TaskGroup group(1, false, 0, nullptr);
    auto* gone = new ManualTask(1);
    ManualTask next(2);
    group.append(gone);
    group.append(&next);
    QSignalSpy finished(&group, &Task::finished);
    group.start();
    QCOMPARE(group.currentSubTask(), static_cast<Task*>(gone));
    // Destroying the running subtask clears the current pointer at once and counts as its end, so
    // the next one follows from the event loop.
    delete gone;
    QCOMPARE(group.currentSubTask(), nullptr);
    QTRY_COMPARE(next.starts, 1);
    next.finish();
    QTRY_COMPARE(finished.count(), 1);
}

// A waiting task deleted by its owner: manager and group take it out of their queues by its
// address, without treating the half-destroyed object as a Task.
void TestTasks::destroyedWaitingTasksAreForgotten()
{
    TaskManager manager(1, nullptr);
    ManualTask running(1);
    auto* waiting = new ManualTask(2);
    ManualTask last(3);
    manager.addTask(&running, false);
    manager.addTask(waiting, false);
    manager.addTask(&last, false);
    QCOMPARE(manager.waitingTaskList().size(), 2);
    // Takes an entry from the front of the queue: [waiting, last] must become [last], and last
    // must still start when the running task ends.
    delete waiting;
    QCOMPARE(manager.waitingTaskList(), QList<Task*>{&last});
    running.finish();
    QCOMPARE(last.starts, 1);
    QCOMPARE(manager.runningTaskList(), QList<Task*>{&last});

    TaskGroup group(4, false, 0, nullptr);
    ManualTask first(5);
    auto* queued = new ManualTask(6);
    group.append(&first);
    group.append(queued);
    group.start();
    QCOMPARE(group.currentSubTask(), static_cast<Task*>(&first));
    delete queued;
    QVERIFY(group.waitingSubTasks().isEmpty());
    QCOMPARE(group.currentSubTask(), static_cast<Task*>(&first));
    QSignalSpy finished(&group, &Task::finished);
    // The deleted task was the only one left in the queue, so the group finishes after first.
    first.finish();
    QTRY_COMPARE(finished.count(), 1);
}

void TestTasks::functionTaskCallsAndFinishes()
{
    int calls = 0;
    // The function runs inside start(), so calls is already 1 on the next line and the captured
    // reference is still valid.
    FunctionTask task([&calls] { ++calls; });
    QSignalSpy finished(&task, &Task::finished);
    task.start();
    QCOMPARE(calls, 1);
    QCOMPARE(finished.count(), 1);
    // Calling an empty std::function throws, so the task has to skip the call and still finish.
    // The braces keep this line from being read as a function declaration.
    FunctionTask empty{std::function<void()>()};
    empty.start();
    QCOMPARE(empty.state, int(Task::Finished));
}

// Creates a QCoreApplication, enough for the timers and deferred deletions used here, without
// needing a display.
QTEST_GUILESS_MAIN(TestTasks)
#include "tst_tasks.moc"
