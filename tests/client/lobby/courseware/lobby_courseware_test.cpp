// The courseware panel with a real page and the room server: its method table, the whiteboard
// relay with and without acknowledgement, the YQL question, exam and self-study state it keeps,
// the messages it sends the page, and the area it reports to the observers.
#include "CBlackBoardManager.h"
#include "CCoursewareWidget.h"
#include "CSocketControl.h"
#include "CWebViewRectManager.h"
#include "CWebViewRectObserver.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace LobbyTest;

namespace {
// Keeps each reported rectangle in order, so a test can look at the latest one or prove that none
// came. The manager is given a plain pointer to it, so it has to be unregistered before it goes
// out of scope.
class AreaObserver : public CWebViewRectObserver
{
public:
    QList<QRect> areas;
    void coursewareChangeRect(const QRect& rect) override { areas << rect; }
};

const QString kQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("dovivav_socket");
} // namespace

// Two panels share the core, the services and the window: m_panel is connected to the room and
// m_recording is not. Many tests send the same kind of message to one or both and compare what
// reaches the room, the services, the signals and the page log.
class LobbyCoursewareTest : public QObject
{
    Q_OBJECT

private:
    WebEngineTest::PageServer m_pages;
    Room m_room;
    RecordingServices m_services;
    QWidget m_window;
    CCoursewareWidget* m_panel = nullptr;
    CCoursewareWidget* m_recording = nullptr; // without the room

    CYqYavWebView* view() const { return m_panel->webView(); }
    // A null panel stands for m_panel, because a default argument cannot name a non-static member.
    void send(const QString& method, const QString& data, CCoursewareWidget* panel = nullptr)
    {
        pageSends((panel ? panel : m_panel)->webView(), kQt, method, data);
        settle((panel ? panel : m_panel)->webView());
    }

private slots:
    void initTestCase()
    {
        prepareCore(QStringLiteral("TEACHER"));
        QString why;
        QVERIFY2(m_room.start(&why), qPrintable(why));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        CClassroomServices::install(&m_services);
        CYqYavCore::instance()->classroomWindow = &m_window;
        m_window.resize(1100, 700);
        m_panel = new CCoursewareWidget(800, 450, true, &m_window);
        // The third argument is what separates the two panels: true joins the panel to the room,
        // false leaves it without.
        m_recording = new CCoursewareWidget(300, 200, false, &m_window);
        // Placed at the lower right corner of the 800x450 main panel, so the two do not overlap;
        // 800 + 300 just fills the window's width of 1100.
        m_recording->move(800, 450);
        m_window.show();
        QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/room-server/courseware.html")));
        QVERIFY(loadPanelPage(m_recording->webView(), m_pages, QStringLiteral("/room-server/recording.html")));
    }

    void init()
    {
        clearPageLog(view());
        clearPageLog(m_recording->webView());
        m_room.clear();
        m_services.calls.clear();
        m_services.randomSelectionRunning = m_services.competitiveAnswerRunning = false;
        CYqYavCore* core = CYqYavCore::instance();
        // The tests write straight into the shared core, so its state goes back to a teacher with
        // no exam, no question and no lesson progress. The whiteboardNoCb switch is not reset; a
        // test that depends on it must set it itself.
        core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
        core->examState = ClassroomExamState();
        core->yqlBlankQuestion = YqlBlankQuestion();
        core->coursewareState = CoursewareState();
        core->courseInfo.progress.clear();
        core->courseInfo.courseMark = 0;
    }

    void cleanupTestCase()
    {
        // Both panels are deleted before the services are uninstalled and the room is stopped, so
        // neither outlives what it uses.
        delete m_panel;
        delete m_recording;
        CClassroomServices::install(nullptr);
        m_room.stop();
    }

