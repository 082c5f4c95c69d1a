// The room requests' readers and acknowledgement handlers, fed with answer trees made from JSON:
// what each reads, what it writes into the core and which results it reports, in which order.
#include "CAnswerQuestionSocket.h"
#include "CCompetitiveAnswerSocket.h"
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "RequestTestSupport.h"
#include "ServerClockTicks.h"
#include "SocketJson.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <thread>

using reqtest::ackOf;
using reqtest::json;

// The macro specialises a Qt template, so it has to stand outside any namespace. It lets a
// QVariant carry a whole argument list.
Q_DECLARE_METATYPE(sio::message::list)

class SocketRequestsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    // Wire readers.
    void userInfo_data();
    void userInfo();
    void userInfoKeepsSeatOnceTaken();
    void groupInfo();
    void tutorSwitchInfos();
    void stringLists_data();
    void stringLists();
    void reputations_data();
    void reputations();
    void seatIds_data();
    void seatIds();
    void questionReaders();
    void competitiveAnswerReader_data();
    void competitiveAnswerReader();

    // Answer envelope.
    void envelope_data();
    void envelope();
    void listEnvelope();
    void compactJson_data();
    void compactJson();
    void argumentError();
    void serverClockTicks_data();
    void serverClockTicks();

    // Every handler's results for a table of answers.
    void ackResults_data();
    void ackResults();

    // What the handlers write into the core.
    void initConnectWritesTheRoom_data();
    void initConnectWritesTheRoom();
    void initConnectWithEmptyData();
    void mediaRoomParameters();
    void currentUserView();
    void pushAddress();
    void lecturerStatusAndServerClock();
    void activityWritesTheCore();
    void activityDoorExam_data();
    void activityDoorExam();
    void activityFlexibleBlackboard();
    void imitationMeta();
    void coreWritesComeBeforeTheResult();
    void everyResultReachesTheFacadeThread_data();
    void everyResultReachesTheFacadeThread();

private:
    CSocketControlImpl* impl() { return CSocketControl::instance()->implementation(); }
    CYqYavCore& core() { return *CYqYavCore::instance(); }
};

// Qt Test runs this before each test function and each data row. It resets just the own user
// record; the rest of the core is a singleton that keeps its values from test to test, so a test
// has to set whatever it later compares. The id "me" is the one the reputation rows look for.
void SocketRequestsTest::init()
{
    core().loginInfo.selfInfo = YqUserInfo();
    core().loginInfo.selfInfo.userId = QStringLiteral("me");
}

void SocketRequestsTest::userInfo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect");

    // expect: userId|name|role|groupSeq|coin|online|onMic|onVideo|onSeat|position|x|y|scaleLeft|scaleTop|thumbUp
    QTest::newRow("full record")
        << R"({"userId":"u1","name":"Ann","avatar":"a.png","role":"STUDENT","roleName":"S","groupName":"g",
              "tutorId":"t","sessionId":"s","teacherRealmGroupName":"tg","tutorRealmGroupName":"ug","ua":"mac",
              "occupyStatus":"busy","groupSeq":3,"coinCount":12,"teacherRealmGroupSeq":4,"tutorRealmGroupSeq":5,
              "online":true,"onMic":true,"onVideo":true,"onChat":true,"robot":true,
              "position":{"position":"wall","x":7,"y":8,"scaleLeft":0.25,"scaleTop":0.5,"scaleWidth":1,"scaleHeight":2},
              "praiseCountMap":{"thumbUp":9}})"
        << "u1|Ann|STUDENT|3|12|1|1|1|1|wall|7|8|0.25|0.5|9";
    // A record that was parsed differs from one that was not: a fresh YqUserInfo has onMic set,
    // but once an object is read, each absent flag becomes false. Code that relies on the defaults
    // must not parse an empty object first.
    QTest::newRow("missing flags read false although a new record starts true")
        << R"({"userId":"u2"})" << "u2|||0|0|0|0|0|0||0|0|0|0|0";
    // Values of the wrong kind are not converted. The text "3", the coin count 2.5 and the x of
    // 12.5 all read as 0, while y keeps its -1. The position "table" is enough to set the seat
    // flag.
    QTest::newRow("fraction and text are no integers")
        << R"({"userId":"u3","groupSeq":"3","coinCount":2.5,"position":{"position":"table","x":12.5,"y":-1}})"
        << "u3|||0|0|0|0|0|1|table|0|-1|0|0|0";
    // scaleLeft acts as the switch for the whole group of scales: without it the 0.5 given for
    // scaleTop is ignored. The position "stage" is stored as text but doesn't count as a seat,
    // unlike "wall" and "table".
    QTest::newRow("scales only with scaleLeft")
        << R"({"userId":"u4","position":{"position":"stage","scaleTop":0.5,"scaleWidth":3}})"
        << "u4|||0|0|0|0|0|0|stage|0|0|0|0|0";
    // 4294967302 is 2^32 + 6, so cutting it to 32 bits leaves 6.
    QTest::newRow("64-bit integer keeps its low 32 bits")
        << R"({"userId":"u5","coinCount":4294967302})" << "u5|||0|6|0|0|0|0||0|0|0|0|0";
    QTest::newRow("boolean given as number or text is false")
        << R"({"userId":"u6","online":1,"onMic":"true"})" << "u6|||0|0|0|0|0|0||0|0|0|0|0";
}

void SocketRequestsTest::userInfo()
{
    QFETCH(QString, text);
    QFETCH(QString, expect);
    YqUserInfo user;
    CSocketControlImpl::parseUserInfo(json(text.toUtf8().constData()), user);
    // One joined string per record lets a failed row show all fields at once. The order must match
    // the expect columns listed above the rows; flags print as 1 or 0.
    const QStringList got = {user.userId,
                             user.name,
                             user.role,
                             QString::number(user.groupSeq),
                             QString::number(user.coinCount),
                             QString::number(user.online),
                             QString::number(user.onMic),
                             QString::number(user.onVideo),
                             QString::number(user.onTableOrWall),
                             user.positionKind,
                             QString::number(user.positionX),
                             QString::number(user.positionY),
                             QString::number(user.scaleLeft),
                             QString::number(user.scaleTop),
                             QString::number(user.thumbUpCount)};
    QCOMPARE(got.join('|'), expect);
}

// Parses several answers into the same record to show which fields survive from one to the next.
// The steps build on each other, so their order matters.
void SocketRequestsTest::userInfoKeepsSeatOnceTaken()
{
    YqUserInfo user;
    user.positionX = 3;
    user.thumbUpCount = 4;
    // An answer that isn't an object returns before any field is touched, so even the preset x of
    // 3 and the default onMic stay.
    CSocketControlImpl::parseUserInfo(json(R"(["not an object"])"), user);
    QCOMPARE(user.positionX, 3);
    QVERIFY(user.onMic); // untouched record keeps its defaults

    CSocketControlImpl::parseUserInfo(json(R"({"position":{"position":"wall","x":1}})"), user);
    QVERIFY(user.onTableOrWall);
    QCOMPARE(user.thumbUpCount, 4); // no "praiseCountMap": kept
    // The kind and the coordinates follow the new position, but the seat flag is only ever raised
    // here: after "wall" it stays true through "none". A caller that needs it lowered can't get
    // that from this reader.
    CSocketControlImpl::parseUserInfo(json(R"({"position":{"position":"none","x":2}})"), user);
    QCOMPARE(user.positionKind, QStringLiteral("none"));
    QVERIFY(user.onTableOrWall);
    QCOMPARE(user.positionX, 2);
    // "position" must itself be an object. A plain string in its place is ignored, and kind and x
    // keep the values of the step before.
    CSocketControlImpl::parseUserInfo(json(R"({"position":"wall"})"), user);
    QCOMPARE(user.positionKind, QStringLiteral("none"));
    QCOMPARE(user.positionX, 2);

    YqSimpleUserInfo simple;
    // The short record has a seat flag too, yet an "onSeat" key in the answer doesn't set it.
    CSocketControlImpl::parseSimpleUserInfo(json(R"({"userId":"s","name":"Sam","avatar":"p","onSeat":true})"), simple);
    QCOMPARE(simple.userId + simple.name + simple.avatar, QStringLiteral("sSamp"));
    QVERIFY(!simple.onTableOrWall);
    // As with the full record, a value that is no object leaves everything in place.
    CSocketControlImpl::parseSimpleUserInfo(json("7"), simple);
    QCOMPARE(simple.userId, QStringLiteral("s"));
}

void SocketRequestsTest::groupInfo()
{
    StudentGroup group;
    // The group holds raw pointers that it doesn't free by itself; deleteStudentGroups() does that
    // at the end. This first entry shows that parsing appends: one old student and three array
    // elements make four.
    group.students.append(new YqUserInfo()); // the list is not cleared first
    CSocketControlImpl::parseGroupInfo(
        json(R"({"seq":4,"name":"Blue","aliasName":"B","onMic":true,"onChat":true,
                 "students":[{"userId":"a","onMic":true},{"userId":"b"},"stray"]})"),
        group);
    QCOMPARE(group.seq, 4);
    QCOMPARE(group.name, QStringLiteral("Blue"));
    QCOMPARE(group.aliasName, QStringLiteral("B"));
    QVERIFY(group.onMic && group.onChat && !group.onVideo);
    QCOMPARE(group.students.size(), 4);
    QCOMPARE(group.students[1]->userId, QStringLiteral("a"));
    QVERIFY(group.students[1]->onMic);
    QVERIFY(!group.students[2]->onMic);
    // A stray element is not skipped but takes a place in the list, so positions in the array and
    // in the list stay in step. Its onMic is true because nothing was parsed into the record,
    // while student "b" was parsed and reads false.
    QVERIFY(group.students[3]->userId.isEmpty()); // the string gives a default record
    QVERIFY(group.students[3]->onMic);
    // The copied group shares its student pointers with the local one. After the call only the
    // copy's list is emptied, so the local group's pointers must not be used any more.
    QList<StudentGroup> groups{group};
    deleteStudentGroups(groups);
    QVERIFY(groups.first().students.isEmpty());
}

