/*
 * Turns message trees into Socket.IO frames and incoming frames back into packets, and writes both
 * to the log with credentials masked. On the way out, packet_manager::encode has packet::accept
 * write the header and JSON into one string while binary values are collected as separate frames,
 * then hands over the text first and the attachments after it. On the way in, put_payload parses a
 * text frame; one that announces attachments is held in _partial until parse_buffer has taken the
 * last of them, and the packet then goes to the decode callback. The return values of parse and
 * parse_buffer mean "more frames are needed", so success has to be read from is_rejected(). JSON
 * is read by read_json and written by the local json_text_writer, which leaves its output string
 * oversized until it is destroyed.
 */
#include "internal/sio_packet.h"

#include "internal/sio_log.h"
#include "sio_json.h"

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/itoa.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QString>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

// Debug lines (sent frames, cut) are off unless asked for, e.g. QT_LOGGING_RULES="yq.sio.debug=true".
Q_LOGGING_CATEGORY(lcSio, "yq.sio", QtInfoMsg)

namespace sio {

namespace {

// Reads an unsigned or signed decimal number filling the whole range; false when it is not one.
bool readDecimal(const std::string &text, size_t begin, size_t end, bool allowSign, long long maxValue, long long &out)
{
    // An empty range is no number, so a header such as "5-" with no count before the dash is
    // refused.
    if (begin >= end)
        return false;
    bool negative = false;
    if (allowSign && (text[begin] == '-' || text[begin] == '+')) {
        negative = text[begin] == '-';
        ++begin;
        if (begin >= end)
            return false;
    }
    long long value = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most maxValue before the next multiplication.
        // With INT_MAX as the limit, the product stays far inside long long however many digits
        // the text has. The limit applies to the magnitude: "-2147483648" is refused although it
        // would fit an int.
        if (value > maxValue)
            return false;
    }
    out = negative ? -value : value;
    return true;
}

// Compares without regard to case. "accessToken" becomes "accesstoken" and matches by its suffix,
// while "password" and "sid" must be the whole key, so that a key merely ending in "sid" is left
// alone.
bool isCredentialKey(const std::string &key)
{
    std::string lower;
    lower.reserve(key.size());
    for (char c : key)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    auto endsWith = [&lower](const char *suffix) {
        const size_t n = std::strlen(suffix);
        return lower.size() >= n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    // Session ids ("sid", "sessionId") name a signed-in session as a token does.
    return endsWith("token") || endsWith("pushurl") || lower == "password" || lower == "sid" || endsWith("sessionid");
}

// End of the JSON string starting at the quote at 'begin' (index of the closing quote), or npos.
size_t stringEnd(const std::string &text, size_t begin)
{
    for (size_t i = begin + 1; i < text.size(); ++i) {
        // Skips the escaped byte as well, so the quote in \" does not end the string, and in \\"
        // the second backslash does not hide the closing quote.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i;
    }
    return std::string::npos;
}

// What a JSON string writes for each byte: 0 the byte itself, 'u' \u00XX, else the letter of
// its short escape. Bytes from 0x7F up and the line separators pass as they are.
struct escape_table
{
    char code[256] = {};
    constexpr escape_table()
    {
        // Gives all control characters the long form first; the assignments below then replace it
        // for those with a short escape, so they must come after this loop.
        for (int c = 0; c < 0x20; ++c)
            code[c] = 'u';
        code['\b'] = 'b';
        code['\t'] = 't';
        code['\n'] = 'n';
        code['\f'] = 'f';
        code['\r'] = 'r';
        code['"'] = '"';
        code['\\'] = '\\';
    }
};
constexpr escape_table escapes;

// True when one of the eight bytes is a control character, a quote or a backslash (bytes from
// 0x80 up never are).
constexpr bool needs_escape(uint64_t word)
{
    // The byte 0x01 repeated eight times; multiplying it by a byte value puts that value in each
    // lane.
    constexpr uint64_t ones = ~uint64_t(0) / 255;
    constexpr uint64_t high = ones * 0x80;
    const uint64_t quote = word ^ (ones * '"');
    const uint64_t backslash = word ^ (ones * '\\');
    // Each subtraction sets a lane's top bit on a hit: 0x1F - 0x20 gives 0xFF, and a quote, XORed
    // to 0, gives 0 - 1 = 0xFF. Masking with ~word drops lanes from 0x80 up, whose top bit was set
    // to begin with. A borrow can mark the lane above a hit wrongly, but that needs a real hit
    // below it, so the yes or no for the whole word is exact; the position is not, which is why
    // find_escape looks again byte by byte.
    return (((word - ones * 0x20) | (quote - ones) | (backslash - ones)) & ~word & high) != 0;
}

// The first byte in [c, end) that a JSON string escapes, or end.
const char *find_escape(const char *c, const char *end)
{
    for (;;) {
        // Eight bytes at a time past those that need no escape.
        while (end - c >= 8) {
            uint64_t word;
            // Copied with memcpy because c may have any alignment.
            std::memcpy(&word, c, sizeof word);
            if (needs_escape(word))
                break;
            c += 8;
        }
        // Covers the flagged word, or the tail of at most eight bytes. A flagged word holds a byte
        // with a table entry, so the scan returns inside it.
        const char *const stop = end - c > 8 ? c + 8 : end;
        for (; c != stop; ++c) {
            if (escapes.code[static_cast<unsigned char>(*c)] != 0)
                return c;
        }
        if (c == end)
            return end;
    }
}

// Whole numbers below 1e15, and decimals of one to three places with at most seven digits: the
// digits of that decimal, the same text as the general shortest-digits search gives, written
// without that search. Null for any other double.
char *write_short_decimal(double d, char *p)
{
    const double a = std::fabs(d);
    // Zero is left to the general routine. The negated comparison also turns away NaN, for which a
    // < 1e15 is false.
    if (a == 0 || !(a < 1e15))
        return nullptr;
    // A later null return leaves this sign in the buffer. That does no harm, as the caller starts
    // again from its own pointer and overwrites it.
    if (d < 0)
        *p++ = '-';
    // Whole numbers keep a ".0", so 5 is written as "5.0" and still reads as a double.
    if (a == std::trunc(a)) {
        p = rapidjson::internal::u64toa(static_cast<uint64_t>(a), p);
        *p++ = '.';
        *p++ = '0';
        return p;
    }
    static constexpr double scale[] = {10.0, 100.0, 1000.0};
    static constexpr uint32_t whole[] = {10, 100, 1000};
    for (int k = 0; k < 3; ++k) {
        const double t = a * scale[k];
        if (!(t < 1e7))
            return nullptr;
        const double r = std::nearbyint(t);
        // Dividing back proves that the short decimal names this very double. For 3.05 the first
        // scale gives 30.5, rounded to 30, and 30 / 10 is not 3.05; the second gives 305, and 305
        // / 100 is.
        if (r / scale[k] != a)
            continue;
        const auto n = static_cast<uint32_t>(r);
        // A last digit of 0 would be written as a trailing zero, which is not the shortest form.
        if (n % 10 == 0)
            return nullptr;
        p = rapidjson::internal::u32toa(n / whole[k], p);
        *p++ = '.';
        uint32_t fraction = n % whole[k];
        // Fills the places from the right, so leading zeros of the fraction are kept: n = 305 with
        // two places has fraction 5, giving '5' and then '0' before it, hence "3.05".
        for (int i = k; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        return p + k + 1;
    }
    return nullptr;
}

// JSON text of a message tree appended straight to the frame: compact, object members in key
// order, strings as UTF-8 bytes with only quotes, backslashes and control characters escaped,
// doubles in their shortest form that reads back the same (NaN and infinities as null), binary
// values as placeholders numbered by their place in buffers.
class json_text_writer
{
public:
    // Starts at the present end of out, so text that is there already, such as a packet header, is
    // kept.
    json_text_writer(std::string &out, std::vector<buffer_ptr> &buffers) : m_out(out), m_used(out.size()), m_buffers(buffers) {}
    // Cuts off the spare room. Until this has run, out.size() says nothing about the length of the
    // text, so the writer must be gone before out is used.
    ~json_text_writer() { m_out.resize(m_used); }
    json_text_writer(const json_text_writer &) = delete;
    json_text_writer &operator=(const json_text_writer &) = delete;

    // Calls itself for the elements of arrays and objects. The casts rely on get_kind() matching
    // the concrete class, and the class-qualified getters are called without virtual dispatch. A
    // null pointer inside a container is written as null.
    void value(const message &m)
    {
        switch (m.get_kind()) {
        case message::kind_integer: {
            // The longest 64-bit integer, with its sign, takes 20 characters.
            char *p = room(24);
            commit(rapidjson::internal::i64toa(static_cast<const int_message &>(m).int_message::get_int(0), p));
            break;
        }
        case message::kind_double: number(static_cast<const double_message &>(m).double_message::get_double(0)); break;
        case message::kind_string: string(static_cast<const string_message &>(m).string_message::get_string()); break;
        case message::kind_binary: placeholder(*static_cast<const binary_message &>(m).binary_message::get_binary()); break;
        case message::kind_array: {
            put('[');
            bool first = true;
            for (const message::ptr &element : static_cast<const array_message &>(m).array_message::get_vector()) {
                if (!first)
                    put(',');
                first = false;
                element ? value(*element) : put("null");
            }
            put(']');
            break;
        }
        case message::kind_object: {
            put('{');
            bool first = true;
            for (const auto &member : static_cast<const object_message &>(m).object_message::get_map()) {
                if (!first)
                    put(',');
                first = false;
                string(member.first);
                put(':');
                member.second ? value(*member.second) : put("null");
            }
            put('}');
            break;
        }
        case message::kind_boolean: put(static_cast<const bool_message &>(m).bool_message::get_bool(false) ? "true" : "false"); break;
        default: put("null"); break;
        }
    }

private:
    // Makes at least that many bytes writable after the text and returns where they start, without
    // counting them as used; commit or a change to m_used does that. Growth may move the string,
    // so the pointer holds until the next call of room. Doubling keeps the number of reallocations
    // small.
    char *room(size_t bytes)
    {
        if (m_out.size() - m_used < bytes)
            m_out.resize(std::max({m_out.size() * 2, m_used + bytes, size_t(512)}));
        return &m_out[m_used];
    }
    // Expects the end pointer of a write that began at the last room(), with no growth in between.
    void commit(const char *end) { m_used = static_cast<size_t>(end - m_out.data()); }
    void put(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    void put(std::string_view text)
    {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_used += text.size();
    }

    void number(double d)
    {
        if (!std::isfinite(d)) {
            put("null");
            return;
        }
        char *p = room(32);
        char *end = write_short_decimal(d, p);
        // Both routines write from the same p, so whatever the short form left behind when it gave
        // up is overwritten.
        commit(end ? end : rapidjson::internal::dtoa(d, p));
    }

    // Copies unescaped stretches whole and stops at the bytes find_escape reports. An empty string
    // takes the short path and gives two quotes.
    void string(const std::string &text)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        const char *run = text.data();
        const char *const end = run + text.size();
        const char *special = find_escape(run, end);
        if (special == end) {
            // The common case, names and plain text: one copy between the quotes.
            char *p = room(text.size() + 2);
            p[0] = '"';
            std::memcpy(p + 1, run, text.size());
            p[text.size() + 1] = '"';
            m_used += text.size() + 2;
            return;
        }
        put('"');
        for (;;) {
            put(std::string_view(run, static_cast<size_t>(special - run)));
            if (special == end)
                break;
            const auto byte = static_cast<unsigned char>(*special);
            const char code = escapes.code[byte];
            char *p = room(6);
            p[0] = '\\';
            p[1] = code;
            if (code == 'u') {
                p[2] = '0';
                p[3] = '0';
                p[4] = hex[byte >> 4];
                p[5] = hex[byte & 15];
                m_used += 6;
            } else {
                m_used += 2;
            }
            run = special + 1;
            special = find_escape(run, end);
        }
        put('"');
    }

    void placeholder(const std::string &bytes)
    {
        put("{\"_placeholder\":true,\"num\":");
        // The number is the size before this buffer is added, so the first attachment in an empty
        // list is number 0. Adding the buffer first would shift each number by one.
        commit(rapidjson::internal::u64toa(static_cast<uint64_t>(m_buffers.size()), room(24)));
        put('}');
        auto frame = std::make_shared<std::string>();
        frame->reserve(bytes.size() + 1);
        // The byte 4, not the character '4', marks a binary frame; is_binary_message tests for it
        // and parse_buffer removes it.
        frame->push_back(static_cast<char>(4));
        frame->append(bytes);
        m_buffers.push_back(std::move(frame));
    }

    std::string &m_out;
    // Bytes of m_out that hold text; those beyond it are spare room. It never exceeds
    // m_out.size().
    size_t m_used;
    std::vector<buffer_ptr> &m_buffers;
};

void append_int(std::string &out, long long value)
{
    // Single digits, as in most headers, skip the temporary string of std::to_string.
    if (value >= 0 && value < 10)
        out.push_back(static_cast<char>('0' + value));
    else
        out.append(std::to_string(value));
}

} // namespace

// ---- packet ---------------------------------------------------------------------------------

packet::packet(const std::string &nsp, const message::ptr &msg, int pack_id, bool isAck)
    : _frame(frame_message),
      _type((isAck ? type_ack : type_event) | type_undetermined),
      _nsp(nsp),
      _pack_id(pack_id),
      _message(msg)
{
    // An acknowledgement names the event it answers, so it needs an id. An event may carry -1 for
    // none.
    assert((!isAck || (isAck && pack_id >= 0)));
}

packet::packet(type t, const std::string &nsp, const message::ptr &msg)
    : _frame(frame_message), _type(t), _nsp(nsp), _pack_id(-1), _message(msg)
{
}

packet::packet(frame_type frame) : _frame(frame), _type(type_undetermined), _pack_id(-1) {}

packet::packet() : _frame(frame_noop), _type(type_undetermined), _pack_id(-1) {}

packet::type packet::get_type() const
{
    // The flag is still set on an event or ack that accept has not yet written, because whether it
    // is binary is known only once its message has been walked.
    assert((_type & type_undetermined) == 0);
    return static_cast<type>(_type);
}

bool packet::is_message(const std::string &payload) { return is_binary_message(payload) || is_text_message(payload); }
// Tests for the character '4' (0x34), where the binary test looks for the byte value 4, so no
// payload is both.
bool packet::is_text_message(const std::string &payload) { return !payload.empty() && payload[0] == '4'; }
bool packet::is_binary_message(const std::string &payload) { return !payload.empty() && payload[0] == 4; }

// Drops what was read so far, so that no half-filled packet is passed on. The frame and type stay
// as they were, and the next parse clears the mark.
void packet::reject()
{
    _rejected = true;
    _nsp.clear();
    _message.reset();
    _pack_id = -1;
    _buffers.clear();
    _pending_buffers = 0;
    _buffered_bytes = 0;
}

// The packet header: type, attachment count, namespace and id.
void packet::write_header(std::string &payload, size_t attachments) const
{
    // With _type 5, one attachment, namespace "/chat" and id 7 this gives "51-/chat,7". The
    // default namespace is left out.
    append_int(payload, _type);
    if (attachments > 0) {
        append_int(payload, static_cast<long long>(attachments));
        payload.push_back('-');
    }
    if (!_nsp.empty() && _nsp != "/") {
        payload.append(_nsp);
        // The comma separates the namespace from what follows. With neither message nor id it is
        // omitted, and parse then takes the rest of the frame as the namespace.
        if (_message || _pack_id >= 0)
            payload.push_back(',');
    }
    if (_pack_id >= 0)
        append_int(payload, _pack_id);
}

// Appends the frame to payload and its attachments to buffers, and returns true when there are
// any. A frame other than a message is just its frame number.
bool packet::accept(std::string &payload, std::vector<buffer_ptr> &buffers)
{
    append_int(payload, _frame);
    if (_frame != frame_message)
        return false;

    _type &= ~type_undetermined;
    // Remembers where the header lies, after the frame digit, so that it can be replaced once the
    // attachments have been counted.
    const size_t header = payload.size();
    write_header(payload, 0);
    const size_t headerEnd = payload.size();
    const size_t firstBuffer = buffers.size();
    // The braces matter: the writer trims payload when it goes out of scope, and the replacement
    // below needs the true length.
    if (_message) {
        json_text_writer writer(payload, buffers);
        writer.value(*_message);
    }
    // Counts what this packet added, as buffers may have held entries before.
    const size_t attachments = buffers.size() - firstBuffer;
    if (attachments == 0)
        return false;
    // Placeholders turn the packet binary: its header, known only now, replaces the text one.
    if (_type == type_event)
        _type = type_binary_event;
    else if (_type == type_ack)
        _type = type_binary_ack;
    std::string binaryHeader;
    write_header(binaryHeader, attachments);
    // For an event with one binary value, "42[...]" becomes "451-[...]": the "2" between header
    // and headerEnd gives way to "51-".
    payload.replace(header, headerEnd - header, binaryHeader);
    return true;
}

// Returns true when attachments must follow, with the JSON text kept for later. False covers both
// a finished packet and a rejected one. State of an earlier parse is cleared first, so a packet
// can be used again.
bool packet::parse(const std::string &payload)
{
    assert(!is_binary_message(payload));
    _message.reset();
    _pack_id = -1;
    _buffers.clear();
    _pending_buffers = 0;
    _buffered_bytes = 0;
    _rejected = false;
    _nsp.clear();
    _type = type_undetermined;
    if (payload.empty()) {
        reject();
        return false;
    }
    _frame = static_cast<frame_type>(payload[0] - '0');
    size_t pos = 1;

    if (_frame == frame_message) {
        if (payload.size() < 2) {
            return false;
        }
        const int t = payload[1] - '0';
        if (t < type_min || t > type_max)
            return false;
        _type = t;
        pos = 2;
        if (_type == type_binary_event || _type == type_binary_ack) {
            const size_t dash = payload.find('-');
            long long count = 0;
            // The count must fill the whole stretch from the type digit to the first dash. A dash
            // found further on, inside the JSON, fails here because other characters stand before
            // it.
            if (dash == std::string::npos
                || !readDecimal(payload, 2, dash, false, static_cast<long long>(max_attachments), count)) {
                reject();
                return false;
            }
            _pending_buffers = static_cast<size_t>(count);
            pos = dash + 1;
        }
    }

    // Whatever lies between pos and the JSON must be the id, so finding the first character that
    // can open the JSON or the namespace bounds it.
    size_t jsonStart = payload.find_first_of("{[\"/", pos);
    // With no JSON there is nothing for attachments to belong to, so an announced count is cleared
    // and the packet does not wait.
    if (jsonStart == std::string::npos) {
        _nsp = "/";
        _pending_buffers = 0;
        return false;
    }
    if (payload[jsonStart] == '/') {
        const size_t comma = payload.find(',', jsonStart);
        if (comma == std::string::npos) {
            _nsp = payload.substr(jsonStart);
            _pending_buffers = 0;
            return false;
        }
        // In 42/chat,17["hi"] the comma is at index 7: the namespace is "/chat", pos becomes 8,
        // the JSON starts at 10, and the two characters between are the id 17.
        _nsp = payload.substr(jsonStart, comma - jsonStart);
        pos = comma + 1;
        jsonStart = payload.find_first_of("\"[{", pos);
        if (jsonStart == std::string::npos) {
            _pending_buffers = 0;
            return false;
        }
    } else {
        _nsp = "/";
    }

    if (jsonStart > pos) {
        long long id = 0;
        // The limit of INT_MAX makes the narrowing to int below exact.
        if (!readDecimal(payload, pos, jsonStart, true, std::numeric_limits<int>::max(), id)) {
            reject();
            return false;
        }
        _pack_id = static_cast<int>(id);
    }

    if (_frame == frame_message && (_type == type_binary_event || _type == type_binary_ack) && _pending_buffers > 0) {
        // The JSON waits as the first entry of _buffers, ahead of the attachments, and is not
        // counted in _pending_buffers. Its placeholders cannot be resolved before the last
        // attachment is in.
        _buffers.push_back(std::make_shared<const std::string>(payload.substr(jsonStart)));
        return true;
    }

    // Also a binary header that announces no attachment: nothing will follow, so read it now.
    // Text that does not read gives a null message.
    const bool binary = _type == type_binary_event || _type == type_binary_ack;
    const std::vector<buffer_ptr> none;
    _message = read_json(payload.data() + jsonStart, payload.size() - jsonStart, binary ? &none : nullptr);
    if (!_message) {
        if (binary) {
            reject();
            return false;
        }
        _message = null_message::create();
    }
    return false;
}

// Takes one attachment and returns true while more are due. False means the packet is done, or was
// rejected, or was not waiting at all.
bool packet::parse_buffer(const std::string &payload)
{
    if (_pending_buffers == 0)
        return false;
    assert(is_binary_message(payload));
    _buffers.push_back(std::make_shared<const std::string>(payload.substr(1)));
    _buffered_bytes += payload.size() - 1;
    --_pending_buffers;
    if (_pending_buffers > 0)
        return true;

    // Holds its own reference, as the next line removes the entry. With the text gone, each
    // attachment's index equals its placeholder number: [text, a, b] becomes [a, b], and number 1
    // is b.
    const buffer_ptr json = _buffers.front();
    _buffers.erase(_buffers.begin());
    // A placeholder that names no attachment reads as an empty element; only text that does not
    // read rejects the packet.
    _message = read_json(json->data(), json->size(), &_buffers);
    if (!_message)
        reject();
    _buffers.clear();
    _buffered_bytes = 0;
    return false;
}

// ---- packet manager -------------------------------------------------------------------------

void packet_manager::reset() { _partial.reset(); }

void packet_manager::encode(packet &pack, const encode_callback_function &override_encode) const
{
    auto text = std::make_shared<std::string>();
    std::vector<buffer_ptr> attachments;
    // A callback given for this call takes the place of the manager's own.
    const encode_callback_function &callback = override_encode ? override_encode : _encode;
    // Runs even without a callback, so the packet's type is settled either way.
    pack.accept(*text, attachments);
    if (!callback)
        return;
    // The text goes first because the receiving side drops a binary frame that arrives before the
    // packet announcing it.
    callback(false, text);
    for (const buffer_ptr &attachment : attachments)
        callback(true, attachment);
}

void packet_manager::put_payload(const std::string &payload)
{
    if (packet::is_binary_message(payload)) {
        if (!_partial) {
            qCWarning(lcSio) << "dropped a binary frame that no packet waits for," << payload.size() << "bytes";
            return;
        }
        // Checked before the frame is copied, so the attachments held stay within the limit. The
        // frame's marker byte is counted here, though buffered_bytes() leaves it out.
        if (_partial->buffered_bytes() + payload.size() > max_attachment_bytes) {
            qCWarning(lcSio) << "dropped a binary packet whose attachments exceed" << max_attachment_bytes << "bytes";
            _partial.reset();
            return;
        }
        if (!_partial->parse_buffer(payload)) {
            // Takes the packet out of _partial before it is delivered, so the manager is no longer
            // waiting for attachments when the callback runs.
            std::unique_ptr<packet> complete = std::move(_partial);
            if (complete->is_rejected()) {
                qCWarning(lcSio) << "dropped a malformed binary packet: its text does not read or a placeholder names no attachment";
                return;
            }
            deliver(*complete, payload);
        }
        return;
    }
    auto pack = std::make_unique<packet>();
    // A packet that needs attachments replaces one still waiting. A text frame complete in itself
    // is delivered at once and leaves the waiting packet in place.
    if (packet::is_text_message(payload) && pack->parse(payload)) {
        if (_partial)
            qCWarning(lcSio) << "dropped a binary packet whose attachments never came";
        _partial = std::move(pack);
        return;
    }
    // The condition above skipped parse for frames that are not text messages, an empty one
    // included. The result can be ignored here, since parse returns true for message frames alone.
    if (!packet::is_text_message(payload))
        pack->parse(payload);
    if (pack->is_rejected()) {
        qCWarning(lcSio).noquote() << "dropped a malformed frame of" << payload.size() << "bytes:"
                                   << QString::fromUtf8(mask_credentials(payload.substr(0, 64)).c_str());
        return;
    }
    deliver(*pack, payload);
}

void packet_manager::deliver(const packet &pack, const std::string &lastFrame)
{
    // For a packet with attachments the frame logged is the last attachment, not the text that
    // announced it.
    log_received_frame(lastFrame, pack.get_pack_id());
    if (_decode)
        _decode(pack);
}

void log_frame(const char *what, const std::string &frame, int id)
{
    // Nothing is looked at or formatted unless frame logging is on.
    if (!lcSio().isDebugEnabled() || frame.size() < 2)
        return;
    // Whiteboard traffic and bare successes would drown the rest.
    const std::string head = frame.substr(0, 64);
    if (head.find("2[\"whiteboard_data\"") != std::string::npos
        || (frame.size() <= 40 && frame.find("[{\"success\":true}]") != std::string::npos))
        return;
    // Steps back over continuation bytes (10xxxxxx): if the cut falls inside a three-byte
    // character, the whole character is left out.
    size_t cut = std::min(frame.size(), frame_log_bytes);
    // Never inside a UTF-8 sequence.
    while (cut < frame.size() && cut > 0 && (static_cast<unsigned char>(frame[cut]) & 0xC0) == 0x80)
        --cut;
    // Masking after the cut still covers a credential cut in half, because mask_credentials also
    // hides a value with no closing quote.
    const std::string shown = mask_credentials(frame.substr(0, cut));
    qCDebug(lcSio).noquote() << what << (id >= 0 ? QString::number(id) : QStringLiteral("-")) << QString::fromUtf8(shown.data(), static_cast<int>(shown.size()))
                             << (cut < frame.size() ? QStringLiteral("... (%1 bytes)").arg(frame.size()) : QString());
}

void log_received_frame(const std::string &frame, int id)
{
    if (frame.size() < 2 || !lcSio().isWarningEnabled())
        return;
    // Whiteboard traffic and bare successes would drown the rest.
    if (frame.find("42[\"whiteboard_data\"") != std::string::npos || frame.find("[{\"success\":true}]") != std::string::npos)
        return;
    // The whole frame is masked before it is split. Done piece by piece, a value running over a
    // boundary would lose its key and show up in the next piece.
    const std::string shown = mask_credentials(frame);
    // Printed as unsigned, so a packet without an id (-1) shows 4294967295.
    const QString idText = QString::number(static_cast<quint32>(id));
    size_t begin = 0;
    do {
        size_t end = std::min(shown.size(), begin + received_log_piece_bytes);
        // Never inside a UTF-8 sequence.
        while (end < shown.size() && end > begin + 1 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80)
            --end;
        const QString piece = QString::fromUtf8(shown.data() + begin, static_cast<int>(end - begin));
        if (begin == 0)
            qCWarning(lcSio).noquote() << "######## received data:" << idText << piece;
        else
            qCWarning(lcSio).noquote() << piece;
        begin = end;
    } while (begin < shown.size());
}

// ---- JSON -----------------------------------------------------------------------------------

message::ptr parse_json(const std::string &text)
{
    message::ptr parsed = read_json(text.data(), text.size());
    return parsed ? parsed : null_message::create();
}

namespace {

using value_text_buffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, json_stack_allocator>;
using value_text_writer = rapidjson::Writer<value_text_buffer, rapidjson::UTF8<>, rapidjson::UTF8<>, json_stack_allocator>;

// Writes a value's JSON text. Past the reader's depth limit (where it reads null anyway) the rest
// is written as null, so no nesting reaches the stack.
bool writeValue(value_text_writer &writer, const rapidjson::Value &value, unsigned depth)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return writer.Null();
    case rapidjson::kFalseType:
        return writer.Bool(false);
    case rapidjson::kTrueType:
        return writer.Bool(true);
    case rapidjson::kStringType:
        return writer.String(value.GetString(), value.GetStringLength());
    case rapidjson::kNumberType:
        // Signed is tried first and takes whatever fits; just the values above the signed 64-bit
        // maximum reach the unsigned branch.
        if (value.IsInt64())
            return writer.Int64(value.GetInt64());
        if (value.IsUint64())
            return writer.Uint64(value.GetUint64());
        // By default the writer refuses NaN and infinities; that false passes up through each
        // level and parse_json returns a null pointer.
        return writer.Double(value.GetDouble());
    case rapidjson::kObjectType:
        // The outermost value has depth 1. If the limit were 3, containers at depths 1 to 4 would
        // be written and one at depth 5 would become null.
        if (depth > max_json_depth + 1)
            return writer.Null();
        if (!writer.StartObject())
            return false;
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            if (!writer.Key(it->name.GetString(), it->name.GetStringLength()) || !writeValue(writer, it->value, depth + 1))
                return false;
        }
        return writer.EndObject();
    case rapidjson::kArrayType:
        if (depth > max_json_depth + 1)
            return writer.Null();
        if (!writer.StartArray())
            return false;
        for (auto it = value.Begin(); it != value.End(); ++it) {
            if (!writeValue(writer, *it, depth + 1))
                return false;
        }
        return writer.EndArray();
    }
    return false;
}

} // namespace

