// Answers of the seat, media-control, chat-control, ranking, relay, blackboard and whiteboard
// requests, fed to their handlers: the results each reports and what it writes into the core.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "RequestTestSupport.h"
#include "RoomRequestRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using reqtest::ackOf;
using reqtest::json;
using reqtest::Result;
using reqtest::ResultRecorder;

namespace {

using Handler = std::function<void(CSocketControlImpl&, const sio::message::list&)>;

// Flattens the wall positions into one text, so a single QCOMPARE covers the whole list and a
// mismatch prints both versions. The field order is x, y, scaleLeft, scaleTop, scaleWidth,
// scaleHeight; an empty list gives an empty text. The rows use scales such as 0.25 and 0.125,
// which binary floating point holds exactly, so their printed form is stable.
QString positions(const QList<UserOnWallPos>& list)
{
    QStringList out;
    for (const UserOnWallPos& p : list)
        out << QStringLiteral("%1,%2,%3,%4,%5,%6")
                   .arg(p.x)
                   .arg(p.y)
                   .arg(double(p.scaleLeft))
                   .arg(double(p.scaleTop))
                   .arg(double(p.scaleWidth))
                   .arg(double(p.scaleHeight));
    return out.join(QLatin1Char(';'));
}

// "groupSeq|on|off|applet|positions", lists joined by commas.
QString describeSeats(const SeatChangeInfo* info)
{
    // A result without a payload must stay distinguishable from a payload whose lists are all
    // empty: the first prints "null", the second something like "-1||||".
    if (!info)
        return QStringLiteral("null");
    // The number is filled in first; the four strings then go through one multi-argument arg()
    // call, which replaces %2 to %5 in a single pass, so a percent sign inside a user id is not
    // taken for a later placeholder.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(info->groupSeq)
        .arg(info->onUsers.join(QLatin1Char(',')), info->offUsers.join(QLatin1Char(',')),
             info->appletUsers.join(QLatin1Char(',')), positions(info->positions));
}

// Prints one user as id/name/avatar/role, then the four flags robot, onMic, onVideo, online as
// bare digits, then position kind, onTableOrWall, x,y,scaleLeft,scaleTop, thumb-up count and
// lianMai. "1101" therefore means robot, microphone on, video off, online. Users are joined by
// semicolons.
QString describeUsers(const QList<YqUserInfo>* users)
{
    if (!users)
        return QStringLiteral("null");
    QStringList out;
    // Each arg() call fills the lowest placeholder still left, so the calls have to stay in the
    // order of the numbers in the format. Swapping two of them would shift the values without any
    // compile error.
    for (const YqUserInfo& u : *users)
        out << QStringLiteral("%1/%2/%3/%4/%5%6%7%8/%9/%10/%11,%12,%13,%14/%15/%16")
                   .arg(u.userId, u.name, u.avatar, u.role)
                   .arg(int(u.robot))
                   .arg(int(u.onMic))
                   .arg(int(u.onVideo))
                   .arg(int(u.online))
                   .arg(u.positionKind)
                   .arg(int(u.onTableOrWall))
                   .arg(u.positionX)
                   .arg(u.positionY)
                   .arg(double(u.scaleLeft))
                   .arg(double(u.scaleTop))
                   .arg(u.thumbUpCount)
                   .arg(int(u.lianMai));
    return out.join(QLatin1Char(';'));
}

// Prints "own entry|rankUsersCount|entries". The count is the number the answer stated, not the
// length of the list, so a row can show that the two are kept apart.
QString describeRank(const RankInfo* info)
{
    if (!info)
        return QStringLiteral("null");
    // Shared by the own entry and the list entries: RankInfo can be passed where a RankUserInfo is
    // expected. The order is id, name, avatar, coins, praises, rank, number, onRank. For group
    // rankings the id and name fields hold the group's sequence number and name, as in
    // "3/Red//8/2/1/5/1".
    auto entry = [](const RankUserInfo& e) {
        return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8")
            .arg(e.userId, e.userName, e.userAvatar)
            .arg(e.coinCount)
            .arg(e.praisedCount)
            .arg(e.rankNo)
            .arg(e.number)
            .arg(int(e.onRank));
    };
    QStringList list;
    for (const RankUserInfo& e : info->rankUsers)
        list << entry(e);
    return entry(*info) + QStringLiteral("|%1|").arg(info->rankUsersCount) + list.join(QLatin1Char(';'));
}

} // namespace

// Lets a std::function travel through a QTest data column. The macro has to stand at global scope,
// after the alias and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Handler)

class SocketRequests2Test : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so a row
    // never starts from what the previous one left in the core singleton.
    void init();

    // A slot named like a test with _data appended fills the table for that test. Qt Test runs it
    // first and then calls the test once per row; the pairing goes by name alone, so both have to
    // be renamed together.
    void seatAcks_data();
    void seatAcks();
    void wallUsersAck_data();
    void wallUsersAck();

    void openRTVoiceAck_data();
    void openRTVoiceAck();
    void closeRTVoiceAck();
    void studentMediaAcks_data();
    void studentMediaAcks();

    void chatBanAcks_data();
    void chatBanAcks();
    void prohibitChatInfo_data();
    void prohibitChatInfo();
    void offChatListAck_data();
    void offChatListAck();
    void emotionAck_data();
    void emotionAck();

    void musterRosterAck_data();
    void musterRosterAck();
    void rankAcks_data();
    void rankAcks();
    void groupViewAck_data();
    void groupViewAck();
    void pkRankAck_data();
    void pkRankAck();

    void reservedEventNames_data();
    void reservedEventNames();
    void relayAcks_data();
    void relayAcks();
    void chatMessageAck_data();
    void chatMessageAck();
    void screenshotAck_data();
    void screenshotAck();

    void openBlackboardAck_data();
    void openBlackboardAck();

    void whiteboardRestore_data();
    void whiteboardRestore();
    void whiteboardRestoreRefusals_data();
    void whiteboardRestoreRefusals();

private:
    // Handlers are called directly on the implementation, while the signals they cause are
    // observed on the CSocketControl instance that owns the public interface. No connection is
    // involved: a test hands over a ready answer and checks the outcome straight after the call.
    CSocketControlImpl& impl() { return *CSocketControl::instance()->implementation(); }
    // The same singleton that the handlers write to, which is why tests can seed it before a call
    // and read the effects back afterwards.
    CYqYavCore& core() { return *CYqYavCore::instance(); }
};

// Puts back the parts of the shared core that these tests seed or compare. The blackboard fields
// are not among them; openBlackboardAck sets those itself before its call.
void SocketRequests2Test::init()
{
    // Replacing the whole record first clears any field an earlier test may have changed; the
    // three values set next are then the only deliberate ones. Expected texts depend on them: "me"
    // decides which ranking entry is the own one, and "Ms Lee" appears as the source of a
    // room-wide chat ban.
    core().loginInfo.selfInfo = YqUserInfo();
    core().loginInfo.selfInfo.userId = QStringLiteral("me");
    core().loginInfo.selfInfo.name = QStringLiteral("Ms Lee");
    core().loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    // Despite its name, this is the list that the voice requests add users to and take them from;
    // openRTVoiceAck fills it anew for each row.
    core().courseInfo.tableStudentIds.clear();
    core().courseInfo.progress = QStringLiteral("IN_LESSON");
    core().screenshotQueue.clear();
    core().coursewareState.documentCoursewares.clear();
    core().coursewareState.yqlCoursewares.clear();
    // whiteboardRestore gives this record the hash "PRE", so it has to be replaced by a default
    // one to keep later rows from finding a pre-lesson courseware they did not ask for.
    core().coursewareState.beforeLessonDocument = CourseWareForTeacher();
    core().coursewareState.afterLessonDocument = CourseWareForTeacher();
    core().coursewareState.currentCoursewareId.clear();
    // The zeros for kind and page double as the "untouched" values: a restore that changes nothing
    // is expected to leave "old/0/0/0" in the state text.
    core().coursewareState.coursewareKind = 0;
    core().coursewareState.boardPage = 0;
    core().coursewareState.publishWhiteboardPending = false;
    core().coursewareState.defaultCourseLoaded = false;
}

// ---- seats ----------------------------------------------------------------------------------