void SocketRequestsTest::tutorSwitchInfos()
{
    TutorSwitchInfos infos;
    // A null message is accepted and leaves the result as it is.
    CSocketControlImpl::parseTutorSwitchInfos(sio::message::ptr(), infos);
    QVERIFY(infos.tutorSwitchInfos.isEmpty());
    CSocketControlImpl::parseTutorSwitchInfos(
        json(R"({"singleTutor":true,"status":"WAIT","tutorSwitchInfos":[
                 {"tutorId":"t1","tutorName":"Tom","tutorStatus":"ON"},3,{"tutorId":"t2"}]})"),
        infos);
    QVERIFY(infos.singleTutor);
    QCOMPARE(infos.status, QStringLiteral("WAIT"));
    // Here the stray number 3 is skipped, so the three elements give two infos and "t2" moves up
    // to index 1. parseGroupInfo() treats strays the other way and keeps a default record for
    // each.
    QCOMPARE(infos.tutorSwitchInfos.size(), 2);
    QCOMPARE(infos.tutorSwitchInfos[0].tutorName, QStringLiteral("Tom"));
    QCOMPARE(infos.tutorSwitchInfos[0].tutorStatus, QStringLiteral("ON"));
    QCOMPARE(infos.tutorSwitchInfos[1].tutorId, QStringLiteral("t2"));
}

// Each text is read by two functions that disagree about elements that aren't strings, so it has
// two expected lists.
void SocketRequestsTest::stringLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QStringList>("spuIds");
    // For ["a",7,"b"] parseArrayString() drops the 7, while parseSpuIds() keeps an empty string in
    // its place. The leading "x" is the list's content before the call and shows that both append.
    QTest::newRow("mixed") << R"(["a",7,"b"])" << QStringList{"x", "a", "b"} << QStringList{"x", "a", "", "b"};
    QTest::newRow("utf-8") << R"(["\u00fc\u4e2d"])" << QStringList{"x", QString::fromUtf8("ü中")}
                           << QStringList{"x", QString::fromUtf8("ü中")};
    QTest::newRow("not an array") << R"({"a":1})" << QStringList{"x"} << QStringList{"x"};
    QTest::newRow("null element") << R"([null,"c"])" << QStringList{"x", "c"} << QStringList{"x", "", "c"};
}

void SocketRequestsTest::stringLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, strings);
    QFETCH(QStringList, spuIds);
    QList<QString> list{"x"};
    CSocketControlImpl::parseArrayString(json(text.toUtf8().constData()), list);
    QCOMPARE(QStringList(list), strings);

    QStringList ids{"x"};
    // parseSpuIds() expects the array under its "spuIds" key, so the same text is wrapped in an
    // object for it.
    const QByteArray wrapped = "{\"spuIds\":" + text.toUtf8() + "}";
    CSocketControlImpl::parseSpuIds(json(wrapped.constData()), ids);
    QCOMPARE(ids, spuIds);
}

void SocketRequestsTest::reputations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expect"); // empty: no code 123
    // Needed beside expect because an empty list has two meanings: a report with no reputations in
    // it, or no report at all.
    QTest::addColumn<bool>("reported");
    // The search stops at the first entry with the own id. The third entry is mine too, but its
    // "later" must not appear, and the number 1 between the two texts is dropped.
    QTest::newRow("second entry is mine")
        << R"([{"userId":"x","reputations":["no"]},{"userId":"me","reputations":["good",1,"kind"]},
              {"userId":"me","reputations":["later"]}])"
        << QStringList{"good", "kind"} << true;
    // Finding the own entry is enough for a report. Without a "reputations" key the list is simply
    // empty.
    QTest::newRow("mine without reputations") << R"(["skip",{"userId":"me"}])" << QStringList{} << true;
    QTest::newRow("no entry of mine") << R"([{"userId":"x","reputations":["a"]}])" << QStringList{} << false;
    QTest::newRow("not an array") << R"({"userId":"me","reputations":["a"]})" << QStringList{} << false;
}

void SocketRequestsTest::reputations()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expect);
    QFETCH(bool, reported);
    reqtest::ResultRecorder recorder;
    impl()->parseReputations(json(text.toUtf8().constData()));
    const auto results = recorder.results();
    QCOMPARE(results.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(results[0].code, int(SE_REPUTATIONS));
        QCOMPARE(results[0].status, 0);
        // Taking the payload passes ownership to the test, so the scoped pointer frees it, also
        // when a later check ends the function early. The cast has to name the payload's real
        // type, as a void pointer carries no check.
        QScopedPointer<QStringList> list(static_cast<QStringList*>(recorder.take(results[0])));
        QVERIFY(list);
        QCOMPARE(*list, expect);
    }
}

// The flags of one user decide about two independent lists: onSeat about the seats, inVoice about
// the voices. A set flag adds the id if it is missing; a cleared flag removes it.
void SocketRequestsTest::seatIds_data()
{
    QTest::addColumn<QStringList>("seats");
    QTest::addColumn<QStringList>("voices");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("onSeat");
    QTest::addColumn<bool>("inVoice");
    QTest::addColumn<QStringList>("seatsAfter");
    QTest::addColumn<QStringList>("voicesAfter");
    // Adding looks for the id first but doesn't tidy up: two copies that were there before remain
    // two, and no third is added.
    QTest::newRow("seated twice stays") << QStringList{"u", "v", "u"} << QStringList{} << "u" << true << false
                                        << QStringList{"u", "v", "u"} << QStringList{};
    // Removal takes out all copies, so u, v, u becomes v. The same call clears "u" from the
    // voices, as both flags are false.
    QTest::newRow("left removes every copy") << QStringList{"u", "v", "u"} << QStringList{"u"} << "u" << false
                                             << false << QStringList{"v"} << QStringList{};
    QTest::newRow("joins both") << QStringList{"v"} << QStringList{} << "u" << true << true
                                << QStringList{"v", "u"} << QStringList{"u"};
    QTest::newRow("case matters") << QStringList{"U"} << QStringList{} << "u" << false << false << QStringList{"U"}
                                  << QStringList{};
    // Without an id there is nothing to look up, so both lists stay as they are whatever the flags
    // say.
    QTest::newRow("empty id changes nothing") << QStringList{"a"} << QStringList{"b"} << "" << false << false
                                              << QStringList{"a"} << QStringList{"b"};
}

void SocketRequestsTest::seatIds()
{
    QFETCH(QStringList, seats);
    QFETCH(QStringList, voices);
    QFETCH(QString, userId);
    QFETCH(bool, onSeat);
    QFETCH(bool, inVoice);
    QFETCH(QStringList, seatsAfter);
    QFETCH(QStringList, voicesAfter);
    YqUserInfo user;
    user.userId = userId;
    user.onTableOrWall = onSeat;
    user.lianMai = inVoice;
    QStringList s = seats, v = voices;
    CSocketControlImpl::syncSeatIds(s, v, user);
    QCOMPARE(s, seatsAfter);
    QCOMPARE(v, voicesAfter);

    // The same through a group, with a second student that joins both lists.
    StudentGroup group;
    // The group gets its own heap copy of the user, because deleteStudentGroups() deletes each
    // student it finds. Passing the address of the local user would end in deleting a stack
    // object.
    group.students.append(new YqUserInfo(user));
    group.students.append(new YqUserInfo());
    group.students.last()->userId = QStringLiteral("w");
    group.students.last()->onTableOrWall = true;
    group.students.last()->lianMai = true;
    QList<StudentGroup> groups{group};
    // The lists are set back to the row's starting values, or the first call's result would hide a
    // group version that does nothing.
    s = seats;
    v = voices;
    CSocketControlImpl::syncSeatIdsFromGroups(s, v, groups);
    // Students are handled in list order, so "w" comes after whatever the row's user left behind.
    // With seats u, v, u and u having left, the result is v, w.
    QCOMPARE(s, seatsAfter + QStringList{"w"});
    QCOMPARE(v, voicesAfter + QStringList{"w"});
    deleteStudentGroups(groups);
}

