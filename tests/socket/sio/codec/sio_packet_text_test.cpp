// Exact frame text of encoded values: string escapes, numbers at their edges, placeholders and
// nesting, and doubles checked against RapidJSON's writer, whose text peers already read.
#include "internal/sio_packet.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using sio::message;
using sio::packet;

namespace {

message::ptr str(const std::string &s) { return sio::string_message::create(s); }
message::ptr num(double d) { return sio::double_message::create(d); }
message::ptr integer(int64_t i) { return sio::int_message::create(i); }

message::ptr array(std::initializer_list<message::ptr> items)
{
    message::ptr a = sio::array_message::create();
    for (const message::ptr &item : items)
        a->get_vector().push_back(item);
    return a;
}

// Members are assigned by key, so a repeated key would keep its last value, and the order of the
// list is lost to the map's own.
message::ptr object(std::initializer_list<std::pair<std::string, message::ptr>> members)
{
    message::ptr o = sio::object_message::create();
    for (const auto &member : members)
        o->get_map()[member.first] = member.second;
    return o;
}

message::ptr bytes(const std::string &b) { return sio::binary_message::create(std::make_shared<const std::string>(b)); }

// Returns the whole frame, not just the JSON: a payload without binary data comes back with "42"
// in front, and one with three buffers with "453-". The expected texts therefore include these
// prefixes.
std::string encode(const message::ptr &m, size_t *attachments = nullptr)
{
    packet p("/", m);
    std::string text;
    std::vector<sio::buffer_ptr> buffers;
    p.accept(text, buffers);
    if (attachments)
        *attachments = buffers.size();
    return text;
}

struct TextCase
{
    const char *name;
    message::ptr value;
    std::string text;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class EncodedText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(EncodedText, IsExact) { EXPECT_EQ(encode(GetParam().value), GetParam().text); }

// Long enough that the newline and the quote in the escapeAfterLongRun row each come after 300
// characters that need no escape.
const std::string longRun(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Values, EncodedText,
    ::testing::Values(
        TextCase{"shortEscapes", array({str("\"\\/\b\f\n\r\t")}), "42[\"\\\"\\\\/\\b\\f\\n\\r\\t\"]"},
        TextCase{"controlCharacters", array({str(std::string("\x01\x1f\x7f\0z", 5))}), "42[\"\\u0001\\u001F\x7f\\u0000z\"]"},
        TextCase{"lineSeparatorsStayRaw", array({str("a\xe2\x80\xa8" "b\xe2\x80\xa9")}), "42[\"a\xe2\x80\xa8" "b\xe2\x80\xa9\"]"},
        TextCase{"bytesOutsideUtf8StayRaw", array({str("\xff\xc3(")}), "42[\"\xff\xc3(\"]"},
        TextCase{"escapeAfterLongRun", array({str(longRun + "\n" + longRun + "\"")}), "42[\"" + longRun + "\\n" + longRun + "\\\"\"]"},
        TextCase{"emptyString", array({str("")}), "42[\"\"]"},
        TextCase{"keysAreEscapedAndSorted", object({{"b\"", integer(1)}, {"a\n", integer(2)}, {"", integer(3)}}), "42{\"\":3,\"a\\n\":2,\"b\\\"\":1}"},
        TextCase{"integerEdges", array({integer(0), integer(-1), integer(2147483647), integer(2147483648LL), integer(-2147483648LL),
                                        integer(-2147483649LL), integer(4294967296LL), integer(std::numeric_limits<int64_t>::max()),
                                        integer(std::numeric_limits<int64_t>::min())}),
                 "42[0,-1,2147483647,2147483648,-2147483648,-2147483649,4294967296,9223372036854775807,-9223372036854775808]"},
        TextCase{"doubleForms", array({num(0.0), num(-0.0), num(1.0), num(-3.5), num(0.1), num(0.07), num(1146.3), num(123.456), num(-0.54)}),
                 "42[0.0,-0.0,1.0,-3.5,0.1,0.07,1146.3,123.456,-0.54]"},
        TextCase{"doubleEdges", array({num(1e-7), num(1e-6), num(1e21), num(1e20), num(5e-324), num(1.7976931348623157e308),
                                       num(0.1 + 0.2), num(9007199254740993.0), num(1e15), num(1700000000000.5)}),
                 "42[1e-7,0.000001,1e21,100000000000000000000.0,5e-324,1.7976931348623157e308,0.30000000000000007,9007199254740992.0,"
                 "1000000000000000.0,1700000000000.5]"},
        TextCase{"nonFinite", array({num(std::nan("")), num(-1.0 / 0.0)}), "42[null,null]"},
        TextCase{"scalars", array({sio::bool_message::create(true), sio::bool_message::create(false), sio::null_message::create(), message::ptr()}),
                 "42[true,false,null,null]"},
        TextCase{"nesting", array({array({}), object({}), array({array({array({})})}), object({{"a", object({{"b", message::ptr()}})}})}),
                 "42[[],{},[[[]]],{\"a\":{\"b\":null}}]"},
        TextCase{"scalarAtTop", str("x"), "42\"x\""},
        TextCase{"placeholdersDepthFirst", array({object({{"k", bytes("1")}}), bytes("2"), array({bytes("3")})}),
                 "453-[{\"k\":{\"_placeholder\":true,\"num\":0}},{\"_placeholder\":true,\"num\":1},[{\"_placeholder\":true,\"num\":2}]]"}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return info.param.name; });

// Both outputs are appended to, not replaced: the x stays in front and the held buffer stays at
// index 0. Placeholders therefore start at 1, the number of buffers already there, whereas the
// count in "462-" covers just the two this packet adds.
TEST(EncodedText, PlaceholdersCountOnFromBuffersAlreadyHeld)
{
    packet p("/room", array({bytes("a"), bytes("b")}), 4, true);
    std::string text = "x";
    std::vector<sio::buffer_ptr> buffers{std::make_shared<const std::string>("held")};
    EXPECT_TRUE(p.accept(text, buffers));
    EXPECT_EQ(text, "x462-/room,4[{\"_placeholder\":true,\"num\":1},{\"_placeholder\":true,\"num\":2}]");
    ASSERT_EQ(buffers.size(), 3u);
    // The literal is split because b is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(*buffers[2], "\x04" "b");
}

// The text of one double as RapidJSON's writer puts it.
std::string reference(double d)
{
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.Double(d);
    return text.GetString();
}

// Wraps the number in an array, so the expected text is the writer's output between "42[" and "]".
void expectSameAsReference(double d)
{
    // Infinities and NaN do come up, from random bits and from powers of ten above 308. JSON has
    // no number for them and the encoder writes null, so there is nothing to compare.
    if (!std::isfinite(d))
        return;
    const std::string got = encode(array({num(d)}));
    // The message carries the bit pattern in hex, since a printed decimal may be rounded and would
    // not identify the failing double.
    ASSERT_EQ(got, "42[" + reference(d) + "]") << "bits " << std::hex << [d] {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return bits;
    }();
}

std::string referenceString(const std::string &text)
{
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    // The text is passed with its length, as the tests also feed strings with a zero byte in the
    // middle.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(out.GetString(), out.GetSize());
}

// Every byte value at every place of a string longer than the encoder's eight-byte steps, amid
// plain letters and amid bytes of multi-byte characters.
TEST(EncodedStrings, EveryByteAtEveryPlaceMatchesTheReference)
{
    // The second filler is the lead byte of a three-byte UTF-8 character, with the high bit set.
    // It would expose an encoder that mistakes such bytes for control characters through a signed
    // char.
    for (const char filler : {'a', '\xe4'}) {
        for (int byte = 0; byte < 256; ++byte) {
            // Nineteen bytes are two steps of eight and a rest of three, so the tested byte falls
            // on each offset within a step and also in the tail.
            for (size_t at = 0; at < 19; ++at) {
                std::string text(19, filler);
                text[at] = static_cast<char>(byte);
                ASSERT_EQ(encode(array({str(text)})), "42[" + referenceString(text) + "]") << "byte " << byte << " at " << at;
            }
        }
    }
}

// Decimals with few digits (coordinates, pressures, rates) and whole numbers, on both sides of
// every range the writer may treat apart.
TEST(EncodedDoubles, ShortDecimalsMatchTheReference)
{
    const double scales[] = {1, 10, 100, 1000, 10000, 100000};
    for (const double scale : scales) {
        // Both n and scale are exact doubles, so the quotient is the double nearest to the
        // decimal, the same one that reading its text would give. With scale 1000 this loop covers
        // -20 to 20 in thousandths.
        for (int64_t n = -20000; n <= 20000; ++n)
            expectSameAsReference(static_cast<double>(n) / scale);
        for (int64_t n = 9999000; n <= 10001000; ++n)
            expectSameAsReference(static_cast<double>(n) / scale);
        // Values around 10 to the 15th, where 15 digits turn into 16. The step of 7 keeps the loop
        // short and still varies the last digit.
        for (int64_t n = 999999999999000; n <= 1000000000001000; n += 7)
            expectSameAsReference(static_cast<double>(n) / scale);
    }
    // Runs past both ends of the double range: the lowest powers underflow to zero, with -3 times
    // that giving negative zero, and the highest become infinite and are skipped.
    for (int e = -330; e <= 310; ++e) {
        expectSameAsReference(std::pow(10.0, e));
        expectSameAsReference(-3.0 * std::pow(10.0, e));
    }
}

TEST(EncodedDoubles, RandomBitPatternsMatchTheReference)
{
    // A fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937_64 random(20261226);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    for (int i = 0; i < 100000; ++i) {
        uint64_t bits = random();
        double d;
        // memcpy reinterprets the bits without breaking the aliasing rules. Random bits spread
        // over all exponents, including subnormal numbers, which a uniform distribution would
        // hardly ever reach.
        std::memcpy(&d, &bits, sizeof d);
        expectSameAsReference(d);
        expectSameAsReference(coordinate(random));
        // Rounded to three decimals, for example 1234.5678 to 1234.568, so that short decimals are
        // tested next to the long ones above.
        expectSameAsReference(std::round(coordinate(random) * 1000.0) / 1000.0);
    }
}

} // namespace