    // The page counts from zero and the signal from one: pageNo 0 gives 1 and pageNo 7 gives 8. A
    // message without pageNo gives no signal, so three messages produce two.
    void pageJumpIsOneBased()
    {
        QSignalSpy jumps(m_panel, &CCoursewareWidget::sigPptSwitchPage);
        send(QStringLiteral("pptSwitchPage"), QStringLiteral(R"({"pageNo":0})"));
        send(QStringLiteral("pptSwitchPage"), QStringLiteral(R"({"pageNo":7})"));
        send(QStringLiteral("pptSwitchPage"), QStringLiteral(R"({"page":3})"));
        QTRY_COMPARE(jumps.count(), 2);
        QCOMPARE(jumps.at(0).at(0).toInt(), 1);
        QCOMPARE(jumps.at(1).at(0).toInt(), 8);
    }

    void pageTotalsReachTheCoursewareEntries()
    {
        // A reference into the core, not a copy, so the checks below see what the panel writes.
        QVector<CourseWareYql>& entries = CYqYavCore::instance()->coursewareState.yqlCoursewares;
        entries.resize(3);
        entries[0].stuCoursewareId = 12;
        entries[1].stuCoursewareId = 0;
        entries[2].stuCoursewareId = 12;
        QSignalSpy totals(m_panel, &CCoursewareWidget::sigYqlPageNoGet);
        // The id arrives as text and is matched with the numeric stuCoursewareId. Two entries have
        // the id 12 and both must get 30 pages, while entry 1 keeps its count of 1. The capital
        // letters show that this name is matched without regard to case.
        send(QStringLiteral("YQLCOURSEPAGETOTALDETAILINFO"), QStringLiteral(R"({"id":"12","totalPage":30})"));
        QTRY_COMPARE(totals.count(), 1);
        QCOMPARE(totals.at(0).at(0).toInt(), 30);
        QCOMPARE(entries[0].pageCount, 30);
        QCOMPARE(entries[1].pageCount, 1);
        QCOMPARE(entries[2].pageCount, 30);
        // An unknown id is still announced by the signal, but no entry changes.
        send(QStringLiteral("yqlCoursePageTotalDetailInfo"), QStringLiteral(R"({"id":"99","totalPage":4})"));
        QTRY_COMPARE(totals.count(), 2);
        QCOMPARE(entries[0].pageCount, 30);
        // Without totalPage there is neither a signal nor a change.
        send(QStringLiteral("yqlCoursePageTotalDetailInfo"), QStringLiteral(R"({"id":"12"})"));
        QCOMPARE(totals.count(), 2);
    }

    void defaultCourseAsksTheRoomOrTheRecordingRoom()
    {
        QSignalSpy palette(m_panel, &CCoursewareWidget::sigGetCurrentPalettMsg);
        // With the room, the request becomes a current_whiteboard_data event with empty arguments,
        // and the palette is asked for its message once.
        send(QStringLiteral("GETDEFAULTCOURSE"), QString());
        QVERIFY(m_room.waitForEvents(1));
        const QString expected = R"({"args":[],"name":"current_whiteboard_data"})";
        QCOMPARE(m_room.events().at(0), expected);
        QCOMPARE(palette.count(), 1);

        // Both signals write to one list, so their order is checked too: without the room, the
        // default course has to be loaded before the palette message is requested.
        QStringList order;
        connect(m_recording, &CCoursewareWidget::sigLoadDefaultCourse, this, [&] { order << "loadDefaultCourse"; });
        connect(m_recording, &CCoursewareWidget::sigGetCurrentPalettMsg, this, [&] { order << "paletteMessage"; });
        send(QStringLiteral("getDefaultCourse"), QString(), m_recording);
        QTRY_COMPARE(order, (QStringList{"loadDefaultCourse", "paletteMessage"}));
        QVERIFY(CYqYavCore::instance()->coursewareState.defaultCourseLoaded);
        QTest::qWait(200);
        // The count is still 1 from the first panel's request, so the recording panel sent nothing
        // to the room.
        QCOMPARE(m_room.events().size(), 1);
        // The lambdas hold a reference to the local list. If they stayed connected, a later signal
        // from m_recording would write to a list that no longer exists.
        disconnect(m_recording, nullptr, this, nullptr);
    }

