/*
 * Turns backend replies into plain records, and in two places acts on them by setting the
 * properties of a configuration object and by writing recorder ini files. Functions that take a
 * QByteArray parse the JSON themselves, while those that take a QJsonValue work on a member the
 * caller has already pulled out. Absent or mistyped members are absorbed by Qt's conversions,
 * which give empty strings, zeros or empty containers, so callers see default records rather than
 * errors. Nothing is remembered between calls; page counts learned earlier survive a new course
 * reply only when the caller passes both lists to carryOverYqlPageCount.
 */
#include "YqApiReplyParser.h"

#include "ServerAppConfig.h"
#include "UrlUtility.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSettings>

namespace YqApiReply {

namespace {

// Sets *ok on each call and returns an empty object when the body is not a JSON object, so a
// caller may read members before it tests *ok. The body {} counts as ok.
QJsonObject objectOf(const QByteArray &body, bool *ok)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    *ok = error.error == QJsonParseError::NoError && document.isObject();
    return document.object();
}

bool endsWithNoCase(const QString &text, const char *suffix)
{
    return text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// Builds a record from one element of the teacher's document list. The whole element is also kept
// as compact JSON in jsonText, so fields not copied here are still available there.
CourseWareForTeacher parseDocument(const QJsonObject &element)
{
    CourseWareForTeacher document;
    document.currentPage = 1;
    document.id = element.value(QLatin1String("id")).toString();
    document.tessonId = element.value(QLatin1String("tessonId")).toString();
    document.name = element.value(QLatin1String("name")).toString();
    document.docType = endsWithNoCase(document.name, ".pdf") ? 1 : 0;
    document.lesHash = element.value(QLatin1String("lesHash")).toString();
    document.docContent = element.value(QLatin1String("docContent")).toString();
    // The page count is the number of commas plus one: "a,b,c" has two commas and gives 3. Empty
    // content gives 1, the same as the record's default.
    document.pageCount = document.docContent.count(QLatin1Char(',')) + 1;
    document.jsonText = coursewareJsonText(element, false);
    return document;
}

// Reads the before-lesson and after-lesson documents, whose pages arrive as an array instead of
// comma-separated text. A missing docContentList therefore gives 0 pages, where parseDocument
// never goes below 1. id, tessonId and docContent stay empty.
CourseWareForTeacher parseLectureDocument(const QJsonObject &element)
{
    CourseWareForTeacher document;
    document.name = element.value(QLatin1String("name")).toString();
    document.docType = endsWithNoCase(document.name, ".pdf") ? 1 : 0;
    document.lesHash = element.value(QLatin1String("lesHash")).toString();
    document.pageCount = element.value(QLatin1String("docContentList")).toArray().size();
    document.jsonText = coursewareJsonText(element, false);
    return document;
}

CourseWareVideo parseVideo(const QJsonObject &element)
{
    CourseWareVideo video;
    video.deleted = element.value(QLatin1String("deleted")).toBool();
    video.fileName = element.value(QLatin1String("fileName")).toString();
    video.status = element.value(QLatin1String("status")).toInt();
    video.id = element.value(QLatin1String("id")).toInt();
    video.lessonId = element.value(QLatin1String("lessonId")).toString();
    video.videoFile = element.value(QLatin1String("videoFile")).toString();
    // The query part has to go before the suffix test below: "a.mp4?k=1" does not end in ".mp4"
    // and would get type 2 instead of 3. The shortened address is also what the record keeps,
    // while jsonText still holds the full one.
    const int query = video.videoFile.indexOf(QLatin1Char('?'));
    if (query >= 0)
        video.videoFile.truncate(query);
    video.videoType = endsWithNoCase(video.videoFile, ".mp4") ? 3 : 2;
    video.videoFileFormat = element.value(QLatin1String("videoFileFormat")).toString();
    video.jsonText = coursewareJsonText(element, true);
    return video;
}

// The reply's page count is not read, so the record starts at page 1 of 1; carryOverYqlPageCount
// can restore a count known from an earlier record.
CourseWareYql parseYql(const QJsonObject &element)
{
    CourseWareYql yql;
    yql.currentPage = 1;
    yql.pageCount = 1;
    yql.content = element.value(QLatin1String("content")).toString();
    yql.coursewareHfiveId = element.value(QLatin1String("coursewareHfiveId")).toInt();
    yql.name = element.value(QLatin1String("name")).toString();
    yql.stuCoursewareId = element.value(QLatin1String("stuCoursewareId")).toInt();
    yql.yqlUrl = element.value(QLatin1String("yqlUrl")).toString();
    yql.jsonText = coursewareJsonText(element, false);
    yql.opened = false;
    return yql;
}

} // namespace

// The code must be a JSON string. A numeric 0 is refused here, whereas appConfigItems and
// parseFailedUploadLessons compare through QVariant and accept both forms.
bool isCodeZeroText(const QByteArray &body)
{
    bool ok = false;
    const QJsonObject object = objectOf(body, &ok);
    const QJsonValue code = object.value(QLatin1String("code"));
    return ok && code.isString() && code.toString() == QLatin1String("0");
}

QVariantMap appConfigItems(const QByteArray &body)
{
    bool ok = false;
    const QJsonObject object = objectOf(body, &ok);
    if (!ok)
        return {};
    const QVariantMap map = object.toVariantMap();
    // QVariant turns a numeric 0 into the text "0", so the code may arrive as a number or as a
    // string.
    if (!map.contains(QStringLiteral("code")) || map.value(QStringLiteral("code")).toString() != QLatin1String("0"))
        return {};
    // toMap gives an empty map for a missing or mistyped value, so the isEmpty tests on this level
    // and the next cover absent, wrong and empty members alike.
    const QVariantMap data = map.value(QStringLiteral("data")).toMap();
    if (data.isEmpty())
        return {};
    const QVariantMap config = data.value(QStringLiteral("config")).toMap();
    if (config.isEmpty())
        return {};
    return config.value(QStringLiteral("items")).toMap();
}

// The loop is driven by the properties of the object, not by the items: an item without a property
// of that name is ignored, and a property without an item keeps its current value.
void applyServerAppConfig(ServerAppConfig &config, const QVariantMap &items)
{
    const QMetaObject *meta = config.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (!items.contains(name))
            continue;
        const QVariant value = items.value(name);
        // Switches are compared as text, so "1" and the number 1 turn a property on and anything
        // else turns it off, including a JSON true, whose text is "true". Other types are left to
        // QVariant's own conversion.
        if (property.type() == QVariant::Bool)
            property.write(&config, value.toString() == QLatin1String("1"));
        else
            property.write(&config, value);
    }
}

