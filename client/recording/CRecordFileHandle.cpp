/*
 * Deletes expired log files one by one and expired folders of recordings whole, by comparing
 * calendar days with a keep-days number. The constructor settles that number from the user's
 * settings file, and handle() then runs the log pass followed by the recording pass. Both passes
 * read the folder and time overrides, so setFolders() and setNow() have to come before handle(). A
 * missing folder is simply nothing to purge.
 */
#include "CRecordFileHandle.h"

#include "CYqYavCore.h"
#include "YavClientGlobal.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kDaysKey = QStringLiteral("user_data/deleteLogDays");

// Calendar days from the stamp to now; an unknown stamp counts as today.
qint64 ageDays(const QDateTime& stamp, const QDateTime& now)
{
    // daysTo() counts date changes, not 24-hour spans: from 23:59 to 00:01 the next day is 1. A
    // stamp in the future gives a negative age, so such an item is kept.
    return stamp.isValid() ? stamp.daysTo(now) : 0;
}

// Linux file systems don't always keep a birth time: the last change stands in for it.
QDateTime folderStamp(const QFileInfo& info)
{
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.lastModified();
}
} // namespace

CRecordFileHandle::CRecordFileHandle(QObject* parent)
    : CRecordFileHandle(CYqYavCore::instance()->getUserInfoFilePath(), parent)
{
}

CRecordFileHandle::CRecordFileHandle(const QString& userInfoFilePath, QObject* parent)
    : QObject(parent)
    , m_userInfoFilePath(userInfoFilePath)
{
    qInfo() << "==enter CRecordFileHandle";
    getDaysConfig();
}

CRecordFileHandle::~CRecordFileHandle()
{
    qInfo() << "==quit CRecordFileHandle";
}

int CRecordFileHandle::keepDaysFrom(const QVariant& stored)
{
    bool ok = false;
    // toInt() also fails on an empty text, on "7.5" and on a number too large for an int, so these
    // give 15, as "-1" does; "0" and " 7 " pass as 0 and 7.
    const int days = stored.toString().trimmed().toInt(&ok);
    return ok && days >= 0 ? days : kDefaultKeepDays;
}

void CRecordFileHandle::getDaysConfig()
{
    QSettings settings(m_userInfoFilePath, QSettings::IniFormat);
    if (!settings.contains(kDaysKey)) {
        m_keepDays = kDefaultKeepDays;
        settings.setValue(kDaysKey, m_keepDays);
        return;
    }
    const QVariant stored = settings.value(kDaysKey);
    m_keepDays = keepDaysFrom(stored);
    // The fallback and a genuine 15 look the same in m_keepDays, so the stored text decides
    // whether to warn: "abc" warns, "15" doesn't.
    if (m_keepDays == kDefaultKeepDays && stored.toString().trimmed() != QString::number(kDefaultKeepDays))
        qWarning() << "record purge: keep-days" << stored.toString() << "is not a number of days (0 or more); keeping"
                   << kDefaultKeepDays << "days";
}

void CRecordFileHandle::setFolders(const QString& dataDir, const QString& recordDir)
{
    m_dataDir = dataDir;
    m_recordDir = recordDir;
}

QDateTime CRecordFileHandle::now() const
{
    return m_now.isValid() ? m_now : QDateTime::currentDateTime();
}

void CRecordFileHandle::handle()
{
    delete15daysLogFiles();
    delete15daysRecordFiles();
}

void CRecordFileHandle::deleteFiles(const QString& path, int days, const QDateTime& now)
{
    qInfo() << "record purge: folder" << path;
    QDir dir(path);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || entry.isHidden())
            continue;
        // Strictly greater: with 15 days to keep, a file last changed on the 1st stays through the
        // 16th and goes on the 17th.
        if (ageDays(entry.lastModified(), now) > days)
            QFile::remove(entry.absoluteFilePath());
    }
}

void CRecordFileHandle::delete15daysLogFiles()
{
    // On Linux the bundle's resource folder is the user's data folder: the client's per-run logs
    // and the recorder's logs in "logs", crash reports in "logs/crashes", and in "log" the frame
    // recorder plug-in's log and the push-and-record server's (its "./log" in that folder).
    const QString data = m_dataDir.isEmpty() ? CYqYavCore::instance()->getDataPath() : m_dataDir;
    const QString logs = QDir::cleanPath(data + QStringLiteral("/logs"));
    const QString crashes = logs + QStringLiteral("/crashes");
    // Taken once, so that a pass running over midnight judges every folder by the same date.
    const QDateTime at = now();
    for (const QString& path : {logs, logs + QStringLiteral("/bak"), crashes, crashes + QStringLiteral("/bak"),
                                QDir::cleanPath(data + QStringLiteral("/log"))})
        deleteFiles(path, m_keepDays, at);
}

void CRecordFileHandle::delete15daysRecordFiles()
{
    const QString recordDir = m_recordDir.isEmpty() ? YavClientGlobal::getLocalRecordDir() : m_recordDir;
    QDir dir(recordDir);
    const QDateTime at = now();
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& folder : folders) {
        if (!folder.isDir() || folder.isHidden())
            continue;
        // The folder's own stamp decides for its whole tree: where a birth time is known, newer
        // files inside don't save it.
        if (ageDays(folderStamp(folder), at) > m_keepDays) {
            qInfo() << "record purge: removing" << QDir::toNativeSeparators(folder.absoluteFilePath());
            QDir(folder.absoluteFilePath()).removeRecursively();
        }
    }
}
