// The quiz scene of the lesson road's scripted teacher: the file is well formed (and the check
// finds faults), and played to this client as a student (a single question submitted, a
// compound set submitted by itself at the end, the published answers) and as a teacher (two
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
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using quiztest::Role;

namespace {

const QRect area(200, 150, 1000, 600);
// The scene's pauses at this pace; the time-outs of its waits too.
constexpr double pace = 0.05;

QJsonObject load(QString* why)
{
    QFile file(QStringLiteral(YQ_QUIZ_SCENE));
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read ") + file.fileName();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        *why = QStringLiteral("not a JSON object: ") + error.errorString();
    return document.object();
}

bool isEmit(const QJsonObject& step, const char* name, int seq = -1)
{
    if (step.value("emit").toString() != QLatin1String(name))
        return false;
    const QJsonValue first = step.value("args").toArray().at(0);
    return seq == -1 || first.toInt() == seq || first.toObject().value("seq").toInt() == seq;
}

QPushButton* option(CAnswerPanel* panel, const QString& text)
{
    for (QPushButton* b : panel->optionButtons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QString published(const CPublishPanel* panel)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(panel->resultTip()->property("right").toBool() ? "right" : "error", panel->coinCount()->text(),
             panel->yourAnswer()->text(), panel->correctAnswer()->text());
}

} // namespace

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
    QJsonObject m_scene;
    size_t m_seen = 0;
    std::unique_ptr<QWidget> m_room;
    std::unique_ptr<quiztest::RoomRelay> m_relay;
};

void TestScene::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    QString why;
    m_scene = load(&why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY2(quiztest::openRoom(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), &why), qPrintable(why));
}

void TestScene::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    m_server.stop();
}

void TestScene::init()
{
    quiztest::setRole(Role::Student);
    quiztest::signInTo(m_server);
    m_room = std::make_unique<QWidget>();
    quiztest::dressRoom(m_room.get(), area);
    m_room->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_room.get()));
    m_relay = std::make_unique<quiztest::RoomRelay>(m_room.get(), area);
    m_seen = m_server.reports().size();
}

void TestScene::cleanup()
{
    quiztest::closeAnswerWindows();
    m_relay.reset();
    m_room.reset();
}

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
    QCOMPARE(scene::faults(m_scene), QStringList());
    // To a student: a single question, then a compound set of three, each started, waited for,
    // ended, published, hidden and cleared.
    QStringList road;
    for (const QJsonObject& step : scene::stepsFor(m_scene, QStringLiteral("STUDENT"))) {
        if (step.contains("emit"))
            road << step.value("emit").toString();
        else if (step.contains("waitFor"))
            road << QStringLiteral("waitFor ") + step.value("waitFor").toString();
    }
    const QStringList round{"start_question", "waitFor submit_question", "end_question", "publish_question_answer",
                            "hide_question_answer", "clear_question"};
    QCOMPARE(road, round + round);
    const QList<QJsonObject> student = scene::stepsFor(m_scene, QStringLiteral("STUDENT"));
    for (const QJsonObject& step : student) {
        if (step.value("waitFor") == QJsonValue("submit_question")) {
            QCOMPARE(step.value("timeoutMs").toInt(), 60000);
            QCOMPARE(step.value("onTimeout").toString(), QStringLiteral("continue"));
        }
    }
    // To a teacher: two classmates, one right and one wrong, answer the teacher's question.
    const QList<QJsonObject> teacher = scene::stepsFor(m_scene, QStringLiteral("TEACHER"));
    QVERIFY(!teacher.isEmpty());
    QCOMPARE(teacher.first().value("args").toArray().at(0).toObject().value("students").toArray(),
             (QJsonArray{"right", "wrong"}));
    QCOMPARE(teacher.at(1).value("waitFor").toString(), QStringLiteral("start_question"));
}

void TestScene::faultsAreFound_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("fault");
    QTest::newRow("unknown kind") << R"([{"shout":"x"}])" << "step 1: 0 kinds";
    QTest::newRow("two kinds") << R"([{"wait":1,"never":"x"}])" << "step 1: 2 kinds";
    QTest::newRow("emit without args") << R"([{"emit":"x"}])" << "step 1: args must be an array";
    QTest::newRow("unknown member") << R"([{"wait":1,"loud":true}])" << "step 1: unknown member loud";
    QTest::newRow("other role") << R"([{"for":["TUTOR"],"wait":1}])" << "step 1: role TUTOR is not the scene's";
    QTest::newRow("relay without event") << R"([{"relay":"x","args":[]}])" << "step 1: relay without an event";
    QTest::newRow("late without ms") << R"([{"late":"x","args":[]}])" << "step 1: late without ms";
    QTest::newRow("bad time-out") << R"([{"waitFor":"x","timeoutMs":0}])" << "step 1: bad timeoutMs";
    QTest::newRow("quiz without seq") << R"([{"quiz":"x"}])" << "step 1: bad quiz";
    QTest::newRow("correct option missing")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"SINGLE","questionCount":1,"questionInfos":[{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["C"]}]}]}])"
        << "correct option C is not an option";
    QTest::newRow("nine options")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"SINGLE","questionCount":1,"questionInfos":[{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C","D","E","F","G","H","I"],"normOptions":["C"]}]}]}])"
        << "question 1 has 9 options";
    QTest::newRow("wrong type")
        << R"([{"emit":"publish_question_answer","args":[{"seq":3,"category":"SINGLE","questionCount":1,"questionInfos":[{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["A","B"]}]}]}])"
        << "its correct options make it MULTIPLE_CHOICE_QUESTION";
    QTest::newRow("index from 0")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"COMPOUND","questionCount":2,"questionInfos":[{"index":0,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["A"]},{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],"normOptions":["A"]}]}]}])"
        << "question 1 has index 0";
    QTest::newRow("unknown category")
        << R"([{"emit":"start_question","args":[{"seq":3,"category":"ESSAY","questionCount":0,"questionInfos":[]}]}])"
        << "category ESSAY";
}

