// The facade as the client program binds it: the meta-object's method order, the join notices
// and the empty answers before the engine exists.
#include "../RtcTestSupport.h"

#include "CYqAgoraControl.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

// QTest data columns need a type known to QMetaType; with Device declared, QList<Device> is
// covered as well.
Q_DECLARE_METATYPE(RtcStandIn::Device)

class TestAgoraControl : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so every one starts without an engine and
    // with the settings files gone.
    void init() { RtcTest::reset(); }
    void cleanupTestCase() { CAgoraMediaManager::instance()->quit(true); }

    void gettersBeforeSetUpAreEmptyAndCreateNoEngine(); // first: no set-up has run yet
    void metaMethodsInTheirOrder();
    void slotsAreInvocableByName();
    void joinWithEmptyRoomStillNotifiesTheMediaPlayer();
    void joinAndStudyRoomNotifyAfterTheManager();
    void mixingGettersAnswerOnlyForTheMediaTrack();
    void declaredButUnusedSignalsCanBeConnected();
    void deviceInUseListedFirstWhenAnotherHasItsName_data();
    void deviceInUseListedFirstWhenAnotherHasItsName();
};

// moc lists signals before slots, each group in declaration order, so a method added in the middle
// moves the index of those after it and shows up here.
void TestAgoraControl::metaMethodsInTheirOrder()
{
    const QStringList expected{
        "sigAgoraStateChanged(int,QString)",
        "sigAgoraTrackStatic(int,QString)",
        "sigUserJoined(uint)",
        "sigVideoDisplay(uint,bool)",
        "sigAgoraLeaveChannel()",
        "sigAgoraJoinChannel()",
        "sigUserOffline(uint)",
        "sigAudioVolumeIndication(uint,int,bool)",
        "sigNetworkState(YqGlobal::NetworkState)",
        "sigNetworkBitRate(int,int)",
        "sigTestLastmileQualityFinished(YqGlobal::NetworkState)",
        "sigAgoraImageRender(uint,QImage)",
        "sigCheckMainThreadRun()",
        "sigLeaveChannelToMediaPlayer()",
        "sigJoinChannelToMediaPlayer()",
        "sigDetectNetworkFinished(uint,uint)",
        "sigDeviceStateChanged(YqGlobal::MediaType)",
        "sigLastmileDelay(int)",
        "sigMediaPosChange(int,int)",
        "sigAudioMixingStateChanged(int)",
        "sigAgoraNetworkTypeChanged(bool)",
        "sigAgoraCPUTotalUsage(double)",
        "sigAgoraEventNotify(int,int)",
        "sigAgoraStreamEvent(QString,QString)",
        "sigAgoraSubscribeEvent(QString,QString,QString)",
        "setLocalVideoView(void*)",
        "setRemoteVideoView(uint,void*)",
        "onMediaControl(YqGlobal::MediaAction,QString,int)",
        "onOpenScreenCapture(int,int,int,int)",
        "onHandleTransForm()",
    };
    const QMetaObject& meta = CYqAgoraControl::staticMetaObject;
    QStringList actual;
    // Starts at methodOffset() to pass over what QObject itself declares.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        actual << QString::fromLatin1(meta.method(i).methodSignature());
    QCOMPARE(actual, expected);
    // Indexes 0 to 24 are the 25 signals and 25 to 29 the 5 slots. The comparison above returns
    // from the test on a mismatch, so these indexes exist.
    for (int i = 0; i < 25; ++i)
        QCOMPARE(meta.method(meta.methodOffset() + i).methodType(), QMetaMethod::Signal);
    for (int i = 25; i < 30; ++i)
        QCOMPARE(meta.method(meta.methodOffset() + i).methodType(), QMetaMethod::Slot);
    // Argument names are part of what the client reads.
    QCOMPARE(meta.method(meta.methodOffset() + 7).parameterNames(),
             (QList<QByteArray>{"userId", "nVolume", "bSelf"}));
    // 27 is onMediaControl, the third slot: 25 signals, then two slots before it.
    QCOMPARE(meta.method(meta.methodOffset() + 27).parameterNames(), (QList<QByteArray>{"action", "strValue", "nValue"}));
}

