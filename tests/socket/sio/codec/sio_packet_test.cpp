// Packet text form: decoding of frames and encoding of packets, including binary headers.
#include "internal/sio_packet.h"

#include <gtest/gtest.h>

#include <cstdlib>

using sio::message;
using sio::packet;

namespace {

// One row holds a frame and all that must be readable from the packet after parsing it. The -1
// marks differ: in type it skips the check, in messageKind it demands that no message exists, and
// in packId it is an ordinary expected value, compared in each row.
struct DecodeCase
{
    const char *name;
    std::string frame;
    int frameType;
    int type;          // -1: not checked (type undetermined or unusable)
    const char *nsp;
    // The id counts as read only when a payload follows it: "42/room,5" and "431" both end with
    // -1, while "42/room,7[...]" gives 7.
    int packId;
    int messageKind;   // -1: no message
    // Expected return value of parse: true when a binary header has announced attachments that are
    // still to come.
    bool waits;
    // Rejection concerns the header, not the payload. Broken JSON after a good header is not
    // rejected; it yields a message of the null kind.
    bool rejected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of DecodeCase. Failures then show the row's name instead of the raw bytes of the struct.
void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class PacketDecode : public ::testing::TestWithParam<DecodeCase>
{
};

// Each row gets a fresh packet, and the getters are read even after a rejected frame. The table
// therefore also fixes what a refused frame leaves behind: an empty namespace, id -1 and no
// message.
TEST_P(PacketDecode, Reads)
{
    const DecodeCase &c = GetParam();
    packet p;
    EXPECT_EQ(p.parse(c.frame), c.waits);
    EXPECT_EQ(p.is_rejected(), c.rejected);
    EXPECT_EQ(static_cast<int>(p.get_frame()), c.frameType);
    // Rows without a usable type, such as a ping or the unknown type in "49", leave this
    // comparison out.
    if (c.type >= 0)
        EXPECT_EQ(p.raw_type(), c.type);
    EXPECT_EQ(p.get_nsp(), c.nsp);
    EXPECT_EQ(p.get_pack_id(), c.packId);
    if (c.messageKind < 0) {
        EXPECT_FALSE(p.get_message());
    } else {
        // An ASSERT is needed here because the next line dereferences the message; an EXPECT would
        // carry on into a null pointer.
        ASSERT_TRUE(p.get_message());
        EXPECT_EQ(static_cast<int>(p.get_message()->get_kind()), c.messageKind);
    }
}

// Reading "42/room,7[...]" from the left gives frame 4, type 2, the namespace up to the comma, id
// 7 and then the JSON. A binary type puts its attachment count and a dash before all that, so
// "462-/room,4[...]" awaits two buffers. With "450-" there is nothing to await and the message is
// there at once. A count that is absent, not a number, too large or without its dash rejects the
// frame, as does an id that is not a number or overflows.
INSTANTIATE_TEST_SUITE_P(
    Frames, PacketDecode,
    ::testing::Values(
        DecodeCase{"ping", "2", packet::frame_ping, -1, "/", -1, -1, false, false},
        DecodeCase{"pong", "3", packet::frame_pong, -1, "/", -1, -1, false, false},
        DecodeCase{"probe", "3probe", packet::frame_pong, -1, "/", -1, -1, false, false},
        DecodeCase{"close", "1", packet::frame_close, -1, "/", -1, -1, false, false},
        DecodeCase{"open", "0{\"sid\":\"abc\",\"pingInterval\":25000}", packet::frame_open, -1, "/", -1, message::kind_object, false, false},
        DecodeCase{"connectDefault", "40", packet::frame_message, packet::type_connect, "/", -1, -1, false, false},
        DecodeCase{"connectRoom", "40/room", packet::frame_message, packet::type_connect, "/room", -1, -1, false, false},
        DecodeCase{"connectRoomComma", "40/room,", packet::frame_message, packet::type_connect, "/room", -1, -1, false, false},
        DecodeCase{"event", "42[\"a\"]", packet::frame_message, packet::type_event, "/", -1, message::kind_array, false, false},
        DecodeCase{"eventWithId", "427[\"a\"]", packet::frame_message, packet::type_event, "/", 7, message::kind_array, false, false},
        DecodeCase{"eventNspId", "42/room,7[\"a\"]", packet::frame_message, packet::type_event, "/room", 7, message::kind_array, false, false},
        DecodeCase{"ackNoJson", "431", packet::frame_message, packet::type_ack, "/", -1, -1, false, false},
        DecodeCase{"ackWithId", "4312[\"ok\"]", packet::frame_message, packet::type_ack, "/", 12, message::kind_array, false, false},
        DecodeCase{"trailingText", "42[\"a\"] x", packet::frame_message, packet::type_event, "/", -1, message::kind_null, false, false},
        DecodeCase{"brokenJson", "42[\"a\"", packet::frame_message, packet::type_event, "/", -1, message::kind_null, false, false},
        DecodeCase{"messageAlone", "4", packet::frame_message, -1, "", -1, -1, false, false},
        DecodeCase{"unknownType", "49[\"a\"]", packet::frame_message, -1, "", -1, -1, false, false},
        DecodeCase{"nspIdNoJson", "42/room,5", packet::frame_message, packet::type_event, "/room", -1, -1, false, false},
        DecodeCase{"binaryWaits", "451-[\"up\",{\"_placeholder\":true,\"num\":0}]", packet::frame_message, packet::type_binary_event, "/", -1, -1, true, false},
        DecodeCase{"binaryAckWaits", "462-/room,4[{\"_placeholder\":true,\"num\":0},{\"_placeholder\":true,\"num\":1}]", packet::frame_message, packet::type_binary_ack, "/room", 4, -1, true, false},
        DecodeCase{"binaryZeroAttachments", "450-[\"up\"]", packet::frame_message, packet::type_binary_event, "/", -1, message::kind_array, false, false},
        DecodeCase{"binaryNoCount", "45-[\"up\"]", packet::frame_message, -1, "", -1, -1, false, true},
        DecodeCase{"binaryNoDash", "451[\"up\"]", packet::frame_message, -1, "", -1, -1, false, true},
        DecodeCase{"binaryCountText", "45x-[\"up\"]", packet::frame_message, -1, "", -1, -1, false, true},
        DecodeCase{"binaryCountHuge", "4599999999999999999999-[\"up\"]", packet::frame_message, -1, "", -1, -1, false, true},
        DecodeCase{"idNotNumber", "42x[\"a\"]", packet::frame_message, -1, "", -1, -1, false, true},
        DecodeCase{"idOverflow", "4299999999999[\"a\"]", packet::frame_message, -1, "", -1, -1, false, true},
        DecodeCase{"empty", "", packet::frame_noop, -1, "", -1, -1, false, true}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return info.param.name; });

// The event name is simply element 0 of the decoded array and the arguments follow in order. A
// whole number in the JSON has to come back as an integer, hence get_int.
TEST(PacketDecode, EventArrayHoldsNameAndArguments)
{
    packet p;
    p.parse("42/chat,3[\"say\",{\"text\":\"hi\"},2]");
    const message::ptr &m = p.get_message();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->get_vector().size(), 3u);
    EXPECT_EQ(m->get_vector()[0]->get_string(), "say");
    EXPECT_EQ(m->get_vector()[1]->get_map().at("text")->get_string(), "hi");
    EXPECT_EQ(m->get_vector()[2]->get_int(0), 2);
}

// The num of a placeholder picks the buffer, not its position in the JSON. Here num 1 stands ahead
// of num 0, so the first buffer lands in element 2 and the second in element 1.
TEST(PacketDecode, AttachmentCompletesBinaryEvent)
{
    packet p;
    ASSERT_TRUE(p.parse("452-[\"up\",{\"_placeholder\":true,\"num\":1},{\"_placeholder\":true,\"num\":0}]"));
    // The literal is split after \x04 because a hex escape swallows every hex digit that follows,
    // and the f of "first" is one. The length 6 is the marker byte plus five letters. One of two
    // buffers is still due, so the call returns true.
    EXPECT_TRUE(p.parse_buffer(std::string("\x04" "first", 6)));
    // The explicit length of 7 carries the zero byte inside the data, which a plain C string would
    // end at. This is the last buffer, so the call returns false and the message becomes
    // available.
    EXPECT_FALSE(p.parse_buffer(std::string("\x04" "sec\0nd", 7)));
    const message::ptr &m = p.get_message();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->get_vector().size(), 3u);
    // Six bytes are left of the seven passed in: the marker is taken off and the zero byte is
    // kept.
    EXPECT_EQ(*m->get_vector()[1]->get_binary(), std::string("sec\0nd", 6));
    EXPECT_EQ(*m->get_vector()[2]->get_binary(), "first");
    // Nothing more awaited: a further buffer changes nothing.
    EXPECT_FALSE(p.parse_buffer(std::string("\x04" "x", 2)));
    EXPECT_EQ(m->get_vector().size(), 3u);
}

