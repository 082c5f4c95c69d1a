// The teacher's video synchronisation as the scripted socket.io 2.5.1 room server sees it: only a
// teacher in "IN_LESSON" sends, the 3 s progress, the requests of play, pause, seek, completion
// and maximise, one adjust per drag, the delayed close; and "PLAYER_EVENT" to the classroom
// window at every end of a player.
#include "CLimitMovePosWidget.h"
#include "CMediaPlayerManager.h"
#include "CSocketControl.h"
#include "CSyncVideoPlayerControl.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavCore.h"
#include "FakeMediaPlayer.h"
#include "PlayerRoom.h"
#include "PlayerTestSupport.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QtTest>

using namespace PlayerTest;

// Stands in for the classroom window: only the signal the players use, found by its name.
class TestClassroomWindow : public QWidget
{
    Q_OBJECT
signals:
    void sigSendJsMessageToWebView(const QString& method, const QString& json);
};

namespace {

// The same JSON as `text` (objects compare without regard to member order).
bool sameJson(const QJsonArray& args, const QByteArray& text)
{
    const QJsonArray expected = QJsonDocument::fromJson(text).array();
    if (args != expected)
        qWarning().noquote() << "sent" << QJsonDocument(args).toJson(QJsonDocument::Compact) << "expected" << text;
    return args == expected;
}

struct Sent {
    QString name;
    QJsonArray args;
    qint64 atMs = 0;
};

using MovablePlayer = CLimitMovePosWidget<CVideoPlayerWidget>;

} // namespace

// All tests share one room connection, opened in initTestCase. An action on the player widget goes
// through its sync control to the socket, the scripted server reports the request back, and sent()
// filters those reports from m_seen on. Since the server's list keeps growing, a test's own
// requests are told apart by moving m_seen, and init and cleanup see that no late request of one
// test counts in the next.
class TestSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void onlyATeacherInTheLessonSends_data();
    void onlyATeacherInTheLessonSends();
    void progressEveryThreeSeconds();
    void openAndPlayerActions();
    void doubleClickOnPlaySendsOnce();
    void completedVideoPlaysAgainFromTheStart();
    void oneAdjustPerDrag();
    void closeIsSentHalfASecondLater();
    void closeThenOpenSendsOnlyTheOpen();
    void twoClosesSendTheSecond();
    void playerEventAtEveryEnd_data();
    void playerEventAtEveryEnd();
    void noClassroomWindowNoMessage();

private:
    // A teacher's classroom player on a fake back end, in the courseware area 0,0 1280x720.
    MovablePlayer* makePlayer(const QString& mediaId, FakeMediaPlayer** fake = nullptr);
    void setLesson(const QString& role, const QString& phase);
    // Media requests the server received since the last clear.
    QVector<Sent> sent();
    QVector<Sent> sent(const QString& name) { QVector<Sent> out; for (const Sent& s : sent()) if (s.name == name) out << s; return out; }
    bool waitForSent(const QString& name, int count, int timeoutMs);
    // Calls sent() first to stamp the reports already there, then moves the start to the end of
    // the list. The reports themselves stay with the server.
    void clearSent()
    {
        sent();
        m_seen = m_server.reports().size();
    }
    QString sentNames()
    {
        QStringList names;
        for (const Sent& s : sent())
            names << s.name;
        return names.join(QLatin1Char(' '));
    }

    sio_peers::NodePeer m_server;
    size_t m_seen = 0;
    // Runs parallel to the server's full report list, including reports that sent() skips, so that
    // both share one index.
    std::vector<qint64> m_seenAt;
    QElapsedTimer m_clock;
    QPointer<MovablePlayer> m_player;
    TestClassroomWindow* m_window = nullptr;
    QStringList m_pageMessages;
};

void TestSync::initTestCase()
{
    QString why;
    QVERIFY2(openRoom(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("t1"), &why), qPrintable(why));
    CYqYavCore* core = CYqYavCore::instance();
    m_window = new TestClassroomWindow;
    connect(m_window, &TestClassroomWindow::sigSendJsMessageToWebView, this,
            [this](const QString& method, const QString& json) { m_pageMessages << method + QLatin1Char(' ') + json; });
    core->classroomWindow = m_window;
    m_clock.start();
}

void TestSync::cleanupTestCase()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    delete m_window;
    CSocketControl::instance()->quit(11);
    m_server.stop();
}

void TestSync::init()
{
    setLesson(QStringLiteral("TEACHER"), QStringLiteral("IN_LESSON"));
    CMediaPlayerManager::instance()->stopLaterSendCloseTimer();
    // Gives requests already on their way time to arrive, so that clearSent() can step over them.
    QTest::qWait(50);
    clearSent();
    m_pageMessages.clear();
}

