// Reader of the chat-ban records of the room.
#include "CSocketControlImpl.h"
#include "SocketAck.h"

// Fills a chat-ban record in one of two shapes: type "ALL" in any letter case sets isAll, role and
// source name; every other type counts as one user's ban.
void CSocketControlImpl::parseProhibitChatInfo(const sio::message::ptr& object, ProhibitChatInfo& info)
{
    if (sioread::string(object, "type").compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
        info.isAll = true;
        info.offChatRoleType = sioread::string(object, "offChatRoleType");
        info.sourceUserName = sioread::string(object, "sourceUserName");
    } else {
        info.isAll = false;
        info.userId = sioread::string(object, "userId");
    }
}
