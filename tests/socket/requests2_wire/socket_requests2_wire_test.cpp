// Requests of the seat, media-control, chat-control, ranking, blackboard, whiteboard-state and
// relay families against a socket.io 2.5.1 room server on 127.0.0.1: the event and arguments each
// sends, and the answers coming back through the facade's signals.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "RequestTestSupport.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

using reqtest::Result;
using reqtest::ResultRecorder;

namespace {

using Request = std::function<void(CSocketControl&, CYqYavCore&)>;

struct Sent {
    QString name;
    QJsonArray args;
    bool withAck = false;
};

QJsonArray parseArray(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

} // namespace

Q_DECLARE_METATYPE(Request)

class SocketRequests2WireTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void wireForms_data();
    void wireForms();
    void answers_data();
    void answers();
    void loadThenPageMessage();
    void relayArguments_data();
    void relayArguments();
    void relayAnswers();
    void reservedNamesAreRefused_data();
    void reservedNamesAreRefused();

private:
    // What reached the server from @p request, up to a marker event sent right after it.
    QList<Sent> sentBy(const std::function<void()>& request);
    void answer(const QString& event, const QString& jsonArray);
    void script(const QString& command, const QString& event);
    bool waitForNamed(const QString& report, const QString& name)
    {
        // Generous: the peers of other tests may share the machine.
        return m_server.waitFor(report, 15000, nullptr, [&name](const QJsonObject& r) {
            return r.value(QStringLiteral("name")).toString() == name;
        });
    }
    bool waitForCode(ResultRecorder& recorder, int code, Result* found = nullptr, int timeoutMs = 15000);

    CSocketControl* facade() { return CSocketControl::instance(); }
    CYqYavCore& core() { return *CYqYavCore::instance(); }

    sio_peers::NodePeer m_server;
    int m_marker = 0;
};

void SocketRequests2WireTest::initTestCase()
{
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    QVERIFY(!sio_peers::certificateDir().isEmpty());
    QVERIFY(m_server.start(QStringLiteral(YQ_ROOM_REQUESTS_SERVER), {}));
    core().appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core().loginInfo.accessToken = QStringLiteral("token");
    ResultRecorder recorder;
    facade()->connectServer();
    QVERIFY(waitForCode(recorder, SE_SOCKET_OPEN, nullptr, 10000));
    QVERIFY(m_server.waitFor(QStringLiteral("connection"), 5000));
}

void SocketRequests2WireTest::cleanupTestCase()
{
    facade()->implementation()->shutdown();
    QVERIFY(facade()->implementation()->reapRetiredClients());
    m_server.stop();
}

void SocketRequests2WireTest::init()
{
    core().loginInfo.selfInfo = YqUserInfo();
    core().loginInfo.selfInfo.userId = QStringLiteral("me");
    core().loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    core().courseInfo.progress = QStringLiteral("IN_LESSON");
    core().courseInfo.tableStudentIds.clear();
    core().setInDrillRoom(false);
    core().coursewareState = CoursewareState();
}

QList<Sent> SocketRequests2WireTest::sentBy(const std::function<void()>& request)
{
    const size_t from = m_server.reports().size();
    request();
    const QString marker = QStringLiteral("marker-%1").arg(++m_marker);
    facade()->whiteboardDataNoCallback(marker, QStringLiteral("[]"), QString());
    QList<Sent> sent;
    if (!waitForNamed(QStringLiteral("request"), marker)) {
        qWarning() << "the marker never arrived";
        sent.append({QStringLiteral("<marker lost>"), QJsonArray(), false});
        return sent;
    }
    const std::vector<QJsonObject> reports = m_server.reports();
    for (size_t i = from; i < reports.size(); ++i) {
        const QJsonObject& r = reports[i];
        if (r.value(QStringLiteral("event")).toString() != QLatin1String("request"))
            continue;
        const QString name = r.value(QStringLiteral("name")).toString();
        if (name == marker)
            break;
        sent.append({name, r.value(QStringLiteral("args")).toArray(), r.value(QStringLiteral("ack")).toBool()});
    }
    return sent;
}

void SocketRequests2WireTest::answer(const QString& event, const QString& jsonArray)
{
    script(QStringLiteral("answer %1 %2").arg(event, jsonArray), event);
}

