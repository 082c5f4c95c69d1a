// The self-study room manager: the room record, its state tests and flags, the panels' drag
// limit, and the preparation sequence with the start request the room server receives.
#include "CIconButton.h"
#include "CSocketControl.h"
#include "CStudyRoomManager.h"
#include "CStudyTaskSetting.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ExamStudyRoomSeams.h"
#include "RoomsExamServices.h"
#include "SeatRoom.h"
#include "SocketPayloadTable.h"
#include "YqTestHttpServer.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QCheckBox>
#include <QLabel>

#include <QSignalSpy>
#include <QtTest>

// The manager, the core and both servers are shared by all cases, so init() has to undo what one
// case leaves behind before the next one starts.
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
    void nextRoomForgetsPaper_data();
    void nextRoomForgetsPaper();
    void dragLimit_data();
    void dragLimit();
    void freeStudyStartsAtOnce();
    void bothPartsInOrder();
    void failureRestartsMicroPart();
    void emptyPartsLeftOut();
    void panelTips_data();
    void panelTips();
    void panelTicksChoice();
    void tilesAsDrawn_data();
    void tilesAsDrawn();
    void startIgnoresSecondClick();
    void panelPreparesBothParts();
    void snapshotFailureStops_data();
    void snapshotFailureStops();

private:
    // Opens a new panel over the test window and returns it. The manager keeps hold of it, so the
    // pointer is of use only until the panel is closed or opened again.
    CStudyTaskSetting* openPanel();
    // Stands in for the room server and records the requests sent to it. mark() starts a new
    // count, so waitForSent() and sentOnly() look only at what came after it.
    SeatRoom m_room;
    // Answers the backend calls locally and keeps each request, so a case can check the path, the
    // body and the number of calls.
    YqTestHttpServer m_http;
    // Created once for the whole run and deleted in cleanupTestCase(). The panels open over it.
    QWidget* m_window = nullptr;
};

namespace {
// Builds a lecture that counts as usable unless told otherwise. Note the sense of joinDelete: it
// is true for a lecture that is still there, and false makes the record unusable, just as a false
// joinStatus does.
MicroLecture lecture(int id, int seconds, bool valid = true, bool notDeleted = true, const QString& url = QStringLiteral("v.mp4"))
{
    MicroLecture m;
    m.joinCourseId = id;
    m.joinCourseTitle = QStringLiteral("lecture %1").arg(id);
    m.joinVideoUrl = url;
    m.joinVideoDuration = seconds;
    m.joinDelete = notDeleted;
    m.joinStatus = valid;
    return m;
}

// Drops the fields that differ between runs or builds, so the rest can be compared with a fixed
// object. A body that is not a JSON object gives an empty result, which then fails the comparison.
QJsonObject withoutTimestamp(const QByteArray& body)
{
    QJsonObject object = QJsonDocument::fromJson(body).object();
    object.remove(QStringLiteral("timestamp"));
    object.remove(QStringLiteral("ctlVersion"));
    object.remove(QStringLiteral("pid"));
    return object;
}

// Begins with /api because initTestCase() makes that the base of the backend address.
const QString kMicroSnapshot = QStringLiteral("/api/yv-lec/selfStudyRoom/micro/snapshot/add");
} // namespace

CStudyTaskSetting* TestStudyRoom::openPanel()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // A panel left open is closed first, so the new one is filled from the manager's and the
    // core's present state. Cases rely on this when they change the paper or the lectures and open
    // the panel again.
    study->closeStudyTaskSetting();
    // The panel is placed in screen coordinates, so the window's corner is mapped to global before
    // the rectangle is made.
    study->showStudyTaskSetting(QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()), m_window);
    return study->studyTaskSetting();
}

