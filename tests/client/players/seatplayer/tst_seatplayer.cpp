// The seat players: ids handed out by the manager, the queue's release and replace rules on fake
// back ends of settable state, deletion through the queue, a facade without a back end, and the
// kit back end's state mapping and seek filter; the worker thread ends and is joined at quit.
#include "CYqYavAgoraSdkPlayer.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"
#include "FakeInnerPlayer.h"

#include <QSignalSpy>
#include <QtTest>

// Drives facades made by the shared manager and reads what reaches their fake back ends. A request
// on a facade goes into the manager's queue, the worker releases it when the back end's state
// allows, and a test polls the fake's call list until the expected lines are there. The manager is
// shared by all tests, so cleanup has to empty it before the next one counts ids from 0.
class TestSeatPlayer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idsAreReusedOnlyAfterRemoval();
    void playWithPositionSeeksOnceOpening();
    void replaceRule_data();
    void replaceRule();
    void deletedPlayerNeverRunsPendingPlay();
    void urlChangeAndUnsupportedType();
    void kitInnerState_data();
    void kitInnerState();
    void kitSeekFilter_data();
    void kitSeekFilter();
    // Last: it quits the application's loop.
    void workerEndsWhenTheApplicationQuits();

private:
    // Remembers the facade so that cleanup can delete it. The factory appends to m_fakes.made
    // during the call for types 0 and 1, so m_fakes.last() read right after it is this facade's
    // back end.
    CYqYavPlayer* create(CYqYavPlayer::YavPlayerType type = CYqYavPlayer::PlayerTypeQtAV)
    {
        CYqYavPlayer* player = CYqYavPlayerManager::instance()->createPlayer(type, QStringLiteral("u1"), &m_parent);
        m_players << player;
        return player;
    }
    void removeAll()
    {
        CYqYavPlayerManager* manager = CYqYavPlayerManager::instance();
        if (!manager->workerRunning())
            return;
        for (CYqYavPlayer* player : m_players)
            manager->deletePlayer(player);
        m_players.clear();
        // The macro runs the event loop while it waits. The count falls as the queued removals are
        // carried out, and at 0 every id is free again.
        QTRY_COMPARE_WITH_TIMEOUT(manager->playerCount(), 0, 10000);
    }

    QWidget m_parent;
    FakeInnerPlayers m_fakes;
    QList<CYqYavPlayer*> m_players;
};

void TestSeatPlayer::init()
{
    m_fakes.made.clear();
    // The factory copies this value into each new fake, so a test that wants another state must
    // set it before create().
    m_fakes.initialState = 3;
    m_fakes.install();
}

void TestSeatPlayer::cleanup()
{
    removeAll();
    // The factory's lambda holds a pointer to m_fakes, so it is taken out of the shared manager
    // after each test.
    m_fakes.uninstall();
}

