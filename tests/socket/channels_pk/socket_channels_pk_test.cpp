// The video PK channel fed the way the network thread calls it: what each acknowledgement and
// event reports, the records its parsers build (the users record held by its basic record),
// warnings on scores of the wrong kind, and what each request logs before it sends or refuses.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CVideoPKSocket.h"
#include "CYqYavCore.h"
#include "ExamPKResults.h"
#include "RequestTestSupport.h"
#include "logcapture/YqLogCapture.h"

#include <QtTest>

#include <functional>

using reqtest::ackOf;
using exampk::eventMessage;
using reqtest::json;

using Request = std::function<void(CSocketControl&)>;
// QtTest keeps column values as QVariant, so the callable type must be known to the meta-type
// system before a row can hold it and QFETCH can read it back. The macro specialises a Qt template
// and must stand at global scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(Request)

namespace {

using AckDriver = std::function<void(CVideoPKSocket&, const sio::message::list&)>;
using EventHandler = void (CVideoPKSocket::*)(const std::string&, const sio::message::ptr&, bool, sio::message::list&);

// Handlers are called on the channel that the facade itself holds, not on one built for the test,
// so rows share that object and whatever state it keeps. Nothing is checked on the way: the
// implementation and its channel must exist before the first call.
CVideoPKSocket& channel()
{
    return *CSocketControl::instance()->implementation()->videoPKSocket();
}

// Turns the handler word of a data row into a direct call. Lambdas are used rather than member
// pointers because the users handler takes a second argument: "users" passes false and "users
// refresh" passes true, giving one handler two entries.
const QMap<QString, AckDriver>& ackTable()
{
    static const QMap<QString, AckDriver> table = {
        {"ready", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_ready_ack(a); }},
        {"add", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_add_user_ack(a); }},
        {"remove", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_remove_user_ack(a); }},
        {"basic", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_basic_info_ack(a); }},
        {"users", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_users_info_ack(a, false); }},
        {"users refresh", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_users_info_ack(a, true); }},
        {"start", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_start_ack(a); }},
        {"end", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_end_ack(a); }},
        {"result", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_result_info_ack(a); }},
        {"close", [](CVideoPKSocket& c, const sio::message::list& a) { c.on_pk_result_page_close_ack(a); }},
    };
    // The reference stays valid because the table is a function-local static, filled on the first
    // call. The hostile input test depends on this when it compares begin() and end() taken from
    // separate calls.
    return table;
}

// A member with all its fields set, so that a field read from the wrong key shows up in the text.
// The joinTime does not fit in 32 bits, which makes a narrowed read visible too.
const char* const kMember =
    R"({"userId":"u1","name":"Ann","avatar":"a.png","online":true,"onMic":true,"onVideo":false,"seat":2,)"
    R"("joinTime":1700000000123,"thumbUp":3,"coinCount":40,"incPrismCoin":5,"incThumbUp":1,"initCoinCount":35,"initThumbUpCount":2})";
// How kMember must print, in this order: user id, name, avatar, the flags online, onMic and
// onVideo as 110, seat 2, join time, thumbUp 3, coinCount 40, incPrismCoin 5, incThumbUp 1,
// initCoinCount 35, initThumbUpCount 2. The two constants must be changed together.
const char* const kMemberText = "u1/Ann/a.png/110/2/1700000000123/3/40/5/1/35/2";

} // namespace

// QtTest finds the tests through the private slots and pairs a slot with the one of the same name
// ending in _data, which supplies its rows. Renaming one of a pair without the other leaves the
// test without its columns.
class PKChannelTest : public QObject
{
    Q_OBJECT
private slots:
    void bindingTable();
    void acknowledgements_data();
    void acknowledgements();
    void events_data();
    void events();
    void scoresOfTheWrongKindWarn();
    void requestLogLines_data();
    void requestLogLines();
    void hostileInputNeverCrashes();
};

