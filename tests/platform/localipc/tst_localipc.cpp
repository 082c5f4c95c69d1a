// This user's own segments and locks: what another user made first is refused, lock waits are
// bounded, the last one out removes everything; and the private folder for local sockets.
#include "YqLocalIpc.h"
#include "YqPrivateSharedMemory.h"
#include "otheruser/YqOtherUser.h"

#include <QElapsedTimer>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// System V objects outlive the process that made them, so a key must not meet leftovers or a
// parallel run. The process id separates runs and the counter separates calls within one run.
QString uniqueKey(const char* tag)
{
    static int n = 0;
    return QStringLiteral("yq-test-localipc-%1-%2-%3").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid()).arg(++n);
}

// O_EXCL makes this fail when the file is already there, so success means the file is new and
// belongs to this user. A failed QVERIFY marks the test as failed but returns only from this
// helper.
void touch(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
}

// lstat does not follow links, so a dangling link still counts as present.
bool exists(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

class TestLocalIpc : public QObject
{
    Q_OBJECT
private slots:
    void objectsOfAnotherUserAreRefused_data();
    void objectsOfAnotherUserAreRefused();
    void segmentOpenToOthersIsRefused();
    void lockWaitIsBounded();
    void lastDetachRemovesEverything();
    void privateRuntimeDir_data();
    void privateRuntimeDir();
};

void TestLocalIpc::objectsOfAnotherUserAreRefused_data()
{
    QTest::addColumn<bool>("ourKeyFiles"); // the key files are ours; the other user keys off them
    QTest::addColumn<int>("size");         // of the other user's segment, 0: none
    QTest::addColumn<int>("lockValue");    // of the other user's lock, -1: none
    QTest::newRow("key files of another user") << false << 2048 << 1;
    QTest::newRow("segment and lock under our key files") << true << 2048 << 1;
    QTest::newRow("segment under our key files, the lock ours") << true << 2048 << -1;
    // With no segment at all, the refusal has to come from the lock alone. A semaphore at 0 is one
    // that a taker would block on, so this row also shows that its owner is checked before any
    // waiting.
    QTest::newRow("lock left at 0 under our key files") << true << 0 << 0;
}

void TestLocalIpc::objectsOfAnotherUserAreRefused()
{
    QFETCH(bool, ourKeyFiles);
    QFETCH(int, size);
    QFETCH(int, lockValue);
    if (!YqOtherUser::unavailableReason().isEmpty())
        QSKIP(qPrintable(YqOtherUser::unavailableReason()));
    const QString key = uniqueKey("foreign");
    // ftok needs an existing file, so our key files must be in place before the other user's
    // process derives its keys from them.
    if (ourKeyFiles) {
        touch(YqLocalIpc::sharedMemoryKeyFile(key));
        touch(YqLocalIpc::semaphoreKeyFile(key));
    }
    YqOtherUser other;
    QVERIFY2(other.start({QStringLiteral("segment"), key, QString::number(size), QString::number(lockValue)}),
             qPrintable(other.errorText()));

    // Started after the other process is up, so its start-up time does not count towards the limit
    // below.
    QElapsedTimer clock;
    clock.start();
    YqPrivateSharedMemory memory(key);
    const bool created = memory.create(2048);
    QVERIFY(!created);
    // With a foreign segment present, create() may report either that it exists or that it is not
    // ours. In the row without a segment only NotOurs will do.
    QVERIFY2(memory.error() == YqPrivateSharedMemory::NotOurs || (size > 0 && memory.error() == YqPrivateSharedMemory::AlreadyExists),
             qPrintable(memory.errorString()));
    QVERIFY(!memory.attach());
    // NotFound would apply to a row with neither segment nor lock (0 and -1); each row above has
    // at least one of them and so expects NotOurs.
    QCOMPARE(memory.error(), size > 0 || lockValue >= 0 ? YqPrivateSharedMemory::NotOurs : YqPrivateSharedMemory::NotFound);
    QVERIFY(memory.errorString().contains(QLatin1String("another user")));
    QVERIFY(!memory.isAttached());
    if (lockValue >= 0) {
        // The wait offered is 5 s, well beyond the 2 s limit checked below, so a lock() that
        // waited before refusing would be noticed.
        QVERIFY(!memory.lock(5000));
        QCOMPARE(memory.error(), YqPrivateSharedMemory::NotOurs);
    }
    // Refused at once: nothing waited on the other user's lock.
    QVERIFY(clock.elapsed() < 2000);
    other.stop();
    QFile::remove(YqLocalIpc::sharedMemoryKeyFile(key));
    QFile::remove(YqLocalIpc::semaphoreKeyFile(key));
}

void TestLocalIpc::segmentOpenToOthersIsRefused()
{
    const QString key = uniqueKey("open");
    const QString keyFile = YqLocalIpc::sharedMemoryKeyFile(key);
    touch(keyFile);
    // The segment belongs to this user, so only its mode 0666 can be the ground for refusal. The
    // key must be the one attach() derives from the same file; with another, the result would be
    // NotFound. The umask does not apply to shmget.
    const int id = ::shmget(::ftok(QFile::encodeName(keyFile).constData(), 'Q'), 64, 0666 | IPC_CREAT | IPC_EXCL);
    QVERIFY(id >= 0);
    YqPrivateSharedMemory memory(key);
    QVERIFY(!memory.attach());
    QCOMPARE(memory.error(), YqPrivateSharedMemory::NotOurs);
    ::shmctl(id, IPC_RMID, nullptr);
    // The ftok key is worked out before the call removes the file it depends on. The segment went
    // first, since it would otherwise outlive the test.
    YqPrivateSharedMemory::removeKeyFiles(key, ::ftok(QFile::encodeName(keyFile).constData(), 'Q'));
    QVERIFY(!exists(keyFile));
    QVERIFY(!exists(YqLocalIpc::semaphoreKeyFile(key)));
}

// The lock is the one QSharedMemory takes for the same key: a holder of either kind makes the
// other wait, for a bounded time only.
void TestLocalIpc::lockWaitIsBounded()
{
    const QString key = uniqueKey("lock");
    YqPrivateSharedMemory memory(key);
    QVERIFY2(memory.create(64), qPrintable(memory.errorString()));
    // Attaching through Qt's own class succeeds only if both classes derive the same segment from
    // the key.
    QSharedMemory holder(key);
    QVERIFY2(holder.attach(), qPrintable(holder.errorString()));
    QVERIFY(holder.lock());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!memory.lock(300));
    QCOMPARE(memory.error(), YqPrivateSharedMemory::LockTimeout);
    // The lower bound shows that lock() did wait, with 50 ms of slack for coarse timers; the upper
    // one shows that it gave up by itself.
    QVERIFY(clock.elapsed() >= 250 && clock.elapsed() < 2000);
    QVERIFY(holder.unlock());
    // The earlier timeout must leave the lock usable: once the holder lets go, the same call
    // succeeds.
    QVERIFY2(memory.lock(300), qPrintable(memory.errorString()));
    // Written through one mapping and read back through the other, which proves that both see the
    // same memory.
    static_cast<char*>(memory.data())[0] = 'x';
    QVERIFY(memory.unlock());
    QCOMPARE(static_cast<const char*>(holder.constData())[0], 'x');
    holder.detach();
}

