// The recorded-lesson upload manager and its after-upload reports, over a record folder tree,
// a local API server and the fake storage server.
#include "CUploaderManager.h"
#include "UploadPopup.h"
#include "UploadTestSupport.h"
#include "httpserver/YqTestHttpServer.h"
#include "YqTestStorageServer.h"

#include <QAtomicInt>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace UploadTestSupport;

namespace {
// The storage server is started with this bucket, the credentials name it, and the study room test
// expects it in the host part of the video address.
const QString kBucket = QStringLiteral("yq-lesson-bucket");
// The text is expected twice: as the reason in the finish signal and on the label of the notice
// popup.
const QString kNoFiles = QStringLiteral("视频文件不存在，可能已被删除");
}

// The tests run the one CUploaderManager instance over a temporary record tree, with an API server
// that hands out upload credentials and takes the reports, and a storage server that takes the
// files. A typical test adds recordings, has the manager search the tree again, registers
// credentials, calls uploadLesson and waits for sigLessonUploadFinished; for replay and AI lessons
// it then calls onLessonUploadFinishedHandle itself to start the report. The slots depend on their
// order, since they share the manager, the tree, the course data in CYqYavCore and the recorded
// requests, and shutdown comes last.
class TestUploaderManager : public QObject
{
    Q_OBJECT

    YqTestHttpServer m_api;
    YqTestStorageServer m_storage;
    QTemporaryDir m_root;
    // Counts over the whole run and not per lesson, so no two files get the same video id. It is
    // atomic because two files of a lesson upload at once and their credential requests may
    // overlap.
    QAtomicInt m_videoCounter;
    EventRecorder m_events;

    // Takes a path relative to the record root, creates the missing folders and returns the full
    // path. The manager learns of a file added after its first search when searchLocal is called.
    QString addFile(const QString& relative, qint64 size = 2000)
    {
        const QString path = m_root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeRandomFile(path, size);
        return path;
    }

    // Has to be called before the lesson's upload starts. Each request takes the next number: with
    // the counter at 0, the first file of lesson 101 gets v/101/1.mp4 and vid-1, the second
    // v/101/2.mp4 and vid-2.
    void serveCredentials(const QString& lesson)
    {
        // The handler runs long after this call has returned, so it holds its own copy of the
        // lesson id.
        m_api.setHandler(QStringLiteral("/big-live/aliyun/vod/%1/createOSSUploadVideo").arg(lesson),
                         [this, lesson](const YqTestHttpServer::RecordedRequest&) {
                             const int n = ++m_videoCounter;
                             const QJsonObject data{{QStringLiteral("accessKeyId"), QStringLiteral("KEY1")},
                                                    {QStringLiteral("accessKeySecret"), QStringLiteral("SECRET1")},
                                                    {QStringLiteral("securityToken"), QStringLiteral("TOKEN1")},
                                                    {QStringLiteral("bucket"), kBucket},
                                                    {QStringLiteral("endpoint"), m_storage.endpoint()},
                                                    {QStringLiteral("fileName"), QStringLiteral("v/%1/%2.mp4").arg(lesson).arg(n)},
                                                    {QStringLiteral("videoId"), QStringLiteral("vid-%1").arg(n)}};
                             return YqTestHttpServer::Reply::envelope("0", "", QJsonDocument(data).toJson(QJsonDocument::Compact));
                         });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_api.start());
        QVERIFY2(m_storage.start({kBucket}), qPrintable(m_storage.errorString()));
        // These three values must match the ones that serveCredentials hands out.
        m_storage.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.networkUrl.yav_api_url = m_api.url(QString());
        core->loginInfo.accessToken = QStringLiteral("tok");
        // The current lesson of the course. abnormalStudyRoomIsReported expects this id in its
        // status report, so a test that changes it has to put it back.
        core->courseInfo.lessonId = 303;
        // Owned by the test object, so it lives until the end of the run.
        new CYqNetworkRequest(this);
        // The storage is reached over https, so the client is given the CA file of the test
        // server; this has to be in place before the first upload.
        YqOss::ClientConfiguration conf;
        conf.caFile = m_storage.caFile().toStdString();
        YqUploadSeams::setStorageConfiguration(conf);
        m_events.install();
        // Checkpoints of an earlier run would turn these uploads into resumptions.
        for (const char* lesson : {"101", "106", "107", "108", "109", "203", "303", "304"})
            QDir(core->getDataPath() + QStringLiteral("/upload/CheckpointDir/") + QLatin1String(lesson)).removeRecursively();

