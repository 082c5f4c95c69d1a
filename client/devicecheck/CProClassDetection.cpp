/*
 * Runs a set of device checks from start-up to release. Construction obtains credentials or just
 * waits briefly, then initDetection settles on echo or fixed mode; startDetection and
 * stopDetection do nothing before that. Performance and network collect readings during a time
 * window and reach their own verdict, which is stored first, then the detection is stopped and the
 * result signalled. For the other detections the verdict comes in through setDetectionResult. The
 * running set and the bSwitched flags tell quitDetection what it has to undo.
 */
#include "CProClassDetection.h"

#include "CNetworkDelayProbe.h"
#include "CNetworkDetection.h"
#include "CPUInfo.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceTestSound.h"
#include "MemoryInfo.h"
#include "YavClientHooks.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

// Indexed by the DetectionType value, so the order must follow that enum.
const char* const kResultKeys[] = {"result_performance", "result_mic", "result_loudspeaker",
                                   "result_camera", "result_handwriting", "result_network"};

constexpr int kRequestGuardMs = 3000;
// Shared by the performance and the network detection. Network probes run one after another, so
// eight samples after the warm-up need nine round trips in this window, about 555 ms each at most.
constexpr int kDetectionWindowMs = 5000;
// Network test requests: one to warm up, then the measured ones.
constexpr int kNetworkSamples = 10;
constexpr double kNetworkDelayLimit = 400.0;
// With fewer samples than this the network counts as bad, however quick the replies were.
constexpr int kNetworkMinSamples = 8;

QPointer<CNetworkDetection>& detectionOverride()
{
    static QPointer<CNetworkDetection> detection;
    return detection;
}
// Kept apart from the pointer because a QPointer turns null when its object dies. With the flag
// still set, networkDetection() then returns null instead of going back to the program's own
// detection.
bool& detectionOverridden()
{
    static bool overridden = false;
    return overridden;
}

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

CYqAgoraControl* rtc()
{
    return CYqAgoraControl::instance();
}

} // namespace

// The values stand in the order cpu, ram, delay: a student outside class gets 70 percent, 700 MB
// and 100 ms.
DetectionLimits DetectionLimits::defaults(bool teacher, bool inClass)
{
    if (teacher)
        return inClass ? DetectionLimits{89, 600, 100} : DetectionLimits{65, 900, 100};
    return inClass ? DetectionLimits{89, 400, 100} : DetectionLimits{70, 700, 100};
}

DetectionLimits DetectionLimits::parse(const QString& json, bool teacher, bool inClass)
{
    DetectionLimits limits = defaults(teacher, inClass);
    if (json.trimmed().isEmpty())
        return limits;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject()) {
        qWarning() << "ProClassDetection: device detection limits are not a JSON object; defaults used";
        return limits;
    }
    // A missing or wrongly typed level becomes an empty object in toObject(), so the lookups below
    // find nothing and every default stays.
    const QJsonObject group = document.object()
                                  .value(teacher ? QLatin1String("teacherLimit") : QLatin1String("studentLimit"))
                                  .toObject()
                                  .value(inClass ? QLatin1String("dovivavg") : QLatin1String("proClass"))
                                  .toObject();
    // Overwrites a limit only with a usable number. An absent key is passed over silently, while a
    // null, a text or a number out of range is logged. The upper bound keeps the cast within int,
    // and fractions are cut off: 75.9 becomes 75.
    const auto take = [&group](const char* key, int& target) {
        const QJsonValue value = group.value(QLatin1String(key));
        if (value.isUndefined())
            return;
        if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 1e9) {
            qWarning() << "ProClassDetection: limit" << key << "is not a non-negative number; default" << target << "used";
            return;
        }
        target = static_cast<int>(value.toDouble());
    };
    take("cpu", limits.cpu);
    take("ram", limits.ram);
    take("delay", limits.delay);
    return limits;
}

