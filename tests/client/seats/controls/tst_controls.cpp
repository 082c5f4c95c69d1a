// The seat's controls as the neighbours see them: microphone and camera clicks as room requests
// (the PK's versioned microphone request for a member in a start stage), the own microphone and
// the recording room's capture in the stand-in engine, the mirror as a teacher property with a
// failed reply logged without the token, the step down through the on-stage gate, praise from
// the hover tool and the picker, the red packet, and the analytics event of each.
#include "CCameraDisplayWidget.h"
#include "CCameraHoverToolArrowWidget.h"
#include "CImageWidget.h"
#include "CPriseBtn.h"
#include "CSocketControl.h"
#include "CTableMicController.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "RtcStandIn.h"
#include "SeatServices.h"
#include "TrackerWire.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"
#include "SeatRoom.h"
#include "YqTrackAgent.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The same path sets the refusing reply, finds the recorded request and is looked for in the log
// line, so the three uses in mirror() can't drift apart.
const char kMirrorPath[] = "/yv-lec/teacherProperties/setCommonTeacherProperties";
// Installed as the login's access token in initTestCase(), so that mirror() can prove it never
// reaches the reply's log line.
const char kToken[] = "seat-secret-token";

// The id and the name are part of the expected results: the id stands in the request payloads and
// signal arguments, the name in the red packet's title. Changing either means changing those
// strings too.
YqUserInfo student()
{
    YqUserInfo user;
    user.userId = QStringLiteral("stu-1");
    user.name = QStringLiteral("Ada");
    user.online = true;
    return user;
}

} // namespace

// One room, one HTTP server and one set of process-wide singletons serve all the cases.
// initTestCase() wires them up once, and init() puts the shared lesson state back and empties the
// records before each data row, so a row should count only what it caused itself.
class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void micClick_data();
    void micClick();
    void lecturerMicMutesTheOwnStream();
    void cameraClick_data();
    void cameraClick();
    void mirror();
    void hoverToolActions();
    void pickerPraise_data();
    void pickerPraise();

private:
    QStringList sent() { return m_room.sent(); }
    QStringList waitForSent(int count) { return m_room.waitForSent(count); }
    // The analytics event ids sent since the case began.
    QStringList tracked();
    // Builds a seat and shows it. The caller owns the tile, which has no parent widget and goes
    // away at the end of the case.
    std::unique_ptr<CCameraDisplayWidget> seat(CCameraDisplayWidget::RoleType role, int place, const YqUserInfo& user);

    SeatRoom m_room;
    YqTestHttpServer m_http;
    // This and m_pkMembers are read live through the functions installed in SeatServices, so a
    // case changes the PK situation simply by assigning them.
    int m_pkStage = 0;
    QStringList m_pkMembers;
};

void TestControls::initTestCase()
{
    // The server has to run before its addresses are taken for the core's configuration below.
    QVERIFY(m_http.start());
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    // The analytics address gets its own plain reply; paths without a reply of their own get the
    // successful envelope set above.
    m_http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    core->appConfig.networkUrl.tracker_url = m_http.url(QStringLiteral("/tracker/recordBatch"));
    TrackerWire::setCoreIdentity(YqLessonWords::teacher(), YqLessonWords::teacher(), QStringLiteral("t1"));
    core->loginInfo.accessToken = QLatin1String(kToken);
    YqTrackIdentitySource identity;
    // Fixed answers stand in for the machine's real identity, so the events don't depend on where
    // the test runs. The source is set before initConfig().
    identity.serialNumber = [] { return QStringLiteral("SERIAL"); };
    identity.macAddress = [] { return QStringLiteral("00:11:22:33:44:55"); };
    identity.model = [] { return QStringLiteral("TestModel"); };
    identity.osName = [] { return QStringLiteral("TestOS"); };
    YqTrackAgent::instance()->setIdentitySource(identity);
    YqTrackAgent::instance()->initConfig(QStringLiteral("11783"), QString());
    m_room.open();
    new CYqNetworkRequest(this);
    RtcStandIn::reset();
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QStringLiteral("seat-app"), true));

    SeatServices& s = SeatServices::instance();
    // Both functions hold a pointer to this test object and look at its members on each call.
    // cleanupTestCase() removes them again.
    s.pkStage = [this] { return m_pkStage; };
    s.isPKMember = [this](const QString& userId) { return m_pkMembers.contains(userId); };
}