void TestStudyRoom::initTestCase()
{
    // The room results' records are freed as the classroom window frees them in the program.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            [](SignalEventType code, const QString&, int, void* payload) { socketpayload::adopt(code, payload); });
    // Both servers are up before the backend address is set, since the address is taken from the
    // running HTTP server.
    m_room.open();
    QVERIFY(m_http.start());
    // Owned by the test object through its parent and used only from inside the program code, so
    // no variable keeps it.
    new CYqNetworkRequest(this);
    CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/api"));
    m_window = new QWidget;
    m_window->resize(1200, 700);
    m_window->show();
    // The core is given the window the panels open over, and cleanupTestCase() takes it back
    // before deleting the window.
    CYqYavCore::instance()->classroomWindow = m_window;
}

// Takes things down in the reverse sense: the panel goes before the window it lies over, the core
// forgets the window before it is deleted, and the servers stop last, when no widget is left to
// call them.
void TestStudyRoom::cleanupTestCase()
{
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    CYqYavCore::instance()->classroomWindow.clear();
    delete m_window;
    m_http.stop();
    m_room.close();
}

// Runs before each test function and each data row. The singletons keep their state between cases,
// so a case may count on free study being the only part chosen, no preparation under way and no
// panel open.
void TestStudyRoom::init()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->clear();
    // clear() leaves the three choices as they are, as clearKeepsChoice() shows, so they are set
    // one by one.
    study->selfStudyChosen = true;
    study->microLectureChosen = false;
    study->examTaskChosen = false;
    // A case may end in the middle of a preparation, as failureRestartsMicroPart() does with the
    // micro part still awaited. Without this the next case would start from that half-finished
    // sequence.
    study->stopSelfStudyRoomPrepared(true);
    study->clearSelectSelfStudyInfo();
    study->closeStudyTaskSetting();
    m_http.clearRequests();
    // Any path without a reply of its own gets a successful envelope, so a case has to set up only
    // the answers that should fail.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "true"));
    // Marked last, so that nothing sent during the resets counts towards the case.
    m_room.mark();
}

void TestStudyRoom::stateTests_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("uiStatus");
    // start, close, ui open, ui closed
    QTest::addColumn<QList<bool>>("expected");
    // The state names are matched without regard to case, which this row and the two after it
    // cover for start, close, open and closed.
    QTest::newRow("upper") << 5 << "START" << "UI_OPEN" << QList<bool>{true, false, true, false};
    QTest::newRow("lower") << 5 << "start" << "ui_open" << QList<bool>{true, false, true, false};
    QTest::newRow("closed mixed case") << 5 << "Close" << "Ui_End" << QList<bool>{false, true, false, true};
    // A state and its opposite are two separate tests: a name that is not known makes both false,
    // so "not started" must not be read as "closed".
    QTest::newRow("unknown states") << 5 << "PAUSED" << "UI_HALF" << QList<bool>{false, false, false, false};
    // A record without a room id counts as no room at all, so every test is false even though the
    // status says START.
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
    // This overload takes the whole record as given, unlike the one for a start acknowledgement,
    // which fills in the states itself.
    study->startSelfStudyRoom(&room);
    const QList<bool> got{study->isSelfStudyRoomStart(), study->isSelfStudyRoomClose(), study->isSelfStudyRoomUIOpened(),
                          study->isSelfStudyRoomUIClosed()};
    QCOMPARE(got, expected);
    CYqYavCore* core = CYqYavCore::instance();
    // The core's flag follows the status text alone. In the row with id -1 and START the manager
    // says the room is not started, yet the core says the user is in it.
    QCOMPARE(core->isInSelfStudyRoom(), status.compare("START", Qt::CaseInsensitive) == 0);
    // The core's panel flag does depend on the room id: it must equal the manager's own answer,
    // which is false for id -1 even with UI_OPEN.
    QCOMPARE(core->isSelfStudyRoomUIOpen(), expected.at(2));
}

