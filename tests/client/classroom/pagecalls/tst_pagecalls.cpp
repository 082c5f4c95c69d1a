// What the classroom's pages ask of it, through what the program installs at start-up
// (CDovivavMainWindow::installAsClassroomWindow: the classroom services and the window itself) and
// the real room managers, against the scripted socket.io 2.5.1 room server:
// - the courseware page's classroom exam, self-study exam and micro lesson refuse a student's
//   group-room apply while they last, and never into the next lesson;
// - the page's end of a self-study room gives the teacher the tools and the study-room button back;
// - the chat page's voice, seat, capture, picture, red-packet and picture-switch calls, the
//   blackboard's host in the recording room and the goods box's ids reach their parts;
// - a page's no-callback whiteboard data reaches the room for a student and a teacher with the
//   server's switch on, and what the lesson left queued never reaches the next lesson's room.
#include "CBlackBoardManager.h"
#include "CBlackBoardWidget.h"
#include "CChatWidget.h"
#include "CClassroomServices.h"
#include "CCoursewareWidget.h"
#include "CCoveredMsgWidget.h"
#include "CDovivavMainWindow.h"
#include "CDovivavStudyRoomWindow.h"
#include "CGroupRoomManager.h"
#include "CPaletteWidget.h"
#include "CScreenShotManager.h"
#include "CSpecificRedPackets.h"
#include "CSocketControl.h"
#include "CSocketForwardEmitter.h"
#include "CSpuManager.h"
#include "CStudyRoomManager.h"
#include "CStudySettingMenu.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CYQScreenShot.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "ConnectTipPanel.h"
#include "ImageTool.h"
#include "SocketRecords.h"
#include "WebEngineTestSupport.h"
#include "logcapture/YqLogCapture.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QtTest>

using classroomtest::toastTexts;

namespace {

void setLesson(const QString& role)
{
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(role);
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->courseInfo.courseMark = 0;
    core->courseInfo.grindingScenario = 0;
    core->courseInfo.playType = 0;
}

QByteArray png()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const char* const kExamRefusal = "Please apply to join after completing the exam";
const char* const kStudyExamRefusal = "You could not apply to join when you are in the exam";
const char* const kMicroLessonRefusal = "You could not apply to join when you are in micro lesson";

} // namespace

// The name the classroom window lets its tests reach inside.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pageStatesRefuseTheApply_data();
    void pageStatesRefuseTheApply();
    void theNextLessonStartsFree();
    void theNextLessonsBlackboardOpens();
    void pageEndsTheSelfStudyRoom();
    void chatBlackboardAndGoodsPanelsReachTheirParts();
    void whiteboardDataStaysInItsLesson_data();
    void whiteboardDataStaysInItsLesson();

private:
    // A window of the own user in that role; courseMark 4 and @p scenario 5 make a self-study lesson.
    CDovivavMainWindow* make(const QString& role, int scenario = 0);
    void send(SignalEventType code, void* payload = nullptr, int status = 0, const QString& text = QString());
    QList<QJsonObject> roomRequests(const QString& name);
    QList<QJsonArray> roomRequestArgs(const QString& name);
    // The courseware page's message of kind "qt" (sendMessageToQt) or "socket" (dovivav_socket with
    // a callback), as the web view hands the page's messages on.
    void fromCoursewarePage(const QString& kind, const QString& method, const QString& data);
    // Clicks the tip panel's "Apply join" as the student does; the refusal shown, or empty when
    // the confirm box came instead (it is closed again).
    QString applyJoin();
    // The page's no-callback whiteboard data, handed to the window's courseware view as the
    // bridge does.
    bool whiteboardFromPage(CDovivavMainWindow* w, const QString& data, const QString& uuid);
    // A picture of the window without the entering cover, when pictures are asked for.
    void shoot(const char* name);

    classroomtest::RoomFixture m_room;
    QPointer<CDovivavMainWindow> m_window;
    QPointer<CDovivavStudyRoomWindow> m_recWindow;
    size_t m_mark = 0;
    int m_callback = 0;
};

