// Video PK rounds through the room socket and the classroom window's handlers, against the
// scripted socket.io 2.5.1 room server: the teacher picks 2 V 2 in the mode chooser, four
// classmates join, their frames reach the PK seats, coins come, the PK ends on the result page
// and the page closes; a member student plays a 1 V 1 from the room's events; and the rules the
// server's answers drive: a current PK named by the room, the room without one, another PK's
// events, help for members, the preparation's requests.
#include "CCameraDisplayWidget.h"
#include "CCoursewareWidget.h"
#include "CCoveredMsgWidget.h"
#include "CDovivavMainWindow.h"
#include "CMemoryCredentialStore.h"
#include "CPkResultWidget.h"
#include "CRealTimeVoiceWidget.h"
#include "CSocketControl.h"
#include "CSpecifyStyleButton.h"
#include "CStudentListWidget.h"
#include "CVSDispatcher.h"
#include "CVSGroupPanel.h"
#include "CVideoPKManager.h"
#include "CVideoPkSelectionWidget.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomPkSeams.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "WebEngineTestSupport.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "sio_peer.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTextDocument>
#include <QtTest>

using classroomtest::QuietDetection;

namespace {

const int kWait = 15000;

QJsonObject member(const QString& id, int seat)
{
    return {{"userId", id}, {"name", QStringLiteral("Student ") + id}, {"online", true}, {"onMic", true},
            {"onVideo", true}, {"seat", seat}, {"joinTime", qint64(1700000000000) + seat}};
}

QJsonArray members(const QStringList& ids)
{
    QJsonArray list;
    int seat = 1;
    for (const QString& id : ids)
        list << member(id, seat++);
    return list;
}

QJsonObject sides(int pkId, const QStringList& left, const QStringList& right)
{
    return {{"pkId", pkId}, {"leftUsers", members(left)}, {"rightUsers", members(right)}};
}

// A PK that began a moment ago.
qint64 beginTime()
{
    static const qint64 begin = QDateTime::currentMSecsSinceEpoch() - 2000;
    return begin;
}

QJsonObject basic(int pkId, const QString& state, int vsCount = 1)
{
    return {{"pkId", pkId}, {"vsCount", vsCount}, {"state", state}, {"leftGroupName", "A组"},
            {"rightGroupName", "B组"}, {"beginTime", beginTime()}};
}

// The result page's record: both sides with their coins and praises.
QJsonObject result(int pkId, int vsCount, const QStringList& left, const QStringList& right)
{
    QJsonObject info = basic(pkId, QStringLiteral("CLOSE"), vsCount);
    info["uiState"] = "UI_OPEN";
    info["endTime"] = beginTime() + 120000;
    auto coins = [](const QStringList& ids, int base) {
        QJsonArray list;
        for (const QString& id : ids)
            list << QJsonObject{{"userId", id}, {"name", QStringLiteral("Student ") + id}, {"incPrismCoin", base++},
                                {"incThumbUp", 1}};
        return list;
    };
    info["leftUsers"] = coins(left, 10);
    info["rightUsers"] = coins(right, 5);
    return info;
}

QString ok(const QJsonObject& data)
{
    const QJsonArray args{QJsonObject{{"success", true}, {"data", data}}};
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

QString args(const QJsonValue& first)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{first}).toJson(QJsonDocument::Compact));
}

QImage frame(QRgb colour)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void teacherTwoVersusTwo();
    void memberStudentOneVersusOne();
    void roomNamesACurrentPk();
    void roomWithoutAPk();
    void roomWithoutAPkPutsTheCoursewareBack_data();
    void roomWithoutAPkPutsTheCoursewareBack();
    void anotherPksEventsAreDropped();
    void helpFollowsTheMembersAnswer();
    void preparationClearsTheStage();
    void namesShownAsWritten_data();
    void namesShownAsWritten();

private:
    CDovivavMainWindow* make(const QString& role, const QString& selfId);
    bool script(const QString& line);
    QList<QJsonObject> requests(const QString& name);
    bool waitForRequests(const QString& name, int count);
    // The roster holds these students, all on the stage.
    void listOnStage(const QStringList& ids);
    bool onStage(const QString& id);
    // A PK of that id, ready, with these members, from the room's events.
    bool readyFromTheRoom(int pkId, const QStringList& left, const QStringList& right);
    CCameraDisplayWidget* pkTile(const QString& id);
    QWidget* visibleMessageBox();
    void shoot(const char* name);

    classroomtest::RoomFixture m_room;
    QPointer<CDovivavMainWindow> m_window;
    size_t m_mark = 0;
};

