// The answer machine on the wire: what the setting window and the answer panel send, the end of
// the question (an automatic submit or none), the recording room sending nothing, and two rounds
// in the room server's quiz mode, this client as the teacher and a second room client as the
// student, then the other way round. A relay stands in for the classroom's event handling.
#include "CAnswerMachineManager.h"
#include "CIncreaseDecreaseButton.h"
#include "CSocketControl.h"
#include "CYqMessageBox.h"
#include "FormCompoundQuestion.h"
#include "FormSingleQuestion.h"
#include "MultipleChoiceItem.h"
#include "QuizRoomRelay.h"
#include "QuizTestKit.h"
#include "QuizWire.h"
#include "WidgetTestKit.h"
#include "WireWaits.h"
#include "sio_client.h"
#include "sio_json.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <mutex>

using quiztest::Role;

// The recording-room window as the manager knows it: by its class name.
class CDovivavStudyRoomWindow : public QWidget
{
    Q_OBJECT
public:
    int ends = 0;
public slots:
    // The 30 handed over here is the value the recording room test reads back through
    // answerStartTime().
    void onAnswerStart() { CAnswerMachineManager::instance()->startAnswerInREC(30); }
    void onAnswerEnd()
    {
        // The count lets the test prove that one confirmed end reaches this slot exactly once; the
        // call after it brings answerStartTime() back to 0.
        ++ends;
        CAnswerMachineManager::instance()->endAnswerInREC();
    }
};