    void playersOpenWithThePageAsParent()
    {
        send(QStringLiteral("openPlayer"), QStringLiteral("{\"url\":\"https://v.example/1.mp4\"}"));
        send(QStringLiteral("closePlayer"), QStringLiteral(R"({"id":1})"));
        send(QStringLiteral("start_micro_lesson_player"), QStringLiteral(R"({"m":2})"));
        send(QStringLiteral("end_micro_lesson_player"), QString());
        // The payload must arrive as the page wrote it. The two opening calls also record the
        // view, the closing ones do not, and endMicroLesson carries no data at all.
        const QStringList expected{"openPlayer {\"url\":\"https://v.example/1.mp4\"} view", R"(closePlayer {"id":1})",
                                   R"(startMicroLesson {"m":2} view)", "endMicroLesson"};
        QTRY_COMPARE(m_services.calls, expected);
    }

    void noCallbackSwitch_data()
    {
        QTest::addColumn<bool>("whiteboardNoCb");
        QTest::addColumn<int>("withoutCallback");
        QTest::addColumn<bool>("acknowledged");
        // The acknowledgement is left out only when both conditions hold: the server switch is on
        // and the page says it needs none. Each of the other rows breaks one of the two.
        QTest::newRow("switch off, page needs no ack") << false << 1 << true;
        QTest::newRow("switch on, page needs no ack") << true << 1 << false;
        QTest::newRow("switch on, page wants the ack") << true << 0 << true;
    }

    void noCallbackSwitch()
    {
        QFETCH(bool, whiteboardNoCb);
        QFETCH(int, withoutCallback);
        QFETCH(bool, acknowledged);
        CYqYavCore::instance()->appConfig.serverAppConfig.whiteboardNoCb = whiteboardNoCb;
        // Gives each row its own event name, for example draw_shape_switch_off__page_needs_no_ack.
        // init() does not empty callbackEvents(), so with a shared name an entry from one row
        // could decide the result of another.
        const QString event = QStringLiteral("draw_shape_%1").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', '_');
        pageSendsWithCallback(view(), kSocket, event, QStringLiteral(R"([{"shape":"circle"}])"),
                              QStringLiteral("uuid-shape"), withoutCallback);
        QVERIFY(m_room.waitForEvents(1));
        const QString expected = QStringLiteral(R"({"args":[{"shape":"circle"}],"name":"%1"})").arg(event);
        // The event itself must reach the room in the same form in each row; the switch affects
        // only the answer.
        QCOMPARE(m_room.events().at(0), expected);
        QCOMPARE(m_panel->callbackEvents().contains(event), acknowledged);
        if (acknowledged) {
            QVERIFY(waitForPageLog(view(), 1, 10000));
            QVERIFY2(pageLog(view()).at(0).contains(QLatin1String("\"uuid\": \"uuid-shape\"")), qPrintable(pageLog(view()).at(0)));
        } else {
            // Nothing is expected here, so there is no condition to poll for; the pause gives a
            // stray answer time to show up.
            QTest::qWait(300);
            QCOMPARE(pageLog(view()), QStringList());
        }
    }

    void plainWhiteboardRelayAndRoomEvents()
    {
        // The page's JSON array becomes the args of the room event. Although no callback was
        // given, the room's answer still comes back to the page, as an ordinary dovivav_socket
        // message.
        pageSends(view(), kSocket, QStringLiteral("laser_pointer"), QStringLiteral("[1,2]"));
        QVERIFY(m_room.waitForEvents(1));
        const QString expected = R"({"args":[1,2],"name":"laser_pointer"})";
        QCOMPARE(m_room.events().at(0), expected);
        QVERIFY(waitForPageLog(view(), 1, 10000));
        QVERIFY(pageLog(view()).at(0).startsWith(QLatin1String("js dovivav_socket ")));
        // Removes that answer so the next wait can only be satisfied by the event the room sends
        // on its own.
        clearPageLog(view());
        m_room.emitToClient(QStringLiteral("whiteboard_data"), QStringLiteral(R"([{"from":"t","stroke":[9]}])"));
        QVERIFY(waitForPageLog(view(), 1, 10000));
        QCOMPARE(pageLogNamed(view(), QStringLiteral("whiteboard_data")).size(), 1);
        // Nothing reaches the panel without the room.
        QCOMPARE(pageLog(m_recording->webView()), QStringList());
        pageSends(m_recording->webView(), kSocket, QStringLiteral("laser_pointer"), QStringLiteral("[3]"));
        settle(m_recording->webView());
        QTest::qWait(300);
        QCOMPARE(m_room.events().size(), 1);
    }

