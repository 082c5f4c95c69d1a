// libframeTap through its one exported factory, as the real-time library uses it.

#include "AVFramePlugin.h"
#include "FrameTapTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>

using namespace frametaptest;

namespace {

// Each test gets a fresh plugin and a log of its own. gtest builds a new fixture for every test,
// so the log starts empty and the tests can assert exact counts of a message in it.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable has to be set before the factory runs, since creating the plugin already
        // makes the log folder below this path and writes the first lines.
        setenv("XDG_DATA_HOME", m_dataHome.path().c_str(), 1);
        m_plugin = createAVFramePlugin();
        ASSERT_NE(m_plugin, nullptr);
    }
    void TearDown() override
    {
        // Null after a failed SetUp, which gtest still follows with TearDown, and after the test
        // that unloads the plugin itself.
        if (m_plugin)
            m_plugin->release();
    }
    std::string log() const { return readFile(m_dataHome.path() + "/YqYavClient/log/zuDaru.log"); }
    // The std::string is built straight from the returned pointer, so getParameter must return a
    // string even for an unknown query; a null pointer here would be undefined behaviour.
    std::string answer(const std::string& query) { return m_plugin->getParameter(query.c_str()); }
    size_t count(const std::string& text) const
    {
        const std::string all = log();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++n;
        return n;
    }

    // Members are destroyed after TearDown, so both folders still exist while the plugin is being
    // released.
    TempDir m_dataHome;
    TempDir m_out;
    IAVFramePlugin* m_plugin = nullptr;
};

TEST_F(PluginTest, TheFactoryHandsOutOneObjectUntilItIsReleased)
{
    EXPECT_EQ(createAVFramePlugin(), m_plugin);
    EXPECT_EQ(createAVFramePlugin(), m_plugin);
    EXPECT_EQ(count("\"[YqPlugin:"), 1u);
    // The factory calls are not counted as references: after three of them a single release runs
    // the destructor, and the next call builds a new object.
    m_plugin->release();
    EXPECT_EQ(count("\"[~YqPlugin]Exit"), 1u);
    m_plugin = createAVFramePlugin();
    ASSERT_NE(m_plugin, nullptr);
    EXPECT_EQ(count("\"[YqPlugin:"), 2u);  // a fresh object
    EXPECT_EQ(answer("STATUS"), "UNDEFINE");
}

TEST_F(PluginTest, CreatingThePluginMakesItsLogFolderAndTracesTheCall)
{
    EXPECT_TRUE(std::filesystem::is_directory(m_dataHome.path() + "/YqYavClient/log"));
    EXPECT_NE(log().find("\"[createAVFramePlugin:"), std::string::npos);
    EXPECT_NE(log().find("\"[createAVFramePlugin]Exit .. ============>  cost time:"), std::string::npos);
}

struct QueryCase {
    const char* name;
    const char* query;
    // Has to match the whole answer, since regex_match does not search inside it; an empty pattern
    // therefore accepts only an empty answer.
    const char* answerPattern;
    bool logsUnknown;
};

class PluginQueryTest : public PluginTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(PluginQueryTest, AnswersBeforeAnyRecording)
{
    const QueryCase c = GetParam();
    const std::string text = answer(c.query);
    EXPECT_TRUE(std::regex_match(text, std::regex(c.answerPattern))) << c.query << " -> '" << text << "'";
    EXPECT_EQ(log().find(gbk("未知参数: ") + c.query + "\n") != std::string::npos, c.logsUnknown);
}

