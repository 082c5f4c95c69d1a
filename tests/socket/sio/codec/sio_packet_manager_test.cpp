// Packet manager: reassembly of binary packets, encode callbacks and the receive log.
#include "internal/sio_packet.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

using sio::message;
using sio::packet;
using sio::packet_manager;

namespace {

std::mutex logMutex;
QStringList capturedLog;

void captureMessages(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    capturedLog << text;
}

class PacketManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        capturedLog.clear();
        // Frame lines are debug lines, off by default.
        QLoggingCategory::setFilterRules(QStringLiteral("yq.sio.debug=true"));
        previous = qInstallMessageHandler(captureMessages);
        manager.set_decode_callback([this](const packet &p) {
            decoded.push_back({p.get_frame(), p.get_nsp(), p.get_pack_id(), p.get_message()});
        });
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }

    QStringList receivedLines() const
    {
        QStringList lines;
        for (const QString &line : capturedLog)
            if (line.contains(QLatin1String("received data")))
                lines << line;
        return lines;
    }

    struct Decoded
    {
        int frame;
        std::string nsp;
        int id;
        message::ptr msg;
    };
    QtMessageHandler previous = nullptr;
    packet_manager manager;
    std::vector<Decoded> decoded;
};

TEST_F(PacketManager, TextFramesAreDeliveredAtOnce)
{
    manager.put_payload("3");
    manager.put_payload("42[\"a\",1]");
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].frame, packet::frame_pong);
    EXPECT_EQ(decoded[1].msg->get_vector().size(), 2u);
}

TEST_F(PacketManager, BinaryEventWaitsForItsAttachments)
{
    manager.put_payload("452-[\"up\",{\"_placeholder\":true,\"num\":0},{\"_placeholder\":true,\"num\":1}]");
    EXPECT_TRUE(decoded.empty());
    // Other text frames pass meanwhile without disturbing the waiting packet.
    manager.put_payload("3");
    ASSERT_EQ(decoded.size(), 1u);
    manager.put_payload(std::string("\x04" "one", 4));
    EXPECT_EQ(decoded.size(), 1u);
    manager.put_payload(std::string("\x04" "two", 4));
    ASSERT_EQ(decoded.size(), 2u);
    const auto &v = decoded[1].msg->get_vector();
    EXPECT_EQ(*v[1]->get_binary(), "one");
    EXPECT_EQ(*v[2]->get_binary(), "two");
    EXPECT_FALSE(manager.has_partial_packet());
}

TEST_F(PacketManager, SecondBinaryHeaderReplacesFirst)
{
    manager.put_payload("451-[\"first\",{\"_placeholder\":true,\"num\":0}]");
    manager.put_payload("451-[\"second\",{\"_placeholder\":true,\"num\":0}]");
    manager.put_payload(std::string("\x04" "x", 2));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].msg->get_vector()[0]->get_string(), "second");
}

TEST_F(PacketManager, StrayBinaryFramesAndResetDropWithoutDelivery)
{
    manager.put_payload(std::string("\x04" "stray", 6));
    manager.put_payload("451-[\"up\",{\"_placeholder\":true,\"num\":0}]");
    manager.reset();
    manager.put_payload(std::string("\x04" "late", 5));
    EXPECT_TRUE(decoded.empty());
}

TEST_F(PacketManager, MalformedFramesAreDroppedWithALogLine)
{
    manager.put_payload("45x-[\"up\"]");
    manager.put_payload("");
    EXPECT_TRUE(decoded.empty());
    EXPECT_GE(capturedLog.filter(QStringLiteral("malformed")).size(), 2);
}

