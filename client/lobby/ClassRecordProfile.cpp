/*
 * Stores the class-type flag and the encoder settings through QSettings in INI format, where the
 * part of a key before the slash names the section.
 */
#include "ClassRecordProfile.h"

#include <QFile>
#include <QSettings>
#include <QVariant>

namespace YqLobby {

namespace {

struct ProfileKey
{
    const char* key;
    QVariant value;
};

} // namespace

void writeClassRecordProfile(const QString& path, bool recordingRoom)
{
    if (!recordingRoom) {
        // QSettings would create the file when it writes, so a missing file has to be caught
        // before the object is used.
        if (!QFile::exists(path))
            return;
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("AppConfig/record_class_type"), 0);
        settings.sync();
        return;
    }
    const ProfileKey defaults[] = {
        {"AppConfig/fps", 15},
        {"AppConfig/max_outputcy", 1080},
        {"AppConfig/profile_name", QStringLiteral("Profile_Default")},
        {"AppConfig/sleep_optimized", 1},
        {"Profile_Default/bitrate", 1000},
        {"Profile_Default/buffer_size", 2500},
        {"Profile_Default/crf", 23},
        {"Profile_Default/preset", QStringLiteral("veryfast")},
        {"Profile_Default/profile", QStringLiteral("baseline")},
        {"Profile_Default/rate_control", QStringLiteral("VBR")},
        {"Profile_Default/tune", QStringLiteral("film")},
        {"Profile_Default/use_bufsize", false},
    };
    QSettings settings(path, QSettings::IniFormat);
    // Overwritten on every call, unlike the defaults below, which give way to stored values.
    settings.setValue(QStringLiteral("AppConfig/record_class_type"), 1);
    for (const ProfileKey& entry : defaults) {
        const QString key = QLatin1String(entry.key);
        // Reading with the default as fallback and writing the result back keeps present values: a
        // stored fps of 30 stays 30, a missing one becomes 15.
        settings.setValue(key, settings.value(key, entry.value));
    }
    settings.sync();
}

} // namespace YqLobby