// The first byte decides. The byte with value 4 marks a binary message, while the character "4"
// marks a text one, and the two must not be mixed up. An empty string is no message at all.
TEST(PacketFrameTests, BinaryAndTextMessages)
{
    EXPECT_TRUE(packet::is_binary_message(std::string("\x04", 1)));
    EXPECT_FALSE(packet::is_text_message(std::string("\x04", 1)));
    EXPECT_TRUE(packet::is_text_message("42"));
    EXPECT_TRUE(packet::is_message("4"));
    EXPECT_FALSE(packet::is_message(""));
    EXPECT_FALSE(packet::is_message("3"));
}

// --- encoding ---------------------------------------------------------------------------------

message::ptr eventArray(const char *name, std::initializer_list<message::ptr> args)
{
    // The name goes in first, matching the layout the decoder tests expect. Arguments are pushed
    // unchecked, so a null pointer gets into the array as it is; the emptyElement row relies on
    // that.
    message::ptr array = sio::array_message::create();
    array->get_vector().push_back(sio::string_message::create(name));
    for (const auto &a : args)
        array->get_vector().push_back(a);
    return array;
}

// The key b is inserted before a on purpose: the expected text {"a":1,"b":2} then shows that
// members are written in key order, not in the order of insertion.
message::ptr objectA1()
{
    message::ptr o = sio::object_message::create();
    o->get_map()["b"] = sio::int_message::create(2);
    o->get_map()["a"] = sio::int_message::create(1);
    return o;
}