void TestSync::cleanup()
{
    // Nothing of one test may reach the next one's room.
    setLesson(QStringLiteral("STUDENT"), QStringLiteral("PRE_LESSON"));
    // Deleting comes after the role change, because the end of a teacher's player in class could
    // itself lead to a request. The pointer is null if the test has already deleted the player,
    // and deleting null does nothing.
    delete m_player.data();
    CMediaPlayerManager::instance()->stopLaterSendCloseTimer();
}

// Writes the role to both fields of core that hold one, so that they agree.
void TestSync::setLesson(const QString& role, const QString& phase)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.role = role;
    core->courseInfo.progress = phase;
}

// The normal geometry is 640x360 at 320,180 inside 1280x720, which makes every share a round
// number: 320 / 1280 and 180 / 720 are 25 %, 640 / 1280 and 360 / 720 are 50 %. The expected JSON
// in the tests relies on these values. The caller or cleanup deletes the player.
MovablePlayer* TestSync::makePlayer(const QString& mediaId, FakeMediaPlayer** fake)
{
    auto* player = new MovablePlayer(nullptr);
    // Closing must leave the player alive, as the tests go on using it or delete it themselves;
    // playerEventAtEveryEnd turns this on again.
    player->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* backend = new FakeMediaPlayer;
    backend->duration = 60000;
    player->attachMediaPlayer(backend);
    MediaInfo info;
    info.mediaId = mediaId;
    info.mediaUrl = QStringLiteral("https://cdn.example/") + mediaId + QStringLiteral(".mp4");
    info.mediaName = QStringLiteral("Video ") + mediaId;
    info.mediaKind = 2;
    player->setMediaId(mediaId);
    player->setSyncVideoPlayerControl(new CSyncVideoPlayerControl(&info, player));
    player->setMoveAreaHeight(40);
    player->setLimitRect(QRect(0, 0, 1280, 720));
    player->setMaxRect(QRect(0, 0, 1280, 720));
    player->updateNormalSize(QSize(640, 360));
    player->show();
    player->moveAdjustMediaPosition(QPoint(320, 180), false);
    QTest::qWaitForWindowExposed(player);
    player->updateNormalPos(QPoint(320, 180));
    player->openVideoFile(info.mediaUrl, 0, true);
    // The fake emits nothing by itself, so the finished open is announced by hand; the short wait
    // lets queued slots run.
    emit backend->sigOpenCompleted();
    QTest::qWait(20);
    if (fake)
        *fake = backend;
    m_player = player;
    return player;
}

QVector<Sent> TestSync::sent()
{
    static const QStringList media{"open_media", "refresh_media_progress", "pause_media", "resume_media",
                                   "adjust_media_position", "close_media"};
    QVector<Sent> out;
    // One snapshot serves both loops: after the first, m_seenAt has an entry for each index the
    // second reads, even if further reports arrive meanwhile.
    const std::vector<QJsonObject> reports = m_server.reports();
    // The server's reports carry no time: each is stamped when this test first sees it.
    while (m_seenAt.size() < reports.size())
        m_seenAt.push_back(m_clock.elapsed());
    for (size_t i = m_seen; i < reports.size(); ++i) {
        const QJsonObject& r = reports[i];
        if (r.value("event").toString() != QLatin1String("request") || !media.contains(r.value("name").toString()))
            continue;
        out.append({r.value("name").toString(), r.value("args").toArray(), m_seenAt[i]});
    }
    return out;
}

// Each turn of the wait calls sent(), which also stamps new reports soon after their arrival. The
// count runs from the last clearSent() and may be exceeded, so tests that want an exact number
// check the size afterwards.
bool TestSync::waitForSent(const QString& name, int count, int timeoutMs)
{
    return waitUntil([this, name, count] { return sent(name).size() >= count; }, timeoutMs);
}

// Each row breaks one of the two conditions, role TEACHER or phase IN_LESSON, and keeps the other.
void TestSync::onlyATeacherInTheLessonSends_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("phase");
    QTest::newRow("teacher before class") << "TEACHER" << "PRE_LESSON";
    QTest::newRow("teacher after class") << "TEACHER" << "AFTER_LESSON";
    QTest::newRow("student in class") << "STUDENT" << "IN_LESSON";
    QTest::newRow("tutor in class") << "TUTOR" << "IN_LESSON";
}

