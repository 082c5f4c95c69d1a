// The room requests' readers and acknowledgement handlers, fed with answer trees made from JSON:
// what each reads, what it writes into the core and which results it reports, in which order.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "RequestTestSupport.h"

#include <QtTest>

using reqtest::ackOf;
using reqtest::json;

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

    // Answer envelope.
    void envelope_data();
    void envelope();
    void listEnvelope();

private:
    CSocketControlImpl* impl() { return CSocketControl::instance()->implementation(); }
    CYqYavCore& core() { return *CYqYavCore::instance(); }
};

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
    QTest::newRow("missing flags read false although a new record starts true")
        << R"({"userId":"u2"})" << "u2|||0|0|0|0|0|0||0|0|0|0|0";
    QTest::newRow("fraction and text are no integers")
        << R"({"userId":"u3","groupSeq":"3","coinCount":2.5,"position":{"position":"table","x":12.5,"y":-1}})"
        << "u3|||0|0|0|0|0|1|table|0|-1|0|0|0";
    QTest::newRow("scales only with scaleLeft")
        << R"({"userId":"u4","position":{"position":"stage","scaleTop":0.5,"scaleWidth":3}})"
        << "u4|||0|0|0|0|0|0|stage|0|0|0|0|0";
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

void SocketRequestsTest::userInfoKeepsSeatOnceTaken()
{
    YqUserInfo user;
    user.positionX = 3;
    user.thumbUpCount = 4;
    CSocketControlImpl::parseUserInfo(json(R"(["not an object"])"), user);
    QCOMPARE(user.positionX, 3);
    QVERIFY(user.onMic); // untouched record keeps its defaults

    CSocketControlImpl::parseUserInfo(json(R"({"position":{"position":"wall","x":1}})"), user);
    QVERIFY(user.onTableOrWall);
    QCOMPARE(user.thumbUpCount, 4); // no "praiseCountMap": kept
    CSocketControlImpl::parseUserInfo(json(R"({"position":{"position":"none","x":2}})"), user);
    QCOMPARE(user.positionKind, QStringLiteral("none"));
    QVERIFY(user.onTableOrWall);
    QCOMPARE(user.positionX, 2);
    CSocketControlImpl::parseUserInfo(json(R"({"position":"wall"})"), user);
    QCOMPARE(user.positionKind, QStringLiteral("none"));
    QCOMPARE(user.positionX, 2);

    YqSimpleUserInfo simple;
    CSocketControlImpl::parseSimpleUserInfo(json(R"({"userId":"s","name":"Sam","avatar":"p","onSeat":true})"), simple);
    QCOMPARE(simple.userId + simple.name + simple.avatar, QStringLiteral("sSamp"));
    QVERIFY(!simple.onTableOrWall);
    CSocketControlImpl::parseSimpleUserInfo(json("7"), simple);
    QCOMPARE(simple.userId, QStringLiteral("s"));
}

void SocketRequestsTest::groupInfo()
{
    StudentGroup group;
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
    QVERIFY(group.students[3]->userId.isEmpty()); // the string gives a default record
    QVERIFY(group.students[3]->onMic);
    QList<StudentGroup> groups{group};
    deleteStudentGroups(groups);
    QVERIFY(groups.first().students.isEmpty());
}

void SocketRequestsTest::tutorSwitchInfos()
{
    TutorSwitchInfos infos;
    CSocketControlImpl::parseTutorSwitchInfos(sio::message::ptr(), infos);
    QVERIFY(infos.tutorSwitchInfos.isEmpty());
    CSocketControlImpl::parseTutorSwitchInfos(
        json(R"({"singleTutor":true,"status":"WAIT","tutorSwitchInfos":[
                 {"tutorId":"t1","tutorName":"Tom","tutorStatus":"ON"},3,{"tutorId":"t2"}]})"),
        infos);
    QVERIFY(infos.singleTutor);
    QCOMPARE(infos.status, QStringLiteral("WAIT"));
    QCOMPARE(infos.tutorSwitchInfos.size(), 2);
    QCOMPARE(infos.tutorSwitchInfos[0].tutorName, QStringLiteral("Tom"));
    QCOMPARE(infos.tutorSwitchInfos[0].tutorStatus, QStringLiteral("ON"));
    QCOMPARE(infos.tutorSwitchInfos[1].tutorId, QStringLiteral("t2"));
}

void SocketRequestsTest::stringLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QStringList>("spuIds");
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
    const QByteArray wrapped = "{\"spuIds\":" + text.toUtf8() + "}";
    CSocketControlImpl::parseSpuIds(json(wrapped.constData()), ids);
    QCOMPARE(ids, spuIds);
}

void SocketRequestsTest::reputations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expect"); // empty: no code 123
    QTest::addColumn<bool>("reported");
    QTest::newRow("second entry is mine")
        << R"([{"userId":"x","reputations":["no"]},{"userId":"me","reputations":["good",1,"kind"]},
              {"userId":"me","reputations":["later"]}])"
        << QStringList{"good", "kind"} << true;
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
        QScopedPointer<QStringList> list(static_cast<QStringList*>(results[0].payload));
        QVERIFY(list);
        QCOMPARE(*list, expect);
    }
}

void SocketRequestsTest::seatIds_data()
{
    QTest::addColumn<QStringList>("seats");
    QTest::addColumn<QStringList>("voices");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("onSeat");
    QTest::addColumn<bool>("inVoice");
    QTest::addColumn<QStringList>("seatsAfter");
    QTest::addColumn<QStringList>("voicesAfter");
    QTest::newRow("seated twice stays") << QStringList{"u", "v", "u"} << QStringList{} << "u" << true << false
                                        << QStringList{"u", "v", "u"} << QStringList{};
    QTest::newRow("left removes every copy") << QStringList{"u", "v", "u"} << QStringList{"u"} << "u" << false
                                             << false << QStringList{"v"} << QStringList{};
    QTest::newRow("joins both") << QStringList{"v"} << QStringList{} << "u" << true << true
                                << QStringList{"v", "u"} << QStringList{"u"};
    QTest::newRow("case matters") << QStringList{"U"} << QStringList{} << "u" << false << false << QStringList{"U"}
                                  << QStringList{};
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
    group.students.append(new YqUserInfo(user));
    group.students.append(new YqUserInfo());
    group.students.last()->userId = QStringLiteral("w");
    group.students.last()->onTableOrWall = true;
    group.students.last()->lianMai = true;
    QList<StudentGroup> groups{group};
    s = seats;
    v = voices;
    CSocketControlImpl::syncSeatIdsFromGroups(s, v, groups);
    QCOMPARE(s, seatsAfter + QStringList{"w"});
    QCOMPARE(v, voicesAfter + QStringList{"w"});
    deleteStudentGroups(groups);
}

void SocketRequestsTest::envelope_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("hasData");
    QTest::newRow("success with data") << R"([{"success":true,"data":{"k":1}}])" << true << "" << true;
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
    bool ok = !success;
    QString text = QStringLiteral("before");
    const sio::message::ptr data = impl()->parseCommonAck("test", ackOf(ack.toUtf8().constData()), ok, text);
    QCOMPARE(ok, success);
    QCOMPARE(text, success ? QStringLiteral("before") : error);
    QCOMPARE(bool(data), hasData);
    if (hasData)
        QCOMPARE(data->get_map().at("k")->get_int(0), int64_t(1));
}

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

QTEST_GUILESS_MAIN(SocketRequestsTest)
#include "socket_requests_test.moc"
