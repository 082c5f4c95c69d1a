#pragma once
// A full disk under the push server: while this lives, the processes started (the server and its
// muxer) take the disk-full library (YQ_DISKFULL_PRELOAD) for a folder, whose disk fills up at
// fill() and has room again at makeRoom() or at the end.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace classroomtest {

class ServerDiskFull
{
public:
    explicit ServerDiskFull(const QString& folder)
    {
        const QString preload = qEnvironmentVariable("YQ_DISKFULL_PRELOAD");
        if (!m_flagFolder.isValid() || !QDir().mkpath(folder)) {
            m_error = QStringLiteral("no folder for the flag or the recording");
            return;
        }
        if (!QFileInfo::exists(preload)) {
            m_error = QStringLiteral("the disk-full library was not built");
            return;
        }
        m_flag = m_flagFolder.filePath(QStringLiteral("full"));
        m_asan = qgetenv("ASAN_OPTIONS");
        qputenv("LD_PRELOAD", preload.toLocal8Bit());
        qputenv("YQ_TEST_DISK_FULL_DIR", QDir(folder).canonicalPath().toLocal8Bit());
        qputenv("YQ_TEST_DISK_FULL_FLAG", m_flag.toLocal8Bit());
        if (!m_asan.isEmpty())
            qputenv("ASAN_OPTIONS", m_asan + ":verify_asan_link_order=0");
    }
    ~ServerDiskFull()
    {
        if (m_flag.isEmpty())
            return;
        qunsetenv("LD_PRELOAD");
        qunsetenv("YQ_TEST_DISK_FULL_DIR");
        qunsetenv("YQ_TEST_DISK_FULL_FLAG");
        if (!m_asan.isEmpty())
            qputenv("ASAN_OPTIONS", m_asan);
        makeRoom();
    }
    ServerDiskFull(const ServerDiskFull&) = delete;
    ServerDiskFull& operator=(const ServerDiskFull&) = delete;

    // Empty when the library is in place, else why not.
    QString error() const { return m_error; }

    // The disk takes `room` bytes more. Whole at once: a process that reads the flag reads its room.
    bool fill(qint64 room)
    {
        QFile full(m_flag + QStringLiteral(".part"));
        if (!full.open(QIODevice::WriteOnly) || full.write(QByteArray::number(room)) < 0)
            return false;
        full.close();
        return full.rename(m_flag);
    }
    // The disk takes writes again (also those of programs the test runs meanwhile, as ffprobe).
    void makeRoom() { QFile::remove(m_flag); }

private:
    QTemporaryDir m_flagFolder;
    QString m_flag;
    QByteArray m_asan;
    QString m_error;
};

} // namespace classroomtest