namespace {

// One rectangle for dressing the room window, for the relay and for the manager's show calls, so
// that all of them work with the same geometry.
const QRect area(200, 150, 1000, 600);

// Gives JSON as one line, so that values can be compared and printed as text. QJsonObject keeps
// its keys sorted, so member order does not matter, while the order of array elements does.
QString compact(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // QJsonDocument holds only an object or an array at the top, so a plain value is wrapped in an
    // array and the brackets are cut off again: 5 becomes "[5]", then "5]", then "5". A missing
    // value comes out as "null", which makes a failed comparison readable.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString json(const sio::message::ptr& message)
{
    QString text;
    get_json_str(text, message);
    return text;
}

// What the second room client heard, by event name (its own thread writes).
class Heard
{
public:
    // Runs on the second client's thread while the test thread reads, hence the lock. An entry is
    // the event name, one space and the payload as JSON, the form that named() relies on.
    void add(const std::string& name, const sio::message::ptr& message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events << QStringLiteral("%1 %2").arg(QString::fromStdString(name), json(message));
    }
    // The caret and the trailing space tie the match to the whole event name, so a name inside a
    // payload, or a longer name with the same beginning, does not count. The name goes into the
    // pattern unescaped and must hold no special characters. The result is a copy made under the
    // lock, so callers may keep using it while events arrive.
    QStringList named(const QString& name) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.filter(QRegularExpression(QStringLiteral("^%1 ").arg(name)));
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    // Mutable because named() is const and still has to lock.
    mutable std::mutex m_mutex;
    QStringList m_events;
};

// Finds a button by its exact text, or returns null. The tests click the result without checking
// it, so they may ask only for options that the shown question has.
QPushButton* option(CAnswerPanel* panel, const QString& text)
{
    for (QPushButton* b : panel->optionButtons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with init() and cleanup() around
// each test and each data row. The server, the second client and the application's singletons live
// through the whole run, while the room window and its relay are made anew each time. Tests
// therefore compare against m_seen, a freshly cleared m_heard or an earlier size of m_seqs, not
// against totals of the run.
class TestRoundWire : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startForms_data();
    void startForms();
    void submitAndSaveForms();
    void endOfQuestion_data();
    void endOfQuestion();
    void submitThenEndBeforeItsAnswer();
    void recordingRoomSendsNothing();
    void roundAsTeacher();
    void roundAsStudent();

private:
    // Looks only at requests of the current test, starting from m_seen, and fills found with the
    // request, whose "args" and "ack" members the tests inspect.
    bool nextRequest(const QString& name, QJsonObject* found, int timeoutMs = 5000);
    bool sentWithin(const QString& name, int ms);
    // A failing QVERIFY2 returns from this helper only: the test is marked as failed, but its
    // caller carries on with the next line.
    void script(const QString& line) { QVERIFY2(reqtest::scriptServer(m_server, line), qPrintable(line)); }
    // The other client starts a set in the room as its teacher; its seq, or -1.
    int startByOther(const QString& body);
    // The other client sends a set action for @p seq and waits for its answer.
    bool actionByOther(const char* name, int seq);
    // Waits until this client, a student, has the set @p seq and its answer panel.
    CAnswerPanel* panelFor(int seq);

    sio_peers::NodePeer m_server;
    sio::client m_other;
    Heard m_heard;
    // Position in the server's reports where the current test begins; init() sets it, and what
    // lies before it belongs to earlier tests or to the sign-in.
    size_t m_seen = 0;
    // Every seq this client was given, over the whole run. It is not cleared between tests, so a
    // test remembers the size before its click and waits for growth.
    QList<int> m_seqs;
    std::unique_ptr<QWidget> m_room;
    // Declared after m_room, so it is destroyed first: the relay was built on a pointer to that
    // window.
    std::unique_ptr<quiztest::RoomRelay> m_relay;
};

void TestRoundWire::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    // Connected once, before the room is opened, so no seq is missed. With this as the context
    // object the lambda runs in the test's own thread and m_seqs needs no lock.
    connect(CSocketControl::instance(), &CSocketControl::sigGetQuestionSeq, this, [this](int seq) { m_seqs << seq; });
    QVERIFY2(quiztest::openRoom(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), &why), qPrintable(why));
    QVERIFY2(reqtest::connectSecondClient(m_other, m_server.url()), "the other room client did not connect");
    // These handlers run on the second client's thread, so they touch nothing but m_heard, which
    // has its own lock.
    for (const char* name : {"start_question", "submit_question", "end_question", "publish_question_answer"})
        m_other.socket()->on(name, [this](const std::string& event, const sio::message::ptr& message, bool,
                                          sio::message::list&) { m_heard.add(event, message); });
    script(QStringLiteral(R"(quiz 100 [{"firstIndex":1}])"));
}

void TestRoundWire::cleanupTestCase()
{
    // Comes first because the handlers hold this and write to m_heard. m_heard is destroyed before
    // m_other, being declared after it, so the callbacks must have ended by then.
    m_other.sync_close();
    CSocketControl::instance()->quit(11);
    m_server.stop();
}

void TestRoundWire::init()
{
    // Teacher is the starting role for each test; those that answer questions switch to Student or
    // RecordingRoom themselves.
    quiztest::setRole(Role::Teacher);
    quiztest::signInTo(m_server);
    // The core object outlives the tests, so a flag left by an automatic submit in one row would
    // make the next row's check meaningless.
    CYqYavCore::instance()->autoSubmittedAtEnd = false;
    m_room = std::make_unique<QWidget>();
    quiztest::dressRoom(m_room.get(), area);
    m_room->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_room.get()));
    m_relay = std::make_unique<quiztest::RoomRelay>(m_room.get(), area);
    // The order matters: let the traffic of the sign-in and of the previous test settle, then mark
    // the position in the reports, then forget what the other client heard. Marked earlier, a late
    // request could pass for one of this test's own.
    reqtest::waitUntilQuiet([this] { return int(m_server.reports().size()); }, 100);
    m_seen = m_server.reports().size();
    m_heard.clear();
}

void TestRoundWire::cleanup()
{
    // The answer windows go while the room they were opened on still exists, then the relay, then
    // the room it points to.
    quiztest::closeAnswerWindows();
    m_relay.reset();
    m_room.reset();
}

bool TestRoundWire::nextRequest(const QString& name, QJsonObject* found, int timeoutMs)
{
    return reqtest::nextRequestNamed(m_server, m_seen, name, found, timeoutMs);
}

bool TestRoundWire::sentWithin(const QString& name, int ms)
{
    return reqtest::sentWithin(m_server, m_seen, name, ms);
}

int TestRoundWire::startByOther(const QString& body)
{
    // Written by the client's thread and read here, hence atomic. It is shared because the
    // acknowledgement may come after the wait has given up, when this function's locals are gone.
    // Zero stands for "no answer yet", so only a positive seq counts.
    auto seq = std::make_shared<std::atomic<int>>(0);
    const QByteArray text = body.toUtf8();
    m_other.socket()->emit("start_question", sio::message::list(sio::read_json(text.constData(), size_t(text.size()))),
                           [seq](const sio::message::list& ack) {
                               // An empty acknowledgement, or one without "data", leaves the zero
                               // in place, and the caller gets -1 once the five seconds are over.
                               // Where "data" is present it must hold "seq", since at() throws for
                               // a missing key.
                               const sio::message::ptr first = ack.size() ? ack[0] : sio::message::ptr();
                               if (first && first->get_map().count("data"))
                                   *seq = int(first->get_map().at("data")->get_map().at("seq")->get_int(0));
                           });
    if (!reqtest::waitUntil([seq] { return *seq > 0; }, 5000))
        return -1;
    return *seq;
}

