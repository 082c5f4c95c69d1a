// The quiz scenes of the lesson road's scripted teacher: the files are well formed (and the check
// finds faults), and played to this client as a student (a single question submitted, a
// compound set submitted by itself at its end, the published answers) and as a teacher (two
// classmates answer, one right and one wrong).
#include "CAnswerMachineManager.h"
#include "CSocketControl.h"
#include "CYqMessageBox.h"
#include "FormSingleQuestion.h"
#include "QuizRoomRelay.h"
#include "QuizTestKit.h"
#include "QuizWire.h"
#include "ScenePlayer.h"
#include "WidgetTestKit.h"
#include "sio_peer.h"

#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using quiztest::Role;

namespace {

// Shared by the dressed room, the relay and the teacher's question setting, so that they agree on
// the place.
const QRect area(200, 150, 1000, 600);
// The scene's pauses at this pace; the time-outs of its waits too.
constexpr double pace = 0.05;

// A scene file of the scripted teacher's folder, named NN-name.json.
QJsonObject load(const QString& name, QString* why)
{
    // The pattern is anchored at both ends: "50-quiz.json" passes, "5-quiz.json" and a name with a
    // folder in it do not. The reason is written on failure and left alone on success, which lets
    // a caller use one string for several loads.
    if (!QRegularExpression(QStringLiteral("^\\d{2}-[A-Za-z0-9_-]+\\.json$")).match(name).hasMatch()) {
        *why = name + QStringLiteral(" is not named NN-name.json");
        return {};
    }
    // YQ_SCENES must be a string literal given by the build, as it is joined with the slash at
    // compile time.
    QFile file(QStringLiteral(YQ_SCENES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read ") + file.fileName();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        *why = name + QStringLiteral(" is not a JSON object: ") + error.errorString();
    return document.object();
}

// The first argument may be a bare seq, as in end_question, or a set that holds it, as in
// start_question; both forms are tried. A seq of -1 matches any.
bool isEmit(const QJsonObject& step, const char* name, int seq = -1)
{
    if (step.value("emit").toString() != QLatin1String(name))
        return false;
    const QJsonValue first = step.value("args").toArray().at(0);
    return seq == -1 || first.toInt() == seq || first.toObject().value("seq").toInt() == seq;
}

// Goes by the exact text of the button; null when no button of the panel has it.
QPushButton* option(CAnswerPanel* panel, const QString& text)
{
    for (QPushButton* b : panel->optionButtons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Puts result, coins, own answer and correct answer into one text, so that a page is compared at
// once and a failure shows all four: "right +1 B B", or "error +0 B BD" when one of two correct
// options was chosen.
QString published(const CPublishPanel* panel)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(panel->resultTip()->property("right").toBool() ? "right" : "error", panel->coinCount()->text(),
             panel->yourAnswer()->text(), panel->correctAnswer()->text());
}

} // namespace

// The server and the two loaded scenes serve the whole run, while room and relay are made anew for
// each test function. Since the server's reports keep piling up, a test looks at those from m_seen
// on.
class TestScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void sceneIsWellFormed();
    void faultsAreFound_data();
    void faultsAreFound();
    void playedToAStudent();
    void playedToATeacher();

private:
    QList<QJsonObject> requests(const QString& name) const;

    sio_peers::NodePeer m_server;
    QJsonObject m_student;
    QJsonObject m_teacher;
    // Number of server reports at the end of init(); what signing in or an earlier test caused
    // lies below it.
    size_t m_seen = 0;
    std::unique_ptr<QWidget> m_room;
    // Declared after the room it was given, so it is also destroyed before it, the order cleanup()
    // follows.
    std::unique_ptr<quiztest::RoomRelay> m_relay;
};

// Loads the scenes before opening the room. If a check fails here, Qt Test runs none of the test
// functions, so they can count on both scenes and a running server.
void TestScene::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    QString why;
    m_student = load(QStringLiteral("50-quiz.json"), &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    m_teacher = load(QStringLiteral("51-quiz-teacher.json"), &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY2(quiztest::openRoom(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), &why), qPrintable(why));
}

void TestScene::cleanupTestCase()
{
    // The client quits while its server still runs, and the server is stopped afterwards.
    CSocketControl::instance()->quit(11);
    m_server.stop();
}

// The role is set back to student each time, because the teacher's test changes it.
void TestScene::init()
{
    quiztest::setRole(Role::Student);
    quiztest::signInTo(m_server);
    m_room = std::make_unique<QWidget>();
    quiztest::dressRoom(m_room.get(), area);
    m_room->show();
    // The student's test asks whether panels are visible, so the room has to be on the screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_room.get()));
    m_relay = std::make_unique<quiztest::RoomRelay>(m_room.get(), area);
    // Taken last, after the sign-in, so that requests() starts with what the test itself causes.
    m_seen = m_server.reports().size();
}

void TestScene::cleanup()
{
    // The answer windows go first, while the relay and the room they were shown with still exist.
    quiztest::closeAnswerWindows();
    m_relay.reset();
    m_room.reset();
}

// The server reports more than requests, so both the event and the name are compared. The result
// keeps the order of arrival, which lets a test tell the first submission from the second.
QList<QJsonObject> TestScene::requests(const QString& name) const
{
    QList<QJsonObject> found;
    const std::vector<QJsonObject> reports = const_cast<sio_peers::NodePeer&>(m_server).reports();
    for (size_t i = m_seen; i < reports.size(); ++i) {
        if (reports[i].value("event").toString() == QLatin1String("request") && reports[i].value("name").toString() == name)
            found << reports[i];
    }
    return found;
}

void TestScene::sceneIsWellFormed()
{
    // Comes first, because the code below reads kinds, arguments and sets without checking them
    // again.
    QCOMPARE(scene::faults(m_student), QStringList());
    QCOMPARE(scene::faults(m_teacher), QStringList());
    QCOMPARE(m_student.value("for").toArray(), QJsonArray{"STUDENT"});
    QCOMPARE(m_teacher.value("for").toArray(), QJsonArray{"TEACHER"});
    // To a student: a single question, then a compound set of three, each started, answered for
    // 60 s, ended (the open panel then submits by itself), published, hidden and cleared.
    QStringList road;
    int previousSeq = 0;
    for (const QJsonObject& step : scene::steps(m_student)) {
        // Reduces the scene to its emits and its long pauses. Other steps and shorter pauses leave
        // no trace, so they can be changed without touching the expected list.
        if (step.contains("emit")) {
            const QJsonValue first = step.value("args").toArray().at(0);
            const int seq = first.isObject() ? first.toObject().value("seq").toInt() : first.toInt();
            road << QStringLiteral("%1 %2").arg(step.value("emit").toString()).arg(seq);
            // Equal numbers are fine, as the five emits of one question share its seq; going back
            // to an older question is not.
            QVERIFY(seq >= previousSeq);
            previousSeq = seq;
        } else if (step.contains("wait") && step.value("wait").toInt() >= 60000) {
            road << QStringLiteral("answering");
        }
    }
    QCOMPARE(road, QStringList({"start_question 950", "answering", "end_question 950", "publish_question_answer 950",
                                "hide_question_answer 950", "clear_question 950", "start_question 951", "answering",
                                "end_question 951", "publish_question_answer 951", "hide_question_answer 951",
                                "clear_question 951"}));
    const QList<QJsonObject> student = scene::steps(m_student);
    // The room's own count starts below the 950 and 951 that the scene gives its questions.
    QCOMPARE(student.first().value("quiz").toInt(), 940);
    // The start of the single question has to stay the second step, as it is reached by position
    // here.
    const QJsonObject single = student.at(1).value("args").toArray().at(0).toObject();
    QCOMPARE(single.value("questionInfos").toArray().at(0).toObject().value("options").toArray(),
             (QJsonArray{"A", "B", "C", "D"}));
    // The published sets are the started ones.
    for (const QJsonObject& step : student) {
        if (step.value("emit") == QJsonValue("publish_question_answer")) {
            const QJsonObject published = step.value("args").toArray().at(0).toObject();
            bool started = false;
            // Whole sets are compared, so a change to an option or a correct answer in just one of
            // the two steps fails. The order of members does not matter to QJsonObject.
            for (const QJsonObject& other : student)
                started = started || (other.value("emit") == QJsonValue("start_question")
                                      && other.value("args").toArray().at(0).toObject() == published);
            QVERIFY2(started, qPrintable(scene::compact(published)));
        }
    }
    // To a teacher: the teacher's question numbered by the room, then two classmates' answers,
    // one right and one wrong, then the end.
    QStringList teacher;
    // Strings come out with their quotes and numbers without: waitFor "start_question", but quiz
    // 900. The classmates' arguments are not compared here; their effect is checked when the scene
    // is played.
    for (const QJsonObject& step : scene::steps(m_teacher))
        teacher << scene::kindOf(step) + QLatin1Char(' ') + scene::compact(step.value(scene::kindOf(step)));
    QCOMPARE(teacher, QStringList({"quiz 900", "waitFor \"start_question\"", "wait 3000", "emit \"submit_question\"",
                                   "wait 3000", "emit \"submit_question\"", "waitFor \"end_question\""}));
}

// Each row is broken in one way and otherwise valid, because faultsAreFound() wants exactly one
// fault. The second column needs to be just a part of the text.
void TestScene::faultsAreFound_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("fault");
    // A step without a known kind is not looked at further, so "shout" is not reported as an
    // unknown member too.
    QTest::newRow("unknown kind") << R"([{"shout":"x"}])" << "step 1: 0 kinds";
    QTest::newRow("two kinds") << R"([{"wait":1,"never":"x"}])" << "step 1: 2 kinds";
    QTest::newRow("emit without args") << R"([{"emit":"x"}])" << "step 1: args must be an array";
    QTest::newRow("unknown member") << R"([{"wait":1,"loud":true}])" << "step 1: unknown member loud";
    QTest::newRow("a step's own roles") << R"([{"for":["STUDENT"],"wait":1}])" << "step 1: unknown member for";
    QTest::newRow("quiz with args") << R"([{"quiz":5,"args":[]}])" << "step 1: unknown member args";
    QTest::newRow("name with a blank") << R"([{"never":"a b"}])" << "step 1: bad never";
    // The empty args are there to keep this to one fault; the same goes for the next row.
    QTest::newRow("relay without event") << R"([{"relay":"x","args":[]}])" << "step 1: relay without an event";
    QTest::newRow("late without ms") << R"([{"late":"x","args":[]}])" << "step 1: late without ms";
    QTest::newRow("bad time-out") << R"([{"waitFor":"x","timeoutMs":0}])" << "step 1: bad timeoutMs";
    QTest::newRow("quiz without seq") << R"([{"quiz":"x"}])" << "step 1: bad quiz";
    QTest::newRow("correct option missing")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"SINGLE","questionCount":1,"questionInfos":[{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["C"]}]}]}])"
        << "correct option C is not an option";
    // C is among the nine, so nothing but their number is wrong.
    QTest::newRow("nine options")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"SINGLE","questionCount":1,"questionInfos":[{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C","D","E","F","G","H","I"],"normOptions":["C"]}]}]}])"
        << "question 1 has 9 options";
    // Uses the publishing event, which shows that its set is checked like that of start_question.
    QTest::newRow("wrong type")
        << R"([{"emit":"publish_question_answer","args":[{"seq":3,"category":"SINGLE","questionCount":1,"questionInfos":[{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["A","B"]}]}]}])"
        << "its correct options make it MULTIPLE_CHOICE_QUESTION";
    // Needs two questions: a COMPOUND set with one would fail on the number of questions before
    // any index is read.
    QTest::newRow("index from 0")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"COMPOUND","questionCount":2,"questionInfos":[{"index":0,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["A"]},{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["A"]}]}]}])"
        << "question 1 has index 0";
    // The category is checked before the questions, so the empty list does not show up as the
    // fault.
    QTest::newRow("unknown category")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"ESSAY","questionCount":0,"questionInfos":[]}]}])"
        << "category ESSAY";
}