void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // The PK's hold on the window, as the program installs it at start-up.
    ClassroomPkSeams::install();
    // The windows here play the PK only.
    // The road's next request after the group status's time-out is left unanswered too: a PK
    // played on a loaded machine can outlast the first 15 s.
    const QString notEntered = m_room.enterRoomForTheTestsLesson();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

void CDovivavMainWindowTest::init()
{
    CVideoPKManager::instance()->clear();
    m_mark = m_room.server.reports().size();
}

void CDovivavMainWindowTest::cleanup()
{
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->closePkModelSelection();
    pk->closePkResultWidget();
    pk->clear();
    delete m_window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(classroomtest::reenterRoom());
}

CDovivavMainWindow* CDovivavMainWindowTest::make(const QString& role, const QString& selfId)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role;
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = selfId;
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    m_window = new CDovivavMainWindow();
    m_window->m_networkOnline = true;
    m_window->resize(1366, 768);
    m_window->move(0, 0);
    if (!m_window->m_coursewareWidget) {
        auto* courseware = new CCoursewareWidget(800, 450, false, m_window);
        courseware->move(4, 152);
        m_window->m_coursewareWidget = courseware;
    }
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning() << "the window was not exposed";
    return m_window;
}

bool CDovivavMainWindowTest::script(const QString& line)
{
    return classroomtest::scriptRoom(m_room.server, line);
}

QList<QJsonObject> CDovivavMainWindowTest::requests(const QString& name)
{
    return classroomtest::roomRequestsSince(m_room.server, m_mark, name);
}

bool CDovivavMainWindowTest::waitForRequests(const QString& name, int count)
{
    return QTest::qWaitFor([&] { return requests(name).size() >= count; }, kWait);
}

void CDovivavMainWindowTest::listOnStage(const QStringList& ids)
{
    StudentGroup group;
    group.seq = 1;
    group.name = QStringLiteral("G1");
    for (const QString& id : ids) {
        auto* user = new YqUserInfo;
        user->userId = id;
        user->name = id;
        user->online = true;
        user->onTableOrWall = true;
        group.students << user;
    }
    m_window->m_studentListWidget->addAllStudentGroup({group});
}

bool CDovivavMainWindowTest::onStage(const QString& id)
{
    const YqUserInfo* user = m_window->m_studentListWidget->getUserInfoById(id);
    return user && user->onTableOrWall;
}

bool CDovivavMainWindowTest::readyFromTheRoom(int pkId, const QStringList& left, const QStringList& right)
{
    CVideoPKManager* pk = CVideoPKManager::instance();
    if (!script(QStringLiteral("emit pk_ready ") + args(QJsonObject{{"pkId", pkId}, {"vsCount", qMax(left.size(), right.size())}}))
        || !QTest::qWaitFor([&] { return pk->pkStage() == CVideoPKManager::PkReady && pk->getPkId() == pkId; }, kWait))
        return false;
    return script(QStringLiteral("emit pk_add_user ") + args(sides(pkId, left, right)))
        && QTest::qWaitFor([&] { return pk->isPKMember(left.value(0)) && pk->isPKMember(right.value(0)); }, kWait);
}

CCameraDisplayWidget* CDovivavMainWindowTest::pkTile(const QString& id)
{
    for (CCameraDisplayWidget* tile : CVideoPKManager::instance()->getPKMemberCameraWidget())
        if (tile && tile->userId() == id)
            return tile;
    return nullptr;
}

QWidget* CDovivavMainWindowTest::visibleMessageBox()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isVisible() && widget->inherits("CYqMessageBox"))
            return widget;
    return nullptr;
}

void CDovivavMainWindowTest::shoot(const char* name)
{
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    QTest::qWait(150);
    classroomtest::shootScreen(m_window, name);
}

// ---- whole rounds ------------------------------------------------------------------------------

