#include "EndpointCases.h"

using namespace EndpointFixture;
using Reply = YqTestHttpServer::Reply;

namespace {
const char kPath[] = "/yv-lec/preClass/courseLesson/selectLessonBeforeLive";

const QByteArray kResource = R"({"classType":5,
  "coursewareForTeacherDtoList":[{"id":"d1","name":"one.pdf","lesHash":"H1","docContent":"a,b"}],
  "beforePdfData":{"name":"pre.pdf","lesHash":"PRE","docContentList":[1,2,3]},
  "coursewareVideos":[{"id":3,"videoFile":"v.mp4?x=1"}],
  "coursewareYqls":[{"coursewareHfiveId":7,"stuCoursewareId":70},{"coursewareHfiveId":8}]})";
} // namespace

class TestCourseEndpoint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestSent_data();
    void requestSent();
    void successStoresAndAnnounces_data();
    void successStoresAndAnnounces();
    void refreshKeepsYqlPageCount();
    void failureReportsCodeAndKeepsState_data();
    void failureReportsCodeAndKeepsState();

private:
    Harness m_h;
};

void TestCourseEndpoint::initTestCase()
{
    QVERIFY(m_h.server.start());
}

void TestCourseEndpoint::init()
{
    m_h.reset();
    CYqYavCore::instance()->coursewareState = CoursewareState();
}

void TestCourseEndpoint::cleanup()
{
    m_h.client.reset();
}

void TestCourseEndpoint::requestSent_data()
{
    QTest::addColumn<bool>("syncYql");
    QTest::newRow("refresh") << false;
    QTest::newRow("whiteboard sync") << true;
}

void TestCourseEndpoint::requestSent()
{
    QFETCH(bool, syncYql);
    SentCase sent{QString(),
                  [syncYql](CYqNetworkRequest &c, Receiver &) {
                      if (syncYql)
                          c.queryCourseResourceInfoSyncYql();
                      else
                          c.queryCourseResourceInfo();
                  },
                  "POST", QString::fromLatin1(kPath), true,
                  QJsonObject{{"classId", QString::number(kClassId)}, {"ctlVersion", "3.2.1"}, {"demandVersion", "77"},
                              {"lessonId", QString::number(kLessonId)}, {"eduLessonId", "987"}, {"lessonName", "Fractions"},
                              {"pid", "P-9"}, {"platform", "Windows_NT"}, {"timestamp", "$seconds"}, {"yavSource", "1040"}}};
    verifySent(m_h.server, *m_h.client, sent);
}

void TestCourseEndpoint::successStoresAndAnnounces_data()
{
    QTest::addColumn<bool>("syncYql");
    QTest::addColumn<QString>("expected"); // signals in order
    QTest::newRow("refresh") << false << "lecture(0,1) finished";
    QTest::newRow("whiteboard sync") << true << "lecture(0,1) finished sync";
}

void TestCourseEndpoint::successStoresAndAnnounces()
{
    QFETCH(bool, syncYql);
    QFETCH(QString, expected);
    m_h.server.setReply(kPath, Reply::envelope("\"0\"", "", kResource));
    QStringList seen;
    bool receivedWhileAnnounced = true;
    CYqYavCore *core = CYqYavCore::instance();
    connect(m_h.client.get(), &CYqNetworkRequest::sigLectureResult, this,
            [&](bool before, bool after) { seen << QStringLiteral("lecture(%1,%2)").arg(int(before)).arg(int(after)); });
    connect(m_h.client.get(), &CYqNetworkRequest::sigCourseRequestFinished, this, [&] {
        seen << QStringLiteral("finished");
        receivedWhileAnnounced = core->coursewareState.courseResourceReceived;
    });
    connect(m_h.client.get(), &CYqNetworkRequest::sigCourseRequestSyncYqlFinished, this, [&] { seen << QStringLiteral("sync"); });
    if (syncYql)
        m_h.client->queryCourseResourceInfoSyncYql();
    else
        m_h.client->queryCourseResourceInfo();
    QTRY_VERIFY_WITH_TIMEOUT(core->coursewareState.courseResourceReceived, 5000);
    QCOMPARE(seen.join(QLatin1Char(' ')), expected);
    QVERIFY2(!receivedWhileAnnounced, "the flag is set after the signals");
    const CoursewareState &state = core->coursewareState;
    QCOMPARE(state.documentCoursewares.size(), 1);
    QCOMPARE(state.documentCoursewares.first().pageCount, 2);
    QCOMPARE(state.beforeLessonDocument.lesHash, QStringLiteral("PRE"));
    QCOMPARE(state.beforeLessonDocument.pageCount, 3);
    QVERIFY(state.afterLessonDocument.lesHash.isEmpty());
    QCOMPARE(state.videoCoursewares.first().videoFile, QStringLiteral("v.mp4"));
    QCOMPARE(state.yqlCoursewares.size(), 2);
    QCOMPARE(core->courseInfo.classType, 5);
}