// Goes through text so that a parsed value and raw text are read by the same read_json. A value
// that cannot be written gives a null pointer, unlike the text overload, which puts a null message
// in its place.
message::ptr parse_json(const rapidjson::Value &value, const std::vector<buffer_ptr> &attachments)
{
    value_text_buffer text;
    value_text_writer writer(text);
    if (!writeValue(writer, value, 1))
        return message::ptr();
    return read_json(text.GetString(), text.GetSize(), &attachments);
}

// Copies the text and replaces string values of credential keys: {"token": "abc"} becomes
// {"token": "***"}. It needs no valid JSON, so cut frames and frames with a packet header can be
// passed in.
std::string mask_credentials(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out.push_back(text[i++]);
            continue;
        }
        // Each string is taken whole, so an escaped quote inside a value cannot be mistaken for
        // the start of a key.
        const size_t keyEnd = stringEnd(text, i);
        if (keyEnd == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, keyEnd - i + 1);
        const std::string key = text.substr(i + 1, keyEnd - i - 1);
        i = keyEnd + 1;
        size_t j = i;
        while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        // A string with no colon after it is a value or an array element. The loop goes on right
        // after it, so the whitespace skipped by j is still copied.
        if (j >= text.size() || text[j] != ':' || !isCredentialKey(key))
            continue;
        ++j;
        while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        if (j >= text.size() || text[j] != '"')
            continue;
        const size_t valueEnd = stringEnd(text, j);
        // Copies the colon and the spacing as they stand; the value itself is not copied.
        out.append(text, i, j - i);
        out.append("\"***\"");
        // The value was cut off, so the rest of the text belongs to it and is left out.
        if (valueEnd == std::string::npos)
            return out;
        i = valueEnd + 1;
    }
    return out;
}

} // namespace sio