QList<WorkOrderPattern> parseWorkOrderPatterns(const QByteArray &json)
{
    QList<WorkOrderPattern> patterns;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return patterns;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        WorkOrderPattern pattern;
        pattern.pattern = object.value(QLatin1String("pattern")).toString();
        pattern.patternTip = object.value(QLatin1String("patternTip")).toString();
        // A rule needs both its pattern and its tip; an element with only one of them is dropped
        // while the rest of the list is kept.
        if (!pattern.pattern.isEmpty() && !pattern.patternTip.isEmpty())
            patterns.append(pattern);
    }
    return patterns;
}

// Works in a fixed order: check the input, remove the old profile, write the groups, optionally
// pick a profile name by CPU load, then sync. The answer is true only when QSettings reports no
// error after the sync, so false can also mean that writing failed after the old file was removed.
bool writeObsRecordSetting(const QByteArray &json, const QString &configDir, const QString &userInfoFilePath)
{
    qDebug() << "obsRecordSetting:" << json;
    bool ok = false;
    // Empty input skips the parser and leaves ok false, so it takes the same way out as malformed
    // JSON.
    const QJsonObject object = json.isEmpty() ? QJsonObject() : objectOf(json, &ok);
    if (!ok)
        return false;
    const QVariantMap setting = object.toVariantMap();
    const QVariant groupsValue = setting.value(QStringLiteral("Settings"));
    const QVariantMap groups = groupsValue.toMap();
    bool anyEntry = false;
    // Settings must be an object of objects. A group counts only if it is a non-empty map, so
    // {"A":{},"B":3} has nothing to write, while {"A":{"k":1}} does.
    if (groupsValue.type() == QVariant::Map) {
        for (auto group = groups.cbegin(); group != groups.cend(); ++group)
            anyEntry = anyEntry || (group.value().type() == QVariant::Map && !group.value().toMap().isEmpty());
    }
    // Only a setting that has something to write replaces the profile.
    if (!anyEntry)
        return false;

    // QSettings merges into an existing file, so without this removal old keys would survive in a
    // rewritten obsrecord.ini. It also runs when Local is 1, which leaves obsrecord_local.ini as
    // the profile just written and no obsrecord.ini beside it. Keep it below the check above, or
    // rejected input would delete the profile.
    QFile::remove(configDir + QStringLiteral("/obsrecord.ini"));
    const bool local = setting.value(QStringLiteral("Local")).toInt() == 1;
    QSettings profile(configDir + (local ? QStringLiteral("/obsrecord_local.ini") : QStringLiteral("/obsrecord.ini")),
                      QSettings::IniFormat);
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QVariantMap entries = group.value().toMap();
        // Uses the same condition as the anyEntry scan, so at least one group gets past it. Change
        // both together.
        if (group.value().type() != QVariant::Map || entries.isEmpty())
            continue;
        profile.beginGroup(group.key());
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
            profile.setValue(entry.key(), entry.value());
        // Each group has to be closed before the next one opens; otherwise later groups, and the
        // AppConfig key below, would be nested inside it.
        profile.endGroup();
    }

    if (setting.contains(QStringLiteral("Type")) && setting.value(QStringLiteral("Type")).toInt() == 1) {
        QSettings userInfo(userInfoFilePath, QSettings::IniFormat);
        // Without a stored average the load is taken as 50, so a band is still chosen on a machine
        // that has no measurement yet.
        const int averageMaxCpu = userInfo.value(QStringLiteral("user_data/cpu_average_max"), 50).toInt();
        qDebug() << "parseObsRecordSetting:nLastAverageMaxCpu:" << averageMaxCpu;
        QString profileName;
        for (const QVariant &bandValue : setting.value(QStringLiteral("CPU")).toList()) {
            const QVariantMap band = bandValue.toMap();
            // A band lacking a bound is skipped, because toInt would read the absent bound as 0
            // and could match by accident.
            if (!band.contains(QStringLiteral("min")) || !band.contains(QStringLiteral("max"))
                || !band.contains(QStringLiteral("name")))
                continue;
            // Both ends are inclusive and the first match wins. With bands 0 to 50 and 50 to 100,
            // a load of 50 takes the first band, so the order in the list matters.
            if (band.value(QStringLiteral("min")).toInt() <= averageMaxCpu
                && averageMaxCpu <= band.value(QStringLiteral("max")).toInt()) {
                profileName = band.value(QStringLiteral("name")).toString();
                break;
            }
        }
        // Written after the groups so that the chosen name replaces a profile_name they may have
        // set under AppConfig. If no band matches, the value from the groups stays.
        if (!profileName.isEmpty())
            profile.setValue(QStringLiteral("AppConfig/profile_name"), profileName);
    }
    // QSettings writes lazily; syncing first makes status() reflect the actual write to the file.
    profile.sync();
    return profile.status() == QSettings::NoError;
}