// Limits are read once, here, so a later change of the configuration does not reach a running
// check. Both branches leave initDetection to a timer or a reply instead of calling it directly,
// which gives the creator time to connect to sigInitFinished.
CProClassDetection::CProClassDetection(bool bEchoTest, bool bDovivavg_, QObject* parent)
    : QObject(parent)
    , bDovivavg(bDovivavg_)
    , bUseAgoraEchoTest(bEchoTest)
{
    CYqYavCore* core = CYqYavCore::instance();
    const DetectionLimits limits = DetectionLimits::parse(core->appConfig.serverAppConfig.deviceDetectionLimit,
                                                          core->isSelfTeacher(), bDovivavg);
    cpuLimit = limits.cpu;
    ramLimit = limits.ram;
    delayLimit = limits.delay;
    qInfo().nospace() << "ProClassDetection: start proclass datection:bEchoTest" << bEchoTest
                      << " bDovivavg:" << bDovivavg;

    if (bEchoTest) {
        // Bounds the wait for credentials: whichever comes first, the reply or this timer, starts
        // the initialisation.
        requestTimer = new QTimer(this);
        requestTimer->setSingleShot(true);
        requestTimer->setInterval(kRequestGuardMs);
        connect(requestTimer, &QTimer::timeout, this, &CProClassDetection::onRequestTimeout);
        if (CYqNetworkRequest* requests = CYqNetworkRequest::instance()) {
            requests->getAgoraPreClassDetectionAppid(this, SLOT(onGetAgoraPreClassDetectionAppidFinished()));
            requestTimer->start();
        } else {
            qWarning() << "ProClassDetection: no request client; fixed mode";
            QTimer::singleShot(0, this, &CProClassDetection::initDetection);
        }
    } else {
        QTimer::singleShot(100, this, &CProClassDetection::initDetection);
    }
}

// After an explicit quitDetection(), or when initialisation never happened, this call returns
// without touching the engine.
CProClassDetection::~CProClassDetection()
{
    quitDetection();
}

// Passing null removes the override and brings the default choice back.
void CProClassDetection::setNetworkDetection(CNetworkDetection* detection)
{
    detectionOverride() = detection;
    detectionOverridden() = detection != nullptr;
}

CNetworkDetection* CProClassDetection::networkDetection()
{
    if (detectionOverridden())
        return detectionOverride().data();
    return YavClientHooks::instance().networkDetection ? CNetworkDetection::instance() : nullptr;
}

void CProClassDetection::onGetAgoraPreClassDetectionAppidFinished()
{
    // Stopped first so that the guard cannot fire after the reply has been taken.
    if (requestTimer)
        requestTimer->stop();
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    // Once the guard has started the initialisation the mode is settled, so a late reply is not
    // parsed.
    if (reply && reply->error() == QNetworkReply::NoError && !bInitDone) {
        const QByteArray body = reply->readAll();
        const QJsonDocument document = QJsonDocument::fromJson(body);
        const QJsonObject object = document.object();
        // The code may arrive as the text "0" or as the number 0; both end up as "0" for the
        // comparison below.
        const QJsonValue code = object.value(QLatin1String("code"));
        const QString codeText = code.isString() ? code.toString()
                                 : code.isDouble() ? QString::number(code.toDouble()) : QString();
        const QJsonObject data = object.value(QLatin1String("data")).toObject();
        // The token is a credential: the log names only what came.
        qInfo().noquote() << "ProClassDetection: onGetAgoraPreClassDetectionAppidFinished: code" << codeText
                          << "appId" << data.value(QLatin1String("appId")).toString()
                          << "channel" << data.value(QLatin1String("channel")).toString() << "token"
                          << (data.value(QLatin1String("token")).toString().isEmpty() ? "missing" : "present")
                          << (document.isObject() ? "" : "(not a JSON object)");
        // Any other outcome leaves the three fields empty, which makes initDetection choose fixed
        // mode.
        if (document.isObject() && codeText == QLatin1String("0") && object.contains(QLatin1String("data"))) {
            appId = data.value(QLatin1String("appId")).toString();
            channel = data.value(QLatin1String("channel")).toString();
            token = data.value(QLatin1String("token")).toString();
        }
    } else if (reply) {
        qInfo() << "ProClassDetection: credentials request failed:" << reply->errorString();
    }
    // The reply is the sender of the slot now running, so its deletion has to wait for the event
    // loop.
    if (reply)
        reply->deleteLater();
    // Called on failure too, so that the check still starts, then without the echo test.
    initDetection();
}

