// The sender: stamping, the worker's cycles, urgent events, stop and flush, failures and the
// identity query, against the local test server.
#include "Emitter.h"
#include "HttpClient.h"
#include "MD5.h"
#include "TrackerWire.h"
#include "logcapture/YqLogCapture.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

using Reply = YqTestHttpServer::Reply;
using namespace TrackerWire;

namespace {

// Twelve characters, which the device id rule takes whole, so the tests can expect "did" to equal
// this text.
const QString kSerial = QStringLiteral("C02XK0ABJGH5");
const QString kMac = QStringLiteral("00:11:22:33:44:55");

// Builds an identity source with fixed answers, so stamped values can be compared exactly. The
// lambda copies the pointer to the flag, not the flag itself: the caller must keep the atomic
// alive for as long as the Emitter may call serialNumber.
YqTrackIdentitySource fakeIdentity(int serialDelayMs = 0, std::atomic<bool>* serialOnGuiThread = nullptr)
{
    YqTrackIdentitySource source;
    // Taken here, outside the lambda, so that it names the thread that built the source. Inside
    // the lambda it would be the calling thread, and the comparison would always be true.
    QThread* gui = QThread::currentThread();
    source.serialNumber = [=] {
        if (serialOnGuiThread)
            *serialOnGuiThread = QThread::currentThread() == gui;
        // The delay stands for a slow serial number lookup, so that a test can record an event
        // before the answer is there.
        if (serialDelayMs > 0)
            QThread::msleep(serialDelayMs);
        return kSerial;
    };
    source.macAddress = [] { return kMac; };
    source.model = [] { return QStringLiteral("TestModel"); };
    source.osName = [] { return QStringLiteral("TestOS 1"); };
    return source;
}

// Fills in only what a caller of the sender supplies. The other fields stay at their defaults, so
// a value found in them later comes from the stamping.
TrackEvent eventNamed(const QString& eid)
{
    TrackEvent event;
    event.eid = eid;
    event.eventLargeType = QStringLiteral("0090");
    event.aid = QStringLiteral("11783");
    return event;
}

// Computes the expected "ctid" separately from the sender, from the text the test puts together.
QString md5Hex(const QString& text)
{
    return QString::fromStdString(MD5(text.toStdString()).toStr());
}

} // namespace

// Each test builds its own Emitter, but all of them share the process-wide YqStore queue and one
// local server. init() therefore empties both before every test and every data row, and request
// number 0 is the first one of the current test. Most waits and limits are chosen around the
// worker's pauses, 5 s when idle and 2 s after a send, so a change to those pauses means going
// through the numbers here.
class TestSender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stampsIdentityRoleAndTime_data();
    void stampsIdentityRoleAndTime();
    void parametersJoinTheRecord();
    void eventsAddedWhileWaitingGoTogether();
    void urgentEventGoesFirstWithinMilliseconds();
    void stopKeepsTheQueueForTheNextStart();
    void failedSendIsRetriedOnceThenDropped_data();
    void failedSendIsRetriedOnceThenDropped();
    void silentServerCountsAsAFailure();
    void flushPostsAndStops();
    void flushCarriesEventsAddedDuringABusyCycle();
    void flushIsBoundedAgainstASilentServer();
    void identityIsReadOffTheGuiThread();
    void producersOnOtherThreadsAreStampedOnTheCoreThread();
    void batchIsCapped();

private:
    std::unique_ptr<Emitter> makeEmitter(YqTrackIdentitySource source = fakeIdentity());
    YqTestHttpServer m_server;
};

// A failure here makes QtTest skip the tests, since none of them can work without the server.
void TestSender::initTestCase()
{
    QVERIFY2(m_server.start(), "the local test HTTP server did not start");
}

void TestSender::init()
{
    drainStore();
    m_server.clearRequests();
    // The default answer counts as a success. Tests that need a failure, a delay or silence
    // replace it, and this line puts it back for the next test.
    m_server.setReply("/tracker/recordBatch", Reply::json("{}"));
    setCoreIdentity("STUDENT", "STUDENT", "42");
}

// Runs even when a check has failed and left the test early. The stall interval is a static
// setting of HttpClient, so the 150 ms of one test would otherwise carry over into the ones after
// it.
void TestSender::cleanup()
{
    HttpClient::setStallCheckIntervalMs(4000);
    drainStore();
}