void TestControls::cleanupTestCase()
{
    // Assigning a fresh object drops the functions that captured the test object, since the
    // singleton outlives it.
    SeatServices::instance() = SeatServices();
    CYqAgoraControl::instance()->quit();
    m_room.close();
    m_http.stop();
}

void TestControls::init()
{
    // cameraClick() changes the course mark and scenario, so they are set back here along with the
    // rest. The mirror setting isn't touched here; mirror() sets it for itself.
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = YqLessonWords::teacher();
    core->courseInfo.progress = YqLessonWords::inLesson();
    core->courseInfo.realmStage = YqLessonWords::lessonStarted();
    core->courseInfo.courseMark = 0;
    core->courseInfo.grindingScenario = 0;
    core->courseInfo.teacherInfo.userId = QStringLiteral("t1");
    core->courseInfo.teacherInfo.onVideo = true;
    core->courseInfo.teacherInfo.onMic = true;
    m_pkStage = 0;
    m_pkMembers.clear();
    // Runs the event loop briefly so that leftovers of the previous case can arrive before the
    // mark is set and the records are cleared below.
    QTest::qWait(50);
    // A flush sends what is queued and stops the sender; it starts again for the case.
    YqTrackAgent::instance()->flush();
    YqTrackAgent::instance()->start();
    // The mark and the two clears come last, after the wait and the flush; done earlier, they
    // would leave the previous row's traffic in this row's counts.
    m_room.mark();
    m_http.clearRequests();
    RtcStandIn::clearLog();
}

QStringList TestControls::tracked()
{
    // Flushing hands over the queued events but also stops the sender, hence the restart. Recorded
    // requests are cleared only in init(), so a second call in the same case still returns the
    // earlier ids along with new ones.
    YqTrackAgent::instance()->flush();
    YqTrackAgent::instance()->start();
    QStringList ids;
    QElapsedTimer clock;
    clock.start();
    // The batch goes out from the agent's flush; wait for what it sends.
    while (clock.elapsed() < 10000) {
        // The list is rebuilt from the first batch on every pass, so an event is never counted
        // twice when a further batch arrives.
        QList<TrackerWire::Event> events;
        const int batches = m_http.requests(QStringLiteral("/tracker/recordBatch")).size();
        for (int i = 0; i < batches; ++i)
            events += TrackerWire::batch(m_http, i);
        ids = TrackerWire::eids(events);
        // Any id ends the wait. Batches without events are given up on after 5 seconds, and with
        // no batch at all the loop runs its full 10 seconds and returns an empty list.
        if (!ids.isEmpty() || (batches > 0 && clock.elapsed() > 5000))
            break;
        // qWait keeps the event loop turning; a plain sleep would hold up everything handled on
        // this thread.
        QTest::qWait(20);
    }
    return ids;
}

std::unique_ptr<CCameraDisplayWidget> TestControls::seat(CCameraDisplayWidget::RoleType role, int place, const YqUserInfo& user)
{
    auto tile = std::make_unique<CCameraDisplayWidget>(role, CCameraDisplayWidget::StatusType(place), user, nullptr, nullptr);
    // A child of a hidden window is never visible, so the isVisible() checks in the cases need the
    // tile shown.
    tile->show();
    return tile;
}