void SocketRequests2WireTest::script(const QString& command, const QString& event)
{
    // Sent and confirmed before any request that it concerns: count this command's own report.
    const auto confirmations = [this, &event] {
        int n = 0;
        for (const QJsonObject& r : m_server.reports())
            n += r.value(QStringLiteral("event")).toString() == QLatin1String("scripted")
                 && r.value(QStringLiteral("name")).toString() == event;
        return n;
    };
    const int before = confirmations();
    m_server.command(command);
    QElapsedTimer clock;
    clock.start();
    while (confirmations() == before && clock.elapsed() < 15000)
        m_server.waitFor(QStringLiteral("-"), 20);
    QVERIFY(confirmations() > before);
}

bool SocketRequests2WireTest::waitForCode(ResultRecorder& recorder, int code, Result* found, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        for (const Result& r : recorder.results()) {
            if (r.code == code) {
                if (found)
                    *found = r;
                return true;
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return false;
}

void SocketRequests2WireTest::wireForms_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event"); // empty: nothing is sent
    QTest::addColumn<QString>("args");  // JSON array of the arguments
    QTest::addColumn<bool>("withAck");

    UserOnWallPos pos;
    pos.x = 10;
    pos.y = -4;
    pos.scaleLeft = 0.25f;
    pos.scaleTop = 0.5f;
    pos.scaleWidth = 0.125f;
    pos.scaleHeight = 1.0f;

    // Seats.
    QTest::newRow("onTable: user only") << Request([](CSocketControl& f, CYqYavCore&) { f.onTable("u1", 3); })
                                        << "on_table" << R"([{"userId":"u1"}])" << true;
    QTest::newRow("onTable: group") << Request([](CSocketControl& f, CYqYavCore&) { f.onTable("", 0); }) << "on_table"
                                    << R"([{"groupSeq":0}])" << true;
    QTest::newRow("onTable: nobody") << Request([](CSocketControl& f, CYqYavCore&) { f.onTable("", -2); }) << ""
                                     << "[]" << false;
    QTest::newRow("offTable: group -1 is nobody")
        << Request([](CSocketControl& f, CYqYavCore&) { f.offTable("", -1); }) << "" << "[]" << false;
    QTest::newRow("offTable: group -2 is sent")
        << Request([](CSocketControl& f, CYqYavCore&) { f.offTable("", -2); }) << "off_table" << R"([{"groupSeq":-2}])"
        << true;
    QTest::newRow("onWall") << Request([pos](CSocketControl& f, CYqYavCore&) { f.onWall("u2", pos); }) << "on_wall"
                            << R"([{"userId":"u2","position":{"position":"wall","x":10,"y":-4,"scaleLeft":0.25,
                                  "scaleTop":0.5,"scaleWidth":0.125,"scaleHeight":1}}])"
                            << true;
    QTest::newRow("offWall: empty user is sent")
        << Request([](CSocketControl& f, CYqYavCore&) { f.offWall(""); }) << "off_wall" << R"([{"userId":""}])" << true;
    QTest::newRow("movePosition to the table")
        << Request([pos](CSocketControl& f, CYqYavCore&) { f.movePosition("u3", true, pos); }) << "move_position"
        << R"([{"userId":"u3","position":{"position":"table","x":10,"y":-4,"scaleLeft":0.25,"scaleTop":0.5,
              "scaleWidth":0.125,"scaleHeight":1}}])"
        << true;
    QTest::newRow("wallUsers: negative group is null")
        << Request([](CSocketControl& f, CYqYavCore&) { f.wallUsers(-1); }) << "wall_users#1.15.0"
        << R"([{"groupSeq":null}])" << true;
    QTest::newRow("wallUsers: group") << Request([](CSocketControl& f, CYqYavCore&) { f.wallUsers(4); })
                                      << "wall_users#1.15.0" << R"([{"groupSeq":4}])" << true;
    QTest::newRow("praise users")
        << Request([](CSocketControl& f, CYqYavCore&) {
               f.praise({"u1", "u2"}, 5, "1", QPoint(30, 40), "THUMB_UP", QString());
           })
        << "praise" << R"([{"praiseUserIds":["u1","u2"],"posX":30,"posY":40,"moveType":"1","praiseType":"THUMB_UP"}])"
        << true;
    QTest::newRow("praise a group with scene")
        << Request([](CSocketControl& f, CYqYavCore&) { f.praise({}, 2, "2", QPoint(-1, 0), "THUMB_UP", "table_batch"); })
        << "praise"
        << R"([{"groupSeq":2,"scene":"table_batch","posX":-1,"posY":0,"moveType":"2","praiseType":"THUMB_UP"}])" << true;
    QTest::newRow("praise nobody")
        << Request([](CSocketControl& f, CYqYavCore&) { f.praise({}, -1, "1", QPoint(), "THUMB_UP", ""); }) << "" << "[]"
        << false;

    // Media control.
    QTest::newRow("openRTVoice: user only") << Request([](CSocketControl& f, CYqYavCore&) { f.openRTVoice("u1", 2); })
                                            << "open_rt_voice" << R"([{"userId":"u1"}])" << true;
    QTest::newRow("openRTVoice: nobody") << Request([](CSocketControl& f, CYqYavCore&) { f.openRTVoice("", -1); }) << ""
                                         << "[]" << false;
    QTest::newRow("closeRTVoice: empty user")
        << Request([](CSocketControl& f, CYqYavCore&) { f.closeRTVoice(""); }) << "close_rt_voice" << R"([{"userId":""}])"
        << true;
    QTest::newRow("student mics off for a group")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlStudent(YqGlobal::MediaMicrophone, true, {}, 3); })
        << "off_user_mic" << R"([{"groupSeq":3}])" << true;
    QTest::newRow("student mics: group -1 is nobody")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlStudent(YqGlobal::MediaMicrophone, true, {}, -1); })
        << "" << "[]" << false;
    QTest::newRow("student mics: group -2 is sent")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlStudent(YqGlobal::MediaMicrophone, false, {}, -2); })
        << "on_user_mic" << R"([{"groupSeq":-2}])" << true;
    QTest::newRow("video PK microphone")
        << Request([](CSocketControl& f, CYqYavCore&) {
               f.mediaControlStudent(static_cast<YqGlobal::MediaType>(3), false, {"u1"}, 7);
           })
        << "on_user_mic#2.3.0" << R"([{"userIds":["u1"]}])" << true;
    QTest::newRow("student cameras off")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlStudent(YqGlobal::MediaCamera, true, {"a", "b"}, 1); })
        << "off_user_video" << R"([{"userIds":["a","b"]}])" << true;
    QTest::newRow("student media 4 is nothing")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlStudent(YqGlobal::MediaSpeaker, true, {"a"}, 1); })
        << "" << "[]" << false;
    QTest::newRow("teacher mic off")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlTeacher(YqGlobal::MediaMicrophone, true); })
        << "off_teacher_mic" << "[{}]" << true;
    QTest::newRow("teacher camera on")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlTeacher(YqGlobal::MediaCamera, false); })
        << "on_teacher_video" << "[{}]" << true;
    QTest::newRow("teacher media 4 is nothing")
        << Request([](CSocketControl& f, CYqYavCore&) { f.mediaControlTeacher(YqGlobal::MediaSpeaker, true); }) << ""
        << "[]" << false;
    QTest::newRow("device state")
        << Request([](CSocketControl& f, CYqYavCore&) { f.deviceStateChange("u9", DeviceState()); }) << "emit_to_role"
        << R"([{"eventName":"device_state_change","role":"LECTURER",
              "data":{"userId":"u9","audio":true,"video":true,"network":true}}])"
        << true;
    QTest::newRow("teacher resolution") << Request([](CSocketControl& f, CYqYavCore&) { f.teacherResolution(); })
                                        << "emit_to_room_without_self"
                                        << R"([{"eventName":"teacher_resolution","client":"QT"}])" << true;

    // Chat control.
    QTest::newRow("onChat whole room") << Request([](CSocketControl& f, CYqYavCore&) { f.onChat("u1", true); })
                                       << "on_chat" << R"([{"wholeRoom":true}])" << true;
    QTest::newRow("offChat one user") << Request([](CSocketControl& f, CYqYavCore&) { f.offChat("u1", false); })
                                      << "off_chat" << R"([{"userId":"u1"}])" << true;
    QTest::newRow("offChatList") << Request([](CSocketControl& f, CYqYavCore&) { f.offChatList(); }) << "off_chat_list"
                                 << "[{}]" << true;
    QTest::newRow("common emoticon")
        << Request([](CSocketControl& f, CYqYavCore&) { f.sendEmotion({12, 3, "[ok]", "https://e/1.png", "ok"}, false); })
        << "chat_message"
        << R"([{"emoticonId":"12","emoticonSeriesId":"3","emoticonAlt":"ok","content":"[ok]","type":"CHAT_EMOTICON"}])"
        << true;
    QTest::newRow("operation emoticon")
        << Request([](CSocketControl& f, CYqYavCore&) { f.sendEmotion({1, 2, "c", "https://e/2.png", "a"}, true); })
        << "chat_message"
        << R"([{"emoticonId":"1","emoticonSeriesId":"2","emoticonAlt":"a","content":"c","type":"CHAT_OPERATION_EMOTICON",
              "specialContent":"{\"img_url\":\"https://e/2.png\"}"}])"
        << true;
    QTest::newRow("scene screenshot")
        << Request([](CSocketControl& f, CYqYavCore&) { f.sendScreenImage("https://s/1.png", "act", "YQL_EXAM"); })
        << "interact_scene_screenshot"
        << R"([{"screenshotUrl":"https://s/1.png","activityId":"act","sceneType":"YQL_EXAM"}])" << true;

    // Roster and ranks.
    QTest::newRow("roll call")
        << Request([](CSocketControl& f, CYqYavCore&) { f.getMusterRoster(false, 2, "t9", "", "false", "", "COIN_COUNT_DESC"); })
        << "muster_roster_list"
        << R"([{"searchTutorId":"t9","searchUA":null,"searchOnline":false,"searchSignOnState":null,
              "sortType":"COIN_COUNT_DESC","pageNum":2}])"
        << true;
    QTest::newRow("imitation roll call has no tutor filter")
        << Request([](CSocketControl& f, CYqYavCore&) { f.getMusterRoster(true, 1, "t9", "IPAD", "yes", "LATE_SIGN_ON", ""); })
        << "imitation_muster_roster_list"
        << R"([{"searchUA":"IPAD","searchOnline":true,"searchSignOnState":"LATE_SIGN_ON","sortType":null,"pageNum":1}])"
        << true;
    QTest::newRow("roll call online 0 is false")
        << Request([](CSocketControl& f, CYqYavCore&) { f.getMusterRoster(false, 1, "", "", "0", "", ""); })
        << "muster_roster_list"
        << R"([{"searchTutorId":null,"searchUA":null,"searchOnline":false,"searchSignOnState":null,"sortType":null,"pageNum":1}])"
        << true;
    QTest::newRow("roll call page 0") << Request([](CSocketControl& f, CYqYavCore&) {
        f.getMusterRoster(false, 0, "", "", "", "", "");
    }) << "" << "[]" << false;
    QTest::newRow("rank own class") << Request([](CSocketControl& f, CYqYavCore&) { f.rankShow(true); }) << "rank_show"
                                    << R"([{"selfClazz":true}])" << true;
    QTest::newRow("rank groups") << Request([](CSocketControl& f, CYqYavCore&) { f.rankGroupShow(); })
                                 << "rank_group_show" << R"([{"appendSelfGroupRank":true}])" << true;
    QTest::newRow("group view") << Request([](CSocketControl& f, CYqYavCore&) { f.switchUserGroupView(false); })
                                << "switch_user_group_view" << R"([{"viewType":"TEACHER_VIEW"}])" << true;
    QTest::newRow("after-class ranking") << Request([](CSocketControl& f, CYqYavCore&) { f.afterClassPKRank(false); })
                                         << "rank_group_show"
                                         << R"([{"appendSelfGroupRank":false,"scene":"after_lesson"}])" << true;

    // Flexible blackboard.
    QTest::newRow("open a new board") << Request([](CSocketControl& f, CYqYavCore&) { f.openFlexibleBlackboard(0); })
                                      << "open_flexible_blackboard" << "[{}]" << true;
    QTest::newRow("open a negative board") << Request([](CSocketControl& f, CYqYavCore&) { f.openFlexibleBlackboard(-1); })
                                           << "open_flexible_blackboard" << "[{}]" << true;
    QTest::newRow("open board 3") << Request([](CSocketControl& f, CYqYavCore&) { f.openFlexibleBlackboard(3); })
                                  << "open_flexible_blackboard" << R"([{"seq":3}])" << true;
    QTest::newRow("close board 0") << Request([](CSocketControl& f, CYqYavCore&) { f.closeFlexibleBlackboard(0); })
                                   << "close_flexible_blackboard" << R"([{"seq":0}])" << true;
    QTest::newRow("switch page") << Request([](CSocketControl& f, CYqYavCore&) { f.switchFlexibleBlackboardPage(2, 5); })
                                 << "switch_flexible_blackboard_page" << R"([{"seq":2,"pageNum":5}])" << true;
    QTest::newRow("board page") << Request([](CSocketControl& f, CYqYavCore&) { f.flexibleBlackboardPage(1, 0); })
                                << "flexible_blackboard_page" << R"([{"seq":1,"pageNum":0}])" << true;

    // Whiteboard state.
    QTest::newRow("current whiteboard") << Request([](CSocketControl& f, CYqYavCore&) { f.currWhiteboardData(); })
                                        << "current_whiteboard_data" << "[]" << true;
    QTest::newRow("draft page 0 gives index 0")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               c.coursewareState.boardPage = 0;
               f.whiteboardPageSwith(2);
           })
        << "whiteboard_data" << R"([[0,0,-1,"!switch-slide",[0],true]])" << true;
    QTest::newRow("draft page 7 gives index 6")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               c.coursewareState.boardPage = 7;
               f.whiteboardPageSwith(2);
           })
        << "whiteboard_data" << R"([[0,0,-1,"!switch-slide",[6],true]])" << true;
    QTest::newRow("student's PPT page is index 0")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               c.loginInfo.selfInfo.role = QStringLiteral("STUDENT");
               f.whiteboardPageSwith(1);
           })
        << "whiteboard_data" << R"([[0,0,-1,"!switch-slide",[0],true]])" << true;
    QTest::newRow("teacher's PPT page")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               CourseWareForTeacher ppt;
               ppt.lesHash = QStringLiteral("H1");
               ppt.currentPage = 4;
               c.coursewareState.documentCoursewares = {ppt};
               c.coursewareState.currentCoursewareId = QStringLiteral("H1");
               f.whiteboardPageSwith(1);
           })
        << "whiteboard_data" << R"([[0,0,-1,"!switch-slide",[3],true]])" << true;
    QTest::newRow("page of type 3 is nothing") << Request([](CSocketControl& f, CYqYavCore&) { f.whiteboardPageSwith(3); })
                                               << "" << "[]" << false;
    QTest::newRow("student loads no PPT")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               c.loginInfo.selfInfo.role = QStringLiteral("STUDENT");
               f.whiteboardData(1);
           })
        << "" << "[]" << false;
    QTest::newRow("tutor loads the pre-lesson courseware")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               c.loginInfo.selfInfo.role = QStringLiteral("TUTOR");
               c.courseInfo.progress = QStringLiteral("PRE_LESSON");
               c.coursewareState.beforeLessonDocument.lesHash = QStringLiteral("PRE");
               f.whiteboardData(1);
           })
        << "whiteboard_data" << R"([[0,0,-1,"!load-slides",["PRE",1,1,"PRE"],true]])" << true;
    QTest::newRow("load the Yql courseware by its H5 id")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               CourseWareYql yql;
               yql.stuCoursewareId = 31;
               yql.coursewareHfiveId = 812;
               c.coursewareState.yqlCoursewares = {yql};
               c.coursewareState.coursewareKind = 0;
               c.coursewareState.currentCoursewareId = QStringLiteral("31");
               f.whiteboardData(0);
           })
        << "whiteboard_data" << R"([[0,0,-1,"!load-slides",["812",1,1,"812"],true]])" << true;
    QTest::newRow("no Yql courseware loads nothing")
        << Request([](CSocketControl& f, CYqYavCore&) { f.whiteboardData(0); }) << "" << "[]" << false;
    QTest::newRow("load the draft board") << Request([](CSocketControl& f, CYqYavCore&) { f.whiteboardData(2); })
                                          << "whiteboard_data"
                                          << R"([[0,0,-1,"!load-slides",["draftboard",1,1,"draftboard"],true]])" << true;
    QTest::newRow("question operation")
        << Request([](CSocketControl& f, CYqYavCore&) {
               f.sendYqlDoAnswer(QStringLiteral(R"([0,0,-1,"yqlMessage",["questionOperation",{"questionId":"q1",
                   "operation":{"doAnswer":true,"showAnswer":1,"extra":5}}]])"));
           })
        << "whiteboard_data"
        << R"([[0,0,-1,"yqlMessage",["questionOperation",{"operation":{"doAnswer":true,"hasAnswered":false,
              "notShowModal":false,"showAnswer":false,"tag":"doAnswer"},"questionId":"q1","role":"teacher"}]]])"
        << true;
    QTest::newRow("question operation with role and tag")
        << Request([](CSocketControl& f, CYqYavCore&) {
               f.sendYqlDoAnswer(QStringLiteral(R"([0,0,-1,"yqlMessage",["questionOperation",{"questionId":"q2","role":"tutor",
                   "operation":{"tag":"showAnswer","hasAnswered":true}}],true])"));
           })
        << "whiteboard_data"
        << R"([[0,0,-1,"yqlMessage",["questionOperation",{"operation":{"doAnswer":false,"hasAnswered":true,
              "notShowModal":false,"showAnswer":false,"tag":"showAnswer"},"questionId":"q2","role":"tutor"}]]])"
        << true;
    QTest::newRow("question message of four elements")
        << Request([](CSocketControl& f, CYqYavCore&) { f.sendYqlDoAnswer(R"([0,0,-1,"yqlMessage"])"); }) << "" << "[]"
        << false;
    QTest::newRow("question without operation")
        << Request([](CSocketControl& f, CYqYavCore&) {
               f.sendYqlDoAnswer(R"([0,0,-1,"yqlMessage",["questionOperation",{"questionId":"q"}]])");
           })
        << "" << "[]" << false;
    QTest::newRow("Yql sync without coursewares")
        << Request([](CSocketControl& f, CYqYavCore&) { f.teacherSyncYql(); }) << "teacher_sync_yql"
        << R"([{"yqlCoursewareSyncData":{"yqls":[]}}])" << true;
    QTest::newRow("Yql sync")
        << Request([](CSocketControl& f, CYqYavCore& c) {
               CourseWareYql yql;
               yql.stuCoursewareId = 31;
               yql.coursewareHfiveId = 812;
               yql.content = QStringLiteral("c");
               yql.name = QStringLiteral("Unit 1");
               yql.yqlUrl = QStringLiteral("https://y/1");
               c.coursewareState.yqlCoursewares = {yql};
               f.teacherSyncYql();
           })
        << "teacher_sync_yql"
        << R"([{"yqlCoursewareSyncData":{"yqls":[{"coursewareHfiveId":812,"stuCoursewareId":31,"content":"c",
              "name":"Unit 1","yqlUrl":"https://y/1"}]}}])"
        << true;
}