void CProClassDetection::onRequestTimeout()
{
    qInfo() << "ProClassDetection: no credentials within" << kRequestGuardMs << "ms; fixed mode";
    initDetection();
}

// Reached from the reply, the guard timer or the delayed start. bInitDone lets only the first of
// them through, whereas bInited is set near the end and opens the object to startDetection and
// stopDetection.
void CProClassDetection::initDetection()
{
    if (bInitDone)
        return;
    bInitDone = true;
    // The echo test needs all three credentials; one empty field is enough to drop to fixed mode.
    if (bUseAgoraEchoTest)
        bUseAgoraEchoTest = !appId.isEmpty() && !channel.isEmpty() && !token.isEmpty();
    CYqAgoraControl* engine = rtc();
    bEngineStarted = engine->initAgoraSDK(appId, false);
    bApplicationIdMissing = !bEngineStarted && appId.isEmpty() && !CYqAgoraControl::hasDefaultAppId();
    if (!bEngineStarted)
        qWarning() << "ProClassDetection: no audio/video engine" << (bApplicationIdMissing ? "(no application id)" : "");
    if (bUseAgoraEchoTest) {
        // A refused echo test also means fixed mode, so the flag must be final before anything
        // below or any later detection reads it. Playback is turned down to 0 only on success, and
        // quitDetection sets it to 100 again in the same mode.
        bUseAgoraEchoTest = engine->startVideoEchoTest(token, channel);
        if (bUseAgoraEchoTest)
            engine->adjustPlaybackSignalVolume(0);
        else
            engine->stopVideoEchoTest();
    }
    // Only a student changes role here, for the echo test or in class. The flag makes
    // quitDetection restore the earlier role only if it was changed.
    if (CYqYavCore::instance()->isSelfStudent() && (bUseAgoraEchoTest || bDovivavg)) {
        engine->tempSwitchBroadcaster();
        bSwitchedRole = true;
    }
    bInited = true;
    qInfo() << "ProClassDetection: initDetection bUseAgoraEchoTest:" << boolText(bUseAgoraEchoTest);
    // Emitted last, so a receiver may call startDetection straight from its slot.
    emit sigInitFinished();
}