void SocketRequests2Test::seatAcks_data()
{
    // One table serves six handlers that share the same payload type. The handler itself is a
    // column, so a row reads as handler, answer, result code, status, text and payload.
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("payload");

    // The wrappers are declared as Handler rather than auto because a value streamed into a row
    // has to have exactly the type of its column; a bare lambda would not match.
    const Handler onTable = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_on_table_ack(a); };
    const Handler offTable = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_off_table_ack(a); };
    const Handler onWall = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_on_wall_ack(a); };
    const Handler offWall = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_off_wall_ack(a); };
    const Handler move = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_move_position_ack(a); };
    const Handler praise = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_praise_ack(a); };

    // The 7 among the applet users is dropped, not turned into an empty entry: ["a1",7,"a2"]
    // becomes "a1,a2". The voice request treats such elements differently, see
    // openRTVoiceAck_data.
    QTest::newRow("on table")
        << onTable << R"([{"success":true,"data":{"groupSeq":3,"appletUsers":["a1",7,"a2"]}}])" << 44 << 0 << ""
        << "3|||a1,a2|";
    // 2.0 is a floating-point value in the answer, and the group is accepted only as an integer.
    // The record then carries -1, the same value as when the group is missing.
    QTest::newRow("on table: group not an integer reads -1")
        << onTable << R"([{"success":true,"data":{"groupSeq":2.0}}])" << 44 << 0 << "" << "-1||||";
    // Neither desc nor msg may reach the result text here. The voice and chat ban requests do
    // report the reason, so the handlers cannot share one way of building a failure text without
    // changing this row.
    QTest::newRow("on table: refusal keeps desc in the log only")
        << onTable << R"([{"success":false,"desc":"busy","msg":"m"}])" << 44 << -1 << "" << "null";
    // Only a boolean true counts as success; the text "true" is refused even though data is
    // present. The praise row with success 1 holds the same rule for numbers.
    QTest::newRow("on table: success as text is a failure")
        << onTable << R"([{"success":"true","data":{}}])" << 44 << -1 << "" << "null";
    QTest::newRow("on table: empty answer") << onTable << "[]" << 44 << -1 << "" << "null";
    QTest::newRow("off table") << offTable << R"([{"success":true,"data":{"offUsers":["u1","u2"]}}])" << 46 << 0
                               << "" << "-1||u1,u2||";
    // Taking users off the table needs a data object. The wall variant below accepts the same
    // answer as a success, so the two handlers must keep separate checks.
    QTest::newRow("off table: data null is a failure")
        << offTable << R"([{"success":true,"data":null}])" << 46 << -1 << "" << "null";
    // The wall answer names single users, onWallUser and offUser, and each ends up as a
    // one-element list in the record. The group is 0 here, not -1 as for the table handlers,
    // because this answer is not asked for one.
    QTest::newRow("on wall")
        << onWall
        << R"([{"success":true,"data":{"onWallUser":"u1","offUser":"u2","appletUsers":["a"],
              "position":{"x":10,"y":20,"scaleLeft":0.25,"scaleTop":0.5,"scaleWidth":0.125,"scaleHeight":1}}}])"
        << 48 << 0 << "" << "0|u1|u2|a|10,20,0.25,0.5,0.125,1";
    // scaleLeft decides whether any scale is read. The position has a scaleTop of 0.5 but no
    // scaleLeft, so all four scales stay 0 while x and y are still taken.
    QTest::newRow("on wall: scales only with scaleLeft")
        << onWall << R"([{"success":true,"data":{"position":{"x":1,"y":2,"scaleTop":0.5}}}])" << 48 << 0 << ""
        << "0||||1,2,0,0,0,0";
    // A position is mandatory for a seat on the wall: a valid user without one turns a successful
    // answer into status -1 with no payload.
    QTest::newRow("on wall: no position object is a failure")
        << onWall << R"([{"success":true,"data":{"onWallUser":"u1"}}])" << 48 << -1 << "" << "null";
    QTest::newRow("on wall: first argument a string") << onWall << R"(["ok"])" << 48 << -1 << "" << "null";
    QTest::newRow("off wall") << offWall << R"([{"success":true,"data":{"offUsers":["u3"]}}])" << 50 << 0 << ""
                              << "0||u3||";
    // Status 0 together with a null payload is a legal result for code 50, so whoever receives it
    // has to test the pointer even after a success.
    QTest::newRow("off wall: data null is a success without payload")
        << offWall << R"([{"success":true,"data":null}])" << 50 << 0 << "" << "null";
    QTest::newRow("off wall: refusal") << offWall << R"([{"success":false}])" << 50 << -1 << "" << "null";
    // The kind of place, here "table", travels as the result text and not in the record. The moved
    // user is stored in the list of users put on, and negative coordinates pass unchanged.
    QTest::newRow("move to the table")
        << move << R"([{"success":true,"data":{"userId":"u1","position":{"position":"table","x":-3,"y":4}}}])" << 52
        << 0 << "table" << "0|u1|||-3,4,0,0,0,0";
    // scaleLeft is the integer 1, which is accepted just like a fraction. It also enables the
    // other scales: scaleHeight gives 2, while the missing scaleTop and scaleWidth read 0, and so
    // do the missing x and y.
    QTest::newRow("move: integer scales are accepted")
        << move << R"([{"success":true,"data":{"position":{"position":"wall","scaleLeft":1,"scaleHeight":2}}}])"
        << 52 << 0 << "wall" << "0||||0,0,1,0,0,2";
    QTest::newRow("move: refusal") << move << R"([{"success":false,"desc":"no"}])" << 52 << -1 << "" << "null";
    // Praise reports a bare status under code 92 and never builds a record, so its payload is null
    // for success and refusal alike.
    QTest::newRow("praise") << praise << R"([{"success":true}])" << 92 << 0 << "" << "null";
    QTest::newRow("praise: refusal") << praise << R"([{"success":false,"desc":"x"}])" << 92 << -1 << "" << "null";
    QTest::newRow("praise: success as number") << praise << R"([{"success":1}])" << 92 << -1 << "" << "null";
}

void SocketRequests2Test::seatAcks()
{
    QFETCH(Handler, handler);
    QFETCH(QString, ack);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, payload);

    // The recorder has to exist before the handler runs. The handler reports within the call, so
    // the results can be read at once without spinning an event loop.
    ResultRecorder recorder;
    handler(impl(), ackOf(ack.toUtf8().constData()));
    const QList<Result> results = recorder.results();
    // Checking the count first guards the index below and also catches a handler that reports
    // twice.
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, code);
    QCOMPARE(results[0].status, status);
    QCOMPARE(results[0].text, text);
    // The payload comes out of the recorder untyped, and the cast has to name the type the handler
    // created for this code; the compiler cannot check it. Once taken, the record belongs to the
    // test, which deletes it. Deleting null, as after a refusal, does nothing.
    auto* info = static_cast<SeatChangeInfo*>(recorder.take(results[0]));
    QCOMPARE(describeSeats(info), payload);
    delete info;
}

void SocketRequests2Test::wallUsersAck_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("users");

    // The 7 in the list is skipped. For u1 the missing onVideo reads as off, giving "1101", and
    // thumbUp 4 comes from inside praiseCountMap. The position "wall" sets onTableOrWall, whereas
    // "stage" for u2 is kept as text but leaves that flag 0. The group number becomes the result
    // text "2".
    QTest::newRow("two users, one not an object")
        << R"([{"success":true,"data":{"groupSeq":2,"wallUsers":[
              {"userId":"u1","name":"Ann","avatar":"a.png","role":"STUDENT","robot":true,"onMic":true,"online":true,
               "position":{"position":"wall","x":5,"y":6,"scaleLeft":0.5,"scaleTop":0.25},"praiseCountMap":{"thumbUp":4}},
              7,
              {"userId":"u2","position":{"position":"stage"}}]}}])"
        << 0 << "2" << "u1/Ann/a.png/STUDENT/1101/wall/1/5,6,0.5,0.25/4/0;u2////0000/stage/0/0,0,0,0/0/0";
    // A user object that says nothing about robot, microphone, camera or presence must come out as
    // "0000", whatever values a freshly built record starts with.
    QTest::newRow("missing flags override the record's defaults")
        << R"([{"success":true,"data":{"wallUsers":[{"userId":"u3"}]}}])" << 0 << ""
        << "u3////0000//0/0,0,0,0/0/0";
    // onRTVoice ends up in lianMai, the last digit of the description: 1 for u4, 0 for u5. Nothing
    // else in the two users differs, so the row isolates that one mapping.
    QTest::newRow("the voice flag")
        << R"([{"success":true,"data":{"wallUsers":[{"userId":"u4","onRTVoice":true},{"userId":"u5","onRTVoice":false}]}}])"
        << 0 << "" << "u4////0000//0/0,0,0,0/0/1;u5////0000//0/0,0,0,0/0/0";
    // Two rules in one row: a group of 2.0 is not an integer and yields no text, and an empty
    // wallUsers array yields a null payload rather than an empty list.
    QTest::newRow("group as a fraction gives no text")
        << R"([{"success":true,"data":{"groupSeq":2.0,"wallUsers":[]}}])" << 0 << "" << "null";
    // The list is handed over only if at least one element was usable. With just "u1" and 3 in the
    // array nothing remains, yet the status is still 0 because the answer itself succeeded.
    QTest::newRow("no object element gives no list")
        << R"([{"success":true,"data":{"wallUsers":["u1",3]}}])" << 0 << "" << "null";
    // The group is reported independently of the users: text "1" arrives although there is no
    // list.
    QTest::newRow("without wallUsers") << R"([{"success":true,"data":{"groupSeq":1}}])" << 0 << "1" << "null";
    QTest::newRow("refusal") << R"([{"success":false,"desc":"d"}])" << -1 << "" << "null";
    QTest::newRow("empty answer") << "[]" << -1 << "" << "null";
}

