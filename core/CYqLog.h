#pragma once

#include "yqyavcore_global.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

// The message handler of the whole process: one line per message to standard error and, once
// CYqLog exists, to this run's log file. Safe to call from any thread.
YQYAVCORE_EXPORT void YqMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Formats one record, without its line end; empty when the message is filtered out.
YQYAVCORE_EXPORT QString YqFormatLogRecord(QtMsgType type, const QMessageLogContext& context,
                                           const QString& message, const QDateTime& time);

// Names and opens this run's log file and installs the handler.
class YQYAVCORE_EXPORT CYqLog : public QObject
{
    Q_OBJECT
public:
    static CYqLog* instance();

    void initLog();
    void initializeExceptionHandler();
    QString getLogFileName() const;
    void usedYqBreakpad();

    // What initializeExceptionHandler starts in production; replaceable for tests.
    static void setCrashCatcherStarter(std::function<void()> starter);

private:
    CYqLog();
    ~CYqLog() override;
    Q_DISABLE_COPY(CYqLog)

    QString m_logFileName;
};
