// An exam round through the classroom window's results: a setting record opens the exam window
// (a failure says so), the issue's answer records the exam, closes the window and tells the
// courseware, refused and invalid issues say so, records reach the record page, "View" closes the
// window through the window's own connection, and the fill-in correcting results open, feed and
// close the correcting windows, a failed correction leaving "Corrected" usable.
#include "CClassroomExamManager.h"
#include "CCorrectingDataListItem.h"
#include "CCoursewareWidget.h"
#include "CDovivavMainWindow.h"
#include "CExamDataInfo.h"
#include "CExamRecordListItem.h"
#include "CExamRecordListView.h"
#include "CStudyRoomManager.h"
#include "CTeamRankManager.h"
#include "ClassroomExamServices.h"
#include "CExamPaperListItem.h"
#include "RoomsExamServices.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "ClassroomTestSupport.h"
#include "FormCorrectingPanel.h"
#include "FormExamCorrecting.h"
#include "FormExamRecord.h"
#include "FormClassroomExam.h"
#include "FormExamSetting.h"
#include "CIconButton.h"
#include "Uifeatures.h"
#include "WebEngineTestSupport.h"
#include "sio_peer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using classroomtest::QuietDetection;
using classroomtest::signInAs;
using classroomtest::toastTexts;
using classroomtest::useScreen;

namespace {

// The smallest record that fills the setting page: one paper and one exam type. It is on the heap
// because the window frees what onSignalResponse hands it. The template id 12 comes back as the
// chosen paperId in selfStudyChoiceGoesBack.
ExamSettingInfo* settingRecord()
{
    auto* info = new ExamSettingInfo;
    ExamContent paper;
    paper.title = QStringLiteral("Unit 3");
    paper.examTemplateId = 12;
    info->examContents << paper;
    ExamTypeInfo type;
    type.id = QStringLiteral("unit");
    type.seq = 1;
    type.name = QStringLiteral("Unit test");
    info->examTypes << type;
    return info;
}

// The answer to an issue, again on the heap for the window to free.
LssueExamInfo* issued(int examId)
{
    auto* info = new LssueExamInfo;
    info->examId = examId;
    return info;
}

} // namespace

// Each row builds its own window and feeds it results straight through onSignalResponse, without a
// room, so most effects can be checked on the next line. The exam manager, the study room manager
// and the core are singletons that outlive the window, which is why init() and cleanup() reset
// what the rows change.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingRecordOpensTheWindow_data();
    void settingRecordOpensTheWindow();
    void issueAnswers_data();
    void issueAnswers();
    void recordsAndView();
    void correctingRound();
    void correctingFailures_data();
    void correctingFailures();
    void selfStudyChoiceGoesBack_data();
    void selfStudyChoiceGoesBack();

private:
    CDovivavMainWindow* make();

    QuietDetection m_detection;
    // A QPointer, so cleanup() can delete it even if the test never called make() or the window
    // has already gone.
    QPointer<CDovivavMainWindow> m_window;
};

void CDovivavMainWindowTest::initTestCase()
{
    // The windows' room clients log from their network threads.
    sio_peers::logOtherThreadsToStandardError();
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    // Set before any window is made, so that every window uses the quiet detection. Its address is
    // kept in a member that lives as long as the tests.
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    core->appConfig.networkUrl.socketio_url = QStringLiteral("https://127.0.0.1:9");
    RoomsExamServices::install();
    ClassroomExamServices::install();
}

// Runs before each row and before its window exists. The exam and correcting states are replaced
// whole. A fresh exam state has examId -1 and status -1, the values issueAnswers expects when
// nothing was recorded.
void CDovivavMainWindowTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.playType = 0;
    core->courseInfo.lessonId = 321;
    useScreen(QSize(1366, 768));
    signInAs(QStringLiteral("TEACHER"));
    core->examState = ClassroomExamState();
    core->correctingState = ExamCorrectingState();
    core->setInSelfStudyRoomExam(false);
}

