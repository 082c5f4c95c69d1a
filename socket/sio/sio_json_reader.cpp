#include "sio_json.h"

#include "internal/sio_node_arena.h"
#include "internal/sio_packet.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <system_error>

namespace sio {

namespace {

// Decimal order of magnitude of a JSON number text (the exponent of its leading digit, roughly);
// only used to tell an overflow from an underflow.
long long magnitude(const char *begin, const char *end)
{
    const char *p = begin;
    if (p < end && *p == '-')
        ++p;
    long long integerDigits = 0;
    bool leading = true;
    long long leadingFractionZeros = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (leading && *p == '0')
            continue;
        leading = false;
        ++integerDigits;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p) {
            if (leading && *p == '0')
                ++leadingFractionZeros;
            else
                leading = false;
        }
    }
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '-' || *p == '+'))
            negative = *p++ == '-';
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            if (exponent < 1000000000)
                exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    return exponent + (integerDigits > 0 ? integerDigits : -leadingFractionZeros);
}

// A number read from its text: an integer, a double, or no value (too large for a double).
struct number_value
{
    enum { none, integer, real } kind;
    int64_t integerValue;
    double realValue;
};

// Exact powers of ten of a double.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number text already known to follow the JSON grammar. The common short number needs no full
// conversion: a significand of at most 2^53 and a power of ten of at most 22 are both exact
// doubles, so one multiplication or division rounds correctly.
number_value readNumber(const char *text, size_t length)
{
    const char *end = text + length;
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    auto digit = [&p, end] { return p < end && *p >= '0' && *p <= '9'; };
    // Only used while it holds at most 19 significant digits (it may wrap past them).
    uint64_t significand = 0;
    int digits = 0;  // significant digits read
    const char *integerStart = p;
    for (; digit(); ++p) {
        significand = significand * 10 + static_cast<uint64_t>(*p - '0');
        if (digits > 0 || *p != '0')
            ++digits;
    }
    if (p == end) {
        // Up to 18 digits always fit in 64 bits.
        if (p - integerStart <= 18) {
            const auto value = static_cast<int64_t>(significand);
            return {number_value::integer, negative ? -value : value, 0};
        }
        int64_t value = 0;
        const auto read = std::from_chars(text, end, value);
        if (read.ec == std::errc() && read.ptr == end)
            return {number_value::integer, value, 0};
    }
    bool shortForm = digits <= 19;
    int exponent = 0;
    if (shortForm && p < end && *p == '.') {
        for (++p; shortForm && digit(); ++p) {
            significand = significand * 10 + static_cast<uint64_t>(*p - '0');
            if (digits > 0 || *p != '0')
                ++digits;
            shortForm = digits <= 19;
            --exponent;
        }
    }
    if (shortForm && p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+'))
            negativeExponent = *p++ == '-';
        int written = 0;
        for (; shortForm && digit(); ++p) {
            written = written * 10 + (*p - '0');
            shortForm = written <= 100000;
        }
        exponent += negativeExponent ? -written : written;
    }
    constexpr int largestExactPower = static_cast<int>(std::size(exactPowersOfTen)) - 1;
    if (shortForm && p == end && significand <= (uint64_t(1) << 53) && exponent >= -largestExactPower
        && exponent <= largestExactPower) {
        double value = static_cast<double>(significand);
        value = exponent < 0 ? value / exactPowersOfTen[-exponent] : value * exactPowersOfTen[exponent];
        return {number_value::real, 0, negative ? -value : value};
    }
    double value = 0;
    const auto read = std::from_chars(text, end, value, std::chars_format::general);
    if (read.ptr != end)
        return {number_value::none, 0, 0};
    if (read.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero, as JavaScript reads it; too large has no value.
        if (magnitude(text, end) > 0)
            return {number_value::none, 0, 0};
        return {number_value::real, 0, *text == '-' ? -0.0 : 0.0};
    }
    if (read.ec != std::errc())
        return {number_value::none, 0, 0};
    return {number_value::real, 0, value};
}