void TestSeatPlayer::idsAreReusedOnlyAfterRemoval()
{
    CYqYavPlayerManager* manager = CYqYavPlayerManager::instance();
    CYqYavPlayer* first = create();
    CYqYavPlayer* second = create();
    QCOMPARE(first->playerId(), 0);
    QCOMPARE(second->playerId(), 1);
    manager->deletePlayer(first);
    m_players.removeOne(first);
    manager->deletePlayer(nullptr);
    // The Remove waits for the next pass: the id is still taken.
    CYqYavPlayer* third = create();
    QCOMPARE(third->playerId(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!manager->player(0), 10000);
    QCOMPARE(create()->playerId(), 0);
    QCOMPARE(manager->playerCount(), 3);
}

void TestSeatPlayer::playWithPositionSeeksOnceOpening()
{
    // In state 1 a play is released but a seek is held back; state 2 lets the seek through.
    m_fakes.initialState = 1;
    CYqYavPlayer* player = create();
    FakeInnerPlayer* fake = m_fakes.last();
    QVERIFY(fake);
    player->play(QStringLiteral("http://h/a.mp4"), 30000);
    QCOMPARE(player->playerState(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(fake->calls, QStringList{"play http://h/a.mp4"}, 10000);
    // Nothing is open yet: the seek waits however many passes go by.
    QTest::qWait(300);
    QCOMPARE(fake->calls, QStringList{"play http://h/a.mp4"});
    fake->state = 2;
    QTRY_COMPARE_WITH_TIMEOUT(fake->calls, (QStringList{"play http://h/a.mp4", "seek 30000"}), 10000);
}

// A play is written as url and position. Position 0 asks for no seek, so "play a 0" ends as "play
// a", while "play a 5000" ends as "play a" followed by "seek 5000".
void TestSeatPlayer::replaceRule_data()
{
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("pause drops a pending play") << QStringList{"play a 0", "pause"} << QStringList{"pause"};
    QTest::newRow("stop drops play and seek") << QStringList{"play a 5000", "stop"} << QStringList{"stop"};
    QTest::newRow("a seek keeps the play and replaces its seek")
        << QStringList{"play a 5000", "seek 9000"} << QStringList{"play a", "seek 9000"};
    QTest::newRow("seeks behind a play and a mute: the latest, behind both")
        << QStringList{"play a 0", "mute 1", "seek 4000", "seek 9000"} << QStringList{"play a", "mute 1", "seek 9000"};
    QTest::newRow("the latest seek wins") << QStringList{"seek 1000", "seek 2000"} << QStringList{"seek 2000"};
    QTest::newRow("a mute keeps play and seek")
        << QStringList{"play a 5000", "mute 1"} << QStringList{"play a", "seek 5000", "mute 1"};
    QTest::newRow("the latest mute wins, behind the play")
        << QStringList{"play a 0", "mute 1", "mute 0"} << QStringList{"play a", "mute 0"};
    QTest::newRow("a play after a mute replaces it") << QStringList{"mute 1", "play b 0"} << QStringList{"play b"};
}

// Queues a row's requests while nothing can be released, so that the rules work on the full queue,
// then opens the gate by setting state 3 and compares what came out.
void TestSeatPlayer::replaceRule()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, ran);
    // Nothing is released while the back end reports no view.
    m_fakes.initialState = 0;
    CYqYavPlayer* player = create();
    FakeInnerPlayer* fake = m_fakes.last();
    for (const QString& request : requests) {
        const QStringList words = request.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("play"))
            player->play(words[1], words[2].toLongLong());
        else if (words[0] == QLatin1String("seek"))
            player->seek(words[1].toLongLong());
        else if (words[0] == QLatin1String("mute"))
            player->mute(words[1] == QLatin1String("1"));
        else if (words[0] == QLatin1String("pause"))
            player->pause();
        else if (words[0] == QLatin1String("stop"))
            player->stop();
    }
    QTest::qWait(150);
    QVERIFY(fake->calls.isEmpty());
    fake->state = 3;
    QTRY_COMPARE_WITH_TIMEOUT(fake->calls, ran, 10000);
    // The list may match before the queue is empty; the extra wait would reveal a request that
    // should have been dropped.
    QTest::qWait(200);
    QCOMPARE(fake->calls, ran);
}

void TestSeatPlayer::deletedPlayerNeverRunsPendingPlay()
{
    m_fakes.initialState = 0;
    CYqYavPlayer* player = create();
    // Guarded, because the removal deletes the fake; the pointer turning null is the sign that it
    // has run.
    QPointer<FakeInnerPlayer> fake = m_fakes.last();
    QStringList journal;
    fake->journal = &journal;
    player->play(QStringLiteral("a"), 2000);
    // The back end is ready only once the removal is queued: ready before it, the worker could
    // release the play first, and a play released before the removal runs.
    CYqYavPlayerManager::instance()->deletePlayer(player);
    fake->state = 3;
    m_players.clear();
    QTRY_VERIFY_WITH_TIMEOUT(fake.isNull(), 10000);
    QTest::qWait(200);
    QVERIFY2(journal.isEmpty(), qPrintable(journal.join(QLatin1Char(','))));
}