// True means only that an acknowledgement came, whatever it says. Its content is not read, so
// callers check the effect of the action themselves. The flag is shared for the same reason as in
// startByOther().
bool TestRoundWire::actionByOther(const char* name, int seq)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_other.socket()->emit(name, sio::message::list(sio::int_message::create(seq)),
                           [done](const sio::message::list&) { *done = true; });
    return reqtest::waitUntil([done] { return bool(*done); }, 5000);
}

CAnswerPanel* TestRoundWire::panelFor(int seq)
{
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    // Both conditions are needed: the seq keeps a panel left from an earlier set from being taken
    // for the new one, and visibility makes sure that its buttons can be clicked. Null after five
    // seconds, which callers check before use.
    if (!reqtest::waitUntil([seq, manager] {
            return CYqYavCore::instance()->currentQuestion.seq == seq && manager->answerPanel()
                   && manager->answerPanel()->isVisible();
        }, 5000))
        return nullptr;
    return manager->answerPanel();
}

// One question A-D with A and C marked is one question of several correct options.
void TestRoundWire::startForms_data()
{
    // The expected text is the single argument of start_question without the list around it; the
    // test adds the brackets.
    QTest::addColumn<bool>("compound");
    QTest::addColumn<QString>("expected");
    QTest::newRow("single, A and C")
        << false
        << R"({"category":"SINGLE","questionInfos":[{"type":"MULTIPLE_CHOICE_QUESTION","options":["A","B","C","D"],"normOptions":["A","C"]}]})";
    // Each row's type follows from its marks: B alone gives SINGLE_CHOICE_QUESTION, A and E give
    // MULTIPLE_CHOICE_QUESTION, D alone is single again. The second question has five options
    // because the test adds one.
    QTest::newRow("compound of three")
        << true
        << R"({"category":"COMPOUND","questionInfos":[{"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C","D"],"normOptions":["B"]},)"
           R"({"type":"MULTIPLE_CHOICE_QUESTION","options":["A","B","C","D","E"],"normOptions":["A","E"]},)"
           R"({"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C","D"],"normOptions":["D"]}]})";
}

void TestRoundWire::startForms()
{
    QFETCH(bool, compound);
    QFETCH(QString, expected);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->showQuestionSetting(area, compound ? QuestionCategoryCompound : QuestionCategorySingle, m_room.get());
    FormQuestionSetting* setting = manager->questionSetting();
    if (compound) {
        // One click brings the third row that row(2) below needs; the other compound tests use
        // rows 0 and 1 without it.
        setting->countButton()->increaseButton()->click();
        FormCompoundQuestion* rows = setting->compoundEditor();
        rows->row(0)->items().at(1)->click();
        // Must come before items().at(4): a row has A to D, at 0 to 3, and the added E is at 4.
        rows->row(1)->addItem();
        rows->row(1)->items().at(0)->click();
        rows->row(1)->items().at(4)->click();
        rows->row(2)->items().at(3)->click();
    } else {
        setting->singleEditor()->items().at(0)->click();
        setting->singleEditor()->items().at(2)->click();
    }
    // Taken before the click, so that an answer arriving quickly still shows as growth.
    const int before = m_seqs.size();
    setting->answerButton()->click();
    QJsonObject sent;
    QVERIFY(nextRequest("start_question", &sent));
    // Compared as JSON values (member order aside): exactly these members and elements.
    QCOMPARE(compact(sent.value("args")), compact(QJsonDocument::fromJson(QStringLiteral("[%1]").arg(expected).toUtf8()).array()));
    // The request must ask for an acknowledgement, as the seq comes back to this client from the
    // room.
    QVERIFY(sent.value("ack").toBool());
    // The room's seq: the setting window goes, the result window comes, asking for statistics.
    QVERIFY(reqtest::waitUntil([this, before] { return m_seqs.size() > before; }, 5000));
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, m_seqs.last());
    QVERIFY(reqtest::waitUntil([manager] { return manager->isShowAnswerResult(); }, 5000));
    QVERIFY(!manager->questionSetting());
    QVERIFY(nextRequest("question_stat", &sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("seq").toInt(), m_seqs.last());
    QCOMPARE(m_heard.named("start_question").size(), 1);
}

