// One group room's life through the scripted socket.io 2.5.1 room server, the facade and the
// classroom window's handlers: first as the teacher (create, a student's apply agreed by
// auto-agree, the join, a praise, the removal, the close), then as a student while a second room
// client plays the teacher (the room opens, the student applies, is added, praised and leaves
// with the room's close). The manager's records and its views are checked at each step.
#include "ApplyConfirmMessage.h"
#include "CDovivavMainWindow.h"
#include "CGroupRoomCreatorWidget.h"
#include "CGroupRoomManager.h"
#include "CManagerStudentWidget.h"
#include "CMemoryCredentialStore.h"
#include "CSocketControl.h"
#include "CStudentGroupRoomWidget.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "ConnectTipPanel.h"
#include "WireWaits.h"
#include "YqMacBridget.h"
#include "sio_json.h"
#include "sio_peer.h"

#include "WebEngineTestSupport.h"

#include <QCheckBox>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QtTest>

namespace {

QString seatJson(int seat, const QString& userId = QString(), const QString& name = QString())
{
    if (userId.isEmpty())
        return QStringLiteral(R"({"seatName":"%1","occupied":false})").arg(seat);
    return QStringLiteral(R"({"seatName":"%1","occupied":true,"userId":"%2","userInfo":{"userId":"%2","name":"%3","role":"STUDENT","online":true}})")
        .arg(seat)
        .arg(userId, name);
}

QString currentRoom(const QString& realm, bool inRoom, int capacity)
{
    return QStringLiteral(R"(answer current_activity [{"success":true,"data":{"currDrillRoom":{"roomRealm":"%1","inDrillRoom":%2,"hasAppliedToJoin":false,"ts":%3,"studentCapacity":%4,"onTeacherVideo":true,"onTeacherMic":true}}}])")
        .arg(realm, inRoom ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(capacity);
}

int occupiedSeats()
{
    int n = 0;
    for (const CGroupRoomStudentItemInfo& seat : CGroupRoomManager::instance()->drillRoomSeatList())
        n += seat.occupied;
    return n;
}

int thumbsOf(const QString& userId)
{
    for (const CGroupRoomStudentItemInfo& seat : CGroupRoomManager::instance()->drillRoomSeatList())
        if (seat.occupied && seat.user && seat.user->userId == userId)
            return seat.user->thumbUpCount;
    return -1;
}

// The shown box of the window with this title.
CYqMessageBox* shownBox(QWidget* window, const QString& title)
{
    for (CYqMessageBox* box : window->findChildren<CYqMessageBox*>())
        if (box->isVisible() && box->titleLine()->text() == title)
            return box;
    return nullptr;
}

} // namespace

class GroupRoomLifeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void teacherRunsTheRoom();
    void studentIsAddedAndLeavesWithTheClose();

private:
    // The request @p name the window sent after report @p from, its first argument as JSON.
    bool sent(const QString& name, QJsonObject* args = nullptr, int timeoutMs = 15000);
    void script(const QString& line) { QVERIFY2(classroomtest::scriptRoom(m_server, line), qPrintable(line)); }
    void otherSends(const std::string& name, const std::string& json)
    {
        m_other.socket()->emitWithId(name, sio::message::list(sio::read_json(json)), nullptr);
    }

    sio_peers::NodePeer m_server;
    CMemoryCredentialStore m_credentials;
    classroomtest::QuietDetection m_detection;
    CDovivavMainWindow* m_window = nullptr;
    sio::client m_other; // the second room client: the applying student, then the teacher
    size_t m_seen = 0;
};

void GroupRoomLifeTest::initTestCase()
{
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    YqMacBridget::setCredentialStore(&m_credentials);
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    QVERIFY(classroomtest::signInTeacherForLesson(m_server, 9, QStringLiteral("group-life-token")));
    m_window = new CDovivavMainWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 15000);
    QVERIFY(CSocketControl::instance()->isSocketOpened());
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    QVERIFY2(reqtest::connectSecondClient(m_other, m_server.url()), "the second room client did not connect");
}

void GroupRoomLifeTest::cleanupTestCase()
{
    m_other.sync_close();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->closeConnectTipPanel();
    rooms->closeManagerStudentWidget();
    rooms->clearDrillRoomData();
    CSocketControl::instance()->quit(11);
    delete m_window;
    CYqAgoraControl::instance()->leaveChannel();
    m_server.stop();
}

bool GroupRoomLifeTest::sent(const QString& name, QJsonObject* args, int timeoutMs)
{
    QJsonObject found;
    if (!reqtest::nextRequestNamed(m_server, m_seen, name, &found, timeoutMs))
        return false;
    if (args)
        *args = found.value(QStringLiteral("args")).toArray().at(0).toObject();
    return true;
}

