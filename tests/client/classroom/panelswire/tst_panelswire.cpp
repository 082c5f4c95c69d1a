// What the overlays and the chat extras send the room, seen on the wire of the scripted socket.io
// 2.5.1 room server: a grabbed red packet's id whole above 2^32, one user's chat ban or unban
// (none when refused), "End Now" of the answer-time notice only with a question, the sign-in
// click once, and the group-room requests.
#include "CBriefCoveredMsgWidget.h"
#include "CDovivavMainWindow.h"
#include "CGroupRoomManager.h"
#include "CMemoryCredentialStore.h"
#include "CProhibitChatData.h"
#include "CRedPacketAnimationButton.h"
#include "CSlideMsgWidget.h"
#include "CSocketControl.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "YqMacBridget.h"
#include "sio_peer.h"

#include "WebEngineTestSupport.h"

#include <QJsonArray>
#include <QPushButton>
#include <QtTest>

// The tests share one window, one room connection and the singletons behind them, from
// initTestCase to cleanupTestCase. A test that changes such shared state, for example the current
// question's number or the chat ban, therefore puts it back before it ends.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void grabSendsTheWholeId();
    void chatToggleSendsOneUser();
    void endNowOnlyWithAQuestion();
    void signInOnce();
    void groupRoomRequests();

private:
    bool request(const QString& name, QJsonObject* found, int timeoutMs = 10000);
    bool nothingSent(const QString& name, const std::function<bool(const QJsonArray&)>& matches,
                     const std::function<void()>& action);

    sio_peers::NodePeer m_server;
    // Handed over by address in initTestCase, as is the detection below, so both have to live as
    // long as the window and the room connection use them. As members they outlive
    // cleanupTestCase.
    CMemoryCredentialStore m_credentials;
    classroomtest::QuietDetection m_detection;
    CDovivavMainWindow* m_window = nullptr;
};

// The credential store and the network detection are put in place before the sign-in and the
// window's constructor. A failed check returns from the function at once, so m_window stays null
// if an earlier step fails.
void CDovivavMainWindowTest::initTestCase()
{
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    YqMacBridget::setCredentialStore(&m_credentials);
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    QVERIFY(classroomtest::signInTeacherForLesson(m_server, 8, QStringLiteral("panels-token")));
    m_window = new CDovivavMainWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Entering the channel goes on after the window is on screen, hence the wait of up to 15
    // seconds. The socket is then checked once, without a wait.
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 15000);
    QVERIFY(CSocketControl::instance()->isSocketOpened());
}

// The server is stopped last, so it is still there while the socket quits and the window and the
// channel go.
void CDovivavMainWindowTest::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    delete m_window;
    CYqAgoraControl::instance()->leaveChannel();
    m_server.stop();
}

// Waits for a report of the event "request" that carries this name. With found null just the
// arrival counts, as signInOnce uses it.
bool CDovivavMainWindowTest::request(const QString& name, QJsonObject* found, int timeoutMs)
{
    return m_server.waitFor(QStringLiteral("request"), timeoutMs, found,
                            [&name](const QJsonObject& r) { return r.value(QStringLiteral("name")).toString() == name; });
}

// After the action, no new request of that name whose arguments match comes within 800 ms.
bool CDovivavMainWindowTest::nothingSent(const QString& name, const std::function<bool(const QJsonArray&)>& matches,
                                         const std::function<void()>& action)
{
    // The matcher comes last in the && chain, so it sees the arguments of requests with the right
    // name and no others. Each match adds 1 to n.
    auto count = [&] {
        int n = 0;
        for (const QJsonObject& r : m_server.reports()) {
            n += r.value(QStringLiteral("event")).toString() == QLatin1String("request")
                 && r.value(QStringLiteral("name")).toString() == name && matches(r.value(QStringLiteral("args")).toArray());
        }
        return n;
    };
    // Earlier requests of the same name stay in the reports, so the difference is what counts:
    // with one sign_on already sent, the count has to be 1 before and 1 after.
    const int before = count();
    action();
    QTest::qWait(800);
    return count() == before;
}

void CDovivavMainWindowTest::grabSendsTheWholeId()
{
    // The id is 8589934599. Cut to 32 bits it would arrive as 7, so the comparison below would
    // fail. The cast comes before the shift because an int cannot hold 1 << 33.
    const qint64 id = (qint64(1) << 33) + 7;
    m_window->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, id, QStringLiteral("王老师"),
                                        QStringLiteral("FIXED"));
    CBriefCoveredMsgWidget* shared = m_window->m_briefCoveredMsgWidget;
    QVERIFY(shared);
    QTest::mouseClick(shared->findChild<CRedPacketAnimationButton*>(), Qt::LeftButton);
    QJsonObject found;
    QVERIFY(request(QStringLiteral("grab_red_packet"), &found));
    // Read through a variant as a 64-bit number, since QJsonValue::toInt gives its default for a
    // value outside the int range.
    QCOMPARE(found.value(QStringLiteral("args")).toArray().at(0).toVariant().toLongLong(), id);
    shared->close();
}

