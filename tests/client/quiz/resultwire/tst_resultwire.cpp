// The teacher's result window against a room: the first statistics request, the page requests
// that each student submission causes (with the list's sort, from page 1), "All" by time, the
// per-question tabs, End, Publish, Hide and Another, nothing from a recording room, and a page
// nobody answers ending the loading overlay. The room server grades the students' answers and
// sends the teacher the statistics; a relay stands in for the classroom's event handling.
#include "CAnswerStatisticsInfo.h"
#include "CLoadingWidget.h"
#include "CSocketControl.h"
#include "CSortIndicatorLabel.h"
#include "CYqMessageBox.h"
#include "FormAnswerResult.h"
#include "FormPartQuestionResult.h"
#include "FormQuestionNavigation.h"
#include "FormTotalQuestionResult.h"
#include "QuizRoomRelay.h"
#include "QuizTestKit.h"
#include "Uifeatures.h"
#include "WireWaits.h"
#include "sio_client.h"
#include "sio_json.h"
#include "sio_peer.h"

#include <QButtonGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

// A result page of two pages with one student.
const char* const kPageAnswer =
    R"(answer question_result_page [{"success":true,"data":{"currPageNum":1,"totalPage":2,"stuCount":3,)"
    R"("activeSubmitStuCount":1,"activeSubmitRate":33,"averCorrectRate":100,"questionStuResults":[{"userId":"s1",)"
    R"("username":"Ann","duration":12,"online":true,"submitQuestionCount":2,"individualCorrectRate":100,"resultOptions":["B"]}]}}])";

QString compact(const QJsonValue& value)
{
    // An object can be a JSON document by itself. QJsonObject keeps its keys sorted, so equal
    // objects give equal text whatever order they were sent in.
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // A QJsonDocument holds only an object or an array, so other values are wrapped in an array
    // and its brackets cut off again. The arguments [21] become "[[21]]" and then "[21]".
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// A page or statistics request's object as "seq/index[/sort/page]".
QString requestText(const QJsonObject& request)
{
    // The first argument of the request holds its fields. A page request gives text such as
    // "21/0/DURATION/1"; a statistics request has no sort and gives "21/2".
    const QJsonObject body = request.value("args").toArray().at(0).toObject();
    QString text = QStringLiteral("%1/%2").arg(body.value("seq").toInt()).arg(body.value("questionIndex").toInt());
    if (body.contains("sortType"))
        text += QStringLiteral("/%1/%2").arg(body.value("sortType").toString()).arg(body.value("pageNum").toInt());
    return text;
}

QPushButton* navigationEntry(FormAnswerResult& window, int index)
{
    // Entry 0 is "All", so an index from 1 on is also the question's number.
    return window.navigation()->findChildren<QPushButton*>(QStringLiteral("question_index")).at(index);
}

} // namespace

// The cases share one server, one connection and three students. Signals from the room are logged
// in m_codes and m_seqs, and the requests the server saw are read from m_seen on, so each case
// looks only at its own traffic.
class TestResultWire : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void firstStatisticsRequest_data();
    void firstStatisticsRequest();
    void submissionsRefreshTheWholePaper();
    void tabsOfOneQuestion();
    void buttonsOnTheWire();
    void anotherQuestionClears();
    void recordingRoomSendsNothing();
    void singleWithoutQuestionsAsksNothing();
    void unansweredPageEndsLoading();

private:
    // Starts a question set in the room and makes it the core's running question.
    int startSet(const QString& category, int count);
    // The next request named @p name sent from the last one looked at on.
    bool nextRequest(const QString& name, QJsonObject* found, int timeoutMs = 5000);
    // Whether @p name is sent within @p ms.
    bool sentWithin(const QString& name, int ms);
    // A failed QVERIFY2 leaves this helper only; the case that called it is marked failed but goes
    // on.
    void script(const QString& line) { QVERIFY2(reqtest::scriptServer(m_server, line), qPrintable(line)); }
    void submit(int student, int seq, const QString& option);
    // A window for a new compound set of two questions (its seq in @p seq), once it has asked
    // for the statistics and, on their answer, for the first page; null otherwise.
    std::unique_ptr<FormAnswerResult> openOnTheWholePaper(int* seq);
    void relay(SignalEventType code, void* payload);

    sio_peers::NodePeer m_server;
    // Each submission in the cases comes from a different one of these, numbered 0 to 2.
    sio::client m_students[3];
    // Position in the server's reports from which the next search starts. init() and startSet()
    // move it to the end to skip what came before.
    size_t m_seen = 0;
    // Every code from the room in order of arrival, errors included. Its growing size also serves
    // to tell when the room has gone quiet.
    QList<int> m_codes;
    QList<int> m_seqs;
};

