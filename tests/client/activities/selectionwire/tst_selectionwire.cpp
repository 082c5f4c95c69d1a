// A random selection and a race end to end: the scripted room server's answers and events reach
// the panels through the facade and the classroom window's handlers, and the panels' buttons send
// their requests; first as the teacher, then as a student while a second room client plays the
// teacher.
#include "CCompetitiveAnswerManager.h"
#include "CDovivavMainWindow.h"
#include "CMemoryCredentialStore.h"
#include "CRandomSelectionManager.h"
#include "CRandomSelector.h"
#include "CRoundProgressBar.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "CompeteResultPanel.h"
#include "CElidedLabel.h"
#include "WireWaits.h"
#include "YqMacBridget.h"
#include "sio_peer.h"

#include "WebEngineTestSupport.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// JSON text that is pasted into the scripted answers in place of %1. The names are those of the
// roster set up in initTestCase(), and the chosen students, Bob and Ann, are among them, so the
// wheel meets their names in the ring as it stands.
const char kNames[] = R"(["Ann","Bob","Cid"])";

} // namespace

// The cases share one window, one scripted server and one signed-in user, and they depend on their
// order. Scripted answers stay on the server until they are replaced, so a later case can use
// those of an earlier one. The teacher's cases come first because becomeStudent() changes the role
// for the rest of the run. From then on a second client sends the teacher's requests and the
// window under test only receives what the room passes on.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void teacherSelection();
    void offlineBoxClosesForEveryone();
    void answersWithoutDataShowNoEmptyToast_data();
    void answersWithoutDataShowNoEmptyToast();
    void teacherRace();
    void studentSelection();
    void studentWinsARace();
    void unansweredTryWaitsForTheNextStatus();

private:
    bool request(const QString& name, QJsonObject* found, int timeoutMs = 10000);
    int count(const QString& name);
    void script(const QString& line) { QVERIFY2(classroomtest::scriptRoom(m_server, line), qPrintable(line)); }
    void becomeStudent();
    // The arguments stay empty, because what the class receives is written in the matching relay
    // line of the script.
    void teacherSends(const std::string& name) { m_teacher.socket()->emitWithId(name, sio::message::list(), nullptr); }

    sio_peers::NodePeer m_server;
    // This store and the detection below are handed over by address, so as members they outlive
    // the window, which cleanupTestCase() deletes.
    CMemoryCredentialStore m_credentials;
    classroomtest::QuietDetection m_detection;
    CDovivavMainWindow* m_window = nullptr;
    sio::client m_teacher; // the second room client, the teacher of the student's cases
};

void CDovivavMainWindowTest::initTestCase()
{
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    // The store and the detection are set before the sign-in and before the window is built, so
    // both meet the test's own objects.
    YqMacBridget::setCredentialStore(&m_credentials);
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    QVERIFY(classroomtest::signInTeacherForLesson(m_server, 8, QStringLiteral("selection-token")));
    // The room's roster: three students online.
    script(QStringLiteral(R"(answer current_user_connect [{"success":true,"data":{"studentGroups":[{"seq":1,"name":"A","students":[)"
                          R"({"userId":"s1","name":"Ann","role":"STUDENT","online":true},{"userId":"s2","name":"Bob","role":"STUDENT","online":true},)"
                          R"({"userId":"s3","name":"Cid","role":"STUDENT","online":true}]}]}}])"));
    // The window is built after the roster answer is scripted, so that the answer is ready when
    // the room connection asks for it.
    m_window = new CDovivavMainWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 15000);
    QVERIFY(CSocketControl::instance()->isSocketOpened());
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    // The count comes from the scripted roster, so reaching 3 proves that the answer has been
    // taken in. The teacher's handle depends on it: with 0 it opens the offline box.
    QTRY_COMPARE_WITH_TIMEOUT(core->courseInfo.listedStudentCount, 3, 15000);
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    // Taken down from the outside in: the second client, the open panels, the window's own socket,
    // the window, and the server last, when its clients have finished.
    m_teacher.sync_close();
    CRandomSelectionManager::instance()->closeRandomSelection();
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CSocketControl::instance()->quit(11);
    delete m_window;
    CYqAgoraControl::instance()->leaveChannel();
    m_server.stop();
}

