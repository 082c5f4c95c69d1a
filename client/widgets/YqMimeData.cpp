/*
 * Puts one user's id bytes and full record into a new payload.
 */
#include "YqMimeData.h"

YqMimeData* YqMimeData::forUser(const YqUserInfo& user)
{
    auto* data = new YqMimeData;
    data->userInfo = user;
    data->setData(QString::fromLatin1(format()), user.userId.toLocal8Bit());
    return data;
}
