#include "sio_json.h"

#include "internal/sio_packet.h"

#include <rapidjson/memorystream.h>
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

// A number text already known to follow the JSON grammar as an integer or double message.
message::ptr numberFromText(const char *text, size_t length)
{
    const char *end = text + length;
    const bool whole = std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (whole) {
        // Up to 18 digits always fit in 64 bits.
        const char *p = text + (*text == '-' ? 1 : 0);
        if (end - p <= 18) {
            int64_t value = 0;
            for (; p < end; ++p)
                value = value * 10 + (*p - '0');
            return int_message::create(*text == '-' ? -value : value);
        }
        int64_t value = 0;
        const auto read = std::from_chars(text, end, value);
        if (read.ec == std::errc() && read.ptr == end)
            return int_message::create(value);
    }
    double value = 0;
    const auto read = std::from_chars(text, end, value, std::chars_format::general);
    if (read.ptr != end)
        return message::ptr();
    if (read.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero, as JavaScript reads it; too large has no value.
        if (magnitude(text, end) > 0)
            return message::ptr();
        return double_message::create(*text == '-' ? -0.0 : 0.0);
    }
    if (read.ec != std::errc())
        return message::ptr();
    return double_message::create(value);
}

// Builds the message tree from the reader's events. Containers nested deeper than the limit read
// as null values; a placeholder that names no attachment stops the reading.
class TreeBuilder
{
public:
    explicit TreeBuilder(const std::vector<buffer_ptr> *attachments) : m_attachments(attachments) {}

    bool Null() { return add(null_message::create()); }
    bool Bool(bool b) { return add(bool_message::create(b)); }
    // Only reached without kParseNumbersAsStringsFlag, which every read here sets.
    bool Int(int i) { return add(int_message::create(i)); }
    bool Uint(unsigned u) { return add(int_message::create(u)); }
    bool Int64(int64_t i) { return add(int_message::create(i)); }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char *text, rapidjson::SizeType length, bool)
    {
        if (m_skipped > 0)
            return true;
        // The reader has checked the grammar already.
        message::ptr number = numberFromText(text, length);
        return number && add(std::move(number));
    }
    bool String(const char *text, rapidjson::SizeType length, bool)
    {
        return add(string_message::create(std::string(text, length)));
    }
    bool Key(const char *text, rapidjson::SizeType length, bool)
    {
        if (m_skipped == 0)
            m_stack.back().key.assign(text, length);
        return true;
    }
    bool StartObject() { return open(object_message::create()); }
    bool StartArray() { return open(array_message::create()); }
    bool EndObject(rapidjson::SizeType) { return close(true); }
    bool EndArray(rapidjson::SizeType) { return close(false); }

    message::ptr take() { return std::move(m_root); }
    bool badPlaceholder() const { return m_badPlaceholder; }

private:
    struct Level
    {
        message::ptr container;
        std::string key;
        bool array;
        size_t firstItem;  // where this array's elements start in m_items
    };

    bool add(message::ptr value)
    {
        if (m_skipped > 0)
            return true;
        if (m_stack.empty()) {
            m_root = std::move(value);
            return true;
        }
        Level &top = m_stack.back();
        if (top.array)
            m_items.push_back(std::move(value));  // moved into the array, sized once, when it closes
        else
            top.container->get_map()[top.key] = std::move(value);  // a repeated name: the later wins
        return true;
    }

    bool open(message::ptr container)
    {
        if (m_skipped > 0 || m_stack.size() >= max_json_depth) {
            if (m_skipped == 0)
                add(null_message::create());
            ++m_skipped;
            return true;
        }
        const bool array = container->get_kind() == message::kind_array;
        m_stack.push_back({std::move(container), std::string(), array, m_items.size()});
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
        if (top.array) {
            const auto first = m_items.begin() + static_cast<std::ptrdiff_t>(top.firstItem);
            done->get_vector().assign(std::make_move_iterator(first), std::make_move_iterator(m_items.end()));
            m_items.erase(first, m_items.end());
        }
        m_stack.pop_back();
        if (object && m_attachments) {
            const auto &map = done->get_map();
            const auto flag = map.find("_placeholder");
            if (flag != map.end() && flag->second->get_kind() == message::kind_boolean && flag->second->get_bool(false)) {
                const auto num = map.find("num");
                if (num == map.end() || num->second->get_kind() != message::kind_integer || num->second->get_int(-1) < 0
                    || static_cast<uint64_t>(num->second->get_int(-1)) >= m_attachments->size()) {
                    m_badPlaceholder = true;
                    return false;
                }
                done = binary_message::create((*m_attachments)[static_cast<size_t>(num->second->get_int(0))]);
            }
        }
        return add(std::move(done));
    }

    const std::vector<buffer_ptr> *m_attachments;
    std::vector<Level> m_stack;
    std::vector<message::ptr> m_items;
    message::ptr m_root;
    unsigned m_skipped = 0;
    bool m_badPlaceholder = false;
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

} // namespace

message::ptr read_json_number(const char *text, size_t length)
{
    if (!text || !isJsonNumber(text, text + length))
        return message::ptr();
    return numberFromText(text, length);
}

message::ptr read_json(const char *text, size_t size, const std::vector<buffer_ptr> *attachments)
{
    if (!text)
        return message::ptr();
    // Up to the first zero byte: the reader takes it for the end of the text.
    const void *zero = std::memchr(text, '\0', size);
    if (zero)
        size = static_cast<size_t>(static_cast<const char *>(zero) - text);
    TreeBuilder builder(attachments);
    rapidjson::MemoryStream stream(text, size);
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, json_stack_allocator> reader;
    // Numbers are handed over as text and converted by read_json_number; the iterative reader
    // keeps any nesting off the stack.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    if (!result)
        return message::ptr();
    return builder.take();
}

} // namespace sio
