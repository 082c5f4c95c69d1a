// The agent as the features use it: one process-wide sender configured once, events by id, page
// JSON and media milestones, read back from the batches the local server received.
#include "TrackerWire.h"
#include "YqTrackAgent.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

using Reply = YqTestHttpServer::Reply;
using namespace TrackerWire;
using Params = QMap<QString, QString>;

// The cases share one agent, one event store and one server. initTestCase() configures the agent
// once, init() starts the sender, and cleanup() stops it and empties both store and server. A case
// can therefore count requests and events from zero. Most cases queue events through the agent and
// compare what flushAndRead() finds in the posted batches.
class TestAgent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eventAfterInitConfigIsInTheNextBatch();
    void eventWithParametersTakesItsLessonId();
    void pageEvents_data();
    void pageEvents();
    void badPageTextsArriveAsValidJsonCut();
    void pageJsonThatIsNotAnObjectIsIgnored_data();
    void pageJsonThatIsNotAnObjectIsIgnored();
    void mediaMilestones();
    void ownRecordsAndUrgentEvents();
    void stopKeepsEventsUntilTheNextStart();
    void flushWhileIdleSendsOnceAndStops();

private:
    // Sends what is queued and returns every event posted since the test began, in order (the
    // first cycle after a start may already have taken some of them).
    QList<Event> flushAndRead();
    // Lives as long as the test object, since the core keeps its address for all cases. Its list
    // of requests is cleared after each case, so index 0 is the first batch of the running case.
    YqTestHttpServer m_server;
};

// The order matters: the server has to be listening before its address is put in the core, and
// address and identity are in place before initConfig() starts the sender.
void TestAgent::initTestCase()
{
    QVERIFY2(m_server.start(), "the local test HTTP server did not start");
    m_server.setReply("/tracker/recordBatch", Reply::json("{}"));
    setCoreIdentity("STUDENT", "STUDENT", "42");
    CYqYavCore::instance()->appConfig.networkUrl.tracker_url = m_server.url("/tracker/recordBatch");

    YqTrackAgent* agent = YqTrackAgent::instance();
    QCOMPARE(YqTrackAgent::instance(), agent);
    // Fixed values replace those of the machine, so the expected results are the same everywhere.
    // The serial number comes back as "did" in the posted events.
    YqTrackIdentitySource identity;
    identity.serialNumber = [] { return QStringLiteral("C02XK0ABJGH5"); };
    identity.macAddress = [] { return QStringLiteral("00:11:22:33:44:55"); };
    identity.model = [] { return QStringLiteral("TestModel"); };
    identity.osName = [] { return QStringLiteral("TestOS"); };
    agent->setIdentitySource(identity);

    // Before the configuration there is no sender: the event is dropped without a trace.
    agent->onEventTriger4NormalType("beforeInit", "0090");
    // Flushing without a sender has to return quietly. The checks below show that it neither
    // creates one nor leaves the event in the store.
    agent->flush();
    QVERIFY(agent->emitterForTest() == nullptr);
    QCOMPARE(YqStore::instance()->queuedCount(), 0);

    // The first argument comes back as "aid" in each event. The call also starts the sender, as
    // the check of is_running() shows.
    agent->initConfig("11783", "");
    QVERIFY(agent->emitterForTest() != nullptr);
    QVERIFY(agent->emitterForTest()->is_running());
}

// initConfig() has left the sender running, so before the first case start() meets a running
// sender and must tolerate it. Before later cases it restarts the one that cleanup() stopped.
void TestAgent::init()
{
    setCoreIdentity("STUDENT", "STUDENT", "42");
    YqTrackAgent::instance()->start();
}

// The sender is stopped first, so that it cannot take or post events while the store is drained
// and the requests are cleared. QtTest also calls this after a failed case, so leftovers do not
// reach the next one.
void TestAgent::cleanup()
{
    YqTrackAgent::instance()->stop();
    drainStore();
    m_server.clearRequests();
}

// The requests are read right after flush() without waiting, so this relies on flush() returning
// once the queued events have been posted. It also leaves the sender stopped, as
// flushWhileIdleSendsOnceAndStops() checks.
QList<Event> TestAgent::flushAndRead()
{
    YqTrackAgent::instance()->flush();
    QList<Event> events;
    for (int i = 0; i < m_server.requestCount(); ++i)
        events += batch(m_server, i);
    return events;
}

