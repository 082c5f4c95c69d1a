#pragma once
// Readers shared by several families of the room's event handlers.
#include "SocketAck.h"
#include "YqUserInfo.h"

#include <QList>

#include <memory>

// One user per object element, holding only its "userId" and the integer under @p countKey in
// @p count; other elements are skipped.
inline std::unique_ptr<QList<YqUserInfo>> userCountsOf(const sio::message::ptr& array, const char* countKey,
                                                       int YqUserInfo::*count)
{
    auto users = std::make_unique<QList<YqUserInfo>>();
    for (const sio::message::ptr& element : array->get_vector()) {
        if (!sioread::isObject(element))
            continue;
        YqUserInfo user;
        user.userId = sioread::string(element, "userId");
        user.*count = sioread::int32(element, countKey);
        users->append(user);
    }
    return users;
}