void TestControls::micClick_data()
{
    // Role 0 is the lecturer and 1 a student; place 0 is the stage and 1 the wall. Both are plain
    // ints here and are cast to the widget's enums when the seat is built.
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("pkStage");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("event");

    const QString plain = QStringLiteral("off_user_mic [{\"userIds\":[\"stu-1\"]}]");
    const QString versioned = QStringLiteral("off_user_mic#2.3.0 [{\"userIds\":[\"stu-1\"]}]");
    QTest::newRow("stage seat") << 1 << 0 << 0 << false << plain << "rotofm";
    QTest::newRow("wall seat") << 1 << 1 << 0 << false << plain << "rowofm";
    // The versioned request needs both conditions: a member in stage 2 or 3. A member in stage 4
    // and a non-member in stage 3 get the plain one, which the next rows pin down. The event id
    // follows the place alone, rotofm for the stage and rowofm for the wall.
    QTest::newRow("PK member, ready") << 1 << 0 << 2 << true << versioned << "rotofm";
    QTest::newRow("PK member, running") << 1 << 1 << 3 << true << versioned << "rowofm";
    QTest::newRow("PK member, result page") << 1 << 0 << 4 << true << plain << "rotofm";
    QTest::newRow("not a member, running") << 1 << 0 << 3 << false << plain << "rotofm";
    QTest::newRow("lecturer seat") << 0 << 0 << 0 << false << QStringLiteral("off_teacher_mic [{}]") << "rtoffmic";
}

void TestControls::micClick()
{
    QFETCH(int, role);
    QFETCH(int, place);
    QFETCH(int, pkStage);
    QFETCH(bool, member);
    QFETCH(QString, request);
    QFETCH(QString, event);
    // The PK state is in place before the seat exists, so that building it and clicking it see the
    // same stage and membership.
    m_pkStage = pkStage;
    if (member)
        m_pkMembers << QStringLiteral("stu-1");
    auto tile = seat(CCameraDisplayWidget::RoleType(role), place, student());
    QVERIFY(tile->micButton()->isEnabled());
    QVERIFY(!tile->micButton()->isChecked());
    QSignalSpy changed(tile.get(), &CCameraDisplayWidget::sigMicStateChange);
    tile->micButton()->click();
    // A checked button means the microphone is off, so it goes together with onMic being false.
    // Both are checked before any wait, as the click itself must change them.
    QVERIFY(tile->micButton()->isChecked());
    QVERIFY(!tile->userInfo().onMic);
    const QStringList got = waitForSent(1);
    // The part before the first space is the request's name with its version, for example
    // "off_user_mic#2.3.0", so a wrong version fails here. The payload is compared only for a
    // student's seat.
    QCOMPARE(got.value(0).section(QLatin1Char(' '), 0, 0), request.section(QLatin1Char(' '), 0, 0));
    if (role == 1)
        QCOMPARE(got.value(0), request);
    // A student's seat announces the change once; the lecturer's seat emits nothing.
    QCOMPARE(changed.count(), role == 1 ? 1 : 0);
    QVERIFY2(tracked().contains(event), qPrintable(tracked().join(' ')));
}

void TestControls::lecturerMicMutesTheOwnStream()
{
    auto tile = seat(CCameraDisplayWidget::RoleLecturer, 0, student());
    tile->micButton()->click();
    // Read straight after the click, without waiting: muting the recording device must happen
    // within the click and not hang on the room's answer.
    QVERIFY(RtcStandIn::deviceMute(RtcStandIn::DeviceKind::Recording));
    QVERIFY(waitForSent(1).value(0).startsWith(QLatin1String("off_teacher_mic")));
    tile->micButton()->click();
    QVERIFY(!RtcStandIn::deviceMute(RtcStandIn::DeviceKind::Recording));
    // The list of requests grows, so the second click's request is the second entry, at index 1.
    QVERIFY(waitForSent(2).value(1).startsWith(QLatin1String("on_teacher_mic")));
    QVERIFY2(tracked().contains(QStringLiteral("rtonmi")), qPrintable(tracked().join(' ')));
}

void TestControls::cameraClick_data()
{
    QTest::addColumn<bool>("recordingRoom");
    QTest::newRow("lesson") << false;
    QTest::newRow("recording room") << true;
}