void TestLocalIpc::lastDetachRemovesEverything()
{
    const QString key = uniqueKey("detach");
    YqPrivateSharedMemory first(key);
    QVERIFY2(first.create(128), qPrintable(first.errorString()));
    QCOMPARE(first.size(), 128);
    // A new segment starts zero-filled, so a reader never meets stale bytes.
    QCOMPARE(QByteArray(static_cast<const char*>(first.constData()), 128), QByteArray(128, '\0'));
    YqPrivateSharedMemory again(key);
    // The same user asking twice gets AlreadyExists, not NotOurs: the existing segment is a proper
    // one and can be attached, as the next object does.
    QVERIFY(!again.create(128));
    QCOMPARE(again.error(), YqPrivateSharedMemory::AlreadyExists);
    YqPrivateSharedMemory second(key);
    QVERIFY2(second.attach(), qPrintable(second.errorString()));
    QCOMPARE(second.size(), 128);
    // Written before the creator detaches and read afterwards by the second object: the segment
    // lives on until its last user leaves, whoever made it.
    static_cast<char*>(first.data())[5] = 'y';
    QVERIFY(first.detach());
    QCOMPARE(static_cast<const char*>(second.constData())[5], 'y');
    // The key file has to stay while anyone is attached; it goes with the last detach below.
    QVERIFY(exists(YqLocalIpc::sharedMemoryKeyFile(key)));
    QVERIFY(second.detach());
    QVERIFY(!exists(YqLocalIpc::sharedMemoryKeyFile(key)));
    QVERIFY(!exists(YqLocalIpc::semaphoreKeyFile(key)));
    YqPrivateSharedMemory late(key);
    QVERIFY(!late.attach());
    QCOMPARE(late.error(), YqPrivateSharedMemory::NotFound);
}