void PKChannelTest::bindingTable()
{
    QStringList names;
    for (const auto& binding : CVideoPKSocket::eventBindings())
        names << QString::fromLatin1(binding.name);
    // The comparison covers order as well as content, so adding, dropping or moving a binding
    // fails here until the list is updated.
    QCOMPARE(names, QStringList({"pk_ready", "pk_add_user", "pk_remove_user", "pk_start", "pk_end", "pk_result_page_close",
                                 "refresh_user_coin", "refresh_user_coin_chunk"}));
}

// Expected texts read code:status:text:payload, and an empty text means that the handler must
// report nothing. A pk payload prints id, vsCount, state, uiState, both group names, begin and end
// time, then its users record in brackets, or "-" when it holds none.
void PKChannelTest::acknowledgements_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<QString>("expected");
    const QByteArray member(kMember);
    const QString memberText(kMemberText);

    // The state in the answer is expected to be left out: the handler takes pkId 12 and vsCount 2,
    // and the state field stays blank.
    QTest::newRow("ready") << "ready" << QByteArray(R"([{"success":true,"data":{"pkId":12,"vsCount":2,"state":"READY"}}])")
                           << "216:0::pk 12/2/////0/0 -";
    // A string is not converted to a number, so "12" gives pk id 0.
    QTest::newRow("ready pk id a string") << "ready" << QByteArray(R"([{"success":true,"data":{"pkId":"12"}}])")
                                          << "216:0::pk 0/0/////0/0 -";
    // Success without data is still reported with status 0, but with a null payload, printed as
    // "-".
    QTest::newRow("ready without data") << "ready" << QByteArray(R"([{"success":true}])") << "216:0::-";
    QTest::newRow("ready refused") << "ready" << QByteArray(R"([{"success":false,"desc":"running"}])") << "216:-1:running:-";
    // An acknowledgement with no element counts as a refusal with an empty text.
    QTest::newRow("ready empty ack") << "ready" << QByteArray("[]") << "216:-1::-";

    QTest::newRow("add")
        << "add" << QByteArray(R"([{"success":true,"data":{"pkId":7,"leftUsers":[)" + member + R"(],"failTips":"full"}}])")
        << "218:0::users 7 [" + memberText + "] [] full";
    // Unlike ready, a refused add is dropped without a report, even when the server gives a
    // reason.
    QTest::newRow("add refused") << "add" << QByteArray(R"([{"success":false,"desc":"no"}])") << "";
    QTest::newRow("add without data") << "add" << QByteArray(R"([{"success":true}])") << "";
    // List entries that are not objects are kept as default members: the 5 becomes a blank record
    // ahead of user b, so the list still has two entries.
    QTest::newRow("remove") << "remove" << QByteArray(R"([{"success":true,"data":{"pkId":7,"rightUsers":[5,{"userId":"b"}]}}])")
                            << "220:0::users 7 [] [///000/0/0/0/0/0/0/0/0;b///000/0/0/0/0/0/0/0/0] ";
    QTest::newRow("remove refused") << "remove" << QByteArray(R"([{"success":false}])") << "";

    // The answer carries leftUsers, yet the record must end in "-": this parser does not build the
    // users part even when the data is there.
    QTest::newRow("basic info never has users")
        << "basic"
        << QByteArray(R"([{"success":true,"data":{"pkId":7,"vsCount":3,"beginTime":10,"endTime":20,"state":"BEGIN","uiState":"UI_OPEN",)"
                      R"("leftGroupName":"L","rightGroupName":"R","leftUsers":[{"userId":"a"}]}}])")
        << "222:0::pk 7/3/BEGIN/UI_OPEN/L/R/10/20 -";
    QTest::newRow("basic info refused") << "basic" << QByteArray(R"([{"success":false,"desc":"x"}])") << "";

    // The failTips value "t" must not reach the record here, whereas the add acknowledgement does
    // carry it.
    QTest::newRow("users") << "users" << QByteArray(R"([{"success":true,"data":{"pkId":7,"leftUsers":[],"failTips":"t"}}])")
                           << "223:0::users 7 [] [] ";
    QTest::newRow("users refreshed") << "users refresh" << QByteArray(R"([{"success":true,"data":{"pkId":7}}])")
                                     << "224:0::users 7 [] [] ";
    QTest::newRow("users refresh refused") << "users refresh" << QByteArray(R"([{"success":false}])") << "";

    // The vsCount of 3 is expected to be ignored and print as 0. The users record held inside has
    // id -1, not 7, because the id is set on the basic record alone.
    QTest::newRow("start")
        << "start"
        << QByteArray(R"([{"success":true,"data":{"pkId":7,"state":"BEGIN","vsCount":3,"leftGroupName":"L","rightGroupName":"R",)"
                      R"("leftUsers":[)" + member + R"(],"rightUsers":[],"beginTime":99}}])")
        << "225:0::pk 7/0/BEGIN//L/R/99/0 (users -1 [" + memberText + "] [] )";
    // One side is enough to create the held users record, even if its list is empty. Without a
    // pkId the basic record shows -1.
    QTest::newRow("start right side only") << "start" << QByteArray(R"([{"success":true,"data":{"rightUsers":[]}}])")
                                           << "225:0::pk -1/0/////0/0 (users -1 [] [] )";
    // A side that is an object instead of an array does not count as present, so no users record
    // is created.
    QTest::newRow("start sides of wrong kind") << "start" << QByteArray(R"([{"success":true,"data":{"leftUsers":{}}}])")
                                               << "225:0::pk -1/0/////0/0 -";
    QTest::newRow("start without data") << "start" << QByteArray(R"([{"success":true}])") << "225:0::-";
    QTest::newRow("start refused") << "start" << QByteArray(R"([{"success":false,"desc":"not ready"}])") << "225:-1:not ready:-";

    // As with start, the vsCount sent is not taken over and prints as 0.
    QTest::newRow("end") << "end" << QByteArray(R"([{"success":true,"data":{"pkId":7,"state":"CLOSE","beginTime":1,"endTime":2,"vsCount":3}}])")
                         << "227:0::pk 7/0/CLOSE////1/2 -";
    QTest::newRow("end refused") << "end" << QByteArray(R"([{"success":false,"desc":"x"}])") << "";

    // Here vsCount and uiState are read, unlike in the start acknowledgement, and the held users
    // record again keeps the id -1.
    QTest::newRow("result with every member")
        << "result"
        << QByteArray(R"([{"success":true,"data":{"pkId":7,"vsCount":1,"state":"CLOSE","uiState":"UI_OPEN","beginTime":1,"endTime":2,)"
                      R"("leftGroupName":"L","rightGroupName":"R","leftUsers":[)" + member + R"(],"rightUsers":[{"userId":"b"}]}}])")
        << "229:0::pk 7/1/CLOSE/UI_OPEN/L/R/1/2 (users -1 [" + memberText + "] [b///000/0/0/0/0/0/0/0/0] )";
    QTest::newRow("result without sides") << "result" << QByteArray(R"([{"success":true,"data":{"pkId":7}}])")
                                          << "229:0::pk 7/0/////0/0 -";
    // With no desc in the answer, the refusal text comes from msg.
    QTest::newRow("result refused") << "result" << QByteArray(R"([{"success":false,"msg":"gone"}])") << "229:-1:gone:-";
    QTest::newRow("result without data") << "result" << QByteArray(R"([{"success":true}])") << "229:0::-";

    QTest::newRow("close forced") << "close" << QByteArray(R"([{"success":true,"data":{"uiForceClose":true}}])") << "230:0::close 1";
    // A missing flag reads as false but still gives a payload, which sets it apart from the
    // refusal below with its "-".
    QTest::newRow("close flag absent") << "close" << QByteArray(R"([{"success":true,"data":{}}])") << "230:0::close 0";
    QTest::newRow("close refused") << "close" << QByteArray(R"([{"success":false,"desc":"d"}])") << "230:-1:d:-";
}