void TestSync::onlyATeacherInTheLessonSends()
{
    QFETCH(QString, role);
    QFETCH(QString, phase);
    setLesson(role, phase);
    FakeMediaPlayer* fake = nullptr;
    MovablePlayer* player = makePlayer(QStringLiteral("m0"), &fake);
    player->syncOpenMedia(false);
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("play_button")), Qt::LeftButton);
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("max_restore_button")), Qt::LeftButton);
    player->onUpdateAudioProgessRelease();
    player->onPlayCompleted();
    player->onBtCloseClicked();
    // A progress report would have come by now.
    QTest::qWait(3400);
    QVERIFY2(sent().isEmpty(), qPrintable(sentNames()));
}

void TestSync::progressEveryThreeSeconds()
{
    FakeMediaPlayer* fake = nullptr;
    makePlayer(QStringLiteral("m1"), &fake);
    // Seconds are rounded to the nearest: 12345 ms gives 12 here, and 15500 ms gives 16 in
    // openAndPlayerActions.
    emit fake->sigUpdatePlayPosition(12345);
    // Two reports are needed to measure one interval; 8 s leaves room for two periods of 3 s.
    QVERIFY(waitForSent("refresh_media_progress", 2, 8000));
    const QVector<Sent> reports = sent("refresh_media_progress");
    QVERIFY(sameJson(reports.first().args, R"([{"mediaId":"m1","mediaProgress":12,"mediaProgressMillis":12345,"broadcast":false,"forceExec":false}])"));
    const qint64 interval = reports.at(1).atMs - reports.at(0).atMs;
    // The times are those of first sight, not of sending, hence the margin around 3000 ms.
    QVERIFY2(interval >= 2700 && interval <= 3400, qPrintable(QString::number(interval)));
}

void TestSync::openAndPlayerActions()
{
    FakeMediaPlayer* fake = nullptr;
    MovablePlayer* player = makePlayer(QStringLiteral("m2"), &fake);
    player->syncOpenMedia(15500, false);
    QVERIFY(waitForSent("open_media", 1, 5000));
    QVERIFY(sameJson(sent("open_media").first().args, R"([{"mediaId":"m2","mediaUrl":"https://cdn.example/m2.mp4","mediaName":"Video m2",)"
                        R"("left":"25","top":"25","width":"50","height":"50","fullScreen":false,"paused":false,)"
                        R"("mediaProgress":16,"mediaProgressMillis":15500}])"));
    emit fake->sigUpdatePlayPosition(20000);
    QTest::qWait(20);
    auto* play = player->findChild<QPushButton*>(QStringLiteral("play_button"));
    // The click asks the back end whether it plays: false leads to a resume, true to a pause.
    fake->playing = false;
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(waitForSent("resume_media", 1, 5000));
    QVERIFY(sameJson(sent("resume_media").first().args, R"([{"mediaId":"m2","mediaProgress":20,"mediaProgressMillis":20000}])"));
    // The play button takes no second click until the room has answered the first (and its
    // double click is over).
    QTRY_VERIFY(play->cursor().shape() != Qt::BusyCursor);
    fake->playing = true;
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(waitForSent("pause_media", 1, 5000));
    QVERIFY(sameJson(sent("pause_media").first().args, R"([{"mediaId":"m2","mediaProgress":20,"mediaProgressMillis":20000,"broadcast":true}])"));
    // A seek by the user is reported at once, broadcast and forced.
    player->onUpdateAudioProgessRelease();
    // Searches all reports rather than the first, since a periodic one with forceExec false may
    // come before it.
    QVERIFY(waitUntil([this] {
        for (const Sent& s : sent("refresh_media_progress"))
            if (s.args.at(0).toObject().value("forceExec").toBool())
                return true;
        return false;
    }, 5000));
    // The end pauses the room without a broadcast.
    player->onPlayCompleted();
    // The pause of the click above still counts, so the one caused by the end is number two, at
    // index 1.
    QVERIFY(waitForSent("pause_media", 2, 5000));
    // The default of true makes a missing broadcast member fail the check too.
    QCOMPARE(sent("pause_media").at(1).args.at(0).toObject().value("broadcast").toBool(true), false);
    // Maximising tells the room at once.
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("max_restore_button")), Qt::LeftButton);
    QVERIFY(waitForSent("adjust_media_position", 1, 5000));
    // The shares stay those of the normal geometry although the player is maximised. fullScreen is
    // the number 1 here but a bool in open_media, and the JSON comparison tells them apart.
    QVERIFY(sameJson(sent("adjust_media_position").first().args, R"([{"mediaId":"m2","left":"25","top":"25","width":"50","height":"50","fullScreen":1}])"));
}

