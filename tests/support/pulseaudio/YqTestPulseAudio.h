#pragma once
// A private PulseAudio server: its own folder under /tmp (short, for the socket path) with a
// 0700 runtime folder, a socket only this user can reach, the modules the test names (null sinks
// and sources), no other module. Clients reach it through PULSE_SERVER.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class YqTestPulseAudio
{
public:
    /// @p modules: module lines, e.g. "module-null-sink sink_name=yq_sink".
    explicit YqTestPulseAudio(QStringList modules);
    ~YqTestPulseAudio();
    YqTestPulseAudio(const YqTestPulseAudio&) = delete;
    YqTestPulseAudio& operator=(const YqTestPulseAudio&) = delete;

    /// Starts the server and waits for its socket; false with errorText() when it can't.
    bool start();
    void stop();
    /// Ends the server at once (SIGKILL), as a crash would.
    void kill();
    bool isRunning() const;
    qint64 processId() const { return m_server.processId(); }
    QString errorText() const { return m_error; }
    /// The end of the server's own log.
    QString logText() const;

    /// "unix:<socket>".
    QString serverAddress() const;
    /// The system environment with PULSE_SERVER, XDG_RUNTIME_DIR and HOME of this server.
    QProcessEnvironment environment() const;
    /// Points this process's own PulseAudio clients at the server (PULSE_SERVER).
    void applyToThisProcess() const;
    /// Runs a client tool (pactl, paplay, parec …) against the server; its standard output.
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr, int timeoutMs = 10000);

    /// A 16-bit stereo 48 kHz WAV file of a sine (for paplay).
    static bool writeTone(const QString& path, double frequency, double seconds);
    /// Where a tone sounds in mono float samples (as parec --format=float32le --channels=1 writes
    /// them): its length in seconds, frequency (zero crossings, the median of 50 ms blocks that
    /// sound throughout) and RMS level; all 0 in silence.
    struct Tone
    {
        double seconds = 0;
        double frequency = 0;
        double level = 0;
    };
    static Tone findTone(const QByteArray& samples, int rate = 48000);
    /// Records @p source (mono float at 48 kHz, parec) while paplay runs with @p playArguments;
    /// @p played runs once paplay has ended, before the recording stops. The samples; empty with
    /// errorText() when a tool failed.
    QByteArray recordWhilePlaying(const QString& source, const QStringList& playArguments,
                                  const std::function<void()>& played = nullptr);

private:
    QStringList m_modules;
    QTemporaryDir m_dir{QStringLiteral("/tmp/yqpulse-XXXXXX")};
    QProcess m_server;
    QString m_error;
};
