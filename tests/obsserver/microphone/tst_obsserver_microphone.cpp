// The microphone the server picks among the sources of a private PulseAudio server, and the
// sound it records from it.
#include "obsserverprocess/YqTestObsServerProcess.h"
#include "pulseaudio/YqTestPulseAudio.h"
#include "rtmppeer/YqTestMediaProbe.h"

#include <QLabel>
#include <QtTest>

#include <memory>

// Checks which audio source the server settles on for a given device text, and that a recording
// made with it carries AAC sound. One PulseAudio daemon, one window and one server process are
// started in initTestCase() and shared by the rows of choice(), so each row has to stop its push
// and recording before the next begins. The daemon comes first because its environment is handed
// to the server at start.
class TestObsMicrophone : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void choice_data();
    void choice();

private:
    YqTestPulseAudio m_pulse{{QStringLiteral("module-null-sink"),
                              QStringLiteral("module-null-source source_name=yqtestmic description=YqTestMicrophone")}};
    std::unique_ptr<QLabel> m_window;
    std::unique_ptr<YqTestObsServerProcess> m_server;
};

void TestObsMicrophone::initTestCase()
{
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    const QProcessEnvironment environment = m_pulse.environment();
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
    m_pulse.stop();
}

void TestObsMicrophone::choice_data()
{
    QTest::addColumn<QString>("microDev");
    QTest::addColumn<QString>("logLine");
    // Matches the description only: "YqTestMicrophone" contains "TestMicro", while the id
    // "yqtestmic" is in lower case.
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
    // A muxer that hangs at the stop loses all of a file this short: the row records once more.
    for (int attempt = 1;; ++attempt) {
        // The log grows across rows; reading from this offset keeps a row from passing on the same
        // "selected device" line logged by an earlier one.
        const qsizetype logFrom = m_server->logText().size();
        // The empty URL makes this a record-only run.
        QCOMPARE(m_server->startPush(320, 240, 300, microDev, int(m_window->winId()), QString()), 0);
        // The attempt number gives the repeat a path of its own, since the server refuses to
        // record to an existing file.
        const QString file =
            m_server->filePath(QStringLiteral("%1-%2.mp4").arg(QString::fromUtf8(QTest::currentDataTag())).arg(attempt));
        QCOMPARE(m_server->callInt("yqStartRecording", Q_ARG(QString, file)), 0);
        yqSpinEvents(1500);
        QCOMPARE(m_server->callInt("yqStopPush"), 0);
        QCOMPARE(m_server->callInt("yqStopRecording"), 0);
        const QByteArray log = m_server->logText().mid(logFrom);
        QVERIFY2(log.contains(logLine.toUtf8()), log.right(3000).constData());
        // Only the first attempt may be repeated; a hang in the second goes on to the probe below,
        // so the loop runs twice at most.
        if (attempt == 1 && m_server->endedAHungMuxer(logFrom)) {
            qWarning("the muxer of %s hung at its stop and was ended: recording again", qPrintable(file));
            continue;
        }
        const YqTestMediaInfo info = yqProbeMedia(file);
        QVERIFY2(info.ok, qPrintable(info.error + QLatin1Char('\n') + QString::fromUtf8(log.right(6000))));
        QCOMPARE(info.audioCodec, QStringLiteral("aac"));
        break;
    }
}

QTEST_MAIN(TestObsMicrophone)
#include "tst_obsserver_microphone.moc"
