#pragma once
// Where the recording room keeps its recordings: one folder per lesson and day, one file per
// recording attempt, attempts set aside in its "bak" folder.
#include <QDate>
#include <QDateTime>
#include <QString>

// recordDir/yyyy-MM-dd/studyroom_record/lessonId
QString recRecordFolder(const QString& recordDir, const QDate& day, qint64 lessonId);
// folder/yyyy-MM-dd_hh-mm-ss.mp4 with native separators.
QString recRecordFile(const QString& folder, const QDateTime& start);
// Moves every "*.mp4" (one dot, any letter case) of the folder into its "bak" folder; a file
// whose rename fails stays. Returns how many were moved; nothing for an empty or missing folder.
int removeRECFiles(const QString& folder);
