#pragma once
// Typed value trees carried by the room socket: event arguments, acknowledgement results and
// error payloads. Scalar readers take a default for a message of another kind, and a key lookup
// in an object never yields an empty pointer.
#include "sio_export.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sio {

class YQYAVSOCKET_EXPORT message
{
public:
    enum kind : uint32_t {
        kind_integer = 0,
        kind_double = 1,
        kind_string = 2,
        kind_binary = 3,
        kind_array = 4,
        kind_object = 5,
        kind_boolean = 6,
        kind_null = 7,
    };

    using ptr = std::shared_ptr<message>;
    using binary_ptr = std::shared_ptr<const std::string>;
    using vector_type = std::vector<ptr>;
    using map_type = std::map<std::string, ptr>;

    class list;

    virtual ~message();

    kind get_kind() const { return _kind; }

    virtual bool get_bool(bool defaultValue) const;
    virtual int64_t get_int(int64_t defaultValue) const;
    virtual double get_double(double defaultValue) const;
    virtual const std::string &get_string() const;
    // Binary, vector and map readers on a message of another kind return a shared empty value.
    virtual const binary_ptr &get_binary() const;
    virtual const vector_type &get_vector() const;
    virtual vector_type &get_vector();
    virtual const map_type &get_map() const;
    virtual map_type &get_map();

protected:
    explicit message(kind k) : _kind(k) {}

private:
    const kind _kind;
};

class YQYAVSOCKET_EXPORT int_message : public message
{
public:
    explicit int_message(int64_t value) : message(kind_integer), _value(value) {}
    static ptr create(int64_t value);
    int64_t get_int(int64_t) const override { return _value; }
    double get_double(double) const override { return static_cast<double>(_value); }

private:
    int64_t _value;
};

class YQYAVSOCKET_EXPORT double_message : public message
{
public:
    explicit double_message(double value) : message(kind_double), _value(value) {}
    static ptr create(double value);
    double get_double(double) const override { return _value; }

private:
    double _value;
};

class YQYAVSOCKET_EXPORT string_message : public message
{
public:
    explicit string_message(std::string value) : message(kind_string), _value(std::move(value)) {}
    static ptr create(std::string value);
    const std::string &get_string() const override { return _value; }

private:
    std::string _value;
};

class YQYAVSOCKET_EXPORT binary_message : public message
{
public:
    explicit binary_message(binary_ptr value) : message(kind_binary), _value(std::move(value)) {}
    static ptr create(binary_ptr value);
    const binary_ptr &get_binary() const override { return _value; }

private:
    binary_ptr _value;
};

class YQYAVSOCKET_EXPORT array_message : public message
{
public:
    array_message() : message(kind_array) {}
    static ptr create();
    const vector_type &get_vector() const override { return _values; }
    vector_type &get_vector() override { return _values; }
    void push(const ptr &value) { _values.push_back(value); }
    size_t size() const { return _values.size(); }
    const ptr &at(size_t index) const { return _values.at(index); }

private:
    vector_type _values;
};

class YQYAVSOCKET_EXPORT object_message : public message
{
public:
    object_message() : message(kind_object) {}
    static ptr create();
    const map_type &get_map() const override { return _values; }
    map_type &get_map() override { return _values; }
    // The stored pointer, or the shared null message when the key is absent.
    const ptr &at(const std::string &key) const;
    bool has(const std::string &key) const { return _values.count(key) != 0; }
    // Keeps the first value when the key exists.
    void insert(const std::string &key, const ptr &value) { _values.emplace(key, value); }

private:
    map_type _values;
};

class YQYAVSOCKET_EXPORT bool_message : public message
{
public:
    explicit bool_message(bool value) : message(kind_boolean), _value(value) {}
    static ptr create(bool value);
    bool get_bool(bool) const override { return _value; }

private:
    bool _value;
};

class YQYAVSOCKET_EXPORT null_message : public message
{
public:
    null_message() : message(kind_null) {}
    static ptr create();
};

// Event arguments or acknowledgement results; empty pointers are never stored.
class YQYAVSOCKET_EXPORT message::list
{
public:
    list() = default;
    list(const ptr &value) { push(value); }
    list(std::initializer_list<ptr> values)
    {
        for (const ptr &value : values)
            push(value);
    }

    void push(const ptr &value)
    {
        if (value)
            _values.push_back(value);
    }
    size_t size() const { return _values.size(); }
    bool empty() const { return _values.empty(); }
    const ptr &operator[](size_t index) const { return _values[index]; }
    const ptr &at(size_t index) const { return _values.at(index); }
    const vector_type &get_vector() const { return _values; }
    // One array message holding the elements, in order.
    ptr to_array_message() const;

private:
    vector_type _values;
};

} // namespace sio