void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_room.http.setReply(QStringLiteral("/pictures/one.png"), YqTestHttpServer::Reply::typed("image/png", png()));
    // What the program installs at start-up.
    CDovivavMainWindow::installAsClassroomWindow();
    QVERIFY(CClassroomServices::isInstalled());
    setLesson(QStringLiteral("STUDENT"));
    const QString notEntered = m_room.enterRoom();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

void CDovivavMainWindowTest::init()
{
    WebEngineTest::setWhiteboardSwitches(false, false);
    CYqYavCore::instance()->courseInfo.lessonId = 9;
    m_mark = m_room.server.reports().size();
}

void CDovivavMainWindowTest::cleanup()
{
    CGroupRoomManager::instance()->closeApplyConfirmMessage();
    CGroupRoomManager::instance()->closeConnectTipPanel();
    delete m_window.data();
    delete m_recWindow.data();
    CStudyRoomManager::instance()->clear();
    CGroupRoomManager::instance()->setInExaming(false);
    WebEngineTest::setWhiteboardSwitches(false, false);
    QVERIFY(classroomtest::reenterRoom());
}

CDovivavMainWindow* CDovivavMainWindowTest::make(const QString& role, int scenario)
{
    setLesson(role);
    if (scenario) {
        CYqYavCore::instance()->courseInfo.courseMark = 4;
        CYqYavCore::instance()->courseInfo.grindingScenario = scenario;
    }
    m_window = new CDovivavMainWindow();
    m_window->m_networkOnline = true;
    m_window->resize(1366, 768);
    m_window->show();
    return m_window;
}

void CDovivavMainWindowTest::send(SignalEventType code, void* payload, int status, const QString& text)
{
    m_window->onSignalResponse(code, text, status, payload);
}

QList<QJsonObject> CDovivavMainWindowTest::roomRequests(const QString& name)
{
    return classroomtest::roomRequestsSince(m_room.server, m_mark, name);
}

QList<QJsonArray> CDovivavMainWindowTest::roomRequestArgs(const QString& name)
{
    QList<QJsonArray> found;
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i) {
        if (reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request")
            && reports[i].value(QStringLiteral("name")).toString() == name)
            found << reports[i].value(QStringLiteral("args")).toArray();
    }
    return found;
}

void CDovivavMainWindowTest::fromCoursewarePage(const QString& kind, const QString& method, const QString& data)
{
    CYqYavWebView* page = m_window->m_coursewareWidget->webView();
    if (kind == QLatin1String("qt"))
        emit page->sigReceivedWebViewMessage(QStringLiteral("sendMessageToQt"), method, data);
    else
        emit page->sigReceivedWebViewMessageWithCallback(QStringLiteral("dovivav_socket"), method, data,
                                                         QStringLiteral("cb-%1").arg(++m_callback), 0);
}

QString CDovivavMainWindowTest::applyJoin()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    m_window->showConnectTipPanel(true);
    ConnectTipPanel* tip = rooms->connectTipPanel();
    if (!tip || !tip->joinButton()->isEnabled())
        return QStringLiteral("(no tip panel to apply by)");
    classroomtest::markToasts(m_window);
    tip->joinButton()->click();
    const QStringList toasts = classroomtest::newToastTexts(m_window);
    if (rooms->applyConfirmMessage()) {
        rooms->closeApplyConfirmMessage();
        return toasts.isEmpty() ? QString() : QStringLiteral("(the box and a toast) ") + toasts.join(QLatin1Char('|'));
    }
    return toasts.isEmpty() ? QStringLiteral("(neither the box nor a toast)") : toasts.join(QLatin1Char('|'));
}

