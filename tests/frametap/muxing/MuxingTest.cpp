// The muxer writes real files; ffprobe and ffmpeg read them back.

#include "FrameTapTestSupport.h"
#include "Muxing.h"
#include "PluginLog.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace frametaptest;

namespace {

// One recording: the muxer plus its muxing thread, as the plug-in drives them.
class Recording {
public:
    // Only a reference is kept, so the muxer must be declared before the recording and outlive it.
    explicit Recording(MUXING& muxer)
        : m_muxer(muxer)
    {
    }
    // Stopping here matters when an ASSERT leaves the test early: destroying a std::thread that is
    // still joinable ends the whole process. It also lets the tests close a recording by ending a
    // block, before they read the file.
    ~Recording() { stop(); }
    void start(const std::string& path)
    {
        m_muxer.setOutputFn(path.c_str());
        // Called on the starting thread, before the muxing thread exists, so the muxer is already
        // marked as started when start returns, however late the new thread gets to run.
        m_muxer.prepareRun();
        m_thread = std::thread([this] { m_muxer.startMuxing(); });
    }
    void stop()
    {
        // Covers a stop without a start and a second stop, as when the destructor follows an
        // explicit call.
        if (!m_thread.joinable())
            return;
        // The request must come before the join, because the muxing thread goes on waiting for
        // frames until it is told to stop.
        m_muxer.stopMuxing();
        m_thread.join();
    }

private:
    MUXING& m_muxer;
    std::thread m_thread;
};

// Offers a frame until a pool record is free (the producer itself never waits).
template <typename Frame, typename Write>
bool offer(Write write, const Frame& frame)
{
    // Gives up after 5000 tries with 1 ms between them, so a dead muxing thread fails the test
    // after some five seconds instead of hanging it. A refused frame also returns -1 and would use
    // up the whole time. Tries on a full pool count as drops in the muxer, so the drop counters
    // mean little in tests that use this helper.
    for (int attempt = 0; attempt < 5000; ++attempt) {
        if (write(&frame) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Wraps the member function in a lambda so that video and audio can share the same retry loop.
bool offerVideo(MUXING& muxer, const VideoPluginFrame& frame)
{
    return offer([&](const VideoPluginFrame* f) { return muxer.writeVideoFrame(f); }, frame);
}

bool offerAudio(MUXING& muxer, const AudioPluginFrame& frame)
{
    return offer([&](const AudioPluginFrame* f) { return muxer.writeAudioFrame(f); }, frame);
}

class MuxingTest : public ::testing::Test {
protected:
    // The folder must be set before initLog, so that each test reads a log holding only its own
    // lines.
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", m_dataHome.path().c_str(), 1);
        initLog();
    }
    std::string log() const { return readFile(pluginLogPath()); }

    TempDir m_dataHome;
    TempDir m_out;
};

// ---- video of any capture size -------------------------------------------------------------

struct VideoCase {
    const char* name;
    int width;
    int height;
    // Extra bytes at the end of each luma row; chromaPadding does the same for the two colour
    // planes. They make the stride larger than the visible width.
    int yPadding;
    int chromaPadding;
};

class MuxingVideoSizeTest : public MuxingTest, public ::testing::WithParamInterface<VideoCase> {};

// Previously planes were copied as if tightly packed at the first frame's size into a fixed
// 320x240 picture: larger frames overflowed it, padded ones came out sheared.
TEST_P(MuxingVideoSizeTest, EveryFrameIsScaledToTheEncoderPictureAndKeptToTheLast)
{
    const VideoCase c = GetParam();
    const std::string path = m_out.file("video.flv");
    const int frames = 12;
    MUXING muxer;
    {
        Recording recording(muxer);
        recording.start(path);
        RawVideoFrame raw(c.width, c.height, c.yPadding, c.chromaPadding);
        for (int i = 0; i < frames; ++i) {
            // Steps of 40 ms are 25 frames a second. The large starting value must not reach the
            // file, where the first packet is expected at 0.
            raw.frame.renderTimeMs = 1000000 + i * 40;
            ASSERT_TRUE(offerVideo(muxer, raw.frame)) << "frame " << i;
        }
        // Stop at once: the frames still queued and those inside the encoder must be written.
    }
    const Probe probe = probeFile(path);
    ASSERT_TRUE(probe.ok) << path;
    EXPECT_EQ(probe.get("format_name"), "flv");
    EXPECT_EQ(probe.stream("video", "codec_name"), "h264");
    // The encoder picture is 320 by 240 whatever the capture size, so every case expects the same
    // numbers.
    EXPECT_EQ(probe.stream("video", "width"), "320");
    EXPECT_EQ(probe.stream("video", "height"), "240");
    EXPECT_EQ(probe.stream("video", "nb_read_frames"), std::to_string(frames));

    const std::vector<double> times = videoPacketTimes(path);
    ASSERT_GE(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[0], 0.0);
    // FLV stores times in whole milliseconds, so half a millisecond is tolerance enough.
    EXPECT_NEAR(times[1], 0.040, 0.0005);

    // Left half bright, right half dark, padding never shows: rows were read by their strides.
    const std::string luma = firstLumaPlane(path);
    ASSERT_EQ(luma.size(), 320u * 240u);
    // Plain char may be signed, in which case a brightness of 200 would read as -56; the cast to
    // uint8_t prevents that.
    auto at = [&](int x, int yRow) { return static_cast<int>(static_cast<uint8_t>(luma[yRow * 320 + x])); };
    // In a picture only one or two pixels wide, scaling blends the halves into each other, so the
    // brightness check is left out there. Elsewhere column 60 lies well inside the bright half and
    // 260 well inside the dark one, and 24 levels allow for scaling and lossy coding.
    if (c.width >= 8) {
        for (int row : {10, 120, 230}) {
            EXPECT_NEAR(at(60, row), 200, 24) << "row " << row;
            EXPECT_NEAR(at(260, row), 40, 24) << "row " << row;
        }
    }
}

// Odd sizes are there for the colour planes, whose size is half the picture rounded up: 175 pixels
// need 88. The padded cases make strides that differ from the width, and onePixel is the smallest
// frame that is accepted.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MuxingVideoSizeTest,
    ::testing::Values(VideoCase{"encoderSize", 320, 240, 0, 0}, VideoCase{"vga", 640, 480, 0, 0},
                      VideoCase{"hd720", 1280, 720, 0, 0}, VideoCase{"studentCapture", 176, 132, 0, 0},
                      VideoCase{"oddSize", 175, 131, 0, 0}, VideoCase{"paddedStrides", 640, 480, 64, 32},
                      VideoCase{"oddPadded", 333, 199, 3, 5}, VideoCase{"tiny", 2, 2, 0, 0},
                      VideoCase{"onePixel", 1, 1, 0, 0}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(MuxingTest, ASizeChangeMidRecordingIsLoggedAndStillRecorded)
{
    const std::string path = m_out.file("change.flv");
    MUXING muxer;
    {
        Recording recording(muxer);
        recording.start(path);
        int64_t ms = 0;
        // Three sizes with five frames each must give 15 frames in one file. The clock runs on
        // across the changes, from 40 to 600 ms.
        for (auto [w, h] : {std::pair{320, 240}, std::pair{640, 480}, std::pair{176, 132}}) {
            RawVideoFrame raw(w, h);
            for (int i = 0; i < 5; ++i) {
                raw.frame.renderTimeMs = ms += 40;
                ASSERT_TRUE(offerVideo(muxer, raw.frame));
            }
        }
    }
    const Probe probe = probeFile(path);
    EXPECT_EQ(probe.stream("video", "nb_read_frames"), "15");
    // The log gives the first size, then the new one. The height line reads 240 : 132 although the
    // frames just before were 480 high, so each frame is compared with the first frame and not
    // with the previous one.
    EXPECT_NE(log().find("video frame width error: 320 : 640\\n"), std::string::npos);
    EXPECT_NE(log().find("video frame height error: 240 : 132\\n"), std::string::npos);
}

TEST_F(MuxingTest, RepeatedTimeStampsStillGiveRisingPacketTimes)
{
    const std::string path = m_out.file("same.flv");
    MUXING muxer;
    {
        Recording recording(muxer);
        recording.start(path);
        RawVideoFrame raw(320, 240);
        // Holds a repeated stamp (140) and one that goes back (130). Each packet must still be
        // later than the one before, and moving those two must not shift what follows: the last
        // stays at 220 - 100 = 120 ms.
        for (int64_t ms : {100, 140, 140, 130, 220}) {
            raw.frame.renderTimeMs = ms;
            ASSERT_TRUE(offerVideo(muxer, raw.frame));
        }
    }
    const std::vector<double> times = videoPacketTimes(path);
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i], times[i - 1]) << "packet " << i;
    EXPECT_NEAR(times.back(), 0.120, 0.0005);
}

// ---- bad input -----------------------------------------------------------------------------

struct BadVideoCase {
    const char* name;
    // Changes one field of a frame that is otherwise good, so each case is refused for a single
    // reason.
    void (*spoil)(VideoPluginFrame&);
};

class MuxingBadVideoTest : public MuxingTest, public ::testing::WithParamInterface<BadVideoCase> {};

TEST_P(MuxingBadVideoTest, IsRefusedWithAnErrorLineAndNeverQueued)
{
    MUXING muxer;
    RawVideoFrame raw(64, 48);
    GetParam().spoil(raw.frame);
    // No muxing thread runs here, so the check must happen in the call itself, before a pool
    // record is used.
    EXPECT_EQ(muxer.writeVideoFrame(&raw.frame), -1);
    EXPECT_EQ(muxer.readyVideoFrames(), 0u);
    EXPECT_NE(log().find("video frame not recorded"), std::string::npos);
    // A good frame afterwards is taken as the first one.
    RawVideoFrame good(64, 48);
    // The spoiled frame must leave nothing behind, neither an occupied record nor a size that
    // later frames would be compared with.
    EXPECT_EQ(muxer.writeVideoFrame(&good.frame), 0);
    EXPECT_EQ(muxer.readyVideoFrames(), 1u);
}

// The stride cases sit just past the limit for a width of 64: a luma row needs 64 bytes, so 63 is
// too short, and a colour row needs 32, so 31 is too short.
INSTANTIATE_TEST_SUITE_P(
    Frames, MuxingBadVideoTest,
    ::testing::Values(BadVideoCase{"zeroWidth", [](VideoPluginFrame& f) { f.width = 0; }},
                      BadVideoCase{"zeroHeight", [](VideoPluginFrame& f) { f.height = 0; }},
                      BadVideoCase{"negativeHeight", [](VideoPluginFrame& f) { f.height = -48; }},
                      BadVideoCase{"hugeWidth", [](VideoPluginFrame& f) { f.width = 1 << 20; }},
                      BadVideoCase{"yStrideShort", [](VideoPluginFrame& f) { f.yStride = 63; }},
                      BadVideoCase{"uStrideShort", [](VideoPluginFrame& f) { f.uStride = 31; }},
                      BadVideoCase{"vStrideNegative", [](VideoPluginFrame& f) { f.vStride = -32; }},
                      BadVideoCase{"noUPlane", [](VideoPluginFrame& f) { f.uBuffer = nullptr; }},
                      BadVideoCase{"rgbaType", [](VideoPluginFrame& f) { f.type = 2; }}),
    [](const ::testing::TestParamInfo<BadVideoCase>& info) { return std::string(info.param.name); });

struct BadAudioCase {
    const char* name;
    void (*spoil)(AudioPluginFrame&);
};

class MuxingBadAudioTest : public MuxingTest, public ::testing::WithParamInterface<BadAudioCase> {};

// The audio counterpart: the block is refused in the call and the queue stays empty.
TEST_P(MuxingBadAudioTest, IsRefusedWithAnErrorLineAndNeverQueued)
{
    MUXING muxer;
    RawAudioBlock raw(2, 1024, 44100);
    GetParam().spoil(raw.frame);
    EXPECT_EQ(muxer.writeAudioFrame(&raw.frame), -1);
    EXPECT_EQ(muxer.readyAudioFrames(), 0u);
    EXPECT_NE(log().find("audio frame not recorded"), std::string::npos);
}

// 65 channels are refused, while the tests further down record blocks with up to 16. The huge
// block asks for 16777216 samples per channel.
INSTANTIATE_TEST_SUITE_P(
    Blocks, MuxingBadAudioTest,
    ::testing::Values(BadAudioCase{"zeroChannels", [](AudioPluginFrame& f) { f.channels = 0; }},
                      BadAudioCase{"negativeChannels", [](AudioPluginFrame& f) { f.channels = -2; }},
                      BadAudioCase{"tooManyChannels", [](AudioPluginFrame& f) { f.channels = 65; }},
                      BadAudioCase{"zeroSamples", [](AudioPluginFrame& f) { f.samples = 0; }},
                      BadAudioCase{"hugeBlock", [](AudioPluginFrame& f) { f.samples = 1 << 24; }},
                      BadAudioCase{"floatSamples", [](AudioPluginFrame& f) { f.bytesPerSample = 4; }},
                      BadAudioCase{"otherType", [](AudioPluginFrame& f) { f.type = 1; }},
                      BadAudioCase{"zeroRate", [](AudioPluginFrame& f) { f.samplesPerSec = 0; }},
                      BadAudioCase{"noBuffer", [](AudioPluginFrame& f) { f.buffer = nullptr; }}),
    [](const ::testing::TestParamInfo<BadAudioCase>& info) { return std::string(info.param.name); });

// ---- audio of any shape --------------------------------------------------------------------

struct AudioCase {
    const char* name;
    int channels;
    // Counted per channel, so a block lasts samples / rate seconds however many channels it has.
    int samples;
    int rate;
    int blocks;
};

class MuxingAudioTest : public MuxingTest, public ::testing::WithParamInterface<AudioCase> {};

// Previously the layout ignored the block's channel count and a block longer than the encoder
// frame overran it.
TEST_P(MuxingAudioTest, BlocksOfAnyShapeBecomeContinuousAac)
{
    const AudioCase c = GetParam();
    const std::string path = m_out.file("audio.flv");
    // The playing time the file must reach; for shortBlocks that is 441 * 100 / 44100 = 1 second.
    const double seconds = static_cast<double>(c.samples) * c.blocks / c.rate;
    MUXING muxer;
    {
        Recording recording(muxer);
        recording.start(path);
        RawAudioBlock raw(c.channels, c.samples, c.rate);
        for (int i = 0; i < c.blocks; ++i) {
            // Worked out from the block number and not by adding up rounded steps, so the rounding
            // error never grows. Blocks of 1024 samples last 23.2 ms and get the stamps 5000,
            // 5023, 5046 and 5069.
            raw.frame.renderTimeMs = 5000 + static_cast<int64_t>(i) * c.samples * 1000 / c.rate;
            ASSERT_TRUE(offerAudio(muxer, raw.frame)) << "block " << i;
        }
        // The start of the last block counted from the first, not its end. For engineMono this is
        // 59 * 1024 * 1000 / 44100 = 1369 ms.
        const uint32_t lastMs = static_cast<uint32_t>(static_cast<int64_t>(c.blocks - 1) * c.samples * 1000 / c.rate);
        // offerAudio only queues a block, so the time arrives once the muxing thread has taken the
        // last one. The check must stay inside this block, because stopping sets the time back to
        // 0.
        EXPECT_TRUE(waitFor([&] { return muxer.getCurTime() == lastMs; })) << muxer.getCurTime();
    }
    EXPECT_EQ(muxer.getCurTime(), 0u);
    const Probe probe = probeFile(path);
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.stream("audio", "codec_name"), "aac");
    // The file is always mono at 44100 Hz, so inputs with other rates or channel counts have to be
    // converted.
    EXPECT_EQ(probe.stream("audio", "sample_rate"), "44100");
    EXPECT_EQ(probe.stream("audio", "channels"), "1");
    // Every sample made it into the file: whole AAC frames of 1024 samples, the last one partly.
    const int packets = std::atoi(probe.stream("audio", "nb_read_frames").c_str());
    // For shortBlocks 44100 / 1024 is 43.07, so at least 44 packets are needed to hold every
    // sample. Up to two more are allowed, since an AAC encoder adds some of its own at the start
    // and end.
    const double expectedPackets = std::ceil(seconds * 44100 / 1024);
    EXPECT_GE(packets, expectedPackets);
    EXPECT_LE(packets, expectedPackets + 2);
    EXPECT_NEAR(probe.number("duration"), seconds, 0.06);
}

// Previously the audio stamps counted the samples written, so every dropped block moved all
// later audio earlier against the video; the audio also started at 0 while the video started
// at its blocks' clock.
TEST_F(MuxingTest, DroppedAudioBlocksDoNotMoveLaterAudioAgainstVideo)
{
    const std::string path = m_out.file("dropped.mp4");
    // The length of one AAC frame, about 23.2 ms, used below as the tolerance for lining up audio
    // with video.
    const double audioFrame = 1024.0 / 44100;
    const int videoFrames = 75;  // three seconds at 25 fps
    MUXING muxer;
    {
        Recording recording(muxer);
        recording.start(path);
        RawVideoFrame video(320, 240);
        RawAudioBlock audio(2, 1024, 44100);
        int block = 0;
        for (int i = 0; i < videoFrames; ++i) {
            video.frame.renderTimeMs = 70000 + i * 40;
            ASSERT_TRUE(offerVideo(muxer, video.frame));
            // Sends the audio that starts before the current picture ends, so both streams advance
            // together as in a live recording. With the first picture go blocks 0 and 1 (0 and 23
            // ms); block 2 at 46 ms waits for the next.
            for (; block * 1024 * 1000 / 44100 < (i + 1) * 40; ++block) {
                // Blocks 20..34 (a third of a second) and 60 never reach the muxer.
                if ((block >= 20 && block < 35) || block == 60)
                    continue;
                // The stamp follows the block number even after skipped blocks, so it is the only
                // trace the muxer gets of the missing time.
                audio.frame.renderTimeMs = 70000 + static_cast<int64_t>(block) * 1024 * 1000 / 44100;
                ASSERT_TRUE(offerAudio(muxer, audio.frame));
            }
        }
    }
    const std::vector<double> videoStarts = packetTimes(path, "v:0");
    const std::vector<double> audioStarts = packetTimes(path, "a:0");
    // The last argument asks for the end of each packet instead of its start.
    const std::vector<double> audioEnds = packetTimes(path, "a:0", true);
    ASSERT_EQ(videoStarts.size(), static_cast<size_t>(videoFrames));
    ASSERT_FALSE(audioStarts.empty());
    // Packets may be stored in a different order from the one in which they are shown, so the
    // first and last times are searched for and not read from the ends of the list.
    const double videoFirst = *std::min_element(videoStarts.begin(), videoStarts.end());
    // The last picture starts at 74 * 40 = 2960 ms and is shown for 40 ms, which gives 3 seconds.
    // Audio that had closed up over the 16 missing blocks would end about 0.37 s too early and
    // fail the check below.
    const double videoEnd = *std::max_element(videoStarts.begin(), videoStarts.end()) + 0.040;
    const double audioFirst = *std::min_element(audioStarts.begin(), audioStarts.end());
    const double audioEnd = *std::max_element(audioEnds.begin(), audioEnds.end());
    // The AAC encoder's priming frame starts one frame before the first sample.
    EXPECT_NEAR(audioFirst + audioFrame, videoFirst, audioFrame) << "audio starts at " << audioFirst << " s, video at " << videoFirst;
    EXPECT_NEAR(audioEnd, videoEnd, audioFrame) << "audio ends at " << audioEnd << " s, video at " << videoEnd;
    // The gap stays a gap: no packet covers the time of the missing blocks.
    const double gapFrom = 20 * audioFrame + 2 * audioFrame;  // priming, and the padded last frame before it
    // Times are measured from the priming frame, so the sound of block 35 starts at 36 frames.
    // Nothing may start between 22 and 35 frames, about 0.51 to 0.81 s. The single missing block
    // 60 is too short for this check.
    const double gapTo = 35 * audioFrame;
    for (size_t i = 0; i < audioStarts.size(); ++i)
        EXPECT_FALSE(audioStarts[i] - audioFirst > gapFrom && audioStarts[i] - audioFirst < gapTo)
            << "a packet at " << audioStarts[i] - audioFirst << " s";
}

// The encoder takes 1024 samples at a time, so the shapes include blocks that fit exactly, shorter
// ones that must be collected and one of 4096 that must be split. The 48000 and 16000 Hz cases
// send blocks of 10 ms and also need resampling.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MuxingAudioTest,
    ::testing::Values(AudioCase{"engineMono", 1, 1024, 44100, 60}, AudioCase{"engineStereo", 2, 1024, 44100, 60},
                      AudioCase{"threeChannels", 3, 1024, 44100, 30}, AudioCase{"surround51", 6, 1024, 44100, 30},
                      AudioCase{"eightChannels", 8, 1024, 44100, 30},
                      AudioCase{"sixteenChannels", 16, 1024, 44100, 30},
                      AudioCase{"shortBlocks", 2, 441, 44100, 100}, AudioCase{"longBlocks", 1, 4096, 44100, 15},
                      AudioCase{"rate48k", 2, 480, 48000, 100}, AudioCase{"rate16k", 1, 160, 16000, 100}),
    [](const ::testing::TestParamInfo<AudioCase>& info) { return std::string(info.param.name); });

