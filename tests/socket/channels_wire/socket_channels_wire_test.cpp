// The feature channels as the room server sees them (event name, argument JSON types,
// acknowledgement asked for), their results when it answers or sends events, binding again on
// every namespace open, and a random selection end to end between a teacher and a student
// client, all against a socket.io 2.5.1 server on 127.0.0.1.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "ChannelPayloadText.h"
#include "ChannelWireRoom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

using Request = std::function<void(CSocketControl&)>;
// Qt Test keeps each data column in a QVariant, so the function type has to be a known metatype
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Request)

class ChannelsWireTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test function. The room and its connection are then shared by all
    // tests and rows, so what one test leaves behind can reach the next.
    void initTestCase() { m_room.open(); }
    void cleanupTestCase() { m_room.close(); }
    // Qt Test calls this before each test function and also before each data row, so every row
    // starts a new case in the room.
    void init() { m_room.beginCase(); }

    void wireForm_data();
    void wireForm();
    void answered_data();
    void answered();
    void serverEvents_data();
    void serverEvents();
    void boundAgainAfterReconnect();
    void timedOutWhileQueuedIsNeverSent();
    void randomSelectionEndToEnd();

private:
    CSocketControl* facade() { return CSocketControl::instance(); }
    // Takes the caller's position by reference, so a second call with the same variable looks only
    // at requests after the one already found.
    bool nextRequest(size_t& from, QJsonObject* found, int timeoutMs = 5000)
    {
        return reqtest::nextRequest(m_room.server(), from, found, timeoutMs);
    }
    bool waitForCode(int code, int count = 1, int timeoutMs = 5000) { return reqtest::waitForCode(*m_recorder, code, count, timeoutMs); }
    // What arrived until nothing came for @p quietMs, described and freed.
    QString settle(int quietMs = 300)
    {
        // Waits first and takes afterwards. Taking empties the recorder, so the next settle()
        // describes only what came later, and a result that nobody settles shows up in the
        // following comparison.
        m_room.settle(quietMs);
        return chantest::describe(m_recorder->takeResults());
    }
    void script(const QString& line) { m_room.script(line); }

    // Declared before m_room, whose callbacks use it. Members are destroyed in reverse order, so
    // the recorder also outlives the room.
    std::unique_ptr<reqtest::ResultRecorder> m_recorder = std::make_unique<reqtest::ResultRecorder>(Qt::QueuedConnection);
    reqtest::ChannelWireRoom m_room{[this] { return static_cast<int>(m_recorder->results().size()); },
                                    [this] { m_recorder->clear(); }};
    // An alias for the room's own position, not a copy, so it must stay declared after m_room.
    size_t& m_seen = m_room.seen();
};

// Each row pairs one facade call with the event name and the JSON array of arguments the server
// must see. "[]" stands for an event sent with no argument at all, which differs from one empty
// object.
void ChannelsWireTest::wireForm_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("args");
    // The parameter type turns each row's lambda into a Request. Streaming the bare lambda would
    // not match the type of the column.
    auto row = [](const char* name, Request r, const char* event, const char* args) {
        QTest::newRow(name) << r << QString::fromLatin1(event) << QString::fromUtf8(args);
    };
    row("begin selector", [](CSocketControl& f) { f.beginSelector(); }, "selector_begin", "[]");
    row("select student", [](CSocketControl& f) { f.selectStudent(); }, "selector_student", "[]");
    row("close selector", [](CSocketControl& f) { f.closeSelector(); }, "selector_close", "[]");
    row("begin competition", [](CSocketControl& f) { f.beginCompetitiveAnswer(); }, "competitive_answer_begin", "[]");
    row("close competition", [](CSocketControl& f) { f.closeCompetitiveAnswer(); }, "competitive_answer_closed", "[]");
    // The quote and the non-ASCII letter make this row fail if the version is put into the JSON
    // unescaped or loses its encoding on the way.
    row("try compete", [](CSocketControl& f) { f.tryCompete(QString::fromUtf8("v\"ü1")); }, "competitive_answer_try_compete",
        u8R"([{"version":"v\"ü1"}])");
    row("allocation status", [](CSocketControl& f) { f.groupAllocateStatus(); }, "group_allocate_status", "[]");
    // The sequence has to travel as the JSON number 3, not as the text "3".
    row("choose group", [](CSocketControl& f) { f.chooseAllocatedGroup(3); }, "choose_allocated_group",
        R"([{"allocatedGroupSeq":3}])");
    row("confirm group", [](CSocketControl& f) { f.confirmAllocatedGroup(); }, "confirm_allocated_group", "[]");
}

