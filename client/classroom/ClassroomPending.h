#pragma once
// Classroom operations whose work is not built yet: each says so once in the log, the first time
// it is asked for, and then does nothing.
#include <QDebug>
#include <QByteArray>
#include <QSet>

namespace classroompending {

inline void later(const char* operation)
{
    static QSet<QByteArray> told;
    if (told.contains(operation))
        return;
    told.insert(operation);
    qInfo().noquote() << "classroom:" << operation << "is not built yet";
}

} // namespace classroompending
