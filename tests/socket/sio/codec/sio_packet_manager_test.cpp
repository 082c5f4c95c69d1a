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

// Guards the two lists inside the handler, since Qt calls a message handler on whichever thread
// logs.
std::mutex logMutex;
// Global because qInstallMessageHandler() takes a plain function, which has no object to write
// into. Entry i here belongs to entry i of capturedTypes.
QStringList capturedLog;
QList<QtMsgType> capturedTypes;

// Stores messages without passing them on, so nothing logged through Qt reaches the console during
// a test. That is why several checks append the captured log to their failure text.
void captureMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    capturedLog << text;
    capturedTypes << type;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own manager and no
// half-received packet. Frames go in through put_payload(), and packets come out in decoded before
// that call returns.
class PacketManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lists outlive the fixture, so lines of the preceding test have to be cleared by
        // hand.
        capturedLog.clear();
        capturedTypes.clear();
        previous = qInstallMessageHandler(captureMessages);
        // Keeps the parts of each packet, since the reference is handed over for the call only.
        // Tests read them from decoded afterwards.
        manager.set_decode_callback([this](const packet &p) {
            decoded.push_back({p.get_frame(), p.get_nsp(), p.get_pack_id(), p.get_message()});
        });
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        // Drops the rules a test may have set; they apply to the whole process and would carry
        // over into the next test.
        QLoggingCategory::setFilterRules(QString());
    }

    // The lines of the receive log: each first line and the lines of the pieces after it.
    QStringList receivedLines() const
    {
        QStringList lines;
        // Only the first line of a logged frame has a recognisable start; its further pieces are
        // bare text. So each line after a start counts as a piece until a new start or a "dropped"
        // or "malformed" line. An unrelated message in between would be counted too.
        bool inFrame = false;
        for (const QString &line : capturedLog) {
            if (line.startsWith(QLatin1String("######## received data:")))
                inFrame = true;
            else if (line.contains(QLatin1String("dropped")) || line.contains(QLatin1String("malformed")))
                inFrame = false;
            if (inFrame)
                lines << line;
        }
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
    // "3" is a bare pong, and "42" starts a message that carries an event. Neither announces
    // attachments, so both are delivered during the call.
    manager.put_payload("3");
    manager.put_payload("42[\"a\",1]");
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].frame, packet::frame_pong);
    EXPECT_EQ(decoded[1].msg->get_vector().size(), 2u);
}

TEST_F(PacketManager, BinaryEventWaitsForItsAttachments)
{
    // "452-" announces a binary event with two attachments, and each placeholder names by num the
    // one that belongs in its place.
    manager.put_payload("452-[\"up\",{\"_placeholder\":true,\"num\":0},{\"_placeholder\":true,\"num\":1}]");
    EXPECT_TRUE(decoded.empty());
    // Other text frames pass meanwhile without disturbing the waiting packet.
    manager.put_payload("3");
    ASSERT_EQ(decoded.size(), 1u);
    // A binary frame begins with the byte 4, the message type, so the length is 1 + 3. The byte is
    // not part of the attachment: "one" is what arrives below.
    manager.put_payload(std::string("\x04" "one", 4));
    EXPECT_EQ(decoded.size(), 1u);
    manager.put_payload(std::string("\x04" "two", 4));
    ASSERT_EQ(decoded.size(), 2u);
    const auto &v = decoded[1].msg->get_vector();
    EXPECT_EQ(*v[1]->get_binary(), "one");
    EXPECT_EQ(*v[2]->get_binary(), "two");
    EXPECT_FALSE(manager.has_partial_packet());
}

// Only one packet can wait at a time. The second header discards the first, and the single
// attachment completes the second.
TEST_F(PacketManager, SecondBinaryHeaderReplacesFirst)
{
    manager.put_payload("451-[\"first\",{\"_placeholder\":true,\"num\":0}]");
    manager.put_payload("451-[\"second\",{\"_placeholder\":true,\"num\":0}]");
    manager.put_payload(std::string("\x04" "x", 2));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].msg->get_vector()[0]->get_string(), "second");
}

// A binary frame is dropped when no header waits for it, either because none came or because
// reset() has forgotten it.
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
    // "x" stands where the attachment count has to be followed by "-", so the header cannot be
    // read. The empty frame after it lacks even a type.
    manager.put_payload("45x-[\"up\"]");
    manager.put_payload("");
    EXPECT_TRUE(decoded.empty());
    EXPECT_GE(capturedLog.filter(QStringLiteral("malformed")).size(), 2);
}

