#pragma once
// The recording room's marks: key points and answered questions at their recorded second, and
// the dotinfo.json file written beside the recording for the uploader.
#include <QString>
#include <QStringList>
#include <QVector>

struct DotInfo
{
    int dotTime = 0;     // recorded second of the mark (an answer: when answering started)
    int answerTime = 0;  // seconds of answering; 0 for a key point
    QString dotType;     // "keyPoint" or "answer"
    QString dotMsg;      // an answer's "singleChoice" or "multiChoice"
    QStringList options;
    QStringList answers;
};

// The lesson's identity as written into dotinfo.json.
struct DotInfoLesson
{
    QString lessonId;
    QString teacherName;
    QString teacherUserId; // written as a number; 0 when it is not one
    QString videoName;
};

// The compact JSON of the file: keys sorted, answers without options or correct answers and
// dots of other types left out, "videoPath" empty for the uploader to fill in.
QByteArray dotInfoJson(const DotInfoLesson& lesson, const QVector<DotInfo>& dots);
// Writes the file atomically; false (and a log line) when it can't be written.
bool writeDotInfoFile(const QString& path, const DotInfoLesson& lesson, const QVector<DotInfo>& dots);