void CDovivavMainWindowTest::teacherTwoVersusTwo()
{
    make(QStringLiteral("TEACHER"), QStringLiteral("t1"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    CSocketControl* room = CSocketControl::instance();
    const QStringList left{"90001", "90002"};
    const QStringList right{"90003", "90004"};
    QVERIFY(script(QStringLiteral("answer pk_ready ") + ok({{"pkId", 63}, {"vsCount", 2}})));
    QVERIFY(script(QStringLiteral("answer pk_add_user ") + ok(sides(63, left, right))));
    QVERIFY(script(QStringLiteral("answer pk_start ") + ok(basic(63, QStringLiteral("BEGIN"), 2))));
    QVERIFY(script(QStringLiteral("answer pk_end ") + ok(basic(63, QStringLiteral("CLOSE"), 2))));
    QVERIFY(script(QStringLiteral("answer pk_result_info ") + ok(result(63, 2, left, right))));
    QVERIFY(script(QStringLiteral("answer pk_result_page_close ") + ok({{"uiForceClose", false}})));

    // The chooser: 2 V 2, then open. Nobody is on the stage: ready is asked for at once.
    pk->showPkModelSelection();
    QVERIFY(pk->modelSelection());
    CVideoPkSelectionWidget* chooser = pk->modelSelection();
    QAbstractButton* twoVersusTwo = chooser->options()->button(2);
    QVERIFY(twoVersusTwo);
    twoVersusTwo->click();
    chooser->startButton()->click();
    QVERIFY(waitForRequests(QStringLiteral("pk_ready"), 1));
    QCOMPARE(requests(QStringLiteral("pk_ready")).first().value(QStringLiteral("vsCount")).toInt(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkReady), kWait);
    QCOMPARE(pk->getPkId(), 63);
    QCOMPARE(pk->getPvPCount(), 2);
    QVERIFY(pk->dispatcher());
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    QCOMPARE(m_window->m_coursewareWidget->pos(), QPoint(ui.boardX, ui.boardYAtPk));

    // Four classmates join.
    room->pkAddUser(63, QStringLiteral("90001"), true, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(pk->dispatcher()->isFullMember(), kWait);
    QStringList ids;
    pk->getPKMemberUid(ids);
    ids.sort();
    QCOMPARE(ids, left + right);
    // Their stand-in frames reach their PK seats through the window's engine binding.
    const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200), qRgb(200, 200, 40)};
    for (int i = 0; i < 4; ++i)
        m_window->onAgoraImageRender((left + right).at(i).toUInt(), frame(colours[i]));
    for (int i = 0; i < 4; ++i) {
        CCameraDisplayWidget* tile = pkTile((left + right).at(i));
        QVERIFY(tile);
        QCOMPARE(tile->lastImage().pixel(10, 10), colours[i]);
    }

    // Start: running, the seats keep their members.
    pk->dispatcher()->commandButton()->click();
    QVERIFY(waitForRequests(QStringLiteral("pk_start"), 1));
    QCOMPARE(requests(QStringLiteral("pk_start")).first().value(QStringLiteral("pkId")).toInt(), 63);
    QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkRunning), kWait);
    // The start page plays its movie, then the running layout comes.
    QTRY_VERIFY_WITH_TIMEOUT(pk->isStartPageShown(), kWait);
    // Coins of one member of each side; each team's total sums its members.
    QVERIFY(script(QStringLiteral("emit refresh_user_coin_chunk ")
                   + args(QJsonArray{QJsonObject{{"userId", "90001"}, {"totalCoinCount", 10}},
                                     QJsonObject{{"userId", "90003"}, {"totalCoinCount", 7}}})));
    QTRY_COMPARE_WITH_TIMEOUT(pk->dispatcher()->panel(true)->coinTotal()->text(), QStringLiteral("10"), kWait);
    QCOMPARE(pk->dispatcher()->panel(false)->coinTotal()->text(), QStringLiteral("7"));
    shoot("pkround-teacher-running");

    // End, confirmed in its box: the result page, with both sides.
    QVERIFY(pk->dispatcher()->commandButton()->isEnabled());
    pk->dispatcher()->commandButton()->click();
    QWidget* box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = visibleMessageBox()), kWait);
    qobject_cast<CYqMessageBox*>(box)->rightBt()->click();
    QVERIFY(waitForRequests(QStringLiteral("pk_end"), 1));
    QVERIFY(waitForRequests(QStringLiteral("pk_result_info"), 1));
    QTRY_VERIFY_WITH_TIMEOUT(pk->resultWidget() && pk->resultWidget()->isVisible(), kWait);
    QCOMPARE(int(pk->pkStage()), int(CVideoPKManager::PkResult));
    QVERIFY(!pk->dispatcher());
    // Nobody on the table: the courseware's top without seats.
    QCOMPARE(m_window->m_coursewareWidget->pos(), QPoint(ui.boardX, ui.boardY));
    shoot("pkround-teacher-result");

    // Closed by the teacher (not forced): the courseware stays where it is.
    const QPoint place(ui.boardX, ui.boardYAtPk);
    m_window->m_coursewareWidget->move(place);
    pk->resultWidget()->closeButton()->click();
    QVERIFY(waitForRequests(QStringLiteral("pk_result_page_close"), 1));
    const QJsonObject close = requests(QStringLiteral("pk_result_page_close")).first();
    QCOMPARE(close.value(QStringLiteral("pkId")).toInt(), 63);
    QCOMPARE(close.value(QStringLiteral("uiForceClose")).toBool(true), false);
    QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkNone), kWait);
    QCOMPARE(pk->getPkId(), -1);
    QTRY_VERIFY_WITH_TIMEOUT(!pk->resultWidget(), kWait);
    QCOMPARE(m_window->m_coursewareWidget->pos(), place);
}