        // The tree is laid out as day, kind, lesson, file. Lesson 101 has recordings on two days,
        // to show that it is listed twice while an upload takes the last day alone.
        addFile(QStringLiteral("2024-03-01/window_record/101/2024-03-01_08-00-00.mp4"));
        // Created before the 09-00-00 file and much larger than it, so the order of creation
        // differs from the order of recording.
        addFile(QStringLiteral("2024-03-02/window_record/101/2024-03-02_10-00-00.mp4"), 3 * 1024 * 1024);
        addFile(QStringLiteral("2024-03-02/window_record/101/2024-03-02_09-00-00.mp4"));
        // A record.ini without a video: the lesson is listed as an AI lesson, but an upload finds
        // nothing to send.
        addFile(QStringLiteral("2024-03-02/ai_record/202/record.ini"));
        addFile(QStringLiteral("2024-03-02/studyroom_record/303/2024-03-02_11-00-00.mp4"));
        addFile(QStringLiteral("2024-03-02/studyroom_record/304/2024-03-02_11-00-00.mp4"));
        QDir().mkpath(m_root.filePath(QStringLiteral("2024-03-02/window_record/105")));
        // Set before the first use of the manager in this class, because the first test expects
        // the lessons without calling searchLocal.
        YqUploadSeams::setLocalRecordDir(m_root.path());
        m_api.setReply(QStringLiteral("/big-live/lesson/live/101/uploadLessonLiveRecord"),
                       YqTestHttpServer::Reply::json("{\"code\":\"0\",\"data\":null}"));
    }

    void lessonsAreFoundByKind()
    {
        CUploaderManager* manager = CUploaderManager::instance();
        QCOMPARE(manager->replayLessons(), (QStringList{"101", "101"}));   // one entry per day
        QCOMPARE(manager->aiLessons(), (QStringList{"202"}));
        QCOMPARE(manager->studyRoomLessons(), (QStringList{"303", "304"}));
        // A lesson exists for one kind at a time: 101 is found as replay but not as ai, and an
        // unknown kind finds nothing.
        QVERIFY(manager->checkLessonIdExist("101", "replay"));
        QVERIFY(!manager->checkLessonIdExist("101", "ai"));
        QVERIFY(!manager->checkLessonIdExist("105", "replay"));   // empty folder
        QVERIFY(!manager->checkLessonIdExist("101", "other"));
    }

    void abnormalLessonCheck_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<QString>("answer");
        // Ids may come as numbers or as strings and are answered as strings, in the order of the
        // question. The unknown 999 still gets an entry, with all three kinds false.
        QTest::newRow("mixed ids") << "[101,\"202\",999]" << 1
                                   << "[{\"ai\":false,\"id\":\"101\",\"replay\":true,\"studyRoom\":false},"
                                      "{\"ai\":true,\"id\":\"202\",\"replay\":false,\"studyRoom\":false},"
                                      "{\"ai\":false,\"id\":\"999\",\"replay\":false,\"studyRoom\":false}]";
        QTest::newRow("empty array") << "[]" << 1 << "[]";
        // Input that can't be parsed gives no signal at all, while an empty array is answered with
        // an empty array.
        QTest::newRow("not json") << "[1," << 0 << "";
    }
    void abnormalLessonCheck()
    {
        QFETCH(QString, json);
        QFETCH(int, emitted);
        QFETCH(QString, answer);
        CUploaderManager* manager = CUploaderManager::instance();
        QSignalSpy spy(manager, &CUploaderManager::sigReportAbnormalLesson);
        manager->doCheckAbnormalLesson(json, QStringLiteral("uuid-1"));
        // The answer is sent inside the call, so no wait is needed.
        QCOMPARE(spy.size(), emitted);
        if (emitted) {
            // Compared as text, so the compact form and the alphabetical order of the keys count
            // too.
            QCOMPARE(spy.first().at(0).toString(), answer);
            QCOMPARE(spy.first().at(1).toString(), QStringLiteral("uuid-1"));
        }
    }

    // Previously a lesson without recordings got no result and the board waited for ever.
    void lessonWithoutRecordingsEndsWithFailure_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("notice");
        // The popup is expected for a lesson that is listed but has no video. An unlisted lesson
        // or an unknown type ends with the same failure and reason, but without a popup.
        QTest::newRow("only record.ini") << "202" << "ai" << true;
        QTest::newRow("not listed") << "999" << "replay" << false;
        QTest::newRow("unknown type") << "101" << "other" << false;
    }
    void lessonWithoutRecordingsEndsWithFailure()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, type);
        QFETCH(bool, notice);
        CUploaderManager* manager = CUploaderManager::instance();
        QSignalSpy finished(manager, &CUploaderManager::sigLessonUploadFinished);
        manager->uploadLesson(lesson, type);
        QCOMPARE(finished.size(), 0);   // never inside the board's call
        // The result comes through the event loop, so the caller has returned from uploadLesson
        // before it hears of the failure.
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(finished.first().at(1).toString(), kNoFiles);
        QCOMPARE(manager->runningCount(), 0);
        QCOMPARE(manager->popup() != nullptr, notice);
        if (notice) {
            QCOMPARE(manager->popup()->getLabel()->text(), kNoFiles);
            // A picture of the popup is saved when the environment names a folder for it; the test
            // result doesn't depend on it.
            if (!qEnvironmentVariableIsEmpty("YQ_SCREENSHOT_DIR"))
                manager->popup()->grab().save(qEnvironmentVariable("YQ_SCREENSHOT_DIR") + QStringLiteral("/no-files.png"));
            // Pressing the button drops the popup, so the next row starts without one and its null
            // check holds.
            manager->onDovivAvEmptyLessonVedioRightBtClicked();
            QVERIFY(!manager->popup());
        }
    }

    void estimateNeedsProgress()
    {
        CUploaderManager* manager = CUploaderManager::instance();
        QSignalSpy spy(manager, &CUploaderManager::sigShowLessonProgress);
        manager->onShowProgress(QStringLiteral("/a"), 0);
        QCOMPARE(spy.size(), 0);   // no estimate while nothing moved
        // The two reports leave /a at 40.4 and /b at 80. The lesson shows the lower of them, 40.4,
        // which rounds to 40, although /b reported last.
        manager->onShowProgress(QStringLiteral("/a"), 40.4f);
        manager->onShowProgress(QStringLiteral("/b"), 80);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.last().at(0).toFloat(), 40.0f);   // the slowest file, rounded
        QVERIFY(spy.last().at(1).value<CYqTime>().getDay() >= 0);
    }

    void replayLessonUploadsEveryFileAndReportsIdsInTimeOrder()
    {
        serveCredentials(QStringLiteral("101"));
        CUploaderManager* manager = CUploaderManager::instance();
        QSignalSpy finished(manager, &CUploaderManager::sigLessonUploadFinished);
        QSignalSpy progress(manager, &CUploaderManager::sigShowLessonProgress);
        QSignalSpy fileList(manager, &CUploaderManager::sigSendFileList);
        QSignalSpy outcome(manager, &CUploaderManager::sigIfUploadSuccess);
        manager->uploadLesson(QStringLiteral("101"), QStringLiteral("replay"));
        // Lesson 101 has three files on two days; the count of 2 shows that the older day is left
        // out. Both jobs are already counted when uploadLesson returns.
        QCOMPARE(manager->runningCount(), 2);   // the last day's folder: two files at once
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QVERIFY(progress.size() >= 1);
        // No upload may stay open on the storage, and the lesson's checkpoint folder must be gone,
        // or a later upload would be taken for a resumption.
        QCOMPARE(m_storage.uploadsInProgress(), 0);
        QVERIFY(!QDir(CYqYavCore::instance()->getDataPath() + "/upload/CheckpointDir/101").exists());
        QVERIFY(m_events.ids().contains(QStringLiteral("videoLocalUploadStart")));
        QVERIFY(m_events.ids().contains(QStringLiteral("videoLocalUploadSuccess")));

        // Starts the report that follows an upload. The id list is signalled inside this call,
        // while the outcome waits for the API's answer and so needs the event loop.
        manager->onLessonUploadFinishedHandle(QStringLiteral("101"), QStringLiteral("replay"), true);
        QCOMPARE(fileList.size(), 1);
        const QStringList ids = fileList.first().at(0).value<QList<QString>>();
        QCOMPARE(ids.size(), 2);
        // 09-00-00 was recorded first: its id comes first whichever job finished first.
        const auto posts = m_api.requests(QStringLiteral("/big-live/aliyun/vod/101/createOSSUploadVideo"));
        QCOMPARE(posts.size(), 2);
        QVERIFY(outcome.wait(5000));
        QCOMPARE(outcome.first(), (QList<QVariant>{"101", "replay", true}));
        const QJsonArray sent = QJsonDocument::fromJson(
                                    m_api.requests(QStringLiteral("/big-live/lesson/live/101/uploadLessonLiveRecord")).first().body)
                                    .object().value(QStringLiteral("fileIds")).toArray();
        QCOMPARE(sent.size(), 2);
        // The vid numbers follow the order in which the jobs asked for credentials, which can
        // vary. The test therefore compares the posted id with the signalled one instead of naming
        // a fixed value.
        QCOMPARE(sent.at(0).toString(), ids.at(0));
        QVERIFY(ids.at(0) != ids.at(1));
    }

    void aiLessonReportsItsVideosWithRecordedTimes()
    {
        const QString video = addFile(QStringLiteral("2024-03-02/ai_record/203/2024-03-02_12-00-00.flv"));
        QFile ini(QFileInfo(video).absolutePath() + QStringLiteral("/record.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The section carries the file name of the video, which ties the offsets to it. Both
        // offsets are in milliseconds, and the end offset is negative.
        ini.write("[2024-03-02_12-00-00.flv]\noffset_start_time=1000\noffset_end_time=-500\n");
        ini.close();
        serveCredentials(QStringLiteral("203"));
        m_api.setReply(QStringLiteral("/yv-lec/lesson/live_record/saveLiveRecordVideo"),
                       YqTestHttpServer::Reply::json("{\"code\":\"0\"}"));
        CUploaderManager* manager = CUploaderManager::instance();
        // Lesson 203 was added after the first search, so the manager has to read the tree again
        // before it can upload it.
        manager->searchLocal(m_root.path());
        QSignalSpy finished(manager, &CUploaderManager::sigLessonUploadFinished);
        QSignalSpy outcome(manager, &CUploaderManager::sigIfUploadSuccess);
        manager->uploadLesson(QStringLiteral("203"), QStringLiteral("ai"));
        QVERIFY(finished.wait(60000));
        QVERIFY(finished.first().at(0).toBool());
        manager->onLessonUploadFinishedHandle(QStringLiteral("203"), QStringLiteral("ai"), true);
        QVERIFY(outcome.wait(5000));
        QCOMPARE(outcome.first(), (QList<QVariant>{"203", "ai", true}));
        const QJsonObject body = QJsonDocument::fromJson(
            m_api.requests(QStringLiteral("/yv-lec/lesson/live_record/saveLiveRecordVideo")).first().body).object();
        QCOMPARE(body.value("lessonId").toString(), QStringLiteral("203"));
        const QJsonArray videos = body.value("recordVideos").toArray();
        QCOMPARE(videos.size(), 1);
        const QJsonObject record = videos.first().toObject();
        QVERIFY(record.value("videoId").toString().startsWith(QLatin1String("vid-")));
        QVERIFY(record.value("videoUrl").toString().startsWith(QLatin1String("https://")));
        // The end time is the file's modification time plus the end offset: a file changed at
        // 1700000000000 gives 1699999999500. Such values are far below 2^53, so the way through a
        // double keeps them exact.
        QCOMPARE(qint64(record.value("endTS").toDouble()), QFileInfo(video).lastModified().toMSecsSinceEpoch() - 500);
        // The start offset alone would give exactly 1000, so a larger value shows that it was
        // added to a real point in time.
        QVERIFY(qint64(record.value("startTS").toDouble()) > 1000);
    }

    void uploadSuggestions()
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.lessonId = 101;
        core->courseInfo.lessonName = QStringLiteral("语文");
        core->courseInfo.aiLessonNeedUpload = false;
        CUploaderManager* manager = CUploaderManager::instance();
        QSignalSpy spy(manager, &CUploaderManager::sigRecordNormalLesson);
        manager->onIsRecordNormalHandle(QStringLiteral("101"), true);
        QCOMPARE(spy.size(), 0);
        // A lesson whose recording wasn't normal is suggested for upload as a replay, under the
        // name from the course data; a normal one brings no signal.
        manager->onIsRecordNormalHandle(QStringLiteral("101"), false);
        QCOMPARE(spy.last(), (QList<QVariant>{"101", "replay", QStringLiteral("语文")}));
        // One of the three entries may raise a suggestion: 55 is flagged but isn't the current
        // lesson, the first 101 isn't flagged, and the last is both. Its id is a string, so both
        // forms have to match. The total rises from 1 to 2.
        manager->onThisTeacherLessonState(QVariantList{
            QVariantMap{{"lessonId", 55}, {"aiLessonNeedUpload", true}},
            QVariantMap{{"lessonId", 101}, {"aiLessonNeedUpload", false}},
            QVariantMap{{"lessonId", "101"}, {"aiLessonNeedUpload", true}}});
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.last(), (QList<QVariant>{"101", "ai", QStringLiteral("语文")}));
        // Puts back the lesson id that abnormalStudyRoomIsReported expects.
        core->courseInfo.lessonId = 303;
    }

    void failedLessonIsReportedAsFailure()
    {
        CUploaderManager* manager = CUploaderManager::instance();
        QSignalSpy outcome(manager, &CUploaderManager::sigIfUploadSuccess);
        // A failed upload is passed on inside the call, so the signal can be checked without a
        // wait.
        manager->onLessonUploadFinishedHandle(QStringLiteral("101"), QStringLiteral("replay"), false);
        QCOMPARE(outcome.size(), 1);
        QCOMPARE(outcome.first(), (QList<QVariant>{"101", "replay", false}));
    }

    void studyRoomWithoutDotInfoFails()
    {
        // The lesson gets credentials and has a video but no dotinfo.json, so the failure comes
        // from the report step, as the expected reason says, and not from the upload.
        serveCredentials(QStringLiteral("304"));
        CUploaderManager* manager = CUploaderManager::instance();
        QSignalSpy finished(manager, &CUploaderManager::sigLessonUploadFinished);
        manager->uploadLesson(QStringLiteral("304"), QStringLiteral("studyRoom"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first(), (QList<QVariant>{false, QStringLiteral("上报打点信息失败")}));
    }

    // Ids above 2^53 (a double drops their last digit) reach the report and the status whole.
    void studyRoomPostsDotInfoThenStatus_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QByteArray>("teacher");
        QTest::newRow("small ids") << "303" << QByteArray("9001");
        // Doubles lie 2 apart in this range, so 9007199254740993 would turn into ...992 and
        // 9007199254740995 into ...996. Any step that goes through a double would show in the
        // checks below.
        QTest::newRow("ids above 2^53") << "9007199254740993" << QByteArray("9007199254740995");
    }

    void studyRoomPostsDotInfoThenStatus()
    {
        QFETCH(QString, lesson);
        QFETCH(QByteArray, teacher);
        // The recorded requests pile up over the tests and rows, and the counts below expect
        // exactly one of each for this row.
        m_api.clearRequests();
        serveCredentials(lesson);
        const QString folder = m_root.filePath(QStringLiteral("2024-03-02/studyroom_record/") + lesson);
        CUploaderManager* manager = CUploaderManager::instance();
        // Lesson 303 is part of the tree from initTestCase, while the large id isn't. Only a
        // folder that this row adds is removed again.
        const bool added = !QFileInfo::exists(folder);
        // A failed check returns from the function early, so the clean-up sits in a guard. The new
        // search makes the manager forget the removed lesson.
        const auto removeAdded = qScopeGuard([this, added, folder, manager] {
            if (added) {
                QDir(folder).removeRecursively();
                manager->searchLocal(m_root.path());
            }
        });
        if (added) {
            // initTestCase clears the checkpoints of a fixed list of lessons, and the large id
            // isn't in it.
            QDir(CYqYavCore::instance()->getDataPath() + QStringLiteral("/upload/CheckpointDir/") + lesson).removeRecursively();
            addFile(QStringLiteral("2024-03-02/studyroom_record/%1/2024-03-02_11-00-00.mp4").arg(lesson));
            manager->searchLocal(m_root.path());
        }
        QFile dot(folder + QStringLiteral("/dotinfo.json"));
        QVERIFY(dot.open(QIODevice::WriteOnly));
        // Put together as raw bytes and not through QJsonObject, so that the ids reach the file
        // with all their digits.
        dot.write("{\"videoName\":\"n\",\"videoPath\":\"/local/x.mp4\",\"lessonId\":" + lesson.toLatin1()
                  + ",\"teacherUserId\":" + teacher + ",\"dotList\":[1,2]}");
        dot.close();
        m_api.setReply(QStringLiteral("/yv-lec/halbrook-client-tr/api/aiVideo/uploadAiVideo"),
                       YqTestHttpServer::Reply::json("{\"code\":0}"));
        m_api.setReply(QStringLiteral("/yv-lec/selfStudyRoom/update/recordUploadStatus"),
                       YqTestHttpServer::Reply::envelope("0", "", "null"));
        QSignalSpy finished(manager, &CUploaderManager::sigLessonUploadFinished);
        manager->uploadLesson(lesson, QStringLiteral("studyRoom"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first(), (QList<QVariant>{true, QString()}));
        const auto posts = m_api.requests(QStringLiteral("/yv-lec/halbrook-client-tr/api/aiVideo/uploadAiVideo"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject posted = QJsonDocument::fromJson(posts.first().body).object();
        // The local path from dotinfo.json must have been replaced by the storage address, which
        // starts with the bucket name.
        QVERIFY2(posted.value("videoPath").toString().startsWith(QStringLiteral("https://%1.localhost:").arg(kBucket)),
                 posts.first().body.constData());
        QCOMPARE(posted.value("dotList").toArray().size(), 2);
        // Looks at the raw body, since reading the ids back as doubles would hide the very loss
        // that is tested. The comma after the number rules out a longer number that begins with
        // the same digits.
        QVERIFY2(posts.first().body.contains("\"lessonId\":" + lesson.toLatin1() + ',')
                     && posts.first().body.contains("\"teacherUserId\":" + teacher + ','),
                 posts.first().body.constData());
        QFile report(folder + QStringLiteral("/dotinfo_report.json"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        // The report file next to the recording must hold the posted body byte for byte.
        QCOMPARE(report.readAll(), posts.first().body);
        // The storage serves no GET, so no cover can be taken: the status still goes out.
        QVERIFY(m_api.waitForRequests(m_api.requestCount() + 1, 20000));
        // The status follows after the finish signal, so the test polls for it for up to 20
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_api.requests(QStringLiteral("/yv-lec/selfStudyRoom/update/recordUploadStatus")).size(), 1, 20000);
        const QJsonObject status = QJsonDocument::fromJson(
            m_api.requests(QStringLiteral("/yv-lec/selfStudyRoom/update/recordUploadStatus")).first().body).object();
        QVERIFY(m_api.requests(QStringLiteral("/yv-lec/selfStudyRoom/update/recordUploadStatus")).first().body.contains(
            "\"id\":" + lesson.toLatin1() + ','));
        // A finished upload reports 2 together with the video address; the abnormal case in the
        // next test reports 3 with an empty one.
        QCOMPARE(status.value("liveRecordUploadStatus").toInt(), 2);
        QCOMPARE(status.value("playUrl").toString(), posted.value("videoPath").toString());
        QTRY_VERIFY(m_events.ids().contains(QStringLiteral("lz_finished")));
    }

    void abnormalStudyRoomIsReported()
    {
        m_api.clearRequests();
        // Takes no lesson id; the report carries the current lesson of the course, 303.
        CUploaderManager::instance()->markStudyRoomAbnormal();
        QTRY_COMPARE_WITH_TIMEOUT(m_api.requests(QStringLiteral("/yv-lec/selfStudyRoom/update/recordUploadStatus")).size(), 1, 10000);
        const QJsonObject status = QJsonDocument::fromJson(
            m_api.requests(QStringLiteral("/yv-lec/selfStudyRoom/update/recordUploadStatus")).first().body).object();
        QCOMPARE(status.value("liveRecordUploadStatus").toInt(), 3);
        QCOMPARE(status.value("id").toInt(), 303);
        QCOMPARE(status.value("playUrl").toString(), QString());
    }

    // Previously a cancel while the board held the upload left the job waiting for ever.
    void cancelOfAHeldLessonEndsIt()
    {
        // At 12 MB the upload is meant to be still under way when the hold comes right after the
        // start.
        addFile(QStringLiteral("2024-03-03/window_record/106/2024-03-03_10-00-00.mp4"), 12 * 1024 * 1024);
        serveCredentials(QStringLiteral("106"));
        CUploaderManager* manager = CUploaderManager::instance();
        manager->searchLocal(m_root.path());
        QSignalSpy finished(manager, &CUploaderManager::sigLessonUploadFinished);
        QSignalSpy board(manager, &CUploaderManager::sigShowUploadBoard);
        manager->uploadLesson(QStringLiteral("106"), QStringLiteral("replay"));
        // onUploadBoardResumeUpload puts the uploads on hold, and onUploadBoardContinueUpload lets
        // them go on.
        manager->onUploadBoardResumeUpload();
        QTest::qWait(1500);
        // No result after 1.5 seconds shows that the job is held, so the cancel below has to wake
        // it before it can end.
        QCOMPARE(finished.size(), 0);
        manager->onUploadBoardCancelUpload();
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        manager->onUploadBoardContinueUpload();   // nothing held: still shows the board
        QCOMPARE(board.size(), 1);
    }

    // Previously the pause only held the jobs that existed: a lesson started during it uploaded.
    void aLessonStartedDuringThePauseWaitsForTheContinue()
    {
        addFile(QStringLiteral("2024-03-04/window_record/108/2024-03-04_10-00-00.mp4"));
        addFile(QStringLiteral("2024-03-04/window_record/109/2024-03-04_10-00-00.mp4"));
        serveCredentials(QStringLiteral("108"));
        serveCredentials(QStringLiteral("109"));
        CUploaderManager* manager = CUploaderManager::instance();
        manager->searchLocal(m_root.path());
        QSignalSpy finished(manager, &CUploaderManager::sigLessonUploadFinished);
        // The hold comes before uploadLesson here, so there is no job yet that could be held: the
        // manager itself has to remember the pause and keep the lesson back.
        manager->onUploadBoardResumeUpload();
        manager->uploadLesson(QStringLiteral("108"), QStringLiteral("replay"));
        // Counted from the call on: a result sent inside it counts too.
        QTest::qWait(1000);
        QCOMPARE(finished.size(), 0);
        // The lesson is waiting and not running: no job is counted, and no credentials have been
        // requested.
        QCOMPARE(manager->runningCount(), 0);
        QVERIFY(m_api.requests(QStringLiteral("/big-live/aliyun/vod/108/createOSSUploadVideo")).isEmpty());
        manager->onUploadBoardContinueUpload();
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first(), (QList<QVariant>{true, QString()}));
        // The continue starts the waiting lesson once, with a single credential request for its
        // one file.
        QCOMPARE(m_api.requests(QStringLiteral("/big-live/aliyun/vod/108/createOSSUploadVideo")).size(), 1);

        // A held lesson cancelled before the continue ends as a failure and never starts.
        finished.clear();
        manager->onUploadBoardResumeUpload();
        manager->uploadLesson(QStringLiteral("109"), QStringLiteral("replay"));
        // No job exists for this lesson, so the failure has to come from the manager itself, and a
        // short wait is enough.
        manager->onUploadBoardCancelUpload();
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        manager->onUploadBoardContinueUpload();
        // Gives a lesson that was wrongly kept time to start and show up in the checks below.
        QTest::qWait(1000);
        QCOMPARE(finished.size(), 1);   // the cancel's only
        QVERIFY(m_api.requests(QStringLiteral("/big-live/aliyun/vod/109/createOSSUploadVideo")).isEmpty());
    }

    // Quit: held jobs are woken, cancelled and joined.
    void shutdownJoinsHeldJobs()
    {
        addFile(QStringLiteral("2024-03-03/window_record/107/2024-03-03_10-00-00.mp4"), 12 * 1024 * 1024);
        addFile(QStringLiteral("2024-03-03/window_record/107/2024-03-03_11-00-00.mp4"), 12 * 1024 * 1024);
        serveCredentials(QStringLiteral("107"));
        CUploaderManager* manager = CUploaderManager::instance();
        manager->searchLocal(m_root.path());
        manager->uploadLesson(QStringLiteral("107"), QStringLiteral("replay"));
        // The hold comes after the start, so both jobs exist and wait in their threads; they still
        // count as running.
        manager->onUploadBoardResumeUpload();
        QTest::qWait(1500);
        QCOMPARE(manager->runningCount(), 2);
        QElapsedTimer timer;
        timer.start();
        // Returns after both jobs have ended, which is why the count can be checked straight away.
        // The time limit catches a held job that isn't woken. The tests share this manager, so the
        // shutdown stays the last of them.
        manager->shutdown();
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(manager->runningCount(), 0);
    }
};

QTEST_MAIN(TestUploaderManager)
#include "tst_manager.moc"
