// What the tool bar's clicks ask of the room server, at the scripted socket.io 2.5.1 room server:
// random selection, the group-room state and the exam setting list, and when they ask nothing.
#include "CGroupRoomManager.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"
#include "SeatRoom.h"

#include <QtTest>

// Every data row writes its state into the shared CYqYavCore and CGroupRoomManager singletons,
// builds a new tool bar, clicks one button and looks at what reached the room. All rows use the
// one room opened in initTestCase.
class TestToolBarRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_room.close(); }
    void requests_data();
    void requests();

private:
    SeatRoom m_room;
};

void TestToolBarRequests::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    palettetest::startTracker();
    m_room.open();
}

void TestToolBarRequests::requests_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("examStatus");
    QTest::addColumn<int>("examId");
    QTest::addColumn<bool>("inGroupRoom");
    QTest::addColumn<bool>("selfStudyExam");
    // An empty request marks a row whose click must send nothing; otherwise this is the event name
    // alone, without its payload.
    QTest::addColumn<QString>("request");
    QTest::newRow("random selection") << int(CToolPanel::RandomSelection) << -1 << -1 << false << false << "selector_begin";
    QTest::newRow("group room state") << int(CToolPanel::GroupRoom) << -1 << -1 << false << false << "drill_room_state";
    QTest::newRow("in the group room: its manager, no request")
        << int(CToolPanel::GroupRoom) << -1 << -1 << true << false << "";
    QTest::newRow("no exam yet: the exam list") << int(CToolPanel::ClassroomExam) << -1 << -1 << false << false << "doorexam_list";
    QTest::newRow("the classroom's list, not the self-study one")
        << int(CToolPanel::ClassroomExam) << -1 << -1 << false << true << "doorexam_list";
    QTest::newRow("closed after a rejoin without an id: the exam list")
        << int(CToolPanel::ClassroomExam) << 4 << -1 << false << false << "doorexam_list";
    QTest::newRow("ended with an id: the menu, no request") << int(CToolPanel::ClassroomExam) << 3 << 9 << false << false << "";
    QTest::newRow("committed: no request") << int(CToolPanel::ClassroomExam) << 2 << 9 << false << false << "";
}

void TestToolBarRequests::requests()
{
    QFETCH(int, button);
    QFETCH(int, examStatus);
    QFETCH(int, examId);
    QFETCH(bool, inGroupRoom);
    QFETCH(bool, selfStudyExam);
    QFETCH(QString, request);
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->courseInfo.courseMark = 2;
    core->courseInfo.listedStudentCount = 5;
    // The core outlives the row, so a default state replaces whatever the row before left; only
    // then are status and id set.
    core->examState = ClassroomExamState();
    core->examState.status = examStatus;
    core->examState.examId = examId;
    core->setInSelfStudyRoomExam(selfStudyExam);
    CGroupRoomManager::instance()->setInDrillRoom(inGroupRoom);

    CToolPanel bar(nullptr);
    // The bar reads the state written above, so this has to come after it and before the click.
    bar.onUpdateBtStatus();
    CTipsButton* target = bar.button(CToolPanel::ControlType(button));
    // A disabled button would also send nothing, so without this check the rows with an empty
    // request could pass for the wrong reason.
    QVERIFY(target && !target->disabledFlag());
    m_room.mark();
    target->click();
    if (request.isEmpty()) {
        QVERIFY(m_room.sentOnly(QString()));
    } else {
        const QStringList sent = m_room.waitForSent(1);
        QCOMPARE(sent.size(), 1);
        // Keeps the text up to the first space: "doorexam_list {...}" is compared as
        // "doorexam_list".
        QCOMPARE(sent.at(0).section(QLatin1Char(' '), 0, 0), request);
    }
    // The manager is shared, so the flag is put back. A failed check returns before this line, but
    // the next row sets the flag itself.
    CGroupRoomManager::instance()->setInDrillRoom(false);
}

QTEST_MAIN(TestToolBarRequests)
#include "tst_toolbarrequests.moc"
