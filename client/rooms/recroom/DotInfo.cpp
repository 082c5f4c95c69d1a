/*
 * Turns a lesson and its marks into JSON and saves the bytes through a QSaveFile. The target is
 * replaced only by the final commit, so a failure on the way leaves an earlier file as it was.
 */
#include "DotInfo.h"

#include "UrlUtility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcDotInfo, "yq.rooms.recroom")

QByteArray dotInfoJson(const DotInfoLesson& lesson, const QVector<DotInfo>& dots)
{
    QJsonArray dotList;
    for (const DotInfo& dot : dots) {
        QJsonObject item;
        if (dot.dotType == QLatin1String("answer")) {
            // Skipped before anything is appended, so an incomplete answer leaves no empty entry
            // in the list.
            if (dot.options.isEmpty() || dot.answers.isEmpty())
                continue;
            item.insert(QStringLiteral("answer"), QJsonArray::fromStringList(dot.answers));
            item.insert(QStringLiteral("answerTime"), dot.answerTime);
            item.insert(QStringLiteral("dotMsg"), dot.dotMsg);
            item.insert(QStringLiteral("option"), QJsonArray::fromStringList(dot.options));
        } else if (dot.dotType != QLatin1String("keyPoint")) {
            continue;
        }
        item.insert(QStringLiteral("dotTime"), dot.dotTime);
        item.insert(QStringLiteral("dotType"), dot.dotType);
        dotList.append(item);
    }
    bool isNumber = false;
    // The whole text must be a decimal number: "12a" or an empty id fails the conversion and is
    // written as 0.
    const qint64 userId = lesson.teacherUserId.toLongLong(&isNumber, 10);
    QJsonObject root;
    root.insert(QStringLiteral("dotList"), dotList);
    root.insert(QStringLiteral("lessonId"), lesson.lessonId);
    root.insert(QStringLiteral("teacherName"), lesson.teacherName);
    root.insert(QStringLiteral("videoName"), lesson.videoName);
    root.insert(QStringLiteral("videoPath"), QString());
    // The id travels apart from the other members as a qint64, since a JSON number held as a
    // double is exact only up to 2^53.
    return UrlUtility::jsonWithWholeNumbers(root, {{QStringLiteral("teacherUserId"), isNumber ? userId : qint64(0)}});
}

bool writeDotInfoFile(const QString& path, const DotInfoLesson& lesson, const QVector<DotInfo>& dots)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcDotInfo) << "open dotinfo.json failed。" << file.errorString();
        return false;
    }
    const QByteArray json = dotInfoJson(lesson, dots);
    // A short write counts as a failure, and without a commit the temporary file is discarded.
    if (file.write(json) != json.size() || !file.commit()) {
        qCWarning(lcDotInfo) << "write dotinfo.json failed:" << file.errorString();
        return false;
    }
    return true;
}
