// The plug-in's log file, its traces and frame dumps, and the file utilities.

#include "FrameTapTestSupport.h"
#include "OsFile.h"
#include "PluginLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sys/stat.h>
#include <thread>

using namespace frametaptest;

namespace {

// Gives each test a user data folder of its own, so its log starts empty and lines can be counted
// from zero.
class PluginLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before initLog, which sets up the log below this folder. The final 1 replaces
        // a value that is already set, such as the one from the test before.
        setenv("XDG_DATA_HOME", m_dataHome.path().c_str(), 1);
        initLog();
    }
    std::string logFile() const { return m_dataHome.path() + "/YqYavClient/log/zuDaru.log"; }
    std::string log() const { return readFile(logFile()); }
    // Lines of the log; each line starts with a line break, so the first element is empty.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        const std::string text = log();
        size_t start = 0;
        // Splits where a line break is followed by "[", because a message may itself contain line
        // breaks. The search begins one past start so that a record does not find its own
        // beginning: "\n[a]x\n\n[b]y" gives "\n[a]x\n" and "\n[b]y".
        for (size_t end; (end = text.find("\n[", start + 1)) != std::string::npos; start = end)
            result.push_back(text.substr(start, end - start));
        // The last record has no successor to end it, so it is added here. An empty log gives no
        // elements at all.
        if (!text.empty())
            result.push_back(text.substr(start));
        return result;
    }

    TempDir m_dataHome;
};