// A placeholder that names no attachment would leave an empty pointer in the tree for a handler
// to dereference: the packet is dropped whole, and the next one is read as usual.
class BadPlaceholder : public PacketManager, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(BadPlaceholder, DropsThePacketWhole)
{
    const std::string header = GetParam();
    manager.put_payload(header);
    if (manager.has_partial_packet())
        manager.put_payload(std::string("\x04" "abc", 4));
    EXPECT_FALSE(manager.has_partial_packet());
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(capturedLog.filter(QStringLiteral("malformed")).size(), 1);
    manager.put_payload("42[\"ok\"]");
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].msg->get_vector().at(0)->get_string(), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Headers, BadPlaceholder,
    ::testing::Values("451-[\"ev\",{\"_placeholder\":true,\"num\":1}]",
                      "451-[\"ev\",{\"_placeholder\":true,\"num\":-1}]",
                      "451-[\"ev\",{\"_placeholder\":true,\"num\":0.5}]",
                      "451-[\"ev\",{\"_placeholder\":true}]",
                      "461-3[{\"deep\":[[{\"_placeholder\":true,\"num\":9}]]}]",
                      "450-[\"ev\",{\"_placeholder\":true,\"num\":0}]",
                      "451-[\"ev\",{\"_placeholder\":true,\"num\":0}"));

TEST_F(PacketManager, PlaceholdersOfATextEventStayObjects)
{
    // Only binary packets carry attachments; elsewhere the object is plain data.
    manager.put_payload("42[\"ev\",{\"_placeholder\":true,\"num\":0}]");
    ASSERT_EQ(decoded.size(), 1u);
    const message::ptr &arg = decoded[0].msg->get_vector().at(1);
    ASSERT_TRUE(arg);
    EXPECT_EQ(arg->get_kind(), message::kind_object);
    EXPECT_EQ(arg->get_map().at("num")->get_int(-1), 0);
}

TEST_F(PacketManager, OversizedAttachmentsAreDropped)
{
    manager.put_payload("452-[\"up\",{\"_placeholder\":true,\"num\":0},{\"_placeholder\":true,\"num\":1}]");
    std::string big(packet_manager::max_attachment_bytes / 2 + 16, 'x');
    big[0] = 4;
    manager.put_payload(big);
    manager.put_payload(big);
    EXPECT_TRUE(decoded.empty());
    EXPECT_FALSE(manager.has_partial_packet());
}

TEST_F(PacketManager, EncodeCallsTextBeforeAttachmentsAndPrefersOverride)
{
    std::vector<std::pair<bool, std::string>> sent;
    manager.set_encode_callback([&sent](bool binary, const sio::buffer_ptr &p) { sent.emplace_back(binary, *p); });
    message::ptr array = sio::array_message::create();
    array->get_vector().push_back(sio::string_message::create("up"));
    array->get_vector().push_back(sio::binary_message::create(std::make_shared<const std::string>("d")));
    packet p("/room", array, 3);
    manager.encode(p);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], std::make_pair(false, std::string("451-/room,3[\"up\",{\"_placeholder\":true,\"num\":0}]")));
    EXPECT_EQ(sent[1], std::make_pair(true, std::string("\x04" "d", 2)));

    std::vector<std::string> overridden;
    packet ping(packet::frame_ping);
    manager.encode(ping, [&overridden](bool, const sio::buffer_ptr &p) { overridden.push_back(*p); });
    EXPECT_EQ(overridden, std::vector<std::string>{"2"});
    EXPECT_EQ(sent.size(), 2u);
}

struct LogCase
{
    const char *name;
    std::string frame;
    int lines;
};

void PrintTo(const LogCase &c, std::ostream *os) { *os << c.name; }

class ReceiveLog : public PacketManager, public ::testing::WithParamInterface<LogCase>
{
};

TEST_P(ReceiveLog, LogsOneLineAtDebugLevel)
{
    manager.put_payload(GetParam().frame);
    EXPECT_EQ(capturedLog.size(), GetParam().lines) << capturedLog.join("|").left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ReceiveLog,
    ::testing::Values(LogCase{"pong", "3", 0},
                      LogCase{"whiteboard", "42[\"whiteboard_data\",{}]", 0},
                      LogCase{"bareSuccess", "431[{\"success\":true}]", 0},
                      LogCase{"event", "42[\"a\"]", 1},
                      LogCase{"large", "42[\"" + std::string(900000, 'y') + "\"]", 1}),
    [](const ::testing::TestParamInfo<LogCase> &info) { return info.param.name; });

