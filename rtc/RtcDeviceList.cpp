#include "RtcDeviceList.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcRtcDevices, "yq.rtc.devices")

namespace RtcDeviceList {

QStringList orderedNames(const QList<RtcDeviceEntry>& entries, const QString& currentId, const char* what)
{
    QStringList names;
    QString current;
    QSet<QString> seen;
    for (const RtcDeviceEntry& entry : entries) {
        if (entry.readFailed || entry.name.isEmpty())
            continue;
        if (seen.contains(entry.name)) {
            qCWarning(lcRtcDevices) << what << "device name listed twice, kept once:" << entry.name;
            continue;
        }
        seen.insert(entry.name);
        if (!entry.id.isEmpty() && entry.id == currentId)
            current = entry.name;
        else
            names.append(entry.name);
    }
    if (!current.isEmpty())
        names.prepend(current);
    return names;
}

int toEngineVolume(int volume)
{
    if (volume < 0 || volume > 100) {
        qCWarning(lcRtcDevices) << "volume" << volume << "outside 0..100, clamped";
        volume = std::clamp(volume, 0, 100);
    }
    return static_cast<int>(std::lround(volume * 255.0 / 100.0));
}

int fromEngineVolume(int volume)
{
    if (volume < 0 || volume > 255) {
        qCWarning(lcRtcDevices) << "engine volume" << volume << "outside 0..255, clamped";
        volume = std::clamp(volume, 0, 255);
    }
    return static_cast<int>(std::lround(volume * 100.0 / 255.0));
}

} // namespace RtcDeviceList
