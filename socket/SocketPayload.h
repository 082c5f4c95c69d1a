#pragma once
// The one owner of a result payload on its way to the receiver of its code. Until the payload is
// handed to a receiver it is freed with its own type when the owner goes, so a result that nobody
// takes, or that is dropped on the way, is never leaked.

#include <memory>
#include <utility>

// How a payload record is freed when nobody took it; records that own more specialise it.
template <typename T>
struct SocketPayloadTraits {
    static void destroy(T* record) { delete record; }
};

// A page of student groups owns the user records inside its groups.
struct StudentPage;
template <>
struct SocketPayloadTraits<StudentPage> {
    static void destroy(StudentPage* page);
};

class SocketPayload
{
public:
    SocketPayload() = default;
    template <typename T>
    explicit SocketPayload(std::unique_ptr<T> record)
        : m_record(record.release(), +[](void* p) { SocketPayloadTraits<T>::destroy(static_cast<T*>(p)); })
    {
    }

    void* get() const { return m_record.get(); }
    // Hands the record over: from here on whoever got the pointer frees it.
    void* release() { return m_record.release(); }
    explicit operator bool() const { return m_record != nullptr; }

private:
    std::unique_ptr<void, void (*)(void*)> m_record{nullptr, +[](void*) {}};
};