// success counts only as the JSON value true. The error text is "desc", or "msg" when desc is
// empty or not a string. hasData tells whether an object came back, which is separate from
// success.
void SocketRequestsTest::envelope_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("hasData");
    QTest::newRow("success with data") << R"([{"success":true,"data":{"k":1}}])" << true << "" << true;
    // A failed answer that is an object overwrites the caller's text even when it has none to
    // offer, so "before" becomes empty here. With no object in the answer, as in the rows for "[]"
    // and a plain string, the text is left alone.
    QTest::newRow("success as text") << R"([{"success":"true","data":{"k":1}}])" << false << "" << false;
    QTest::newRow("success as number") << R"([{"success":1,"data":{"k":1}}])" << false << "" << false;
    QTest::newRow("success null") << R"([{"success":null,"desc":"d"}])" << false << "d" << false;
    QTest::newRow("msg when desc empty") << R"([{"success":false,"desc":"","msg":"room closed"}])" << false
                                         << "room closed" << false;
    QTest::newRow("desc first") << R"([{"success":false,"desc":"busy","msg":"room closed"}])" << false << "busy"
                                << false;
    QTest::newRow("desc not a string") << R"([{"success":false,"desc":5,"msg":"m"}])" << false << "m" << false;
    QTest::newRow("no texts") << R"([{"success":false}])" << false << "" << false;
    QTest::newRow("empty answer keeps the text") << "[]" << false << "before" << false;
    QTest::newRow("string answer keeps the text") << R"(["ok"])" << false << "before" << false;
    // Success with the wrong kind of data is still a success, but the returned pointer is null.
    // Callers have to test the pointer as well as the flag.
    QTest::newRow("success with array data") << R"([{"success":true,"data":[1]}])" << true << "" << false;
    QTest::newRow("success without data") << R"([{"success":true}])" << true << "" << false;
    QTest::newRow("utf-8 error") << R"([{"success":false,"desc":"\u00e9chec"}])" << false
                                 << QString::fromUtf8("échec") << false;
}

void SocketRequestsTest::envelope()
{
    QFETCH(QString, ack);
    QFETCH(bool, success);
    QFETCH(QString, error);
    QFETCH(bool, hasData);
    // Starts as the opposite of the expected result, so a call that forgets to write the flag
    // fails in each row.
    bool ok = !success;
    QString text = QStringLiteral("before");
    const sio::message::ptr data = impl()->parseCommonAck("test", ackOf(ack.toUtf8().constData()), ok, text);
    QCOMPARE(ok, success);
    // On success the text is not touched, so the caller's "before" must still be there. Only
    // failure rows use the error column.
    QCOMPARE(text, success ? QStringLiteral("before") : error);
    QCOMPARE(bool(data), hasData);
    if (hasData)
        QCOMPARE(data->get_map().at("k")->get_int(0), int64_t(1));
}

// The list variant takes the same envelope but hands out arrays only. An object as data gives null
// with ok still true, the mirror image of parseCommonAck(). On failure the array in the answer is
// withheld.
void SocketRequestsTest::listEnvelope()
{
    bool ok = false;
    QString text;
    sio::message::ptr data = impl()->parseCommonListAck("t", ackOf(R"([{"success":true,"data":[1,2]}])"), ok, text);
    QVERIFY(ok);
    QVERIFY(data);
    QCOMPARE(data->get_vector().size(), size_t(2));
    data = impl()->parseCommonListAck("t", ackOf(R"([{"success":true,"data":{"a":1}}])"), ok, text);
    QVERIFY(ok);
    QVERIFY(!data);
    data = impl()->parseCommonListAck("t", ackOf(R"([{"success":false,"msg":"no","data":[1]}])"), ok, text);
    QVERIFY(!ok);
    QVERIFY(!data);
    QCOMPARE(text, QStringLiteral("no"));
}


using reqtest::handlers;

