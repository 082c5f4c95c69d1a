// The chat panel's own methods with a real page: client actions and signals, the stage and
// microphone lists, the screenshot-to-chat flow through the room server, the theme and the
// red-packet position.
#include "CChatWidget.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"
#include "YavClientGlobal.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace LobbyTest;

namespace {
// The channel decides the route: a method sent under kQt is answered by the panel itself, while
// kSocket is the channel for room events, some of which the panel answers without passing them on.
const QString kQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("dovivav_socket");
} // namespace

// One panel, one room connection and one list of service calls serve the whole run. A test
// therefore reads only what arrived since init() emptied the logs, and state it leaves in
// CYqYavCore stays there for the next test.
class LobbyChatTest : public QObject
{
    Q_OBJECT

private:
    WebEngineTest::PageServer m_pages;
    Room m_room;
    RecordingServices m_services;
    QWidget m_window;
    // Created in initTestCase() as a child of m_window and deleted by hand in cleanupTestCase().
    // Deleting it removes it from its parent, so m_window does not delete it a second time.
    CChatWidget* m_chat = nullptr;

    CYqYavWebView* view() const { return m_chat->webView(); }
    void send(const QString& method, const QString& data)
    {
        pageSends(view(), kQt, method, data);
        settle(view());
    }

private slots:
    void initTestCase()
    {
        // The order matters: the core, the room and the page server are ready before a page is
        // loaded, and the recording services are installed before the panel is built.
        prepareCore(QStringLiteral("TEACHER"));
        QString why;
        QVERIFY2(m_room.start(&why), qPrintable(why));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        CClassroomServices::install(&m_services);
        CYqYavCore::instance()->classroomWindow = &m_window;
        m_window.resize(700, 640);
        m_window.move(40, 30);
        m_chat = new CChatWidget(320, 600, true, &m_window);
        m_chat->move(360, 20);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/room-server/chat.html")));
    }

    void init()
    {
        // Only the page log, the room's events and the service calls are emptied here. The panel's
        // callbackEvents() and the core's lists carry over from test to test.
        clearPageLog(view());
        m_room.clear();
        m_services.calls.clear();
    }

    void cleanupTestCase()
    {
        if (!qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT")) {
            pageSends(view(), kQt, QStringLiteral("onLoadSuccess"), QString());
            QTest::qWait(1500);
            m_window.grab().save(QStringLiteral("/tmp/lobby-chat.png"));
        }
        // The panel goes first, while the services and the room it works with still exist. The
        // services are then uninstalled because m_services is a member of this object and must not
        // stay registered after it.
        delete m_chat;
        CClassroomServices::install(nullptr);
        m_room.stop();
    }

    // Previously the panel cut every connection at its end, Qt's own clean-up on destroyed() too.
    void endKeepsQtsOwnConnections()
    {
        // A separate panel is used because the test destroys it; m_chat has to survive for the
        // other tests. The lambda runs directly inside the delete, so heard already has its final
        // value on the next line.
        auto* chat = new CChatWidget(320, 600, true, &m_window);
        bool heard = false;
        connect(chat, &QObject::destroyed, this, [&heard] { heard = true; });
        delete chat;
        QVERIFY(heard);
    }

