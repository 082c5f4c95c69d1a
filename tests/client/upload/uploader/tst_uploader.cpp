// The lesson upload job against the fake storage server (TLS) and a local API server.
#include "CUploader.h"
#include "UploadTestSupport.h"
#include "httpserver/YqTestHttpServer.h"
#include "testwaits/YqSignalCounter.h"
#include "YqTestStorageServer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace UploadTestSupport;

namespace {
const QString kBucket = QStringLiteral("yq-job-bucket");
// Split as 8 + 8 + 1 MiB, so part 3 is the short one. The tests that name parts 1, 2 and 3 depend
// on this size.
const qint64 kThreePartBytes = 17 * 1024 * 1024;   // 8 MiB default parts: 3 of them
}

// Runs the upload job on a worker thread while the test thread steers it and looks at the results.
// The two servers and the event recorder are shared by all tests and emptied by init(), while each
// test has its own lesson and recording, so no checkpoint is carried from one test to the next.
class TestUploader : public QObject
{
    Q_OBJECT

    YqTestHttpServer m_api;
    YqTestStorageServer m_storage;
    QTemporaryDir m_dir;
    EventRecorder m_events;
    // Feeds both lesson ids and recording folders, so its values are unique across the two but not
    // consecutive within either.
    int m_lessonCounter = 0;

    // One job on its own thread, as the manager runs it.
    struct Run
    {
        // Run deletes the thread itself; the job is deleted through the connection to
        // QThread::finished made in startJob().
        QThread* thread = nullptr;
        CUploader* job = nullptr;
        std::unique_ptr<QSignalSpy> finished;
        std::unique_ptr<QSignalSpy> progress;
        // The job's thread sends both; counted after their spies.
        std::unique_ptr<YqSignalCounter> finishes;
        std::unique_ptr<YqSignalCounter> reports;
        bool waitFinished(int timeoutMs) const { return yqWaitForCount(*finishes, 1, timeoutMs); }
        bool waitProgress(int timeoutMs) const { return yqWaitForCount(*reports, 1, timeoutMs); }
        // quit() takes effect only once the thread is back in its event loop, so wait() blocks
        // until a running upload has returned. Destroying a Run, or resetting its pointer,
        // therefore means that the job has ended.
        ~Run()
        {
            if (thread) {
                thread->quit();
                thread->wait();
                delete thread;
            }
        }
    };

    // Everything is set and connected before the thread starts, so no signal of the job can be
    // missed. The job is moved to the thread first, which makes upload() run there and not on the
    // test's thread.
    std::unique_ptr<Run> startJob(const QString& file, const QString& lesson, bool pausedAtStart = false)
    {
        auto run = std::make_unique<Run>();
        run->thread = new QThread;
        run->job = new CUploader;
        run->job->setFilename(file);
        run->job->setLessonId(lesson);
        run->job->moveToThread(run->thread);
        connect(run->thread, &QThread::started, run->job, &CUploader::upload);
        connect(run->thread, &QThread::finished, run->job, &QObject::deleteLater);
        run->finished = std::make_unique<QSignalSpy>(run->job, &CUploader::sigUploadFinished);
        run->progress = std::make_unique<QSignalSpy>(run->job, &CUploader::sigProgress);
        // Made after the spies on purpose: slots are called in the order of connection, so when a
        // counter reaches 1 the spy already holds that emission.
        run->finishes = std::make_unique<YqSignalCounter>(run->job, &CUploader::sigUploadFinished);
        run->reports = std::make_unique<YqSignalCounter>(run->job, &CUploader::sigProgress);
        // In spite of its name, onResumeUpload() puts the job on hold, and onContinueUpload() lets
        // it go on. Called before the thread starts, it has the pause in place when the transfer
        // begins.
        if (pausedAtStart)
            run->job->onResumeUpload();
        run->thread->start();
        return run;
    }

    QByteArray credentials(const QString& id, const QString& lesson, const QString& videoId)
    {
        // The id selects the secret and token that go with it: KEY1 gets its own pair, and another
        // id gets the pair of KEY2. Both pairs must match what initTestCase registers with the
        // storage.
        QJsonObject data{{QStringLiteral("accessKeyId"), id},
                         {QStringLiteral("accessKeySecret"), id == QLatin1String("KEY1") ? "SECRET1" : "SECRET2"},
                         {QStringLiteral("securityToken"), id == QLatin1String("KEY1") ? "TOKEN1" : "TOKEN2"},
                         {QStringLiteral("bucket"), kBucket},
                         {QStringLiteral("endpoint"), m_storage.endpoint()},
                         {QStringLiteral("fileName"), QStringLiteral("video/%1/recording.mp4").arg(lesson)},
                         {QStringLiteral("videoId"), videoId}};
        return QJsonDocument(data).toJson(QJsonDocument::Compact);
    }