void SocketRequests2Test::wallUsersAck()
{
    QFETCH(QString, ack);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, users);

    ResultRecorder recorder;
    impl().on_wall_users_ack(ackOf(ack.toUtf8().constData()));
    const QList<Result> results = recorder.results();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 54);
    QCOMPARE(results[0].status, status);
    QCOMPARE(results[0].text, text);
    // For code 54 the payload is a list held by value, so deleting the list releases the users
    // too.
    auto* list = static_cast<QList<YqUserInfo>*>(recorder.take(results[0]));
    QCOMPARE(describeUsers(list), users);
    delete list;
}

// ---- media control --------------------------------------------------------------------------

void SocketRequests2Test::openRTVoiceAck_data()
{
    // The columns follow one story: who was requested, what the server answered, what is reported,
    // and which users the voice list holds afterwards. The list holds u0 and u1 before each row;
    // u0 is a bystander that must survive every outcome.
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("applet");
    QTest::addColumn<QStringList>("voiceAfter");

    QTest::newRow("success keeps the user")
        << "u1" << R"([{"success":true,"data":{}}])" << 0 << "" << QStringList() << QStringList{"u0", "u1"};
    // The array gives {"u1",""}: the 7 keeps its place as an empty entry, unlike in the seat
    // answers, where it would vanish. u1 is named as a mini-program user and so leaves the voice
    // list even though the request succeeded, leaving u0.
    QTest::newRow("mini-program users leave the list; a non-string reads empty")
        << "u1" << R"([{"success":true,"data":{"appletUserIds":["u1",7]}}])" << 0 << "" << QStringList{"u1", ""}
        << QStringList{"u0"};
    // Previously a refused open left the user in the voice list for good.
    QTest::newRow("refusal takes the requested user out again")
        << "u1" << R"([{"success":false,"desc":"","msg":"full"}])" << -1 << "full" << QStringList()
        << QStringList{"u0"};
    // A group request names no single user, so a refusal has nobody to take back and both entries
    // stay. The reason still reaches the result text.
    QTest::newRow("refusal of a group request leaves the list")
        << "" << R"([{"success":false,"desc":"no"}])" << -1 << "no" << QStringList() << QStringList{"u0", "u1"};
    // An answer of the wrong kind is handled like a refusal, including the removal of u1, but
    // there is no object to read a reason from, so the text is empty.
    QTest::newRow("answer not an object is a refusal") << "u1" << R"([true])" << -1 << "" << QStringList()
                                                       << QStringList{"u0"};
}

void SocketRequests2Test::openRTVoiceAck()
{
    QFETCH(QString, requested);
    QFETCH(QString, ack);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QStringList, applet);
    QFETCH(QStringList, voiceAfter);

    // Seeded after init() has cleared the list. It stands for the moment when the request has been
    // sent and u1 is already listed.
    core().courseInfo.tableStudentIds = QStringList{"u0", "u1"};
    QSignalSpy statusChanged(CSocketControl::instance(), &CSocketControl::sigUserCurrentStatusChanged);
    ResultRecorder recorder;
    // The 2 is the group of the original request and is passed in beside the answer, together with
    // the requested user; the answers in the table do not repeat either of them.
    impl().on_open_rt_voice_ack(ackOf(ack.toUtf8().constData()), 2, requested);
    // The status signal is expected exactly once with false for every row, refusals included, so
    // it must not depend on the outcome.
    QCOMPARE(statusChanged.size(), 1);
    QCOMPARE(statusChanged[0][0].toBool(), false);
    const QList<Result> results = recorder.results();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 95);
    QCOMPARE(results[0].status, status);
    QCOMPARE(results[0].text, text);
    auto* info = static_cast<OpenRTVoiceInfo*>(recorder.take(results[0]));
    // Unlike the seat requests, this one delivers a record on refusal as well, with the requested
    // group 2 filled in. The pointer is verified before it is read.
    QVERIFY(info);
    QCOMPARE(info->groupSeq, 2);
    QCOMPARE(info->appletUserIds, applet);
    delete info;
    // Compared last, as a side effect on the core: the result record alone would not reveal a
    // refused user who stayed in the list.
    QCOMPARE(core().courseInfo.tableStudentIds, voiceAfter);
}

void SocketRequests2Test::closeRTVoiceAck()
{
    // Both answers go through one spy and one recorder, so the counts of two show that success and
    // refusal each report once and each announce the status change. The results are kept in the
    // order of the calls.
    QSignalSpy statusChanged(CSocketControl::instance(), &CSocketControl::sigUserCurrentStatusChanged);
    ResultRecorder recorder;
    impl().on_close_rt_voice_ack(ackOf(R"([{"success":true}])"));
    impl().on_close_rt_voice_ack(ackOf(R"([{"success":false,"desc":"gone"}])"));
    QCOMPARE(statusChanged.size(), 2);
    const QList<Result> results = recorder.results();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].code, 97);
    QCOMPARE(results[0].status, 0);
    QCOMPARE(results[1].status, -1);
    QCOMPARE(results[1].text, QStringLiteral("gone"));
    // Closing carries no record in either case; everything the receiver learns is in the status
    // and text.
    QVERIFY(!results[0].payload && !results[1].payload);
}

void SocketRequests2Test::studentMediaAcks_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QString>("ack");
    // The third field is the media type and repeats the value of the second in these rows: 2 and 2
    // for microphones, 1 and 1 for cameras.
    QTest::addColumn<QString>("expect"); // off|subscribe|media|group|role|ids, or "none"

    const Handler offMic = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_off_user_mic_ack(a); };
    const Handler onMic = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_on_user_mic_ack(a); };
    const Handler offVideo = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_off_user_video_ack(a); };
    const Handler onVideo = [](CSocketControlImpl& i, const sio::message::list& a) { i.on_on_user_video_ack(a); };

    // The off handler reads offUsers and ignores onUsers, so "x" must not show up among the ids.
    // The on handlers read the other list.
    QTest::newRow("microphones off") << offMic << R"([{"success":true,"data":{"offUsers":["u1","u2"],"onUsers":["x"]}}])"
                                     << "1|2|2|-1|STUDENT|u1,u2";
    QTest::newRow("microphones on") << onMic << R"([{"success":true,"data":{"onUsers":["u1"]}}])"
                                    << "0|2|2|-1|STUDENT|u1";
    QTest::newRow("cameras off") << offVideo << R"([{"success":true,"data":{"offUsers":[3,"u4"]}}])"
                                 << "1|1|1|-1|STUDENT|u4";
    // A missing list does not suppress the report. The receiver gets a record with no ids, which
    // differs from the rows below, where nothing is reported at all.
    QTest::newRow("cameras on without list") << onVideo << R"([{"success":true,"data":{}}])" << "0|1|1|-1|STUDENT|";
    // These four handlers stay silent on failure: no result with status -1, in contrast to the
    // seat handlers. A caller waiting for code 55 therefore gets no sign of a refusal through this
    // route.
    QTest::newRow("refusal reports nothing") << offMic << R"([{"success":false,"desc":"no"}])" << "none";
    QTest::newRow("success without data reports nothing") << onMic << R"([{"success":true}])" << "none";
    QTest::newRow("empty answer reports nothing") << onVideo << "[]" << "none";
}

void SocketRequests2Test::studentMediaAcks()
{
    QFETCH(Handler, handler);
    QFETCH(QString, ack);
    QFETCH(QString, expect);

    ResultRecorder recorder;
    handler(impl(), ackOf(ack.toUtf8().constData()));
    const QList<Result> results = recorder.results();
    // The row ends here because there is no result to index. Checking for emptiness is the whole
    // point of these rows.
    if (expect == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
        return;
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 55);
    QCOMPARE(results[0].status, 0);
    auto* info = static_cast<MediaControlInfo*>(recorder.take(results[0]));
    QVERIFY(info);
    // Packs the record into the text described at the expect column. For "cameras off" it gives
    // "1|1|1|-1|STUDENT|u4", the 3 in the answer having been dropped from the ids.
    QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5|%6")
                 .arg(int(info->off))
                 .arg(info->mediaKind)
                 .arg(info->mediaType)
                 .arg(info->groupSeq)
                 .arg(info->role, info->userIds.join(QLatin1Char(','))),
             expect);
    delete info;
}

// ---- chat control ---------------------------------------------------------------------------