// Only the six names listed are looked up, and other members are ignored. An item that is absent
// or not an object gets no key in the map, so readers can tell it from one whose threshold and
// suggest are empty strings.
QMap<QString, QMap<QString, QString>> parseWorkOrderEnvRequire(const QJsonValue &data)
{
    static const char *const items[] = {"cpuUtility", "memoryOccupancy", "netDelay",
                                        "serverDelay", "cltVersion", "sysVersion"};
    QMap<QString, QMap<QString, QString>> map;
    const QJsonObject object = data.toObject();
    for (const char *item : items) {
        const QJsonValue value = object.value(QLatin1String(item));
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        map.insert(QLatin1String(item),
                   {{QStringLiteral("threshold"), entry.value(QLatin1String("threshold")).toString()},
                    {QStringLiteral("suggest"), entry.value(QLatin1String("suggest")).toString()}});
    }
    return map;
}

GetTicketInfo parseTicketInfo(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    GetTicketInfo info;
    info.ticketId = object.value(QLatin1String("ticketId")).toInt();
    info.state = object.value(QLatin1String("state")).toInt();
    info.categoryId = object.value(QLatin1String("categoryId")).toInt();
    info.groupId = object.value(QLatin1String("groupId")).toString();
    info.userName = object.value(QLatin1String("userName")).toString();
    info.categoryName = object.value(QLatin1String("categoryName")).toString();
    info.description = object.value(QLatin1String("description")).toString();
    // QJsonValue::toInt falls back to 0 for numbers outside the int range, so this field goes
    // through the helper and a 64-bit conversion instead.
    info.createdAt = UrlUtility::getJsonLongNumber(object, QStringLiteral("createdAt")).toLongLong();
    return info;
}