// A placeholder that names no attachment leaves one empty element in its place: the rest of the
// packet arrives (previously the packet was dropped whole, so a binary acknowledgement never
// reached its callback).
struct PlaceholderCase
{
    const char *name;
    // The text frame as it arrives, with packet type, announced attachment count and JSON.
    std::string header;
    // Without the leading type byte, which the test puts in front.
    std::string attachment; // sent when the header waits for one
    const char *tree;       // the delivered message, empty elements written as <empty>
};

// GoogleTest finds this by argument type and shows the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const PlaceholderCase &c, std::ostream *os) { *os << c.name; }

// Writes a message tree as compact text, calling itself for arrays and objects, so that one string
// comparison covers nesting, order and empty elements.
std::string treeText(const message::ptr &m)
{
    if (!m)
        return "<empty>";
    switch (m->get_kind()) {
    case message::kind_string: return "\"" + m->get_string() + "\"";
    case message::kind_integer: return std::to_string(m->get_int(0));
    case message::kind_binary: return "bin:" + *m->get_binary();
    case message::kind_array: {
        std::string out = "[";
        // A length over 1 means that something already follows the opening bracket, so a comma is
        // due: "[" takes "1" directly, and "[1" takes ",2".
        for (const message::ptr &e : m->get_vector())
            out += (out.size() > 1 ? "," : "") + treeText(e);
        return out + "]";
    }
    case message::kind_object: {
        std::string out = "{";
        for (const auto &member : m->get_map())
            out += (out.size() > 1 ? "," : "") + member.first + ":" + treeText(member.second);
        return out + "}";
    }
    // Kinds that no case here uses come out as "?" and so cannot pass for an expected value.
    default: return "?";
    }
}

// The fixture already is a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadPlaceholder : public PacketManager, public ::testing::WithParamInterface<PlaceholderCase>
{
};

TEST_P(BadPlaceholder, LeavesOneEmptyElement)
{
    const PlaceholderCase &c = GetParam();
    manager.put_payload(c.header);
    // With "450-" nothing is announced and the packet is delivered at once. The others wait for
    // their attachment even though the bad placeholder does not use it.
    if (manager.has_partial_packet())
        manager.put_payload("\x04" + c.attachment);
    EXPECT_FALSE(manager.has_partial_packet());
    ASSERT_EQ(decoded.size(), 1u) << capturedLog.join("|").toStdString();
    EXPECT_EQ(treeText(decoded[0].msg), c.tree);
    // An empty member stays present with an empty pointer, for its readers to take as absent.
    if (decoded[0].msg->get_kind() == message::kind_array && decoded[0].msg->get_vector().size() > 1) {
        // An array can be of any make-up here, so pointer and kind are checked before the cast.
        // Only memberBesideAGoodOne has an object in second place and gets to the checks on "b".
        const message::ptr &second = decoded[0].msg->get_vector()[1];
        if (second && second->get_kind() == message::kind_object) {
            const auto &object = static_cast<const sio::object_message &>(*second);
            EXPECT_TRUE(object.has("b"));
            EXPECT_FALSE(object.at("b"));
        }
    }
}

// With one attachment, 0 is the only valid num, so 1, -1, 4 and 9 name nothing. 0.5 must not be
// cut down to 0, or "abc" would appear in its place. "461-3" is a binary acknowledgement with id
// 3, where the string beside the bad placeholder still has to arrive.
INSTANTIATE_TEST_SUITE_P(
    Headers, BadPlaceholder,
    ::testing::Values(
        PlaceholderCase{"numBeyondAttachments", "451-[\"ev\",{\"_placeholder\":true,\"num\":1}]", "abc", "[\"ev\",<empty>]"},
        PlaceholderCase{"negativeNum", "451-[\"ev\",{\"_placeholder\":true,\"num\":-1}]", "abc", "[\"ev\",<empty>]"},
        PlaceholderCase{"fractionNum", "451-[\"ev\",{\"_placeholder\":true,\"num\":0.5}]", "abc", "[\"ev\",<empty>]"},
        PlaceholderCase{"noNum", "451-[\"ev\",{\"_placeholder\":true}]", "abc", "[\"ev\",<empty>]"},
        PlaceholderCase{"memberBesideAGoodOne",
                        "451-[\"ev\",{\"a\":{\"_placeholder\":true,\"num\":0},\"b\":{\"_placeholder\":true,\"num\":4}}]",
                        "x", "[\"ev\",{a:bin:x,b:<empty>}]"},
        PlaceholderCase{"deepInAnAck", "461-3[{\"deep\":[[{\"_placeholder\":true,\"num\":9}]]},\"ok\"]", "abc",
                        "[{deep:[[<empty>]]},\"ok\"]"},
        PlaceholderCase{"noAttachmentAnnounced", "450-[\"ev\",{\"_placeholder\":true,\"num\":0}]", "", "[\"ev\",<empty>]"}),
    [](const ::testing::TestParamInfo<PlaceholderCase> &info) { return info.param.name; });