void TestResultWire::initTestCase()
{
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(reqtest::startRoomServer(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("teacher"), &why),
             qPrintable(why));
    CSocketControl* facade = CSocketControl::instance();
    // In place of the classroom's event handling: results to the hub, payloads freed.
    connect(facade, &CSocketControl::sigSignalResponse, this,
            [this](SignalEventType code, const QString&, int, void* payload) { relay(code, payload); });
    connect(facade, &CSocketControl::sigGetQuestionSeq, this, [this](int seq) { m_seqs << seq; });
    // Both handlers are connected before this call, so the open event awaited next cannot slip
    // past them.
    facade->connectServer();
    QVERIFY(reqtest::waitUntil([this] { return m_codes.contains(SE_SOCKET_OPEN); }, 15000));
    for (sio::client& student : m_students)
        QVERIFY2(reqtest::connectSecondClient(student, m_server.url()), "a student's room client did not connect");
    script(QStringLiteral("quiz 300"));
    // From here on the server gives this same answer to every page request. It says page 1 of 2
    // whatever page was asked for.
    script(QString::fromLatin1(kPageAnswer));
}

void TestResultWire::cleanupTestCase()
{
    for (sio::client& student : m_students)
        student.sync_close();
    CSocketControl::instance()->quit(11);
    // Late signals are let through while the handlers and the server are still there; the server
    // stops last.
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 200);
    m_server.stop();
}

void TestResultWire::init()
{
    quiztest::setRole(quiztest::Role::Teacher);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core->courseInfo.lessonId = 7;
    core->loginInfo.selfInfo.userId = QStringLiteral("teacher");
    core->loginInfo.accessToken = QStringLiteral("token");
    // Requests left over from the case before are skipped.
    m_seen = m_server.reports().size();
}

void TestResultWire::relay(SignalEventType code, void* payload)
{
    // Logged before anything else, so the waits on m_codes see every code, including those whose
    // payload is passed on.
    m_codes << code;
    // A true result means the payload has been dealt with, so it must not be touched again here.
    if (quiztest::relayResultRecords(code, payload))
        return;
    // The code alone tells the type behind the void pointer. It has to be cast back to that type
    // before delete, so a new code with a payload needs its own case here.
    switch (code) {
    case SE_START_QUESTION_EVENT:
    case SE_PUBLISH_QUESTION_ANSWER_EVENT:
        delete static_cast<QuestionInfo*>(payload);
        break;
    case SE_END_QUESTION_EVENT:
    case SE_HIDE_QUESTION_ANSWER_EVENT:
        delete static_cast<int*>(payload);
        break;
    // An unknown payload cannot be deleted without its type, so it is reported instead.
    default:
        if (payload)
            qWarning() << "result" << code << "with a payload nobody frees";
        break;
    }
}

int TestResultWire::startSet(const QString& category, int count)
{
    QuestionInfo info;
    info.category = category;
    const QStringList options{"A", "B", "C", "D"};
    // Indexes count from 1, and the right option moves along by one: question 1 has "B", question
    // 2 has "C", and question 4 wraps round to "A".
    for (int i = 0; i < count; ++i)
        info.questionInfos << quiztest::question(i + 1, options, {options.at((i + 1) % 4)});
    // The size is compared and not the last value, because the seq of an earlier set is still in
    // the list. On a timeout the result is -1, which callers reject by asking for more than 0.
    const int before = m_seqs.size();
    CSocketControl::instance()->startQuestion(info);
    if (!reqtest::waitUntil([this, before] { return m_seqs.size() > before; }, 5000))
        return -1;
    const int seq = m_seqs.last();
    // Makes the core's running question match the seq the room gave out, since the window takes
    // its question from the core.
    quiztest::setQuestion(category, seq, count);
    // The set's own broadcast reaches the teacher too.
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 100);
    // Moved on only after the quiet spell, so reports caused by the start itself are not taken for
    // the window's requests.
    m_seen = m_server.reports().size();
    return seq;
}

bool TestResultWire::nextRequest(const QString& name, QJsonObject* found, int timeoutMs)
{
    return reqtest::nextRequestNamed(m_server, m_seen, name, found, timeoutMs);
}

bool TestResultWire::sentWithin(const QString& name, int ms)
{
    return reqtest::sentWithin(m_server, m_seen, name, ms);
}

