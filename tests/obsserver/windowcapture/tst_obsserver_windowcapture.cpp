// The server program records a window of this process while another X client's window lies on
// top of it, after it moved and after it changed its size: the file shows the window's own
// picture throughout.
#include "obsserverprocess/YqTestObsServerProcess.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "xclient/YqTestWindowChange.h"
#include "xclient/YqXClient.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int canvasWidth = 320;
constexpr int canvasHeight = 240;
// How long each step is recorded.
constexpr int stepMs = 3000;

} // namespace

class TestObsWindowCapture : public QObject
{
    Q_OBJECT
private slots:
    void recordedWhole_data();
    void recordedWhole();
};

void TestObsWindowCapture::recordedWhole_data()
{
    QTest::addColumn<QString>("change");
    // Previously the server captured the screen's area under the window as it was at the start:
    // another program's window on top was recorded in its place, and after a move or a resize
    // whatever lay in that area.
    QTest::newRow("another program's window on top") << "covered";
    QTest::newRow("moved partly off the screen") << "moved";
    QTest::newRow("made wider") << "wider";
}

// The window is recorded for some seconds as it is shown, then as it is after the change.
void TestObsWindowCapture::recordedWhole()
{
    QFETCH(QString, change);
    YqTestHalvesWindow window;
    window.setGeometry(100, 100, canvasWidth, canvasHeight);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    YqTestObsServerProcess server;
    QVERIFY2(server.start(int(window.winId())), qPrintable(server.errorText()));
    QCOMPARE(server.startPush(canvasWidth, canvasHeight, 800, QString(), int(window.winId()), QString()), 0);
    const QString path = server.filePath(QStringLiteral("window.mp4"));
    QCOMPARE(server.callInt("yqStartRecording", Q_ARG(QString, path)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 30000);
    yqSpinEvents(stepMs);

    YqXClient other;
    const QString changed = window.change(change, other);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    yqSpinEvents(stepMs);

    QCOMPARE(server.callInt("yqStopPush"), 0);
    QCOMPARE(server.callInt("yqStopRecording"), 0);
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.width, canvasWidth);
    QCOMPARE(info.height, canvasHeight);

    const QList<QImage> frames = yqSampleFrames(path, 4, QSize(32, 24));
    QVERIFY2(frames.size() >= 4 * (2 * stepMs / 1000 - 1), qPrintable(QString::number(frames.size())));
    const QString shown = YqTestHalvesWindow::check(frames, 4);
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
}

QTEST_MAIN(TestObsWindowCapture)
#include "tst_obsserver_windowcapture.moc"