void PKChannelTest::acknowledgements()
{
    QFETCH(QString, handler);
    QFETCH(QByteArray, ack);
    QFETCH(QString, expected);
    // The log has to exist before the handler is called, since it can record only what is reported
    // during its lifetime.
    exampk::ChannelLog log;
    // Indexing a const QMap with an unknown key returns an empty std::function, and calling that
    // throws. The check turns a misspelt handler word into a readable failure.
    QVERIFY2(ackTable().contains(handler), qPrintable(handler));
    ackTable()[handler](channel(), ackOf(ack.constData()));
    // Joining the whole list means that a second, unwanted report fails the comparison instead of
    // going unnoticed.
    QCOMPARE(log.take().join(" | "), expected);
}

void PKChannelTest::events_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ready") << "pk_ready" << QByteArray(R"({"pkId":12,"vsCount":2})") << "217:0::pk 12/2/////0/0 -";
    QTest::newRow("ready without message") << "pk_ready" << QByteArray("<none>") << "";
    QTest::newRow("ready an array") << "pk_ready" << QByteArray("[1]") << "";
    // User b sends onMic as the number 1, which is not accepted as a boolean, so its flags stay
    // 000 while the seat 3 is read.
    QTest::newRow("member added")
        << "pk_add_user" << QByteArray(R"({"pkId":7,"leftUsers":[{"userId":"a"},{"userId":"b","onMic":1,"seat":3}]})")
        << "219:0::users 7 [a///000/0/0/0/0/0/0/0/0;b///000/3/0/0/0/0/0/0/0] [] ";
    // A side of the wrong kind gives an empty list, and the event is still reported with its pk
    // id.
    QTest::newRow("member removed sides of wrong kind") << "pk_remove_user" << QByteArray(R"({"pkId":7,"leftUsers":{"userId":"a"}})")
                                                        << "221:0::users 7 [] [] ";
    QTest::newRow("start") << "pk_start" << QByteArray(R"({"pkId":7,"state":"BEGIN","beginTime":5})") << "226:0::pk 7/0/BEGIN////5/0 -";
    // Start differs from ready here: with no message, or with an array, it still reports status 0
    // and a null payload.
    QTest::newRow("start without message reports") << "pk_start" << QByteArray("<none>") << "226:0::-";
    QTest::newRow("start an array reports") << "pk_start" << QByteArray("[]") << "226:0::-";
    QTest::newRow("end") << "pk_end" << QByteArray(R"({"pkId":7,"state":"CLOSE","endTime":9})") << "228:0::pk 7/0/CLOSE////0/9 -";
    QTest::newRow("result page closed") << "pk_result_page_close" << QByteArray(R"({"uiForceClose":false})") << "231:0::close 0";
    // The number 1 does not count as true, so the flag prints as 0.
    QTest::newRow("result page close flag of wrong kind") << "pk_result_page_close" << QByteArray(R"({"uiForceClose":1})")
                                                          << "231:0::close 0";
    QTest::newRow("coins of one user") << "refresh_user_coin" << QByteArray(R"({"userId":"a","totalCoinCount":12})")
                                       << "232:0::coins {a:12}";
    // An object without a user is still reported, as an entry with an empty key and 0 coins.
    QTest::newRow("coins without user") << "refresh_user_coin" << QByteArray("{}") << "232:0::coins {:0}";
    QTest::newRow("coins an array") << "refresh_user_coin" << QByteArray(R"([{"userId":"a"}])") << "";
    QTest::newRow("coins without message") << "refresh_user_coin" << QByteArray("<none>") << "";
    // User a appears twice and the later total of 3 replaces the 1. The string "x" is skipped, in
    // contrast to member lists, where such an entry becomes a blank record.
    QTest::newRow("coin chunk last wins")
        << "refresh_user_coin_chunk"
        << QByteArray(R"([{"userId":"a","totalCoinCount":1},"x",{"userId":"b","totalCoinCount":2},{"userId":"a","totalCoinCount":3}])")
        << "233:0::coins {a:3,b:2}";
    // An array without usable entries still reports an empty map, whereas an object in place of
    // the array reports nothing.
    QTest::newRow("coin chunk empty") << "refresh_user_coin_chunk" << QByteArray("[]") << "233:0::coins {}";
    QTest::newRow("coin chunk only strings") << "refresh_user_coin_chunk" << QByteArray(R"(["a","b"])") << "233:0::coins {}";
    QTest::newRow("coin chunk an object") << "refresh_user_coin_chunk" << QByteArray(R"({"userId":"a"})") << "";
}