TEST_F(PacketManager, BinaryHeaderWhoseTextDoesNotReadIsDroppedWhole)
{
    // The closing "]" is left out. Whether the manager refuses the text at once or only when the
    // attachment is in is left open by the check that follows; either way nothing may be
    // delivered.
    manager.put_payload("451-[\"ev\",{\"_placeholder\":true,\"num\":0}");
    if (manager.has_partial_packet())
        manager.put_payload(std::string("\x04" "abc", 4));
    EXPECT_FALSE(manager.has_partial_packet());
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(capturedLog.filter(QStringLiteral("malformed")).size(), 1);
    // The next frame must be read normally, with nothing left over from the dropped one.
    manager.put_payload("42[\"ok\"]");
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].msg->get_vector().at(0)->get_string(), "ok");
}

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
    // Each frame is a little over half the limit, so one alone stays below it and only the two
    // together go past it. The limit therefore applies to all attachments of a packet.
    std::string big(packet_manager::max_attachment_bytes / 2 + 16, 'x');
    big[0] = 4;
    manager.put_payload(big);
    manager.put_payload(big);
    EXPECT_TRUE(decoded.empty());
    EXPECT_FALSE(manager.has_partial_packet());
}

// The receiver needs the header to place attachments, so the text frame has to leave first. A
// callback passed to encode() replaces the stored one for that call.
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
    // The literal is split because a hex escape runs on as long as hex digits follow: "\x04d"
    // would be the single byte 0x4d.
    EXPECT_EQ(sent[1], std::make_pair(true, std::string("\x04" "d", 2)));

    std::vector<std::string> overridden;
    packet ping(packet::frame_ping);
    manager.encode(ping, [&overridden](bool, const sio::buffer_ptr &p) { overridden.push_back(*p); });
    EXPECT_EQ(overridden, std::vector<std::string>{"2"});
    // Still two: the ping went only to the callback given with the call.
    EXPECT_EQ(sent.size(), 2u);
}

struct LogCase
{
    const char *name;
    std::string frame;
    // Number of log lines the frame must produce; 0 means it is left out of the log.
    int lines;
};

void PrintTo(const LogCase &c, std::ostream *os) { *os << c.name; }

class ReceiveLog : public PacketManager, public ::testing::WithParamInterface<LogCase>
{
};

// Received frames are logged at warning level, the default, in pieces of 10000 bytes (previously a
// debug line, off by default and cut to 1024 bytes: a user's log showed nothing the room sent).
TEST_P(ReceiveLog, LogsAtWarningLevelInPieces)
{
    manager.put_payload(GetParam().frame);
    // Only the first 200 characters of the log are shown on failure, since the largest frame is
    // 900000 bytes long.
    EXPECT_EQ(receivedLines().size(), GetParam().lines) << capturedLog.join("|").left(200).toStdString();
    for (QtMsgType type : capturedTypes)
        EXPECT_EQ(type, QtWarningMsg);
}

// The frame around the filler takes 6 bytes, four in front and two behind, so 10000 - 6 fills one
// piece exactly. 25000 bytes give 10000 + 10000 + 5000, and 900000 give 90 pieces. Pongs,
// whiteboard data and a success without data are not logged, but a success with data is.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReceiveLog,
    ::testing::Values(LogCase{"pong", "3", 0},
                      LogCase{"whiteboard", "42[\"whiteboard_data\",{}]", 0},
                      LogCase{"bareSuccess", "431[{\"success\":true}]", 0},
                      LogCase{"successWithData", "431[{\"success\":true,\"data\":{}}]", 1},
                      LogCase{"event", "42[\"a\"]", 1},
                      LogCase{"exactlyOnePiece", "42[\"" + std::string(10000 - 6, 'y') + "\"]", 1},
                      LogCase{"threePieces", "42[\"" + std::string(25000 - 6, 'y') + "\"]", 3},
                      LogCase{"large", "42[\"" + std::string(900000 - 6, 'y') + "\"]", 90}),
    [](const ::testing::TestParamInfo<LogCase> &info) { return info.param.name; });