bool CDovivavMainWindowTest::whiteboardFromPage(CDovivavMainWindow* w, const QString& data, const QString& uuid)
{
    return QMetaObject::invokeMethod(w->m_coursewareWidget->webView(), "onReceivedWebViewMessageWithCallback", Qt::DirectConnection,
                                     Q_ARG(QString, QStringLiteral("dovivav_socket")), Q_ARG(QString, QStringLiteral("whiteboard_data")),
                                     Q_ARG(QString, data), Q_ARG(QString, uuid), Q_ARG(int, 1));
}

void CDovivavMainWindowTest::shoot(const char* name)
{
    if (qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS"))
        return;
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    QTest::qWait(400);
    classroomtest::shootScreen(m_window, name);
}

// ---- the courseware page's room calls ---------------------------------------------------------

// A state the page reports refuses the apply with its own text while it lasts; its end lets the
// student apply again. Each row: how the state begins and how it ends, as the page (or the
// room's answer to the page's request) reports them.
void CDovivavMainWindowTest::pageStatesRefuseTheApply_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("endMethod");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("roomAnswer"); // the room's answers to begin and end, when the state comes from them
    QTest::addColumn<QString>("endAnswer");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("classroom exam") << "qt" << "isDoorExaming" << R"({"data":true})" << "isDoorExaming" << R"({"data":false})"
                                    << "" << "" << kExamRefusal;
    QTest::newRow("self-study exam") << "socket" << "studyroom_mode_stu_begin" << R"([{"studyRoomId":5,"mode":"exam"}])"
                                     << "studyroom_mode_stu_stop" << R"([{"studyRoomId":5,"mode":"exam"}])" << "" << ""
                                     << kStudyExamRefusal;
    QTest::newRow("micro lesson") << "socket" << "studyroom_mode_stu_begin" << R"([{"studyRoomId":5,"mode":"micro_lesson"}])"
                                  << "studyroom_mode_stu_stop" << R"([{"studyRoomId":5,"mode":"micro_lesson"}])" << "" << ""
                                  << kMicroLessonRefusal;
    QTest::newRow("the room's basic information: exam")
        << "socket" << "studyroom_get_basic_info" << R"([{"studyRoomId":5}])" << "studyroom_get_basic_info" << R"([{"studyRoomId":5}])"
        << R"({"success":true,"data":{"stuCurrentMode":"exam"}})" << R"({"success":true,"data":{"stuCurrentMode":"non"}})"
        << kStudyExamRefusal;
}

void CDovivavMainWindowTest::pageStatesRefuseTheApply()
{
    QFETCH(QString, kind);
    QFETCH(QString, method);
    QFETCH(QString, begin);
    QFETCH(QString, endMethod);
    QFETCH(QString, end);
    QFETCH(QString, roomAnswer);
    QFETCH(QString, endAnswer);
    QFETCH(QString, refusal);
    make(QStringLiteral("STUDENT"));
    QCOMPARE(applyJoin(), QString());

    const auto report = [&](const QString& name, const QString& data, const QString& answer) {
        const int before = roomRequests(name).size();
        if (!answer.isEmpty())
            QVERIFY(classroomtest::scriptRoom(m_room.server, QStringLiteral("answer %1 [%2]").arg(name, answer)));
        fromCoursewarePage(kind, name, data);
        // A page request with a callback goes to the room first.
        if (kind == QLatin1String("socket"))
            QTRY_COMPARE_WITH_TIMEOUT(roomRequests(name).size(), before + 1, 10000);
    };
    report(method, begin, roomAnswer);
    QTRY_COMPARE_WITH_TIMEOUT(applyJoin(), refusal, 10000);
    if (QByteArray(QTest::currentDataTag()) == "micro lesson")
        shoot("pagecalls-apply-refused");
    report(endMethod, end, endAnswer);
    QTRY_COMPARE_WITH_TIMEOUT(applyJoin(), QString(), 10000);
    QVERIFY(classroomtest::scriptRoom(m_room.server, QStringLiteral(R"(answer studyroom_get_basic_info [{"success":true,"data":{}}])")));
}

