// The object-storage client against the fake storage server over TLS.
#include "YqOssClient.h"
#include "YqOssCheckpoint.h"
#include "YqOssHttp.h"
#include "YqOssXml.h"
#include "YqTestStorageServer.h"

#include <curl/curl.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace YqOss;

namespace {

const QString kBucket = QStringLiteral("yq-test-bucket");

// Guards g_logLines, since uploads with several threads may log from more than one of them.
QMutex g_logMutex;
QStringList g_logLines;
// Keeps the text of a message whatever its level; logsCarryNoSecret searches the collected lines
// at the end of the run.
void captureLog(LogLevel, const std::string& message)
{
    QMutexLocker lock(&g_logMutex);
    g_logLines << QString::fromStdString(message);
}

// Receives what recordProgress reports. The fields are atomic because the callback may run on an
// upload thread while the test holds the same record.
struct ProgressRecord
{
    std::atomic<int> calls{0};
    std::atomic<long long> last{0};
    std::atomic<long long> total{0};
};

// The user pointer is the one given to setTransferProgress and must point to a ProgressRecord that
// outlives the upload. The latest value overwrites the previous one, so after the upload last
// holds the final report, not the largest.
void recordProgress(size_t, int64_t transferred, int64_t total, void* user)
{
    auto* record = static_cast<ProgressRecord*>(user);
    ++record->calls;
    record->last = transferred;
    record->total = total;
}

} // namespace

// The tests share one server, one temporary folder and one counter. Qt Test runs the slots in the
// order they are declared, calling init before each test function and data row, so state that
// clear leaves on the server carries over. That is why tests use their own object keys and
// checkpoint folders, and why logsCarryNoSecret stands last.
class TestObjectStorage : public QObject
{
    Q_OBJECT

private:
    YqTestStorageServer m_server;
    QTemporaryDir m_dir;
    // Numbers the generated files, and in several tests the object key and checkpoint folder too,
    // so data rows don't meet each other's uploads.
    int m_keyCounter = 0;

    // Writes random bytes, so a part that is swapped, repeated or missing changes the digest. For
    // 150 KiB the loop writes 64, 64 and 22 KiB; left then drops below zero and ends it. A size of
    // 0 gives an empty file.
    QString makeFile(qint64 size)
    {
        const QString path = m_dir.filePath(QStringLiteral("file%1.bin").arg(++m_keyCounter));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray block(64 * 1024, Qt::Uninitialized);
        qint64 left = size;
        while (left > 0) {
            for (int i = 0; i < block.size(); i += 4)
                *reinterpret_cast<quint32*>(block.data() + i) = QRandomGenerator::global()->generate();
            file.write(block.constData(), qMin<qint64>(left, block.size()));
            left -= block.size();
        }
        return path;
    }

    // Gives lower-case hex, the form that objectMd5 is compared with.
    static QString md5Of(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QCryptographicHash hash(QCryptographicHash::Md5);
        hash.addData(&file);
        return QString::fromLatin1(hash.result().toHex());
    }

    // Trusts the fake server's CA and keeps waits short: a stalled transfer is given up after 2
    // seconds and a retry follows after 20 ms, so the tests that inject faults finish quickly.
    ClientConfiguration conf() const
    {
        ClientConfiguration c;
        c.caFile = m_server.caFile().toStdString();
        c.stallTimeoutSec = 2;
        c.retryDelayMs = 20;
        return c;
    }

    // The default arguments are the first credential registered in initTestCase. Each call builds
    // a new client, so a resumed upload can rely only on the checkpoint folder and the server, not
    // on anything a former client remembered.
    std::unique_ptr<OssClient> client(const QString& id = QStringLiteral("KEY1"),
                                      const QString& secret = QStringLiteral("SECRET1"),
                                      const QString& token = QStringLiteral("TOKEN1"))
    {
        return std::make_unique<OssClient>(m_server.endpoint().toStdString(), id.toStdString(), secret.toStdString(),
                                           token.toStdString(), conf());
    }