void TestAgent::eventAfterInitConfigIsInTheNextBatch()
{
    YqTrackAgent::instance()->onEventTriger4NormalType("lgi", "0090");
    const QList<Event> events = flushAndRead();
    QCOMPARE(eids(events), QStringList({"lgi"}));
    QCOMPARE(events[0].outer.value("aid").toString(), QString("11783"));
    QCOMPARE(events[0].outer.value("did").toString(), QString("C02XK0ABJGH5"));
    QCOMPARE(events[0].inner.value("event_large_type").toString(), QString("0090"));
    // An event without parameters still carries an empty JSON object as text, not an empty string.
    QCOMPARE(events[0].inner.value("event_param").toString(), QString("{}"));
}

// The lesson id in the parameters replaces the core's one, while the class id, which is not among
// them, stays the core's 77. The prefixes before the bar choose the JSON type: "json_int|4"
// arrives as the number 4 and "jsonbool|true" as true. The lesson id also stays among the
// parameters.
void TestAgent::eventWithParametersTakesItsLessonId()
{
    YqTrackAgent::instance()->onEventTriger4NormalType(
        "room_blackboard_page", Params{{"lessonId", "123"}, {"page", "json_int|4"}, {"open", "jsonbool|true"}}, "0000");
    const QList<Event> events = flushAndRead();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].inner.value("lesson_id").toString(), QString("123"));
    QCOMPARE(events[0].inner.value("class_id").toString(), QString("77"));
    QCOMPARE(events[0].inner.value("event_large_type").toString(), QString("0000"));
    QCOMPARE(events[0].params.value("page").toInt(), 4);
    QCOMPARE(events[0].params.value("open").toBool(), true);
    QCOMPARE(events[0].params.value("lessonId").toString(), QString("123"));
}

void TestAgent::pageEvents_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("key");      // a key of "ep" to check
    QTest::addColumn<QString>("expected"); // its value; "<absent>" when it must be missing
    // The adjacent raw literals join into one JSON object. Its eventParam is a string that itself
    // holds JSON, hence the escaped quotes; the first row expects that inner text unchanged.
    const QString full = R"({"eventId":"page_open","eventParam":"{\"a\":1}","eventLargeType":"0000",)"
                         R"("parentEventId":"p1","classId":"9","lessonId":"8","extentionKey":"zone",)"
                         R"("extentionValue":"north","immediately":true})";
    QTest::newRow("parameter text") << full << "event_param" << R"({"a":1})";
    QTest::newRow("large type") << full << "event_large_type" << "0000";
    QTest::newRow("parent") << full << "parent_event_id" << "p1";
    QTest::newRow("class") << full << "class_id" << "9";
    QTest::newRow("lesson") << full << "lesson_id" << "8";
    QTest::newRow("extension") << full << "zone" << "north";
    QTest::newRow("event code") << full << "event_code" << "page_open";
    QTest::newRow("object parameter gives {}") << R"({"eventId":"p","eventParam":{"a":1}})" << "event_param" << "{}";
    QTest::newRow("key without value adds nothing")
        << R"({"eventId":"p","extentionKey":"zone"})" << "zone" << "<absent>";
    QTest::newRow("empty lesson is the core's") << R"({"eventId":"p","lessonId":""})" << "lesson_id" << "1001";
    QTest::newRow("missing class is the core's") << R"({"eventId":"p"})" << "class_id" << "77";
    // Numbers are not converted to text: the lesson id 8 is treated as missing, and the core's
    // 1001 is used.
    QTest::newRow("number is no text") << R"({"eventId":5,"lessonId":8})" << "lesson_id" << "1001";
}