void CDovivavMainWindowTest::memberStudentOneVersusOne()
{
    make(QStringLiteral("STUDENT"), QStringLiteral("90001"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    QVERIFY(script(QStringLiteral("answer pk_result_info ") + ok(result(30, 1, {"90001"}, {"90002"}))));
    QVERIFY(script(QStringLiteral("answer pk_users_info ") + ok(sides(30, {"90001"}, {"90002"}))));
    QVERIFY(readyFromTheRoom(30, {"90001"}, {"90002"}));
    QVERIFY(pk->isSelfInPk());
    QVERIFY(m_window->m_btHelp->isEnabled());

    QVERIFY(script(QStringLiteral("emit pk_start ") + args(basic(30, QStringLiteral("BEGIN")))));
    QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkRunning), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(pk->isStartPageShown(), kWait);
    // While it runs, the members' answer takes help away from a member.
    CSocketControl::instance()->pkUsersInfo(30);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->m_btHelp->isEnabled(), kWait);
    m_window->onAgoraImageRender(90002u, frame(qRgb(30, 120, 220)));
    CCameraDisplayWidget* rival = pkTile(QStringLiteral("90002"));
    QVERIFY(rival);
    QCOMPARE(rival->lastImage().pixel(5, 5), qRgb(30, 120, 220));
    shoot("pkround-student-running");

    // The room ends it: the result page is asked for and shown, help stays away.
    QVERIFY(script(QStringLiteral("emit pk_end ") + args(basic(30, QStringLiteral("CLOSE")))));
    QVERIFY(waitForRequests(QStringLiteral("pk_result_info"), 1));
    QCOMPARE(requests(QStringLiteral("pk_result_info")).first().value(QStringLiteral("pkId")).toInt(), 30);
    QTRY_VERIFY_WITH_TIMEOUT(pk->resultWidget() && pk->resultWidget()->isVisible(), kWait);
    QVERIFY(!m_window->m_btHelp->isEnabled());
    shoot("pkround-student-result");

    // The teacher closes the page: the PK is over, help is back.
    QVERIFY(script(QStringLiteral("emit pk_result_page_close ") + args(QJsonObject{{"pkId", 30}, {"uiForceClose", false}})));
    QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkNone), kWait);
    QVERIFY(m_window->m_btHelp->isEnabled());
    // The widget itself takes presses again, not only the button's own flag.
    QVERIFY(static_cast<QWidget*>(m_window->m_btHelp)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!pk->resultWidget(), kWait);
}

// ---- rules the room drives ---------------------------------------------------------------------