// An acknowledgement without ids still counts as a start: the states are filled in and the core's
// flags are set, but the room is not valid and none of its three parts exists.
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

    // The same acknowledgement with ids gives a valid room. A part exists only when its own id
    // came along, so the micro lesson is there and the exam is not.
    ack.studyRoomId = 8;
    ack.microLessonId = 3;
    study->startSelfStudyRoom(&ack);
    QVERIFY(study->isSelfStudyRoomValid() && study->isSelfStudyRoomStart());
    QCOMPARE(study->getMicroLessonId(), 3);
    QVERIFY(study->currentStudyRoomInfo().microLesson.exist);
    QVERIFY(!study->currentStudyRoomInfo().studyRoomExam.exist);
}

// A null record must wipe the room that was there before, for both overloads, and not leave the
// old one in place.
void TestStudyRoom::nullRecords()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    StartStudyRoomAck ack;
    ack.studyRoomId = 4;
    study->startSelfStudyRoom(&ack);
    QVERIFY(study->isSelfStudyRoomStart());
    // The cast picks the overload, since a bare nullptr would fit both pointer types and not
    // compile.
    study->startSelfStudyRoom(static_cast<StartStudyRoomAck*>(nullptr));
    QCOMPARE(study->getSelfStudyRoomId(), -1);
    QVERIFY(!study->isSelfStudyRoomStart());
    // The room is started again first. Otherwise the id would already be -1, and the second null
    // call would prove nothing.
    study->startSelfStudyRoom(&ack);
    study->startSelfStudyRoom(static_cast<CurrentStudyRoomInfo*>(nullptr));
    QCOMPARE(study->getSelfStudyRoomId(), -1);
}

// Ending the room and opening or closing its panel act only when the given id matches the current
// room, so a late message about another room changes nothing.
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
    // Ending the room closes only the study itself. Its panel stays open until it is closed by a
    // call of its own, so the two states move separately.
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

// clear() forgets what belongs to the room and keeps what the user picked: the three choices and
// the exam title stay, while the room, its flags and the lecture list go.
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
    // The two ids have different empty values: the exam id goes back to 0, the room id to -1.
    QCOMPARE(study->studyExamId(), 0);
    QVERIFY(!study->isInSelfStudyRoomExaming() && !study->isInMicroLesson() && !study->isInSelfStudyRoomExam());
    // The lectures are held by the core, not by the manager, and clear() has to empty them there.
    QVERIFY(core->microLectures.isEmpty());
    QVERIFY(!core->isInSelfStudyRoom() && !core->isSelfStudyRoomUIOpen());
    QCOMPARE(study->getSelfStudyRoomId(), -1);
}

// The paper chosen for one room is not issued to the next one.
void TestStudyRoom::nextRoomForgetsPaper_data()
{
    QTest::addColumn<bool>("leftClassroom");
    QTest::newRow("the classroom was left") << true;
    QTest::newRow("the room server reports another room") << false;
}

