// The exam on the wire: the issue's snapshot (POST, body, token in the query and not in the log)
// and what its reply leads to on the room (one issue and one "exam_Issue", a toast and nothing,
// the recording room's event only), the issue button held while the issue is in flight, two
// "Exam Record" clicks, the correcting table's page requests and "Corrected".
#include "CCorrectingDataListItem.h"
#include "CExamDataInfo.h"
#include "CExamPaperListItem.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "QuizWire.h"
#include "WireWaits.h"
#include "FormClassroomExam.h"
#include "FormCorrectingPanel.h"
#include "FormExamCorrecting.h"
#include "FormExamSetting.h"
#include "QuizTestKit.h"
#include "SocketPayloadTable.h"
#include "TrackerTestAgent.h"
#include "YqLogCapture.h"
#include "httpserver/YqTestHttpServer.h"

#include <QButtonGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const char kSnapshotPath[] = "/yv-lec/yavExamPaper/saveExamPaperSnapshot";

ExamSettingInfo twoPapers()
{
    ExamSettingInfo info;
    ExamContent first;
    first.title = QStringLiteral("Unit 3");
    first.examTemplateId = 12;
    ExamContent second = first;
    second.examTemplateId = 13;
    info.examContents << first << second;
    ExamTypeInfo type;
    type.id = QStringLiteral("unit");
    type.seq = 1;
    type.name = QStringLiteral("Unit test");
    info.examTypes << type;
    return info;
}

QStringList toastTexts(QWidget* parent)
{
    QStringList texts;
    for (const CToastMessage* toast : parent->findChildren<CToastMessage*>())
        for (const QLabel* label : toast->findChildren<QLabel*>(QStringLiteral("tip_text")))
            texts << label->text();
    return texts;
}

// The first argument object of a request report.
QJsonObject argument(const QJsonObject& request)
{
    return request.value(QStringLiteral("args")).toArray().at(0).toObject();
}

} // namespace

class TestExamWire : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void snapshotThenIssue_data();
    void snapshotThenIssue();
    void issueHeldUntilAnswered();
    void recordClicksAskEachTime();
    void pageRequests_data();
    void pageRequests();
    void correctedOnTheWire();

private:
    // A window on the papers with the type, the first paper and 10 minutes chosen.
    std::unique_ptr<FormClassroomExam> readyWindow();
    bool sentWithin(const QString& name, int ms) { return reqtest::sentWithin(m_server, m_seen, name, ms); }
    bool nextRequest(const QString& name, QJsonObject* found)
    {
        return reqtest::nextRequestNamed(m_server, m_seen, name, found, 10000);
    }
    void script(const QString& line) { QVERIFY2(reqtest::scriptServer(m_server, line), qPrintable(line)); }

    sio_peers::NodePeer m_server;
    size_t m_seen = 0;
    int m_results = 0;
    YqTestHttpServer m_http;
    std::unique_ptr<QWidget> m_classroom;
};

void TestExamWire::initTestCase()
{
    TrackerWire::startTracker();
    new CYqNetworkRequest(this);
    QVERIFY(m_http.start());
    // In place of the classroom's event handling: every result counted and its record freed.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            [this](SignalEventType code, QString, int, void* payload) {
                socketpayload::adopt(code, payload);
                ++m_results;
            });
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(quiztest::openRoom(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), &why), qPrintable(why));
}

void TestExamWire::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    reqtest::waitUntilQuiet([this] { return m_results; }, 200);
    m_server.stop();
    m_http.stop();
}

void TestExamWire::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->examState = ClassroomExamState();
    core->correctingState = ExamCorrectingState();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    core->loginInfo.accessToken = QStringLiteral("secret-token-123");
    core->loginInfo.selfInfo.userId = QStringLiteral("teacher");
    m_classroom.reset(new QWidget);
    m_classroom->resize(1280, 800);
    m_classroom->show();
    core->classroomWindow = m_classroom.get();
    m_http.clearRequests();
    TrackerWire::takeEvents();
    reqtest::waitUntilQuiet([this] { return m_results; }, 50);
    m_seen = m_server.reports().size();
}

void TestExamWire::cleanup()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    CYqYavCore::instance()->loginInfo.role = QStringLiteral("TEACHER");
    m_classroom.reset();
}