    void examActionsWithoutTheRoom()
    {
        QSignalSpy actions(m_recording, &CCoursewareWidget::sigClassroomExamAction);
        // The switch is on, so the last argument decides about the callback: doorexam_submit goes
        // without one, while doorexam_open and draw_line ask for one.
        CYqYavCore::instance()->appConfig.serverAppConfig.whiteboardNoCb = true;
        pageSendsWithCallback(m_recording->webView(), kSocket, QStringLiteral("doorexam_submit"), QStringLiteral("[]"),
                              QStringLiteral("uuid-exam"), 1);
        pageSendsWithCallback(m_recording->webView(), kSocket, QStringLiteral("doorexam_open"), QStringLiteral("[]"),
                              QStringLiteral("uuid-exam-2"), 0);
        pageSendsWithCallback(m_recording->webView(), kSocket, QStringLiteral("draw_line"), QStringLiteral("[]"),
                              QStringLiteral("uuid-line"), 0);
        settle(m_recording->webView());
        // Without the room, the exam events are turned into a signal with the event name and the
        // uuid. draw_line is no exam event and gives no signal, so three messages lead to two.
        QTRY_COMPARE(actions.count(), 2);
        QCOMPARE(actions.at(0), (QList<QVariant>{"doorexam_submit", "uuid-exam"}));
        // The whole list is compared, so no earlier test may leave a callback event on
        // m_recording. draw_line is missing from it even though it asked for a callback.
        QCOMPARE(m_recording->callbackEvents(), QStringList{"doorexam_open"});
        QTest::qWait(300);
        QCOMPARE(m_room.events(), QStringList());
    }

