// JSON bridges: RapidJSON values to messages, and messages to JSON text and Qt JSON values.
#include "internal/sio_packet.h"
#include "sio_json.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <QJsonDocument>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

using sio::message;

namespace {

message::ptr parseText(const char *text, const std::vector<std::shared_ptr<const std::string>> &attachments = {})
{
    return sio::read_json(text, std::strlen(text), &attachments);
}

// get_json_str appends to what it is given, so each call starts from a fresh string. An empty
// pointer comes back as "". The result is UTF-8, which is why expected texts spell non-ASCII
// characters as UTF-8 bytes.
std::string jsonStr(const message::ptr &m)
{
    QString out;
    get_json_str(out, m);
    return out.toStdString();
}

// --- parse_json -------------------------------------------------------------------------------

struct ParseCase
{
    const char *name;
    const char *json;
    // An int rather than the enum type, so that -1 can stand beside the real kinds; results are
    // cast to int before they are compared.
    int kind;  // -1: empty pointer
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its output
// instead of the raw bytes of the struct.
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

// Both TEST_P bodies of this suite run over the one list of cases below, so a case added there is
// checked in the text form and in the RapidJSON value form.
class ParseJsonKinds : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseJsonKinds, GivesKind)
{
    const ParseCase &c = GetParam();
    const message::ptr m = parseText(c.json);
    if (c.kind < 0) {
        EXPECT_FALSE(m);
    } else {
        ASSERT_TRUE(m);
        EXPECT_EQ(static_cast<int>(m->get_kind()), c.kind);
    }
}

// The spelling decides the kind of a number: 1 is an integer, while 1.0 and 1e3 are doubles
// although they are whole. Integers stop at the int64 range, so 9223372036854775807 stays an
// integer and the next one up is a double. An object counts as a placeholder only when
// _placeholder is the boolean true; it then needs an integer num that names an existing
// attachment, or it reads as an empty pointer. With false or 1 as the marker it stays an ordinary
// object.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseJsonKinds,
    ::testing::Values(ParseCase{"maxInt64", "9223372036854775807", message::kind_integer},
                      ParseCase{"minInt64", "-9223372036854775808", message::kind_integer},
                      ParseCase{"beyondInt64", "9223372036854775808", message::kind_double},
                      ParseCase{"maxUint64", "18446744073709551615", message::kind_double},
                      ParseCase{"beyondUint64", "18446744073709551616", message::kind_double},
                      ParseCase{"oneDotZero", "1.0", message::kind_double},
                      ParseCase{"one", "1", message::kind_integer},
                      ParseCase{"exponent", "1e3", message::kind_double},
                      ParseCase{"string", "\"s\"", message::kind_string},
                      ParseCase{"trueValue", "true", message::kind_boolean},
                      ParseCase{"nullValue", "null", message::kind_null},
                      ParseCase{"array", "[1,2]", message::kind_array},
                      ParseCase{"object", "{\"a\":1}", message::kind_object},
                      ParseCase{"placeholderWithoutAttachment", "{\"_placeholder\":true,\"num\":0}", -1},
                      ParseCase{"placeholderNegative", "{\"_placeholder\":true,\"num\":-1}", -1},
                      ParseCase{"placeholderNumNotInteger", "{\"_placeholder\":true,\"num\":\"0\"}", -1},
                      ParseCase{"placeholderNoNum", "{\"_placeholder\":true}", -1},
                      ParseCase{"placeholderFalse", "{\"_placeholder\":false,\"num\":3}", message::kind_object},
                      ParseCase{"placeholderNotBool", "{\"_placeholder\":1,\"num\":0}", message::kind_object}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return info.param.name; });

// The same texts parsed by RapidJSON first: the value form reads as the text does.
TEST_P(ParseJsonKinds, ValueFormGivesTheSame)
{
    const ParseCase &c = GetParam();
    rapidjson::Document doc;
    // RapidJSON's default conversion of doubles may miss the nearest value by a few units in the
    // last place. Full precision rounds correctly, which the comparison with the text reader
    // depends on.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(c.json);
    ASSERT_FALSE(doc.HasParseError());
    // The empty list matches the default of parseText, so both forms meet a placeholder under the
    // same conditions.
    const message::ptr m = sio::parse_json(doc, {});
    const message::ptr fromText = parseText(c.json);
    if (c.kind < 0) {
        EXPECT_FALSE(m);
    } else {
        ASSERT_TRUE(m);
        EXPECT_EQ(static_cast<int>(m->get_kind()), c.kind);
        // Comparing the written text covers the contents of arrays and objects too, which the kind
        // alone would not.
        EXPECT_EQ(jsonStr(m), jsonStr(fromText));
    }
}

