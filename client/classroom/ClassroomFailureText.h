#pragma once
// A failed request's toast text in the classroom: the translated message, then the room's own
// text in parentheses when it sent one.
#include <QString>

namespace classroomtext {

inline QString withServerText(const QString& message, const QString& serverText)
{
    return serverText.isEmpty() ? message : message + QLatin1Char('(') + serverText + QLatin1Char(')');
}

} // namespace classroomtext
