// A push server stand-in for the client's tests: the server's remote API on the server's name
// (the first argument and the client's pid), answering as YQ_OBS_STUB scripts ("method=code", "method=hang", "method=slow" (0 after 2 s),
// "method=late" (0 after 5 s, as a loaded machine may answer), "method=crash", "yqGetStatus=huge" or "=garbage", "yqStartRecording=file", comma-separated;
// everything else answers 0).
// Each call is appended as a line to the file YQ_OBS_STUB_LOG.
#include "CuteIPCService.h"
#include "YqLocalIpc.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <cstdlib>

#include <unistd.h>

class ObsStub : public CuteIPCService
{
    Q_OBJECT
public:
    ObsStub()
    {
        for (const QString& rule : qEnvironmentVariable("YQ_OBS_STUB").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList parts = rule.split(QLatin1Char('='));
            m_script.insert(parts.value(0), parts.value(1));
        }
    }

    Q_INVOKABLE void yqObsExit()
    {
        note(QStringLiteral("yqObsExit"));
        std::exit(0);
    }
    Q_INVOKABLE int yqStartPush(int width, int height, int bitrate, QString microDev, QString speakerDev, int winid,
                                QString pushUrl = QString())
    {
        return answer(QStringLiteral("yqStartPush %1 %2 %3 %4 %5 %6 %7")
                          .arg(width).arg(height).arg(bitrate).arg(microDev, speakerDev).arg(winid).arg(pushUrl));
    }
    Q_INVOKABLE int yqStartRecording(QString path)
    {
        // "yqStartRecording=file": the recording's file is made, as the server does.
        if (script(QStringLiteral("yqStartRecording")) == QLatin1String("file")) {
            note(QStringLiteral("yqStartRecording ") + path);
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? 0 : -1;
        }
        return answer(QStringLiteral("yqStartRecording ") + path);
    }
    Q_INVOKABLE int yqGetObsPushStatus() { return answer(QStringLiteral("yqGetObsPushStatus")); }
    Q_INVOKABLE QString yqGetStatus()
    {
        const QString how = script(QStringLiteral("yqGetStatus"));
        answer(QStringLiteral("yqGetStatus"));
        if (how == QLatin1String("huge"))
            return QString(1 << 20, QLatin1Char('x'));
        if (how == QLatin1String("garbage"))
            return QString::fromUtf8("\x01\xe2\x80\x8f;;:%%\n");
        if (how == QLatin1String("empty"))
            return QString();
        return QStringLiteral("totalBytes:1M; totalFrames:30; droppedFrames:0");
    }
    Q_INVOKABLE int yqStopRecording() { return answer(QStringLiteral("yqStopRecording")); }
    Q_INVOKABLE int yqPauseRecording() { return answer(QStringLiteral("yqPauseRecording")); }
    Q_INVOKABLE int yqResumeRecording() { return answer(QStringLiteral("yqResumeRecording")); }
    Q_INVOKABLE int yqStopPush() { return answer(QStringLiteral("yqStopPush")); }

private:
    QString script(const QString& method) const { return m_script.value(method); }

    void note(const QString& line)
    {
        QFile log(qEnvironmentVariable("YQ_OBS_STUB_LOG"));
        if (log.open(QIODevice::Append))
            log.write(line.toUtf8() + '\n');
    }

    int answer(const QString& call)
    {
        note(call);
        const QString how = script(call.section(QLatin1Char(' '), 0, 0));
        if (how == QLatin1String("crash"))
            std::abort();
        if (how == QLatin1String("slow")) {
            QThread::sleep(2);
            return 0;
        }
        if (how == QLatin1String("late")) {
            QThread::sleep(5);
            return 0;
        }
        if (how == QLatin1String("hang")) {
            QThread::sleep(3600);
            return 0;
        }
        bool number = false;
        const int code = how.toInt(&number);
        return number ? code : 0;
    }

    QHash<QString, QString> m_script;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ObsStub stub;
    // The server's name: in the user's own folder, after the window and the client.
    const pid_t parent = getppid();
    if (!stub.listen(YqLocalIpc::privateSocketPath(QStringLiteral("YavClient%1-%2")
                                                       .arg(QString::fromLocal8Bit(argc > 1 ? argv[1] : "0"))
                                                       .arg(qint64(parent)))))
        return 1;
    // A test that died leaves no stand-in behind.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [parent] {
        if (getppid() != parent)
            std::exit(0);
    });
    watch.start(500);
    return app.exec();
}

#include "obsstub.moc"
