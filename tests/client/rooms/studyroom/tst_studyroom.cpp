// The self-study room manager: the room record, its state tests and flags, the panels' drag
// limit, and the preparation sequence with the start request the room server receives.
#include "CStudyRoomManager.h"
#include "CYqYavCore.h"
#include "SeatRoom.h"

#include <QSignalSpy>
#include <QtTest>

class TestStudyRoom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void stateTests_data();
    void stateTests();
    void ackWithoutIds();
    void nullRecords();
    void otherRoomIgnored();
    void clearKeepsChoice();
    void dragLimit_data();
    void dragLimit();
    void freeStudyStartsAtOnce();
    void bothPartsInOrder();
    void failureRestartsMicroPart();
    void emptyPartsLeftOut();

private:
    SeatRoom m_room;
};

void TestStudyRoom::initTestCase()
{
    m_room.open();
}

void TestStudyRoom::cleanupTestCase()
{
    m_room.close();
}

void TestStudyRoom::init()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->clear();
    study->selfStudyChosen = true;
    study->microLectureChosen = false;
    study->examTaskChosen = false;
    study->stopSelfStudyRoomPrepared(true);
    m_room.mark();
}

void TestStudyRoom::stateTests_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("uiStatus");
    // start, close, ui open, ui closed
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("upper") << 5 << "START" << "UI_OPEN" << QList<bool>{true, false, true, false};
    QTest::newRow("lower") << 5 << "start" << "ui_open" << QList<bool>{true, false, true, false};
    QTest::newRow("closed mixed case") << 5 << "Close" << "Ui_End" << QList<bool>{false, true, false, true};
    QTest::newRow("unknown states") << 5 << "PAUSED" << "UI_HALF" << QList<bool>{false, false, false, false};
    QTest::newRow("no room id") << -1 << "START" << "UI_OPEN" << QList<bool>{false, false, false, false};
    QTest::newRow("no room id, closed") << -1 << "CLOSE" << "UI_END" << QList<bool>{false, false, false, false};
}

void TestStudyRoom::stateTests()
{
    QFETCH(int, id);
    QFETCH(QString, status);
    QFETCH(QString, uiStatus);
    QFETCH(QList<bool>, expected);
    CurrentStudyRoomInfo room;
    room.id = id;
    room.status = status;
    room.uiStatus = uiStatus;
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->startSelfStudyRoom(&room);
    const QList<bool> got{study->isSelfStudyRoomStart(), study->isSelfStudyRoomClose(), study->isSelfStudyRoomUIOpened(),
                          study->isSelfStudyRoomUIClosed()};
    QCOMPARE(got, expected);
    CYqYavCore* core = CYqYavCore::instance();
    QCOMPARE(core->isInSelfStudyRoom(), status.compare("START", Qt::CaseInsensitive) == 0);
    QCOMPARE(core->isSelfStudyRoomUIOpen(), expected.at(2));
}

void TestStudyRoom::ackWithoutIds()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->microLectureChosen = true;
    study->examTaskChosen = true;
    StartStudyRoomAck ack;
    study->startSelfStudyRoom(&ack);
    const CurrentStudyRoomInfo& room = study->currentStudyRoomInfo();
    QCOMPARE(room.status, QStringLiteral("START"));
    QCOMPARE(room.uiStatus, QStringLiteral("UI_OPEN"));
    QVERIFY(!study->isSelfStudyRoomValid());
    QVERIFY(!room.selfStudy.exist && !room.microLesson.exist && !room.studyRoomExam.exist);
    QVERIFY(CYqYavCore::instance()->isInSelfStudyRoom());
    QVERIFY(CYqYavCore::instance()->isSelfStudyRoomUIOpen());
    // A start forgets the optional choices.
    QVERIFY(study->selfStudyChosen && !study->microLectureChosen && !study->examTaskChosen);

    ack.studyRoomId = 8;
    ack.microLessonId = 3;
    study->startSelfStudyRoom(&ack);
    QVERIFY(study->isSelfStudyRoomValid() && study->isSelfStudyRoomStart());
    QCOMPARE(study->getMicroLessonId(), 3);
    QVERIFY(study->currentStudyRoomInfo().microLesson.exist);
    QVERIFY(!study->currentStudyRoomInfo().studyRoomExam.exist);
}