void TestStudyRoom::nextRoomForgetsPaper()
{
    QFETCH(bool, leftClassroom);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // Installed before the choice is made, as the choice passes through these services on its way
    // to the manager.
    RoomsExamServices::install();
    // The exam settings' choice for this room.
    ExamStudyRoomSeams::instance().chooseExam(QStringLiteral("Unit"), QStringLiteral("t-1"), 600, 12);
    QCOMPARE(study->getStudyRoomExamInfo().paperId, 12);
    if (leftClassroom) {
        study->clear();
    } else {
        // init() left no room behind, so a record with id 3 is a different room. Its states are
        // closed, which shows that the paper is dropped for the new id and not because a study
        // starts.
        CurrentStudyRoomInfo room;
        room.id = 3;
        room.status = QStringLiteral("CLOSE");
        room.uiStatus = QStringLiteral("UI_END");
        study->startSelfStudyRoom(&room);
    }
    // Both ways must end alike: no paper id and an empty type name, so the panel opened next
    // offers nothing to send.
    QCOMPARE(study->getStudyRoomExamInfo().paperId, -1);
    QVERIFY(study->getStudyRoomExamInfo().examTypeName.isEmpty());
    CStudyTaskSetting* panel = openPanel();
    QCOMPARE(panel->examChoice()->taskTip(), QStringLiteral("You can choose a test paper and send it to students for self-test"));
    // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
    // Label by label: the panel's frame paints through a shadow effect, into a picture.
    int texts = 0;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        texts += YqPaintedTexts::of(label).size();
        QVERIFY2(YqPaintedTexts::inMissingFamilies(label).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(label).join(", ")));
    }
    // Guards the loop above: if no label painted any text, its checks would pass without having
    // looked at anything.
    QVERIFY(texts > 0);

    // Without a paper the exam tile cannot be ticked, so pressing start can ask for free study
    // only.
    QVERIFY(!panel->examChoice()->checkBox()->isCheckable());
    panel->startButton()->click();
    // Free study only: no paper snapshot, no paper issued.
    QCOMPARE(m_room.waitForSent(1), QStringList{R"(studyroom_start [{"useFreeStudy":true}])"});
    QCOMPARE(m_http.requestCount(), 0);
}

void TestStudyRoom::dragLimit_data()
{
    QTest::addColumn<QRect>("window");
    QTest::newRow("at origin") << QRect(0, 0, 1200, 700);
    // The offset window catches a calculation that takes the window's corner to be at zero.
    QTest::newRow("offset") << QRect(300, 150, 1366, 768);
}

void TestStudyRoom::dragLimit()
{
    QFETCH(QRect, window);
    const QSize panel(588, 428);
    // For the window at the origin, keeping 100 px of a 588 by 428 panel means its left edge may
    // run from -488 to 1100 and its top edge from 0 to 600. The limit is the area the whole frame
    // may cover, so it ends at 1687 on the right and 1027 at the bottom.
    const QRect limit = CStudyRoomManager::panelDragLimit(window, panel);
    // The frame stays inside the limit: dragged to the far left, right and bottom, exactly
    // 100 px of it remain over the window.
    const auto over = [&](const QPoint& topLeft) { return QRect(topLeft, panel).intersected(window).size(); };
    QCOMPARE(over({limit.left(), window.top()}).width(), 100);
    // QRect::right() is left + width - 1, so the 1 is added back to get the panel's left edge:
    // 1687 - 588 + 1 = 1100.
    QCOMPARE(over({limit.right() - panel.width() + 1, window.top()}).width(), 100);
    QCOMPARE(over({window.left(), limit.bottom() - panel.height() + 1}).height(), 100);
    // There is no such overhang at the top: the panel cannot be dragged above the window's upper
    // edge.
    QCOMPARE(limit.top(), window.top());
    const QPoint centre = CStudyRoomManager::centredPanelPos(window, panel);
    QCOMPARE(QRect(centre, panel).center().x() - window.center().x(), 0);
    // One pixel is allowed, because halving the free height may round.
    QVERIFY(qAbs(QRect(centre, panel).center().y() - window.center().y()) <= 1);
}

// With free study as the only choice there is nothing to prepare, so the request goes out at once
// and neither preparation signal is sent.
void TestStudyRoom::freeStudyStartsAtOnce()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    QSignalSpy micro(study, &CStudyRoomManager::sigPrepareMicroLecture);
    QSignalSpy exam(study, &CStudyRoomManager::sigPrepareSelfStudyExam);
    study->checkStudyRoomPrepared();
    QCOMPARE(m_room.waitForSent(1), QStringList{R"(studyroom_start [{"useFreeStudy":true}])"});
    QCOMPARE(micro.count() + exam.count(), 0);
}