// A student who leaves in the page's exam is free to apply in the next lesson.
void CDovivavMainWindowTest::theNextLessonStartsFree()
{
    make(QStringLiteral("STUDENT"));
    fromCoursewarePage(QStringLiteral("qt"), QStringLiteral("isDoorExaming"), QStringLiteral(R"({"data":true})"));
    fromCoursewarePage(QStringLiteral("socket"), QStringLiteral("studyroom_mode_stu_begin"),
                       QStringLiteral(R"([{"studyRoomId":5,"mode":"micro_lesson"}])"));
    QCOMPARE(applyJoin(), QString::fromLatin1(kMicroLessonRefusal));
    m_window->quitClassroom(false, false);
    delete m_window.data();
    QVERIFY(classroomtest::reenterRoom());
    CYqYavCore::instance()->courseInfo.lessonId = 10;
    make(QStringLiteral("STUDENT"));
    QCOMPARE(applyJoin(), QString());
}

// A blackboard still open when the teacher leaves goes with its window. Previously the manager
// went on taking it for open: in a lesson whose room reports a closed blackboard the tool bar's
// blackboard button then asked the room for nothing.
void CDovivavMainWindowTest::theNextLessonsBlackboardOpens()
{
    CYqYavCore* core = CYqYavCore::instance();
    CBlackBoardManager* board = CBlackBoardManager::instance();
    make(QStringLiteral("TEACHER"));
    core->blackboardSeq = 3;
    core->blackboardPage = 0;
    core->blackboardOpened = true;
    send(SE_OPEN_FLEXIBLE_BLACKBOARD_ACK);
    QVERIFY(board->blackBoard());
    m_window->quitClassroom(false, false);
    delete m_window.data();
    QVERIFY(!board->blackBoard());
    QVERIFY(classroomtest::reenterRoom());
    m_mark = m_room.server.reports().size();

    core->courseInfo.lessonId = 10;
    make(QStringLiteral("TEACHER"));
    // The room's current activity: this lesson's blackboard 3, closed.
    core->blackboardSeq = 3;
    core->blackboardPage = 1;
    core->blackboardOpened = false;
    send(SE_CURRENT_FLEXIBLE_BLACKBOARD);
    QVERIFY(!board->blackBoard());
    CToolPanel* tools = m_window->m_paletteWidget ? m_window->m_paletteWidget->toolPanel() : nullptr;
    QVERIFY(tools && tools->button(CToolPanel::LittleBlackBoard));
    tools->button(CToolPanel::LittleBlackBoard)->click();
    QTRY_COMPARE(roomRequestArgs(QStringLiteral("open_flexible_blackboard")).size(), 1);
    QCOMPARE(roomRequestArgs(QStringLiteral("open_flexible_blackboard")).first().at(0).toObject().value(QStringLiteral("seq")).toInt(), 3);
    board->deleteLittleBlackBoard();
}

// The page ends and closes the running self-study room: the teacher's timer is back, and the
// study-room button opens the menu to view the closed room or start another.
void CDovivavMainWindowTest::pageEndsTheSelfStudyRoom()
{
    CYqYavCore* core = CYqYavCore::instance();
    make(QStringLiteral("TEACHER"), 5);
    QVERIFY(core->isSelfStudyRoom());
    CPaletteWidget* palette = m_window->m_paletteWidget;
    QVERIFY(palette && palette->toolPanel());
    CToolPanel* tools = palette->toolPanel();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    send(SE_START_STUDY_ROOM_ACK, new StartStudyRoomAck{5, 7, -1});
    QVERIFY(core->isInSelfStudyRoom());
    QVERIFY(tools->button(CToolPanel::Timer) && !tools->button(CToolPanel::Timer)->isEnabled());

    fromCoursewarePage(QStringLiteral("qt"), QStringLiteral("endSelfStudyRoom"), QStringLiteral(R"({"studyRoomId":5})"));
    QVERIFY(!core->isInSelfStudyRoom());
    QVERIFY(study->isSelfStudyRoomClose());
    fromCoursewarePage(QStringLiteral("qt"), QStringLiteral("closeSelfStudyRoom"), QStringLiteral(R"({"studyRoomId":5})"));
    QVERIFY(study->isSelfStudyRoomUIClosed());
    QVERIFY(!core->isSelfStudyRoomUIOpen());
    QVERIFY(tools->button(CToolPanel::Timer)->isEnabled());

    classroomtest::markToasts(m_window);
    CTipsButton* studyButton = tools->button(CToolPanel::StudyRoom);
    QVERIFY(studyButton);
    QVERIFY(studyButton->isEnabled());
    studyButton->click();
    QVERIFY2(classroomtest::newToastTexts(m_window).isEmpty(), qPrintable(classroomtest::newToastTexts(m_window).join('|')));
    QVERIFY(study->studySettingMenu());
    QTRY_VERIFY(study->studySettingMenu()->isVisible());
    shoot("pagecalls-study-menu");
    study->studySettingMenu()->close();
}

