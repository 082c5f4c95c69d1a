// A lesson request the teacher or tutor confirmed while the room server is away, in a real
// classroom window that entered the scripted socket.io 2.5.1 room server itself: the centre tip
// says the request waits for the room. When the connection gives up, the request's failure is
// shown, the button that sent it is there for the retry, and when the room is back (the cover's
// 刷新课堂) nothing reaches it until the button is pressed again, which sends once. When the room
// is back before the give-up, the request reaches it once.
//
// Previously the request sat in the dead connection's queue, was dropped at the give-up with a log
// line only, and the lesson went on as if nothing had been asked.
#include "CAnimationButton.h"
#include "CChatWidget.h"
#include "CCoursewareWidget.h"
#include "CDovivavMainWindow.h"
#include "CMessageTip.h"
#include "CPrepareClassMsgBox.h"
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "RtcStandIn.h"
#include "WebEngineTestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

const char kAppId[] = "0123456789abcdef0123456789abcdef";

QString initAnswer(const QString& progress, const QString& stage, const QString& button)
{
    QJsonObject data{{QStringLiteral("progress"), progress},
                     {QStringLiteral("realmStage"), stage},
                     {QStringLiteral("rtcRoom"),
                      QJsonObject{{QStringLiteral("roomId"), 41}, {QStringLiteral("uid"), 1001},
                                  {QStringLiteral("appId"), QLatin1String(kAppId)}, {QStringLiteral("token"), QStringLiteral("rtc")}}}};
    if (!button.isEmpty())
        data.insert(button, true);
    const QJsonArray args{QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}}};
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

QList<YqBaseMsgBox*> openBoxes()
{
    QList<YqBaseMsgBox*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<YqBaseMsgBox*>(widget); box && box->isVisible())
            found << box;
    return found;
}

// The box a press opened: one not open before it.
YqBaseMsgBox* newBox(const QList<YqBaseMsgBox*>& before)
{
    for (YqBaseMsgBox* box : openBoxes())
        if (!before.contains(box))
            return box;
    return nullptr;
}

QPushButton* buttonWithText(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class CDovivavMainWindowTest;

// One confirmed request: who asks, the lesson that shows its button, the press that sends it.
struct Confirmed {
    QString role;
    QString init;    // the init-connect answer
    QString request; // its name on the wire
    std::function<QWidget*(CDovivavMainWindow*)> button;
    bool confirmedInABox = true;
    QString waiting; // the centre tip while the room is away
    QString failure; // the centre tip, or a toast, once the connection gave up
    bool failureIsToast = false;
};
Q_DECLARE_METATYPE(Confirmed)

class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void confirmedWhileTheRoomIsAway_data();
    void confirmedWhileTheRoomIsAway();

private:
    CDovivavMainWindow* enter(const Confirmed& row);
    void setPolicy(int attempts, unsigned delayMs);
    bool script(const QString& line)
    {
        if (line == QLatin1String("down") || line == QLatin1String("up"))
            m_serverDown = line == QLatin1String("down");
        return classroomtest::scriptRoom(m_room.server, line);
    }
    int requestsSinceMark(const QString& name);
    void waitForQuiet() { classroomtest::waitForQuiet(m_room.server); }
    void press(QWidget* button);
    // The row's press, and the confirmation in the box it opens.
    void pressAndConfirm(const Confirmed& row, QWidget* button);
    QString failureShown(const Confirmed& row) const;
    // A picture of the screen over the window (YQ_CLASSROOM_SHOTS), once it is painted.
    void shoot(const Confirmed& row, const char* when);

    classroomtest::RoomFixture m_room;
    QPointer<CDovivavMainWindow> m_window;
    size_t m_mark = 0;
    bool m_serverDown = false;
};

void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    classroomtest::useScreen(QSize(1366, 768));
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_room.server.url());
    core->appConfig.networkUrl.yav_api_url = m_room.http.url(QStringLiteral("/yav-api"));
    core->loginInfo.accessToken = QStringLiteral("outage-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
}

void CDovivavMainWindowTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo = CourseInfo();
    core->courseInfo.lessonId = 78;
    core->appConfig.networkUrl.room_url = m_room.http.url(QStringLiteral("/room-server/"));
    core->appConfig.networkUrl.chat_url = m_room.http.url(QStringLiteral("/room-server/chat"));
    // No disk warning before the prepare box.
    CDovivavMainWindow::setRecordVolumeProbe([](const QString&) { return CDovivavMainWindow::RecordVolume{}; });
    RtcStandIn::reset();
    m_room.detection.goOnline();
    // No live push: the push server has no audio devices here.
    QVERIFY(script(QStringLiteral("never push_addr")));
}

