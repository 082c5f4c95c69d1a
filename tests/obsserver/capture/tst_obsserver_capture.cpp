// The capture side without the engine: the microphone choice and the window lookup on X11.
#include "ObsCapture.h"
#include "ObsLog.h"
#include "ObsWindowLocator.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>

namespace {

struct Device
{
    const char *name;
    const char *id;
};

} // namespace

class TestObsCapture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void micChoice_data();
    void micChoice();
    void winInfoIsCut();
    void windowByOwnerAndTitle();
    void windowGone();

private:
    QTemporaryDir m_dir;
};

void TestObsCapture::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ObsLog::initLog();
}

void TestObsCapture::micChoice_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("deviceCount");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("empty: none (the caller uses default)") << QString() << 3 << QString();
    QTest::newRow("part of an id") << "usb-Mic" << 3 << "alsa_input.usb-Mic_1.analog-stereo";
    QTest::newRow("part of a name") << "Webcam" << 3 << "alsa_input.pci-webcam";
    QTest::newRow("text contains an id") << "device alsa_input.pci-webcam (2)" << 3 << "alsa_input.pci-webcam";
    QTest::newRow("first match wins") << "alsa_input" << 3 << "alsa_input.builtin";
    QTest::newRow("case matters") << "webcam microphone" << 3 << QString();
    QTest::newRow("no match") << "Bluetooth" << 3 << QString();
    QTest::newRow("ninth device ignored") << "Ninth" << 9 << QString();
    QTest::newRow("eighth device found") << "Eighth" << 9 << "dev8";
}

void TestObsCapture::micChoice()
{
    QFETCH(QString, wanted);
    QFETCH(int, deviceCount);
    QFETCH(QString, chosen);
    const Device devices[] = {{"Built-in Audio", "alsa_input.builtin"},
                              {"USB Microphone", "alsa_input.usb-Mic_1.analog-stereo"},
                              {"Webcam Microphone", "alsa_input.pci-webcam"},
                              {"Fourth", "dev4"},
                              {"Fifth", "dev5"},
                              {"Sixth", "dev6"},
                              {"Seventh", "dev7"},
                              {"Eighth", "dev8"},
                              {"Ninth", "dev9"}};
    AudioDeviceEntry table[maxAudioDevices + 1] = {};
    for (int i = 0; i < qMin(deviceCount, maxAudioDevices + 1); ++i) {
        qstrncpy(table[i].name, devices[i].name, sizeof table[i].name);
        qstrncpy(table[i].id, devices[i].id, sizeof table[i].id);
    }
    const QByteArray text = wanted.toUtf8();
    QCOMPARE(QString::fromStdString(ObsCapture::select_audio_device(wanted.isNull() ? nullptr : text.constData(), table)),
             chosen);
}

void TestObsCapture::winInfoIsCut()
{
    const std::string longName(300, 'n');
    const winInfo info = makeWinInfo(longName.c_str(), "Halbrook Yavel", 42);
    QCOMPARE(strlen(info.ownerName), size_t(127));
    QCOMPARE(QString::fromLatin1(info.windowName), QStringLiteral("Halbrook Yavel"));
    QCOMPARE(info.wid, 42);
    const winInfo empty = makeWinInfo(nullptr, "", 0);
    QCOMPARE(empty.ownerName[0], '\0');
}

void TestObsCapture::windowByOwnerAndTitle()
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY2(display, "no X display");
    QLabel window(QStringLiteral("GUI label"));
    window.setWindowTitle(QString::fromLatin1(ObsCapture::clientWindowTitle));
    window.resize(300, 200);
    window.move(20, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QFile comm(QStringLiteral("/proc/self/comm"));
    QVERIFY(comm.open(QIODevice::ReadOnly));
    const std::string ownName = comm.readAll().trimmed().toStdString();
    const unsigned long found = ObsWindowLocator::findWindow(display, ownName, ObsCapture::clientWindowTitle);
    QCOMPARE(found, (unsigned long)window.winId());
    QCOMPARE(ObsWindowLocator::findWindow(display, "SomeoneElse", ObsCapture::clientWindowTitle), 0ul);
    QCOMPARE(ObsWindowLocator::findWindow(display, ownName, "Halbrook YavelQT"), 0ul);
    ObsWindowRect rect;
    QVERIFY(ObsWindowLocator::windowRect(display, found, &rect));
    QCOMPARE(rect.width, 300);
    QCOMPARE(rect.height, 200);
    QCOMPARE(rect.x, window.geometry().x());
    QCOMPARE(rect.y, window.geometry().y());
    window.hide();
    QTest::qWait(100);
    XSync(display, False);
    QVERIFY(!ObsWindowLocator::windowRect(display, found, &rect));
    XCloseDisplay(display);
}

void TestObsCapture::windowGone()
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY2(display, "no X display");
    ObsWindowRect rect;
    QVERIFY(!ObsWindowLocator::windowRect(display, 0x7ffffff0ul, &rect));
    QVERIFY(!ObsWindowLocator::windowRect(display, 0, &rect));
    XCloseDisplay(display);
}

QTEST_MAIN(TestObsCapture)
#include "tst_obsserver_capture.moc"