    void clientActions_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("on stage") << "stuOnTable" << R"({"id":"s1","onTable":true})" << QStringList{"onTable 0 s1 -1 null"};
        // The missing onTable flag counts as false, so the student is taken off the stage.
        QTest::newRow("off stage") << "stuOnTable" << R"({"id":"s1"})" << QStringList{"offTable s1"};
        QTest::newRow("mic on") << "stuOnMic" << R"({"id":"s2","onMic":true})" << QStringList{"openRTVoice s2 -1"};
        QTest::newRow("mic off") << "stuOnMic" << R"({"id":"s2","onMic":false})" << QStringList{"closeRTVoice s2"};
        QTest::newRow("preview") << "previewImage" << R"({"imgUrl":"https://img.example/a.png"})"
                                 << QStringList{"showTool https://img.example/a.png"};
        // An empty address is dropped before it reaches the services, hence the empty list of
        // calls.
        QTest::newRow("preview without url") << "previewImage" << R"({"imgUrl":""})" << QStringList();
        QTest::newRow("resend") << "reSendImage" << R"({"id":"i1","imageUrl":"https://img.example/b.png"})"
                                << QStringList{"reSendImage i1 https://img.example/b.png"};
        QTest::newRow("name case matters") << "STUONTABLE" << R"({"id":"s1","onTable":true})" << QStringList();
    }

    void clientActions()
    {
        QFETCH(QString, method);
        QFETCH(QString, data);
        QFETCH(QStringList, calls);
        send(method, data);
        // A fixed wait instead of polling: for the rows that expect no call, a polled comparison
        // would succeed at once and miss a call that comes late.
        QTest::qWait(50);
        QCOMPARE(m_services.calls, calls);
    }

    void signalsForTheWindow()
    {
        QSignalSpy update(m_chat, &CChatWidget::sigReceivedCheckUpdateMessage);
        QSignalSpy praise(m_chat, &CChatWidget::sigReceivedUserPraiseMessage);
        QSignalSpy emoji(m_chat, &CChatWidget::sigReceivedShowEmojiPanel);
        QSignalSpy prohibit(m_chat, &CChatWidget::sigReceivedProhibitChatAck);
        // The payload is deliberately not JSON. The signal must still come once, which shows that
        // this method ignores its data.
        send(QStringLiteral("showUpdateTipsinClass"), QStringLiteral("not json: not read"));
        send(QStringLiteral("userPraise"), QStringLiteral(R"({"id":"s7"})"));
        send(QStringLiteral("showEmojiPanel"), QString());
        send(QStringLiteral("offChatAck"), QStringLiteral(R"({"type":"ALL","userId":"s1"})"));
        send(QStringLiteral("onChatAck"), QStringLiteral(R"({"type":"ONE","userId":"s2"})"));
        send(QStringLiteral("onChatAck"), QStringLiteral(R"({"type":"all","userId":"s3"})"));
        // The third acknowledgement is the last message sent, so once it has arrived the results
        // of the earlier messages can be checked without further waiting.
        QTRY_COMPARE(prohibit.count(), 3);
        QCOMPARE(update.count(), 1);
        QCOMPARE(praise.at(0).at(0).toString(), QStringLiteral("s7"));
        QCOMPARE(emoji.at(0).at(0).toBool(), true);
        // For type "ALL" the user id is discarded: "s1" was sent, but the signal carries an empty
        // string and false as its last argument.
        QCOMPARE(prohibit.at(0), (QList<QVariant>{true, QString(), false}));
        QCOMPARE(prohibit.at(1), (QList<QVariant>{false, "s2", true}));
        // The type is compared with case, so "all" is treated as a single user and the id "s3" is
        // kept.
        QCOMPARE(prohibit.at(2), (QList<QVariant>{false, "s3", true}));
    }

    void redPacketNextToTheChat()
    {
        // The position is read at run time because a window frame can shift it. posX and posY are
        // relative to the panel: with an origin of 400,50 the first packet is expected at 410,70,
        // and the second, which has no position, at 400,50.
        const QPoint origin = m_chat->mapToGlobal(QPoint(0, 0));
        const QString bounds = QStringLiteral("%1,%2 320x600").arg(origin.x()).arg(origin.y());
        send(QStringLiteral("userSendRedPacket"), QStringLiteral(R"({"id":"s4","userName":"<b>小明</b>","posX":10,"posY":20})"));
        send(QStringLiteral("userSendRedPacket"), QStringLiteral(R"({"id":"s5","userName":"x"})"));
        const QStringList expected{
            QStringLiteral("redPackets s4 <b>小明</b> %1,%2 %3").arg(origin.x() + 10).arg(origin.y() + 20).arg(bounds),
            QStringLiteral("redPackets s5 x %1,%2 %3").arg(origin.x()).arg(origin.y()).arg(bounds)};
        QTRY_COMPARE(m_services.calls, expected);
    }

    void stageAndMicLists()
    {
        CourseInfo& course = CYqYavCore::instance()->courseInfo;
        course.onWallStudentIds = QStringList{"s1", "s2"};
        course.tableStudentIds = QStringList{"s2"};
        pageSendsWithCallback(view(), kSocket, QStringLiteral("stuOnTableAndMic"), QString(), QStringLiteral("uuid-lists"));
        // The first answer must be in the log before the lists are emptied; otherwise it could
        // already show the empty lists and no longer match the golden file.
        QVERIFY(waitForPageLog(view(), 1));
        course.onWallStudentIds.clear();
        course.tableStudentIds.clear();
        // The room acknowledged a voice change: the lists go as a notification.
        emit CSocketControl::instance()->sigUserCurrentStatusChanged(false, QString());
        QVERIFY(waitForPageLog(view(), 2));
        // Leaves time for an unwanted relay to reach the room before its absence is checked.
        QTest::qWait(300);
        QCOMPARE(m_room.events(), QStringList()); // never relayed
        QVERIFY(!m_chat->callbackEvents().contains(QStringLiteral("stuOnTableAndMic")));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("stage-and-mic"), pageLog(view()), &why), qPrintable(why));
    }

    void screenshotToChat()
    {
        QSignalSpy minimise(&m_services, &CClassroomServices::sigScreenshotMin);
        QElapsedTimer clock;
        clock.start();
        send(QStringLiteral("chatScreenShot"), QStringLiteral(R"({"role":"ALL","showDovivav":true})"));
        QTRY_VERIFY(m_services.calls.contains(QStringLiteral("openScreenShot 1")));
        // The services must see the capture call no sooner than 450 ms after the request. Before
        // that come saveParam, with the role and the flag from the page, and one signal to
        // minimise the window.
        QVERIFY2(clock.elapsed() >= 450, "the capture tool opened before the window could go");
        QCOMPARE(m_services.calls.first(), QStringLiteral("saveParam ALL 1"));
        QCOMPARE(minimise.count(), 1);

        // Emptied so that the entry at index 0 is certain to be the one added by the next signal.
        CYqYavCore::instance()->screenshotQueue.clear();
        emit m_services.sigStartScreenshot(QStringLiteral("/tmp/shot.png"), 640, 360);
        QCOMPARE(CYqYavCore::instance()->screenshotQueue.size(), 1);
        const ChatScreenshotInfo record = CYqYavCore::instance()->screenshotQueue.at(0);
        QCOMPARE(record.filePath, QStringLiteral("/tmp/shot.png"));
        QCOMPARE(record.width, 640);
        // A QUuid turned into text has braces by default; the id used here must come without them.
        QVERIFY(!record.id.contains('{'));
        QVERIFY(waitForPageLog(view(), 1));
        QVERIFY(pageLog(view()).at(0).contains(record.id));

        const QString message = "[{\"type\":\"CHAT_SCREENSHOT\",\"url\":\"https://img.example/s.png\"}]";
        // The record's id ties the steps together: the page hears it when the capture starts, it
        // comes back with the finished message, and it appears again in the result after the
        // room's acknowledgement.
        emit m_services.sigScreenshotFinished(message, record.id);
        QVERIFY2(m_room.waitForEvents(1), "the screenshot message did not reach the room");
        QCOMPARE(QJsonDocument::fromJson(m_room.events().at(0).toUtf8()).object().value("name").toString(),
                 QStringLiteral("chat_message"));
        // The room's acknowledgement comes back as the result for the page.
        QTRY_VERIFY_WITH_TIMEOUT(!pageLogNamed(view(), QStringLiteral("chatScreenShot_done")).isEmpty(), 10000);
        QVERIFY(pageLogNamed(view(), QStringLiteral("chatScreenShot_done")).at(0).contains(record.id));
    }

    void picturePermissionGoesThroughTheCaptureTool()
    {
        pageSendsWithCallback(view(), kSocket, QStringLiteral("stu_pic_chat_switch"), QStringLiteral(R"([{"open":true}])"),
                              QStringLiteral("uuid-pic"));
        QVERIFY(m_room.waitForEvents(1));
        // The request is recorded first with its data and uuid, then the acknowledgement with the
        // same uuid. Only the start and end of the second call are compared, since the part
        // between them is the room's answer.
        QTRY_COMPARE(m_services.calls.size(), 2);
        QCOMPARE(m_services.calls.at(0), QStringLiteral(R"(addStuPicChatRequest [{"open":true}] uuid-pic)"));
        QVERIFY(m_services.calls.at(1).startsWith(QLatin1String("onStuPicChatAck ")));
        QVERIFY(m_services.calls.at(1).endsWith(QLatin1String(" uuid-pic")));
        QVERIFY(waitForPageLog(view(), 1));
        QVERIFY(pageLog(view()).at(0).startsWith(QLatin1String("cb ")));
    }

    void themeAndTabMessages()
    {
        // The theme goes first because the checks depend on the position: entry 0 is compared with
        // the current skin settings, and the rest of the log with the golden file.
        m_chat->appThemeColorChanged();
        m_chat->chatTabActive();
        QVERIFY(waitForPageLog(view(), 2));
        const QStringList log = pageLog(view());
        QVariantMap skin;
        YavClientGlobal::getSkinConfigMap(skin);
        // firstKey() must not be called on an empty map, so this check has to stay ahead of it.
        QVERIFY(!skin.isEmpty());
        QVERIFY2(log.at(0).contains(QStringLiteral("\"name\":\"%1\"").arg(skin.firstKey())), qPrintable(log.at(0)));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("chat-tab"), log.mid(1), &why), qPrintable(why));
    }
};

// Supplies the program's entry point. The moc include below is needed because a class with
// Q_OBJECT is declared in this source file and not in a header.
YQ_WEBENGINE_TEST_MAIN(LobbyChatTest)
#include "lobby_chat_test.moc"
