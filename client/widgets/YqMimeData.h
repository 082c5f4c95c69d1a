#pragma once
// Payload of a student-head drag: the dragged user's record beside the "StudentHeadDrag" format,
// which carries the user id in the local 8-bit encoding.
#include "YqUserInfo.h"

#include <QMimeData>

class QPixmap;

class YqMimeData : public QMimeData
{
    Q_OBJECT
public:
    YqMimeData() = default;

    // Builds the payload of the drag contract for a user.
    static YqMimeData* forUser(const YqUserInfo& user);
    static const char* format() { return "StudentHeadDrag"; }

    YqUserInfo userInfo;
};