void PKChannelTest::events()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    const EventHandler handler = exampk::handlerOf<CVideoPKSocket>(event);
    // An event name with no binding gives a null pointer, and calling through it would be
    // undefined behaviour, so the row stops here.
    QVERIFY2(handler, qPrintable(event));
    YqLogCapture capture;
    exampk::ChannelLog log;
    sio::message::list ack;
    (channel().*handler)(event.toStdString(), eventMessage(message), true, ack);
    QCOMPARE(log.take().join(" | "), expected);
    // The handler is told that an answer is wanted, by the true argument, and must still leave the
    // answer list empty.
    QVERIFY(ack.empty());
    // Even an event that reports nothing logs first.
    const QString logText = QStringLiteral("socket event: on_pk_%1_event")
                                .arg(event.startsWith("refresh_user_coin") ? event : event.mid(3));
    // The names lose their "pk_" prefix before being put into the pattern, so pk_ready gives
    // "on_pk_ready_event". The coin events have no such prefix and are used whole, as in
    // "on_pk_refresh_user_coin_event".
    QVERIFY2(capture.anyContains(logText), qPrintable(logText + " in " + capture.lines().join('\n')));
}

void PKChannelTest::scoresOfTheWrongKindWarn()
{
    exampk::ChannelLog log;
    // QtTest fails the test when an announced message does not appear, so these calls are the
    // actual check for the warnings. They must come before the handler call that triggers them.
    QTest::ignoreMessage(QtWarningMsg, "PK member: score coinCount of the wrong kind");
    QTest::ignoreMessage(QtWarningMsg, "PK member: score thumbUp of the wrong kind");
    sio::message::list none;
    channel().on_pk_add_user_event("pk_add_user", json(R"({"pkId":7,"rightUsers":[{"userId":"a","coinCount":"40","thumbUp":2.5,"seat":1}]})"),
                                   false, none);
    // Both bad scores, the string "40" and the fraction 2.5, become 0, while the seat 1 in the
    // same member is still read. A wrong score costs that field, not the member.
    QCOMPARE(log.take().join(" | "), QStringLiteral("219:0::users 7 [] [a///000/1/0/0/0/0/0/0/0] "));

    QTest::ignoreMessage(QtWarningMsg, "PK coin refresh: totalCoinCount of the wrong kind");
    channel().on_pk_refresh_user_coin_chunk_event("refresh_user_coin_chunk", json(R"([{"userId":"a","totalCoinCount":"9"}])"), false, none);
    // The string "9" is not converted: user a stays in the map with 0 coins.
    QCOMPARE(log.take().join(" | "), QStringLiteral("233:0::coins {a:0}"));
}