// Starts one detection and marks it as detecting; a type already in that state is left alone.
// Since stopDetection does not touch the result, a detection stopped without a verdict can start
// again only after setDetectionResult has replaced ResultDetecting.
void CProClassDetection::startDetection(DetectionType dType)
{
    qInfo() << "ProClassDetection: startDetection type:" << int(dType);
    if (!bInited || !validType(dType) || results[dType] == ResultDetecting)
        return;
    results[dType] = ResultDetecting;
    running.insert(dType);
    CYqAgoraControl* engine = rtc();
    switch (dType) {
    case DetectionPerformance:
        // Each run looks for its own peak, so the one from an earlier run is dropped.
        dMaxCpuRatio = 0.0;
        if (!cpuTimer) {
            cpuTimer = new QTimer(this);
            cpuTimer->setSingleShot(true);
            cpuTimer->setInterval(kDetectionWindowMs);
            connect(cpuTimer, &QTimer::timeout, this, &CProClassDetection::onDetectionCPUTimeout);
        }
        // The CPU load comes from the engine in echo mode and from CPUInfo in fixed mode, but both
        // end in onCPUTotalUsage. Free memory comes from MemoryInfo in either mode.
        if (bUseAgoraEchoTest) {
            connect(engine, &CYqAgoraControl::sigAgoraCPUTotalUsage, this, &CProClassDetection::onCPUTotalUsage,
                    Qt::UniqueConnection);
        } else if (!cpuInfo) {
            cpuInfo = new CPUInfo(this);
            connect(cpuInfo, &CPUInfo::sigSendCPUInfo, this, &CProClassDetection::onUpdateCPUInfo);
        }
        if (!memoryInfo) {
            memoryInfo = new MemoryInfo(this);
            connect(memoryInfo, &MemoryInfo::sigSendMemoryInfo, this, &CProClassDetection::onUpdateMemInfo);
        }
        cpuTimer->start();
        break;
    case DetectionMic:
        // Until the first microphone run this field holds its initial 100, which is what the
        // result map then reports.
        maxMicVolume = 0;
        connect(engine, SIGNAL(sigAudioVolumeIndication(quint32, int, bool)), this,
                SLOT(onAudioVolumeIndication(quint32, int, bool)), Qt::UniqueConnection);
        if (!bUseAgoraEchoTest)
            engine->startMicrophoneDetect();
        break;
    case DetectionLoudspeaker: {
        const QString path = DeviceTestSound::path();
        if (bUseAgoraEchoTest)
            engine->startAudioMixing(path, -1);
        else
            engine->startSpeakerDetect(path);
        break;
    }
    case DetectionCamera:
        connect(engine, &CYqAgoraControl::sigAgoraImageRender, this, &CProClassDetection::onAgoraImageRender,
                Qt::UniqueConnection);
        // The engine passes the own captured frames on only while their preview is switched
        // on; in class nothing else does so for a user who does not broadcast or whose own video
        // is off. Switched on for the test, put back at its stop.
        if (!bSwitchedPreview && !engine->isPreviewSelf()) {
            bSwitchedPreview = true;
            engine->setPreviewSelf(true);
        }
        if (!bUseAgoraEchoTest)
            engine->startCameraDetect(nullptr);
        break;
    // Nothing to start on the engine: the result just stays at detecting until setDetectionResult
    // is called.
    case DetectionHandwriting:
        break;
    case DetectionNetwork:
        if (!networkTimer) {
            networkTimer = new QTimer(this);
            networkTimer->setSingleShot(true);
            networkTimer->setInterval(kDetectionWindowMs);
            connect(networkTimer, &QTimer::timeout, this, &CProClassDetection::onDetectionNetworkTimeout);
        }
        // Echo mode collects the engine's delay reports until the timer ends the window. Fixed
        // mode sends a chain of probes, each started by the answer to the one before, and may
        // finish earlier.
        if (bUseAgoraEchoTest) {
            connect(engine, SIGNAL(sigLastmileDelay(int)), this, SLOT(onLastmileDelay(int)), Qt::UniqueConnection);
        } else {
            sampleCount = 0;
            delaySamples.clear();
            // The probe is kept for later runs, so its signal is connected once and each answer is
            // counted once.
            if (!networkProbe) {
                networkProbe = new CNetworkDelayProbe(this);
                connect(networkProbe, &CNetworkDelayProbe::sigProbeFinished, this, &CProClassDetection::onNetworkDetect);
            }
            sendNetworkProbe();
        }
        networkTimer->start();
        break;
    }
}

