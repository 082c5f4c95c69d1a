#pragma once
// What the tests of a teacher's push and recording read back: the lesson's record files, and the
// clock drawn into the window (YqTestRecordingClock).
#include "YavClientGlobal.h"
#include "rtmppeer/YqTestRecordingClock.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace classroomtest {

// The record files below the local record folder, oldest first (by their names, the times of
// their starts).
inline QStringList recordedFiles()
{
    QStringList files;
    QDirIterator it(YavClientGlobal::getLocalRecordDir(), {QStringLiteral("*.mp4")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    });
    return files;
}

using RecordingClock = YqTestRecordingClock;

} // namespace classroomtest