// The preparation is a chain: the check asks for the micro part, its result asks for the exam, and
// the exam's result sends the start request. The counts after each step show that no part is asked
// for early or twice.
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
    // An empty expectation means that nothing at all went to the room server. The start must wait
    // until both parts have reported.
    QVERIFY(m_room.sentOnly(QString()));
    study->checkMicroLectureReady(true, 31);
    QCOMPARE(micro.count(), 1);
    QCOMPARE(exam.count(), 1);
    QVERIFY(m_room.sentOnly(QString()));
    study->checkSelfStudyExamReady(true, 44);
    QCOMPARE(micro.count(), 1);
    QCOMPARE(exam.count(), 1);
    // The ids in the request are the ones the two results carried, 31 and 44, and each comes with
    // its ready flag.
    QCOMPARE(m_room.waitForSent(1),
             QStringList{
                 R"(studyroom_start [{"doorExamId":44,"isDoorExamReady":true,"isMicroLessonReady":true,"microLessonId":31,"useFreeStudy":true}])"});
    // Sent once; the request record went back to its defaults.
    QCOMPARE(study->pendingStartInfo().microLessonId, -1);
    QCOMPARE(study->pendingStartInfo().doorExamId, -1);
    // Only the request record is reset. The chosen paper stays with the manager after the start.
    QCOMPARE(study->getStudyRoomExamInfo().paperId, 12);
}

// After a failure in the second part the chain starts over from the first one. The micro lesson
// prepared earlier, id 31, is not reused, and the exam is not asked for again until the micro part
// has reported anew.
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
    // A paper is set although the exam part is not chosen, so the case can show that the check
    // drops it.
    study->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), 90, 12);
    study->checkStudyRoomPrepared();
    // The part reports no result with false and -1. This does not stop the chain: the room starts
    // with free study alone, and neither the id nor the ready flag appears in the request.
    study->checkMicroLectureReady(false, -1);
    QCOMPARE(m_room.waitForSent(1), QStringList{R"(studyroom_start [{"useFreeStudy":true}])"});
    QCOMPARE(study->getStudyRoomExamInfo().paperId, -1);
}

void TestStudyRoom::panelTips_data()
{
    QTest::addColumn<QVector<MicroLecture>>("lectures");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("microTip");
    QTest::addColumn<bool>("microCheckable");
    QTest::addColumn<QString>("examTip");
    QTest::addColumn<bool>("examCheckable");
    const QString defaultMicro = QStringLiteral("Multiple course content can be selected for students to study");
    const QString defaultExam = QStringLiteral("You can choose a test paper and send it to students for self-test");
    QTest::newRow("nothing chosen") << QVector<MicroLecture>{} << 0 << defaultMicro << false << defaultExam << false;
    // The third lecture is not valid and counts neither in the number nor in the time: 125 + 3600
    // = 3725 seconds, shown as 01:02:05 for 2 courses. The paper's 90 seconds are shown as 90 / 60
    // = 1.5 minutes.
    QTest::newRow("usable lectures, 90 s paper")
        << QVector<MicroLecture>{lecture(1, 125), lecture(2, 3600), lecture(3, 50, false)} << 90
        << QStringLiteral("You have choose 2 courses, and total duration 01:02:05") << true
        << QStringLiteral("An exam paper has been selected, the total time is 1.5 minutes") << true;
    // A total of zero leaves the duration out of the tip and keeps only the number of courses.
    // 2700 seconds make 45 minutes, written without decimals.
    QTest::newRow("no durations") << QVector<MicroLecture>{lecture(1, 0)} << 2700 << QStringLiteral("You have choose 1 courses")
                                  << true << QStringLiteral("An exam paper has been selected, the total time is 45 minutes")
                                  << true;
    // Unusable records: the default tip, but the tile stays checkable since the list is not empty.
    QTest::newRow("all unusable") << QVector<MicroLecture>{lecture(1, 60, false), lecture(2, 60, true, false)} << 0
                                  << defaultMicro << true << defaultExam << false;
}