void TestAgoraControl::slotsAreInvocableByName()
{
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
    // Drops the calls made by the set-up, so the comparison below sees just those of the two
    // slots.
    RtcStandIn::clearLog();
    // Found by name and argument types at run time; on the same thread the slot runs before
    // invokeMethod() returns, so its calls are already recorded.
    QVERIFY(QMetaObject::invokeMethod(CYqAgoraControl::instance(), "onOpenScreenCapture", Q_ARG(int, 10), Q_ARG(int, 20),
                                      Q_ARG(int, 300), Q_ARG(int, 200)));
    QVERIFY(QMetaObject::invokeMethod(CYqAgoraControl::instance(), "setRemoteVideoView", Q_ARG(uint, 7u),
                                      Q_ARG(void*, nullptr)));
    // The slot takes left 10, top 20, width 300 and height 200. The engine gets top 20, left 10,
    // bottom 20 + 200 = 220 and right 10 + 300 = 310.
    QCOMPARE(RtcStandIn::calls(), (QStringList{QStringLiteral("startScreenCapture(0,5,20,10,220,310,0)"),
                                               QStringLiteral("setupRemoteVideo(null,2,,7)")}));
}

// The signal does not mean success: with room 0, user 0 and no token it still goes out once, while
// the facade stays uninitialized.
void TestAgoraControl::joinWithEmptyRoomStillNotifiesTheMediaPlayer()
{
    QSignalSpy ready(CYqAgoraControl::instance(), &CYqAgoraControl::sigJoinChannelToMediaPlayer);
    CYqAgoraControl::instance()->joinChannel(RtcTest::room(0, 0, QString()));
    QCOMPARE(ready.count(), 1);
    QVERIFY(!CYqAgoraControl::instance()->isInitialized());
}

void TestAgoraControl::joinAndStudyRoomNotifyAfterTheManager()
{
    CYqYavCore::instance()->courseInfo.rtcRoomInfo.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
    bool joinedFirst = false;
    // The count is taken inside the handler, since a spy would only prove that the signal came,
    // not that the engine's joinChannel call was already recorded.
    auto connection = connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigJoinChannelToMediaPlayer, this,
                              [&] { joinedFirst = RtcStandIn::countCalls(QStringLiteral("joinChannel(")) == 1; });
    CYqAgoraControl::instance()->joinChannel(RtcTest::room(9, 10, QStringLiteral("t")));
    QVERIFY(joinedFirst);
    // The lambda holds joinedFirst by reference and the control outlives this function, so the
    // link must not stay.
    disconnect(connection);

    RtcTest::reset();
    // Has to follow reset(), which deletes this file and also replaces the course's room info with
    // the app id set above.
    RtcTest::writeDefaultAppId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    QSignalSpy ready(CYqAgoraControl::instance(), &CYqAgoraControl::sigJoinChannelToMediaPlayer);
    CYqAgoraControl::instance()->startStudyRoomLocalVideo(3);
    QCOMPARE(ready.count(), 1);
    QVERIFY(CYqAgoraControl::instance()->isInitialized());
}

void TestAgoraControl::gettersBeforeSetUpAreEmptyAndCreateNoEngine()
{
    CYqAgoraControl* control = CYqAgoraControl::instance();
    QVERIFY(!control->isInitialized());
    QVERIFY(!control->isInChannel());
    QVERIFY(control->getLogFileName().isEmpty());
    QVERIFY(control->getDeviceList(YqGlobal::MediaMicrophone).isEmpty());
    QVERIFY(control->getDevicesMap(YqGlobal::MediaCamera).isEmpty());
    QVERIFY(control->getCurDeviceID(YqGlobal::MediaSpeaker).isEmpty());
    QVERIFY(control->getCurMicName().isEmpty());
    QVERIFY(control->getCurCameraName().isEmpty());
    QCOMPARE(control->getDeviceVolume(YqGlobal::MediaTrack), 0);
    QCOMPARE(control->getSystemVolume(), 0);
    // Without an engine a device counts as muted, while the lists, names and volumes answer empty
    // or 0.
    QVERIFY(control->isDeviceMute(YqGlobal::MediaMicrophone));
    QVERIFY(!control->startVideoEchoTest(QStringLiteral("t"), QStringLiteral("c")));
    QCOMPARE(control->getDuration(YqGlobal::MediaTrack), 0);
    // Commands are tried as well as getters; the empty call list at the end shows that none
    // reached the engine.
    control->setDeviceMute(YqGlobal::MediaCamera, true);
    control->onMediaControl(static_cast<YqGlobal::MediaAction>(0), QStringLiteral("a.mp3"), 0);
    control->leaveChannel();
    control->quit();
    QCOMPARE(RtcStandIn::calls(), QStringList());
}