// A double click on play slower than the button's 300 ms limiter (its second press after the
// limiter gave the button back, within the double-click time) resumes once: previously the
// second press paused the video again.
void TestSync::doubleClickOnPlaySendsOnce()
{
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(3000); // room enough past the limiter on a busy machine
    FakeMediaPlayer* fake = nullptr;
    MovablePlayer* player = makePlayer(QStringLiteral("m4"), &fake);
    player->syncOpenMedia(1000, false);
    QVERIFY(waitForSent("open_media", 1, 5000));
    auto* play = player->findChild<QPushButton*>(QStringLiteral("play_button"));
    fake->playing = false;
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(waitForSent("resume_media", 1, 5000));
    fake->playing = true; // it plays now: a press that went through would pause it
    // Enabled again means that the 300 ms limiter is over, while the double-click time of 3000 ms
    // still runs; the second press has to fall between the two.
    QTRY_VERIFY(play->isEnabled());
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::qWait(500);
    QVERIFY2(sent("pause_media").isEmpty(), qPrintable(sentNames()));
    QCOMPARE(sent("resume_media").size(), 1);
    // Once the double click's time is over a press pauses.
    QTRY_VERIFY_WITH_TIMEOUT(play->cursor().shape() != Qt::BusyCursor, 10000);
    QApplication::setDoubleClickInterval(interval);
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(waitForSent("pause_media", 1, 5000));
}

void TestSync::completedVideoPlaysAgainFromTheStart()
{
    FakeMediaPlayer* fake = nullptr;
    MovablePlayer* player = makePlayer(QStringLiteral("m3"), &fake);
    emit fake->sigUpdatePlayPosition(60000);
    QTest::qWait(20);
    fake->completed = true;
    // Discards the calls of makePlayer(), so that the next list holds just those of the click.
    fake->takeCalls();
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("play_button")), Qt::LeftButton);
    // Checked without a wait, so the three calls have to be made within the click, and in this
    // order.
    QCOMPARE(fake->takeCalls(), (QStringList{"stop", "open(https://cdn.example/m3.mp4,0)", "play"}));
    QVERIFY(waitForSent("refresh_media_progress", 1, 5000));
    QVERIFY(sameJson(sent("refresh_media_progress").first().args, R"([{"mediaId":"m3","mediaProgress":0,"mediaProgressMillis":0,"broadcast":true,"forceExec":true}])"));
}