// Releases what startDetection set up and leaves the result as it is. It may be called for a type
// that was never started, hence the null checks on the timers and the probe.
void CProClassDetection::stopDetection(DetectionType dType)
{
    qInfo() << "ProClassDetection: stopDetection type:" << int(dType);
    if (!bInited || !validType(dType))
        return;
    running.remove(dType);
    CYqAgoraControl* engine = rtc();
    switch (dType) {
    case DetectionPerformance:
        if (cpuTimer)
            cpuTimer->stop();
        if (bUseAgoraEchoTest)
            disconnect(engine, &CYqAgoraControl::sigAgoraCPUTotalUsage, this, &CProClassDetection::onCPUTotalUsage);
        releaseSamplers();
        break;
    case DetectionMic:
        disconnect(engine, SIGNAL(sigAudioVolumeIndication(quint32, int, bool)), this,
                   SLOT(onAudioVolumeIndication(quint32, int, bool)));
        if (!bUseAgoraEchoTest)
            engine->stopMicroPhoneDetect();
        break;
    case DetectionLoudspeaker:
        if (bUseAgoraEchoTest)
            engine->onMediaControl(YqGlobal::MediaAction(3), QString(), 0);
        else
            engine->stopSpeakerDetect();
        break;
    case DetectionCamera:
        disconnect(engine, &CYqAgoraControl::sigAgoraImageRender, this, &CProClassDetection::onAgoraImageRender);
        // The preview is switched off only if this detection switched it on; otherwise someone
        // else still relies on it.
        if (bSwitchedPreview) {
            bSwitchedPreview = false;
            engine->setPreviewSelf(false);
        }
        if (!bUseAgoraEchoTest)
            engine->stopCameraDetect();
        break;
    case DetectionHandwriting:
        break;
    case DetectionNetwork:
        if (networkTimer)
            networkTimer->stop();
        if (bUseAgoraEchoTest)
            disconnect(engine, SIGNAL(sigLastmileDelay(int)), this, SLOT(onLastmileDelay(int)));
        // Drops the outstanding request, so its late reply cannot count in a following run.
        if (networkProbe)
            networkProbe->cancel();
        break;
    }
}

// Undoes everything initDetection and the detections changed. A second call returns at once
// because bInited is then false.
void CProClassDetection::quitDetection()
{
    qInfo() << "ProClassDetection: quitDetection:" << boolText(bInited);
    if (!bInited)
        return;
    // Whatever still runs is released first: a looping test sound must not outlive the check.
    const QList<int> stillRunning = running.values();
    // Goes through a copy because stopDetection removes entries from the running set.
    for (int type : stillRunning)
        stopDetection(DetectionType(type));
    // Cleared only after the loop, since stopDetection returns early once this is false.
    bInited = false;
    releaseSamplers();
    CYqAgoraControl* engine = rtc();
    if (bSwitchedRole) {
        engine->recoveryBeforeRole();
        bSwitchedRole = false;
    }
    // The mode flag has not changed since initialisation, so it still tells which engine tests
    // have to be ended.
    if (bUseAgoraEchoTest) {
        engine->stopVideoEchoTest();
        engine->adjustPlaybackSignalVolume(100);
    } else {
        engine->stopMicroPhoneDetect();
        engine->stopSpeakerDetect();
        engine->stopCameraDetect();
    }
}

// An out-of-range type yields ResultNone instead of reading past the array.
DetectionResult CProClassDetection::getDetectionResult(DetectionType dType) const
{
    return validType(dType) ? results[dType] : ResultNone;
}

// Stores a verdict from outside without emitting sigDetectionFinished or stopping the detection;
// the caller sees to stopDetection itself.
void CProClassDetection::setDetectionResult(DetectionType dType, DetectionResult dResult)
{
    if (validType(dType))
        results[dType] = dResult;
}

QString CProClassDetection::getResultStr(DetectionResult dResult)
{
    switch (dResult) {
    case ResultDetecting:
        return QStringLiteral("detecting");
    case ResultWell:
        return QStringLiteral("well");
    case ResultProblem:
        return QStringLiteral("problem");
    case ResultCpuHigh:
        return QStringLiteral("cpu_high");
    case ResultRamLow:
        return QStringLiteral("ram_low");
    case ResultProblemCpuRam:
        return QStringLiteral("problem_cpu_ram");
    case ResultNoNetwork:
        return QStringLiteral("no_network");
    case ResultBadNetwork:
        return QStringLiteral("bad_network");
    // ResultNone and any value outside the enum share the text "default".
    case ResultNone:
        break;
    }
    return QStringLiteral("default");
}