void CDovivavMainWindowTest::cleanup()
{
    delete m_window.data();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<YqBaseMsgBox*>(widget))
            delete widget;
    if (m_serverDown)
        QVERIFY(script(QStringLiteral("up")));
    m_serverDown = false;
    CYqAgoraControl::instance()->leaveChannel();
    CSocketControl::instance()->quit(11);
    QTRY_VERIFY_WITH_TIMEOUT(!CSocketControl::instance()->isSocketOpened(), 5000);
    QTest::qWait(50);
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    m_room.server.stop();
}

void CDovivavMainWindowTest::setPolicy(int attempts, unsigned delayMs)
{
    CSocketControlImpl::ReconnectPolicy policy;
    policy.attempts = attempts;
    policy.firstClientDelayMs = delayMs;
    policy.replacementDelayMs = delayMs;
    policy.openedDelayMs = delayMs;
    CSocketControl::instance()->implementation()->setReconnectPolicy(policy);
}

CDovivavMainWindow* CDovivavMainWindowTest::enter(const Confirmed& row)
{
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(row.role);
    core->loginInfo.selfInfo.userId = QStringLiteral("1001");
    if (!script(QStringLiteral("answer init_connect ") + row.init))
        return nullptr;
    m_window = new CDovivavMainWindow();
    if (!m_window->m_coursewareWidget)
        m_window->m_coursewareWidget = new CCoursewareWidget(800, 450, true, m_window);
    if (!m_window->m_chatWidget)
        m_window->m_chatWidget = new CChatWidget(320, 450, true, m_window);
    m_window->show();
    if (!QTest::qWaitFor([] { return CYqAgoraControl::instance()->isInChannel(); }, 15000))
        return nullptr;
    return m_window;
}

int CDovivavMainWindowTest::requestsSinceMark(const QString& name)
{
    return classroomtest::roomRequestsSince(m_room.server, m_mark, name).size();
}