void CDovivavMainWindowTest::roomNamesACurrentPk()
{
    make(QStringLiteral("TEACHER"), QStringLiteral("t1"));
    QVERIFY(script(QStringLiteral("answer current_activity ")
                   + ok({{"currPK", QJsonObject{{"state", "BEGIN"}, {"pkId", 57}}}})));
    CSocketControl::instance()->currentActivity();
    QTRY_COMPARE_WITH_TIMEOUT(CVideoPKManager::instance()->getPkId(), 57, kWait);
    QVERIFY(waitForRequests(QStringLiteral("pk_basic_info"), 1));
    QCOMPARE(requests(QStringLiteral("pk_basic_info")).first().value(QStringLiteral("pkId")).toInt(), 57);
}

void CDovivavMainWindowTest::roomWithoutAPk()
{
    make(QStringLiteral("TEACHER"), QStringLiteral("t1"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    CSocketControl* room = CSocketControl::instance();
    listOnStage({"a", "b", "c"});
    QVERIFY(script(QStringLiteral("answer current_activity ") + ok({})));
    // Idle: nothing happens.
    m_window->m_btHelp->setEnabled(false);
    room->currentActivity();
    QVERIFY(waitForRequests(QStringLiteral("current_activity"), 1));
    QTest::qWait(300);
    QVERIFY(!m_window->m_btHelp->isEnabled());
    QVERIFY(onStage(QStringLiteral("a")));
    // During a PK: every member steps down, the PK is gone, help is back; others stay.
    QVERIFY(readyFromTheRoom(57, {"a"}, {"b"}));
    room->currentActivity();
    QTRY_COMPARE_WITH_TIMEOUT(pk->getPkId(), -1, kWait);
    QCOMPARE(int(pk->pkStage()), int(CVideoPKManager::PkNone));
    QVERIFY(!onStage(QStringLiteral("a")));
    QVERIFY(!onStage(QStringLiteral("b")));
    QVERIFY(onStage(QStringLiteral("c")));
    QVERIFY(m_window->m_btHelp->isEnabled());
}

// After a reconnect the room names no PK while one ran here: the courseware leaves the PK's
// place as at the PK's end, pushed down for the teacher, lifted and centred for a member.
void CDovivavMainWindowTest::roomWithoutAPkPutsTheCoursewareBack_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("self");
    QTest::addColumn<bool>("running");
    QTest::newRow("teacher, ready") << "TEACHER" << "t1" << false;
    QTest::newRow("member student, running") << "STUDENT" << "90001" << true;
}

void CDovivavMainWindowTest::roomWithoutAPkPutsTheCoursewareBack()
{
    QFETCH(QString, role);
    QFETCH(QString, self);
    QFETCH(bool, running);
    make(role, self);
    CVideoPKManager* pk = CVideoPKManager::instance();
    CCoursewareWidget* courseware = m_window->m_coursewareWidget;
    QWidget* central = courseware->parentWidget();
    QCOMPARE(central, m_window->m_backgroundWidget);
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const QPoint home(ui.boardX, ui.boardYWithSeats);
    courseware->move(home);
    QVERIFY(script(QStringLiteral("answer pk_users_info ") + ok(sides(30, {"90001"}, {"90002"}))));
    QVERIFY(readyFromTheRoom(30, {"90001"}, {"90002"}));
    QCOMPARE(courseware->pos(), QPoint(ui.boardX, ui.boardYAtPk));
    if (running) {
        QVERIFY(script(QStringLiteral("emit pk_start ") + args(basic(30, QStringLiteral("BEGIN")))));
        QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkRunning), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(pk->isStartPageShown(), kWait);
        // The member's running view holds the courseware in the window itself.
        QTRY_COMPARE_WITH_TIMEOUT(courseware->parentWidget(), static_cast<QWidget*>(m_window.data()), kWait);
    }
    QVERIFY(script(QStringLiteral("answer current_activity ") + ok({})));
    CSocketControl::instance()->currentActivity();
    QTRY_COMPARE_WITH_TIMEOUT(pk->getPkId(), -1, kWait);
    QCOMPARE(int(pk->pkStage()), int(CVideoPKManager::PkNone));
    QCOMPARE(courseware->parentWidget(), central);
    // Where the seat row puts it with nobody on the table.
    QCOMPARE(courseware->pos(), QPoint(ui.boardX, ui.boardY));
    QVERIFY(courseware->isVisible());
    shoot(running ? "pkround-no-pk-member" : "pkround-no-pk-teacher");
}

