/*
 * Repairs the virtual audio device by running pactl step by step without blocking the caller's
 * thread. repair() finds the program and creates a Repair object, which notes the default sink,
 * lists the sinks, loads the missing ones and restores the default if it moved to one of them.
 * Each step starts from the previous one's successful exit, and the first failure ends the chain.
 * All endings go through finish(), which reports the result and disposes of the object.
 */
#include "YqVirtualAudioDevice.h"

#include <QDebug>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <memory>

namespace YqVirtualAudioDevice {

namespace {

struct Instance
{
    const char* uid;
    const char* description;
};
// As the local run loads them (scripts/run-local.sh).
const Instance kInstances[] = {{"YLPDevice", "YavLoop"}, {"YLPDevice_UISounds", "YavLoop_UISounds"}};
// Applies to each pactl run, not to the whole repair: with both sinks missing and the default to
// restore there are six runs, so up to about 60 seconds.
constexpr int kStepTimeoutMs = 10000;

// One pactl run after another on the context's thread; each step sees the output of the last.
class Repair : public QObject
{
public:
    // Being a child of the context, the object goes away with it, together with its processes;
    // otherwise finish() deletes it.
    Repair(QObject* context, QString pactl, std::function<void(const QString&)> done)
        : QObject(context), m_pactl(std::move(pactl)), m_done(std::move(done))
    {
    }

    void start() { run({QStringLiteral("get-default-sink")}, [this](const QByteArray& out) { gotDefault(out); }); }

private:
    using Next = std::function<void(const QByteArray& output)>;

    // Starts one pactl run and calls next with its output only after a normal exit with code 0.
    // Timeout, failed start and exit each disconnect the process first, so just one of them takes
    // effect.
    void run(const QStringList& arguments, Next next)
    {
        auto* process = new QProcess(this);
        auto* timer = new QTimer(process);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, process, [this, process, arguments] {
            // Killing the process makes it emit finished as well, which without this would end the
            // repair a second time.
            process->disconnect(this);
            process->kill();
            finish(QStringLiteral("pactl %1 did not answer").arg(arguments.join(QLatin1Char(' '))));
        });
        connect(process, &QProcess::errorOccurred, this, [this, process, arguments](QProcess::ProcessError error) {
            // Other errors, such as a crash, are left to the finished handler; a process that
            // failed to start never emits finished.
            if (error != QProcess::FailedToStart)
                return;
            process->disconnect(this);
            finish(QStringLiteral("pactl %1 did not start: %2").arg(arguments.join(QLatin1Char(' ')), process->errorString()));
        });
        connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [this, process, arguments, next](int code, QProcess::ExitStatus status) {
                    process->disconnect(this);
                    process->deleteLater();
                    if (status != QProcess::NormalExit || code != 0) {
                        const QString why = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                        // If pactl wrote nothing to its error stream, the exit code stands in, as
                        // in "pactl list short sinks failed: exit 1".
                        finish(QStringLiteral("pactl %1 failed: %2")
                                   .arg(arguments.join(QLatin1Char(' ')), why.isEmpty() ? QStringLiteral("exit %1").arg(code) : why));
                        return;
                    }
                    next(process->readAllStandardOutput());
                });
        timer->start(kStepTimeoutMs);
        process->start(m_pactl, arguments, QIODevice::ReadOnly);
    }

    void gotDefault(const QByteArray& output)
    {
        // Read before anything is loaded, because loading may change it.
        m_defaultSink = QString::fromUtf8(output).trimmed();
        run({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")},
            [this](const QByteArray& out) { gotSinks(out); });
    }

    void gotSinks(const QByteArray& output)
    {
        QStringList present;
        for (const QByteArray& line : output.split('\n')) {
            // Columns are separated by tabs and the second is the sink's name; the empty piece
            // after the last newline has one column and is skipped.
            const QList<QByteArray> columns = line.split('\t');
            if (columns.size() > 1)
                present << QString::fromUtf8(columns.at(1));
        }
        for (const Instance& instance : kInstances)
            if (!present.contains(QLatin1String(instance.uid)))
                m_missing << instance;
        loadNext();
    }

    // Loads one sink per call and comes back here after each success. If a load fails, the
    // remaining ones are not tried and those already loaded stay.
    void loadNext()
    {
        if (m_missing.isEmpty()) {
            run({QStringLiteral("get-default-sink")}, [this](const QByteArray& out) { gotDefaultAfter(out); });
            return;
        }
        const Instance instance = m_missing.takeFirst();
        qInfo().noquote() << "virtual audio device: loading the null sink" << instance.uid;
        run({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
             QStringLiteral("sink_name=%1").arg(QLatin1String(instance.uid)),
             QStringLiteral("sink_properties=device.description=%1").arg(QLatin1String(instance.description))},
            [this](const QByteArray&) { loadNext(); });
    }

    // A server that moves to new sinks (module-switch-on-connect) would leave the user on a
    // silent one.
    void gotDefaultAfter(const QByteArray& output)
    {
        const QString now = QString::fromUtf8(output).trimmed();
        bool ours = false;
        for (const Instance& instance : kInstances)
            ours = ours || now == QLatin1String(instance.uid);
        // Nothing is restored if the default is a foreign sink, if none was known before, or if
        // the user already had one of these sinks as default. A change from "speakers" to
        // "YLPDevice" is put back.
        if (!ours || m_defaultSink.isEmpty() || now == m_defaultSink) {
            finish(QString());
            return;
        }
        run({QStringLiteral("set-default-sink"), m_defaultSink}, [this](const QByteArray&) { finish(QString()); });
    }

    void finish(const QString& error)
    {
        if (error.isEmpty())
            qInfo().noquote() << "virtual audio device: the null sinks are loaded";
        else
            qWarning().noquote() << "virtual audio device: the repair failed:" << error;
        // Moved to a local because the callback may delete the context and with it this object.
        // The member is cleared explicitly, since a moved-from std::function has an unspecified
        // content.
        const auto done = std::move(m_done);
        m_done = nullptr;
        deleteLater();
        if (done)
            done(error);
    }

    const QString m_pactl;
    std::function<void(const QString&)> m_done;
    QString m_defaultSink;
    QList<Instance> m_missing;
};

} // namespace

bool forcedAbsent()
{
    // An exact, case-sensitive match, read anew at each call; an unset variable gives false.
    return qEnvironmentVariable("YQ_VIRTUAL_AUDIO_DEVICE") == QLatin1String("absent");
}

bool openInstaller(const QString& path)
{
    qWarning().noquote() << "virtual audio device: no installer on this system for" << path;
    return false;
}

void repair(QObject* context, std::function<void(const QString& error)> done)
{
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pactl.isEmpty()) {
        qWarning().noquote() << "virtual audio device: the repair failed: pactl is not installed";
        QPointer<QObject> guard(context);
        // Deferred to the event loop, so that the caller does not get its callback while still
        // inside repair().
        QTimer::singleShot(0, context, [guard, done] {
            if (guard && done)
                done(QStringLiteral("pactl is not installed (Debian package pulseaudio-utils)"));
        });
        return;
    }
    (new Repair(context, pactl, std::move(done)))->start();
}

} // namespace YqVirtualAudioDevice
