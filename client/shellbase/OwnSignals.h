#pragma once
// Cutting the connections of an object's own signals, and no others.
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace OwnSignals {

// Disconnects every signal that the classes of @p object declare below @p qtClass, the Qt class
// they derive from, whoever receives it. Qt's own signals keep theirs: the style sheet's clean-up
// and the object's other watchers still hear destroyed().
inline void disconnectAll(QObject* object, const QMetaObject& qtClass)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = qtClass.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            QObject::disconnect(object, method, nullptr, QMetaMethod());
    }
}

} // namespace OwnSignals
