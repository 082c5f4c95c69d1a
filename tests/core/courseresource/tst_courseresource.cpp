/*
 * Feeds short hand-written replies to parseCourseResource and compares the structures it returns
 * with expected values. Most replies pass through data(), which turns their text into the JSON
 * value the parser takes; carryOverYqlPageCount is tested on lists built in code. Qt Test runs a
 * test once per row of its _data function, and the tests share no state, so rows can be added or
 * reordered freely. Size checks stand before first() because a failed QCOMPARE leaves the
 * function, and first() on an empty list is not allowed.
 */
#include "YqApiReplyParser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace YqApiReply;

namespace {
// Text that is not valid JSON, or whose root is not an object, comes out as an empty object. A
// typing error in a row therefore shows up as missing values in the result, not as a parse error.
QJsonValue data(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

class TestCourseResource : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void elementTextKeepsWholeIds();
    void videos_data();
    void videos();
    void lectureDocuments_data();
    void lectureDocuments();
    void yqlCourseware();
    void pageCountCarryOver_data();
    void pageCountCarryOver();
    void jsonTextStaysValid_data();
    void jsonTextStaysValid();
    void wrongShapes_data();
    void wrongShapes();
};

void TestCourseResource::documents_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("docType");
    QTest::addColumn<QString>("id");
    // The empty piece between the commas counts, so "p1,,p3" makes 3 pages. The upper-case suffix
    // must give docType 1 just as ".pdf" does in the last row.
    QTest::newRow("three pages, one empty") << QByteArray(R"({"id":"d1","name":"a.PDF","docContent":"p1,,p3"})") << 3 << 1 << "d1";
    // Empty text has no comma and still counts as one page, never 0.
    QTest::newRow("empty content is one page") << QByteArray(R"({"id":"d2","name":"b.pptx","docContent":""})") << 1 << 0 << "d2";
    // A number is not converted to text: 12 gives an empty id, not "12". With docContent missing,
    // the count is 1 as well.
    QTest::newRow("numeric id gives empty id") << QByteArray(R"({"id":12,"name":"c.pdf"})") << 1 << 1 << "";
}

void TestCourseResource::documents()
{
    QFETCH(QByteArray, element);
    QFETCH(int, pageCount);
    QFETCH(int, docType);
    QFETCH(QString, id);
    const auto body = parseCourseResource(data("{\"coursewareForTeacherDtoList\":[" + element + "]}"), false, "IN_LESSON");
    QCOMPARE(body.documentCoursewares.size(), 1);
    const CourseWareForTeacher &document = body.documentCoursewares.first();
    QCOMPARE(document.pageCount, pageCount);
    QCOMPARE(document.docType, docType);
    QCOMPARE(document.id, id);
    // The reply has no say in these two: a freshly parsed document starts on page 1 and not
    // opened.
    QCOMPARE(document.currentPage, 1);
    QVERIFY(!document.opened);
}

// The element's text handed on to the pages keeps an id above 2^53 whole (a double drops digits).
void TestCourseResource::elementTextKeepsWholeIds()
{
    // 9007199254740993 is 2^53 + 1. Passed through a double it would become 9007199254740992, so
    // the last digit alone shows whether the id survived.
    const auto body = parseCourseResource(
        data(R"({"coursewareForTeacherDtoList":[{"lesHash":"H","docContent":"a","name":"d.pdf","lessonId":9007199254740993}]})"),
        false, "IN_LESSON");
    QCOMPARE(body.documentCoursewares.size(), 1);
    const QString text = body.documentCoursewares.first().jsonText;
    // The comma proves that the number ends there, but it needs a member after lessonId. In the
    // reply lessonId stands last; QJsonObject keeps its keys sorted, which puts "name" behind it.
    // The missing space after the colon requires compact text.
    QVERIFY2(text.contains(QLatin1String("\"lessonId\":9007199254740993,")), qPrintable(text));
}

void TestCourseResource::videos_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("videoFile");
    QTest::addColumn<int>("videoType");
    QTest::addColumn<int>("id");
    // The address is cut at the first '?', although a second one follows. The type must come from
    // the path: the whole text ends in "?b", yet 3 is expected, and the case of "MP4" does not
    // matter.
    QTest::newRow("mp4 with query") << QByteArray(R"({"id":5,"videoFile":"http://v/x.MP4?sig=1?b","deleted":true,"status":2})")
                                    << "http://v/x.MP4" << 3 << 5;
    QTest::newRow("other suffix") << QByteArray(R"({"id":6,"videoFile":"http://v/x.mov"})") << "http://v/x.mov" << 2 << 6;
    // The text "6" is not read as a number, so the id falls back to 0.
    QTest::newRow("text id gives 0") << QByteArray(R"({"id":"6","videoFile":"a.mp4"})") << "a.mp4" << 3 << 0;
    // An element without any members still produces an entry, filled with fallback values, rather
    // than being skipped.
    QTest::newRow("missing file") << QByteArray(R"({})") << "" << 2 << 0;
}

void TestCourseResource::videos()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, videoFile);
    QFETCH(int, videoType);
    QFETCH(int, id);
    const auto body = parseCourseResource(data("{\"coursewareVideos\":[" + element + "]}"), false, "IN_LESSON");
    QCOMPARE(body.videoCoursewares.size(), 1);
    QCOMPARE(body.videoCoursewares.first().videoFile, videoFile);
    QCOMPARE(body.videoCoursewares.first().videoType, videoType);
    QCOMPARE(body.videoCoursewares.first().id, id);
    // The kept text must parse again as an object, even for the row whose element is empty.
    QVERIFY(QJsonDocument::fromJson(body.videoCoursewares.first().jsonText.toUtf8()).isObject());
}