    void selfStudyMode_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("calls");
        // The payload mentions both modes, but only the micro lesson may be set, so the order in
        // which the modes are tested matters.
        QTest::newRow("micro lesson wins over exam") << "studyroom_mode_stu_begin" << R"([{"mode":"micro_lesson","next":"exam"}])"
                                                     << QStringList{"setInMicroLesson 1"};
        QTest::newRow("exam stops, any case") << "STUDYROOM_MODE_STU_STOP" << R"([{"mode":"exam"}])" << QStringList();
        QTest::newRow("exam stops") << "studyroom_mode_stu_stop" << R"([{"mode":"exam"}])"
                                    << QStringList{"setInSelfStudyRoomExaming 0"};
        // The name has the right prefix but is neither begin nor stop, so the mode stays as it
        // was.
        QTest::newRow("other mode event") << "studyroom_mode_stu_other" << R"([{"mode":"exam"}])" << QStringList();
    }

    void selfStudyMode()
    {
        QFETCH(QString, event);
        QFETCH(QString, data);
        QFETCH(QStringList, calls);
        // Sent without acknowledgement, it still updates the mode.
        CYqYavCore::instance()->appConfig.serverAppConfig.whiteboardNoCb = true;
        pageSendsWithCallback(view(), kSocket, event, data, QStringLiteral("uuid-mode"), 1);
        // The calls are compared once, without polling, so the panel must have set the mode by the
        // time the room has received the event.
        QVERIFY(m_room.waitForEvents(1));
        // Contains "studyroom_mode_stu" with case: the capital name is relayed but sets nothing.
        QCOMPARE(m_services.calls, calls);
    }

    void studyModeFromTheBasicInfoAnswer()
    {
        CSocketControl* room = CSocketControl::instance();
        const QString answer = QStringLiteral(R"({"data":{"stuCurrentMode":"MICRO_LESSON"}})");
        // Plain form: the page never asked with a callback.
        emit room->sigWhiteboardDataAck(QStringLiteral("studyroom_get_basic_info"), answer, QString());
        QTest::qWait(100);
        QCOMPARE(m_services.calls, QStringList());
        // With the switch off, the request is entered in callbackEvents(). The test waits for that
        // entry before it emits any answer with a uuid.
        CYqYavCore::instance()->appConfig.serverAppConfig.whiteboardNoCb = false;
        pageSendsWithCallback(view(), kSocket, QStringLiteral("studyroom_get_basic_info"), QStringLiteral("[]"),
                              QStringLiteral("uuid-info"), 0);
        QVERIFY(m_room.waitForEvents(1));
        QTRY_VERIFY(m_panel->callbackEvents().contains(QStringLiteral("studyroom_get_basic_info")));
        // Drops the calls recorded so far, so that the comparison below is about the answers
        // emitted here.
        m_services.calls.clear();
        emit room->sigWhiteboardDataAck(QStringLiteral("studyroom_get_basic_info"), answer, QStringLiteral("uuid-info"));
        emit room->sigWhiteboardDataAck(QStringLiteral("studyroom_get_basic_info"),
                                        QStringLiteral(R"({"data":{"stuCurrentMode":"non"}})"), QStringLiteral("u"));
        emit room->sigWhiteboardDataAck(QStringLiteral("studyroom_get_basic_info"),
                                        QStringLiteral(R"({"data":{"stuCurrentMode":3}})"), QStringLiteral("u"));
        // The first answer switches the micro lesson on. "non" switches both modes off, the exam
        // first, and the number 3 is ignored because it is not text. The second answer counts
        // although its uuid "u" is not the one the page sent.
        QCOMPARE(m_services.calls, (QStringList{"setInMicroLesson 1", "setInSelfStudyRoomExaming 0", "setInMicroLesson 0"}));
    }

    void studentAnswers_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("code134");
        // Type 3 marks the question as being answered and also sends a signal response; type 2 in
        // the next row does only the first.
        QTest::newRow("type 3") << R"({"questionId":"q1","questionTypeId":3,"rightAnswer":"A","answerStr":"B"})" << true << true;
        QTest::newRow("type 2") << R"({"questionId":"q1","questionTypeId":2})" << true << false;
        QTest::newRow("history") << R"({"questionId":"q1","isHistroy":true,"questionTypeId":3})" << false << false;
        QTest::newRow("empty id") << R"({"questionId":"","questionTypeId":3})" << false << false;
        // A numeric id is rejected, not converted to "7", so nothing is stored.
        QTest::newRow("id of the wrong type") << R"({"questionId":7,"questionTypeId":3})" << false << false;
        QTest::newRow("not an object") << R"(["q1"])" << false << false;
    }

    void studentAnswers()
    {
        QFETCH(QString, data);
        QFETCH(bool, done);
        QFETCH(bool, code134);
        QSignalSpy responses(CSocketControl::instance(), &CSocketControl::sigSignalResponse);
        send(QStringLiteral("STUDENTYQLQUESTIONDONE"), data);
        const YqlBlankQuestion& question = CYqYavCore::instance()->yqlBlankQuestion;
        QTRY_COMPARE(question.answering, done);
        QTest::qWait(50);
        // Checked again after the pause because the polled comparison above passes at once in the
        // rows that expect false, before a late change could appear.
        QCOMPARE(question.answering, done);
        QCOMPARE(question.questionId, done ? QStringLiteral("q1") : QString());
        // Other events may come through the same signal, so the responses are counted by type
        // instead of comparing the spy's total.
        int code134Count = 0;
        for (const QList<QVariant>& response : responses)
            code134Count += response.at(0).value<SignalEventType>() == SE_STUDENT_YQL_QUESTION_DONE;
        QCOMPARE(code134Count, code134 ? 1 : 0);
        if (code134)
            QCOMPARE(question.rightAnswer + question.answerStr, QStringLiteral("AB"));
    }

    void teacherQuestionStartAndClose()
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
        core->courseInfo.courseMark = 2; // small lesson
        // Old values are planted so that the reset can be seen: after a start with an empty object
        // the id is empty, the type is 1 and answering is false.
        core->yqlBlankQuestion.answering = true;
        core->yqlBlankQuestion.questionId = QStringLiteral("old");
        QSignalSpy closeRank(m_panel, &CCoursewareWidget::sigCloseAnswerRank);
        send(QStringLiteral("teaherYqlQuestionStart"), QStringLiteral("{}"));
        QTRY_COMPARE(closeRank.count(), 1);
        const YqlBlankQuestion& question = core->yqlBlankQuestion;
        QCOMPARE(question.answering, false);
        QCOMPARE(question.correctShown, true);
        QCOMPARE(question.questionTypeId, 1);
        QCOMPARE(question.questionId, QString());
        // A start from the history takes its type and id from the message. The id q9 is then what
        // the close messages below are compared with.
        send(QStringLiteral("teaherYqlQuestionStart"), QStringLiteral(R"({"isHistroy":true,"questionTypeId":4,"questionId":"q9"})"));
        QTRY_COMPARE(question.questionId, QStringLiteral("q9"));
        QCOMPARE(question.questionTypeId, 4);
        QCOMPARE(closeRank.count(), 1); // a history start never closes the ranking

        // Closing the stored question turns history on; closing one with a different id turns it
        // off.
        send(QStringLiteral("TEAHERYQLQUESTIONCLOSE"), QStringLiteral(R"({"questionId":"q9"})"));
        QTRY_COMPARE(question.history, true);
        send(QStringLiteral("teaherYqlQuestionClose"), QStringLiteral(R"({"questionId":"other"})"));
        QTRY_COMPARE(question.history, false);
        // Set to true first because an empty id must change nothing. If it were treated as just
        // another id, the flag would fall to false as in the step before.
        core->yqlBlankQuestion.history = true;
        send(QStringLiteral("teaherYqlQuestionClose"), QStringLiteral(R"({"questionId":""})"));
        QTest::qWait(100);
        QCOMPARE(question.history, true);
    }

    void pendingAnswerAndScreenshot_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("pendingData");
        QTest::addColumn<bool>("armed");
        // The question object sits at data[4][1]; the four numbers before it are filler. The two
        // payloads differ only in questionTypeName, so that field alone decides whether the
        // screenshot is armed.
        const QString fill = R"({"state":true,"data":[0,1,2,3,[0,{"questionId":"q5","questionTypeName":"填空题"}]]})";
        const QString choice = R"({"state":true,"data":[0,1,2,3,[0,{"questionId":"q5","questionTypeName":"单选题"}]]})";
        // Only the pending flag is cleared; the stored answer data stays "old".
        QTest::newRow("state false clears") << R"({"state":false,"data":[1]})" << false << "old" << false;
        // An empty array still counts as data: it replaces the stored text with "[]". A missing
        // array, as in the next row, leaves everything as it was.
        QTest::newRow("empty array is pending") << R"({"state":true,"data":[]})" << true << "[]" << false;
        QTest::newRow("no array changes nothing") << R"({"state":true})" << true << "old" << false;
        QTest::newRow("fill-in question disarms") << fill << true << R"([0,1,2,3,[0,{"questionId":"q5","questionTypeName":"填空题"}]])" << false;
        QTest::newRow("choice question arms") << choice << true << R"([0,1,2,3,[0,{"questionId":"q5","questionTypeName":"单选题"}]])" << true;
        QTest::newRow("state of the wrong type") << R"({"state":"yes","data":[]})" << true << "old" << false;
    }

    void pendingAnswerAndScreenshot()
    {
        QFETCH(QString, data);
        QFETCH(bool, pending);
        QFETCH(QString, pendingData);
        QFETCH(bool, armed);
        CoursewareState& state = CYqYavCore::instance()->coursewareState;
        // The starting values make an ignored message recognisable: it leaves pending at true and
        // the data at "old".
        state.yqlAnswerPending = true;
        state.yqlAnswerData = QStringLiteral("old");
        state.yqlQuestionOpen = false;
        send(QStringLiteral("yqlIsDoAnswer"), data);
        QTest::qWait(50);
        QCOMPARE(state.yqlAnswerPending, pending);
        QCOMPARE(state.yqlAnswerData, pendingData);
        QCOMPARE(state.yqlQuestionOpen, armed);
        if (armed)
            QCOMPARE(state.yqlQuestionId, QStringLiteral("q5"));
    }

    void examStatesAndTheReaction()
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.progress = QStringLiteral("IN_LESSON"); // the teacher holds the class
        // Both activities are reported as running, so that the start of the exam has something to
        // close.
        m_services.randomSelectionRunning = m_services.competitiveAnswerRunning = true;
        QSignalSpy changes(m_panel, &CCoursewareWidget::sigClassroomExamStatusChanged);
        // The flag tells the three states apart: completed sets status 2 and keeps it, while start
        // (status 1) and end (status 3) clear it. That is why it is set again before the end
        // message.
        core->examState.onReOpen = true;
        send(QStringLiteral("doorexam_completed"), QString());
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(core->examState.status, 2);
        QCOMPARE(core->examState.onReOpen, true);
        QTest::qWait(200);
        QCOMPARE(m_room.events(), QStringList()); // no exam running: nothing closed
        send(QStringLiteral("doorexam_start"), QString());
        QTRY_COMPARE(changes.count(), 2);
        QCOMPARE(core->examState.status, 1);
        QCOMPARE(core->examState.onReOpen, false);
        // The start closes both running activities through the room, the random selection first;
        // the comparison below fixes that order.
        QVERIFY(m_room.waitForEvents(2));
        const QStringList closed{R"({"args":[],"name":"selector_close"})",
                                 R"({"args":[],"name":"competitive_answer_closed"})"};
        QCOMPARE(m_room.events(), closed);
        core->examState.onReOpen = true;
        send(QStringLiteral("doorexam_end"), QString());
        QTRY_COMPARE(changes.count(), 3);
        QCOMPARE(core->examState.status, 3);
        QCOMPARE(core->examState.onReOpen, false);
        send(QStringLiteral("DOOREXAM_START"), QString()); // exact names only
        QTest::qWait(100);
        QCOMPARE(changes.count(), 3);
    }

    void roomsAndExamFlags()
    {
        QSignalSpy studyRoom(m_panel, &CCoursewareWidget::sigSelfStudyRoomStatusChanged);
        send(QStringLiteral("isDoorExaming"), QStringLiteral(R"({"data":true})"));
        // Without the data field the message is ignored, not read as false, so only one
        // setInExaming call is expected.
        send(QStringLiteral("isDoorExaming"), QStringLiteral("{}"));
        send(QStringLiteral("ENDSELFSTUDYROOM"), QStringLiteral(R"({"studyRoomId":5})"));
        send(QStringLiteral("closeSelfStudyRoom"), QStringLiteral(R"({"studyRoomId":6})"));
        send(QStringLiteral("closeSelfStudyRoom"), QStringLiteral(R"({"other":6})"));
        QTRY_COMPARE(m_services.calls, (QStringList{"setInExaming 1", "endSelfStudyRoom 5", "closeSelfStudyRoomUI 6"}));
        // Ending and closing a study room each report false once. The last message has no
        // studyRoomId and causes neither a call nor a signal.
        QCOMPARE(studyRoom.count(), 2);
        QCOMPARE(studyRoom.at(0).at(0).toBool(), false);
    }

    void messagesToThePage()
    {
        QSignalSpy tools(CBlackBoardManager::instance(), &CBlackBoardManager::sigSwitchBlackBoardTool);
        m_panel->lssueExamPaper(QString()); // nothing for an empty id
        m_panel->lssueExamPaper(QStringLiteral("4021"));
        m_panel->endYqlQuestion();
        m_panel->startSelfStudyRoom(5, 0, 0);
        // A palette message has two receivers: it goes to the page, and the blackboard manager
        // passes it on as a tool signal with the same two values.
        m_panel->onSendPaletteMessage(QStringLiteral("PALETTE_EVENT"), QStringLiteral(R"({"tool":"pen"})"));
        m_panel->onSendJsMessageToWebView(QStringLiteral("COURSE_EVENT"), QStringLiteral(R"({"page":2})"));
        // Six calls give five log entries, because the empty exam id sends nothing.
        QVERIFY(waitForPageLog(view(), 5));
        QCOMPARE(tools.count(), 1);
        // Stored in a variable first because the preprocessor would split a braced list at its
        // comma inside the macro call.
        const QList<QVariant> tool{"PALETTE_EVENT", R"({"tool":"pen"})"};
        QCOMPARE(tools.at(0), tool);
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("courseware-messages"), pageLog(view()), &why), qPrintable(why));
    }

    // Previously a course event sent while the page was still loading was dropped, and the page
    // showed no first page until the teacher turned one.
    void courseEventSentWhileThePageLoadsArrives()
    {
        m_pages.setPage(QStringLiteral("/room-server/courseware-late.html"), panelPage());
        // A panel of its own is needed, since the shared ones finished loading in initTestCase().
        CCoursewareWidget panel(300, 200, false, &m_window);
        panel.show();
        panel.navigateToUrl(m_pages.url(QStringLiteral("/room-server/courseware-late.html")));
        // Sent straight after the navigation, with no return to the event loop, so the page cannot
        // be ready yet. Both messages have to be held until it is.
        panel.onSendJsMessageToWebView(QStringLiteral("COURSE_EVENT"), QStringLiteral(R"({"page":1})"));
        panel.onSendJsMessageToWebView(QStringLiteral("lessonStateChange"), QStringLiteral(R"({"state":1})"));
        QVERIFY(waitForPageLog(panel.webView(), 2));
        const QStringList log = pageLog(panel.webView());
        // Index 0 must be the course event, so the held messages keep their order. The quotes are
        // matched with backslashes because the JSON appears in the log as text inside a string.
        QVERIFY2(log.at(0).contains(QLatin1String("COURSE_EVENT")) && log.at(0).contains(QLatin1String("\\\"page\\\":1")),
                 qPrintable(log.join('\n')));
        QVERIFY2(log.at(1).contains(QLatin1String("lessonStateChange")), qPrintable(log.join('\n')));
    }

    void areaGoesToTheObservers()
    {
        AreaObserver observer;
        CWebViewRectManager::instance()->registerObserver(&observer);
        m_panel->move(20, 30);
        QTRY_VERIFY(!observer.areas.isEmpty());
        // The area is reported in screen coordinates, although the panel was moved within its
        // window; the expected position is therefore mapped through m_window.
        QCOMPARE(observer.areas.last(), QRect(m_window.mapToGlobal(QPoint(20, 30)), QSize(800, 450)));
        observer.areas.clear();
        m_panel->resize(640, 360);
        QTRY_VERIFY(!observer.areas.isEmpty());
        QCOMPARE(observer.areas.last().size(), QSize(640, 360));
        // The web view has to follow the panel's new size, or the reported area would not match
        // what is on the screen.
        QCOMPARE(m_panel->webView()->size(), QSize(640, 360));
        // Moving the whole window does not move the panel inside it.
        observer.areas.clear();
        m_window.move(m_window.pos() + QPoint(15, 0));
        QTest::qWait(200);
        QCOMPARE(observer.areas, QList<QRect>());
        // The observer is a local object, so the manager must forget it before the function
        // returns.
        CWebViewRectManager::instance()->unregisterObserver(&observer);
        if (!qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT")) {
            pageSends(view(), kQt, QStringLiteral("onLoadSuccess"), QString());
            QTest::qWait(1500);
            m_window.grab().save(QStringLiteral("/tmp/lobby-courseware.png"));
        }
    }
};

// Starts the tests in the order in which the slots are declared. The moc include has to follow
// because the Q_OBJECT class is declared in this source file.
YQ_WEBENGINE_TEST_MAIN(LobbyCoursewareTest)
#include "lobby_courseware_test.moc"