// Adds to the caller's map, replacing equal keys and keeping the rest. Detections that never ran
// report the initial values of their fields, such as 2000 for free_ram.
void CProClassDetection::getDetectionResultMap(QMap<QString, QString>& map) const
{
    map.insert(QStringLiteral("detection_type"), bUseAgoraEchoTest ? QStringLiteral("echo") : QStringLiteral("fixed"));
    map.insert(QStringLiteral("is_dovivavg"), QLatin1String(boolText(bDovivavg)));
    for (int type = DetectionPerformance; type <= DetectionNetwork; ++type)
        map.insert(QLatin1String(kResultKeys[type]), getResultStr(results[type]));
    map.insert(QStringLiteral("free_ram"), QString::number(freeRam));
    map.insert(QStringLiteral("max_mic_volume"), QString::number(maxMicVolume));
    map.insert(QStringLiteral("network_delay"), QString::number(networkDelay));
    // Six significant digits: 45.1234567 is written as 45.1235.
    map.insert(QStringLiteral("max_cpu_ratio"), QString::number(dMaxCpuRatio, 'g', 6));
}

void CProClassDetection::onAudioVolumeIndication(quint32, int volume, bool bSelf)
{
    // Levels of other users are ignored; the peak is kept for the result map and the current level
    // goes to the window.
    if (!bSelf)
        return;
    maxMicVolume = qMax(maxMicVolume, volume);
    emit sigMicVolume(volume);
}

void CProClassDetection::onLastmileDelay(int lastmileDelay)
{
    // The worst report decides in echo mode, while fixed mode judges an average.
    maxDelay = qMax(maxDelay, lastmileDelay);
    qInfo() << "onLastmileDelay:" << lastmileDelay << " maxDelay:" << maxDelay;
}

// Turns the sampler's text into a number for the slot that also serves the engine. Text with a
// unit, such as "12%", does not parse and is skipped, so the peak stays as it was.
void CProClassDetection::onUpdateCPUInfo(const QString& value)
{
    bool ok = false;
    const double usage = value.trimmed().toDouble(&ok);
    if (!ok) {
        if (!value.isEmpty())
            qInfo() << "ProClassDetection: CPU text ignored:" << value;
        return;
    }
    onCPUTotalUsage(usage);
}

void CProClassDetection::onUpdateMemInfo(const QString& value)
{
    bool ok = false;
    const double gigabytes = value.trimmed().toDouble(&ok);
    // The upper bound keeps the product below within int: 1e6 times 1000 is 1e9.
    if (!ok || gigabytes < 0 || gigabytes > 1e6) {
        if (!value.isEmpty())
            qInfo() << "ProClassDetection: memory text ignored:" << value;
        return;
    }
    // Stored in megabytes, counted as 1000 to the gigabyte: "1.5" becomes 1500.
    freeRam = static_cast<int>(gigabytes * 1000);
    qInfo() << "free memory:" << value;
}

void CProClassDetection::onCPUTotalUsage(double usage)
{
    // Readings that arrive after the verdict must not alter the peak that goes into the result
    // map.
    if (results[DetectionPerformance] != ResultDetecting)
        return;
    if (usage > dMaxCpuRatio)
        dMaxCpuRatio = usage;
    qInfo() << "cpu ratio:" << usage << " dMaxCpuRatio:" << dMaxCpuRatio;
}

void CProClassDetection::onDetectionCPUTimeout()
{
    qInfo() << "detection performance finished ,cpu:" << dMaxCpuRatio << " memory:" << freeRam;
    // If no memory reading has come yet, freeRam still has its initial 2000, which is above every
    // built-in limit.
    const bool lowRam = freeRam < ramLimit;
    DetectionResult verdict;
    // Only a load above the limit fails. With limits of 70 percent and 700 MB, a peak of 80 and
    // 500 MB free give ResultProblemCpuRam, while a peak of exactly 70 and 700 MB free pass.
    if (dMaxCpuRatio > double(cpuLimit))
        verdict = lowRam ? ResultProblemCpuRam : ResultCpuHigh;
    else
        verdict = lowRam ? ResultRamLow : ResultWell;
    // Stored before the signal, so a receiver that reads the result or starts the detection again
    // does not find it still detecting.
    results[DetectionPerformance] = verdict;
    stopDetection(DetectionPerformance);
    emit sigDetectionFinished(DetectionPerformance, verdict);
}