// ---- the chat, blackboard and goods panels ----------------------------------------------------

void CDovivavMainWindowTest::chatBlackboardAndGoodsPanelsReachTheirParts()
{
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CYqYavWebView* chat = w->m_chatWidget->webView();
    const auto fromChat = [chat](const char* method, const QString& data) {
        emit chat->sigReceivedWebViewMessage(QStringLiteral("sendMessageToQt"), QLatin1String(method), data);
    };

    // Voice and seats: the seat controller asks the room.
    fromChat("stuOnMic", QStringLiteral(R"({"id":"s1","onMic":true})"));
    QTRY_COMPARE_WITH_TIMEOUT(roomRequests(QStringLiteral("open_rt_voice")).size(), 1, 10000);
    QCOMPARE(roomRequests(QStringLiteral("open_rt_voice")).first().value(QStringLiteral("userId")).toString(), QStringLiteral("s1"));
    fromChat("stuOnMic", QStringLiteral(R"({"id":"s1","onMic":false})"));
    QTRY_COMPARE_WITH_TIMEOUT(roomRequests(QStringLiteral("close_rt_voice")).size(), 1, 10000);

    // The capture: its chat target kept, then the overlay after the page's half second.
    fromChat("chatScreenShot", QStringLiteral(R"({"role":"TUTOR","showDovivav":false})"));
    CScreenShotManager* shots = CScreenShotManager::instance();
    QCOMPARE(shots->chatTarget(), QStringLiteral("TUTOR"));
    QTRY_VERIFY_WITH_TIMEOUT(shots->screenShot() && shots->screenShot()->isVisible(), 10000);
    QTest::keyClick(shots->screenShot(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!shots->screenShot() || !shots->screenShot()->isVisible(), 10000);

    // A chat picture in the viewer.
    fromChat("previewImage", QStringLiteral(R"({"imgUrl":"%1"})").arg(m_room.http.url(QStringLiteral("/pictures/one.png"))));
    QVERIFY(shots->imageTool());
    shots->onImageToolHide();

    // A student's red packet from the chat: the pop-up over the window, the name as plain text.
    fromChat("userSendRedPacket", QStringLiteral(R"({"id":"s1","userName":"<b>Li</b>","posX":40,"posY":60})"));
    QList<CSpecificRedPackets*> packets;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<CSpecificRedPackets*>(widget))
            packets << popup;
    for (CSpecificRedPackets* popup : w->findChildren<CSpecificRedPackets*>())
        if (!packets.contains(popup))
            packets << popup;
    QCOMPARE(packets.size(), 1);
    shoot("pagecalls-red-packet");
    delete packets.first();

    // The students' picture switch: the room's acceptance is told to the teacher.
    classroomtest::markToasts(w);
    emit chat->sigReceivedWebViewMessageWithCallback(QStringLiteral("dovivav_socket"), QStringLiteral("stu_pic_chat_switch"),
                                                     QStringLiteral(R"([{"stuPicChatSwitchOn":false}])"), QStringLiteral("pic-1"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(classroomtest::newToastTexts(w), QStringList{QStringLiteral("Turning on students cannot send pictures")},
                              10000);

    // The goods box gets the presented ids.
    {
        YqLogCapture log;
        send(SE_SPU_WINDOW_SWITCH, nullptr, 1);
        send(SE_SPU_LIST, new QStringList{QStringLiteral("101"), QStringLiteral("202")});
        QVERIFY(CSpuManager::instance()->isSpuToolShown());
        QVERIFY2(!log.lines().filter(QStringLiteral("CSpuGoodsBoxWidget::updateGoodsBoxData: [101,202]")).isEmpty(),
                 qPrintable(log.lines().filter(QStringLiteral("updateGoodsBoxData")).join('\n')));
        send(SE_SPU_WINDOW_SWITCH, nullptr, 0);
    }
    delete m_window.data();

    // The recording room's blackboard opens on what it records, not over the whole window.
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.courseMark = 4;
    core->courseInfo.grindingScenario = 4;
    m_recWindow = new CDovivavStudyRoomWindow();
    m_recWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_recWindow));
    QWidget* recorded = m_recWindow->getRECNativeWidget();
    QVERIFY(recorded && recorded != m_recWindow);
    CBlackBoardManager* board = CBlackBoardManager::instance();
    board->openLocalLittleBlackBoard(true);
    QVERIFY(board->blackBoard());
    QCOMPARE(board->blackBoard()->parentWidget(), recorded);
    classroomtest::shoot(recorded, "pagecalls-rec-blackboard");
    board->deleteLittleBlackBoard();
}

