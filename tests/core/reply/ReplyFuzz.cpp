// The readers of backend replies and of ping output over arbitrary input: no crash, and the
// invariants their callers rely on hold.
#include "PingUtility.h"
#include "YqApiReplyParser.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

// Drops Qt's log messages, which arbitrary input could otherwise cause in bulk.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Aborting is how a broken rule reaches the fuzzer, which records the input as a crash. Empty text
// fails as well, since it does not parse to an object.
void requireJsonObject(const QString &text)
{
    if (!QJsonDocument::fromJson(text.toUtf8()).isObject())
        std::abort();
}

void readData(const QJsonValue &data)
{
    // Each value is parsed once for either role, as the flag is an input of the parser.
    for (bool teacher : {false, true}) {
        const QueryCourseResourseResponseBody body =
            YqApiReply::parseCourseResource(data, teacher, QStringLiteral("PRE_LESSON"));
        for (const CourseWareForTeacher &document : body.documentCoursewares) {
            if (document.pageCount < 1)
                std::abort();
            requireJsonObject(document.jsonText);
        }
        for (const CourseWareVideo &video : body.videoCoursewares) {
            // The query part of a video address must be gone by now, and types other than 2 and 3
            // filtered out.
            if (video.videoFile.contains(QLatin1Char('?')) || (video.videoType != 2 && video.videoType != 3))
                std::abort();
            requireJsonObject(video.jsonText);
        }
        for (const CourseWareYql &yql : body.yqlCoursewares)
            requireJsonObject(yql.jsonText);
        QVector<CourseWareYql> fresh = body.yqlCoursewares;
        // The outcome is not compared: the call only has to survive lists whose ids are arbitrary
        // and may repeat.
        YqApiReply::carryOverYqlPageCount(fresh, body.yqlCoursewares);
    }
    YqApiReply::parseTicketInfo(data);
    if (YqApiReply::parseWorkOrderEnvRequire(data).size() > 6)
        std::abort();
    YqApiReply::parseConfirmCategories(data);
    YqApiReply::parseUnconfirmTickets(data);
    YqApiReply::parseIndexQuestions(data);
    YqApiReply::parseTeacherProperties(data);
    YqApiReply::parseGoodSpuOpen(data);
    YqApiReply::parseEmotions(data, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A static initialiser runs once, on the first input. The comma expression installs the
    // handler and then yields true.
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    if (!data)
        return 0;
    // This constructor copies the bytes and adds a terminating zero that the raw input lacks.
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));

    // -1 is the answer for "no delay", so a lower value would slip past callers that compare with
    // it.
    if (YqPlatform::PingUtility::readDelay(body) < -1)
        std::abort();
    YqApiReply::appConfigItems(body);
    YqApiReply::parseWorkOrderPatterns(body);
    YqApiReply::parseQuestionnaireTrigger(body);
    YqApiReply::parseRecordNormal(body);
    YqApiReply::parseTagReply(body);
    QVariantList lessons;
    YqApiReply::parseFailedUploadLessons(body, &lessons);

    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        // The object is tried both whole and through its "data" member, so an input reaches the
        // parsers without that wrapper. If the member is absent, they get an undefined value and
        // have to cope with it.
        readData(object);
        readData(object.value(QLatin1String("data")));
    } else if (document.isArray()) {
        readData(document.array());
    }
    return 0;
}