void SocketRequests2Test::chatBanAcks_data()
{
    // lifting picks the handler and wholeRoom is passed on to it. A successful answer leads to two
    // effects that must agree: the record under code 174 or 176 and the JSON sent to the page.
    QTest::addColumn<bool>("lifting");
    QTest::addColumn<bool>("wholeRoom");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("record"); // isAll|role|name|user, or "null"
    QTest::addColumn<QString>("pageJson"); // empty: the page hears nothing

    // For a single user the record holds just the id, and the page gets the type USER with that
    // id. Role and name of the sender are left out of both.
    QTest::newRow("allow one user")
        << true << false << "TEACHER" << R"([{"success":true}])" << 0 << "" << "0|||u7"
        << R"({"isSelf":true,"type":"USER","userId":"u7"})";
    // For the whole room the user id is dropped, although the test passes "u7" every time, and the
    // sender's role and name take its place. QJsonObject writes its keys in alphabetical order,
    // which is why the expected text starts with isSelf and ends with type.
    QTest::newRow("ban the room as teacher")
        << false << true << "TEACHER" << R"([{"success":true,"data":{}}])" << 0 << "" << "1|TEACHER|Ms Lee|"
        << R"({"isSelf":true,"offChatRoleType":"TEACHER","sourceUserName":"Ms Lee","type":"ALL"})";
    QTest::newRow("ban the room as tutor")
        << false << true << "TUTOR" << R"([{"success":true}])" << 0 << "" << "1|TUTOR|Ms Lee|"
        << R"({"isSelf":true,"offChatRoleType":"TUTOR","sourceUserName":"Ms Lee","type":"ALL"})";
    // Previously any answer counted as done: a refusal reached the page as a ban that applied.
    QTest::newRow("refused ban is a failure and the page hears nothing")
        << false << false << "TEACHER" << R"([{"success":false,"desc":"","msg":"not allowed"}])" << -1
        << "not allowed" << "null" << "";
    // desc wins when both texts are present: "busy" is reported and "m" is not. The refused ban
    // above shows the other case, where msg is used instead.
    QTest::newRow("refused lift with desc")
        << true << true << "TEACHER" << R"([{"success":false,"desc":"busy","msg":"m"}])" << -1 << "busy" << "null"
        << "";
    QTest::newRow("answer not an object is a failure")
        << true << false << "TEACHER" << R"(["done"])" << -1 << "" << "null" << "";
}

void SocketRequests2Test::chatBanAcks()
{
    QFETCH(bool, lifting);
    QFETCH(bool, wholeRoom);
    QFETCH(QString, role);
    QFETCH(QString, ack);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, record);
    QFETCH(QString, pageJson);

    // Overrides the role that init() set, because a room-wide ban names the role of the sender. It
    // has to happen before the handler runs.
    core().loginInfo.selfInfo.role = role;
    QSignalSpy page(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    ResultRecorder recorder;
    const sio::message::list answer = ackOf(ack.toUtf8().constData());
    // The user id and the scope come from the request and are passed along with the answer, since
    // a success such as {"success":true} says nothing about whom it concerns.
    if (lifting)
        impl().on_on_chat_ack(answer, "u7", wholeRoom);
    else
        impl().on_off_chat_ack(answer, "u7", wholeRoom);

    const QList<Result> results = recorder.results();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, lifting ? 176 : 174);
    QCOMPARE(results[0].status, status);
    QCOMPARE(results[0].text, text);
    auto* info = static_cast<ProhibitChatInfo*>(recorder.take(results[0]));
    // The description is built while the record is alive, and the comparison waits until after the
    // delete: a failing QCOMPARE returns from the test at once and would otherwise skip the
    // release.
    const QString got = info ? QStringLiteral("%1|%2|%3|%4").arg(int(info->isAll)).arg(info->offChatRoleType,
                                                                                       info->sourceUserName, info->userId)
                             : QStringLiteral("null");
    delete info;
    QCOMPARE(got, record);
    // Without a successful answer the page must hear nothing, or it would show a ban that the
    // server never applied.
    if (pageJson.isEmpty()) {
        QCOMPARE(page.size(), 0);
    } else {
        QCOMPARE(page.size(), 1);
        QCOMPARE(page[0][0].toString(), QString::fromLatin1(lifting ? "on_chat" : "off_chat"));
        QCOMPARE(page[0][1].toString(), pageJson);
    }
}

void SocketRequests2Test::prohibitChatInfo_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("expect");

    // For a ban of the whole room the userId in the object is ignored, so the last field stays
    // empty. The two rows that follow show that the word is matched without regard to case.
    QTest::newRow("ALL") << R"({"type":"ALL","offChatRoleType":"TUTOR","sourceUserName":"Bo","userId":"u"})"
                         << "1|TUTOR|Bo|";
    QTest::newRow("all in lower case") << R"({"type":"all","sourceUserName":"Bo"})" << "1||Bo|";
    QTest::newRow("All") << R"({"type":"All"})" << "1|||";
    // The reverse of the first row: for a single user the sourceUserName "Bo" is ignored and the
    // id alone is kept.
    QTest::newRow("one user") << R"({"type":"USER","userId":"u2","sourceUserName":"Bo"})" << "0|||u2";
    // Anything that is not "all" falls back to the single-user form, a missing type included.
    QTest::newRow("type missing") << R"({"userId":"u3"})" << "0|||u3";
    // Values of the wrong kind are not converted: type 1 is not read as text, and the userId 5
    // gives an empty id instead of "5".
    QTest::newRow("type not a string") << R"({"type":1,"userId":5})" << "0|||";
}

void SocketRequests2Test::prohibitChatInfo()
{
    QFETCH(QString, object);
    QFETCH(QString, expect);

    ProhibitChatInfo info;
    // The parser is static and fills a record given by reference, so it can be tested without a
    // recorder, a signal or any state in the core.
    CSocketControlImpl::parseProhibitChatInfo(json(object.toUtf8().constData()), info);
    QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(int(info.isAll)).arg(info.offChatRoleType, info.sourceUserName, info.userId),
             expect);
}

void SocketRequests2Test::offChatListAck_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("expect"); // tutor/user;..., or "none"

    // The answer lists all students, and those without chat are picked out. u2 has onChat true and
    // is dropped, u3 has no onChat and counts as banned, and "x" is skipped, which leaves t1/u1
    // and t2/u3.
    QTest::newRow("only users without chat")
        << R"([{"success":true,"data":[{"userId":"u1","tutorId":"t1","onChat":false},
              {"userId":"u2","tutorId":"t1","onChat":true},{"userId":"u3","tutorId":"t2"},"x"]}])"
        << "t1/u1;t2/u3";
    // An empty array must still be reported, since it tells the receiver that nobody is banned any
    // more. This is why the table needs the word "none" for rows without a result.
    QTest::newRow("empty list is reported") << R"([{"success":true,"data":[]}])" << "";
    QTest::newRow("data an object") << R"([{"success":true,"data":{}}])" << "none";
    QTest::newRow("refusal") << R"([{"success":false,"desc":"d"}])" << "none";
    QTest::newRow("empty answer") << "[]" << "none";
}

void SocketRequests2Test::offChatListAck()
{
    QFETCH(QString, ack);
    QFETCH(QString, expect);

    ResultRecorder recorder;
    impl().on_off_chat_list_ack(ackOf(ack.toUtf8().constData()));
    const QList<Result> results = recorder.results();
    if (expect == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
        return;
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 172);
    QCOMPARE(results[0].status, 0);
    auto* list = static_cast<QList<StudentProhibitChatInfo>*>(recorder.take(results[0]));
    // Here an empty list arrives as a real object, not as null. The wall users request does the
    // opposite, so the two receivers have to be written differently.
    QVERIFY(list);
    QStringList got;
    for (const StudentProhibitChatInfo& e : *list)
        got << e.tutorId + QLatin1Char('/') + e.userId;
    delete list;
    QCOMPARE(got.join(QLatin1Char(';')), expect);
}

void SocketRequests2Test::emotionAck_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("pageJson");
    QTest::addColumn<QString>("failure"); // the text of code 64, or "none"

    // The data object is passed on to the page unchanged as a chat_message, which makes the own
    // emoticon appear like any other message. Success produces no result in the recorder.
    QTest::newRow("own emoticon reaches the page")
        << R"([{"success":true,"data":{"content":"[smile]","id":12}}])" << R"({"content":"[smile]","id":12})" << "none";
    // With data of the wrong kind both channels stay silent: there is nothing to show, and the
    // request did not fail either.
    QTest::newRow("success without data") << R"([{"success":true,"data":"x"}])" << "" << "none";
    QTest::newRow("refusal falls back to msg") << R"([{"success":false,"desc":"","msg":"chat_forbidden"}])" << ""
                                               << "chat_forbidden";
    // An object without a success key counts as refused, and its desc is reported. An answer that
    // is no object at all, as in the next row, is dropped without a report.
    QTest::newRow("refusal without success key") << R"([{"desc":"chat_content_length_over_limit"}])" << ""
                                                 << "chat_content_length_over_limit";
    QTest::newRow("answer not an object") << R"([1])" << "" << "none";
}

void SocketRequests2Test::emotionAck()
{
    QFETCH(QString, ack);
    QFETCH(QString, pageJson);
    QFETCH(QString, failure);

    QSignalSpy page(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    ResultRecorder recorder;
    impl().on_send_emotion_ack(ackOf(ack.toUtf8().constData()));
    // Page and recorder exclude each other: in these rows an answer leads to a page message or to
    // a failure or to neither, never to both.
    QCOMPARE(page.size(), pageJson.isEmpty() ? 0 : 1);
    if (!pageJson.isEmpty()) {
        QCOMPARE(page[0][0].toString(), QStringLiteral("chat_message"));
        QCOMPARE(page[0][1].toString(), pageJson);
    }
    const QList<Result> results = recorder.results();
    if (failure == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
    } else {
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].code, 64);
        QCOMPARE(results[0].status, -1);
        QCOMPARE(results[0].text, failure);
        QVERIFY(!results[0].payload);
    }
}