struct EncodeCase
{
    const char *name;
    // A factory rather than a finished packet, so that the packet is built inside the running test
    // and not while the table is being set up.
    std::function<packet()> make;
    std::string text;
    // Serves two checks: the number of buffers filled in, and whether accept returns true, which
    // it does just when this is above zero.
    size_t attachments;
    // Read once accept has run; -1 skips the check. The same constructor ends up as type_event or
    // type_binary_event, depending on whether the payload contains binary data.
    int typeAfter;
};

void PrintTo(const EncodeCase &c, std::ostream *os) { *os << c.name; }

class PacketEncode : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(PacketEncode, Writes)
{
    const EncodeCase &c = GetParam();
    // The packet has to be a named object because its type is read again after accept.
    packet p = c.make();
    std::string text;
    std::vector<sio::buffer_ptr> buffers;
    EXPECT_EQ(p.accept(text, buffers), c.attachments > 0);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(buffers.size(), c.attachments);
    if (c.typeAfter >= 0)
        EXPECT_EQ(static_cast<int>(p.get_type()), c.typeAfter);
}

// In "42/room,7[...]" the namespace is closed by a comma because something follows it; "40/room"
// has nothing after it and gets no comma. The default namespace "/" is left out altogether.
// Doubles keep a fraction, so 1.0 does not turn into an integer for the peer, and infinity or an
// empty element is written as null.
INSTANTIATE_TEST_SUITE_P(
    Packets, PacketEncode,
    ::testing::Values(
        EncodeCase{"ping", [] { return packet(packet::frame_ping); }, "2", 0, -1},
        EncodeCase{"eventWithId", [] { return packet("/", eventArray("chat", {objectA1()}), 7); }, "427[\"chat\",{\"a\":1,\"b\":2}]", 0, packet::type_event},
        EncodeCase{"eventNoId", [] { return packet("/", eventArray("chat", {})); }, "42[\"chat\"]", 0, packet::type_event},
        EncodeCase{"eventRoom", [] { return packet("/room", eventArray("chat", {objectA1()}), 7); }, "42/room,7[\"chat\",{\"a\":1,\"b\":2}]", 0, packet::type_event},
        EncodeCase{"eventRoomNoId", [] { return packet("/room", eventArray("e", {})); }, "42/room,[\"e\"]", 0, packet::type_event},
        EncodeCase{"connectRoom", [] { return packet(packet::type_connect, "/room"); }, "40/room", 0, packet::type_connect},
        EncodeCase{"disconnectRoom", [] { return packet(packet::type_disconnect, "/room"); }, "41/room", 0, packet::type_disconnect},
        EncodeCase{"connectDefault", [] { return packet(packet::type_connect, "/"); }, "40", 0, packet::type_connect},
        EncodeCase{"ack", [] {
                       // An acknowledgement has no event name in front, just the values. The true
                       // in the constructor selects the ack type, so "4312" reads as frame 4, type
                       // 3 and id 12.
                       message::ptr a = sio::array_message::create();
                       a->get_vector().push_back(sio::string_message::create("ok"));
                       return packet("/", a, 12, true);
                   }, "4312[\"ok\"]", 0, packet::type_ack},
        EncodeCase{"doubleOne", [] { return packet("/", eventArray("d", {sio::double_message::create(1.0)})); }, "42[\"d\",1.0]", 0, packet::type_event},
        EncodeCase{"nonFiniteDouble", [] { return packet("/", eventArray("d", {sio::double_message::create(1.0 / 0.0)})); }, "42[\"d\",null]", 0, packet::type_event},
        EncodeCase{"emptyElement", [] { return packet("/", eventArray("d", {message::ptr()})); }, "42[\"d\",null]", 0, packet::type_event},
        EncodeCase{"binaryRoom", [] {
                       return packet("/room", eventArray("up", {sio::binary_message::create(std::make_shared<const std::string>("data"))}), 3);
                   }, "451-/room,3[\"up\",{\"_placeholder\":true,\"num\":0}]", 1, packet::type_binary_event},
        EncodeCase{"binaryAckDepthFirst", [] {
                       // Numbering goes depth first and in key order: the bare buffer gets 0, then
                       // a gets 1 and z gets 2, although z was inserted first. The prefix "463-9"
                       // means type 6, three attachments and id 9.
                       message::ptr o = sio::object_message::create();
                       o->get_map()["z"] = sio::binary_message::create(std::make_shared<const std::string>("2"));
                       o->get_map()["a"] = sio::binary_message::create(std::make_shared<const std::string>("1"));
                       message::ptr a = sio::array_message::create();
                       a->get_vector().push_back(sio::binary_message::create(std::make_shared<const std::string>("0")));
                       a->get_vector().push_back(o);
                       return packet("/", a, 9, true);
                   }, "463-9[{\"_placeholder\":true,\"num\":0},{\"a\":{\"_placeholder\":true,\"num\":1},\"z\":{\"_placeholder\":true,\"num\":2}}]", 3, packet::type_binary_ack}),
    [](const ::testing::TestParamInfo<EncodeCase> &info) { return info.param.name; });