void SocketRequests2WireTest::wireForms()
{
    // An answered load message is followed by a page message; here only what a request sends counts.
    script(QStringLiteral("never whiteboard_data"), QStringLiteral("whiteboard_data"));
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, args);
    QFETCH(bool, withAck);

    const QList<Sent> sent = sentBy([&] { request(*facade(), core()); });
    if (event.isEmpty()) {
        QCOMPARE(sent.size(), 0);
        return;
    }
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].name, event);
    QCOMPARE(sent[0].args, parseArray(args));
    QCOMPARE(sent[0].withAck, withAck);
}

void SocketRequests2WireTest::answers_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    QTest::newRow("on table") << Request([](CSocketControl& f, CYqYavCore&) { f.onTable("u1", -1); }) << "on_table"
                              << R"([{"success":true,"data":{"groupSeq":1}}])" << 44 << 0 << "";
    QTest::newRow("wall users") << Request([](CSocketControl& f, CYqYavCore&) { f.wallUsers(2); }) << "wall_users#1.15.0"
                                << R"([{"success":true,"data":{"groupSeq":2}}])" << 54 << 0 << "2";
    QTest::newRow("refused voice") << Request([](CSocketControl& f, CYqYavCore&) { f.openRTVoice("u5", 1); })
                                   << "open_rt_voice" << R"([{"success":false,"desc":"full"}])" << 95 << -1 << "full";
    QTest::newRow("ban list") << Request([](CSocketControl& f, CYqYavCore&) { f.offChatList(); }) << "off_chat_list"
                              << R"([{"success":true,"data":[]}])" << 172 << 0 << "";
    QTest::newRow("refused ban") << Request([](CSocketControl& f, CYqYavCore&) { f.offChat("u1", false); }) << "off_chat"
                                 << R"([{"success":false,"desc":"no right"}])" << 174 << -1 << "no right";
    QTest::newRow("all students' ranking") << Request([](CSocketControl& f, CYqYavCore&) { f.rankShow(false); })
                                           << "rank_show" << R"([{"success":true,"data":{}}])" << 159 << 2 << "";
    QTest::newRow("blackboard open") << Request([](CSocketControl& f, CYqYavCore&) { f.openFlexibleBlackboard(0); })
                                     << "open_flexible_blackboard" << R"([{"success":true,"data":{"seq":1,"pageNum":1}}])"
                                     << 161 << 0 << "";
}