// Waits until the server has reported a request of this name. A report from an earlier case can
// satisfy it too, so a case that needs a new request also compares count() before and after.
bool CDovivavMainWindowTest::request(const QString& name, QJsonObject* found, int timeoutMs)
{
    return m_server.waitFor(QStringLiteral("request"), timeoutMs, found,
                            [&name](const QJsonObject& r) { return r.value(QStringLiteral("name")).toString() == name; });
}

// Adds one for each report that is a request of this name, over the whole run. The number alone
// means little, so callers take it beforehand and expect, for example, before + 1.
int CDovivavMainWindowTest::count(const QString& name)
{
    int n = 0;
    for (const QJsonObject& r : m_server.reports())
        n += r.value(QStringLiteral("event")).toString() == QLatin1String("request")
             && r.value(QStringLiteral("name")).toString() == name;
    return n;
}

// Runs the whole round as the teacher: begin, pull the handle, spin, close. Each stage waits for
// the server's answer, so the status the panel shows comes from the room's reply and not from the
// click.
void CDovivavMainWindowTest::teacherSelection()
{
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    script(QStringLiteral(R"(answer selector_begin [{"success":true,"data":{"allUserNames":%1}}])").arg(kNames));
    script(QStringLiteral(R"(answer selector_student [{"success":true,"data":{"userInfo":{"userId":"s2","name":"Bob","online":true},"allUserNames":%1}}])").arg(kNames));
    script(QStringLiteral(R"(answer selector_close [{"success":true,"data":{}}])"));
    CSocketControl::instance()->beginSelector();
    QTRY_VERIFY_WITH_TIMEOUT(manager->panel(), 10000);
    CRandomSelectionPanel* panel = manager->panel();
    QCOMPARE(panel->currentStatus(), 1);
    QCOMPARE(panel->parentWidget(), m_window);
    QVERIFY(panel->handleBar()->isEnabled());
    // Listening starts before the click, so that the end of the spin cannot be missed.
    QSignalSpy finished(panel->selector(), &CRandomSelector::sigFinishedSelection);
    const int before = count(QStringLiteral("selector_student"));
    panel->handleBar()->click();
    QVERIFY(request(QStringLiteral("selector_student"), nullptr));
    // Pulling the handle once must ask for a student once.
    QCOMPARE(count(QStringLiteral("selector_student")), before + 1);
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 2, 10000);
    QCOMPARE(panel->chosenStudent().userId, QStringLiteral("s2"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    // The three names repeat around the ring, so Bob stands in several slots. The name is compared
    // and not the index.
    QCOMPARE(panel->selector()->names().at(panel->selector()->currentIndex()), QStringLiteral("Bob"));
    QVERIFY(panel->handleBar()->isEnabled());
    classroomtest::shoot(panel, "wire-selection-teacher");
    panel->closeButton()->click();
    QVERIFY(request(QStringLiteral("selector_close"), nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isRandomSelectionRunning(), 10000);
}

void CDovivavMainWindowTest::offlineBoxClosesForEveryone()
{
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    CYqYavCore* core = CYqYavCore::instance();
    CSocketControl::instance()->beginSelector(); // still answered as in the case before
    QTRY_VERIFY_WITH_TIMEOUT(manager->panel(), 10000);
    // Nobody online in the roster, of a class of thirty.
    core->courseInfo.listedStudentCount = 0;
    core->courseInfo.onlineStudentCount = 30;
    // Both counts are taken before the click: the close must go up by one and the choice must not
    // change.
    const int chosen = count(QStringLiteral("selector_student"));
    const int closed = count(QStringLiteral("selector_close"));
    manager->panel()->handleBar()->click();
    // Read right after the click without waiting, so the handler has to create the box before it
    // returns.
    CYqMessageBox* box = manager->panel()->offlineBox();
    QVERIFY(box);
    QPushButton* known = nullptr;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible())
            known = b;
    QVERIFY(known);
    known->click();
    // The room's reports hold the close of the case before too: the new one is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("selector_close")), closed + 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isRandomSelectionRunning(), 10000);
    // Checked after the close has arrived. A request sent by the handle would have gone out before
    // it and would be counted by now.
    QCOMPARE(count(QStringLiteral("selector_student")), chosen);
    // The counter belongs to the shared core, so the roster's three students are put back for
    // later cases.
    core->courseInfo.listedStudentCount = 3;
}

void CDovivavMainWindowTest::answersWithoutDataShowNoEmptyToast_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("a begun selection") << "selector_begin";
    QTest::newRow("a chosen student") << "selector_student";
}