void TestAgent::pageEvents()
{
    QFETCH(QString, json);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    YqTrackAgent* agent = YqTrackAgent::instance();
    // An ordinary event goes in first, so that the page event's place in the queue can be checked.
    // The page event is therefore at index 1 below.
    agent->onEventTriger4NormalType("before", "0090");
    agent->OnEventDataTriger(json);
    const QList<Event> events = flushAndRead();
    QCOMPARE(events.size(), 2);
    // Even "immediately": true joins the end of the queue.
    QCOMPARE(events[0].eid(), QString("before"));
    const QJsonObject& inner = events[1].inner;
    // A missing key would read as an empty string, so absence needs a check of its own and a
    // marker in the table.
    if (expected == "<absent>")
        QVERIFY(!inner.contains(key));
    else
        QCOMPARE(inner.value(key).toString(), expected);
    QCOMPARE(events[1].outer.value("aid").toString(), QString("11783"));
}

void TestAgent::badPageTextsArriveAsValidJsonCut()
{
    // Mixes what breaks careless JSON or UTF-8 writing: quotes, a backslash, control characters
    // that must be escaped, a lone surrogate that has no valid UTF-8 form, and the replacement
    // character itself.
    QString nasty = QString::fromUtf8("\"quoted\" \\ \x01\x1f\n\t ") + QChar(0xd800) + QString::fromUtf8("\xef\xbf\xbd");
    const QString huge = QString(100000, QChar('h'));
    QJsonObject page{{"eventId", nasty}, {"eventParam", huge}, {"extentionKey", "note"}, {"extentionValue", nasty + huge}};
    YqTrackAgent::instance()->OnEventDataTriger(QString::fromUtf8(QJsonDocument(page).toJson()));
    YqTrackAgent::instance()->onEventTriger4NormalType(huge, Params{{"text", nasty}, {"big", huge}}, "0090");
    const QList<Event> events = flushAndRead();
    QCOMPARE(events.size(), 2);
    const QByteArray body = m_server.requests("/tracker/recordBatch").last().body;
    // Decoding replaces malformed sequences with U+FFFD, so encoding again gives the same bytes
    // only if the body was well formed.
    QCOMPARE(QString::fromUtf8(body).toUtf8(), body); // valid UTF-8
    const int max = TrackEvent::kMaxTextLength;
    QVERIFY(events[0].eid().startsWith("\"quoted\" \\ \x01\x1f\n\t "));
    QCOMPARE(events[0].inner.value("event_param").toString().size(), max);
    QCOMPARE(events[0].inner.value("note").toString().size(), max);
    QCOMPARE(events[1].eid().size(), max);
    QCOMPARE(events[1].params.value("big").toString().size(), max);
    QVERIFY(events[1].params.value("text").toString().startsWith("\"quoted\""));
    // The bound grows with the cut length and not with the input, so texts sent uncut would show
    // up in the size of the body.
    QVERIFY(body.size() < 8 * max * 4);
}

// The array is valid JSON but not an object, the second text does not parse, and the third is
// empty. All three must leave the queue empty.
void TestAgent::pageJsonThatIsNotAnObjectIsIgnored_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("array") << "[1,2]";
    QTest::newRow("garbage") << "{eventId:";
    QTest::newRow("empty") << "";
}

void TestAgent::pageJsonThatIsNotAnObjectIsIgnored()
{
    QFETCH(QString, json);
    YqTrackAgent::instance()->OnEventDataTriger(json);
    QCOMPARE(YqStore::instance()->queuedCount(), 0);
}

