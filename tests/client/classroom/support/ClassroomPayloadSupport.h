#pragma once
// A fresh record of the type a code carries, for tests that hand the event chain its payloads.
#include "SocketPayloadTable.h"

namespace classroomtest {

// forCode(code, FreshRecord{&made}): a new record of the code's type, or null for a code without
// one; `made` (when given) says whether one was made.
struct FreshRecord {
    bool* made = nullptr;
    template <typename T>
    void* operator()(socketpayload::Record<T>) const
    {
        if (made)
            *made = true;
        return new T();
    }
    template <typename Tag>
    void* operator()(Tag) const
    {
        return nullptr;
    }
};

} // namespace classroomtest
