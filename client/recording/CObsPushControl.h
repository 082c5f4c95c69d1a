#pragma once
// The client side of the lesson's live push and local recording through the push and record
// server. Least form: the push is not started here yet (a start reports failure at once and says
// so in the log); the push-address choice and the end of an AI-lesson recording are done.
// GUI thread only.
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
    // Puts the host of the chosen ping result into the stored push address; unchanged unless the
    // result answered (status 2) with a non-negative delay and a host.
    void parseBestLivePushUrl(const PingResultData& best);
    void checkAiStartTime(qint64 serverMs);
    void checkAiStopTime(qint64 serverMs);
    // False when the file's time range is not known.
    bool getAiRecordFileTime(const QString& file, const QString& iniFile, qint64& start, qint64& end);
    void startAiLessonRecord();
    void stopAiLessonRecord();

signals:
    void sigObsPushResult(bool started);

private:
    CObsPushControl() = default;
    bool m_pushing = false;
};
