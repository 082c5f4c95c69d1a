/*
 * Supplies the fallback half of the message tree: base-class readers answer for kinds that don't
 * override them, and the factories build the concrete kinds as shared pointers. Const fallbacks
 * return references to function-local statics, while the mutable ones hand out per-thread scratch
 * containers. Object lookup and list conversion build on these same types.
 */
#include "sio_message.h"

namespace sio {

namespace {

const std::string &emptyString()
{
    static const std::string empty;
    return empty;
}

const message::binary_ptr &emptyBinary()
{
    // Points to an empty string rather than being null, so a reader of another kind can
    // dereference the result.
    static const message::binary_ptr empty = std::make_shared<const std::string>();
    return empty;
}

} // namespace

message::~message() = default;

bool message::get_bool(bool defaultValue) const { return defaultValue; }
// An integer 5 also reads as 5.0 through get_double(), but a double 2.5 has no get_int() override,
// so get_int(0) lands here and gives 0.
int64_t message::get_int(int64_t defaultValue) const { return defaultValue; }
double message::get_double(double defaultValue) const { return defaultValue; }
const std::string &message::get_string() const { return emptyString(); }
const message::binary_ptr &message::get_binary() const { return emptyBinary(); }

const message::vector_type &message::get_vector() const
{
    static const vector_type empty;
    return empty;
}

message::vector_type &message::get_vector()
{
    // Per thread and emptied on every call, so a wrong-kind caller can never see another's data.
    static thread_local vector_type scratch;
    scratch.clear();
    return scratch;
}

const message::map_type &message::get_map() const
{
    static const map_type empty;
    return empty;
}

message::map_type &message::get_map()
{
    // Anything written through this reference never reaches the message and is gone at the
    // thread's next call.
    static thread_local map_type scratch;
    scratch.clear();
    return scratch;
}

message::ptr int_message::create(int64_t value) { return std::make_shared<int_message>(value); }
message::ptr double_message::create(double value) { return std::make_shared<double_message>(value); }
message::ptr string_message::create(std::string value) { return std::make_shared<string_message>(std::move(value)); }
message::ptr binary_message::create(binary_ptr value) { return std::make_shared<binary_message>(std::move(value)); }
message::ptr array_message::create() { return std::make_shared<array_message>(); }
message::ptr object_message::create() { return std::make_shared<object_message>(); }
message::ptr bool_message::create(bool value) { return std::make_shared<bool_message>(value); }
message::ptr null_message::create() { return std::make_shared<null_message>(); }

const message::ptr &object_message::at(const std::string &key) const
{
    const auto found = _values.find(key);
    if (found != _values.end())
        return found->second;
    // Created once, kept until exit.
    static const ptr not_found = null_message::create();
    return not_found;
}

message::ptr message::list::to_array_message() const
{
    ptr array = array_message::create();
    // Picks the mutable overload, which array_message overrides with its own storage; the pointers
    // are copied, so both containers share the elements.
    array->get_vector() = _values;
    return array;
}

} // namespace sio
