// Encode and decode rates of the packet codec on a chat-sized and a whiteboard-sized event.
#include "internal/sio_packet.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <QtGlobal>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Looks up one packet text by its member name in the JSON file at YQ_SIO_PACKETS. A file that
// cannot be opened leaves the text empty, which RapidJSON reports as a parse error, so it ends in
// the same exception as a missing name.
std::string frame(const char *name)
{
    std::ifstream in(YQ_SIO_PACKETS);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.HasMember(name))
        throw std::runtime_error("cannot read " YQ_SIO_PACKETS);
    return doc[name].GetString();
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The packet is made inside the loop, so building and freeing it are both timed. The text is
// loaded once beforehand.
void Decode(benchmark::State &state, const char *name)
{
    const std::string text = frame(name);
    for (auto _ : state) {
        sio::packet p;
        p.parse(text);
        benchmark::DoNotOptimize(p.get_message());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The floor for a tree-building decoder: a bare RapidJSON DOM parse of the same JSON text (the
// frame after its packet header), built and thrown away as our decode builds its tree.
void RapidJsonDom(benchmark::State &state, const char *name)
{
    const std::string text = frame(name);
    // Skips the header by finding the first bracket or brace: in 42["a",1] that is index 2,
    // leaving ["a",1].
    const size_t json = text.find_first_of("[{");
    if (json == std::string::npos)
        throw std::runtime_error("no JSON in the packet");
    const std::string body = text.substr(json);
    for (auto _ : state) {
        rapidjson::Document doc;
        // This form of Parse leaves its input unchanged, so the same body can be parsed again in
        // every pass.
        doc.Parse(body.data(), body.size());
        benchmark::DoNotOptimize(doc.IsArray());
    }
    state.SetItemsProcessed(state.iterations());
    // Counts the whole packet, header included, so the byte rate divides by the same size as in
    // Decode.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The manager's whole receive path: parse, receive log (to a silent handler) and delivery.
void Receive(benchmark::State &state, const char *name)
{
    const std::string text = frame(name);
    // The earlier handler is kept and put back after the loop, so the benchmarks that follow log
    // as before.
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    sio::packet_manager manager;
    manager.set_decode_callback([](const sio::packet &p) { benchmark::DoNotOptimize(p.get_message()); });
    for (auto _ : state)
        manager.put_payload(text);
    qInstallMessageHandler(previous);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The message tree is parsed once outside the loop and given to a new packet in each pass. Output
// string and buffer list also start empty each time, so their growth is part of the time.
void Encode(benchmark::State &state, const char *name)
{
    const std::string text = frame(name);
    sio::packet source;
    source.parse(text);
    const sio::message::ptr message = source.get_message();
    // The byte rate uses the length of the encoded output, not of the text read from the file, as
    // the two need not match.
    size_t bytes = 0;
    for (auto _ : state) {
        sio::packet p(source.get_nsp(), message, source.get_pack_id());
        std::string out;
        std::vector<sio::buffer_ptr> buffers;
        p.accept(out, buffers);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

} // namespace

// The second argument names the row (Decode/chat), and the string is the member that frame() looks
// up.
BENCHMARK_CAPTURE(Decode, chat, "chat");
BENCHMARK_CAPTURE(Decode, whiteboard, "whiteboard");
BENCHMARK_CAPTURE(RapidJsonDom, chat, "chat");
BENCHMARK_CAPTURE(RapidJsonDom, whiteboard, "whiteboard");
BENCHMARK_CAPTURE(Receive, chat, "chat");
BENCHMARK_CAPTURE(Receive, whiteboard, "whiteboard");
BENCHMARK_CAPTURE(Encode, chat, "chat");
BENCHMARK_CAPTURE(Encode, whiteboard, "whiteboard");

BENCHMARK_MAIN();
