// The recorder quit by its client (Type_QuitOBS through the channel) while it idles, previews,
// meters the microphone, records, or streams and records: each quit in a child process of its
// own whose freed memory is filled with a pattern, so that an engine object written after it was
// freed breaks the child instead of passing unseen. The child must end by itself, with code 0.
// Also: a quit while the recording's muxer hangs ends, and so does the muxer.
#include "YqTestRecorderEngine.h"
#include "OBSApp.h"
#include "OBSBasic.h"
#include "obsserverprocess/YqTestMuxers.h"
#include "pulseaudio/YqTestPulseAudio.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"

#include <obs.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QtTest>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char *stateVariable = "YQ_RECORDER_QUIT_STATE";
constexpr const char *rtmpVariable = "YQ_RECORDER_QUIT_RTMP";
constexpr const char *doneLine = "recorder quit: done";
constexpr const char *hungMuxerVariable = "YQ_RECORDER_QUIT_HUNG_MUXER";
constexpr const char *muxerLine = "recorder quit: muxer ";
constexpr int rounds = 2;

void idle(YqTestRecorderEngine &engine, int ms)
{
    engine.waitFor([](const YqYavOBSMessage &) { return false; }, ms);
}

bool reply(YqTestRecorderEngine &engine, YqYavOBSMessType command)
{
    bool flag = false;
    return engine.waitForReply(command, &flag, 30000) && flag;
}

QString recordPath(YqTestRecorderEngine &engine, const QString &state)
{
    return engine.root() + "/rec/quit-" + state + "-" + QString::number(QCoreApplication::applicationPid()) + ".mp4";
}

// Brings the started recorder into the state; false with a reason on standard error.
bool enterState(YqTestRecorderEngine &engine, const QString &state, Display *display)
{
    CYqYavOBSControl *client = engine.client();
    // The devices chosen by name and back to the defaults, as the client does.
    client->setMicrophone("yq_mic");
    client->setLoudspeaker("yq_sink.monitor");
    client->setMicrophone("default");
    client->setLoudspeaker("default");
    for (YqYavOBSMessType command : {Type_SetMicrophone, Type_SetLoudspeaker, Type_SetMicrophone, Type_SetLoudspeaker}) {
        if (!reply(engine, command))
            return false;
    }
    const QString path = recordPath(engine, state);
    if (state == "preview") {
        const Window view = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 180, 0, 0, 0x2060A0);
        XMapRaised(display, view);
        XSync(display, False);
        client->startPreview(320, 180, quint64(view));
        return reply(engine, Type_StartPreview);
    }
    if (state == "meter") {
        client->startMicMeter();
        return reply(engine, Type_StartMicMeter)
            && engine.waitFor([](const YqYavOBSMessage &m) { return m.nType == Type_MicLevel; }, 30000);
    }
    if (state == "recording" || state == "streaming") {
        if (state == "recording") {
            client->startRecord(path);
        } else {
            client->startStreaming(qEnvironmentVariable(rtmpVariable), path);
            if (!reply(engine, Type_StartStreaming))
                return false;
        }
        if (!reply(engine, Type_StartRecord))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (QFileInfo(path).size() == 0 && timer.elapsed() < 30000)
            idle(engine, 100);
        return QFileInfo(path).size() > 0;
    }
    return state == "idle";
}

// One quit in this process: start, enter the state, quit through the channel, wait for the end.
int childMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString state = qEnvironmentVariable(stateVariable);
    Display *display = XOpenDisplay(nullptr);
    YqTestRecorderEngine engine;
    if (!display || !engine.start()) {
        fprintf(stderr, "recorder quit: no start: %s\n", qPrintable(engine.errorText()));
        return 2;
    }
    QDir().mkpath(engine.root() + "/rec");
    if (!enterState(engine, state, display)) {
        fprintf(stderr, "recorder quit: state %s not reached\n", qPrintable(state));
        return 3;
    }
    QPointer<OBSBasic> main(engine.main());
    engine.client()->quitOBS();
    // The recorder takes the quit from the channel, shuts its engine down and lets its main object
    // go; the client's end of the channel stops a second later.
    QElapsedTimer timer;
    timer.start();
    while ((main || obs_initialized()) && timer.elapsed() < 60000)
        idle(engine, 100);
    idle(engine, 1500);
    if (main || obs_initialized()) {
        fprintf(stderr, "recorder quit: the recorder did not end\n");
        return 4;
    }
    XCloseDisplay(display);
    printf("%s\n", doneLine);
    fflush(stdout);
    return 0;
}

