/*
 * Holds the replaceable settings of the uploads in file-level variables and falls back on a
 * default where no sink or record folder was set. One mutex guards the sinks, the record folder
 * and the storage configuration; a second guards the log file, so writing a log line does not wait
 * for a settings call. Readers take a copy under the lock and work on that copy.
 */
#include "YqUploadSeams.h"

#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace YqUploadSeams {

namespace {
QMutex g_mutex;
EventSink g_eventSink;
ToastSink g_toastSink;
QString g_recordDir;
YqOss::ClientConfiguration g_conf;

QMutex g_logMutex;
QFile* g_storageLog = nullptr;

// Stays installed as the storage client's callback after closeStorageLog, so a line can arrive
// when there is no file; it is then dropped. The flush after each line hands it to the system at
// once, so it outlives a crash of the process.
void writeStorageLog(YqOss::LogLevel level, const std::string& message)
{
    if (level == YqOss::LogLevel::Off)
        return;
    QMutexLocker lock(&g_logMutex);
    if (g_storageLog && g_storageLog->isOpen()) {
        g_storageLog->write(QByteArray::fromStdString(message) + "\r\n");
        g_storageLog->flush();
    }
}
} // namespace

void setEventSink(EventSink sink)
{
    QMutexLocker lock(&g_mutex);
    g_eventSink = std::move(sink);
}

void trackEvent(const QString& eventId, const QVariantMap& params, const QString& largeType)
{
    EventSink sink;
    {
        // The sink is copied under the lock and called after it is released: the mutex is not
        // recursive, so a sink that itself called into these settings would otherwise block for
        // good.
        QMutexLocker lock(&g_mutex);
        sink = g_eventSink;
    }
    if (sink) {
        sink(eventId, params, largeType);
        return;
    }
    if (params.isEmpty()) {
        YqTrackAgent::instance()->onEventTriger4NormalType(eventId, largeType);
        return;
    }
    QMap<QString, QString> texts;
    // The agent is given texts, so each value is converted: the number 42 becomes "42".
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, texts, largeType);
}

QString localRecordDir()
{
    QMutexLocker lock(&g_mutex);
    if (!g_recordDir.isEmpty())
        return g_recordDir;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/yavel_record_files");
}

void setLocalRecordDir(const QString& dir)
{
    QMutexLocker lock(&g_mutex);
    g_recordDir = dir;
}

bool aiRecordFileTime(const QString& file, const QString& ini, qint64& start, qint64& end)
{
    const QFileInfo info(file);
    if (!info.exists())
        return false;
    // Where the file system gives no creation time, the time of the last metadata change stands in
    // for it.
    start = info.birthTime().isValid() ? info.birthTime().toMSecsSinceEpoch() : info.metadataChangeTime().toMSecsSinceEpoch();
    end = info.lastModified().toMSecsSinceEpoch();
    if (!ini.isEmpty()) {
        QSettings settings(ini, QSettings::IniFormat);
        // The group is named by the file name with its extension but without its folder. A missing
        // offset leaves its time as it is; a start of 10000 with an offset of 250 becomes 10250.
        settings.beginGroup(info.fileName());
        if (settings.contains(QStringLiteral("offset_start_time")))
            start += settings.value(QStringLiteral("offset_start_time")).toLongLong();
        if (settings.contains(QStringLiteral("offset_end_time")))
            end += settings.value(QStringLiteral("offset_end_time")).toLongLong();
        settings.endGroup();
    }
    qDebug() << "==getAiRecordFileTime" << start << end;
    return true;
}

void setToastSink(ToastSink sink)
{
    QMutexLocker lock(&g_mutex);
    g_toastSink = std::move(sink);
}

void showToast(const QString& text, QWidget* parent)
{
    ToastSink sink;
    {
        QMutexLocker lock(&g_mutex);
        sink = g_toastSink;
    }
    if (sink) {
        sink(text, parent);
        return;
    }
    // The default toast is shown only over a widget; without one the message is dropped. A sink
    // that was set is called even with a null parent.
    if (parent)
        CToastMessage::showMessage(text, CToastMessage::TipError, parent, 3000, QString());
}

YqOss::ClientConfiguration storageConfiguration()
{
    QMutexLocker lock(&g_mutex);
    return g_conf;
}

void setStorageConfiguration(const YqOss::ClientConfiguration& conf)
{
    QMutexLocker lock(&g_mutex);
    g_conf = conf;
}

void openStorageLog(const QString& prefix)
{
    QMutexLocker lock(&g_logMutex);
    // Once a log exists, further calls change nothing, whatever their prefix, until
    // closeStorageLog has removed it.
    if (g_storageLog)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    const QString dir = core->getDataPath() + QStringLiteral("/logs");
    QDir().mkpath(dir);
    g_storageLog = new QFile(dir + QLatin1Char('/') + prefix + core->appConfig.startTime + core->getClientLoginShortType()
                             + QStringLiteral(".log"));
    if (!g_storageLog->open(QIODevice::ReadWrite | QIODevice::Append))
        qWarning() << "storage log cannot be opened";
    YqOss::SetLogLevel(YqOss::LogLevel::Debug);
    YqOss::SetLogCallback(writeStorageLog);
}

void closeStorageLog()
{
    QMutexLocker lock(&g_logMutex);
    delete g_storageLog;
    g_storageLog = nullptr;
}

QString baseNameOf(const QString& path)
{
    // "/a/clip.mp4" splits into "", "a", "clip" and "mp4", and the last part but one is "clip". A
    // text without any separator is a single part and gives an empty string.
    const QStringList sections = path.split(QRegularExpression(QStringLiteral("[\\\\/.]")));
    return sections.size() >= 2 ? sections.at(sections.size() - 2) : QString();
}

QString publicUrl(const QString& bucket, const QString& endpoint, const QString& key)
{
    QString host = endpoint;
    const int at = host.lastIndexOf(QLatin1String("https://"));
    if (at >= 0)
        host = host.mid(at + 8);
    return QStringLiteral("https://%1.%2/%3").arg(bucket, host, key);
}

} // namespace YqUploadSeams
