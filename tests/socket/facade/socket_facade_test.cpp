// The room socket facade without a server: its meta-object (signal order, one slot), the code
// type's registration, results raised on another thread reaching a GUI-thread receiver, the
// server clock, the quit words and quit without a connection.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "SocketResultReceiver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <future>
#include <thread>

Q_DECLARE_METATYPE(void*)

using Receiver = SocketResultReceiver;

// The tests share the single facade, so its state, such as the server clock, carries over from one
// slot to the next; each clock test therefore sets the time it starts from. Receivers and spies
// are local to a test, and their destruction ends their connections to the facade.
class SocketFacadeTest : public QObject
{
    Q_OBJECT
private slots:
    void signalsInTheirFixedOrder();
    void codeTypeIsRegistered();
    void resultCrossesToTheReceiverThread_data();
    void resultCrossesToTheReceiverThread();
    void clockStepsAndSynchronises();
    void clockTicksOnItsTimer();
    void quitWords_data();
    void quitWords();
    void quitWithoutConnectionDoesNothing_data();
    void quitWithoutConnectionDoesNothing();
    void oneFacadeForEveryThread();
    void bindingTable();
    void sessionIdMemory_data();
    void sessionIdMemory();
    void argumentsFromJson_data();
    void argumentsFromJson();
};

void SocketFacadeTest::signalsInTheirFixedOrder()
{
    // Receivers connect by signature and by index: the order is part of the interface.
    const QStringList expected = {
        "sigSignalResponse(SignalEventType,QString,int,void*)",
        "sigSignalResponse(SignalEventType,QString,int)",
        "sigSignalResponse(SignalEventType,QString)",
        "sigSignalResponse(SignalEventType)",
        "sigChatMessageAck(QString,QString,QString)",
        "sigChatMessageEvent(QString,QString)",
        "sigWhiteboardDataAck(QString,QString,QString)",
        "sigLittleBlackBoardAck(QString,QString,QString)",
        "sigLittleBlackBoardEvent(QString,QString)",
        "sigFlexible_blackboard_page_ack(QString,QString,QString)",
        "sigWhiteboardDataEvent(QString,QString)",
        "sigSetSpuListAck(QString,QString,QString)",
        "sigRedPacketsResponse(SignalEventType,QString,int,void*)",
        "sigRedPacketsResponse(SignalEventType,QString,int)",
        "sigRedPacketsResponse(SignalEventType,QString)",
        "sigRedPacketsResponse(SignalEventType)",
        "sigGetQuestionSeq(int)",
        "sigGetMusterRosterDetail(MusterRosterInfo)",
        "sigGetSliderPangeNum(int,int)",
        "slgUpdateDraftPageNum(int,int)",
        "sigCourseVideoStatusChanged()",
        "sigSendYqlMessage(QString,QString)",
        "sigScreenshot(QString,QString)",
        "sigSaveCurrentParams()",
        "sigClassroomExamStatusChanged()",
        "sigUserConnectStatusEvent(QString,QString)",
        "sigUserCurrentStatusChanged(bool,QString)",
        "sigStuPicChatSwitch(bool)",
        "onSyncTimeout()",
        "getMusterRoster(bool,int,QString,QString,QString,QString,QString)",
    };
    const QMetaObject& meta = CSocketControl::staticMetaObject;
    QStringList actual;
    // Starting at the offset leaves out the methods inherited from QObject. Each default argument
    // of a signal adds a shorter signature of its own, which is why sigSignalResponse fills four
    // places and shifts the index of all that follow.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        actual << QString::fromLatin1(meta.method(i).methodSignature());
    QCOMPARE(actual, expected);
    int signalCount = 0;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        signalCount += meta.method(i).methodType() == QMetaMethod::Signal ? 1 : 0;
    // Two signals have three shorter forms each, so 22 + 6 = 28; the two remaining entries of the
    // list are not signals.
    QCOMPARE(signalCount, 28); // 22 signals, six of them with shorter clones
    // A count equal to the offset means that the class adds no property of its own; the next line
    // does the same for enumerators.
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QVERIFY(CSocketControl::instance()->qt_metacast("CSocketControl") != nullptr);
}