void CDovivavMainWindowTest::press(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void CDovivavMainWindowTest::shoot(const Confirmed& row, const char* when)
{
    if (qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS"))
        return;
    QTest::qWait(300);
    classroomtest::shootScreen(m_window, qPrintable(QStringLiteral("outage-%1-%2").arg(row.request, QLatin1String(when))));
}

void CDovivavMainWindowTest::pressAndConfirm(const Confirmed& row, QWidget* button)
{
    const QList<YqBaseMsgBox*> before = openBoxes();
    press(button);
    if (!row.confirmedInABox)
        return;
    YqBaseMsgBox* box = nullptr;
    QTRY_VERIFY((box = newBox(before)));
    press(box->rightBt());
}

QString CDovivavMainWindowTest::failureShown(const Confirmed& row) const
{
    if (row.failureIsToast)
        return classroomtest::toastTexts(m_window).join(QLatin1Char('|'));
    CMessageTip* tip = m_window->m_centerMessageTip;
    return tip && tip->isVisible() ? tip->shownText() : QString();
}

void CDovivavMainWindowTest::confirmedWhileTheRoomIsAway_data()
{
    QTest::addColumn<Confirmed>("row");
    QTest::addColumn<bool>("givesUp");

    const QString inLesson = initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"), QStringLiteral("showFinishBtn"));
    const auto endButton = [](CDovivavMainWindow* w) -> QWidget* { return w->m_btEndClass; };
    const Confirmed end{QStringLiteral("TEACHER"), inLesson, QStringLiteral("end_lesson"), endButton, true,
                        QStringLiteral("网络异常，重连后将结束课程..."), QStringLiteral("结束上课失败，请重试(网络异常)")};
    Confirmed close = end;
    close.role = QStringLiteral("TUTOR");
    close.request = QStringLiteral("close_room");
    const Confirmed prepare{QStringLiteral("TEACHER"), initAnswer(QStringLiteral("PRE_LESSON"), QStringLiteral("LESSON_NOT_START"), QString()),
                            QStringLiteral("obtain_mastery"),
                            [](CDovivavMainWindow* w) -> QWidget* { return w->m_btPrepareClass; }, true,
                            QStringLiteral("网络异常，重连后将准备上课..."), QStringLiteral("获取课堂失败"), true};
    const Confirmed start{QStringLiteral("TEACHER"),
                          initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_NOT_START"), QStringLiteral("showStartBtn")),
                          QStringLiteral("start_lesson"),
                          [](CDovivavMainWindow* w) -> QWidget* { return w->m_startLessonButton; }, false,
                          QStringLiteral("网络异常，重连后将开始上课..."), QStringLiteral("开始上课失败,请重试(网络异常)")};
    const Confirmed handOver{QStringLiteral("TEACHER"),
                             initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"), QStringLiteral("showSwitchTutorBtn")),
                             QStringLiteral("switch_to_tutor"),
                             [](CDovivavMainWindow* w) -> QWidget* { return w->m_btSwitchToTutor; }, true,
                             QStringLiteral("网络异常，重连后将切换到班主任..."),
                             QStringLiteral("切换班主任上课失败，请重试(网络异常)")};
    for (const auto& [name, row] : {std::pair{"teacher's end", end}, std::pair{"tutor's end", close},
                                    std::pair{"prepare", prepare}, std::pair{"start", start},
                                    std::pair{"hand-over", handOver}}) {
        QTest::addRow("%s, the connection gives up", name) << row << true;
        QTest::addRow("%s, the room back in time", name) << row << false;
    }
}

void CDovivavMainWindowTest::confirmedWhileTheRoomIsAway()
{
    QFETCH(Confirmed, row);
    QFETCH(bool, givesUp);

    // A give-up a few seconds after the drop; a budget the outage stays inside.
    setPolicy(givesUp ? 3 : 40, givesUp ? 1200 : 300);
    CDovivavMainWindow* w = enter(row);
    QVERIFY(w);
    QTRY_COMPARE(w->m_socketState, 2);
    QPointer<QWidget> button = row.button(w);
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    waitForQuiet();

    QVERIFY(script(QStringLiteral("down")));
    QTRY_COMPARE(w->m_socketState, 3);
    m_mark = m_room.server.reports().size();
    pressAndConfirm(row, button);
    CMessageTip* tip = w->m_centerMessageTip;
    QVERIFY(tip);
    QTRY_VERIFY(tip->isVisible());
    QCOMPARE(tip->shownText(), row.waiting);
    QVERIFY2(!tip->isCounting(), "the tip stays while the request waits");
    shoot(row, "waiting");

    if (!givesUp) {
        QVERIFY(script(QStringLiteral("up")));
        QTRY_COMPARE(requestsSinceMark(row.request), 1);
        waitForQuiet();
        QCOMPARE(requestsSinceMark(row.request), 1);
        QVERIFY(!failureShown(row).contains(QStringLiteral("失败")));
        return;
    }

    QTRY_COMPARE_WITH_TIMEOUT(w->m_socketState, 0, 30000);
    QTRY_VERIFY2(failureShown(row).contains(row.failure), qPrintable(failureShown(row)));
    // The centre tip's failure stays while the room is away.
    if (!row.failureIsToast) {
        QVERIFY(!tip->isCounting());
        QTest::qWait(3500);
        QVERIFY2(failureShown(row).contains(row.failure), qPrintable(failureShown(row)));
    }
    shoot(row, "given-up");
    QVERIFY(!w->m_isQuitting);
    // The button that sent it is there for the retry.
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QVERIFY(button->isEnabled());

    // The room is back: the cover's refresh enters again, and nothing of the lost request arrives.
    QVERIFY(script(QStringLiteral("up")));
    QPushButton* refresh = nullptr;
    QTRY_VERIFY((refresh = w->m_coveredMsgWidget ? buttonWithText(w->m_coveredMsgWidget, QStringLiteral("刷新课堂")) : nullptr));
    press(refresh);
    QTRY_COMPARE_WITH_TIMEOUT(w->m_socketState, 2, 20000);
    QTRY_VERIFY(CYqAgoraControl::instance()->isInChannel());
    waitForQuiet();
    QCOMPARE(requestsSinceMark(row.request), 0);

    // Pressed again, it goes once.
    button = row.button(w);
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    pressAndConfirm(row, button);
    QTRY_COMPARE(requestsSinceMark(row.request), 1);
    waitForQuiet();
    QCOMPARE(requestsSinceMark(row.request), 1);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_outage.moc"
