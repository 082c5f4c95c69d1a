/*
 * Registers QImage and four containers of it with Qt's meta-type system, recognises their type
 * ids, and flattens a value of any of them to a QList. Registration has to run in a process before
 * a type is looked up there by its name.
 */
#pragma once

// Image containers that cross the wire; both processes register them under these names.
#include <QImage>
#include <QList>
#include <QVariant>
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
    // Adds a second name for the id that Q_DECLARE_METATYPE already names after the typedef, so
    // both spellings resolve to one type.
    qRegisterMetaType<CuteIPCTestImageStack>("QStack<QImage>");
    qRegisterMetaType<CuteIPCTestImageLinkedList>("QLinkedList<QImage>");
    qRegisterMetaType<QImage>("QImage");
}

inline bool isCuteIPCTestImageType(int type)
{
    return type == QMetaType::QImage || type == qMetaTypeId<QList<QImage>>() || type == qMetaTypeId<QVector<QImage>>()
            || type == qMetaTypeId<CuteIPCTestImageStack>() || type == qMetaTypeId<CuteIPCTestImageLinkedList>();
}

// The images of an image or image-container value, in order.
inline QList<QImage> cuteIPCTestImagesOf(const QVariant &value)
{
    // Exact ids are compared, so each container is read as the type it holds and not through a
    // QVariant conversion.
    const int type = value.userType();
    if (type == qMetaTypeId<QList<QImage>>())
        return value.value<QList<QImage>>();
    if (type == qMetaTypeId<QVector<QImage>>())
        return value.value<QVector<QImage>>().toList();
    if (type == qMetaTypeId<CuteIPCTestImageStack>())
        return value.value<CuteIPCTestImageStack>().toList();
    if (type == qMetaTypeId<CuteIPCTestImageLinkedList>()) {
        QList<QImage> images;
        for (const QImage &image : value.value<CuteIPCTestImageLinkedList>())
            images.append(image);
        return images;
    }
    // Reached by a plain image, giving a list of one. A value that cannot convert to QImage also
    // gives one entry, a null image, not an empty list.
    return {value.value<QImage>()};
}