TEST(PacketEncode, AttachmentFramesStartWithByteFour)
{
    // The length 3 keeps the zero byte and the b behind it in the data.
    packet p("/", eventArray("up", {sio::binary_message::create(std::make_shared<const std::string>("a\0b", 3))}));
    std::string text;
    std::vector<sio::buffer_ptr> buffers;
    ASSERT_TRUE(p.accept(text, buffers));
    ASSERT_EQ(buffers.size(), 1u);
    // The frame is four bytes long: the marker followed by the three data bytes unchanged.
    EXPECT_EQ(*buffers[0], std::string("\x04" "a\0b", 4));
}

// Encoder and decoder are checked against each other here, so a change to the header or marker on
// one side alone shows up.
TEST(PacketRoundTrip, EncodedBinaryEventDecodesBack)
{
    // The data contains a zero byte, a byte outside ASCII and the marker value 4 itself, so only
    // the leading marker may be removed, never an equal byte further in.
    const std::string bytes("\x00\xff\x04zz", 5);
    packet out("/media", eventArray("frame", {sio::int_message::create(-5), sio::binary_message::create(std::make_shared<const std::string>(bytes))}), 21);
    std::string text;
    std::vector<sio::buffer_ptr> buffers;
    out.accept(text, buffers);
    packet in;
    ASSERT_TRUE(in.parse(text));
    // The buffer goes in exactly as accept produced it, marker included. It is the only one
    // announced, so nothing more is awaited.
    EXPECT_FALSE(in.parse_buffer(*buffers[0]));
    EXPECT_EQ(in.get_nsp(), "/media");
    EXPECT_EQ(in.get_pack_id(), 21);
    EXPECT_EQ(in.get_type(), packet::type_binary_event);
    const auto &v = in.get_message()->get_vector();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1]->get_int(0), -5);
    EXPECT_EQ(*v[2]->get_binary(), bytes);
}