void ChannelsWireTest::wireForm()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, args);
    request(*facade());
    m_room.expectSentOnce(event, args);
    // Takes the results this request may still cause, so that they do not run into the next row.
    settle(100);
}

// The expected text reads code:result:text:payload, with "-" where no payload comes along.
// "119:-1:failed to select student:-" is code 119, result -1, that text and no payload. Several
// results are joined with " | ".
void ChannelsWireTest::answered_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expect");
    // The empty name between A and B is dropped: three names go in, [A,B] comes out.
    QTest::newRow("begin selector") << Request([](CSocketControl& f) { f.beginSelector(); })
                                    << R"(selector_begin [{"success":true,"data":{"allUserNames":["A","","B"]}}])"
                                    << "117:0::sel 0  [A,B]";
    QTest::newRow("select student refused") << Request([](CSocketControl& f) { f.selectStudent(); })
                                            << R"(selector_student [{"success":false}])"
                                            << "119:-1:failed to select student:-";
    // The server's desc does not reach the text here; the refusal reports -1 and the general
    // message. The next row differs, since its desc says the competition was already closed.
    QTest::newRow("close selector refused") << Request([](CSocketControl& f) { f.closeSelector(); })
                                            << R"(selector_close [{"success":false,"desc":"closed close"}])"
                                            << "121:-1:failed to close selector:-";
    // Closing something already closed counts as done: the result is 0 although success is false,
    // and the text is the server's desc.
    QTest::newRow("close competition already closed")
        << Request([](CSocketControl& f) { f.closeCompetitiveAnswer(); })
        << R"(competitive_answer_closed [{"success":false,"desc":"competition closed, nothing to close"}])"
        << "127:0:competition closed, nothing to close:-";
    QTest::newRow("try compete won") << Request([](CSocketControl& f) { f.tryCompete("v1"); })
                                     << R"(competitive_answer_try_compete [{"success":true,"data":{"version":"v1","competeSuccess":true}}])"
                                     << "129:0::cmp //v1//1/0/0/0";
    // No answer is scripted because the client reports this itself: a null version ends in code 1
    // instead of an acknowledgement code.
    QTest::newRow("try compete without version") << Request([](CSocketControl& f) { f.tryCompete(QString()); }) << ""
                                                 << "1:0:compete failed, version is null.:-";
    // One group with student s comes back in the list, and since the answer names no chosen group,
    // the selected one is the empty group with sequence 0.
    QTest::newRow("allocation status") << Request([](CSocketControl& f) { f.groupAllocateStatus(); })
                                       << R"(group_allocate_status [{"success":true,"data":{"showGroupPanel":true,"groupStudentCapacity":6,"allocatedStudentGroups":[{"seq":1,"students":[{"userId":"s"}]}]}}])"
                                       << "235:0::status 10 6 0 0 [1///000[s]] sel=0///000[]";
    QTest::newRow("choose group full") << Request([](CSocketControl& f) { f.chooseAllocatedGroup(4); })
                                       << R"(choose_allocated_group [{"success":false,"desc":"choose_allocated_group_member_exceed"}])"
                                       << "237:1:choose_allocated_group_member_exceed:-";
    // Acceptance is reported as 1 here, while the other accepted requests in this table give 0.
    QTest::newRow("confirm group") << Request([](CSocketControl& f) { f.confirmAllocatedGroup(); })
                                   << R"(confirm_allocated_group [{"success":true}])" << "242:1::-";
}

void ChannelsWireTest::answered()
{
    QFETCH(Request, request);
    QFETCH(QString, answer);
    QFETCH(QString, expect);
    // The answer must be in place before the request goes out, or the server would have nothing to
    // reply with.
    if (!answer.isEmpty())
        script(QStringLiteral("answer ") + answer);
    request(*facade());
    // Compares everything that arrived, so a missing result fails and so does a surplus one.
    QCOMPARE(settle(), expect);
}