void TestRoundWire::submitAndSaveForms()
{
    quiztest::setRole(Role::Student);
    const int seq = startByOther(QStringLiteral(
        R"({"category":"SINGLE","questionInfos":[{"type":"MULTIPLE_CHOICE_QUESTION","options":["A","B","C","D"],"normOptions":["A","C"]}]})"));
    QVERIFY(seq > 0);
    CAnswerPanel* panel = panelFor(seq);
    QVERIFY(panel);
    option(panel, "A")->click();
    option(panel, "C")->click();
    panel->submitButton()->click();
    QJsonObject sent;
    QVERIFY(nextRequest("submit_question", &sent));
    // The submit has two arguments, the results and then the seq. Question indexes count from 1,
    // and both chosen options stand in one result.
    QCOMPARE(compact(sent.value("args")), QStringLiteral(R"([{"submitResults":[{"index":1,"resultOptions":["A","C"]}]},%1])").arg(seq));
    // Graded right: the panel goes, the proof results hold the room's verdict.
    QVERIFY(reqtest::waitUntil([this] { return m_relay->count(SE_SUBMIT_QUESTION_ACK) == 1; }, 5000));
    QCOMPARE(m_relay->lastStatus(SE_SUBMIT_QUESTION_ACK), 0);
    QVERIFY(!CAnswerMachineManager::instance()->answerPanel());
    // A reference to the live question, not a copy: after the second set has started, the same
    // name shows that set's results, which the last checks use.
    const CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
    QCOMPARE(current.answerProofResults.size(), 1);
    QVERIFY(current.answerProofResults.first().correct);
    QCOMPARE(current.answerProofResults.first().awardCoin, 1);
    QCOMPARE(CYqYavCore::instance()->questionAnswered, true);

    // Leaving the classroom saves the choices of an open panel.
    const int next = startByOther(QStringLiteral(
        R"({"category":"COMPOUND","questionInfos":[{"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["B"]},{"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["A"]}]})"));
    QVERIFY(next > 0);
    panel = panelFor(next);
    QVERIFY(panel);
    option(panel, "B")->click();
    // The choices belong to the question shown at the moment of the click, so B is saved under
    // index 1 and A, clicked after this step, under index 2.
    panel->gotoNextQuestion();
    option(panel, "A")->click();
    CAnswerMachineManager::instance()->saveQuestion();
    QVERIFY(nextRequest("save_question", &sent));
    QCOMPARE(compact(sent.value("args")),
             QStringLiteral(R"([{"saveResults":[{"index":1,"resultOptions":["B"]},{"index":2,"resultOptions":["A"]}]},%1])").arg(next));
    QVERIFY(reqtest::waitUntil([this] { return m_relay->count(SE_SAVE_QUESTION_ACK) == 1; }, 5000));
    QCOMPARE(current.answerProofResults.size(), 2);
    QCOMPARE(current.answerProofResults.last().savedOptions, QStringList{"A"});
}

// The end of the question: what the open panel sends, and whether its answer is waited for.
void TestRoundWire::endOfQuestion_data()
{
    // An empty "sent" means that no submit may go out at all. Otherwise it is the first argument
    // only, to which the test adds the seq. "answered" tells whether the submit's acknowledgement
    // is expected to reach the relay.
    QTest::addColumn<bool>("smallLesson");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<bool>("otherSet");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("answered");
    QTest::newRow("no choice, normal lesson") << false << "" << false << "" << false;
    // The small lesson differs from the row above by sending an empty result list instead of
    // nothing, yet its answer is not passed on.
    QTest::newRow("no choice, small lesson") << true << "" << false << R"({"submitResults":[]})" << false;
    QTest::newRow("a choice") << false << "B" << false << R"({"submitResults":[{"index":1,"resultOptions":["B"]}]})" << true;
    // The end of a different set still closes the panel, but the choice of B is dropped and not
    // submitted.
    QTest::newRow("a choice, another set ends") << false << "B" << true << "" << false;
}