void TestStudyRoom::panelTips()
{
    QFETCH(QVector<MicroLecture>, lectures);
    QFETCH(int, seconds);
    QFETCH(QString, microTip);
    QFETCH(bool, microCheckable);
    QFETCH(QString, examTip);
    QFETCH(bool, examCheckable);
    CYqYavCore::instance()->microLectures = lectures;
    // Zero seconds stands for a row without a paper, so the manager keeps the empty one that
    // init() left.
    if (seconds > 0)
        CStudyRoomManager::instance()->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), seconds, 12);
    CStudyTaskSetting* panel = openPanel();
    QVERIFY(panel);
    QCOMPARE(panel->microLectureChoice()->taskTip(), microTip);
    QCOMPARE(panel->microLectureChoice()->checkBox()->isCheckable(), microCheckable);
    // The button's wording follows the same condition as the tick, a non-empty list. So it says
    // "Modifying" even in the row where no lecture is usable.
    QCOMPARE(panel->microLectureChoice()->selectButtonText(), microCheckable ? QStringLiteral("Modifying") : QStringLiteral("Selecting"));
    QCOMPARE(panel->examChoice()->taskTip(), examTip);
    QCOMPARE(panel->examChoice()->checkBox()->isCheckable(), examCheckable);
}

// A tick on a tile is passed on to the manager's choice straight away, but only when the part has
// something to send.
void TestStudyRoom::panelTicksChoice()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CStudyTaskSetting* panel = openPanel();
    // No paper yet: the exam tile does not tick.
    panel->examChoice()->click();
    QVERIFY(!study->examTaskChosen);
    QVERIFY(!panel->examChoice()->isChecked());
    study->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), 600, 12);
    // The panel is opened anew after the paper is set, so that its exam tile starts out checkable.
    panel = openPanel();
    panel->examChoice()->click();
    QVERIFY(study->examTaskChosen);
    QVERIFY(panel->examChoice()->checkBox()->isChecked());
    // This time the check box itself is clicked and not the tile around it. Both ways must keep
    // the manager's choice in step.
    panel->examChoice()->checkBox()->click();
    QVERIFY(!study->examTaskChosen);
    // Closing the panel forgets the choice.
    study->closeStudyTaskSetting();
    QVERIFY(!study->isStudyTaskSettingShown());
}

// The three tiles: their size, cover pictures (greyed while the part cannot be chosen), the tip
// on one line and the select button's text before its glyph.
void TestStudyRoom::tilesAsDrawn_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("nothing chosen yet") << false;
    QTest::newRow("lectures and a paper chosen") << true;
}

