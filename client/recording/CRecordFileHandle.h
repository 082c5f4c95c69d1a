#pragma once
// Start-up purge of old local recordings and log files. Made on the GUI thread (reads the
// keep-days setting there), then handle() runs once on a thread of its own and touches only
// the file system.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

class CRecordFileHandle : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultKeepDays = 15;

    // Reads the user settings file named by the core.
    explicit CRecordFileHandle(QObject* parent = nullptr);
    CRecordFileHandle(const QString& userInfoFilePath, QObject* parent);
    ~CRecordFileHandle() override;

    // Reads user_data/deleteLogDays; writes the value in use when the key is missing.
    void getDaysConfig();
    int keepDays() const { return m_keepDays; }
    // 0 keeps only today's items. A keep-days that is not a whole number, or is negative, means
    // the default: a bad value never deletes everything.
    static int keepDaysFrom(const QVariant& stored);

    void handle();
    void delete15daysLogFiles();
    void delete15daysRecordFiles();
    // Deletes the files directly inside `path` stamped more than `days` calendar days before
    // `now`; hidden files and folders stay.
    static void deleteFiles(const QString& path, int days, const QDateTime& now = QDateTime::currentDateTime());

    // Folders and time used by handle(); default: the core's data folder (the user's, where the
    // log folders are), the local record folder and the current time.
    void setFolders(const QString& dataDir, const QString& recordDir);
    void setNow(const QDateTime& now) { m_now = now; }

private:
    QDateTime now() const;

    QString m_userInfoFilePath;
    int m_keepDays = kDefaultKeepDays;
    QString m_dataDir;
    QString m_recordDir;
    QDateTime m_now;
};