// Goes the other way from the parsers and builds JSON from a record. The device map becomes an
// array of id and name objects in the map's iteration order; currentid is passed on without
// checking that it is among them.
QJsonObject deviceObject(const DeviceInfo &device)
{
    QJsonArray devices;
    for (auto it = device.devices.cbegin(); it != device.devices.cend(); ++it)
        devices.append(QJsonObject{{QStringLiteral("id"), it.key()}, {QStringLiteral("name"), it.value()}});
    return QJsonObject{{QStringLiteral("currentid"), device.currentId},
                       {QStringLiteral("currentname"), device.currentName},
                       {QStringLiteral("devices"), devices}};
}

// Elements that are not objects are skipped, but an object without the expected members is still
// added, with id 0 and an empty name.
QList<ConfirmCategoryInfo> parseConfirmCategories(const QJsonValue &data)
{
    QList<ConfirmCategoryInfo> categories;
    for (const QJsonValue &element : data.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        ConfirmCategoryInfo category;
        category.id = object.value(QLatin1String("id")).toInt();
        category.name = object.value(QLatin1String("name")).toString();
        categories.append(category);
    }
    return categories;
}

QList<UnconfirmTicketInfo> parseUnconfirmTickets(const QJsonValue &data)
{
    QList<UnconfirmTicketInfo> tickets;
    for (const QJsonValue &element : data.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        UnconfirmTicketInfo ticket;
        ticket.ticketId = object.value(QLatin1String("ticketId")).toInt();
        ticket.lessonUid = object.value(QLatin1String("lessonUid")).toString();
        ticket.qcategoryName = object.value(QLatin1String("qcategoryName")).toString();
        ticket.qresultName = object.value(QLatin1String("qresultName")).toString();
        ticket.createTime = object.value(QLatin1String("createTime")).toString();
        tickets.append(ticket);
    }
    return tickets;
}

// Elements are not tested for being objects: one of another type becomes a default record, so the
// result has as many entries as the array.
QVector<IndexQuestionInfo> parseIndexQuestions(const QJsonValue &data)
{
    QVector<IndexQuestionInfo> questions;
    for (const QJsonValue &element : data.toArray()) {
        const QJsonObject object = element.toObject();
        IndexQuestionInfo question;
        question.id = object.value(QLatin1String("id")).toInt();
        question.title = object.value(QLatin1String("title")).toString();
        question.content = object.value(QLatin1String("content")).toString();
        question.img = object.value(QLatin1String("img")).toString();
        questions.append(question);
    }
    return questions;
}