// The exam windows live in the manager and were opened over the main window, so they are closed
// before it is deleted.
void CDovivavMainWindowTest::cleanup()
{
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    exams->closeClassroomExam();
    exams->closeExamCorrecting();
    exams->closeCorrectingPanel();
    delete m_window.data();
    CTeamRankManager::instance()->closeRankWidget();
    // deleteLater only takes effect in an event loop. Sending the deferred deletes here, for all
    // objects, keeps closed windows from lingering into the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CDovivavMainWindow* CDovivavMainWindowTest::make()
{
    m_window = new CDovivavMainWindow();
    // With the window at the origin of a 1366 x 768 screen, positions inside it equal positions on
    // the screen, which the centring check in settingRecordOpensTheWindow relies on.
    m_window->move(0, 0);
    m_window->show();
    // Only a warning, because QVERIFY returns without a value and cannot be used in a function
    // that returns the window.
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning() << "window not exposed";
    return m_window;
}

void CDovivavMainWindowTest::settingRecordOpensTheWindow_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toast");
    QTest::newRow("record") << 0 << true << "" << "";
    // The text from the room is added in brackets, and the next row shows that the brackets go
    // when there is no text.
    QTest::newRow("failed with text") << -1 << false << "busy" << "failed to open classroom exam(busy)";
    QTest::newRow("failed, no text") << -1 << false << "" << "failed to open classroom exam";
    // Status 0 alone is not success: without a record the window must not open, and the toast is
    // that of a failure without text.
    QTest::newRow("no record") << 0 << false << "" << "failed to open classroom exam";
}

void CDovivavMainWindowTest::settingRecordOpensTheWindow()
{
    QFETCH(int, status);
    QFETCH(bool, withRecord);
    QFETCH(QString, text);
    QFETCH(QString, toast);
    CDovivavMainWindow* w = make();
    // The window gets either a record of its own to free or null.
    w->onSignalResponse(SE_EXAM_SETTING_INFO_ACK, text, status, withRecord ? settingRecord() : nullptr);
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    QCOMPARE(exams->isClassroomExamShown(), withRecord);
    // Compares the whole list, so a successful opening must show no toast at all and a failure
    // exactly one.
    QCOMPARE(toastTexts(w), toast.isEmpty() ? QStringList() : QStringList{toast});
    if (withRecord) {
        // The exam window is 600 x 536 and centred: (1366 - 600) / 2 = 383 and (768 - 536) / 2 =
        // 116.
        QCOMPARE(exams->examWindow()->pos(), QPoint((1366 - 600) / 2, (768 - 536) / 2));
        QCOMPARE(exams->examWindow()->settingPage()->paperList()->count(), 1);
        // The window's close button closes it through the window's connection.
        exams->examWindow()->closeButton()->click();
        QVERIFY(!exams->isClassroomExamShown());
    }
}

void CDovivavMainWindowTest::issueAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("examId");
    QTest::addColumn<bool>("selfStudy");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("issued") << 0 << 7 << false << "" << true;
    QTest::newRow("refused") << -1 << 0 << false << "failed to lssue exam paper(no paper)" << false;
    // The answer itself succeeds, but an exam id of -1 is refused by the window, so nothing is
    // recorded.
    QTest::newRow("invalid id") << 0 << -1 << false << "exam id is invalid" << false;
    // Exam 9 belongs to the study room: it gives no toast, leaves the classroom's exam state alone
    // and does not close the exam window.
    QTest::newRow("self-study room") << 0 << 9 << true << "" << false;
}