// Returns an emitter that already knows its device id. The id is read on another thread, and an
// event added before it arrives has an empty "did", which would make the exact comparisons depend
// on timing. After 5 s it gives up with a warning and still returns the emitter, so the caller's
// own checks report the failure.
std::unique_ptr<Emitter> TestSender::makeEmitter(YqTrackIdentitySource source)
{
    auto emitter = std::make_unique<Emitter>(m_server.url("/tracker/recordBatch").toStdString(), Emitter::POST,
                                             std::move(source));
    QElapsedTimer timer;
    timer.start();
    while (emitter->deviceId().isEmpty() && timer.elapsed() < 5000)
        QThread::msleep(5);
    if (emitter->deviceId().isEmpty())
        qWarning("the identity thread did not publish the device id");
    return emitter;
}

// In these rows the login role decides "yavsource": TEACHER gives 1039, STUDENT or an empty role
// 1040. The own role shows up only for the tutor, whose role stays in capitals while the others
// are written in lowercase.
void TestSender::stampsIdentityRoleAndTime_data()
{
    QTest::addColumn<QString>("loginRole");
    QTest::addColumn<QString>("ownRole");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("yavsource");
    QTest::newRow("student") << "STUDENT" << "STUDENT" << "student" << "1040";
    QTest::newRow("teacher") << "TEACHER" << "TEACHER" << "teacher" << "1039";
    QTest::newRow("tutor") << "TEACHER" << "TUTOR" << "TUTOR" << "1039";
    QTest::newRow("teacher client before sign-in") << "TEACHER" << "" << "teacher" << "1039";
    QTest::newRow("student client before sign-in") << "" << "" << "student" << "1040";
}

// Stamps two events directly, without queue or worker, and looks at the fields. The first leaves
// the optional fields empty to show the defaults; the second sets two of them to show that given
// values are kept.
void TestSender::stampsIdentityRoleAndTime()
{
    QFETCH(QString, loginRole);
    QFETCH(QString, ownRole);
    QFETCH(QString, role);
    QFETCH(QString, yavsource);
    setCoreIdentity(loginRole, ownRole, "42");
    auto emitter = makeEmitter();
    TrackEvent first = eventNamed("lgi");
    TrackEvent second = eventNamed("lgo");
    second.yavBizType = "0007";
    second.lessonId = "555";
    // The clock is read on both sides of the calls, so the stamped time can be checked as a range
    // without knowing its exact value.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    emitter->update_event_info(first);
    emitter->update_event_info(second);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // Counting starts at 1 for a new emitter, which each data row has.
    QCOMPARE(first.counter, 1);
    QCOMPARE(second.counter, 2);
    QVERIFY(first.time >= before && first.time <= after);
    QCOMPARE(first.pTime, first.time);
    QCOMPARE(first.sytime, first.time);
    QCOMPARE(first.did, kSerial);
    // The id is the MD5 of time and device id joined by a bar, for example
    // "1700000000123|C02XK0ABJGH5".
    QCOMPARE(first.ctid, md5Hex(QString::number(first.time) + "|" + kSerial));
    QCOMPARE(first.sid, emitter->runId());
    QCOMPARE(second.sid, first.sid);
    QCOMPARE(first.csrc, QString("pc"));
    QCOMPARE(first.appv, QString("3.2.1"));
    QCOMPARE(first.cltVersion, QString("3.2.1"));
    QCOMPARE(first.eventCode, QString("lgi"));
    QCOMPARE(first.isYavEvent, QString("0000"));
    QCOMPARE(first.yavBizType, QString("0001"));
    QCOMPARE(second.yavBizType, QString("0007"));
    QCOMPARE(first.pushSourceType, QString("pc"));
    QCOMPARE(first.deviceMac, kMac);
    QCOMPARE(first.deviceInformation, QString("TestModel"));
    QCOMPARE(first.clientSystemVersion, QString("TestOS 1"));
    QCOMPARE(first.userId, QString("42"));
    QCOMPARE(first.uid, QString("42"));
    QCOMPARE(first.lessonId, QString("1001"));
    QCOMPARE(second.lessonId, QString("555"));
    QCOMPARE(first.classId, QString("77"));
    QCOMPARE(first.channelCode, QString("19608"));
    QCOMPARE(first.tt, 2);
    QCOMPARE(first.tv, QString("1.0.1"));
    QCOMPARE(first.role, role);
    QCOMPARE(first.epRole, role);
    QCOMPARE(first.yavSource, yavsource);
}

