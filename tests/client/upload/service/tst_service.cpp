// The shared upload service against the fake storage server, which also answers the
// credential endpoint over TLS.
#include "CAliOSSUploadManager.h"
#include "UploadTestSupport.h"
#include "YavClientGlobal.h"
#include "YqTestStorageServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace UploadTestSupport;

namespace {
// initTestCase starts the storage server on host names built from this name and each credential
// reply carries it, so all three have to agree.
const QString kBucket = QStringLiteral("yq-svc-bucket");
}

// The tests depend on their declaration order, because they share one service instance, one
// storage server and the key the service currently holds: KEY1 at first, KEY2 after
// refusedKeyRenewsCredentials, KEY3 after the stalled request. A test that switches keys must name
// the one left by the test before it, and the test that calls clearThread() has to stay last.
class TestUploadService : public QObject
{
    Q_OBJECT

    YqTestStorageServer m_storage;
    QTemporaryDir m_dir;
    // Raised for each job, so two jobs with the same name still get different paths.
    int m_fileCounter = 0;

    // Builds the credential reply as compact JSON. An empty token leaves the securityToken field
    // out altogether, which is how initTestCase makes an incomplete reply.
    QString tokenReply(const QString& id, const QString& secret, const QString& token)
    {
        QJsonObject data{{QStringLiteral("accessKeyId"), id}, {QStringLiteral("accessKeySecret"), secret},
                         {QStringLiteral("bucket"), kBucket}, {QStringLiteral("region"), QStringLiteral("oss-test")}};
        if (!token.isEmpty())
            data.insert(QStringLiteral("securityToken"), token);
        return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("code"), QStringLiteral("0")},
                                                           {QStringLiteral("data"), data}})
                                     .toJson(QJsonDocument::Compact));
    }

    // The storage refuses @p old from now on, and the next credential reply names @p id.
    void switchKeys(const QString& old, const QString& id, const QString& secret, const QString& token)
    {
        m_storage.command(QStringLiteral("tokenclear"));
        m_storage.command(QStringLiteral("token ") + tokenReply(id, secret, token));
        m_storage.revoke(old);
        // The request log is emptied last, so tokenRequests() and lastPutKeyId() see only what
        // follows the switch. The reply and the revocation set just above have to survive this
        // call.
        m_storage.clear();
    }

    // With create set to false the path is handed out but no file is written, which gives the
    // service a job whose file does not exist.
    OSSUploadInfo job(const QString& name, bool create = true)
    {
        OSSUploadInfo info;
        info.type = UploadType_ScreenShot;
        info.filePath = m_dir.filePath(QStringLiteral("%1-%2.png").arg(name).arg(++m_fileCounter));
        if (create)
            writeRandomFile(info.filePath, 20 * 1024);
        return info;
    }

    // Unpacks the first argument of each emission, in the order the signals came. The list is a
    // snapshot, so signals arriving later are not in it.
    static QList<OSSUploadInfo> results(const QSignalSpy& spy)
    {
        QList<OSSUploadInfo> list;
        for (const QList<QVariant>& args : spy)
            list << args.first().value<OSSUploadInfo>();
        return list;
    }

    // Counts the credential requests logged since the log was last cleared. The comparison adds 1
    // for a match and 0 otherwise.
    int tokenRequests()
    {
        int count = 0;
        for (const QJsonValue& value : m_storage.requestLog())
            count += value.toObject().value(QStringLiteral("op")).toString() == QLatin1String("token");
        return count;
    }

    // The loop runs to the end of the log, so the last accepted put wins. A put refused for its
    // old key has another status and is passed over; with no accepted put the result is empty.
    QString lastPutKeyId()
    {
        QString id;
        for (const QJsonValue& value : m_storage.requestLog()) {
            const QJsonObject entry = value.toObject();
            if (entry.value(QStringLiteral("op")).toString() == QLatin1String("put")
                && entry.value(QStringLiteral("status")).toInt() == 200)
                id = entry.value(QStringLiteral("key")).toString();
        }
        return id;
    }