// ---- whiteboard data -------------------------------------------------------------------------

void CDovivavMainWindowTest::whiteboardDataStaysInItsLesson_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("student") << "STUDENT";
    QTest::newRow("teacher") << "TEACHER";
}

// With the server's switches on, a page's no-callback whiteboard data goes through the emitter
// to the room. Data the page still hands over while its classroom is left stays out of every room:
// the next lesson's room gets only its own page's data.
void CDovivavMainWindowTest::whiteboardDataStaysInItsLesson()
{
    QFETCH(QString, role);
    WebEngineTest::setWhiteboardSwitches(true, true);
    CDovivavMainWindow* w = make(role);
    QVERIFY(whiteboardFromPage(w, QStringLiteral(R"([{"stroke":1}])"), QStringLiteral("wb-1")));
    QTRY_COMPARE_WITH_TIMEOUT(roomRequestArgs(QStringLiteral("whiteboard_data")).size(), 1, 10000);
    QCOMPARE(roomRequestArgs(QStringLiteral("whiteboard_data")).first(), (QJsonArray{QJsonObject{{QStringLiteral("stroke"), 1}}}));

    // The page's last data while the classroom is being left.
    connect(w, &CDovivavBaseWindow::sigQuitClassroom, this, [] {
        CSocketForwardEmitter::instance()->add(QStringLiteral("whiteboard_data"), QStringLiteral(R"([{"late":2}])"),
                                               QStringLiteral("wb-2"));
    });
    w->quitClassroom(false, false);
    QCOMPARE(CSocketForwardEmitter::instance()->is_running(), false);
    delete m_window.data();

    QVERIFY(classroomtest::reenterRoom());
    CYqYavCore::instance()->courseInfo.lessonId = 10;
    w = make(role);
    QVERIFY(whiteboardFromPage(w, QStringLiteral(R"([{"stroke":3}])"), QStringLiteral("wb-3")));
    QTRY_VERIFY_WITH_TIMEOUT(roomRequestArgs(QStringLiteral("whiteboard_data")).size() >= 2, 10000);
    QTest::qWait(300);
    const QList<QJsonArray> sent = roomRequestArgs(QStringLiteral("whiteboard_data"));
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last(), (QJsonArray{QJsonObject{{QStringLiteral("stroke"), 3}}}));
    QCOMPARE(CSocketForwardEmitter::instance()->queuedCount(), 0);
    w->quitClassroom(false, false);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_pagecalls.moc"