TEST_F(PacketManager, LargeFrameLineIsCutAndNamesTheSize)
{
    // A multi-byte character right at the cut is not split.
    std::string frame = "42[\"" + std::string(sio::frame_log_bytes - 5, 'y') + "\xc3\xa9" + std::string(900000, 'z') + "\"]";
    manager.put_payload(frame);
    const QStringList lines = receivedLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_LT(lines[0].size(), static_cast<int>(sio::frame_log_bytes) + 80);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("(%1 bytes)").arg(frame.size()))) << lines[0].right(60).toStdString();
    EXPECT_FALSE(lines[0].contains(QChar(0xFFFD)));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].msg->get_vector().at(0)->get_string().size(), frame.size() - 6);
}

TEST_F(PacketManager, FramesAreNotLoggedWhenDebugIsOff)
{
    for (const char *rules : {"yq.sio.debug=false", ""}) {
        SCOPED_TRACE(rules);
        capturedLog.clear();
        // "" restores the category's own default, which is off.
        QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
        manager.put_payload("42[\"a\",{\"token\":\"x\"}]");
        EXPECT_TRUE(receivedLines().isEmpty()) << capturedLog.join("|").toStdString();
    }
    EXPECT_EQ(decoded.size(), 2u);
}

TEST_F(PacketManager, ReceiveLogCarriesIdAndMasksCredentials)
{
    manager.put_payload("435[{\"success\":true,\"data\":{\"token\":\"s3cret\",\"appId\":\"x\",\"livepushUrl\":\"rtmp://h/p?k\","
                        "\"accessToken\" : \"t2\",\"n\":{\"rtcToken\":\"t3\"}}}]");
    const QStringList lines = receivedLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QLatin1String("received data: 5 "))) << lines[0].toStdString();
    for (const char *secret : {"s3cret", "rtmp://", "t2", "t3"})
        EXPECT_FALSE(lines[0].contains(QLatin1String(secret))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("\"appId\":\"x\"")));
    // The delivered message itself is untouched.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].msg->get_vector()[0]->get_map().at("data")->get_map().at("token")->get_string(), "s3cret");
}

TEST_F(PacketManager, PacketWithoutIdLogsADash)
{
    manager.put_payload("42[\"a\"]");
    ASSERT_EQ(receivedLines().size(), 1);
    EXPECT_TRUE(receivedLines()[0].contains(QLatin1String("received data: - 42[\"a\"]"))) << receivedLines()[0].toStdString();
}

struct MaskCase
{
    const char *name;
    const char *in;
    const char *out;
};

void PrintTo(const MaskCase &c, std::ostream *os) { *os << c.name; }

class MaskCredentials : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(MaskCredentials, Masks) { EXPECT_EQ(sio::mask_credentials(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Texts, MaskCredentials,
    ::testing::Values(MaskCase{"plain", "{\"a\":\"b\"}", "{\"a\":\"b\"}"},
                      MaskCase{"token", "{\"token\":\"abc\"}", "{\"token\":\"***\"}"},
                      MaskCase{"escapedQuote", "{\"token\":\"a\\\"bc\",\"x\":1}", "{\"token\":\"***\",\"x\":1}"},
                      MaskCase{"tokenAsValue", "[\"token\",\"abc\"]", "[\"token\",\"abc\"]"},
                      MaskCase{"numberToken", "{\"token\":5}", "{\"token\":5}"},
                      MaskCase{"unterminated", "{\"token\":\"abc", "{\"token\":\"***\""},
                      MaskCase{"pushUrl", "{\"livepushUrl\":\"rtmp://x\"}", "{\"livepushUrl\":\"***\"}"}),
    [](const ::testing::TestParamInfo<MaskCase> &info) { return info.param.name; });

} // namespace
