// The classroom window's test mode: the first window of the process lists 107 made-up students
// in 20 groups, the device button runs the self-test's step 1 (six made-up users staged, the
// driver made once), step 2 walks the lesson through five phases and then rests once, the
// other steps run once each without a room server, and the player check opens its own window.
// Without the switch the device button opens the device check and no class is made up.
#include "CDovivavMainWindow.h"
#include "CCameraDisplayWidget.h"
#include "CMainProcessTest.h"
#include "CMemoryCredentialStore.h"
#include "CMessageTip.h"
#include "CRealTimeVoiceWidget.h"
#include "CStudentListWidget.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"
#include "ClassroomTestSupport.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "WebEngineTestSupport.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "sio_peer.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>

using classroomtest::QuietDetection;

class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First: the process's first test-mode window.
    void madeUpClass();
    void deviceButtonRunsStepOne();
    void lessonPhasesCycle();
    void everyStepRunsOnce();
    void playerCheckOpensItsWindow();
    void aiRecordingAlternates();
    void switchOff();

private:
    CDovivavMainWindow* make(bool testMode);

    CMemoryCredentialStore m_credentials;
    YqTestHttpServer m_http;
    QuietDetection m_detection;
    QPointer<CDovivavMainWindow> m_window;
    int m_deviceChecks = 0; // device checks the hub was asked to make
};

void CDovivavMainWindowTest::initTestCase()
{
    // The windows' room clients log from their network threads.
    sio_peers::logOtherThreadsToStandardError();
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    YqMacBridget::setCredentialStore(&m_credentials);
    QVERIFY(m_http.start());
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
    new CYqNetworkRequest(this);
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    core->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/yav-api"));
    core->appConfig.networkUrl.socketio_url = QStringLiteral("https://127.0.0.1:9");
    classroomtest::useScreen(QSize(1366, 768));
    UifeaturesHooks& hooks = UifeaturesHooks::instance();
    hooks.createDeviceDetection = [this](bool, bool, QWidget*) -> QWidget* {
        ++m_deviceChecks;
        return nullptr;
    };
    hooks.createClassicDeviceTest = [this](bool, QWidget*) -> QWidget* {
        ++m_deviceChecks;
        return nullptr;
    };
}

void CDovivavMainWindowTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.playType = 0;
    classroomtest::signInAs(QStringLiteral("TEACHER"));
}

