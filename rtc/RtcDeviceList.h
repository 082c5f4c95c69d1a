#pragma once
// Walks an engine device collection (audio or video): reads each entry's name and id into
// cleared 512-byte buffers and releases the collection at the end.
#include "IAgoraRtcEngine.h"

#include <QList>
#include <QString>

struct RtcDeviceEntry {
    QString name;
    QString id;
    bool readFailed = false;
};

namespace RtcDeviceList {

template <typename Collection>
QList<RtcDeviceEntry> read(Collection* collection)
{
    QList<RtcDeviceEntry> entries;
    if (!collection)
        return entries;
    const int count = collection->getCount();
    for (int i = 0; i < count; ++i) {
        char name[agora::rtc::MAX_DEVICE_ID_LENGTH] = {};
        char id[agora::rtc::MAX_DEVICE_ID_LENGTH] = {};
        RtcDeviceEntry entry;
        if (collection->getDevice(i, name, id) != 0) {
            entry.readFailed = true;
        } else {
            name[agora::rtc::MAX_DEVICE_ID_LENGTH - 1] = 0;
            id[agora::rtc::MAX_DEVICE_ID_LENGTH - 1] = 0;
            entry.name = QString::fromUtf8(name);
            entry.id = QString::fromUtf8(id);
        }
        entries.append(entry);
    }
    collection->release();
    return entries;
}

// An id read from the engine into a cleared buffer; empty when the call fails.
template <typename Read>
QString readId(Read read)
{
    char id[agora::rtc::MAX_DEVICE_ID_LENGTH] = {};
    if (read(id) != 0)
        return QString();
    id[agora::rtc::MAX_DEVICE_ID_LENGTH - 1] = 0;
    return QString::fromUtf8(id);
}

// Names for a device list: the current device first, entries without a name left out,
// a name listed twice kept once (with a warning line).
QStringList orderedNames(const QList<RtcDeviceEntry>& entries, const QString& currentId, const char* what);

// 0..100 at the library's interfaces, 0..255 at the engine; rounding half away from zero.
int toEngineVolume(int volume);
int fromEngineVolume(int volume);

} // namespace RtcDeviceList