void PKChannelTest::requestLogLines_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("line");
    // The parameter type converts a lambda to Request before it is streamed into the row. A bare
    // lambda has a type of its own, which the column would not accept.
    auto row = [](const char* name, Request r, const char* line) { QTest::newRow(name) << r << QString::fromLatin1(line); };
    row("ready", [](CSocketControl& f) { f.pkReady(2); }, "pkReady 2");
    // An empty user id leaves two spaces in a row. They must stay in the expected text because
    // whole lines are compared.
    row("add refused", [](CSocketControl& f) { f.pkAddUser(7, QString(), false, 1, -1); }, "pkAddUser 7  false 1 -1");
    row("add to group", [](CSocketControl& f) { f.pkAddUser(7, QString(), true, 2, 0); }, "pkAddUser 7  true 2 0");
    row("add user", [](CSocketControl& f) { f.pkAddUser(7, "u1", false, 1, -1); }, "pkAddUser 7 u1 false 1 -1");
    row("remove refused", [](CSocketControl& f) { f.pkRemoveUser(7, QString()); }, "pkRemoveUser 7 ");
    row("basic info", [](CSocketControl& f) { f.pkBasicInfo(7); }, "pkBasicInfo 7");
    row("users", [](CSocketControl& f) { f.pkUsersInfo(7); }, "pkUsersInfo 7");
    // A refresh logs the same line as the plain query, so the log alone does not tell them apart.
    row("users refresh", [](CSocketControl& f) { f.pkRefreshUsersInfo(7); }, "pkUsersInfo 7");
    row("start", [](CSocketControl& f) { f.pkStart(7); }, "pkStart 7");
    row("end", [](CSocketControl& f) { f.pkEnd(7); }, "pkEnd 7");
    row("result", [](CSocketControl& f) { f.pkResultInfo(7); }, "pkResultInfo 7");
    row("close logs no flag", [](CSocketControl& f) { f.pkResultPageClose(7, true); }, "pkResultPageClose 7");
}