// Four bytes precede the filler, so the first byte of the two-byte "é" would be the last of piece
// one and its second byte the first of piece two. The whole character has to end up on one side.
TEST_F(PacketManager, PiecesJoinToTheWholeFrame)
{
    // A multi-byte character right at a piece's end is not split.
    const std::string frame = "42[\"" + std::string(sio::received_log_piece_bytes - 5, 'y') + "\xc3\xa9" + std::string(15000, 'z') + "\"]";
    manager.put_payload(frame);
    QStringList lines = receivedLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("######## received data: 4294967295 42[\"yyy")));
    // Only the first line has the prefix; once it is removed, the pieces must join without any
    // gap.
    lines[0].remove(0, QStringLiteral("######## received data: 4294967295 ").size());
    EXPECT_EQ(lines.join(QString()), QString::fromUtf8(frame.c_str()));
    // U+FFFD is what a decoder puts in place of a broken sequence, so it would reveal a split
    // character.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QChar(0xFFFD)));
    ASSERT_EQ(decoded.size(), 1u);
}

TEST_F(PacketManager, ReceivedFramesAreLoggedWhateverTheDebugRules)
{
    for (const char *rules : {"yq.sio.debug=false", ""}) {
        SCOPED_TRACE(rules);
        // Cleared in each round, so exactly one frame is expected every time, while decoded keeps
        // counting and ends at 2.
        capturedLog.clear();
        QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
        manager.put_payload("42[\"a\",{\"token\":\"x\"}]");
        ASSERT_EQ(receivedLines().size(), 1) << capturedLog.join("|").toStdString();
        EXPECT_FALSE(receivedLines()[0].contains(QLatin1String("\"x\"")));
    }
    EXPECT_EQ(decoded.size(), 2u);
}

TEST_F(PacketManager, ReceiveLogCarriesIdAndMasksCredentials)
{
    // "435" is an acknowledgement with id 5. The credentials come in different shapes: plain, with
    // a space before the colon and nested one object deeper. All of them must be masked, while
    // appId stays readable.
    manager.put_payload("435[{\"success\":true,\"data\":{\"token\":\"s3cret\",\"appId\":\"x\",\"livepushUrl\":\"rtmp://h/p?k\","
                        "\"accessToken\" : \"t2\",\"n\":{\"rtcToken\":\"t3\"}}}]");
    const QStringList lines = receivedLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("######## received data: 5 "))) << lines[0].toStdString();
    for (const char *secret : {"s3cret", "rtmp://", "t2", "t3"})
        EXPECT_FALSE(lines[0].contains(QLatin1String(secret))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("\"appId\":\"x\"")));
    // The delivered message itself is untouched.
    ASSERT_EQ(decoded.size(), 1u);
    // Masking works on the text for the log only; the receiver still gets the real token.
    EXPECT_EQ(decoded[0].msg->get_vector()[0]->get_map().at("data")->get_map().at("token")->get_string(), "s3cret");
}

TEST_F(PacketManager, PacketWithoutIdLogsTheLargestId)
{
    manager.put_payload("42[\"a\"]");
    ASSERT_EQ(receivedLines().size(), 1);
    // 4294967295 is 2^32 - 1, which is how -1 reads as an unsigned 32-bit number.
    EXPECT_EQ(receivedLines()[0], QStringLiteral("######## received data: 4294967295 42[\"a\"]"));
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

// Calls the function directly on text, without a packet manager or a log.
TEST_P(MaskCredentials, Masks) { EXPECT_EQ(sio::mask_credentials(GetParam().in), GetParam().out); }

// A value is masked only when it is a string that follows a known name and a colon: "token" as an
// array element and the number 5 stay. The escaped quote in a\"bc does not end the value, or bc
// would remain visible. A value cut off before its closing quote is masked to the end of the text,
// and the quote is added.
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