void TestRoundWire::endOfQuestion()
{
    QFETCH(bool, smallLesson);
    QFETCH(QString, choose);
    QFETCH(bool, otherSet);
    QFETCH(QString, sent);
    QFETCH(bool, answered);
    quiztest::setRole(Role::Student);
    // Here 2 makes the lesson a small one and 0 a normal one. It is set in every row, since the
    // core object keeps the value of the row before.
    CYqYavCore::instance()->courseInfo.courseMark = smallLesson ? 2 : 0;
    const int seq = startByOther(QStringLiteral(
        R"({"category":"SINGLE","questionInfos":[{"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C","D"],"normOptions":["B"]}]})"));
    QVERIFY(seq > 0);
    CAnswerPanel* panel = panelFor(seq);
    QVERIFY(panel);
    if (!choose.isEmpty())
        option(panel, choose)->click();
    // The server is made to announce the end of a set that is not the current one: for seq 7 it
    // names 1007. A real end_question from the other client could only name the running set.
    if (otherSet)
        script(QStringLiteral("emit end_question [%1]").arg(seq + 1000));
    else
        QVERIFY(actionByOther("end_question", seq));
    QVERIFY(reqtest::waitUntil([] { return !CAnswerMachineManager::instance()->answerPanel(); }, 5000));
    QJsonObject request;
    // That something is not sent can be shown only by watching for a while, here 600 ms after the
    // panel has gone.
    if (sent.isEmpty()) {
        QVERIFY(!sentWithin("submit_question", 600));
        QVERIFY(!CYqYavCore::instance()->autoSubmittedAtEnd);
        return;
    }
    QVERIFY(nextRequest("submit_question", &request));
    QCOMPARE(compact(request.value("args")), QStringLiteral("[%1,%2]").arg(sent).arg(seq));
    QVERIFY(CYqYavCore::instance()->autoSubmittedAtEnd);
    // Only a submission with choices waits for its answer.
    reqtest::waitUntilQuiet([this] { return m_relay->resultCount(); }, 400);
    QCOMPARE(m_relay->count(SE_SUBMIT_QUESTION_ACK), answered ? 1 : 0);
    QVERIFY(!sentWithin("submit_question", 300));
}

// A submit followed by the end before its answer is not sent a second time; after the answer,
// neither.
void TestRoundWire::submitThenEndBeforeItsAnswer()
{
    quiztest::setRole(Role::Student);
    // The script holds back the answer to the submit. That opens the gap this test is about: the
    // end arrives while the acknowledgement count is still 0.
    script(QStringLiteral("late submit_question 1500 []"));
    const int seq = startByOther(QStringLiteral(
        R"({"category":"SINGLE","questionInfos":[{"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C","D"],"normOptions":["B"]}]})"));
    QVERIFY(seq > 0);
    CAnswerPanel* panel = panelFor(seq);
    QVERIFY(panel);
    option(panel, "D")->click();
    panel->submitButton()->click();
    QJsonObject request;
    QVERIFY(nextRequest("submit_question", &request));
    QVERIFY(actionByOther("end_question", seq));
    QVERIFY(reqtest::waitUntil([] { return !CAnswerMachineManager::instance()->answerPanel(); }, 5000));
    // Proves that the end really overtook the answer; without this the checks below would pass for
    // the wrong reason.
    QCOMPARE(m_relay->count(SE_SUBMIT_QUESTION_ACK), 0);
    QVERIFY(!sentWithin("submit_question", 500));
    QVERIFY(!CYqYavCore::instance()->autoSubmittedAtEnd);
    // The held answer still gets through after the panel has closed, and counts once.
    QVERIFY(reqtest::waitUntil([this] { return m_relay->count(SE_SUBMIT_QUESTION_ACK) == 1; }, 5000));
    QCOMPARE(m_relay->lastStatus(SE_SUBMIT_QUESTION_ACK), 0);
    script(QStringLiteral(R"(answer submit_question [{"success":true,"data":{}}])"));

    // Answered and shown again (a bar's click): the end sends nothing.
    CAnswerMachineManager::instance()->showAnswerPanel(area, 1, m_room.get());
    // Showing the panel again does not reset this flag, and the end below must respect it.
    QVERIFY(CYqYavCore::instance()->currentQuestion.questionSubmitted);
    // Raised directly, without the server, so the panel is checked on the next line with no wait.
    Q_EMIT Uifeatures::instance()->sigEndQuestion(seq);
    QVERIFY(!CAnswerMachineManager::instance()->answerPanel());
    QVERIFY(!sentWithin("submit_question", 500));
}