// A double cannot hold 9007199254740993 and would round it to 9007199254740992, which is why the
// text comes from the helper and not straight from QJsonDocument::toJson.
QString coursewareJsonText(const QJsonObject &element, bool indented)
{
    // Ids above 2^53 keep their digits on their way to the pages.
    return QString::fromUtf8(UrlUtility::wholeNumberJson(element, indented ? QJsonDocument::Indented : QJsonDocument::Compact));
}

// selfTeacher decides where the lesson documents come from. When it is false, beforePdfData and
// afterPdfData are used; when true, both are ignored and only the before-lesson document may be
// filled, from the teacher's own list.
QueryCourseResourseResponseBody parseCourseResource(const QJsonValue &data, bool selfTeacher,
                                                    const QString &lessonProgress)
{
    const QJsonObject object = data.toObject();
    qDebug().noquote() << "in QueryCourseResourseResponseBody:"
                       << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    QueryCourseResourseResponseBody body;

    const QJsonValue documents = object.value(QLatin1String("coursewareForTeacherDtoList"));
    if (documents.isArray()) {
        for (const QJsonValue &element : documents.toArray())
            body.documentCoursewares.append(parseDocument(element.toObject()));
    }
    const QJsonValue before = object.value(QLatin1String("beforePdfData"));
    if (before.isObject() && !selfTeacher)
        body.beforeLessonDocument = parseLectureDocument(before.toObject());
    // Needs the document list to be filled already, so the loop over documents has to stay above.
    // The record is a copy of the first entry, and that entry also remains in the list.
    if (selfTeacher && lessonProgress == QLatin1String("PRE_LESSON") && !body.documentCoursewares.isEmpty())
        body.beforeLessonDocument = body.documentCoursewares.first();
    const QJsonValue after = object.value(QLatin1String("afterPdfData"));
    if (after.isObject() && !selfTeacher)
        body.afterLessonDocument = parseLectureDocument(after.toObject());

    const QJsonValue videos = object.value(QLatin1String("coursewareVideos"));
    if (videos.isArray()) {
        // Videos flagged as deleted are added too; the flag travels with the record and leaves
        // filtering to the reader.
        for (const QJsonValue &element : videos.toArray())
            body.videoCoursewares.append(parseVideo(element.toObject()));
    }
    const QJsonValue yqls = object.value(QLatin1String("coursewareYqls"));
    if (yqls.isArray()) {
        for (const QJsonValue &element : yqls.toArray())
            body.yqlCoursewares.append(parseYql(element.toObject()));
    }
    body.classType = object.value(QLatin1String("classType")).toInt();
    return body;
}

// parseYql sets each page count to 1, so a refreshed list would otherwise lose the counts known
// before. If the earlier list has id 7 with 12 pages, a fresh 7 gets 12 and a fresh 8 with no
// counterpart keeps its 1.
void carryOverYqlPageCount(QVector<CourseWareYql> &fresh, const QVector<CourseWareYql> &earlier)
{
    for (CourseWareYql &record : fresh) {
        for (const CourseWareYql &old : earlier) {
            if (old.coursewareHfiveId == record.coursewareHfiveId) {
                record.pageCount = old.pageCount;
                break;
            }
        }
    }
}

// The toInt arguments apply when a member is missing or not a number, and they match the defaults
// in TeacherProperties: beep and mirror off, both silent flags on. A number other than 1 means off
// for all four.
TeacherProperties parseTeacherProperties(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    TeacherProperties properties;
    properties.likeBeepEnabled = object.value(QLatin1String("defaultLikeBeepEnabled")).toInt(0) == 1;
    properties.mirrorEnabled = object.value(QLatin1String("defaultMirrorEnabled")).toInt(0) == 1;
    properties.silentInYql = object.value(QLatin1String("defaultSilentInYql")).toInt(1) == 1;
    properties.silentInQuestionHandle = object.value(QLatin1String("defaultSilentInQuestionHandle")).toInt(1) == 1;
    return properties;
}