// A command is the event name followed by the JSON array of its arguments. An empty expectation
// means the event must be dropped without any result.
void ChannelsWireTest::serverEvents_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expect");
    // The same event name gives code 118 when the server sends it unasked and 117 when it
    // acknowledges the client's own request.
    QTest::newRow("selector begin") << R"(selector_begin [{"allUserNames":["Ann"],"userInfo":{"userId":"s1"}}])"
                                    << "118:0::sel 0 s1 [Ann]";
    // A missing argument still reports, as -1 with an empty selector payload rather than none.
    QTest::newRow("selector student without argument") << "selector_student []"
                                                       << "120:-1:failed to begin selector:sel 0  []";
    QTest::newRow("selector close twice") << R"(selector_close [{"success":false,"desc":"Close: already closed"}])"
                                          << "122:0:Close: already closed:-";
    QTest::newRow("competition begins") << R"(competitive_answer_begin [{"version":"v9","totalTime":10}])"
                                        << "126:0::cmp //v9//0/0/10/0";
    // Without a version the event is ignored, although its status is filled in.
    QTest::newRow("competition begin without version") << R"(competitive_answer_begin [{"status":"open"}])" << "";
    QTest::newRow("competition closed") << R"(competitive_answer_closed [{"status":"Close"}])" << "128:0::-";
    QTest::newRow("competition completed") << R"(competitive_answer_completed [{"status":"done","name":"Bo"}])"
                                           << "130:0::cmp done///Bo/0/0/0/0";
    QTest::newRow("group added") << R"(add_allocated_group [{"seq":2,"aliasName":"B"}])" << "236:0::group 2//B/000[]";
    // The single argument is itself a list, hence the double brackets. The element 5 is no object
    // and is skipped, and the numbers missing from the first element show as -1.
    QTest::newRow("choose chunk") << R"(choose_allocated_group_chunk [[{"userId":"a"},5]])"
                                  << "239:0::chooses [a///-1/-1/-1]";
    QTest::newRow("cancel") << R"(cancel_allocated_group [{"userId":"a"}])" << "240:0::cancel a/0";
    // An empty list still gives a result, unlike the malformed capacity event below.
    QTest::newRow("join chunk empty") << "join_user_group_chunk [[]]" << "244:0::joins []";
    // The capacity travels in the result field: 8 here, with no payload.
    QTest::newRow("capacity") << R"(update_group_config [{"groupStudentCapacity":8}])" << "245:8::-";
    QTest::newRow("capacity of wrong kind") << R"(update_group_config ["8"])" << "";
    QTest::newRow("manual choosing closed") << "close_manual_choose_group []" << "246:0::-";
}

void ChannelsWireTest::serverEvents()
{
    QFETCH(QString, command);
    QFETCH(QString, expect);
    script(QStringLiteral("emit ") + command);
    QCOMPARE(settle(), expect);
}

// Handlers belong to one connection, so a new one needs them bound again, and exactly once.
void ChannelsWireTest::boundAgainAfterReconnect()
{
    facade()->quit(11);
    // The old connection must be seen closed before connecting again; otherwise the open reported
    // below might not belong to a new one.
    QTRY_VERIFY_WITH_TIMEOUT(!facade()->isSocketOpened(), 5000);
    settle(100);
    facade()->connectServer();
    QVERIFY(waitForCode(SE_SOCKET_OPEN, 1, 15000));
    // Takes the open result away, so that the comparison at the end holds only the two events.
    settle(100);
    // One handler per name on the new connection: each event reports once.
    script(QStringLiteral(R"(emit selector_close [{"success":true}])"));
    script(QStringLiteral(R"(emit update_group_config [{"groupStudentCapacity":3}])"));
    // A handler bound twice would show 122 or 245 twice, and one not bound again would leave its
    // code out.
    QCOMPARE(settle(), QStringLiteral("122:0::- | 245:3::-"));
}

void ChannelsWireTest::timedOutWhileQueuedIsNeverSent()
{
    // Short delays and plenty of attempts keep the client trying for as long as the server is down
    // in this test.
    CSocketControlImpl::ReconnectPolicy fast;
    fast.attempts = 100;
    fast.firstClientDelayMs = fast.replacementDelayMs = fast.openedDelayMs = 200;
    facade()->implementation()->setReconnectPolicy(fast);
    // A room client of its own, which reconnects at once.
    facade()->quit(11);
    QTRY_VERIFY_WITH_TIMEOUT(!facade()->isSocketOpened(), 5000);
    facade()->connectServer();
    QVERIFY(waitForCode(SE_SOCKET_OPEN, 1, 15000));
    settle(100);
    // Stays in force until the test returns, so the unanswered request times out well within the
    // 5000 ms allowed below.
    const reqtest::ShortAckDeadline deadline(400);

    // Only the selector's results; the connection's own come and go meanwhile.
    auto selectorResults = [this] {
        QStringList results = settle(100).split(QStringLiteral(" | "));
        results.erase(std::remove_if(results.begin(), results.end(), [](const QString& r) {
            // The code is the text before the first colon. When nothing arrived, split() gives one
            // empty entry, which reads as 0 and is removed as well. The range test relies on the
            // selector codes, 117 to 122, being contiguous.
            const int code = r.section(QLatin1Char(':'), 0, 0).toInt();
            return code < SE_SELECTOR_BEGIN_ACK || code > SE_SELECTOR_CLOSE_EVENT;
        }), results.end());
        return results.join(QStringLiteral(" | "));
    };

    // The server goes away; a request made meanwhile waits in the client's queue.
    script(QStringLiteral("down"));
    // The client must have noticed the loss first. A request made earlier could still go out on
    // the old connection instead of waiting in the queue.
    QVERIFY(waitForCode(SE_RECONNECTING, 1, 5000));
    settle(100);
    facade()->beginSelector();
    // Its window hears that the server did not answer.
    QVERIFY(waitForCode(SE_SELECTOR_BEGIN_ACK, 1, 5000));
    QCOMPARE(selectorResults(), QStringLiteral("117:-1:%1:-").arg(channelframe::ChannelAckDeadlines::timeoutText()));

    // The server is back and the room reconnects: the request it gave up on never arrives, the
    // next one does.
    script(QStringLiteral(R"(answer selector_close [{"success":true}])"));
    script(QStringLiteral("up"));
    QVERIFY(waitForCode(SE_SOCKET_OPEN, 1, 15000));
    facade()->closeSelector();
    QJsonObject sent;
    // Had the timed-out selector_begin stayed queued, it would be the first request found here.
    QVERIFY(nextRequest(m_seen, &sent, 5000));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("selector_close"));
    // Looks a little longer, in case the abandoned request arrives after the new one.
    QVERIFY(!nextRequest(m_seen, &sent, 300));
    QCOMPARE(selectorResults(), QStringLiteral("121:0::-"));
    // The facade is one shared instance, so the default policy has to be put back for the tests
    // that follow.
    facade()->implementation()->setReconnectPolicy(CSocketControlImpl::ReconnectPolicy());
}