void TestAgoraControl::mixingGettersAnswerOnlyForTheMediaTrack()
{
    CYqAgoraControl* control = CYqAgoraControl::instance();
    QVERIFY(control->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_length_ms"), 61000);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_played_ms"), 1500);
    // Differs from the length set above, so the test can tell the two sources apart: 61000 from
    // the engine parameter without a file, 42000 when a file is named.
    RtcStandIn::setAudioMixingDuration(42000);
    QCOMPARE(control->getDuration(YqGlobal::MediaTrack), 61000);
    QCOMPARE(control->getDuration(YqGlobal::MediaTrack, QStringLiteral("/x/y.mp3")), 42000);
    QCOMPARE(control->getCurrentPosition(YqGlobal::MediaTrack), 1500);
    for (YqGlobal::MediaType other : {YqGlobal::MediaCamera, YqGlobal::MediaMicrophone, YqGlobal::MediaSpeaker}) {
        QCOMPARE(control->getDuration(other), 0);
        QCOMPARE(control->getDuration(other, QStringLiteral("/x/y.mp3")), 0);
        QCOMPARE(control->getCurrentPosition(other), 0);
    }
}

void TestAgoraControl::declaredButUnusedSignalsCanBeConnected()
{
    // SIGNAL() texts are looked up at run time: a renamed signal or changed argument would still
    // compile, and only isValid() would tell.
    for (const char* signal : {SIGNAL(sigUserJoined(quint32)), SIGNAL(sigUserOffline(quint32)), SIGNAL(sigNetworkBitRate(int, int)),
                               SIGNAL(sigLeaveChannelToMediaPlayer()), SIGNAL(sigMediaPosChange(int, int))}) {
        QSignalSpy spy(CYqAgoraControl::instance(), signal);
        QVERIFY(spy.isValid());
    }
}

// Creates a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestAgoraControl)
#include "tst_agoracontrol.moc"

void TestAgoraControl::deviceInUseListedFirstWhenAnotherHasItsName_data()
{
    QTest::addColumn<QList<RtcStandIn::Device>>("devices");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("listed");
    using Device = RtcStandIn::Device;
    // Previously the second device of a name was dropped before the one in use was looked for:
    // the list then began with another device.
    QTest::newRow("the one in use comes after its namesake")
        << QList<Device>{{"USB", "u"}, {"Built-in", "b1"}, {"Built-in", "b2"}} << "b2" << QStringList{"Built-in", "USB"};
    QTest::newRow("the one in use comes first")
        << QList<Device>{{"Built-in", "b2"}, {"USB", "u"}, {"Built-in", "b1"}} << "b2" << QStringList{"Built-in", "USB"};
    QTest::newRow("no namesake") << QList<Device>{{"USB", "u"}, {"Built-in", "b1"}} << "b1" << QStringList{"Built-in", "USB"};
    // With u in use, USB leads, and b1 and b2 share one Built-in entry.
    QTest::newRow("namesakes, neither in use")
        << QList<Device>{{"USB", "u"}, {"Built-in", "b1"}, {"Built-in", "b2"}} << "u" << QStringList{"USB", "Built-in"};
}

// What the user meets: the microphone the help centre names and the camera kept when it is
// switched on again.
void TestAgoraControl::deviceInUseListedFirstWhenAnotherHasItsName()
{
    QFETCH(QList<RtcStandIn::Device>, devices);
    QFETCH(QString, current);
    QFETCH(QStringList, listed);
    CYqAgoraControl* control = CYqAgoraControl::instance();
    QVERIFY(control->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
    using Kind = RtcStandIn::DeviceKind;
    // One list serves all three kinds, as microphone, speaker and camera must order their devices
    // alike.
    for (Kind kind : {Kind::Recording, Kind::Playback, Kind::Camera}) {
        RtcStandIn::setDevices(kind, devices);
        RtcStandIn::setCurrentDevice(kind, current);
    }
    QCOMPARE(control->getDeviceList(YqGlobal::MediaMicrophone), listed);
    QCOMPARE(control->getDeviceList(YqGlobal::MediaSpeaker), listed);
    QCOMPARE(control->getDeviceList(YqGlobal::MediaCamera), listed);
    control->setDeviceMute(YqGlobal::MediaCamera, true);
    // Switching on again must come back to the same id: in the first row a search for the name
    // Built-in would stop at b1, not b2.
    control->setDeviceMute(YqGlobal::MediaCamera, false);
    QCOMPARE(RtcStandIn::currentDevice(Kind::Camera), current);
    QVERIFY(!control->isDeviceMute(YqGlobal::MediaCamera));
}