std::unique_ptr<FormClassroomExam> TestExamWire::readyWindow()
{
    auto window = std::make_unique<FormClassroomExam>();
    window->setExamSettingInfo(twoPapers());
    window->show();
    FormExamSetting* page = window->settingPage();
    page->examTypeGroup()->buttons().first()->click();
    page->paperRow(0)->click();
    page->durationEdit()->setText(QStringLiteral("10"));
    return window;
}

void TestExamWire::snapshotThenIssue_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("recordingRoom");
    QTest::addColumn<bool>("issued");
    QTest::addColumn<bool>("tracked");
    QTest::addColumn<QString>("toast");
    QTest::newRow("code 0") << QByteArray(R"({"code":0,"message":"","data":null})") << false << true << true << QString();
    QTest::newRow("code 500 with text") << QByteArray(R"({"code":500,"message":"paper locked","data":null})") << false << false
                                        << false << "paper locked";
    QTest::newRow("code 7 without text") << QByteArray(R"({"code":7,"message":"","data":null})") << false << false << false
                                         << "failed to save exam paper snapshot.";
    QTest::newRow("recording room") << QByteArray(R"({"code":0,"message":"","data":null})") << true << false << true << QString();
}

void TestExamWire::snapshotThenIssue()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, recordingRoom);
    QFETCH(bool, issued);
    QFETCH(bool, tracked);
    QFETCH(QString, toast);
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    course.courseMark = recordingRoom ? 4 : 0;
    course.grindingScenario = recordingRoom ? 4 : 0;
    m_http.setReply(QLatin1String(kSnapshotPath), YqTestHttpServer::Reply::json(reply));
    script(QStringLiteral(R"(answer doorexam_ready [{"success":true,"data":{"examId":7}}])"));
    std::unique_ptr<FormClassroomExam> window = readyWindow();
    YqLogCapture log;
    window->settingPage()->issueButton()->click();
    QVERIFY(m_http.waitForRequests(1, 15000));
    const YqTestHttpServer::RecordedRequest request = m_http.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QLatin1String(kSnapshotPath));
    QCOMPARE(request.queryItem(QStringLiteral("access_token")), QStringLiteral("secret-token-123"));
    QVERIFY(request.header("content-type").startsWith("application/json"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QStringList keys = body.keys();
    QCOMPARE(keys, QStringList({"ctlVersion", "id", "paperType", "pid", "platform", "timestamp", "yavSource"}));
    QCOMPARE(body.value("id").toInt(), 12);
    QCOMPARE(body.value("paperType").toString(), QStringLiteral("Unit test"));
    QCOMPARE(body.value("platform").toString(), QStringLiteral("QT"));
    QCOMPARE(sentWithin(QStringLiteral("doorexam_ready"), issued ? 10000 : 1500), issued);
    QVERIFY(!sentWithin(QStringLiteral("doorexam_ready"), 300));
    if (!toast.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(m_classroom.get()), QStringList{toast}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!TrackerWire::queued().empty() || !tracked, 10000);
    QCOMPARE(TrackerWire::takeEvents(), tracked ? QStringList{"exam_Issue/0090"} : QStringList());
    // The issue's answer (or the refusal) frees the button again.
    QTRY_VERIFY_WITH_TIMEOUT(!window->settingPage()->isIssuing(), 20000);
    QVERIFY(window->settingPage()->issueButton()->isEnabled());
    QVERIFY(!log.anyContains(QStringLiteral("secret-token-123")));
    if (issued) {
        const ClassroomExamState& exam = CYqYavCore::instance()->examState;
        QCOMPARE(exam.examTemplateId, 12);
        QCOMPARE(exam.examTypeId, QStringLiteral("unit"));
        QCOMPARE(exam.examDuration, 600);
    }
    course.courseMark = 0;
    course.grindingScenario = 0;
}

// A slow snapshot: the button stays disabled past the click limiter's second, so a second click
// cannot issue twice; the room's answer frees it.
void TestExamWire::issueHeldUntilAnswered()
{
    m_http.setReply(QLatin1String(kSnapshotPath), YqTestHttpServer::Reply::json(R"({"code":0,"message":"","data":null})").delayed(2500));
    script(QStringLiteral(R"(answer doorexam_ready [{"success":true,"data":{"examId":7}}])"));
    std::unique_ptr<FormClassroomExam> window = readyWindow();
    QPushButton* issue = window->settingPage()->issueButton();
    issue->click();
    QVERIFY(!issue->isEnabled());
    QTest::qWait(1500);
    QVERIFY(!issue->isEnabled());
    issue->click();
    window->settingPage()->onLssueExamPaperClicked();
    QVERIFY(sentWithin(QStringLiteral("doorexam_ready"), 15000));
    QTRY_VERIFY_WITH_TIMEOUT(issue->isEnabled(), 15000);
    QVERIFY(!sentWithin(QStringLiteral("doorexam_ready"), 500));
    QCOMPARE(m_http.requests(QLatin1String(kSnapshotPath)).size(), 1);
}

void TestExamWire::recordClicksAskEachTime()
{
    script(QStringLiteral(R"(answer doorexam_record [{"success":true,"data":[]}])"));
    FormClassroomExam window;
    window.show();
    window.recordTab()->click();
    QCOMPARE(window.currentPage(), 1);
    window.recordTab()->click();
    QVERIFY(sentWithin(QStringLiteral("doorexam_record"), 10000));
    QVERIFY(sentWithin(QStringLiteral("doorexam_record"), 10000));
    QVERIFY(!sentWithin(QStringLiteral("doorexam_record"), 300));
}

// Each step asks for its page of 8 rows, also when the page did not change.
void TestExamWire::pageRequests_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("asked");
    QTest::newRow("next from 1 of 3") << 3 << 1 << true << 2;
    QTest::newRow("next on 3 of 3") << 3 << 3 << true << 3;
    QTest::newRow("previous from 2 of 3") << 3 << 2 << false << 1;
    QTest::newRow("previous on 1 of 1") << 1 << 1 << false << 1;
}