void TestResultWire::submit(int student, int seq, const QString& option)
{
    const QByteArray body = QStringLiteral(R"({"submitResults":[{"index":0,"resultOptions":["%1"]}]})").arg(option).toUtf8();
    // The body goes in first and the seq is pushed behind it, so the event carries two arguments
    // in that order. The empty callback asks for an acknowledgement and ignores it.
    sio::message::list args(sio::read_json(body.constData(), size_t(body.size())));
    args.push(sio::int_message::create(seq));
    m_students[student].socket()->emit("submit_question", args, [](const sio::message::list&) {});
}

std::unique_ptr<FormAnswerResult> TestResultWire::openOnTheWholePaper(int* seq)
{
    *seq = startSet(QStringLiteral("COMPOUND"), 2);
    if (*seq <= 0)
        return nullptr;
    // As the manager does: built for the running question.
    auto window = std::make_unique<FormAnswerResult>();
    quiztest::showFor(*window, YqGlobal::AnswerAnswering, false);
    QJsonObject sent;
    // The order matters, because each search goes on from where the last one stopped: statistics
    // first, then the page they lead to. Both write to the same object, so it ends up holding the
    // page request. For seq 5 that must read "5/0/DURATION/1", where 0 stands for the whole paper.
    if (!nextRequest("question_stat", &sent) || !nextRequest("question_result_page", &sent))
        return nullptr;
    // Pages count from 1: the first request asks for page 1.
    if (requestText(sent) != QStringLiteral("%1/0/DURATION/1").arg(*seq)) {
        qWarning() << "first page request:" << requestText(sent);
        return nullptr;
    }
    return window;
}

void TestResultWire::firstStatisticsRequest_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("aiLesson");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("questionIndex");
    // Index 0 asks about the whole paper and 1 about a single question's only entry. An AI lesson
    // changes the event's name but not the index.
    QTest::newRow("compound") << "COMPOUND" << false << "question_stat" << 0;
    QTest::newRow("single") << "SINGLE" << false << "question_stat" << 1;
    QTest::newRow("compound in an AI lesson") << "COMPOUND" << true << "imitation_question_stat" << 0;
    QTest::newRow("single in an AI lesson") << "SINGLE" << true << "imitation_question_stat" << 1;
}

void TestResultWire::firstStatisticsRequest()
{
    QFETCH(QString, category);
    QFETCH(bool, aiLesson);
    QFETCH(QString, event);
    QFETCH(int, questionIndex);
    const int seq = startSet(category, category == QLatin1String("SINGLE") ? 1 : 3);
    QVERIFY(seq > 0);
    // Set after startSet() and before the window is built, so the lesson type is in place when the
    // first request goes out.
    CYqYavCore::instance()->courseInfo.playType = aiLesson ? 1 : 0;
    FormAnswerResult window;
    quiztest::showFor(window, YqGlobal::AnswerAnswering, false);
    QJsonObject sent;
    QVERIFY2(nextRequest(event, &sent), qPrintable(event));
    // The exact text also shows that no other field is sent. For a single question with seq 5 it
    // is {"questionIndex":1,"seq":5}, with the keys in sorted order.
    QCOMPARE(compact(sent.value("args").toArray().at(0)),
             QStringLiteral(R"({"questionIndex":%1,"seq":%2})").arg(questionIndex).arg(seq));
    QVERIFY(sent.value("ack").toBool());
}

void TestResultWire::submissionsRefreshTheWholePaper()
{
    int seq = -1;
    const std::unique_ptr<FormAnswerResult> opened = openOnTheWholePaper(&seq);
    QVERIFY(opened);
    FormAnswerResult& window = *opened;
    QJsonObject sent;
    CAnswerStatisticsInfo* list = window.totalView()->statisticsList();
    // The total of 2 comes from the scripted page, so reaching it means that the first answer is
    // in the list. gotoNextPage() below needs that second page to exist.
    QVERIFY(reqtest::waitUntil([list] { return list->totalPageNum() == 2; }, 5000));

    // A student submits: graded, the statistics go to the teacher, the page is asked again.
    submit(0, seq, "B");
    QVERIFY(nextRequest("question_result_page", &sent));
    QCOMPARE(requestText(sent), QStringLiteral("%1/0/DURATION/1").arg(seq));

    // A sort is sent only with the next request.
    Q_EMIT list->correctRateHeader()->sigAscendOrder(true);
    // Changing the sort must not send anything by itself; the new order shows up in the request
    // that the next submission causes.
    QVERIFY(!sentWithin("question_result_page", 400));
    submit(1, seq, "C");
    QVERIFY(nextRequest("question_result_page", &sent));
    QCOMPARE(requestText(sent), QStringLiteral("%1/0/CORRECT_RATE_ASC/1").arg(seq));
    // Waits until the list stands on page 1 again, so that the next page is page 2.
    QVERIFY(reqtest::waitUntil([list] { return list->curPageIndex() == 1; }, 5000));
    list->gotoNextPage();
    QVERIFY(nextRequest("question_result_page", &sent));
    QCOMPARE(requestText(sent), QStringLiteral("%1/0/CORRECT_RATE_ASC/2").arg(seq));

    // "All" asks by time, whatever the header shows.
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 150);
    // The room was left to go quiet first, so an answer still on its way is not taken for the
    // answer to this click.
    navigationEntry(window, 0)->click();
    QVERIFY(nextRequest("question_result_page", &sent));
    // Both the chosen sort and the page are dropped: the request before asked for CORRECT_RATE_ASC
    // and page 2, this one for DURATION and page 1.
    QCOMPARE(requestText(sent), QStringLiteral("%1/0/DURATION/1").arg(seq));
    QVERIFY(reqtest::waitUntil([&window] { return !window.loadingWidget()->isVisible(); }, 5000));
}