void CDovivavMainWindowTest::anotherPksEventsAreDropped()
{
    make(QStringLiteral("TEACHER"), QStringLiteral("t1"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    QVERIFY(readyFromTheRoom(57, {"a"}, {"b"}));
    // Events of PK 58, then one of PK 57 that shows they all arrived (c takes a's seat).
    QVERIFY(script(QStringLiteral("emit pk_start ") + args(basic(58, QStringLiteral("BEGIN")))));
    QVERIFY(script(QStringLiteral("emit pk_add_user ") + args(sides(58, {"x"}, {"y"}))));
    QVERIFY(script(QStringLiteral("emit pk_end ") + args(basic(58, QStringLiteral("CLOSE")))));
    QVERIFY(script(QStringLiteral("emit pk_add_user ") + args(sides(57, {"c"}, {"b"}))));
    QTRY_VERIFY_WITH_TIMEOUT(pk->isPKMember(QStringLiteral("c")), kWait);
    QCOMPARE(pk->getPkId(), 57);
    QCOMPARE(int(pk->pkStage()), int(CVideoPKManager::PkReady));
    QVERIFY(!pk->isPKMember(QStringLiteral("x")));
    QVERIFY(requests(QStringLiteral("pk_result_info")).isEmpty());
}

void CDovivavMainWindowTest::helpFollowsTheMembersAnswer()
{
    make(QStringLiteral("STUDENT"), QStringLiteral("s1"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    CSocketControl* room = CSocketControl::instance();
    QVERIFY(readyFromTheRoom(57, {"s1", "s4"}, {"s2", "s5"}));
    QVERIFY(script(QStringLiteral("emit pk_start ") + args(basic(57, QStringLiteral("BEGIN"), 2))));
    QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkRunning), kWait);
    // After the transition the member's running view is up, which takes help away by itself.
    QTRY_VERIFY_WITH_TIMEOUT(pk->isStartPageShown(), kWait);
    QVERIFY(!m_window->m_btHelp->isEnabled());
    m_window->m_btHelp->setEnabled(true);
    // The refreshed members (224): a new member, help untouched.
    QVERIFY(script(QStringLiteral("answer pk_users_info ") + ok(sides(57, {"s1", "s3"}, {"s2", "s5"}))));
    room->pkRefreshUsersInfo(57);
    QTRY_VERIFY_WITH_TIMEOUT(pk->isPKMember(QStringLiteral("s3")), kWait);
    QVERIFY(m_window->m_btHelp->isEnabled());
    // The members (223): a member loses help.
    room->pkUsersInfo(57);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->m_btHelp->isEnabled(), kWait);
}

void CDovivavMainWindowTest::preparationClearsTheStage()
{
    make(QStringLiteral("TEACHER"), QStringLiteral("t1"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    // Two seats on the table, one on the wall (both made on the table), one user on the voice link.
    for (const auto& [id, wall] : {std::pair<const char*, int>{"s1", 0}, {"s2", 0}, {"s3", 1}}) {
        YqUserInfo user;
        user.userId = QString::fromLatin1(id);
        auto* seat = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user,
                                              m_window, m_window);
        seat->onWallState = wall;
        m_window->m_studentCameraWidgets << seat;
    }
    m_window->createRealTimeVoiceWidget();
    YqSimpleUserInfo voice;
    voice.userId = QStringLiteral("v1");
    m_window->onSignalResponse(SE_OPEN_RT_VOICE_EVENT, QString(), 0, new QList<YqSimpleUserInfo>{voice});
    m_mark = m_room.server.reports().size();

    pk->showPkModelSelection();
    CVideoPkSelectionWidget* chooser = pk->modelSelection();
    QVERIFY(chooser);
    chooser->options()->button(2)->click();
    chooser->startButton()->click();
    QCOMPARE(int(pk->pkStage()), int(CVideoPKManager::PkPreparing));
    QVERIFY(!pk->isAllStepDown());
    QVERIFY(!pk->isAllMicDown());
    QVERIFY(waitForRequests(QStringLiteral("off_table"), 2));
    QVERIFY(waitForRequests(QStringLiteral("off_wall"), 1));
    QVERIFY(waitForRequests(QStringLiteral("close_rt_voice"), 1));
    QStringList offTable;
    for (const QJsonObject& r : requests(QStringLiteral("off_table")))
        offTable << r.value(QStringLiteral("userId")).toString();
    QCOMPARE(offTable, (QStringList{"s1", "s2"}));
    QCOMPARE(requests(QStringLiteral("off_wall")).size(), 1);
    QCOMPARE(requests(QStringLiteral("off_wall")).first().value(QStringLiteral("userId")).toString(), QStringLiteral("s3"));
    // Not ready while the stage is still taken.
    QTest::qWait(300);
    QVERIFY(requests(QStringLiteral("pk_ready")).isEmpty());
}

// Members' and groups' names from the room that look like markup: the group panel, the start page
// and the result page show them as written (plain text, nothing they name loaded).
void CDovivavMainWindowTest::namesShownAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a picture") << QStringLiteral("<img src=\"/no/such/picture.png\">");
    QTest::newRow("a link") << QStringLiteral("<a href=\"file:///etc/passwd\">x</a>");
}

