// The panel protocol with real pages: the start-up answer, the shared methods, the relay of room
// traffic both ways through the room socket to a socket.io room server, the routing of
// acknowledgements by the callback event list, panels without the room, and bad page input.
#include "CChatWidget.h"
#include "CGlobalMessageTipManage.h"
#include "CCoursewareWidget.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"
#include "YavClientGlobal.h"
#include "YavClientPageTips.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace LobbyTest;

// Runs a courseware panel and two chat panels against a local page server and a room server:
// messages start in page script, and results are read back from the room's event list and the
// page's own log. Panels, room and service recorder are built once and shared by the test
// functions. The logs are emptied before each function, but a panel's callback event list is not,
// so what one function adds is seen by those after it and their order matters. Replies arrive
// asynchronously, so checks wait for a count first, or for a fixed time when nothing should come.
class LobbyProtocolTest : public QObject
{
    Q_OBJECT

private:
    WebEngineTest::PageServer m_pages;
    Room m_room;
    RecordingServices m_services;
    QWidget m_window;
    // Null until initTestCase gets that far: cleanupTestCase also runs after a failed start, and
    // deleting a null pointer does nothing.
    CCoursewareWidget* m_courseware = nullptr;
    CChatWidget* m_chat = nullptr;
    // Built with the room flag off, so it stands for a panel that is on show but has no share in
    // the room's traffic.
    CChatWidget* m_offlineChat = nullptr;