    // Only composes the path; the folder is not created here.
    QString checkpointDir(const QString& name) { return m_dir.filePath(QStringLiteral("cp-") + name); }

private slots:
    void initTestCase()
    {
        // The server has to run before a client is built, since clients take its endpoint and CA
        // file.
        QVERIFY2(m_server.start({kBucket}), qPrintable(m_server.errorString()));
        m_server.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
        // The second credential is for the resume test, which revokes the first one halfway.
        m_server.addCredential(QStringLiteral("KEY2"), QStringLiteral("SECRET2"), QStringLiteral("TOKEN2"));
        InitializeSdk();
        // Debug level lets the secret check at the end see the detailed messages as well.
        SetLogLevel(LogLevel::Debug);
        SetLogCallback(captureLog);
    }
    void cleanupTestCase()
    {
        // Detaches the callback first, so shutting down can't call into the test any more.
        SetLogCallback(nullptr);
        ShutdownSdk();
    }
    // Drops the request log, the list of stored parts and injected faults. Credentials and
    // unfinished uploads stay: the credentials are registered only once, and the resume tests call
    // clear between their two runs and still find the earlier parts.
    void init() { m_server.clear(); }

    void sdkSetUpIsCounted()
    {
        // Compares with the count found here because initTestCase already holds one use. Starting
        // from 1, the count goes to 3, then 2, and back to 1, so the SDK stays set up for the
        // tests that follow.
        const int before = sdkUsers();
        InitializeSdk();
        InitializeSdk();
        ShutdownSdk();
        QCOMPARE(sdkUsers(), before + 1);
        ShutdownSdk();
        QCOMPARE(sdkUsers(), before);
    }

    void putObjectStoresTheFile()
    {
        const QString path = makeFile(150 * 1024);
        const Outcome outcome = client()->PutObject(kBucket.toStdString(), "lesson/a.png", path.toStdString());
        QVERIFY2(outcome.isSuccess(), outcome.error.code.c_str());
        QCOMPARE(m_server.objectMd5(kBucket, QStringLiteral("lesson/a.png")), md5Of(path));
    }