void TestCourseResource::lectureDocuments_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("beforeHash");
    QTest::addColumn<int>("beforePages");
    QTest::addColumn<QString>("afterHash");
    // The student's documents come from beforePdfData and afterPdfData; the two entries of
    // docContentList give 2 pages.
    QTest::newRow("student reads both") << false << "PRE_LESSON" << "B" << 2 << "A";
    // For a teacher beforePdfData is passed over: the result is D1 from the courseware list, whose
    // "a,b,c" gives 3 pages, and there is no document for after the lesson.
    QTest::newRow("teacher before lesson takes the first document") << true << "PRE_LESSON" << "D1" << 3 << "";
    // An empty hash with 1 page is what a document that was never filled in looks like.
    QTest::newRow("teacher in lesson has none") << true << "IN_LESSON" << "" << 1 << "";
}

void TestCourseResource::lectureDocuments()
{
    QFETCH(bool, teacher);
    QFETCH(QString, progress);
    QFETCH(QString, beforeHash);
    QFETCH(int, beforePages);
    QFETCH(QString, afterHash);
    // All rows parse this same reply, so differences in the result come only from the role and the
    // progress.
    const QByteArray reply = R"({"coursewareForTeacherDtoList":[{"lesHash":"D1","docContent":"a,b,c","name":"d.pdf"}],
        "beforePdfData":{"lesHash":"B","name":"b.pdf","docContentList":["x","y"],"id":"nope"},
        "afterPdfData":{"lesHash":"A","name":"a.doc"}})";
    const auto body = parseCourseResource(data(reply), teacher, progress);
    QCOMPARE(body.beforeLessonDocument.lesHash, beforeHash);
    QCOMPARE(body.beforeLessonDocument.pageCount, beforePages);
    QCOMPARE(body.afterLessonDocument.lesHash, afterHash);
    if (!teacher) {
        // Here a text id, "nope", is the one that ends up empty, while the documents of the list
        // lose a numeric id.
        QVERIFY(body.beforeLessonDocument.id.isEmpty());
        QCOMPARE(body.beforeLessonDocument.docType, 1);
        // afterPdfData has no docContentList, which counts as 0 pages. That differs from the 1
        // page of a document that was never filled in.
        QCOMPARE(body.afterLessonDocument.pageCount, 0);
    }
}

void TestCourseResource::yqlCourseware()
{
    const auto body = parseCourseResource(
        data(R"({"classType":4,"coursewareYqls":[{"coursewareHfiveId":7,"stuCoursewareId":70,"name":"n","yqlUrl":"u","content":"c"}]})"),
        false, "IN_LESSON");
    QCOMPARE(body.classType, 4);
    QCOMPARE(body.yqlCoursewares.size(), 1);
    const CourseWareYql &yql = body.yqlCoursewares.first();
    // The ids differ, 7 and 70, so that mixing up the two fields would be noticed.
    QCOMPARE(yql.coursewareHfiveId, 7);
    QCOMPARE(yql.stuCoursewareId, 70);
    QCOMPARE(yql.yqlUrl, QStringLiteral("u"));
    // The reply carries no page count, so 1 is the starting value; carryOverYqlPageCount later
    // replaces it with a count already known.
    QCOMPARE(yql.pageCount, 1);
    QCOMPARE(yql.currentPage, 1);
}

void TestCourseResource::pageCountCarryOver_data()
{
    // earlierIds and earlierPages are read in pairs by index, so both lists of a row need the same
    // length.
    QTest::addColumn<QList<int>>("earlierIds");
    QTest::addColumn<QList<int>>("earlierPages");
    QTest::addColumn<QList<int>>("freshIds");
    QTest::addColumn<QList<int>>("pages");
    // Id 7 takes over the 5 pages; id 8 has no earlier entry and keeps its starting count of 1.
    QTest::newRow("same id keeps its count") << QList<int>{7} << QList<int>{5} << QList<int>{7, 8} << QList<int>{5, 1};
    QTest::newRow("first of two earlier wins") << QList<int>{7, 7} << QList<int>{5, 9} << QList<int>{7} << QList<int>{5};
    QTest::newRow("no earlier list") << QList<int>() << QList<int>() << QList<int>{7} << QList<int>{1};
}

