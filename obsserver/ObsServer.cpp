/*
 * Carries out the client's calls to start and stop a push run and its recording, with the state of
 * the run in file-level variables. yqStartPush() sets up the engine and scene through yqObsInit(),
 * which first tears down any earlier run, then creates the service, the output object and the
 * status thread; recording needs such a run. Engine threads only leave flags in the output object,
 * and a timer turns them into events for the client. yqStopPush() takes everything down in reverse
 * dependency order and also serves as the clean-up after a failed start.
 */
#include "ObsServer.h"

#include "ObsCapture.h"
#include "ObsLog.h"
#include "ObsOutput.h"
#include "ObsStatus.h"

#include <obs.hpp>
#include <util/base.h>
#include <util/platform.h>

#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace {

// Main thread only, except where noted.
std::mutex syncStartPushLock; // guards isStartPushed
// Set when yqStartPush() begins and cleared by yqStopPush() or at its exit, so it does not tell
// whether a push runs; isYqStartPushed does.
bool isStartPushed = false;
// True only from the end of a successful yqObsInit() until the next stop or init.
bool isInitSucc = false;
std::atomic<bool> isYqStartPushed{false};
// Stays true when a recording ends by itself, and across yqStopPush(). yqStopRecording() clears
// it, so the client has to call that before it records again.
bool isRecording = false;
std::string recoderFileName;
std::unique_ptr<MySimpleOutput> so;
OBSService service;
OBSOutput fileOutput;
ObsStatusThread statusThread; // reads `so` until stopped
os_cpu_usage_info_t *cpuUsageInfo = nullptr; // queried by the status thread

// What the client has been told of the current run and recording.
struct RunWatch
{
    // downSinceMs counts only while downSeen is set. downSent pairs each "down" with a later
    // "back", and lostSent ends the push events of the run.
    bool downSeen = false;
    uint32_t downSinceMs = 0;
    bool downSent = false;
    bool lostSent = false;
};
RunWatch runWatch;
// Counts timer ticks of 250 ms, so that the free space is read only on every fourth.
int watchTicks = 0;
// The code of the current recording's own end (see recordEndCode()); 0 while it runs.
int recordEndedWith = 0;
bool recordEndSent = false;
// A stream down for less than this is not reported: a reconnection's byte count starts again
// from 0, which the status thread reads as a drop for one sample.
constexpr uint32_t pushDownReportMs = 2000;

constexpr const char *version = "1.1.010";
constexpr int unknownFail = 8; // E_UNKNOWN_FAIL
constexpr int notRtmp = 2;