void CDovivavMainWindowTest::namesShownAsWritten()
{
    QFETCH(QString, name);
    make(QStringLiteral("STUDENT"), QStringLiteral("90001"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    const auto renamed = [&name](QJsonObject record) {
        for (const char* side : {"leftUsers", "rightUsers"}) {
            QJsonArray users = record.value(QLatin1String(side)).toArray();
            for (int i = 0; i < users.size(); ++i) {
                QJsonObject user = users.at(i).toObject();
                user["name"] = name;
                users[i] = user;
            }
            record[QLatin1String(side)] = users;
        }
        if (record.contains(QStringLiteral("leftGroupName"))) {
            record["leftGroupName"] = name;
            record["rightGroupName"] = name;
        }
        return record;
    };
    QJsonObject begin = basic(32, QStringLiteral("BEGIN"));
    begin["leftGroupName"] = name;
    begin["rightGroupName"] = name;
    QVERIFY(script(QStringLiteral("answer pk_result_info ") + ok(renamed(result(32, 1, {"90001"}, {"90002"})))));
    QVERIFY(script(QStringLiteral("answer pk_users_info ") + ok(renamed(sides(32, {"90001"}, {"90002"})))));
    QVERIFY(script(QStringLiteral("emit pk_ready ") + args(QJsonObject{{"pkId", 32}, {"vsCount", 1}})));
    QTRY_COMPARE_WITH_TIMEOUT(int(pk->pkStage()), int(CVideoPKManager::PkReady), kWait);
    QVERIFY(script(QStringLiteral("emit pk_add_user ") + args(renamed(sides(32, {"90001"}, {"90002"})))));
    QTRY_VERIFY_WITH_TIMEOUT(pk->isPKMember(QStringLiteral("90002")), kWait);
    QVERIFY(script(QStringLiteral("emit pk_start ") + args(begin)));
    QTRY_VERIFY_WITH_TIMEOUT(pk->isStartPageShown(), kWait);
    // Every label showing the name, or the start of it where the page shortens it.
    const auto expectPlain = [&name] {
        int shown = 0;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (!label || !label->text().startsWith(name.left(4)))
                continue;
            ++shown;
            if (label->textFormat() != Qt::PlainText)
                return -1;
            label->grab();
            if (!label->findChildren<QTextDocument*>().isEmpty())
                return -1;
        }
        return shown;
    };
    QTRY_VERIFY_WITH_TIMEOUT(expectPlain() > 0, kWait);
    QVERIFY(script(QStringLiteral("emit pk_end ") + args(basic(32, QStringLiteral("CLOSE")))));
    QTRY_VERIFY_WITH_TIMEOUT(pk->resultWidget() && pk->resultWidget()->isVisible(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(expectPlain() >= 2, kWait); // both members on the page
    if (QTest::currentDataTag() == QLatin1String("a picture"))
        shoot("pkround-hostile-names");
    QVERIFY(script(QStringLiteral("emit pk_result_page_close ") + args(QJsonObject{{"pkId", 32}, {"uiForceClose", false}})));
    QTRY_VERIFY_WITH_TIMEOUT(!pk->resultWidget(), kWait);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_pkround.moc"