void TestStudyRoom::tilesAsDrawn()
{
    QFETCH(bool, chosen);
    if (chosen) {
        CYqYavCore::instance()->microLectures = {lecture(1, 125), lecture(2, 3600)};
        CStudyRoomManager::instance()->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), 600, 12);
    }
    CStudyTaskSetting* panel = openPanel();
    QVERIFY(panel);
    // Visibility and grabbed pictures mean something only once the window is on screen, so the
    // checks wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(panel->window()));
    // One row per tile: its object name, the picture it should show and whether it has a select
    // button. Free study needs no selection, so its row is the same in both cases.
    const struct {
        const char* tile;
        QString cover;
        bool select;
    } tiles[] = {{"self_study_choice", QStringLiteral("self_studying"), false},
                 {"micro_lecture_choice", chosen ? QStringLiteral("micro_lecture") : QStringLiteral("micro_lecture_disable"), true},
                 {"more_exercise_choice", chosen ? QStringLiteral("more_exercise") : QStringLiteral("more_exercise_disable"), true}};
    for (const auto& t : tiles) {
        auto* tile = panel->findChild<CStudyTaskChoice*>(QLatin1String(t.tile));
        QVERIFY2(tile, t.tile);
        QCOMPARE(tile->size(), QSize(541, 84));
        auto* cover = tile->findChild<QLabel*>(QStringLiteral("taskCoverImageLabel"));
        QVERIFY(cover);
        QCOMPARE(cover->size(), QSize(86, 56));
        // Both pictures are brought to the same pixel format, so the comparison below sees like
        // values.
        const QImage expected = QImage(QStringLiteral(":/res/images/studyroom/%1.png").arg(t.cover)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(expected.size(), QSize(86, 56));
        const QImage shown = cover->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The picture's opaque middle is what the label shows.
        int differing = 0;
        // Leaves out a border of 8 px on each side, where the label's background may show through.
        // That leaves 70 by 40, or 2800, pixels to compare.
        for (int y = 8; y < 48; ++y) {
            for (int x = 8; x < 78; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                // The comparison binds last, so each pixel adds 0 or 1. Channels off by 4, 4 and 4
                // sum to 12 and still pass, while 5, 4 and 4 make 13 and count as a difference.
                differing += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 12;
            }
        }
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels differ from %3").arg(QLatin1String(t.tile)).arg(differing).arg(t.cover)));
        auto* tip = tile->findChild<QLabel*>(QStringLiteral("taskTipLabel"));
        QVERIFY(tip);
        QVERIFY(!tip->wordWrap());
        QCOMPARE(tip->height(), 20);
        QCOMPARE(tile->selectButton()->isVisible(), t.select);
        if (t.select) {
            QCOMPARE(tile->selectButton()->size(), QSize(88, 26));
            // The code point lies in Unicode's private use area, so it means something only in the
            // icon font. The check is on the character, not on its drawn shape.
            QCOMPARE(tile->selectButton()->iconLabel()->text(), QString(QChar(0xE64C)));
            auto* text = tile->selectButton()->findChild<QLabel*>(QStringLiteral("text"));
            QVERIFY(text);
            QVERIFY(text->geometry().right() < tile->selectButton()->iconLabel()->geometry().left());
        }
    }
    // Saves a picture for looking at by hand, only when the variable names a folder. Each row has
    // a file name of its own, so one does not overwrite the other.
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        panel->window()->grab().save(dir + QStringLiteral("/studytask-%1.png").arg(chosen ? QStringLiteral("chosen") : QStringLiteral("empty")));
}

void TestStudyRoom::startIgnoresSecondClick()
{
    CStudyTaskSetting* panel = openPanel();
    QTest::mouseClick(panel->startButton(), Qt::LeftButton);
    QTest::mouseClick(panel->startButton(), Qt::LeftButton);
    QCOMPARE(m_room.waitForSent(1), QStringList{R"(studyroom_start [{"useFreeStudy":true}])"});
    // A request that should not come cannot be waited for, so the case gives a second one 200 ms
    // to turn up before counting again.
    QTest::qWait(200);
    QCOMPARE(m_room.sent().size(), 1);
    QCOMPARE(m_http.requestCount(), 0);
    // The button is blocked only for a while. It must come back, or the teacher could not start
    // another study from the same panel.
    QTRY_VERIFY_WITH_TIMEOUT(panel->startButton()->isEnabled(), 10000);
}