void SocketFacadeTest::codeTypeIsRegistered()
{
    // Looking up a type by name finds it only once it has been registered at run time, so the
    // facade is created first.
    CSocketControl::instance();
    const int id = QMetaType::type("SignalEventType");
    QVERIFY(id != QMetaType::UnknownType);
    // qMetaTypeId registers the type itself if need be, so it must come after the lookup by name,
    // or that lookup would prove nothing.
    QCOMPARE(id, qMetaTypeId<SignalEventType>());
    QCOMPARE(QMetaType::sizeOf(id), 4);
    QVERIFY(QMetaType::typeFlags(id) & QMetaType::MovableType);
    // Fixed values from the low end to the high end catch an enumerator added or removed in
    // between that would shift the later codes.
    QCOMPARE(int(SE_GENERIC_ERROR), 1);
    QCOMPARE(int(SE_SOCKET_ERROR), 7);
    QCOMPARE(int(SE_STUDENT_YQL_QUESTION_DONE), 134);
    QCOMPARE(int(SE_PKGROUP_RANK_ACK), 247);
}

void SocketFacadeTest::resultCrossesToTheReceiverThread_data()
{
    QTest::addColumn<int>("arguments");
    QTest::addColumn<bool>("bySignature");
    QTest::addColumn<bool>("redPackets");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withPayload");
    // The text, status and payload columns are what the receiver must get, also in rows whose
    // emission passes fewer arguments.
    QTest::newRow("all four, member pointer") << 4 << false << false << int(SE_CONNECT_ERROR_EVENT) << "refused" << -1 << true;
    // Only the code is emitted here, so the empty text, status 0 and null payload have to come
    // from the signal's default arguments.
    QTest::newRow("code only gives the defaults") << 1 << false << false << int(SE_CONNECTION_OPEN) << "" << 0 << false;
    QTest::newRow("code and text") << 2 << false << false << int(SE_SOCKET_OPEN) << "/" << 0 << false;
    QTest::newRow("all four, by signature") << 4 << true << false << int(SE_USER_CONNECT_EVENT) << "" << 0 << true;
    QTest::newRow("red packets, by signature") << 4 << true << true << int(SE_RED_PACKET_LIST_ACK) << "x" << -1 << false;
}

void SocketFacadeTest::resultCrossesToTheReceiverThread()
{
    QFETCH(int, arguments);
    QFETCH(bool, bySignature);
    QFETCH(bool, redPackets);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(bool, withPayload);
    CSocketControl* facade = CSocketControl::instance();
    // Local to each row: its destruction disconnects it from the shared facade, so a later row's
    // emission does not reach it.
    Receiver receiver;
    if (bySignature) {
        // The leading 2 is the mark that the SIGNAL macro puts before a signature. Spelling the
        // string out lets one connect call serve both signals; connect normalises the spaces.
        const char* signal = redPackets ? "2sigRedPacketsResponse(SignalEventType, QString, int, void *)"
                                        : "2sigSignalResponse(SignalEventType, QString, int, void *)";
        QVERIFY(QObject::connect(facade, signal, &receiver, SLOT(onSignalResponse(SignalEventType, QString, int, void*))));
    } else {
        QVERIFY(QObject::connect(facade, &CSocketControl::sigSignalResponse, &receiver, &Receiver::onSignalResponse));
    }
    // Only the pointer crosses the threads, not the value, so the variable has to outlive the
    // delivery awaited below.
    int payloadValue = 42;
    void* payload = withPayload ? &payloadValue : nullptr;
    const auto code_ = static_cast<SignalEventType>(code);
    // The connection type is decided at the emission: the emitting thread is not the receiver's,
    // so the call is queued. Queuing copies the arguments, which needs the code type to be
    // registered.
    std::thread network([&] {
        if (redPackets)
            Q_EMIT facade->sigRedPacketsResponse(code_, text, status, payload);
        else if (arguments == 1)
            Q_EMIT facade->sigSignalResponse(code_);
        else if (arguments == 2)
            Q_EMIT facade->sigSignalResponse(code_, text);
        else
            Q_EMIT facade->sigSignalResponse(code_, text, status, payload);
    });
    // Once joined, the emission is over, so an empty list next shows that the call is waiting in
    // the queue and not merely late.
    network.join();
    QVERIFY(receiver.results.isEmpty()); // queued, not called on the emitting thread
    // Runs the event loop until the queued call is delivered.
    QTRY_COMPARE(receiver.results.size(), 1);
    const Receiver::Result r = receiver.results.first();
    QCOMPARE(r.code, code);
    QCOMPARE(r.text, text);
    QCOMPARE(r.status, status);
    QCOMPARE(r.payload, payload);
    // The slot ran on the test's thread although the signal was emitted on the other one.
    QCOMPARE(r.thread, QThread::currentThread());
}