TEST(ParseJsonValue, NumbersStringsAttachmentsAndDepth)
{
    // 9007199254740993 is 2^53 + 1, which no double can hold: an integer that passed through a
    // double on the way would come out as ...992 and fail below.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(
        "[9007199254740993,-9223372036854775808,0.1,1e300,\"a\\u0000b\\\"\",{\"_placeholder\":true,\"num\":0}]");
    ASSERT_FALSE(doc.HasParseError());
    // The explicit length takes exactly these two bytes, however the constructor would otherwise
    // find the end.
    const auto attachment = std::make_shared<const std::string>("\x01\x02", 2);
    const message::ptr m = sio::parse_json(doc, {attachment});
    ASSERT_TRUE(m);
    const auto &items = m->get_vector();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0]->get_int(0), 9007199254740993LL);
    EXPECT_EQ(items[1]->get_int(0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(items[2]->get_double(0), 0.1);
    EXPECT_EQ(items[3]->get_double(0), 1e300);
    // The length 4 counts a, the zero byte, b and the quote. Without it the expected string would
    // end after the a.
    EXPECT_EQ(items[4]->get_string(), std::string("a\0b\"", 4));
    ASSERT_EQ(items[5]->get_kind(), message::kind_binary);
    // Comparing the addresses, not the bytes, shows that the message shares the attachment instead
    // of copying it.
    EXPECT_EQ(items[5]->get_binary().get(), attachment.get());
    // The attachment is not there: its place is empty, the rest reads as before.
    const message::ptr without = sio::parse_json(doc, {});
    ASSERT_TRUE(without);
    // The unresolved placeholder still takes up its slot. Were it left out, the size would be 5
    // and later elements of such an array would move to other indexes.
    ASSERT_EQ(without->get_vector().size(), 6u);
    EXPECT_FALSE(without->get_vector()[5]);
    EXPECT_EQ(without->get_vector()[0]->get_int(0), 9007199254740993LL);

    // No JSON text has these: nothing.
    rapidjson::Value notANumber(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(sio::parse_json(notANumber, {}));

    // Nested far past the depth limit (only the iterative parser makes such a value): read as
    // the text is, without exhausting the stack.
    const std::string deep = std::string(100000, '[') + "1" + std::string(100000, ']');
    rapidjson::Document deepDoc;
    deepDoc.Parse<rapidjson::kParseIterativeFlag>(deep.c_str());
    ASSERT_FALSE(deepDoc.HasParseError());
    const message::ptr deepValue = sio::parse_json(deepDoc, {});
    // Too much depth does not refuse the value: a tree still comes back, cut where the text reader
    // cuts it.
    ASSERT_TRUE(deepValue);
    EXPECT_EQ(jsonStr(deepValue), jsonStr(sio::read_json(deep)));
}

TEST(ParseJson, PlaceholderSharesAttachment)
{
    const auto attachment = std::make_shared<const std::string>("\x01\x02", 2);
    const message::ptr m = parseText("[\"up\",{\"_placeholder\":true,\"num\":0}]", {attachment});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->get_vector().size(), 2u);
    const message::ptr &bin = m->get_vector()[1];
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin->get_kind(), message::kind_binary);
    // The same sharing as in the value form, here reached through the text reader: num 0 picks the
    // first entry of the list.
    EXPECT_EQ(bin->get_binary().get(), attachment.get());
}

TEST(ParseJson, PlaceholderFalseKeepsBothMembers)
{
    const message::ptr m = parseText("{\"_placeholder\":false,\"num\":3}");
    // A marker that is false is plain data, so neither it nor num may be consumed.
    ASSERT_EQ(m->get_map().size(), 2u);
    EXPECT_EQ(m->get_map().at("num")->get_int(0), 3);
}