// Each result is written as "code:status:text:payload", with "-" for no payload, and several are
// joined by " | " in the order reported. So "36:-1:busy:-" is code 36 with status -1, the text
// "busy" and nothing attached. An empty expect means that no result may come at all.
void SocketRequestsTest::ackResults_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("expect");

    const char* ok = R"([{"success":true,"data":{}}])";
    const char* busy = R"([{"success":false,"desc":"busy","msg":"m"}])";
    const char* asText = R"([{"success":"true","data":{}}])";
    const char* asNumber = R"([{"success":1,"data":{}}])";

    // Common shape: each code, success, failure texts and malformed answers.
    const QList<QPair<QString, int>> common = {{"mastery", 30}, {"start", 31},    {"end", 33},  {"agree", 36},
                                               {"handsup", 56}, {"handsdown", 58}, {"close", 12}};
    // Seven handlers share one behaviour: exactly one result for each of the six answers, good or
    // malformed. That makes 42 rows, and a handler that stays silent on an empty answer is caught
    // here.
    for (const auto& c : common) {
        const QByteArray n = c.first.toLatin1();
        const QString code = QString::number(c.second);
        QTest::newRow(n + " ok") << c.first << ok << code + ":0::-";
        QTest::newRow(n + " busy") << c.first << busy << code + ":-1:busy:-";
        QTest::newRow(n + " success as text") << c.first << asText << code + ":-1::-";
        QTest::newRow(n + " success as number") << c.first << asNumber << code + ":-1::-";
        QTest::newRow(n + " empty answer") << c.first << "[]" << code + ":-1::-";
        QTest::newRow(n + " string answer") << c.first << R"(["ok"])" << code + ":-1::-";
    }

    // Room entry.
    QTest::newRow("init empty data") << "init" << ok << "15:0:InitRequest:-";
    // The text of code 15 names the request, not the reason, so the "no" of the answer doesn't
    // appear. A failure also replays no feature: code 15 stands alone.
    QTest::newRow("init failed") << "init" << R"([{"success":false,"desc":"no","switchOn":true}])" << "15:-1:InitRequest:-";
    QTest::newRow("init data not an object") << "init" << R"([{"success":true,"data":[1]}])" << "15:-1:InitRequest:-";
    QTest::newRow("init empty answer") << "init" << "[]" << "15:-1:InitRequest:-";
    // Code 15 comes last, after the results for all running features, so a receiver can take it as
    // the end of the replay. The lists filter differently: the selector names lose the empty text
    // and the 3, giving a,b, while the 2 in spuIds stays as an empty entry, giving "p1,".
    QTest::newRow("init replays running features in order")
        << "init"
        << R"([{"success":true,"data":{"showSwitchToTutorDialog":true,
              "switchTutorPanel":{"singleTutor":true,"status":"S","tutorSwitchInfos":[{"tutorId":"t1"}]},
              "timerStatus":"RUNNING","timerRemainSeconds":30,"timerSettingDuration":60,
              "selectorOpen":true,"selectorUserId":"u9","selectorUserAllNames":["a","",3,"b"],
              "spuIds":["p1",2],"switchOn":false,"autoForbidChat":false,"onChat":false,
              "offChatClassTutorIds":["t1",5]}}])"
        << "39:0::- | 35:0::tutors 1 S t1 | 105:0::timer RUNNING 30 60 | 116:0::selector 1 u9 a,b | "
           "156:0::list p1, | 157:0::- | 179:0::- | 175:0::- | 173:0::list t1, | 15:0:InitRequest:-";
    // The counterpart of the row above. switchOn keeps code 157 and changes its status from 0 to
    // 1, but the two chat flags change the code instead: 179 becomes 178 and 175 becomes 177. A
    // present offChatClassTutorIds of the wrong kind still reports 173 with an empty list.
    QTest::newRow("init true flags")
        << "init" << R"([{"success":true,"data":{"showSwitchToTutorDialog":false,"switchOn":true,"autoForbidChat":true,
                         "onChat":true,"offChatClassTutorIds":"x"}}])"
        << "157:1::- | 178:0::- | 177:0::- | 173:0::list  | 15:0:InitRequest:-";
    // The selector is replayed only when it is open and its names are present; this row and the
    // next each lack one of the two.
    QTest::newRow("init selector closed") << "init"
                                          << R"([{"success":true,"data":{"selectorOpen":false,"selectorUserAllNames":["a"]}}])"
                                          << "15:0:InitRequest:-";
    QTest::newRow("init selector without names") << "init" << R"([{"success":true,"data":{"selectorOpen":true}}])"
                                                  << "15:0:InitRequest:-";
    QTest::newRow("single ok") << "single" << ok << "234:0::-";
    QTest::newRow("single failed") << "single" << busy << "234:-1::-";
    // Success alone isn't enough here: without a data object the status is -1. The common handlers
    // above need no data for status 0.
    QTest::newRow("single no data") << "single" << R"([{"success":true}])" << "234:-1::-";
    QTest::newRow("single empty") << "single" << "[]" << "234:-1::-";
    QTest::newRow("lecturer ok")
        << "lecturer"
        << R"([{"success":true,"data":{"time":1700000000000,"teacherOnline":true,"lecturerStartTime":1699999999999,
              "groupStudentCapacity":6,"tutors":[{"userId":"t1"},{"userId":"t2"}]}}])"
        << "91:0::lecturer 10 1699999999999 6 t1,t2";
    // A failed lecturer answer is silent, whereas the user and refresh handlers report -1. Anyone
    // waiting for code 91 can't count on an answer.
    QTest::newRow("lecturer failed reports nothing") << "lecturer" << busy << "";
    QTest::newRow("lecturer no data reports nothing") << "lecturer" << R"([{"success":true}])" << "";
    QTest::newRow("lecturer empty reports nothing") << "lecturer" << "[]" << "";
    // The "x" between the groups is skipped, so two groups arrive, the second with no students.
    QTest::newRow("user page")
        << "user"
        << R"([{"success":true,"data":{"currPageNum":2,"studentGroups":[{"seq":1,"students":[{"userId":"a"}]},"x",
              {"seq":2}]}}])"
        << "16:0::page 2 1[a] 2[]";
    // The envelope succeeded, so the status is 0 although there is no page to attach. Receivers of
    // code 16 must be ready for a missing payload even on success.
    QTest::newRow("user no data object") << "user" << R"([{"success":true,"data":"x"}])" << "16:0::-";
    QTest::newRow("user failed") << "user" << busy << "16:-1::-";
    QTest::newRow("user string answer") << "user" << R"(["x"])" << "16:-1::-";
    QTest::newRow("refresh page") << "refresh" << R"([{"success":true,"data":{"currPageNum":1}}])" << "17:0::page 1 ";
    QTest::newRow("refresh failed") << "refresh" << asText << "17:-1::-";
    QTest::newRow("rtc ok") << "rtc" << R"([{"success":true,"data":{"roomId":5,"uid":6,"appId":"","token":"t"}}])"
                            << "14:0::-";
    QTest::newRow("rtc failed") << "rtc" << busy << "14:-1::-";
    QTest::newRow("rtc no data") << "rtc" << R"([{"success":true}])" << "14:-1::-";
    QTest::newRow("push ok") << "push" << R"([{"success":true,"data":{"livepushUrl":"rtmp://x","resolveIPS":["1.2.3.4"]}}])"
                             << "62:0::-";
    // An empty address is treated as a failure in spite of "success":true, as there is nothing to
    // push to.
    QTest::newRow("push without url") << "push" << R"([{"success":true,"data":{"livepushUrl":""}}])" << "62:-1::-";
    QTest::newRow("push failed") << "push" << busy << "62:-1::-";

    // Lesson control.
    QTest::newRow("tutor panel") << "tutor" << R"([{"success":true,"data":{"status":"W","tutorSwitchInfos":[{"tutorId":"a"}]}}])"
                                 << "35:0::tutors 0 W a";
    QTest::newRow("tutor array data") << "tutor" << R"([{"success":true,"data":[1]}])" << "35:0::-";
    QTest::newRow("tutor failed") << "tutor" << R"([{"success":false,"msg":"later"}])" << "35:-1:later:-";
    // The payload is a plain list of typed values, so the order is the contract: awardCoin, late,
    // onTimeCoin.
    QTest::newRow("sign on") << "signon" << R"([{"success":true,"data":{"awardCoin":3,"late":true,"onTimeCoin":1}}])"
                             << "90:0::signon int=3,bool=true,int=1";
    QTest::newRow("sign on without data") << "signon" << R"([{"success":true}])" << "90:0::-";
    QTest::newRow("sign on failed") << "signon" << busy << "90:-1:busy:-";
    QTest::newRow("reputations of mine")
        << "reputations" << R"([{"success":true,"data":[{"userId":"me","reputations":["r1"]}]}])" << "123:0::list r1";
    // The failed answer still carries a matching entry, which must not be reported.
    QTest::newRow("reputations failed") << "reputations"
                                        << R"([{"success":false,"data":[{"userId":"me","reputations":["r1"]}]}])" << "";
    // The timestamp travels as the result's text, since 1700000000123 doesn't fit the 32-bit
    // status. Zero and negative values, in the next two rows, are taken as no timestamp and report
    // nothing.
    QTest::newRow("resume ts") << "resume" << R"([{"success":true,"data":{"ts":1700000000123}}])" << "136:0:1700000000123:-";
    QTest::newRow("resume ts zero") << "resume" << R"([{"success":true,"data":{"ts":0}}])" << "";
    QTest::newRow("resume ts negative") << "resume" << R"([{"success":true,"data":{"ts":-4}}])" << "";
    QTest::newRow("resume without data") << "resume" << R"([{"success":true}])" << "";
    QTest::newRow("suspend ts") << "suspend" << R"([{"success":true,"data":{"ts":9}}])" << "137:0:9:-";
    QTest::newRow("suspend failed") << "suspend" << R"([{"success":false,"data":{"ts":9}}])" << "";
    // The number 7 in the status list is skipped, and "b" without an onHand flag counts as hand
    // down.
    QTest::newRow("hands list")
        << "handslist"
        << R"([{"success":true,"data":{"handsSum":5,"handsUpCount":2,"studentStatus":[{"userId":"a","onHand":true},7,{"userId":"b"}]}}])"
        << "60:0::hands 5 2 a:1,b:0";
    // An object where the array should be gives an empty list, not a missing report; the sums are
    // still passed on.
    QTest::newRow("hands list without status") << "handslist" << R"([{"success":true,"data":{"handsSum":1,"studentStatus":{}}}])"
                                               << "60:0::hands 1 0 ";
    QTest::newRow("hands list failed") << "handslist" << busy << "";
    QTest::newRow("hands list no data") << "handslist" << R"([{"success":true}])" << "";

    // Timer.
    QTest::newRow("pause remain") << "pause" << R"([{"success":true,"data":{"remainTime":74}}])" << "112:74::-";
    QTest::newRow("pause no remain") << "pause" << ok << "112:0::-";
    QTest::newRow("pause no data") << "pause" << R"([{"success":true}])" << "";
    QTest::newRow("pause failed") << "pause" << R"([{"success":false,"desc":"d","data":{"remainTime":3}}])" << "";
    QTest::newRow("continue remain") << "continue" << R"([{"success":true,"data":{"remainTime":5}}])" << "113:5::-";

    // Current activity.
    QTest::newRow("activity nothing running") << "activity" << ok << "195:0::- | 199:0::- | 215:0::-";
    QTest::newRow("activity failed") << "activity" << busy << "";
    QTest::newRow("activity no data") << "activity" << R"([{"success":true,"data":[]}])" << "";
    QTest::newRow("activity empty") << "activity" << "[]" << "";
    // Fixes the order in which the features are replayed, which follows the handler and not the
    // answer's keys. Each media entry gets a result of its own and the "x" between them is
    // skipped. The rate of 1 becomes 100, the ts of 1234.9 is cut to 1234, and the PK sends its id
    // 42 as the status.
    QTest::newRow("activity everything")
        << "activity"
        << R"([{"success":true,"data":{"currSignOn":{"signOnCount":4},
              "currRTVoice":{"rtVoiceUserInfos":[{"userId":"v1"},{"userId":"v2"}]},
              "currMedia":{"mediaInfos":[{"mediaId":"m1","left":12.5,"paused":true,"mediaProgress":3},"x",
                                         {"mediaId":"m2","mediaProgressMillis":4000}]},
              "currQuestion":{"seq":7,"category":"SINGLE","averCorrectRate":1,
                              "questionInfos":[{"index":0,"options":["A","B"]}],"questionSubmitted":false},
              "currCompetitiveAnswer":{"version":"v3","status":"READY","remainTime":9},
              "currDrillRoom":{"roomRealm":"r","inDrillRoom":true,"ts":1234.9,"studentCapacity":4},
              "currStudyRoom":{"id":3,"status":"OPEN","microLesson":{"id":2,"exist":true},
                               "studyRoomExam":{"id":8,"examStatus":"S"},"selfStudy":{"exist":true}},
              "currPK":{"state":"READY","pkId":42}}}])"
        << "89:0::- | 96:0::voice v1:10,v2:10 | 99:0::media m1  12.5,0,0,0 fs0 p1 3/0 | "
           "99:0::media m2  0,0,0,0 fs0 p0 0/4000 | 65:0::question 7 SINGLE 100 q=0AB p=000 | "
           "124:0::compete v3 READY 0 9 | 194:0::drill r 10 1234 4 00 | "
           "198:0::study 3 OPEN  micro1:2 exam0:8:S self1 | 214:42:READY:-";
    // Odd values fall into three groups. An empty currRTVoice still reports, without a payload. A
    // null study room counts as not running and gives 199. A drill room given as text and a PK
    // without an id report nothing, neither running nor stopped.
    QTest::newRow("activity empty voice and odd values")
        << "activity"
        << R"([{"success":true,"data":{"currRTVoice":{},"currQuestion":null,"currCompetitiveAnswer":{"status":"x"},
              "currDrillRoom":"r","currStudyRoom":null,"currPK":{"state":"S"}}}])"
        << "96:0::- | 199:0::-";
    // An empty object counts as running: drill and study room report their default records under
    // 194 and 198. A currPK that isn't an object counts as stopped and gives 215.
    QTest::newRow("activity question defaults")
        << "activity" << R"([{"success":true,"data":{"currQuestion":{"questionInfos":[{"index":1}]},"currDrillRoom":{},
                           "currStudyRoom":{},"currPK":5}}])"
        << "65:0::question -1  100 q= p= | 194:0::drill  00 0 0 11 | 198:0::study -1   micro0:-1 exam0:-1: self0 | 215:0::-";

    // Imitation live.
    QTest::newRow("page of groups") << "page" << R"([{"success":true,"data":{"currPageNum":2}}])" << "138:0::page 2 ";
    QTest::newRow("page without data") << "page" << R"([{"success":true}])" << "138:0::-";
    QTest::newRow("page failed") << "page" << busy << "138:-1::-";
    QTest::newRow("page empty") << "page" << "[]" << "138:-1::-";
    QTest::newRow("meta") << "meta" << ok << "139:0::-";
    QTest::newRow("meta failed") << "meta" << busy << "";
    QTest::newRow("meta no data") << "meta" << R"([{"success":true}])" << "";
    // The text "s" is skipped, but the empty object is kept as an entry with blank fields, which
    // prints as ":::0".
    QTest::newRow("live list")
        << "live" << R"([{"success":true,"data":{"liveMediaInfos":[{"userId":"u","role":"T","liveVideoUrl":"v","liveProgress":8},"s",{}]}}])"
        << "180:0::live u:T:v:8,:::0";
    // A present but empty list is reported so that a receiver can clear its view. If the key is
    // missing, as in the next row, nothing is sent.
    QTest::newRow("live empty list") << "live" << R"([{"success":true,"data":{"liveMediaInfos":[]}}])" << "180:0::live ";
    QTest::newRow("live without list") << "live" << ok << "";
    QTest::newRow("live null data") << "live" << R"([{"success":true,"data":null}])" << "";

    // Goods.
    QTest::newRow("commodities")
        << "goods"
        << R"([{"success":true,"data":{"userVirtualCommodities":[
              {"userId":"a","portraitWidgets":[{"commodityImg":"p"},{"commodityImg":"q"}],"medals":[]},
              {"userId":"b","portraitWidgets":["p"],"medals":[{"commodityName":"gold","commodityImg":"g"}]},3]}}])"
        << "210:0::goods a:p::,b::gold:g";
    QTest::newRow("commodities empty") << "goods" << R"([{"success":true,"data":{"userVirtualCommodities":[]}}])"
                                       << "210:0::goods ";
    QTest::newRow("commodities missing") << "goods" << ok << "";
    QTest::newRow("commodities failed") << "goods" << busy << "";
}

