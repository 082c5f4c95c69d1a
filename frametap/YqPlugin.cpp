/*
 * Connects the engine's plug-in interface to the muxer through one shared instance.
 * createAVFramePlugin hands out that instance and release destroys it. enable starts a muxing
 * thread and a watchdog thread; captured video and mixed audio frames then go to the muxer, while
 * the other frame callbacks just return true. disable and the destructor both end in stopMux,
 * which joins the two threads. setParameter supplies the output path, and getParameter answers
 * text queries.
 */
#include "YqPlugin.h"

#include "OsFile.h"
#include "PluginLog.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex yqpLock;  // guards yqp: creation and destruction of the instance only
YqPlugin* yqp = nullptr;

const char* const kVersion = "ai_1.1.1";

bool startsWith(const char* text, const char* keyword)
{
    return std::strncmp(text, keyword, std::strlen(keyword)) == 0;
}

}  // namespace

// Returns -1 when the file cannot be opened or probed, and 0 when it opens but carries no usable
// duration.
int mediaFileDurationMs(const char* path)
{
    if (!path || !*path)
        return -1;
    // Local files only: neither the path nor a playlist inside it may reach another protocol.
    const std::string fileUrl = std::string("file:") + path;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    const int opened = avformat_open_input(&context, fileUrl.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike. The context needs no such care on failure, since the call frees
    // it itself.
    av_dict_free(&options);
    if (opened < 0)
        return -1;
    if (avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return -1;
    }
    av_dump_format(context, 0, path, 0);
    int ms = 0;
    // FFmpeg gives the duration in microseconds: 12345678 becomes 12345 ms.
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        ms = static_cast<int>(context->duration / 1000);
    avformat_close_input(&context);
    return ms;
}

extern "C" FRAMETAP_EXPORT IAVFramePlugin* createAVFramePlugin()
{
    // Must come before the trace, whose Enter line would otherwise find no log path on the first
    // call.
    initLog();
    YQ_TRACE("createAVFramePlugin");
    std::lock_guard<std::mutex> lock(yqpLock);
    if (!yqp)
        yqp = new YqPlugin;
    return yqp;
}

YqPlugin::YqPlugin()
    : m_answerSize(kAnswerSize)
    , m_answer(new char[kAnswerSize]())
    , m_muxer(new MUXING)
{
    YQ_TRACE("YqPlugin");
}

YqPlugin::~YqPlugin()
{
    YQ_TRACE("~YqPlugin");
    // Both threads use this object, so they have to be joined before its members go; destroying a
    // std::thread that is still joinable would also end the process.
    stopMux();
}

bool YqPlugin::onPluginCaptureVideoFrame(VideoPluginFrame* frame)
{
    if (!frame)
        return true;
    printVideoPluginFrame(frame, __func__);
    // Records that a frame arrived, whether or not the muxer queues it; the watchdog clears the
    // flag again.
    m_hasVideo = true;
    m_muxer->writeVideoFrame(frame);
    return true;
}

bool YqPlugin::onPluginMixedAudioFrame(AudioPluginFrame* frame)
{
    if (!frame)
        return true;
    printAudioPluginFrame(frame, __func__);
    m_hasAudio = true;
    m_muxer->writeAudioFrame(frame);
    return true;
}

bool YqPlugin::onPluginRenderVideoFrame(unsigned int, VideoPluginFrame*)
{
    return true;
}

bool YqPlugin::onPluginRecordAudioFrame(AudioPluginFrame*)
{
    return true;
}

bool YqPlugin::onPluginPlaybackAudioFrame(AudioPluginFrame*)
{
    return true;
}

bool YqPlugin::onPluginPlaybackAudioFrameBeforeMixing(unsigned int, AudioPluginFrame*)
{
    return true;
}

int YqPlugin::load(const char*)
{
    YQ_TRACE("load");
    return 0;
}

int YqPlugin::unLoad()
{
    YQ_TRACE("unLoad");
    // release deletes this object, so no member may be touched afterwards.
    release();
    return 0;
}

int YqPlugin::enable()
{
    YQ_TRACE("enable");
    startMux();
    return 0;
}

int YqPlugin::disable()
{
    YQ_TRACE("disable");
    stopMux();
    return 0;
}

int YqPlugin::setParameter(const char* parameter)
{
    YQ_TRACE("setParameter");
    if (!parameter)
        return 0;
    YQ_LOG_INFO("param: %s\\n", parameter);
    m_muxer->setOutputFn(parameter);
    return 0;
}

// Except for the version, the answer lies in one buffer owned by the instance: the next call
// overwrites it and release frees it, so callers must copy what they keep. An unknown parameter
// gives an empty string.
const char* YqPlugin::getParameter(const char* parameter)
{
    YQ_TRACE("getParameter");
    char* answer = m_answer.get();
    std::memset(answer, 0, m_answerSize);
    if (!parameter)
        return answer;
    if (startsWith(parameter, "CUR_TIME")) {
        std::snprintf(answer, m_answerSize, "%u", m_muxer->getCurTime());
    } else if (startsWith(parameter, "STATUS")) {
        std::snprintf(answer, m_answerSize, "%s", m_muxer->getStats());
    } else if (startsWith(parameter, "GET_FILE_DUR=")) {
        std::snprintf(answer, m_answerSize, "%d", mediaFileDurationMs(parameter + std::strlen("GET_FILE_DUR=")));
    } else if (startsWith(parameter, "GET_FREE_SPACE=")) {
        const uint64_t bytes = getFreeSpace(parameter + std::strlen("GET_FREE_SPACE="));
        // The shift turns bytes into whole MiB, rounded down: 5368709120 gives "5120M". A failed
        // query gives "0M".
        std::snprintf(answer, m_answerSize, "%lluM", static_cast<unsigned long long>(bytes >> 20));
    } else if (startsWith(parameter, "GET_AGORA_STATUS")) {
        std::snprintf(answer, m_answerSize, "hasVideo:%s;hasAudio:%s", m_hasVideo ? "true" : "false",
                      m_hasAudio ? "true" : "false");
    } else if (std::strcmp(parameter, "GET_VERSION") == 0) {
        return kVersion;
    } else {
        YQ_LOG_ERR("未知参数: %s\n", parameter);
    }
    return answer;
}

int YqPlugin::release()
{
    YQ_TRACE("release");
    // Held through the deletion, so createAVFramePlugin cannot build a new instance until this one
    // has joined its threads.
    std::lock_guard<std::mutex> lock(yqpLock);
    if (yqp == this)
        yqp = nullptr;
    delete this;
    return 0;
}

void YqPlugin::startMux()
{
    YQ_TRACE("startMux");
    // The pointer stays set until stopMux joins the thread, so a recording that ended by itself
    // still blocks a new start until then.
    if (m_muxThread) {
        YQ_LOG_ERR("前面的合成线程还没结束...不能开始录制..\n");
    } else {
        m_muxer->prepareRun();
        m_muxThread.reset(new std::thread([this] { m_muxer->startMuxing(); }));
    }
    if (m_dogThread) {
        YQ_LOG_ERR("前面的声网数据看门狗线程还没结束...不能开始新一个\n");
    } else {
        // Cleared before the thread exists; the true left by an earlier stopMux would end the new
        // loop at once.
        m_dogStop = false;
        m_dogThread.reset(new std::thread([this] { agoraDataDog(); }));
    }
}

void YqPlugin::stopMux()
{
    YQ_TRACE("stopMux");
    // Has to precede the join, which would otherwise wait for a recording that was never asked to
    // end.
    m_muxer->stopMuxing();
    if (m_muxThread) {
        m_muxThread->join();
        m_muxThread.reset();
    } else {
        YQ_LOG_ERR("还没开始录制，不能停止...\n");
    }
    m_dogStop = true;
    if (m_dogThread) {
        m_dogThread->join();
        m_dogThread.reset();
    }
}

// Clears both arrival flags about once a second (50 slices of 20 ms), so a true flag means a frame
// came since the last clearing. A query right after a clearing can read false although frames are
// flowing. The short slices let stopMux join within roughly 20 ms.
void YqPlugin::agoraDataDog()
{
    while (!m_dogStop) {
        m_hasAudio = false;
        m_hasVideo = false;
        for (int slice = 0; slice < 50; ++slice) {
            if (m_dogStop)
                return;
            yqSleep(20);
        }
    }
}
