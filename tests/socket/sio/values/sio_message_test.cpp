// Message values: default-taking readers, the shared null of absent keys, lists and key order.
#include "sio_message.h"

#include <gtest/gtest.h>

#include <thread>

using sio::message;

namespace {

// One row pairs a value with what the readers must give for it. The results hold only for the
// fixed defaults 7, -1 and true, so changing a default in the test body means changing the rows.
// Integer 3 reads as 3.0 through get_double(), but double 3.5 gives the default 7 through
// get_int().
struct ReaderCase
{
    const char *name;
    message::ptr value;
    int64_t intResult;     // get_int(7)
    double doubleResult;   // get_double(-1)
    bool boolResult;       // get_bool(true)
    std::string stringResult;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReaderCase; a failing row then prints its name.
void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }

class MessageReaders : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(MessageReaders, ReadsOwnKindAndDefaultsOtherwise)
{
    const ReaderCase &c = GetParam();
    EXPECT_EQ(c.value->get_int(7), c.intResult);
    EXPECT_DOUBLE_EQ(c.value->get_double(-1), c.doubleResult);
    EXPECT_EQ(c.value->get_bool(true), c.boolResult);
    EXPECT_EQ(c.value->get_string(), c.stringResult);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageReaders,
    ::testing::Values(ReaderCase{"integer", sio::int_message::create(3), 3, 3.0, true, ""},
                      ReaderCase{"negativeInteger", sio::int_message::create(-9), -9, -9.0, true, ""},
                      ReaderCase{"double", sio::double_message::create(3.5), 7, 3.5, true, ""},
                      ReaderCase{"string", sio::string_message::create("abc"), 7, -1, true, "abc"},
                      ReaderCase{"boolFalse", sio::bool_message::create(false), 7, -1, false, ""},
                      ReaderCase{"null", sio::null_message::create(), 7, -1, true, ""},
                      ReaderCase{"array", sio::array_message::create(), 7, -1, true, ""},
                      ReaderCase{"object", sio::object_message::create(), 7, -1, true, ""}),
    [](const ::testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// The numbers are written out instead of the enumerators, so reordering the kinds fails here even
// where code using the names would still compile.
TEST(MessageKinds, KindNumbersAreStable)
{
    EXPECT_EQ(sio::int_message::create(1)->get_kind(), 0u);
    EXPECT_EQ(sio::double_message::create(1)->get_kind(), 1u);
    EXPECT_EQ(sio::string_message::create("")->get_kind(), 2u);
    EXPECT_EQ(sio::binary_message::create(std::make_shared<const std::string>("x"))->get_kind(), 3u);
    EXPECT_EQ(sio::array_message::create()->get_kind(), 4u);
    EXPECT_EQ(sio::object_message::create()->get_kind(), 5u);
    EXPECT_EQ(sio::bool_message::create(true)->get_kind(), 6u);
    EXPECT_EQ(sio::null_message::create()->get_kind(), 7u);
}

TEST(MessageKinds, StringMayHoldZeroBytes)
{
    // The length is needed: built from the literal alone, the string would end at the zero byte
    // and hold one character instead of three.
    const std::string bytes("a\0b", 3);
    EXPECT_EQ(sio::string_message::create(bytes)->get_string().size(), 3u);
}

TEST(MessageKinds, WrongKindContainerReadersGiveEmptyValues)
{
    const message::ptr integer = sio::int_message::create(1);
    EXPECT_TRUE(integer->get_vector().empty());
    EXPECT_TRUE(integer->get_map().empty());
    ASSERT_TRUE(integer->get_binary());
    EXPECT_TRUE(integer->get_binary()->empty());
    // Writing through a wrong-kind mutable reader never leaks into the next caller.
    integer->get_vector().push_back(sio::int_message::create(2));
    // An entry left behind in a shared fallback vector would show up here, in a message of another
    // kind.
    EXPECT_TRUE(sio::string_message::create("s")->get_vector().empty());
}

TEST(MessageKinds, EmptyStringReferenceStaysEmpty)
{
    // The message dies at the end of this statement, so the reference must name a string that the
    // message does not own.
    const std::string &first = sio::int_message::create(1)->get_string();
    EXPECT_TRUE(sio::bool_message::create(true)->get_string().empty());
    EXPECT_TRUE(first.empty());
}

TEST(ObjectMessage, AbsentKeyGivesOneSharedNull)
{
    const message::ptr object = sio::object_message::create();
    auto *map = static_cast<sio::object_message *>(object.get());
    const message::ptr &a = map->at("a");
    const message::ptr &b = map->at("b");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get_kind(), message::kind_null);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->get_int(0), 0);
    EXPECT_FALSE(a->get_bool(false));
    EXPECT_TRUE(a->get_string().empty());
}

TEST(ObjectMessage, SharedNullIsOneAcrossThreads)
{
    const message *seen[4] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own array element, so no lock is needed; the captured reference names
    // the element and stays valid after the loop moves on.
    for (auto &slot : seen)
        threads.emplace_back([&slot] {
            sio::object_message object;
            slot = object.at("missing").get();
        });
    for (auto &t : threads)
        t.join();
    for (const message *p : seen)
        EXPECT_EQ(p, seen[0]);
}

TEST(ObjectMessage, PresentEmptyPointerIsReturned)
{
    sio::object_message object;
    // Writing through get_map() stores the empty pointer itself. at() then hands it back instead
    // of the shared null, so a present key can still give a pointer that must not be dereferenced.
    object.get_map()["k"] = message::ptr();
    EXPECT_FALSE(object.at("k"));
    EXPECT_TRUE(object.has("k"));
    EXPECT_FALSE(object.has("j"));
}

TEST(ObjectMessage, InsertKeepsFirstValueAndKeysIterateInByteOrder)
{
    sio::object_message object;
    object.insert("b", sio::int_message::create(1));
    object.insert("a", sio::int_message::create(2));
    object.insert("B", sio::int_message::create(3));
    object.insert("a", sio::int_message::create(9));
    std::vector<std::string> keys;
    for (const auto &member : object.get_map())
        keys.push_back(member.first);
    // 'B' is 0x42, 'a' 0x61 and 'b' 0x62, so upper case sorts first. The second insert of "a" adds
    // no key and its 9 is dropped.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_EQ(object.at("a")->get_int(0), 2);
}

TEST(MessageList, SkipsEmptyPointers)
{
    // Braces matter: with parentheses this line would declare a function.
    message::list fromEmpty{message::ptr()};
    EXPECT_EQ(fromEmpty.size(), 0u);
    message::list list(sio::int_message::create(1));
    list.push(message::ptr());
    list.push(sio::string_message::create("x"));
    // One initial value, one skipped, one pushed: size 2. The assertion ends the test before
    // list[1] could run past the end.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->get_string(), "x");
    const message::ptr array = list.to_array_message();
    EXPECT_EQ(array->get_kind(), message::kind_array);
    EXPECT_EQ(array->get_vector().size(), 2u);
}

} // namespace