void SocketRequestsTest::ackResults()
{
    QFETCH(QString, handler);
    QFETCH(QString, ack);
    QFETCH(QString, expect);
    // QMap::value() returns a default-made handler for an unknown key, so a mistyped name has to
    // be caught before the call below.
    QVERIFY(handlers().contains(handler));
    reqtest::ResultRecorder recorder;
    handlers().value(handler)(*impl(), ackOf(ack.toUtf8().constData()));
    // takeAll() takes over the payloads while it turns the results into text. Reading codes alone
    // would leave them behind.
    QCOMPARE(reqtest::takeAll(recorder), expect);
}

namespace {

sio::message::list ackOfText(const QString& text)
{
    return ackOf(text.toUtf8().constData());
}

QStringList idsOf(const QList<YqUserInfo>& users)
{
    QStringList ids;
    for (const YqUserInfo& u : users)
        ids << u.userId;
    return ids;
}

} // namespace

void SocketRequestsTest::initConnectWritesTheRoom_data()
{
    QTest::addColumn<QString>("role");
    // Sets the flag that picks the text of code 15: "DovivavgRequest" when true, "InitRequest"
    // when false.
    QTest::addColumn<bool>("again");
    // For both roles the old seat and voice ids are emptied. A teacher's seat ids are then filled
    // from the wall students, giving a and c, while a student's remain empty.
    QTest::addColumn<QStringList>("seatIds");
    QTest::newRow("teacher follows the seats") << "TEACHER" << false << QStringList{"a", "c"};
    QTest::newRow("student leaves the ids alone") << "STUDENT" << true << QStringList{};
}

void SocketRequestsTest::initConnectWritesTheRoom()
{
    QFETCH(QString, role);
    QFETCH(bool, again);
    QFETCH(QStringList, seatIds);
    core().loginInfo.selfInfo.role = role;
    CourseInfo& course = core().courseInfo;
    // The values set here are leftovers the answer has to deal with: the app id must survive
    // because the answer's is empty, while the ids and the blank wall student must go.
    course.rtcRoomInfo.appId = QStringLiteral("kept");
    course.onWallStudentIds = QStringList{"old"};
    course.tableStudentIds = QStringList{"voice"};
    course.onWallStudents = {YqUserInfo()};
    impl()->bDovivavgRequest = again;
    reqtest::ResultRecorder recorder;
    impl()->on_init_connect_ack(ackOf(R"([{"success":true,"data":{
        "rtcRoom":{"roomId":77,"uid":4294967301,"appId":"","token":"secret"},
        "onWallStudents":[{"userId":"a","position":{"position":"wall"}},{"userId":"b"},
                          {"userId":"a","position":{"position":"table"}},{"userId":"c","position":{"position":"table"}}],
        "progress":"IN_LESSON","realmStage":"LESSON_START","holderName":"Holder","enterTime":12,
        "showStartBtn":true,"showFinishBtn":true,"showSwitchTutorBtn":false,"flexibleRoom":true}}])"));
    QCOMPARE(course.rtcRoomInfo.roomId, 77);
    // The uid 4294967301 is 2^32 + 5 and is stored in 32 bits, which leaves 5.
    QCOMPARE(course.rtcRoomInfo.uid, 5);
    QCOMPARE(course.rtcRoomInfo.appId, QStringLiteral("kept"));
    QCOMPARE(course.rtcRoomInfo.token, QStringLiteral("secret"));
    // "a" comes twice in the answer and is kept once, at its first place. "b" has no position, so
    // it is a wall student here but is missing from the seat ids.
    QCOMPARE(idsOf(course.onWallStudents), (QStringList{"a", "b", "c"}));
    QCOMPARE(idsOf(course.initWallStudents), (QStringList{"a", "b", "c"}));
    QCOMPARE(course.onWallStudentIds, seatIds);
    QCOMPARE(course.tableStudentIds, QStringList());
    QCOMPARE(course.progress, QStringLiteral("IN_LESSON"));
    QCOMPARE(course.realmStage, QStringLiteral("LESSON_START"));
    QCOMPARE(course.holderName, QStringLiteral("Holder"));
    QCOMPARE(course.enterTime, 12);
    QVERIFY(course.showStartBtn && course.showFinishBtn && !course.showSwitchTutorBtn && course.flexibleRoom);
    QCOMPARE(reqtest::takeAll(recorder),
             QStringLiteral("15:0:%1:-").arg(again ? "DovivavgRequest" : "InitRequest"));
    // The implementation is shared by all tests, and the rows that expect "InitRequest" need the
    // flag down again.
    impl()->bDovivavgRequest = false;
}

// Tells apart what an empty answer resets and what it keeps. Plain values such as progress, the
// buttons and enterTime fall back to their defaults, but the seat ids stay, because without
// "onWallStudents" there is no new list to replace them.
void SocketRequestsTest::initConnectWithEmptyData()
{
    CourseInfo& course = core().courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.showStartBtn = course.flexibleRoom = true;
    course.enterTime = 3;
    course.onWallStudentIds = QStringList{"kept"};
    impl()->on_init_connect_ack(ackOf(R"([{"success":true,"data":{}}])"));
    QVERIFY(course.progress.isEmpty());
    QVERIFY(!course.showStartBtn && !course.flexibleRoom);
    QCOMPARE(course.enterTime, 0);
    QCOMPARE(course.onWallStudentIds, QStringList{"kept"});

    // A failed answer writes nothing.
    course.progress = QStringLiteral("IN_LESSON");
    // The handler must check success before it writes: the answer carries a progress of "X" that
    // may not reach the core.
    impl()->on_init_connect_ack(ackOf(R"([{"success":false,"data":{"progress":"X"}}])"));
    QCOMPARE(course.progress, QStringLiteral("IN_LESSON"));
}

void SocketRequestsTest::mediaRoomParameters()
{
    RtcRoomInfo& rtc = core().courseInfo.rtcRoomInfo;
    rtc.appId = QStringLiteral("before");
    impl()->on_rtc_room_param_ack(ackOf(R"([{"success":true,"data":{"roomId":1,"uid":2,"appId":"","token":"t"}}])"));
    QCOMPARE(rtc.roomId, 1);
    QCOMPARE(rtc.uid, 2);
    QVERIFY(rtc.appId.isEmpty()); // unlike init connect, an empty id replaces the stored one
    QCOMPARE(rtc.token, QStringLiteral("t"));
    // The failed answer offers room 9, and the stored room 1 has to stay.
    impl()->on_rtc_room_param_ack(ackOf(R"([{"success":false,"data":{"roomId":9}}])"));
    QCOMPARE(rtc.roomId, 1);

    impl()->on_single_request_init_connect_ack(
        ackOf(R"([{"success":true,"data":{"showStartBtn":true,"showFinishBtn":false,"showSwitchTutorBtn":true}}])"));
    QVERIFY(core().courseInfo.showStartBtn && !core().courseInfo.showFinishBtn && core().courseInfo.showSwitchTutorBtn);
}