void TestLocalIpc::privateRuntimeDir_data()
{
    // What stands at "<temp>/yq-<uid>" before the program asks, when the runtime folder is unfit.
    QTest::addColumn<QString>("squat"); // "none", "open" (0733), "link" (to a folder), "file", "other" (another uid's)
    QTest::addColumn<QString>("cacheSquat"); // the same, at "<cache>/yq-<uid>"
    QTest::addColumn<QString>("expected"); // "temp", "cache", "" none
    QTest::newRow("nothing there: made in the temporary folder") << "none" << "none" << "temp";
    QTest::newRow("a folder open to others: the cache's") << "open" << "none" << "cache";
    QTest::newRow("a link: the cache's") << "link" << "none" << "cache";
    QTest::newRow("a plain file: the cache's") << "file" << "none" << "cache";
    QTest::newRow("another user's folder: the cache's") << "other" << "none" << "cache";
    QTest::newRow("the cache's taken too: none") << "open" << "link" << "";
}

// Previously a folder that another user made first at the temporary folder's name switched the
// single-instance socket off.
void TestLocalIpc::privateRuntimeDir()
{
    QFETCH(QString, squat);
    QFETCH(QString, cacheSquat);
    QFETCH(QString, expected);
    // Giving a folder to another uid takes root. The skip comes before the environment is touched,
    // so there is nothing to restore.
    if (squat == QLatin1String("other") && ::geteuid() != 0)
        QSKIP("a folder of another uid can only be made as root here; the open and link rows cover the check");
    // The variables belong to the whole process, so they are put back at the end for the rows that
    // follow.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir runtime;
    QTemporaryDir temp;
    QTemporaryDir cache;
    QTemporaryDir elsewhere;
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path() + QStringLiteral("/cache")));
    const QString name = QStringLiteral("/yq-%1").arg(YqLocalIpc::ownUid());
    // Puts the wanted obstacle at the path; "none" matches no branch and leaves the path free.
    const auto place = [&](const QString& how, const QString& path) {
        const QByteArray native = QFile::encodeName(path);
        if (how == QLatin1String("open")) {
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
            // mkdir's mode is cut by the umask (0733 under 022 would become 0711), so chmod sets
            // the exact bits.
            QCOMPARE(::chmod(native.constData(), 0733), 0);
        } else if (how == QLatin1String("link")) {
            // The target is a private folder of this user, so a check that followed the link would
            // accept it.
            QCOMPARE(::symlink(QFile::encodeName(elsewhere.path()).constData(), native.constData()), 0);
        } else if (how == QLatin1String("file")) {
            touch(path);
        } else if (how == QLatin1String("other")) {
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
            QCOMPARE(::chown(native.constData(), YqOtherUser::uid(), YqOtherUser::uid()), 0);
        }
    };
    place(squat, temp.path() + name);
    QVERIFY(QDir().mkpath(cache.path() + QStringLiteral("/cache")));
    place(cacheSquat, cache.path() + QStringLiteral("/cache") + name);

    // A runtime folder of this user's, closed to others, comes first whatever the rest.
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCOMPARE(YqLocalIpc::privateRuntimeDir(), runtime.path());
    // One others may enter is passed over, as is none at all.
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
    // Two rounds, first with the unfit runtime folder and then with the variable unset, must give
    // the same answer. In the second round the folder made by the first already exists, so its
    // reuse is covered too.
    for (const bool set : {true, false}) {
        if (!set)
            qunsetenv("XDG_RUNTIME_DIR");
        QString error;
        const QString dir = YqLocalIpc::privateRuntimeDir(&error);
        const QString want = expected == QLatin1String("temp")    ? temp.path() + name
                             : expected == QLatin1String("cache") ? cache.path() + QStringLiteral("/cache") + name
                                                                  : QString();
        QCOMPARE(dir, want);
        if (want.isEmpty()) {
            // With no place left, the message has to name both the temporary and the cache
            // location.
            QVERIFY2(error.contains(temp.path() + name) && error.contains(cache.path()), qPrintable(error));
        } else {
            QVERIFY(YqLocalIpc::isPrivateDir(dir));
            QVERIFY(QFileInfo(dir).isDir() && !QFileInfo(dir).isSymLink());
            // Qt's permission flags use one hex digit per class, so 0x0077 covers group and
            // others; none of those bits may be set.
            QCOMPARE(QFileInfo(dir).permissions() & 0x0077, QFile::Permissions());
        }
    }
    // The folder a link pointed at was left alone.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTemp);
    qputenv("XDG_CACHE_HOME", savedCache);
}

QTEST_GUILESS_MAIN(TestLocalIpc)
#include "tst_localipc.moc"