TEST_F(MuxingTest, CurrentTimeFollowsFiveSecondsOfMixedAudio)
{
    MUXING muxer;
    // Declared after the muxer and so destroyed before it, which means the thread has been joined
    // by the time the muxer goes away.
    Recording recording(muxer);
    recording.start(m_out.file("five.flv"));
    // Before the first block the time is 0, not some value left over or taken from a clock.
    EXPECT_EQ(muxer.getCurTime(), 0u);
    RawAudioBlock raw(1, 1024, 44100);
    // 5 * 44100 / 1024 is 215 in whole numbers, so 216 blocks are sent. The last has number 215
    // and starts at 4992 ms, which lies between the bounds below. The 777000 of the first stamp
    // must not show.
    const int blocks = 5 * 44100 / 1024 + 1;
    for (int i = 0; i < blocks; ++i) {
        raw.frame.renderTimeMs = 777000 + static_cast<int64_t>(i) * 1024 * 1000 / 44100;
        ASSERT_TRUE(offerAudio(muxer, raw.frame));
    }
    EXPECT_TRUE(waitFor([&] { return muxer.getCurTime() >= 4990; })) << muxer.getCurTime();
    EXPECT_LE(muxer.getCurTime(), 5010u);
}

// ---- audio and video together, containers ---------------------------------------------------