// Runs the full user view as a tutor, then a refresh, then a full view with little in it, all on
// the same core. Each step shows what the next answer may leave out without loss.
void SocketRequestsTest::currentUserView()
{
    core().loginInfo.selfInfo.role = QStringLiteral("TUTOR");
    CourseInfo& course = core().courseInfo;
    // The answer turns this list over completely: "s2" has no seat and is removed, "s1" sits at
    // the table and is added.
    course.onWallStudentIds = QStringList{"s2"};
    course.tableStudentIds.clear();
    course.onlineStudentCount = 11;
    course.tutorList = {YqUserInfo()};
    reqtest::ResultRecorder recorder;
    impl()->on_current_user_connect_ack(ackOf(R"([{"success":true,"data":{
        "teacher":{"userId":"T","name":"Teach"},"tutors":[{"userId":"t1"},{"userId":"t2"}],"totalPage":3,
        "currPageNum":1,"studentGroups":[{"seq":1,"students":[{"userId":"s1","position":{"position":"table"}},
                                                              {"userId":"s2"}]}]}}])"));
    QCOMPARE(course.teacherInfo.userId, QStringLiteral("T"));
    QCOMPARE(idsOf(course.tutorList), (QStringList{"t1", "t2"}));
    // The single tutor is the first of the list, so the order of "tutors" in the answer matters.
    QCOMPARE(course.tutorInfo.userId, QStringLiteral("t1"));
    QCOMPARE(course.userTotalPage, 3);
    QCOMPARE(course.onlineStudentCount, 11); // no "stuCount": kept
    QCOMPARE(course.onWallStudentIds, QStringList{"s1"});
    QCOMPARE(reqtest::takeAll(recorder), QStringLiteral("16:0::page 1 1[s1,s2]"));

    // The refresh leaves teacher and tutors alone; a non-array "tutors" leaves them too.
    impl()->on_refresh_current_user_connect_ack(
        ackOf(R"([{"success":true,"data":{"teacher":{"userId":"X"},"tutors":[],"stuCount":4}}])"));
    impl()->on_current_user_connect_ack(ackOf(R"([{"success":true,"data":{"tutors":"none"}}])"));
    QCOMPARE(course.onlineStudentCount, 4);
    QCOMPARE(idsOf(course.tutorList), (QStringList{"t1", "t2"}));
    QCOMPARE(course.teacherInfo.userId, QStringLiteral("T")); // no "teacher" object: kept
}

void SocketRequestsTest::pushAddress()
{
    CourseInfo& course = core().courseInfo;
    impl()->on_push_addr_ack(
        ackOf(R"([{"success":true,"data":{"liveSupplier":"S","livepushUrl":"rtmp://p","resolveIPS":["1.1.1.1",2,"2.2.2.2"]}}])"));
    QCOMPARE(course.liveSupplier, QStringLiteral("S"));
    QCOMPARE(course.livepushUrl, QStringLiteral("rtmp://p"));
    // The number 2 among the addresses is dropped without leaving a gap.
    QCOMPARE(course.resolveIPs, (QStringList{"1.1.1.1", "2.2.2.2"}));
    impl()->on_push_addr_ack(ackOf(R"([{"success":false,"data":{"liveSupplier":"X"}}])"));
    QCOMPARE(course.liveSupplier, QStringLiteral("S"));
    impl()->on_push_addr_ack(ackOf(R"([{"success":true,"data":{"livepushUrl":"","resolveIPS":["3.3.3.3"]}}])"));
    QVERIFY(course.resolveIPs.isEmpty());
}

void SocketRequestsTest::lecturerStatusAndServerClock()
{
    CSocketControl* facade = CSocketControl::instance();
    reqtest::ResultRecorder recorder;
    impl()->on_lecturer_status_ack(ackOf(R"([{"success":true,"data":{"time":1800000000000}}])"));
    // The server clock runs on from the time it was given, so an exact match is impossible. The
    // five seconds allow for a slow machine.
    QVERIFY(facade->getServerTime() >= 1800000000000LL && facade->getServerTime() < 1800000005000LL);
    // A time of 0 means none was given: the clock goes on from the earlier value, but the answer
    // is still reported with code 91.
    impl()->on_lecturer_status_ack(ackOf(R"([{"success":true,"data":{"time":0}}])"));
    QVERIFY(facade->getServerTime() >= 1800000000000LL);
    QCOMPARE(recorder.codes(), (QList<int>{91, 91}));
    // Empties the recorder, so the last check of this test sees only what the failed answers did.
    reqtest::takeAll(recorder);

    core().courseInfo.progress = QStringLiteral("IN_LESSON");
    impl()->on_lecturer_status_ack(ackOf(R"([{"success":false,"msg":"other"}])"));
    QCOMPARE(core().courseInfo.progress, QStringLiteral("IN_LESSON"));
    // The same word under "desc" must not close the lesson; under "msg", two lines on, it does.
    // parseCommonAck() would give the same error text for both, so that text alone can't decide.
    impl()->on_lecturer_status_ack(ackOf(R"([{"success":false,"desc":"lesson_destroyed"}])"));
    QCOMPARE(core().courseInfo.progress, QStringLiteral("IN_LESSON"));
    impl()->on_lecturer_status_ack(ackOf(R"([{"success":false,"msg":"lesson_destroyed"}])"));
    QCOMPARE(core().courseInfo.progress, QStringLiteral("CLOSE_LESSON"));
    QVERIFY(recorder.results().isEmpty()); // failures report nothing
}

// Sets old values in each part of the core first and then feeds one answer, so that untouched,
// updated and reset fields can be told apart.
void SocketRequestsTest::activityWritesTheCore()
{
    core().loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    CourseInfo& course = core().courseInfo;
    course.onWallStudentIds = QStringList{"v1", "x", "v1"};
    course.tableStudentIds = QStringList{"v2"};
    core().currentQuestion.seq = 9;
    core().currentQuestion.category = QStringLiteral("OLD");
    core().drillRoomState.onTeacherMic = false;
    core().drillRoomState.roomRealm = QStringLiteral("old");
    reqtest::ResultRecorder recorder;
    impl()->on_current_activity_ack(ackOf(R"([{"success":true,"data":{"currSignOn":{"signOnCount":6},
        "currRTVoice":{"rtVoiceUserInfos":[{"userId":"v1"},{"userId":"v2"},{"name":"no id"}]},
        "currQuestion":null,"currDrillRoom":{"roomRealm":"r2"}}}])"));
    QCOMPARE(course.signOnCount, 6);
    // The voice entry for "v1" says nothing of a seat, so both copies of its id leave the seat
    // list; "x" isn't in voice and stays.
    QCOMPARE(course.onWallStudentIds, QStringList{"x"});
    // "v2" was in the list and isn't added again, "v1" goes to the end, and the entry without an
    // id adds nothing.
    QCOMPARE(course.tableStudentIds, (QStringList{"v2", "v1"}));
    // A null currQuestion resets the stored question, seq 9 becoming -1, although no result is
    // reported for it.
    QCOMPARE(core().currentQuestion.seq, -1);
    QVERIFY(core().currentQuestion.category.isEmpty());
    // Without "inDrillRoom" the defaults overwrite the stored room.
    QVERIFY(core().drillRoomState.roomRealm.isEmpty());
    QVERIFY(core().drillRoomState.onTeacherMic);
    reqtest::takeAll(recorder);

    // A student's lists stay as they were.
    core().loginInfo.selfInfo.role = QStringLiteral("STUDENT");
    // "x" is now in voice, which would take it off a teacher's seat list. For a student the
    // handler leaves the lists alone.
    impl()->on_current_activity_ack(ackOf(R"([{"success":true,"data":{"currRTVoice":{"rtVoiceUserInfos":[{"userId":"x"}]}}}])"));
    QCOMPARE(course.onWallStudentIds, QStringList{"x"});
    reqtest::takeAll(recorder);

    // A failed answer changes nothing.
    impl()->on_current_activity_ack(ackOf(R"([{"success":false,"data":{"currSignOn":{"signOnCount":1}}}])"));
    QCOMPARE(course.signOnCount, 6);
}

void SocketRequestsTest::activityDoorExam_data()
{
    QTest::addColumn<QString>("exam");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("examId");
    // The status signal needs an exam id and a status text. END is the exception: it signals only
    // together with onReOpen. An unknown text such as "PAUSED" is stored as -1 and still signals.
    QTest::addColumn<bool>("signal");
    // Status texts are compared without regard to case: "end" gives 3 like "END", and "Close"
    // gives 4.
    QTest::newRow("lower-case end") << R"({"examId":7,"status":"end"})" << 3 << 7 << false;
    QTest::newRow("end reopened") << R"({"examId":7,"status":"END","onReOpen":true})" << 3 << 7 << true;
    QTest::newRow("close is four") << R"({"examId":7,"status":"Close"})" << 4 << 7 << true;
    QTest::newRow("unknown status") << R"({"examId":7,"status":"PAUSED"})" << -1 << 7 << true;
    QTest::newRow("no exam id") << R"({"status":"START"})" << 1 << -1 << false;
    QTest::newRow("no status") << R"({"examId":7})" << -1 << 7 << false;
    QTest::newRow("not an object") << R"("START")" << -1 << -1 << false;
}

void SocketRequestsTest::activityDoorExam()
{
    QFETCH(QString, exam);
    QFETCH(int, status);
    QFETCH(int, examId);
    QFETCH(bool, signal);
    // The old name and the id 99 must be gone in each row, even where currDoorExam is not an
    // object: the record is replaced, not merged.
    core().examState.examTypeName = QStringLiteral("old");
    core().examState.examId = 99;
    QSignalSpy spy(CSocketControl::instance(), &CSocketControl::sigClassroomExamStatusChanged);
    reqtest::ResultRecorder recorder;
    impl()->on_current_activity_ack(
        ackOfText(QStringLiteral(R"([{"success":true,"data":{"currDoorExam":%1}}])").arg(exam)));
    QCOMPARE(core().examState.status, status);
    QCOMPARE(core().examState.examId, examId);
    QVERIFY(core().examState.examTypeName.isEmpty());
    QCOMPARE(spy.count(), signal ? 1 : 0);
    reqtest::takeAll(recorder);
}