// Records, stops the recording's muxer as a hung one stands still, and quits: the quit must
// end, and so must the muxer. The line names the muxer and the file.
int hungMuxerChildMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    YqTestRecorderEngine engine;
    if (!display || !engine.start()) {
        fprintf(stderr, "recorder quit: no start: %s\n", qPrintable(engine.errorText()));
        return 2;
    }
    QDir().mkpath(engine.root() + "/rec");
    if (!enterState(engine, "recording", display)) {
        fprintf(stderr, "recorder quit: not recording\n");
        return 3;
    }
    idle(engine, 1500);
    const QList<pid_t> muxers = yqMuxersUnder(::getpid());
    if (muxers.size() != 1 || ::kill(muxers.first(), SIGSTOP) != 0) {
        fprintf(stderr, "recorder quit: %d muxers, none stopped\n", int(muxers.size()));
        return 5;
    }
    printf("%s%d %s\n", muxerLine, int(muxers.first()), qPrintable(recordPath(engine, "recording")));
    fflush(stdout);
    QPointer<OBSBasic> main(engine.main());
    engine.client()->quitOBS();
    QElapsedTimer timer;
    timer.start();
    while ((main || obs_initialized()) && timer.elapsed() < 60000)
        idle(engine, 100);
    if (main || obs_initialized()) {
        fprintf(stderr, "recorder quit: the recorder did not end\n");
        return 4;
    }
    XCloseDisplay(display);
    printf("%s\n", doneLine);
    fflush(stdout);
    return 0;
}

} // namespace

class TestRecorderQuit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void quitEndsCleanly_data();
    void quitEndsCleanly();
    void quitEndsAHungMuxer();

private:
    YqTestRtmpPeer m_rtmp;
    YqTestPulseAudio m_pulse{{"module-null-sink sink_name=yq_sink", "module-null-source source_name=yq_mic"}};
};

void TestRecorderQuit::initTestCase()
{
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    m_pulse.applyToThisProcess();
    QVERIFY2(m_rtmp.start(), qPrintable(m_rtmp.errorText()));
}

void TestRecorderQuit::cleanupTestCase()
{
    m_rtmp.stop();
    m_pulse.stop();
}

void TestRecorderQuit::quitEndsCleanly_data()
{
    QTest::addColumn<QString>("state");
    for (const char *state : {"idle", "preview", "meter", "recording", "streaming"})
        QTest::newRow(state) << QString(state);
}

void TestRecorderQuit::quitEndsCleanly()
{
    QFETCH(QString, state);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(stateVariable, state);
    environment.insert(rtmpVariable, m_rtmp.url("quit-" + state));
    // Freed blocks are filled (glibc's allocator, or AddressSanitizer's in the sanitized tree).
    environment.insert("GLIBC_TUNABLES", "glibc.malloc.perturb=165");
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":max_free_fill_size=4096:free_fill_byte=165");
    for (int round = 0; round < rounds; ++round) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        const bool ended = child.waitForFinished(150000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const bool clean = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
            && child.readAll().contains(doneLine);
        QVERIFY2(clean, qPrintable(QString("round %1: %2, exit %3")
                                       .arg(round)
                                       .arg(ended ? (child.exitStatus() == QProcess::NormalExit ? "ended" : "crashed")
                                                  : "did not end")
                                       .arg(child.exitCode())));
    }
}

// Previously the quit never ended: the release of the recording's output waited for the muxer
// for ever.
void TestRecorderQuit::quitEndsAHungMuxer()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(hungMuxerVariable, "1");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    const bool ended = child.waitForFinished(150000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray out = child.readAll();
    const int at = out.indexOf(muxerLine);
    QVERIFY2(at >= 0, out.constData());
    const QList<QByteArray> words = out.mid(at + int(strlen(muxerLine))).split('\n').first().split(' ');
    const pid_t muxer = pid_t(words.value(0).toInt());
    QVERIFY(muxer > 1);
    const bool left = yqProcessRuns(muxer);
    if (left)
        ::kill(muxer, SIGKILL);
    QVERIFY2(ended, "the quit did not end");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(out.contains(doneLine));
    QVERIFY2(!left, "the muxer still runs after its process ended");
    // What the muxer wrote before it hung is read.
    const YqTestMediaInfo info = yqProbeMedia(QString::fromLocal8Bit(words.value(1)));
    QVERIFY2(info.ok, qPrintable(info.error));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(hungMuxerVariable))
        return hungMuxerChildMain(argc, argv);
    if (qEnvironmentVariableIsSet(stateVariable))
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestRecorderQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recorder_quit.moc"