void TestSync::oneAdjustPerDrag()
{
    MovablePlayer* player = makePlayer(QStringLiteral("m4"));
    QTest::qWait(50);
    clearSent();
    // The movable window follows the cursor itself: the cursor goes first, then the event.
    const QPoint grip(300, 20);
    const QPoint start = player->mapToGlobal(grip);
    QCursor::setPos(start);
    QTRY_COMPARE(QCursor::pos(), start);
    QTest::mousePress(player, Qt::LeftButton, Qt::NoModifier, grip);
    QVERIFY(player->isDragging());
    // Five steps end 100 right and 50 down of the start. From 320,180 that is 420,230, which still
    // fits the limit: 420 + 640 is below 1280 and 230 + 360 below 720.
    for (int step = 1; step <= 5; ++step) {
        const QPoint to = start + QPoint(step * 20, step * 10);
        QCursor::setPos(to);
        QTRY_COMPARE(QCursor::pos(), to);
        QMouseEvent move(QEvent::MouseMove, player->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(player, &move);
        QTest::qWait(30);
    }
    QTest::qWait(300);
    QVERIFY2(sent("adjust_media_position").isEmpty(), "nothing goes out during the drag");
    const QPoint moved = player->normalPos();
    QVERIFY2(moved != QPoint(320, 180), "the drag moved the player");
    // The release is what sends the adjust; its position is worked out afresh, since the window
    // has moved under the cursor.
    QTest::mouseRelease(player, Qt::LeftButton, Qt::NoModifier, player->mapFromGlobal(QCursor::pos()));
    QVERIFY(waitForSent("adjust_media_position", 1, 5000));
    QTest::qWait(400);
    QCOMPARE(sent("adjust_media_position").size(), 1);
    const QJsonObject adjust = sent("adjust_media_position").first().args.at(0).toObject();
    // Shares are percentages in float, printed with six significant digits: a left of 420 gives
    // 420 * 100 / 1280 = "32.8125", a top of 230 gives 230 * 100 / 720 = "31.9444".
    QCOMPARE(adjust.value("left").toString(), QString::number(double(float(moved.x() * 100.0f / 1280)), 'g', 6));
    QCOMPARE(adjust.value("top").toString(), QString::number(double(float(moved.y() * 100.0f / 720)), 'g', 6));
    // A release without a move sends nothing.
    QTest::mousePress(player, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseRelease(player, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::qWait(300);
    QCOMPARE(sent("adjust_media_position").size(), 1);
}

void TestSync::closeIsSentHalfASecondLater()
{
    MovablePlayer* player = makePlayer(QStringLiteral("m5"));
    // Taken before the click, so the measured wait cannot come out shorter than the real one; 450
    // leaves some room for a timer that fires early.
    const qint64 closed = m_clock.elapsed();
    player->onBtCloseClicked();
    QVERIFY(waitForSent("close_media", 1, 3000));
    const qint64 wait = m_clock.elapsed() - closed;
    QVERIFY2(wait >= 450, qPrintable(QString::number(wait)));
    QVERIFY(sameJson(sent("close_media").first().args, R"(["m5"])"));
}

void TestSync::closeThenOpenSendsOnlyTheOpen()
{
    // Both players exist first: the open must come within the close's half second even under load.
    MovablePlayer* first = makePlayer(QStringLiteral("m6"));
    MovablePlayer* second = makePlayer(QStringLiteral("m7"));
    first->onBtCloseClicked();
    // The pending close is held by the manager as a media id, so it does not need the player that
    // asked for it.
    delete first;
    second->syncOpenMedia(0, true);
    // Checked at once: syncOpenMedia() itself has to clear the pending close, before its timer can
    // fire.
    QVERIFY(CMediaPlayerManager::instance()->pendingCloseMediaId().isEmpty());
    QVERIFY(waitForSent("open_media", 1, 3000));
    QTest::qWait(900);
    QVERIFY(sent("close_media").isEmpty());
}

// The manager holds one pending id at a time. The close of m9 replaces that of m8, so m8 is never
// reported as closed.
void TestSync::twoClosesSendTheSecond()
{
    MovablePlayer* first = makePlayer(QStringLiteral("m8"));
    MovablePlayer* second = makePlayer(QStringLiteral("m9"));
    first->onBtCloseClicked();
    delete first;
    second->onBtCloseClicked();
    QVERIFY(waitForSent("close_media", 1, 3000));
    QTest::qWait(900);
    QCOMPARE(sent("close_media").size(), 1);
    QCOMPARE(sent("close_media").first().args.at(0).toString(), QStringLiteral("m9"));
}

// The codes of how: 0 presses the close button, 1 calls closeMedia(), 2 deletes the player
// outright.
void TestSync::playerEventAtEveryEnd_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("how");
    QTest::newRow("teacher's close button") << "TEACHER" << 0;
    QTest::newRow("closed by a room event") << "STUDENT" << 1;
    QTest::newRow("replaced by another item") << "TEACHER" << 2;
}

void TestSync::playerEventAtEveryEnd()
{
    QFETCH(QString, role);
    QFETCH(int, how);
    setLesson(role, QStringLiteral("IN_LESSON"));
    MovablePlayer* player = makePlayer(QStringLiteral("42"));
    // Needed for the first two ways, where the player has to delete itself for the guard to become
    // null.
    player->setAttribute(Qt::WA_DeleteOnClose, true);
    QPointer<MovablePlayer> guard(player);
    if (how == 0)
        player->onBtCloseClicked();
    else if (how == 1)
        player->closeMedia();
    else
        delete player;
    // waitUntil() also delivers deferred deletes, which a plain processEvents() may leave pending.
    QVERIFY(waitUntil([&guard] { return guard.isNull(); }, 3000));
    // Comparing the whole list demands exactly one message, although a closed player is both
    // closed and destroyed. The text must match to the character, with "true" as a string.
    QCOMPARE(m_pageMessages, QStringList{R"(PLAYER_EVENT {"close":"true","mediaId":"42"})"});
}

void TestSync::noClassroomWindowNoMessage()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    MovablePlayer* player = makePlayer(QStringLiteral("43"));
    delete player;
    CYqYavCore::instance()->classroomWindow = m_window;
    QVERIFY(m_pageMessages.isEmpty());
    // A window without the courseware page's signal hears nothing either.
    QWidget other;
    CYqYavCore::instance()->classroomWindow = &other;
    delete makePlayer(QStringLiteral("44"));
    // Restored before other goes out of scope, so that core does not keep a pointer to a dead
    // local.
    CYqYavCore::instance()->classroomWindow = m_window;
    QVERIFY(m_pageMessages.isEmpty());
}

QTEST_MAIN(TestSync)
#include "tst_sync.moc"
