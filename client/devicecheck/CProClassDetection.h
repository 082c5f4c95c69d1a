#pragma once
// The engine behind the pre-class device check window: six detections with one verdict each.
// It judges performance and network itself, carries the microphone level and the camera
// frames to the window for the detections the user judges, and sums everything up as a map
// of texts for analytics. Echo mode (the automatic check) runs the real-time engine's echo test
// in a test channel whose credentials come from the backend; fixed mode (the check by hand)
// uses the engine's device tests, the system samplers and network test requests. GUI thread.
#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>

class CNetworkDelayProbe;
class CNetworkDetection;
class CPUInfo;
class MemoryInfo;
class QTimer;

enum DetectionType {
    DetectionPerformance = 0,
    DetectionMic = 1,
    DetectionLoudspeaker = 2,
    DetectionCamera = 3,
    DetectionHandwriting = 4,
    DetectionNetwork = 5,
};
Q_DECLARE_METATYPE(DetectionType)

enum DetectionResult {
    ResultNone = 0,
    ResultDetecting = 1,
    ResultWell = 2,
    ResultProblem = 3,
    ResultCpuHigh = 4,
    ResultRamLow = 5,
    ResultProblemCpuRam = 6,
    ResultNoNetwork = 7,
    ResultBadNetwork = 8,
};
Q_DECLARE_METATYPE(DetectionResult)

// The verdict limits: CPU load in percent, free memory in megabytes, delay in milliseconds.
struct DetectionLimits {
    int cpu = 0;
    int ram = 0;
    int delay = 0;

    static DetectionLimits defaults(bool teacher, bool inClass);
    // The server's JSON text: "teacherLimit" or "studentLimit", then "dovivavg" (in class) or
    // "proClass", then "cpu", "ram", "delay". Whatever is missing, not a number or negative
    // takes its default.
    static DetectionLimits parse(const QString& json, bool teacher, bool inClass);
};

class CProClassDetection : public QObject
{
    Q_OBJECT
public:
    CProClassDetection(bool bEchoTest, bool bDovivavg, QObject* parent);
    ~CProClassDetection() override;

    void startDetection(DetectionType dType);
    void stopDetection(DetectionType dType);
    void quitDetection();

    DetectionResult getDetectionResult(DetectionType dType) const;
    void setDetectionResult(DetectionType dType, DetectionResult dResult);
    void getDetectionResultMap(QMap<QString, QString>& map) const;
    static QString getResultStr(DetectionResult dResult);

    bool isInited() const { return bInited; }
    bool isEchoTest() const { return bUseAgoraEchoTest; }
    bool isInClass() const { return bDovivavg; }
    // After start-up: whether the audio/video engine runs, and when not, whether for want of an
    // application id (none from the backend and none configured).
    bool isEngineStarted() const { return bEngineStarted; }
    bool isApplicationIdMissing() const { return bApplicationIdMissing; }
    DetectionLimits limits() const { return {cpuLimit, ramLimit, delayLimit}; }

    // The online detection the network verdict asks; by default the program's own, none (always
    // online) when the program runs without probes of outside hosts. Tests give their own.
    static void setNetworkDetection(CNetworkDetection* detection);
    static CNetworkDetection* networkDetection();

signals:
    void sigInitFinished();
    void sigDetectionFinished(DetectionType dType, DetectionResult dResult);
    void sigMicVolume(int volume);
    void sigCamareImage(const QImage& image);

protected slots:
    void onGetAgoraPreClassDetectionAppidFinished();
    void onRequestTimeout();
    void onAudioVolumeIndication(quint32 userId, int volume, bool bSelf);
    void onLastmileDelay(int lastmileDelay);
    void onUpdateCPUInfo(const QString& value);
    void onUpdateMemInfo(const QString& value);
    void onCPUTotalUsage(double usage);
    void onNetworkDetect(bool replied, int delayMs);
    void onDetectionCPUTimeout();
    void onDetectionNetworkTimeout();
    void onAgoraImageRender(quint32 uid, QImage image);

private:
    void initDetection();
    bool validType(int type) const { return type >= DetectionPerformance && type <= DetectionNetwork; }
    DetectionResult verdictFromSamples();
    void releaseSamplers();
    void sendNetworkProbe();

    bool bDovivavg = false;
    bool bInited = false;
    bool bInitDone = false;
    bool bUseAgoraEchoTest = false;
    bool bEngineStarted = false;
    bool bApplicationIdMissing = false;
    bool bSwitchedRole = false;
    bool bSwitchedPreview = false;   // the camera detection switched the own preview on
    QTimer* requestTimer = nullptr;
    QTimer* cpuTimer = nullptr;
    QTimer* networkTimer = nullptr;
    QString appId;
    QString token;
    QString channel;
    DetectionResult results[6] = {ResultNone, ResultNone, ResultNone, ResultNone, ResultNone, ResultNone};
    // Detections started and not stopped since: what quitDetection still has to release.
    QSet<int> running;
    int freeRam = 2000;
    int maxMicVolume = 100;
    int networkDelay = 0;
    double dMaxCpuRatio = 0.0;
    CPUInfo* cpuInfo = nullptr;
    MemoryInfo* memoryInfo = nullptr;
    CNetworkDelayProbe* networkProbe = nullptr;
    int sampleCount = 0;
    QList<int> delaySamples;
    int maxDelay = 0;
    int cpuLimit = 0;
    int ramLimit = 0;
    int delayLimit = 0;
};