// Builds the message tree from the reader's events, its nodes from one arena. Containers nested
// deeper than the limit read as null values; a placeholder that names no attachment stops the
// reading.
class TreeBuilder
{
public:
    // Without skipDeep, a container nested deeper than the limit stops the reading (tooDeep).
    TreeBuilder(const std::vector<buffer_ptr> *attachments, node_arena &arena, bool skipDeep)
        : m_attachments(attachments), m_arena(arena), m_skipDeep(skipDeep), m_stack(scratch().stack),
          m_items(scratch().items)
    {
    }
    ~TreeBuilder()
    {
        // Left empty for the next reading on this thread; an unusually large one is not kept.
        m_stack.clear();
        m_items.clear();
        if (m_items.capacity() > 64 * 1024)
            std::vector<message::ptr>().swap(m_items);
        if (m_stack.capacity() > max_json_depth)
            std::vector<Level>().swap(m_stack);
    }
    TreeBuilder(const TreeBuilder &) = delete;
    TreeBuilder &operator=(const TreeBuilder &) = delete;

    bool Null() { return skipping() || add(make_node<null_message>(m_arena)); }
    bool Bool(bool b) { return skipping() || add(make_node<bool_message>(m_arena, b)); }
    // Only reached without kParseNumbersAsStringsFlag, which every read here sets.
    bool Int(int i) { return skipping() || add(make_node<int_message>(m_arena, int64_t(i))); }
    bool Uint(unsigned u) { return skipping() || add(make_node<int_message>(m_arena, int64_t(u))); }
    bool Int64(int64_t i) { return skipping() || add(make_node<int_message>(m_arena, i)); }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char *text, rapidjson::SizeType length, bool)
    {
        if (skipping())
            return true;
        // The reader has checked the grammar already.
        const number_value number = readNumber(text, length);
        if (number.kind == number_value::integer)
            return add(make_node<int_message>(m_arena, number.integerValue));
        if (number.kind == number_value::real)
            return add(make_node<double_message>(m_arena, number.realValue));
        return false;
    }
    bool String(const char *text, rapidjson::SizeType length, bool)
    {
        return skipping() || add(make_node<string_message>(m_arena, std::string(text, length)));
    }
    // The key text stays in the reader's buffer until the reading ends.
    bool Key(const char *text, rapidjson::SizeType length, bool)
    {
        if (!skipping()) {
            m_stack.back().key = text;
            m_stack.back().keyLength = length;
        }
        return true;
    }
    bool StartObject() { return open(false); }
    bool StartArray() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(true); }
    bool EndArray(rapidjson::SizeType) { return close(false); }

    message::ptr take() { return std::move(m_root); }
    bool tooDeep() const { return m_tooDeep; }

private:
    struct Level
    {
        message::ptr container;
        message::map_type *members;  // null for an array
        const char *key;  // an object's member name, in the reader's buffer
        size_t keyLength;
        size_t firstItem;  // where an array's elements start in m_items
    };

    // Working stacks, one pair per thread, so their room is allocated once.
    struct Scratch
    {
        std::vector<Level> stack;
        std::vector<message::ptr> items;
    };
    static Scratch &scratch()
    {
        thread_local Scratch perThread;
        return perThread;
    }

    bool skipping() const { return m_skipped > 0; }

    bool add(message::ptr value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return true;
        }
        Level &top = m_stack.back();
        if (!top.members)
            m_items.push_back(std::move(value));  // moved into the array, sized once, when it closes
        else
            top.members->insert_or_assign(std::string(top.key, top.keyLength), std::move(value));  // a repeated name: the later wins
        return true;
    }

    bool open(bool array)
    {
        if (m_skipped > 0 || m_stack.size() >= max_json_depth) {
            if (!m_skipDeep) {
                m_tooDeep = true;
                return false;
            }
            if (m_skipped == 0)
                add(make_node<null_message>(m_arena));
            ++m_skipped;
            return true;
        }
        if (array) {
            m_stack.push_back({make_node<array_message>(m_arena), nullptr, nullptr, 0, m_items.size()});
        } else {
            message::ptr object = make_node<object_message>(m_arena);
            message::map_type *members = &static_cast<object_message &>(*object).object_message::get_map();
            m_stack.push_back({std::move(object), members, nullptr, 0, 0});
        }
        return true;
    }

    bool close(bool object)
    {
        if (m_skipped > 0) {
            --m_skipped;
            return true;
        }
        Level &top = m_stack.back();
        message::ptr done = std::move(top.container);
        const message::map_type *members = top.members;
        if (!members) {
            const auto first = m_items.begin() + static_cast<std::ptrdiff_t>(top.firstItem);
            static_cast<array_message &>(*done).array_message::get_vector().assign(std::make_move_iterator(first),
                                                                                  std::make_move_iterator(m_items.end()));
            m_items.erase(first, m_items.end());
        }
        m_stack.pop_back();
        if (object && m_attachments) {
            const auto flag = members->find("_placeholder");
            if (flag != members->end() && flag->second->get_kind() == message::kind_boolean && flag->second->get_bool(false)) {
                const auto num = members->find("num");
                // A placeholder that names no attachment leaves one empty element; the rest of the
                // tree stands.
                if (num == members->end() || num->second->get_kind() != message::kind_integer || num->second->get_int(-1) < 0
                    || static_cast<uint64_t>(num->second->get_int(-1)) >= m_attachments->size())
                    done.reset();
                else
                    done = make_node<binary_message>(m_arena, (*m_attachments)[static_cast<size_t>(num->second->get_int(0))]);
            }
        }
        return add(std::move(done));
    }

    const std::vector<buffer_ptr> *m_attachments;
    node_arena &m_arena;
    std::vector<Level> &m_stack;
    std::vector<message::ptr> &m_items;
    message::ptr m_root;
    const bool m_skipDeep;
    unsigned m_skipped = 0;
    bool m_tooDeep = false;
};