// 142 opens the window, 144 answers the issue.
void CDovivavMainWindowTest::issueAnswers()
{
    QFETCH(int, status);
    QFETCH(int, examId);
    QFETCH(bool, selfStudy);
    QFETCH(QString, toast);
    QFETCH(bool, recorded);
    CDovivavMainWindow* w = make();
    CYqYavCore* core = CYqYavCore::instance();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    // The window is opened first, so that the answer has something to close and "still open" means
    // something in the other rows.
    w->onSignalResponse(SE_EXAM_SETTING_INFO_ACK, QString(), 0, settingRecord());
    QVERIFY(exams->isClassroomExamShown());
    // Switched on only after the window has opened, so in this test the flag affects just the
    // handling of the issue's answer.
    core->setInSelfStudyRoomExam(selfStudy);
    // The type name waits here until the issue is answered. A recorded exam takes it over as
    // examTypeName; a refusal or an invalid id throws it away.
    core->examState.pendingExamTypeName = QStringLiteral("Unit test");
    QSignalSpy told(w->m_coursewareWidget, &CCoursewareWidget::sigClassroomExamStatusChanged);
    // A refusal comes with a text and no record. The other rows come with a record, even the one
    // whose id is invalid.
    w->onSignalResponse(SE_ISSUE_EXAM_PAPER_ACK, status == 0 ? QString() : QStringLiteral("no paper"), status,
                        status == 0 ? issued(examId) : nullptr);
    QCOMPARE(toastTexts(w), toast.isEmpty() ? QStringList() : QStringList{toast});
    QCOMPARE(exams->isClassroomExamShown(), !recorded);
    // The courseware is told once for a recorded exam and not at all otherwise.
    QCOMPARE(told.count(), recorded ? 1 : 0);
    // A reference to the live state, so the checks below see what the answer has just written. A
    // recorded exam has status 0, which is different from the -1 of no exam.
    const ClassroomExamState& exam = core->examState;
    QCOMPARE(exam.examId, recorded ? 7 : -1);
    QCOMPARE(exam.status, recorded ? 0 : -1);
    QCOMPARE(exam.examTypeName, recorded ? QStringLiteral("Unit test") : QString());
    // Kept only for the self-study room's exam.
    QCOMPARE(exam.pendingExamTypeName.isEmpty(), !selfStudy);
    // The id goes to the study room's own record, while examState.examId is still -1.
    if (selfStudy)
        QCOMPARE(CStudyRoomManager::instance()->currentStudyRoomInfo().studyRoomExam.id, 9);
}

// Two "Exam Record" clicks ask twice; the records reach the page; "View" on 7 closes the window
// through the hub and the window.
void CDovivavMainWindowTest::recordsAndView()
{
    CDovivavMainWindow* w = make();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    // The record page is part of the exam window, so the window must be open before records can
    // reach it.
    w->onSignalResponse(SE_EXAM_SETTING_INFO_ACK, QString(), 0, settingRecord());
    auto* records = new ExamRecordInfo;
    ExamRecord record;
    record.examId = 7;
    record.examTitle = QStringLiteral("Unit 3");
    record.status = QStringLiteral("ON");
    records->records << record;
    w->onSignalResponse(SE_EXAM_RECORD_INFO_ACK, QString(), 0, records);
    QListWidget* list = exams->examWindow()->recordPage()->listView()->recordList();
    QCOMPARE(list->count(), 1);
    QSignalSpy view(Uifeatures::instance(), &Uifeatures::sigViewExamInfo);
    // The list shows each record through a widget set on its item, so the button is reached
    // through itemWidget. The click runs the whole chain, from the hub's signal to the closed
    // window, before it returns.
    qobject_cast<CExamRecordListItem*>(list->itemWidget(list->item(0)))->viewButton()->click();
    QCOMPARE(view.count(), 1);
    // The hub passes the exam id as text, so the record's 7 arrives as "7".
    QCOMPARE(view.first().first().toString(), QStringLiteral("7"));
    QVERIFY(CYqYavCore::instance()->examState.onReOpen);
    QVERIFY(!exams->isClassroomExamShown());
    // A failed record request says so.
    w->onSignalResponse(SE_EXAM_RECORD_INFO_ACK, QStringLiteral("late"), -1, nullptr);
    QCOMPARE(toastTexts(w), QStringList{"failed to get exam record(late)"});
}