// Bad or empty text gives a message object of the null kind, not a null pointer, which is why
// get_kind can be called on the result directly. The zero byte cuts the text after "[1]", so the
// letters behind it do not spoil the parse.
TEST(ParseJsonText, TextEndsAtZeroByteAndBadTextGivesNull)
{
    EXPECT_EQ(sio::parse_json(std::string("[1]\0garbage", 11))->get_kind(), message::kind_array);
    EXPECT_EQ(sio::parse_json("{oops")->get_kind(), message::kind_null);
    EXPECT_EQ(sio::parse_json("")->get_kind(), message::kind_null);
}

// Previously the fast number parser was off by a unit in the last place for some doubles, and
// such numbers travel on to pages.
TEST(ParseJsonText, DoublesKeepEveryDigit)
{
    // Each number has 17 significant digits, enough to identify one double exactly, so an error in
    // the last bit cannot hide.
    const char *texts[] = {"21024.228416727026", "458124.55122160236", "113174.08141314563"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const double expected = std::strtod(text, nullptr);
        packet p;
        EXPECT_FALSE(p.parse(std::string("42[\"d\",") + text + "]"));
        ASSERT_TRUE(p.get_message());
        ASSERT_EQ(p.get_message()->get_vector().size(), 2u);
        // EXPECT_EQ compares doubles exactly; a tolerance would let through the very difference
        // this test is about.
        EXPECT_EQ(p.get_message()->get_vector()[1]->get_double(0), expected);
        // The same number is read a second time without a frame around it, so both ways into the
        // JSON reader are covered.
        const message::ptr parsed = sio::parse_json(std::string("[") + text + "]");
        ASSERT_EQ(parsed->get_kind(), message::kind_array);
        EXPECT_EQ(parsed->get_vector().at(0)->get_double(0), expected);
    }
}

TEST(ParseJsonText, DeepNestingIsCutNotFatal)
{
    // A hundred thousand levels would overrun the stack of a reader that recursed without a limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const message::ptr m = sio::parse_json(deep);
    ASSERT_TRUE(m);
    // The outer levels survive; levels beyond the limit read as null.
    const message *cursor = m.get();
    unsigned depth = 0;
    // Goes inwards through the first element and counts one for each array. It stops at the first
    // value that is not an array, or at an empty array, so it ends whatever the reader returned.
    while (cursor && cursor->get_kind() == message::kind_array && !cursor->get_vector().empty()) {
        cursor = cursor->get_vector()[0].get();
        ++depth;
    }
    // Exactly max_json_depth arrays remain, and the element inside the innermost one is a real
    // message of the null kind rather than an empty pointer.
    EXPECT_EQ(depth, sio::max_json_depth);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->get_kind(), message::kind_null);
}

} // namespace
