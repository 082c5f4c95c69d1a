#pragma once

#include "CuteIPCInterface.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// Starts the server program (path in YQ_OBS_SERVER) with a window number, in a temporary working
// folder (its ./log), and connects to its socket (socketPath()).
class YqTestObsServerProcess
{
public:
    YqTestObsServerProcess();
    ~YqTestObsServerProcess();

    bool start(int windowNumber, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    QString errorText() const { return m_error; }
    // Where a server this process starts for `windowNumber` listens.
    static QString socketPath(int windowNumber);
    QString folder() const { return m_work.path(); }
    QString filePath(const QString &name) const { return m_work.filePath(name); }
    QByteArray logText() const;
    // Whether the server's log, from byte `from` on, says it ended a muxer that hung at a stop.
    // The dependency's muxer now and then never finishes its file: what it held is lost.
    bool endedAHungMuxer(qsizetype from = 0) const;

    // 12346 when the call itself failed.
    int callInt(const char *method, QGenericArgument argument = QGenericArgument());
    int startPush(int width, int height, int bitrate, const QString &microDev, int winid, const QString &url);
    QString status();
    CuteIPCInterface &ipc() { return m_ipc; }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_work;
    QProcess m_process;
    CuteIPCInterface m_ipc;
    QString m_name;
    QString m_error;
};

// Runs the event loop for a while.
void yqSpinEvents(int ms);