void TestCourseResource::pageCountCarryOver()
{
    QFETCH(QList<int>, earlierIds);
    QFETCH(QList<int>, earlierPages);
    QFETCH(QList<int>, freshIds);
    QFETCH(QList<int>, pages);
    QVector<CourseWareYql> earlier;
    for (int i = 0; i < earlierIds.size(); ++i) {
        CourseWareYql yql;
        yql.coursewareHfiveId = earlierIds.at(i);
        yql.pageCount = earlierPages.at(i);
        // Differs from the starting page 1 on purpose: the check after the call shows that only
        // the page count is carried over, not the current page.
        yql.currentPage = 3;
        earlier.append(yql);
    }
    QVector<CourseWareYql> fresh;
    for (int id : freshIds) {
        CourseWareYql yql;
        yql.coursewareHfiveId = id;
        fresh.append(yql);
    }
    // Changes the fresh list in place, matching entries by coursewareHfiveId.
    carryOverYqlPageCount(fresh, earlier);
    QList<int> got;
    for (const CourseWareYql &yql : fresh) {
        got << yql.pageCount;
        QCOMPARE(yql.currentPage, 1);
    }
    QCOMPARE(got, pages);
}

void TestCourseResource::jsonTextStaysValid_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << QStringLiteral("say \"hi\".pdf");
    QTest::newRow("backslash") << QStringLiteral("C:\\docs\\a.pdf");
    // The name holds a backslash followed by a quote. Escaping just the quote would yield an
    // escaped backslash and then a bare quote, which ends the string too early.
    QTest::newRow("backslash before quote") << QStringLiteral("odd\\\".pdf");
    // Left unescaped, this would still be valid JSON but read back with one backslash, so only the
    // comparison of the name can catch it.
    QTest::newRow("two backslashes") << QStringLiteral("a\\\\b.pdf");
    QTest::newRow("non-ASCII") << QStringLiteral("课件 一.pdf");
}

void TestCourseResource::jsonTextStaysValid()
{
    QFETCH(QString, name);
    // One element serves all three lists, so each kind of courseware has to cope with the same
    // name.
    QJsonObject element{{QStringLiteral("name"), name}, {QStringLiteral("lesHash"), QStringLiteral("h")}};
    const QByteArray reply = QJsonDocument(QJsonObject{
        {QStringLiteral("coursewareForTeacherDtoList"), QJsonArray{element}},
        {QStringLiteral("coursewareYqls"), QJsonArray{element}},
        {QStringLiteral("coursewareVideos"), QJsonArray{element}}}).toJson();
    const auto body = parseCourseResource(data(reply), false, "IN_LESSON");
    const QStringList texts{body.documentCoursewares.first().jsonText, body.yqlCoursewares.first().jsonText,
                            body.videoCoursewares.first().jsonText};
    for (const QString &text : texts) {
        QJsonParseError error{};
        const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(text));
        QCOMPARE(parsed.object().value(QLatin1String("name")).toString(), name);
    }
    // The two forms differ: a document's text is on one line, a video's text is indented over
    // several.
    QVERIFY(!body.documentCoursewares.first().jsonText.contains(QLatin1Char('\n')));
    QVERIFY(body.videoCoursewares.first().jsonText.contains(QLatin1Char('\n')));
}

void TestCourseResource::wrongShapes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("null data") << QByteArray("null");
    QTest::newRow("lists are objects") << QByteArray(R"({"coursewareForTeacherDtoList":{},"coursewareVideos":"x","coursewareYqls":5})");
    // classType as the text "4" is not converted and stays 0.
    QTest::newRow("lecture documents are lists") << QByteArray(R"({"beforePdfData":[1],"afterPdfData":"a","classType":"4"})");
    QTest::newRow("empty lists") << QByteArray(R"({"coursewareForTeacherDtoList":[],"coursewareVideos":[],"coursewareYqls":[]})");
}

void TestCourseResource::wrongShapes()
{
    QFETCH(QByteArray, reply);
    // data() would turn a null root into an empty object, so a null QJsonValue is passed directly
    // to test that case.
    const auto body = parseCourseResource(QJsonDocument::fromJson(reply).isObject() ? data(reply) : QJsonValue(), false, "PRE_LESSON");
    QVERIFY(body.documentCoursewares.isEmpty());
    QVERIFY(body.videoCoursewares.isEmpty());
    QVERIFY(body.yqlCoursewares.isEmpty());
    QVERIFY(body.beforeLessonDocument.lesHash.isEmpty());
    // A list in place of beforePdfData leaves the document untouched with its 1 page, whereas an
    // object without docContentList would give 0.
    QCOMPARE(body.beforeLessonDocument.pageCount, 1);
    QCOMPARE(body.classType, 0);
}

QTEST_GUILESS_MAIN(TestCourseResource)
#include "tst_courseresource.moc"
