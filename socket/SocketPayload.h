#pragma once
// The one owner of a result payload on its way to the receiver of its code. Until the payload is
// handed to a receiver it is freed with its own type when the owner goes, so a result that nobody
// takes, or that is dropped on the way, is never leaked. The owner knows the record's type, so a
// borrower asks for the record it expects and gets null for any other.

#include "sio_export.h"

#include <memory>
#include <typeinfo>
#include <utility>

// How a payload record is freed when nobody took it; records that own more specialise it.
template <typename T>
struct SocketPayloadTraits {
    static void destroy(T* record) { delete record; }
};

// A page of student groups owns the user records inside its groups.
struct StudentPage;
template <>
struct YQYAVSOCKET_EXPORT SocketPayloadTraits<StudentPage> {
    static void destroy(StudentPage* page);
};

class SocketPayload
{
public:
    SocketPayload() = default;
    template <typename T>
    explicit SocketPayload(std::unique_ptr<T> record)
        : m_record(record.release(), +[](void* p) { SocketPayloadTraits<T>::destroy(static_cast<T*>(p)); })
        , m_type(m_record ? &typeid(T) : nullptr)
    {
    }
    SocketPayload(SocketPayload&& other) noexcept
        : m_record(std::move(other.m_record))
        , m_type(std::exchange(other.m_type, nullptr))
    {
    }
    SocketPayload& operator=(SocketPayload&& other) noexcept
    {
        m_record = std::move(other.m_record);
        m_type = std::exchange(other.m_type, nullptr);
        return *this;
    }

    void* get() const { return m_record.get(); }
    // The record when it is a T, else null (also for an empty owner).
    template <typename T>
    T* as() const
    {
        return m_type && *m_type == typeid(T) ? static_cast<T*>(m_record.get()) : nullptr;
    }
    // The type of the record held; null when empty.
    const std::type_info* type() const { return m_type; }
    // Hands the record over: from here on whoever got the pointer frees it.
    void* release()
    {
        m_type = nullptr;
        return m_record.release();
    }
    // Hands a T over (see release()); null, and nothing given up, when the record is no T.
    template <typename T>
    T* releaseAs()
    {
        return as<T>() ? static_cast<T*>(release()) : nullptr;
    }
    explicit operator bool() const { return m_record != nullptr; }

private:
    std::unique_ptr<void, void (*)(void*)> m_record{nullptr, +[](void*) {}};
    const std::type_info* m_type = nullptr;
};