void TestSeatPlayer::urlChangeAndUnsupportedType()
{
    CYqYavPlayer* player = create();
    QVERIFY(player->url().isEmpty());
    QCOMPARE(player->playerState(), 0);
    player->play(QString(), 100);
    QCOMPARE(player->playerState(), 0);
    player->play(QStringLiteral("a"), 0);
    player->play(QStringLiteral("b"), 0);
    QCOMPARE(player->url(), QStringLiteral("b"));
    player->stop();
    QCOMPARE(player->playerState(), 1);

    // The factory returns null for type 7. The facade still exists, and each call on it below has
    // to pass without effect or signal.
    CYqYavPlayer* odd = create(CYqYavPlayer::YavPlayerType(7));
    QVERIFY(!odd->innerPlayer());
    QSignalSpy first(odd, &CYqYavPlayer::sigYavPlayerShowFirstFrame);
    QSignalSpy error(odd, &CYqYavPlayer::sigYavPlayerError);
    odd->play(QStringLiteral("a"), 1000);
    odd->seek(5);
    odd->mute(true);
    odd->stop();
    odd->show(true);
    odd->setGeometry(0, 0, 10, 10);
    QCOMPARE(odd->playerState(), 0);
    QVERIFY(odd->url().isEmpty());
    QTest::qWait(150);
    QCOMPARE(first.count() + error.count(), 0);
}

void TestSeatPlayer::kitInnerState_data()
{
    QTest::addColumn<int>("kit");
    QTest::addColumn<int>("inner");
    // Values next to the mapped ones stand here: 7 follows 1 to 6, 49 and 51 lie around 50, 56
    // follows 55, and 99 and 101 lie around 100, so a range that is one too wide fails.
    for (int kit : {0, 7, 49, 51, 56, 99, 101, -1})
        QTest::addRow("kit %d", kit) << kit << 1;
    for (int kit : {1, 2, 3, 4, 5, 6, 50, 52, 53})
        QTest::addRow("kit %d", kit) << kit << 2;
    for (int kit : {54, 55, 100})
        QTest::addRow("kit %d", kit) << kit << 5;
}

void TestSeatPlayer::kitInnerState()
{
    QFETCH(int, kit);
    QFETCH(int, inner);
    QCOMPARE(CYqYavAgoraSdkPlayer::innerStateOf(kit), inner);
}

// The distance counts in whole seconds and has to exceed the gap of 5: 15999 - 10000 = 5999 ms is
// 5 s and is filtered out, 6000 ms is 6 s and passes. The same 5 is taken as ms before the end:
// 59994 + 5 is below 60000, 59995 + 5 is not.
void TestSeatPlayer::kitSeekFilter_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<bool>("seeks");
    QTest::newRow("4 s away") << qint64(14999) << qint64(10000) << qint64(60000) << false;
    QTest::newRow("6 s away") << qint64(16000) << qint64(10000) << qint64(60000) << true;
    QTest::newRow("5 s away is not beyond the gap") << qint64(15999) << qint64(10000) << qint64(60000) << false;
    QTest::newRow("backwards") << qint64(1000) << qint64(10000) << qint64(60000) << true;
    QTest::newRow("the gap counts as ms at the end") << qint64(59994) << qint64(10000) << qint64(60000) << true;
    QTest::newRow("past the end") << qint64(59995) << qint64(10000) << qint64(60000) << false;
    QTest::newRow("duration unknown") << qint64(30000) << qint64(0) << qint64(0) << false;
}

void TestSeatPlayer::kitSeekFilter()
{
    QFETCH(qint64, target);
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    QFETCH(bool, seeks);
    QCOMPARE(CYqYavAgoraSdkPlayer::seekPasses(target, position, duration, 5), seeks);
}

void TestSeatPlayer::workerEndsWhenTheApplicationQuits()
{
    CYqYavPlayerManager* manager = CYqYavPlayerManager::instance();
    QVERIFY(manager->workerRunning());
    // Posted rather than called, since a quit before exec() would have no effect; the timer fires
    // once the loop runs.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    QVERIFY(!manager->workerRunning());
    // Actions after the end are dropped, never run.
    CYqYavPlayer* player = create();
    player->play(QStringLiteral("a"), 0);
    QTest::qWait(200);
    // The fake is in state 3, which would release the play if the worker still ran.
    QVERIFY(m_fakes.last()->calls.isEmpty());
    // A deletion then happens at once.
    const int count = manager->playerCount();
    manager->deletePlayer(player);
    QCOMPARE(manager->playerCount(), count - 1);
    m_players.clear();
}

// QTEST_MAIN builds the application before the test object, which m_parent needs, as a QWidget
// cannot be constructed without one.
QTEST_MAIN(TestSeatPlayer)
#include "tst_seatplayer.moc"