// The emitter is never started, so both records stay in the queue and can be read back as they
// were stored.
void TestSender::parametersJoinTheRecord()
{
    auto emitter = makeEmitter();
    // add with a map: "lessonId" becomes the lesson id; add_imme with a map does not.
    TrackEvent plain = eventNamed("withMap");
    emitter->add(plain, {{"lessonId", "123"}, {"n", "json_int|5"}});
    TrackEvent urgent = eventNamed("urgentWithMap");
    emitter->add_imme(urgent, {{"lessonId", "124"}});
    const auto rows = queued();
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows.front().event.lessonId, QString("123"));
    // The queue keeps the type prefix as plain text; it becomes a JSON number only when the batch
    // is written.
    QCOMPARE(rows.front().event.params.value("n"), QString("json_int|5"));
    QCOMPARE(rows.back().event.eid, QString("urgentWithMap")); // with a map it joins the end
    QCOMPARE(rows.back().event.lessonId, QString("1001"));
    QCOMPARE(rows.back().event.params.value("lessonId"), QString("124"));
}

void TestSender::eventsAddedWhileWaitingGoTogether()
{
    auto emitter = makeEmitter();
    emitter->start();
    QThread::msleep(150); // the first cycle found nothing and waits its 5 s
    for (const char* eid : {"a", "b", "c"}) {
        TrackEvent event = eventNamed(eid);
        emitter->add(event);
    }
    // The limit has to exceed the 5 s idle wait, because a plain add() does not wake the worker.
    QVERIFY(m_server.waitForRequests(1, 7000));
    const QList<Event> events = batch(m_server, 0);
    QCOMPARE(eids(events), QStringList({"a", "b", "c"}));
    QVERIFY(events[0].counter() < events[1].counter() && events[1].counter() < events[2].counter());
    // The two identities travel on different levels: the device id in the outer object, the MAC
    // address as "device_id" inside "ep".
    QCOMPARE(events[0].outer.value("did").toString(), kSerial);
    QCOMPARE(events[0].inner.value("device_id").toString(), kMac);
    // The server records a request before the worker has handled the reply, so the queue may empty
    // a moment later.
    QTRY_COMPARE(YqStore::instance()->queuedCount(), 0);
    QThread::msleep(2500); // one more cycle: nothing queued, nothing posted
    QCOMPARE(m_server.requestCount(), 1);
    emitter->stop();
}

// The plain events a and b would wait out the idle pause of up to 5 s. The urgent one ends that
// pause at once, goes to the head of the queue and takes the other two along in the same post.
void TestSender::urgentEventGoesFirstWithinMilliseconds()
{
    auto emitter = makeEmitter();
    emitter->start();
    QThread::msleep(150);
    TrackEvent a = eventNamed("a");
    TrackEvent b = eventNamed("b");
    emitter->add(a);
    emitter->add(b);
    QElapsedTimer timer;
    timer.start();
    TrackEvent urgent = eventNamed("crash");
    emitter->add_imme(urgent);
    QVERIFY(m_server.waitForRequests(1, 3000));
    // One second lies far below the idle pause, so passing means that the worker was woken and did
    // not merely time out.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(eids(batch(m_server, 0)), QStringList({"crash", "a", "b"}));
    emitter->stop();
}

// Stopping must cut the idle wait short and must not send what is queued; that is what separates
// stop() from flush(). The same emitter is then started again.
void TestSender::stopKeepsTheQueueForTheNextStart()
{
    auto emitter = makeEmitter();
    emitter->start();
    QThread::msleep(150);
    TrackEvent event = eventNamed("pending");
    emitter->add(event);
    QElapsedTimer timer;
    timer.start();
    emitter->stop();
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!emitter->is_running());
    QCOMPARE(m_server.requestCount(), 0);
    QCOMPARE(YqStore::instance()->queuedCount(), 1);
    // Events recorded while stopped are queued too, and go with the first cycle of a new start.
    TrackEvent later = eventNamed("whileStopped");
    emitter->add(later);
    emitter->start();
    // Two seconds is less than the idle wait, so the new worker has to look at the queue before it
    // first pauses.
    QVERIFY(m_server.waitForRequests(1, 2000));
    QCOMPARE(eids(batch(m_server, 0)), QStringList({"pending", "whileStopped"}));
    emitter->stop();
}

// Neither status counts as delivered, not even 204, which HTTP itself classes as a success.
void TestSender::failedSendIsRetriedOnceThenDropped_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("204") << 204;
    QTest::newRow("302") << 302;
}