void SocketRequests2WireTest::answers()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, answer);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, text);

    this->answer(event, answer);
    ResultRecorder recorder;
    request(*facade(), core());
    Result found;
    QVERIFY(waitForCode(recorder, code, &found));
    QCOMPARE(found.status, status);
    QCOMPARE(found.text, text);
    // Payloads of these codes are single records or lists of values; the recorder frees them.
    const QList<int> withPayload = {44, 95, 159, 172};
    QCOMPARE(found.payload != nullptr, withPayload.contains(code));
}

void SocketRequests2WireTest::loadThenPageMessage()
{
    // The load message's answer, whatever it says, is followed by the page message of the course
    // kept in the core.
    answer(QStringLiteral("whiteboard_data"), QStringLiteral(R"([{"success":false}])"));
    core().coursewareState.coursewareKind = 2;
    core().coursewareState.boardPage = 3;
    const size_t from = m_server.reports().size();
    facade()->whiteboardData(2);
    QStringList kinds;
    QElapsedTimer clock;
    clock.start();
    while (kinds.size() < 2 && clock.elapsed() < 15000) {
        // The page message leaves from the core's thread: let its queue run.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_server.waitFor(QStringLiteral("-"), 20);
        kinds.clear();
        const std::vector<QJsonObject> reports = m_server.reports();
        for (size_t i = from; i < reports.size(); ++i) {
            if (reports[i].value(QStringLiteral("event")).toString() != QLatin1String("request")
                || reports[i].value(QStringLiteral("name")).toString() != QLatin1String("whiteboard_data"))
                continue;
            const QJsonArray message = reports[i].value(QStringLiteral("args")).toArray().at(0).toArray();
            kinds << message.at(3).toString() + QLatin1Char(' ')
                         + QString::fromUtf8(QJsonDocument(message.at(4).toArray()).toJson(QJsonDocument::Compact));
        }
    }
    script(QStringLiteral("never whiteboard_data"), QStringLiteral("whiteboard_data"));
    QCOMPARE(kinds, (QStringList{R"(!load-slides ["draftboard",1,1,"draftboard"])", R"(!switch-slide [2])"}));
}