void PKChannelTest::requestLogLines()
{
    QFETCH(Request, request);
    QFETCH(QString, line);
    YqLogCapture capture;
    exampk::ChannelLog log;
    request(*CSocketControl::instance());
    // The list lookup wants an exact line, not a part of one, but other lines may be logged around
    // it.
    QVERIFY2(capture.lines().contains(line), qPrintable(capture.lines().join('\n')));
    // Refusals report nothing.
    QCOMPARE(log.take(), QStringList());
}

void PKChannelTest::hostileInputNeverCrashes()
{
    // The inputs cover a missing message, bare scalars, empty containers, and objects whose known
    // keys hold values of the wrong kind, both at the top level and nested in data.
    const QList<QByteArray> inputs = {
        "<none>", "0", "1.5", R"("text")", "true", "null", "[]", R"([1,"a",null])", "{}",
        R"({"success":"yes","data":[1],"desc":{},"pkId":"x","leftUsers":[null,[],{"seat":"a","joinTime":1.5}],"rightUsers":{},)"
        R"("uiForceClose":"1","userId":3,"totalCoinCount":[]})",
        R"([{"success":true,"data":"x"}])", R"([[{"success":true}]])",
        R"([{"success":true,"data":{"leftUsers":[null,{"userId":{}}],"rightUsers":[[]],"failTips":5}}])",
    };
    for (const QByteArray& input : inputs) {
        // Going through the bindings themselves brings a newly bound event into this test without
        // a change here.
        for (const auto& binding : CVideoPKSocket::eventBindings()) {
            exampk::ChannelLog log;
            sio::message::list ack;
            (channel().*binding.handler)(binding.name, eventMessage(input), true, ack);
            // The content of a report is left open for such input. What counts is that the handler
            // returns and reports at most once.
            QVERIFY2(log.size() <= 1, qPrintable(QString::fromLatin1(binding.name) + " " + input));
        }
        const sio::message::ptr m = eventMessage(input);
        sio::message::list list;
        if (m)
            list.push(m);
        for (auto it = ackTable().begin(); it != ackTable().end(); ++it) {
            // A fresh log per handler keeps the limit of one report tied to a single call.
            exampk::ChannelLog log;
            it.value()(channel(), list);
            QVERIFY2(log.size() <= 1, qPrintable(it.key() + " " + input));
        }
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PKChannelTest)
#include "socket_channels_pk_test.moc"
