/*
 * Checks which thread the CYqYavCore singleton belongs to and where changes posted to it run. The
 * tests share that one object, so the two that post changes first reset the field they use. A
 * change posted from the GUI thread is checked right after the call, while those from a worker
 * need the event loop to run first.
 */
#include "CYqYavCore.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

class TestCoreThreads : public QObject
{
    Q_OBJECT
private slots:
    // Has to stay the first slot: Qt Test runs slots in declaration order, and an earlier
    // instance() call would already have created the object on the GUI thread.
    void coreLivesOnTheGuiThread();
    void changesFromTheGuiThreadRunAtOnce();
    void changesFromOtherThreadsRunOnTheGuiThreadInOrder();
};

void TestCoreThreads::coreLivesOnTheGuiThread()
{
    // The first caller is a worker thread; the object still belongs to the GUI thread.
    CYqYavCore* fromWorker = nullptr;
    std::thread worker([&fromWorker] { fromWorker = CYqYavCore::instance(); });
    worker.join();
    QCOMPARE(fromWorker, CYqYavCore::instance());
    QCOMPARE(fromWorker->thread(), QCoreApplication::instance()->thread());
}

void TestCoreThreads::changesFromTheGuiThreadRunAtOnce()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->connectCount = 0;
    core->postToCore([](CYqYavCore& c) { c.connectCount = 5; });
    QCOMPARE(core->connectCount, 5);
    core->postToCore(nullptr);
    QCOMPARE(core->connectCount, 5);
}

void TestCoreThreads::changesFromOtherThreadsRunOnTheGuiThreadInOrder()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.tutorList.clear();
    std::atomic<int> offGuiThread{0};
    QThread* gui = QThread::currentThread();
    std::thread network([&] {
        for (int i = 0; i < 200; ++i) {
            core->postToCore([i, gui, &offGuiThread](CYqYavCore& c) {
                if (QThread::currentThread() != gui)
                    ++offGuiThread;
                YqUserInfo tutor;
                tutor.userId = QString::number(i);
                c.courseInfo.tutorList.append(tutor);
            });
        }
    });
    // The GUI thread handles no events while it blocks here; QTRY_COMPARE below runs the event
    // loop that lets the queued changes through.
    network.join();
    QTRY_COMPARE(core->courseInfo.tutorList.size(), 200);
    QCOMPARE(offGuiThread.load(), 0);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(core->courseInfo.tutorList.at(i).userId, QString::number(i));
}

QTEST_MAIN(TestCoreThreads)
#include "tst_core_threads.moc"