    // A new lesson: "create" hands out KEY1, "refresh" KEY2, both for video "V-<lesson>".
    QString newLesson()
    {
        // With process id 1234 and counter 1 the id is "912341". The process id keeps a run away
        // from checkpoint folders that an earlier run left in the data path.
        const QString lesson = QStringLiteral("9%1%2").arg(QCoreApplication::applicationPid()).arg(++m_lessonCounter);
        const QString base = QStringLiteral("/big-live/aliyun/vod/%1/").arg(lesson);
        m_api.setReply(base + QStringLiteral("createOSSUploadVideo"),
                       YqTestHttpServer::Reply::envelope("0", "", credentials(QStringLiteral("KEY1"), lesson, "V-" + lesson)));
        m_api.setReply(base + QStringLiteral("refreshOSSUploadVideo"),
                       YqTestHttpServer::Reply::envelope("0", "", credentials(QStringLiteral("KEY2"), lesson, "V-" + lesson)));
        return lesson;
    }

    QString recording(qint64 size)
    {
        const QString folder = m_dir.filePath(QString::number(++m_lessonCounter));
        QDir().mkpath(folder);
        // The file name is fixed, since checkpointDir() is built on its base name; the new folder
        // is what keeps recordings apart.
        const QString path = folder + QStringLiteral("/2024-03-01_10-00-00.mp4");
        writeRandomFile(path, size);
        return path;
    }

    // Where the job is expected to keep its state: one folder for the lesson, and in it one for
    // the recording's name without extension. It has to follow the job's own layout.
    static QString checkpointDir(const QString& lesson)
    {
        return CYqYavCore::instance()->getDataPath() + QStringLiteral("/upload/CheckpointDir/") + lesson
             + QStringLiteral("/2024-03-01_10-00-00");
    }