// Feeds the same answer with the blackboard switched on and then off in the configuration. The
// second run also checks that the values stored by the first are cleared.
void SocketRequestsTest::activityFlexibleBlackboard()
{
    const char* ack = R"([{"success":true,"data":{"currFlexibleBlackboard":{"flexibleBlackboardInfos":[
        {"seq":3,"pageNum":1,"opened":true},{"seq":5,"pageNum":2,"opened":true},{"seq":5,"pageNum":3},
        {"seq":2,"pageNum":4},"x"]}}}])";
    bool& enabled = core().appConfig.serverAppConfig.openBlackBoard;
    enabled = true;
    reqtest::ResultRecorder recorder;
    impl()->on_current_activity_ack(ackOf(ack));
    // The highest seq wins over the order in the list. Two entries have seq 5, and the result
    // keeps page 2 of the first, not page 3 of the second.
    QCOMPARE(core().blackboardSeq, 5);
    QCOMPARE(core().blackboardPage, 2);
    QVERIFY(core().blackboardOpened);
    QVERIFY(recorder.codes().contains(SE_CURRENT_FLEXIBLE_BLACKBOARD));
    reqtest::takeAll(recorder);
    recorder.clear();

    enabled = false;
    impl()->on_current_activity_ack(ackOf(ack));
    // Switched off, the handler doesn't just skip the answer: it sets seq and page back to -1 and
    // reports no blackboard code.
    QCOMPARE(core().blackboardSeq, -1);
    QCOMPARE(core().blackboardPage, -1);
    QVERIFY(!core().blackboardOpened);
    QVERIFY(!recorder.codes().contains(SE_CURRENT_FLEXIBLE_BLACKBOARD));
    reqtest::takeAll(recorder);
    // The configuration is shared with the tests that run later, so the switch is put back on.
    enabled = true;
}

void SocketRequestsTest::imitationMeta()
{
    core().imitationLiveVideoUrl = QStringLiteral("old");
    core().liveVideoStart = 55;
    impl()->on_imitation_live_meta_ack(ackOf(
        R"([{"success":true,"data":{"rtcLecturerUid":8589934593,"recordDegree":"RAW_RECORD","liveVideoUrl":"v.mp4","liveProgress":30}}])"));
    // 8589934593 is 2^33 + 1. This uid is kept in 64 bits; cut to 32 it would read 1, as happens
    // in kind to the room's own uid.
    QCOMPARE(core().courseInfo.rtcLecturerUid, 8589934593LL);
    QCOMPARE(core().courseInfo.recordDegree, QStringLiteral("RAW_RECORD"));
    QCOMPARE(core().courseInfo.liveVideoUrl, QStringLiteral("v.mp4"));
    QCOMPARE(core().courseInfo.liveProgress, 30LL);
    QCOMPARE(core().imitationLiveVideoUrl, QStringLiteral("v.mp4"));
    // A new video also drops the start position of the old one, here 55.
    QCOMPARE(core().liveVideoStart, 0LL);
    // An empty object is a valid answer that clears both copies of the url, so the two can't drift
    // apart.
    impl()->on_imitation_live_meta_ack(ackOf(R"([{"success":true,"data":{}}])"));
    QVERIFY(core().courseInfo.liveVideoUrl.isEmpty());
    QVERIFY(core().imitationLiveVideoUrl.isEmpty());
}

void SocketRequestsTest::coreWritesComeBeforeTheResult()
{
    // Previously the network thread wrote the core while the GUI thread read it. Now the writes
    // and the result travel to the core's thread together, writes first.
    core().courseInfo.progress.clear();
    QString progressAtResult;
    QThread* resultThread = nullptr;
    reqtest::ResultRecorder recorder;
    // The callback looks at the core at the moment the result arrives, since a check made later
    // couldn't tell which of the two came first. It captures locals that are declared before the
    // recorder and so outlive it.
    recorder.onResult = [&](const reqtest::Result& r) {
        if (r.code == SE_INIT_CONNECT_ACK) {
            progressAtResult = core().courseInfo.progress;
            resultThread = r.thread;
        }
    };
    std::thread network([this] {
        impl()->on_init_connect_ack(ackOf(R"([{"success":true,"data":{"progress":"IN_LESSON"}}])"));
    });
    // Joining first means that no other thread is running when the core is read below. The posted
    // work can't have run yet either, because this thread hasn't returned to its event loop.
    network.join();
    QVERIFY(core().courseInfo.progress.isEmpty()); // not written on the network thread
    // Runs the event loop until the posted writes and the result are delivered, or fails at the
    // timeout.
    QTRY_VERIFY(resultThread != nullptr);
    QCOMPARE(resultThread, QThread::currentThread());
    QCOMPARE(progressAtResult, QStringLiteral("IN_LESSON"));
    reqtest::takeAll(recorder);
}

void SocketRequestsTest::everyResultReachesTheFacadeThread_data()
{
    // Acknowledgements run on the network thread; each row names the handler fed there, the
    // signal its result must come by, and what the core must already hold when it comes.
    QTest::addColumn<QString>("handler");
    // Expected signals in order, separated by commas: "status,response 95" means the status change
    // comes first and the result after it.
    QTest::addColumn<QString>("signal");
    // What the core must show when the last signal comes, or "-" where the handler isn't checked
    // for it. "seats " with nothing behind it means that "s1" has already been removed.
    QTest::addColumn<QString>("coreAtResult");
    QTest::newRow("blackboard opened (161)") << "blackboard" << "response 161" << "board 4/2 open";
    QTest::newRow("voice refused") << "voice" << "status,response 95" << "seats ";
    QTest::newRow("voice closed") << "voiceClosed" << "status,response 97" << "-";
    QTest::newRow("whiteboard relay") << "whiteboard" << "whiteboardAck" << "-";
    QTest::newRow("chat relay") << "chat" << "chatAck" << "-";
    QTest::newRow("shop relay") << "shop" << "spuAck" << "-";
    QTest::newRow("emotion") << "emotion" << "chatEvent" << "-";
}

void SocketRequestsTest::everyResultReachesTheFacadeThread()
{
    QFETCH(QString, handler);
    QFETCH(QString, signal);
    QFETCH(QString, coreAtResult);
    core().blackboardSeq = -1;
    core().blackboardPage = -1;
    core().blackboardOpened = false;
    core().courseInfo.tableStudentIds = QStringList{QStringLiteral("s1"), QStringLiteral("s2")};

    // Every receiver runs where the signal is raised (direct connections) and notes that thread
    // and the core as it finds it; all of it is read back on this thread only.
    QStringList seen;
    QList<QThread*> threads;
    QStringList cores;
    // Called inside each receiver, so it records the thread that raised the signal. The three
    // lists grow together: entry n of each belongs to the same signal.
    auto note = [&](const QString& what) {
        seen << what;
        threads << QThread::currentThread();
        if (coreAtResult == QLatin1String("-"))
            cores << QStringLiteral("-");
        else if (handler == QLatin1String("blackboard"))
            cores << QStringLiteral("board %1/%2 %3")
                         .arg(core().blackboardSeq)
                         .arg(core().blackboardPage)
                         .arg(core().blackboardOpened ? "open" : "closed");
        else
            cores << QStringLiteral("seats ") + core().courseInfo.tableStudentIds.filter(QStringLiteral("s1")).join(',');
    };
    CSocketControl* facade = CSocketControl::instance();
    // Owns the connections. It is declared after the lists and the lambda, so it is destroyed
    // before them and no receiver can run on lists that are gone.
    QObject scope;
    // The direct connection is what makes the thread check mean something. An automatic one would
    // move the call to this thread and hide a signal raised on the network thread.
    connect(facade, &CSocketControl::sigSignalResponse, &scope,
            [&](SignalEventType code, QString, int, void* payload) {
                note(QStringLiteral("response %1").arg(int(code)));
                delete static_cast<OpenRTVoiceInfo*>(payload); // 95 is the only one with a payload here
            },
            Qt::DirectConnection);
    connect(facade, &CSocketControl::sigUserCurrentStatusChanged, &scope, [&] { note(QStringLiteral("status")); }, Qt::DirectConnection);
    connect(facade, &CSocketControl::sigWhiteboardDataAck, &scope, [&] { note(QStringLiteral("whiteboardAck")); }, Qt::DirectConnection);
    connect(facade, &CSocketControl::sigChatMessageAck, &scope, [&] { note(QStringLiteral("chatAck")); }, Qt::DirectConnection);
    connect(facade, &CSocketControl::sigSetSpuListAck, &scope, [&] { note(QStringLiteral("spuAck")); }, Qt::DirectConnection);
    connect(facade, &CSocketControl::sigChatMessageEvent, &scope, [&] { note(QStringLiteral("chatEvent")); }, Qt::DirectConnection);

    std::thread network([&] {
        if (handler == QLatin1String("blackboard"))
            impl()->on_open_flexible_blackboard_ack(ackOf(R"([{"success":true,"data":{"seq":4,"pageNum":2}}])"));
        else if (handler == QLatin1String("voice"))
            impl()->on_open_rt_voice_ack(ackOf(R"([{"success":false,"desc":"busy"}])"), 3, QStringLiteral("s1"));
        else if (handler == QLatin1String("voiceClosed"))
            impl()->on_close_rt_voice_ack(ackOf(R"([{"success":true}])"));
        else if (handler == QLatin1String("whiteboard"))
            impl()->on_whiteboard_data_ack_callback(ackOf(R"([{"success":true}])"), QStringLiteral("wb"), QStringLiteral("u1"));
        else if (handler == QLatin1String("chat"))
            impl()->on_chat_message_ack_callback(ackOf(R"([{"success":true}])"), QStringLiteral("chat"), QStringLiteral("u2"));
        else if (handler == QLatin1String("shop"))
            impl()->on_spulist_ack_callback(ackOf(R"([{"success":true}])"), QStringLiteral("spu"), QStringLiteral("u3"));
        else if (handler == QLatin1String("emotion"))
            impl()->on_send_emotion_ack(ackOf(R"([{"success":true,"data":{"emotion":"smile"}}])"));
    });
    network.join();
    const QStringList expected = signal.split(',');
    // Waits until the signals match in number and order, running the event loop meanwhile. Nothing
    // is expected before that, as the handlers have only posted their work.
    QTRY_COMPARE(seen, expected);
    for (QThread* thread : qAsConst(threads))
        QCOMPARE(thread, QThread::currentThread());
    if (coreAtResult != QLatin1String("-"))
        QCOMPARE(cores.last(), coreAtResult);
    // The refused request takes its user "s1" off the list. Closing the voice, or any other
    // handler here, leaves it there.
    QCOMPARE(core().courseInfo.tableStudentIds.contains(QStringLiteral("s1")), handler != QLatin1String("voice"));
}