void TestResultWire::tabsOfOneQuestion()
{
    int seq = -1;
    const std::unique_ptr<FormAnswerResult> opened = openOnTheWholePaper(&seq);
    QVERIFY(opened);
    FormAnswerResult& window = *opened;
    QJsonObject sent;
    // Answers to the opening requests can cause requests of their own, so they have to be through
    // before the tabs are tested.
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 150);

    // Question 2, Statistic tab: its statistics.
    navigationEntry(window, 2)->click();
    QVERIFY(nextRequest("question_stat", &sent));
    QCOMPARE(requestText(sent), QStringLiteral("%1/2").arg(seq));
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 150);
    // The answer to the statistics request has arrived by now and must have ended the loading that
    // the click began.
    QVERIFY(!window.loadingWidget()->isVisible());

    // Detail tab: its first page; each submission asks for the shown page again.
    window.partView()->tabs()->button(1)->click();
    QVERIFY(nextRequest("question_result_page", &sent));
    QCOMPARE(requestText(sent), QStringLiteral("%1/2/DURATION/1").arg(seq));
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 150);
    submit(2, seq, "A");
    QVERIFY(nextRequest("question_result_page", &sent));
    QCOMPARE(requestText(sent), QStringLiteral("%1/2/DURATION/1").arg(seq));
    // While the Detail tab is open a submission refreshes the page alone, not the statistics.
    QVERIFY(!sentWithin("question_stat", 300));

    // Statistic tab: an arriving page asks for the statistics instead.
    window.partView()->tabs()->button(0)->click();
    QVERIFY(nextRequest("question_stat", &sent));
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 150);
    // Asked directly, past the window, to have a page arrive while the Statistic tab is open. The
    // search below finds this request first and then the statistics request its answer sets off.
    CSocketControl::instance()->getQuestionResultPage(seq, 2, QStringLiteral("DURATION"), 1, false);
    QVERIFY(nextRequest("question_result_page", &sent));
    QVERIFY(nextRequest("question_stat", &sent));
    QCOMPARE(requestText(sent), QStringLiteral("%1/2").arg(seq));
}

void TestResultWire::buttonsOnTheWire()
{
    const int seq = startSet(QStringLiteral("COMPOUND"), 2);
    QVERIFY(seq > 0);
    FormAnswerResult window;
    quiztest::showFor(window, YqGlobal::AnswerAnswering);
    window.findChild<QPushButton*>(QStringLiteral("end_answer"))->click();
    window.confirmBox()->rightBt()->click();
    QJsonObject sent;
    QVERIFY(nextRequest("end_question", &sent));
    // The only argument is the seq, so for seq 5 the text is "[5]". Publishing and hiding below
    // send the same form.
    QCOMPARE(compact(sent.value("args")), QStringLiteral("[%1]").arg(seq));

    // Called by hand because the relay only frees the payload of the room's end event and does not
    // tell the window. Without the call the publish button would not appear.
    window.answerEnded();
    window.findChild<QPushButton*>(QStringLiteral("publish_answer"))->click();
    QVERIFY(nextRequest("publish_question_answer", &sent));
    QCOMPARE(compact(sent.value("args")), QStringLiteral("[%1]").arg(seq));
    window.findChild<QPushButton*>(QStringLiteral("hide_answer"))->click();
    QVERIFY(nextRequest("hide_question_answer", &sent));
    QCOMPARE(compact(sent.value("args")), QStringLiteral("[%1]").arg(seq));
}