// ---- roster and ranks -----------------------------------------------------------------------

void SocketRequests2Test::musterRosterAck_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("roster"); // counters|students|tutors, "none", or "error:<text>"

    // Traces every field once: five counters, one student, one tutor. The 9 and the "x" are
    // skipped. The values differ from one another wherever possible, so two swapped counters would
    // show in the text.
    QTest::newRow("page with rows")
        << R"([{"success":true,"data":{"stuCount":30,"onlineStuCount":20,"signOnCount":18,"examCount":2,"totalPage":3,
              "studentStatises":[{"name":"Ann","online":true,"signOnState":"LATE_SIGN_ON","praiseCount":1,"coinCount":2,
                "examSubmitCount":3,"examCorrectCount":4,"version":"2.3","shouldUpgradeVersion":true,"ua":"IPAD"},9],
              "tutors":[{"userId":"t1","name":"Tom","avatar":"t.png"},"x"]}}])"
        << "30/20/18/2/3|Ann/1/LATE_SIGN_ON/1/2/3/4/2.3/1/IPAD|t1/Tom/t.png";
    // Success alone decides that a page is sent. Unusable data gives one with zero counters and no
    // rows, not an error.
    QTest::newRow("data a string gives an empty page") << R"([{"success":true,"data":"s"}])" << "0/0/0/0/0||";
    // desc is never consulted for the roster: although it holds "d", the reported text is just
    // what msg contains. Most of the other requests here prefer desc.
    QTest::newRow("refusal reads msg only") << R"([{"success":false,"desc":"d","msg":""}])" << "error:";
    QTest::newRow("refusal with msg") << R"([{"success":false,"msg":"closed"}])" << "error:closed";
    QTest::newRow("empty answer") << "[]" << "none";
}

void SocketRequests2Test::musterRosterAck()
{
    QFETCH(QString, ack);
    QFETCH(QString, roster);

    // The signal carries a custom type, and QSignalSpy can store such an argument only if the type
    // is registered. The registration therefore has to precede the construction of the spy.
    qRegisterMetaType<MusterRosterInfo>("MusterRosterInfo");
    QSignalSpy pages(CSocketControl::instance(), &CSocketControl::sigGetMusterRosterDetail);
    ResultRecorder recorder;
    impl().on_get_muter_roster_ack(ackOf(ack.toUtf8().constData()));
    const QList<Result> results = recorder.results();
    if (roster == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
        QCOMPARE(pages.size(), 0);
        return;
    }
    // A refusal is reported as code 1 with status 0, not with -1 as elsewhere in these tests, so a
    // receiver cannot recognise it by a negative status.
    if (roster.startsWith(QLatin1String("error:"))) {
        QCOMPARE(pages.size(), 0);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].code, 1);
        QCOMPARE(results[0].status, 0);
        // Cuts off the six characters of "error:", leaving the text the handler is expected to
        // report.
        QCOMPARE(results[0].text, roster.mid(6));
        return;
    }
    QVERIFY(results.isEmpty());
    QCOMPARE(pages.size(), 1);
    // The record is copied out of the signal's arguments, so unlike the recorder's payloads there
    // is nothing to delete.
    const auto info = pages[0][0].value<MusterRosterInfo>();
    QStringList students;
    for (const StudentStatise& s : info.studentStatises)
        students << QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10")
                        .arg(s.name)
                        .arg(int(s.online))
                        .arg(s.signOnState)
                        .arg(s.praiseCount)
                        .arg(s.coinCount)
                        .arg(s.examSubmitCount)
                        .arg(s.examCorrectCount)
                        .arg(s.version)
                        .arg(int(s.shouldUpgradeVersion))
                        .arg(s.ua);
    QStringList tutors;
    for (const TutorInfo& t : info.tutors)
        tutors << t.userId + QLatin1Char('/') + t.name + QLatin1Char('/') + t.avatar;
    QCOMPARE(QStringLiteral("%1/%2/%3/%4/%5|%6|%7")
                 .arg(info.stuCount)
                 .arg(info.onlineStuCount)
                 .arg(info.signOnCount)
                 .arg(info.examCount)
                 .arg(info.totalPage)
                 .arg(students.join(QLatin1Char(';')), tutors.join(QLatin1Char(';'))),
             roster);
}

void SocketRequests2Test::rankAcks_data()
{
    // The number serves twice: it selects the handler and its flag, and it is the status the
    // result must carry.
    QTest::addColumn<int>("kind"); // 0 groups, 1 own class, 2 all students
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("expect"); // described RankInfo, or "none"

    // onRank is missing from both entries but comes out differently. The own entry, once present,
    // reads a missing flag as 0; u1 in the list keeps the default of 1. The 3 is skipped, and the
    // stated count of 2 is kept although one entry remains.
    QTest::newRow("own class with own entry")
        << 1
        << R"([{"success":true,"data":{"rankUsersCount":2,"rankUsers":[
              {"userId":"u1","userName":"Ann","userAvatar":"a","coinCount":5,"praisedCount":6,"rankNo":1,"number":7},3],
              "myRankInfo":{"userId":"me","userName":"Me","coinCount":1,"rankNo":9}}}])"
        << "me/Me//1/0/9/0/0|2|u1/Ann/a/5/6/1/7/1";
    // With no myRankInfo the own entry keeps its defaults, among them onRank 1. A receiver has to
    // look at the empty user id to notice that there is no own entry.
    QTest::newRow("all students without own entry")
        << 2 << R"([{"success":true,"data":{"rankUsers":[]}}])" << "///0/0/0/0/1|0|";
    QTest::newRow("own entry on the ranking")
        << 2 << R"([{"success":true,"data":{"myRankInfo":{"onRank":true,"userId":"me"}}}])" << "me///0/0/0/0/1|0|";
    // Groups reuse the user record: groupSeq 3 becomes the id "3" and groupName the name. The
    // userAvatar "x" is not taken over for a group, so the third field stays empty.
    QTest::newRow("groups")
        << 0
        << R"([{"success":true,"data":{"rankGroupsCount":4,"rankGroups":[{"groupSeq":3,"groupName":"Red","coinCount":8,
              "praisedCount":2,"rankNo":1,"number":5,"userAvatar":"x"}],"myGroupRankInfo":{"groupSeq":3,"groupName":"Red",
              "onRank":true,"rankNo":1}}}])"
        << "3/Red//0/0/1/0/1|4|3/Red//8/2/1/5/1";
    QTest::newRow("refusal reports nothing") << 1 << R"([{"success":false,"desc":"d"}])" << "none";
    QTest::newRow("data an array reports nothing") << 0 << R"([{"success":true,"data":[]}])" << "none";
}

void SocketRequests2Test::rankAcks()
{
    QFETCH(int, kind);
    QFETCH(QString, ack);
    QFETCH(QString, expect);

    ResultRecorder recorder;
    const sio::message::list answer = ackOf(ack.toUtf8().constData());
    // Group rankings have a handler of their own; the other two kinds share one and differ by the
    // flag, true for the own class.
    if (kind == 0)
        impl().on_rank_group_show_ack(answer);
    else
        impl().on_rank_show_ack(answer, kind == 1);
    const QList<Result> results = recorder.results();
    if (expect == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
        return;
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 159);
    QCOMPARE(results[0].status, kind);
    auto* info = static_cast<RankInfo*>(recorder.take(results[0]));
    QCOMPARE(describeRank(info), expect);
    delete info;
}

void SocketRequests2Test::groupViewAck_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("expect");

    // The key is username in lower case, unlike userName in the ranking answers. The "x" among the
    // lecturers is skipped.
    QTest::newRow("lecturers")
        << R"([{"success":true,"data":{"lecturerInfos":[{"userId":"t1","username":"Tom","role":"TUTOR",
              "onlineStuCount":3,"stuCount":6},"x"]}}])"
        << "t1/Tom/TUTOR/3/6";
    // As with the chat list, an empty array is reported as an empty list, whereas a lecturerInfos
    // of another kind gives no result.
    QTest::newRow("empty list is reported") << R"([{"success":true,"data":{"lecturerInfos":[]}}])" << "";
    QTest::newRow("lecturerInfos not an array") << R"([{"success":true,"data":{"lecturerInfos":{}}}])" << "none";
    QTest::newRow("refusal") << R"([{"success":false}])" << "none";
}

