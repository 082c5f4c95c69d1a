#include "YqTestPulseAudio.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

YqTestPulseAudio::YqTestPulseAudio(QStringList modules) : m_modules(std::move(modules)) {}

YqTestPulseAudio::~YqTestPulseAudio()
{
    stop();
}

QString YqTestPulseAudio::serverAddress() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native"));
}

QProcessEnvironment YqTestPulseAudio::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("HOME"), m_dir.path());
    environment.insert(QStringLiteral("PULSE_SERVER"), serverAddress());
    return environment;
}

void YqTestPulseAudio::applyToThisProcess() const
{
    qputenv("PULSE_SERVER", serverAddress().toLocal8Bit());
}

bool YqTestPulseAudio::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("pulseaudio missing (Debian package pulseaudio)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no folder for the private PulseAudio");
        return false;
    }
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = m_dir.filePath(QStringLiteral("native"));
    QFile::remove(socket);
    // The socket lies in a 0700 folder: anonymous access is this user's only.
    QStringList arguments{QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                          QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                          QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket};
    for (const QString& module : m_modules)
        arguments << QStringLiteral("-L") << module;
    QProcessEnvironment serverEnvironment = environment();
    serverEnvironment.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(serverEnvironment);
    // Its log goes to a file: a pipe nobody reads would fill and stall the server.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(m_dir.filePath(QStringLiteral("pulseaudio.log")));
    // Ended with this process even when a test dies (util-linux's setpriv sets the signal).
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        m_server.start(program, arguments);
    else
        m_server.start(setpriv, QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("TERM"), program} + arguments);
    if (!m_server.waitForStarted(5000)) {
        m_error = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (m_server.state() != QProcess::Running) {
            m_error = QStringLiteral("pulseaudio ended: ") + logText();
            return false;
        }
        if (QFile::exists(socket) && run(QStringLiteral("pactl"), {QStringLiteral("info")}, nullptr, 3000))
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("the private PulseAudio made no socket: ") + logText();
    return false;
}

QString YqTestPulseAudio::logText() const
{
    QFile log(m_dir.filePath(QStringLiteral("pulseaudio.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
}

bool YqTestPulseAudio::isRunning() const
{
    return m_server.state() == QProcess::Running;
}

void YqTestPulseAudio::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
}

void YqTestPulseAudio::kill()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    m_server.waitForFinished(3000);
}

bool YqTestPulseAudio::run(const QString& program, const QStringList& arguments, QByteArray* output, int timeoutMs)
{
    QProcess tool;
    QProcessEnvironment toolEnvironment = environment();
    tool.setProcessEnvironment(toolEnvironment);
    tool.start(program, arguments);
    if (!tool.waitForStarted(5000)) {
        m_error = program + QStringLiteral(" can't be started (Debian package pulseaudio-utils)");
        return false;
    }
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        m_error = program + QStringLiteral(" did not finish");
        return false;
    }
    if (output)
        *output = tool.readAllStandardOutput();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(tool.readAllStandardError());
        return false;
    }
    return true;
}

bool YqTestPulseAudio::writeTone(const QString& path, double frequency, double seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint32 rate = 48000;
    const quint32 frames = quint32(seconds * rate);
    const quint32 dataBytes = frames * 4;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << rate << quint32(rate * 4) << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < frames; ++i) {
        const qint16 sample = qint16(12000 * std::sin(2 * M_PI * frequency * i / rate));
        out << sample << sample;
    }
    return true;
}

YqTestPulseAudio::Tone YqTestPulseAudio::findTone(const QByteArray& raw, int rate)
{
    const int count = raw.size() / 4;
    const float* samples = reinterpret_cast<const float*>(raw.constData());
    // The sinks are digitally silent apart from the tone.
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i)
        if (std::fabs(samples[i]) > 0.05f) {
            if (first < 0)
                first = i;
            last = i;
        }
    Tone tone;
    if (first < 0 || last == first)
        return tone;
    double energy = 0;
    for (int i = first + 1; i <= last; ++i)
        energy += double(samples[i]) * samples[i];
    tone.seconds = double(last - first) / rate;
    tone.level = std::sqrt(energy / (last - first));
    // The pitch is the median over 50 ms blocks that sound throughout: a dropout of a loaded
    // machine (a stretch of silence or a jump in the wave) spoils a block or two, not the pitch.
    const int block = rate / 20;
    std::vector<double> pitches;
    for (int start = first; start + block <= last + 1; start += block) {
        int crossings = 0;
        bool sounding = true;
        for (int i = start; i < start + block && sounding; i += rate / 1000) {
            float peak = 0;
            for (int j = i; j < std::min(i + rate / 1000, start + block); ++j)
                peak = std::max(peak, std::fabs(samples[j]));
            sounding = peak > 0.05f;
        }
        if (!sounding)
            continue;
        for (int i = start + 1; i < start + block; ++i)
            if ((samples[i - 1] < 0) != (samples[i] < 0))
                ++crossings;
        pitches.push_back(crossings / 2.0 * rate / block);
    }
    if (!pitches.empty()) {
        std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
        tone.frequency = pitches[pitches.size() / 2];
    }
    return tone;
}

QByteArray YqTestPulseAudio::recordWhilePlaying(const QString& source, const QStringList& playArguments,
                                                const std::function<void()>& played)
{
    const QString recorded = m_dir.filePath(QStringLiteral("recorded.raw"));
    QFile::remove(recorded);
    QProcess recorder;
    recorder.setProcessEnvironment(environment());
    recorder.setStandardOutputFile(recorded);
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=") + source, QStringLiteral("--format=float32le"),
                                             QStringLiteral("--channels=1"), QStringLiteral("--rate=48000"),
                                             QStringLiteral("--raw"), QStringLiteral("--latency-msec=20")});
    if (!recorder.waitForStarted(5000)) {
        m_error = QStringLiteral("parec can't be started (Debian package pulseaudio-utils)");
        return QByteArray();
    }
    QProcess player;
    player.setProcessEnvironment(environment());
    player.start(QStringLiteral("paplay"), QStringList{QStringLiteral("--latency-msec=20")} + playArguments);
    const bool playedOut = player.waitForFinished(10000) && player.exitCode() == 0;
    if (played)
        played();
    QThread::msleep(300);
    recorder.terminate();
    recorder.waitForFinished(3000);
    if (!playedOut) {
        m_error = QStringLiteral("paplay failed: ") + QString::fromLocal8Bit(player.readAllStandardError());
        return QByteArray();
    }
    QFile file(recorded);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