private slots:
    void initTestCase()
    {
        // Two hosts for one bucket: the first matches the region "oss-test" in the credential
        // reply, the second is the accelerate host that the service turns to when a put on the
        // first one fails.
        QVERIFY2(m_storage.start({kBucket + QStringLiteral(".oss-test"), kBucket + QStringLiteral(".oss-accelerate")}),
                 qPrintable(m_storage.errorString()));
        m_storage.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
        m_storage.addCredential(QStringLiteral("KEY2"), QStringLiteral("SECRET2"), QStringLiteral("TOKEN2"));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Adds the server's certificate authority to Qt's process-wide default. The storage client
        // is given the same file separately, through conf.caFile below.
        ssl.addCaCertificates(m_storage.caFile());
        QSslConfiguration::setDefaultConfiguration(ssl);
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.networkUrl.yav_api_url = QStringLiteral("http://localhost:%1").arg(m_storage.port());
        core->loginInfo.accessToken = QStringLiteral("svc-token");
        // The lesson id becomes the first folder of the object key; the first test looks for
        // "/4321/" in the URL.
        core->courseInfo.lessonId = 4321;
        YqOss::ClientConfiguration conf;
        conf.caFile = m_storage.caFile().toStdString();
        YqUploadSeams::setStorageConfiguration(conf);
        CAliOSSUploadManager::setStorageDomain(QStringLiteral("localhost:%1").arg(m_storage.port()));
        CAliOSSUploadManager::RetryPolicy policy;
        // Three attempts have two waits between them, 50 ms and then 100 ms, so the 200 ms cap is
        // not reached. failingJobIsGivenUpAfterGrowingDelays relies on these numbers.
        policy.firstDelayMs = 50;
        policy.maxDelayMs = 200;
        policy.attempts = 3;
        policy.credentialRetryMs = 100;
        CAliOSSUploadManager::setRetryPolicy(policy);
        // The first credential reply lacks the security token: asked again, not used.
        m_storage.command(QStringLiteral("token ") + tokenReply(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QString()));
        // The complete reply is queued behind the incomplete one, so the first test expects
        // exactly two credential requests.
        m_storage.command(QStringLiteral("token ")
                          + tokenReply(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1")));
    }

    // Has to be the first test: it needs a service that holds no credentials yet, and it uses up
    // the two replies queued by initTestCase.
    void jobAddedBeforeCredentialsIsUploaded()
    {
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        QSignalSpy spy(service, &CAliOSSUploadManager::sigUploadFinished);
        const OSSUploadInfo cover = job(QStringLiteral("cover"));
        // The digest is taken before the job is queued, because the service removes the file once
        // it is uploaded.
        const QString md5 = md5Of(cover.filePath);
        service->addUpload(cover);
        QVERIFY(spy.wait(20000));
        const OSSUploadInfo done = results(spy).first();
        QCOMPARE(done.filePath, cover.filePath);
        const QString prefix = QStringLiteral("https://%1.oss-test.localhost:%2/4321/").arg(kBucket).arg(m_storage.port());
        QVERIFY2(done.url.startsWith(prefix) && done.url.endsWith(QLatin1String(".png")), qPrintable(done.url));
        // After the prefix come a 36-character name and the four characters of ".png", so the
        // local file name does not show up in the URL.
        QCOMPARE(done.url.size(), prefix.size() + 36 + 4);
        QVERIFY2(!QFile::exists(cover.filePath), "the local file is gone when the result arrives");
        QCOMPARE(m_storage.objectMd5(kBucket, done.url.mid(done.url.indexOf("4321/"))), md5);
        // One request for the reply without a security token and one for the complete reply.
        QCOMPARE(tokenRequests(), 2);
        for (const QJsonValue& value : m_storage.requestLog()) {
            // Both credential requests have to carry the access token of the login, the refused
            // attempt as well as the good one.
            if (value.toObject().value(QStringLiteral("op")).toString() == QLatin1String("token"))
                QCOMPARE(value.toObject().value(QStringLiteral("token")).toString(), QStringLiteral("svc-token"));
        }
    }

    // A job whose file is missing stands between two good ones. It must be reported in its turn
    // with an empty URL, and must not hold up the job behind it.
    void jobsAreReportedInOrderOnceEach()
    {
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        QSignalSpy spy(service, &CAliOSSUploadManager::sigUploadFinished);
        const OSSUploadInfo first = job(QStringLiteral("a"));
        const OSSUploadInfo missing = job(QStringLiteral("missing"), false);
        const OSSUploadInfo last = job(QStringLiteral("b"));
        service->addUpload(first);
        service->addUpload(missing);
        service->addUpload(last);
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 3, 20000);
        // Time for a surplus fourth result to turn up; the size is checked again after it.
        QTest::qWait(100);
        const QList<OSSUploadInfo> done = results(spy);
        QCOMPARE(done.size(), 3);
        QCOMPARE(done.at(0).filePath, first.filePath);
        QCOMPARE(done.at(1).filePath, missing.filePath);
        QVERIFY(done.at(1).url.isEmpty());
        QCOMPARE(done.at(2).filePath, last.filePath);
        QVERIFY(!done.at(0).url.isEmpty() && !done.at(2).url.isEmpty());
    }

    // A key the storage refuses renews the credentials, and the job goes through on the new ones.
    void refusedKeyRenewsCredentials()
    {
        // The service still holds KEY1 from the earlier tests. Its next put is refused, and the
        // only reply on offer names KEY2.
        switchKeys(QStringLiteral("KEY1"), QStringLiteral("KEY2"), QStringLiteral("SECRET2"), QStringLiteral("TOKEN2"));
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        QSignalSpy spy(service, &CAliOSSUploadManager::sigUploadFinished);
        service->addUpload(job(QStringLiteral("renew")));
        QVERIFY(spy.wait(20000));
        QVERIFY(!results(spy).first().url.isEmpty());
        QCOMPARE(lastPutKeyId(), QStringLiteral("KEY2"));
        // One renewal is enough; a second request would mean that the new credentials were not
        // used at once.
        QCOMPARE(tokenRequests(), 1);
    }

    // A server error on the main host is no reason to fail the job: the same job is sent to the
    // accelerate host, and the reported URL names the host that took it.
    void otherFailureUsesTheAccelerateEndpoint()
    {
        m_storage.clear();
        // The last argument is how often the fault strikes. Only the first put fails, so the put
        // to the accelerate host succeeds.
        m_storage.inject(QStringLiteral("put"), QStringLiteral("fail500"), 0, 1);
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        QSignalSpy spy(service, &CAliOSSUploadManager::sigUploadFinished);
        service->addUpload(job(QStringLiteral("accel")));
        QVERIFY(spy.wait(20000));
        const QString url = results(spy).first().url;
        QVERIFY2(url.startsWith(QStringLiteral("https://%1.oss-accelerate.localhost:").arg(kBucket)), qPrintable(url));
    }

    // Previously a head job that always failed was retried at once, for ever, and blocked the
    // queue behind it.
    void failingJobIsGivenUpAfterGrowingDelays()
    {
        m_storage.clear();
        m_storage.inject(QStringLiteral("put"), QStringLiteral("fail500"), 0, 6);   // 3 attempts x (main + accelerate)
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        QSignalSpy spy(service, &CAliOSSUploadManager::sigUploadFinished);
        const OSSUploadInfo doomed = job(QStringLiteral("doomed"));
        const OSSUploadInfo next = job(QStringLiteral("next"));
        // Started before the jobs are queued, so both waits fall inside the measured time.
        QElapsedTimer timer;
        timer.start();
        service->addUpload(doomed);
        service->addUpload(next);
        // The six faults are used up by the first job, so the second one meets a working server
        // and shows that the queue moves on.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
        const QList<OSSUploadInfo> done = results(spy);
        QCOMPARE(done.at(0).filePath, doomed.filePath);
        QVERIFY(done.at(0).url.isEmpty());
        QVERIFY2(QFile::exists(doomed.filePath), "a job given up keeps its file");
        QCOMPARE(done.at(1).filePath, next.filePath);
        QVERIFY(!done.at(1).url.isEmpty());
        // The third failure ends the job, so no renewal follows it.
        QCOMPARE(tokenRequests(), 2);            // renewed after the 1st and 2nd failure
        // Only a lower bound is checked, so a slow machine cannot fail the test.
        QVERIFY(timer.elapsed() >= 50 + 100);    // 50 ms, then 100 ms
    }

    // Previously a credential request that got no answer was never asked again: every upload of
    // the service waited for it until the program ended.
    void aCredentialRequestWithoutAnswerIsAskedAgain()
    {
        CAliOSSUploadManager::RetryPolicy policy = CAliOSSUploadManager::retryPolicy();
        const CAliOSSUploadManager::RetryPolicy before = policy;
        // Well below the 10 s this test waits for its result, so the stalled request is given up
        // and asked again in time.
        policy.credentialTimeoutMs = 800;
        CAliOSSUploadManager::setRetryPolicy(policy);
        // A failing check returns from the test early; the guard puts the old policy back in that
        // case too, as the setting is shared by all tests.
        const auto restore = qScopeGuard([before] { CAliOSSUploadManager::setRetryPolicy(before); });
        // The storage must know KEY3 before a credential reply can hand it out.
        m_storage.addCredential(QStringLiteral("KEY3"), QStringLiteral("SECRET3"), QStringLiteral("TOKEN3"));
        // The next put is refused: the credentials are renewed.
        switchKeys(QStringLiteral("KEY2"), QStringLiteral("KEY3"), QStringLiteral("SECRET3"), QStringLiteral("TOKEN3"));
        // Injected after switchKeys(), because the clear() in there also removes injected faults.
        m_storage.inject(QStringLiteral("token"), QStringLiteral("stall"), 0, 1);
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        QSignalSpy spy(service, &CAliOSSUploadManager::sigUploadFinished);
        service->addUpload(job(QStringLiteral("after-stall")));
        QVERIFY(spy.wait(10000));
        QVERIFY(!results(spy).first().url.isEmpty());
        QCOMPARE(lastPutKeyId(), QStringLiteral("KEY3"));
        int stalled = 0;
        // A stalled request is logged with the text "stall" as its status. A numeric status gives
        // an empty string here and does not count.
        for (const QJsonValue& value : m_storage.requestLog())
            stalled += value.toObject().value(QStringLiteral("status")).toString() == QLatin1String("stall");
        QCOMPARE(stalled, 1);
        QCOMPARE(tokenRequests(), 2);   // the stalled one and the one asked after it
    }

    // The program installs the service as the shell's queue of window grabs.
    void interactionSceneGrabIsUploaded()
    {
        CAliOSSUploadManager::installAsGrabUploadQueue();
        QWidget window;
        window.resize(320, 200);
        window.show();
        // The grab is taken from the core's classroom window, so a plain shown widget plays that
        // part.
        CYqYavCore::instance()->classroomWindow = &window;
        QSignalSpy spy(CAliOSSUploadManager::instance(), &CAliOSSUploadManager::sigUploadFinished);
        YavClientGlobal::interactSceneScreenshotForWeixin(UploadType_Answer, QStringLiteral("question-7"));
        QVERIFY(spy.wait(20000));
        const OSSUploadInfo done = results(spy).first();
        QCOMPARE(done.type, UploadType_Answer);
        QCOMPARE(done.activityId, QStringLiteral("question-7"));
        QVERIFY2(done.filePath.startsWith(YavClientGlobal::getGrabWindowImageDir()), qPrintable(done.filePath));
        QVERIFY2(!done.url.isEmpty(), "the grab was not uploaded");
        // The widget lives on this test's stack, so the core must not keep the pointer beyond it.
        // The upload queue is detached from the shell as well.
        CYqYavCore::instance()->classroomWindow = nullptr;
        YavClientGlobal::setUploadQueue(nullptr);
    }

    void jobAfterClearThreadIsDropped()
    {
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        // Acts on the instance shared by all tests; a test added after this one would find a
        // service that drops its jobs.
        service->clearThread();
        QSignalSpy spy(service, &CAliOSSUploadManager::sigUploadFinished);
        service->addUpload(job(QStringLiteral("late")));
        // A signal that must not come cannot be waited for, so the test gives it a fixed 300 ms.
        QTest::qWait(300);
        QCOMPARE(spy.size(), 0);
    }
};

// The grab test shows a QWidget, so the test needs the QApplication this macro creates when built
// with Qt Widgets.
QTEST_MAIN(TestUploadService)
#include "tst_service.moc"