void TestStudyRoom::nullRecords()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    StartStudyRoomAck ack;
    ack.studyRoomId = 4;
    study->startSelfStudyRoom(&ack);
    QVERIFY(study->isSelfStudyRoomStart());
    study->startSelfStudyRoom(static_cast<StartStudyRoomAck*>(nullptr));
    QCOMPARE(study->getSelfStudyRoomId(), -1);
    QVERIFY(!study->isSelfStudyRoomStart());
    study->startSelfStudyRoom(&ack);
    study->startSelfStudyRoom(static_cast<CurrentStudyRoomInfo*>(nullptr));
    QCOMPARE(study->getSelfStudyRoomId(), -1);
}

void TestStudyRoom::otherRoomIgnored()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CYqYavCore* core = CYqYavCore::instance();
    StartStudyRoomAck ack;
    ack.studyRoomId = 6;
    study->startSelfStudyRoom(&ack);
    study->endSelfStudyRoom(7);
    study->closeSelfStudyRoomUI(7);
    QVERIFY(study->isSelfStudyRoomStart() && study->isSelfStudyRoomUIOpened());
    study->endSelfStudyRoom(6);
    QVERIFY(study->isSelfStudyRoomClose() && !core->isInSelfStudyRoom());
    QVERIFY(study->isSelfStudyRoomUIOpened());
    study->closeSelfStudyRoomUI(6);
    QVERIFY(study->isSelfStudyRoomUIClosed() && !core->isSelfStudyRoomUIOpen());
    study->openSelfStudyRoomUI(7);
    QVERIFY(study->isSelfStudyRoomUIClosed());
    study->openSelfStudyRoomUI(6);
    QVERIFY(study->isSelfStudyRoomUIOpened() && core->isSelfStudyRoomUIOpen());
}

void TestStudyRoom::clearKeepsChoice()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CYqYavCore* core = CYqYavCore::instance();
    StartStudyRoomAck ack;
    ack.studyRoomId = 2;
    study->startSelfStudyRoom(&ack);
    study->microLectureChosen = true;
    study->examTaskChosen = true;
    study->setStudyExamTitle(QStringLiteral("Unit 3"));
    study->setStudyExamId(12);
    study->setInSelfStudyRoomExaming(true);
    study->setInMicroLesson(true);
    study->setInSelfStudyRoomExam(true);
    MicroLecture lecture;
    lecture.joinCourseId = 1;
    core->microLectures = {lecture};
    study->clear();
    QVERIFY(study->microLectureChosen && study->examTaskChosen && study->selfStudyChosen);
    QCOMPARE(study->studyExamTitle(), QStringLiteral("Unit 3"));
    QCOMPARE(study->studyExamId(), 0);
    QVERIFY(!study->isInSelfStudyRoomExaming() && !study->isInMicroLesson() && !study->isInSelfStudyRoomExam());
    QVERIFY(core->microLectures.isEmpty());
    QVERIFY(!core->isInSelfStudyRoom() && !core->isSelfStudyRoomUIOpen());
    QCOMPARE(study->getSelfStudyRoomId(), -1);
}

void TestStudyRoom::dragLimit_data()
{
    QTest::addColumn<QRect>("window");
    QTest::newRow("at origin") << QRect(0, 0, 1200, 700);
    QTest::newRow("offset") << QRect(300, 150, 1366, 768);
}

