/*
 * Fills files with random bytes, computes digests to compare with stored objects, and records
 * analytics events behind a mutex for the tests to query.
 */
#pragma once

// Shared by the upload tests: the core pointed at a local API server, random files, digests,
// and an analytics recorder.

#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "YqUploadSeams.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QString>
#include <QVariantMap>

namespace UploadTestSupport {

inline bool writeRandomFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block(256 * 1024, Qt::Uninitialized);
    // Each block gets new random data and the last is cut short: 300 KiB is written as 256 KiB and
    // 44 KiB.
    for (qint64 left = size; left > 0; left -= block.size()) {
        for (int i = 0; i < block.size(); i += 4)
            *reinterpret_cast<quint32*>(block.data() + i) = QRandomGenerator::global()->generate();
        if (file.write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return false;
    }
    return true;
}

inline QString md5Of(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

struct TrackedEvent
{
    QString id;
    QVariantMap params;
    QString largeType;
};

class EventRecorder
{
public:
    void install()
    {
        // The sink keeps a pointer to this recorder, which must therefore outlive the events sent.
        YqUploadSeams::setEventSink([this](const QString& id, const QVariantMap& params, const QString& largeType) {
            QMutexLocker lock(&m_mutex);
            m_events.append({id, params, largeType});
        });
    }
    QList<TrackedEvent> events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    QStringList ids() const
    {
        QStringList list;
        // Takes no lock here: events() locks and returns a copy, and the mutex is not recursive.
        for (const TrackedEvent& event : events())
            list << event.id;
        return list;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_events.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<TrackedEvent> m_events;
};

} // namespace UploadTestSupport