// Only a JSON true opens it; a number 1 or a string "true" falls back to false.
bool parseGoodSpuOpen(const QJsonValue &data)
{
    return data.toObject().value(QLatin1String("open")).toBool(false);
}

bool parseQuestionnaireTrigger(const QByteArray &body)
{
    bool ok = false;
    const QJsonObject object = objectOf(body, &ok);
    if (!ok)
        return false;
    // Types are strict here: a numeric code becomes an empty string and fails the comparison, and
    // data must be a number, since the string "1" falls back to 0.
    const QString code = object.value(QLatin1String("code")).toString();
    const int data = object.value(QLatin1String("data")).toInt(0);
    qDebug() << "==feedback code and data" << code << data;
    return code == QLatin1String("0") && data == 1;
}

bool parseRecordNormal(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An empty or unparsable body, such as an HTML error page, is treated as a normal recording,
    // so a failed request does not raise an alarm.
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "error_from_json";
        return true;
    }
    if (!document.isObject()) {
        qDebug() << "not_json";
        return true;
    }
    // Once the body is an object, the flag itself decides through QVariant's conversion, and a
    // missing flag reads as false.
    const QVariantMap data = document.object().toVariantMap().value(QStringLiteral("data")).toMap();
    return data.value(QStringLiteral("liveRecordNormal")).toBool();
}

TagResult parseTagReply(const QByteArray &body)
{
    TagResult result;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // An error page is not JSON, so it is recognised by its text. Other unparsable bodies
        // return failure with an empty message.
        if (body.contains("HTTP Status 500"))
            result.message = QStringLiteral("Server Error");
        return result;
    }
    if (document.isObject()) {
        // Success follows the strict string rule of isCodeZeroText, which parses the body again.
        // The message is copied whatever the code, so a refusal can be shown with the server's own
        // words.
        result.success = isCodeZeroText(body);
        result.message = document.object().value(QLatin1String("message")).toString();
    }
    return result;
}

// *lessons is assigned only on the path that returns true and keeps its old content otherwise. A
// reply with code 0 but no data gives true with an empty list.
bool parseFailedUploadLessons(const QByteArray &body, QVariantList *lessons)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "==parse json error" << error.errorString();
        return false;
    }
    qDebug() << "==onRequestIsAiNormalFinished" << document;
    // Also stops {} and [], which parse without error but carry nothing. A non-empty array gets
    // past this test and fails on the code below, because object() is empty for it.
    if (document.isNull() || document.isEmpty()) {
        qDebug() << "==parse json null or empty";
        return false;
    }
    const QVariantMap map = document.object().toVariantMap();
    if (map.value(QStringLiteral("code")).toString() != QLatin1String("0"))
        return false;
    *lessons = map.value(QStringLiteral("data")).toList();
    return true;
}

QVector<ChatEmotion> parseEmotions(const QJsonValue &data, bool withPreview)
{
    QVector<ChatEmotion> emotions;
    const QJsonObject object = data.toObject();
    // A reply without an emoticons member yields an empty list, the same result as one whose list
    // is empty.
    if (!data.isObject() || !object.contains(QLatin1String("emoticons")))
        return emotions;
    for (const QJsonValue &element : object.value(QLatin1String("emoticons")).toArray()) {
        const QJsonObject item = element.toObject();
        ChatEmotion emotion;
        emotion.emoticonId = item.value(QLatin1String("id")).toInt();
        emotion.seriesId = item.value(QLatin1String("seriesId")).toInt();
        emotion.content = item.value(QLatin1String("content")).toString();
        // Without the preview flag imageUrl is left unset, and content is the only member that
        // carries the emoticon itself.
        if (withPreview)
            emotion.imageUrl = item.value(QLatin1String("previewContent")).toString();
        emotion.alt = item.value(QLatin1String("alt")).toString();
        emotions.append(emotion);
    }
    return emotions;
}

} // namespace YqApiReply