void TestExamWire::pageRequests()
{
    QFETCH(int, total);
    QFETCH(int, page);
    QFETCH(bool, forward);
    QFETCH(int, asked);
    CYqYavCore::instance()->correctingState.questionId = QStringLiteral("fill-1");
    script(QStringLiteral(R"(answer yql_fbquestion_answer_detail [{"success":true,"data":{"questionId":"fill-1","total":3,"pageData":[]}}])"));
    CExamDataInfo table;
    table.updateDetailsPage(page, total);
    forward ? table.gotoNextPage() : table.gotoPrevPage();
    QJsonObject sent;
    QVERIFY(nextRequest(QStringLiteral("yql_fbquestion_answer_detail"), &sent));
    const QJsonObject args = argument(sent);
    QCOMPARE(args.value("questionId").toString(), QStringLiteral("fill-1"));
    QCOMPARE(args.value("userId").toString(), QStringLiteral("teacher"));
    QCOMPARE(args.value("pageNo").toInt(), asked);
    QCOMPARE(args.value("pageSize").toInt(), 8);
}

// One of three unmarked: the toast and nothing sent; all marked: three results in answer order.
void TestExamWire::correctedOnTheWire()
{
    ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    state.questionId = QStringLiteral("fill-1");
    state.studentId = QStringLiteral("90001");
    FormCorrectingPanel panel;
    panel.show();
    UserAnswerInfo info;
    for (int i = 0; i < 3; ++i)
        info.answers << ExamAnswerInfo();
    panel.setUserAnswerInfo(&info);
    const QList<CCorrectingDataListItem*> rows = panel.answerRows();
    rows[0]->wrongButton()->click();
    rows[2]->rightButton()->click();
    panel.correctedButton()->click();
    QVERIFY(!sentWithin(QStringLiteral("whiteboard_data"), 500));
    QVERIFY(panel.correctedButton()->isEnabled());
    rows[1]->partRightButton()->click();
    panel.correctedButton()->click();
    QJsonObject sent;
    QVERIFY(nextRequest(QStringLiteral("whiteboard_data"), &sent));
    const QString text = QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact));
    QVERIFY2(text.contains(QStringLiteral(R"(["wrong","partRight","right"])")) || text.contains(QStringLiteral(R"([\"wrong\",\"partRight\",\"right\"])")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("fill-1")) && text.contains(QStringLiteral("90001")), qPrintable(text));
    QVERIFY(!panel.correctedButton()->isEnabled());
}

QTEST_MAIN(TestExamWire)
#include "tst_examwire.moc"
