#pragma once
// socket.io packets on engine.io frames: the packet record, its text encoder and decoder, the JSON
// mapping of message trees and the manager that reassembles binary packets.
#include "sio_message.h"

#include <rapidjson/allocators.h>
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sio {

using buffer_ptr = std::shared_ptr<const std::string>;

// The allocator of the JSON reader's and writer's working stacks: a type of this layer's own, so
// their stack code is this layer's instance (see CMakeLists.txt) and shared with no other user.
struct json_stack_allocator : rapidjson::CrtAllocator
{
};

class YQYAVSOCKET_EXPORT packet
{
public:
    enum frame_type : int {
        frame_open = 0,
        frame_close = 1,
        frame_ping = 2,
        frame_pong = 3,
        frame_message = 4,
        frame_upgrade = 5,
        frame_noop = 6,
    };

    enum type : int {
        type_min = 0,
        type_connect = 0,
        type_disconnect = 1,
        type_event = 2,
        type_ack = 3,
        type_error = 4,
        type_binary_event = 5,
        type_binary_ack = 6,
        type_max = 6,
        type_undetermined = 0x10,
    };

    // Event (isAck false) or acknowledgement (isAck true, pack_id >= 0).
    packet(const std::string &nsp, const message::ptr &msg, int pack_id = -1, bool isAck = false);
    packet(type t, const std::string &nsp, const message::ptr &msg = message::ptr());
    explicit packet(frame_type frame);
    packet();

    frame_type get_frame() const { return _frame; }
    type get_type() const;
    int raw_type() const { return _type; }
    const std::string &get_nsp() const { return _nsp; }
    const message::ptr &get_message() const { return _message; }
    int get_pack_id() const { return _pack_id; }
    // Set when a frame could not be read at all (bad prefix, count or id); such a packet is dropped.
    bool is_rejected() const { return _rejected; }

    // Appends the text frame to payload and the attachments to buffers; true when there are any.
    bool accept(std::string &payload, std::vector<buffer_ptr> &buffers);
    // Reads one text frame; true when the packet now waits for attachments.
    bool parse(const std::string &payload);
    // Adds one binary frame to a waiting packet; true while more attachments are awaited.
    bool parse_buffer(const std::string &payload);
    size_t pending_attachments() const { return _pending_buffers; }
    size_t buffered_bytes() const { return _buffered_bytes; }

    static bool is_message(const std::string &payload);
    static bool is_text_message(const std::string &payload);
    static bool is_binary_message(const std::string &payload);

    // Attachments one binary packet may announce.
    static constexpr size_t max_attachments = 1024;

private:
    void reject();
    void write_header(std::string &payload, size_t attachments) const;

    frame_type _frame;
    int _type;
    std::string _nsp;
    int _pack_id;
    message::ptr _message;
    size_t _pending_buffers = 0;
    size_t _buffered_bytes = 0;
    std::vector<buffer_ptr> _buffers;
    bool _rejected = false;
};

class YQYAVSOCKET_EXPORT packet_manager
{
public:
    using decode_callback_function = std::function<void(const packet &)>;
    using encode_callback_function = std::function<void(bool binary, const buffer_ptr &payload)>;

    // Bytes of attachments one packet may hold while it is being reassembled.
    static constexpr size_t max_attachment_bytes = 64u * 1024u * 1024u;

    void set_decode_callback(const decode_callback_function &callback) { _decode = callback; }
    void set_encode_callback(const encode_callback_function &callback) { _encode = callback; }
    void reset();
    void encode(packet &pack, const encode_callback_function &override_encode = encode_callback_function()) const;
    void put_payload(const std::string &payload);
    bool has_partial_packet() const { return static_cast<bool>(_partial); }

private:
    void deliver(const packet &pack, const std::string &lastFrame);

    decode_callback_function _decode;
    encode_callback_function _encode;
    std::unique_ptr<packet> _partial;
};

// Deepest nesting of arrays and objects read from JSON; deeper values read as null.
constexpr unsigned max_json_depth = 256;

// read_json (sio_json.h) for JSON text; text that does not read gives a null message.
YQYAVSOCKET_EXPORT message::ptr parse_json(const std::string &text);
// A parsed RapidJSON value, read as the packets are: its JSON text goes through read_json with
// `attachments`, so numbers, strings, placeholders and the depth limit follow the same rules. An
// empty pointer where read_json gives one, and for a NaN or infinite number.
YQYAVSOCKET_EXPORT message::ptr parse_json(const rapidjson::Value &value, const std::vector<buffer_ptr> &attachments);

// Bytes of a sent frame that its debug log line shows.
constexpr size_t frame_log_bytes = 1024;
// Logs a sent frame at debug level: its first frame_log_bytes, credentials masked; costs nothing
// when debug lines of "yq.sio" are off.
YQYAVSOCKET_EXPORT void log_frame(const char *what, const std::string &frame, int id);
// Bytes of a received frame on each line of its log.
constexpr size_t received_log_piece_bytes = 10000;
// Logs a received frame at warning level, credentials masked: "######## received data:", the
// acknowledgement id as an unsigned 32-bit number (4294967295 without one) and the first piece,
// then one line for each further piece. Frames under 2 bytes, whiteboard events and bare
// success acknowledgements are not logged.
YQYAVSOCKET_EXPORT void log_received_frame(const std::string &frame, int id);

// The frame text with the string values of credential members ("token", "...Token", push
// addresses) replaced, for the receive log.
YQYAVSOCKET_EXPORT std::string mask_credentials(const std::string &text);

} // namespace sio