// Whether the text is one number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(const char *p, const char *end)
{
    auto digits = [&p, end] {
        const char *start = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        return p > start;
    };
    if (p < end && *p == '-')
        ++p;
    if (p < end && *p == '0')
        ++p;
    else if (!(p < end && *p >= '1' && *p <= '9') || !digits())
        return false;
    if (p < end && *p == '.') {
        ++p;
        if (!digits())
            return false;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (!digits())
            return false;
    }
    return p == end;
}

// Reads text without a zero byte into a tree. The reader works in place on a copy of the text
// (kept per thread, so it is allocated once): strings and numbers are handed over from the copy,
// not copied once more. Without `iterative`, tooDeep tells that the text nests deeper than the
// limit and was not read.
template <bool iterative>
message::ptr readTree(const char *text, size_t size, const std::vector<buffer_ptr> *attachments, bool &tooDeep)
{
    thread_local std::string copy;
    copy.assign(text, size);
    struct Release
    {
        // A copy of a large text is not kept.
        ~Release()
        {
            if (copy.capacity() > 1024 * 1024)
                std::string().swap(copy);
        }
    } release;
    // The builder goes first, then the arena is sealed: it lives on with the nodes handed out.
    struct Sealer
    {
        node_arena *arena;
        ~Sealer() { arena->seal(); }
    } sealer{node_arena::create(size)};
    TreeBuilder builder(attachments, *sealer.arena, iterative);
    rapidjson::InsituStringStream stream(&copy[0]);
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, json_stack_allocator> reader;
    // Numbers are handed over as text and converted by readNumber.
    constexpr unsigned flags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag
        | (iterative ? rapidjson::kParseIterativeFlag : 0u);
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    tooDeep = builder.tooDeep();
    if (!result)
        return message::ptr();
    return builder.take();
}

} // namespace

message::ptr read_json_number(const char *text, size_t length)
{
    if (!text || !isJsonNumber(text, text + length))
        return message::ptr();
    const number_value number = readNumber(text, length);
    if (number.kind == number_value::integer)
        return int_message::create(number.integerValue);
    if (number.kind == number_value::real)
        return double_message::create(number.realValue);
    return message::ptr();
}

message::ptr read_json(const char *text, size_t size, const std::vector<buffer_ptr> *attachments)
{
    if (!text)
        return message::ptr();
    // Up to the first zero byte: the reader takes it for the end of the text.
    const void *zero = std::memchr(text, '\0', size);
    if (zero)
        size = static_cast<size_t>(static_cast<const char *>(zero) - text);
    // Most texts nest a few levels: the recursive reader, the faster one, reads them and stops at
    // the depth limit; deeper text is read again by the iterative reader, which keeps any
    // nesting off the stack.
    bool tooDeep = false;
    message::ptr read = readTree<false>(text, size, attachments, tooDeep);
    if (tooDeep)
        read = readTree<true>(text, size, attachments, tooDeep);
    return read;
}

} // namespace sio
