#include "internal/sio_packet.h"

#include "internal/sio_log.h"
#include "sio_json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QString>

#include <cassert>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

// Debug lines (whole frames, cut) are off unless asked for, e.g. QT_LOGGING_RULES="yq.sio.debug=true".
Q_LOGGING_CATEGORY(lcSio, "yq.sio", QtInfoMsg)

namespace sio {

namespace {

// Reads an unsigned or signed decimal number filling the whole range; false when it is not one.
bool readDecimal(const std::string &text, size_t begin, size_t end, bool allowSign, long long maxValue, long long &out)
{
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
        if (value > maxValue)
            return false;
    }
    out = negative ? -value : value;
    return true;
}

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
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i;
    }
    return std::string::npos;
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
    assert((_type & type_undetermined) == 0);
    return static_cast<type>(_type);
}

bool packet::is_message(const std::string &payload) { return is_binary_message(payload) || is_text_message(payload); }
bool packet::is_text_message(const std::string &payload) { return !payload.empty() && payload[0] == '4'; }
bool packet::is_binary_message(const std::string &payload) { return !payload.empty() && payload[0] == 4; }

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

bool packet::accept(std::string &payload, std::vector<buffer_ptr> &buffers)
{
    payload.append(std::to_string(static_cast<int>(_frame)));
    if (_frame != frame_message)
        return false;

    rapidjson::Document doc;
    const size_t firstBuffer = buffers.size();
    if (_message)
        accept_message(*_message, doc, doc, buffers);
    const size_t attachments = buffers.size() - firstBuffer;

    _type &= ~type_undetermined;
    if (attachments > 0) {
        if (_type == type_event)
            _type = type_binary_event;
        else if (_type == type_ack)
            _type = type_binary_ack;
    }
    payload.append(std::to_string(_type));
    if (attachments > 0) {
        payload.append(std::to_string(attachments));
        payload.push_back('-');
    }
    if (!_nsp.empty() && _nsp != "/") {
        payload.append(_nsp);
        if (_message || _pack_id >= 0)
            payload.push_back(',');
    }
    if (_pack_id >= 0)
        payload.append(std::to_string(_pack_id));
    if (_message) {
        rapidjson::GenericStringBuffer<rapidjson::UTF8<>, json_stack_allocator> text;
        rapidjson::Writer<decltype(text), rapidjson::UTF8<>, rapidjson::UTF8<>, json_stack_allocator> writer(text);
        doc.Accept(writer);
        payload.append(text.GetString(), text.GetSize());
    }
    return attachments > 0;
}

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
            if (dash == std::string::npos
                || !readDecimal(payload, 2, dash, false, static_cast<long long>(max_attachments), count)) {
                reject();
                return false;
            }
            _pending_buffers = static_cast<size_t>(count);
            pos = dash + 1;
        }
    }

    size_t jsonStart = payload.find_first_of("{[\"/", pos);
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
        if (!readDecimal(payload, pos, jsonStart, true, std::numeric_limits<int>::max(), id)) {
            reject();
            return false;
        }
        _pack_id = static_cast<int>(id);
    }

    if (_frame == frame_message && (_type == type_binary_event || _type == type_binary_ack) && _pending_buffers > 0) {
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

    const buffer_ptr json = _buffers.front();
    _buffers.erase(_buffers.begin());
    // A placeholder that names no attachment would leave a hole in the tree: the packet goes whole.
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
    const encode_callback_function &callback = override_encode ? override_encode : _encode;
    pack.accept(*text, attachments);
    if (!callback)
        return;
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
        if (_partial->buffered_bytes() + payload.size() > max_attachment_bytes) {
            qCWarning(lcSio) << "dropped a binary packet whose attachments exceed" << max_attachment_bytes << "bytes";
            _partial.reset();
            return;
        }
        if (!_partial->parse_buffer(payload)) {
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
    if (packet::is_text_message(payload) && pack->parse(payload)) {
        if (_partial)
            qCWarning(lcSio) << "dropped a binary packet whose attachments never came";
        _partial = std::move(pack);
        return;
    }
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
    log_frame("received data:", lastFrame, pack.get_pack_id());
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
    size_t cut = std::min(frame.size(), frame_log_bytes);
    // Never inside a UTF-8 sequence.
    while (cut < frame.size() && cut > 0 && (static_cast<unsigned char>(frame[cut]) & 0xC0) == 0x80)
        --cut;
    const std::string shown = mask_credentials(frame.substr(0, cut));
    qCDebug(lcSio).noquote() << what << (id >= 0 ? QString::number(id) : QStringLiteral("-")) << QString::fromUtf8(shown.data(), static_cast<int>(shown.size()))
                             << (cut < frame.size() ? QStringLiteral("... (%1 bytes)").arg(frame.size()) : QString());
}

// ---- JSON -----------------------------------------------------------------------------------

message::ptr parse_json(const std::string &text)
{
    message::ptr parsed = read_json(text.data(), text.size());
    return parsed ? parsed : null_message::create();
}

void accept_bool_message(const message &msg, rapidjson::Value &val) { val.SetBool(msg.get_bool(false)); }
void accept_null_message(rapidjson::Value &val) { val.SetNull(); }
void accept_int_message(const message &msg, rapidjson::Value &val) { val.SetInt64(msg.get_int(0)); }

void accept_double_message(const message &msg, rapidjson::Value &val)
{
    const double d = msg.get_double(0);
    // NaN and infinities have no JSON form.
    if (std::isfinite(d))
        val.SetDouble(d);
    else
        val.SetNull();
}

void accept_string_message(const message &msg, rapidjson::Value &val)
{
    const std::string &s = msg.get_string();
    val.SetString(rapidjson::StringRef(s.data(), s.size()));
}

void accept_binary_message(const message &msg, rapidjson::Value &val, rapidjson::Document &doc, std::vector<buffer_ptr> &buffers)
{
    val.SetObject();
    rapidjson::Value num(static_cast<int64_t>(buffers.size()));
    val.AddMember("_placeholder", rapidjson::Value(true), doc.GetAllocator());
    val.AddMember("num", num, doc.GetAllocator());
    const buffer_ptr &bytes = msg.get_binary();
    auto frame = std::make_shared<std::string>();
    frame->reserve(bytes->size() + 1);
    frame->push_back(static_cast<char>(4));
    frame->append(*bytes);
    buffers.push_back(frame);
}

void accept_array_message(const message &msg, rapidjson::Value &val, rapidjson::Document &doc, std::vector<buffer_ptr> &buffers)
{
    val.SetArray();
    for (const message::ptr &element : msg.get_vector()) {
        rapidjson::Value child;
        if (element)
            accept_message(*element, child, doc, buffers);
        val.PushBack(child, doc.GetAllocator());
    }
}

void accept_object_message(const message &msg, rapidjson::Value &val, rapidjson::Document &doc, std::vector<buffer_ptr> &buffers)
{
    val.SetObject();
    for (const auto &member : msg.get_map()) {
        rapidjson::Value key(member.first.data(), static_cast<rapidjson::SizeType>(member.first.size()), doc.GetAllocator());
        rapidjson::Value child;
        if (member.second)
            accept_message(*member.second, child, doc, buffers);
        val.AddMember(key, child, doc.GetAllocator());
    }
}

void accept_message(const message &msg, rapidjson::Value &val, rapidjson::Document &doc, std::vector<buffer_ptr> &buffers)
{
    switch (msg.get_kind()) {
    case message::kind_integer: accept_int_message(msg, val); break;
    case message::kind_double: accept_double_message(msg, val); break;
    case message::kind_string: accept_string_message(msg, val); break;
    case message::kind_binary: accept_binary_message(msg, val, doc, buffers); break;
    case message::kind_array: accept_array_message(msg, val, doc, buffers); break;
    case message::kind_object: accept_object_message(msg, val, doc, buffers); break;
    case message::kind_boolean: accept_bool_message(msg, val); break;
    case message::kind_null: accept_null_message(val); break;
    default: val.SetNull(); break;
    }
}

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
        if (j >= text.size() || text[j] != ':' || !isCredentialKey(key))
            continue;
        ++j;
        while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        if (j >= text.size() || text[j] != '"')
            continue;
        const size_t valueEnd = stringEnd(text, j);
        out.append(text, i, j - i);
        out.append("\"***\"");
        if (valueEnd == std::string::npos)
            return out;
        i = valueEnd + 1;
    }
    return out;
}

} // namespace sio