void TestControls::cameraClick()
{
    QFETCH(bool, recordingRoom);
    CYqYavCore* core = CYqYavCore::instance();
    if (recordingRoom) {
        // The two values together make the seat a recording room's. They are set before the seat
        // is built, and init() returns them to 0.
        core->courseInfo.courseMark = 4;
        core->courseInfo.grindingScenario = 4;
    }
    auto tile = seat(CCameraDisplayWidget::RoleLecturer, 0, student());
    QVERIFY(tile->cameraButton());
    QSignalSpy aiRecord(tile.get(), &CCameraDisplayWidget::sigStartOrStopAiRecord);
    // Cleared after the seat is built, so that engine parameters set during construction aren't
    // taken for the click's.
    RtcStandIn::clearLog();
    tile->cameraButton()->click();
    QVERIFY(tile->cameraButton()->isChecked());
    QVERIFY(!tile->pictureWidget()->isVisible());
    const QStringList localVideo = RtcStandIn::parameters().filter(QStringLiteral("che.video.local.capture"));
    if (recordingRoom) {
        // The local capture alone is switched off.
        QVERIFY2(!localVideo.isEmpty() && localVideo.last().contains(QLatin1String("false")), qPrintable(localVideo.join('\n')));
        // An absence can't be waited for, so a stray room request gets 200 ms to show up before
        // the list is checked to be empty.
        QTest::qWait(200);
        QCOMPARE(sent(), QStringList());
        QCOMPARE(aiRecord.count(), 0);
        QVERIFY(tile->userInfo().onVideo);
    } else {
        QVERIFY(localVideo.isEmpty());
        QCOMPARE(waitForSent(1).value(0), QStringLiteral("off_teacher_video [{}]"));
        QCOMPARE(aiRecord.count(), 1);
        // The argument tells start from stop: switching the camera off sends false.
        QCOMPARE(aiRecord.first().at(0).toBool(), false);
        // The seat's record waits for the room's result.
        QVERIFY(tile->userInfo().onVideo);
    }
    QVERIFY2(tracked().contains(QStringLiteral("rtoffv")), qPrintable(tracked().join(' ')));
}

void TestControls::mirror()
{
    CYqYavCore* core = CYqYavCore::instance();
    // Set before the seat is built, because the button takes its first state from this setting.
    core->appConfig.mirrorEnabled = true;
    auto tile = seat(CCameraDisplayWidget::RoleLecturer, 0, student());
    QVERIFY(tile->mirrorButton()->isChecked());
    // The button's text is a single icon character: U+E72D while the mirror is on, U+E72C once it
    // is off.
    QCOMPARE(tile->mirrorButton()->text(), QString(QChar(0xE72D)));
    // The backend refuses; the reply's failure is logged with the address masked.
    m_http.setReply(QLatin1String(kMirrorPath), YqTestHttpServer::Reply::envelope("5001", "no such teacher", "null"));
    // Capturing starts before the click, so the log line of a fast reply can't be missed.
    YqLogCapture log;
    RtcStandIn::clearLog();
    tile->mirrorButton()->click();
    // The setting changes at once, before the backend has answered; the end of the case shows that
    // the refusal doesn't turn it back.
    QVERIFY(!core->appConfig.mirrorEnabled);
    QCOMPARE(tile->mirrorButton()->text(), QString(QChar(0xE72C)));
    QVERIFY(!RtcStandIn::calls().isEmpty());
    QVERIFY(m_http.waitForRequests(1, 10000));
    const YqTestHttpServer::RecordedRequest request = m_http.requests(QLatin1String(kMirrorPath)).value(0);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Key and value travel as two arrays of one entry each, so the entries belong together by
    // position.
    QCOMPARE(body.value("propertiesKey").toArray(), QJsonArray{QStringLiteral("defaultMirrorEnabled")});
    QCOMPARE(body.value("value").toArray(), QJsonArray{false});
    QTRY_VERIFY_WITH_TIMEOUT(log.anyContains(QStringLiteral("onEnableMirrorRequestFinished")), 10000);
    for (const QString& line : log.lines())
        if (line.contains(QLatin1String("onEnableMirrorRequestFinished"))) {
            QVERIFY2(!line.contains(QLatin1String(kToken)), qPrintable(line));
            QVERIFY2(line.contains(QLatin1String(kMirrorPath)), qPrintable(line));
        }
    // Nothing is undone or retried.
    QTest::qWait(200);
    // Checked after the 200 ms wait, which gives a rollback or a second request time to appear;
    // the count of one below rules out a retry.
    QVERIFY(!core->appConfig.mirrorEnabled);
    QVERIFY(!tile->mirrorButton()->isChecked());
    QCOMPARE(m_http.requests(QLatin1String(kMirrorPath)).size(), 1);
    QVERIFY2(tracked().contains(QStringLiteral("classroom_close_video_mirror")), qPrintable(tracked().join(' ')));
}