    // Waits the whole time, then returns the room's events since the last clear, not just those
    // that came during the wait. It serves to show that nothing was sent, where there is no
    // arrival to wait for.
    QStringList sentToRoomWithin(int ms)
    {
        QTest::qWait(ms);
        return m_room.events();
    }

private slots:
    // The room, the page server and the shared services are up before the panels are created, and
    // the panels have their pages before a test function runs. QVERIFY returns from here on
    // failure, and Qt Test then skips the test functions.
    void initTestCase()
    {
        prepareCore();
        QString why;
        QVERIFY2(m_room.start(&why), qPrintable(why));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        CClassroomServices::install(&m_services);
        YavClientPageTips::install();
        CYqYavCore::instance()->classroomWindow = &m_window;

        m_window.resize(1280, 720);
        m_courseware = new CCoursewareWidget(800, 450, true, &m_window);
        m_chat = new CChatWidget(320, 600, true, &m_window);
        m_chat->move(900, 0);
        m_offlineChat = new CChatWidget(320, 300, false, &m_window);
        m_offlineChat->move(900, 400);
        m_window.show();
        QVERIFY(loadPanelPage(m_courseware->webView(), m_pages, QStringLiteral("/room-server/courseware.html")));
        QVERIFY(loadPanelPage(m_chat->webView(), m_pages, QStringLiteral("/room-server/chat.html")));
        QVERIFY(loadPanelPage(m_offlineChat->webView(), m_pages, QStringLiteral("/room-server/offline.html")));
        if (!qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT"))
            m_window.grab().save(QStringLiteral("/tmp/lobby-protocol.png"));
    }

    // Qt Test calls this before each test function and each data row, so counts of log entries and
    // room events start from nought. The panels themselves, with their callback event lists, carry
    // over.
    void init()
    {
        for (CClassroomWebPanel* panel : {static_cast<CClassroomWebPanel*>(m_courseware),
                                          static_cast<CClassroomWebPanel*>(m_chat),
                                          static_cast<CClassroomWebPanel*>(m_offlineChat)})
            clearPageLog(panel->webView());
        m_room.clear();
        m_services.calls.clear();
    }

    // The panels go first, while the services and the room they use still exist. Deleting a child
    // widget also takes it out of its parent, so m_window does not delete it again.
    void cleanupTestCase()
    {
        delete m_courseware;
        delete m_chat;
        delete m_offlineChat;
        CClassroomServices::install(nullptr);
        m_room.stop();
    }

    // Asks twice and expects two equal answers: the start-up data is not a one-time message, so a
    // page that reloads can ask again.
    void loadSuccessIsAnsweredEachTime()
    {
        CYqYavWebView* view = m_courseware->webView();
        pageSends(view, QStringLiteral("sendMessageToQt"), QStringLiteral("onLoadSuccess"), QString());
        pageSends(view, QStringLiteral("sendMessageToQt"), QStringLiteral("onLoadSuccess"), QString());
        QVERIFY(waitForPageLog(view, 2));
        const QStringList log = pageLog(view);
        QCOMPARE(log.size(), 2);
        const QJsonObject expected{{QStringLiteral("name"), QStringLiteral("loginInfo")},
                                   {QStringLiteral("data"), YavClientGlobal::getWebViewInitData(false)}};
        for (const QString& entry : log) {
            QVERIFY2(entry.startsWith(QLatin1String("js sendMessageToJs ")), qPrintable(entry));
            // The prefix checked above has 19 characters, so mid(19) leaves the JSON; comparing
            // parsed objects keeps key order out of it.
            QCOMPARE(QJsonDocument::fromJson(entry.mid(19).toUtf8()).object(), expected);
        }
    }

    // The courseware panel is told while the shared course state is filled, the chat panel after
    // it is emptied, so the golden file covers both cases. Clearing also leaves the two fields
    // empty for later functions.
    void lessonStateGoesToThePage()
    {
        CourseInfo& course = CYqYavCore::instance()->courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
        m_courseware->lessonStateChange();
        course.progress.clear();
        course.realmStage.clear();
        m_chat->lessonStateChange();
        QVERIFY(waitForPageLog(m_courseware->webView(), 1));
        QVERIFY(waitForPageLog(m_chat->webView(), 1));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("lesson-state"),
                               pageLog(m_courseware->webView()) + pageLog(m_chat->webView()), &why),
                 qPrintable(why));
    }

    void pageTipReachesTheTipManager()
    {
        QWidget window;
        window.resize(500, 300);
        window.show();
        QPointer<QWidget> before = CYqYavCore::instance()->classroomWindow;
        // The tip goes to the core's classroom window, so a window of the test's own makes it
        // plain where it went: the wait below accepts a tip only if this window is its parent.
        CYqYavCore::instance()->classroomWindow = &window;
        pageSends(m_chat->webView(), QStringLiteral("sendMessageToQt"), QStringLiteral("toastMsg"),
                  QStringLiteral(R"({"msgType":"Error","msgText":"<b>网络</b>","msgPos":"Center"})"));
        CGlobalMessageTipManage* tips = CGlobalMessageTipManage::instance();
        QTRY_VERIFY_WITH_TIMEOUT(tips->centerTip() && tips->centerTip()->parentWidget() == &window, 5000);
        QCOMPARE(tips->centerTip()->shownText(), QStringLiteral("<b>网络</b>"));
        QCOMPARE(tips->centerTip()->iconType(), CMessageTip::Error);
        // The tip is a child of the local window; it is removed and the core's window put back
        // before the local one is destroyed.
        delete tips->centerTip();
        CYqYavCore::instance()->classroomWindow = before;
    }

    // A chat message typed in the page reaches the room server, and the server's
    // acknowledgement reaches the page with the page's callback id.
    void chatMessageReachesTheRoom()
    {
        CYqYavWebView* view = m_chat->webView();
        // The callback form also puts chat_message into the chat panel's callback list, where
        // acknowledgementsFollowTheCallbackList later expects it as the first entry.
        pageSendsWithCallback(view, QStringLiteral("dovivav_socket"), QStringLiteral("chat_message"),
                              QStringLiteral(R"([{"content":"hello & #1 <i>x</i>","type":"TEXT"}])"),
                              QStringLiteral("uuid-chat-1"));
        QVERIFY2(m_room.waitForEvents(1), "the room server received nothing");
        QVERIFY(waitForPageLog(view, 1));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("chat-message-wire"), m_room.events() + pageLog(view), &why),
                 qPrintable(why));
    }

    void roomChatEventReachesThePage_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("announced");
        QTest::newRow("chat message") << QStringLiteral("chat_message") << true;
        // Both events go to the page; this one must not raise sigReceivedChatMessage as well.
        QTest::newRow("housekeeping on_chat") << QStringLiteral("on_chat") << false;
    }

    void roomChatEventReachesThePage()
    {
        QFETCH(QString, event);
        QFETCH(bool, announced);
        QSignalSpy chatMessages(m_chat, &CChatWidget::sigReceivedChatMessage);
        m_room.emitToClient(event, QStringLiteral(R"([{"from":"t-1","content":"hi & bye"}])"));
        CYqYavWebView* view = m_chat->webView();
        QVERIFY2(waitForPageLog(view, 1, 10000), "the room's event did not reach the page");
        // The same 19 characters of prefix precede the JSON here. The data member is itself a
        // string of JSON, hence the second parse below, and holds the array's one element without
        // the brackets.
        const QJsonObject message = QJsonDocument::fromJson(pageLog(view).at(0).mid(19).toUtf8()).object();
        QCOMPARE(message.value("name").toString(), event);
        // The event's argument, as the room sent it.
        QCOMPARE(QJsonDocument::fromJson(message.value("data").toString().toUtf8()).object(),
                 (QJsonObject{{"from", "t-1"}, {"content", "hi & bye"}}));
        QCOMPARE(chatMessages.count(), announced ? 1 : 0);
        // A panel without the room hears nothing.
        QCOMPARE(pageLog(m_offlineChat->webView()), QStringList());
    }

    // Plain sends are answered at "dovivav_socket" until the page uses the callback form once;
    // from then on every acknowledgement of that event comes in the callback form.
    void acknowledgementsFollowTheCallbackList()
    {
        CYqYavWebView* view = m_chat->webView();
        const QString event = QStringLiteral("recall_message");
        // Precondition: an earlier callback use of this event would make the first answer come in
        // the callback form already. relayWithoutAnArrayGoesOutBare uses the name too, but runs
        // later.
        QVERIFY(!m_chat->callbackEvents().contains(event));
        pageSends(view, QStringLiteral("dovivav_socket"), event, QStringLiteral(R"([{"id":"m-1"}])"));
        // Each answer is awaited before the next send, so it is routed by the list as it stood for
        // that send. The sends are plain, callback, plain; the answers come plain, callback,
        // callback.
        QVERIFY(waitForPageLog(view, 1, 10000));
        pageSendsWithCallback(view, QStringLiteral("dovivav_socket"), event, QStringLiteral(R"([{"id":"m-2"}])"),
                              QStringLiteral("uuid-recall"));
        QVERIFY(waitForPageLog(view, 2, 10000));
        pageSends(view, QStringLiteral("dovivav_socket"), event, QStringLiteral(R"([{"id":"m-3"}])"));
        QVERIFY(waitForPageLog(view, 3, 10000));
        QVERIFY(m_room.waitForEvents(3));
        // The list keeps the order of first use; chat_message is left from
        // chatMessageReachesTheRoom. The third, plain send added nothing.
        QCOMPARE(m_chat->callbackEvents(), (QStringList{QStringLiteral("chat_message"), event}));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("ack-routing"), m_room.events() + pageLog(view), &why), qPrintable(why));
    }

    // The room also acknowledges whiteboard data the view sent by itself; the courseware page
    // gets it at "dovivav_socket", without a uuid.
    void ownWhiteboardSendsAreAnsweredPlain()
    {
        CYqYavWebView* view = m_courseware->webView();
        WebEngineTest::setWhiteboardSwitches(true, false);
        // The message uses the callback form but passes 0 for the flag after the uuid. The event
        // is not entered in the callback list, as the last check shows, so the answer takes the
        // plain form.
        pageSendsWithCallback(view, QStringLiteral("dovivav_socket"), QStringLiteral("whiteboard_data"),
                              QStringLiteral(R"([{"stroke":[1,2]}])"), QStringLiteral("uuid-wb"), 0);
        QVERIFY(m_room.waitForEvents(1));
        QVERIFY(waitForPageLog(view, 1, 10000));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("whiteboard-own-ack"), m_room.events() + pageLog(view), &why),
                 qPrintable(why));
        QVERIFY(!m_courseware->callbackEvents().contains(QStringLiteral("whiteboard_data")));
    }

    void panelWithoutTheRoomSendsNothing()
    {
        CYqYavWebView* view = m_offlineChat->webView();
        pageSends(view, QStringLiteral("dovivav_socket"), QStringLiteral("chat_message"), QStringLiteral("[{}]"));
        pageSendsWithCallback(view, QStringLiteral("dovivav_socket"), QStringLiteral("chat_message"),
                              QStringLiteral("[{}]"), QStringLiteral("uuid-offline"));
        // Gives the page's messages time to reach the panel, so the empty results below are not
        // merely early.
        settle(view);
        QCOMPARE(sentToRoomWithin(300), QStringList());
        // The event is entered in the list although nothing was sent: the entry comes from the
        // page's callback form, not from the room.
        QCOMPARE(m_offlineChat->callbackEvents(), QStringList{QStringLiteral("chat_message")});
        QCOMPARE(pageLog(view), QStringList());
    }

    // Data that is not a JSON array does not stop the event: it reaches the room without
    // arguments, and an acknowledgement asked for comes back with the page's callback id.
    // (Previously the panels dropped the event, and a page waiting for its answer waited for ever.)
    void relayWithoutAnArrayGoesOutBare_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("data");
        // The plain rows use event names that no callback row uses. A name already in the panel's
        // list would be answered in the callback form, and the check for the plain prefix would
        // fail.
        QTest::newRow("chat, an object") << "chat" << false << "chat_note" << R"({"content":"x"})";
        QTest::newRow("chat callback, not JSON") << "chat" << true << "recall_message" << "{{{";
        QTest::newRow("chat callback, null") << "chat" << true << "recall_message" << "null";
        QTest::newRow("courseware, an object") << "courseware" << false << "draw_shape" << R"({"a":1})";
        QTest::newRow("courseware callback, an object") << "courseware" << true << "draw_line" << R"({"a":1})";
        QTest::newRow("courseware callback, a number") << "courseware" << true << "studyroom_get_basic_info" << "7";
    }

    void relayWithoutAnArrayGoesOutBare()
    {
        QFETCH(QString, panel);
        QFETCH(bool, withCallback);
        QFETCH(QString, event);
        QFETCH(QString, data);
        CClassroomWebPanel* target = panel == QLatin1String("chat") ? static_cast<CClassroomWebPanel*>(m_chat)
                                                                    : static_cast<CClassroomWebPanel*>(m_courseware);
        CYqYavWebView* view = target->webView();
        const QString uuid = QStringLiteral("uuid-bare");
        if (withCallback)
            pageSendsWithCallback(view, QStringLiteral("dovivav_socket"), event, data, uuid);
        else
            pageSends(view, QStringLiteral("dovivav_socket"), event, data);
        QVERIFY2(m_room.waitForEvents(1), "the room server received nothing");
        const QJsonObject sent{{QStringLiteral("name"), event}, {QStringLiteral("args"), QJsonArray()}};
        // The whole list is compared, so exactly one event went out, with an empty args array.
        QCOMPARE(m_room.events(),
                 QStringList{QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact))});
        QVERIFY2(waitForPageLog(view, 1, 10000), "the acknowledgement did not reach the page");
        if (withCallback) {
            QVERIFY(pageAnsweredWithCallback(view, uuid));
            QCOMPARE(pageLogNamed(view, event).size(), 1);
            QVERIFY(target->callbackEvents().contains(event));
        } else {
            const QString entry = pageLog(view).at(0);
            QVERIFY2(entry.startsWith(QLatin1String("js dovivav_socket ")), qPrintable(entry));
            QVERIFY(!target->callbackEvents().contains(event));
        }
    }

    // The rows cover a bad kind, method or form, data that is not JSON or not an object, and
    // members of the wrong type, such as the number 5 for an id or the string "2" for a page
    // number.
    void badPageInputIsDropped_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("data");
        QTest::newRow("unknown kind") << "chat" << false << "toTheMoon" << "chat_message" << "[{}]";
        QTest::newRow("unknown method") << "chat" << false << "sendMessageToQt" << "launchRocket" << "{}";
        QTest::newRow("callback form of a client method") << "chat" << true << "sendMessageToQt" << "chat_message" << "[{}]";
        QTest::newRow("toast not JSON") << "chat" << false << "sendMessageToQt" << "toastMsg" << "not json";
        QTest::newRow("stage request not an object") << "chat" << false << "sendMessageToQt" << "stuOnTable" << "[1]";
        QTest::newRow("stage id of the wrong type") << "chat" << false << "sendMessageToQt" << "stuOnTable" << R"({"id":5,"onTable":true})";
        QTest::newRow("mic flag of the wrong type") << "chat" << false << "sendMessageToQt" << "stuOnMic" << R"({"id":"u","onMic":"yes"})";
        QTest::newRow("courseware unknown method") << "courseware" << false << "sendMessageToQt" << "OPENPLAYER" << "{}";
        QTest::newRow("page total id as a number") << "courseware" << false << "sendMessageToQt" << "yqlCoursePageTotalDetailInfo" << R"({"id":12,"totalPage":30})";
        QTest::newRow("page number of the wrong type") << "courseware" << false << "sendMessageToQt" << "pptSwitchPage" << R"({"pageNo":"2"})";
    }

    void badPageInputIsDropped()
    {
        QFETCH(QString, panel);
        QFETCH(bool, withCallback);
        QFETCH(QString, kind);
        QFETCH(QString, method);
        QFETCH(QString, data);
        CClassroomWebPanel* target = panel == QLatin1String("chat") ? static_cast<CClassroomWebPanel*>(m_chat)
                                                                    : static_cast<CClassroomWebPanel*>(m_courseware);
        // Taken before the send because earlier functions have already filled the lists; what
        // counts is that this one adds nothing.
        const QStringList listBefore = target->callbackEvents();
        QSignalSpy pageJumps(m_courseware, &CCoursewareWidget::sigPptSwitchPage);
        QSignalSpy pageTotals(m_courseware, &CCoursewareWidget::sigYqlPageNoGet);
        // Starts before the send, since the log line about the drop is the sign that the panel has
        // dealt with the message. The checks for nothing sent would mean little before that.
        YqLogCapture log;
        if (withCallback)
            pageSendsWithCallback(target->webView(), kind, method, data, QStringLiteral("uuid-bad"));
        else
            pageSends(target->webView(), kind, method, data);
        QTRY_VERIFY_WITH_TIMEOUT(log.anyContains(QStringLiteral("dropped")), 5000);
        QCOMPARE(sentToRoomWithin(300), QStringList());
        QCOMPARE(m_services.calls, QStringList());
        QCOMPARE(pageLog(target->webView()), QStringList());
        QCOMPARE(target->callbackEvents(), listBefore);
        // Counts cannot be negative, so a sum of 0 means neither signal was raised.
        QCOMPARE(pageJumps.count() + pageTotals.count(), 0);
    }
};

YQ_WEBENGINE_TEST_MAIN(LobbyProtocolTest)
#include "lobby_protocol_test.moc"