// No room server in the recording room: nothing is sent and the answering goes on with seq 1.
void TestRoundWire::recordingRoomSendsNothing()
{
    quiztest::setRole(Role::RecordingRoom);
    CDovivavStudyRoomWindow recordingRoom;
    quiztest::dressRoom(&recordingRoom, area);
    recordingRoom.show();
    QVERIFY(QTest::qWaitForWindowExposed(&recordingRoom));
    quiztest::RoomRelay relay(&recordingRoom, area);
    // Only the relay on the recording window may handle the events from here on, so the one for
    // the ordinary room is dropped.
    m_relay.reset();
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->showQuestionSetting(area, QuestionCategoryCompound, &recordingRoom);
    FormCompoundQuestion* rows = manager->questionSetting()->compoundEditor();
    rows->row(0)->items().at(0)->click();
    rows->row(1)->items().at(1)->click();
    manager->questionSetting()->answerButton()->click();
    QVERIFY(reqtest::waitUntil([manager] { return manager->isShowAnswerResult(); }, 3000));
    // No server hands out a seq here, so the fixed 1 takes its place.
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, 1);
    QCOMPARE(manager->answerStartTime(), 30);
    FormAnswerResult* result = manager->answerResult();
    QVERIFY(result->isClockRunning());
    result->findChild<QPushButton*>("end_answer")->click();
    result->confirmBox()->rightBt()->click();
    QCOMPARE(recordingRoom.ends, 1);
    QCOMPARE(manager->answerStartTime(), 0);
    result->findChild<QPushButton*>("publish_answer")->click();
    result->findChild<QPushButton*>("hide_answer")->click();
    // Gives a request sent by mistake time to reach the server before its reports are read.
    QTest::qWait(500);
    const std::vector<QJsonObject> reports = m_server.reports();
    // Goes through the reports since init() by hand, because a request of any name is a failure
    // here; other kinds of report are allowed.
    for (size_t i = m_seen; i < reports.size(); ++i)
        QVERIFY2(reports[i].value("event").toString() != QLatin1String("request"), qPrintable(compact(reports[i])));
    // The windows were opened on the local recordingRoom, which is destroyed at the end of this
    // function, before cleanup() runs, so the manager lets go of them now.
    manager->clear();
}

