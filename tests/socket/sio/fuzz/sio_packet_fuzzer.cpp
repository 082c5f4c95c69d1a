// Feeds arbitrary frames to the packet manager (text and binary, split at 0xFE bytes, so binary
// reassembly is reached), to sio::parse_json, and re-encodes what was decoded.
#include "internal/sio_packet.h"
#include "sio_json.h"

#include <QtGlobal>

#include <cstdint>
#include <string>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void touch(const sio::message::ptr &m, unsigned depth = 0)
{
    if (!m || depth > 300)
        return;
    m->get_int(0);
    m->get_double(0);
    m->get_string();
    if (m->get_kind() == sio::message::kind_array)
        for (const auto &e : m->get_vector())
            touch(e, depth + 1);
    if (m->get_kind() == sio::message::kind_object)
        for (const auto &e : m->get_map())
            touch(e.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    const std::string input(reinterpret_cast<const char *>(data), size);

    sio::packet_manager manager;
    manager.set_decode_callback([](const sio::packet &p) {
        touch(p.get_message());
        QString text;
        get_json_str(text, p.get_message());
        convert_json_str(text, p.get_message());
        // What was read can always be written again.
        sio::packet copy(p.get_nsp().empty() ? std::string("/") : p.get_nsp(), p.get_message(), p.get_pack_id());
        std::string out;
        std::vector<sio::buffer_ptr> buffers;
        copy.accept(out, buffers);
    });
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\xfe', start);
        if (end == std::string::npos)
            end = input.size();
        manager.put_payload(input.substr(start, end - start));
        start = end + 1;
    }
    touch(sio::parse_json(input));
    return 0;
}