TEST(ParseJson, StringsKeepZeroBytesAndNumbersBeyondInt64ReadAsDoubles)
{
    const message::ptr m = parseText("[\"a\\u0000b\",9223372036854775808,2]");
    ASSERT_EQ(m->get_vector().size(), 3u);
    EXPECT_EQ(m->get_vector()[0]->get_string(), std::string("a\0b", 3));
    ASSERT_TRUE(m->get_vector()[1]);
    // 9223372036854775808 is 2^63, a power of two and so exact as a double; plain equality is
    // enough here.
    EXPECT_EQ(m->get_vector()[1]->get_double(0), 9223372036854775808.0);
    EXPECT_EQ(m->get_vector()[2]->get_int(0), 2);
}

// --- numbers ----------------------------------------------------------------------------------

struct NumberCase
{
    const char *name;
    // A std::string rather than a literal pointer, because the long cases are put together from
    // runs of zeros.
    std::string text;
    int kind;  // -1: the text does not read
    // What get_double gives, for integer kinds as well. For the integer 9007199254740993 that is
    // 9007199254740992.0, since the conversion to double rounds the tie to even.
    double value;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

class ReadNumber : public ::testing::TestWithParam<NumberCase>
{
};

// Each number alone, inside an array and inside an event frame: the same value every way.
TEST_P(ReadNumber, IsExactAndSafe)
{
    const NumberCase &c = GetParam();
    const message::ptr alone = sio::read_json(c.text);
    const message::ptr inArray = sio::read_json("[" + c.text + "]");
    sio::packet frame;
    // The result is false for readable and unreadable numbers alike, so it does not tell them
    // apart; the message taken from the frame does.
    EXPECT_FALSE(frame.parse("42[\"ev\"," + c.text + "]"));
    ASSERT_TRUE(frame.get_message());
    // One unreadable number refuses the whole text, so the array gives an empty pointer too and
    // not an array with a gap. The frame differs: it still has a message, of kind null.
    if (c.kind < 0) {
        EXPECT_FALSE(alone);
        EXPECT_FALSE(inArray);
        EXPECT_EQ(frame.get_message()->get_kind(), message::kind_null);
        return;
    }
    ASSERT_TRUE(alone);
    ASSERT_TRUE(inArray);
    ASSERT_EQ(inArray->get_vector().size(), 1u);
    // In the frame the event name is element 0 and the number element 1. The sizes are asserted
    // before the loop below indexes into either array.
    ASSERT_EQ(frame.get_message()->get_vector().size(), 2u);
    for (const message::ptr &m : {alone, inArray->get_vector()[0], frame.get_message()->get_vector()[1]}) {
        ASSERT_TRUE(m);
        EXPECT_EQ(static_cast<int>(m->get_kind()), c.kind);
        EXPECT_EQ(m->get_double(-1), c.value);
        // 0.0 == -0.0 holds, so the line above cannot see a lost sign. "-0" reads as an integer
        // and has none, while "-0.0" and "-1e-400" must keep theirs.
        EXPECT_EQ(std::signbit(m->get_double(-1)), std::signbit(c.value));
    }
}

// The lengths lie on both sides of the double range, which ends near 1.8e308: a 1 followed by 300
// zeros is 1e300 and reads, a 1 followed by 360 zeros does not.
const std::string zeros300(300, '0');
const std::string zeros360(360, '0');

// Out of range is treated differently at the two ends: 1e-400 becomes a zero with its sign kept,
// 1e400 is refused. The short form works because both operands are exact doubles and only one
// rounding happens: 1146.3 is 11463 divided by 10. 10^22 is the last power of ten that a double
// holds exactly, so 7e22 and 7e23 lie on either side of that limit, as 3e-22 and 3e-23 do for
// division.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadNumber,
    ::testing::Values(
        NumberCase{"zero", "0", message::kind_integer, 0.0},
        NumberCase{"minusZeroInteger", "-0", message::kind_integer, 0.0},
        NumberCase{"minusZeroDouble", "-0.0", message::kind_double, -0.0},
        NumberCase{"int53PlusOne", "9007199254740993", message::kind_integer, 9007199254740992.0},
        NumberCase{"int53PlusOneAsDouble", "9007199254740993.0", message::kind_double, 9007199254740992.0},
        // 1 + 2^-53 exactly is a tie and rounds to even; one more unit in the 55th digit rounds up.
        NumberCase{"tieRoundsToEven", "1.00000000000000011102230246251565404236316680908203125", message::kind_double, 1.0},
        NumberCase{"pastTieRoundsUp", "1.00000000000000011102230246251565404236316680908203126", message::kind_double,
                   1.0000000000000002220446049250313},
        NumberCase{"smallestNormal", "2.2250738585072014e-308", message::kind_double, std::numeric_limits<double>::min()},
        NumberCase{"smallestSubnormal", "4.9406564584124654e-324", message::kind_double, std::numeric_limits<double>::denorm_min()},
        NumberCase{"largest", "1.7976931348623157e308", message::kind_double, std::numeric_limits<double>::max()},
        NumberCase{"exponentOnly", "25E-1", message::kind_double, 2.5},
        // Around the short form, read without the full conversion: a significand up to 2^53 and
        // a power of ten up to 22 either way.
        NumberCase{"shortFraction", "1146.3", message::kind_double, 1146.3},
        NumberCase{"shortNegativeFraction", "-0.07", message::kind_double, -0.07},
        NumberCase{"fractionAndExponent", "0.54e2", message::kind_double, 54.0},
        NumberCase{"minusZeroFraction", "-0.000", message::kind_double, -0.0},
        NumberCase{"largestExactPower", "7e22", message::kind_double, 7e22},
        NumberCase{"pastLargestExactPower", "7e23", message::kind_double, 7e23},
        NumberCase{"smallestExactPower", "3e-22", message::kind_double, 3e-22},
        NumberCase{"pastSmallestExactPower", "3e-23", message::kind_double, 3e-23},
        NumberCase{"significandTwoTo53", "9007199254740992e-10", message::kind_double, 9007199254740992e-10},
        NumberCase{"significandPastTwoTo53", "9007199254740993e-10", message::kind_double, 9007199254740993e-10},
        NumberCase{"nineteenDigits", "1234567890123456789e-5", message::kind_double, 1234567890123456789e-5},
        NumberCase{"twentyDigits", "12345678901234567891e-5", message::kind_double, 12345678901234567891e-5},
        NumberCase{"leadingFractionZeros", "0.000000000000000000001234", message::kind_double, 1.234e-21},
        NumberCase{"zeroWithExponent", "0e30", message::kind_double, 0.0},
        // 2^64: twenty digits that wrap a 64-bit significand to zero.
        NumberCase{"twoTo64", "18446744073709551616", message::kind_double, 18446744073709551616.0},
        NumberCase{"twoTo64Fraction", "1.8446744073709551616e19", message::kind_double, 18446744073709551616.0},
        // The frame that read out of bounds, and the one that gave -3.54e-220.
        NumberCase{"threeHundredSixtyZeros", "0." + zeros360, message::kind_double, 0.0},
        NumberCase{"threeHundredZeros", "0." + zeros300, message::kind_double, 0.0},
        NumberCase{"zerosThenDigit", "0." + zeros300 + "1", message::kind_double, 1e-301},
        NumberCase{"manyDigits", "1." + std::string(5000, '0') + "1", message::kind_double, 1.0},
        NumberCase{"longInteger", "1" + zeros300, message::kind_double, 1e300},
        NumberCase{"underflowReadsAsZero", "1e-400", message::kind_double, 0.0},
        NumberCase{"negativeUnderflow", "-1e-400", message::kind_double, -0.0},
        NumberCase{"overflowDoesNotRead", "1e400", -1, 0.0},
        NumberCase{"longIntegerOverflow", "1" + zeros360, -1, 0.0},
        NumberCase{"leadingPlus", "+1", -1, 0.0},
        NumberCase{"leadingZero", "01", -1, 0.0},
        NumberCase{"bareDot", "1.", -1, 0.0},
        NumberCase{"hexIsNotJson", "0x10", -1, 0.0}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return info.param.name; });