void TestScene::faultsAreFound()
{
    QFETCH(QString, steps);
    QFETCH(QString, fault);
    QJsonObject file{{"scene", "broken"}, {"for", QJsonArray{"STUDENT"}}};
    file.insert("steps", QJsonDocument::fromJson(steps.toUtf8()).array());
    const QStringList found = scene::faults(file);
    QVERIFY2(found.size() == 1 && found.first().contains(fault), qPrintable(found.join(" | ")));
}

void TestScene::playedToAStudent()
{
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    int round = 0;
    QString failure;
    const auto check = [&failure](bool ok, const QString& what) {
        if (!ok && failure.isEmpty())
            failure = what;
    };
    const auto actions = [&](const QJsonObject& step) {
        if (step.value("waitFor") == QJsonValue("submit_question")) {
            ++round;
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
                // The compound set: chosen on the first two questions, never submitted.
                check(panel->questionCount() == 3, QStringLiteral("the compound set has %1 questions").arg(panel->questionCount()));
                option(panel, "A")->click();
                panel->gotoNextQuestion();
                option(panel, "B")->click();
            }
        }
        if (isEmit(step, "hide_question_answer", 950)) {
            CPublishPanel* shown = manager->publishPanel();
            check(shown && shown->isVisible(), QStringLiteral("no publish panel for the single question"));
            if (shown)
                check(published(shown) == QStringLiteral("right +1 B B"), published(shown));
        }
        if (isEmit(step, "hide_question_answer", 951)) {
            CPublishPanel* shown = manager->publishPanel();
            check(shown && shown->isVisible(), QStringLiteral("no publish panel for the compound set"));
            if (!shown)
                return;
            QStringList pages{published(shown)};
            shown->gotoNextQuestion();
            pages << published(shown);
            shown->gotoNextQuestion();
            pages << published(shown);
            check(pages == QStringList({"right +1 A A", "error +0 B BD", "error +0 Not Answer C"}), pages.join(" | "));
        }
    };
    QString why;
    QVERIFY2(scene::play(m_server, m_scene, QStringLiteral("STUDENT"), QStringLiteral("me"), pace, actions, &why), qPrintable(why));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(reqtest::waitUntil([manager] { return !manager->publishPanel(); }, 3000));
    // The single question submitted by the student, the compound set by itself at its end.
    const QList<QJsonObject> submitted = requests(QStringLiteral("submit_question"));
    QCOMPARE(submitted.size(), 2);
    QCOMPARE(scene::compact(submitted.at(0).value("args")), QStringLiteral(R"([{"submitResults":[{"index":1,"resultOptions":["B"]}]},950])"));
    QCOMPARE(scene::compact(submitted.at(1).value("args")),
             QStringLiteral(R"([{"submitResults":[{"index":1,"resultOptions":["A"]},{"index":2,"resultOptions":["B"]}]},951])"));
    QCOMPARE(m_relay->count(SE_SUBMIT_QUESTION_ACK), 2);
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, -1);
}

void TestScene::playedToATeacher()
{
    quiztest::setRole(Role::Teacher);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    QList<QuestionStatistics> statistics;
    const QMetaObject::Connection heard = connect(Uifeatures::instance(), &Uifeatures::sigUpdateAnswerStatistics, this,
                                                  [&statistics](const QuestionStatistics& s) { statistics << s; });
    QString failure;
    const auto actions = [&](const QJsonObject& step) {
        if (step.value("waitFor") == QJsonValue("start_question")) {
            manager->showQuestionSetting(area, QuestionCategorySingle, m_room.get());
            manager->questionSetting()->singleEditor()->items().at(1)->click();
            manager->questionSetting()->answerButton()->click();
        }
        if (step.value("waitFor") == QJsonValue("end_question")) {
            // The first statistics answer the result window's own request; the classmates' follow.
            const bool both = reqtest::waitUntil([this] { return m_relay->count(SE_SUBMIT_QUESTION_EVENT) == 2; }, 15000);
            if (!both) {
                failure = QStringLiteral("the classmates' statistics did not come");
                return;
            }
            const QuestionStatistics last = statistics.last();
            if (last.activeSubmitStuCount != 2 || last.questionStatResults.value(0).correctRate != 50
                || last.questionStatResults.value(0).questionOptionStat.value("B") != 1)
                failure = QStringLiteral("statistics %1/%2/%3").arg(last.activeSubmitStuCount)
                              .arg(last.questionStatResults.value(0).correctRate)
                              .arg(last.questionStatResults.value(0).questionOptionStat.value("B"));
            FormAnswerResult* result = manager->answerResult();
            result->findChild<QPushButton*>("end_answer")->click();
            result->confirmBox()->rightBt()->click();
        }
    };
    QString why;
    QVERIFY2(scene::play(m_server, m_scene, QStringLiteral("TEACHER"), QStringLiteral("teacher"), 1.0, actions, &why),
             qPrintable(why));
    disconnect(heard);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(reqtest::waitUntil([manager] { return quiztest::shown(manager->answerResult()->findChild<QPushButton*>("another_question")); },
                               5000));
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
