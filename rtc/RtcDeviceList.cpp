/*
 * Turns device entries already read from the engine into the names shown to a user, and converts
 * volumes between a 0..100 scale and the engine's 0..255. The functions keep no state; unusable
 * entries are dropped silently, while repeated names and out-of-range volumes leave a warning in
 * the log.
 */
#include "RtcDeviceList.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcRtcDevices, "yq.rtc.devices")

namespace RtcDeviceList {

QStringList orderedNames(const QList<RtcDeviceEntry>& entries, const QString& currentId, const char* what)
{
    // The device in use goes first, and it is the one kept when another device has its name.
    QString current;
    for (const RtcDeviceEntry& entry : entries) {
        if (!entry.readFailed && !entry.name.isEmpty() && !entry.id.isEmpty() && entry.id == currentId) {
            current = entry.name;
            break;
        }
    }
    QStringList names;
    QSet<QString> seen;
    if (!current.isEmpty()) {
        names.append(current);
        seen.insert(current);
    }
    bool currentPassed = false;
    for (const RtcDeviceEntry& entry : entries) {
        if (entry.readFailed || entry.name.isEmpty())
            continue;
        // The current device's name is already at the front and in `seen`, so its own entry is
        // passed over once; without this it would be logged as a duplicate of itself.
        if (!currentPassed && !current.isEmpty() && entry.id == currentId && entry.name == current) {
            currentPassed = true;
            continue;
        }
        if (seen.contains(entry.name)) {
            qCWarning(lcRtcDevices) << what << "device name listed twice, kept once:" << entry.name;
            continue;
        }
        seen.insert(entry.name);
        names.append(entry.name);
    }
    return names;
}

int toEngineVolume(int volume)
{
    if (volume < 0 || volume > 100) {
        qCWarning(lcRtcDevices) << "volume" << volume << "outside 0..100, clamped";
        volume = std::clamp(volume, 0, 100);
    }
    // 50 gives 127.5, rounded to 128; fromEngineVolume(128) gives 50.2, rounded back to 50.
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