TEST(ReadNumberDirect, RefusesWhatIsNotANumber)
{
    // The second argument is the length, and all of it must belong to the number: "1x" is refused
    // although it starts with one. "inf" is worth a check because std::from_chars would accept it,
    // while JSON has no such number.
    EXPECT_FALSE(sio::read_json_number("", 0));
    EXPECT_FALSE(sio::read_json_number("+1", 2));
    EXPECT_FALSE(sio::read_json_number("1x", 2));
    EXPECT_FALSE(sio::read_json_number("inf", 3));
    // The length 20 is the sign and 19 digits. The magnitude, 2^63, does not fit a positive int64,
    // so reading the digits first and negating afterwards in that type would overflow.
    EXPECT_EQ(sio::read_json_number("-9223372036854775808", 20)->get_int(0), std::numeric_limits<int64_t>::min());
}

// Short decimals of every length and exponent read exactly as the full conversion reads them.
TEST(ReadNumberDirect, ShortDecimalsMatchTheFullConversion)
{
    // The seed is fixed and the standard defines the output of this engine, so a failing text
    // turns up again on the next run.
    std::mt19937_64 random(20231126);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 19);
        // The modulus is 10^19, which leaves at most 19 digits. The min below only ever shortens
        // the text; a plain resize could pad it with zero bytes.
        std::string text = std::to_string(random() % 10000000000000000000ull);
        text.resize(std::min(text.size(), static_cast<size_t>(digits)));
        if (text.size() > 1 && text[0] == '0')
            text[0] = '1';
        // The dot lands at 1 to size - 1, so a digit stands on each side: five digits give
        // positions 1 to 4. JSON allows neither "1." nor ".5".
        if (random() % 2 && text.size() > 1)
            text.insert(1 + random() % (text.size() - 1), 1, '.');
        else if (random() % 3 == 0)
            text = "0." + text;
        // Exponents run from -30 to 30, well past the limit of 22 in both directions, so both the
        // short form and the full conversion get used.
        if (random() % 2)
            text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        // The sign goes in last, because the dot position above counts from the first digit.
        if (random() % 2)
            text.insert(0, 1, '-');
        double expected = 0;
        const auto full = std::from_chars(text.data(), text.data() + text.size(), expected);
        // Even "0." with 19 digits and e-30 is far from the limits of a double, so the reference
        // conversion has no reason to fail on a valid text.
        ASSERT_EQ(full.ec, std::errc()) << text;
        // Alone, and inside a text as frames carry it.
        const message::ptr alone = sio::read_json_number(text.data(), text.size());
        const message::ptr inText = sio::read_json("[" + text + "]");
        ASSERT_TRUE(alone) << text;
        ASSERT_TRUE(inText) << text;
        ASSERT_EQ(inText->get_vector().size(), 1u) << text;
        for (const message::ptr &read : {alone, inText->get_vector()[0]}) {
            int64_t whole = 0;
            const auto integer = std::from_chars(text.data(), text.data() + text.size(), whole);
            // from_chars stops at the first character it cannot use: "12.5" gives 12 with the
            // pointer at the dot. Only a conversion that reaches the end makes an integer.
            // Nineteen digits above the int64 limit report out of range and are expected as a
            // double.
            if (integer.ec == std::errc() && integer.ptr == text.data() + text.size()) {
                EXPECT_EQ(read->get_kind(), message::kind_integer) << text;
                EXPECT_EQ(read->get_int(-1), whole) << text;
                continue;
            }
            EXPECT_EQ(read->get_kind(), message::kind_double) << text;
            const double value = read->get_double(0);
            // Comparing the bytes catches a wrong sign of zero and a difference in the last bit.
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " read as " << value;
        }
    }
}

