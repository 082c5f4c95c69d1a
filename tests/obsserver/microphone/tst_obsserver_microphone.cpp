// The microphone the server picks among the sources of a private PulseAudio server, and the
// sound it records from it.
#include "obsserverprocess/YqTestObsServerProcess.h"
#include "rtmppeer/YqTestMediaProbe.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestObsMicrophone : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void choice_data();
    void choice();

private:
    // Short: the socket path of the sound server must fit 108 bytes.
    QTemporaryDir m_pulseDir{QStringLiteral("/tmp/yqpulse-XXXXXX")};
    QProcess m_pulse;
    std::unique_ptr<QLabel> m_window;
    std::unique_ptr<YqTestObsServerProcess> m_server;
};

void TestObsMicrophone::initTestCase()
{
    const QString runtime = m_pulseDir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), m_pulseDir.path());
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native"));
    m_pulse.setProcessEnvironment(environment);
    m_pulse.setProcessChannelMode(QProcess::MergedChannels);
    m_pulse.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                   QStringLiteral("-L"), QStringLiteral("module-null-sink"),
                   QStringLiteral("-L"), QStringLiteral("module-null-source source_name=yqtestmic "
                                                        "description=YqTestMicrophone")});
    QVERIFY2(m_pulse.waitForStarted(5000), "pulseaudio can't be started (package pulseaudio)");
    bool up = false;
    for (int i = 0; i < 50 && !up; ++i) {
        yqSpinEvents(100);
        up = QFile::exists(runtime + QStringLiteral("/pulse/native"));
        QVERIFY2(m_pulse.state() == QProcess::Running, m_pulse.readAll().constData());
    }
    QVERIFY2(up, "the private PulseAudio server has no socket");
    m_window = std::make_unique<QLabel>(QStringLiteral("GUI label"));
    m_window->resize(320, 240);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_server = std::make_unique<YqTestObsServerProcess>();
    QVERIFY2(m_server->start(int(m_window->winId()), environment), qPrintable(m_server->errorText()));
}

void TestObsMicrophone::cleanupTestCase()
{
    m_server.reset();
    m_pulse.terminate();
    if (!m_pulse.waitForFinished(3000)) {
        m_pulse.kill();
        m_pulse.waitForFinished(3000);
    }
}

void TestObsMicrophone::choice_data()
{
    QTest::addColumn<QString>("microDev");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("by name") << "TestMicro" << "selected device: YqTestMicrophone  yqtestmic";
    QTest::newRow("by id") << "yqtest" << "selected device: YqTestMicrophone  yqtestmic";
    QTest::newRow("text contains the id") << "pulse:yqtestmic:0" << "selected device: YqTestMicrophone  yqtestmic";
    QTest::newRow("unknown: default") << "NoSuchMic"
                                      << "The seting device is:NoSuchMic we cann't find it, so we use this one:default";
    QTest::newRow("empty: default") << "" << "The seting device is: we cann't find it, so we use this one:default";
}

void TestObsMicrophone::choice()
{
    QFETCH(QString, microDev);
    QFETCH(QString, logLine);
    QCOMPARE(m_server->startPush(320, 240, 300, microDev, int(m_window->winId()), QString()), 0);
    const QString file = m_server->filePath(QTest::currentDataTag() + QStringLiteral(".mp4"));
    QCOMPARE(m_server->callInt("yqStartRecording", Q_ARG(QString, file)), 0);
    yqSpinEvents(1500);
    QCOMPARE(m_server->callInt("yqStopPush"), 0);
    QCOMPARE(m_server->callInt("yqStopRecording"), 0);
    const QByteArray log = m_server->logText();
    QVERIFY2(log.contains(logLine.toUtf8()), log.right(3000).constData());
    const YqTestMediaInfo info = yqProbeMedia(file);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.audioCodec, QStringLiteral("aac"));
}

QTEST_MAIN(TestObsMicrophone)
#include "tst_obsserver_microphone.moc"