// The version query must match exactly, whereas STATUS also matches as a prefix: STATUS_OF_ALL is
// answered like STATUS. A missing file and a folder both have the duration -1, while a missing
// folder has 0M free. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Queries, PluginQueryTest,
    ::testing::Values(QueryCase{"version", "GET_VERSION", "ai_1\\.1\\.1", false},
                      QueryCase{"versionWithTail", "GET_VERSIONx", "", true},
                      QueryCase{"unknown", "SOMETHING", "", true}, QueryCase{"empty", "", "", true},
                      QueryCase{"status", "STATUS", "UNDEFINE", false},
                      QueryCase{"statusByPrefix", "STATUS_OF_ALL", "UNDEFINE", false},
                      QueryCase{"curTime", "CUR_TIME", "0", false},
                      QueryCase{"agoraStatus", "GET_AGORA_STATUS", "hasVideo:false;hasAudio:false", false},
                      QueryCase{"freeSpaceOfRoot", "GET_FREE_SPACE=/", "[1-9][0-9]*M", false},
                      QueryCase{"freeSpaceOfNothing", "GET_FREE_SPACE=/no/such/folder", "0M", false},
                      QueryCase{"durationOfNothing", "GET_FILE_DUR=/no/such/file.flv", "-1", false},
                      QueryCase{"durationOfAFolder", "GET_FILE_DUR=/", "-1", false}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST_F(PluginTest, ARecordingThroughTheProtocol)
{
    const std::string path = m_out.file("lesson.flv");
    EXPECT_EQ(m_plugin->setParameter(path.c_str()), 0);
    EXPECT_NE(log().find("\"param: " + path + "\\n\""), std::string::npos);
    EXPECT_EQ(m_plugin->enable(), 0);
    EXPECT_TRUE(waitFor([&] { return answer("STATUS") == "RECORDING"; }, 3000));

    // Two seconds at the engine's pace: 25 video frames and 43 audio blocks per second.
    RawVideoFrame video(640, 480, 32, 16);
    RawAudioBlock audio(1, 1024, 44100);
    const auto start = std::chrono::steady_clock::now();
    int blocks = 0;
    bool sawBoth = false;
    for (int frame = 0; frame < 50; ++frame) {
        // The times start far from zero, yet CUR_TIME and the file's duration are expected near
        // two seconds, so a recording has to count from its own beginning and not take these times
        // as they are.
        video.frame.renderTimeMs = 900000 + frame * 40;
        EXPECT_TRUE(m_plugin->onPluginCaptureVideoFrame(&video.frame));
        // Sends the audio blocks that begin before this video frame ends. Block n begins at n *
        // 1024 * 1000 / 44100 ms in whole numbers: 0, 23, 46. Frame 0 ends at 40, so it gets two
        // blocks; by the end of frame 49 blocks 0 to 86 have gone out, the last at 1996 ms.
        for (; blocks * 1024 * 1000 / 44100 < (frame + 1) * 40; ++blocks) {
            audio.frame.renderTimeMs = 900000 + blocks * 1024 * 1000 / 44100;
            EXPECT_TRUE(m_plugin->onPluginMixedAudioFrame(&audio.frame));
        }
        // The watchdog may clear the flags between a frame and the query, but not every time.
        sawBoth |= answer("GET_AGORA_STATUS") == "hasVideo:true;hasAudio:true";
        // Waiting for a point counted from the start, not for a fixed 40 ms, keeps the time spent
        // in the calls from adding up over 50 frames.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(40 * (frame + 1)));
    }
    EXPECT_TRUE(sawBoth);
    // Must be read before disable, after which the answer is 0. The last video frame is at 1960 ms
    // and the last audio block at 1996 ms, which fits the upper limit of 2000.
    const int curTime = std::stoi(answer("CUR_TIME"));
    EXPECT_GT(curTime, 1800);
    EXPECT_LE(curTime, 2000);

    EXPECT_EQ(m_plugin->disable(), 0);
    EXPECT_EQ(answer("STATUS"), "UNDEFINE");
    EXPECT_EQ(answer("CUR_TIME"), "0");

    const Probe probe = probeFile(path);
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.get("format_name"), "flv");
    EXPECT_EQ(probe.stream("video", "codec_name"), "h264");
    EXPECT_EQ(probe.stream("audio", "codec_name"), "aac");
    EXPECT_EQ(probe.stream("video", "nb_read_frames"), "50");
    EXPECT_NEAR(probe.number("duration"), 2.0, 0.1);
    const int durationMs = std::stoi(answer("GET_FILE_DUR=" + path));
    EXPECT_NEAR(durationMs, probe.number("duration") * 1000, 2);

    // A path is a local file, never a URL of another protocol.
    EXPECT_EQ(answer("GET_FILE_DUR=concat:" + path + "|" + path), "-1");
    std::filesystem::copy_file(path, m_out.file("take:1.flv"));
    const std::filesystem::path here = std::filesystem::current_path();
    // The name must be given relative to its folder, because only then does it begin with what
    // looks like a protocol, "take:". The working folder belongs to the whole process, so it is
    // put back before the fixture goes away.
    std::filesystem::current_path(m_out.path());
    EXPECT_EQ(answer("GET_FILE_DUR=take:1.flv"), std::to_string(durationMs));
    std::filesystem::current_path(here);

    // The path was used up: the next recording takes a new one.
    const std::string second = m_out.file("second.flv");
    m_plugin->setParameter(second.c_str());
    EXPECT_EQ(log().find(gbk("不能再设置了")), std::string::npos);
    m_plugin->enable();
    // These frames go in without waiting for RECORDING, and their times start again at 0, below
    // those of the first recording. All three must still reach the file, so frames that arrive
    // while the recording starts up have to be kept.
    for (int frame = 0; frame < 3; ++frame) {
        video.frame.renderTimeMs = frame * 40;
        EXPECT_TRUE(m_plugin->onPluginCaptureVideoFrame(&video.frame));
    }
    EXPECT_TRUE(waitFor([&] { return answer("STATUS") == "RECORDING"; }, 3000));
    m_plugin->disable();
    EXPECT_EQ(probeFile(second).stream("video", "nb_read_frames"), "3");
}