struct ContainerCase {
    const char* name;
    const char* extension;
    const char* format;
    // Tells whether the container can take the sound next to the video; if not, the file must
    // still be recorded with the video alone.
    bool hasAudio;
};

class MuxingContainerTest : public MuxingTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(MuxingContainerTest, TheExtensionChoosesTheContainer)
{
    const ContainerCase c = GetParam();
    const std::string path = m_out.file(std::string("both") + c.extension);
    const int videoFrames = 25;  // one second at 25 fps, with one second of audio
    MUXING muxer;
    {
        Recording recording(muxer);
        recording.start(path);
        RawVideoFrame video(640, 480);
        RawAudioBlock audio(2, 1024, 44100);
        int block = 0;
        for (int i = 0; i < videoFrames; ++i) {
            video.frame.renderTimeMs = 50000 + i * 40;
            ASSERT_TRUE(offerVideo(muxer, video.frame));
            // Audio is sent up to the end of the current picture, so neither stream runs far ahead
            // of the other.
            for (; block * 1024 * 1000 / 44100 < (i + 1) * 40; ++block) {
                audio.frame.renderTimeMs = 50000 + block * 1024 * 1000 / 44100;
                // With no audio stream nothing empties the audio pool. offerAudio would then retry
                // for seconds on each block and fail, so here the block is offered once and the
                // result ignored.
                if (c.hasAudio)
                    ASSERT_TRUE(offerAudio(muxer, audio.frame));
                else
                    muxer.writeAudioFrame(&audio.frame);  // nobody takes them: the pool fills, then drops
            }
        }
    }
    const Probe probe = probeFile(path);
    ASSERT_TRUE(probe.ok) << path;
    // ffprobe names the reader it used and not the extension, which is why an mp4 file reports the
    // whole mov family.
    EXPECT_EQ(probe.get("format_name"), c.format);
    EXPECT_EQ(probe.stream("video", "codec_name"), "h264");
    EXPECT_EQ(probe.stream("video", "nb_read_frames"), std::to_string(videoFrames));
    if (c.hasAudio) {
        EXPECT_EQ(probe.streamCount(), 2);
        EXPECT_EQ(probe.stream("audio", "codec_name"), "aac");
        EXPECT_NEAR(probe.number("duration"), 1.0, 0.1);
    } else {
        // The audio stream must be absent altogether, not present and empty, and the log must say
        // why.
        EXPECT_EQ(probe.streamCount(), 1);
        EXPECT_NE(log().find("cannot hold both streams"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, MuxingContainerTest,
    ::testing::Values(ContainerCase{"flv", ".flv", "flv", true},
                      ContainerCase{"mp4", ".mp4", "mov,mp4,m4a,3gp,3g2,mj2", true},
                      ContainerCase{"matroska", ".mkv", "matroska,webm", true},
                      // FFmpeg's MPEG program stream cannot carry AAC: the video is kept.
                      ContainerCase{"unknownIsMpeg", ".xyz", "mpeg", false}),
    [](const ::testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

// ---- pools, paths and states ---------------------------------------------------------------

// Previously a full pool made the capture thread sleep until a record came free, forever when
// the muxing thread had died.
TEST_F(MuxingTest, WithoutAConsumerTenFramesAreQueuedAndTheEleventhIsDroppedAtOnce)
{
    MUXING muxer;
    RawVideoFrame video(320, 240);
    RawAudioBlock audio(1, 1024, 44100);
    // No muxing thread runs, so records are taken and never given back. Video and audio have
    // separate pools: filling one leaves room in the other.
    for (int i = 0; i < MUXING::kPoolSize; ++i) {
        EXPECT_EQ(muxer.writeVideoFrame(&video.frame), 0) << i;
        EXPECT_EQ(muxer.writeAudioFrame(&audio.frame), 0) << i;
    }
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(muxer.writeVideoFrame(&video.frame), -1);
    EXPECT_EQ(muxer.writeAudioFrame(&audio.frame), -1);
    // 50 ms for two calls leaves no room for waiting until a record comes free, which would hold
    // up the capture thread.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    // The literal 10 is deliberate in its effect: a change of kPoolSize makes this test fail and
    // shows that the depth of the queue is a fixed rule.
    EXPECT_EQ(muxer.readyVideoFrames(), 10u);
    EXPECT_EQ(muxer.readyAudioFrames(), 10u);
    EXPECT_EQ(muxer.droppedVideoFrames(), 1u);
    EXPECT_EQ(muxer.droppedAudioFrames(), 1u);
    EXPECT_NE(log().find("No empty video buf, frame dropped"), std::string::npos);
}

TEST_F(MuxingTest, ASecondPathIsRefusedUntilTheRecordingStops)
{
    MUXING muxer;
    const std::string first = m_out.file("first.flv"), second = m_out.file("second.flv");
    muxer.setOutputFn(first.c_str());
    muxer.setOutputFn(second.c_str());
    // The log is written in GBK, so the expected Chinese words are converted before they are
    // searched for. The path named is the one that stays in force.
    EXPECT_NE(log().find(gbk("已经设置输出文件名为: ") + first + gbk(" 不能再设置了\\n")), std::string::npos);
    {
        Recording recording(muxer);
        recording.start(first);  // the path is already set: this call is refused too
        RawVideoFrame raw(320, 240);
        ASSERT_TRUE(offerVideo(muxer, raw.frame));
    }
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));

    // After the stop a new path is taken.
    {
        // The destructor of the first recording stopped the muxer, and that stop released the
        // path. The same muxer can therefore be used for another file.
        Recording recording(muxer);
        recording.start(second);
        RawVideoFrame raw(320, 240);
        ASSERT_TRUE(offerVideo(muxer, raw.frame));
    }
    // A single frame must come out again, although an encoder may hold frames back until it is
    // flushed at the end.
    EXPECT_EQ(probeFile(second).stream("video", "nb_read_frames"), "1");
}

// Previously "pipe:1.flv" went to standard output through FFmpeg's pipe protocol.
TEST_F(MuxingTest, APathThatLooksLikeAUrlIsStillALocalFile)
{
    const std::filesystem::path here = std::filesystem::current_path();
    // A bare name is needed here: with a folder in front, the text would not begin with what looks
    // like a protocol. The current folder belongs to the whole process, so the old one is
    // remembered above.
    std::filesystem::current_path(m_out.path());
    MUXING muxer;
    {
        Recording recording(muxer);
        recording.start("pipe:1.flv");
        RawVideoFrame raw(320, 240);
        for (int i = 0; i < 3; ++i) {
            raw.frame.renderTimeMs = i * 40;
            ASSERT_TRUE(offerVideo(muxer, raw.frame));
        }
    }
    // Put back only after the recording has ended, because the muxing thread opens the relative
    // name in its own time.
    std::filesystem::current_path(here);
    EXPECT_EQ(probeFile(m_out.file("pipe:1.flv")).stream("video", "nb_read_frames"), "3");
}

TEST_F(MuxingTest, AnOverlongPathIsRefusedNotCut)
{
    MUXING muxer;
    const std::string tooLong = m_out.path() + "/" + std::string(600, 'a') + ".flv";
    // Cutting the path to fit would record into a file that nobody asked for, so it must be
    // refused as a whole.
    muxer.setOutputFn(tooLong.c_str());
    const std::string good = m_out.file("good.flv");
    // A muxer takes one path per recording. Had any part of the long path been stored, this call
    // would be refused and good.flv would never appear.
    muxer.setOutputFn(good.c_str());  // accepted: nothing was stored before
    {
        Recording recording(muxer);
        recording.start(good);
        RawVideoFrame raw(320, 240);
        ASSERT_TRUE(offerVideo(muxer, raw.frame));
    }
    EXPECT_EQ(probeFile(good).stream("video", "nb_read_frames"), "1");
    EXPECT_NE(log().find("output path too long"), std::string::npos);
}

TEST_F(MuxingTest, StatusFollowsTheRecording)
{
    MUXING muxer;
    EXPECT_STREQ(muxer.getStats(), "UNDEFINE");
    // Needed before the thread is created: the check two lines below may run before the new thread
    // has done anything, and START must already show.
    muxer.prepareRun();
    std::thread thread([&] { muxer.startMuxing(); });
    EXPECT_STREQ(muxer.getStats(), "START");  // waiting for a path
    // Long enough for the thread to look for a path and find none. It must go on waiting, not give
    // up or fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_STREQ(muxer.getStats(), "START");
    const std::string path = m_out.file("status.flv");
    muxer.setOutputFn(path.c_str());
    // The thread notices the path in its own time, so the change is awaited and not read at once.
    EXPECT_TRUE(waitFor([&] { return std::string(muxer.getStats()) == "RECORDING"; }));
    muxer.stopMuxing();
    thread.join();
    // Stopping returns the muxer to the state it had when new, so the same object can be started
    // again.
    EXPECT_STREQ(muxer.getStats(), "UNDEFINE");
    EXPECT_NE(log().find("Wait to set output filename..\n"), std::string::npos);
}

TEST_F(MuxingTest, StopWithoutAThreadReturnsAtOnce)
{
    MUXING muxer;
    const auto before = std::chrono::steady_clock::now();
    // With no run prepared there is no thread that could ever report its end, so waiting for one
    // would never finish.
    muxer.stopMuxing();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    EXPECT_STREQ(muxer.getStats(), "UNDEFINE");
}

// Previously a file that could not be opened left the status at "START", as if waiting.
TEST_F(MuxingTest, AFileThatCannotBeOpenedEndsTheThreadAsStopped)
{
    MUXING muxer;
    // The folders do not exist and the muxer does not make them, so opening the file fails.
    const std::string path = m_out.path() + "/missing/folder/out.flv";
    muxer.setOutputFn(path.c_str());
    muxer.prepareRun();
    std::thread thread([&] { muxer.startMuxing(); });
    // There is no stopMuxing before this join, so the test would hang here if the thread kept
    // waiting after the failure.
    thread.join();  // ends by itself
    // STOPPED lets a caller tell a run that ended by itself from one that still waits for a path.
    // It lasts until stopMuxing, which brings back UNDEFINE.
    EXPECT_STREQ(muxer.getStats(), "STOPPED");
    EXPECT_NE(log().find("Could not open '" + path + "'"), std::string::npos);
    // Frames offered afterwards fill the pool and are then dropped, never waited for.
    RawVideoFrame raw(320, 240);
    // The pool has ten records and nobody empties it: ten of the twelve frames are queued and the
    // last two are counted as dropped.
    for (int i = 0; i < 12; ++i)
        muxer.writeVideoFrame(&raw.frame);
    EXPECT_EQ(muxer.droppedVideoFrames(), 2u);
    muxer.stopMuxing();
    EXPECT_STREQ(muxer.getStats(), "UNDEFINE");
}

}  // namespace