void TestScene::faultsAreFound()
{
    QFETCH(QString, steps);
    QFETCH(QString, fault);
    // A valid frame around the broken steps. Should a row's JSON not parse, the steps are empty
    // and the fault is "no steps", which matches no row.
    QJsonObject file{{"scene", "broken"}, {"for", QJsonArray{"STUDENT"}}};
    file.insert("steps", QJsonDocument::fromJson(steps.toUtf8()).array());
    const QStringList found = scene::faults(file);
    QVERIFY2(found.size() == 1 && found.first().contains(fault), qPrintable(found.join(" | ")));
}

// Acts and looks in the callback that runs before each step, then checks after the scene what
// reached the server.
void TestScene::playedToAStudent()
{
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    // Counts the long answering pauses: 1 is the single question, 2 the compound set.
    int round = 0;
    QString failure;
    // A QVERIFY inside the callback would only leave the callback while the scene played on. The
    // first failure is kept instead, as later ones often follow from it, and is verified after the
    // scene.
    const auto check = [&failure](bool ok, const QString& what) {
        if (!ok && failure.isEmpty())
            failure = what;
    };
    const auto actions = [&](const QJsonObject& step) {
        // Runs as the answering pause is about to begin, with start_question already sent. Steps
        // without a wait read as 0 and do not match.
        if (step.value("wait").toInt() >= 60000) {
            ++round;
            // The question still has to travel from the server to the client, so the panel is
            // waited for.
            const bool shown = reqtest::waitUntil([manager] { return manager->answerPanel() && manager->answerPanel()->isVisible(); }, 5000);
            check(shown, QStringLiteral("no answer panel in round %1").arg(round));
            if (!shown)
                return;
            CAnswerPanel* panel = manager->answerPanel();
            if (round == 1) {
                // The single question: B, submitted at once.
                option(panel, "B")->click();
                panel->submitButton()->click();
            } else {
                // The compound set: chosen on the first two questions, never submitted: the end
                // submits it.
                check(panel->questionCount() == 3, QStringLiteral("the compound set has %1 questions").arg(panel->questionCount()));
                // A for the first question, B for the second, and the third is left open on
                // purpose to see how an unanswered one is submitted and shown.
                option(panel, "A")->click();
                panel->gotoNextQuestion();
                option(panel, "B")->click();
            }
        }
        // The callback comes before the step is sent, so this is the last moment at which the
        // published answer is still to be seen.
        if (isEmit(step, "hide_question_answer", 950)) {
            reqtest::waitUntil([manager] { return manager->publishPanel() != nullptr; }, 5000);
            CPublishPanel* shown = manager->publishPanel();
            check(shown && shown->isVisible(), QStringLiteral("no publish panel for the single question"));
            if (shown)
                check(published(shown) == QStringLiteral("right +1 B B"), published(shown));
        }
        if (isEmit(step, "hide_question_answer", 951)) {
            reqtest::waitUntil([manager] { return manager->publishPanel() != nullptr; }, 5000);
            CPublishPanel* shown = manager->publishPanel();
            check(shown && shown->isVisible(), QStringLiteral("no publish panel for the compound set"));
            if (!shown)
                return;
            // Three pages: A against A is right; B against BD is an error without a coin, as part
            // of the correct options is not enough; the untouched third shows "Not Answer" against
            // C.
            QStringList pages{published(shown)};
            shown->gotoNextQuestion();
            pages << published(shown);
            shown->gotoNextQuestion();
            pages << published(shown);
            check(pages == QStringList({"right +1 A A", "error +0 B BD", "error +0 Not Answer C"}), pages.join(" | "));
        }
    };
    QString why;
    QVERIFY2(scene::play(m_server, m_student, QStringLiteral("me"), pace, actions, &why), qPrintable(why));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The scene ends without waiting for the client to handle its last emits, so the closing of
    // the panel is waited for.
    QVERIFY(reqtest::waitUntil([manager] { return !manager->publishPanel(); }, 3000));
    // The single question submitted by the student, the compound set by itself at its end.
    const QList<QJsonObject> submitted = requests(QStringLiteral("submit_question"));
    // One click on submit but two requests: the second was sent by the open panel when its
    // question ended.
    QCOMPARE(submitted.size(), 2);
    QCOMPARE(scene::compact(submitted.at(0).value("args")), QStringLiteral(R"([{"submitResults":[{"index":1,"resultOptions":["B"]}]},950])"));
    // The third question has no entry at all, rather than one with an empty list.
    QCOMPARE(scene::compact(submitted.at(1).value("args")),
             QStringLiteral(R"([{"submitResults":[{"index":1,"resultOptions":["A"]},{"index":2,"resultOptions":["B"]}]},951])"));
    QCOMPARE(m_relay->count(SE_SUBMIT_QUESTION_ACK), 2);
    // The clear event comes after the hide that closed the publish panel.
    QTRY_COMPARE_WITH_TIMEOUT(CYqYavCore::instance()->currentQuestion.seq, -1, 5000);
}