// The facade plays the teacher and the student's channel reports to the same facade. Each relayed
// event is therefore recorded twice, once per connection, while the acknowledgement comes once.
void ChannelsWireTest::randomSelectionEndToEnd()
{
    // The student: a second room client running the same channel, reporting to the facade.
    sio::client student;
    CRandomSelectionSocket studentChannel(facade()->implementation());
    QVERIFY2(m_room.connectStudent(student, [&studentChannel](sio::socket::ptr s) { studentChannel.bind_event(s); }),
             "the student's room client did not connect");

    // The room spreads the teacher's selector to everyone in it.
    script(QStringLiteral(R"(answer selector_begin [{"success":true,"data":{"desc":"started"}}])"));
    // A relay line names the request that triggers it, then the event to send and its arguments.
    // Here both names are the same.
    script(QStringLiteral(R"(relay selector_begin selector_begin [{"allUserNames":["Ann","Bo"]}])"));
    script(QStringLiteral(R"(answer selector_student [{"success":true,"data":{"userInfo":{"userId":"bo"},"allUserNames":["Bo"]}}])"));
    script(QStringLiteral(R"(relay selector_student selector_student [{"userInfo":{"userId":"bo"},"allUserNames":["Bo"]}])"));
    script(QStringLiteral(R"(answer selector_close [{"success":true}])"));
    script(QStringLiteral(R"(relay selector_close selector_close [{"success":true}])"));

    facade()->beginSelector();
    // Waits for both copies of the event but leaves them recorded; settle() then collects them
    // together with the acknowledgement.
    QVERIFY(waitForCode(SE_SELECTOR_BEGIN_EVENT, 2));
    QStringList got = settle().split(" | ");
    // The order between two connections and the acknowledgement is not fixed, so the results are
    // sorted before comparing.
    std::sort(got.begin(), got.end());
    // One acknowledgement and two events. The acknowledgement carries only a desc, so its name
    // list is empty, while the events bring both names.
    QCOMPARE(got, QStringList({"117:0:started:sel 0  []", "118:0::sel 0  [Ann,Bo]", "118:0::sel 0  [Ann,Bo]"}));

    facade()->selectStudent();
    QVERIFY(waitForCode(SE_SELECTOR_STUDENT_EVENT, 2));
    got = settle().split(" | ");
    std::sort(got.begin(), got.end());
    QCOMPARE(got, QStringList({"119:0::sel 0 bo [Bo]", "120:0::sel 0 bo [Bo]", "120:0::sel 0 bo [Bo]"}));

    facade()->closeSelector();
    QVERIFY(waitForCode(SE_SELECTOR_CLOSE_EVENT, 2));
    got = settle().split(" | ");
    std::sort(got.begin(), got.end());
    QCOMPARE(got, QStringList({"121:0::-", "122:0::-", "122:0::-"}));

    // Closed explicitly because studentChannel, declared later, is destroyed before student; the
    // connection has to end while the channel bound to it still exists.
    student.sync_close();
    settle(50);
}

// Gives the test a core application with an event loop but no window system, so it runs without a
// display.
QTEST_GUILESS_MAIN(ChannelsWireTest)
#include "socket_channels_wire_test.moc"