void SocketRequests2Test::groupViewAck()
{
    QFETCH(QString, ack);
    QFETCH(QString, expect);

    ResultRecorder recorder;
    impl().on_switch_user_group_view_ack(ackOf(ack.toUtf8().constData()));
    const QList<Result> results = recorder.results();
    if (expect == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
        return;
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 27);
    QCOMPARE(results[0].status, 0);
    auto* list = static_cast<QList<LecturerInfo*>*>(recorder.take(results[0]));
    QVERIFY(list);
    QStringList got;
    // This payload is a list of pointers. Deleting the list would not free the lecturers, so each
    // one is released after it has been described and the list itself at the end.
    for (LecturerInfo* l : *list) {
        got << QStringLiteral("%1/%2/%3/%4/%5").arg(l->userId, l->username, l->role).arg(l->onlineStuCount).arg(l->stuCount);
        delete l;
    }
    delete list;
    QCOMPARE(got.join(QLatin1Char(';')), expect);
}

void SocketRequests2Test::pkRankAck_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("expect"); // groups|users, "empty" (247 without payload) or "none"

    // Built so that the own team must match in both name and number. Blue/2 is the own team; Red/2
    // shares just the number and Blue/5 just the name, so neither may be marked. The trailing 7 is
    // skipped.
    const char* ranking = R"([{"success":true,"data":{"myGroupRankInfo":{"groupSeq":2,"groupName":"Blue"},
        "myUserGroupRankNo":4,
        "rankGroups":[{"groupName":"Blue","groupSeq":2,"coinCount":9,"praisedCount":1,"rankNo":1,"number":3},
                      {"groupName":"Red","groupSeq":2},{"groupName":"Blue","groupSeq":5},7],
        "myUserGroupRanks":[{"userId":"me","userName":"Me","userAvatar":"m","coinCount":3,"praisedCount":2},
                            {"userId":"u2","userName":"Bo"}]}}])";
    // The own rank 4 stands beside the list in the answer and is attached to the entry whose id is
    // "me". All other users, such as u2, get 0.
    QTest::newRow("student sees the own team and rank")
        << "STUDENT" << ranking << "Blue/2/9/1/1/3/1;Red/2/0/0/0/0/0;Blue/5/0/0/0/0/0|me/Me/m/3/2/4;u2/Bo//0/0/0";
    // The same answer read as a teacher: the team is still marked as the own one, but the entry
    // with the own id keeps rank 0. The rank is tied to the role as well as to the id.
    QTest::newRow("teacher's own id gets no rank")
        << "TEACHER" << ranking << "Blue/2/9/1/1/3/1;Red/2/0/0/0/0/0;Blue/5/0/0/0/0/0|me/Me/m/3/2/0;u2/Bo//0/0/0";
    // The group here has an empty name and number 0, which equals what a missing myGroupRankInfo
    // would read as. It must not be marked, so the presence of the own team has to be checked
    // before the comparison.
    QTest::newRow("without own team nothing is mine")
        << "STUDENT" << R"([{"success":true,"data":{"rankGroups":[{"groupName":"","groupSeq":0}],
                            "myUserGroupRanks":[{"userId":"me"}]}}])"
        << "/0/0/0/0/0/0|me///0/0/0";
    // A panel that is switched off is reported as code 247 with a null payload. A refusal and an
    // empty answer give the same result, so the receiver treats all three alike.
    QTest::newRow("panel off") << "STUDENT" << R"([{"success":true,"data":{"showGroupRankPanel":false}}])" << "empty";
    // With the panel on but no rankings, both lists exist and are empty. That differs from the
    // null payload of a panel that is off.
    QTest::newRow("panel on") << "STUDENT" << R"([{"success":true,"data":{"showGroupRankPanel":true}}])" << "|";
    QTest::newRow("refusal") << "STUDENT" << R"([{"success":false,"desc":"x"}])" << "empty";
    QTest::newRow("empty answer") << "STUDENT" << "[]" << "empty";
    // The one case without any report: the answer succeeded, so it is no refusal, but there is no
    // data object to work from.
    QTest::newRow("success without data object") << "STUDENT" << R"([{"success":true}])" << "none";
}

void SocketRequests2Test::pkRankAck()
{
    QFETCH(QString, role);
    QFETCH(QString, ack);
    QFETCH(QString, expect);

    core().loginInfo.selfInfo.role = role;
    ResultRecorder recorder;
    impl().on_pkgroup_rank_ack(ackOf(ack.toUtf8().constData()));
    const QList<Result> results = recorder.results();
    if (expect == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
        return;
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 247);
    QCOMPARE(results[0].status, 0);
    // The text stays empty for refusals too; the desc "x" of that row is not passed on.
    QCOMPARE(results[0].text, QString());
    auto* data = static_cast<rankData*>(recorder.take(results[0]));
    if (expect == QLatin1String("empty")) {
        QVERIFY(!data);
        return;
    }
    QVERIFY(data && data->groupList && data->userList);
    QStringList groups;
    for (const pkGroupInfo& g : *data->groupList)
        groups << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                      .arg(g.groupName)
                      .arg(g.groupSeq)
                      .arg(g.coinCount)
                      .arg(g.praisedCount)
                      .arg(g.rankNo)
                      .arg(g.number)
                      .arg(int(g.isMine));
    QStringList users;
    for (const userGroupInfo& u : *data->userList)
        users << QStringLiteral("%1/%2/%3/%4/%5/%6")
                     .arg(u.userId, u.userName, u.userAvatar)
                     .arg(u.coinCount)
                     .arg(u.praisedCount)
                     .arg(u.selfRankNo);
    // The holder and its two lists are released one by one. The lists come first because their
    // pointers are read through the holder.
    delete data->groupList;
    delete data->userList;
    delete data;
    QCOMPARE(groups.join(QLatin1Char(';')) + QLatin1Char('|') + users.join(QLatin1Char(';')), expect);
}

// ---- relays ---------------------------------------------------------------------------------

void SocketRequests2Test::reservedEventNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reserved");

    // These names belong to the socket.io client's own connection and listener events, so a
    // relayed message must not use them as its event name.
    for (const char* name : {"connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    QTest::newRow("whiteboard_data") << "whiteboard_data" << false;
    // The comparison is exact: a different case or a longer name with the same beginning is an
    // ordinary event.
    QTest::newRow("other case") << "Disconnect" << false;
    QTest::newRow("prefix") << "connect_x" << false;
    // An empty name counts as reserved, so one check covers both kinds of unusable name.
    QTest::newRow("empty") << "" << true;
}

void SocketRequests2Test::reservedEventNames()
{
    QFETCH(QString, name);
    QFETCH(bool, reserved);
    QCOMPARE(CSocketControlImpl::isReservedEventName(name), reserved);
}

void SocketRequests2Test::relayAcks_data()
{
    QTest::addColumn<int>("relay"); // 0 whiteboard, 1 little blackboard
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("json"); // "none": no signal

    // Both relays have to behave identically, so they run through the same rows. The prefix keeps
    // the row names apart, which makes a failure show which relay broke.
    for (int relay : {0, 1}) {
        const QByteArray prefix = relay ? "blackboard: " : "whiteboard: ";
        // success is not evaluated here: a refusal is forwarded like any other answer and the page
        // decides what it means. The keys appear in alphabetical order, n before success, because
        // QJsonObject sorts them.
        QTest::newRow(prefix + "object") << relay << R"([{"success":false,"n":1.5}])" << R"({"n":1.5,"success":false})";
        QTest::newRow(prefix + "only the first argument") << relay << R"([[1,"a"],{"x":1}])" << R"([1,"a"])";
        // A plain string has no JSON document form, so the signal is sent with an empty text. An
        // answer without arguments, in contrast, sends no signal.
        QTest::newRow(prefix + "string gives empty text") << relay << R"(["ok"])" << "";
        QTest::newRow(prefix + "empty answer") << relay << "[]" << "none";
    }
}

void SocketRequests2Test::relayAcks()
{
    QFETCH(int, relay);
    QFETCH(QString, ack);
    QFETCH(QString, json);

    // Both signals are watched in every row, so that an answer sent out through the wrong relay is
    // caught as well.
    QSignalSpy whiteboard(CSocketControl::instance(), &CSocketControl::sigWhiteboardDataAck);
    QSignalSpy blackboard(CSocketControl::instance(), &CSocketControl::sigLittleBlackBoardAck);
    const sio::message::list answer = ackOf(ack.toUtf8().constData());
    if (relay == 0)
        impl().on_whiteboard_data_ack_callback(answer, QStringLiteral("ev"), QStringLiteral("id-1"));
    else
        impl().on_little_blackboard_ack_callback(answer, QStringLiteral("ev"), QStringLiteral("id-1"));
    QSignalSpy& used = relay == 0 ? whiteboard : blackboard;
    QCOMPARE((relay == 0 ? blackboard : whiteboard).size(), 0);
    if (json == QLatin1String("none")) {
        QCOMPARE(used.size(), 0);
        return;
    }
    QCOMPARE(used.size(), 1);
    // Event name and id are those given to the callback along with the answer; the page needs them
    // to match the answer to its request.
    QCOMPARE(used[0][0].toString(), QStringLiteral("ev"));
    QCOMPARE(used[0][1].toString(), json);
    QCOMPARE(used[0][2].toString(), QStringLiteral("id-1"));
}

void SocketRequests2Test::chatMessageAck_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("json"); // "none": no signal
    QTest::addColumn<QString>("failure"); // text of code 63, "none" without

    // The whole answer goes to the page, not just its data object, and it does so for refusals
    // too. The failure column covers the additional report under code 63.
    QTest::newRow("success") << R"([{"success":true,"data":{}}])" << R"({"data":{},"success":true})" << "none";
    QTest::newRow("refusal with desc") << R"([{"success":false,"desc":"muted"}])" << R"({"desc":"muted","success":false})"
                                       << "muted";
    // The failure text is taken from desc alone. msg is visible to the page inside the relayed
    // JSON but leaves the reported text empty, unlike for emoticons.
    QTest::newRow("refusal with msg only") << R"([{"success":false,"msg":"m"}])" << R"({"msg":"m","success":false})"
                                           << "";
    // An object without success is relayed and also counts as a failure. The array in the next row
    // is relayed as well but has no success to judge, so no failure is reported.
    QTest::newRow("no success key") << R"([{}])" << "{}" << "";
    QTest::newRow("array answer") << R"([[1]])" << "[1]" << "none";
    QTest::newRow("empty answer") << "[]" << "none" << "none";
}