// The bytes are read as unsigned: as signed values, the UTF-8 bytes of non-ASCII names would be
// negative and be taken for control characters.
bool hasControlCharacters(const std::string &text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// Compares whole segments: "/a/../b" is refused, while "/a/..b" and "/a../b" pass.
bool hasParentSegment(const std::string &path)
{
    size_t start = 0;
    // With "<=" a path ending in '/' yields one last empty segment; substr() accepts a start equal
    // to the size.
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// An "rtmp:" URL that libobs could not connect to by its own parsing.
bool isWellFormedRtmpUrl(const std::string &url)
{
    if (hasControlCharacters(url) || url.find(' ') != std::string::npos)
        return false;
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    ObsUrlParts parts;
    return parsed.isValid() && parsed.scheme() == QLatin1String("rtmp") && !parsed.host().isEmpty() &&
           splitPushUrl(url, &parts) && !parts.key.empty();
}

// Runs on the status thread. It may use `so` and cpuUsageInfo without a lock because yqStopPush()
// stops that thread before it destroys either.
ObsStreamCounters readCounters()
{
    ObsStreamCounters counters;
    obs_output_t *output = so ? so->streamOutput() : nullptr;
    if (output) {
        counters.totalBytes = obs_output_get_total_bytes(output);
        counters.totalFrames = obs_output_get_total_frames(output);
        counters.droppedFrames = obs_output_get_frames_dropped(output);
        counters.congestion = obs_output_get_congestion(output);
        counters.reconnecting = so->streamReconnecting;
    }
    counters.cpuPercent = cpuUsageInfo ? os_cpu_usage_info_query(cpuUsageInfo) : 0.0;
    counters.fps = obs_get_active_fps();
    return counters;
}

// 0 while the current recording runs (or there is none); else how it stopped by itself:
// OBS_OUTPUT_NO_SPACE when its volume is full, the engine's code otherwise.
int recordEndCode()
{
    if (!isRecording)
        return 0;
    // After yqStopPush the output object is gone, and with it any end not read before.
    if (recordEndedWith == 0 && so) {
        // Nonzero only for an end that was not asked for. The first one found is kept in
        // recordEndedWith, so later calls give the same answer even if space has been freed since.
        const int code = so->recordStopCode;
        if (code != 0) {
            const uint64_t free = freeSpaceOfFolder(recoderFileName.c_str());
            // A full disk may reach us as a general error, so the space decides too: any code with
            // less than 16 MiB free becomes OBS_OUTPUT_NO_SPACE.
            recordEndedWith = code == OBS_OUTPUT_NO_SPACE || free < fullDiskBytes ? OBS_OUTPUT_NO_SPACE : code;
            OBS_ERR("the recording of %s ended by itself, code %d (free space %lluM)", recoderFileName.c_str(), code,
                    (unsigned long long)(free >> 20));
        }
    }
    return recordEndedWith;
}

// The status line's recording field: 1 recording, 0 none, negative: the recording's own end.
int recordState()
{
    if (!isRecording)
        return 0;
    const int ended = recordEndCode();
    return ended != 0 ? ended : 1;
}

} // namespace

ObsServer::ObsServer(QObject *parent)
    : CuteIPCService(parent), m_resumeTimer(new QTimer(this)), m_watchTimer(new QTimer(this))
{
    m_watchTimer->setInterval(250);
    connect(m_watchTimer, &QTimer::timeout, this, &ObsServer::watchRun);
    // Runs for the whole life of the server; watchRun() returns at once when there is no run.
    m_watchTimer->start();
    // Frames come every 67 ms at 15 fps: the resume follows its frame closely.
    m_resumeTimer->setInterval(5);
    connect(m_resumeTimer, &QTimer::timeout, this, [this] {
        // Also stops when the run has gone meanwhile, or when a new pause has dropped the waiting
        // resume.
        if (!so || so->finishPendingResume())
            m_resumeTimer->stop();
    });
}

ObsServer::~ObsServer() = default;

// Called every 250 ms on the main thread. It handles the recording first and the push after it, as
// the push part returns early in several cases.
void ObsServer::watchRun()
{
    if (!isYqStartPushed || !so)
        return;
    // The muxer may go on taking data for long after its writes fail: a disk that is full ends
    // the recording here, with a normal stop, so that the file keeps everything written.
    if (isRecording && recordEndedWith == 0 && so->RecordingActive() && ++watchTicks % 4 == 0) {
        const uint64_t free = freeSpaceOfFolder(recoderFileName.c_str());
        if (free < fullDiskBytes) {
            OBS_ERR("the disk of %s is full (%lluK free): the recording stops", recoderFileName.c_str(),
                    (unsigned long long)(free >> 10));
            so->StopRecording(false);
            // Has to be set by hand: StopRecording() marks the stop as asked for, so the output's
            // handler stores no code for it.
            recordEndedWith = OBS_OUTPUT_NO_SPACE;
        }
    }
    const int ended = recordEndCode();
    // Reported once per recording; a stop for a full disk just above is sent in this same tick.
    if (ended != 0 && !recordEndSent) {
        recordEndSent = true;
        OBS_LOG("run event: recording ended, code %d", ended);
        emit yqRunEvent(RunRecordEnded, ended);
    }
    if (!so->streamOutput() || runWatch.lostSent)
        return;
    const int stopCode = so->streamStopCode;
    // The engine has stopped the stream for good and no reconnection follows, so this is the last
    // push event of the run.
    if (stopCode != 0) {
        runWatch.lostSent = true;
        OBS_LOG("run event: push lost, code %d", stopCode);
        emit yqRunEvent(RunPushLost, stopCode);
        return;
    }
    const uint32_t now = ObsLog::getMs();
    if (!so->streamDisconnected) {
        runWatch.downSeen = false;
        // "Back" is sent only after a "down" was. A shorter gap passes unreported, and the next
        // one is timed from its own start.
        if (runWatch.downSent) {
            runWatch.downSent = false;
            OBS_LOG("run event: push back");
            emit yqRunEvent(RunPushBack, 0);
        }
        return;
    }
    // streamDisconnected is true from the beginning, so without this check a first connection
    // still being made would be reported as an outage.
    if (!so->streamWasUp || runWatch.downSent)
        return;
    // The first tick notes the time, and later ones compare. The unsigned difference survives the
    // clock's wrap: down since 4294967000 and now 1704 gives 296 + 1704 = 2000 ms, which is
    // reported.
    if (!runWatch.downSeen) {
        runWatch.downSeen = true;
        runWatch.downSinceMs = now;
    } else if (uint32_t(now - runWatch.downSinceMs) >= pushDownReportMs) {
        runWatch.downSent = true;
        OBS_LOG("run event: push down");
        emit yqRunEvent(RunPushDown, 0);
    }
}

const char *ObsServer::yqGetVersion()
{
    return version;
}

void ObsServer::restrictToPeerPid(pid_t pid)
{
    setRequiredPeerPid(qint64(pid));
}

// A missing argument and one that is not a number both give 0.
int ObsServer::windowNumber(int argc, char **argv)
{
    return argc > 1 && argv[1] ? atoi(argv[1]) : 0;
}

// The client has to build the same name to connect. Window number 3 and client pid 4711 give a
// name that ends in "3-4711"; the pid keeps the servers of several clients apart.
QString ObsServer::socketName(int argc, char **argv, pid_t client)
{
    return QStringLiteral("%1%2-%3").arg(QStringLiteral("YavClient")).arg(windowNumber(argc, argv)).arg(qint64(client));
}

void ObsServer::yqObsExit()
{
    close();
    OBS_LOG("======== %s", "into yqObsExit");
    // Ends the process without static destructors or exit handlers, so no output is stopped here.
    // A client that wants a recording finished calls yqStopRecording() before this.
    _exit(0);
}

// Returns 0, notRtmp or unknownFail. An empty URL is valid and gives a run without a stream, for
// recording only. A 0 does not mean that the stream is connected; that shows in the status and the
// run events.
int ObsServer::yqStartPush(int width, int height, int bitrate, QString microDev, QString speakerDev, int winid,
                           QString pushUrl)
{
    const std::string url = pushUrl.toStdString();
    const std::string micro = microDev.toStdString();
    const std::string speaker = speakerDev.toStdString();
    OBS_LOG("in yqStartPush,parameters: %d %d %d %s %s %d %s", width, height, bitrate, micro.c_str(),
            speaker.c_str(), winid, ObsLog::maskUrl(url).c_str());
    {
        std::lock_guard<std::mutex> lock(syncStartPushLock);
        if (isStartPushed)
            return unknownFail;
        isStartPushed = true;
    }
    const uint32_t startMs = ObsLog::getMs();
    // Every return after the flag was set goes through this; a plain return could leave it set,
    // and later starts would be refused.
    const auto finish = [&](int code) {
        OBS_LOG("Exit code=%d, cost time:%ums", code, uint32_t(ObsLog::getMs() - startMs));
        std::lock_guard<std::mutex> lock(syncStartPushLock);
        isStartPushed = false;
        return code;
    };
    if (!url.empty() && url.size() > 3 && url.compare(0, 5, "rtmp:") != 0) {
        OBS_ERR("We only support rtmp now: %s", ObsLog::maskUrl(url).c_str());
        yqStopPush();
        return finish(notRtmp);
    }
    const winInfo info = makeWinInfo(ObsCapture::clientProcessName, ObsCapture::clientWindowTitle, winid);
    if (yqObsInit(0, &info, width, height, micro.c_str(), speaker.c_str()) != 0) {
        OBS_ERR("yqObsInit() error");
        return finish(unknownFail);
    }
    // The engine writes the address and parts of it in lines of its own.
    ObsLog::setPushAddress(url);
    OBS_LOG("in yqStartPush,input url: %s %zu", ObsLog::maskUrl(url).c_str(), url.size());
    OBS_LOG("intput bitrate: %d", bitrate);
    if (!url.empty()) {
        if (url.size() <= 3 || !isWellFormedRtmpUrl(url)) {
            OBS_LOG("in yqStartPush url is error");
            return finish(unknownFail);
        }
        const std::string missing = ObsCapture::missingEngineTypes(true);
        if (!missing.empty()) {
            OBS_ERR("nothing could be pushed, the engine lacks %s: yqStopPush and return E_UNKNOWN_FAIL",
                    missing.c_str());
            yqStopPush();
            return finish(unknownFail);
        }
        myLoadService(url.c_str(), &service);
    }
    // Made after yqObsInit(), because its constructor creates encoders and outputs and needs the
    // running engine.
    so = std::make_unique<MySimpleOutput>();
    runWatch = RunWatch();
    // The audio bitrate is fixed at 200. A video bitrate outside 50 to 100000 is logged and not
    // taken, so the run goes on with the default of 1200.
    so->setAVBitrate(bitrate, 200);
    if (service)
        so->StartStreaming(service);
    isYqStartPushed = true;
    // Only a run with a stream has a status thread. It is given the address of a member of `so`,
    // so it must have stopped before `so` is destroyed.
    if (!url.empty()) {
        cpuUsageInfo = os_cpu_usage_info_start();
        statusThread.start(readCounters, &so->streamDisconnected);
    }
    return finish(0);
}

// Builds the engine and a scene with the window and, if there is one, the microphone. Returns 0 or
// an error code; isInitSucc turns true only at the very end.
int ObsServer::yqObsInit(int vCaptureType, const winInfo *info, int width, int height, const char *microDev,
                         const char *)
{
    const uint32_t startMs = ObsLog::getMs();
    isInitSucc = false;
    ObsLog::initLog();
    OBS_LOG("Enter yqObsInit.");
    OBS_LOG("yqPush version: %s", version);
    OBS_LOG("vCaptureType: %d", vCaptureType);
    OBS_LOG("winInfo: onwerName:%s  windowName:%s  wid:%d", info->ownerName, info->windowName, info->wid);
    OBS_LOG("video width: %d", width);
    OBS_LOG("video height: %d", height);
    // Installed before CreateOBS(), so that the engine's lines from its own start go to our log as
    // well.
    base_set_log_handler(ObsLog::engineLog, nullptr);
    // Ends whatever an earlier run left, so a client may start again without stopping first.
    yqStopPush();
    const int created = ObsCapture::CreateOBS(width, height);
    if (created != 0) {
        OBS_ERR("CreateOBS error, yqStopPush and return E_UNKNOWN_FAIL");
        yqStopPush();
        return created;
    }
    // Without them the engine would accept the run and capture, encode or write nothing.
    const std::string missing = ObsCapture::missingEngineTypes(false);
    if (!missing.empty()) {
        OBS_ERR("nothing could be recorded, the engine lacks %s: yqStopPush and return E_UNKNOWN_FAIL",
                missing.c_str());
        yqStopPush();
        return unknownFail;
    }
    ObsCapture::Scene &scene = ObsCapture::scene();
    scene.video_source = ObsCapture::load_window_source(info->ownerName, info->windowName, info->wid);
    if (!scene.video_source) {
        // Nothing would be captured: a black canvas is not a push.
        OBS_ERR("no window source, yqStopPush and return E_UNKNOWN_FAIL");
        yqStopPush();
        return unknownFail;
    }
    scene.audio_mic_source = ObsCapture::get_AuxAudioDevice1_source(microDev);
    OBS_LOG("video_source: %p  video_source_1:%p  audio_mic_source:%p audio_loudspeaker_source:%p",
            (void *)scene.video_source, nullptr, (void *)scene.audio_mic_source, nullptr);
    scene.scene_source = ObsCapture::get_scene_source();
    scene.gScene = obs_scene_from_source(scene.scene_source);
    if (!scene.gScene) {
        OBS_ERR("Couldn't create scene");
        return unknownFail;
    }
    obs_sceneitem_t *item = obs_scene_add(scene.gScene, scene.video_source);
    obs_sceneitem_select(item, true);
    // Unlike the window, the microphone is optional: without it the run goes on.
    if (scene.audio_mic_source)
        obs_scene_add(scene.gScene, scene.audio_mic_source);
    // The engine mixes its output from numbered channels. With the scene on channel 0, both
    // encoders receive its picture and sound.
    obs_set_output_source(0, scene.scene_source);
    obs_bounds_type stretch = OBS_BOUNDS_STRETCH;
    // The address of a local is fine here, since the items are enumerated before the call returns.
    obs_scene_enum_items(scene.gScene, ObsCapture::CenterAlignSelectedItems, &stretch);
    OBS_LOG("finished. cost time:%ums", uint32_t(ObsLog::getMs() - startMs));
    isInitSucc = true;
    return 0;
}

// Returns 0 when the recording has started and -1 for each refusal; the reason is only logged. The
// tests on the text come before isPathAvailable(), which creates a file on the disk, so a refused
// path never reaches it.
int ObsServer::yqStartRecording(QString path)
{
    const std::string file = path.toStdString();
    const uint32_t startMs = ObsLog::getMs();
    OBS_LOG("Enter .. start recoding file: %s", file.c_str());
    int result = -1;
    if (!isInitSucc) {
        OBS_LOG("Init doesn't be completed, so exit");
    } else if (isRecording) {
        OBS_ERR("The %s is recording now, can not start other one", recoderFileName.c_str());
    } else if (file.empty()) {
        OBS_LOG("Path can't be null");
    } else if (file.size() >= maxPathBytes) {
        OBS_ERR("file name is too long, max size:%zu   %s", maxPathBytes, file.c_str());
    } else if (hasControlCharacters(file) || hasParentSegment(file)) {
        OBS_ERR("path with control characters or '..' refused: %s", QString::fromStdString(file).toUtf8().toPercentEncoding("/").constData());
    } else if (!so) {
        OBS_ERR("no output object, start push first");
    } else if (const int reason = isPathAvailable(file.c_str())) {
        OBS_ERR("%s can't be used for recording, reason %d", file.c_str(), reason);
    } else {
        isRecording = true;
        recoderFileName = file;
        // Reset together with recordEndSent, or the end of the previous recording would count for
        // this one and its own end would not be reported.
        recordEndedWith = 0;
        recordEndSent = false;
        fileOutput = obs_output_create("ffmpeg_muxer", "adv_file_output", nullptr, nullptr);
        obs_output_release(fileOutput);
        if (!fileOutput) {
            OBS_LOG("Failed to create recording output (advanced output)");
        } else if (so->StartRecording(file.c_str())) {
            result = 0;
        } else {
            // Nothing records: the next start may try again.
            fileOutput = nullptr;
            isRecording = false;
            recoderFileName.clear();
        }
    }
    OBS_LOG("Exit.. cost time:%ums", uint32_t(ObsLog::getMs() - startMs));
    return result;
}

// 0 says that a run exists, not that its stream is connected.
int ObsServer::yqGetObsPushStatus()
{
    OBS_LOG("======== %s", "into yqGetObsPushStatus");
    if (!isInitSucc) {
        OBS_ERR("Init doesn't be complited, so exit");
        return unknownFail;
    }
    if (isYqStartPushed)
        return 0;
    OBS_LOG("yqPush doesn't started, we don't have status");
    return unknownFail;
}

// Without a complete init and a started run the answer is a null string. Otherwise it is the
// status line with a field such as "; record:1" at its end, at most 511 bytes in all.
QString ObsServer::yqGetStatus()
{
    if (!isInitSucc) {
        OBS_ERR("Init doesn't be complited, so exit");
        return QString();
    }
    if (!isYqStartPushed) {
        OBS_LOG("yqPush doesn't started, we don't have status");
        return QString();
    }
    // The recording's state rides along, so the client learns of its end also from the status.
    const std::string line = ObsLog::statusForClient() + "; record:" + std::to_string(recordState());
    return QString::fromStdString(line.substr(0, 511));
}

void ObsServer::yqObsMsgHandler(QByteArray)
{
    OBS_LOG("yqObsMsgHandler Enter..");
}

// Blocks until the file is complete. It also works after yqStopPush(), when `so` is gone: it then
// clears the state and returns an end code noted before. Without a recording it returns 0.
int ObsServer::yqStopRecording()
{
    OBS_LOG("======== %s", "into yqStopRecording");
    const uint32_t startMs = ObsLog::getMs();
    OBS_LOG("Enter ...");
    // A recording that had stopped by itself answers with how it ended, not with success.
    const int ended = recordEndCode();
    if (so && isRecording) {
        so->StopRecording(false);
        // The muxer finishes the file before the next run may start one.
        so->waitForRecordingEnd();
    }
    OBS_LOG("Finish file recording");
    fileOutput = nullptr;
    isRecording = false;
    recoderFileName.clear();
    // Cleared only now; `ended` above already holds the code for the client.
    recordEndedWith = 0;
    ObsCapture::clearInited();
    OBS_LOG("Exit... cost time:%ums, code=%d", uint32_t(ObsLog::getMs() - startMs), ended);
    return ended;
}

int ObsServer::yqPauseRecording()
{
    OBS_LOG("in yqPauseRecording");
    return so && isRecording && so->PauseRecording() ? 0 : unknownFail;
}

int ObsServer::yqResumeRecording()
{
    OBS_LOG("in yqResumeRecording");
    if (!so || !isRecording || !so->ResumeRecording())
        return unknownFail;
    // The client gets 0 although the engine is still paused; the 5 ms timer carries out the resume
    // as soon as its frame has passed.
    if (so->resumePending())
        m_resumeTimer->start();
    return 0;
}

// May be called without a run, and several times in a row; each step copes with what is already
// gone.
int ObsServer::yqStopPush()
{
    OBS_LOG("======== %s", "into yqStopPush");
    const uint32_t startMs = ObsLog::getMs();
    OBS_LOG("Enter..");
    isInitSucc = false;
    isYqStartPushed = false;
    // Comes before anything is destroyed, since the thread reads `so` and cpuUsageInfo.
    statusThread.stop();
    if (so) {
        so->StopStreaming(true);
        OBS_LOG("StopStreaming complete");
        // The destructor ends a running recording with a normal stop and waits for its file, so
        // this can take a while.
        so.reset();
    }
    // Released after `so`, which keeps a plain pointer to the service.
    service = nullptr;
    ObsLog::setPushAddress(std::string());
    // The scene and the engine go last, once the encoders, the outputs and the service made from
    // them have been released.
    ObsCapture::teardown();
    if (cpuUsageInfo) {
        os_cpu_usage_info_destroy(cpuUsageInfo);
        cpuUsageInfo = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(syncStartPushLock);
        isStartPushed = false;
    }
    OBS_LOG("stop push exit with code=%d cost time:%ums", 0, uint32_t(ObsLog::getMs() - startMs));
    return 0;
}