void GroupRoomLifeTest::teacherRunsTheRoom()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    const QString realm = QStringLiteral("life-teacher");
    script(QStringLiteral(R"(answer drill_room_state [{"success":true,"data":{"studentCapacity":3,"unsupportedUserIds":[]}}])"));
    script(QStringLiteral(R"(answer open_drill_room [{"success":true,"data":{"roomRealm":"%1","seatInfos":[%2,%3,%4]}}])")
               .arg(realm, seatJson(1, QStringLiteral("s7"), QStringLiteral("Seven")), seatJson(2), seatJson(3)));
    script(currentRoom(realm, true, 3));
    script(QStringLiteral(R"(answer drill_room_seat_info [{"success":true,"data":{"seatInfos":[%1,%2,%3]}}])")
               .arg(seatJson(1, QStringLiteral("s7"), QStringLiteral("Seven")), seatJson(2), seatJson(3)));
    script(QStringLiteral(R"(answer drill_room_apply_user_info [{"success":true,"data":{"applyUserInfos":[]}}])"));
    script(QStringLiteral(R"(answer agree_join_drill_room [{"success":true,"data":{"joinUserSeatInfos":[%1]}}])")
               .arg(seatJson(2, QStringLiteral("s8"), QStringLiteral("Eight"))));
    script(QStringLiteral(R"(relay apply_join_drill_room apply_join_drill_room [{"roomRealm":"%1","userId":"s8","username":"Eight"}])").arg(realm));
    m_seen = m_server.reports().size();

    // Create: the room's state opens the creator with its capacity; its start opens the room.
    CSocketControl::instance()->drillRoomState();
    QVERIFY(sent(QStringLiteral("drill_room_state")));
    QTRY_VERIFY_WITH_TIMEOUT(rooms->connectCreatorWidget(), 10000);
    QCOMPARE(rooms->connectCreatorWidget()->findChild<QLabel*>(QStringLiteral("titleInfoLabel"))->text(),
             QStringLiteral("最多支持添加3位学生"));
    // (Its start button, covered by the views' own test, emits this and closes it.)
    emit rooms->connectCreatorWidget()->sigOpenGroupRoom(QStringList{QStringLiteral("s7")});
    rooms->closeConnectCreatorWidget();
    QJsonObject args;
    QVERIFY(sent(QStringLiteral("open_drill_room"), &args));
    QCOMPARE(args.value(QStringLiteral("userIds")).toArray(), QJsonArray{QStringLiteral("s7")});
    // The way in goes through init-connect and the current activity to the seats and applicants.
    QVERIFY(sent(QStringLiteral("init_connect")));
    QVERIFY(sent(QStringLiteral("current_activity")));
    QVERIFY(sent(QStringLiteral("drill_room_seat_info"), &args));
    QCOMPARE(args.value(QStringLiteral("roomRealm")).toString(), realm);
    QVERIFY(sent(QStringLiteral("drill_room_apply_user_info")));
    QTRY_VERIFY_WITH_TIMEOUT(rooms->managerStudentWidget(), 10000);
    QVERIFY(rooms->inDrillRoom());
    QCOMPARE(rooms->getRoomRealmId(), realm);
    QCOMPARE(rooms->roomCapacity(), 3);
    QTRY_COMPARE(rooms->drillRoomSeatList().size(), 3);
    QCOMPARE(occupiedSeats(), 1);
    QVERIFY(rooms->isInSeat(QStringLiteral("s7")));

    // Auto-agree on; the student's apply reaches the panel and is agreed at once.
    CManagerStudentWidget* panel = rooms->managerStudentWidget();
    panel->autoJoinBox()->click();
    QVERIFY(rooms->isAutoAgreeJoin());
    otherSends("apply_join_drill_room", QStringLiteral(R"({"roomRealm":"%1"})").arg(realm).toStdString());
    QVERIFY(sent(QStringLiteral("agree_join_drill_room"), &args, 20000));
    QCOMPARE(args.value(QStringLiteral("roomRealm")).toString(), realm);
    QCOMPARE(args.value(QStringLiteral("userIds")).toArray(), QJsonArray{QStringLiteral("s8")});
    // The agree's answer seats the student and takes him off the applicants.
    QTRY_VERIFY_WITH_TIMEOUT(rooms->isInSeat(QStringLiteral("s8")), 10000);
    QCOMPARE(occupiedSeats(), 2);
    QVERIFY(!rooms->findApplyUser(QStringLiteral("s8")));
    QCOMPARE(rooms->hasEmptyDrillRoomSeatNum(), 1);

    // A praise raises the seat's count, never lowers it.
    script(QStringLiteral(R"(emit update_praise_count [[{"userId":"s8","count":3}]])"));
    script(QStringLiteral(R"(emit praise [{"type":"PRAISE","praiseType":"THUMB_UP","supplyRole":"TEACHER","supplyRoleName":"老师","ts":1,"seq":9,"moveType":"1","groupPraise":false,"praiseInfos":[{"userId":"s8","name":"Eight","groupSeq":-1}]}])"));
    QTRY_COMPARE_WITH_TIMEOUT(thumbsOf(QStringLiteral("s8")), 3, 20000);
    classroomtest::shoot(panel, "grouplife-teacher-panel");

    // Removing everyone: one detach for both seated students; the answer frees their seats.
    const QString removeAll = QStringLiteral("确定要全部移出教室吗？");
    panel->removeButton()->click();
    CYqMessageBox* box = nullptr;
    QTRY_VERIFY((box = shownBox(m_window, removeAll)) != nullptr);
    box->rightBt()->click();
    QVERIFY(sent(QStringLiteral("detach_drill_room_user"), &args));
    QCOMPARE(args.value(QStringLiteral("roomRealm")).toString(), realm);
    QJsonArray detached = args.value(QStringLiteral("userIds")).toArray();
    QCOMPARE(detached.size(), 2);
    QVERIFY(detached.contains(QStringLiteral("s7")) && detached.contains(QStringLiteral("s8")));
    QTRY_COMPARE_WITH_TIMEOUT(occupiedSeats(), 0, 10000);
    QVERIFY(rooms->inDrillRoom());

    // The close: one request, then the room is gone and the panel with it.
    QPushButton* end = panel->findChild<QPushButton*>(QStringLiteral("endGroupRoomButton"));
    QVERIFY(end);
    QTRY_VERIFY(!shownBox(m_window, removeAll));
    script(QStringLiteral(R"(answer current_activity [{"success":true,"data":{}}])"));
    end->click();
    QTRY_VERIFY((box = shownBox(m_window, QStringLiteral("确定要结束连线吗？"))) != nullptr);
    box->rightBt()->click();
    QVERIFY(sent(QStringLiteral("close_drill_room"), &args));
    QCOMPARE(args.value(QStringLiteral("roomRealm")).toString(), realm);
    QTRY_VERIFY_WITH_TIMEOUT(!rooms->inDrillRoom(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!rooms->managerStudentWidget(), 10000);
    QVERIFY(rooms->drillRoomSeatList().isEmpty());
    QVERIFY(rooms->isAutoAgreeJoin()); // the switch outlives the room
    QVERIFY(!sent(QStringLiteral("close_drill_room"), nullptr, 500));
    rooms->setAutoAgreeJoin(false);
}