void CDovivavMainWindowTest::cleanup()
{
    delete m_window.data();
    CYqYavCore::instance()->loginInfo.useConfigLoginForTest = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CDovivavMainWindow* CDovivavMainWindowTest::make(bool testMode)
{
    CYqYavCore::instance()->loginInfo.useConfigLoginForTest = testMode;
    m_window = new CDovivavMainWindow();
    m_window->resize(1366, 768);
    m_window->move(0, 0);
    return m_window;
}

void CDovivavMainWindowTest::madeUpClass()
{
    CDovivavMainWindow* w = make(true);
    QVERIFY(w->m_studentListWidget);
    QList<YqUserInfo*> users;
    w->m_studentListWidget->getUserInfoList(users);
    QCOMPARE(users.size(), 107);
    for (int seq = 0; seq < 20; ++seq) {
        StudentGroup group;
        QVERIFY2(w->m_studentListWidget->getGroupInfoByIndex(seq, &group), qPrintable(QString::number(seq)));
        QCOMPARE(group.name, QStringLiteral("第%1组").arg(seq));
        QCOMPARE(group.students.size(), seq < 7 ? 6 : 5);
        for (const YqUserInfo* user : std::as_const(group.students)) {
            QCOMPARE(user->tutorRealmGroupSeq, seq);
            QCOMPARE(user->thumbUpCount, seq + 90);
            QCOMPARE(user->avatar, CMainProcessTest::avatarUrl(seq < 7 ? 0 : 1));
        }
    }
    // Ids count from 1, online alternates from true.
    const YqUserInfo* first = w->m_studentListWidget->getUserInfoById(QStringLiteral("1"));
    const YqUserInfo* second = w->m_studentListWidget->getUserInfoById(QStringLiteral("2"));
    QVERIFY(first && second);
    QCOMPARE(first->name, QStringLiteral("我们1"));
    QVERIFY(first->online);
    QVERIFY(!second->online);
    QVERIFY(w->m_studentListWidget->getUserInfoById(QStringLiteral("107")));
    QVERIFY(!w->m_studentListWidget->getUserInfoById(QStringLiteral("108")));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    classroomtest::shootScreen(w, "selftest-class");
}

void CDovivavMainWindowTest::deviceButtonRunsStepOne()
{
    CDovivavMainWindow* w = make(true);
    QVERIFY(w->m_btDevice);
    QVERIFY(!w->m_mainProcessTest);
    const int opened = m_deviceChecks;
    w->m_btDevice->click();
    CMainProcessTest* driver = w->m_mainProcessTest;
    QVERIFY(driver);
    QCOMPARE(driver->parent(), w);
    QStringList staged;
    for (CCameraDisplayWidget* seat : w->studentSeats())
        staged << seat->userId();
    QCOMPARE(staged, (QStringList{"0", "1", "2", "3", "4", "5"}));
    // Again: the same driver, the same six.
    w->m_btDevice->click();
    QCOMPARE(w->m_mainProcessTest, driver);
    QCOMPARE(w->studentSeats().size(), 6);
    QCOMPARE(m_deviceChecks, opened);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(200);
    classroomtest::shootScreen(w, "selftest-step1");
}

void CDovivavMainWindowTest::lessonPhasesCycle()
{
    CDovivavMainWindow* w = make(true);
    w->runSelfTestStep(-1); // makes the driver, does nothing
    QVERIFY(w->m_mainProcessTest);
    const CourseInfo& course = CYqYavCore::instance()->courseInfo;
    const QStringList expected{"PRE_LESSON_LESSON_NOT_START", "PRE_LESSON_LESSON_STARTED", "IN_LESSON_LESSON_NOT_START",
                               "IN_LESSON_LESSON_STARTED", "AFTER_LESSON_LESSON_STARTED"};
    for (int round = 0; round < 2; ++round) {
        for (const QString& phase : expected) {
            w->m_mainProcessTest->test(2);
            QCOMPARE(course.progress + QStringLiteral("_") + course.realmStage, phase);
            QCOMPARE(w->m_lessonNameLabel->text(), phase);
        }
        // The sixth call only starts the count again.
        w->m_mainProcessTest->test(2);
        QCOMPARE(course.progress, QStringLiteral("AFTER_LESSON"));
        QCOMPARE(w->m_lessonNameLabel->text(), expected.last());
    }
}

void CDovivavMainWindowTest::everyStepRunsOnce()
{
    CDovivavMainWindow* w = make(true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Out of range: nothing.
    w->runSelfTestStep(20);
    w->runSelfTestStep(-1);
    for (int step = 0; step < 19; ++step) {
        if (step == 2 || step == 8)
            continue; // lessonPhasesCycle, aiRecordingAlternates
        w->runSelfTestStep(step);
        QTest::qWait(20);
        QVERIFY2(m_window, qPrintable(QStringLiteral("step %1 took the window").arg(step)));
        if (step == 9) {
            // The centre tip closes itself 3 s later: looked at now, not after the slower steps.
            QVERIFY(w->m_centerMessageTip && w->m_centerMessageTip->isVisible());
            QCOMPARE(w->m_centerMessageTip->shownText(), QStringLiteral("这是测试的的问题再"));
        }
    }
    // Step 0 the beauty panel, 5 one voice user, 17 the progress bar at (150, 150), 18 the
    // device check.
    QVERIFY(w->m_realTimeVoiceWidget && w->m_realTimeVoiceWidget->isVisible());
    auto childNamed = [w](const char* className) -> QWidget* {
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child->inherits(className))
                return child;
        return nullptr;
    };
    QVERIFY(childNamed("CfaceBeauty"));
    QVERIFY(childNamed("CDeviceDetectWidget"));
    QWidget* progress = childNamed("CPkProgressWidget");
    QVERIFY(progress);
    QCOMPARE(progress->pos(), QPoint(150, 150));
    QCOMPARE(progress->size(), QSize(500, 80));
    QTest::qWait(200);
    classroomtest::shootScreen(w, "selftest-steps");
}

void CDovivavMainWindowTest::playerCheckOpensItsWindow()
{
    CDovivavMainWindow* w = make(true);
    CYqYavPlayerManager* players = CYqYavPlayerManager::instance();
    const int count = players->playerCount();
    w->runSelfTestStep(19);
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("YqYavPlayerTestCase3") && top->isVisible())
            window = top;
    QVERIFY(window);
    QCOMPARE(players->playerCount(), count + 1);
    CYqYavPlayer* player = nullptr;
    for (int id = 0; id < 64 && !player; ++id)
        if (CYqYavPlayer* p = players->player(id); p && p->uid() == QLatin1String("test_case_3"))
            player = p;
    QVERIFY(player);
    QCOMPARE(player->url(), CYqYavPlayerManager::testCaseClipUrl());
    QVERIFY(QUrl(player->url()).host().endsWith(QLatin1String(".invalid")));
    // Closed, its player goes with it.
    window->close();
    QTRY_COMPARE_WITH_TIMEOUT(players->playerCount(), count, 15000);
}

void CDovivavMainWindowTest::aiRecordingAlternates()
{
    // The recording goes to the documents folder of a home of the test's own.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    CDovivavMainWindow* w = make(true);
    QVERIFY(YavClientGlobal::getLocalRecordDir().startsWith(home.path()));
    // The AI recording's own folder.
    const QString folder = YavClientGlobal::getLocalRecordDir() + QLatin1Char('/')
        + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("/ai_record/")
        + QString::number(quint32(CYqYavCore::instance()->courseInfo.lessonId));
    QVERIFY(!QDir(folder).exists());
    w->runSelfTestStep(8); // starts
    QVERIFY(QDir(folder).exists());
    QVERIFY(CYqAgoraControl::instance()->hasFrameTap());
    w->runSelfTestStep(8); // stops: the tap's writer has finished when the stop returns
    QVERIFY(!CYqAgoraControl::instance()->hasFrameTap());
    QVERIFY(QDir(folder).removeRecursively());
    w->runSelfTestStep(8); // starts again
    QVERIFY(QDir(folder).exists());
    QVERIFY(CYqAgoraControl::instance()->hasFrameTap());
    w->runSelfTestStep(8);
    QVERIFY(!CYqAgoraControl::instance()->hasFrameTap());
    qputenv("HOME", oldHome);
}

void CDovivavMainWindowTest::switchOff()
{
    CDovivavMainWindow* w = make(false);
    w->m_networkOnline = true;
    QList<YqUserInfo*> users;
    w->m_studentListWidget->getUserInfoList(users);
    QVERIFY(users.isEmpty());
    const int opened = m_deviceChecks;
    w->m_btDevice->click();
    QVERIFY(!w->m_mainProcessTest);
    QCOMPARE(m_deviceChecks, opened + 1);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_selftest.moc"