void SocketRequests2WireTest::relayArguments_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("args");

    QTest::newRow("array of object, string and integer") << R"([{"a":1},"s",7])" << R"([{"a":1},"s",7])";
    QTest::newRow("big numbers keep their precision") << R"([9007199254740993,0.1234567890123])"
                                                      << R"([9007199254740993,0.1234567890123])";
    QTest::newRow("single object") << R"({"a":1})" << "[]";
    QTest::newRow("empty text") << "" << "[]";
    QTest::newRow("not JSON") << "{oops" << "[]";
    QTest::newRow("empty array") << "[]" << "[]";
    QTest::newRow("a bare string") << R"("text")" << "[]";
}

void SocketRequests2WireTest::relayArguments()
{
    QFETCH(QString, data);
    QFETCH(QString, args);

    using Relay = void (CSocketControl::*)(const QString&, const QString&, const QString&);
    const QList<QPair<QString, Relay>> relays = {
        {QStringLiteral("page_whiteboard"), &CSocketControl::whiteboardDataWhithCallback},
        {QStringLiteral("page_chat"), &CSocketControl::chatMessageWhithCallback},
        {QStringLiteral("page_screenshot"), &CSocketControl::chatScreenshotWhithCallback},
        {QStringLiteral("page_blackboard"), &CSocketControl::littleBlackBoardDataWhithCallback},
    };
    for (const auto& relay : relays) {
        const QList<Sent> sent = sentBy([&] { (facade()->*relay.second)(relay.first, data, QStringLiteral("id")); });
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].name, relay.first);
        QCOMPARE(sent[0].withAck, true);
        // Compared as text: node writes integers beyond 2^53 as it parsed them.
        QCOMPARE(QJsonDocument(sent[0].args).toJson(QJsonDocument::Compact),
                 QJsonDocument(parseArray(args)).toJson(QJsonDocument::Compact));
    }
}

