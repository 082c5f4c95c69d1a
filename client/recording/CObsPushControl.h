#pragma once
// The client side of the lesson's live push and local recording through the push and record
// server, and the AI-lesson recording with its record.ini. The live push is not started here yet
// (a start reports failure at once and says so in the log). GUI thread only, but for
// getUrlHost and getAiRecordFileTime.
#include "PingResultData.h"

#include <QObject>
#include <QString>

class CObsPushControl : public QObject
{
    Q_OBJECT
public:
    static CObsPushControl* instance();

    void startObsPush();
    void stopObsPush();
    bool isPushing() const { return m_pushing; }
    void obsStartSuccess();
    // The text between the first "://" and the next "/"; empty when either is missing.
    static QString getUrlHost(const QString& url);
    // Writes the core's best push address: the push address sent straight to the ping result's
    // host, in the form the live supplier expects. Unchanged unless the result answered (status 2)
    // with a non-negative delay and a host.
    void parseBestLivePushUrl(const PingResultData& best);
    void checkAiStartTime(qint64 serverMs);
    void checkAiStopTime(qint64 serverMs);
    // The recording's start and end on the server's clock; false (outputs unchanged) when the
    // file does not exist. Any thread.
    static bool getAiRecordFileTime(const QString& file, const QString& iniFile, qint64& start, qint64& end);
    void startAiLessonRecord();
    void stopAiLessonRecord();

signals:
    void sigObsPushResult(bool started);

private:
    CObsPushControl() = default;
    void writeAiOffset(const char* key, qint64 serverMs);
    struct RecordCheckTexts {
        const char* start;
        const char* success;
        const char* failed;
    };
    // Tracks whether `path` exists: "videoRecordStart", then "videoRecordSuccess" or
    // "videoLocalFailedMessage", typed with `contentType`.
    static void recordCheck(const QString& path, int contentType, const RecordCheckTexts& texts);

    bool m_pushing = false;
    // The current AI-lesson recording; empty until a start sets them.
    QString m_strAiRecordDir;
    QString m_strAiRecordFileName;
    QString m_strAiRecordFilePath;
};