void TestControls::hoverToolActions()
{
    auto tile = seat(CCameraDisplayWidget::RoleStudent, 1, student());
    QList<QStringList> packets;
    // Records the call instead of opening anything. Only the point's y is kept, since the case
    // checks the height at which the packet is offered.
    SeatServices::instance().showSpecificRedPackets = [&packets](QWidget* parent, const QString& userId, const QString& title,
                                                                 const QPoint& point, const QRect&) {
        packets << QStringList{parent->objectName(), userId, title, QString::number(point.y())};
    };
    QSignalSpy praise(tile.get(), &CCameraDisplayWidget::sigUserPraise);
    // The step down is observed on the microphone controller, not on the tile, which shows that
    // the request went through that shared gate.
    QSignalSpy down(CTableMicController::instance(), &CTableMicController::sigUserStepDown);
    CCameraHoverToolArrowWidget* tool = tile->hoverTool();
    tool->show();
    tool->praiseButton()->click();
    QVERIFY(!tool->isVisible());
    QCOMPARE(praise.count(), 1);
    // The arguments are the user id, a number, a count as text, a point and the kind of praise.
    // pickerPraise() reads the count at index 2 and the kind at index 4 of this same signal.
    QCOMPARE(praise.first(), (QList<QVariant>{QStringLiteral("stu-1"), -1, QStringLiteral("2"), QPoint(0, 0), QStringLiteral("THUMB_UP")}));
    // The praise click has hidden the tool, so it must be shown again before the next button is
    // used.
    tool->show();
    tool->redPacketButton()->click();
    QVERIFY(!tool->isVisible());
    QCOMPARE(packets.size(), 1);
    QCOMPARE(packets.first().mid(0, 3), (QStringList{QStringLiteral("CameraDisplayWidget"), QStringLiteral("stu-1"), QStringLiteral("奖励Ada")}));
    // The point's y is the tile's bottom edge on the screen: for a tile 100 high, local y 100
    // turned into global coordinates.
    QCOMPARE(packets.first().at(3).toInt(), tile->mapToGlobal(QPoint(0, tile->height())).y());
    tool->show();
    tool->stepDownButton()->click();
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().at(0).toString(), QStringLiteral("stu-1"));
    const QStringList ids = tracked();
    for (const char* id : {"tabinediza", "zbj_sqxs_fhb", "roto"})
        QVERIFY2(ids.contains(QLatin1String(id)), qPrintable(ids.join(' ')));
    SeatServices::instance().showSpecificRedPackets = nullptr;
}