    void refusedRequests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("code");
        // Each row spoils exactly one of the three credential values, so the expected code shows
        // which check refused the request.
        QTest::newRow("unknown key") << "NOKEY" << "SECRET1" << "TOKEN1" << "InvalidAccessKeyId";
        QTest::newRow("wrong secret") << "KEY1" << "WRONG" << "TOKEN1" << "SignatureDoesNotMatch";
        QTest::newRow("wrong token") << "KEY1" << "SECRET1" << "OTHER" << "InvalidSecurityToken";
    }
    void refusedRequests()
    {
        QFETCH(QString, id);
        QFETCH(QString, secret);
        QFETCH(QString, token);
        QFETCH(QString, code);
        const QString path = makeFile(1000);
        const Outcome outcome = client(id, secret, token)->PutObject(kBucket.toStdString(), "x.png", path.toStdString());
        QVERIFY(!outcome.isSuccess());
        QCOMPARE(QString::fromStdString(outcome.error.code), code);
        // A request id comes with the service's own error reply, so this tells a refusal by the
        // server from a failure inside the client.
        QVERIFY(!outcome.error.requestId.empty());
    }

    void untrustedServerIsRefused()
    {
        ClientConfiguration c;   // no test CA: the system's store does not know it
        // The variable would supply a CA file, as caFromSslCertFile shows, so it must be unset
        // before this client is used.
        qunsetenv("SSL_CERT_FILE");
        OssClient plain(m_server.endpoint().toStdString(), "KEY1", "SECRET1", "TOKEN1", c);
        const Outcome outcome = plain.PutObject(kBucket.toStdString(), "x.png", makeFile(100).toStdString());
        QVERIFY(!outcome.isSuccess());
        QCOMPARE(QString::fromStdString(outcome.error.code), QString::fromLatin1(kErrorNetwork));
        // The connection fails during the TLS handshake, before any HTTP request, signed headers
        // included, reaches the server.
        QCOMPARE(m_server.requestLog().size(), 0);
    }

    void caFromSslCertFile()
    {
        ClientConfiguration c;
        qputenv("SSL_CERT_FILE", m_server.caFile().toLocal8Bit());
        OssClient plain(m_server.endpoint().toStdString(), "KEY1", "SECRET1", "TOKEN1", c);
        const Outcome outcome = plain.PutObject(kBucket.toStdString(), "env.png", makeFile(100).toStdString());
        // Unset before the check, because a failing QVERIFY2 returns from the function and would
        // leave the variable set for later tests.
        qunsetenv("SSL_CERT_FILE");
        QVERIFY2(outcome.isSuccess(), outcome.error.message.c_str());
    }

    void threePartUploadWithProgress()
    {
        const QString path = makeFile(250 * 1024);
        const QString dir = checkpointDir(QStringLiteral("three"));
        UploadObjectRequest request(kBucket.toStdString(), "v/three.mp4", path.toStdString(), dir.toStdString());
        // 250 KiB in parts of 100 KiB gives three parts: 100, 100 and 50 KiB.
        request.setPartSize(100 * 1024);
        request.setThreadNum(3);
        ProgressRecord progress;
        request.setTransferProgress({recordProgress, &progress});
        const Outcome outcome = client()->ResumableUploadObject(request);
        QVERIFY2(outcome.isSuccess(), outcome.error.code.c_str());
        QCOMPARE(m_server.objectMd5(kBucket, QStringLiteral("v/three.mp4")), md5Of(path));
        QList<int> parts = m_server.storedParts();
        // With three threads the parts may arrive in any order, so only the set of numbers is
        // compared.
        std::sort(parts.begin(), parts.end());
        QCOMPARE(parts, (QList<int>{1, 2, 3}));
        QVERIFY(progress.calls > 0);
        // The last report must cover the whole file, 256000 bytes, including the shorter third
        // part.
        QCOMPARE(progress.last.load(), 250LL * 1024);
        QCOMPARE(progress.total.load(), 250LL * 1024);
        QVERIFY2(QDir(dir).entryList(QDir::Files).isEmpty(), "the checkpoint record goes on success");
    }

    void resumeSendsOnlyMissingPartsWithRefreshedCredential()
    {
        const QString path = makeFile(250 * 1024);
        const QString dir = checkpointDir(QStringLiteral("resume"));
        UploadObjectRequest request(kBucket.toStdString(), "v/resume.mp4", path.toStdString(), dir.toStdString());
        request.setPartSize(100 * 1024);
        // A single thread sends the parts in order, so parts 1 and 2 are stored before part 3
        // fails.
        request.setThreadNum(1);
        // The last two arguments are the part number and how many times the fault strikes; 10
        // outlasts the client's retries, so the upload gives up and leaves its record.
        m_server.inject(QStringLiteral("part"), QStringLiteral("fail500"), 3, 10);
        const Outcome first = client()->ResumableUploadObject(request);
        QVERIFY(!first.isSuccess());
        const QStringList records = QDir(dir).entryList(QDir::Files);
        QCOMPARE(records.size(), 1);
        QVERIFY2(!records.first().endsWith(QLatin1String(".ini"), Qt::CaseInsensitive), qPrintable(records.first()));
        // Stored parts don't make an object; it appears only once the upload is completed.
        QCOMPARE(m_server.objectMd5(kBucket, QStringLiteral("v/resume.mp4")), QString());

        m_server.clear();
        // With KEY1 revoked, the second run can succeed only if it signs with the new client's
        // credential. The request object is the same, so path, folder and key lead to the record
        // of the first run.
        m_server.revoke(QStringLiteral("KEY1"));
        const Outcome second =
            client(QStringLiteral("KEY2"), QStringLiteral("SECRET2"), QStringLiteral("TOKEN2"))->ResumableUploadObject(request);
        // Put back before the checks, so that a failure here doesn't make later tests fail for
        // lack of KEY1.
        m_server.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
        QVERIFY2(second.isSuccess(), second.error.code.c_str());
        // clear emptied this list, so it shows only what the second run sent: parts 1 and 2 were
        // taken over from the first.
        QCOMPARE(m_server.storedParts(), (QList<int>{3}));
        QCOMPARE(m_server.objectMd5(kBucket, QStringLiteral("v/resume.mp4")), md5Of(path));
    }

    void failingPartIsRetried_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("5xx once") << "fail500";
        QTest::newRow("dropped connection") << "drop";
        // Ends through the stall timeout of 2 seconds set in conf.
        QTest::newRow("stalled part") << "stall";
    }
    void failingPartIsRetried()
    {
        QFETCH(QString, mode);
        const QString path = makeFile(250 * 1024);
        UploadObjectRequest request(kBucket.toStdString(), "v/retry.mp4", path.toStdString(),
                                    checkpointDir(QStringLiteral("retry-") + mode).toStdString());
        request.setPartSize(100 * 1024);
        // Strikes part 2 a single time, so one retry is enough and the object must still match the
        // file.
        m_server.inject(QStringLiteral("part"), mode, 2, 1);
        const Outcome outcome = client()->ResumableUploadObject(request);
        QVERIFY2(outcome.isSuccess(), outcome.error.code.c_str());
        QCOMPARE(m_server.objectMd5(kBucket, QStringLiteral("v/retry.mp4")), md5Of(path));
    }

    // Counts the requests made for a part since the last clear, including those that were refused
    // or failed, which makes retries visible where storedParts would not.
    int partRequests(int number)
    {
        int count = 0;
        for (const QJsonValue& entry : m_server.requestLog()) {
            const QJsonObject request = entry.toObject();
            if (request.value("op").toString() == QLatin1String("part") && request.value("part").toInt() == number)
                ++count;
        }
        return count;
    }

    void changedPartIsSentAgain_data()
    {
        QTest::addColumn<QString>("mode");
        // The two rows fail at different ends: in the first the server rejects the request, in the
        // second it accepts the part and the client has to notice the wrong ETag in the reply.
        QTest::newRow("changed on the way: refused by its Content-MD5") << "corrupt";
        QTest::newRow("stored changed: its ETag is not its digest") << "corruptstored";
    }
    // Previously a part corrupted in transit was stored and the object differed from the file.
    void changedPartIsSentAgain()
    {
        QFETCH(QString, mode);
        const QString path = makeFile(250 * 1024);
        const std::string key = "v/changed-" + std::to_string(++m_keyCounter) + ".mp4";
        UploadObjectRequest request(kBucket.toStdString(), key, path.toStdString(),
                                    checkpointDir(QStringLiteral("changed%1").arg(m_keyCounter)).toStdString());
        request.setPartSize(100 * 1024);
        m_server.inject(QStringLiteral("part"), mode, 2, 1);
        const Outcome outcome = client()->ResumableUploadObject(request);
        QVERIFY2(outcome.isSuccess(), outcome.error.code.c_str());
        QCOMPARE(m_server.objectMd5(kBucket, QString::fromStdString(key)), md5Of(path));
        // One changed attempt and one good one for part 2; part 1 was accepted at once and must
        // not be sent again.
        QCOMPARE(partRequests(2), 2);
        QCOMPARE(partRequests(1), 1);
    }

    void partThatKeepsArrivingChangedFailsTheUpload()
    {
        const QString path = makeFile(250 * 1024);
        const QString dir = checkpointDir(QStringLiteral("always-changed"));
        UploadObjectRequest request(kBucket.toStdString(), "v/always-changed.mp4", path.toStdString(), dir.toStdString());
        request.setPartSize(100 * 1024);
        // One thread makes sure part 1 is finished before part 2 fails, which the resumed run
        // below depends on.
        request.setThreadNum(1);
        m_server.inject(QStringLiteral("part"), QStringLiteral("corruptstored"), 2, 100);
        const Outcome outcome = client()->ResumableUploadObject(request);
        QVERIFY(!outcome.isSuccess());
        QCOMPARE(QString::fromStdString(outcome.error.code), QString::fromLatin1(kErrorPartDigest));
        QCOMPARE(m_server.objectMd5(kBucket, QStringLiteral("v/always-changed.mp4")), QString());
        // The first attempt plus the allowed retries. The fault is set for 100 times, so it
        // doesn't run out before the client does.
        QCOMPARE(partRequests(2), conf().maxPartRetries + 1);

        // The changed part the service kept is not taken for ours when the upload resumes.
        m_server.clear();
        const Outcome resumed = client()->ResumableUploadObject(request);
        QVERIFY2(resumed.isSuccess(), resumed.error.code.c_str());
        // Part 2 is sent once more although the server holds a part with that number, because its
        // ETag doesn't match the file. Part 1 matches and is not sent at all.
        QCOMPARE(partRequests(2), 1);
        QCOMPARE(partRequests(1), 0);
        QCOMPARE(m_server.objectMd5(kBucket, QStringLiteral("v/always-changed.mp4")), md5Of(path));
    }

    // Previously the fake service hung for good on a complete naming a part it did not store.
    void completeNamingABadPartIsRefused()
    {
        // Earlier tests may have left unfinished uploads, so the check at the end is relative to
        // this count.
        const int before = m_server.uploadsInProgress();
        Credentials credentials;
        credentials.endpointScheme = "https";
        // The authority keeps the port along with the host, which is needed to reach the local
        // server.
        credentials.endpointHost = QUrl(m_server.endpoint()).authority().toStdString();
        credentials.accessKeyId = "KEY1";
        credentials.accessKeySecret = "SECRET1";
        credentials.securityToken = "TOKEN1";
        // Goes below OssClient to the request layer, because the client would not name a part it
        // never uploaded. Both requests use this one handle, which must be released by hand.
        CURL* handle = curl_easy_init();
        HttpRequest initiate;
        initiate.verb = "POST";
        initiate.bucket = kBucket.toStdString();
        initiate.key = "v/bad-complete.mp4";
        initiate.subResources["uploads"] = "";
        const HttpResponse started = perform(handle, credentials, conf(), initiate);
        std::string uploadId;
        QVERIFY(started.status == 200 && parseInitiate(started.body, uploadId));
        HttpRequest complete;
        complete.verb = "POST";
        complete.bucket = initiate.bucket;
        complete.key = initiate.key;
        complete.subResources["uploadId"] = uploadId;
        complete.contentType = "application/xml";
        // No part was sent for this upload, so part 1 doesn't exist on the server.
        complete.body = "<CompleteMultipartUpload><Part><PartNumber>1</PartNumber><ETag>\"0BAD\"</ETag></Part>"
                        "</CompleteMultipartUpload>";
        const HttpResponse refused = perform(handle, credentials, conf(), complete);
        curl_easy_cleanup(handle);
        // Separates a real HTTP answer from a dropped or timed-out connection, which would carry
        // no status to judge.
        QVERIFY2(refused.transportOk, refused.curlError.c_str());
        QCOMPARE(int(refused.status), 400);
        QVERIFY(QByteArray::fromStdString(refused.body).contains("InvalidPart"));
        // And it goes on answering.
        QCOMPARE(m_server.uploadsInProgress(), before + 1);
    }

    void badRepliesFailCleanly_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("mode");
        QTest::newRow("initiate malformed xml") << "initiate" << "badxml";
        QTest::newRow("initiate 5xx") << "initiate" << "fail500";
        // A part reply without an ETag gives nothing to compare with the digest, so the part can't
        // count as stored.
        QTest::newRow("part without etag") << "part" << "noetag";
        QTest::newRow("complete malformed xml") << "complete" << "badxml";
        QTest::newRow("complete 5xx") << "complete" << "fail500";
    }
    void badRepliesFailCleanly()
    {
        QFETCH(QString, op);
        QFETCH(QString, mode);
        const QString path = makeFile(250 * 1024);
        const std::string key = "v/bad-" + std::to_string(++m_keyCounter) + ".mp4";
        UploadObjectRequest request(kBucket.toStdString(), key, path.toStdString(),
                                    checkpointDir(QStringLiteral("bad%1").arg(m_keyCounter)).toStdString());
        request.setPartSize(100 * 1024);
        // Part number 0 is used where no single part is meant, and 100 repeats outlast the
        // retries.
        m_server.inject(op, mode, 0, 100);
        const Outcome outcome = client()->ResumableUploadObject(request);
        QVERIFY(!outcome.isSuccess());
        QVERIFY(!outcome.error.code.empty());
        // When only the reply to the complete request is bad, the server may already have put the
        // object together, so its absence is checked just for the earlier steps.
        if (op != QLatin1String("complete"))
            QCOMPARE(m_server.objectMd5(kBucket, QString::fromStdString(key)), QString());
    }

    // A record that is damaged, or written for another file, starts a fresh upload.
    void checkpointThatDoesNotFitStartsAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("listMode");
        // A row sets either damage, which spoils the local record, or listMode, which spoils the
        // server's list of parts; the other column stays empty.
        QTest::newRow("corrupt record") << "corrupt" << "";
        QTest::newRow("record of another size") << "size" << "";
        QTest::newRow("listing with wrong part numbers") << "" << "wrongpart";
        QTest::newRow("listing malformed") << "" << "badxml";
    }
    void checkpointThatDoesNotFitStartsAgain()
    {
        QFETCH(QString, damage);
        QFETCH(QString, listMode);
        const QString path = makeFile(250 * 1024);
        const QString dir = checkpointDir(QStringLiteral("fit%1").arg(++m_keyCounter));
        const std::string key = "v/fit-" + std::to_string(m_keyCounter) + ".mp4";
        UploadObjectRequest request(kBucket.toStdString(), key, path.toStdString(), dir.toStdString());
        request.setPartSize(100 * 1024);
        request.setThreadNum(1);
        m_server.inject(QStringLiteral("part"), QStringLiteral("fail500"), 3, 10);
        // The first run must fail: it leaves a record on disk and parts 1 and 2 on the server,
        // which a valid record would let the second run reuse.
        QVERIFY(!client()->ResumableUploadObject(request).isSuccess());
        const std::string record = checkpointPath(dir.toStdString(), path.toStdString(), kBucket.toStdString(), key);
        if (damage == QLatin1String("corrupt")) {
            QFile file(QString::fromStdString(record));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The replacement has the same length, so writing from the start covers the old text
            // exactly, but the content no longer fits the checksum stored with it.
            bytes.replace("ResumableUpload", "ResumableUpl0ad");
            file.seek(0);
            file.write(bytes);
        } else if (damage == QLatin1String("size")) {
            CheckpointRecord stored;
            QVERIFY(loadCheckpoint(record, stored));
            // Saved again through saveCheckpoint, the record loads without complaint; only
            // comparing its size, 256001, with the file's 256000 shows that it doesn't fit.
            stored.size += 1;
            QVERIFY(saveCheckpoint(record, stored));
        }
        // Has to come before the list fault is injected, since clear would drop that as well. It
        // also ends the part fault and empties the list of stored parts.
        m_server.clear();
        if (!listMode.isEmpty())
            m_server.inject(QStringLiteral("list"), listMode, 0, 1);
        const Outcome outcome = client()->ResumableUploadObject(request);
        QVERIFY2(outcome.isSuccess(), outcome.error.code.c_str());
        QList<int> parts = m_server.storedParts();
        std::sort(parts.begin(), parts.end());
        // All three parts are sent again, although the server still had two from the first run; a
        // resumed upload would show only part 3.
        QCOMPARE(parts, (QList<int>{1, 2, 3}));
        QCOMPARE(m_server.objectMd5(kBucket, QString::fromStdString(key)), md5Of(path));
    }

    void disabledRequestsFailAtOnce()
    {
        auto c = client();
        // The switch belongs to the client, so the same one is used for both attempts.
        c->DisableRequest();
        UploadObjectRequest request(kBucket.toStdString(), "v/off.mp4", makeFile(1000).toStdString(),
                                    checkpointDir(QStringLiteral("off")).toStdString());
        const Outcome outcome = c->ResumableUploadObject(request);
        QCOMPARE(QString::fromStdString(outcome.error.code), QString::fromLatin1(kErrorRequestDisabled));
        // Refused locally, before anything is sent.
        QCOMPARE(m_server.requestLog().size(), 0);
        c->EnableRequest();
        // Enabling takes full effect again: the same request that was just refused goes through.
        QVERIFY(c->ResumableUploadObject(request).isSuccess());
    }

    void logsCarryNoSecret()
    {
        QMutexLocker lock(&g_logMutex);
        // Without this an unset callback would let the loop pass over nothing. The lines come from
        // the uploads of the tests before this one.
        QVERIFY(!g_logLines.isEmpty());
        for (const QString& line : qAsConst(g_logLines)) {
            // The credentials registered in initTestCase contain these words, so a partial match
            // covers both SECRET1 and SECRET2, and likewise the tokens.
            QVERIFY2(!line.contains(QLatin1String("SECRET")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("TOKEN")), qPrintable(line));
            // Catches a logged Authorization header, which has the form "OSS <key
            // id>:<signature>". The key id on its own may appear in the log.
            QVERIFY2(!line.contains(QLatin1String("OSS KEY")), qPrintable(line));
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestObjectStorage)
#include "tst_objectstorage.moc"
