/*
 * Connects to the signals of the one CYqAgoraControl instance and turns state, device and network
 * signals into short texts in a list that tests can compare. Video frames are kept out of that
 * list: they are counted, and the last one is stored. A test acts on the facade, calls settle() to
 * bring everything through, and then reads the entries or counters. Queued handlers write the
 * texts and the last image on the log's own thread, while the atomic counters are raised on
 * whichever thread emits.
 */
#pragma once
// Records the facade's signals as texts, in the order they reach the test's (GUI) thread.
// Signals emitted on the engine's threads arrive queued; the frame and watchdog signals are
// also counted on the emitting thread, atomically.
#include "CYqAgoraControl.h"
#include "RtcStandIn.h"

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <atomic>

namespace RtcTest {

class SignalLog : public QObject
{
public:
    SignalLog()
    {
        CYqAgoraControl* c = CYqAgoraControl::instance();
        // Forced even for signals emitted on this thread: all entries pass through one event queue
        // and keep the order of posting, and none appears before events are processed.
        const auto queued = Qt::QueuedConnection;
        // The number is filled in first: arg(t) comes last, so a %1 inside t stays as it is.
        connect(c, &CYqAgoraControl::sigAgoraStateChanged, this,
                [this](int s, QString t) { add(QStringLiteral("state(%1,%2)").arg(s).arg(t)); }, queued);
        connect(c, &CYqAgoraControl::sigAgoraTrackStatic, this,
                [this](int code, QString t) { add(QStringLiteral("track(%1,%2)").arg(code).arg(t)); }, queued);
        connect(c, &CYqAgoraControl::sigAgoraJoinChannel, this, [this]() { add(QStringLiteral("join")); }, queued);
        connect(c, &CYqAgoraControl::sigAgoraLeaveChannel, this, [this]() { add(QStringLiteral("leave")); }, queued);
        connect(c, &CYqAgoraControl::sigAudioVolumeIndication, this,
                [this](quint32 uid, int v, bool self) {
                    add(QStringLiteral("volume(%1,%2,%3)").arg(uid).arg(v).arg(self ? "true" : "false"));
                },
                queued);
        connect(c, &CYqAgoraControl::sigNetworkState, this,
                [this](YqGlobal::NetworkState s) { add(QStringLiteral("network(%1)").arg(int(s))); }, queued);
        connect(c, &CYqAgoraControl::sigTestLastmileQualityFinished, this,
                [this](YqGlobal::NetworkState s) { add(QStringLiteral("lastmile(%1)").arg(int(s))); }, queued);
        connect(c, &CYqAgoraControl::sigLastmileDelay, this,
                [this](int d) { add(QStringLiteral("delay(%1)").arg(d)); }, queued);
        connect(c, &CYqAgoraControl::sigAgoraCPUTotalUsage, this,
                [this](double u) { add(QStringLiteral("cpu(%1)").arg(u)); }, queued);
        connect(c, &CYqAgoraControl::sigAgoraNetworkTypeChanged, this,
                [this](bool on) { add(QStringLiteral("online(%1)").arg(on ? "true" : "false")); }, queued);
        connect(c, &CYqAgoraControl::sigAgoraEventNotify, this,
                [this](int uid, int kind) { add(QStringLiteral("notify(%1,%2)").arg(uid).arg(kind)); }, queued);
        connect(c, &CYqAgoraControl::sigVideoDisplay, this,
                [this](quint32 uid, bool on) { add(QStringLiteral("display(%1,%2)").arg(uid).arg(on ? "true" : "false")); },
                queued);
        connect(c, &CYqAgoraControl::sigDeviceStateChanged, this,
                [this](YqGlobal::MediaType t) { add(QStringLiteral("device(%1)").arg(int(t))); }, queued);
        connect(c, &CYqAgoraControl::sigDetectNetworkFinished, this,
                [this](quint32 rtt, quint32 loss) { add(QStringLiteral("probe(%1,%2)").arg(rtt).arg(loss)); }, queued);
        connect(c, &CYqAgoraControl::sigAudioMixingStateChanged, this,
                [this](int s) { add(QStringLiteral("mixing(%1)").arg(s)); }, queued);
        // arg() with two texts fills both places in one pass, so a %2 inside t is not taken for
        // the second place.
        connect(c, &CYqAgoraControl::sigAgoraStreamEvent, this,
                [this](const QString& t, const QString& uid) { add(QStringLiteral("stream(%1,%2)").arg(t, uid)); },
                queued);
        connect(c, &CYqAgoraControl::sigAgoraSubscribeEvent, this,
                [this](const QString& t, const QString& id, const QString& role) {
                    add(QStringLiteral("subscribe(%1,%2,%3)").arg(t, id, role));
                },
                queued);
        connect(c, &CYqAgoraControl::sigAgoraImageRender, this,
                [this](quint32 uid, QImage image) {
                    ++m_imagesDelivered;
                    lastImage = image;
                    lastImageUid = uid;
                },
                queued);
        // Counted where they are emitted, so that a count is exact whatever the GUI thread does.
        connect(
            c, &CYqAgoraControl::sigAgoraImageRender, this,
            [this](quint32 uid, QImage) {
                // ownUid starts at 0, so frames of user 0 count as own until a test stores another
                // id.
                if (uid == ownUid.load())
                    ++ownImages;
                else
                    ++remoteImages;
            },
            Qt::DirectConnection);
        connect(c, &CYqAgoraControl::sigCheckMainThreadRun, this, [this]() { ++watchdogChecks; }, Qt::DirectConnection);
    }

    // Lets every posted engine callback run, then delivers what they emitted.
    QStringList settle()
    {
        // The order matters: flush() runs the callbacks that emit, and only then is there
        // something queued for processEvents() to deliver.
        RtcStandIn::flush();
        QCoreApplication::processEvents();
        // The whole list since the last clear(), not just what this call added.
        return entries;
    }
    void clear()
    {
        // Settles first, so signals still on their way do not turn up after the clearing. The
        // counters and the last image are left as they are.
        settle();
        entries.clear();
    }
    // Frames handled on this thread; three emitted but not yet processed give 0 here and 3 in
    // ownImages plus remoteImages.
    int imagesDelivered() const { return m_imagesDelivered; }

    QStringList entries;
    QImage lastImage;
    quint32 lastImageUid = 0;
    std::atomic<quint32> ownUid{0};
    std::atomic<int> ownImages{0};
    std::atomic<int> remoteImages{0};
    std::atomic<int> watchdogChecks{0};

private:
    void add(const QString& entry) { entries << entry; }
    int m_imagesDelivered = 0;
};

} // namespace RtcTest