TEST_F(PluginTest, TheWatchdogForgetsFramesAboutASecondAfterTheyStop)
{
    m_plugin->enable();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // past the watchdog's first clear
    RawVideoFrame video(320, 240);
    m_plugin->onPluginCaptureVideoFrame(&video.frame);
    EXPECT_EQ(answer("GET_AGORA_STATUS"), "hasVideo:true;hasAudio:false");
    const auto since = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitFor([&] { return answer("GET_AGORA_STATUS") == "hasVideo:false;hasAudio:false"; }, 2500));
    EXPECT_LE(std::chrono::steady_clock::now() - since, std::chrono::milliseconds(1800));
    RawAudioBlock audio(2, 1024, 44100);
    m_plugin->onPluginMixedAudioFrame(&audio.frame);
    EXPECT_EQ(answer("GET_AGORA_STATUS"), "hasVideo:false;hasAudio:true");
    const auto before = std::chrono::steady_clock::now();
    m_plugin->disable();  // ends the watchdog within its 20 ms step
    // Well below the second or so between two clears, so a disable that waited out a whole period
    // would be likely to fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(600));
}

TEST_F(PluginTest, EnableTwiceStartsNothingMore)
{
    EXPECT_EQ(m_plugin->enable(), 0);
    EXPECT_EQ(m_plugin->enable(), 0);
    // The refusal of the second call shows only in the log: enable returns 0 both times.
    EXPECT_EQ(count(gbk("前面的合成线程还没结束...不能开始录制..\n")), 1u);
    EXPECT_EQ(count(gbk("前面的声网数据看门狗线程还没结束...不能开始新一个\n")), 1u);
    EXPECT_EQ(answer("STATUS"), "START");
    EXPECT_EQ(m_plugin->disable(), 0);
    EXPECT_EQ(count(gbk("还没开始录制，不能停止...\n")), 0u);
}

TEST_F(PluginTest, DisableWithoutARecordingOnlyLogs)
{
    EXPECT_EQ(m_plugin->disable(), 0);
    EXPECT_EQ(count(gbk("还没开始录制，不能停止...\n")), 1u);
    EXPECT_EQ(answer("STATUS"), "UNDEFINE");
}

// Previously a full pool made the engine's thread wait in 100 ms steps, forever when nothing
// consumed.
TEST_F(PluginTest, FramesWithNobodyConsumingNeverBlockTheCaller)
{
    RawVideoFrame video(1280, 720);
    RawAudioBlock audio(2, 1024, 44100);
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(m_plugin->onPluginCaptureVideoFrame(&video.frame));
        EXPECT_TRUE(m_plugin->onPluginMixedAudioFrame(&audio.frame));
    }
    // Ten waits of 100 ms would already use up this limit, and the loop makes 200 calls.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
}

TEST_F(PluginTest, EveryCallbackTakesAnyFrame)
{
    RawVideoFrame bad(0, 0);
    bad.frame.yStride = -5;
    RawAudioBlock noChannels(0, 1024, 44100);
    RawVideoFrame odd(33, 17);
    RawAudioBlock many(12, 333, 22050);
    // The cast gives the three entries one type; with a bare nullptr the list's type could not be
    // deduced.
    for (VideoPluginFrame* frame : {&bad.frame, &odd.frame, static_cast<VideoPluginFrame*>(nullptr)}) {
        EXPECT_TRUE(m_plugin->onPluginCaptureVideoFrame(frame));
        EXPECT_TRUE(m_plugin->onPluginRenderVideoFrame(7, frame));
    }
    for (AudioPluginFrame* frame : {&noChannels.frame, &many.frame, static_cast<AudioPluginFrame*>(nullptr)}) {
        EXPECT_TRUE(m_plugin->onPluginMixedAudioFrame(frame));
        EXPECT_TRUE(m_plugin->onPluginRecordAudioFrame(frame));
        EXPECT_TRUE(m_plugin->onPluginPlaybackAudioFrame(frame));
        EXPECT_TRUE(m_plugin->onPluginPlaybackAudioFrameBeforeMixing(7, frame));
    }
    EXPECT_EQ(m_plugin->load("/anything"), 0);
    EXPECT_EQ(m_plugin->setParameter(nullptr), 0);
    EXPECT_STREQ(m_plugin->getParameter(nullptr), "");
}

TEST_F(PluginTest, UnLoadReleasesTheObject)
{
    EXPECT_EQ(m_plugin->unLoad(), 0);
    // The object is gone; without this, TearDown would release it a second time.
    m_plugin = nullptr;
    EXPECT_EQ(count("\"[~YqPlugin]Exit"), 1u);
    // The destructor's own stop finds no recording, as after a disable.
    EXPECT_EQ(count(gbk("还没开始录制，不能停止...\n")), 1u);
}

}  // namespace