// Follows one event through its two tries. It is queued with a retry count of 1, the first failure
// raises that to 2, and the second failure removes it with a debug line.
void TestSender::failedSendIsRetriedOnceThenDropped()
{
    QFETCH(int, status);
    Reply reply = Reply::text(QByteArray(), status);
    if (status == 302)
        reply.headers.append({"Location", m_server.url("/elsewhere").toLatin1()});
    m_server.setReply("/tracker/recordBatch", reply);
    auto emitter = makeEmitter();
    // Set up before the worker starts, so that no message from it is missed.
    YqLogCapture capture;
    TrackEvent event = eventNamed("doomed");
    emitter->add(event);
    emitter->start();
    QVERIFY(m_server.waitForRequests(1, 2000));
    // The mark has to be seen between the two posts; after the second failure there is no row left
    // to read.
    QTRY_COMPARE(queued().front().event.retryCount, 2);
    QVERIFY(m_server.waitForRequests(2, 4000)); // the next cycle, 2 s later
    QTRY_COMPARE(YqStore::instance()->queuedCount(), 0);
    const QList<Event> first = batch(m_server, 0);
    const QList<Event> second = batch(m_server, 1);
    QCOMPARE(eids(second), QStringList({"doomed"}));
    // The repeat carries the stamp of the first try: same id, same counter.
    QCOMPARE(second[0].outer.value("ctid"), first[0].outer.value("ctid"));
    QCOMPARE(second[0].counter(), first[0].counter());
    QTRY_VERIFY(capture.anyContains("track request failed even http retrans"));
    emitter->stop();
    QCOMPARE(m_server.requests("/tracker/recordBatch").size(), 2);
    // The redirect points to this same server, so a client that followed it would have left a
    // request here.
    QCOMPARE(m_server.requests("/elsewhere").size(), 0);
}

// A server that accepts the request and never replies must cost the event a try, just like a bad
// status. The flush test below shows the opposite case, where the sender itself gives up and the
// count stays at 1.
void TestSender::silentServerCountsAsAFailure()
{
    // Lowered from the 4000 ms that cleanup() restores; with that value the failure would not show
    // within the 3 s allowed below.
    HttpClient::setStallCheckIntervalMs(150);
    Reply silent;
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply("/tracker/recordBatch", silent);
    auto emitter = makeEmitter();
    TrackEvent event = eventNamed("unheard");
    emitter->add_imme(event);
    emitter->start();
    QVERIFY(m_server.waitForRequests(1, 2000));
    QTRY_COMPARE_WITH_TIMEOUT(queued().front().event.retryCount, 2, 3000);
    emitter->stop();
}

// flush() returns only after the post is done and settled and the worker has ended, which is why
// the checks after it read the results directly, without waiting.
void TestSender::flushPostsAndStops()
{
    auto emitter = makeEmitter();
    emitter->start();
    QThread::msleep(150);
    TrackEvent event = eventNamed("crash");
    emitter->add(event);
    emitter->flush();
    QCOMPARE(m_server.requestCount(), 1);
    QCOMPARE(eids(batch(m_server, 0)), QStringList({"crash"}));
    QCOMPARE(YqStore::instance()->queuedCount(), 0);
    QVERIFY(!emitter->is_running());
    // A second flush finds the sender stopped and returns at once, sending nothing.
    QElapsedTimer timer;
    timer.start();
    emitter->flush();
    QVERIFY(timer.elapsed() < 100);
    QCOMPARE(m_server.requestCount(), 1);
}

// The reply is held back for 500 ms so that the second event arrives while the first post is still
// open. flush() has to let that post finish and then run another round, otherwise "crash" would
// stay in the queue.
void TestSender::flushCarriesEventsAddedDuringABusyCycle()
{
    m_server.setReply("/tracker/recordBatch", Reply::json("{}").delayed(500));
    auto emitter = makeEmitter();
    emitter->start();
    QThread::msleep(150);
    TrackEvent first = eventNamed("inFlight");
    emitter->add_imme(first);
    QVERIFY(m_server.waitForRequests(1, 2000)); // the post is under way
    TrackEvent crash = eventNamed("crash");
    emitter->add(crash);
    emitter->flush();
    QCOMPARE(m_server.requestCount(), 2);
    QCOMPARE(eids(batch(m_server, 1)), QStringList({"crash"}));
    QVERIFY(!emitter->is_running());
}

