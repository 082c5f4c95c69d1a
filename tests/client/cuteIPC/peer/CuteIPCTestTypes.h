#pragma once

// Image containers that cross the wire; both processes register them under these names.
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QStack>
#include <QVector>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QLinkedList>
typedef QLinkedList<QImage> CuteIPCTestImageLinkedList;
QT_WARNING_POP

typedef QStack<QImage> CuteIPCTestImageStack;
Q_DECLARE_METATYPE(CuteIPCTestImageStack)

inline void registerCuteIPCTestTypes()
{
    qRegisterMetaType<QList<QImage>>("QList<QImage>");
    qRegisterMetaType<QVector<QImage>>("QVector<QImage>");
    qRegisterMetaType<CuteIPCTestImageStack>("QStack<QImage>");
    qRegisterMetaType<CuteIPCTestImageLinkedList>("QLinkedList<QImage>");
    qRegisterMetaType<QImage>("QImage");
}