// Follows one fill-in question from the overview to the finished correction. The steps build on
// each other: the detail pages need the correcting window, the user's answers replace that window
// with the panel, and the success closes the panel.
void CDovivavMainWindowTest::correctingRound()
{
    CDovivavMainWindow* w = make();
    CYqYavCore* core = CYqYavCore::instance();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    auto* blank = new BlankAnswerInfo;
    blank->questionId = QStringLiteral("fill-1");
    blank->title = QStringLiteral("Fruit");
    blank->questionEnd = true;
    blank->submitCount = 2;
    // The window frees the record it was handed.
    const BlankAnswerInfo kept = *blank;
    // The overview opens the window and also records the question in correctingState as published.
    w->onSignalResponse(SE_FB_ANSWER_BASIC_EVENT, QString(), 0, blank);
    QVERIFY(exams->isExamCorrectingShown());
    QCOMPARE(core->correctingState.questionId, QStringLiteral("fill-1"));
    QVERIFY(core->correctingState.published);
    QCOMPARE(exams->correctingWindow()->titleLabel()->text(), QStringLiteral("Fruit"));
    QCOMPARE(exams->correctingWindow()->submittedLabel()->text(), QStringLiteral("2"));
    // The page names the same question as the overview, fill-1, and brings two entries.
    auto* page = new ExamCorrectInfo;
    page->questionId = QStringLiteral("fill-1");
    page->total = 2;
    page->pageData << ExamCorrectingData() << ExamCorrectingData();
    w->onSignalResponse(SE_FB_ANSWER_DETAIL_ACK, QString(), 0, page);
    QCOMPARE(exams->correctingWindow()->dataInfo()->list()->count(), 2);
    // A page without a question id is dropped.
    auto* stray = new ExamCorrectInfo;
    stray->pageData << ExamCorrectingData();
    w->onSignalResponse(SE_FB_ANSWER_DETAIL_ACK, QString(), 0, stray);
    // The stray page held one entry, so the count would be 1 or 3 had it replaced or extended the
    // list.
    QCOMPARE(exams->correctingWindow()->dataInfo()->list()->count(), 2);
    auto* answers = new UserAnswerInfo;
    answers->answers << ExamAnswerInfo();
    w->onSignalResponse(SE_FB_USER_ANSWER_ACK, QString(), 0, answers);
    // The window and the panel are not shown together: opening the panel closes the window.
    QVERIFY(!exams->isExamCorrectingShown());
    QVERIFY(exams->isCorrectingPanelShown());
    QCOMPARE(exams->correctingPanel()->answerRows().size(), 1);
    // The correction's success closes the panel.
    w->onSignalResponse(SE_FB_TEACHER_CORRECTION_ACK, QString(), 0, nullptr);
    QVERIFY(!exams->isCorrectingPanelShown());
    // An update without an open window does nothing.
    auto* update = new BlankAnswerInfo(kept);
    // Uses a copy of the saved values, since the first record was freed by the window. The
    // correcting window has been closed since, and an update must not open it again.
    w->onSignalResponse(SE_FB_ANSWER_BASIC_UPDATE_EVENT, QString(), 0, update);
    QVERIFY(!exams->isExamCorrectingShown());
}

// The event codes are cast to int to fit the column, and the test casts them back when it calls
// the window.
void CDovivavMainWindowTest::correctingFailures_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("questionId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("toast");
    QTest::newRow("overview without id") << int(SE_FB_ANSWER_BASIC_EVENT) << "" << "T" << "failed to get answer basic info";
    QTest::newRow("overview without title") << int(SE_FB_ANSWER_BASIC_EVENT) << "q" << "" << "title is empty";
    // Sent with status 0 but without a record, so the missing payload alone must count as a
    // failure.
    QTest::newRow("answers missing") << int(SE_FB_USER_ANSWER_ACK) << "" << "" << "failed to get user answer info";
    QTest::newRow("correction refused") << int(SE_FB_TEACHER_CORRECTION_ACK) << "" << "" << "failed to correct answer(closed)";
}

