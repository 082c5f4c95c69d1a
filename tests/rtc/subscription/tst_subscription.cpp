// Subscription bookkeeping: per-user engine calls, role changes and notices.
#include "../RtcSignalLog.h"
#include "../RtcTestSupport.h"

#include <QtTest>

namespace {

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
// Own user id, which init() also stores in the login info. An instruction that names it leads to
// setClientRole calls on the engine instead of muteRemote calls.
const QString kOwnId = QStringLiteral("42");

CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}

// Builds one instruction entry. The role defaults to STUDENT, so a test names a role only where it
// matters, such as TEACHER for the holder.
YqUserInfo user(const QString& id, bool onMic, bool onVideo, const QString& role = QStringLiteral("STUDENT"))
{
    YqUserInfo u;
    u.userId = id;
    u.role = role;
    u.onMic = onMic;
    u.onVideo = onVideo;
    return u;
}

QStringList ids(const QList<YqUserInfo>& users)
{
    QStringList out;
    for (const YqUserInfo& u : users)
        out << u.userId;
    return out;
}

// The subscription calls made since `first`.
QStringList streamCalls(int first)
{
    QStringList out;
    // Only remote mute calls and role changes are kept, in call order. Other engine calls made in
    // the same span drop out, so an exact comparison does not depend on them.
    for (const QString& call : RtcTest::callsSince(first))
        if (call.startsWith(QLatin1String("muteRemote")) || call.startsWith(QLatin1String("setClientRole")))
            out << call;
    return out;
}

} // namespace

class TestSubscription : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. Every case therefore begins
    // as a student in a started engine with no subscriptions.
    void init()
    {
        RtcTest::reset(RtcTest::Role::Student);
        CYqYavCore::instance()->loginInfo.selfInfo.userId = kOwnId;
        QVERIFY(manager()->initAgoraSDK(kAppId, true));
        manager()->leaveChannel(); // empties the bookkeeping
    }
    void cleanupTestCase() { manager()->quit(true); }

    void completeListCancelsAllButTheHolder();
    void emptyHolderInstructionKeepsTheRecord();
    void audioOffMicMutesAndReportsTheEnd();
    void ownUserIsKeptOnceAndAnnouncedEveryTime();
    void cancellingTheOwnRecord_data();
    void cancellingTheOwnRecord();
    void nonDecimalIdsUseUidZero();
    void withoutEngineNothingHappens();
};

// Instruction 4 names the holder and instruction 3 carries the complete user list. User 100 is in
// both, so it stays the holder and does not enter subscribedUsers().
void TestSubscription::completeListCancelsAllButTheHolder()
{
    manager()->subscribeControl(4, {user("100", true, true, "TEACHER")});
    manager()->subscribeControl(3, {user("7", true, true), user("8", true, false), user("100", true, true)});
    QCOMPARE(ids(manager()->subscribedUsers()), (QStringList{"7", "8"}));
    // The count is taken after the setup, so the comparison below covers only what the empty list
    // causes.
    const int first = RtcStandIn::calls().size();
    manager()->subscribeControl(3, {});
    // Cancelling runs from the end of the list, 8 before 7. Both streams are muted for each user,
    // even for 8, whose video was off.
    QCOMPARE(streamCalls(first), (QStringList{"muteRemoteAudioStream(8,true)", "muteRemoteVideoStream(8,true)",
                                              "muteRemoteAudioStream(7,true)", "muteRemoteVideoStream(7,true)"}));
    QVERIFY(manager()->subscribedUsers().isEmpty());
    // The holder is kept apart from the list, so an empty complete list leaves it alone.
    QCOMPARE(manager()->holder().userId, QStringLiteral("100"));
}

// An empty instruction 4 mutes both streams and clears both flags but keeps the user id. The same
// holder can then return as an update of the existing record.
void TestSubscription::emptyHolderInstructionKeepsTheRecord()
{
    manager()->subscribeControl(4, {user("100", true, true, "TEACHER")});
    int first = RtcStandIn::calls().size();
    manager()->subscribeControl(4, {});
    QCOMPARE(streamCalls(first), (QStringList{"muteRemoteAudioStream(100,true)", "muteRemoteVideoStream(100,true)"}));
    QCOMPARE(manager()->holder().userId, QStringLiteral("100"));
    QVERIFY(!manager()->holder().onMic && !manager()->holder().onVideo);

    RtcTest::SignalLog log;
    log.clear();
    first = RtcStandIn::calls().size();
    manager()->subscribeControl(4, {user("100", true, true, "TEACHER")});
    // Updated, not subscribed anew: no cancel of the old holder first.
    QCOMPARE(streamCalls(first), (QStringList{"muteRemoteAudioStream(100,false)", "muteRemoteVideoStream(100,false)"}));
    // Each stream gives three signals in a fixed order: subscribe, notify, stream. The audio group
    // comes before the video group, and the second notify argument is 0 for audio and 1 for video.
    QCOMPARE(log.settle(), (QStringList{"subscribe(audio_steam_start,100,TEACHER)", "notify(100,0)",
                                        "stream(audio_pull_start,100)", "subscribe(video_steam_start,100,TEACHER)",
                                        "notify(100,1)", "stream(video_pull_start,100)"}));
}