void TestSender::flushIsBoundedAgainstASilentServer()
{
    Reply silent;
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply("/tracker/recordBatch", silent);
    auto emitter = makeEmitter();
    // Shortened so that the test ends quickly. The 1500 ms limit below leaves room for these 600
    // ms and for shutting down the request.
    emitter->setStopWaitMs(600);
    emitter->start();
    QThread::msleep(150);
    TrackEvent event = eventNamed("crash");
    emitter->add(event);
    QElapsedTimer timer;
    timer.start();
    emitter->flush();
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!emitter->is_running());
    QCOMPARE(m_server.requestCount(), 1);
    // The request was given up, not refused: the event keeps its tries.
    const auto rows = queued();
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows.front().event.retryCount, 1);
}

// Builds the Emitter directly, because makeEmitter() would wait for the very device id that has to
// be missing here.
void TestSender::identityIsReadOffTheGuiThread()
{
    // Starts as true, so the check can only pass if the serial number function has really run and
    // stored false.
    std::atomic<bool> onGuiThread{true};
    QElapsedTimer timer;
    timer.start();
    Emitter emitter(m_server.url("/tracker/recordBatch").toStdString(), Emitter::POST,
                    fakeIdentity(400, &onGuiThread));
    // Reading the serial number takes 400 ms, so returning in under 200 shows that the constructor
    // does not wait for it.
    QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
    // Recorded before the serial number is known: completed before it is sent.
    TrackEvent early = eventNamed("early");
    emitter.add(early);
    QVERIFY(early.did.isEmpty());
    emitter.start();
    QVERIFY(m_server.waitForRequests(1, 3000));
    QVERIFY(!onGuiThread);
    const QList<Event> events = batch(m_server, 0);
    QCOMPARE(eids(events), QStringList({"early"}));
    QCOMPARE(events[0].outer.value("did").toString(), kSerial);
    // JSON numbers are read as doubles, which hold millisecond times exactly because they are far
    // below 2^53.
    const qint64 time = qint64(events[0].outer.value("time").toDouble());
    // The "ctid" has to be built from the serial number that arrived late, together with the time
    // in the record.
    QCOMPARE(events[0].outer.value("ctid").toString(), md5Hex(QString::number(time) + "|" + kSerial));
    emitter.stop();
}

// Adds events from a plain std::thread and expects them in the queue fully stamped and in the
// order they were added.
void TestSender::producersOnOtherThreadsAreStampedOnTheCoreThread()
{
    auto emitter = makeEmitter();
    std::thread producer([&] {
        for (int i = 0; i < 50; ++i) {
            TrackEvent event = eventNamed(QString("worker%1").arg(i));
            emitter->add(event);
        }
    });
    // Joined before anything else, since the thread uses the emitter by reference.
    producer.join();
    // QTRY_COMPARE processes this thread's events while it waits, so stamping work handed over to
    // this thread can run. A plain comparison would give it no chance to.
    QTRY_COMPARE(YqStore::instance()->queuedCount(), 50);
    QSet<int> counters;
    int index = 0;
    for (const auto& row : queued()) {
        QCOMPARE(row.event.eid, QString("worker%1").arg(index++));
        QCOMPARE(row.event.userId, QString("42"));
        QCOMPARE(row.event.did, kSerial);
        // These are the row ids; a duplicate would leave the set below 50.
        counters.insert(row.id);
    }
    QCOMPARE(counters.size(), 50);
}

// Everything is queued before the start, so the first cycle finds more than one batch may hold. It
// takes the oldest kMaxBatchEvents, and the remaining 100 go in a second post.
void TestSender::batchIsCapped()
{
    auto emitter = makeEmitter();
    const int total = Emitter::kMaxBatchEvents + 100;
    for (int i = 0; i < total; ++i) {
        TrackEvent event = eventNamed(QString("e%1").arg(i));
        emitter->add(event);
    }
    emitter->start();
    QVERIFY(m_server.waitForRequests(2, 5000));
    QCOMPARE(batch(m_server, 0).size(), Emitter::kMaxBatchEvents);
    QCOMPARE(batch(m_server, 1).size(), 100);
    QCOMPARE(batch(m_server, 1).last().eid(), QString("e%1").arg(total - 1));
    // These events are small, so the count limit is reached while the body is still within the
    // byte limit.
    QVERIFY(m_server.requests("/tracker/recordBatch").at(0).body.size() <= Emitter::kMaxBatchBytes);
    emitter->stop();
}

QTEST_GUILESS_MAIN(TestSender)
#include "tst_sender.moc"