void TestStudyRoom::panelPreparesBothParts()
{
    CYqYavCore* core = CYqYavCore::instance();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    core->microLectures = {lecture(5, 60), lecture(6, 60)};
    // The choices are set before the panel opens and must still hold afterwards, although
    // openPanel() closes and shows the panel on the way.
    study->microLectureChosen = true;
    study->examTaskChosen = true;
    study->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), 90, 12);
    CStudyTaskSetting* panel = openPanel();
    panel->startButton()->click();
    QVERIFY(m_http.waitForRequests(1, 20000));
    // The lectures are saved at the backend first. Only after that answer is the room server told
    // that the micro lesson is ready.
    const YqTestHttpServer::RecordedRequest micro = m_http.lastRequest();
    QCOMPARE(micro.path, kMicroSnapshot);
    // JSON objects are compared by content, so the order of the keys does not matter, but the
    // lectures have to keep the order of the list, 5 before 6.
    QCOMPARE(withoutTimestamp(micro.body),
             QJsonDocument::fromJson(R"({"lessonId":7,"platform":"QT","yavSource":"1039",
                 "lessonItemSnapshotDtos":[{"joinLessonId":5},{"joinLessonId":6}]})")
                 .object());
    const QStringList ready = m_room.waitForSent(1);
    QCOMPARE(ready.size(), 1);
    QVERIFY2(ready.first().startsWith(QLatin1String("microlesson_ready")), qPrintable(ready.first()));
    // The room's micro-lesson-ready result continues the sequence with the exam.
    m_room.mark();
    // The case plays the room server's part by handing over the result itself, with id 31. The
    // exam's paper is then saved by a second backend call.
    study->checkMicroLectureReady(true, 31);
    QVERIFY(m_http.waitForRequests(2, 20000));
    QCOMPARE(m_http.lastRequest().path, QStringLiteral("/api/yv-lec/yavExamPaper/saveExamPaperSnapshot"));
    const QStringList issued = m_room.waitForSent(1);
    QCOMPARE(issued.size(), 1);
    // Either of the two messages is accepted as the notice that the paper was issued.
    QVERIFY2(issued.first().startsWith(QLatin1String("doorexam_ready")) || issued.first().startsWith(QLatin1String("studyexam_std_ready")),
             qPrintable(issued.first()));
    m_room.mark();
    study->checkSelfStudyExamReady(true, 44);
    QCOMPARE(m_room.waitForSent(1),
             QStringList{
                 R"(studyroom_start [{"doorExamId":44,"isDoorExamReady":true,"isMicroLessonReady":true,"microLessonId":31,"useFreeStudy":true}])"});
    // One backend call for each part and none for the start itself, which goes through the room
    // server.
    QCOMPARE(m_http.requestCount(), 2);
}

void TestStudyRoom::snapshotFailureStops_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("httpStatus");
    // The two ways a call can fail: a refusal inside a normal HTTP answer, and an HTTP error. In
    // the second row the status decides, and the code column is not used.
    QTest::newRow("backend refuses") << QByteArray("500") << 200;
    QTest::newRow("http error") << QByteArray("0") << 500;
}

void TestStudyRoom::snapshotFailureStops()
{
    QFETCH(QByteArray, code);
    QFETCH(int, httpStatus);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CYqYavCore::instance()->microLectures = {lecture(5, 60)};
    study->microLectureChosen = true;
    // This reply applies to the micro lesson's path alone and takes the place of the successful
    // default from init().
    m_http.setReply(kMicroSnapshot, httpStatus == 200 ? YqTestHttpServer::Reply::envelope(code, "snapshot refused", "null")
                                                      : YqTestHttpServer::Reply::text("down", httpStatus));
    // The spies are set up before the button is pressed, so the first request for the micro part
    // is counted too.
    QSignalSpy micro(study, &CStudyRoomManager::sigPrepareMicroLecture);
    QSignalSpy stopped(study, &CStudyRoomManager::sigPreparationStopped);
    CStudyTaskSetting* panel = openPanel();
    panel->startButton()->click();
    QVERIFY(m_http.waitForRequests(1, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 20000);
    // A failed snapshot ends the preparation: the room server hears neither that the lesson is
    // ready nor that the study starts.
    QVERIFY(m_room.sentOnly(QString()));
    // Abandoned: the next press prepares the micro part again.
    study->checkStudyRoomPrepared();
    // One signal came from the button and one from this check. Had the failed preparation still
    // counted as running, the second would not have been sent.
    QCOMPARE(micro.count(), 2);
    QVERIFY(m_http.waitForRequests(2, 20000));
    // Its failure handled too before the case ends: no answer is left in flight.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 2, 20000);
}

QTEST_MAIN(TestStudyRoom)
#include "tst_studyroom.moc"
