/*
 * Looks up processes by scanning /proc and removes System V shared-memory segments that belong to
 * given recorder channels. killShareMemoryById() builds the two segment names of this process and
 * hands them to killShareMemoryByKeys(). That function turns each name into its System V key,
 * looks the keys up in the kernel's segment listing and removes the matches by id. Names without a
 * key file drop out at the first step, so the listing isn't even opened when none is left.
 */
#include "RecordProcessUtils.h"

#include "RecordChannelLog.h"
#include "RecordChannelSegment.h"
#include "YqLocalIpc.h"
#include "YqPrivateSharedMemory.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPair>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

bool isExeRunning(const QString&)
{
    return true;
}

qint64 currentProcessId()
{
    return qint64(::getpid());
}

bool checkProcessRunning(const QString& name, QList<quint64>& pids)
{
    if (name.isEmpty())
        return false;
    const QByteArray needle = name.toUtf8();
    QDir proc(QStringLiteral("/proc"));
    QList<quint64> ids;
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const quint64 pid = entry.toULongLong(&numeric);
        if (numeric)
            ids.append(pid);
    }
    // Directory entries come sorted as text, with "10" before "9"; the numeric sort makes the
    // lowest matching process id win.
    std::sort(ids.begin(), ids.end());
    for (quint64 pid : ids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue; // gone meanwhile, or not ours to read
        QByteArray line = cmdline.read(64 * 1024);
        // The kernel separates the arguments with NUL bytes. With spaces instead, a name such as
        // "app --record" can match across two arguments.
        line.replace('\0', ' ');
        if (line.contains(needle)) {
            pids.append(pid);
            return true;
        }
    }
    return false;
}

namespace {
// The System V key the shared-memory facility derives from a segment name; -1 when no
// segment of that name was made on this machine.
key_t systemVKey(const QString& name)
{
    const QString keyFile = YqLocalIpc::sharedMemoryKeyFile(name);
    if (!QFile::exists(keyFile))
        return key_t(-1);
    // ftok() mixes the file's inode and device with 'Q', so a key file deleted and made again can
    // give another key. It also returns -1 on failure, which callers treat like a missing file.
    return ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
}
} // namespace

int killShareMemoryByKeys(const QStringList& names)
{
    QHash<key_t, QString> keys;
    for (const QString& name : names) {
        const key_t key = systemVKey(name);
        if (key != key_t(-1))
            keys.insert(key, name);
    }
    if (keys.isEmpty())
        return 0;
    QFile listing(QStringLiteral("/proc/sysvipc/shm"));
    qCInfo(lcRecordChannel) << "in killShareMemoryById, listing:" << listing.fileName();
    if (!listing.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcRecordChannel) << "in killShareMemoryById, the listing can't be read:" << listing.errorString();
        return 0;
    }
    // Matches are collected first and removed after the loop, so the listing doesn't change while
    // it is being read.
    QList<QPair<int, key_t>> ids;
    listing.readLine(); // column heads
    while (!listing.atEnd()) {
        // Collapsing the column padding makes the split reliable: "   1234     5  600" gives key
        // 1234 in field 0 and segment id 5 in field 1.
        const QByteArray line = listing.readLine(1024).simplified();
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        bool keyOk = false;
        bool idOk = false;
        const qint64 key = fields.at(0).toLongLong(&keyOk);
        const int id = fields.at(1).toInt(&idOk);
        if (keyOk && idOk && keys.contains(key_t(key))) {
            qCInfo(lcRecordChannel) << "in killShareMemoryById, share_mem_pids:" << id << line;
            ids.append({id, key_t(key)});
        }
    }
    int removed = 0;
    for (const auto& entry : qAsConst(ids)) {
        const int id = entry.first;
        if (::shmctl(id, IPC_RMID, nullptr) == 0) {
            // This runs only after a successful removal: while the key file exists, a later call
            // can still derive the key and try again.
            ++removed;
            // Its key files and lock go too, so that nothing of the old channel stays behind.
            YqPrivateSharedMemory::removeKeyFiles(keys.value(entry.second), int(entry.second));
            qCInfo(lcRecordChannel) << "in killShareMemoryById, removed segment" << id;
        } else {
            qCWarning(lcRecordChannel) << "in killShareMemoryById, removing segment" << id << "failed, errno is:" << errno;
        }
    }
    return removed;
}

void killShareMemoryById()
{
    // A channel this process has open at the moment carries the same two names, so its segments
    // would be marked for removal as well.
    const qint64 pid = currentProcessId();
    killShareMemoryByKeys({RecordChannelSegment::key(RecordChannelSegment::kClientWriteBase, pid),
                           RecordChannelSegment::key(RecordChannelSegment::kRecorderWriteBase, pid)});
}