// The other side of the quiz: the client starts and ends the question through its windows, and the
// scene supplies two classmates' answers in between.
void TestScene::playedToATeacher()
{
    quiztest::setRole(Role::Teacher);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    QList<QuestionStatistics> statistics;
    // The lambda writes to a local list, so the connection must be cut before this function ends;
    // the test object as context lives longer than that.
    const QMetaObject::Connection heard = connect(Uifeatures::instance(), &Uifeatures::sigUpdateAnswerStatistics, this,
                                                  [&statistics](const QuestionStatistics& s) { statistics << s; });
    QString failure;
    const auto actions = [&](const QJsonObject& step) {
        // Clicked just before play() begins to wait. The request counts even if it arrives during
        // the callback, since play() noted the number of reports earlier.
        if (step.value("waitFor") == QJsonValue("start_question")) {
            // A question with A correct, as the classmates' answers have it.
            manager->showQuestionSetting(area, QuestionCategorySingle, m_room.get());
            manager->questionSetting()->singleEditor()->items().at(0)->click();
            manager->questionSetting()->answerButton()->click();
        }
        if (step.value("waitFor") == QJsonValue("end_question")) {
            // Both classmates' answers must have come in before the figures are read, or the last
            // statistics could hold just one.
            if (!reqtest::waitUntil([this] { return m_relay->count(SE_SUBMIT_QUESTION_EVENT) == 2; }, 5000)) {
                failure = QStringLiteral("the classmates' statistics did not come");
                return;
            }
            // One A and one B with A correct: two submitted, one of two right gives a rate of 50,
            // and each option was chosen once.
            const QuestionStatistics last = statistics.last();
            const QuestionStatisticsResult result = last.questionStatResults.value(0);
            if (last.activeSubmitStuCount != 2 || result.correctRate != 50 || result.questionOptionStat.value("A") != 1
                || result.questionOptionStat.value("B") != 1)
                failure = QStringLiteral("statistics %1/%2").arg(last.activeSubmitStuCount).arg(result.correctRate);
            // 900 comes from the scene's first step, "quiz 900".
            if (CYqYavCore::instance()->currentQuestion.seq != 900)
                failure = QStringLiteral("the room numbered the question %1").arg(CYqYavCore::instance()->currentQuestion.seq);
            FormAnswerResult* window = manager->answerResult();
            // Ending takes two clicks, the button and then the confirmation; after them play()
            // waits for the end_question request.
            window->findChild<QPushButton*>("end_answer")->click();
            window->confirmBox()->rightBt()->click();
        }
    };
    QString why;
    // Slower than the student's scene: a default time-out of 30000 ms becomes 6000 here instead of
    // 1500. The pauses of 3000 ms would shrink to 600 and are held at 1000.
    QVERIFY2(scene::play(m_server, m_teacher, QStringLiteral("teacher"), 0.2, actions, &why), qPrintable(why));
    disconnect(heard);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Once the question has ended, the result window offers to ask another one.
    QVERIFY(reqtest::waitUntil([manager] { return quiztest::shown(manager->answerResult()->findChild<QPushButton*>("another_question")); },
                               5000));
}

// The test creates widgets, so it needs the application object that this main sets up.
QTEST_MAIN(TestScene)
#include "tst_scene.moc"