// Without a request client the failure is counted as a lost reply. The two methods then call each
// other until the count passes the limit, so the recursion ends.
void CProClassDetection::sendNetworkProbe()
{
    if (!networkProbe->send())
        onNetworkDetect(false, 0);
}

void CProClassDetection::onNetworkDetect(bool replied, int delayMs)
{
    // Answers that come after the verdict, or in echo mode, are dropped.
    if (results[DetectionNetwork] != ResultDetecting || bUseAgoraEchoTest)
        return;
    // The first reply only warms the connection up; lost replies give no sample.
    if (replied && sampleCount >= 1 && sampleCount <= kNetworkSamples)
        delaySamples.append(delayMs);
    // Lost replies count as well, so the chain always ends. Eleven requests go out: the first
    // finds the count at 0 and gives no sample, those at 1 to 10 are measured, and at 11 the
    // verdict is due.
    ++sampleCount;
    if (sampleCount <= kNetworkSamples) {
        sendNetworkProbe();
        return;
    }
    // Set before the shared ending below, which sees that the result is no longer detecting and
    // does not judge the samples again.
    results[DetectionNetwork] = verdictFromSamples();
    delaySamples.clear();
    sampleCount = 0;
    onDetectionNetworkTimeout();
}

// Judges the samples gathered so far and keeps their average for the result map. The average is
// cut to whole milliseconds there: eight samples adding up to 1004 average 125.5 and are stored as
// 125. The comparison uses the uncut value.
DetectionResult CProClassDetection::verdictFromSamples()
{
    const int n = delaySamples.size();
    double sum = 0;
    for (int sample : delaySamples)
        sum += sample;
    const double average = n > 0 ? sum / n : 0.0;
    networkDelay = static_cast<int>(average);
    qInfo() << "network test:" << n << "samples, average" << average << "ms";
    return (n < kNetworkMinSamples || average > kNetworkDelayLimit) ? ResultBadNetwork : ResultWell;
}

// The common end of the network detection, reached when the window closes or when the last probe
// has been answered.
void CProClassDetection::onDetectionNetworkTimeout()
{
    if (networkTimer)
        networkTimer->stop();
    DetectionResult& verdict = results[DetectionNetwork];
    if (verdict == ResultDetecting) {
        if (bUseAgoraEchoTest) {
            // A delay equal to the limit still passes: with a limit of 100, a maximum of 100 is
            // well and 101 is bad.
            verdict = delayLimit < maxDelay ? ResultBadNetwork : ResultWell;
        } else {
            // Fewer replies than asked within the window: the samples at hand decide.
            verdict = verdictFromSamples();
            delaySamples.clear();
            sampleCount = 0;
        }
    }
    // Being offline overrides every verdict, even a good one. Without a detection object the
    // measured verdict stands.
    CNetworkDetection* detection = networkDetection();
    if (detection && !detection->getCurNetworkStatus())
        verdict = ResultNoNetwork;
    qInfo() << "detection network finished,result:" << getResultStr(verdict);
    const DetectionResult finished = verdict;
    stopDetection(DetectionNetwork);
    emit sigDetectionFinished(DetectionNetwork, finished);
}

void CProClassDetection::onAgoraImageRender(quint32 uid, QImage image)
{
    // In class only the user's own frames pass. Outside class, echo mode lets through only uid 0,
    // and fixed mode lets every frame through.
    if (bDovivavg) {
        if (!CYqYavCore::instance()->isSelf(QString::number(uid)))
            return;
    } else if (bUseAgoraEchoTest && uid != 0) {
        return;
    }
    emit sigCamareImage(image);
}

// The samplers are deleted at once, so this must not be reached from a slot that one of their own
// signals is running. The null pointers make a repeated call harmless and let startDetection
// create new samplers.
void CProClassDetection::releaseSamplers()
{
    delete cpuInfo;
    cpuInfo = nullptr;
    delete memoryInfo;
    memoryInfo = nullptr;
}