// Previously a successful answer without the selection's data showed a red toast without text.
void CDovivavMainWindowTest::answersWithoutDataShowNoEmptyToast()
{
    QFETCH(QString, request);
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    QVERIFY(!manager->isRandomSelectionRunning());
    script(QStringLiteral(R"(answer %1 [{"success":true}])").arg(request));
    // Behind it a refused close, whose toast tells that the answer before it has been taken.
    script(QStringLiteral(R"(answer selector_close [{"success":false,"desc":"no"}])"));
    // Toasts of earlier cases would be counted as well, so they are deleted at once and the wait
    // below starts from an empty list.
    for (CToastMessage* toast : m_window->findChildren<CToastMessage*>())
        delete toast;
    if (request == QLatin1String("selector_begin"))
        CSocketControl::instance()->beginSelector();
    else
        CSocketControl::instance()->selectStudent();
    CSocketControl::instance()->closeSelector();
    QTRY_VERIFY_WITH_TIMEOUT(!classroomtest::toastTexts(m_window).isEmpty(), 10000);
    // Leaves a little time for a second toast, which would make the list longer than the one
    // expected text.
    QTest::qWait(50);
    QCOMPARE(classroomtest::toastTexts(m_window), QStringList{QObject::tr("failed to close selector")});
    QVERIFY(!manager->isRandomSelectionRunning());
    // The answers outlast the case, so the refusal and the answer without data are replaced by
    // good ones.
    script(QStringLiteral(R"(answer selector_close [{"success":true,"data":{}}])"));
    script(QStringLiteral(R"(answer selector_begin [{"success":true,"data":{"allUserNames":%1}}])").arg(kNames));
}

void CDovivavMainWindowTest::teacherRace()
{
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    script(QStringLiteral(R"(answer competitive_answer_begin [{"success":true,"data":{"status":"on","version":"w1","totalTime":60000,"readyTime":3000,"remainTime":60000}}])"));
    script(QStringLiteral(R"(answer competitive_answer_closed [{"success":true,"data":{}}])"));
    // The tool bar's button opens the panel through the hub.
    emit Uifeatures::instance()->sigShowCompetitiveAnswer(true, 0, nullptr);
    // No wait here: the signal is handled directly, so the panel exists as soon as the emit
    // returns.
    QVERIFY(manager->panel());
    CCompetitiveAnswerPanel* panel = manager->panel();
    QCOMPARE(panel->currentStatus(), 0);
    panel->competeButton()->click();
    QVERIFY(request(QStringLiteral("competitive_answer_begin"), nullptr));
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 1, 10000);
    QVERIFY(panel->countdown());
    // The ring runs over the totalTime of the answer, 60000 ms, and does not add the 3000 ms of
    // readyTime.
    QCOMPARE(panel->countdown()->duration(), 60000);
    QCOMPARE(panel->currentInfo().version, QStringLiteral("w1"));
    // The event names the version that the panel took from the begin answer, w1, so it belongs to
    // the race being shown.
    script(QStringLiteral(R"(emit competitive_answer_completed [{"status":"complete","version":"w1","userId":"s3","name":"Cid"}])"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 3, 10000);
    QCOMPARE(panel->resultPanel()->nameLabel()->text(), QStringLiteral("Cid"));
    // With a winner known the countdown must be gone, not merely hidden.
    QVERIFY(!panel->countdown());
    classroomtest::shoot(panel, "wire-race-teacher");
    panel->closeButton()->click();
    QVERIFY(request(QStringLiteral("competitive_answer_closed"), nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isCompetitiveAnswerRunning(), 10000);
}

// Turns the running window into a student's by changing the role in both places that hold it,
// without signing in again. Nothing turns it back. The second client is connected once and kept,
// so each student case can call this first.
void CDovivavMainWindowTest::becomeStudent()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = QStringLiteral("STUDENT");
    core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
    if (!m_teacher.opened())
        QVERIFY2(reqtest::connectSecondClient(m_teacher, m_server.url()), "the teacher's room client did not connect");
}