void TestStudyRoom::dragLimit()
{
    QFETCH(QRect, window);
    const QSize panel(588, 428);
    const QRect limit = CStudyRoomManager::panelDragLimit(window, panel);
    // The frame stays inside the limit: dragged to the far left, right and bottom, exactly
    // 100 px of it remain over the window.
    const auto over = [&](const QPoint& topLeft) { return QRect(topLeft, panel).intersected(window).size(); };
    QCOMPARE(over({limit.left(), window.top()}).width(), 100);
    QCOMPARE(over({limit.right() - panel.width() + 1, window.top()}).width(), 100);
    QCOMPARE(over({window.left(), limit.bottom() - panel.height() + 1}).height(), 100);
    QCOMPARE(limit.top(), window.top());
    const QPoint centre = CStudyRoomManager::centredPanelPos(window, panel);
    QCOMPARE(QRect(centre, panel).center().x() - window.center().x(), 0);
    QVERIFY(qAbs(QRect(centre, panel).center().y() - window.center().y()) <= 1);
}

void TestStudyRoom::freeStudyStartsAtOnce()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    QSignalSpy micro(study, &CStudyRoomManager::sigPrepareMicroLecture);
    QSignalSpy exam(study, &CStudyRoomManager::sigPrepareSelfStudyExam);
    study->checkStudyRoomPrepared();
    QCOMPARE(m_room.waitForSent(1), QStringList{R"(studyroom_start [{"useFreeStudy":true}])"});
    QCOMPARE(micro.count() + exam.count(), 0);
}

void TestStudyRoom::bothPartsInOrder()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->microLectureChosen = true;
    study->examTaskChosen = true;
    study->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), 90, 12);
    QSignalSpy micro(study, &CStudyRoomManager::sigPrepareMicroLecture);
    QSignalSpy exam(study, &CStudyRoomManager::sigPrepareSelfStudyExam);
    study->checkStudyRoomPrepared();
    QCOMPARE(micro.count(), 1);
    QCOMPARE(exam.count(), 0);
    QVERIFY(m_room.sentOnly(QString()));
    study->checkMicroLectureReady(true, 31);
    QCOMPARE(micro.count(), 1);
    QCOMPARE(exam.count(), 1);
    QVERIFY(m_room.sentOnly(QString()));
    study->checkSelfStudyExamReady(true, 44);
    QCOMPARE(micro.count(), 1);
    QCOMPARE(exam.count(), 1);
    QCOMPARE(m_room.waitForSent(1),
             QStringList{
                 R"(studyroom_start [{"doorExamId":44,"isDoorExamReady":true,"isMicroLessonReady":true,"microLessonId":31,"useFreeStudy":true}])"});
    // Sent once; the request record went back to its defaults.
    QCOMPARE(study->pendingStartInfo().microLessonId, -1);
    QCOMPARE(study->pendingStartInfo().doorExamId, -1);
    QCOMPARE(study->getStudyRoomExamInfo().paperId, 12);
}

void TestStudyRoom::failureRestartsMicroPart()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->microLectureChosen = true;
    study->examTaskChosen = true;
    QSignalSpy micro(study, &CStudyRoomManager::sigPrepareMicroLecture);
    QSignalSpy exam(study, &CStudyRoomManager::sigPrepareSelfStudyExam);
    study->checkStudyRoomPrepared();
    study->checkMicroLectureReady(true, 31);
    QCOMPARE(exam.count(), 1);
    // The exam's preparer failed.
    study->stopSelfStudyRoomPrepared(false);
    study->checkStudyRoomPrepared();
    QCOMPARE(micro.count(), 2);
    QCOMPARE(exam.count(), 1);
    QVERIFY(m_room.sentOnly(QString()));
}

void TestStudyRoom::emptyPartsLeftOut()
{
    // A part that found nothing reports -1 and stays out of the request; an unchosen exam also
    // forgets the paper, an unchosen micro part the lectures.
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->microLectureChosen = true;
    study->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), 90, 12);
    study->checkStudyRoomPrepared();
    study->checkMicroLectureReady(false, -1);
    QCOMPARE(m_room.waitForSent(1), QStringList{R"(studyroom_start [{"useFreeStudy":true}])"});
    QCOMPARE(study->getStudyRoomExamInfo().paperId, -1);
}

QTEST_MAIN(TestStudyRoom)
#include "tst_studyroom.moc"