TEST_F(PluginLogTest, TheLogFolderIsMadeBelowTheUserDataFolder)
{
    EXPECT_EQ(pluginLogPath(), logFile());
    struct stat info;
    ASSERT_EQ(::stat((m_dataHome.path() + "/YqYavClient/log").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // umask can only be read by setting it, so it is set to 0 and put back at once. The folder is
    // expected to have 0755 less the mask: 0755 with a mask of 022, 0700 with 077.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
}

TEST_F(PluginLogTest, WithoutAUserFolderLinesAreDropped)
{
    unsetenv("XDG_DATA_HOME");
    // Kept so that HOME can be put back at the end, since the environment belongs to the whole
    // process. XDG_DATA_HOME needs no such care because the next SetUp sets it again.
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    unsetenv("HOME");
    initLog();
    EXPECT_EQ(pluginLogPath(), "");
    YQ_LOG_INFO("nowhere to go\n");  // must not crash or write to the current folder
    EXPECT_FALSE(os_file_exists("log/zuDaru.log"));
    setenv("HOME", home.c_str(), 1);
}

struct SizeCase {
    const char* name;
    int64_t bytes;
    // Whether a file of this size must survive the start of the log.
    bool kept;
};

class PluginLogSizeTest : public PluginLogTest, public ::testing::WithParamInterface<SizeCase> {};

// SetUp has already made the log folder, so the old file can be written straight into it. The
// inner block closes that file before initLog looks at its size.
TEST_P(PluginLogSizeTest, AFileAboveFiveMiBIsDeletedAtStart)
{
    const SizeCase c = GetParam();
    {
        std::ofstream old(logFile(), std::ios::binary);
        old << std::string(static_cast<size_t>(c.bytes), 'x');
    }
    initLog();
    YQ_LOG_INFO("after start\n");
    const std::string text = log();
    if (c.kept) {
        // A kept file must be unchanged byte for byte, with the new line appended directly after
        // it.
        ASSERT_GT(text.size(), static_cast<size_t>(c.bytes));
        EXPECT_EQ(text.substr(0, static_cast<size_t>(c.bytes)), std::string(static_cast<size_t>(c.bytes), 'x'));
        EXPECT_EQ(text[static_cast<size_t>(c.bytes)], '\n');
    } else {
        // The old file held nothing but x, so a short text without any x means that only the new
        // line is there.
        EXPECT_LT(text.size(), 200u);
        EXPECT_EQ(text.find('x'), std::string::npos);
    }
}

// The two middle cases pin the limit: a file of exactly kLogSizeLimitBytes is kept and one byte
// more is deleted.
INSTANTIATE_TEST_SUITE_P(Sizes, PluginLogSizeTest,
                         ::testing::Values(SizeCase{"sixMiB", 6 * 1024 * 1024, false},
                                           SizeCase{"oneByteOver", kLogSizeLimitBytes + 1, false},
                                           SizeCase{"exactlyFiveMiB", kLogSizeLimitBytes, true},
                                           SizeCase{"oneKiB", 1024, true}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    LogKind kind;
    const char* pattern;  // the whole line after its leading line break
};

class PluginLogShapeTest : public PluginLogTest, public ::testing::WithParamInterface<ShapeCase> {};

// The message ends in a backslash and the letter n, two characters and not a line break, and they
// must reach the file like that. Only %d is replaced, by 7.
TEST_P(PluginLogShapeTest, EachLineHasTimeTagAndQuotedMessage)
{
    writeLogLine(GetParam().kind, "someFunction", 42, "value %d\\n", 7);
    const std::string text = log();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\n');
    EXPECT_NE(text.back(), '\n');
    // regex_match has to cover the whole text, so this also proves that one call writes exactly
    // one line. Date and time fields may have one or two digits.
    const std::regex shape(std::string(R"(\n\[\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2}\])") + GetParam().pattern);
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

// A plain line carries only the time and the message; the function name and line number handed to
// writeLogLine are left out.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PluginLogShapeTest,
    ::testing::Values(ShapeCase{"info", LogKind::Info, R"(\[someFunction\(\):42\]"value 7\\n")"},
                      ShapeCase{"error", LogKind::Error, R"(\[\*\*\*\*\*ERR\*\*\*\*\* someFunction\(\):42\]"value 7\\n")"},
                      ShapeCase{"plain", LogKind::Plain, R"("value 7\\n")"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PluginLogTest, ChineseTextsAreWrittenAsGbk)
{
    // The source text is UTF-8. Each of the four characters takes two bytes in GBK, so the file
    // must hold the eight bytes below and not the twelve of UTF-8.
    YQ_LOG_ERR("未知参数: %s\n", "abc");
    const std::string text = log();
    // 未知参数 in GBK.
    EXPECT_NE(text.find("\"\xCE\xB4\xD6\xAA\xB2\xCE\xCA\xFD: abc\n\""), std::string::npos);
    EXPECT_EQ(text.find("未知参数"), std::string::npos);
}

TEST_F(PluginLogTest, BytesThatAreNotUtf8AreKeptAsTheyAre)
{
    // FF and FE can never occur in UTF-8. They must pass through unchanged while the character
    // after them is still converted, so one bad byte must not stop the conversion of the rest.
    YQ_LOG_INFO("path %s", "/tmp/\xFF\xFE-名");
    EXPECT_NE(log().find("/tmp/\xFF\xFE-\xC3\xFB"), std::string::npos);
}

TEST_F(PluginLogTest, ATraceWritesEnterAndExitWithItsCost)
{
    {
        // The constructor writes the Enter line and the destructor the Exit line, so the inner
        // block decides when the cost is taken.
        Trace trace("slowOperation", 77);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0].find("]\"[slowOperation:77]Enter ..\\n\""), std::string::npos) << all[0];
    std::smatch match;
    ASSERT_TRUE(std::regex_search(all[1], match,
                                  std::regex(R"(\]"\[slowOperation\]Exit \.\. ============>  cost time:(\d+)ms \\n"$)")))
        << all[1];
    const int cost = std::stoi(match[1]);
    // sleep_for never sleeps for less than it was asked to, which gives the lower bound. The upper
    // one leaves 300 ms for a busy machine.
    EXPECT_GE(cost, 300);
    EXPECT_LT(cost, 600);
}

TEST_F(PluginLogTest, ATraceNameIsCutTo127Bytes)
{
    const std::string longName(200, 'n');
    { Trace trace(longName.c_str(), 1); }
    // The opening bracket directly before the 127 letters shows that none are left over. Only the
    // Exit line is looked at.
    EXPECT_NE(log().find("[" + std::string(127, 'n') + "]Exit"), std::string::npos);
    EXPECT_EQ(log().find(std::string(128, 'n') + "]Exit"), std::string::npos);
}

// The dump counters live for the whole process: this is the only test that calls the dumps.
TEST_F(PluginLogTest, FrameDumpsComeOnTheFirstCallAndThenEveryPeriod)
{
    // A video dump is 14 lines and repeats after 240 calls: calls 1 and 241 write, calls 2 to 240
    // do not, so the log goes from 14 to 28 lines.
    VideoPluginFrame video{};
    video.width = 640;
    video.height = 480;
    video.yStride = 640;
    // Larger than 32 bits can hold, so the dump must print it as a 64-bit number.
    video.renderTimeMs = 1234567890123LL;
    printVideoPluginFrame(&video, "onCapture");
    std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 14u);
    EXPECT_NE(all[0].find("\"onCapture():Enter.. 1 times\\n\""), std::string::npos);
    EXPECT_NE(all[2].find("\"width:640\\n\""), std::string::npos);
    EXPECT_NE(all[11].find("\"renderTimeMs:1234567890123\\n\""), std::string::npos);
    EXPECT_NE(all[13].find("\"buffer:"), std::string::npos);
    for (int call = 2; call <= 240; ++call)
        printVideoPluginFrame(&video, "onCapture");
    EXPECT_EQ(lines().size(), 14u);
    printVideoPluginFrame(&video, "onCapture");
    all = lines();
    ASSERT_EQ(all.size(), 28u);
    EXPECT_NE(all[14].find("\"onCapture():Enter.. 241 times\\n\""), std::string::npos);

    // Audio has its own counter, which still starts at 1 after 241 video calls. A dump is 9 lines
    // with a period of 60, so calls 1 and 61 bring the log to 37 and then 46 lines.
    AudioPluginFrame audio{};
    audio.channels = 2;
    printAudioPluginFrame(&audio, "onMixed");
    all = lines();
    ASSERT_EQ(all.size(), 28u + 9u);
    EXPECT_NE(all[28].find("\"onMixed():Enter.. 1 times\\n\""), std::string::npos);
    EXPECT_NE(all[32].find("\"channels:2\\n\""), std::string::npos);
    for (int call = 2; call <= 60; ++call)
        printAudioPluginFrame(&audio, "onMixed");
    EXPECT_EQ(lines().size(), 37u);
    printAudioPluginFrame(&audio, "onMixed");
    all = lines();
    ASSERT_EQ(all.size(), 46u);
    EXPECT_NE(all[37].find("\"onMixed():Enter.. 61 times\\n\""), std::string::npos);
}

// ---- file utilities -------------------------------------------------------------------------

TEST(OsFileTest, MkdirTellsCreatedExistingAndFailed)
{
    TempDir dir;
    const std::string fresh = dir.file("fresh");
    // 0 means created, 1 means it was there already, and -1 means failure. A missing parent is a
    // failure because only the last folder of the path is made.
    EXPECT_EQ(os_mkdir(fresh.c_str()), 0);
    EXPECT_EQ(os_mkdir(fresh.c_str()), 1);
    EXPECT_EQ(os_mkdir(dir.file("no/parent").c_str()), -1);
    EXPECT_EQ(os_mkdir(""), -1);
    EXPECT_TRUE(os_file_exists(fresh.c_str()));
    EXPECT_FALSE(os_file_exists(dir.file("none").c_str()));
}

TEST(OsFileTest, SizesAndPositions)
{
    TempDir dir;
    const std::string path = dir.file("data.bin");
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(1234, 'a');
    }
    EXPECT_EQ(os_get_file_size(path.c_str()), 1234);
    // A missing file gives -1, which keeps it apart from an empty one.
    EXPECT_EQ(os_get_file_size(dir.file("missing").c_str()), -1);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(os_fseeki64(file, 100, SEEK_SET), 0);
    EXPECT_EQ(os_fgetsize(file), 1234);
    EXPECT_EQ(os_ftelli64(file), 100);  // the position is given back
    // A position before the start of the file is refused.
    EXPECT_EQ(os_fseeki64(file, -5000, SEEK_SET), -1);
    std::fclose(file);
}

TEST(OsFileTest, FreeSpaceOfAPathOrZero)
{
    TempDir dir;
    EXPECT_GT(os_get_free_disk_space(dir.path().c_str()), 0u);
    EXPECT_GT(getFreeSpace(dir.path().c_str()), 0u);
    // Failure is reported as 0, so a caller cannot tell it from a full disk.
    EXPECT_EQ(os_get_free_disk_space(dir.file("no/such/place").c_str()), 0u);
}

}  // namespace