// A success is reported when the same uid has a matching start: kind 2 belongs to start 0, as uid
// 7 shows, and kind 3 to start 1, as uid 42 shows. Its "time" is the span between the two calls in
// milliseconds, so the pauses in between set the expected values.
void TestAgent::mediaMilestones()
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    agent->onAgoraEventNotify(7, 2);  // never seen: an empty entry, nothing recorded
    QCOMPARE(YqStore::instance()->queuedCount(), 0);
    agent->onAgoraEventNotify(7, 0);
    QThread::msleep(60);
    agent->onAgoraEventNotify(7, 2);  // audio_pull_success, ~60 ms
    agent->onAgoraEventNotify(42, 1); // own uid: first sight starts video
    QThread::msleep(30);
    agent->onAgoraEventNotify(42, 3); // video_push_success
    // Previously a success without a start was measured from 1970.
    agent->onAgoraEventNotify(9, 1);
    // Uid 9 has a start of kind 1, which does not count for kind 2, so nothing is recorded. That
    // is why the expected list holds three events and none of this uid.
    agent->onAgoraEventNotify(9, 2);
    agent->onAgoraEventNotify(9, 4);  // no such kind
    agent->onAgoraEventNotify(7, 2);  // a later success is measured from the same start
    const QList<Event> events = flushAndRead();
    QCOMPARE(eids(events), QStringList({"audio_pull_success", "video_push_success", "audio_pull_success"}));
    const int first = events[0].params.value("time").toString().toInt();
    // The lower limit is a little below the pause of 60 ms to allow for timer granularity; the
    // upper one is wide enough for a slow machine. The 25 for the pause of 30 ms further down
    // works the same way.
    QVERIFY2(first >= 55 && first < 2000, qPrintable(QString::number(first)));
    QCOMPARE(events[0].params.value("uid").toString(), QString("7"));
    QCOMPARE(events[0].inner.value("event_large_type").toString(), QString("0090"));
    const int own = events[1].params.value("time").toString().toInt();
    QVERIFY2(own >= 25 && own < 2000, qPrintable(QString::number(own)));
    QCOMPARE(events[1].params.value("uid").toString(), QString("42"));
    // Measured from the same start but taken later, so it cannot be smaller than the first value.
    // Had the first success reset the start, the result would be close to zero.
    QVERIFY(events[2].params.value("time").toString().toInt() >= first);
}

void TestAgent::ownRecordsAndUrgentEvents()
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    agent->stop(); // queue all three before a cycle can take any of them
    TrackEvent own;
    own.eid = "filledByCaller";
    own.eventLargeType = "0090";
    own.parentEventId = "parent";
    // The agent fills the caller's own record, not just a copy: the last check of this case finds
    // the configured "aid" in it.
    agent->onEventTriger(own);
    TrackEvent withMap;
    withMap.eid = "filledWithMap";
    agent->onEventTriger(withMap, Params{{"k", "v"}});
    TrackEvent urgent;
    urgent.eid = "crash";
    // Queued last but expected first: an urgent event goes ahead of those already waiting, which
    // keep their order among themselves.
    agent->onEventImm(urgent);
    agent->start();
    // The restarted sender posts by itself, so the test waits up to 3 seconds for its first batch.
    // flushAndRead() then gathers this batch together with anything sent later.
    QVERIFY(m_server.waitForRequests(1, 3000));
    const QList<Event> events = flushAndRead();
    QCOMPARE(eids(events), QStringList({"crash", "filledByCaller", "filledWithMap"}));
    QCOMPARE(events[1].inner.value("parent_event_id").toString(), QString("parent"));
    QCOMPARE(events[2].params.value("k").toString(), QString("v"));
    QCOMPARE(own.aid, QString("11783"));
}

void TestAgent::stopKeepsEventsUntilTheNextStart()
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    agent->stop();
    QVERIFY(!agent->emitterForTest()->is_running());
    agent->onEventTriger4NormalType("whileStopped", "0090");
    // With the sender stopped no cycle can take the event, so the count is exact. The event stays
    // in the store, not in the sender, and that is how it survives until the restart.
    QCOMPARE(YqStore::instance()->queuedCount(), 1);
    agent->flush(); // a stopped sender does not flush
    QCOMPARE(m_server.requestCount(), 0);
    agent->start();
    QVERIFY(m_server.waitForRequests(1, 3000));
    QCOMPARE(eids(batch(m_server, 0)), QStringList({"whileStopped"}));
}

// Flushing with an empty queue must return soon, post nothing and leave the sender stopped. The
// second flush then meets a stopped sender and has to return almost at once, which the tighter
// limit of 50 ms checks.
void TestAgent::flushWhileIdleSendsOnceAndStops()
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    // Gives the sender started by init() time to finish its first cycle and become idle, the state
    // this case is about.
    QThread::msleep(100);
    QElapsedTimer timer;
    timer.start();
    agent->flush();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(m_server.requestCount(), 0); // nothing queued, nothing sent
    QVERIFY(!agent->emitterForTest()->is_running());
    timer.restart();
    agent->flush();
    QVERIFY(timer.elapsed() < 50);
}

// Creates a QCoreApplication without a GUI, which is enough here because no widgets are involved,
// and lets the test run without a display.
QTEST_GUILESS_MAIN(TestAgent)
#include "tst_agent.moc"