void SocketRequests2Test::chatMessageAck()
{
    QFETCH(QString, ack);
    QFETCH(QString, json);
    QFETCH(QString, failure);

    QSignalSpy page(CSocketControl::instance(), &CSocketControl::sigChatMessageAck);
    ResultRecorder recorder;
    impl().on_chat_message_ack_callback(ackOf(ack.toUtf8().constData()), QStringLiteral("chat_message"),
                                        QStringLiteral("m-9"));
    // The relay is checked before the failure because the two are independent: a refused message
    // must reach the page and the recorder.
    QCOMPARE(page.size(), json == QLatin1String("none") ? 0 : 1);
    if (!page.isEmpty()) {
        QCOMPARE(page[0][0].toString(), QStringLiteral("chat_message"));
        QCOMPARE(page[0][1].toString(), json);
        QCOMPARE(page[0][2].toString(), QStringLiteral("m-9"));
    }
    const QList<Result> results = recorder.results();
    if (failure == QLatin1String("none")) {
        QVERIFY(results.isEmpty());
        return;
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].code, 63);
    QCOMPARE(results[0].status, -1);
    QCOMPARE(results[0].text, failure);
}

void SocketRequests2Test::screenshotAck_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("data"); // the "data" object sent to the page, "none": no signal
    QTest::addColumn<QStringList>("pendingAfter");

    // The page receives a merge of three sources: size and image address from the queued record,
    // msgId from the answer's data, and the id and success flag. The record s1 then leaves the
    // queue and s2 stays.
    QTest::newRow("success removes the record")
        << "s1" << R"([{"success":true,"data":{"msgId":7}}])"
        << R"({"height":480,"id":"s1","imageUrl":"https://img/1.png","msgId":7,"success":true,"width":640})"
        << QStringList{"s2"};
    // The page is told about the refusal with the same size and address, but the record stays
    // queued, so it is still available for another attempt.
    QTest::newRow("refusal keeps the record")
        << "s1" << R"([{"success":false}])"
        << R"({"height":480,"id":"s1","imageUrl":"https://img/1.png","success":false,"width":640})"
        << QStringList{"s1", "s2"};
    // Previously numbers went through a six-digit text form on the way to the page.
    QTest::newRow("numbers keep their precision")
        << "s2" << R"([{"success":true,"data":{"ts":1703123456789,"ratio":0.123456789}}])"
        << R"({"height":0,"id":"s2","imageUrl":"","ratio":0.123456789,"success":true,"ts":1703123456789,"width":0})"
        << QStringList{"s1"};
    // An id that is not in the queue still gets an answer on the page, with zero size and no
    // address. The data "text" is not an object and adds nothing, and both queued records remain.
    QTest::newRow("unknown id") << "zz" << R"([{"success":true,"data":"text"}])"
                                << R"({"height":0,"id":"zz","imageUrl":"","success":true,"width":0})"
                                << QStringList{"s1", "s2"};
    // An unusable answer neither informs the page nor touches the queue, so s1 stays pending.
    QTest::newRow("answer not an object") << "s1" << R"(["ok"])" << "none" << QStringList{"s1", "s2"};
    QTest::newRow("empty answer") << "s1" << "[]" << "none" << QStringList{"s1", "s2"};
}

void SocketRequests2Test::screenshotAck()
{
    QFETCH(QString, uuid);
    QFETCH(QString, ack);
    QFETCH(QString, data);
    QFETCH(QStringList, pendingAfter);

    // Two records of different shape: s1 is complete, while s2 has no address and no size yet. The
    // order matters because the remaining ids are compared as a list.
    core().screenshotQueue = {{QStringLiteral("s1"), QStringLiteral("/tmp/1.png"), QStringLiteral("https://img/1.png"), 640, 480},
                              {QStringLiteral("s2"), QStringLiteral("/tmp/2.png"), QString(), 0, 0}};
    QSignalSpy page(CSocketControl::instance(), &CSocketControl::sigScreenshot);
    impl().on_screenshot_ack_callback(ackOf(ack.toUtf8().constData()), uuid);
    QStringList pending;
    for (const ChatScreenshotInfo& record : core().screenshotQueue)
        pending << record.id;
    QCOMPARE(pending, pendingAfter);
    if (data == QLatin1String("none")) {
        QCOMPARE(page.size(), 0);
        return;
    }
    QCOMPARE(page.size(), 1);
    QCOMPARE(page[0][0].toString(), QStringLiteral("chatScreenShot_done"));
    // The data object is inserted into the expected envelope as text. This works because the JSON
    // is compact and its keys are sorted, data before name, at both levels.
    QCOMPARE(page[0][1].toString(), QStringLiteral(R"({"data":%1,"name":"chatScreenShot_done"})").arg(data));
}

// ---- flexible blackboard --------------------------------------------------------------------

void SocketRequests2Test::openBlackboardAck_data()
{
    QTest::addColumn<QString>("ack");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("state"); // seq/page/open

    QTest::newRow("open") << R"([{"success":true,"data":{"seq":4,"pageNum":2}}])" << true << "4/2/1";
    // Missing numbers are stored as 0 and the board still counts as open; the data object itself
    // is what makes the answer valid.
    QTest::newRow("empty data stores zeros") << R"([{"success":true,"data":{}}])" << true << "0/0/1";
    QTest::newRow("data not an object") << R"([{"success":true,"data":[1]}])" << false << "-1/-1/0";
    QTest::newRow("refusal") << R"([{"success":false,"desc":"","msg":"m"}])" << false << "-1/-1/0";
    QTest::newRow("empty answer") << "[]" << false << "-1/-1/0";
}

void SocketRequests2Test::openBlackboardAck()
{
    QFETCH(QString, ack);
    QFETCH(bool, reported);
    QFETCH(QString, state);

    // The starting values are ones no row's answer produces. With 0 as the start, a handler that
    // wrongly stored zeros on a refusal would go unnoticed.
    core().blackboardSeq = -1;
    core().blackboardPage = -1;
    core().blackboardOpened = false;
    ResultRecorder recorder;
    impl().on_open_flexible_blackboard_ack(ackOf(ack.toUtf8().constData()));
    QCOMPARE(QStringLiteral("%1/%2/%3").arg(core().blackboardSeq).arg(core().blackboardPage).arg(int(core().blackboardOpened)),
             state);
    // Failures report nothing at all under code 161, so the unchanged state is the only other
    // evidence that the answer was rejected.
    QCOMPARE(recorder.codes(), reported ? QList<int>{161} : QList<int>{});
}

// ---- whiteboard state -----------------------------------------------------------------------