void SocketFacadeTest::clockStepsAndSynchronises()
{
    CSocketControl* facade = CSocketControl::instance();
    const qint64 t = 1700000000123;
    facade->updateServerTime(t);
    QCOMPARE(facade->getServerTime(), t);
    // Each direct call adds 1000 ms, reaching t + 3000 after three. No event loop runs in this
    // test, so ticks of the timer do not disturb the sums.
    for (int n = 1; n <= 3; ++n) {
        facade->onSyncTimeout();
        QCOMPARE(facade->getServerTime(), t + 1000 * n);
    }
    // Zero is not taken as a time: the clock keeps t + 3000 instead of starting again from 0.
    facade->updateServerTime(0);
    QCOMPARE(facade->getServerTime(), t + 3000);
    // Set from the network thread while the clock ticks here.
    std::thread([facade] { facade->updateServerTime(5000); }).join();
    // The new time is far below the old one and is still taken, so the server clock may move
    // backwards.
    QCOMPARE(facade->getServerTime(), qint64(5000));
}

void SocketFacadeTest::clockTicksOnItsTimer()
{
    CSocketControl* facade = CSocketControl::instance();
    facade->updateServerTime(10000);
    // Nobody calls onSyncTimeout here; the waiting macro runs the event loop, which lets the timer
    // fire. One tick turns 10000 into 11000, and the limit of 2500 ms leaves room for a late one.
    QTRY_COMPARE_WITH_TIMEOUT(facade->getServerTime(), qint64(11000), 2500);
}

void SocketFacadeTest::quitWords_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("word");
    // The index is the reason code. Reasons 1 to 11 have words; 0 and 12 lie just outside and give
    // an empty text.
    const char* words[] = {"", "MANUAL", "NETWORK_OFFLINE", "KICKOUT", "TOKEN_ERROR", "LESSON_COMPLETED",
                           "CONNECT_PARAM_ERROR", "LESSON_UNOPENED", "SYSTEM_SLEEP", "CONNECT_TIMEOUT",
                           "QUIT_CLASSROOM", "QUIT_NetRecover", ""};
    for (int reason = 0; reason <= 12; ++reason)
        QTest::addRow("%d", reason) << reason << QString::fromLatin1(words[reason]);
    // A negative reason cannot index the array, so it gets a row of its own.
    QTest::newRow("-1") << -1 << QString();
}

void SocketFacadeTest::quitWords()
{
    QFETCH(int, reason);
    QFETCH(QString, word);
    QCOMPARE(CSocketControl::quitReasonText(reason), word);
}

void SocketFacadeTest::quitWithoutConnectionDoesNothing_data()
{
    QTest::addColumn<int>("reason");
    // Includes 0 and 12, which have no quit word, beside reasons that do.
    for (int reason : {0, 1, 2, 9, 10, 11, 12})
        QTest::addRow("%d", reason) << reason;
}

void SocketFacadeTest::quitWithoutConnectionDoesNothing()
{
    QFETCH(int, reason);
    CSocketControl* facade = CSocketControl::instance();
    QSignalSpy spy(facade, &CSocketControl::sigSignalResponse);
    facade->quit(reason);
    // Runs the event loop for a moment so that a result raised late or from a queue would still be
    // counted.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!facade->isSocketOpened());
    // The client exists without any connection, and quit must leave it in place instead of moving
    // it to the retired ones.
    QVERIFY(facade->implementation()->hasClient());
    QCOMPARE(facade->implementation()->retiredClientCount(), 0);
}

void SocketFacadeTest::oneFacadeForEveryThread()
{
    // The async policy forces a separate thread; the default policy could run the call on this one
    // when get is called, and the comparison would show nothing.
    auto other = std::async(std::launch::async, [] { return CSocketControl::instance(); });
    QCOMPARE(other.get(), CSocketControl::instance());
}