void TestControls::pickerPraise_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("event");
    // Each kind is paired with the ending of its event id. The place chooses the middle: FLOWER
    // gives tea_zbj_stkjdz_xh on the stage and tea_zbj_sqkjdz_xh on the wall.
    const char* const kinds[][3] = {{"FLOWER", "xh"}, {"THUMB_UP", "dmz"}, {"CANDY", "bbt"}, {"CROWN", "hg"}};
    for (const auto& k : kinds) {
        QTest::addRow("%s on the stage", k[0]) << k[0] << "table" << QStringLiteral("tea_zbj_stkjdz_%1").arg(QLatin1String(k[1]));
        QTest::addRow("%s on the wall", k[0]) << k[0] << "wall" << QStringLiteral("tea_zbj_sqkjdz_%1").arg(QLatin1String(k[1]));
        // An empty event means that none may be sent, though the praise itself must still be
        // signalled. The unknown kind below follows the same rule.
        QTest::addRow("%s without a place", k[0]) << k[0] << "" << QString();
    }
    QTest::newRow("another kind") << "ROCKET" << "table" << QString();
}

void TestControls::pickerPraise()
{
    QFETCH(QString, kind);
    QFETCH(QString, position);
    QFETCH(QString, event);
    // A picker that reports the kind it is handed.
    std::function<void(const QString&)> choose;
    SeatServices::instance().createPraisePicker = [&choose](QWidget* parent, std::function<void(const QString&)> onPraise) {
        // Keeping the callback lets the case play the user's choice later by calling it. It also
        // tells whether the picker was made, as an empty function tests false.
        choose = onPraise;
        auto* picker = new QWidget(parent, Qt::Popup);
        // The width matters to the position check below, where 101 is half of 202.
        picker->resize(202, 63);
        return picker;
    };
    YqUserInfo user = student();
    // The place that decides the event id comes from the user's record, not from the seat's own
    // status, which is the same in every row.
    user.positionKind = position;
    auto tile = seat(CCameraDisplayWidget::RoleStudent, 0, user);
    // The installed function refers to a local variable, so the guard removes it on every way out,
    // including the early return of a failed check.
    const auto unset = qScopeGuard([] { SeatServices::instance().createPraisePicker = nullptr; });
    // The picker is made by the first click on the badge, not with the seat.
    QVERIFY(!choose);
    QVERIFY(tile->praiseButton()->isEnabled());
    tile->praiseButton()->click();
    QVERIFY(choose);
    QVERIFY(tile->praisePicker());
    QVERIFY(tile->praisePicker()->isVisible());
    // Centred under the badge (the offscreen platform adds its window frame of a few pixels).
    const QPoint expected = tile->praiseButton()->mapToGlobal(QPoint(39 - 101, 24));
    // The distance adds both axes: 2 pixels across and 2 down still pass, 3 and 2 don't. Either
    // the inner geometry or the framed position may match, since a window frame shifts one against
    // the other.
    QVERIFY2((tile->praisePicker()->geometry().topLeft() - expected).manhattanLength() <= 4
                 || (tile->praisePicker()->pos() - expected).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(tile->praisePicker()->x()).arg(tile->praisePicker()->y())));
    QSignalSpy praise(tile.get(), &CCameraDisplayWidget::sigUserPraise);
    QVERIFY(choose);
    choose(kind);
    // Choosing a kind must also close the picker.
    QVERIFY(!tile->praisePicker()->isVisible());
    QCOMPARE(praise.count(), 1);
    QCOMPARE(praise.first().at(4).toString(), kind);
    QCOMPARE(praise.first().at(2).toString(), QStringLiteral("2"));
    // A marker event closes the batch, so that "nothing" can be told from "not yet".
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("marker"), QStringLiteral("0090"));
    const QStringList ids = tracked();
    QVERIFY2(ids.contains(QStringLiteral("marker")), qPrintable(ids.join(' ')));
    // Every praise id of the table contains "kjdz", so the filter drops the marker and unrelated
    // events. Comparing whole lists also catches an event sent twice.
    const QStringList praiseIds = ids.filter(QStringLiteral("kjdz"));
    QCOMPARE(praiseIds, event.isEmpty() ? QStringList() : QStringList{event});
}

// Creates the application object that the widgets need, then runs the private slots in the order
// of their declaration, with init() before each row.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