void CDovivavMainWindowTest::correctingFailures()
{
    QFETCH(int, code);
    QFETCH(QString, questionId);
    QFETCH(QString, title);
    QFETCH(QString, toast);
    CDovivavMainWindow* w = make();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    // Goes straight to the manager and not through onSignalResponse, so the window does not free
    // it and it can live on the stack.
    UserAnswerInfo one;
    one.answers << ExamAnswerInfo();
    exams->showCorrectingPanel(&one, w->windowGlobalRect(), w);
    FormCorrectingPanel* panel = exams->correctingPanel();
    // Marks the answer as right and sends the correction. "Corrected" is then disabled while the
    // room's answer is pending, which is the state each failure below has to meet.
    panel->answerRows().first()->rightButton()->click();
    panel->correctedButton()->click();
    QVERIFY(!panel->correctedButton()->isEnabled());
    void* payload = nullptr;
    int status = -1;
    QString text;
    if (code == SE_FB_ANSWER_BASIC_EVENT) {
        auto* blank = new BlankAnswerInfo;
        blank->questionId = questionId;
        blank->title = title;
        payload = blank;
        // A missing id comes with a failed status, while the missing title comes with status 0, so
        // there the window itself has to notice the empty title.
        status = questionId.isEmpty() ? -1 : 0;
    } else if (code == SE_FB_USER_ANSWER_ACK) {
        status = 0;
    } else {
        text = QStringLiteral("closed");
    }
    w->onSignalResponse(SignalEventType(code), text, status, payload);
    // Once: an earlier case's room request may time out meanwhile and tell so in a toast of its own.
    QVERIFY2(toastTexts(w).count(toast) == 1, qPrintable(toastTexts(w).join('|')));
    QVERIFY(!exams->isExamCorrectingShown());
    // The panel stays; only a failed correction lets "Corrected" be pressed again.
    QVERIFY(exams->isCorrectingPanelShown());
    // The other failures have nothing to do with the pending correction, so they must leave the
    // button disabled.
    QCOMPARE(panel->correctedButton()->isEnabled(), code == SE_FB_TEACHER_CORRECTION_ACK);
}

// The self-study exam task: "Confirm" hands the choice to the study room, and it and the back
// arrow return to the task setting, closing the exam window.
void CDovivavMainWindowTest::selfStudyChoiceGoesBack_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirm") << true;
    QTest::newRow("back arrow") << false;
}

void CDovivavMainWindowTest::selfStudyChoiceGoesBack()
{
    QFETCH(bool, confirm);
    CDovivavMainWindow* w = make();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // The study room manager keeps its state between rows. Without this reset the choice made in
    // "confirm" would still be there for "back arrow", which expects none.
    study->closeStudyTaskSetting();
    study->examTaskChosen = false;
    study->updateStudyRoomExamPaperInfo(QString(), QString(), 0, -1);
    // Set before the window opens, so the setting page works for the study room from the start.
    CYqYavCore::instance()->setInSelfStudyRoomExam(true);
    w->onSignalResponse(SE_EXAM_SETTING_INFO_ACK, QString(), 0, settingRecord());
    QVERIFY(exams->isClassroomExamShown());
    // Watches the window's lifetime, because the manager's own pointer cannot tell whether the old
    // window was really destroyed.
    QPointer<QWidget> window = exams->examWindow();
    FormExamSetting* page = exams->examWindow()->settingPage();
    if (confirm) {
        // Selects the record's only paper, whose template id is 12, and enters 45 minutes, which
        // the study room must hold as 45 * 60 = 2700 seconds.
        page->paperRow(0)->click();
        page->durationEdit()->setText(QStringLiteral("45"));
        page->issueButton()->click();
        QVERIFY(study->examTaskChosen);
        const StudyRoomExamInfo chosen = study->getStudyRoomExamInfo();
        QCOMPARE(chosen.paperId, 12);
        QCOMPARE(chosen.durationSeconds, 2700);
        // The record's only exam type is "unit", so this id shows that the study room's exam does
        // not take its type from the record.
        QCOMPARE(chosen.examTypeId, QStringLiteral("ZI_XI_CE"));
    } else {
        exams->examWindow()->backButton()->click();
        QVERIFY(!study->examTaskChosen);
    }
    QVERIFY(study->isStudyTaskSettingShown());
    // The window is not destroyed within the click but later, from the event loop, so its end is
    // waited for.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
    QVERIFY(!exams->isClassroomExamShown());
    // cleanup() closes the exam windows but not the study room's task setting, so it is closed
    // here.
    study->closeStudyTaskSetting();
    CYqYavCore::instance()->setInSelfStudyRoomExam(false);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_exam.moc"