void CDovivavMainWindowTest::studentSelection()
{
    becomeStudent();
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    // The room spreads the teacher's requests to the class.
    script(QStringLiteral(R"(relay selector_begin selector_begin [{"allUserNames":%1}])").arg(kNames));
    // A relay line names the request to wait for, then the event to send to the class, then its
    // data. Here the choice of s1 reaches the student as a ready record.
    script(QStringLiteral(R"(relay selector_student selector_student [{"userInfo":{"userId":"s1","name":"Ann"},"allUserNames":%1}])").arg(kNames));
    script(QStringLiteral(R"(relay selector_close selector_close [{"success":true}])"));
    teacherSends("selector_begin");
    QTRY_VERIFY_WITH_TIMEOUT(manager->panel(), 10000);
    CRandomSelectionPanel* panel = manager->panel();
    QCOMPARE(panel->size(), QSize(250, 190));
    QVERIFY(!panel->handleBar()->isEnabled());
    QVERIFY(panel->closeButton()->isHidden());
    const QRect area = m_window->coursewareGlobalRect();
    // The same place that the panel test expects, 25 px from the top right corner, measured here
    // against the courseware area of the real window.
    const QPoint corner(area.left() + area.width() - 250 - 25, area.top() + 25);
    QTRY_COMPARE(panel->mapToGlobal(QPoint(0, 0)), corner);
    QSignalSpy finished(panel->selector(), &CRandomSelector::sigFinishedSelection);
    teacherSends("selector_student");
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(panel->selector()->names().at(panel->selector()->currentIndex()), QStringLiteral("Ann"));
    QVERIFY(!panel->handleBar()->isEnabled()); // a student's handle stays off
    classroomtest::shoot(panel, "wire-selection-student");
    teacherSends("selector_close");
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isRandomSelectionRunning(), 10000);
}