    // As a set, for checks where neither the order of the parts nor a repeated one matters.
    QSet<int> storedParts()
    {
        const QList<int> list = m_storage.storedParts();
        return QSet<int>(list.begin(), list.end());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_api.start());
        QVERIFY2(m_storage.start({kBucket}), qPrintable(m_storage.errorString()));
        m_storage.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
        m_storage.addCredential(QStringLiteral("KEY2"), QStringLiteral("SECRET2"), QStringLiteral("TOKEN2"));
        CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = m_api.url(QString());
        CYqYavCore::instance()->loginInfo.accessToken = QStringLiteral("access-token");
        // Owned by the test object as its parent, so it lives until the tests are done.
        new CYqNetworkRequest(this);
        YqOss::ClientConfiguration conf;
        conf.caFile = m_storage.caFile().toStdString();
        conf.stallTimeoutSec = 2;
        conf.retryDelayMs = 20;
        YqUploadSeams::setStorageConfiguration(conf);
        m_events.install();
    }
    // Runs before each test and each data row, so counts of requests, parts and events start from
    // zero. A test that revokes a key has to register it again itself.
    void init()
    {
        m_storage.clear();
        m_api.clearRequests();
        m_events.clear();
    }

    // The plain case from start to end: the four result values, the stored object, the removed
    // checkpoint folder and the events sent.
    void smallFileUploadsWithoutProgressAndCleansUp()
    {
        const QString lesson = newLesson();
        const QString file = recording(300 * 1024);
        auto run = startJob(file, lesson);
        QVERIFY(run->waitFinished(30000));
        QCOMPARE(run->finished->size(), 1);
        const QList<QVariant> result = run->finished->first();
        // The result holds the public URL, the local path, the video id and the success flag, in
        // this order.
        QCOMPARE(result.at(0).toString(), QStringLiteral("https://%1.localhost:%2/video/%3/recording.mp4")
                                              .arg(kBucket).arg(m_storage.port()).arg(lesson));
        QCOMPARE(result.at(1).toString(), file);
        QCOMPARE(result.at(2).toString(), QStringLiteral("V-") + lesson);
        QVERIFY(result.at(3).toBool());
        QCOMPARE(run->progress->size(), 0);   // under 1 MiB: no report
        QCOMPARE(m_storage.objectMd5(kBucket, QStringLiteral("video/%1/recording.mp4").arg(lesson)), md5Of(file));
        // The job removes it right after its result.
        QTRY_VERIFY2(!QFileInfo::exists(checkpointDir(lesson)), "the checkpoint folder goes on success");
        // The closing event may come after the result, so it is waited for; the start event must
        // be the first one recorded.
        QTRY_VERIFY(m_events.ids().contains(QStringLiteral("finishAiVideoUpload")));
        QCOMPARE(m_events.ids().first(), QStringLiteral("startAiVideoUpload"));
        for (const TrackedEvent& event : m_events.events()) {
            QCOMPARE(event.largeType, QStringLiteral("0090"));
            // The parameters are turned into one JSON text so that nested values are searched too.
            // All test secrets and tokens contain "SECRET" or "TOKEN" in capitals, so two searches
            // cover both keys.
            const QString params = QString::fromUtf8(QJsonDocument::fromVariant(event.params).toJson());
            QVERIFY2(!params.contains(QLatin1String("SECRET")) && !params.contains(QLatin1String("TOKEN")), qPrintable(params));
        }
    }

    // Previously a failed credential request left the job silent and the lesson waiting.
    void credentialFailureEndsWithFailure_data()
    {
        // Each row spoils the reply in another way: an error code, data of the wrong type, and an
        // object that has a bucket but no access key.
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("error code") << QByteArray("500") << QByteArray("null");
        QTest::newRow("data not an object") << QByteArray("0") << QByteArray("[1,2]");
        QTest::newRow("data without a key") << QByteArray("0") << QByteArray("{\"bucket\":\"b\"}");
    }
    void credentialFailureEndsWithFailure()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, data);
        const QString lesson = newLesson();
        // Takes the place of the good "create" reply that newLesson() has just set for this
        // lesson.
        m_api.setReply(QStringLiteral("/big-live/aliyun/vod/%1/createOSSUploadVideo").arg(lesson),
                       YqTestHttpServer::Reply::envelope(code, "refused", data));
        auto run = startJob(recording(1000), lesson);
        QVERIFY(run->waitFinished(30000));
        QCOMPARE(run->finished->size(), 1);
        // The job must still report exactly once, with the success flag off and no URL.
        QVERIFY(!run->finished->first().at(3).toBool());
        QVERIFY(run->finished->first().at(0).toString().isEmpty());
    }

    // A part that keeps failing fails the job (after its one retry); the next run of the same
    // file asks for fresh credentials of the stored video and sends only the missing part.
    void restartResumesFromCheckpointWithRefreshedCredential()
    {
        const QString lesson = newLesson();
        const QString file = recording(kThreePartBytes);
        // The fault is tied to part 3 and set to strike 1000 times, far more than the job tries,
        // so the part cannot get through while parts 1 and 2 are stored.
        m_storage.inject(QStringLiteral("part"), QStringLiteral("fail500"), 3, 1000);
        auto first = startJob(file, lesson);
        QVERIFY(first->waitFinished(60000));
        QVERIFY(!first->finished->first().at(3).toBool());
        QTRY_VERIFY(m_events.ids().contains(QStringLiteral("aiUploadError")));
        QCOMPARE(storedParts(), (QSet<int>{1, 2}));
        // The stored video id is what the next run needs to ask for a refresh in place of a new
        // video.
        QSettings stored(checkpointDir(lesson) + QStringLiteral("/videoId.ini"), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("videoId")).toString(), QStringLiteral("V-") + lesson);
        // Ends the first job and its thread before a second job opens the same checkpoint folder.
        first.reset();

        // Removes the fault on part 3 and the list of parts seen so far. The parts already stored
        // have to stay, as the digest at the end covers the whole file.
        m_storage.clear();
        // With KEY1 refused, the second run can succeed only on KEY2, which the "refresh" reply
        // alone hands out.
        m_storage.revoke(QStringLiteral("KEY1"));
        auto second = startJob(file, lesson);
        QVERIFY(second->waitFinished(60000));
        // Registered again before the checks, because a failing check leaves the test at once and
        // the tests after it start on KEY1.
        m_storage.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
        QVERIFY(second->finished->first().at(3).toBool());
        const auto refresh = m_api.requests(QStringLiteral("/big-live/aliyun/vod/%1/refreshOSSUploadVideo").arg(lesson));
        // The API log is not cleared between the two runs, so this also shows that the first run
        // did not ask for a refresh.
        QCOMPARE(refresh.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(refresh.first().body).object().value(QStringLiteral("fileId")).toString(),
                 QStringLiteral("V-") + lesson);
        // Compared as a list, so sending part 3 twice would fail as well.
        QCOMPARE(m_storage.storedParts(), (QList<int>{3}));
        QCOMPARE(m_storage.objectMd5(kBucket, QStringLiteral("video/%1/recording.mp4").arg(lesson)), md5Of(file));
    }

    // Starts the job on hold, makes sure that it stands still at its first progress report, then
    // lets it go on and checks the complete object.
    void pauseHoldsTheTransferUntilContinue()
    {
        const QString lesson = newLesson();
        const QString file = recording(kThreePartBytes);
        auto run = startJob(file, lesson, true);
        QVERIFY(run->waitProgress(30000));
        QTest::qWait(700);
        // The spies are plain lists filled from the job's thread. While the job may still send,
        // only the counters are read, and the spies are left until it has finished.
        QCOMPARE(run->reports->count(), 1);   // held at its first report
        QCOMPARE(run->finishes->count(), 0);
        // The pause is lifted before the wake-up, so that a woken job finds nothing left to wait
        // for.
        run->job->onContinueUpload();
        CUploader::wakePausedUploads();
        QVERIFY(run->waitFinished(60000));
        QVERIFY(run->finished->first().at(3).toBool());
        QVERIFY(run->progress->size() > 1);
        QCOMPARE(m_storage.objectMd5(kBucket, QStringLiteral("video/%1/recording.mp4").arg(lesson)), md5Of(file));
    }

    // Previously a cancel of a paused upload never woke it: the job hung for ever.
    void cancelWhilePausedEndsTheJobAndARestartSendsOnlyMissingParts()
    {
        const QString lesson = newLesson();
        const QString file = recording(kThreePartBytes);
        auto first = startJob(file, lesson, true);
        QVERIFY(first->waitProgress(30000));
        QTest::qWait(200);
        // Taken before the cancel, as a lower bound for what the first run has stored when it
        // ends.
        const QSet<int> storedBefore = storedParts();
        // Nothing else is called to wake the job: the cancel alone has to end the pause.
        first->job->onCancelUpload();
        QVERIFY(first->waitFinished(20000));
        QVERIFY(!first->finished->first().at(3).toBool());
        // A part already on its way may still be stored after the cancel, so the exact set is not
        // known. It can only be bounded: no fewer parts than before, and not all three.
        const QSet<int> storedFirst = storedParts();
        QVERIFY(storedFirst.size() < 3);
        QVERIFY(storedBefore.size() <= storedFirst.size());
        first.reset();

        // From here the storage lists only the parts of the second run, which the set checks below
        // need.
        m_storage.clear();
        auto second = startJob(file, lesson);
        QVERIFY(second->waitFinished(60000));
        QVERIFY(second->finished->first().at(3).toBool());
        const QSet<int> storedSecond = storedParts();
        QVERIFY2((storedFirst & storedSecond).isEmpty(), "a stored part is not sent again");
        // If the first run stored part 1, the second must send exactly 2 and 3: the two sets share
        // nothing and together cover the file.
        QCOMPARE(storedFirst | storedSecond, (QSet<int>{1, 2, 3}));
        QCOMPARE(m_storage.objectMd5(kBucket, QStringLiteral("video/%1/recording.mp4").arg(lesson)), md5Of(file));
    }

    void helpers_data()
    {
        // One table serves two functions. A row whose tag begins with "base" holds a path and its
        // base name; the other rows hold an endpoint and the URL expected for it.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("base name of a recording") << "/a/b/2024-03-01_10-00-00.mp4" << "2024-03-01_10-00-00";
        QTest::newRow("base name, backslashes") << "C:\\rec\\x.flv" << "x";
        QTest::newRow("url, https endpoint") << "https://oss-cn.example.com" << "https://b.oss-cn.example.com/k/v.mp4";
        QTest::newRow("url, endpoint without scheme") << "oss-cn.example.com" << "https://b.oss-cn.example.com/k/v.mp4";
        QTest::newRow("url, last https wins") << "https://https://h.example" << "https://b.h.example/k/v.mp4";
    }
    void helpers()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The tag decides which function is called, so a new base name row must keep the prefix,
        // and a URL row must not begin with it.
        if (QString(QTest::currentDataTag()).startsWith(QLatin1String("base")))
            QCOMPARE(YqUploadSeams::baseNameOf(input), expected);
        else
            QCOMPARE(YqUploadSeams::publicUrl(QStringLiteral("b"), input, QStringLiteral("k/v.mp4")), expected);
    }
};

QTEST_MAIN(TestUploader)
#include "tst_uploader.moc"