void SocketFacadeTest::bindingTable()
{
    const auto& table = CSocketControlImpl::eventBindings();
    QCOMPARE(int(table.size()), 93);
    QSet<QString> names;
    for (const auto& binding : table)
        names.insert(QString::fromLatin1(binding.name));
    // The set drops repeats, so 93 names from 93 rows means that no event is bound twice.
    QCOMPARE(names.size(), 93);
    // Spot checks of the binding order, including versioned names of their own.
    const QList<QPair<int, QString>> rows = {
        {0, "token_error"}, {2, "connect_error"}, {3, "lesson_unopened"}, {10, "refresh_user_stats"},
        {38, "off_user_mic#2.3.0"}, {39, "on_user_mic#2.3.0"}, {46, "whiteboard_data"}, {76, "exam_result"},
        {92, "tool_question_rank"}};
    // A failed size check above has already left the test, so index 92, the last row, can be read
    // here. A suffix such as "#2.3.0" is part of the name and is compared with it.
    for (const auto& row : rows)
        QCOMPARE(QString::fromLatin1(table[row.first].name), row.second);
    // The refusal events have their handlers.
    for (int i : {0, 1, 2, 3, 10})
        QVERIFY2(table[i].handler != nullptr, table[i].name);
}

void SocketFacadeTest::sessionIdMemory_data()
{
    QTest::addColumn<QStringList>("handshakes");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("one") << QStringList{"a"} << QStringList{"a"};
    QTest::newRow("three") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"};
    // At most three ids are kept: when d arrives, a is dropped from the front.
    QTest::newRow("four drop the oldest") << QStringList{"a", "b", "c", "d"} << QStringList{"b", "c", "d"};
    // Repeats are not merged, so b takes two of the three places.
    QTest::newRow("repeat is kept twice") << QStringList{"a", "b", "b"} << QStringList{"a", "b", "b"};
    // An empty id takes no place and pushes nothing out.
    QTest::newRow("empty is not kept") << QStringList{"a", "", "b"} << QStringList{"a", "b"};
}

void SocketFacadeTest::sessionIdMemory()
{
    QFETCH(QStringList, handshakes);
    QFETCH(QStringList, kept);
    QStringList ids;
    // The list is changed in place, so each id meets what the earlier ones left behind.
    for (const QString& id : handshakes)
        CSocketControlImpl::rememberSessionId(ids, id);
    QCOMPARE(ids, kept);
}

void SocketFacadeTest::argumentsFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QList<int>>("kinds");
    // Each element of the outer array becomes one argument, in order; 7 is an integer, whereas 1.5
    // in the next row is a double.
    QTest::newRow("object, string, integer") << R"([{"a":1},"s",7])"
                                            << QList<int>{sio::message::kind_object, sio::message::kind_string,
                                                          sio::message::kind_integer};
    // The inner [1] stays one argument of kind array and is not spread into the list.
    QTest::newRow("nested array, null, bool, double") << R"([[1],null,true,1.5])"
                                                      << QList<int>{sio::message::kind_array, sio::message::kind_null,
                                                                    sio::message::kind_boolean, sio::message::kind_double};
    // Text that is valid JSON but not an array gives no arguments; the object is not wrapped into
    // a list of one.
    QTest::newRow("an object alone") << R"({"a":1})" << QList<int>{};
    QTest::newRow("empty text") << "" << QList<int>{};
    // A cut-off array gives no arguments at all, not the 1 and 2 that could still be read.
    QTest::newRow("not JSON") << "[1,2" << QList<int>{};
    QTest::newRow("empty array") << "[]" << QList<int>{};
    QTest::newRow("a bare string") << R"("x")" << QList<int>{};
}

void SocketFacadeTest::argumentsFromJson()
{
    QFETCH(QString, json);
    QFETCH(QList<int>, kinds);
    const sio::message::list args = CSocketControlImpl::argumentsFromJson(json);
    QList<int> actual;
    for (size_t i = 0; i < args.size(); ++i)
        actual << int(args[i]->get_kind());
    // Only the kinds of the outermost arguments are compared, not their values; for the rows
    // expecting nothing, this checks that the list is empty.
    QCOMPARE(actual, kinds);
}

QTEST_GUILESS_MAIN(SocketFacadeTest)
#include "socket_facade_test.moc"