// Instruction 2 acts on audio alone: onVideo is true here, yet no video call follows. Switching
// off gives just the end signal, with no notify or stream signal beside it.
void TestSubscription::audioOffMicMutesAndReportsTheEnd()
{
    RtcTest::SignalLog log;
    log.clear();
    const int first = RtcStandIn::calls().size();
    manager()->subscribeControl(2, {user("7", false, true)});
    QCOMPARE(streamCalls(first), QStringList{"muteRemoteAudioStream(7,true)"});
    QCOMPARE(log.settle(), QStringList{"subscribe(audio_steam_end,7,STUDENT)"});
}

void TestSubscription::ownUserIsKeptOnceAndAnnouncedEveryTime()
{
    // The same four signals are expected in every round, including round 1, where the own video is
    // off.
    const QStringList announced{"notify(42,0)", "notify(42,1)", "stream(audio_push_start,42)",
                                "stream(video_push_start,42)"};
    // The rounds pass onVideo as true, false, true, so the own record has to be updated twice
    // after it was first added.
    for (int round = 0; round < 3; ++round) {
        RtcTest::SignalLog log;
        log.clear();
        const int first = RtcStandIn::calls().size();
        manager()->subscribeControl(3, {user(kOwnId, true, round != 1)});
        // Role 1 is the broadcaster in the Agora SDK and 2 the audience. The role is set again on
        // each instruction, even when the user is already a broadcaster.
        QCOMPARE(streamCalls(first), QStringList{"setClientRole(1)"});
        QCOMPARE(log.settle(), announced);
        QVERIFY(manager()->isBroadCastRole());
        QCOMPARE(manager()->videoObserver().m_bOwnVideoOn.load(), round != 1);
    }
    // Previously the own record was appended again on every instruction.
    QCOMPARE(ids(manager()->subscribedUsers()), QStringList{kOwnId});
    // Round 2 switched the video on again, so the single record has to end with onVideo true.
    QVERIFY(manager()->subscribedUsers().first().onVideo);
}

void TestSubscription::cancellingTheOwnRecord_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QStringList>("roleCalls");
    QTest::newRow("student returns to audience") << false << QStringList{"setClientRole(2)"};
    // An empty list means that no role call at all is expected.
    QTest::newRow("teacher stays broadcaster") << true << QStringList();
}

void TestSubscription::cancellingTheOwnRecord()
{
    QFETCH(bool, teacher);
    QFETCH(QStringList, roleCalls);
    RtcTest::setRole(teacher ? RtcTest::Role::Teacher : RtcTest::Role::Student);
    manager()->subscribeControl(3, {user(kOwnId, true, true)});
    const int first = RtcStandIn::calls().size();
    manager()->subscribeControl(3, {});
    // The list is narrowed to role calls because streamCalls() also lets mute calls through, which
    // are not the subject here.
    QCOMPARE(streamCalls(first).filter(QStringLiteral("setClientRole")), roleCalls);
    // After the cancel only a teacher is still a broadcaster, while the own video flag goes off
    // for both roles.
    QCOMPARE(manager()->isBroadCastRole(), teacher);
    QVERIFY(!manager()->videoObserver().m_bOwnVideoOn.load());
}

// "abc" cannot be read as a decimal number, so the engine gets uid 0. Instruction 1 acts on video
// alone, so onMic being true adds no audio call.
void TestSubscription::nonDecimalIdsUseUidZero()
{
    const int first = RtcStandIn::calls().size();
    manager()->subscribeControl(1, {user("abc", true, true)});
    QCOMPARE(streamCalls(first), QStringList{"muteRemoteVideoStream(0,false)"});
}

void TestSubscription::withoutEngineNothingHappens()
{
    // The engine is shut down again after init() started it. cleanupTestCase() later calls
    // quit(true) once more, so quit() has to bear being repeated.
    manager()->quit(true);
    RtcTest::SignalLog log;
    log.clear();
    // Counting starts after quit(), which keeps the engine calls of the shutdown itself out of the
    // check.
    const int first = RtcStandIn::calls().size();
    manager()->subscribeControl(3, {user("7", true, true)});
    QVERIFY(RtcTest::callsSince(first).isEmpty());
    QVERIFY(log.settle().isEmpty());
    QVERIFY(manager()->subscribedUsers().isEmpty());
}

QTEST_GUILESS_MAIN(TestSubscription)
#include "tst_subscription.moc"