void TestCourseEndpoint::refreshKeepsYqlPageCount()
{
    CoursewareState &state = CYqYavCore::instance()->coursewareState;
    CourseWareYql shown;
    shown.coursewareHfiveId = 7;
    shown.pageCount = 5;
    shown.currentPage = 4;
    shown.opened = true;
    state.yqlCoursewares = {shown};
    CourseWareForTeacher stale;
    stale.lesHash = QStringLiteral("stale");
    state.documentCoursewares = {stale};
    m_h.server.setReply(kPath, Reply::envelope("\"0\"", "", R"({"coursewareYqls":[{"coursewareHfiveId":7},{"coursewareHfiveId":9}]})"));
    QSignalSpy finished(m_h.client.get(), &CYqNetworkRequest::sigCourseRequestFinished);
    QSignalSpy lecture(m_h.client.get(), &CYqNetworkRequest::sigLectureResult);
    m_h.client->queryCourseResourceInfo();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QCOMPARE(state.yqlCoursewares.size(), 2);
    QCOMPARE(state.yqlCoursewares.at(0).pageCount, 5);
    QCOMPARE(state.yqlCoursewares.at(0).currentPage, 1);
    QVERIFY(!state.yqlCoursewares.at(0).opened);
    QCOMPARE(state.yqlCoursewares.at(1).pageCount, 1);
    QVERIFY2(state.documentCoursewares.isEmpty(), "a missing list empties the stored one");
    QCOMPARE(lecture.size(), 1);
    QCOMPARE(lecture.first(), (QList<QVariant>{true, true}));
}

void TestCourseEndpoint::failureReportsCodeAndKeepsState_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("code");
    QTest::newRow("backend error") << Reply::envelope("\"12\"", "no lesson", "null") << 12;
    QTest::newRow("error text") << Reply::envelope("\"err_lesson\"", "", "null") << 10000;
    QTest::newRow("HTTP error") << Reply::text("down", 503) << 10002;
}

void TestCourseEndpoint::failureReportsCodeAndKeepsState()
{
    QFETCH(Reply, reply);
    QFETCH(int, code);
    CoursewareState &state = CYqYavCore::instance()->coursewareState;
    CourseWareForTeacher kept;
    kept.lesHash = QStringLiteral("kept");
    state.documentCoursewares = {kept};
    m_h.server.setReply(kPath, reply);
    QSignalSpy errors(m_h.client.get(), &CYqNetworkRequest::sigCourseRequestError);
    QSignalSpy finished(m_h.client.get(), &CYqNetworkRequest::sigCourseRequestFinished);
    m_h.client->queryCourseResourceInfo();
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
    QCOMPARE(errors.first().first().toInt(), code);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(state.documentCoursewares.size(), 1);
    QVERIFY(!state.courseResourceReceived);
}

QTEST_MAIN(TestCourseEndpoint)
#include "tst_endpoints_course.moc"