// This client teaches: start, the student's submission reaches the result window, end, publish.
void TestRoundWire::roundAsTeacher()
{
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->showQuestionSetting(area, QuestionCategoryCompound, m_room.get());
    FormCompoundQuestion* rows = manager->questionSetting()->compoundEditor();
    rows->row(0)->items().at(1)->click();
    rows->row(1)->items().at(0)->click();
    rows->row(1)->items().at(2)->click();
    const int before = m_seqs.size();
    manager->questionSetting()->answerButton()->click();
    QVERIFY(reqtest::waitUntil([this, before] { return m_seqs.size() > before; }, 5000));
    const int seq = m_seqs.last();
    QVERIFY(reqtest::waitUntil([manager] { return manager->isShowAnswerResult(); }, 5000));
    // The student's side has the set, numbered from 1.
    QVERIFY(reqtest::waitUntil([this] { return m_heard.named("start_question").size() == 1; }, 5000));
    // This client's start form carries no indexes, as startForms() shows. Finding index 2 at the
    // student's side means that the room numbered the two questions.
    QVERIFY2(m_heard.named("start_question").first().contains(QStringLiteral(R"("index":2)")),
             qPrintable(m_heard.named("start_question").first()));
    QJsonObject sent;
    QVERIFY(nextRequest("question_stat", &sent));

    // The student submits: the statistics come to the teacher, whose window asks for the page.
    const QByteArray body = R"({"submitResults":[{"index":1,"resultOptions":["B"]},{"index":2,"resultOptions":["A"]}]})";
    // Same order as this client's own submit: the results first, then the seq.
    sio::message::list args(sio::read_json(body.constData(), size_t(body.size())));
    args.push(sio::int_message::create(seq));
    // The acknowledgement is ignored on purpose of the check: what counts is the event that
    // reaches the teacher's relay.
    m_other.socket()->emit("submit_question", args, [](const sio::message::list&) {});
    QVERIFY(reqtest::waitUntil([this] { return m_relay->count(SE_SUBMIT_QUESTION_EVENT) == 1; }, 5000));
    QVERIFY(nextRequest("question_result_page", &sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("seq").toInt(), seq);

    // End: the room ends it for everyone, the window turns to publishing a second later.
    FormAnswerResult* result = manager->answerResult();
    result->findChild<QPushButton*>("end_answer")->click();
    result->confirmBox()->rightBt()->click();
    QVERIFY(nextRequest("end_question", &sent));
    QCOMPARE(compact(sent.value("args")), QStringLiteral("[%1]").arg(seq));
    QVERIFY(reqtest::waitUntil([this] { return m_heard.named("end_question").size() == 1; }, 5000));
    // The button is waited for, not just looked up, since the window changes some time after the
    // end was sent.
    QVERIFY(reqtest::waitUntil([result] { return quiztest::shown(result->findChild<QPushButton*>("publish_answer")); }, 5000));
    QVERIFY(CYqYavCore::instance()->currentQuestion.questionEnded);
    result->findChild<QPushButton*>("publish_answer")->click();
    QVERIFY(nextRequest("publish_question_answer", &sent));
    QVERIFY(reqtest::waitUntil([this] { return m_heard.named("publish_question_answer").size() == 1; }, 5000));
    QVERIFY(m_heard.named("publish_question_answer").first().contains(QStringLiteral("\"seq\":%1").arg(seq)));
}

// This client learns: the answer panel, the submit graded by the room, the teacher's statistics,
// the end and the published answers.
void TestRoundWire::roundAsStudent()
{
    quiztest::setRole(Role::Student);
    const int seq = startByOther(QStringLiteral(
        R"({"category":"SINGLE","questionInfos":[{"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C","D"],"normOptions":["C"]}]})"));
    QVERIFY(seq > 0);
    CAnswerPanel* panel = panelFor(seq);
    QVERIFY(panel);
    QCOMPARE(panel->optionButtons().size(), 4);
    option(panel, "A")->click();
    // In a single choice question the second click replaces the first: A then C leaves C alone,
    // which the statistics and the published panel confirm below.
    option(panel, "C")->click();
    panel->submitButton()->click();
    QVERIFY(reqtest::waitUntil([this] { return m_relay->count(SE_SUBMIT_QUESTION_ACK) == 1; }, 5000));
    // The acknowledgement to this client and the event to the teacher travel separately, so each
    // has its own wait.
    QVERIFY(reqtest::waitUntil([this] { return m_heard.named("submit_question").size() == 1; }, 5000));
    const QString statistics = m_heard.named("submit_question").first();
    QVERIFY2(statistics.contains(QStringLiteral(R"("activeSubmitStuCount":1)")), qPrintable(statistics));
    QVERIFY2(statistics.contains(QStringLiteral(R"("C":1)")), qPrintable(statistics));

    // Ended, published and hidden in this order, each acknowledged before the next; the effect on
    // this client is then waited for separately, as it comes over another connection.
    QVERIFY(actionByOther("end_question", seq));
    QVERIFY(reqtest::waitUntil([] { return CYqYavCore::instance()->currentQuestion.questionEnded; }, 5000));
    QVERIFY(!CAnswerMachineManager::instance()->answerPanel());
    QVERIFY(actionByOther("publish_question_answer", seq));
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    QVERIFY(reqtest::waitUntil([manager] { return manager->publishPanel() && manager->publishPanel()->isVisible(); }, 5000));
    CPublishPanel* published = manager->publishPanel();
    QVERIFY(published->resultTip()->property("right").toBool());
    QCOMPARE(published->coinCount()->text(), QStringLiteral("+1"));
    QCOMPARE(published->yourAnswer()->text(), QStringLiteral("C"));
    QCOMPARE(published->correctAnswer()->text(), QStringLiteral("C"));
    QVERIFY(actionByOther("hide_question_answer", seq));
    QVERIFY(reqtest::waitUntil([manager] { return !manager->publishPanel(); }, 5000));
}

// Both classes with Q_OBJECT are defined in this source file, so the generated .moc must be
// included after them for their slots to link.
QTEST_MAIN(TestRoundWire)
#include "tst_roundwire.moc"