void SocketRequestsTest::compactJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect");
    // Both numbers lie beyond 2^53, where a double would lose the last digit.
    QTest::newRow("64-bit integers stay exact") << R"({"big":9007199254740993,"neg":-9223372036854775807})"
                                                << R"({"big":9007199254740993,"neg":-9223372036854775807})";
    QTest::newRow("doubles keep their digits") << "[0.1,1e300,0.30000000000000004,-2.5]"
                                               << "[0.1,1e+300,0.30000000000000004,-2.5]";
    QTest::newRow("strings are escaped") << R"(["q\"\\\n\u0001\u00fc"])" << QString::fromUtf8(R"(["q\"\\\n\u0001ü"])");
    QTest::newRow("nested") << R"({"a":[true,null,{"b":false}]})" << R"({"a":[true,null,{"b":false}]})";
    // A bare number gives an empty string, so callers can't tell it from a failed conversion by
    // the text.
    QTest::newRow("not an object or array") << "42" << "";
}

void SocketRequestsTest::compactJson()
{
    QFETCH(QString, text);
    QFETCH(QString, expect);
    QCOMPARE(sioread::compactJson(json(text.toUtf8().constData())), expect);
}

void SocketRequestsTest::serverClockTicks_data()
{
    // Fire times of the timer (ms after the start) and, per firing, "ticks counted/next delay".
    QTest::addColumn<QList<qint64>>("fires");
    QTest::addColumn<QString>("expect");
    QTest::newRow("on time") << QList<qint64>{1000, 2000, 3000} << "1/1000 1/1000 1/1000";
    // Each delay aims at the next full second since the start, not at a second from now. Fired at
    // 1040, the timer waits 960 to reach 2000; fired at 2090, it waits 910 to reach 3000.
    QTest::newRow("late timers do not drift") << QList<qint64>{1040, 2090, 3010} << "1/960 1/910 1/990";
    // Fired 2 ms early, the tick of second 1 is counted already, so the next delay leads to 2000
    // and is 1002. A delay of 2 would count the same second in two firings.
    QTest::newRow("an early timer counts once") << QList<qint64>{998, 2000} << "1/1002 1/1000";
    // Between 1000 and 9300 the seconds 2 to 9 went by, so 8 ticks are due at once, and 700 ms
    // remain to 10000.
    QTest::newRow("machine slept") << QList<qint64>{1000, 9300, 10000} << "1/1000 8/700 1/1000";
    QTest::newRow("very late first") << QList<qint64>{2500} << "2/500";
}

void SocketRequestsTest::serverClockTicks()
{
    QFETCH(QList<qint64>, fires);
    QFETCH(QString, expect);
    ServerClockTicks ticks(0);
    QCOMPARE(ticks.nextDelayMs(0), 1000);
    QStringList got;
    for (qint64 at : fires) {
        // takeDue() has to come before nextDelayMs(), because it moves the count on and the delay
        // is worked out from that count.
        const int due = ticks.takeDue(at);
        got << QStringLiteral("%1/%2").arg(due).arg(ticks.nextDelayMs(at));
    }
    QCOMPARE(got.join(' '), expect);
}

void SocketRequestsTest::argumentError()
{
    // The text goes through the global translation context.
    class Translator : public QTranslator
    {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            // A null string tells Qt that this translator has no entry, and the source text is
            // used. The angle brackets thus appear only if the text was looked up in the "QObject"
            // context.
            return QLatin1String(context) == QLatin1String("QObject") ? QStringLiteral("<%1>").arg(source) : QString();
        }
    } translator;
    QCoreApplication::installTranslator(&translator);
    reqtest::ResultRecorder recorder;
    CSocketControlImpl::reportArgumentError("compete failed, version is null.");
    // Removed before the second report, which then shows the plain text. Argument errors come as
    // code 1 with status 0, so the status doesn't mark them as failures.
    QCoreApplication::removeTranslator(&translator);
    CSocketControlImpl::reportArgumentError("failed to start study room");
    QCOMPARE(reqtest::takeAll(recorder),
             QStringLiteral("1:0:<compete failed, version is null.>:- | 1:0:failed to start study room:-"));
}

void SocketRequestsTest::questionReaders()
{
    const sio::message::ptr set = json(R"({"questionInfos":[{"index":2,"type":"CHOICE","options":["A",1,"B"],
        "normOptions":["B"],"savedOptions":["A"],"submittedOptions":["B"],"correct":true,"awardCoin":5},
        null,"x",{"type":7,"index":"3"},{}]})");
    // The cast is unchecked and holds because the JSON above is an object.
    const auto* object = static_cast<const sio::object_message*>(set.get());
    QList<YqQuestion> questions{YqQuestion()}; // appended to, never emptied
    CAnswerQuestionSocket::parseQuestionInfo(object, questions);
    // One question was there before and three objects follow. The null and the "x" are skipped
    // without leaving a gap.
    QCOMPARE(questions.size(), 4);
    QCOMPARE(questions[1].index, 2);
    QCOMPARE(questions[1].type, QStringLiteral("CHOICE"));
    QCOMPARE(questions[1].options, (QStringList{"A", "B"}));
    QCOMPARE(questions[1].normOptions, QStringList{"B"});
    QCOMPARE(questions[2].index, 0); // present but not an integer
    QVERIFY(questions[2].type.isEmpty());
    QCOMPARE(questions[3].index, -1); // absent keeps the default
    QList<AnswerProofResult> proofs;
    // Reads the same objects into another type, which also takes the saved and submitted options
    // and the coins. The list started empty, so its three entries sit one index lower than the
    // questions.
    CAnswerQuestionSocket::parseAnswerProofResults(object, proofs);
    QCOMPARE(proofs.size(), 3);
    QCOMPARE(proofs[0].savedOptions, QStringList{"A"});
    QCOMPARE(proofs[0].submittedOptions, QStringList{"B"});
    QVERIFY(proofs[0].correct);
    QCOMPARE(proofs[0].awardCoin, 5);
    QCOMPARE(proofs[2].index, -1);
    // A null object is accepted and adds nothing.
    CAnswerQuestionSocket::parseQuestionInfo(nullptr, questions);
    QCOMPARE(questions.size(), 4);
}

void SocketRequestsTest::competitiveAnswerReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect"); // status|userId|version|name|success|remain|total|ready
    QTest::newRow("full") << R"({"status":"OPEN","userId":"u","version":"v1","name":"n","competeSuccess":true,
                               "remainTime":5000000000,"totalTime":10,"readyTime":3})"
                          << "OPEN|u|v1|n|1|5000000000|10|3";
    // Absent and wrong are different cases: a missing remainTime keeps the 7 set before the call,
    // while the text "9" in the next row overwrites it with 0. In the same way a numeric status
    // empties the old one.
    QTest::newRow("absent keys keep the record") << "{}" << "old|old-user|||0|7|0|0";
    QTest::newRow("present keys of another kind") << R"({"status":1,"remainTime":"9","competeSuccess":"true"})"
                                                  << "|old-user|||0|0|0|0";
}

void SocketRequestsTest::competitiveAnswerReader()
{
    QFETCH(QString, text);
    QFETCH(QString, expect);
    CompetitiveAnswerInfo info;
    info.status = QStringLiteral("old");
    info.userId = QStringLiteral("old-user");
    info.remainTime = 7;
    const sio::message::ptr m = json(text.toUtf8().constData());
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(static_cast<const sio::object_message*>(m.get()), &info);
    // The call passes if it returns: a null target has to be tolerated.
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(static_cast<const sio::object_message*>(m.get()), nullptr);
    const QStringList got = {info.status, info.userId, info.version, info.name, QString::number(info.competeSuccess),
                             QString::number(info.remainTime), QString::number(info.totalTime),
                             QString::number(info.readyTime)};
    QCOMPARE(got.join('|'), expect);
}

// Creates a QCoreApplication without a GUI. Its event loop on the main thread is what the waiting
// checks need to receive work posted from the network threads.
QTEST_GUILESS_MAIN(SocketRequestsTest)
#include "socket_requests_test.moc"