void SocketRequests2Test::whiteboardRestore_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("withCoursewares");
    QTest::addColumn<bool>("courseEventPending");
    QTest::addColumn<QString>("ack");
    // courseId/type/draftPage/publishPending|ppt pages and flags|yql pages and flags
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("emitted");

    // Pages arrive counted from 0 and are stored counted from 1: H1 3 becomes 4, H2 5 becomes 6
    // and the draft board 2 becomes 3.
    const char* slides = R"([{"success":true,"data":{"currentLoad":"H2","sliderCurrentPage":{"H1":3,"H2":5,"draftboard":2}}}])";
    // H2 is the current load, so it alone is marked open ("6-1") while H1 just gets its page
    // ("4-0"). The draft page is announced first, then the page of the open courseware. Kind 1 is
    // a document courseware, and the same 1 is the type in the slider signal.
    QTest::newRow("teacher in lesson on a PPT")
        << "TEACHER" << "IN_LESSON" << true << false << slides << "H2/1/3/0|4-0,6-1|1-0"
        << QStringList{"draft 2 3", "slider 1 6"};
    // With the draft board itself in front, the kind is 2 and its page goes out through the slider
    // signal; no separate draft signal is expected. H2 has no entry in the answer and stays on
    // page 1.
    QTest::newRow("teacher on the draft board")
        << "TEACHER" << "IN_LESSON" << true << false
        << R"([{"success":true,"data":{"currentLoad":"draftboard","sliderCurrentPage":{"H1":3,"draftboard":2}}}])"
        << "draftboard/2/3/0|4-0,1-0|1-0" << QStringList{"slider 2 3"};
    // Nothing to restore and no courseware to fall back on: the teacher ends on the draft board at
    // page 1. publishPending becomes 1, as in the other rows where the answer names no course that
    // is known here.
    QTest::newRow("teacher without coursewares and no known course")
        << "TEACHER" << "IN_LESSON" << false << false << R"([{"success":true,"data":{"currentLoad":"","sliderCurrentPage":{}}}])"
        << "draftboard/2/1/1||" << QStringList{"draft 2 1", "slider 2 1"};
    // Same answer as in the first row, but with a course event waiting. It is sent last, after
    // both page signals, so the receiver already knows the pages.
    QTest::newRow("teacher with pending course event")
        << "TEACHER" << "IN_LESSON" << true << true << slides << "H2/1/3/0|4-0,6-1|1-0"
        << QStringList{"draft 2 3", "slider 1 6", "course"};
    // "nothing" matches no courseware, so the student is placed on the first Yql one. Its page 1
    // in the answer is still honoured and becomes 2, and a course event is sent instead of a
    // slider signal.
    QTest::newRow("student in lesson ends on the first Yql courseware")
        << "STUDENT" << "IN_LESSON" << true << false
        << R"([{"success":true,"data":{"currentLoad":"nothing","sliderCurrentPage":{"812":1}}}])"
        << "812/0/1/1|1-0,1-0|2-1" << QStringList{"draft 2 1", "course"};
    // The negative page of H1 is not stored as -1 but becomes 1, the first page. The current load
    // was found this time, so publishPending stays 0.
    QTest::newRow("student on a Yql courseware")
        << "STUDENT" << "IN_LESSON" << true << false
        << R"([{"success":true,"data":{"currentLoad":"812","sliderCurrentPage":{"812":4,"H1":-2}}}])"
        << "812/0/1/0|1-0,1-0|5-1" << QStringList{"draft 2 1", "course"};
    // Before the lesson the current load is looked up in the separate pre-lesson record, which
    // does not appear in the ppt list. Its page 2 shows up as "slider 1 3", and the draft board's
    // -5 is raised to 1.
    QTest::newRow("tutor before the lesson on the pre-lesson courseware")
        << "TUTOR" << "PRE_LESSON" << true << false
        << R"([{"success":true,"data":{"currentLoad":"PRE","sliderCurrentPage":{"PRE":2,"draftboard":-5}}}])"
        << "PRE/1/1/0|1-0,1-0|1-0" << QStringList{"draft 2 1", "slider 1 3"};
    QTest::newRow("tutor before the lesson, unknown course: the pre-lesson courseware")
        << "TUTOR" << "PRE_LESSON" << true << false
        << R"([{"success":true,"data":{"currentLoad":"","sliderCurrentPage":{}}}])"
        << "PRE/1/1/1|1-0,1-0|1-0" << QStringList{"draft 2 1", "slider 1 1"};
    // Without a usable page table the id "old" and all pages survive, even though currentLoad
    // names H2. One signal is still sent, "slider -1 1", whose type of -1 matches none of the
    // kinds used above.
    QTest::newRow("slider not an object changes nothing")
        << "TEACHER" << "IN_LESSON" << true << false << R"([{"success":true,"data":{"currentLoad":"H2","sliderCurrentPage":3}}])"
        << "old/0/0/0|1-0,1-0|1-0" << QStringList{"slider -1 1"};
}

void SocketRequests2Test::whiteboardRestore()
{
    QFETCH(QString, role);
    QFETCH(QString, progress);
    QFETCH(bool, withCoursewares);
    QFETCH(bool, courseEventPending);
    QFETCH(QString, ack);
    QFETCH(QString, state);
    QFETCH(QStringList, emitted);

    core().loginInfo.selfInfo.role = role;
    core().courseInfo.progress = progress;
    // A reference into the core, so what is seeded here is what the handler sees, and the checks
    // below read the handler's changes without fetching the state again.
    CoursewareState& cs = core().coursewareState;
    cs.currentCoursewareId = QStringLiteral("old");
    cs.defaultCourseLoaded = courseEventPending;
    cs.beforeLessonDocument.lesHash = QStringLiteral("PRE");
    if (withCoursewares) {
        CourseWareForTeacher h1, h2;
        h1.lesHash = QStringLiteral("H1");
        h2.lesHash = QStringLiteral("H2");
        cs.documentCoursewares = {h1, h2};
        CourseWareYql yql;
        // The two ids differ on purpose. The answers refer to "812", so a lookup by
        // coursewareHfiveId would find nothing and the rows would fail.
        yql.stuCoursewareId = 812;
        yql.coursewareHfiveId = 99;
        yql.content = QStringLiteral("c");
        cs.yqlCoursewares = {yql};
    }

    // One list collects three different signals, because their order relative to one another is
    // part of the expectation. Separate spies would give counts and arguments but not that order.
    QStringList seen;
    CSocketControl* facade = CSocketControl::instance();
    // The lambdas capture a local list by reference, while sender and receiver both outlive this
    // call. The connections are kept so they can be cut before the list is destroyed; otherwise a
    // later row's signal would write into it.
    QList<QMetaObject::Connection> connections;
    connections << connect(facade, &CSocketControl::slgUpdateDraftPageNum, this,
                           [&seen](int type, int page) { seen << QStringLiteral("draft %1 %2").arg(type).arg(page); });
    connections << connect(facade, &CSocketControl::sigGetSliderPangeNum, this,
                           [&seen](int type, int page) { seen << QStringLiteral("slider %1 %2").arg(type).arg(page); });
    connections << connect(facade, &CSocketControl::sigSendYqlMessage, this, [&seen](const QString& name, const QString& json) {
        // QVERIFY leaves just the lambda when it fails, so "course" is then missing from the list
        // in addition to the recorded failure.
        QVERIFY(name == QLatin1String("COURSE_EVENT"));
        QVERIFY(QJsonDocument::fromJson(json.toUtf8()).isObject());
        seen << QStringLiteral("course");
    });
    impl().on_currWhiteboardData_ack(ackOf(ack.toUtf8().constData()));
    for (const auto& c : connections)
        disconnect(c);

    QStringList ppt, yql;
    for (const CourseWareForTeacher& r : cs.documentCoursewares)
        ppt << QStringLiteral("%1-%2").arg(r.currentPage).arg(int(r.opened));
    for (const CourseWareYql& r : cs.yqlCoursewares)
        yql << QStringLiteral("%1-%2").arg(r.currentPage).arg(int(r.opened));
    QCOMPARE(QStringLiteral("%1/%2/%3/%4|%5|%6")
                 .arg(cs.currentCoursewareId)
                 .arg(cs.coursewareKind)
                 .arg(cs.boardPage)
                 .arg(int(cs.publishWhiteboardPending))
                 .arg(ppt.join(QLatin1Char(',')), yql.join(QLatin1Char(','))),
             state);
    // Compares content and order at once, for example "draft 2 3", "slider 1 6", "course".
    QCOMPARE(seen, emitted);
    // Once the course event has gone out, the flag that requested it has to be cleared, or a later
    // restore would send the event a second time.
    QVERIFY(!cs.defaultCourseLoaded || !seen.contains(QStringLiteral("course")));
}

void SocketRequests2Test::whiteboardRestoreRefusals_data()
{
    QTest::addColumn<QString>("ack");
    // The refusal carries a data object with a valid looking currentLoad, to make sure that
    // success is checked before anything in data is used.
    QTest::newRow("refusal") << R"([{"success":false,"msg":"no","data":{"currentLoad":"H1"}}])";
    QTest::newRow("data not an object") << R"([{"success":true,"data":[1]}])";
    QTest::newRow("answer a string") << R"(["x"])";
    QTest::newRow("empty answer") << "[]";
}

void SocketRequests2Test::whiteboardRestoreRefusals()
{
    QFETCH(QString, ack);
    core().coursewareState.currentCoursewareId = QStringLiteral("old");
    QSignalSpy slider(CSocketControl::instance(), &CSocketControl::sigGetSliderPangeNum);
    QSignalSpy course(CSocketControl::instance(), &CSocketControl::sigSendYqlMessage);
    QSignalSpy draft(CSocketControl::instance(), &CSocketControl::slgUpdateDraftPageNum);
    impl().on_currWhiteboardData_ack(ackOf(ack.toUtf8().constData()));
    // A size cannot be negative, so a sum of 0 proves that none of the three signals was sent.
    QCOMPARE(slider.size() + course.size() + draft.size(), 0);
    QCOMPARE(core().coursewareState.currentCoursewareId, QStringLiteral("old"));
}

// Generates a main() with a QCoreApplication, so the test runs without a display. The include that
// follows brings in the moc output, which is needed because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(SocketRequests2Test)
#include "socket_requests2_test.moc"
