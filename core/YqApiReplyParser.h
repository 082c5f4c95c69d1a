#pragma once

#include "YqApiRecords.h"
#include "YqHelpRecords.h"
#include "YqSocketRecords.h"
#include "yqyavcore_global.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

class ServerAppConfig;

// Readers of the backend's replies: each turns a reply body or its `data` member into the
// records the core keeps. None of them fails on a reply of the wrong shape.
namespace YqApiReply {

// True when `body` is a JSON object whose "code" is the JSON string "0".
YQYAVCORE_EXPORT bool isCodeZeroText(const QByteArray &body);

// Application configuration.
// The "items" map of a configuration reply; empty when the body is not an object with code
// "0" and non-empty "data", "config" and "items".
YQYAVCORE_EXPORT QVariantMap appConfigItems(const QByteArray &body);
// Writes every property of `config` (objectName included) whose name is an item.
YQYAVCORE_EXPORT void applyServerAppConfig(ServerAppConfig &config, const QVariantMap &items);
// The rules of a pattern text; empty when it yields none.
YQYAVCORE_EXPORT QList<WorkOrderPattern> parseWorkOrderPatterns(const QByteArray &json);
// Writes the recorder profile described by `json` into `configDir`. Bad input (not an object,
// no group with entries) changes no file and answers false.
YQYAVCORE_EXPORT bool writeObsRecordSetting(const QByteArray &json, const QString &configDir,
                                            const QString &userInfoFilePath);

// Device, work-order and help replies.
YQYAVCORE_EXPORT QMap<QString, QMap<QString, QString>> parseWorkOrderEnvRequire(const QJsonValue &data);
YQYAVCORE_EXPORT GetTicketInfo parseTicketInfo(const QJsonValue &data);
YQYAVCORE_EXPORT QJsonObject deviceObject(const DeviceInfo &device);
YQYAVCORE_EXPORT QList<ConfirmCategoryInfo> parseConfirmCategories(const QJsonValue &data);
YQYAVCORE_EXPORT QList<UnconfirmTicketInfo> parseUnconfirmTickets(const QJsonValue &data);
YQYAVCORE_EXPORT QVector<IndexQuestionInfo> parseIndexQuestions(const QJsonValue &data);

// Course resources.
// The element as JSON text (compact or indented); always valid JSON.
YQYAVCORE_EXPORT QString coursewareJsonText(const QJsonObject &element, bool indented);
YQYAVCORE_EXPORT QueryCourseResourseResponseBody parseCourseResource(const QJsonValue &data,
                                                                     bool selfTeacher,
                                                                     const QString &lessonProgress);
// Gives every new record the page count of the first earlier record with its id.
YQYAVCORE_EXPORT void carryOverYqlPageCount(QVector<CourseWareYql> &fresh,
                                            const QVector<CourseWareYql> &earlier);

// Lesson and teacher replies.
struct TeacherProperties
{
    bool likeBeepEnabled = false;
    bool mirrorEnabled = false;
    bool silentInYql = true;
    bool silentInQuestionHandle = true;
};
YQYAVCORE_EXPORT TeacherProperties parseTeacherProperties(const QJsonValue &data);
YQYAVCORE_EXPORT bool parseGoodSpuOpen(const QJsonValue &data);
// Whether the questionnaire is to be shown; false for any body but code "0" with data 1.
YQYAVCORE_EXPORT bool parseQuestionnaireTrigger(const QByteArray &body);
// Whether the remote recording is in order; true whenever the body tells nothing.
YQYAVCORE_EXPORT bool parseRecordNormal(const QByteArray &body);
struct TagResult
{
    bool success = false;
    QString message;
};
YQYAVCORE_EXPORT TagResult parseTagReply(const QByteArray &body);
// The lessons of a failed-upload reply; false when nothing is to be announced.
YQYAVCORE_EXPORT bool parseFailedUploadLessons(const QByteArray &body, QVariantList *lessons);

// Emoticons; `withPreview` reads the image URL from "previewContent" (own emoticons).
YQYAVCORE_EXPORT QVector<ChatEmotion> parseEmotions(const QJsonValue &data, bool withPreview);

} // namespace YqApiReply