// The nodes of a tree stay whole as long as any of them is held, whichever thread lets the others
// go; the last one to go frees them all (the sanitizer build checks both).
TEST(ParseJson, HeldMembersOutliveTheirTreeOnOtherThreads)
{
    message::ptr kept;
    std::thread reader([&kept] {
        const message::ptr tree = sio::read_json(
            std::string("{\"points\":[[1.5,2,\"a string longer than the short string form\"]],\"n\":7}"));
        // Only this inner array is kept; the pointer to the root goes when the thread function
        // returns, before anything below reads the array.
        kept = tree->get_map().at("points")->get_vector().at(0);
    });
    // The join orders the write to kept before the reads that follow. Without it they would race.
    reader.join();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->get_vector().size(), 3u);
    EXPECT_EQ(kept->get_vector()[0]->get_double(0), 1.5);
    EXPECT_EQ(kept->get_vector()[1]->get_int(0), 2);
    EXPECT_EQ(kept->get_vector()[2]->get_string(), "a string longer than the short string form");
    // Moving leaves kept empty, so the last reference is dropped on the releasing thread and not
    // at the end of the test. The lambda has to be mutable for reset to change its capture.
    std::thread releaser([held = std::move(kept)]() mutable { held.reset(); });
    releaser.join();
}

TEST(ParseJson, NodesOfTwoTreesReleasedInTurn)
{
    std::vector<message::ptr> nodes;
    {
        const message::ptr first = sio::read_json(std::string("[1,2,3,4]"));
        const message::ptr second = sio::read_json(std::string("[5,6,7,8]"));
        // The nodes of the two trees alternate: 1, 5, 2, 6, 3, 7, 4, 8. The roots go at the end of
        // this block, so from then on only the elements hold their trees.
        for (size_t i = 0; i < 4; ++i) {
            nodes.push_back(first->get_vector().at(i));
            nodes.push_back(second->get_vector().at(i));
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Even places come from the first tree, odd ones from the second: i = 3 gives 5 + 1 = 6, i
        // = 4 gives 1 + 2 = 3. Each node is read after its earlier siblings were released, which
        // would show memory freed too soon.
        EXPECT_EQ(nodes[i]->get_int(0), static_cast<int64_t>(i % 2 ? 5 + i / 2 : 1 + i / 2));
        nodes[i].reset();
    }
}

// (The cut itself is checked with the packet codec.)
TEST(ParseJson, ValueAfterCutLevelsLandsBesideTheirNull)
{
    // 300 arrays open and 44 close, so the 7 stands in the array at level 256. The levels below
    // that one collapse into a single null in front of it. These counts fit a max_json_depth of
    // 256 and have to change with it.
    const message::ptr sibling = sio::read_json(std::string(300, '[') + std::string(44, ']') + ",7" + std::string(256, ']'));
    ASSERT_TRUE(sibling);
    const message *cursor = sibling.get();
    // The cursor starts on the outermost array, level 1, so max_json_depth - 1 steps bring it to
    // the deepest level kept. It is a bare pointer; sibling keeps the tree alive meanwhile.
    for (unsigned level = 0; level + 1 < sio::max_json_depth; ++level)
        cursor = cursor->get_vector().at(0).get();
    ASSERT_EQ(cursor->get_vector().size(), 2u);
    EXPECT_EQ(cursor->get_vector()[0]->get_kind(), message::kind_null);
    EXPECT_EQ(cursor->get_vector()[1]->get_int(0), 7);
}

TEST(ParseJson, RepeatedNameLaterWins)
{
    const message::ptr m = parseText("{\"a\":1,\"a\":2}");
    EXPECT_EQ(m->get_map().at("a")->get_int(0), 2);
}

// --- get_json_str -----------------------------------------------------------------------------

message::ptr objectOf(std::initializer_list<std::pair<const char *, message::ptr>> members)
{
    // Members are stored just as given, so an empty pointer makes a member without a value, and a
    // repeated name overwrites the earlier one.
    message::ptr object = sio::object_message::create();
    for (const auto &m : members)
        object->get_map()[m.first] = m.second;
    return object;
}

message::ptr arrayOf(std::initializer_list<message::ptr> elements)
{
    // Empty pointers are pushed like other elements and keep their place, which the cases with
    // gaps in an array rely on.
    message::ptr array = sio::array_message::create();
    for (const auto &e : elements)
        array->get_vector().push_back(e);
    return array;
}

struct WriteCase
{
    const char *name;
    message::ptr value;
    const char *expected;
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

class GetJsonStr : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(GetJsonStr, Writes)
{
    EXPECT_EQ(jsonStr(GetParam().value), GetParam().expected);
}

// An empty pointer writes nothing on its own but null inside a container, where leaving it out
// would break the JSON or shift the elements. Doubles take the shorter notation: 1e+06 has five
// characters against seven for 1000000, while 9007199254740994 is shorter without an exponent. A
// whole double is written without a fraction, so 3.0 gives 3 and would read back as an integer.
// The split literals in lineSeparators keep the hex escape from swallowing the b and c that
// follow.
INSTANTIATE_TEST_SUITE_P(
    Messages, GetJsonStr,
    ::testing::Values(
        WriteCase{"empty", message::ptr(), ""},
        WriteCase{"int2pow53plus1", sio::int_message::create(9007199254740993LL), "9007199254740993"},
        WriteCase{"negative", sio::int_message::create(-42), "-42"},
        WriteCase{"doubleThree", sio::double_message::create(3.0), "3"},
        WriteCase{"doubleHalf", sio::double_message::create(0.5), "0.5"},
        WriteCase{"doubleMillion", sio::double_message::create(1000000.0), "1e+06"},
        // Page relays carry numbers to the last digit (once cut to six significant digits).
        WriteCase{"doubleFullPrecision", sio::double_message::create(3.14159265), "3.14159265"},
        WriteCase{"doubleShortestRoundTrip", sio::double_message::create(0.1), "0.1"},
        WriteCase{"doubleAboveTwoTo53", sio::double_message::create(9007199254740994.0), "9007199254740994"},
        WriteCase{"integerAboveTwoTo53", sio::int_message::create(9007199254740993LL), "9007199254740993"},
        // Valid JSON, but a line end to older script parsers: pages get these escaped.
        WriteCase{"lineSeparators", sio::string_message::create("a\xE2\x80\xA8" "b\xE2\x80\xA9" "c"), "\"a\\u2028b\\u2029c\""},
        WriteCase{"quote", sio::string_message::create("a\"b"), "\"a\\\"b\""},
        WriteCase{"backslashAndNewline", sio::string_message::create("a\\b\nc\t"), "\"a\\\\b\\nc\\t\""},
        WriteCase{"control", sio::string_message::create(std::string("\x01", 1)), "\"\\u0001\""},
        WriteCase{"nonAscii", sio::string_message::create("\xc3\xa9"), "\"\xc3\xa9\""},
        WriteCase{"binaryAsText", sio::binary_message::create(std::make_shared<const std::string>("hi")), "\"hi\""},
        WriteCase{"arrayWithEmpty", arrayOf({sio::int_message::create(1), message::ptr(), sio::int_message::create(2)}),
                  "[1,null,2]"},
        WriteCase{"objectSorted", objectOf({{"b", sio::bool_message::create(true)}, {"a", sio::null_message::create()}}),
                  "{\"a\":null,\"b\":true}"},
        WriteCase{"objectEmptyValue", objectOf({{"k\"", message::ptr()}}), "{\"k\\\"\":null}"},
        WriteCase{"nested", objectOf({{"d", arrayOf({sio::bool_message::create(false)})}}), "{\"d\":[false]}"}),
    [](const ::testing::TestParamInfo<WriteCase> &info) { return info.param.name; });

TEST(GetJsonStrAppend, AppendsToOutput)
{
    // Two calls on one string give "12", so a caller who reuses a string must clear it first.
    QString out;
    get_json_str(out, sio::int_message::create(1));
    get_json_str(out, sio::int_message::create(2));
    EXPECT_EQ(out, QStringLiteral("12"));
}

// --- Qt JSON ----------------------------------------------------------------------------------

TEST(ConvertJsonStr, ScalarsAndEmptyLeaveOutputUnchanged)
{
    for (const message::ptr &m : {sio::string_message::create("x"), sio::bool_message::create(true), message::ptr(),
                                  sio::null_message::create(), sio::int_message::create(1)}) {
        // The string starts with text so that an output left alone can be told from one that was
        // cleared. get_json_str differs here: it does write scalars.
        QString out = QStringLiteral("keep");
        convert_json_str(out, m);
        EXPECT_EQ(out, QStringLiteral("keep"));
    }
}

TEST(ConvertJsonStr, ObjectsAndArraysAreReplacedCompact)
{
    // Unlike get_json_str, this one replaces: "old" is gone after the first call and "{}" after
    // the second.
    QString out = QStringLiteral("old");
    convert_json_str(out, sio::object_message::create());
    EXPECT_EQ(out, QStringLiteral("{}"));
    convert_json_str(out, objectOf({{"s", sio::string_message::create("a\"\n")}, {"n", sio::int_message::create(3)}}));
    EXPECT_EQ(out, QStringLiteral("{\"n\":3,\"s\":\"a\\\"\\n\"}"));
}

TEST(ConvertJsonStr, NumbersToTheLastDigitAndScriptSafeText)
{
    // Relayed to pages: once through Qt's JSON classes, which carry every number as a double
    // (9007199254740993 came out as ...992) and leave U+2028/U+2029 raw.
    QString out;
    convert_json_str(out, arrayOf({sio::int_message::create(9007199254740993LL), sio::double_message::create(0.1),
                                   sio::double_message::create(2.718281828459045),
                                   sio::string_message::create("x\xE2\x80\xA8y")}));
    EXPECT_EQ(out, QStringLiteral("[9007199254740993,0.1,2.718281828459045,\"x\\u2028y\"]"));
    // Reading the text back shows that the escape changes only the spelling: the page still
    // receives the character U+2028.
    const QJsonDocument back = QJsonDocument::fromJson(out.toUtf8());
    ASSERT_TRUE(back.isArray()) << out.toStdString();
    EXPECT_EQ(back.array().at(3).toString(), QString::fromUtf8("x\xE2\x80\xA8y"));

    QString object;
    // A member with an empty name is dropped altogether, while one with an empty value stays and
    // becomes null.
    convert_json_str(object, objectOf({{"", sio::int_message::create(1)}, {"a", message::ptr()}}));
    EXPECT_EQ(object, QStringLiteral("{\"a\":null}"));
}

TEST(ConvertObject, DropsEmptyKeysAndMapsEmptyValuesToNull)
{
    const QJsonObject object = convert_object(objectOf({{"", sio::int_message::create(1)},
                                                        {"a", message::ptr()},
                                                        {"b", sio::binary_message::create(std::make_shared<const std::string>("xy"))}}));
    // Three members go in and two come out. The size catches an empty name that was kept under
    // some other key.
    EXPECT_EQ(object.size(), 2);
    EXPECT_FALSE(object.contains(QString()));
    EXPECT_TRUE(object.value("a").isNull());
    EXPECT_EQ(object.value("b").toString(), QStringLiteral("xy"));
}

TEST(ConvertArray, EmptyPointerGivesEmptyArrayAndElementsKeepOrder)
{
    EXPECT_TRUE(convert_array(message::ptr()).isEmpty());
    const QJsonArray array = convert_array(arrayOf({sio::double_message::create(1.5), message::ptr(), sio::bool_message::create(true)}));
    // The empty element becomes a null and keeps its index, so the boolean stays at 2.
    ASSERT_EQ(array.size(), 3);
    EXPECT_EQ(array.at(0).toDouble(), 1.5);
    EXPECT_TRUE(array.at(1).isNull());
    EXPECT_TRUE(array.at(2).toBool());
}

TEST(ConvertJson, EmptyPointerLeavesValueUnchanged)
{
    // An empty pointer means there is no value to convert, so the 42 survives. A null message is a
    // value and overwrites it.
    QJsonValue value(42);
    convert_json(value, message::ptr());
    EXPECT_EQ(value.toInt(), 42);
    convert_json(value, sio::null_message::create());
    EXPECT_TRUE(value.isNull());
}

TEST(ConvertJsonToStr, WritesOnlyContainers)
{
    // The same rule as convert_json_str, here for Qt values: a scalar leaves the output alone, an
    // array replaces it.
    QString out = QStringLiteral("keep");
    QJsonValue scalar(3);
    convert_json_to_str(out, scalar);
    EXPECT_EQ(out, QStringLiteral("keep"));
    QJsonValue array(QJsonArray{1, "a"});
    convert_json_to_str(out, array);
    EXPECT_EQ(out, QStringLiteral("[1,\"a\"]"));
}

} // namespace