void SocketRequests2WireTest::relayAnswers()
{
    answer(QStringLiteral("page_wb"), QStringLiteral(R"([{"success":false,"v":[1,2]},"second"])"));
    answer(QStringLiteral("page_chat"), QStringLiteral(R"([{"success":false,"desc":"muted","msg":"m"}])"));
    answer(QStringLiteral("page_board"), QStringLiteral(R"([[3,"x"]])"));
    answer(QStringLiteral("chat_message"), QStringLiteral(R"([{"success":true,"data":{"url":"u","big":1234567.891}}])"));
    core().screenshotQueue = {{QStringLiteral("shot-1"), QStringLiteral("/tmp/s.png"), QStringLiteral("https://img/s.png"), 64, 48}};

    QList<QStringList> seen;
    std::mutex seenMutex;
    // Results of the earlier tests' relays may still be on their way to the facade's thread:
    // only the ids sent here count.
    auto record = [&](const QStringList& entry) {
        static const QStringList ours = {QStringLiteral("w-1"), QStringLiteral("c-1"), QStringLiteral("b-1")};
        if (entry[0] != QLatin1String("shot") && !ours.contains(entry.last()))
            return;
        std::lock_guard<std::mutex> lock(seenMutex);
        seen << entry;
    };
    QList<QMetaObject::Connection> connections;
    connections << connect(facade(), &CSocketControl::sigWhiteboardDataAck, this,
                           [&](QString e, QString j, QString id) { record({"wb", e, j, id}); }, Qt::DirectConnection);
    connections << connect(facade(), &CSocketControl::sigChatMessageAck, this,
                           [&](QString e, QString j, QString id) { record({"chat", e, j, id}); }, Qt::DirectConnection);
    connections << connect(facade(), &CSocketControl::sigLittleBlackBoardAck, this,
                           [&](QString e, QString j, QString id) { record({"board", e, j, id}); }, Qt::DirectConnection);
    // Answers of earlier screenshots may still wait in the core's queue: only this one counts.
    connections << connect(facade(), &CSocketControl::sigScreenshot, this,
                           [&](const QString& e, const QString& j) {
                               if (j.contains(QLatin1String("shot-1")))
                                   record({"shot", e, j});
                           },
                           Qt::DirectConnection);
    ResultRecorder recorder;

    facade()->whiteboardDataWhithCallback(QStringLiteral("page_wb"), QStringLiteral("[1]"), QStringLiteral("w-1"));
    facade()->chatMessageWhithCallback(QStringLiteral("page_chat"), QStringLiteral(R"([{"text":"hi"}])"), QStringLiteral("c-1"));
    facade()->littleBlackBoardDataWhithCallback(QStringLiteral("page_board"), QStringLiteral("[]"), QStringLiteral("b-1"));
    facade()->chatScreenshotWhithCallback(QStringLiteral("chat_message"), QStringLiteral(R"([{"pic":1}])"),
                                          QStringLiteral("shot-1"));
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            std::lock_guard<std::mutex> lock(seenMutex);
            return seen.size();
        }(),
        4, 15000);
    for (const auto& c : connections)
        disconnect(c);

    QList<QStringList> sorted = seen;
    std::sort(sorted.begin(), sorted.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    QCOMPARE(sorted[0], (QStringList{"board", "page_board", R"([3,"x"])", "b-1"}));
    QCOMPARE(sorted[1], (QStringList{"chat", "page_chat", R"({"desc":"muted","msg":"m","success":false})", "c-1"}));
    QCOMPARE(sorted[2], (QStringList{"shot", "chatScreenShot_done",
                                     R"({"data":{"big":1234567.891,"height":48,"id":"shot-1","imageUrl":"https://img/s.png",)"
                                     R"("success":true,"url":"u","width":64},"name":"chatScreenShot_done"})"}));
    QCOMPARE(sorted[3], (QStringList{"wb", "page_wb", R"({"success":false,"v":[1,2]})", "w-1"}));
    Result failed;
    QVERIFY(waitForCode(recorder, SE_CHAT_MESSAGE_FAILED, &failed));
    QCOMPARE(failed.text, QStringLiteral("muted"));
    QCOMPARE(failed.status, -1);
    QVERIFY(core().screenshotQueue.isEmpty());
}

void SocketRequests2WireTest::reservedNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void SocketRequests2WireTest::reservedNamesAreRefused()
{
    QFETCH(QString, name);
    using Relay = void (CSocketControl::*)(const QString&, const QString&, const QString&);
    for (Relay relay : {&CSocketControl::whiteboardDataNoCallback, &CSocketControl::whiteboardDataWhithCallback,
                        &CSocketControl::chatMessageWhithCallback, &CSocketControl::chatScreenshotWhithCallback,
                        &CSocketControl::littleBlackBoardDataWhithCallback}) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused.*%1").arg(name)));
        const QList<Sent> sent = sentBy([&] { (facade()->*relay)(name, QStringLiteral("[1]"), QStringLiteral("id")); });
        QCOMPARE(sent.size(), 0);
    }
    QVERIFY(facade()->isSocketOpened());
}

QTEST_GUILESS_MAIN(SocketRequests2WireTest)
#include "socket_requests2_wire_test.moc"