void TestResultWire::anotherQuestionClears()
{
    const int seq = startSet(QStringLiteral("SINGLE"), 1);
    QVERIFY(seq > 0);
    FormAnswerResult window;
    quiztest::showFor(window, YqGlobal::AnswerAnswering, false);
    // The button for another question belongs to the ended state, so the question is ended first.
    window.answerEnded();
    quiztest::HubRecorder hub;
    window.findChild<QPushButton*>(QStringLiteral("another_question"))->click();
    window.confirmBox()->rightBt()->click();
    QJsonObject sent;
    QVERIFY(nextRequest("clear_question", &sent));
    // The request must still carry the old seq although the core is back at -1 afterwards, so the
    // seq has to be read before the reset.
    QCOMPARE(compact(sent.value("args")), QStringLiteral("[%1]").arg(seq));
    QCOMPARE(hub.events, QStringList({"state 1", "setting 1 0", "result 0 8"}));
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, -1);
}

// The recording room has no room server: the window answers locally and sends nothing.
void TestResultWire::recordingRoomSendsNothing()
{
    // The set is started while the role is still the teacher's, so the room really has a question
    // with this seq. A request sent by mistake would then be a valid one and reach the server.
    const int seq = startSet(QStringLiteral("COMPOUND"), 2);
    QVERIFY(seq > 0);
    quiztest::setRole(quiztest::Role::RecordingRoom);
    quiztest::setQuestion(QStringLiteral("COMPOUND"), seq, 2);
    FormAnswerResult window;
    quiztest::showFor(window, YqGlobal::AnswerAnswering, false);
    // These clicks and the ones below would each send something in a teacher's window.
    navigationEntry(window, 1)->click();
    navigationEntry(window, 0)->click();
    window.answerEnded();
    window.findChild<QPushButton*>(QStringLiteral("publish_answer"))->click();
    window.findChild<QPushButton*>(QStringLiteral("another_question"))->click();
    window.confirmBox()->rightBt()->click();
    QTest::qWait(400);
    const std::vector<QJsonObject> reports = m_server.reports();
    // Reports of other kinds may appear; only those marked as requests count. The search begins
    // after the set's own start.
    for (size_t i = m_seen; i < reports.size(); ++i)
        QVERIFY2(reports[i].value("event").toString() != QLatin1String("request"), qPrintable(compact(reports[i])));
    // The overlay is built when something is asked for, so a null pointer shows that no loading
    // was begun.
    QVERIFY(!window.loadingWidget());
}

void TestResultWire::singleWithoutQuestionsAsksNothing()
{
    const int seq = startSet(QStringLiteral("SINGLE"), 1);
    QVERIFY(seq > 0);
    // Emptied before the window is built, so there is no question whose index the first statistics
    // request could name.
    CYqYavCore::instance()->currentQuestion.questionInfos.clear();
    FormAnswerResult window;
    quiztest::showFor(window, YqGlobal::AnswerAnswering, false);
    QVERIFY(!sentWithin("question_stat", 400));
}

// A page nobody answers ends in the room's generic error, which ends the loading overlay.
void TestResultWire::unansweredPageEndsLoading()
{
    const int seq = startSet(QStringLiteral("COMPOUND"), 2);
    QVERIFY(seq > 0);
    script(QStringLiteral("never question_result_page"));
    FormAnswerResult window;
    // The window is prepared but not shown, so no first statistics request is set off by showing
    // it. That is why the overlay is checked with isVisibleTo(), as isVisible() is false inside a
    // hidden window.
    window.resetUI();
    window.setAnswerState(YqGlobal::AnswerAnswering, false);
    navigationEntry(window, 0)->click();
    QJsonObject sent;
    QVERIFY(nextRequest("question_result_page", &sent));
    QVERIFY(window.loadingWidget()->isVisibleTo(&window));
    // Errors from earlier cases may already be in the log, so the wait below looks for one more
    // than this count.
    const int failures = m_codes.count(SE_GENERIC_ERROR);
    QTest::qWait(1000);
    // A second without an answer must not end the loading; only a result or the error does.
    QVERIFY(window.loadingWidget()->isVisibleTo(&window));
    // The error comes when the acknowledgement deadline runs out, so the wait is that deadline
    // plus 5 seconds to spare.
    QVERIFY(reqtest::waitUntil([this, failures] { return m_codes.count(SE_GENERIC_ERROR) > failures; },
                               channelframe::ChannelAckDeadlines::defaultTimeoutMs + 5000));
    QVERIFY(reqtest::waitUntil([&window] { return !window.loadingWidget()->isVisibleTo(&window); }, 2000));
    // Puts the normal page answer back, since the server is shared and would otherwise go on
    // ignoring page requests.
    script(QString::fromLatin1(kPageAnswer));
}

QTEST_MAIN(TestResultWire)
#include "tst_resultwire.moc"