void GroupRoomLifeTest::studentIsAddedAndLeavesWithTheClose()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = QStringLiteral("STUDENT");
    core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
    const QString self = core->loginInfo.selfInfo.userId;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    const QString realm = QStringLiteral("life-student");
    // The teacher's requests, spread by the room; the student's own apply spreads nothing here.
    script(QStringLiteral(R"(relay apply_join_drill_room group_life_nothing [])"));
    script(QStringLiteral(R"(relay open_drill_room open_drill_room [{"roomRealm":"%1","seatInfos":[%2,%3,%4,%5]}])")
               .arg(realm, seatJson(1, QStringLiteral("s7"), QStringLiteral("Seven")), seatJson(2), seatJson(3), seatJson(4)));
    script(QStringLiteral(R"(relay agree_join_drill_room join_drill_room_user [{"roomRealm":"%1","joinUserSeatInfos":[%2]}])")
               .arg(realm, seatJson(2, self, QStringLiteral("Me"))));
    script(QStringLiteral(R"(relay close_drill_room close_drill_room [{"roomRealm":"%1"}])").arg(realm));
    script(currentRoom(realm, false, 4));
    script(QStringLiteral(R"(answer drill_room_seat_info [{"success":true,"data":{"seatInfos":[%1,%2,%3,%4]}}])")
               .arg(seatJson(1, QStringLiteral("s7"), QStringLiteral("Seven")), seatJson(2), seatJson(3), seatJson(4)));
    m_seen = m_server.reports().size();

    // The room opens: the student, outside it, is offered the tip panel.
    otherSends("open_drill_room", R"({"userIds":["s7"]})");
    QVERIFY(sent(QStringLiteral("init_connect")));
    QVERIFY(sent(QStringLiteral("current_activity")));
    QTRY_VERIFY_WITH_TIMEOUT(rooms->isConnectTipPanelShown(), 10000);
    QVERIFY(!rooms->inDrillRoom());
    QCOMPARE(rooms->getRoomRealmId(), realm);
    QVERIFY(!sent(QStringLiteral("drill_room_apply_user_info"), nullptr, 300)); // a teacher's request

    // The apply: the tip's button, the confirm box, one request with the room's realm.
    ConnectTipPanel* tip = rooms->connectTipPanel();
    QVERIFY(tip);
    classroomtest::shoot(tip, "grouplife-student-tip");
    tip->joinButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(rooms->applyConfirmMessage(), 10000);
    rooms->applyConfirmMessage()->applyButton()->click();
    QJsonObject args;
    QVERIFY(sent(QStringLiteral("apply_join_drill_room"), &args));
    QCOMPARE(args.value(QStringLiteral("roomRealm")).toString(), realm);
    QVERIFY(rooms->isConnectTipPanelPending());
    QTRY_VERIFY(!rooms->applyConfirmMessage());
    QVERIFY(!sent(QStringLiteral("apply_join_drill_room"), nullptr, 300));

    // The teacher agrees: the join names the student, who goes in through init-connect.
    script(currentRoom(realm, true, 4));
    script(QStringLiteral(R"(answer drill_room_seat_info [{"success":true,"data":{"seatInfos":[%1,%2,%3,%4]}}])")
               .arg(seatJson(1, QStringLiteral("s7"), QStringLiteral("Seven")), seatJson(2, self, QStringLiteral("Me")),
                    seatJson(3), seatJson(4)));
    otherSends("agree_join_drill_room", QStringLiteral(R"({"roomRealm":"%1","userIds":["%2"]})").arg(realm, self).toStdString());
    QVERIFY(sent(QStringLiteral("init_connect")));
    QVERIFY(sent(QStringLiteral("drill_room_seat_info")));
    QTRY_VERIFY_WITH_TIMEOUT(rooms->inDrillRoom(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!rooms->isConnectTipPanelShown(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(occupiedSeats(), 2, 10000);
    QVERIFY(rooms->isInSeat(self));
    // The right side offers the chat and the room's tab; the tab shows the seat strip.
    QPushButton* tab = nullptr;
    for (QPushButton* button : m_window->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Group Room"))
            tab = button;
    QVERIFY(tab);
    QTRY_VERIFY_WITH_TIMEOUT(tab->isVisible(), 10000);
    CStudentGroupRoomWidget* strip = rooms->getStudentGroupRoomWidget();
    QVERIFY(strip);
    QVERIFY(!strip->isVisible());
    tab->click();
    QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 10000);

    // A praise for the student reaches the strip's record.
    script(QStringLiteral(R"(emit update_praise_count [[{"userId":"%1","count":2}]])").arg(self));
    script(QStringLiteral(R"(emit praise [{"type":"PRAISE","praiseType":"THUMB_UP","supplyRole":"TEACHER","supplyRoleName":"老师","ts":1,"seq":10,"moveType":"1","groupPraise":false,"praiseInfos":[{"userId":"%1","name":"Me","groupSeq":-1}]}])")
               .arg(self));
    QTRY_COMPARE_WITH_TIMEOUT(thumbsOf(self), 2, 20000);
    classroomtest::shootScreen(m_window, "grouplife-student-room");

    // Another student removed: only his seat is freed, the student stays.
    script(QStringLiteral(R"(emit detach_drill_room_user [{"roomRealm":"%1","detachUserInfos":[{"userId":"s7","username":"Seven"}]}])").arg(realm));
    QTRY_VERIFY_WITH_TIMEOUT(!rooms->isInSeat(QStringLiteral("s7")), 10000);
    QVERIFY(rooms->inDrillRoom());
    QVERIFY(rooms->isInSeat(self));

    // The teacher closes the room: the student is back in the lesson, the room's data gone.
    script(QStringLiteral(R"(answer current_activity [{"success":true,"data":{}}])"));
    otherSends("close_drill_room", QStringLiteral(R"({"roomRealm":"%1"})").arg(realm).toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(!rooms->inDrillRoom(), 10000);
    QVERIFY(sent(QStringLiteral("init_connect")));
    QTRY_VERIFY_WITH_TIMEOUT(rooms->drillRoomSeatList().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!rooms->isConnectTipPanelShown(), 10000);
    QVERIFY(rooms->getRoomRealmId().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isVisible(), 10000);
    QVERIFY(!strip->isVisible());
}

YQ_WEBENGINE_TEST_MAIN(GroupRoomLifeTest)
#include "tst_grouplife.moc"