void CDovivavMainWindowTest::studentWinsARace()
{
    becomeStudent();
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    // The short readyTime of 600 ms brings the button up quickly, while 20000 ms in total leave
    // time to click it.
    script(QStringLiteral(R"(relay competitive_answer_begin competitive_answer_begin [{"status":"on","version":"w2","totalTime":20000,"readyTime":600,"remainTime":20000}])"));
    script(QStringLiteral(R"(answer competitive_answer_try_compete [{"success":true,"data":{"competeSuccess":true,"userId":"1002","name":"Me","version":"w2"}}])"));
    teacherSends("competitive_answer_begin");
    QTRY_VERIFY_WITH_TIMEOUT(manager->panel(), 10000);
    CCompetitiveAnswerPanel* panel = manager->panel();
    QCOMPARE(panel->currentStatus(), 1);
    QVERIFY(panel->closeButton()->isHidden());
    // The place during the ready countdown, kept to show that the panel has moved once the button
    // appears.
    const QPoint centre = panel->mapToGlobal(QPoint(0, 0));
    // The ready countdown ends: the panel jumps and shows the button.
    QTRY_VERIFY_WITH_TIMEOUT(panel->competeButton()->isVisible(), 15000);
    QVERIFY(panel->mapToGlobal(QPoint(0, 0)) != centre);
    const int before = count(QStringLiteral("competitive_answer_try_compete"));
    QTest::mouseClick(panel->competeButton(), Qt::LeftButton);
    // The second click comes before the answer can be handled, so the panel itself has to block
    // it.
    QTest::mouseClick(panel->competeButton(), Qt::LeftButton);
    QJsonObject sent;
    QVERIFY(request(QStringLiteral("competitive_answer_try_compete"), &sent));
    QCOMPARE(sent.value(QStringLiteral("args")).toArray().at(0).toObject(), QJsonObject({{QStringLiteral("version"), QStringLiteral("w2")}}));
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 2, 10000);
    // Gives a second request time to arrive; without the wait the count could be right merely
    // because it was read too early.
    QTest::qWait(300);
    QCOMPARE(count(QStringLiteral("competitive_answer_try_compete")), before + 1); // two clicks, one try
    // The answer to the try brings status 2. The result in status 3 comes with this event, which
    // the room sends to the whole class.
    script(QStringLiteral(R"(emit competitive_answer_completed [{"status":"complete","version":"w2","userId":"1002","name":"Me"}])"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 3, 10000);
    QCOMPARE(panel->resultPanel()->nameLabel()->text(), QStringLiteral("Me"));
    QVERIFY(panel->resultPanel()->successLabel()->isVisible());
    classroomtest::shoot(panel, "wire-race-student");
    // Three seconds later the student's panel closes by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isCompetitiveAnswerRunning(), 15000);
}

void CDovivavMainWindowTest::unansweredTryWaitsForTheNextStatus()
{
    becomeStudent();
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    // Tells the server to leave this request without an answer, so the client's own time limit has
    // to end it.
    script(QStringLiteral("never competitive_answer_try_compete"));
    // A late joiner: the ready phase is over, the button is there at once.
    script(QStringLiteral(R"(emit competitive_answer_begin [{"status":"on","version":"w3","totalTime":60000,"readyTime":1000,"remainTime":30000}])"));
    QTRY_VERIFY_WITH_TIMEOUT(manager->panel(), 10000);
    CCompetitiveAnswerPanel* panel = manager->panel();
    // 60000 - 30000 = 30000 ms have passed, far more than the 1000 ms of readyTime. The panel
    // therefore skips the ready ring and shows the button without a wait.
    QVERIFY(panel->competeButton()->isVisible());
    QVERIFY(!panel->ring()->isVisible());
    panel->competeButton()->click();
    QVERIFY(request(QStringLiteral("competitive_answer_try_compete"), nullptr));
    // The room never answers: the request ends with a failure toast; the button keeps waiting.
    auto failureToasts = [this] {
        // Counts toasts that hold at least one label, whatever the text says, so the check is
        // about a rising number and not about the wording.
        int n = 0;
        for (CToastMessage* toast : m_window->findChildren<CToastMessage*>())
            n += toast->findChildren<QLabel*>().size() > 0;
        return n;
    };
    const int shown = failureToasts();
    QTRY_VERIFY_WITH_TIMEOUT(failureToasts() > shown, 30000);
    // A failed try gives no result, so the button must not offer another one and the race stays in
    // status 1 until the room reports its end.
    QCOMPARE(panel->competeButton()->text(), FormCompetitiveAnswer::tr("Wait Result"));
    QCOMPARE(panel->currentStatus(), 1);
    // The completed event alone has to free the waiting panel, although its own request was never
    // answered.
    script(QStringLiteral(R"(emit competitive_answer_completed [{"status":"complete","version":"w3","userId":"s2","name":"Bob"}])"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 3, 10000);
    QVERIFY(!panel->competeButton()->isVisible());
    QCOMPARE(panel->resultPanel()->nameLabel()->text(), QStringLiteral("Bob"));
    // The room closes the race here, and the panel follows the event without a click.
    script(QStringLiteral(R"(emit competitive_answer_closed [{"success":true}])"));
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isCompetitiveAnswerRunning(), 10000);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_selectionwire.moc"
