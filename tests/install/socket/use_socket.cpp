// A user's program on the installed libYqYavSocket: a parsed RapidJSON value to a message tree
// (exact numbers, zero bytes in strings, binary attachments), written back as JSON text.
#include "internal/sio_packet.h"
#include "sio_json.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <cstring>

namespace {

int failures = 0;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

} // namespace

int main()
{
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(
        "{\"id\":9007199254740993,\"ratio\":0.1,\"name\":\"a\\u0000b\",\"ok\":true,\"none\":null,"
        "\"list\":[1,2.5],\"file\":{\"_placeholder\":true,\"num\":0}}");
    check(!doc.HasParseError(), "RapidJSON read the text");
    const auto attachment = std::make_shared<const std::string>("\x89PNG", 4);
    const sio::message::ptr tree = sio::parse_json(doc, {attachment});
    check(tree && tree->get_kind() == sio::message::kind_object, "an object message");
    if (!tree || tree->get_kind() != sio::message::kind_object)
        return 1;
    const auto& map = tree->get_map();
    check(map.at("id")->get_kind() == sio::message::kind_integer && map.at("id")->get_int(0) == 9007199254740993LL,
          "the integer to the last digit");
    check(map.at("ratio")->get_double(0) == 0.1, "the double");
    check(map.at("name")->get_string() == std::string("a\0b", 3), "the string with its zero byte");
    check(map.at("ok")->get_bool(false) && map.at("none")->get_kind() == sio::message::kind_null, "true and null");
    check(map.at("list")->get_vector().size() == 2, "the array");
    check(map.at("file")->get_kind() == sio::message::kind_binary && map.at("file")->get_binary() == attachment,
          "the placeholder shares its attachment");
    const sio::message::ptr without = sio::parse_json(doc, {});
    check(without && without->get_kind() == sio::message::kind_object && without->get_map().count("file") == 1
              && !without->get_map().at("file") && without->get_map().count("id") == 1,
          "a placeholder without its attachment leaves an empty member, the rest stands");

    QString text;
    get_json_str(text, map.at("list"));
    check(text == QLatin1String("[1,2.5]"), "get_json_str of the array");
    if (failures)
        return 1;
    std::printf("ok: libYqYavSocket's parse_json\n");
    return 0;
}