void CDovivavMainWindowTest::chatToggleSendsOneUser()
{
    m_window->onOnChat(QStringLiteral("s1"), QStringLiteral("t1"), true);
    QJsonObject found;
    QVERIFY(request(QStringLiteral("off_chat"), &found));
    // The whole object is compared, so a key besides userId would fail the test too.
    QCOMPARE(found.value(QStringLiteral("args")).toArray().at(0).toObject(),
             QJsonObject({{QStringLiteral("userId"), QStringLiteral("s1")}}));
    m_window->onOnChat(QStringLiteral("s2"), QStringLiteral("t1"), false);
    QVERIFY(request(QStringLiteral("on_chat"), &found));
    QCOMPARE(found.value(QStringLiteral("args")).toArray().at(0).toObject(),
             QJsonObject({{QStringLiteral("userId"), QStringLiteral("s2")}}));
    // Refused by the ban state: nothing goes out.
    m_window->getProhibitChatData()->setAutoForbidChat(true);
    // The matcher looks for s3, because the ban of s1 above is an off_chat request as well.
    QVERIFY(nothingSent(
        QStringLiteral("off_chat"),
        [](const QJsonArray& args) { return args.at(0).toObject().value(QStringLiteral("userId")).toString() == QLatin1String("s3"); },
        [this] { m_window->onOnChat(QStringLiteral("s3"), QStringLiteral("t1"), true); }));
    m_window->getProhibitChatData()->setAutoForbidChat(false);
}

void CDovivavMainWindowTest::endNowOnlyWithAQuestion()
{
    CYqYavCore* core = CYqYavCore::instance();
    // In this test -1 stands for "no question". The number lives in the core singleton, so it is
    // set back to -1 at the end.
    core->currentQuestion.seq = -1;
    m_window->showSlideMsgWidget(CSlideMsgWidget::AnswerTimeExceeded);
    CSlideMsgWidget* notice = m_window->m_slideMsgWidget;
    QPushButton* endNow = nullptr;
    // The button is found by its visible text, so the test depends on the English caption.
    for (QPushButton* button : notice->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("End Now"))
            endNow = button;
    }
    QVERIFY(endNow);
    QVERIFY(nothingSent(QStringLiteral("end_question"), [](const QJsonArray&) { return true; },
                        [endNow] { QTest::mouseClick(endNow, Qt::LeftButton); }));
    core->currentQuestion.seq = 9;
    QTest::mouseClick(endNow, Qt::LeftButton);
    QJsonObject found;
    QVERIFY(request(QStringLiteral("end_question"), &found));
    QCOMPARE(found.value(QStringLiteral("args")).toArray().at(0).toInt(), 9);
    core->currentQuestion.seq = -1;
    m_window->showSlideMsgWidget(CSlideMsgWidget::Hide);
}

void CDovivavMainWindowTest::signInOnce()
{
    m_window->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::SignInPrompt, 0, QString(), QString());
    // The click destroys the overlay. The QPointer turns null then, which the wait in the last
    // check relies on.
    QPointer<CBriefCoveredMsgWidget> prompt;
    for (CBriefCoveredMsgWidget* overlay : m_window->findChildren<CBriefCoveredMsgWidget*>()) {
        if (overlay->widgetType() == CBriefCoveredMsgWidget::SignInPrompt)
            prompt = overlay;
    }
    QVERIFY(prompt);
    QPushButton* button = prompt->findChild<QPushButton*>(QStringLiteral("btSignIn"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(request(QStringLiteral("sign_on"), nullptr));
    // Gone with the click: a second click cannot reach it.
    QVERIFY(nothingSent(QStringLiteral("sign_on"), [](const QJsonArray&) { return true; },
                        [&prompt] { QTRY_VERIFY(!prompt); }));
}

void CDovivavMainWindowTest::groupRoomRequests()
{
    m_window->onOpenGroupRoom({QStringLiteral("a"), QStringLiteral("b")});
    QJsonObject found;
    QVERIFY(request(QStringLiteral("open_drill_room"), &found));
    QCOMPARE(found.value(QStringLiteral("args")).toArray().at(0).toObject().value(QStringLiteral("userIds")).toArray(),
             QJsonArray({QStringLiteral("a"), QStringLiteral("b")}));
    // The confirmation slot gets no room id, just true, so the id in the request has to come from
    // the manager. It is emptied again below.
    CGroupRoomManager::instance()->setRoomRealmId(QStringLiteral("r-9"));
    m_window->onApplyRoomConfirmed(true);
    QVERIFY(request(QStringLiteral("apply_join_drill_room"), &found));
    QCOMPARE(found.value(QStringLiteral("args")).toArray().at(0).toObject().value(QStringLiteral("roomRealm")).toString(),
             QStringLiteral("r-9"));
    CGroupRoomManager::instance()->setRoomRealmId(QString());
    CGroupRoomManager::instance()->setConnectTipPanelPending(false);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_panelswire.moc"
